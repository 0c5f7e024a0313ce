// Width trimming and the module generators: trimmed instances still compute
// their result (simulated through the generic model), every generator's
// text simulated against the arithmetic with the vendor modules evaluated
// by what they compute, and the module lines whose shape the targets read.
#include "lif_fixture.h"
#include "module_eval.h"

#include <functional>

#include "vhdl/modgen/modgen.h"
#include "vhdl/elab/elab_settings.h"

namespace {

using namespace lif_test;
using namespace modgen_test;

// Base fixture of these tests. Each test starts from default settings, reset generator state and
// an empty text buffer. The helpers turn an instance's linked connection lists into vectors, flag
// strings and value maps, so that a simulated result can be compared with plain integer
// arithmetic.
class Generators : public Lif {
protected:
    // Owned by the fixture: SetUp allocates it and TearDown frees it. elab().lif.current_text
    // merely points at the same buffer.
    text_buffer_t *text = nullptr;

    void SetUp() override
    {
        Lif::SetUp();
        // The settings live outside the fixture, so they are put back to defaults here and again
        // in TearDown. Options chosen by one test or case must not reach the next.
        elab().settings = elab_settings_t{};
        modgen_reset();
        text = text_buffer_new();
        elab().lif.current_text = text;
    }
    void TearDown() override
    {
        text_buffer_free(text);
        text = nullptr;
        // Cleared along with text, because it would otherwise still point at the buffer just
        // freed.
        elab().lif.current_text = nullptr;
        elab().settings = elab_settings_t{};
        Lif::TearDown();
    }
    // Gives a table-driven test a fresh state for its next case. Both calls are virtual, so a
    // derived fixture's own TearDown runs too. Settings are reset here, which is why generator
    // options have to be set after this call, and symbols and instances have to be made anew after
    // it.
    void restart()
    {
        TearDown();
        SetUp();
    }

    // Sets the flag to 1 on both operand lists and on the outputs. Tests that need an unused
    // connection clear its flag afterwards, so this call has to come first.
    static void use_all(vhdl_node_t *instance)
    {
        for (vhdl_node_t *list : {opi_first_inputs(instance), opi_second_inputs(instance), opi_outputs(instance)})
            for (vhdl_node_t *c = list; c; c = c->link)
                opi_set_connection_flag(c, 1);
    }
    // Takes a snapshot of the node pointers in list order. It stays usable after the links are
    // changed, which the detaching test relies on. A null list gives an empty vector.
    static std::vector<vhdl_node_t *> list_of(vhdl_node_t *list)
    {
        std::vector<vhdl_node_t *> out;
        for (vhdl_node_t *c = list; c; c = c->link)
            out.push_back(c);
        return out;
    }
    // One digit per connection in list order. Beside 0 and 1 the trimming tests expect a 2, on the
    // carry output that stays connected although its result is not read: "1112" is three used sum
    // bits and such a carry.
    static std::string flags_of(vhdl_node_t *list)
    {
        std::string out;
        for (vhdl_node_t *c : list_of(list))
            out += std::to_string(opi_connection_flag(c));
        return out;
    }
    // Operand bits from a pattern, bit 0 first: 'x' a bit of the signal,
    // '0'/'1' constants.
    std::vector<vhdl_node_t *> operand(vhdl_symbol_t *s, const std::string &pattern)
    {
        std::vector<vhdl_node_t *> out;
        // The position in the pattern is also the bit number of the signal, so the signal must
        // reach at least to the highest 'x'. Any other character must be a digit, since its
        // distance from '0' becomes the constant.
        for (size_t i = 0; i < pattern.size(); i++)
            out.push_back(pattern[i] == 'x' ? ref(s, (int)i) : k(pattern[i] - '0'));
        return out;
    }

