// A table of designs of common constructs through the whole compile: each
// compiles with the program to its end, and its flattened network computes
// what the VHDL says (truth tables over every input, cycle simulation of
// registers).
#include "design_fixture.h"

#include <cctype>
#include <cmath>
#include <set>

using namespace road_test;

namespace {

std::string road_path(const std::string &name) { return "../designs/" + name; }

class Constructs : public Road {};

// Every design of the table compiles to its end; one test each, so that
// they run side by side.
const char *const compiled_designs[] = {
    "gen_inst.vhd", "records.vhd", "subprog.vhd", "numeric_ops.vhd", "clocked_var.vhd", "numeric_signed.vhd",
    "int_ports.vhd", "loops.vhd", "record_fn.vhd", "regfile.vhd", "generic_reg.vhd", "vec_attrs.vhd",
    "proc_out.vhd", "wait_fsm.vhd", "rec_array.vhd", "slv_arith.vhd", "numeric_more.vhd", "defaults.vhd",
    "conversions.vhd", "choices.vhd", "generic_chain.vhd", "range_local.vhd", "const_fn.vhd", "pkg_sizes.vhd",
    "priority.vhd", "shift_asc.vhd", "regfile_reset.vhd", "arith_ext.vhd", "count_ones.vhd", "moving_sum.vhd",
    "pow_counter.vhd", "bus_record.vhd", "decode_loop.vhd", "rom_walk.vhd", "scan_sync.vhd",
    "record_positions.vhd", "qualified_actuals.vhd", "aggregate_operands.vhd", "element_parts.vhd",
    "next_counts.vhd", "range_aggregates.vhd", "table_generics.vhd", "next_then_exit.vhd", "rom_match.vhd",
    "nested_clock.vhd", "string_generics.vhd", "generic_constants.vhd", "shift_amounts.vhd",
    "deferred_constants.vhd", "signed_divide.vhd", "formal_conversions.vhd", "sim_only_code.vhd",
    "real_widths.vhd", "null_generics.vhd", "shift_signed_amounts.vhd", "skipped_exits.vhd",
    "negative_tables.vhd", "subtype_sums.vhd", "component_defaults.vhd", "return_lengths.vhd",
    "aggregate_pieces.vhd", "alias_parts.vhd", "record_others.vhd", "aggregate_directions.vhd", "rotate_wide_amounts.vhd",
    "numeric_rotations.vhd", "scalar_pieces.vhd", "vector_elements.vhd", "aggregate_targets.vhd", "outer_next.vhd",
    "out_formals.vhd", "exit_conditions.vhd"
};

class ConstructsDesign : public ::testing::TestWithParam<const char *> {};

TEST_P(ConstructsDesign, CompilesToItsEnd)
{
    run_result_t r = compile_fixture(road_path(GetParam()));
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
}

std::string design_case_name(const ::testing::TestParamInfo<const char *> &info)
{
    std::string name;
    for (const char *c = info.param; *c && *c != '.'; c++)
        name += std::isalnum((unsigned char)*c) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ConstructsProgram, ConstructsDesign, ::testing::ValuesIn(compiled_designs), design_case_name);

// For-generate and if-generate, instances with a generic, a selected
// assignment on an enumeration port, an element chosen by an integer port.
TEST_F(Constructs, GenerateInstancesAndScalarPorts)
{
    network_t *n = network_of(road_path("gen_inst.vhd"), "gen_inst");
    ASSERT_NE(n, nullptr) << why;
    expect_function(n, join(join(join(bus("a", 4), bus("b", 4)), bus("mode", 2)), bus("n", 2)),
                    join(join(join(bus("y", 4), bus("ny", 4)), bus("m", 4)), {"sel"}), [](values_t &in) {
                        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4), mode = bus_value(in, "mode", 2);
                        values_t out;
                        set_bus(out, "y", 4, a & b);
                        set_bus(out, "ny", 4, ~(a & b) & 15);
                        if (mode < 3)
                            set_bus(out, "m", 4, mode == 0 ? a & b : mode == 1 ? a | b : a ^ b);
                        out["sel"] = (a >> bus_value(in, "n", 2)) & 1;
                        return out;
                    });
}

// A record port (lo is its bits 1 and 0, hi bit 2), a constant table of
// vectors indexed by an integer, an aggregate with others.
TEST_F(Constructs, RecordsAndArraysOfVectors)
{
    network_t *n = network_of(road_path("records.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("p", 3), bus("k", 2)), join(join(bus("q", 3), bus("t", 3)), bus("o", 6)),
                       [](values_t &in) {
                           int p = bus_value(in, "p", 3), table[4] = {1, 2, 4, 7};
                           values_t out;
                           set_bus(out, "q", 3, (p >> 1 & 1) | (p & 1) << 1 | (~p & 4));
                           set_bus(out, "t", 3, table[bus_value(in, "k", 2)]);
                           set_bus(out, "o", 6, 32 | (p >> 2 & 1));
                           return out;
                       });
}

// Positional record aggregates match elements by their place in the
// record, whatever was declared before the record type.
TEST_F(Constructs, PositionalRecordAggregates)
{
    network_t *n = network_of(road_path("record_positions.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(std::vector<std::string>{"a", "b"}, bus("v", 2)), join(bus("y", 5), bus("z", 4)),
                       [](values_t &in) {
                           int a = in["a"], b = in["b"], v = bus_value(in, "v", 2);
                           // zf, nf, code, cf
                           int zf = 0, nf = 1, code = 2, cf = 0;
                           if (a || b) {
                               zf = a;
                               nf = b;
                               code = v;
                               cf = a ^ b;
                           }
                           values_t out;
                           set_bus(out, "y", 5, zf << 4 | nf << 3 | code << 1 | cf);
                           int swapped = (code & 1) << 1 | code >> 1;
                           set_bus(out, "z", 4, nf << 3 | zf << 2 | swapped);
                           return out;
                       });
}

// A qualified string or aggregate of an unconstrained type, as an actual of
// a subprogram with unconstrained formals, takes its operand's length.
TEST_F(Constructs, QualifiedActualsOfUnconstrainedTypes)
{
    network_t *n = network_of(road_path("qualified_actuals.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("r", 4), bus("s", 4)),
                       join(join(join(bus("n1", 5), bus("n2", 5)), bus("n3", 5)), join({"b1", "b2"}, bus("y", 4))),
                       [](values_t &in) {
                           int r = bus_value(in, "r", 4), s = bus_value(in, "s", 4);
                           if (s >= 8)
                               s -= 16;
                           values_t out;
                           set_bus(out, "n1", 5, 3);
                           set_bus(out, "n2", 5, -3 & 31);
                           // A named aggregate of an unconstrained type ranges
                           // the index subtype's way: 0 to 3, index 0 leftmost.
                           set_bus(out, "n3", 5, 7);
                           out["b1"] = r == 3;
                           out["b2"] = s < -2;
                           set_bus(out, "y", 4, (r + 5) & 15);
                           return out;
                       });
}

TEST_F(Constructs, AggregatesAsOperatorOperands)
{
    network_t *n = network_of(road_path("aggregate_operands.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("r", 4), bus("s", 4)), join({"b1", "b2", "b3"}, bus("y", 4)), [](values_t &in) {
        int r = bus_value(in, "r", 4), s = bus_value(in, "s", 4);
        if (s >= 8)
            s -= 16;
        values_t out;
        out["b1"] = r == 15;
        out["b2"] = r == 1;
        out["b3"] = s < -4;
        set_bus(out, "y", 4, (r + 6) & 15);
        return out;
    });
}

// An aggregate beside a vector in "&" is a piece of its own length, on
// either side; one of named choices is bounded by them, ascending like the
// natural index: (7 downto 5 => c, 4 => d) is 4 to 7, d leftmost, and given
// to an unconstrained formal v'low is 6 and v'left 8.
TEST_F(Constructs, AggregatesAsConcatenationPieces)
{
    network_t *n = network_of(road_path("aggregate_pieces.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), {"c", "d"}),
                       join(join(join(bus("y", 8), bus("z", 6)), bus("w", 8)), join(bus("lo", 4), bus("hi", 4))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), c = in["c"], d = in["d"];
                           values_t out;
                           set_bus(out, "y", 8, d << 7 | (c ? 0x70 : 0) | a);
                           set_bus(out, "z", 6, a << 2 | c << 1 | !d);
                           set_bus(out, "w", 8, d << 7 | c << 6 | a << 2 | ((c ^ d) ? 3 : 0));
                           set_bus(out, "lo", 4, 6);
                           set_bus(out, "hi", 4, 10);
                           return out;
                       });
}

// An aggregate target of a qualified value of an unconstrained type takes
// the value's elements in order, for signals and variables.
TEST_F(Constructs, AggregateTargetsOfQualifiedValues)
{
    network_t *n = network_of(road_path("aggregate_targets.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 3), {"o0", "o1", "p0", "p1", "p2", "q0", "q1"}, [](values_t &in) {
        values_t out;
        out["o1"] = 0;
        out["o0"] = 1;
        out["p2"] = in["a<0>"];
        out["p1"] = in["a<2>"];
        out["p0"] = in["a<1>"];
        out["q1"] = in["a<1>"];
        out["q0"] = 0;
        return out;
    });
}

// A vector literal beside a slice of an array of vectors is one element of
// the concatenation (x"5" after p(1 to 1) makes the pair (b, 5)).
TEST_F(Constructs, VectorLiteralsAsElements)
{
    network_t *n = network_of(road_path("vector_elements.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const char *o : {"y0", "y1", "z0", "z1", "w0", "w1", "u0", "u1", "v0", "v1"})
        outputs = join(outputs, bus(o, 4));
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), outputs, [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        values_t out;
        set_bus(out, "y0", 4, b);
        set_bus(out, "y1", 4, 5);
        set_bus(out, "z0", 4, 9);
        set_bus(out, "z1", 4, a);
        set_bus(out, "w0", 4, 6);
        set_bus(out, "w1", 4, b);
        set_bus(out, "u0", 4, b);
        set_bus(out, "u1", 4, 3);
        set_bus(out, "v0", 4, a);
        set_bus(out, "v1", 4, 12);
        return out;
    });
}

// An aggregate beside a scalar in "&" ('0' & (n downto 0 => '1')) is an
// array piece typed by the context, on either side, of any length.
TEST_F(Constructs, AggregatesBesideScalarsInConcatenations)
{
    network_t *n = network_of(road_path("scalar_pieces.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"c", "d"}, join(join(bus("y", 8), bus("z", 4)), join(bus("u", 6), bus("s", 6))),
                       [](values_t &in) {
                           int c = in["c"], d = in["d"];
                           values_t out;
                           set_bus(out, "y", 8, 0x80 | (c ? 0x7f : 0));
                           set_bus(out, "z", 4, (d ? 12 : 0) | c << 1);
                           set_bus(out, "u", 6, d << 5 | (c ? 31 : 0));
                           set_bus(out, "s", 6, c ? 31 : 62 | d);
                           return out;
                       });
}

// Of a descending index subtype (9 downto 0), (c, d) is 9 downto 8 and
// (c, d, c) 9 downto 7; (5 downto 2 => c) is 5 downto 2.
TEST_F(Constructs, AggregatesOfDescendingIndexSubtypes)
{
    network_t *n = network_of(road_path("aggregate_directions.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"c", "d"}, join(join(join(bus("l1", 4), bus("l2", 4)), join(bus("r2", 4), bus("l3", 4))), bus("r3", 4)),
                       [](values_t &) {
                           values_t out;
                           set_bus(out, "l1", 4, 5);
                           set_bus(out, "l2", 4, 9);
                           set_bus(out, "r2", 4, 7);
                           set_bus(out, "l3", 4, 5);
                           set_bus(out, "r3", 4, 3);
                           return out;
                       });
}

// Aliases of a slice or an element of a record element, of a signal, of an
// element of an array of records and of a variable written through one.
TEST_F(Constructs, AliasesOfRecordElementParts)
{
    network_t *n = network_of(road_path("alias_parts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("d", 8), {"s"}), join(join(bus("y", 8), {"z"}), bus("w", 8)), [](values_t &in) {
        int d = bus_value(in, "d", 8), s = in["s"];
        values_t out;
        set_bus(out, "y", 8, (d & 15) << 4 | d >> 4);
        out["z"] = d >> 7 & 1;
        int vf = s ? (d & 0xc3) | 9 << 2 : d;
        set_bus(out, "w", 8, (vf & 0xfc) | (d >> 1 & 3));
        return out;
    });
}

// An aggregate given by others, or by a choice of two names, to record
// elements of different lengths fills each element to its own length.
TEST_F(Constructs, RecordOthersOfDifferentLengths)
{
    network_t *n = network_of(road_path("record_others.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("d", 5), {"s"}), join(join(bus("y", 10), bus("z", 10)), bus("w", 10)),
                       [](values_t &in) {
                           int d = bus_value(in, "d", 5), s = in["s"];
                           values_t out;
                           set_bus(out, "y", 10, 31);
                           set_bus(out, "z", 10, d << 5 | (s ? 31 : 0));
                           set_bus(out, "w", 10, s && (d & 1) ? 31 : 0);
                           return out;
                       });
}

// Aggregates ranged by an object's 'range or 'reverse_range or by a
// generic's bounds, given to operators and functions of unconstrained
// formals inside an instance whose width is not the generic's default;
// the empty string on either side of a bit adds no element.
TEST_F(Constructs, AggregatesRangedAtElaboration)
{
    network_t *n = network_of(road_path("range_aggregates.vhd"), "range_aggregates");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("a", 3), bus("u", 3)), {"ci"}),
                       join(join(join({"zu", "za", "ones"}, bus("inv", 3)), join(bus("rev", 3), bus("sum", 3))),
                            bus("pair", 2)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 3), u = bus_value(in, "u", 3), ci = in["ci"];
                           values_t out;
                           out["zu"] = u == 0;
                           out["za"] = a == 0;
                           out["ones"] = a == 7;
                           set_bus(out, "inv", 3, ~a & 7);
                           set_bus(out, "rev", 3, a);
                           set_bus(out, "sum", 3, (a + u + ci) & 7);
                           set_bus(out, "pair", 2, ci << 1 | (a & 1));
                           return out;
                       });
}

// A next before an exit in the same loop body, both on run-time
// conditions: an iteration its next leaves does not take its exit.
TEST_F(Constructs, NextBeforeExitInOneBody)
{
    network_t *n = network_of(road_path("next_then_exit.vhd"), "next_then_exit");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(bus("k1", 2), bus("k2", 3)), [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        int k = 0;
        for (int i = 0; i <= 3; i++) {
            if (!(a >> i & 1))
                continue;
            k = i;
            if (b >> i & 1)
                break;
        }
        int count = 0;
        for (int i = 3; i >= 0; i--) {
            if (a >> i & 1)
                continue;
            count++;
            if (!(b >> i & 1))
                break;
        }
        values_t out;
        set_bus(out, "k1", 2, k);
        set_bus(out, "k2", 3, count);
        return out;
    });
}

// An exit, a next or a return with no condition, after a run-time exit or
// next in the same body that may send control on inside the same loop: it
// is taken only where that one was not (a loop, an outer loop after an
// inner loop's exit, a function's returns, a next of an outer loop after
// an inner loop's next).
TEST_F(Constructs, AlwaysTakenExitsAfterRunTimeOnes)
{
    network_t *n = network_of(road_path("skipped_exits.vhd"), "skipped_exits");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("m", 4), join(join(join(bus("first", 4), bus("clear", 4)), bus("picks", 4)), bus("tail", 4)),
                       [](values_t &in) {
                           int m = bus_value(in, "m", 4);
                           int first = 0, clear = 0, picks = 10, tail = 0;
                           for (int i = 0; i < 4; i++)
                               if (m >> i & 1) {
                                   first = 1 << i;
                                   break;
                               }
                           for (int i = 0; i < 4; i++)
                               if (!(m >> i & 1)) {
                                   clear = 1 << i;
                                   break;
                               }
                           for (int i = 0; i < 4; i++)
                               if (m >> (3 - i) & 1) {
                                   picks = (m >> i & 1) ? m : ~m & 15;
                                   break;
                               }
                           for (int i = 0; i < 4; i++)
                               if (m >> i)
                                   tail |= 1 << i;
                           values_t out;
                           set_bus(out, "first", 4, first);
                           set_bus(out, "clear", 4, clear);
                           set_bus(out, "picks", 4, picks);
                           set_bus(out, "tail", 4, tail);
                           return out;
                       });
}

