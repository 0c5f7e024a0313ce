// A long unrolled loop and a long CASE of inlined calls through the whole
// compile: what they compute, and what elaboration gives back once the
// process's text is made (the nodes of its tree and of its own variables'
// values, the formals of its inlined calls among them, and with them the
// node pool's slabs) before the optimiser needs the memory; and nested loops
// that any iteration may leave early at run time.
#include "design_fixture.h"

#include "vhdl/elab/elaborate.h"
#include "vhdl/process/lif.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace road_test;

namespace {

node_pool_counts_t counts_at_text;
bool contexts_at_text = false;
void note_counts(const text_buffer_t *)
{
    counts_at_text = node_pool_counts();
    contexts_at_text = elab().process_context_root != nullptr;
}

class UnrolledLoop : public Road {
protected:
    void SetUp() override
    {
        Road::SetUp();
        counts_at_text = node_pool_counts_t{};
        contexts_at_text = false;
        lif_text_trace = note_counts;
    }
    void TearDown() override
    {
        lif_text_trace = nullptr;
        Road::TearDown();
    }
};

} // namespace

// The iterations make hundreds of thousands of nodes; each one's variables
// kept a value among them, which held every slab of the pool.
TEST_F(UnrolledLoop, ComputesItsParityAndLeavesNoSlabsBehindItsText)
{
    network_t *n = network_of("../designs/unrolled_parity.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 8), {"p"}, [](values_t &in) {
        return values_t{{"p", in["a<5>"] ^ in["a<6>"] ^ in["a<7>"]}};
    });
    ASSERT_GT(counts_at_text.live, 0);
    EXPECT_LT(counts_at_text.held, 2 * counts_at_text.live)
        << counts_at_text.held << " nodes held for " << counts_at_text.live << " in use";
    // The statements' condition contexts went with them.
    EXPECT_FALSE(contexts_at_text);
}

// Each arm of a long CASE inlines a vector operator whose formals are passed
// by value and become variables of the call: their values, scattered among
// the arms' nodes, held every slab of the pool.
TEST_F(UnrolledLoop, ComputesInlinedVectorOperatorsAndLeavesNoSlabsBehindItsText)
{
    network_t *n = network_of("../designs/inlined_vector_ops.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("sel", 8), bus("a", 2)), bus("b", 2)), bus("y", 2), [](values_t &in) {
        int a = bus_value(in, "a", 2), b = bus_value(in, "b", 2), y = 0;
        switch (bus_value(in, "sel", 8) % 4) {
        case 0: y = a & b; break;
        case 1: y = a | b; break;
        case 2: y = a ^ b; break;
        default: y = ~(a & b) & 3; break;
        }
        values_t out;
        set_bus(out, "y", 2, y);
        return out;
    });
    ASSERT_GT(counts_at_text.live, 0);
    EXPECT_LT(counts_at_text.held, 2 * counts_at_text.live)
        << counts_at_text.held << " nodes held for " << counts_at_text.live << " in use";
}

// Signed products of the library inlined in every iteration of a loop (a
// filter's taps): the formals of a call keep their symbols from one copy of
// the body to the next, and the type the first copy settled for one stood
// beside the default written for the type it had, whose index spans the
// whole integer (the compile ran out of memory).
TEST_F(UnrolledLoop, ComputesSignedProductsInlinedInEveryIteration)
{
    temp_dir_t dir;
    std::string path = dir.file("taps.vhd");
    write_file(path, R"(
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity taps is port (x : in signed(3 downto 0); y, z : out std_logic_vector(7 downto 0)); end taps;
architecture a of taps is
  type coef_t is array (0 to 3) of integer;
  constant c : coef_t := (3, -2, 5, 1);
begin
  process (x)
    variable acc, last : signed(7 downto 0);
  begin
    acc := (others => '0');
    for i in 0 to 3 loop
      last := x * to_signed(c(i), 4);
      acc := acc + last;
    end loop;
    for i in 0 to 1 loop
      last := x * "0101";
    end loop;
    y <= std_logic_vector(acc);
    z <= std_logic_vector(last);
  end process;
end a;
)");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("x", 4), join(bus("y", 8), bus("z", 8)), [](values_t &in) {
        int x = bus_value(in, "x", 4), sx = x >= 8 ? x - 16 : x;
        values_t out;
        set_bus(out, "y", 8, (sx * (3 - 2 + 5 + 1)) & 255);
        set_bus(out, "z", 8, (sx * 5) & 255);
        return out;
    });
}

