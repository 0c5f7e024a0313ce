// The process text writer on hand-built versioned bodies: the functions of
// the written bits (read back and evaluated for every input), the latch
// lines and their init codes (and a simulation of the registers), the
// interface lines, the external don't-care section, the driver tables and
// the messages.
#include "lif_fixture.h"

#include "driver/options.h"
#include "driver/scripts.h"

#include <array>
#include <functional>
#include <memory>

namespace {

using namespace lif_test;

std::string raw_text;
void keep_text(const text_buffer_t *text) { raw_text = text_of(text); }

std::vector<std::string> traced;
void trace(const char *line) { traced.push_back(line); }

class ProcessText : public Lif {
protected:
    void SetUp() override
    {
        Lif::SetUp();
        contexts[0]->id = 0;
        raw_text.clear();
        traced.clear();
        lif_text_trace = keep_text;
        script_line_trace = trace;
        optimize_level = 0;
    }
    void TearDown() override
    {
        lif_text_trace = nullptr;
        script_line_trace = nullptr;
        reset_active_low = preset_active_low = 0;
        Lif::TearDown();
    }
    bool has_key(hash_table_t *t, const char *key) { return hash_table_lookup(t, key) != 0; }

    // One run of the statements make_statements builds, afresh, with the
    // replay of repeated bit shapes on or off: what it wrote, how far it
    // moved the node counters, and how many bits it read back one by one.
    struct replay_run_t {
        std::string raw, text;
        node_counters_t moved;
        int eliminations;
    };
    replay_run_t run_replaying(bool replay, const std::function<vhdl_node_t *()> &make_statements)
    {
        TearDown();
        SetUp();
        lif_shape_replay = replay;
        vhdl_node_t *body = make_statements();
        node_counters_t before = node_get_counters();
        result_t r = run(body);
        node_counters_t after = node_get_counters();
        lif_shape_replay = true;
        EXPECT_EQ(r.exit_code, -1) << r.transcript;
        return replay_run_t{raw_text, r.text,
                            node_counters_t{after.id - before.id, after.default_name - before.default_name,
                                            after.short_name - before.short_name},
                            (int)std::count(traced.begin(), traced.end(), "eliminate -1")};
    }
    // The replayed run wrote what reading every bit back wrote, numbered its
    // nodes alike, and did repeat shapes: fewer bits were read back.
    static void expect_replay_as_read_back(const replay_run_t &replayed, const replay_run_t &plain)
    {
        EXPECT_EQ(replayed.raw, plain.raw);
        EXPECT_EQ(replayed.text, plain.text);
        EXPECT_EQ(replayed.moved.id, plain.moved.id);
        EXPECT_EQ(replayed.moved.default_name, plain.moved.default_name);
        EXPECT_EQ(replayed.moved.short_name, plain.moved.short_name);
        EXPECT_LT(replayed.eliminations, plain.eliminations / 2);
    }
};

TEST_F(ProcessText, CombinationalBitsKeepTheirFunctions)
{
    vhdl_symbol_t *a = signal("a"), *b = signal("b"), *c = signal("c");
    vhdl_symbol_t *y = signal("top/y", 1), *x = variable("top/x");
    // x := a and b; x := x or c; y(0) <= x; y(1) <= not (a xor c) nand b
    vhdl_node_t *x1 = assign(x, 0, op(KIND_AND, ref(a), ref(b)));
    vhdl_node_t *x2 = assign(x, 0, op(KIND_OR, ref(x, 0, ref_version(assign_target(x1))), ref(c)));
    vhdl_node_t *y0 = assign(y, 0, ref(x, 0, ref_version(assign_target(x2))));
    vhdl_node_t *y1 = assign(y, 1, op(KIND_NAND, op(KIND_NOT, op(KIND_XOR, ref(a), ref(c))), ref(b)));
    result_t r = run(statements({x1, x2, y0, y1}));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(lines_of(raw_text, ".inputs"), (std::vector<std::string>{".inputs a", ".inputs b", ".inputs c"}));
    EXPECT_EQ(lines_of(raw_text, ".outputs"), (std::vector<std::string>{".outputs top/y<0>", ".outputs top/y<1>"}));
    network_t *n = network_of(r.text, {"a", "b", "c"}, {"top/y<0>", "top/y<1>"});
    expect_function(n, {"a", "b", "c"}, {"top/y<0>", "top/y<1>"}, [](std::map<std::string, int> v) {
        return std::map<std::string, int>{{"top/y<0>", (v["a"] & v["b"]) | v["c"]},
                                          {"top/y<1>", !((!(v["a"] ^ v["c"])) & v["b"])}};
    });
    network_free(n);
    EXPECT_TRUE(has_key(driven, "top/y<0>") && has_key(driven, "top/y<1>"));
    EXPECT_TRUE(has_key(used, "a") && has_key(used, "b") && has_key(used, "c"));
}

// The nets that .names lines of the text define, each as often as defined.
std::map<std::string, int> defined_nets(const std::string &text)
{
    std::map<std::string, int> out;
    for (const std::string &l : lines_of(text, ".names ")) {
        size_t blank = l.find_last_of(' ');
        out[l.substr(blank + 1)]++;
    }
    return out;
}

std::string version_net_of(vhdl_node_t *assignment)
{
    char *n = lif_version_net(assign_target(assignment));
    std::string s = n;
    std::free(n);
    return s;
}

TEST_F(ProcessText, VersionsReadOnlyByLaterVersionsOfTheirBitGetNoCoverOfTheirOwn)
{
    // x := a; x := x xor b; ... (one version per input); y(0) <= x;
    // y(1) <= x2 and a. The second and the last versions are read by other
    // bits and are nets of their own; the others are written only inside
    // the covers of the later versions.
    vhdl_symbol_t *y = signal("top/y", 1), *x = variable("top/x");
    std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    std::vector<vhdl_symbol_t *> in;
    for (const std::string &n : names)
        in.push_back(signal(n.c_str()));
    std::vector<vhdl_node_t *> chain{assign(x, 0, ref(in[0]))};
    for (size_t i = 1; i < in.size(); i++)
        chain.push_back(
            assign(x, 0, op(KIND_XOR, ref(x, 0, ref_version(assign_target(chain.back()))), ref(in[i]))));
    vhdl_node_t *y0 = assign(y, 0, ref(x, 0, ref_version(assign_target(chain.back()))));
    vhdl_node_t *y1 = assign(y, 1, op(KIND_AND, ref(x, 0, ref_version(assign_target(chain[1]))), ref(in[0])));
    std::vector<std::string> version_names;
    for (vhdl_node_t *v : chain)
        version_names.push_back(version_net_of(v));
    std::vector<vhdl_node_t *> all = chain;
    all.push_back(y0);
    all.push_back(y1);
    result_t r = run(statements(all));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;

    std::map<std::string, int> defined = defined_nets(raw_text);
    for (size_t i = 0; i < version_names.size(); i++)
        EXPECT_EQ(defined.count(version_names[i]) ? defined[version_names[i]] : 0,
                  i == 1 || i + 1 == version_names.size() ? 1 : 0)
            << version_names[i] << "\n" << raw_text;
    network_t *n = network_of(r.text, names, {"top/y<0>", "top/y<1>"});
    expect_function(n, names, {"top/y<0>", "top/y<1>"}, [](std::map<std::string, int> v) {
        int parity = v["a"] ^ v["b"] ^ v["c"] ^ v["d"] ^ v["e"] ^ v["f"];
        return std::map<std::string, int>{{"top/y<0>", parity}, {"top/y<1>", (v["a"] ^ v["b"]) & v["a"]}};
    });
    network_free(n);
}

TEST_F(ProcessText, BufferBitGoesStraightIntoTheText)
{
    vhdl_symbol_t *a = signal("a"), *y = signal("y");
    result_t r = run(assign(y, 0, ref(a)));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(raw_text, ".inputs a\n.outputs y\n.names a y\n1 1\n.end\n");
    // No bit was read back alone: only the process script's own sweep ran.
    EXPECT_EQ(traced, (std::vector<std::string>{"sweep"}));
}

TEST_F(ProcessText, ReductionsAreOneNodeEach)
{
    vhdl_symbol_t *a = signal("a"), *b = signal("b"), *c = signal("c"), *y = signal("y", 1);
    vhdl_node_t *s0 = assign(y, 0, reduce(KIND_ANDR, {ref(a), ref(b), ref(c)}));
    vhdl_node_t *s1 = assign(y, 1, reduce(KIND_ORR, {ref(a), ref(b), ref(c)}));
    result_t r = run(statements({s0, s1}));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    network_t *n = network_of(r.text, {"a", "b", "c"}, {"y<0>", "y<1>"});
    expect_function(n, {"a", "b", "c"}, {"y<0>", "y<1>"}, [](std::map<std::string, int> v) {
        return std::map<std::string, int>{{"y<0>", v["a"] & v["b"] & v["c"]}, {"y<1>", v["a"] | v["b"] | v["c"]}};
    });
    network_free(n);
    // Each bit was collapsed on its own: sweep and eliminate per bit.
    EXPECT_EQ(traced, (std::vector<std::string>{"sweep", "eliminate -1", "sweep", "eliminate -1", "sweep"}));
}

TEST_F(ProcessText, ReductionRowsAsWritten)
{
    // Through expr_to_named_net directly: the rows of the many-input gates.
    vhdl_symbol_t *a = signal("a"), *b = signal("b"), *c = signal("c");
    text_buffer_t *t = text_buffer_new();
    elab().lif.current_text = t;
    vhdl_node_t *andr = reduce(KIND_ANDR, {ref(a), ref(b), ref(c)});
    vhdl_node_t *orr = reduce(KIND_ORR, {ref(a), ref(b), ref(c)});
    char *n1 = expr_to_named_net(andr);
    char *n2 = expr_to_named_net(orr);
    std::string text = text_of(t);
    EXPECT_EQ(text, ".names a b c _M0\n111 1\n.names _M0 _X0\n1 1\n.names a b c _M1\n000 0\n.names _M1 _X1\n1 1\n");
    EXPECT_STREQ(n1, "_X0");
    EXPECT_STREQ(n2, "_X1");
    std::free(n1);
    std::free(n2);
    node_dispose(andr);
    node_dispose(orr);
    text_buffer_free(t);
    elab().lif.current_text = nullptr;
}

TEST_F(ProcessText, ProcessThatOnlyReadsWritesNothing)
{
    vhdl_symbol_t *a = signal("a"), *v = variable("v");
    result_t r = run(assign(v, 0, op(KIND_NOT, ref(a))));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(r.text, "");
    EXPECT_TRUE(traced.empty());
    EXPECT_TRUE(has_key(used, "a"));
}

TEST_F(ProcessText, InoutPortIsReadThroughItsInputSide)
{
    vhdl_symbol_t *p = signal("p", 0, MODE_INOUT), *a = signal("a");
    // p <= not p and a: the read is of the port's input side.
    result_t r = run(assign(p, 0, op(KIND_AND, op(KIND_NOT, ref(p)), ref(a))));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(lines_of(raw_text, ".inputs"), (std::vector<std::string>{".inputs *p", ".inputs a"}));
    EXPECT_TRUE(has_key(used, "*p"));
    EXPECT_TRUE(has_key(driven, "p"));
    network_t *n = network_of(r.text, {"*p", "a"}, {"p"});
    expect_function(n, {"*p", "a"}, {"p"}, [](std::map<std::string, int> v) {
        return std::map<std::string, int>{{"p", (!v["*p"]) & v["a"]}};
    });
    network_free(n);
}

struct latch_case {
    const char *name;
    int storage, set_reset;
    bool control1, control2, enable;
    const char *expected; // the latch line written for q
};

const latch_case latch_cases[] = {
    {"plain flip-flop", STORE_RE, SR_NONE, false, false, false, ".latch d q re clk 2"},
    {"falling edge with enable", STORE_FE, SR_NONE, false, false, true, ".latch d q fe clk 2 en"},
    {"synchronous reset", STORE_RE, SR_SYNC_0, true, false, false, ".latch d q re clk 0 r"},
    {"synchronous set", STORE_RE, SR_SYNC_1, true, false, false, ".latch d q re clk 1 r"},
    {"asynchronous reset", STORE_RE, SR_ASYNC_0, true, false, false, ".latch d q re clk 4 r"},
    {"asynchronous set", STORE_RE, SR_ASYNC_1, true, false, false, ".latch d q re clk 5 r"},
    {"set and reset with enable", STORE_RE, SR_ASYNC_BOTH, true, true, true, ".latch d q re clk 6 r s en"},
    {"latch high", STORE_AH, SR_NONE, false, false, false, ".latch d q ah clk 2"},
    {"latch low", STORE_AL, SR_ASYNC_0, true, false, false, ".latch d q al clk 4 r"},
    {"tristate high", STORE_TH, SR_NONE, false, false, false, ".latch d q th clk 2"},
    {"keep", STORE_KE, SR_NONE, false, false, false, ".latch d q ke clk 2"},
};

TEST_F(ProcessText, LatchLinesByKind)
{
    for (const latch_case &lc : latch_cases) {
        SCOPED_TRACE(lc.name);
        TearDown();
        SetUp();
        vhdl_symbol_t *d = signal("d"), *clk = signal("clk"), *rs = signal("r"), *s = signal("s"), *en = signal("en");
        vhdl_symbol_t *q = signal("q");
        vhdl_node_t *desc = descriptor(lc.storage, lc.set_reset, ref(clk), lc.control1 ? ref(rs) : nullptr,
                                       lc.control2 ? ref(s) : nullptr, lc.enable ? ref(en) : nullptr);
        result_t r = run(reg(q, 0, ref(d), desc));
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        std::vector<std::string> latches = lines_of(raw_text, ".latch");
        ASSERT_EQ(latches.size(), 1u) << raw_text;
        EXPECT_EQ(latches[0], lc.expected) << raw_text;
        bool tristate = lc.storage == STORE_TH;
        // A tristate driver's latch is named apart from other processes'.
        EXPECT_EQ(lines_of(raw_text, ".loc"),
                  (std::vector<std::string>{tristate ? ".loc t.vhd 11 q$$$1<0>" : ".loc t.vhd 11 q"}));
        port_bit_driver_t *rec = nullptr;
        ASSERT_TRUE(hash_table_lookup(driven, "q", reinterpret_cast<void **>(&rec)));
        EXPECT_EQ(rec->tristate, tristate ? 1 : 0);
        if (tristate) {
            EXPECT_EQ(lif_tristate_process(q), elab().lif.process_number);
        }
    }
}

TEST_F(ProcessText, CriticalSignalGetsAControlledLatchButAPortDoesNot)
{
    for (int port = 0; port < 2; port++) {
        TearDown();
        SetUp();
        vhdl_symbol_t *d = signal("d"), *clk = signal("clk"), *q = signal("q", 0, port ? MODE_OUT : 0);
        vhdl_symbol_t *critical = object("critical", KIND_USER_ATTRIBUTE, 0);
        set_attribute_type(critical, nullptr);
        attribute_cell_t *cell = static_cast<attribute_cell_t *>(std::calloc(1, sizeof(attribute_cell_t)));
        cell->attribute = critical;
        cell->value = k(1);
        q->attributes = cell;
        result_t r = run(reg(q, 0, ref(d), descriptor(STORE_KE, SR_NONE, ref(clk))));
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        EXPECT_EQ(lines_of(raw_text, port ? ".latch" : ".clatch").size(), 1u) << raw_text;
        EXPECT_EQ(lines_of(raw_text, port ? ".clatch" : ".latch").size(), 0u) << raw_text;
    }
}

// A clocked register with asynchronous reset: q follows d every cycle,
// and rst at 1 clears it at once, whatever the reset polarity option.
TEST_F(ProcessText, RegisterWithAsyncResetSimulates)
{
    for (int low = 0; low < 2; low++) {
        SCOPED_TRACE(low);
        TearDown();
        SetUp();
        reset_active_low = low;
        vhdl_symbol_t *d = signal("d"), *e = signal("e"), *clk = signal("clk"), *rst = signal("rst");
        vhdl_symbol_t *q = signal("q");
        vhdl_node_t *desc = descriptor(STORE_RE, SR_ASYNC_0, ref(clk), ref(rst));
        result_t r = run(reg(q, 0, op(KIND_XOR, ref(d), ref(e)), desc));
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        std::vector<std::string> latches = lines_of(raw_text, ".latch");
        ASSERT_EQ(latches.size(), 1u);
        EXPECT_EQ(latches[0].rfind(" re clk 4 ") != std::string::npos, true) << latches[0];
        network_t *n = network_of(r.text, {"d", "e", "clk", "rst"}, {"q"});
        ASSERT_NE(n, nullptr);
        std::vector<std::map<std::string, int>> vectors;
        unsigned seed = 7;
        for (int i = 0; i < 40; i++) {
            seed = seed * 1103515245u + 12345u;
            vectors.push_back({{"d", (int)(seed >> 16) & 1}, {"e", (int)(seed >> 17) & 1},
                               {"rst", ((seed >> 18) & 7) == 0}, {"clk", 0}});
        }
        tv_eval::sim_options_t o;
        o.reset_active_low = low;
        auto trace = tv_eval::simulate(n, vectors, o);
        int state = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            // The output seen in a cycle is the state before its update,
            // cleared at once by the reset.
            int seen = vectors[i].at("rst") ? 0 : state;
            EXPECT_EQ(trace[i].at("q"), seen) << "cycle " << i;
            state = vectors[i].at("rst") ? 0 : (vectors[i].at("d") ^ vectors[i].at("e"));
        }
        network_free(n);
    }
}

