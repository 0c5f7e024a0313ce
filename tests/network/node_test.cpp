// Nodes: identity, daemons, names, fanins and fanouts, classification,
// recognisers, minimum base, division, cofactors and printing.
#include "net_test_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>

using namespace nt;

namespace {

// The print functions write to a FILE, so they are given a stream in memory and the text written
// there is returned. It takes any printer with the plain stream and node signature; printed_phase
// serves the one with a phase.
std::string printed(void (*fn)(FILE *, node_t *), node_t *node)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    fn(fp, node);
    // buf and len are sure to describe the whole text only once the stream has been flushed or
    // closed, so the string is made after this call.
    fclose(fp);
    std::string s(buf, len);
    // The stream allocated the buffer but closing it does not free it; that is left to the caller.
    free(buf);
    return s;
}

// node_print takes a phase as a third argument and so does not fit the function pointer of
// printed. Phase 1 prints the function as it is, phase 0 its complement, as "d" and "d'" for a
// buffer of d.
std::string printed_phase(node_t *node, int phase)
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    node_print(fp, node, phase);
    fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
}

// Tests get a network with the four inputs a to d. Nodes built with add belong to that network and
// are freed with it, while nodes built with make stand outside and are released by the test that
// made them.
struct Fixture : ::testing::Test {
    network_t *net = nullptr;
    node_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    void SetUp() override
    {
        name_mode = LONG_NAME_MODE;
        net = network_alloc();
        a = add_pi(net, "a");
        b = add_pi(net, "b");
        c = add_pi(net, "c");
        d = add_pi(net, "d");
    }
    void TearDown() override { network_free(net); }
};

// Slot 0 counts allocations, 1 frees and 3 copies. The invalidation daemons write to daemon_log
// instead, because there the order of the calls is under test and not just their number.
int daemon_calls[4];
std::vector<std::string> daemon_log;
void alloc_daemon(node_t *, node_t *) { daemon_calls[0]++; }
void free_daemon(node_t *, node_t *) { daemon_calls[1]++; }
void invalid_daemon_a(node_t *, node_t *) { daemon_log.push_back("a"); }
void invalid_daemon_b(node_t *, node_t *) { daemon_log.push_back("b"); }
// Passing bdd on from the old node to the new one shows that the daemon gets the pair in this
// order, and its result can be seen from outside.
void dup_daemon(node_t *old, node_t *copy)
{
    daemon_calls[3]++;
    copy->bdd = old->bdd;
}

} // namespace

TEST(Node, IdsAreConsecutiveAndCopiesGetNewOnes)
{
    // The declarators are evaluated from left to right, so x is allocated first and y must have
    // the id after it.
    node_t *x = node_allocate(), *y = node_allocate();
    EXPECT_EQ(y->id, x->id + 1);
    EXPECT_EQ(x->type, UNASSIGNED);
    node_t *z = node_duplicate(y);
    EXPECT_EQ(z->id, y->id + 1);
    node_release(x);
    node_release(y);
    node_release(z);
    // Null is accepted by both release and duplicate, which then gives null back.
    node_release(nullptr);
    EXPECT_EQ(node_duplicate(nullptr), nullptr);
}

TEST(Node, DaemonsRunOnEveryEventNewestFirst)
{
    // The counters and the log are global, so they are cleared here and do not depend on which
    // tests ran before.
    for (int &n : daemon_calls) n = 0;
    daemon_log.clear();
    node_register_daemon(DAEMON_ALLOC, alloc_daemon);
    node_register_daemon(DAEMON_FREE, free_daemon);
    node_register_daemon(DAEMON_INVALID, invalid_daemon_a);
    node_register_daemon(DAEMON_INVALID, invalid_daemon_b);
    node_register_daemon(DAEMON_DUP, dup_daemon);
    node_t *x = node_constant(1);
    // The value is only copied and compared in this test and is not followed as a pointer.
    x->bdd = reinterpret_cast<void *>(0x10);
    node_t *y = node_duplicate(x);
    EXPECT_EQ(y->bdd, x->bdd);
    node_invalidate(x);
    node_release(x);
    node_release(y);
    // Two allocations are counted, the constant and its duplicate: copying runs the allocation
    // daemon as well as the copy daemon.
    EXPECT_EQ(daemon_calls[0], 2);
    EXPECT_EQ(daemon_calls[1], 2);
    EXPECT_EQ(daemon_calls[3], 1);
    // b was registered after a and runs before it. There is just one pair, so releasing the two
    // nodes did not run the invalidation daemons again.
    EXPECT_EQ(daemon_log, (std::vector<std::string>{"b", "a"}));
    // Registered daemons outlive the test, so they are removed. The node made next proves it, as
    // the allocation count stays at 2.
    node_free_daemons();
    node_t *z = node_allocate();
    node_release(z);
    EXPECT_EQ(daemon_calls[0], 2);
}

TEST(NodeDeath, BadDaemonTypeAndBadIndexesStop)
{
    // Daemon types run from 0 to 3, so 4 is the first bad one. The pattern leaves the line number
    // in the message open.
    EXPECT_DEATH(node_register_daemon(4, alloc_daemon), "Fatal error: file NODEUTIL, line [0-9]+\nnode_register_daemon: bad daemon type");
    // A constant has no fanins, so even index 0 is out of range.
    EXPECT_DEATH(
        {
            node_t *x = node_constant(0);
            node_get_fanin(x, 0);
        },
        "node_get_fanin: bad fanin index");
    // p has one fanout, so its count, used as an index, is one past the last entry.
    EXPECT_DEATH(
        {
            network_t *n = network_alloc();
            node_t *p = add_pi(n, "p");
            add(n, "q", {p}, {"1"});
            node_get_fanout(p, node_num_fanout(p));
        },
        "node_get_fanout: bad fanout index");
    // Fanouts exist only inside a network, so counting them on a free node stops the program and
    // does not give 0.
    EXPECT_DEATH(
        {
            node_t *x = node_constant(0);
            node_num_fanout(x);
        },
        "node_num_fanout: node is not in a network, fanout undefined");
}

TEST(NodeNames, GeneratedAndShortNames)
{
    // The name counters are global too; without the reset the first short name would depend on the
    // tests run before.
    node_reset_counters();
    struct {
        int index;
        const char *name;
    } shorts[] = {{1, "a"}, {26, "z"}, {27, "a0"}, {52, "z0"}, {53, "a1"}, {79, "a2"}};
    std::vector<std::string> got;
    node_t *x = node_allocate();
    for (int i = 1; i <= 79; i++) {
        node_assign_short_name(x);
        got.push_back(x->short_name);
    }
    // For index i the letter is number (i - 1) % 26 and the suffix is (i - 1) / 26 - 1, left out
    // in the first round. Index 52 gives z with suffix 0, and index 53 gives a with suffix 1.
    for (auto &s : shorts) EXPECT_EQ(got[(size_t)s.index - 1], s.name) << s.index;
    node_assign_default_name(x);
    EXPECT_STREQ(x->name, "[0]");
    // A node that already has a default name gets the next one, so the call replaces the name and
    // the counter moves on.
    node_assign_default_name(x);
    EXPECT_STREQ(x->name, "[1]");
    node_release(x);

    struct {
        const char *text;
        int ok, n;
    } parse[] = {{"[0]", 1, 0}, {"[12]", 1, 12}, {"[12", 0, 0}, {"12]", 0, 0}, {"[]", 0, 0}, {"[1x]", 0, 0}, {"a", 0, 0}};
    for (auto &p : parse) {
        // The value starts at a number no text in the table stands for, and it is compared only
        // where parsing succeeds.
        int n = -99;
        EXPECT_EQ(node_parse_default_name(p.text, &n), p.ok) << p.text;
        if (p.ok) {
            EXPECT_EQ(n, p.n) << p.text;
        }
    }
}

