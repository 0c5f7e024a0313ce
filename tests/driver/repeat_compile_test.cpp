// Whole compiles run one after another in one process, as the benchmarks and
// an embedding program run them: nothing a compile leaves behind may steer
// the next one.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/compile.h"
#include "driver/window.h"
#include "in_process_compile.h"
#include "library_copy.h"
#include "node_use.h"
#include "optim/NODE/node.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/elaboration.h"
#include "vhdl/vhdl.h"

namespace {

// A copy of the built-in libraries that the compiles of a test read (through
// TARNVEL_LIB), and the variable as it was once the test ends.
struct library_env_t {
    library_copy_t lib;
    bool had;
    std::string old;
    library_env_t() : had(std::getenv("TARNVEL_LIB") != nullptr), old(had ? std::getenv("TARNVEL_LIB") : "")
    {
        setenv("TARNVEL_LIB", lib.lib.c_str(), 1);
    }
    ~library_env_t()
    {
        if (had)
            setenv("TARNVEL_LIB", old.c_str(), 1);
        else
            unsetenv("TARNVEL_LIB");
    }
    library_env_t(const library_env_t &) = delete;
    library_env_t &operator=(const library_env_t &) = delete;
};

int compile_in_process(const std::string &file)
{
    return ::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", file});
}

// A process of numeric_std operators on unsigned (package calls of the
// operator packages, condition variables of a case): the second compile
// used to look names up in scopes the first had freed.
TEST(RepeatCompile, ProcessDesignCompilesAgainInTheSameProcess)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(compile_in_process(file), 0) << "compile " << round;
    EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
}

// Each compile has records of its own, and its exit frees them: a compile
// that stopped at an error in its source (its file still open, its tables
// made) leaves none of them behind, and neither does one that ran to its end.
void expect_fresh_records(const char *after)
{
    EXPECT_EQ(front().design_unit_list, nullptr) << after;
    EXPECT_EQ(front().current_library, nullptr) << after;
    EXPECT_EQ(front().encoding_table, nullptr) << after;
    EXPECT_EQ(front().elaboration_instance_path, nullptr) << after;
    EXPECT_EQ(front().lex.depth, 0) << after;
    EXPECT_EQ(front().compiled_images, nullptr) << after;
    EXPECT_EQ(elab().operator_model_table, nullptr) << after;
    EXPECT_EQ(elab().design_text, nullptr) << after;
}

TEST(RepeatCompile, EachCompileHasFreshRecords)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string bad = lib.dir.file("bad.vhd");
    write_file(bad, "entity b is port (a : in bit; y : out bit); end;\n"
                    "architecture r of b is\nbegin\ny <= a a;\nend;\n");
    std::string transcript;
    EXPECT_EQ(::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", bad}, &transcript), 1) << transcript;
    EXPECT_NE(transcript.find("bad.vhd line 4"), std::string::npos) << transcript;
    expect_fresh_records("a stopped compile");

    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    EXPECT_EQ(compile_in_process(file), 0);
    EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
    expect_fresh_records("a finished compile");
}

// The front end's tree is not read once the design units are elaborated:
// its slabs go back to the heap before the optimiser and the netlist phase
// run, but for the few that nodes still in use keep (a compile makes far
// more than that: the compiled libraries alone are some thousands of nodes).
TEST(RepeatCompile, TheTreesSlabsGoBackBeforeTheNetlistPhase)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    EXPECT_EQ(compile_in_process(file), 0);
    EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
    EXPECT_LE(node_pool_slab_count(), 4);
}

// A finished compile leaves no tree in use; then its record takes the names
// of the source files and every node slab with it. (Trees that something
// else still holds would keep both for the next record.)
TEST(RepeatCompile, AFinishedCompileLeavesNoTreeNamesOrSlabs)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    bool clean = node_pool_counts().live == 0;
    long before = nodes_besides_names();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(compile_in_process(file), 0) << "compile " << round;
        EXPECT_EQ(nodes_besides_names(), before) << "compile " << round;
        if (clean) {
            EXPECT_EQ(front().file_name_chain, nullptr) << "compile " << round;
            EXPECT_EQ(node_pool_counts().held, 0) << "compile " << round;
        }
    }
}

