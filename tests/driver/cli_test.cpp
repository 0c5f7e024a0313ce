// The command line of the built program: banner, usage, option errors.
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

const char banner[] = "TARNVEL VHDL Logic Compiler 3.1.0 (05/06/98)\n";

TEST(CommandLine, NoArgumentsPrintsBannerAndUsage)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind(banner, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("usage   :   tvvhdl <options> <files>\n"), std::string::npos);
    EXPECT_NE(r.out.find("files   :    VHDL files, in the order that they are to be analyzed.\n"),
              std::string::npos);
}

TEST(CommandLine, UnknownVendor)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "foo", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind(banner, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("ERROR unknown vendor 'foo'.\n"), std::string::npos) << r.out;
}

TEST(CommandLine, UnknownOptionIsMessage29ThenUsage)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-k", "-f", "xnf", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    std::string expect = std::string("\n# 029: '") + TVVHDL_PATH + "': unknown command option 'k'.\n";
    EXPECT_EQ(r.out.rfind(expect, 0), 0u) << r.out;
    size_t usage = r.out.find("usage   :   tvvhdl <options> <files>\n");
    EXPECT_NE(usage, std::string::npos);
    EXPECT_LT(r.out.find(banner), usage);
}

} // namespace