// Constant tables indexed from below zero (a range around zero, one mostly
// below, one wholly below) read at a two's complement run-time index.
TEST_F(Constructs, TablesIndexedBelowZero)
{
    network_t *n = network_of(road_path("negative_tables.vhd"), "negative_tables");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("k", 3), join(join(bus("mid", 3), bus("left", 4)), bus("neg", 2)), [](values_t &in) {
        int k = bus_value(in, "k", 3);
        int i = k >= 4 ? k - 8 : k;
        const int mids[5] = {5, 3, 0, 6, 7}, lefts[6] = {9, 3, 12, 5, 14, 7}, negs[4] = {1, 3, 2, 0};
        values_t out;
        set_bus(out, "mid", 3, i >= -2 && i <= 2 ? mids[i + 2] : 4);
        set_bus(out, "left", 4, i <= 1 ? lefts[i + 4] : 0);
        set_bus(out, "neg", 2, i < 0 ? negs[i + 4] : 3);
        return out;
    });
}

// Whole values given to arrays whose index range goes below zero reach every
// element, not only the leftmost one.
TEST_F(Constructs, WholeValuesOfArraysIndexedBelowZero)
{
    network_t *n = network_of(road_path("negative_arrays.vhd"), "negative_arrays");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs;
    for (const char *name : {"pos", "nam", "oth", "conv", "copy", "var", "wide"})
        outs = join(outs, bus(name, 4));
    outs.push_back("at");
    expect_truth_table(n, join(bus("d", 4), bus("k", 2)), outs, [](values_t &in) {
        int d = bus_value(in, "d", 4), k = bus_value(in, "k", 2);
        auto bit = [&](int i) { return d >> i & 1; };
        // pos lists a(-2) .. a(1), which the aggregate fills with d(0) .. d(3).
        int reversed = bit(0) << 3 | bit(1) << 2 | bit(2) << 1 | bit(3);
        values_t out;
        set_bus(out, "pos", 4, reversed);
        set_bus(out, "nam", 4, bit(3) << 3 | bit(0) << 2 | bit(2) << 1 | bit(1));
        set_bus(out, "oth", 4, bit(1) << 3 | bit(1) << 2 | bit(2) << 1 | bit(1));
        set_bus(out, "conv", 4, d);
        set_bus(out, "copy", 4, reversed);
        set_bus(out, "var", 4, reversed);
        set_bus(out, "wide", 4, (d & 3) << 2 | d >> 2);
        out["at"] = bit(k);
        return out;
    });
}

// A function and a procedure over unconstrained parameters ('range,
// 'length, 'high), concatenation, shifts.
TEST_F(Constructs, SubprogramsAttributesConcatenationShifts)
{
    network_t *n = network_of(road_path("subprog.vhd"));
    ASSERT_NE(n, nullptr) << why;
    auto parity = [](int v) { return __builtin_popcount((unsigned)v) & 1; };
    expect_truth_table(n, join(bus("a", 4), bus("b", 6)),
                       join(join(join(join(bus("ra", 4), bus("c", 10)), bus("s1", 4)), bus("s2", 4)), {"pa", "pb", "h"}),
                       [&](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 6), ra = 0;
                           for (int i = 0; i < 4; i++)
                               ra |= (a >> (3 - i) & 1) << i;
                           values_t out;
                           set_bus(out, "ra", 4, ra);
                           set_bus(out, "c", 10, a << 6 | b);
                           set_bus(out, "s1", 4, a << 1 & 15);
                           set_bus(out, "s2", 4, a >> 2);
                           out["pa"] = parity(a);
                           out["pb"] = parity(b);
                           out["h"] = a >> 3 & 1;
                           return out;
                       });
}

// numeric_std comparisons, resize, to_integer and to_unsigned; a case on
// a vector.
TEST_F(Constructs, NumericStdConversionsAndComparisons)
{
    network_t *n = network_of(road_path("numeric_ops.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)),
                       join(join(join(join(bus("wide", 6), bus("idx", 4)), bus("k", 4)), bus("dec", 4)), {"lt", "eq"}),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
                           values_t out;
                           set_bus(out, "wide", 6, a);
                           set_bus(out, "idx", 4, a);
                           set_bus(out, "k", 4, 5);
                           set_bus(out, "dec", 4, 1 << (b & 3));
                           out["lt"] = a < b;
                           out["eq"] = a == b;
                           return out;
                       });
}

