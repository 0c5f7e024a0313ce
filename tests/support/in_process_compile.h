// Whole compiles run in this process, one after another, as the benchmarks
// and an embedding program run them, and a private directory for them.
#ifndef TARNVEL_TESTS_SUPPORT_IN_PROCESS_COMPILE_H
#define TARNVEL_TESTS_SUPPORT_IN_PROCESS_COMPILE_H

#include <string>
#include <vector>

#include "library_copy.h"

// Runs the compile of the command line (words[0] the program's name) and
// gives its exit code, -1 when it returned without one. The diagnostics, the
// compile's globals and the transcript are reset before and after, so that
// nothing one compile leaves steers the next; the transcript the compile made
// goes to *transcript first when asked for.
int compile_in_process(const std::vector<std::string> &words, std::string *transcript = nullptr);

// A private copy of the library directory (see library_copy_t), made the
// library of every compile (TARNVEL_LIB) and the working directory of the
// process, for the whole life of the process: removed at its exit.
const library_copy_t &enter_compile_sandbox();

#endif
