// Static elaboration checked by behaviour: every process below is lowered
// to bit level and run for every input value against what its VHDL text
// computes.
#include "meta_fixture.h"

#include <map>
#include <set>
#include "vhdl/ir/expr_text.h"
#include "vhdl/ir/front_state.h"

namespace meta_test {
namespace {

using expand_test::nodes_of_kind;
using expand_test::outline;

// One process for each shape of loop: a fixed range, an attribute range, exit, next, a static
// exit, a while loop, and nested loops with a jump to the outer one. All seven drive y, which
// works because each process is lowered and run on its own.
const char *const loop_design = R"(
entity e is
    port (a, b : in bit_vector(7 downto 0); y : out bit_vector(7 downto 0));
end e;
architecture rtl of e is
begin
    reverse : process (a)
    begin
        for i in 0 to 7 loop
            y(i) <= a(7 - i);
        end loop;
    end process;
    parity : process (a)
        variable p : bit;
    begin
        p := '0';
        for i in a'range loop
            p := p xor a(i);
        end loop;
        y <= (0 => p, others => '0');
    end process;
    lowest : process (a)
        variable f : bit_vector(7 downto 0);
    begin
        f := (others => '0');
        for i in 0 to 7 loop
            if a(i) = '1' then
                f(i) := '1';
                exit;
            end if;
        end loop;
        y <= f;
    end process;
    skip : process (a, b)
        variable v : bit_vector(7 downto 0);
    begin
        v := (others => '0');
        for i in 0 to 7 loop
            next when a(i) = '0';
            v(i) := b(i);
        end loop;
        y <= v;
    end process;
    half : process (a)
        variable v : bit_vector(7 downto 0);
    begin
        v := (others => '1');
        for i in 0 to 7 loop
            exit when i = 4;
            v(i) := a(i);
        end loop;
        y <= v;
    end process;
    counted : process (a)
        variable v : bit_vector(7 downto 0);
        variable k : integer range 0 to 8;
    begin
        v := (others => '0');
        k := 0;
        while k < 3 loop
            v(k) := a(k + 2);
            k := k + 1;
        end loop;
        y <= v;
    end process;
    nested : process (a, b)
        variable v : bit_vector(7 downto 0);
    begin
        v := (others => '0');
        outer : for i in 0 to 3 loop
            for j in 0 to 1 loop
                next outer when b(2 * i + j) = '1';
                v(2 * i + j) := a(2 * i + j);
            end loop;
        end loop;
        y <= v;
    end process;
end rtl;
)";

// Counts i from the least significant end, so that bit(a, i) is a(i) for a vector declared downto
// 0. bit(6, 1) is (6 >> 1) & 1 = 1.
long bit(long x, int i) { return (x >> i) & 1; }

// Returns the bit as a mask and not its position: 12 gives 4. For 0 the result is 0, as the VHDL
// loop then runs out without setting f.
long lowest_set(long a)
{
    for (int i = 0; i < 8; i++)
        if (bit(a, i))
            return 1L << i;
    return 0;
}

// next outer leaves the inner loop and goes on with the next i; as nothing follows the inner loop,
// a break does the same here. With a = 255 and b = 1 the first pair is lost at k = 0 although b(1)
// is 0, which gives 0xfc.
long nested_copy(long a, long b)
{
    long v = 0;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 2; j++) {
            int k = 2 * i + j;
            if (bit(b, k))
                break;
            v |= bit(a, k) << k;
        }
    return v;
}

TEST_F(Meta, UnrolledLoopsComputeWhatTheLoopsDo)
{
    ASSERT_TRUE(analyse(loop_design)) << transcript();
    // Each model is a plain function pointer, which the captureless lambdas convert to. half keeps
    // 0xf0 because the exit at i = 4 leaves the upper four bits at their initial '1'; counted
    // copies a(2) to a(4) into bits 0 to 2, hence (a >> 2) & 7.
    struct case_t {
        const char *process;
        long (*f)(long a, long b);
    } cases[] = {
        {"reverse", [](long a, long) {
             long y = 0;
             for (int i = 0; i < 8; i++)
                 y |= bit(a, 7 - i) << i;
             return y;
         }},
        {"parity", [](long a, long) { return (long)__builtin_parityl(a); }},
        {"lowest", [](long a, long) { return lowest_set(a); }},
        {"skip", [](long a, long b) { return a & b; }},
        {"half", [](long a, long) { return 0xf0 | (a & 0x0f); }},
        {"counted", [](long a, long) { return (a >> 2) & 7; }},
        {"nested", nested_copy},
    };
    vhdl_symbol_t *a = port("a"), *b = port("b"), *y = port("y");
    ASSERT_TRUE(a && b && y);
    for (const case_t &c : cases) {
        vhdl_node_t *body = lowered(c.process);
        ASSERT_NE(body, nullptr) << c.process << "\n" << transcript();
        // An exit left here would be one whose loop was not found during the rewriting.
        EXPECT_EQ(unresolved, nullptr) << c.process;
        EXPECT_FALSE(pending_left) << c.process;
        for (long av = 0; av < 256; av++) {
            // All 256 values of a are combined with five patterns of b, which makes 1280 runs for
            // each process. Just skip and nested read b.
            for (long bv : {0L, 0x5aL, 0xffL, 0x81L, 0x3cL}) {
                // A new environment for each run: a bit that the body fails to assign then shows
                // as unknown instead of keeping the value of the run before.
                bit_env_t env;
                set_object(env, a, av);
                set_object(env, b, bv);
                execute(body, env);
                bool known;
                long got = get_object(env, y, &known);
                ASSERT_TRUE(known) << c.process << "\n" << outline(body);
                ASSERT_EQ(got, c.f(av, bv)) << c.process << " a=" << av << " b=" << bv << "\n" << outline(body);
            }
        }
        node_dispose(body);
    }
}

