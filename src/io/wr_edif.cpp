// The EDIF 2 0 0 netlist of a design bound to one vendor's primitive
// library: the used primitive cells, an interface-only cell per black-box
// cell, one cell per model in dependency order, and the design; for Actel
// also the ACTgen request files of its counters and adders.
#include "io/edif_internal.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "report/compile_exit.h"

namespace {

// Each failure prints the same text "ex", so the line number passed in is what tells the call
// sites apart.
[[noreturn]] void edif_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_edif", line, "ex");
    std::abort();
}

// Points at the context local to write_edif and is valid only while that runs; the guard there
// sets it back to null. The helpers below read it instead of taking a parameter.
edif_context_t *ctx = nullptr;

FILE *out()
{
    return ctx->stream;
}

// Output primitives: a nesting depth decides the indentation of each line.
void new_line()
{
    // The break comes before a construct, not after it, so closing parentheses gather at the end
    // of the last line. The indent is one space per open level.
    io_fputs(out(), "\n");
    if (edif_state().depth > 0)
        io_fputs(out(), std::string((size_t)edif_state().depth, ' ').c_str());
}

// The depth grows after the parenthesis is printed, so lines inside are indented one step deeper
// than the line that opened them.
void open_paren()
{
    io_fputs(out(), "(");
    edif_state().depth++;
}

void close_paren()
{
    io_fputs(out(), ")");
    edif_state().depth--;
}

// The count has to match the open_paren calls still pending. For example, a cell header leaves two
// open and an interface clause adds one, so closes(3) ends the cell.
void closes(int n)
{
    for (int i = 0; i < n; i++)
        close_paren();
}

// The line starts at the outer depth; what follows is one level deeper until the matching
// close_paren.
void open_line()
{
    new_line();
    open_paren();
}

// For clauses complete on one line: both parentheses are in the format, so the depth does not
// change.
void keyword_line(const char *text)
{
    new_line();
    io_printf(out(), "(%s)", text);
}

// Written as it stands. Parentheses inside the string are not counted in the depth, so the string
// must be balanced or closed by later text.
void text(const std::string &s)
{
    io_fputs(out(), s.c_str());
}

// Port directions are plain codes throughout this writer: 6 is input, 8 is output, and any other
// value, such as the 10 used for bidirectional ports, is INOUT.
const char *direction_name(int code)
{
    return code == 6 ? "INPUT" : code == 8 ? "OUTPUT" : "INOUT";
}

// Accepts null, as real_po does, and answers false for it.
bool real_pi(network_t *network, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_INPUT && network_is_real_pi(network, node);
}

bool real_po(network_t *network, node_t *node)
{
    return node != nullptr && node->type == PRIMARY_OUTPUT && network_is_real_po(network, node);
}

// A leading "*" is dropped, so both halves of a bidirectional port can give the same name. A null
// name gives an empty string.
std::string port_name(node_t *node)
{
    const char *name = node->name != nullptr ? node->name : "";
    return name[0] == '*' ? name + 1 : name;
}

std::string upper(const std::string &s)
{
    std::string u = s;
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    for (char &c : u)
        c = (char)std::toupper((unsigned char)c);
    return u;
}

// Leaves two parentheses open, the cell and its view; the caller has to close them.
void cell_header(const char *name)
{
    open_line();
    text(std::string("cell ") + name + " (celltype GENERIC) ");
    open_paren();
    text("view view_1 (viewType NETLIST)");
}

// Unlike edif_write_port this closes the port at once, so no properties can follow.
void port_line(const std::string &name, int direction)
{
    open_line();
    text("port " + name + " (direction " + direction_name(direction) + ")");
    close_paren();
}

// Properties, from the last attribute to the first.
void edif_write_properties(array_t *attributes)
{
    if (attributes == nullptr)
        return;
    for (int i = array_n(attributes) - 1; i >= 0; i--) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, attributes, i);
        std::string name = a->name != nullptr ? a->name : "";
        std::string value = a->text != nullptr ? a->text : "";
        // The attribute type selects the form: 1 string, 2 integer, 3 bit string, 4 flag; others
        // write nothing. With the xilinx flag every form becomes a string, so type 3 with value
        // 1010 is written as "2#1010#" there and as "1010" elsewhere.
        switch (a->type) {
        case 1:
            new_line();
            text("(property " + name + " (string \"" + value + "\"))");
            break;
        case 2:
            new_line();
            text("(property " + name + (ctx->xilinx ? " (string \"" + value + "\"))" : " (integer " + value + "))"));
            break;
        case 3:
            new_line();
            text("(property " + name + (ctx->xilinx ? " (string \"2#" + value + "#\"))" : " (string \"" + value + "\"))"));
            break;
        case 4: {
            // Only the text "0" counts as false. An attribute with no text is therefore true.
            bool on = value != "0";
            new_line();
            if (ctx->xilinx) {
                if (on)
                    text("(property " + name + " (string \"\"))");
            } else {
                text("(property " + name + " (boolean " + (on ? "true" : "false") + "))");
            }
            break;
        }
        default:
            break;
        }
    }
}

// The first "$device" with a non-empty value wins. The pointer returned belongs to the constraint
// list.
const char *device_part()
{
    for (constraint_t *c = ctx->constraints; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strcmp(c->name, "$device") == 0 && c->value != nullptr && *c->value)
            return c->value;
    return nullptr;
}

void device_property()
{
    const char *part = device_part();
    if (part == nullptr)
        return;
    // The property name depends on the vendor code, and other codes write nothing. Codes 31 and 37
    // get it in the top cell's interface, 33 in the design clause at the end of the file.
    int vendor = ctx->library->vendor_code;
    if (vendor == 31) {
        new_line();
        text(std::string("(property CHIP_PIN_LC (string \"") + part + "\"))");
    } else if (vendor == 33) {
        new_line();
        text(std::string("(property PART (string \"") + part + "\"))");
    } else if (vendor == 37) {
        new_line();
        text(std::string("(property device_type (string \"") + part + "\"))");
    }
}

// Writes nothing unless a constraint names this port. It is called while the port or pad instance
// is still open, so the text becomes part of that construct.
void edif_pin_location_property(node_t *port, const std::string &original)
{
    std::string name = port_name(port);
    const char *location = nullptr;
    // The search stops at the first hit. Names starting with "$" are settings such as "$device"
    // and not ports.
    for (constraint_t *c = ctx->constraints; c != nullptr && location == nullptr; c = c->next) {
        if (c->per_port != 0 || c->name == nullptr || c->value == nullptr || c->name[0] == '$')
            continue;
        // A constraint may use the port's written name or the name it had before renaming; case is
        // ignored in both. The second test is skipped when no original is known.
        if (strcasecmp(c->name, name.c_str()) == 0 || (!original.empty() && strcasecmp(c->name, original.c_str()) == 0))
            location = c->value;
    }
    if (location == nullptr)
        return;
    while (*location == ' ' || *location == '\t' || *location == '\n')
        location++;
    std::string loc = location;
    int vendor = ctx->library->vendor_code;
    // The designator goes on the same line as the port, before the vendor's own property. Vendor
    // 33 gets only the property.
    if (vendor != 33)
        text(" (designator \"" + loc + "\")");
    switch (vendor) {
    case 29:
        new_line();
        text("(property LOCK (string \"" + loc + "\"))");
        break;
    case 30:
        new_line();
        text("(property ALSPIN (string \"" + loc + "\"))");
        break;
    case 31:
        // This vendor wants the design name in front: location 12 in a design named top becomes
        // "top@12".
        new_line();
        text(std::string("(property CHIP_PIN_LC (string \"") + ctx->top_name + "@" + loc + "\"))");
        break;
    case 33:
    case 35:
        new_line();
        text("(property LOC (string \"" + loc + "\"))");
        break;
    default:
        break;
    }
}