TEST_F(Fixture, DisplayNamesDecorateOutputs)
{
    node_t *fresh = node_allocate();
    EXPECT_EQ(fresh->name, nullptr);
    // Asking for the display name has a side effect: a node without a name is given one, and the
    // text shown is that name.
    std::string shown = node_display_name(fresh);
    ASSERT_NE(fresh->name, nullptr);
    EXPECT_EQ(shown, fresh->name);
    node_release(fresh);

    node_t *n = add(net, "n", {a, b}, {"11"});
    node_t *x = network_add_primary_output(net, n);
    // The outputs are renamed to x and y so that the expected text does not depend on the names
    // they took when they were added.
    network_change_name(net, x, dup_string("x"));
    node_t *y = network_add_primary_output(net, n);
    network_change_name(net, y, dup_string("y"));
    // A node that drives outputs is shown by their names in braces, in the order they were
    // attached, and its own name does not appear. m below drives none and shows its plain name.
    EXPECT_STREQ(node_display_name(n), "{x,y}");
    EXPECT_STREQ(node_display_name(x), "{x}");
    EXPECT_STREQ(node_display_name(a), "a");
    node_t *m = add(net, "m", {a}, {"0"});
    EXPECT_STREQ(node_display_name(m), "m");
    name_mode = SHORT_NAME_MODE;
    EXPECT_STREQ(node_display_name(a), a->short_name);
    // name_mode is shared with the other tests, so the long mode is put back.
    name_mode = LONG_NAME_MODE;
    EXPECT_TRUE(consistent(net));
}

TEST_F(Fixture, FanoutsKeepAttachOrderAndSwapAppends)
{
    node_t *p = add(net, "p", {a, b}, {"11"});
    node_t *q = add(net, "q", {b, a}, {"10"});
    ASSERT_EQ(node_num_fanout(a), 2);
    EXPECT_EQ(node_get_fanout(a, 0), p);
    EXPECT_EQ(node_get_fanout(a, 1), q);
    // p does not read c, so there is nothing to swap; the call returns 0 and the next line shows
    // the fanins untouched.
    EXPECT_EQ(node_swap_fanin(p, c, d), 0);
    EXPECT_EQ(fanin_names(p), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node_swap_fanin(p, a, c), 1);
    EXPECT_EQ(node_num_fanout(a), 1);
    EXPECT_EQ(node_get_fanout(a, 0), q);
    EXPECT_EQ(node_swap_fanin(q, b, c), 1);
    // Each swap appends to the new fanin's list, so c lists p, which was swapped first, and then
    // q.
    EXPECT_EQ(node_get_fanout(c, 0), p);
    EXPECT_EQ(node_get_fanout(c, 1), q);
    std::vector<std::pair<node_t *, int>> seen;
    node_fanout_gen_t *gen;
    node_t *fo;
    int pin;
    foreach_fanout_pin(c, gen, fo, pin) seen.push_back({fo, pin});
    // c took over a's place in p and b's place in q, and both were pin 0.
    EXPECT_EQ(seen, (std::vector<std::pair<node_t *, int>>{{p, 0}, {q, 0}}));
    EXPECT_TRUE(consistent(net));
}

TEST_F(Fixture, ReplacingFunctionInsideFaninLoopStops)
{
    node_t *p = add(net, "p", {a, b}, {"11"});
    // node_replace changes the fanins of p while the macro is walking them, which the macro
    // detects and turns into a stop. In the child process this leaves the p used below untouched.
    EXPECT_DEATH(
        {
            int i;
            node_t *f;
            foreach_fanin(p, i, f)
            {
                (void)f;
                node_t *r = node_literal(c, 1);
                node_replace(p, r);
            }
        },
        "foreach_fanin: node changed during generation");
    int i, count = 0;
    node_t *f;
    // Left alone, the same loop runs to its end, once for a and once for b.
    foreach_fanin(p, i, f) count += f == a || f == b;
    EXPECT_EQ(count, 2);
}

TEST_F(Fixture, ClassificationTable)
{
    // A cube has one character per fanin: 1 for the fanin, 0 for its complement, - for absent. No
    // cubes at all is constant 0, and one cube without literals is constant 1. The class goes by
    // the form of the cover, so a + a' counts as an OR although it is true everywhere.
    struct {
        std::vector<node_t *> fanins;
        std::vector<std::string> cubes;
        int cls;
    } cases[] = {
        {{}, {}, NODE_0},
        {{}, {""}, NODE_1},
        {{a}, {"1"}, NODE_BUF},
        {{a}, {"0"}, NODE_INV},
        {{a, b, c}, {"101"}, NODE_AND},
        {{a, b}, {"1-", "-0"}, NODE_OR},
        {{a}, {"1", "0"}, NODE_OR},
        {{a, b, c}, {"11-", "--1"}, NODE_COMPLEX},
    };
    for (auto &t : cases) {
        node_t *x = make(t.fanins, t.cubes);
        EXPECT_EQ(node_function(x), t.cls) << t.cubes.size();
        node_release(x);
    }
    EXPECT_EQ(node_function(a), NODE_PI);
    node_t *u = node_allocate();
    // An internal node is expected to have a function; without one its class is undefined.
    u->type = INTERNAL;
    EXPECT_EQ(node_function(u), NODE_UNDEFINED);
    node_release(u);
    // The cube "-" leaves the fanin a unused. Such a cover has to be reduced to its minimum base
    // before it can be classified.
    EXPECT_DEATH(
        {
            node_t *x = make({a}, {"-"});
            node_function(x);
        },
        "node_function: function is not minimum-base");
}

TEST_F(Fixture, XorAndMuxRecognisers)
{
    // Both cube orders are tried, since recognition must not depend on them. The last row, "10"
    // with "11", is a two-cube cover that is neither form.
    struct {
        std::vector<std::string> cubes;
        int xor2, xnor2;
    } two[] = {{{"10", "01"}, 1, 0}, {{"01", "10"}, 1, 0}, {{"00", "11"}, 0, 1}, {{"11", "00"}, 0, 1}, {{"10", "11"}, 0, 0}};
    for (auto &t : two) {
        node_t *x = add(net, nullptr, {a, b}, t.cubes);
        EXPECT_EQ(node_is_xor2(x), t.xor2);
        EXPECT_EQ(node_is_xnor2(x), t.xnor2);
    }
    // fanins (s, x, y), cubes s y then s' x.
    node_t *m = add(net, "m", {a, b, c}, {"1-1", "01-"});
    EXPECT_TRUE(node_is_mux2(m));
    // data0 is the input passed on when the select is 0 and data1 the one passed on when it is 1:
    // "1-1" is a c, so c is data1, and "01-" is a' b, so b is data0.
    EXPECT_EQ(node_mux_select(m), a);
    EXPECT_EQ(node_mux_data0(m), b);
    EXPECT_EQ(node_mux_data1(m), c);
    // select in the middle: fanins (x, s, y).
    node_t *m2 = add(net, "m2", {b, a, c}, {"10-", "-11"});
    EXPECT_TRUE(node_is_mux2(m2));
    // The select is found by its role, the fanin that appears in both phases, and not by its pin.
    EXPECT_EQ(node_mux_select(m2), a);
    EXPECT_EQ(node_mux_data0(m2), b);
    EXPECT_EQ(node_mux_data1(m2), c);
    node_t *m3 = add(net, "m3", {a, b, c}, {"1-1", "00-"});
    EXPECT_FALSE(node_is_mux2(m3));
    EXPECT_TRUE(node_is_mux2_any_phase(m3));
    // m3 is a' b' + a c, with one data input complemented. Only the test for any phase accepts it,
    // and the select function gives null since m3 is not a mux in the plain sense.
    EXPECT_EQ(node_mux_select(m3), nullptr);
    node_t *m4 = make({a, b, c}, {"1-1", "01-"});
    EXPECT_FALSE(node_is_mux2(m4)); // not internal
    node_release(m4);
}

