// What the hierarchy walk needs of the lowering: every declared object of a
// unit being elaborated gets a symbol of its own in the unit's elaboration
// scope (named by the local path), references are redirected to those
// symbols, static objects are replaced by their values, and types whose
// bounds depend on generics are constrained anew for each instance.
#include "vhdl/elab/elaborate.h"

#include <cstring>
#include <string>

#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/lower_static.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/eval/lower_static_internal.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/ir/builders.h"
#include "vhdl/eval/widths.h"
#include "vhdl/eval/lower_expand.h"


namespace {

bool is_mappable_kind(int kind)
{
    return kind == KIND_SIGNAL || kind == KIND_CONSTANT || kind == KIND_GENERIC || kind == KIND_VARIABLE ||
           kind == KIND_SIGNAL_PARAMETER || kind == KIND_CONSTANT_PARAMETER;
}

bool is_static_class(vhdl_symbol_t *s) { return object_constant_class(s) == KIND_CONSTANT; }

bool all_constant(const vhdl_node_t *value)
{
    if (!value)
        return false;
    // A null array (a generic defaulting to "") has no bits: its value is
    // its type alone, and as constant as any.
    if (value->kind == KIND_STATIC_VALUE && !value->next && meta_is_type(static_value_type(value)) &&
        meta_type_class(static_value_type(value)) == CLASS_ARRAY && width_type(static_value_type(value)) <= 0)
        return true;
    for (const vhdl_node_t *e = value; e; e = e->next)
        if (e->kind != KIND_CONSTANT_NODE && e->kind != KIND_TRISTATE)
            return false;
    return true;
}

vhdl_node_t *expand_names(vhdl_node_t *tree, bool in_prefix, bool selected = false);

bool is_selection(int kind) { return kind == KIND_ARRAY_INDEX || kind == KIND_SLICE_NAME || kind == KIND_SELECTED_NAME; }

// The type of a name: of an element of an array (not a slice), the
// element type of the prefix's type.
vhdl_symbol_t *part_type(vhdl_node_t *name)
{
    if (!name)
        return nullptr;
    if (name->kind != KIND_ARRAY_INDEX)
        return type_symbol(name);
    if (indexed_right(name) || is_range_node(indexed_left(name)))
        return nullptr;
    vhdl_symbol_t *of = part_type(indexed_prefix(name));
    return of && of->kind == KIND_TYPE && type_class_code(of) == CLASS_ARRAY ? type_element(of) : nullptr;
}

// The attributes given by the bounds of their prefix's type.
bool is_bounds_attribute(long code)
{
    return (code >= ATTR_LEFT && code <= ATTR_LENGTH) || code == ATTR_RANGE || code == ATTR_REVERSE_RANGE ||
           code == ATTR_ASCENDING;
}

// The prefix of x'range, x'length, ... where x is a part of an object (a
// record element r.d, an element m(1)) whose type has its bounds now: the
// part's type, whose index the declarations before have evaluated with the
// generics of this instance, while the object's type is the one declared
// (a record whose element a generic sizes). The bounds of the type are the
// bounds of the part.
void prefix_as_part_type(vhdl_node_t *attribute)
{
    vhdl_node_t *prefix = attr_prefix(attribute);
    if (!prefix || (prefix->kind != KIND_SELECTED_NAME && prefix->kind != KIND_ARRAY_INDEX) ||
        !is_bounds_attribute(attr_code(attribute)))
        return;
    vhdl_symbol_t *type = part_type(prefix);
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY || is_uncons(type) || static_type(type))
        return;
    vhdl_node_t *mark = node_new_at(KIND_TYPE, prefix);
    set_type_mark_type(mark, type);
    node_dispose(prefix);
    set_attr_prefix(attribute, mark);
}