// Null for a port that belongs to no bus.
edif_bus_member_t *bus_member(node_t *node)
{
    return static_cast<edif_bus_member_t *>(attribute_lookup(edif_state().bus_ports, node));
}

array_t *node_attributes(blif_model_t *model, node_t *node)
{
    return static_cast<array_t *>(attribute_lookup(model->node_attributes, node));
}

// Only the top model's ports get bus names, array ranges and pin locations; a submodel port gets
// its name, direction and attributes. The parenthesis stays open until the properties are written.
void edif_write_port(blif_model_t *model, node_t *node, int direction)
{
    bool top = model == ctx->top_model;
    edif_bus_member_t *member = top ? bus_member(node) : nullptr;
    open_line();
    std::string name = port_name(node);
    // The rename form keeps the original spelling as a string next to the legal identifier. It is
    // dropped when no_rename is set.
    if (member != nullptr && !edif_state().no_rename)
        text("port (rename " + name + " \"" + member->original + "\") (direction " + direction_name(direction) + ")");
    else
        text("port " + name + " (direction " + direction_name(direction) + ")");
    edif_write_properties(node_attributes(model, node));
    if (top) {
        if (member != nullptr) {
            edif_bus_t *bus = member->bus;
            // The range keeps the declared direction: a bus from 0 to 7 is written as [0:7] if
            // ascending and as [7:0] if not.
            int first = bus->ascending ? bus->lowest : bus->highest;
            int last = bus->ascending ? bus->highest : bus->lowest;
            new_line();
            text("(property PortFromArray (string \"" + bus->base + "[" + std::to_string(first) + ":" +
                 std::to_string(last) + "]\"))");
        }
        edif_pin_location_property(node, member != nullptr ? member->original : std::string());
    }
    close_paren();
}

// A bidirectional port is a primary input and a primary output linked as partners. The interface
// skips this half and lets the output half write the one INOUT port.
bool input_half(node_t *node)
{
    return node->type == PRIMARY_INPUT && edif_partner(node) != nullptr;
}

bool output_half(node_t *node)
{
    return node->type == PRIMARY_OUTPUT && edif_partner(node) != nullptr;
}

void edif_write_interface(blif_model_t *model)
{
    network_t *network = model->network;
    // Nets of instances are left out of both loops: they are inputs or outputs of the network only
    // because an instance drives or reads them, and are no ports of the cell.
    for (node_t *pi : io_nodes_of(network->pi))
        if (real_pi(network, pi) && !edif_instance_net(model, pi) && !input_half(pi))
            edif_write_port(model, pi, 6);
    // The partner test turns an ordinary output, code 8, into a bidirectional port, code 10.
    for (node_t *po : io_nodes_of(network->po))
        if (real_po(network, po) && !edif_instance_net(model, po))
            edif_write_port(model, po, output_half(po) ? 10 : 8);
}

// ---------------------------------------------------------------------------
// Primitive cells

void write_primitive_cell(const char *name, edif_used_cell_t *used)
{
    // The record holds either a latch or a node, and the ports are derived from that one user. The
    // library row supplies the pin names.
    cell_header(name);
    open_line();
    text("interface ");
    if (used->latch != nullptr) {
        latch_t *l = used->latch;
        const register_cell_row_t *row = edif_register_row(l);
        int type = l->synch_type;
        // Relies on the order of the type constants: every value up to LATCH_FALLING_EDGE is
        // treated as a clocked register.
        if (type <= LATCH_FALLING_EDGE) {
            port_line(row->q_pin, 8);
            port_line(row->d_pin, 6);
            port_line(row->clock_pin, 6);
            // Both are needed: a latch that uses an enable and a cell that has a pin for it.
            if (l->clkena != nullptr && row->enable_pin != nullptr)
                port_line(row->enable_pin, 6);
            auto pin = [](const char *p) {
                if (p != nullptr)
                    port_line(p, 6);
            };
            // The initial value code selects the asynchronous pins: 0 and 4 clear, 1 and 5 preset,
            // 6 both, 7 both and A3. latch_pins connects by the same codes, so a change here has
            // to be made there too, or nets would refer to undeclared ports.
            switch (l->initial_value) {
            case 1:
            case 5:
                pin(row->preset_pin);
                break;
            case 6:
                pin(row->preset_pin);
                pin(row->clear_pin);
                break;
            case 0:
            case 4:
                pin(row->clear_pin);
                break;
            case 7:
                pin(row->preset_pin);
                pin(row->clear_pin);
                port_line("A3", 6);
                break;
            default:
                break;
            }
        } else if (io_latch_is_tristate(type)) {
            // The direction comes from the library row, because the output pin of a tristate cell
            // need not be a plain output. Some rows have a second output, which write_driver uses
            // for reading the pad back.
            port_line(row->q_pin, row->q_direction);
            if (row->second_output_pin != nullptr)
                port_line(row->second_output_pin, 8);
            port_line(row->d_pin, 6);
            port_line(row->clock_pin, 6);
        } else {
            port_line(row->q_pin, 8);
            port_line(row->d_pin, 6);
        }
    } else {
        const gate_cell_row_t *row = edif_gate_row(used->node);
        port_line(row->output_pin, 8);
        // Kinds 0, 1, 4 and 5 have one input and 6 to 8 have several; other kinds declare no input
        // at all.
        if (row->kind == 0 || row->kind == 1 || row->kind == 4 || row->kind == 5) {
            port_line(row->input_pins[0], 6);
        } else if (row->kind >= 6 && row->kind <= 8) {
            // Bounded by both the node's fanins and the row's pin count: a node with 3 fanins on a
            // row of 4 inputs declares 3 ports.
            for (int i = 0; i < used->node->nin && i < row->inputs; i++)
                port_line(row->input_pins[i], 6);
        }
    }
    if (ctx->library->cell_message != nullptr)
        keyword_line(ctx->library->cell_message);
    // Closes interface, view and cell.
    closes(3);
}

// ---------------------------------------------------------------------------
// Interface-only cells of black boxes

void write_declared_cell(const char *name, blif_subckt_t *instance)
{
    cell_header(name);
    open_line();
    text("interface ");
    // Spellings of the formals from before legalisation, indexed like the actuals. Null if none
    // were kept for this instance.
    char **before = static_cast<char **>(attribute_lookup(edif_state().black_box_formals, instance));
    int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
    for (int i = 0; i < n; i++) {
        const char *formal = instance->formals[i];
        // A starred formal is the second half of a bidirectional one. It gets no port of its own
        // but changes the direction found below.
        if (formal == nullptr || formal[0] == '*')
            continue;
        node_t *actual = array_fetch(node_t *, instance->actuals, i);
        int direction;
        // Seen from the enclosing network, an output node is a value that leaves the logic and
        // enters the instance, so the port is an input. Any other bound node is driven by the
        // instance.
        if (actual != nullptr && actual->type == PRIMARY_OUTPUT) {
            direction = 6;
        } else if (actual != nullptr) {
            // With formals "io" and "*io" on one instance, "io" starts as an output and is then
            // raised to bidirectional.
            direction = 8;
            for (int j = 0; j < n; j++)
                if (instance->formals[j] != nullptr && instance->formals[j][0] == '*' &&
                    std::strcmp(instance->formals[j] + 1, formal) == 0)
                    direction = 10;
        } else if (instance->kind == 2) {
            // An unconnected formal of a kind 2 instance is left out of the interface.
            continue;
        } else {
            // With no actual to judge by, the stored flag decides; without one the port is an
            // input.
            int flag = instance->directions != nullptr && i < array_n(instance->directions)
                           ? array_fetch(int, instance->directions, i)
                           : 0;
            direction = flag ? 8 : 6;
        }
        const char *original = before != nullptr ? before[i] : nullptr;
        open_line();
        // Only names with "<" are kept as a rename, so a bus bit such as d<3> stays recognisable
        // under its legal identifier.
        if (original != nullptr && std::strchr(original, '<') != nullptr && !edif_state().no_rename)
            text(std::string("port (rename ") + formal + " \"" + original + "\") (direction " +
                 direction_name(direction) + ")");
        else
            text(std::string("port ") + formal + " (direction " + direction_name(direction) + ")");
        close_paren();
    }
    // Matches the cell header's two parentheses and the interface.
    closes(3);
}

