// Generic operator models: every model read back as a network and checked
// against integer arithmetic for every input combination, at small widths
// and under the carry-cut settings; the table walk and the texts' shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unordered_map>

#include "optim/NODE/node.h"
#include "report/compile_exit.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "util/util.h"
#include "vhdl/modgen/modgen.h"
#include "command_line_runner.h"

namespace {

// Reads from a duplicate, so the caller's buffer is still there to be parsed or printed
// afterwards. One newline is put after each line read, which lets tests count newlines or match a
// prefix that spans several lines; a buffer with no lines gives an empty string.
std::string text_of(const text_buffer_t *buffer)
{
    std::string out;
    text_buffer_t *copy = text_buffer_dup(buffer);
    char *line = nullptr;
    int size = 0;
    // The same pointer and size go into every call and the pointer is freed once, after the loop,
    // so the line has to be copied out before the next read.
    while (text_buffer_read_line(copy, &line, &size) == 0)
        out += std::string(line) + "\n";
    std::free(line);
    text_buffer_free(copy);
    return out;
}

// Matches by prefix, so ".names co" counts the lines for co0, co1 and so on together. A line
// shorter than the prefix never matches.
int count_lines(const std::string &text, const std::string &prefix)
{
    int count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            count++;
    return count;
}

// Compares whole lines, unlike count_lines, so a name with a trailing star or an extra net on the
// line is a different line.
bool has_line(const std::string &text, const std::string &wanted)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line == wanted)
            return true;
    return false;
}

// Parses a duplicate through the global blif_input_buffer, with a null first argument to
// read_blif. A failed parse is only a non-fatal failure here, so callers hand the result to
// check_model, which stops on null, and test it again before freeing it.
network_t *read_back(const text_buffer_t *text)
{
    text_buffer_t *copy = text_buffer_dup(text);
    blif_input_buffer = copy;
    network_t *network = nullptr;
    int result = read_blif(nullptr, &network);
    // Cleared before the duplicate is freed, so the global never points at released memory.
    blif_input_buffer = nullptr;
    text_buffer_free(copy);
    EXPECT_EQ(result, 1) << text_of(text);
    return network;
}

// The network's nodes in dependency order with their fanins as indexes,
// evaluated from their covers for one input assignment at a time.
struct evaluator_t {
    // A node's position in order is its number everywhere else: index maps back to it, fanins
    // holds such positions, and run reads and writes values by them.
    std::vector<node_t *> order;
    std::unordered_map<node_t *, int> index;
    std::vector<std::vector<int>> fanins;
    // Numbers every node first and looks up fanins in a second loop, since index.at throws for a
    // node not yet entered. Resolving the fanins once spares run a map lookup per pin, which
    // matters when it is called for tens of thousands of assignments.
    explicit evaluator_t(network_t *network)
    {
        array_t *dfs = network_dfs(network);
        for (int i = 0; i < array_n(dfs); i++) {
            node_t *node = array_fetch(node_t *, dfs, i);
            index[node] = (int)order.size();
            order.push_back(node);
        }
        array_release(dfs);
        for (node_t *node : order) {
            std::vector<int> f;
            for (int pin = 0; pin < node->nin; pin++)
                f.push_back(index.at(node->fanin[pin]));
            fanins.push_back(f);
        }
    }
    // values holds the inputs on entry (by index) and every node on return.
    void run(std::vector<int> &values) const
    {
        // One forward pass is enough because a node's fanins stand before it in order. Slots other
        // than the primary inputs are overwritten, so their values on entry don't matter.
        for (size_t k = 0; k < order.size(); k++) {
            node_t *node = order[k];
            if (node->type == PRIMARY_INPUT)
                continue;
            // An output node is evaluated by copying its single fanin, not from a cover.
            if (node->type == PRIMARY_OUTPUT) {
                values[k] = values[fanins[k][0]];
                continue;
            }
            // The cover is a sum of products: v becomes 1 at the first cube whose literals all
            // hold, and the loop ends there. A node with no cover or no cubes gives 0, while a
            // cube on a node without fanins holds at once and gives a constant 1.
            int v = 0;
            for (int c = 0; node->F != nullptr && c < node->F->count && !v; c++) {
                unsigned int *cube = node_get_cube(node, c);
                bool ok = true;
                for (int pin = 0; pin < node->nin && ok; pin++) {
                    int lit = node_get_literal(cube, pin);
                    int x = values[fanins[k][pin]];
                    // An empty literal can be met by neither value, so it rules the cube out. A
                    // literal that is none of the three tested leaves the pin free.
                    if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x))
                        ok = false;
                }
                v = ok;
            }
            values[k] = v;
        }
    }
};

