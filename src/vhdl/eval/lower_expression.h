// Lowering of one expression to its value.
#ifndef TARNVEL_VHDL_EVAL_LOWER_EXPRESSION_H
#define TARNVEL_VHDL_EVAL_LOWER_EXPRESSION_H

#include "vhdl/ir/tree.h"

// Lowers a copy of an expression to its value; analysis reaches it only for
// attribute values (literals, constants and aggregates of them).
vhdl_node_t *lower_expression(vhdl_node_t *tree, int mode);

#endif
