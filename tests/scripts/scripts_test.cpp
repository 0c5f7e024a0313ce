// The optimiser scripts of the compile: which command lines run at each
// optimisation level, the process script's extra lines under external don't
// cares, the LUT script, the runner's compile exit, and the netlist phase.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "remove_tree.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/netlist.h"
#include "driver/scripts.h"
#include "driver/window.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

namespace {

// The script lines run so far in this process, in order. Lines run in a child process end up in
// its own copy and come back through trace_file instead.
std::vector<std::string> traced;
// Open in a child started by run_in_child and null in the test process, where SetUp also clears
// it.
FILE *trace_file = nullptr;

// Installed as script_line_trace. Each record ends in the byte 1 and a newline, so blanks at the
// end of a script line survive and can be compared.
void trace(const char *line)
{
    traced.push_back(line);
    if (trace_file != nullptr) {
        std::fprintf(trace_file, "%s\x01\n", line);
        // Flushed at once, since the process may end inside the command that follows, and the line
        // must already be in the file by then.
        std::fflush(trace_file);
    }
}

// Stand-ins for the optimisation commands of packages not in the program:
// they accept anything and leave the network alone.
int com_accept(network_t **, int, char **)
{
    // Status 0 lets the script go on; run_script_command ends the compile on any other value.
    return 0;
}

// sweep is not in the list, so the scripts run the program's own sweep between these commands.
const char *const stand_ins[] = {"eliminate", "simplify", "full_simplify", "resub", "fx", "xl_split", "xl_partition"};

// A file that cannot be opened gives an empty string, not an error. run_in_child depends on this
// to notice that a child wrote no code.
std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

text_buffer_t *text_of(const std::string &blif)
{
    text_buffer_t *text = text_buffer_new();
    std::istringstream in(blif);
    for (std::string line; std::getline(in, line);)
        text_buffer_append(text, line.c_str(), 1);
    return text;
}

// Drains a text buffer into one string, ending each line with a newline. The reader manages the
// line storage across the calls through line and size, so it is freed once, after the loop.
std::string buffer_text(text_buffer_t *buffer)
{
    std::string text;
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(buffer, &line, &size) == 0)
        text += std::string(line) + "\n";
    std::free(line);
    return text;
}

// t = a b, y = t + c and z = t a', which makes six literals and three nodes of real logic.
const char *logic_unit = ".model u\n.inputs a b c\n.outputs y z\n.names a b t\n11 1\n"
                         ".names t c y\n1- 1\n-1 1\n.names t a z\n10 1\n.end\n";
// The output copies the input, so there is no logic to optimise.
const char *wire_unit = ".model w\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n";
// y = a b + c, with an .exdc section that declares y a don't care whenever a and b are both 1.
const char *dc_unit = ".model u\n.inputs a b c\n.outputs y\n.names a b c y\n11- 1\n--1 1\n"
                      ".exdc\n.inputs a b c\n.outputs y\n.names a b y\n11 1\n.end\n";

// What the parent learns about a child: the traced lines, the error stream and two separate codes,
// one from the operating system and one from the compile's exit exception.
struct ChildRun {
    std::vector<std::string> lines;
    std::string err;
    int exit_code;      // the child's exit status
    int compile_code;   // the compile exit's code, -1 when none was thrown
};

// Runs a script in a child process, so that a stub of a package not yet in
// the program may end it; the lines it ran are read back from a file.
ChildRun run_in_child(const std::function<void()> &body)
{
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array and
    // not a string constant.
    char tmpl[] = "/tmp/tv_script_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string trace_path = dir + "/trace", err_path = dir + "/err", code_path = dir + "/code";
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        FILE *err = std::freopen(err_path.c_str(), "w", stderr);
        (void)err;
        // Opening the file here, after the fork, makes trace write to it in the child alone.
        trace_file = std::fopen(trace_path.c_str(), "w");
        int code = -1;
        try {
            body();
        } catch (const compile_exit_t &exit) {
            // A compile exit is an expected outcome and becomes a code. Without one, -1 stays and
            // means that the body returned.
            code = exit.code;
        }
        // Written after the body, so the file exists only if the body came back or threw a compile
        // exit. A process that ends inside the body leaves none.
        FILE *c = std::fopen(code_path.c_str(), "w");
        std::fprintf(c, "%d\n", code);
        std::fclose(c);
        std::fflush(nullptr);
        // _exit skips the exit handlers and destructors inherited from the test process. It does
        // not flush stdio either, hence the fflush just before.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRun run;
    // A child ended by a signal has no exit status and is given -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = slurp(err_path);
    std::string code = slurp(code_path);
    // -2 stands for a missing code file and thus differs both from -1, a normal return, and from a
    // real exit code.
    run.compile_code = code.empty() ? -2 : std::atoi(code.c_str());
    std::string t = slurp(trace_path);
    size_t at = 0, end;
    // A record counts when its terminator is present, so a half-written last line is dropped. The
    // step of 2 skips the byte 1 and the newline.
    while ((end = t.find("\x01\n", at)) != std::string::npos) {
        run.lines.push_back(t.substr(at, end - at));
        at = end + 2;
    }
    remove_tree(dir);
    return run;
}

