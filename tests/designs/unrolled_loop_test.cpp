// A long unrolled loop through the whole compile: what it computes, and what
// elaboration gives back once the process's text is made (the nodes of its
// tree and of its own variables' values, and with them the node pool's
// slabs) before the optimiser needs the memory.
#include "design_fixture.h"

#include "vhdl/process/lif.h"

using namespace road_test;

namespace {

node_pool_counts_t counts_at_text;
void note_counts(const text_buffer_t *) { counts_at_text = node_pool_counts(); }

class UnrolledLoop : public Road {
protected:
    void SetUp() override
    {
        Road::SetUp();
        counts_at_text = node_pool_counts_t{0, 0};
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
}
