// Values that processes keep or start from, along the whole road: initial
// values of objects nothing assigns, variables of clocked processes that
// change only under conditions, objects a CASE leaves alone, high impedance
// as the default of a CASE, and loops left by exits known only at run time.
// Checked by truth tables and cycle simulation against models of the VHDL.
#include "design_fixture.h"

using namespace road_test;

namespace {

class HeldValues : public Road {};

const int HOLD = -1;

// The element whose output drives the output of that name.
latch_t *latch_driving(network_t *n, const std::string &name)
{
    node_t *po = network_find_node(n, name.c_str());
    for (list_item_t *it = n->latches->first; it; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        if (l->latch_output == po || (po && node_fanin_count(po) == 1 && node_get_fanin(po, 0) == l->latch_output))
            return l;
    }
    return nullptr;
}

std::string fixture(const char *name) { return std::string("../storage_and_dontcares/") + name; }

TEST(HeldValuesProgram, DesignsCompileToTheirEnd)
{
    for (const char *name : {"inits.vhd", "exits.vhd", "holdvar.vhd", "casehold.vhd", "casez.vhd", "convert_attr.vhd"}) {
        SCOPED_TRACE(name);
        temp_dir_t dir;
        run_result_t r = run_tvvhdl(
            {"-f", "testa", "-o", dir.file("out.blif"), std::string(TV_TEST_DATA) + "/storage_and_dontcares/" + name}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
        // No combinational loop left to cut.
        EXPECT_EQ(r.all().find("# 525"), std::string::npos) << r.all();
    }
}

// '1' of std_logic and std_ulogic is kept as the initial value of signals
// and variables that nothing assigns, as it is for bit and for a vector.
TEST_F(HeldValues, InitialValuesOfUnassignedObjects)
{
    network_t *n = network_of(fixture("inits.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a"}, {"q_sl", "q_sul", "q_var", "q_zero", "q_vec", "q_bit"}, [](values_t &in) {
        int a = in["a"];
        return values_t{{"q_sl", a}, {"q_sul", a}, {"q_var", a}, {"q_zero", a}, {"q_vec", a}, {"q_bit", a}};
    });
}

// The position of the lowest set bit of a, by loops that leave early on a
// bit known only at run time: exit when, exit inside an IF, a while loop
// bounded by its own condition and a plain loop bounded by a static exit.
// Both the count and the loop variable after the loop.
TEST_F(HeldValues, LoopsLeftByExitsKnownAtRunTime)
{
    network_t *n = network_of(fixture("exits.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const char *o : {"n_when", "n_if", "n_while", "n_plain", "i_plain"})
        outputs = join(outputs, bus(o, 3));
    for (int a = 0; a < 16; a++) {
        int lowest = 0;
        while (lowest < 4 && !((a >> lowest) & 1))
            lowest++;
        std::unordered_map<node_t *, int> in;
        for (int i = 0; i < 4; i++) {
            node_t *pi = network_find_node(n, ("a<" + std::to_string(i) + ">").c_str());
            ASSERT_NE(pi, nullptr);
            in[pi] = (a >> i) & 1;
        }
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        for (const char *o : {"n_when", "n_if", "n_while", "n_plain", "i_plain"}) {
            int v = 0;
            for (int b = 0; b < 3; b++) {
                node_t *po = network_find_node(n, (std::string(o) + "<" + std::to_string(b) + ">").c_str());
                ASSERT_NE(po, nullptr) << o;
                v |= (got[po] & 1) << b;
            }
            EXPECT_EQ(v, lowest) << o << " for a = " << a;
        }
    }
}

// Variables of clocked processes that keep their value from one edge to
// the next and change only under conditions: each is a register, and the
// outputs follow a model of the processes edge by edge.
TEST_F(HeldValues, ConditionallyUpdatedVariablesOfClockedProcesses)
{
    network_t *n = network_of(fixture("holdvar.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 21;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        // The first edge loads, so that the model and the netlist start alike.
        set_std_logic(n, v, "ld", i == 0 || (seed >> 16) % 4 == 0);
        set_bus(v, "du", 3, (int)((seed >> 19) & 7));
        int ds = (int)((seed >> 22) % 15) - 7;
        set_bus(v, "ds", 4, ds & 15);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int cnt = 0, abs_ir = 0, sub = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i - 1];
        bool ld = std_logic_level(n, in, "ld") == 1;
        int du = bus_value(in, "du", 3);
        int ds = bus_value(in, "ds", 4);
        if (ds > 7)
            ds -= 16;
        if (ld)
            cnt = du;
        else if (cnt == 5)
            cnt = 0;
        if (ld)
            abs_ir = ds;
        if (abs_ir < 0)
            abs_ir = -abs_ir;
        if (ld)
            sub = du;
        if (sub > 3)
            sub -= 4;
        ASSERT_EQ(bus_value(trace[i], "y_cnt", 4), cnt + 1) << "cycle " << i;
        ASSERT_EQ(bus_value(trace[i], "y_abs", 4), abs_ir) << "cycle " << i;
        ASSERT_EQ(bus_value(trace[i], "y_sub", 3), sub) << "cycle " << i;
    }
}

// A CASE inside the else of an IF that leaves y alone for two choices, and
// a CASE that leaves a variable alone: each is one level latch, open
// exactly on the paths that assign, passing what they assign.
TEST_F(HeldValues, ObjectsACaseLeavesAloneAreLevelLatches)
{
    network_t *n = network_of(fixture("casehold.vhd"));
    ASSERT_NE(n, nullptr) << why;
    for (list_item_t *it = n->latches->first; it; it = it->next)
        EXPECT_NE(static_cast<latch_t *>(it->data)->synch_type, LATCH_COMBINATIONAL)
            << "a loop cut at " << static_cast<latch_t *>(it->data)->latch_output->name;
    struct output_t {
        const char *name;
        std::function<int(int en, int sel, int a, int b)> value; // HOLD where the VHDL assigns nothing
    };
    const output_t outputs[] = {
        {"y", [](int en, int sel, int a, int b) { return en ? b : sel == 0 ? a : sel == 1 ? !b : HOLD; }},
        {"z", [](int, int sel, int a, int b) { return sel == 0 ? a : sel == 2 ? (a ^ b) : HOLD; }},
    };
    for (const output_t &o : outputs) {
        SCOPED_TRACE(o.name);
        latch_t *l = latch_driving(n, o.name);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->synch_type == LATCH_ACTIVE_HIGH || l->synch_type == LATCH_ACTIVE_LOW);
        for (int m = 0; m < 32; m++) {
            int en = m & 1, sel = (m >> 1) & 3, a = (m >> 3) & 1, b = (m >> 4) & 1;
            int expected = o.value(en, sel, a, b);
            for (int held : {0, 1}) {
                values_t v;
                set_std_logic(n, v, "en", en);
                set_bus(v, "sel", 2, sel);
                set_std_logic(n, v, "a", a);
                set_std_logic(n, v, "b", b);
                std::unordered_map<node_t *, int> in;
                for (node_t *pi : tv_eval::list_nodes(n->pi))
                    in[pi] = v.count(pi->name) ? v[pi->name] : 0;
                in[l->latch_output] = held;
                std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
                int open = got[l->control] == (l->synch_type == LATCH_ACTIVE_HIGH ? 1 : 0);
                ASSERT_EQ(open, expected != HOLD) << "en " << en << " sel " << sel << " a " << a << " b " << b;
                if (open) {
                    ASSERT_EQ(got[l->latch_input], expected)
                        << "en " << en << " sel " << sel << " a " << a << " b " << b;
                }
            }
        }
    }
}

// 'Z' assigned before a CASE that overrides it for two choices: one
// tri-state driver, off exactly for the choices that leave the default.
TEST_F(HeldValues, HighImpedanceDefaultOfACase)
{
    network_t *n = network_of(fixture("casez.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int Z = 2;
    latch_t *l = latch_driving(n, "y");
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->synch_type == LATCH_TRISTATE_HIGH || l->synch_type == LATCH_TRISTATE_LOW);
    for (int m = 0; m < 16; m++) {
        int sel = m & 3, a = (m >> 2) & 1, b = (m >> 3) & 1;
        values_t v;
        set_bus(v, "sel", 2, sel);
        set_std_logic(n, v, "a", a);
        set_std_logic(n, v, "b", b);
        std::unordered_map<node_t *, int> in;
        for (node_t *pi : tv_eval::list_nodes(n->pi))
            in[pi] = v.count(pi->name) ? v[pi->name] : 0;
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        int control = got[l->control];
        bool off = l->synch_type == LATCH_TRISTATE_HIGH ? control : !control;
        int y = off ? Z : got[l->latch_input];
        EXPECT_EQ(y, sel == 0 ? a : sel == 1 ? b : Z) << "sel " << sel << " a " << a << " b " << b;
    }
}

// Functions marked as conversions between a number and its bits: every
// call is the conversion to the type the body returns, zero or sign
// extended, though the body could not be elaborated (its loops end only at
// run time).
TEST_F(HeldValues, CallsOfMarkedConversionFunctions)
{
    network_t *n = network_of(fixture("convert_attr.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("n", 4), bus("v", 4)), join(bus("bits", 4), bus("num", 4)), [](values_t &in) {
        values_t out;
        set_bus(out, "bits", 4, bus_value(in, "n", 4));
        set_bus(out, "num", 4, bus_value(in, "v", 4));
        return out;
    });
    expect_truth_table(n, bus("s", 4), bus("sbits", 6), [](values_t &in) {
        int s = bus_value(in, "s", 4);
        values_t out;
        set_bus(out, "sbits", 6, (s & 8) ? (s | 0x30) : s);
        return out;
    });
}

} // namespace
