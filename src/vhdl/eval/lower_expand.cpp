// Expansion and subprogram inlining: the first walk of every lowering. Each
// object declared inside an inlined subprogram gets a symbol of its own in
// the elaboration scope (named by the local path and the inlined call), so
// that two calls of one function never share a variable; every call is
// replaced by the subprogram's statements, by an operator instance, or by
// the operator it stands for.
#include "vhdl/eval/lower_expand.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "report/diagnostics.h"
#include "report/compile_exit.h"
#include "report/output_kinds.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/subprograms.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/eval/widths.h"
#include "vhdl/eval/lower_static.h"

namespace {

const char *const INLINE_FILE = "vhdl/inline";

expansion_state_t &expansion() { return front().expand; }

[[noreturn]] void inline_assertion(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", INLINE_FILE, line);
    std::abort();
}

vhdl_scope_t *unique_scope()
{
    if (front().elab_scope)
        return front().elab_scope;
    if (!expansion().fallback_scope)
        expansion().fallback_scope = symbol_table_create();
    return expansion().fallback_scope;
}

bool is_object_kind(int kind)
{
    return kind == KIND_SIGNAL_PARAMETER || kind == KIND_CONSTANT_PARAMETER || kind == KIND_SIGNAL ||
           kind == KIND_GENERIC || kind == KIND_VARIABLE || kind == KIND_CONSTANT;
}

bool is_type(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }
bool is_array(const vhdl_symbol_t *t) { return is_type(t) && type_class_code(const_cast<vhdl_symbol_t *>(t)) == CLASS_ARRAY; }

int index_direction(vhdl_symbol_t *array)
{
    vhdl_symbol_t *index = type_index_subtype(array);
    return is_type(index) ? type_range_direction(index) : TOK_DOWNTO;
}

bool ascending_constrained(vhdl_symbol_t *t)
{
    return is_array(t) && t != type_array_agg() && !is_uncons(t) && index_direction(t) == TOK_TO;
}

bool unconstrained(vhdl_symbol_t *t) { return is_type(t) && is_uncons(t); }

// The subprogram's name without the "$$<n>$" of a second overload.
std::string plain_name(const char *name)
{
    const char *p = name ? name : "";
    if (p[0] == '$' && p[1] == '$') {
        const char *q = p + 2;
        while (is_digit_char((unsigned char)*q))
            q++;
        if (*q == '$')
            return q + 1;
    }
    return p;
}

// Statements spliced in at the insertion point, which moves past them.
vhdl_node_t **insert_statements(vhdl_node_t **insertion, vhdl_node_t *list)
{
    if (!list)
        return insertion;
    vhdl_node_t *tail = list;
    while (tail->link)
        tail = tail->link;
    tail->link = *insertion;
    *insertion = list;
    return &tail->link;
}

// A node whose payload moves into a new node, the old one becoming the
// wrapper of the given kind around it (so that the parent's word stays).
vhdl_node_t *wrap_in_place(vhdl_node_t *n, int kind)
{
    vhdl_node_t *inner = node_new_at(KIND_DECLARATION, n);
    inner->kind = n->kind;
    std::memcpy(inner->w, n->w, sizeof n->w);
    std::memset(n->w, 0, sizeof n->w);
    n->kind = kind;
    set_binary_left(n, inner);
    return inner;
}

// The payload of a fresh value moves into n (its next chain goes in front
// of n's own); the value's shell is freed.
void replace_in_place(vhdl_node_t *n, vhdl_node_t *value)
{
    node_clear_payload(n);
    n->kind = value->kind;
    std::memcpy(n->w, value->w, sizeof n->w);
    std::memset(value->w, 0, sizeof value->w);
    if (value->next) {
        vhdl_node_t *end = value->next;
        while (end->next)
            end = end->next;
        end->next = n->next;
        n->next = value->next;
        value->next = nullptr;
    }
    if (value->link) {
        vhdl_node_t *rest = value->link;
        value->link = nullptr;
        node_dispose(rest);
    }
    value->kind = KIND_DECLARATION;
    node_dispose(value);
}

// A Reverse wrapper gives way to its operand.
void unwrap_reverse(vhdl_node_t *n)
{
    vhdl_node_t *inner = binary_left(n);
    set_binary_left(n, nullptr);
    node_dispose(binary_right(n));
    set_binary_right(n, nullptr);
    if (!inner) {
        node_make_declaration(n);
        return;
    }
    replace_in_place(n, inner);
}

int element_high(vhdl_symbol_t *array)
{
    vhdl_symbol_t *element = is_array(array) ? type_element(array) : nullptr;
    int w = is_type(element) ? width_type(element) : 1;
    return w > 0 ? w - 1 : 0;
}

void wrap_reverse(vhdl_node_t *n, vhdl_symbol_t *type)
{
    wrap_in_place(n, KIND_REVERSE);
    set_binary_right(n, node_int_const(element_high(type), n));
    set_binary_resolved(n, type);
}

vhdl_symbol_t *symbol_type(vhdl_symbol_t *s) { return s ? object_type(s) : nullptr; }
int symbol_mode(vhdl_symbol_t *s) { return object_mode(s); }
bool symbol_static(vhdl_symbol_t *s) { return object_constant_class(s) == KIND_CONSTANT; }
void set_symbol_static(vhdl_symbol_t *s, bool on)
{
    set_object_constant_class(s, on ? KIND_CONSTANT : 0);
}

// The symbol a reference stands for: a mapped object's unique symbol.
vhdl_symbol_t *mapped(vhdl_symbol_t *s)
{
    if (s && is_object_kind(s->kind) && object_mapped(s) && is_object_kind(object_mapped(s)->kind))
        return object_mapped(s);
    return s;
}

bool is_unique_symbol(vhdl_symbol_t *s)
{
    if (expansion().unique_symbols.count(s))
        return true;
    vhdl_scope_t *scope = front().elab_scope ? front().elab_scope : expansion().fallback_scope;
    return scope && symbol_lookup(scope, s->name, 0) == s;
}

void expand_node(vhdl_node_t *n, vhdl_node_t ***insertion);

// A tree and its chains (link and next) with one insertion point.
void expand_chain(vhdl_node_t *tree, vhdl_node_t ***insertion)
{
    for (vhdl_node_t *p = tree; p; p = p->link)
        for (vhdl_node_t *q = p; q; q = q->next)
            expand_node(q, insertion);
}


// A statement list: what a statement's calls produce goes in front of it.
void expand_statements(vhdl_node_t **head)
{
    vhdl_node_t **slot = head;
    while (*slot) {
        vhdl_node_t *s = *slot;
        vhdl_node_t **at = slot;
        for (vhdl_node_t *q = s; q; q = q->next)
            expand_node(q, &at);
        slot = &s->link;
    }
}


// The declaration of an index subtype made while re-constraining, expanded
// and inserted.
void declare_subtype(vhdl_symbol_t *array, const vhdl_node_t *at, vhdl_node_t ***insertion)
{
    if (!is_array(array))
        return;
    vhdl_symbol_t *index = type_index_subtype(array);
    if (!is_type(index))
        return;
    vhdl_node_t *d = node_new_at(KIND_DECLARATION, at);
    set_decl_symbol(d, index);
    vhdl_node_t **here = *insertion;
    expand_walk_t saved = expansion().walk;
    expansion().walk.attribute_prefix = true;
    expansion().walk.predef = false;
    expand_node(d, &here);
    expansion().walk = saved;
    *insertion = insert_statements(*insertion, d);
}

// A type that is not static re-constrained, with its subtype declared.
vhdl_symbol_t *constrain_type(vhdl_symbol_t *type, const vhdl_node_t *at, vhdl_node_t ***insertion)
{
    // An unconstrained type stays so: its index type's whole range is no
    // constraint (a function result takes its returned value's type).
    if (!is_array(type) || type == type_array_agg() || !static_type(type) || unconstrained(type))
        return type;
    int flag = 0;
    vhdl_node_t ***saved = expansion().range_insertion;
    expansion().range_insertion = insertion;
    vhdl_symbol_t *t = map_non_static_type(type, at, &flag);
    expansion().range_insertion = saved;
    if (t != type)
        declare_subtype(t, at, insertion);
    return t;
}

bool is_two_operand_kind(int kind)
{
    switch (kind) {
    case TOK_AMPERSAND: case TOK_POWER: case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_LE: case TOK_LT:
    case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE: case TOK_SLASH: case TOK_SLL: case TOK_SRL: case TOK_SLA:
    case TOK_SRA: case TOK_ROL: case TOK_ROR: case KIND_ZXT: case KIND_SXT: case KIND_MAP: case KIND_AND:
    case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
    case KIND_SELECTED_NAME: case KIND_ARRAY: case KIND_XOR: case KIND_MOD: case KIND_REM: case KIND_XNOR:
    case KIND_STD_MATCH: case KIND_REVERSE: case KIND_SL0: case KIND_SL0S: case KIND_SR0: case KIND_SRS:
    case TOK_ARROW:
        return true;
    default:
        return false;
    }
}

bool is_statement_kind(int kind)
{
    switch (kind) {
    case KIND_WHEN: case KIND_DC_CASE: case KIND_CASE_STATEMENT: case KIND_LEAVE: case KIND_WHILE_LOOP:
    case KIND_PLAIN_LOOP: case KIND_FOR_LOOP: case KIND_IF_STATEMENT: case KIND_LABEL: case KIND_RETURN:
    case TOK_ASSIGN:
        return true;
    default:
        return false;
    }
}

// The value of a divisor written as a negative integer literal.
bool negative_literal(const vhdl_node_t *x, long *c)
{
    if (!x || x->next)
        return false;
    if (x->kind == KIND_UMINUS && unary_operand(x) && unary_operand(x)->kind == KIND_CONSTANT_NODE &&
        !unary_operand(x)->next && (int32_t)const_node_bits(unary_operand(x)) > 0) {
        *c = (int32_t)const_node_bits(unary_operand(x));
        return true;
    }
    if (x->kind == KIND_CONSTANT_NODE && (int32_t)const_node_bits(x) < 0 && (int32_t)const_node_bits(x) > INT32_MIN &&
        const_node_high(x) == 31) {
        *c = -(long)(int32_t)const_node_bits(x);
        return true;
    }
    return false;
}

// An integer division by a negative constant -c, as one by c: the operand
// widths and the constant's sizing know only divisors above zero.
// x / -c = 0 - (x / c); x rem -c = x rem c; x mod -c below.
bool negate_divisor(vhdl_node_t *n)
{
    vhdl_symbol_t *type = binary_resolved(n);
    long c = 0;
    if (!is_type(type) || type_class_code(type) != CLASS_INTEGER || n->next || !negative_literal(binary_right(n), &c))
        return false;
    vhdl_node_t *divisor = node_int_const(c, binary_right(n));
    node_dispose(binary_right(n));
    set_binary_right(n, divisor);
    if (n->kind == KIND_REM)
        return true;
    if (n->kind == KIND_MOD) {
        // The result takes the divisor's sign: x mod -c is 0 where x mod c
        // is, else x mod c - c, which is ((x - 1) mod c) + (1 - c) with no
        // condition in it.
        vhdl_node_t *dividend = node_new_at(TOK_MINUS, n);
        set_binary_left(dividend, binary_left(n));
        set_binary_right(dividend, node_int_const(1, n));
        set_binary_resolved(dividend, type);
        vhdl_node_t *inner = node_new_at(KIND_MOD, n);
        for (int i = 1; i <= 8; i++) {
            node_w(inner, i) = node_w(n, i);
            node_w(n, i).v = 0;
        }
        set_binary_left(inner, dividend);
        n->kind = TOK_PLUS;
        set_binary_left(n, inner);
        set_binary_right(n, node_int_const(1 - c, n));
        set_binary_resolved(n, type);
        return true;
    }
    // The division itself moves, every word of it, below the negation.
    vhdl_node_t *inner = node_new_at(n->kind, n);
    for (int i = 1; i <= 8; i++) {
        node_w(inner, i) = node_w(n, i);
        node_w(n, i).v = 0;
    }
    // 0 - q: a difference has the sign bit a negation of an unsigned
    // quotient would not get.
    n->kind = TOK_MINUS;
    set_binary_left(n, node_int_const(0, n));
    set_binary_right(n, inner);
    set_binary_resolved(n, type);
    return true;
}

// Operators and the binary-shaped kinds.
void expand_binary(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    int kind = n->kind;
    vhdl_node_t *left = binary_left(n), *right = binary_right(n);
    expand_walk_t saved = expansion().walk;
    if (kind == TOK_AMPERSAND) {
        vhdl_symbol_t *lt = type_symbol(left), *rt = type_symbol(right);
        if (is_array(lt) && is_array(rt) && type_index_subtype(lt) != type_index_subtype(rt))
            expansion().walk.reverse = false;
    }
    if (kind == KIND_SELECTED_NAME)
        expansion().walk.reverse = false;
    if (kind == TOK_ARROW) {
        // An association: the value, then the choice or formal.
        expand_chain(assoc_actual(n), insertion);
        expand_chain(assoc_formal(n), insertion);
    } else if (kind == KIND_QUALIFIED_EXPRESSION || kind == KIND_TYPE_CONVERSION) {
        expand_chain(conversion_operand(n), insertion);
    } else if (kind == KIND_SELECTED_NAME) {
        expand_chain(selected_prefix(n), insertion);
    } else {
        expand_chain(binary_left(n), insertion);
        expand_chain(binary_right(n), insertion);
    }
    expansion().walk = saved;
    if (expansion().walk.predef)
        return;
    left = binary_left(n);
    right = binary_right(n);
    vhdl_symbol_t *result = binary_resolved(n);
    if ((kind == TOK_SLASH || kind == KIND_REM || kind == KIND_MOD) && negate_divisor(n))
        return;
    if (unconstrained(result)) {
        if (kind == TOK_AMPERSAND) {
            type_list_t *r = concat_range(type_symbol(left), type_symbol(right), n);
            if (r && is_type(r->item))
                set_binary_resolved(n, r->item);
            type_list_free(r);
        } else if (kind == KIND_TYPE_CONVERSION) {
            vhdl_symbol_t *operand = type_symbol(right);
            if (is_array(operand) && is_array(result))
                set_binary_resolved(n, new_anonymous_array_type(type_index_subtype(operand), type_element(result),
                                                          type_base(result) ? type_base(result) : result));
        } else if (kind != KIND_QUALIFIED_EXPRESSION && kind != TOK_ARROW && kind != KIND_SELECTED_NAME) {
            vhdl_symbol_t *operand = type_symbol(left);
            if (is_type(operand))
                set_binary_resolved(n, operand);
        }
    }
    if (kind == TOK_AMPERSAND && is_type(binary_resolved(n)))
        set_binary_resolved(n, constrain_type(binary_resolved(n), n, insertion));
    // A conversion to a subtype whose bounds depend on this call's
    // parameters (an alias of range 1 to a parameter's length) is to the
    // subtype as constrained for this call.
    vhdl_node_t *mark = kind == KIND_TYPE_CONVERSION ? left : nullptr;
    if (mark && mark->kind == KIND_TYPE && is_type(type_mark_type(mark)) && !unconstrained(type_mark_type(mark))) {
        vhdl_symbol_t *before = type_mark_type(mark);
        set_type_mark_type(mark, constrain_type(before, n, insertion));
        if (binary_resolved(n) == before)
            set_binary_resolved(n, type_mark_type(mark));
    }
    if (kind == KIND_SXT && left && left->kind == KIND_REVERSE)
        unwrap_reverse(left);
}

// The Reverse rule of an assignment inside an inlined body.
void reverse_assigned_value(vhdl_node_t *assignment)
{
    vhdl_node_t *target = assign_target(assignment), *value = assign_value(assignment);
    if (!target || !value)
        return;
    vhdl_symbol_t *tt = type_symbol(target);
    if (!is_array(tt) || index_direction(tt) != TOK_TO)
        return;
    vhdl_symbol_t *vt = type_symbol(value);
    if (!is_array(vt))
        return;
    vhdl_symbol_t *ts = target->kind == KIND_STATE ? state_symbol(target) : nullptr;
    if (ts && (ts->kind == KIND_CONSTANT || ts->kind == KIND_GENERIC) && unconstrained(symbol_type(ts)) &&
        index_direction(vt) == TOK_DOWNTO)
        return;
    if (value->kind == KIND_REVERSE)
        unwrap_reverse(value);
    else
        wrap_reverse(value, vt);
}

// The element of an aggregate's position: a record element name or an
// index value.
vhdl_node_t *element_of(vhdl_node_t *variable, vhdl_node_t *choice, long position, vhdl_symbol_t *type,
                        const vhdl_node_t *at)
{
    vhdl_node_t *base = node_dup(variable);
    if (type_class_code(type) == CLASS_RECORD) {
        vhdl_node_t *sel = node_new_at(KIND_SELECTED_NAME, at);
        set_selected_prefix(sel, base);
        vhdl_node_t *name = nullptr;
        if (choice && choice->kind == KIND_STATE) {
            name = node_dup(choice);
            name->link = name->next = nullptr;
        } else {
            // The record element of that position.
            struct find_t {
                long position;
                vhdl_symbol_t *found;
            } f{position, nullptr};
            symbol_table_foreach(
                type_record_scope(type),
                [](char *, vhdl_symbol_t *e, void *arg) {
                    find_t *f = static_cast<find_t *>(arg);
                    if (e->kind == KIND_RECORD_ELEMENT && e->position == f->position)
                        f->found = e;
                    return 0;
                },
                &f);
            if (f.found)
                name = node_new_reference(f.found);
        }
        set_selected_suffix(sel, name);
        if (name && name->kind == KIND_STATE && state_symbol(name))
            set_binary_resolved(sel, object_type(state_symbol(name)));
        return sel;
    }
    vhdl_node_t *index;
    if (choice) {
        index = node_dup(choice);
        index->link = index->next = nullptr;
    } else {
        vhdl_symbol_t *ix = type_index_subtype(type);
        long left = is_type(ix) ? (long)type_left(ix) : 0;
        int dir = is_type(ix) ? type_range_direction(ix) : TOK_TO;
        index = node_int_const(dir == TOK_DOWNTO ? left - position : left + position, at);
    }
    vhdl_node_t *ai = node_new_at(KIND_ARRAY_INDEX, at);
    set_indexed_prefix(ai, base);
    set_indexed_left(ai, index);
    set_indexed_symbol(ai, type_element(type));
    return ai;
}

// An assignment to an aggregate becomes an assignment to a new variable and
// one assignment of each of its elements to the element's target, after it.
// The variable is typed like the aggregate: the value's type may be an
// unconstrained one (a qualified expression's type mark), whose width no
// variable can take.
void split_aggregate_target(vhdl_node_t *assignment)
{
    vhdl_node_t *aggregate = assign_target(assignment);
    vhdl_symbol_t *type = type_symbol(aggregate);
    vhdl_symbol_t *vt = type_symbol(assign_value(assignment));
    bool open_array = is_type(type) && is_array(type) && is_uncons(type);
    if (is_type(vt) && (!is_type(type) || type == type_array_agg() || (open_array && !(is_array(vt) && is_uncons(vt)))))
        type = vt;
    if (!is_type(type))
        return;
    vhdl_node_t *variable = new_cond_variable_of_type(assign_value(assignment), type);
    set_assign_target(assignment, variable);
    long position = 0;
    for (vhdl_node_t *e = aggregate_associations(aggregate); e; e = e->link, position++) {
        vhdl_node_t *choice = e->kind == TOK_ARROW ? assoc_formal(e) : nullptr;
        vhdl_node_t *target = e->kind == TOK_ARROW ? assoc_actual(e) : e;
        if (!target)
            continue;
        vhdl_node_t *t = node_dup(target);
        t->link = nullptr;
        vhdl_node_t *a = node_new_at(TOK_ASSIGN, assignment);
        set_assign_target(a, t);
        set_assign_value(a, element_of(variable, choice, position, type, e));
        a->link = assignment->link;
        assignment->link = a;
    }
    node_dispose(aggregate);
}

void expand_assignment(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    if (!expansion().walk.predef && n->kind == TOK_ASSIGN && assign_target(n) && assign_target(n)->kind == KIND_AGGREGATE)
        split_aggregate_target(n);
    expand_chain(assign_value(n), insertion);
    expand_walk_t saved = expansion().walk;
    expansion().walk.target = true;
    expand_chain(assign_target(n), insertion);
    expansion().walk = saved;
    if (expansion().walk.predef)
        return;
    // A body's initialisation of a local to its default value: the default
    // is that of the local's type as constrained for this call, not of the
    // type before the parameters' bounds were known.
    vhdl_node_t *target = assign_target(n), *value = assign_value(n);
    if (target && target->kind == KIND_STATE && is_type(symbol_type(state_symbol(target))) && value &&
        value->kind == KIND_ATTRIBUTE && attr_code(value) == ATTR_INIT && attr_prefix(value) &&
        attr_prefix(value)->kind == KIND_TYPE) {
        vhdl_symbol_t *&prefix_type = type_mark_type_slot(attr_prefix(value));
        if (attr_type(value) == prefix_type)
            set_attr_type(value, symbol_type(state_symbol(target)));
        prefix_type = symbol_type(state_symbol(target));
    }
    // Likewise an aggregate typed by the local's declared subtype, whose
    // bounds depend on the parameters ((others => '0') of a local sized by
    // a parameter's length): it takes the local's type for this call.
    if (target && target->kind == KIND_STATE && value && value->kind == KIND_AGGREGATE &&
        is_array(unary_type(value)) && static_type(unary_type(value)) && is_array(symbol_type(state_symbol(target))))
        set_unary_type(value, symbol_type(state_symbol(target)));
    if (n->kind == KIND_RETURN && !expansion().walk.dead) {
        vhdl_node_t *target = assign_target(n);
        vhdl_symbol_t *result = target && target->kind == KIND_STATE ? state_symbol(target) : nullptr;
        if (result && unconstrained(symbol_type(result))) {
            vhdl_symbol_t *vt = type_symbol(assign_value(n));
            if (is_type(vt) && !is_uncons(vt)) {
                set_object_type(result, constrain_type(vt, n, insertion));
                expansion().results_sized_by_a_return.insert(result);
            }
        }
    }
    if (expansion().walk.reverse)
        reverse_assigned_value(n);
}

void expand_reference(vhdl_node_t *n)
{
    vhdl_symbol_t *s = state_symbol(n);
    if (!s || expansion().walk.predef)
        return;
    if (!is_object_kind(s->kind))
        return;
    vhdl_symbol_t *m = mapped(s);
    if (m != s) {
        set_state_symbol(n, m);
        return;
    }
    if (s->kind == KIND_CONSTANT || expansion().walk.attribute_prefix || !front().elab_scope)
        return;
    if (std::strncmp(s->name, "$$COND", 6) == 0 || std::strncmp(s->name, "$$ANON", 6) == 0)
        return;
    if (is_unique_symbol(s))
        return;
    vhdl_fatal_s(533, s->name, n);
}

void expand_unary(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    expand_walk_t saved = expansion().walk;
    if (n->kind == KIND_COMBINATIONAL)
        expansion().walk.reverse = false;
    expand_chain(unary_operand(n), insertion);
    expansion().walk = saved;
    if (expansion().walk.predef)
        return;
    if (n->kind == KIND_INDEX)
        return;
    // An aggregate whose range is an object's 'range or has bounds named
    // by generics or parameters ((x'range => '0'), (W - 1 downto 0 => '1'))
    // takes that range as this expansion knows it.
    if (n->kind == KIND_AGGREGATE) {
        if (is_type(unary_type(n)))
            set_unary_type(n, constrain_type(unary_type(n), n, insertion));
        return;
    }
    if (unconstrained(unary_type(n)) && n->kind != KIND_ANDR && n->kind != KIND_ORR) {
        vhdl_symbol_t *operand = type_symbol(unary_operand(n));
        if (is_type(operand))
            set_unary_type(n, operand);
    }
}

void expand_indexed(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    expand_walk_t saved = expansion().walk;
    expand_chain(indexed_prefix(n), insertion);
    expansion().walk.target = false;
    expand_chain(indexed_left(n), insertion);
    expand_chain(indexed_right(n), insertion);
    expansion().walk = saved;
    if (expansion().walk.predef)
        return;
    vhdl_symbol_t *t = indexed_symbol(n);
    // A slice whose bounds name objects of this expansion (a loop's
    // parameter) has them declared here, so that what takes its type (a
    // conversion, a formal) sees its length once it is known.
    vhdl_node_t *index = indexed_left(n);
    if ((indexed_right(n) || (index && index->kind == KIND_RANGE)) && is_type(t))
        indexed_symbol_slot(n) = t = constrain_type(t, n, insertion);
    if (expansion().walk.reverse && ascending_constrained(t))
        wrap_reverse(n, t);
}

bool globally_static_node(vhdl_node_t *n, void *)
{
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        if (!s)
            return true;
        if (s->kind == KIND_ENUMERATION_LITERAL || s->kind == KIND_RECORD_ELEMENT || s->kind == KIND_PHYSICAL_UNIT)
            return false;
        return !(symbol_static(s) && (s->kind == KIND_CONSTANT || s->kind == KIND_GENERIC ||
                                      s->kind == KIND_GENERATE_PARAMETER || s->kind == KIND_CONSTANT_PARAMETER));
    }
    case KIND_FCALL: case KIND_UNDEFINED: case KIND_OPERATOR_INSTANCE:
        return true;
    default:
        return false;
    }
}

