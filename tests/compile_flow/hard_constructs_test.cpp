// Constructs a one-clock netlist comparison cannot take: tri-state bus
// drivers, transparent latches, a bidirectional pin read back, a clock that
// is also an operand of logic, and two clock domains. Each fixture is
// compiled by the program and its flattened network is simulated step by
// step against a behavioural model of the VHDL. The simulator here is
// event-like: a step gives the levels of all inputs (clocks included), and
// an edge-triggered register takes the value its data had before the step
// in which its clock net changed, so a clock feeding logic, an inverted
// clock and several clocks all behave as they would on a board. Set and
// reset signals act at 1: an asynchronous one forces its register while it
// is on, a synchronous one at the edge.
#include "design_fixture.h"
#include "run_program.h"

#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"

using namespace road_test;

namespace {

const int Z = 2; // an output nobody drives

bool is_edge(int type) { return type == LATCH_RISING_EDGE || type == LATCH_FALLING_EDGE; }
bool is_level(int type) { return type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW; }
bool is_tristate(int type) { return type == LATCH_TRISTATE_HIGH || type == LATCH_TRISTATE_LOW; }

// Steps of levels through a network. A bidirectional port "p" appears as
// a tri-state element driving the output net [p] and an input "*p" that
// reads the pin; the pin reads the element's data while it drives, else the
// level the step gives for "*p" (what the outside world puts on it).
class StepSim {
public:
    explicit StepSim(network_t *n) : n_(n)
    {
        for (list_item_t *it = n->latches->first; it; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            latches_.push_back(l);
            state_[l] = 0;
        }
    }

    // The real outputs by name after the step: 0, 1 or Z.
    std::map<std::string, int> step(const values_t &levels)
    {
        std::unordered_map<node_t *, int> v = settle(levels);
        if (started_) {
            bool changed = false;
            for (latch_t *l : latches_) {
                if (!is_edge(l->synch_type) || l->control == nullptr)
                    continue;
                int before = prev_[l->control] & 1, now = v[l->control] & 1;
                bool edge = l->synch_type == LATCH_RISING_EDGE ? (!before && now) : (before && !now);
                if (edge) {
                    int next = prev_[l->latch_input] & 1;
                    if (l->clkena != nullptr && !(prev_[l->clkena] & 1))
                        next = state_[l];
                    if ((l->initial_value == LATCH_INIT_0 || l->initial_value == LATCH_INIT_1) && l->init != nullptr &&
                        (prev_[l->init] & 1))
                        next = l->initial_value;
                    changed |= next != state_[l];
                    state_[l] = next;
                }
            }
            if (changed)
                v = settle(levels);
        }
        started_ = true;
        prev_ = v;
        std::map<std::string, int> out;
        for (node_t *po : tv_eval::list_nodes(n_->po)) {
            if (tv_eval::is_latch_end(n_, po))
                continue;
            node_t *src = po->fanin[0];
            auto z = off_.find(src);
            out[po->name] = z != off_.end() && z->second ? Z : v[po] & 1;
        }
        return out;
    }

private:
    // The level an asynchronous set or reset forces, or -1.
    static int forced_level(latch_t *l, std::unordered_map<node_t *, int> &v)
    {
        auto on = [&v](node_t *signal) { return signal != nullptr && (v[signal] & 1); };
        switch (l->initial_value) {
        case LATCH_INIT_RESET: return on(l->init) ? 0 : -1;
        case LATCH_INIT_PRESET: return on(l->init) ? 1 : -1;
        case LATCH_INIT_BOTH: return on(l->init2) ? 0 : on(l->init) ? 1 : -1;
        default: return -1;
        }
    }

    bool drives(latch_t *l, std::unordered_map<node_t *, int> &v)
    {
        int c = v[l->control] & 1;
        return l->synch_type == LATCH_TRISTATE_HIGH ? !c : c;
    }

