// The vendor primitive libraries: table sizes, the shape of every gate row,
// the last-match rule of the lookups, and the derived keep-buffer and
// clock-pad facts.
#include "io/io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The count stops at the row of kind 9, which ends the table and is not counted. There is no other
// bound, so a table without that row would be read past its end.
int gate_rows(const vendor_library_t *lib)
{
    int n = 0;
    while (lib->gates[n].kind != 9)
        n++;
    return n;
}

// Here synch_type 6 ends the table. Real rows use the larger values 7, 8 and 9 as well, so the
// comparison has to be for equality; stopping at anything from 6 up would cut the tristate rows
// off.
int register_rows(const vendor_library_t *lib)
{
    int n = 0;
    while (lib->registers[n].synch_type != 6)
        n++;
    return n;
}

struct library_case {
    int code;
    const char *name;
    int gates;
    int registers;
    bool clock_pad;
};

const library_case libraries[] = {
    {33, "Xilinx", 54, 15, true},      {29, "Lattice", 29, 14, false},   {30, "Actel", 34, 33, true},
    {31, "Altera_altsyn", 26, 8, false}, {35, "Lucent", 47, 26, false},  {36, "Motorola", 10, 14, true},
    {37, "Quicklogic", 58, 4, true},   {34, "Vantis", 35, 20, false},    {38, "Atmel", 19, 9, false},
};

} // namespace

TEST(VendorLibrary, TablesOfEveryVendor)
{
    // 32 lies between codes that have a library but has none itself, and the lookup must answer
    // null.
    EXPECT_EQ(vendor_library_default(32), nullptr);
    for (const library_case &c : libraries) {
        const vendor_library_t *lib = vendor_library_default(c.code);
        ASSERT_NE(lib, nullptr) << c.code;
        EXPECT_STREQ(lib->name, c.name);
        EXPECT_EQ(gate_rows(lib), c.gates) << c.name;
        EXPECT_EQ(register_rows(lib), c.registers) << c.name;
        EXPECT_EQ(vendor_library_has_clock_pad(lib) != 0, c.clock_pad) << c.name;
        // Lucent's register table ends with its tristate rows: no keep buffer.
        EXPECT_EQ(vendor_library_has_keep_buffer(lib) != 0, c.code != 35) << c.name;
        EXPECT_EQ(lib->cell_message, nullptr);
        // Every gate row: pins named, AND/OR cells within the widths and the
        // inverted-input limit, one row per shape.
        for (int i = 0; i < gate_rows(lib); i++) {
            const gate_cell_row_t &g = lib->gates[i];
            ASSERT_NE(g.cell_name, nullptr);
            ASSERT_NE(g.output_pin, nullptr) << g.cell_name;
            for (int p = 0; p < g.inputs; p++)
                EXPECT_NE(g.input_pins[p], nullptr) << g.cell_name;
            if (g.kind == NODE_AND || g.kind == NODE_OR) {
                EXPECT_LE(g.inputs, g.kind == NODE_AND ? lib->and_width : lib->or_width) << g.cell_name;
                EXPECT_LE(g.inverted, g.inputs) << g.cell_name;
                // What matters about max_inverted here is whether it is 0: then the row may invert
                // no input at all. Otherwise the row's own input count is the bound.
                EXPECT_LE(g.inverted, lib->max_inverted == 0 ? 0 : g.inputs) << g.cell_name;
            }
            // Comparing addresses proves more than a hit. The lookup returns the last match, so if
            // two rows had the same kind, sub-kind and counts, the earlier one would get the later
            // one's address and fail. The constants and the kinds above NODE_OR are left out.
            if (g.kind != NODE_0 && g.kind != NODE_1 && g.kind <= NODE_OR) {
                EXPECT_EQ(vendor_find_gate_row(lib, g.kind, g.sub_kind, g.inputs, g.inverted), &g) << g.cell_name;
            }
        }
        // Each AND width from 2 to the library width has a plain cell.
        for (int n = 2; n <= lib->and_width; n++)
            EXPECT_NE(vendor_find_gate_row(lib, NODE_AND, 0, n, 0), nullptr) << c.name << n;
        for (int n = 2; n <= lib->or_width; n++)
            EXPECT_NE(vendor_find_gate_row(lib, NODE_OR, 0, n, 0), nullptr) << c.name << n;
    }
}

