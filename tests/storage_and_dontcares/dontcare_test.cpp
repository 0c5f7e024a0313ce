// std_logic's '-' and 'X' assigned in hardware are no plain bits: the
// output is free where the design assigns one, so the optimised logic
// agrees with the design on every other input and, being free to choose,
// needs no input that only selects the free cases.
#include "design_fixture.h"

using namespace road_test;

namespace {

class DontCares : public Road {};

const int FREE = -1;

// The primary inputs the output's logic reads, through internal nodes.
std::set<std::string> support_of(network_t *n, const std::string &output)
{
    std::set<std::string> names;
    node_t *po = network_find_node(n, output.c_str());
    if (!po)
        return names;
    std::vector<node_t *> work{po};
    std::set<node_t *> seen;
    while (!work.empty()) {
        node_t *x = work.back();
        work.pop_back();
        if (!seen.insert(x).second)
            continue;
        if (x->type == PRIMARY_INPUT) {
            names.insert(x->name);
            continue;
        }
        for (int i = 0; i < node_fanin_count(x); i++)
            work.push_back(node_get_fanin(x, i));
    }
    return names;
}

TEST_F(DontCares, FreeOutputsWhereTheDesignAssignsMetalogic)
{
    network_t *n = network_of("../storage_and_dontcares/dontcare.vhd");
    ASSERT_NE(n, nullptr) << why;
    struct output_t {
        const char *name;
        std::function<int(int sel, int a, int b)> value;
        const char *unread; // an input only the free cases depend on
    };
    const output_t outputs[] = {
        {"y", [](int sel, int a, int) { return sel <= 1 ? a : FREE; }, "sel<1>"},
        {"z", [](int sel, int a, int b) { return sel == 3 ? FREE : a & b; }, "sel<0>"},
        {"w", [](int sel, int, int b) { return (sel & 1) ? FREE : b; }, "sel<0>"},
        {"v<1>", [](int sel, int a, int) { return sel == 2 ? FREE : a; }, "sel<1>"},
        {"v<0>", [](int sel, int, int b) { return sel == 2 ? FREE : b; }, "sel<1>"},
        {"n", [](int sel, int a, int b) { return sel == 3 ? FREE : !(a & b); }, "sel<1>"},
        {"x", [](int sel, int a, int b) { return sel == 3 ? FREE : a ^ b; }, "sel<1>"},
    };
    for (const output_t &o : outputs) {
        SCOPED_TRACE(o.name);
        ASSERT_NE(network_find_node(n, o.name), nullptr);
        for (int m = 0; m < 16; m++) {
            int sel = m & 3, a = (m >> 2) & 1, b = (m >> 3) & 1;
            int expected = o.value(sel, a, b);
            if (expected == FREE)
                continue;
            values_t v{{"sel<1>", sel >> 1}, {"sel<0>", sel & 1}, {"a", a}, {"b", b}};
            std::unordered_map<node_t *, int> in;
            for (node_t *pi : tv_eval::list_nodes(n->pi))
                in[pi] = v.count(pi->name) ? v[pi->name] : 0;
            std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
            ASSERT_EQ(got[network_find_node(n, o.name)], expected) << "sel " << sel << " a " << a << " b " << b;
        }
        EXPECT_EQ(support_of(n, o.name).count(o.unread), 0u);
    }
}

} // namespace