// ---------------------------------------------------------------------------
// ACTgen request files

std::string attribute_text(blif_subckt_t *instance, const char *name)
{
    // An absent attribute and one without text both give an empty string, so a request file then
    // has the keyword with nothing after the colon. The name has to match in case.
    if (instance->attributes == nullptr)
        return "";
    for (int i = 0; i < array_n(instance->attributes); i++) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, instance->attributes, i);
        if (a->name != nullptr && std::strcmp(a->name, name) == 0)
            return a->text != nullptr ? a->text : "";
    }
    return "";
}

// Tells whether a control is used: 1 if the formal exists and is connected, 2 if it is absent or
// left open. Formal names are matched without regard to case.
int polarity(blif_subckt_t *instance, const char *formal)
{
    int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
    for (int i = 0; i < n; i++)
        if (instance->formals[i] != nullptr && strcasecmp(instance->formals[i], formal) == 0 &&
            array_fetch(node_t *, instance->actuals, i) != nullptr)
            return 1;
    return 2;
}

void write_actgen_files()
{
    const char *path = ctx->output_path;
    // The request files go next to the netlist, so without a path, or with "-" as the path, there
    // is no place for them.
    if (path == nullptr || std::strcmp(path, "-") == 0)
        return;
    int f = ctx->part_family;
    // Families other than 100, 120 and 140 are written as ACT2.
    const char *family = f == 100 ? "ACT1" : f == 120 ? "ACT3" : f == 140 ? "3200DX" : "ACT2";
    std::string dir = path;
    // A backslash is looked for first and a slash only if there is none. "out/top.edf" gives
    // "out"; a bare file name gives an empty directory and a relative path below.
    size_t cut = dir.rfind('\\');
    if (cut == std::string::npos)
        cut = dir.rfind('/');
    dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);
    hash_gen_t *gen = hash_table_gen_start_ordered(ctx->declared_cells);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_subckt_t *instance = static_cast<blif_subckt_t *>(value);
        // Of the declared cells only kind 2 instances whose LPMTYPE is a counter or an adder get a
        // request; the type is compared without case.
        if (instance->kind != 2)
            continue;
        std::string type = attribute_text(instance, "LPMTYPE");
        bool counter = strcasecmp(type.c_str(), "LPM_COUNTER") == 0;
        bool adder = strcasecmp(type.c_str(), "LPM_ADD_SUB") == 0;
        if (!counter && !adder)
            continue;
        // The cell name comes from the design: it may name no other
        // directory than the netlist's.
        std::string name = static_cast<const char *>(key);
        for (char &c : name)
            if (c == '/' || c == '\\')
                c = '_';
        // Done after the separators are replaced: "../x" first becomes ".._x" and then "_._x",
        // which stays in the netlist's directory and is no hidden file.
        if (!name.empty() && name[0] == '.')
            name[0] = '_';
        std::string file = dir.empty() ? name + ".gen" : dir + "/" + name + ".gen";
        FILE *fp = create_output_file(file.c_str());
        std::fprintf(fp, "FAM:%s\n", family);
        std::fprintf(fp, "OUTFORMAT:EDIF\n");
        std::fprintf(fp, "LPMTYPE:%s\n", type.c_str());
        if (counter) {
            std::fprintf(fp, "LPM_HINT:BCNT\n");
            std::fprintf(fp, "WIDTH:%s\n", attribute_text(instance, "WIDTH").c_str());
            std::fprintf(fp, "DIRECTION:%s\n", attribute_text(instance, "DIRECTION").c_str());
            std::fprintf(fp, "CLK_EDGE:RISE\n");
            // This and the similar lines below pass 1 for a connected control and 2 for an unused
            // one.
            std::fprintf(fp, "EN_POLARITY:%d\n", polarity(instance, "Enable"));
            std::fprintf(fp, "CLR_POLARITY:%d\n", polarity(instance, "Aclr"));
            std::fprintf(fp, "LD_POLARITY:%d\n", polarity(instance, "Sload"));
            std::fprintf(fp, "TCNT_POLARITY:2\n");
        } else {
            std::fprintf(fp, "LPM_HINT:%s\n", attribute_text(instance, "LPM_HINT").c_str());
            std::fprintf(fp, "WIDTH:%s\n", attribute_text(instance, "WIDTH").c_str());
            std::fprintf(fp, "CI_POLARITY:%d\n", polarity(instance, "Cin"));
            std::fprintf(fp, "CO_POLARITY:%d\n", polarity(instance, "Cout"));
        }
        close_output_stream(fp);
    }
    hash_table_gen_free(gen);
}

// ---------------------------------------------------------------------------
// Model cells

struct cell_writer_t {
    // Working state for one cell, built afresh by write_model_cell, so net names need to be unique
    // only within their cell.
    blif_model_t *model;
    network_t *network;
    bool top;
    bool padded;     // the top cell with pad mode
    bool xilinx_pads; // and Xilinx pad instances
    // Instance and formal pairs already written in the current net; write_net empties it for each
    // net.
    std::vector<std::pair<blif_subckt_t *, std::string>> written_pins;
    std::set<std::string> net_names; // upper case: EDIF names ignore case
    std::map<node_t *, std::vector<latch_t *>> latch_users; // latch pin -> latches, in latch-list order
};

// A net name not yet used in the cell: the two halves of a bidirectional
// port inside a submodel can otherwise both come out as the port's name.
std::string fresh_net_name(cell_writer_t &w, const std::string &name)
{
    // With "a" and "A_1" already used, a request for "a" gives "a_2", because the comparison is
    // made in upper case while the spelling asked for is kept.
    std::string candidate = name;
    for (int k = 1; w.net_names.count(upper(candidate)) != 0; k++)
        candidate = name + "_" + std::to_string(k);
    w.net_names.insert(upper(candidate));
    return candidate;
}

// For pin Q of instance u1 this gives (portRef Q  (instanceRef u1)). Without an instance
// reference, as in port_ref, the name means a port of the cell being written.
std::string instance_ref(const std::string &pin, const std::string &instance)
{
    return "(portRef " + pin + "  (instanceRef " + instance + "))";
}

void ref_line(const std::string &ref)
{
    new_line();
    text(ref);
}

