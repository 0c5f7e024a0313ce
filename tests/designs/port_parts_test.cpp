// Instance ports associated in parts (record elements, elements and slices
// of arrays, parts of those) on the input and the output side, through
// entity and component instances, and instance outputs left open: each
// design's flattened network computes what the VHDL says, and has the
// top's ports as its only pins.
#include "design_fixture.h"

#include <cctype>
#include <set>

using namespace road_test;

namespace {

class PortParts : public Road {
protected:
    // The design text through the whole compile, from a file of its own.
    network_t *network_of_design(const std::string &text, const char *top)
    {
        temp_dir_t dir;
        std::string path = dir.file("parts.vhd");
        write_file(path, text);
        return network_of_path(path, top);
    }
};

std::set<std::string> parts_real_outputs(network_t *n)
{
    std::set<std::string> names;
    list_gen_t *gen;
    node_t *p;
    foreach_primary_output (n, gen, p)
        if (network_is_real_po(n, p))
            names.insert(p->name);
    return names;
}

std::set<std::string> parts_real_inputs(network_t *n)
{
    std::set<std::string> names;
    for (node_t *pi : tv_eval::list_nodes(n->pi))
        if (network_is_real_pi(n, pi))
            names.insert(pi->name);
    return names;
}

struct parts_case_t {
    const char *name;
    const char *top_declarations; // signals of the top architecture
    const char *statements;       // the instance and what goes with it
};

// ---------------------------------------------------------------------------
// Record ports
// ---------------------------------------------------------------------------

// The sub-unit: a record port in and one out. Top ports: x, a, c (the
// record's scalar elements in), bv (its vector element in), ra, rc, rb (the
// record out) and q.
const char *const record_units = R"(
package pp_rec is
  type pair is record a : bit; b : bit_vector(2 downto 0); c : bit; end record;
end pp_rec;
use work.pp_rec.all;
entity pp_rsub is port (x : in bit; v : in pair; r : out pair; q : out bit); end pp_rsub;
architecture a of pp_rsub is
begin
  r.a <= x xor v.c;
  r.b <= v.b(1 downto 0) & (v.a and x);
  r.c <= v.b(2);
  q <= v.a and not v.c;
end a;
use work.pp_rec.all;
entity pp_rtop is
  port (x, a, c : in bit; bv : in bit_vector(2 downto 0); ra, rc, q : out bit; rb : out bit_vector(2 downto 0));
end pp_rtop;
architecture a of pp_rtop is
  component pp_rsub port (x : in bit; v : in pair; r : out pair; q : out bit); end component;
)";

const parts_case_t record_cases[] = {
    {"elements in, entity", "signal rs : pair;",
     "u : entity work.pp_rsub port map (x => x, v.a => a, v.b => bv, v.c => c, r => rs, q => q);\n"
     "ra <= rs.a; rb <= rs.b; rc <= rs.c;"},
    {"elements in, component", "signal rs : pair;",
     "u : pp_rsub port map (x => x, v.a => a, v.b => bv, v.c => c, r => rs, q => q);\n"
     "ra <= rs.a; rb <= rs.b; rc <= rs.c;"},
    {"elements out, entity", "signal vs : pair;",
     "vs <= (a, bv, c);\n"
     "u : entity work.pp_rsub port map (x => x, v => vs, r.a => ra, r.b => rb, r.c => rc, q => q);"},
    {"elements out, component", "signal vs : pair;",
     "vs <= (a, bv, c);\n"
     "u : pp_rsub port map (x => x, v => vs, r.a => ra, r.b => rb, r.c => rc, q => q);"},
    {"elements out of order, both sides, component", "",
     "u : pp_rsub port map (r.c => rc, v.c => c, q => q, r.b => rb, v.b => bv, x => x, v.a => a, r.a => ra);"},
    {"elements and slices of elements, entity", "",
     "u : entity work.pp_rsub port map (x => x, v.a => a, v.b(2) => bv(2), v.b(1 downto 0) => bv(1 downto 0),\n"
     "  v.c => c, r.a => ra, r.b(2 downto 1) => rb(2 downto 1), r.b(0) => rb(0), r.c => rc, q => q);"},
    {"elements and slices of elements, component", "",
     "u : pp_rsub port map (x => x, v.a => a, v.b(2) => bv(2), v.b(1 downto 0) => bv(1 downto 0),\n"
     "  v.c => c, r.a => ra, r.b(2 downto 1) => rb(2 downto 1), r.b(0) => rb(0), r.c => rc, q => q);"},
    {"record elements as actuals, entity", "signal vs, rs : pair;",
     "vs.a <= a; vs.b <= bv; vs.c <= c;\n"
     "u : entity work.pp_rsub port map (x => x, v.a => vs.a, v.b => vs.b, v.c => vs.c,\n"
     "  r.a => rs.a, r.b => rs.b, r.c => rs.c, q => q);\n"
     "ra <= rs.a; rb <= rs.b; rc <= rs.c;"},
};

