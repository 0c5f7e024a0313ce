// BLIF reader: lines and words, covers, keyword handling, errors with their
// exact texts, and reading the same text from a file and from a buffer.
#include "blif_test_util.h"

#include <cstring>
#include <unistd.h>

using namespace blif_test;

namespace {

node_t *find(network_t *net, const char *name)
{
    node_t *n = network_find_node(net, name);
    EXPECT_NE(n, nullptr) << name;
    return n;
}

// The truth table of the single real PO named po over the real PIs.
std::string table_of(network_t *net, const char *po)
{
    truth_tables t = tables_of(net);
    return t.outputs[std::string("po:") + po];
}

} // namespace

TEST(BlifReader, UnnamedModelFromBuffer)
{
    read_result r = read_text(".outputs y\n.names a y\n1 1\n", "dir/tmpfile_3");
    ASSERT_EQ(r.status, 1) << r.errors;
    EXPECT_STREQ(network_name(r.network), "tmpfile_3");
    ASSERT_EQ(network_num_pi(r.network), 1);
    EXPECT_STREQ(network_get_pi(r.network, 0)->name, "a");
    ASSERT_EQ(network_num_po(r.network), 1);
    EXPECT_STREQ(network_get_po(r.network, 0)->name, "y");
    EXPECT_EQ(table_of(r.network, "y"), "01");
    network_free(r.network);
}

TEST(BlifReader, CoversAndConstants)
{
    struct Case {
        const char *rows;
        const char *table; // over a (bit 0) and b (bit 1)
    } cases[] = {
        {".names a b y\n1- 1\n-1 1\n", "0111"},
        {".names a b y\n00 0\n", "0111"},           // off-set rows
        {".names a b y\n11 0\n", "1110"},
        {".names a b y\n2- 1\n", "1111"},           // '2' is don't care
        {".names a b y\n", "0000"},                 // no rows: constant 0
        {".names b a y\n10 1\n", "0010"},           // fanin order follows the line
        {".cover 2 1 1 a b y\n1- 1\n-1 1\n", "0111"},
    };
    for (const Case &c : cases) {
        std::string text = std::string(".model m\n.inputs a b\n.outputs y\n") + c.rows + ".end\n";
        read_result r = read_text(text);
        ASSERT_EQ(r.status, 1) << c.rows << r.errors;
        EXPECT_EQ(table_of(r.network, "y"), c.table) << c.rows;
        network_free(r.network);
    }
    read_result one = read_text(".model m\n.outputs y\n.names y\n1\n.end\n");
    ASSERT_EQ(one.status, 1) << one.errors;
    node_t *y = network_get_po(one.network, 0);
    EXPECT_EQ(node_function(y->fanin[0]), NODE_1);
    network_free(one.network);
    read_result zero = read_text(".model m\n.outputs y\n.names y\n.end\n");
    ASSERT_EQ(zero.status, 1) << zero.errors;
    EXPECT_EQ(node_function(network_get_po(zero.network, 0)->fanin[0]), NODE_0);
    network_free(zero.network);
}

TEST(BlifReader, KeywordHandling)
{
    // A line not starting with '.' is reported on the error stream and
    // skipped; an unknown keyword is ignored silently; end_local stops.
    read_result r = read_text(".model m\n.inputs a\n.outputs y\nstray words here\n.bogus x\n"
                              ".names a y\n0 1\n.end_local\n.model other\n.names\n");
    ASSERT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(table_of(r.network, "y"), "10");
    network_free(r.network);

    // No model at all.
    read_result none = read_text("");
    EXPECT_EQ(none.status, -1);
    EXPECT_EQ(none.network, nullptr);

    // A model without .outputs takes its dangling nodes as outputs; a model
    // without real inputs turns undriven nodes into inputs.
    read_result d = read_text(".model m\n.names a b t\n11 1\n.end\n");
    ASSERT_EQ(d.status, 1) << d.errors;
    EXPECT_EQ(network_num_pi(d.network), 2);
    ASSERT_EQ(network_num_po(d.network), 1);
    EXPECT_STREQ(network_get_po(d.network, 0)->name, "t");
    network_free(d.network);

    // Undriven nodes of a model with inputs become constant 0 with a warning.
    read_result u = read_text(".model m\n.inputs a\n.outputs y\n.names a n y\n11 1\n.end\n");
    ASSERT_EQ(u.status, 1) << u.errors;
    EXPECT_EQ(u.errors, "Warning: network `m', node \"n\" is not driven (zero assumed)\n");
    EXPECT_EQ(table_of(u.network, "y"), "00");
    network_free(u.network);
}