// A port of the cell, or its Xilinx pad instance.
void port_ref(cell_writer_t &w, node_t *port)
{
    // With pad instances the top cell has no ports, so a net must end at the pad. Both tables are
    // filled while the instances are written, which is why nets come later.
    if (w.xilinx_pads) {
        const char *pad = static_cast<const char *>(attribute_lookup(edif_state().xilinx_pad_instance, port));
        const char *cell = static_cast<const char *>(attribute_lookup(edif_state().xilinx_pad_cell, port));
        if (pad != nullptr && cell != nullptr) {
            // The cell name serves as the pin name: each of the pad cells has one port named like
            // itself, for example IPAD on cell IPAD.
            ref_line(instance_ref(cell, pad));
            return;
        }
    }
    ref_line("(portRef " + port_name(port) + ")");
}

// Writes each pin of the instance that is bound to this node. One node may be bound to several
// formals, so the loop does not stop at the first.
void instance_pins(cell_writer_t &w, blif_subckt_t *instance, node_t *node)
{
    int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
    for (int i = 0; i < n; i++) {
        if (array_fetch(node_t *, instance->actuals, i) != node || instance->formals[i] == nullptr)
            continue;
        std::string formal = instance->formals[i];
        if (!formal.empty() && formal[0] == '*')
            formal.erase(0, 1);
        // "io" and "*io" are the same pin once the star is gone, and an instance can be reached
        // through more than one node of a net. The pair is remembered so the pin joins the net
        // once.
        bool seen = false;
        for (auto &p : w.written_pins)
            if (p.first == instance && p.second == formal)
                seen = true;
        if (seen)
            continue;
        w.written_pins.emplace_back(instance, formal);
        ref_line(instance_ref(formal, instance->instance_name != nullptr ? instance->instance_name : ""));
    }
}

// The instance pins of a net: its own instance, then the others sharing it.
void net_instance_pins(cell_writer_t &w, node_t *node)
{
    // The owner may also be in the shared list; instance_pins filters the repeat through
    // written_pins.
    blif_subckt_t *own = static_cast<blif_subckt_t *>(attribute_lookup(w.model->table, node));
    if (own != nullptr)
        instance_pins(w, own, node);
    array_t *shared = static_cast<array_t *>(attribute_lookup(instance_shared_nets(), node));
    if (shared != nullptr)
        for (int i = 0; i < array_n(shared); i++)
            instance_pins(w, array_fetch(blif_subckt_t *, shared, i), node);
}

const char *latch_instance(latch_t *l)
{
    return l->instance_name != nullptr ? l->instance_name : "";
}

// Several tristate cells may drive one net, so all latches are searched for this output. The
// caller passes the one it has already written as except, or null.
void tristate_q_pins(network_t *network, node_t *node, latch_t *except)
{
    for (latch_t *l : io_latches_of(network))
        if (l != except && io_latch_is_tristate(l->synch_type) && l->latch_output == node && l->cell != nullptr)
            ref_line(instance_ref(edif_register_row(l)->q_pin, latch_instance(l)));
}

// The pad cell's instance is named after the node's net, hence edif_net_name as instance name.
// Does nothing for null or a node without a cell.
void pad_input_pin(node_t *node)
{
    if (node != nullptr && node->cell != nullptr)
        ref_line(instance_ref(edif_gate_row(node)->input_pins[0], edif_net_name(node)));
}

// Writes the source side of a net. A primary input can stand for a latch output, an instance pin,
// the input half of a bidirectional pad or a real port, and the tests are made in that order; each
// returns so that one source is not written again as another.
void write_driver(cell_writer_t &w, node_t *node)
{
    network_t *network = w.network;
    edif_state_t &s = edif_state();
    if (node->type == PRIMARY_INPUT) {
        latch_t *latch = latch_from_node(node);
        if (latch != nullptr) {
            if (latch->cell != nullptr)
                ref_line(instance_ref(edif_register_row(latch)->q_pin, latch_instance(latch)));
            // A tristate output can share its net with other tristate cells and with instance
            // pins, so these are added as further drivers.
            if (io_latch_is_tristate(latch->synch_type)) {
                tristate_q_pins(network, node, latch);
                net_instance_pins(w, node);
            }
            return;
        }
        if (edif_instance_net(w.model, node)) {
            net_instance_pins(w, node);
            tristate_q_pins(network, node, nullptr);
            return;
        }
        // The input half of a bidirectional port takes its value from the pad cell, not from a
        // port. This holds if the library's pad mode says so or if the pad was placed below the
        // top.
        node_t *partner = edif_partner(node);
        bool below = partner != nullptr && attribute_lookup(s.pads_below, partner) != nullptr;
        if ((partner != nullptr && ctx->library_pad_mode == 432) || below) {
            // Looks through the output half to what drives it. If that is a tristate cell, the
            // cell also contains the input path, and its second output pin is the source;
            // otherwise the input half's own cell is.
            node_t *d = partner->nin > 0 ? partner->fanin[0] : nullptr;
            latch_t *t = d != nullptr && d->type == PRIMARY_INPUT ? latch_from_node(d) : nullptr;
            if (t != nullptr && io_latch_is_tristate(t->synch_type)) {
                if (t->cell != nullptr && edif_register_row(t)->second_output_pin != nullptr)
                    ref_line(instance_ref(edif_register_row(t)->second_output_pin, latch_instance(t)));
            } else if (node->cell != nullptr) {
                ref_line(instance_ref(edif_gate_row(node)->output_pin, edif_net_name(node)));
            }
            return;
        }
        // Without pads the port drives the net directly. With pads it is the output of the input's
        // pad cell, or the port or its pad instance if the input has no cell.
        if (!w.padded)
            ref_line("(portRef " + port_name(node) + ")");
        else if (node->cell != nullptr)
            ref_line(instance_ref(edif_gate_row(node)->output_pin, edif_net_name(node)));
        else
            port_ref(w, node);
        return;
    }
    if (node->cell == nullptr)
        return;
    const gate_cell_row_t *row = edif_gate_row(node);
    // When the library has named constant nets, nodes of kinds 2 and 3 add no instance pin to the
    // net.
    if ((row->kind == 2 || row->kind == 3) && ctx->library->const1_net != nullptr)
        return;
    ref_line(instance_ref(row->output_pin, edif_net_name(node)));
}

void write_loads(cell_writer_t &w, node_t *node, int depth);

void latch_pins(cell_writer_t &w, node_t *po)
{
    // The map built in write_model_cell spares a scan of all latches per net. A node that feeds no
    // latch is simply not in it.
    auto users = w.latch_users.find(po);
    if (users == w.latch_users.end())
        return;
    for (latch_t *l : users->second) {
        const register_cell_row_t *row = edif_register_row(l);
        if (row == nullptr)
            continue;
        std::string name = latch_instance(l);
        auto pin = [&](const char *p) {
            if (p != nullptr)
                ref_line(instance_ref(p, name));
        };
        int type = l->synch_type;
        // The tests are independent and not exclusive, because one node may feed several pins of
        // the same register, for instance data and enable.
        if (type <= LATCH_FALLING_EDGE) {
            if (l->latch_input == po)
                pin(row->d_pin);
            if (l->control == po)
                pin(row->clock_pin);
            if (l->clkena == po)
                pin(row->enable_pin);
            // The first asynchronous signal goes to the pin its code demands; init2 below goes to
            // clear. For code 6 init is thus the preset and init2 the clear, and both ports were
            // declared by write_primitive_cell.
            if (l->init == po) {
                int code = l->initial_value;
                if (code == 0 || code == 4)
                    pin(row->clear_pin);
                else if (code == 1 || code == 5 || code == 6)
                    pin(row->preset_pin);
                else if (code == 7) {
                    pin(row->preset_pin);
                    pin("A3");
                }
            }
            if (l->init2 == po)
                pin(row->clear_pin);
        } else if (io_latch_is_tristate(type)) {
            if (l->latch_input == po)
                pin(row->d_pin);
            if (l->control == po)
                pin(row->clock_pin);
        } else if (type == LATCH_KEEP) {
            if (l->latch_input == po)
                pin(row->d_pin);
        }
    }
}

