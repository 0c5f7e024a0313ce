// Static elaboration of lowered statement lists and expressions: one walk
// that substitutes static values, selects static branches, resolves static
// exits, fixes operator widths and normalises names to bit selections.
#include "vhdl/eval/lower_static_internal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vhdl/sema/predicates.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/subprograms.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/eval/widths.h"

namespace {

bool is_constant_kind(const vhdl_node_t *n)
{
    return n && (n->kind == KIND_CONSTANT_NODE || n->kind == KIND_TRISTATE);
}

bool single_constant(const vhdl_node_t *n) { return n && n->kind == KIND_CONSTANT_NODE && !n->next; }

bool is_relational(int kind)
{
    return kind == TOK_EQ || kind == TOK_NE || kind == TOK_LT || kind == TOK_LE || kind == TOK_GT || kind == TOK_GE;
}
bool is_ordering(int kind) { return kind == TOK_LT || kind == TOK_LE || kind == TOK_GT || kind == TOK_GE; }
bool is_shift(int kind) { return kind >= TOK_SLL && kind <= TOK_ROR; }
// The word of an operator's recorded result high bit: the bit, and a mark
// that it is given.
intptr_t given_high(int high) { return word_set_half(word_set_half(0, 0, high), 1, 1); }

bool twos(vhdl_symbol_t *t) { return meta_is_type(t) && width_twos_comp(t); }

bool is_scalar_class(int c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

vhdl_symbol_t *element_type(vhdl_symbol_t *array) { return meta_is_type(array) ? type_element(array) : nullptr; }
vhdl_symbol_t *index_type(vhdl_symbol_t *array) { return meta_is_type(array) ? type_index_subtype(array) : nullptr; }
int type_direction(vhdl_symbol_t *t) { return meta_is_type(t) ? type_range_direction(t) : 0; }

bool is_scalar_class_code(int c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

// An array type whose index still spans the whole integer range stands for
// a constraint that expansion declares before the statement now being
// walked: it has no width yet, and what depends on it waits for the walk
// over the whole body.
bool settled(vhdl_symbol_t *t, int depth = 0)
{
    if (!meta_is_type(t) || depth > 16)
        return true;
    switch (meta_type_class(t)) {
    case CLASS_ARRAY: {
        // An index range of the whole integer stands for a constraint not
        // known yet.
        vhdl_symbol_t *it = type_index_subtype(t);
        if (meta_is_type(it) && is_scalar_class_code(meta_type_class(it))) {
            long long span = (long long)type_right(it) - (long long)type_left(it);
            if (span > (1LL << 24) || span < -(1LL << 24))
                return false;
        }
        return settled(type_element(t), depth + 1) && settled(it, depth + 1);
    }
    default:
        return true;
    }
}

// Every node that is no static value makes a tree non-static.
bool non_static_node(vhdl_node_t *n, void *)
{
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        if (!s)
            return true;
        return !(s->kind == KIND_ENUMERATION_LITERAL || s->kind == KIND_PHYSICAL_UNIT ||
                 s->kind == KIND_RECORD_ELEMENT);
    }
    case KIND_ARRAY_INDEX:
        // Without its layout an index cannot be evaluated yet.
        return indexed_layout(n) == nullptr;
    case KIND_FCALL: case KIND_UNDEFINED: case KIND_OPERATOR_INSTANCE: case KIND_ATTRIBUTE: case KIND_COMBINATIONAL:
    case KIND_OPEN: case KIND_UNAFFECTED:
        return true;
    default:
        return false;
    }
}

} // namespace

bool meta_is_static(vhdl_node_t *tree)
{
    if (!tree)
        return false;
    vhdl_node_t *link = tree->link;
    tree->link = nullptr;
    bool found = node_walk_any(tree, non_static_node, nullptr);
    tree->link = link;
    return !found;
}

namespace {

bool plain_word(const vhdl_node_t *n)
{
    return n && n->kind == KIND_CONSTANT_NODE && !n->next && const_node_mark(n) == 0;
}

bool plain_integer_word(const vhdl_node_t *n)
{
    return plain_word(n) && meta_type_class(const_node_type(n)) == CLASS_INTEGER;
}

// The value of predefined integer arithmetic on plain constant words (a
// tree of +, -, *, /, mod and rem, or one comparison of two such trees),
// where every step stays within the integer range and no divisor is 0: the
// value lowering and evaluating a copy would give, without the copy. False
// leaves the tree (errors included) to the general evaluation.
bool integer_word_value(const vhdl_node_t *n, long long *value, int depth)
{
    if (plain_integer_word(n)) {
        *value = (int32_t)const_node_bits(n);
        return true;
    }
    if (!n || n->next || depth > 16)
        return false;
    bool relational = false;
    switch (n->kind) {
    case TOK_PLUS: case TOK_MINUS: case TOK_STAR: case TOK_SLASH: case KIND_MOD: case KIND_REM:
        if (meta_type_class(binary_resolved(n)) != CLASS_INTEGER)
            return false;
        break;
    case TOK_EQ: case TOK_NE: case TOK_LT: case TOK_LE: case TOK_GT: case TOK_GE:
        // Only as the whole tree: its value is a boolean's.
        if (depth > 0)
            return false;
        relational = true;
        break;
    default:
        return false;
    }
    long long a, b;
    if (!integer_word_value(binary_left(n), &a, depth + 1) || !integer_word_value(binary_right(n), &b, depth + 1))
        return false;
    long long r;
    switch (n->kind) {
    case TOK_PLUS: r = a + b; break;
    case TOK_MINUS: r = a - b; break;
    case TOK_STAR: r = a * b; break;
    case TOK_EQ: r = a == b; break;
    case TOK_NE: r = a != b; break;
    case TOK_LT: r = a < b; break;
    case TOK_LE: r = a <= b; break;
    case TOK_GT: r = a > b; break;
    case TOK_GE: r = a >= b; break;
    default:
        if (b == 0)
            return false;
        if (n->kind == TOK_SLASH) {
            r = a / b;
        } else {
            r = a % b;
            if (n->kind == KIND_MOD && r != 0 && (r < 0) != (b < 0))
                r += b;
        }
        break;
    }
    if (!relational && (r > INT32_MAX || r < -(long long)INT32_MAX))
        return false;
    *value = r;
    return true;
}

} // namespace

bool meta_int_value(vhdl_node_t *tree, long long *value)
{
    if (!tree)
        return false;
    // A plain constant word is its own value: lowering and evaluating a copy
    // of it gives the same word back.
    if (plain_word(tree)) {
        *value = (long long)(int32_t)const_node_bits(tree);
        return true;
    }
    // Integer arithmetic on such words (a loop's index folded into its
    // body) is met for every operator of every iteration.
    if (integer_word_value(tree, value, 0))
        return true;
    if (!meta_is_static(tree))
        return false;
    vhdl_node_t *link = tree->link;
    tree->link = nullptr;
    vhdl_node_t *v = meta_static_value(node_dup(tree));
    tree->link = link;
    bool ok = single_constant(v);
    if (ok)
        *value = (long long)(int32_t)const_node_bits(v);
    node_dispose(v);
    return ok;
}

int meta_label_level(vhdl_symbol_t *label)
{
    auto it = statics().label_levels.find(label);
    return it == statics().label_levels.end() ? -1 : it->second.level;
}

void meta_set_label_level(vhdl_symbol_t *label, int level)
{
    statics().label_levels[label] = static_label_entry_t{level, ++statics().labels_entered, statics().exits_opened};
}

void meta_clear_pending()
{
    node_dispose(statics().meta_pending);
    statics().meta_pending = nullptr;
}

vhdl_scope_t *meta_scope()
{
    if (front().elab_scope)
        return front().elab_scope;
    if (!front().cond_variable_scope)
        front().cond_variable_scope = symbol_table_create_for_elaboration();
    return front().cond_variable_scope;
}

vhdl_symbol_t *meta_new_symbol(const char *name, int kind)
{
    vhdl_symbol_t *s = symbol_lookup(meta_scope(), name, 1);
    if (s->kind != KIND_UNDECLARED_SYMBOL) {
        std::string unique;
        for (int k = 1; s->kind != KIND_UNDECLARED_SYMBOL; k++) {
            unique.assign(name);
            unique += '#';
            unique += std::to_string(k);
            s = symbol_lookup(meta_scope(), unique.c_str(), 1);
        }
    }
    s->kind = kind;
    if (kind == KIND_VARIABLE)
        lowering_journal_note(s);
    return s;
}

vhdl_node_t *meta_binary(int kind, vhdl_node_t *left, vhdl_node_t *right, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(kind, at);
    set_binary_left(n, left);
    set_binary_right(n, right);
    set_binary_resolved(n, type);
    return n;
}

vhdl_node_t *meta_assignment(vhdl_node_t *target, vhdl_node_t *value, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(TOK_ASSIGN, at);
    set_assign_target(n, target);
    set_assign_value(n, value);
    return n;
}

int meta_nesting_level() { return statics().meta_level; }
void meta_nesting_reset()
{
    statics().meta_level = 0;
    statics().meta_branch_level = 0;
    statics().open_exits.clear();
    statics().exits_opened = 0;
    statics().first_static_epoch.clear();
}
vhdl_node_t *meta_pending_exit() { return statics().meta_pending; }
void meta_set_root(vhdl_node_t *statements)
{
    statics().root_statements = statements;
    case_forget_assignments();
}
vhdl_node_t *meta_root_statements() { return statics().root_statements; }

namespace {
void single_bits_forget_all();
} // namespace

void meta_reset()
{
    statics().meta_level = 0;
    statics().meta_branch_level = 0;
    statics().meta_pending = nullptr;
    statics().root_statements = nullptr;
    case_forget_assignments();
    statics().label_levels.clear();
    statics().labels_entered = 0;
    statics().held_variables.clear();
    statics().written_variables.clear();
    statics().declaring = 0;
    statics().open_exits.clear();
    statics().exits_opened = 0;
    statics().first_static_epoch.clear();
    single_bits_forget_all();
    meta_unroll_reset();
}

vhdl_node_t *meta_static_value(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    int is_static = 0, package_call = 0;
    tree = complex(tree, &is_static, &package_call);
    if (package_call)
        tree = inline_predef(tree);
    return pack_const_bits(eval(tree));
}

namespace {

// An attribute of an array object's bounds ('length of a parameter) needs
// only the object's type, once that is settled, not its value.
bool bound_of_settled_array(vhdl_node_t *n)
{
    if (n->kind != KIND_ATTRIBUTE || !attr_prefix(n) || attr_prefix(n)->kind != KIND_STATE)
        return false;
    switch ((int)attr_code(n)) {
    case ATTR_LEFT: case ATTR_RIGHT: case ATTR_LOW: case ATTR_HIGH: case ATTR_LENGTH: case ATTR_RANGE: case ATTR_REVERSE_RANGE: case ATTR_ASCENDING:
        break;
    default:
        return false;
    }
    vhdl_symbol_t *s = state_symbol(attr_prefix(n));
    vhdl_symbol_t *type = s ? object_type(s) : nullptr;
    return meta_type_class(type) == CLASS_ARRAY && settled(type) && !is_uncons(type);
}

bool unknown_value(vhdl_node_t *n, void *arg)
{
    std::set<const vhdl_node_t *> *bound_prefixes = static_cast<std::set<const vhdl_node_t *> *>(arg);
    if (bound_prefixes && bound_of_settled_array(n))
        bound_prefixes->insert(attr_prefix(n));
    if (n->kind == KIND_FCALL || n->kind == KIND_UNDEFINED || n->kind == KIND_OPERATOR_INSTANCE)
        return true;
    if (n->kind != KIND_STATE || (bound_prefixes && bound_prefixes->count(n)))
        return false;
    vhdl_symbol_t *s = state_symbol(n);
    if (!s)
        return true;
    // The suffix of a selected name names a field, not a value.
    if (s->kind == KIND_ENUMERATION_LITERAL || s->kind == KIND_PHYSICAL_UNIT || s->kind == KIND_RECORD_ELEMENT)
        return false;
    return meta_static_class(s) != KIND_CONSTANT || !object_value(s);
}

// A name of an object (not a literal) whose value static elaboration
// knows.
bool static_name(vhdl_node_t *n, void *)
{
    vhdl_symbol_t *s = n->kind == KIND_STATE ? state_symbol(n) : nullptr;
    return s && s->kind != KIND_ENUMERATION_LITERAL && s->kind != KIND_PHYSICAL_UNIT &&
           meta_static_class(s) == KIND_CONSTANT && object_value(s);
}

bool settled_bound(vhdl_node_t *n, void *) { return bound_of_settled_array(n); }

// An element or field of a value: a constant table or record whose name the
// lowering has already replaced by its value leaves no name behind, yet the
// selection still needs the walk.
bool selection(vhdl_node_t *n, void *)
{
    return n->kind == KIND_ARRAY_INDEX || n->kind == KIND_SLICE_NAME || n->kind == KIND_SELECTED_NAME;
}

} // namespace

// True when every name in the tree stands for a value known now.
bool values_known(vhdl_node_t *tree)
{
    std::set<const vhdl_node_t *> bound_prefixes;
    return !tree || !node_walk_any(tree, unknown_value, &bound_prefixes);
}

vhdl_node_t *meta_fold(vhdl_node_t *tree)
{
    if (!tree)
        return nullptr;
    if (tree->kind == KIND_RANGE && !tree->next) {
        set_range_left(tree, meta_fold(range_left(tree)));
        set_range_right(tree, meta_fold(range_right(tree)));
        return tree;
    }
    if (tree->kind == KIND_OTHERS_CHOICE)
        return tree;
    // Only a tree made of values known now is worth the walk; anything
    // else stays as it is for its caller to judge.
    if (!values_known(tree) || !(node_walk_any(tree, static_name, nullptr) || node_walk_any(tree, settled_bound, nullptr) ||
                                 node_walk_any(tree, selection, nullptr)))
        return tree;
    tree = meta_expression(tree, false);
    if (tree && !tree->link && meta_is_static(tree))
        tree = meta_static_value(tree);
    return tree;
}

// ---------------------------------------------------------------------------
// Widths
// ---------------------------------------------------------------------------

namespace {

int recorded_high(intptr_t high_word)
{
    if (word_half(high_word, 1))
        return word_half(high_word, 0);
    return -2;
}

int type_high_bit(vhdl_node_t *n)
{
    vhdl_symbol_t *t = type_symbol(n);
    if (!meta_is_type(t)) {
        // Constants without a type still know their bits.
        if (n->kind == KIND_CONSTANT_NODE) {
            int h = 0;
            for (vhdl_node_t *e = n; e; e = e->next)
                h += (int)const_node_high(e) + 1;
            return h - 1;
        }
        return 0;
    }
    return width_type(t) - 1;
}

} // namespace

