// Structural designs compile to their end: the operator models are written
// after the design units (none for a design without operators), and the
// design text reads back into the netlist phase.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

TEST(StructuralCompile, RunsToItsEnd)
{
    for (const char *fixture : {"reuse.vhd", "generate.vhd"}) {
        SCOPED_TRACE(fixture);
        temp_dir_t dir;
        write_file(dir.file(fixture), read_file(std::string(TV_TEST_DATA) + "/elab/" + fixture));
        run_result_t r = run_tvvhdl({"-f", "testa", fixture}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << r.all();
        EXPECT_NE(r.out.find("format...."), std::string::npos) << r.all();
        EXPECT_NE(r.out.find("no errors."), std::string::npos) << r.all();
        std::string stem = std::string(fixture).substr(0, std::string(fixture).find('.'));
        EXPECT_TRUE(file_exists(dir.file(stem + ".blif")));
    }
}

} // namespace
