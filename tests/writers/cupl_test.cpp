// CUPL writer: the fixed header and declaration forms, registers as
// dot-extension signals, and the written equations parsed back and
// compared with the source network by truth table.
#include "writer_util.h"

#include <cstring>

#include "network_eval.h"
#include "report/compile_exit.h"

using namespace writer_test;

namespace {

// Builds one list item. The zeroed allocation leaves all fields not set here at zero, and the
// strings are copies on the heap. Calls are nested from the tail, so the outermost call is the
// head of the list. A null name is kept as null and stands for a value that is a whole statement,
// not a setting for a named signal.
constraint_t *constraint(const char *name, const char *value, constraint_t *next)
{
    constraint_t *c = static_cast<constraint_t *>(zalloc(sizeof(constraint_t)));
    c->name = name != nullptr ? dup_string(name) : nullptr;
    c->value = dup_string(value);
    c->next = next;
    return c;
}

// Reads the BLIF, runs the writer and returns its text. The two fixed zeros turn off the removal
// of .ckmux and .oe signals, which has a test of its own. If the source cannot be read the result
// is empty, so the caller fails on its content checks and not on a null design.
std::string write(const std::string &blif, constraint_t *constraints, int phase, int polarity = 0, int pins = 0)
{
    blif_design_t *design = read_design(blif, 1);
    if (design == nullptr)
        return "";
    std::string text = capture([&](FILE *fp) { write_cupl(fp, design, constraints, phase, polarity, 0, 0, pins); });
    blif_design_free(design);
    return text;
}

// Cuts off the header and the declarations, which also end in semicolons and contain "=", so that
// statements() sees only equations. Without the marker the result is empty and lookups of expected
// signals fail.
std::string equations_section(const std::string &text)
{
    size_t at = text.find("/*** Logic Equations ****/");
    return at == std::string::npos ? "" : text.substr(at + std::strlen("/*** Logic Equations ****/"));
}

// Each real output of the source against its written equation, over all
// input values.
void expect_same_function(const std::string &blif, const std::string &text, const std::vector<std::string> &inputs)
{
    // The source is read a second time into a network of its own, so the expected values do not
    // depend on anything the writer did to its design.
    network_t *source = tv_eval::read_blif_string(blif, "source");
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_NE(source, nullptr);
    equations_t eq{cupl_ops(), statements(equations_section(text)), {}};
    for (const auto &values : all_inputs(inputs)) {
        std::unordered_map<node_t *, int> in;
        for (node_t *pi : tv_eval::list_nodes(source->pi))
            in[pi] = values.at(pi->name);
        auto v = tv_eval::evaluate(source, in);
        // The memo holds signal values for one input row. It has to be new for each row, or the
        // next row would get results worked out from the old inputs.
        std::map<std::string, int> memo;
        for (node_t *po : tv_eval::list_nodes(source->po))
            EXPECT_EQ(eq.value(po->name, values, memo), v[po]) << po->name << "\n" << text;
    }
    network_free(source);
}

// The shared node t is a & b. Then x is t or c, y is the exclusive or of a and b, z is the
// complement of t & c & d, and w is true when t equals d. So z takes three cubes as written but
// only one in complemented form, which gives the phase option something to choose. The nine-letter
// model name is there for the header test.
const char *const logic = ".model counter10\n.inputs a b c d\n.outputs x y z w\n"
                          ".names a b t\n11 1\n"
                          ".names t c x\n1- 1\n-1 1\n"
                          ".names a b y\n10 1\n01 1\n"
                          ".names t c d z\n0-- 1\n-0- 1\n--0 1\n"
                          ".names t d w\n11 1\n00 1\n.end\n";

} // namespace

TEST(Cupl, HeaderAndDeclarations)
{
    std::string text = write(logic, nullptr, 1);
    std::vector<std::string> l = lines(text);
    // Stops the test before the fixed indexes below, which go up to 11, could run past the end of
    // the list.
    ASSERT_GT(l.size(), 12u);
    EXPECT_EQ(l[0], std::string("/* created by Tarnvel ") + compile_version + " */");
    EXPECT_EQ(l[1], "Name       counter1;"); // cut to 8 characters
    EXPECT_EQ(l[2], "Partno     None;");
    // Only the label is compared, because the date changes from run to run.
    EXPECT_EQ(l[3].substr(0, 11), "Date       ");
    EXPECT_EQ(l[4], "Revision   None;");
    EXPECT_EQ(l[8], "Assembly   None;");
    EXPECT_EQ(l[9], "Device     Virtual;");
    EXPECT_EQ(l[10], "");
    EXPECT_EQ(l[11], "/*** Declarations ****/");
    EXPECT_TRUE(has_line(text, "/*** Inputs ****/"));
    EXPECT_TRUE(has_line(text, "  Pinnode = a;"));
    EXPECT_TRUE(has_line(text, "/*** Outputs ****/"));
    EXPECT_TRUE(has_line(text, "  Pinnode = x;"));
    EXPECT_TRUE(has_line(text, "/*** Logic Equations ****/"));
    EXPECT_EQ(text.find("Subcircuits"), std::string::npos);
}