bool globally_static(vhdl_node_t *tree)
{
    vhdl_node_t *link = tree->link;
    tree->link = nullptr;
    bool found = node_walk_any(tree, globally_static_node, nullptr);
    tree->link = link;
    return !found;
}

// The number a formal of an enclosing inlined call stands for.
bool known_formal_value(vhdl_node_t *n, long *value)
{
    if (!n || n->kind != KIND_STATE || !state_symbol(n))
        return false;
    vhdl_symbol_t *s = state_symbol(n);
    for (size_t i = expansion().known_formals.size(); i-- > 0;)
        if (expansion().known_formals[i].formal == s || expansion().known_formals[i].formal == mapped(s)) {
            *value = expansion().known_formals[i].value;
            return true;
        }
    return false;
}

bool put_known_formal(vhdl_node_t *n, void *)
{
    long value = 0;
    if (known_formal_value(n, &value))
        node_set_int_const(n, value);
    return false;
}

// Every reference in the tree to a formal whose number is known becomes
// that number.
void put_known_formals(vhdl_node_t *tree)
{
    if (!tree || expansion().known_formals.empty())
        return;
    vhdl_node_t *link = tree->link;
    tree->link = nullptr;
    node_walk_any(tree, put_known_formal, nullptr);
    tree->link = link;
}

