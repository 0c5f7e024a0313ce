// Latch legalisation per vendor: each rewrite is simulated cycle by cycle
// against the latch it replaces, and the result must find a register cell
// in the vendor's library.
#include "edif_support.h"

#include <functional>
#include <random>

#include "report/diagnostics.h"

using namespace edif_test;

namespace {

// Runs the latch rewriting passes on one-latch designs and checks that the behaviour survives. For
// each table row the main test parses the design twice, rewrites one copy, drives both with the
// same vectors and compares the outputs; where a vendor is given, it also looks for a library row
// for each latch left. The other tests check single results directly: latch types and initial
// values per family, constant enables, descriptive texts, unique names, the compile-ending error
// and converted attributes.
struct rewrite_case {
    const char *label;
    const char *latch_line; // the .latch line over inputs d g s r e
    std::function<void(network_t *)> pass;
    bool active_low;
    const char *open_gate; // gate value that opens the latch (warm-up)
    int vendor;            // library whose register rows must take every latch (0: none)
    int family;
};

// The ports are the same for each latch line, so one set of vectors fits all designs. Inputs that
// a line does not mention are simply left unconnected.
std::string fixture(const char *latch_line)
{
    return std::string(".model t\n.inputs d g s r e\n.outputs q\n") + latch_line + "\n.end\n";
}

// Random vectors, never set and reset at once (the cells disagree on which
// wins); warm-up steps first load 0 through the open gate.
std::vector<std::map<std::string, int>> vectors(const rewrite_case &c, bool active_low, unsigned seed)
{
    // A fixed seed gives the same vectors on each run, so a failing step number can be reproduced.
    std::mt19937 rng(seed);
    std::vector<std::map<std::string, int>> out;
    // The inactive level of set and reset: 1 when they are active-low, otherwise 0. Then 1 - off
    // is the active level.
    int off = active_low ? 1 : 0;
    // Turns the character '0' or '1' into the number.
    int gate = c.open_gate[0] - '0';
    for (int i = 0; i < 3; i++)
        out.push_back({{"d", 0}, {"g", gate}, {"s", off}, {"r", off}, {"e", 1}});
    for (int i = 0; i < 300; i++) {
        // Braced initialisers are evaluated from left to right, so the order of the random draws
        // is fixed as d, g, e.
        std::map<std::string, int> v{{"d", (int)(rng() & 1)}, {"g", (int)(rng() & 1)}, {"e", (int)(rng() & 1)}};
        // One draw decides both pins: 0 activates set, 1 activates reset, and 2 to 5 leave both
        // off. They can thus never be active together.
        int k = (int)(rng() % 6);
        v["s"] = k == 0 ? 1 - off : off;
        v["r"] = k == 1 ? 1 - off : off;
        out.push_back(v);
    }
    return out;
}

bool every_latch_has_a_row(network_t *network, int vendor, int family)
{
    // Works on a copy of the structure, so that choosing a family does not write into the
    // structure that vendor_library_default returns.
    vendor_library_t library = *vendor_library_default(vendor);
    // Only library 33 uses the family here; for other vendors the family in the table has no
    // effect.
    if (vendor == 33)
        vendor_library_set_xilinx_family(&library, family);
    // A network without latches passes trivially, so this check says nothing about passes that
    // remove them all.
    for (latch_t *l : latches_of(network))
        if (vendor_find_register_row(&library, l->synch_type, l->initial_value, 1, l->clkena != nullptr) == nullptr)
            return false;
    return true;
}

class LatchVendor : public optimizer_test {};

} // namespace

