// Complex operators: what the bit-level evaluator cannot build by itself.
// Multiplications and divisions by powers of two become shifts, small
// constant tables indexed by one or two bits become gates, a two-way
// conditional signal assignment may become a multiplexer, and every other
// operator without a direct logic form becomes a call of a function of one
// of the built-in operator packages (inlined afterwards by inline_predef,
// which is where operator instances appear).
#include "vhdl/eval/lower_expand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "util/util.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

#include "vhdl/sema/alu_ops_texts.inc"

void (*analyse_source_file)(const char *path);

namespace {

expansion_state_t &expansion() { return front().expand; }

bool is_type(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }
bool twos_comp(vhdl_symbol_t *t) { return is_type(t) && width_twos_comp(t); }
bool one_hot(vhdl_symbol_t *t) { return is_type(t) && width_is_one_hot(t); }

bool is_plain_constant_chain(const vhdl_node_t *n)
{
    if (!n)
        return false;
    for (; n; n = n->next)
        if (n->kind != KIND_CONSTANT_NODE || const_node_mark(n) != 0)
            return false;
    return true;
}

// The bits a value spans: its high bit (bits - 1).
int value_high_bit(vhdl_node_t *x)
{
    if (!x)
        return 0;
    if (x->next) {
        int all = 0;
        int count = bits_count(x, -1, &all, nullptr, nullptr);
        return count > 0 ? count - 1 : 0;
    }
    if (x->kind == KIND_CONSTANT_NODE && const_node_high(x) >= 0)
        return (int)const_node_high(x);
    // A reference with a range of its own; a whole object by its type.
    if (x->kind == KIND_STATE && state_low(x) >= 0 && state_high(x) > state_low(x))
        return (int)(state_high(x) - state_low(x));
    vhdl_symbol_t *t = type_symbol(x);
    int w = is_type(t) ? width_type(t) : 1;
    return w > 0 ? w - 1 : 0;
}

bool is_binary_operator(int kind)
{
    switch (kind) {
    case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_LE: case TOK_LT: case TOK_EQ: case TOK_GE: case TOK_GT:
    case TOK_NE: case TOK_SLASH: case TOK_SLL: case TOK_SRL: case TOK_SLA: case TOK_SRA: case TOK_ROL: case TOK_ROR:
    case KIND_MOD: case KIND_REM: case TOK_POWER:
        return true;
    default:
        return false;
    }
}

bool is_ordering(int kind) { return kind == TOK_LE || kind == TOK_LT || kind == TOK_GE || kind == TOK_GT; }
bool is_shift(int kind) { return kind >= TOK_SLL && kind <= TOK_ROR; }

} // namespace

int complex_operator_high_bit(vhdl_node_t *op)
{
    int kind = op->kind;
    if (kind == KIND_ABS || kind == KIND_UMINUS) {
        if (unary_high_bit_given(op))
            return unary_high_bit(op);
        return value_high_bit(unary_operand(op));
    }
    if (binary_high_bit_given(op))
        return binary_high_bit(op);
    int l = value_high_bit(binary_left(op));
    if (is_shift(kind) || kind == TOK_SLASH || kind == KIND_MOD || kind == KIND_REM)
        return l;
    int r = value_high_bit(binary_right(op));
    return l > r ? l : r;
}

