// The program as a user meets it on a terminal and a command line: the
// status line beside the transcript, interrupts and hang-ups, a standard
// output that cannot be written, messages while a phase is running, long
// names, and files that are no regular files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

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

// The lines a terminal shows for what was written to it: a carriage return
// goes back to the line's start, "ESC [ K" clears to its end, other
// characters overwrite.
std::vector<std::string> term_screen_lines(const std::string &bytes)
{
    std::vector<std::string> lines(1);
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        std::string &line = lines.back();
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (c == '\033' && i + 2 < bytes.size() && bytes[i + 1] == '[' && bytes[i + 2] == 'K') {
            line.resize(std::min(line.size(), column));
            i += 2;
        } else {
            if (line.size() <= column)
                line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    return lines;
}

// A multiplier whose simplification with don't-cares gives up on its BDDs:
// the optimiser says so in the middle of the compile, while the bar shows.
std::string term_multiplier()
{
    return "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
           "entity tmul is port (a, b : in unsigned(11 downto 0); p : out unsigned(23 downto 0)); end;\n"
           "architecture r of tmul is begin p <= a * b; end;\n";
}

const char term_bdd_line[] = "The BDD's for this circuit have more than 480000 nodes.";

// On a terminal the transcript and the status line share the screen: every
// transcript line, the optimiser's included, is shown on a line of its own,
// the bar is taken down before it and drawn again after it, and the bar
// names the phase that runs.
TEST(StatusLine, TranscriptLinesKeepTheirOwnLinesOnATerminal)
{
    temp_dir_t dir;
    write_file(dir.file("tmul.vhd"), term_multiplier());
    child_setup_t setup;
    setup.args = {"-z", "1", "-f", "xnf", "-o", "tmul.xnf", "tmul.vhd"};
    setup.dir = dir.path;
    setup.terminal = true;
    run_result_t r = run_tvvhdl_setup(setup);
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> lines = term_screen_lines(r.out);
    std::set<std::string> shown(lines.begin(), lines.end());
    for (const char *line : {term_bdd_line, "full_simplify is not performed. ", "no errors.",
                             "elaborate design \"tmul\""})
        EXPECT_EQ(shown.count(line), 1u) << line << "\n" << r.out;
    // No bar is left on the screen, and no transcript line begins after one.
    for (const std::string &line : lines)
        EXPECT_EQ(line.find('%'), std::string::npos) << line;
    // The bar named the phases as they came.
    size_t at = 0;
    for (const char *phase : {"analyze ", "elaborate ", "optimize \"tmul\" ", "format "}) {
        // A phase named on a bar's line (the bar follows it on its line).
        size_t found = r.out.find(phase, at);
        while (found != std::string::npos && r.out.find("] ", found) > r.out.find('\n', found))
            found = r.out.find(phase, found + 1);
        ASSERT_NE(found, std::string::npos) << phase << "\n" << r.out;
        at = found;
    }
    EXPECT_TRUE(file_exists(dir.file("tmul.xnf")));
}

// The optimiser's lines are transcript lines: with the netlist on standard
// output they go to standard error with the rest of the transcript, never
// into the netlist, and each stands on a line of its own.
TEST(StatusLine, OptimiserLinesAreTranscriptLines)
{
    temp_dir_t dir;
    write_file(dir.file("tmul.vhd"), term_multiplier());
    run_result_t r = run_tvvhdl({"-z", "1", "-f", "xnf", "-o", "-", "tmul.vhd"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("BDD"), std::string::npos);
    EXPECT_EQ(r.out.rfind("LCANET", 0), 0u);
    EXPECT_NE(r.err.find(std::string("\n") + term_bdd_line + "\n"), std::string::npos) << r.err;
}

// The library directory of the program without its compiled files (other
// than those that are only shipped compiled): each library a compile uses
// is analysed and its compiled file written anew.
void term_copy_sources_of_libraries(const std::string &to)
{
    mkdir(to.c_str(), 0755);
    std::string from = program_dir() + "/vhdl_lib";
    for (const char *name : {"std.vhd", "ieee.vhd", "tarnvel.vhd", "synopsys.vhd", "numeric_std.vhd",
                             "numeric_bit.vhd", "num_bit.vhd", "num_std.vhd", "num_bit.tv0", "num_std.tv0",
                             "vlbit.vhd", "xblox.vhd", "lpm.vhd", "dataio.vhd"})
        if (file_exists(from + "/" + name))
            write_file(to + "/" + name, read_file(from + "/" + name));
}

// A message that comes while a phase label waits for its time starts a line
// of its own, in the transcript and in the log; the phase's time, when it
// comes, stands under the label's column.
TEST(PhaseLabels, MessagesStartALineOfTheirOwn)
{
    struct label_case_t {
        const char *label;
        const char *message;
        bool library_copy;
        const char *design;
        bool timed; // the phase goes on and its time follows
    };
    const std::vector<label_case_t> cases = {
        // The compiled libraries cannot be written (the disk is full): a
        // warning, and the compile goes on.
        {"analyze....", "# 162: Unable to write (compiled) library file", true, "and", true},
        // The netlist cannot be written.
        {"format....", "# 034: Disk is full", false, "not", false},
    };
    for (const label_case_t &c : cases) {
        temp_dir_t dir;
        std::string source = term_design;
        // A netlist longer than the limit.
        if (std::string(c.design) == "not") {
            source = "entity tm is port (a : in bit_vector(0 to 199); y : out bit_vector(0 to 199)); end;\n"
                     "architecture r of tm is begin y <= not a; end;\n";
        }
        write_file(dir.file("t.vhd"), source);
        child_setup_t setup;
        setup.args = {"-f", "xnf", "-g", "t.log", "-o", "t.xnf", "t.vhd"};
        setup.dir = dir.path;
        setup.file_size_limit = 16384;
        if (c.library_copy) {
            term_copy_sources_of_libraries(dir.file("lib"));
            setup.env = {"TARNVEL_LIB=" + dir.file("lib")};
        }
        run_result_t r = run_tvvhdl_setup(setup);
        for (const std::string &text : {r.out, read_file(dir.file("t.log"))}) {
            size_t label = text.find(std::string("\n") + c.label);
            ASSERT_NE(label, std::string::npos) << c.label << "\n" << text;
            size_t end = text.find('\n', label + 1);
            std::string label_line = text.substr(label + 1, end - label - 1);
            EXPECT_EQ(label_line.find_first_not_of(". ", std::strlen(c.label)), std::string::npos)
                << label_line;
            EXPECT_EQ(text.compare(end + 1, std::strlen(c.message), c.message), 0) << text;
            if (c.timed) {
                // The time: blanks to the label's width, then the seconds.
                size_t next = text.find("\nelaborate design", end);
                ASSERT_NE(next, std::string::npos) << text;
                size_t time_line = text.rfind('\n', next - 1) + 1;
                EXPECT_EQ(text.compare(time_line, label_line.size(), std::string(label_line.size(), ' ')), 0)
                    << text.substr(time_line, next - time_line);
                EXPECT_EQ(text.compare(next - 3, 3, "sec"), 0) << text;
            }
        }
        EXPECT_EQ(r.status, c.timed ? 0 : 1) << r.out;
    }
}

std::set<std::string> term_names_in(const std::string &dir)
{
    std::set<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// An interrupt, a termination and a hang-up each end the compile alike:
// code 2, the old outputs untouched, no temporary file left beside them, and
// the transcript and the log end with a line that says so.
TEST(Interrupts, EverySignalEndsTheCompileAndSaysSo)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        temp_dir_t dir;
        write_file(dir.file("slow.vhd"), slow_compile_design("slow"));
        write_file(dir.file("o.xnf"), "old netlist\n");
        write_file(dir.file("o.xsf"), "old symbols\n");
        child_setup_t setup;
        setup.args = {"-f", "xnf", "-g", "o.log", "-o", "o.xnf", "slow.vhd"};
        setup.dir = dir.path;
        setup.signal = sig;
        setup.signal_when = [](const std::string &out) { return out.find("elaborate design") != std::string::npos; };
        run_result_t r = run_tvvhdl_setup(setup);
        std::string what = strsignal(sig);
        EXPECT_EQ(r.status, 2) << what << "\n" << r.all();
        EXPECT_EQ(read_file(dir.file("o.xnf")), "old netlist\n") << what;
        EXPECT_EQ(read_file(dir.file("o.xsf")), "old symbols\n") << what;
        EXPECT_EQ(term_names_in(dir.path), (std::set<std::string>{"slow.vhd", "o.xnf", "o.xsf", "o.log"})) << what;
        const std::string last = "\nCompile interrupted.\n";
        EXPECT_TRUE(r.out.size() > last.size() && r.out.compare(r.out.size() - last.size(), last.size(), last) == 0)
            << what << "\n" << r.out;
        std::string log = read_file(dir.file("o.log"));
        EXPECT_NE(log.find(last), std::string::npos) << what << "\n" << log;
    }
}

// Interrupted while the analysis label waits for its time: the line that
// says so stands on a line of its own. The source comes through standard
// input, its rest written only once the signal has been taken.
TEST(Interrupts, InterruptedLabelEndsItsLine)
{
    temp_dir_t dir;
    std::string first = "entity st is port (a : in bit; x : out bit); end;\narchitecture r of st is\n--";
    first += std::string(65536 - first.size() - 1, ' ') + "\n";
    run_result_t r = run_tvvhdl_interrupted_in_input(
        {"-f", "xnf", "-g", "st.log", "-o", "st.xnf", "-"}, dir.path, first,
        [&] { return read_file(dir.file("st.log")).find("analyze....") != std::string::npos; },
        "begin\n  x <= not a;\nend;\n", SIGHUP);
    EXPECT_EQ(r.status, 2) << r.all();
    EXPECT_NE(r.out.find("\nanalyze....                           \nCompile interrupted.\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(term_names_in(dir.path), (std::set<std::string>{"st.log"}));
}

// A transcript that cannot be written is a failed compile: standard output
// full or closed. Code 1, a line on standard
// error that says why, and no new output in place.
TEST(TranscriptWrites, UnwritableStandardOutputFailsTheCompile)
{
    struct out_case_t {
        const char *what;
        const char *path;
        bool closed;
        const char *reason;
    };
    const std::vector<out_case_t> cases = {
        {"full", "/dev/full", false, "No space left on device"},
        {"closed", "", true, "Bad file descriptor"},
    };
    for (const out_case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("tm.vhd"), term_design);
        write_file(dir.file("o.xnf"), "old netlist\n");
        child_setup_t setup;
        setup.args = {"-f", "xnf", "-g", "o.log", "-o", "o.xnf", "tm.vhd"};
        setup.dir = dir.path;
        setup.stdout_path = c.path;
        setup.close_stdout = c.closed;
        run_result_t r = run_tvvhdl_setup(setup);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(std::string("ERROR unable to write the transcript to standard output: ") + c.reason),
                  std::string::npos)
            << c.what << "\n" << r.err;
        EXPECT_EQ(read_file(dir.file("o.xnf")), "old netlist\n") << c.what;
        EXPECT_EQ(term_names_in(dir.path), (std::set<std::string>{"tm.vhd", "o.xnf", "o.log"})) << c.what;
        // The log, which could be written, is whole and names no success,
        // and no file the compile opened took the closed stream's place.
        std::string log = read_file(dir.file("o.log"));
        EXPECT_EQ(log.find("no errors."), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(log.find("TARNVEL VHDL Logic Compiler"), log.rfind("TARNVEL VHDL Logic Compiler")) << log;
    }
}

// A pipe where the compile reads a file of its own choosing (an argument
// file, the local options file, a compiled library file) is refused, as a
// pipe named as a source file is: a pipe would keep the compile waiting for
// a writer for ever. A compiled library file that is no file is passed over
// with a warning, and its library is analysed from its source.
TEST(OddFiles, PipesAreRefusedWhereFilesAreRead)
{
    struct pipe_case_t {
        const char *what;
        const char *pipe;  // made as a FIFO in the directory (or in lib/)
        std::vector<std::string> args;
        bool library_copy;
        int status;
        const char *message;
    };
    const std::vector<pipe_case_t> cases = {
        {"argument file", "p.args", {"@p.args"}, false, 1, "ERROR unable to open input file 'p.args'.\n"},
        {"argument file named apart", "p.args", {"@", "p.args"}, false, 1,
         "ERROR unable to open input file 'p.args'.\n"},
        {"local options", "tarnvel.arg", {"-f", "xnf", "-o", "o.xnf", "tm.vhd"}, false, 1,
         "ERROR unable to open input file 'tarnvel.arg'.\n"},
        {"compiled library", "lib/std.tv0", {"-f", "xnf", "-o", "o.xnf", "tm.vhd"}, true, 0,
         "# 162: Unable to read (compiled) library file"},
        {"compiled-only library", "lib/num_bit.tv0", {"-f", "xnf", "-o", "o.xnf", "tm.vhd"}, true, 1,
         "# 089: Install error, file"},
    };
    for (const pipe_case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("tm.vhd"), term_design);
        child_setup_t setup;
        setup.args = c.args;
        setup.dir = dir.path;
        setup.safety_seconds = 60;
        if (c.library_copy) {
            term_copy_sources_of_libraries(dir.file("lib"));
            // The compiled files the compile reads, current.
            write_file(dir.file("lib/std.tv0"), read_file(program_dir() + "/vhdl_lib/std.tv0"));
            setup.env = {"TARNVEL_LIB=" + dir.file("lib")};
        }
        unlink(dir.file(c.pipe).c_str());
        ASSERT_EQ(mkfifo(dir.file(c.pipe).c_str(), 0644), 0) << c.what;
        run_result_t r = run_tvvhdl_setup(setup);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.all();
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    }
}

// A while loop may run 4096 times, the most the documented limit allows (its
// last copy only finds its condition false); one more is message 438 at the
// loop. The loops of the built-in libraries' functions run over their
// arguments' bits and are bounded by the widths of objects, not by the
// limit of the design's own for loops: a reduction of a 65537-bit port
// compiles.
TEST(LoopLimits, WhileLoopsToTheLimitAndLibraryLoopsOverWidePorts)
{
    auto while_loop = [](int times) {
        return "entity wl is port (a : in bit; y : out bit); end;\narchitecture r of wl is\nbegin\n"
               "process (a)\n  variable v : bit;\n  variable i : integer;\nbegin\n  v := a;\n  i := 0;\n"
               "  while i < " + std::to_string(times) + " loop\n    v := not v;\n    i := i + 1;\n  end loop;\n"
               "  y <= v;\nend process;\nend;\n";
    };
    struct loop_case_t {
        const char *what;
        std::string source;
        std::vector<std::string> args;
        int status;
        const char *message;
    };
    const std::vector<loop_case_t> cases = {
        {"4096 times", while_loop(4096), {"-f", "xnf", "-o", "l.xnf", "l.vhd"}, 0, "no errors."},
        {"4097 times", while_loop(4097), {"-f", "xnf", "-o", "l.xnf", "l.vhd"}, 1,
         "l.vhd line 13 # 438: Loop range is unconstrained."},
        {"a library loop over 65537 bits",
         "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.std_logic_misc.all;\n"
         "entity wr is port (a : in std_logic_vector(0 to 65536); y : out std_logic); end;\n"
         "architecture r of wr is\nbegin\n  y <= or_reduce(a);\nend;\n",
         // Compiled without optimising: the point is the unrolling.
         {"-z", "0", "-f", "testa", "-o", "l.blif", "l.vhd"}, 0, "no errors."},
    };
    for (const loop_case_t &c : cases) {
        temp_dir_t dir;
        write_file(dir.file("l.vhd"), c.source);
        run_result_t r = run_tvvhdl(c.args, dir.path);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    }
}

// The records of a compiled library file: a header of four words (tag,
// count, identity, check word) and a body whose length the tag and the
// count give. Returns the offsets of the bodies of the records of a tag.
std::vector<size_t> term_record_bodies(const std::string &image, uint32_t wanted)
{
    auto word = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, image.data() + at, 4);
        return v;
    };
    std::vector<size_t> found;
    for (size_t at = 0; at + 16 <= image.size();) {
        uint32_t tag = word(at), count = word(at + 4);
        size_t body = 0;
        switch (tag) {
        case 1: case 12: case 14: body = count; break;  // texts
        case 2: body = 56 + count; break;               // symbol and its name
        case 3: body = 4 * size_t(count); break;        // scope
        case 4: case 10: body = 8; break;               // list and name cells
        case 5: case 7: case 13: body = 12; break;      // group, external, attribute
        case 6: body = 52 * size_t(count); break;       // tree
        case 8: body = 16; break;                       // file header
        case 9: body = 56; break;                       // library
        case 11: body = 28; break;                      // encoding
        default: return found;
        }
        if (tag == wanted)
            found.push_back(at + 16);
        at += 16 + body;
    }
    return found;
}

