// Object declarations, type marks and selected names.
#include "vhdl/sema/declarations.h"
#include "vhdl/ir/front_state.h"

#include <utility>

#include "report/diagnostics.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

namespace {

// Turns parsed object declarations and selected names into symbols and tree nodes. declare_objects
// walks an identifier list and calls declare_object for each name, which resolves the type mark,
// declares or completes the symbol, type checks the value and returns a declaration node, or
// nothing for a constant it can evaluate at once. selected_name rewrites prefix.suffix:
// denoted_prefix finds the prefix's symbol, record_type_of tells whether a record stands behind
// it, and the suffix is then looked up in the record's scope or in that of the named region. Both
// paths use the lookup state in front().
vhdl_symbol_t *record_type_of(vhdl_symbol_t *s)
{
    vhdl_symbol_t *type = nullptr;
    if (!s)
        return nullptr;
    if (s->kind == KIND_TYPE)
        type = s;
    else if (is_object_kind(s) || s->kind == KIND_RECORD_ELEMENT)
        type = object_type(s);
    else if (s->kind == KIND_SUBPROGRAM) {
        // The build call comes first and the result is read from the subprogram after it. A
        // function whose result is a record can thus be the prefix of a field name.
        subprogram_build_body(s);
        if (subprogram_result(s) && decl_symbol(subprogram_result(s)))
            type = object_type(decl_symbol(subprogram_result(s)));
    }
    // Null for every other class is what makes selected_name go on to packages, labels and the
    // other regions.
    return type && type_class_code(type) == CLASS_RECORD ? type : nullptr;
}

bool is_slice(const vhdl_node_t *n)
{
    if (!n)
        return false;
    if (n->kind == KIND_SLICE_NAME)
        return true;
    // An index node is a slice when it has a right part or when its left part is itself a range;
    // with a plain left part alone, as in a(3), it picks one element.
    return n->kind == KIND_ARRAY_INDEX && (indexed_right(n) || is_range_node(indexed_left(n)));
}

} // namespace

bool is_object_kind(const vhdl_symbol_t *s)
{
    // Relies on the order of the kind enumerators: a new kind placed between these two becomes an
    // object kind here.
    return s && s->kind >= KIND_SIGNAL_PARAMETER && s->kind <= KIND_VARIABLE;
}

vhdl_symbol_t *type_mark_symbol(vhdl_node_t *node)
{
    if (!node)
        return nullptr;
    switch (node->kind) {
    case KIND_UNDEFINED:
        report_numbered_error_s(0, 203, node_name(node), node);
        return nullptr;
    case KIND_DECLARATION: {
        // A run of declaration nodes stands for its last member. The walk stops where the link is
        // null or leads to another kind of node, and that declaration's symbol is the type.
        vhdl_node_t *last = node;
        while (last->link && last->link->kind == KIND_DECLARATION)
            last = last->link;
        return decl_symbol(last);
    }
    case KIND_TYPE:
        return type_mark_type(node);
    default:
        report_numbered_error_s(0, 108, node_name(node), node);
        return nullptr;
    }
}

// True when the value (not what follows it in its list) calls a function.
static bool calls_a_function(vhdl_node_t *value)
{
    // The link is cut only while the walk runs. An exit between the cut and the restore would lose
    // the rest of the list. The value must not be null.
    vhdl_node_t *link = value->link;
    value->link = nullptr;
    bool found = node_walk_any(value, [](vhdl_node_t *n, void *) { return n->kind == KIND_FCALL; }, nullptr);
    value->link = link;
    return found;
}

// True when the value selects an element, a slice or a field, or joins
// vectors: folding alone does not reach into a constant table or record,
// nor does it concatenate; static elaboration does.
static bool selects_from_a_value(vhdl_node_t *value)
{
    vhdl_node_t *link = value->link;
    value->link = nullptr;
    bool found = node_walk_any(
        value,
        [](vhdl_node_t *n, void *) {
            return n->kind == KIND_ARRAY_INDEX || n->kind == KIND_SLICE_NAME || n->kind == KIND_SELECTED_NAME ||
                   n->kind == TOK_AMPERSAND;
        },
        nullptr);
    value->link = link;
    return found;
}

