// A small EDIF reader for the tests: S-expressions, the cells of the
// netlist with their ports, and the top cell's instances and nets; gate
// functions come from the vendor's library rows, so a netlist read back can
// be evaluated and compared with the network it was written from.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/io.h"

namespace edif_test {

// A node of the parsed tree, either an atom or a list with its elements in items. The first
// element of a list usually serves as its head, which child and children search by. The struct
// holds a vector of itself while still incomplete, which std::vector allows since C++17.
struct sexp_t {
    std::string atom; // empty for a list
    // Keeps an empty quoted string apart from an empty list: both have an empty atom, and is_list
    // tests this flag to tell them.
    bool quoted = false;
    std::vector<sexp_t> items;
    bool is_list() const { return atom.empty() && !quoted; }
    // Looks at direct elements only, not deeper, and returns the first list whose head equals the
    // given text, case included. The pointer goes into items, so it holds only while this node
    // lives and its items are not changed.
    const sexp_t *child(const std::string &head) const
    {
        for (const sexp_t &s : items)
            if (s.is_list() && !s.items.empty() && s.items[0].atom == head)
                return &s;
        return nullptr;
    }
    // All matches in the order of the text, under the same rules as child. read_edif relies on
    // that order for port_order, instance_order and the net indices.
    std::vector<const sexp_t *> children(const std::string &head) const
    {
        std::vector<const sexp_t *> out;
        for (const sexp_t &s : items)
            if (s.is_list() && !s.items.empty() && s.items[0].atom == head)
                out.push_back(&s);
        return out;
    }
};

// Parses one expression; false on unbalanced or stray text.
inline bool parse_sexp(const std::string &text, sexp_t *out, std::string *why)
{
    // The lists opened and not yet closed, innermost last. Atoms and strings go into the last one,
    // which is why both are refused while the stack is empty; the finished expression is therefore
    // a list.
    std::vector<sexp_t> stack;
    size_t i = 0;
    bool done = false;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace((unsigned char)c)) {
            i++;
            continue;
        }
        // Set once the outermost list has closed. A second expression, or any other text but white
        // space, ends the parse with an error.
        if (done) {
            *why = "text after the expression";
            return false;
        }
        if (c == '(') {
            stack.emplace_back();
            i++;
        } else if (c == ')') {
            if (stack.empty()) {
                *why = "unbalanced )";
                return false;
            }
            sexp_t s = std::move(stack.back());
            stack.pop_back();
            // An empty stack after the pop means the outermost list has just closed; otherwise the
            // closed list becomes the next element of the one around it.
            if (stack.empty()) {
                *out = std::move(s);
                done = true;
            } else {
                stack.back().items.push_back(std::move(s));
            }
            i++;
        } else if (c == '"') {
            // The search starts behind the opening quote and i continues behind the closing one.
            // The quotes themselves are not part of the atom.
            size_t j = text.find('"', i + 1);
            if (j == std::string::npos || stack.empty()) {
                *why = "bad string";
                return false;
            }
            sexp_t s;
            s.atom = text.substr(i + 1, j - i - 1);
            s.quoted = true;
            stack.back().items.push_back(s);
            i = j + 1;
        } else {
            size_t j = i;
            // Quotes do not end a bare atom, so ab"c stays one atom. The cast keeps std::isspace
            // defined for characters with the high bit set.
            while (j < text.size() && !std::isspace((unsigned char)text[j]) && text[j] != '(' && text[j] != ')')
                j++;
            if (stack.empty()) {
                *why = "atom outside a list";
                return false;
            }
            sexp_t s;
            s.atom = text.substr(i, j - i);
            stack.back().items.push_back(s);
            i = j;
        }
    }
    if (!done) {
        *why = "unbalanced (";
        return false;
    }
    return true;
}

