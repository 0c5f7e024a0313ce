// MINC writer: procedure and physical forms, declarations of registers,
// tri-states and nodes, the note on undefined procedures, instance calls,
// and the written equations parsed back and compared with the source.
#include "writer_util.h"

#include <cstring>
#include <regex>

#include "network_eval.h"
#include "report/compile_exit.h"

using namespace writer_test;

namespace {

// Runs the writer into memory and returns its text, or an empty string if the design could not be
// read. With pads 0 a model is written as a procedure, with pads 1 as a physical design without
// one.
std::string write(const std::string &blif, int pads, constraint_t *constraints = nullptr)
{
    blif_design_t *design = read_design(blif, 0);
    if (design == nullptr)
        return "";
    std::string text = capture([&](FILE *fp) { write_minc(fp, design, constraints, pads); });
    blif_design_free(design);
    return text;
}

// The statements of the text with comments dropped and IF blocks of a
// multiplexer or a synchronous set/reset turned into plain equations.
std::map<std::string, std::string> minc_statements(const std::string &text)
{
    std::string body;
    for (const std::string &l : lines(text)) {
        // A double quote starts a comment that runs to the end of the line. Comments go first, so
        // that words inside them cannot be taken for statements by the patterns below.
        size_t quote = l.find('"');
        body += (quote == std::string::npos ? l : l.substr(0, quote)) + "\n";
    }
    // The back reference \2 demands that both branches assign the same name. "IF s THEN w = b;
    // ELSE w = a; END IF;" becomes "w = (s * (b)) + (/s * (a));", which the evaluator can read as
    // one equation.
    std::regex mux("IF (\\S+) THEN\\n +(\\S+) = ([^;]+);\\n +ELSE\\n +\\2 = ([^;]+);\\n +END IF;");
    body = std::regex_replace(body, mux, "$2 = ($1 * ($3)) + (/$1 * ($4));");
    std::regex init("IF (\\S+) THEN\\n +(\\S+) = ([01]);\\n +ELSE\\n +\\2 = ([^;]+);\\n +END IF;");
    body = std::regex_replace(body, init, "$2 = ($1 * $3) + (/$1 * ($4));");
    std::map<std::string, std::string> out;
    for (auto &st : statements(body)) {
        if (st.first.find(' ') != std::string::npos || st.first.find('\n') != std::string::npos)
            continue; // declarations
        // The map is keyed by the assigned name, so a second assignment to a name would replace
        // the first.
        out[st.first] = st.second;
    }
    return out;
}

// Each output aims at one written form: y is an exclusive or, z its complement, w a multiplexer
// choosing b when s is 1 and a otherwise. The node t feeds both x and v.
const char *const minc_logic = ".model m\n.inputs a b c s\n.outputs x y z w v\n"
                               ".names a b t\n11 1\n"
                               ".names t c x\n1- 1\n-1 1\n"
                               ".names a b y\n10 1\n01 1\n"
                               ".names a c z\n11 1\n00 1\n"
                               ".names s a b w\n01- 1\n1-1 1\n"
                               ".names t c v\n0- 1\n-0 1\n.end\n";

} // namespace

TEST(Minc, OneModelIsOneProcedure)
{
    std::string text = write(minc_logic, 0);
    std::vector<std::string> l = lines(text);
    // Fatal, because the checks below index the first ten lines.
    ASSERT_GT(l.size(), 10u);
    EXPECT_EQ(l[0], "\"*******************************");
    EXPECT_EQ(l[1], "\"** Design Name :  m ");
    EXPECT_EQ(l[2], std::string("\"** Created by Tarnvel ") + compile_version + " ");
    // Just the start of this line is compared; the rest is left open.
    EXPECT_EQ(l[3].substr(0, 4), "\"** ");
    EXPECT_EQ(l[4], "\"*******************************");
    EXPECT_EQ(l[5], "\"***********************");
    EXPECT_EQ(l[6], "\"*     m");
    EXPECT_EQ(l[7], "\"***********************");
    EXPECT_EQ(l[8], "PROCEDURE m (");
    EXPECT_EQ(l[9], "    INPUT a, b, c, s;");
    // The first OUTPUT is indented by eight blanks and the following ones by four. The last one
    // ends in ");" since it closes the parameter list.
    EXPECT_NE(text.find("        OUTPUT x;\n    OUTPUT y;"), std::string::npos) << text;
    EXPECT_NE(text.find("    OUTPUT v);\n"), std::string::npos) << text;
    // "END m;" and two newlines make eight characters, so nothing may follow them.
    EXPECT_EQ(text.substr(text.size() - 8), "END m;\n\n") << text;
}

