// Clocked processes of the usual register shapes, each written with every
// form of clock edge: the netlist is simulated cycle by cycle against a
// model of the VHDL process, run once for what the asynchronous branches
// do while the inputs of the cycle are applied and once for the clock edge
// that ends it. Signal assignments of the model write the next values and
// read the current ones, as the process does.
#include "design_fixture.h"
#include "run_program.h"

#include "vhdl/elab/elaborate.h"

using namespace road_test;

namespace {

typedef std::map<std::string, int> edge_state_t;

// The process run once: the current values (read), the next values
// (written, starting as the current ones), the inputs, and whether the clock
// edge is what woke the process.
typedef std::function<void(const edge_state_t &now, edge_state_t &next, values_t &in, bool edge)> edge_body_t;

struct edge_form_t {
    const char *text; // $C stands for the clock
};

const edge_form_t edge_forms[] = {
    {"rising_edge($C)"},
    {"$C'event and $C = '1'"},
    {"not $C'stable and $C = '1'"},
    {"$C = '1' and $C'event"},
    {"falling_edge($C)"},
    {"$C'event and $C = '0'"},
};

struct edge_shape_t {
    const char *name;
    std::vector<std::string> outputs; // bit outputs compared every cycle
    const char *declarations;         // of the architecture
    const char *process;              // $E stands for the edge condition
    const char *concurrent;
    edge_body_t body;
};

std::string edge_replace(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string edge_design(const edge_shape_t &shape, const edge_form_t &form)
{
    std::string edge = edge_replace(form.text, "$C", "clk");
    std::string t = "library ieee;\nuse ieee.std_logic_1164.all;\nentity t is\n"
                    "  port (clk : in std_logic; rst, st, en, g, d : in bit";
    for (const std::string &o : shape.outputs)
        t += "; " + o + " : out bit";
    t += ");\nend t;\narchitecture a of t is\n" + std::string(shape.declarations) + "begin\n" +
         edge_replace(shape.process, "$E", edge) + shape.concurrent + "end a;\n";
    return t;
}

const edge_shape_t edge_shapes[] = {
    {"plain", {"q"}, "",
     "  process (clk) begin\n    if $E then q <= d; end if;\n  end process;\n", "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (edge)
             x["q"] = in["d"];
     }},
    {"async reset", {"q"}, "",
     "  process (clk, rst) begin\n    if rst = '1' then q <= '0';\n    elsif $E then q <= d;\n    end if;\n"
     "  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["q"] = 0;
         else if (edge)
             x["q"] = in["d"];
     }},
    {"async set", {"q"}, "",
     "  process (clk, st) begin\n    if st = '1' then q <= '1';\n    elsif $E then q <= d;\n    end if;\n"
     "  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["st"])
             x["q"] = 1;
         else if (edge)
             x["q"] = in["d"];
     }},
    {"async reset and set", {"q"}, "",
     "  process (clk, rst, st) begin\n    if rst = '1' then q <= '0';\n    elsif st = '1' then q <= '1';\n"
     "    elsif $E then q <= d;\n    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["q"] = 0;
         else if (in["st"])
             x["q"] = 1;
         else if (edge)
             x["q"] = in["d"];
     }},
    {"clock enable", {"q"}, "",
     "  process (clk, rst) begin\n    if rst = '1' then q <= '0';\n"
     "    elsif $E then\n      if en = '1' then q <= d; end if;\n    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["q"] = 0;
         else if (edge && in["en"])
             x["q"] = in["d"];
     }},
    {"synchronous reset", {"q"}, "",
     "  process (clk) begin\n    if $E then\n      if rst = '1' then q <= '0'; else q <= d; end if;\n"
     "    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (edge)
             x["q"] = in["rst"] ? 0 : in["d"];
     }},
    // The state returns to A from B, where only q is assigned.
    {"default before case", {"q", "p"}, "  type st_t is (A, B, C);\n  signal s : st_t;\n",
     "  process (clk) begin\n    if $E then\n      s <= A; q <= '0';\n      case s is\n"
     "        when A => if d = '1' then s <= B; end if;\n"
     "        when B => if d = '0' then q <= '1'; else s <= C; end if;\n"
     "        when C => if en = '1' then s <= C; end if;\n      end case;\n    end if;\n  end process;\n",
     "  p <= '1' when s = C else '0';\n",
     [](const edge_state_t &now, edge_state_t &x, values_t &in, bool edge) {
         if (!edge)
             return;
         int s = now.at("s");
         x["s"] = 0;
         x["q"] = 0;
         if (s == 0 && in["d"])
             x["s"] = 1;
         if (s == 1) {
             if (!in["d"])
                 x["q"] = 1;
             else
                 x["s"] = 2;
         }
         if (s == 2 && in["en"])
             x["s"] = 2;
         x["p"] = x["s"] == 2;
     }},
    // The same with a variable declared in the process and a reset that
    // assigns only the output.
    {"default before case, variable first", {"q", "p"}, "  type st_t is (A, B, C);\n  signal s : st_t;\n",
     "  process (clk, rst)\n    variable n : bit;\n  begin\n    if rst = '1' then q <= '0';\n"
     "    elsif $E then\n      s <= A; n := d;\n      case s is\n"
     "        when A => if n = '1' then s <= B; end if;\n"
     "        when B => if n = '0' then q <= '1'; else s <= C; end if;\n"
     "        when C => q <= '0';\n      end case;\n    end if;\n  end process;\n",
     "  p <= '1' when s = B else '0';\n",
     [](const edge_state_t &now, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["q"] = 0;
         else if (edge) {
             int s = now.at("s");
             x["s"] = 0;
             if (s == 0 && in["d"])
                 x["s"] = 1;
             if (s == 1) {
                 if (!in["d"])
                     x["q"] = 1;
                 else
                     x["s"] = 2;
             }
             if (s == 2)
                 x["q"] = 0;
         }
         x["p"] = x["s"] == 1;
     }},
    // q has no reset: it holds while the reset is active.
    {"no reset beside a reset", {"p", "q"}, "",
     "  process (clk, rst) begin\n    if rst = '1' then p <= '0';\n    elsif $E then p <= d; q <= d;\n"
     "    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["p"] = 0;
         else if (edge)
             x["p"] = x["q"] = in["d"];
     }},
    {"no reset, enabled, beside a set and a reset", {"p", "q"}, "",
     "  process (clk, rst, st) begin\n    if rst = '1' then p <= '0';\n    elsif st = '1' then p <= '1';\n"
     "    elsif $E then\n      p <= d;\n      if en = '1' then q <= d; end if;\n    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["p"] = 0;
         else if (in["st"])
             x["p"] = 1;
         else if (edge) {
             x["p"] = in["d"];
             if (in["en"])
                 x["q"] = in["d"];
         }
     }},
    // While g is 0 nothing happens, the reset included.
    {"gate before the reset", {"q"}, "",
     "  process (clk, rst, g) begin\n    if g = '0' then null;\n    elsif rst = '1' then q <= '0';\n"
     "    elsif $E then q <= d;\n    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (!in["g"])
             return;
         if (in["rst"])
             x["q"] = 0;
         else if (edge)
             x["q"] = in["d"];
     }},
    {"gate after the reset", {"q"}, "  signal s : bit;\n",
     "  process (clk, rst) begin\n    if rst = '1' then s <= '0';\n    elsif g /= '0' then null;\n"
     "    elsif $E then s <= not s;\n    end if;\n  end process;\n",
     "  q <= s;\n",
     [](const edge_state_t &now, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["s"] = 0;
         else if (!in["g"] && edge)
             x["s"] = !now.at("s");
         x["q"] = x["s"];
     }},
    {"gate between reset and set", {"q"}, "",
     "  process (clk, rst, st, g) begin\n    if rst = '1' then q <= '0';\n    elsif g = '1' then null;\n"
     "    elsif st = '1' then q <= '1';\n    elsif $E then q <= d;\n    end if;\n  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (in["rst"])
             x["q"] = 0;
         else if (in["g"])
             return;
         else if (in["st"])
             x["q"] = 1;
         else if (edge)
             x["q"] = in["d"];
     }},
    {"gate before a reset that leaves q alone", {"p", "q"}, "",
     "  process (clk, rst, g) begin\n    if g = '0' then null;\n    elsif rst = '1' then p <= '0';\n"
     "    elsif $E then\n      p <= d;\n      if en = '1' then q <= not d; end if;\n    end if;\n"
     "  end process;\n",
     "",
     [](const edge_state_t &, edge_state_t &x, values_t &in, bool edge) {
         if (!in["g"])
             return;
         if (in["rst"])
             x["p"] = 0;
         else if (edge) {
             x["p"] = in["d"];
             if (in["en"])
                 x["q"] = !in["d"];
         }
     }},
};