// A compiled library file is read only when it is what it says: one whose
// fixed fields were changed (a byte flipped where the writer always writes
// the same) is damaged, and one made for another library is no compiled
// form of this one. The first is passed over with warning 162 and its
// source analysed in its place; a library installed only in compiled form
// has no source, and such a file of it is message 089.
TEST(CompiledLibraries, DamagedOrForeignFilesAreRefused)
{
    const std::string std_image = read_file(program_dir() + "/vhdl_lib/std.tv0");
    ASSERT_GT(std_image.size(), 1000u);
    auto flipped = [&](uint32_t tag, size_t word, uint32_t bits) {
        std::vector<size_t> bodies = term_record_bodies(std_image, tag);
        EXPECT_FALSE(bodies.empty()) << tag;
        std::string image = std_image;
        if (!bodies.empty())
            image[bodies[0] + 4 * word] ^= static_cast<char>(bits);
        return image;
    };
    // A word of the symbol of that name set to a value.
    auto named_word_set = [&](const char *name, size_t word, uint32_t value) {
        std::string image = std_image;
        std::string key = std::string(name) + '\0';
        for (size_t body : term_record_bodies(std_image, 2))
            if (image.compare(body + 56, key.size(), key) == 0) {
                std::memcpy(&image[body + 4 * word], &value, 4);
                return image;
            }
        ADD_FAILURE() << name;
        return image;
    };
    struct library_case_t {
        const char *what;
        const char *file; // in the library directory
        std::string image;
        const char *design;
        int status;
        const char *message;
    };
    const std::string num_bit_user = "library num_bit;\nuse num_bit.numeric_bit.all;\n"
                                     "entity nu is port (a : in unsigned(3 downto 0); y : out unsigned(3 downto 0)); end;\n"
                                     "architecture r of nu is begin y <= a + 1; end;\n";
    const std::vector<library_case_t> cases = {
        {"file header's empty word", "std.tv0", flipped(8, 1, 0x01), term_design, 0, "# 162: Unable to read (compiled)"},
        {"library record's kind", "std.tv0", flipped(9, 0, 0x01), term_design, 0, "# 162: Unable to read (compiled)"},
        {"library record's empty word", "std.tv0", flipped(9, 9, 0x10), term_design, 0,
         "# 162: Unable to read (compiled)"},
        {"symbol's empty word", "std.tv0", flipped(2, 1, 0x01), term_design, 0, "# 162: Unable to read (compiled)"},
        {"external's identity", "std.tv0", flipped(7, 1, 0x01), term_design, 0, "# 162: Unable to read (compiled)"},
        // The type of literal true made a plain number: no symbol's address.
        {"a literal's type", "std.tv0", named_word_set("true", 12, 5), term_design, 0,
         "# 162: Unable to read (compiled)"},
        // Made from a source of another size: taken for out of date, and
        // analysed anew without a word.
        {"another library's file", "std.tv0", read_file(program_dir() + "/vhdl_lib/tarnvel.tv0"), term_design, 0,
         "no errors."},
        {"another library's file, compiled only", "num_bit.tv0",
         read_file(program_dir() + "/vhdl_lib/numeric_std.tv0"), num_bit_user.c_str(), 1,
         "# 089: Install error, file"},
    };
    for (const library_case_t &c : cases) {
        temp_dir_t dir;
        term_copy_sources_of_libraries(dir.file("lib"));
        write_file(dir.file("lib/std.tv0"), std_image);
        write_file(dir.file("lib") + "/" + c.file, c.image);
        write_file(dir.file("d.vhd"), c.design);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "d.xnf", "d.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.file("lib")});
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
        if (std::strcmp(c.message, "no errors.") != 0) {
            EXPECT_NE(r.out.find(c.file), std::string::npos) << c.what << "\n" << r.out;
        }
        // No error of the design's own: the library was not taken for
        // something it is not.
        EXPECT_EQ(r.out.find("# 203:"), std::string::npos) << c.what << "\n" << r.out;
        if (c.status == 0) {
            // Made anew from the source.
            EXPECT_NE(read_file(dir.file("lib") + "/" + c.file), c.image) << c.what;
        }
    }
    // The same design on the intact files compiles without a word about them.
    temp_dir_t dir;
    term_copy_sources_of_libraries(dir.file("lib"));
    write_file(dir.file("lib/std.tv0"), std_image);
    write_file(dir.file("d.vhd"), num_bit_user);
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "d.xnf", "d.vhd"}, dir.path, {"TARNVEL_LIB=" + dir.file("lib")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("# 162"), std::string::npos) << r.out;
}