namespace {

vhdl_node_t *int_const(long v, const vhdl_node_t *at) { return node_int_const(v, at); }

vhdl_node_t *sign_extend(vhdl_node_t *x, int bits, const vhdl_node_t *at)
{
    vhdl_node_t *e = node_new_at(KIND_SXT, at);
    set_binary_left(e, x);
    set_binary_right(e, int_const(bits, at));
    set_binary_resolved(e, type_symbol(x));
    return e;
}

vhdl_node_t *zero_extend(vhdl_node_t *x, int bits, const vhdl_node_t *at)
{
    vhdl_node_t *e = node_new_at(KIND_ZXT, at);
    set_binary_left(e, x);
    set_binary_right(e, int_const(bits, at));
    set_binary_resolved(e, type_symbol(x));
    return e;
}

// The node takes the place of its operand x (freed shell, operand kept).
void become(vhdl_node_t *n, vhdl_node_t *x)
{
    vhdl_node_t *next_of_x = x->next;
    x->next = nullptr;
    std::memcpy(n->w, x->w, sizeof n->w);
    n->kind = x->kind;
    std::memset(x->w, 0, sizeof x->w);
    x->kind = KIND_DECLARATION;
    node_dispose(x);
    if (next_of_x) {
        vhdl_node_t *end = next_of_x;
        while (end->next)
            end = end->next;
        end->next = n->next;
        n->next = next_of_x;
    }
}

void become_constant(vhdl_node_t *n, long value, int high)
{
    vhdl_symbol_t *type = type_symbol(n);
    node_clear_payload(n);
    n->kind = KIND_CONSTANT_NODE;
    set_const_node_type(n, is_type(type) ? type : nullptr);
    set_const_node_bits(n, value);
    set_const_node_high(n, high);
}

bool contains_static_value(vhdl_node_t *tree)
{
    if (!tree)
        return false;
    return node_walk_any(
        tree, [](vhdl_node_t *n, void *) { return n->kind == KIND_STATIC_VALUE; }, nullptr);
}

vhdl_symbol_t *package_function(vhdl_scope_t *scope, const char *name, const vhdl_node_t *at)
{
    vhdl_symbol_t *f = scope ? symbol_lookup(scope, name, 0) : nullptr;
    if (!f || f->kind != KIND_SUBPROGRAM) {
        char text[96];
        std::snprintf(text, sizeof text, "No function defined for operator \"%s\"", name);
        vhdl_internal(text, at);
    }
    return f;
}

// The package scopes by name.
vhdl_scope_t *load_named(const char *name)
{
    if (std::strcmp(name, "unsigned") == 0)
        return load_operator_package(&expansion().package_unsigned, name, alu_package_unsigned);
    if (std::strcmp(name, "unsigned_arith") == 0)
        return load_operator_package(&expansion().package_unsigned_arith, name, alu_package_unsigned_arith);
    if (std::strcmp(name, "unsigned_arith_alu") == 0)
        return load_operator_package(&expansion().package_unsigned_arith_alu, name, alu_package_unsigned_arith_alu);
    if (std::strcmp(name, "signed") == 0)
        return load_operator_package(&expansion().package_signed, name, alu_package_signed);
    if (std::strcmp(name, "signed_arith") == 0) {
        load_named("unsigned_arith");
        return load_operator_package(&expansion().package_signed_arith, name, alu_package_signed_arith);
    }
    if (std::strcmp(name, "signed_arith_alu") == 0)
        return load_operator_package(&expansion().package_signed_arith_alu, name, alu_package_signed_arith_alu);
    return load_operator_package(&expansion().package_one_hot, name, alu_package_one_hot);
}

bool is_static_one(vhdl_node_t *x) { return is_plain_constant_chain(x) && bits_value(x) == 1; }

bool in_package(vhdl_scope_t *scope, vhdl_symbol_t *f)
{
    if (!scope || !f->name)
        return false;
    for (vhdl_symbol_t *s = symbol_lookup(scope, f->name, 0); s; s = s->homonym)
        if (s == f)
            return true;
    return false;
}

// Whether x is a call an arithmetic operator became: 1 when its package
// returns two's complement bits, 0 when unsigned ones, -1 for anything else.
int operator_call_signed(vhdl_node_t *x)
{
    if (!x || x->next || x->kind != KIND_FCALL || !call_callee(x))
        return -1;
    vhdl_symbol_t *f = call_callee(x);
    if (in_package(expansion().package_signed_arith, f) || in_package(expansion().package_signed_arith_alu, f))
        return 1;
    if (in_package(expansion().package_unsigned_arith, f) || in_package(expansion().package_unsigned_arith_alu, f))
        return 0;
    return -1;
}

} // namespace

