// Registers assigned in some alternatives of a CASE under a clock edge and
// left alone in the others: by cycle simulation against a model of the
// VHDL, with and without the extraction of clock enables, and, with it, a
// register that one alternative assigns loads its value straight from the
// input, its data needing no logic of the selector.
#include "design_fixture.h"

#include <set>

#include "vhdl/elab/elaborate.h"

using namespace road_test;

namespace {

// The primary inputs the node's function reads, through the logic.
std::set<std::string> input_support(node_t *node)
{
    std::set<std::string> names;
    std::set<node_t *> seen;
    std::vector<node_t *> stack{node};
    while (!stack.empty()) {
        node_t *x = stack.back();
        stack.pop_back();
        if (!seen.insert(x).second)
            continue;
        if (x->type == PRIMARY_INPUT) {
            names.insert(x->name);
            continue;
        }
        for (int i = 0; i < x->nin; i++)
            stack.push_back(x->fanin[i]);
    }
    return names;
}

// Whether the register's data reads the register's own output.
bool data_reads_itself(latch_t *q)
{
    std::set<node_t *> seen;
    std::vector<node_t *> stack{q->latch_input};
    while (!stack.empty()) {
        node_t *x = stack.back();
        stack.pop_back();
        if (!seen.insert(x).second)
            continue;
        if (x == q->latch_output)
            return true;
        for (int i = 0; i < x->nin; i++)
            stack.push_back(x->fanin[i]);
    }
    return false;
}

// The register whose output reaches the output port `port`.
latch_t *register_of(network_t *n, const std::string &port)
{
    node_t *po = network_find_node(n, port.c_str());
    if (po == nullptr)
        return nullptr;
    std::set<node_t *> reached;
    for (node_t *x = po; x != nullptr && reached.insert(x).second;) {
        for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            if (l->latch_output == x)
                return l;
        }
        x = x->nin == 1 ? x->fanin[0] : nullptr;
    }
    return nullptr;
}

class CaseEnables : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("case_enables.vhd");
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        if (extract) {
            latch_t *q1 = register_of(n, "q1");
            ASSERT_NE(q1, nullptr);
            ASSERT_NE(q1->clkena, nullptr);
            EXPECT_EQ(input_support(q1->latch_input), std::set<std::string>{"a"});
            std::set<std::string> enable = input_support(q1->clkena);
            EXPECT_TRUE(enable.count("sel<0>") && enable.count("sel<1>"));
        }

        std::vector<values_t> vectors;
        unsigned seed = 11;
        for (int i = 0; i < 300; i++) {
            seed = seed * 1103515245u + 12345u;
            values_t v{{"clk", 1}, {"rst", i == 0 || (seed >> 16) % 13 == 0}, {"a", (seed >> 18) & 1},
                       {"b", (seed >> 19) & 1}, {"c", (seed >> 20) & 1}};
            set_bus(v, "sel", 2, (seed >> 22) & 3);
            vectors.push_back(v);
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q1 = 0, q2 = 0, q3 = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            if (v["rst"])
                q1 = q2 = q3 = 0;
            ASSERT_EQ(trace[i]["q1"], q1) << "cycle " << i;
            ASSERT_EQ(trace[i]["q2"], q2) << "cycle " << i;
            ASSERT_EQ(trace[i]["q3"], q3) << "cycle " << i;
            if (v["rst"])
                continue;
            switch (bus_value(v, "sel", 2)) {
            case 0:
                q1 = v["a"];
                q2 = v["b"];
                break;
            case 1:
                q2 = v["c"];
                q3 = v["a"];
                break;
            case 2:
                q3 = !v["b"];
                break;
            default:
                break;
            }
        }
    }
};

TEST_F(CaseEnables, ExtractedAsClockEnables) { check(1); }

TEST_F(CaseEnables, KeptInTheData) { check(0); }

} // namespace

namespace {

// Registers that keep their value only inside a nested IF (below a
// synchronous reset, below an outer condition): by cycle simulation against
// a model with and without clock enables; with them, each is enabled and
// its data no longer reads its own output.
class NestedEnables : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("nested_enables.vhd");
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        if (extract)
            for (const char *port : {"q1", "q2", "q3"}) {
                latch_t *q = register_of(n, port);
                ASSERT_NE(q, nullptr) << port;
                EXPECT_NE(q->clkena, nullptr) << port;
                EXPECT_FALSE(data_reads_itself(q)) << port;
            }

        std::vector<values_t> vectors;
        unsigned seed = 3;
        for (int i = 0; i < 300; i++) {
            seed = seed * 1103515245u + 12345u;
            vectors.push_back(values_t{{"clk", 1}, {"arst", i == 0 || (seed >> 16) % 17 == 0},
                                       {"rst", (seed >> 17) % 5 == 0}, {"sel", (seed >> 19) & 1},
                                       {"en", (seed >> 20) & 1}, {"a", (seed >> 21) & 1}, {"b", (seed >> 22) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q1 = 0, q2 = 1, q3 = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            if (v["arst"]) {
                q1 = 0;
                q2 = 1;
            }
            ASSERT_EQ(trace[i]["q1"], q1) << "cycle " << i;
            ASSERT_EQ(trace[i]["q2"], q2) << "cycle " << i;
            if (i > 0) { // q3 has no reset: its first value is the simulator's
                ASSERT_EQ(trace[i]["q3"], q3) << "cycle " << i;
            }
            if (!v["arst"]) {
                if (v["rst"]) {
                    q1 = 0;
                    q2 = 1;
                } else if (v["sel"]) {
                    q1 = v["a"];
                    q2 = !v["a"];
                }
            }
            if (v["en"]) {
                if (v["sel"])
                    q3 = v["a"];
            } else {
                q3 = v["b"];
            }
        }
    }
};

TEST_F(NestedEnables, ExtractedAsClockEnables) { check(1); }

TEST_F(NestedEnables, KeptInTheData) { check(0); }

} // namespace

namespace {

// A memory of registers written at an address inside an IF, read at
// another: by cycle simulation against a model with and without clock
// enables; with them, every element is enabled and loads without reading
// itself.
class MemoryEnables : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("memory_enables.vhd");
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        int registers = 0;
        for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
            latch_t *q = static_cast<latch_t *>(it->data);
            registers++;
            if (extract) {
                EXPECT_NE(q->clkena, nullptr) << q->latch_output->name;
                EXPECT_FALSE(data_reads_itself(q)) << q->latch_output->name;
            }
        }
        EXPECT_EQ(registers, 8);

