// EDIF netlist -> one flat BLIF model, so that a netlist written for a
// vendor's library can be proved equivalent to the XNF netlist of the same
// design. Gates take their functions from the vendor's library rows, model
// cells are flattened, and every edge flip-flop becomes a ".latch" in the
// same convention as the XNF side: asynchronous clear and preset act on the
// next state and mask the output, a clock enable holds the state; the
// cells for init codes 0 and 1 clear or set synchronously. Port bits
// "name<i>" become "name[k]" with k = i - (lowest i of the port).
//
// usage: edif2blif VENDOR IN.edf OUT.blif   (VENDOR as for tvvhdl -f)
// Level latches, RAM and tristate cells and unknown cells are refused
// (exit 2, a message on standard error): the checker compares flip-flops.
#include "edif_reader.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

using namespace edif_test;

namespace {

// Flattens a parsed netlist into tables and latches. main parses the text, settles the outside
// names of the top cell's ports and starts converter_t::emit on that cell; emit names each net,
// then writes every instance, calling itself for model cells with a longer prefix. All levels
// append to one shared body, while main builds the header apart and joins the two at the end.
// Whatever cannot be converted ends the process here, at any depth, before the output file is
// opened.
[[noreturn]] void die(const std::string &why)
{
    std::cerr << "edif2blif: ERROR: " << why << "\n";
    std::exit(2);
}

struct converter_t {
    const edif_netlist_t &n;
    const vendor_library_t *lib;
    bool clear_low, preset_low; // the library's asynchronous pins active at 0
    std::map<std::string, std::string> original; // legal name -> original text
    std::ostringstream body;
    int buffers = 0;

    // A name that was never renamed in the EDIF text is its own original.
    std::string orig(const std::string &legal) const
    {
        auto f = original.find(legal);
        return f == original.end() ? legal : f->second;
    }

    // Writes one BLIF table. A row holds one character for each input (1, 0, or - for either) and
    // then the output value; rows are alternatives, and an input pattern that matches none gives
    // 0. So no rows at all make a constant 0, and no inputs with the row "1" a constant 1.
    void names(const std::vector<std::string> &in, const std::string &out, const std::vector<std::string> &rows)
    {
        body << ".names";
        for (const std::string &i : in)
            body << " " << i;
        body << " " << out << "\n";
        for (const std::string &r : rows)
            body << r << "\n";
    }

