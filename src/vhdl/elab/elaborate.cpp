// The elaboration driver: the top unit's model, its port lines and driver
// tables, the list of design units, unique model names, the resolution of
// every unit's bits after its statements (missing drivers and readers,
// implicit ports), the XNF symbol file, and the optimisation of the units
// into the design text.
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/lif.h"
#include "vhdl/eval/lower_expand.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/compile_exit.h"
#include "vhdl/ir/front_state.h"
#include "report/diagnostics.h"
#include "vhdl/ir/flow_hooks.h"
#include "report/progress.h"
#include "io/blif.h"
#include "util/util.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/eval/lower_static.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/ir/builders.h"
#include "vhdl/elab/unit_replay.h"
#include "vhdl/eval/widths.h"
#include "vhdl/process/premult.h"

namespace {

// Shaped as the hash table's compare function. It works as a pair with nocase_hash: names that
// compare equal here must also hash to the same bin, or a look-up would miss a name already taken.
int nocase_compare(const void *a, const void *b)
{
    return ident_compare_nocase(static_cast<const char *>(a), static_cast<const char *>(b));
}

int nocase_hash(const void *key, int bins) { return ident_hash(static_cast<const char *>(key), bins); }

// Builds the table of taken names on first use and returns at once when it exists. The reserved
// style is read only while building, so select_reserved_model_names has to come before the first
// unique_model_name; a later change waits until model_names_free has dropped the table.
void model_names_create()
{
    if (elab().model_names)
        return;
    elab().model_names = hash_table_create(nocase_compare, nocase_hash);
    static const char *const logiblox[] = {"ADD_SUB", "COUNTER", "ACCUM", "COMPARE", nullptr};
    static const char *const lpm[] = {"LPM_ADD_SUB", "LPM_MULT", "LPM_COUNTER", "LPM_COMPARE", nullptr};
    // Style 776 reserves the first list, and 777 or 782 the second. Other styles give null, so the
    // loop does not run and the table starts empty.
    const char *const *names = elab().reserved_style == 776 ? logiblox
                               : elab().reserved_style == 777 || elab().reserved_style == 782 ? lpm
                                                                                : nullptr;
    for (; names && *names; ++names) {
        // Key and value are two separate copies because model_names_free releases both; one shared
        // copy would be freed twice.
        char *name = dup_string(*names);
        hash_table_insert(elab().model_names, name, dup_string(*names));
    }
}

// Key and value texts are freed during the walk, which steps through the entries and does not
// compare keys. The entries themselves go afterwards with hash_table_free.
void model_names_free()
{
    if (!elab().model_names)
        return;
    hash_gen_t *gen = hash_table_gen_start(elab().model_names);
    void *key, *value;
    while (hash_table_gen_next(gen, &key, &value)) {
        std::free(key);
        std::free(value);
    }
    hash_table_gen_free(gen);
    hash_table_free(elab().model_names);
    // With the pointer null, the next unique_model_name builds a new table with the style then in
    // force.
    elab().model_names = nullptr;
}

void append_line(text_buffer_t *text, const std::string &line) { text_buffer_append(text, line.c_str(), 1); }

// The mode of a port; 0 for anything that is no object (an anonymous subtype
// a port's constraint left among the ports is no port).
int symbol_mode(vhdl_symbol_t *s)
{
    // The test relies on the order of the kind enumerators: the object kinds must lie between
    // KIND_SIGNAL_PARAMETER and KIND_VARIABLE. Callers treat 0 as "skip this entry".
    if (s->kind < KIND_SIGNAL_PARAMETER || s->kind > KIND_VARIABLE)
        return 0;
    return object_mode(s);
}

// False for a null type, a scalar or an array without an index subtype, so bits_left_to_right
// lists those from the high bit down.
bool ascending_array(vhdl_symbol_t *type)
{
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY)
        return false;
    vhdl_symbol_t *index = type_index_subtype(type);
    return index && type_range_direction(index) == TOK_TO;
}

// The bits of a symbol from its left bound to its right one.
std::vector<int> bits_left_to_right(vhdl_symbol_t *s)
{
    // With bounds 0 and 3, an ascending array gives 0, 1, 2, 3 and anything else 3, 2, 1, 0. An
    // object whose high bound is below its low one gives an empty list.
    std::vector<int> bits;
    long low = (long)object_low(s), high = (long)object_high(s);
    if (ascending_array(object_type(s)))
        for (long b = low; b <= high; b++)
            bits.push_back((int)b);
    else
        for (long b = high; b >= low; b--)
            bits.push_back((int)b);
    return bits;
}

