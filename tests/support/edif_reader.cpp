// Out-of-line bodies of the helpers declared in edif_reader.h.
#include "edif_reader.h"

namespace edif_test {

// Keeps the lists still open on a stack. A list that closes is moved into its parent's items, and
// the outermost one into *out. For (a (b c)) the stack holds one list at a, two at b and c, one
// after the first closing parenthesis and none after the second. *out is written as soon as the
// outermost list closes, so a false return for text after it leaves *out filled.
bool parse_sexp(const std::string &text, sexp_t *out, std::string *why)
{
    std::vector<sexp_t> stack;
    size_t i = 0;
    bool done = false;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace((unsigned char)c)) {
            i++;
            continue;
        }
        // The white space test has to come before this one: blanks and line ends may follow the
        // closed expression, anything else may not.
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
            // Moved out before pop_back destroys the element; after that stack.back() is the
            // parent list.
            sexp_t s = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                *out = std::move(s);
                done = true;
            } else {
                stack.back().items.push_back(std::move(s));
            }
            i++;
        } else if (c == '"') {
            // A string runs to the next quote with no escapes, so spaces and parentheses inside it
            // are plain text. A string left open, or one outside a list, is refused.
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
            // A bare atom ends at white space or a parenthesis but not at a quote. Its first
            // character is none of these, so at least one character is taken and the outer loop
            // moves on.
            size_t j = i;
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
    // Reached with lists still open, and also for empty or blank text, since done is set only when
    // an outermost list closes.
    if (!done) {
        *why = "unbalanced (";
        return false;
    }
    return true;
}

// For (rename n1 "a<1>") this gives n1, the name under which read_edif stores the item and looks
// up references to it.
std::string item_name(const sexp_t &s)
{
    if (s.is_list() && s.items.size() >= 2 && s.items[0].atom == "rename")
        return s.items[1].atom;
    return s.atom;
}

// Passes a1_b; refuses an empty name, _a, 1a and a<1>. The casts matter because the <cctype> tests
// are undefined for negative char values.
bool legal_edif_name(const std::string &name)
{
    if (name.empty() || !std::isalpha((unsigned char)name[0]))
        return false;
    for (char c : name)
        if (!std::isalnum((unsigned char)c) && c != '_')
            return false;
    return true;
}

