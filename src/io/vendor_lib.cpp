// The primitive libraries of the nine EDIF vendors: one descriptor per
// vendor with the numbers that steer netlist preparation, a gate table and
// a register table. Cell and pin names are the vendors' own and go into
// the netlist unchanged. The gate tables are regular enough (AND and OR
// cells by width and inverted-input count) to be laid out once, at first
// use, from a short description per vendor.
#include "io/io.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Each vendor's gate table is built by running a builder that appends rows and seals them with a
// terminator, while the register tables are constant arrays written out through row macros. The
// first request for a vendor fills a static descriptor table, which calls all nine gate builders,
// and later requests only search it. Finders walk a descriptor's rows up to the terminator, kind 9
// for gates and synch type 6 for registers, so no real row may use those values. Rows hold bare
// pointers, so generated names and pin lists go into pools that are only ever appended to.
enum { DIR_INPUT = 6, DIR_OUTPUT = 8, DIR_INOUT = 10 };

// Strings of the generated rows live as long as the program.
std::deque<std::string> &string_pool()
{
    // A deque leaves existing elements where they are when it grows at the end. In a vector,
    // growth would move the strings, and pointers handed out earlier to short names stored inside
    // the string objects would dangle.
    static std::deque<std::string> pool;
    return pool;
}

// Copies the string into the pool and returns a pointer to the copy, so a temporary may be passed.
// Equal strings are not merged: "I0" is stored once for each table that generates it, so names
// must be compared by content and not by address.
const char *keep(const std::string &s)
{
    string_pool().push_back(s);
    return string_pool().back().c_str();
}

// Backing store for the pin lists that gate rows point to. A list must not be changed once its
// data pointer is in a row, since growing the vector could move its array.
std::deque<std::vector<const char *>> &pin_pool()
{
    static std::deque<std::vector<const char *>> pool;
    return pool;
}

// The initializer list's own array is gone after the call, so the names are copied into a pooled
// vector. Only the pointers are copied; the strings must be literals or come from keep().
const char *const *pins(std::initializer_list<const char *> names)
{
    pin_pool().emplace_back(names);
    return pin_pool().back().data();
}

// Gives a cell of n inputs its own copy of the first n pin names; all must hold at least n
// entries. With all = I0..I8 and n = 3 the list is I0, I1, I2.
const char *const *first_pins(const std::vector<const char *> &all, int n)
{
    pin_pool().emplace_back(all.begin(), all.begin() + n);
    // An empty vector may return a null data pointer, so a list without pins gets one null entry
    // and stays readable, the same shape that constant() produces.
    if (n == 0)
        pin_pool().back().push_back(nullptr);
    return pin_pool().back().data();
}

// Collects the rows of one vendor in a growing vector, then finish() turns them into the flat,
// terminated array the finders expect. Row order matters: vendor_find_gate_row returns the last
// match and vendor_find_gate_cell the first.
struct gate_builder {
    std::vector<gate_cell_row_t> rows;
    // Stores the pointers as given, so in, out and cell must live as long as the table. The
    // inverted value is only a count; nothing in the row says which pins are inverted.
    void add(int kind, int sub, const char *const *in, int n, int inverted, const char *out, const char *cell)
    {
        rows.push_back(gate_cell_row_t{kind, sub, n, inverted, in, out, 0, cell});
    }
    void one(int kind, int sub, const char *in, const char *out, const char *cell)
    {
        add(kind, sub, pins({in}), 1, 0, out, cell);
    }
    // A constant driver has zero inputs, but its pin list still holds one null entry so that the
    // list pointer itself is never null.
    void constant(int kind, const char *out, const char *cell)
    {
        add(kind, 0, pins({nullptr}), 0, 0, out, cell);
    }
    // Two-input cells outside the AND and OR families. The vendor functions pass sub kind 11 for
    // their XOR cells and 13 for their XNOR cells, and a search has to use the same numbers.
    void two(int sub, const char *a, const char *b, const char *out, const char *cell)
    {
        add(NODE_COMPLEX, sub, pins({a, b}), 2, 0, out, cell);
    }
    // The pin order is fixed as data 0, data 1, select, whatever the vendor calls them: Motorola
    // passes C0, C1, A, where A is the select pin.
    void mux(const char *d0, const char *d1, const char *s, const char *out, const char *cell)
    {
        add(NODE_COMPLEX, 15, pins({d0, d1, s}), 3, 0, out, cell);
    }
    // name(n, m) gives the cell of n inputs with m inverted, or null when
    // the library has none.
    template <class F>
    void gates(int kind, int from, int to, int max_inverted_for_width(int), const std::vector<const char *> &in,
               const char *out, F name)
    {
        // Both bounds are inclusive. For widths 2 to 9 with up_to_five, widths 2, 3, 4 and 5 give
        // 3, 4, 5 and 6 rows and widths 6 to 9 give one each, 22 rows per kind.
        for (int n = from; n <= to; n++)
            for (int m = 0; m <= max_inverted_for_width(n); m++) {
                // The name is a local string, so it goes through keep() before a row points to it.
                // An empty name skips the combination, and no row is made.
                std::string cell = name(n, m);
                if (!cell.empty())
                    add(kind, 0, first_pins(in, n), n, m, out, keep(cell));
            }
    }
    // Appends the terminator and copies the rows to a heap array, because the vector dies with the
    // builder. Call it once, after the last row; the array is never freed, as the static
    // descriptors point to it for the rest of the run.
    gate_cell_row_t *finish()
    {
        rows.push_back(gate_cell_row_t{9, 0, 0, 0, nullptr, nullptr, 0, nullptr});
        gate_cell_row_t *table = new gate_cell_row_t[rows.size()];
        std::copy(rows.begin(), rows.end(), table);
        return table;
    }
};