    std::unordered_map<node_t *, int> settle(const values_t &levels)
    {
        std::unordered_map<node_t *, int> in;
        for (node_t *pi : tv_eval::list_nodes(n_->pi)) {
            auto f = levels.find(pi->name);
            in[pi] = f == levels.end() ? 0 : f->second;
        }
        std::unordered_map<node_t *, int> v;
        for (int round = 0; round < 16; round++) {
            for (latch_t *l : latches_)
                in[l->latch_output] = state_[l];
            v = tv_eval::evaluate(n_, in);
            bool changed = false;
            off_.clear();
            for (latch_t *l : latches_) {
                int t = l->synch_type;
                int forced = forced_level(l, v);
                if (forced >= 0) {
                    if (state_[l] != forced) {
                        state_[l] = forced;
                        changed = true;
                    }
                } else if (is_level(t)) {
                    bool open = (v[l->control] & 1) == (t == LATCH_ACTIVE_HIGH ? 1 : 0);
                    if (open && state_[l] != (v[l->latch_input] & 1)) {
                        state_[l] = v[l->latch_input] & 1;
                        changed = true;
                    }
                } else if (is_tristate(t)) {
                    bool on = drives(l, v);
                    off_[l->latch_output] = !on;
                    int data = on ? v[l->latch_input] & 1 : 0;
                    if (state_[l] != data) {
                        state_[l] = data;
                        changed = true;
                    }
                    // The pin of a bidirectional port reads what drives it.
                    std::string pin = std::string(l->latch_output->name);
                    if (pin.size() > 2 && pin.front() == '[' && pin.back() == ']') {
                        node_t *read = network_find_node(n_, ("*" + pin.substr(1, pin.size() - 2)).c_str());
                        if (read != nullptr) {
                            auto f = levels.find(read->name);
                            int level = on ? data : f == levels.end() ? 0 : f->second;
                            if (in[read] != level) {
                                in[read] = level;
                                changed = true;
                            }
                        }
                    }
                }
            }
            if (!changed)
                break;
        }
        return v;
    }

    network_t *n_;
    std::vector<latch_t *> latches_;
    std::unordered_map<latch_t *, int> state_;
    std::unordered_map<node_t *, int> prev_;
    std::unordered_map<node_t *, int> off_;
    bool started_ = false;
};

struct lcg_t {
    unsigned seed;
    unsigned next(unsigned range)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    }
};

class HardConstructs : public Road {};

