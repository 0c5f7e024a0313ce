// The files a compile writes: never one it reads, never two alike, never a
// half-written or spliced one, whatever the command line, the disk or a
// second compile to the same name does.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "library_copy.h"
#include "platform/platform.h"
#include "run_program.h"

namespace {

const char and_design[] = "entity ea is port (a, b : in bit; y : out bit); end;\n"
                          "architecture r of ea is begin y <= a and b; end;\n";
const char or_design[] = "entity eb is port (p, q, r : in bit; z : out bit); end;\n"
                         "architecture rtl of eb is begin z <= p or q or r; end;\n";

// Names in a directory other than . and ..
std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.insert(n);
    }
    closedir(d);
    return names;
}

size_t occurrences_of(const std::string &text, const std::string &word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// An XNF netlist written whole: one header, one end, nothing after it.
bool whole_netlist(const std::string &text)
{
    return text.rfind("LCANET", 0) == 0 && occurrences_of(text, "LCANET") == 1 && occurrences_of(text, "\nEOF") == 1 &&
           text.size() >= 4 && text.compare(text.size() - 4, 4, "EOF\n") == 0;
}

// The netlist without its time-stamped program line.
std::string without_stamp(const std::string &text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("PROG,", 0) != 0)
            out += line + "\n";
    return out;
}

// Every file a compile writes is checked against every file it reads and
// against the others; a clash is message 85 and no file is touched.
TEST(OutputFiles, NoOutputIsAFileTheCompileReadsOrWritesTwice)
{
    struct case_t {
        const char *what;
        std::vector<std::string> args;
        std::vector<std::string> untouched; // files that exist before and must stay as they are
        std::vector<std::string> absent;    // files that must not appear
    };
    const std::vector<case_t> cases = {
        {"symbol file over an input", {"-f", "xnf", "-o", "c.xnf", "c.xsf"}, {"c.xsf"}, {"c.xnf"}},
        {"log and netlist alike", {"-f", "xnf", "-g", "o.xnf", "-o", "o.xnf", "a.vhd"}, {"a.vhd"}, {"o.xnf", "o.xsf"}},
        {"log over an input", {"-f", "xnf", "-g", "a.vhd", "a.vhd"}, {"a.vhd"}, {"a.xnf", "a.xsf"}},
        {"netlist over a library file", {"-f", "xnf", "-l", "mylib", "lib.vhd", "-", "-o", "lib.vhd", "a.vhd"},
         {"lib.vhd", "a.vhd"}, {"lib.xsf"}},
        {"log over a library file", {"-f", "cupl", "-l", "mylib", "lib.vhd", "-", "-g", "lib.vhd", "a.vhd"},
         {"lib.vhd"}, {"a.pld"}},
        {"netlist and its own symbol file", {"-f", "xnf", "-o", "s.xsf", "a.vhd"}, {"a.vhd"}, {"s.xsf"}},
        {"netlist through a link to an input", {"-f", "xnf", "-o", "link.xnf", "a.vhd"}, {"a.vhd"}, {"link.xsf"}},
        {"log and symbol file alike", {"-f", "xnf", "-g", "a.xsf", "a.vhd"}, {"a.vhd"}, {"a.xnf", "a.xsf"}},
    };
    for (const case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("a.vhd"), and_design);
        write_file(dir.file("c.xsf"), and_design);
        write_file(dir.file("lib.vhd"), "package p is constant k : bit := '1'; end;\n");
        ASSERT_EQ(symlink("a.vhd", dir.file("link.xnf").c_str()), 0);
        std::set<std::string> before = names_in(dir.path);
        run_result_t r = run_tvvhdl(c.args, dir.path);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find("# 085: Input file and output file have the same name.\n"), std::string::npos)
            << c.what << "\n" << r.out;
        for (const std::string &f : c.untouched)
            EXPECT_EQ(read_file(dir.file(f)), f == "lib.vhd" ? "package p is constant k : bit := '1'; end;\n"
                                                             : std::string(and_design))
                << c.what << ": " << f;
        for (const std::string &f : c.absent)
            EXPECT_FALSE(file_exists(dir.file(f))) << c.what << ": " << f;
        EXPECT_EQ(names_in(dir.path), before) << c.what << ": files left behind";
    }
    // A compile that ends before the check (here for a missing library
    // directory) keeps its log only where that destroys nothing.
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), and_design);
    const std::vector<std::string> no_library = {"TARNVEL_LIB=" + dir.file("nowhere")};
    run_result_t r = run_tvvhdl({"-f", "xnf", "-g", "a.vhd", "a.vhd"}, dir.path, no_library);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(read_file(dir.file("a.vhd")), and_design);
    r = run_tvvhdl({"-f", "xnf", "-g", "x.log", "a.vhd"}, dir.path, no_library);
    EXPECT_NE(read_file(dir.file("x.log")).find("# 088:"), std::string::npos);
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"a.vhd", "x.log"}));
    // The inputs are opened only after the check: a missing input ends the
    // compile, and the log it keeps must not have replaced a library source.
    library_copy_t lib;
    write_file(lib.dir.file("a.vhd"), and_design);
    std::string source = read_file(lib.at("std.vhd"));
    r = run_tvvhdl({"-f", "xnf", "-g", lib.at("std.vhd"), "a.vhd", "missing.vhd"}, lib.dir.path,
                   {"TARNVEL_LIB=" + lib.lib});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("# 085: Input file and output file have the same name.\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(lib.at("std.vhd")), source);
    // An option error ends the compile before any check: the log it keeps
    // takes the place of no existing file, a library source least of all.
    r = run_tvvhdl({"-f", "xnf", "-z", "9", "-g", lib.at("std.vhd"), "a.vhd"}, lib.dir.path,
                   {"TARNVEL_LIB=" + lib.lib});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(read_file(lib.at("std.vhd")), source);
}