// Numbers count upwards from the given start: prefix "IN", from 1, count 12 gives IN1 to IN12,
// whereas "I", 0, 9 gives I0 to I8.
std::vector<const char *> numbered(const char *prefix, int from, int count)
{
    std::vector<const char *> v;
    for (int i = 0; i < count; i++)
        v.push_back(keep(prefix + std::to_string(from + i)));
    return v;
}

// Yields A, B, C and so on, one letter per pin, so count has to stay within 26 to remain in the
// alphabet.
std::vector<const char *> letters(int count)
{
    std::vector<const char *> v;
    for (int i = 0; i < count; i++)
        v.push_back(keep(std::string(1, (char)('A' + i))));
    return v;
}

// This function and the next two are the inversion limits passed to gates(): for a width they
// return the largest inverted count that gets a row. Zero leaves only the plain cell.
int no_inverted(int)
{
    return 0;
}
int all_inverted(int n)
{
    return n;
}
// Widths above five fall back to 0, not to 5: a five-input gate has rows for 0 to 5 inverted
// inputs, a six-input gate only the plain one.
int up_to_five(int n)
{
    return n <= 5 ? n : 0;
}
std::string plain(const char *base, int n)
{
    return base + std::to_string(n);
}

gate_cell_row_t *xilinx_gates()
{
    gate_builder g;
    // The clock pad precedes the ordinary pad on purpose or not, but the order has an effect: a
    // search for NODE_PI with any sub kind keeps the last match and so returns IBUF, not BUFG.
    g.one(NODE_PI, 16, "I", "O", "BUFG");
    g.one(NODE_PI, 0, "I", "O", "IBUF");
    g.one(NODE_PO, 0, "I", "O", "OBUF");
    g.constant(NODE_0, "GROUND", "GND");
    g.constant(NODE_1, "VCC", "VCC");
    g.one(NODE_BUF, 0, "I", "O", "BUF");
    g.one(NODE_INV, 0, "I", "O", "INV");
    std::vector<const char *> in = numbered("I", 0, 9);
    for (int kind : {NODE_AND, NODE_OR}) {
        const char *base = kind == NODE_AND ? "AND" : "OR";
        const char *both = kind == NODE_AND ? "NOR2" : "NAND2";
        // AND with n = 3, m = 2 becomes AND3B2. Two inputs with both inverted take the equivalent
        // cell instead: an AND of two inverted inputs is NOR2, an OR of two inverted inputs is
        // NAND2.
        g.gates(kind, 2, 9, up_to_five, in, "O", [&](int n, int m) {
            if (m == 0)
                return plain(base, n);
            if (n == 2 && m == 2)
                return std::string(both);
            return plain(base, n) + "B" + std::to_string(m);
        });
    }
    g.two(11, "I0", "I1", "O", "XOR2");
    g.two(13, "I0", "I1", "O", "XNOR2");
    g.mux("D0", "D1", "S0", "O", "M2_1");
    return g.finish();
}

gate_cell_row_t *lattice_gates()
{
    gate_builder g;
    g.one(NODE_PI, 0, "XI0", "Z0", "IB11");
    g.one(NODE_PO, 0, "A0", "XO0", "OB11");
    g.one(NODE_BUF, 0, "A0", "Z0", "BUF");
    // The inverting cells INV and XNOR2 drive ZN0 here, while the others drive Z0, so the output
    // pin has to be taken from the row and not assumed per vendor.
    g.one(NODE_INV, 0, "A0", "ZN0", "INV");
    std::vector<const char *> in = numbered("A", 0, 12);
    g.gates(NODE_AND, 2, 12, no_inverted, in, "Z0", [](int n, int) { return plain("AND", n); });
    g.gates(NODE_OR, 2, 12, no_inverted, in, "Z0", [](int n, int) { return plain("OR", n); });
    g.two(11, "A0", "A1", "Z0", "XOR2");
    g.two(13, "A0", "A1", "ZN0", "XNOR2");
    g.mux("A0", "A1", "S0", "Z0", "MUX2");
    return g.finish();
}

