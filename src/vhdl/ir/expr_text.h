// Texts of expressions and instance paths for messages and names.
#ifndef TARNVEL_VHDL_IR_EXPR_TEXT_H
#define TARNVEL_VHDL_IR_EXPR_TEXT_H

struct vhdl_node_t;

// A VHDL-like text of an expression (the caller frees it).
char *expr_to_text(const vhdl_node_t *tree);
// The part of an instance path or object name after its last '/', without
// a leading '*'.
const char *path_tail(const char *name);

#endif
