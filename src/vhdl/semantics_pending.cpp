// Analysis operations whose full checks are not written yet. Each one does
// the least that lets a legal design parse: it keeps the scope stack in
// balance, declares what the builders look up again (units, labels,
// subprogram return labels, components, objects, types and their units and
// literals), builds plain trees, and otherwise answers "ok". Every function
// here is marked NOT YET CHECKING; the analysis files replace them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/compile_exit.h"
#include "vhdl/lexer.h"
#include "vhdl/messages.h"
#include "vhdl/parser.h"
#include "vhdl/lookup.h"
#include "vhdl/semantics.h"
#include "vhdl/processes.h"

namespace {

int generated_name_counter;





} // namespace

design_unit_observer_t design_unit_observer;

// ---------------------------------------------------------------------------
// Subprograms (NOT YET CHECKING: no signatures, parameters not declared)
// ---------------------------------------------------------------------------




// NOT YET CHECKING: no T'_init defaults.

// ---------------------------------------------------------------------------
// Objects, types and subtypes (NOT YET CHECKING: no types of objects
// beyond the mark, no constraints, no anonymous subtypes)
// ---------------------------------------------------------------------------






// ---------------------------------------------------------------------------
// Type marks, aliases, attributes, groups (NOT YET CHECKING)
// ---------------------------------------------------------------------------








// ---------------------------------------------------------------------------
// Associations, instances, names and aggregates (NOT YET CHECKING)
// ---------------------------------------------------------------------------

vhdl_node_t *new_instance(const char *label, vhdl_node_t *unit, vhdl_node_t *generic_map, vhdl_node_t *port_map)
{
    vhdl_node_t *n = node_new_at(KIND_INSTANCE, nullptr);
    vhdl_symbol_t *s = name_symbol(unit);
    node_w(n, 1).s = s;
    node_w(n, 2).n = port_map;
    node_w(n, 3).n = generic_map;
    node_w(n, 4).n = node_new_undefined(label);
    if (unit && unit->kind == KIND_ENTITY_ASPECT)
        node_w(n, 5).n = unit;
    else
        node_dispose(unit);
    return n;
}

vhdl_node_t *name_with_arguments(vhdl_node_t *name, vhdl_node_t *aggregate)
{
    vhdl_node_t *arguments = aggregate;
    if (aggregate && aggregate->kind == KIND_AGGREGATE) {
        arguments = node_w(aggregate, 1).n;
        node_w(aggregate, 1).n = nullptr;
        node_dispose(aggregate);
    }
    if (name && name->kind == KIND_FCALL && !node_w(name, 1).n) {
        node_w(name, 1).n = arguments;
        return name;
    }
    vhdl_node_t *n = node_new_at(KIND_ARRAY_INDEX, name);
    node_w(n, 1).n = name;
    node_w(n, 2).n = arguments;
    return n;
}

vhdl_node_t *attribute_name(vhdl_node_t *prefix, const char *attribute, vhdl_node_t *parameter)
{
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, prefix);
    node_w(n, 1).n = prefix;
    node_w(n, 2).n = parameter;
    vhdl_symbol_t *code = symbol_lookup(attribute_name_scope, attribute, 0);
    node_w(n, 4).v = code ? code->kind : KIND_USER_ATTRIBUTE;
    return n;
}

vhdl_node_t *new_aggregate(vhdl_node_t *first, vhdl_node_t *rest)
{
    vhdl_node_t *n = node_new_at(KIND_AGGREGATE, first);
    node_w(n, 1).n = node_append(first, rest);
    return n;
}

vhdl_node_t *aggregate_elements(vhdl_node_t *aggregate, int)
{
    // A parenthesised expression stands for the expression itself.
    if (aggregate && aggregate->kind == KIND_AGGREGATE) {
        vhdl_node_t *only = node_w(aggregate, 1).n;
        if (only && !only->link && only->kind != TOK_ARROW && only->kind != KIND_RANGE) {
            node_w(aggregate, 1).n = nullptr;
            node_dispose(aggregate);
            return only;
        }
    }
    return aggregate;
}

