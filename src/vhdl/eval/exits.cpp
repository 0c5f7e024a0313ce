// Exit restructuring: labelled blocks and the exits and next statements
// static elaboration could not resolve become conditions, so that the
// statements after an exit only run when the exit is not taken.
#include "vhdl/eval/lower_static_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vhdl/sema/semantics.h"

namespace {

// A condition that has the same value wherever the process reads it: a
// constant, a bit of a signal, or a bit of a condition variable (assigned
// once). A bit of one of the process's own variables is not: a branch
// built from an exit's condition stands after the statements that follow
// the exit, which may assign that variable.
bool is_stable_bit(const vhdl_node_t *n)
{
    if (n->kind == KIND_CONSTANT_NODE)
        return true;
    if (n->kind != KIND_STATE || state_high(n) != state_low(n))
        return false;
    const vhdl_symbol_t *s = state_symbol(n);
    if (!s)
        return false;
    return s->kind != KIND_VARIABLE || std::strncmp(s->name, "$$COND", 6) == 0;
}

bool is_bit_reference(const vhdl_node_t *n)
{
    return n && !n->next && is_stable_bit(n);
}

// A condition list built of such bits alone through not, and, or (what the
// first pass gives the exits it moves out of branches): it reads the same
// anywhere, so it needs no condition variable of its own.
bool is_stable_term(const vhdl_node_t *n)
{
    if (is_stable_bit(n))
        return true;
    if (n->kind != KIND_NOT && n->kind != KIND_ANDR && n->kind != KIND_ORR)
        return false;
    for (const vhdl_node_t *o = unary_operand(n); o; o = o->next)
        if (!is_stable_term(o))
            return false;
    return true;
}

bool is_stable_condition(const vhdl_node_t *list)
{
    for (const vhdl_node_t *n = list; n; n = n->link)
        if (!is_stable_term(n))
            return false;
    return true;
}

// The AND of a condition list (consumed); true when there is none.
vhdl_node_t *single_condition(vhdl_node_t *conds, const vhdl_node_t *at)
{
    if (!conds)
        return node_bool_const(1, at);
    if (!conds->link)
        return conds;
    vhdl_node_t *andr = node_new_at(KIND_ANDR, at);
    set_unary_type(andr, std_type_boolean());
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *c = conds; c;) {
        vhdl_node_t *link = c->link;
        c->link = nullptr;
        node_chain_append(head, tail, c);
        c = link;
    }
    set_unary_operand(andr, head);
    return andr;
}

void add_condition(vhdl_node_t *exit, vhdl_node_t *cond)
{
    vhdl_node_t **slot = &leave_condition_slot(exit);
    while (*slot)
        slot = &(*slot)->link;
    *slot = cond;
}

vhdl_node_t *negation(vhdl_node_t *cond)
{
    vhdl_node_t *n = node_new_at(KIND_NOT, cond);
    set_unary_operand(n, cond);
    set_unary_type(n, std_type_boolean());
    return n;
}

// A condition versioning can copy: a bit or a constant, else a condition
// variable assigned just before the statement at *slot (slot moves past
// the inserted assignment).
vhdl_node_t *copyable(vhdl_node_t *cond, vhdl_node_t ***slot, const vhdl_node_t *at)
{
    if (is_bit_reference(cond))
        return cond;
    vhdl_node_t *var = new_cond_variable(at);
    vhdl_node_t *assign = meta_assignment(var, cond, at);
    assign->link = **slot;
    **slot = assign;
    *slot = &assign->link;
    return node_dup(var);
}

vhdl_node_t *last_of(vhdl_node_t *list)
{
    while (list && list->link)
        list = list->link;
    return list;
}

// Puts a list, whose last node is `last`, in place of the statement at
// *slot; returns the slot after the inserted list (the old statement is
// freed).
vhdl_node_t **replace_statement(vhdl_node_t **slot, vhdl_node_t *list, vhdl_node_t *last)
{
    vhdl_node_t *s = *slot;
    vhdl_node_t *rest = s->link;
    s->link = nullptr;
    node_dispose(s);
    if (!list) {
        *slot = rest;
        return slot;
    }
    *slot = list;
    last->link = rest;
    return &last->link;
}

// Places exits after the statement at *slot; returns the slot after them.
vhdl_node_t **place_after(vhdl_node_t **slot, vhdl_node_t *exits)
{
    vhdl_node_t *s = *slot;
    if (!exits)
        return &s->link;
    vhdl_node_t *last = last_of(exits);
    last->link = s->link;
    s->link = exits;
    return &last->link;
}