// The name of a named item: a plain atom or (rename legal "original").
inline std::string item_name(const sexp_t &s)
{
    // The size test guards items[1]. A list of another form falls through and gives its own atom,
    // which is empty.
    if (s.is_list() && s.items.size() >= 2 && s.items[0].atom == "rename")
        return s.items[1].atom;
    return s.atom;
}

// The first character must be a letter, the rest letters, digits or underscores: n1_a is accepted,
// 1n and n<1> are not.
inline bool legal_edif_name(const std::string &name)
{
    if (name.empty() || !std::isalpha((unsigned char)name[0]))
        return false;
    for (char c : name)
        if (!std::isalnum((unsigned char)c) && c != '_')
            return false;
    return true;
}

// One end of a net, as a portRef gives it. The evaluators join both fields into the key inst.pin,
// which becomes .port for a port of the cell.
struct edif_ref_t {
    std::string pin;
    std::string instance; // empty: a port of the cell
};

// The maps serve lookup by name and sort by it; the order vectors keep the order of the text, in
// which the evaluators visit instances. A name has to be entered in both, as read_edif does.
struct edif_cell_t {
    std::map<std::string, std::string> ports; // name -> direction
    std::vector<std::string> port_order;
    std::map<std::string, std::string> instances; // name -> cell
    std::vector<std::string> instance_order;
    // The position in this vector identifies the net: the evaluators hold their net values in a
    // vector of the same length and index.
    std::vector<std::pair<std::string, std::vector<edif_ref_t>>> nets;
};

// The result of read_edif. It is filled as far as the text allows even when errors is not empty,
// so a test checks errors before it evaluates the cells.
struct edif_netlist_t {
    std::string top;
    std::string library;
    std::map<std::string, edif_cell_t> cells;
    std::vector<std::string> errors; // structural faults found while reading
};