int operator_result_high_bit(vhdl_node_t *node, int object_flag)
{
    if (!node)
        return -1;
    int kind = node->kind;
    switch (kind) {
    case TOK_STAR: case TOK_PLUS: case TOK_MINUS: {
        int h = recorded_high(binary_high_word(node));
        int tw = type_high_bit(node);
        if (h < -1)
            return tw;
        // An integer sum or product is of the base type: the subtype of
        // its operand bounds only what it is assigned to, so the carry
        // (and the product's top bit) stay until then.
        if (meta_type_class(type_symbol(node)) == CLASS_INTEGER) {
            int want = kind == TOK_STAR ? 2 * h + 1 : h + 1;
            return want < 31 ? want : 31;
        }
        int want = kind == TOK_STAR ? 2 * h : h + 1;
        return want < tw ? want : tw;
    }
    case KIND_STATE:
        if (object_flag)
            return (int)(state_high(node) - state_low(node));
        break;
    case KIND_ZXT: case KIND_SXT:
        if (object_flag && recorded_high(binary_high_word(node)) >= -1)
            return recorded_high(binary_high_word(node));
        break;
    case TOK_SLASH: case KIND_MOD: case KIND_REM:
        if (recorded_high(binary_high_word(node)) >= -1)
            return recorded_high(binary_high_word(node));
        break;
    case KIND_ABS: case KIND_UMINUS: case KIND_AGGREGATE:
        if (recorded_high(unary_high_word(node)) >= -1)
            return recorded_high(unary_high_word(node));
        break;
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        return operator_result_high_bit(binary_right(node), object_flag);
    case KIND_SLICE_NAME: {
        long long lo, hi;
        if (single_constant(indexed_left(node)) && single_constant(indexed_right(node))) {
            lo = const_node_bits(indexed_left(node));
            hi = const_node_bits(indexed_right(node));
            return (int)(hi - lo);
        }
        break;
    }
    case KIND_CONSTANT_NODE:
        // A value wider than its type (a literal beside a narrow operand)
        // keeps its own bits.
        if (!node->next && meta_is_type(const_node_type(node)) && meta_type_class(const_node_type(node)) == CLASS_INTEGER &&
            const_node_high(node) > type_high_bit(node))
            return (int)const_node_high(node);
        if (!meta_is_type(const_node_type(node)) || const_node_type(node) == type_universal_integer()) {
            int h = 0;
            for (vhdl_node_t *e = node; e; e = e->next)
                h += (int)const_node_high(e) + 1;
            return h - 1;
        }
        break;
    default:
        if (is_relational(kind) && recorded_high(binary_high_word(node)) >= -1)
            return recorded_high(binary_high_word(node));
        break;
    }
    return type_high_bit(node);
}