    static std::string net(vhdl_node_t *reference)
    {
        // The name comes back as an allocated C string that the caller has to free, so it is
        // copied into a std::string first.
        char *n = lif_reference_net(reference);
        std::string out = n;
        std::free(n);
        return out;
    }
    static std::string formal(vhdl_node_t *reference)
    {
        char *n = lif_version_net(reference);
        std::string out = n;
        std::free(n);
        return out;
    }
    // Input values of the formal nets from the operands' values.
    static values_t operand_inputs(vhdl_node_t *instance, uint64_t a, uint64_t b)
    {
        values_t in;
        for (vhdl_node_t *c : list_of(opi_first_inputs(instance))) {
            vhdl_node_t *f = assign_target(c);
            // The bit is picked by the formal's own bit number and not by its place in the list,
            // so the order of the connections does not matter. With a = 5, formal bits 0 and 2 get
            // 1 and the others 0.
            in[formal(f)] = (int)((a >> ref_bit(f)) & 1);
        }
        for (vhdl_node_t *c : list_of(opi_second_inputs(instance))) {
            vhdl_node_t *f = assign_target(c);
            in[formal(f)] = (int)((b >> ref_bit(f)) & 1);
        }
        return in;
    }
    // The result bits (by the result symbol's bit) that the used outputs
    // carry, and statements placed after the instance: constants or copies.
    static std::map<int, int> result_bits(vhdl_node_t *instance, const values_t &v)
    {
        std::map<int, int> out;
        for (vhdl_node_t *c : list_of(opi_outputs(instance))) {
            // An unused output is left out of the map altogether, so value_of later reads it as 0.
            // The comparison tests count on that for the outputs they do not use.
            if (!opi_connection_flag(c))
                continue;
            auto it = v.find(net(assign_target(c)));
            // A net the simulation gave no value becomes -1, which all_known reports. Indexing the
            // map instead would not work on the const argument and would hide the gap.
            out[ref_bit(assign_target(c))] = it == v.end() ? -1 : it->second;
        }
        // Whatever follows the instance is taken as an assignment to its result, without a check
        // of the kind. An instance must therefore not be chained to other instances while its
        // result is read.
        for (vhdl_node_t *s = instance->link; s; s = s->link) {
            vhdl_node_t *value = assign_value(s);
            int x = const_bit_value(value);
            // A value that is no constant is looked up as a net if it is a signal reference. That
            // covers result bits copied from the carry, for example. Other kinds stay negative and
            // so count as unknown.
            if (x < 0 && value->kind == KIND_STATE) {
                auto it = v.find(net(value));
                x = it == v.end() ? -1 : it->second;
            }
            out[ref_bit(assign_target(s))] = x;
        }
        return out;
    }
    // Packs the bits below width into a number. Bits {0:1, 1:0, 3:1} give 9 with width 4 and 1
    // with width 3. An unknown bit (-1) adds nothing, just like a 0, so callers that must tell the
    // two apart check all_known first.
    static uint64_t value_of(const std::map<int, int> &bits, int width)
    {
        uint64_t x = 0;
        for (auto [bit, v] : bits)
            if (bit < width && v > 0)
                x |= 1ull << bit;
        return x;
    }
    static bool all_known(const std::map<int, int> &bits)
    {
        for (auto [bit, v] : bits)
            if (v < 0)
                return false;
        return true;
    }
};

// ---------------------------------------------------------------------------
// Connection operations

TEST_F(Generators, TopBitsOfOperands)
{
    // Patterns bit 0 first: 'x' a reference, '0'/'1' constants, '-' an
    // unused connection.
    struct top_case {
        const char *a, *b;
        // As the cases show, top_a is the highest used bit that is not constant 0. It is 0 if the
        // used bits are all constant 0, and -1 if no bit is used. A constant 1 counts as
        // significant, so "x1" gives 1. common is the higher top of the two operands if both have
        // constant 0 above it: "x0x0" and "xx00" give 2. It is -1 where there is no such shared
        // part, and also for two operands that are entirely 0.
        int top_a, common;
    };
    const top_case cases[] = {
        {"xx00", "x000", 1, 1}, {"x000", "x000", 0, 0},  {"0000", "0000", 0, -1}, {"x0x0", "xx00", 2, 2},
        {"xxxx", "xxxx", 3, -1}, {"00x0", "0000", 2, 2}, {"xx0-", "xx0-", 1, 1},  {"x1", "x0", 1, -1},
        {"x0", "00", 0, 0},     {"--", "--", -1, -1},
    };
    for (const top_case &tc : cases) {
        SCOPED_TRACE(std::string(tc.a) + " / " + tc.b);
        restart();
        vhdl_symbol_t *a = signal("a", 3), *b = signal("b", 3);
        std::string pa = tc.a, pb = tc.b;
        // operand() has no notion of '-', so such a bit is built as an ordinary reference here.
        // Its flag is cleared further down, after use_all has set it.
        for (char &c : pa)
            c = c == '-' ? 'x' : c;
        for (char &c : pb)
            c = c == '-' ? 'x' : c;
        instance_t i = instance("_EQL_U", "", operand(a, pa), operand(b, pb), {"LT", "EQ", "GT"}, "r");
        body = i.node;
        use_all(i.node);
        std::vector<vhdl_node_t *> ca = list_of(opi_first_inputs(i.node)), cb = list_of(opi_second_inputs(i.node));
        // The index into the list is used as the index into the pattern, which holds because the
        // lists are read before the reversal below.
        for (size_t j = 0; j < ca.size(); j++)
            if (tc.a[j] == '-')
                opi_set_connection_flag(ca[j], 0);
        for (size_t j = 0; j < cb.size(); j++)
            if (tc.b[j] == '-')
                opi_set_connection_flag(cb[j], 0);
        EXPECT_EQ(operand_top_bit(opi_first_inputs(i.node)), tc.top_a);
        EXPECT_EQ(common_top_bit(opi_first_inputs(i.node), opi_second_inputs(i.node)), tc.common);
        // Reversal changes neither answer.
        reverse_connections(i.node);
        EXPECT_EQ(operand_top_bit(opi_first_inputs(i.node)), tc.top_a);
        EXPECT_EQ(common_top_bit(opi_first_inputs(i.node), opi_second_inputs(i.node)), tc.common);
    }
}

TEST_F(Generators, TakeConnectionsDetachesThePrefixInOrder)
{
    vhdl_symbol_t *a = signal("a", 4);
    instance_t i = instance("_ADD_U", "", bits(a), bits(a), {"Sum*", "Sum*"}, "r");
    body = i.node;
    use_all(i.node);
    EXPECT_EQ(count_used(opi_first_inputs(i.node)), 5);
    // Taken before the list is cut, since the comparisons below need the original order and the
    // final repair needs the second node.
    std::vector<vhdl_node_t *> before = list_of(opi_first_inputs(i.node));
    // Asks for the first two connections. The head passed by address must then point at the third
    // one.
    vhdl_node_t *two = take_connections(&opi_first_inputs(i.node), 2, 0);
    EXPECT_EQ(list_of(two), (std::vector<vhdl_node_t *>{before[0], before[1]}));
    EXPECT_EQ(list_of(opi_first_inputs(i.node)), (std::vector<vhdl_node_t *>{before[2], before[3], before[4]}));
    // With a count of 0 and the last argument 1 the whole remainder is taken, and the instance's
    // list becomes null.
    vhdl_node_t *rest = take_connections(&opi_first_inputs(i.node), 0, 1);
    EXPECT_EQ(opi_first_inputs(i.node), nullptr);
    EXPECT_EQ(list_of(rest).size(), 3u);
    // The second node is the last of the detached prefix, so linking the rest to it restores the
    // original five connections. The count below also shows that their flags survived being
    // detached.
    before[1]->link = rest;
    opi_first_inputs(i.node) = two;
    EXPECT_EQ(count_used(opi_first_inputs(i.node)), 5);
}

// ---------------------------------------------------------------------------
// Width trimming

class Trimming : public Generators {
protected:
    // The trimmed instance written as a ".subckt" line to its generic model
    // and simulated with the statements placed after it.
    std::function<std::map<int, int>(uint64_t, uint64_t)> simulator(vhdl_node_t *instance)
    {
        // The instance line is written in the context of a process. One is made if the fixture has
        // none yet, and later calls in the same test reuse it.
        process = process ? process : make_process("P", 1, {});
        text_buffer_t *t = text_buffer_new();
        char *l = write_operator_instance(instance, 1, process, nullptr, t);
        // An EXPECT and not an ASSERT, because googletest's ASSERT macros can be used only in
        // functions returning void. The next line therefore has to cope with a null line itself.
        EXPECT_NE(l, nullptr);
        std::string subckt = l ? l : "";
        std::free(l);
        text_buffer_free(t);
        // The word after ".subckt" is the model's name, and it selects which generic model is
        // written. If the line is empty or too short the name is empty too.
        std::string model = words_of(subckt).size() > 1 ? words_of(subckt)[1] : "";
        t = text_buffer_new();
        write_operator_model(model.c_str(), t, 0, 0);
        if (model.compare(0, 5, "_MUL_") == 0) {
            // The multiplier's rows instantiate an adder model of their own.
            std::string adder = "_ADD" + model.substr(4);
            // The adder's name is the multiplier's with two changes: the operation becomes "_ADD"
            // and the sixth character becomes X. A name beginning "_MUL_U" thus gives one
            // beginning "_ADD_X", with the same remainder.
            adder[5] = 'X';
            write_operator_model(adder.c_str(), t, 0, 0);
        }
        // Held by shared_ptr, as is the parsed instance line, because the returned function
        // outlives this call. The instance itself is captured as a bare pointer, so the function
        // must not be used after a restart().
        auto eval = std::make_shared<evaluator_t>();
        // The generic models go into the evaluator's table, where the ".subckt" line parsed below
        // finds them by name.
        parse_body(text_of(t), &eval->models);
        text_buffer_free(t);
        auto top = std::make_shared<model_t>(parse_body(subckt + "\n"));
        // The simulation covers the instance line alone. The constants and copies that trimming
        // placed behind the instance are added by result_bits, so the returned map holds the
        // complete result.
        return [eval, top, instance](uint64_t a, uint64_t b) {
            return result_bits(instance, eval->run(*top, operand_inputs(instance, a, b)));
        };
    }
};

TEST_F(Trimming, ArithmeticKeepsItsValueOverTheBitsThatMatter)
{
    struct trim_case {
        const char *model, *a, *b;
        int outputs;
        const char *used;       // used outputs before trimming, bit 0 first
        const char *parameters; // after trimming
        const char *flags_a, *flags_out;
        // How many statements trimming must have placed after the instance, one for each result
        // bit it took off the instance's outputs.
        int detached;
        std::function<uint64_t(uint64_t, uint64_t)> f;
        // The number of low result bits compared with f. It is smaller than the output count where
        // the upper outputs are not read.
        int checked_bits;
    };
    auto add = [](uint64_t a, uint64_t b) { return a + b; };
    auto sub = [](uint64_t a, uint64_t b) { return a - b; };
    auto mul = [](uint64_t a, uint64_t b) { return a * b; };
    // Example for the second case: 3 - 5 in the 4-bit subtractor gives 1110 with the borrow set.
    // Result bits 4 to 8 all take the borrow, so the nine bits read 111111110 = 510, which is -2
    // modulo 512. Bit 4 stays on the instance, and bits 5 to 8 are the four detached statements.
    const trim_case cases[] = {
        // Constant-0 top nibbles: a 4-bit adder, the result above the carry 0.
        {"_ADD_U", "xxxx0000", "xxxx0000", 9, "111111111", ";WIDTH=3", "11110000", "11111", 4, add, 9},
        // A subtraction extends the borrow.
        {"_SUB_U", "xxxx0000", "xxxx0000", 9, "111111111", ";WIDTH=3", "11110000", "11111", 4, sub, 9},
        // Only the low bits read: narrower operands, the next bit the carry.
        {"_ADD_U", "xxxx", "xxxx", 5, "11000", ";WIDTH=1", "1100", "11200", 0, add, 2},
        {"_SUB_U", "xxxx", "xxxx", 5, "11100", ";WIDTH=2", "1110", "11120", 0, sub, 3},
        // The carry unused: the same width, the carry still connected.
        {"_ADD_U", "xxx", "xxx", 4, "1110", ";WIDTH=2", "111", "1112", 0, add, 3},
        // Operands of two significant bits: a 4-bit product, the rest 0.
        {"_MUL_U", "xx00", "xx00", 8, "11111111", ";WIDTH=1", "1100", "1111", 4, mul, 8},
    };
    for (const trim_case &tc : cases) {
        SCOPED_TRACE(std::string(tc.model) + " " + tc.a + " " + tc.used);
        restart();
        // Taken from a's pattern alone, as is free_bits below. Both patterns of a case must
        // therefore have the same length and the same number of 'x'.
        int width = (int)std::strlen(tc.a);
        vhdl_symbol_t *a = signal("a", width - 1), *b = signal("b", width - 1);
        // The starting ";WIDTH=9" matches none of the expected parameters, so a case can pass only
        // if trimming really writes the parameter anew. WIDTH is the highest bit number, not the
        // number of bits: 3 stands for a 4-bit operand.
        instance_t i = instance(tc.model, ";WIDTH=9", operand(a, tc.a), operand(b, tc.b),
                                std::vector<std::string>(tc.outputs, "Sum*"), "r");
        body = i.node;
        use_all(i.node);
        std::vector<vhdl_node_t *> outs = list_of(opi_outputs(i.node));
        // Replaces the flags set by use_all, so the used string needs one character for each
        // output.
        for (int j = 0; j < tc.outputs; j++)
            opi_set_connection_flag(outs[j], tc.used[j] - '0');
        trim_operator_widths(i.node);
        EXPECT_STREQ(opi_parameters(i.node), tc.parameters);
        EXPECT_EQ(flags_of(opi_first_inputs(i.node)), tc.flags_a);
        // Compared with the same string as the first operand: the patterns of both operands are
        // equal in each case, and trimming has to narrow both alike.
        EXPECT_EQ(flags_of(opi_second_inputs(i.node)), tc.flags_a);
        EXPECT_EQ(flags_of(opi_outputs(i.node)), tc.flags_out);
        int detached = 0;
        for (vhdl_node_t *s = i.node->link; s; s = s->link)
            detached++;
        EXPECT_EQ(detached, tc.detached);

        auto run = simulator(i.node);
        // Each pattern has its 'x' bits at the bottom and 0 above, so counting x and y up from 0
        // runs through exactly the values the operands can take. Four free bits in each operand
        // make 256 runs.
        int free_bits = (int)std::count(tc.a, tc.a + width, 'x');
        // A subtraction below zero wraps around in uint64_t, and masking it leaves the expected
        // result modulo two to the number of checked bits.
        uint64_t mask = (1ull << tc.checked_bits) - 1;
        for (uint64_t x = 0; x < (1ull << free_bits); x++)
            for (uint64_t y = 0; y < (1ull << free_bits); y++) {
                std::map<int, int> r = run(x, y);
                // The connected but unread carry also appears in r and has to be left out. In the
                // two-bit adder made from "11000", 4 + 0 has sum bit 2 set, while the carry of the
                // two low bits is 0.
                std::map<int, int> low;
                for (auto [bit, v] : r)
                    if (bit < tc.checked_bits)
                        low[bit] = v;
                ASSERT_TRUE(all_known(low)) << x << " " << y;
                ASSERT_EQ(value_of(low, tc.checked_bits), tc.f(x, y) & mask) << x << " " << y;
            }
    }
}

TEST_F(Trimming, ComparisonsDropTheCommonConstantTop)
{
    struct compare_case {
        const char *model, *a, *b, *parameters, *flags;
        // Index of the single used output, in the order LT, EQ, GT, and also the key under which
        // the result is read.
        int output;
        std::function<bool(uint64_t, uint64_t)> f;
    };
    auto eq = [](uint64_t a, uint64_t b) { return a == b; };
    auto lt = [](uint64_t a, uint64_t b) { return a < b; };
    // In the second case the operands have two and three significant bits. The wider one decides,
    // so WIDTH becomes 2 and the first operand keeps one constant 0 among its three connections.
    const compare_case cases[] = {
        {"_EQL_U", "xxxx0000", "xxxx0000", ";WIDTH=3", "11110000", 1, eq},
        {"_LSS_U", "xx000000", "xxx00000", ";WIDTH=2", "11100000", 0, lt},
        // Only one operand's top is constant: nothing to drop.
        {"_EQL_U", "xxxx0000", "xxxxxxxx", ";WIDTH=7", "11111111", 1, eq},
    };
    for (const compare_case &cc : cases) {
        SCOPED_TRACE(std::string(cc.model) + " " + cc.a + " " + cc.b);
        restart();
        vhdl_symbol_t *a = signal("a", 7), *b = signal("b", 7);
        instance_t i = instance(cc.model, ";WIDTH=7", operand(a, cc.a), operand(b, cc.b), {"LT", "EQ", "GT"}, "r");
        body = i.node;
        use_all(i.node);
        std::vector<vhdl_node_t *> outs = list_of(opi_outputs(i.node));
        // With exactly one output used, the flag string after trimming also proves that the
        // outputs were left as they were.
        for (int j = 0; j < 3; j++)
            opi_set_connection_flag(outs[j], j == cc.output);
        trim_operator_widths(i.node);
        EXPECT_STREQ(opi_parameters(i.node), cc.parameters);
        EXPECT_EQ(flags_of(opi_first_inputs(i.node)), cc.flags);
        // Knows LT and otherwise EQ, which covers the cases above. A case on the GT output would
        // need "001" here.
        EXPECT_EQ(flags_of(opi_outputs(i.node)), std::string(cc.output == 0 ? "100" : "010"));
        // An instance that kept its width is finished here: its unchanged parameter and flags are
        // the whole expectation.
        if (std::string(cc.parameters) == ";WIDTH=7")
            continue;
        auto run = simulator(i.node);
        // Counted separately because the two operands may differ in their free bits: two and three
        // of them give 4 times 8 pairs. The fixed 8 requires patterns of exactly eight characters.
        int fa = (int)std::count(cc.a, cc.a + 8, 'x'), fb = (int)std::count(cc.b, cc.b + 8, 'x');
        for (uint64_t x = 0; x < (1ull << fa); x++)
            for (uint64_t y = 0; y < (1ull << fb); y++)
                ASSERT_EQ(run(x, y)[cc.output], cc.f(x, y) ? 1 : 0) << x << " " << y;
    }
}

TEST_F(Trimming, ShiftAmountsAndCounters)
{
    // Amount bits 2 and up constant 0: the highest amount becomes 3 and two
    // amount connections stay.
    vhdl_symbol_t *a = signal("a", 7), *s = signal("s", 3);
    instance_t sh = instance("_SLL_U", ";WIDTH=7;WIDTH1=0;WIDTH2=15", bits(a), operand(s, "xx00"),
                             std::vector<std::string>(8, "Sum*"), "r");
    use_all(sh.node);
    trim_operator_widths(sh.node);
    // The last parameter is the highest shift amount. Two remaining amount bits reach 3, so 15
    // becomes 3, while the shifted operand keeps its eight bits and its WIDTH.
    EXPECT_STREQ(opi_parameters(sh.node), ";WIDTH=7;WIDTH1=0;WIDTH2=3");
    EXPECT_EQ(flags_of(opi_second_inputs(sh.node)), "1100");
    EXPECT_EQ(flags_of(opi_first_inputs(sh.node)), "11111111");
    auto run = simulator(sh.node);
    // Bits shifted past bit 7 are lost: 0xC1 shifted by 2 is 0x304, and 0x04 remains.
    for (uint64_t x = 0; x < 256; x++)
        for (uint64_t y = 0; y < 4; y++)
            ASSERT_EQ(value_of(run(x, y), 8), (x << y) & 0xff) << x << " " << y;

    // A shift whose last parameter is not the amount's keeps its text.
    instance_t other = instance("_SRL_U", ";WIDTH=7;WIDTH1=0", bits(a), operand(s, "xx00"),
                                std::vector<std::string>(8, "Sum*"), "q");
    use_all(other.node);
    trim_operator_widths(other.node);
    EXPECT_STREQ(opi_parameters(other.node), ";WIDTH=7;WIDTH1=0");
    EXPECT_EQ(flags_of(opi_second_inputs(other.node)), "1111");

    // Counters: the loop operand is never connected; the load values only
    // with a load control.
    vhdl_symbol_t *d = signal("d", 3), *c = signal("cnt", 3), *clk = signal("clk"), *ld = signal("ld");
    instance_t plain = instance("_INC_U_", "", bits(d), bits(c), std::vector<std::string>(4, "Sum*"), "p");
    // Only a clock: no set/reset and no load. Without a load control the first operand has no use
    // either, and its connections are expected to be dropped.
    opi_control(plain.node) = descriptor(STORE_RE, SR_NONE, ref(clk));
    instance_t loaded = instance("_INC_U_", "", bits(d), bits(c), std::vector<std::string>(4, "Sum*"), "l");
    opi_control(loaded.node) = descriptor(STORE_RE, SR_NONE, ref(clk));
    // This slot of the descriptor holds the load control, and it is the one difference between the
    // two counters. It must be set before trimming, which decides by it whether the load values
    // stay connected.
    set_register_fifth(opi_control(loaded.node), ref(ld));
    for (instance_t *i : {&plain, &loaded}) {
        use_all(i->node);
        trim_operator_widths(i->node);
        // The counters were made with an empty parameter string, so the width has to come from the
        // four connections.
        EXPECT_STREQ(opi_parameters(i->node), ";WIDTH=3");
        EXPECT_EQ(flags_of(opi_second_inputs(i->node)), "0000");
    }
    EXPECT_EQ(flags_of(opi_first_inputs(plain.node)), "0000");
    EXPECT_EQ(flags_of(opi_first_inputs(loaded.node)), "1111");
    // Joined only after the simulation above, because result_bits reads everything that follows an
    // instance as assignments to its result.
    body = statements({sh.node, other.node, plain.node, loaded.node});
}

// ---------------------------------------------------------------------------
// Generators simulated

struct style_t {
    // The number that selects the generator. It goes both to set_generator_options and to
    // write_generated_module.
    int style;
    int vantis, altera;
};

// Builds instances for whole generators and runs the text they write. make() also decides which
// outputs count as used, and the expected values in the tests follow that choice.
class Simulated : public Generators {
protected:
    // The add/subtract control of an _ADS_ instance and null for any other model. Tests use it to
    // decide whether the input "sel" has to be driven.
    vhdl_symbol_t *select = nullptr;