// Writes the reading side of a net: instance pins, latch pins, gate inputs and output ports. For a
// bidirectional port it goes on with the readers of the input half, since port and readback are
// then one net.
void write_loads(cell_writer_t &w, node_t *node, int depth)
{
    network_t *network = w.network;
    edif_state_t &s = edif_state();
    // Limits the recursion through partners: depths 0, 1 and 2 are written, so halves that lead
    // back to each other cannot recurse for ever.
    if (depth > 2)
        return;
    for (node_t *f : edif_fanouts(node)) {
        if (f->type == PRIMARY_OUTPUT && edif_instance_net(w.model, f)) {
            net_instance_pins(w, f);
            continue;
        }
        if (!real_po(network, f)) {
            // An output that is no real port is the end of a latch connection, so the latch pins
            // are written in its place.
            if (f->type == PRIMARY_OUTPUT) {
                latch_pins(w, f);
            } else if (f->cell != nullptr) {
                const gate_cell_row_t *row = edif_gate_row(f);
                if (row->kind >= 4 && row->kind <= 8)
                    for (int i = 0; i < f->nin && i < row->inputs; i++)
                        if (f->fanin[i] == node)
                            ref_line(instance_ref(row->input_pins[i], edif_net_name(f)));
            }
            continue;
        }
        node_t *partner = edif_partner(f);
        // An output with a pad cell has its own net from pad to port, which has_net allows and
        // write_net writes. This net ends at the pad's input.
        if (f->cell != nullptr) {
            pad_input_pin(f);
        } else {
            port_ref(w, f);
            if (partner != nullptr) {
                // An unbuffered bidirectional port has no pad between its halves, so the partner's
                // readers belong to this net.
                if (edif_in(s.no_buffer, f))
                    write_loads(w, partner, depth + 1);
                else if ((ctx->library_pad_mode == 432 && edif_in(s.pads_below, f)) ||
                         (w.padded && ctx->pad_mode == 433))
                    pad_input_pin(partner);
            }
        }
        // The same continuation for a cell without pads. Ports marked no_buffer are excluded here
        // because the branch above already handled them, and those with pads below read through
        // the pad instead.
        if (!w.padded && partner != nullptr && !(ctx->library_pad_mode == 432 && edif_in(s.pads_below, f)) &&
            !edif_in(s.no_buffer, f))
            write_loads(w, partner, depth + 1);
    }
}

// Decides whether a node gets a net of its own. It has to agree with write_loads: a signal written
// there as part of its partner's net must be refused here, or its pins would appear in two nets.
bool has_net(cell_writer_t &w, node_t *node)
{
    edif_state_t &s = edif_state();
    // An output is normally part of its driver's net. Only a pad cell between driver and port
    // makes a second net necessary.
    if (node->type == PRIMARY_OUTPUT)
        return w.padded && node->cell != nullptr && real_po(w.network, node);
    if (input_half(node)) {
        node_t *partner = edif_partner(node);
        // Without pads the readers of the input half were joined to the output half's net.
        if (!w.padded && !(ctx->library_pad_mode == 432 && attribute_lookup(s.pads_below, partner) != nullptr))
            return false;
        if (edif_in(s.no_buffer, node))
            return false;
        if (ctx->library_pad_mode == 432 && edif_in(s.pad_marked, partner))
            return false;
    }
    // A signal nobody reads gets no net.
    return node_num_fanout(node) > 0;
}

// Opens the net and its joined list and leaves both parentheses open for the caller.
void net_header(cell_writer_t &w, std::string name, const edif_bus_member_t *member, std::string rename_name)
{
    // Only the identifier that is really written is made unique and recorded; the original inside
    // the rename is a string and may repeat.
    if (member != nullptr && !edif_state().no_rename)
        rename_name = fresh_net_name(w, rename_name);
    else
        name = fresh_net_name(w, name);
    open_line();
    if (member != nullptr && !edif_state().no_rename)
        text("net (rename " + rename_name + " \"" + member->original + "\") ");
    else
        text("net " + name + " ");
    open_paren();
    text("joined");
}

void write_net(cell_writer_t &w, node_t *node)
{
    network_t *network = w.network;
    std::string name = node->type == PRIMARY_OUTPUT ? port_name(node) : edif_net_name(node);
    const edif_bus_member_t *member = nullptr;
    std::string rename_name = name;
    // In a padded top cell a bus bit may need its original name on the net itself.
    if (w.padded && node->type == PRIMARY_INPUT && real_pi(network, node) && !edif_instance_net(w.model, node)) {
        int outputs = 0;
        node_t *only = nullptr;
        for (node_t *f : edif_fanouts(node))
            if (real_po(network, f)) {
                outputs++;
                only = f;
            }
        // If the input feeds exactly one real output without a pad cell, and that output is a bus
        // bit, the output's name is preferred. With two or more such outputs there is no single
        // candidate, and the input's own bus name is used if it has no cell.
        if (outputs == 1 && only->cell == nullptr && bus_member(only) != nullptr)
            member = bus_member(only);
        else if (node->cell == nullptr && bus_member(node) != nullptr)
            member = bus_member(node);
    }
    net_header(w, name, member, rename_name);
    w.written_pins.clear();
    write_driver(w, node);
    // For a padded output the net runs from the pad cell to the port. In pad mode 433 the input
    // pad of a bidirectional port is joined at the same point.
    if (node->type == PRIMARY_OUTPUT) {
        node_t *partner = edif_partner(node);
        if (partner != nullptr && ctx->pad_mode == 433)
            pad_input_pin(partner);
        port_ref(w, node);
    } else {
        write_loads(w, node, 0);
    }
    // Closes the joined list first, because properties belong to the net and not to the list.
    close_paren();
    edif_write_properties(static_cast<array_t *>(attribute_lookup(edif_state().net_attributes, node)));
    close_paren();
}

// Leaves the instance open, so callers can add properties; each has to call close_paren
// afterwards.
void write_instance_line(const std::string &name, const char *cell)
{
    open_line();
    text("instance " + name + " (viewref view_1 (cellRef " + cell + "))");
}

void hdl_source(const char *file, int line)
{
    // Without a file name there is no property. Otherwise the text has the form "a.vhd : 12".
    if (file == nullptr)
        return;
    new_line();
    text(std::string("(property HDL_SOURCE (string \"") + file + " : " + std::to_string(line) + "\"))");
}