void PrintTo(const parts_case_t &c, std::ostream *os) { *os << c.name; }

class RecordParts : public PortParts, public ::testing::WithParamInterface<parts_case_t> {};

TEST_P(RecordParts, ComputeWhatTheVhdlSays)
{
    const parts_case_t &c = GetParam();
    std::string text = std::string(record_units) + "  " + c.top_declarations + "\nbegin\n" + c.statements + "\nend a;\n";
    network_t *n = network_of_design(text, "pp_rtop");
    ASSERT_NE(n, nullptr) << why << "\n" << text;
    std::vector<std::string> inputs = join({"x", "a", "c"}, bus("bv", 3));
    std::vector<std::string> outputs = join({"ra", "rc", "q"}, bus("rb", 3));
    EXPECT_EQ(parts_real_outputs(n), std::set<std::string>(outputs.begin(), outputs.end())) << text;
    expect_truth_table(n, inputs, outputs, [](values_t &in) {
        int x = in["x"], a = in["a"], c = in["c"], b = bus_value(in, "bv", 3);
        values_t out;
        out["ra"] = x ^ c;
        set_bus(out, "rb", 3, (b & 3) << 1 | (a & x));
        out["rc"] = b >> 2 & 1;
        out["q"] = a & !c;
        return out;
    });
}

std::string parts_case_name(const ::testing::TestParamInfo<parts_case_t> &info)
{
    std::string name;
    for (const char *p = info.param.name; *p; p++)
        if (std::isalnum((unsigned char)*p))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Ports, RecordParts, ::testing::ValuesIn(record_cases), parts_case_name);

// ---------------------------------------------------------------------------
// Nested records and arrays of records
// ---------------------------------------------------------------------------

// Parts of parts: an element of a record element, an element of an array
// of records and the record elements of one, in and out.
TEST_F(PortParts, PartsOfRecordsInsideRecordsAndArrays)
{
    const char *text = R"(
package pp_nest is
  type inner is record m : bit; n : bit_vector(1 downto 0); end record;
  type outer is record f : inner; g : bit; end record;
  type inners is array (1 downto 0) of inner;
end pp_nest;
use work.pp_nest.all;
entity pp_nsub is port (v : in outer; rs : in inners; o : out outer; k : out inners); end pp_nsub;
architecture a of pp_nsub is
begin
  o.f.m <= v.f.n(0) xor rs(1).m;
  o.f.n <= v.f.n and rs(0).n;
  o.g <= v.g or v.f.m;
  k(0) <= v.f;
  k(1).m <= rs(0).m;
  k(1).n <= rs(1).n;
end a;
use work.pp_nest.all;
entity pp_ntop is port (i : in bit_vector(9 downto 0); y : out bit_vector(9 downto 0)); end pp_ntop;
architecture a of pp_ntop is
  component pp_nsub port (v : in outer; rs : in inners; o : out outer; k : out inners); end component;
begin
  u : pp_nsub port map (v.f.m => i(0), v.f.n => i(2 downto 1), v.g => i(3),
     rs(1).m => i(4), rs(1).n => i(6 downto 5), rs(0).m => i(7), rs(0).n => i(9 downto 8),
     o.f.m => y(0), o.f.n(1) => y(1), o.f.n(0) => y(2), o.g => y(3),
     k(0).m => y(4), k(0).n => y(6 downto 5), k(1).m => y(7), k(1).n => y(9 downto 8));
end a;
)";
    network_t *n = network_of_design(text, "pp_ntop");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = bus("y", 10);
    EXPECT_EQ(parts_real_outputs(n), std::set<std::string>(outputs.begin(), outputs.end()));
    expect_truth_table(n, bus("i", 10), outputs, [](values_t &in) {
        auto i = [&](int k) { return in["i<" + std::to_string(k) + ">"]; };
        int fm = i(0), fn1 = i(2), fn0 = i(1), g = i(3);
        int r1m = i(4), r1n1 = i(6), r1n0 = i(5), r0m = i(7), r0n1 = i(9), r0n0 = i(8);
        int y[10];
        y[0] = fn0 ^ r1m;
        y[1] = fn1 & r0n1;
        y[2] = fn0 & r0n0;
        y[3] = g | fm;
        y[4] = fm;
        y[6] = fn1;
        y[5] = fn0;
        y[7] = r0m;
        y[9] = r1n1;
        y[8] = r1n0;
        values_t out;
        for (int k = 0; k < 10; k++)
            out["y<" + std::to_string(k) + ">"] = y[k];
        return out;
    });
}