TEST(BlifReader, NamesOfAnyLength)
{
    std::string longname(5000, 'n');
    std::string text = ".model m\n.inputs " + longname + "\n.outputs y\n.names " + longname +
                       " y\n1 1\n.end\n";
    for (int from_file = 0; from_file < 2; from_file++) {
        read_result r = from_file ? read_file_text(text) : read_text(text);
        ASSERT_EQ(r.status, 1) << r.errors;
        EXPECT_NE(network_find_node(r.network, longname.c_str()), nullptr);
        network_free(r.network);
    }
    // A long error message keeps its whole text.
    std::string bad = ".model m\n.latch " + longname + "\n";
    read_result e = read_text(bad);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "\"t.blif\", line 3: latch input and output must be specified\n");
    std::string sub = ".model m\n.subckt s u " + longname + "=\n";
    read_result e2 = read_text(sub);
    EXPECT_EQ(e2.errors, "\"t.blif\", line 3: bad format for formal=actual in .subckt: " +
                             longname + "\n");
}

TEST(BlifReader, FileLineRules)
{
    // Continuations, comments, blank runs, tabs, empty lines and escaped
    // characters in a file.
    const char *text = "# heading comment\n"
                       ".model   m\t# the model\n"
                       "\n"
                       ".inputs a \\\n"
                       "   b\n"
                       ".outputs y\n"
                       ".names a b \\# y\n"
                       "111   1\n"
                       ".names \\#\n"
                       "1\n"
                       ".end";
    read_result r = read_file_text(text);
    ASSERT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(network_num_pi(r.network), 2);
    ASSERT_NE(network_find_node(r.network, "#"), nullptr);
    network_free(r.network);

    // The line counter counts physical lines, continuations and comments too.
    read_result e = read_file_text("# c\n.model m\n.inputs a \\\n b\n\n.latch x\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.errors, "\"t.blif\", line 7: latch input and output must be specified\n");
}

TEST(BlifReader, FileAndBufferReadTheSame)
{
    // No comments, continuations or blank runs: both inputs give the same.
    std::string text = ".model same\n.inputs a b c clk\n.outputs y q\n.names a b t\n11 1\n"
                       ".names t c y\n1- 1\n-0 1\n.latch y q re clk 0\n.end\n";
    read_result f = read_file_text(text);
    read_result b = read_text(text);
    ASSERT_EQ(f.status, 1) << f.errors;
    ASSERT_EQ(b.status, 1) << b.errors;
    EXPECT_EQ(write_network(f.network), write_network(b.network));
    EXPECT_EQ(describe(tables_of(f.network)), describe(tables_of(b.network)));
    network_free(f.network);
    network_free(b.network);
}