vhdl_node_t *restructure_list(vhdl_symbol_t *label, vhdl_node_t **list, vhdl_node_t **last_out);

// A block's statements followed by the exits that leave it; *last_out is
// the last node of that list. The lengths are known as the block is
// restructured: a walk to the end of each dissolved block, at each level
// of nesting, cost as much as the rest of the restructuring.
vhdl_node_t *block_statements(vhdl_symbol_t *label, vhdl_node_t **body, vhdl_node_t **last_out)
{
    vhdl_node_t *last = nullptr;
    vhdl_node_t *exits = restructure_list(label, body, &last);
    vhdl_node_t *statements = *body;
    *body = nullptr;
    if (!statements) {
        *last_out = last_of(exits);
        return exits;
    }
    last->link = exits;
    *last_out = exits ? last_of(exits) : last;
    return statements;
}

} // namespace

vhdl_node_t *restructure_exits(vhdl_symbol_t *label, vhdl_node_t **list)
{
    vhdl_node_t *last = nullptr;
    return restructure_list(label, list, &last);
}

namespace {

// Restructures the list at *list and returns the exits that leave it; sets
// *last_out to the last node left in the list (null when none is).
vhdl_node_t *restructure_list(vhdl_symbol_t *label, vhdl_node_t **list, vhdl_node_t **last_out)
{
    // First pass: blocks dissolved, branch exits moved out of the branches.
    for (vhdl_node_t **slot = list; *slot;) {
        vhdl_node_t *s = *slot;
        switch (s->kind) {
        case KIND_LEAVE:
            // Nothing after an exit that is always taken can run.
            if (!leave_condition(s)) {
                node_dispose(s->link);
                s->link = nullptr;
            }
            slot = &s->link;
            break;
        case KIND_IF_STATEMENT: {
            vhdl_node_t *cond = if_condition(s);
            set_if_condition(s, nullptr);
            if (!cond)
                cond = node_bool_const(1, s);
            cond = copyable(single_condition(cond, s), &slot, s);
            set_if_condition(s, cond);
            vhdl_node_t *then_exits = restructure_exits(nullptr, &if_then_part_slot(s));
            vhdl_node_t *else_exits = restructure_exits(nullptr, &if_else_part_slot(s));
            for (vhdl_node_t *e = then_exits; e; e = e->link)
                add_condition(e, node_dup(cond));
            for (vhdl_node_t *e = else_exits; e; e = e->link)
                add_condition(e, negation(node_dup(cond)));
            if (then_exits)
                last_of(then_exits)->link = else_exits;
            else
                then_exits = else_exits;
            slot = place_after(slot, then_exits);
            break;
        }
        case KIND_CASE_STATEMENT: {
            vhdl_node_t *all = nullptr, *tail = nullptr;
            for (vhdl_node_t *a = case_alternatives(s); a; a = a->link) {
                vhdl_node_t *cond = when_choices(a);
                set_when_choices(a, nullptr);
                cond = copyable(single_condition(cond, a), &slot, a);
                set_when_choices(a, cond);
                vhdl_node_t *exits = restructure_exits(nullptr, &when_body_slot(a));
                for (vhdl_node_t *e = exits; e; e = e->link)
                    add_condition(e, node_dup(cond));
                if (!exits)
                    continue;
                if (tail)
                    tail->link = exits;
                else
                    all = exits;
                tail = last_of(exits);
            }
            slot = place_after(slot, all);
            break;
        }
        case KIND_LABEL: {
            vhdl_node_t *last = nullptr;
            vhdl_node_t *inner = block_statements(label_node_symbol(s), &label_node_statement_slot(s), &last);
            slot = replace_statement(slot, inner, last);
            break;
        }
        case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: case KIND_WHILE_LOOP: {
            // An unrolled loop is its iteration blocks; its exits end here.
            vhdl_node_t *last = nullptr;
            vhdl_node_t *inner = block_statements(loop_label_symbol(s), &loop_body_slot(s), &last);
            slot = replace_statement(slot, inner, last);
            break;
        }
        default:
            slot = &s->link;
            break;
        }
    }

    // Second pass: what follows a run of exits runs only when none is taken.
    vhdl_node_t *unresolved = nullptr, *unresolved_tail = nullptr;
    // The runs passed, with their conditions and where their exits go: a
    // later exit is reached only when none of them was taken (a next before
    // an exit skips the exit). An earlier exit to the same place as a later
    // one goes where the later one would, so it needs no guard; leaving the
    // guard out keeps a chain of like exits (a comparison's returns, bit by
    // bit) from growing with the square of its length.
    struct leave_target_t {
        vhdl_symbol_t *label;
        intptr_t is_next, is_exit;
        bool operator==(const leave_target_t &) const = default;
    };
    auto target_of = [](const vhdl_node_t *e) {
        return leave_target_t{leave_label(e), leave_is_next(e), leave_is_exit(e)};
    };
    struct passed_run_t {
        vhdl_node_t *condition;
        std::vector<leave_target_t> targets;
    };
    std::vector<passed_run_t> passed;
    // The last node of the list itself: once a run of exits becomes a
    // branch, the rest of the list lies in that branch.
    vhdl_node_t *top_last = nullptr;
    bool nested = false;
    for (vhdl_node_t **slot = list; *slot;) {
        if ((*slot)->kind != KIND_LEAVE) {
            if (!nested)
                top_last = *slot;
            slot = &(*slot)->link;
            continue;
        }
        std::vector<vhdl_node_t *> run;
        vhdl_node_t *s = *slot;
        while (s && s->kind == KIND_LEAVE) {
            run.push_back(s);
            s = s->link;
        }
        vhdl_node_t *rest = s;
        run.back()->link = nullptr;
        *slot = nullptr;
        // Each exit's condition is taken here, where the exit stands: the
        // exit is moved out past what follows it, which may assign the
        // variables its condition reads.
        vhdl_node_t **conditions_at = slot;
        for (vhdl_node_t *e : run) {
            vhdl_node_t *c = leave_condition(e);
            if (!c || is_stable_condition(c))
                continue; // always taken, or already safe here
            set_leave_condition(e, copyable(single_condition(c, e), &slot, e));
        }
        if (!nested && *conditions_at)
            top_last = last_of(*conditions_at);
        vhdl_node_t *cond = nullptr;
        if (rest) {
            std::vector<vhdl_node_t *> singles;
            for (vhdl_node_t *e : run)
                singles.push_back(single_condition(node_dup(leave_condition(e)), e));
            if (singles.size() == 1) {
                cond = singles[0];
            } else {
                vhdl_node_t *orr = node_new_at(KIND_ORR, run[0]);
                set_unary_type(orr, std_type_boolean());
                vhdl_node_t *tail = nullptr;
                for (vhdl_node_t *c : singles) {
                    if (tail)
                        tail->next = c;
                    else
                        set_unary_operand(orr, c);
                    tail = c;
                }
                cond = orr;
            }
        }
        std::vector<leave_target_t> targets;
        for (vhdl_node_t *e : run)
            if (std::find(targets.begin(), targets.end(), target_of(e)) == targets.end())
                targets.push_back(target_of(e));
        // Within the run too, a later exit is reached only when none before
        // it is taken (an exit after a branch that may take a next of an
        // outer loop); an earlier one to the same place needs no guard.
        std::vector<vhdl_node_t *> taken;
        for (vhdl_node_t *e : run)
            taken.push_back(single_condition(node_dup(leave_condition(e)), e));
        for (size_t i = 1; i < run.size(); i++) {
            if (label && leave_label(run[i]) == label)
                continue;
            for (size_t j = 0; j < i; j++)
                if (!(target_of(run[j]) == target_of(run[i])))
                    add_condition(run[i], negation(node_dup(taken[j])));
        }
        for (vhdl_node_t *t : taken)
            node_dispose(t);
        vhdl_node_t *at = run[0];
        for (vhdl_node_t *e : run) {
            e->link = nullptr;
            if (label && leave_label(e) == label) {
                if (e != at)
                    node_dispose(e);
                continue;
            }
            for (const passed_run_t &g : passed)
                if (g.targets.size() > 1 || !(g.targets[0] == target_of(e)))
                    add_condition(e, negation(node_dup(g.condition)));
            if (unresolved_tail)
                unresolved_tail->link = e;
            else
                unresolved = e;
            unresolved_tail = e;
        }
        if (rest) {
            vhdl_node_t *branch = node_new_at(KIND_IF_STATEMENT, at);
            *slot = branch;
            set_if_condition(branch, copyable(cond, &slot, at));
            if (!nested)
                top_last = branch;
            nested = true;
            passed.push_back({if_condition(branch), std::move(targets)});
            set_if_else_part(branch, rest);
            slot = &if_else_part_slot(branch);
        }
        if (label && leave_label(at) == label)
            node_dispose(at);
        if (!rest)
            break;
    }
    *last_out = top_last;
    return unresolved;
}

} // namespace
