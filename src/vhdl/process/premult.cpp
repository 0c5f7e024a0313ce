// The pass that prepares a lowered process body for versioning: condition
// contexts, last reads of bits, WAIT UNTIL turned into an IF.
#include "vhdl/process/premult.h"

#include <utility>
#include <vector>

#include "vhdl/ir/builders.h"
#include "vhdl/ir/messages.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/versioning.h"

namespace {

condition_context_t *child_context(condition_context_t *parent)
{
    condition_context_t *c = condition_context_new(parent);
    return c;
}

// Hangs a conditional statement's first context below the current one:
// as the first child, or after the contexts of the statements before it.
void attach_conditional(condition_context_t *context, condition_context_t *first, condition_context_t **last)
{
    if (*last)
        (*last)->next_conditional = first;
    else if (!context->first_child)
        context->first_child = first;
    else {
        // Each premult_list call starts with *last null, so null does not prove that the context
        // is empty. A further walk in the same context has to append to the existing chain;
        // overwriting first_child would lose the earlier contexts.
        condition_context_t *c = context->first_child;
        while (c->next_conditional)
            c = c->next_conditional;
        c->next_conditional = first;
    }
    *last = first;
}

// Makes n the last reference of each bit it covers. Later references overwrite earlier ones, so
// after the walk an entry holds the last reader in walk order. The order in which premult_node
// visits conditions and bodies therefore decides the result.
void record_reference(vhdl_node_t *n)
{
    vhdl_symbol_t *s = state_symbol(n);
    if (!s || (s->kind != KIND_SIGNAL && s->kind != KIND_VARIABLE && s->kind != KIND_SIGNAL_PARAMETER &&
               s->kind != KIND_CONSTANT_PARAMETER)) {
        set_state_version_cell(n, nullptr);
        return;
    }
    long low = (long)object_low(s), high = (long)object_high(s);
    long count = high - low + 1;
    if (count > 0) {
        version_table_t *table = static_cast<version_table_t *>(object_versions(s));
        if (!table) {
            // The table is created at the object's first reference, with one entry per bit.
            table = version_table_new((int)count);
            set_object_versions(s, table);
        }
        long from = (long)state_low(n), to = (long)state_high(n);
        if (from > to)
            std::swap(from, to);
        // Clamping keeps b - low inside the table. With an object of bits 4 to 7, a reference to 9
        // downto 6 becomes 6..7 and sets entries 2 and 3; one to 9..12 becomes 9..7 and the loop
        // does not run.
        if (from < low)
            from = low;
        if (to > high)
            to = high;
        for (long b = from; b <= to; b++)
            version_table_entry(table, b - low)->last_reference = n;
    }
    set_state_version_cell(n, nullptr);
}

// A binary kind missing from this set ends in the internal error of premult_node.
bool is_premult_binary(int k)
{
    return k == TOK_STAR || k == TOK_PLUS || k == TOK_MINUS || k == TOK_SLASH || k == TOK_EQ || k == TOK_NE ||
           k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE || k == KIND_AND || k == KIND_OR ||
           k == KIND_NAND || k == KIND_NOR || k == KIND_XOR || k == KIND_MOD || k == KIND_XNOR;
}

void premult_list(vhdl_node_t *list, condition_context_t *context);

// Walks one node (not its list successors) in a context; *last is the
// context of the previous conditional statement of this level.
void premult_node(vhdl_node_t *n, condition_context_t *context, condition_context_t **last)
{
    switch (n->kind) {
    case TOK_ASSIGN:
        if (!assign_value(n)) {
            node_clear_payload(n);
            n->kind = KIND_DECLARATION;
            return;
        }
        // Only the value is walked, so an assignment does not count as a reference to its target.
        premult_list(assign_value(n), context);
        return;
    case KIND_STATE:
        record_reference(n);
        return;
    case KIND_CONSTANT_NODE: case KIND_ASSERTION: case KIND_DECLARATION: case KIND_TRISTATE:
        return;
    case KIND_CASE_STATEMENT: {
        // The choices belong to the outer context and are walked before any body, so a body's
        // reference to the same bit is recorded later and wins.
        for (vhdl_node_t *alt = case_alternatives(n); alt; alt = alt->link)
            premult_list(when_choices(alt), context);
        condition_context_t *previous = nullptr;
        for (vhdl_node_t *alt = case_alternatives(n); alt; alt = alt->link) {
            condition_context_t *c = child_context(context);
            // Only the first alternative joins the chain of conditionals of this level; the others
            // hang from it by next_alternative.
            if (!previous)
                attach_conditional(context, c, last);
            else
                previous->next_alternative = c;
            previous = c;
            premult_list(when_body(alt), c);
        }
        return;
    }
    case KIND_WAIT: {
        vhdl_node_t *condition = wait_condition(n);
        if (!condition) {
            // This has to be read before the signal list is disposed and cleared below.
            bool forever = !wait_signals(n);
            node_dispose(wait_signals(n));
            set_wait_signals(n, nullptr);
            // Nothing can run after a wait without condition and signals, so the statements behind
            // it are dropped. The loop in premult_list reads the link afterwards and stops there.
            if (forever) {
                node_dispose(n->link);
                n->link = nullptr;
            }
            node_clear_payload(n);
            n->kind = KIND_DECLARATION;
            return;
        }
        // WAIT UNTIL c; rest  ==>  IF c AND TRUE'event THEN rest END IF
        set_wait_condition(n, nullptr);
        node_dispose(wait_signals(n));
        set_wait_signals(n, nullptr);
        // The link is cut because the rest moves into the THEN part; left in place, the same
        // statements would be walked a second time by the calling list.
        vhdl_node_t *rest = n->link;
        n->link = nullptr;
        vhdl_node_t *mark = node_bool_const(1, condition);
        set_const_node_mark(mark, WAIT_UNTIL_MARK);
        node_clear_payload(n);
        n->kind = KIND_IF_STATEMENT;
        set_if_condition(n, node_new_binary(condition, KIND_AND, mark));
        set_if_then_part(n, rest);
        // The node is walked again as an IF, which creates its contexts. Further waits in the rest
        // nest the same way: WAIT UNTIL a; x; WAIT UNTIL b; y becomes an IF on a holding x and an
        // IF on b holding y.
        premult_node(n, context, last);
        return;
    }
    case KIND_IF_STATEMENT: {
        premult_list(if_condition(n), context);
        condition_context_t *then_context = child_context(context);
        // The ELSE context exists even when there is no ELSE part, so an IF has two contexts. For
        // an IF that is the first conditional under a new root (id 0), they get ids 1 and 2, both
        // at depth 1.
        condition_context_t *else_context = child_context(context);
        then_context->next_alternative = else_context;
        attach_conditional(context, then_context, last);
        premult_list(if_then_part(n), then_context);
        premult_list(if_else_part(n), else_context);
        return;
    }
    case KIND_OPERATOR_INSTANCE:
        for (int i = 1; i <= 5; i++)
            premult_list(node_w(n, i).n, context);
        return;
    case KIND_ARRAY_INDEX:
        for (int i = 1; i <= 3; i++)
            premult_list(node_w(n, i).n, context);
        return;
    case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_UPLUS: case KIND_UMINUS: case KIND_COMBINATIONAL:
        premult_list(unary_operand(n), context);
        return;
    default:
        if (is_premult_binary(n->kind)) {
            premult_list(binary_left(n), context);
            premult_list(binary_right(n), context);
            return;
        }
        vhdl_internal("bad type in premult", n);
    }
}

// A list of lists: each list along its sibling chain, then the next list.
void premult_list(vhdl_node_t *list, condition_context_t *context)
{
    // One variable serves the whole list, so consecutive conditionals are chained by
    // next_conditional. Nested lists have their own, in their own context.
    condition_context_t *last = nullptr;
    for (vhdl_node_t *l = list; l; l = l->link)
        for (vhdl_node_t *n = l; n; n = n->next)
            premult_node(n, context, &last);
}

} // namespace

