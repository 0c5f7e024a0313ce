// Compile-driver pieces in process: the installation check, the same-file
// test, peak memory text, and an interrupt deleting the unfinished output.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "platform/platform.h"
#include "run_program.h"

namespace {

// Joins the stored lines into one string. A newline follows only a line marked complete, so a line
// still being built runs on into whatever comes next. Right-hand text is left out here.
std::string compile_transcript()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

class Driver : public ::testing::Test {
protected:
    // The state under test is global, so it is cleared before and after each test. Tests also call
    // this directly halfway through, to drop the messages and error count of an exit they have
    // just checked.
    void SetUp() override
    {
        diagnostics_reset();
        compile_globals_reset();
        free_transcript();
    }
    void TearDown() override
    {
        free_transcript();
        diagnostics_reset();
        compile_globals_reset();
    }
    // Turns the exit exception into a number: the code it carries, or -1 when f returned normally.
    // Any other exception passes through and fails the test.
    template <class F> int exit_code(F f)
    {
        try {
            f();
        } catch (const compile_exit_t &e) {
            return e.code;
        }
        return -1;
    }
};

TEST_F(Driver, PeakMemoryText)
{
    auto text = [](long bytes) {
        // The text is handed over as a malloc'd string, so it is copied before being freed.
        char *t = peak_memory_text(bytes);
        std::string s = t;
        std::free(t);
        return s;
    };
    // 5767168 / 1048576 is exactly 5.5.
    EXPECT_EQ(text(5767168), "peak dynamic memory allocation = 5.500 Mbyte.\n");
    EXPECT_EQ(text(0), "peak dynamic memory allocation = 0.000 Mbyte.\n");
    // The fraction is cut off, not rounded: 1023 bytes are 0.00098 Mbyte, which rounding would
    // show as 0.001.
    EXPECT_EQ(text(1023), "peak dynamic memory allocation = 0.000 Mbyte.\n");
    EXPECT_EQ(text((3L << 20) + 1024), "peak dynamic memory allocation = 3.000 Mbyte.\n");
    EXPECT_EQ(text((3L << 20) + 1023 * 1024), "peak dynamic memory allocation = 3.999 Mbyte.\n");
}

TEST_F(Driver, SameFileByIdentity)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), "x");
    write_file(dir.file("b.vhd"), "x");
    // A hard link is a second name for one file, so comparing paths as text would miss it; b.vhd
    // has equal contents but is another file.
    ASSERT_EQ(link(dir.file("a.vhd").c_str(), dir.file("hard.vhd").c_str()), 0);
    EXPECT_TRUE(same_file(dir.file("a.vhd").c_str(), (dir.path + "/./a.vhd").c_str()));
    EXPECT_TRUE(same_file(dir.file("a.vhd").c_str(), dir.file("hard.vhd").c_str()));
    EXPECT_FALSE(same_file(dir.file("a.vhd").c_str(), dir.file("b.vhd").c_str()));
    // Case matters on this file system.
    EXPECT_FALSE(same_file(dir.file("a.vhd").c_str(), dir.file("A.vhd").c_str()));
    // Neither file exists, so there is no identity to compare and the names themselves decide.
    EXPECT_TRUE(same_file("nowhere.vhd", "nowhere.vhd"));
    EXPECT_FALSE(same_file("nowhere.vhd", "elsewhere.vhd"));
}

TEST_F(Driver, InstallFileChecks)
{
    temp_dir_t dir;
    write_file(dir.file("std.vhd"), "12345");
    // The file holds five bytes, matching the expected size. The last argument says whether
    // absence is tolerated: gone.vhd passes with 1 and ends the compile with 0 further down.
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "std.vhd", 5, 0); }), -1);
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "gone.vhd", 5, 1); }), -1);
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "std.vhd", 6, 0); }), 1);
    EXPECT_NE(compile_transcript().find("# 089: Install error, file " + dir.file("std.vhd") + " is incorrect version.\n"),
              std::string::npos)
        << compile_transcript();
    SetUp();
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "gone.vhd", 5, 0); }), 1);
    EXPECT_NE(compile_transcript().find("# 088: Install error, file " + dir.file("gone.vhd") + " is missing.\n"),
              std::string::npos);
    // Compiled library files are checked by the version in their header.
    auto header = [](unsigned version) {
        std::string h;
        // Eight 32-bit words, low byte first, with the version as the fifth, at byte offset 16.
        for (unsigned w : {8u, 1u, 77u, 1234u, version, 0u, 0u, 0u})
            for (int i = 0; i < 4; ++i)
                h += static_cast<char>((w >> (8 * i)) & 0xff);
        return h;
    };
    write_file(dir.file("num_bit.tv0"), header(16));
    SetUp();
    // Size -1 selects the header check: version 16 passes and 15 is refused.
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "num_bit.tv0", -1, 1); }), -1);
    write_file(dir.file("num_bit.tv0"), header(15));
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "num_bit.tv0", -1, 1); }), 1);
    // An empty file has no header to read. It is refused even with the last argument 1, which
    // excuses only a missing file.
    write_file(dir.file("num_bit.tv0"), "");
    SetUp();
    EXPECT_EQ(exit_code([&] { check_install_file(dir.path.c_str(), "num_bit.tv0", -1, 1); }), 1);
}

TEST_F(Driver, ShippedSizesComeFromTheShippedFiles)
{
    std::string lib = program_dir() + "/vhdl_lib/";
    for (const char *name : {"std.vhd", "ieee.vhd", "tarnvel.vhd", "synopsys.vhd", "vlbit.vhd", "xblox.vhd",
                             "lpm.vhd", "num_bit.vhd", "num_std.vhd"}) {
        long long size = shipped_file_size(name);
        // Must come before the cast below, where -1 would become a huge size.
        ASSERT_GE(size, 0) << name;
        EXPECT_EQ(static_cast<size_t>(size), read_file(lib + name).size()) << name;
    }
    EXPECT_EQ(static_cast<size_t>(shipped_file_size("vhdl_tug.txt")),
              read_file(program_dir() + "/vhdl_tug.txt").size());
    EXPECT_EQ(shipped_file_size("no_such.vhd"), -1);
}

TEST_F(Driver, InterruptDeletesTheUnfinishedOutput)
{
    temp_dir_t dir;
    std::string out = dir.file("top.xnf");
    FILE *f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("partial", f);
    remember_output_file(f, out.c_str());
    platform_install_interrupt_handlers();
    compile_exit_armed = 1;
    // The signal alone does not end the compile: raise returns, and the exit is thrown from the
    // next pump_ui_messages call, outside the handler.
    std::raise(SIGINT);
    EXPECT_EQ(exit_code([] { pump_ui_messages(); }), 2);
    platform_restore_interrupt_handlers();
    EXPECT_FALSE(file_exists(out));
    EXPECT_STREQ(status_current_text(), "Error.");
    // A written netlist is kept at the exit.
    f = std::fopen(out.c_str(), "w");
    remember_output_file(f, out.c_str());
    // Closing marks the output as finished; without this step the exit would treat it like the
    // partial file above.
    close_output_file();
    compile_exit_armed = 1;
    EXPECT_EQ(exit_code([] { finish_compile(0); }), 0);
    EXPECT_TRUE(file_exists(out));
    EXPECT_STREQ(status_current_text(), "Finished.");
}

} // namespace