namespace {

bool is_universal(vhdl_node_t *n)
{
    vhdl_symbol_t *t = type_symbol(n);
    return t == type_universal_integer() || (n->kind == KIND_CONSTANT_NODE && !const_node_type(n));
}

bool unencoded_scalar(vhdl_symbol_t *t)
{
    if (!meta_is_type(t))
        return false;
    int c = meta_type_class(t);
    if (c == CLASS_ENUMERATED)
        return !width_is_enum_enc(t, nullptr);
    return c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

// The relation with its operands swapped.
int mirrored(int kind)
{
    switch (kind) {
    case TOK_LT: return TOK_GT;
    case TOK_LE: return TOK_GE;
    case TOK_GT: return TOK_LT;
    case TOK_GE: return TOK_LE;
    default: return kind;
    }
}

// x OP d with lo <= x <= hi: 1 or 0 when known, -1 otherwise.
int fold_against_bounds(int kind, long long d, long long lo, long long hi)
{
    switch (kind) {
    case TOK_LE: return d >= hi ? 1 : d < lo ? 0 : -1;
    case TOK_GT: return d >= hi ? 0 : d < lo ? 1 : -1;
    case TOK_LT: return d > hi ? 1 : d <= lo ? 0 : -1;
    case TOK_GE: return d > hi ? 0 : d <= lo ? 1 : -1;
    case TOK_EQ: return d < lo || d > hi ? 0 : -1;
    case TOK_NE: return d < lo || d > hi ? 1 : -1;
    default: return -1;
    }
}

// The leftmost m + 1 bits of an array operand of high bit hi. Bit lists
// hold the rightmost element lowest, so the leftmost elements are the top
// bits, except under a Reverse, which puts the leftmost element lowest.
vhdl_node_t *leftmost_bits(vhdl_node_t *x, int m, int hi)
{
    vhdl_symbol_t *t = type_symbol(x);
    bool reversed = x->kind == KIND_REVERSE;
    vhdl_node_t *s = node_new_at(KIND_SLICE_NAME, x);
    set_indexed_prefix(s, x);
    set_indexed_left(s, node_int_const(reversed ? 0 : hi - m, x));
    set_indexed_right(s, node_int_const(reversed ? m : hi, x));
    set_indexed_direction(s, TOK_TO);
    set_indexed_symbol(s, t);
    return s;
}

bool integer_valued(vhdl_node_t *x)
{
    vhdl_symbol_t *t = type_symbol(x);
    return meta_is_type(t) && meta_type_class(t) == CLASS_INTEGER && settled(t);
}

bool is_integer_arithmetic(int kind)
{
    return kind == TOK_PLUS || kind == TOK_MINUS || kind == TOK_STAR || kind == TOK_SLASH || kind == KIND_MOD ||
           kind == KIND_REM || kind == KIND_ABS || kind == KIND_UMINUS;
}

// The quotients of a dividend from al to ah by the divisors from bl to bh
// other than 0. For a given dividend, the quotient's magnitude falls as the
// divisor's grows, so the extremes lie at the ends of both ranges and at
// the divisors nearest 0 on either side.
void quotient_interval(long long al, long long ah, long long bl, long long bh, long long *lo, long long *hi)
{
    long long divisors[4];
    int count = 0;
    for (long long d : {bl, bh, -1LL, 1LL})
        if (d != 0 && d >= bl && d <= bh)
            divisors[count++] = d;
    *lo = LLONG_MAX;
    *hi = LLONG_MIN;
    for (int i = 0; i < count; i++)
        for (long long a : {al, ah}) {
            long long q = a / divisors[i];
            *lo = std::min(*lo, q);
            *hi = std::max(*hi, q);
        }
}

// The values an integer expression can take: its operands' subtypes (or
// values) carried through the operators as VHDL computes them on the
// whole integer. False when not known or beyond 32 bits (then *wide, when
// given, is set and the bounds are those of the whole values).
bool value_interval(vhdl_node_t *x, long long *lo, long long *hi, int depth = 0, bool *wide = nullptr)
{
    if (!x || depth > 64 || !integer_valued(x))
        return false;
    long long v;
    // meta_int_value itself refuses a tree that is not static.
    if (meta_int_value(x, &v)) {
        *lo = *hi = v;
        return true;
    }
    int kind = x->kind;
    if (!is_integer_arithmetic(kind)) {
        vhdl_symbol_t *t = type_symbol(x);
        *lo = type_low(t);
        *hi = type_high(t);
        return true;
    }
    long long al, ah, bl = 0, bh = 0;
    // An operand past 32 bits (a sum of two naturals' whole ranges) makes
    // this one past them too, yet its bounds still say whether it can go
    // below zero: (u + v) - 1 is -1 at 0. They are held near 32 bits, where
    // a product of two stays inside 64.
    bool operand_wide = false;
    auto operand = [&](vhdl_node_t *o, long long *l, long long *h) {
        bool w = false;
        if (value_interval(o, l, h, depth + 1, &w))
            return true;
        if (!w)
            return false;
        const long long near = 3000000000LL;
        *l = std::max(-near, std::min(*l, near));
        *h = std::max(-near, std::min(*h, near));
        operand_wide = true;
        return true;
    };
    if (!operand(first_operand(x), &al, &ah))
        return false;
    bool unary = kind == KIND_ABS || kind == KIND_UMINUS;
    if (!unary && !operand(binary_right(x), &bl, &bh))
        return false;
    long long max_a = std::max(al < 0 ? -al : al, ah < 0 ? -ah : ah);
    long long max_b = std::max(bl < 0 ? -bl : bl, bh < 0 ? -bh : bh);
    switch (kind) {
    case KIND_UMINUS: *lo = -ah; *hi = -al; break;
    case KIND_ABS:
        *lo = al >= 0 ? al : ah <= 0 ? -ah : 0;
        *hi = max_a;
        break;
    case TOK_PLUS: *lo = al + bl; *hi = ah + bh; break;
    case TOK_MINUS: *lo = al - bh; *hi = ah - bl; break;
    case TOK_STAR: {
        long long p[4] = {al * bl, al * bh, ah * bl, ah * bh};
        *lo = *std::min_element(p, p + 4);
        *hi = *std::max_element(p, p + 4);
        break;
    }
    default:
        // Only a divisor of 0 itself has no value. Where the range holds 0
        // among others, a division by 0 is no value of VHDL's either, and
        // the others decide: x / y on -8 to 7 reaches 8 at y = -1.
        if (bl == 0 && bh == 0)
            return false;
        if (bl <= 0 && bh >= 0 && kind == TOK_SLASH) {
            quotient_interval(al, ah, bl, bh, lo, hi);
        } else if (bl == bh && kind == TOK_SLASH) {
            *lo = std::min(al / bl, ah / bl);
            *hi = std::max(al / bl, ah / bl);
        } else if (kind == TOK_SLASH) {
            *lo = -max_a;
            *hi = max_a;
        } else if (kind == KIND_MOD && bl == bh) {
            long long c = bl;
            if (c > 0 && al >= 0 && ah < c)
                *lo = al, *hi = ah;
            else if (c < 0 && ah <= 0 && al > c)
                *lo = al, *hi = ah;
            else if (c > 0)
                *lo = 0, *hi = c - 1;
            else
                *lo = c + 1, *hi = 0;
        } else if (kind == KIND_MOD) {
            *lo = bl < 0 ? -(max_b - 1) : 0;
            *hi = bh > 0 ? max_b - 1 : 0;
        } else {
            // The remainder takes the dividend's sign.
            *lo = al >= 0 ? 0 : std::max(al, -(max_b - 1));
            *hi = ah <= 0 ? 0 : std::min(ah, max_b - 1);
        }
        break;
    }
    if (!operand_wide && *lo >= INT32_MIN && *hi <= INT32_MAX)
        return true;
    if (wide)
        *wide = true;
    return false;
}

// An integer type word for values from lo to hi, of the base type of t.
vhdl_symbol_t *interval_subtype(vhdl_symbol_t *t, long long lo, long long hi)
{
    vhdl_symbol_t *base = root_base_type(t);
    if (!meta_is_type(base))
        base = t;
    return new_anonymous_subtype(nullptr, TOK_TO, (long)lo, (long)hi, base);
}

// An integer result that can go below zero is two's complement whatever
// its operands' subtypes (u - 1 on a natural range is -1 at u = 0): the
// operators above it and the assignment that widens it must see the sign.
void type_by_values(vhdl_node_t *op, vhdl_symbol_t *&type)
{
    vhdl_symbol_t *t = type;
    if (!meta_is_type(t))
        t = type_symbol(op);
    if (!meta_is_type(t) || meta_type_class(t) != CLASS_INTEGER || !settled(t))
        return;
    long long lo, hi;
    bool wide = false;
    if (!value_interval(op, &lo, &hi, 0, &wide)) {
        // Past 32 bits (a natural's whole range times a factor below zero,
        // to_integer(u) * d): VHDL still computes on the whole integer, so
        // a result that can go below zero is signed all the same.
        if (wide && lo < 0 && !twos(t))
            type = interval_subtype(t, INT32_MIN, std::min<long long>(std::max<long long>(hi, 0), INT32_MAX));
        return;
    }
    // A sum's or product's values go beyond its operand's subtype (u * u
    // on 0 to 15 reaches 225): its type says how many bits it has to the
    // operators and comparisons above it.
    if ((lo < 0 && !twos(t)) || lo < type_low(t) || hi > type_high(t))
        type = interval_subtype(t, lo, hi);
}

} // namespace

void operator_width(vhdl_node_t *op)
{
    int kind = op->kind;
    vhdl_node_t *left = binary_left(op), *right = binary_right(op);
    if ((left && !settled(type_symbol(left))) || (right && !settled(type_symbol(right))) ||
        !settled(binary_resolved(op)))
        return;
    if (!left || !right) {
        set_binary_high_word(op, given_high(left ? operator_result_high_bit(left, 1) : 0));
        return;
    }
    if (is_shift(kind) || kind == KIND_SL0 || kind == KIND_SL0S || kind == KIND_SR0 || kind == KIND_SRS) {
        set_binary_high_word(op, given_high(operator_result_high_bit(left, 1)));
        return;
    }
    // A universal operand takes the other operand's type and width.
    bool lu = is_universal(left), ru = is_universal(right);
    if (lu != ru) {
        vhdl_node_t *&u = lu ? binary_left_slot(op) : binary_right_slot(op);
        vhdl_node_t *other = lu ? right : left;
        vhdl_symbol_t *ot = type_symbol(other);
        if (meta_is_type(ot) && ot != type_universal_integer() && meta_is_static(u)) {
            vhdl_node_t *v = meta_static_value(u);
            if (single_constant(v)) {
                set_const_node_type(v, ot);
                int w = width_type(ot);
                int high = w > 0 && w <= 32 ? w - 1 : 31;
                // A value the other operand's type cannot hold keeps the
                // bits it needs, so that u + 8 or a / 128 on narrow
                // operands computes with the value written, not a wrapped
                // one (8 in three bits is 0; 128 in eight signed bits -128).
                long long value = const_node_bits(v);
                int needed = high + 1;
                // A negative value beside an operand that is never
                // negative is signed: u + (-7) is no u + 9.
                if (value < 0 && !twos(ot) && meta_type_class(ot) == CLASS_INTEGER && settled(ot)) {
                    ot = interval_subtype(ot, value, std::max<long long>(type_high(ot), 0));
                    set_const_node_type(v, ot);
                    w = width_type(ot);
                    high = w > 0 && w <= 32 ? w - 1 : 31;
                    needed = high + 1;
                }
                if (twos(ot))
                    needed = value < 0 ? bits_needed_u((unsigned long)~value) + 1 : bits_needed_u((unsigned long)value) + 1;
                else if (value >= 0)
                    needed = bits_needed_u((unsigned long)value);
                if (needed - 1 > high)
                    high = needed - 1 < 31 ? needed - 1 : 31;
                set_const_node_high(v, high);
            }
            u = v;
        }
        left = binary_left(op);
        right = binary_right(op);
    }
    vhdl_symbol_t *lt = type_symbol(left), *rt = type_symbol(right);
    if (is_relational(kind)) {
        // A static operand against the bounds of the other's type.
        vhdl_node_t *x = nullptr, *d = nullptr;
        int rel = kind;
        if (meta_is_static(right) && !meta_is_static(left)) {
            x = left;
            d = right;
        } else if (meta_is_static(left) && !meta_is_static(right)) {
            x = right;
            d = left;
            rel = mirrored(kind);
        }
        long long dv;
        if (x && unencoded_scalar(type_symbol(x)) && unencoded_scalar(type_symbol(d) ? type_symbol(d) : type_symbol(x)) &&
            meta_type_class(type_symbol(x)) != CLASS_FLOATING && meta_int_value(d, &dv)) {
            vhdl_symbol_t *xt = type_symbol(x);
            // An integer sum or product is bounded by what its operands can
            // reach, not by the subtype it carries: u + 1 > 15 holds at 15.
            long long lo = type_low(xt), hi = type_high(xt);
            if (is_integer_arithmetic(x->kind) && !value_interval(x, &lo, &hi))
                lo = INT32_MIN, hi = INT32_MAX;
            int r = fold_against_bounds(rel, dv, lo, hi);
            if (r >= 0) {
                node_set_bool_const(op, r);
                return;
            }
        }
        if (meta_type_class(lt) == CLASS_ARRAY && meta_type_class(rt) == CLASS_ARRAY) {
            int l = operator_result_high_bit(left, 1), r = operator_result_high_bit(right, 1);
            if (l < 0 || r < 0) {
                int value;
                if (l < 0 && r < 0)
                    value = kind == TOK_EQ || kind == TOK_LE || kind == TOK_GE;
                else if (l < 0)
                    value = kind == TOK_NE || kind == TOK_LT || kind == TOK_LE;
                else
                    value = kind == TOK_NE || kind == TOK_GT || kind == TOK_GE;
                node_set_bool_const(op, value);
                return;
            }
            if (l != r) {
                if (kind == TOK_EQ || kind == TOK_NE) {
                    node_set_bool_const(op, kind == TOK_NE);
                    return;
                }
                // The common prefix decides; when it is equal the shorter
                // operand is below.
                int m = l < r ? l : r;
                if (l > r)
                    set_binary_left(op, leftmost_bits(left, m, l));
                else
                    set_binary_right(op, leftmost_bits(right, m, r));
                if (l < r) {
                    if (kind == TOK_GT)
                        ;
                    else if (kind == TOK_GE)
                        op->kind = TOK_GT;
                    else if (kind == TOK_LT)
                        op->kind = TOK_LE;
                } else {
                    if (kind == TOK_LE)
                        op->kind = TOK_LT;
                    else if (kind == TOK_GT)
                        op->kind = TOK_GE;
                }
                set_binary_high_word(op, given_high(m));
                return;
            }
        }
    }
    int l = operator_result_high_bit(left, 1), r = operator_result_high_bit(right, 1);
    // Division and remainder too compute on both operands whole: a divisor
    // wider than the dividend (x mod 256 on eight bits) must not be cut.
    int h = l > r ? l : r;
    vhdl_symbol_t *wide = l > r ? lt : l < r ? rt : nullptr;
    vhdl_symbol_t *narrow = l > r ? rt : l < r ? lt : nullptr;
    if (l == r) {
        if ((twos(lt) && meta_is_type(rt) && !twos(rt)) || (twos(rt) && meta_is_type(lt) && !twos(lt)))
            h++;
    } else if (meta_is_type(wide) && !twos(wide) && twos(narrow)) {
        h++;
    }
    // A quotient can outgrow both operands: the lowest value of a signed
    // dividend by -1 is one above its highest.
    long long lo, hi;
    if (kind == TOK_SLASH && value_interval(op, &lo, &hi) && lo < 0) {
        int needed = (int)bits_needed_u((unsigned long)std::max(-(lo + 1), hi)) + 1;
        if (needed - 1 > h && needed <= 32)
            h = needed - 1;
    }
    set_binary_high_word(op, given_high(h));
    if (is_integer_arithmetic(kind))
        type_by_values(op, binary_resolved_slot(op));
}

// ---------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------

namespace {

vhdl_node_t *expression(vhdl_node_t *n, bool target);

// A tree held by a node's word, replaced by its lowered form.
vhdl_node_t *word(vhdl_node_t *&slot, bool target = false)
{
    slot = meta_expression(slot, target);
    return slot;
}

// An element-wise operation on arrays has its left operand's subtype,
// which may be settled only now (a slice bounded by a loop's parameter):
// the subtype the analysis gave it then has another length.
void take_left_subtype(vhdl_node_t *op, vhdl_node_t *left)
{
    vhdl_symbol_t *lt = left ? type_symbol(left) : nullptr, *ot = binary_resolved(op);
    if (meta_type_class(lt) != CLASS_ARRAY || is_uncons(lt) || !settled(lt) || !meta_is_type(ot) ||
        meta_type_class(ot) != CLASS_ARRAY || is_uncons(ot) || !settled(ot))
        return;
    if (width_type(ot) != width_type(lt))
        set_binary_resolved(op, lt);
}

// Each element of a chain through the field `field`, taken off the chain
// and replaced by what `lower` makes of it (nothing, one node or a chain of
// its own, appended in order).
template <class Lower>
vhdl_node_t *lower_chain(vhdl_node_t *head, vhdl_node_t *vhdl_node_t::*field, Lower lower)
{
    vhdl_node_t *out = nullptr, *tail = nullptr;
    for (vhdl_node_t *e = head; e;) {
        vhdl_node_t *rest = e->*field;
        e->*field = nullptr;
        vhdl_node_t *r = lower(e);
        if (r) {
            if (tail)
                tail->*field = r;
            else
                out = r;
            tail = r;
            while (tail->*field)
                tail = tail->*field;
        }
        e = rest;
    }
    return out;
}

// A list of expressions through the link chain.
vhdl_node_t *expression_list(vhdl_node_t *head, bool target)
{
    return lower_chain(head, &vhdl_node_t::link, [target](vhdl_node_t *e) { return meta_expression(e, target); });
}

vhdl_node_t *new_static_value(vhdl_symbol_t *type, const vhdl_node_t *at)
{
    vhdl_node_t *v = node_new_at(KIND_STATIC_VALUE, at);
    set_static_value_type(v, type);
    return v;
}

// The analysis folds a constant of an array of an encoded enumeration type
// to the positions of its elements; a reference reads their codes (a
// std_logic_vector constant is one bit an element, not a position).
vhdl_node_t *element_positions_to_codes(vhdl_node_t *value, vhdl_symbol_t *type)
{
    int code_width = 0;
    if (!value || !meta_is_type(type) || meta_type_class(type) != CLASS_ARRAY || !settled(type))
        return value;
    vhdl_symbol_t *element = element_type(type);
    if (!meta_is_type(element) || meta_type_class(element) != CLASS_ENUMERATED ||
        !width_is_enum_enc(element, &code_width))
        return value;
    vhdl_symbol_t *base = meta_is_type(type_base(element)) ? type_base(element) : element;
    int position_width = bits_needed(type_high(base));
    long count = width_type(type) / (code_width > 0 ? code_width : 1);
    if (position_width == code_width || count <= 0)
        return value;
    for (vhdl_node_t *e = value; e; e = e->next)
        if (e->kind != KIND_CONSTANT_NODE || const_node_mark(e) != 0)
            return value;
    std::vector<int> bits;
    for (vhdl_node_t *b = bitblast(node_dup(value)); b;) {
        vhdl_node_t *next = b->next;
        bits.push_back((int)(const_node_bits(b) & 1));
        b->next = nullptr;
        node_dispose(b);
        b = next;
    }
    if ((long)bits.size() != count * position_width)
        return value;
    vhdl_node_t *coded = nullptr, **tail = &coded;
    for (long i = 0; i < count; i++) {
        long position = 0;
        for (int b = position_width - 1; b >= 0; b--)
            position = position * 2 + bits[(size_t)(i * position_width + b)];
        if (position < type_low(base) || position > type_high(base)) {
            node_dispose(coded);
            return value;
        }
        vhdl_node_t *c = node_int_const(position, value);
        set_const_node_type(c, element);
        *tail = width_get_enum_enc(element, c);
        while (*tail)
            tail = &(*tail)->next;
    }
    node_dispose(value);
    return coded;
}

void stop_static(vhdl_symbol_t *s);

bool reads_last_activation(const vhdl_symbol_t *s)
{
    return !statics().declaring && s->kind == KIND_VARIABLE && statics().held_variables.count(s) && !statics().written_variables.count(s);
}

bool all_constant_bits(const vhdl_node_t *v);

// The elements of a record type in their declared order.
std::vector<vhdl_symbol_t *> record_elements(vhdl_symbol_t *type)
{
    std::vector<vhdl_symbol_t *> elements;
    symbol_table_foreach(
        type_record_scope(type),
        [](char *, vhdl_symbol_t *e, void *arg) {
            if (e->kind == KIND_RECORD_ELEMENT)
                static_cast<std::vector<vhdl_symbol_t *> *>(arg)->push_back(e);
            return 0;
        },
        &elements);
    std::sort(elements.begin(), elements.end(),
              [](const vhdl_symbol_t *x, const vhdl_symbol_t *y) { return x->position < y->position; });
    return elements;
}

// Whether a value of the type holds an ascending array anywhere.
bool holds_ascending(vhdl_symbol_t *type, int depth = 0)
{
    if (depth > 16 || !meta_is_type(type) || !settled(type))
        return false;
    if (meta_type_class(type) == CLASS_ARRAY)
        return type_direction(index_type(type)) == TOK_TO || holds_ascending(element_type(type), depth + 1);
    if (meta_type_class(type) == CLASS_RECORD)
        for (vhdl_symbol_t *e : record_elements(type))
            if (holds_ascending(object_type(e), depth + 1))
                return true;
    return false;
}

// The bits of a value of the type from `low` on: the elements of every
// ascending array in it turned in place, at every depth.
void turn_ascending_bits(std::vector<vhdl_node_t *> &bits, size_t low, vhdl_symbol_t *type, int depth = 0)
{
    if (depth > 16 || !meta_is_type(type) || !settled(type))
        return;
    size_t width = (size_t)width_type(type);
    if (low + width > bits.size())
        return;
    if (meta_type_class(type) == CLASS_ARRAY) {
        vhdl_symbol_t *element = element_type(type);
        size_t w = meta_is_type(element) ? (size_t)width_type(element) : 0;
        if (!w)
            return;
        size_t count = width / w;
        if (type_direction(index_type(type)) == TOK_TO)
            for (size_t i = 0; i < count / 2; i++)
                std::swap_ranges(bits.begin() + (long)(low + i * w), bits.begin() + (long)(low + (i + 1) * w),
                                 bits.begin() + (long)(low + (count - 1 - i) * w));
        if (holds_ascending(element, depth + 1))
            for (size_t i = 0; i < count; i++)
                turn_ascending_bits(bits, low + i * w, element, depth + 1);
    } else if (meta_type_class(type) == CLASS_RECORD) {
        size_t offset = low;
        for (vhdl_symbol_t *e : record_elements(type)) {
            vhdl_symbol_t *et = object_type(e);
            turn_ascending_bits(bits, offset, et, depth + 1);
            offset += meta_is_type(et) ? (size_t)width_type(et) : 0;
        }
    }
}

// A value the analysis folded (the elements of ascending arrays lowest
// index first, in records and arrays of arrays too), put into the order of
// static elaboration's values, rightmost element lowest (once per object).
// The bits of a folded value of the type (consumed) in static
// elaboration's order.
vhdl_node_t *turned_value(vhdl_node_t *value, vhdl_symbol_t *type)
{
    std::vector<vhdl_node_t *> bits = split_bits(bitblast(value));
    turn_ascending_bits(bits, 0, type);
    for (size_t i = 0; i + 1 < bits.size(); i++)
        bits[i]->next = bits[i + 1];
    return bits.empty() ? nullptr : pack_const_bits(bits[0]);
}

void turn_folded_value(vhdl_symbol_t *s)
{
    if (s->value_as_read)
        return;
    s->value_as_read = true;
    vhdl_symbol_t *type = object_type(s);
    vhdl_node_t *value = object_value(s);
    if (!value || !all_constant_bits(value) || !holds_ascending(type))
        return;
    set_object_value(s, turned_value(value, type));
}

} // namespace

vhdl_node_t *meta_value_as_read(vhdl_symbol_t *s, vhdl_node_t *value)
{
    if (!s || (s->kind != KIND_CONSTANT && s->kind != KIND_GENERIC) || s->value_as_read)
        return value;
    vhdl_symbol_t *type = object_type(s);
    if (!value || !all_constant_bits(value) || !holds_ascending(type))
        return value;
    return turned_value(value, type);
}

vhdl_node_t *meta_value_as_folded(vhdl_symbol_t *s, vhdl_node_t *value)
{
    if (!s || (s->kind != KIND_CONSTANT && s->kind != KIND_GENERIC) || !s->value_as_read)
        return value;
    vhdl_symbol_t *type = object_type(s);
    if (!value || !all_constant_bits(value) || !holds_ascending(type))
        return value;
    // Turning the elements of every ascending array is its own inverse.
    return turned_value(value, type);
}

void meta_mark_value_as_read(vhdl_symbol_t *s)
{
    if (s)
        s->value_as_read = true;
}

bool meta_value_is_as_read(const vhdl_symbol_t *s) { return s && s->value_as_read; }

namespace {

vhdl_node_t *reference(vhdl_node_t *n, bool target)
{
    vhdl_symbol_t *s = state_symbol(n);
    if (!s)
        return n;
    if (s->kind == KIND_PHYSICAL_UNIT) {
        vhdl_node_t *c = node_int_const((long)unit_value(s), n);
        set_const_node_type(c, unit_type(s));
        node_dispose(n);
        return c;
    }
    vhdl_symbol_t *type = object_type(s);
    bool is_static = s->kind == KIND_ENUMERATION_LITERAL || meta_static_class(s) == KIND_CONSTANT;
    if (is_static && !target && reads_last_activation(s)) {
        stop_static(s);
        is_static = false;
    }
    if (is_static && !target && (s->kind == KIND_CONSTANT || s->kind == KIND_GENERIC))
        turn_folded_value(s);
    if (is_static && !target) {
        vhdl_node_t *value = object_value(s);
        if (!value) {
            const char *what = meta_role(s) == MODE_RESULT ? "Result of Function" : token_name(s->kind);
            vhdl_error_ss(430, what, s->name, n);
        } else {
            vhdl_node_t *copy = node_dup(value);
            for (vhdl_node_t *e = copy; e; e = e->next) {
                e->file_id = n->file_id;
                e->line = n->line;
            }
            // A value the analysis could not fold (an aggregate with
            // metalogic elements) is elaborated here as if written in place.
            if (copy && copy->kind == KIND_AGGREGATE && !copy->next) {
                node_dispose(n);
                return expression(copy, false);
            }
            // A value of more than 32 bits is a chain of words; its head
            // carries the object's type, or an index into it would not know
            // the element layout.
            if (copy && copy->kind == KIND_CONSTANT_NODE && (!const_node_type(copy) || copy->next) && meta_is_type(type))
                set_const_node_type(copy, type);
            bool encodable = s->kind != KIND_VARIABLE && s->kind != KIND_CONSTANT_PARAMETER &&
                             meta_role(s) != MODE_RESULT;
            if (encodable && front().encode_enum_values && single_constant(copy) && meta_is_type(type) &&
                meta_type_class(type) == CLASS_ENUMERATED && width_is_enum_enc(type, nullptr))
                copy = width_get_enum_enc(type, copy);
            else if (encodable && front().encode_enum_values)
                copy = element_positions_to_codes(copy, type);
            node_dispose(n);
            return copy;
        }
    }
    if (s->kind == KIND_ENUMERATION_LITERAL || s->kind == KIND_RECORD_ELEMENT)
        return n;
    long low = (long)object_low(s), high = (long)object_high(s);
    if (std::strncmp(s->name, "$$COND", 6) == 0 && meta_is_type(type) && type != std_type_boolean()) {
        low = width_lobit(type);
        high = low + width_type(type) - 1;
    }
    if (high < low) {
        vhdl_node_t *v = new_static_value(type, n);
        v->next = n->next;
        n->next = nullptr;
        node_dispose(n);
        return v;
    }
    set_state_high(n, high);
    set_state_low(n, low);
    return n;
}

bool has_metalogic(vhdl_node_t *n) { return n && contains_metalogic(n, 1); }

// The codes of an encoded enumeration type in position order, each as one
// word of plain bits; false when the type is not encoded or a code is wider
// than a word or holds a mark.
bool plain_enum_codes(vhdl_symbol_t *type, std::vector<long long> &codes)
{
    codes.clear();
    if (meta_type_class(type) != CLASS_ENUMERATED)
        return false;
    enum_encoding_t *chain = width_enum_encoding(type);
    if (!chain || chain->width > 31)
        return false;
    int count = 0;
    for (enum_encoding_t *e = chain; e; e = e->next)
        count = std::max(count, e->position + 1);
    codes.assign((size_t)count, -1);
    for (enum_encoding_t *e = chain; e; e = e->next) {
        for (vhdl_node_t *b = e->code; b; b = b->next)
            if (b->kind != KIND_CONSTANT_NODE || const_node_mark(b) != 0)
                return false;
        vhdl_node_t *code = pack_const_bits(node_dup(e->code));
        bool plain = code && code->kind == KIND_CONSTANT_NODE && !code->next && const_node_mark(code) == 0;
        if (plain && e->position >= 0)
            codes[(size_t)e->position] = (long long)(uint32_t)const_node_bits(code);
        node_dispose(code);
        if (!plain)
            return false;
    }
    return std::find(codes.begin(), codes.end(), -1) == codes.end();
}

// The position whose code a static operand holds, or -1.
int static_enum_position(vhdl_node_t *x, const std::vector<long long> &codes)
{
    if (!x || !meta_is_static(x))
        return -1;
    vhdl_node_t *packed = pack_const_bits(node_dup(x));
    int position = -1;
    if (packed && packed->kind == KIND_CONSTANT_NODE && !packed->next && const_node_mark(packed) == 0) {
        long long v = (long long)(uint32_t)const_node_bits(packed);
        for (size_t i = 0; i < codes.size() && position < 0; i++)
            if (codes[i] == v)
                position = (int)i;
    }
    node_dispose(packed);
    return position;
}

bool ordered_positions(int kind, int a, int b)
{
    switch (kind) {
    case TOK_LT: return a < b;
    case TOK_LE: return a <= b;
    case TOK_GT: return a > b;
    default: return a >= b;
    }
}

// x = the code of the literal at a position.
vhdl_node_t *equals_literal(vhdl_node_t *x, vhdl_symbol_t *type, int position, const vhdl_node_t *at)
{
    vhdl_node_t *link = x->link;
    x->link = nullptr;
    vhdl_node_t *copy = node_dup(x);
    x->link = link;
    vhdl_node_t *code = width_get_enum_enc(type, node_typed_const(position, type, at));
    vhdl_node_t *eq = meta_binary(TOK_EQ, copy, code, std_type_boolean(), at);
    operator_width(eq);
    return eq;
}

vhdl_node_t *reduction_of(int kind, std::vector<vhdl_node_t *> &terms, const vhdl_node_t *at)
{
    if (terms.size() == 1)
        return terms[0];
    for (size_t i = 0; i + 1 < terms.size(); i++)
        terms[i]->next = terms[i + 1];
    vhdl_node_t *n = node_new_at(kind, at);
    set_unary_operand(n, terms[0]);
    set_unary_type(n, std_type_boolean());
    return n;
}

// An ordering of two values of an encoded enumeration type follows the
// literals' positions, which its codes need not: a list of codes out of
// order (or a Gray code) compared as numbers would put the literals in the
// order of their codes. Such a comparison becomes the OR of the pairs of
// literals it holds for, each an equality of codes; null when the codes
// rise with the positions and the comparison of codes is right.
vhdl_node_t *ordering_by_position(vhdl_node_t *n, vhdl_symbol_t *type)
{
    std::vector<long long> codes;
    if (!plain_enum_codes(type, codes))
        return nullptr;
    bool rising = true;
    for (size_t i = 1; i < codes.size(); i++)
        rising = rising && codes[i - 1] < codes[i];
    if (rising)
        return nullptr;
    vhdl_node_t *l = binary_left(n), *r = binary_right(n);
    int kind = n->kind, count = (int)codes.size();
    int pl = static_enum_position(l, codes), pr = static_enum_position(r, codes);
    vhdl_node_t *result = nullptr;
    if (pl >= 0 && pr >= 0) {
        result = node_bool_const(ordered_positions(kind, pl, pr) ? 1 : 0, n);
    } else {
        std::vector<vhdl_node_t *> terms;
        for (int i = 0; i < count; i++) {
            if (pl >= 0 && i != pl)
                continue;
            std::vector<vhdl_node_t *> right_terms;
            for (int j = 0; j < count; j++) {
                if ((pr >= 0 && j != pr) || !ordered_positions(kind, i, j))
                    continue;
                if (pr < 0)
                    right_terms.push_back(equals_literal(r, type, j, n));
                else
                    right_terms.push_back(nullptr);
            }
            if (right_terms.empty())
                continue;
            vhdl_node_t *right_part = pr < 0 ? reduction_of(KIND_ORR, right_terms, n) : nullptr;
            vhdl_node_t *left_part = pl < 0 ? equals_literal(l, type, i, n) : nullptr;
            if (left_part && right_part) {
                std::vector<vhdl_node_t *> both{left_part, right_part};
                terms.push_back(reduction_of(KIND_ANDR, both, n));
            } else {
                terms.push_back(left_part ? left_part : right_part);
            }
        }
        result = terms.empty() ? node_bool_const(0, n) : reduction_of(KIND_ORR, terms, n);
    }
    result->file_id = n->file_id;
    result->line = n->line;
    result->next = n->next;
    n->next = nullptr;
    node_dispose(n);
    return result;
}

// A comparison of a one-bit object with a literal, in the body of the
// process being lowered, as its bit or the bit's complement. The std_logic
// helpers of every inlined operator test each operand bit against '0', 'L',
// '1' and 'H'; left for the evaluation of the whole body, an unrolled loop's
// comparisons all wait as trees of three nodes each until the last
// iteration is made. Evaluating one now gives what that evaluation gives.
vhdl_node_t *bit_comparison(vhdl_node_t *n)
{
    vhdl_node_t *l = binary_left(n), *r = binary_right(n);
    if (!statics().drop_declared || !front().encode_enum_values || n->link || l->next || r->next)
        return nullptr;
    vhdl_node_t *literal = l->kind == KIND_CONSTANT_NODE ? l : r;
    vhdl_node_t *object = literal == l ? r : l;
    if (literal->kind != KIND_CONSTANT_NODE || object->kind != KIND_STATE || meta_is_static(object))
        return nullptr;
    vhdl_symbol_t *type = type_symbol(object);
    if (!type || meta_type_class(type) != CLASS_ENUMERATED || width_type(type) != 1)
        return nullptr;
    operator_width(n);
    vhdl_node_t *next = n->next;
    n->next = nullptr;
    vhdl_node_t *bit = eval(n);
    vhdl_node_t *end = bit;
    while (end->next)
        end = end->next;
    end->next = next;
    return bit;
}

vhdl_node_t *binary_operator(vhdl_node_t *n)
{
    int kind = n->kind;
    vhdl_symbol_t *enum_type = nullptr;
    if (is_ordering(kind) && binary_left(n)) {
        vhdl_symbol_t *t = type_symbol(binary_left(n));
        if (meta_type_class(t) == CLASS_ENUMERATED && width_enum_encoding(t))
            enum_type = t;
    }
    word(binary_left_slot(n));
    word(binary_right_slot(n));
    vhdl_node_t *l = binary_left(n), *r = binary_right(n);
    if (enum_type && l && r && !has_metalogic(l) && !has_metalogic(r))
        if (vhdl_node_t *m = ordering_by_position(n, enum_type))
            return m;
    if (is_ordering(kind) && (has_metalogic(l) || has_metalogic(r)))
        vhdl_error_s(532, "n ordering", n);
    if (is_shift(kind) && has_metalogic(l))
        vhdl_error_s(532, " shift or rotate", n);
    // Arithmetic on static reals is done here, in double precision: the
    // operator models that follow are for integers.
    if (single_constant(l) && single_constant(r) && (const_is_real(l) || const_is_real(r)) &&
        (kind == TOK_PLUS || kind == TOK_MINUS || kind == TOK_STAR || kind == TOK_SLASH || kind == TOK_POWER ||
         is_relational(kind))) {
        set_binary_left(n, nullptr);
        set_binary_right(n, nullptr);
        vhdl_node_t *next = n->next;
        n->next = nullptr;
        vhdl_node_t *c = Constant_prop(n, l, r, nullptr);
        c->next = next;
        return c;
    }
    if ((kind == TOK_EQ || kind == TOK_NE) && l && r) {
        bool lm = has_metalogic(l) && meta_is_static(l), rm = has_metalogic(r) && meta_is_static(r);
        if ((lm && !meta_is_static(r)) || (rm && !meta_is_static(l))) {
            node_set_bool_const(n, kind == TOK_NE);
            return n;
        }
        if (vhdl_node_t *bit = bit_comparison(n))
            return bit;
    }
    operator_width(n);
    return n;
}

void check_lengths(vhdl_node_t *a, vhdl_node_t *b, vhdl_node_t *at)
{
    vhdl_symbol_t *ta = type_symbol(a), *tb = type_symbol(b);
    if (meta_type_class(ta) == CLASS_ARRAY && meta_type_class(tb) == CLASS_ARRAY && !is_uncons(ta) && !is_uncons(tb))
        check_operand_lengths(ta, tb, at);
}

vhdl_node_t *layout_for(vhdl_symbol_t *array, const vhdl_node_t *at)
{
    vhdl_node_t *layout = node_new_at(KIND_INDEX_LAYOUT, at);
    vhdl_symbol_t *it = index_type(array);
    if (meta_type_class(array) == CLASS_ARRAY && meta_is_type(it)) {
        set_layout_width(layout, width_type(element_type(array)));
        set_layout_low(layout, type_index_low(it));
        set_layout_high(layout, type_index_high(it));
        if (width_is_one_hot(it))
            set_layout_one_hot(layout, ONE_HOT_MARK);
    } else {
        // Bits of a scalar are indexed by their numbers.
        set_layout_width(layout, 1);
        set_layout_low(layout, 0);
        set_layout_high(layout, array ? width_type(array) - 1 : 0);
    }
    return layout;
}

// An index of an array over an encoded enumeration type selects the element
// of its code. Before it is lowered, an index that is one constant was
// folded by the analysis, which folds positions: a literal written as the
// index (a(S1)) comes as its position and is turned into its code here, as
// the index of a signal or a loop parameter comes. The width alone cannot
// tell a position from a code when both have the same number of bits.
void folded_index_to_code(vhdl_node_t *n)
{
    vhdl_node_t *index = indexed_left(n);
    if (!index || index->next || index->kind != KIND_CONSTANT_NODE || const_node_mark(index) != 0)
        return;
    vhdl_node_t *prefix = indexed_prefix(n);
    vhdl_symbol_t *pt = prefix ? type_symbol(prefix) : nullptr;
    if (meta_type_class(pt) != CLASS_ARRAY)
        return;
    vhdl_symbol_t *it = index_type(pt);
    vhdl_symbol_t *ct = const_node_type(index);
    int width = 0;
    if (!meta_is_type(it) || meta_type_class(it) != CLASS_ENUMERATED || !width_is_enum_enc(it, &width) ||
        !meta_is_type(ct) || meta_type_class(ct) != CLASS_ENUMERATED || width_enum_encoding(ct) != width_enum_encoding(it))
        return;
    vhdl_symbol_t *base = meta_is_type(type_base(it)) ? type_base(it) : it;
    long value = (long)const_node_bits(index);
    if ((int)const_node_high(index) + 1 != bits_needed(type_high(base)) || value < type_low(base) ||
        value > type_high(base))
        return;
    // One bit is a position and a code alike: a type of two literals keeps
    // what it has.
    if (width == 1 && bits_needed(type_high(base)) == 1)
        return;
    vhdl_node_t *code = width_get_enum_enc(it, node_dup(index));
    bool plain = true;
    for (vhdl_node_t *b = code; b; b = b->next)
        plain = plain && b->kind == KIND_CONSTANT_NODE && const_node_mark(b) == 0;
    if (!plain) {
        node_dispose(code);
        return;
    }
    node_dispose(index);
    set_indexed_left(n, code);
}

vhdl_node_t *indexed_name(vhdl_node_t *n, bool target, bool reversed)
{
    if (indexed_layout(n) || n->kind == KIND_SLICE_NAME) {
        // Already a bit selection (a second walk over the same tree).
        word(indexed_prefix_slot(n), target);
        word(indexed_left_slot(n));
        word(indexed_right_slot(n));
        return n;
    }
    folded_index_to_code(n);
    word(indexed_left_slot(n));
    word(indexed_right_slot(n));
    vhdl_node_t *index = indexed_left(n);
    // A range or a subtype as the index supplies the slice bounds.
    if (index && index->kind == KIND_RANGE && !indexed_right(n)) {
        set_indexed_left(n, range_left(index));
        set_indexed_right(n, range_right(index));
        set_indexed_direction(n, (int)range_direction(index));
        range_left_slot(index) = range_right_slot(index) = nullptr;
        node_dispose(index);
    } else if (index && index->kind == KIND_STATIC_VALUE && meta_is_type(static_value_type(index)) && !indexed_right(n)) {
        vhdl_symbol_t *t = static_value_type(index);
        set_indexed_left(n, node_typed_const((long)type_left(t), t, n));
        set_indexed_right(n, node_typed_const((long)type_right(t), t, n));
        set_indexed_direction(n, type_direction(t));
        node_dispose(index);
    }
    // A conversion to another array subtype keeps the operand's bits and
    // gives way to it, but the elements are numbered by the subtype's range.
    vhdl_node_t *conversion = indexed_prefix(n);
    vhdl_symbol_t *converted = nullptr;
    vhdl_node_t *mark = conversion && conversion->kind == KIND_TYPE_CONVERSION ? binary_left(conversion) : nullptr;
    if (mark && mark->kind == KIND_TYPE && meta_type_class(type_mark_type(mark)) == CLASS_ARRAY)
        converted = type_mark_type(mark);
    vhdl_node_t *prefix = word(indexed_prefix_slot(n), target);
    vhdl_symbol_t *pt = prefix ? type_symbol(prefix) : nullptr;
    if (prefix && prefix->kind == KIND_REVERSE)
        pt = type_symbol(binary_left(prefix));
    if (converted && settled(converted) && settled(pt) && meta_type_class(pt) == CLASS_ARRAY &&
        width_type(converted) == width_type(pt))
        pt = converted;
    if (!settled(pt))
        return n;
    bool slice = indexed_right(n) != nullptr;
    vhdl_symbol_t *result_type = meta_is_type(indexed_symbol(n)) ? indexed_symbol(n) : pt;
    if (meta_type_class(pt) == CLASS_ARRAY) {
        vhdl_symbol_t *it = index_type(pt);
        if (type_direction(it) == TOK_TO) {
            if (prefix->kind == KIND_REVERSE) {
                set_indexed_prefix(n, binary_left(prefix));
                set_binary_left(prefix, nullptr);
                node_dispose(prefix);
            } else {
                vhdl_node_t *r = node_new_at(KIND_REVERSE, prefix);
                set_binary_left(r, prefix);
                set_binary_right(r, node_int_const(width_type(element_type(pt)) - 1, prefix));
                set_binary_resolved(r, pt);
                set_indexed_prefix(n, r);
            }
        }
        long long a, b;
        bool sa = meta_int_value(indexed_left(n), &a);
        bool sb = slice && meta_int_value(indexed_right(n), &b);
        // The bounds checked are those of the conversion's subtype where
        // one numbers the elements: the prefix left is the operand.
        vhdl_symbol_t *numbered = pt == converted ? pt : nullptr;
        // A null slice (a(0 downto 1) of a generic width of one) selects
        // nothing: its bounds are not indices.
        int written = indexed_direction(n);
        bool empty = slice && sa && sb && ((written == TOK_DOWNTO && a < b) || (written == TOK_TO && a > b));
        if (sa) {
            vhdl_node_t *v = meta_static_value(indexed_left(n));
            set_indexed_left(n, v);
            if (!empty)
                check_index_in_range(n, v, numbered);
        }
        if (sb) {
            vhdl_node_t *v = meta_static_value(indexed_right(n));
            set_indexed_right(n, v);
            if (!empty)
                check_index_in_range(n, v, numbered);
        }
        if (slice) {
            if (target && (!sa || !sb))
                vhdl_error(509, n);
            int direction = indexed_direction(n);
            bool null_range = sa && sb && const_range_is_null(indexed_left(n), direction, indexed_right(n));
            if (null_range || (direction && direction != type_direction(it))) {
                vhdl_node_t *v = new_static_value(result_type, n);
                node_dispose(n);
                return v;
            }
            // Bounds known only now (a loop's or a generate's parameter in
            // them) size the slice; the analysis's subtype of it has no
            // width of its own.
            if (sa && sb && (direction == 0 || direction == type_direction(it))) {
                long long length = (a > b ? a - b : b - a) + 1;
                if (!settled(result_type) || meta_type_class(result_type) != CLASS_ARRAY ||
                    width_type(result_type) != length * width_type(element_type(pt))) {
                    vhdl_symbol_t *base = type_base(pt) ? type_base(pt) : pt;
                    result_type = new_constrained_array_type((long)a, type_direction(it), (long)b, nullptr,
                                                             element_type(pt), base, n);
                    set_indexed_symbol(n, result_type);
                }
            }
            // The selected elements come out lowest index first; the
            // slice's value holds its rightmost (highest) element lowest.
            if (type_direction(it) == TOK_TO && !reversed) {
                set_indexed_layout(n, layout_for(pt, n));
                vhdl_node_t *r = node_new_at(KIND_REVERSE, n);
                set_binary_left(r, n);
                set_binary_right(r, node_int_const(width_type(element_type(pt)) - 1, n));
                set_binary_resolved(r, result_type);
                return r;
            }
        }
    }
    set_indexed_layout(n, layout_for(pt, n));
    return n;
}

vhdl_node_t *selected_name(vhdl_node_t *n, bool target)
{
    vhdl_node_t *prefix = word(selected_prefix_slot(n), target);
    vhdl_symbol_t *pt = prefix ? type_symbol(prefix) : nullptr;
    if (meta_type_class(pt) != CLASS_RECORD)
        vhdl_fatal(432, n);
    vhdl_node_t *suffix = selected_suffix(n);
    const char *name = suffix ? node_name(suffix) : nullptr;
    char *key = name ? ident_normalize(name) : nullptr;
    vhdl_symbol_t *element = key ? symbol_lookup(type_record_scope(pt), key, 0) : nullptr;
    std::free(key);
    if (!element || element->kind != KIND_RECORD_ELEMENT)
        vhdl_internal("Illegal record element", n);
    struct sum_t {
        int position;
        long offset;
    } sum{element->position, 0};
    symbol_table_foreach(
        type_record_scope(pt),
        [](char *, vhdl_symbol_t *e, void *arg) {
            sum_t *s = static_cast<sum_t *>(arg);
            if (e->kind == KIND_RECORD_ELEMENT && e->position < s->position)
                s->offset += width_type(object_type(e));
            return 0;
        },
        &sum);
    vhdl_symbol_t *et = object_type(element);
    selected_prefix_slot(n) = selected_suffix_slot(n) = nullptr;
    node_dispose(suffix);
    node_clear_payload(n);
    n->kind = KIND_SLICE_NAME;
    set_indexed_prefix(n, prefix);
    set_indexed_left(n, node_int_const(sum.offset, n));
    set_indexed_right(n, node_int_const(sum.offset + width_type(et) - 1, n));
    set_indexed_symbol(n, et);
    set_indexed_direction(n, TOK_TO);
    return n;
}

// The operand of a conversion or qualification, in the place of the node
// that wrapped it. A value of more than 32 bits is a chain of words: the
// elements that followed the node go after the whole chain, or every word
// but the first would be lost.
vhdl_node_t *in_place_of(vhdl_node_t *n, vhdl_node_t *operand)
{
    vhdl_node_t *end = operand;
    while (end->next)
        end = end->next;
    end->next = n->next;
    n->next = nullptr;
    node_dispose(n);
    return operand;
}

vhdl_node_t *type_conversion(vhdl_node_t *n)
{
    vhdl_node_t *operand = word(conversion_operand_slot(n));
    vhdl_node_t *mark = binary_left(n);
    vhdl_symbol_t *tt = mark && mark->kind == KIND_TYPE ? type_mark_type(mark) : binary_resolved(n);
    vhdl_symbol_t *ot = operand ? type_symbol(operand) : nullptr;
    // A conversion to an unconstrained array type has its operand's index
    // range. Where the operand's bounds are known only now (the result of a
    // call with several returns), the conversion's own subtype still spans
    // the whole integer: it takes the operand's range, else a formal that
    // the conversion is passed to has no length.
    vhdl_symbol_t *rt = binary_resolved(n);
    if (meta_is_type(rt) && meta_type_class(rt) == CLASS_ARRAY && !settled(rt) && meta_is_type(ot) &&
        meta_type_class(ot) == CLASS_ARRAY && settled(ot) && !is_uncons(ot))
        set_binary_resolved(n, new_anonymous_array_type(type_index_subtype(ot), type_element(rt),
                                                        meta_is_type(type_base(rt)) ? type_base(rt) : rt));
    if (!operand || !meta_is_type(tt) || !meta_is_type(ot) || !settled(tt) || !settled(ot))
        return n;
    // A real becomes the nearest integer; a static number becomes a real of
    // its value, whatever the widths of the two types.
    if (single_constant(operand) && const_is_real(operand) && meta_type_class(tt) == CLASS_INTEGER)
        set_const_real(operand, std::round(const_real_value(operand)), "integer", n);
    if (single_constant(operand) && !const_is_real(operand) && meta_type_class(tt) == CLASS_FLOATING &&
        (meta_type_class(ot) == CLASS_INTEGER || const_node_type(operand) == type_universal_integer())) {
        set_const_real(operand, (double)(int32_t)const_node_bits(operand), "real", n);
        set_const_node_type(operand, tt);
        node_dispose(mark);
        set_binary_left(n, nullptr);
        set_conversion_operand(n, nullptr);
        operand->next = n->next;
        n->next = nullptr;
        node_dispose(n);
        return operand;
    }
    int tw = width_type(tt), ow = width_type(ot);
    node_dispose(mark);
    set_binary_left(n, nullptr);
    set_conversion_operand(n, nullptr);
    if (ow < tw) {
        bool sign = twos(ot) || (twos(tt) && meta_type_class(ot) == CLASS_ARRAY);
        node_clear_payload(n);
        n->kind = sign ? KIND_SXT : KIND_ZXT;
        set_binary_left(n, operand);
        set_binary_right(n, node_int_const(tw, n));
        set_binary_resolved(n, tt);
        set_binary_high_word(n, given_high(tw - 1));
        return n;
    }
    if (single_constant(operand))
        set_const_node_type(operand, tt);
    return in_place_of(n, operand);
}

vhdl_node_t *position_to_code(vhdl_node_t *n, vhdl_symbol_t *type);

// A call of a function of the built-in math_real package, its arguments
// elaborated: computed here when they are static. On values known only in
// hardware it is refused, as there is no hardware for real numbers.
vhdl_node_t *real_function_call(vhdl_node_t *n)
{
    // The name as written: an overloaded name carries a "$$<n>$" prefix.
    std::string name = call_callee(n)->name ? call_callee(n)->name : "";
    if (name.compare(0, 2, "$$") == 0 && name.find('$', 2) != std::string::npos)
        name.erase(0, name.find('$', 2) + 1);
    std::vector<double> args;
    vhdl_node_t *result = nullptr;
    for (vhdl_node_t *a = call_actuals(n); a; a = a->link) {
        vhdl_node_t *v = a->kind == TOK_ARROW ? assoc_actual(a) : a;
        // A static operand may still be an operator over constants.
        vhdl_node_t *value = v ? (single_constant(v) ? node_dup(v) : pack_const_bits(eval(node_dup(v)))) : nullptr;
        if (!single_constant(value)) {
            node_dispose(value);
            node_dispose(result);
            report_fatal_error_ss(0, 505, "Function", name.c_str(), n);
        }
        args.push_back(const_is_real(value) ? const_real_value(value) : (double)(int32_t)const_node_bits(value));
        if (result)
            node_dispose(value);
        else
            result = value;
    }
    double x = 0;
    if (!result || !real_function_value(name.c_str(), args.data(), (int)args.size(), &x))
        vhdl_internal("Unknown real function", n);
    set_const_real(result, x, name.c_str(), n);
    if (!const_is_real(result))
        set_const_node_type(result, type_universal_real());
    result->next = n->next;
    n->next = nullptr;
    node_dispose(n);
    return result;
}

vhdl_node_t *aggregate(vhdl_node_t *n)
{
    if (unary_high_bit_given(n)) {
        word(aggregate_associations_slot(n));
        return n;
    }
    vhdl_symbol_t *type = unary_type(n);
    vhdl_node_t *chain = eval_aggregate(n);
    if (n->kind == KIND_STATIC_VALUE) {
        node_dispose(chain);
        return n;
    }
    // Elements of an encoded enumeration type come as their positions; the
    // value holds their codes (a std_logic_vector literal is one bit a
    // character, not the position of a character).
    vhdl_symbol_t *et = meta_type_class(type) == CLASS_ARRAY ? element_type(type) : nullptr;
    if (front().encode_enum_values && meta_is_type(et) && meta_type_class(et) == CLASS_ENUMERATED) {
        vhdl_node_t *coded = nullptr, **tail = &coded;
        for (vhdl_node_t *e = chain; e;) {
            vhdl_node_t *next = e->next;
            e->next = nullptr;
            *tail = position_to_code(e, et);
            while (*tail)
                tail = &(*tail)->next;
            e = next;
        }
        chain = coded;
    }
    node_dispose(aggregate_associations(n));
    set_aggregate_associations(n, meta_expression(chain, false));
    int high = meta_is_type(type) && settled(type) ? width_type(type) - 1
                                                   : operator_result_high_bit(aggregate_associations(n), 1);
    set_unary_high_word(n, given_high(high));
    // The elements come lowest index first; a value holds its rightmost
    // element lowest, which for an ascending index is the highest one.
    if (meta_type_class(type) == CLASS_ARRAY && type_direction(index_type(type)) == TOK_TO && settled(type)) {
        vhdl_node_t *r = node_new_at(KIND_REVERSE, n);
        vhdl_symbol_t *et = element_type(type);
        set_binary_left(r, n);
        set_binary_right(r, node_int_const(meta_is_type(et) ? width_type(et) - 1 : 0, n));
        set_binary_resolved(r, type);
        return r;
    }
    return n;
}

vhdl_node_t *attribute(vhdl_node_t *n)
{
    vhdl_node_t *prefix = attr_prefix(n);
    if (prefix && (prefix->kind == KIND_ARRAY_INDEX || prefix->kind == KIND_SLICE_NAME)) {
        word(indexed_left_slot(prefix));
        word(indexed_right_slot(prefix));
    }
    // The signal of an 'event or 'stable: register inference tells the
    // clock's own level from enables ANDed beside the edge by it.
    vhdl_symbol_t *event_signal = prefix && prefix->kind == KIND_STATE ? state_symbol(prefix) : nullptr;
    // An attribute evaluated before (inside a default value) has lost its
    // prefix and holds its value.
    if (prefix)
        eval_attribute(n);
    vhdl_node_t *value = attr_parameter(n);
    if (!value || value->kind == KIND_TYPE)
        return n;
    set_attr_parameter(n, nullptr);
    vhdl_node_t *result = meta_expression(value, false);
    if (!result)
        return n;
    for (vhdl_node_t *e = result; e; e = e->next) {
        e->file_id = n->file_id;
        e->line = n->line;
    }
    if (event_signal && result->kind == KIND_CONSTANT_NODE && !result->next) {
        int mark = const_node_mark(result);
        if (mark == CONST_FLAG_EVENT || mark == CONST_FLAG_STABLE)
            set_const_node_event_signal(result, event_signal);
    }
    node_dispose(n);
    return result;
}

// The analysis leaves some literals of encoded enumeration types as
// constants of their positions (a position has the width of the highest
// position; code bits have the code's). The static value of a variable or
// parameter is held in code bits, as its references read it.
vhdl_node_t *position_to_code(vhdl_node_t *n, vhdl_symbol_t *type)
{
    int width = 0;
    if (!n || n->next || n->kind != KIND_CONSTANT_NODE || !meta_is_type(type) ||
        meta_type_class(type) != CLASS_ENUMERATED || !width_is_enum_enc(type, &width) ||
        const_node_mark(n) != 0 || width <= 0 || width > 30)
        return n;
    vhdl_symbol_t *base = meta_is_type(type_base(type)) ? type_base(type) : type;
    int position_width = bits_needed(type_high(base));
    long value = (long)const_node_bits(n);
    if (position_width == width || (int)const_node_high(n) + 1 != position_width || value < type_low(base) ||
        value > type_high(base))
        return n;
    return width_get_enum_enc(type, n);
}

vhdl_node_t *expression(vhdl_node_t *n, bool target)
{
    int kind = n->kind;
    bool reversed = statics().reverse_operand;
    statics().reverse_operand = false;
    switch (kind) {
    case KIND_STATE:
        return reference(n, target);
    case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_SLASH: case KIND_MOD: case KIND_REM: case TOK_POWER:
    case TOK_EQ: case TOK_NE: case TOK_LT: case TOK_LE: case TOK_GT: case TOK_GE:
    case TOK_SLL: case TOK_SRL: case TOK_SLA: case TOK_SRA: case TOK_ROL: case TOK_ROR:
        return binary_operator(n);
    case KIND_STD_MATCH: {
        word(binary_left_slot(n));
        word(binary_right_slot(n));
        if (contains_metalogic(binary_left(n), 0) || contains_metalogic(binary_right(n), 0)) {
            node_set_bool_const(n, 0);
            return n;
        }
        n->kind = TOK_EQ;
        operator_width(n);
        return n;
    }
    case TOK_AMPERSAND:
        word(binary_left_slot(n));
        word(binary_right_slot(n));
        return n;
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR: {
        vhdl_node_t *l = word(binary_left_slot(n));
        long long v;
        // The right operand of a boolean AND, OR, NAND or NOR whose left
        // operand decides is never evaluated: an index it holds may lie
        // outside its array then (i < 8 and d(i) = '1' at i = 8).
        if (kind != KIND_XOR && kind != KIND_XNOR && l && type_symbol(l) == std_type_boolean() &&
            meta_int_value(l, &v)) {
            bool left = (v & 1) != 0;
            bool decides = (kind == KIND_AND || kind == KIND_NAND) ? !left : left;
            if (decides) {
                bool value = kind == KIND_AND || kind == KIND_NOR ? false : true;
                node_set_bool_const(n, value ? 1 : 0);
                return n;
            }
        }
        vhdl_node_t *r = word(binary_right_slot(n));
        take_left_subtype(n, l);
        if (l && r)
            check_lengths(l, r, n);
        return n;
    }
    case KIND_ZXT: case KIND_SXT: case KIND_MAP: case KIND_SL0: case KIND_SL0S: case KIND_SR0: case KIND_SRS: {
        vhdl_node_t *l = word(binary_left_slot(n));
        vhdl_node_t *r = word(binary_right_slot(n));
        if ((kind == KIND_ZXT || kind == KIND_SXT) && single_constant(r))
            set_binary_high_word(n, given_high((int)const_node_bits(r) - 1));
        if (kind == KIND_MAP && l && r && meta_type_class(type_symbol(r)) == CLASS_ARRAY)
            check_lengths(l, r, n);
        return n;
    }
    case KIND_ABS: case KIND_UMINUS: {
        vhdl_node_t *x = word(unary_operand_slot(n));
        int h = operator_result_high_bit(x, 1);
        // The negation of an unsigned value, and the magnitude or the
        // negation of the lowest signed one (-8 on four bits), need a bit
        // more than the operand has.
        if (integer_valued(x) && (kind == KIND_UMINUS || twos(type_symbol(x))) && h < 31)
            h++;
        set_unary_high_word(n, given_high(h));
        if (integer_valued(x))
            type_by_values(n, unary_type_slot(n));
        return n;
    }
    case KIND_NOT:
        take_left_subtype(n, word(unary_operand_slot(n)));
        return n;
    case KIND_UPLUS: case KIND_ANDR: case KIND_ORR: case KIND_INDEX: case KIND_COMBINATIONAL:
        word(unary_operand_slot(n));
        return n;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        return indexed_name(n, target, reversed);
    case KIND_SELECTED_NAME:
        return selected_name(n, target);
    case KIND_TYPE_CONVERSION:
        return type_conversion(n);
    case KIND_QUALIFIED_EXPRESSION: {
        vhdl_node_t *operand = word(conversion_operand_slot(n));
        vhdl_node_t *mark = binary_left(n);
        if (operand && mark && mark->kind == KIND_TYPE) {
            vhdl_symbol_t *qt = type_mark_type(mark), *ot = type_symbol(operand);
            if (meta_type_class(qt) == CLASS_ARRAY && meta_type_class(ot) == CLASS_ARRAY && !is_uncons(qt) &&
                !is_uncons(ot))
                check_operand_lengths(qt, ot, n);
        }
        if (!operand)
            return n;
        set_binary_right(n, nullptr);
        return in_place_of(n, operand);
    }
    case KIND_AGGREGATE:
        return aggregate(n);
    case KIND_ATTRIBUTE:
        return attribute(n);
    case KIND_REVERSE: {
        statics().reverse_operand = true;
        vhdl_node_t *p = word(name_prefix_slot(n), target);
        statics().reverse_operand = false;
        word(binary_right_slot(n));
        if (!binary_right(n) && p) {
            vhdl_symbol_t *t = meta_is_type(binary_resolved(n)) ? binary_resolved(n) : type_symbol(p);
            vhdl_symbol_t *et = element_type(t);
            set_binary_right(n, node_int_const(meta_is_type(et) ? width_type(et) - 1 : 0, n));
        }
        return n;
    }
    case KIND_RANGE:
        word(range_left_slot(n));
        word(range_right_slot(n));
        return n;
    case TOK_ARROW:
        word(assoc_actual_slot(n));
        word(assoc_formal_slot(n), true);
        return n;
    case KIND_FCALL:
        set_call_actuals(n, expression_list(call_actuals(n), false));
        if (built_in_operator_code(call_callee(n)) == BUILT_IN_REAL_FUNCTION)
            return real_function_call(n);
        return n;
    case KIND_MACRO_CALL:
        set_macro_value(n, meta_expression(macro_value(n), false));
        return n;
    case KIND_CONSTANT_NODE: case KIND_OTHERS_CHOICE: case KIND_STATIC_VALUE: case KIND_OPEN: case KIND_TRISTATE:
    case KIND_UNAFFECTED: case KIND_INDEX_LAYOUT:
        return n;
    case KIND_TYPE:
        vhdl_fatal_s(437, "type", n);
    default:
        vhdl_internal("Unexpected node in meta()\n", n);
    }
}

} // namespace

vhdl_node_t *meta_expression(vhdl_node_t *chain, bool target)
{
    if (!chain)
        return nullptr;
    // The list the head belongs to stays with the new head.
    vhdl_node_t *link = chain->link;
    chain->link = nullptr;
    vhdl_node_t *out =
        lower_chain(chain, &vhdl_node_t::next, [target](vhdl_node_t *e) { return expression(e, target); });
    if (!out)
        return link;
    out->link = link;
    return out;
}

// ---------------------------------------------------------------------------
// Static assignments
// ---------------------------------------------------------------------------

namespace {

bool all_constant_bits(const vhdl_node_t *v)
{
    if (!v)
        return false;
    for (; v; v = v->next)
        if (!is_constant_kind(v) && v->kind != KIND_STATIC_VALUE)
            return false;
    return true;
}

// The bit offset of an element or slice target within its object (counted
// from the object's low bit) and its width; false when not static.
bool target_bits(vhdl_node_t *target, long *low, long *width)
{
    switch (target->kind) {
    case KIND_STATE:
        *low = 0;
        *width = (long)(state_high(target) - state_low(target) + 1);
        return true;
    case KIND_SLICE_NAME: {
        long base, w;
        if (!target_bits(indexed_prefix(target), &base, &w))
            return false;
        long long lo, hi;
        if (!meta_int_value(indexed_left(target), &lo) || !meta_int_value(indexed_right(target), &hi))
            return false;
        *low = base + (long)lo;
        *width = (long)(hi - lo + 1);
        return true;
    }
    case KIND_ARRAY_INDEX: {
        vhdl_node_t *prefix = indexed_prefix(target);
        // An ascending array is indexed through a Reverse of it: element
        // k counted from the reversed value's low end is element k from
        // the object's high end.
        bool turned = prefix && prefix->kind == KIND_REVERSE;
        if (turned)
            prefix = binary_left(prefix);
        long base, w;
        if (!prefix || !target_bits(prefix, &base, &w))
            return false;
        vhdl_node_t *layout = indexed_layout(target);
        long ew = layout ? (long)layout_width(layout) : 1, lb = layout ? (long)layout_low(layout) : 0;
        if (ew <= 0)
            ew = 1;
        long long a, b;
        if (!meta_int_value(indexed_left(target), &a))
            return false;
        b = a;
        if (indexed_right(target) && !meta_int_value(indexed_right(target), &b))
            return false;
        if (layout && layout_one_hot(layout) == ONE_HOT_MARK) {
            // A one-hot code selects the element of its set bit, as a read
            // of it does.
            auto set_bit = [](long long code) {
                long long k = 0;
                while (k < 62 && code && !((code >> k) & 1))
                    k++;
                return k;
            };
            a = set_bit(a);
            b = set_bit(b);
        }
        long long lo = a < b ? a : b, hi = a < b ? b : a;
        *low = turned ? base + w - (long)((hi - lb + 1) * ew) : base + (long)((lo - lb) * ew);
        *width = (long)((hi - lo + 1) * ew);
        return true;
    }
    case KIND_REVERSE:
        vhdl_internal("merge rev", target);
    default:
        return false;
    }
}

// The index of an object's value by bit is kept in the front record's
// static state (see static_single_bits_t) for as long as the object stays
// in its slot of the value watch.
bool single_constant_bit(const vhdl_node_t *e)
{
    return e->kind == KIND_CONSTANT_NODE && (long)const_node_high(e) <= 0 && !e->link;
}

void single_bits_forget_all()
{
    for (int k = 0; k < OBJECT_VALUE_WATCH_SLOTS; k++) {
        statics().value_watch[k] = nullptr;
        statics().single_bits[k] = static_single_bits_t();
    }
    statics().single_bits_next_slot = 0;
}

// The index of the object's value: the one kept while it holds, or a new
// one when every node of the value is a single constant bit; null (nothing
// kept) otherwise.
// The index kept of the object's value in that form, if any; a slot that
// no longer describes the value is freed.
static_single_bits_t *kept_index(vhdl_symbol_t *s, bool words)
{
    vhdl_node_t *list = object_value(s);
    for (int k = 0; k < OBJECT_VALUE_WATCH_SLOTS; k++)
        if (statics().value_watch[k] == s) {
            if (statics().single_bits[k].head == list && statics().single_bits[k].words == words)
                return &statics().single_bits[k];
            statics().value_watch[k] = nullptr;
        }
    return nullptr;
}

static_single_bits_t *new_index(vhdl_symbol_t *s, bool words, std::vector<vhdl_node_t *> &&bits, long marked);

static_single_bits_t *single_bits_index(vhdl_symbol_t *s)
{
    if (static_single_bits_t *kept = kept_index(s, false))
        return kept;
    vhdl_node_t *list = object_value(s);
    std::vector<vhdl_node_t *> bits;
    long marked = 0;
    for (vhdl_node_t *e = list; e; e = e->next) {
        if (!single_constant_bit(e))
            return nullptr;
        bits.push_back(e);
        if (const_node_mark(e) != 0)
            marked++;
    }
    return new_index(s, false, std::move(bits), marked);
}

// An index in a slot of its own (a free one first: a value written since
// frees its slot, so the temporaries of the calls in a loop's body do not
// push out the table the loop fills).
static_single_bits_t *new_index(vhdl_symbol_t *s, bool words, std::vector<vhdl_node_t *> &&bits, long marked)
{
    int k = 0;
    while (k < OBJECT_VALUE_WATCH_SLOTS && statics().value_watch[k])
        k++;
    if (k == OBJECT_VALUE_WATCH_SLOTS) {
        k = statics().single_bits_next_slot;
        statics().single_bits_next_slot = (k + 1) % OBJECT_VALUE_WATCH_SLOTS;
    }
    statics().value_watch[k] = s;
    statics().single_bits[k].head = bits.empty() ? nullptr : bits[0];
    statics().single_bits[k].words = words;
    statics().single_bits[k].bits = std::move(bits);
    statics().single_bits[k].marked = marked;
    return &statics().single_bits[k];
}

// merge_value where the object's value is a chain of single constant bits
// with a metalogical one (a 'U' of an element not yet assigned) outside the
// bits replaced, and the value is constant: the chain then neither packs
// nor changes under evaluation, so the replaced bits are swapped in place.
// False (nothing touched) otherwise.
bool splice_single_bits(vhdl_symbol_t *s, long low, long width, vhdl_node_t *value, const vhdl_node_t *at)
{
    for (const vhdl_node_t *e = value; e; e = e->next)
        if (e->kind != KIND_CONSTANT_NODE || e->link)
            return false;
    static_single_bits_t *index = single_bits_index(s);
    if (!index)
        return false;
    std::vector<vhdl_node_t *> &bits = index->bits;
    long count = (long)bits.size();
    if (width <= 0 || low < 0 || count < low + width)
        return false;
    // Whether a metalogical bit stays outside the replaced ones.
    long marked_inside = 0;
    for (long i = low; i < low + width; i++)
        if (const_node_mark(bits[(size_t)i]) != 0)
            marked_inside++;
    if (index->marked == marked_inside)
        return false;
    std::vector<vhdl_node_t *> fresh = split_bits(bitblast(value));
    // The replaced bits go in order, each followed by its replacement (or a
    // 0 past the end of the value), as the general splice frees and makes
    // them.
    vhdl_node_t *tail = low > 0 ? bits[(size_t)(low - 1)] : nullptr;
    vhdl_node_t *after = bits[(size_t)(low + width - 1)]->next;
    bool still_single = true;
    for (long i = 0; i < width; i++) {
        vhdl_node_t *e = bits[(size_t)(low + i)];
        e->next = nullptr;
        node_dispose(e);
        vhdl_node_t *b;
        if (i < (long)fresh.size()) {
            b = fresh[(size_t)i];
            fresh[(size_t)i] = nullptr;
        } else {
            b = node_bit_const(0, at);
        }
        if (tail)
            tail->next = b;
        tail = b;
        bits[(size_t)(low + i)] = b;
        still_single = still_single && single_constant_bit(b);
    }
    tail->next = after;
    for (vhdl_node_t *&b : fresh) {
        node_dispose(b);
        b = nullptr;
    }
    // Evaluating the chain left this word as it does.
    front().eval_all_constant = 0;
    vhdl_node_t *head = bits[0];
    long marked = index->marked - marked_inside;
    for (long i = low; i < low + width; i++)
        if (const_node_mark(bits[(size_t)i]) != 0)
            marked++;
    // Writing the value forgets the index; it is kept on when it still
    // describes the value.
    int slot = (int)(index - statics().single_bits);
    set_object_value(s, head);
    if (still_single) {
        statics().value_watch[slot] = s;
        index->head = head;
        index->marked = marked;
    }
    return true;
}

// A word as pack_const_bits makes it, of high + 1 bits: nothing but its
// value and width.
bool packed_word(const vhdl_node_t *e, long high)
{
    if (e->kind != KIND_CONSTANT_NODE || e->link || const_node_type(e) || const_node_status(e) || const_node_flags(e) ||
        e->w[5].v || e->w[6].v || e->w[7].v || (long)const_node_high(e) != high)
        return false;
    uint32_t mask = high >= 31 ? 0xffffffffu : ((1u << (high + 1)) - 1);
    return const_node_bits(e) == (intptr_t)(int32_t)((uint32_t)const_node_bits(e) & mask);
}

// The words of the object's value when it is two words or more as
// pack_const_bits leaves a list of plain constant bits: 32 bits each, the
// last one 1 to 32.
static_single_bits_t *plain_words_index(vhdl_symbol_t *s)
{
    if (static_single_bits_t *kept = kept_index(s, true))
        return kept;
    std::vector<vhdl_node_t *> words;
    for (vhdl_node_t *e = object_value(s); e; e = e->next) {
        long high = e->kind == KIND_CONSTANT_NODE ? (long)const_node_high(e) : -1;
        if (!packed_word(e, e->next ? 31 : high < 0 || high > 31 ? 31 : high))
            return nullptr;
        words.push_back(e);
    }
    if (words.size() < 2)
        return nullptr;
    return new_index(s, true, std::move(words), 0);
}

// merge_value where the object's value is words of plain constant bits as
// pack_const_bits makes them and the value assigned is plain constants:
// the general splice cuts the words holding replaced bits into bits,
// evaluates the list (which leaves plain constants as they are) and packs it
// again into the same words, each placed where its first bit stands; the
// words holding replaced bits are made again here alone. Not while copies
// take a fixed position (the packing would give it to every word). False
// (nothing touched) otherwise.
bool splice_plain_words(vhdl_symbol_t *s, long low, long width, vhdl_node_t *value, const vhdl_node_t *at)
{
    if (front().node_fixed_position || width <= 0 || low < 0)
        return false;
    for (const vhdl_node_t *e = value; e; e = e->next)
        if (e->kind != KIND_CONSTANT_NODE || e->link || const_node_mark(e) != 0)
            return false;
    static_single_bits_t *index = plain_words_index(s);
    if (!index)
        return false;
    std::vector<vhdl_node_t *> &words = index->bits;
    long last_bits = (long)const_node_high(words.back()) + 1;
    long total = 32 * (long)(words.size() - 1) + last_bits;
    if (low + width > total)
        return false;
    std::vector<vhdl_node_t *> fresh = split_bits(bitblast(value));
    for (long k = low / 32; k <= (low + width - 1) / 32; k++) {
        vhdl_node_t *old = words[(size_t)k];
        long start = 32 * k, bits = k + 1 == (long)words.size() ? last_bits : 32;
        uint32_t v = (uint32_t)const_node_bits(old);
        const vhdl_node_t *first = old;
        for (long b = 0; b < bits; b++) {
            long i = start + b - low;
            if (i < 0 || i >= width)
                continue;
            uint32_t bit = i < (long)fresh.size() ? (uint32_t)const_node_bits(fresh[(size_t)i]) & 1 : 0;
            v = (v & ~(1u << b)) | (bit << b);
            if (b == 0)
                first = i < (long)fresh.size() ? fresh[(size_t)i] : at;
        }
        vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, first);
        set_const_node_bits(c, (intptr_t)(int32_t)(v & (bits >= 32 ? 0xffffffffu : ((1u << bits) - 1))));
        set_const_node_high(c, bits - 1);
        c->next = old->next;
        old->next = nullptr;
        if (k > 0)
            words[(size_t)(k - 1)]->next = c;
        node_dispose(old);
        words[(size_t)k] = c;
    }
    for (vhdl_node_t *&b : fresh) {
        node_dispose(b);
        b = nullptr;
    }
    front().eval_all_constant = 0;
    int slot = (int)(index - statics().single_bits);
    set_object_value(s, words[0]);
    statics().value_watch[slot] = s;
    index->head = words[0];
    return true;
}

} // namespace

