// Designs of a size beyond the handwritten: long positional and named
// aggregates, long string literals and others over a wide vector, through
// the whole compile, by truth table against the values the source gives.
#include "design_fixture.h"

#include <cstdint>

using namespace road_test;

namespace {

class Sizes : public Road {};

struct sized_case_t {
    const char *name;
    long length;
    bool descending;
    // The constant's value as written in the source.
    std::function<std::string(long length)> value;
    // The element at an index, as the source says.
    std::function<int(long index, long length)> element;
};

// A fixed pseudo-random bit per position of the text.
int pattern_bit(long position)
{
    uint32_t x = (uint32_t)position * 2654435761u + 12345u;
    x ^= x >> 13;
    return (int)((x >> 7) & 1);
}

std::string positional(long length)
{
    std::string s = "(";
    for (long p = 0; p < length; p++)
        s += std::string(p ? "," : "") + (pattern_bit(p) ? "'1'" : "'0'");
    return s + ")";
}

std::string string_literal(long length)
{
    std::string s = "\"";
    for (long p = 0; p < length; p++)
        s += pattern_bit(p) ? '1' : '0';
    return s + "\"";
}

// A bit-string literal of digits in the given base (2, 8 or 16) whose
// value holds length bits, the digits drawn from the pattern.
std::string bit_string(long length, int base)
{
    int bits = base == 2 ? 1 : base == 8 ? 3 : 4;
    std::string s = base == 2 ? "b\"" : base == 8 ? "O\"" : "x\"";
    for (long d = 0; d < length / bits; d++) {
        int v = 0;
        for (int b = 0; b < bits; b++)
            v = v * 2 + pattern_bit(d * bits + b);
        s += "0123456789aBcDeF"[v];
        // Underscores between digits are no digits.
        if (d % 7 == 6 && d + 1 < length / bits)
            s += '_';
    }
    return s + "\"";
}

// Named ranges and single choices in no order, the rest from others.
std::string named(long)
{
    return "(12000 to 19999 => '1', 7001 | 7003 => '1', 0 to 4999 => '1', 6000 to 6999 => '0', "
           "8000 => '1', others => '0')";
}

int named_element(long i)
{
    return (i >= 12000 && i <= 19999) || i == 7001 || i == 7003 || i <= 4999 || i == 8000 ? 1 : 0;
}

const std::vector<sized_case_t> &sized_cases()
{
    static const std::vector<sized_case_t> list = {
        // Positional elements and the characters of a string run from the
        // left bound.
        {"positional aggregate", 20000, true, positional, [](long i, long n) { return pattern_bit(n - 1 - i); }},
        {"string literal", 20000, true, string_literal, [](long i, long n) { return pattern_bit(n - 1 - i); }},
        {"named ranges and choices with others", 20000, true, named, [](long i, long) { return named_element(i); }},
        {"others over a wide vector", 100000, true, [](long) { return std::string("(others => '1')"); },
         [](long, long) { return 1; }},
        // A bit-string literal's bits run from the left bound, each digit's
        // highest bit first.
        {"hexadecimal bit string", 20000, true, [](long n) { return bit_string(n, 16); },
         [](long i, long n) { return pattern_bit(n - 1 - i); }},
        {"octal bit string", 19998, false, [](long n) { return bit_string(n, 8); },
         [](long i, long) { return pattern_bit(i); }},
        {"binary bit string", 20000, true, [](long n) { return bit_string(n, 2); },
         [](long i, long n) { return pattern_bit(n - 1 - i); }},
    };
    return list;
}

} // namespace

TEST_F(Sizes, LongAggregatesAndStrings)
{
    for (const sized_case_t &c : sized_cases()) {
        SCOPED_TRACE(c.name);
        long n = c.length;
        std::vector<long> picks = {0, 1, 4999, 5000, 6999, 7000, 7001, 7003, 8000, 11999, 12000, n / 2, n - 2, n - 1};
        std::string range = c.descending ? std::to_string(n - 1) + " downto 0" : "0 to " + std::to_string(n - 1);
        std::string text = "entity big is\n  port (x : in bit; o : out bit_vector(" + std::to_string(picks.size() - 1) +
                           " downto 0));\nend big;\narchitecture r of big is\n  constant c : bit_vector(" + range +
                           ") := " + c.value(n) + ";\nbegin\n";
        for (size_t k = 0; k < picks.size(); k++)
            text += "  o(" + std::to_string(k) + ") <= c(" + std::to_string(picks[k]) + ") xor x;\n";
        text += "end r;\n";
        temp_dir_t dir;
        std::string path = dir.file("big.vhd");
        write_file(path, text);
        network_t *net = network_of_path(path);
        ASSERT_NE(net, nullptr) << why;
        expect_truth_table(net, {"x"}, bus("o", (int)picks.size()), [&](values_t &in) {
            values_t out;
            for (size_t k = 0; k < picks.size(); k++)
                out["o<" + std::to_string(k) + ">"] = c.element(picks[k], n) ^ in["x"];
            return out;
        });
        TearDown();
        SetUp();
    }
}

