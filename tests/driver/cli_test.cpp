// The command line of the built program: banner, usage, option errors.
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

const char banner[] = "TARNVEL VHDL Logic Compiler 3.1.0 (05/06/98)\n";

// Message lines wrap at 80 columns, so where a message naming the program's
// path breaks depends on the checkout: compare such messages unwrapped (a
// continuation line starts with five blanks).
static std::string unwrapped(std::string text)
{
    for (size_t at; (at = text.find("\n     ")) != std::string::npos;)
        text.replace(at, 6, " ");
    return text;
}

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
    EXPECT_EQ(unwrapped(r.out).rfind(expect, 0), 0u) << r.out;
    size_t usage = r.out.find("usage   :   tvvhdl <options> <files>\n");
    EXPECT_NE(usage, std::string::npos);
    EXPECT_LT(r.out.find(banner), usage);
}

// Interrupted during analysis: exit status 2, the log file closed with what
// was printed, no output file. The source comes through standard input and
// its second half is written only after the interrupt, so the interrupt
// always finds the compile analysing; the read it interrupts goes on, and
// the compile ends through its own exit.
TEST(CommandLine, InterruptDuringAnalysis)
{
    temp_dir_t dir;
    // The first part fills the lexer's first read exactly (64 KiB): the
    // interrupt comes while the next read waits with nothing read yet.
    std::string first = "entity big is port (a : in bit; x : out bit); end;\narchitecture r of big is\n"
                        "  signal s : bit;\n--";
    first += std::string(65536 - first.size() - 1, ' ') + "\n";
    const std::string rest = "begin\n  s <= not a;\n  x <= s;\nend;\n";
    std::string log = dir.file("run.log");
    run_result_t r = run_tvvhdl_interrupted_in_input(
        {"-f", "xnf", "-g", "run.log", "-o", "big.xnf", "-"}, dir.path, first,
        [&] { return read_file(log).find("analyze....") != std::string::npos; }, rest);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_EQ(r.all().find("no errors."), std::string::npos) << r.out;
    EXPECT_EQ(r.all().find("Unexpected end of file"), std::string::npos) << r.out;
    EXPECT_FALSE(file_exists(dir.file("big.xnf")));
    EXPECT_FALSE(file_exists(dir.file("big.xsf")));
    EXPECT_NE(read_file(log).find("analyze...."), std::string::npos);
    // The interrupted read was taken up again, not taken for the end of the
    // source: the rest was read.
    EXPECT_EQ(r.input_left, 0) << r.out;
    // The same source uninterrupted compiles: the interrupt alone ended it.
    temp_dir_t again;
    write_file(again.file("big.vhd"), first + rest);
    run_result_t whole = run_tvvhdl({"-f", "xnf", "-o", "big.xnf", "big.vhd"}, again.path);
    EXPECT_EQ(whole.status, 0) << whole.out;
}

} // namespace