// Each iteration's inlined XOR tests both operand bits against '0', 'L',
// '1' and 'H', and leaves IFs for its returns. The comparisons are bits as
// soon as they are made, and each IF goes as soon as versioning has merged
// its branches: left as trees until the whole body was evaluated, and as
// shells until register inference, all the iterations' comparisons and IFs
// were held at once (the pool keeps the room the most nodes took).
TEST_F(UnrolledLoop, LowersComparisonsAndDropsIfsOfInlinedStdLogicOperatorsAsTheyAreMade)
{
    node_pool_restart_most_live();
    network_t *n = network_of("../designs/unrolled_parity.vhd");
    ASSERT_NE(n, nullptr) << why;
    long most = node_pool_counts().most_live;
    expect_truth_table(n, bus("a", 8), {"p"}, [](values_t &in) {
        return values_t{{"p", in["a<5>"] ^ in["a<6>"] ^ in["a<7>"]}};
    });
    // 162 nodes an iteration at most now (versioning's merges are the
    // largest point); 168 while the IFs stayed, 179 while the comparisons
    // waited too.
    EXPECT_LT(most, 165L * 1021) << most << " nodes at once for 1021 iterations";
}

namespace {

// The designs are compiled with clock enables extracted from the registers'
// data and kept in it; the tests put the setting back.
class LoopExits : public Road {
protected:
    int saved_rework = 0;
    void SetUp() override
    {
        Road::SetUp();
        saved_rework = elab().settings.ff_set_reset_rework;
    }
    void TearDown() override
    {
        elab().settings.ff_set_reset_rework = saved_rework;
        Road::TearDown();
    }
};

int exit_loop_bit(int word, int i) { return (word >> i) & 1; }

int exit_loop_with_bit(int word, int i, int value) { return (word & ~(1 << i)) | (value << i); }

// The loops of the designs over x (starting at b): `branch` is told of each
// run of the innermost IF, with i, j and x as they are there (before its
// own assignment), and whether b(j) takes its first branch.
int run_loop_exits(int a, int b, const std::function<void(int i, int j, int x, bool first)> &branch)
{
    int x = b;
    for (int i = 0; i <= 5; i++) {
        bool left = false;
        for (int j = 0; j <= 3 && !left; j++) {
            if (exit_loop_bit(a, 4 + i % 4) && exit_loop_bit(x, 1)) {
                branch(i, j, x, exit_loop_bit(b, j));
                if (!exit_loop_bit(b, j))
                    x = exit_loop_with_bit(x, 1, !exit_loop_bit(x, 2));
                left = exit_loop_bit(x, 2);
                if (left)
                    break;
            }
            x = exit_loop_with_bit(x, 3, !exit_loop_bit(x, 1));
        }
        if (left)
            break;
    }
    return x;
}

// Random inputs a and b for every cycle of a clocked design.
std::vector<values_t> loop_exit_vectors(int cycles)
{
    std::vector<values_t> vectors;
    unsigned seed = 7;
    for (int i = 0; i < cycles; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v{{"clk", 1}};
        set_bus(v, "a", 8, (seed >> 12) & 255);
        set_bus(v, "b", 4, (seed >> 20) & 15);
        vectors.push_back(v);
    }
    return vectors;
}

} // namespace

