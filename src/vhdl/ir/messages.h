// The front end's doors into the numbered diagnostics: every message of the
// VHDL packages goes through these few wrappers. Each takes its number as a
// message_number, checked when the program is compiled against the count of
// texts its message takes.
#ifndef TARNVEL_VHDL_MESSAGES_H
#define TARNVEL_VHDL_MESSAGES_H

#include "report/diagnostics.h"

struct vhdl_node_t;

// Counted errors (analysis goes on under the error limit).
void vhdl_error(message_number<0> number, const vhdl_node_t *at);
void vhdl_error_s(message_number<1> number, const char *text, const vhdl_node_t *at);
void vhdl_error_ss(message_number<2> number, const char *a, const char *b, const vhdl_node_t *at);
// Errors that end the compile at once.
[[noreturn]] void vhdl_fatal(message_number<0> number, const vhdl_node_t *at);
[[noreturn]] void vhdl_fatal_s(message_number<1> number, const char *text, const vhdl_node_t *at);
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