TEST(Cupl, PinsDeviceAndStatements)
{
    // The three items take different paths. "$device" fills the Device line of the header, "a"
    // gives a pin number whose leading blank is dropped, and the item with no name is copied as it
    // is into the section for property statements.
    constraint_t *c = constraint("$device", "p22v10", constraint("a", " 3", constraint(nullptr, "PROPERTY x;", nullptr)));
    // The last argument switches the declarations from Pinnode to Pin. Input a then shows its
    // number 3, while b has no constraint and gets a Pin line without a number.
    std::string text = write(logic, c, 1, 0, 1);
    EXPECT_TRUE(has_line(text, "Device     p22v10;"));
    EXPECT_TRUE(has_line(text, "  Pin 3 = a;"));
    EXPECT_TRUE(has_line(text, "  Pin = b;"));
    EXPECT_NE(text.find("\n/*** Statements from VHDL property attribute ****/\n\nPROPERTY x;\n"), std::string::npos);
}

TEST(Cupl, EquationsComputeTheNetwork)
{
    // The phase option may change how an equation is written but not what it computes, so both
    // settings are held against the same 16 input rows.
    for (int phase = 0; phase < 2; phase++) {
        std::string text = write(logic, nullptr, phase);
        SCOPED_TRACE(text);
        expect_same_function(logic, text, {"a", "b", "c", "d"});
        // The exclusive or keeps its operator.
        EXPECT_NE(equations_section(text).find(" $ "), std::string::npos);
    }
}

TEST(Cupl, CubeForms)
{
    // Several cubes: a multi-literal cube is parenthesised; as the only cube
    // it is not.
    std::string text = write(".model m\n.inputs a b c\n.outputs y z\n"
                             ".names a b c y\n10- 1\n--1 1\n.names a b z\n10 1\n.end\n",
                             nullptr, 0);
    // Here y is a & !b or c and z is a & !b alone, so the same cube appears once among several and
    // once by itself.
    std::string eqs = equations_section(text);
    EXPECT_NE(eqs.find("(a & !b)"), std::string::npos) << eqs;
    EXPECT_NE(eqs.find("   z = a & !b;"), std::string::npos) << eqs;
    // The "#" that joins cubes ends its line, and the next cube starts on a new, indented one.
    EXPECT_NE(eqs.find(" #\n      "), std::string::npos) << eqs;
}

TEST(Cupl, RegisterAsDotExtensions)
{
    // The latch is clocked by the rising edge of clk and has r as its asynchronous reset. Its
    // data, clock and reset should come out as three separate signals of q.
    const char *ff = ".model m\n.inputs a b clk r\n.outputs q\n"
                     ".names a b d\n1- 1\n-1 1\n"
                     ".latch d q re clk 4 r\n.end\n";
    // With polarity 1 the register is stored inverted, so clearing it means setting the stored bit
    // and the reset moves from q.ar to q.ap. The checks below expect q.d to stay a + b and the
    // reset signal to follow r in both cases.
    struct Case {
        int polarity;
        const char *reset;
    } cases[] = {{0, "q.ar"}, {1, "q.ap"}};
    for (const Case &c : cases) {
        std::string text = write(ff, nullptr, 1, c.polarity);
        SCOPED_TRACE(text);
        auto st = statements(equations_section(text));
        EXPECT_TRUE(st.count("q.d")) << "data";
        EXPECT_TRUE(st.count("q.ckmux")) << "clock straight from an input";
        EXPECT_TRUE(st.count(c.reset)) << c.reset;
        EXPECT_TRUE(has_line(text, "  Pinnode = q;"));
        // The data equation is the source's a + b.
        equations_t eq{cupl_ops(), st, {}};
        for (const auto &v : all_inputs({"a", "b", "clk", "r"})) {
            std::map<std::string, int> memo;
            EXPECT_EQ(eq.value("q.d", v, memo), v.at("a") | v.at("b"));
            EXPECT_EQ(eq.value(c.reset, v, memo), v.at("r"));
        }
    }
}

