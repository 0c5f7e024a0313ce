// The front end's doors into the numbered diagnostics: every message of the
// VHDL packages goes through these few wrappers.
#ifndef TARNVEL_VHDL_MESSAGES_H
#define TARNVEL_VHDL_MESSAGES_H

#include "report/diagnostics.h"

struct vhdl_node_t;

// Counted errors (analysis goes on under the error limit).
void vhdl_error(int number, const vhdl_node_t *at);
void vhdl_error_s(int number, const char *text, const vhdl_node_t *at);
void vhdl_error_ss(int number, const char *a, const char *b, const vhdl_node_t *at);
// Errors that end the compile at once.
[[noreturn]] void vhdl_fatal(int number, const vhdl_node_t *at);
[[noreturn]] void vhdl_fatal_s(int number, const char *text, const vhdl_node_t *at);
// Internal errors end the compile.
[[noreturn]] void vhdl_internal(const char *text, const vhdl_node_t *at);
// Plain text to the transcript and the log.
void vhdl_print(const char *text);
// Number of errors counted so far in this compile.
int vhdl_error_count();

#endif
