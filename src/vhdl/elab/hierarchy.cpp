// The hierarchy walk: the concurrent statements of a unit (blocks, generate
// statements, component and entity instances, declarations), configuration
// bindings, and for every instance either a new design unit elaborated with
// driver tables of its own or the model of an earlier identical instance,
// with the instance line and its connections in the containing unit.
#include "vhdl/elab/elaborate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/compile_exit.h"
#include "vhdl/ir/front_state.h"
#include "report/diagnostics.h"
#include "report/output_kinds.h"
#include "io/text_buffer.h"
#include "vhdl/process/versioning.h"
#include "util/util.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"
#include "vhdl/eval/lower_expand.h"

namespace {

// ---------------------------------------------------------------------------
// Marks of entity aspects
// ---------------------------------------------------------------------------

elab_aspect_state_t &aspect_state(vhdl_symbol_t *entity, vhdl_symbol_t *architecture)
{
    return elab().aspects[std::make_pair(static_cast<const void *>(entity), static_cast<const void *>(architecture))];
}

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

void append_line(text_buffer_t *text, const std::string &line) { text_buffer_append(text, line.c_str(), 1); }

int symbol_mode(vhdl_symbol_t *s) { return object_mode(s); }


std::string key_of(vhdl_symbol_t *s, int bit, int star)
{
    char *k = bit_key(s, bit, star);
    std::string key = k;
    std::free(k);
    return key;
}

const char *label_name(vhdl_node_t *label)
{
    if (!label)
        return nullptr;
    if (label->kind == KIND_LABEL && label_node_symbol(label))
        return label_node_symbol(label)->name;
    if (label->kind == KIND_STATE && state_symbol(label))
        return state_symbol(label)->name;
    return node_name(label);
}

bool ascending(vhdl_symbol_t *type)
{
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY)
        return false;
    vhdl_symbol_t *index = type_index_subtype(type);
    return index && type_range_direction(index) == TOK_TO;
}

// One bit of a lowered association: a bit of a signal or port, a constant,
// or nothing (open).
struct net_bit_t {
    vhdl_symbol_t *symbol = nullptr;
    int bit = 0;
    int constant = -1;
};

// A port association at bit level, formal and actual bits paired from the
// left.
struct association_t {
    vhdl_node_t *map = nullptr; // location of messages and lines (not owned)
    vhdl_symbol_t *formal = nullptr;
    int mode = 0;
    int form = 0;
    bool open = false;
    // An open output kept as a port of the model, on a net of the
    // containing unit that nothing reads.
    bool unread = false;
    std::vector<net_bit_t> formal_bits;
    std::vector<net_bit_t> actual_bits;
};

// The shape of an instance's formals (see elab_aspect_state_t), once the
// interface is lowered: each unconstrained port then has its actual's type.
std::vector<long> formal_shape(const std::vector<association_t> &assocs, vhdl_node_t *ports)
{
    std::vector<long> shape;
    for (const association_t &a : assocs)
        shape.push_back((long)a.formal_bits.size());
    for (vhdl_node_t *d = ports; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d))
            continue;
        vhdl_symbol_t *s = decl_symbol(d);
        if (!elab().declared_port_types.count(s))
            continue;
        vhdl_symbol_t *type = object_type(s);
        vhdl_symbol_t *index = type && type->kind == KIND_TYPE && type_class_code(type) == CLASS_ARRAY ? type_index_subtype(type) : nullptr;
        if (!index || index->kind != KIND_TYPE) {
            shape.push_back(-1);
            continue;
        }
        shape.push_back((long)type_left(index));
        shape.push_back((long)type_range_direction(index));
        shape.push_back((long)type_right(index));
    }
    return shape;
}

bool static_int(vhdl_node_t *expression, long *value)
{
    vhdl_node_t *v = elab_eval_static_calls(node_dup(expression));
    bool ok = v && v->kind == KIND_CONSTANT_NODE && !v->next;
    if (ok)
        *value = (long)const_node_bits(v);
    node_dispose(v);
    return ok;
}

bool name_bits(vhdl_node_t *name, std::vector<net_bit_t> &out);

bool is_part_name(const vhdl_node_t *n)
{
    return n && (n->kind == KIND_ARRAY_INDEX || n->kind == KIND_SLICE_NAME || n->kind == KIND_SELECTED_NAME);
}

// The record element a selected name's suffix names in a record type.
vhdl_symbol_t *selected_element(vhdl_node_t *name, vhdl_symbol_t *record)
{
    vhdl_node_t *suffix = selected_suffix(name);
    if (!suffix)
        return nullptr;
    if (suffix->kind == KIND_STATE && state_symbol(suffix) && state_symbol(suffix)->kind == KIND_RECORD_ELEMENT)
        return state_symbol(suffix);
    const char *text = node_name(suffix);
    char *key = text ? ident_normalize(text) : nullptr;
    vhdl_symbol_t *e = key ? symbol_lookup(type_record_scope(record), key, 0) : nullptr;
    std::free(key);
    return e && e->kind == KIND_RECORD_ELEMENT ? e : nullptr;
}

// The index or discrete range an indexed or slice name selects, when it is
// static: its left and right values and its direction (left as the caller
// set it for a single index). *none for a null slice, which has no bits;
// *single for one index, a single element.
bool static_selection(vhdl_node_t *name, long *left, long *right, int *direction, bool *none, bool *single)
{
    *none = false;
    *single = false;
    vhdl_node_t *index = indexed_left(name);
    if (index && (index->kind == KIND_RANGE || is_range_node(index))) {
        // A slice: the index is a discrete range.
        vhdl_node_t *r = elab_eval_static_calls(node_dup(index));
        bool ok = r && r->kind == KIND_RANGE && range_left(r) && range_right(r) &&
                  range_left(r)->kind == KIND_CONSTANT_NODE && range_right(r)->kind == KIND_CONSTANT_NODE;
        if (ok) {
            *left = (long)const_node_bits(range_left(r));
            *right = (long)const_node_bits(range_right(r));
            *direction = (int)range_direction(r);
        }
        node_dispose(r);
        if (!ok)
            return false;
        if ((*direction == TOK_TO && *right < *left) || (*direction == TOK_DOWNTO && *left < *right)) {
            *none = true;
            return true;
        }
    } else if (!static_int(index, left)) {
        return false;
    } else {
        *right = *left;
        *single = true;
    }
    if (indexed_right(name)) {
        if (!static_int(indexed_right(name), right))
            return false;
        int d = indexed_direction(name);
        if (d == TOK_TO || d == TOK_DOWNTO)
            *direction = d;
        *single = false;
    }
    return true;
}

// The bits of a part of an object (a record element, an element or a slice
// of one, an element of an array element), left to right, and the part's
// type: the part's place among the bits of its prefix, which hold the
// prefix's left element first whatever the direction of its index.
bool part_bits(vhdl_node_t *name, std::vector<net_bit_t> &out, vhdl_symbol_t **type)
{
    *type = nullptr;
    if (!name)
        return false;
    if (!is_part_name(name) || (name->kind != KIND_SELECTED_NAME && indexed_prefix(name) &&
                                indexed_prefix(name)->kind == KIND_STATE)) {
        // A whole object, or a part of one whose index counts its bits.
        if (!name_bits(name, out))
            return false;
        if (name->kind == KIND_STATE) {
            *type = object_type(elab_mapped_symbol(state_symbol(name)));
        } else if (name->kind == KIND_ARRAY_INDEX && !indexed_right(name)) {
            vhdl_node_t *index = indexed_left(name);
            vhdl_symbol_t *s = elab_mapped_symbol(state_symbol(indexed_prefix(name)));
            vhdl_symbol_t *t = s ? object_type(s) : nullptr;
            if (index && index->kind != KIND_RANGE && !is_range_node(index) && t && t->kind == KIND_TYPE &&
                type_class_code(t) == CLASS_ARRAY)
                *type = type_element(t);
        }
        return true;
    }
    std::vector<net_bit_t> prefix;
    vhdl_symbol_t *pt = nullptr;
    if (!part_bits(indexed_prefix(name), prefix, &pt) || !pt || pt->kind != KIND_TYPE)
        return false;
    long n = (long)prefix.size();
    if (name->kind == KIND_SELECTED_NAME) {
        if (type_class_code(pt) != CLASS_RECORD)
            return false;
        vhdl_symbol_t *e = selected_element(name, pt);
        if (!e)
            return false;
        // Elements lie from the low bits up in the order of their
        // positions.
        struct sum_t {
            long position;
            long offset;
        } sum{e->position, 0};
        symbol_table_foreach(
            type_record_scope(pt),
            [](char *, vhdl_symbol_t *x, void *arg) {
                sum_t *s = static_cast<sum_t *>(arg);
                if (x->kind == KIND_RECORD_ELEMENT && x->position < s->position)
                    s->offset += width_type(object_type(x));
                return 0;
            },
            &sum);
        long w = width_type(object_type(e));
        if (w < 0 || sum.offset + w > n)
            return false;
        for (long k = n - sum.offset - w; k < n - sum.offset; k++)
            out.push_back(prefix[(size_t)k]);
        *type = object_type(e);
        return true;
    }
    if (type_class_code(pt) != CLASS_ARRAY || !type_index_subtype(pt))
        return false;
    vhdl_symbol_t *index_type = type_index_subtype(pt);
    long element_width = width_type(type_element(pt));
    if (element_width <= 0)
        return false;
    long first = (long)type_left(index_type);
    bool up = type_range_direction(index_type) == TOK_TO;
    long left = 0, right = 0;
    int direction = up ? TOK_TO : TOK_DOWNTO;
    bool none = false, single = false;
    if (!static_selection(name, &left, &right, &direction, &none, &single))
        return false;
    if (none)
        return true;
    if (single)
        *type = type_element(pt);
    else if (indexed_right(name))
        *type = nullptr;
    long step = direction == TOK_TO ? 1 : -1;
    for (long i = left;; i += step) {
        long place = up ? i - first : first - i;
        if (place < 0 || (place + 1) * element_width > n)
            vhdl_fatal(407, name);
        for (long k = place * element_width; k < (place + 1) * element_width; k++)
            out.push_back(prefix[(size_t)k]);
        if (i == right || (step > 0 && i > right) || (step < 0 && i < right))
            break;
    }
    return true;
}

