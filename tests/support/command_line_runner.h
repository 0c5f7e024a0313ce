// The optimiser's command lines that elaboration hands the compile flow (the
// sweep of an operator model read back), for tests of the elaboration
// without the flow: each line run by the optimiser's interpreter, a failing
// one ending the compile, as the flow's runner does. Held, it takes the
// place of whatever runner was set; released, that runner is back.
#ifndef TARNVEL_TESTS_COMMAND_LINE_RUNNER_H
#define TARNVEL_TESTS_COMMAND_LINE_RUNNER_H

namespace elab_test {

void hold_command_line_runner();
void release_command_line_runner();

} // namespace elab_test

#endif