// The number a static scalar actual stands for, if it is known now.
bool known_actual_value(vhdl_node_t *actual, long *value)
{
    if (!actual)
        return false;
    vhdl_node_t *link = actual->link;
    actual->link = nullptr;
    vhdl_node_t *copy = node_dup(actual);
    actual->link = link;
    put_known_formals(copy);
    if (!globally_static(copy)) {
        node_dispose(copy);
        return false;
    }
    vhdl_node_t *v = eval_static_expanded(copy, 1);
    bool ok = v && v->kind == KIND_CONSTANT_NODE && !v->next && const_node_mark(v) == 0;
    if (ok)
        *value = (long)(int32_t)const_node_bits(v);
    node_dispose(v);
    return ok;
}

// A string literal given in a subprogram's own declarations keeps no type
// of its own: it takes the attribute's.
void type_string_value(vhdl_node_t *v, attribute_cell_t *cells, const char *name)
{
    if (!v || v->kind != KIND_AGGREGATE || is_type(unary_type(v)))
        return;
    for (attribute_cell_t *c = cells; c; c = c->next)
        if (c->attribute && ident_compare(c->attribute->name, name) == 0 && is_type(attribute_type(c->attribute))) {
            set_unary_type(v, attribute_type(c->attribute));
            return;
        }
}

// The text of a string literal read from its character elements, or false
// when the value is not such a literal.
bool literal_text(const vhdl_node_t *v, std::string *text)
{
    if (!v || v->kind != KIND_AGGREGATE || aggregate_source(v) != 1)
        return false;
    std::string out;
    for (const vhdl_node_t *e = aggregate_associations(v); e; e = e->link) {
        const vhdl_node_t *c = e;
        if (c->kind == TOK_ARROW)
            c = assoc_actual(c) ? assoc_actual(c) : assoc_formal(c);
        const char *n = c && c->kind == KIND_STATE && state_symbol(c) ? state_symbol(c)->name : nullptr;
        if (!n || n[0] != '\'' || !n[1] || n[2] != '\'')
            return false;
        out += n[1];
    }
    *text = out;
    return true;
}