TEST(Minc, PhysicalDesignHasNoProcedure)
{
    std::string text = write(minc_logic, 1);
    EXPECT_EQ(text.find("PROCEDURE"), std::string::npos) << text;
    EXPECT_EQ(text.find("END m;"), std::string::npos) << text;
    EXPECT_TRUE(has_line(text, "INPUT a, b, c, s;")) << text;
    // Without a parameter list to close, the last output ends in a plain semicolon.
    EXPECT_TRUE(has_line(text, "    OUTPUT v;")) << text;
}

TEST(Minc, EquationsComputeTheNetwork)
{
    for (int pads = 0; pads < 2; pads++) {
        std::string text = write(minc_logic, pads);
        SCOPED_TRACE(text);
        auto st = minc_statements(text);
        equations_t eq{minc_ops(), st, {}};
        network_t *source = tv_eval::read_blif_string(minc_logic, "source");
        ASSERT_NE(source, nullptr);
        // Four inputs give 16 vectors, so the comparison is exhaustive.
        for (const auto &values : all_inputs({"a", "b", "c", "s"})) {
            // The network evaluator takes values by node and the equations take them by name, so
            // the same vector is handed over in both forms.
            std::unordered_map<node_t *, int> in;
            for (node_t *pi : tv_eval::list_nodes(source->pi))
                in[pi] = values.at(pi->name);
            auto v = tv_eval::evaluate(source, in);
            // Shared by the outputs of one vector, so a common node need not be evaluated twice.
            // It must start empty for the next vector, whose values differ.
            std::map<std::string, int> memo;
            for (node_t *po : tv_eval::list_nodes(source->po))
                EXPECT_EQ(eq.value(po->name, values, memo), v[po]) << po->name;
        }
        network_free(source);
        // Equal values would also result from plain sums of products, so the text is searched for
        // the operators and the IF block themselves.
        EXPECT_NE(text.find(" (+) "), std::string::npos);
        EXPECT_NE(text.find(" /(+) "), std::string::npos);
        EXPECT_NE(text.find("  IF s THEN\n"), std::string::npos);
    }
}

TEST(Minc, RegisterDeclarations)
{
    const char *ff = ".model m\n.inputs a b clk s r e\n.outputs w y\n"
                     ".names a b d\n11 1\n"
                     ".latch d q re clk 6 s r\n"
                     ".names q w\n0 1\n"
                     ".latch a l al e 4 r\n"
                     ".names l b y\n10 1\n01 1\n.end\n";
    std::string text = write(ff, 0);
    SCOPED_TRACE(text);
    // The register's data equation carries its name.
    EXPECT_TRUE(has_line(text, "D_FLOP NODE q CLOCKED_BY clk PRESET_BY s RESET_BY r;"));
    // The active-low latch is declared through the complement of its clock, /e.
    EXPECT_TRUE(has_line(text, "D_LATCH NODE l CLOCKED_BY /e RESET_BY r;"));
    auto st = minc_statements(text);
    ASSERT_TRUE(st.count("q"));
    // The data equation is evaluated on its own under another name, with a and b as inputs, and
    // must give their AND.
    equations_t eq{minc_ops(), {{"Q", st["q"]}}, {}};
    for (const auto &v : all_inputs({"a", "b"})) {
        std::map<std::string, int> memo;
        EXPECT_EQ(eq.value("Q", v, memo), v.at("a") & v.at("b"));
    }
}

// Here the latch has the value 0 with r, and the reset becomes part of the data equation. The
// value 4 in the register test gives a RESET_BY clause in the declaration instead.
TEST(Minc, SynchronousResetWrittenAsIf)
{
    const char *ff = ".model m\n.inputs a b clk r\n.outputs y\n"
                     ".names a b d\n11 1\n"
                     ".latch d q re clk 0 r\n.names q y\n0 1\n.end\n";
    std::string text = write(ff, 0);
    EXPECT_NE(text.find("  IF r THEN\n    q = 0;\n  ELSE\n    q = "), std::string::npos) << text;
    EXPECT_NE(text.find("  END IF;\n"), std::string::npos) << text;
}