TEST(BlifReader, ErrorTexts)
{
    // Lines are counted as read: a message about line n shows line n + 1.
    struct Case {
        const char *text;
        const char *errors;
        int status;
    } cases[] = {
        {".model m\n.names\n", "\"t.blif\", line 3: Too few names following .names\n", 0},
        {".model m\n.names a y\n1 1\n.names b y\n1 1\n",
         "\"t.blif\", line 5: fatal: output 'y' is multiply defined\n", 0},
        {".model m\n.inputs a\n.names a y\n1 1\n.names a\n",
         "\"t.blif\", line 6: fatal: output 'a' is multiply defined\n", 0},
        {".model m\n.names a b y\n00 0\n11 1\n",
         "\"t.blif\", line 5: must give F or R, but not both\n", 0},
        {".model m\n.names a b y\n1x 1\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.names a b y\n1 1\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.names a b y\n11\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.names a b y\n11 2\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.names a b y\n\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.names y\n2\n", "\"t.blif\", line 4: bad character in PLA table\n", 0},
        {".model m\n.cover 2 1\na b y\n", "\"t.blif\", line 3: .cover requires nin, nout, nterm\n", 0},
        {".model m\n.cover 2 2 1 a b y\n", "\"t.blif\", line 3: only single-output .cover allowed\n", 0},
        {".model m\n.inputs a a\n.inputs b\n.inputs b\n.outputs b\n",
         "\"t.blif\", line 3: input 'a' is multiply defined\n"
         "\"t.blif\", line 5: input 'b' is multiply defined\n",
         0},
        {".model m\n.latch d\n", "\"t.blif\", line 3: latch input and output must be specified\n", 0},
        {".model m\n.latch a b c d e f g h i\n", "\"t.blif\", line 3: too many parameters for .latch\n", 0},
        {".model m\n.latch d q 7\n",
         "\"t.blif\", line 3: latch value can only be 0, 1, 2, 3, 4, 5 or 6\n", 0},
        {".model m\n.latch d q xx clk 0\n",
         "\"t.blif\", line 3: latch type can only be re/fe/ah/al/as\n", 0},
        {".model m\n.latch d q re clk 0\n.latch e q re clk 0\n",
         "\"t.blif\", line 4: latch output q is already defined\n", 0},
        {".model m\n.names a q\n1 1\n.latch e q re clk 0\n",
         "\"t.blif\", line 5: latch output q is already defined\n", 0},
        {".model m\n.latch d q re clk 0\n.latch e q th clk 0\n",
         "\"t.blif\", line 4: latch output q is already defined\n", 0},
        {".model m\n.subckt\n", "\"t.blif\", line 3: missing name in subckt\n", 0},
        {".model m\n.subckt add u a=x b=\n",
         "\"t.blif\", line 3: bad format for formal=actual in .subckt: b\n", 0},
        {".model m\n.subckt add u a=x bx\n",
         "\"t.blif\", line 3: bad format for formal=actual in .subckt: bx\n", 0},
        {".model m\n.clock c\n.clock c\n", "\"t.blif\", line 4: clock c is multiply defined\n", 0},
        {".model m\n.clock_event x r'c\n",
         "\"t.blif\", line 3: .clock_event must have event time as first argument\n", 0},
        {".model m\n.clock c\n.clock_event 5 r'd\n",
         "\"t.blif\", line 4: clock d not found in clock_list\n", 0},
        {".model m\n.clock c\n.clock_event 5 x'c\n",
         "\"t.blif\", line 4: transition must be r or f in .clock_event x'c\n", 0},
        {".model m\n.clock c\n.clock_event 5 (r'c 1\n",
         "\"t.blif\", line 4: min and max values incorrectly specified for clock edge r'c\n", 0},
        {".model m\n.clock c\n.clock_event 5 (r'c 1 2 f'c\n",
         "\"t.blif\", line 4: warning: missing parentheses in event specifcation for clock edge "
         "r'c\n",
         0},
        {".model m\n.code a\n", "\"t.blif\", line 3: .code should have exactly 2 arguments\n", 0},
        {".model m\n.code a 01\n", "\"t.blif\", line 3: stg not present, cannot set code\n", 0},
        {".model m\n.cycle x\n", "\"t.blif\", line 3: .cycle requires single real argument\n", 0},
        {".model m\n.cycle 1 2\n", "\"t.blif\", line 3: .cycle requires single real argument\n", 0},
        {".model m\n.gate and2 a=x\n", "\"t.blif\", line 3: cannot process .gate without a library\n", 0},
        {".model m\n.mlatch l a=x\n", "\"t.blif\", line 3: cannot process .mlatch without a library\n", 0},
        {".model m\n.end\n.model m\n", "\"t.blif\", line 4: model m already defined\n", 0},
        {".model m\n.end\n.names a y\n", "\"t.blif\", line 4: model m already defined\n", 0},
        {".model m\n.search\n", "\"t.blif\", line 3: missing file name for search\n", 0},
        {".model m\n.search /nonexistent/none.blif\n",
         "\"t.blif\", line 3: search file /nonexistent/none.blif not found\n", 0},
        {".exdc\n", "\"t.blif\", line 2: external don't care w/o associated network\n", -1},
        {".model\n", "\"t.blif\", line 2: .model requires a model name\n", -1},
        {".model m\n.latch d q\n",
         "\"t.blif\", line 3: warning: no latch value specified (undefined assumed)\n"
         "Warning: network `m', node \"q\" does not fanout\n",
         1},
        {".model m\n.inputs a clk f g h\n.outputs b\n.latch a b re clk 1 f g h\n.end\n",
         "\"t.blif\", line 5: latch value must be 6\n", 1},
    };
    for (const Case &c : cases) {
        read_result r = read_text(c.text);
        EXPECT_EQ(r.errors, c.errors) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
        if (r.network)
            network_free(r.network);
    }
    // Without a file name the prefix is left out; an unnamed model is refused.
    read_result n = read_text(".model m\n.names\n", nullptr);
    EXPECT_EQ(n.errors, "Too few names following .names\n");
    read_result u = read_text(".names a y\n1 1\n", nullptr);
    EXPECT_EQ(u.status, -1);
    EXPECT_EQ(u.errors, "model without a name and no file name to name it\n");
    read_result two = read_text(".names a y\n1 1\n.end\n.names b z\n1 1\n", "t.blif");
    EXPECT_EQ(two.errors, "\"t.blif\", line 5: too many unnamed models\n");
}

