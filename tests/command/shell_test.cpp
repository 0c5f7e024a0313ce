// The network and node commands through the test shell: the commands that
// keep the function leave every combinational fixture equal to the original
// (truth table and verify), a one-cube mutation is caught by verify, and the
// usage texts, test commands and refused arguments.
#include <gtest/gtest.h>

#include "remove_tree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string data_dir = std::string(TV_TEST_DATA) + "/command/";
// TV_TEST_DATA is a macro set by the build. The fixture names below are relative to data_dir,
// which is why the one from the PLA directory climbs out with "../pla/".
const std::string pla_dir = std::string(TV_TEST_DATA) + "/pla/";
// PLA fixtures without don't cares: minimize may use don't cares, and a
// network that lost its don't-care network no longer verifies against one
// that has it.
const std::vector<std::string> fixtures = {"full_adder.blif", "mux4.blif", "parity5.blif", "consts.blif",
                                           "mult2.blif", "cmp3.blif", "shared.blif", "small.pla",
                                           "../pla/parity4.pla"};

// What one run of the test shell left behind. The code is the exit status, or -1 when the run did
// not exit normally, so a crash can't pass for status 0 or 1.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// A file that can't be opened gives an empty string rather than an error, so a wrong path shows up
// in the comparisons that follow.
std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes one single-quoted word. Nothing can be escaped inside single quotes, so a quote in the
// text closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string &s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Each test works in a temporary directory of its own, which holds the files it writes and the
// captured output of its latest shell run.
class ShellTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tv_shell_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { ASSERT_TRUE(remove_tree(dir)); }

    // Runs tv_shell once, as a new process, so no network or setting carries over from one call to
    // the next. Each entry of lines becomes its own -c option, in order, and may itself hold
    // several commands split by ';'. For example {"verify"} gives tv_shell -c 'verify' 'input'
    // with both streams sent to files. extra is inserted unquoted so that it can hold several
    // options; a caller that puts a path in it must quote the path.
    Result shell(const std::string &input, const std::vector<std::string> &lines,
                 const std::string &extra = "")
    {
        std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_shell " + extra;
        for (const std::string &l : lines)
            cmd += " -c " + quote(l);
        cmd += " " + quote(input) + " >" + quote(dir + "/out") + " 2>" + quote(dir + "/err");
        int rc = std::system(cmd.c_str());
        Result r;
        // std::system returns a wait status, not an exit code, so it has to be decoded before it
        // can be compared with 0 or 1.
        r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        // The next run overwrites both files, so their text is copied into the result now.
        r.out = slurp(dir + "/out");
        r.err = slurp(dir + "/err");
        return r;
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to a shell run.
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ShellTest, FunctionKeepingCommandsLeaveEveryFixtureEqual)
{
    const std::vector<std::string> scripts = {
        "collapse; minimize; sweep", "_ripup", "minimize", "collapse", "sweep", "invert *", "_sim",
        "_sim -m simpcomp", "_sim -m exact", "_sim -m exact-lits", "_scc *", "sweep; collapse; sweep",
    };
    for (const std::string &fixture : fixtures) {
        std::string input = data_dir + fixture;
        // The truth table of the untouched fixture is the reference for all scripts. The check for
        // "inputs:" below makes sure that the marker used later to find the table really occurs in
        // it.
        Result ref = shell(input, {"tt"});
        ASSERT_EQ(ref.code, 0) << fixture << ref.err;
        ASSERT_NE(ref.out.find("inputs:"), std::string::npos);
        for (const std::string &script : scripts) {
            SCOPED_TRACE(fixture + ": " + script);
            if (script == "_ripup" && fixture == "consts.blif")
                continue;  // its dead node becomes an output of the rebuilt network
            // _ripup builds a new network, which has no original: compare it
            // with the fixture's file instead.
            std::string verify = script == "_ripup" ? "verify -v " + input : "verify -v";
            // The order matters: set_original must come before the script, so that a plain verify
            // has the unchanged network to compare with. tt comes last, so that everything from
            // "inputs:" to the end of the output is the table.
            Result r = shell(input, {"set_original", script, "_check -v", verify, "tt"});
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_NE(r.out.find("check: network passes consistency check\n"), std::string::npos);
            EXPECT_NE(r.out.find("Networks compared equal.\n"), std::string::npos) << r.err;
            size_t at = r.out.find("inputs:");
            ASSERT_NE(at, std::string::npos);
            // Cutting at the marker drops what the script, _check and verify printed before it.
            // The remainder must match the reference character for character, so the names and
            // order of inputs and outputs have to survive too.
            EXPECT_EQ(r.out.substr(at), ref.out);
        }
    }
}