// Works in two stages. The library is read cell by cell into n.cells, then the references are
// checked against the finished map, because an instance may name a cell that comes later in the
// text. Errors are gathered, not thrown, so one run can report several faults.
inline edif_netlist_t read_edif(const std::string &text)
{
    edif_netlist_t n;
    sexp_t root;
    std::string why;
    if (!parse_sexp(text, &root, &why)) {
        n.errors.push_back(why);
        return n;
    }
    if (root.items.size() < 2 || root.items[0].atom != "EDIF")
        n.errors.push_back("not an EDIF expression");
    for (const char *head : {"EDIFVersion", "EDIFLevel", "keywordMap", "status", "library", "design"})
        if (root.child(head) == nullptr)
            n.errors.push_back(std::string("missing ") + head);
    const sexp_t *library = root.child("library");
    const sexp_t *design = root.child("design");
    // Without these two lists there is neither a cell to read nor a top to name; their absence has
    // been noted in the loop above.
    if (library == nullptr || design == nullptr)
        return n;
    n.library = library->items[1].atom;
    const sexp_t *ref = design->child("cellRef");
    if (ref != nullptr)
        n.top = ref->items[1].atom;
    for (const sexp_t *cell : library->children("cell")) {
        std::string name = item_name(cell->items[1]);
        if (n.cells.count(name))
            n.errors.push_back("cell defined twice: " + name);
        // References into a std::map stay valid while other cells are added. For a name seen
        // before this is the earlier entry, which then collects the contents of both definitions.
        edif_cell_t &c = n.cells[name];
        const sexp_t *view = cell->child("view");
        if (view == nullptr) {
            n.errors.push_back("cell without view: " + name);
            continue;
        }
        const sexp_t *iface = view->child("interface");
        if (iface == nullptr)
            n.errors.push_back("cell without interface: " + name);
        else
            for (const sexp_t *port : iface->children("port")) {
                std::string p = item_name(port->items[1]);
                const sexp_t *dir = port->child("direction");
                if (c.ports.count(p))
                    n.errors.push_back("port twice: " + name + "." + p);
                c.ports[p] = dir != nullptr ? dir->items[1].atom : "";
                c.port_order.push_back(p);
            }
        const sexp_t *contents = view->child("contents");
        // A cell with an interface alone is complete as it stands. Its empty instances map later
        // sends evaluate_cell to the library row for its function.
        if (contents == nullptr)
            continue;
        for (const sexp_t *inst : contents->children("instance")) {
            std::string iname = item_name(inst->items[1]);
            const sexp_t *vr = inst->child("viewref");
            const sexp_t *cr = vr != nullptr ? vr->child("cellRef") : nullptr;
            if (c.instances.count(iname))
                n.errors.push_back("instance twice: " + name + "." + iname);
            // A repeated instance name takes the cell of the later entry, while instance_order
            // receives the name a second time.
            c.instances[iname] = cr != nullptr ? cr->items[1].atom : "";
            c.instance_order.push_back(iname);
        }
        std::set<std::string> net_names;
        for (const sexp_t *net : contents->children("net")) {
            std::string nname = item_name(net->items[1]);
            if (!net_names.insert(nname).second)
                n.errors.push_back("net twice: " + name + "." + nname);
            std::vector<edif_ref_t> refs;
            const sexp_t *joined = net->child("joined");
            // A net without a joined list is kept with no references, so it still holds its index.
            if (joined != nullptr)
                for (const sexp_t *pr : joined->children("portRef")) {
                    edif_ref_t r;
                    r.pin = pr->items[1].atom;
                    const sexp_t *ir = pr->child("instanceRef");
                    if (ir != nullptr)
                        r.instance = ir->items[1].atom;
                    refs.push_back(r);
                }
            c.nets.emplace_back(nname, refs);
        }
    }
    // Every instance is of a defined cell; every reference names a port of
    // its cell or of the instance's cell.
    for (auto &[cname, c] : n.cells)
        for (auto &[inst, cell] : c.instances)
            if (!n.cells.count(cell))
                n.errors.push_back("instance " + inst + " of undefined cell " + cell);
    for (auto &[cname, c] : n.cells) {
        // Starts afresh for each cell, because instance names are unique only within one cell.
        std::map<std::string, int> drivers_seen;
        for (auto &[net, refs] : c.nets) {
            for (const edif_ref_t &r : refs) {
                if (r.instance.empty()) {
                    if (!c.ports.count(r.pin))
                        n.errors.push_back("no port " + r.pin + " in " + cname);
                    continue;
                }
                auto inst = c.instances.find(r.instance);
                if (inst == c.instances.end()) {
                    n.errors.push_back("no instance " + r.instance + " in " + cname);
                    continue;
                }
                // An undefined cell has been reported once per instance in the pass above; here it
                // is reported for each reference, and its pins cannot be checked.
                auto cell = n.cells.find(inst->second);
                if (cell == n.cells.end()) {
                    n.errors.push_back("no cell " + inst->second);
                    continue;
                }
                if (!cell->second.ports.count(r.pin))
                    n.errors.push_back("no pin " + r.pin + " on " + inst->second);
                if (cell->second.ports[r.pin] != "INPUT")
                    drivers_seen[r.instance + "." + r.pin]++;
            }
        }
        for (auto &[pin, count] : drivers_seen)
            if (count > 1)
                n.errors.push_back("output pin on two nets: " + pin);
    }
    return n;
}

// Combinational evaluation of a cell read back: port values in, port
// values out. Gate cells take their functions from the library rows; pads
// and buffers pass their input. Unknown cells leave their outputs at 0.
inline std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth = 0);

// Evaluates the top cell, starting at the default depth of 0. The cell named by n.top must exist,
// or the lookup with at() throws.
inline std::map<std::string, int> evaluate_edif(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::map<std::string, int> &inputs)
{
    return evaluate_cell(n, lib, n.top, inputs);
}