// The enable belongs to the declaration of the output, while the data still needs an equation of
// its own under y.
TEST(Minc, TristateOutputEnabledBy)
{
    const char *tri = ".model m\n.inputs a b e\n.outputs y\n"
                      ".names a b d\n11 1\n"
                      ".latch d y th e 2\n.end\n";
    std::string text = write(tri, 0);
    EXPECT_NE(text.find("    OUTPUT y ENABLED_BY /e);"), std::string::npos) << text;
    auto st = minc_statements(text);
    ASSERT_TRUE(st.count("y")) << text;
}

TEST(Minc, NodeStatementsHoldAtMost51Names)
{
    // 52 AND nodes each read by two outputs: all are declared nodes.
    std::string blif = ".model m\n.inputs c d";
    for (int i = 0; i < 52; i++)
        blif += " a" + std::to_string(i) + " b" + std::to_string(i);
    blif += "\n.outputs";
    for (int i = 0; i < 52; i++)
        blif += " y" + std::to_string(i) + " z" + std::to_string(i);
    blif += "\n";
    for (int i = 0; i < 52; i++) {
        std::string k = std::to_string(i);
        blif += ".names a" + k + " b" + k + " x" + k + "\n11 1\n";
        blif += ".names x" + k + " c y" + k + "\n11 1\n";
        blif += ".names x" + k + " d z" + k + "\n11 1\n";
    }
    blif += ".end\n";
    std::string text = write(blif, 0);
    // Statements may wrap over lines: count up to each ";".
    std::vector<size_t> counts;
    // The leading newline keeps "D_FLOP NODE" and "D_LATCH NODE" out of the count. The search
    // resumes one character later so that it does not find the same statement again.
    for (size_t at = text.find("\nNODE "); at != std::string::npos; at = text.find("\nNODE ", at + 1)) {
        std::string st = text.substr(at, text.find(';', at) - at);
        // Names are separated by commas, so 50 commas mean 51 names. The 52nd node then needs a
        // second statement, which has no comma and counts as 1.
        counts.push_back(std::count(st.begin(), st.end(), ',') + 1);
    }
    EXPECT_EQ(counts, (std::vector<size_t>{51, 1})) << text;
}

TEST(Minc, UndefinedProcedureNoteAndCall)
{
    // The .subckt lines are all the writer has to go by for bb: "-" marks an input and "+" an
    // output, which gives the ports x, k and q.
    const char *design = ".model top\n.inputs a b\n.outputs y\n"
                         ".subckt bb u1 x=-a k=-b q=+t\n"
                         ".subckt bb u2 x=-b k=-a q=+t2\n"
                         ".names t t2 y\n11 1\n.end\n";
    std::string text = write(design, 0);
    SCOPED_TRACE(text);
    size_t note = text.find("\"***!!!!!NOTE!!!!!***\n\"The procedure 'bb' is used but not defined.\n");
    ASSERT_NE(note, std::string::npos);
    // "NOTE" begins at note + 9, so starting at note + 10 skips the first one. The closing line
    // has three exclamation marks instead of five and does not match, so a hit would be a second
    // note for the second instance.
    EXPECT_EQ(text.find("NOTE!!!!!", note + 10), std::string::npos) << "one note per model";
    EXPECT_NE(text.find("\"PROCEDURE bb (\n\"    INPUT x, k;\n\"    OUTPUT q);\n\"***!!!END NOTE!!!***\n"),
              std::string::npos);
    // The calls give the actuals of the inputs, then of the outputs.
    std::regex call("  u1 : bb \\(([^,]+),([^,]+),([^)]+)\\);");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, call));
    auto st = minc_statements(text);
    equations_t eq{minc_ops(), st, {}};
    for (const auto &v : all_inputs({"a", "b"})) {
        std::map<std::string, int> memo;
        // An actual may be written as an input or as some node equal to it, so its value is
        // compared and not its text. For u1, x is a and k is b.
        EXPECT_EQ(eq.value(m[1].str(), v, memo), v.at("a"));
        EXPECT_EQ(eq.value(m[2].str(), v, memo), v.at("b"));
    }
}

TEST(Minc, PropertyStatements)
{
    // The second field holds the text, which has to appear unchanged on lines of its own, outside
    // the comment that introduces it.
    constraint_t c{nullptr, const_cast<char *>("MAX_PTERMS 8;"), 0, nullptr};
    std::string text = write(minc_logic, 0, &c);
    EXPECT_NE(text.find("\n\"**Value of VHDL property attribute :\n\nMAX_PTERMS 8;\n\n"), std::string::npos) << text;
}

