// The program as a user meets it on a terminal and a command line: the
// status line beside the transcript, interrupts and hang-ups, a standard
// output that cannot be written, messages while a phase is running, long
// names, and files that are no regular files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include "run_program.h"

namespace {

const char term_design[] = "entity tm is port (a, b : in bit; y : out bit); end;\n"
                           "architecture r of tm is begin y <= a and b; end;\n";

// Messages naming very long identifiers take time linear in the length of
// the name: each of these compiles ends well within a limit of CPU time
// that a message costing the square of the name's length (hours at this
// length) would overrun many times over.
TEST(LongNames, MessagesOnHugeNamesTakeLinearTime)
{
    const std::string huge(4 << 20, 'q');
    // An argument file holds at most a megabyte.
    const std::string long_top(900 << 10, 't');
    struct long_case_t {
        const char *what;
        std::string source;
        std::string arguments; // the words of an argument file
        const char *message;
    };
    std::string six_uses = "entity ln is port (x : out bit); end;\narchitecture r of ln is\n";
    for (int i = 0; i < 6; ++i)
        six_uses += "  signal s" + std::to_string(i) + " : " + huge + std::to_string(i) + ";\n";
    six_uses += "begin\n  x <= '1';\nend;\n";
    const std::vector<long_case_t> cases = {
        {"undeclared types", six_uses, "-f xnf -o ln.xnf ln.vhd", "# 203:"},
        {"top unit", term_design, "-f xnf -e " + long_top + " -o ln.xnf ln.vhd", "# 083:"},
    };
    for (const long_case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("ln.vhd"), c.source);
        write_file(dir.file("ln.args"), c.arguments + "\n");
        child_setup_t setup;
        setup.args = {"@ln.args"};
        setup.dir = dir.path;
        setup.cpu_seconds = 60;
        run_result_t r = run_tvvhdl_setup(setup);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what;
        // The name is shown whole, broken nowhere.
        EXPECT_NE(r.out.find("'" + (c.source == term_design ? long_top : huge)), std::string::npos) << c.what;
    }
}

} // namespace