TEST(BlifReader, TooManyInputsIsRefused)
{
    std::string text = ".model m\n.names";
    for (int i = 0; i < 16400; i++)
        text += " i" + std::to_string(i);
    text += " y\n.end\n";
    read_result r = read_text(text);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "\"t.blif\", line 3: too many inputs (16400) on one .names line\n");
}

TEST(BlifReader, LatchLines)
{
    struct Case {
        const char *line;
        int type, init;
        const char *control, *init_node, *init2, *clkena;
    } cases[] = {
        {".latch d q re clk 0", 2, 0, "clk", "-", "-", "-"},
        {".latch d q re NIL 2 en", 2, 2, "-", "-", "-", "en"},
        {".latch d q 12", 6, 1, "-", "-", "-", "-"},
        {".latch d q fe clk 4 r", 3, 4, "clk", "r", "-", "-"},
        {".latch d q ah g 6 s r", 0, 6, "g", "s", "r", "-"},
        {".latch d q al g 4 s e", 1, 4, "g", "s", "-", "e"},
        {".latch d q as g 6 s r e", 5, 6, "g", "s", "r", "e"},
        {".latch d q ke g", 9, 3, "g", "-", "-", "-"},
    };
    for (const Case &c : cases) {
        std::string text = std::string(".model m\n.inputs d clk en r g s e\n.outputs q\n") + c.line +
                           "\n.end\n";
        read_result r = read_text(text);
        ASSERT_EQ(r.status, 1) << c.line << r.errors;
        ASSERT_EQ(list_length(r.network->latches), 1);
        latch_t *l = static_cast<latch_t *>(r.network->latches->first->data);
        EXPECT_EQ(l->synch_type, c.type) << c.line;
        EXPECT_EQ(l->initial_value, c.init) << c.line;
        EXPECT_EQ(l->current_value, c.init) << c.line;
        auto drv = [](node_t *po) -> std::string {
            if (!po)
                return "-";
            EXPECT_TRUE(network_is_latch_control(po->network, po));
            return po->fanin[0]->name;
        };
        EXPECT_EQ(drv(l->control), c.control) << c.line;
        EXPECT_EQ(drv(l->init), c.init_node) << c.line;
        EXPECT_EQ(drv(l->init2), c.init2) << c.line;
        EXPECT_EQ(drv(l->clkena), c.clkena) << c.line;
        network_free(r.network);
    }
    // Two tri-state latches may drive one output.
    read_result t = read_text(".model m\n.inputs a b e f\n.outputs q\n.latch a q th e 3\n"
                              ".latch b q th f 3\n.end\n");
    ASSERT_EQ(t.status, 1) << t.errors;
    EXPECT_EQ(list_length(t.network->latches), 2);
    network_free(t.network);
    // Control POs are shared between latches; .loc and .attrib go to the latch.
    read_result s = read_text(".model m\n.inputs a b clk\n.outputs x y\n.attrib keep 4 true\n"
                              ".loc f.vhd 9 r1\n.latch a x re clk 0\n.latch b y re clk 1\n.end\n");
    ASSERT_EQ(s.status, 1) << s.errors;
    latch_t *l1 = static_cast<latch_t *>(s.network->latches->first->data);
    latch_t *l2 = static_cast<latch_t *>(s.network->latches->last->data);
    EXPECT_EQ(l1->control, l2->control);
    EXPECT_STREQ(l1->source_file, "f.vhd");
    EXPECT_EQ(l1->source_line, 9);
    EXPECT_STREQ(l1->instance_name, "r1");
    EXPECT_EQ(l2->source_file, nullptr);
    ASSERT_NE(l1->attributes, nullptr);
    ASSERT_EQ(array_n(l1->attributes), 1);
    EXPECT_STREQ(array_fetch(blif_attrib_t *, l1->attributes, 0)->name, "keep");
    EXPECT_STREQ(array_fetch(blif_attrib_t *, l1->attributes, 0)->text, "true");
    EXPECT_EQ(array_fetch(blif_attrib_t *, l1->attributes, 0)->type, 4);
    network_free(s.network);
}