class EdgeForms : public Road {
protected:
    // One shape with one edge form and one setting of the register options:
    // every register a flip-flop on clk, and every cycle of a random run as
    // the model says. Every object starts at 0, as the VHDL declares it.
    void expect_behaviour(const edge_shape_t &shape, const edge_form_t &form, int extract)
    {
        std::string text = edge_design(shape, form);
        SCOPED_TRACE(std::string(shape.name) + " with " + form.text + ", clock enables " +
                     (extract ? "extracted" : "kept in the data") + "\n" + text);
        set_register_options(extract, extract, 0, 0, 0, 0);
        temp_dir_t dir;
        std::string path = dir.file("t.vhd");
        write_file(path, text);
        network_t *n = network_of_path(path);
        ASSERT_NE(n, nullptr) << why;
        expect_latches_clocked_by(n, "clk");
        for (list_item_t *it = n->latches->first; it != nullptr; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            EXPECT_TRUE(l->synch_type == LATCH_RISING_EDGE || l->synch_type == LATCH_FALLING_EDGE)
                << l->latch_output->name << " is no flip-flop";
        }

        std::vector<values_t> vectors;
        unsigned seed = 11;
        // The first cycle resets (and sets) every register: a register with
        // an asynchronous set starts at 1 in the netlist.
        vectors.push_back(values_t{{"rst", 1}, {"st", 1}, {"en", 0}, {"g", 1}, {"d", 0}});
        for (int i = 1; i < 300; i++) {
            seed = seed * 1103515245u + 12345u;
            unsigned r = seed >> 8;
            vectors.push_back(values_t{{"rst", r % 5 == 0}, {"st", (r >> 4) % 6 == 0}, {"en", (r >> 8) & 1},
                                       {"g", (r >> 10) % 3 != 0}, {"d", (r >> 12) & 1}});
        }
        std::vector<values_t> trace = tv_eval::simulate(n, vectors);
        edge_state_t state;
        auto run = [&](values_t &in, bool edge) {
            edge_state_t next = state;
            shape.body(state, next, in, edge);
            state = next;
        };
        for (const std::string &o : shape.outputs)
            state[o] = 0;
        state["s"] = 0;
        for (size_t i = 0; i < vectors.size(); i++) {
            run(vectors[i], false);
            for (const std::string &o : shape.outputs)
                ASSERT_EQ(trace[i][o], state[o]) << o << " in cycle " << i;
            run(vectors[i], true);
        }
        blif_design_free(design);
        design = nullptr;
    }

