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
// Ends the compile with a located message when the machine stack of this
// thread is nearly used up: the tree walks recurse as deep as the design
// nests, and a design too deep for the stack must get a message, not a
// crash. Called at the head of each deep recursive walk.
void vhdl_check_stack(const vhdl_node_t *at);
// Plain text to the transcript and the log.
void vhdl_print(const char *text);
// Number of errors counted so far in this compile.
int vhdl_error_count();

#endif