// A long string of many different characters: each element is the
// character written at its place, whichever characters came before it.
TEST_F(Sizes, LongTextOfManyCharacters)
{
    const std::string alphabet = "abcXYZ019 #&*+-./:;<=>_|'()[]";
    const long n = 20000;
    auto char_at = [&](long p) { return alphabet[(size_t)((p * 7 + pattern_bit(p) * 3) % (long)alphabet.size())]; };
    std::string text_value;
    for (long p = 0; p < n; p++)
        text_value += char_at(p);
    std::vector<long> picks = {0, 1, 2, 3, 28, 29, 30, 31, n / 3, n / 2, n - 2, n - 1};
    auto literal = [](char c) { return std::string("'") + c + "'"; };
    std::string text = "entity texts is\n  port (x : in bit; o, z : out bit_vector(" +
                       std::to_string(picks.size() - 1) + " downto 0));\nend texts;\n"
                       "architecture r of texts is\n  constant s : string(1 to " + std::to_string(n) + ") := \"" +
                       text_value + "\";\nbegin\n";
    for (size_t k = 0; k < picks.size(); k++) {
        long p = picks[k];
        std::string at = "s(" + std::to_string(p + 1) + ")", ks = std::to_string(k);
        // The character written there, and the one after it in the alphabet.
        char other = alphabet[(alphabet.find(char_at(p)) + 1) % alphabet.size()];
        text += "  o(" + ks + ") <= x when " + at + " = " + literal(char_at(p)) + " else '0';\n";
        text += "  z(" + ks + ") <= x when " + at + " = " + literal(other) + " else '0';\n";
    }
    text += "end r;\n";
    temp_dir_t dir;
    std::string path = dir.file("texts.vhd");
    write_file(path, text);
    network_t *net = network_of_path(path);
    ASSERT_NE(net, nullptr) << why;
    std::vector<std::string> outputs = bus("o", (int)picks.size());
    for (const std::string &o : bus("z", (int)picks.size()))
        outputs.push_back(o);
    expect_truth_table(net, {"x"}, outputs, [&](values_t &in) {
        values_t out;
        for (size_t k = 0; k < picks.size(); k++) {
            out["o<" + std::to_string(k) + ">"] = in["x"];
            out["z<" + std::to_string(k) + ">"] = 0;
        }
        return out;
    });
}

// Long values declared for several constants at once and arrays of
// integers and of std_logic given element by element: each constant has the
// whole value, its elements in order from the left bound whichever way the
// range runs.
TEST_F(Sizes, LongValuesSharedAndOfManyElementTypes)
{
    const long n = 3000;
    std::string ints = "(", logic = "(";
    for (long p = 0; p < n; p++) {
        ints += std::string(p ? "," : "") + std::to_string((p * 7 + pattern_bit(p)) % 8);
        logic += std::string(p ? "," : "") + (pattern_bit(p + 11) ? "'1'" : "'0'");
    }
    ints += ")";
    logic += ")";
    std::vector<long> picks = {0, 1, 2, n / 3, n / 2, n - 2, n - 1};
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                       "entity many is\n  port (x : in std_logic; a, b : out std_logic_vector(" +
                       std::to_string(picks.size() - 1) + " downto 0);\n        s : out std_logic_vector(" +
                       std::to_string(picks.size() - 1) + " downto 0);\n        w : out std_logic_vector(" +
                       std::to_string(3 * picks.size() - 1) + " downto 0));\nend many;\n"
                       "architecture r of many is\n"
                       "  type ints_t is array (0 to " + std::to_string(n - 1) + ") of integer range 0 to 7;\n"
                       "  constant up, twin : std_logic_vector(0 to " + std::to_string(n - 1) + ") := " + logic + ";\n"
                       "  constant down : std_logic_vector(" + std::to_string(n - 1) + " downto 0) := " + logic + ";\n"
                       "  constant t : ints_t := " + ints + ";\nbegin\n";
    for (size_t k = 0; k < picks.size(); k++) {
        std::string i = std::to_string(picks[k]), ks = std::to_string(k);
        text += "  a(" + ks + ") <= up(" + i + ") xor x;\n";
        text += "  b(" + ks + ") <= twin(" + i + ") xor x;\n";
        // The element written at position i of a descending range has index n-1-i.
        text += "  s(" + ks + ") <= down(" + std::to_string(n - 1 - picks[k]) + ") xor x;\n";
        for (int j = 0; j < 3; j++)
            text += "  w(" + std::to_string(3 * k + j) + ") <= '1' when (t(" + i + ") / " + std::to_string(1 << j) +
                    ") mod 2 = 1 else '0';\n";
    }
    text += "end r;\n";
    temp_dir_t dir;
    std::string path = dir.file("many.vhd");
    write_file(path, text);
    network_t *net = network_of_path(path);
    ASSERT_NE(net, nullptr) << why;
    std::vector<std::string> outputs = bus("a", (int)picks.size());
    for (const char *name : {"b", "s"})
        for (const std::string &o : bus(name, (int)picks.size()))
            outputs.push_back(o);
    for (const std::string &o : bus("w", 3 * (int)picks.size()))
        outputs.push_back(o);
    expect_truth_table(net, {"x"}, outputs, [&](values_t &in) {
        values_t out;
        for (size_t k = 0; k < picks.size(); k++) {
            long p = picks[k];
            int bit = pattern_bit(p + 11);
            out["a<" + std::to_string(k) + ">"] = bit ^ in["x"];
            out["b<" + std::to_string(k) + ">"] = bit ^ in["x"];
            out["s<" + std::to_string(k) + ">"] = bit ^ in["x"];
            int v = (int)((p * 7 + pattern_bit(p)) % 8);
            for (int j = 0; j < 3; j++)
                out["w<" + std::to_string(3 * k + j) + ">"] = (v >> j) & 1;
        }
        return out;
    });
}

