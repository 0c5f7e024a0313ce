// Compiles in process and the directory they run in.
#include "in_process_compile.h"

#include <unistd.h>

#include <cstdlib>

#include "driver/compile.h"
#include "driver/window.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"

namespace {

void reset_compile_state()
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
}

// The flow's own transcript: the compile installs the flow's hooks, so its
// lines are there.
std::string flow_transcript_text()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

} // namespace

int compile_in_process(const std::vector<std::string> &words, std::string *transcript)
{
    std::vector<std::string> copy = words;
    std::vector<char *> argv;
    for (std::string &w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    reset_compile_state();
    int code = -1;
    try {
        run_compile(static_cast<int>(copy.size()), argv.data());
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    if (transcript != nullptr)
        *transcript = flow_transcript_text();
    reset_compile_state();
    return code;
}

const library_copy_t &enter_compile_sandbox()
{
    // Destroyed, with its directory, when the process exits.
    static library_copy_t sandbox;
    setenv("TARNVEL_LIB", sandbox.lib.c_str(), 1);
    if (chdir(sandbox.dir.path.c_str()) != 0)
        std::abort();
    return sandbox;
}
