// Constant folding and sharing of the operator instances of one process.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pending.h"
#include "vhdl/evaluate.h"
#include "vhdl/lif_internal.h"
#include "vhdl/messages.h"

namespace {

int share_style = 0;

// Tests field 1, the target; a missing target gives false. clean_connections and clean_eval
// dispose of assignments that fail this test.
bool bit_target(const vhdl_node_t *s)
{
    const vhdl_node_t *t = node_w(s, 1).n;
    return t && t->kind == KIND_STATE;
}

// The value a version reference stands for when its definition is a plain
// assignment (not a register), else null.
vhdl_node_t *defining_value(const vhdl_node_t *ref)
{
    if (!ref || ref->kind != KIND_STATE)
        return nullptr;
    vhdl_node_t *def = cell_statement(ref_version(ref));
    // A register assignment can define a version too, but its value is not interchangeable with
    // the reference, so just TOK_ASSIGN is looked through.
    if (!def || def->kind != TOK_ASSIGN)
        return nullptr;
    return node_w(def, 2).n;
}

// True when the version is an instance output (its definition's value is a
// Combinational, or a formal whose definition's value is).
bool defined_by_combinational(const vhdl_node_t *ref)
{
    vhdl_node_t *v = defining_value(ref);
    if (v && v->kind == KIND_COMBINATIONAL)
        return true;
    if (v && v->kind == KIND_STATE) {
        vhdl_node_t *w = defining_value(v);
        return w && w->kind == KIND_COMBINATIONAL;
    }
    return false;
}

// Follows copies; the constant at the end of the chain, or null.
const vhdl_node_t *copy_chain_constant(const vhdl_node_t *v)
{
    // The step limit ends the walk if copies refer to each other in a ring; the answer is then
    // null, as for a chain that ends in something other than a constant.
    for (int steps = 0; v && steps < 10000; steps++) {
        if (v->kind == KIND_CONSTANT_NODE)
            return v;
        if (v->kind != KIND_STATE)
            return nullptr;
        v = defining_value(v);
    }
    return nullptr;
}

// Evaluates a value and cancels a double negation across two statements: with b = NOT a and c =
// NOT b, the value of c becomes a reference to a. The argument is consumed, so the caller must
// store the result in its place. The rewrite is skipped when a comes from an operator instance,
// directly or through one formal.
vhdl_node_t *clean_value(vhdl_node_t *value)
{
    value = eval(value);
    if (value && value->kind == KIND_NOT && !value->next) {
        vhdl_node_t *x = node_w(value, 1).n;
        vhdl_node_t *xv = defining_value(x);
        if (xv && xv->kind == KIND_NOT) {
            vhdl_node_t *y = node_w(xv, 1).n;
            if (y && y->kind == KIND_STATE && !defined_by_combinational(y)) {
                // y belongs to the statement that defines x, so it is duplicated rather than
                // moved; that statement keeps its own tree.
                vhdl_node_t *copy = node_dup(y);
                node_dispose(value);
                value = copy;
            }
        }
    }
    return value;
}

// A connection list without its declarations, every value evaluated.
vhdl_node_t *clean_connections(vhdl_node_t *list, bool operand)
{
    // Consumes the list and relinks the connections it keeps in their old order. That order
    // matters: operand_value takes a connection's position as its bit weight, and fold_instance
    // picks outputs by position.
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *c = list; c;) {
        vhdl_node_t *next = c->link;
        c->link = nullptr;
        if (c->kind != TOK_ASSIGN || !bit_target(c)) {
            node_dispose(c);
            c = next;
            continue;
        }
        node_w(c, 2).n = clean_value(node_w(c, 2).n);
        if (operand) {
            const vhdl_node_t *k = copy_chain_constant(node_w(c, 2).n);
            // For operands, a reference whose copy chain ends in constant 1 is replaced by a
            // constant of its own, which lets all_constant accept it. The comparison with k leaves
            // a value alone that is already the constant itself. The new node is made before the
            // old value is disposed of, because it is built from it.
            if (k && const_bit_value(k) == 1 && node_w(c, 2).n != k) {
                vhdl_node_t *one = node_bit_const(1, node_w(c, 2).n);
                node_dispose(node_w(c, 2).n);
                node_w(c, 2).n = one;
            }
        }
        *tail = c;
        tail = &c->link;
        c = next;
    }
    return head;
}

// An empty list counts as constant, while a connection without a value does not.
bool all_constant(vhdl_node_t *list)
{
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN && (!node_w(c, 2).n || node_w(c, 2).n->kind != KIND_CONSTANT_NODE))
            return false;
    return true;
}

// The operand bits as an integer, least significant first; a
// two's-complement operand is sign-extended.
int64_t operand_value(vhdl_node_t *list, bool is_signed)
{
    // Bits 1, 0, 1 in list order give 5; for a signed operand the last bit seen is the sign, so
    // bits 3 to 63 are filled with ones and the result is -3.
    uint64_t v = 0;
    int n = 0;
    int top = 0;
    for (vhdl_node_t *c = list; c; c = c->link) {
        if (c->kind != TOK_ASSIGN)
            continue;
        top = const_bit_value(node_w(c, 2).n) == 1;
        if (n < 64 && top)
            v |= (uint64_t)1 << n;
        n++;
    }
    if (is_signed && top)
        for (int i = n; i < 64; i++)
            v |= (uint64_t)1 << i;
    return (int64_t)v;
}