TEST_F(ProcessText, DontCareInADefaultGivesAnExternalDontCareSection)
{
    vhdl_symbol_t *a = signal("a"), *s = signal("s"), *y = signal("y");
    vhdl_symbol_t *v = variable("v");
    // y := s ? a : '-'   (a case whose default is a don't care)
    vhdl_node_t *v1 = assign(v, 0, dc());
    vhdl_node_t *m = assign(y, 0, merge(ref(a), ref(s), ref(v, 0, ref_version(assign_target(v1)))));
    optimize_level = 2;
    result_t r = run(statements({v1, m}));
    optimize_level = 0;
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    std::vector<std::string> lines = lines_of(raw_text);
    auto exdc = std::find(lines.begin(), lines.end(), ".exdc");
    ASSERT_NE(exdc, lines.end()) << raw_text;
    EXPECT_EQ(*(exdc + 1), ".outputs y") << raw_text;
    // The care set keeps its function: y = a wherever s is 1.
    network_t *n = network_of(r.text, {"a", "s"}, {"y"});
    for (int in = 0; in < 4; in++) {
        int av = in & 1, sv = in >> 1;
        if (!sv)
            continue;
        std::unordered_map<node_t *, int> values{{network_find_node(n, "a"), av}, {network_find_node(n, "s"), sv}};
        EXPECT_EQ(tv_eval::evaluate(n, values)[network_find_node(n, "y")], av);
    }
    network_free(n);
    // The dc network went through the process script's extra lines.
    EXPECT_NE(std::find(traced.begin(), traced.end(), "full_simplify -l "), traced.end());
}