    // An instance over two signals of the given width, every connection
    // used but the outputs a comparison does not define.
    instance_t make(const char *model, int width, int outputs)
    {
        // Cleared first, so that a selector from an earlier case does not make the next instance
        // look selectable.
        select = nullptr;
        vhdl_symbol_t *a = signal("a", width - 1), *b = signal("b", width - 1);
        bool compare = false;
        for (const char *p : {"_EQL_", "_NEQ_", "_LSS_", "_GTR_", "_MAG_"})
            compare = compare || std::strncmp(model, p, 5) == 0;
        // A comparison gets its three named outputs whatever the outputs argument says. The
        // argument counts only for arithmetic models.
        instance_t i = compare ? instance(model, "", bits(a), bits(b), {"LT", "EQ", "GT"}, "r")
                               : instance(model, "", bits(a), bits(b), std::vector<std::string>(outputs, "Sum*"), "r");
        use_all(i.node);
        if (compare) {
            std::string m = model;
            std::vector<vhdl_node_t *> outs = list_of(opi_outputs(i.node));
            for (int j = 0; j < 3; j++) {
                // _MAG_ uses all three outputs, _LSS_ the first and _GTR_ the last. _EQL_ and
                // _NEQ_ both report on the middle one, so the result of an inequality is also
                // expected at bit 1.
                bool used = m.compare(0, 5, "_MAG_") == 0 || (j == 0 && m.compare(0, 5, "_LSS_") == 0) ||
                            (j == 2 && m.compare(0, 5, "_GTR_") == 0) ||
                            (j == 1 && (m.compare(0, 5, "_EQL_") == 0 || m.compare(0, 5, "_NEQ_") == 0));
                opi_set_connection_flag(outs[j], used);
            }
        }
        if (std::string(model).compare(0, 5, "_ADS_") == 0) {
            // The signal's name matters: the simulation drives this control under the key "sel".
            select = signal("sel");
            opi_control(i.node) = ref(select);
        }
        body = i.node;
        return i;
    }
};

TEST_F(Simulated, EveryGeneratorComputesItsOperation)
{
    using fn = std::function<uint64_t(uint64_t, uint64_t, int)>;
    fn add = [](uint64_t a, uint64_t b, int) { return a + b; };
    fn sub = [](uint64_t a, uint64_t b, int) { return a - b; };
    // A select of 1 adds and 0 subtracts. The other operations ignore the third argument.
    fn ads = [](uint64_t a, uint64_t b, int s) { return s ? a + b : a - b; };
    fn mul = [](uint64_t a, uint64_t b, int) { return a * b; };
    // Comparisons: bit 0 LT, bit 1 EQ, bit 2 GT, the unused ones 0.
    fn eql = [](uint64_t a, uint64_t b, int) { return (uint64_t)(a == b) << 1; };
    fn neq = [](uint64_t a, uint64_t b, int) { return (uint64_t)(a != b) << 1; };
    fn lss = [](uint64_t a, uint64_t b, int) { return (uint64_t)(a < b); };
    fn gtr = [](uint64_t a, uint64_t b, int) { return (uint64_t)(a > b) << 2; };
    fn mag = [](uint64_t a, uint64_t b, int) {
        return (uint64_t)(a < b) | (uint64_t)(a == b) << 1 | (uint64_t)(a > b) << 2;
    };
    struct sim_case {
        style_t style;
        const char *model;
        int width, outputs;
        fn f;
        // Null skips the check of the name, as for the one-bit multiplier under 776.
        const char *module; // the module line's module name
    };
    const style_t lb{776, 0, 0}, lbb{778, 0, 0}, lpm{777, 0, 0}, lpmv{777, 1, 0}, lpma{777, 0, 1}, lpmd{782, 0, 0},
        hint{780, 0, 0}, fixed{779, 0, 0}, slice{781, 0, 0};
    // For adders the output count tells whether the carry is used: width 3 with 4 outputs has it,
    // with 3 outputs it does not. Multipliers have twice the operand width. A generator may write
    // several modules, and a case names just one that must be among them.
    const sim_case cases[] = {
        {lb, "_ADD_U", 3, 4, add, "ADD_SUB"},      {lb, "_SUB_U", 3, 4, sub, "ADD_SUB"},
        {lb, "_ADS_U", 3, 4, ads, "ADD_SUB"},      {lb, "_ADD_U", 3, 3, add, "ADD_SUB"},
        {lb, "_MUL_U", 3, 6, mul, "ADD_SUB"},      {lb, "_MUL_U", 1, 2, mul, nullptr},
        {lb, "_GTR_U", 3, 3, gtr, "COMPARE"},      {lb, "_LSS_U", 3, 3, lss, "COMPARE"},
        {lb, "_MAG_U", 3, 3, mag, "COMPARE"},      {lbb, "_ADD_U", 3, 4, add, "ADD_SUB"},
        {lbb, "_SUB_U", 3, 4, sub, "ADD_SUB"},     {lbb, "_ADS_U", 3, 4, ads, "ADD_SUB"},
        {lbb, "_MUL_U", 2, 4, mul, "ADD_SUB"},     {lbb, "_EQL_U", 3, 3, eql, "COMPARE"},
        {lbb, "_NEQ_U", 3, 3, neq, "COMPARE"},     {lbb, "_MAG_U", 3, 3, mag, "COMPARE"},
        {lpm, "_ADD_U", 3, 4, add, "LPM_ADD_SUB"}, {lpm, "_SUB_U", 3, 4, sub, "LPM_ADD_SUB"},
        {lpm, "_ADS_U", 3, 4, ads, "LPM_ADD_SUB"}, {lpm, "_MUL_U", 3, 6, mul, "LPM_MULT"},
        {lpm, "_EQL_U", 3, 3, eql, "LPM_COMPARE"}, {lpm, "_NEQ_U", 3, 3, neq, "LPM_COMPARE"},
        {lpm, "_MAG_U", 3, 3, mag, "LPM_COMPARE"}, {lpmv, "_SUB_U", 3, 4, sub, "LPM_ADD_SUB"},
        {lpmv, "_MUL_U", 3, 6, mul, "LPM_MULT"},   {lpma, "_ADS_U", 3, 4, ads, "LPM_ADD_SUB"},
        {lpma, "_LSS_U", 3, 3, lss, "LPM_COMPARE"}, {lpmd, "_ADD_U", 3, 4, add, "LPM_ADD"},
        {lpmd, "_SUB_U", 3, 4, sub, "LPM_SUB"},    {lpmd, "_ADS_U", 3, 4, ads, "LPM_ADD"},
        {lpmd, "_MUL_U", 2, 4, mul, "LPM_MULT"},   {lpmd, "_GTR_U", 3, 3, gtr, "LPM_COMPARE"},
        {hint, "_ADD_U", 3, 4, add, "LPM_ADD_SUB"}, {hint, "_SUB_U", 3, 4, sub, "LPM_ADD_SUB"},
        {hint, "_ADS_U", 3, 4, ads, "LPM_ADD_SUB"}, {fixed, "_ADD_U", 3, 4, add, "ADDH3"},
        {fixed, "_SUB_U", 4, 5, sub, "SUBH4"},     {fixed, "_ADS_U", 2, 3, ads, "ADDF2"},
        {fixed, "_MUL_U", 4, 8, mul, "MULT44"},    {fixed, "_EQL_U", 4, 3, eql, "CMP4"},
        {fixed, "_NEQ_U", 2, 3, neq, "CMP2"},      {fixed, "_MAG_U", 4, 3, mag, "MAG4"},
        {fixed, "_LSS_U", 2, 3, lss, "MAG2"},      {slice, "_ADD_U", 5, 6, add, "FADD4"},
        {slice, "_SUB_U", 5, 6, sub, "FSUB4"},     {slice, "_ADS_U", 5, 6, ads, "FADSU4"},
        {slice, "_ADD_U", 2, 2, add, "ADD"},
    };
    for (const sim_case &sc : cases) {
        SCOPED_TRACE(std::to_string(sc.style.style) + " " + sc.model + " " + std::to_string(sc.width) + "/" +
                     std::to_string(sc.outputs) + (sc.style.vantis ? " vantis" : "") +
                     (sc.style.altera ? " altera" : ""));
        restart();
        // Has to follow restart(), which puts the settings back to defaults. The altera flag fills
        // two of the arguments.
        set_generator_options(sc.style.style, 0, sc.style.altera, sc.style.vantis, sc.style.altera);
        instance_t i = make(sc.model, sc.width, sc.outputs);
        ASSERT_EQ(write_generated_module(sc.style.style, i.node, text, "pP/1"), 1);
        std::string written = text_of(text);
        if (sc.module) {
            bool found = false;
            // Goes through all module lines, since a multiplier or a sliced adder may have more
            // than one. rfind with position 0 tests whether the line starts with the given text,
            // and the second word is the module's name.
            for (const std::string &l : lines_of(written, "."))
                found = found || ((l.rfind(".pmacro ", 0) == 0 || l.rfind(".macro ", 0) == 0) &&
                                  words_of(l)[1] == sc.module);
            EXPECT_TRUE(found) << written;
        }
        evaluator_t eval;
        model_t top = parse_body(written);
        // Cuts the expected value to the outputs that exist. For a 3-bit subtraction with 4
        // outputs, 2 - 5 = -3 becomes 13, binary 1101, with the borrow as the top bit.
        uint64_t mask = (1ull << sc.outputs) - 1;
        // Without a selector the innermost loop runs once with s = 0, a value that the operations
        // concerned ignore.
        int selects = select ? 2 : 1;
        for (uint64_t a = 0; a < (1ull << sc.width); a++)
            for (uint64_t b = 0; b < (1ull << sc.width); b++)
                for (int s = 0; s < selects; s++) {
                    values_t in = operand_inputs(i.node, a, b);
                    if (select)
                        in["sel"] = s;
                    std::map<int, int> r = result_bits(i.node, eval.run(top, in));
                    // Checked before the value, because value_of would read an undriven output as
                    // 0 and could match by chance.
                    ASSERT_TRUE(all_known(r)) << a << " " << b << " " << s << "\n" << written;
                    ASSERT_EQ(value_of(r, sc.outputs), sc.f(a, b, s) & mask) << a << " " << b << " " << s << "\n"
                                                                            << written;
                }
    }
}

TEST_F(Simulated, InstancesAGeneratorDoesNotTakeAreLeftAlone)
{
    struct refused_case {
        int style;
        const char *model;
        int width, outputs;
    };
    // Some rows are refused for their operation, others for their width. Under 779 the test above
    // takes a 4-bit multiplier and a 4-bit equality, while 3 bits are refused here. 776 refuses
    // the equality that 778 accepts, and style 0 has no generator at all.
    const refused_case cases[] = {
        {776, "_EQL_U", 3, 3}, {776, "_MUX_U", 3, 3}, {777, "_SLL_U", 3, 3}, {780, "_MUL_U", 2, 4},
        {780, "_EQL_U", 2, 3}, {782, "_INC_U_", 2, 2}, {779, "_ADD_U", 5, 6}, {779, "_MUL_U", 3, 6},
        {779, "_EQL_U", 3, 3}, {781, "_MUL_U", 2, 4},  {781, "_LSS_U", 2, 3}, {0, "_ADD_U", 2, 3},
    };
    for (const refused_case &rc : cases) {
        SCOPED_TRACE(std::to_string(rc.style) + " " + rc.model);
        restart();
        set_generator_options(rc.style, 0, 0, 0, 0);
        instance_t i = make(rc.model, rc.width, rc.outputs);
        std::vector<vhdl_node_t *> before = list_of(opi_first_inputs(i.node));
        // A refusal returns 0 and must have no side effect: no text, the same operand connections
        // in the same order, and no temporary net counted. The instance can then still be handled
        // in another way.
        EXPECT_EQ(write_generated_module(rc.style, i.node, text, "pP/1"), 0);
        EXPECT_EQ(text_of(text), "");
        EXPECT_EQ(list_of(opi_first_inputs(i.node)), before);
        EXPECT_EQ(elab().modgen_temp_net, 0);
    }
}

// ---------------------------------------------------------------------------
// Module lines

class Lines : public Simulated {
protected:
    // Returns the first module line, or an empty string if there is none. Tests on sliced macros,
    // which write several, read the lines themselves.
    std::string module_line(const std::string &written)
    {
        for (const std::string &l : lines_of(written, "."))
            if (l.rfind(".pmacro ", 0) == 0 || l.rfind(".macro ", 0) == 0)
                return l;
        return "";
    }
    // Builds the expected pins of a bus from the high bit down, each with a leading space.
    // pins("A", "-", "A", 1, 0) gives " A<1>=-pP/1_A<1> A<0>=-pP/1_A<0>". In the expected lines
    // "-" marks inputs and "+" outputs, and a pin with nothing after the sign is open.
    static std::string pins(const char *port, const char *dir, const char *net_port, int high, int low)
    {
        std::string out;
        for (int i = high; i >= low; i--)
            out += std::string(" ") + port + "<" + std::to_string(i) + ">=" + dir + "pP/1_" + net_port + "<" +
                   std::to_string(i) + ">";
        return out;
    }
};

TEST_F(Lines, LogiBloxAdderWithItsAttributes)
{
    set_generator_options(776, 0, 0, 0, 0);
    instance_t i = make("_ADD_U", 4, 5);
    ASSERT_EQ(write_logiblox_module(i.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    EXPECT_EQ(module_line(written), ".pmacro ADD_SUB pP/1" + pins("A", "-", "A", 3, 0) + pins("B", "-", "B", 3, 0) +
                                        " ADD_SUB=- C_IN=-" + pins("SUM", "+", "SUM", 3, 0) +
                                        " C_OUT=+pP/1_C_OUT OVFL=+");
    // The order of the attributes is part of the expectation. The number before the value goes
    // with its sort: 1 for words, 2 for integers and, in the counter tests, 3 for bit strings.
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib DEF 1 LogiBlox", ".attrib MODTYPE 1 ADD_SUB", ".attrib BUS_WIDTH 2 4",
                                        ".attrib OPTYPE 1 ADD", ".attrib REGISTERED 1 NONE",
                                        ".attrib STYLE 1 MAX_SPEED"}));
    // The module's pins have nets of their own, tied to the design by one-input tables whose row
    // "1 1" copies the value. Here the carry pin becomes result bit 4, and below it an operand's
    // formal feeds an input pin.
    EXPECT_NE(written.find(".names pP/1_C_OUT r<4>0.1\n1 1\n"), std::string::npos) << written;
    EXPECT_NE(written.find(".names i1/DataA<3>0.1 pP/1_A<3>\n1 1\n"), std::string::npos) << written;
    // The attribute lines come right before the module line.
    EXPECT_NE(written.find(".attrib STYLE 1 MAX_SPEED\n.pmacro ADD_SUB"), std::string::npos) << written;
}