// An EXIT in every iteration of nested loops joins the paths again: the
// merges of a bit share what lies below them, and the searches for tri-state
// drivers and for kept values went down every path (billions of them).
TEST_F(LoopExits, ComputeWhatTheLoopsLeaveWhenAnyIterationMayEndThem)
{
    network_t *n = network_of("../designs/loop_exits.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 8), bus("b", 4)), join(bus("v", 4), bus("w", 4)), [](values_t &in) {
        int a = bus_value(in, "a", 8), b = bus_value(in, "b", 4), y = a & 15;
        int x = run_loop_exits(a, b, [&](int i, int, int xs, bool first) {
            if (first)
                y ^= exit_loop_bit(xs, 0) << (i % 4);
        });
        values_t out;
        set_bus(out, "v", 4, x);
        set_bus(out, "w", 4, y);
        return out;
    });
}

// In a clocked process the register bits are loaded on some paths only:
// each keeps its value on the others, found through the same shared merges.
TEST_F(LoopExits, LoadTheRegistersOnThePathsThatAssignThemWhenAnyIterationMayEndTheLoops)
{
    for (int extract : {0, 1}) {
        SCOPED_TRACE(extract ? "enables extracted" : "enables in the data");
        elab().settings.ff_set_reset_rework = extract;
        network_t *n = network_of("../designs/loop_exits_clocked.vhd");
        ASSERT_NE(n, nullptr) << why;
        std::vector<values_t> vectors = loop_exit_vectors(400);
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q = 0, loads = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            ASSERT_EQ(bus_value(trace[i], "q", 4), q) << "cycle " << i;
            int a = bus_value(vectors[i], "a", 8), b = bus_value(vectors[i], "b", 4), next = q;
            run_loop_exits(a, b, [&](int i, int j, int xs, bool first) {
                if (!first)
                    return;
                next = exit_loop_with_bit(next, i % 4, exit_loop_bit(xs, 0) ^ exit_loop_bit(a, j));
                loads++;
            });
            q = next;
        }
        // The trace takes the loading paths often enough to tell.
        EXPECT_GT(loads, 50);
    }
}

// Bits loaded deep inside and kept on most paths: what keeps them is a tree
// over millions of paths. The search for it stops at a budget of nodes (it
// took all the memory there was) and leaves the rest as data that reaches
// the kept value through its merges: the registers still load and keep.
TEST_F(LoopExits, KeepTheRegistersThatMillionsOfPathsLeaveAlone)
{
    for (int extract : {0, 1}) {
        SCOPED_TRACE(extract ? "enables extracted" : "enables in the data");
        elab().settings.ff_set_reset_rework = extract;
        network_t *n = network_of("../designs/loop_exits_kept.vhd");
        ASSERT_NE(n, nullptr) << why;
        std::vector<values_t> vectors = loop_exit_vectors(400);
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q = 0, loads[2] = {0, 0};
        for (size_t i = 0; i < vectors.size(); i++) {
            ASSERT_EQ(bus_value(trace[i], "q", 2), q) << "cycle " << i;
            int a = bus_value(vectors[i], "a", 8), b = bus_value(vectors[i], "b", 4), next = q;
            run_loop_exits(a, b, [&](int, int j, int xs, bool first) {
                if (first)
                    next = exit_loop_with_bit(next, 0, exit_loop_bit(xs, 0) ^ exit_loop_bit(a, j));
                else
                    next = exit_loop_with_bit(next, 1, exit_loop_bit(xs, 3));
                loads[first ? 0 : 1]++;
            });
            q = next;
        }
        EXPECT_GT(loads[0], 50);
        EXPECT_GT(loads[1], 50);
    }
}

namespace {

// CRC-32 (0x04C11DB7, most significant bit first, no reflection) of the
// 64-bit word d, taken from d(63) down to d(0).
uint32_t crc_of_word(uint32_t crc, const std::vector<int> &d)
{
    for (int i = 63; i >= 0; i--) {
        uint32_t fb = ((crc >> 31) & 1) ^ (uint32_t)d[i];
        crc <<= 1;
        if (fb)
            crc ^= 0x04C11DB7u;
    }
    return crc;
}

// A pseudo-random stream of 15-bit numbers.
struct lcg_t {
    unsigned seed;
    unsigned next()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    }
};

} // namespace