TEST_F(ProcessText, MessagesOfMisusedValues)
{
    struct message_case {
        const char *name;
        int kind; // 0 tristate value, 1 'event, 2 'stable, 3 unbound variable
        int exit_code;
        const char *text;
    };
    const message_case cases[] = {
        {"tristate", 0, 1, "# 470: Constraint: Unexpected use of 'Z'"},
        {"event", 1, 1, "# 515"},
        {"stable", 2, 1, "# 516"},
        {"feedback", 3, 1, "# 460: Combinational Feedback using variable 'v'."},
    };
    for (const message_case &mc : cases) {
        SCOPED_TRACE(mc.name);
        TearDown();
        SetUp();
        vhdl_symbol_t *a = signal("a"), *y = signal("y"), *v = variable("u/v");
        vhdl_node_t *value = nullptr;
        if (mc.kind == 0) {
            value = node_create(KIND_TRISTATE, "t.vhd", 4);
            set_const_node_type(value, std_type_bit() ? std_type_bit() : a);
        } else if (mc.kind == 1 || mc.kind == 2) {
            vhdl_node_t *e = k(1);
            set_const_node_flags(e, word_set_half(0, 0, mc.kind == 1 ? CONST_FLAG_EVENT : CONST_FLAG_STABLE));
            value = op(KIND_AND, ref(a), e);
        } else {
            value = op(KIND_OR, ref(a), ref(v));
        }
        result_t r = run(assign(y, 0, value));
        EXPECT_EQ(r.exit_code, mc.exit_code);
        EXPECT_NE(r.transcript.find(mc.text), std::string::npos) << r.transcript;
    }
}