TEST(VendorLibrary, NamedCells)
{
    const vendor_library_t *x = vendor_library_default(33);
    // An AND with both inputs inverted is a NOR, since !a & !b = !(a | b); in the same way an OR
    // with both inverted is a NAND. The cell is therefore found under the AND kind with an
    // inverted count of 2.
    const gate_cell_row_t *nor2 = vendor_find_gate_row(x, NODE_AND, 0, 2, 2);
    ASSERT_NE(nor2, nullptr);
    EXPECT_STREQ(nor2->cell_name, "NOR2");
    EXPECT_STREQ(vendor_find_gate_row(x, NODE_OR, 0, 2, 2)->cell_name, "NAND2");
    EXPECT_STREQ(vendor_find_gate_row(x, NODE_AND, 0, 5, 3)->cell_name, "AND5B3");
    EXPECT_EQ(vendor_find_gate_row(x, NODE_AND, 0, 6, 1), nullptr);
    // For these kinds the two counts are passed as -1 and the sub-kind makes the choice: NODE_PI
    // gives BUFG for 16 and IBUF for 0.
    EXPECT_STREQ(vendor_find_gate_row(x, NODE_COMPLEX, 15, -1, -1)->input_pins[2], "S0");
    EXPECT_STREQ(vendor_find_gate_row(x, NODE_PI, 16, -1, -1)->cell_name, "BUFG");
    EXPECT_STREQ(vendor_find_gate_row(x, NODE_PI, 0, -1, -1)->cell_name, "IBUF");
    const vendor_library_t *actel = vendor_library_default(30);
    EXPECT_STREQ(vendor_find_gate_row(actel, NODE_OR, 0, 4, 4)->cell_name, "OR4D");
    EXPECT_STREQ(vendor_find_gate_row(actel, NODE_AND, 0, 3, 1)->input_pins[2], "C");
    const vendor_library_t *q = vendor_library_default(37);
    EXPECT_STREQ(vendor_find_gate_row(q, NODE_AND, 0, 6, 6)->cell_name, "AND6I6");
    const vendor_library_t *m = vendor_library_default(36);
    EXPECT_STREQ(vendor_find_gate_row(m, NODE_COMPLEX, 15, -1, -1)->output_pin, "Y");
    EXPECT_STREQ(vendor_find_gate_row(vendor_library_default(38), NODE_COMPLEX, 13, -1, -1)->output_pin, "QN");
}

TEST(VendorLibrary, RegisterLookupTakesTheLastMatch)
{
    struct row_case {
        int code, synch, init, placement, enable;
        const char *cell; // null: no row
    } cases[] = {
        {34, 8, 2, 3, 0, "BUFTH"}, {34, 8, 2, 1, 0, "BUFTH"}, {34, 7, 2, 3, 0, "BUFTL"},
        {29, 2, 2, 1, 0, "FD11"},  {29, 2, 3, 1, 0, "FD11"},  {33, 2, 6, 1, 1, nullptr},
        {33, 2, 6, 1, 0, "FDCP"},  {33, 0, 7, 1, 1, "RAM16X1"}, {33, 1, 2, 1, 1, "ILDXI_1"},
        {35, 2, 8, 1, 1, "FD1P3AX"}, {35, 2, 9, 1, 0, "FD1S3AY"}, {35, 0, 4, 1, 0, "FD1S1D"},
        {30, 3, 6, 1, 1, "DFEC"},  {30, 8, 2, 2, 0, "BIBUF"}, {31, 2, 6, 1, 1, "DFFE"},
        {36, 7, 2, 2, 0, "BPBUF"}, {37, 9, 2, 1, 0, "BUFF"},  {38, 0, 4, 1, 0, "LDR"},
    };
    for (const row_case &c : cases) {
        const register_cell_row_t *r =
            vendor_find_register_row(vendor_library_default(c.code), c.synch, c.init, c.placement, c.enable);
        // A case without a cell expects null, and the loop must move on before the name is read
        // through the pointer. The enable flag alone can make this difference: for code 33, synch
        // 2 and init 6 find FDCP with enable 0 and nothing with enable 1.
        if (c.cell == nullptr) {
            EXPECT_EQ(r, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.code << " " << c.cell;
        EXPECT_STREQ(r->cell_name, c.cell);
    }
    // The two Vantis BUFTH rows are distinct rows: placement decides.
    const vendor_library_t *v = vendor_library_default(34);
    // The names checked above are equal for both rows, so it takes the addresses to show that
    // placement 3 and placement 1 lead to different ones.
    EXPECT_NE(vendor_find_register_row(v, 8, 2, 3, 0), vendor_find_register_row(v, 8, 2, 1, 0));
    // A search by name cannot tell the two apart; it lands on the placement-1 row.
    EXPECT_EQ(vendor_find_register_row(v, 8, 2, 1, 0), vendor_find_register_cell(v, "BUFTH"));
    EXPECT_EQ(vendor_find_register_row(vendor_library_default(30), 8, 2, 2, 0)->q_direction, 10);
}

TEST(VendorLibrary, XilinxFamilies)
{
    struct family_case {
        int family, and_width, or_width, inverted;
    } cases[] = {{30, 5, 5, 5}, {40, 5, 5, 5}, {42, 5, 5, 5}, {80, 5, 5, 5}, {50, 4, 4, 4},
                 {60, 2, 2, 2}, {70, 9, 9, 5}, {99, 9, 9, 5}};
    for (const family_case &c : cases) {
        // The setter changes the widths in the struct it is given, so it works on a copy and the
        // library that other tests look up keeps its values.
        vendor_library_t x = *vendor_library_default(33);
        vendor_library_set_xilinx_family(&x, c.family);
        EXPECT_EQ(x.and_width, c.and_width) << c.family;
        EXPECT_EQ(x.or_width, c.or_width) << c.family;
        EXPECT_EQ(x.max_inverted, c.inverted) << c.family;
    }
    EXPECT_STREQ(xilinx_family_name(80), "Spartan");
    EXPECT_STREQ(xilinx_family_name(12), "");
}
