// Subprogram declarations and bodies beyond what the grammar actions call.
#ifndef TARNVEL_VHDL_SUBPROGRAMS_H
#define TARNVEL_VHDL_SUBPROGRAMS_H

#include "vhdl/sema/semantics.h"

// Marks a function of package array_arith as the built-in operator of the
// code (TOK_PLUS, TOK_MINUS, TOK_STAR, TOK_SLASH, KIND_MOD, KIND_REM); 0 for any
// other subprogram.
void mark_built_in_operator(vhdl_symbol_t *subprogram, int code);
// The code of the functions of the built-in math_real package, which the
// elaborator computes itself (no operator has it).
enum { BUILT_IN_REAL_FUNCTION = 9001 };
// Their names.
extern const char *const built_in_real_functions[];
int built_in_operator_code(const vhdl_symbol_t *subprogram);

#endif

// The signature number of a subprogram specification (parameter names and
// default texts included, so two declarations match only when written
// alike).
int routine_signature(const char *name, vhdl_node_t *interfaces, vhdl_node_t *return_type, int purity);
// The subprogram symbol for a new declaration of the name in the current
// scope (a generated "$$<n>$<name>" symbol for a second overload).
vhdl_symbol_t *declare_routine_symbol(const char *name);
// The subprogram of that name and signature stored in a scope, or null.
vhdl_symbol_t *find_routine_declaration(vhdl_scope_t *scope, const char *name, int signature);
// True when two subprograms have the same parameter and result profile.
bool same_subprogram_profile(vhdl_symbol_t *a, vhdl_symbol_t *b);
// Simple names of the current scope in a tree become references to them.
void resolve_local_names(vhdl_node_t *tree);