// Variables of a clocked process with an asynchronous reset: a shift
// register and a saturating count of ones, read by signal assignments after
// the clocked branch.
TEST_F(Constructs, VariablesOfAClockedProcess)
{
    network_t *n = network_of(road_path("clocked_var.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs{{{"clk", 1}, {"rst", 1}, {"d", 0}}};
    unsigned seed = 11;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"clk", 1}, {"rst", (seed >> 16) % 9 == 0}, {"d", (seed >> 20) & 1}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int sh = 0, ones = 0;
    for (size_t i = 1; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        if (in["rst"])
            sh = ones = 0;
        ASSERT_EQ(bus_value(trace[i], "q", 4), sh) << "cycle " << i;
        ASSERT_EQ(bus_value(trace[i], "ones", 3), ones) << "cycle " << i;
        if (!in["rst"]) {
            sh = (sh << 1 | in["d"]) & 15;
            if (in["d"] && ones < 7)
                ones++;
        }
    }
}

int signed4(int v) { return v & 8 ? v - 16 : v; }

// The net of element k of an ascending vector (left to left+n-1), numbered
// over the same range from the rightmost element.
std::string element(const std::string &name, int n, int left, int k)
{
    return name + "<" + std::to_string(left + (left + n - 1) - k) + ">";
}

TEST_F(Constructs, NumericStdSignedAndUnsigned)
{
    network_t *n = network_of(road_path("numeric_signed.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(bus("s", 4), {"lt", "gz"}), [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        values_t out;
        set_bus(out, "s", 4, (a + b) & 15);
        out["lt"] = signed4(a) < signed4(b);
        out["gz"] = signed4(a) > 0;
        return out;
    });
    expect_truth_table(n, join(bus("x", 4), bus("y", 4)),
                       join(join(join(join(join(bus("p", 8), bus("sl", 4)), bus("sr", 4)), bus("v", 4)), bus("u", 4)), {"c5"}),
                       [](values_t &in) {
                           int x = bus_value(in, "x", 4), y = bus_value(in, "y", 4);
                           values_t out;
                           set_bus(out, "p", 8, x * y);
                           set_bus(out, "sl", 4, x << 1 & 15);
                           set_bus(out, "sr", 4, x >> 2);
                           set_bus(out, "v", 4, (x + 3) & 15);
                           set_bus(out, "u", 4, (y - 1) & 15);
                           out["c5"] = x < 5;
                           return out;
                       });
}

TEST_F(Constructs, IntegerPorts)
{
    network_t *n = network_of(road_path("int_ports.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 3), bus("b", 3)), join(join(join(bus("s", 4), bus("d", 4)), bus("m", 3)), {"eq"}),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 3), b = bus_value(in, "b", 3);
                           values_t out;
                           set_bus(out, "s", 4, a + b);
                           set_bus(out, "d", 4, (a - b) & 15);
                           set_bus(out, "m", 3, a > b ? a : b);
                           out["eq"] = a == b;
                           return out;
                       });
}

TEST_F(Constructs, LoopsWithExit)
{
    network_t *n = network_of(road_path("loops.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 8), join(join(bus("cnt", 4), bus("first_one", 4)), bus("r", 8)), [](values_t &in) {
        int a = bus_value(in, "a", 8), first = 8, r = 0;
        for (int i = 7; i >= 0; i--)
            if (a >> i & 1)
                first = i;
        for (int i = 0; i < 8; i++)
            r |= (a >> (7 - i) & 1) << i;
        values_t out;
        set_bus(out, "cnt", 4, __builtin_popcount((unsigned)a));
        set_bus(out, "first_one", 4, first);
        set_bus(out, "r", 8, r);
        return out;
    });
}

TEST_F(Constructs, RecordResultAndRotations)
{
    network_t *n = network_of(road_path("record_fn.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> v, outs{"s", "c"};
    for (int k = 0; k < 4; k++) {
        v.push_back(element("v", 4, 0, k));
        outs.push_back(element("rl", 4, 0, k));
        outs.push_back(element("rr", 4, 0, k));
    }
    expect_truth_table(n, join({"a", "b"}, v), outs, [](values_t &in) {
        values_t out;
        out["s"] = in["a"] ^ in["b"];
        out["c"] = in["a"] & in["b"];
        for (int k = 0; k < 4; k++) {
            out[element("rl", 4, 0, k)] = in[element("v", 4, 0, (k + 1) % 4)];
            out[element("rr", 4, 0, k)] = in[element("v", 4, 0, (k + 3) % 4)];
        }
        return out;
    });
}

// Shifts and rotations by amounts that are inputs: every amount of the
// range against the integer model, past the width and within it.
TEST_F(Constructs, ShiftsByAmountsThatAreInputs)
{
    network_t *n = network_of(road_path("shift_amounts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs = join(join(bus("y1", 6), bus("y2", 6)), join(bus("y3", 6), bus("y4", 6)));
    expect_truth_table(n, join(join(bus("a", 6), bus("n", 3)), bus("m", 2)), outs, [](values_t &in) {
        int a = bus_value(in, "a", 6), k = bus_value(in, "n", 3), j = bus_value(in, "m", 2);
        auto rotate_left = [](int v, int by) { by %= 6; return ((v << by) | (v >> ((6 - by) % 6))) & 63; };
        values_t out;
        set_bus(out, "y1", 6, (a << k) & 63);
        set_bus(out, "y2", 6, rotate_left(a, (6 - k % 6) % 6));
        set_bus(out, "y3", 6, a >> j);
        set_bus(out, "y4", 6, rotate_left(a, j));
        return out;
    });
}

// Rotations by an amount of type natural: every value of the four-bit
// source against the integer model, rotating a five-bit vector round more
// than once. (The rotator was a table of every amount of the range: 2^31
// of them.)
TEST_F(Constructs, RotationsByANaturalAmount)
{
    network_t *n = network_of(road_path("rotate_wide_amounts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 5), bus("b", 4)), join(bus("y1", 5), bus("y2", 5)), [](values_t &in) {
        int a = bus_value(in, "a", 5), k = bus_value(in, "b", 4) % 5;
        auto rotate_left = [](int v, int by) { return ((v << by) | (v >> ((5 - by) % 5))) & 31; };
        values_t out;
        set_bus(out, "y1", 5, rotate_left(a, k));
        set_bus(out, "y2", 5, rotate_left(a, (5 - k) % 5));
        return out;
    });
}

// numeric_std's rotations by run-time amounts against the integer model:
// natural amounts past the width (which is not a power of two) and integer
// amounts below zero.
TEST_F(Constructs, NumericStdRotationsByRunTimeAmounts)
{
    network_t *n = network_of(road_path("numeric_rotations.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> ins = join(bus("a", 5), join(bus("u", 4), bus("k", 3)));
    std::vector<std::string> outs = join(join(bus("y1", 5), bus("y2", 5)), join(bus("y3", 5), bus("z1", 5)));
    expect_truth_table(n, ins, outs, [](values_t &in) {
        int a = bus_value(in, "a", 5), u = bus_value(in, "u", 4);
        int k = bus_value(in, "k", 3);
        if (k >= 4)
            k -= 8;
        auto rotate_left = [](int v, int by) {
            by = ((by % 5) + 5) % 5;
            return ((v << by) | (v >> ((5 - by) % 5))) & 31;
        };
        values_t out;
        set_bus(out, "y1", 5, rotate_left(a, u));
        set_bus(out, "y2", 5, rotate_left(a, -u));
        set_bus(out, "y3", 5, rotate_left(a, k));
        set_bus(out, "z1", 5, rotate_left(a, -k));
        return out;
    });
}

// Shifts and rotations by run-time amounts whose range holds negative
// values: a negative amount goes the other way, an amount past the width
// clears the vector (sll, srl) or fills it with the end bit (sla, sra), and
// a rotation goes round modulo the width. The model works element by
// element on the bits.
TEST_F(Constructs, ShiftsByAmountsThatMayBeNegative)
{
    network_t *n = network_of(road_path("shift_signed_amounts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs;
    for (const char *name : {"y1", "y2", "y3", "y4", "y5", "y6", "z1", "z2"})
        outs = join(outs, bus(name, 6));
    // The amounts are two's complement: n of 5 bits, m of 2.
    expect_function(n, join(join(bus("a", 6), bus("n", 5)), bus("m", 2)), outs, [](values_t &in) {
        int a = bus_value(in, "a", 6), k = bus_value(in, "n", 5), j = bus_value(in, "m", 2);
        if (k >= 16)
            k -= 32;
        if (j >= 2)
            j -= 4;
        auto bit = [a](int i) { return (a >> i) & 1; };
        // Element i of the result takes element i - by of the operand (by > 0
        // moves towards the left end), or the fill outside the vector.
        auto moved = [&](int by, int fill) {
            int r = 0;
            for (int i = 0; i < 6; i++) {
                int from = i - by;
                r |= (from >= 0 && from < 6 ? bit(from) : fill) << i;
            }
            return r;
        };
        auto arith = [&](int by) { return moved(by, by > 0 ? bit(0) : bit(5)); };
        auto rotated = [&](int by) {
            int r = 0;
            for (int i = 0; i < 6; i++)
                r |= bit(((i - by) % 6 + 6) % 6) << i;
            return r;
        };
        values_t out;
        if (k >= -9 && k <= 9) {
            set_bus(out, "y1", 6, moved(k, 0));
            set_bus(out, "y2", 6, moved(-k, 0));
            set_bus(out, "y3", 6, arith(k));
            set_bus(out, "y4", 6, arith(-k));
            set_bus(out, "y5", 6, rotated(k));
            set_bus(out, "y6", 6, rotated(-k));
        }
        if (j >= -1 && j <= 0) {
            set_bus(out, "z1", 6, moved(j, 0));
            set_bus(out, "z2", 6, rotated(-j));
        }
        return out;
    });
}

// A register file written on the clock and read combinationally.
TEST_F(Constructs, RegisterFileOfAnArraySignal)
{
    network_t *n = network_of(road_path("regfile.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 3;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        // Every word is written once in the first four cycles.
        set_std_logic(n, v, "we", i < 4 || (seed >> 16) % 3 == 0);
        set_bus(v, "wa", 2, i < 4 ? i : (seed >> 18) & 3);
        set_bus(v, "ra", 2, (seed >> 21) & 3);
        set_bus(v, "d", 3, (seed >> 24) & 7);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int mem[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        if (i >= 4) {
            ASSERT_EQ(bus_value(trace[i], "q", 3), mem[bus_value(in, "ra", 2)]) << "cycle " << i;
        }
        if (std_logic_level(n, in, "we") == 1)
            mem[bus_value(in, "wa", 2)] = bus_value(in, "d", 3);
    }
}

// An entity instantiated by name with a generic width of six.
TEST_F(Constructs, EntityInstanceWithGenericWidth)
{
    network_t *n = network_of(road_path("generic_reg.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 9;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "rst", i == 0 || (seed >> 16) % 7 == 0);
        set_bus(v, "d", 6, (seed >> 19) & 63);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int q = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        bool rst = std_logic_level(n, in, "rst") == 1;
        if (rst)
            q = 0;
        ASSERT_EQ(bus_value(trace[i], "q", 6), q) << "cycle " << i;
        if (!rst)
            q = bus_value(in, "d", 6);
    }
}

TEST_F(Constructs, VectorAttributesSlicesAndConcatenation)
{
    network_t *n = network_of(road_path("vec_attrs.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs = join(join(bus("lo", 2), bus("hi", 2)), {"z"});
    for (int k = 0; k < 4; k++)
        outs.push_back(element("rv", 4, 0, k));
    for (int k = 1; k <= 2; k++)
        outs.push_back(element("sa", 2, 1, k));
    for (int k = 0; k < 6; k++)
        outs.push_back(element("cat", 6, 0, k));
    expect_truth_table(n, bus("a", 4), outs, [](values_t &in) {
        int a = bus_value(in, "a", 4);
        auto bit = [&](int i) { return a >> i & 1; };
        values_t out;
        out["z"] = a == 0;
        set_bus(out, "lo", 2, a & 3);
        set_bus(out, "hi", 2, a >> 2);
        for (int k = 0; k < 4; k++)
            out[element("rv", 4, 0, k)] = bit(k);
        // asc(k) is a(3 - k).
        out[element("sa", 2, 1, 1)] = bit(2);
        out[element("sa", 2, 1, 2)] = bit(1);
        int cat[6] = {bit(3), bit(2), bit(3), bit(2), bit(1), bit(0)};
        for (int k = 0; k < 6; k++)
            out[element("cat", 6, 0, k)] = cat[k];
        return out;
    });
}

TEST_F(Constructs, ProcedureOutParametersAndNamedAssociation)
{
    network_t *n = network_of(road_path("proc_out.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 3), bus("b", 3)), join(join(bus("s", 3), bus("e", 3)), {"c"}), [](values_t &in) {
        int a = bus_value(in, "a", 3), b = bus_value(in, "b", 3);
        values_t out;
        set_bus(out, "s", 3, (a + b) & 7);
        out["c"] = a + b > 7;
        set_bus(out, "e", 3, (a & 1) | (a >> 2 & 1) << 1 | (b >> 1 & 1) << 2);
        return out;
    });
}

TEST_F(Constructs, WaitUntilStateRegisterAndIntegerCounter)
{
    network_t *n = network_of(road_path("wait_fsm.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 13;
    for (int i = 0; i < 60; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "rst", i == 0 || (seed >> 16) % 11 == 0);
        set_std_logic(n, v, "go", (seed >> 20) & 1);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int st = 0, count = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        if (i > 0) {
            ASSERT_EQ(bus_value(trace[i], "state_out", 2), st) << "cycle " << i;
            ASSERT_EQ(bus_value(trace[i], "cnt", 4), count) << "cycle " << i;
        }
        bool rst = std_logic_level(n, in, "rst") == 1;
        st = rst ? 0 : st == 0 ? (std_logic_level(n, in, "go") == 1 ? 1 : 0) : (st + 1) & 3;
        count = rst || count == 9 ? 0 : count + 1;
    }
}

TEST_F(Constructs, ArrayOfRecordsAndTwoDimensionalConstant)
{
    network_t *n = network_of(road_path("rec_array.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 2), {"f", "k"}), join(bus("o", 2), {"of1", "g"}), [](values_t &in) {
        int a = bus_value(in, "a", 2), k = in["k"];
        values_t out;
        set_bus(out, "o", 2, k ? ~a & 3 : a);
        out["of1"] = !in["f"];
        out["g"] = k;
        return out;
    });
}

TEST_F(Constructs, StdLogicUnsignedAndArith)
{
    network_t *n = network_of(road_path("slv_arith.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(join(join(bus("s", 4), bus("i", 4)), bus("v", 4)), {"gt"}),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
                           values_t out;
                           set_bus(out, "s", 4, (a + b) & 15);
                           set_bus(out, "i", 4, a);
                           set_bus(out, "v", 4, (b + 1) & 15);
                           out["gt"] = a > b;
                           return out;
                       });
}

TEST_F(Constructs, NumericStdDivisionModShiftAndSignedProduct)
{
    network_t *n = network_of(road_path("numeric_more.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(join(join(bus("q", 4), bus("m", 2)), bus("h", 4)), bus("sh", 4)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
                           values_t out;
                           set_bus(out, "q", 4, a / 2);
                           set_bus(out, "m", 2, b % 4);
                           set_bus(out, "h", 4, (a + b) & 15);
                           set_bus(out, "sh", 4, a << 1 & 15);
                           return out;
                       });
    expect_truth_table(n, join(bus("x", 4), bus("y", 4)), bus("ms", 8), [](values_t &in) {
        values_t out;
        set_bus(out, "ms", 8, signed4(bus_value(in, "x", 4)) * signed4(bus_value(in, "y", 4)) & 255);
        return out;
    });
}

TEST_F(Constructs, WholeVectorDefaultOverriddenBySlices)
{
    network_t *n = network_of(road_path("defaults.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("dv", 4), bus("o", 8), [](values_t &in) {
        values_t out;
        set_bus(out, "o", 8, 128 | bus_value(in, "dv", 4));
        return out;
    });
}

TEST_F(Constructs, ConversionsAndMixedDirections)
{
    network_t *n = network_of(road_path("conversions.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> a;
    for (int j = 0; j < 4; j++)
        a.push_back(element("a", 4, 0, j));
    expect_truth_table(n, join(join(a, bus("b", 4)), bus("s", 4)),
                       join(join(join(join(join(bus("y", 4), bus("bv", 4)), bus("sv", 4)), bus("rs", 6)), bus("ts", 4)),
                            bus("ti", 4)),
                       [](values_t &in) {
                           int av = 0; // a as a number, a(0) leftmost
                           for (int j = 0; j < 4; j++)
                               av |= in[element("a", 4, 0, j)] << (3 - j);
                           int b = bus_value(in, "b", 4), s = bus_value(in, "s", 4);
                           values_t out;
                           set_bus(out, "y", 4, av & b);
                           set_bus(out, "bv", 4, b);
                           set_bus(out, "sv", 4, av);
                           set_bus(out, "rs", 6, signed4(s) & 63);
                           set_bus(out, "ts", 4, -3 & 15);
                           set_bus(out, "ti", 4, s);
                           return out;
                       });
}

TEST_F(Constructs, CaseChoicesRangesAlternativesAndNull)
{
    network_t *n = network_of(road_path("choices.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("k", 3), bus("sel", 2)), join(bus("w", 2), {"y", "z"}), [](values_t &in) {
        int k = bus_value(in, "k", 3), sel = bus_value(in, "sel", 2);
        values_t out;
        out["y"] = k <= 2 || k == 5 || k == 7;
        out["z"] = sel == 0 || sel == 3;
        set_bus(out, "w", 2, sel == 1 ? 2 : sel == 2 ? 0 : sel);
        return out;
    });
}

TEST_F(Constructs, GenerateOverAGenericWidth)
{
    network_t *n = network_of(road_path("generic_chain.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 5), join(bus("y", 5), {"par"}), [](values_t &in) {
        int a = bus_value(in, "a", 5);
        values_t out;
        set_bus(out, "y", 5, a ^ 0x15);
        out["par"] = __builtin_popcount((unsigned)a) & 1;
        return out;
    });
}

TEST_F(Constructs, LocalOfTheParametersRange)
{
    network_t *n = network_of(road_path("range_local.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> a, ra;
    for (int j = 0; j < 4; j++) {
        a.push_back(element("a", 4, 0, j));
        ra.push_back(element("ra", 4, 0, j));
    }
    expect_truth_table(n, join(a, bus("b", 4)), join(ra, bus("rb", 4)), [](values_t &in) {
        values_t out;
        for (int j = 0; j < 4; j++) {
            out[element("ra", 4, 0, j)] = in[element("a", 4, 0, 3 - j)];
            out["rb<" + std::to_string(j) + ">"] = in["b<" + std::to_string(3 - j) + ">"];
        }
        return out;
    });
}

TEST_F(Constructs, ConstantsOfFunctionCallsAndWhileLoops)
{
    network_t *n = network_of(road_path("const_fn.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 8), join(join(join(bus("width", 4), bus("c_plus", 4)), bus("y", 4)), bus("halvings", 4)),
                       [](values_t &in) {
                           values_t out;
                           set_bus(out, "width", 4, 8);
                           set_bus(out, "c_plus", 4, 5);
                           set_bus(out, "y", 4, bus_value(in, "a", 8) >> 4);
                           set_bus(out, "halvings", 4, 6);
                           return out;
                       });
}

// Constants joined from literals and slices of other constants (once an
// internal error, whether or not the type was constrained), read at the
// architecture, in a process, from a package table and as a generic.
TEST_F(Constructs, ConstantsJoinedByConcatenation)
{
    network_t *n = network_of(road_path("const_concat.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 8), {"s"}),
                       join(join(join(join(join(bus("y", 8), bus("t", 4)), bus("u", 4)), bus("g", 4)), bus("m", 4)),
                            bus("len", 4)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 8), s = in["s"];
                           values_t out;
                           set_bus(out, "y", 8, a ^ 0xA5);
                           set_bus(out, "t", 4, 0xD);
                           set_bus(out, "u", 4, s ? 0xE : 0x1);
                           set_bus(out, "g", 4, s ? 0x2 : 0x3);
                           set_bus(out, "m", 4, a & 0x6);
                           set_bus(out, "len", 4, 8);
                           return out;
                       });
}

// String constants computed by functions from 'image of a parameter: the
// text of each call's own number (it was refused with 187 in a constant of
// the function, and read as the text of 1 in a return), through a nested
// call and an enumeration; a vector constant sized by a function call.
TEST_F(Constructs, TextConstantsOfFunctionParameters)
{
    network_t *n = network_of(road_path("const_text.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const std::string name = std::to_string((13 - 1) * 2) + "_slow", plain = std::to_string(13) + "x";
    expect_truth_table(n, bus("a", 6),
                       join(join(join(join(join(join(bus("len", 4), bus("c1", 8)), bus("c2", 8)), bus("c3", 8)),
                                      bus("c4", 8)),
                                 bus("digits", 4)),
                            bus("y", 6)),
                       [&](values_t &in) {
                           values_t out;
                           set_bus(out, "len", 4, (int)name.size());
                           set_bus(out, "c1", 8, name[0]);
                           set_bus(out, "c2", 8, name[1]);
                           set_bus(out, "c3", 8, name[2]);
                           set_bus(out, "c4", 8, name.back());
                           set_bus(out, "digits", 4, (int)plain.size());
                           set_bus(out, "y", 6, bus_value(in, "a", 6) ^ 0x3F);
                           return out;
                       });
}

// Actuals of instances read from the left whatever their direction: an
// ascending vector, a slice or an element of one, an instance output into
// an ascending signal (each was turned), elements of an array of vectors chained
// through a generate (refused with 400, the elements taken for each
// other's bits); a carry joined into unsigned'("0" & ci) (refused with
// 440). Pin <i> of an ascending port is its element 3 - i, so the bus
// reads its left element highest.
TEST_F(Constructs, InstanceActualsOfBothDirections)
{
    network_t *n = network_of(road_path("port_order.vhd"));
    ASSERT_NE(n, nullptr) << why;
    auto cell = [](int d) { return (~d & 8) | (d & 4) | (((d >> 1) ^ d) & 1) << 1 | 1; };
    expect_truth_table(n, join(join(bus("a", 4), bus("b", 4)), {"ci"}),
                       join(join(join(join(join(join(bus("y1", 4), bus("y2", 4)), bus("y3", 4)), bus("y4", 4)),
                                      bus("y5", 4)),
                                 bus("y6", 4)),
                            bus("sum", 5)),
                       [&](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4), s = a << 4 | b;
                           values_t out;
                           set_bus(out, "y1", 4, cell(s >> 2 & 15));
                           set_bus(out, "y2", 4, cell(b));
                           set_bus(out, "y3", 4, cell(cell(cell(a))));
                           set_bus(out, "y4", 4, cell(a) ^ cell(cell(a)));
                           set_bus(out, "y5", 4, cell(a));
                           auto b_at = [&](int k) { return b >> (3 - k) & 1; };
                           set_bus(out, "y6", 4, cell(b_at(1) << 3 | b_at(2) << 2 | b_at(0) << 1 | (a & 1)));
                           set_bus(out, "sum", 5, a + b + in["ci"]);
                           return out;
                       });
}

TEST_F(Constructs, PackageSizesTablesAndLiterals)
{
    network_t *n = network_of(road_path("pkg_sizes.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_function(n, join(bus("a", 8), bus("st", 2)), join(join(join(join(bus("w", 4), bus("o", 2)), bus("hx", 8)), bus("m", 8)), {"d"}),
                    [](values_t &in) {
                        int a = bus_value(in, "a", 8), st = bus_value(in, "st", 2), table[3] = {0, 1, 3};
                        values_t out;
                        set_bus(out, "w", 4, a & 15);
                        if (st < 3)
                            set_bus(out, "o", 2, table[st]);
                        set_bus(out, "hx", 8, 0xA5);
                        set_bus(out, "m", 8, 0xC0 | (a & 1));
                        out["d"] = a & 1;
                        return out;
                    });
}

// Deferred constants read in another design unit: each has the value of
// its full declaration in the package body, whatever its type.
TEST_F(Constructs, DeferredConstantsTakeTheirFullDeclarations)
{
    network_t *n = network_of(road_path("deferred_constants.vhd"), "deferred_constants");
    ASSERT_NE(n, nullptr) << why;
    expect_function(n, bus("d", 8),
                    join(join(join(join(join(join(bus("m", 8), {"hit"}), bus("pa", 4)), {"pb"}), bus("nb", 4)),
                              bus("t3", 6)),
                         bus("n1", 6)),
                    [](values_t &in) {
                        int d = bus_value(in, "d", 8);
                        values_t out;
                        set_bus(out, "m", 8, 0xA5 ^ d);
                        out["hit"] = d == 0xA5;
                        set_bus(out, "pa", 4, 9);
                        out["pb"] = 1;
                        set_bus(out, "nb", 4, 6);
                        set_bus(out, "t3", 6, 21);
                        set_bus(out, "n1", 6, 22);
                        return out;
                    });
}

// Out ports converted to their actuals' types on the formal side connect
// the bits as they are: y = a + 1, z = b + 1 (6 bits), p and q the low two
// bits of a and of b(5 downto 2).
TEST_F(Constructs, OutPortsConvertedOnTheFormalSide)
{
    network_t *n = network_of(road_path("formal_conversions.vhd"), "formal_conversions");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 6)),
                       join(join(join(bus("y", 4), bus("z", 6)), bus("p", 2)), bus("q", 2)), [](values_t &in) {
                           int a = bus_value(in, "a", 4), b = bus_value(in, "b", 6);
                           values_t out;
                           set_bus(out, "y", 4, (a + 1) & 15);
                           set_bus(out, "z", 6, (b + 1) & 63);
                           set_bus(out, "p", 2, a & 3);
                           set_bus(out, "q", 2, (b >> 2) & 3);
                           return out;
                       });
}

TEST_F(Constructs, PriorityEncoder)
{
    network_t *n = network_of(road_path("priority.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("req", 4), join(bus("grant", 2), {"valid"}), [](values_t &in) {
        int req = bus_value(in, "req", 4), grant = 0;
        for (int i = 0; i < 4; i++)
            if (req >> i & 1)
                grant = i;
        values_t out;
        set_bus(out, "grant", 2, grant);
        out["valid"] = req != 0;
        return out;
    });
}

TEST_F(Constructs, ShiftRegisterOfAnAscendingSignal)
{
    network_t *n = network_of(road_path("shift_asc.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 21;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        inputs.push_back({{"clk", 1}, {"d", (int)((seed >> 17) & 1)}});
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 4; i < inputs.size(); i++)
        for (int k = 0; k < 4; k++)
            ASSERT_EQ(trace[i][element("q", 4, 0, k)], inputs[i - 1 - k]["d"]) << "q(" << k << ") in cycle " << i;
}

// A generic of an unconstrained array type takes an element of a constant
// table with the element's bounds and its elements in their written order.
TEST_F(Constructs, GenericsGivenElementsOfConstantTables)
{
    network_t *n = network_of(road_path("table_generics.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {}, join(bus("y0", 7), bus("y1", 7)), [](values_t &) {
        // is_add, is_sub, first_a, p_left, p_right, d_left, d_right from bit 0
        values_t out;
        // "add", "1000", "1110"
        set_bus(out, "y0", 7, 1 | 0 << 1 | 1 << 2 | 1 << 3 | 0 << 4 | 1 << 5 | 0 << 6);
        // "sub", "0011", "0001"
        set_bus(out, "y1", 7, 0 | 1 << 1 | 0 << 2 | 0 << 3 | 1 << 4 | 0 << 5 | 1 << 6);
        return out;
    });
}

// A next taken at run time is joined by its own loop's iteration only, not
// by the loops of the addition called after it or by an inner loop.
TEST_F(Constructs, NextTakenAtRunTimeBeforeCountsStartedStatically)
{
    network_t *n = network_of(road_path("next_counts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("req", 4), join(bus("ones", 3), bus("pairs", 3)), [](values_t &in) {
        int req = bus_value(in, "req", 4), set = 0;
        for (int k = 0; k < 4; k++)
            set += req >> k & 1;
        values_t out;
        set_bus(out, "ones", 3, set);
        set_bus(out, "pairs", 3, set * (set - 1) / 2);
        return out;
    });
}

// Bit lanes of a word, a record field and a slice of it, each written
// through a run-time index: only the part assigned changes, in the element
// the index names.
TEST_F(Constructs, PartsOfElementsWrittenByARunTimeIndex)
{
    network_t *n = network_of(road_path("element_parts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 5;
    for (int i = 0; i < 120; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t in;
        set_std_logic(n, in, "clk", 1);
        // Every part of every word is written in the first four cycles.
        set_std_logic(n, in, "lo", i < 4 || (seed >> 12) % 2);
        set_std_logic(n, in, "hi", i < 4 || (seed >> 13) % 2);
        set_std_logic(n, in, "wt", i < 4 || (seed >> 14) % 2);
        set_std_logic(n, in, "v", (seed >> 15) % 2);
        set_bus(in, "wa", 2, i < 4 ? i : (seed >> 18) & 3);
        set_bus(in, "ra", 2, (seed >> 21) & 3);
        set_bus(in, "d", 4, (seed >> 24) & 15);
        inputs.push_back(in);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int mem[4] = {0, 0, 0, 0}, data[4] = {0, 0, 0, 0}, valid[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        int ra = bus_value(in, "ra", 2);
        if (i >= 4) {
            ASSERT_EQ(bus_value(trace[i], "q", 4), mem[ra]) << "cycle " << i;
            // Bits 3 and 0 of a record's data are never written.
            ASSERT_EQ(bus_value(trace[i], "qt", 4) & 6, data[ra]) << "cycle " << i;
            ASSERT_EQ(std_logic_level(n, trace[i], "qv"), valid[ra]) << "cycle " << i;
        }
        int wa = bus_value(in, "wa", 2), d = bus_value(in, "d", 4);
        if (std_logic_level(n, in, "lo") == 1)
            mem[wa] = (mem[wa] & 12) | (d & 3);
        if (std_logic_level(n, in, "hi") == 1)
            mem[wa] = (mem[wa] & 3) | (d & 12);
        if (std_logic_level(n, in, "wt") == 1) {
            valid[wa] = std_logic_level(n, in, "v");
            data[wa] = d & 6;
        }
    }
}

TEST_F(Constructs, RegisterFileClearedByAnAggregate)
{
    network_t *n = network_of(road_path("regfile_reset.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 17;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "rst", i == 0 || (seed >> 14) % 13 == 0);
        set_std_logic(n, v, "we", (seed >> 16) % 2);
        set_bus(v, "wa", 2, (seed >> 18) & 3);
        set_bus(v, "ra", 2, (seed >> 21) & 3);
        set_bus(v, "d", 3, (seed >> 24) & 7);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int mem[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        bool rst = std_logic_level(n, in, "rst") == 1;
        if (rst)
            mem[0] = mem[1] = mem[2] = mem[3] = 0;
        int ra = bus_value(in, "ra", 2);
        ASSERT_EQ(bus_value(trace[i], "q", 3), mem[ra]) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "is3"), ra == 3 ? 1 : 0) << "cycle " << i;
        if (!rst && std_logic_level(n, in, "we") == 1)
            mem[bus_value(in, "wa", 2)] = bus_value(in, "d", 3);
    }
}

TEST_F(Constructs, ArithWidening)
{
    network_t *n = network_of(road_path("arith_ext.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), join(join(bus("u", 6), bus("e", 6)), bus("sx", 6)), [](values_t &in) {
        int a = bus_value(in, "a", 4);
        values_t out;
        set_bus(out, "u", 6, a);
        set_bus(out, "e", 6, a);
        set_bus(out, "sx", 6, signed4(a) & 63);
        return out;
    });
}

TEST_F(Constructs, CountOverLowToHighAndRotation)
{
    network_t *c = network_of(road_path("count_ones.vhd"));
    ASSERT_NE(c, nullptr) << why;
    expect_truth_table(c, bus("a", 4), join(bus("y", 4), bus("n", 4)), [](values_t &in) {
        int a = bus_value(in, "a", 4);
        values_t out;
        set_bus(out, "y", 4, (a >> 1) | (a & 1) << 3);
        set_bus(out, "n", 4, __builtin_popcount((unsigned)a));
        return out;
    });
}

TEST_F(Constructs, MovingSumOfAnArrayOfVectors)
{
    network_t *n = network_of(road_path("moving_sum.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 29;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_bus(v, "d", 4, (seed >> 17) & 15);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 4; i < inputs.size(); i++) {
        int sum = 0;
        for (int k = 1; k <= 4; k++)
            sum += bus_value(inputs[i - k], "d", 4);
        ASSERT_EQ(bus_value(trace[i], "sum", 6), sum) << "cycle " << i;
    }
}

TEST_F(Constructs, IntegerCounterToAGenericPowerOfTwo)
{
    network_t *n = network_of(road_path("pow_counter.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 31;
    for (int i = 0; i < 50; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "rst", i == 0 || (seed >> 16) % 17 == 0);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int c = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        bool rst = std_logic_level(n, inputs[i], "rst") == 1;
        if (rst)
            c = 0;
        ASSERT_EQ(bus_value(trace[i], "q", 3), c) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "wrap"), c == 7 ? 1 : 0) << "cycle " << i;
        ASSERT_EQ(bus_value(trace[i], "lit", 4), 5) << "cycle " << i;
        if (!rst)
            c = c == 7 ? 0 : c + 1;
    }
}

// The record's fields lie from its first (lowest bits) to its last.
TEST_F(Constructs, RecordOfVectorsByANamedAggregate)
{
    network_t *n = network_of(road_path("bus_record.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("b", 13), join(bus("o", 13), {"hit"}), [](values_t &in) {
        int b = bus_value(in, "b", 13), addr = b & 15, data = b >> 4 & 255, wr = b >> 12 & 1;
        values_t out;
        set_bus(out, "o", 13, (data & 15) | (addr << 4 | addr) << 4 | (!wr) << 12);
        out["hit"] = addr == 10 && wr;
        return out;
    });
}

// A loop through an instance: the decoder's pick gates the interrupt that
// overrides the pick. Where the loop settles (no request, or an
// instruction that does not count on) the pick is the instruction's own,
// and the sequencer follows it; tied to '0' at the top, the request is gone
// and so is the loop.
TEST_F(Constructs, DecoderLoopThroughAnInstance)
{
    for (const char *top : {"decode_loop", "decode_tied"}) {
        SCOPED_TRACE(top);
        bool open = std::string(top) == "decode_loop";
        network_t *n = network_of(road_path("decode_loop.vhd"), top);
        ASSERT_NE(n, nullptr) << why;
        std::vector<values_t> inputs;
        unsigned seed = 41;
        for (int i = 0; i < 120; i++) {
            seed = seed * 1103515245u + 12345u;
            values_t v;
            int op = (seed >> 16) & 3;
            set_std_logic(n, v, "clk", 1);
            set_std_logic(n, v, "rst", i == 0 || (seed >> 12) % 23 == 0);
            set_std_logic(n, v, "take", (seed >> 19) & 1);
            set_bus(v, "op", 2, op);
            set_bus(v, "tgt", 4, (seed >> 21) & 15);
            if (open)
                set_std_logic(n, v, "irq", op != 0 && ((seed >> 25) & 1));
            inputs.push_back(v);
        }
        std::vector<values_t> trace = tv_eval::simulate(n, inputs);
        int pc = 0;
        for (size_t i = 0; i < inputs.size(); i++) {
            values_t &in = inputs[i];
            if (std_logic_level(n, in, "rst") == 1)
                pc = 0;
            int op = bus_value(in, "op", 2), sel = op == 1 ? 1 : op >= 2 ? 2 : 0;
            ASSERT_EQ(bus_value(trace[i], "sel", 2), sel) << "cycle " << i;
            ASSERT_EQ(bus_value(trace[i], "pc", 4), pc) << "cycle " << i;
            if (std_logic_level(n, in, "rst") != 1) {
                bool jump = sel == 1 || (sel == 2 && std_logic_level(n, in, "take") == 1);
                pc = jump ? bus_value(in, "tgt", 4) : (pc + 1) & 15;
            }
        }
    }
}

// A table of integer elements of more than 32 bits in all, read through an
// index register as it walks: each element read is the table's (such a
// table once read as all zeros).
TEST_F(Constructs, TableOfIntegersReadByAnIndexRegister)
{
    network_t *n = network_of(road_path("rom_walk.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    const int table[16] = {7, 255, 0, 2, 128, 2, 99, 0, 64, 3, 250, 17, 0, 5, 200, 31};
    std::vector<values_t> inputs;
    unsigned seed = 7;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        v["clk"] = 1;
        v["rst"] = i == 0 || (seed >> 16) % 29 == 0;
        v["step"] = (seed >> 20) % 4 != 0;
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int k = 0, x = 0, q = 0, idx = 0, two = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        if (inputs[i]["rst"])
            k = x = q = idx = two = 0;
        ASSERT_EQ(bus_value(trace[i], "q", 8), q) << "cycle " << i;
        ASSERT_EQ(bus_value(trace[i], "idx", 4), idx) << "cycle " << i;
        ASSERT_EQ(trace[i]["two"], two) << "cycle " << i;
        if (!inputs[i]["rst"]) {
            if (inputs[i]["step"]) {
                x = table[k];
                k = (k + 1) % 16;
            }
            q = x;
            idx = k;
            two = x == 2;
        }
    }
}

// Counters without reset or initial value start where the netlist's
// registers do (at 0) and run free: the pulses over their windows and the
// registered copies follow a model of the scan from that state, with the
// enable that a clock-woken process holds at '1' never stopping them.
TEST_F(Constructs, FreeRunningScanCountersAndTheirPulses)
{
    network_t *n = network_of(road_path("scan_sync.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs(200);
    for (values_t &v : inputs)
        set_std_logic(n, v, "clk", 1);
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int h = 0, v = 0, hs = 0, vs = 0, hsync = 0, vsync = 0, wraps = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        ASSERT_EQ(bus_value(trace[i], "col", 4), h) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "hsync"), hsync) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "vsync"), vsync) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "both"), hs & vs) << "cycle " << i;
        hsync = hs;
        vsync = vs;
        hs = !(h >= 7 && h <= 9);
        vs = !(v >= 3 && v <= 4);
        if (v >= 5 && h >= 10) {
            v = 0;
            wraps++;
        } else if (h == 10) {
            v = (v + 1) & 15;
        }
        h = h == 11 ? 0 : h + 1;
    }
    EXPECT_GE(wraps, 2);
}

// A walk over a constant table of bit_vector elements (44 bits in all)
// through an index register, each element sliced into two masks and a code;
// whole-vector not/and/or of the masks and the loaded word, compared with
// all ones, decides whether the code is ORed into the result. The matches
// are worked out by hand from the table: element 0 matches a word with bit
// 3 set and bit 1 clear, element 1 one with bits 3 and 2 clear, element 2
// only "1010", element 3 one with bit 2 set and bit 0 clear.
TEST_F(Constructs, TableSlicesMatchedByNotOfABitVector)
{
    network_t *n = network_of(road_path("rom_match.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    auto matches = [](int k, int w) {
        auto bit = [w](int i) { return (w >> i) & 1; };
        switch (k) {
        case 0: return bit(3) && !bit(1);
        case 1: return !bit(3) && !bit(2);
        case 2: return w == 0b1010;
        default: return bit(2) && !bit(0);
        }
    };
    const int codes[4] = {0b001, 0b010, 0b100, 0b011};
    std::vector<values_t> inputs;
    unsigned seed = 29;
    for (int i = 0; i < 600; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        v["clk"] = 1;
        v["rst"] = i == 0 || (seed >> 10) % 97 == 0;
        v["start"] = ((seed >> 16) & 3) != 0;
        set_bus(v, "w", 4, (seed >> 20) & 15);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int st = 0, k = 0, word = 0, acc = 0, o = 0, shown = 0;
    std::set<int> results;
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        // The reset acts at once; the edge's results show in the next cycle.
        if (in["rst"])
            st = k = word = acc = o = 0;
        ASSERT_EQ(bus_value(trace[i], "o", 3), o) << "cycle " << i;
        if (!in["rst"]) {
            switch (st) {
            case 0:
                if (in["start"])
                    st = 1;
                break;
            case 1:
                word = bus_value(in, "w", 4);
                acc = 0;
                k = 0;
                st = 2;
                break;
            case 2:
                if (matches(k, word))
                    acc |= codes[k];
                st = 3;
                break;
            default:
                if (k != 3) {
                    k++;
                    st = 2;
                } else if (!in["start"]) {
                    o = acc;
                    shown++;
                    results.insert(o);
                    st = 0;
                }
            }
        }
    }
    EXPECT_GE(shown, 10);
    EXPECT_GE(results.size(), 4u);
}

// The clock reaches nothing but the controls of registers (the outputs that
// carry them): through nodes of one input (buffers, inverters) only, never
// into logic or onto another output.
void expect_clock_feeds_only_registers(network_t *n, const char *clock)
{
    node_t *pi = network_find_node(n, clock);
    ASSERT_NE(pi, nullptr) << clock;
    std::set<node_t *> controls;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next)
        controls.insert(static_cast<latch_t *>(it->data)->control);
    std::vector<node_t *> front{pi};
    std::set<node_t *> seen{pi};
    while (!front.empty()) {
        node_t *at = front.back();
        front.pop_back();
        node_fanout_gen_t *gen;
        node_t *user;
        foreach_fanout(at, gen, user) {
            if (controls.count(user))
                continue;
            ASSERT_NE(user->type, PRIMARY_OUTPUT) << "the clock reaches " << user->name;
            ASSERT_EQ(user->nin, 1) << "the clock is an operand of " << user->name;
            if (seen.insert(user).second)
                front.push_back(user);
        }
    }
}

// A clock and an active-low reset handed down through two levels of
// instances (two counters of different widths chained in a pair, the pair
// under the top): every register is clocked by the top's clock and reset by
// its reset, and the clock feeds no logic on the way; the counters and the
// registered flag follow a model of the two counters.
TEST_F(Constructs, ClockAndResetThroughNestedInstances)
{
    network_t *n = network_of(road_path("nested_clock.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    expect_clock_feeds_only_registers(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 31;
    for (int i = 0; i < 300; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "arst_n", !(i == 0 || (seed >> 9) % 61 == 0));
        set_std_logic(n, v, "ena", ((seed >> 16) & 7) != 0);
        set_bus(v, "p", 4, (seed >> 20) & 15);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int cf = 0, cs = 0, both = 0, both_high = 0;
    for (size_t i = 0; i < inputs.size(); i++) {
        values_t &in = inputs[i];
        bool rst = std_logic_level(n, in, "arst_n") == 0;
        if (rst)
            cf = cs = both = 0;
        ASSERT_EQ(std_logic_level(n, trace[i], "fast"), cf == 0) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "slow"), cs == 0) << "cycle " << i;
        ASSERT_EQ(std_logic_level(n, trace[i], "both"), both) << "cycle " << i;
        both_high += both;
        if (rst)
            continue;
        int p = bus_value(in, "p", 4);
        bool ena = std_logic_level(n, in, "ena") == 1;
        both = cf == 0 && cs == 0;
        if (ena && cf == 0)
            cs = cs == 0 ? p : cs - 1;
        if (ena)
            cf = cf == 0 ? (p & 3) : cf - 1;
    }
    EXPECT_GE(both_high, 5);
}

// String generics choose a generate branch by name: names longer than a
// word, a name one character short of a branch's, one given by a generic
// map, one passed down from the top's generic and one left at its default.
TEST_F(Constructs, StringGenericsInGenerateConditions)
{
    network_t *n = network_of(road_path("string_generics.vhd"), "string_generics");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, bus("y", 5), [](values_t &in) {
        int a = in["a"], b = in["b"];
        values_t out;
        set_bus(out, "y", 5, (a & b) | (a | b) << 1 | (a ^ b) << 2 | a << 3 | a << 4);
        return out;
    });
}

// Constants an architecture computes from its ascending generics (a string
// and a bit_vector (1 to 3) compared whole, one joined to a literal) are
// right for the defaults and for the values of a generic map.
TEST_F(Constructs, ConstantsComputedFromAscendingGenerics)
{
    network_t *n = network_of(road_path("generic_constants.vhd"), "generic_constants");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a"}, bus("y", 6), [](values_t &in) {
        int a = in["a"];
        values_t out;
        set_bus(out, "y", 6, a | a << 1 | 1 << 2 | (1 - a) << 3);
        return out;
    });
}

// Generics that default to a null array, left at it or given a null or a
// full value by a generic map: each stage xors its input with the start
// value its INIT gives (zero unless INIT has four bits) and says whether
// its NAME is empty; null constants join a concatenation as nothing.
TEST_F(Constructs, NullArrayGenericsAndConstants)
{
    network_t *n = network_of(road_path("null_generics.vhd"), "null_generics");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4),
                       join(join(join(bus("y0", 4), bus("y1", 4)), join(bus("y2", 4), bus("y3", 4))),
                            join(bus("n", 4), bus("e", 5))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4);
                           values_t out;
                           set_bus(out, "y0", 4, a);
                           set_bus(out, "y1", 4, a ^ 0xA);
                           set_bus(out, "y2", 4, a);
                           set_bus(out, "y3", 4, a);
                           set_bus(out, "n", 4, 0xA);
                           set_bus(out, "e", 5, a << 1 | 1);
                           return out;
                       });
}

// Static arithmetic on values of a narrow subtype gives values of the base
// type: C + 7 of a C in 0 to 3 is 10, not 10 cut to the subtype's two bits.
TEST_F(Constructs, StaticSumsLeaveTheirOperandsSubtype)
{
    network_t *n = network_of(road_path("subtype_sums.vhd"), "subtype_sums");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("x", 2),
                       join(join(join(bus("a1", 5), bus("a2", 5)), join(bus("a3", 5), bus("a4", 5))),
                            join(join(bus("a5", 4), bus("a6", 4)), join(bus("a7", 6), bus("a8", 5)))),
                       [](values_t &in) {
                           int x = bus_value(in, "x", 2);
                           values_t out;
                           set_bus(out, "a1", 5, 10);
                           set_bus(out, "a2", 5, 15);
                           set_bus(out, "a3", 5, 9);
                           set_bus(out, "a4", 5, 7);
                           set_bus(out, "a5", 4, -4 & 15);
                           set_bus(out, "a6", 4, (x - 8) & 15);
                           set_bus(out, "a7", 6, x + 20);
                           set_bus(out, "a8", 5, 30);
                           return out;
                       });
}

// Component instances that leave out a generic, or leave an input port
// out or open, take the component's defaults, not the entity's.
TEST_F(Constructs, ComponentDefaultsOverTheEntitys)
{
    network_t *n = network_of(road_path("component_defaults.vhd"), "component_defaults");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4),
                       join(join(join(bus("y1", 4), bus("y2", 4)), bus("y3", 4)),
                            join(join(bus("k1", 4), bus("k2", 4)), bus("k3", 4))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4);
                           values_t out;
                           set_bus(out, "y1", 4, a << 1 & 15);
                           set_bus(out, "y2", 4, a << 1 & 15);
                           set_bus(out, "y3", 4, (a << 1 | 1) & 15);
                           set_bus(out, "k1", 4, 9);
                           set_bus(out, "k2", 4, 5);
                           set_bus(out, "k3", 4, 3);
                           return out;
                       });
}

// The length of a call's result comes from the return that is taken, not
// from the first one written; the library's quotient has the dividend's
// length and its remainder the divisor's.
TEST_F(Constructs, ResultLengthOfTheReturnTaken)
{
    network_t *n = network_of(road_path("return_lengths.vhd"), "return_lengths");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("a", 3), bus("u", 4)), bus("d", 2)),
                       join(join(bus("y1", 3), bus("y2", 6)), join(bus("q", 4), bus("r", 2))), [](values_t &in) {
                           int a = bus_value(in, "a", 3), u = bus_value(in, "u", 4), d = bus_value(in, "d", 2);
                           values_t out;
                           set_bus(out, "y1", 3, ~a & 7);
                           set_bus(out, "y2", 6, a << 3 | a);
                           set_bus(out, "q", 4, d ? u / d : 0);
                           set_bus(out, "r", 2, d ? u % d : 0);
                           return out;
                       });
}

// A constant table of 4096 elements of 33 bits (more bits than a loop of
// the design may iterate over) read at an index given by an input.
TEST_F(Constructs, WideConstantTableReadAtAnInputIndex)
{
    network_t *n = network_of(road_path("wide_table.vhd"), "wide_table");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 12), bus("y", 33), [](values_t &in) {
        int a = bus_value(in, "a", 12);
        uint64_t y = a == 0 ? 1 : a == 100 ? (uint64_t)1 << 32 | 0xf0 : a == 2047 ? ((uint64_t)1 << 33) - 1
                   : a == 4095 ? 0xffff0000u : 0;
        values_t out;
        for (int b = 0; b < 33; b++)
            out["y<" + std::to_string(b) + ">"] = (int)(y >> b & 1);
        return out;
    });
}

} // namespace

// Signed division, remainder and modulus by constants (a negative divisor
// too) follow VHDL's rules for every operand: the quotient truncates toward
// zero, the remainder takes the dividend's sign, the modulus the divisor's.
// The library's division converts the result of its magnitude call before
// passing it on, as the design's own count does.
TEST_F(Constructs, SignedDivisionByConstants)
{
    network_t *n = network_of(road_path("signed_divide.vhd"), "signed_divide");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("b", 6),
                       join(join(join(bus("q3", 6), bus("r5", 6)), join(bus("m4", 6), bus("mn3", 6))),
                            join(bus("ones", 3), bus("cnst", 3))),
                       [](values_t &in) {
                           int b = bus_value(in, "b", 6);
                           if (b >= 32)
                               b -= 64;
                           auto mod = [](int x, int d) {
                               int r = x % d;
                               return r != 0 && (r < 0) != (d < 0) ? r + d : r;
                           };
                           int mag = b < 0 ? -b : b, ones = 0;
                           for (int i = 0; i < 6; i++)
                               ones += (mag & 63) >> i & 1;
                           values_t out;
                           set_bus(out, "q3", 6, (b / 3) & 63);
                           set_bus(out, "r5", 6, (b % 5) & 63);
                           set_bus(out, "m4", 6, mod(b, 4) & 63);
                           set_bus(out, "mn3", 6, mod(b, -3) & 63);
                           set_bus(out, "ones", 3, ones & 7);
                           set_bus(out, "cnst", 3, 3);
                           return out;
                       });
}

// An integer operand of a division, remainder or modulus that the vector's
// width cannot hold takes part at its full value, the result cut to the
// vector's width (a signed value keeping its sign bit): u rem 11 is u, not
// u rem 3; 20 / u divides 20, not 4. A divisor past the dividend's width
// gives the quotient 0 (s / 4 is 0 even for s = -4, as the standard
// package's own division gives it).
TEST_F(Constructs, DivisionByIntegersPastTheVectorsWidth)
{
    network_t *n = network_of(road_path("divide_past_width.vhd"), "divide_past_width");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs;
    for (const char *o : {"uq9", "ur11", "um8", "nq20", "nr20", "nm20", "sq4", "sr4", "sm13", "smn9", "iqn13", "ir13", "imn13"})
        outs = join(outs, bus(o, 3));
    expect_truth_table(n, join(bus("u", 3), bus("s", 3)), outs, [](values_t &in) {
        int u = bus_value(in, "u", 3), s = bus_value(in, "s", 3);
        if (s >= 4)
            s -= 8;
        auto mod = [](int x, int d) {
            int r = x % d;
            return r != 0 && (r < 0) != (d < 0) ? r + d : r;
        };
        // A signed value cut to three bits keeps its sign bit and its two
        // lowest bits.
        auto cut = [](int v) { return (v < 0 ? 4 : 0) | (v & 3); };
        values_t out;
        set_bus(out, "uq9", 3, 0);
        set_bus(out, "ur11", 3, u);
        set_bus(out, "um8", 3, u);
        set_bus(out, "nq20", 3, u ? (20 / u) & 7 : 0);
        set_bus(out, "nr20", 3, u ? 20 % u : 0);
        set_bus(out, "nm20", 3, u ? 20 % u : 0);
        set_bus(out, "sq4", 3, 0);
        set_bus(out, "sr4", 3, (s % 4) & 7);
        set_bus(out, "sm13", 3, cut(mod(s, 13)));
        set_bus(out, "smn9", 3, cut(mod(s, -9)));
        set_bus(out, "iqn13", 3, s ? cut(-13 / s) : 0);
        set_bus(out, "ir13", 3, s ? (13 % s) & 7 : 0);
        set_bus(out, "imn13", 3, s ? mod(-13, s) & 7 : 0);
        return out;
    });
}

// A quotient of a dividend wider than its divisor, taken as an argument (of
// resize, of rem, of a function whose parameters are unconstrained), has the
// dividend's length; it was refused (254) for the divisor's, the length of
// the division's other result.
TEST_F(Constructs, QuotientsOfDifferentLengthsAsArguments)
{
    network_t *n = network_of(road_path("quotient_as_argument.vhd"), "quotient_as_argument");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 5), bus("d", 2)), join(join(bus("narrow", 3), bus("low", 5)), bus("inner", 2)),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 5), d = bus_value(in, "d", 2);
                           int q = a / (d ? d : 1);
                           values_t out;
                           set_bus(out, "narrow", 3, q & 7);
                           set_bus(out, "low", 5, q % 7);
                           set_bus(out, "inner", 2, q & 3);
                           return out;
                       });
}

