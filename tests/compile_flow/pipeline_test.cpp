// The process pipeline on hand-built lowered bodies (the bit-level form the
// lowering hands it, before any version exists): versions and IF merges,
// variables feeding later reads, and the storage inferred from clock edges,
// enables, resets and high impedance, checked through the optimised text
// read back as a network and evaluated or simulated cycle by cycle.
#include "pipeline_fixture.h"

#include "driver/options.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/process/premult.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/lower_expression.h"

#include <functional>

namespace {

using namespace lif_test;

typedef std::map<std::string, int> values_t;

// Combinational bodies over a, b, c writing y: each is evaluated for every
// input against the behaviour of the statements.
TEST_F(Pipeline, CombinationalBodiesKeepTheirBehaviour)
{
    struct case_t {
        const char *name;
        std::function<std::vector<vhdl_node_t *>(Pipeline &, vhdl_symbol_t *, vhdl_symbol_t *, vhdl_symbol_t *,
                                                 vhdl_symbol_t *, vhdl_symbol_t *)>
            body;
        std::function<int(int, int, int)> model;
    };
    const case_t cases[] = {
        {"if a then y <= b else y <= c",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *) {
             return std::vector<vhdl_node_t *>{
                 t.when(t.in(a), {t.set(y, 0, t.in(b))}, {t.set(y, 0, t.in(c))})};
         },
         [](int a, int b, int c) { return a ? b : c; }},
        {"default, then if/elsif without else",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *) {
             return std::vector<vhdl_node_t *>{
                 t.set(y, 0, t.k(0)),
                 t.when(t.in(a), {t.set(y, 0, t.in(b))},
                        {t.when(t.in(c), {t.set(y, 0, t.op(KIND_NOT, t.in(b)))})})};
         },
         [](int a, int b, int c) { return a ? b : c ? !b : 0; }},
        {"a variable updated under a condition, read afterwards",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *v) {
             return std::vector<vhdl_node_t *>{
                 t.set(v, 0, t.in(a)),
                 t.when(t.in(b), {t.set(v, 0, t.op(KIND_XOR, t.in(v), t.in(c)))}),
                 t.set(y, 0, t.op(KIND_AND, t.in(v), t.op(KIND_OR, t.in(b), t.in(c))))};
         },
         [](int a, int b, int c) { return (b ? a ^ c : a) & (b | c); }},
        {"a variable set in a finished inner branch stays unseen by the other branch",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *v) {
             return std::vector<vhdl_node_t *>{
                 t.set(v, 0, t.in(b)),
                 t.when(t.in(a), {t.when(t.in(c), {t.set(v, 0, t.op(KIND_NOT, t.in(v)))}), t.set(y, 0, t.in(v))},
                        {t.set(y, 0, t.in(v))})};
         },
         [](int a, int b, int c) { return a && c ? !b : b; }},
        {"versions one after another in a branch, around a nested one",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *v) {
             return std::vector<vhdl_node_t *>{
                 t.set(v, 0, t.k(0)),
                 t.when(t.in(a), {t.set(v, 0, t.in(b)), t.when(t.in(c), {t.set(v, 0, t.op(KIND_NOT, t.in(v)))}),
                                  t.set(v, 0, t.op(KIND_XOR, t.in(v), t.in(c)))}),
                 t.set(y, 0, t.in(v))};
         },
         [](int a, int b, int c) { return a ? (c ? !b : b) ^ c : 0; }},
        {"three levels deep, each level reading what the one inside left",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *c, vhdl_symbol_t *y, vhdl_symbol_t *v) {
             return std::vector<vhdl_node_t *>{
                 t.set(v, 0, t.in(c)),
                 t.when(t.in(a),
                        {t.when(t.in(b), {t.when(t.in(c), {t.set(v, 0, t.k(0))}, {t.set(v, 0, t.k(1))}),
                                          t.set(v, 0, t.op(KIND_XOR, t.in(v), t.in(a)))},
                                {t.set(v, 0, t.op(KIND_NOT, t.in(v)))}),
                         t.set(v, 0, t.op(KIND_XOR, t.in(v), t.in(b)))},
                        {t.when(t.in(b), {t.set(v, 0, t.op(KIND_AND, t.in(v), t.in(b)))})}),
                 t.set(y, 0, t.in(v))};
         },
         [](int a, int b, int c) {
             int v = c;
             if (a) {
                 if (b)
                     v = (c ? 0 : 1) ^ a;
                 else
                     v = !v;
                 v ^= b;
             } else if (b) {
                 v = v & b;
             }
             return v;
         }},
        {"the last assignment wins",
         [](Pipeline &t, vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_symbol_t *, vhdl_symbol_t *y, vhdl_symbol_t *) {
             return std::vector<vhdl_node_t *>{t.set(y, 0, t.in(a)), t.set(y, 0, t.op(KIND_NOR, t.in(a), t.in(b)))};
         },
         [](int a, int b, int) { return !(a | b); }},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        vhdl_symbol_t *a = signal("a"), *b = signal("b"), *cc = signal("c"), *y = signal("y");
        vhdl_symbol_t *v = variable("p/v");
        result_t r = pipeline(c.body(*this, a, b, cc, y, v));
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        EXPECT_EQ(r.text.find(".latch"), std::string::npos) << r.text;
        network_t *n = network_of(r.text, {"a", "b", "c"}, {"y"});
        expect_function(n, {"a", "b", "c"}, {"y"}, [&](values_t in) {
            return values_t{{"y", c.model(in["a"], in["b"], in["c"])}};
        });
        network_free(n);
    }
}