TEST_F(Meta, StaticExitsDropTheRestAndUnrollingStops)
{
    ASSERT_TRUE(analyse(loop_design)) << transcript();
    // The exit on i = 4 is static: four iteration blocks, no exit left.
    vhdl_node_t *body = elaborated("half");
    ASSERT_NE(body, nullptr) << transcript();
    std::vector<vhdl_node_t *> loops = nodes_of_kind(body, KIND_FOR_LOOP);
    ASSERT_EQ(loops.size(), 1u) << outline(body);
    int blocks = 0;
    for (vhdl_node_t *s = loop_body(loops[0]); s; s = s->link)
        blocks += s->kind == KIND_LABEL;
    // The labels counted are those of i = 0 to 3 and of i = 4, where the exit becomes true and the
    // rest is dropped. Unrolling the full range would give eight.
    EXPECT_EQ(blocks, 5) << outline(body);
    EXPECT_TRUE(nodes_of_kind(body, KIND_LEAVE).empty()) << outline(body);
    // With i replaced by its value in each iteration, the loop has no parameter left.
    EXPECT_EQ(loop_parameter(loops[0]), nullptr);
    node_dispose(body);
}

// Here the index is a port, so no unrolling can fix it: the assignment has to reach whichever
// element i selects and leave the other seven as they were.
TEST_F(Meta, DynamicIndexesSelectTheElementForEveryIndex)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(7 downto 0); i : in integer range 0 to 7; d : in bit;
          y : out bit_vector(7 downto 0); z : out bit);
end e;
architecture rtl of e is
begin
    write : process (a, i, d)
        variable v : bit_vector(7 downto 0);
    begin
        v := a;
        v(i) := d;
        y <= v;
    end process;
    read : process (a, i)
    begin
        z <= a(i);
    end process;
end rtl;
)")) << transcript();
    vhdl_symbol_t *a = port("a"), *i = port("i"), *d = port("d"), *y = port("y"), *z = port("z");
    ASSERT_TRUE(a && i && d && y && z);
    vhdl_node_t *write = lowered("write");
    ASSERT_NE(write, nullptr) << transcript();
    vhdl_node_t *read = lowered("read");
    ASSERT_NE(read, nullptr) << transcript();
    for (long av = 0; av < 256; av++)
        for (long iv = 0; iv < 8; iv++)
            for (long dv = 0; dv < 2; dv++) {
                bit_env_t env;
                set_object(env, a, av);
                set_object(env, i, iv);
                set_object(env, d, dv);
                execute(write, env);
                execute(read, env);
                // Clears bit i and puts d in its place: a = 0x0f, i = 2, d = 0 gives 0x0f & ~4 =
                // 0x0b.
                long want = (av & ~(1L << iv)) | (dv << iv);
                ASSERT_EQ(get_object(env, y), want) << "a=" << av << " i=" << iv << " d=" << dv << "\n" << outline(write);
                ASSERT_EQ(get_object(env, z), bit(av, (int)iv)) << "a=" << av << " i=" << iv;
            }
    node_dispose(write);
    node_dispose(read);
}

// The choices are lists and ranges and do not stand in ascending order; 6 and 7 are named by none
// of them and fall to others.
TEST_F(Meta, CaseChoicesBecomeConditionsCoveringExactlyTheirValues)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (s : in integer range 0 to 15; y : out integer range 0 to 7);
end e;
architecture rtl of e is
begin
    p : process (s)
    begin
        case s is
            when 0 | 1 => y <= 1;
            when 8 to 15 => y <= 2;
            when 3 to 5 => y <= 3;
            when 2 => y <= 4;
            when others => y <= 5;
        end case;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    vhdl_symbol_t *s = port("s"), *y = port("y");
    ASSERT_TRUE(s && y);
    for (long v = 0; v < 16; v++) {
        bit_env_t env;
        set_object(env, s, v);
        execute(body, env);
        // The conditional chain may test in an order of its own because the choices of a VHDL case
        // do not overlap. For s = 6 each test fails and 5 remains.
        long want = v <= 1 ? 1 : v >= 8 ? 2 : (v >= 3 && v <= 5) ? 3 : v == 2 ? 4 : 5;
        ASSERT_EQ(get_object(env, y), want) << "s=" << v << "\n" << outline(body);
    }
    node_dispose(body);
}