// A natural (to_integer of an unsigned vector, of the whole natural range)
// times a factor that can be negative: its values pass 32 bits, and the
// product can be negative, so the division, remainder and comparison above
// it are signed (the product of a natural's subtype divided as unsigned
// gave 10 for -4 / 5).
TEST_F(Constructs, ProductsOfANaturalAndANegativeFactor)
{
    network_t *n = network_of(road_path("natural_times_negative.vhd"), "natural_times_negative");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(join(bus("a", 3), bus("b", 3)), bus("d", 3)),
                       join(join(join(bus("q", 4), bus("r", 3)), bus("qd", 4)), {"below"}), [](values_t &in) {
                           int a = bus_value(in, "a", 3), b = bus_value(in, "b", 3), d = bus_value(in, "d", 3);
                           if (b >= 4)
                               b -= 8;
                           if (d >= 4)
                               d -= 8;
                           values_t out;
                           set_bus(out, "q", 4, (a * b / 5) & 15);
                           set_bus(out, "r", 3, (b * a % 3) & 7);
                           set_bus(out, "qd", 4, (a * d / 3) & 15);
                           out["below"] = a * d < -5;
                           return out;
                       });
}

// Simulation-only code is left out: text packages named but not used, code
// between translate_off and translate_on comments (which would not compile),
// and a process whose only wait ends it works as one with that sensitivity
// list.
TEST_F(Constructs, SimulationOnlyCodeIsLeftOut)
{
    network_t *n = network_of(road_path("sim_only_code.vhd"), "sim_only_code");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b", "c"}, {"y", "z", "w"}, [](values_t &in) {
        values_t out;
        out["y"] = (in["a"] & in["b"]) ^ in["c"];
        out["z"] = in["a"] | in["c"];
        out["w"] = !in["b"];
        return out;
    });
}