namespace {

struct error_case_t {
    std::vector<std::string> args;
    const char *line;
    bool banner;
};

// Every "ERROR " line of the option handling, with the banner where the
// option prints it first; each ends the compile with code 1 without a count.
TEST(CommandLine, ErrorLines)
{
    const std::vector<error_case_t> cases = {
        {{"-f", "foo", "a.vhd"}, "ERROR unknown vendor 'foo'.\n", true},
        {{"a.vhd"}, "ERROR -f <vendor> not specified\n", true},
        {{"-f", "xnf", "-e", "top(rtl", "a.vhd"}, "ERROR missing ')' top(rtl\n", false},
        {{"-f", "lattice", "-s", "5", "a.vhd"}, "ERROR -s # must be 0 thru 4\n", false},
        {{"-f", "lattice", "-u", "-1", "a.vhd"}, "ERROR -u # must not be less than 0\n", true},
        {{"-f", "xnf", "-x", "3", "a.vhd"}, "ERROR -x # must be 0 , 1, or 2\n", true},
        {{"-f", "xnf", "-z", "-1", "a.vhd"}, "ERROR -z # must be  >= 0\n", true},
        {{"-f", "actel", "-p", "4k", "a.vhd"}, "ERROR -p # must be Actel family\n", true},
        {{"-f", "xilinx", "-p", "act1", "a.vhd"}, "ERROR -p # must be Xilinx family\n", true},
        {{"-f", "vantis", "-p", "22v10", "a.vhd"}, "ERROR must be -p vf1 or mach\n", true},
        {{"-f", "quicklogic", "-p", "act2", "a.vhd"}, "ERROR -p # must be Quicklogic family\n", true},
        {{"-f", "cupl", "-p", "2", "a.vhd"}, "ERROR -p # must 0 or not be less than 4\n", false},
        {{"-f", "cupl", "-p", "-5", "a.vhd"}, "ERROR -p # must 0 or not be less than 4\n", false},
        {{"-f", "xnf", "-p", "pasic1", "a.vhd"}, "ERROR -p # must be Xilinx family\n", true},
        {{"@missing.args"}, "ERROR unable to open input file 'missing.args'.\n", false},
        {{"-f", "xnf", "-g", "/nonexistent/dir/log.txt", "a.vhd"},
         "ERROR unable to open output file '/nonexistent/dir/log.txt'.\n", false},
    };
    for (const error_case_t &c : cases) {
        temp_dir_t dir;
        run_result_t r = run_tvvhdl(c.args, dir.path);
        std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(r.status, 1) << what;
        std::string expect = c.banner ? std::string(banner) : std::string();
        size_t at = r.out.find(c.line);
        ASSERT_NE(at, std::string::npos) << what << "\n" << r.out;
        if (c.banner)
            EXPECT_EQ(r.out.rfind(banner, 0), 0u) << what << "\n" << r.out;
        else
            EXPECT_EQ(r.out.find("TARNVEL VHDL"), std::string::npos) << what << "\n" << r.out;
        EXPECT_EQ(r.out.find("Error"), std::string::npos) << what << "\n" << r.out; // not counted
    }
}

TEST(CommandLine, TargetLines)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"xnf", "Compiling for: Xilinx XNF , IO buffer insertion\n"},
        {"lattice", "Compiling for: Lattice EDIF , IO buffer insertion\n"},
        {"altera", "Compiling for: Altera \n"},
        {"actel", "Compiling for: Actel , IO buffer insertion\n"},
        {"xilinx", "Compiling for: Xilinx EDIF , IO buffer insertion\n"},
        {"vantis", "Compiling for: Vantis EDIF , IO buffer insertion\n"},
        {"lucent", "Compiling for: Lucent , IO buffer insertion\n"},
        {"motorola", "Compiling for: Motorola , IO buffer insertion\n"},
        {"quicklogic", "Compiling for: Quicklogic , IO buffer insertion\n"},
        {"atmel", "Compiling for: Atmel , IO buffer insertion\n"},
        {"amd", "Compiling for: Vantis \n"},
        {"cupl", "Compiling for: CUPL \n"},
        {"testa", ""},
        {"testb", ""},
        {"testc", ""},
    };
    temp_dir_t dir;
    for (const auto &c : cases) {
        // An empty library directory stops the compile right after the
        // target line.
        run_result_t r = run_tvvhdl({"-f", c.first, "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
        EXPECT_EQ(r.status, 1) << c.first;
        if (c.second.empty()) {
            EXPECT_EQ(r.out.find("Compiling for:"), std::string::npos) << c.first << "\n" << r.out;
        } else {
            EXPECT_NE(r.out.find(c.second), std::string::npos) << c.first << "\n" << r.out;
        }
    }
}

TEST(CommandLine, MissingLibraryFileIsMessage88)
{
    temp_dir_t dir;
    for (const std::string &lib : {dir.path, dir.path + "/"}) {
        run_result_t r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + lib});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("\n\n# 088: Install error, file " + dir.path + "/std.vhd is missing.\n1 Error, exiting....\n"),
                  std::string::npos)
            << r.out;
    }
}