TEST_F(Fixture, MinimumBaseCases)
{
    // The reduction works on the cubes and not on the function: "11" and "10" keep b, although a b
    // + a b' equals a. In "1-" with "11" the second cube is contained in the first and goes, which
    // leaves b unused. A fanin given twice is merged into one pin, so "10" over a, a is a a' and
    // becomes constant 0, and "-11" over b, a, b becomes a b.
    struct {
        std::vector<node_t *> fanins;
        std::vector<std::string> cubes;
        std::vector<std::string> fanins_after, cubes_after;
    } cases[] = {
        {{a, b}, {"11", "10"}, {"a", "b"}, {"11", "10"}},
        {{a, b}, {"1-", "11"}, {"a"}, {"1"}},
        {{a, a}, {"10"}, {}, {}},
        {{a, a}, {"11"}, {"a"}, {"1"}},
        {{a, b, c}, {}, {}, {}},
        {{a, b}, {"--"}, {}, {""}},
        {{b, a, b}, {"-11"}, {"a", "b"}, {"11"}},
    };
    for (auto &t : cases) {
        node_t *x = make(t.fanins, t.cubes);
        // A node from make is not internal yet, so the type is set by hand before the reduction
        // and the check.
        x->type = INTERNAL;
        node_minimum_base(x);
        EXPECT_EQ(fanin_names(x), t.fanins_after);
        EXPECT_EQ(cubes_of(x), t.cubes_after);
        // The buffer is cleared so that a failure prints only what this check wrote.
        error_buffer_reset();
        EXPECT_TRUE(node_check(x)) << error_buffer_text();
        node_release(x);
    }
    EXPECT_DEATH(
        {
            node_t *x = node_allocate();
            x->type = INTERNAL;
            node_minimum_base(x);
        },
        "node_minimum_base: node does not have a function");
}

TEST_F(Fixture, CoverOnBaseAndSubset)
{
    node_t *x = make({a, b}, {"10"});
    // With the node's own fanins as base nothing moves, so the cube must come out the same. The
    // result is a new cover, which the test releases.
    cover_t *same = node_cover_on_base(x, x->fanin, 2);
    EXPECT_EQ(same->count, 1);
    EXPECT_EQ(same->data[1], x->F->data[1]);
    sf_release(same);
    node_t *base[3] = {c, b, a};
    cover_t *moved = node_cover_on_base(x, base, 3);
    // The node takes over the cover and the fanin array. base lives on the stack, so an allocated
    // copy is passed, and moved is not released on its own.
    node_t *y = node_from_cover(moved, node_array_copy(base, 3), 3);
    // a b' moved onto the base c, b, a has c absent, b as 0 and a as 1.
    EXPECT_EQ(cubes_of(y), (std::vector<std::string>{"-01"}));
    node_t *f = make({a, b, c}, {"111"});
    node_t *g = make({a, c}, {"11"});
    node_t *h = make({a, d}, {"11"});
    // The result is 1 when the fanins of the second node all occur in the first; swapping the
    // arguments below turns the answer to 0.
    EXPECT_EQ(node_fanins_subset(f, g), 1);
    EXPECT_EQ(node_fanins_subset(f, h), 0);
    EXPECT_EQ(node_fanins_subset(g, f), 0);
    for (node_t *n : {x, y, f, g, h}) node_release(n);
    // s was only allocated and has no cover, so replacing t by it would leave t without a
    // function.
    EXPECT_DEATH(
        {
            node_t *t = make({a}, {"1"});
            node_t *s = node_allocate();
            node_replace(t, s);
        },
        "node_replace: node does not have a function");
}