TEST_F(LatchVendor, RewritesKeepTheLatchBehaviour)
{
    // The active_low flag goes to the vectors and to both simulators alike, so the two designs are
    // always driven with the same convention. Rows with vendor 0 are only simulated.
    const rewrite_case cases[] = {
        {"Altera latch with clear", ".latch d q ah g 4 r", altera_latch_to_ff, true, "1", 31, 0},
        {"Altera latch with preset", ".latch d q ah g 5 s", altera_latch_to_ff, true, "1", 31, 0},
        {"Altera latch with both", ".latch d q ah g 6 s r", altera_latch_to_ff, true, "1", 31, 0},
        {"Altera active-low latch", ".latch d q al g 6 s r", altera_latch_to_ff, true, "0", 31, 0},
        {"constant-clock flip-flop", ".latch d q ah g 6 s r", latch_to_ff_const_clock, false, "1", 37, 0},
        {"gates, family 40, clear", ".latch d q ah g 4 r", [](network_t *n) { latches_from_gates(n, 40); },
         false, "1", 0, 0},
        {"gates, family 80, preset", ".latch d q ah g 5 s", [](network_t *n) { latches_from_gates(n, 80); },
         false, "1", 0, 0},
        {"gates, family 30, both", ".latch d q ah g 6 s r", [](network_t *n) { latches_from_gates(n, 30); },
         false, "1", 0, 0},
        {"gates, family 50, enable", ".latch d q ah g 6 s r e", [](network_t *n) { latches_from_gates(n, 50); },
         false, "1", 0, 0},
        {"gates, family 42, active low", ".latch d q al g 6 s r e",
         [](network_t *n) { latches_from_gates(n, 42); }, false, "0", 0, 0},
        {"synchronous reset folded", ".latch d q re g 0 r", [](network_t *n) { fold_sync_set_reset(n, 0); }, false,
         "1", 0, 0},
        {"synchronous set folded", ".latch d q re g 1 s", [](network_t *n) { fold_sync_set_reset(n, 0); }, false,
         "1", 0, 0},
        {"level latch reset folded", ".latch d q ah g 0 r", [](network_t *n) { fold_sync_set_reset(n, 1); }, false,
         "1", 29, 0},
        {"Quicklogic preset and clear", ".latch d q re g 4 r",
         [](network_t *n) { add_preset_and_clear(n, 1); }, false, "1", 37, 0},
        {"Altera full init", ".latch d q re g 5 s", altera_full_async_init, true, "1", 31, 0},
        {"Altera plain flip-flop", ".latch d q re g 2", altera_full_async_init, true, "1", 31, 0},
        {"Xilinx 30 flip-flop clear", ".latch d q re g 2",
         [](network_t *n) {
             // Works on a flip-flop with neither set nor reset. The enable is added to the result
             // of this call, so the row search at the end sees a latch with both changes.
             xilinx_legalize_latches(n, nullptr, 0, 0, 1, 0);
             add_const_clock_enable(n, 30);
         },
         false, "1", 33, 30},
        {"Atmel constant-1 clear", ".latch d q ah g 2", [](network_t *n) { xilinx_legalize_latches(n, nullptr, 1, 0, 0, 0); },
         true, "1", 38, 0},
        {"Xilinx 40 RAM latch", ".latch d q ah g 2", [](network_t *n) { xilinx_legalize_latches(n, nullptr, 0, 1, 0, 0); },
         false, "1", 33, 40},
        {"Xilinx 40 RAM latch with enable", ".latch d q ah g 2 e",
         [](network_t *n) { xilinx_legalize_latches(n, nullptr, 0, 1, 0, 0); }, false, "1", 33, 40},
        {"Xilinx 80 input latch", ".latch d q ah g 2",
         [](network_t *n) {
             // This turns the input latch active-low, as XilinxFamilies checks. The enable added
             // next then lands on an active-low latch, which family 80 accepts.
             xilinx_legalize_latches(n, nullptr, 0, 0, 0, 1);
             add_const_clock_enable(n, 80);
         },
         false, "1", 33, 80},
    };
    for (const rewrite_case &c : cases) {
        SCOPED_TRACE(c.label);
        // Two separate parses, so the pass on b cannot touch the reference a.
        blif_design_t *a = read_design(fixture(c.latch_line));
        blif_design_t *b = read_design(fixture(c.latch_line));
        ASSERT_TRUE(a && b);
        c.pass(b->network);
        // The error text may be null, and streaming a null character pointer is undefined, hence
        // the empty fallback.
        EXPECT_TRUE(network_check(b->network)) << (error_buffer_text() ? error_buffer_text() : "");
        simulator before(a->network, c.active_low);
        simulator after(b->network, c.active_low);
        int step = 0;
        // Both simulators take each vector in the same order, because their outputs depend on the
        // steps before.
        for (const auto &v : vectors(c, c.active_low, 7)) {
            auto x = before.step(v);
            auto y = after.step(v);
            // The outputs of the three warm-up steps are ignored, since the latches have not
            // surely been loaded yet. The increment happens in the test itself, so the first
            // compared vector, index 3, is reported as step 4.
            if (step++ >= 3) {
                ASSERT_EQ(x, y) << "step " << step;
            }
        }
        if (c.vendor != 0) {
            EXPECT_TRUE(every_latch_has_a_row(b->network, c.vendor, c.family));
        }
        blif_design_free(a);
        blif_design_free(b);
    }
}

