// Runs of the built program without -a: after analysis the top unit is
// chosen (the last entity or configuration, or the one named by -e, with an
// architecture in parentheses), "elaborate design" names it, and the run
// goes on to the end of the compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

const char *const units = "entity first is\n  port (i : in bit; o : out bit);\nend first;\n"
                          "architecture a of first is\nbegin\n  o <= i;\nend a;\n"
                          "architecture b of first is\nbegin\n  o <= not i;\nend b;\n"
                          "entity second is\n  port (i : in bit; o : out bit);\nend second;\n"
                          "architecture only of second is\nbegin\n  o <= i;\nend only;\n"
                          "configuration cfg of first is\n  for a\n  end for;\nend cfg;\n"
                          "entity quiet is\n  port (i : in bit);\nend quiet;\n"
                          "architecture x of quiet is\nbegin\nend x;\n";

struct run_case_t {
    const char *name;
    std::vector<std::string> options;
    const char *expected; // a line of the transcript
    const char *absent;   // must not appear (or null)
    int status;           // the exit code
};

const std::vector<run_case_t> cases = {
    // The last unit drives nothing: message 529.
    {"last unit by default", {}, "elaborate design \"quiet\"", nullptr, 1},
    {"named entity", {"-e", "second"}, "elaborate design \"second\"", nullptr, 0},
    {"named entity in other case", {"-e", "FIRST"}, "elaborate design \"first\"", nullptr, 0},
    {"entity and architecture", {"-e", "first(b)"}, "elaborate design \"first\"", "# 084", 0},
    {"configuration", {"-e", "cfg"}, "elaborate design \"cfg\"", nullptr, 0},
    {"unknown unit", {"-e", "nothing"}, "# 083:", "elaborate design", 1},
    {"unknown architecture", {"-e", "first(zz)"}, "# 084:", "elaborate design", 1},
};

run_result_t run(const temp_dir_t &dir, const std::string &text, std::vector<std::string> options)
{
    write_file(dir.file("t.vhd"), text);
    std::vector<std::string> args = {"-f", "testa"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("t.vhd");
    return run_tvvhdl(args, dir.path);
}

} // namespace

TEST(TopUnitRuns, ChoiceNamedAndMessages)
{
    for (const run_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        run_result_t r = run(dir, units, c.options);
        std::string out = r.all();
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        if (c.absent) {
            EXPECT_EQ(out.find(c.absent), std::string::npos) << out;
        }
        EXPECT_EQ(r.status, c.status) << out;
        EXPECT_EQ(out.find("no errors.") != std::string::npos, c.status == 0) << out;
    }
}

// The run goes on past the elaborator's settings and the top-unit choice
// through the elaboration of the chosen unit to the netlist.
TEST(TopUnitRuns, GoOnToTheNetlist)
{
    temp_dir_t dir;
    run_result_t r = run(dir, units, {"-e", "second"});
    std::string out = r.all();
    size_t chosen = out.find("elaborate design \"second\"");
    size_t unit = out.find("elaborate \"second\"");
    size_t format = out.find("format....");
    EXPECT_NE(chosen, std::string::npos) << out;
    EXPECT_LT(chosen, unit) << out;
    EXPECT_NE(format, std::string::npos) << out;
    EXPECT_LT(unit, format) << out;
    EXPECT_EQ(r.status, 0) << out;
    // A top entity without an output port is refused first.
    r = run(dir, units, {"-e", "quiet"});
    EXPECT_NE(r.all().find("# 529:"), std::string::npos) << r.all();
}

TEST(TopUnitRuns, OnlyPackagesIsMessage408)
{
    temp_dir_t dir;
    run_result_t r = run(dir, "package p is\n  constant k : integer := 1;\nend p;\n", {});
    EXPECT_NE(r.all().find("# 408:"), std::string::npos) << r.all();
    EXPECT_EQ(r.all().find("elaborate design"), std::string::npos) << r.all();
    EXPECT_EQ(r.status, 1);
}
