// Analysis of a small design using ieee (std_logic_1164, the arithmetic
// packages and numeric_std come with the library), run in-process as the
// built program runs it (-f testa -a): once with the libraries read from
// their compiled files, once analysed from their sources (the compiled-file
// hooks switched off, so that nothing is read or written).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "library_copy.h"
#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/library_load.h"
#include "driver/window.h"

namespace {

const char *const design =
    "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
    "entity counter is\n  port (clk, rst : in std_logic; q : out unsigned(7 downto 0));\nend counter;\n"
    "architecture rtl of counter is\n  signal c : unsigned(7 downto 0);\nbegin\n"
    "  process (clk, rst)\n  begin\n    if rst = '1' then\n      c <= (others => '0');\n"
    "    elsif rising_edge(clk) then\n      c <= c + 1;\n    end if;\n  end process;\n  q <= c;\nend rtl;\n";

struct setup_t {
    library_copy_t lib;
    std::string file;
    setup_t()
    {
        file = lib.dir.file("counter.vhd");
        write_file(file, design);
        setenv("TARNVEL_LIB", lib.lib.c_str(), 1);
    }
};

setup_t &setup()
{
    static setup_t s;
    return s;
}

int analyse()
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    const char *argv[] = {"tvvhdl", "-f", "testa", "-a", setup().file.c_str(), nullptr};
    int code = -1;
    try {
        run_compile(5, const_cast<char **>(argv));
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    free_transcript();
    return code;
}

void BM_AnalyseFromCompiledFiles(benchmark::State &state)
{
    setup();
    if (analyse() != 0) { // writes the compiled files
        state.SkipWithError("the design does not analyse");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(analyse());
}
BENCHMARK(BM_AnalyseFromCompiledFiles)->Unit(benchmark::kMillisecond);

void BM_AnalyseFromSources(benchmark::State &state)
{
    setup();
    compiled_library_hooks_t saved = compiled_library_hooks;
    compiled_library_hooks.read = nullptr;
    compiled_library_hooks.write = nullptr;
    if (analyse() != 0)
        state.SkipWithError("the design does not analyse");
    else
        for (auto _ : state)
            benchmark::DoNotOptimize(analyse());
    compiled_library_hooks = saved;
}
BENCHMARK(BM_AnalyseFromSources)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
