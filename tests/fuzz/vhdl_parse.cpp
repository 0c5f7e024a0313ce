// Fuzz target: any text through the VHDL scanner and parser ends in an
// accepted parse or a reported compile exit, never a crash or a hang.
#include <cstdint>
#include <cstdio>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/vhdl.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The transcript would echo every message.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    vhdl_front_end_reset();
    lex_init();
    scope_depth() = 0;
    scope_stack()[0] = symbol_table_create();
    scope_push();
    try {
        lex_push_text("fuzz.vhd", reinterpret_cast<const char *>(data), size);
        vhdl_parse();
        lex_pop_file();
    } catch (const compile_exit_t &) {
        lex_pop_all();
    }
    vhdl_front_end_reset();
    free_transcript();
    return 0;
}