// Three literals take two bits, with codes 0, 1 and 2 in order of declaration. The process pick is
// there to drive st; p alone is lowered and examined.
TEST_F(Meta, EnumerationCasesGetDontCaresForUnusedCodes)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (k : in bit_vector(1 downto 0); y : out bit_vector(1 downto 0));
end e;
architecture rtl of e is
    type state is (idle, run, stop);
    signal st : state;
begin
    pick : process (k)
    begin
        if k = "00" then st <= idle; elsif k = "01" then st <= run; else st <= stop; end if;
    end process;
    p : process (st)
    begin
        case st is
            when idle => y <= "01";
            when run => y <= "10";
            when others => y <= "11";
        end case;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    std::vector<vhdl_node_t *> cases = nodes_of_kind(body, KIND_CASE_STATEMENT);
    ASSERT_EQ(cases.size(), 1u) << outline(body);
    // The selector is gone because each alternative now carries a condition of its own, a single
    // bit that is evaluated below with bit_value().
    EXPECT_EQ(case_selector(cases[0]), nullptr);
    vhdl_symbol_t *st = port("st"), *y = port("y");
    ASSERT_TRUE(st && y);
    // The three codes select their alternatives; the fourth code of two
    // bits cannot occur and selects a don't-care alternative.
    for (long code = 0; code < 4; code++) {
        bit_env_t env;
        set_object(env, st, code);
        // The conditions held in variables are assigned before the case.
        vhdl_node_t *before = body;
        for (; before && before != cases[0]; before = before->link)
            if (before->kind == TOK_ASSIGN) {
                // execute() follows the statement list, so the link is cut to run this one
                // assignment. It must be restored afterwards, or the walk and the final
                // node_dispose() would lose the rest of the body.
                vhdl_node_t *link = before->link;
                before->link = nullptr;
                execute(before, env);
                before->link = link;
            }
        const vhdl_node_t *taken = nullptr;
        for (const vhdl_node_t *a = case_alternatives(cases[0]); a && !taken; a = a->link)
            if (bit_value(when_choices(a), env))
                taken = a;
        ASSERT_NE(taken, nullptr) << "code " << code << "\n" << outline(body);
        if (code == 3) {
            // Nothing is checked about y for code 3, as a don't-care alternative may give whatever
            // value is convenient.
            EXPECT_EQ(taken->kind, KIND_DC_CASE) << outline(body);
            continue;
        }
        ASSERT_EQ(taken->kind, KIND_WHEN) << "code " << code << "\n" << outline(body);
        execute(when_body(taken), env);
        EXPECT_EQ(get_object(env, y), code == 0 ? 1 : code == 1 ? 2 : 3) << "code " << code;
    }
    node_dispose(body);
}

// x lies in 0 to 7, so its range alone decides each comparison: x <= 7 is true for every x, while
// x = 9, x > 7 and 0 > x hold for none. The last has the constant on the left, which the folding
// has to handle too.
TEST_F(Meta, StaticComparisonsAgainstTheSubtypeBoundsFold)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (x : in integer range 0 to 7; le7, eq9, gt7, lt0 : out boolean);
end e;
architecture rtl of e is
begin
    p : process (x)
    begin
        le7 <= x <= 7;
        eq9 <= x = 9;
        gt7 <= x > 7;
        lt0 <= 0 > x;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = elaborated("p");
    ASSERT_NE(body, nullptr) << transcript();
    std::map<std::string, long> values;
    for (vhdl_node_t *s = body; s; s = s->link) {
        if (s->kind != TOK_ASSIGN)
            continue;
        vhdl_node_t *t = assign_target(s), *v = assign_value(s);
        ASSERT_EQ(v->kind, KIND_CONSTANT_NODE) << outline(body);
        values[path_tail(state_symbol(t)->name)] = (long)const_node_bits(v);
    }
    // Comparing the whole map also catches an assignment that is missing or has a target not
    // expected.
    EXPECT_EQ(values, (std::map<std::string, long>{{"le7", 1}, {"eq9", 0}, {"gt7", 0}, {"lt0", 0}}));
    node_dispose(body);
}

// v is known to be "0101" up to the if, so y can take the constant. After a branch that may or may
// not assign v, its value depends on c and must be read from the variable again.
TEST_F(Meta, StaticVariablesAreSubstitutedUntilAssignedUnderACondition)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (c : in bit; a : in bit_vector(3 downto 0); y, z : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
begin
    p : process (c, a)
        variable v : bit_vector(3 downto 0);
    begin
        v := "0101";
        y <= v;
        if c = '1' then
            v := a;
        end if;
        z <= v;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    vhdl_symbol_t *c = port("c"), *a = port("a"), *y = port("y"), *z = port("z");
    ASSERT_TRUE(c && a && y && z);
    // y reads the static value itself; z depends on the branch.
    for (vhdl_node_t *s = body; s; s = s->link) {
        if (s->kind == TOK_ASSIGN && state_symbol(assign_target(s)) == y) {
            for (vhdl_node_t *b = assign_value(s); b; b = b->next)
                EXPECT_EQ(b->kind, KIND_CONSTANT_NODE) << outline(body);
        }
    }
    for (long cv = 0; cv < 2; cv++)
        for (long av = 0; av < 16; av++) {
            bit_env_t env;
            set_object(env, c, cv);
            set_object(env, a, av);
            execute(body, env);
            ASSERT_EQ(get_object(env, y), 5);
            ASSERT_EQ(get_object(env, z), cv ? av : 5) << outline(body);
        }
    node_dispose(body);
}