// An input port of a model: its name and width (0 for a scalar).
struct port_t {
    std::string name;
    // Width 0 and width 1 both take one bit, but differ in the net name: a scalar is "Sel", a
    // one-bit vector is "DataA<0>".
    int width;
};
// Port name to value, with bit 0 of the port as the least significant bit of the number.
typedef std::map<std::string, long> values_t;
// Expected outputs (name -> value, a vector's bits as one number); a
// missing key means "not checked for these inputs".
typedef std::function<values_t(const values_t &)> oracle_t;

// Every input combination through the network against the oracle. Output
// widths come from the oracle's names: "Sum" of w bits is checked as
// Sum<0> ... Sum<w-1>.
void check_model(network_t *network, const std::vector<port_t> &inputs, const std::map<std::string, int> &outputs,
                 const oracle_t &oracle, const std::string &label)
{
    // A fatal assertion returns from this function only; the calling test goes on to its own
    // cleanup.
    ASSERT_NE(network, nullptr);
    int total = 0;
    for (const port_t &p : inputs)
        total += p.width == 0 ? 1 : p.width;
    // Caps the run at 65536 assignments, as each further input bit doubles the work. The largest
    // shifter shapes below use 15 bits.
    ASSERT_LE(total, 16);
    int failures = 0;
    evaluator_t fast(network);
    // Gives up after three mismatches so a broken model doesn't flood the log. The limit is tested
    // between assignments, so a model with several outputs can report slightly more.
    for (long m = 0; m < (1L << total) && failures < 3; m++) {
        values_t in;
        std::vector<int> value(fast.order.size(), 0);
        int shift = 0;
        for (const port_t &p : inputs) {
            int w = p.width == 0 ? 1 : p.width;
            // Cuts the counter m into port values, the first port taking the lowest bits. With Sel
            // scalar and DataA and DataB of 2 bits, m = 22 (binary 10110) gives Sel = 0, DataA = 3
            // and DataB = 2.
            long v = (m >> shift) & ((1L << w) - 1);
            shift += w;
            in[p.name] = v;
            for (int b = 0; b < w; b++) {
                std::string name = p.width == 0 ? p.name : p.name + "<" + std::to_string(b) + ">";
                node_t *node = network_find_node(network, name.c_str());
                ASSERT_NE(node, nullptr) << label << ": no input " << name;
                value[fast.index.at(node)] = (int)((v >> b) & 1);
            }
        }
        values_t want = oracle(in);
        fast.run(value);
        for (const auto &[port, width] : outputs) {
            auto w = want.find(port);
            // The oracle left this port out, so any value is accepted for these inputs.
            if (w == want.end())
                continue;
            long got = 0;
            for (int b = 0; b < (width == 0 ? 1 : width); b++) {
                std::string name = width == 0 ? port : port + "<" + std::to_string(b) + ">";
                node_t *node = network_find_node(network, name.c_str());
                ASSERT_NE(node, nullptr) << label << ": no output " << name;
                // Rebuilds the port's number from its single-bit nets, the reverse of the split
                // done for the inputs.
                got |= (long)value[fast.index.at(node)] << b;
            }
            if (got != w->second) {
                std::ostringstream s;
                for (const auto &[k, v] : in)
                    s << k << "=" << v << " ";
                ADD_FAILURE() << label << ": " << s.str() << "gives " << port << "=" << got << ", want "
                              << w->second;
                failures++;
            }
        }
    }
}

// The lowest bits set: mask(3) is 7. The argument has to stay below the number of bits in a long.
long mask(int bits) { return (1L << bits) - 1; }

// The optimizer is set up once for the suite, while modgen is reset before each test. The hold in
// SetUp and the release in TearDown form a pair; GoogleTest runs TearDown even after a fatal
// assertion in the test body.
class OperatorModels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { optimizer_init(); }
    void SetUp() override
    {
        modgen_reset();
        elab_test::hold_command_line_runner();
    }
    void TearDown() override { elab_test::release_command_line_runner(); }
};