TEST_F(ShellTest, WrittenBlifReadsBackEqual)
{
    for (const std::string &fixture : fixtures) {
        SCOPED_TRACE(fixture);
        std::string written = dir + "/w.blif";
        // Collapsing first makes the written network differ in structure from the fixture, so the
        // comparison is of functions and not of equal text. A second process then reads the file
        // back, and the result rests on the file alone.
        Result w = shell(data_dir + fixture, {"collapse; sweep"}, "-o " + quote(written));
        ASSERT_EQ(w.code, 0) << w.err;
        Result r = shell(data_dir + fixture, {"verify -v " + written});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("Networks compared equal."), std::string::npos);
    }
}

// Each .names row of the text in turn, with its first input literal
// flipped; the mutants that change the function must fail verify.
TEST_F(ShellTest, OneCubeMutationIsCaught)
{
    int caught = 0;
    for (const std::string &fixture : fixtures) {
        // The mutation edits .names rows of BLIF text, so the PLA fixtures are left out.
        if (fixture.find(".pla") != std::string::npos)
            continue;
        std::string text = slurp(data_dir + fixture);
        Result ref = shell(data_dir + fixture, {"tt"});
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        for (size_t i = 0; i < lines.size(); i++) {
            const std::string &l = lines[i];
            // Skips blank lines, dot directives and rows that start with '-', which has no
            // opposite value to flip to. The empty test comes first because l[0] is read after it.
            if (l.empty() || l[0] == '.' || (l[0] != '0' && l[0] != '1'))
                continue;
            if (l.find(' ') == std::string::npos)
                continue;  // a constant's row
            std::vector<std::string> mutated = lines;
            // Flips the first input column: the row "11 1" becomes "01 1". The output column stays
            // as it is, so the file is still well formed and the tt run below must succeed.
            mutated[i][0] = l[0] == '0' ? '1' : '0';
            std::string body;
            for (const std::string &m : mutated)
                body += m + "\n";
            std::string path = write("mutant.blif", body);
            Result t = shell(path, {"tt"});
            ASSERT_EQ(t.code, 0) << t.err;
            SCOPED_TRACE(fixture + " row " + std::to_string(i));
            Result v = shell(data_dir + fixture, {"verify " + path});
            // A flipped literal need not change the function, for instance when other rows cover
            // the difference. The truth tables decide which verdict is right, and verify must
            // agree either way: status 0 for equal tables, or 1 with the failing output named.
            if (t.out == ref.out) {
                EXPECT_EQ(v.code, 0) << v.err;
            } else {
                EXPECT_EQ(v.code, 1);
                EXPECT_NE(v.err.find("Networks are not equal.\n"), std::string::npos) << v.err;
                EXPECT_NE(v.err.find("output '"), std::string::npos);
                caught++;
            }
            break;  // one mutant per fixture keeps the test quick
        }
    }
    // The seven BLIF fixtures give at most one mutant each. This lower bound keeps the test from
    // passing when hardly any mutant changes a function.
    EXPECT_GE(caught, 4);
}