// The name of a key as messages show it: after the last "/", without a
// leading "*" and without the bit index.
std::string message_name(const char *key)
{
    std::string name = path_tail(key);
    // Undoes the index that bit_key adds: "data<3>" becomes "data", so a message names the whole
    // object.
    size_t angle = name.find('<');
    if (angle != std::string::npos)
        name.resize(angle);
    return name;
}

// Looks the name up and then compares the symbol itself, so a different object of the same name
// does not count. Without an elaboration scope the answer is false. resolve_port_bits uses this to
// tell the unit's own objects from those that need an implicit port.
bool in_elaboration_scope(vhdl_symbol_t *s)
{
    return front().elab_scope && symbol_lookup(front().elab_scope, s->name, 0) == s;
}

// A position of its own for a unit, kept after the front end is freed.
vhdl_node_t *unit_location(vhdl_node_t *statements)
{
    if (!statements || !node_file(statements))
        return nullptr;
    size_t length = std::strlen(node_file(statements));
    // One block holds the node and, right behind it, the file name. A single free of the location
    // therefore releases both, which is what optimize_design_units and free_unit_list do.
    vhdl_node_t *n = static_cast<vhdl_node_t *>(zalloc(sizeof(vhdl_node_t) + length + 1));
    char *file = reinterpret_cast<char *>(n + 1);
    std::memcpy(file, node_file(statements), length + 1);
    node_set_file(n, file);
    n->line = statements->line;
    n->kind = KIND_CONSTANT_NODE;
    return n;
}

// Refers to a single bit by setting both ends of the range to it. The position is copied from the
// given node when there is one, so later messages can point at the source.
vhdl_node_t *bit_reference(vhdl_symbol_t *s, int bit, const vhdl_node_t *at)
{
    vhdl_node_t *r = node_new_reference(s);
    if (at) {
        r->file_id = at->file_id;
        r->line = at->line;
    }
    set_state_high(r, bit);
    set_state_low(r, bit);
    return r;
}

// Connects a bit to itself: both sides name the same symbol and bit, each through a node of its
// own. The map keeps nothing of the bit record, so the driver tables may be freed while it lives
// on.
vhdl_node_t *implicit_association(port_bit_driver_t *bit, int mode)
{
    vhdl_symbol_t *s = bit->symbol;
    const vhdl_node_t *at = object_value(s);
    vhdl_node_t *map = node_new_at(KIND_MAP, at);
    set_binary_left(map, bit_reference(s, bit->bit, at));
    set_binary_right(map, bit_reference(s, bit->bit, at));
    set_map_mode(map, mode);
    set_map_form(map, 1);
    return map;
}

// The table owns its key texts and bit records, so both go with it. A null table is accepted.
void free_driver_table(hash_table_t *table)
{
    if (!table)
        return;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key, *value;
    while (hash_table_gen_next(gen, &key, &value)) {
        std::free(key);
        std::free(value);
    }
    hash_table_gen_free(gen);
    hash_table_free(table);
}

// Entries of a table in a fixed order (bins, then entries), as pairs.
std::vector<std::pair<char *, port_bit_driver_t *>> table_entries(hash_table_t *table)
{
    // The pairs are copied out, but the keys and records still belong to the table and must not be
    // used after it is freed. The order repeats from run to run because driver tables hash the
    // key's text, not its address.
    std::vector<std::pair<char *, port_bit_driver_t *>> entries;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key, *value;
    while (hash_table_gen_next(gen, &key, &value))
        entries.emplace_back(static_cast<char *>(key), static_cast<port_bit_driver_t *>(value));
    hash_table_gen_free(gen);
    return entries;
}

// Compares the first six characters; a shorter name simply does not match. resolve_port_bits gives
// no warning about unread or undriven bits of such names.
bool is_cond_name(const std::string &name) { return name.compare(0, 6, "$$COND") == 0; }

// Each number brings its own leading comma, so the list continues the "BUS, name" text already
// written: bits 3 down to 0 give ", 3, 2, 1, 0".
void write_symbol_bits(FILE *file, vhdl_symbol_t *s)
{
    for (int b : bits_left_to_right(s))
        std::fprintf(file, ", %d", b);
}

} // namespace