// The bits of a name, from its left element to its right one; false for
// anything that is not a name of a signal or port with static indexes.
bool name_bits(vhdl_node_t *name, std::vector<net_bit_t> &out)
{
    if (!name)
        return false;
    if (name->kind == KIND_SELECTED_NAME ||
        (is_part_name(name) && indexed_prefix(name) && indexed_prefix(name)->kind != KIND_STATE)) {
        vhdl_symbol_t *type = nullptr;
        return part_bits(name, out, &type);
    }
    if (name->kind == KIND_STATE) {
        vhdl_symbol_t *s = elab_mapped_symbol(state_symbol(name));
        // Literals and constants are values, not nets.
        if (!s || (s->kind != KIND_SIGNAL && s->kind != KIND_VARIABLE))
            return false;
        // The left element lies in the highest bits whatever the
        // direction (an ascending array is numbered from its right).
        long low = (long)object_low(s), high = (long)object_high(s);
        for (long b = high; b >= low; b--)
            out.push_back({s, (int)b, -1});
        return true;
    }
    if (name->kind != KIND_ARRAY_INDEX && name->kind != KIND_SLICE_NAME)
        return false;
    vhdl_node_t *prefix = indexed_prefix(name);
    if (!prefix || prefix->kind != KIND_STATE)
        return false;
    vhdl_symbol_t *s = elab_mapped_symbol(state_symbol(prefix));
    vhdl_symbol_t *type = s ? object_type(s) : nullptr;
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY)
        return false;
    long element_width = width_type(type_element(type));
    long left = 0, right = 0;
    int direction = ascending(type) ? TOK_TO : TOK_DOWNTO;
    bool none = false, single = false;
    if (!static_selection(name, &left, &right, &direction, &none, &single))
        return false;
    if (none)
        return true;
    long step = direction == TOK_TO ? 1 : -1;
    // Element i of a descending array starts at bit i times the element's
    // width; an ascending one is numbered from its right, its element i
    // where element low + high - i of a descending one would be.
    bool turned = ascending(type);
    long mirror = (long)object_low(s) + (long)object_high(s) + 1 - element_width;
    for (long i = left;; i += step) {
        long first = turned ? mirror - i * element_width : i * element_width;
        for (long b = first + element_width - 1; b >= first; b--) {
            if (b < (long)object_low(s) || b > (long)object_high(s))
                vhdl_fatal(407, name);
            out.push_back({s, (int)b, -1});
        }
        if (i == right)
            break;
        if ((step > 0 && i > right) || (step < 0 && i < right))
            break;
    }
    return true;
}

// The bits of a static value of the formal's width, from the left.
bool constant_bits(vhdl_node_t *expression, vhdl_symbol_t *type, size_t width, std::vector<net_bit_t> &out)
{
    vhdl_node_t *v = elab_eval_static(node_dup(expression));
    if (!v || (v->kind != KIND_CONSTANT_NODE)) {
        node_dispose(v);
        return false;
    }
    for (vhdl_node_t *e = v; e; e = e->next)
        if (e->kind != KIND_CONSTANT_NODE) {
            node_dispose(v);
            return false;
        }
    int code_width = 0;
    if (type && type->kind == KIND_TYPE && !v->next && width_is_enum_enc(type, &code_width))
        v = width_get_enum_enc(type, v);
    vhdl_node_t *bits = bitblast(v);
    std::vector<int> lsb_first;
    for (vhdl_node_t *e = bits; e; e = e->next)
        lsb_first.push_back(e->kind == KIND_CONSTANT_NODE ? (int)(const_node_bits(e) & 1) : 0);
    node_dispose(bits);
    while (lsb_first.size() < width)
        lsb_first.push_back(0);
    for (size_t k = 0; k < width; k++) {
        net_bit_t b;
        b.constant = lsb_first[width - 1 - k];
        out.push_back(b);
    }
    return true;
}

// The type of an actual, for a port that takes it.
vhdl_symbol_t *actual_type(vhdl_node_t *actual)
{
    if (!actual)
        return nullptr;
    if (actual->kind == KIND_STATE && state_symbol(actual))
        return object_type(elab_mapped_symbol(state_symbol(actual)));
    return type_symbol(actual);
}

// The port (generic) a formal names, whole or in part (an element, a
// slice, a record element, or a part of one).
vhdl_symbol_t *formal_symbol(vhdl_node_t *map)
{
    vhdl_node_t *f = binary_left(map);
    while (is_part_name(f))
        f = indexed_prefix(f);
    return f && f->kind == KIND_STATE ? state_symbol(f) : nullptr;
}

vhdl_node_t *find_map(vhdl_node_t *maps, vhdl_symbol_t *formal)
{
    for (vhdl_node_t *m = maps; m && formal; m = m->link)
        if (formal_symbol(m) == formal)
            return m;
    return nullptr;
}

bool is_open(vhdl_node_t *actual) { return !actual || actual->kind == KIND_OPEN; }

// The unit that contains an instance: where the nets of its expression
// actuals are made and written.
struct outer_unit_t {
    vhdl_scope_t *scope;
    std::string local_path;
    hash_table_t *driven;
    hash_table_t *used;
    text_buffer_t *text;
};


// An expression as the actual of an in port: a net of the containing unit,
// of the formal's type, is assigned the expression through the process
// pipeline, and the port is connected to that net.
bool lower_actual_expression(vhdl_node_t *actual, association_t &a, const outer_unit_t &outer)
{
    vhdl_symbol_t *type = object_type(a.formal);
    if (!type || type->kind != KIND_TYPE)
        return false;
    vhdl_scope_t *inner_scope = front().elab_scope;
    std::string inner_path = front().elab_local_path;
    front().elab_scope = outer.scope;
    front().elab_local_path = outer.local_path;
    std::string name = outer.local_path + "$actual" + std::to_string(++elab().actual_net_counter);
    vhdl_symbol_t *net = symbol_lookup(front().elab_scope, name.c_str(), 1);
    net->kind = KIND_SIGNAL;
    set_object_low(net, object_low(a.formal));
    set_object_high(net, object_high(a.formal));
    set_object_type(net, type);
    vhdl_node_t *assignment = node_new_assignment(node_new_reference(net), node_dup(actual));
    // The assignment is lowered like a process body of the containing unit.
    lowering_journal_scope_t own_variables;
    text_buffer_t *text = process_pipeline(lower_expression(assignment, 3), nullptr, outer.used, outer.driven, nullptr);
    if (text) {
        text_buffer_t *joined = text_buffer_concat(outer.text, text);
        (void)joined; // the unit text is never empty: it holds its model line
    }
    front().elab_scope = inner_scope;
    front().elab_local_path = inner_path;
    vhdl_node_t *reference = node_new_reference(net);
    bool ok = name_bits(reference, a.actual_bits);
    node_dispose(reference);
    return ok;
}

// Bit-level associations of a port map whose formals are mapped already.
std::vector<association_t> lower_port_map(vhdl_node_t *maps, const outer_unit_t *outer = nullptr)
{
    std::vector<association_t> result;
    for (vhdl_node_t *m = maps; m; m = m->link) {
        if (m->kind != KIND_MAP)
            continue;
        association_t a;
        a.map = m;
        a.mode = map_mode(m);
        a.form = map_form(m);
        vhdl_symbol_t *formal = formal_symbol(m);
        a.formal = formal ? elab_mapped_symbol(formal) : nullptr;
        if (!a.formal || !name_bits(binary_left(m), a.formal_bits))
            vhdl_internal("map debug1 ..", m);
        if (a.mode == 0)
            a.mode = symbol_mode(a.formal);
        vhdl_node_t *actual = binary_right(m);
        // An out port converted to its actual's type (an array of the same
        // elements) drives the actual's bits as they are.
        if (a.mode != MODE_IN && actual && actual->kind == KIND_TYPE_CONVERSION && conversion_operand(actual))
            actual = conversion_operand(actual);
        if (is_open(actual)) {
            a.open = true;
        } else if (name_bits(actual, a.actual_bits)) {
            // A port whose width comes from a generic is known only here: an
            // array actual of another width is the same error as one of a
            // port declared with its width (integers of different ranges
            // are connected by value and may differ in bits).
            vhdl_symbol_t *type = object_type(a.formal);
            if (a.actual_bits.size() != a.formal_bits.size() && type && type->kind == KIND_TYPE &&
                type_class_code(type) == CLASS_ARRAY)
                report_fatal_error_s(0, 254, "Map", m);
        } else {
            a.actual_bits.clear();
            if (a.mode != MODE_IN ||
                !constant_bits(actual, object_type(a.formal), a.formal_bits.size(), a.actual_bits)) {
                a.actual_bits.clear();
                if (a.mode == MODE_IN && outer)
                    lower_actual_expression(actual, a, *outer);
            }
        }
        if (!a.open) {
            while (a.actual_bits.size() < a.formal_bits.size())
                a.actual_bits.push_back({nullptr, 0, 0});
            a.actual_bits.resize(a.formal_bits.size());
        }
        result.push_back(a);
    }
    return result;
}