        std::vector<values_t> vectors;
        unsigned seed = 9;
        for (int i = 0; i < 300; i++) {
            seed = seed * 1103515245u + 12345u;
            values_t v{{"clk", 1}, {"we", i < 4 || ((seed >> 16) & 1)}};
            set_bus(v, "wa", 2, i < 4 ? i : (int)((seed >> 18) & 3));
            set_bus(v, "ra", 2, (seed >> 20) & 3);
            set_bus(v, "d", 2, (seed >> 22) & 3);
            vectors.push_back(v);
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int mem[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            // The first four cycles write every element; before, the
            // simulator's start values show.
            if (i >= 4) {
                ASSERT_EQ(bus_value(trace[i], "q", 2), mem[bus_value(v, "ra", 2)]) << "cycle " << i;
            }
            if (v["we"])
                mem[bus_value(v, "wa", 2)] = bus_value(v, "d", 2);
        }
    }
};

TEST_F(MemoryEnables, ExtractedAsClockEnables) { check(1); }

TEST_F(MemoryEnables, KeptInTheData) { check(0); }

} // namespace

namespace {

// Registers loaded only inside IFs within CASE alternatives, and one loaded
// under an IF before the CASE and again inside an alternative: by cycle
// simulation against a model with and without clock enables; with them,
// every bit of the queue is enabled and loads without reading itself.
class CaseHoldEnables : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("case_hold_enables.vhd");
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        if (extract) {
            for (const char *port : {"q<0>", "q<1>", "q<2>"}) {
                latch_t *q = register_of(n, port);
                ASSERT_NE(q, nullptr) << port;
                EXPECT_NE(q->clkena, nullptr) << port;
                EXPECT_FALSE(data_reads_itself(q)) << port;
            }
            latch_t *p = register_of(n, "p");
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->clkena, nullptr);
        }

        std::vector<values_t> vectors;
        unsigned seed = 5;
        for (int i = 0; i < 400; i++) {
            seed = seed * 1103515245u + 12345u;
            values_t v{{"clk", 1}, {"rst", i == 0 || (seed >> 16) % 29 == 0}, {"en", (seed >> 18) & 1},
                       {"a", (seed >> 19) & 1}, {"b", (seed >> 20) & 1}};
            set_bus(v, "sel", 2, (seed >> 22) & 3);
            vectors.push_back(v);
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q = 0, p = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            if (v["rst"])
                q = p = 0;
            ASSERT_EQ(bus_value(trace[i], "q", 3), q) << "cycle " << i;
            ASSERT_EQ(trace[i]["p"], p) << "cycle " << i;
            if (v["rst"])
                continue;
            if (v["en"])
                p = v["b"];
            switch (bus_value(v, "sel", 2)) {
            case 0:
                if (v["en"])
                    q = ((q << 1) & 6) | v["a"];
                break;
            case 1:
                if (v["a"])
                    q >>= 1;
                else if (v["b"])
                    q = (q & 3) | (v["en"] << 2);
                break;
            case 2:
                q = (q & 6) | v["b"];
                if (v["a"])
                    p = !p;
                break;
            default:
                break;
            }
        }
    }
};

TEST_F(CaseHoldEnables, ExtractedAsClockEnables) { check(1); }

TEST_F(CaseHoldEnables, KeptInTheData) { check(0); }

} // namespace

namespace {

// A state register that every alternative of its CASE assigns, over a range
// with an unused code: by cycle simulation against the state machine, with
// and without clock enables; with them, it loads on every edge and has no
// clock enable (one that is always on would cost logic of its own).
class CaseFullState : public Road {
protected:
    void check(int extract)
    {
        set_register_options(extract, 0, 0, 0, 0, 0);
        network_t *n = network_of("case_full_state.vhd");
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        int registers = 0;
        for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
            latch_t *q = static_cast<latch_t *>(it->data);
            registers++;
            EXPECT_EQ(q->clkena, nullptr) << q->latch_output->name;
        }
        EXPECT_EQ(registers, 2);

        std::vector<values_t> vectors;
        unsigned seed = 21;
        for (int i = 0; i < 200; i++) {
            seed = seed * 1103515245u + 12345u;
            vectors.push_back(values_t{{"clk", 1}, {"rst", i == 0 || (seed >> 16) % 23 == 0}, {"x", (seed >> 18) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int s = 0;
        static const int next[3][2] = {{2, 1}, {2, 2}, {1, 0}};
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            if (v["rst"])
                s = 0;
            ASSERT_EQ(bus_value(trace[i], "state", 2), s) << "cycle " << i;
            if (!v["rst"])
                s = next[s][v["x"]];
        }
    }
};

TEST_F(CaseFullState, ExtractedAsClockEnables) { check(1); }

TEST_F(CaseFullState, KeptInTheData) { check(0); }

} // namespace
