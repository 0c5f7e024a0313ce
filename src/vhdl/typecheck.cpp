// The pseudo-types, the standard types of package standard, type
// compatibility and the check run over finished lists.
#include "vhdl/typecheck.h"

#include <initializer_list>

#include "driver/compile_exit.h"
#include "driver/diagnostics.h"
#include "vhdl/lookup.h"
#include "vhdl/messages.h"

namespace {

vhdl_symbol_t pseudo_overload, pseudo_dont_care, pseudo_aggregate, pseudo_array_agg, pseudo_tc_fail,
    pseudo_universal_integer, pseudo_universal_real;

void fill_pseudo(vhdl_symbol_t *s, const char *name, int type_class)
{
    *s = vhdl_symbol_t{};
    s->kind = KIND_TYPE;
    s->name = const_cast<char *>(name);
    sym_w(s, 1).v = type_class;
    sym_w(s, 8).s = s;
}

struct pseudo_start_t {
    pseudo_start_t() { init_pseudo_types(); }
} pseudo_start;

// The error count when the last list was checked.
int checked_error_count;

vhdl_symbol_t *standard_type(const char *name)
{
    vhdl_symbol_t *s = lookup_name(name);
    return s && s->kind == KIND_TYPE ? s : nullptr;
}

} // namespace

vhdl_symbol_t *type_overload = &pseudo_overload;
vhdl_symbol_t *type_dont_care = &pseudo_dont_care;
vhdl_symbol_t *type_aggregate = &pseudo_aggregate;
vhdl_symbol_t *type_array_agg = &pseudo_array_agg;
vhdl_symbol_t *type_tc_fail = &pseudo_tc_fail;
vhdl_symbol_t *type_universal_integer = &pseudo_universal_integer;
vhdl_symbol_t *type_universal_real = &pseudo_universal_real;
vhdl_symbol_t *std_type_boolean;
vhdl_symbol_t *std_type_bit;
vhdl_symbol_t *std_type_character;
vhdl_symbol_t *std_type_integer;
vhdl_symbol_t *std_type_bit_vector;
vhdl_symbol_t *std_type_time;
vhdl_symbol_t *std_type_string;
vhdl_symbol_t *std_type_real;
vhdl_symbol_t *std_type_severity_level;
vhdl_symbol_t *std_ulogic;
int numeric_range_flag;

void init_pseudo_types()
{
    fill_pseudo(&pseudo_overload, "_overload", 0);
    fill_pseudo(&pseudo_dont_care, "_dont_care", 0);
    fill_pseudo(&pseudo_aggregate, "_aggregate", 0);
    fill_pseudo(&pseudo_array_agg, "_array_agg", CLASS_ARRAY);
    fill_pseudo(&pseudo_tc_fail, "_tc_fail", 0);
    fill_pseudo(&pseudo_universal_integer, "_universal_integer", CLASS_INTEGER);
    fill_pseudo(&pseudo_universal_real, "_universal_real", CLASS_FLOATING);
    for (vhdl_symbol_t *s : {&pseudo_universal_integer, &pseudo_universal_real}) {
        sym_w(s, 4).v = word_set_half(0, 0, TOK_TO);
        sym_w(s, 5).v = -2147483647;
        sym_w(s, 6).v = 2147483647;
    }
    sym_w(&pseudo_array_agg, 3).s = &pseudo_universal_integer;
    std_type_boolean = std_type_bit = std_type_character = nullptr;
    std_type_integer = std_type_bit_vector = std_type_time = std_type_string = nullptr;
    std_type_real = std_type_severity_level = std_ulogic = nullptr;
    checked_error_count = 0;
    numeric_range_flag = 0;
}

void bind_standard_types()
{
    std_type_integer = standard_type("integer");
    std_type_bit = standard_type("bit");
    std_type_bit_vector = standard_type("bit_vector");
    std_type_boolean = standard_type("boolean");
    std_type_time = standard_type("time");
    std_type_character = standard_type("character");
    std_type_string = standard_type("string");
    std_type_real = standard_type("real");
    std_type_severity_level = standard_type("severity_level");
}

vhdl_symbol_t *root_base_type(vhdl_symbol_t *type)
{
    for (int guard = 0; type && guard < 10000; guard++) {
        vhdl_symbol_t *base = sym_w(type, 8).s;
        if (!base || base == type)
            return type;
        type = base;
    }
    return type;
}