void merge_value(vhdl_node_t *target, vhdl_node_t *value)
{
    vhdl_symbol_t *s = static_object_symbol(target);
    if (!s) {
        node_dispose(value);
        return;
    }
    if (!object_value(s) || target->kind == KIND_STATE) {
        node_dispose(object_value(s));
        set_object_value(s, value);
        return;
    }
    long low, width;
    if (!target_bits(target, &low, &width)) {
        node_dispose(value);
        meta_set_static_class(s, 0);
        return;
    }
    if (splice_single_bits(s, low, width, value, target) || splice_plain_words(s, low, width, value, target))
        return;
    long total = bitblast_length(object_value(s));
    if (total < low) {
        node_dispose(value);
        vhdl_internal("merge_value() middle", target);
    }
    if (total < low + width) {
        node_dispose(value);
        vhdl_internal("merge_value() tail", target);
    }
    // The old value is consumed where it stands (a copy would cost the
    // whole object per element assigned).
    vhdl_node_t *head = splice_bits(object_value(s), low, width, value, target);
    set_object_value(s, nullptr);
    vhdl_symbol_t *type = object_type(s);
    head = pack_const_bits(eval(head));
    if (single_constant(head) && meta_is_type(type))
        set_const_node_type(head, type);
    set_object_value(s, head);
}