// ---------------------------------------------------------------------------
// Design units and model names
// ---------------------------------------------------------------------------

void select_reserved_model_names(int style) { elab().reserved_style = style; }

// Takes over the name and both texts; they are released or passed on when the unit is optimised or
// its list is freed. Units go in at the head, so a list runs from the newest to the oldest.
void design_unit_add(char *name, text_buffer_t *interface_text, text_buffer_t *body_text, vhdl_node_t *statements,
                     int ungroup)
{
    design_unit_t *u = zalloc_n<design_unit_t>(1);
    u->model_name = name;
    u->interface_text = interface_text;
    u->body_text = body_text;
    // A copy, since the statements may be gone by the time the unit is optimised.
    u->location = unit_location(statements);
    // Measured now, so the body must be complete before the unit is added. The weight decides the
    // unit's share of the progress range.
    u->weight = text_buffer_size_estimate(body_text);
    // The address of the list head lets the same two lines insert into either list.
    design_unit_t **list = ungroup ? &elab().ungroup_list : &elab().unit_list;
    u->next = *list;
    *list = u;
}

// Returns a new copy that the caller frees, and records the name as taken. With make_unique the
// name gets the first free suffix: if "add" and "add__1" are taken, the result is "add__2".
// Without it the name comes back as it is, even if it is taken. The table ignores case, so "ADD"
// also blocks "add".
char *unique_model_name(const char *name, int make_unique)
{
    model_names_create();
    std::string base = name ? name : "";
    if (!base.empty() && base[0] == '\\') {
        base.erase(0, 1);
        if (!base.empty())
            base.pop_back();
    }
    std::string chosen = base;
    // Each try starts again from the base, so suffixes do not pile up.
    if (make_unique)
        for (int i = 1; hash_table_lookup(elab().model_names, chosen.c_str()); i++)
            chosen = base + "__" + std::to_string(i);
    // Without make_unique the name may already be in the table, and a second insertion would bring
    // needless copies.
    if (!hash_table_lookup(elab().model_names, chosen.c_str()))
        hash_table_insert(elab().model_names, dup_string(chosen.c_str()), dup_string(chosen.c_str()));
    return dup_string(chosen.c_str());
}

// ---------------------------------------------------------------------------
// Driver tables
// ---------------------------------------------------------------------------

hash_table_t *driver_table_new() { return hash_table_create(hash_table_compare_strings, hash_table_hash_string); }

// Makes the name a bit has in the driver tables and in the text; the caller frees it. Bit 3 of
// data gives "data<3>", or "*data<3>" with star. An object whose high bound is 0 has no index,
// just its name. The star keeps the incoming side of an inout port apart from its outgoing side.
char *bit_key(vhdl_symbol_t *symbol, int bit, int star)
{
    std::string key = star ? "*" : "";
    key += symbol->name;
    if (object_high(symbol) != 0)
        key += "<" + std::to_string(bit) + ">";
    return dup_string(key.c_str());
}

port_bit_driver_t *port_bit_new(vhdl_symbol_t *symbol, int bit)
{
    port_bit_driver_t *b = zalloc_n<port_bit_driver_t>(1);
    b->symbol = symbol;
    b->bit = bit;
    return b;
}

// Takes ownership of the bit record on every path: the table keeps it, or it is freed. The first
// record for a key stays. With check set, a second one is error 400, unless skip_tristate_check is
// set and both drivers are tristate; without check it is dropped silently, as a bit may have many
// readers.
void record_port_bit_driver(hash_table_t *table, port_bit_driver_t *bit, int check, int star)
{
    if (!table) {
        std::free(bit);
        return;
    }
    char *key = bit_key(bit->symbol, bit->bit, star);
    void *existing = nullptr;
    if (!hash_table_lookup(table, key, &existing)) {
        bit->next = nullptr;
        // The table now owns both the key and the record; free_driver_table releases them.
        hash_table_insert(table, key, bit);
        return;
    }
    port_bit_driver_t *old = static_cast<port_bit_driver_t *>(existing);
    if (check && !(skip_tristate_check && old->tristate && bit->tristate)) {
        // The name and the symbol are saved first because the report needs them after the key and
        // the record have been freed.
        std::string name = message_name(key);
        vhdl_symbol_t *s = bit->symbol;
        std::free(key);
        std::free(bit);
        report_fatal_error_s(0, 400, name.c_str(), object_value(s));
        return;
    }
    std::free(key);
    std::free(bit);
}