// One node (its chains already detached by the caller). A value selected
// from (an element, a slice, a field) is read here, by static elaboration,
// in its order; any other value is passed on as the analysis folded it.
vhdl_node_t *expand_node(vhdl_node_t *n, bool in_prefix, bool selected)
{
    if (n->kind == KIND_STATE) {
        vhdl_symbol_t *s = state_symbol(n);
        if (s) {
            s = elab_mapped_symbol(s);
            set_state_symbol(n, s);
        }
        bool substitutable = s && !in_prefix && is_static_class(s) &&
                             (s->kind == KIND_CONSTANT || s->kind == KIND_GENERIC ||
                              s->kind == KIND_GENERATE_PARAMETER) &&
                             all_constant(object_value(s));
        if (!substitutable)
            return n;
        vhdl_node_t *value = node_dup(object_value(s));
        value = selected || elab().operands_as_read ? meta_value_as_read(s, value) : meta_value_as_folded(s, value);
        for (vhdl_node_t *e = value; e; e = e->next) {
            e->file_id = n->file_id;
            e->line = n->line;
        }
        // A value of more than 32 bits is a chain of words: its head carries
        // the object's type, so that an element or field of it can be found.
        vhdl_symbol_t *type = object_type(s);
        if (value->kind == KIND_CONSTANT_NODE && (!const_node_type(value) || value->next) && type && type->kind == KIND_TYPE)
            set_const_node_type(value, type);
        node_dispose(n);
        return value;
    }
    if (n->kind == KIND_ATTRIBUTE)
        prefix_as_part_type(n);
    const char *layout = node_payload_layout(n->kind);
    if (!layout)
        return n;
    // The object a part of an attribute's prefix selects from (TAB(0)'length
    // of a constant table) is the prefix's object too: its value would leave
    // the attribute without the object it names.
    for (int i = 1; i <= 8; i++)
        if (layout[i - 1] == 'T')
            node_w(n, i).n = expand_names(node_w(n, i).n,
                                          (n->kind == KIND_ATTRIBUTE || (in_prefix && is_selection(n->kind))) && i == 1,
                                          is_selection(n->kind) && i == 1);
    return n;
}

vhdl_node_t *expand_names(vhdl_node_t *tree, bool in_prefix, bool selected)
{
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *p = tree; p;) {
        vhdl_node_t *link = p->link;
        vhdl_node_t *next = p->next;
        p->link = p->next = nullptr;
        vhdl_node_t *value = expand_node(p, in_prefix, selected);
        vhdl_node_t *end = value;
        while (end->next)
            end = end->next;
        end->next = expand_names(next, in_prefix);
        if (tail)
            tail->link = value;
        else
            head = value;
        tail = value;
        p = link;
    }
    return head;
}

bool calls_a_function(vhdl_node_t *value);

// A bound that calls a function: the call inlined and run by static
// elaboration ahead of the value, which is the last of what lowering
// leaves.
vhdl_node_t *lowered_bound(vhdl_node_t *bound)
{
    vhdl_node_t *list = lower_expression(node_dup(bound), 2);
    vhdl_node_t *last = list;
    while (last && last->link)
        last = last->link;
    vhdl_node_t *value = last && last->kind == KIND_CONSTANT_NODE && !last->next ? node_dup(last) : nullptr;
    node_dispose(list);
    return value;
}

// A static expression or range whose names are given their values: as
// read when it calls a function, as a constant given by a call is (an
// array argument indexed in the function is read in its order), as folded
// otherwise.
vhdl_node_t *eval_static_for_calls(vhdl_node_t *tree)
{
    if (!tree || !calls_a_function(tree))
        return elab_eval_static(tree);
    return eval_static(elab_names_as_read(tree), 1);
}