// The program takes every fixture to its end, and its summary counts the
// elements the simulation below relies on.
TEST(HardConstructsProgram, CompileWithTheirElements)
{
    const struct {
        const char *file;
        std::vector<std::string> lines;
    } cases[] = {
        {"hard_tbus.vhd", {"tri-states = 4", "flip flops with no set or reset = 4"}},
        {"hard_latch.vhd", {"latches with no set or reset = 2"}},
        {"hard_inout.vhd", {"tri-states = 1", "flip flops with no set or reset = 2"}},
        {"hard_clklogic.vhd", {"flip flops with no set or reset = 1"}},
        {"hard_twoclk.vhd", {"flip flops with no set or reset = 7"}},
        {"hard_tri_hold.vhd", {"tri-states = 4"}},
        {"hard_inout_bus.vhd", {"tri-states = 4", "latches with no set or reset = 4"}},
        {"hard_sync.vhd", {"flip flops with asynchronous reset = 5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        run_result_t r = compile_fixture(c.file);
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("no errors."), std::string::npos) << r.all();
        for (const std::string &line : c.lines)
            EXPECT_NE(r.all().find(line), std::string::npos) << line << "\n" << r.all();
    }
}

// A loaded register drives a four-bit bus only while oe is high; the bus
// floats otherwise, whatever the register holds.
TEST_F(HardConstructs, TristateBusDriver)
{
    network_t *n = network_of("hard_tbus.vhd");
    ASSERT_NE(n, nullptr) << why;
    StepSim sim(n);
    lcg_t r{5};
    int held = 0;
    bool loaded = false;
    for (int cycle = 0; cycle < 120; cycle++) {
        int ld = cycle == 0 ? 1 : r.next(3) == 0, d = r.next(16);
        for (int clk : {0, 1}) {
            // oe is no register input: it may change with the clock.
            int oe = r.next(2);
            values_t in{{"clk", clk}, {"ld", ld}, {"oe", oe}};
            set_bus(in, "d", 4, d);
            std::map<std::string, int> got = sim.step(in);
            if (clk && ld) {
                held = d;
                loaded = true;
            }
            for (int b = 0; b < 4; b++) {
                int want = !oe ? Z : (held >> b) & 1;
                if (!loaded && oe)
                    continue;
                ASSERT_EQ(got["bus_out<" + std::to_string(b) + ">"], want)
                    << "bit " << b << " cycle " << cycle << " clk " << clk;
            }
        }
    }
}

// Transparent latches follow their data while open and hold the last value
// when the gate closes, one open on a high gate and one on a low gate.
TEST_F(HardConstructs, TransparentLatches)
{
    network_t *n = network_of("hard_latch.vhd");
    ASSERT_NE(n, nullptr) << why;
    StepSim sim(n);
    lcg_t r{7};
    values_t in{{"g", 1}, {"d", 0}, {"e", 0}};
    int q_high = 0, q_low = 0;
    bool high_known = false, low_known = false;
    for (int s = 0; s < 300; s++) {
        // One input changes a step, so no data races its gate.
        if (s > 0) {
            const char *names[] = {"g", "d", "e"};
            in[names[r.next(3)]] ^= 1;
        }
        std::map<std::string, int> got = sim.step(in);
        if (in["g"]) {
            q_high = in["d"];
            high_known = true;
        } else {
            q_low = in["d"] ^ in["e"];
            low_known = true;
        }
        if (high_known) {
            ASSERT_EQ(got["q_high"], q_high) << "step " << s;
        }
        if (low_known) {
            ASSERT_EQ(got["q_low"], q_low) << "step " << s;
        }
    }
}

// A pin driven from a register while oe is high and read back on every
// edge: while driven it reads the register, else what the outside puts on
// it; the pin itself floats while oe is low.
TEST_F(HardConstructs, BidirectionalPinReadBack)
{
    network_t *n = network_of("hard_inout.vhd");
    ASSERT_NE(n, nullptr) << why;
    ASSERT_NE(network_find_node(n, "*pin"), nullptr);
    StepSim sim(n);
    lcg_t r{9};
    int drive = 0, seen = 0;
    int edges = 0;
    for (int cycle = 0; cycle < 150; cycle++) {
        int oe = r.next(2), d = r.next(2), outside = r.next(2);
        for (int clk : {0, 1}) {
            values_t in{{"clk", clk}, {"oe", oe}, {"d", d}, {"*pin", outside}};
            std::map<std::string, int> got = sim.step(in);
            if (clk) {
                int pin = oe ? drive : outside; // before the edge
                seen = pin;
                drive = d;
                edges++;
            }
            if (edges >= 1) {
                ASSERT_EQ(got["pin"], oe ? drive : Z) << "cycle " << cycle << " clk " << clk;
            }
            if (edges >= 2) {
                ASSERT_EQ(got["seen"], seen) << "cycle " << cycle << " clk " << clk;
            }
        }
    }
}

// The clock of a toggle register is also an operand of two outputs: the
// register changes on rising edges only, the logic follows the clock level
// within the cycle.
TEST_F(HardConstructs, ClockThatFeedsLogic)
{
    network_t *n = network_of("hard_clklogic.vhd");
    ASSERT_NE(n, nullptr) << why;
    expect_latches_clocked_by(n, "clk");
    StepSim sim(n);
    lcg_t r{11};
    int state = 0;
    for (int cycle = 0; cycle < 120; cycle++) {
        int en = r.next(2);
        for (int clk : {0, 1}) {
            int a = r.next(2);
            std::map<std::string, int> got = sim.step({{"clk", clk}, {"en", en}, {"a", a}});
            if (clk && en)
                state ^= 1;
            ASSERT_EQ(got["t"], state) << "cycle " << cycle << " clk " << clk;
            ASSERT_EQ(got["gated"], state & clk) << "cycle " << cycle << " clk " << clk;
            ASSERT_EQ(got["mixed"], clk ^ a) << "cycle " << cycle << " clk " << clk;
        }
    }
}

// Two counters on unrelated clocks (one on rising, one on falling edges)
// tick independently, and the second domain samples the first counter.
TEST_F(HardConstructs, TwoClockDomains)
{
    network_t *n = network_of("hard_twoclk.vhd");
    ASSERT_NE(n, nullptr) << why;
    StepSim sim(n);
    lcg_t r{13};
    values_t in{{"clk_a", 0}, {"clk_b", 0}, {"en", 1}};
    int ca = 0, cb = 0, crossed = 0;
    bool crossed_known = false;
    for (int s = 0; s < 400; s++) {
        // One input changes a step: en, or either clock.
        values_t before = in;
        const char *names[] = {"clk_a", "clk_b", "en"};
        if (s > 0)
            in[names[r.next(3)]] ^= 1;
        std::map<std::string, int> got = sim.step(in);
        if (!before["clk_a"] && in["clk_a"] && before["en"])
            ca = (ca + 1) % 8;
        if (before["clk_b"] && !in["clk_b"]) {
            crossed = ca & 1;
            cb = (cb + 1) % 8;
            crossed_known = true;
        }
        ASSERT_EQ(bus_value(got, "count_a", 3), ca) << "step " << s;
        ASSERT_EQ(bus_value(got, "count_b", 3), cb) << "step " << s;
        if (crossed_known) {
            ASSERT_EQ(got["crossed"], crossed) << "step " << s;
        }
    }
}

// Data pins driven under a read strobe that a process woken by the clock
// alone decodes without an edge: the pins float while the strobe is off,
// show the source the address names while it is on, and keep what they
// showed for an address that names none. (Once they have floated, such an
// address finds nothing held: the pins stay driven with no value the test
// relies on.)
TEST_F(HardConstructs, TristateOutputHeldForAnUnnamedAddress)
{
    network_t *n = network_of("hard_tri_hold.vhd");
    ASSERT_NE(n, nullptr) << why;
    StepSim sim(n);
    lcg_t r{17};
    int shown = -1; // what the pins last showed while driven; -1 after floating
    int holds = 0;
    for (int s = 0; s < 400; s++) {
        int cs_n = r.next(4) == 0, rd_n = r.next(4) == 0, addr = r.next(4), a = r.next(16), b = r.next(16);
        values_t in{{"clk", s & 1}, {"cs_n", cs_n}, {"rd_n", rd_n}};
        set_bus(in, "addr", 2, addr);
        set_bus(in, "a", 4, a);
        set_bus(in, "b", 4, b);
        std::map<std::string, int> got = sim.step(in);
        bool rd = !cs_n && !rd_n;
        int want = !rd ? -1 : addr == 0 ? a : addr == 1 ? b : shown;
        if (rd && addr >= 2 && shown >= 0)
            holds++;
        for (int bit = 0; bit < 4; bit++) {
            int level = got["dout<" + std::to_string(bit) + ">"];
            if (!rd) {
                ASSERT_EQ(level, Z) << "bit " << bit << " step " << s;
            } else if (want >= 0) {
                ASSERT_EQ(level, (want >> bit) & 1) << "bit " << bit << " step " << s;
            } else {
                ASSERT_NE(level, Z) << "bit " << bit << " step " << s;
            }
        }
        shown = want;
    }
    EXPECT_GE(holds, 20);
}

// A bidirectional bus of std_ulogic_vector driven through a conversion of
// a latched choice and read back through the other conversion, sampled on
// the falling edge of a second clock; the choice's sources load on the
// falling edge of the first. The bus reads the choice while oe is high and
// floats otherwise; the sample takes what was on the pins before the edge.
TEST_F(HardConstructs, BidirectionalBusOfAnotherTypeReadBack)
{
    network_t *n = network_of("hard_inout_bus.vhd");
    ASSERT_NE(n, nullptr) << why;
    for (int bit = 0; bit < 4; bit++)
        ASSERT_NE(network_find_node(n, ("*data<" + std::to_string(bit) + ">").c_str()), nullptr) << bit;
    StepSim sim(n);
    lcg_t r{19};
    values_t in{{"wclk", 1}, {"rclk", 1}, {"oe", 0}};
    set_bus(in, "sel", 2, 0);
    set_bus(in, "d", 4, 0);
    set_bus(in, "*data", 4, 0);
    int r0 = -1, r1 = -1, chosen = -1, seen = -1, pins = -1;
    for (int s = 0; s < 600; s++) {
        // One input changes a step, so no data races its clock or gate.
        values_t before = in;
        switch (s == 0 ? 6 : r.next(6)) {
        case 0: in["wclk"] ^= 1; break;
        case 1: in["rclk"] ^= 1; break;
        case 2: in["oe"] ^= 1; break;
        case 3: set_bus(in, "sel", 2, r.next(4)); break;
        case 4: set_bus(in, "d", 4, r.next(16)); break;
        case 5: set_bus(in, "*data", 4, r.next(16)); break;
        default: break;
        }
        int sel = bus_value(in, "sel", 2);
        if (before["wclk"] && !in["wclk"]) {
            if (bus_value(before, "sel", 2) == 3)
                r1 = bus_value(before, "d", 4);
            else
                r0 = bus_value(before, "d", 4);
        }
        if (before["rclk"] && !in["rclk"])
            seen = pins;
        if (sel == 1)
            chosen = r0;
        else if (sel == 2)
            chosen = r1;
        std::map<std::string, int> got = sim.step(in);
        int outside = bus_value(in, "*data", 4);
        pins = in["oe"] ? chosen : outside;
        for (int bit = 0; bit < 4; bit++) {
            std::string b = std::to_string(bit);
            if (!in["oe"]) {
                ASSERT_EQ(got["data<" + b + ">"], Z) << "bit " << b << " step " << s;
            } else if (chosen >= 0) {
                ASSERT_EQ(got["data<" + b + ">"], (chosen >> bit) & 1) << "bit " << b << " step " << s;
            }
            if (seen >= 0) {
                ASSERT_EQ(got["seen<" + b + ">"], (seen >> bit) & 1) << "bit " << b << " step " << s;
            }
        }
    }
    EXPECT_GE(seen, 0);
}

// A request crosses into a second clock domain and its acknowledge back,
// each through a two-register synchroniser whose first stage is a variable
// read before it is assigned: the request shows in the second domain two
// of its edges after its own domain registered it, the acknowledge two
// edges of the first domain after that; the active-low reset clears every
// stage at once, edges or not.
TEST_F(HardConstructs, HandshakeAcrossTwoClockDomains)
{
    network_t *n = network_of("hard_sync.vhd");
    ASSERT_NE(n, nullptr) << why;
    StepSim sim(n);
    lcg_t r{23};
    values_t in{{"rst_n", 0}, {"clk_a", 0}, {"clk_b", 0}, {"req", 0}};
    int req_r = 0, ff_b = 0, req_s = 0, ff_a = 0, ack_s = 0;
    int acks = 0, resets = 0;
    for (int s = 0; s < 1500; s++) {
        // One input changes a step: a reset is rare and short.
        values_t before = in;
        if (s > 0) {
            unsigned pick = r.next(40);
            if (!in["rst_n"] || pick == 0)
                in["rst_n"] ^= 1;
            else if (pick < 17)
                in["clk_a"] ^= 1;
            else if (pick < 34)
                in["clk_b"] ^= 1;
            else
                in["req"] ^= 1;
        }
        if (!in["rst_n"]) {
            req_r = ff_b = req_s = ff_a = ack_s = 0;
            resets++;
        } else {
            if (!before["clk_a"] && in["clk_a"]) {
                ack_s = ff_a;
                ff_a = req_s;
                req_r = before["req"];
            }
            if (!before["clk_b"] && in["clk_b"]) {
                req_s = ff_b;
                ff_b = req_r;
            }
        }
        std::map<std::string, int> got = sim.step(in);
        ASSERT_EQ(got["req_b"], req_s) << "step " << s;
        ASSERT_EQ(got["ack_a"], ack_s) << "step " << s;
        acks += ack_s;
    }
    EXPECT_GE(acks, 50);
    EXPECT_GE(resets, 5);
}

// A tri-state whose 'Z' is assigned in a clocked process is held from one
// clock edge to the next: whether the pin drives and what it drives are
// both registers, set at the edge (and by the asynchronous reset) as the
// VHDL says, never followed as levels while the clock is low. Each shape is
// written for the rising and the falling edge and stepped one input change
// at a time against a model of the process, run when the process wakes
// with the signal values at that event, as VHDL reads them.
struct held_tristate_shape_t {
    const char *name;
    const char *process; // $E: the edge condition; ports clk, rst, en, ce, d, irq and q
    // The process wakes on the levels of its asynchronous branches too:
    // the model runs at every step (those branches give the same again
    // while their inputs stay), else only when the clock changes.
    bool asynchronous;
    // The model: irq as driven (drive, value) and the state s, updated in
    // place from the inputs; `edge` tells a clock edge from a reset change.
    std::function<void(std::map<std::string, int> &st, values_t &in, bool edge)> body;
};

const held_tristate_shape_t held_tristate_shapes[] = {
    {"if form",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= 'Z'; s <= '0';\n    elsif $E then\n"
     "      irq <= 'Z';\n      if s = '0' then s <= d;\n      else s <= '0'; if en = '1' then irq <= '1'; end if;\n"
     "      end if;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"]) {
             st["drive"] = 0;
             st["s"] = 0;
         } else if (edge) {
             int s = st["s"];
             st["drive"] = 0;
             if (!s) {
                 st["s"] = in["d"];
             } else {
                 st["s"] = 0;
                 if (in["en"]) {
                     st["drive"] = 1;
                     st["value"] = 1;
                 }
             }
         }
     }},
    {"case form",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= 'Z'; s <= '0';\n    elsif $E then\n"
     "      irq <= 'Z';\n      case s is\n        when '0' => s <= d;\n"
     "        when others => s <= '0'; if en = '1' then irq <= d; end if;\n      end case;\n    end if;\n"
     "  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"]) {
             st["drive"] = 0;
             st["s"] = 0;
         } else if (edge) {
             int s = st["s"];
             st["drive"] = 0;
             if (!s) {
                 st["s"] = in["d"];
             } else {
                 st["s"] = 0;
                 if (in["en"]) {
                     st["drive"] = 1;
                     st["value"] = in["d"];
                 }
             }
         }
     }},
    {"'Z' in a case alternative",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= '1'; s <= '0';\n    elsif $E then\n"
     "      case s is\n        when '0' => s <= d; irq <= 'Z';\n"
     "        when others => s <= en; irq <= d;\n      end case;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"]) {
             st["drive"] = 1;
             st["value"] = 1;
             st["s"] = 0;
         } else if (edge) {
             int s = st["s"];
             st["s"] = s ? in["en"] : in["d"];
             st["drive"] = s;
             st["value"] = in["d"];
         }
     }},
    {"case alternative that leaves it alone",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= 'Z'; s <= '0';\n    elsif $E then\n"
     "      s <= d;\n      case s is\n        when '0' => if en = '1' then irq <= 'Z'; end if;\n"
     "        when others => if ce = '1' then irq <= d; end if;\n      end case;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"]) {
             st["drive"] = 0;
             st["s"] = 0;
         } else if (edge) {
             int s = st["s"];
             st["s"] = in["d"];
             if (!s && in["en"])
                 st["drive"] = 0;
             if (s && in["ce"]) {
                 st["drive"] = 1;
                 st["value"] = in["d"];
             }
         }
     }},
    // While ce is 0 nothing happens, the reset included.
    {"gate before the reset",
     "  process (clk, rst, ce) begin\n    if ce = '0' then null;\n    elsif rst = '1' then irq <= 'Z';\n"
     "    elsif $E then irq <= d;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (!in["ce"])
             return;
         if (in["rst"])
             st["drive"] = 0;
         else if (edge) {
             st["drive"] = 1;
             st["value"] = in["d"];
         }
     }},
    {"only register",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= 'Z';\n    elsif $E then\n"
     "      irq <= 'Z';\n      if en = '1' then irq <= '1'; end if;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"])
             st["drive"] = 0;
         else if (edge) {
             st["drive"] = in["en"];
             st["value"] = 1;
         }
     }},
    {"no reset",
     "  process (clk) begin\n    if $E then\n      irq <= 'Z';\n      if en = '1' then irq <= d; end if;\n"
     "    end if;\n  end process;\n",
     false,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (edge) {
             st["drive"] = in["en"];
             st["value"] = in["d"];
         }
     }},
    {"clock enable",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= 'Z';\n    elsif $E then\n"
     "      if ce = '1' then\n        irq <= 'Z';\n        if en = '1' then irq <= d; end if;\n      end if;\n"
     "    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"])
             st["drive"] = 0;
         else if (edge && in["ce"]) {
             st["drive"] = in["en"];
             st["value"] = in["d"];
         }
     }},
    {"reset drives, held otherwise",
     "  process (clk, rst) begin\n    if rst = '1' then irq <= '0';\n    elsif $E then\n"
     "      if en = '1' then irq <= 'Z'; elsif ce = '1' then irq <= d; end if;\n    end if;\n  end process;\n",
     true,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (in["rst"]) {
             st["drive"] = 1;
             st["value"] = 0;
         } else if (edge) {
             if (in["en"])
                 st["drive"] = 0;
             else if (in["ce"]) {
                 st["drive"] = 1;
                 st["value"] = in["d"];
             }
         }
     }},
    {"synchronous release",
     "  process (clk) begin\n    if $E then\n      if rst = '1' then irq <= 'Z';\n"
     "      elsif en = '1' then irq <= d;\n      end if;\n    end if;\n  end process;\n",
     false,
     [](std::map<std::string, int> &st, values_t &in, bool edge) {
         if (!edge)
             return;
         if (in["rst"])
             st["drive"] = 0;
         else if (in["en"]) {
             st["drive"] = 1;
             st["value"] = in["d"];
         }
     }},
};