// Narrow and wide fanin lists (the check compares short lists pairwise and
// sorts long ones), against a set model of the fanins.
TEST(NodeFaninsSubset, MatchesSetInclusion)
{
    name_mode = LONG_NAME_MODE;
    network_t *net = network_alloc();
    std::vector<node_t *> pis;
    for (int i = 0; i < 16; i++) pis.push_back(add_pi(net, ("x" + std::to_string(i)).c_str()));
    unsigned x = 7;
    auto next = [&](unsigned n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    auto pick = [&](unsigned count) {
        std::vector<node_t *> chosen, pool = pis;
        for (unsigned k = 0; k < count; k++) {
            // A chosen input is erased from pool, so the fanins picked for one node are all
            // different.
            unsigned i = next((unsigned)pool.size());
            chosen.push_back(pool[i]);
            pool.erase(pool.begin() + i);
        }
        return chosen;
    };
    int inside = 0, outside = 0;
    for (int round = 0; round < 400; round++) {
        std::vector<node_t *> ff = pick(1 + next(16));
        std::vector<node_t *> gf;
        // Even rounds draw g from f's own fanins, so the answer is yes by construction; odd rounds
        // draw up to twelve of the sixteen inputs independently, so either answer can come up.
        if (round % 2 == 0) {
            // Drawn from f's fanins, in another order.
            std::vector<node_t *> pool = ff;
            for (unsigned k = 1 + next((unsigned)ff.size()); k > 0; k--) {
                unsigned i = next((unsigned)pool.size());
                gf.push_back(pool[i]);
                pool.erase(pool.begin() + i);
            }
        } else {
            gf = pick(1 + next(12));
        }
        std::set<node_t *> fs(ff.begin(), ff.end());
        // The lists hold no repeats, so a longer list cannot be contained in a shorter one.
        bool expected = gf.size() <= ff.size();
        for (node_t *n : gf) expected = expected && fs.count(n) != 0;
        (expected ? inside : outside)++;
        node_t *f = make(ff, {std::string(ff.size(), '1')});
        node_t *g = make(gf, {std::string(gf.size(), '1')});
        EXPECT_EQ(node_fanins_subset(f, g), expected ? 1 : 0) << "round " << round << ": " << ff.size() << " and "
                                                              << gf.size() << " fanins";
        node_release(f);
        node_release(g);
    }
    // These two limits make sure that the rounds really produced both answers often enough;
    // otherwise a function returning a constant might pass.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
    network_free(net);
}

// A node has duplicate fanins exactly when a set of its fanins is smaller
// than its fanin list: short lists, compared pair by pair, and long ones.
TEST(NodeDuplicateFanins, MatchesASetOfTheFanins)
{
    name_mode = LONG_NAME_MODE;
    network_t *net = network_alloc();
    std::vector<node_t *> pis;
    for (int i = 0; i < 40; i++) pis.push_back(add_pi(net, ("y" + std::to_string(i)).c_str()));
    std::mt19937 rng(31);
    int with = 0, without = 0;
    for (int round = 0; round < 600; round++) {
        int nin = 1 + (int)(rng() % 34);
        // A small pool makes repeats likely, a large one rare.
        size_t pool = round % 3 == 0 ? 40 : 4 + rng() % 36;
        std::vector<node_t *> fanins;
        for (int i = 0; i < nin; i++) fanins.push_back(pis[rng() % pool]);
        // The set drops repeats, so it is smaller than the list exactly when some fanin occurs
        // twice.
        bool expected = std::set<node_t *>(fanins.begin(), fanins.end()).size() < fanins.size();
        (expected ? with : without)++;
        node_t *f = make(fanins, {std::string(fanins.size(), '1')});
        EXPECT_EQ(node_has_duplicate_fanins(f), expected ? 1 : 0) << "round " << round << ": " << nin << " fanins";
        node_release(f);
    }
    EXPECT_GT(with, 100);
    // This limit is lower because lists without a repeat are scarcer: even with all 40 inputs to
    // draw from, eight draws already hold a repeat about half the time.
    EXPECT_GT(without, 50);
    network_free(net);
}

// The sorted union of one or two fanin lists is the set of their fanins in
// order of id (or of name): lists already in id order, as bases are built,
// and lists in any order, with repeats inside a list and between the two.
TEST(NodeSortedFaninUnion, MatchesASortedSetOfTheFanins)
{
    name_mode = LONG_NAME_MODE;
    network_t *net = network_alloc();
    std::mt19937 rng(47);
    // Names given out of creation order, so that the order of ids and the
    // order of names differ.
    std::vector<int> labels(60);
    for (int i = 0; i < 60; i++) labels[(size_t)i] = i;
    std::shuffle(labels.begin(), labels.end(), rng);
    std::vector<node_t *> pis;
    // The numbers 100 to 159 all have three digits, so the text order of the names is the numeric
    // order of the labels.
    for (int i = 0; i < 60; i++) pis.push_back(add_pi(net, ("u" + std::to_string(100 + labels[(size_t)i])).c_str()));
    auto by_id = [](const node_t *x, const node_t *y) { return x->id < y->id; };
    auto by_name = [](const node_t *x, const node_t *y) { return std::string(x->name) < std::string(y->name); };
    int sorted_lists = 0, merged_repeats = 0;
    for (int round = 0; round < 800; round++) {
        int count = 1 + (int)(rng() % 2);
        size_t pool = round % 4 == 0 ? 60 : 3 + rng() % 30;
        node_t *nodes[2] = {nullptr, nullptr};
        std::vector<node_t *> every;
        for (int k = 0; k < count; k++) {
            // The count may be 0, so empty lists take part as well, alone or beside a second one.
            int nin = (int)(rng() % 40);
            std::vector<node_t *> fanins;
            for (int i = 0; i < nin; i++) fanins.push_back(pis[rng() % pool]);
            // About two lists in three are put in order of id; the others stay as drawn, so both
            // kinds of input are met, also mixed within one round.
            if (rng() % 3 != 0) {
                std::sort(fanins.begin(), fanins.end(), by_id);
                sorted_lists++;
            }
            every.insert(every.end(), fanins.begin(), fanins.end());
            nodes[k] = make(fanins, {std::string(fanins.size(), '1')});
        }
        // A set of pointers drops repeats but orders by address, so the expected list is sorted
        // again below, by id or by name.
        std::set<node_t *> distinct(every.begin(), every.end());
        merged_repeats += distinct.size() < every.size();
        for (bool names : {false, true}) {
            std::vector<node_t *> want(distinct.begin(), distinct.end());
            if (names)
                std::sort(want.begin(), want.end(), by_name);
            else
                std::sort(want.begin(), want.end(), by_id);
            node_t **base = nullptr;
            int n = node_sorted_fanin_union(nodes, count, &base, names ? node_compare_name : node_compare_id);
            ASSERT_EQ(std::vector<node_t *>(base, base + n), want) << "round " << round << (names ? " by name" : " by id");
            // The call allocates the base array, and the test has to free it after each union.
            free(base);
        }
        for (int k = 0; k < count; k++) node_release(nodes[k]);
    }
    // Both limits guard the random choice: they ensure that ordered lists and lists with repeats
    // came up in numbers.
    EXPECT_GT(sorted_lists, 300);
    EXPECT_GT(merged_repeats, 300);
    network_free(net);
}

// A cover moved onto a wide base (fanins spread over several words of a
// cube, a base long enough to be looked up rather than searched): every
// literal lands on its fanin's place in the base, every other place absent.
TEST_F(Fixture, CoverOnWideBaseKeepsEachLiteral)
{
    std::mt19937 rng(9);
    std::vector<node_t *> pis;
    for (int i = 0; i < 90; i++) pis.push_back(add_pi(net, ("w" + std::to_string(i)).c_str()));
    for (int round = 0; round < 4; round++) {
        std::vector<node_t *> base = pis;
        std::shuffle(base.begin(), base.end(), rng);
        // The fanins number 40, 50, 60 and 70 over the rounds, out of a base of 90. They are
        // shuffled once more, so the pin of a fanin says nothing about its place in the base.
        std::vector<node_t *> fanins(base.begin(), base.begin() + 40 + 10 * round);
        std::shuffle(fanins.begin(), fanins.end(), rng);
        std::vector<std::string> cubes;
        for (int k = 0; k < 12; k++) {
            std::string t((size_t)fanins.size(), '-');
            // Two of the nine characters are literals, so about seven places in nine are absent
            // even among the real fanins.
            for (char &ch : t) ch = "01-------"[rng() % 9];
            cubes.push_back(t);
        }
        node_t *f = make(fanins, cubes);
        cover_t *moved = node_cover_on_base(f, base.data(), (int)base.size());
        ASSERT_EQ(moved->count, f->F->count);
        for (int k = 0; k < f->F->count; k++)
            for (size_t j = 0; j < base.size(); j++) {
                // A base place that no pin refers to must read as absent. Otherwise the literal
                // found by searching the fanins pin by pin is expected, which is slow but
                // independent of the way the cover was moved.
                int want = NODE_LIT_ABSENT;
                for (int i = 0; i < f->nin; i++)
                    if (f->fanin[i] == base[j]) want = node_get_literal(node_get_cube(f, k), i);
                ASSERT_EQ(node_get_literal(sf_set(moved, k), (int)j), want) << "cube " << k << " place " << j;
            }
        sf_release(moved);
        node_release(f);
    }
}

TEST(CubeLayout, SetupNarrowsAndRebuilds)
{
    // The layout is one global record that each setup changes in place, so the order of these
    // calls is itself under test: narrow, wide, narrow again, empty, and torn down.
    cube_setup(5);
    EXPECT_EQ(cube.num_vars, 5);
    EXPECT_EQ(cube.size, 10);
    EXPECT_EQ(cube_layout_cached, 1);
    cube_setup(150);
    EXPECT_EQ(cube.num_binary_vars, 150);
    // A variable takes two bits, so 5 variables give a size of 10 and 150 give 300.
    EXPECT_EQ(cube.size, 300);
    EXPECT_EQ(cube_layout_cached, 0);
    cube_setup(5);
    EXPECT_EQ(cube.num_vars, 5);
    EXPECT_EQ(cube_layout_cached, 1);
    cube_setup(0);
    EXPECT_EQ(cube.size, 0);
    // With no variables there is no word that holds one, which is marked by -1.
    EXPECT_EQ(cube.last_binary_word, -1);
    cube_setup(17);
    // One word holds 16 variables, so the seventeenth is the first in word 2, and the mask has
    // just the lowest bit set.
    EXPECT_EQ(cube.last_binary_word, 2);
    EXPECT_EQ(cube.last_binary_word_mask, 0x1u);
    cube_setup_end();
    EXPECT_EQ(cube.full_set, nullptr);
    // Setup has to work again after the sets were given back, and it leaves a valid layout behind
    // for later tests.
    cube_setup(20);
    EXPECT_EQ(cube.num_vars, 20);
}

TEST_F(Fixture, BooleanOperationCases)
{
    node_t *ab = make({a, b}, {"11"});
    node_t *one = node_constant(1), *zero = node_constant(0);
    // The operand gets a name so that the check below can show that a product with constant 1 has
    // the operand's cubes but not its name.
    ab->name = dup_string("ab");
    node_t *t = node_and(ab, one);
    EXPECT_EQ(t->name, nullptr);
    EXPECT_EQ(cubes_of(t), cubes_of(ab));
    node_t *z = node_and(ab, zero);
    EXPECT_EQ(node_function(z), NODE_0);
    node_t *la = node_literal(a, 1), *na = node_literal(a, 0);
    node_t *taut = node_or(la, na);
    // a + a' stays a cover of two cubes: the operation does not look for a cover that is true
    // everywhere.
    EXPECT_EQ(node_function(taut), NODE_OR);
    EXPECT_EQ(cubes_of(taut).size(), 2u);
    node_t *nab = node_not(ab);
    // By De Morgan (a b)' is a' + b', one cube for each literal.
    EXPECT_EQ(cubes_of(nab), (std::vector<std::string>{"0-", "-0"}));
    node_t *nz = node_not(zero);
    EXPECT_EQ(node_function(nz), NODE_1);
    node_t *lc = make({a, b}, {"11", "00"});
    int *counts = node_literal_count(lc);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    free(counts);
    node_t *lc2 = make({a, b}, {"11", "0-"});
    counts = node_literal_count(lc2);
    // Each fanin has two counters, the plain literal first and the complemented one second. For a
    // b + a', b occurs once plain in counts[2] and not complemented in counts[3].
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 0);
    // The counts array is allocated for the caller, so both are freed here.
    free(counts);
    // Two literals in a b and one in a' make three.
    EXPECT_EQ(node_num_literal(lc2), 3);
    EXPECT_EQ(node_num_cube(lc2), 2);
    node_t *lcd_of = make({a, b, c}, {"11-", "1-1"});
    // a b + a c has the literal a in both cubes and no other in common, so a is the largest cube
    // that divides the cover.
    node_t *lcd = node_largest_cube_divisor(lcd_of);
    EXPECT_EQ(fanin_names(lcd), (std::vector<std::string>{"a"}));
    EXPECT_EQ(cubes_of(lcd), (std::vector<std::string>{"1"}));
    for (node_t *n : {ab, one, zero, t, z, la, na, taut, nab, nz, lc, lc2, lcd, lcd_of}) node_release(n);
    EXPECT_DEATH(node_constant(2), "node_constant: phase must be 0 or 1");
    // Primary inputs have no cover, so they cannot be operands themselves; node_literal makes a
    // node that can.
    EXPECT_DEATH(node_and(a, b), "node_and: node does not have a function");
}