// Bounds of a static range, or false.
bool static_range(vhdl_node_t *range, long *left, int *direction, long *right)
{
    vhdl_node_t *r = eval_static_for_calls(node_dup(range));
    if (r && r->kind == KIND_RANGE) {
        for (int word : {1, 3}) {
            vhdl_node_t *bound = node_w(r, word).n;
            if (bound && bound->kind != KIND_CONSTANT_NODE && calls_a_function(bound)) {
                node_w(r, word).n = lowered_bound(bound);
                node_dispose(bound);
            }
        }
    }
    bool ok = r && r->kind == KIND_RANGE && range_left(r) && range_right(r) &&
              range_left(r)->kind == KIND_CONSTANT_NODE && range_right(r)->kind == KIND_CONSTANT_NODE;
    if (ok) {
        *left = (long)const_node_bits(range_left(r));
        *direction = (int)range_direction(r);
        *right = (long)const_node_bits(range_right(r));
    }
    node_dispose(r);
    return ok;
}

// A type whose bounds depend on generics, constrained by their values in
// the unit being elaborated; any other type as it is.
vhdl_symbol_t *map_non_static_type(vhdl_symbol_t *type, const vhdl_node_t *at)
{
    if (!type || type->kind != KIND_TYPE || !static_type(type))
        return type;
    long cls = type_class_code(type);
    if (cls == CLASS_ARRAY) {
        vhdl_symbol_t *element = map_non_static_type(type_element(type), at);
        vhdl_symbol_t *index = type_index_subtype(type);
        vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
        // An unconstrained array (a constant of type string) takes its
        // bounds from its value, not from its index subtype.
        if (index && static_type(index) && !is_uncons(index)) {
            vhdl_node_t *range = type_range_copy(index) ? type_range_copy(index) : type_range(index);
            long left = 0, right = 0;
            int direction = TOK_TO;
            if (!range || !static_range(range, &left, &direction, &right))
                report_fatal_error(0, 403, at);
            return new_constrained_array_type(left, direction, right, nullptr, element, base, at);
        }
        if (element != type_element(type))
            return new_anonymous_array_type(index, element, base);
        return type;
    }
    if (cls == CLASS_ENUMERATED || cls == CLASS_INTEGER || cls == CLASS_PHYSICAL) {
        vhdl_node_t *range = type_range_copy(type) ? type_range_copy(type) : type_range(type);
        long left = 0, right = 0;
        int direction = TOK_TO;
        if (!range || !static_range(range, &left, &direction, &right))
            return type;
        return new_anonymous_subtype(nullptr, direction, left, right, type_base(type) ? type_base(type) : type);
    }
    return type;
}

// The unique symbol of a declared object in the elaboration scope.
vhdl_symbol_t *map_declared_local(vhdl_symbol_t *s, const vhdl_node_t *at)
{
    std::string name = front().elab_local_path + s->name;
    for (char &c : name)
        if (c == ' ')
            c = '?';
    vhdl_symbol_t *m = symbol_lookup(front().elab_scope, name.c_str(), 1);
    if (m->kind != KIND_UNDECLARED_SYMBOL)
        vhdl_internal("expected unique name in map_local", at);
    m->kind = s->kind == KIND_SIGNAL_PARAMETER ? KIND_VARIABLE : s->kind;
    m->position = s->position;
    for (int i = 1; i <= 5; i++)
        sym_w(m, i).v = sym_w(s, i).v;
    set_object_constant_class(m, m->kind == KIND_SIGNAL ? 0 : KIND_CONSTANT);
    set_object_value(m, node_dup(object_value(s)));
    if (meta_value_is_as_read(s))
        meta_mark_value_as_read(m);
    set_object_type(m, object_type(s));
    set_object_mapped(s, m);
    return m;
}

void lower_type_declaration(vhdl_symbol_t *type)
{
    long cls = type_class_code(type);
    if (cls != CLASS_ENUMERATED && cls != CLASS_INTEGER && cls != CLASS_PHYSICAL)
        return;
    vhdl_node_t *range = type_range_copy(type) ? type_range_copy(type) : type_range(type);
    long left = 0, right = 0;
    int direction = TOK_TO;
    if (!range || !static_range(range, &left, &direction, &right))
        return;
    // The copy of the range stays, so that the next instance evaluates it
    // with its own generics.
    if (type_range(type) && type_range_copy(type)) {
        node_dispose(type_range(type));
        set_type_range(type, nullptr);
    } else if (type_range(type)) {
        set_type_range_copy(type, type_range(type));
        set_type_range(type, nullptr);
    }
    set_type_range_direction(type, direction);
    set_type_left(type, left);
    set_type_right(type, right);
}