TEST(Cupl, FallingClockThroughAnInverter)
{
    // The falling clock comes from logic: q.ck, written inverted.
    const char *ff = ".model m\n.inputs a b clk\n.outputs q y\n"
                     ".names a b d\n11 1\n"
                     ".names clk a g\n11 1\n"
                     ".latch d q fe g 2\n"
                     ".names q a y\n10 1\n01 1\n.end\n";
    for (int phase = 0; phase < 2; phase++) {
        std::string text = write(ff, nullptr, phase);
        SCOPED_TRACE(text);
        auto st = statements(equations_section(text));
        ASSERT_TRUE(st.count("q.ck"));
        equations_t eq{cupl_ops(), st, {}};
        // The register output q is treated as one more free input, since y reads it and the
        // equations hold no value for it. This checks the logic around the register without any
        // clocking.
        for (const auto &v : all_inputs({"a", "b", "clk", "q"})) {
            std::map<std::string, int> memo;
            // The gated clock is clk & a. With both at 1, q.ck is 0, and when clk falls q.ck
            // rises, so a falling edge of the source becomes a rising edge in the output.
            EXPECT_EQ(eq.value("q.ck", v, memo), !(v.at("clk") & v.at("a")));
            EXPECT_EQ(eq.value("q.d", v, memo), v.at("a") & v.at("b"));
            EXPECT_EQ(eq.value("y", v, memo), v.at("q") ^ v.at("a"));
        }
    }
}

TEST(Cupl, DataSignalReadAsInternalFeedback)
{
    network_t *net = tv_eval::read_blif_string(".model m\n.inputs a b\n.outputs q.d w\n"
                                               ".names a b n\n11 1\n.names n q.d\n1 1\n"
                                               ".names n a w\n10 1\n01 1\n.end\n",
                                               "t");
    ASSERT_NE(net, nullptr);
    // The name "w" may belong to the output node or to the logic that drives it. The next step
    // goes from an output to its driver, so that n is the exclusive or in either case.
    node_t *w = network_find_node(net, "w");
    ASSERT_NE(w, nullptr);
    node_t *n = w->type == PRIMARY_OUTPUT ? w->fanin[0] : w;
    // The exclusive or reads input a and the internal signal, in an order the test does not rely
    // on. The fanin that is not a primary input is the one wanted.
    node_t *data = n->fanin[0]->type == PRIMARY_INPUT ? n->fanin[1] : n->fanin[0];
    // The same node is written twice. With flag 1 it is named as a value being read, "q.int", and
    // with flag 0 as the signal being defined, "q.d".
    std::string text = capture([&](FILE *fp) {
        io_set_line_wrap(nullptr, 0);
        cupl_write_name(fp, data, 1);
        io_fputs(fp, " ");
        cupl_write_name(fp, data, 0);
    });
    EXPECT_EQ(text, "q.int q.d");
    network_free(net);
}

TEST(Cupl, CombinationalFeedbackLatchBecomesAnEquation)
{
    // Signal f feeds its own logic: n is a & f, and the latch passes n back to f. This is a loop
    // without a clock, so it has to be written as an ordinary equation for f with no extension.
    const char *co = ".model m\n.inputs a b\n.outputs y\n"
                     ".names a f n\n11 1\n"
                     ".latch n f co NIL 3\n"
                     ".names f b y\n11 1\n.end\n";
    std::string text = write(co, nullptr, 1);
    SCOPED_TRACE(text);
    auto st = statements(equations_section(text));
    ASSERT_TRUE(st.count("f"));
    EXPECT_TRUE(has_line(text, "  Pinnode = f;"));
    // f's own equation, read with f as a free value, is a f.
    equations_t eq{cupl_ops(), {{"F", st["f"]}}, {}};
    for (const auto &v : all_inputs({"a", "f"})) {
        std::map<std::string, int> memo;
        EXPECT_EQ(eq.value("F", v, memo), v.at("a") & v.at("f"));
    }
}

