// What the files of static elaboration share among themselves.
#ifndef TARNVEL_VHDL_EVAL_LOWER_STATIC_INTERNAL_H
#define TARNVEL_VHDL_EVAL_LOWER_STATIC_INTERNAL_H

#include "vhdl/eval/lower_static.h"
#include "vhdl/ir/front_state.h"

// Statement list walk (the level is restored at its end; statements after a
// pending exit are dropped).
vhdl_node_t *meta_statements(vhdl_node_t *list);
// One expression with its sibling chain; in a target, static objects are
// not replaced by their values.
vhdl_node_t *meta_expression(vhdl_node_t *chain, bool target);
// True when the tree (with its siblings) holds nothing but static values.
bool meta_is_static(vhdl_node_t *tree);
// The static value of a static tree as an integer (false when it is not a
// single constant); the tree is not consumed.
bool meta_int_value(vhdl_node_t *tree, long long *value);

// True when every name in the tree stands for a value known now.
bool values_known(vhdl_node_t *tree);

// Static elaboration's state of the compile (nesting level, pending exit
// and the rest, see front_state.h).
inline static_lowering_state_t &statics() { return front().statics; }
void meta_clear_pending();
// The paths of the open exits that leave `label` join again (the end of a
// loop or block, or with `next` set of one iteration of the loop `label`):
// what they assigned statically stops being static. A next without a label
// joins only when opened after `opened_before` (a count of
// meta_exits_opened() taken where the iteration or loop began).
void meta_join_exits(vhdl_symbol_t *label, bool next, long opened_before);
// The number of exits opened so far in the process.
long meta_exits_opened();
// The level recorded for a label when it was entered; -1 when never.
int meta_label_level(vhdl_symbol_t *label);
void meta_set_label_level(vhdl_symbol_t *label, int level);

// Loops (KIND_WHILE_LOOP, KIND_PLAIN_LOOP, KIND_FOR_LOOP): unrolled; returns the loop node.
vhdl_node_t *meta_loop(vhdl_node_t *loop);
// An assignment to a(i) with i not static: the rewritten statements,
// already statically elaborated.
vhdl_node_t *meta_dynamic_index(vhdl_node_t *assignment, vhdl_node_t *indexed);

// The process body given by meta_set_root.
vhdl_node_t *meta_root_statements();
// While a process body is walked: notes the signal an assignment statement
// of it assigns (before the statement is elaborated), so that a later case
// on that signal knows it was assigned before; forgotten with a new body.
void case_note_assignment(vhdl_node_t *assignment);
void case_forget_assignments();
// Restarts the iteration-block numbering.
void meta_unroll_reset();

// Symbols made by static elaboration live in the elaboration scope.
vhdl_scope_t *meta_scope();
vhdl_symbol_t *meta_new_symbol(const char *name, int kind);

// Symbol words.
inline int meta_static_class(vhdl_symbol_t *s) { return object_constant_class(s); }
inline void meta_set_static_class(vhdl_symbol_t *s, int c) { set_object_constant_class(s, c); }
inline int meta_role(vhdl_symbol_t *s) { return object_mode(s); }
inline int meta_declared_level(vhdl_symbol_t *s) { return object_declared_level(s); }
inline bool meta_is_type(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }
inline int meta_type_class(vhdl_symbol_t *t) { return meta_is_type(t) ? (int)type_class_code(t) : 0; }

// Node helpers.
vhdl_node_t *meta_binary(int kind, vhdl_node_t *left, vhdl_node_t *right, vhdl_symbol_t *type, const vhdl_node_t *at);
vhdl_node_t *meta_assignment(vhdl_node_t *target, vhdl_node_t *value, const vhdl_node_t *at);

#endif