// A failed compile leaves the old netlist and symbol file as they were and
// no temporary file; a good one replaces both with whole files of the same
// mode a plain create gives.
TEST(OutputFiles, FailedCompileKeepsTheOldOutputs)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), and_design);
    // Two drivers of one signal: an error found during elaboration, after
    // the symbol file has been opened.
    write_file(dir.file("bad.vhd"), "entity ea is port (a, b : in bit; y : out bit); end;\n"
                                    "architecture r of ea is begin y <= a; y <= b; end;\n");
    write_file(dir.file("o.xnf"), "old netlist\n");
    write_file(dir.file("o.xsf"), "old symbols\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "o.xnf", "bad.vhd"}, dir.path);
    ASSERT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(read_file(dir.file("o.xnf")), "old netlist\n");
    EXPECT_EQ(read_file(dir.file("o.xsf")), "old symbols\n");
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"a.vhd", "bad.vhd", "o.xnf", "o.xsf"}));

    r = run_tvvhdl({"-f", "xnf", "-o", "o.xnf", "a.vhd"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(whole_netlist(read_file(dir.file("o.xnf"))));
    EXPECT_NE(read_file(dir.file("o.xsf")).find("SYM, I1, ea\n"), std::string::npos) << read_file(dir.file("o.xsf"));
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"a.vhd", "bad.vhd", "o.xnf", "o.xsf"}));
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(dir.file("o.xnf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    // An output named through a symbolic link replaces the file it names.
    ASSERT_EQ(symlink("o.xnf", dir.file("l.xnf").c_str()), 0);
    r = run_tvvhdl({"-f", "xnf", "-o", "l.xnf", "a.vhd"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.out;
    struct stat lst;
    ASSERT_EQ(lstat(dir.file("l.xnf").c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    EXPECT_TRUE(whole_netlist(read_file(dir.file("o.xnf"))));
}

// Two compiles of different designs to one output name, side by side: each
// result is one whole netlist and the symbol file of the same design.
TEST(OutputFiles, ConcurrentCompilesToOneOutputNeverSplice)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), and_design);
    write_file(dir.file("b.vhd"), or_design);
    std::string ref_a, ref_b, sym_a, sym_b;
    for (const char *d : {"a", "b"}) {
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "o.xnf", std::string(d) + ".vhd"}, dir.path);
        ASSERT_EQ(r.status, 0) << r.out;
        (d[0] == 'a' ? ref_a : ref_b) = without_stamp(read_file(dir.file("o.xnf")));
        (d[0] == 'a' ? sym_a : sym_b) = read_file(dir.file("o.xsf"));
    }
    ASSERT_NE(ref_a, ref_b);
    ASSERT_NE(sym_a, sym_b);
    std::set<std::string> seen;
    for (int round = 0; round < 50; ++round) {
        pid_t pids[2];
        for (int k = 0; k < 2; ++k) {
            pids[k] = fork();
            if (pids[k] == 0) {
                run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "o.xnf", k == 0 ? "a.vhd" : "b.vhd"}, dir.path);
                _exit(r.status == 0 ? 0 : 1);
            }
        }
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        std::string net = read_file(dir.file("o.xnf"));
        std::string sym = read_file(dir.file("o.xsf"));
        ASSERT_TRUE(whole_netlist(net)) << "round " << round << "\n" << net;
        std::string body = without_stamp(net);
        ASSERT_TRUE((body == ref_a && sym == sym_a) || (body == ref_b && sym == sym_b))
            << "round " << round << "\n" << net << "\n" << sym;
        seen.insert(body);
    }
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"a.vhd", "b.vhd", "o.xnf", "o.xsf"}));
}