// Model cells below are evaluated through their own contents.
inline std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth)
{
    const edif_cell_t &top = n.cells.at(cell_name);
    // Net of every reference.
    std::map<std::string, size_t> net_of; // "inst.pin" or ".port"
    // Inverts the nets, from a list of pins per net to the net of each pin. If a pin appears in
    // two nets the later one wins, a case read_edif reports for driving pins.
    for (size_t i = 0; i < top.nets.size(); i++)
        for (const edif_ref_t &r : top.nets[i].second)
            net_of[r.instance + "." + r.pin] = i;
    std::vector<int> value(top.nets.size(), 0);
    // Constant nets of libraries without constant cells.
    for (size_t i = 0; i < top.nets.size(); i++)
        if (lib->const1_net != nullptr && top.nets[i].first == lib->const1_net)
            value[i] = 1;
    // An unconnected pin reads 0.
    auto pin_value = [&](const std::string &inst, const std::string &pin) {
        auto f = net_of.find(inst + "." + pin);
        return f == net_of.end() ? 0 : value[f->second];
    };
    // Sets changed only when the value differs. The loop below ends on a round without changes, so
    // setting it on each call would keep all 100 rounds running.
    auto drive = [&](const std::string &inst, const std::string &pin, int v, bool &changed) {
        auto f = net_of.find(inst + "." + pin);
        if (f != net_of.end() && value[f->second] != v) {
            value[f->second] = v;
            changed = true;
        }
    };
    auto strip = [](const std::string &s, const std::string &suffix) {
        return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0
                   ? s.substr(0, s.size() - suffix.size())
                   : s;
    };
    // Values are updated in place, so instances listed from inputs to outputs settle in one round
    // and a second one confirms it. The bound stops loops that keep changing.
    for (int round = 0; round < 100; round++) {
        bool changed = false;
        for (auto &[port, dir] : top.ports)
            if (dir == "INPUT") {
                auto f = inputs.find(port);
                drive("", port, f == inputs.end() ? 0 : f->second, changed);
            }
        for (const std::string &inst : top.instance_order) {
            const std::string &cell = top.instances.at(inst);
            if (cell == "IPAD") {
                // The pad instance a_pad takes the value given for input a, or 0 when the caller
                // gave none.
                auto f = inputs.find(strip(inst, "_pad"));
                drive(inst, "IPAD", f == inputs.end() ? 0 : f->second, changed);
                continue;
            }
            auto model = n.cells.find(cell);
            // The child is evaluated anew from the present pin values in each round, its inputs
            // passed by port name. Its results return through drive, which ignores ports the
            // instance leaves unconnected. At depth 16 no further descent is made.
            if (model != n.cells.end() && !model->second.instances.empty() && depth < 16) {
                std::map<std::string, int> pins;
                for (auto &[port, dir] : model->second.ports)
                    if (dir == "INPUT")
                        pins[port] = pin_value(inst, port);
                for (auto &[port, v] : evaluate_cell(n, lib, cell, pins, depth + 1))
                    drive(inst, port, v, changed);
                continue;
            }
            const gate_cell_row_t *row = vendor_find_gate_cell(lib, cell.c_str());
            if (row == nullptr)
                continue;
            std::vector<int> in;
            for (int i = 0; i < row->inputs; i++)
                in.push_back(pin_value(inst, row->input_pins[i]));
            int out = 0;
            int inverted = row->inverted;
            auto lit = [&](int i) {
                // The inverted inputs stand at the front or at the back of the pin list, depending
                // on the library. With 4 inputs and inverted at 2 these are inputs 0 and 1 for an
                // inverted_order of 0, else 2 and 3.
                bool inv = lib->inverted_order == 0 ? i < inverted : i >= row->inputs - inverted;
                return inv ? !in[(size_t)i] : in[(size_t)i];
            };
            switch (row->kind) {
            case 0:
            case 1:
            case 4:
                // These kinds read in[0] directly, so their rows must list at least one input pin.
                out = in[0];
                break;
            case 5:
                out = !in[0];
                break;
            case 2:
                out = 0;
                break;
            case 3:
                out = 1;
                break;
            case 6:
                // The AND of the literals, starting from 1. Two inputs that are both inverted make
                // it a NOR: 0 and 0 give 1, any other pair 0.
                out = 1;
                for (int i = 0; i < row->inputs; i++)
                    out = out && lit(i);
                break;
            case 7:
                out = 0;
                for (int i = 0; i < row->inputs; i++)
                    out = out || lit(i);
                break;
            case 8:
                // The three forms read the inputs by position: the selector form needs input 2 as
                // its select and picks input 1 when that is 1.
                out = row->sub_kind == 11   ? in[0] ^ in[1]
                      : row->sub_kind == 13 ? !(in[0] ^ in[1])
                                            : (in[2] ? in[1] : in[0]);
                break;
            default:
                break;
            }
            drive(inst, row->output_pin, out ? 1 : 0, changed);
        }
        if (!changed)
            break;
    }
    std::map<std::string, int> outputs;
    for (auto &[port, dir] : top.ports)
        if (dir == "OUTPUT")
            outputs[port] = pin_value("", port);
    for (const std::string &inst : top.instance_order)
        if (top.instances.at(inst) == "OPAD")
            outputs[strip(inst, "_pad")] = pin_value(inst, "OPAD");
    return outputs;
}

} // namespace edif_test