// Compiles that end as they should leave no block behind, so that the leak
// checker of a sanitizer build (which these runs ask for; elsewhere the
// setting is ignored) does not turn them into failures: a syntax error,
// which leaves token texts on the parser's stack, and a damaged compiled
// library found while its symbols are being made, which leaves the symbols
// made so far.
TEST(LeakFreeEnds, SyntaxErrorsAndDamagedLibrariesLeaveNoBlocks)
{
    const std::string check_leaks = "ASAN_OPTIONS=detect_leaks=1:malloc_context_size=10";
    struct syntax_case_t {
        const char *statement;
        const char *message;
    };
    const std::vector<syntax_case_t> syntax_cases = {
        {"y <= a and ;", "# 002: Syntax error near \";\"."},
        {"y <= (a and b;", "# 002: Syntax error near \";\"."},
        {"y <= a and b", "# 001: Unexpected end of file."},
    };
    for (const syntax_case_t &c : syntax_cases) {
        temp_dir_t dir;
        std::string text = std::string("entity se is port (a, b : in bit; y : out bit); end;\n"
                                       "architecture r of se is begin ") + c.statement + "\n";
        if (std::strcmp(c.message, "# 001: Unexpected end of file.") != 0)
            text += "end;\n";
        write_file(dir.file("se.vhd"), text);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "se.xnf", "se.vhd"}, dir.path, {check_leaks});
        EXPECT_EQ(r.status, 1) << c.statement << "\n" << r.all();
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.statement << "\n" << r.out;
        EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << c.statement << "\n" << r.err;
    }
    // A parameter's word that is written empty, made non-empty: found while
    // the symbols are made.
    std::string image = read_file(program_dir() + "/vhdl_lib/synopsys.tv0");
    size_t damaged_at = std::string::npos;
    for (size_t body : term_record_bodies(image, 2))
        if (image.compare(body + 56, 4, std::string("arg\0", 4)) == 0) {
            damaged_at = body + 4 * 13;
            break;
        }
    ASSERT_NE(damaged_at, std::string::npos);
    image[damaged_at] ^= 0x01;
    temp_dir_t dir;
    term_copy_sources_of_libraries(dir.file("lib"));
    // The compiled files it depends on are current, made before it.
    for (const char *name : {"std.tv0", "tarnvel.tv0", "ieee.tv0", "numeric_std.tv0", "numeric_bit.tv0"})
        write_file(dir.file("lib") + "/" + name, read_file(program_dir() + "/vhdl_lib/" + name));
    write_file(dir.file("lib/synopsys.tv0"), image);
    write_file(dir.file("su.vhd"), "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.std_logic_unsigned.all;\n"
                                   "entity su is port (a, b : in std_logic_vector(3 downto 0);\n"
                                   "  y : out std_logic_vector(3 downto 0)); end;\n"
                                   "architecture r of su is begin y <= a + b; end;\n");
    run_result_t r = run_tvvhdl({"-f", "xnf", "-o", "su.xnf", "su.vhd"}, dir.path,
                                {"TARNVEL_LIB=" + dir.file("lib"), check_leaks});
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.out.find("# 162: Unable to read (compiled) library file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("synopsys.tv0"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
}

} // namespace