void operator_to_package_call(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right, int *package_call,
                              int left_static, int right_static)
{
    int kind = op->kind;
    if (is_ordering(kind) && (contains_static_value(left) || contains_static_value(right)))
        return;
    vhdl_symbol_t *lt = type_symbol(left), *rt = right ? type_symbol(right) : nullptr;
    std::vector<long> sizes;
    const char *package = "unsigned";
    std::string function = token_name(kind);
    vhdl_symbol_t *result = nullptr;
    int h = 0;
    bool extend = false;
    bool left_tc = twos_comp(lt), right_tc = right && twos_comp(rt);
    if (kind == KIND_ABS || kind == KIND_UMINUS) {
        // An operand that is itself an operator's call of two's complement
        // bits is signed whatever its type.
        left_tc = left_tc || operator_call_signed(left) > 0;
        // The operand widened to the result's bits first: -(-8) is 8.
        h = complex_operator_high_bit(op);
        if (value_high_bit(left) < h)
            left = left_tc ? sign_extend(left, h + 1, op) : zero_extend(left, h + 1, op);
        sizes.push_back(h);
        result = unary_type(op);
        if (kind == KIND_UMINUS) {
            package = "unsigned_arith";
            function = "MINUS";
        } else {
            package = left_tc ? "signed_arith" : "unsigned_arith_alu";
        }
    } else if (kind == KIND_ARRAY_INDEX) {
        vhdl_node_t *layout = indexed_layout(op);
        if (!layout || layout->kind != KIND_INDEX_LAYOUT)
            vhdl_internal("bit siz", op);
        long w = (long)layout_width(layout);
        if (w <= 0)
            w = 1;
        long low = (long)layout_low(layout), high = (long)layout_high(layout);
        if (layout_one_hot(layout) == ONE_HOT_MARK) {
            package = "one_hot";
            sizes = {high + 1, w - 1, (high + 1) * w - 1};
        } else {
            int i = 0;
            while (i < 30 && (1L << i) < high + 1)
                i++;
            // A two's complement index into a range below zero: its bits
            // read as unsigned pick the negative elements from the top of
            // the table, where the function wraps them, so the index needs
            // bits for its sign too.
            if (low < 0 && right && twos_comp(rt)) {
                i = 1;
                while (i < 30 && ((1L << (i - 1)) < high + 1 || (1L << (i - 1)) < -low))
                    i++;
                if (value_high_bit(right) < i - 1)
                    right = sign_extend(right, i, op);
            }
            sizes = {i, (1L << i) * w, w - 1, w * low, (high + 1) * w - 1};
        }
        function = "array_index";
        result = indexed_symbol(op);
    } else {
        h = complex_operator_high_bit(op);
        result = binary_resolved(op);
        bool tc = left_tc || right_tc;
        if (is_shift(kind)) {
            sizes = {h, value_high_bit(right)};
            long low = is_type(rt) ? type_low(rt) : 0, high = is_type(rt) ? type_high(rt) : 0;
            sizes.push_back(low);
            sizes.push_back(high);
            if (twos_comp(rt)) {
                package = "signed";
                sizes.push_back(bits_needed(-low) - 1);
                sizes.push_back(bits_needed(high) - 1);
            }
        } else if (kind == TOK_EQ || kind == TOK_NE) {
            sizes = {h};
            package = one_hot(lt) || one_hot(rt) ? "one_hot" : "unsigned";
            result = std_type_boolean();
            // Bits compared: a narrower signed operand takes its sign into
            // the bits the wider one has.
            extend = !one_hot(lt) && !one_hot(rt);
        } else if (is_ordering(kind)) {
            // So is an operand of an ordering (x mod -c of a natural x is
            // at most zero), where the other operand is read signed too: a
            // constant, or a signed value.
            if (operator_call_signed(left) > 0 && (right_static || right_tc))
                left_tc = true;
            if (right && operator_call_signed(right) > 0 && (left_static || left_tc))
                right_tc = true;
            tc = left_tc || right_tc;
            sizes = {h};
            package = one_hot(lt) || one_hot(rt) ? "one_hot" : tc ? "signed" : "unsigned";
            result = std_type_boolean();
            extend = true;
        } else {
            sizes = {h};
            extend = true;
            bool any_static = left_static || right_static;
            if (tc)
                package = any_static ? "signed_arith" : "signed_arith_alu";
            else if (!any_static)
                package = "unsigned_arith_alu";
            else if ((kind == TOK_PLUS && ((left_static && is_static_one(left)) || (right_static && is_static_one(right)))) ||
                     (kind == TOK_MINUS && right_static && is_static_one(right)))
                package = "unsigned_arith_alu";
            else
                package = "unsigned_arith";
        }
    }
    vhdl_scope_t *scope = load_named(package);
    vhdl_symbol_t *f = package_function(scope, function.c_str(), op);
    if (extend) {
        if (left_tc)
            left = sign_extend(left, h + 1, op);
        if (right && right_tc)
            right = sign_extend(right, h + 1, op);
        // A constant beside a wider unsigned operand (a sum's carry widens
        // it) is read bit by bit up to the operator's width: its high bits
        // are zeros, not bits outside it.
        if (left_static && !twos_comp(lt) && value_high_bit(left) < h)
            left = zero_extend(left, h + 1, op);
        if (right && right_static && !twos_comp(rt) && value_high_bit(right) < h)
            right = zero_extend(right, h + 1, op);
    }
    vhdl_node_t *args = nullptr, **tail = &args;
    for (long s : sizes) {
        *tail = int_const(s, op);
        tail = &(*tail)->link;
    }
    *tail = left;
    if (left) {
        left->link = right;
    }
    // The operator's operands now belong to the call.
    if (kind == KIND_ARRAY_INDEX) {
        set_indexed_prefix(op, nullptr);
        set_indexed_left(op, nullptr);
    } else {
        set_binary_left(op, nullptr);
        set_binary_right(op, nullptr);
    }
    node_clear_payload(op);
    op->kind = KIND_FCALL;
    set_call_actuals(op, args);
    set_call_callee(op, f);
    set_call_type(op, result);
    set_call_resolution(op, 1);
    *package_call = 1;
}