// Writes the port lines of one unit and, where tables are given, records the bits as seen from
// inside: an input is driven by the outside, and an output is read by it. Either table may be
// null, in which case only the text is written.
void write_port_lines(vhdl_node_t *ports, hash_table_t *driven, hash_table_t *used, text_buffer_t *text)
{
    bool any_output = false;
    for (vhdl_node_t *p = ports; p; p = p->link) {
        vhdl_symbol_t *s = p->kind == KIND_DECLARATION ? decl_symbol(p) : nullptr;
        if (s && symbol_mode(s) != 0 && symbol_mode(s) != MODE_IN)
            any_output = true;
    }
    // Without a port that has a mode other than in, nothing is written or recorded, not even for
    // the inputs.
    if (!any_output)
        return;
    for (vhdl_node_t *p = ports; p; p = p->link) {
        if (p->kind != KIND_DECLARATION || !decl_symbol(p))
            continue;
        vhdl_symbol_t *s = elab_mapped_symbol(decl_symbol(p));
        int mode = symbol_mode(s);
        // Linkage ports get no line here, although one is enough to pass the test above.
        if (mode == 0 || mode == MODE_LINKAGE)
            continue;
        for (int b : bits_left_to_right(s)) {
            char *key = bit_key(s, b, 0);
            switch (mode) {
            case MODE_IN:
                if (driven)
                    record_port_bit_driver(driven, port_bit_new(s, b), 1, 0);
                append_line(text, std::string(".inputs ") + key);
                break;
            // An inout bit becomes two signals: io<2> is listed as the input "*io<2>" and as the
            // output "io<2>". The starred one is recorded as driven and the plain one as read;
            // resolve_port_bits links the two where needed.
            case MODE_INOUT:
                if (driven)
                    record_port_bit_driver(driven, port_bit_new(s, b), 1, 1);
                append_line(text, std::string(".inputs *") + key);
                if (used)
                    record_port_bit_driver(used, port_bit_new(s, b), 0, 0);
                append_line(text, std::string(".outputs ") + key);
                break;
            default:
                if (used)
                    record_port_bit_driver(used, port_bit_new(s, b), 0, 0);
                append_line(text, std::string(".outputs ") + key);
                break;
            }
            // The tables make keys of their own from the record, so this one is still ours to
            // free.
            std::free(key);
        }
    }
}

// The initial value of a signal, bit by bit from its low bit: 0 or 1 for a
// constant bit, -1 for one that is not constant.
static std::vector<signed char> init_value_bits(vhdl_symbol_t *symbol)
{
    std::vector<signed char> out;
    vhdl_node_t *value = object_value(symbol);
    if (!value || value->kind == KIND_STATIC_VALUE)
        return out;
    // Blasts a copy, so the symbol keeps its own value node for messages and later reads.
    vhdl_node_t *bits = bitblast(node_dup(value));
    for (vhdl_node_t *e = bits; e; e = e->next)
        out.push_back(e->kind == KIND_CONSTANT_NODE ? (signed char)(const_node_bits(e) & 1) : (signed char)-1);
    node_dispose(bits);
    return out;
}

// One bit of a signal's initial value. `cache` keeps each symbol's bits once
// blasted, so that reading every bit of a wide signal stays linear.
static int bit_init_value_cached(vhdl_symbol_t *symbol, int bit,
                                 std::unordered_map<vhdl_symbol_t *, std::vector<signed char>> *cache)
{
    // A signal without an initial value, or with a static value node here, reads as 0 in every
    // bit.
    vhdl_node_t *value = object_value(symbol);
    if (!value || value->kind == KIND_STATIC_VALUE)
        return 0;
    std::vector<signed char> local;
    const std::vector<signed char> *bits = &local;
    if (cache) {
        auto it = cache->find(symbol);
        if (it == cache->end())
            it = cache->emplace(symbol, init_value_bits(symbol)).first;
        bits = &it->second;
    } else {
        local = init_value_bits(symbol);
    }
    // The list starts at the low bound, so bit 5 of a 7 downto 4 signal is entry 1. The read at
    // the end relies on vhdl_internal not returning for an index out of range.
    long index = (long)bit - (long)object_low(symbol);
    if (index < 0 || index >= (long)bits->size())
        vhdl_internal("Signal init value too small", object_value(symbol));
    if ((*bits)[(size_t)index] < 0)
        vhdl_internal("Signal init value is bogus", object_value(symbol));
    return (*bits)[(size_t)index];
}

