// The parser generated from grammar.y.
#ifndef TARNVEL_VHDL_SYNTAX_GRAMMAR_H
#define TARNVEL_VHDL_SYNTAX_GRAMMAR_H

// Parses the lexer's current file to its end: 0 accepted, 1 abandoned.
int vhdl_parse();

#endif