TEST(Cupl, CleanExtensionsDropsSignalsStraightFromInputs)
{
    // Each row gives a source, the extension to look for and whether cleaning must remove it. The
    // second row has two registers: q is clocked straight from clk, but p uses clk & g, and that
    // one clock from logic is enough to keep q.ckmux too.
    struct Case {
        const char *blif;
        const char *extension;
        bool dropped;
    } cases[] = {
        // Clock straight from an input: .ckmux goes.
        {".model m\n.inputs a clk\n.outputs q\n.latch a q re clk 2\n.end\n", ".ckmux", true},
        // A plain .ck elsewhere keeps every .ckmux.
        {".model m\n.inputs a b clk g\n.outputs q p\n.names clk g k\n11 1\n"
         ".latch a q re clk 2\n.latch b p re k 2\n.end\n",
         ".ckmux", false},
        // An enable from logic keeps every .oe.
        {".model m\n.inputs a b e f\n.outputs y\n.names e f g\n11 1\n.latch a y th g 2\n.end\n", ".oe", false},
        {".model m\n.inputs a e\n.outputs y\n.latch a y tl e 2\n.end\n", ".oe", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blif);
        blif_design_t *design = read_design(c.blif, 1);
        ASSERT_NE(design, nullptr);
        // Exactly one of the two cleaning options is on in each row, the one for the extension
        // under test, so a signal cannot vanish because of the other.
        int ckmux = std::strcmp(c.extension, ".ckmux") == 0;
        std::string text = capture([&](FILE *fp) { write_cupl(fp, design, nullptr, 1, 0, ckmux, !ckmux, 0); });
        bool present = false;
        for (auto &st : statements(equations_section(text))) {
            const std::string &name = st.first;
            // The extension runs from the first dot to the end of the name and is compared whole,
            // so ".ck" does not count as ".ckmux".
            size_t dot = name.find('.');
            if (dot != std::string::npos && name.substr(dot) == c.extension)
                present = true;
        }
        EXPECT_EQ(present, !c.dropped) << text;
        blif_design_free(design);
    }
}

TEST(Cupl, RegistersSimulateLikeTheSource)
{
    // A two-bit counter with enable and asynchronous reset on pins q0, q1
    // and a carry from logic: the written registers (state read under the
    // pin names, next state from .d, reset from .ar) run cycle by cycle
    // against the source network.
    const char *counter = ".model cnt\n.inputs en clk r\n.outputs q0 q1 c\n"
                          ".names en q0 d0\n10 1\n01 1\n"
                          ".names en q0 q1 d1\n0-1 1\n-01 1\n110 1\n"
                          ".latch d0 q0 re clk 4 r\n"
                          ".latch d1 q1 re clk 4 r\n"
                          ".names q0 q1 en c\n111 1\n.end\n";
    std::vector<std::map<std::string, int>> in;
    // A fixed seed gives the same 40 cycles on each run, so a failing cycle number can be
    // reproduced. The unsigned arithmetic wraps by definition.
    unsigned seed = 7;
    for (int k = 0; k < 40; k++) {
        seed = seed * 1103515245u + 12345u;
        // Cycle 0 is always a reset, which brings the source and the written registers to the same
        // state. Later resets come now and then, when the shifted seed is a multiple of 13. The
        // clock stays 0 because each entry stands for a whole cycle and not for a clock level.
        in.push_back({{"en", (seed >> 16) & 1}, {"clk", 0}, {"r", k == 0 || (seed >> 20) % 13 == 0}});
    }
    network_t *source = tv_eval::read_blif_string(counter, "source");
    ASSERT_NE(source, nullptr);
    auto expected = tv_eval::simulate(source, in);
    network_free(source);
    for (int phase = 0; phase < 2; phase++) {
        std::string text = write(counter, nullptr, phase);
        SCOPED_TRACE(text);
        // The extra map tells the evaluator that q0.int and q1.int are the values of q0.d and
        // q1.d, as the writer may use such feedback names in other equations.
        equations_t eq{cupl_ops(), statements(equations_section(text)), {{"q0.int", "q0.d"}, {"q1.int", "q1.d"}}};
        std::map<std::string, int> state{{"q0", 0}, {"q1", 0}};
        for (size_t k = 0; k < in.size(); k++) {
            std::map<std::string, int> v = in[k];
            for (auto &s : state)
                v[s.first] = s.second;
            std::map<std::string, int> memo;
            // The reset is asynchronous, so it must reach the state before the outputs of this
            // cycle are read. Both v and state are changed, which lets the later equations see the
            // cleared bits.
            for (auto &s : state)
                if (eq.value(s.first + ".ar", v, memo))
                    v[s.first] = s.second = 0;
            // Values worked out before the reset may rest on the old q0 and q1, and they would be
            // returned again if the memo were kept.
            memo.clear();
            std::map<std::string, int> outputs{{"q0", v["q0"]}, {"q1", v["q1"]}, {"c", eq.value("c", v, memo)}};
            EXPECT_EQ(outputs, expected[k]) << "cycle " << k;
            // Both next values are computed from v, which still holds this cycle's state, as
            // registers on one clock do. With en 1, q0 1 and q1 0, q0.d is 0 and q1.d is 1, so the
            // count goes from 1 to 2. An active reset overrides the data and gives 0.
            std::map<std::string, int> next;
            for (auto &s : state)
                next[s.first] = eq.value(s.first + ".ar", v, memo) ? 0 : eq.value(s.first + ".d", v, memo);
            state = next;
        }
    }
}