// A product of one cube with a cover free of contained cubes: where their
// supports are apart it is formed without the containment pass, and it must
// give the cover the general product gives (same cubes, same order) and
// the product's truth table; where the supports meet it takes the general
// product.
TEST_F(Fixture, CubeTimesCoverMatchesTheGeneralProduct)
{
    node_t *e = add_pi(net, "e"), *f = add_pi(net, "f"), *g = add_pi(net, "g");
    const std::vector<node_t *> leaves{a, b, c, d, e, f, g};
    struct Case {
        std::vector<node_t *> cube_fanins;
        std::string cube;
        std::vector<node_t *> cover_fanins;
        std::vector<std::string> cover; // complemented before the product
        size_t cubes;                   // of the product
    };
    // The cover is complemented first, which gives the last column. For a b + c d that is (a' +
    // b')(c' + d'), four cubes, and three pairs give 2 x 2 x 2 = 8. Where a is shared, the product
    // of a and (a' + b')(c' + d') loses the cubes with a' and keeps two.
    const std::vector<Case> cases{
        {{e}, "1", {a, b, c, d}, {"11--", "--11"}, 4},
        {{e, f}, "10", {a, b, c, d, g}, {"11---", "--11-", "0---1"}, 4},
        {{g}, "0", {a, b, c, d, e, f}, {"11----", "--11--", "----11"}, 8},
        {{a}, "1", {a, b, c, d}, {"11--", "--11"}, 2},       // shares a
        {{a, e}, "01", {a, b, c}, {"1-1", "-1-"}, 1},        // shares a
        {{e}, "1", {a}, {"1"}, 1},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case &k = cases[i];
        node_t *q = make(k.cube_fanins, {k.cube});
        node_t *src = make(k.cover_fanins, k.cover);
        node_t *r = node_not(src); // free of contained cubes
        // The flag says that the cover is known to hold no contained cube, which the shorter way
        // depends on, so without it the cases would not test that way.
        ASSERT_TRUE(r->scc_minimal);
        // The same cover not known to be free of them takes the general product.
        node_t *r_plain = node_duplicate(r);
        // Clearing the flag on both duplicates changes nothing about the functions but sends the
        // same product the general way, for comparison.
        r_plain->scc_minimal = 0;
        node_t *q_plain = node_duplicate(q);
        q_plain->scc_minimal = 0;
        node_t *general = node_and(q_plain, r_plain);
        std::vector<bool> want = table(q, leaves), tr = table(r, leaves);
        // The expected function is formed entry by entry over all seven leaves, 128 entries,
        // without using node_and.
        for (size_t p = 0; p < want.size(); p++) want[p] = want[p] && tr[p];
        // The cube is tried as first and as second operand; the result, down to the order of cubes
        // and fanins, must not depend on it.
        for (int order = 0; order < 2; order++) {
            node_t *product = order == 0 ? node_and(q, r) : node_and(r, q);
            EXPECT_EQ(table(product, leaves), want) << "case " << i << " order " << order;
            EXPECT_EQ(cubes_of(product), cubes_of(general)) << "case " << i << " order " << order;
            EXPECT_EQ(fanin_names(product), fanin_names(general)) << "case " << i << " order " << order;
            EXPECT_EQ(cubes_of(product).size(), k.cubes) << "case " << i << " order " << order;
            node_release(product);
        }
        for (node_t *n : {q, src, r, r_plain, q_plain, general}) node_release(n);
    }
}

// The literal count of covers over 1 to 40 fanins (across the 16 pins of a
// word and its remainder), from the cube texts: a '0' or '1' one, an empty
// pair 'x' two, an absent '-' none.
TEST(NodeLiteralCount, CountsEveryPinOfWideCubes)
{
    network_t *net = network_alloc();
    std::vector<node_t *> pis;
    for (int i = 0; i < 40; i++) pis.push_back(add_pi(net, ("p" + std::to_string(i)).c_str()));
    std::mt19937 rng(7);
    // The widths lie just below, at and just above 16 and 32, where a word is filled and the next
    // one begins.
    for (int nin : {1, 2, 15, 16, 17, 31, 32, 33, 40}) {
        std::vector<std::string> cubes;
        int want = 0;
        for (int k = 0; k < 5; k++) {
            std::string t;
            for (int i = 0; i < nin; i++) {
                const char ch = "01--x"[rng() % 5];
                // The expected count is kept from the text while it is made, so it does not use
                // the cube's own bits.
                want += ch == 'x' ? 2 : ch == '-' ? 0 : 1;
                t += ch;
            }
            cubes.push_back(t);
        }
        node_t *n = make(std::vector<node_t *>(pis.begin(), pis.begin() + nin), cubes);
        EXPECT_EQ(node_num_literal(n), want) << nin << " fanins";
        node_release(n);
    }
    network_free(net);
}

