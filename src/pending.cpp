// Bodies of the functions that have not been built yet: reaching one is an
// internal error naming it, never a silent success.
#include "pending.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/compile_exit.h"
#include "driver/diagnostics.h"

void pending_not_built(const char *name)
{
    std::string text = std::string(name) + " not built";
    if (compile_exit_armed)
        report_internal_error(text.c_str(), nullptr);
    std::fprintf(stderr, "Internal error: %s\n", text.c_str());
    std::exit(1);
}