gate_cell_row_t *actel_gates()
{
    gate_builder g;
    g.one(NODE_PI, 16, "PAD", "Y", "CLKBUF");
    g.one(NODE_PI, 0, "PAD", "Y", "INBUF");
    g.one(NODE_PO, 0, "D", "PAD", "OUTBUF");
    g.constant(NODE_0, "Y", "GND");
    g.constant(NODE_1, "Y", "VCC");
    g.one(NODE_BUF, 0, "A", "Y", "BUFF");
    g.one(NODE_INV, 0, "A", "Y", "INV");
    std::vector<const char *> in = letters(4);
    for (const char *base : {"AND", "OR"})
        g.gates(std::strcmp(base, "AND") == 0 ? NODE_AND : NODE_OR, 2, 4, all_inverted, in, "Y", [&](int n, int m) {
            std::string cell = plain(base, n);
            if (m > 0)
                cell += (char)('A' + m - 1);
            return cell;
        });
    g.two(11, "A", "B", "Y", "XOR2");
    g.two(13, "A", "B", "Y", "XNOR2");
    g.mux("A", "B", "S", "Y", "MX2");
    return g.finish();
}

// No pad, constant or multiplexer rows exist here, so a search for those kinds returns null. Input
// pins count from 1, not from 0.
gate_cell_row_t *altera_gates()
{
    gate_builder g;
    g.one(NODE_BUF, 0, "A_IN", "A_OUT", "SOFT");
    g.one(NODE_INV, 0, "A_IN", "A_OUT", "INV");
    std::vector<const char *> in = numbered("IN", 1, 12);
    g.gates(NODE_AND, 2, 12, no_inverted, in, "A_OUT", [](int n, int) { return plain("AND", n); });
    g.gates(NODE_OR, 2, 12, no_inverted, in, "A_OUT", [](int n, int) { return plain("OR", n); });
    g.two(11, "IN1", "IN2", "A_OUT", "XOR2");
    g.two(13, "IN1", "IN2", "A_OUT", "XNOR2");
    return g.finish();
}

gate_cell_row_t *lucent_gates()
{
    gate_builder g;
    g.one(NODE_PI, 0, "I", "O", "IBM");
    g.one(NODE_PO, 0, "I", "O", "OB6");
    g.constant(NODE_0, "Z", "VLO");
    g.constant(NODE_1, "Z", "VHI");
    g.one(NODE_BUF, 0, "A", "Z", "BUF");
    g.one(NODE_INV, 0, "A", "Z", "INV");
    std::vector<const char *> in = letters(6);
    for (int kind : {NODE_AND, NODE_OR}) {
        const char *base = kind == NODE_AND ? "AND" : "OR";
        // Unlike the Xilinx naming, two inverted inputs get no special cell: the result is AND2B2
        // or OR2B2. Six-input gates exist only in the plain form.
        g.gates(kind, 2, 6, up_to_five, in, "Z", [&](int n, int m) {
            return m == 0 ? plain(base, n) : plain(base, n) + "B" + std::to_string(m);
        });
    }
    g.two(11, "A", "B", "Z", "XOR2");
    g.two(13, "A", "B", "Z", "XNOR2");
    g.mux("D0", "D1", "SD", "Z", "MUX21");
    return g.finish();
}

gate_cell_row_t *motorola_gates()
{
    gate_builder g;
    g.one(NODE_PI, 16, "EXTIN", "I", "IPCLK");
    g.one(NODE_PI, 0, "EXTIN", "I", "IPBUF");
    g.one(NODE_PO, 0, "O", "EXTOUT", "OPBUF");
    g.one(NODE_BUF, 0, "A", "Q", "BUFF");
    g.one(NODE_INV, 0, "A", "QN", "INV");
    std::vector<const char *> in = letters(2);
    // The name ignores its arguments, which works only because the range is a single width, 2 to
    // 2. Widening the range would give every width the same cell name.
    g.gates(NODE_AND, 2, 2, no_inverted, in, "Q", [](int, int) { return std::string("AN2"); });
    g.gates(NODE_OR, 2, 2, no_inverted, in, "Q", [](int, int) { return std::string("OR2"); });
    g.two(11, "A", "B", "Q", "XR2");
    g.two(13, "A", "B", "Q", "XN2");
    g.mux("C0", "C1", "A", "Y", "MX2-1");
    return g.finish();
}