vhdl_node_t *mux_lowering(vhdl_node_t *if_node, int *package_call)
{
    vhdl_node_t *then_part = if_then_part(if_node), *else_part = if_else_part(if_node);
    auto last_assignment = [](vhdl_node_t *list) {
        vhdl_node_t *found = nullptr;
        for (vhdl_node_t *s = list; s; s = s->link)
            if (s->kind == TOK_ASSIGN)
                found = s;
        return found;
    };
    vhdl_node_t *a = last_assignment(then_part), *b = last_assignment(else_part);
    if (!a || !b)
        return if_node;
    if (then_part->kind == TOK_ASSIGN && else_part->kind == TOK_ASSIGN && assign_value(then_part) &&
        assign_value(else_part) && node_same_bit(assign_value(then_part), assign_value(else_part)))
        return if_node;
    vhdl_node_t *target = assign_target(a);
    int width = value_high_bit(target) + 1;
    if (width < 3)
        return if_node;
    vhdl_scope_t *scope = load_named("unsigned");
    vhdl_symbol_t *f = package_function(scope, "mux", if_node);
    // The statements before the two last assignments, in order, then the
    // one assignment of the multiplexer.
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *list : {then_part, else_part}) {
        vhdl_node_t *last = list == then_part ? a : b;
        for (vhdl_node_t *s = list; s && s != last;) {
            vhdl_node_t *link = s->link;
            s->link = nullptr;
            *tail = s;
            tail = &s->link;
            s = link;
        }
    }
    vhdl_node_t *call = node_new_at(KIND_FCALL, if_node);
    vhdl_node_t *size = int_const(width - 1, if_node);
    vhdl_node_t *then_value = assign_value(a), *else_value = assign_value(b);
    set_assign_value(a, nullptr);
    set_assign_value(b, nullptr);
    vhdl_node_t *condition = if_condition(if_node);
    set_if_condition(if_node, nullptr);
    size->link = then_value;
    then_value->link = else_value;
    else_value->link = condition;
    set_call_actuals(call, size);
    set_call_callee(call, f);
    set_call_type(call, type_symbol(target));
    set_call_resolution(call, 1);
    set_assign_value(a, call);
    vhdl_node_t *rest_a = a->link, *rest_b = b->link;
    a->link = nullptr;
    node_dispose(rest_a);
    node_dispose(rest_b);
    b->link = nullptr;
    node_dispose(b);
    *tail = a;
    set_if_then_part(if_node, nullptr);
    set_if_else_part(if_node, nullptr);
    *package_call = 1;
    return head;
}