// Every write and close is checked: a disk that takes no more data is
// message 34 and exit 1, for every kind of netlist and for the log alike,
// and leaves no output or temporary file behind. The disk fills through the
// file-size limit, so the compile's own writes fail as they would on a full
// disk.
TEST(OutputFiles, FailedWritesAreDiskFullAndDevicesGetNoSideFiles)
{
    temp_dir_t dir;
    write_file(dir.file("a.vhd"), and_design);
    struct failing_t {
        std::vector<std::string> args;
        long limit; // bytes a regular file may hold
    };
    const std::vector<failing_t> failing = {
        {{"-f", "xnf", "-o", "o.xnf", "a.vhd"}, 0},
        {{"-f", "xnf", "-o", "o.xnf", "a.vhd"}, 100},
        {{"-f", "cupl", "-o", "o.pld", "a.vhd"}, 0},
        {{"-f", "xilinx", "-o", "o.edf", "a.vhd"}, 100},
        {{"-f", "amd", "-o", "o.edf", "a.vhd"}, 0},
        // The netlist goes to a pipe, out of the limit's reach: the log alone fails.
        {{"-f", "xnf", "-g", "run.log", "-o", "-", "a.vhd"}, 0},
    };
    for (const failing_t &c : failing) {
        std::string what = c.args[1] + " " + c.args[2] + " " + c.args[3] + " limit " + std::to_string(c.limit);
        run_result_t r = run_tvvhdl_file_size_limited(c.args, dir.path, c.limit);
        EXPECT_EQ(r.status, 1) << what << "\n" << r.all();
        EXPECT_NE(r.all().find("# 034: Disk is full\n"), std::string::npos) << what << "\n" << r.all();
        EXPECT_EQ(r.all().find("no errors."), std::string::npos) << what << "\n" << r.all();
        std::set<std::string> left = names_in(dir.path);
        left.erase("run.log"); // the log records the compile and is kept
        EXPECT_EQ(left, (std::set<std::string>{"a.vhd"})) << what;
        std::remove(dir.file("run.log").c_str());
    }

    bool had_null_xsf = file_exists("/dev/null.xsf");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "/dev/null", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.out;
    if (!had_null_xsf) {
        EXPECT_FALSE(file_exists("/dev/null.xsf"));
        std::remove("/dev/null.xsf");
    }
    r = run_tvvhdl({"-f", "xnf", "-o", "-", "a.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(whole_netlist(r.out)) << r.out;
    EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"a.vhd"}));
}

// An interrupt during elaboration ends the compile through its exit with
// code 2, leaving the old outputs and no new or temporary file. When the
// compile was already done the outputs are whole; either way nothing is
// half-written.
TEST(OutputFiles, InterruptLeavesNoOutput)
{
    temp_dir_t dir;
    write_file(dir.file("big.vhd"), slow_compile_design("big"));
    write_file(dir.file("o.xnf"), "old netlist\n");
    write_file(dir.file("o.xsf"), "old symbols\n");
    std::string log = dir.file("run.log");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-g", "run.log", "-o", "o.xnf", "big.vhd"}, dir.path, {}, 0, [&] {
        return read_file(log).find("elaborate design") != std::string::npos;
    });
    if (r.status == 2) {
        EXPECT_EQ(read_file(dir.file("o.xnf")), "old netlist\n");
        EXPECT_EQ(read_file(dir.file("o.xsf")), "old symbols\n");
    } else {
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(whole_netlist(read_file(dir.file("o.xnf"))));
    }
    std::set<std::string> names = names_in(dir.path);
    names.erase("run.log");
    EXPECT_EQ(names, (std::set<std::string>{"big.vhd", "o.xnf", "o.xsf"}));
}

