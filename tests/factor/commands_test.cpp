// The factor commands through the test shell: argument forms and usage
// texts, printed forms, values, tree dumps and gate conversions on small
// fixtures, and elimination that keeps every fixture's function.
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

const std::string command_dir = std::string(TV_TEST_DATA) + "/command/";
const std::string factor_dir = std::string(TV_TEST_DATA) + "/factor/";

struct Result {
    int code;
    std::string out;
    std::string err;
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string &s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class FactorShell : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/tv_factor_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { ASSERT_TRUE(remove_tree(dir)); }

    Result shell(const std::string &input, const std::vector<std::string> &lines)
    {
        std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_shell";
        for (const std::string &l : lines) cmd += " -c " + quote(l);
        cmd += " " + quote(input) + " >" + quote(dir + "/out") + " 2>" + quote(dir + "/err");
        int rc = std::system(cmd.c_str());
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
    }
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

const char *const eliminate_usage = "usage: eliminate [-l limit] value\n";

} // namespace

TEST_F(FactorShell, EliminateArgumentForms)
{
    struct row_t {
        std::string line;
        int code;
    } rows[] = {
        {"eliminate -1", 0},     {"eliminate 5", 0},     {"eliminate -", 0},      {"eliminate -l 20 3", 0},
        {"eliminate", 1},        {"eliminate 1x", 1},    {"eliminate 1 2", 1},    {"eliminate -l 20", 1},
        {"eliminate -l x 3", 1}, {"eliminate -m 20 3", 1}, {"eliminate 99999999999999999999", 0},
    };
    for (const row_t &row : rows) {
        Result r = shell(command_dir + "full_adder.blif", {"set_original", row.line, "verify"});
        EXPECT_EQ(r.code, row.code) << row.line << "\n" << r.err;
        EXPECT_EQ(r.err.find(eliminate_usage) != std::string::npos, row.code != 0) << row.line << "\n" << r.err;
    }
}

