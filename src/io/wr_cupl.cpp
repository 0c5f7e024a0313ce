// CUPL source for PAL devices: the header fields, pin and node declarations,
// property statements, subcircuit calls and one equation per node with
// "!" not, "&" and, "#" or and "$" exclusive or. Registers are written as
// dot-extension signals.
#include "io/io.h"
#include "io/writer_util.h"
#include "io/sop_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "util/util.h"

namespace {

// Names that would clash with the language, handed to legal_reserved_table by write_cupl before
// names are legalised. All entries are lower case. The count below comes from the array's size, so
// a word can be added here alone.
const char *const cupl_reserved_words[] = {
    "append",   "assembly", "assy",      "company",    "condition",  "date",      "default", "designer",
    "device",   "else",     "field",     "fld",        "format",     "function",  "fuse",    "group",
    "if",       "jump",     "loc",       "location",   "macro",      "min",       "name",    "node",
    "out",      "partno",   "pin",       "pinnode",    "present",    "rev",       "revision", "sequence",
    "sequenced", "sequencejk", "sequencers", "sequencet", "table",
};
constexpr int cupl_reserved_count = sizeof cupl_reserved_words / sizeof cupl_reserved_words[0];

[[noreturn]] void cupl_assert_failed(int line, const char *condition)
{
    // Flushed first, so that text already sent to stdout is not lost when abort ends the process
    // without flushing streams.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_cupl", line, condition);
    std::abort();
}

// The lists made here own their strings: an entry has to be a heap copy, as from dup_string,
// because name_list_free releases it.
array_t *name_list()
{
    return array_new(sizeof(char *), 8);
}

// Frees the strings before the array that holds them. Entries may be null, hence free_if_set.
void name_list_free(array_t *list)
{
    for (int i = 0; i < array_n(list); i++)
        free_if_set(array_fetch(char *, list, i));
    array_release(list);
}

// A non-zero length does not prove there is something to declare, since entries may be null.
// write_cupl asks this before it prints a section heading, so a list of nulls gives no empty
// section.
bool list_has_entry(array_t *list)
{
    for (int i = 0; i < array_n(list); i++)
        if (array_fetch(char *, list, i) != nullptr)
            return true;
    return false;
}

void constraints_free(constraint_t *c)
{
    while (c != nullptr) {
        // The link is read before the element is freed; afterwards c may not be touched.
        constraint_t *next = c->next;
        free_if_set(c->name);
        free_if_set(c->value);
        std::free(c);
        c = next;
    }
}

// Exactly one fanout, a primary output.
bool drives_one_output_only(node_t *node)
{
    // The count is tested first, so fanout 0 is asked for only when it exists.
    return node_num_fanout(node) == 1 && node_get_fanout(node, 0)->type == PRIMARY_OUTPUT;
}

// The "or" text carries a line break, so the next product term starts on a line of its own. The
// name callback passes operand 1, so a ".d" or ".l" signal read inside a cover is written as
// ".int".
const sop_syntax_t sop_syntax = {"'b'1", " & ", "!", " #\n      ", [](FILE *f, node_t *n) { cupl_write_name(f, n, 1); }};

void write_cover(FILE *file, node_t *node, const cover_t *cover) { sop_write_cover(file, node, cover, sop_syntax); }

// True when the off-set has strictly fewer terms; a tie keeps the on-set. OR nodes are left out
// because their off-set is a single term: a # b # c has three terms against one, and would
// otherwise come out as !(!a & !b & !c).
bool off_set_smaller(node_t *node)
{
    return node->R != nullptr && node->F != nullptr && node->R->count < node->F->count &&
           node_function(node) != NODE_OR;
}

// The suffix from the first dot on, dot included: "q.ck" gives ".ck", "a.b.ck" gives ".b.ck", and
// a name without a dot gives the empty string.
std::string extension_of(const char *name)
{
    const char *dot = std::strchr(name, '.');
    return dot != nullptr ? dot : "";
}

} // namespace