bool same_width(const association_t &a)
{
    if (a.open)
        return false;
    for (const net_bit_t &b : a.actual_bits)
        if (!b.symbol && b.constant < 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Instance lines and connections
// ---------------------------------------------------------------------------

std::string formal_net(const association_t &a, const net_bit_t &formal, const net_bit_t &actual,
                       const std::string &instance)
{
    if (a.form == 0)
        return key_of(formal.symbol, formal.bit, 0);
    if (a.form == 1 && actual.symbol)
        return instance + "/" + key_of(actual.symbol, actual.bit, 0);
    return instance + "/" + key_of(formal.symbol, formal.bit, 0);
}

void write_instance_line(std::vector<association_t> &assocs, const std::string &model, const std::string &instance,
                         int unit_form, text_buffer_t *text, vhdl_node_t *at)
{
    if (!assocs.empty() && assocs[0].map && node_file(assocs[0].map))
        append_line(text, std::string(".loc ") + node_file(assocs[0].map) + " " + std::to_string(assocs[0].map->line));
    const char *keyword = unit_form == 2 ? ".macro " : unit_form == 4 ? ".pmacro " : ".subckt ";
    if (model.find(' ') != std::string::npos)
        report_fatal_error(0, 530, at);
    std::string line = keyword + model + " " + instance;
    for (association_t &a : assocs) {
        if (!a.formal || (a.open && !a.unread && unit_form != 4))
            continue;
        for (size_t i = 0; i < a.formal_bits.size(); i++) {
            const net_bit_t &f = a.formal_bits[i];
            net_bit_t none;
            const net_bit_t &act = a.open ? none : a.actual_bits[i];
            std::string fnet = key_of(f.symbol, f.bit, 0);
            std::string anet;
            if (a.form == 0) {
                if (!a.open) {
                    if (!act.symbol)
                        vhdl_internal("map debug2 ..", a.map);
                    anet = key_of(act.symbol, act.bit, 0);
                }
            } else if (!(a.open && unit_form == 4)) {
                anet = instance + "/" + fnet;
            }
            std::string output_side = anet.empty() || !act.symbol ? anet : key_of(act.symbol, act.bit, 0);
            switch (a.mode) {
            case MODE_IN:
                line += " " + fnet + "=-" + anet;
                break;
            case MODE_INOUT:
                line += " " + fnet + "=+" + output_side;
                line += " *" + fnet + "=-*" + anet;
                break;
            case MODE_OUT: case MODE_BUFFER:
                line += " " + fnet + "=+" + output_side;
                break;
            default:
                break;
            }
        }
    }
    append_line(text, line);
}

void write_instance_connections(std::vector<association_t> &assocs, hash_table_t *driven, hash_table_t *used,
                                text_buffer_t *text, const std::string &instance, bool tristate)
{
    std::set<std::string> written;
    bool flag = tristate || !elab().settings.port_driver_option;
    for (association_t &a : assocs) {
        if (!a.formal || a.open)
            continue;
        for (size_t i = 0; i < a.formal_bits.size(); i++) {
            const net_bit_t &f = a.formal_bits[i];
            const net_bit_t &act = a.actual_bits[i];
            std::string local = formal_net(a, f, act, instance);
            if (!act.symbol) {
                if (a.mode != MODE_IN)
                    vhdl_internal("unexpected constant actual", a.map);
                if (written.insert(local).second) {
                    append_line(text, ".names " + local);
                    if (act.constant == 1)
                        append_line(text, "1");
                }
                continue;
            }
            bool inout_actual = symbol_mode(act.symbol) == MODE_INOUT;
            switch (a.mode) {
            case MODE_IN:
                record_port_bit_driver(used, port_bit_new(act.symbol, act.bit), 0, inout_actual);
                if (written.insert(local).second) {
                    append_line(text, ".names " + key_of(act.symbol, act.bit, inout_actual) + " " + local);
                    append_line(text, "1 1");
                }
                break;
            case MODE_INOUT: {
                record_port_bit_driver(used, port_bit_new(act.symbol, act.bit), 0, 1);
                port_bit_driver_t *d = port_bit_new(act.symbol, act.bit);
                d->tristate = flag;
                record_port_bit_driver(driven, d, 1, 0);
                if (written.insert("*" + local).second) {
                    append_line(text, ".names " + key_of(act.symbol, act.bit, 1) + " *" + local);
                    append_line(text, "1 1");
                }
                break;
            }
            case MODE_OUT: case MODE_BUFFER: {
                port_bit_driver_t *d = port_bit_new(act.symbol, act.bit);
                d->tristate = flag;
                record_port_bit_driver(driven, d, 1, 0);
                break;
            }
            default:
                break;
            }
        }
    }
}

void write_sub_unit_port_lines(std::vector<association_t> &assocs, bool implicit_only, hash_table_t *driven,
                               hash_table_t *used, text_buffer_t *text)
{
    for (association_t &a : assocs) {
        if (!a.formal || (a.open && !a.unread) || (implicit_only && a.form == 0))
            continue;
        if (implicit_only && a.form != 1)
            continue;
        for (const net_bit_t &f : a.formal_bits) {
            std::string key = key_of(f.symbol, f.bit, 0);
            switch (a.mode) {
            case MODE_IN:
                if (driven)
                    record_port_bit_driver(driven, port_bit_new(f.symbol, f.bit), 1, 0);
                append_line(text, ".inputs " + key);
                break;
            case MODE_INOUT:
                if (used)
                    record_port_bit_driver(used, port_bit_new(f.symbol, f.bit), 0, 0);
                append_line(text, ".outputs " + key);
                if (driven)
                    record_port_bit_driver(driven, port_bit_new(f.symbol, f.bit), 1, 1);
                append_line(text, ".inputs *" + key);
                break;
            case MODE_OUT: case MODE_BUFFER:
                if (used)
                    record_port_bit_driver(used, port_bit_new(f.symbol, f.bit), 0, 0);
                append_line(text, ".outputs " + key);
                break;
            default:
                break;
            }
        }
    }
}

// Whether a port line of the associations is an output: an out, buffer or
// inout port that is connected, or kept on a net of its own.
bool drives_a_port(const std::vector<association_t> &assocs)
{
    for (const association_t &a : assocs)
        if (a.formal && (!a.open || a.unread) && !a.formal_bits.empty() &&
            (a.mode == MODE_OUT || a.mode == MODE_BUFFER || a.mode == MODE_INOUT))
            return true;
    return false;
}

// Whether a unit text holds an instance line (a cell that stays even when
// nothing reads it).
bool holds_instances(const text_buffer_t *text)
{
    bool found = false;
    text_buffer_each_line(text, [&](std::string_view line) {
        if (line.rfind(".subckt ", 0) == 0 || line.rfind(".macro ", 0) == 0 || line.rfind(".pmacro ", 0) == 0)
            found = true;
    });
    return found;
}

std::vector<association_t> implicit_associations(vhdl_node_t *maps)
{
    std::vector<association_t> result;
    for (vhdl_node_t *m = maps; m; m = m->link) {
        association_t a;
        a.map = m;
        a.mode = map_mode(m);
        a.form = 1;
        vhdl_node_t *f = binary_left(m);
        a.formal = state_symbol(f);
        a.formal_bits.push_back({a.formal, (int)state_high(f), -1});
        a.actual_bits.push_back({a.formal, (int)state_high(f), -1});
        result.push_back(a);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Unit forms
// ---------------------------------------------------------------------------

bool foreign_targets()
{
    int k = output_kind;
    return k == OUTPUT_TESTA || k == OUTPUT_EDIF || k == OUTPUT_MINC || k == OUTPUT_TESTC || k == OUTPUT_CUPL ||
           k == OUTPUT_XNF;
}

std::string attribute_text(attribute_cell_t *cells, const char *name)
{
    vhdl_node_t *v = attribute_value(cells, name, nullptr);
    if (!v)
        return "";
    vhdl_node_t *lowered = lower_expression(v, 0);
    char *text = bits_to_string(lowered);
    std::string result = text ? text : "";
    std::free(text);
    node_dispose(lowered);
    return result;
}

// The form of a unit and, for a foreign one, its model name.
int unit_form(attribute_cell_t *cells, std::string *foreign_name, bool component, vhdl_symbol_t *component_symbol)
{
    if (!foreign_targets())
        return 0;
    if (has_attribute(cells, "foreign")) {
        *foreign_name = attribute_text(cells, "foreign");
        return 1;
    }
    if (has_attribute(cells, "macro")) {
        std::string v = attribute_text(cells, "macro");
        return !v.empty() && v[0] == '_' ? 3 : 0;
    }
    if (has_attribute(cells, "macrocell") && attribute_true(cells, "macrocell")) {
        if (component && component_symbol) {
            bool parameterized = component_generics(component_symbol) != nullptr;
            for (vhdl_node_t *p = component_ports(component_symbol); p && !parameterized; p = p->link)
                if (p->kind == KIND_DECLARATION && decl_symbol(p) && object_type(decl_symbol(p)) &&
                    is_uncons(object_type(decl_symbol(p))))
                    parameterized = true;
            if (parameterized)
                return 4;
        }
        return 2;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Configuration bindings
// ---------------------------------------------------------------------------

bool label_matches(vhdl_node_t *names, const char *label, bool bound_already)
{
    for (vhdl_node_t *n = names; n; n = n->link ? n->link : n->next) {
        if (n->kind == KIND_ALL_SUFFIX)
            return true;
        if (n->kind == KIND_OTHERS_CHOICE)
            return !bound_already;
        const char *name = label_name(n);
        if (name && label && ident_compare(name, label) == 0)
            return true;
        if (!n->link && !n->next)
            break;
    }
    return false;
}

vhdl_node_t *&statements_of(vhdl_node_t *s)
{
    if (s->kind == KIND_BLOCK)
        return block_items_slot(s);
    if (s->kind == KIND_IF_STATEMENT)
        return if_then_part_slot(s);
    return loop_body_slot(s);
}

vhdl_symbol_t *statement_label(vhdl_node_t *s)
{
    if (s->kind == KIND_IF_STATEMENT)
        return if_label(s);
    if (s->kind == KIND_FOR_LOOP)
        return loop_label_symbol(s);
    return nullptr;
}

const char *block_label(vhdl_node_t *s)
{
    if (s->kind == KIND_BLOCK)
        return label_name(block_label_node(s));
    vhdl_symbol_t *l = statement_label(s);
    return l ? l->name : nullptr;
}

void bind_list(vhdl_node_t *list, vhdl_node_t *items);

// A component configuration or specification over the instances of a list.
void bind_component(vhdl_node_t *spec, vhdl_node_t *list)
{
    vhdl_symbol_t *component = spec_unit(spec);
    vhdl_node_t *names = spec_instances(spec);
    vhdl_node_t *binding = spec_binding(spec);
    bool others = names && names->kind == KIND_OTHERS_CHOICE;
    bool matched = false;
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != KIND_INSTANCE || instance_unit(s) != component)
            continue;
        const char *label = label_name(instance_label(s));
        bool bound = instance_binding(s) != nullptr;
        if (!label_matches(names, label, bound))
            continue;
        if (bound)
            report_fatal_error(0, 404, s);
        matched = true;
        vhdl_node_t *b = binding ? node_dup(binding) : node_new_at(KIND_ENTITY_ASPECT, spec);
        // The items configure the bound entity's architecture.
        set_aspect_items(b, node_append(aspect_items(b), node_dup(spec_items(spec))));
        set_instance_binding(s, b);
    }
    if (!matched && !others) {
        const char *first = names ? label_name(names) : nullptr;
        if (!names || names->kind != KIND_ALL_SUFFIX)
            report_fatal_error_s(0, 402, first ? first : "", spec);
    }
}

// A block configuration a for-generate keeps at the head of its statements.
bool is_generate_configuration(const vhdl_node_t *s)
{
    return s->kind == KIND_SPECIFICATION && spec_target_kind(s) == KIND_BLOCK && spec_unit(s) &&
           spec_unit(s)->kind == KIND_LABEL;
}

void bind_block(vhdl_node_t *spec, vhdl_node_t *list)
{
    vhdl_symbol_t *target = spec_unit(spec);
    vhdl_node_t *items = spec_items(spec);
    if (target && target->kind == KIND_ARCHITECTURE) {
        bind_list(list, items);
        return;
    }
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != KIND_BLOCK && s->kind != KIND_IF_STATEMENT && s->kind != KIND_FOR_LOOP)
            continue;
        const char *label = block_label(s);
        if (label && target && ident_compare(label, target->name) == 0) {
            if (s->kind == KIND_FOR_LOOP) {
                // A for-generate keeps the configuration itself, after the
                // ones met before, for each iteration to take the items of
                // those whose index choice holds it.
                vhdl_node_t *kept = node_dup(spec);
                node_dispose(kept->link);
                kept->link = nullptr;
                vhdl_node_t **at = &statements_of(s);
                while (*at && is_generate_configuration(*at))
                    at = &(*at)->link;
                kept->link = *at;
                *at = kept;
                return;
            }
            statements_of(s) = node_append(node_dup(items), statements_of(s));
            return;
        }
    }
    report_fatal_error_s(0, 401, target ? target->name : "", spec);
}

void bind_spec(vhdl_node_t *spec, vhdl_node_t *list)
{
    if (spec_target_kind(spec) == KIND_COMPONENT)
        bind_component(spec, list);
    else if (spec_target_kind(spec) == KIND_BLOCK)
        bind_block(spec, list);
    else
        vhdl_internal("Unable to elaborate specification", spec);
}

// The default binding of a component: its linked entity, else the entity of
// its name in its library, with that entity's last architecture.
void bind_default(vhdl_node_t *instance)
{
    vhdl_symbol_t *component = instance_unit(instance);
    vhdl_symbol_t *entity = component_entity(component);
    if (!entity || entity->kind != KIND_ENTITY) {
        vhdl_symbol_t *library = component_library(component);
        if (!library)
            vhdl_internal("Cant find component binding library", instance);
        entity = library_scope(library) ? symbol_lookup(library_scope(library), component->name, 0) : nullptr;
    }
    if (!entity || entity->kind != KIND_ENTITY)
        return;
    vhdl_node_t *b = node_new_at(KIND_ENTITY_ASPECT, instance);
    set_aspect_entity(b, entity);
    set_instance_binding(instance, b);
}

void bind_list(vhdl_node_t *list, vhdl_node_t *items)
{
    for (vhdl_node_t *i = items; i; i = i->link)
        if (i->kind == KIND_SPECIFICATION)
            bind_spec(i, list);
    for (vhdl_node_t *s = list; s; s = s->link)
        if (s->kind == KIND_SPECIFICATION)
            bind_spec(s, list);
}

void bind_defaults(vhdl_node_t *list)
{
    for (vhdl_node_t *s = list; s; s = s->link)
        if (s->kind == KIND_INSTANCE && instance_unit(s) && instance_unit(s)->kind == KIND_COMPONENT &&
            !instance_binding(s))
            bind_default(s);
}

// The architecture a binding names, else the entity's last one.
vhdl_symbol_t *bound_architecture(vhdl_node_t *aspect)
{
    if (aspect_architecture(aspect))
        return aspect_architecture(aspect);
    vhdl_symbol_t *entity = aspect_entity(aspect);
    vhdl_symbol_t *last = nullptr;
    for (vhdl_node_t *a = entity ? entity_architectures(entity) : nullptr; a; a = a->link)
        if (a->kind == KIND_ENTITY_ASPECT && aspect_architecture(a))
            last = aspect_architecture(a);
    return last;
}

int aspect_steps(vhdl_symbol_t *entity, vhdl_symbol_t *architecture)
{
    elab_aspect_state_t &st = aspect_state(entity, architecture);
    if (st.steps >= 0)
        return st.steps;
    st.steps = 0;
    st.steps = architecture ? count_elaboration_steps(architecture_statements(architecture)) : 0;
    return st.steps;
}

// The entity aspect an instance elaborates, or null for a black box.
vhdl_node_t *instance_aspect(vhdl_node_t *instance)
{
    vhdl_symbol_t *unit = instance_unit(instance);
    if (unit && unit->kind == KIND_ENTITY)
        return instance_entity_aspect(instance);
    return instance_binding(instance);
}

// ---------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------

// The entity-level maps of a component instance bound to an entity: each
// entity port (generic) takes the instance's actual of the component port
// (generic) that the binding names, or of the one with its name.
struct generic_reads_t {
    vhdl_node_t *component_formals;
    std::vector<vhdl_node_t *> leaves;
};

bool component_generic_read(vhdl_node_t *n, void *arg)
{
    generic_reads_t *r = static_cast<generic_reads_t *>(arg);
    if (n->kind != KIND_STATE || !state_symbol(n))
        return false;
    for (vhdl_node_t *cd = r->component_formals; cd; cd = cd->link)
        if (cd->kind == KIND_DECLARATION && decl_symbol(cd) == state_symbol(n))
            r->leaves.push_back(n);
    return false;
}

vhdl_node_t *component_default(vhdl_symbol_t *c, vhdl_node_t *component_formals);
vhdl_node_t *component_default_value(vhdl_symbol_t *c, vhdl_node_t *component_formals, vhdl_node_t *instance_maps,
                                     int depth);

// The references in a binding's generic actual (or in a component generic's
// default) to generics of the component take the instance's actuals for
// them, when those are constants or names; a generic the instance leaves out
// takes the value of its own default.
void bind_component_generics(vhdl_node_t *actual, vhdl_node_t *component_formals, vhdl_node_t *instance_maps,
                             int depth = 0)
{
    generic_reads_t reads{component_formals, {}};
    node_walk_any(actual, component_generic_read, &reads);
    for (vhdl_node_t *leaf : reads.leaves) {
        vhdl_node_t *im = find_map(instance_maps, state_symbol(leaf));
        vhdl_node_t *given = im ? binary_right(im) : nullptr;
        if (!given) {
            // Defaults that read each other in a circle end at the depth.
            vhdl_node_t *v =
                depth < 16 ? component_default_value(state_symbol(leaf), component_formals, instance_maps, depth + 1)
                           : nullptr;
            if (v && v->kind == KIND_CONSTANT_NODE)
                node_replace_leaf(leaf, v);
            node_dispose(v);
            continue;
        }
        if (given->kind == KIND_CONSTANT_NODE)
            node_replace_leaf(leaf, given);
        else if (given->kind == KIND_STATE && state_symbol(given) && !given->next)
            node_make_reference(leaf, state_symbol(given));
    }
}

// The value of the default of component generic c, its reads of the
// component's other generics bound as the instance gives them; null when c
// has no default.
vhdl_node_t *component_default_value(vhdl_symbol_t *c, vhdl_node_t *component_formals, vhdl_node_t *instance_maps,
                                     int depth)
{
    vhdl_node_t *v = component_default(c, component_formals);
    if (!v)
        return nullptr;
    bind_component_generics(v, component_formals, instance_maps, depth);
    return elab_eval_static(v);
}

// One association of entity port (generic) e, declared by d: the whole of
// it, or the part of it that formal names.
vhdl_node_t *composed_map(vhdl_symbol_t *e, vhdl_node_t *d, vhdl_node_t *formal, vhdl_node_t *actual, bool ports,
                          vhdl_node_t *at)
{
    vhdl_node_t *map = node_new_at(KIND_MAP, actual ? actual : at);
    set_binary_left(map, formal ? formal : node_new_reference(e));
    if (!formal) {
        binary_left(map)->file_id = d->file_id;
        binary_left(map)->line = d->line;
    }
    set_binary_right(map, actual ? actual : node_new_at(KIND_OPEN, at));
    set_map_mode(map, ports ? symbol_mode(e) : 0);
    return map;
}

// A copy of the default written for component generic (port) c, or null.
vhdl_node_t *component_default(vhdl_symbol_t *c, vhdl_node_t *component_formals)
{
    for (vhdl_node_t *cd = component_formals; cd; cd = cd->link)
        if (cd->kind == KIND_DECLARATION && decl_symbol(cd) == c && decl_init(cd) && assign_value(decl_init(cd)))
            return node_dup(assign_value(decl_init(cd)));
    return nullptr;
}

// Whether a component's default (bound to the instance) gives the same
// static value as the default the entity declaration d writes, so that the
// entity's own default stands for it.
bool same_as_entity_default(const vhdl_node_t *value, vhdl_node_t *d)
{
    if (!decl_init(d) || !assign_value(decl_init(d)))
        return false;
    vhdl_node_t *a = elab_eval_static(node_dup(value));
    vhdl_node_t *b = elab_eval_static(node_dup(assign_value(decl_init(d))));
    bool same = a && b;
    const vhdl_node_t *x = a, *y = b;
    for (; same && x && y; x = x->next, y = y->next)
        same = x->kind == KIND_CONSTANT_NODE && y->kind == KIND_CONSTANT_NODE &&
               const_node_bits(x) == const_node_bits(y) && const_node_high(x) == const_node_high(y);
    same = same && !x && !y;
    node_dispose(a);
    node_dispose(b);
    return same;
}

vhdl_node_t *compose_maps(vhdl_node_t *entity_formals, vhdl_node_t *binding_maps, vhdl_node_t *component_formals,
                          vhdl_node_t *instance_maps, bool ports, vhdl_node_t *at)
{
    vhdl_node_t *result = nullptr;
    for (vhdl_node_t *d = entity_formals; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d))
            continue;
        vhdl_symbol_t *e = decl_symbol(d);
        vhdl_symbol_t *c = nullptr;
        vhdl_node_t *bm = binding_maps ? find_map(binding_maps, e) : nullptr;
        vhdl_node_t *actual = nullptr;
        bool have = false;
        if (bm) {
            vhdl_node_t *ba = binary_right(bm);
            if (ba && ba->kind == KIND_STATE && state_symbol(ba) && state_symbol(ba)->kind != KIND_CONSTANT) {
                c = state_symbol(ba);
            } else {
                actual = node_dup(ba);
                have = true;
                // An expression of the component's generics (K => STEP + 2)
                // reads the values the instance gives them.
                if (actual && !ports)
                    bind_component_generics(actual, component_formals, instance_maps);
            }
        } else {
            for (vhdl_node_t *cd = component_formals; cd; cd = cd->link)
                if (cd->kind == KIND_DECLARATION && decl_symbol(cd) &&
                    ident_compare(decl_symbol(cd)->name, e->name) == 0)
                    c = decl_symbol(cd);
        }
        if (!have && c) {
            // The component port may be associated in parts (elements or
            // slices, each with its own actual): every part becomes the
            // same part of the entity port.
            for (vhdl_node_t *im = instance_maps; im; im = im->link) {
                if (im->kind != KIND_MAP || formal_symbol(im) != c)
                    continue;
                vhdl_node_t *formal = binary_left(im);
                vhdl_node_t *part = nullptr;
                if (formal && formal->kind != KIND_STATE) {
                    part = node_dup(formal);
                    vhdl_node_t *base = part;
                    while (indexed_prefix(base) && indexed_prefix(base)->kind != KIND_STATE)
                        base = indexed_prefix(base);
                    set_state_symbol(indexed_prefix(base), e);
                }
                vhdl_node_t *a = binary_right(im) ? node_dup(binary_right(im)) : nullptr;
                // An input port of the component left open takes the
                // component's default, where it is not the entity's.
                if (ports && !part && is_open(a) && symbol_mode(c) == MODE_IN)
                    if (vhdl_node_t *given = component_default(c, component_formals)) {
                        if (same_as_entity_default(given, d)) {
                            node_dispose(given);
                        } else {
                            node_dispose(a);
                            a = given;
                        }
                    }
                result = node_append(result, composed_map(e, d, part, a, ports, at));
                have = true;
            }
            if (have)
                continue;
            // A component generic the instance leaves out has the value of
            // its own default, and the entity's generic is bound to it where
            // the entity's default is another.
            if (!ports && (actual = component_default(c, component_formals)) != nullptr) {
                bind_component_generics(actual, component_formals, instance_maps);
                if (same_as_entity_default(actual, d)) {
                    node_dispose(actual);
                    actual = nullptr;
                    continue;
                }
                have = true;
            }
        }
        if (!have)
            continue;
        result = node_append(result, composed_map(e, d, nullptr, actual, ports, at));
    }
    return result;
}