TEST_F(ProcessText, SignalsMissingFromTheSensitivityListAreWarnedOnce)
{
    vhdl_symbol_t *a = signal("u/a"), *b = signal("u/b"), *y = signal("y", 1);
    process = make_process("p1", 1, {ref(a)});
    vhdl_node_t *s0 = assign(y, 0, op(KIND_AND, ref(a), ref(b)));
    vhdl_node_t *s1 = assign(y, 1, op(KIND_OR, ref(a), ref(b)));
    result_t r = run(statements({s0, s1}));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(warning_count, 1);
    // A clocked register's data is not a read that needs the list.
    TearDown();
    SetUp();
    vhdl_symbol_t *clk = signal("clk"), *d = signal("d"), *q = signal("q");
    process = make_process("p2", 1, {ref(clk)});
    r = run(reg(q, 0, ref(d), descriptor(STORE_RE, SR_NONE, ref(clk))));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(warning_count, 0);
}

// Bits of one shape are written from the first one's read-back: the text of
// the whole process, the node counters after it and every bit's function
// must be those of reading each bit back alone. Random gate trees over three
// places are each used for several bits, their places filled with inputs
// (some twice, so that one tree gives shapes of different name patterns),
// directly and through a variable whose two versions the bit text inlines.
namespace shapes {

struct lcg_t {
    unsigned x;
    int next(int n)
    {
        x = x * 1103515245u + 12345u;
        return (int)((x >> 16) % (unsigned)n);
    }
};

struct tree_t {
    int kind = 0; // 0 place, 1 constant, else a gate kind
    int value = 0;
    std::unique_ptr<tree_t> left, right;
};

const int gate_kinds[] = {KIND_AND, KIND_OR, KIND_NAND, KIND_NOR, KIND_XOR, KIND_XNOR, KIND_NOT};

std::unique_ptr<tree_t> random_tree(lcg_t &g, int depth)
{
    auto t = std::make_unique<tree_t>();
    int pick = depth == 0 ? g.next(5) : g.next(10);
    if (pick < 4) {
        t->kind = 0;
        t->value = g.next(3);
    } else if (pick == 4) {
        t->kind = 1;
        t->value = g.next(2);
    } else {
        t->kind = gate_kinds[g.next(7)];
        t->left = random_tree(g, depth - 1 < 0 ? 0 : depth - 1);
        if (t->kind != KIND_NOT)
            t->right = random_tree(g, depth - 1 < 0 ? 0 : depth - 1);
    }
    return t;
}

int value_of(const tree_t &t, const int *places)
{
    switch (t.kind) {
    case 0: return places[t.value];
    case 1: return t.value;
    case KIND_NOT: return !value_of(*t.left, places);
    default: break;
    }
    int a = value_of(*t.left, places), b = value_of(*t.right, places);
    switch (t.kind) {
    case KIND_AND: return a & b;
    case KIND_OR: return a | b;
    case KIND_NAND: return !(a & b);
    case KIND_NOR: return !(a | b);
    case KIND_XOR: return a ^ b;
    default: return !(a ^ b);
    }
}

} // namespace shapes