// With operand set the name is being read on the right of an equation; with 0 it is being defined
// or listed. A leading "*", as cupl_phase_optimize puts on its reader inputs, is dropped in both
// cases, so reader and node share one written name.
void cupl_write_name(FILE *file, node_t *node, int operand)
{
    const char *written = node_output_name(node, 0);
    std::string name = written != nullptr ? written : "";
    if (!name.empty() && name[0] == '*')
        name = name.substr(1);
    if (operand) {
        // "q.d" read as an operand becomes "q.int", while the left side of its own equation keeps
        // "q.d". The length test protects the two index reads on short names.
        size_t n = name.size();
        // The register's data signal read back is its internal feedback.
        if (n >= 2 && name[n - 2] == '.' && (name[n - 1] == 'l' || name[n - 1] == 'd'))
            name = name.substr(0, n - 2) + ".int";
    }
    io_fputs(file, name.c_str());
}

// Writes one complete equation. The cases run from the simplest form to the general one and each
// returns, so the cover code at the end sees only internal functions that are neither constant nor
// a two-input exclusive or.
void cupl_write_equation(FILE *file, node_t *node)
{
    io_fputs(file, "   ");
    cupl_write_name(file, node, 0);
    io_fputs(file, " = ");
    // A primary output has no function of its own here: its equation just copies its single
    // driver, fanin 0.
    if (node->type == PRIMARY_OUTPUT) {
        cupl_write_name(file, node->fanin[0], 1);
        io_fputs(file, ";\n");
        return;
    }
    int kind = node_function(node);
    // Constants are written out directly, before any code that would read fanins or covers.
    if (kind == NODE_0) {
        io_fputs(file, "'b'0;\n");
        return;
    }
    if (kind == NODE_1) {
        io_fputs(file, "'b'1;\n");
        return;
    }
    if (node_is_xor2(node)) {
        cupl_write_name(file, node->fanin[0], 1);
        io_fputs(file, " $ ");
        cupl_write_name(file, node->fanin[1], 1);
        io_fputs(file, ";\n");
        return;
    }
    // Equivalence has no operator of its own, so it is written with the second operand inverted: a
    // xnor b becomes a $ (!b).
    if (node_is_xnor2(node)) {
        cupl_write_name(file, node->fanin[0], 1);
        io_fputs(file, " $ (!");
        cupl_write_name(file, node->fanin[1], 1);
        io_fputs(file, ")");
        io_fputs(file, ";\n");
        return;
    }
    // The off-set describes when the node is 0, so it is wrapped in "! ( )" to give the node's
    // value. With R of 2 terms and F of 5, the equation has 2 terms.
    if (off_set_smaller(node)) {
        io_fputs(file, "! (");
        write_cover(file, node, node->R);
        io_fputs(file, ")");
    } else {
        write_cover(file, node, node->F);
    }
    io_fputs(file, ";\n");
}