TEST_F(Lines, BareLogiBloxSubtractorTakesAConstantDirection)
{
    set_generator_options(778, 0, 0, 0, 0);
    instance_t i = make("_SUB_U", 2, 3);
    ASSERT_EQ(write_logiblox_module(i.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib").size(), 0u);
    // A table without rows is constant 0. This net drives the ADD_SUB pin and so selects
    // subtraction, which under 776 an attribute would state instead. The result pins are also
    // called FUNC here and not SUM.
    EXPECT_NE(written.find(".names ?T0\n"), std::string::npos) << written;
    EXPECT_NE(module_line(written).find(" ADD_SUB=-?T0 C_IN=- FUNC<1>=+pP/1_FUNC<1>"), std::string::npos) << written;
    // The row "0 1" inverts: the module's carry is 0 when a borrow occurs, while the top result
    // bit must be 1. For 1 - 2 in two bits the three result bits are 111, so r<2> is 1 with C_OUT
    // at 0.
    EXPECT_NE(written.find(".names pP/1_C_OUT r<2>0.1\n0 1\n"), std::string::npos) << written;
}

TEST_F(Lines, LpmSpellings)
{
    // Vantis: LPM_TYPE and Result pins.
    set_generator_options(777, 0, 0, 1, 0);
    instance_t add = make("_ADD_U", 2, 3);
    ASSERT_EQ(write_lpm_module(add.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib LPM_TYPE 1 LPM_ADD_SUB", ".attrib LPM_REPRESENTATION 1 UNSIGNED",
                                        ".attrib LPM_WIDTH 2 2"}));
    // Carry in, direction and overflow are open, as the direction of a plain adder needs no net.
    // Only the used carry out gets one.
    EXPECT_EQ(module_line(written), ".pmacro LPM_ADD_SUB pP/1" + pins("DataA", "-", "DataA", 1, 0) +
                                        pins("DataB", "-", "DataB", 1, 0) + " Add_Sub=- Cin=-" +
                                        pins("Result", "+", "Result", 1, 0) + " Cout=+pP/1_Cout Overflow=+");

    // Neither setting: a multiplier without type attribute, Product pins.
    restart();
    set_generator_options(777, 0, 0, 0, 0);
    instance_t mul = make("_MUL_U", 2, 4);
    ASSERT_EQ(write_lpm_module(mul.node, text, "pP/1"), 1);
    written = text_of(text);
    // The spelling depends on the settings: with neither flag set the names lack the LPM_ prefix
    // that both the case above and the one below have.
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib REPRESENTATION 1 UNSIGNED", ".attrib WIDTHA 2 2",
                                        ".attrib WIDTHB 2 2", ".attrib WIDTHP 2 4"}));
    EXPECT_EQ(module_line(written), ".pmacro LPM_MULT pP/1" + pins("DataA", "-", "DataA", 1, 0) +
                                        pins("DataB", "-", "DataB", 1, 0) + " Sum=-" +
                                        pins("Product", "+", "Product", 3, 0));

    // Altera: the width of the sum too.
    restart();
    set_generator_options(777, 0, 1, 0, 1);
    instance_t alt = make("_MUL_U", 2, 4);
    ASSERT_EQ(write_lpm_module(alt.node, text, "pP/1"), 1);
    // The type attribute is LPMTYPE here, without the underscore that the vantis flag brings.
    EXPECT_EQ(lines_of(text_of(text), ".attrib"),
              (std::vector<std::string>{".attrib LPMTYPE 1 LPM_MULT", ".attrib LPM_REPRESENTATION 1 UNSIGNED",
                                        ".attrib LPM_WIDTHS 2 2", ".attrib LPM_WIDTHA 2 2", ".attrib LPM_WIDTHB 2 2",
                                        ".attrib LPM_WIDTHP 2 4"}));

    // The comparator's pins, the unused ones open.
    restart();
    set_generator_options(782, 0, 0, 1, 0);
    instance_t lt = make("_LSS_U", 2, 3);
    ASSERT_EQ(write_lpm_module_782(lt.node, text, "pP/1"), 1);
    // Six result pins are listed, and only the one for "less than" has a net, because LT is the
    // sole used output.
    EXPECT_EQ(module_line(text_of(text)), ".pmacro LPM_COMPARE pP/1" + pins("DataA", "-", "DataA", 1, 0) +
                                              pins("DataB", "-", "DataB", 1, 0) +
                                              " ALB=+pP/1_ALB AEB=+ AGB=+ ANEB=+ AGEB=+ ALEB=+");

    // LPM_SUB with its direction.
    restart();
    set_generator_options(782, 0, 0, 0, 0);
    instance_t s = make("_SUB_U", 2, 3);
    ASSERT_EQ(write_lpm_module_782(s.node, text, "pP/1"), 1);
    written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib")[1], ".attrib LPM_DIRECTION 1 SUB");
    EXPECT_EQ(module_line(written).rfind(".pmacro LPM_SUB pP/1 ", 0), 0u);
}