// Elements of records (of an array of records) as the actuals of whole
// ports, in and out, through entity and component instances; and the ports
// of a block associated by record elements.
TEST_F(PortParts, RecordElementsAsActualsAndBlockPorts)
{
    const char *text = R"(
package pp_act is
  type rec is record a : bit; b : bit_vector(1 downto 0); end record;
  type recs is array (0 to 1) of rec;
end pp_act;
use work.pp_act.all;
entity pp_xsub is port (x : in bit; y : in bit_vector(1 downto 0); o : out bit; w : out bit_vector(1 downto 0)); end pp_xsub;
architecture a of pp_xsub is begin o <= x and y(0); w <= y(0) & (x or y(1)); end a;
use work.pp_act.all;
entity pp_xtop is port (i : in bit_vector(5 downto 0); y : out bit_vector(5 downto 0); p, q, k : out bit); end pp_xtop;
architecture a of pp_xtop is
  component pp_xsub port (x : in bit; y : in bit_vector(1 downto 0); o : out bit; w : out bit_vector(1 downto 0)); end component;
  signal s, r : recs;
begin
  s(0).a <= i(0); s(0).b <= i(2 downto 1); s(1).a <= i(3); s(1).b <= i(5 downto 4);
  u0 : entity work.pp_xsub port map (x => s(0).a, y => s(1).b, o => r(0).a, w => r(1).b);
  u1 : pp_xsub port map (x => s(1).a, y => s(0).b, o => r(1).a, w => r(0).b);
  y <= r(0).a & r(0).b & r(1).a & r(1).b;
  blk : block
    port (v : in rec; t : out rec);
    port map (v.a => i(0), v.b(1) => i(5), v.b(0) => i(3), t.a => p, t.b(1) => q, t.b(0) => k);
  begin
    t.a <= v.a and v.b(1);
    t.b <= (v.a xor v.b(0)) & '1';
  end block;
end a;
)";
    network_t *n = network_of_design(text, "pp_xtop");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = join(bus("y", 6), {"p", "q", "k"});
    EXPECT_EQ(parts_real_outputs(n), std::set<std::string>(outputs.begin(), outputs.end()));
    expect_truth_table(n, bus("i", 6), outputs, [](values_t &in) {
        auto i = [&](int k) { return in["i<" + std::to_string(k) + ">"]; };
        // One instance: o = x and y(0), w = y(0) & (x or y(1)).
        // u0: x = i(0), y = i(5 downto 4); u1: x = i(3), y = i(2 downto 1).
        int r0a = i(0) & i(4), r1b1 = i(4), r1b0 = i(0) | i(5);
        int r1a = i(3) & i(1), r0b1 = i(1), r0b0 = i(3) | i(2);
        int y[6] = {r1b0, r1b1, r1a, r0b0, r0b1, r0a};
        values_t out;
        for (int k = 0; k < 6; k++)
            out["y<" + std::to_string(k) + ">"] = y[k];
        out["p"] = i(0) & i(5);
        out["q"] = i(0) ^ i(3);
        out["k"] = 1;
        return out;
    });
}

// ---------------------------------------------------------------------------
// Array ports
// ---------------------------------------------------------------------------

// The sub-unit: a descending and an ascending vector in, one of each out.
const char *const array_units = R"(
entity pp_asub is
  port (a : in bit_vector(3 downto 0); b : in bit_vector(0 to 3); y : out bit_vector(3 downto 0); z : out bit_vector(0 to 3));
