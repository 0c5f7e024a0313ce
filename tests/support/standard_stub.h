// A small stand-in for package standard of library std, as far as the
// parser's builders look names up: bit, boolean, character, severity_level,
// integer, natural, positive, real, time with its units, bit_vector, string.
// Shared by the front-end tests and the parser benchmark.
#ifndef TARNVEL_TESTS_VHDL_STANDARD_STUB_H
#define TARNVEL_TESTS_VHDL_STANDARD_STUB_H

#include <cstdlib>
#include <string>
#include <vector>

#include "vhdl/sema/semantics.h"
#include "vhdl/vhdl.h"

namespace vhdl_test {

vhdl_symbol_t *declare(vhdl_scope_t *scope, const char *name, int kind);

vhdl_symbol_t *declare_type_symbol(vhdl_scope_t *scope, const char *name, int type_class);

// Evaluated bounds, ascending: subtypes are checked against them.
void set_bounds(vhdl_symbol_t *type, long left, long right);

void declare_literals(vhdl_scope_t *scope, vhdl_symbol_t *type, std::vector<const char *> names);

// Package standard as far as the parser's builders look it up.
vhdl_scope_t *make_standard();

} // namespace vhdl_test

#endif