namespace {

// A transcript on one line with single spaces: long messages are folded at a
// width, wherever the path ends, so a message is looked for in this form.
std::string transcript_on_one_line(const run_result_t &r)
{
    std::string text;
    for (char c : r.all())
        text += c == '\n' ? ' ' : c;
    for (size_t p; (p = text.find("  ")) != std::string::npos;)
        text.erase(p, 1);
    return text;
}

} // namespace

// What needs the text types themselves is refused at the design's own lines.
TEST(ConstructsProgram, TextOutputIsRefusedAtItsLine)
{
    run_result_t r = compile_fixture(road_path("textio_line.vhd"));
    EXPECT_EQ(r.status, 1) << r.all();
    std::string text = transcript_on_one_line(r);
    EXPECT_NE(text.find("textio_line.vhd line 10 # 203: 'line' has not been declared."), std::string::npos) << text;
    EXPECT_NE(text.find("textio_line.vhd line 12 # 203: 'write' has not been declared."), std::string::npos) << text;
}

namespace {

// Constants of ascending and descending arrays of 31 to 65 bits (strings
// too), whole, sliced, ordered and joined, against literals and as the
// generics of instances, given whole or computed from such constants in
// the generic map: every comparison holds, so every output is 1.
TEST_F(Constructs, WideConstantsAgainstLiterals)
{
    network_t *n = network_of(road_path("wide_constants.vhd"), "wide_constants");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {}, bus("y", 44), [](values_t &) {
        values_t out;
        for (int i = 0; i < 44; i++)
            out["y<" + std::to_string(i) + ">"] = 1;
        return out;
    });
}

