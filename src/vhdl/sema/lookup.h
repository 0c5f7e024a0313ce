// Visibility of analysis beyond what the grammar actions call directly:
// the package whose body is being analysed, the switch that keeps selected
// names to their own region, redeclaration and use-alias helpers.
#ifndef TARNVEL_VHDL_LOOKUP_H
#define TARNVEL_VHDL_LOOKUP_H

#include "vhdl/sema/semantics.h"

// While a package body is analysed, the region of its package; else null.
extern vhdl_scope_t *open_package_scope;
// Raised while a selected name's suffix is resolved: only the homonyms of
// the prefix's region are candidates then.
extern int overload_search_off;

// Forgets the open package and the selected-name switch (start of a compile).
void lookup_reset();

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