TEST_F(ShellTest, VerifyForms)
{
    std::string fa = data_dir + "full_adder.blif";
    // Without file names verify compares with the network kept by set_original, and this run never
    // set one.
    Result none = shell(fa, {"verify"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "error -- no original network\n");

    Result two = shell(fa, {"verify -v " + fa + " " + data_dir + "full_adder.blif"});
    EXPECT_EQ(two.code, 0) << two.err;
    EXPECT_EQ(two.out, "Networks compared equal.\n");

    // With -n the shell has no read_blif command. The error shows that verify loads its file by
    // running that command, so it depends on the command being registered.
    Result product = shell(fa, {"verify " + fa}, "-n");
    EXPECT_EQ(product.code, 1);
    EXPECT_EQ(product.err, "unknown command 'read_blif'\n");
    // The same error appears for the method par, so the file is read before the method is tried.
    // The next run, with read_blif present, gets as far as refusing the method.
    Result par = shell(fa, {"verify -m par " + fa}, "-n");
    EXPECT_EQ(par.err, "unknown command 'read_blif'\n");

    // An unknown method counts as a failed comparison: both messages appear and the status is 1.
    Result par_read = shell(fa, {"verify -m par " + fa});
    EXPECT_EQ(par_read.code, 1);
    EXPECT_NE(par_read.err.find("Error: unknown verification method\n"), std::string::npos);
    EXPECT_NE(par_read.err.find("Networks are not equal.\n"), std::string::npos);

    // The BDD method compares the same way.
    Result bdd = shell(fa, {"set_original", "verify -v -m bdd"});
    EXPECT_EQ(bdd.code, 0) << bdd.err;
    EXPECT_EQ(bdd.out, "Networks compared equal.\n");

    Result missing = shell(fa, {"verify " + dir + "/nosuch.blif"});
    EXPECT_EQ(missing.code, 1);

    // The file name stays one word: a ';' in it runs nothing else.
    std::string odd = write("a;echo INJECTED.blif", slurp(fa));
    // The name is quoted twice, here for the command line parser of tv_shell and again in shell()
    // for the system shell. If the inner quoting were lost, the line would split at ';' and echo
    // would print INJECTED. Status 0 shows that the oddly named file was really opened.
    Result semi = shell(fa, {"verify -v " + quote(odd)});
    EXPECT_EQ(semi.code, 0) << semi.err;
    EXPECT_EQ(semi.out.find("INJECTED"), std::string::npos);
}

TEST_F(ShellTest, OutputsOnlyInOneNetwork)
{
    // Both networks compute a b from the same inputs and differ just in the output's name. Outputs
    // are paired by name, so equal functions are not enough. Each side's unmatched output is
    // reported before the verdict.
    std::string p = write("p.blif", ".model p\n.inputs a b\n.outputs x\n.names a b x\n11 1\n.end\n");
    std::string q = write("q.blif", ".model q\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n");
    Result r = shell(p, {"verify " + q});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "output 'x' only in network 'p'\noutput 'y' only in network 'q'\nNetworks are not equal.\n");
}