TEST(CommandLine, ArgumentFile)
{
    temp_dir_t dir;
    write_file(dir.file("args.txt"), "-f\nfoo   \"my file.vhd\"\n");
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"@args.txt"}, std::vector<std::string>{"@", "args.txt"}}) {
        run_result_t r = run_tvvhdl(args, dir.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("ERROR unknown vendor 'foo'.\n"), std::string::npos) << r.out;
    }
    // Three arguments are never an argument file.
    run_result_t r = run_tvvhdl({"@args.txt", "-f", "xnf"}, dir.path);
    EXPECT_NE(r.out.find("ERROR -f <vendor> not specified\n"), std::string::npos) << r.out;
}

TEST(CommandLine, OptionsFileOverridesTheCommandLine)
{
    temp_dir_t dir;
    write_file(dir.file("tarnvel.arg"), "-f altera");
    run_result_t r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_NE(r.out.find("Compiling for: Altera \n"), std::string::npos) << r.out;
    write_file(dir.file("tarnvel.arg"), "-x 7");
    r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_NE(r.out.find("ERROR -x # must be 0 , 1, or 2\n"), std::string::npos) << r.out;
    write_file(dir.file("tarnvel.arg"), "-k");
    r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_NE(unwrapped(r.out).find("unknown command option 'k'."), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
}

TEST(CommandLine, LogFileHoldsTheTranscript)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "xnf", "-g", "run.log", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_EQ(r.status, 1);
    std::string log = read_file(dir.file("run.log"));
    EXPECT_NE(log.find(banner), std::string::npos) << log;
    EXPECT_NE(log.find("# 088: Install error"), std::string::npos) << log;
    // A log file that is an input file is refused before it is opened.
    write_file(dir.file("a.vhd"), "entity a is end;\n");
    r = run_tvvhdl({"-f", "xnf", "-g", "./a.vhd", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("# 085: Input file and output file have the same name.\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.file("a.vhd")), "entity a is end;\n");
}

TEST(CommandLine, NetlistOnStandardOutputMovesTheTranscript)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "-", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Compiling for: Xilinx XNF"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("# 088:"), std::string::npos) << r.err;
}

// An interrupt ends the compile with code 2 at the next message pump. The
// source comes through standard input and stops short until the interrupt
// has been taken, so the program waits in its read until it arrives.
TEST(CommandLine, InterruptEndsWithCode2)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl_interrupted_in_input(
        {"-f", "xnf", "-g", "i.log", "-o", "i.xnf", "-"}, dir.path, "entity i is port (a : in bit; y : out bit);\n",
        [&] { return read_file(dir.file("i.log")).find("analyze....") != std::string::npos; },
        "end;\narchitecture r of i is begin y <= a; end;\n");
    EXPECT_EQ(r.status, 2) << r.out << r.err;
}

} // namespace

namespace {

// A copy of the installed library directory that a test may damage.
std::string copy_library(const temp_dir_t &dir)
{
    std::string lib = dir.file("lib");
    std::string cmd = "cp -r '" + program_dir() + "/vhdl_lib' '" + lib + "'";
    if (std::system(cmd.c_str()) != 0)
        return "";
    return lib;
}

TEST(Installation, WrongSizeIsMessage89)
{
    temp_dir_t dir;
    std::string lib = copy_library(dir);
    ASSERT_FALSE(lib.empty());
    std::string ieee = read_file(lib + "/ieee.vhd");
    write_file(lib + "/ieee.vhd", ieee.substr(0, ieee.size() / 2));
    run_result_t r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + lib});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("# 089: Install error, file " + lib + "/ieee.vhd is incorrect version.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 Error, exiting....\n"), std::string::npos);
    // An optional file of the wrong size is refused as well; a missing one is not.
    write_file(lib + "/ieee.vhd", ieee);
    write_file(lib + "/lpm.vhd", "-- cut\n");
    std::remove((lib + "/xblox.vhd").c_str());
    r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + lib});
    EXPECT_NE(r.out.find("# 089: Install error, file " + lib + "/lpm.vhd is incorrect version.\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("xblox"), std::string::npos) << r.out;
}

TEST(Installation, InstalledLibraryPasses)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), "entity a is port (x : out bit); end;\narchitecture r of a is begin x <= '1'; end;\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path);
    EXPECT_EQ(r.out.find("Install error"), std::string::npos) << r.out;
}