// Clocked bodies: the registers found, simulated one rising edge a cycle
// against the behaviour of the statements.
TEST_F(Pipeline, ClockedBodiesBecomeRegisters)
{
    struct case_t {
        const char *name;
        std::function<std::vector<vhdl_node_t *>(Pipeline &, vhdl_symbol_t *clk, vhdl_symbol_t *r, vhdl_symbol_t *e,
                                                 vhdl_symbol_t *d, vhdl_symbol_t *q)>
            body;
        // The next value of q from r, e, d and q (asynchronous effects
        // visible in the same cycle are given by now).
        std::function<int(int r, int e, int d, int q)> next;
        std::function<int(int r, int e, int q)> now;
        const char *latch_kind;
        int initial; // the power-up value of the register (1 for a set)
    };
    const case_t cases[] = {
        {"asynchronous reset, then the edge",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *r, vhdl_symbol_t *, vhdl_symbol_t *d, vhdl_symbol_t *q) {
             return std::vector<vhdl_node_t *>{
                 t.when(t.in(r), {t.set(q, 0, t.k(0))}, {t.when(t.rising(clk), {t.set(q, 0, t.in(d))})})};
         },
         [](int r, int, int d, int) { return r ? 0 : d; }, [](int r, int, int q) { return r ? 0 : q; }, " re clk ", 0},
        {"asynchronous set",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *r, vhdl_symbol_t *, vhdl_symbol_t *d, vhdl_symbol_t *q) {
             return std::vector<vhdl_node_t *>{
                 t.when(t.in(r), {t.set(q, 0, t.k(1))}, {t.when(t.rising(clk), {t.set(q, 0, t.in(d))})})};
         },
         [](int r, int, int d, int) { return r ? 1 : d; }, [](int r, int, int q) { return r ? 1 : q; }, " re clk ", 1},
        {"synchronous reset and an enable inside the edge",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *r, vhdl_symbol_t *e, vhdl_symbol_t *d, vhdl_symbol_t *q) {
             return std::vector<vhdl_node_t *>{t.when(
                 t.rising(clk), {t.when(t.in(r), {t.set(q, 0, t.k(0))}, {t.when(t.in(e), {t.set(q, 0, t.in(d))})})})};
         },
         [](int r, int e, int d, int q) { return r ? 0 : e ? d : q; }, [](int, int, int q) { return q; }, " re clk ", 0},
        {"a toggle reading its own old value",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *, vhdl_symbol_t *e, vhdl_symbol_t *, vhdl_symbol_t *q) {
             return std::vector<vhdl_node_t *>{
                 t.when(t.rising(clk), {t.when(t.in(e), {t.set(q, 0, t.op(KIND_NOT, t.in(q)))})})};
         },
         [](int, int e, int, int q) { return e ? !q : q; }, [](int, int, int q) { return q; }, " re clk ", 0},
        {"asynchronous load of a data input",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *r, vhdl_symbol_t *e, vhdl_symbol_t *d, vhdl_symbol_t *q) {
             return std::vector<vhdl_node_t *>{
                 t.when(t.in(r), {t.set(q, 0, t.in(e))}, {t.when(t.rising(clk), {t.set(q, 0, t.in(d))})})};
         },
         [](int r, int e, int d, int) { return r ? e : d; }, [](int r, int e, int q) { return r ? e : q; }, " re clk ", 0},
        // Without the polarity option the edge keeps its inverted clock net
        // (checked below).
        {"falling edge: clk'event and clk = '0'",
         [](Pipeline &t, vhdl_symbol_t *clk, vhdl_symbol_t *, vhdl_symbol_t *, vhdl_symbol_t *d, vhdl_symbol_t *q) {
             vhdl_node_t *edge = t.rising(clk);
             set_binary_right(edge, t.op(KIND_NOT, binary_right(edge)));
             return std::vector<vhdl_node_t *>{t.when(edge, {t.set(q, 0, t.in(d))})};
         },
         [](int, int, int d, int) { return d; }, [](int, int, int q) { return q; }, " re ", 0},
    };
    // Clock-enable extraction changes the register, never the behaviour.
    for (int extract : {0, 1})
    for (const case_t &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (extract ? " (enables extracted)" : ""));
        elab().settings.ff_set_reset_rework = extract;
        vhdl_symbol_t *clk = signal("clk"), *r = signal("r"), *e = signal("e"), *d = signal("d"), *q = signal("q");
        result_t res = pipeline(c.body(*this, clk, r, e, d, q));
        ASSERT_EQ(res.exit_code, -1) << res.transcript;
        std::vector<std::string> latches = lines_of(res.text, ".latch");
        ASSERT_EQ(latches.size(), 1u) << res.text;
        EXPECT_NE(latches[0].find(c.latch_kind), std::string::npos) << latches[0];
        if (std::string(c.name).find("falling") != std::string::npos) {
            EXPECT_EQ(latches[0].find(" re clk "), std::string::npos) << latches[0];
        }
        network_t *n = network_of(res.text, {"clk", "r", "e", "d"}, {"q"});
        ASSERT_NE(n, nullptr);
        std::vector<values_t> vectors;
        unsigned seed = 12345;
        for (int i = 0; i < 40; i++) {
            seed = seed * 1103515245u + 12345u;
            vectors.push_back(values_t{{"clk", 1}, {"r", (seed >> 16) % 5 == 0}, {"e", (seed >> 18) & 1},
                                       {"d", (seed >> 20) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        int q_state = c.initial;
        for (size_t i = 0; i < vectors.size(); i++) {
            values_t &v = vectors[i];
            q_state = c.now(v["r"], v["e"], q_state);
            ASSERT_EQ(trace[i]["q"], q_state) << "cycle " << i << "\n" << res.text;
            q_state = c.next(v["r"], v["e"], v["d"], q_state);
        }
        network_free(n);
    }
}

// A CASE whose alternatives the static elaboration turned into WHEN
// conditions over the selector bits: one merge per assigned bit.
TEST_F(Pipeline, CaseAlternativesMergeByTheirConditions)
{
    vhdl_symbol_t *s1 = signal("s1"), *s0 = signal("s0"), *a = signal("a"), *b = signal("b"), *y = signal("y"),
                  *z = signal("z");
    auto alternative = [&](vhdl_node_t *condition, std::vector<vhdl_node_t *> body) {
        vhdl_node_t *w = node_create(KIND_WHEN, "dir/t.vhd", 8);
        set_when_choices(w, condition);
        set_when_body(w, statements(body));
        return w;
    };
    // z <= '0'; case s1 & s0 is when "00" => y <= a; when "01" => y <= b; z <= a;
    // when others => y <= a xor b; end case;
    vhdl_node_t *c = node_create(KIND_CASE_STATEMENT, "dir/t.vhd", 8);
    set_case_alternatives(c, statements(
        {alternative(op(KIND_AND, op(KIND_NOT, in(s1)), op(KIND_NOT, in(s0))), {set(y, 0, in(a))}),
         alternative(op(KIND_AND, op(KIND_NOT, in(s1)), in(s0)), {set(y, 0, in(b)), set(z, 0, in(a))}),
         alternative(in(s1), {set(y, 0, op(KIND_XOR, in(a), in(b)))})}));
    result_t r = pipeline({set(z, 0, k(0)), c});
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    network_t *n = network_of(r.text, {"s1", "s0", "a", "b"}, {"y", "z"});
    expect_function(n, {"s1", "s0", "a", "b"}, {"y", "z"}, [](values_t v) {
        int y = v["s1"] ? v["a"] ^ v["b"] : v["s0"] ? v["b"] : v["a"];
        int z = !v["s1"] && v["s0"] ? v["a"] : 0;
        return values_t{{"y", y}, {"z", z}};
    });
    network_free(n);
}

// A case inside an alternative, a variable assigned there and read by the
// alternatives after it and after the case: each read sees the version of
// its own path, never one of a finished sibling.
TEST_F(Pipeline, NestedCaseVersionsStayOnTheirPath)
{
    vhdl_symbol_t *s1 = signal("s1"), *s0 = signal("s0"), *a = signal("a"), *b = signal("b"), *y = signal("y"),
                  *z = signal("z");
    vhdl_symbol_t *v = variable("p/v");
    auto alternative = [&](vhdl_node_t *condition, std::vector<vhdl_node_t *> body) {
        vhdl_node_t *w = node_create(KIND_WHEN, "dir/t.vhd", 8);
        set_when_choices(w, condition);
        set_when_body(w, statements(body));
        return w;
    };
    auto case_of = [&](std::vector<vhdl_node_t *> alternatives) {
        vhdl_node_t *c = node_create(KIND_CASE_STATEMENT, "dir/t.vhd", 8);
        set_case_alternatives(c, statements(alternatives));
        return c;
    };
    // v := b;
    // case s1 & s0 is
    //   when "00" => case a is when '1' => v := not v; when '0' => v := v and s0; end case; y <= v;
    //   when "01" => y <= v;
    //   when others => v := a; y <= v xor b;
    // end case;
    // z <= v;
    vhdl_node_t *inner = case_of({alternative(in(a), {set(v, 0, op(KIND_NOT, in(v)))}),
                                  alternative(op(KIND_NOT, in(a)), {set(v, 0, op(KIND_AND, in(v), in(s0)))})});
    vhdl_node_t *outer = case_of(
        {alternative(op(KIND_AND, op(KIND_NOT, in(s1)), op(KIND_NOT, in(s0))), {inner, set(y, 0, in(v))}),
         alternative(op(KIND_AND, op(KIND_NOT, in(s1)), in(s0)), {set(y, 0, in(v))}),
         alternative(in(s1), {set(v, 0, in(a)), set(y, 0, op(KIND_XOR, in(v), in(b)))})});
    result_t r = pipeline({set(v, 0, in(b)), outer, set(z, 0, in(v))});
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(r.text.find(".latch"), std::string::npos) << r.text;
    network_t *n = network_of(r.text, {"s1", "s0", "a", "b"}, {"y", "z"});
    expect_function(n, {"s1", "s0", "a", "b"}, {"y", "z"}, [](values_t in) {
        int v = in["b"], y;
        if (in["s1"]) {
            v = in["a"];
            y = v ^ in["b"];
        } else if (in["s0"]) {
            y = v;
        } else {
            v = in["a"] ? !v : v & in["s0"];
            y = v;
        }
        return values_t{{"y", y}, {"z", v}};
    });
    network_free(n);
}

// A nest of cases, each alternative with a local the elaborator made (as an
// inlined function's result is), read once before it is assigned: the
// nest keeps its function, and a local nobody reads after its own
// alternative is not merged again at every enclosing case, so the
// versioned body assigns each local as often at the bottom of the nest as
// at the top.
TEST_F(Pipeline, NestedCaseLocalsAreNotMergedOutsideTheirAlternative)
{
    const int depth = 6;
    vhdl_symbol_t *a = signal("a"), *y = signal("y");
    std::vector<vhdl_symbol_t *> sel, d, t;
    for (int i = 0; i < depth; i++) {
        std::string n = std::to_string(i);
        sel.push_back(signal(("s" + n).c_str()));
        d.push_back(signal(("d" + n).c_str()));
        t.push_back(variable(("p/f" + n + "/$t").c_str()));
        set_object_value(t.back(), k(0)); // what a read before any assignment sees
    }
    auto alternative = [&](vhdl_node_t *condition, std::vector<vhdl_node_t *> body) {
        vhdl_node_t *w = node_create(KIND_WHEN, "dir/t.vhd", 8);
        set_when_choices(w, condition);
        set_when_body(w, statements(body));
        return w;
    };
    // Level i: case s_i is when '1' => t_i := t_i and '0'; t_i := t_i or d_i;
    // y <= t_i; when others => <level i+1> (y <= a at the bottom).
    auto nest = [&]() {
        vhdl_node_t *inner = set(y, 0, in(a));
        for (size_t i = depth; i-- > 0;) {
            vhdl_node_t *c = node_create(KIND_CASE_STATEMENT, "dir/t.vhd", 8);
            set_case_alternatives(c, statements({alternative(in(sel[i]), {set(t[i], 0, op(KIND_AND, in(t[i]), k(0))),
                                                                          set(t[i], 0, op(KIND_OR, in(t[i]), in(d[i]))),
                                                                          set(y, 0, in(t[i]))}),
                                                 alternative(op(KIND_NOT, in(sel[i])), {inner})}));
            inner = c;
        }
        return inner;
    };

    vhdl_node_t *versioned = version_process(nest());
    std::vector<int> assigned((size_t)depth, 0);
    for (vhdl_node_t *st = versioned; st; st = st->link)
        if (st->kind == TOK_ASSIGN && assign_target(st) && assign_target(st)->kind == KIND_STATE)
            for (int i = 0; i < depth; i++)
                if (state_symbol(assign_target(st)) == t[(size_t)i]) assigned[(size_t)i]++;
    for (int i = 1; i < depth; i++) EXPECT_EQ(assigned[(size_t)i], assigned[0]) << "level " << i;
    body = versioned;
    // The compile of a process ends by dropping its objects' versions and
    // its conditions; the second run below must not meet this one's.
    for (vhdl_symbol_t *s : symbols)
        version_table_free(s);
    condition_context_free(elab().process_context_root);
    elab().process_context_root = nullptr;

    result_t r = pipeline({nest()});
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    std::vector<std::string> inputs{"a"};
    for (int i = 0; i < depth; i++) {
        inputs.push_back("s" + std::to_string(i));
        inputs.push_back("d" + std::to_string(i));
    }
    network_t *n = network_of(r.text, inputs, {"y"});
    expect_function(n, inputs, {"y"}, [&](values_t v) {
        for (int i = 0; i < depth; i++)
            if (v["s" + std::to_string(i)]) return values_t{{"y", v["d" + std::to_string(i)]}};
        return values_t{{"y", v["a"]}};
    });
    network_free(n);
}

// Level-sensitive storage and high impedance.
TEST_F(Pipeline, LatchesAndTristates)
{
    vhdl_symbol_t *g = signal("g"), *d = signal("d"), *q = signal("q"), *oe = signal("oe"), *y = signal("y");
    result_t r = pipeline({when(in(g), {set(q, 0, in(d))})});
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(lines_of(r.text, ".latch"), std::vector<std::string>{".latch d q ah g 2"}) << r.text;
    // High impedance while oe is low.
    r = pipeline({when(in(oe), {set(y, 0, in(d))}, {set(y, 0, high_z())})});
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    EXPECT_EQ(lines_of(r.text, ".latch"), std::vector<std::string>{".latch d y tl oe 2"}) << r.text;
    void *value = nullptr;
    ASSERT_TRUE(hash_table_lookup(driven, "y", &value));
    port_bit_driver_t *driver = static_cast<port_bit_driver_t *>(value);
    EXPECT_TRUE(driver->tristate);
}

} // namespace