bool types_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    vhdl_symbol_t *ra = root_base_type(a), *rb = root_base_type(b);
    if (!ra || !rb)
        return false;
    if (ra == type_array_agg && rb == type_array_agg) {
        vhdl_symbol_t *ea = root_base_type(sym_w(a, 2).s), *eb = root_base_type(sym_w(b, 2).s);
        if (ea != eb)
            return false;
    }
    if (ra == rb)
        return true;
    auto cls = [](vhdl_symbol_t *t) { return (int)sym_w(t, 1).v; };
    for (int turn = 0; turn < 2; turn++) {
        vhdl_symbol_t *x = turn ? rb : ra, *y = turn ? ra : rb;
        vhdl_symbol_t *xt = turn ? b : a, *yt = turn ? a : b;
        if (x == type_universal_integer && cls(y) == CLASS_INTEGER)
            return true;
        if (x == type_universal_real && cls(y) == CLASS_FLOATING)
            return true;
        if (x == type_aggregate && (cls(y) == CLASS_RECORD || cls(y) == CLASS_ARRAY))
            return true;
        if (x == type_array_agg && cls(y) == CLASS_ARRAY && sym_w(xt, 2).s && sym_w(yt, 2).s &&
            types_compatible(sym_w(xt, 2).s, sym_w(yt, 2).s))
            return true;
    }
    if (numeric_range_flag && cls(ra) == cls(rb) && (cls(ra) == CLASS_INTEGER || cls(ra) == CLASS_FLOATING))
        return true;
    return false;
}

bool is_range_node(const vhdl_node_t *node)
{
    if (!node)
        return false;
    if (node->kind == KIND_RANGE)
        return true;
    return node->kind == KIND_ATTRIBUTE && (node_w(node, 4).v == 2043 || node_w(node, 4).v == 2044);
}

namespace {

bool is_relational(int k)
{
    return k == TOK_EQ || k == TOK_NE || k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE;
}

bool is_logical(int k)
{
    return (k >= KIND_AND && k <= KIND_NOR) || k == KIND_XOR || k == KIND_XNOR;
}

// The one type an expression can have, where it is known before overload
// resolution: objects, literals of one type, relations, logical operators
// over operands of one type, qualified expressions and signal attributes.
// Null when the type depends on resolution still to come.
static vhdl_symbol_t *certain_type_at(vhdl_node_t *n);

// Deeper than this, an expression's type is simply not taken as certain: the
// answer is only a shortcut, and very long operator chains must not exhaust
// the stack.
static const int certain_type_depth_limit = 2000;
static int certain_type_depth = 0;

vhdl_symbol_t *certain_type(vhdl_node_t *n)
{
    if (certain_type_depth >= certain_type_depth_limit)
        return nullptr;
    certain_type_depth++;
    vhdl_symbol_t *t = certain_type_at(n);
    certain_type_depth--;
    return t;
}

static vhdl_symbol_t *certain_type_at(vhdl_node_t *n)
{
    if (!n || n->link)
        return nullptr;
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = node_w(n, 1).s;
        if (!s)
            return nullptr;
        if (s->kind == KIND_ENUMERATION_LITERAL) {
            vhdl_symbol_t *t = sym_w(s, 8).s;
            for (type_list_t *l = node_w(n, 7).l; l; l = l->next)
                if (l->item && root_base_type(sym_w(l->item, 8).s) != root_base_type(t))
                    return nullptr;
            return t;
        }
        if (s->kind >= KIND_GENERATE_PARAMETER && s->kind <= KIND_VARIABLE)
            return sym_w(s, 8).s;
        return nullptr;
    }
    case KIND_CONSTANT_NODE:
        return node_w(n, 1).s;
    case KIND_QUALIFIED_EXPRESSION: {
        vhdl_node_t *mark = node_w(n, 1).n;
        return mark && mark->kind == KIND_TYPE ? node_w(mark, 1).s : nullptr;
    }
    case KIND_ATTRIBUTE: {
        long code = node_w(n, 4).v;
        if (code == 2034 || code == 2035 || code == 2037 || code == 2038 || code == 2057 || code == 2063)
            return std_type_boolean;
        return nullptr;
    }
    case KIND_NOT: {
        vhdl_symbol_t *t = certain_type(node_w(n, 1).n);
        return t && (root_base_type(t) == std_type_bit || root_base_type(t) == std_type_boolean) ? t : nullptr;
    }
    default:
        if (is_relational(n->kind)) {
            // Only the predefined relations are certain: both operands of one
            // scalar type of package standard.
            vhdl_symbol_t *l = certain_type(node_w(n, 1).n), *r = certain_type(node_w(n, 2).n);
            if (l && r && root_base_type(l) == root_base_type(r) && sym_w(root_base_type(l), 1).v != CLASS_ARRAY)
                return std_type_boolean;
            return nullptr;
        }
        if (is_logical(n->kind)) {
            vhdl_symbol_t *l = certain_type(node_w(n, 1).n), *r = certain_type(node_w(n, 2).n);
            if (l && r && root_base_type(l) == root_base_type(r) &&
                (root_base_type(l) == std_type_bit || root_base_type(l) == std_type_boolean))
                return l;
            return nullptr;
        }
        return nullptr;
    }
}

// A condition whose type is known and is not boolean.
bool not_boolean(vhdl_node_t *condition)
{
    vhdl_symbol_t *t = certain_type(condition);
    return t && std_type_boolean && root_base_type(t) != std_type_boolean;
}