// Literals and constants of 33 to 38 bits as operands of the logical
// operators (whose bodies read the operands through ascending aliases), of
// a qualification, and of a conversion inside a concatenation: every word
// of the value takes part (a reference past the first 32 bits stopped with
// 407, as the conversion kept only the value's first word).
TEST_F(Constructs, WideLiteralsThroughLogicalOperators)
{
    network_t *n = network_of(road_path("wide_logic.vhd"), "wide_logic");
    ASSERT_NE(n, nullptr) << why;
    auto put = [](values_t &out, const std::string &name, int bits, uint64_t value) {
        for (int i = 0; i < bits; i++)
            out[name + "<" + std::to_string(i) + ">"] = (int)((value >> i) & 1);
    };
    const uint64_t m36 = (1ull << 36) - 1;
    std::vector<std::string> outputs;
    for (auto [name, bits] : {std::pair{"x1", 36}, {"x2", 36}, {"x3", 33}, {"x4", 36}, {"x5", 38}})
        outputs = join(outputs, bus(name, bits));
    expect_truth_table(n, bus("a", 4), outputs, [&](values_t &in) {
        uint64_t a = 0;
        for (int i = 0; i < 4; i++)
            a |= (uint64_t)(in["a<" + std::to_string(i) + ">"] & 1) << i;
        uint64_t r = 0;
        for (int k = 0; k < 9; k++)
            r |= a << (4 * k);
        values_t out;
        put(out, "x1", 36, r ^ 0xF0F0F0F0Full);
        put(out, "x2", 36, ~0xE0F0F0F01ull & m36);
        put(out, "x3", 33, (r & ((1ull << 33) - 1)) | 0x100000001ull);
        put(out, "x4", 36, ~(0x13579BDF2ull & r & 0x8421C0FFEull) & m36);
        put(out, "x5", 38, (a & 3) << 36 | (~(0x987654321ull ^ r) & m36));
        return out;
    });
}