vhdl_node_t *entity_aspect(vhdl_node_t *name, const char *, int kind)
{
    vhdl_node_t *n = node_new_at(KIND_ENTITY_ASPECT, name);
    vhdl_symbol_t *s = name_symbol(name);
    node_w(n, 1).s = (s && s->kind == (kind == KIND_ENTITY ? KIND_ENTITY : KIND_CONFIGURATION)) ? s : nullptr;
    node_dispose(name);
    return n;
}

vhdl_node_t *discrete_range_of(vhdl_node_t *node)
{
    // A type mark in a range position stands for its 'range.
    if (!node || node->kind == KIND_RANGE || node->kind == KIND_ATTRIBUTE)
        return node;
    // A scalar type mark stands for its own range.
    vhdl_symbol_t *type = node->kind == KIND_TYPE ? node_w(node, 1).s : nullptr;
    long type_class = type ? (long)sym_w(type, 1).v : 0;
    if (type_class == CLASS_ENUMERATED || type_class == CLASS_INTEGER || type_class == CLASS_PHYSICAL ||
        type_class == CLASS_FLOATING) {
        vhdl_node_t *range = type_mark_range(node);
        node_dispose(node);
        return range;
    }
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, node);
    node_w(n, 1).n = node;
    node_w(n, 4).v = 2043;
    return n;
}

vhdl_node_t *port_map_associations(vhdl_node_t *, vhdl_node_t *port_map, const vhdl_node_t *, int) { return port_map; }
vhdl_node_t *generic_map_associations(vhdl_node_t *, vhdl_node_t *generic_map, int) { return generic_map; }

// ---------------------------------------------------------------------------
// Static checks (NOT YET CHECKING, except the statement placement walk)
// ---------------------------------------------------------------------------


// ---------------------------------------------------------------------------
// Types and widths (NOT YET CHECKING)
// ---------------------------------------------------------------------------

// NOT YET CHECKING: operators and calls are left unresolved. An operator
// is given the failed type, which type checking carries upward without a
// message; a call with a single candidate is bound to it.
type_list_t *resolve_operator(vhdl_node_t *, type_list_t *left, type_list_t *right)
{
    type_list_free(left);
    type_list_free(right);
    return type_list_new(type_tc_fail, nullptr);
}

type_list_t *resolve_call(vhdl_node_t *call, vhdl_symbol_t *, int)
{
    vhdl_symbol_t *f = call ? node_w(call, 2).s : nullptr;
    type_list_t *candidates = node_w(call, 7).l;
    bool one = f && f->kind == KIND_SUBPROGRAM &&
               (candidates ? !candidates->next && candidates->item == f : !(f->homonym && f->homonym->kind == KIND_SUBPROGRAM));
    if (!one)
        return type_list_new(type_tc_fail, nullptr);
    vhdl_node_t *result = sym_w(f, 4).n;
    vhdl_symbol_t *type = result && node_w(result, 1).s ? sym_w(node_w(result, 1).s, 8).s : nullptr;
    node_w(call, 5).v = 1;
    node_w(call, 4).s = node_w(call, 3).v ? nullptr : type;
    type_list_free(node_w(call, 7).l);
    node_w(call, 7).l = nullptr;
    return type_list_new(type && !node_w(call, 3).v ? type : type_tc_fail, nullptr);
}

type_list_t *concat_range(vhdl_symbol_t *left, vhdl_symbol_t *right, const vhdl_node_t *position)
{
    auto array = [](vhdl_symbol_t *t) { return t && sym_w(t, 1).v == CLASS_ARRAY; };
    if (array(left))
        return type_list_new(left, nullptr);
    if (array(right))
        return type_list_new(right, nullptr);
    return type_list_new(new_constrained_array_type(0, TOK_TO, 1, nullptr, left, type_array_agg, position), nullptr);
}

// NOT YET CHECKING: no usage checks after type checking.
void type_usage_check(vhdl_node_t *, int) {}


void semantics_reset()
{
    processes_reset();
    generated_name_counter = 0;
    open_package_scope = nullptr;
    overload_search_off = 0;
}