std::string held_tristate_design(const held_tristate_shape_t &shape, const char *edge)
{
    std::string process = shape.process;
    for (size_t at = process.find("$E"); at != std::string::npos; at = process.find("$E", at))
        process.replace(at, 2, edge);
    return "library ieee;\nuse ieee.std_logic_1164.all;\nentity t is\n"
           "  port (clk, rst, en, ce, d : in std_logic; irq, q : out std_logic);\nend t;\n"
           "architecture a of t is\n  signal s : std_logic;\nbegin\n  q <= s;\n" +
           process + "end a;\n";
}

TEST_F(HardConstructs, TristateHeldAcrossTheClockEdge)
{
    const struct {
        const char *text;
        bool rising;
    } edges[] = {{"rising_edge(clk)", true}, {"falling_edge(clk)", false}, {"clk'event and clk = '1'", true}};
    // The register options of the targets: clock enables extracted or kept
    // in the data, the clock's polarity from its level, either tri-state
    // polarity.
    const int options[][6] = {{1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 1, 0}, {1, 1, 0, 1, 0, 0}};
    const elab_settings_t &now = elab().settings;
    const int saved[6] = {now.ff_set_reset_rework, now.latch_set_reset_rework, now.clock_level_without_event,
                          now.convert_th_to_tl,    now.convert_tl_to_th,       now.convert_ah_to_al};
    struct restore_t {
        const int *o;
        ~restore_t() { set_register_options(o[0], o[1], o[2], o[3], o[4], o[5]); }
    } restore{saved};
    for (const held_tristate_shape_t &shape : held_tristate_shapes)
        for (const auto &form : edges) {
            for (const int *o : options) {
                set_register_options(o[0], o[1], o[2], o[3], o[4], o[5]);
                std::string text = held_tristate_design(shape, form.text);
                SCOPED_TRACE(std::string(shape.name) + " on " + form.text + ", options " + std::to_string(o[0]) +
                             std::to_string(o[1]) + std::to_string(o[2]) + std::to_string(o[3]) + std::to_string(o[4]) +
                             "\n" + text);
                temp_dir_t dir;
                std::string path = dir.file("t.vhd");
                write_file(path, text);
                network_t *n = network_of_path(path);
                ASSERT_NE(n, nullptr) << why;
                int tristates = 0;
                for (list_item_t *it = n->latches->first; it; it = it->next) {
                    latch_t *l = static_cast<latch_t *>(it->data);
                    tristates += is_tristate(l->synch_type) ? 1 : 0;
                    EXPECT_TRUE(is_tristate(l->synch_type) || is_edge(l->synch_type))
                        << l->latch_output->name << " is neither a flip-flop nor a tri-state";
                }
                EXPECT_EQ(tristates, 1);
                StepSim sim(n);
                lcg_t r{23};
                values_t in{{"clk", 0}, {"rst", 1}, {"en", 0}, {"ce", 0}, {"d", 0}};
                std::map<std::string, int> st{{"drive", 0}, {"value", 0}, {"s", 0}};
                int driven = 0, floating = 0;
                for (int step = 0; step < 1200; step++) {
                    values_t before = in;
                    if (step > 0) {
                        switch (r.next(6)) {
                        case 0: in["rst"] = r.next(5) == 0; break;
                        case 1: in["en"] ^= 1; break;
                        case 2: in["ce"] ^= 1; break;
                        case 3: in["d"] ^= 1; break;
                        default: in["clk"] ^= 1; break;
                        }
                    }
                    bool edge = before["clk"] != in["clk"] && in["clk"] == (form.rising ? 1 : 0);
                    if (before["clk"] != in["clk"] || shape.asynchronous || step == 0) {
                        values_t now = in;
                        shape.body(st, now, edge);
                    }
                    std::map<std::string, int> got = sim.step(in);
                    int want = st["drive"] ? st["value"] : Z;
                    driven += want != Z;
                    floating += want == Z;
                    ASSERT_EQ(got["irq"], want) << "step " << step;
                    ASSERT_EQ(got["q"], st["s"]) << "step " << step;
                }
                EXPECT_GE(driven, 50);
                EXPECT_GE(floating, 50);
                blif_design_free(design);
                design = nullptr;
            }
        }
}