struct instance_context_t {
    hash_table_t *driven;
    hash_table_t *used;
    text_buffer_t *text;
    long *clock;
};

// An operand whose value is an array with an ascending index range.
bool ascending_operand(vhdl_node_t *n, void *)
{
    if (n->kind != KIND_STATE && n->kind != KIND_AGGREGATE)
        return false;
    vhdl_symbol_t *t = type_symbol(n);
    return t && t->kind == KIND_TYPE && type_class_code(t) == CLASS_ARRAY && ascending(t);
}

// Gives the formals of a generic map their actuals' values in the
// containing unit; the list of {generic, value}.
std::vector<std::pair<vhdl_symbol_t *, vhdl_node_t *>> generic_values(vhdl_node_t *maps)
{
    std::vector<std::pair<vhdl_symbol_t *, vhdl_node_t *>> values;
    for (vhdl_node_t *m = maps; m; m = m->link) {
        if (m->kind != KIND_MAP)
            continue;
        vhdl_symbol_t *g = formal_symbol(m);
        vhdl_node_t *actual = binary_right(m);
        if (!g || is_open(actual))
            continue;
        vhdl_symbol_t *at = type_symbol(actual);
        vhdl_node_t *given = node_dup(actual);
        // An element of a constant table (a string from a table of names)
        // comes out of the table in the order of its elements as written;
        // the value of an ascending array is kept turned, as a literal's
        // is, and the generic of an unconstrained type takes the element's
        // bounds.
        bool element = actual->kind == KIND_ARRAY_INDEX && !indexed_right(actual) && at && at->kind == KIND_TYPE &&
                       type_class_code(at) == CLASS_ARRAY && !is_uncons(at) && ascending(at);
        if (element) {
            vhdl_node_t *r = node_new_at(KIND_REVERSE, actual);
            set_binary_left(r, given);
            set_binary_right(r, node_int_const(width_type(type_element(at)) - 1, actual));
            set_binary_resolved(r, at);
            given = r;
        }
        // An expression over ascending arrays (an operator, a slice, a
        // join) is computed where the generic is declared, as a constant's
        // value is, from its operands as static elaboration reads them:
        // folding here would read some of them in another element order.
        bool computed = !element && given->kind != KIND_STATE && given->kind != KIND_AGGREGATE && !given->next && at && at->kind == KIND_TYPE &&
                        type_class_code(at) == CLASS_ARRAY && node_walk_any(given, ascending_operand, nullptr);
        vhdl_node_t *v = computed ? elab_names_as_read(given) : elab_eval_static(given);
        // A value longer than a word is a chain of constants whose first
        // one carries the type, as a short value's only one does (a string
        // generic given "inverted" has the actual's bounds).
        bool chain = v && v->kind == KIND_CONSTANT_NODE && v->next && at && at->kind == KIND_TYPE &&
                     type_class_code(at) == CLASS_ARRAY && !is_uncons(at);
        if ((element || chain) && v && v->kind == KIND_CONSTANT_NODE)
            set_const_node_type(v, at);
        // An element of a table or record of an encoded enumeration type
        // comes as its code; the generic keeps the literal's position ('0'
        // and '1' of std_ulogic are the bits 0 and 1).
        if ((actual->kind == KIND_ARRAY_INDEX || actual->kind == KIND_SELECTED_NAME) && at && at->kind == KIND_TYPE &&
            type_class_code(at) == CLASS_ENUMERATED && v) {
            if (std_ulogic() && root_base_type(at) == std_ulogic()) {
                if (v->kind == KIND_CONSTANT_NODE && !v->next && const_node_mark(v) == 0 && const_node_bits(v) <= 1) {
                    vhdl_node_t *position = node_typed_const((long)const_node_bits(v) + 2, at, v);
                    node_dispose(v);
                    v = position;
                }
            } else {
                v = width_code_as_position(v, object_type(g));
            }
        }
        values.emplace_back(g, v);
    }
    return values;
}