TEST_F(Lines, FixedMacroAdderWidths)
{
    set_generator_options(779, 0, 0, 0, 0);
    instance_t five = make("_ADD_U", 5, 6);
    // No fixed macro fits five bits, so the generator refuses with 0 and must leave the buffer
    // empty.
    EXPECT_EQ(write_fixed_macro(five.node, text, "pP/1"), 0);
    EXPECT_EQ(text_of(text), "");
    restart();
    set_generator_options(779, 0, 0, 0, 0);
    instance_t eight = make("_ADD_U", 8, 9);
    ASSERT_EQ(write_fixed_macro(eight.node, text, "pP/1"), 1);
    EXPECT_EQ(module_line(text_of(text)), ".macro ADDH8A pP/1" + pins("A", "-", "A", 7, 0) + pins("B", "-", "B", 7, 0) +
                                              pins("Z", "+", "Z", 7, 0) + " CO=+pP/1_CO");
}

TEST_F(Lines, SevenBitSliceAdder)
{
    set_generator_options(781, 0, 0, 0, 0);
    instance_t i = make("_ADD_U", 7, 8);
    ASSERT_EQ(write_slice_macro(i.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    std::vector<std::string> modules;
    for (const std::string &l : lines_of(written, ".macro"))
        modules.push_back(words_of(l)[1] + " " + words_of(l)[2]);
    // Seven bits are split into one four-bit macro for bits 0 to 3 and three one-bit macros for
    // the rest. The number at the end of each instance name is the lowest bit it covers.
    EXPECT_EQ(modules, (std::vector<std::string>{"FADD4 pP/1/0", "ADD pP/1/4", "ADD pP/1/5", "ADD pP/1/6"}));
    // Written out because these buses run from the low bit up, opposite to what pins() builds. The
    // first macro's carry input is a temporary net, as there is no macro before it.
    EXPECT_EQ(lines_of(written, ".macro")[0], ".macro FADD4 pP/1/0 CI=-?T0"
                                                  " A<0>=-pP/1_A<0> A<1>=-pP/1_A<1> A<2>=-pP/1_A<2> A<3>=-pP/1_A<3>"
                                                  " B<0>=-pP/1_B<0> B<1>=-pP/1_B<1> B<2>=-pP/1_B<2> B<3>=-pP/1_B<3>"
                                                  " S<0>=+pP/1_S<0> S<1>=+pP/1_S<1> S<2>=+pP/1_S<2> S<3>=+pP/1_S<3>"
                                                  " CO=+pP/1/0_CO");
    // The carry travels through two nets: the macro drives pP/1/0_CO, and the next one reads
    // pP/1/0_carry. A copying table joins them, as the check for bit 5 below shows.
    EXPECT_EQ(lines_of(written, ".macro")[1],
              ".macro ADD pP/1/4 CI=-pP/1/0_carry A=-pP/1_A<4> B=-pP/1_B<4> S=+pP/1_S<4> CO=+pP/1/4_CO");
    // The last macro drives pP/1_CO, without a slice number, because its carry is that of the
    // whole adder.
    EXPECT_EQ(lines_of(written, ".macro")[3],
              ".macro ADD pP/1/6 CI=-pP/1/5_carry A=-pP/1_A<6> B=-pP/1_B<6> S=+pP/1_S<6> CO=+pP/1_CO");
    EXPECT_NE(written.find(".names pP/1/5_CO pP/1/5_carry\n1 1\n"), std::string::npos) << written;
    EXPECT_EQ(lines_of(written, ".loc").size(), 3u);
}

// ---------------------------------------------------------------------------
// Counters and accumulators

class CounterLines : public Lines {
protected:
    // Every call of counter() sets clk and rst. The other three are set only by a call that asks
    // for that control.
    vhdl_symbol_t *clk = nullptr, *rst = nullptr, *ld = nullptr, *ce = nullptr, *dir = nullptr;

    // A 4-bit counter (or accumulator) with a clock, the set/reset of its
    // name's kind and the optional load, clock enable and up/down controls.
    instance_t counter(const char *model, int sr_kind, bool load, bool enable, bool up_down, int width = 4)
    {
        vhdl_symbol_t *d = signal("d", width - 1), *q = signal("q", width - 1);
        clk = signal("clk");
        rst = signal("rst");
        instance_t i = instance(model, "", bits(d), bits(q), std::vector<std::string>(width, "Sum*"), "r");
        // The descriptor gets the set/reset signal only if the kind asks for one, although the
        // signal itself exists either way.
        vhdl_node_t *desc = descriptor(STORE_RE, sr_kind, ref(clk), sr_kind == SR_NONE ? nullptr : ref(rst));
        if (load) {
            ld = signal("ld");
            set_register_fifth(desc, ref(ld));
        }
        if (enable) {
            ce = signal("ce");
            set_register_enable(desc, ref(ce));
        }
        if (up_down) {
            dir = signal("dir");
            // The up/down control sits in the slot reached through register_reset, not in the one
            // for the set/reset signal, which was given to descriptor() above.
            set_register_reset(desc, ref(dir));
        }
        opi_control(i.node) = desc;
        use_all(i.node);
        // The order matters: trimming reads the load control from the descriptor and changes the
        // flags that use_all has set. The generators thus see an instance without its loop
        // operand, and without load values unless there is a load.
        trim_operator_widths(i.node);
        body = i.node;
        return i;
    }
};

TEST_F(CounterLines, LogiBloxCounterAndAccumulator)
{
    set_generator_options(776, 0, 0, 0, 0);
    // The model name carries the letter of the set/reset, A for asynchronous or S for synchronous,
    // and then the value it sets, one digit per bit. Those digits come back in the ASYNC_VAL or
    // SYNC_VAL attribute.
    instance_t c = counter("_INC_A_0000", SR_ASYNC_0, false, true, false);
    ASSERT_EQ(write_logiblox_module(c.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib DEF 1 LogiBlox", ".attrib MODTYPE 1 COUNTER", ".attrib BUS_WIDTH 2 4",
                                        ".attrib OPTYPE 1 UP", ".attrib ENCODING 1 BINARY",
                                        ".attrib STYLE 1 MAX_SPEED", ".attrib ASYNC_VAL 3 0000"}));
    // The nets of the descriptor: set/reset, clock enable, then the clock.
    EXPECT_EQ(module_line(written), ".pmacro COUNTER pP/1 D_IN=- CLOCK=-_X2 LOAD=- UP_DN=- ASYNC_CTRL=-_X0 "
                                    "SYNC_CTRL=- CLK_EN=-_X1" +
                                        pins("Q_OUT", "+", "Q_OUT", 3, 0) + " TERM_CNT=+");
    EXPECT_NE(written.find(".names pP/1_Q_OUT<3> r<3>0.1\n1 1\n"), std::string::npos) << written;

    restart();
    set_generator_options(778, 0, 0, 0, 0);
    instance_t down = counter("_DEC_S_1111", SR_SYNC_1, true, false, false);
    ASSERT_EQ(write_logiblox_module(down.node, text, "pP/1"), 1);
    written = text_of(text);
    // Style 778 writes no descriptive attributes, so the set value is the only one left.
    EXPECT_EQ(lines_of(written, ".attrib"), (std::vector<std::string>{".attrib SYNC_VAL 3 1111"}));
    // The _X numbers follow the controls present: set/reset 0, load 1 and clock 2 here, whereas
    // the enable had number 1 above. Counting down is stated by the constant net on UP_DN.
    EXPECT_EQ(module_line(written), ".pmacro COUNTER pP/1" + pins("D_IN", "-", "D_IN", 3, 0) +
                                        " CLOCK=-_X2 LOAD=-_X1 UP_DN=-?T0 ASYNC_CTRL=- SYNC_CTRL=-_X0 CLK_EN=-" +
                                        pins("Q_OUT", "+", "Q_OUT", 3, 0) + " TERM_CNT=+");

    // An accumulator adds its other operand; under 778 a subtracting one
    // has a constant direction.
    restart();
    set_generator_options(778, 0, 0, 0, 0);
    instance_t acc = counter("_ACS_U_", SR_NONE, false, false, false);
    ASSERT_EQ(write_logiblox_module(acc.node, text, "pP/1"), 1);
    written = text_of(text);
    // With no set/reset, enable or load the clock is the first control and becomes _X0. The carry
    // input, carry and overflow stay open.
    EXPECT_EQ(module_line(written), ".pmacro ACCUM pP/1" + pins("B", "-", "B", 3, 0) +
                                        " CLOCK=-_X0 ADD_SUB=-?T0 C_IN=- LOAD=- CLK_EN=- ASYNC_CTRL=- SYNC_CTRL=-" +
                                        pins("Q_OUT", "+", "Q_OUT", 3, 0) + " C_OUT=+ OVFL=+");
    EXPECT_NE(written.find(".names i1/DataA<0>0.1 pP/1_B<0>"), std::string::npos) << written;

    restart();
    set_generator_options(776, 0, 0, 0, 0);
    // The letter X stands where the other names have A, S or U. The generator does not decline
    // such an instance with 0 but leaves by compile_exit_t.
    instance_t bad = counter("_INC_X_0000", SR_ASYNC_0, false, false, false);
    compile_exit_armed = 1;
    EXPECT_THROW(write_logiblox_module(bad.node, text, "pP/1"), compile_exit_t);
}

TEST_F(CounterLines, LpmCounters)
{
    // Vantis: Clk_En with Cnt_En open, the asynchronous clear on Aset, the
    // initial value with a B.
    set_generator_options(777, 0, 0, 1, 0);
    instance_t c = counter("_INC_A_0101", SR_ASYNC_0, false, false, false);
    ASSERT_EQ(write_lpm_module(c.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib LPM_AVALUE 3 B0101", ".attrib LPM_TYPE 1 LPM_COUNTER",
                                        ".attrib LPM_REPRESENTATION 1 UNSIGNED", ".attrib LPM_WIDTH 2 4"}));
    EXPECT_EQ(module_line(written), ".pmacro LPM_COUNTER pP/1 Data=- Clock=-_X1 Clk_En=- Cnt_En=- UpDown=- "
                                    "Aset=-_X0 Aclr=- Aload=- Sset=- Sclr=- Sload=- TestEnab=- TestIn=- TestOut=+" +
                                        pins("Q", "+", "Q", 3, 0) + " Eq=+");

    // Neither setting, a loadable down counter with a synchronous set.
    restart();
    set_generator_options(777, 0, 0, 0, 0);
    instance_t d = counter("_DEC_S_1111", SR_SYNC_1, true, true, false);
    ASSERT_EQ(write_lpm_module(d.node, text, "pP/1"), 1);
    written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib")[0], ".attrib SVALUE 3 1111");
    // The control numbers run set/reset, enable, load, clock. The synchronous set goes to Sconst,
    // with its value in the SVALUE attribute, while Sset and Sclr stay open. The two spaces after
    // Aconst belong to the expected text.
    EXPECT_EQ(module_line(written), ".pmacro LPM_COUNTER pP/1" + pins("Data", "-", "Data", 3, 0) +
                                        " Clock=-_X3 Enable=-_X1 UpDown=-?T0 Aset=- Aclr=- Aload=- Aconst=-  "
                                        "Sset=- Sclr=- Sload=-_X2 Sconst=-_X0 TestEnab=- TestIn=- TestOut=+" +
                                        pins("Q", "+", "Q", 3, 0) + " Eq=+");

    // A set/reset letter the counters do not know is an internal error,
    // also where no initial value is written.
    for (int style : {777, 780}) {
        restart();
        set_generator_options(style, 0, 0, 0, 0);
        instance_t bad = counter("_INC_Q_0000", SR_ASYNC_0, false, false, false);
        // Goes through the common entry point, so the error must also pass through the dispatch by
        // style. The transcript check below makes sure that it is this error and no other that
        // ended the call.
        EXPECT_THROW(write_generated_module(style, bad.node, text, "pP/1"), compile_exit_t);
        EXPECT_NE(transcript_text_all().find("in lpm counter"), std::string::npos);
    }

    // 780: no initial value, a direction, constant enable and direction.
    restart();
    set_generator_options(780, 0, 0, 0, 0);
    instance_t h = counter("_INC_A_0000", SR_ASYNC_0, false, false, false);
    ASSERT_EQ(write_lpm_module_780(h.node, text, "pP/1"), 1);
    written = text_of(text);
    EXPECT_EQ(lines_of(written, ".attrib"),
              (std::vector<std::string>{".attrib LPMTYPE 1 LPM_COUNTER", ".attrib DIRECTION 1 UP",
                                        ".attrib REPRESENTATION 1 UNSIGNED", ".attrib WIDTH 2 4"}));
    // The asynchronous clear is on Aclr here, unlike the first case. Enable and UpDown have no
    // control signal, so each gets a constant net of its own.
    EXPECT_EQ(module_line(written), ".pmacro LPM_COUNTER pP/1 Data=- Clock=-_X1 Enable=-?T0 UpDown=-?T1 Aset=- "
                                    "Aclr=-_X0 Aload=- Aconst=- Sset=- Sclr=- Sload=- Sconst=- TestEnab=- TestIn=- "
                                    "TestOut=+" +
                                        pins("Q", "+", "Q", 3, 0) + " Eq=+");
}

