// Designs with processes along the whole road: each fixture compiles with
// the program to its end, and its flattened network computes what the VHDL
// says (truth tables of combinational logic, cycle simulation of
// registers: a counter counts, a reset resets, an enable holds).
#include "design_fixture.h"
#include "stg_helpers.h"

#include "optim/STG/stg.h"

using namespace road_test;

namespace {

class Processes : public Road {};

// The element whose output drives the output port of that name.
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

TEST(ProcessProgram, DesignsCompileToTheirEnd)
{
    for (const char *name :
         {"logic.vhd", "bitcomb.vhd", "bitseq.vhd", "dff.vhd", "arith.vhd", "tristate.vhd", "bitcount.vhd",
          "counter.vhd", "comb.vhd", "shifter.vhd", "counter_slu.vhd", "guarded.vhd", "fsm.vhd", "loopexit.vhd",
          "proc.vhd", "zbus.vhd", "hier.vhd", "sr.vhd", "portexpr.vhd"}) {
        SCOPED_TRACE(name);
        run_result_t r = compile_fixture(name);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

TEST_F(Processes, ConcurrentLogic)
{
    network_t *n = network_of("logic.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b", "c"}, {"y", "z"}, [](values_t &in) {
        return values_t{{"y", (in["a"] & in["b"]) | in["c"]}, {"z", in["a"] ^ in["b"]}};
    });
}

TEST_F(Processes, CombinationalProcesses)
{
    network_t *n = network_of("bitcomb.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b", "c", "sel<1>", "sel<0>"}, {"y_if", "y_sel", "v<1>", "v<0>"}, [](values_t &in) {
        int sel = bus_value(in, "sel", 2);
        int y_if = in["a"] ? in["b"] : in["b"] ? in["c"] : 0;
        int y_sel = sel == 0 ? in["a"] : sel == 1 ? in["b"] : in["c"];
        return values_t{{"y_if", y_if}, {"y_sel", y_sel}, {"v<1>", in["a"]}, {"v<0>", in["b"]}};
    });
    expect_truth_table(n, {"sel<1>", "sel<0>", "d<3>", "d<2>", "d<1>", "d<0>"}, {"y_case", "y_par"},
                       [](values_t &in) {
                           int sel = bus_value(in, "sel", 2), d = bus_value(in, "d", 4);
                           int parity = (d ^ (d >> 1) ^ (d >> 2) ^ (d >> 3)) & 1;
                           return values_t{{"y_case", (d >> sel) & 1}, {"y_par", parity}};
                       });
}

// The same combinational processes on std_logic: one net per port, and
// the package's operators in the loop's parity.
TEST_F(Processes, CombinationalProcessesOnStdLogic)
{
    network_t *n = network_of("comb.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b", "c"}, {"y_if"}, [](values_t &in) {
        return values_t{{"y_if", in["a"] ? in["b"] : in["b"] ? in["c"] : 0}};
    });
    expect_truth_table(n, {"sel<1>", "sel<0>", "d<3>", "d<2>", "d<1>", "d<0>"}, {"y_case", "y_par"},
                       [](values_t &in) {
                           int sel = bus_value(in, "sel", 2), d = bus_value(in, "d", 4);
                           int parity = (d ^ (d >> 1) ^ (d >> 2) ^ (d >> 3)) & 1;
                           return values_t{{"y_case", (d >> sel) & 1}, {"y_par", parity}};
                       });
}

// A shift register whose stages go through a variable of a clocked
// process: q holds the last three inputs, par their parity.
TEST_F(Processes, ShiftRegisterThroughAVariable)
{
    network_t *n = network_of("shifter.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 5;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"clk", 1}, {"d", (seed >> 17) & 1}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 3; i < inputs.size(); i++) {
        int q = inputs[i - 1]["d"] | inputs[i - 2]["d"] << 1 | inputs[i - 3]["d"] << 2;
        ASSERT_EQ(bus_value(trace[i], "q", 3), q) << "cycle " << i;
        ASSERT_EQ(trace[i]["par"], (q ^ (q >> 1) ^ (q >> 2)) & 1) << "cycle " << i;
    }
}

// The verbose log names each process by its kind and label in a field of
// 38 columns; a label the analysis made up is left out.
TEST_F(Processes, VerboseLogLinesOfProcesses)
{
    verbose = 1;
    elab_test::elab_result_t r = elaborate_file(fixture_path("bitseq.vhd"), OUTPUT_TESTA);
    verbose = 0;
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    std::string label = "   process :   p_ar" + std::string(23 - 4, ' ');
    EXPECT_NE(r.log.find(label), std::string::npos) << r.log;
    // q_t <= t is a concurrent assignment with a made-up label.
    EXPECT_NE(r.log.find("   assign  :   " + std::string(23, ' ')), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("   assign  :   _"), std::string::npos) << r.log;
}