// A bidirectional pin whose 'Z' is held across the edge, read back into a
// register of the same process: the pin shows the held value while the
// held enable is on and what the outside drives otherwise, and the edge
// samples the pin as it was before it.
TEST_F(HardConstructs, BidirectionalPinHeldAcrossTheClockEdge)
{
    temp_dir_t dir;
    std::string path = dir.file("t.vhd");
    write_file(path, "library ieee;\nuse ieee.std_logic_1164.all;\nentity t is\n"
                     "  port (clk, rst, en, d : in std_logic; pin : inout std_logic; seen : out std_logic);\n"
                     "end t;\narchitecture a of t is\nbegin\n  process (clk, rst) begin\n"
                     "    if rst = '1' then pin <= 'Z'; seen <= '0';\n    elsif rising_edge(clk) then\n"
                     "      seen <= pin;\n      if en = '1' then pin <= d; else pin <= 'Z'; end if;\n"
                     "    end if;\n  end process;\nend a;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    ASSERT_NE(network_find_node(n, "*pin"), nullptr);
    StepSim sim(n);
    lcg_t r{29};
    values_t in{{"clk", 0}, {"rst", 1}, {"en", 0}, {"d", 0}, {"*pin", 0}};
    int drive = 0, value = 0, seen = 0, driven = 0, sampled_outside = 0;
    for (int step = 0; step < 1500; step++) {
        values_t before = in;
        if (step > 0) {
            switch (r.next(6)) {
            case 0: in["rst"] = r.next(5) == 0; break;
            case 1: in["en"] ^= 1; break;
            case 2: in["d"] ^= 1; break;
            case 3: in["*pin"] ^= 1; break;
            default: in["clk"] ^= 1; break;
            }
        }
        if (in["rst"]) {
            drive = seen = 0;
        } else if (!before["clk"] && in["clk"]) {
            seen = drive ? value : in["*pin"];
            sampled_outside += !drive;
            drive = in["en"];
            value = in["d"];
        }
        std::map<std::string, int> got = sim.step(in);
        driven += drive;
        ASSERT_EQ(got["pin"], drive ? value : Z) << "step " << step;
        ASSERT_EQ(got["seen"], seen) << "step " << step;
    }
    EXPECT_GE(driven, 100);
    EXPECT_GE(sampled_outside, 50);
}

} // namespace