// The script ran to its end, every line in order.
void expect_lines(const ChildRun &run, const std::vector<std::string> &expected)
{
    // The child's error text is attached to both checks, because a script that stopped early
    // usually explains itself there.
    EXPECT_EQ(run.compile_code, -1) << run.err;
    EXPECT_EQ(run.lines, expected) << run.err;
}

// Starts the optimiser, replaces the optimisation commands and hooks the trace. The replacements
// must follow optimizer_init, which sets up the command table anew. Tests that need other globals
// set them in a child, so the changes end with that process.
class Scripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        compile_globals_reset();
        optimizer_init();
        for (const char *name : stand_ins)
            command_add(name, com_accept, 1);
        traced.clear();
        trace_file = nullptr;
        script_line_trace = trace;
    }
    void TearDown() override
    {
        // The hook is taken out first so that shutting down the optimiser cannot add to the trace.
        script_line_trace = nullptr;
        optimizer_end();
        compile_globals_reset();
    }
};

// The blanks are part of the expectation: the first line has two before the 4 and one after it,
// and the comparison is exact.
const std::vector<std::string> lut4 = {"xl_split -n  4 ", "sweep", "simplify", "xl_split -n 4", "sweep",
                                       "xl_partition -n 4", "sweep", "simplify ", "xl_split -n 4", "sweep",
                                       "xl_partition -n 4", "sweep"};
// The same sequence for five inputs, except that its first line has no blank at the end.
const std::vector<std::string> lut5 = {"xl_split -n  5", "sweep", "simplify", "xl_split -n 5", "sweep",
                                       "xl_partition -n 5", "sweep", "simplify ", "xl_split -n 5", "sweep",
                                       "xl_partition -n 5", "sweep"};

// Mode 800 selects the four-input script and 801 the five-input one; 0 runs nothing. An empty
// network is enough, since it is the lines that are compared.
TEST_F(Scripts, LutScriptByMode)
{
    network_t *network = network_alloc();
    lut_split_script(&network, 800);
    EXPECT_EQ(traced, lut4);
    traced.clear();
    lut_split_script(&network, 801);
    EXPECT_EQ(traced, lut5);
    traced.clear();
    lut_split_script(&network, 0);
    EXPECT_TRUE(traced.empty());
    network_free(network);
}

TEST_F(Scripts, NonZeroStatusEndsTheCompileWithCodeOne)
{
    network_t *network = network_alloc();
    // Four ways to fail: an unknown command, an argument that sweep does not take, quit, and a
    // line whose first command succeeds while the second is unknown.
    for (const char *line : {"nosuch", "sweep x", "quit", "sweep; nosuch"}) {
        int code = -1;
        try {
            run_script_command(&network, line);
        } catch (const compile_exit_t &exit) {
            code = exit.code;
        }
        EXPECT_EQ(code, 1) << line;
    }
    int code = -1;
    try {
        run_script_command(&network, "sweep");
        // The empty command after the semicolon must be accepted, since the design unit script
        // runs exactly this line at levels 3 to 5.
        run_script_command(&network, "eliminate -1; ");
    } catch (const compile_exit_t &exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, -1);
    network_free(network);
}

