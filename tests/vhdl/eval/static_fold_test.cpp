// Constants folded by analysis through the built program. Each probe line
// overflows (message 420 at its line) exactly when its expression has the
// expected value, so a wrong fold shows as a missing or an extra message.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Both strings are VHDL source text, not values: expect_probes pastes them into the constant it
// generates, so the expected side may itself use the declared names, as "k" or "DEPTH - 1" do.
struct probe_t {
    const char *expression;
    const char *expected;
    bool holds = true; // false: a decoy whose line must stay silent
};

// The lines of the transcript that carry the message, as numbers.
std::set<int> message_lines(const std::string &out, const std::string &file, const char *number)
{
    std::set<int> lines;
    std::string key = file + " line ";
    for (size_t p = out.find(key); p != std::string::npos; p = out.find(key, p + 1)) {
        size_t q = p + key.size();
        int line = std::atoi(out.c_str() + q);
        size_t hash = out.find(" # ", q);
        if (hash != std::string::npos && out.compare(hash + 3, 3, number) == 0)
            lines.insert(line);
    }
    return lines;
}

// Runs a package of declarations followed by one probe constant per case,
// at most ten probes per compile (the eleventh error ends a compile), and
// checks that exactly the probe lines overflow.
void expect_probes(const std::string &declarations, const std::vector<probe_t> &probes,
                   const std::string &context = "")
{
    // Each batch is a compile of its own with the same declarations in front, so its probes start
    // again at the same line while their names keep counting. Eighteen probes make a batch of ten
    // and one of eight.
    for (size_t first = 0; first < probes.size(); first += 10) {
        std::string text = context + "package probes is\n" + declarations;
        int line = 2;
        for (char c : context + declarations)
            line += c == '\n';
        std::set<int> expected;
        for (size_t k = first; k < probes.size() && k < first + 10; k++) {
            // Equal values give 1 / (1 + 0) = 1, and 2147483647 + 1 overflows. Values that differ
            // by 2 give 1 / 3 = 0 in integer division, so the sum stays at the limit. The
            // parentheses keep operators inside either text from binding to the subtraction.
            text += "  constant probe" + std::to_string(k) + " : integer := 2147483647 + (1 / (1 + abs((" +
                    probes[k].expression + ") - (" + probes[k].expected + "))));\n";
            if (probes[k].holds)
                expected.insert(line);
            // A decoy takes up a line like any other probe, so the count moves on even when
            // nothing was added to the expected set.
            line++;
        }
        text += "end probes;\n";
        temp_dir_t dir;
        write_file(dir.file("p.vhd"), text);
        run_result_t r = run_tvvhdl({"-f", "testa", "-a", "p.vhd"}, dir.path);
        std::string out = r.all();
        EXPECT_EQ(message_lines(out, "p.vhd", "420"), expected) << text << out;
        EXPECT_EQ(out.find("Internal error"), std::string::npos) << out;
    }
}

} // namespace

TEST(StaticFold, IntegerOperatorsOfConstants)
{
    // In VHDL mod takes the sign of the right operand and rem that of the left, and division
    // truncates toward zero. Unary minus binds looser than mod, so "-7 mod 2" is -(7 mod 2) = -1
    // while "(-7) mod 2" is 1; the two decoys swap these answers. With k = 12, w is 2 ** 4 = 16.
    std::vector<probe_t> probes = {
        {"(-7) mod 2", "1"},          {"(-7) rem 2", "-1"},       {"7 mod (-2)", "-1"},
        {"7 rem (-2)", "1"},          {"-7 mod 2", "-1"},         {"(-7) / 2", "-3"},
        {"2 ** 10", "1024"},          {"2 ** 30", "1073741824"},  {"abs (-5)", "5"},
        {"10 - 3 - 2", "5"},          {"2 * 3 + 4 * 5", "26"},    {"k * k", "144"},
        {"k / 5 * 5 + k rem 5", "k"}, {"w - 1", "15"},            {"-(w)", "-16"},
        {"(k mod 5) - (k rem 5)", "0"}, {"(-7) mod 2", "-1", false}, {"-7 mod 2", "1", false},
    };
    expect_probes("  constant k : integer := 12;\n  constant w : integer := 2 ** (k - 8);\n", probes);
}