// Replaces an instance whose operands are all constant by assignments of
// the result bits to its outputs; returns the list that takes its place.
vhdl_node_t *fold_instance(vhdl_node_t *instance)
{
    // Signedness is read from the sixth character of the model name; the length test keeps that
    // read inside the string. Consumes the instance.
    const char *name = opi_model_name(instance);
    bool is_signed = name && std::strlen(name) > 5 && name[5] == 'S';
    int64_t a = operand_value(opi_first_inputs(instance), is_signed);
    int64_t b = operand_value(opi_second_inputs(instance), is_signed);
    uint64_t ua = (uint64_t)a, ub = (uint64_t)b;
    uint64_t result = 0;
    int only = -1; // the one output that receives the result, or -1 for all
    // Sums, differences and products use unsigned arithmetic, where overflow wraps and the low
    // bits are right for both signed and unsigned operands. Comparisons that set only write a
    // single output, chosen by its position among the assignments: 0 for less, 1 for equal, 2 for
    // greater.
    if (opi_is(instance, "_ADD_"))
        result = ua + ub;
    else if (opi_is(instance, "_SUB_"))
        result = ua - ub;
    else if (opi_is(instance, "_MUL_"))
        result = ua * ub;
    else if (opi_is(instance, "_EQL_"))
        result = a == b, only = 1;
    else if (opi_is(instance, "_NEQ_"))
        result = a != b;
    else if (opi_is(instance, "_GTR_"))
        result = is_signed ? a > b : ua > ub, only = 2;
    else if (opi_is(instance, "_LSS_"))
        result = is_signed ? a < b : ua < ub, only = 0;
    else
        vhdl_internal("clean eval : unknown alu operation", instance);

    vhdl_node_t *head = nullptr, **tail = &head;
    int index = 0, bit = 0;
    for (vhdl_node_t *c = opi_outputs(instance); c;) {
        vhdl_node_t *next = c->link;
        c->link = nullptr;
        // Outputs that are not selected are disposed of and get no assignment, but they still
        // advance index so that positions stay true to the original list.
        if (c->kind != TOK_ASSIGN || (only >= 0 && index != only)) {
            if (c->kind == TOK_ASSIGN)
                index++;
            node_dispose(c);
            c = next;
            continue;
        }
        index++;
        // bit counts just the outputs kept, so a lone comparison output receives bit 0 of the
        // result. For 3 + 6 on four outputs the values are 1, 0, 0, 1.
        int value = bit < 64 ? (int)((result >> bit) & 1) : 0;
        bit++;
        node_dispose(node_w(c, 2).n);
        node_w(c, 2).n = node_bit_const(value, c);
        *tail = c;
        tail = &c->link;
        c = next;
    }
    // The kept outputs now belong to the returned list; detaching them first keeps node_dispose
    // from reaching them through the instance.
    opi_outputs(instance) = nullptr;
    node_dispose(instance);
    return head;
}

} // namespace

void share_set_style(int style) { share_style = style; }

// Consumes the statement list and returns the cleaned one in the same order. Bit assignments get
// their values simplified, register assignments pass unchanged, and operator instances have their
// four connection lists cleaned; every other statement is disposed of.
vhdl_node_t *clean_eval(vhdl_node_t *statements)
{
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        vhdl_node_t *place = s;
        if ((s->kind == TOK_ASSIGN || s->kind == KIND_REGISTER_ASSIGNMENT) && bit_target(s)) {
            if (s->kind == TOK_ASSIGN)
                node_w(s, 2).n = clean_value(node_w(s, 2).n);
        } else if (s->kind == KIND_OPERATOR_INSTANCE) {
            opi_first_inputs(s) = clean_connections(opi_first_inputs(s), true);
            opi_second_inputs(s) = clean_connections(opi_second_inputs(s), true);
            opi_dependencies(s) = clean_connections(opi_dependencies(s), false);
            opi_outputs(s) = clean_connections(opi_outputs(s), false);
            // The operands must have been cleaned by now, since all_constant sees constants only
            // after evaluation. A _MUX_ is kept out because fold_instance has no case for it and
            // would stop with an internal error.
            if (opi_form(s) == OPI_FORM_MACRO && !opi_is(s, "_MUX_") && all_constant(opi_first_inputs(s)) &&
                all_constant(opi_second_inputs(s)))
                place = fold_instance(s);
        } else {
            node_dispose(s);
            place = nullptr;
        }
        if (place) {
            *tail = place;
            // Folding can put several assignments in the place of one instance, so the tail moves
            // to the last of them before the next statement is linked.
            while (place->link)
                place = place->link;
            tail = &place->link;
        }
        s = next;
    }
    return head;
}

vhdl_node_t *share_operators(vhdl_node_t *statements)
{
    (void)share_style;
    if (!statements)
        return statements;
    pending_not_built("share_operators");
}