// Without don't cares, level 1 runs the long script, level 0 just a sweep, and levels 2, 3 and 5 a
// sweep and one eliminate. With don't cares, levels 1, 4 and 5 run the long script, but level 0
// still stays at the sweep.
TEST_F(Scripts, ProcessScriptByLevel)
{
    const std::vector<std::string> full = {"sweep", "eliminate -1", "sweep", "simplify",
                                           "eliminate -1", "sweep", "full_simplify -l ", "sweep"};
    struct Case {
        int level;
        bool dc;
        std::vector<std::string> lines;
    } cases[] = {
        {0, false, {"sweep"}},      {0, true, {"sweep"}},  {1, false, full},
        {1, true, full},            {2, false, {"sweep", "eliminate -1"}},
        {3, false, {"sweep", "eliminate -1"}},             {5, false, {"sweep", "eliminate -1"}},
        {5, true, full},            {4, true, full},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.dc ? " with don't cares" : ""));
        // The level and the input buffer are set inside the child, so no case leaves its settings
        // to the next one.
        ChildRun run = run_in_child([&] {
            optimize_level = c.level;
            blif_input_buffer = text_of(c.dc ? dc_unit : logic_unit);
            read_set_file_name("tmpfile_3");
            // The second argument tells the script that the unit has external don't cares, and it
            // has to match the text chosen above. The returned report belongs to the caller.
            char *report = process_network_script(nullptr, c.dc ? 1 : 0);
            std::free(report);
        });
        expect_lines(run, c.lines);
    }
}