std::string attribute_text(attribute_cell_t *cells, const char *name)
{
    vhdl_node_t *v = attribute_value(cells, name, nullptr);
    if (!v)
        return "";
    std::string literal;
    if (literal_text(v, &literal)) {
        node_dispose(v);
        return literal;
    }
    type_string_value(v, cells, name);
    vhdl_node_t *lowered = lower_expression(v, 0);
    char *text = bits_to_string(lowered);
    std::string result = text ? text : "";
    std::free(text);
    node_dispose(lowered);
    return result;
}

// The form of a subprogram: 1 foreign, 2 macrocell, 3 a macro whose name
// begins with "_", else 0; model is the instance's model name.
int subprogram_form(vhdl_symbol_t *sub, std::string *model)
{
    if (output_kind == OUTPUT_TESTB && expansion().package_depth == 0)
        return 0;
    attribute_cell_t *cells = sub->attributes;
    if (has_attribute(cells, "foreign")) {
        *model = attribute_text(cells, "foreign");
        return OPI_FORM_FOREIGN;
    }
    if (has_attribute(cells, "macro")) {
        *model = attribute_text(cells, "macro");
        return !model->empty() && (*model)[0] == '_' ? OPI_FORM_MACRO : 0;
    }
    if (has_attribute(cells, "macrocell") && attribute_true(cells, "macrocell"))
        return 2;
    return 0;
}

vhdl_node_t *actual_value(vhdl_node_t *argument)
{
    return argument->kind == TOK_ARROW ? assoc_actual(argument) : argument;
}

vhdl_symbol_t *actual_type(vhdl_node_t *actual)
{
    if (!actual)
        return nullptr;
    if (actual->kind == KIND_QUALIFIED_EXPRESSION && binary_left(actual) && binary_left(actual)->kind == KIND_TYPE) {
        vhdl_symbol_t *qualified = type_mark_type(binary_left(actual));
        // unsigned'("0011") is as long as its operand: an unconstrained
        // type mark takes the operand's constraint.
        vhdl_node_t *operand = binary_right(actual);
        if (unconstrained(qualified) && operand) {
            vhdl_symbol_t *own = type_symbol(operand);
            if (is_type(own) && !unconstrained(own))
                return own;
        }
        return qualified;
    }
    // A conversion to an unconstrained array type has its operand's bounds:
    // those of a qualified literal are known only from the literal.
    if (actual->kind == KIND_TYPE_CONVERSION && binary_left(actual) && binary_left(actual)->kind == KIND_TYPE) {
        vhdl_symbol_t *converted = type_symbol(actual);
        if (is_array(converted) && unconstrained(converted)) {
            vhdl_symbol_t *operand = actual_type(conversion_operand(actual));
            if (is_array(operand) && !unconstrained(operand)) {
                vhdl_symbol_t *result = new_anonymous_array_type(type_index_subtype(operand), type_element(converted),
                                                                 type_base(converted) ? type_base(converted) : converted);
                set_binary_resolved(actual, result);
                return result;
            }
        }
    }
    return type_symbol(actual);
}

bool is_formal_declaration(const vhdl_node_t *d)
{
    return d->kind == KIND_DECLARATION && decl_symbol(d) && is_object_kind(decl_symbol(d)->kind);
}

vhdl_node_t *first_return(vhdl_node_t *tree)
{
    vhdl_node_t *found = nullptr;
    node_walk_any(
        tree,
        [](vhdl_node_t *n, void *arg) {
            if (n->kind != KIND_RETURN)
                return false;
            *static_cast<vhdl_node_t **>(arg) = n;
            return true;
        },
        &found);
    return found;
}

// A copy of one node without its chains.
vhdl_node_t *dup_one(vhdl_node_t *n)
{
    vhdl_node_t *link = n->link;
    n->link = nullptr;
    vhdl_node_t *copy = node_dup(n);
    n->link = link;
    return copy;
}

void strip_reverse(vhdl_node_t *list)
{
    for (vhdl_node_t *a = list; a; a = a->link) {
        if (a->kind != TOK_ASSIGN && a->kind != KIND_RETURN)
            continue;
        vhdl_node_t *v = assign_value(a);
        while (v && v->kind == KIND_REVERSE)
            unwrap_reverse(v);
        vhdl_node_t *t = assign_target(a);
        while (t && t->kind == KIND_REVERSE)
            unwrap_reverse(t);
    }
}

void clear_target_static(vhdl_node_t *list)
{
    for (vhdl_node_t *a = list; a; a = a->link) {
        if (a->kind == KIND_DECLARATION && decl_symbol(a) && is_object_kind(decl_symbol(a)->kind))
            set_symbol_static(decl_symbol(a), false);
        if ((a->kind == TOK_ASSIGN || a->kind == KIND_RETURN) && assign_target(a) &&
            assign_target(a)->kind == KIND_STATE && state_symbol(assign_target(a)))
            set_symbol_static(state_symbol(assign_target(a)), false);
    }
}

vhdl_node_t *output_formal(vhdl_node_t *connection)
{
    vhdl_node_t *f = connection->kind == KIND_RETURN ? assign_target(connection) : assign_value(connection);
    while (f && f->kind == KIND_REVERSE)
        f = binary_left(f);
    return f;
}

vhdl_node_t *formal_reference(vhdl_node_t *declarations)
{
    for (vhdl_node_t *d = declarations; d; d = d->link)
        if (is_formal_declaration(d))
            return node_new_reference(decl_symbol(d));
    return nullptr;
}

// A function call whose subprogram the analysis marked as a built-in
// arithmetic operator stays that operator.
void predefined_operator(vhdl_node_t *call, int code, vhdl_node_t ***insertion)
{
    if (code != TOK_PLUS && code != TOK_MINUS && code != TOK_STAR && code != TOK_SLASH && code != KIND_MOD &&
        code != KIND_REM)
        vhdl_internal("inline : thought it was a predef ", call);
    vhdl_node_t *args = call_actuals(call);
    set_call_actuals(call, nullptr);
    vhdl_node_t *left = nullptr, *right = nullptr;
    if (args) {
        left = actual_value(args);
        if (args->link)
            right = actual_value(args->link);
        if (args->kind == TOK_ARROW)
            set_assoc_actual(args, nullptr);
        if (args->link && args->link->kind == TOK_ARROW)
            set_assoc_actual(args->link, nullptr);
        if (left == args || right == args || (args->link && (left == args->link || right == args->link))) {
            // Plain operands: detach them from the list.
            vhdl_node_t *second = args->link;
            args->link = nullptr;
            if (second)
                second->link = nullptr;
            if (left != args && args->kind == TOK_ARROW)
                node_dispose(args);
            if (second && right != second && second->kind == TOK_ARROW)
                node_dispose(second);
        } else {
            node_dispose(args);
        }
    }
    vhdl_symbol_t *first = type_symbol(left);
    vhdl_symbol_t *result = first;
    if ((code == TOK_PLUS || code == TOK_MINUS || code == TOK_STAR) && is_array(first)) {
        vhdl_symbol_t *index = type_index_subtype(first);
        long n = is_type(index) ? (long)type_left(index) : 0;
        long high = code == TOK_STAR ? 2 * n + 1 : n + 1;
        vhdl_symbol_t *base = type_base(first) ? type_base(first) : first;
        result = new_constrained_array_type(high, TOK_DOWNTO, 0, nullptr, type_element(first), base, call);
        declare_subtype(result, call, insertion);
    }
    node_clear_payload(call);
    call->kind = code;
    set_binary_left(call, left);
    set_binary_right(call, right);
    set_binary_resolved(call, result);
}

// The unique name of a formal or local: the local path and the name.
std::string unique_name(vhdl_symbol_t *s)
{
    std::string name = front().elab_local_path + s->name;
    for (char &c : name)
        if (c == ' ')
            c = '?';
    return name;
}

// Runs the static elaborator over statements just inlined.
vhdl_node_t *run_meta(vhdl_node_t *statements) { return statements ? meta(statements) : nullptr; }

} // namespace

// ---------------------------------------------------------------------------
// One node
// ---------------------------------------------------------------------------

