// Visibility of analysis beyond what the grammar actions call directly:
// the package whose body is being analysed, the switch that keeps selected
// names to their own region, redeclaration and use-alias helpers.
#ifndef TARNVEL_VHDL_LOOKUP_H
#define TARNVEL_VHDL_LOOKUP_H

#include "vhdl/sema/semantics.h"

// The open package body's region and the selected-name switch (only the
// homonyms of the prefix's region are candidates while it is raised) are in
// the front record (front().lookup).

// Follows use aliases to the symbol they finally stand for.
vhdl_symbol_t *follow_use_alias(vhdl_symbol_t *symbol);
// Message 115 (fatal) unless the symbol is still undeclared.
void report_redeclaration(vhdl_symbol_t *symbol);
// Makes the unit's own name and "work" visible inside the unit.
void declare_unit_aliases(const char *name, vhdl_symbol_t *unit);
// One use alias for the symbol in the current scope.
void use_alias_add(vhdl_symbol_t *symbol);
// Pushes an existing region on the scope stack.
void scope_push_existing(vhdl_scope_t *scope);
// The symbol name without the "$$<n>$" of a generated overload name.
const char *plain_symbol_name(const char *name);

#endif
