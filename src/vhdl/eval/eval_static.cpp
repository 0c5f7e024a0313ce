// Static evaluation in the form analysis uses it: literals, constants,
// enumeration literals, integer arithmetic, ranges and scalar attributes
// folded to Constants; static elaboration completes the rest.
#include "vhdl/eval/eval_static.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vhdl/ir/front_state.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/eval/lower_static.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/lower_expand.h"

namespace {

bool is_int_constant(const vhdl_node_t *n)
{
    return n && n->kind == KIND_CONSTANT_NODE && !n->next && const_node_mark(n) == 0 &&
           (const_node_type(n) == nullptr || type_class_code(const_node_type(n)) != CLASS_FLOATING);
}

// A new Constant of the value typed like the model (or universal).
vhdl_node_t *constant_like(long long value, const vhdl_node_t *model, vhdl_symbol_t *type)
{
    vhdl_node_t *c = node_int_const((long)value, model);
    if (type && type != type_universal_integer()) {
        set_const_node_type(c, type);
    }
    return c;
}

vhdl_symbol_t *constant_type(const vhdl_node_t *a, const vhdl_node_t *b)
{
    vhdl_symbol_t *ta = const_node_type(a), *tb = const_node_type(b);
    if (ta && ta != type_universal_integer())
        return ta;
    return tb;
}

// An operator over constants folded exactly at bit level; the result keeps
// the type the operands agree on.
vhdl_node_t *fold_operator(vhdl_node_t *tree, vhdl_symbol_t *type)
{
    vhdl_node_t *value = eval(tree);
    if (value && value->kind == KIND_CONSTANT_NODE && !value->next && type)
        set_const_node_type(value, type);
    return value;
}

bool is_relation(int kind)
{
    return kind == TOK_EQ || kind == TOK_NE || kind == TOK_LT || kind == TOK_LE || kind == TOK_GT || kind == TOK_GE;
}

bool is_logical(int kind)
{
    return kind == KIND_AND || kind == KIND_OR || kind == KIND_NAND || kind == KIND_NOR || kind == KIND_XOR ||
           kind == KIND_XNOR;
}

bool is_physical(const vhdl_node_t *n)
{
    vhdl_symbol_t *t = const_node_type(n);
    return t && t->kind == KIND_TYPE && type_class_code(t) == CLASS_PHYSICAL;
}

// True when the exact result of an integer operator lies within 32 bits.
bool fits_exactly(int kind, long long a, long long b)
{
    long long r;
    switch (kind) {
    case TOK_PLUS: r = a + b; break;
    case TOK_MINUS: r = a - b; break;
    case TOK_STAR: r = a * b; break;
    case TOK_SLASH: r = b ? a / b : 0; break;
    case TOK_POWER: {
        double p = std::pow((double)a, (double)b);
        return p <= 2147483647.0 && p >= -2147483647.0;
    }
    default: return true;
    }
    return r <= 2147483647LL && r >= -2147483647LL;
}

// The number of bits of a value made of constants only (a string or
// vector longer than one word is a chain of them); -1 when anything in it
// is not a plain constant.
int constant_chain_bits(const vhdl_node_t *n)
{
    int bits = 0;
    for (; n; n = n->next) {
        if (n->kind != KIND_CONSTANT_NODE || const_node_mark(n) != 0)
            return -1;
        bits += (int)const_node_high(n) + 1;
    }
    return bits;
}

// = and /= of two values longer than one word (string generics compared
// in a generate condition): equal only when of the same length and bits.
vhdl_node_t *fold_long_equality(vhdl_node_t *tree)
{
    vhdl_node_t *a = binary_left(tree), *b = binary_right(tree);
    int la = constant_chain_bits(a), lb = constant_chain_bits(b);
    if (la < 0 || lb < 0)
        return tree;
    if (la != lb) {
        node_set_bool_const(tree, tree->kind == TOK_NE);
        return tree;
    }
    return fold_operator(tree, std_type_boolean());
}

// One-bit operands of the logical operators: booleans and bits.
bool is_logic_constant(const vhdl_node_t *n) { return is_int_constant(n) && const_node_high(n) == 0; }

vhdl_node_t *fold_static(vhdl_node_t *tree);

// The attributes whose values analysis knows from the bounds of types.
bool is_bound_attribute(int code)
{
    return (code >= ATTR_LEFT && code <= ATTR_LENGTH) || code == ATTR_RANGE || code == ATTR_REVERSE_RANGE || code == ATTR_ASCENDING;
}

// A predefined attribute of a type or object whose bounds are static: its
// value (a Constant, or a Range for 'range and 'reverse_range).
vhdl_node_t *fold_attribute(vhdl_node_t *tree)
{
    int code = (int)attr_code(tree);
    vhdl_node_t *prefix = attr_prefix(tree);
    if (!is_bound_attribute(code) || !prefix)
        return tree;
    if (prefix->kind == KIND_ATTRIBUTE) {
        if (attr_code(prefix) != ATTR_BASE || attr_parameter(prefix))
            return tree;
    } else if (prefix->kind != KIND_TYPE && prefix->kind != KIND_STATE) {
        return tree;
    }
    vhdl_symbol_t *type = prefix->kind == KIND_ATTRIBUTE ? attribute_prefix_type(attr_prefix(prefix))
                                                         : attribute_prefix_type(prefix);
    // A type mark names its type without a symbol lookup (the default
    // values of objects are T'left of a type node).
    if (!type || type->kind != KIND_TYPE ||
        (prefix->kind != KIND_TYPE &&
         !attribute_prefix_symbol(prefix->kind == KIND_ATTRIBUTE ? attr_prefix(prefix) : prefix)))
        return tree;
    if (prefix->kind == KIND_ATTRIBUTE)
        type = type_base(type) ? type_base(type) : type;
    int cls = (int)type_class_code(type);
    bool scalar = cls == CLASS_ENUMERATED || cls == CLASS_INTEGER || cls == CLASS_PHYSICAL;
    if ((!scalar && cls != CLASS_ARRAY) || static_type(type) || is_uncons(type))
        return tree;
    // A dimension beyond the array's is the checks' to report.
    vhdl_node_t *parameter = attr_parameter(tree);
    // A parameter still in its parentheses stands for its one expression.
    if (parameter && parameter->kind == KIND_AGGREGATE) {
        vhdl_node_t *only = aggregate_associations(parameter);
        if (!only || only->link || only->kind == TOK_ARROW)
            return tree;
        set_aggregate_associations(parameter, nullptr);
        node_dispose(parameter);
        set_attr_parameter(tree, parameter = only);
    }
    if (parameter) {
        attr_parameter_slot(tree) = parameter = fold_static(parameter);
        if (!is_int_constant(parameter))
            return tree;
        if (cls == CLASS_ARRAY) {
            vhdl_symbol_t *t = type;
            for (long k = 1; k < (long)const_node_bits(parameter); k++) {
                t = type_element(t);
                if (!t || t->kind != KIND_TYPE || type_class_code(t) != CLASS_ARRAY)
                    return tree;
            }
        }
    }
    eval_attribute(tree);
    vhdl_node_t *value = attr_parameter(tree);
    set_attr_parameter(tree, nullptr);
    if (!value)
        return tree;
    value->file_id = tree->file_id;
    value->line = tree->line;
    node_dispose(tree);
    return value;
}

bool is_foldable_element(const vhdl_node_t *n)
{
    for (; n; n = n->next) {
        if (n->kind == KIND_CONSTANT_NODE && const_node_mark(n) == 0)
            continue;
        return false;
    }
    return true;
}

// True when folding cannot fail: an array of integers or enumeration
// values indexed by integers, every element given in order by one plain
// constant. The fold may then take the aggregate apart itself instead of a
// copy kept against a failure (a long literal is not held twice).
bool folds_whole(const vhdl_node_t *tree, vhdl_symbol_t *type)
{
    if (type_class_code(type) != CLASS_ARRAY)
        return false;
    vhdl_symbol_t *index = type_index_subtype(type), *element = type_element(type);
    if (!index || index->kind != KIND_TYPE || type_class_code(index) != CLASS_INTEGER || !element ||
        element->kind != KIND_TYPE)
        return false;
    int element_class = (int)type_class_code(element);
    if (element_class != CLASS_INTEGER && element_class != CLASS_ENUMERATED)
        return false;
    const vhdl_node_t *associations = aggregate_associations(tree);
    for (const vhdl_node_t *a = associations; a; a = a->link) {
        const vhdl_node_t *value = a;
        if (a->kind == TOK_ARROW) {
            const vhdl_node_t *c = assoc_formal(a);
            if (!c || c->kind != KIND_CONSTANT_NODE || c->next || c->link || const_node_positional(c) == 0)
                return false;
            value = assoc_actual(a);
        }
        if (!value || value->kind != KIND_CONSTANT_NODE || value->next || const_node_mark(value) != 0)
            return false;
    }
    return associations != nullptr;
}

// An aggregate whose type is known: the values of its elements in order,
// packed, when every element is static; otherwise the aggregate itself.
vhdl_node_t *fold_aggregate(vhdl_node_t *tree)
{
    vhdl_symbol_t *type = unary_type(tree);
    if (!type || type->kind != KIND_TYPE || type == type_array_agg() || static_type(type) || is_uncons(type))
        return tree;
    int cls = (int)type_class_code(type);
    if (cls != CLASS_ARRAY && cls != CLASS_RECORD)
        return tree;
    bool whole = !front().node_fixed_position && folds_whole(tree, type);
    vhdl_node_t *copy = whole ? tree : node_dup(tree);
    // Each element folded as it is made.
    vhdl_node_t *value = eval_aggregate(copy, fold_static);
    if (copy->kind == KIND_STATIC_VALUE) {
        node_dispose(value);
        if (copy != tree)
            node_dispose(tree);
        return copy;
    }
    bool all = value && is_foldable_element(value);
    if (whole && !all)
        vhdl_internal("aggregate of constants did not fold", tree);
    if (copy != tree)
        node_dispose(copy);
    if (!all) {
        node_dispose(value);
        return tree;
    }
    value = pack_const_bits(value);
    value->file_id = tree->file_id;
    value->line = tree->line;
    if (!value->next)
        set_const_node_type(value, type);
    node_dispose(tree);
    return value;
}

// An aggregate or literal, or a name of a constant, of an array type with
// an ascending index range: what folding turns into a chain of elements
// in another order than static elaboration's (for a descending range the
// two orders agree).
bool ascending_valued(vhdl_node_t *n, void *)
{
    vhdl_symbol_t *t = nullptr;
    if (n->kind == KIND_AGGREGATE) {
        t = unary_type(n);
    } else if (n->kind == KIND_STATE) {
        vhdl_symbol_t *s = state_symbol(n);
        if (!s || (s->kind != KIND_CONSTANT && s->kind != KIND_GENERIC && s->kind != KIND_CONSTANT_PARAMETER))
            return false;
        t = object_type(s);
    }
    if (!t || t->kind != KIND_TYPE || type_class_code(t) != CLASS_ARRAY)
        return false;
    vhdl_symbol_t *index = type_index_subtype(t);
    return index && index->kind == KIND_TYPE && type_range_direction(index) == TOK_TO;
}

// Whether an operand of the binary operator holds such a value.
bool ascending_operands(vhdl_node_t *tree)
{
    return node_walk_any(binary_left(tree), ascending_valued, nullptr) ||
           node_walk_any(binary_right(tree), ascending_valued, nullptr);
}

vhdl_node_t *fold_static(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    switch (tree->kind) {
    case KIND_CONSTANT_NODE:
        return tree;
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(tree);
        if (!s)
            return tree;
        vhdl_node_t *value = nullptr;
        // Static objects (constants, and during elaboration parameters and
        // variables that still have a static value) stand for their value.
        bool is_static = s->kind == KIND_CONSTANT || s->kind == KIND_ENUMERATION_LITERAL ||
                         ((s->kind == KIND_CONSTANT_PARAMETER || s->kind == KIND_GENERIC) &&
                          object_constant_class(s) == KIND_CONSTANT);
        if (is_static && object_value(s) && object_value(s)->kind == KIND_CONSTANT_NODE && !object_value(s)->next)
            value = object_value(s);
        if (!value)
            return tree;
        // Folding reads every value in the analysis's element order, as it
        // folds literals and aggregates; static elaboration may hold the
        // object's value in its own order.
        vhdl_node_t *copy = meta_value_as_folded(s, node_dup(value));
        copy->file_id = tree->file_id;
        copy->line = tree->line;
        node_dispose(tree);
        return copy;
    }
    case KIND_UMINUS: case KIND_UPLUS: case KIND_ABS: {
        set_unary_operand(tree, fold_static(unary_operand(tree)));
        vhdl_node_t *op = unary_operand(tree);
        if (!is_int_constant(op))
            return tree;
        return fold_operator(tree, const_node_type(op));
    }
    case KIND_NOT: {
        set_unary_operand(tree, fold_static(unary_operand(tree)));
        vhdl_node_t *op = unary_operand(tree);
        if (!is_logic_constant(op))
            return tree;
        return fold_operator(tree, const_node_type(op));
    }
    case TOK_PLUS: case TOK_MINUS: case TOK_STAR: case TOK_SLASH: case KIND_MOD: case KIND_REM:
    case TOK_POWER: case TOK_EQ: case TOK_NE: case TOK_LT: case TOK_LE: case TOK_GT: case TOK_GE:
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR: {
        // Folding holds an ascending array's elements lowest index first;
        // static elaboration, which finishes what folding leaves, reads the
        // constants of a tree rightmost element lowest. Operands of that
        // kind are folded only when the operator folds with them.
        if (ascending_operands(tree)) {
            vhdl_node_t *a = fold_static(node_dup(binary_left(tree)));
            vhdl_node_t *b = fold_static(node_dup(binary_right(tree)));
            if (!is_foldable_element(a) || !is_foldable_element(b)) {
                node_dispose(a);
                node_dispose(b);
                return tree;
            }
            node_dispose(binary_left(tree));
            node_dispose(binary_right(tree));
            set_binary_left(tree, a);
            set_binary_right(tree, b);
        }
        set_binary_left(tree, fold_static(binary_left(tree)));
        set_binary_right(tree, fold_static(binary_right(tree)));
        vhdl_node_t *a = binary_left(tree), *b = binary_right(tree);
        if ((tree->kind == TOK_EQ || tree->kind == TOK_NE) && (a && b && (a->next || b->next)))
            return fold_long_equality(tree);
        bool logical = is_logical(tree->kind);
        if (logical ? !is_logic_constant(a) || !is_logic_constant(b) : !is_int_constant(a) || !is_int_constant(b))
            return tree;
        // A negative exponent of an integer is refused by the usage checks.
        if (tree->kind == TOK_POWER && const_node_bits(b) < 0)
            return tree;
        if (is_relation(tree->kind))
            return fold_operator(tree, std_type_boolean());
        // Physical values are wider than the 32-bit words: a product that
        // leaves them stays for elaboration instead of being clipped.
        if ((is_physical(a) || is_physical(b)) && !fits_exactly(tree->kind, const_node_bits(a), const_node_bits(b)))
            return tree;
        return fold_operator(tree, constant_type(a, b));
    }
    case KIND_RANGE:
        set_range_left(tree, fold_static(range_left(tree)));
        set_range_right(tree, fold_static(range_right(tree)));
        return tree;
    case KIND_ATTRIBUTE:
        return fold_attribute(tree);
    case KIND_AGGREGATE:
        return fold_aggregate(tree);
    case KIND_ZXT: {
        set_binary_left(tree, fold_static(binary_left(tree)));
        vhdl_node_t *a = binary_left(tree), *b = binary_right(tree);
        if (!a || a->kind != KIND_CONSTANT_NODE || !is_int_constant(b))
            return tree;
        for (vhdl_node_t *e = a; e; e = e->next)
            if (e->kind != KIND_CONSTANT_NODE || const_node_mark(e) != 0)
                return tree;
        return eval(tree);
    }
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION: {
        set_binary_right(tree, fold_static(binary_right(tree)));
        vhdl_node_t *op = binary_right(tree);
        vhdl_node_t *type = binary_left(tree);
        if (!is_int_constant(op) || !type || type->kind != KIND_TYPE)
            return tree;
        vhdl_node_t *c = constant_like((long long)const_node_bits(op), tree, type_mark_type(type));
        node_dispose(tree);
        return c;
    }
    default:
        return tree;
    }
}