TEST(BlifReader, ExdcFixture)
{
    FILE *fp = std::fopen(TV_TEST_DATA "/io/exdc.blif", "r");
    ASSERT_NE(fp, nullptr);
    error_buffer_reset();
    read_set_file_name("exdc.blif");
    network_t *net = nullptr;
    ASSERT_EQ(read_blif(fp, &net), 1) << error_buffer_text();
    std::fclose(fp);
    EXPECT_EQ(table_of(net, "y"), "0001");
    network_t *dc = network_dc_network(net);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(table_of(dc, "y"), "1000");
    network_free(net);

    // A don't-care output the care network lacks fails the read.
    read_result r = read_text(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n"
                              ".inputs a\n.outputs z\n.names a z\n1 1\n.end\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "fatal: output z appears only in the external don't care network.\n\n");
    // A don't-care section that ends at the next model's line.
    read_result two = read_text(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n"
                                ".inputs a\n.outputs y\n.names a y\n0 1\n.model n\n"
                                ".inputs b\n.outputs w\n.names b w\n1 1\n.end\n");
    ASSERT_EQ(two.status, 1) << two.errors;
    ASSERT_NE(network_dc_network(two.network), nullptr);
    EXPECT_STREQ(network_name(two.network), "m");
    network_free(two.network);
}

TEST(BlifReader, ClockFixture)
{
    FILE *fp = std::fopen(TV_TEST_DATA "/io/clocks.blif", "r");
    ASSERT_NE(fp, nullptr);
    error_buffer_reset();
    read_set_file_name("clocks.blif");
    network_t *net = nullptr;
    ASSERT_EQ(read_blif(fp, &net), 1) << error_buffer_text();
    std::fclose(fp);
    EXPECT_EQ(network_num_clock(net), 2);
    clock_desc_t *clk = network_find_clock(net, "clk");
    clock_desc_t *ck2 = network_find_clock(net, "ck2");
    ASSERT_NE(clk, nullptr);
    ASSERT_NE(ck2, nullptr);
    EXPECT_DOUBLE_EQ(network_get_cycle_time(net), 100.0);
    EXPECT_DOUBLE_EQ(clock_get_parameter(clk, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION), 50.0);
    EXPECT_DOUBLE_EQ(clock_get_parameter(ck2, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION), 50.0);
    EXPECT_DOUBLE_EQ(clock_get_parameter(ck2, CLOCK_FALL_TRANSITION, CLOCK_LOWER_RANGE), 1.5);
    EXPECT_DOUBLE_EQ(clock_get_parameter(ck2, CLOCK_FALL_TRANSITION, CLOCK_UPPER_RANGE), 2.5);
    EXPECT_DOUBLE_EQ(clock_get_parameter(clk, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION), 80.0);
    EXPECT_TRUE(clock_edges_dependent(clk, CLOCK_RISE_TRANSITION, ck2, CLOCK_FALL_TRANSITION));
    EXPECT_FALSE(clock_edges_dependent(clk, CLOCK_FALL_TRANSITION, ck2, CLOCK_FALL_TRANSITION));
    node_t *c = find(net, "clk");
    EXPECT_EQ(c->type, PRIMARY_INPUT);
    network_free(net);
}

TEST(BlifReader, NestingIsBounded)
{
    // A file that includes itself, and don't-care sections nested in
    // don't-care sections, stop with a message instead of recursing on.
    char path[] = "/tmp/blif_self_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string self = std::string(".search ") + path + "\n";
    ASSERT_EQ(write(fd, self.data(), self.size()), (ssize_t)self.size());
    close(fd);
    read_result s = read_text(".model m\n" + self);
    unlink(path);
    EXPECT_NE(s.status, 1); // the innermost read made no model: -1 goes up
    EXPECT_EQ(s.network, nullptr);
    EXPECT_NE(s.errors.find(std::string("search file ") + path + " nested too deeply"),
              std::string::npos)
        << s.errors;

    std::string deep = ".model m\n";
    for (int i = 0; i < 200; i++)
        deep += ".inputs a" + std::to_string(i) + "\n.exdc\n";
    read_result e = read_text(deep);
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.errors.find("external don't care networks nested too deeply"), std::string::npos);
}