TEST_F(FactorShell, FactorArgumentForms)
{
    const std::string usage = "usage: factor [-qgb] node-list\n    -q\t\tQuick factoring (default)\n"
                              "    -g\t\tGood factoring\n    -b\t\tBoolean factoring\n";
    std::string in = command_dir + "full_adder.blif";
    Result none = shell(in, {"factor"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, usage);
    Result bad = shell(in, {"factor -x *"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find(usage), std::string::npos);
    Result boolean = shell(in, {"factor -b *"});
    EXPECT_EQ(boolean.code, 1);
    EXPECT_EQ(boolean.out, "boolean factoring is not available\n");
    // Only inputs and outputs in the list: nothing to refactor, no message.
    Result inputs = shell(in, {"factor -b i()"});
    EXPECT_EQ(inputs.code, 0);
    EXPECT_EQ(inputs.out, "");
    for (const char *line : {"factor *", "factor -g *", "factor -q -g *", "factor -g -q *"})
        EXPECT_EQ(shell(in, {"set_original", line, "verify"}).code, 0) << line;
}

// f = ab + ac + d prints as an OR of d and a (b + c); an output fed by an
// input prints the pair of names; an output fed by an internal node, and
// every input, print nothing. Nodes that drive outputs show the outputs'
// names.
TEST_F(FactorShell, PrintFactor)
{
    std::string in = write("p.blif", ".model p\n.inputs a b c d\n.outputs z y\n.names a b c d f\n11-- 1\n1-1- 1\n"
                                     "---1 1\n.names f z\n1 1\n.names a y\n1 1\n.end\n");
    Result r = shell(in, {"print_factor"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "    {z} = a (c + b) + d\n    {y} = a\n");
}

TEST_F(FactorShell, LongFormsWrapWithATab)
{
    std::string names[6];
    std::string model = ".model w\n.inputs";
    for (int i = 0; i < 6; i++) {
        names[i] = "a_rather_long_input_name_" + std::to_string(i);
        model += " " + names[i];
    }
    model += "\n.outputs z\n.names";
    for (const std::string &n : names) model += " " + n;
    model += " f\n111111 1\n.names f q z\n11 1\n.end\n";
    model.replace(model.find(".inputs"), 7, ".inputs q");
    Result r = shell(write("w.blif", model), {"print_factor f"});
    EXPECT_EQ(r.code, 0) << r.err;
    // 26 columns per name and one per separator: two names fit in 60.
    std::string expect = "    f = " + names[0] + " " + names[1] + " \n\t" + names[2] + " " + names[3] + " \n\t" +
                         names[4] + " " + names[5] + "\n";
    EXPECT_EQ(r.out, expect);
}

TEST_F(FactorShell, PrintValue)
{
    // n1 is used once by a single fanout (value 1*2-1-2 = -1), n2 in two
    // cubes of its only fanout with three literals (2*3-2-3 = 1), n3 feeds
    // an output only (infinite), n4 (two literals) one leaf of each of two
    // fanouts (2*2-2-2 = 0).
    std::string in = write("v.blif", ".model v\n.inputs a b c d e\n.outputs x y z w\n"
                                     ".names a b n1\n11 1\n.names n1 c x\n1- 1\n-1 1\n"
                                     ".names a b c n2\n1-- 1\n-11 1\n.names n2 d y\n10 1\n01 1\n"
                                     ".names d e n3\n11 1\n.names n3 z\n1 1\n"
                                     ".names c d n4\n1- 1\n-1 1\n.names n4 e w\n11 1\n.names n4 a x2\n11 1\n"
                                     ".names x2 w2\n1 1\n.end\n");
    Result all = shell(in, {"print_value n1 n2 n3 n4"});
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, "n1:\t-1\nn2:\t1\n{z}:\t(inf)\nn4:\t0\n");
    Result top = shell(in, {"print_value -d -p 2 n1 n2 n3 n4"});
    EXPECT_EQ(top.out, "{z}:\t(inf)\nn2:\t1\n");
    Result up = shell(in, {"print_value -a -p 1 n1 n2 n3"});
    EXPECT_EQ(up.out, "n1:\t-1\n");
    Result bad = shell(in, {"print_value -x"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, "usage: print_value [-pr] [node-list]\n    -p\tn\tOnly print top 'n' values\n"
                       "    -d\t\tPrint values in indescending order\n    -a\t\tPrint values in inascending order\n");
}

// Gate names are default names handed out in turn: renumbered here by
// first appearance.
std::string renumber(const std::string &text)
{
    std::string out;
    std::vector<std::string> seen;
    for (size_t i = 0; i < text.size(); i++) {
        size_t close = text.find(']', i);
        if (text[i] == '[' && close != std::string::npos) {
            std::string id = text.substr(i, close - i + 1);
            size_t k = 0;
            while (k < seen.size() && seen[k] != id) k++;
            if (k == seen.size()) seen.push_back(id);
            out += "[" + std::to_string(k) + "]";
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(FactorShell, TreeDumpAndGateConversion)
{
    std::string in = write("t.blif", ".model t\n.inputs a b c\n.outputs x y z\n.names a n\n0 1\n.names n b x\n11 1\n"
                                     ".names b m\n1 1\n.names m c y\n11 1\n.names a b c k\n10- 1\n--1 1\n"
                                     ".names k z\n1 1\n.end\n");
    Result r = shell(in, {"_pft n", "_conv n m", "_pft n", "_conv k", "_pft k"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(renumber(r.out), "--- n ---\nempty.\n"
                               "    n = a'\n\t[0] = INV(a)\n\n"
                               "    m = b\n\t[1] = BUF(b)\n\n"
                               "--- n ---\n0: INV\t\ta\n1: a\t\n"
                               "    {z} = a b' + c\n\t[2] = OR( c [3])\n\t[3] = AND( a [4])\n\t[4] = INV(b)\n\n"
                               "--- {z} ---\n0: OR\t\tAND\tc\n1: AND\t\ta\tINV\n2: a\t\n2: INV\t\tb\n3: b\t\n"
                               "1: c\t\n");
}

// Elimination at several thresholds and limits keeps the function of every
// fixture and never adds nodes.
TEST_F(FactorShell, EliminationKeepsEveryFixture)
{
    for (const char *f : {"full_adder.blif", "mux4.blif", "parity5.blif", "consts.blif", "mult2.blif", "cmp3.blif",
                          "shared.blif"}) {
        for (const char *line : {"eliminate -1", "eliminate 0", "eliminate 5", "eliminate 1000", "eliminate -l 3 100"}) {
            Result r = shell(command_dir + f, {"set_original", line, "verify", "factor -g *", "verify"});
            EXPECT_EQ(r.code, 0) << f << ": " << line << "\n" << r.err;
        }
    }
}