TEST_F(LatchVendor, GateBuiltLatchesAreGoneAndDrawTheNote)
{
    blif_design_t *d = read_design(fixture(".latch d q ah g 4 r"));
    latches_from_gates(d->network, 40);
    // The pass replaces the latch by gates, so the network's latch list must be empty afterwards.
    EXPECT_EQ(list_length(d->network->latches), 0);
    // Family 42 builds only active-low latches; an active-high one stays.
    blif_design_t *e = read_design(fixture(".latch d q ah g 6 s r e"));
    latches_from_gates(e->network, 42);
    EXPECT_EQ(list_length(e->network->latches), 1);
    blif_design_free(d);
    blif_design_free(e);
}

TEST_F(LatchVendor, XilinxFamilies)
{
    struct family_case {
        const char *latch_line;
        // These are the last three arguments of xilinx_legalize_latches, in this order; the
        // argument before them stays 0 for all rows.
        int ram, keep, input;
        int type, init; // expected latch after the pass
    };
    const family_case cases[] = {
        // An input register stays (family 30 with pads).
        {".latch d q ah g 2", 0, 1, 0, LATCH_ACTIVE_HIGH, 2},
        // Family 40: a plain level latch becomes a RAM latch.
        {".latch d q ah g 2", 1, 0, 0, LATCH_ACTIVE_HIGH, 7},
        // Family 80 with pads: the input latch turns active-low.
        {".latch d q ah g 2", 0, 0, 1, LATCH_ACTIVE_LOW, 2},
        // A flip-flop without init gets a constant clear.
        {".latch d q re g 3", 0, 0, 0, LATCH_RISING_EDGE, 4},
    };
    for (const family_case &c : cases) {
        SCOPED_TRACE(c.latch_line);
        blif_design_t *d = read_design(fixture(c.latch_line));
        xilinx_legalize_latches(d->network, nullptr, 0, c.ram, c.keep, c.input);
        // Also guards the access to element 0 on the next line.
        ASSERT_EQ(list_length(d->network->latches), 1);
        latch_t *l = latches_of(d->network)[0];
        EXPECT_EQ(l->synch_type, c.type);
        EXPECT_EQ(l->initial_value, c.init);
        blif_design_free(d);
    }
}

TEST_F(LatchVendor, ClockEnablesByFamily)
{
    // The outcome depends on type and family together: an active-high latch gets an enable for 42
    // but not for 40, an active-low one for 41 and 80 but not for 40.
    struct enable_case {
        const char *type;
        int family;
        bool enable;
    };
    const enable_case cases[] = {
        {"re", 30, true}, {"ah", 42, true}, {"ah", 40, false}, {"al", 41, true}, {"al", 40, false},
        {"al", 80, true}, {"fe", 50, false},
    };
    for (const enable_case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.family));
        // The temporary string lives until the end of the full expression, so its c_str() is valid
        // while fixture copies it.
        blif_design_t *d = read_design(fixture((std::string(".latch d q ") + c.type + " g 2").c_str()));
        add_const_clock_enable(d->network, c.family);
        latch_t *l = latches_of(d->network)[0];
        EXPECT_EQ(l->clkena != nullptr, c.enable);
        // The added enable must be constant 1, or the latch would stop following its gate. The
        // constant sits behind clkena, as its first fanin.
        if (l->clkena != nullptr) {
            EXPECT_EQ(node_function(l->clkena->fanin[0]), NODE_1);
        }
        blif_design_free(d);
    }
}

