// The passes and reports of the netlist phase and the unit scripts: latch
// rewrites checked by cycle simulation before and after, instance names,
// design statistics (flattened and kept hierarchies must agree), the
// sequential-element listing, the tri-state checks and the removal of unused
// macro instances.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "network_eval.h"
#include "report/compile_exit.h"
#include "driver/window.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

namespace {

// getline strips the newline, so the BLIF text goes in line by line. A last line without a newline
// is still added, and an empty string gives a buffer with no lines. The caller frees the buffer.
text_buffer_t *blif_buffer_of(const std::string &blif)
{
    text_buffer_t *text = text_buffer_new();
    std::istringstream in(blif);
    for (std::string line; std::getline(in, line);)
        text_buffer_append(text, line.c_str(), 1);
    return text;
}

// Parses a BLIF string through the global blif_input_buffer, which is why no file is passed.
// Failure is reported with EXPECT, so the function still returns. Callers must therefore test the
// pointer before using it, and release the design with blif_design_free.
blif_design_t *read_design(const std::string &blif, int flatten)
{
    blif_input_buffer = blif_buffer_of(blif);
    read_set_file_name("passes");
    // Cleared first so that a failure message printed below comes from this read and not from an
    // earlier one.
    error_buffer_reset();
    blif_design_t *design = nullptr;
    int result = read_blif_hierarchy(nullptr, &design, flatten, 1);
    text_buffer_free(blif_input_buffer);
    // The global must not keep pointing at the freed buffer, because the next reader would use it.
    blif_input_buffer = nullptr;
    // Streaming a null char pointer would put the stream in a failed state, so a missing error
    // text becomes an empty string.
    EXPECT_EQ(result, 1) << (error_buffer_text() ? error_buffer_text() : "");
    return design;
}

// The transcript's complete lines since the last reset, right column
// dropped.
std::string transcript_lines()
{
    std::string text;
    // The walk copies the lines and leaves them in the transcript. A test that makes two reports
    // has to call free_transcript between them, or the second comparison sees both. The length
    // comes from text_length, not from a terminator.
    for (const transcript_line_t *l = transcript_state()->first; l != nullptr; l = l->next)
        text += std::string(l->text, static_cast<size_t>(l->text_length)) + "\n";
    return text;
}

// Collects the latch pointers in the network's list order, which the tests rely on when they
// compare vectors. The latches stay owned by the network, so the result is fetched after a pass
// has run and dropped before the design is freed.
std::vector<latch_t *> latches_of(network_t *network)
{
    std::vector<latch_t *> out;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

// Gives each test fresh compile globals, a started optimiser and an empty transcript. TearDown
// undoes this in the opposite order, releasing the transcript and the optimiser before the globals
// are reset once more.
class Passes : public ::testing::Test {
protected:
    void SetUp() override
    {
        compile_globals_reset();
        optimizer_init();
        free_transcript();
    }
    void TearDown() override
    {
        free_transcript();
        optimizer_end();
        compile_globals_reset();
    }
};

// One row of the rewrite table: the latch line put into a common model, the pass run on it, and
// what the single latch must look like afterwards.
struct RewriteCase {
    const char *name;
    const char *latch_line;
    std::function<void(network_t *)> pass;
    // Expected initial_value. As the rows and the statistics test show, 0 is a synchronous reset,
    // 1 a synchronous set, 2 neither, 4 an asynchronous reset and 5 an asynchronous preset.
    int code_after;
    // Expected instance name. A pass that renames turns q<0> into q_not<0>, since the latch then
    // stores the complement; the others must keep q<0>.
    const char *instance_after;
    bool skip_first_cycle;  // the new init code leaves the first value open
};

// Runs one pass per row on a one-latch network and compares 200 simulated cycles before and after.
// The data is a XOR b, and the outputs are q AND a and q OR b. With a=1 and b=0 both outputs equal
// q, so a complement that was not compensated would show at once.
TEST_F(Passes, LatchRewritesKeepTheSequentialBehaviour)
{
    // Rows whose code stays the same check the limits of a pass. For example,
    // invert_flip_flop_presets meets an "ah" level latch with code 5 and must leave both the 5 and
    // the name q<0> as they were.
    const RewriteCase cases[] = {
        {"flip-flop preset to reset", ".latch d q re clk 5 s", invert_flip_flop_presets, 4, "q_not<0>", false},
        {"level latch preset to reset", ".latch d q ah clk 5 s", invert_level_latch_presets, 4, "q_not<0>", false},
        {"flip-flop synchronous reset to set", ".latch d q re clk 0 s", invert_flip_flop_sync_resets, 1, "q_not<0>",
         false},
        {"synchronous reset with enable to set", ".latch d q fe clk 0 s e", invert_flip_flop_sync_resets, 1,
         "q_not<0>", false},
        {"any preset to reset, names kept", ".latch d q re clk 1 s", network_invert_preset_latches, 0, "q<0>", false},
        {"level latch asynchronous preset, names kept", ".latch d q al clk 5 s", network_invert_preset_latches, 4,
         "q<0>", false},
        {"level latches are no flip-flops", ".latch d q ah clk 5 s", invert_flip_flop_presets, 5, "q<0>", false},
        {"flip-flops are no level latches", ".latch d q re clk 5 s", invert_level_latch_presets, 5, "q<0>", false},
        {"asynchronous reset is left alone", ".latch d q re clk 4 s", network_invert_preset_latches, 4, "q<0>",
         false},
        {"synchronous reset folded into the data", ".latch d q re clk 0 s", fold_sync_init_into_data, 2, "q<0>",
         false},
        {"synchronous set folded into the data", ".latch d q ah clk 1 s", fold_sync_init_into_data, 2, "q<0>", true},
        {"asynchronous reset is not folded", ".latch d q re clk 4 s", fold_sync_init_into_data, 4, "q<0>", false},
    };
    for (const RewriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The .loc line names the instance q<0> while the net is called q, so the name check below
        // concerns the instance name and not the net.
        std::string text = std::string(".model t\n.inputs a b s e clk\n.outputs o1 o2\n.names a b d\n10 1\n01 1\n") +
                           ".loc t.vhd 3 q<0>\n" + c.latch_line + "\n.names q a o1\n11 1\n.names q b o2\n1- 1\n-1 1\n" +
                           ".end\n";
        blif_design_t *design = read_design(text, 1);
        ASSERT_NE(design, nullptr);
        network_t *network = design->network;
        // The checks after the pass look at the first latch alone, so there must be exactly one
        // here and again after the pass.
        ASSERT_EQ(list_length(network->latches), 1);
        // The fixed seed gives every row the same stimulus and makes a failure repeatable.
        std::mt19937 rng(7);
        std::vector<std::map<std::string, int>> vectors;
        for (int cycle = 0; cycle < 200; cycle++) {
            std::map<std::string, int> v;
            // Each vector is one cycle. The enable e is driven in all rows, though just one latch
            // line uses it; clk gets no entry.
            for (const char *in : {"a", "b", "s", "e"})
                v[in] = static_cast<int>(rng() & 1);
            vectors.push_back(v);
        }
        // The reference trace must be taken now, because the pass changes the network in place.
        auto before = tv_eval::simulate(network, vectors);
        c.pass(network);
        error_buffer_reset();
        // network_check verifies the structure before the latch is inspected, so a broken link
        // shows up here with its message instead of as a strange trace.
        EXPECT_TRUE(network_check(network)) << error_buffer_text();
        ASSERT_EQ(list_length(network->latches), 1);
        latch_t *l = latches_of(network)[0];
        EXPECT_EQ(l->initial_value, c.code_after);
        ASSERT_NE(l->instance_name, nullptr);
        EXPECT_STREQ(l->instance_name, c.instance_after);
        // Code 2 has no set or reset, so the latch must not keep a link to the old control net
        // after folding.
        if (c.code_after == 2) {
            EXPECT_EQ(l->init, nullptr);
        }
        auto after = tv_eval::simulate(network, vectors);
        // In the folded synchronous set row the comparison starts at cycle 1, since code 2 no
        // longer fixes the value of cycle 0. The other rows compare from cycle 0.
        for (size_t i = c.skip_first_cycle ? 1 : 0; i < before.size(); i++)
            ASSERT_EQ(before[i], after[i]) << "cycle " << i;
        blif_design_free(design);
    }
}

// Several latches in one network, one data the complement of another's:
// every qualifying latch is rewritten once and the behaviour is kept.
TEST_F(Passes, RewritesOfManyLatches)
{
    // q and r both have code 5 and share the control s, but use opposite clock edges and
    // complementary data, d and nd. The latch w has code 2, so neither pass may touch it. The
    // three outputs pair the latches in different functions, which exposes a wrong polarity in any
    // of them.
    const char *text = ".model t\n.inputs a b s clk\n.outputs o1 o2 o3\n.names a b d\n11 1\n.names d nd\n0 1\n"
                       ".loc t.vhd 1 q<0>\n.latch d q re clk 5 s\n.loc t.vhd 2 r<1>\n.latch nd r fe clk 5 s\n"
                       ".loc t.vhd 3 w\n.latch a w re clk 2\n"
                       ".names q r o1\n10 1\n01 1\n.names r w o2\n11 1\n.names q w o3\n1- 1\n-1 1\n.end\n";
    // The two passes make the same change of code and differ in naming, so one network serves
    // both. It is read again for each, since the pass modifies it.
    for (auto pass : {invert_flip_flop_presets, network_invert_preset_latches}) {
        blif_design_t *design = read_design(text, 1);
        ASSERT_NE(design, nullptr);
        network_t *network = design->network;
        std::mt19937 rng(11);
        std::vector<std::map<std::string, int>> vectors;
        // s is 1 in about one cycle of eight. An asynchronous preset active half the time would
        // hide much of the data path. The entries of a braced list are evaluated left to right, so
        // the random sequence is well defined.
        for (int cycle = 0; cycle < 200; cycle++)
            vectors.push_back({{"a", int(rng() & 1)}, {"b", int(rng() & 1)}, {"s", int((rng() & 7) == 0)}});
        auto before = tv_eval::simulate(network, vectors);
        pass(network);
        error_buffer_reset();
        EXPECT_TRUE(network_check(network)) << error_buffer_text();
        // One "name:code" string per latch, in list order, so the expected vectors also check that
        // the rewrite keeps the order q, r, w.
        std::vector<std::string> summary;
        for (latch_t *l : latches_of(network))
            summary.push_back(std::string(l->instance_name) + ":" + std::to_string(l->initial_value));
        // Both passes turn the two 5s into 4s and leave w at 2. The first also renames the
        // rewritten latches; the second keeps r<1> and q<0>.
        if (pass == invert_flip_flop_presets)
            EXPECT_EQ(summary, (std::vector<std::string>{"q_not<0>:4", "r_not<1>:4", "w:2"}));
        else
            EXPECT_EQ(summary, (std::vector<std::string>{"q<0>:4", "r<1>:4", "w:2"}));
        EXPECT_EQ(tv_eval::simulate(network, vectors), before);
        blif_design_free(design);
    }
}

// Checks how a name for a complemented signal is formed and how it gives way when the network
// already contains that name. The steps build on each other: every name taken stays in the network
// for the later calls.
TEST_F(Passes, NotNamesAvoidTakenNames)
{
    network_t *network = network_alloc();
    // Passes a fresh copy of the name and frees just the returned string. A null result is turned
    // into "(null)" so that it can be compared like the others.
    auto name = [&](const char *n) {
        char *r = make_not_name(network, n ? dup_string(n) : nullptr);
        std::string s = r ? r : "(null)";
        std::free(r);
        return s;
    };
    // Occupies a name by adding a primary input that carries it, which is enough for make_not_name
    // to see it as taken.
    auto take = [&](const char *n) {
        node_t *pi = node_allocate();
        pi->name = dup_string(n);
        network_add_primary_input(network, pi);
    };
    EXPECT_EQ(name(nullptr), "(null)");
    // The suffix goes before the first subscript, so a<1><2> gives a_not<1><2>, while a plain name
    // such as cnt gets it at the end.
    EXPECT_EQ(name("q<0>"), "q_not<0>");
    EXPECT_EQ(name("cnt"), "cnt_not");
    EXPECT_EQ(name("a<1><2>"), "a_not<1><2>");
    take("q_not<0>");
    // Once q_not<0> exists, the fallback is an underscore before the subscript. With q_<0> taken
    // as well, another underscore is added, giving q__<0>.
    EXPECT_EQ(name("q<0>"), "q_<0>");
    take("q_<0>");
    EXPECT_EQ(name("q<0>"), "q__<0>");
    take("cnt_not");
    EXPECT_EQ(name("cnt"), "cnt_");
    network_free(network);
}

// Eight kinds of storage, one of each, each feeding the outputs.
const char *storage_top =
    ".model top\n.inputs d1 d2 d3 d4 d5 d6 d7 d8 clk r p e g en\n"
    ".outputs o1 o2 o3 o4 o5 o6 o7 o8\n"
    ".latch d1 q1 re clk 2\n.latch d2 q2 re clk 0 r\n.latch d3 q3 fe clk 4 r\n"
    ".latch d4 q4 re clk 0 r e\n.latch d5 q5 ah g 2\n.latch d6 q6 th en 2\n"
    ".latch d7 q7 re clk 6 p r\n.latch d8 q8 re clk 2 e\n"
    ".names q1 q2 o1\n11 1\n.names q3 q4 o2\n1- 1\n-1 1\n.names q5 o5\n1 1\n.names q6 o6\n1 1\n"
    ".names q7 d1 o7\n10 1\n.names q8 d2 o8\n11 1\n.names d1 o3\n1 1\n.names d2 o4\n1 1\n.end\n";

// Each latch of storage_top must land in a line of its own: q6 is the tri-state, q2 the
// synchronous reset, q3 the asynchronous reset, q7 the preset with reset, q1 the plain flip-flop,
// q4 the reset with enable, q8 the enable alone and q5 the level latch.
TEST_F(Passes, StatisticsCountEveryKindOfStorage)
{
    blif_design_t *design = read_design(storage_top, 1);
    ASSERT_NE(design, nullptr);
    design_statistics_prepare(design);
    // The last argument picks the unit of the area line: 0 gives two-input gates, 1 gives LUTs.
    design_statistics_report(design, 0);
    // Literals: q1 q2, q3 + q4, q7 d1', q8 d2: 8, so 4 two-input gates.
    EXPECT_EQ(transcript_lines(), "   tri-states = 1\n"
                                  "   flip flops with synchronous reset = 1\n"
                                  "   flip flops with asynchronous reset = 1\n"
                                  "   flip flops with asynchronous preset, reset = 1\n"
                                  "   flip flops with no set or reset = 1\n"
                                  "   flip flops with synchronous reset, clock enable = 1\n"
                                  "   flip flops with no set or reset, clock enable = 1\n"
                                  "   latches with no set or reset = 1\n"
                                  "   combinational logic area estimate = 4 two input gates\n");
    // Without this the second report would be added behind the first, and the text searched below
    // would contain both.
    free_transcript();
    design_statistics_prepare(design);
    design_statistics_report(design, 1);
    std::string lut = transcript_lines();
    // The four LUTs match the four two-input functions o1, o2, o7 and o8; outputs that merely copy
    // a signal add nothing.
    EXPECT_NE(lut.find("   combinational logic area estimate = 4 LUTs\n"), std::string::npos) << lut;
    blif_design_free(design);
}

TEST_F(Passes, StatisticsOfLogicAloneAndOfNothing)
{
    // Seven AND/OR nodes and three buffers (kept: they drive internal nodes).
    const char *logic = ".model l\n.inputs a b c\n.outputs y\n"
                        ".names a b n1\n11 1\n.names b c n2\n1- 1\n-1 1\n.names a c n3\n10 1\n"
                        ".names n1 n2 n4\n11 1\n.names n3 n4 n5\n1- 1\n-1 1\n.names n5 a n6\n01 1\n"
                        ".names n6 b n7\n1- 1\n-1 1\n.names n7 y\n1 1\n.end\n";
    blif_design_t *design = read_design(logic, 1);
    ASSERT_NE(design, nullptr);
    network_t *network = design->network;
    // The reader may have merged n7 into the output, so a null result is accepted here and the
    // real driver is taken from the fanin of y.
    node_t *n7 = network_find_node(network, "n7");
    node_t *y = network_find_node(network, "y");
    ASSERT_NE(y, nullptr);
    node_t *driver = node_get_fanin(y, 0);
    ASSERT_TRUE(n7 == nullptr || driver == n7);
    // Three buffers in a row between the logic and the output.
    node_t *last = driver;
    // Each round makes a positive literal of the previous node, so the result is a chain of three
    // buffers hanging on the driver.
    for (int i = 0; i < 3; i++) {
        node_t *buffer = node_literal(last, 1);
        network_add_node(network, buffer);
        last = buffer;
    }
    // The output moves to the end of the chain after all buffers exist. Were it moved earlier, the
    // later buffers would lead nowhere.
    node_swap_fanin(y, driver, last);
    design_statistics_prepare(design);
    design_statistics_report(design, 1);
    // Seven nodes, n1 to n7, give seven LUTs, so the chain of buffers costs nothing. There is no
    // storage, hence no other line.
    EXPECT_EQ(transcript_lines(), "   combinational logic area estimate = 7 LUTs\n");
    blif_design_free(design);

    free_transcript();
    // A design that is a single wire has neither storage nor logic, and the report then writes no
    // line at all, not an estimate of zero.
    blif_design_t *wire = read_design(".model w\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n", 1);
    design_statistics_prepare(wire);
    design_statistics_report(wire, 0);
    EXPECT_EQ(transcript_lines(), "");
    blif_design_free(wire);
}

TEST_F(Passes, HierarchyCountsEachInstanceFlatOrNot)
{
    // Each cell holds one flip-flop with asynchronous reset and one AND of two literals, which is
    // one gate. Two instances therefore give 2 flip-flops and 2 gates. M9 has no model in the text
    // and counts as the single macrocell.
    const std::string text = ".model top\n.inputs a b clk\n.outputs y z w\n"
                             ".subckt cell u1 d=-a c=-clk q=+y\n.subckt cell u2 d=-b c=-clk q=+z\n"
                             ".macro M9 m1 i=-a o=+w\n.end\n"
                             ".model cell\n.inputs d c\n.outputs q\n.latch d s re c 4 d\n"
                             ".names s d q\n11 1\n.end\n";
    // The same expected text serves both rounds: counting through kept models must multiply by the
    // instances just as flattening does.
    for (int flatten = 1; flatten >= 0; flatten--) {
        SCOPED_TRACE(flatten ? "flattened" : "kept as models");
        free_transcript();
        blif_design_t *design = read_design(text, flatten);
        ASSERT_NE(design, nullptr);
        design_statistics_prepare(design);
        design_statistics_report(design, 0);
        EXPECT_EQ(transcript_lines(), "   flip flops with asynchronous reset = 2\n"
                                      "   macrocell instances = 1\n"
                                      "   combinational logic area estimate = 2 two input gates\n");
        blif_design_free(design);
    }
}

TEST_F(Passes, SequentialElementListing)
{
    // The latch lines cover the ways a name is written: a path with a subscript, top/u1/cnt<3>, is
    // listed as "cnt 3"; the bracketed [700] becomes [anonymous]; and *tq loses its star.
    const std::string text =
        ".model top\n.inputs d1 d2 d3 clk r r2 e en\n.outputs o1 o2 o3 o4 x/o5\n"
        ".loc cnt.vhd 12 x\n.latch d1 top/u1/cnt<3> re clk 0 r e\n"
        ".latch d2 [700] ah clk 6 r r2 e\n"
        ".latch d3 *tq th en 2\n"
        ".latch d1 w re clk 2\n"
        ".latch d2 v re clk 2\n.names v x/o5\n1 1\n"
        ".names top/u1/cnt<3> [700] o1\n11 1\n.names *tq d1 o2\n11 1\n.names w o4\n1 1\n"
        ".names d2 d3 o3\n11 1\n.pmacro PM p1 i=d1 o=+m\n.macro MM m1 i=d2\n.subckt SS s1 i=d3\n.end\n";
    blif_design_t *design = read_design(text, 1);
    ASSERT_NE(design, nullptr);
    char *report = report_sequential_elements(design);
    ASSERT_NE(report, nullptr);
    // w feeds the output o4 alone, so it is written as o4; v feeds x/o5
    // alone, a name with a path, so v's own name is listed. The macro lines
    // follow in the model table's order.
    std::string text_of_report = report;
    // The columns after the kind show the controls: "sr ce" for code 0 with an enable, "ar ap ce"
    // for code 6 with two control nets and an enable. The file and line appear for the latch that
    // follows a .loc.
    const std::string latches = "       flip flop: sr ce    cnt 3        cnt.vhd line 12\n"
                                "       latch:     ar ap ce [anonymous]\n"
                                "       tristate:           tq\n"
                                "       flip flop:          o4\n"
                                "       flip flop:          v\n";
    // This has to be an ASSERT: if the report were shorter than the expected part, the substr
    // below would throw.
    ASSERT_EQ(text_of_report.substr(0, latches.size()), latches);
    std::string macros = text_of_report.substr(latches.size());
    // Either order passes. The .subckt instance SS must not appear, so the comparison is with the
    // whole remaining text.
    EXPECT_TRUE(macros == "       macrocell:          PM\n       macrocell:          MM\n" ||
                macros == "       macrocell:          MM\n       macrocell:          PM\n")
        << macros;
    std::free(report);
    blif_design_free(design);

    blif_design_t *plain = read_design(".model p\n.inputs a\n.outputs y\n.names a y\n0 1\n.end\n", 1);
    char *none = report_sequential_elements(plain);
    // With nothing to list the report is an empty string and not a null pointer, and it still has
    // to be freed.
    EXPECT_STREQ(none, "");
    std::free(none);
    blif_design_free(plain);
}

TEST_F(Passes, TristateChecks)
{
    // Twelve tri-state drivers into logic give the eleven first messages.
    std::string text = ".model t\n.inputs en";
    for (int i = 0; i < 12; i++)
        text += " d" + std::to_string(i);
    text += "\n.outputs y\n";
    for (int i = 0; i < 12; i++) {
        // A single .loc before latch 0 means that its message has a file and line, while the
        // message of latch 1 starts without them.
        if (i == 0)
            text += ".loc bus.vhd 7 x\n";
        // Latch 1 gets the net name [440], for which the message must leave out the quoted name.
        // The others, such as u/b<10>, are shown as 'b 10'.
        text += ".latch d" + std::to_string(i) + " " + (i == 1 ? "[440]" : "u/b<" + std::to_string(i) + ">") +
                " th en 2\n";
    }
    text += ".names";
    for (int i = 0; i < 12; i++)
        text += " " + (i == 1 ? std::string("[440]") : "u/b<" + std::to_string(i) + ">");
    text += " y\n" + std::string(12, '1') + " 1\n.end\n";
    blif_design_t *design = read_design(text, 1);
    ASSERT_NE(design, nullptr);
    char *messages = nullptr;
    // Drivers 0 to 10 are reported and number 11 is not, which the searches for 'b 10' and 'b 11'
    // below confirm.
    EXPECT_EQ(check_tristate_constraints(design->network, 0, &messages), 11);
    ASSERT_NE(messages, nullptr);
    std::string m = messages;
    std::free(messages);
    EXPECT_EQ(m.substr(0, m.find('\n') + 1),
              "bus.vhd line 7 # 531: Constraint: Tristate buffer 'b 0' drives a logic gate, it must drive a port.\n");
    EXPECT_NE(m.find("\n # 531: Constraint: Tristate buffer drives a logic gate, it must drive a port.\n"),
              std::string::npos);
    EXPECT_NE(m.find("'b 10' "), std::string::npos);
    EXPECT_EQ(m.find("'b 11' "), std::string::npos);
    // The second argument changes the message number from 531 to 16531. The count stays the same,
    // and the text is again released by the test.
    EXPECT_EQ(check_tristate_constraints(design->network, 1, &messages), 11);
    EXPECT_EQ(std::string(messages).substr(0, 26), "bus.vhd line 7 # 16531: Co");
    std::free(messages);
    // Every one of the twelve nets has one driver, so none counts as shared even though they all
    // meet in the same gate.
    for (latch_t *l : latches_of(design->network))
        EXPECT_EQ(tristate_output_shared(design->network, l), 0);
    blif_design_free(design);

    // Two drivers of one port: shared, and no message.
    blif_design_t *bus = read_design(".model b\n.inputs a b ea eb clk\n.outputs y z\n"
                                     ".latch a y th ea 2\n.latch b y tl eb 2\n.latch a z re clk 2\n.end\n",
                                     1);
    ASSERT_NE(bus, nullptr);
    char *none = nullptr;
    // With no violation the message pointer must stay null, so there is nothing to free.
    EXPECT_EQ(check_tristate_constraints(bus->network, 0, &none), 0);
    EXPECT_EQ(none, nullptr);
    std::vector<int> shared;
    for (latch_t *l : latches_of(bus->network))
        shared.push_back(tristate_output_shared(bus->network, l));
    // The two tri-state latches on y share their output; the flip-flop that drives z alone does
    // not.
    EXPECT_EQ(shared, (std::vector<int>{1, 1, 0}));
    blif_design_free(bus);
}

// Four instances differ in their kind and in whether their output is read. The test follows the
// removal through the instance records, the nets, the statistics and the listing, which must all
// agree.
TEST_F(Passes, UnusedMacroInstancesAreRemoved)
{
    const std::string text = ".model t\n.inputs a b\n.outputs y\n"
                             ".names a b n1\n11 1\n.names a b n2\n10 1\n.names a b n3\n01 1\n.names a b n4\n00 1\n"
                             ".pmacro PM p1 i=-n1 o=+y1\n"   // outputs unused: removed
                             ".pmacro PM p2 i=-n2 o=+y2\n"   // feeds y: kept
                             ".subckt _ADD s3 i=-n3 o=+y3\n"  // a generated model, unused: removed
                             ".subckt PLAIN s4 i=-n4 o=+y4\n" // an ordinary instance: kept
                             ".names y2 y\n1 1\n.end\n";
    blif_design_t *design = read_design(text, 1);
    ASSERT_NE(design, nullptr);
    remove_unused_macro_instances(design);
    network_t *network = design->network;
    error_buffer_reset();
    EXPECT_TRUE(network_check(network)) << error_buffer_text();
    std::map<std::string, int> removed;
    hash_gen_t *gen = hash_table_gen_start_ordered(design->models);
    void *key, *value;
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        // A model with a network has a body; the instances of interest refer to models without
        // one, and are found through the callers of those models.
        if (m->network != nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *s = static_cast<blif_subckt_t *>(it->data);
            // Keyed by instance name, so the order in which the table yields the models does not
            // matter.
            removed[s->instance_name] = s->removed;
        }
    }
    hash_table_gen_free(gen);
    EXPECT_EQ(removed, (std::map<std::string, int>{{"p1", 1}, {"p2", 0}, {"s3", 1}, {"s4", 0}}));
    // The output nets of removed instances go too. y4 stays although nothing reads it, because its
    // instance s4 is kept.
    EXPECT_EQ(network_find_node(network, "y1"), nullptr);
    EXPECT_EQ(network_find_node(network, "y3"), nullptr);
    EXPECT_NE(network_find_node(network, "y2"), nullptr);
    EXPECT_NE(network_find_node(network, "y4"), nullptr);
    design_statistics_prepare(design);
    design_statistics_report(design, 0);
    // p2 and s4 remain, which makes 2. The listing below names PM once, for p2, and does not show
    // the .subckt instance s4.
    EXPECT_NE(transcript_lines().find("   macrocell instances = 2\n"), std::string::npos) << transcript_lines();
    char *report = report_sequential_elements(design);
    EXPECT_STREQ(report, "       macrocell:          PM\n");
    std::free(report);
    blif_design_free(design);
}

}  // namespace