// The subtype of an unconstrained array port associated in parts: its
// index runs from the lowest index the parts name to the highest, in the
// direction of its type's index; null when an index is not static.
vhdl_symbol_t *type_of_parts(vhdl_node_t *port_maps, vhdl_symbol_t *port, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    if (type_class_code(type) != CLASS_ARRAY || !type_index_subtype(type))
        return nullptr;
    bool any = false;
    long low = 0, high = 0;
    auto take = [&](long v) {
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    for (vhdl_node_t *m = port_maps; m; m = m->link) {
        if (m->kind != KIND_MAP || formal_symbol(m) != port)
            continue;
        // The index applied to the port itself.
        vhdl_node_t *f = binary_left(m);
        while (is_part_name(f) && indexed_prefix(f) && indexed_prefix(f)->kind != KIND_STATE)
            f = indexed_prefix(f);
        if (!f || (f->kind != KIND_ARRAY_INDEX && f->kind != KIND_SLICE_NAME))
            return nullptr;
        vhdl_node_t *index = indexed_left(f);
        long a = 0, b = 0;
        if (index && (index->kind == KIND_RANGE || is_range_node(index))) {
            vhdl_node_t *r = elab_eval_static(node_dup(index));
            bool ok = r && r->kind == KIND_RANGE && range_left(r) && range_right(r) &&
                      range_left(r)->kind == KIND_CONSTANT_NODE && range_right(r)->kind == KIND_CONSTANT_NODE;
            if (ok) {
                a = (long)const_node_bits(range_left(r));
                b = (long)const_node_bits(range_right(r));
            }
            node_dispose(r);
            if (!ok)
                return nullptr;
        } else if (!static_int(index, &a)) {
            return nullptr;
        } else {
            b = a;
        }
        if (indexed_right(f) && !static_int(indexed_right(f), &b))
            return nullptr;
        take(a);
        take(b);
    }
    if (!any)
        return nullptr;
    vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
    if (type_range_direction(type_index_subtype(type)) == TOK_DOWNTO)
        return new_constrained_array_type(high, TOK_DOWNTO, low, nullptr, type_element(type), base, at);
    return new_constrained_array_type(low, TOK_TO, high, nullptr, type_element(type), base, at);
}

// The component port an entity port is bound to: the one the binding's
// port map names, else the one of its name; null when none.
vhdl_symbol_t *bound_component_port(vhdl_symbol_t *port, vhdl_node_t *binding_maps, vhdl_node_t *component_formals)
{
    if (vhdl_node_t *bm = binding_maps ? find_map(binding_maps, port) : nullptr) {
        vhdl_node_t *ba = binary_right(bm);
        return ba && ba->kind == KIND_STATE ? state_symbol(ba) : nullptr;
    }
    for (vhdl_node_t *cd = component_formals; cd; cd = cd->link)
        if (cd->kind == KIND_DECLARATION && decl_symbol(cd) && ident_compare(decl_symbol(cd)->name, port->name) == 0)
            return decl_symbol(cd);
    return nullptr;
}

// Lowers the generic declarations with the values given, then the ports
// (an unconstrained one takes its actual's type; bound through a component,
// the type of the component's port where that is constrained by constants:
// the component's port is the actual then).
void lower_interface(vhdl_node_t *generics, std::vector<std::pair<vhdl_symbol_t *, vhdl_node_t *>> &values,
                     vhdl_node_t *ports, vhdl_node_t *port_maps, vhdl_node_t *component_formals = nullptr,
                     vhdl_node_t *binding_maps = nullptr)
{
    vhdl_node_t *g = node_dup(generics);
    for (vhdl_node_t *d = g; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d))
            continue;
        for (auto &v : values)
            if (v.first == decl_symbol(d) && v.second) {
                vhdl_node_t *assign = decl_init(d);
                if (!assign) {
                    assign = node_new_assignment(node_new_reference(v.first), nullptr);
                    set_decl_init(d, assign);
                }
                node_dispose(assign_value(assign));
                set_assign_value(assign, v.second);
                v.second = nullptr;
            }
    }
    elab_lower_declarations(g);
    vhdl_node_t *p = node_dup(ports);
    for (vhdl_node_t *d = p; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d))
            continue;
        vhdl_symbol_t *s = decl_symbol(d);
        // The port symbol is the entity's own: an earlier instance has left
        // its actual's type there, and this instance's actual may differ.
        auto declared = elab().declared_port_types.find(s);
        vhdl_symbol_t *type = declared != elab().declared_port_types.end() ? declared->second : object_type(s);
        if (!type || type->kind != KIND_TYPE || !is_uncons(type))
            continue;
        elab().declared_port_types[s] = type;
        set_object_type(s, type);
        vhdl_node_t *m = find_map(port_maps, s);
        vhdl_symbol_t *t = nullptr;
        vhdl_symbol_t *local = component_formals ? bound_component_port(s, binding_maps, component_formals) : nullptr;
        vhdl_symbol_t *local_type = local && !elab().declared_port_types.count(local) ? object_type(local) : nullptr;
        if (local_type && local_type->kind == KIND_TYPE && type_class_code(local_type) == CLASS_ARRAY &&
            !is_uncons(local_type) && !static_type(local_type))
            t = local_type;
        else if (m && binary_left(m) && binary_left(m)->kind != KIND_STATE)
            t = type_of_parts(port_maps, s, type, d);
        else if (m && !is_open(binary_right(m)))
            t = actual_type(binary_right(m));
        if (t && t->kind == KIND_TYPE && !is_uncons(t))
            set_object_type(s, t);
    }
    elab_lower_declarations(p);
    for (auto &v : values)
        node_dispose(v.second);
}