// Aliases numbered other than their objects (a slice renumbered or turned
// ascending, a parameter renumbered from 0 or from 1 in a function): an
// index is checked against the alias's bounds and reads the element the
// alias numbers so (a check against the object's bounds refused xm(4)).
TEST_F(Constructs, AliasesOfTheirOwnRanges)
{
    network_t *n = network_of(road_path("alias_ranges.vhd"), "alias_ranges");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("x", 12), bus("y", 6), [](values_t &in) {
        int x = bus_value(in, "x", 12);
        auto bit = [x](int i) { return x >> i & 1; };
        values_t out;
        set_bus(out, "y", 6,
                bit(8) | bit(11) << 1 | (bit(3) & bit(0)) << 2 | bit(3) << 3 | bit(0) << 4 | bit(5) << 5);
        return out;
    });
}

// An index past an alias's own bounds known only at the call is refused,
// as it was before the bounds were the alias's.
TEST(ConstructsProgram, AliasIndexPastItsBoundsIsRefused)
{
    run_result_t r = compile_fixture(road_path("alias_range_outside.vhd"));
    EXPECT_EQ(r.status, 1) << r.all();
    std::string text = transcript_on_one_line(r);
    EXPECT_NE(text.find("alias_range_outside.vhd line 20 # 255: Array v(7 downto 4) index value 4 is out of range of "
                        "the bounds (3 downto 0)."),
              std::string::npos)
        << text;
}

// Conversions of qualified literals, 1 to 12 bits, as operands of the
// logical operators and as the actual of a function of an unconstrained
// parameter: each is as long as its literal (it was taken for an
// unconstrained actual, 440).
TEST_F(Constructs, ConvertedQualifiedLiteralsAsActuals)
{
    network_t *n = network_of(road_path("converted_literals.vhd"), "converted_literals");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = join(join(bus("y1", 8), bus("y2", 4)), join(bus("y3", 4), bus("y4", 12)));
    outputs.push_back("y5");
    expect_truth_table(n, bus("r", 8), outputs, [](values_t &in) {
        int r = bus_value(in, "r", 8);
        values_t out;
        set_bus(out, "y1", 8, ~(0x87 ^ r) & 0xFF);
        set_bus(out, "y2", 4, 0xA & r);
        set_bus(out, "y3", 4, 0xC ^ (r >> 4));
        set_bus(out, "y4", 12, (r << 4 | 0xA5C) & 0xFFF);
        out["y5"] = ~(r & 1) & 1;
        return out;
    });
}

// Aliases in sensitivity lists (of a port's slice, of a signal with a
// subtype of its own and without, of the clock) name their signals: they
// were refused as not signals (101).
TEST_F(Constructs, AliasesInSensitivityLists)
{
    network_t *n = network_of(road_path("alias_sensitivity.vhd"), "alias_sensitivity");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 5;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t in;
        set_std_logic(n, in, "clk", 1);
        set_bus(in, "x", 4, (int)(seed >> 16) & 15);
        inputs.push_back(in);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 0; i < inputs.size(); i++) {
        int x = bus_value(inputs[i], "x", 4), s = x ^ 5;
        EXPECT_EQ(bus_value(trace[i], "y1", 2), ~(x >> 1) & 3) << "cycle " << i;
        EXPECT_EQ(bus_value(trace[i], "y2", 4), s) << "cycle " << i;
        EXPECT_EQ(std_logic_level(n, trace[i], "y3"), (s & 1) & (s >> 3)) << "cycle " << i;
        if (i > 0) {
            EXPECT_EQ(bus_value(trace[i], "q", 4), bus_value(inputs[i - 1], "x", 4)) << "cycle " << i;
        }
    }
}

// 'value reads the text of a literal, a constant, a generic, an 'image, a
// function's parameter and a longer constant first character first; 'image
// of a generic in an expression and in a process is the generic's image.
TEST_F(Constructs, TextValuesFromEverySource)
{
    network_t *n = network_of(road_path("text_values.vhd"), "text_values");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = bus("y", 3);
    for (const char *name : {"n1", "n2", "n3", "n4", "n5", "n6", "n7"})
        outputs = join(outputs, bus(name, 8));
    for (const char *name : {"c1", "c2", "c3"})
        outputs = join(outputs, bus(name, 2));
    expect_truth_table(n, {"dummy"}, outputs, [](values_t &) {
        values_t out;
        set_bus(out, "y", 3, 7);
        const int numbers[] = {12, 56, 34, 78, 91, 17, 123};
        for (int i = 0; i < 7; i++)
            set_bus(out, "n" + std::to_string(i + 1), 8, numbers[i]);
        // BLUE, GREEN, BLUE
        set_bus(out, "c1", 2, 2);
        set_bus(out, "c2", 2, 1);
        set_bus(out, "c3", 2, 2);
        return out;
    });
}

} // namespace

// Widths and counts computed with the real functions, for two depths: a
// result with a fraction keeps it through further real arithmetic, and the
// conversion to an integer rounds to the nearest (1.5 to 2).
TEST_F(Constructs, RealFunctionsSizeStaticValues)
{
    network_t *n = network_of(road_path("real_widths.vhd"), "real_widths");
    ASSERT_NE(n, nullptr) << why;
    auto leaf = [](values_t &out, const std::string &p, int depth) {
        double l2 = std::log2((double)depth);
        set_bus(out, "f" + p, 8, (int)std::floor(l2));
        set_bus(out, "r" + p, 8, (int)std::lround(l2));
        set_bus(out, "s" + p, 8, (int)std::floor(std::sqrt(depth * 3.0)));
        set_bus(out, "h" + p, 8, (int)std::lround(depth / 8.0));
        set_bus(out, "w" + p, 8, (int)std::ceil(depth / 5.0));
        set_bus(out, "m" + p, 8, (int)std::lround(std::max(l2 * 2, 7.0)));
    };
    // The 12-deep counter is 4 bits wide, the 1000-deep one 10.
    expect_truth_table(n, join(bus("a", 4), bus("b", 10)),
                       join(join(bus("ya", 4), bus("yb", 10)),
                            join(join(join(bus("fa", 8), bus("ra", 8)), join(bus("sa", 8), bus("ha", 8))),
                                 join(join(bus("wa", 8), bus("ma", 8)),
                                      join(join(bus("fb", 8), bus("rb", 8)),
                                           join(join(bus("sb", 8), bus("hb", 8)), join(bus("wb", 8), bus("mb", 8))))))),
                       [&](values_t &in) {
                           values_t out;
                           set_bus(out, "ya", 4, (bus_value(in, "a", 4) + 1) & 15);
                           set_bus(out, "yb", 10, (bus_value(in, "b", 10) + 1) & 1023);
                           leaf(out, "a", 12);
                           leaf(out, "b", 1000);
                           return out;
                       });
}

// A real function of a value known only in hardware is refused at its call.
TEST(ConstructsProgram, RealFunctionOfASignalIsRefused)
{
    run_result_t r = compile_fixture(road_path("real_on_signal.vhd"));
    EXPECT_EQ(r.status, 1) << r.all();
    std::string text = transcript_on_one_line(r);
    EXPECT_NE(text.find("real_on_signal.vhd line 10 # 505: Constraint: Expected a static expression, Function 'log2' is"
                        " not allowed here."),
              std::string::npos)
        << text;
}

// A fixture the compile must refuse: exit 1, the given message (file, line
// and number) in the transcript, and no internal error on the way.
static void expect_refused_at(const char *file, const char *where)
{
    SCOPED_TRACE(file);
    run_result_t r = compile_fixture(road_path(file));
    EXPECT_EQ(r.status, 1) << r.all();
    std::string text = transcript_on_one_line(r);
    EXPECT_NE(text.find(where), std::string::npos) << text;
    EXPECT_EQ(text.find("Internal error"), std::string::npos) << text;
}

// An array port whose width comes from a generic, mapped to a signal of
// another width, is the length error a port declared with its width gives:
// the out port ended in an internal error, the in port compiled with its
// missing bit tied to '0'.
TEST(ConstructsProgram, GenericWidthPortsOfAnotherWidthThanTheirActual)
{
    expect_refused_at("map_width_out.vhd", "map_width_out.vhd line 21 # 254: Operands of Map have incompatible lengths.");
    expect_refused_at("map_width_in.vhd", "map_width_in.vhd line 21 # 254: Operands of Map have incompatible lengths.");
}

// 'val and 'pos of values known only in hardware are the value's bits
// unchanged; under an encoding whose codes are no positions that is wrong
// (done, position 3, was taken for the literal coded 3, run), so it is
// refused at its line. An encoding in position order keeps them.
TEST(ConstructsProgram, RunTimePositionsOfReorderedEncodingsAreRefused)
{
    const struct {
        const char *file;
        const char *where;
    } cases[] = {
        {"encoded_val.vhd", "encoded_val.vhd line 11 # 524: Constraint: Attribute 'val parameter is non-constant."},
        {"encoded_pos.vhd", "encoded_pos.vhd line 13 # 524: Constraint: Attribute 'pos parameter is non-constant."},
    };
    for (const auto &c : cases)
        expect_refused_at(c.file, c.where);
}

TEST_F(Constructs, RunTimePositionsOfAnEncodingInOrder)
{
    network_t *n = network_of(road_path("encoded_in_order.vhd"), "encoded_in_order");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("p", 2), join(bus("q", 2), {"last"}), [](values_t &in) {
        int p = bus_value(in, "p", 2);
        values_t out;
        set_bus(out, "q", 2, 3 - p);
        out["last"] = p == 0;
        return out;
    });
}

// Instances of one entity whose ports are unconstrained, with actuals of
// different widths: each gets a model of its actual's width (the second
// and third took the first one's, and ended in an internal error).
TEST_F(Constructs, UnconstrainedPortsOfEveryInstanceTakeTheirActualsWidth)
{
    network_t *n = network_of(road_path("unconstrained_widths.vhd"), "unconstrained_widths");
    ASSERT_NE(n, nullptr) << why;
    auto mirrored = [](int v, int bits) {
        int r = 0;
        for (int i = 0; i < bits; i++)
            r |= ((v >> i) & 1) << (bits - 1 - i);
        return r;
    };
    expect_truth_table(n, join(bus("a", 5), bus("b", 2)),
                       join(join(bus("ya", 5), bus("yb", 2)), join(bus("yc", 3), bus("f", 3))), [&](values_t &in) {
                           int a = bus_value(in, "a", 5), b = bus_value(in, "b", 2), c = (a >> 1) & 7;
                           values_t out;
                           set_bus(out, "ya", 5, mirrored(a, 5));
                           set_bus(out, "yb", 2, mirrored(b, 2));
                           set_bus(out, "yc", 3, mirrored(c, 3));
                           set_bus(out, "f", 3, (a != 0) | (b != 0) << 1 | (c != 0) << 2);
                           return out;
                       });
}

// A slice assigned with bounds known only in hardware (a byte lane picked by
// an input) is refused with its numbered message at the target's line, for
// a signal and for a variable; it was taken for an element written at a
// run-time index and ended in an internal error.
TEST(ConstructsProgram, SliceTargetsWithRunTimeBoundsAreRefusedAtTheirLine)
{
    const struct {
        const char *file;
        const char *where;
    } cases[] = {
        {"slice_runtime_bounds.vhd", "slice_runtime_bounds.vhd line 16 # 509: Constraint: Array slice must have constant range."},
        {"slice_runtime_variable.vhd", "slice_runtime_variable.vhd line 18 # 509: Constraint: Array slice must have constant range."},
    };
    for (const auto &c : cases)
        expect_refused_at(c.file, c.where);
}

// 'event and 'stable are marks of a clock edge: read as plain values (a
// block guard too) they are refused at their line, and an edge with no
// level of its clock is refused;
// before, the condition was taken as a constant, so the logic came out as if
// the attribute had one fixed value and the register was lost.
TEST(ConstructsProgram, EdgeAttributesOutsideAClockExpressionAreRefused)
{
    const struct {
        const char *file;
        const char *where;
    } cases[] = {
        {"stable_as_logic.vhd", "stable_as_logic.vhd line 11 # 516: Constraint: Attribute 'stable is misused in this process,"
                                " some combinational logic depends upon the 'stable."},
        {"event_as_logic.vhd", "event_as_logic.vhd line 8 # 515: Constraint: Attribute 'event is misused in this process,"
                               " some combinational logic depends upon the 'event."},
        {"event_without_level.vhd", "event_without_level.vhd line 10 # 534: Constraint: Clock expression contains a clock"
                                    " edge attribute but contains no clock level signal name."},
        // The guard's own process was made without a place and reported at line 0.
        {"guard_of_an_edge.vhd", "guard_of_an_edge.vhd line 9 # 515: Constraint: Attribute 'event is misused in this process,"},
    };
    for (const auto &c : cases)
        expect_refused_at(c.file, c.where);
}