// Blasts the whole value on each call; a loop over the bits of one signal should use the cached
// form.
int bit_init_value(vhdl_symbol_t *symbol, int bit)
{
    return bit_init_value_cached(symbol, bit, nullptr);
}

// Settles a unit's bits once its statements are done. Driven bits without a reader get a warning,
// and read bits without a driver get a link or a constant in the body. Bits of objects outside the
// unit's scope become implicit associations, returned as a list linked through link that the
// caller owns. Both tables are freed here and must not be used afterwards.
vhdl_node_t *resolve_port_bits(hash_table_t *driven, hash_table_t *used, text_buffer_t *body, int top)
{
    vhdl_node_t *result = nullptr;
    auto prepend = [&](vhdl_node_t *map) {
        map->link = result;
        result = map;
    };
    for (auto &entry : table_entries(driven)) {
        port_bit_driver_t *b = entry.second;
        vhdl_symbol_t *s = b->symbol;
        if (!in_elaboration_scope(s)) {
            // The unit drives an outer object, so it leaves through an implicit output; in the
            // second loop a bit that is merely read comes in through an implicit input.
            prepend(implicit_association(b, MODE_OUT));
            continue;
        }
        if (hash_table_lookup(used, entry.first))
            continue;
        std::string name = message_name(entry.first);
        if (is_cond_name(name))
            continue;
        int mode = symbol_mode(s);
        report_warning(0, mode == MODE_IN || mode == MODE_INOUT ? message_number<1>(703) : message_number<1>(702),
                       name.c_str(), object_value(s));
    }
    std::unordered_map<vhdl_symbol_t *, std::vector<signed char>> init_bits;
    for (auto &entry : table_entries(used)) {
        const char *key = entry.first;
        port_bit_driver_t *b = entry.second;
        if (hash_table_lookup(driven, key))
            continue;
        vhdl_symbol_t *s = b->symbol;
        if (!in_elaboration_scope(s)) {
            prepend(implicit_association(b, MODE_IN));
            continue;
        }
        int mode = symbol_mode(s);
        bool inout = mode == MODE_INOUT || mode == MODE_LINKAGE;
        bool starred = key[0] == '*';
        // The outgoing side of an inout port has no driver inside. Below the top, a buffer copies
        // the incoming side to it: ".names *io io" with the row "1 1" makes io 1 exactly when *io
        // is. At the top nothing is written.
        if (inout && !starred) {
            if (!top) {
                append_line(body, std::string(".names *") + key + " " + key);
                append_line(body, "1 1");
            }
        } else if (inout || !starred) {
            // In BLIF a ".names" with an output and no rows is the constant 0, so the undriven bit
            // is tied to 0. The single row "1" further down turns it into the constant 1 when the
            // initial value asks for that.
            append_line(body, std::string(".names ") + key);
            std::string name = message_name(key);
            if (!is_cond_name(name)) {
                bool port = mode == MODE_BUFFER || mode == MODE_OUT || mode == MODE_INOUT;
                report_warning(0, port ? message_number<1>(701) : message_number<1>(700), name.c_str(),
                               object_value(s));
            }
            if (bit_init_value_cached(s, b->bit, &init_bits) == 1)
                append_line(body, "1");
        } else {
            // A starred name of a port that is not inout has no signal of its own, so it is made a
            // copy of the plain one; key + 1 skips the star.
            append_line(body, std::string(".names ") + (key + 1) + " " + key);
            append_line(body, "1 1");
        }
    }
    // Not before this point, since the loops above read the keys and records.
    free_driver_table(driven);
    free_driver_table(used);
    return result;
}

// ---------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------

void advance_elaboration_progress(int steps)
{
    // Guards the division when no steps have been counted.
    if (elab().total_steps == 0)
        return;
    elab().done_steps += steps;
    // Elaboration fills the first fifth of the 10000 range: 50 of 200 steps give 2500, divided by
    // 5 is 500, and the last step gives 2000.
    long position = (long)elab().done_steps * 10000 / elab().total_steps / 5;
    progress_set_position((int)position);
}