// Attribute elements of a default value replaced by their values.
vhdl_node_t *attribute_values(vhdl_node_t *chain)
{
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *e = chain; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        vhdl_node_t *v = e;
        if (e->kind == KIND_ATTRIBUTE) {
            eval_attribute(e);
            v = attribute_values(attr_parameter(e));
            set_attr_parameter(e, nullptr);
            node_dispose(e);
        }
        if (v) {
            if (tail)
                tail->next = v;
            else
                head = v;
            for (tail = v; tail->next;)
                tail = tail->next;
        }
        e = next;
    }
    return head;
}

// The default value of an object of the type: its left value, element by
// element.
vhdl_node_t *default_value(vhdl_symbol_t *type) { return attribute_values(width_var_init(type)); }

bool is_init_attribute(const vhdl_node_t *v) { return v && v->kind == KIND_ATTRIBUTE && attr_code(v) == ATTR_INIT; }

// True when the value (not what follows it in its list) calls a function.
bool calls_a_function(vhdl_node_t *value)
{
    vhdl_node_t *link = value->link;
    value->link = nullptr;
    bool found = node_walk_any(value, [](vhdl_node_t *n, void *) { return n->kind == KIND_FCALL; }, nullptr);
    value->link = link;
    return found;
}

// A generic or constant whose value, known only now, lies outside its
// integer or physical type would be compiled as some other value.
void check_static_value_range(vhdl_symbol_t *m, const vhdl_node_t *d)
{
    if (m->kind != KIND_GENERIC && m->kind != KIND_CONSTANT)
        return;
    vhdl_node_t *v = object_value(m);
    vhdl_symbol_t *type = object_type(m);
    if (!v || v->next || v->kind != KIND_CONSTANT_NODE || !type || type->kind != KIND_TYPE)
        return;
    long cls = (long)type_class_code(type);
    if (cls != CLASS_INTEGER && cls != CLASS_PHYSICAL)
        return;
    long long x = (long long)(int32_t)const_node_bits(v);
    if (x < type_low(type) || x > type_high(type))
        vhdl_fatal(m->kind == KIND_GENERIC ? message_number<0>(435) : message_number<0>(436), d);
}