// A model alone (and, for a multiplier, its adder after it) as text.
text_buffer_t *model_text(const std::string &name, int pterm_limit)
{
    text_buffer_t *text = text_buffer_new();
    write_operator_model(name.c_str(), text, pterm_limit, 0);
    // The multiplier instances its adder by name, so the adder model has to be in the same text
    // for it to be read back. "_MUL_U_1" becomes "_ADD_U_1" and then, with position 5 replaced,
    // "_ADD_X_1". The multiplier stays first, since by BLIF convention the first model is the main
    // one.
    if (name.compare(0, 5, "_MUL_") == 0) {
        std::string adder = name;
        adder.replace(0, 4, "_ADD");
        adder[5] = 'X';
        write_operator_model(adder.c_str(), text, pterm_limit, 0);
    }
    return text;
}

// Covers widths 1 to 5. Sum is one bit wider than the operands, and its top bit is the carry of an
// addition or the borrow of a subtraction. The _ADD_S_ models are held to the same unsigned sum as
// the _ADD_U_ ones.
TEST_F(OperatorModels, AddersAgainstArithmeticUnderEveryCarryCut)
{
    for (int pterm : {0, 12, 16}) {
        for (int n = 0; n <= 4; n++) {
            int w = n + 1;
            std::vector<port_t> in = {{"DataA", w}, {"DataB", w}};
            std::vector<port_t> ads = {{"add_sub", 0}, {"DataA", w}, {"DataB", w}};
            std::map<std::string, int> out = {{"Sum", w + 1}};
            struct {
                std::string name;
                std::vector<port_t> *inputs;
                oracle_t oracle;
            } cases[] = {
                {"_ADD_U_" + std::to_string(n), &in,
                 [](const values_t &v) { return values_t{{"Sum", v.at("DataA") + v.at("DataB")}}; }},
                {"_ADD_S_" + std::to_string(n), &in,
                 [](const values_t &v) { return values_t{{"Sum", v.at("DataA") + v.at("DataB")}}; }},
                {"_SUB_U_" + std::to_string(n), &in,
                 [w](const values_t &v) {
                     long a = v.at("DataA"), b = v.at("DataB");
                     // The low w bits hold the difference modulo 2^w and bit w is set when a is
                     // less than b. With w = 3, 2 - 5 gives -3 & 7 = 5, plus 8 for the borrow, so
                     // 13.
                     return values_t{{"Sum", ((a - b) & mask(w)) | (a < b ? 1L << w : 0)}};
                 }},
                {"_ADS_U_" + std::to_string(n), &ads,
                 [w](const values_t &v) {
                     long a = v.at("DataA"), b = v.at("DataB");
                     // add_sub at 1 adds and at 0 subtracts.
                     if (v.at("add_sub"))
                         return values_t{{"Sum", a + b}};
                     return values_t{{"Sum", ((a - b) & mask(w)) | (a < b ? 1L << w : 0)}};
                 }},
            };
            for (auto &c : cases) {
                text_buffer_t *text = model_text(c.name, pterm);
                std::string written = text_of(text);
                // A cut model comes back collapsed, its cuts joined again.
                EXPECT_EQ(count_lines(written, ".latch"), 0) << written;
                EXPECT_TRUE(has_line(written, ".model " + c.name));
                network_t *network = read_back(text);
                // The limit goes into the label because the same model name is checked once per
                // limit.
                check_model(network, *c.inputs, out, c.oracle, c.name + " p=" + std::to_string(pterm));
                if (network)
                    network_free(network);
                text_buffer_free(text);
            }
        }
    }
}

TEST_F(OperatorModels, MultipliersAgainstArithmetic)
{
    for (int n = 0; n <= 3; n++) {
        int w = n + 1;
        std::string name = "_MUL_U_" + std::to_string(n);
        // The adder never has cuts, so the product-term limit changes nothing.
        text_buffer_t *text = model_text(name, 16);
        std::string written = text_of(text);
        // A multiplier of n + 1 bits holds n instances of its adder, so the one-bit multiplier has
        // none.
        EXPECT_EQ(count_lines(written, ".subckt _ADD_X_" + std::to_string(n) + " i_"), n);
        network_t *network = read_back(text);
        // A product of two w-bit numbers fits in 2w bits: for w = 4 the largest is 15 * 15 = 225,
        // below 256.
        check_model(network, {{"DataA", w}, {"DataB", w}}, {{"Sum", 2 * w}},
                    [](const values_t &v) { return values_t{{"Sum", v.at("DataA") * v.at("DataB")}}; }, name);
        if (network)
            network_free(network);
        text_buffer_free(text);
    }
}