bool is_scalar(vhdl_symbol_t *t)
{
    long c = t ? sym_w(root_base_type(t), 1).v : 0;
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

vhdl_symbol_t *loop_range_type(vhdl_node_t *range)
{
    if (!range)
        return nullptr;
    if (range->kind == KIND_RANGE) {
        if (node_w(range, 4).s)
            return node_w(range, 4).s;
        vhdl_symbol_t *l = certain_type(node_w(range, 1).n), *r = certain_type(node_w(range, 3).n);
        if (l == type_universal_integer || l == type_universal_real)
            return r ? r : l;
        return l;
    }
    if (range->kind == KIND_ATTRIBUTE) {
        vhdl_node_t *prefix = node_w(range, 1).n;
        vhdl_symbol_t *t = prefix && prefix->kind == KIND_TYPE ? node_w(prefix, 1).s : certain_type(prefix);
        if (t && sym_w(t, 1).v == CLASS_ARRAY)
            return sym_w(t, 3).s;
        return t;
    }
    return nullptr;
}

void check_assignment(vhdl_node_t *assign, const char *op)
{
    vhdl_symbol_t *target = certain_type(node_w(assign, 1).n);
    vhdl_symbol_t *value = certain_type(node_w(assign, 2).n);
    if (target && value && is_scalar(target) && is_scalar(value) && !types_compatible(target, value))
        report_numbered_error_s(0, 204, op, assign);
}

bool targets_signal(vhdl_node_t *target)
{
    while (target && (target->kind == KIND_ARRAY_INDEX || target->kind == KIND_SLICE_NAME ||
                      target->kind == KIND_SELECTED_NAME))
        target = node_w(target, 1).n;
    vhdl_symbol_t *s = target && target->kind == KIND_STATE ? node_w(target, 1).s : nullptr;
    return s && (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER);
}

void check_statements(vhdl_node_t *list)
{
    // Once a type error is counted in a list the rest goes unreported.
    for (vhdl_node_t *n = list; n && error_count == checked_error_count; n = n->link) {
        switch (n->kind) {
        case TOK_ASSIGN:
            check_assignment(n, targets_signal(node_w(n, 1).n) ? "<=" : ":=");
            break;
        case KIND_DECLARATION: {
            vhdl_symbol_t *s = node_w(n, 1).s;
            if (s && s->kind >= KIND_GENERATE_PARAMETER && s->kind <= KIND_VARIABLE && node_w(n, 5).v == 1 &&
                node_w(n, 2).n)
                check_assignment(node_w(n, 2).n, ":=");
            break;
        }
        case KIND_IF_STATEMENT:
            if (not_boolean(node_w(n, 1).n))
                report_numbered_error(0, 233, node_w(n, 1).n);
            check_statements(node_w(n, 2).n);
            check_statements(node_w(n, 3).n);
            break;
        case KIND_WHILE_LOOP:
            if (not_boolean(node_w(n, 3).n))
                report_numbered_error(0, 291, node_w(n, 3).n);
            check_statements(node_w(n, 4).n);
            break;
        case KIND_PLAIN_LOOP:
            check_statements(node_w(n, 4).n);
            break;
        case KIND_FOR_LOOP: {
            vhdl_symbol_t *t = loop_range_type(node_w(n, 2).n);
            long c = t ? sym_w(root_base_type(t), 1).v : 0;
            if (t && c != CLASS_INTEGER && c != CLASS_ENUMERATED)
                report_numbered_error(0, 243, node_w(n, 2).n ? node_w(n, 2).n : n);
            check_statements(node_w(n, 4).n);
            break;
        }
        case KIND_LEAVE:
            if (not_boolean(node_w(n, 2).n))
                report_numbered_error(0, node_w(n, 3).v == 1 ? 289 : 290, node_w(n, 2).n);
            break;
        case KIND_WAIT:
            if (not_boolean(node_w(n, 2).n))
                report_numbered_error(0, 234, node_w(n, 2).n);
            break;
        case KIND_ASSERTION:
            if (not_boolean(node_w(n, 1).n))
                report_numbered_error(0, 244, node_w(n, 1).n);
            break;
        case KIND_CASE_STATEMENT:
            check_statements(node_w(n, 2).n);
            break;
        case KIND_WHEN: case KIND_LABEL:
            check_statements(node_w(n, 2).n);
            break;
        case KIND_PROCESS:
            check_statements(node_w(n, 1).n);
            break;
        case KIND_BLOCK:
            check_statements(node_w(n, 3).n);
            break;
        default:
            break;
        }
    }
}

} // namespace

void type_check(vhdl_node_t *list)
{
    compile_yield();
    // Follow-on errors are not reported: nothing is checked once an error
    // was counted since the last check.
    if (list && error_count == checked_error_count)
        check_statements(list);
    checked_error_count = error_count;
}
