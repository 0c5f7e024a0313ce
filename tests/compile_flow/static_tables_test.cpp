// Constant tables and records as static elaboration reads them: tables of
// more than 32 bits indexed by a signal, elements wider than 16 bits,
// slices of an element, and elements, fields and texts as the values of
// constants and as bounds. Each design compiles, and its network computes
// what the VHDL says over every input.
#include "design_fixture.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace road_test;

namespace {

std::string tables_path(const std::string &name) { return "../static_values/" + name; }

class StaticTables : public Road {};

// The tables written out by index, leftmost element first as in the VHDL.
TEST_F(StaticTables, WideTablesBySignalIndex)
{
    network_t *n = network_of(tables_path("wide_tables.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int narrow[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x15, 0x0a, 0x1f};
    const int wide[4] = {0x123456, 0x789abc, 0xdef012, 0xa5c3e1};
    // words is (3 downto 0): its leftmost element has index 3.
    const int words[4] = {0xf0e1d, 0xbcdef, 0x6789a, 0x12345};
    expect_truth_table(n, join(bus("k", 3), bus("j", 2)), join(join(bus("y", 5), bus("w", 24)), join(bus("s", 8), bus("d", 3))),
                       [&](values_t &in) {
                           int k = bus_value(in, "k", 3), j = bus_value(in, "j", 2);
                           values_t out;
                           set_bus(out, "y", 5, narrow[k]);
                           set_bus(out, "w", 24, wide[j]);
                           set_bus(out, "s", 8, words[j] >> 12);
                           set_bus(out, "d", 3, (words[j] >> 4) & 7);
                           return out;
                       });
}

// Elements 5 to 10 of each table by the signal k; the tables written out
// by index, leftmost element first as in the VHDL.
TEST_F(StaticTables, TablesOfAnOffsetRangeBySignalIndex)
{
    network_t *n = network_of(tables_path("offset_tables.vhd"));
    ASSERT_NE(n, nullptr) << why;
    const int up[6] = {1, 0, 1, 1, 0, 0};
    const int dn[6] = {1, 0, 1, 0, 1, 1};  // "110101", 10 downto 5
    const int words[6] = {1, 2, 3, 4, 5, 6};
    expect_truth_table(n, bus("k", 4), join({"yu", "yd"}, bus("yw", 3)), [&](values_t &in) {
        int k = bus_value(in, "k", 4);
        bool inside = k >= 5 && k <= 10;
        values_t out;
        out["yu"] = inside ? up[k - 5] : 0;
        out["yd"] = inside ? dn[k - 5] : 0;
        set_bus(out, "yw", 3, inside ? words[k - 5] : 0);
        return out;
    });
}

// Widths of 4, 3 and 2 bits from widths(1), shape.width and a function of
// widths(0); e shows each constant's value (a bit passed on when it holds).
TEST_F(StaticTables, ElementsAndFieldsAsConstantsAndBounds)
{
    network_t *n = network_of(tables_path("table_bounds.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 8), join(join(bus("y1", 4), bus("y2", 3)), join(bus("y3", 2), bus("e", 4))),
                       [](values_t &in) {
                           int a = bus_value(in, "a", 8);
                           values_t out;
                           set_bus(out, "y1", 4, a >> 4);
                           set_bus(out, "y2", 3, a & 7);
                           set_bus(out, "y3", 2, (a >> 4) & 3);
                           set_bus(out, "e", 4, a & 15);
                           return out;
                       });
}

// Tables a function fills element by element in a loop, every element read
// by the signal k: the values are computed here from the formulas of the
// VHDL, each table filled in full before it is read (the chained one from
// its own previous element, the twice-filled one with its even elements
// overwritten). The std_logic outputs are read by level, whatever their
// encoding.
TEST_F(StaticTables, TablesFilledByLoopsInFunctions)
{
    network_t *n = network_of(tables_path("filled_tables.vhd"));
    ASSERT_NE(n, nullptr) << why;
    struct out_t {
        const char *name;
        int bits;
        std::function<int(int)> value;
    };
    const std::vector<out_t> outs = {
        {"y8", 8, [](int k) { return (k * 37 + k / 5) % 256; }},
        {"y5", 5, [](int k) { return ((k & 31) * 7 + 3) % 32; }},
        {"y6", 6, [](int k) { int i = k & 15; return i % 2 == 0 ? (i / 2 * 11) % 64 : i; }},
        {"yd", 8, [](int k) { return (5 + 3 * k) % 256; }},
        {"yb", 0, [](int k) { return k % 3 == 0 ? 1 : 0; }},
        {"yw", 20, [](int k) { return ((k & 15) * 4099 + 17) % 1048576; }},
        {"yp", 4, [](int k) { return 15 - (k & 15); }},
    };
    for (int k = 0; k < 64; k++) {
        SCOPED_TRACE(k);
        std::unordered_map<node_t *, int> in;
        for (int i = 0; i < 6; i++) {
            node_t *pi = network_find_node(n, ("k<" + std::to_string(i) + ">").c_str());
            ASSERT_NE(pi, nullptr);
            in[pi] = (k >> i) & 1;
        }
        std::unordered_map<node_t *, int> got = tv_eval::evaluate(n, in);
        values_t v;
        for (node_t *po : tv_eval::list_nodes(n->po))
            v[po->name] = got[po];
        for (const out_t &o : outs) {
            int want = o.value(k);
            if (o.bits == 0) {
                EXPECT_EQ(std_logic_level(n, v, o.name), want) << o.name;
                continue;
            }
            for (int i = 0; i < o.bits; i++)
                EXPECT_EQ(std_logic_level(n, v, std::string(o.name) + "<" + std::to_string(i) + ">"), (want >> i) & 1)
                    << o.name << "(" << i << ")";
        }
        // The bit_vector table: plain bits from the start.
        EXPECT_EQ(bus_value(v, "yv", 7), ((k & 31) * 5 + 1) % 128);
    }
}

// integer'image(37) is "37": two characters long, and equal to "37";
// natural'image(3) is "3", one character long.
TEST_F(StaticTables, ImageTextsInConstants)
{
    network_t *n = network_of(tables_path("image_texts.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 2), join(bus("z", 2), {"y", "n"}), [](values_t &in) {
        int a = bus_value(in, "a", 2);
        values_t out;
        set_bus(out, "z", 2, a);
        out["y"] = a & 1;
        out["n"] = a >> 1;
        return out;
    });
}

// The same texts as constants of a process: their lengths are those of
// the texts, not of the unconstrained string type.
TEST_F(StaticTables, ImageTextsInProcessConstants)
{
    network_t *n = network_of(tables_path("process_images.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a"}, join(bus("n", 4), {"y"}), [](values_t &in) {
        values_t out;
        set_bus(out, "n", 4, 8);
        out["y"] = in["a"];
        return out;
    });
}

// Quotients round toward zero and remainders take the dividend's sign,
// whatever the divisor's sign; every output is a 5-bit two's complement bus.
TEST_F(StaticTables, NegativeConstantDivisors)
{
    network_t *n = network_of(tables_path("negative_divisors.vhd"));
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs;
    for (const char *o : {"q1", "q2", "r1", "r2", "r3"})
        outputs = join(outputs, bus(o, 5));
    expect_truth_table(n, join(bus("u", 4), bus("s", 4)), outputs, [](values_t &in) {
        int u = bus_value(in, "u", 4), s = bus_value(in, "s", 4);
        if (s >= 8)
            s -= 16;
        values_t out;
        set_bus(out, "q1", 5, (u / -8) & 31);
        set_bus(out, "q2", 5, (s / -3) & 31);
        set_bus(out, "r1", 5, (u % -3) & 31);
        set_bus(out, "r2", 5, (s % -8) & 31);
        set_bus(out, "r3", 5, (s % -16) & 31);
        return out;
    });
}

} // namespace

namespace {

class StringGenerics : public Road {};

// The generic's default "fast" chooses the and-gate and, not being "tsaf",
// the second z branch; a reading of the text backwards would choose the
// others.
TEST_F(StringGenerics, ComparedInGenerateConditions)
{
    network_t *n = network_of(tables_path("string_generics.vhd"));
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y", "z"}, [](values_t &in) {
        return values_t{{"y", in["a"] & in["b"]}, {"z", in["b"]}};
    });
}

// The same entity instantiated with each text by a generic map (the file
// analysed after string_generics.vhd, in one compile).
TEST_F(StringGenerics, MappedByInstances)
{
    temp_dir_t dir;
    std::string data = std::string(TV_TEST_DATA) + "/static_values/";
    write_file(dir.file("both.vhd"),
               read_file(data + "string_generics.vhd") + read_file(data + "string_generics_mapped.vhd"));
    network_t *n = network_of_path(dir.file("both.vhd"), "string_generics_mapped");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y1", "z1", "y2", "z2", "y3", "z3"}, [](values_t &in) {
        int a = in["a"], b = in["b"];
        return values_t{{"y1", a & b}, {"z1", b}, {"y2", a | b}, {"z2", b}, {"y3", a | b}, {"z3", a}};
    });
}

} // namespace