TEST_F(OperatorModels, ComparatorsAgainstArithmetic)
{
    for (int pterm : {0, 4, 8}) {
        // Six-bit operands, 4096 combinations, are tried only without a limit; the other limits
        // stop at five bits.
        for (int n = 0; n <= (pterm == 0 ? 5 : 4); n++) {
            int w = n + 1;
            std::vector<port_t> in = {{"DataA", w}, {"DataB", w}};
            struct {
                std::string prefix;
                // Output names don't always follow the operation: _NEQ_ also drives a port named
                // EQ, which is 1 when the operands differ. _MAG_ has all three outputs, checked
                // together for each assignment.
                std::map<std::string, int> outputs;
                oracle_t oracle;
            } cases[] = {
                {"_EQL_U_", {{"EQ", 0}},
                 [](const values_t &v) { return values_t{{"EQ", v.at("DataA") == v.at("DataB")}}; }},
                {"_NEQ_U_", {{"EQ", 0}},
                 [](const values_t &v) { return values_t{{"EQ", v.at("DataA") != v.at("DataB")}}; }},
                {"_LSS_U_", {{"LT", 0}},
                 [](const values_t &v) { return values_t{{"LT", v.at("DataA") < v.at("DataB")}}; }},
                {"_GTR_U_", {{"GT", 0}},
                 [](const values_t &v) { return values_t{{"GT", v.at("DataA") > v.at("DataB")}}; }},
                {"_MAG_U_", {{"LT", 0}, {"EQ", 0}, {"GT", 0}},
                 [](const values_t &v) {
                     long a = v.at("DataA"), b = v.at("DataB");
                     return values_t{{"LT", a < b}, {"EQ", a == b}, {"GT", a > b}};
                 }},
            };
            for (auto &c : cases) {
                std::string name = c.prefix + std::to_string(n);
                text_buffer_t *text = model_text(name, pterm);
                network_t *network = read_back(text);
                check_model(network, in, c.outputs, c.oracle, name + " p=" + std::to_string(pterm));
                if (network)
                    network_free(network);
                text_buffer_free(text);
            }
        }
    }
}

TEST_F(OperatorModels, MultiplexersAgainstSelection)
{
    for (int n = 0; n <= 4; n++) {
        int w = n + 1;
        std::string name = "_MUX_U_" + std::to_string(n);
        text_buffer_t *text = model_text(name, 0);
        network_t *network = read_back(text);
        check_model(network, {{"Sel", 0}, {"DataA", w}, {"DataB", w}}, {{"Res", w}},
                    [](const values_t &v) {
                        // Sel at 1 passes DataA and at 0 passes DataB.
                        return values_t{{"Res", v.at("Sel") ? v.at("DataA") : v.at("DataB")}};
                    },
                    name);
        if (network)
            network_free(network);
        text_buffer_free(text);
    }
}

// The VHDL shift and rotate operators on an n + 1 bit vector (bit 0 the
// rightmost) by an amount inside the amount type.
long vhdl_shift(const std::string &op, long a, int n, long amount)
{
    // Works bit by bit: result bit i is taken from position src of the operand, and the operator
    // only matters where src falls outside the vector. For a = 1001 and an amount of 1, SLL gives
    // 0010, SLA and ROL give 0011, and SRA gives 1100.
    int w = n + 1;
    long result = 0;
    for (int i = 0; i < w; i++) {
        long src;
        // Stays 0 for SLL and SRL when src is outside the vector, which is their zero fill.
        int bit = 0;
        if (op == "SLL" || op == "SLA" || op == "ROL")
            src = i - amount;
        else
            src = i + amount;
        if (src >= 0 && src < w) {
            bit = (a >> src) & 1;
        } else if (op == "SLA") {
            // A left arithmetic shift fills with the rightmost bit, not with zero.
            bit = a & 1;
        } else if (op == "SRA") {
            // A right arithmetic shift repeats the leftmost bit.
            bit = (a >> n) & 1;
        } else if (op == "ROL" || op == "ROR") {
            // The remainder of a negative number is negative or zero in C++, so w is added before
            // a second remainder. With w = 4, src = -6 gives -2, then 2.
            long s = ((src % w) + w) % w;
            bit = (a >> s) & 1;
        }
        result |= (long)bit << i;
    }
    return result;
}

