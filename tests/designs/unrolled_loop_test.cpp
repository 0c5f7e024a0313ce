// A long unrolled loop and a long CASE of inlined calls through the whole
// compile: what they compute, and what elaboration gives back once the
// process's text is made (the nodes of its tree and of its own variables'
// values, the formals of its inlined calls among them, and with them the
// node pool's slabs) before the optimiser needs the memory.
#include "design_fixture.h"

#include "vhdl/elab/elaborate.h"
#include "vhdl/process/lif.h"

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
        counts_at_text = node_pool_counts_t{0, 0};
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