namespace {

bool complex_list(vhdl_node_t **head, int *package_call);

// A tree held by a node's word, lowered in its place.
bool complex_word(vhdl_node_t *&slot, int *package_call)
{
    if (!slot)
        return true;
    return complex_list(&slot, package_call);
}

// The constant value of an operand whose bits evaluate to constants.
bool constant_value(vhdl_node_t *x, long *value)
{
    // Static elaboration has folded every static operand into constant
    // bits; anything else is not known here.
    if (!is_plain_constant_chain(x))
        return false;
    *value = bits_value(x);
    return true;
}

int log2_exact(long c)
{
    if (c <= 0 || (c & (c - 1)) != 0)
        return -1;
    int k = 0;
    while ((1L << k) < c)
        k++;
    return k;
}

void slice_low_bits(vhdl_node_t *n, vhdl_node_t *x, int k)
{
    vhdl_symbol_t *type = binary_resolved(n);
    set_binary_left(n, nullptr);
    set_binary_right(n, nullptr);
    node_clear_payload(n);
    n->kind = KIND_ARRAY_INDEX;
    set_indexed_prefix(n, x);
    set_indexed_left(n, int_const(k - 1, n));
    set_indexed_right(n, int_const(0, n));
    vhdl_node_t *layout = node_new_at(KIND_INDEX_LAYOUT, n);
    set_layout_width(layout, 1);
    set_layout_low(layout, 0);
    set_layout_high(layout, k - 1);
    set_indexed_layout(n, layout);
    set_indexed_symbol(n, type);
    set_indexed_direction(n, TOK_DOWNTO);
}

// "*", "/", mod and rem by a constant power of two.
bool power_of_two(vhdl_node_t *n, bool left_static, bool right_static, int *package_call)
{
    int kind = n->kind;
    vhdl_node_t *left = binary_left(n), *right = binary_right(n);
    long c = 0;
    vhdl_node_t *x = nullptr;
    bool x_is_left = true;
    vhdl_node_t *constant = nullptr;
    if (!left_static && constant_value(right, &c)) {
        x = left;
        constant = right;
    } else if (kind == TOK_STAR && !right_static && constant_value(left, &c)) {
        x = right;
        constant = left;
        x_is_left = false;
    } else {
        return false;
    }
    vhdl_symbol_t *xt = type_symbol(x);
    bool tc = twos_comp(xt);
    // Beside a two's complement operand the constant's bits are signed:
    // -8 in four bits is no power of two.
    if (tc) {
        int all = 0;
        int count = bits_count(constant, -1, &all, nullptr, nullptr);
        if (count > 0 && count < 32 && ((unsigned long)c >> (count - 1)) & 1)
            c -= 1L << count;
    }
    // The constant's own width (a literal has 32 bits) does not count.
    int h = binary_high_bit_given(n) ? complex_operator_high_bit(n) : value_high_bit(x);
    if (c == 0) {
        if (kind != TOK_STAR)
            vhdl_fatal(422, n);
        become_constant(n, 0, value_high_bit(x));
        return true;
    }
    if (c == 1) {
        if (kind == TOK_STAR || kind == TOK_SLASH) {
            vhdl_node_t *other = x_is_left ? right : left;
            (x_is_left ? binary_left_slot(n) : binary_right_slot(n)) = nullptr;
            node_dispose(other);
            (x_is_left ? binary_right_slot(n) : binary_left_slot(n)) = nullptr;
            // A reader of the product's or quotient's bits above x's finds
            // x's sign there (s * 1 is -8 on eight bits too).
            int bits = kind == TOK_STAR ? 2 * h + 2 : h + 1;
            if (tc && value_high_bit(x) < bits - 1 && bits <= 32)
                x = sign_extend(x, bits, n);
            become(n, x);
        } else {
            become_constant(n, 0, 0);
        }
        return true;
    }
    int k = log2_exact(c);
    if (k < 0)
        return false;
    // Division and remainder of a negative value are not plain shifts:
    // VHDL rounds the quotient toward zero. The signed package has them
    // as a shift with a correction, far below a division.
    if (tc && kind != TOK_STAR) {
        int high = complex_operator_high_bit(n);
        if (k > high - 1)
            return false;
        const char *function = kind == TOK_SLASH ? "shift_quotient" : kind == KIND_REM ? "shift_remainder" : "shift_modulus";
        vhdl_symbol_t *f = package_function(load_named("signed_arith"), function, n);
        vhdl_symbol_t *result = binary_resolved(n);
        set_binary_left(n, nullptr);
        set_binary_right(n, nullptr);
        node_dispose(right);
        vhdl_node_t *args = int_const(high, n);
        args->link = int_const(k, n);
        args->link->link = sign_extend(x, high + 1, n);
        node_clear_payload(n);
        n->kind = KIND_FCALL;
        set_call_actuals(n, args);
        set_call_callee(n, f);
        set_call_type(n, result);
        set_call_resolution(n, 1);
        *package_call = 1;
        return true;
    }
    vhdl_node_t *other = x_is_left ? right : left;
    set_binary_left(n, nullptr);
    set_binary_right(n, nullptr);
    node_dispose(other);
    if (kind == TOK_STAR) {
        // The shift keeps its operand's width: the operand is first widened
        // to the product's (a scalar as well as an array), so that a signed
        // operand shifts as a plain left shift of its extension.
        if (value_high_bit(x) < 2 * h + 1)
            x = tc ? sign_extend(x, 2 * h + 2, n) : zero_extend(x, 2 * h + 2, n);
        n->kind = KIND_SL0;
        set_binary_left(n, x);
        set_binary_right(n, int_const(k, n));
    } else if (kind == TOK_SLASH) {
        n->kind = KIND_SR0;
        set_binary_left(n, x);
        set_binary_right(n, int_const(k, n));
    } else if (k - 1 >= value_high_bit(x)) {
        // Every value of x is below the divisor: the remainder is x.
        become(n, x);
    } else {
        slice_low_bits(n, x, k);
        // The bits above the slice are zeros: a reader of more bits (an
        // assignment to a wider target) must not find x's bits there.
        if (h > k - 1) {
            vhdl_node_t *slice = node_new_at(KIND_ARRAY_INDEX, n);
            for (int i = 1; i <= 8; i++) {
                node_w(slice, i) = node_w(n, i);
                node_w(n, i).v = 0;
            }
            vhdl_symbol_t *type = indexed_symbol(slice);
            n->kind = KIND_ZXT;
            set_binary_left(n, slice);
            set_binary_right(n, int_const(h + 1, n));
            set_binary_resolved(n, type);
            set_binary_high_bit(n, h);
            set_binary_high_bit_given(n, 1);
        }
    }
    (void)package_call;
    return true;
}

bool complex_node(vhdl_node_t *n, int *package_call);

bool complex_binary(vhdl_node_t *n, int *package_call)
{
    int kind = n->kind;
    bool ls = complex_word(binary_left_slot(n), package_call);
    bool rs = complex_word(binary_right_slot(n), package_call);
    vhdl_node_t *left = binary_left(n), *right = binary_right(n);
    switch (kind) {
    case TOK_POWER:
        if (ls && rs)
            return true;
        report_numbered_error(0, 507, n);
        become_constant(n, 0, 31);
        set_const_node_type(n, type_universal_integer());
        return true;
    case TOK_STAR: case TOK_SLASH: case KIND_MOD: case KIND_REM: {
        if (!(ls && rs) && power_of_two(n, ls, rs, package_call))
            return n->kind == KIND_CONSTANT_NODE;
        if (ls && rs && complex_operator_high_bit(n) < 32)
            return true;
        operator_to_package_call(n, left, right, package_call, ls, rs);
        return false;
    }
    case TOK_PLUS: case TOK_MINUS:
        if (ls && rs && complex_operator_high_bit(n) < 32)
            return true;
        operator_to_package_call(n, left, right, package_call, ls, rs);
        return false;
    case TOK_LE: case TOK_LT: case TOK_GE: case TOK_GT:
        if (ls && rs)
            return true;
        operator_to_package_call(n, left, right, package_call, ls, rs);
        return n->kind != KIND_FCALL && ls && rs;
    case TOK_EQ: case TOK_NE: {
        if (!ls && !rs && complex_operator_high_bit(n) >= 3) {
            operator_to_package_call(n, left, right, package_call, ls, rs);
            return false;
        }
        if (ls && rs)
            return true;
        vhdl_symbol_t *lt = type_symbol(left), *rt = type_symbol(right);
        if (!is_type(lt) || !is_type(rt))
            vhdl_internal("No type in complex equaltiy operator", n);
        // A one-hot comparison compares codes by their set bit.
        if (one_hot(lt) || one_hot(rt))
            set_equality_one_hot(n, ONE_HOT_MARK);
        int cl = type_class_code(lt), cr = type_class_code(rt);
        // An operator made a call of two's complement bits returns bits of
        // its own count, neither its type's width nor its type's sign: it
        // is sign-extended every time.
        bool sl = operator_call_signed(left) > 0, sr = operator_call_signed(right) > 0;
        if (cl == CLASS_INTEGER && cr == CLASS_INTEGER && (twos_comp(lt) || twos_comp(rt) || sl || sr) &&
            binary_high_bit_given(n)) {
            // Signed integers compared bit by bit on the comparison's
            // width: a sum made a call has more bits than its subtype, and
            // a constant beside it needs its sign up to there as well.
            int h = complex_operator_high_bit(n);
            if (sl || value_high_bit(left) < h)
                set_binary_left(n, sl || twos_comp(lt) ? sign_extend(left, h + 1, n) : zero_extend(left, h + 1, n));
            if (sr || value_high_bit(right) < h)
                set_binary_right(n, sr || twos_comp(rt) ? sign_extend(right, h + 1, n) : zero_extend(right, h + 1, n));
        } else if (cl != CLASS_ARRAY && cl != CLASS_RECORD && cr != CLASS_ARRAY && cr != CLASS_RECORD) {
            int wl = value_high_bit(left), wr = value_high_bit(right);
            int w = wl > wr ? wl : wr;
            if (sl)
                set_binary_left(n, sign_extend(left, w + 1, n));
            else if (wl < wr && twos_comp(lt))
                set_binary_left(n, sign_extend(left, wr + 1, n));
            if (sr)
                set_binary_right(n, sign_extend(right, w + 1, n));
            else if (wr < wl && twos_comp(rt))
                set_binary_right(n, sign_extend(right, wl + 1, n));
        }
        return false;
    }
    case TOK_SLL: case TOK_SRL: case TOK_SLA: case TOK_SRA: case TOK_ROL: case TOK_ROR:
        if (rs)
            return ls;
        operator_to_package_call(n, left, right, package_call, ls, rs);
        return false;
    case KIND_ZXT: case KIND_SXT:
        if (!rs)
            vhdl_internal("Can only extend by constant", n);
        return ls;
    default:
        return ls && rs;
    }
}

// The gate a two-by-two constant table stands for.
int table_gate(long value)
{
    switch (value & 15) {
    case 1: return KIND_NOR;
    case 6: return KIND_XOR;
    case 7: return KIND_NAND;
    case 8: return KIND_AND;
    case 9: return KIND_XNOR;
    case 14: return KIND_OR;
    default: return 0;
    }
}

bool one_bit(vhdl_node_t *x) { return x && !x->next && value_high_bit(x) == 0; }

bool complex_index(vhdl_node_t *n, int *package_call)
{
    bool target = expansion().in_target;
    expansion().in_target = false;
    // A four-entry constant table indexed twice by one-bit values: the
    // two-input gate it stands for (before the inner index is lowered).
    vhdl_node_t *inner_index = indexed_prefix(n);
    if (!indexed_right(n) && inner_index && inner_index->kind == KIND_ARRAY_INDEX && !indexed_right(inner_index)) {
        vhdl_node_t *table = indexed_prefix(inner_index);
        if (table && table->kind == KIND_CONSTANT_NODE && !table->next && const_node_high(table) == 3 &&
            const_node_mark(table) == 0) {
            bool is = complex_word(indexed_left_slot(n), package_call);
            bool js = complex_word(indexed_left_slot(inner_index), package_call);
            vhdl_node_t *outer = indexed_left(n), *inner = indexed_left(inner_index);
            int gate = table_gate((long)const_node_bits(table));
            if (gate && !is && !js && one_bit(outer) && one_bit(inner)) {
                expansion().in_target = target;
                set_indexed_left(inner_index, nullptr);
                set_indexed_left(n, nullptr);
                node_clear_payload(n);
                n->kind = gate;
                set_binary_left(n, inner);
                set_binary_right(n, outer);
                return false;
            }
        }
    }
    bool ps = complex_word(indexed_prefix_slot(n), package_call);
    bool is = complex_word(indexed_left_slot(n), package_call);
    bool js = complex_word(indexed_right_slot(n), package_call);
    expansion().in_target = target;
    vhdl_node_t *prefix = indexed_prefix(n), *index = indexed_left(n), *index2 = indexed_right(n);
    bool slice = index2 != nullptr;
    if (!slice && !is && one_bit(index)) {
        // Small constant tables.
        if (prefix && prefix->kind == KIND_CONSTANT_NODE && !prefix->next && const_node_high(prefix) == 1 &&
            const_node_mark(prefix) == 0) {
            long v = (long)const_node_bits(prefix) & 3;
            set_indexed_left(n, nullptr);
            if (v == 0 || v == 3) {
                node_dispose(index);
                become_constant(n, v == 3 ? 1 : 0, 0);
                return true;
            }
            if (v == 1) {
                vhdl_node_t *inverted = node_logic_not(index);
                set_indexed_prefix(n, nullptr);
                node_dispose(prefix);
                node_dispose(indexed_layout(n));
                set_indexed_layout(n, nullptr);
                become(n, inverted);
                return false;
            }
            set_indexed_prefix(n, nullptr);
            node_dispose(prefix);
            node_dispose(indexed_layout(n));
            set_indexed_layout(n, nullptr);
            become(n, index);
            return false;
        }
    }
    if (is && (!slice || js))
        return ps;
    if (is && slice && !js)
        vhdl_fatal(509, n);
    if (target)
        vhdl_fatal(508, n);
    if (slice)
        vhdl_fatal(509, n);
    operator_to_package_call(n, prefix, index, package_call, ps, is);
    return false;
}

bool complex_node(vhdl_node_t *n, int *package_call)
{
    int kind = n->kind;
    if (is_binary_operator(kind) || kind == KIND_ZXT || kind == KIND_SXT)
        return complex_binary(n, package_call);
    switch (kind) {
    case TOK_AMPERSAND: case KIND_MAP: case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR:
    case KIND_XNOR: case KIND_REVERSE: case KIND_SL0: case KIND_SL0S: case KIND_SR0: case KIND_SRS:
    case KIND_STD_MATCH: case TOK_ARROW: {
        bool a = complex_word(binary_left_slot(n), package_call);
        bool b = complex_word(binary_right_slot(n), package_call);
        return a && b;
    }
    case TOK_ASSIGN: case KIND_RETURN: {
        bool v = complex_word(assign_value_slot(n), package_call);
        bool saved = expansion().in_target;
        expansion().in_target = true;
        complex_word(assign_target_slot(n), package_call);
        expansion().in_target = saved;
        (void)v;
        return false;
    }
    case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_UPLUS: case KIND_AGGREGATE: case KIND_INDEX:
        return complex_word(unary_operand_slot(n), package_call);
    case KIND_ABS: case KIND_UMINUS: {
        bool s = complex_word(unary_operand_slot(n), package_call);
        if (s)
            return true;
        operator_to_package_call(n, unary_operand(n), nullptr, package_call, 0, 0);
        return false;
    }
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        return complex_word(conversion_operand_slot(n), package_call);
    case KIND_ATTRIBUTE:
        complex_word(attr_prefix_slot(n), package_call);
        return complex_word(attr_parameter_slot(n), package_call);
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        return complex_index(n, package_call);
    case KIND_WHEN: case KIND_DC_CASE:
        complex_word(alternative_choices_slot(n), package_call);
        complex_word(inner_statements_slot(n), package_call);
        return false;
    case KIND_CASE_STATEMENT:
        complex_word(case_selector_slot(n), package_call);
        complex_word(case_alternatives_slot(n), package_call);
        return false;
    case KIND_LEAVE:
        // The label of an exit is a symbol: only its condition is a tree.
        complex_word(leave_condition_slot(n), package_call);
        return false;
    case KIND_WAIT:
        complex_word(wait_signals_slot(n), package_call);
        complex_word(wait_condition_slot(n), package_call);
        return false;
    case KIND_LABEL:
        complex_word(label_node_statement_slot(n), package_call);
        return false;
    case KIND_WHILE_LOOP: case KIND_PLAIN_LOOP: case KIND_FOR_LOOP:
        complex_word(loop_range_slot(n), package_call);
        complex_word(loop_condition_slot(n), package_call);
        complex_word(loop_body_slot(n), package_call);
        return false;
    case KIND_IF_STATEMENT: {
        bool saved = expansion().tristate_seen;
        expansion().tristate_seen = false;
        bool cs = complex_word(if_condition_slot(n), package_call);
        bool ts = complex_word(if_then_part_slot(n), package_call);
        bool es = complex_word(if_else_part_slot(n), package_call);
        bool tristate = expansion().tristate_seen;
        expansion().tristate_seen = saved || tristate;
        // Multiplexer inference; the IF is rewritten by the caller.
        if (front().mux_inference && if_origin(n) == IF_FROM_CONDITIONAL_ASSIGNMENT && if_else_part(n) && !tristate &&
            !cs && !(if_then_part(n) && ts) && !(if_else_part(n) && es))
            set_if_mux(n, -1);
        return false;
    }
    case KIND_TRISTATE:
        expansion().tristate_seen = true;
        return false;
    case KIND_STATE: case KIND_OTHERS_CHOICE: case KIND_OPEN: case KIND_OPERATOR_INSTANCE: case KIND_COMBINATIONAL:
    case KIND_RANGE: case KIND_FCALL: case KIND_UNAFFECTED: case KIND_TYPE: case KIND_INDEX_LAYOUT:
    case KIND_MACRO_CALL:
        return false;
    case KIND_CONSTANT_NODE: case KIND_STATIC_VALUE:
        return true;
    case KIND_DECLARATION: case KIND_ASSERTION:
        return false;
    default:
        vhdl_internal("Unexpected node in complex()\n", n);
    }
}

// A list (link chain) with every element's next chain; the IFs chosen for
// multiplexer inference are replaced in the list.
bool complex_list(vhdl_node_t **head, int *package_call)
{
    bool all = true;
    for (vhdl_node_t **slot = head; *slot;) {
        vhdl_node_t *p = *slot;
        for (vhdl_node_t *q = p; q; q = q->next)
            if (!complex_node(q, package_call))
                all = false;
        if (p->kind == KIND_IF_STATEMENT && if_mux(p) == -1) {
            set_if_mux(p, 0);
            vhdl_node_t *link = p->link;
            p->link = nullptr;
            vhdl_node_t *replacement = mux_lowering(p, package_call);
            if (replacement != p) {
                node_dispose(p);
                vhdl_node_t *end = replacement;
                while (end->link)
                    end = end->link;
                end->link = link;
                *slot = replacement;
                slot = &end->link;
                continue;
            }
            p->link = link;
        }
        slot = &p->link;
    }
    return all;
}

} // namespace

