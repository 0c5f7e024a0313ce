// The front end's doors into the numbered diagnostics: every message of the
// VHDL packages goes through these few wrappers. Each takes its number as a
// message_number, checked when the program is compiled against the count of
// texts its message takes.
#ifndef TARNVEL_VHDL_MESSAGES_H
#define TARNVEL_VHDL_MESSAGES_H

#include "report/diagnostics.h"

struct vhdl_node_t;

// The location of a message at a tree node: the node's source file (an empty
// name when it has none) and line. No node is no location.
source_location_t vhdl_location(const vhdl_node_t *node);

// The numbered reporters at a tree node: the front end's calls name the node
// the message points at, and the location is made from it here.
inline void report_numbered_error(int collect, message_number<0> number, const vhdl_node_t *at)
{
    report_numbered_error(collect, number, vhdl_location(at));
}
inline void report_numbered_error_s(int collect, message_number<1> number, const char *text,
                                    const vhdl_node_t *at)
{
    report_numbered_error_s(collect, number, text, vhdl_location(at));
}
inline void report_numbered_error_ss(int collect, message_number<2> number, const char *text1,
                                     const char *text2, const vhdl_node_t *at)
{
    report_numbered_error_ss(collect, number, text1, text2, vhdl_location(at));
}
inline void report_numbered_error_sss(int collect, message_number<3> number, const char *text1,
                                      const char *text2, const char *text3, const vhdl_node_t *at)
{
    report_numbered_error_sss(collect, number, text1, text2, text3, vhdl_location(at));
}
inline void report_fatal_error(int collect, message_number<0> number, const vhdl_node_t *at)
{
    report_fatal_error(collect, number, vhdl_location(at));
}
inline void report_fatal_error_s(int collect, message_number<1> number, const char *text, const vhdl_node_t *at)
{
    report_fatal_error_s(collect, number, text, vhdl_location(at));
}
inline void report_fatal_error_ss(int collect, message_number<2> number, const char *text1, const char *text2,
                                  const vhdl_node_t *at)
{
    report_fatal_error_ss(collect, number, text1, text2, vhdl_location(at));
}
inline void report_warning(int defer, message_number<1> number, const char *text, const vhdl_node_t *at)
{
    report_warning(defer, number, text, vhdl_location(at));
}
inline void emit_message(const char *text, const vhdl_node_t *at, int number)
{
    emit_message(text, vhdl_location(at), number);
}
[[noreturn]] inline void report_internal_error(const char *text, const vhdl_node_t *at)
{
    report_internal_error(text, vhdl_location(at));
}
inline void report_assertion(const char *text, const vhdl_node_t *at, int report_flag, int severity)
{
    report_assertion(text, vhdl_location(at), report_flag, severity);
}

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