TEST(Files, OutputEqualToAnInputIsMessage85)
{
    temp_dir_t dir;
    const std::string text = "entity a is port (x : out bit); end;\n";
    write_file(dir.file("a.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "a.vhd", "./a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("# 085: Input file and output file have the same name.\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.file("a.vhd")), text);
    // The files themselves are compared: another name of the same file is
    // refused, a different file whose name differs only in case is not.
    ASSERT_EQ(link(dir.file("a.vhd").c_str(), dir.file("other.vhd").c_str()), 0);
    r = run_tvvhdl({"-f", "xnf", "-o", "other.vhd", "a.vhd"}, dir.path);
    EXPECT_NE(r.out.find("# 085:"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(dir.file("a.vhd")), text);
    r = run_tvvhdl({"-f", "xnf", "-o", "A.vhd", "a.vhd"}, dir.path);
    EXPECT_EQ(r.out.find("# 085:"), std::string::npos) << r.out;
    EXPECT_FALSE(file_exists(dir.file("A.vhd")));
}

TEST(Files, ExistingOutputIsNotTruncatedByTheCheck)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), "entity a is end;\n");
    write_file(dir.file("keep.xnf"), "previous netlist\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-a", "-o", "keep.xnf", "a.vhd"}, dir.path);
    EXPECT_EQ(read_file(dir.file("keep.xnf")), "previous netlist\n") << r.out;
    // A new output name is tried and removed again.
    r = run_tvvhdl({"-f", "xnf", "-a", "-o", "new.xnf", "a.vhd"}, dir.path);
    EXPECT_FALSE(file_exists(dir.file("new.xnf"))) << r.out;
    // An output that cannot be written is refused before analysis.
    r = run_tvvhdl({"-f", "xnf", "-o", "/nonexistent/dir/x.xnf", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ERROR unable to open output file '/nonexistent/dir/x.xnf'.\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("analyze...."), std::string::npos) << r.out;
}

TEST(Files, AnalyzeOnly)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), "entity a is port (x : out bit); end;\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-a", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("analyze....                           "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no errors.\n"), std::string::npos) << r.out;
    r = run_tvvhdl({"-f", "testa", "-a", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("TARNVEL"), std::string::npos) << r.out; // no banner for test runs
    EXPECT_NE(r.out.find("a.vhd analyze : no errors.\n"), std::string::npos) << r.out;
}

TEST(Files, MissingInputFile)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "xnf", "nothere.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Unable to open file 'nothere.vhd'."), std::string::npos) << r.out;
    EXPECT_FALSE(file_exists(dir.file("nothere.xnf")));
}

} // namespace

