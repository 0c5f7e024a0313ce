// Reading and writing a generated BLIF text of 100,000 nodes from and into
// text buffers. Reports the time per read and write and the peak resident
// memory of the process.
#include "io/io.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <string>

namespace {

// The sizes depend on each other: kOutputs + kLatches must not exceed kNodes, or the latch inputs
// would get negative node numbers. Here the outputs are n99999 down to n99000 and the latches read
// n98999 down to n98000. kInputs must be above 0, as node 0 has only inputs to draw from.
constexpr int kInputs = 1000;
constexpr int kNodes = 100000;
constexpr int kOutputs = 1000;
constexpr int kLatches = 1000;

// Deterministic text: each node reads two or three earlier signals.
text_buffer_t *generate()
{
    text_buffer_t *b = text_buffer_new();
    uint64_t seed = 12345;
    // Linear congruential step that wraps modulo 2^64. The shift keeps the upper 31 bits, since
    // the low bits of such a generator repeat quickly. The result lies in 0 to n - 1, and n must
    // not be 0.
    auto next = [&](uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % n;
    };
    // One index space for inputs and then nodes: 999 gives i999, 1000 gives n0 and 1005 gives n5.
    auto signal = [&](uint64_t i) {
        return i < (uint64_t)kInputs ? "i" + std::to_string(i)
                                     : "n" + std::to_string(i - kInputs);
    };
    text_buffer_append(b, ".model bench", 1);
    std::string line = ".inputs clk";
    for (int i = 0; i < kInputs; i++)
        line += " i" + std::to_string(i);
    text_buffer_append(b, line.c_str(), 1);
    line = ".outputs";
    for (int k = 0; k < kOutputs; k++)
        line += " n" + std::to_string(kNodes - 1 - k);
    text_buffer_append(b, line.c_str(), 1);
    for (int l = 0; l < kLatches; l++) {
        line = ".latch n" + std::to_string(kNodes - kOutputs - 1 - l) + " q" + std::to_string(l) +
               " re clk 0";
        text_buffer_append(b, line.c_str(), 1);
    }
    for (int j = 0; j < kNodes; j++) {
        // Node j draws from the inputs and the nodes before it, n(j-1) at the highest, so the
        // logic has no combinational cycle.
        uint64_t avail = (uint64_t)kInputs + (uint64_t)j;
        int fanins = 2 + (int)next(2);
        line = ".names";
        std::string chosen[3];
        for (int f = 0; f < fanins; f++) {
            // Latch outputs feed some of the early nodes.
            if (f == 0 && j < kLatches)
                chosen[f] = "q" + std::to_string(j);
            else
                chosen[f] = signal(next(avail));
            line += " " + chosen[f];
        }
        line += " n" + std::to_string(j);
        text_buffer_append(b, line.c_str(), 1);
        // The cover rows must be as wide as the fanin list. Two fanins give an equality test;
        // three give a multiplexer where the third signal picks the second when 1 and the first
        // when 0.
        if (fanins == 2) {
            text_buffer_append(b, "11 1", 1);
            text_buffer_append(b, "00 1", 1);
        } else {
            text_buffer_append(b, "1-0 1", 1);
            text_buffer_append(b, "-11 1", 1);
        }
    }
    text_buffer_append(b, ".end", 1);
    return b;
}

// A high-water mark of the whole process, in kilobytes on Linux. It never falls, so it also
// includes the generated text and benchmarks run earlier.
long peak_rss_kb()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_ReadBlif(benchmark::State &state)
{
    text_buffer_t *text = generate();
    for (auto _ : state) {
        // Each pass reads its own copy, which leaves the generated text intact whatever the reader
        // does to its buffer. The copying is timed.
        text_buffer_t *copy = text_buffer_dup(text);
        blif_input_buffer = copy;
        read_set_file_name("bench.blif");
        error_buffer_reset();
        network_t *net = nullptr;
        if (read_blif(nullptr, &net) != 1)
            state.SkipWithError(error_buffer_text());
        // Clears the global before the copy is freed, so it does not point at released memory.
        blif_input_buffer = nullptr;
        state.PauseTiming();
        network_free(net);
        text_buffer_free(copy);
        state.ResumeTiming();
    }
    state.counters["nodes"] = kNodes;
    state.counters["peak_rss_MB"] = (double)peak_rss_kb() / 1024.0;
    text_buffer_free(text);
}
BENCHMARK(BM_ReadBlif)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteBlif(benchmark::State &state)
{
    text_buffer_t *text = generate();
    blif_input_buffer = text;
    read_set_file_name("bench.blif");
    error_buffer_reset();
    network_t *net = nullptr;
    if (read_blif(nullptr, &net) != 1) {
        state.SkipWithError(error_buffer_text());
        return;
    }
    blif_input_buffer = nullptr;
    // Zero-initialised, so everything but the network is empty for the writer.
    blif_design_t design{};
    design.network = net;
    long bytes = 0;
    for (auto _ : state) {
        text_buffer_t *out = text_buffer_new();
        write_blif(out, &design);
        bytes = out->length;
        // Freeing the buffer is kept out of the time; creating and filling it is in.
        state.PauseTiming();
        text_buffer_free(out);
        state.ResumeTiming();
    }
    state.counters["bytes"] = (double)bytes;
    state.counters["peak_rss_MB"] = (double)peak_rss_kb() / 1024.0;
    network_free(net);
    text_buffer_free(text);
}
BENCHMARK(BM_WriteBlif)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