// An assertion prints when its condition is false, so 1 > 2 and false report while the true one
// stays silent. Without a report clause the default text appears. The severities warning and note
// let the elaboration go on; error in stop ends it without a tree.
TEST_F(Meta, StaticAssertionsPrintTheirText)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (c : in bit; y : out bit); end e;
architecture rtl of e is
begin
    warn : process (c)
    begin
        assert 1 > 2 report "too small" severity warning;
        assert false severity note;
        assert true report "never" severity failure;
        y <= '1';
    end process;
    stop : process (c)
    begin
        report "stopping" severity error;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = elaborated("warn");
    ASSERT_NE(body, nullptr) << transcript();
    EXPECT_NE(transcript().find("ASSERT WARNING : too small"), std::string::npos) << transcript();
    EXPECT_NE(transcript().find("ASSERT NOTE : Assertion Violation"), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("never"), std::string::npos) << transcript();
    EXPECT_TRUE(nodes_of_kind(body, KIND_ASSERTION).empty());
    node_dispose(body);
    EXPECT_EQ(elaborated("stop"), nullptr);
    EXPECT_NE(transcript().find("REPORT ERROR : stopping"), std::string::npos) << transcript();
}

TEST_F(Meta, RecordElementsAndShorterArrayComparisons)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(3 downto 0); b : in bit_vector(5 downto 0); lt, le : out boolean;
          hi : out bit_vector(2 downto 0));
end e;
architecture rtl of e is
    type pair is record
        low : bit_vector(1 downto 0);
        high : bit_vector(2 downto 0);
    end record;
begin
    cmp : process (a, b)
    begin
        lt <= a < b;
        le <= b <= a;
    end process;
    rec : process (b)
        variable r : pair;
    begin
        r.low := b(1 downto 0);
        r.high := b(4 downto 2);
        hi <= r.high;
    end process;
end rtl;
)")) << transcript();
    vhdl_symbol_t *a = port("a"), *b = port("b"), *lt = port("lt"), *le = port("le"), *hi = port("hi");
    ASSERT_TRUE(a && b && lt && le && hi);
    vhdl_node_t *cmp = lowered("cmp");
    ASSERT_NE(cmp, nullptr) << transcript();
    vhdl_node_t *rec = lowered("rec");
    ASSERT_NE(rec, nullptr) << transcript();
    // VHDL orders arrays lexicographically from the left.
    auto less = [](std::string x, std::string y) { return x < y; };
    // Writes the leftmost bit first, as the VHDL value reads: text(5, 4) is "0101".
    auto text = [](long v, int n) {
        std::string s;
        for (int i = n - 1; i >= 0; i--)
            s += (char)('0' + ((v >> i) & 1));
        return s;
    };
    for (long av = 0; av < 16; av++)
        for (long bv = 0; bv < 64; bv++) {
            bit_env_t env;
            set_object(env, a, av);
            set_object(env, b, bv);
            execute(cmp, env);
            execute(rec, env);
            std::string as = text(av, 4), bs = text(bv, 6);
            ASSERT_EQ(get_object(env, lt), less(as, bs) ? 1 : 0) << as << " < " << bs << "\n" << outline(cmp);
            ASSERT_EQ(get_object(env, le), (bs < as || bs == as) ? 1 : 0) << bs << " <= " << as;
            // r.high was filled from b(4 downto 2); a wrong offset of the element within the
            // record would bring in bits of r.low.
            ASSERT_EQ(get_object(env, hi), (bv >> 2) & 7) << outline(rec);
        }
    node_dispose(cmp);
    node_dispose(rec);
}

// The loop ends with an unconditional exit, so one pass is all it makes. The exit under c = '1'
// has to become a guard around w := d, while v := '1' before it runs in both cases.
TEST_F(Meta, RestructuredExitsGuardWhatFollowsThem)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (c, d : in bit; y, z : out bit);
end e;
architecture rtl of e is
begin
    p : process (c, d)
        variable v, w : bit;
    begin
        v := '0';
        w := '0';
        l : loop
            v := '1';
            exit l when c = '1';
            w := d;
            exit;
        end loop;
        y <= v;
        z <= w;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    EXPECT_EQ(unresolved, nullptr);
    EXPECT_TRUE(nodes_of_kind(body, KIND_LEAVE).empty()) << outline(body);
    vhdl_symbol_t *c = port("c"), *d = port("d"), *y = port("y"), *z = port("z");
    for (long cv = 0; cv < 2; cv++)
        for (long dv = 0; dv < 2; dv++) {
            bit_env_t env;
            set_object(env, c, cv);
            set_object(env, d, dv);
            execute(body, env);
            ASSERT_EQ(get_object(env, y), 1);
            ASSERT_EQ(get_object(env, z), cv ? 0 : dv) << outline(body);
        }
    node_dispose(body);
}

} // namespace
} // namespace meta_test