// A compile that stops at a syntax error leaves no tree in use either: the
// parser gives up with the trees of the unfinished constructs on its stack
// (a statement, a declaration, an expression, a whole unit), and each goes
// with it. The compile after it then gives back every slab.
TEST(RepeatCompile, ASyntaxErrorLeavesNoTreeBehind)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    const char *head = "entity b is port (a, c : in bit; y : out bit); end;\narchitecture r of b is\n";
    struct shape_t {
        const char *what;
        const char *text; // follows head, whose two lines it continues
        const char *where;
    } shapes[] = {
        {"a stray name in a statement", "begin\ny <= a a;\nend;\n", "line 4"},
        {"an unfinished declaration", "signal s : bit := a and\nbegin\ny <= s;\nend;\n", "line 4"},
        {"an error inside an expression", "begin\ny <= (a and (c or )) xor a;\nend;\n", "line 4"},
        {"the end of the file inside a process",
         "signal s : bit;\nbegin\nprocess (a, c)\nvariable v : bit := a;\nbegin\n"
         "if a = '1' then\ns <= c and (a or", "end of file"},
        {"a stray word in a subprogram body",
         "function f (x : bit) return bit is\nbegin\nreturn not x;\nend function f begin\n"
         "begin\ny <= f(a);\nend;\n", "line 6"},
        {"a second unit broken in its ports",
         "begin\ny <= a;\nend;\nentity e2 is port (p : in bit_vector(3 downto 0) q : out bit); end;\n", "line 6"},
    };
    bool clean = node_pool_counts().live == 0;
    long before = nodes_besides_names();
    std::string bad = lib.dir.file("bad.vhd");
    std::string good = lib.dir.file("alu8.vhd");
    write_file(good, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    for (const shape_t &shape : shapes) {
        write_file(bad, std::string(head) + shape.text);
        std::string transcript;
        EXPECT_EQ(::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", bad}, &transcript), 1)
            << shape.what << "\n" << transcript;
        EXPECT_NE(transcript.find(shape.where), std::string::npos) << shape.what << "\n" << transcript;
        EXPECT_EQ(nodes_besides_names(), before) << shape.what;
        EXPECT_EQ(compile_in_process(good), 0) << "after " << shape.what;
        EXPECT_EQ(nodes_besides_names(), before) << "after " << shape.what;
        if (clean) {
            EXPECT_EQ(front().file_name_chain, nullptr) << "after " << shape.what;
            EXPECT_EQ(node_pool_counts().held, 0) << "after " << shape.what;
        }
    }
}

// Concatenations whose operands' index ranges are not known statically: the
// type check builds the result's range from copies of the operands' ranges,
// and the copy that only gives an operand's length went nowhere, so that
// each compile of one left its nodes (and with them every slab) in use.
TEST(RepeatCompile, ConcatenationsOfRangesNotKnownStaticallyLeaveNoTree)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    struct design_t {
        const char *what;
        const char *text;
    } designs[] = {
        {"a slice and an aggregate of a range choice, both bounded by a loop index",
         "entity c1 is port (d : in bit_vector(5 downto 0); y : out bit_vector(5 downto 0)); end;\n"
         "architecture r of c1 is\nbegin\nprocess (d)\nvariable t : bit_vector(5 downto 0);\nbegin\n"
         "t := d;\nfor k in 2 to 2 loop\nt := d(5 - k downto 0) & (k - 1 downto 0 => '1');\nend loop;\n"
         "y <= t;\nend process;\nend;\n"},
        {"halves of an unconstrained parameter joined in a function",
         "entity c2 is port (d : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0)); end;\n"
         "architecture r of c2 is\n"
         "function turn (v : bit_vector) return bit_vector is\n"
         "alias w : bit_vector(v'length - 1 downto 0) is v;\nbegin\n"
         "return w(v'length / 2 - 1 downto 0) & w(v'length - 1 downto v'length / 2);\nend;\n"
         "begin\ny <= turn(d);\nend;\n"},
        {"a text made of a parameter's image",
         "entity c3 is generic (g : integer := 47); port (n : out integer range 0 to 15); end;\n"
         "architecture r of c3 is\n"
         "function name_of (k : integer) return string is\nbegin\nreturn integer'image(k + 1) & \"_v\";\nend;\n"
         "constant s : string := name_of(g);\nbegin\nn <= s'length;\nend;\n"},
    };
    bool clean = node_pool_counts().live == 0;
    long before = nodes_besides_names();
    std::string file = lib.dir.file("c.vhd");
    for (const design_t &design : designs) {
        write_file(file, design.text);
        std::string transcript;
        EXPECT_EQ(::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", file}, &transcript), 0)
            << design.what << "\n" << transcript;
        EXPECT_EQ(nodes_besides_names(), before) << design.what;
        if (clean) {
            EXPECT_EQ(front().file_name_chain, nullptr) << design.what;
            EXPECT_EQ(node_pool_counts().held, 0) << design.what;
        }
    }
}

// An embedding program runs compile after compile without resetting the
// program's globals in between (only the diagnostics and the transcript, which
// it reads): each compile sets what it needs itself.
int compile_as_embedded(const std::vector<std::string> &words)
{
    std::vector<std::string> copy = words;
    std::vector<char *> argv;
    for (std::string &w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    diagnostics_reset();
    free_transcript();
    int code = -1;
    try {
        run_compile(static_cast<int>(copy.size()), argv.data());
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    return code;
}

// The optimiser numbers and names its nodes from counts whose order the
// names' order follows: each compile counts from the start, so that two
// compiles of the same design, one after the other, count alike.
TEST(RepeatCompile, EachCompileCountsTheOptimisersNodesFromTheStart)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    std::vector<node_counters_t> counts;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(::compile_in_process({"tvvhdl", "-f", "amd", "-p", "mach4", file}), 0) << "compile " << round;
        counts.push_back(node_get_counters());
    }
    EXPECT_GT(counts[0].id, 0);
    EXPECT_EQ(counts[1].id, counts[0].id);
    EXPECT_EQ(counts[1].default_name, counts[0].default_name);
    EXPECT_EQ(counts[1].short_name, counts[0].short_name);
}

// The netlist without its time-stamped program line.
std::string netlist_text(const std::string &path)
{
    std::istringstream in(read_file(path));
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("PROG,", 0) != 0)
            out += line + "\n";
    return out;
}