// The complement of a cover whose cubes have no variable in common is
// formed as the product of the cubes' complements: it must give the cover
// the general complement gives (same sets, same order) and the complement's
// truth table; covers outside that form (a shared variable, a cube without a
// literal, an empty pair) take the general complement.
TEST_F(Fixture, ComplementOfCubesApartMatchesTheGeneralComplement)
{
    node_t *e = add_pi(net, "e"), *f = add_pi(net, "f"), *g = add_pi(net, "g");
    const std::vector<node_t *> leaves{a, b, c, d, e, f, g};
    struct Case {
        std::vector<std::string> cover; // over a..g
        size_t cubes;                   // of the complement
    };
    // Cubes apart multiply: a b + c d + e f g has the complement (a' + b')(c' + d')(e' + f' + g'),
    // 2 x 2 x 3 = 12 cubes. With b shared, a b + b' c d gives a' b + b' c' + b' d', which is 3. A
    // cube without literals is true everywhere and leaves no complement, and a cube with an empty
    // pair adds nothing, so only c d counts and gives 2.
    const std::vector<Case> cases{
        {{"11-----", "--11---", "----111"}, 12},
        {{"1------", "-0-----", "--10---", "----0-1"}, 4},
        {{"10-----", "--01---"}, 4},
        {{"11-----", "-011---"}, 3}, // b in two cubes
        {{"1-1----", "-1-----"}, 2}, // a cube of one literal
        {{"-------", "11-----"}, 0}, // a cube without a literal
        {{"x1-----", "--11---"}, 2}, // an empty pair
    };
    for (size_t i = 0; i < cases.size(); i++) {
        node_t *n = make(leaves, cases[i].cover);
        node_complement(n);
        ASSERT_NE(n->R, nullptr);
        // The cover routines read the width from the global layout, so it has to be set to this
        // node's number of fanins before they are called directly.
        cube_setup(n->nin);
        cover_t *general = sf_drop_contained(cover_complement(cube_list_from_cover(n->F)));
        // The counts must agree before the sets are compared by index, since the loop reads both
        // covers with the same k.
        ASSERT_EQ(n->R->count, general->count) << "case " << i;
        const size_t words = (size_t)set_word_count(cube.size) + 1;
        for (int k = 0; k < general->count; k++)
            EXPECT_EQ(std::memcmp(sf_set(n->R, k), sf_set(general, k), words * sizeof(set_word_t)), 0)
                << "case " << i << " cube " << k;
        sf_release(general);
        // This is a node of its own with the complement as its function, which checks the way
        // through node_not as well as the stored R.
        node_t *r = node_not(n);
        std::vector<bool> want = table(n, leaves);
        for (size_t p = 0; p < want.size(); p++) want[p] = !want[p];
        EXPECT_EQ(table(r, leaves), want) << "case " << i;
        EXPECT_EQ(cubes_of(r).size(), cases[i].cubes) << "case " << i;
        node_release(n);
        node_release(r);
    }
}

TEST_F(Fixture, PrintOrderAndTexts)
{
    // cube_compare_bitrev: a b, a b', a' b, b (fanins a, b).
    node_t *x = make({a, b}, {"-1", "01", "11", "10"});
    std::vector<set_t> cubes;
    for (int k = 0; k < 4; k++) cubes.push_back(sf_set(x->F, k));
    // Pointers to the cubes are sorted and not the cubes themselves, so the cover of x keeps its
    // order.
    sort_records(cubes.data(), 4, sizeof(set_t), cube_compare_bitrev);
    std::vector<std::string> order;
    // The literal values 0 to 3 index the text: empty, complemented, plain and absent.
    for (set_t s : cubes) order.push_back(std::string() + "x01-"[node_get_literal(s, 0)] + "x01-"[node_get_literal(s, 1)]);
    EXPECT_EQ(order, (std::vector<std::string>{"11", "10", "01", "-1"}));
    // Bit 0 trades places with bit 31, and the lowest four bits become the highest four.
    EXPECT_EQ(bit_reverse_word(1u), 0x80000000u);
    EXPECT_EQ(bit_reverse_word(0x0000000fu), 0xf0000000u);
    node_release(x);

    node_t *n = add(net, "n", {c, a, b}, {"1--", "-10"});
    // The cover starts with c, yet for a node in a network the sum is printed with a b' first.
    // node_print below keeps the cover's order and writes the complement as brackets with a quote
    // mark.
    EXPECT_EQ(printed(node_print_sop, n), "a b' + c");
    EXPECT_EQ(printed_phase(n, 0), "(c + a b')'");
    node_t *buf = add(net, "buf", {d}, {"1"});
    EXPECT_EQ(printed_phase(buf, 1), "d");
    // With a single literal the complement goes onto the literal itself, without brackets.
    EXPECT_EQ(printed_phase(buf, 0), "d'");
    node_t *one = add(net, "one", {}, {""});
    EXPECT_EQ(printed_phase(one, 1), "-1-");
    EXPECT_EQ(printed_phase(one, 0), "-0-");
    EXPECT_EQ(printed(node_print_equation, n), "     n = a b' + c\n");
    // An input has no function, so nothing is printed for it, not even an empty equation.
    EXPECT_EQ(printed(node_print_equation, a), "");
    node_t *po = network_add_primary_output(net, a);
    // The expected text is built from the names as they stand now, so it holds whichever of the
    // two nodes was renamed.
    EXPECT_EQ(printed(node_print_equation, po), std::string("     {") + po->name + "} = " + a->name + "\n");
    EXPECT_TRUE(consistent(net));
}

TEST_F(Fixture, DivisionCases)
{
    // f = a b + a c + d
    node_t *f = make({a, b, c, d}, {"11--", "1-1-", "---1"});
    // Each row stands for f = q g + r. With g = b + c the quotient a accounts for a b + a c and
    // leaves d. With g = a b the quotient is constant 1, printed as "-1-", and both other cubes
    // are left over.
    struct {
        std::vector<node_t *> fanins;
        std::vector<std::string> cubes;
        std::string q, r;
    } cases[] = {
        {{b, c}, {"1-", "-1"}, "a", "d"},
        {{a}, {"1"}, "b + c", "d"},
        {{a, b}, {"11"}, "-1-", "d + a c"}, // outside a network: cover order
    };
    for (auto &t : cases) {
        node_t *g = make(t.fanins, t.cubes);
        node_t *r = nullptr;
        // The remainder comes back through the pointer as a second new node, and the caller
        // releases both.
        node_t *q = node_div(f, g, &r);
        EXPECT_EQ(printed(node_print_sop, q), t.q);
        EXPECT_EQ(printed(node_print_sop, r), t.r);
        node_release(q);
        node_release(r);
        node_release(g);
    }
    node_t *f2 = make({a, b, c}, {"11-", "--1"});
    node_t *g2 = make({a, b}, {"0-", "-1"});
    node_t *r = nullptr;
    node_t *q = node_div(f2, g2, &r);
    // A quotient must work for each cube of the divisor. f2 = a b + c has no cube with a', so the
    // cube a' of g2 allows none: the quotient is 0 and the remainder is all of f2.
    EXPECT_EQ(node_function(q), NODE_0);
    EXPECT_EQ(cubes_of(r), cubes_of(f2));
    node_release(q);
    node_release(r);
    node_t *big = make({a, b, c}, {"1--", "-1-", "--1"});
    // big reads c, which g2 does not, so it cannot divide g2. The null shows that a caller may do
    // without the remainder.
    q = node_div(g2, big, nullptr);
    EXPECT_EQ(node_function(q), NODE_0);
    node_release(q);
    for (node_t *n : {f, f2, g2, big}) node_release(n);
}