// An interrupt once a long phase has started ends the compile in that phase
// through its own exit: code 2, the old outputs untouched, no temporary file
// left, the log closed with the phase's line.
TEST(OutputFiles, InterruptInALongPhaseEndsTheCompile)
{
    for (const char *phase : {"elaborate design", "optimize \"big\""}) {
        temp_dir_t dir;
        write_file(dir.file("big.vhd"), slow_compile_design("big"));
        write_file(dir.file("o.xnf"), "old netlist\n");
        write_file(dir.file("o.xsf"), "old symbols\n");
        std::string log = dir.file("run.log");
        run_result_t r = run_tvvhdl({"-f", "xnf", "-g", "run.log", "-o", "o.xnf", "big.vhd"}, dir.path, {}, 0,
                                    [&] { return read_file(log).find(phase) != std::string::npos; });
        EXPECT_EQ(r.status, 2) << phase << "\n" << r.all();
        EXPECT_EQ(read_file(dir.file("o.xnf")), "old netlist\n") << phase;
        EXPECT_EQ(read_file(dir.file("o.xsf")), "old symbols\n") << phase;
        EXPECT_EQ(names_in(dir.path), (std::set<std::string>{"big.vhd", "o.xnf", "o.xsf", "run.log"})) << phase;
        EXPECT_NE(read_file(log).find(phase), std::string::npos) << phase;
        EXPECT_EQ(r.all().find("no errors."), std::string::npos) << phase;
    }
}

// A compile killed outright (no handler runs) while it writes its netlist
// leaves the old netlist and symbol file, or a whole new pair: the outputs
// are written beside their names and renamed into place, the symbol file
// first, so that a kill between the two renames leaves the new symbols with
// the old netlist at worst, never part of a file. Each round kills the
// compile as soon as part of the netlist shows in its temporary file; when
// the compile is faster than the look the outputs are whole, which the same
// checks accept.
TEST(OutputFiles, KillWhileWritingLeavesOldOrWholeOutputs)
{
    // A wide register: a long netlist for little optimising.
    const int width = 1500;
    std::string text = "entity wide is port (clk : in bit; d : in bit_vector(0 to " + std::to_string(width - 1) +
                       "); q : out bit_vector(0 to " + std::to_string(width - 1) +
                       ")); end;\narchitecture r of wide is\nbegin\n"
                       "process (clk) begin if clk'event and clk = '1' then q <= not d; end if; end process;\nend;\n";
    temp_dir_t dir;
    write_file(dir.file("wide.vhd"), text);
    run_result_t good = run_tvvhdl({"-f", "xnf", "-o", "new.xnf", "wide.vhd"}, dir.path);
    ASSERT_EQ(good.status, 0) << good.out;
    const std::string new_net = without_stamp(read_file(dir.file("new.xnf")));
    const std::string new_sym = read_file(dir.file("new.xsf"));
    ASSERT_TRUE(whole_netlist(read_file(dir.file("new.xnf"))));
    for (int round = 0; round < 3; ++round) {
        write_file(dir.file("o.xnf"), "old netlist\n");
        write_file(dir.file("o.xsf"), "old symbols\n");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            if (chdir(dir.path.c_str()) != 0)
                _exit(127);
            execl(TVVHDL_PATH, "tvvhdl", "-f", "xnf", "-o", "o.xnf", "wide.vhd", (char *)nullptr);
            _exit(127);
        }
        bool killed = false;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            // Part of the netlist has reached its temporary file.
            bool writing = false;
            struct stat st;
            for (const std::string &n : names_in(dir.path))
                writing = writing || (n.rfind(".o.xnf.", 0) == 0 && stat(dir.file(n).c_str(), &st) == 0 &&
                                      st.st_size > 0);
            if (writing) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                killed = true;
                break;
            }
            usleep(200);
        }
        std::string net = read_file(dir.file("o.xnf"));
        std::string sym = read_file(dir.file("o.xsf"));
        if (!killed || !WIFSIGNALED(status)) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        if (net == "old netlist\n") {
            EXPECT_TRUE(sym == "old symbols\n" || sym == new_sym) << "round " << round << "\n" << sym;
        } else {
            ASSERT_TRUE(whole_netlist(net)) << "round " << round << "\n" << net.substr(0, 200);
            EXPECT_EQ(without_stamp(net), new_net) << "round " << round;
            EXPECT_EQ(sym, new_sym) << "round " << round;
        }
        // Only the temporary files of a killed compile may stay, hidden.
        for (const std::string &n : names_in(dir.path))
            EXPECT_TRUE(n == "wide.vhd" || n == "o.xnf" || n == "o.xsf" || n == "new.xnf" || n == "new.xsf" ||
                        (killed && (n.rfind(".o.xnf.", 0) == 0 || n.rfind(".o.xsf.", 0) == 0)))
                << "round " << round << ": " << n;
    }
}

} // namespace

