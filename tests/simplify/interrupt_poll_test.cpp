// The optimiser's long commands run the compile's message pump while they
// work, not only between commands, so that an interrupt ends a compile in
// the middle of a long optimisation through the compile's own exit.
#include "simp_test_util.h"

#include "report/compile_exit.h"

namespace {

int pump_runs;
void count_pump_run() { ++pump_runs; }

struct InterruptPollTest : st::OptimTest {
    void (*saved)() = nullptr;
    void SetUp() override
    {
        st::OptimTest::SetUp();
        saved = report_hooks.yield;
        report_hooks.yield = count_pump_run;
    }
    void TearDown() override
    {
        report_hooks.yield = saved;
        st::OptimTest::TearDown();
    }
};

TEST_F(InterruptPollTest, LongCommandsRunTheMessagePump)
{
    const char *lines[] = {"simplify", "full_simplify -m nocomp", "fx", "resub -a", "eliminate 5", "_simp -a sop_lits"};
    for (const char *line : lines) {
        network_t *n = st::read_blif_text(st::random_blif(7, 10, 200));
        std::string before = tv_eval::truth_table(n);
        // Counted from the command's start: reading the network runs it too.
        pump_runs = 0;
        ASSERT_EQ(st::run(&n, line), 0) << line;
        EXPECT_GT(pump_runs, 0) << line;
        // Running the pump changes nothing of the work.
        EXPECT_EQ(tv_eval::truth_table(n), before) << line;
        network_free(n);
    }
}

} // namespace