namespace edif_test {

// Cycle simulation of a netlist read back: gate cells as above, register
// cells by their library rows (level latches, edge flip-flops, clock
// enables, asynchronous preset and clear active at 1, or at 0 with
// active_low; a RAM latch writes while its write enable is high), model
// cells not descended into. Steps as the network simulator takes them.
class edif_simulator {
public:
    // Keeps the pointer to lib and a reference to the top cell inside n, so both must outlive the
    // simulator. n.top must name a cell, or at() throws. Registers have no entry in state_ yet,
    // which reads as 0.
    edif_simulator(const edif_netlist_t &n, const vendor_library_t *lib, bool active_low)
        : lib_(lib), low_(active_low), top_(n.cells.at(n.top))
    {
        for (size_t i = 0; i < top_.nets.size(); i++)
            for (const edif_ref_t &r : top_.nets[i].second)
                net_of_[r.instance + "." + r.pin] = i;
        value_.assign(top_.nets.size(), 0);
        for (size_t i = 0; i < top_.nets.size(); i++)
            if (lib->const1_net != nullptr && top_.nets[i].first == lib->const1_net)
                value_[i] = 1;
    }

    // One step settles the nets with the new inputs, finds clock edges against the levels saved by
    // the step before, loads the flip-flops and settles again. Data given in the same step as the
    // edge is therefore the data captured. Inputs left out of the map read 0; they do not keep
    // their former value.
    std::map<std::string, int> step(const std::map<std::string, int> &inputs)
    {
        inputs_ = inputs;
        settle();
        bool clocked = false;
        for (const std::string &inst : top_.instance_order) {
            const register_cell_row_t *row = register_row(inst);
            if (row == nullptr || (row->synch_type != LATCH_RISING_EDGE && row->synch_type != LATCH_FALLING_EDGE))
                continue;
            int now = pin(inst, row->clock_pin);
            // In the first step there is no saved level, so the present one is used and no edge is
            // seen, even if the clock begins at 1.
            int before = clock_.count(inst) ? clock_[inst] : now;
            bool edge = row->synch_type == LATCH_RISING_EDGE ? (before == 0 && now == 1) : (before == 1 && now == 0);
            if (edge && enabled(inst, row)) {
                // Only state_ changes here, not the nets, so each flip-flop samples the values
                // from before the edge. In a shift register of two stages holding 1 and 0, with 0
                // at its input, the edge gives 0 and 1, whatever the instance order.
                state_[inst] = pin(inst, row->d_pin);
                clocked = true;
            }
        }
        // Carries the new states to the gates and lets an active preset or clear override what the
        // edge has loaded.
        if (clocked)
            settle();
        for (const std::string &inst : top_.instance_order) {
            const register_cell_row_t *row = register_row(inst);
            // Saved after the last settle, as the level the next step compares with.
            if (row != nullptr && row->clock_pin != nullptr)
                clock_[inst] = pin(inst, row->clock_pin);
        }
        std::map<std::string, int> out;
        for (auto &[port, dir] : top_.ports)
            if (dir == "OUTPUT")
                out[port] = pin("", port.c_str());
        for (const std::string &inst : top_.instance_order)
            if (top_.instances.at(inst) == "OPAD")
                out[inst.substr(0, inst.size() - 4)] = pin(inst, "OPAD");
        return out;
    }

private:
    const register_cell_row_t *register_row(const std::string &inst)
    {
        return vendor_find_register_cell(lib_, top_.instances.at(inst).c_str());
    }
    // Needed beside pin(), which gives 0 both for a net at 0 and for a missing connection. With
    // active_low an unconnected clear would otherwise read as active and hold the register at 0.
    bool connected(const std::string &inst, const char *p)
    {
        return p != nullptr && net_of_.count(inst + "." + p) != 0;
    }
    // Takes a null name as an unconnected pin, since a library row may lack a pin that other
    // register cells have.
    int pin(const std::string &inst, const char *p)
    {
        if (p == nullptr)
            return 0;
        auto f = net_of_.find(inst + "." + p);
        return f == net_of_.end() ? 0 : value_[f->second];
    }
    void drive(const std::string &inst, const char *p, int v, bool &changed)
    {
        auto f = net_of_.find(inst + "." + p);
        if (f != net_of_.end() && value_[f->second] != v) {
            value_[f->second] = v;
            changed = true;
        }
    }
    bool active(int x) const { return low_ ? x == 0 : x == 1; }
    bool enabled(const std::string &inst, const register_cell_row_t *row)
    {
        // A register whose enable is absent or unconnected is enabled throughout. Rows with init 7
        // skip the enable pin, just as settle skips their preset and clear.
        if (row->init == 7 || row->enable_pin == nullptr || !connected(inst, row->enable_pin))
            return true;
        return pin(inst, row->enable_pin) == 1;
    }