// Keeps internal nodes as separate equations instead of collapsing them. It first picks the
// cheaper polarity per node, then settles generated names, and last splits shared nodes off behind
// an output of their own. Names must be settled before the split, because the split copies them
// into the new reader and into the nodes list.
void cupl_phase_optimize(network_t *network, array_t *nodes)
{
    std::vector<node_t *> all = io_nodes_of(network->nodes);
    for (size_t i = all.size(); i-- > 0;) {
        node_t *node = all[i];
        // Nodes with 20 or more fanins are skipped, because a complement can grow exponentially
        // with the number of inputs.
        if (node->type != INTERNAL || node->nin >= 20 || node->F == nullptr)
            continue;
        node_complement(node);
        // The same test as off_set_smaller, but here the node itself is inverted, not just the way
        // it is written.
        if (node->R != nullptr && node->R->count < node->F->count && node_function(node) != NODE_OR)
            node_invert(node);
    }
    for (node_t *node : io_nodes_of(network->nodes))
        if (node->type == INTERNAL && node->name != nullptr && node->name[0] == '[')
            legal_generated_name(node, 3);
    // The loop adds inputs and outputs to the network, so it walks a vector taken beforehand.
    all = io_nodes_of(network->nodes);
    for (size_t i = all.size(); i-- > 0;) {
        node_t *node = all[i];
        if (node->type != INTERNAL || drives_one_output_only(node))
            continue;
        // Read through a node of its own name, written as an equation of
        // its own under that name.
        std::string name = node->name;
        node_t *reader = node_allocate();
        reader->name = dup_string(("*" + name).c_str());
        network_add_primary_input(network, reader);
        // The fanouts are copied out first, because swapping a fanin changes the very list being
        // walked.
        std::vector<node_t *> fanouts;
        for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next)
            fanouts.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
        for (node_t *fo : fanouts)
            if (!node_swap_fanin(fo, node, reader))
                cupl_assert_failed(__LINE__, "node_patch_fanin(fanout, node, pi)");
        // The list takes its own copy of the name; the declarations print it later as a Pinnode.
        array_insert_last(char *, nodes, dup_string(name.c_str()));
        // Added after the readers were moved, so the new output stays driven by the node and not
        // by its reader input.
        network_add_primary_output(network, node);
    }
}

// Drops all outputs with the given extension, or none. They go only if each is driven straight by
// a primary input; a single one with logic behind it keeps the whole set.
void cupl_clean_extensions(network_t *network, const char *extension)
{
    std::vector<node_t *> matching;
    bool plain_clock = false;
    for (node_t *po : io_nodes_of(network->po)) {
        std::string ext = extension_of(po->name);
        if (ext == extension)
            matching.push_back(po);
        if (ext == ".ck")
            plain_clock = true;
    }
    // A ".ckmux" set is also kept as soon as one output carries a plain ".ck".
    if (matching.empty() || (std::strcmp(extension, ".ckmux") == 0 && plain_clock))
        return;
    for (node_t *po : matching)
        if (po->fanin[0]->type != PRIMARY_INPUT)
            return;
    for (node_t *po : matching)
        network_delete_node(network, po);
    // One sweep after the last deletion, since removing outputs can leave their drivers unread.
    network_sweep(network);
}

