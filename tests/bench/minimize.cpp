// Two-level minimisation speed: a 16-input, 8-output random PLA of 2,000
// cubes, a 32-input single-output cover of 500 cubes, and the heuristic
// minimum column cover of a 4,096-row covering table.
#include "optim/MINCOV/mincov.h"
#include "optim/MINIMIZE/minimize.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<int32_t> sizes;

void layout(int n, int outputs)
{
    if (cube.full_set != nullptr)
        cube_struct_free();
    sizes.assign((size_t)n + 1, 0);
    sizes[(size_t)n] = outputs;
    cube.part_size = sizes.data();
    cube.num_vars = n + 1;
    cube.num_binary_vars = n;
    cube_struct_setup();
}

// k random cubes: each input a literal with probability lit, each output
// present with probability 1/2 (at least one).
cover_t *random_cover(unsigned seed, int k, double lit)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    cover_t *F = sf_create(k, cube.size);
    set_t c = cube_new();
    int ov = cube.num_vars - 1;
    int outs = cube.part_size[ov];
    for (int i = 0; i < k; i++) {
        set_zero(c, cube.size);
        for (int v = 0; v < cube.num_binary_vars; v++) {
            int j = cube.first_part[v];
            if (u(rng) < lit) {
                set_insert_element(c, j + (int)(rng() & 1u));
            } else {
                set_insert_element(c, j);
                set_insert_element(c, j + 1);
            }
        }
        bool any = false;
        for (int j = cube.first_part[ov]; j <= cube.last_part[ov]; j++)
            if (rng() & 1u) {
                set_insert_element(c, j);
                any = true;
            }
        if (!any)
            set_insert_element(c, cube.first_part[ov] + (int)(rng() % (unsigned)outs));
        sf_add_set(F, c);
    }
    set_free(c);
    return F;
}

void run(benchmark::State &state, int n, int outs, int cubes, double lit, int method)
{
    layout(n, outs);
    cover_t *F = random_cover(12345u, cubes, lit);
    cover_t *D = sf_create(1, cube.size);
    int result = 0;
    for (auto _ : state) {
        minimizer_options_reset();
        cover_t *G;
        if (method < 0) {
            // as a node's heuristic simplification runs it: the off-set
            // built here unless it would be too large
            G = minimize_heuristic(sf_duplicate(F), D);
        } else {
            G = minimize_no_offset(sf_duplicate(F), D, method);
        }
        result = G->count;
        sf_release(G);
    }
    state.counters["cubes_in"] = cubes;
    state.counters["cubes_out"] = result;
    sf_release(F);
    sf_release(D);
}

// The off-set of a random single-output cover of k cubes over n inputs.
void complement_run(benchmark::State &state, int n, int k)
{
    layout(n, 1);
    cover_t *F = random_cover(12345u, k, 0.35);
    int result = 0;
    for (auto _ : state) {
        cover_t *R = cover_complement(cube_list_from_cover(F));
        result = R->count;
        sf_release(R);
    }
    state.counters["cubes_out"] = result;
    sf_release(F);
}

// The off-set alone of the 32-input cover, the heuristic case's first step.
void BM_Complement_32in_500(benchmark::State &state) { complement_run(state, 32, 500); }

// A smaller off-set of the same kind, small enough for an instruction
// count under callgrind.
void BM_Complement_26in_300(benchmark::State &state) { complement_run(state, 26, 300); }

// The heuristic loop alone on the 32-input cover, its off-set computed
// before the timing starts.
void BM_HeuristicLoop_32in_500(benchmark::State &state)
{
    layout(32, 1);
    cover_t *F = random_cover(12345u, 500, 0.35);
    cover_t *D = sf_create(1, cube.size);
    cover_t *R = cover_complement(cube_list_from_two_covers(F, D));
    int result = 0;
    for (auto _ : state) {
        minimizer_options_reset();
        cover_t *G = heuristic_minimize(sf_duplicate(F), D, R);
        result = G->count;
        sf_release(G);
    }
    state.counters["cubes_out"] = result;
    sf_release(R);
    sf_release(F);
    sf_release(D);
}

// A covering table like the irredundant step's: 4,096 rows over 1,024
// columns, two to five columns a row, solved by the single descent.
void BM_Mincov_Heuristic_4096(benchmark::State &state)
{
    std::mt19937 rng(7);
    sm_matrix_t *A = sm_create();
    for (int i = 0; i < 4096; i++) {
        int k = 2 + (int)(rng() % 4);
        for (int j = 0; j < k; j++) sm_insert(A, i, (int)(rng() % 1024));
    }
    int chosen = 0;
    for (auto _ : state) {
        sm_row_t *r = mincov(A, nullptr, 1, 0);
        chosen = r->length;
        sm_row_free(r);
    }
    state.counters["columns"] = chosen;
    sm_free(A);
}

void BM_Heuristic_16in_8out_2000(benchmark::State &s) { run(s, 16, 8, 2000, 0.55, -1); }
void BM_Snocomp_16in_8out_2000(benchmark::State &s) { run(s, 16, 8, 2000, 0.55, MINIMIZE_SNOCOMP); }
void BM_Heuristic_32in_500(benchmark::State &s) { run(s, 32, 1, 500, 0.35, -1); }
void BM_Nocomp_32in_500(benchmark::State &s) { run(s, 32, 1, 500, 0.35, MINIMIZE_NOCOMP); }
void BM_Snocomp_32in_500(benchmark::State &s) { run(s, 32, 1, 500, 0.35, MINIMIZE_SNOCOMP); }

BENCHMARK(BM_Mincov_Heuristic_4096)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Heuristic_16in_8out_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Snocomp_16in_8out_2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Complement_26in_300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Complement_32in_500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeuristicLoop_32in_500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Heuristic_32in_500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Nocomp_32in_500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Snocomp_32in_500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