namespace {

// Bad or huge input gets a numbered message (or the command line's ERROR
// line) and exit 1 in bounded time and memory.
TEST(InputLimits, BadInputIsRefusedWithAMessage)
{
    struct case_t {
        const char *what;
        std::string text;                // the design file's contents ("" none)
        std::vector<std::string> args;   // the file is "in.vhd"
        std::string message;
    };
    const std::string head = "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\nbegin\n";
    const std::vector<case_t> cases = {
        {"a directory as input", "", {"-f", "xnf", "dir"}, "# 007: Unable to open file 'dir'."},
        {"a pipe as input", "", {"-f", "xnf", "pipe"}, "# 007: Unable to open file 'pipe'."},
        {"a while loop without exit",
         head + "process (a) variable v : bit; begin v := a;\nwhile true loop v := not v; end loop;\ny <= v;\n"
                "end process;\nend;\n",
         {"-f", "xnf", "in.vhd"}, "line 5 # 438: Loop range is unconstrained."},
        {"a for loop of two thousand million iterations",
         head + "process (a) variable v : bit; begin v := a;\nfor k in 0 to 2000000000 loop v := not v; end loop;\n"
                "y <= v;\nend process;\nend;\n",
         {"-f", "xnf", "in.vhd"}, "line 5 # 438: Loop range is unconstrained."},
        // A device is no argument file (it may never end, or never begin).
        {"an endless argument file", "", {"@/dev/zero"}, "ERROR unable to open input file '/dev/zero'.\n"},
        {"a vector bound past the 32-bit range",
         "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\n"
         "signal q : bit_vector(2147483648 downto 0);\nbegin\nq(0) <= a; y <= q(0);\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 3 # 512: Constraint: Literal value exceeds maximum positive value."},
        {"a signal of two thousand million bits",
         "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\n"
         "signal q : bit_vector(2000000000 downto 0);\nbegin\nq(0) <= a; y <= q(0);\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 3 # 420: Result of \"bit width of q\" exceeds maximum possible value."},
        {"a signal one bit past the limit",
         "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\n"
         "signal q : bit_vector(1048576 downto 0);\nbegin\nq(0) <= a; y <= q(0);\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 3 # 420: Result of \"bit width of q\" exceeds maximum possible value."},
        {"a port of 2^31 bits",
         "entity g is port (a : in bit_vector(2147483647 downto 0); y : out bit); end;\n"
         "architecture r of g is\nbegin\ny <= a(0);\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 1 # 420: Result of \"bit width of a\" exceeds maximum possible value."},
        {"a signal sized by a generic",
         "entity g is generic (n : integer := 2000000); port (a : in bit; y : out bit); end;\n"
         "architecture r of g is\nsignal q : bit_vector(n - 1 downto 0);\nbegin\nq(0) <= a; y <= q(0);\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 3 # 420: Result of \"bit width of q\" exceeds maximum possible value."},
        {"a process variable of 2^32 bits in a record",
         "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\n"
         "type row is array (0 to 65535) of bit_vector(0 to 65535);\n"
         "type rec is record x : row; end record;\nbegin\n"
         "process (a) variable v : rec; begin v.x(0)(0) := a; y <= v.x(0)(0); end process;\nend;\n",
         {"-f", "xnf", "in.vhd"}, "in.vhd line 6 # 420: Result of \"bit width of v\" exceeds maximum possible value."},
    };
    for (const case_t &c : cases) {
        temp_dir_t dir;
        mkdir(dir.file("dir").c_str(), 0755);
        ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
        if (!c.text.empty())
            write_file(dir.file("in.vhd"), c.text);
        run_result_t r = run_tvvhdl(c.args, dir.path);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << c.what << "\n" << r.out;
    }
}

// Inputs are opened only when they are regular files: a pipe without a
// writer, a directory or a missing name gives no stream (and no wait), and
// tells what was found, so that the caller can name the refusal.
TEST(InputLimits, OnlyRegularFilesOpen)
{
    temp_dir_t dir;
    write_file(dir.file("text"), "abc\n");
    mkdir(dir.file("dir").c_str(), 0755);
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    const struct {
        const char *name;
        int kind;
        bool opens;
    } cases[] = {
        {"text", PATH_REGULAR, true},
        {"dir", PATH_DIRECTORY, false},
        {"pipe", PATH_SPECIAL, false},
        {"absent", PATH_ABSENT, false},
    };
    for (const auto &c : cases) {
        int kind = -1;
        FILE *f = platform_open_regular(dir.file(c.name).c_str(), "r", &kind);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(f != nullptr, c.opens) << c.name;
        if (f != nullptr) {
            // A blocking stream that reads the whole text.
            char line[8] = {};
            EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
            EXPECT_STREQ(line, "abc\n");
            EXPECT_EQ(fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0);
            std::fclose(f);
        }
    }
    EXPECT_EQ(platform_open_regular(nullptr, "r", nullptr), nullptr);
}

// A port whose constraint holds a literal out of every range leaves an
// anonymous subtype among the ports: it is no port, and the compile ends
// through its own exit (the subtype's bounds were taken for a port's bits).
// The literal is refused where it is written, as the same literal is in a
// constant's value; a bound that fits goes on.
TEST(InputLimits, PortConstraintsOutOfRangeEndTheCompile)
{
    const struct {
        const char *range;
        const char *message; // null: compiles
    } cases[] = {
        {"real range 0.0 to 1.0E400", "line 1 # 512: Constraint: Literal value exceeds maximum positive value."},
        {"integer range 0 to 99999999999999999999",
         "line 1 # 512: Constraint: Literal value exceeds maximum positive value."},
        // The literal is the operand of the minus: positive, like the
        // same value in a constant.
        {"integer range -99999999999999999999 to 0",
         "line 1 # 512: Constraint: Literal value exceeds maximum positive value."},
        {"integer range 0 to 2147483647", nullptr},
        {"integer range -2147483647 to 0", nullptr},
    };
    for (const auto &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("in.vhd"), std::string("entity p is port (a : in ") + c.range +
                                            "; y : out bit); end;\narchitecture r of p is\nbegin\n"
                                            "y <= '1';\nend;\n");
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "p.xnf", "in.vhd"}, dir.path);
        EXPECT_EQ(r.status, c.message ? 1 : 0) << c.range << "\n" << r.all();
        if (c.message) {
            EXPECT_NE(r.out.find(std::string("in.vhd ") + c.message), std::string::npos) << c.range << "\n" << r.out;
        }
        EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << c.range << "\n" << r.all();
        EXPECT_EQ(r.all().find("terminate"), std::string::npos) << c.range << "\n" << r.all();
    }
}