// Fills n.cells from the library first and checks references afterwards, so an instance may name a
// cell that is defined later. Faults are collected in n.errors and reading goes on; only text that
// does not parse, or that lacks the library or the design, ends it early. Callers need to look at
// errors before relying on the rest.
edif_netlist_t read_edif(const std::string &text)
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
    if (library == nullptr || design == nullptr)
        return n;
    n.library = library->items[1].atom;
    const sexp_t *ref = design->child("cellRef");
    if (ref != nullptr)
        n.top = ref->items[1].atom;
    for (const sexp_t *cell : library->children("cell")) {
        std::string name = item_name(cell->items[1]);
        // A second definition is reported but still read into the same edif_cell_t, so its ports,
        // instances and nets join those of the first.
        if (n.cells.count(name))
            n.errors.push_back("cell defined twice: " + name);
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
        if (contents == nullptr)
            continue;
        for (const sexp_t *inst : contents->children("instance")) {
            std::string iname = item_name(inst->items[1]);
            // The cell of an instance is two levels down, in the cellRef within its viewref.
            // child() compares heads with their case, so both spellings have to match the text
            // exactly.
            const sexp_t *vr = inst->child("viewref");
            const sexp_t *cr = vr != nullptr ? vr->child("cellRef") : nullptr;
            if (c.instances.count(iname))
                n.errors.push_back("instance twice: " + name + "." + iname);
            c.instances[iname] = cr != nullptr ? cr->items[1].atom : "";
            c.instance_order.push_back(iname);
        }
        std::set<std::string> net_names;
        for (const sexp_t *net : contents->children("net")) {
            std::string nname = item_name(net->items[1]);
            // Names are compared within one cell. A repeated net still gets an entry of its own,
            // since the evaluators tell nets apart by index and not by name.
            if (!net_names.insert(nname).second)
                n.errors.push_back("net twice: " + name + "." + nname);
            std::vector<edif_ref_t> refs;
            const sexp_t *joined = net->child("joined");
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
        // Counts the references to each driving pin of this cell's instances, under the key
        // inst.pin. The key is the pin and not the net, so two different outputs on one net are
        // not what this looks for.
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
                auto cell = n.cells.find(inst->second);
                if (cell == n.cells.end()) {
                    n.errors.push_back("no cell " + inst->second);
                    continue;
                }
                if (!cell->second.ports.count(r.pin))
                    n.errors.push_back("no pin " + r.pin + " on " + inst->second);
                // Any direction other than INPUT counts as driving. References to the cell's own
                // ports have left the loop before this point and are not counted.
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

// Declared ahead because evaluate_edif calls it before its body. The default depth of 0 comes from
// the header and may not be repeated here.
std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth);

// n.top has to be a key of n.cells: evaluate_cell looks it up with at(), which throws
// std::out_of_range for an unknown cell.
inline std::map<std::string, int> evaluate_edif(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::map<std::string, int> &inputs)
{
    return evaluate_cell(n, lib, n.top, inputs);
}

// Repeats rounds over the instances until one changes no net. A new value is seen at once by the
// instances that follow in the same round, so the order affects only the number of rounds: three
// buffers in a chain, listed last to first, take three rounds to carry a 1 through and a fourth to
// find nothing changed. No value is kept between calls.
std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth)
{
    const edif_cell_t &top = n.cells.at(cell_name);
    // Net of every reference.
    std::map<std::string, size_t> net_of; // "inst.pin" or ".port"
    for (size_t i = 0; i < top.nets.size(); i++)
        for (const edif_ref_t &r : top.nets[i].second)
            net_of[r.instance + "." + r.pin] = i;
    // Every net starts at 0, so an undriven net reads 0 and only the constant 1 net needs setting.
    std::vector<int> value(top.nets.size(), 0);
    // Constant nets of libraries without constant cells.
    for (size_t i = 0; i < top.nets.size(); i++)
        if (lib->const1_net != nullptr && top.nets[i].first == lib->const1_net)
            value[i] = 1;
    auto pin_value = [&](const std::string &inst, const std::string &pin) {
        auto f = net_of.find(inst + "." + pin);
        return f == net_of.end() ? 0 : value[f->second];
    };
    auto drive = [&](const std::string &inst, const std::string &pin, int v, bool &changed) {
        auto f = net_of.find(inst + "." + pin);
        if (f != net_of.end() && value[f->second] != v) {
            value[f->second] = v;
            changed = true;
        }
    };
    // Turns clk_pad into clk. A name without the suffix, or one that is nothing but the suffix,
    // comes back whole.
    auto strip = [](const std::string &s, const std::string &suffix) {
        return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0
                   ? s.substr(0, s.size() - suffix.size())
                   : s;
    };
    // The bound ends gate loops that keep changing; the outputs are then read from the values of
    // that moment.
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
                auto f = inputs.find(strip(inst, "_pad"));
                drive(inst, "IPAD", f == inputs.end() ? 0 : f->second, changed);
                continue;
            }
            auto model = n.cells.find(cell);
            // A cell with instances of its own is evaluated through them, one without goes to the
            // library row. The depth test ends the descent for a cell that contains itself.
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
                // With 3 inputs and inverted at 1, an inverted_order of 0 inverts input 0; any
                // other value inverts input 2. Only the AND and OR kinds below read their inputs
                // through lit.
                bool inv = lib->inverted_order == 0 ? i < inverted : i >= row->inputs - inverted;
                return inv ? !in[(size_t)i] : in[(size_t)i];
            };
            switch (row->kind) {
            case 0:
            case 1:
            case 4:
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
                // Sub-kind 11 is the XOR of the first two inputs and 13 its complement. Any other
                // is a selector: input 2 at 1 picks input 1, at 0 input 0.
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
    // Ports and pads both give outputs. A pad is entered under its instance name without _pad, and
    // replaces a port of the same name because it is written later.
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