// Fills a column after a quoted name: "alu" with width 27 gets 27 - 3 - 1 = 23 blanks. A name as
// long as the width or longer gets none, which also keeps the count from going negative.
void pad_label(const char *label, int width)
{
    int length = (int)std::strlen(label);
    if (length >= width)
        return;
    std::string blanks((size_t)(width - length - 1), ' ');
    report_text(blanks.c_str());
}

// ---------------------------------------------------------------------------
// The top unit
// ---------------------------------------------------------------------------

void elaborate_design(vhdl_node_t *aspect, vhdl_node_t *extra, FILE *symbol_file, const char *top_name, int form)
{
    if (!aspect || aspect->kind != KIND_ENTITY_ASPECT || !aspect_entity(aspect))
        vhdl_internal("Design is not an entity aspect", aspect);
    vhdl_symbol_t *entity = aspect_entity(aspect);
    vhdl_symbol_t *architecture = aspect_architecture(aspect);
    // The top keeps its plain name. As it is registered before the statements are elaborated, a
    // lower unit asking for the same name with make_unique gets a suffix.
    char *model = unique_model_name(top_name, 0);
    elab().top_model_name = model;
    elab_aspects_reset();

    // The top unit's objects go into the object table, where the driver
    // reads the ports' bit ranges.
    if (elab().object_table)
        front().elab_scope = elab().object_table;
    else if (!front().elab_scope)
        front().elab_scope = symbol_table_create_for_elaboration();
    hash_table_t *driven = driver_table_new();
    hash_table_t *used = driver_table_new();
    if (!elab().design_text)
        elab().design_text = text_buffer_new();
    text_buffer_t *body = text_buffer_new();
    std::free(front().elaboration_instance_path);
    front().elaboration_instance_path = dup_string("");
    front().elab_local_path.clear();
    front().elaboration_top_name = entity->name;

    // Generics come first because port bounds may depend on them. Both are lowered from copies,
    // leaving the entity's own declarations as they were.
    elab_lower_declarations(node_dup(entity_generics(entity)));
    elab_lower_declarations(node_dup(entity_ports(entity)));

    text_buffer_t *interface_text = text_buffer_new();
    append_line(interface_text, std::string(".model ") + model);
    // Null tables for the interface text: the ports are recorded once, with the body. Recording
    // them here too would make each input bit look driven twice and raise error 400.
    write_port_lines(entity_ports(entity), nullptr, nullptr, interface_text);
    append_line(body, std::string(".model ") + model);
    write_port_lines(entity_ports(entity), driven, used, body);

    if (symbol_file && form == 2)
        write_symbol_file(symbol_file, entity, model);

    vhdl_node_t *statements = node_dup(entity_items(entity));
    if (architecture) {
        statements = node_append(statements, node_dup(architecture_declarations(architecture)));
        statements = node_append(statements, extra);
        // The extra statements now belong to the list, so the pointer is cleared to keep
        // node_dispose below from freeing them. Without an architecture they are not used and are
        // disposed of there.
        extra = nullptr;
        statements = node_append(statements, node_dup(architecture_statements(architecture)));
    }
    node_dispose(extra);
    elab_mark_elaborating(entity, architecture, 1);

    // Must be set before elaboration starts, as advance_elaboration_progress divides by it.
    elab().total_steps = count_elaboration_steps(statements);
    elab().done_steps = 0;
    progress_set_range(10000);

    long clock = clock_msec();
    elaborate_statements(statements, driven, used, body, &clock);
    report_printf_s("elaborate \"%s\"", model);
    pad_label(model, 27);
    report_elapsed(clock_msec() - clock);
    elab_mark_elaborating(entity, architecture, 0);

    // Has to run before design_unit_add, as it still adds lines to the body whose size gives the
    // weight. The top has no enclosing unit to take implicit ports, so the list is dropped.
    node_dispose(resolve_port_bits(driven, used, body, 1));
    std::free(front().elaboration_instance_path);
    front().elaboration_instance_path = dup_string("");
    front().elaboration_top_name = nullptr;
    // The unit keeps a name copy of its own, and its position comes from the architecture's
    // original statements, not from the copy handed to elaboration.
    design_unit_add(dup_string(model), interface_text, body, architecture ? architecture_statements(architecture) : nullptr, 0);
    std::free(model);
    elab_aspects_reset();
}