void write_model_cell(blif_model_t *model)
{
    // Writes the whole cell of one model: interface, then instances, then nets. The order matters
    // beyond syntax, since writing the pad instances fills the tables through which nets find
    // them.
    cell_writer_t w{model, model->network, model == ctx->top_model, false, false, {}, {}, {}};
    for (latch_t *l : io_latches_of(model->network))
        for (node_t *pin : {l->latch_input, l->control, l->clkena, l->init, l->init2}) {
            if (pin == nullptr)
                continue;
            std::vector<latch_t *> &users = w.latch_users[pin];
            // One node can feed two pins of a latch, yet the latch is listed once, because
            // latch_pins tests all pins itself. Comparing with the last entry is enough, as
            // latches are handled one after another.
            if (users.empty() || users.back() != l)
                users.push_back(l);
        }
    // Pads belong to the top cell alone; submodels keep plain ports even when the design is
    // written with pads.
    w.padded = w.top && ctx->pad_mode != 0;
    w.xilinx_pads = w.padded && ctx->xilinx;
    network_t *network = model->network;
    edif_state_t &s = edif_state();
    if (w.xilinx_pads) {
        // The pad cells are defined before the top cell that refers to them. Each port faces the
        // inside of the chip: an input pad has an output port.
        const char *pads[3][2] = {{"IPAD", "OUTPUT"}, {"OPAD", "INPUT"}, {"IOPAD", "INOUT"}};
        for (auto &p : pads) {
            cell_header(p[0]);
            open_line();
            text("interface");
            open_line();
            text(std::string("port ") + p[0] + " (direction " + p[1] + ")");
            // Closes port, interface, view and cell.
            closes(4);
        }
    }
    cell_header(network_name(network));
    open_line();
    text("interface");
    // A top cell with pad instances has an empty interface; its connections to the outside are the
    // pads.
    if (!w.xilinx_pads)
        edif_write_interface(model);
    if (w.top && ctx->xilinx && s.optimize >= 1 && s.optimize <= 4) {
        bool given = false;
        if (model->attributes != nullptr)
            for (int i = 0; i < array_n(model->attributes); i++) {
                // An optimize attribute given in the design wins over the option.
                blif_attrib_t *a = array_fetch(blif_attrib_t *, model->attributes, i);
                if (a->type == 1 && a->name != nullptr && std::strcmp(a->name, "optimize") == 0)
                    given = true;
            }
        if (!given) {
            const char *levels[] = {"", "balance", "speed", "area", "off"};
            if (model->attributes == nullptr)
                model->attributes = array_new(sizeof(blif_attrib_t *), 1);
            blif_attrib_t *a = static_cast<blif_attrib_t *>(zalloc(sizeof(blif_attrib_t)));
            a->name = dup_string("optimize");
            // The option indexes the table, so 2 gives "speed"; index 0 is only a filler, as the
            // range test above starts at 1. The new attribute is added to the model and stays
            // there after the write.
            a->text = dup_string(levels[s.optimize]);
            a->type = 1;
            array_insert_last(blif_attrib_t *, model->attributes, a);
        }
    }
    edif_write_properties(model->attributes);
    if (w.top && (ctx->library->vendor_code == 31 || ctx->library->vendor_code == 37))
        device_property();
    close_paren();

    open_line();
    text("contents");
    // Pad instances of the Xilinx top cell.
    if (w.xilinx_pads) {
        auto pad = [&](node_t *port, const char *cell) {
            char *name = unique_net_name(network, port->name, "_pad");
            // Recorded before any net is written: port_ref finds the pad through these two tables.
            edif_put(&s.xilinx_pad_instance, port, name);
            // The value is a string literal behind a cast, so it may be neither changed nor freed.
            edif_put(&s.xilinx_pad_cell, port, const_cast<char *>(cell));
            write_instance_line(name, cell);
            edif_write_properties(node_attributes(model, port));
            edif_bus_member_t *member = bus_member(port);
            edif_pin_location_property(port, member != nullptr ? member->original : std::string());
            close_paren();
        };
        // The same choice of ports as in edif_write_interface, so a bidirectional port gives one
        // IOPAD and not two pads.
        for (node_t *pi : io_nodes_of(network->pi))
            if (real_pi(network, pi) && !edif_instance_net(model, pi) && !input_half(pi))
                pad(pi, "IPAD");
        for (node_t *po : io_nodes_of(network->po))
            if (real_po(network, po) && !edif_instance_net(model, po))
                pad(po, output_half(po) ? "IOPAD" : "OPAD");
    }
    // Each instance takes its output net's name. write_driver and write_loads build their
    // references from that same name, so both must go on using edif_net_name.
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (node->cell == nullptr)
            continue;
        write_instance_line(edif_net_name(node), edif_gate_row(node)->cell_name);
        close_paren();
    }
    for (latch_t *l : io_latches_of(network)) {
        int type = l->synch_type;
        if (l->cell == nullptr || !(type <= LATCH_FALLING_EDGE || io_latch_is_tristate(type) || type == LATCH_KEEP))
            continue;
        const char *before = static_cast<const char *>(attribute_lookup(s.latch_names, l));
        const char *cell = edif_register_row(l)->cell_name;
        // The earlier name is kept as a rename only if it differs by more than case, since EDIF
        // names ignore case.
        if (before != nullptr && strcasecmp(before, latch_instance(l)) != 0 && !s.no_rename) {
            open_line();
            text(std::string("instance (rename ") + latch_instance(l) + " \"" + before +
                 "\") (viewref view_1 (cellRef " + cell + "))");
        } else {
            write_instance_line(latch_instance(l), cell);
        }
        hdl_source(l->source_file, l->source_line);
        edif_write_properties(l->attributes);
        close_paren();
    }
    // Instances are stored with the model they call, not with the one that contains them. All
    // models but the top are therefore searched for instances whose parent is this cell.
    for (blif_model_t *m : io_models_of(ctx->models)) {
        if (m == ctx->top_model || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            if (instance->removed || instance->parent == nullptr || model->name == nullptr ||
                std::strcmp(instance->parent, model->name) != 0)
                continue;
            // A model with a network is written under the network's name, so the reference has to
            // use it too; a black box is known by the instance's model name.
            const char *cell = m->network != nullptr ? network_name(m->network) : instance->model;
            write_instance_line(instance->instance_name != nullptr ? instance->instance_name : "", cell);
            hdl_source(instance->source_file, instance->source_line);
            edif_write_properties(instance->attributes);
            close_paren();
        }
    }
    for (node_t *node : io_nodes_of(network->nodes))
        if (has_net(w, node))
            write_net(w, node);
    // The nets between a port and its input pad cell have no node in the network that could carry
    // them, so they are written from this table.
    if (w.padded && ctx->input_pad_nets != nullptr) {
        hash_gen_t *gen = hash_table_gen_start_ordered(ctx->input_pad_nets);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value)) {
            node_t *port = static_cast<node_t *>(key);
            // Bidirectional and unbuffered ports are connected through other nets already.
            if (input_half(port) || edif_in(s.no_buffer, port))
                continue;
            edif_bus_member_t *member = bus_member(port);
            net_header(w, port_name(port), member, port_name(port));
            port_ref(w, port);
            pad_input_pin(port);
            // Ends the joined list and the net that net_header opened.
            closes(2);
        }
        hash_table_gen_free(gen);
    }
    // Closes contents, view and cell.
    closes(3);
}