TEST_F(LatchVendor, KindTexts)
{
    struct kind_case {
        const char *latch_line;
        const char *text;
    };
    // The wording is compared exactly, down to the commas. For the tri-state types the sense is
    // reversed: th is described with an active low OE and tl with an active high one.
    const kind_case cases[] = {
        {".latch d q ah g 2", "latch"},
        {".latch d q ah g 2 e", "latch with clock enable"},
        {".latch d q re g 4 r", "flip-flop with reset"},
        {".latch d q fe g 5 s e", "flip-flop with clock enable, and preset"},
        {".latch d q re g 6 s r", "flip-flop with preset and reset"},
        {".latch d q al g 6 s r e", "latch with clock enable, preset, and reset"},
        {".latch d q th g 2", "tristate buffer with active low OE"},
        {".latch d q tl g 2", "tristate buffer with active high OE"},
    };
    for (const kind_case &c : cases) {
        blif_design_t *d = read_design(fixture(c.latch_line));
        char *text = latch_kind_text(latches_of(d->network)[0], 0);
        EXPECT_STREQ(text, c.text) << c.latch_line;
        // The text is allocated for the caller, who frees it.
        std::free(text);
        blif_design_free(d);
    }
}

TEST_F(LatchVendor, SharedConstantsAndNames)
{
    blif_design_t *d = read_design(".model t\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n");
    network_t *n = d->network;
    node_t *one = shared_constant_node(n, nullptr, 1, 0);
    // Even without a node passed in, the second request must find the constant made by the first
    // and not add another.
    EXPECT_EQ(shared_constant_node(n, nullptr, 1, 0), one);
    // A node passed in is returned as it is. Here that is the constant 1, although 0 was asked
    // for.
    EXPECT_EQ(shared_constant_node(n, one, 0, 0), one);
    // With the last argument 1 the result is a primary output, and the constant itself is its
    // fanin.
    node_t *po = shared_constant_node(n, nullptr, 0, 1);
    EXPECT_EQ(po->type, PRIMARY_OUTPUT);
    EXPECT_EQ(node_function(po->fanin[0]), NODE_0);
    struct name_case {
        const char *base, *suffix, *expected;
    };
    // Occupies the name a_ibuf so that the first case below meets a clash.
    node_t *taken = node_literal(network_find_node(n, "a"), 1);
    network_add_node(n, taken);
    network_change_name(n, taken, dup_string("a_ibuf"));
    // The leading star is dropped, and a clash puts an underscore between base and suffix: "*a"
    // with "_ibuf" gives a_ibuf, which is taken, so a__ibuf comes out. b_ibuf is free and stays,
    // while y with no suffix clashes with the output and becomes y_.
    const name_case names[] = {{"*a", "_ibuf", "a__ibuf"}, {"b", "_ibuf", "b_ibuf"}, {"y", "", "y_"}};
    for (const name_case &c : names) {
        char *s = unique_net_name(n, c.base, c.suffix);
        EXPECT_STREQ(s, c.expected);
        std::free(s);
    }
    blif_design_free(d);
}