// Works in place: names, latches and logic of the design's network are changed and not restored,
// and the constraint list is consumed. A non-zero phase keeps multi-level logic, zero collapses
// it. A non-zero pins declares inputs and outputs as Pin, zero as Pinnode.
void write_cupl(FILE *file, blif_design_t *design, constraint_t *constraints, int phase, int polarity, int drop_ckmux,
                int drop_oe, int pins)
{
    network_t *network = design->network;
    std::vector<blif_model_t *> models = io_models_of(design->models);
    blif_model_t *model = nullptr;
    // The model stays null if no entry owns the network, so its use below is guarded.
    for (blif_model_t *m : models)
        if (m->network == network)
            model = m;

    // Preparation.
    oabel_set_state(network, design->models);
    // This and the call before it set state outside this function; both are cleared again at the
    // end.
    legal_set_model_table(design->models);
    // An input bound to an instance stays: the subcircuit call names it.
    std::unordered_set<node_t *> bound;
    for (blif_model_t *m : models) {
        if (m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (!inst->removed && inst->actuals != nullptr)
                for (int i = 0; i < array_n(inst->actuals); i++)
                    bound.insert(array_fetch(node_t *, inst->actuals, i));
        }
    }
    // Unread inputs would only cost pins. This runs after bound is filled and before latches are
    // expanded, so it judges the network as it came in.
    for (node_t *pi : io_nodes_of(network->pi))
        if (network_is_real_pi(network, pi) && node_num_fanout(pi) == 0 && bound.count(pi) == 0)
            network_delete_node(network, pi);
    if (model != nullptr && macrocell_attribute_set(model))
        macrocell_rename_buses(model, nullptr);
    hash_table_t *reserved = legal_reserved_table(cupl_reserved_words, cupl_reserved_count, "io/wr_cupl");
    legalize_names(network, reserved, 3, nullptr);
    // Models without a network have formals that legalize_names(network) does not reach, so they
    // are mapped one by one.
    for (blif_model_t *m : models) {
        if (m->network != nullptr || m->callers == nullptr)
            continue;
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            int n = inst->actuals != nullptr ? array_n(inst->actuals) : 0;
            for (int i = 0; i < n && inst->formals != nullptr; i++) {
                if (inst->formals[i] == nullptr)
                    continue;
                char *mapped = legalize_char_map(inst->formals[i], 3, nullptr);
                // Freed only after the mapped copy has been made from it; the instance then owns
                // the new string.
                std::free(inst->formals[i]);
                inst->formals[i] = mapped;
            }
        }
    }
    legal_reserved_table_free(reserved);
    array_t *inputs = name_list();
    array_t *outputs = name_list();
    array_t *nodes = name_list();
    // Fills the three lists that the declarations are printed from. It must precede the phase
    // step, which appends further names to nodes.
    oabel_expand_latches(file, network, inputs, outputs, nodes, polarity);
    if (phase)
        cupl_phase_optimize(network, nodes);
    else
        network_collapse(network);
    if (drop_ckmux)
        cupl_clean_extensions(network, ".ckmux");
    if (drop_oe)
        cupl_clean_extensions(network, ".oe");
    io_set_line_wrap("\n", 148);

    // Header.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    io_printf(file, "/* created by Tarnvel %s */\n", compile_version != nullptr ? compile_version : "3.1.0");
    // The precision cuts the network name to its first eight characters.
    io_printf(file, "Name       %.8s;\n", network_name(network));
    io_fputs(file, "Partno     None;\n");
    // tm_mon counts from 0 and tm_year from 1900, so month 11 prints as 12.
    io_printf(file, "Date       %d/%d/%d;\n", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    io_fputs(file, "Revision   None;\n");
    io_fputs(file, "Designer   None;\n");
    io_fputs(file, "Company    None;\n");
    io_fputs(file, "Location   None;\n");
    io_fputs(file, "Assembly   None;\n");
    // The default stands unless a "$device" constraint has a value. The loop does not stop at a
    // match, so the last one wins.
    const char *device = "Virtual";
    for (constraint_t *c = constraints; c != nullptr; c = c->next)
        if (c->name != nullptr && std::strcmp(c->name, "$device") == 0 && c->value != nullptr)
            device = c->value;
    io_printf(file, "Device     %s;\n\n", device);

    // Declarations.
    io_fputs(file, "/*** Declarations ****/\n\n");
    // The pin is looked up under the name as stored, marker included, while the plain form is
    // printed. Without pins, a pin constraint has no effect on the line.
    auto declare = [&](const char *name, const char *plain) {
        const char *pin = oabel_pin_constraint(constraints, name);
        if (pins) {
            if (pin != nullptr)
                io_printf(file, "  Pin %s = %s;\n", pin, plain);
            else
                io_printf(file, "  Pin = %s;\n", plain);
        } else {
            io_printf(file, "  Pinnode = %s;\n", plain);
        }
    };
    if (list_has_entry(inputs)) {
        io_fputs(file, "/*** Inputs ****/\n");
        for (int i = 0; i < array_n(inputs); i++)
            if (const char *name = array_fetch(char *, inputs, i))
                declare(name, name);
        io_fputs(file, "\n");
    }
    if (list_has_entry(outputs)) {
        io_fputs(file, "/*** Outputs ****/\n");
        std::vector<std::string> seen;
        for (int i = 0; i < array_n(outputs); i++) {
            const char *name = array_fetch(char *, outputs, i);
            if (name == nullptr)
                continue;
            // A trailing "+" or "-" is a marker on the stored name and not part of the signal:
            // "q-" is declared as "q".
            std::string plain = name;
            if (!plain.empty() && (plain.back() == '+' || plain.back() == '-'))
                plain.pop_back();
            std::string unmarked = name;
            if (!unmarked.empty() && unmarked.back() == '-')
                unmarked.pop_back();
            for (const std::string &s : seen)
                if (s == unmarked)
                    cupl_assert_failed(__LINE__, "!st_insert(outputs, name)");
            seen.push_back(unmarked);
            declare(name, plain.c_str());
        }
        io_fputs(file, "\n");
    }
    if (list_has_entry(nodes)) {
        io_fputs(file, "/*** Nodes ****/\n");
        for (int i = 0; i < array_n(nodes); i++) {
            const char *name = array_fetch(char *, nodes, i);
            if (name == nullptr)
                continue;
            // Nodes stay Pinnode whatever pins says; a pin constraint only adds the number.
            const char *pin = oabel_pin_constraint(constraints, name);
            if (pin != nullptr)
                io_printf(file, "  Pinnode %s = %s;\n", pin, name);
            else
                io_printf(file, "  Pinnode = %s;\n", name);
        }
        io_fputs(file, "\n");
    }
    // Generated names starting with "[" are replaced before any equation is written, because a
    // name is printed both where it is defined and where it is read. Nodes with exactly one
    // primary output fanout are left alone.
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (node->type != INTERNAL || node_count_po_fanouts(node, nullptr) == 1)
            continue;
        const char *written = node_output_name(node, 0);
        if (written != nullptr && written[0] == '[')
            legal_generated_name(node, 3);
    }
    // Comes after the last legal_generated_name call of this function.
    legalize_names_free();

    // A constraint without a name carries raw statement text in its value, which is copied to the
    // output unchanged.
    for (constraint_t *c = constraints; c != nullptr; c = c->next) {
        if (c->name != nullptr)
            continue;
        io_fputs(file, "\n");
        io_fputs(file, "/*** Statements from VHDL property attribute ****/\n");
        io_fputs(file, "\n");
        io_fputs(file, c->value != nullptr ? c->value : "");
        io_fputs(file, "\n");
    }
    // Frees the caller's list. The device text and the pin lookups above point into it, so nothing
    // below may use them.
    constraints_free(constraints);

    if (models.size() > 1) {
        io_fputs(file, "\n");
        io_fputs(file, "/*** Subcircuits ****/\n");
        io_fputs(file, "\n");
        for (blif_model_t *m : models) {
            if (m->callers == nullptr)
                continue;
            for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
                blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
                if (inst->removed)
                    continue;
                io_printf(file, "   %s( ", m->name != nullptr ? m->name : "");
                bool first = true;
                int n = inst->actuals != nullptr ? array_n(inst->actuals) : 0;
                // Actuals are listed from last to first, with unbound ones left out.
                for (int i = n - 1; i >= 0; i--) {
                    node_t *actual = array_fetch(node_t *, inst->actuals, i);
                    if (actual == nullptr)
                        continue;
                    const char *written = node_output_long_name(actual);
                    std::string name = written != nullptr ? written : "";
                    if (!name.empty() && name[0] == '*')
                        continue;
                    // A call names the signal, not its extension: "q.oe" is cut to "q".
                    size_t dot = name.find('.');
                    if (dot != std::string::npos)
                        name.resize(dot);
                    // The separator depends on a flag and not on the index, because skipped
                    // actuals would otherwise leave stray commas.
                    if (!first)
                        io_fputs(file, ", ");
                    io_fputs(file, name.c_str());
                    first = false;
                }
                io_fputs(file, " );\n");
            }
        }
    }

    io_fputs(file, "\n");
    io_fputs(file, "/*** Logic Equations ****/\n");
    io_fputs(file, "\n");
    for (node_t *node : io_nodes_of(network->nodes))
        if (node_needs_names(node))
            cupl_write_equation(file, node);

    name_list_free(inputs);
    name_list_free(outputs);
    name_list_free(nodes);
    // Both states pointed at this design and must not outlive the write.
    oabel_set_state(nullptr, nullptr);
    legal_set_model_table(nullptr);
}