// Writes a cell only after the cells it uses. The pending count of a model is the number of its
// instances whose models are still to be written; it drops as they are handled, and a model is
// ready at 0 or below.
void write_model_cells()
{
    std::vector<blif_model_t *> models = io_models_of(ctx->models);
    std::vector<bool> written(models.size(), false);
    auto handle = [&](size_t i) {
        blif_model_t *m = models[i];
        if (m->network != nullptr)
            write_model_cell(m);
        // Done for models without a network as well: they have no cell here, but their callers
        // still wait for them. A parent that is not in the table ends the program.
        if (m->callers != nullptr)
            for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
                blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
                void *parent = nullptr;
                if (instance->parent == nullptr || !hash_table_lookup(ctx->models, instance->parent, &parent))
                    edif_assert_failed(__LINE__);
                static_cast<blif_model_t *>(parent)->pending--;
            }
        ctx->models_left--;
        written[i] = true;
    };
    while (ctx->models_left > 0) {
        bool any = false;
        for (size_t i = 0; i < models.size(); i++)
            if (!written[i] && models[i]->pending <= 0) {
                // handle may make a later model ready within the same pass, so a few passes are
                // usually enough.
                handle(i);
                any = true;
            }
        // A cycle of instances: the rest in table order, never a hang.
        if (!any)
            for (size_t i = 0; i < models.size(); i++)
                if (!written[i]) {
                    handle(i);
                    // Only one model is forced before the normal search resumes, because writing
                    // it may free the rest of the cycle.
                    break;
                }
    }
}

// ---------------------------------------------------------------------------
// Tables of the write

void free_used_cells(hash_table_t *table)
{
    if (table == nullptr)
        return;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key = nullptr;
    void *value = nullptr;
    // The records are C++ objects and need delete, unlike the strings in free_string_values.
    while (hash_table_gen_next(gen, &key, &value))
        delete static_cast<edif_used_cell_t *>(value);
    hash_table_gen_free(gen);
    hash_table_free(table);
}

void free_declared_cells(hash_table_t *table)
{
    if (table == nullptr)
        return;
    // The copies are collected and freed after the table, so a key that points into one stays
    // readable as long as the table exists.
    std::vector<blif_subckt_t *> copies;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        copies.push_back(static_cast<blif_subckt_t *>(value));
    hash_table_gen_free(gen);
    hash_table_free(table);
    for (blif_subckt_t *c : copies)
        blif_subckt_free(c);
}

// For tables whose values come from malloc. The keys are left alone; in input_pad_nets they are
// nodes of the network.
void free_string_values(hash_table_t *table)
{
    if (table == nullptr)
        return;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value))
        std::free(value);
    hash_table_gen_free(gen);
    hash_table_free(table);
}

// owners: formal-name array -> its length.
void free_formal_copies(hash_table_t *owners)
{
    // The table is keyed by the array, not by the instance, because an instance and its defining
    // copy can share one array. Each array is thus freed once.
    hash_gen_t *gen = hash_table_gen_start(owners);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        char **names = static_cast<char **>(key);
        // The length was stored as an integer in the value pointer and is no address.
        long n = (long)(intptr_t)value;
        for (long i = 0; i < n; i++)
            std::free(names[i]);
        std::free(names);
    }
    hash_table_gen_free(gen);
}

blif_model_t *find_top(blif_design_t *design)
{
    // Null if no model owns the design's network; write_edif then returns before it has written
    // anything.
    for (blif_model_t *m : io_models_of(design->models))
        if (m->network != nullptr && m->network == design->network)
            return m;
    return nullptr;
}

// Q_0 becomes Q0, A__1 becomes A_1.
void drop_underscore_before_digit(char *name)
{
    // Works in place: the write index never passes the read index, since characters are only
    // dropped. Only an underscore directly before a digit goes, so the first of two is kept.
    size_t n = std::strlen(name);
    size_t k = 0;
    for (size_t i = 0; i < n; i++) {
        if (name[i] == '_' && i + 1 < n && std::isdigit((unsigned char)name[i + 1]))
            continue;
        name[k++] = name[i];
    }
    name[k] = '\0';
}

// Whatever way the write ends (message 480 ends the compile from inside
// it), the write-wide state goes and the other writers find the instance
// marking as they expect it.
struct write_guard_t {
    ~write_guard_t()
    {
        edif_state_reset();
        instance_shared_nets_free();
        mark_instance_nets_set_shared(0);
        ctx = nullptr;
    }
};

} // namespace