// A bounded collapse either gives the unbounded one's function or leaves the
// node untouched. g is an OR of six two-literal cubes, so its complement has
// 64 cubes; f = g'(a + b) + g c pairs 1 x 6 cubes for the positive part and
// 2 x 64 for the complemented part (a bound of 6 passes the first and
// stops at the second, after the first product was built).
TEST(BoundedCollapse, GivesUpBeforeAProductPassesTheBound)
{
    struct Case {
        long bound;
        int expect;
    };
    // The larger product pairs 2 x 64 = 128 cubes, so 127 gives up and 128, being equal to the
    // bound, passes. A bound of 0 means no bound, while 5 already stops at the first product of 6.
    const Case cases[] = {{0, 1}, {5, -1}, {6, -1}, {127, -1}, {128, 1}, {1L << 40, 1}};
    for (const Case &k : cases) {
        SCOPED_TRACE("bound " + std::to_string(k.bound));
        network_t *n = network_alloc();
        std::vector<node_t *> leaves, pairs;
        node_t *pa = add_pi(n, "a"), *pb = add_pi(n, "b"), *pc = add_pi(n, "c");
        leaves = {pa, pb, pc};
        std::vector<std::string> or_cubes;
        for (int i = 0; i < 6; i++) {
            std::string xi = "x" + std::to_string(i), yi = "y" + std::to_string(i);
            pairs.push_back(add_pi(n, xi.c_str()));
            pairs.push_back(add_pi(n, yi.c_str()));
            std::string cube(12, '-');
            // Pair i sits on pins 2i and 2i + 1 of g, so for i = 1 the cube is "--11--------".
            cube[2 * i] = cube[2 * i + 1] = '1';
            or_cubes.push_back(cube);
        }
        leaves.insert(leaves.end(), pairs.begin(), pairs.end());
        node_t *g = add(n, "g", pairs, or_cubes);
        // With the pins g, a, b, c the cubes read g' a, g' b and g c, so g is needed in both
        // phases.
        node_t *f = add(n, "f", {g, pa, pb, pc}, {"01--", "0-1-", "1--1"});
        // The table is taken over all 15 leaves, 32768 entries, and not over f's fanins, because
        // these change when g is absorbed.
        const std::vector<bool> before = table(f, leaves);
        const std::vector<std::string> cubes_before = cubes_of(f);
        EXPECT_EQ(node_absorb_fanin_within(f, g, k.bound), k.expect);
        if (k.expect < 0) {
            // Giving up must leave cover and fanin list as they were. An equal function would not
            // be enough, so the texts are compared.
            EXPECT_EQ(cubes_of(f), cubes_before);
            EXPECT_EQ(fanin_names(f), (std::vector<std::string>{"g", "a", "b", "c"}));
        } else {
            // After a collapse g is no longer a fanin, but the function over the leaves must be
            // the same.
            EXPECT_LT(node_fanin_position(f, g), 0);
            EXPECT_EQ(table(f, leaves), before);
        }
        EXPECT_TRUE(consistent(n));
        network_free(n);
    }
}

TEST_F(Fixture, SubstituteCollapseCofactorPhase)
{
    node_t *g = add(net, "g", {b, c}, {"1-", "-1"});
    node_t *f = add(net, "f", {a, b, c, d}, {"11--", "1-1-", "---1"});
    // f is a b + a c + d and g is b + c, so dividing by g gives a g + d. The result 1 says that f
    // was changed.
    EXPECT_EQ(node_substitute(f, g, 0), 1);
    EXPECT_EQ(printed(node_print_sop, f), "a g + d");
    node_t *h = add(net, "h", {a, d}, {"11"});
    node_t *k = add(net, "k", {a, c}, {"11"});
    // h = a d does not divide k = a c, so nothing is substituted and the result is 0.
    EXPECT_EQ(node_substitute(k, h, 0), 0);
    EXPECT_TRUE(consistent(net));

    node_t *g2 = add(net, "g2", {a, b}, {"11"});
    node_t *x = add(net, "x", {g2, c, d}, {"11-", "--1"});
    // Putting a b in place of g2 in g2 c + d gives a b c + d.
    EXPECT_EQ(node_absorb_fanin(x, g2), 1);
    EXPECT_EQ(printed(node_print_sop, x), "a b c + d");
    // a is a fanin of x by now, but an input has no function that could be absorbed.
    EXPECT_EQ(node_absorb_fanin(x, a), 0);
    node_t *zero = add(net, "zero", {}, {});
    node_t *y = add(net, "y", {zero, c, d}, {"11-", "--1"});
    // A fanin that is constant 0 makes the cube zero c vanish, and only d is left.
    EXPECT_EQ(node_absorb_fanin(y, zero), 1);
    EXPECT_EQ(printed(node_print_sop, y), "d");
    EXPECT_TRUE(consistent(net));

    node_t *cf = make({a, b, c}, {"11-", "0-1"});
    node_t *la = node_literal(a, 1);
    node_t *co = node_cofactor(cf, la);
    // With a set to 1, a b + a' c keeps only b.
    EXPECT_EQ(printed(node_print_sop, co), "b");
    // a occurs plain in one cube and complemented in the other, so it is binate. b occurs only
    // plain, and d is not a fanin at all, for which the phase is unknown.
    EXPECT_EQ(node_input_phase(cf, a), BINATE);
    EXPECT_EQ(node_input_phase(cf, b), POS_UNATE);
    EXPECT_EQ(node_input_phase(cf, d), PHASE_UNKNOWN);
    node_t *ab = make({a, b}, {"11"});
    node_t *co2 = node_cofactor(cf, ab);
    // With a and b both 1 the cube a b is satisfied, so the cofactor is constant 1.
    EXPECT_EQ(node_function(co2), NODE_1);
    for (node_t *n : {cf, la, co, ab, co2}) node_release(n);
    EXPECT_DEATH(node_cofactor(make({a}, {"1"}), node_constant(0)), "node_cofactor: not defined for the 0 function");
    EXPECT_DEATH(node_cofactor(make({a}, {"1"}), make({a, b}, {"1-", "-1"})),
                 "node_cofactor: defined for a single cube only");
}