TEST_F(Scripts, DesignUnitScriptByLevel)
{
    const std::vector<std::string> two = {"sweep", "eliminate -1", "simplify  -l -m nocomp", "eliminate -1",
                                          "sweep", "eliminate 5", "simplify  -l -m nocomp"};
    // Takes its first list by value, so the shared lists stay unchanged while the cases are put
    // together from them.
    auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> three_tail = {"sweep", "resub -a", "fx  ", "resub -a", "sweep",
                                                 "eliminate -1; ", "sweep", "sweep"};
    // Levels 4 and 5 start like level 2, but their simplify lines lack the -l option; the rest is
    // the same.
    std::vector<std::string> four = two;
    for (std::string &l : four)
        if (l == "simplify  -l -m nocomp")
            l = "simplify  -m nocomp";
    // Every list ends in a sweep, and the LUT lines come just before it. Level 3 finishes its
    // logic with "simplify -d", levels 4 and 5 with full_simplify. wire_unit at level 5 gets as
    // little as level 0, so the unit matters as well as the level.
    struct Case {
        int level;
        int lut;
        const char *unit;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 0, logic_unit, {"sweep", "sweep"}},
        {1, 0, logic_unit, {"sweep", "sweep"}},
        {5, 0, wire_unit, {"sweep", "sweep"}},
        {2, 0, logic_unit, with(two, {"sweep"})},
        {3, 0, logic_unit, with(with(with(two, three_tail), {"simplify -d"}), {"sweep"})},
        {3, 800, logic_unit, with(with(with(with(two, three_tail), {"simplify -d"}), lut4), {"sweep"})},
        {4, 0, logic_unit, with(with(with(four, three_tail), {"full_simplify -m nocomp"}), {"sweep"})},
        {5, 801, logic_unit, with(with(with(with(four, three_tail), {"full_simplify -m nocomp"}), lut5), {"sweep"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " lut " + std::to_string(c.lut));
        ChildRun run = run_in_child([&] {
            optimize_level = c.level;
            lut_mode = c.lut;
            skip_tristate_check = 1;
            text_buffer_t *text = text_of(c.unit);
            // The same buffer is both the reader's global input and the script's third argument.
            blif_input_buffer = text;
            read_set_file_name("unit");
            design_unit_script(nullptr, 100, text);
        });
        expect_lines(run, c.lines);
    }
}

// A command line the optimiser does not know ends the compile with code 1
// (eliminate is taken out of the command table to stand for one).
TEST_F(Scripts, UnknownCommandLineEndsTheCompile)
{
    ChildRun run = run_in_child([&] {
        // Restarting the optimiser drops the replaced commands; eliminate is then removed as well,
        // so that its name is really unknown.
        optimizer_end();
        optimizer_init();  // the stand-ins are gone
        void *name = const_cast<char *>("eliminate");
        avl_remove(command_table, &name, nullptr);
        optimize_level = 2;
        skip_tristate_check = 1;
        text_buffer_t *text = text_of(logic_unit);
        blif_input_buffer = text;
        read_set_file_name("unit");
        design_unit_script(nullptr, 100, text);
    });
    EXPECT_EQ(run.compile_code, 1);
    // The failing line is in the trace because the hook runs before the command does. Nothing
    // after it may appear.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"sweep", "eliminate -1"}));
    EXPECT_NE(run.err.find("unknown command 'eliminate'\n"), std::string::npos) << run.err;
}

// The target's latch passes run on a unit before its sweep, each by its flag.
TEST_F(Scripts, DesignUnitLatchPassesByFlag)
{
    // The %s takes the init code and r is its control net, so one text covers synchronous and
    // asynchronous starting points.
    const char *unit = ".model u\n.inputs d r clk a\n.outputs y\n.loc u.vhd 4 q<0>\n.latch d q re clk %s r\n"
                       ".names q a y\n11 1\n.end\n";
    // One row per flag: the code read, and the text expected in the written latch line. Folding
    // turns 0 into 2, and the inversions turn 0 into 1, 5 into 4 and 1 into 0. The null flag is
    // the control row, in which no pass runs and 5 stays.
    struct Case {
        int *flag;
        const char *code_before;
        const char *latch_words;  // how the written latch line ends
    } cases[] = {
        {&fold_sync_init, "0", " re clk 2"},
        {&invert_ff_sync_resets, "0", " re clk 1 "},
        {&invert_ff_presets, "5", " re clk 4 "},
        {&invert_preset_latches, "1", " re clk 0 "},
        {&invert_latch_presets, "5", " re clk 5 "},  // a flip-flop is no level latch
        {nullptr, "5", " re clk 5 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("code ") + c.code_before + " -> " + c.latch_words);
        char text[512];
        std::snprintf(text, sizeof text, unit, c.code_before);
        // The name is built in the parent, so both processes use the same path. It lies outside
        // the child's directory because run_in_child removes that before it returns.
        std::string body_path = "/tmp/tv_unit_body_" + std::to_string(getpid());
        ChildRun run = run_in_child([&] {
            // Set in the child, so the flag is off again for the next row.
            if (c.flag != nullptr)
                *c.flag = 1;
            optimize_level = 0;
            skip_tristate_check = 1;
            text_buffer_t *buffer = text_of(text);
            blif_input_buffer = buffer;
            read_set_file_name("unit");
            design_unit_script(nullptr, 100, buffer);
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the child leaves.
            std::ofstream(body_path) << buffer_text(write_blif_output_buffer());
        });
        EXPECT_EQ(run.compile_code, -1) << run.err;
        std::string body = slurp(body_path);
        std::remove(body_path.c_str());
        size_t at = body.find(".latch ");
        ASSERT_NE(at, std::string::npos) << body;
        // The added blank lets an expectation that ends in a blank match even if the code is the
        // last word of the line.
        std::string line = body.substr(at, body.find('\n', at) - at) + " ";
        EXPECT_NE(line.find(c.latch_words), std::string::npos) << line;
    }
}

// A tri-state buffer that drives logic stops the compile at the unit.
TEST_F(Scripts, TristateConstraintStopsTheUnit)
{
    // The output kind decides the message number: OUTPUT_TESTC gives 16531 and OUTPUT_TESTA gives
    // 531, with the same text.
    for (int kind : {OUTPUT_TESTA, OUTPUT_TESTC}) {
        std::string transcript_path = "/tmp/tv_unit_transcript_" + std::to_string(getpid());
        ChildRun run = run_in_child([&] {
            output_kind = kind;
            optimize_level = 0;
            text_buffer_t *buffer = text_of(".model u\n.inputs d en a\n.outputs y\n.latch d u1/b<2> th en 2\n"
                                            ".names u1/b<2> a y\n11 1\n.end\n");
            blif_input_buffer = buffer;
            read_set_file_name("unit");
            free_transcript();
            // The transcript lives in the child's memory, so it is saved while the exception
            // passes through. Rethrowing lets run_in_child record the code.
            try {
                design_unit_script(nullptr, 100, buffer);
            } catch (const compile_exit_t &) {
                std::ofstream t(transcript_path);
                for (const transcript_line_t *l = transcript_state()->first; l != nullptr; l = l->next)
                    t << l->text << "\n";
                throw;
            }
        });
        EXPECT_EQ(run.compile_code, 1) << run.err;
        // The tri-state check comes after the first sweep and ends the script there, even at level
        // 0, where a second sweep would follow.
        EXPECT_EQ(run.lines, (std::vector<std::string>{"sweep"}));
        std::string transcript = slurp(transcript_path);
        std::remove(transcript_path.c_str());
        EXPECT_NE(transcript.find(kind == OUTPUT_TESTC ? " # 16531: Constraint: Tristate buffer 'b 2' drives"
                                                       : " # 531: Constraint: Tristate buffer 'b 2' drives"),
                  std::string::npos)
            << transcript;
        EXPECT_NE(transcript.find("1 Error, exiting....\n"), std::string::npos) << transcript;
    }
}

// Runs in the test process, as this script needs nothing beyond sweep and the replaced commands.
// It must return 0 and write a model with its header, ports and .end, not just a body.
TEST_F(Scripts, OperatorModelScriptWritesTheWholeModel)
{
    lut_mode = 800;
    text_buffer_t *text = text_of(logic_unit);
    read_set_file_name("alu");
    EXPECT_EQ(alu_lut_map_script(text), 0);
    std::vector<std::string> expected = {"sweep"};
    expected.insert(expected.end(), lut4.begin(), lut4.end());
    EXPECT_EQ(traced, expected);
    std::string written = buffer_text(write_blif_output_buffer());
    EXPECT_EQ(written.substr(0, 9), ".model u\n");
    EXPECT_NE(written.find(".inputs a b c\n"), std::string::npos);
    EXPECT_NE(written.find(".end\n"), std::string::npos);
    text_buffer_free(write_blif_output_buffer());
}

TEST_F(Scripts, CountLogicLiterals)
{
    // The stream is opened for reading, so the constant is never written through the cast.
    FILE *fp = fmemopen(const_cast<char *>(logic_unit), std::strlen(logic_unit), "r");
    network_t *network = nullptr;
    read_set_file_name("count");
    ASSERT_EQ(read_blif(fp, &network), 1);
    std::fclose(fp);
    EXPECT_EQ(count_logic_literals(network), 6);  // a b, t + c, t a'
    network_free(network);
    FILE *w = fmemopen(const_cast<char *>(wire_unit), std::strlen(wire_unit), "r");
    ASSERT_EQ(read_blif(w, &network), 1);
    std::fclose(w);
    // The single buffer of wire_unit counts as a wire and gives 0, not one literal.
    EXPECT_EQ(count_logic_literals(network), 0);
    network_free(network);
}

// The netlist phase of the test kinds: the statistics, the "format...."
// label as a 38-column field with the phase time in the right column, an
// empty output file that survives the compile's exit, and for "-" standard
// output, so that the exit deletes nothing.
struct PhaseRun {
    ChildRun run;
    std::vector<std::pair<std::string, std::string>> transcript;  // text, right column
    std::string stdout_text;
};

// Runs the phase in a child whose standard output goes to a file, then brings back the trace, the
// transcript and that output. The body ends with finish_compile(1), so compile code 1 shows that
// the phase itself was passed.
PhaseRun netlist_phase_in_child(int kind, const std::string &dir, const std::string &output)
{
    std::string transcript_path = dir + "/transcript", stdout_path = dir + "/stdout";
    PhaseRun result;
    result.run = run_in_child([&] {
        FILE *out = std::freopen(stdout_path.c_str(), "w", stdout);
        (void)out;
        // A relative output name, and "-" if it were taken for a file, would then land in the
        // test's own directory. If the change fails, no transcript is written and the caller's
        // size check fails.
        if (chdir(dir.c_str()) != 0)
            return;
        // Static, so the options outlive the body, which is left by an exception.
        static compile_options_t options;
        compile_options_defaults(&options);
        options.output_kind = kind;
        options.output_file = dup_string(output.c_str());
        output_kind = kind;
        skip_tristate_check = 1;
        // When the netlist goes to standard output, the transcript has to use the error stream so
        // as not to mix with it.
        transcript_to_stderr(output == "-");
        blif_input_buffer = text_of(logic_unit);
        read_set_file_name("top");
        blif_design_t *design = nullptr;
        read_blif_hierarchy(nullptr, &design, 1, 1);
        // Cleared after the design is read, so that the transcript holds the lines of this phase
        // alone.
        free_transcript();
        mark_phase_start();
        map_and_write_netlist(design, &options, nullptr);
        // Saved before finish_compile, which does not return. Byte 1 separates the text from the
        // right column and byte 2 with a newline ends the record; a null right column is written
        // as empty.
        FILE *t = std::fopen(transcript_path.c_str(), "w");
        for (const transcript_line_t *l = transcript_state()->first; l != nullptr; l = l->next)
            std::fprintf(t, "%s\x01%s\x02\n", l->text, l->right != nullptr ? l->right : "");
        std::fclose(t);
        blif_design_free(design);
        std::fflush(nullptr);
        // A later failure of the compile must not take the netlist with it.
        finish_compile(1);
    });
    std::string t = slurp(transcript_path);
    size_t at = 0, end;
    while ((end = t.find("\x02\n", at)) != std::string::npos) {
        std::string entry = t.substr(at, end - at);
        // Everything before byte 1 is the line's text, including its trailing blanks, and
        // everything after it is the right column.
        size_t cut = entry.find('\x01');
        result.transcript.emplace_back(entry.substr(0, cut), entry.substr(cut + 1));
        at = end + 2;
    }
    result.stdout_text = slurp(stdout_path);
    return result;
}

// For XNF the flattened network is LUT-mapped once more, only from -z 2 on
// and only in a LUT mode; then the netlist is written.
TEST_F(Scripts, NetlistPhaseLutMapsForXnf)
{
    // The last two rows each miss one condition: level 1 is too low, and mode 0 is no LUT mode.
    // Neither may run a script line.
    struct Case {
        int level, lut;
        bool mapped;
    } cases[] = {{2, 800, true}, {5, 801, true}, {1, 800, false}, {5, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " lut " + std::to_string(c.lut));
        char tmpl[] = "/tmp/tv_netlist_XXXXXX";
        std::string dir = mkdtemp(tmpl);
        ChildRun run = run_in_child([&] {
            static compile_options_t options;
            compile_options_defaults(&options);
            options.output_kind = OUTPUT_XNF;
            options.output_file = dup_string((dir + "/design.xnf").c_str());
            output_kind = OUTPUT_XNF;
            optimize_level = c.level;
            lut_mode = c.lut;
            skip_tristate_check = 1;
            blif_input_buffer = text_of(logic_unit);
            read_set_file_name("top");
            blif_design_t *design = nullptr;
            read_blif_hierarchy(nullptr, &design, 1, 1);
            map_and_write_netlist(design, &options, nullptr);
        });
        std::vector<std::string> expected;
        // For an unmapped row the list stays empty, so even a single sweep would fail the
        // comparison.
        if (c.mapped)
            expected = c.lut == 800 ? lut4 : lut5;
        EXPECT_EQ(run.lines, expected);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.compile_code, -1) << run.err;
        std::string netlist = slurp(dir + "/design.xnf");
        // rfind with position 0 can match at the start alone, so a result of 0 means that the file
        // begins with this header.
        EXPECT_EQ(netlist.rfind("LCANET, 5\n", 0), 0u) << netlist;
        EXPECT_NE(netlist.find("\nEOF\n"), std::string::npos) << netlist;
        remove_tree(dir);
    }
}

TEST_F(Scripts, NetlistPhaseOfTheTestKinds)
{
    for (int kind : {OUTPUT_TESTA, OUTPUT_TESTB, OUTPUT_TESTC}) {
        for (const std::string output : {"design.out", "-"}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " to " + output);
            char tmpl[] = "/tmp/tv_netlist_XXXXXX";
            std::string dir = mkdtemp(tmpl);
            // Something named "-" that the phase must leave alone.
            std::ofstream(dir + "/-") << "keep\n";
            PhaseRun r = netlist_phase_in_child(kind, dir, output);
            // Code 1 comes from the finish_compile at the end of the body; any other value means
            // that the phase stopped before it.
            EXPECT_EQ(r.run.compile_code, 1) << r.run.err;  // the exit after the phase
            EXPECT_EQ(r.run.err.find("not built"), std::string::npos) << r.run.err;
            // An ASSERT, since the checks below index both entries.
            ASSERT_EQ(r.transcript.size(), 2u) << r.run.err;
            // a b, t + c, t a': six literals.
            EXPECT_EQ(r.transcript[0].first, "   combinational logic area estimate = 3 two input gates");
            // The label has 10 characters and is padded with 28 blanks, which gives the 38 checked
            // next.
            EXPECT_EQ(r.transcript[1].first, "format....                            ");
            EXPECT_EQ(r.transcript[1].first.size(), 38u);
            const std::string &time = r.transcript[1].second;
            EXPECT_FALSE(time.empty());
            // The time differs from run to run, so the check asks for a digit and not for a value.
            EXPECT_NE(time.find_first_of("0123456789"), std::string::npos) << time;
            // Neither the phase nor the failing exit may write to or delete a file that happens to
            // be named "-".
            EXPECT_EQ(slurp(dir + "/-"), "keep\n");
            if (output == "-") {
                // The test kinds write no netlist; the transcript went to the
                // error stream.
                EXPECT_EQ(r.stdout_text, "");
            } else {
                std::ifstream f(dir + "/" + output);
                // slurp returns an empty string for a missing file too, so this check is what
                // proves that the output file survived the exit.
                EXPECT_TRUE(f.good());
                EXPECT_EQ(slurp(dir + "/" + output), "");
            }
            remove_tree(dir);
        }
    }
}

}  // namespace