gate_cell_row_t *quicklogic_gates()
{
    gate_builder g;
    g.one(NODE_PI, 16, "P", "Q", "CKPAD");
    g.one(NODE_PI, 0, "P", "Q", "INPAD");
    g.one(NODE_PO, 0, "A", "P", "OUTPAD");
    g.one(NODE_BUF, 0, "A", "Q", "BUFF");
    g.one(NODE_INV, 0, "A", "Q", "INV");
    std::vector<const char *> in = letters(6);
    for (int kind : {NODE_AND, NODE_OR}) {
        const char *base = kind == NODE_AND ? "AND" : "OR";
        // The inverted count is part of the name even when it is zero, so the plain three-input
        // AND is AND3I0. Widths 2 to 6 give 3 + 4 + 5 + 6 + 7 = 25 rows per kind.
        g.gates(kind, 2, 6, all_inverted, in, "Q",
                [&](int n, int m) { return plain(base, n) + "I" + std::to_string(m); });
    }
    g.two(11, "A", "B", "Q", "XOR2I0");
    g.two(13, "A", "B", "Q", "XNOR2I0");
    g.mux("A", "B", "S", "Q", "MUX2x0");
    return g.finish();
}

gate_cell_row_t *vantis_gates()
{
    gate_builder g;
    g.one(NODE_PI, 0, "I0", "O", "IBUF");
    g.one(NODE_PO, 0, "I0", "O", "OBUF");
    g.constant(NODE_0, "X", "GND");
    g.constant(NODE_1, "X", "VCC");
    g.one(NODE_BUF, 0, "I0", "O", "BUF");
    g.one(NODE_INV, 0, "I0", "O", "INV");
    // Twenty names are made for the widest AND; the OR gates stop at 8 inputs and use the first
    // names of the same list.
    std::vector<const char *> in = numbered("I", 0, 20);
    g.gates(NODE_AND, 2, 20, no_inverted, in, "O", [](int n, int) { return plain("AND", n); });
    g.gates(NODE_OR, 2, 8, no_inverted, in, "O", [](int n, int) { return plain("OR", n); });
    g.two(11, "I0", "I1", "O", "XOR");
    g.two(13, "I0", "I1", "O", "XNOR2");
    g.mux("I0", "I1", "S0", "O", "MUX2");
    return g.finish();
}

gate_cell_row_t *atmel_gates()
{
    gate_builder g;
    g.one(NODE_PI, 0, "A", "Q", "ITTL");
    g.one(NODE_PO, 0, "A", "Q", "OD");
    g.constant(NODE_0, "OUT", "ZERO");
    g.constant(NODE_1, "OUT", "ONE");
    g.one(NODE_BUF, 0, "A", "Q", "BUF");
    g.one(NODE_INV, 0, "A", "QN", "INV");
    std::vector<const char *> in = letters(6);
    g.gates(NODE_AND, 2, 6, no_inverted, in, "Q", [](int n, int) { return plain("AN", n); });
    g.gates(NODE_OR, 2, 6, no_inverted, in, "Q", [](int n, int) { return plain("OR", n); });
    g.two(11, "A", "B", "Q", "XO2");
    g.two(13, "A", "B", "QN", "XN2");
    g.mux("D0", "D1", "S", "Q", "MUX");
    return g.finish();
}

// Register tables. Columns: synch, placement, init, D, clock, enable,
// preset, clear, Q, second output, cell, Q direction.
#define R(s, p, i, d, c, e, pr, cl, q, q2, cell, dir) register_cell_row_t{s, p, i, d, c, e, pr, cl, q, q2, cell, dir}
// Expands through R where it is used, as the group macros do, so R has to stay defined until the
// last table. Scans test only the first column, so a 6 in the init column of an ordinary row does
// not end them.
#define END_ROW R(6, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0)
// Marks a pin the cell does not have. In the enable column it also decides matches:
// vendor_find_register_row compares null or non-null there with has_enable.
constexpr const char *N = nullptr;
constexpr int O = DIR_OUTPUT;

// Columns are reused for cells that are not registers. RAM16X1 keeps WE in the clock column and
// its address pins in the enable, preset and clear columns, so it is found only with has_enable
// set; the tristate rows keep their control pin in the clock column and are found with has_enable
// zero.
const register_cell_row_t xilinx_registers[] = {
    R(2, 1, 6, "D", "C", N, "PRE", "CLR", "Q", N, "FDCP", O),
    R(2, 1, 4, "D", "C", N, N, "CLR", "Q", N, "FDC", O),
    R(2, 1, 4, "D", "C", "CE", N, "CLR", "Q", N, "FDCE", O),
    R(2, 1, 5, "D", "C", "CE", "PRE", N, "Q", N, "FDPE", O),
    R(0, 1, 4, "D", "G", "GE", N, "CLR", "Q", N, "LDCE", O),
    R(1, 1, 4, "D", "G", "GE", N, "CLR", "Q", N, "LDCE_1", O),
    R(1, 1, 5, "D", "G", "GE", "PRE", N, "Q", N, "LDPE_1", O),
    R(0, 1, 7, "D", "WE", "A0", "A1", "A2", "O", N, "RAM16X1", O),
    R(0, 1, 2, "D", "G", N, N, N, "Q", N, "ILD", O),
    R(1, 1, 2, "D", "G", "GE", N, N, "Q", N, "ILDXI_1", O),
    R(7, 3, 2, "I", "T", N, N, N, "O", N, "BUFT", O),
    R(8, 3, 2, "I", "E", N, N, N, "O", N, "BUFE", O),
    R(7, 1, 2, "I", "T", N, N, N, "O", N, "OBUFT", O),
    R(8, 1, 2, "I", "E", N, N, N, "O", N, "OBUFE", O),
    R(9, 1, 2, "I", N, N, N, N, "O", N, "BUF", O),
    END_ROW,
};