    // Alternates two phases: gates and pads run with the register states held until no net moves,
    // then the registers read the settled nets. Latches thus do not take up values passing through
    // half-evaluated gates. Two open latches in series, both at 0 with a 1 at the input, need
    // three rounds: the first latch changes, then the second, then nothing.
    void settle()
    {
        for (int round = 0; round < 200; round++) {
            bool changed = false;
            for (int inner = 0; inner < 200; inner++) {
                bool moved = false;
                for (auto &[port, dir] : top_.ports)
                    if (dir == "INPUT") {
                        auto f = inputs_.find(port);
                        drive("", port.c_str(), f == inputs_.end() ? 0 : f->second, moved);
                    }
                for (const std::string &inst : top_.instance_order) {
                    const std::string &cell = top_.instances.at(inst);
                    if (cell == "IPAD") {
                        auto f = inputs_.find(inst.substr(0, inst.size() - 4));
                        drive(inst, "IPAD", f == inputs_.end() ? 0 : f->second, moved);
                        continue;
                    }
                    const gate_cell_row_t *row = vendor_find_gate_cell(lib_, cell.c_str());
                    // A cell found in both tables is treated as a register alone, so its output is
                    // driven from state_ and not from a gate function as well.
                    if (row == nullptr || register_row(inst) != nullptr)
                        continue;
                    drive(inst, row->output_pin, gate_value(inst, row), moved);
                }
                // Register outputs are driven after the gates, so a changed state reaches the
                // gates in the next inner round; moved makes sure there is one.
                for (const std::string &inst : top_.instance_order) {
                    const register_cell_row_t *row = register_row(inst);
                    if (row != nullptr)
                        drive(inst, row->q_pin, state_[inst], moved);
                }
                if (!moved)
                    break;
            }
            for (const std::string &inst : top_.instance_order) {
                const register_cell_row_t *row = register_row(inst);
                if (row == nullptr)
                    continue;
                // Starts from the held value, which a closed latch keeps. Edge-triggered registers
                // also keep it here unless preset or clear acts, since their edges are handled in
                // step.
                int q = state_[inst];
                int type = row->synch_type;
                // This type follows its data pin at all times, without regard to clock, enable,
                // preset or clear.
                if (type == LATCH_KEEP) {
                    q = pin(inst, row->d_pin);
                } else {
                    int g = pin(inst, row->clock_pin);
                    bool open = (type == LATCH_ACTIVE_HIGH && g == 1) || (type == LATCH_ACTIVE_LOW && g == 0);
                    if (open && enabled(inst, row))
                        q = pin(inst, row->d_pin);
                    if (row->init != 7) {
                        // Applied after the data, so both override an open latch. Clear comes last
                        // and wins when both are active.
                        if (connected(inst, row->preset_pin) && active(pin(inst, row->preset_pin)))
                            q = 1;
                        if (connected(inst, row->clear_pin) && active(pin(inst, row->clear_pin)))
                            q = 0;
                    }
                }
                if (state_[inst] != q) {
                    state_[inst] = q;
                    changed = true;
                }
            }
            // No state has changed since the nets settled, so nets and registers agree and the
            // values can be read.
            if (!changed)
                return;
        }
        // Reached when the registers still change after 200 rounds, as with latches in an
        // oscillating loop. The test is marked as failed, but the run continues.
        ADD_FAILURE() << "the netlist does not settle";
    }