end pp_asub;
architecture a of pp_asub is
begin
  y <= a(2 downto 0) & b(0);
  z <= (a(3) xor b(3)) & b(1 to 3);
end a;
entity pp_atop is port (i : in bit_vector(7 downto 0); o : out bit_vector(7 downto 0)); end pp_atop;
architecture a of pp_atop is
  component pp_asub
    port (a : in bit_vector(3 downto 0); b : in bit_vector(0 to 3); y : out bit_vector(3 downto 0); z : out bit_vector(0 to 3));
  end component;
begin
)";

const char *const array_maps[] = {
    "a(3) => i(0), a(2 downto 1) => i(2 downto 1), a(0) => i(7), b(0 to 1) => i(4 downto 3), b(2) => i(5), b(3) => i(6), "
    "y(3) => o(0), y(2 downto 0) => o(3 downto 1), z(0) => o(7), z(1 to 3) => o(6 downto 4)",
    // The same parts named in another order.
    "z(1 to 3) => o(6 downto 4), b(3) => i(6), y(2 downto 0) => o(3 downto 1), a(0) => i(7), b(2) => i(5), "
    "a(2 downto 1) => i(2 downto 1), z(0) => o(7), b(0 to 1) => i(4 downto 3), y(3) => o(0), a(3) => i(0)",
};

TEST_F(PortParts, ElementsAndSlicesOfArrayPorts)
{
    for (const char *instance : {"u : entity work.pp_asub port map (", "u : pp_asub port map ("})
        for (const char *map : array_maps) {
            std::string text = std::string(array_units) + instance + map + ");\nend a;\n";
            SCOPED_TRACE(text);
            network_t *n = network_of_design(text, "pp_atop");
            ASSERT_NE(n, nullptr) << why;
            std::vector<std::string> outputs = bus("o", 8);
            EXPECT_EQ(parts_real_outputs(n), std::set<std::string>(outputs.begin(), outputs.end()));
            expect_truth_table(n, bus("i", 8), outputs, [](values_t &in) {
                auto i = [&](int k) { return in["i<" + std::to_string(k) + ">"]; };
                // a(3..0) and b(0..3) as the map gives them.
                int a[4] = {i(7), i(1), i(2), i(0)};
                int b[4] = {i(4), i(3), i(5), i(6)};
                int y[4] = {b[0], a[0], a[1], a[2]};
                int z[4] = {a[3] ^ b[3], b[1], b[2], b[3]};
                values_t out;
                auto o = [&](int k, int v) { out["o<" + std::to_string(k) + ">"] = v; };
                o(0, y[3]);
                for (int k = 2; k >= 0; k--)
                    o(k + 1, y[k]);
                o(7, z[0]);
                for (int k = 1; k <= 3; k++)
                    o(7 - k, z[k]);
                return out;
            });
            TearDown();
            SetUp();
        }
}