TEST(StaticFold, OverflowAndDivisionByZero)
{
    // big and product are both 2147483648, one above the limit, and low is -2147483649. fine
    // reaches exactly 2147483647 by way of 2147483646, so it must pass. after_stop would overflow
    // too if analysis got that far.
    const char *text = "package p is\n"
                       "  constant big : integer := 2 ** 31;\n"
                       "  constant low : integer := -2147483647 - 2;\n"
                       "  constant fine : integer := 2147483647 - 1 + 1;\n"
                       "  constant product : integer := 65536 * 32768;\n"
                       "  constant d : integer := 7 rem 0;\n"
                       "  constant after_stop : integer := 2 ** 40;\n"
                       "end p;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    std::string out = r.all();
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_NE(out.find("t.vhd line 2 # 420: Result of \"**\" exceeds maximum possible value."), std::string::npos)
        << out;
    EXPECT_NE(out.find("t.vhd line 3 # 421: Result of \"-\" exceeds minimum possible value."), std::string::npos)
        << out;
    EXPECT_EQ(out.find("line 4 #"), std::string::npos) << out;
    EXPECT_NE(out.find("t.vhd line 5 # 420: Result of \"*\" exceeds maximum possible value."), std::string::npos)
        << out;
    EXPECT_NE(out.find("t.vhd line 6 # 422: Divide by zero."), std::string::npos) << out;
    // 422 ends the compile at once.
    EXPECT_EQ(out.find("line 7 #"), std::string::npos) << out;
}

TEST(StaticFold, AttributesOfTypesInADesignPackage)
{
    const char *declarations = "  constant WIDTH : integer := 8;\n"
                               "  constant DEPTH : integer := 2 ** 4;\n"
                               "  subtype word_t is std_logic_vector(WIDTH - 1 downto 0);\n"
                               "  type ram_t is array (0 to DEPTH - 1) of word_t;\n"
                               "  type grid is array (0 to 3, 7 downto 2) of bit;\n"
                               "  type empty_t is array (1 to 0) of bit;\n"
                               "  type state_t is (idle, load, run, done);\n"
                               "  subtype count_t is integer range 10 downto 1;\n"
                               "  subtype busy_t is state_t range load to run;\n"
                               "  constant ADDR_BITS : integer := DEPTH / 4 - 2;\n";
    // The ranges resolve to word_t 7 downto 0, ram_t 0 to 15 and ADDR_BITS = 16 / 4 - 2 = 2. An
    // attribute without a dimension means the first, so grid'right is 3, while dimension 2 has
    // length 7 - 2 + 1 = 6. count_t descends, so leftof(5) is 6 and rightof(5) is 4.
    std::vector<probe_t> probes = {
        {"word_t'high", "7"},
        {"word_t'length * ram_t'length", "128"},
        {"ram_t'high - ram_t'low", "DEPTH - 1"},
        {"grid'left(2)", "7"},
        {"grid'length(2) + grid'length(1)", "10"},
        {"grid'right", "3"},
        {"empty_t'length", "0"},
        {"state_t'pos(state_t'succ(idle))", "1"},
        {"state_t'pos(state_t'high)", "3"},
        {"state_t'pos(busy_t'low)", "1"},
        {"state_t'pos(busy_t'high) - state_t'pos(busy_t'low) + 1", "2"},
        {"count_t'leftof(5)", "6"},
        {"count_t'rightof(5)", "4"},
        {"boolean'pos(count_t'ascending)", "0"},
        {"boolean'pos(word_t'length = WIDTH)", "1"},
        {"state_t'pos(state_t'val(2))", "2"},
        {"2 ** ADDR_BITS", "4"},
        {"integer'high", "2147483647"},
        {"natural'low", "0"},
        {"character'pos(character'high)", "255"},
        {"count_t'high - count_t'low + 1", "10", true},
        {"count_t'high - count_t'low + 1", "11", false},
    };
    expect_probes(declarations, probes, "library ieee;\nuse ieee.std_logic_1164.all;\n");
}

TEST(StaticFold, PhysicalValuesBeyondTheWordsStayForElaboration)
{
    // In femtoseconds, the primary unit of time, 20 ns is 20000000 and fits 32 bits, but 10 us *
    // 1000 is 10 to the power 13 and does not. Such a value must pass analysis without an overflow
    // message.
    const char *text = "package p is\n"
                       "  constant period : time := 20 ns;\n"
                       "  constant long_time : time := 10 us * 1000;\n"
                       "  constant twice : time := period * 2;\n"
                       "end p;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.all();
    // The shortened number matches 420, 421 and 422 alike, so neither overflow nor division by
    // zero may be reported.
    EXPECT_EQ(r.all().find("# 42"), std::string::npos) << r.all();
}