// Constant tables read by a signal index and variables filled element by
// element: the reads and the writes land inside, across and at the edges of
// the packed words of the constant, for elements of one bit and of five.
TEST_F(Sizes, TablesReadBySignalIndex)
{
    const int words = 45, width = 5, bits_n = 100;
    auto word = [](int k) { return (int)(((uint32_t)k * 2654435761u >> 11) & 31u); };
    std::string text = "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\n"
                       "entity tables is\n  port (i : in unsigned(6 downto 0);\n"
                       "        y : out std_logic; w : out std_logic_vector(4 downto 0);\n"
                       "        v : out std_logic_vector(4 downto 0));\nend tables;\n"
                       "architecture r of tables is\n"
                       "  type rom_t is array (0 to " + std::to_string(words - 1) + ") of std_logic_vector(4 downto 0);\n"
                       "  constant bits : std_logic_vector(0 to " + std::to_string(bits_n - 1) + ") := (";
    for (int p = 0; p < bits_n; p++)
        text += std::string(p ? "," : "") + (pattern_bit(p) ? "'1'" : "'0'");
    text += ");\n  constant rom : rom_t := (";
    for (int k = 0; k < words; k++) {
        std::string b;
        for (int j = width - 1; j >= 0; j--)
            b += (word(k) >> j & 1) ? '1' : '0';
        text += std::string(k ? ", " : "") + "\"" + b + "\"";
    }
    text += ");\nbegin\n"
            "  y <= bits(to_integer(i)) when to_integer(i) < " + std::to_string(bits_n) + " else '0';\n"
            "  w <= rom(to_integer(i)) when to_integer(i) < " + std::to_string(words) + " else \"00000\";\n"
            // A variable copied from the table element by element, with every
            // seventh element inverted and elements 30 to 33 overwritten by a
            // slice, then read by the index.
            "  process (i)\n    variable t : rom_t;\n  begin\n"
            "    for k in 0 to " + std::to_string(words - 1) + " loop\n"
            "      if k mod 7 = 3 then t(k) := not rom(k); else t(k) := rom(k); end if;\n"
            "    end loop;\n"
            "    t(30 to 33) := rom(2 to 5);\n"
            "    if to_integer(i) < " + std::to_string(words) + " then v <= t(to_integer(i)); else v <= \"11111\"; end if;\n"
            "  end process;\nend r;\n";
    temp_dir_t dir;
    std::string path = dir.file("tables.vhd");
    write_file(path, text);
    network_t *net = network_of_path(path);
    ASSERT_NE(net, nullptr) << why;
    std::vector<std::string> outs = {"y"};
    for (const std::string &o : bus("w", width))
        outs.push_back(o);
    for (const std::string &o : bus("v", width))
        outs.push_back(o);
    expect_truth_table(net, bus("i", 7), outs, [&](values_t &in) {
        int i = 0;
        for (int b = 0; b < 7; b++)
            i |= in["i<" + std::to_string(b) + ">"] << b;
        values_t out;
        out["y"] = i < bits_n ? pattern_bit(i) : 0;
        int rw = i < words ? word(i) : 0;
        int tv = 31;
        if (i < words) {
            int k = i >= 30 && i <= 33 ? i - 28 : i;
            tv = word(k);
            if (!(i >= 30 && i <= 33) && i % 7 == 3)
                tv ^= 31;
        }
        for (int b = 0; b < width; b++) {
            out["w<" + std::to_string(b) + ">"] = rw >> b & 1;
            out["v<" + std::to_string(b) + ">"] = tv >> b & 1;
        }
        return out;
    });
}