// No row has an enable pin, so a search with has_enable set returns null. The flip-flop with a
// preset is listed under init 1, the latch with a preset under init 5. Rows of placement 2, here
// as in the other tables, are the ones that name a second output.
const register_cell_row_t lattice_registers[] = {
    R(2, 1, 1, "D0", "CLK", N, "PS", N, "Q0", N, "FD31", O),
    R(2, 1, 2, "D0", "CLK", N, N, N, "Q0", N, "FD11", O),
    R(2, 1, 3, "D0", "CLK", N, N, N, "Q0", N, "FD11", O),
    R(2, 1, 4, "D0", "CLK", N, N, "CD", "Q0", N, "FD21", O),
    R(0, 1, 2, "D0", "G", N, N, N, "Q0", N, "LD11", O),
    R(0, 1, 3, "D0", "G", N, N, N, "Q0", N, "LD11", O),
    R(0, 1, 4, "D0", "G", N, N, "CD", "Q0", N, "LD21", O),
    R(0, 1, 5, "D0", "G", N, "PD", N, "Q0", N, "LD31", O),
    R(0, 1, 6, "D0", "G", N, "PD", "CD", "Q0", N, "LD41", O),
    R(7, 1, 2, "A0", "OE", N, N, N, "XO0", N, "OT31", O),
    R(8, 1, 2, "A0", "OE", N, N, N, "XO0", N, "OT11", O),
    R(7, 2, 2, "A0", "OE", N, N, N, "XB0", "Z0", "BI31", O),
    R(8, 2, 2, "A0", "OE", N, N, N, "XB0", "Z0", "BI11", O),
    R(9, 1, 2, "A0", N, N, N, N, "Z0", N, "BUF", O),
    END_ROW,
};

// One group of five rows for init codes 2, 3, 4, 5, 6.
#define ACTEL_GROUP(s, clk, en, c2, c4, c5, c6)                                                                       \
    R(s, 1, 2, "D", clk, en, N, N, "Q", N, c2, O), R(s, 1, 3, "D", clk, en, N, N, "Q", N, c2, O),                     \
        R(s, 1, 4, "D", clk, en, N, "CLR", "Q", N, c4, O), R(s, 1, 5, "D", clk, en, "PRE", N, "Q", N, c5, O),          \
        R(s, 1, 6, "D", clk, en, "PRE", "CLR", "Q", N, c6, O)

// Six groups of five rows plus three single rows. Init 2 and 3 share a cell, so looking up DF1 by
// name gives the init 2 row. BIBUF is the one row whose Q pin is marked DIR_INOUT.
const register_cell_row_t actel_registers[] = {
    ACTEL_GROUP(2, "CLK", N, "DF1", "DFC1B", "DFP1", "DFPC"),
    ACTEL_GROUP(3, "CLK", N, "DF1B", "DFC1D", "DFP1A", "DFPCA"),
    ACTEL_GROUP(2, "CLK", "E", "DFE", "DFE3A", "DFE4", "DFEB"),
    ACTEL_GROUP(3, "CLK", "E", "DFEA", "DFE3B", "DFE4A", "DFEC"),
    ACTEL_GROUP(0, "G", N, "DL1", "DLC", "DLP1", "DL2A"),
    ACTEL_GROUP(1, "G", N, "DL1B", "DLCA", "DLP1A", "DL2C"),
    R(8, 1, 2, "D", "E", N, N, N, "PAD", N, "TRIBUFF", O),
    R(8, 2, 2, "D", "E", N, N, N, "PAD", "Y", "BIBUF", DIR_INOUT),
    R(9, 1, 2, "A", N, N, N, N, "Y", N, "BUFF", O),
    END_ROW,
};