bool names_parameter(vhdl_node_t *n, void *)
{
    return n->kind == KIND_STATE && state_symbol(n) && state_symbol(n)->kind == KIND_CONSTANT_PARAMETER;
}

} // namespace

vhdl_node_t *eval_static_expanded(vhdl_node_t *tree, int encode)
{
    // Analysis folds positions of enumeration values; code bits are the
    // elaborator's business.
    (void)encode;
    int saved = front().encode_enum_values;
    front().encode_enum_values = 0;
    // Each element of a chain is a value of its own (a default value of a
    // composite type is such a chain).
    vhdl_node_t *value = nullptr, *tail = nullptr;
    bool several = tree && tree->next;
    for (vhdl_node_t *e = tree; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        vhdl_node_t *v = fold_static(e);
        // While a design is elaborated, what folding alone cannot settle
        // (names of objects static elaboration knows the values of) goes
        // through static elaboration.
        if (front().elab_scope && v && !is_foldable_element(v))
            v = meta_fold(v);
        if (tail)
            tail->next = v;
        else
            value = v;
        for (tail = v; tail && tail->next;)
            tail = tail->next;
        e = next;
    }
    if (several && is_foldable_element(value))
        value = pack_const_bits(value);
    front().encode_enum_values = saved;
    return value;
}