TEST(Minc, ChildProcedureCalledWithItsPortOrder)
{
    // The instance lists k before x while the model declares x before k. Since a call passes its
    // actuals by position, following the instance's order would swap a and b and give b AND NOT a.
    const char *design = ".model top\n.inputs a b c\n.outputs y\n"
                         ".subckt sub u1 k=-b x=-a q=+t\n"
                         ".names t c y\n10 1\n01 1\n.end\n"
                         ".model sub\n.inputs x k\n.outputs q\n.names x k q\n10 1\n.end\n";
    std::string text = write(design, 0);
    SCOPED_TRACE(text);
    size_t sub = text.find("PROCEDURE sub (");
    size_t top = text.find("PROCEDURE top (");
    ASSERT_NE(sub, std::string::npos);
    ASSERT_NE(top, std::string::npos);
    EXPECT_LT(sub, top) << "children first";
    EXPECT_NE(text.find("    INPUT x, k;\n        OUTPUT q);"), std::string::npos);
    // Simulate through the call: the child's inputs in its port order, then
    // its output.
    std::regex call("  u1 : sub \\(([^,]+),([^,]+),([^)]+)\\);");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, call));
    // Each procedure is parsed from its own stretch of text, because names are local to it and the
    // same name could otherwise overwrite the other's equation.
    auto child = minc_statements(text.substr(sub, top - sub));
    auto parent = minc_statements(text.substr(top));
    equations_t ceq{minc_ops(), child, {}};
    equations_t peq{minc_ops(), parent, {}};
    for (const auto &v : all_inputs({"a", "b", "c"})) {
        std::map<std::string, int> memo;
        int x = peq.value(m[1].str(), v, memo);
        int k = peq.value(m[2].str(), v, memo);
        std::map<std::string, int> cmemo;
        int q = ceq.value("q", {{"x", x}, {"k", k}}, cmemo);
        std::map<std::string, int> with_q = v;
        // The parent has no equation for the net driven by the call, so the child's result is
        // supplied like an input. A new memo is needed because the first was filled before that
        // value was known.
        with_q[m[3].str()] = q;
        std::map<std::string, int> memo2;
        EXPECT_EQ(peq.value("y", with_q, memo2), (v.at("a") & !v.at("b")) ^ v.at("c"));
    }
}

TEST(Minc, PhysicalBidirectionalAndTristatePins)
{
    // p is a bidirectional pin (its input side *p); y a tri-state pin whose
    // data also feeds logic, so the tri-state stays as a node.
    const char *design = ".model m\n.inputs a e *p\n.outputs p y z\n"
                         ".names a p\n1 1\n"
                         ".names a *p d\n11 1\n"
                         ".latch d y th e 2\n"
                         ".names d z\n0 1\n.end\n";
    std::string text = write(design, 1);
    SCOPED_TRACE(text);
    EXPECT_TRUE(has_line(text, "INPUT a, e;"));
    EXPECT_TRUE(has_line(text, "BIPUT p;"));
    EXPECT_TRUE(has_line(text, "    BIPUT y ENABLED_BY /e;"));
    EXPECT_EQ(text.find("OUTPUT p"), std::string::npos);
    // The pin's input side is read under the pin's name.
    auto st = minc_statements(text);
    std::string reads_pin;
    // Either order of the operands is accepted. What matters is that the AND reads "p" and not the
    // separate name of the pin's input side.
    for (auto &s : st)
        if (s.second.find("a * p") != std::string::npos || s.second.find("p * a") != std::string::npos)
            reads_pin = s.first;
    EXPECT_FALSE(reads_pin.empty());
    EXPECT_EQ(text.find("_p"), std::string::npos);
    // Each node is declared once.
    size_t node = text.find("\nNODE ");
    ASSERT_NE(node, std::string::npos);
    // "\nNODE " is six characters long, so the names start at node + 6 and run up to the
    // semicolon.
    std::string decl = text.substr(node + 6, text.find(';', node) - node - 6);
    std::set<std::string> names;
    std::stringstream in(decl);
    for (std::string n; std::getline(in, n, ',');) {
        // A long declaration wraps over lines, so a name may follow a blank or a newline; without
        // trimming, two spellings of one name would count as different.
        n.erase(0, n.find_first_not_of(" \n"));
        EXPECT_TRUE(names.insert(n).second) << n;
    }
}