// True when the full declaration of a deferred constant names the subtype
// the package named. Each constrained indication makes an anonymous subtype
// of its own, so `std_logic_vector(7 downto 0)` written in both places gives
// two symbols; they conform when base type, direction and bounds agree,
// index by index and down the element chain. Bounds not known yet do not
// conform.
static bool subtypes_conform(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    // Being the same symbol is the only way for records and unconstrained arrays to conform; the
    // tests below turn them down.
    if (a == b)
        return true;
    if (!a || !b || a->kind != KIND_TYPE || b->kind != KIND_TYPE)
        return false;
    if (type_class_code(a) != type_class_code(b) || root_base_type(a) != root_base_type(b))
        return false;
    long cls = type_class_code(a);
    if (cls == CLASS_ARRAY) {
        vhdl_symbol_t *ia = type_index_subtype(a), *ib = type_index_subtype(b);
        if (!ia || !ib || is_uncons(a) || is_uncons(b))
            return false;
        // With (7 downto 0) on both sides the index subtypes agree in direction, 7 and 0, and the
        // element is one shared symbol, so the result is true. Against (0 to 7) the direction
        // already differs.
        return subtypes_conform(ia, ib) && subtypes_conform(type_element(a), type_element(b));
    }
    if (cls != CLASS_INTEGER && cls != CLASS_ENUMERATED && cls != CLASS_PHYSICAL)
        return false;
    if (type_range(a) || type_range(b) || type_unconstrained(a) || type_unconstrained(b))
        return false;
    return type_range_direction(a) == type_range_direction(b) && type_left(a) == type_left(b) &&
           type_right(a) == type_right(b);
}