vhdl_node_t *eval_static(vhdl_node_t *tree, int encode) { return eval_static_expanded(tree, encode); }

char *static_string_text(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    // A text attribute makes its string as static elaboration holds it,
    // last character lowest.
    if (is_text_attribute_node(tree) && !tree->next) {
        long length = 0;
        vhdl_node_t *v = eval_text_attribute(tree, &length);
        char *text = is_foldable_element(v) || v->kind == KIND_STATIC_VALUE ? bits_to_string(v) : nullptr;
        node_dispose(v);
        return text;
    }
    int saved = front().encode_enum_values;
    front().encode_enum_values = 0;
    char *text = nullptr;
    // The parameters of a call being expanded hold their values as static
    // elaboration reads them.
    bool parameters = node_walk_any(tree, names_parameter, nullptr);
    vhdl_node_t *copy = node_dup(tree);
    copy->link = nullptr;
    vhdl_node_t *v = parameters ? copy : fold_static(copy);
    if (!parameters && v && is_foldable_element(v)) {
        // Folding holds the first character lowest.
        char *reversed = bits_to_string(v);
        std::string t(reversed);
        std::free(reversed);
        text = dup_string(std::string(t.rbegin(), t.rend()).c_str());
    } else if (front().elab_scope) {
        // What folding cannot settle static elaboration computes from the
        // names' values, in its own order.
        node_dispose(v);
        copy = node_dup(tree);
        copy->link = nullptr;
        v = meta_fold(copy);
        if (v && is_foldable_element(v))
            text = bits_to_string(v);
    }
    node_dispose(v);
    front().encode_enum_values = saved;
    return text;
}