// Matches the architecture by identity; a null one finds an aspect without an architecture.
// Returns null when nothing matches.
vhdl_node_t *find_entity_aspect(vhdl_symbol_t *entity, vhdl_symbol_t *architecture)
{
    if (!entity || entity->kind != KIND_ENTITY)
        return nullptr;
    for (vhdl_node_t *a = entity_architectures(entity); a; a = a->link)
        if (a->kind == KIND_ENTITY_ASPECT && aspect_architecture(a) == architecture)
            return a;
    return nullptr;
}

void elaborate_package(vhdl_symbol_t *package)
{
    if (!package || package->kind != KIND_PACKAGE || package_selected(package) == 0)
        return;
    if (elab().object_table)
        front().elab_scope = elab().object_table;
    else if (!front().elab_scope)
        front().elab_scope = symbol_table_create_for_elaboration();
    std::string saved = front().elab_local_path;
    vhdl_symbol_t *library = package_library(package);
    // For package util in library work the prefix is "/work/util/". The previous path is put back
    // afterwards so that later names do not inherit it.
    front().elab_local_path = std::string("/") + (library ? library->name : "") + "/" + package->name + "/";
    // Cleared before lowering, so a second call returns at the top and the package's objects are
    // not created twice.
    set_package_selected(package, 0);
    elab_lower_declarations(node_dup(package_declarations(package)));
    front().elab_local_path = saved;
}

void write_symbol_file(FILE *file, vhdl_symbol_t *entity, const char *model_name)
{
    std::fprintf(file, "LCANET, 5\n");
    std::fprintf(file, "SYM, I1, %s\n", model_name);
    vhdl_node_t *ports = entity_ports(entity);
    for (vhdl_node_t *p = ports; p; p = p->link) {
        if (p->kind != KIND_DECLARATION || !decl_symbol(p))
            continue;
        vhdl_symbol_t *s = elab_mapped_symbol(decl_symbol(p));
        // A BUS line is written just for ports with a high bound above 0; others appear in the PIN
        // lines alone.
        if (symbol_mode(s) == 0 || object_high(s) <= 0)
            continue;
        std::fprintf(file, "BUS, %s", s->name);
        write_symbol_bits(file, s);
        std::fprintf(file, "\n");
    }
    for (vhdl_node_t *p = ports; p; p = p->link) {
        if (p->kind != KIND_DECLARATION || !decl_symbol(p))
            continue;
        vhdl_symbol_t *s = elab_mapped_symbol(decl_symbol(p));
        int mode = symbol_mode(s);
        if (mode == 0)
            continue;
        // A linkage port has no direction of its own; it is listed like an
        // inout one, which is the closest a symbol pin can say.
        const char *field = mode == MODE_IN ? ", I, " : mode == MODE_INOUT || mode == MODE_LINKAGE ? ", B, " : ", O, ";
        // Pins run from the high bit down whatever the declared direction, unlike the BUS line,
        // which goes from left to right. Bit 3 of an input data gives "PIN, data<3>, I, data<3>".
        for (long b = (long)object_high(s); b >= (long)object_low(s); b--) {
            char *name = bit_key(s, (int)b, 0);
            std::fprintf(file, "PIN, %s%s%s\n", name, field, name);
            std::free(name);
        }
    }
    std::fprintf(file, "END\n");
    std::fprintf(file, "EOF\n");
}

// ---------------------------------------------------------------------------
// Optimising the units
// ---------------------------------------------------------------------------

namespace {

// Consumes the body and returns the optimised text. A named unit first gets copies of the
// ungrouped units behind it; a null name means no such additions and no share of the progress.
text_buffer_t *optimize_design_unit(text_buffer_t *body, vhdl_node_t *location, const char *name, int weight,
                                    int total)
{
    // Closes the unit's own model before any ungrouped model is appended after it.
    text_buffer_append(body, ".end", 1);
    int share = 0;
    if (name) {
        report_printf_s("optimize \"%s\"....", name);
        pad_label(name, 24);
        for (design_unit_t *u = elab().ungroup_list; u; u = u->next) {
            // Copied because the ungrouped units stay on their list and are added to each named
            // unit in turn.
            body = text_buffer_concat(body, text_buffer_dup(u->body_text));
            text_buffer_append(body, ".end", 1);
        }
        // The units share 7500 of the 10000 steps by weight: 300 of 1200 gives 2500, and 75
        // percent of that is 1875. The wide type keeps the product from overflowing int.
        share = (int)((long long)weight * 10000 / total * 75 / 100);
    } else {
        report_text("optimize....                          ");
    }
    unit_shape_probe_t probe;
    // Looked up after the ungrouped units were appended, so the key covers the whole input. On a
    // match the stored result replaces the script run.
    if (text_buffer_t *replayed = unit_shape_lookup(body, name != nullptr, probe)) {
        // As the unit script leaves the reader and the input.
        if (blif_input_buffer == body)
            blif_input_buffer = nullptr;
        text_buffer_free(body);
        read_set_file_name("tmpfile_4");
        progress_advance(share);
        end_phase();
        return replayed;
    }
    // Counters and message totals are taken before the script so that unit_shape_record can tell
    // what this run changed and whether it reported anything.
    node_counters_t before = node_get_counters();
    long reports = (long)error_count + warning_count + note_count;
    blif_input_buffer = body;
    vhdl_flow_hooks.design_unit_script(location, share, body);
    text_buffer_t *result = write_blif_output_buffer();
    unit_shape_record(probe, before, node_get_counters(), reports != (long)error_count + warning_count + note_count,
                      result);
    end_phase();
    return result;
}

} // namespace

