// The design files through the built program with the real library std:
// each analyses with "no errors."; a syntax error ends the compile at once.
#include <gtest/gtest.h>

#include "run_program.h"

TEST(AnalyzeFiles, DesignFilesAnalyseWithoutError)
{
    temp_dir_t dir;
    std::string data = std::string(TV_TEST_DATA) + "/vhdl/";
    for (const char *file : {"types_pkg.vhd", "counter.vhd", "structure.vhd", "expressions.vhd"}) {
        SCOPED_TRACE(file);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-a", data + file}, dir.path);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.out.find("no errors.\n"), std::string::npos) << r.all();
        EXPECT_EQ(r.out.find("# 0"), std::string::npos) << r.all();
    }
    // All of them in one compile, one after the other into library work.
    run_result_t all = run_tvvhdl({"-f", "xnf", "-a", data + "types_pkg.vhd", data + "counter.vhd",
                                   data + "structure.vhd", data + "expressions.vhd"},
                                  dir.path);
    EXPECT_EQ(all.status, 0) << all.all();
}

TEST(AnalyzeFiles, FirstSyntaxErrorEndsTheCompile)
{
    temp_dir_t dir;
    write_file(dir.file("bad.vhd"), "entity e is port (a, b, c : in bit; y : out bit); end;\n"
                                    "architecture r of e is\nbegin\n"
                                    "  y <= a and b or c;\n"
                                    "  y <= a nand;\n"
                                    "end;\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-a", "bad.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.out.find("bad.vhd line 4 # 002: Syntax error near \"OR\".\n"), std::string::npos) << r.all();
    EXPECT_NE(r.out.find("1 Error, exiting....\n"), std::string::npos) << r.all();
    EXPECT_EQ(r.out.find("line 5"), std::string::npos) << r.all();
}