TEST_F(OperatorModels, ShiftersAndRotatorsAgainstTheOperators)
{
    // Each shape is the vector's left index and the lowest and highest amount. They include a
    // one-bit vector, amounts beyond the vector's width, ranges that don't start at 0, and upper
    // bounds that don't fill the amount's bits.
    struct {
        int n, lo, hi;
    } shapes[] = {{0, 0, 1}, {2, 0, 3}, {3, 0, 3}, {3, 0, 7}, {4, 0, 2}, {4, 1, 5}, {2, 0, 7}, {5, 0, 15}, {3, 0, 4},
                  {4, 0, 1023}, {5, 3, 300}, {3, 0, 255}};
    for (const char *op : {"SLL", "SRL", "SLA", "SRA", "ROL", "ROR"}) {
        for (const auto &s : shapes) {
            std::string name = std::string("_") + op + "_U_" + std::to_string(s.n) + "_" + std::to_string(s.lo) + "_" +
                               std::to_string(s.hi);
            // Finds the fewest bits, at least one, that can hold hi: 4 needs 3 bits, 300 needs 9
            // and 1023 needs 10. This has to agree with the width of the model's DataB port, or
            // check_model finds an input missing or leaves one undriven.
            int m = 1;
            while ((1L << m) <= s.hi)
                m++;
            int w = s.n + 1;
            text_buffer_t *text = model_text(name, 0);
            network_t *network = read_back(text);
            std::string o = op;
            int n = s.n, lo = s.lo, hi = s.hi;
            check_model(network, {{"DataA", w}, {"DataB", m}}, {{"Sum", w}},
                        [o, n, lo, hi](const values_t &v) {
                            long amount = v.at("DataB");
                            // DataB can carry values the amount type excludes, and the empty map
                            // leaves those unchecked. For the range 1 to 5 in three bits, these
                            // are 0, 6 and 7.
                            if (amount < lo || amount > hi)
                                return values_t{};
                            return values_t{{"Sum", vhdl_shift(o, v.at("DataA"), n, amount)}};
                        },
                        name);
            if (network)
                network_free(network);
            text_buffer_free(text);
        }
    }
}

// A rotation by an amount of a wide range grows with the amount's bits, not
// with its largest value: the table of every amount had a decoder row per
// value and an OR of as many terms per output bit (a natural amount never
// finished). The stages are checked for their function in the test above.
TEST_F(OperatorModels, RotatorsOfWideAmountsGrowWithTheAmountsBits)
{
    for (const char *op : {"ROL", "ROR"}) {
        std::string name = std::string("_") + op + "_U_5_0_255";
        text_buffer_t *text = model_text(name, 0);
        std::string body = text_of(text);
        text_buffer_free(text);
        // Eight amount bits, six result bits: a mux per stage and bit and
        // a buffer per result bit.
        EXPECT_LE(count_lines(body, ".names"), 8 * 6 + 6) << name;
        // Bounds the whole text at 216 lines, so cover rows count as well; a few .names with very
        // long covers would pass the check above but not this one.
        EXPECT_LE(std::count(body.begin(), body.end(), '\n'), 4 * (8 * 6 + 6)) << name;
    }
}

TEST_F(OperatorModels, AdderTextWithoutCuts)
{
    text_buffer_t *text = model_text("_ADD_U_3", 0);
    std::string t = text_of(text);
    // The operand bits are interleaved, A and B of bit 0 first, so the order of the ports is part
    // of what is checked.
    EXPECT_TRUE(has_line(t, ".inputs DataA<0> DataB<0> DataA<1> DataB<1> DataA<2> DataB<2> DataA<3> DataB<3>")) << t;
    EXPECT_TRUE(has_line(t, ".outputs Sum<0> Sum<1> Sum<2> Sum<3> Sum<4>")) << t;
    // Four bits need three links from a carry out to the next carry in, co0 to co2; the carry out
    // of the last bit appears as Sum<4>.
    EXPECT_EQ(count_lines(t, ".names co"), 3);
    EXPECT_TRUE(has_line(t, ".names co2 ci3"));
    EXPECT_EQ(count_lines(t, ".latch"), 0);
    text_buffer_free(text);
}

