// Combinational processes that leave a signal unassigned on some paths
// through a CASE: the signal keeps its value there, so each is one latch,
// transparent exactly on the paths that assign it and then passing the
// value assigned; no combinational loop.
#include "design_fixture.h"

using namespace road_test;

namespace {

class CaseLatches : public Road {};

const int NOT_ASSIGNED = -1;

latch_t *latch_of(network_t *n, const std::string &name)
{
    node_t *po = network_find_node(n, name.c_str());
    for (list_item_t *it = n->latches->first; it; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        if (l->latch_output == po || (po && node_fanin_count(po) == 1 && node_get_fanin(po, 0) == l->latch_output))
            return l;
    }
    return nullptr;
}

TEST_F(CaseLatches, UnassignedPathsOfACaseHoldTheValue)
{
    network_t *n = network_of("../storage_and_dontcares/caselatch.vhd");
    ASSERT_NE(n, nullptr) << why;
    struct output_t {
        const char *name;
        std::function<int(int sel, int a, int b)> value; // NOT_ASSIGNED where the VHDL assigns nothing
    };
    const output_t outputs[] = {
        {"y", [](int sel, int a, int b) { return sel == 0 ? a : sel == 1 ? b : NOT_ASSIGNED; }},
        {"z", [](int sel, int a, int b) { return sel == 0 ? a : sel == 1 ? 1 : sel == 2 ? NOT_ASSIGNED : b; }},
        {"e", [](int sel, int a, int b) { return sel == 0 ? (a & b) : sel == 1 ? (a | b) : NOT_ASSIGNED; }},
    };
    for (list_item_t *it = n->latches->first; it; it = it->next)
        EXPECT_NE(static_cast<latch_t *>(it->data)->synch_type, LATCH_COMBINATIONAL)
            << "a loop cut at " << static_cast<latch_t *>(it->data)->latch_output->name;
    for (const output_t &o : outputs) {
        SCOPED_TRACE(o.name);
        latch_t *l = latch_of(n, o.name);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->synch_type == LATCH_ACTIVE_HIGH || l->synch_type == LATCH_ACTIVE_LOW);
        for (int m = 0; m < 16; m++) {
            int sel = m & 3, a = (m >> 2) & 1, b = (m >> 3) & 1;
            int expected = o.value(sel, a, b);
            // The latch's own output, either level: a transparent latch
            // passes the new value whatever it held.
            for (int held : {0, 1}) {
                values_t v{{"sel<1>", sel >> 1}, {"sel<0>", sel & 1}, {"a", a}, {"b", b}};
                std::unordered_map<node_t *, int> in;
                for (node_t *pi : tv_eval::list_nodes(n->pi))
                    in[pi] = v.count(pi->name) ? v[pi->name] : 0;
                in[l->latch_output] = held;
                std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
                int open = got[l->control] == (l->synch_type == LATCH_ACTIVE_HIGH ? 1 : 0);
                ASSERT_EQ(open, expected != NOT_ASSIGNED) << "sel " << sel << " a " << a << " b " << b;
                if (open) {
                    ASSERT_EQ(got[l->latch_input], expected) << "sel " << sel << " a " << a << " b " << b;
                }
            }
        }
    }
    // Assigned on every path: plain logic.
    EXPECT_EQ(latch_of(n, "w"), nullptr);
    expect_truth_table(n, {"sel<1>", "sel<0>", "a", "b"}, {"w"}, [](values_t &in) {
        int sel = bus_value(in, "sel", 2);
        return values_t{{"w", sel == 0 ? in["b"] : sel == 1 ? 1 : sel == 2 ? in["a"] : 0}};
    });
}

// The same case under a clock edge: a flip-flop that loads a or b and
// holds for the other selections.
TEST_F(CaseLatches, UnassignedPathsUnderAClockEdgeHold)
{
    network_t *n = network_of("../storage_and_dontcares/caselatch.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> inputs;
    unsigned seed = 3;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        int sel = (seed >> 16) & 3;
        inputs.push_back({{"clk", 1}, {"sel<1>", sel >> 1}, {"sel<0>", sel & 1}, {"a", (seed >> 19) & 1},
                          {"b", (seed >> 23) & 1}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int q = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i - 1];
        int sel = bus_value(in, "sel", 2);
        q = sel == 0 ? in["a"] : sel == 1 ? in["b"] : q;
        ASSERT_EQ(trace[i]["q"], q) << "cycle " << i;
    }
}

} // namespace