namespace {

// In a terminal the status text and progress bar share one line of standard
// error, taken down before every transcript line and cleared at the end;
// the transcript itself is the log file's text.
TEST(Terminal, StatusLineAndTranscript)
{
    temp_dir_t dir;
    std::string cmd = "cd '" + dir.path + "' && TARNVEL_LIB='" + dir.path + "' script -qec \"" + TVVHDL_PATH +
                      " -f xnf -g run.log a.vhd\" '" + dir.file("typescript") + "' > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string tty = read_file(dir.file("typescript"));
    EXPECT_NE(tty.find("\rCompiling"), std::string::npos) << tty;
    EXPECT_NE(tty.find("\rError."), std::string::npos) << tty;
    // The last thing written is the clearing of the status line.
    size_t last_clear = tty.rfind("\r\033[K");
    ASSERT_NE(last_clear, std::string::npos);
    EXPECT_EQ(tty.find("\rError.", last_clear), std::string::npos);
    // Without the status line the terminal shows the log's lines.
    std::string plain;
    for (size_t i = 0; i < tty.size();) {
        if (tty[i] == '\r' && tty.compare(i, 4, "\r\033[K") == 0) {
            i += 4;
        } else if (tty[i] == '\r' && i + 1 < tty.size() && tty[i + 1] != '\n') {
            size_t end = tty.find("\033[K", i); // a drawn status line
            i = end == std::string::npos ? tty.size() : end + 3;
        } else if (tty[i] == '\r') {
            ++i;
        } else {
            plain += tty[i++];
        }
    }
    std::string log = read_file(dir.file("run.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(plain.find(log), std::string::npos) << "terminal:\n" << plain << "\nlog:\n" << log;
}

TEST(Terminal, NoStatusLineWithoutATerminal)
{
    temp_dir_t dir;
    run_result_t r = run_tvvhdl({"-f", "xnf", "a.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.path});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

} // namespace

namespace {

// The program finds its library directory beside itself and its guide beside
// itself or in the directory above; without a guide the installation check
// names the guide's place in the program directory.
TEST(Installation, ProgramDirectoryAndGuide)
{
    temp_dir_t dir;
    std::string bin = dir.file("bin");
    std::string cmd = "mkdir '" + bin + "' && cp '" + TVVHDL_PATH + "' '" + bin + "/tvvhdl' && cp -r '" +
                      program_dir() + "/vhdl_lib' '" + bin + "/vhdl_lib'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string program = bin + "/tvvhdl";
    write_file(dir.file("a.vhd"), "entity a is port (x : out bit); end;\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-a", "a.vhd"}, dir.path, {}, 0, nullptr, program);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("# 088: Install error, file " + bin + "/vhdl_tug.txt is missing.\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Users Guide"), std::string::npos) << r.out;
    // The guide in the parent directory is found, and its path printed at an
    // error stop.
    write_file(dir.file("vhdl_tug.txt"), read_file(program_dir() + "/vhdl_tug.txt"));
    r = run_tvvhdl({"-f", "xnf", "-a", "missing.vhd"}, dir.path, {}, 0, nullptr, program);
    EXPECT_EQ(r.out.find("Install error"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Users Guide :   " + dir.file("vhdl_tug.txt") + "\n"), std::string::npos) << r.out;
    // A guide of another size is a mixed installation.
    write_file(dir.file("vhdl_tug.txt"), "an older guide\n");
    r = run_tvvhdl({"-f", "xnf", "-a", "a.vhd"}, dir.path, {}, 0, nullptr, program);
    EXPECT_NE(r.out.find("# 089: Install error, file " + dir.file("vhdl_tug.txt") + " is incorrect version.\n"),
              std::string::npos)
        << r.out;
}

} // namespace

namespace {

// A package of n function declarations whose body has none of them: n
// counted analysis errors (message 175) in one file.
std::string package_without_bodies(const std::string &name, int n)
{
    std::string text = "package " + name + " is\n";
    for (int i = 0; i < n; ++i)
        text += "  function " + name + "_f" + std::to_string(i) + " return bit;\n";
    return text + "end;\npackage body " + name + " is end;\n";
}

int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Analysis, ErrorLimitAndStopAfterTheFile)
{
    temp_dir_t dir;
    write_file(dir.file("many.vhd"), package_without_bodies("p", 12));
    write_file(dir.file("two.vhd"), package_without_bodies("q", 2));
    run_result_t r = run_tvvhdl({"-f", "xnf", "-a", "many.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(count_of(r.out, "# 175:"), 11) << r.out; // the 11th error stops
    EXPECT_NE(r.out.find("More than 10 Errors, exiting....\n"), std::string::npos) << r.out;
    // The first file with errors ends the compile after it: the second file
    // is not analysed.
    r = run_tvvhdl({"-f", "xnf", "-a", "two.vhd", "many.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(count_of(r.out, "# 175:"), 2) << r.out;
    EXPECT_NE(r.out.find("2 Errors, exiting....\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("many.vhd"), std::string::npos) << r.out;
    // The blank line comes once, before the first error; the error lines are
    // wrapped at 80 columns.
    EXPECT_NE(r.out.find("analyze....                           \ntwo.vhd line "), std::string::npos) << r.out;
    std::stringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Users Guide", 0) != 0) { // the guide's path is the build's, never wrapped
            EXPECT_LE(line.size(), 79u) << line;
        }
    EXPECT_NE(r.out.find("Users Guide :   " + program_dir() + "/vhdl_tug.txt\n"), std::string::npos) << r.out;
    // Terse test runs print neither the banner nor the guide's path.
    r = run_tvvhdl({"-f", "testa", "-a", "two.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("TARNVEL"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Users Guide"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 Errors, exiting....\n"), std::string::npos) << r.out;
}

} // namespace
