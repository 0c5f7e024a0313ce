// Analysis speed against the number of declarations: an architecture of n
// signals (and as many concurrent assignments) analysed whole. Time per
// declaration should stay flat from 10k to 40k signals.
#include <benchmark/benchmark.h>

#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/vhdl.h"
#include "standard_stub.h"

namespace {

// Builds an entity whose architecture declares n bit signals. Port y is driven in both forms, so
// the text stays complete with assignments off or n = 0. With n = 2 and assignments on, the body
// holds s0 <= a, s1 <= a and y <= a.
std::string signals_design(int n, bool assignments)
{
    std::string text = "entity big is\n  port (a : in bit; y : out bit);\nend big;\n"
                       "architecture r of big is\n";
    for (int i = 0; i < n; i++)
        text += "  signal s" + std::to_string(i) + " : bit;\n";
    text += "begin\n";
    if (assignments)
        for (int i = 0; i < n; i++)
            text += "  s" + std::to_string(i) + " <= a;\n";
    text += "  y <= a;\nend r;\n";
    return text;
}

// Puts the global front-end state back to the start, so one pass does not see the declarations of
// the last. The stub standard package must be in slot 0 before the push opens the scope above it.
void fresh_front_end()
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    vhdl_front_end_reset();
    lex_init();
    scope_depth() = 0;
    scope_stack()[0] = vhdl_test::make_standard();
    scope_push();
}

void analyse(benchmark::State &state, bool assignments)
{
    int n = (int)state.range(0);
    std::string text = signals_design(n, assignments);
    for (auto _ : state) {
        // Runs inside the timed loop, so its cost is part of the reported time.
        fresh_front_end();
        // Stays -1 when a compile exit is thrown, so the check below reports the pass as failed.
        int result = -1;
        try {
            lex_push_text("big.vhd", text.data(), text.size());
            result = vhdl_parse();
            lex_pop_file();
        } catch (const compile_exit_t &) {
            // The throw skips lex_pop_file, so the inputs still open are dropped here before the
            // next pass.
            lex_pop_all();
        }
        if (result != 0 || error_count != 0)
            state.SkipWithError("the generated design did not analyse");
        benchmark::DoNotOptimize(result);
    }
    state.counters["signals"] = n;
}

void BM_AnalyseSignals(benchmark::State &state) { analyse(state, false); }
void BM_AnalyseSignalsAndAssignments(benchmark::State &state) { analyse(state, true); }

BENCHMARK(BM_AnalyseSignals)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseSignalsAndAssignments)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
