// The built program starts and prints its banner.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

// Runs the built program without arguments through a shell, merges its error output into the
// captured text, and expects the banner and a nonzero status.
TEST(Smoke, BannerWithoutArguments)
{
    std::string out;
    FILE *p = popen(TVVHDL_PATH " 2>&1", "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_NE(out.find("TARNVEL VHDL Logic Compiler 3.1.0"), std::string::npos) << out;
    EXPECT_NE(status, 0);
}