namespace meta_test {
namespace {

using expand_test::nodes_of_kind;
using expand_test::outline;

// Smaller rewrites, each a process of one design checked for every input.
TEST_F(Meta, ElementAssignmentsSlicesConversionsAndStaticChoices)
{
    // sel is a constant, so both the case and the if in chosen can be decided without any input.
    // The first three processes turn on how bit positions map for descending and ascending ranges,
    // and widen on the sign.
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(7 downto 0); u : in bit_vector(0 to 7); n : in integer range -8 to 7;
          y : out bit_vector(7 downto 0); w : out bit_vector(0 to 3); k : out integer range -128 to 127);
end e;
architecture rtl of e is
    constant sel : integer := 2;
begin
    merge : process (a)
        variable v : bit_vector(7 downto 0);
    begin
        v := "00001111";
        v(6) := '1';
        v(1 downto 0) := "10";
        y <= v xor a;
    end process;
    ascending : process (u)
    begin
        w <= u(2 to 5);
    end process;
    ascending_target : process (u)
    begin
        w(1 to 2) <= u(3 to 4);
        w(0) <= '0';
        w(3) <= '1';
    end process;
    widen : process (n)
    begin
        k <= n;
    end process;
    chosen : process (a)
    begin
        case sel is
            when 1 => y <= a;
            when 2 => y <= not a;
            when others => y <= "00000000";
        end case;
        if sel > 3 then
            y <= a;
        end if;
    end process;
end rtl;
)")) << transcript();
    vhdl_symbol_t *a = port("a"), *u = port("u"), *n = port("n"), *y = port("y"), *w = port("w"), *k = port("k");
    ASSERT_TRUE(a && u && n && y && w && k);
    struct case_t {
        const char *process;
        vhdl_symbol_t *in, *out;
        long count;
        // The models follow from the text. In merge, 0x0f with bit 6 set is 0x4f, and "10" in the
        // low two bits makes 0x4e. In widen the patterns 8 to 15 are negative: 8 stands for -8 and
        // extends to 0xf8. In ascending_target w(0) is the leftmost bit, so the fixed '1' of w(3)
        // is bit 0, and u(3) and u(4), bits 4 and 3, go to bits 2 and 1.
        long (*f)(long);
    } cases[] = {
        {"merge", a, y, 256, [](long x) { return x ^ 0x4e; }},
        // u(2 to 5) is the middle of the value with u(0) leftmost.
        {"ascending", u, w, 256, [](long x) { return (x >> 2) & 15; }},
        {"ascending_target", u, w, 256, [](long x) { return (((x >> 4) & 1) << 2) | (((x >> 3) & 1) << 1) | 1; }},
        {"widen", n, k, 16, [](long x) { return x >= 8 ? (x | ~15L) & 255 : x; }},
        {"chosen", a, y, 256, [](long x) { return ~x & 255; }},
    };
    for (const case_t &c : cases) {
        vhdl_node_t *body = lowered(c.process);
        ASSERT_NE(body, nullptr) << c.process << "\n" << transcript();
        // For the other processes this holds through its second half; for chosen it demands that
        // no case is left, since sel = 2 picks one alternative.
        EXPECT_TRUE(nodes_of_kind(body, KIND_CASE_STATEMENT).empty() || std::string(c.process) != "chosen");
        for (long x = 0; x < c.count; x++) {
            bit_env_t env;
            set_object(env, c.in, x);
            execute(body, env);
            ASSERT_EQ(get_object(env, c.out), c.f(x)) << c.process << " x=" << x << "\n" << outline(body);
        }
        node_dispose(body);
    }
}

// gate stands once in the source but runs in four iterations. Each copy of the inlined body must
// have a t of its own, so the unrolling has to rename it.
TEST_F(Meta, LoopIterationsGiveInlinedVariablesSymbolsOfTheirOwn)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(3 downto 0); b : in bit; y : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
    function gate(x, c : bit) return bit is
        variable t : bit;
    begin
        t := x;
        if c = '1' then
            t := not x;
        end if;
        return t;
    end gate;
begin
    p : process (a, b)
    begin
        for i in 0 to 3 loop
            y(i) <= gate(a(i), b);
        end loop;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    // A fatal failure inside the helper returns from the helper alone; this macro makes it end the
    // test as well. With b = 1 gate inverts, so y is the complement of a cut to four bits.
    ASSERT_NO_FATAL_FAILURE(expect_y_of_a_b(body, [](long av, long bv) { return bv ? (~av & 15) : av; }));
    // One t per inlined call, named by the call.
    std::set<std::string> names;
    for (vhdl_node_t *s : nodes_of_kind(body, KIND_STATE))
        if (std::string(path_tail(state_symbol(s)->name)) == "t")
            names.insert(state_symbol(s)->name);
    EXPECT_EQ(names.size(), 4u);
    node_dispose(body);
}