TEST_F(CounterLines, FixedMacroCounters)
{
    struct macro_case {
        const char *model;
        int sr;
        bool load, up_down;
        int width;
        // Expected macro name. It is compared together with the space that follows it in the line,
        // so that a longer name with the same beginning does not match.
        const char *macro;
    };
    // The number of digits in the model name has to equal the width, hence sixteen zeros for the
    // 16-bit counters. The first two rows differ only in the load control and must give different
    // macros.
    const macro_case cases[] = {
        {"_INC_A_0000", SR_ASYNC_0, true, false, 4, "CBU34"},     {"_INC_A_0000", SR_ASYNC_0, false, false, 4, "CBU24"},
        {"_DEC_S_1111", SR_SYNC_1, false, false, 4, "CBD34"},     {"_INC_A_0000", SR_ASYNC_0, false, true, 4, "CBUD4"},
        {"_INC_A_0000000000000000", SR_ASYNC_0, false, false, 16, "CBU616"},
        {"_INC_A_0000000000000000", SR_ASYNC_0, true, false, 16, "CBU716"},
    };
    for (const macro_case &mc : cases) {
        SCOPED_TRACE(mc.macro);
        restart();
        set_generator_options(779, 0, 0, 0, 0);
        instance_t c = counter(mc.model, mc.sr, mc.load, false, mc.up_down, mc.width);
        ASSERT_EQ(write_fixed_macro(c.node, text, "pP/1"), 1);
        std::string line = module_line(text_of(text));
        EXPECT_EQ(line.rfind(std::string(".macro ") + mc.macro + " pP/1 ", 0), 0u) << line;
    }

    // The loadable 4-bit up counter's pins.
    restart();
    set_generator_options(779, 0, 0, 0, 0);
    instance_t c = counter("_INC_A_0000", SR_ASYNC_0, true, false, false);
    ASSERT_EQ(write_fixed_macro(c.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    // ?T0 is constant 1, from a table with the single row "1", and ?T1 is constant 0, from a table
    // without rows. The pin lines below use them for controls the counter lacks: EN gets ?T0
    // because there is no clock enable.
    EXPECT_NE(written.find(".names ?T0\n1\n.names ?T1\n"), std::string::npos) << written;
    EXPECT_EQ(module_line(written), ".macro CBU34 pP/1" + pins("D", "-", "D", 3, 0) +
                                        " EN=-?T0 CLK=-_X2 CD=-_X0 CAI=-?T0 LD=-_X1 PS=-_X0" +
                                        pins("Q", "+", "Q", 3, 0) + " CAO=+");

    // Up/down: the direction pin takes the inverted control.
    restart();
    set_generator_options(779, 0, 0, 0, 0);
    instance_t ud = counter("_INC_A_0000", SR_ASYNC_0, false, false, true);
    ASSERT_EQ(write_fixed_macro(ud.node, text, "pP/1"), 1);
    written = text_of(text);
    // This counter has no load, so its data pins and LD are tied to constant 0 instead of being
    // left open.
    EXPECT_NE(module_line(written).find(" D<0>=-?T1 D<1>=-?T1 D<2>=-?T1 D<3>=-?T1 EN=-?T0 CLK=-_X2 CD=-_X0 CAI=-?T0 "
                                        "LD=-?T1 PS=-_X0 DNUP=-_X1 CS=-?T1"),
              std::string::npos)
        << written;
    // The row "0 1" inverts dir into _N0, which is then copied to the control net. With dir at 1,
    // counting up, the DNUP pin gets 0.
    EXPECT_NE(written.find(".names dir _N0\n0 1\n.names _N0 _X1\n"), std::string::npos) << written;
    // The descriptor keeps its own control.
    EXPECT_EQ(register_reset(opi_control(ud.node))->kind, KIND_STATE);
}

TEST_F(CounterLines, SliceCounters)
{
    set_generator_options(781, 0, 0, 0, 0);
    instance_t c = counter("_INC_S_00000000", SR_SYNC_0, false, true, false, 8);
    ASSERT_EQ(write_slice_macro(c.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    std::vector<std::string> macros = lines_of(written, ".macro");
    ASSERT_EQ(macros.size(), 2u) << written;
    // Eight bits take two four-bit macros. The first one's carry input is a temporary net, and its
    // carry output leads to the second.
    EXPECT_EQ(macros[0], ".macro CU4P3IX pP/1/0 CD=-_X0 SP=-_X1 CK=-_X2 CI=-?T0 Q<0>=+pP/1_Q<0> Q<1>=+pP/1_Q<1> "
                         "Q<2>=+pP/1_Q<2> Q<3>=+pP/1_Q<3> CO=+pP/1/0_CO");
    // The pins are numbered 0 to 3 within each macro, while the nets go on with bits 4 to 7. The
    // carry out of the last macro is open.
    EXPECT_EQ(macros[1], ".macro CU4P3IX pP/1/4 CD=-_X0 SP=-_X1 CK=-_X2 CI=-pP/1/0_carry Q<0>=+pP/1_Q<4> "
                         "Q<1>=+pP/1_Q<5> Q<2>=+pP/1_Q<6> Q<3>=+pP/1_Q<7> CO=+");

    restart();
    set_generator_options(781, 0, 0, 0, 0);
    instance_t ud = counter("_DEC_A_1111", SR_ASYNC_1, false, false, true);
    ASSERT_EQ(write_slice_macro(ud.node, text, "pP/1"), 1);
    // The direction control drives both CON and the carry input of the first macro. Four bits need
    // a single macro, so its carry output is open at once.
    EXPECT_EQ(lines_of(text_of(text), ".macro")[0],
              ".macro CB4P3BX pP/1/0 CON=-_X1 PD=-_X0 SP=-?T0 CK=-_X2 CI=-_X1 Q<0>=+pP/1_Q<0> Q<1>=+pP/1_Q<1> "
              "Q<2>=+pP/1_Q<2> Q<3>=+pP/1_Q<3> CO=+");
}

} // namespace

namespace {

using namespace lif_test;
using namespace modgen_test;

class AbsorbedAttributes : public CounterLines {
protected:
    // An integer attribute "keep" of value 3 on the absorbed register.
    attribute_cell_t *cells = nullptr;
    // Call it after counter(), because the cells are hung on the descriptor that counter()
    // creates. The attribute's type is given the integer class, which is why its line is expected
    // with the number 2.
    void attach(vhdl_node_t *instance)
    {
        vhdl_symbol_t *type = object("int_t", KIND_TYPE, 0);
        set_type_class_code(type, CLASS_INTEGER);
        vhdl_symbol_t *keep = object("keep", KIND_USER_ATTRIBUTE, 0);
        set_attribute_type(keep, type);
        // Zeroed memory, so the fields not set below are null or 0.
        cells = static_cast<attribute_cell_t *>(std::calloc(1, sizeof(attribute_cell_t)));
        cells->attribute = keep;
        cells->value = k(3);
        descriptor_set_attributes(opi_control(instance), cells);
    }
    void TearDown() override
    {
        // The cells belong to the fixture, not to the descriptor that refers to them. restart()
        // comes through here too, so each attach() within a test starts without cells left from
        // the one before.
        attribute_cells_free(cells);
        cells = nullptr;
        CounterLines::TearDown();
    }
};

TEST_F(AbsorbedAttributes, ComeBeforeEveryModuleLine)
{
    set_generator_options(776, 0, 0, 0, 0);
    instance_t c = counter("_INC_U_", SR_NONE, false, false, false);
    attach(c.node);
    ASSERT_EQ(write_logiblox_module(c.node, text, "pP/1"), 1);
    // The attribute must stand directly before the module line, after the generator's own
    // attributes, to apply to that module.
    EXPECT_NE(text_of(text).find(".attrib keep 2 3\n.pmacro COUNTER pP/1 "), std::string::npos) << text_of(text);

    restart();
    set_generator_options(781, 0, 0, 0, 0);
    instance_t s = counter("_INC_U_", SR_NONE, false, false, false, 8);
    attach(s.node);
    ASSERT_EQ(write_slice_macro(s.node, text, "pP/1"), 1);
    std::string written = text_of(text);
    // An eight-bit counter is split into two macros, and the attribute has to be repeated before
    // each of them, since both hold part of the register.
    EXPECT_NE(written.find(".attrib keep 2 3\n.macro CU4P3DX pP/1/0 "), std::string::npos) << written;
    EXPECT_NE(written.find(".attrib keep 2 3\n.macro CU4P3DX pP/1/4 "), std::string::npos) << written;
}

} // namespace