// Flip-flops have rows for init 2, 3 and 6 only; a search for init 4 or 5 returns null. ENA is the
// clock column of LATCH but the enable column of DFFE, so has_enable is zero for the latch.
const register_cell_row_t altera_registers[] = {
    R(2, 1, 2, "D", "CLK", N, N, N, "Q", N, "DFFS", O),
    R(2, 1, 3, "D", "CLK", N, N, N, "Q", N, "DFFS", O),
    R(2, 1, 6, "D", "CLK", N, "PRN", "CLRN", "Q", N, "DFF", O),
    R(2, 1, 6, "D", "CLK", "ENA", "PRN", "CLRN", "Q", N, "DFFE", O),
    R(0, 1, 2, "D", "ENA", N, N, N, "Q", N, "LATCH", O),
    R(0, 1, 3, "D", "ENA", N, N, N, "Q", N, "LATCH", O),
    R(8, 1, 2, "A_IN", "OE", N, N, N, "A_OUT", N, "TRI", O),
    R(9, 1, 2, "A_IN", N, N, N, N, "A_OUT", N, "SOFT", O),
    END_ROW,
};

// Init order 0, 1, 3, 2, 4, 5, 8, 9; clear CD for 0 and 4, preset PD for 1
// and 5.
#define LUCENT_SIX(s, en, c0, c1, c3, c2, c4, c5)                                                                     \
    R(s, 1, 0, "D", "CK", en, N, "CD", "Q", N, c0, O), R(s, 1, 1, "D", "CK", en, "PD", N, "Q", N, c1, O),              \
        R(s, 1, 3, "D", "CK", en, N, N, "Q", N, c3, O), R(s, 1, 2, "D", "CK", en, N, N, "Q", N, c2, O),                \
        R(s, 1, 4, "D", "CK", en, N, "CD", "Q", N, c4, O), R(s, 1, 5, "D", "CK", en, "PD", N, "Q", N, c5, O)
// Both rows have neither a preset nor a clear pin, so the init code alone tells them apart, and
// the first cell is the one LUCENT_SIX also uses for init 2 and 3.
#define LUCENT_GSR(s, en, c8, c9) R(s, 1, 8, "D", "CK", en, N, N, "Q", N, c8, O), R(s, 1, 9, "D", "CK", en, N, N, "Q", N, c9, O)

// FD1S3AX stands in the rows for init 3, 2 and 8, in that order, so a lookup by cell name returns
// the init 3 row. The init of a register cannot be recovered from its cell name alone.
const register_cell_row_t lucent_registers[] = {
    LUCENT_SIX(2, N, "FD1S3IX", "FD1S3JX", "FD1S3AX", "FD1S3AX", "FD1S3DX", "FD1S3BX"),
    LUCENT_GSR(2, N, "FD1S3AX", "FD1S3AY"),
    LUCENT_SIX(2, "SP", "FD1P3IX", "FD1P3JX", "FD1P3AX", "FD1P3AX", "FD1P3DX", "FD1P3BX"),
    LUCENT_GSR(2, "SP", "FD1P3AX", "FD1P3AY"),
    LUCENT_SIX(0, N, "FD1S1I", "FD1S1J", "FD1S1A", "FD1S1A", "FD1S1D", "FD1S1B"),
    R(7, 3, 2, "I", "T", N, N, N, "O", N, "TBUF", O),
    R(8, 3, 2, "I", "T", N, N, N, "O", N, "TIBUF", O),
    R(7, 2, 2, "I", "T", N, N, N, "B", "O", "BMZ6", O),
    R(7, 1, 2, "I", "T", N, N, N, "O", N, "OBZ6", O),
    END_ROW,
};

// Four rows, for init 2 to 5. There is none for init 6, as no cell in this table has both a preset
// and a clear pin.
#define MOTOROLA_GROUP(s, clk, en, c2, c4, c5)                                                                        \
    R(s, 1, 2, "D", clk, en, N, N, "Q", N, c2, O), R(s, 1, 3, "D", clk, en, N, N, "Q", N, c2, O),                     \
        R(s, 1, 4, "D", clk, en, N, "RN", "Q", N, c4, O), R(s, 1, 5, "D", clk, en, "SN", N, "Q", N, c5, O)

const register_cell_row_t motorola_registers[] = {
    MOTOROLA_GROUP(2, "CLK", N, "DF", "DFR", "DFS"),
    MOTOROLA_GROUP(2, "CLK", "E", "DFE", "DFER", "DFES"),
    MOTOROLA_GROUP(0, "E", N, "DL", "DLR", "DLS"),
    R(7, 2, 2, "I", "T", N, N, N, "EXTIO", "O", "BPBUF", O),
    R(9, 1, 2, "A", N, N, N, N, "Q", N, "BUFF", O),
    END_ROW,
};

// DFFPC is the only register, under init 6 and without an enable; other init codes, enables and
// latch types find nothing.
const register_cell_row_t quicklogic_registers[] = {
    R(2, 1, 6, "D", "CLK", N, "PRE", "CLR", "Q", N, "DFFPC", O),
    R(8, 2, 2, "A", "EN", N, N, N, "P", "Q", "BIPAD", O),
    R(8, 1, 2, "A", "EN", N, N, N, "P", N, "TRIPAD", O),
    R(9, 1, 2, "A", N, N, N, N, "Q", N, "BUFF", O),
    END_ROW,
};