// Every iteration inlines a call with locals of its own. Once static
// elaboration has fixed a local (the declaration's symbol cleared), its
// declaration and initial value are of no more use: kept, they stood in the
// body once per local of every call of every iteration until the process's
// text was made.
TEST_F(Meta, FixedDeclarationsOfInlinedLocalsLeaveTheBody)
{
    // For c = '0' t is x and u keeps its initial '1', so the result is x. For c = '1' both t and u
    // are not x, and so is their conjunction. The initial value of u therefore has to survive
    // until it is read, even though its declaration goes.
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(3 downto 0); b : in bit; y : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
    function mix(x, c : bit) return bit is
        variable t : bit;
        variable u : bit := '1';
    begin
        t := x xor c;
        if c = '1' then
            u := not x;
        end if;
        return t and u;
    end mix;
begin
    p : process (a, b)
        variable acc : bit;
    begin
        acc := '0';
        for i in 0 to 3 loop
            acc := mix(a(i), b) xor acc;
            y(i) <= acc;
        end loop;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    // mix(x, c) is x xor c: y(i) is the parity of a(0 .. i) with b taken
    // i + 1 times.
    ASSERT_NO_FATAL_FAILURE(expect_y_of_a_b(body, [](long av, long bv) {
        long expect = 0, acc = 0;
        for (int i = 0; i < 4; i++) {
            // With a = 3 and b = 1, acc runs through 0, 0, 1, 0, so the model gives 4.
            acc ^= bit(av, i) ^ bv;
            expect |= acc << i;
        }
        return expect;
    }));
    // A declaration that is still present must still have its symbol; one whose symbol was cleared
    // has to be gone.
    for (vhdl_node_t *d : nodes_of_kind(body, KIND_DECLARATION))
        EXPECT_NE(decl_symbol(d), nullptr) << outline(body);
    node_dispose(body);
}

// The last iteration of a loop takes the body itself in place of a copy:
// the body taken is what a copy of it would have been, node for node, its
// variables renamed as a copy renames them; with a position fixed for
// copies it is copied after all.
TEST_F(Meta, TheLastIterationTakesTheBodyAsACopyWouldBe)
{
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(3 downto 0); b : in bit; y : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
    function gate(x, c : bit) return bit is
        variable t : bit;
    begin
        t := x;
        if c = '1' then
            t := not x;
        end if;
        return t;
    end gate;
begin
    p : process (a, b)
    begin
        for i in 0 to 3 loop
            y(i) <= gate(a(i), b) xor gate(b, a(i));
        end loop;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    std::vector<vhdl_node_t *> loops = nodes_of_kind(body, KIND_FOR_LOOP);
    ASSERT_EQ(loops.size(), 1u) << outline(body);
    vhdl_node_t *inner = loop_body(loops[0]);
    // The loop body is unhooked so that body and inner become separate trees; otherwise disposing
    // of both at the end would free these nodes twice.
    set_loop_body(loops[0], nullptr);
    // A variable of the body's own, declared and assigned in it, as an
    // inlined call leaves one.
    vhdl_node_t *ref = new_cond_variable(inner);
    // The new symbol ends up named at three nodes: the declaration, the target and the value. This
    // is where the three renamings of one symbol counted below come from.
    vhdl_node_t *declaration = node_new_at(KIND_DECLARATION, inner);
    set_decl_symbol(declaration, state_symbol(ref));
    vhdl_node_t *assignment = node_new_at(TOK_ASSIGN, inner);
    set_assign_target(assignment, ref);
    set_assign_value(assignment, node_dup(ref));
    declaration->link = assignment;
    assignment->link = inner;
    inner = declaration;
    struct seen_t {
        int kind;
        vhdl_symbol_t *symbol;
    };
    auto walk = [](vhdl_node_t *tree) {
        std::vector<seen_t> out;
        // The callback returns false throughout, so the walk reaches each node. It gets its list
        // through the void pointer because it is passed as a plain function and cannot capture.
        node_walk_any(
            tree,
            [](vhdl_node_t *n, void *arg) {
                bool named = n->kind == KIND_STATE || n->kind == KIND_DECLARATION;
                static_cast<std::vector<seen_t> *>(arg)->push_back({n->kind, named ? named_symbol(n) : nullptr});
                return false;
            },
            &out);
        return out;
    };
    // Recorded before the runs below, because taking the body renames its variables in place.
    std::vector<seen_t> original = walk(inner);
    vhdl_node_t *copy = nullptr, *taken = nullptr, *fixed = nullptr;
    ASSERT_TRUE(run([&] {
        // The order matters: the copies are made while inner is still unchanged, and inner itself
        // is taken last. The fixed position is set for one call and cleared again, or the last
        // call would copy instead of taking.
        copy = loop_copy(inner, 2);
        front().node_fixed_position = 1;
        fixed = loop_copy_taking(inner, 4, true);
        front().node_fixed_position = 0;
        taken = loop_copy_taking(inner, 3, true);
    })) << transcript();
    EXPECT_NE(fixed, inner);
    EXPECT_EQ(taken, inner);
    std::vector<seen_t> copied = walk(copy), took = walk(taken);
    ASSERT_EQ(copied.size(), original.size());
    ASSERT_EQ(took.size(), original.size());
    std::map<vhdl_symbol_t *, std::pair<vhdl_symbol_t *, vhdl_symbol_t *>> renamed;
    int renamings = 0;
    for (size_t i = 0; i < original.size(); i++) {
        ASSERT_EQ(copied[i].kind, original[i].kind) << i;
        ASSERT_EQ(took[i].kind, original[i].kind) << i;
        bool copy_renamed = copied[i].symbol != original[i].symbol;
        ASSERT_EQ(took[i].symbol != original[i].symbol, copy_renamed) << i;
        if (!copy_renamed)
            continue;
        renamings++;
        // insert() leaves an existing entry alone and returns it, so the check below proves that
        // each later node of a symbol got the same replacement as the first.
        auto [at, fresh] = renamed.insert({original[i].symbol, {copied[i].symbol, took[i].symbol}});
        EXPECT_TRUE(at->second.first == copied[i].symbol && at->second.second == took[i].symbol) << i;
        if (fresh) {
            std::string c = copied[i].symbol->name, t = took[i].symbol->name;
            EXPECT_NE(c.find('2'), std::string::npos) << c;
            EXPECT_NE(t.find('3'), std::string::npos) << t;
        }
    }
    EXPECT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamings, 3);
    node_dispose(copy);
    node_dispose(fixed);
    node_dispose(taken);
    node_dispose(body);
}