TEST_F(OperatorModels, CutModelsKeepTheirPortsAndLoseTheGroupNets)
{
    // Cuts after bits 1, 3 and 5 under 12 to 15 product terms: the carry
    // nets inside a group are collapsed away, and no latch survives.
    text_buffer_t *text = model_text("_ADD_U_7", 12);
    std::string t = text_of(text);
    // Searching backwards from position 0 can only match at the start, so this tests that the text
    // begins with the model line directly followed by the inputs.
    EXPECT_EQ(t.rfind(".model _ADD_U_7\n.inputs DataA<0> DataB<0>", 0), 0u) << t;
    EXPECT_TRUE(has_line(t, ".outputs Sum<0> Sum<1> Sum<2> Sum<3> Sum<4> Sum<5> Sum<6> Sum<7> Sum<8>"));
    EXPECT_EQ(count_lines(t, ".latch"), 0);
    // Bits 0 and 1 share a group, so the link between them, which an uncut adder writes as its own
    // .names, has to be gone.
    EXPECT_EQ(count_lines(t, ".names co0 ci1"), 0);
    EXPECT_TRUE(has_line(t, ".end"));
    text_buffer_free(text);
}

TEST_F(OperatorModels, EqualityGroupsFollowTheProductTermLimit)
{
    // The third field is the number of EQ<k> nets expected. A limit of 0 doesn't mean the same for
    // each operation: eight bits of equality give eight groups, while six bits of magnitude give
    // two.
    struct {
        const char *name;
        int pterm;
        int groups;
    } cases[] = {{"_EQL_U_7", 0, 8}, {"_EQL_U_7", 8, 2}, {"_NEQ_U_7", 6, 3}, {"_MAG_U_5", 0, 2}, {"_MAG_U_7", 4, 4}};
    for (const auto &c : cases) {
        text_buffer_t *text = text_buffer_new();
        write_operator_model(c.name, text, c.pterm, 0);
        std::string t = text_of(text);
        std::string join = ".names";
        // Builds the whole header of the joining gate: two groups give ".names EQ<0> EQ<1> EQ".
        // Matching the full line pins the count, as one group more or less changes it.
        for (int k = 0; k < c.groups; k++)
            join += " EQ<" + std::to_string(k) + ">";
        EXPECT_TRUE(has_line(t, join + " EQ")) << c.name << " p=" << c.pterm << "\n" << t;
        text_buffer_free(text);
    }
}

TEST_F(OperatorModels, TableWalkBringsInTheMultiplierAdderAndKeepsTheStar)
{
    hash_table_t *table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // The keys are heap copies because hash_table_free_with_keys releases them at the end; string
    // literals could not be used here.
    hash_table_insert(table, dup_string("_MUL_U_1"), nullptr);
    hash_table_insert(table, dup_string("_EQL_U_3*"), nullptr);
    text_buffer_t *text = text_buffer_new();
    write_operator_models(table, text, 0, 0);
    // Two entries went in, and the walk itself added the adder that the multiplier instances.
    EXPECT_EQ(hash_table_count(table), 3);
    EXPECT_TRUE(hash_table_lookup(table, "_ADD_X_1"));
    std::string t = text_of(text);
    EXPECT_TRUE(has_line(t, ".model _MUL_U_1"));
    EXPECT_TRUE(has_line(t, ".model _ADD_X_1"));
    EXPECT_TRUE(has_line(t, ".model _EQL_U_3*"));
    EXPECT_EQ(count_lines(t, ".subckt _ADD_X_1 i_1"), 1);
    // One .end for each of the three models.
    EXPECT_EQ(count_lines(t, ".end"), 3);

    // An adder already in the table is not entered twice.
    text_buffer_t *again = text_buffer_new();
    // The table now holds the adder from the first walk, so this walk meets it both as an entry
    // and as the multiplier's need, and still has to write it once.
    write_operator_models(table, again, 0, 0);
    EXPECT_EQ(hash_table_count(table), 3);
    EXPECT_EQ(count_lines(text_of(again), ".model _ADD_X_1"), 1);

    hash_table_free_with_keys(table);
    text_buffer_free(text);
    text_buffer_free(again);

    // An empty table writes nothing.
    hash_table_t *empty = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    text_buffer_t *none = text_buffer_new();
    write_operator_models(empty, none, 16, 0);
    EXPECT_EQ(text_of(none), "");
    // Nothing was inserted, so there are no keys to free.
    hash_table_free(empty);
    text_buffer_free(none);
}

TEST_F(OperatorModels, UnknownOperationIsAnInternalError)
{
    text_buffer_t *text = text_buffer_new();
    // Both streams are captured and joined below, so the check doesn't depend on which one carries
    // the message.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Starts at a value other than the expected 1, so a call that returns without throwing fails
    // the check.
    int code = -1;
    try {
        write_operator_model("_FOO_U_3", text, 0, 0);
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    std::string shown = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(shown.find("unknown alu operation"), std::string::npos) << shown;
    text_buffer_free(text);
}

} // namespace