void check_foreign_ports(vhdl_node_t *ports)
{
    for (vhdl_node_t *d = ports; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d))
            continue;
        vhdl_symbol_t *s = decl_symbol(d);
        vhdl_symbol_t *type = object_type(s);
        if (type && type->kind == KIND_TYPE && (static_type(type) || is_uncons(type)))
            report_fatal_error_s(0, 608, s->name, d);
        int mode = symbol_mode(s);
        if (mode != MODE_IN && mode != MODE_OUT)
            report_fatal_error(0, 609, d);
    }
}

std::string instance_path_for(const std::string &label)
{
    std::string outer = front().elaboration_instance_path ? front().elaboration_instance_path : "";
    std::string path = outer;
    if (!path.empty())
        path += "/";
    path += front().elab_local_path + label;
    if (ident_compare(path.c_str(), elab().top_model_name.c_str()) == 0)
        path += "_";
    return path;
}

void set_instance_path(const std::string &path)
{
    std::free(front().elaboration_instance_path);
    front().elaboration_instance_path = dup_string(path.c_str());
}

// An instance bound to an entity (directly, through a configuration, or as
// a bound component).
void elaborate_bound_instance(vhdl_node_t *instance, vhdl_node_t *aspect, const char *log_word, bool component,
                              instance_context_t &cx)
{
    vhdl_symbol_t *entity = aspect_entity(aspect);
    vhdl_symbol_t *architecture = bound_architecture(aspect);
    vhdl_symbol_t *comp = component ? instance_unit(instance) : nullptr;
    const char *label = label_name(instance_label(instance));
    std::string label_text = label ? label : "";
    std::string saved_path = front().elaboration_instance_path ? front().elaboration_instance_path : "";
    std::string saved_local = front().elab_local_path;
    vhdl_scope_t *saved_scope = front().elab_scope;
    std::string path = instance_path_for(label_text);
    std::string instance_name = front().elab_local_path + label_text;
    log_write(log_word);
    log_write(path.c_str());

    // Entity-level maps.
    vhdl_node_t *port_maps, *generic_maps;
    bool had_generics;
    if (component) {
        vhdl_node_t *binding_ports = aspect_port_map(aspect), *binding_generics = aspect_generic_map(aspect);
        port_maps = compose_maps(entity_ports(entity), binding_ports, component_ports(comp), instance_port_map(instance), true,
                                 instance);
        generic_maps = compose_maps(entity_generics(entity), binding_generics, component_generics(comp), instance_generic_map(instance),
                                    false, instance);
        // A component default that differs from the entity's makes a model
        // of its own too.
        had_generics = instance_generic_map(instance) != nullptr || binding_generics != nullptr || generic_maps != nullptr;
    } else {
        port_maps = node_dup(instance_port_map(instance));
        generic_maps = node_dup(instance_generic_map(instance));
        had_generics = generic_maps != nullptr;
    }
    for (vhdl_node_t *m = port_maps; m; m = m->link)
        if (m->kind == KIND_MAP)
            set_map_form(m, 2);

    elab_aspect_state_t &st = aspect_state(entity, architecture);
    if (st.elaborating)
        report_numbered_error(0, 510, instance);

    // Generic values in the containing unit, then the sub-unit's interface
    // in a scope of its own.
    auto values = generic_values(generic_maps);
    front().elab_scope = symbol_table_create_for_elaboration();
    front().elab_local_path.clear();
    lower_interface(entity_generics(entity), values, entity_ports(entity), port_maps,
                    component ? component_ports(comp) : nullptr, component ? aspect_port_map(aspect) : nullptr);
    outer_unit_t outer{saved_scope, saved_local, cx.driven, cx.used, cx.text};
    std::vector<association_t> assocs = lower_port_map(port_maps, &outer);

    bool all_full = true;
    bool any_open = false;
    for (association_t &a : assocs) {
        if (!same_width(a))
            all_full = false;
        if (a.open)
            any_open = true;
    }
    // An entity port that the map does not name is absent.
    int declared = 0;
    for (vhdl_node_t *d = entity_ports(entity); d; d = d->link)
        if (d->kind == KIND_DECLARATION)
            declared++;
    bool absent = (int)assocs.size() < declared;
    std::vector<long> shape = formal_shape(assocs, entity_ports(entity));
    bool new_model = !(st.has_first && !had_generics && !st.varies && all_full && !absent &&
                       st.first_shape == shape);

    std::string foreign;
    int form = unit_form(entity->attributes, &foreign, false, nullptr);
    std::string model;
    bool tristate_connections = component ? false : false;
    if (form == 1) {
        log_write(" is foreign \"");
        log_write(foreign.c_str());
        log_write("\"\n");
        check_foreign_ports(entity_ports(entity));
        model = foreign;
        new_model = false;
    } else {
        if (!new_model) {
            log_write(" is same as ");
            log_write(st.first_path.c_str());
        }
        log_write("\n");
        if (new_model) {
            char *m = unique_model_name(entity->name, 1);
            model = m;
            std::free(m);
        } else {
            model = st.first_model;
        }
    }

    if (new_model) {
        hash_table_t *driven = driver_table_new();
        hash_table_t *used = driver_table_new();
        text_buffer_t *body = text_buffer_new();
        append_line(body, ".model " + model);
        // A model whose outputs are all left open would have none, and a
        // model without outputs has each of its dangling nets read as one,
        // each a new pin of the design: the open outputs stay its ports,
        // on nets of the instance that go nowhere.
        if (!drives_a_port(assocs))
            for (association_t &a : assocs)
                if (a.formal && a.open && (a.mode == MODE_OUT || a.mode == MODE_BUFFER))
                    a.unread = true;
        write_sub_unit_port_lines(assocs, false, driven, used, body);
        vhdl_node_t *statements = node_dup(entity_items(entity));
        if (architecture)
            statements = node_append(statements, node_dup(architecture_declarations(architecture)));
        statements = node_append(statements, node_dup(aspect_items(aspect)));
        if (architecture)
            statements = node_append(statements, node_dup(architecture_statements(architecture)));
        set_instance_path(path);
        long clock = clock_msec();
        st.elaborating++;
        elaborate_statements(statements, driven, used, body, &clock);
        elab_aspect_state_t &st2 = aspect_state(entity, architecture);
        st2.elaborating--;
        report_printf_s("elaborate \"%s\"", model.c_str());
        pad_label(model.c_str(), 27);
        long spent = clock_msec() - clock;
        report_elapsed(spent);
        *cx.clock += spent;
        vhdl_node_t *implicit = resolve_port_bits(driven, used, body, 0);
        std::vector<association_t> extra = implicit_associations(implicit);
        std::vector<association_t> all = extra;
        all.insert(all.end(), assocs.begin(), assocs.end());
        front().elab_scope = saved_scope;
        front().elab_local_path = saved_local;
        set_instance_path(saved_path);
        write_instance_line(all, model, instance_name, 0, cx.text, instance);
        write_instance_connections(all, cx.driven, cx.used, cx.text, instance_name, tristate_connections);
        write_sub_unit_port_lines(extra, true, nullptr, nullptr, body);
        if (!drives_a_port(all) && !holds_instances(body)) {
            // Nothing the model computes leaves it (it has no outputs), and
            // a model without outputs would have each of its dangling nets
            // read as one, each a new pin of the design: it keeps its port
            // lines only.
            text_buffer_free(body);
            body = text_buffer_new();
            append_line(body, ".model " + model);
            write_sub_unit_port_lines(assocs, false, nullptr, nullptr, body);
            write_sub_unit_port_lines(extra, true, nullptr, nullptr, body);
        }
        text_buffer_t *interface_text = text_buffer_new();
        append_line(interface_text, ".model " + model);
        write_sub_unit_port_lines(all, false, nullptr, nullptr, interface_text);
        int ungroup = comp && attribute_true(comp->attributes, "ungroup") ? 1 : 0;
        design_unit_add(dup_string(model.c_str()), interface_text, body,
                        architecture ? architecture_statements(architecture) : nullptr, ungroup);
        st2.has_first = true;
        st2.first_path = path;
        st2.first_model = model;
        st2.first_shape = shape;
        if (any_open || absent || had_generics)
            st2.varies = true;
        if (!extra.empty()) {
            st2.has_first = false;
            st2.first_path.clear();
        }
        node_dispose(implicit);
    } else {
        front().elab_scope = saved_scope;
        front().elab_local_path = saved_local;
        write_instance_line(assocs, model, instance_name, form, cx.text, instance);
        write_instance_connections(assocs, cx.driven, cx.used, cx.text, instance_name, tristate_connections);
        advance_elaboration_progress(aspect_steps(entity, architecture));
    }
    node_dispose(port_maps);
    node_dispose(generic_maps);
    front().elab_scope = saved_scope;
    front().elab_local_path = saved_local;
    set_instance_path(saved_path);
}