TEST_F(ShellTest, UsageTextsOfTheNetworkCommands)
{
    // Each line is wrong in its options or in its number of arguments, or asks for something that
    // isn't there. "_scc nosuch" gets the same text as a bare "_scc", since an unknown name leaves
    // the node list empty. Some entries give just the first line of a longer text.
    struct Case {
        const char *line;
        const char *usage;
    } cases[] = {
        {"sweep x", "usage: sweep\n"},
        {"minimize x", "usage: minimize\n"},
        {"_check x", "usage: _check [-v]\n"},
        {"_check -q", "usage: _check [-v]\n"},
        {"collapse a b cin", "usage: clp [n1] [n2]\n"},
        {"_div a", "usage: _div n1 n2 -- test division\n"},
        {"_cof a", "usage: _cof n1 n2 -- test cofactor\n"},
        {"wd a", "usage: wd [-c] n1 n2 -- re-express n1 using n2\n    -c\t\talso use the complement of n2\n"},
        {"wd -q a b", "usage: wd [-c] n1 n2 -- re-express n1 using n2\n"},
        {"_scc", "usage: scc n1 n2 ...\n"},
        {"_scc nosuch", "usage: scc n1 n2 ...\n"},
        {"invert", "usage: invert n1 n2 ...\n"},
        {"_sim -m fast", "_sim [node-list] -- test simplification\n    -m simpcomp\t\tselect fast heuristic\n"
                         "    -m heuristic\t\tminimize using the heuristic minimizer\n"
                         "    -m exact\t\tminimize using exact (cubes)\n    -m exact-lits\tminimize using exact (lits)\n"},
        {"verify -m foo", "usage: verify [-m] [[net1.blif] [net2.blif]]\n    -m \tclp\tVerifying by collapsing (default)\n"
                          "    -m \tbdd\tVerifying using bdd\n"},
        {"verify a b c", "usage: verify [-m] [[net1.blif] [net2.blif]]\n"},
        {"undo x", "usage: undo\n"},
        {"undo", "undo: no network currently saved\n"},
        {"print_latch -q", "usage: print_latch [-s] n1 n2 ... \n"},
    };
    for (const Case &c : cases) {
        Result r = shell(data_dir + "full_adder.blif", {c.line});
        EXPECT_EQ(r.code, 1) << c.line;
        // Looks for the text anywhere in the error output, so other messages may come before or
        // after it.
        size_t at = r.err.find(c.usage);
        EXPECT_NE(at, std::string::npos) << c.line << "\n" << r.err;
    }
}

TEST_F(ShellTest, DivisionAndCofactor)
{
    // Here f = a b + a c + d and g = b + c. Since f = a (b + c) + d, dividing f by g must give the
    // quotient a and the remainder d.
    std::string f = write("div.blif", ".model div\n.inputs a b c d\n.outputs f g h\n"
                                      ".names a b c d f\n11-- 1\n1-1- 1\n---1 1\n.names b c g\n1- 1\n-1 1\n"
                                      ".names a b c h\n11- 1\n0-1 1\n.end\n");
    Result div = shell(f, {"_div f g"});
    EXPECT_EQ(div.code, 0) << div.err;
    EXPECT_EQ(div.out, "q = a\nr = d\n");

    // k is a buffer of a inside the network (an output buffer would be
    // dropped by the reader).
    std::string c = write("cof.blif", ".model cof\n.inputs a b c\n.outputs h w\n.names a b c h\n11- 1\n0-1 1\n"
                                      ".names a k\n1 1\n.names k b w\n11 1\n.end\n");
    // h = a b + a' c. Because k equals a, the cofactor by k sets a to 1, which removes the second
    // cube and leaves b.
    Result cof = shell(c, {"_cof h k"});
    EXPECT_EQ(cof.code, 0) << cof.err;
    EXPECT_EQ(cof.out, "cof = b\n");
}