// Turns the listed units into the final design text, emptying the list. The newest unit is written
// first, so the top, which elaborate_design adds after its statements, precedes the units added
// while they were elaborated.
void optimize_design_units()
{
    long total = 0;
    for (design_unit_t *u = elab().unit_list; u; u = u->next)
        total += u->weight;
    // Kept between 1 and the largest int: it is a divisor and is passed on as an int.
    if (total <= 0 || total > 0x7fffffff)
        total = total <= 0 ? 1 : 0x7fffffff;
    if (!elab().design_text)
        elab().design_text = text_buffer_new();
    while (elab().unit_list) {
        design_unit_t *u = elab().unit_list;
        // Taken off the list before its texts are passed on, so a later free_unit_list cannot
        // reach them.
        elab().unit_list = u->next;
        elab().design_text = text_buffer_concat(elab().design_text, u->interface_text);
        text_buffer_t *optimized =
            optimize_design_unit(u->body_text, u->location, u->model_name, u->weight, (int)total);
        elab().design_text = text_buffer_concat(elab().design_text, optimized);
        // Closes the model that the interface text opened.
        text_buffer_append(elab().design_text, ".end", 1);
        // Freed after the script has used the name and position. The two texts are not freed here,
        // as they were handed over above.
        std::free(u->model_name);
        std::free(u->location);
        std::free(u);
    }
    model_names_free();
    // 2000 for elaboration plus 7500 for the units.
    progress_set_position(9500);
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

namespace {

void free_unit_list(design_unit_t *u)
{
    while (u) {
        design_unit_t *next = u->next;
        text_buffer_free(u->interface_text);
        text_buffer_free(u->body_text);
        std::free(u->model_name);
        std::free(u->location);
        std::free(u);
        u = next;
    }
}

} // namespace

namespace {

// The record before the first compile; never freed.
elab_state_t first_elab_record;

} // namespace

// Points at a static record from the start, so elab() can be used before the first
// elab_state_begin.
elab_state_t *elab_state_detail::current = &first_elab_record;

// Beginning and ending do the same: both leave a fresh record.
void elab_state_begin() { elab_state_end(); }

void elab_state_end()
{
    // Works on the current record, so it has to run before the switch below.
    model_names_free();
    elab_state_t *ended = elab_state_detail::current;
    // The new record is in place before the old one is deleted, so the pointer does not name a
    // dead record in between.
    elab_state_detail::current = new elab_state_t();
    // The first record is static storage and must not be given to delete.
    if (ended != &first_elab_record)
        delete ended;
}

// Clears the current record in place instead of replacing it, so pointers to the record stay
// valid.
void elaborate_reset()
{
    free_unit_list(elab().unit_list);
    free_unit_list(elab().ungroup_list);
    elab().unit_list = elab().ungroup_list = nullptr;
    // Together with the zeroed reserved style below, the next table starts without reserved names
    // unless a style is selected again.
    model_names_free();
    elab().unit_shapes.clear();
    elab().reserved_style = 0;
    elab().total_steps = elab().done_steps = 0;
    elab().top_model_name.clear();
    front().elab_scope = nullptr;
    front().elab_local_path.clear();
    elab_aspects_reset();
    elab().lif = lif_state_t{};
    elab().context_ids = 0;
    elab().process_context_root = nullptr;
    expand_reset();
    meta_reset();
}
