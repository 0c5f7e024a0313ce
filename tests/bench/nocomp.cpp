// Speed of the minimisers that never build the off-set (nocomp, snocomp,
// dcsimp) on seeded random covers: the 16-input, 8-output PLA of 2,000
// cubes, the 32-input single-output cover of 500 cubes, and the 12-input,
// 4-output cover of 300 cubes with a few don't cares.
#include "minim_util.h"

#include "optim/MINIMIZE/minimize.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The layout comes first because the covers are built for the current cube shape. F and D draw
// from one seeded generator in this order, so swapping the two calls would change both covers and
// make old timings incomparable.
void run(benchmark::State &state, int inputs, int outputs, int cubes, double lit, int dc_cubes, int method)
{
    mt::layout(inputs, outputs);
    std::mt19937 rng(12345u);
    cover_t *F = mt::random_cover(rng, cubes, lit);
    cover_t *D = mt::random_cover(rng, dc_cubes, lit + 0.1);
    int result = 0;
    for (auto _ : state) {
        // Gives each pass the same minimiser switches, whatever an earlier pass left set.
        minimizer_options_reset();
        // The minimiser gets a duplicate, so F is still there for the next pass; D is passed
        // directly and released after the loop.
        cover_t *G = minimize_no_offset(sf_duplicate(F), D, method);
        result = G->count;
        sf_release(G);
    }
    state.counters["cubes_in"] = cubes;
    state.counters["cubes_out"] = result;
    sf_release(F);
    sf_release(D);
}

// The table fills this by position, so a change in field order must be repeated in each row.
struct bench_case_t {
    const char *name;
    int inputs, outputs, cubes;
    double lit;
    int dc_cubes, method;
};

const bench_case_t cases[] = {
    {"Snocomp_16in_8out_2000", 16, 8, 2000, 0.55, 0, MINIMIZE_SNOCOMP},
    {"Nocomp_16in_8out_2000", 16, 8, 2000, 0.55, 0, MINIMIZE_NOCOMP},
    {"Dcsimp_16in_8out_2000", 16, 8, 2000, 0.55, 0, MINIMIZE_DCSIMP},
    {"Nocomp_32in_500", 32, 1, 500, 0.35, 0, MINIMIZE_NOCOMP},
    {"Snocomp_32in_500", 32, 1, 500, 0.35, 0, MINIMIZE_SNOCOMP},
    {"Dcsimp_32in_500", 32, 1, 500, 0.35, 0, MINIMIZE_DCSIMP},
    {"Nocomp_12in_4out_300", 12, 4, 300, 0.5, 20, MINIMIZE_NOCOMP},
    {"Snocomp_12in_4out_300", 12, 4, 300, 0.5, 20, MINIMIZE_SNOCOMP},
    {"Dcsimp_12in_4out_300", 12, 4, 300, 0.5, 20, MINIMIZE_DCSIMP},
};

} // namespace

int main(int argc, char **argv)
{
    // Cases must be registered before RunSpecifiedBenchmarks. The lambda runs only then, and so
    // holds its own copy of the case.
    for (const bench_case_t &c : cases)
        benchmark::RegisterBenchmark(c.name,
                                     [c](benchmark::State &s) {
                                         run(s, c.inputs, c.outputs, c.cubes, c.lit, c.dc_cubes, c.method);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