// With the latches frozen, unique_net_name looks latch instance names up in
// a set instead of comparing each one: the names must come out the same,
// case-insensitive clashes with latch instances included.
TEST_F(LatchVendor, UniqueNetNamesAgreeWithLatchesFrozen)
{
    blif_design_t *d = read_design(".model t\n.inputs d e g\n.outputs q p\n.latch d q re g 0\n"
                                   ".latch e p re g 0\n.end\n");
    network_t *n = d->network;
    std::vector<latch_t *> ls = latches_of(n);
    ASSERT_EQ(ls.size(), 2u);
    // Mixed case on purpose: a requested q_in must clash with Q_In, although the spellings differ.
    latch_set_instance_name(ls[0], "Q_In");
    latch_set_instance_name(ls[1], "X\xc3Y_in");
    // The bytes c3 and e3 differ by 0x20, just as upper and lower case ASCII letters do, so
    // careless folding would treat them as equal. In the literals Y and y end the escape because
    // they are no hex digits.
    const char *bases[] = {"q", "Q", "*q", "x\xe3y", "X\xc3Y", "p", "d", "zz"};
    const char *suffixes[] = {"_in", "_IN", "_in_", "", "y"};
    // Both lists are filled with bases outside and suffixes inside, so the entry for base b and
    // suffix s is at b * 5 + s.
    std::vector<std::string> plain, frozen;
    for (const char *b : bases)
        for (const char *s : suffixes) {
            // The name is only returned, not given to a net, so the second round starts from the
            // same network and its results can be compared.
            char *name = unique_net_name(n, b, s);
            plain.push_back(name);
            std::free(name);
        }
    unique_net_names_freeze_latches(n);
    for (const char *b : bases)
        for (const char *s : suffixes) {
            char *name = unique_net_name(n, b, s);
            frozen.push_back(name);
            std::free(name);
        }
    // Freezing is global state; it ends here, before the design whose latches it covers is freed.
    unique_net_names_thaw_latches();
    EXPECT_EQ(plain, frozen);
    // Q_In blocks q_in when case is ignored, so the extra underscore appears.
    EXPECT_EQ(plain[0], "q__in");          // Q_In is a latch instance
    EXPECT_EQ(plain[4 * 5 + 0], "X\xc3Y__in"); // only ASCII letters fold
    // Base 3 with suffix 0. The byte e3 does not match c3 in the latch name, so there is no clash
    // and no extra underscore.
    EXPECT_EQ(plain[3 * 5 + 0], "x\xe3y_in");
    blif_design_free(d);
}

TEST_F(LatchVendor, MissingPrimitiveEndsTheCompile)
{
    blif_design_t *d = read_design(fixture(".latch d q re g 6 s r"));
    latch_t *l = latches_of(d->network)[0];
    latch_set_source_file(l, "top.vhd");
    l->source_line = 12;
    try {
        // Ends the compile by throwing compile_exit_t, which lets the test catch it and check the
        // exit code. Returning normally is the failure, and the design is freed in either case.
        report_unsupported_latches(d->network, 40);
        ADD_FAILURE() << "no message 480";
    } catch (const compile_exit_t &e) {
        EXPECT_EQ(e.code, 1);
    }
    blif_design_free(d);
}

TEST_F(LatchVendor, LpmConstantsBecomeIntegers)
{
    blif_design_t *d = read_design(".model t\n.inputs a\n.outputs y\n"
                                   ".attrib LPM_AVALUE 3 1010\n.pmacro cnt u1 x=a q=y\n.end\n");
    ASSERT_TRUE(d);
    // Rewrites the attribute in place: the type 3 text 1010 is read as binary and becomes the type
    // 2 text 10, its decimal value.
    altera_lpm_width_check(d->models);
    void *value = nullptr;
    // No .model defines cnt, yet the .pmacro line alone must have entered it in the table. Its
    // first caller is then the instance u1, which carries the attribute.
    ASSERT_TRUE(hash_table_lookup(d->models, "cnt", &value));
    blif_model_t *m = static_cast<blif_model_t *>(value);
    blif_subckt_t *s = static_cast<blif_subckt_t *>(m->callers->first->data);
    ASSERT_TRUE(s->attributes);
    blif_attrib_t *a = array_fetch(blif_attrib_t *, s->attributes, 0);
    EXPECT_STREQ(a->text, "10");
    EXPECT_EQ(a->type, 2);
    blif_design_free(d);
}