// Loops whose IF in every iteration reads what the iterations before it
// left: the merge conditions of the variable share one growing cone, which
// each merge's search for a clock edge walked anew, hundreds of times per
// merge in the search of holds (growing much faster than the loop: a
// CRC-32 of a 64-bit word took 14 s, of a 128-bit word 88 s; the sort of
// sixteen bytes about three minutes, of twenty about a quarter of an hour).
TEST_F(UnrolledLoop, TakesACrcOfAWholeWordInOneClock)
{
    network_t *n = network_of("../designs/crc_wide_word.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> vectors;
    std::vector<std::vector<int>> words;
    lcg_t random{11};
    for (int cycle = 0; cycle < 60; cycle++) {
        values_t v{{"clk", 1}, {"rst", cycle == 0 || cycle == 23}, {"init", cycle == 41}, {"en", random.next() % 4 != 0}};
        std::vector<int> d(64);
        for (int i = 0; i < 64; i++) {
            d[i] = (int)(random.next() & 1);
            v["d<" + std::to_string(i) + ">"] = d[i];
        }
        vectors.push_back(v);
        words.push_back(d);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, vectors);
    ASSERT_EQ(trace.size(), vectors.size());
    uint32_t c = 0xFFFFFFFFu;
    int taken = 0;
    for (size_t i = 0; i < vectors.size(); i++) {
        values_t &in = vectors[i];
        if (in["rst"])
            c = 0xFFFFFFFFu;
        for (int b = 0; b < 32; b++)
            ASSERT_EQ(trace[i]["crc<" + std::to_string(b) + ">"], (int)((c >> b) & 1)) << "cycle " << i << " bit " << b;
        if (in["rst"] || in["init"]) {
            c = 0xFFFFFFFFu;
        } else if (in["en"]) {
            c = crc_of_word(c, words[i]);
            taken++;
        }
    }
    EXPECT_GT(taken, 30);
}

TEST_F(UnrolledLoop, SortsTwentyBytesInOneClock)
{
    network_t *n = network_of("../designs/sort_in_one_clock.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> vectors;
    std::vector<std::vector<int>> inputs;
    lcg_t random{5};
    for (int cycle = 0; cycle < 40; cycle++) {
        values_t v{{"clk", 1}, {"rst", cycle == 0 || cycle == 17}, {"en", random.next() % 4 != 0}};
        std::vector<int> bytes(20);
        for (int k = 0; k < 20; k++) {
            // Few distinct values in some cycles, so that equal bytes meet.
            bytes[k] = (int)(cycle % 3 == 0 ? random.next() % 4 : random.next() & 255);
            for (int b = 0; b < 8; b++)
                v["din<" + std::to_string(8 * k + b) + ">"] = (bytes[k] >> b) & 1;
        }
        vectors.push_back(v);
        inputs.push_back(bytes);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, vectors);
    ASSERT_EQ(trace.size(), vectors.size());
    std::vector<int> q(20, 0);
    int sorted = 0;
    for (size_t i = 0; i < vectors.size(); i++) {
        values_t &in = vectors[i];
        if (in["rst"])
            q.assign(20, 0);
        for (int k = 0; k < 20; k++)
            for (int b = 0; b < 8; b++)
                ASSERT_EQ(trace[i]["dout<" + std::to_string(8 * k + b) + ">"], (q[k] >> b) & 1)
                    << "cycle " << i << " byte " << k << " bit " << b;
        if (!in["rst"] && in["en"]) {
            // Ascending from byte 0, the lowest bits of dout.
            q = inputs[i];
            std::sort(q.begin(), q.end());
            sorted++;
        }
    }
    EXPECT_GT(sorted, 20);
}