TEST_F(ShellTest, RefusedArgumentsGiveStatusOne)
{
    // In this network h = a b + a' c, g = a + b and z is the exclusive or of a and b. The name a
    // is a primary input, so it has no function to divide or take a cofactor of, whichever operand
    // it is. As a divisor of cubes, g is also awkward: it has two of them.
    std::string c = write("cof.blif", ".model cof\n.inputs a b c\n.outputs h g z\n.names a b c h\n11- 1\n0-1 1\n"
                                      ".names a b g\n1- 1\n-1 1\n.names a b z\n10 1\n01 1\n.end\n");
    struct Case {
        const char *line;
        const char *message;
    } cases[] = {
        {"_ripup h h", "_ripup: node"},
        {"_div a h", "_div: 'a' has no function"},
        {"_div h a", "_div: 'a' has no function"},
        {"_cof a h", "_cof: 'a' has no function"},
        {"_cof h g", "_cof: "},
        {"_iloop", "_iloop: refused"},
    };
    for (const Case &k : cases) {
        Result r = shell(c, {k.line});
        EXPECT_EQ(r.code, 1) << k.line << r.err;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.line << "\n" << r.err;
        // A refusal must come from the command itself, with its own message and status 1, and not
        // from the library's fatal error path.
        EXPECT_EQ(r.err.find("Fatal error"), std::string::npos) << k.line;
    }
    // The constant 0 as the cofactor's cube.
    std::string z = write("z.blif", ".model z\n.inputs a b\n.outputs h k\n.names a b h\n11 1\n.names k\n.end\n");
    // A .names block without rows is the constant 0, so k has no cube to take a cofactor by.
    Result r = shell(z, {"_cof h k"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("_cof: cofactor by the constant 0"), std::string::npos) << r.err;
}

TEST_F(ShellTest, RipupOfOneNode)
{
    std::string f = write("r.blif", ".model r\n.inputs a b c\n.outputs y\n.names a b x\n11 1\n"
                                    ".names x c y\n1- 1\n-1 1\n.end\n");
    // "-o -" writes the resulting network to standard output. The new network is x with its own
    // cone: x = a b reads neither c nor y, so c is gone from the inputs and x is the one output.
    // The newline in each searched text proves that no further name follows.
    Result r = shell(f, {"_ripup x"}, "-o -");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(".inputs a b\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(".outputs x\n"), std::string::npos) << r.out;
}

TEST_F(ShellTest, NodeListArguments)
{
    // The nodes are x = a b, y = x + c and z = x a', so x feeds both outputs and y has one
    // internal fanin, x, and one primary input, c.
    std::string f = write("n.blif", ".model n\n.inputs a b c\n.outputs y z\n.names a b x\n11 1\n"
                                    ".names x c y\n1- 1\n-1 1\n.names x a z\n10 1\n.end\n");
    // print shows internal nodes only; the node lists pick them.
    Result drivers = shell(f, {"print o()"});
    EXPECT_EQ(drivers.code, 0) << drivers.err;
    EXPECT_NE(drivers.out.find("{y} = "), std::string::npos) << drivers.out;
    EXPECT_NE(drivers.out.find("{z} = "), std::string::npos) << drivers.out;
    // The drivers are printed in the order of the .outputs line.
    EXPECT_LT(drivers.out.find("{y}"), drivers.out.find("{z}"));
    // A name given twice is printed twice, as node lists don't remove duplicates.
    Result twice = shell(f, {"print x x"});
    EXPECT_EQ(twice.out, "     x = a b\n     x = a b\n");
    Result fanouts = shell(f, {"print o(x)"});
    EXPECT_NE(fanouts.out.find("{y}"), std::string::npos);
    EXPECT_NE(fanouts.out.find("{z}"), std::string::npos);
    // The fanins of y are x and c, but c is a primary input and print shows nothing for it.
    Result fanins = shell(f, {"print i(y)"});
    EXPECT_EQ(fanins.out, "     x = a b\n");
    // An unknown name is no failure: it is reported on the error stream, x is still printed and
    // the status stays 0.
    Result unknown = shell(f, {"print nosuch x"});
    EXPECT_EQ(unknown.code, 0);
    EXPECT_EQ(unknown.err, "'nosuch' not found\n");
    EXPECT_EQ(unknown.out, "     x = a b\n");
    Result po = shell(f, {"print y"});  // an output stands for its driver
    EXPECT_NE(po.out.find("{y} = "), std::string::npos);
}

TEST_F(ShellTest, CommandFileAndQuit)
{
    // quit must end the script before "nosuch" is reached, so a clean status and an empty error
    // stream show that nothing after it ran.
    std::string script = write("script", "set_original\ncollapse\nquit\nnosuch\n");
    Result r = shell(data_dir + "mux4.blif", {}, "-f " + quote(script));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Without a quit the unknown command is reached, and its failure becomes the exit status of
    // the shell.
    std::string bad = write("bad", "sweep\nnosuch\n");
    Result b = shell(data_dir + "mux4.blif", {}, "-f " + quote(bad));
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.err, "unknown command 'nosuch'\n");
}

// A PLA read as one node per output and as product terms feeding ORs
// computes the same, don't cares included.
TEST_F(ShellTest, PlaShapesAgree)
{
    for (const std::string &pla : {data_dir + "small.pla", pla_dir + "shared.pla", pla_dir + "parity4.pla",
                                   pla_dir + "small.pla"}) {
        SCOPED_TRACE(pla);
        Result nodes = shell(pla, {"tt"}, "-p");
        // tt runs first here, so its table opens the output, and the check and verify messages
        // follow it. That is why the comparison below takes a prefix as long as the other shape's
        // table.
        Result terms = shell(pla, {"tt", "_check -v", "verify -v " + pla}, "-P");
        ASSERT_EQ(nodes.code, 0) << nodes.err;
        EXPECT_EQ(terms.code, 0) << terms.err;
        EXPECT_EQ(terms.out.substr(0, nodes.out.size()), nodes.out);
        EXPECT_NE(terms.out.find("Networks compared equal.\n"), std::string::npos) << terms.out << terms.err;
    }
    // The PLA's own labels name the inputs and outputs.
    Result named = shell(data_dir + "small.pla", {"tt"});
    // The inner find locates the first newline and the outer one the second, so the cut keeps two
    // lines. With "inputs: x y z" the first newline is at 13 and the second at 26, which gives 27
    // characters.
    EXPECT_EQ(named.out.substr(0, named.out.find('\n', named.out.find('\n') + 1) + 1),
              "inputs: x y z\noutputs: f g\n");
    // A layout the conversion cannot build (a second multiple-valued
    // variable) is refused.
    Result mv = shell(pla_dir + "mvvar.pla", {"tt"});
    EXPECT_EQ(mv.code, 1);
    EXPECT_NE(mv.err.find("read_blif: error reading PLA\n"), std::string::npos) << mv.err;
    // A PLA without product terms is refused as well, not read as a network of constant outputs.
    std::string empty = write("empty.pla", ".i 2\n.o 1\n.e\n");
    Result none = shell(empty, {"tt"});
    EXPECT_EQ(none.code, 1);
}

// The product's own commands, as help lists them: every package that is part
// of the program registered its commands at start-up.
TEST_F(ShellTest, ProductHelpListing)
{
    // With -n just the product's commands are there, so tt and read_blif are missing from the
    // list. Plain help gives the names without a leading underscore and "help -a" adds those with
    // one. Names stand five to a row, padded to 15 columns; one of 15 or more gets no space after
    // it, which is why _graph_dfs_test and _graph_static_test run into their neighbours. Adding or
    // removing a command shifts the rows, so the expected text has to change with it.
    Result r = shell(data_dir + "mux4.blif", {"help", "help -a"}, "-n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "alias          chng_clock     collapse       decomp         echo           \n"
                     "eliminate      extract_seq_dc factor         full_simplify  fx             \n"
                     "help           invert         minimize       one_hot        print_clock    \n"
                     "print_factor   print_latch    print_value    quit           resub          \n"
                     "save           set            simplify       source         state_assign   \n"
                     "state_minimize stg_cover      stg_extract    stg_to_network sweep          \n"
                     "tech_decomp    time           unalias        undo           unset          \n"
                     "usage          verify         verify_fsm     wd             xl_partition   \n"
                     "xl_split       \n"
                     "_bdd_cofactor  _bdd_compose   _bdd_create    _bdd_implies   _bdd_print     \n"
                     "_bdd_size      _bdd_smooth    _bdd_stats     _bdd_test      _bdd_verify    \n"
                     "_best          _check         _cof           _conv          _div           \n"
                     "_graph_dfs_test_graph_static_test_graph_test    _iloop         _pft           \n"
                     "_ripup         _scc           _sim           _simp          _stg_dump_graph\n"
                     "_which         \n");
    // The clock and latch commands must also succeed on a purely combinational network, where
    // there is nothing for them to list.
    Result clocks = shell(data_dir + "mux4.blif", {"print_clock", "print_latch"}, "-n");
    EXPECT_EQ(clocks.code, 0) << clocks.err;
}

}  // namespace
