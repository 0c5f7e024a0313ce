// The front end's reset after a whole compile of a design leaves no tree in
// use: what the compile left to it (the units' references, the sources'
// names, the encodings of the enumeration types read, std_logic's among
// them) goes with the record, so that no node keeps the slabs for the next.
#include "design_fixture.h"

#include "vhdl/ir/front_state.h"

using namespace road_test;

namespace {

class FrontEndReset : public Road {};

} // namespace

TEST_F(FrontEndReset, LeavesNoTreeInUseAfterADesign)
{
    // Measured against what earlier tests of the process may have left.
    long before = node_pool_counts().live;
    temp_dir_t dir;
    std::string path = dir.file("e.vhd");
    write_file(path, "library ieee; use ieee.std_logic_1164.all;\n"
                     "entity e is port (a, b : in std_logic; y : out std_logic); end;\n"
                     "architecture r of e is\nbegin\ny <= a xor b;\nend;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    elaborate_reset();
    vhdl_front_end_reset();
    EXPECT_EQ(node_pool_counts().live, before);
    if (before == 0) {
        EXPECT_EQ(node_pool_counts().held, 0);
        EXPECT_EQ(front().file_name_chain, nullptr);
    }
}