void report_assertion_text(vhdl_node_t *condition, vhdl_node_t *severity, vhdl_node_t *report,
                           const vhdl_node_t *location, int report_flag)
{
    (void)condition;
    long long level = 2;
    if (severity)
        meta_int_value(severity, &level);
    static const char *const forms[] = {"%s NOTE : %s", "%s WARNING : %s", "%s ERROR : %s", "%s FAILURE : %s"};
    if (level < 0 || level > 3)
        level = 2;
    char *text = nullptr;
    if (report) {
        vhdl_node_t *value = meta_is_static(report) ? meta_static_value(node_dup(report)) : nullptr;
        text = value ? bits_to_string(value) : nullptr;
        node_dispose(value);
    }
    std::string message = forms[level];
    std::string kind = report_flag ? "REPORT" : "ASSERT";
    std::string body = text && *text ? text : (report && text ? "" : "Assertion Violation");
    if (!report)
        body = "Assertion Violation";
    std::free(text);
    // The texts are outside input: build them without a fixed buffer.
    std::string out;
    size_t at = message.find("%s");
    out = message.substr(0, at) + kind;
    size_t second = message.find("%s", at + 2);
    out += message.substr(at + 2, second - at - 2) + body;
    report_assertion(out.c_str(), location, report_flag, (int)level);
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

namespace {

vhdl_node_t *statement(vhdl_node_t *n);

bool is_plain_object(vhdl_node_t *n)
{
    switch (n->kind) {
    case KIND_STATE:
        return true;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        return meta_is_static(indexed_left(n)) && (!indexed_right(n) || meta_is_static(indexed_right(n))) &&
               indexed_prefix(n) && is_plain_object(indexed_prefix(n));
    case KIND_TYPE_CONVERSION: case KIND_REVERSE: {
        vhdl_node_t *operand = n->kind == KIND_REVERSE ? binary_left(n) : conversion_operand(n);
        return operand && is_plain_object(operand);
    }
    default:
        return false;
    }
}

vhdl_node_t *drop(vhdl_node_t *n)
{
    node_dispose(n);
    return nullptr;
}

// Generics and constants: the value becomes the symbol's static value.
vhdl_node_t *constant_declaration_value(vhdl_node_t *n, vhdl_symbol_t *s)
{
    vhdl_node_t *value = assign_value(n);
    set_assign_value(n, nullptr);
    // A constant declared with an unconstrained array type takes its
    // bounds from its value; a value computed by a function has them only
    // now that the call is expanded.
    vhdl_symbol_t *value_type = value ? type_symbol(value) : nullptr;
    vhdl_node_t *v = value && meta_is_static(value) ? meta_static_value(value) : value;
    for (vhdl_node_t *b = v; b; b = b->next)
        if (!is_constant_kind(b) && b->kind != KIND_STATIC_VALUE) {
            node_dispose(v);
            report_fatal_error_ss(0, 434, token_name(s->kind), s->name, n);
        }
    if (!v)
        report_fatal_error_ss(0, 434, token_name(s->kind), s->name, n);
    vhdl_symbol_t *type = object_type(s);
    if (meta_is_type(type) && meta_type_class(type) == CLASS_ARRAY && (is_uncons(type) || !settled(type)) &&
        meta_is_type(value_type) && meta_type_class(value_type) == CLASS_ARRAY && settled(value_type) &&
        !is_uncons(value_type)) {
        set_object_type(s, type = value_type);
        int low = width_lobit(type);
        set_object_low(s, low);
        set_object_high(s, low + width_type(type) - 1);
    }
    if (single_constant(v) && meta_is_type(type) && is_scalar_class(meta_type_class(type)) &&
        meta_type_class(type) != CLASS_FLOATING && !width_is_enum_enc(type, nullptr)) {
        long long x = (long long)(int32_t)const_node_bits(v);
        if (x < type_low(type) || x > type_high(type)) {
            node_dispose(v);
            vhdl_fatal(s->kind == KIND_GENERIC ? message_number<0>(435) : message_number<0>(436), n);
        }
    }
    if (single_constant(v) && meta_is_type(type)) {
        set_const_node_type(v, type);
        int w = width_type(type);
        if (w > 0 && w <= 32)
            set_const_node_high(v, w - 1);
    }
    node_dispose(object_value(s));
    set_object_value(s, v);
    s->value_as_read = true;
    return drop(n);
}

void stop_static(vhdl_symbol_t *s)
{
    meta_set_static_class(s, 0);
    if (s->kind == KIND_CONSTANT_PARAMETER)
        s->kind = KIND_VARIABLE;
}

// An object whose array type was constrained by a value whose bounds were
// not known when the call was expanded (its index still spans the whole
// integer) takes the type of the value assigned to it, now settled; the
// value's turn follows the settled direction. Returns the object's type.
vhdl_symbol_t *settle_type(vhdl_node_t *n, vhdl_symbol_t *object)
{
    if (!object)
        return nullptr;
    vhdl_symbol_t *type = object_type(object);
    vhdl_node_t *value = assign_value(n);
    // A Reverse put around the value for the old type's direction carries
    // that type; the value's own is beneath it.
    vhdl_node_t *inner = value && value->kind == KIND_REVERSE ? binary_left(value) : value;
    vhdl_symbol_t *vt = inner ? type_symbol(inner) : nullptr;
    if (!meta_is_type(type) || settled(type) || meta_type_class(type) != CLASS_ARRAY ||
        meta_type_class(vt) != CLASS_ARRAY || !settled(vt) || is_uncons(vt))
        return type;
    // Inside an inlined body a value assigned to an ascending array is
    // turned; the turn follows the settled type's direction.
    bool turned = value->kind == KIND_REVERSE;
    bool ascending = type_direction(index_type(vt)) == TOK_TO;
    if (turned != ascending) {
        if (value->kind == KIND_REVERSE) {
            vhdl_node_t *inner = binary_left(value);
            set_binary_left(value, nullptr);
            node_dispose(value);
            set_assign_value(n, inner);
        } else {
            vhdl_node_t *r = node_new_at(KIND_REVERSE, value);
            set_binary_left(r, value);
            set_binary_right(r, node_int_const(width_type(element_type(vt)) - 1, value));
            set_binary_resolved(r, vt);
            set_assign_value(n, r);
        }
    }
    set_object_type(object, vt);
    int low = width_lobit(vt);
    set_object_low(object, low);
    set_object_high(object, low + width_type(vt) - 1);
    return vt;
}

vhdl_node_t *assignment(vhdl_node_t *n)
{
    vhdl_node_t *value = word(assign_value_slot(n));
    vhdl_node_t *target = assign_target(n);
    if (n->kind == KIND_RETURN) {
        vhdl_symbol_t *result = target && target->kind == KIND_STATE ? state_symbol(target) : nullptr;
        n->kind = TOK_ASSIGN;
        // The first return kept gives the length of a result that the
        // expansion sized by the first return written (if wide then return
        // v & v; end if; return v;).
        if (result && value && take_result_sized_by_a_return(result)) {
            vhdl_symbol_t *vt = type_symbol(value), *rt = object_type(result);
            if (meta_is_type(vt) && settled(vt) && !is_uncons(vt) && meta_type_class(vt) == CLASS_ARRAY &&
                meta_is_type(rt) && settled(rt) && !is_uncons(rt) && meta_type_class(rt) == CLASS_ARRAY &&
                width_type(vt) != width_type(rt))
                set_object_type(result, vt);
        }
        vhdl_symbol_t *type = settle_type(n, result);
        if (meta_is_type(type) && settled(type) && !is_uncons(type)) {
            int low = width_lobit(type);
            set_object_low(result, low);
            set_object_high(result, low + width_type(type) - 1);
        }
    }
    // An element assigned through an index that is not static, as the whole
    // target or as the prefix of the part assigned (a(k)(1), a(k)(3 downto 0),
    // a(k).f): the assignment is spread over the elements, each guarded by a
    // comparison with the index.
    for (vhdl_node_t *t = target; t && (t->kind == KIND_ARRAY_INDEX || t->kind == KIND_SELECTED_NAME);) {
        if (t->kind == KIND_SELECTED_NAME) {
            t = selected_prefix(t);
            continue;
        }
        vhdl_node_t *prefix = indexed_prefix(t);
        if (!indexed_right(t) && !indexed_layout(t)) {
            word(indexed_left_slot(t));
            vhdl_node_t *index = indexed_left(t);
            // A range there is a slice (y(8*k+7 downto 8*k)), not an element:
            // its bounds are checked where the target is normalised.
            bool range = index && (index->kind == KIND_RANGE ||
                                   (index->kind == KIND_STATIC_VALUE && meta_is_type(static_value_type(index))));
            if (index && !range && !meta_is_static(index) && prefix &&
                meta_type_class(type_symbol(prefix)) == CLASS_ARRAY)
                return meta_dynamic_index(n, t);
        }
        t = prefix;
    }
    if (target && target->kind == KIND_STATE && state_symbol(target) &&
        (state_symbol(target)->kind == KIND_VARIABLE || state_symbol(target)->kind == KIND_CONSTANT_PARAMETER))
        settle_type(n, state_symbol(target));
    value = assign_value(n);
    target = word(assign_target_slot(n), true);
    if (!target || !value)
        return n;
    vhdl_symbol_t *tt = type_symbol(target), *vt = type_symbol(value);
    bool known = settled(tt) && settled(vt);
    if (known && twos(vt)) {
        int th = operator_result_high_bit(target, 1), vh = operator_result_high_bit(value, 1);
        if (vh < th) {
            vhdl_node_t *x = node_new_at(KIND_SXT, value);
            set_binary_left(x, value);
            set_binary_right(x, node_int_const(th + 1, value));
            set_binary_resolved(x, vt);
            set_binary_high_word(x, given_high(th));
            assign_value_slot(n) = value = x;
        }
    }
    if (known)
        check_lengths(target, value, n);
    int tc = meta_type_class(tt);
    if ((tc == CLASS_PHYSICAL || tc == CLASS_INTEGER) && !front().predefined_operations && meta_is_static(value)) {
        vhdl_node_t *v = meta_static_value(node_dup(value));
        if (single_constant(v) && !width_is_enum_enc(tt, nullptr)) {
            long long x = (long long)(int32_t)const_node_bits(v);
            if (x < type_low(tt) || x > type_high(tt))
                vhdl_error(271, n);
        }
        node_dispose(v);
    }
    vhdl_symbol_t *s = static_object_symbol(target);
    if (!s)
        return n;
    if (s->kind == KIND_GENERIC || s->kind == KIND_CONSTANT)
        return constant_declaration_value(n, s);
    // A part assigned first would merge into a value the process may have
    // changed since; a whole assignment makes later reads see this activation.
    if (statics().held_variables.count(s) && !statics().written_variables.count(s)) {
        if (target->kind != KIND_STATE) {
            stop_static(s);
            return n;
        }
        statics().written_variables.insert(s);
    }
    if (meta_declared_level(s) == statics().meta_level && meta_is_static(value)) {
        vhdl_node_t *v = meta_static_value(node_dup(value));
        if (target->kind == KIND_STATE && front().encode_enum_values)
            v = position_to_code(v, object_type(s));
        if (all_constant_bits(v)) {
            // What may be read where the paths of an open exit join again
            // stops being static there: the process's own variables, and
            // those of a call begun before the exit. The parameters and the
            // result of a call are read on the path of the call alone.
            long first = statics().first_static_epoch.emplace(s, statics().exits_opened).first->second;
            bool own = s->name && !front().elab_local_path.empty() &&
                       std::strncmp(s->name, front().elab_local_path.c_str(), front().elab_local_path.size()) == 0 &&
                       !std::strchr(s->name + front().elab_local_path.size(), '/');
            if (meta_role(s) != MODE_RESULT && s->kind != KIND_CONSTANT_PARAMETER)
                for (static_open_exit_t &e : statics().open_exits)
                    if ((own || first < e.epoch) &&
                        std::find(e.assigned.begin(), e.assigned.end(), s) == e.assigned.end())
                        e.assigned.push_back(s);
            if (single_constant(v) && meta_is_type(object_type(s)) && target->kind == KIND_STATE)
                set_const_node_type(v, object_type(s));
            if (target->kind == KIND_STATE) {
                node_dispose(object_value(s));
                set_object_value(s, v);
            } else {
                merge_value(target, v);
            }
            if (s->kind == KIND_CONSTANT_PARAMETER)
                return drop(n);
            return n;
        }
        node_dispose(v);
    }
    stop_static(s);
    return n;
}

// The chosen branch of a static IF or CASE, in the statement's place.
vhdl_node_t *take_statements(vhdl_node_t *n, vhdl_node_t *&branch)
{
    vhdl_node_t *chosen = branch;
    branch = nullptr;
    node_dispose(n);
    return meta_statements(chosen);
}

// A constant left by 'event or 'stable: its value is no fact about the
// design, only a mark for register inference.
bool edge_mark_node(vhdl_node_t *n, void *)
{
    if (n->kind != KIND_CONSTANT_NODE)
        return false;
    int mark = const_node_mark(n);
    return mark == CONST_FLAG_EVENT || mark == CONST_FLAG_STABLE;
}

vhdl_node_t *if_statement(vhdl_node_t *n)
{
    vhdl_node_t *cond = word(if_condition_slot(n));
    long long v;
    // A condition made of edge marks alone is not chosen here: the branch
    // taken would hide a clock without a level signal, or combinational
    // logic that depends on the attribute, from the checks that refuse them.
    if (cond && !node_walk_any(cond, edge_mark_node, nullptr) && meta_int_value(cond, &v))
        return take_statements(n, (v & 1) ? if_then_part_slot(n) : if_else_part_slot(n));
    statics().meta_level++;
    statics().meta_branch_level++;
    set_if_then_part(n, meta_statements(if_then_part(n)));
    set_if_else_part(n, meta_statements(if_else_part(n)));
    statics().meta_level--;
    statics().meta_branch_level--;
    return n;
}

vhdl_node_t *case_statement(vhdl_node_t *n)
{
    vhdl_node_t *selector = word(case_selector_slot(n));
    for (vhdl_node_t *a = case_alternatives(n); a; a = a->link)
        if (a->kind == KIND_WHEN || a->kind == KIND_DC_CASE)
            set_when_choices(a, expression_list(when_choices(a), false));
    vhdl_node_t *before = nullptr;
    bool is_static = selector && meta_is_static(selector);
    if (selector && !is_static && !is_plain_object(selector)) {
        vhdl_node_t *t = new_typed_cond_variable(selector);
        vhdl_node_t *ref = meta_expression(t, true);
        before = meta_assignment(node_dup(ref), selector, n);
        set_case_selector(n, ref);
    }
    case_to_when(n);
    if (case_selector(n))
        vhdl_internal("Bad otherw in meta", n);
    if (is_static) {
        vhdl_node_t **slot = &case_alternatives_slot(n);
        for (vhdl_node_t *a = *slot; a; slot = &a->link, a = a->link) {
            long long v;
            if (meta_int_value(when_choices(a), &v) && v != 0) {
                vhdl_node_t *chosen = when_body(a);
                set_when_body(a, nullptr);
                node_dispose(n);
                return meta_statements(chosen);
            }
        }
        return drop(n);
    }
    statics().meta_level++;
    statics().meta_branch_level++;
    for (vhdl_node_t *a = case_alternatives(n); a; a = a->link)
        set_when_body(a, meta_statements(when_body(a)));
    statics().meta_level--;
    statics().meta_branch_level--;
    if (before) {
        before->link = n;
        return before;
    }
    return n;
}

bool is_next_of(const vhdl_node_t *leave, const vhdl_symbol_t *label)
{
    vhdl_symbol_t *l = leave_label(leave);
    return l == label;
}

// Whether a run-time exit opened since the label of `n` was entered may
// skip `n` and go on inside what `n` leaves: then `n` is not always taken
// where it stands (a next before an exit of the same loop body sends the
// iteration on to the next one). An open exit that leaves at least what `n`
// leaves is harmless: when taken, nothing `n` would skip runs either. The
// loop of a next without a label is not known here: never harmless.
bool skipped_by_open_exit(const vhdl_node_t *n)
{
    auto target = statics().label_levels.find(leave_label(n));
    if (target == statics().label_levels.end())
        return true;
    bool n_next = leave_is_next(n) == 1;
    for (const static_open_exit_t &e : statics().open_exits) {
        if (e.epoch <= target->second.exits_before)
            continue;
        auto other = e.label ? statics().label_levels.find(e.label) : statics().label_levels.end();
        if (other == statics().label_levels.end() || std::strcmp(e.label->name, "_next") == 0)
            return true;
        long mine = target->second.order, theirs = other->second.order;
        // An exit leaves its whole label; a next only the current iteration
        // of its loop, which holds an exit of an inner loop but not one of
        // its own loop.
        bool covers = e.next && !n_next ? theirs < mine : theirs <= mine;
        if (!covers)
            return true;
    }
    return false;
}

vhdl_node_t *leave(vhdl_node_t *n)
{
    vhdl_node_t *cond = leave_condition_slot(n) = expression_list(leave_condition(n), false);
    vhdl_symbol_t *label = leave_label(n);
    int entered = label ? meta_label_level(label) : -1;
    bool is_static = true;
    long long v = 1;
    for (vhdl_node_t *c = cond; c; c = c->link) {
        long long x;
        if (!meta_int_value(c, &x)) {
            is_static = false;
            break;
        }
        v = v && (x & 1);
    }
    // An exit resolves where its label was entered: not inside a branch
    // taken at run time, nor after a run-time exit that may skip it and
    // stay inside its label.
    if (entered != statics().meta_branch_level || !is_static || (v && skipped_by_open_exit(n))) {
        statics().open_exits.push_back(static_open_exit_t{label, leave_is_next(n) == 1, {}, ++statics().exits_opened});
        return n;
    }
    if (!v)
        return drop(n);
    meta_clear_pending();
    statics().meta_pending = n;
    return nullptr;
}

vhdl_node_t *label_statement(vhdl_node_t *n)
{
    vhdl_symbol_t *label = label_node_symbol(n);
    if (label)
        meta_set_label_level(label, statics().meta_branch_level);
    set_label_node_statement(n, meta_statements(label_node_statement(n)));
    if (statics().meta_pending && is_next_of(statics().meta_pending, label))
        meta_clear_pending();
    meta_join_exits(label, false, 0);
    return n;
}

vhdl_node_t *assertion(vhdl_node_t *n)
{
    if (statics().meta_level > 0 || !statics().open_exits.empty())
        return drop(n);
    vhdl_node_t *cond = word(assert_condition_slot(n));
    long long v;
    if (cond && meta_int_value(cond, &v) && (v & 1) == 0) {
        word(assert_report_slot(n));
        word(assert_severity_slot(n));
        report_assertion_text(cond, assert_severity(n), assert_report(n), n, (int)assert_is_report(n));
    }
    return drop(n);
}

void clear_formal_marks(vhdl_node_t *list)
{
    for (vhdl_node_t *a = list; a; a = a->link) {
        vhdl_node_t *t = (a->kind == TOK_ASSIGN || a->kind == KIND_RETURN) ? assign_target(a) : nullptr;
        vhdl_symbol_t *s = t && t->kind == KIND_STATE ? state_symbol(t) : nullptr;
        if (s && s->kind != KIND_SIGNAL && s->kind != KIND_CONSTANT && s->kind != KIND_GENERIC)
            stop_static(s);
    }
}

// Fixes a declared object's width and initial value; an initial value the
// declaration processing left as an expression (a default value written
// as an attribute of the type) is statically elaborated here.
void declare(vhdl_node_t *d, int flag)
{
    vhdl_symbol_t *s = decl_symbol(d);
    if (!s)
        return;
    // A subtype whose range names objects without a value yet (the formals
    // of a subprogram the range was written in) keeps its bounds.
    if (s->kind == KIND_TYPE && is_scalar_class_code(meta_type_class(s)) &&
        (!values_known(decl_init(d)) || !values_known(type_range(s))))
        return;
    // An object whose array type has no constraint yet keeps the bit range
    // it was given when it was mapped.
    if (s->kind != KIND_TYPE && meta_is_type(object_type(s)) && !settled(object_type(s)))
        return;
    // Settled since (a formal of a call in a loop keeps its symbol from one
    // copy of the body to the next, and the value assigned in the first
    // settled its type), the object takes the default of the type it has
    // now: the default written for the type it had spans the whole integer.
    if (vhdl_node_t *assign = s->kind != KIND_TYPE ? decl_init(d) : nullptr) {
        vhdl_node_t *v = assign_value(assign);
        vhdl_node_t *prefix = v && v->kind == KIND_ATTRIBUTE && attr_code(v) == ATTR_INIT ? attr_prefix(v) : nullptr;
        vhdl_symbol_t *written = prefix && prefix->kind == KIND_TYPE ? type_mark_type(prefix) : nullptr;
        if (written && written != object_type(s) && !settled(written)) {
            node_dispose(v);
            set_assign_value(assign, nullptr);
        }
    }
    width_symbol(d, flag);
    // An initial value is computed once, before the first activation.
    statics().declaring++;
    struct undo_t {
        ~undo_t() { statics().declaring--; }
    } undo;
    if (s->kind != KIND_VARIABLE && s->kind != KIND_SIGNAL && s->kind != KIND_CONSTANT_PARAMETER &&
        s->kind != KIND_CONSTANT && s->kind != KIND_GENERIC)
        return;
    vhdl_node_t *init = object_value(s);
    if (init && all_constant_bits(init)) {
        turn_folded_value(s);
        return;
    }
    if (!init)
        return;
    s->value_as_read = true;
    init = meta_expression(init, false);
    if (meta_is_static(init)) {
        vhdl_symbol_t *type = object_type(s);
        init = meta_static_value(init);
        if (single_constant(init) && meta_is_type(type))
            set_const_node_type(init, type);
    }
    set_object_value(s, init);
}

vhdl_node_t *connection_list(vhdl_node_t *list)
{
    // The declarations of the formals have done their work once their
    // symbols are fixed: only the bindings stay in the list.
    vhdl_node_t *kept = nullptr, **tail = &kept;
    for (vhdl_node_t *d = list; d;) {
        vhdl_node_t *link = d->link;
        d->link = nullptr;
        if (d->kind == KIND_DECLARATION) {
            declare(d, 1);
            node_dispose(d);
        } else {
            *tail = d;
            tail = &d->link;
        }
        d = link;
    }
    return meta_statements(kept);
}

std::string upper(const char *text)
{
    std::string s = text ? text : "";
    for (char &c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

void parameter_string(vhdl_node_t *n)
{
    vhdl_node_t *calls = opi_control(n);
    if (!calls || calls->kind != KIND_MACRO_CALL)
        return;
    std::string text;
    for (vhdl_node_t *c = calls; c; c = c->link) {
        if (c->kind != KIND_MACRO_CALL)
            continue;
        vhdl_symbol_t *attribute = macro_call_attribute(c);
        vhdl_symbol_t *type = macro_call_type(c);
        vhdl_node_t *value = meta_expression(node_dup(macro_call_value(c)), false);
        value = value ? meta_static_value(value) : nullptr;
        std::string piece;
        std::string name = upper(attribute ? attribute->name : "");
        if (meta_is_type(type) && (type == std_type_string() || root_base_type(type) == std_type_string())) {
            char *s = bits_to_string(value);
            piece = name + "=\"" + (s ? s : "") + "\"";
            std::free(s);
        } else {
            long v = single_constant(value) ? (long)(int32_t)const_node_bits(value) : (long)bits_value(value);
            piece = name + "=" + std::to_string(v);
        }
        node_dispose(value);
        text = text + ";" + piece;
    }
    node_dispose(calls);
    opi_control(n) = nullptr;
    std::free(opi_parameters(n));
    opi_parameters(n) = dup_string(text.c_str());
    // Only the first binding of the second operand is an input; for a
    // multiplexer the last one (the select) becomes the control.
    vhdl_node_t *first = nullptr;
    for (vhdl_node_t *a = opi_second_inputs(n); a; a = a->link)
        if (a->kind == TOK_ASSIGN) {
            first = a;
            break;
        }
    if (first) {
        vhdl_node_t *rest = first->link;
        first->link = nullptr;
        vhdl_node_t *last = nullptr;
        for (vhdl_node_t *a = rest; a; a = a->link)
            if (a->kind == TOK_ASSIGN)
                last = a;
        if (last && opi_model_name(n) && std::strcmp(opi_model_name(n), "_MUX_U") == 0) {
            opi_control(n) = assign_value(last);
            set_assign_value(last, nullptr);
        }
        node_dispose(rest);
    }
}

vhdl_node_t *operator_instance(vhdl_node_t *n)
{
    clear_formal_marks(opi_first_inputs(n));
    clear_formal_marks(opi_second_inputs(n));
    clear_formal_marks(opi_dependencies(n));
    opi_first_inputs(n) = connection_list(opi_first_inputs(n));
    opi_second_inputs(n) = connection_list(opi_second_inputs(n));
    opi_dependencies(n) = connection_list(opi_dependencies(n));
    opi_outputs(n) = connection_list(opi_outputs(n));
    parameter_string(n);
    return n;
}

vhdl_node_t *statement(vhdl_node_t *n)
{
    switch (n->kind) {
    case TOK_ASSIGN: case KIND_RETURN:
        case_note_assignment(n);
        return assignment(n);
    case KIND_IF_STATEMENT:
        return if_statement(n);
    case KIND_CASE_STATEMENT:
        return case_statement(n);
    case KIND_LEAVE:
        return leave(n);
    case KIND_LABEL:
        return label_statement(n);
    case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: case KIND_WHILE_LOOP:
        return meta_loop(n);
    case KIND_WAIT: {
        vhdl_node_t *cond = word(wait_condition_slot(n));
        if (cond && !meta_is_static(cond))
            statics().meta_level++;
        return n;
    }
    case KIND_ASSERTION:
        return assertion(n);
    case KIND_DECLARATION:
        declare(n, 0);
        if (statics().drop_declared && !decl_symbol(n)) {
            node_dispose(n);
            return nullptr;
        }
        return n;
    case KIND_WHEN: case KIND_DC_CASE:
        set_when_body(n, meta_statements(when_body(n)));
        return n;
    case KIND_OPERATOR_INSTANCE:
        return operator_instance(n);
    case KIND_REGISTER_ASSIGNMENT:
        word(assign_value_slot(n));
        word(assign_target_slot(n), true);
        return n;
    default:
        return meta_expression(n, false);
    }
}

} // namespace

vhdl_node_t *meta_statements(vhdl_node_t *list)
{
    int saved = statics().meta_level;
    vhdl_node_t *out = nullptr, *tail = nullptr;
    for (vhdl_node_t *s = list; s;) {
        vhdl_node_t *link = s->link;
        s->link = nullptr;
        vhdl_node_t *r = statement(s);
        if (r) {
            if (tail)
                tail->link = r;
            else
                out = r;
            tail = r;
            while (tail->link)
                tail = tail->link;
        }
        s = link;
        if (statics().meta_pending) {
            node_dispose(s);
            break;
        }
    }
    statics().meta_level = saved;
    return out;
}

namespace {

struct held_scan_t {
    std::unordered_set<const vhdl_symbol_t *> declared;
    std::unordered_set<const vhdl_symbol_t *> *assigned;
};

bool note_assigned(vhdl_node_t *n, void *arg)
{
    held_scan_t *scan = static_cast<held_scan_t *>(arg);
    if (n->kind == TOK_ASSIGN && assign_target(n))
        if (vhdl_symbol_t *s = static_object_symbol(assign_target(n)))
            if (scan->declared.count(s))
                scan->assigned->insert(s);
    return false;
}

// The process's own variables are named by the process's path alone; those
// of an inlined subprogram have the call's name after it.
void find_held_variables(vhdl_node_t *body)
{
    statics().held_variables.clear();
    statics().written_variables.clear();
    held_scan_t scan;
    scan.assigned = &statics().held_variables;
    const std::string &path = front().elab_local_path;
    for (vhdl_node_t *d = body; d; d = d->link) {
        vhdl_symbol_t *s = d->kind == KIND_DECLARATION ? decl_symbol(d) : nullptr;
        if (!s || s->kind != KIND_VARIABLE || !s->name || path.empty())
            continue;
        if (std::strncmp(s->name, path.c_str(), path.size()) == 0 && !std::strchr(s->name + path.size(), '/'))
            scan.declared.insert(s);
    }
    if (!scan.declared.empty())
        node_walk_any(body, note_assigned, &scan);
}

} // namespace

vhdl_node_t *meta(vhdl_node_t *tree)
{
    bool root = tree && tree == statics().root_statements;
    if (root)
        find_held_variables(tree);
    // Only the walk of a body goes on to its text; a value lowered
    // meanwhile keeps its declarations.
    struct drop_scope_t {
        bool saved = statics().drop_declared;
        ~drop_scope_t() { statics().drop_declared = saved; }
    } drop_scope;
    statics().drop_declared = root;
    vhdl_node_t *out = meta_statements(tree);
    if (tree && tree == statics().root_statements) {
        statics().held_variables.clear();
        statics().written_variables.clear();
    }
    return out;
}

long meta_exits_opened() { return statics().exits_opened; }

void meta_join_exits(vhdl_symbol_t *label, bool next, long opened_before)
{
    for (size_t i = 0; i < statics().open_exits.size();) {
        static_open_exit_t &e = statics().open_exits[i];
        // A next without a label belongs to the innermost loop it stands
        // in: only one opened since this loop's iteration began. A loop of
        // a call made after it (an operator's body) must not join it.
        bool unlabelled_next = e.label && std::strcmp(e.label->name, "_next") == 0 && e.epoch > opened_before;
        bool joins = next ? e.next && (e.label == label || unlabelled_next) : !e.next && e.label == label;
        if (!joins) {
            i++;
            continue;
        }
        for (vhdl_symbol_t *s : e.assigned) {
            stop_static(s);
        }
        statics().open_exits.erase(statics().open_exits.begin() + (long)i);
    }
}