// The registers of clocked processes, one active edge a cycle: after a
// first cycle that resets, sets or loads each of them, every output
// follows the VHDL.
TEST_F(Processes, ClockedProcesses)
{
    network_t *n = network_of("bitseq.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs{{{"rst", 1}, {"en", 1}, {"ld", 1}, {"d", 0}}};
    unsigned seed = 7;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"rst", (seed >> 16) % 6 == 0}, {"en", (seed >> 19) & 1}, {"ld", (seed >> 21) % 4 == 0},
                          {"d", (seed >> 23) & 1}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    // The state after the first cycle.
    int q_ar = 0, q_en = 0, q_ld = 1, q_fe = 1, q_t = 1;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        // Asynchronous reset and set act within the cycle.
        if (in["rst"])
            q_ar = 0, q_t = 1;
        values_t expected{{"q_ar", q_ar}, {"q_en", q_en}, {"q_ld", q_ld}, {"q_fe", q_fe}, {"q_t", q_t}};
        for (auto &e : expected)
            ASSERT_EQ(trace[i][e.first], e.second) << e.first << " in cycle " << i;
        q_ar = in["rst"] ? 0 : in["d"];
        q_en = in["en"] ? in["d"] : q_en;
        q_ld = in["ld"] ? 1 : in["d"];
        q_fe = !in["d"];
        q_t = in["rst"] ? 1 : in["en"] ? !q_t : q_t;
    }
}

// The same registers on std_logic, clocked through rising_edge, 'event
// and a wait.
TEST_F(Processes, ClockedProcessesOnStdLogic)
{
    network_t *n = network_of("dff.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> levels{{{"rst", 1}, {"en", 1}, {"ld", 1}, {"d", 0}}};
    unsigned seed = 11;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        levels.push_back({{"rst", (seed >> 16) % 6 == 0}, {"en", (seed >> 19) & 1}, {"ld", (seed >> 21) % 4 == 0},
                          {"d", (seed >> 23) & 1}});
    }
    std::vector<values_t> inputs;
    for (values_t &l : levels) {
        values_t in;
        set_std_logic(n, in, "clk", 1);
        for (auto &e : l)
            set_std_logic(n, in, e.first, e.second);
        inputs.push_back(in);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int q_ar = 0, q_en = 0, q_ld = 1, q_fe = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = levels[i];
        if (in["rst"])
            q_ar = 0;
        values_t expected{{"q_ar", q_ar}, {"q_en", q_en}, {"q_ld", q_ld}, {"q_fe", q_fe}};
        for (auto &e : expected)
            ASSERT_EQ(std_logic_level(n, trace[i], e.first), e.second) << e.first << " in cycle " << i;
        q_ar = in["rst"] ? 0 : in["d"];
        q_en = in["en"] ? in["d"] : q_en;
        q_ld = in["ld"] ? 1 : in["d"];
        q_fe = in["d"];
    }
}

// A four-bit counter through its reset and enable, one edge a cycle; the
// state after the first (resetting) cycle is 0.
void expect_counts(network_t *n, const char *output)
{
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs{{{"rst", 1}, {"en", 0}}};
    unsigned seed = 3;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"rst", (seed >> 16) % 23 == 0}, {"en", (seed >> 19) % 4 != 0}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int count = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        if (in["rst"])
            count = 0;
        ASSERT_EQ(bus_value(trace[i], output, 4), count) << "cycle " << i;
        count = in["rst"] ? 0 : in["en"] ? (count + 1) % 16 : count;
    }
}