namespace {

void expand_declaration(vhdl_node_t *d, vhdl_node_t ***insertion)
{
    vhdl_symbol_t *s = decl_symbol(d);
    if (!s || expansion().walk.predef)
        return;
    if (s->kind == KIND_TYPE) {
        long cls = type_class_code(s);
        if (cls != CLASS_ENUMERATED && cls != CLASS_PHYSICAL && cls != CLASS_INTEGER && cls != CLASS_FLOATING)
            return;
        // The kept copy of the range is the pristine one: each expansion
        // resolves its own copy of it.
        vhdl_node_t *range = type_range_copy(s) ? type_range_copy(s) : type_range(s);
        if (!range)
            return;
        vhdl_node_t *copy = dup_one(range);
        expand_walk_t saved = expansion().walk;
        expansion().walk.declaration = true;
        expand_chain(copy, insertion);
        expansion().walk = saved;
        if (type_range_direction(s) == 0) {
            int dir = 0;
            if (copy->kind == KIND_RANGE)
                dir = (int)range_direction(copy);
            else if (copy->kind == KIND_ATTRIBUTE) {
                const char *what = token_name((int)attr_code(copy));
                vhdl_symbol_t *pt = attribute_prefix_type(attr_prefix(copy));
                int d0 = is_array(pt) ? index_direction(pt) : is_type(pt) ? type_range_direction(pt) : 0;
                if (ident_compare_nocase(what, "range") == 0)
                    dir = d0;
                else if (ident_compare_nocase(what, "reverse_range") == 0)
                    dir = d0 == TOK_TO ? TOK_DOWNTO : d0 == TOK_DOWNTO ? TOK_TO : 0;
            }
            if (dir != TOK_TO && dir != TOK_DOWNTO)
                vhdl_internal("unknown range direction", d);
            set_type_range_direction(s, dir);
        }
        node_dispose(type_range(s));
        set_type_range(s, copy);
        return;
    }
    if (!is_object_kind(s->kind) && s->kind != KIND_SIGNAL_PARAMETER)
        return;
    if (is_unique_symbol(s))
        return;
    vhdl_symbol_t *declared = decl_constraint(d) && is_type(decl_constraint(d)) ? decl_constraint(d) : symbol_type(s);
    if (s->kind == KIND_VARIABLE && symbol_mode(s) == MODE_RESULT && unconstrained(declared) &&
        is_array(expansion().inlined_call_type) && !unconstrained(expansion().inlined_call_type))
        declared = expansion().inlined_call_type;
    vhdl_symbol_t *m = map_local(s, d);
    if (!m || object_mapped(s) != m)
        vhdl_internal("DECL not mapped", d);
    if (is_type(declared))
        declared = constrain_type(declared, d, insertion);
    set_object_type(m, declared);
    set_decl_symbol(d, m);
    set_decl_constraint(d, nullptr);
    vhdl_node_t *assign = decl_init(d);
    if (assign) {
        vhdl_node_t *value = assign_value(assign);
        // A default value (T'left of the declared type) follows the type
        // as constrained here; a text attribute names the type it images.
        if (value && value->kind == KIND_ATTRIBUTE && attr_prefix(value) && attr_prefix(value)->kind == KIND_TYPE &&
            !is_text_attribute_node(value))
            type_mark_type_slot(attr_prefix(value)) = declared;
        expand_walk_t saved = expansion().walk;
        expansion().walk.declaration = true;
        expand_chain(assign_value(assign), insertion);
        expansion().walk = saved;
        vhdl_node_t *target = assign_target(assign);
        if (target && target->kind == KIND_STATE)
            set_state_symbol(target, m);
        // A constant of an unconstrained array type takes its bounds from
        // its value (a text whose length is known only now).
        vhdl_node_t *v = assign_value(assign);
        vhdl_symbol_t *vt = v && !v->next ? type_symbol(v) : nullptr;
        if (m->kind == KIND_CONSTANT && unconstrained(declared) && is_array(vt) && !unconstrained(vt))
            set_object_type(m, vt);
    }
    set_decl_expanded(d, 1);
}

void expand_while_loop(vhdl_node_t *n)
{
    vhdl_node_t *condition = loop_condition(n);
    set_loop_condition(n, nullptr);
    vhdl_node_t *exit = node_new_at(KIND_LEAVE, n);
    set_leave_label(exit, loop_label_symbol(n));
    vhdl_node_t *negated = node_new_at(KIND_NOT, n);
    set_unary_operand(negated, condition);
    set_unary_type(negated, std_type_boolean());
    set_leave_condition(exit, negated);
    set_leave_is_exit(exit, 1);
    exit->link = loop_body(n);
    set_loop_body(n, exit);
    n->kind = KIND_PLAIN_LOOP;
}

// The attributes whose value is a string of a length known only now become
// references to a new constant holding it.
bool is_text_attribute(int code)
{
    const char *name = token_name(code);
    return ident_compare_nocase(name, "image") == 0 || ident_compare_nocase(name, "path_name") == 0 ||
           ident_compare_nocase(name, "instance_name") == 0 || ident_compare_nocase(name, "simple_name") == 0;
}

vhdl_symbol_t *anonymous_constant(vhdl_symbol_t *type)
{
    char name[32];
    std::snprintf(name, sizeof name, "$$ANON%d", ++expansion().anonymous_counter);
    vhdl_symbol_t *c = symbol_lookup(unique_scope(), name, 1);
    c->kind = KIND_CONSTANT;
    set_object_type(c, type);
    set_symbol_static(c, true);
    expansion().unique_symbols.insert(c);
    return c;
}

void expand_text_attribute(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    vhdl_symbol_t *type = std_type_string() ? std_type_string() : attr_type(n);
    // The text is known now, and with it its length: the string's index
    // subtype runs from 1 to it. (Declaring the text by its own attribute
    // expanded that attribute again, without end.)
    long length = 0;
    put_known_formals(attr_parameter(n));
    vhdl_node_t *value = eval_text_attribute(n, &length);
    // The constant's value is read as one the analysis folded: its first
    // character lowest (the text comes first character highest).
    vhdl_symbol_t *character = is_array(type) ? type_element(type) : nullptr;
    if (length > 1 && value && value->kind == KIND_CONSTANT_NODE && is_type(character))
        value = pack_const_bits(reverse_elements(bitblast(value), (int)(width_type(character) - 1)));
    for (vhdl_node_t *e = value; e; e = e->next) {
        e->file_id = n->file_id;
        e->line = n->line;
    }
    vhdl_symbol_t *index =
        new_anonymous_subtype(node_new_range(node_int_const(1, n), TOK_TO, node_int_const(length, n)), TOK_TO, 1,
                              length, std_type_integer());
    vhdl_symbol_t *string_subtype = new_anonymous_array_type(index, is_array(type) ? type_element(type) : nullptr, type);
    vhdl_symbol_t *text = anonymous_constant(string_subtype);
    vhdl_node_t *text_decl = node_new_declaration(text, value, 0);
    vhdl_node_t *index_decl = node_new_at(KIND_DECLARATION, n);
    set_decl_symbol(index_decl, index);
    index_decl->link = text_decl;
    *insertion = insert_statements(*insertion, index_decl);
    node_make_reference(n, text);
}

void expand_attribute(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    expand_walk_t saved = expansion().walk;
    expansion().walk.attribute_prefix = true;
    expand_chain(attr_prefix(n), insertion);
    expansion().walk.attribute_prefix = saved.attribute_prefix;
    bool text = is_text_attribute((int)attr_code(n));
    if (text && ident_compare_nocase(token_name((int)attr_code(n)), "image") == 0)
        expansion().walk.reverse = false;
    expand_chain(attr_parameter(n), insertion);
    expansion().walk = saved;
    if (expansion().walk.predef || !text)
        return;
    vhdl_symbol_t *type = attr_result(n) ? type_symbol(attr_result(n)) : nullptr;
    if (!type || unconstrained(type))
        expand_text_attribute(n, insertion);
}

void expand_node(vhdl_node_t *n, vhdl_node_t ***insertion)
{
    vhdl_check_stack(n);
    int kind = n->kind;
    if (n->next && (is_statement_kind(kind) || kind == KIND_RETURN))
        inline_assertion(__LINE__);
    switch (kind) {
    case TOK_ASSIGN: case KIND_RETURN:
        expand_assignment(n, insertion);
        return;
    case KIND_STATE:
        expand_reference(n);
        return;
    case KIND_ALIAS:
        vhdl_internal("Alias not processed", n);
    case KIND_UNDEFINED:
        vhdl_fatal_s(203, name_text(n) ? name_text(n) : "", n);
    case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS:
    case KIND_COMBINATIONAL: case KIND_AGGREGATE: case KIND_INDEX:
        expand_unary(n, insertion);
        return;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        expand_indexed(n, insertion);
        return;
    case KIND_FCALL: {
        expand_walk_t saved = expansion().walk;
        if (expansion().walk.target || expansion().walk.declaration)
            expansion().walk.reverse = false;
        for (vhdl_node_t *a = call_actuals(n); a; a = a->link) {
            vhdl_node_t *value = actual_value(a);
            if (value)
                for (vhdl_node_t *q = value; q; q = q->next)
                    expand_node(q, insertion);
        }
        expansion().walk = saved;
        *insertion = inline_call(n, *insertion, expansion().walk.predef ? 1 : 0);
        return;
    }
    case KIND_WHEN: case KIND_DC_CASE:
        expand_chain(alternative_choices(n), insertion);
        expand_statements(&inner_statements_slot(n));
        return;
    case KIND_CASE_STATEMENT:
        expand_chain(case_selector(n), insertion);
        for (vhdl_node_t *w = case_alternatives(n); w; w = w->link)
            if (w->kind == KIND_WHEN || w->kind == KIND_DC_CASE)
                expand_chain(alternative_choices(w), insertion);
        for (vhdl_node_t *w = case_alternatives(n); w; w = w->link)
            if (w->kind == KIND_WHEN || w->kind == KIND_DC_CASE)
                expand_statements(&inner_statements_slot(w));
        return;
    case KIND_WAIT: {
        expand_walk_t saved = expansion().walk;
        expansion().walk.reverse = false;
        expand_chain(wait_signals(n), insertion);
        expand_chain(wait_condition(n), insertion);
        expansion().walk = saved;
        return;
    }
    case KIND_ASSERTION:
        expand_chain(assert_condition(n), insertion);
        expand_chain(assert_report(n), insertion);
        expand_chain(assert_severity(n), insertion);
        return;
    case KIND_IF_STATEMENT: {
        expand_chain(if_condition(n), insertion);
        // A condition known here (a formal given a constant) leaves one
        // part out: its returns do not size the result.
        long known = 0;
        bool is_known = !expansion().walk.predef && known_actual_value(if_condition(n), &known);
        expand_walk_t saved = expansion().walk;
        if (is_known && known == 0)
            expansion().walk.dead = true;
        expand_statements(&if_then_part_slot(n));
        expansion().walk.dead = saved.dead || (is_known && known != 0);
        expand_statements(&if_else_part_slot(n));
        expansion().walk.dead = saved.dead;
        return;
    }
    case KIND_LABEL:
        expand_statements(&label_node_statement_slot(n));
        return;
    case KIND_LEAVE:
        expand_chain(leave_condition(n), insertion);
        return;
    case KIND_WHILE_LOOP: case KIND_PLAIN_LOOP: case KIND_FOR_LOOP:
        if (kind == KIND_WHILE_LOOP && !expansion().walk.predef)
            expand_while_loop(n);
        expand_chain(loop_range(n), insertion);
        expand_chain(loop_condition(n), insertion);
        expand_statements(&loop_body_slot(n));
        return;
    case KIND_DECLARATION:
        expand_declaration(n, insertion);
        return;
    case KIND_ATTRIBUTE:
        expand_attribute(n, insertion);
        return;
    case KIND_OPERATOR_INSTANCE: {
        expand_walk_t saved = expansion().walk;
        expansion().walk.reverse = false;
        expand_statements(&operator_first_inputs_slot(n));
        expand_statements(&operator_second_inputs_slot(n));
        expand_statements(&operator_dependencies_slot(n));
        expand_statements(&operator_outputs_slot(n));
        expansion().walk = saved;
        return;
    }
    case KIND_RANGE:
        expand_chain(range_left(n), insertion);
        expand_chain(range_right(n), insertion);
        return;
    case KIND_MACRO_CALL:
        expand_chain(macro_value(n), insertion);
        return;
    case KIND_CONSTANT_NODE: case KIND_OTHERS_CHOICE: case KIND_STATIC_VALUE: case KIND_OPEN: case KIND_TRISTATE:
    case KIND_TYPE: case KIND_UNAFFECTED: case KIND_INDEX_LAYOUT: case KIND_ALL_SUFFIX:
        return;
    default:
        if (is_two_operand_kind(kind)) {
            expand_binary(n, insertion);
            return;
        }
        if (expansion().walk.predef)
            vhdl_internal("inline_predef: Unexpected node\n", n);
        vhdl_internal("expand: Unexpected node\n", n);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

vhdl_node_t *expand_tree(vhdl_node_t *tree, int mode)
{
    if (!tree)
        return nullptr;
    int saved_mode = expansion().mode;
    expand_walk_t saved = expansion().walk;
    expansion().mode = mode;
    expansion().walk = expand_walk_t{};
    vhdl_node_t *head = tree;
    expand_statements(&head);
    expansion().walk = saved;
    expansion().mode = saved_mode;
    return head;
}

vhdl_node_t *inline_predef(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    expand_walk_t saved = expansion().walk;
    expansion().walk = expand_walk_t{};
    expansion().walk.predef = true;
    // Values assigned inside the package bodies are not range-checked
    // against their targets while their calls are inlined.
    int saved_flag = front().predefined_operations;
    if (expansion().inline_flag)
        front().predefined_operations = 1;
    vhdl_node_t *head = tree;
    expand_statements(&head);
    front().predefined_operations = saved_flag;
    expansion().walk = saved;
    return head;
}

vhdl_node_t **inline_call(vhdl_node_t *call, vhdl_node_t **insertion, int package_flag)
{
    vhdl_symbol_t *sub = call_callee(call);
    if (!sub || sub->kind != KIND_SUBPROGRAM)
        vhdl_internal("No routine defined", call);
    subprogram_build_body(sub);
    vhdl_node_t **ins = insertion;
    int code = built_in_operator_code(sub);
    // Computed by the static elaboration, on its arguments' values.
    if (code == BUILT_IN_REAL_FUNCTION)
        return ins;
    if (code > 1) {
        predefined_operator(call, code, &ins);
        return ins;
    }
    // A numeric comparison with an operand holding a metalogic value ('U',
    // 'X', 'W', 'Z', '-') compares no numbers: "/=" is true, the others
    // false.
    if (attribute_true(sub->attributes, "tarnvel_metalogic_compare")) {
        bool metalogic = false;
        for (vhdl_node_t *a = call_actuals(call); a && !metalogic; a = a->link)
            if (vhdl_node_t *v = actual_value(a)) {
                vhdl_node_t *one = node_dup(v);
                node_dispose(one->link);
                one->link = nullptr;
                metalogic = contains_metalogic(one, 1);
                node_dispose(one);
            }
        if (metalogic) {
            bool ne = plain_name(sub->name) == "/=";
            node_dispose(call_actuals(call));
            set_call_actuals(call, nullptr);
            node_clear_payload(call);
            node_set_bool_const(call, ne ? 1 : 0);
            return ins;
        }
    }
    if (attribute_true(sub->attributes, "tarnvel_std_match")) {
        vhdl_node_t *args = call_actuals(call);
        set_call_actuals(call, nullptr);
        vhdl_node_t *a = args ? node_dup(actual_value(args)) : nullptr;
        vhdl_node_t *b = args && args->link ? node_dup(actual_value(args->link)) : nullptr;
        if (a)
            a->link = nullptr;
        if (b)
            b->link = nullptr;
        node_dispose(args);
        node_clear_payload(call);
        call->kind = KIND_STD_MATCH;
        set_binary_left(call, a);
        set_binary_right(call, b);
        set_binary_resolved(call, std_type_boolean());
        return ins;
    }
    // A conversion between a number and its bits, marked as such: the
    // call is the conversion to the type its body returns, whatever the
    // body does to get there.
    bool to_array = has_attribute(sub->attributes, "numeric_to_array");
    if ((to_array || has_attribute(sub->attributes, "array_to_numeric")) && call_actuals(call)) {
        vhdl_node_t *ret = first_return(subprogram_body(sub));
        vhdl_node_t *returned = ret ? assign_value(ret) : nullptr;
        vhdl_symbol_t *type = returned ? type_symbol(returned) : nullptr;
        if (is_type(type) && !unconstrained(type)) {
            vhdl_node_t *args = call_actuals(call);
            set_call_actuals(call, nullptr);
            vhdl_node_t *v = actual_value(args);
            vhdl_node_t *operand = v ? dup_one(v) : nullptr;
            node_dispose(args);
            if (operand) {
                node_clear_payload(call);
                call->kind = KIND_TYPE_CONVERSION;
                set_conversion_operand(call, operand);
                set_binary_resolved(call, type);
                return ins;
            }
        }
    }
    bool function = subprogram_is_function(sub) != 0;
    std::string name = plain_name(sub->name);
    if (subprogram_inlining(sub)) {
        // Inlining it again would never end: the call stands for a zero
        // value and the error ends the compile at the next check.
        report_numbered_error_s(0, 511, name.c_str(), call);
        node_set_int_const(call, 0);
        return ins;
    }
    if (!subprogram_body(sub))
        vhdl_internal("Routine has no statements body", call);
    subprogram_set_inlining(sub, 1);
    std::string saved_path = front().elab_local_path;
    expand_walk_t saved_walk = expansion().walk;
    char number[32];
    std::snprintf(number, sizeof number, "_%d", ++expansion().inline_counter);
    front().elab_local_path += name + number + "/";

    // Copies made at the call's position.
    int saved_fixed = front().node_fixed_position;
    uint16_t saved_file = front().node_fixed_file_id;
    int saved_line = front().node_fixed_line;
    front().node_fixed_position = 1;
    front().node_fixed_file_id = call->file_id;
    front().node_fixed_line = call->line;
    std::vector<vhdl_node_t *> actuals;
    for (vhdl_node_t *a = call_actuals(call); a; a = a->link) {
        vhdl_node_t *v = actual_value(a);
        vhdl_node_t *copy = v ? dup_one(v) : nullptr;
        actuals.push_back(copy);
    }
    vhdl_node_t *params = node_dup(subprogram_parameters(sub));
    vhdl_node_t *body = node_dup(subprogram_body(sub));
    front().node_fixed_position = saved_fixed;
    front().node_fixed_file_id = saved_file;
    front().node_fixed_line = saved_line;

    // Unconstrained formals take their actual's type.
    {
        size_t i = 0;
        for (vhdl_node_t *d = params; d; d = d->link) {
            if (!is_formal_declaration(d))
                continue;
            vhdl_node_t *actual = i < actuals.size() ? actuals[i] : nullptr;
            i++;
            vhdl_symbol_t *ft = symbol_type(decl_symbol(d));
            if (!actual || !unconstrained(ft))
                continue;
            vhdl_symbol_t *at = actual_type(actual);
            if (unconstrained(at))
                vhdl_fatal(440, actual);
            if (is_type(at))
                set_decl_constraint(d, at);
        }
    }
    // The body's values keep the bit order they have everywhere else
    // (rightmost element lowest): static elaboration numbers the elements
    // of ascending arrays itself, and a turn here as well reversed every
    // element written or read one at a time.
    expansion().walk = expand_walk_t{};
    expansion().walk.reverse = false;
    if (package_flag)
        expansion().package_depth++;
    // The formals' own declarations, taken before expansion: a call in a
    // formal's subtype (x : bit_vector(g(3) downto 0)) is inlined among the
    // parameters, and the declarations of its formals and result are no
    // formals of this call.
    std::vector<const vhdl_node_t *> own_formals;
    for (vhdl_node_t *d = params; d; d = d->link)
        if (is_formal_declaration(d))
            own_formals.push_back(d);
    auto is_own_formal = [&own_formals](const vhdl_node_t *d) {
        return std::find(own_formals.begin(), own_formals.end(), d) != own_formals.end();
    };
    expand_statements(&params);
    bool is_static = expansion().mode == EXPAND_STATIC && function;
    for (vhdl_node_t *a : actuals)
        if (is_static && a && !globally_static(a))
            is_static = false;
    vhdl_symbol_t *saved_call_type = expansion().inlined_call_type;
    expansion().inlined_call_type = function && is_type(call_type(call)) ? call_type(call) : nullptr;
    size_t known_before = expansion().known_formals.size();
    {
        size_t i = 0;
        for (vhdl_node_t *d = params; d; d = d->link) {
            if (!is_own_formal(d))
                continue;
            vhdl_node_t *actual = i < actuals.size() ? actuals[i] : nullptr;
            i++;
            vhdl_symbol_t *f = decl_symbol(d);
            long value = 0;
            vhdl_symbol_t *ft = f ? symbol_type(f) : nullptr;
            long cls = is_type(ft) ? type_class_code(ft) : 0;
            if ((cls == CLASS_INTEGER || cls == CLASS_ENUMERATED) && symbol_mode(f) != MODE_OUT &&
                known_actual_value(actual, &value))
                expansion().known_formals.push_back({f, value});
        }
    }
    expand_statements(&body);
    expansion().known_formals.resize(known_before);
    expansion().inlined_call_type = saved_call_type;
    if (package_flag)
        expansion().package_depth--;

    // The parameter statements: each formal's declaration, then for in and
    // inout formals the assignment of the actual.
    struct formal_t {
        vhdl_symbol_t *symbol;
        int mode;
        vhdl_node_t *actual;
    };
    std::vector<formal_t> formals;
    vhdl_node_t *param_statements = nullptr, **tail = &param_statements;
    vhdl_node_t **first_end = nullptr; // the slot after the first formal's binding
    size_t next_actual = 0;
    for (vhdl_node_t *d = params; d;) {
        vhdl_node_t *link = d->link;
        d->link = nullptr;
        *tail = d;
        tail = &d->link;
        if (is_own_formal(d)) {
            vhdl_symbol_t *f = decl_symbol(d);
            int mode = symbol_mode(f);
            if (mode != MODE_OUT && mode != MODE_INOUT && mode != MODE_BUFFER)
                mode = MODE_IN;
            vhdl_node_t *actual = next_actual < actuals.size() ? actuals[next_actual] : nullptr;
            next_actual++;
            formals.push_back({f, mode, actual});
            // A composite out variable stands for its actual, as if passed
            // by reference: what the call leaves unassigned keeps the
            // actual's value.
            vhdl_symbol_t *ft = f ? symbol_type(f) : nullptr;
            long cls = is_type(ft) ? type_class_code(ft) : 0;
            bool by_reference = mode == MODE_OUT && f && f->kind == KIND_VARIABLE &&
                                (cls == CLASS_ARRAY || cls == CLASS_RECORD);
            if ((mode != MODE_OUT || by_reference) && actual) {
                vhdl_node_t *a = decl_init(d) ? dup_one(decl_init(d)) : node_new_at(TOK_ASSIGN, d);
                if (!assign_target(a))
                    set_assign_target(a, node_new_reference(f));
                node_dispose(assign_value(a));
                set_assign_value(a, dup_one(actual));
                set_assign_register(a, nullptr);
                if (saved_walk.reverse)
                    reverse_assigned_value(a);
                *tail = a;
                tail = &a->link;
            }
            if (!first_end)
                first_end = tail;
        }
        d = link;
    }
    if (next_actual < actuals.size())
        vhdl_internal("Subprogram overload : call argument count mismatch", call);

    std::string model;
    int form = subprogram_form(sub, &model);
    bool instance = form == OPI_FORM_FOREIGN || form == OPI_FORM_MACRO;

    // Write-back of out and inout formals.
    vhdl_node_t *write_back = nullptr, **wb_tail = &write_back;
    for (const formal_t &f : formals) {
        if (f.mode == MODE_IN || !f.actual)
            continue;
        vhdl_node_t *target = f.actual;
        while (target && target->kind == KIND_REVERSE)
            target = binary_left(target);
        if (!target || (target->kind != KIND_STATE && target->kind != KIND_ARRAY_INDEX &&
                        target->kind != KIND_SLICE_NAME && target->kind != KIND_SELECTED_NAME))
            vhdl_fatal_s(441, plain_name(f.symbol->name).c_str(), f.actual ? f.actual : call);
        vhdl_node_t *a = node_new_at(TOK_ASSIGN, call);
        set_assign_target(a, dup_one(target));
        set_assign_value(a, node_new_reference(f.symbol));
        if (saved_walk.reverse && !instance)
            reverse_assigned_value(a);
        *wb_tail = a;
        wb_tail = &a->link;
    }

    vhdl_node_t *statements = nullptr;
    vhdl_node_t *opi = nullptr;
    if (instance) {
        opi = node_new_at(KIND_OPERATOR_INSTANCE, call);
        std::free(opi_model_name(opi));
        opi_model_name(opi) = dup_string(model.c_str());
        opi_set_form(opi, form);
        // First operand: the first formal's declaration and binding.
        vhdl_node_t *first = param_statements;
        vhdl_node_t *rest = nullptr;
        if (first) {
            vhdl_node_t **end = first_end ? first_end : tail;
            rest = *end;
            *end = nullptr;
        }
        opi_first_inputs(opi) = first;
        // Second operand: the other parameter statements and the body's
        // declarations.
        vhdl_node_t *declarations = nullptr, **dtail = &declarations, *others = nullptr, **otail = &others;
        vhdl_node_t *label_statements = body ? label_node_statement(body) : nullptr;
        if (body)
            set_label_node_statement(body, nullptr);
        for (vhdl_node_t *s = label_statements; s;) {
            vhdl_node_t *link = s->link;
            s->link = nullptr;
            if (s->kind == KIND_DECLARATION) {
                *dtail = s;
                dtail = &s->link;
            } else {
                *otail = s;
                otail = &s->link;
            }
            s = link;
        }
        opi_second_inputs(opi) = node_append(rest, declarations);
        vhdl_node_t *outputs = nullptr;
        if (function) {
            vhdl_node_t *r = first_return(others);
            if (r)
                outputs = dup_one(r);
        }
        node_dispose(others);
        node_dispose(body);
        body = nullptr;
        outputs = node_append(outputs, write_back);
        write_back = nullptr;
        opi_outputs(opi) = outputs;
        strip_reverse(opi_first_inputs(opi));
        strip_reverse(opi_second_inputs(opi));
        strip_reverse(opi_outputs(opi));
        // Dependencies: each output formal over the two input formals.
        vhdl_node_t *deps = nullptr, **deps_tail = &deps;
        for (vhdl_node_t *o = opi_outputs(opi); o; o = o->link) {
            vhdl_node_t *formal = output_formal(o);
            if (!formal)
                continue;
            vhdl_node_t *comb = node_new_at(KIND_COMBINATIONAL, o);
            vhdl_node_t *a = formal_reference(opi_first_inputs(opi));
            vhdl_node_t *b = formal_reference(opi_second_inputs(opi));
            if (a)
                a->next = b;
            set_unary_operand(comb, a ? a : b);
            set_unary_type(comb, type_symbol(formal));
            vhdl_node_t *dep = node_new_at(TOK_ASSIGN, o);
            set_assign_target(dep, dup_one(formal));
            set_assign_value(dep, comb);
            *deps_tail = dep;
            deps_tail = &dep->link;
        }
        opi_dependencies(opi) = deps;
        // Control: one macro_call per attribute other than macro.
        vhdl_node_t *controls = nullptr, **ctail = &controls;
        std::vector<attribute_cell_t *> cells;
        for (attribute_cell_t *c = sub->attributes; c; c = c->next)
            cells.push_back(c);
        // Attribute cells are kept in the order of their specifications,
        // and the model name takes the values in that order (a shifter's
        // width, then its lowest and highest amounts).
        for (attribute_cell_t *c : cells) {
            if (!c->attribute || ident_compare(c->attribute->name, "macro") == 0 ||
                ident_compare(c->attribute->name, "foreign") == 0)
                continue;
            vhdl_node_t *mc = node_new_at(KIND_MACRO_CALL, call);
            macro_call_subprogram(mc) = sub;
            vhdl_node_t *value = c->value ? node_dup(c->value) : nullptr;
            if (value) {
                vhdl_node_t **here = &value;
                expand_walk_t w = expansion().walk;
                expansion().walk.reverse = false;
                expand_chain(value, &here);
                expansion().walk = w;
            }
            macro_call_value(mc) = value;
            macro_call_attribute(mc) = c->attribute;
            macro_call_type(mc) = attribute_type(c->attribute);
            *ctail = mc;
            ctail = &mc->link;
        }
        opi_control(opi) = controls;
        clear_target_static(opi_first_inputs(opi));
        clear_target_static(opi_second_inputs(opi));
        clear_target_static(opi_dependencies(opi));
        statements = opi;
    } else {
        statements = node_append(param_statements, body);
        body = nullptr;
        statements = node_append(statements, write_back);
        write_back = nullptr;
    }
    expansion().walk = saved_walk;
    front().elab_local_path = saved_path;

    if (package_flag || (is_static && !instance))
        statements = run_meta(statements);
    if (is_static && !instance)
        node_dispose(statements);
    else
        ins = insert_statements(ins, statements);
    subprogram_set_inlining(sub, 0);

    if (function) {
        vhdl_node_t *result_decl = subprogram_result(sub);
        vhdl_symbol_t *result = result_decl ? decl_symbol(result_decl) : nullptr;
        vhdl_symbol_t *m = result ? mapped(result) : nullptr;
        if (!m || m == result)
            vhdl_fatal_s(442, name.c_str(), call);
        node_make_reference(call, m);
        if (is_static && !instance) {
            set_symbol_static(m, true);
            m->kind = KIND_CONSTANT;
        }
        if (expansion().walk.reverse && ascending_constrained(symbol_type(m)))
            wrap_reverse(call, symbol_type(m));
        if (package_flag) {
            vhdl_node_t *link = call->link, *next = call->next;
            call->link = call->next = nullptr;
            vhdl_node_t *copy = node_dup(call);
            vhdl_node_t *value = meta(copy);
            call->link = link;
            call->next = next;
            if (value)
                replace_in_place(call, value);
        }
    } else {
        node_make_declaration(call);
    }
    for (vhdl_node_t *a : actuals)
        node_dispose(a);
    // Variables of the subprogram forget this call's symbols.
    if (subprogram_scope(sub))
        symbol_table_foreach(
            subprogram_scope(sub),
            [](char *, vhdl_symbol_t *v, void *) {
                if (v->kind == KIND_VARIABLE)
                    set_object_mapped(v, nullptr);
                return 0;
            },
            nullptr);
    return ins;
}

vhdl_symbol_t *map_local(vhdl_symbol_t *symbol, const vhdl_node_t *at)
{
    std::string name = unique_name(symbol);
    vhdl_symbol_t *m = symbol_lookup(unique_scope(), name.c_str(), 1);
    if (m->kind != KIND_UNDECLARED_SYMBOL) {
        if (m->kind == KIND_VARIABLE && symbol_mode(m) == MODE_RESULT) {
            set_object_mapped(symbol, m);
            return m;
        }
        vhdl_internal("expected unique name in map_local", at);
    }
    m->kind = symbol->kind == KIND_SIGNAL_PARAMETER ? KIND_VARIABLE : symbol->kind;
    m->position = symbol->position;
    for (int i = 1; i <= 5; i++)
        sym_w(m, i).v = sym_w(symbol, i).v;
    set_symbol_static(m, m->kind != KIND_SIGNAL);
    set_object_value(m, node_dup(object_value(symbol)));
    // The copy of the value is in the order the original's is.
    m->value_as_read = symbol->value_as_read;
    set_object_type(m, object_type(symbol));
    if (symbol->kind == KIND_SIGNAL || symbol->kind == KIND_SIGNAL_PARAMETER) {
        int mode = symbol_mode(symbol);
        bool port = mode == MODE_BUFFER || mode == MODE_IN || mode == MODE_OUT || mode == MODE_INOUT ||
                    mode == MODE_LINKAGE;
        if (!port && symbol->attributes && attribute_true(symbol->attributes, "Critical")) {
            set_object_critical(m, 1);
            attribute_cells_free(m->attributes);
            m->attributes = unit_attributes(symbol->attributes, 0);
        }
    }
    expansion().unique_symbols.insert(m);
    set_object_mapped(symbol, m);
    // A formal passed by value becomes a variable of the call once its
    // actual proves not static: it is the process's as much as a local.
    if (m->kind == KIND_VARIABLE || m->kind == KIND_CONSTANT_PARAMETER)
        lowering_journal_note(m);
    return m;
}

vhdl_symbol_t *map_non_static_type(vhdl_symbol_t *type, const vhdl_node_t *at, int *tree_flag)
{
    if (!is_type(type))
        vhdl_internal("map_non_static_type() not a type", at);
    if (!is_array(type))
        return type;
    vhdl_symbol_t *element = type_element(type);
    if (is_array(element) && element != type_array_agg() && static_type(element))
        element = map_non_static_type(element, at, tree_flag);
    vhdl_symbol_t *index = type_index_subtype(type);
    vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
    if (!is_type(index))
        return type;
    vhdl_node_t *range = type_range_copy(index) ? type_range_copy(index) : type_range(index);
    vhdl_node_t *copy = nullptr;
    int direction = type_range_direction(index);
    long left = (long)type_left(index), right = (long)type_right(index);
    if (range) {
        copy = dup_one(range);
        if (tree_flag)
            *tree_flag = 1;
        if (copy->kind == KIND_RANGE)
            direction = (int)range_direction(copy);
        // The bounds refer to this call's objects.
        vhdl_node_t **here = &copy;
        expand_walk_t saved = expansion().walk;
        expansion().walk.attribute_prefix = true;
        expansion().walk.predef = false;
        expand_chain(copy, &here);
        expansion().walk = saved;
        // Calls in the bounds were inlined ahead of the range: their
        // statements run before the subtype is declared.
        if (copy->link) {
            vhdl_node_t *statements = copy, **last = &copy;
            while ((*last)->link)
                last = &(*last)->link;
            copy = *last;
            *last = nullptr;
            if (expansion().range_insertion)
                *expansion().range_insertion = insert_statements(*expansion().range_insertion, statements);
            else
                node_dispose(statements);
        }
        if (copy->kind == KIND_RANGE) {
            vhdl_node_t *l = eval_static(node_dup(range_left(copy)), 1);
            vhdl_node_t *r = eval_static(node_dup(range_right(copy)), 1);
            bool constant = l && r && l->kind == KIND_CONSTANT_NODE && r->kind == KIND_CONSTANT_NODE && !l->next &&
                            !r->next;
            if (constant) {
                left = (long)const_node_bits(l);
                right = (long)const_node_bits(r);
            }
            node_dispose(l);
            node_dispose(r);
            if (constant) {
                node_dispose(copy);
                copy = nullptr;
            } else {
                // Bounds known only once static elaboration has the values
                // they name: the index spans the whole integer until then.
                left = direction == TOK_DOWNTO ? INT_MAX : INT_MIN;
                right = direction == TOK_DOWNTO ? INT_MIN : INT_MAX;
            }
        } else if (copy->kind == KIND_ATTRIBUTE && !attr_parameter(copy) &&
                   (attr_code(copy) == ATTR_RANGE || attr_code(copy) == ATTR_REVERSE_RANGE)) {
            // x'range of an object whose type this call has constrained.
            vhdl_symbol_t *pt = attribute_prefix_type(attr_prefix(copy));
            vhdl_symbol_t *it = is_array(pt) && !static_type(pt) ? type_index_subtype(pt) : nullptr;
            if (is_type(it)) {
                bool reverse = attr_code(copy) == ATTR_REVERSE_RANGE;
                direction = type_range_direction(it);
                left = (long)(reverse ? type_right(it) : type_left(it));
                right = (long)(reverse ? type_left(it) : type_right(it));
                if (reverse)
                    direction = direction == TOK_TO ? TOK_DOWNTO : TOK_TO;
                node_dispose(copy);
                copy = nullptr;
            } else {
                // An object whose bounds are named by generics: they are
                // known by now.
                vhdl_node_t *value = eval_static(node_dup(copy), 1);
                vhdl_node_t *r = value;
                while (r && r->kind == KIND_ATTRIBUTE)
                    r = attr_parameter(r);
                if (r && r->kind == KIND_RANGE && range_left(r) && range_right(r) &&
                    range_left(r)->kind == KIND_CONSTANT_NODE && range_right(r)->kind == KIND_CONSTANT_NODE &&
                    !range_left(r)->next && !range_right(r)->next) {
                    direction = (int)range_direction(r);
                    left = (long)const_node_bits(range_left(r));
                    right = (long)const_node_bits(range_right(r));
                    node_dispose(copy);
                    copy = nullptr;
                }
                node_dispose(value);
            }
        }
    }
    if (direction != TOK_TO && direction != TOK_DOWNTO)
        direction = TOK_DOWNTO;
    return new_constrained_array_type(left, direction, right, copy, element, base, at);
}

attribute_cell_t *unit_attributes(attribute_cell_t *cells, int owner_kind)
{
    static const char *const skipped[] = {"critical",     "pinnum",      "part_name",  "xilinx_bufg",
                                          "clock_buffer", "inhibit_buf", "xilinx_gsr", "fpga_gsr"};
    attribute_cell_t *head = nullptr, **tail = &head;
    for (attribute_cell_t *c = cells; c; c = c->next) {
        if (!c->attribute || !c->attribute->name)
            continue;
        const char *name = c->attribute->name;
        bool skip = false;
        for (const char *s : skipped)
            if (ident_compare_nocase(name, s) == 0)
                skip = true;
        if (ident_compare_nocase(name, "macrocell") == 0 && owner_kind != KIND_ENTITY)
            skip = true;
        if (ident_compare_nocase(name, "property") == 0 && output_kind != OUTPUT_XNF)
            skip = true;
        if (skip)
            continue;
        vhdl_node_t *value = c->value ? lower_expression(node_dup(c->value), 0) : nullptr;
        vhdl_symbol_t *type = attribute_type(c->attribute);
        if (value && is_array(type) && type != std_type_string() && root_base_type(type) != std_type_string())
            value = reverse_elements(bitblast(value), element_high(type));
        attribute_cell_t *cell = zalloc_n<attribute_cell_t>(1);
        cell->attribute = c->attribute;
        cell->value = value;
        *tail = cell;
        tail = &cell->next;
    }
    return head;
}

bool take_result_sized_by_a_return(const vhdl_symbol_t *result) { return expansion().results_sized_by_a_return.erase(result) != 0; }

void complex_reset();

void expand_reset()
{
    complex_reset();
    expansion().mode = 0;
    expansion().inline_counter = 0;
    expansion().anonymous_counter = 0;
    expansion().unique_symbols.clear();
    expansion().results_sized_by_a_return.clear();
    expansion().fallback_scope = nullptr;
    expansion().walk = expand_walk_t{};
    expansion().inline_flag = 0;
    expansion().package_depth = 0;
}