    const edge_shape_t &shape_named(const char *name)
    {
        for (const edge_shape_t &s : edge_shapes)
            if (std::string(s.name) == name)
                return s;
        ADD_FAILURE() << "no shape " << name;
        return edge_shapes[0];
    }
};

TEST_F(EdgeForms, EveryShapeWithEveryEdgeForm)
{
    for (const edge_shape_t &shape : edge_shapes)
        for (const edge_form_t &form : edge_forms)
            for (int extract : {1, 0}) {
                expect_behaviour(shape, form, extract);
                if (HasFatalFailure())
                    return;
            }
}

// The default assignment of the state ahead of a case counts inside any
// statement, not only when the clocked IF is the first of the process (an
// inlined rising_edge or a declared variable comes before it).
TEST_F(EdgeForms, DefaultBeforeCaseInsideTheClockedBranch)
{
    expect_behaviour(shape_named("default before case"), edge_forms[0], 1);
    expect_behaviour(shape_named("default before case, variable first"), edge_forms[1], 1);
}

// A signal the asynchronous reset branch leaves alone keeps its value while
// the reset is active, with and without clock enables.
TEST_F(EdgeForms, SignalWithoutResetHoldsDuringTheReset)
{
    for (int extract : {1, 0})
        expect_behaviour(shape_named("no reset beside a reset"), edge_forms[1], extract);
}

// A condition in the reset and edge chain whose branch does nothing holds
// the register: ahead of the reset it stops the reset too.
TEST_F(EdgeForms, HoldingConditionInTheResetChain)
{
    for (int extract : {1, 0}) {
        expect_behaviour(shape_named("gate before the reset"), edge_forms[1], extract);
        expect_behaviour(shape_named("gate after the reset"), edge_forms[1], extract);
    }
}

} // namespace