#define VANTIS_GROUP(s, clk, en, c2, c4, c5, c6)                                                                      \
    R(s, 1, 2, "D", clk, en, N, N, "Q", N, c2, O), R(s, 1, 3, "D", clk, en, N, N, "Q", N, c2, O),                     \
        R(s, 1, 4, "D", clk, en, N, "R", "Q", N, c4, O), R(s, 1, 5, "D", clk, en, "S", N, "Q", N, c5, O),              \
        R(s, 1, 6, "D", clk, en, "S", "R", "Q", N, c6, O)

// BUFTH and BUFTL are listed for placement 1 and again for placement 3. A search by placement
// finds either, but a lookup by cell name stops at the placement 1 row.
const register_cell_row_t vantis_registers[] = {
    VANTIS_GROUP(2, "CLK", N, "DFF", "DFFRH", "DFFSH", "DFFRSH"),
    VANTIS_GROUP(2, "CLK", "CE", "DFFC", "DFFCRH", "DFFCSH", "DFFCRSH"),
    VANTIS_GROUP(0, "LAT", N, "DLAT", "DLATRH", "DLATSH", "DLATRSH"),
    R(8, 1, 2, "I0", "OE", N, N, N, "O", N, "BUFTH", O),
    R(7, 1, 2, "I0", "OE", N, N, N, "O", N, "BUFTL", O),
    R(8, 3, 2, "I0", "OE", N, N, N, "O", N, "BUFTH", O),
    R(7, 3, 2, "I0", "OE", N, N, N, "O", N, "BUFTL", O),
    R(9, 1, 2, "I0", N, N, N, N, "O", N, "BUF", O),
    END_ROW,
};

// Flip-flops exist for init 4 only, with and without an enable, while latches cover init 2, 3 and
// 4. The clear pin is R on the flip-flops and RN on the latch.
const register_cell_row_t atmel_registers[] = {
    R(2, 1, 4, "D", "CLK", N, N, "R", "Q", N, "FD", O),
    R(2, 1, 4, "D", "CLK", "EN", N, "R", "Q", N, "FDE", O),
    R(0, 1, 2, "D", "EN", N, N, N, "Q", N, "LD", O),
    R(0, 1, 3, "D", "EN", N, N, N, "Q", N, "LD", O),
    R(0, 1, 4, "D", "EN", N, N, "RN", "Q", N, "LDR", O),
    R(8, 1, 2, "A_IN", "OE", N, N, N, "A_OUT", N, "TRI", O),
    R(7, 2, 2, "A", "OE", N, N, N, "Q0", "Q1", "BTTLD", O),
    R(7, 1, 2, "A", "OE", N, N, N, "Q", N, "ODEN", O),
    R(9, 1, 2, "A", N, N, N, N, "Q", N, "BUF", O),
    END_ROW,
};

#undef R

