// Whole compiles of the benchmark designs (tests/data/bench), run in-process
// as the built program runs them: VHDL analysis and elaboration, the
// optimiser scripts, mapping and the netlist writer, for XNF and for the
// Xilinx EDIF vendor. The libraries are read from their compiled files,
// written by a first compile of each design.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "library_copy.h"
#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"

namespace {

const std::string designs_dir = std::string(TV_TEST_DATA) + "/bench";

struct setup_t {
    library_copy_t lib;
    setup_t()
    {
        setenv("TARNVEL_LIB", lib.lib.c_str(), 1);
        // Netlists are written beside the design, in the temporary directory.
        if (chdir(lib.dir.path.c_str()) != 0)
            std::abort();
    }
};

setup_t &setup()
{
    static setup_t s;
    return s;
}

std::vector<std::string> design_names()
{
    std::vector<std::string> names;
    DIR *d = opendir(designs_dir.c_str());
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".vhd")
            names.push_back(name.substr(0, name.size() - 4));
    }
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

int compile(const std::string &file, const char *format, const char *part)
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    const char *argv[] = {"tvvhdl", "-f", format, "-p", part, file.c_str(), nullptr};
    int code = -1;
    try {
        run_compile(6, const_cast<char **>(argv));
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    free_transcript();
    return code;
}

void compile_design(benchmark::State &state, const std::string &name, const char *format, const char *part)
{
    setup_t &s = setup();
    std::string file = s.lib.dir.file(name + ".vhd");
    write_file(file, read_file(designs_dir + "/" + name + ".vhd"));
    if (compile(file, format, part) != 0) {
        state.SkipWithError("the design does not compile");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(compile(file, format, part));
}

struct target_t {
    const char *format;
    const char *part;
};

const target_t targets[] = {{"xnf", "4k"}, {"xilinx", "4k"}};

int register_all()
{
    for (const target_t &t : targets)
        for (const std::string &name : design_names())
            benchmark::RegisterBenchmark((std::string("BM_Compile/") + t.format + "/" + name).c_str(),
                                         [name, t](benchmark::State &state) {
                                             compile_design(state, name, t.format, t.part);
                                         })
                ->Unit(benchmark::kMillisecond);
    return 0;
}

const int registered = register_all();

} // namespace

BENCHMARK_MAIN();