// A don't-care network's constants that nothing reads and no output names
// leave the network while it is read (its sweep would delete them); every
// other node stays, the warnings are the same, and their ids are still
// taken, so that the nodes made after the read are numbered as before.
TEST(BlifReader, IdleDontCareConstantsLeaveWhileRead)
{
    const std::string head = ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n";
    // k0 (constant 0) and k2 (constant 1) are read by nothing; k1 is read
    // by a node defined after it; [9] reads as a default name; z is named
    // by an output.
    const std::string idle = ".names k0\n.names k2\n1\n";
    const std::string rest = ".names k1\n.names [9]\n.names a k1 t\n11 1\n.names t y\n1 1\n";
    const std::string dc = ".exdc\n.outputs y\n";
    node_counters_t before = node_get_counters();
    read_result r = read_text(head + dc + idle + rest + ".end\n");
    node_counters_t after = node_get_counters();
    ASSERT_EQ(r.status, 1) << r.errors;
    network_t *care = r.network;
    network_t *dcn = network_dc_network(care);
    ASSERT_NE(dcn, nullptr);
    EXPECT_EQ(network_find_node(dcn, "k0"), nullptr);
    EXPECT_EQ(network_find_node(dcn, "k2"), nullptr);
    for (const char *kept : {"k1", "[9]", "t", "a", "y"})
        EXPECT_NE(network_find_node(dcn, kept), nullptr) << kept;
    EXPECT_EQ(table_of(care, "y"), "0001");
    EXPECT_NE(r.errors.find("node \"k0\" does not fanout"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("node \"k2\" does not fanout"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("node \"[9]\" does not fanout"), std::string::npos) << r.errors;
    network_free(care);

    // The same constants in the care network stay there (only a sweep
    // takes them away) and the read takes as many ids.
    node_set_counters(before);
    node_counters_t before_care = node_get_counters();
    read_result c = read_text(head + idle + dc + rest + ".end\n");
    node_counters_t after_care = node_get_counters();
    ASSERT_EQ(c.status, 1) << c.errors;
    EXPECT_NE(network_find_node(c.network, "k0"), nullptr);
    EXPECT_NE(network_find_node(c.network, "k2"), nullptr);
    EXPECT_EQ(after.id - before.id, after_care.id - before_care.id);
    EXPECT_EQ(after.short_name - before.short_name, after_care.short_name - before_care.short_name);
    EXPECT_EQ(after.default_name - before.default_name, after_care.default_name - before_care.default_name);
    network_free(c.network);
}

// A text read from a buffer may leave out a don't-care constant that nothing
// reads before making its node; read from a file it makes every node. Both
// reads give the same warnings in the same order, take as many ids, short
// names and default names, and leave the same don't-care network once swept.
TEST(BlifReader, DontCareConstantsLeftOutReadAsFromAFile)
{
    const std::string texts[] = {
        // idle constants first, between and last; one read later, one
        // defined twice, one named by an output, a default-looking name
        ".model m\n.inputs a b\n.outputs y z\n.names a b y\n11 1\n.names a z\n0 1\n"
        ".exdc\n.outputs y z\n.names k0\n.names a k1 t\n11 1\n.names k2\n.names k1\n.names k3\n"
        ".names t y\n1 1\n.names [7]\n.names k4\n.names z\n.names k5\n.end\n",
        ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.exdc\n.outputs y\n.names k0\n.names k2\n1\n"
        ".names k1\n.names [9]\n.names a k1 t\n11 1\n.names t y\n1 1\n.end\n",
        // a constant bound to an instance of a model defined after it
        ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n.outputs y\n.names k0\n"
        ".subckt s i=k0 o=y\n.end\n.model s\n.inputs i\n.outputs o\n.names i o\n1 1\n.end\n",
        // a don't-care section without outputs keeps its idle nodes as outputs
        ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n.names k0\n.names a y\n1 1\n.end\n",
        // a constant defined twice is refused either way
        ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.exdc\n.outputs y\n.names k0\n.names k0\n"
        ".names a y\n1 1\n.end\n",
    };
    // Each read starts from the same counters: a default name met in the
    // don't-care network is skipped, so the counts depend on where they start.
    struct outcome {
        int status;
        std::string errors, care, dc;
        node_counters_t counters;
    };
    auto run = [](const std::string &text, bool from_file, node_counters_t start) {
        node_set_counters(start);
        read_result r = from_file ? read_file_text(text) : read_text(text);
        outcome o{r.status, r.errors, "", "", node_get_counters()};
        if (r.network) {
            if (network_t *dc = network_dc_network(r.network)) {
                network_sweep(dc);
                o.dc = write_network(dc);
            }
            o.care = write_network(r.network);
            network_free(r.network);
        }
        return o;
    };
    for (const std::string &text : texts) {
        node_counters_t start = node_get_counters();
        outcome buffer = run(text, false, start);
        outcome file = run(text, true, start);
        EXPECT_EQ(buffer.status, file.status) << text;
        EXPECT_EQ(buffer.errors, file.errors) << text;
        EXPECT_EQ(buffer.counters.id, file.counters.id) << text;
        EXPECT_EQ(buffer.counters.short_name, file.counters.short_name) << text;
        EXPECT_EQ(buffer.counters.default_name, file.counters.default_name) << text;
        EXPECT_EQ(buffer.dc, file.dc) << text;
        EXPECT_EQ(buffer.care, file.care) << text;
    }
}