TEST_F(ProcessText, BitsOfOneShapeAreWrittenAsTheirOwnReadBack)
{
    using namespace shapes;
    const char *input_names[] = {"a", "b", "c", "d"};
    const int outputs = 48;
    for (unsigned seed : {1u, 7u, 2024u}) {
        lcg_t g{seed};
        std::vector<std::unique_ptr<tree_t>> trees;
        for (int i = 0; i < 5; i++)
            trees.push_back(random_tree(g, 3));
        std::vector<int> tree_of(outputs), chained(outputs);
        std::vector<std::array<int, 3>> places(outputs);
        for (int j = 0; j < outputs; j++) {
            tree_of[j] = g.next((int)trees.size());
            chained[j] = g.next(3) == 0;
            for (int &p : places[j])
                p = g.next(4);
        }
        auto statements_of_seed = [&]() {
            std::vector<vhdl_symbol_t *> in;
            for (const char *n : input_names)
                in.push_back(signal(n));
            vhdl_symbol_t *y = signal("y", outputs - 1), *v = variable("v", outputs - 1);
            std::function<vhdl_node_t *(const tree_t &, int)> build = [&](const tree_t &t, int j) -> vhdl_node_t * {
                if (t.kind == 0)
                    return ref(in[places[j][t.value]]);
                if (t.kind == 1)
                    return k(t.value);
                return op(t.kind, build(*t.left, j), t.right ? build(*t.right, j) : nullptr);
            };
            std::vector<vhdl_node_t *> list;
            for (int j = 0; j < outputs; j++) {
                const tree_t &t = *trees[tree_of[j]];
                if (!chained[j]) {
                    list.push_back(assign(y, j, build(t, j)));
                    continue;
                }
                // v(j) := tree; v(j) := v(j) xor place 0; y(j) <= v(j)
                vhdl_node_t *v1 = assign(v, j, build(t, j));
                vhdl_node_t *v2 = assign(v, j, op(KIND_XOR, ref(v, j, ref_version(assign_target(v1))),
                                                  ref(in[places[j][0]])));
                list.push_back(v1);
                list.push_back(v2);
                list.push_back(assign(y, j, ref(v, j, ref_version(assign_target(v2)))));
            }
            return statements(list);
        };
        replay_run_t plain = run_replaying(false, statements_of_seed);
        replay_run_t replayed = run_replaying(true, statements_of_seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        expect_replay_as_read_back(replayed, plain);

        std::vector<std::string> ins(input_names, input_names + 4), outs;
        for (int j = 0; j < outputs; j++)
            outs.push_back("y<" + std::to_string(j) + ">");
        network_t *n = network_of(replayed.text, ins, outs);
        expect_function(n, ins, outs, [&](std::map<std::string, int> val) {
            std::map<std::string, int> out;
            for (int j = 0; j < outputs; j++) {
                int p[3];
                for (int i = 0; i < 3; i++)
                    p[i] = val[input_names[places[j][i]]];
                int f = value_of(*trees[tree_of[j]], p);
                out[outs[j]] = chained[j] ? f ^ p[0] : f;
            }
            return out;
        });
        network_free(n);
    }
}

// Bits that name many inputs (here forty, more than a bit's names are
// usually searched through) in a different order each: the shape they share
// is replayed with each bit's own names in their places, the same text and
// node numbering as reading every bit back.
TEST_F(ProcessText, WideBitsOfOneShapeAreWrittenAsTheirOwnReadBack)
{
    const int inputs = 40, outputs = 10;
    auto wide_statements = [&]() {
        std::vector<vhdl_symbol_t *> in;
        for (int i = 0; i < inputs; i++)
            in.push_back(signal(("i" + std::to_string(i)).c_str()));
        vhdl_symbol_t *y = signal("y", outputs - 1);
        std::vector<vhdl_node_t *> list;
        for (int j = 0; j < outputs; j++) {
            // y(j) = OR over k of i(r(2k)) and i(r(2k + 1)), r rotating the inputs by 7j.
            auto at = [&](int k) { return ref(in[(size_t)((7 * j + k) % inputs)]); };
            vhdl_node_t *sum = op(KIND_AND, at(0), at(1));
            for (int k = 2; k < inputs; k += 2)
                sum = op(KIND_OR, sum, op(KIND_AND, at(k), at(k + 1)));
            list.push_back(assign(y, j, sum));
        }
        return statements(list);
    };
    replay_run_t plain = run_replaying(false, wide_statements);
    replay_run_t replayed = run_replaying(true, wide_statements);
    expect_replay_as_read_back(replayed, plain);
    // Each bit names its own inputs: y(0) reads i0 and i1 together, y(1) i7 and i8.
    EXPECT_NE(replayed.text.find("i0"), std::string::npos);
    EXPECT_NE(replayed.text.find("i39"), std::string::npos);
}

} // namespace
