// The start of the front end.
#ifndef TARNVEL_VHDL_SYNTAX_FRONT_END_H
#define TARNVEL_VHDL_SYNTAX_FRONT_END_H

// Returns the front end's compile-wide state to its start (tests, and the
// driver between compiles): scope stack, registry, counters, lexer frames.
void vhdl_front_end_reset();

#endif