// Takes over the value on every path: it is disposed when the type mark fails and otherwise
// becomes part of the declaration. The type mark stays with the caller, so declare_objects can
// pass the same one for each identifier. Null alone is no sign of an error, as a constant
// evaluated here gives it too.
vhdl_node_t *declare_object(const char *name, int kind, int mode, vhdl_node_t *type_mark, vhdl_node_t *value,
                            int signal_kind)
{
    vhdl_symbol_t *type = type_mark_symbol(type_mark);
    if (!type) {
        node_dispose(value);
        return nullptr;
    }
    vhdl_symbol_t *s = nullptr;
    // A constant found under the same name in the open package scope is completed, not declared
    // again, so both declarations share one symbol. A subtype that does not conform gives message
    // 173, but the work goes on with the new type.
    if (kind == KIND_CONSTANT && front().lookup.open_package_scope) {
        vhdl_symbol_t *deferred = symbol_lookup(front().lookup.open_package_scope, name, 0);
        if (deferred && deferred->kind == KIND_CONSTANT) {
            if (!subtypes_conform(object_type(deferred), type))
                report_numbered_error_s(0, 173, name, lex_position());
            s = deferred;
        }
    }
    if (!s)
        s = declare_symbol(name, kind);
    // A completed deferred constant also takes a fresh sequence number, and the mode set below
    // replaces its MODE_DEFERRED_CONSTANT.
    s->position = front().analysis.object_sequence++;
    set_object_type(s, type);
    set_object_signal_kind(s, signal_kind);
    set_object_mode(s, mode);
    bool constant_class = kind == KIND_RECORD_ELEMENT || kind == KIND_ENUMERATION_LITERAL ||
                          kind == KIND_GENERATE_PARAMETER || kind == KIND_LOOP_PARAMETER ||
                          kind == KIND_CONSTANT || kind == KIND_GENERIC;
    set_object_constant_class(s, constant_class ? KIND_CONSTANT : 0);
    if (kind == KIND_CONSTANT && !value) {
        set_object_mode(s, MODE_DEFERRED_CONSTANT);
        return node_new_declaration(s, nullptr, MODE_DEFERRED_CONSTANT);
    }
    vhdl_node_t *declaration = node_new_declaration(s, value, mode);
    if (kind == KIND_CONSTANT) {
        // Failure of type_check is seen only as a rise in the error count, so the count has to be
        // read before the call. On failure the node goes, but the symbol stays declared.
        int errors = vhdl_error_count();
        type_check(declaration);
        if (vhdl_error_count() > errors) {
            node_dispose(declaration);
            return nullptr;
        }
        // For a std_logic_vector constant with the value "1010", the value's own four-element type
        // goes onto the symbol and the flag is cleared. If the value's type is not constrained
        // either, the flag stays set and keeps the constant from being evaluated below.
        bool unconstrained = type_class_code(type) == CLASS_ARRAY && (!type_index_subtype(type) || is_uncons(type));
        if (unconstrained) {
            // The constant takes its value's type; the declared one is kept
            // for the inlining of subprograms.
            vhdl_symbol_t *value_type = type_symbol(value);
            if (value_type && value_type->kind == KIND_TYPE && type_class_code(value_type) == CLASS_ARRAY &&
                type_index_subtype(value_type) && !is_uncons(value_type)) {
                set_object_type(s, value_type);
                if (!front().analysis.unconstrained_constants)
                    front().analysis.unconstrained_constants = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
                hash_table_insert(front().analysis.unconstrained_constants, s, type);
                unconstrained = false;
            }
        }
        if (!check_elaboration_static(value)) {
            node_dispose(declaration);
            return nullptr;
        }
        // A value known only at elaboration, or a type whose bounds are not
        // known yet, is left to the elaborator.
        if (unconstrained || !is_locally_static(value) || static_type(object_type(s)) ||
            calls_a_function(value) || selects_from_a_value(value))
            return declaration;
        // width_symbol works on the declaration, so the node can be disposed only afterwards; what
        // remains of the constant is its symbol.
        width_symbol(declaration);
        type_free_range_tree(object_type(s));
        node_dispose(declaration);
        return nullptr;
    }
    type_check(declaration);
    // Constants have returned by now. Record elements and objects with a nonzero mode are not
    // tested; for the others message 191 is given, yet the declaration is still returned.
    if (kind != KIND_RECORD_ELEMENT && mode == 0 && type_class_code(type) == CLASS_ARRAY && is_uncons(type))
        report_numbered_error(0, 191, declaration);
    return declaration;
}

// Consumes the identifiers, the subtype and the initial value; the caller keeps only the returned
// list.
vhdl_node_t *declare_objects(vhdl_node_t *identifiers, int kind, int mode, vhdl_node_t *subtype,
                             vhdl_node_t *initial, int signal_kind)
{
    vhdl_node_t *result = nullptr;
    // Anonymous subtype declarations hang behind the subtype node.
    vhdl_node_t *anonymous = subtype ? subtype->link : nullptr;
    // The anonymous declarations must outlive the subtype node, so they are cut off before it is
    // used and disposed, and lead the returned list, ahead of the objects that depend on them.
    if (subtype)
        subtype->link = nullptr;
    for (vhdl_node_t *id = identifiers; id; id = id->link) {
        // Each object gets a value of its own; the last may have the written one.
        vhdl_node_t *value = nullptr;
        // Only the last identifier can take the original, since the earlier ones still copy from
        // it. The swap leaves initial null, so the dispose after the loop cannot free a value
        // already handed over. In "a, b : integer := 5", a gets a copy and b may get the original.
        if (!id->link && node_dup_is_replica(initial))
            std::swap(value, initial);
        else
            value = node_dup(initial);
        result = node_append(result, declare_object(node_name(id), kind, mode, subtype, value, signal_kind));
    }
    node_dispose(initial);
    node_dispose(identifiers);
    node_dispose(subtype);
    return node_append(anonymous, result);
}

