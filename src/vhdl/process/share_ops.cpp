// Constant folding and sharing of the operator instances of one process.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/process/lif_internal.h"
#include "vhdl/ir/messages.h"

namespace {


// Assignments that fail this test are dropped by clean_connections and clean_eval.
bool bit_target(const vhdl_node_t *s)
{
    const vhdl_node_t *t = assign_target(s);
    return t && t->kind == KIND_STATE;
}

// The value a version reference stands for when its definition is a plain
// assignment (not a register), else null.
vhdl_node_t *defining_value(const vhdl_node_t *ref)
{
    if (!ref || ref->kind != KIND_STATE)
        return nullptr;
    // Goes back a single definition. A version without a defining statement gives null, which ends
    // the searches built on this.
    vhdl_node_t *def = cell_statement(ref_version(ref));
    if (!def || def->kind != TOK_ASSIGN)
        return nullptr;
    return assign_value(def);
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
    // The step limit ends the walk if the copies form a cycle; the answer is then null, as for a
    // value that is not constant.
    for (int steps = 0; v && steps < 10000; steps++) {
        if (v->kind == KIND_CONSTANT_NODE)
            return v;
        if (v->kind != KIND_STATE)
            return nullptr;
        v = defining_value(v);
    }
    return nullptr;
}

// Evaluates a value and then removes a double negation that runs through another version: with x
// := NOT y, the value NOT x becomes y. The caller must store the result, since the node passed in
// may have been replaced.
vhdl_node_t *clean_value(vhdl_node_t *value)
{
    value = eval(value);
    if (value && value->kind == KIND_NOT && !value->next) {
        vhdl_node_t *x = unary_operand(value);
        vhdl_node_t *xv = defining_value(x);
        if (xv && xv->kind == KIND_NOT) {
            vhdl_node_t *y = unary_operand(xv);
            // An instance output is not pulled forward, so such a value keeps its reference to x.
            if (y && y->kind == KIND_STATE && !defined_by_combinational(y)) {
                // y belongs to the definition of x, so this value needs its own copy before the
                // old one is disposed.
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
    // The list is taken apart and rebuilt in the same order; dropped entries are disposed, so the
    // caller must replace its old head with the result.
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *c = list; c;) {
        vhdl_node_t *next = c->link;
        c->link = nullptr;
        if (c->kind != TOK_ASSIGN || !bit_target(c)) {
            node_dispose(c);
            c = next;
            continue;
        }
        set_assign_value(c, clean_value(assign_value(c)));
        // For operands, a reference that leads through copies to a constant 1 is replaced by the
        // constant itself. A chain that ends in 0 keeps its reference.
        if (operand) {
            const vhdl_node_t *k = copy_chain_constant(assign_value(c));
            if (k && const_bit_value(k) == 1 && assign_value(c) != k) {
                // The new constant is built from the old value, so the old value can be disposed
                // only after this.
                vhdl_node_t *one = node_bit_const(1, assign_value(c));
                node_dispose(assign_value(c));
                set_assign_value(c, one);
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
        if (c->kind == TOK_ASSIGN && (!assign_value(c) || assign_value(c)->kind != KIND_CONSTANT_NODE))
            return false;
    return true;
}

// The operand bits as an integer, least significant first; a
// two's-complement operand is sign-extended.
int64_t operand_value(vhdl_node_t *list, bool is_signed)
{
    uint64_t v = 0;
    int n = 0;
    int top = 0;
    for (vhdl_node_t *c = list; c; c = c->link) {
        if (c->kind != TOK_ASSIGN)
            continue;
        // After the loop, top holds the last bit seen, which is the sign bit. Bits beyond the 64th
        // do not enter v but still update top and n.
        top = const_bit_value(assign_value(c)) == 1;
        if (n < 64 && top)
            v |= (uint64_t)1 << n;
        n++;
    }
    // The bits 1, 0, 1 give 5. When signed, the last bit is 1, so bits 3 to 63 are filled and the
    // result is -3.
    if (is_signed && top)
        for (int i = n; i < 64; i++)
            v |= (uint64_t)1 << i;
    return (int64_t)v;
}

// Replaces an instance whose operands are all constant by assignments of
// the result bits to its outputs; returns the list that takes its place.
vhdl_node_t *fold_instance(vhdl_node_t *instance)
{
    const char *name = opi_model_name(instance);
    // The operation prefix has five characters; an S right after it selects signed operands.
    bool is_signed = name && std::strlen(name) > 5 && name[5] == 'S';
    int64_t a = operand_value(opi_first_inputs(instance), is_signed);
    int64_t b = operand_value(opi_second_inputs(instance), is_signed);
    // Sums, differences and products use the unsigned copies, so they wrap modulo 2^64 instead of
    // overflowing a signed type.
    uint64_t ua = (uint64_t)a, ub = (uint64_t)b;
    uint64_t result = 0;
    // Comparison outputs are numbered by position: 0 is less, 1 is equal, 2 is greater. merge_into
    // and reverse_outputs depend on the same order.
    int only = -1; // the one output that receives the result, or -1 for all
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
        // index counts the assignments and selects a comparison's output; bit counts only the kept
        // ones. The single kept output of a comparison therefore gets bit 0 of the result.
        if (c->kind != TOK_ASSIGN || (only >= 0 && index != only)) {
            if (c->kind == TOK_ASSIGN)
                index++;
            node_dispose(c);
            c = next;
            continue;
        }
        index++;
        // For 6 + 3 the result is 9, so three outputs receive 1, 0, 0 and a fourth would receive
        // 1. Outputs past the 64th get 0.
        int value = bit < 64 ? (int)((result >> bit) & 1) : 0;
        bit++;
        node_dispose(assign_value(c));
        // The connection node is reused as the assignment, so a version cell that has it as its
        // definition now leads to the constant.
        set_assign_value(c, node_bit_const(value, c));
        *tail = c;
        tail = &c->link;
        c = next;
    }
    // The outputs now belong to the returned list and must be detached before the instance is
    // disposed.
    opi_outputs(instance) = nullptr;
    node_dispose(instance);
    return head;
}

} // namespace

void share_set_style(int style) { elab().settings.share_style = style; }

// Takes over the statement list and returns a new one. Assignments and instances are kept in order
// with their values cleaned; constant macro instances are folded, and statements of other kinds
// are disposed. Since the statements are handled front to back, constants from a folded instance
// can be seen by later operands through their version cells.
vhdl_node_t *clean_eval(vhdl_node_t *statements)
{
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        vhdl_node_t *place = s;
        if ((s->kind == TOK_ASSIGN || s->kind == KIND_REGISTER_ASSIGNMENT) && bit_target(s)) {
            // Register assignments are kept, but their values are not evaluated here.
            if (s->kind == TOK_ASSIGN)
                set_assign_value(s, clean_value(assign_value(s)));
        } else if (s->kind == KIND_OPERATOR_INSTANCE) {
            // Operands are cleaned before the folding test, because a bit may turn into a constant
            // only here.
            opi_first_inputs(s) = clean_connections(opi_first_inputs(s), true);
            opi_second_inputs(s) = clean_connections(opi_second_inputs(s), true);
            opi_dependencies(s) = clean_connections(opi_dependencies(s), false);
            opi_outputs(s) = clean_connections(opi_outputs(s), false);
            if (opi_form(s) == OPI_FORM_MACRO && !opi_is(s, "_MUX_") && all_constant(opi_first_inputs(s)) &&
                all_constant(opi_second_inputs(s)))
                place = fold_instance(s);
        } else {
            node_dispose(s);
            place = nullptr;
        }
        // A folded instance can yield several assignments or none, so the tail moves to the end of
        // whatever was returned.
        if (place) {
            *tail = place;
            while (place->link)
                place = place->link;
            tail = &place->link;
        }
        s = next;
    }
    return head;
}


// ---------------------------------------------------------------------------
// Sharing

namespace {

// Collects the assignments of a list in order, without taking ownership. Operands and outputs are
// compared by position in these vectors, which other nodes in the list must not shift.
std::vector<vhdl_node_t *> connections(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> out;
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN)
            out.push_back(c);
    return out;
}

// Changes the operation of an instance and keeps the rest of its model name: "_LSS_S" becomes
// "_MAG_S", so the sign letter survives. A missing or too short name is replaced by the bare
// prefix.
void set_prefix(vhdl_node_t *instance, const char *prefix)
{
    char *&name = opi_model_name(instance);
    if (!name || std::strlen(name) < 5) {
        std::free(name);
        name = dup_string(prefix);
        return;
    }
    std::memcpy(name, prefix, 5);
}

// Two constants are compared by their bits, other pairs as references to the same bit. A missing
// value equals nothing, not even another missing value.
bool same_value(const vhdl_node_t *a, const vhdl_node_t *b)
{
    if (!a || !b)
        return false;
    if (a->kind == KIND_CONSTANT_NODE && b->kind == KIND_CONSTANT_NODE)
        return const_node_bits(a) == const_node_bits(b);
    return node_same_bit(a, b);
}

// Compares bit by bit, and the widths must agree: nothing is extended, so an operand of 3 bits
// does not equal one of 4 bits with a leading 0.
bool equal_operands(vhdl_node_t *x, vhdl_node_t *y)
{
    std::vector<vhdl_node_t *> a = connections(x), b = connections(y);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (!same_value(assign_value(a[i]), assign_value(b[i])))
            return false;
    return true;
}

bool equivalent_controls(vhdl_node_t *a, vhdl_node_t *b)
{
    if (!a && !b)
        return true;
    if (!a || !b)
        return false;
    // A NOT is looked through only when both controls have one; x and NOT x go to the plain
    // comparison.
    if (a->kind == KIND_NOT && b->kind == KIND_NOT)
        return node_same_bit(unary_operand(a), unary_operand(b));
    return node_same_bit(a, b);
}

// Gives one entry per output, 1 where its connection is flagged. Comparing two of these vectors
// thus checks the number of outputs as well as which of them are used.
std::vector<int> usage(vhdl_node_t *instance)
{
    std::vector<int> u;
    for (vhdl_node_t *c : connections(opi_outputs(instance)))
        u.push_back(opi_connection_flag(c) ? 1 : 0);
    return u;
}

int used_count(vhdl_node_t *instance)
{
    int n = 0;
    for (int u : usage(instance))
        n += u;
    return n;
}

// True when the expression refers to the same bit version as the node.
bool reads(vhdl_node_t *expression, const vhdl_node_t *bit)
{
    struct arg_t {
        const vhdl_node_t *bit;
    } arg{bit};
    return node_walk_any(
        expression,
        [](vhdl_node_t *n, void *p) { return n->kind == KIND_STATE && node_same_bit(n, static_cast<arg_t *>(p)->bit); },
        &arg);
}

// True when a statement other than the excluded ones, marked to be
// written, reads the bit.
bool read_elsewhere(const std::vector<vhdl_node_t *> &list, size_t from, const vhdl_node_t *bit,
                    const std::vector<vhdl_node_t *> &excluded)
{
    for (size_t i = from; i < list.size(); i++) {
        vhdl_node_t *s = list[i];
        // Null slots are instances that have already been merged away.
        if (!s || std::find(excluded.begin(), excluded.end(), s) != excluded.end())
            continue;
        if (s->kind == KIND_OPERATOR_INSTANCE) {
            // A connection whose flag was cleared no longer counts as a read. That is how an
            // absorbed instance can stay in the list without blocking later merges.
            for (vhdl_node_t *c : connections(opi_first_inputs(s)))
                if (opi_connection_flag(c) && reads(assign_value(c), bit))
                    return true;
            for (vhdl_node_t *c : connections(opi_second_inputs(s)))
                if (opi_connection_flag(c) && reads(assign_value(c), bit))
                    return true;
            if (opi_control(s) && reads(opi_control(s), bit))
                return true;
            continue;
        }
        if (!(lif_marks(s) & LIF_MARK_WRITTEN))
            continue;
        if (reads(assign_value(s), bit) || (s->kind == KIND_REGISTER_ASSIGNMENT && reads(assign_register(s), bit)))
            return true;
    }
    return false;
}

// The outputs of p become plain copies of q's outputs, in p's place.
vhdl_node_t *merge_into(vhdl_node_t *p, vhdl_node_t *q)
{
    std::vector<vhdl_node_t *> po = connections(opi_outputs(p)), qo = connections(opi_outputs(q));
    vhdl_node_t *head = nullptr, **tail = &head;
    for (size_t i = 0; i < po.size(); i++) {
        vhdl_node_t *c = po[i];
        if (i < qo.size()) {
            // q now serves p's readers as well, so an output used only in p has to be marked as
            // used in q.
            if (opi_connection_flag(c))
                opi_set_connection_flag(qo[i], 1);
            node_dispose(assign_value(c));
            set_assign_value(c, node_dup(assign_target(qo[i])));
            assign_value(c)->next = nullptr;
        }
        opi_set_connection_flag(c, 0);
        c->link = nullptr;
        *tail = c;
        tail = &c->link;
    }
    // Whatever is not an output connection goes with the instance.
    vhdl_node_t *rest = nullptr, **rest_tail = &rest;
    for (vhdl_node_t *c = opi_outputs(p); c;) {
        vhdl_node_t *next = c->link;
        if (c->kind != TOK_ASSIGN) {
            c->link = nullptr;
            *rest_tail = c;
            rest_tail = &c->link;
        }
        c = next;
    }
    // Only the nodes that are not connections are left on p, so disposing it does not free the
    // assignments being returned.
    opi_outputs(p) = rest;
    node_dispose(p);
    return head;
}

// Clearing the flags takes the connections out of used_count and read_elsewhere while the nodes
// stay in place.
void clear_flags(vhdl_node_t *list)
{
    for (vhdl_node_t *c : connections(list))
        opi_set_connection_flag(c, 0);
}

// The term of a merge value OR(AND(.,.), AND(.,.)) holding the bit, and its
// other operand (the condition).
vhdl_node_t *term_condition(vhdl_node_t *term, const vhdl_node_t *bit)
{
    if (!term || term->kind != KIND_AND)
        return nullptr;
    if (node_same_bit(binary_left(term), bit))
        return binary_right(term);
    if (node_same_bit(binary_right(term), bit))
        return binary_left(term);
    return nullptr;
}

// Combines an adder and a subtractor with equal operands into one "_ADS_" unit when their results
// are only chosen between. The choice may be an AND/OR merge per bit or a multiplexer. The caller
// has checked operands, usage and opposite operations, with a before b. On success a is the
// combined unit and b's slot is null; on failure nothing has been changed.
bool try_add_sub_pair(std::vector<vhdl_node_t *> &list, size_t ia, size_t ib)
{
    vhdl_node_t *a = list[ia], *b = list[ib];
    std::vector<vhdl_node_t *> ao, bo;
    for (vhdl_node_t *c : connections(opi_outputs(a)))
        if (opi_connection_flag(c))
            ao.push_back(c);
    for (vhdl_node_t *c : connections(opi_outputs(b)))
        if (opi_connection_flag(c))
            bo.push_back(c);
    if (ao.empty() || ao.size() != bo.size())
        return false;
    bool a_adds = opi_is(a, "_ADD_");

    // Merges choosing between the two results.
    std::vector<vhdl_node_t *> merges;
    vhdl_node_t *sum_condition = nullptr;
    for (size_t k = 0; k < ao.size(); k++) {
        vhdl_node_t *w = assign_target(ao[k]), *y = assign_target(bo[k]);
        vhdl_node_t *found = nullptr, *condition = nullptr;
        for (size_t i = ib + 1; i < list.size() && !found; i++) {
            vhdl_node_t *s = list[i];
            if (!s || s->kind != TOK_ASSIGN)
                continue;
            vhdl_node_t *v = assign_value(s);
            if (!v || v->kind != KIND_OR)
                continue;
            vhdl_node_t *t1 = binary_left(v), *t2 = binary_right(v);
            vhdl_node_t *cw = term_condition(t1, w), *cy = term_condition(t2, y);
            // The two terms of the OR may stand in either order.
            if (!(cw && cy)) {
                cw = term_condition(t2, w);
                cy = term_condition(t1, y);
            }
            if (cw && cy) {
                found = s;
                // The unit's control must be true for adding, so the condition is taken from the
                // adder's term. For (w AND c) OR (y AND NOT c), with w from a, the control is c if
                // a adds and NOT c if a subtracts.
                condition = a_adds ? cw : cy;
            }
        }
        // One bit without a merge rules out this form, and the multiplexer search below gets its
        // turn.
        if (!found)
            break;
        merges.push_back(found);
        if (!sum_condition)
            sum_condition = condition;
    }
    std::vector<vhdl_node_t *> excluded(merges);
    excluded.push_back(a);
    excluded.push_back(b);
    if (merges.size() == ao.size()) {
        // Once there is a single unit, only the chosen result exists. Any other reader of the
        // plain sum or difference would get a wrong value, so such a reader prevents the merge.
        for (size_t k = 0; k < ao.size(); k++)
            if (read_elsewhere(list, ia + 1, assign_target(ao[k]), excluded) ||
                read_elsewhere(list, ia + 1, assign_target(bo[k]), excluded))
                return false;
        set_prefix(a, "_ADS_");
        node_dispose(opi_control(a));
        opi_control(a) = node_dup(sum_condition);
        opi_control(a)->next = nullptr;
        for (size_t k = 0; k < merges.size(); k++) {
            node_dispose(assign_value(merges[k]));
            // The choice now happens inside the unit, so the merge becomes a plain copy of a's
            // output.
            assign_value_slot(merges[k]) = node_dup(assign_target(ao[k]));
            assign_value(merges[k])->next = nullptr;
            assignment_set_merge_mark(merges[k], 0);
        }
        node_dispose(b);
        list[ib] = nullptr;
        return true;
    }

    // A multiplexer choosing between them.
    for (size_t i = ib + 1; i < list.size(); i++) {
        vhdl_node_t *m = list[i];
        if (!m || m->kind != KIND_OPERATOR_INSTANCE || !opi_is(m, "_MUX_") || !opi_control(m))
            continue;
        std::vector<vhdl_node_t *> da = connections(opi_first_inputs(m)), db = connections(opi_second_inputs(m));
        std::vector<vhdl_node_t *> mo = connections(opi_outputs(m));
        if (da.size() < ao.size() || db.size() < ao.size() || mo.size() < ao.size())
            continue;
        bool match = true;
        // a's results must be at the first inputs of the multiplexer and b's at the second.
        for (size_t k = 0; k < ao.size() && match; k++)
            match = node_same_bit(assign_value(da[k]), assign_target(ao[k])) &&
                    node_same_bit(assign_value(db[k]), assign_target(bo[k]));
        if (!match)
            continue;
        std::vector<vhdl_node_t *> ex{a, b, m};
        for (size_t k = 0; k < ao.size() && match; k++)
            match = !read_elsewhere(list, ia + 1, assign_target(ao[k]), ex) &&
                    !read_elsewhere(list, ia + 1, assign_target(bo[k]), ex);
        if (!match)
            continue;
        set_prefix(a, "_ADS_");
        node_dispose(opi_control(a));
        vhdl_node_t *select = node_dup(opi_control(m));
        select->next = nullptr;
        // A true select picks the first inputs, which are a's results. If a subtracts, the select
        // is inverted so that a true control still means adding.
        opi_control(a) = a_adds ? select : node_logic_not(select);
        // a drives the multiplexer's results; its own formals stay.
        std::vector<vhdl_node_t *> all_a = connections(opi_outputs(a));
        for (size_t k = 0; k < all_a.size() && k < mo.size(); k++) {
            // The targets are swapped rather than copied, so each version keeps exactly one
            // driver. Both cells must then be pointed at their new connection, or searches through
            // definitions would follow the old one.
            std::swap(assign_target_slot(all_a[k]), assign_target_slot(mo[k]));
            for (vhdl_node_t *c : {all_a[k], mo[k]})
                if (version_cell_t *cell = ref_version(assign_target(c)))
                    cell->definition = c;
            opi_set_connection_flag(all_a[k], opi_connection_flag(mo[k]));
        }
        // The multiplexer stays in the list, but with its flags cleared it neither reads its
        // inputs nor counts as used.
        clear_flags(opi_first_inputs(m));
        clear_flags(opi_second_inputs(m));
        clear_flags(opi_outputs(m));
        node_dispose(b);
        list[ib] = nullptr;
        return true;
    }
    return false;
}

// A constant operand of the value 1.
bool is_constant_one(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> c = connections(list);
    if (c.empty())
        return false;
    for (size_t i = 0; i < c.size(); i++) {
        int v = const_bit_value(assign_value(c[i]));
        // The least significant bit comes first: 1, 0, 0 is accepted, while 1, 1 is the value 3
        // and is refused.
        if (v != (i == 0 ? 1 : 0))
            return false;
    }
    return true;
}

// True when the value leads, through at most ten definitions, to the bit.
bool leads_to(const vhdl_node_t *value, const vhdl_node_t *bit)
{
    for (int step = 0; value && step <= 10; step++) {
        if (node_same_bit(value, bit))
            return true;
        if (value->kind != KIND_STATE)
            return false;
        // A version defined by a register ends the search, so the path runs through plain
        // assignments only.
        vhdl_node_t *def = cell_statement(ref_version(value));
        if (!def || def->kind != TOK_ASSIGN)
            return false;
        value = assign_value(def);
    }
    return false;
}

// Looks for an adder behind a "_DEC_" or a subtractor behind an "_INC_" that steps the same count
// the other way, and lets the counter do that work itself. It needs a register descriptor with a
// fifth entry as the counter's control; otherwise nothing is changed.
void up_down_pairing(std::vector<vhdl_node_t *> &list, size_t ik, const char *partner)
{
    vhdl_node_t *k = list[ik];
    vhdl_node_t *d = opi_control(k);
    if (!d || d->kind != KIND_REGISTER_DESCRIPTOR || !register_fifth(d))
        return;
    // Under this style, counters with more than 8 used outputs are left alone.
    if (elab().settings.share_style == 779 && used_count(k) > 8)
        return;
    std::vector<vhdl_node_t *> loads = connections(opi_first_inputs(k));
    std::vector<vhdl_node_t *> kout = connections(opi_outputs(k));
    for (size_t i = ik + 1; i < list.size(); i++) {
        vhdl_node_t *p = list[i];
        if (!p || p->kind != KIND_OPERATOR_INSTANCE || opi_control(p) || !opi_is(p, partner))
            continue;
        std::vector<vhdl_node_t *> pout, pa = connections(opi_first_inputs(p)), pb = connections(opi_second_inputs(p));
        for (vhdl_node_t *c : connections(opi_outputs(p)))
            if (opi_connection_flag(c))
                pout.push_back(c);
        bool ok = false;
        // The partner must step by 1, its used results must be the counter's first inputs bit for
        // bit, and its first operand must lead back to the counter's outputs.
        if (is_constant_one(opi_second_inputs(p)) && !pout.empty() && pout.size() <= loads.size()) {
            ok = pa.size() <= kout.size();
            for (size_t j = 0; j < pout.size() && ok; j++)
                ok = node_same_bit(assign_value(loads[j]), assign_target(pout[j]));
            for (size_t j = 0; j < pa.size() && ok; j++)
                ok = leads_to(assign_value(pa[j]), assign_target(kout[j]));
        }
        if (!ok && is_constant_one(opi_first_inputs(p)) && pb.size() <= kout.size() && !pb.empty()) {
            ok = true;
            for (size_t j = 0; j < pb.size() && ok; j++)
                ok = leads_to(assign_value(pb[j]), assign_target(kout[j]));
        }
        if (!ok)
            continue;
        // The partner's results and the counter's inputs are no longer needed; clearing the flags
        // marks them as unused, though the nodes remain.
        clear_flags(opi_outputs(p));
        clear_flags(opi_first_inputs(k));
        clear_flags(opi_second_inputs(k));
        node_dispose(register_reset(d));
        // The fifth entry moves into the reset slot, and its old place is cleared so that the node
        // has one owner. An "_INC_" stores it inverted, a "_DEC_" as it is.
        set_register_reset(d, register_fifth(d));
        set_register_fifth(d, nullptr);
        if (opi_is(k, "_INC_"))
            set_register_reset(d, node_logic_not(register_reset(d)));
        // The fifth entry is used up, so a counter can take only one partner.
        return;
    }
}

bool is_comparison(vhdl_node_t *i)
{
    return opi_is(i, "_EQL_") || opi_is(i, "_NEQ_") || opi_is(i, "_MAG_") || opi_is(i, "_GTR_") || opi_is(i, "_LSS_");
}

bool is_ordering(vhdl_node_t *i) { return opi_is(i, "_LSS_") || opi_is(i, "_MAG_") || opi_is(i, "_GTR_"); }

bool same_operands_swapped(vhdl_node_t *p, vhdl_node_t *q)
{
    return equal_operands(opi_first_inputs(p), opi_second_inputs(q)) &&
           equal_operands(opi_second_inputs(p), opi_first_inputs(q));
}

bool same_operands(vhdl_node_t *p, vhdl_node_t *q)
{
    return equal_operands(opi_first_inputs(p), opi_first_inputs(q)) &&
           equal_operands(opi_second_inputs(p), opi_second_inputs(q));
}

// Turns the order less, equal, greater into greater, equal, less by relinking the same nodes. This
// is the counterpart of swapping the operands of an ordering.
vhdl_node_t *reverse_outputs(vhdl_node_t *list)
{
    vhdl_node_t *head = nullptr;
    for (vhdl_node_t *c = list; c;) {
        vhdl_node_t *next = c->link;
        c->link = head;
        head = c;
        c = next;
    }
    return head;
}

} // namespace

// Takes the list apart into a vector, so that positions stay valid while instances disappear. The
// first pass builds add/subtract units and two-way counters, the second merges equivalent
// instances into the earliest one, and the end relinks everything in the original order.
vhdl_node_t *share_operators(vhdl_node_t *statements)
{
    std::vector<vhdl_node_t *> list;
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        list.push_back(s);
        s = next;
    }
    // What takes a merged instance's place.
    std::vector<vhdl_node_t *> replacement(list.size(), nullptr);
    auto instance = [&](size_t i) { return list[i] && list[i]->kind == KIND_OPERATOR_INSTANCE; };

    for (size_t r = 0; r < list.size(); r++) {
        if (!instance(r))
            continue;
        vhdl_node_t *ri = list[r];
        if (opi_is(ri, "_ADD_") || opi_is(ri, "_SUB_")) {
            const char *opposite = opi_is(ri, "_ADD_") ? "_SUB_" : "_ADD_";
            for (size_t p = r + 1; p < list.size(); p++) {
                if (!instance(p) || !opi_is(list[p], opposite) || usage(list[p]) != usage(ri) ||
                    !same_operands(ri, list[p]))
                    continue;
                // After a success the unit is named "_ADS_" and can take no second partner, so the
                // search ends. After a failure a later candidate may still fit.
                if (try_add_sub_pair(list, r, p))
                    break;
            }
        } else if (opi_is(ri, "_DEC_")) {
            up_down_pairing(list, r, "_ADD_");
        } else if (opi_is(ri, "_INC_")) {
            up_down_pairing(list, r, "_SUB_");
        }
    }

    for (size_t qi = 0; qi < list.size(); qi++) {
        if (!instance(qi))
            continue;
        vhdl_node_t *q = list[qi];
        if (is_comparison(q)) {
            // This skips comparisons with no used output; they neither absorb others nor are
            // absorbed.
            if (used_count(q) == 0)
                continue;
            for (size_t pi = qi + 1; pi < list.size(); pi++) {
                if (!instance(pi) || !is_comparison(list[pi]) || used_count(list[pi]) == 0)
                    continue;
                vhdl_node_t *p = list[pi];
                bool merge = false;
                if (opi_is(p, "_EQL_") || opi_is(p, "_NEQ_")) {
                    // Equality does not depend on operand order, so crossed operands match too. If
                    // q is an ordering, it has to become "_MAG_" to deliver the equal output as
                    // well.
                    if (same_operands(p, q) || same_operands_swapped(p, q)) {
                        if (!opi_is(q, "_EQL_") && !opi_is(q, "_NEQ_"))
                            set_prefix(q, "_MAG_");
                        merge = true;
                    }
                } else if (is_ordering(p) && is_ordering(q)) {
                    // Turns p round so that its operands line up with q. With q as a < b and p as
                    // b > a, p becomes a < b: operands swapped, outputs reversed, "_GTR_" renamed
                    // "_LSS_". The names then agree and q needs no change. Operands that match
                    // both ways need no turning.
                    if (same_operands_swapped(p, q) && !same_operands(p, q)) {
                        std::swap(opi_first_inputs(p), opi_second_inputs(p));
                        opi_outputs(p) = reverse_outputs(opi_outputs(p));
                        if (opi_is(p, "_LSS_"))
                            set_prefix(p, "_GTR_");
                        else if (opi_is(p, "_GTR_"))
                            set_prefix(p, "_LSS_");
                    }
                    if (same_operands(p, q)) {
                        // Different orderings of the same operands are served by one "_MAG_" unit,
                        // which can go on absorbing later comparisons.
                        if (std::strncmp(opi_model_name(p), opi_model_name(q), 5) != 0)
                            set_prefix(q, "_MAG_");
                        merge = true;
                    }
                }
                if (merge) {
                    replacement[pi] = merge_into(p, q);
                    list[pi] = nullptr;
                }
            }
            continue;
        }
        for (size_t pi = qi + 1; pi < list.size(); pi++) {
            if (!instance(pi))
                continue;
            vhdl_node_t *p = list[pi];
            // Outside the comparisons, both instances must have the same operation and use the
            // same output positions.
            if (std::strncmp(opi_model_name(p), opi_model_name(q), 5) != 0 || usage(p) != usage(q))
                continue;
            bool equal = same_operands(p, q) && equivalent_controls(opi_control(p), opi_control(q));
            // Addition and multiplication commute, so a + b also matches b + a. Subtraction is not
            // tried with crossed operands.
            if (!equal && (opi_is(q, "_ADD_") || opi_is(q, "_MUL_")))
                equal = same_operands_swapped(p, q) && equivalent_controls(opi_control(p), opi_control(q));
            if (!equal)
                continue;
            replacement[pi] = merge_into(p, q);
            list[pi] = nullptr;
        }
    }

    vhdl_node_t *head = nullptr, **tail = &head;
    auto put = [&](vhdl_node_t *n) {
        while (n) {
            vhdl_node_t *next = n->link;
            n->link = nullptr;
            *tail = n;
            tail = &n->link;
            n = next;
        }
    };
    // An empty slot is filled with the copies that replaced its instance. A subtractor or adder
    // absorbed by try_add_sub_pair has no replacement, and put then adds nothing.
    for (size_t i = 0; i < list.size(); i++) {
        if (list[i])
            put(list[i]);
        else
            put(replacement[i]);
    }
    return head;
}