// An unconstrained port associated in parts spans the lowest to the highest
// index the parts name, in the direction of its type's index (natural: to),
// here 2 to 5 in and 0 to 2 out, read through the port's attributes.
TEST_F(PortParts, UnconstrainedPortsTakeTheRangeOfTheirParts)
{
    const char *text = R"(
entity pp_usub is port (p : in bit_vector; q : out bit_vector; r : out bit); end pp_usub;
architecture a of pp_usub is
begin
  q <= p(p'left) & p(p'right) & p(p'low + 1);
  r <= p(p'left);
end a;
entity pp_utop is port (a : in bit_vector(3 downto 0); x : out bit_vector(2 downto 0); y : out bit); end pp_utop;
architecture a of pp_utop is
begin
  u : entity work.pp_usub port map (p(5) => a(0), p(3 to 4) => a(2 downto 1), p(2) => a(3),
                                    q(0) => x(0), q(1 to 2) => x(2 downto 1), r => y);
end a;
)";
    network_t *n = network_of_design(text, "pp_utop");
    ASSERT_NE(n, nullptr) << why;
    std::vector<std::string> outputs = join(bus("x", 3), {"y"});
    EXPECT_EQ(parts_real_outputs(n), std::set<std::string>(outputs.begin(), outputs.end()));
    expect_truth_table(n, bus("a", 4), outputs, [](values_t &in) {
        // p(2 to 5) = a(3), a(2), a(1), a(0); q(0 to 2) = p(2), p(5), p(3).
        int a3 = in["a<3>"], a2 = in["a<2>"], a0 = in["a<0>"];
        values_t out;
        out["x<0>"] = a3;
        out["x<2>"] = a0;
        out["x<1>"] = a2;
        out["y"] = a3;
        return out;
    });
}

// ---------------------------------------------------------------------------
// Open outputs
// ---------------------------------------------------------------------------

// The sub-unit's outputs: a constant, a register, logic, a vector of logic.
// The top: y = a and b, y2 the register of one instance, so that every case
// has a model with an output besides the one under test.
const char *const open_units = R"(
entity pp_osub is
  port (clk, d : in bit; v : in bit_vector(1 downto 0); zc, zr, zl : out bit; wv : out bit_vector(1 downto 0));
end pp_osub;
architecture a of pp_osub is
begin
  process (clk) begin if clk'event and clk = '1' then zr <= d; end if; end process;
  zc <= '1';
  zl <= d xor v(0);
  wv <= v and (d & d);
end a;
entity pp_omid is port (clk, d : in bit; m : out bit); end pp_omid;
architecture a of pp_omid is
  signal t : bit;
begin
  u : entity work.pp_osub port map (clk => clk, d => d, v => "10", zc => open, zr => t, zl => open, wv => open);
  m <= not t;
end a;
entity pp_ochk is port (d, e : in bit); end pp_ochk;
architecture a of pp_ochk is
  signal t : bit;
begin
  t <= d and e;
end a;
entity pp_otop is port (clk, a, b : in bit; y, y2 : out bit); end pp_otop;
architecture a of pp_otop is
  component pp_osub
    port (clk, d : in bit; v : in bit_vector(1 downto 0); zc, zr, zl : out bit; wv : out bit_vector(1 downto 0));
  end component;
begin
  y <= a and b;
  k : entity work.pp_osub port map (clk => clk, d => a, v => "11", zc => open, zr => y2, zl => open, wv => open);
)";

const char *const open_instances[] = {
    "u : entity work.pp_osub port map (clk => clk, d => a, v => \"01\", zc => open, zr => open, zl => open, wv => open);",
    "u : entity work.pp_osub port map (clk, b, \"11\", open, open, open, open);",
    "u : pp_osub port map (clk => clk, d => b, v(0) => a, v(1) => b, zc => open, zr => open, zl => open, wv => open);",
    "u : pp_osub port map (clk, a, \"00\", open, open, open, open);",
    // Outputs left out are open too.
    "u : entity work.pp_osub port map (clk => clk, d => a, v => \"01\");",
    // A unit whose only output is open, holding an instance whose output
    // it reads.
    "u : entity work.pp_omid port map (clk => clk, d => b, m => open);",
    "u : entity work.pp_omid port map (clk, a, open);",
    // A unit without outputs.
    "u : entity work.pp_ochk port map (d => a, e => b);",
};

TEST_F(PortParts, OpenOutputsAreUnconnectedAndAddNoPins)
{
    for (const char *instance : open_instances) {
        std::string text = std::string(open_units) + instance + "\nend a;\n";
        SCOPED_TRACE(instance);
        network_t *n = network_of_design(text, "pp_otop");
        ASSERT_NE(n, nullptr) << why;
        EXPECT_EQ(parts_real_outputs(n), (std::set<std::string>{"y", "y2"}));
        EXPECT_EQ(parts_real_inputs(n), (std::set<std::string>{"clk", "a", "b"}));
        std::vector<values_t> inputs;
        unsigned seed = 7;
        for (int i = 0; i < 40; i++) {
            seed = seed * 1103515245u + 12345u;
            inputs.push_back({{"clk", 1}, {"a", (int)(seed >> 16) & 1}, {"b", (int)(seed >> 20) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, inputs);
        ASSERT_EQ(trace.size(), inputs.size());
        int y2 = 0;
        for (size_t i = 0; i < inputs.size(); i++) {
            ASSERT_EQ(trace[i]["y"], inputs[i]["a"] & inputs[i]["b"]) << "cycle " << i;
            ASSERT_EQ(trace[i]["y2"], y2) << "cycle " << i;
            y2 = inputs[i]["a"];
        }
        TearDown();
        SetUp();
    }
}

} // namespace
