// The elaboration driver in process: generate iterations and their paths,
// black boxes, model names against the reserved module names, the second
// driver check and the XNF symbol file.
#include "elab_fixture.h"

using namespace elab_test;

namespace {

// Runs the elaborator on small designs and checks what comes back: an exit code, a transcript, a
// log, and one text body per elaborated unit. The tests of this fixture call it in process, check
// the exit code, then search the bodies, log or symbol text. The last test runs the whole program
// instead and reads the order of its printed steps.
class Driver : public Elaboration {};

} // namespace

TEST_F(Driver, GenerateIterationsBlocksAndBlackBoxes)
{
    elab_result_t r = elaborate_file("generate.vhd", OUTPUT_TESTA);
    // -1 is the code of a run that elaborates without error; the run with a driver conflict below
    // gives 1. The assertion stops the test before units[0] is read.
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    const std::string &top = r.units[0].body;
    // 3 downto 0 walks 3, 2, 1, 0 with paths g(3)/ to g(0)/.
    std::vector<std::string> boxes = lines_starting(top, ".subckt bb ");
    ASSERT_EQ(boxes.size(), 4u) << top;
    EXPECT_EQ(boxes[0], ".subckt bb g(3)/c x=-g(3)/c/x q=+y<3>");
    EXPECT_EQ(boxes[3], ".subckt bb g(0)/c x=-g(0)/c/x q=+y<0>");
    EXPECT_LT(r.log.find("   generate :  g(3)"), r.log.find("   generate :  g(0)")) << r.log;
    EXPECT_NE(r.log.find("component : g(2)/c : No Entity bound to this instance.\n"), std::string::npos) << r.log;
    // The block's label prefixes the instance; the false if-generate makes
    // nothing.
    EXPECT_EQ(lines_starting(top, ".subckt Counter blk/u ").size(), 1u) << top;
    EXPECT_EQ(top.find(" never/n "), std::string::npos) << top;
    // The top unit and Counter. The four bb instances stay as lines in the top body and add no
    // unit.
    EXPECT_EQ(r.units.size(), 2u);
}

TEST_F(Driver, OpenOutputsOfBlackBoxesGetNetsUnderEdif)
{
    elab_result_t r = elaborate_file("generate.vhd", OUTPUT_EDIF);
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    std::vector<std::string> boxes = lines_starting(r.units[0].body, ".subckt bb g(3)/c ");
    // The prefix picks the one instance g(3)/c. Under OUTPUT_TESTA the same line ends after q,
    // with no r pin.
    ASSERT_EQ(boxes.size(), 1u) << r.units[0].body;
    EXPECT_NE(boxes[0].find(" r=+$$COND"), std::string::npos) << boxes[0];
}

TEST_F(Driver, ReservedModuleNamesAreAvoidedWithoutCase)
{
    elab_result_t plain = elaborate_file("generate.vhd", OUTPUT_TESTA, nullptr, 0);
    ASSERT_EQ(plain.exit_code, -1) << plain.transcript;
    EXPECT_NE(plain.unit("Counter"), nullptr);
    // gtest runs these once per test, so a second elaboration in the same test resets the fixture
    // by hand. The last SetUp is paired with gtest's own TearDown.
    TearDown();
    SetUp();
    elab_result_t logiblox = elaborate_file("generate.vhd", OUTPUT_TESTA, nullptr, 776);
    ASSERT_EQ(logiblox.exit_code, -1) << logiblox.transcript;
    EXPECT_NE(logiblox.unit("Counter__1"), nullptr);
    // The instance line has to follow the renamed unit, or it would refer to a model that does not
    // exist.
    EXPECT_EQ(lines_starting(logiblox.units[0].body, ".subckt Counter__1 blk/u ").size(), 1u);
    // The top unit keeps its name even when it is reserved.
    TearDown();
    SetUp();
    elab_result_t top = elaborate_file("generate.vhd", OUTPUT_TESTA, "Counter", 776);
    ASSERT_EQ(top.exit_code, -1) << top.transcript;
    ASSERT_FALSE(top.units.empty());
    EXPECT_EQ(top.units[0].name, "Counter");
}

TEST_F(Driver, SecondDriverOfASignalIsMessage400)
{
    // leaf has an empty architecture, so the two port maps of y onto o are enough to count as two
    // drivers.
    elab_result_t r = elaborate_text("entity leaf is\n  port (y : out bit);\nend leaf;\n"
                                     "architecture x of leaf is\nbegin\nend x;\n"
                                     "entity top is\n  port (o : out bit);\nend top;\n"
                                     "architecture s of top is\n  signal t : bit;\nbegin\n"
                                     "  u1 : entity work.leaf port map (y => o);\n"
                                     "  u2 : entity work.leaf port map (y => o);\nend s;\n",
                                     OUTPUT_TESTA);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.transcript.find("# 400: Signal 'o' has multiple drivers."), std::string::npos) << r.transcript;
}

TEST_F(Driver, SymbolFileListsBusesAndPins)
{
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), "entity top is\n  port (a : in bit; b : out bit_vector(3 downto 0);\n"
                                  "        c : inout bit_vector(0 to 1));\nend top;\n"
                                  "architecture s of top is\nbegin\nend s;\n");
    elab_result_t r = elaborate_file(dir.file("t.vhd"), OUTPUT_XNF, nullptr, 0, true);
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    // BUS lines follow the declared direction, so c gives 0, 1, while PIN lines run from the
    // highest number down for both buses. The scalar a has a PIN line only. The modes in, out and
    // inout become I, O and B.
    EXPECT_EQ(r.symbol_file, "LCANET, 5\nSYM, I1, top\nBUS, b, 3, 2, 1, 0\nBUS, c, 0, 1\n"
                             "PIN, a, I, a\nPIN, b<3>, O, b<3>\nPIN, b<2>, O, b<2>\nPIN, b<1>, O, b<1>\n"
                             "PIN, b<0>, O, b<0>\nPIN, c<1>, B, c<1>\nPIN, c<0>, B, c<0>\nEND\nEOF\n");
}

// Through the program: every unit goes to the design-unit script, the top
// unit first, and the run goes on through the operator models to the
// netlist.
TEST(ElabProgram, UnitsGoThroughTheDesignUnitScript)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "testa", "-o", dir.path + "/reuse.blif", std::string(TV_TEST_DATA) + "/elab/reuse.vhd"},
                                 dir.path);
    std::string out = r.all();
    size_t top = out.find("optimize \"top\"....");
    size_t leaf = out.find("optimize \"leaf\"....");
    EXPECT_NE(top, std::string::npos) << out;
    // Needed beside the order check: a missing text gives npos, the largest size_t, and top < leaf
    // would still hold.
    EXPECT_NE(leaf, std::string::npos) << out;
    EXPECT_LT(top, leaf) << out;
    EXPECT_NE(out.find("elaborate \"pad\""), std::string::npos) << out;
    size_t format = out.find("format....");
    EXPECT_NE(format, std::string::npos) << out;
    EXPECT_LT(leaf, format) << out;
    EXPECT_EQ(out.find("Internal error"), std::string::npos) << out;
    // The program reports success as 0, unlike the -1 of the in-process runs.
    EXPECT_EQ(r.status, 0) << out;
}