// The numbers must agree with the gate tables: Vantis has 20 and 8 because its AND gates reach 20
// inputs and its OR gates 8, and Actel's 4 after the 432 is its largest inverted count. The two
// supply names are filled in for exactly those libraries without NODE_0 and NODE_1 rows. The entry
// with a null name ends the search.
const vendor_library_t *defaults()
{
    static const vendor_library_t table[] = {
        {"Xilinx", 33, 9, 9, 433, 5, 0, 0, nullptr, nullptr, xilinx_gates(), xilinx_registers, nullptr},
        {"Lattice", 29, 12, 12, 432, 0, 0, 0, "VCC", "GND", lattice_gates(), lattice_registers, nullptr},
        {"Actel", 30, 4, 4, 432, 4, 0, 10, nullptr, nullptr, actel_gates(), actel_registers, nullptr},
        {"Altera_altsyn", 31, 12, 12, 0, 0, 0, 0, "VDD", "GND", altera_gates(), altera_registers, nullptr},
        {"Lucent", 35, 6, 6, 432, 5, 1, 0, nullptr, nullptr, lucent_gates(), lucent_registers, nullptr},
        {"Motorola", 36, 2, 2, 432, 0, 0, 0, "VDD", "GND", motorola_gates(), motorola_registers, nullptr},
        {"Quicklogic", 37, 6, 6, 432, 6, 1, 0, "VCC", "GND", quicklogic_gates(), quicklogic_registers, nullptr},
        {"Vantis", 34, 20, 8, 433, 0, 0, 0, nullptr, nullptr, vantis_gates(), vantis_registers, nullptr},
        {"Atmel", 38, 6, 6, 432, 0, 0, 0, nullptr, nullptr, atmel_gates(), atmel_registers, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    return table;
}

} // namespace

// Returns a pointer into the shared static table, or null for an unknown code. The entry is const,
// so a caller that wants to adjust the limits needs its own copy, which still shares the gate and
// register tables.
const vendor_library_t *vendor_library_default(int vendor_code)
{
    for (const vendor_library_t *lib = defaults(); lib->name != nullptr; lib++)
        if (lib->vendor_code == vendor_code)
            return lib;
    return nullptr;
}

// Changes only the limits, not the gate table: after family 50 the widths are 4, yet the AND9 row
// can still be found. Code that chooses gate sizes must therefore respect the limits.
void vendor_library_set_xilinx_family(vendor_library_t *library, int family)
{
    // Starting from the current values makes an unknown family a no-op. Known families set all
    // three numbers, so going from 50 to 70 gives 9, 9 and 5 whatever was there before.
    int and_width = library->and_width, or_width = library->or_width, inverted = library->max_inverted;
    switch (family) {
    case 30: case 40: case 41: case 42: case 80: and_width = or_width = inverted = 5; break;
    case 50: and_width = or_width = inverted = 4; break;
    case 60: and_width = or_width = inverted = 2; break;
    case 70: and_width = or_width = 9; inverted = 5; break;
    default: break;
    }
    library->and_width = and_width;
    library->or_width = or_width;
    library->max_inverted = inverted;
}

// Knows the same codes as vendor_library_set_xilinx_family. An unknown code gives an empty string,
// not null, so the result can be used as text without a check.
const char *xilinx_family_name(int family)
{
    switch (family) {
    case 30: return "3k";
    case 40: return "4k";
    case 41: return "4ke";
    case 42: return "4kex";
    case 50: return "5k";
    case 60: return "6k";
    case 70: return "9k";
    case 80: return "Spartan";
    default: return "";
    }
}

int vendor_library_has_keep_buffer(const vendor_library_t *library)
{
    for (const register_cell_row_t *r = library->registers; r->synch_type != 6; r++)
        if (r->synch_type == LATCH_KEEP)
            return 1;
    return 0;
}

// Tests the sub kind alone, which is enough because 16 is used only on NODE_PI rows. Of the
// built-in libraries Xilinx, Actel, Motorola and Quicklogic return 1.
int vendor_library_has_clock_pad(const vendor_library_t *library)
{
    for (const gate_cell_row_t *g = library->gates; g->kind != 9; g++)
        if (g->sub_kind == 16)
            return 1;
    return 0;
}

// The kind must match exactly, while a negative sub_kind, inputs or inverted accepts any value.
// Among several matches the last row wins: NODE_AND with 3 inputs and inverted -1 gives AND3B3 in
// the Xilinx table, so pass 0 to get the plain AND3.
const gate_cell_row_t *vendor_find_gate_row(const vendor_library_t *library, int kind, int sub_kind, int inputs,
                                            int inverted)
{
    const gate_cell_row_t *found = nullptr;
    for (const gate_cell_row_t *g = library->gates; g->kind != 9; g++) {
        if (g->kind != kind)
            continue;
        if (sub_kind >= 0 && g->sub_kind != sub_kind)
            continue;
        if (inputs >= 0 && g->inputs != inputs)
            continue;
        if (inverted >= 0 && g->inverted != inverted)
            continue;
        found = g;
    }
    return found;
}

// All four criteria must match and there are no wildcards. Init comes before placement in the
// arguments but after it in the R columns. For Actel, synch type 2, init 4, placement 1 with an
// enable gives DFE3A; a combination without a row gives null.
const register_cell_row_t *vendor_find_register_row(const vendor_library_t *library, int synch_type, int init,
                                                    int placement, int has_enable)
{
    const register_cell_row_t *found = nullptr;
    for (const register_cell_row_t *r = library->registers; r->synch_type != 6; r++)
        if (r->synch_type == synch_type && r->init == init && r->placement == placement &&
            (r->enable_pin != nullptr) == (has_enable != 0))
            found = r;
    return found;
}

// Matches the exact, case-sensitive name and returns the first row, or null. The cell must not be
// null, since strcmp reads it; the terminator's null name is never compared because the loop stops
// before it.
const gate_cell_row_t *vendor_find_gate_cell(const vendor_library_t *library, const char *cell)
{
    for (const gate_cell_row_t *g = library->gates; g->kind != 9; g++)
        if (std::strcmp(g->cell_name, cell) == 0)
            return g;
    return nullptr;
}

// Several rows may share a cell name, and the first one decides: FD11 in the Lattice table gives
// the row for init 2, never the one for init 3. Use the row for its pin names, not to learn the
// init code.
const register_cell_row_t *vendor_find_register_cell(const vendor_library_t *library, const char *cell)
{
    for (const register_cell_row_t *r = library->registers; r->synch_type != 6; r++)
        if (std::strcmp(r->cell_name, cell) == 0)
            return r;
    return nullptr;
}
