// The small predicates over types and trees that analysis and elaboration
// share.
#ifndef TARNVEL_VHDL_SEMA_PREDICATES_H
#define TARNVEL_VHDL_SEMA_PREDICATES_H

#include "vhdl/ir/tree.h"

// True when the type is unconstrained.
bool is_uncons(vhdl_symbol_t *type);
// True when both bounds are single Constants and the range is null.
bool const_range_is_null(const vhdl_node_t *left, int direction, const vhdl_node_t *right);
// The constant object a name refers to, through indexing, selection,
// slices, qualification and conversion; else null.
vhdl_symbol_t *static_object_symbol(vhdl_node_t *node);
// Turns a comparison in place into a boolean Constant.
void node_set_bool_const(vhdl_node_t *node, int value);

#endif