// Edges spelled with 'stable, 'event, 'last_value and the edge functions:
// every output is a register of its own clock edge (q(4) and q(5) on the
// falling one) that takes its bit of d or its inverse.
TEST_F(Constructs, EdgesSpelledEveryWay)
{
    network_t *n = network_of(road_path("edge_spellings.vhd"));
    ASSERT_NE(n, nullptr) << why;
    int latches = 0;
    for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        latches++;
        ASSERT_NE(l->control, nullptr);
        // The edge the register takes: its own kind, turned by a clock that
        // reaches it inverted.
        int control[2];
        for (int level : {0, 1}) {
            values_t v;
            set_std_logic(n, v, "clk", level);
            std::unordered_map<node_t *, int> in;
            for (node_t *pi : tv_eval::list_nodes(n->pi))
                in[pi] = v.count(pi->name) ? v[pi->name] : 0;
            control[level] = tv_eval::evaluate(n, in)[l->control] & 1;
        }
        ASSERT_NE(control[0], control[1]) << "the clock of " << l->latch_output->name << " is constant";
        int at_high = control[1];
        ASSERT_TRUE(l->synch_type == LATCH_RISING_EDGE || l->synch_type == LATCH_FALLING_EDGE) << l->synch_type;
        bool falling = (l->synch_type == LATCH_FALLING_EDGE) == (at_high == 1);
        std::string name = l->latch_output->name;
        bool expect_falling = name.find("q<4>") != std::string::npos || name.find("q<5>") != std::string::npos;
        EXPECT_EQ(falling, expect_falling) << name;
    }
    EXPECT_EQ(latches, 6);
    std::vector<values_t> inputs;
    unsigned seed = 5;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        for (int k = 0; k < 6; k++)
            set_std_logic(n, v, "d<" + std::to_string(k) + ">", (seed >> (16 + k)) & 1);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    for (size_t i = 1; i < inputs.size(); i++) {
        for (int k = 0; k < 6; k++) {
            int d = std_logic_level(n, inputs[i - 1], "d<" + std::to_string(k) + ">");
            EXPECT_EQ(std_logic_level(n, trace[i], "q<" + std::to_string(k) + ">"), k % 2 ? !d : d)
                << "cycle " << i << " q<" << k << ">";
        }
    }
}

// A component instance whose ports are associated in parts: each part
// reaches the same part of the bound entity's port. Only the first part
// was kept (the others were lost, and a constant part ended in an internal
// error).
TEST_F(Constructs, ComponentPortsAssociatedInParts)
{
    network_t *n = network_of(road_path("component_parts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_function(n, bus("a", 4), join(join(join(bus("y1", 4), bus("y2", 4)), bus("y3", 4)), {"t1", "t2", "t3"}),
                    [](values_t &in) {
                        int a = bus_value(in, "a", 4);
                        // The entity: y = d(1 downto 0) & d(3 downto 2), t = d(3) and not d(0).
                        auto y = [](int d) { return ((d & 3) << 2) | (d >> 2); };
                        auto t = [](int d) { return (d >> 3 & 1) & ~d & 1; };
                        int d1 = 0;
                        for (int i = 0; i < 4; i++)
                            d1 |= (a >> i & 1) << (3 - i);
                        int d2 = ((a & 7) << 1) | 1;
                        int y2 = ((y(d2) & 3) << 2) | (y(d2) >> 2);
                        int d3 = ((a & 3) << 2) | (a >> 2);
                        values_t out;
                        set_bus(out, "y1", 4, y(d1));
                        set_bus(out, "y2", 4, y2);
                        set_bus(out, "y3", 4, y(d3));
                        out["t1"] = t(d1);
                        out["t2"] = t(d2);
                        out["t3"] = t(d3);
                        return out;
                    });
}

// An alias with a subtype of an element of a record signal (written and
// read) and of an element of an element of a record constant: the object is
// the record, the alias names its part. Both were refused with 437.
TEST_F(Constructs, AliasesOfRecordElements)
{
    network_t *n = network_of(road_path("record_element_alias.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("d", 4), join(bus("y", 3), bus("k", 2)), [](values_t &in) {
        int d = bus_value(in, "d", 4);
        values_t out;
        set_bus(out, "y", 3, (d >> 2) << 1 | ((d ^ d >> 1) & 1));
        set_bus(out, "k", 2, 2 ^ (d & 3));
        return out;
    });
}

// A next of the outer loop inside an inner loop, then an exit of the outer
// loop in the same inner body: when the next is taken the exit is not
// reached, and the outer loop goes on with its next row.
TEST_F(Constructs, OuterNextBeforeOuterExit)
{
    network_t *n = network_of(road_path("outer_next.vhd"), "outer_next");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("a", 4), bus("b", 4)), join(bus("hits", 4), bus("rows", 3)), [](values_t &in) {
        int a = bus_value(in, "a", 4), b = bus_value(in, "b", 4);
        int hits = 0, rows = 0;
        bool done = false;
        for (int i = 0; i <= 3 && !done; i++) {
            bool next_row = false;
            for (int j = 0; j <= 1; j++) {
                if ((a >> i & 1) && (b >> j & 1)) {
                    hits |= 1 << i;
                    next_row = true;
                    break;
                }
                if (b >> (j + 2) & 1) {
                    done = true;
                    break;
                }
            }
            if (!next_row && !done)
                rows++;
        }
        values_t out;
        set_bus(out, "hits", 4, hits);
        set_bus(out, "rows", 3, rows);
        return out;
    });
}

// A procedure called in a clocked process returns before assigning its out
// formals: the scalar one passes back its type's default ('0', not the
// value the variable had), the record one keeps its actual's elements. The
// unassigned formal once made a combinational loop through itself.
TEST_F(Constructs, OutFormalsLeftUnassignedByACall)
{
    network_t *n = network_of(road_path("out_formals.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    std::vector<values_t> inputs;
    unsigned seed = 11;
    for (int i = 0; i < 120; i++) {
        seed = seed * 1103515245u + 12345u;
        values_t v;
        set_std_logic(n, v, "clk", 1);
        set_std_logic(n, v, "rst", i == 0 || (seed >> 16) % 23 == 0);
        set_bus(v, "op", 2, (int)(seed >> 18) % 4);
        set_bus(v, "d", 4, (int)(seed >> 22) % 16);
        inputs.push_back(v);
    }
    std::vector<values_t> trace = tv_eval::simulate(n, inputs);
    int a = 0, f = 0, seen = 0, last = 0;
    int out_total = 0, out_odd = 0, out_seen = 0, out_last = 0;
    // The output registers have no reset: compared from the first edge on.
    for (size_t i = 0; i < inputs.size(); i++) {
        if (i > 0) {
            ASSERT_EQ(bus_value(trace[i], "total", 4), out_total) << "cycle " << i;
            ASSERT_EQ(trace[i]["odd"], out_odd) << "cycle " << i;
            ASSERT_EQ(std_logic_level(n, trace[i], "seen"), out_seen) << "cycle " << i;
            ASSERT_EQ(bus_value(trace[i], "last", 4), out_last) << "cycle " << i;
        }
        values_t &in = inputs[i];
        if (std_logic_level(n, in, "rst") == 1) {
            a = last = seen = 0;
            f = 1;
        } else {
            int op = bus_value(in, "op", 2), d = bus_value(in, "d", 4);
            f = 0;
            if (op != 3) {
                a = (a + d) & 15;
                f = a & 1;
                seen = 1;
                if (op == 1)
                    last = d;
            }
        }
        out_total = a;
        out_odd = f;
        out_seen = seen;
        out_last = last;
    }
}

// Exit conditions read variables the body assigns after the exit (a bit of
// a vector, a counter): the exit is decided on their values where it
// stands, not on those they have once the rest of the body ran.
TEST_F(Constructs, ExitConditionsReadWhereTheExitStands)
{
    network_t *n = network_of(road_path("exit_conditions.vhd"), "exit_conditions");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("b", 4), bus("s", 2)), join(bus("marks", 4), bus("steps", 3)), [](values_t &in) {
        int b = bus_value(in, "b", 4), s = bus_value(in, "s", 2);
        int v = b, m = 0;
        for (int i = 0; i <= 3; i++) {
            m |= (v & 1) << i;
            if (v >> 2 & 1)
                break;
            int v3 = v >> 3 & 1, v1 = v >> 1 & 1;
            v = (v & 3) | v3 << 2 | (1 - v1) << 3;
        }
        int u = s, steps = 0;
        for (int i = 0; i <= 3; i++) {
            if (b >> i & 1) {
                if (u == 3)
                    break;
                u++;
            }
            steps++;
        }
        values_t out;
        set_bus(out, "marks", 4, m);
        set_bus(out, "steps", 3, steps);
        return out;
    });
}

// A configuration specification's generic map that computes the entity's
// generic from the component's: each instance's value for the component
// generic goes into the expression (it stopped with 533, the component
// generic taken for a global name).
TEST_F(Constructs, BindingGenericsComputedFromTheComponents)
{
    network_t *n = network_of(road_path("binding_generic_expression.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), join(join(join(bus("q1", 4), bus("q2", 4)), bus("q3", 4)), {"m1", "m2", "m3"}),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 4);
                           int z1 = ((((a & 3) << 2) | (a >> 2)) + 3) & 15; // K = STEP = 3
                           int z2 = (a + 5) & 15;                           // K = 2 * 2 + 1
                           int z3 = (a + 13) & 15;                          // K = 2 * 6 + 1
                           values_t out;
                           set_bus(out, "q1", 4, z1);
                           set_bus(out, "q2", 4, ((z2 & 7) << 1) | (z2 >> 3));
                           set_bus(out, "q3", 4, z3);
                           out["m1"] = z1 >> 3;
                           out["m2"] = z2 >> 3;
                           out["m3"] = z3 >> 3;
                           return out;
                       });
}

// The right operand of a boolean and, or, nand or nor whose left operand
// decides is not evaluated, in an if in a loop and in a while loop's
// condition: the index beyond the array it holds in the last iteration was
// refused (255).
TEST_F(Constructs, ShortCircuitOperandsWithIndicesBeyondTheArray)
{
    network_t *n = network_of(road_path("short_circuit_index.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outs = bus("tz", 3);
    for (const char *o : {"y", "z", "u", "w"})
        outs = join(outs, bus(o, 7));
    expect_truth_table(n, bus("d", 6), outs, [](values_t &in) {
        int d = bus_value(in, "d", 6);
        int trail = 0;
        while (trail < 6 && !(d >> trail & 1))
            trail++;
        values_t out;
        set_bus(out, "tz", 3, trail);
        set_bus(out, "y", 7, d);
        set_bus(out, "z", 7, d);
        set_bus(out, "u", 7, (~d & 63) | 64);
        set_bus(out, "w", 7, d);
        return out;
    });
}

// Record aggregates in a function whose element names are also names of
// ports: the choices name the elements, not the ports outside the function
// (refused with 170 as reads of objects outside a pure function).
TEST_F(Constructs, RecordAggregateChoicesNamedLikePortsInAFunction)
{
    network_t *n = network_of(road_path("record_choice_names.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), join({"found"}, bus("pos", 2)), [](values_t &in) {
        int a = bus_value(in, "a", 4), first = 0;
        while (first < 4 && !(a >> first & 1))
            first++;
        values_t out;
        out["found"] = a != 0;
        set_bus(out, "pos", 2, a != 0 ? first : 0);
        return out;
    });
}

// A function whose loop runs to the value of another function's call reads
// only its own objects: the formals the call names (g(n => 2)) and the
// callee's parameters are no objects declared outside it (a false 170).
// The calls by name, by position and over a table argument, by truth table.
TEST_F(Constructs, LoopRangesCallingFunctionsInsideFunctions)
{
    const char *text = R"(
package cs_lr is
  type nat_arr is array (natural range <>) of natural;
  function el(t : nat_arr; i : natural) return natural;
end cs_lr;
package body cs_lr is
  function el(t : nat_arr; i : natural) return natural is begin return t(i); end;
end cs_lr;
use work.cs_lr.all;
entity cs_lrs is port (a : in bit_vector(3 downto 0); p, q, t : out bit); end cs_lrs;
architecture a of cs_lrs is
  function g(n : natural) return natural is begin return n; end;
  function parity_to(x : bit_vector; last : natural) return bit is
    variable r : bit := '0';
  begin
    for j in x'low to g(last) loop r := r xor x(j); end loop;
    return r;
  end;
  function parity_named(x : bit_vector) return bit is
    variable r : bit := '0';
  begin
    for j in 0 to g(n => 2) loop r := r xor x(j); end loop;
    return r;
  end;
  function parity_table(x : bit_vector) return bit is
    variable r : bit := '0';
  begin
    for j in el((1, 3), 0) to el((1, 3), 1) loop r := r xor x(j); end loop;
    return r;
  end;
begin
  p <= parity_to(a, 3);
  q <= parity_named(a);
  t <= parity_table(a);
end a;
)";
    network_t *n = network_of_text(text, "cs_lrs");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), {"p", "q", "t"}, [](values_t &in) {
        int a = bus_value(in, "a", 4);
        auto bit = [&](int k) { return a >> k & 1; };
        values_t out;
        out["p"] = bit(0) ^ bit(1) ^ bit(2) ^ bit(3);
        out["q"] = bit(0) ^ bit(1) ^ bit(2);
        out["t"] = bit(1) ^ bit(2) ^ bit(3);
        return out;
    });
}
