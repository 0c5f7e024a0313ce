// Values static elaboration computes: constant tables of either direction
// read by static and signal indices, results of subprograms sized by their
// parameters used directly as operands of further calls. Each design
// compiles to its end, and its network computes what the VHDL says, over
// every input.
#include "design_fixture.h"

using namespace road_test;

namespace {

std::string values_path(const std::string &name) { return "../static_values/" + name; }

class Values : public Road {};

TEST(ValuesProgram, DesignsCompileToTheirEnd)
{
    for (const char *name : {"const_tables.vhd", "arith_sized.vhd", "nested_calls.vhd", "sized_operands.vhd", "loop_slices.vhd", "offsets.vhd", "ascending_uses.vhd", "records_up.vhd", "deep_calls.vhd", "loop_operands.vhd", "sized_forms.vhd", "ascending_generics.vhd", "named_choices.vhd", "sized_ranges.vhd", "passed_constants.vhd", "case_choices.vhd", "case_mirrored.vhd", "inlined_locals.vhd"}) {
        SCOPED_TRACE(name);
        run_result_t r = compile_fixture(values_path(name));
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
    }
}

// Every element of each table by the signal k, and every element by a
// static index of a generate and of a loop. The tables are written out
// here by index, leftmost element first in the VHDL.
TEST_F(Values, ConstantTablesOfBothDirections)
{
    network_t *n = network_of(values_path("const_tables.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int cbu[4] = {0, 0, 1, 1};  // "0011", 0 to 3
    const int cbd[4] = {1, 1, 0, 0};  // "0011", 3 downto 0
    const int clu[4] = {0, 1, 0, 0};  // "0100", 0 to 3
    const int cld[4] = {1, 1, 1, 0};  // "0111", 3 downto 0
    const int cau[4] = {1, 0, 1, 1};
    const int cvu[4] = {1, 2, 3, 0};  // ("01", "10", "11", "00"), 0 to 3
    const int cvd[4] = {0, 3, 2, 1};  // the same, 3 downto 0
    const int ciu[4] = {5, 1, 6, 2};
    expect_truth_table(n, bus("k", 2), join(join(join(join(bus("vu", 2), bus("vd", 2)), bus("iu", 3)), bus("sbu", 4)),
                                            join(join(bus("sbd", 4), bus("svu", 8)), {"bu", "bd", "au"})),
                       [&](values_t &in) {
                           int k = bus_value(in, "k", 2);
                           values_t out;
                           out["bu"] = cbu[k];
                           out["bd"] = cbd[k];
                           out["au"] = cau[k];
                           set_bus(out, "vu", 2, cvu[k]);
                           set_bus(out, "vd", 2, cvd[k]);
                           set_bus(out, "iu", 3, ciu[k]);
                           int sbu = 0, sbd = 0, svu = 0;
                           for (int i = 0; i < 4; i++) {
                               sbu |= cbu[i] << i;
                               sbd |= cbd[i] << i;
                               svu |= cvu[i] << 2 * i;
                           }
                           set_bus(out, "sbu", 4, sbu);
                           set_bus(out, "sbd", 4, sbd);
                           set_bus(out, "svu", 8, svu);
                           return out;
                       });
    // The std_logic outputs, by level, whatever their encoding.
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        std::unordered_map<node_t *, int> in;
        for (int i = 0; i < 2; i++)
            in[network_find_node(n, ("k<" + std::to_string(i) + ">").c_str())] = (k >> i) & 1;
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        values_t v;
        for (node_t *po : tv_eval::list_nodes(n->po))
            v[po->name] = got[po];
        EXPECT_EQ(std_logic_level(n, v, "lu"), clu[k]);
        EXPECT_EQ(std_logic_level(n, v, "ld"), cld[k]);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(std_logic_level(n, v, "slu<" + std::to_string(i) + ">"), clu[i]) << "slu(" << i << ")";
    }
}

// Results of std_logic_arith sized by an integer argument, used whole as
// operands of a sum and of a further conversion.
TEST_F(Values, ArithResultsSizedByAnArgumentAsOperands)
{
    network_t *n = network_of(values_path("arith_sized.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("b", 2), bus("c", 3)), join(join(bus("y", 3), bus("z", 3)), bus("w", 4)),
                       [](values_t &in) {
                           int b = bus_value(in, "b", 2), c = bus_value(in, "c", 3);
                           values_t out;
                           set_bus(out, "y", 3, b);
                           set_bus(out, "z", 3, (b + c) & 7);
                           set_bus(out, "w", 4, (b + 1) & 7);
                           return out;
                       });
}

// Calls inside calls whose results and locals are sized by a parameter, by
// a local constant and by a call on the operands' lengths.
TEST_F(Values, NestedCallsSizedByParametersAndCalls)
{
    network_t *n = network_of(values_path("nested_calls.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 2)), join(join(bus("y1", 3), bus("y2", 3)), bus("y3", 4)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 2);
                           values_t out;
                           set_bus(out, "y1", 3, b);
                           set_bus(out, "y2", 3, (a & 7) | b);
                           set_bus(out, "y3", 4, b);
                           return out;
                       });
}

// Results sized by an argument (the library's conversions and extensions
// and a function of the design) as operands of sums, a comparison, an
// index and a concatenation; one assigned to a variable of range 0 to n-1.
TEST_F(Values, ResultsSizedByAnArgumentInExpressions)
{
    network_t *n = network_of(values_path("sized_operands.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("b", 2), bus("c", 3)),
                       join(join(join(join(bus("s1", 4), bus("s2", 4)), bus("s3", 5)), join(bus("cat", 4), bus("up", 3))),
                            {"e1", "e2"}),
                       [](values_t &in) {
                           int b = bus_value(in, "b", 2), c = bus_value(in, "c", 3);
                           int sb = b >= 2 ? b - 4 : b, sc = c >= 4 ? c - 8 : c;
                           values_t out;
                           set_bus(out, "s1", 4, (b + c) & 15);
                           set_bus(out, "s2", 4, (sb + sc) & 15);
                           set_bus(out, "s3", 5, b + c);
                           set_bus(out, "cat", 4, b << 1 | 1);
                           set_bus(out, "up", 3, b);
                           out["e1"] = b == c;
                           out["e2"] = c >> 2 & 1;
                           return out;
                       });
}

// Slices bounded by a loop's and a generate's parameter: pairs of bits
// moved, filled from a table of pairs, and an ascending target.
TEST_F(Values, SlicesBoundedByLoopParameters)
{
    network_t *n = network_of(values_path("loop_slices.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int cvu[4] = {1, 2, 3, 0};
    expect_truth_table(n, join(bus("a", 8), bus("k", 2)),
                       join(join(join(bus("y1", 8), bus("y2", 8)), join(bus("y3", 8), bus("yu", 8))), bus("y4", 2)),
                       [&](values_t &in) {
                           int a = bus_value(in, "a", 8), y1 = 0, y2 = 0, yu = 0;
                           for (int i = 0; i < 4; i++) {
                               y1 |= (a >> (6 - 2 * i) & 3) << 2 * i;
                               y2 |= cvu[i] << 2 * i;
                               // yu(2i) is a(2i+1), yu(2i+1) is a(2i); element e
                               // of 0 to 7 is net 7 - e.
                               yu |= (a >> (2 * i + 1) & 1) << (7 - 2 * i) | (a >> (2 * i) & 1) << (6 - 2 * i);
                           }
                           values_t out;
                           set_bus(out, "y1", 8, y1);
                           set_bus(out, "y2", 8, y2);
                           set_bus(out, "y3", 8, y2);
                           set_bus(out, "yu", 8, yu);
                           set_bus(out, "y4", 2, cvu[bus_value(in, "k", 2)]);
                           return out;
                       });
}

// Tables whose ranges start at 1 or 4, of either direction, in a package,
// an architecture and a function, read by a signal of range 1 to 4 and by
// a loop; numeric_std results sized by an argument as operands.
TEST_F(Values, TablesAwayFromZeroAndNumericStdSizes)
{
    network_t *n = network_of(values_path("offsets.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int pt[5] = {0, 1, 1, 0, 1}, pn[5] = {0, 3, 9, 12, 5};
    expect_function(n, join(join(bus("a", 3), bus("b", 2)), bus("k", 3)),
                    join(join(join(bus("r1", 6), bus("r2", 4)), join(bus("r3", 5), bus("r4", 6))),
                         join(join(bus("t2", 4), {"t1", "t3"}), {"t4<4>", "t4<5>", "t4<6>", "t4<7>"})),
                    [&](values_t &in) {
                        int a = bus_value(in, "a", 3), b = bus_value(in, "b", 2), k = bus_value(in, "k", 3);
                        values_t out;
                        set_bus(out, "r1", 6, a + b);
                        set_bus(out, "r2", 4, (a + 3) & 15);
                        set_bus(out, "r3", 5, (a + b) & 7);
                        set_bus(out, "r4", 6, a << 2);
                        // t4(i) = off(i) xor offu(i): "0110" of 7 downto 4
                        // against "0011" of 4 to 7.
                        out["t4<4>"] = 0;
                        out["t4<5>"] = 1;
                        out["t4<6>"] = 0;
                        out["t4<7>"] = 1;
                        if (k >= 1 && k <= 4) {
                            out["t1"] = pt[k];
                            set_bus(out, "t2", 4, pn[k]);
                            out["t3"] = k == 1;
                        }
                        return out;
                    });
}

// An ascending constant "0011" (0 to 3) against the ascending input a,
// whose element e is net a<3 - e>; tables of ascending pairs, ascending
// and descending, indexed twice (cd(k) is cp(3 - k)).
TEST_F(Values, AscendingConstantWholeSlicedAndTwiceIndexed)
{
    network_t *n = network_of(values_path("ascending_uses.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int c[4] = {0, 0, 1, 1}, cp[4][2] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    expect_truth_table(n, join(join(bus("a", 4), bus("k", 2)), {"j"}),
                       join(join(join(bus("w1", 4), bus("w2", 4)), join(bus("w3", 2), bus("w4", 6))), {"e1", "e2", "e3", "e4", "e5"}),
                       [&](values_t &in) {
                           int a[4], k = bus_value(in, "k", 2);
                           for (int e = 0; e < 4; e++)
                               a[e] = in["a<" + std::to_string(3 - e) + ">"];
                           values_t out;
                           for (int e = 0; e < 4; e++)
                               out["w1<" + std::to_string(3 - e) + ">"] = c[e] & a[e];
                           set_bus(out, "w2", 4, 3);
                           set_bus(out, "w3", 2, 1);
                           set_bus(out, "w4", 6, 12 | a[0] << 1 | a[1]);
                           out["e1"] = cp[k][in["j"]];
                           out["e4"] = cp[3 - k][in["j"]];
                           out["e5"] = cp[k][in["j"]];
                           out["e2"] = c[k];
                           out["e3"] = 1;
                           return out;
                       });
}

// Elements of records read by signal indices; each table below is written
// by index, from the VHDL's literals.
TEST_F(Values, RecordsWithAscendingElements)
{
    network_t *n = network_of(values_path("records_up.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int cr_p[2] = {0, 1}, cr_v[4] = {1, 0, 0, 0}, cr_d[4] = {0, 1, 0, 0};
    const int cm_v[4] = {1, 1, 0, 1}, cm_p[2] = {1, 0}, cm_d[4] = {1, 0, 1, 1};
    const int ct_v[2][4] = {{0, 1, 0, 0}, {0, 0, 1, 1}}, ct_p0[2] = {1, 0}, ct_d[2][4] = {{1, 0, 0, 0}, {0, 0, 0, 1}};
    expect_truth_table(n, join(bus("k", 2), {"j"}), {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"},
                       [&](values_t &in) {
                           int k = bus_value(in, "k", 2), j = in["j"];
                           return values_t{{"r1", cr_p[j]},     {"r2", cr_v[k]},     {"r3", cr_d[k]},
                                           {"r4", cm_v[k]},     {"r5", cm_p[j]},     {"r6", cm_d[k]},
                                           {"r7", ct_v[j][k]}, {"r8", ct_p0[j]}, {"r9", ct_d[j][k]}};
                       });
}

// Calls nested three deep, sized by parameters, a generic and a call;
// a parameter-sized result in a loop over slices; a std_logic_arith sum of
// two conversions converted again.
TEST_F(Values, DeepCallsSizedByParameters)
{
    network_t *n = network_of(values_path("deep_calls.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("a", 4), bus("b", 2)), bus("u", 2)),
                       join(join(bus("y1", 4), bus("y2", 3)), join(bus("y3", 6), bus("y4", 5))), [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 2), u = bus_value(in, "u", 2);
                           values_t out;
                           set_bus(out, "y1", 4, a | b);
                           set_bus(out, "y2", 3, b);
                           set_bus(out, "y3", 6, b | b << 2 | b << 4);
                           set_bus(out, "y4", 5, 2 * u);
                           return out;
                       });
}

// Pairs of bits chosen by a loop's parameter, concatenated, inverted and
// incremented through numeric_std.
TEST_F(Values, LoopSlicesAsOperands)
{
    network_t *n = network_of(values_path("loop_operands.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 6), join(join(bus("y5", 9), bus("y6", 6)), bus("y7", 6)), [](values_t &in) {
        int a = bus_value(in, "a", 6), y5 = 0, y7 = 0;
        for (int i = 0; i < 3; i++) {
            int pair = a >> 2 * i & 3;
            y5 |= pair << 1 << 3 * i;
            y7 |= ((pair + 1) & 3) << 2 * i;
        }
        values_t out;
        set_bus(out, "y5", 9, y5);
        set_bus(out, "y6", 6, ~a & 63);
        set_bus(out, "y7", 6, y7);
        return out;
    });
}

// A size from a default value, from named association, a procedure's
// local sized by its parameter, and a result of its argument's range
// reversing the bits of one sized by a generic.
TEST_F(Values, SizesFromDefaultsNamesProceduresAndGenerics)
{
    network_t *n = network_of(values_path("sized_forms.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 2)), join(join(bus("y1", 3), bus("y2", 4)), join(bus("y3", 5), bus("y4", 3))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 2);
                           values_t out;
                           set_bus(out, "y1", 3, b);
                           set_bus(out, "y2", 4, b);
                           set_bus(out, "y3", 5, b << 1 | (a & 1));
                           set_bus(out, "y4", 3, (b & 1) << 2 | (b & 2));
                           return out;
                       });
}

// Generics "1000" by default and "0011" mapped, ascending (y) and
// descending (z), and initial values of variables.
TEST_F(Values, AscendingGenericsAndInitialValues)
{
    network_t *n = network_of(values_path("ascending_generics.vhd"), "ascending_generics");
    ASSERT_NE(n, nullptr) << why;
    const int y1[4] = {1, 0, 0, 0}, z1[4] = {0, 0, 0, 1}, y2[4] = {0, 0, 1, 1}, z2[4] = {1, 1, 0, 0};
    const int v1[4] = {1, 0, 1, 0}, v2[4] = {0, 1, 0, 0};
    expect_truth_table(n, bus("k", 2), {"y1", "z1", "y2", "z2", "v1", "v2"}, [&](values_t &in) {
        int k = bus_value(in, "k", 2);
        return values_t{{"y1", y1[k]}, {"z1", z1[k]}, {"y2", y2[k]}, {"z2", z2[k]}, {"v1", v1[k]}, {"v2", v2[k]}};
    });
}

// c has elements 0, 2 and 7 set, d elements 1 and 2, t is 3 at 1, 2 at 5
// and 1 elsewhere; s1's pair i is c(2i to 2i + 1), leftmost high.
TEST_F(Values, AscendingAggregatesWithNamedChoices)
{
    network_t *n = network_of(values_path("named_choices.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int c[8] = {1, 0, 1, 0, 0, 0, 0, 1}, d[8] = {0, 1, 1, 0, 0, 0, 0, 0}, t[8] = {1, 3, 1, 1, 1, 2, 1, 1};
    expect_truth_table(n, bus("k", 3), join(join(bus("s1", 8), bus("s2", 2)), {"y1", "y2"}), [&](values_t &in) {
        int k = bus_value(in, "k", 3), s1 = 0;
        for (int i = 0; i < 4; i++)
            s1 |= (c[2 * i] << 1 | c[2 * i + 1]) << 2 * i;
        values_t out{{"y1", c[k]}, {"y2", d[k]}};
        set_bus(out, "s1", 8, s1);
        set_bus(out, "s2", 2, t[k]);
        return out;
    });
}

// A loop over a parameter-sized variable's range, an ascending alias over
// a parameter-sized result (y2's net j is element 3 - j), and counts of
// ones of such results added.
TEST_F(Values, RangesOfParameterSizedResults)
{
    network_t *n = network_of(values_path("sized_ranges.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 2)), join(join(bus("y1", 3), bus("y2", 4)), bus("n1", 4)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 2);
                           values_t out;
                           set_bus(out, "y1", 3, b ^ (a & 7));
                           set_bus(out, "y2", 4, ~(a >> 1) & 15);
                           set_bus(out, "n1", 4, __builtin_popcount((unsigned)a) + __builtin_popcount((unsigned)b));
                           return out;
                       });
}

// cu "0100" through a generic and a second constant, pc "0010" of a
// package through a generic: each element once, not turned twice.
TEST_F(Values, AscendingConstantsPassedOn)
{
    network_t *n = network_of(values_path("passed_constants.vhd"), "passed_constants");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("k", 2), {"y1", "y2", "y3"}, [](values_t &in) {
        int k = bus_value(in, "k", 2);
        return values_t{{"y1", k == 1}, {"y2", k == 2}, {"y3", k == 1}};
    });
}

// Choices read left to right whatever the direction of the selector or
// of the constant named; the nets of either port number the rightmost
// element 0, so "0001" is the value 1 of a's nets and of d's.
TEST_F(Values, CaseChoicesOfBothDirections)
{
    network_t *n = network_of(values_path("case_choices.vhd"));
    ASSERT_NE(n, nullptr) << why;
    auto left_to_right = [](const char *text) {
        int v = 0;
        for (int i = 0; i < 4; i++)
            v |= (text[i] == '1') << (3 - i);
        return v;
    };
    expect_truth_table(n, join(bus("a", 4), bus("d", 4)), join(join(bus("ma", 2), bus("md", 2)), join(bus("sa", 2), bus("sd", 2))),
                       [&](values_t &in) {
                           int a = bus_value(in, "a", 4), d = bus_value(in, "d", 4);
                           int ma = a == left_to_right("0001") ? 1 : a == left_to_right("0101") ? 2
                                    : a == left_to_right("0110")                          ? 3 : 0;
                           int md = d == left_to_right("0011") ? 1 : d == left_to_right("0111") ? 2 : 0;
                           values_t out;
                           set_bus(out, "ma", 2, ma);
                           set_bus(out, "md", 2, md);
                           set_bus(out, "sa", 2, ma);
                           set_bus(out, "sd", 2, md);
                           return out;
                       });
}

// cu "0011" (0 to 3) over d and cn "0011" (3 downto 0) over a, each
// beside the literal "1100": no duplicate, and each matches its value.
TEST_F(Values, ConstantChoicesBesideTheirMirror)
{
    network_t *n = network_of(values_path("case_mirrored.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("d", 4)), join(bus("m", 2), bus("n", 2)), [](values_t &in) {
        int a = bus_value(in, "a", 4), d = bus_value(in, "d", 4);
        values_t out;
        set_bus(out, "m", 2, d == 3 ? 1 : d == 12 ? 2 : 0);
        set_bus(out, "n", 2, a == 3 ? 1 : a == 12 ? 2 : 0);
        return out;
    });
}

// Every inlined call's locals are its own: the tables of the functions,
// written out here as in the VHDL (leftmost element first), read through
// loops of static indices, generics and the signal k, each element where
// the VHDL puts it, in every call.
TEST_F(Values, AscendingLocalsOfEveryInlinedCall)
{
    network_t *n = network_of(values_path("inlined_locals.vhd"), "inlined_locals");
    ASSERT_NE(n, nullptr) << why;
    auto element = [](const char *text, int i) { return text[i] == '1' ? 1 : 0; };
    auto pick = [&](const char *p, int i) { return element("0011", i) ^ (i == 0 ? 1 : 0) ^ element(p, i); };
    const char *pairs[4] = {"01", "00", "10", "11"};
    const char *qs[4] = {"0001", "0010", "0100", "1101"};
    expect_truth_table(n, bus("k", 2), join(join(bus("y", 16), bus("z", 8)), join(bus("s", 8), bus("e", 2))),
                       [&](values_t &in) {
                           int k = bus_value(in, "k", 2);
                           int y = 0, z = 0, s = 0;
                           for (int i = 0; i < 16; i++)
                               y |= (pick("0101", i % 4) ^ pick("0110", i / 4)) << i;
                           for (int i = 0; i < 4; i++)
                               z |= element(pairs[i], 0) << 2 * i | element(pairs[i], 1) << (2 * i + 1);
                           for (int j = 0; j < 8; j++)
                               s |= (pick(qs[j % 4], k) ^ pick("0001", (k + j) % 4)) << j;
                           values_t out;
                           set_bus(out, "y", 16, y);
                           set_bus(out, "z", 8, z);
                           set_bus(out, "s", 8, s);
                           set_bus(out, "e", 2, element(pairs[k], 0) | element(pairs[k], 1) << 1);
                           return out;
                       });
}

} // namespace