    // Cell `cell_name` under `prefix`, its ports bound to the given nets.
    void emit(const std::string &cell_name, const std::string &prefix, const std::map<std::string, std::string> &bound,
              int depth)
    {
        // A model that contains itself would recurse without end; the limit turns that into an
        // error.
        if (depth > 32)
            die("model cells nested too deep");
        const edif_cell_t &cell = n.cells.at(cell_name);
        // Filled completely before any instance is written, because an instance may come before
        // others that share its nets. A pin without an entry is unconnected.
        std::map<std::string, std::string> net_of; // "inst.pin" -> net name
        for (const auto &[net, refs] : cell.nets) {
            std::string name;
            // A net on an input port takes the outside net; on output ports
            // only, the first one; joined output ports get buffers.
            std::vector<std::string> outs;
            // A reference without an instance is a port of this cell itself. One that the caller
            // left unbound gets a private name under the prefix.
            for (const edif_ref_t &r : refs)
                if (r.instance.empty()) {
                    auto b = bound.find(r.pin);
                    std::string outside = b != bound.end() ? b->second : prefix + r.pin;
                    if (cell.ports.at(r.pin) == "INPUT")
                        name = outside;
                    else
                        outs.push_back(outside);
                }
            // An input port has set the name already, as its net is driven from outside; the
            // output ports on that net then all remain in outs and are copied from it below.
            if (name.empty() && !outs.empty()) {
                name = outs[0];
                outs.erase(outs.begin());
            }
            // The prefix keeps nets of different instances apart: net n5 in instance u2 of
            // instance u1 becomes u1/u2/n5.
            if (name.empty())
                name = prefix + net;
            bool on_port = name != prefix + net;
            if (lib->const1_net != nullptr && net == lib->const1_net && !on_port)
                names({}, name, {"1"});
            if (lib->const0_net != nullptr && net == lib->const0_net && !on_port)
                names({}, name, {});
            // Two ports may be bound to the same outside net; a copy would then make that net
            // drive itself.
            for (const std::string &o : outs)
                if (o != name)
                    names({name}, o, {"1 1"});
            for (const edif_ref_t &r : refs)
                if (!r.instance.empty())
                    net_of[r.instance + "." + r.pin] = name;
        }
        // Gives the flat net on an instance's pin. The empty string stands both for a pin the
        // library row lacks and for one left open, so callers test only for that.
        auto pin = [&](const std::string &inst, const char *p) -> std::string {
            if (p == nullptr)
                return "";
            auto f = net_of.find(inst + "." + p);
            return f == net_of.end() ? "" : f->second;
        };
        // The source of a net through buffer cells (a clock through its
        // global buffer).
        std::map<std::string, std::string> buffered;
        for (const std::string &inst : cell.instance_order) {
            const gate_cell_row_t *row = vendor_find_gate_cell(lib, cell.instances.at(inst).c_str());
            // These kinds are the ones written as plain copies in the switch below. Register cells
            // are left out because they are tried before gates there too.
            if (row != nullptr && (row->kind == 0 || row->kind == 1 || row->kind == 4) && row->inputs == 1 &&
                vendor_find_register_cell(lib, cell.instances.at(inst).c_str()) == nullptr)
                buffered[pin(inst, row->output_pin)] = pin(inst, row->input_pins[0]);
        }
        // Flip-flops behind different buffers of one clock thus name the same net in their
        // latches. The limit of eight steps also ends the walk if buffers form a ring.
        auto source = [&](std::string net) {
            for (int i = 0; i < 8 && buffered.count(net); i++)
                net = buffered[net];
            return net;
        };
        const std::string zero = "$false";
        for (const std::string &inst : cell.instance_order) {
            const std::string &type = cell.instances.at(inst);
            std::string ip = prefix + inst + "/";
            // Only a cell with instances of its own counts as a model; one without contents is
            // looked up in the vendor's library instead. A model wins over a library cell of the
            // same name.
            auto model = n.cells.find(type);
            if (model != n.cells.end() && !model->second.instances.empty()) {
                std::map<std::string, std::string> inner;
                // Open pins are left out of the binding, so the inner cell gives those ports names
                // of its own.
                for (const auto &[port, dir] : model->second.ports) {
                    std::string net = pin(inst, port.c_str());
                    if (!net.empty())
                        inner[port] = net;
                }
                emit(type, ip, inner, depth + 1);
                continue;
            }
            if (const register_cell_row_t *r = vendor_find_register_cell(lib, type.c_str())) {
                if (r->synch_type == LATCH_KEEP) { // a kept buffer
                    std::string q = pin(inst, r->q_pin), d = pin(inst, r->d_pin);
                    if (!q.empty())
                        names({d.empty() ? zero : d}, q, {"1 1"});
                    continue;
                }
                // Past this test the type is one of the two edges, which the choice of "re" or
                // "fe" below relies on.
                if (r->synch_type != LATCH_RISING_EDGE && r->synch_type != LATCH_FALLING_EDGE)
                    die("register cell " + type + " of " + inst + " is no edge flip-flop");
                if (r->init == 7 || r->placement != 1)
                    die("register cell " + type + " of " + inst + " is a RAM or tristate cell");
                std::string q = pin(inst, r->q_pin), d = pin(inst, r->d_pin), clk = source(pin(inst, r->clock_pin));
                // The state net is read only by this instance's own tables, so with q open nothing
                // would use the latch.
                if (q.empty())
                    continue;
                if (clk.empty())
                    die("flip-flop " + inst + " has no clock");
                // Data passes from d through held (after the clock enable) to next (after clear
                // and preset), which the latch stores as state.
                std::string state = ip + "$q", next = ip + "$next", held = ip + "$held";
                std::string ce = pin(inst, r->enable_pin), clr = pin(inst, r->clear_pin), pre = pin(inst, r->preset_pin);
                if (d.empty())
                    d = zero;
                // The first row loads d while the enable is 1, the second keeps the state while it
                // is 0.
                if (ce.empty())
                    names({d}, held, {"1 1"});
                else
                    names({ce, d, state}, held, {"11- 1", "0-1 1"});
                std::string con = clear_low ? "0" : "1", coff = clear_low ? "1" : "0";
                std::string pon = preset_low ? "0" : "1", poff = preset_low ? "1" : "0";
                // next = clr ? 0 : pre ? 1 : held, and the output alike over the state.
                auto masked = [&](const std::string &from, const std::string &to) {
                    // An active clear matches no row and so gives 0, even with preset active. With
                    // both pins active at 0 the rows are "10- 1" and "111 1": preset alone gives
                    // 1, neither lets the source through.
                    if (clr.empty() && pre.empty())
                        names({from}, to, {"1 1"});
                    else if (clr.empty())
                        names({pre, from}, to, {pon + "- 1", poff + "1 1"});
                    else if (pre.empty())
                        names({clr, from}, to, {coff + "1 1"});
                    else
                        names({clr, pre, from}, to, {coff + pon + "- 1", coff + poff + "1 1"});
                };
                if (r->init == 0 || r->init == 1) {
                    // A synchronous clear (init 0) or set (init 1), active at 1.
                    std::string r_net = r->init == 1 ? pre : clr;
                    if (r_net.empty())
                        names({held}, next, {"1 1"});
                    else if (r->init == 1)
                        names({r_net, held}, next, {"1- 1", "-1 1"});
                    else
                        names({r_net, held}, next, {"01 1"});
                    names({state}, q, {"1 1"});
                } else {
                    masked(held, next);
                    masked(state, q);
                }
                // The final 0 is the latch's initial value.
                body << ".latch " << next << " " << state << " "
                     << (r->synch_type == LATCH_RISING_EDGE ? "re" : "fe") << " " << clk << " 0\n";
                continue;
            }
            const gate_cell_row_t *row = vendor_find_gate_cell(lib, type.c_str());
            if (row == nullptr)
                die("cell " + type + " of " + inst + " is neither a gate, a flip-flop nor a model");
            std::string out = pin(inst, row->output_pin);
            if (out.empty())
                continue;
            std::vector<std::string> in;
            for (int i = 0; i < row->inputs; i++) {
                // An open input reads as 0 but keeps its place, since column i of a row belongs to
                // pin i.
                std::string p = pin(inst, row->input_pins[i]);
                in.push_back(p.empty() ? zero : p);
            }
            // Inverted pins are the first ones or the last ones, as the library orders them: with
            // four inputs and one inverted, pin 0 or pin 3.
            auto inverted = [&](int i) {
                return lib->inverted_order == 0 ? i < row->inverted : i >= row->inputs - row->inverted;
            };
            switch (row->kind) {
            case 0:
            case 1:
            case 4:
                names({in[0]}, out, {"1 1"});
                break;
            case 5:
                names({in[0]}, out, {"0 1"});
                break;
            case 2:
                names({}, out, {});
                break;
            case 3:
                names({}, out, {"1"});
                break;
            // An AND needs a single row with every input at its active value: three inputs with
            // the first inverted give "011 1".
            case 6: {
                std::string row_text;
                for (int i = 0; i < row->inputs; i++)
                    row_text += inverted(i) ? '0' : '1';
                names(in, out, {row_text + " 1"});
                break;
            }
            // An OR has one row for each input, the others left free: the same three inputs give
            // "0-- 1", "-1- 1" and "--1 1".
            case 7: {
                std::vector<std::string> rows;
                for (int i = 0; i < row->inputs; i++) {
                    std::string t((size_t)row->inputs, '-');
                    t[(size_t)i] = inverted(i) ? '0' : '1';
                    rows.push_back(t + " 1");
                }
                names(in, out, rows);
                break;
            }
            case 8:
                // Unequal inputs give 1 in the first case and equal ones in the second. Otherwise
                // the third input selects: 0 passes the first input, 1 the second.
                if (row->sub_kind == 11)
                    names({in[0], in[1]}, out, {"10 1", "01 1"});
                else if (row->sub_kind == 13)
                    names({in[0], in[1]}, out, {"11 1", "00 1"});
                else
                    names({in[0], in[1], in[2]}, out, {"1-0 1", "-11 1"});
                break;
            default:
                die("gate cell " + type + " of kind " + std::to_string(row->kind) + " is not known here");
            }
        }
    }
};

// "name<i>" -> "name[i - lowest]"; plain names stay.
std::map<std::string, std::string> bit_names(const std::vector<std::string> &ports)
{
    std::regex bit("^(.*)<(-?[0-9]+)>$");
    // The lowest index of a bus is known only after all ports are seen, so renaming waits for a
    // second pass. Ports d<3>, d<4> and d<5> become d[0], d[1] and d[2].
    std::map<std::string, int> lowest;
    for (const std::string &p : ports) {
        std::smatch m;
        if (std::regex_match(p, m, bit)) {
            int i = std::stoi(m[2]);
            auto f = lowest.find(m[1]);
            if (f == lowest.end() || i < f->second)
                lowest[m[1]] = i;
        }
    }
    std::map<std::string, std::string> out;
    for (const std::string &p : ports) {
        std::smatch m;
        out[p] = std::regex_match(p, m, bit) ? m[1].str() + "[" + std::to_string(std::stoi(m[2]) - lowest[m[1]]) + "]"
                                             : p;
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        die("usage: edif2blif VENDOR IN.edf OUT.blif");
    const std::map<std::string, int> codes{{"xilinx", 33},  {"lattice", 29},    {"actel", 30},
                                           {"altera", 31},  {"lucent", 35},     {"motorola", 36},
                                           {"quicklogic", 37}, {"vantis", 34}, {"atmel", 38}};
    auto code = codes.find(argv[1]);
    if (code == codes.end())
        die(std::string("unknown vendor ") + argv[1]);
    std::ifstream in(argv[2]);
    if (!in)
        die(std::string("cannot read ") + argv[2]);
    // The text is kept whole because it is used twice, by the parser and by the search for
    // renames.
    std::stringstream text;
    text << in.rdbuf();
    edif_netlist_t n = read_edif(text.str());
    if (!n.errors.empty())
        die("EDIF: " + n.errors[0]);
    if (!n.cells.count(n.top))
        die("no top cell");
    // Altera, Motorola and Atmel clear and preset at 0; Actel clears at 0.
    int v = code->second;
    bool clear_low = v == 31 || v == 36 || v == 38 || v == 30, preset_low = v == 31 || v == 36 || v == 38;
    // The converter refers to n and does not own it, so n has to outlive it.
    converter_t c{n, vendor_library_default(v), clear_low, preset_low, {}, {}, 0};
    // An entry such as (rename d_3_ "d<3>") maps d_3_ to d<3>, the form in which bit_names
    // recognizes a bus bit.
    std::regex rename("\\(rename ([A-Za-z0-9_]+) \"([^\"]*)\"\\)");
    std::string all = text.str();
    for (std::sregex_iterator it(all.begin(), all.end(), rename), end; it != end; ++it)
        c.original[(*it)[1]] = (*it)[2];

    const edif_cell_t &top = n.cells.at(n.top);
    std::vector<std::string> originals;
    for (const std::string &p : top.port_order)
        originals.push_back(c.orig(p));
    std::map<std::string, std::string> bits = bit_names(originals);
    std::map<std::string, std::string> bound;
    std::ostringstream head;
    head << ".model " << n.top << "\n.inputs";
    // The name printed is also the one bound to the port, so header and body agree on it.
    for (const std::string &p : top.port_order)
        if (top.ports.at(p) == "INPUT")
            head << " " << (bound[p] = bits[c.orig(p)]);
    head << "\n.outputs";
    for (const std::string &p : top.port_order) {
        const std::string &dir = top.ports.at(p);
        if (dir == "OUTPUT")
            head << " " << (bound[p] = bits[c.orig(p)]);
        else if (dir != "INPUT")
            die("port " + p + " of direction " + dir + " is not compared");
    }
    head << "\n";
    // Written once, here, as every level of emit ties open pins to this net.
    c.names({}, "$false", {});
    c.emit(n.top, "", bound, 0);
    // Opened only now, so a refused netlist leaves an existing output file as it was.
    std::ofstream out(argv[3]);
    out << head.str() << c.body.str() << ".end\n";
    return out.good() ? 0 : 2;
}