TEST_F(Fixture, InvertKeepsOutputs)
{
    node_t *n = add(net, "n", {a, b}, {"11"});
    node_t *m = add(net, "m", {n, c}, {"1-", "-1"});
    node_t *po_n = network_add_primary_output(net, n);
    network_add_primary_output(net, m);
    (void)po_n;
    // The output functions are recorded first, because inverting n must be made up for at its
    // readers.
    auto before = output_tables(net);
    EXPECT_EQ(node_invert(n), 1);
    EXPECT_TRUE(consistent(net));
    EXPECT_EQ(output_tables(net), before);
    // m was n + c. As n now holds its own complement, m reads it complemented and becomes n' + c.
    EXPECT_EQ(cubes_of(m), (std::vector<std::string>{"0-", "-1"}));
    node_t *inv = po_n->fanin[0];
    // The output is served differently from m: it no longer reads n directly but through a new
    // inverter, which restores the old value.
    EXPECT_NE(inv, n);
    EXPECT_EQ(node_function(inv), NODE_INV);
    // An input has no function to complement, so the call refuses with 0.
    EXPECT_EQ(node_invert(a), 0);
}

TEST_F(Fixture, NodeCheckReportsItsLines)
{
    // One row for each broken rule: a fanin that no cube uses, the cube a b contained in the cube
    // a, and an empty pair, written x.
    struct {
        std::vector<node_t *> fanins;
        std::vector<std::string> cubes;
        const char *reason;
    } cases[] = {
        {{a, b}, {"1-"}, "node is not minimum base"},
        {{a, b}, {"1-", "11"}, "node is not SCC-minimal"},
        {{a, b}, {"1x", "01"}, "node cube has a bad literal"},
    };
    for (auto &t : cases) {
        node_t *x = add(net, nullptr, t.fanins, t.cubes);
        error_buffer_reset();
        EXPECT_EQ(node_check(x), 0);
        // The node got a generated name, so the expected line is put together from it.
        std::string expect = std::string("node_check: inconsistency detected at ") + x->name + " -- " + t.reason + "\n";
        EXPECT_EQ(error_buffer_text(), expect);
        network_delete_node(net, x);
    }
    node_t *x = add(net, "x", {a, b}, {"11"});
    // x is a b, and the third cube of this off-set is a b too, so the two covers overlap.
    x->R = cover_of(2, {"0-", "-0", "11"});
    error_buffer_reset();
    EXPECT_EQ(node_check(x), 0);
    EXPECT_STREQ(error_buffer_text(), "node_check: inconsistency detected at x -- node onset and offset are not disjoint\n");
    sf_release(x->R);
    // With only a' as the off-set, the point a = 1, b = 0 is in neither cover.
    x->R = cover_of(2, {"0-"});
    error_buffer_reset();
    EXPECT_EQ(node_check(x), 0);
    EXPECT_STREQ(error_buffer_text(), "node_check: inconsistency detected at x -- missing minterms from onset union offset\n");
    sf_release(x->R);
    // The cover was just released, so the pointer is cleared before the right off-set is computed;
    // otherwise it would still lead to freed memory.
    x->R = nullptr;
    node_complement(x);
    EXPECT_TRUE(node_check(x));
    node_t *u = add(net, "u", {a}, {"1"});
    sf_release(u->F);
    u->F = nullptr;
    error_buffer_reset();
    EXPECT_EQ(node_check(u), 0);
    EXPECT_STREQ(error_buffer_text(), "node_check: inconsistency detected at u -- internal node does not have a logic function\n");
    // The function is put back, so the node is whole again when the fixture frees the network.
    u->F = cover_of(1, {"1"});
}

TEST(NodeIndexMap, DenseIndexesInInsertionOrder)
{
    node_index_map_t *map = node_index_map_alloc();
    node_t *x = node_constant(0), *y = node_constant(1);
    EXPECT_EQ(node_index_map_insert(map, y), 0);
    EXPECT_EQ(node_index_map_insert(map, x), 1);
    // y is already in the map, so it keeps index 0 and no new index is used up.
    EXPECT_EQ(node_index_map_insert(map, y), 0);
    EXPECT_EQ(node_index_map_find(map, x), 1);
    EXPECT_EQ(node_index_map_get(map, 0), y);
    node_t *z = node_constant(0);
    // A node that was not inserted is reported as -1, and looking it up does not insert it.
    EXPECT_EQ(node_index_map_find(map, z), -1);
    // Two entries have the indexes 0 and 1, so 2 is the first one outside.
    EXPECT_DEATH(node_index_map_get(map, 2), "array: array access out of bounds");
    node_index_map_free(map);
    for (node_t *n : {x, y, z}) node_release(n);
}

// Every entry put on or taken off a fanin's fanout list is counted on that
// fanin, in the class of the reader's number of distinct fanins (1, 2, 3, 4,
// 5 to 8, 9 to 16; none past 16): random readers with repeated fanins,
// attached when added to the network and detached when deleted.
TEST(NodeFanoutEdits, CountedPerPinInTheReadersWidthClass)
{
    name_mode = LONG_NAME_MODE;
    network_t *net = network_alloc();
    std::vector<node_t *> pis;
    for (int i = 0; i < 24; i++) pis.push_back(add_pi(net, ("e" + std::to_string(i)).c_str()));
    // The table is indexed by the number of distinct fanins and gives the class, so 3 gives 2 and
    // 9 gives 5. A count of 0 or above 16 has no class, which is -1.
    auto width_class = [](size_t distinct) {
        static const int table[17] = {-1, 0, 1, 2, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5};
        return distinct <= 16 ? table[distinct] : -1;
    };
    auto counts = [&]() {
        std::vector<std::vector<uint64_t>> out;
        for (node_t *p : pis) {
            // Each row has the total number of edits in front and the class counters behind it, so
            // class k is found at place k + 1.
            std::vector<uint64_t> row{p->fanout_edits};
            row.insert(row.end(), p->reader_edits_by_width, p->reader_edits_by_width + NODE_READER_WIDTH_CLASSES);
            out.push_back(row);
        }
        return out;
    };
    std::mt19937 rng(57);
    std::set<int> classes_seen;
    for (int round = 0; round < 300; round++) {
        int nin = 1 + (int)(rng() % 30);
        // Between 2 and 24 inputs are drawn from for up to 30 pins, so repeats are common and
        // narrow as well as wide readers turn up.
        size_t pool = 2 + rng() % 23;
        std::vector<int> picks;
        for (int i = 0; i < nin; i++) picks.push_back((int)(rng() % pool));
        // The class depends on distinct fanins while the count goes by pins: the picks 3, 3, 5
        // have two distinct fanins and so class 1, but input 3 is counted twice and input 5 once.
        int cls = width_class(std::set<int>(picks.begin(), picks.end()).size());
        classes_seen.insert(cls);
        // The counters keep growing over the rounds, so the expectation starts from their present
        // values and adds this round's edits.
        auto expected = counts();
        for (int k : picks) {
            expected[(size_t)k][0]++;
            if (cls >= 0) expected[(size_t)k][1 + (size_t)cls]++;
        }
        std::vector<node_t *> fanins;
        for (int k : picks) fanins.push_back(pis[(size_t)k]);
        node_t *f = add(net, ("r" + std::to_string(round)).c_str(), fanins, {std::string(fanins.size(), '1')});
        ASSERT_EQ(counts(), expected) << "attach, round " << round;
        for (int k : picks) {
            // Detaching is an edit as well, so the same amounts are added once more and not taken
            // away.
            expected[(size_t)k][0]++;
            if (cls >= 0) expected[(size_t)k][1 + (size_t)cls]++;
        }
        network_delete_node(net, f);
        ASSERT_EQ(counts(), expected) << "detach, round " << round;
    }
    // This shows that the random widths met each class and also the case above 16, so none of them
    // went untested.
    EXPECT_EQ(classes_seen, (std::set<int>{-1, 0, 1, 2, 3, 4, 5}));
    network_free(net);
}
