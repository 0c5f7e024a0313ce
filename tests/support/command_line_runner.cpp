// Out-of-line bodies of the helpers declared in command_line_runner.h.
#include "command_line_runner.h"

#include "optim/COMMAND/command.h"
#include "report/compile_exit.h"
#include "vhdl/ir/flow_hooks.h"

namespace elab_test {

namespace {

void (*held_runner)(network_t **, const char *) = nullptr;

void run_command_line(network_t **network, const char *line)
{
    if (command_execute_line(network, line) != 0)
        finish_compile(1);
}

} // namespace

void hold_command_line_runner()
{
    // A second hold must change nothing: it would save run_command_line as the held runner, and
    // the release would then put it back instead of the original.
    if (vhdl_flow_hooks.run_script_command == run_command_line)
        return;
    held_runner = vhdl_flow_hooks.run_script_command;
    vhdl_flow_hooks.run_script_command = run_command_line;
}

void release_command_line_runner()
{
    // Restores only while this runner is still installed; one set in the meantime stays.
    if (vhdl_flow_hooks.run_script_command == run_command_line)
        vhdl_flow_hooks.run_script_command = held_runner;
    held_runner = nullptr;
}

} // namespace elab_test