condition_context_t *condition_context_new(condition_context_t *parent)
{
    // The parentheses zero the structure, so all links start as null and closed as false.
    condition_context_t *c = new condition_context_t();
    c->parent = parent;
    c->depth = parent ? parent->depth + 1 : 0;
    c->id = elab().context_ids++;
    return c;
}

// Follows the three forward links but not parent. A context hangs from just one of these links, so
// it is deleted once; the links are read before the delete.
void condition_context_free(condition_context_t *context)
{
    // Iterative: long elsif chains make deep alternative chains.
    std::vector<condition_context_t *> work;
    if (context)
        work.push_back(context);
    while (!work.empty()) {
        condition_context_t *c = work.back();
        work.pop_back();
        if (c->next_alternative)
            work.push_back(c->next_alternative);
        if (c->next_conditional)
            work.push_back(c->next_conditional);
        if (c->first_child)
            work.push_back(c->first_child);
        delete c;
    }
}

condition_context_t *premult(vhdl_node_t *statements, condition_context_t *context)
{
    // Only a new root restarts the ids and is stored as the process's root. With a given context,
    // numbering goes on and new conditionals are added behind those already there.
    if (!context) {
        elab().context_ids = 0;
        context = condition_context_new(nullptr);
        elab().process_context_root = context;
    }
    premult_list(statements, context);
    return context;
}
