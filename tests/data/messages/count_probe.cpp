// Calls of the numbered reporters, compiled by count_probe.cmake: as it is
// every call passes the texts its message takes and the file compiles; each
// PROBE_* case adds one call that must not compile.
#include "report/diagnostics.h"
#include "vhdl/ir/messages.h"

void probe_calls(const vhdl_node_t *at, bool choice, const char *text)
{
    report_numbered_error(0, 1, at);
    report_numbered_error_s(0, 2, text, at);
    report_numbered_error_ss(0, 29, text, text, at);
    report_fatal_error(0, 30, at);
    report_fatal_error_s(0, 7, text, at);
    report_fatal_error_ss(0, 187, text, text, at);
    report_warning(0, 526, text, at);
    vhdl_error(4, at);
    vhdl_error_s(13, text, at);
    vhdl_error_ss(29, text, text, at);
    report_numbered_error(0, choice ? message_number<0>(604) : message_number<0>(605), at);
#if defined(PROBE_TOO_FEW)
    report_fatal_error(0, 187, at);
#elif defined(PROBE_TOO_MANY)
    vhdl_error_s(1, text, at);
#elif defined(PROBE_WARNING)
    report_warning(0, 30, text, at);
#elif defined(PROBE_UNKNOWN)
    report_numbered_error(0, 33, at);
#elif defined(PROBE_CHOICE)
    report_numbered_error(0, choice ? message_number<0>(604) : message_number<0>(202), at);
#elif defined(PROBE_RUN_TIME)
    int number = choice ? 604 : 605;
    report_numbered_error(0, number, at);
#endif
}