TEST(Minc, TristateReadingItsOwnPinStaysALatch)
{
    // The data of the tri-state reads the pin it drives: joining them would
    // close a loop, so it is written as a node instead.
    const char *design = ".model m\n.inputs a e\n.outputs y\n"
                         ".names a y d\n11 1\n"
                         ".latch d y th e 2\n.end\n";
    std::string text = write(design, 0);
    EXPECT_NE(text.find("    OUTPUT y ENABLED_BY /e);"), std::string::npos) << text;
    // Reaching the end line shows that the writer got through the whole model in spite of the
    // loop.
    EXPECT_NE(text.find("END m;"), std::string::npos) << text;
}

TEST(Minc, RegistersSimulateLikeTheSource)
{
    // The counter of the CUPL test: registers declared with D_FLOP, their
    // data equations under their names, pins assigned from them; run cycle
    // by cycle against the source network.
    const char *counter = ".model cnt\n.inputs en clk r\n.outputs q0 q1 c\n"
                          ".names en q0 d0\n10 1\n01 1\n"
                          ".names en q0 q1 d1\n0-1 1\n-01 1\n110 1\n"
                          ".latch d0 q0 re clk 4 r\n"
                          ".latch d1 q1 re clk 4 r\n"
                          ".names q0 q1 en c\n111 1\n.end\n";
    std::vector<std::map<std::string, int>> in;
    unsigned seed = 11;
    for (int k = 0; k < 40; k++) {
        seed = seed * 1103515245u + 12345u;
        // Reset is 1 in cycle 0, so both sides start from a known state, and comes back now and
        // then later. The clock stays 0, since each vector stands for one step of the registers.
        in.push_back({{"en", (seed >> 16) & 1}, {"clk", 0}, {"r", k == 0 || (seed >> 20) % 13 == 0}});
    }
    network_t *source = tv_eval::read_blif_string(counter, "source");
    ASSERT_NE(source, nullptr);
    auto expected = tv_eval::simulate(source, in);
    network_free(source);
    for (int pads = 0; pads < 2; pads++) {
        std::string text = write(counter, pads);
        SCOPED_TRACE(text);
        std::map<std::string, std::string> resets; // register -> reset signal
        std::regex flop("D_FLOP NODE (\\S+) CLOCKED_BY clk RESET_BY (\\S+);");
        for (std::sregex_iterator it(text.begin(), text.end(), flop), end; it != end; ++it)
            resets[(*it)[1].str()] = (*it)[2].str();
        // Both registers must have matched the pattern, or the loops below would run over too few
        // of them.
        ASSERT_EQ(resets.size(), 2u);
        auto st = minc_statements(text);
        std::map<std::string, int> state;
        for (auto &r : resets) {
            ASSERT_TRUE(st.count(r.first)) << r.first;
            // The register's own name is freed so that reading it yields the stored state and not
            // the equation. The new key contains a blank, and minc_statements drops such keys, so
            // it cannot clash with a parsed name.
            st["next " + r.first] = st[r.first]; // the data equation, read as the next state
            st.erase(r.first);
            state[r.first] = 0;
        }
        equations_t eq{minc_ops(), st, {}};
        for (size_t k = 0; k < in.size(); k++) {
            std::map<std::string, int> v = in[k];
            // The reset acts at once: the state is cleared before the outputs are evaluated, so
            // they show 0 in the same cycle.
            for (auto &s : state)
                if (v[resets[s.first]])
                    s.second = 0;
            for (auto &s : state)
                v[s.first] = s.second;
            std::map<std::string, int> memo;
            std::map<std::string, int> outputs;
            for (const char *o : {"q0", "q1", "c"})
                outputs[o] = eq.value(o, v, memo);
            EXPECT_EQ(outputs, expected[k]) << "cycle " << k;
            // The next values are collected separately and taken over together. If q0 were updated
            // first, the data equation of q1 would read the new q0 instead of the old one.
            std::map<std::string, int> next;
            // A register held in reset also enters the next cycle with 0, whatever its data
            // equation says.
            for (auto &s : state)
                next[s.first] = v[resets[s.first]] ? 0 : eq.value("next " + s.first, v, memo);
            state = next;
        }
    }
}
