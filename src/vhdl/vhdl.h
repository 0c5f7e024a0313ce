// The VHDL front end as the rest of the system sees it: identifiers, symbol
// tables and scopes, token and kind codes, tree nodes, the lexer with its
// include stack, and the parser with its tree builders.
#ifndef TARNVEL_VHDL_VHDL_H
#define TARNVEL_VHDL_VHDL_H

#include "vhdl/syntax/lexer.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"

// Returns the front end's compile-wide state to its start (tests, and the
// driver between compiles): scope stack, registry, counters, lexer frames.
void vhdl_front_end_reset();

#endif