TEST_F(Meta, ExitsOfLoopsOutsideTheListStayUnresolved)
{
    ASSERT_TRUE(analyse(R"(
entity e is port (c : in bit; y : out bit); end e;
architecture rtl of e is
begin
    p : process (c)
    begin
        l : for i in 0 to 1 loop
            y <= '0';
            exit l when c = '1';
            y <= '1';
        end loop;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = elaborated("p");
    ASSERT_NE(body, nullptr) << transcript();
    // Without the loop around them, the exits name a label the list does
    // not hold and come back unresolved, in order.
    std::vector<vhdl_node_t *> loops = nodes_of_kind(body, KIND_FOR_LOOP);
    ASSERT_EQ(loops.size(), 1u);
    vhdl_node_t *blocks = loop_body(loops[0]);
    // Emptying the slot passes the unrolled blocks to the test, as body is disposed of separately
    // at the end.
    loop_body_slot(loops[0]) = nullptr;
    vhdl_node_t *left = nullptr;
    // The list is handed over by address because its head may change when blocks are dissolved.
    ASSERT_TRUE(run([&] { left = restructure_exits(nullptr, &blocks); })) << transcript();
    int count = 0;
    for (vhdl_node_t *e = left; e; e = e->link, count++) {
        EXPECT_EQ(e->kind, KIND_LEAVE);
        EXPECT_EQ(leave_label(e), loop_label_symbol(loops[0]));
    }
    // One exit for each of the iterations i = 0 and i = 1; c is a port, so neither could be
    // decided statically.
    EXPECT_EQ(count, 2) << outline(blocks);
    node_dispose(left);
    node_dispose(blocks);
    node_dispose(body);
}

} // namespace
} // namespace meta_test

