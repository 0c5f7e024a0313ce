// The hierarchy walk in process: models made and reused, instance lines and
// the connections they leave in the containing unit, port lines of
// sub-units, blocks and generate statements.
#include "elab_fixture.h"

using namespace elab_test;

namespace {

class Hierarchy : public Elaboration {};

std::string line_of(const std::string &text, const std::string &prefix)
{
    std::vector<std::string> found = lines_starting(text, prefix);
    return found.empty() ? std::string() : found[0];
}

// The lines that follow the first line equal to `first`, up to the next
// line that begins with one of ".subckt", ".loc" or ".model".
std::string block_after(const std::string &text, const std::string &first)
{
    size_t at = text.find(first + "\n");
    if (at == std::string::npos)
        return "";
    std::string out;
    size_t start = at;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (start != at && (line.rfind(".subckt", 0) == 0 || line.rfind(".loc", 0) == 0))
            break;
        out += line + "\n";
        start = end + 1;
    }
    return out;
}

} // namespace

TEST_F(Hierarchy, IdenticalInstancesShareAModelOthersGetTheirOwn)
{
    elab_result_t r = elaborate_file("reuse.vhd");
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    std::vector<std::string> names;
    for (const unit_text_t &u : r.units)
        names.push_back(u.name);
    // Newest first after the top unit; an open output (u3) and a generic
    // map (a2) make models of their own, named with suffixes.
    EXPECT_EQ(names, (std::vector<std::string>{"top", "pad", "adder__1", "adder", "leaf__1", "leaf"}));
    const std::string &top = r.units[0].body;
    EXPECT_EQ(count_of(top, ".subckt leaf u"), 2) << top;
    EXPECT_EQ(count_of(top, ".subckt leaf__1 u3 "), 1) << top;
    EXPECT_NE(r.log.find("entity    : u2 is same as u1\n"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("entity    : u3\n"), std::string::npos) << r.log;
    // Every sub-unit is elaborated once, before the top unit's line.
    EXPECT_EQ(count_of(r.transcript, "elaborate \"leaf\""), 1) << r.transcript;
    EXPECT_LT(r.transcript.find("elaborate \"pad\""), r.transcript.find("elaborate \"top\"")) << r.transcript;
}

TEST_F(Hierarchy, InstanceLinesAndConnections)
{
    elab_result_t r = elaborate_file("reuse.vhd");
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    const std::string &top = r.units[0].body;
    // In ports read a net of the instance, buffered from the actual; out
    // ports drive the actual directly; elements pair from the left, so
    // z(0) meets w(1): z (0 to 1) is numbered from its right, z(0) is its
    // bit <1>.
    EXPECT_EQ(block_after(top, line_of(top, ".subckt leaf u1 ")),
              ".subckt leaf u1 a=-u1/a b<3>=-u1/b<3> b<2>=-u1/b<2> b<1>=-u1/b<1> b<0>=-u1/b<0> y=+t z<1>=+w<1> "
              "z<0>=+w<0>\n"
              ".names i u1/a\n1 1\n.names v<3> u1/b<3>\n1 1\n.names v<2> u1/b<2>\n1 1\n"
              ".names v<1> u1/b<1>\n1 1\n.names v<0> u1/b<0>\n1 1\n");
    // Constant actuals become constant nets: '1' and "1010".
    EXPECT_EQ(block_after(top, line_of(top, ".subckt leaf__1 u3 ")),
              ".subckt leaf__1 u3 a=-u3/a b<3>=-u3/b<3> b<2>=-u3/b<2> b<1>=-u3/b<1> b<0>=-u3/b<0> y=+o\n"
              ".names u3/a\n1\n.names u3/b<3>\n1\n.names u3/b<2>\n.names u3/b<1>\n1\n.names u3/b<0>\n");
    // Slices and partial associations by element.
    EXPECT_EQ(line_of(top, ".subckt adder a1 "), ".subckt adder a1 a<1>=-a1/a<1> a<0>=-a1/a<0> s<1>=+m<1> s<0>=+m<0>");
    EXPECT_EQ(line_of(top, ".subckt adder__1 a2 "), ".subckt adder__1 a2 a=-a2/a s=+m<2>");
    // An inout port: its output side drives the actual, its input side
    // reads the actual's input side.
    EXPECT_EQ(block_after(top, line_of(top, ".subckt pad p1 ")), ".subckt pad p1 p=+io *p=-*p1/p\n.names *io *p1/p\n1 1\n");
    EXPECT_NE(top.find(".loc "), std::string::npos);
}

TEST_F(Hierarchy, PortLinesOfUnitsAndUndrivenOutputs)
{
    elab_result_t r = elaborate_file("reuse.vhd");
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    // The top unit's ports from their left bounds; an inout port writes its
    // input side first.
    EXPECT_EQ(r.units[0].interface_text,
              ".model top\n.inputs i\n.inputs v<3>\n.inputs v<2>\n.inputs v<1>\n.inputs v<0>\n.outputs o\n"
              ".outputs w<1>\n.outputs w<0>\n.outputs k<0>\n.outputs k<1>\n.outputs m<2>\n.outputs m<1>\n"
              ".outputs m<0>\n.inputs *io\n.outputs io\n");
    // A sub-unit's inout port: output side first; nothing drives it, so it
    // follows its input side.
    const unit_text_t *pad = r.unit("pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->body, ".model pad\n.outputs p\n.inputs *p\n.names *p p\n1 1\n");
    EXPECT_EQ(pad->interface_text, ".model pad\n.outputs p\n.inputs *p\n");
    // The model of u3 has no port for its open output.
    const unit_text_t *leaf1 = r.unit("leaf__1");
    ASSERT_NE(leaf1, nullptr);
    EXPECT_EQ(leaf1->body.find("z<"), std::string::npos) << leaf1->body;
    // Undriven outputs are constant 0 nets.
    const unit_text_t *leaf = r.unit("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(lines_starting(leaf->body, ".names").size(), 3u) << leaf->body;
    EXPECT_NE(leaf->body.find(".names y\n"), std::string::npos) << leaf->body;
}

TEST_F(Hierarchy, NotesOfMissingDriversAndReaders)
{
    elab_result_t r = elaborate_file("reuse.vhd");
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    // Notes go to the log only.
    EXPECT_EQ(r.transcript.find("NOTE"), std::string::npos) << r.transcript;
    // Messages are wrapped at 80 columns after the file's path, whose length
    // is the checkout's: compare them unwrapped.
    std::string log;
    for (size_t i = 0; i < r.log.size(); i++) {
        if (r.log[i] == '\n' && r.log.compare(i + 1, 5, "     ") == 0) {
            log += ' ';
            i += 5;
        } else {
            log += r.log[i];
        }
    }
    EXPECT_NE(log.find("# 702: NOTE: Signal 'r' is"), std::string::npos) << r.log;
    EXPECT_EQ(log.find("Signal 't'"), std::string::npos) << r.log;
    EXPECT_NE(log.find("# 703: NOTE: Port 'a' is not"), std::string::npos) << r.log;
    EXPECT_NE(log.find("# 701: NOTE: Port 'y' is not"), std::string::npos) << r.log;
    // One note per bit: leaf's b has four, in both leaf models.
    EXPECT_EQ(count_of(log, "Port 'b' is not"), 8) << r.log;
}