vhdl_node_t *complex(vhdl_node_t *tree, int *is_static, int *package_call)
{
    int dummy = 0;
    if (!package_call)
        package_call = &dummy;
    bool saved_target = expansion().in_target, saved_tristate = expansion().tristate_seen;
    expansion().in_target = false;
    expansion().tristate_seen = false;
    vhdl_node_t *head = tree;
    bool s = head ? complex_list(&head, package_call) : true;
    expansion().in_target = saved_target;
    expansion().tristate_seen = saved_tristate;
    if (is_static)
        *is_static = s ? 1 : 0;
    return head;
}

// ---------------------------------------------------------------------------
// Loading a package
// ---------------------------------------------------------------------------

vhdl_scope_t *load_operator_package(vhdl_scope_t **cache, const char *name, const char *text)
{
    if (cache && *cache)
        return *cache;
    // A name made and opened in one step: nobody else can take it first.
    char path[] = "./XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        vhdl_fatal(30, nullptr);
    FILE *f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        std::remove(path);
        vhdl_fatal(30, nullptr);
    }
    size_t length = std::strlen(text);
    bool written = std::fwrite(text, 1, length, f) == length;
    written = std::fclose(f) == 0 && written;
    if (!written) {
        std::remove(path);
        vhdl_fatal(31, nullptr);
    }
    vhdl_symbol_t *std_library = symbol_lookup(scope_stack()[1], "std", 0);
    if (!std_library || std_library->kind != KIND_LIBRARY || !library_scope(std_library)) {
        std::remove(path);
        vhdl_internal("Error: cant find predefined operations", nullptr);
    }
    // The analysis runs with library std current and only the bottom two
    // scopes of the stack; everything it changes is put back.
    int saved_depth = scope_depth();
    vhdl_scope_t *saved_stack[SCOPE_STACK_SIZE];
    std::memcpy(saved_stack, scope_stack(), sizeof saved_stack);
    use_list_cell_t *saved_context = context_use_list();
    vhdl_symbol_t *saved_library = front().current_library;
    int saved_flag = front().predefined_operations;
    int saved_in_process = in_process();
    vhdl_symbol_t *saved_label = front().current_label;
    int units_before = front().design_unit_list ? list_length(front().design_unit_list) : 0;
    scope_depth() = 1;
    context_use_list() = nullptr;
    front().current_library = std_library;
    front().predefined_operations = 1;
    in_process() = 0;
    front().current_label = nullptr;
    // The temporary file goes whatever ends the analysis.
    struct remove_guard_t {
        const char *path;
        ~remove_guard_t() { std::remove(path); }
    } guard{path};
    if (!analyse_source_file)
        vhdl_internal("Error: no reader of source text", nullptr);
    analyse_source_file(path);
    while (front().design_unit_list && list_length(front().design_unit_list) > units_before) {
        void *unit = nullptr;
        list_remove_last(front().design_unit_list, &unit);
        node_dispose(static_cast<vhdl_node_t *>(unit));
    }
    front().predefined_operations = saved_flag;
    in_process() = saved_in_process;
    front().current_label = saved_label;
    front().current_library = saved_library;
    context_use_list() = saved_context;
    std::memcpy(scope_stack(), saved_stack, sizeof saved_stack);
    scope_depth() = saved_depth;
    vhdl_symbol_t *package = symbol_lookup(library_scope(std_library), name, 0);
    if (!package || package->kind != KIND_PACKAGE)
        vhdl_internal("Error: cant find predefined operations", nullptr);
    vhdl_scope_t *scope = package_scope(package);
    // The functions live in the body; the declarations in the package
    // scope point at the same symbols.
    if (cache)
        *cache = scope;
    return scope;
}

void complex_reset()
{
    expansion().package_unsigned = expansion().package_unsigned_arith = expansion().package_unsigned_arith_alu = nullptr;
    expansion().package_signed = expansion().package_signed_arith = expansion().package_signed_arith_alu = expansion().package_one_hot = nullptr;
    expansion().in_target = expansion().tristate_seen = false;
}