void lower_declaration(vhdl_node_t *d)
{
    vhdl_symbol_t *s = decl_symbol(d);
    if (!s)
        return;
    if (s->kind == KIND_TYPE) {
        lower_type_declaration(s);
        return;
    }
    if (!is_mappable_kind(s->kind))
        return;
    // A deferred constant takes its value from the full declaration in the
    // package body; lowering its first declaration would give it the
    // type's default and hide that value.
    if (s->kind == KIND_CONSTANT && decl_mode(d) == MODE_DEFERRED_CONSTANT)
        return;
    vhdl_symbol_t *type = map_non_static_type(object_type(s), d);
    vhdl_node_t *assign = decl_init(d);
    if (assign) {
        vhdl_node_t *given = assign_value(assign);
        // A lone name passes its value on as it is; an expression over
        // names is computed from them.
        elab().operands_as_read = given && given->kind != KIND_STATE && !given->next && (s->kind == KIND_CONSTANT || s->kind == KIND_GENERIC);
        set_assign_value(assign, expand_names(given, false));
        elab().operands_as_read = false;
        vhdl_node_t *target = assign_target(assign);
        if (target && target->kind == KIND_STATE && state_symbol(target) == s)
            node_dispose(assign_target(assign)), assign_target_slot(assign) = nullptr;
    }
    if (assign && (!assign_value(assign) || is_init_attribute(assign_value(assign))) && type &&
        type->kind == KIND_TYPE) {
        check_object_width(s->kind, s->name, type, d);
        node_dispose(assign_value(assign));
        set_assign_value(assign, default_value(type));
    }
    vhdl_symbol_t *m = map_declared_local(s, d);
    set_object_type(m, type);
    set_decl_symbol(d, m);
    if (assign && !assign_target(assign))
        set_assign_target(assign, node_new_reference(m));
    // A constant given by a function call, or one of an unconstrained array
    // type whose value fixes its bounds: static elaboration runs the value
    // (inlining the calls) and leaves it, and its type, as the constant's.
    vhdl_node_t *value = assign ? assign_value(assign) : nullptr;
    bool unconstrained = type && type->kind == KIND_TYPE && type_class_code(type) == CLASS_ARRAY && is_uncons(type);
    if (value && (m->kind == KIND_CONSTANT || m->kind == KIND_GENERIC) &&
        (calls_a_function(value) || (unconstrained && m->kind == KIND_CONSTANT))) {
        node_dispose(lower_expression(node_new_assignment(node_new_reference(m), node_dup(value)), 2));
        if (object_value(m) && all_constant(object_value(m))) {
            node_dispose(assign_value(assign));
            set_assign_value(assign, node_dup(object_value(m)));
        }
    }
    // A signal's initial value given by a function call is computed the
    // same way, as the value of a constant: a signal never assigned reads
    // it as a constant.
    if (value && m->kind == KIND_SIGNAL && calls_a_function(value)) {
        m->kind = KIND_CONSTANT;
        set_object_constant_class(m, KIND_CONSTANT);
        node_dispose(lower_expression(node_new_assignment(node_new_reference(m), node_dup(value)), 2));
        m->kind = KIND_SIGNAL;
        set_object_constant_class(m, 0);
        if (object_value(m) && all_constant(object_value(m))) {
            node_dispose(assign_value(assign));
            set_assign_value(assign, node_dup(object_value(m)));
        }
    }
    width_symbol(d);
    if ((m->kind == KIND_GENERIC || m->kind == KIND_CONSTANT) && !all_constant(object_value(m)))
        report_fatal_error_ss(0, 434, token_name(m->kind), m->name, d);
    check_static_value_range(m, d);
}

} // namespace

vhdl_symbol_t *elab_mapped_symbol(vhdl_symbol_t *symbol)
{
    if (symbol && is_mappable_kind(symbol->kind) && object_mapped(symbol))
        return object_mapped(symbol);
    return symbol;
}

vhdl_node_t *elab_eval_static(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    return eval_static(expand_names(tree, false), 1);
}

vhdl_node_t *elab_eval_static_calls(vhdl_node_t *tree)
{
    vhdl_node_t *v = eval_static_for_calls(tree);
    if (v && v->kind == KIND_RANGE) {
        for (int word : {1, 3}) {
            vhdl_node_t *bound = node_w(v, word).n;
            if (bound && bound->kind != KIND_CONSTANT_NODE && calls_a_function(bound)) {
                node_w(v, word).n = lowered_bound(bound);
                node_dispose(bound);
            }
        }
    } else if (v && v->kind != KIND_CONSTANT_NODE && !v->link && calls_a_function(v)) {
        vhdl_node_t *value = lowered_bound(v);
        node_dispose(v);
        v = value;
    }
    return v;
}

vhdl_node_t *elab_names_as_read(vhdl_node_t *tree)
{
    elab().operands_as_read = true;
    tree = expand_names(tree, false);
    elab().operands_as_read = false;
    return tree;
}

vhdl_node_t *elab_lower_declarations(vhdl_node_t *list)
{
    for (vhdl_node_t *d = list; d; d = d->link)
        if (d->kind == KIND_DECLARATION)
            lower_declaration(d);
    node_dispose(list);
    return nullptr;
}
