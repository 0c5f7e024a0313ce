// nocomp and snocomp through minimize_no_offset keep their results for
// problems met again: every result, memo or not, is the one the minimiser
// run afresh gives from the same settings (word for word, with the settings
// it leaves), for random problems asked many times over, with and without
// outputs, under every setting; and each result stays within on + dc.
#include "minim_util.h"

#include "optim/MINIMIZE/minimize.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct MinimizeMemo : ::testing::Test {
    void SetUp() override
    {
        minimizer_options_reset();
        minimize_memo_clear();
    }
    void TearDown() override
    {
        minimize_memo_clear();
        minimizer_options_reset();
    }
};

struct memo_result_t {
    std::vector<set_word_t> words;
    int count, active_count;
    minimizer_options_t after;
};

memo_result_t memo_take(cover_t *G)
{
    memo_result_t r;
    r.words.assign(G->data, G->data + (size_t)G->count * (size_t)G->words_per_set);
    r.count = G->count;
    r.active_count = G->active_count;
    r.after = minimizer_options;
    return r;
}

TEST_F(MinimizeMemo, KeptResultsAreTheMinimisersOwn)
{
    std::mt19937 rng(11);
    int rounds = 0;
    for (int outputs : {0, 2}) {
        mt::layout(5, outputs);
        struct problem_t {
            cover_t *F, *D;
        };
        std::vector<problem_t> pool;
        for (int k = 0; k < 8; k++)
            pool.push_back({mt::random_cover(rng, 2 + (int)(rng() % 6), 0.6),
                            k % 3 == 0 ? sf_create(1, cube.size) : mt::random_cover(rng, 1 + (int)(rng() % 3), 0.8)});
        for (int round = 0; round < 240; round++) {
            const problem_t &p = pool[rng() % pool.size()];
            int type = rng() % 2 == 0 ? MINIMIZE_NOCOMP : MINIMIZE_SNOCOMP;
            minimizer_options_t settings{(int)(rng() % 2), (int)(rng() % 2), (int)(rng() % 2)};
            minimizer_options = settings;
            cover_t *G = minimize_no_offset(sf_duplicate(p.F), p.D, type);
            memo_result_t kept = memo_take(G);
            std::string why = mt::check_within(G, mt::table_of(p.F), mt::table_of(p.D));
            EXPECT_EQ(why, "") << "round " << round;
            sf_release(G);
            minimizer_options = settings;
            G = type == MINIMIZE_NOCOMP ? minimize_nocomp(sf_duplicate(p.F), p.D)
                                        : minimize_snocomp(sf_duplicate(p.F), p.D);
            memo_result_t plain = memo_take(G);
            sf_release(G);
            EXPECT_EQ(kept.words, plain.words) << "round " << round;
            EXPECT_EQ(kept.count, plain.count) << "round " << round;
            EXPECT_EQ(kept.active_count, plain.active_count) << "round " << round;
            EXPECT_EQ(kept.after.unwrap_outputs, plain.after.unwrap_outputs) << "round " << round;
            EXPECT_EQ(kept.after.omit_make_sparse, plain.after.omit_make_sparse) << "round " << round;
            EXPECT_EQ(kept.after.reduce_order_toggle, plain.after.reduce_order_toggle) << "round " << round;
            if (round % 97 == 0) minimize_memo_clear();
            rounds++;
        }
        for (problem_t &p : pool) {
            sf_release(p.F);
            sf_release(p.D);
        }
    }
    EXPECT_EQ(rounds, 480);
}

} // namespace
