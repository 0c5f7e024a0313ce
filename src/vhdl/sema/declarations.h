// Object declarations, type marks and selected names beyond what the
// grammar actions call directly.
#ifndef TARNVEL_VHDL_DECLARATIONS_H
#define TARNVEL_VHDL_DECLARATIONS_H

#include "vhdl/sema/semantics.h"


// The type symbol of a type mark, or null after message 203 or 108.
vhdl_symbol_t *type_mark_symbol(vhdl_node_t *node);
// True for signal and constant parameters, signals, constants, generics and
// variables.
bool is_object_kind(const vhdl_symbol_t *symbol);
// One object: its Declaration, or null when it needs none (a constant
// evaluated at once) or its type mark failed.
vhdl_node_t *declare_object(const char *name, int kind, int mode, vhdl_node_t *type_mark, vhdl_node_t *value,
                            int signal_kind);
// The symbol in whose region a selected name's suffix is looked up.
vhdl_symbol_t *denoted_prefix(vhdl_node_t *node);

// A Range node for a scalar type (message 119 for another type).
vhdl_node_t *type_range_of(vhdl_symbol_t *type, const vhdl_node_t *position);
void declare_enumeration_literal(vhdl_node_t *literal, int position, vhdl_symbol_t *type, int last);
// Fills an array type from its index list; returns the index subtype
// declarations to keep.
vhdl_node_t *array_index_types(vhdl_symbol_t *type, vhdl_node_t *indices, vhdl_symbol_t *element);
// A reference to the constrained array type of an index constraint,
// carrying the declarations to keep.
vhdl_node_t *index_constraint(vhdl_node_t *indices, vhdl_symbol_t *array);

#endif