// Writes the complete netlist. The design is changed on the way: models are prepared and
// legalised, formals and names are rewritten. Without a design, a vendor library or a top model it
// returns with nothing written.
void write_edif(FILE *stream, blif_design_t *design, constraint_t *constraints, int part_family, int vendor_code,
                int io_buffers, const char *output_file, int clock_buffer_limit, int edif_optimize)
{
    if (design == nullptr || design->network == nullptr)
        return;
    const vendor_library_t *table = vendor_library_default(vendor_code);
    if (table == nullptr)
        return; // no target writes EDIF for a vendor without a library
    edif_state_reset();
    edif_state_t &s = edif_state();
    // Declared after the reset and before the first early return that follows ctx being set, so
    // each later exit clears the shared state. It is destroyed after the context, which is why it
    // only nulls ctx and does not read it.
    write_guard_t guard;
    edif_context_t context{};
    ctx = &context;
    // A private copy, because the family widths and the pad mode are changed below and the shared
    // table has to stay as it is.
    vendor_library_t library = *table;
    context.library = &library;
    context.models = design->models;
    context.output_path = output_file;
    context.constraints = constraints;
    context.stream = stream;
    context.part_family = part_family;
    context.clock_buffer_limit = clock_buffer_limit;
    context.top_network = design->network;
    context.top_model = find_top(design);
    if (context.top_model == nullptr)
        return;
    // 1. Library, Altera LPM constants, Xilinx family widths.
    mark_instance_nets_set_shared(1);
    if (vendor_code == 31)
        altera_lpm_width_check(design->models);
    if (vendor_code == 33) {
        s.optimize = edif_optimize;
        context.xilinx = 1;
        vendor_library_set_xilinx_family(&library, part_family);
        // For this family bus names are written without the rename form throughout the netlist.
        if (part_family == 60)
            s.no_rename = 1;
    }
    // 2. Pad mode.
    context.library_pad_mode = library.pad_mode;
    // The library's own pad mode was saved just before, as the writers need both: library_pad_mode
    // says how the library builds pads, pad_mode whether this write inserts them.
    if (!io_buffers)
        library.pad_mode = 0;
    context.pad_mode = library.pad_mode;
    // 3, 4. Output wrap, instance nets, cell tables, pads, constant nets.
    io_set_line_wrap("\n", 777);
    hash_table_foreach(design->models, mark_instance_nets_cb, design->models);
    for (blif_model_t *m : io_models_of(design->models))
        edif_keep_port_names(m);
    context.used_cells = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    context.declared_cells = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    // Without pads these tables stay null, and the later steps test for that.
    if (context.pad_mode != 0) {
        context.input_pad_nets = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        if (vendor_library_has_clock_pad(&library)) {
            context.clock_buffers = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
            collect_bufg_constraints(&context);
        }
    }
    if (library.const1_net != nullptr) {
        context.constant_nets = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
        // A non-zero result means the key was already present. In the new table this can only
        // happen if both constants have the same name.
        if (hash_table_insert(context.constant_nets, library.const1_net, nullptr))
            edif_assert_failed(__LINE__);
        if (hash_table_insert(context.constant_nets, library.const0_net, nullptr))
            edif_assert_failed(__LINE__);
    }
    // 5. Global set/reset.
    if (vendor_code == 33 || vendor_code == 35)
        edif_global_set_reset(&context, vendor_code);
    // 6. Formals of black-box .subckt instances before legalisation.
    hash_table_t *formal_counts = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    // Legalisation overwrites the formals, so their first spelling has to be copied now;
    // write_declared_cell uses it for renames.
    for (blif_model_t *m : io_models_of(design->models)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            if (instance->kind != 0 || instance->actuals == nullptr)
                continue;
            int n = array_n(instance->actuals);
            // At least one slot is allocated, so an instance without actuals still has a valid
            // array to register.
            char **copy = zalloc_n<char *>((size_t)(n > 0 ? n : 1));
            for (int i = 0; i < n; i++)
                copy[i] = instance->formals[i] != nullptr ? dup_string(instance->formals[i]) : nullptr;
            edif_put(&s.black_box_formals, instance, copy);
            hash_table_insert(formal_counts, instance, (void *)(intptr_t)n);
        }
    }
    // 7. Pads below the top; 8. preparation and clock buffers.
    mark_hierarchical_pads(&context);
    // All models are prepared before clock buffers are inserted and before any is legalised; the
    // passes must stay separate.
    hash_table_foreach_ordered(design->models, edif_prepare_model_cb, &context);
    if (context.pad_mode != 0)
        insert_clock_buffers(&context);
    // 9. Gate fixes, pads, names and binding.
    hash_table_foreach_ordered(design->models, edif_legalize_model_cb, &context);
    // 10. Cell names.
    edif_unique_cell_names(&context);
    for (blif_model_t *m : io_models_of(design->models)) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
            // Only kinds 1 and 2 are changed; the .subckt instances of kind 0 keep their digits as
            // legalised.
            if ((instance->kind != 1 && instance->kind != 2) || instance->actuals == nullptr)
                continue;
            for (int i = 0; i < array_n(instance->actuals); i++)
                if (instance->formals[i] != nullptr)
                    drop_underscore_before_digit(instance->formals[i]);
        }
    }
    // Comes after the formals have their final form.
    edif_name_instance_cells(&context);
    // The defining copies know the formals before legalisation too.
    {
        hash_gen_t *gen = hash_table_gen_start_ordered(context.declared_cells);
        void *key = nullptr;
        void *value = nullptr;
        std::vector<std::pair<blif_subckt_t *, char **>> extra;
        while (hash_table_gen_next(gen, &key, &value)) {
            blif_subckt_t *copy = static_cast<blif_subckt_t *>(value);
            for (blif_model_t *m : io_models_of(design->models)) {
                if (m->network != nullptr || m->callers == nullptr)
                    continue;
                for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
                    blif_subckt_t *instance = static_cast<blif_subckt_t *>(it->data);
                    char **names = static_cast<char **>(attribute_lookup(s.black_box_formals, instance));
                    // A declared cell is matched to its source by model name and instance name
                    // together, since several instances may share a model.
                    if (names != nullptr && instance->model != nullptr && copy->model != nullptr &&
                        std::strcmp(instance->model, copy->model) == 0 && instance->instance_name != nullptr &&
                        copy->instance_name != nullptr &&
                        std::strcmp(instance->instance_name, copy->instance_name) == 0)
                        extra.emplace_back(copy, names);
                }
            }
        }
        hash_table_gen_free(gen);
        // Several matches may be found for one copy; the first is registered and the others are
        // ignored. The copy shares the array and does not own a second one.
        for (auto &e : extra)
            if (!edif_in(s.black_box_formals, e.first))
                edif_put(&s.black_box_formals, e.first, e.second);
    }

    // 11. The text.
    context.top_name = dup_string(network_name(design->network));
    // write_model_cells counts this down and stops at 0.
    context.models_left = hash_table_count(design->models);
    s.depth = 0;
    // This parenthesis is printed directly and not counted in the depth, so the top-level clauses
    // start at column 0. The closes(2) at the end of the text supplies its partner.
    io_printf(stream, "(EDIF %s", context.top_name);
    keyword_line("EDIFVersion 2 0 0");
    keyword_line("EDIFLevel 0");
    keyword_line("keywordMap (keywordLevel 0)");
    open_line();
    text("status");
    open_paren();
    text("Written");
    new_line();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    io_printf(stream, "(TimeStamp %d %d %d %d %d %d)", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
              local.tm_hour, local.tm_min, local.tm_sec);
    new_line();
    io_printf(stream, "(Program \"Tarnvel\" (version \"%s\"))", compile_version);
    open_line();
    text("Comment \"Written by the Tarnvel VHDL logic compiler\"");
    closes(3);
    open_line();
    text(std::string("library ") + library.name + " (EDIFLevel 0) (technology (numberdefinition))");
    {
        // Primitive cells come first in the library, because the model cells refer to them.
        hash_gen_t *gen = hash_table_gen_start_ordered(context.used_cells);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value))
            write_primitive_cell(static_cast<const char *>(key), static_cast<edif_used_cell_t *>(value));
        hash_table_gen_free(gen);
    }
    // Black boxes named like a primitive cell are that cell.
    {
        // The keys to drop are gathered first, as the table may not change while it is being
        // walked. Names are compared in upper case because EDIF would see two cells of one name.
        std::vector<char *> drop;
        hash_gen_t *gen = hash_table_gen_start_ordered(context.declared_cells);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value)) {
            std::string name = upper(static_cast<const char *>(key));
            hash_gen_t *used = hash_table_gen_start_ordered(context.used_cells);
            void *ukey = nullptr;
            while (hash_table_gen_next(used, &ukey, nullptr))
                if (upper(static_cast<const char *>(ukey)) == name)
                    drop.push_back(static_cast<char *>(key));
            hash_table_gen_free(used);
        }
        hash_table_gen_free(gen);
        for (char *k : drop) {
            void *dk = k;
            void *dv = nullptr;
            if (hash_table_delete(context.declared_cells, &dk, &dv))
                blif_subckt_free(static_cast<blif_subckt_t *>(dv));
        }
    }
    // Placed after the duplicates are dropped, so a cell that turned out to be a primitive gets no
    // request file.
    if (vendor_code == 30)
        write_actgen_files();
    {
        hash_gen_t *gen = hash_table_gen_start_ordered(context.declared_cells);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value))
            write_declared_cell(static_cast<const char *>(key), static_cast<blif_subckt_t *>(value));
        hash_table_gen_free(gen);
    }
    // Comes after primitive and declared cells, to which the instances in these cells refer.
    write_model_cells();
    close_paren();
    new_line();
    open_paren();
    // Names the top cell under the same text that its cell header used, and the library opened
    // above.
    text(std::string("design ROOT (cellRef ") + context.top_name + " (libraryRef " + library.name + "))");
    if (vendor_code == 33)
        device_property();
    // Closes the design clause and the outermost EDIF clause.
    closes(2);
    io_fputs(stream, "\n");

    // Tables freed; the formal copies of black boxes once each.
    hash_table_t *owners = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    {
        // The kept formals are reached through the counted instances, which also give the array
        // lengths. This has to happen before the guard resets the state that maps instances to
        // arrays.
        hash_gen_t *gen = hash_table_gen_start(formal_counts);
        void *key = nullptr;
        void *value = nullptr;
        while (hash_table_gen_next(gen, &key, &value)) {
            void *names = attribute_lookup(s.black_box_formals, key);
            if (names != nullptr)
                hash_table_insert(owners, names, value);
        }
        hash_table_gen_free(gen);
    }
    free_formal_copies(owners);
    hash_table_free(owners);
    hash_table_free(formal_counts);
    free_used_cells(context.used_cells);
    free_declared_cells(context.declared_cells);
    // The table is null when no pads are written; the function accepts that.
    free_string_values(context.input_pad_nets);
    if (context.clock_buffers != nullptr)
        hash_table_free(context.clock_buffers);
    if (context.constant_nets != nullptr)
        hash_table_free(context.constant_nets);
    // Freed last, since pin locations and the design clause used it up to the end of the text.
    std::free(context.top_name);
}