vhdl_symbol_t *denoted_prefix(vhdl_node_t *node)
{
    if (!node)
        return nullptr;
    switch (node->kind) {
    case KIND_ARRAY_INDEX: {
        if (is_slice(node)) {
            report_numbered_error(0, 196, node);
            return nullptr;
        }
        // Each index level steps from an array to its element type. For regs(3).valid the
        // recursion yields the object regs, then its array type, then the element type, in whose
        // record scope selected_name finds valid.
        vhdl_symbol_t *array = denoted_prefix(indexed_prefix(node));
        vhdl_symbol_t *type = array && array->kind != KIND_TYPE ? object_type(array) : array;
        return type && type_class_code(type) == CLASS_ARRAY ? type_element(type) : nullptr;
    }
    case KIND_UNDEFINED:
        return nullptr;
    case KIND_OPERATOR_NAME:
        return lookup_name(node_name(node));
    case KIND_TYPE_CONVERSION:
        return name_symbol(conversion_operand(node));
    default:
        return name_symbol(node);
    }
}

// The caller must go on with the returned node, because the one passed in may have been disposed.
// It comes back unchanged when the suffix is "all", the prefix denotes nothing or there is no
// region to search.
vhdl_node_t *selected_name(vhdl_node_t *node)
{
    if (!node || node->kind != KIND_SELECTED_NAME)
        return node;
    vhdl_node_t *prefix = selected_prefix(node);
    vhdl_node_t *suffix = selected_suffix(node);
    // An index whose left part is a range passes this test; denoted_prefix turns it down with the
    // same message 196.
    if (is_slice(prefix) && (prefix->kind == KIND_SLICE_NAME || indexed_right(prefix))) {
        report_numbered_error(0, 196, prefix);
        return node;
    }
    if (!suffix || suffix->kind == KIND_ALL_SUFFIX)
        return node;
    vhdl_symbol_t *p = denoted_prefix(prefix);
    if (p && p->kind == KIND_ALIAS && alias_target(p))
        p = alias_target(p);
    if (!p)
        return node;
    vhdl_scope_t *region = nullptr;
    bool element = false;
    // The record test precedes the switch, so a function returning a record selects a field of its
    // result and not a name from its own scope.
    if (vhdl_symbol_t *record = record_type_of(p)) {
        region = type_record_scope(record);
        element = true;
    } else {
        switch (p->kind) {
        case KIND_SUBPROGRAM: region = subprogram_scope(p); break;
        case KIND_LABEL: region = label_scope(p); break;
        case KIND_LIBRARY: region = library_scope(p); break;
        case KIND_ENTITY: region = entity_scope(p); break;
        case KIND_ARCHITECTURE: region = architecture_scope(p); break;
        case KIND_PACKAGE:
            region = package_scope(p);
            set_package_selected(p, 1);
            break;
        default: break;
        }
    }
    if (!region)
        return node;
    const char *text = node_name(suffix);
    vhdl_symbol_t *found = text ? follow_use_alias(symbol_lookup(region, text, 0)) : nullptr;
    if (found && found->kind == KIND_UNDECLARED_SYMBOL)
        found = nullptr;
    if (element) {
        if (found) {
            node_dispose(suffix);
            set_selected_suffix(node, node_new_reference(found));
            return node;
        }
        // The text comes from the suffix, which belongs to the node, so the replacement is built
        // before the node is disposed.
        vhdl_node_t *undefined = node_new_undefined(text);
        node_dispose(node);
        return undefined;
    }
    vhdl_node_t *result;
    if (found) {
        // The flag is raised just for node_from_symbol and then put back to its saved value, so a
        // caller that had set it already keeps its setting.
        int saved = front().lookup.overload_search_off;
        front().lookup.overload_search_off = 1;
        result = node_from_symbol(found);
        front().lookup.overload_search_off = saved;
    } else {
        result = node_new_undefined(text);
    }
    // The position must be copied while the old node still exists, so that later messages point at
    // the place of the selected name.
    result->file_id = node->file_id;
    result->line = node->line;
    node_dispose(node);
    return result;
}