// Lines may end in LF, CR LF or a lone CR: a comment ends at the line end
// and messages name the right line whichever is used.
TEST(InputLimits, LineEndsOfEveryKind)
{
    const std::vector<std::string> lines = {"-- a design", "entity g is port (a : in bit; y : out bit); end;",
                                            "architecture r of g is", "begin", "y <= a;", "end;"};
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        temp_dir_t dir;
        std::string good, bad;
        for (size_t i = 0; i < lines.size(); ++i) {
            good += lines[i] + eol;
            bad += (i == 4 ? std::string("y <= nosuch;") : lines[i]) + eol;
        }
        write_file(dir.file("good.vhd"), good);
        write_file(dir.file("bad.vhd"), bad);
        run_result_t r = run_tvvhdl({"-f", "xnf", "good.vhd"}, dir.path);
        EXPECT_EQ(r.status, 0) << r.out;
        r = run_tvvhdl({"-f", "xnf", "bad.vhd"}, dir.path);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("bad.vhd line 5 # 203: 'nosuch' has not been declared."), std::string::npos) << r.out;
    }
}

} // namespace

namespace {

// Blocks, generates, loops, ifs and cases nested a thousand deep compile:
// the front end's region stack and the walks are no limit a design meets.
// Nested 4096 deep or more the compile ends with a numbered message at the
// line that opens one level too many, leaving no netlist, however deep the
// rest goes.
TEST(InputLimits, DeepNestingCompiles)
{
    const std::string head = "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\nbegin\n";
    const std::string process = "process (a) variable v : bit; begin\nv := not a;\n";
    struct case_t {
        const char *what;
        std::string open, inner, close, around_open, around_close;
        int refused_line; // of the level that finds no room
    };
    const std::vector<case_t> cases = {
        {"blocks", "b#: block begin\n", "y <= a;\n", "end block;\n", "", "", 4097},
        {"generates", "g#: if true generate\n", "y <= a;\n", "end generate;\n", "", "", 4097},
        {"loops", "for i# in 0 to 0 loop\n", "v := not v;\n", "end loop;\n", process, "y <= v;\nend process;\n", 4098},
        {"ifs", "if a = '1' or a = '#' then\n", "v := not v;\n", "end if;\n", process, "y <= v;\nend process;\n", 4101},
        {"cases", "case a is when '0' | '1' => -- #\n", "v := not v;\n", "end case;\n", process,
         "y <= v;\nend process;\n", 4101},
    };
    auto nest = [&head](const case_t &c, int depth) {
        std::string text = head + c.around_open;
        for (int i = 0; i < depth; ++i) {
            std::string line = c.open;
            line.replace(line.find('#'), 1, c.open.find("'#'") != std::string::npos ? "0" : std::to_string(i));
            text += line;
        }
        text += c.inner;
        for (int i = 0; i < depth; ++i)
            text += c.close;
        return text + c.around_close + "end;\n";
    };
    for (const case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("deep.vhd"), nest(c, 1000));
        run_result_t r = run_tvvhdl({"-f", "xnf", "deep.vhd"}, dir.path);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find("no errors."), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_TRUE(whole_netlist(read_file(dir.file("deep.xnf")))) << c.what;
        // Regions count those of the unit and the process around them; if
        // and case statements count among themselves.
        const std::string message = "deeper.vhd line " + std::to_string(c.refused_line) +
                                    " # 420: Result of \"nesting depth\" exceeds maximum possible";
        for (int depth : {4096, 20000}) {
            write_file(dir.file("deeper.vhd"), nest(c, depth));
            r = run_tvvhdl({"-f", "xnf", "deeper.vhd"}, dir.path);
            EXPECT_EQ(r.status, 1) << c.what << " " << depth << "\n" << r.out;
            EXPECT_NE(r.out.find(message), std::string::npos) << c.what << " " << depth << "\n" << r.out;
            EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << c.what << "\n" << r.all();
            EXPECT_FALSE(file_exists(dir.file("deeper.xnf"))) << c.what;
        }
    }
}