    // Applies the same functions as the switch in evaluate_cell, so a kind added to one has to be
    // added to the other. Kind 2, the constant 0, has no case of its own here and is met by the
    // default.
    int gate_value(const std::string &inst, const gate_cell_row_t *row)
    {
        std::vector<int> in;
        for (int i = 0; i < row->inputs; i++)
            in.push_back(pin(inst, row->input_pins[i]));
        auto lit = [&](int i) {
            bool inv = lib_->inverted_order == 0 ? i < row->inverted : i >= row->inputs - row->inverted;
            return inv ? !in[(size_t)i] : in[(size_t)i];
        };
        int out = 0;
        switch (row->kind) {
        case 0:
        case 1:
        case 4:
            return in[0];
        case 5:
            return !in[0];
        case 3:
            return 1;
        case 6:
            out = 1;
            for (int i = 0; i < row->inputs; i++)
                out = out && lit(i);
            return out;
        case 7:
            for (int i = 0; i < row->inputs; i++)
                out = out || lit(i);
            return out;
        case 8:
            // Input 2 selects between input 1 and input 0 for sub-kinds other than 11 and 13; with
            // inputs 0, 1, 1 the result is 1.
            return row->sub_kind == 11 ? in[0] ^ in[1] : row->sub_kind == 13 ? !(in[0] ^ in[1]) : (in[2] ? in[1] : in[0]);
        default:
            return 0;
        }
    }

    const vendor_library_t *lib_;
    bool low_;
    // A reference into the netlist given to the constructor, not a copy.
    const edif_cell_t &top_;
    std::map<std::string, size_t> net_of_;
    // The level of each net, under the same index as in top_.nets.
    std::vector<int> value_;
    // The stored output of each register by instance name. Reading a missing entry with [] creates
    // it as 0, the starting state.
    std::map<std::string, int> state_;
    // Clock levels at the end of the last step; an instance without an entry has not been through
    // a step yet.
    std::map<std::string, int> clock_;
    // Copied from the argument of step, because settle drives the inputs again in each inner
    // round.
    std::map<std::string, int> inputs_;
};

} // namespace edif_test