namespace meta_test {
namespace {

using expand_test::outline;

TEST_F(Meta, LocalsConstrainedByParametersOfInlinedFunctions)
{
    // The bounds of r and of the loop depend on n, which becomes known when the call puts 4 in its
    // place: r is 3 downto 0 and i runs from 0 to 4 / 2 - 1 = 1.
    ASSERT_TRUE(analyse(R"(
entity e is
    port (a : in bit_vector(3 downto 0); y : out bit_vector(3 downto 0));
end e;
architecture rtl of e is
    function low_half(x : bit_vector; n : natural) return bit_vector is
        variable r : bit_vector(n - 1 downto 0);
    begin
        r := (others => '0');
        for i in 0 to n / 2 - 1 loop
            r(i) := x(i);
        end loop;
        return r;
    end low_half;
begin
    p : process (a)
    begin
        y <= low_half(a, 4);
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = lowered("p");
    ASSERT_NE(body, nullptr) << transcript();
    vhdl_symbol_t *a = port("a"), *y = port("y");
    for (long av = 0; av < 16; av++) {
        bit_env_t env;
        set_object(env, a, av);
        execute(body, env);
        // The two low bits are copied and the rest stays '0': a = 13 gives 1.
        ASSERT_EQ(get_object(env, y), av & 3) << outline(body);
    }
    node_dispose(body);
}

} // namespace
} // namespace meta_test

namespace meta_test {
namespace {

// A loop whose exit never becomes static cannot be unrolled: the compile
// stops with a message instead of copying its body without end.
TEST_F(Meta, LoopsWithoutStaticExitStopTheCompile)
{
    // c does not change while the process runs, so with c = '0' the loop would never end, and no
    // number of iterations makes the exit static.
    ASSERT_TRUE(analyse(R"(
entity e is port (c : in bit; y : out bit); end e;
architecture rtl of e is
begin
    p : process (c)
        variable v : bit;
    begin
        v := '0';
        loop
            exit when c = '1';
            v := not v;
        end loop;
        y <= v;
    end process;
end rtl;
)")) << transcript();
    EXPECT_EQ(elaborated("p"), nullptr);
    // A numbered message, not an internal error: the loop has no range.
    EXPECT_NE(transcript().find("# 438: Loop range is unconstrained."), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find("Internal error"), std::string::npos) << transcript();
}

} // namespace
} // namespace meta_test

namespace meta_test {
namespace {

// An index that becomes static only in an unrolled iteration is checked
// against the array's range there.
TEST_F(Meta, UnrolledIndexesOutsideTheirArrayAreReported)
{
    // The read is what goes wrong: y has an element 4 but a ends at 3, so the iterations 0 to 3
    // pass and k = 4 is reported.
    ASSERT_TRUE(analyse(R"(
entity e is port (a : in bit_vector(3 downto 0); y : out bit_vector(4 downto 0)); end e;
architecture rtl of e is
begin
    p : process (a)
    begin
        for k in 0 to 4 loop
            y(k) <= a(k);
        end loop;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = elaborated("p");
    EXPECT_NE(transcript().find("# 255:"), std::string::npos) << transcript();
    node_dispose(body);
}

} // namespace
} // namespace meta_test

namespace meta_test {
namespace {

using expand_test::nodes_of_kind;
using expand_test::outline;

// Blocks dissolved inside blocks: the statements after each dissolved block
// (and after the exits it leaves behind) still run, in order, when no exit
// is taken.
const char *const nested_blocks_design = R"(
entity e is
    port (a : in bit_vector(7 downto 0); y : out bit_vector(7 downto 0));
end e;
architecture rtl of e is
begin
    leave_outer : process (a)
        variable v : bit_vector(7 downto 0);
    begin
        v := (others => '0');
        outer : for i in 0 to 1 loop
            for j in 0 to 2 loop
                exit outer when a(3 * i + j) = '1';
                v(3 * i + j) := '1';
            end loop;
            v(6 + i) := '1';
        end loop;
        y <= v;
    end process;
    leave_inner : process (a)
        variable v : bit_vector(7 downto 0);
    begin
        v := (others => '0');
        for i in 0 to 1 loop
            inner : for j in 0 to 2 loop
                exit inner when a(3 * i + j) = '1';
                v(3 * i + j) := '1';
            end loop;
            v(6 + i) := a(6 + i);
        end loop;
        y <= v;
    end process;
    only_exits : process (a)
        variable v : bit_vector(7 downto 0);
    begin
        v := a;
        blocks : for i in 0 to 3 loop
            for j in 0 to 1 loop
                exit blocks when a(2 * i + j) = '1';
            end loop;
        end loop;
        v(0) := not v(0);
        y <= v;
    end process;
end rtl;
)";

// exit outer leaves both loops, so the model returns at once and the v(6 + i) line of that round
// is skipped. For a = 0x10 bits 0 to 2 and 6 are set, then bit 3, and the exit at bit 4 leaves
// 0x4f.
long leave_outer_model(long a)
{
    long v = 0;
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 3; j++) {
            if (bit(a, 3 * i + j))
                return v;
            v |= 1L << (3 * i + j);
        }
        v |= 1L << (6 + i);
    }
    return v;
}

// exit inner ends the inner loop alone, so the copy of a(6 + i) still happens. For a = 0x10 the
// result is 0x0f: bits 0 to 2, then bit 3, while a(6) and a(7) are 0.
long leave_inner_model(long a)
{
    long v = 0;
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 3; j++) {
            if (bit(a, 3 * i + j))
                break;
            v |= 1L << (3 * i + j);
        }
        v |= bit(a, 6 + i) << (6 + i);
    }
    return v;
}

TEST_F(Meta, DissolvedBlocksKeepTheStatementsThatFollowThem)
{
    ASSERT_TRUE(analyse(nested_blocks_design)) << transcript();
    // only_exits has loops made of nothing but exits. Whether one is taken or not, the statement
    // after them must run, so the model is a ^ 1 for each a.
    struct case_t {
        const char *process;
        long (*f)(long a);
    } cases[] = {
        {"leave_outer", leave_outer_model},
        {"leave_inner", leave_inner_model},
        {"only_exits", [](long a) { return a ^ 1; }},
    };
    vhdl_symbol_t *a = port("a"), *y = port("y");
    ASSERT_TRUE(a && y);
    for (const case_t &c : cases) {
        vhdl_node_t *body = lowered(c.process);
        ASSERT_NE(body, nullptr) << c.process << "\n" << transcript();
        EXPECT_EQ(unresolved, nullptr) << c.process;
        EXPECT_TRUE(nodes_of_kind(body, KIND_LEAVE).empty()) << c.process << "\n" << outline(body);
        for (long av = 0; av < 256; av++) {
            bit_env_t env;
            set_object(env, a, av);
            execute(body, env);
            // y is assigned once, at the end of each process, so an unknown bit would mean that
            // this last assignment was lost with a dissolved block.
            bool known;
            long got = get_object(env, y, &known);
            ASSERT_TRUE(known) << c.process << "\n" << outline(body);
            ASSERT_EQ(got, c.f(av)) << c.process << " a=" << av << "\n" << outline(body);
        }
        node_dispose(body);
    }
}

} // namespace
} // namespace meta_test
