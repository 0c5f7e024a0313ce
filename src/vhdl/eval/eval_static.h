// Static evaluation in the form analysis uses it before elaboration runs:
// literals, constants, enumeration literals, integer arithmetic, ranges and
// scalar attributes; the elaborator completes the rest.
#ifndef TARNVEL_VHDL_EVAL_EVAL_STATIC_H
#define TARNVEL_VHDL_EVAL_EVAL_STATIC_H

#include "vhdl/ir/tree.h"

// Static value of a tree: a Constant when it is static, for a Range a Range
// whose bounds are Constants; otherwise the tree itself. The tree passed in
// is consumed; null gives null.
vhdl_node_t *eval_static(vhdl_node_t *tree, int encode);
vhdl_node_t *eval_static_expanded(vhdl_node_t *tree, int encode);
// The text of a static string expression (not consumed), first character
// first; null when its value is not known now.
char *static_string_text(vhdl_node_t *tree);

#endif