// Arithmetic of the built-in array package: a counter counts while enabled
// and its reset clears it; a sum adds with its carry.
TEST_F(Processes, CounterAndAdder)
{
    network_t *n = network_of("arith.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> ab;
    for (const char *bus : {"a", "b"})
        for (int i = 3; i >= 0; i--)
            ab.push_back(std::string(bus) + "<" + std::to_string(i) + ">");
    expect_truth_table(n, ab, {"sum<4>", "sum<3>", "sum<2>", "sum<1>", "sum<0>"}, [](values_t &in) {
        values_t out;
        set_bus(out, "sum", 5, bus_value(in, "a", 4) + bus_value(in, "b", 4));
        return out;
    });
    expect_counts(n, "count");
}

// value <= value + 1 of numeric_bit's unsigned.
TEST_F(Processes, NumericBitCounter)
{
    network_t *n = network_of("bitcount.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_counts(n, "count");
}

// value <= value + 1 of numeric_std's unsigned on std_logic, reset by
// (others => '0').
TEST_F(Processes, NumericStdCounter)
{
    network_t *n = network_of("counter.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_counts(n, "q");
}

// value <= value + 1 of std_logic_unsigned, with a synchronous reset.
TEST_F(Processes, StdLogicUnsignedCounter)
{
    network_t *n = network_of("counter_slu.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs{{{"reset", 1}}};
    unsigned seed = 9;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"reset", (seed >> 16) % 19 == 0}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int count = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        ASSERT_EQ(bus_value(trace[i], "q", 4), count) << "cycle " << i;
        count = inputs[i]["reset"] ? 0 : (count + 1) % 16;
    }
}

// High impedance: each driver is a tri-state element whose output is its
// data while enabled and 'Z' otherwise, as the VHDL says for every input;
// a process without an else is a latch of its gate.
TEST_F(Processes, TristatesAndLatches)
{
    network_t *n = network_of("tristate.vhd");
    ASSERT_NE(n, nullptr) << why;
    const int Z = 2;
    struct driver_t {
        const char *name;
        std::function<int(int oe, int d)> value; // 0, 1 or Z
    };
    const driver_t drivers[] = {{"y", [](int oe, int d) { return oe ? d : Z; }},
                                {"w", [](int oe, int d) { return oe ? Z : !d; }}};
    for (const driver_t &dr : drivers) {
        SCOPED_TRACE(dr.name);
        latch_t *found = latch_driving(n, dr.name);
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(found->synch_type == LATCH_TRISTATE_HIGH || found->synch_type == LATCH_TRISTATE_LOW);
        for (int oe : {0, 1})
            for (int d : {0, 1}) {
                std::unordered_map<node_t *, int> in;
                for (node_t *pi : tv_eval::list_nodes(n->pi))
                    in[pi] = std::string(pi->name) == "oe" ? oe : std::string(pi->name) == "d" ? d : 0;
                std::unordered_map<node_t *, int> v = tv_eval::evaluate(n, in);
                int control = v[found->control];
                bool off = found->synch_type == LATCH_TRISTATE_HIGH ? control : !control;
                int got = off ? Z : v[found->latch_input];
                EXPECT_EQ(got, dr.value(oe, d)) << "oe " << oe << " d " << d;
            }
    }
    // The latch: transparent while g is high.
    latch_t *latch = latch_driving(n, "l");
    ASSERT_NE(latch, nullptr);
    EXPECT_EQ(latch->synch_type, LATCH_ACTIVE_HIGH);
    for (int g : {0, 1}) {
        std::unordered_map<node_t *, int> in;
        for (node_t *pi : tv_eval::list_nodes(n->pi))
            in[pi] = std::string(pi->name) == "g" ? g : 0;
        EXPECT_EQ(tv_eval::evaluate(n, in)[latch->control], g);
    }
}

// A guarded assignment is a latch whose gate is the block's guard.
TEST_F(Processes, GuardedBlock)
{
    network_t *n = network_of("guarded.vhd");
    ASSERT_NE(n, nullptr) << why;
    latch_t *latch = latch_driving(n, "q");
    ASSERT_NE(latch, nullptr);
    EXPECT_EQ(latch->synch_type, LATCH_ACTIVE_HIGH);
    for (int en : {0, 1})
        for (int d : {0, 1}) {
            std::unordered_map<node_t *, int> in;
            for (node_t *pi : tv_eval::list_nodes(n->pi))
                in[pi] = std::string(pi->name) == "en" ? en : std::string(pi->name) == "d" ? d : 0;
            std::unordered_map<node_t *, int> v = tv_eval::evaluate(n, in);
            EXPECT_EQ(v[latch->control], en);
            EXPECT_EQ(v[latch->latch_input], d);
        }
}

// Random levels of the named inputs, one map per cycle; the first cycle
// takes the given levels.
std::vector<values_t> random_cycles(values_t first, const std::vector<std::string> &names, int count, unsigned seed)
{
    std::vector<values_t> out{first};
    for (int i = 0; i < count; i++) {
        values_t v{{"clk", 1}};
        for (size_t k = 0; k < names.size(); k++) {
            seed = seed * 1103515245u + 12345u;
            v[names[k]] = (seed >> 16) % 3 == 0;
        }
        out.push_back(v);
    }
    return out;
}

// A state machine of an enumerated type with a case over its state.
TEST_F(Processes, StateMachine)
{
    network_t *n = network_of("fsm.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> inputs = random_cycles({{"rst", 1}}, {"rst", "go"}, 80, 21);
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    enum { IDLE, RUN, DONE } st = IDLE;
    for (size_t i = 1; i < inputs.size(); i++) {
        if (inputs[i]["rst"])
            st = IDLE;
        ASSERT_EQ(trace[i]["busy"], st == RUN) << "cycle " << i;
        if (inputs[i]["rst"])
            st = IDLE;
        else
            st = st == IDLE ? (inputs[i]["go"] ? RUN : IDLE) : st == RUN ? DONE : IDLE;
    }
}

// The graph extracted from the compiled machine: the clock is no input of
// it, the network covers it by its own check, and from the all-zero state it
// walks as the network does.
TEST_F(Processes, StateMachineGraphExtracted)
{
    network_t *n = network_of("fsm_start.vhd");
    ASSERT_NE(n, nullptr) << why;
    // The registers have no initial value: extraction starts from every state.
    stg_t *stg = stg_extract_states(n, 1);
    ASSERT_NE(stg, nullptr);
    std::vector<std::string> in = stg_test::names_of(stg_get_name_array(stg, 1));
    std::vector<std::string> out = stg_test::names_of(stg_get_name_array(stg, 0));
    EXPECT_EQ(in, std::vector<std::string>{"go"});
    EXPECT_EQ(out, std::vector<std::string>{"busy"});
    EXPECT_EQ(stg_get_num_inputs(stg), 1);
    EXPECT_EQ(network_stg_check(n), 1);

    std::string zero((size_t)list_length(n->latches), '0');
    vertex_t *start = stg_find_state(stg, zero.c_str());
    ASSERT_NE(start, nullptr);
    stg_set_start(stg, start);
    for (unsigned seed = 1; seed <= 3; seed++) {
        std::vector<std::string> seq = stg_test::random_inputs(1, 60, seed);
        EXPECT_EQ(stg_test::run_graph(stg, seq), stg_test::run_network(n, in, out, seq));
    }
}

// A loop left by an exit: the index of the lowest set bit, 8 for none.
TEST_F(Processes, LoopWithExit)
{
    network_t *n = network_of("loopexit.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> d;
    for (int i = 7; i >= 0; i--)
        d.push_back("d<" + std::to_string(i) + ">");
    expect_truth_table(n, d, {"first<3>", "first<2>", "first<1>", "first<0>"}, [](values_t &in) {
        int v = bus_value(in, "d", 8), first = 8;
        for (int i = 7; i >= 0; i--)
            if ((v >> i) & 1)
                first = i;
        values_t out;
        set_bus(out, "first", 4, first);
        return out;
    });
}

// A concurrent procedure call driving two signals.
TEST_F(Processes, ProcedureCall)
{
    network_t *n = network_of("proc.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"s", "c"},
                       [](values_t &in) { return values_t{{"s", in["a"] ^ in["b"]}, {"c", in["a"] & in["b"]}}; });
}

// (others => 'Z') of a vector: one tri-state element per bit.
TEST_F(Processes, VectorTristate)
{
    network_t *n = network_of("zbus.vhd");
    ASSERT_NE(n, nullptr) << why;
    for (int b = 0; b < 4; b++) {
        SCOPED_TRACE(b);
        latch_t *l = latch_driving(n, "y<" + std::to_string(b) + ">");
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->synch_type, LATCH_TRISTATE_LOW);
        for (int oe : {0, 1})
            for (int d : {0, 1}) {
                std::unordered_map<node_t *, int> in;
                for (node_t *pi : tv_eval::list_nodes(n->pi))
                    in[pi] = std::string(pi->name) == "oe" ? oe
                             : std::string(pi->name) == "d<" + std::to_string(b) + ">" ? d
                                                                                       : 0;
                std::unordered_map<node_t *, int> v = tv_eval::evaluate(n, in);
                EXPECT_EQ(v[l->control], oe);
                EXPECT_EQ(v[l->latch_input], d);
            }
    }
}

// Two instances of a registered entity in a row: the output is the input
// two edges late.
TEST_F(Processes, InstancesOfAClockedEntity)
{
    network_t *n = network_of("hier.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs = random_cycles({{"d", 0}}, {"d"}, 40, 13);
    inputs[1]["d"] = 0;
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 2; i < inputs.size(); i++)
        ASSERT_EQ(trace[i]["q"], inputs[i - 2]["d"]) << "cycle " << i;
}

// An asynchronous reset over an asynchronous set over the clock edge.
TEST_F(Processes, AsynchronousSetAndReset)
{
    network_t *n = network_of("sr.vhd");
    ASSERT_NE(n, nullptr) << why;
    std::vector<values_t> inputs = random_cycles({{"r", 1}}, {"s", "r", "d"}, 80, 17);
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int q = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        if (in["r"])
            q = 0;
        else if (in["s"])
            q = 1;
        ASSERT_EQ(trace[i]["q"], q) << "cycle " << i;
        q = in["r"] ? 0 : in["s"] ? 1 : in["d"];
    }
}

// A conversion function as the actual of an in port drives the port.
TEST_F(Processes, ExpressionAsPortActual)
{
    network_t *n = network_of("portexpr.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"s"}, {"o"}, [](values_t &in) { return values_t{{"o", !in["s"]}}; });
}

} // namespace