// A component without a bound entity: a black box of the component's name.
void elaborate_black_box(vhdl_node_t *instance, instance_context_t &cx)
{
    vhdl_symbol_t *comp = instance_unit(instance);
    const char *label = label_name(instance_label(instance));
    std::string label_text = label ? label : "";
    std::string saved_local = front().elab_local_path;
    vhdl_scope_t *saved_scope = front().elab_scope;
    std::string instance_name = front().elab_local_path + label_text;
    std::string path = instance_path_for(label_text);
    log_write("component : ");
    log_write(path.c_str());
    std::string foreign;
    int form = unit_form(comp->attributes, &foreign, true, comp);
    if (form == 1 || form == 3)
        form = 0;
    char *m = unique_model_name(comp->name, 0);
    std::string model = m;
    std::free(m);
    if (form == 2 || form == 4) {
        log_write(form == 2 ? " : Macrocell \"" : " : Parameterized Macrocell \"");
        log_write(model.c_str());
        log_write("\"\n");
    } else {
        log_write(" : No Entity bound to this instance.\n");
    }
    vhdl_node_t *port_maps = node_dup(instance_port_map(instance));
    vhdl_node_t *generic_maps = node_dup(instance_generic_map(instance));
    int kind = output_kind;
    if ((kind == OUTPUT_EDIF || kind == OUTPUT_MINC || kind == OUTPUT_TESTC) && form != 4)
        for (vhdl_node_t *a = port_maps; a; a = a->link)
            if (a->kind == KIND_MAP && is_open(binary_right(a))) {
                vhdl_symbol_t *f = formal_symbol(a);
                node_dispose(binary_right(a));
                set_binary_right(a, new_cond_variable(a));
                vhdl_symbol_t *v = state_symbol(binary_right(a));
                if (f && object_type(f)) {
                    vhdl_symbol_t *t = object_type(f);
                    set_object_type(v, t);
                    if (t->kind == KIND_TYPE && !is_uncons(t) && !static_type(t)) {
                        set_object_low(v, width_lobit(t));
                        set_object_high(v, width_lobit(t) + width_type(t) - 1);
                    }
                }
            }
    for (vhdl_node_t *a = port_maps; a; a = a->link)
        if (a->kind == KIND_MAP)
            set_map_form(a, 2);
    auto values = generic_values(generic_maps);
    front().elab_scope = symbol_table_create_for_elaboration();
    front().elab_local_path.clear();
    lower_interface(component_generics(comp), values, component_ports(comp), port_maps);
    outer_unit_t outer{saved_scope, saved_local, cx.driven, cx.used, cx.text};
    std::vector<association_t> assocs = lower_port_map(port_maps, &outer);
    front().elab_scope = saved_scope;
    front().elab_local_path = saved_local;
    write_instance_line(assocs, model, instance_name, form, cx.text, instance);
    write_instance_connections(assocs, cx.driven, cx.used, cx.text, instance_name, true);
    node_dispose(port_maps);
    node_dispose(generic_maps);
}

void elaborate_instance(vhdl_node_t *instance, instance_context_t &cx)
{
    vhdl_symbol_t *unit = instance_unit(instance);
    if (unit && unit->kind == KIND_ENTITY) {
        vhdl_node_t *aspect = instance_entity_aspect(instance);
        if (!aspect)
            vhdl_internal("bogus instance ", instance);
        bool configured = aspect_items(aspect) != nullptr;
        elaborate_bound_instance(instance, aspect, configured ? "configuration : " : "entity    : ", false, cx);
    } else if (unit && unit->kind == KIND_COMPONENT) {
        vhdl_node_t *binding = instance_binding(instance);
        if (binding && aspect_entity(binding) && aspect_entity(binding)->kind == KIND_ENTITY)
            elaborate_bound_instance(instance, binding, "component : ", true, cx);
        else
            elaborate_black_box(instance, cx);
    } else {
        vhdl_internal("bogus instance ", instance);
    }
}

// ---------------------------------------------------------------------------
// Blocks and generate statements
// ---------------------------------------------------------------------------

// The guard of a block is a process of its own: the declaration of the
// guard signal and the assignment of the guard expression to it.
void elaborate_guard(vhdl_node_t *guard, instance_context_t &cx)
{
    vhdl_symbol_t *signal = guard_signal(guard);
    if (!signal || !guard_expression(guard))
        return;
    vhdl_symbol_t *label = symbol_lookup(front().elab_scope, "_guard", 1);
    label->kind = KIND_LABEL;
    vhdl_node_t *declaration = node_new_declaration(signal, nullptr, 0);
    vhdl_node_t *target = node_new_reference(signal);
    vhdl_node_t *assignment = node_new_assignment(target, node_dup(guard_expression(guard)));
    // Made long after the source was read: the messages of this process
    // belong at the guard expression.
    for (vhdl_node_t *x : {declaration, target, assignment}) {
        x->file_id = guard->file_id;
        x->line = guard->line;
    }
    declaration->link = assignment;
    vhdl_node_t *process = node_new_at(KIND_PROCESS, guard);
    set_process_items(process, declaration);
    vhdl_node_t *label_node = node_new_at(KIND_LABEL, guard);
    set_label_node_symbol(label_node, label);
    set_process_label_node(process, label_node);
    set_process_kind(process, 3);
    elaborate_process(process, cx.driven, cx.used, cx.text);
    node_dispose(process);
}

void elaborate_block(vhdl_node_t *block, instance_context_t &cx)
{
    std::string saved = front().elab_local_path;
    const char *label = label_name(block_label_node(block));
    std::string l = label ? label : "_";
    front().elab_local_path += l + "/";
    if (l[0] != '_') {
        log_write("   block   :   ");
        log_write(l.c_str());
    }
    log_write("\n");
    if (vhdl_node_t *guard = block_guard(block))
        elaborate_guard(guard, cx);
    vhdl_node_t *map = block_map(block);
    if (map) {
        std::vector<std::pair<vhdl_symbol_t *, vhdl_node_t *>> values = generic_values(map_generics(map));
        lower_interface(map_generic_interface(map), values, map_port_interface(map), map_ports(map));
        vhdl_node_t *maps = node_dup(map_ports(map));
        std::vector<association_t> assocs = lower_port_map(maps);
        for (association_t &a : assocs) {
            if (!a.formal)
                continue;
            for (size_t i = 0; i < a.formal_bits.size(); i++) {
                const net_bit_t &f = a.formal_bits[i];
                std::string fkey = key_of(f.symbol, f.bit, 0);
                if (a.open) {
                    if (a.mode == MODE_IN)
                        record_port_bit_driver(cx.used, port_bit_new(f.symbol, f.bit), 0, 0);
                    continue;
                }
                const net_bit_t &act = a.actual_bits[i];
                if (!act.symbol) {
                    record_port_bit_driver(cx.driven, port_bit_new(f.symbol, f.bit), 1, 0);
                    append_line(cx.text, ".names " + fkey);
                    if (act.constant == 1)
                        append_line(cx.text, "1");
                    continue;
                }
                bool inout_actual = symbol_mode(act.symbol) == MODE_INOUT;
                switch (a.mode) {
                case MODE_IN:
                    record_port_bit_driver(cx.driven, port_bit_new(f.symbol, f.bit), 1, 0);
                    record_port_bit_driver(cx.used, port_bit_new(act.symbol, act.bit), 0, inout_actual);
                    append_line(cx.text, ".names " + key_of(act.symbol, act.bit, inout_actual) + " " + fkey);
                    append_line(cx.text, "1 1");
                    break;
                case MODE_INOUT:
                    record_port_bit_driver(cx.used, port_bit_new(act.symbol, act.bit), 0, 1);
                    record_port_bit_driver(cx.driven, port_bit_new(act.symbol, act.bit), 1, 0);
                    append_line(cx.text, ".names " + key_of(act.symbol, act.bit, 1) + " " + fkey);
                    append_line(cx.text, "1 1");
                    append_line(cx.text, ".names " + key_of(f.symbol, f.bit, 1) + " " +
                                             key_of(act.symbol, act.bit, 0));
                    append_line(cx.text, "1 1");
                    break;
                case MODE_OUT: case MODE_BUFFER:
                    record_port_bit_driver(cx.driven, port_bit_new(act.symbol, act.bit), 1, 0);
                    append_line(cx.text, ".names " + fkey + " " + key_of(act.symbol, act.bit, 0));
                    append_line(cx.text, "1 1");
                    break;
                default:
                    break;
                }
            }
        }
        node_dispose(maps);
    }
    vhdl_node_t *body = block_items(block);
    set_block_items(block, nullptr);
    elaborate_statements(body, cx.driven, cx.used, cx.text, cx.clock);
    front().elab_local_path = saved;
}

