// Type checking: the pseudo-types, the standard types, type compatibility
// and the checks run over finished statement and declaration lists.
#ifndef TARNVEL_VHDL_TYPECHECK_H
#define TARNVEL_VHDL_TYPECHECK_H

#include "vhdl/semantics.h"

extern vhdl_symbol_t *std_type_integer;
extern vhdl_symbol_t *std_type_bit_vector;
extern vhdl_symbol_t *std_type_time;
extern vhdl_symbol_t *std_type_string;
extern vhdl_symbol_t *std_type_real;
extern vhdl_symbol_t *std_type_severity_level;
extern vhdl_symbol_t *std_ulogic;

// Set while the range of an integer type declaration is checked.
extern int numeric_range_flag;

void init_pseudo_types();
void bind_standard_types();
// Checks a finished list unless an error was counted since the last check.
void type_check(vhdl_node_t *list);
// The root base type (the base of the base, until a type is its own).
vhdl_symbol_t *root_base_type(vhdl_symbol_t *type);
bool types_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b);
bool is_range_node(const vhdl_node_t *node);

#endif