// Expressions as deep as their text is long, nested in parentheses or
// chained by an operator, and an elsif chain, compile: their trees are walked
// recursively, on a stack large enough for them.
TEST(InputLimits, DeepExpressionsCompile)
{
    const int depth = 30000;
    const std::string head = "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\nbegin\n";
    std::string nested = "y <= ", chained = "y <= a", elsifs = "process (a) variable k : integer; begin\n"
                                                                "k := 1;\nif k = 0 then y <= '0';\n";
    for (int i = 0; i < depth; ++i) {
        nested += "(a xor ";
        chained += " xor a";
        elsifs += "elsif k = " + std::to_string(i + 1) + " then y <= a;\n";
    }
    nested += "a" + std::string(depth, ')') + ";\n";
    chained += ";\n";
    elsifs += "else y <= '1';\nend if;\nend process;\n";
    const struct {
        const char *what;
        std::string body;
    } cases[] = {{"parentheses", nested}, {"a chain", chained}, {"elsifs", elsifs}};
    for (const auto &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("deep.vhd"), head + c.body + "end;\n");
        run_result_t r = run_tvvhdl({"-f", "xnf", "deep.vhd"}, dir.path);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find("no errors."), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_TRUE(whole_netlist(read_file(dir.file("deep.xnf")))) << c.what;
    }
}

} // namespace