// A compile writes the netlist its design gives, whatever compiles ran
// before it in the process: the optimiser's command settings (fx's limits
// and modes among them) start from their defaults each time.
TEST(RepeatCompile, EachCompileWritesTheSameNetlist)
{
    library_env_t env;
    std::string file = env.lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    std::vector<std::string> netlists;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(compile_in_process(file), 0) << "compile " << round;
        netlists.push_back(netlist_text(env.lib.dir.file("alu8.xnf")));
    }
    ASSERT_FALSE(netlists[0].empty());
    EXPECT_EQ(netlists[1], netlists[0]);
    EXPECT_EQ(netlists[2], netlists[0]);
}

// The optimiser's sweep resolves tri-state drivers only in the netlist phase,
// once the whole design is known; a compile that follows a finished one (which
// ended in that phase) starts before it again, so that its processes' networks
// are swept as the first compile's were.
TEST(RepeatCompile, EachCompileStartsBeforeTheNetlistPhase)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    std::string bad = lib.dir.file("bad.vhd");
    write_file(bad, "entity b is port (a : in bit; y : out bit); end;\n"
                    "architecture r of b is\nbegin\ny <= a a;\nend;\n");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(compile_as_embedded({"tvvhdl", "-f", "xnf", "-p", "4k", file}), 0) << "compile " << round;
        EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
        // A compile that stops in its analysis never reaches the phase.
        EXPECT_EQ(compile_as_embedded({"tvvhdl", "-f", "xnf", "-p", "4k", bad}), 1) << "compile " << round;
        EXPECT_EQ(netlist_phase, 0) << "after the stopped compile " << round;
    }
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
}

struct small_stack_compile_t {
    std::string file;
    std::string transcript;
    int code = -2;
};

void *compile_on_small_stack(void *arg)
{
    auto *c = static_cast<small_stack_compile_t *>(arg);
    c->code = ::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", c->file}, &c->transcript);
    return nullptr;
}

// An expression far deeper than the stack it is compiled on allows (a chain
// of xors, each one level of the tree the walks recurse on) ends that
// compile with a message at its line instead of overrunning the stack, and
// the next compile of the process is not disturbed by the walk it left.
TEST(RepeatCompile, ExpressionTooDeepForTheStackEndsWithAMessage)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string text = "entity g is port (a : in bit; y : out bit); end;\narchitecture r of g is\nbegin\ny <= a";
    for (int i = 0; i < 200000; ++i)
        text += " xor a";
    text += ";\nend;\n";
    small_stack_compile_t deep;
    deep.file = lib.dir.file("deep.vhd");
    write_file(deep.file, text);
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, size_t(4) << 20), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, compile_on_small_stack, &deep), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(deep.code, 1) << deep.transcript;
    EXPECT_NE(deep.transcript.find("deep.vhd line 4 # 420: Result of \"nesting depth\" exceeds"),
              std::string::npos)
        << deep.transcript;
    EXPECT_FALSE(file_exists(lib.dir.file("deep.xnf")));
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    EXPECT_EQ(compile_in_process(file), 0);
    EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
}


// The reader's warnings of one text (nodes that read nothing or are read by
// nothing) are kept for the error that reading that text may end in; the
// next read starts afresh, so a compile of many processes does not pile up
// every text's warnings, and an error names only its own text's.
TEST(RepeatCompile, EachReadBackStartsWithNoWarningsOfTheLastOne)
{
    library_env_t env;
    library_copy_t &lib = env.lib;
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity many is port (d : in std_logic_vector(63 downto 0);\n"
                       "  q : out std_logic_vector(63 downto 0)); end;\narchitecture r of many is\nbegin\n";
    for (int i = 0; i < 64; i += 8)
        text += "q(" + std::to_string(i + 7) + " downto " + std::to_string(i) + ") <= not d(" +
                std::to_string(i + 7) + " downto " + std::to_string(i) + ");\n";
    text += "end;\n";
    std::string file = lib.dir.file("many.vhd");
    write_file(file, text);
    static std::vector<size_t> seen;
    seen.clear();
    lif_text_trace = [](const text_buffer_t *) {
        const char *held = error_buffer_text();
        seen.push_back(held ? std::strlen(held) : 0);
    };
    EXPECT_EQ(compile_in_process(file), 0);
    lif_text_trace = nullptr;
    // Eight texts of one shape: each read leaves about as much as the one
    // before, not the sum of all before it.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_GT(seen[1], 0u);
    EXPECT_LT(seen.back(), 2 * seen[1]);
}

} // namespace
