// BLIF writer: cover blocks, written names, latch and instance lines,
// attributes, and the wrapped stream output.
#include "blif_test_util.h"

#include <algorithm>
#include <cstring>

using namespace blif_test;

namespace {

std::vector<std::string> body_of(network_t *net)
{
    text_buffer_t *b = text_buffer_new();
    write_blif_nodes(b, net);
    std::vector<std::string> lines = lines_of(b);
    text_buffer_free(b);
    return lines;
}

using lines = std::vector<std::string>;

} // namespace

TEST(BlifWriter, CoverBlocksAndNames)
{
    struct Case {
        const char *text;
        lines body;
    } cases[] = {
        // An inverter driving one output is written under the output's name.
        {".model m\n.inputs a\n.outputs y\n.names a n\n0 1\n.names n y\n1 1\n.end\n",
         {".names a y", "0 1"}},
        // An output driven by a real input needs a buffer block.
        {".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n",
         {".names a y", "1 1"}},
        // Constants.
        {".model m\n.outputs k z\n.names k\n1\n.names z\n.end\n", {".names k", "1", ".names z"}},
        // Storage order of cubes, one character per fanin.
        {".model m\n.inputs a b c\n.outputs y\n.names a b c y\n1-0 1\n-11 1\n.end\n",
         {".names a b c y", "1-0 1", "-11 1"}},
    };
    for (const Case &c : cases) {
        read_result r = read_text(c.text);
        ASSERT_EQ(r.status, 1) << r.errors;
        // Rows in the cover's storage order, which minimum base may change.
        lines body = body_of(r.network), expect = c.body;
        for (lines *l : {&body, &expect})
            if (l->size() > 2)
                std::sort(l->begin() + 1, l->end());
        EXPECT_EQ(body, expect) << c.text;
        network_free(r.network);
    }
}

TEST(BlifWriter, LatchLines)
{
    read_result r = read_text(".model m\n.inputs d clk en e2\n.outputs q p r\n"
                              ".attrib A 1 first\n.attrib B 2 7\n.loc x.vhd 4 inst\n"
                              ".latch d q re clk 2 en\n.latch d p 3\n.clatch q r co NIL 0\n"
                              ".latch d s al clk 6 en e2\n.names s r2\n1 1\n.end\n");
    ASSERT_EQ(r.status, 1) << r.errors;
    lines body = body_of(r.network);
    // The array holds B, A; the writer goes from its last entry to its
    // first, so the text keeps the order it was read in.
    latch_t *l = static_cast<latch_t *>(r.network->latches->first->data);
    ASSERT_EQ(array_n(l->attributes), 2);
    EXPECT_STREQ(array_fetch(blif_attrib_t *, l->attributes, 0)->name, "B");
    lines expect = {".attrib A 1 first",
                    ".attrib B 2 7",
                    ".loc x.vhd 4 inst",
                    ".latch d q re clk 2 en",
                    ".latch d p 3",
                    ".clatch q r co NIL 0",
                    ".latch d s al clk 6 en e2"};
    ASSERT_GE(body.size(), expect.size());
    EXPECT_EQ(lines(body.begin(), body.begin() + (long)expect.size()), expect);
    network_free(r.network);
}

TEST(BlifWriter, WholeModelAndInstances)
{
    design_result r = read_design(".model top\n.inputs a b\n.outputs y\n.subckt box a=-a o=+w\n"
                                  ".subckt box k2 a=-b o=\n"
                                  ".names w y\n1 1\n.end\n",
                                  1);
    // The second instance's empty actual is refused by the reader.
    EXPECT_EQ(r.status, 0);
    design_result d = read_design(".model top\n.inputs a b\n.outputs y\n.subckt box a=-a o=+w\n"
                                  ".subckt box k2 a=-b o=-\n.names w b y\n11 1\n.end\n",
                                  1);
    ASSERT_EQ(d.status, 1) << d.errors;
    std::string text = write_design(d.design);
    // Port lines hold the real inputs and outputs only: the POs the
    // instances read are made by their lines.
    EXPECT_NE(text.find(".outputs y\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".subckt box a=-a o=+w\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".subckt box k2 a=-b o=-\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), ".end\n");
    blif_design_free(d.design);
}

TEST(BlifWriter, StreamWrap)
{
    FILE *fp = tmpfile();
    io_set_line_wrap("\\\n", 10);
    io_fputs(fp, "abcdef");
    io_fputs(fp, " ghi"); // column 10: fits exactly
    io_fputs(fp, " j");   // would pass column 10
    io_fputc(fp, '\n');
    io_printf(fp, "%s=%d", "value", 42);
    io_set_line_wrap("", 3);
    io_fputs(fp, " no wrap without a continuation");
    std::rewind(fp);
    char buf[256] = {0};
    size_t n = std::fread(buf, 1, sizeof buf - 1, fp);
    std::fclose(fp);
    EXPECT_EQ(std::string(buf, n), "abcdef ghi\\\n j\nvalue=42 no wrap without a continuation");
    io_set_line_wrap("\\\n", 32000);
}

TEST(BlifWriter, LongLineBrokenBeforeWidth)
{
    FILE *fp = tmpfile();
    io_set_line_wrap("\\\n", 32000);
    std::string word(10, 'w');
    for (int i = 0; i < 4000; i++)
        io_fputs(fp, (" " + word).c_str());
    std::rewind(fp);
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        all.append(buf, n);
    std::fclose(fp);
    size_t cut = all.find("\\\n");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_LE(cut, 32000u);
    EXPECT_GT(cut, 32000u - 11);
    EXPECT_EQ(all[cut + 2], ' ');
}