void elaborate_if_generate(vhdl_node_t *g, instance_context_t &cx)
{
    // A copy of the condition as written names, should it not be static,
    // what keeps it from being so: the evaluated rest may have lost the name.
    vhdl_node_t *written = node_dup(if_condition(g));
    vhdl_node_t *value = elab_eval_static_calls(if_condition(g));
    set_if_condition(g, nullptr);
    if (!value || value->kind != KIND_CONSTANT_NODE) {
        if (!check_elaboration_static(written))
            stop_if_errors();
        report_fatal_error(0, 450, value ? value : g);
    }
    node_dispose(written);
    bool on = (const_node_bits(value) & 1) != 0;
    node_dispose(value);
    vhdl_symbol_t *label = statement_label(g);
    std::string l = label ? label->name : "_";
    std::string saved = front().elab_local_path;
    front().elab_local_path += l + "/";
    vhdl_node_t *body = if_then_part(g);
    set_if_then_part(g, nullptr);
    if (on) {
        if (l[0] != '_') {
            log_write("   generate :  ");
            log_write(l.c_str());
        }
        log_write("\n");
        elaborate_statements(body, cx.driven, cx.used, cx.text, cx.clock);
    } else {
        advance_elaboration_progress(count_elaboration_steps(body));
        node_dispose(body);
    }
    front().elab_local_path = saved;
}

// The bounds of x'range or x'reverse_range where x is a part of an object
// (an element, a record element) whose type has static bounds: those of
// the part's type's index.
bool part_range(const vhdl_node_t *attribute, long *left, int *direction, long *right)
{
    if (!attribute || attribute->kind != KIND_ATTRIBUTE || !is_part_name(attr_prefix(attribute)) ||
        (attr_code(attribute) != ATTR_RANGE && attr_code(attribute) != ATTR_REVERSE_RANGE))
        return false;
    vhdl_symbol_t *type = type_symbol(attr_prefix(attribute));
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY || is_uncons(type))
        return false;
    vhdl_symbol_t *index = type_index_subtype(type);
    if (!index || index->kind != KIND_TYPE || static_type(index))
        return false;
    *left = (long)type_left(index);
    *right = (long)type_right(index);
    *direction = (int)type_range_direction(index);
    if (attr_code(attribute) == ATTR_REVERSE_RANGE) {
        std::swap(*left, *right);
        *direction = *direction == TOK_TO ? TOK_DOWNTO : TOK_TO;
    }
    return true;
}

// Whether the index choice of a generate's block configuration holds the
// iteration's value: no choice holds every value, a range those between its
// bounds, an expression its value.
bool choice_holds(const vhdl_node_t *choice, long value)
{
    if (!choice)
        return true;
    // A single value stands as the 'range of its expression.
    if (choice->kind == KIND_ATTRIBUTE && attr_code(choice) == ATTR_RANGE && attr_prefix(choice)) {
        vhdl_node_t *prefix = attr_prefix(choice);
        long v = 0;
        if (static_int(prefix, &v))
            return v == value;
        // Only an array's 'range names several iterations.
        vhdl_symbol_t *object = prefix->kind == KIND_STATE ? state_symbol(prefix) : nullptr;
        vhdl_symbol_t *type = object ? object_type(object) : nullptr;
        if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY)
            report_fatal_error(0, 450, choice);
    }
    vhdl_node_t *r = elab_eval_static(node_dup(choice));
    bool holds = false;
    if (r && r->kind == KIND_RANGE && range_left(r) && range_right(r) && range_left(r)->kind == KIND_CONSTANT_NODE &&
        range_right(r)->kind == KIND_CONSTANT_NODE) {
        long a = (long)const_node_bits(range_left(r)), b = (long)const_node_bits(range_right(r));
        if (range_direction(r) == TOK_DOWNTO)
            std::swap(a, b);
        holds = a <= value && value <= b;
    } else if (r && r->kind == KIND_CONSTANT_NODE && !r->next) {
        holds = (long)const_node_bits(r) == value;
    } else {
        report_fatal_error(0, 450, choice);
    }
    node_dispose(r);
    return holds;
}

void elaborate_for_generate(vhdl_node_t *g, instance_context_t &cx)
{
    vhdl_node_t *range = elab_eval_static_calls(node_dup(loop_range(g)));
    long left = 0, right = 0;
    int direction = TOK_TO;
    if (!range || range->kind != KIND_RANGE) {
        // The 'range of an element or a record element of an object (m(0),
        // r.f) is the index range of the part's type.
        if (!part_range(loop_range(g), &left, &direction, &right))
            vhdl_internal("Illegal generate range", g);
    } else {
        vhdl_node_t *l = range_left(range), *r = range_right(range);
        if (!l || !r || l->kind != KIND_CONSTANT_NODE || r->kind != KIND_CONSTANT_NODE)
            report_fatal_error(0, 403, g);
        left = (long)const_node_bits(l);
        right = (long)const_node_bits(r);
        direction = (int)range_direction(range);
    }
    node_dispose(range);
    vhdl_node_t *parameter_ref = loop_parameter(g);
    vhdl_symbol_t *parameter = parameter_ref ? state_symbol(parameter_ref) : nullptr;
    vhdl_symbol_t *label = statement_label(g);
    std::string name = label ? label->name : "_";
    std::string saved = front().elab_local_path;
    vhdl_node_t *body = loop_body(g);
    vhdl_node_t *configurations = body;
    while (body && is_generate_configuration(body))
        body = body->link;
    int body_steps = count_elaboration_steps(body);
    long step = direction == TOK_DOWNTO ? -1 : 1;
    bool ran = false;
    vhdl_node_t *saved_value = parameter ? object_value(parameter) : nullptr;
    for (long v = left; step > 0 ? v <= right : v >= right; v += step) {
        if (parameter) {
            vhdl_symbol_t *type = object_type(parameter);
            set_object_value(parameter, type ? node_typed_const(v, type, g) : node_int_const(v, g));
            set_object_constant_class(parameter, KIND_CONSTANT);
        }
        std::string index = name + "(" + std::to_string(v) + ")";
        front().elab_local_path = saved + index + "/";
        if (name[0] != '_') {
            log_write("   generate :  ");
            log_write(index.c_str());
        }
        log_write("\n");
        if (ran)
            elab().total_steps += body_steps;
        vhdl_node_t *statements = nullptr;
        for (vhdl_node_t *c = configurations; c != body; c = c->link)
            if (choice_holds(spec_label_third(c), v))
                statements = node_append(statements, node_dup(spec_items(c)));
        statements = node_append(statements, node_dup(body));
        elaborate_statements(statements, cx.driven, cx.used, cx.text, cx.clock);
        if (parameter) {
            node_dispose(object_value(parameter));
            set_object_value(parameter, nullptr);
        }
        ran = true;
    }
    if (parameter)
        set_object_value(parameter, saved_value);
    if (ran)
        advance_elaboration_progress(body_steps);
    front().elab_local_path = saved;
}

} // namespace

// ---------------------------------------------------------------------------
// Interfaces
// ---------------------------------------------------------------------------

void elab_mark_elaborating(vhdl_symbol_t *entity, vhdl_symbol_t *architecture, int on)
{
    aspect_state(entity, architecture).elaborating += on ? 1 : -1;
}

void elab_aspects_reset()
{
    elab().aspects.clear();
    elab().declared_port_types.clear();
    elab().actual_net_counter = 0;
}

int count_elaboration_steps(vhdl_node_t *statements)
{
    int n = 0;
    for (vhdl_node_t *s = statements; s; s = s->link) {
        switch (s->kind) {
        case KIND_PROCESS:
            n += 1;
            break;
        case KIND_INSTANCE: {
            n += 1;
            vhdl_node_t *aspect = instance_aspect(s);
            if (aspect && aspect_entity(aspect) && aspect_entity(aspect)->kind == KIND_ENTITY)
                n += aspect_steps(aspect_entity(aspect), bound_architecture(aspect));
            break;
        }
        case KIND_BLOCK:
            n += count_elaboration_steps(block_items(s));
            break;
        case KIND_IF_STATEMENT:
            n += count_elaboration_steps(if_then_part(s));
            break;
        case KIND_FOR_LOOP:
            n += count_elaboration_steps(loop_body(s));
            break;
        default:
            break;
        }
    }
    return n;
}

void elaborate_statements(vhdl_node_t *statements, hash_table_t *driven, hash_table_t *used, text_buffer_t *text,
                          long *clock)
{
    bind_list(statements, nullptr);
    bind_defaults(statements);
    instance_context_t cx{driven, used, text, clock};
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        switch (s->kind) {
        case KIND_BLOCK:
            elaborate_block(s, cx);
            break;
        case KIND_PROCESS:
            elaborate_process(s, driven, used, text);
            advance_elaboration_progress(1);
            break;
        case KIND_INSTANCE:
            elaborate_instance(s, cx);
            advance_elaboration_progress(1);
            break;
        case KIND_ASSERTION:
            node_dispose(lower_expression(node_dup(s), 2));
            break;
        case KIND_DECLARATION:
            elab_lower_declarations(node_dup(s));
            break;
        case KIND_IF_STATEMENT:
            elaborate_if_generate(s, cx);
            break;
        case KIND_FOR_LOOP:
            elaborate_for_generate(s, cx);
            break;
        default:
            break;
        }
        node_dispose(s);
        s = next;
    }
}
