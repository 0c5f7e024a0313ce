// The front end's message wrappers over the numbered diagnostics.
#include "vhdl/messages.h"

#include <cstdlib>

void vhdl_error(int number, const vhdl_node_t *at) { report_numbered_error(0, number, at); }
void vhdl_error_s(int number, const char *text, const vhdl_node_t *at) { report_numbered_error_s(0, number, text, at); }
void vhdl_error_ss(int number, const char *a, const char *b, const vhdl_node_t *at)
{
    report_numbered_error_ss(0, number, a, b, at);
}

void vhdl_fatal(int number, const vhdl_node_t *at)
{
    report_fatal_error(0, number, at);
    // The fatal reporters end the compile; nothing may continue past them.
    abort();
}

void vhdl_fatal_s(int number, const char *text, const vhdl_node_t *at)
{
    report_fatal_error_s(0, number, text, at);
    abort();
}

void vhdl_internal(const char *text, const vhdl_node_t *at) { report_internal_error(text, at); }
void vhdl_print(const char *text) { report_text(text); }
int vhdl_error_count() { return error_count; }
