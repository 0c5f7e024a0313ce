// The front end's table of calls into the flow, with stand-ins that stop the
// compile when the flow has not set an entry.
#include "vhdl/ir/flow_hooks.h"

#include "vhdl/ir/messages.h"

namespace {

[[noreturn]] void not_installed(const vhdl_node_t *location)
{
    report_internal_error("the compile flow has not set its scripts", location);
}

void no_command(network_t **, const char *) { not_installed(nullptr); }
char *no_process_script(vhdl_node_t *location, int) { not_installed(location); }
void no_unit_script(vhdl_node_t *location, int, text_buffer_t *) { not_installed(location); }
int no_lut_script(text_buffer_t *) { not_installed(nullptr); }
void no_library(const char *, vhdl_symbol_t *, const vhdl_node_t *location, int) { not_installed(location); }

} // namespace

vhdl_flow_hooks_t vhdl_flow_hooks = {no_command, no_process_script, no_unit_script, no_lut_script, no_library};
