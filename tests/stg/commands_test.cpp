// The state-machine commands, with test-only stand-ins for the outside
// programs on PATH: what each command line runs, what it reads back, what it
// reports, that the temporary files are gone afterwards, and (by simulation)
// that minimised, encoded and converted machines behave as the original.
#include "remove_tree.h"
#include "stg_helpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace stg_test;

namespace {

// Four states of which three are equivalent: z is 1 after two 1s in a row.
const char *redundant = ".i 1\n.o 1\n.r A\n"
                        "0 A A 0\n1 A B 0\n0 B A 0\n1 B C 1\n"
                        "0 C A 0\n1 C D 1\n0 D A 0\n1 D D 1\n.end_kiss\n";
const char *three = ".i 1\n.o 2\n.r s0\n"
                    "0 s0 s0 00\n1 s0 s1 01\n0 s1 s2 10\n1 s1 s0 11\n- s2 s0 01\n";
// Latches a and b hold x from one and two cycles ago, so z is 1 from the third 1 in a row: x =
// 1,1,1 gives 0,0,1. The initial state is 00, and all four states can be reached, giving eight
// transitions.
const char *detector = ".model det\n.inputs x\n.outputs z\n"
                       ".latch x a 0\n.latch a b 0\n"
                       ".names x a b z\n111 1\n.end\n";

// A ring in which only l0 starts at 1. Latch i is fed by latch i-1, and l0 by the last one; for 3
// latches the feeds are l2 to l0, l0 to l1 and l1 to l2. The single 1 walks round, so n latches
// reach n states.
std::string chain_of(int latches)
{
    std::string t = ".model ring\n.outputs z\n";
    for (int i = 0; i < latches; i++)
        t += ".latch l" + std::to_string((i + latches - 1) % latches) + " l" + std::to_string(i) +
             (i == 0 ? " 1\n" : " 0\n");
    return t + ".names l0 z\n1 1\n.end\n";
}

// An n-bit counter, 2^n states and transitions.
std::string counter(int n)
{
    std::string t = ".model cnt\n.outputs z\n";
    for (int i = 0; i < n; i++) t += ".latch n" + std::to_string(i) + " b" + std::to_string(i) + " 0\n";
    for (int i = 0; i < n; i++) {
        t += ".names";
        for (int k = 0; k <= i; k++) t += " b" + std::to_string(k);
        // Bit i toggles when all lower bits are 1. This row sets it when it is 0 and the lower
        // ones are all 1; for i = 2 it reads "110 1", with columns b0, b1, b2.
        t += " n" + std::to_string(i) + "\n" + std::string((size_t)i, '1') + "0 1\n";
        // The other rows keep a 1 while some lower bit is 0. For i = 2 they are "0-1 1" and "-01
        // 1"; for i = 0 there are none, so b0 toggles on every step.
        for (int k = 0; k < i; k++) {
            std::string row((size_t)i + 1, '-');
            row[(size_t)k] = '0';
            row[(size_t)i] = '1';
            t += row + " 1\n";
        }
    }
    return t + ".names b0 z\n1 1\n.end\n";
}

struct StgCommands : ::testing::Test {
    std::string dir, tmp, log, old_path, old_tmpdir;
    bool had_tmpdir = false;

    // Writes an executable script into dir, replacing one of the same name. The unnamed stream is
    // destroyed at the end of its statement, so the text is flushed and the file closed before the
    // mode is set.
    void script(const std::string &name, const std::string &body)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }

    void SetUp() override
    {
        optimizer_init();
        char pattern[] = "/tmp/tv_stg_cmdXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        tmp = dir + "/tmp";
        log = dir + "/log";
        mkdir(tmp.c_str(), 0700);
        std::string tool = std::string(TV_TOOLS_DIR) + "/tv_fsm_standin";
        for (const char *p : {"plamin", "nova", "jedi", "stamina"})
            script(p, "exec \"" + tool + "\" " + (std::string(p) == "jedi" ? "nova" : p) + " \"$@\"\n");
        script("failing", "cat > /dev/null\nexit 3\n");
        script("noinputs", "cat > /dev/null\nprintf '.model e\\n.outputs z\\n.names z\\n1\\n.end\\n'\n");
        script("garbage", "cat > /dev/null\nprintf '.model g\\n.inputs a\\n.outputs z\\n.names a z\\n111 1\\n.end\\n'\n");
        old_path = getenv("PATH");
        const char *t = getenv("TMPDIR");
        had_tmpdir = t != nullptr;
        if (t != nullptr) old_tmpdir = t;
        setenv("PATH", (dir + ":" + old_path).c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("TV_STANDIN_LOG", log.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", old_path.c_str(), 1);
        if (had_tmpdir)
            setenv("TMPDIR", old_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        unsetenv("TV_STANDIN_LOG");
        EXPECT_TRUE(remove_tree(dir));
        optimizer_end();
    }

    std::string log_text()
    {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    int temp_files_left()
    {
        int n = 0;
        DIR *d = opendir(tmp.c_str());
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.') n++;
        closedir(d);
        return n;
    }

    // An empty network carrying the graph of the KISS text.
    network_t *machine(const char *kiss)
    {
        network_t *net = network_alloc();
        network_set_name(net, "fsm");
        stg_t *stg = read_kiss_text(kiss);
        EXPECT_NE(stg, nullptr);
        // From here the graph belongs to the network and goes when the network is freed, so tests
        // that need the original machine after a command take a stg_dup first.
        network_set_stg(net, stg);
        return net;
    }

    network_t *read(const std::string &blif)
    {
        network_t *net = tv_eval::read_blif_string(blif, "fsm.blif");
        read_set_file_name(nullptr);
        EXPECT_NE(net, nullptr);
        return net;
    }

    // Takes the address of the caller's pointer because a command may put a new network in its
    // place; tests compare the pointer with a saved copy to show that it did not.
    int run(network_t **net, const std::string &line) { return command_execute_line(net, line.c_str()); }
};

// The encoded network's outputs against the machine's, on random inputs.
void expect_implements(network_t *net, stg_t *stg, const std::vector<std::string> &in,
                       const std::vector<std::string> &out)
{
    // Seeds 7 to 10 give four repeatable sequences of 50 input vectors. The input names must
    // follow the order of the graph's inputs, since the same bit strings drive both sides.
    for (unsigned r = 0; r < 4; r++) {
        std::vector<std::string> seq = random_inputs((int)in.size(), 50, 7u + r);
        EXPECT_EQ(run_network(net, in, out, seq), run_graph(stg, seq));
    }
}

TEST_F(StgCommands, StateMinimizeLeavesAnEmptyNetworkWithTheSmallerMachine)
{
    network_t *net = machine(redundant);
    stg_t *original = stg_dup(network_stg(net));
    Streams s;
    ASSERT_EQ(run(&net, "state_minimize"), 0) << s.err_text();
    EXPECT_EQ(log_text(), "stamina\n");
    std::string out = s.out_text();
    EXPECT_NE(out.find("stamina"), std::string::npos); // the credit line
    EXPECT_NE(out.find("Number of states in original machine : 4\n"
                       "Number of states in minimized machine : 2\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(network_num_nodes(net), 0);
    EXPECT_STREQ(network_name(net), "fsm");
    stg_t *small = network_stg(net);
    ASSERT_NE(small, nullptr);
    // B, C and D each go to A with 0 on input 0, and to C or D with 1 on input 1, so they behave
    // alike and merge; A differs by its 0 on input 1. That leaves two states.
    EXPECT_EQ(stg_get_num_states(small), 2);
    EXPECT_EQ(names_of(stg_get_name_array(small, 1)), std::vector<std::string>{"IN_0"});
    EXPECT_EQ(names_of(stg_get_name_array(small, 0)), std::vector<std::string>{"OUT_0"});
    for (unsigned r = 0; r < 4; r++) {
        std::vector<std::string> seq = random_inputs(1, 50, r);
        EXPECT_EQ(run_graph(small, seq), run_graph(original, seq));
    }
    EXPECT_EQ(temp_files_left(), 0);
    stg_free(original);
    network_free(net);
}

TEST_F(StgCommands, StateAssignReadsTheEncodedNetworkBack)
{
    // The program defaults to nova, and options after its name show up in the log. credit is the
    // program named in the output, which for jedi differs from the role logged.
    struct Case {
        const char *line, *logged, *credit;
    } cases[] = {
        {"state_assign", "nova\n", "nova"},
        {"state_assign nova -e ig", "nova -e ig\n", "nova"},
        {"state_assign jedi", "nova\n", "jedi"},
    };
    for (const Case &c : cases) {
        unlink(log.c_str());
        network_t *net = machine(redundant);
        stg_t *original = stg_dup(network_stg(net));
        Streams s;
        ASSERT_EQ(run(&net, c.line), 0) << c.line << s.err_text();
        EXPECT_EQ(log_text(), c.logged);
        EXPECT_NE(s.out_text().find(c.credit), std::string::npos);
        EXPECT_STREQ(network_name(net), "fsm");
        EXPECT_EQ(list_length(net->latches), 2);
        EXPECT_NE(network_find_node(net, "IN_0"), nullptr);
        EXPECT_NE(network_find_node(net, "OUT_0"), nullptr);
        EXPECT_NE(network_find_node(net, "LatchOut_ps0"), nullptr);
        EXPECT_NE(network_find_node(net, "LatchOut_ps1"), nullptr);
        int latch_inputs = 0;
        for (node_t *po : tv_eval::list_nodes(net->po))
            latch_inputs += std::string(po->name).rfind("LatchIn_", 0) == 0;
        EXPECT_EQ(latch_inputs, 2);
        expect_implements(net, original, {"IN_0"}, {"OUT_0"});
        EXPECT_EQ(temp_files_left(), 0);
        stg_free(original);
        network_free(net);
    }
}

// With -h the program's status 2 is no failure, the same network pointer remains and no temporary
// file is left. The log is compared before the second command runs, so it holds the nova call
// alone.
TEST_F(StgCommands, HelpModeRunsTheProgramOnlyAndSucceeds)
{
    network_t *net = machine(redundant);
    network_t *before = net;
    Streams s;
    EXPECT_EQ(run(&net, "state_assign nova -h"), 0); // the program exits with 2
    EXPECT_EQ(net, before);
    EXPECT_EQ(log_text(), "nova -h\n");
    EXPECT_EQ(run(&net, "state_minimize stamina -h"), 0);
    EXPECT_EQ(net, before);
    EXPECT_EQ(temp_files_left(), 0);
    network_free(net);
}

TEST_F(StgCommands, FailuresKeepTheNetworkAndRemoveTheFiles)
{
    struct Case {
        const char *line;
        const char *message;
    } cases[] = {
        {"state_assign failing", "state assignment program returned non-zero exit status\nfailing  < "},
        {"state_minimize failing", "state minimization program returned non-zero exit status\nfailing  < "},
        {"state_assign no_such_fsm_program_here", "state assignment program returned non-zero exit status\n"},
        {"state_assign garbage", "Error in state assignment program output:\nread_blif: "},
        {"state_minimize garbage", "Error in state minimization program output:\nread_kiss: "},
        {"state_assign -x", "usage: state_assign program_name options\n"},
        {"state_minimize -x", "usage: state_mininimize program_name options\n"},
        // A network without inputs is rebuilt from the graph it carries.
        {"state_assign noinputs", "stg_to_network: no stg specified\n"},
        {"stg_to_network -e 3", "usage: stg_to_network [-e option]\n"},
        {"stg_to_network -e x", "usage: stg_to_network [-e option]\n"},
        {"stg_to_network", "error: FSM has no encoding\n"},
    };
    // Each case starts from a new machine. The status must be 1 and the pointer unchanged, so a
    // command may swap the network only after its program's output has been read and accepted.
    for (const Case &c : cases) {
        network_t *net = machine(redundant);
        network_t *before = net;
        Streams s;
        EXPECT_EQ(run(&net, c.line), 1) << c.line;
        EXPECT_NE(s.err_text().find(c.message), std::string::npos) << c.line << "\n" << s.err_text();
        EXPECT_EQ(net, before);
        EXPECT_EQ(temp_files_left(), 0) << c.line;
        network_free(net);
    }
}

// Without a graph, assignment and minimisation fail, while the other three report the fact, or
// that the network is covered, and return 0. The empty log shows that no program was run for any
// of them.
TEST_F(StgCommands, CommandsWithoutAGraph)
{
    network_t *net = network_alloc();
    Streams s;
    EXPECT_EQ(run(&net, "state_assign"), 1);
    EXPECT_EQ(run(&net, "state_minimize"), 1);
    EXPECT_EQ(s.err_text(), "There is no stg\nThere is no stg\n");
    EXPECT_EQ(run(&net, "one_hot"), 0);
    EXPECT_EQ(run(&net, "_stg_dump_graph"), 0);
    EXPECT_EQ(run(&net, "stg_cover"), 0);
    EXPECT_EQ(s.out_text(), "No stg present\nNIL stg\nSTG covers the network\n");
    EXPECT_EQ(log_text(), "");
    network_free(net);
}

TEST_F(StgCommands, OneHotCodesAndImplementation)
{
    network_t *net = machine(three);
    stg_t *original = stg_dup(network_stg(net));
    Streams s;
    ASSERT_EQ(run(&net, "one_hot"), 0) << s.err_text();
    EXPECT_EQ(log_text(), "plamin\n");
    stg_t *stg = network_stg(net);
    std::vector<std::string> codes;
    // Codes follow the order of the state list, state i having its 1 at position i: s0 is 100, s1
    // is 010, s2 is 001. One latch per state then gives three.
    for (vertex_t *v : states(stg)) codes.push_back(stg_get_state_code(v));
    EXPECT_EQ(codes, (std::vector<std::string>{"100", "010", "001"}));
    EXPECT_EQ(list_length(net->latches), 3);
    EXPECT_STREQ(network_name(net), "fsm");
    expect_implements(net, original, {"IN_0"}, {"OUT_0", "OUT_1"});
    EXPECT_EQ(temp_files_left(), 0);
    stg_free(original);
    network_free(net);
}

TEST_F(StgCommands, FailingMinimiserKeepsTheNetworkAndTheCodes)
{
    script("plamin", "cat > /dev/null\nexit 1\n");
    network_t *net = machine(three);
    network_t *before = net;
    Streams s;
    EXPECT_EQ(run(&net, "one_hot"), 1);
    EXPECT_EQ(net, before);
    EXPECT_EQ(s.err_text().find("stg to network program returned non-zero exit status\nplamin < "), 0u)
        << s.err_text();
    // one_hot sets the codes before it runs the minimiser, and they stay when that fails. The next
    // command therefore gets past the check for a missing encoding and fails at its own minimiser
    // run, with -Dso because of -e 2.
    EXPECT_STREQ(stg_get_state_code(stg_get_start(network_stg(net))), "100");
    EXPECT_EQ(run(&net, "stg_to_network -e 2"), 1);
    EXPECT_NE(s.err_text().find("\nplamin -Dso < "), std::string::npos);
    EXPECT_EQ(temp_files_left(), 0);
    network_free(net);
}

// An extracted graph carries the latch values as state codes, so stg_to_network has an encoding to
// work from without any assignment step.
TEST_F(StgCommands, ExtractThenConvertBackBehavesAsTheNetwork)
{
    struct Case {
        const char *line, *logged;
    } cases[] = {
        {"stg_to_network", "plamin\n"},
        {"stg_to_network -e 0", "plamin\n"},
        {"stg_to_network -e 2", "plamin -Dso\n"},
    };
    for (const Case &c : cases) {
        unlink(log.c_str());
        network_t *net = read(detector);
        Streams s;
        ASSERT_NE(stg_extract_states(net, 0), nullptr);
        ASSERT_EQ(run(&net, c.line), 0) << c.line << s.err_text();
        EXPECT_EQ(log_text(), c.logged);
        EXPECT_EQ(list_length(net->latches), 2);
        network_t *reference = read(detector);
        for (unsigned r = 0; r < 4; r++) {
            std::vector<std::string> seq = random_inputs(1, 60, 40u + r);
            EXPECT_EQ(run_network(net, {"x"}, {"z"}, seq), run_network(reference, {"x"}, {"z"}, seq)) << c.line;
        }
        EXPECT_EQ(temp_files_left(), 0);
        network_free(reference);
        network_free(net);
    }
}

TEST_F(StgCommands, InvalidStartCodeBitIsFatal)
{
    network_t *net = machine(three);
    stg_t *stg = network_stg(net);
    // The '-' is legal in an input pattern but is no definite bit for a start state. EXPECT_DEATH
    // runs the call in a child process, so the network here is intact and can be freed.
    for (vertex_t *v : states(stg)) stg_set_code(v, "1-0");
    EXPECT_DEATH(stg_to_network(stg, 1), "An encoding bit for the start state has an invalid value");
    network_free(net);
}

TEST_F(StgCommands, ExtractCommandLimitsAndReports)
{
    // Every case must return 1. The limit is 16 latches, so 17 is the smallest count that trips
    // it; -e lifts it for a normal extraction but not together with -a, where 17 latches would
    // mean 131072 start states. In the last case the initial value 2 is BLIF's don't-care, which
    // leaves two possible start states.
    struct Case {
        std::string blif;
        const char *line;
        const char *err;
    } cases[] = {
        {".model c\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n", "stg_extract", "Network has no latches\n"},
        {chain_of(17), "stg_extract -a", "Network has too many latches,Cannot use all states as initial states\n"},
        {chain_of(17), "stg_extract -a -e", "Network has too many latches,Cannot use all states as initial states\n"},
        {chain_of(17), "stg_extract",
         "Network has too many latches, STG may take a long time to extract.\nUse stg_extract -e to override.\n"},
        {detector, "stg_extract -x",
         "Usage: stg_extract [-a] [-e] [-c]\n\t-a: find for all possible start states\n"
         "\t    (only if there are no more than 16 latches)\n"
         "\t-e: extract even if the number of latches exceeds 16\n"
         "\t-c: always check that the network covers the STG\n"},
        {".model u\n.outputs z\n.latch n q 2\n.names q n\n0 1\n.names q z\n1 1\n.end\n", "stg_extract",
         "Network must have a single initial state to extract the STG\n"},
    };
    for (const Case &c : cases) {
        network_t *net = read(c.blif);
        Streams s;
        EXPECT_EQ(run(&net, c.line), 1) << c.line;
        EXPECT_NE(s.err_text().find(c.err), std::string::npos) << c.line << "\n" << s.err_text();
        network_free(net);
    }

    // 17 latches with -e: extracted; the cover check runs below 500 edges.
    network_t *net = read(chain_of(17));
    {
        Streams s;
        run(&net, "stg_extract -e");
        std::string out = s.out_text();
        // The match stops before the time, which varies. The single 1 visits 17 latches, which
        // gives 17 states with one edge each.
        EXPECT_EQ(out.find("Total number of states = 17\nTotal number of edges = 17\nTotal time = "), 0u) << out;
        EXPECT_NE(out.find("Checking to see that the network covers the STG...\n"), std::string::npos);
    }
    network_free(net);
    // 512 transitions: the check is skipped unless asked for.
    net = read(counter(9));
    {
        Streams s;
        EXPECT_EQ(run(&net, "stg_extract"), 0) << s.err_text();
        std::string out = s.out_text();
        EXPECT_NE(out.find("Total number of edges = 512\n"), std::string::npos);
        EXPECT_NE(out.find("NOTE: There are more than 500 transitions\n"
                           "\tSkipping the check that network covers the STG\n"
                           "\tUse the -c option to force this check\n"),
                  std::string::npos);
        EXPECT_EQ(out.find("Checking"), std::string::npos);
        run(&net, "stg_extract -c");
        EXPECT_NE(s.out_text().find("Checking to see that the network covers the STG...\n"), std::string::npos);
    }
    network_free(net);
}

TEST_F(StgCommands, DumpGraph)
{
    network_t *net = read(detector);
    ASSERT_NE(stg_extract_states(net, 0), nullptr);
    Streams s;
    EXPECT_EQ(run(&net, "_stg_dump_graph"), 0);
    std::string out = s.out_text();
    EXPECT_EQ(out.find("\nInitial state 00\nPI list: x  \nPO list: {z}  \nPresentState input  output NextState\n"), 0u)
        << out;
    // One line per transition, then an empty line.
    int lines = 0;
    for (char ch : out) lines += ch == '\n';
    // Five header lines, counting the empty one at the top, then four states times two input
    // values, then the closing empty line: 14 newlines.
    EXPECT_EQ(lines, 5 + 8 + 1);
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
    network_free(net);
}

} // namespace
