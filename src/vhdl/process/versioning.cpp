// Versioning: the single-assignment form of a process body. Every
// assignment to a bit makes a new version of it, every read is bound to the
// version visible where it stands, and each IF and CASE ends with merge
// assignments that choose between the versions its branches made.
#include "vhdl/process/versioning.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"

// A process reads and assigns a few bits of a signal of thousands, and each
// of thousands of processes has its own table of it: the entries come in
// blocks made as their bits are first asked for, so that a table costs the
// bits its process touches rather than the width of the signal (a table of
// the whole width per process made the processes cost time square in it).
// A table of one block or less holds its entries right after the count (one
// allocation, as the plain array it replaced: the variables of unrolled
// loops and inlined calls are a bit or a few bits each, and there are
// millions of them).
struct version_table_t {
    long count;
    version_entry_t **blocks; // count / VERSION_BLOCK rounded up, null until used; null for inline entries
};

namespace {

constexpr long VERSION_BLOCK = 64;

long version_blocks(long count) { return (count + VERSION_BLOCK - 1) / VERSION_BLOCK; }

} // namespace

version_table_t *version_table_new(int count)
{
    object_versions_free = version_table_free;
    if (count <= 0)
        return nullptr;
    if (count <= VERSION_BLOCK) {
        auto *table = static_cast<version_table_t *>(zalloc(sizeof(version_table_t) + sizeof(version_entry_t) * (size_t)count));
        table->count = count;
        return table;
    }
    version_table_t *table = zalloc_n<version_table_t>(1);
    table->count = count;
    table->blocks = zalloc_n<version_entry_t *>((size_t)version_blocks(count));
    return table;
}

namespace {

version_entry_t *inline_entries(version_table_t *table) { return reinterpret_cast<version_entry_t *>(table + 1); }

} // namespace

version_entry_t *version_table_entry(version_table_t *table, long index)
{
    if (!table || index < 0 || index >= table->count)
        return nullptr;
    if (!table->blocks)
        return &inline_entries(table)[index];
    version_entry_t *&block = table->blocks[index / VERSION_BLOCK];
    if (!block)
        block = zalloc_n<version_entry_t>((size_t)VERSION_BLOCK);
    return &block[index % VERSION_BLOCK];
}

namespace {

void entries_free(version_entry_t *entries, long count)
{
    for (long b = 0; b < count; b++)
        version_cells_free(entries[b].versions);
}

} // namespace

void version_table_free(vhdl_symbol_t *object)
{
    if (!object || !object_versions(object))
        return;
    version_table_t *table = static_cast<version_table_t *>(object_versions(object));
    if (!table->blocks) {
        entries_free(inline_entries(table), table->count);
    } else {
        for (long k = 0; k < version_blocks(table->count); k++) {
            if (!table->blocks[k])
                continue;
            entries_free(table->blocks[k], std::min(VERSION_BLOCK, table->count - k * VERSION_BLOCK));
            std::free(table->blocks[k]);
        }
        std::free(table->blocks);
    }
    std::free(table);
    set_object_versions(object, nullptr);
}

vhdl_node_t *version_gate(int kind, vhdl_node_t *a, vhdl_node_t *b, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(kind, at);
    set_binary_left(n, a);
    set_binary_right(n, b);
    return n;
}

vhdl_node_t *version_invert(vhdl_node_t *a, const vhdl_node_t *at) { return version_gate(KIND_NOT, a, nullptr, at); }

vhdl_node_t *version_bit_reference(vhdl_symbol_t *s, int bit, version_cell_t *cell, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(KIND_STATE, at);
    set_state_symbol(n, s);
    set_state_high(n, bit);
    set_state_low(n, bit);
    state_set_version(n, cell);
    return n;
}

namespace {

versioning_state_t &versioning() { return elab().versioning; }

// Enters a region for the time of its versioning, also when an error ends
// the compile on the way; marks its context finished when it is left.
struct region_scope_t {
    condition_context_t *context;
    explicit region_scope_t(condition_context_t *c) : context(c)
    {
        if (c->closed)
            versioning().region_reentered = true;
        versioning().active_regions.push_back(version_region_t{c, {}});
    }
    ~region_scope_t()
    {
        context->closed = true;
        if (!versioning().active_regions.empty())
            versioning().active_regions.pop_back();
    }
    region_scope_t(const region_scope_t &) = delete;
    region_scope_t &operator=(const region_scope_t &) = delete;
};

// Regions are versioned depth first, and a version is made only in the
// innermost region being versioned. So while that region is versioned, the
// branches still open are exactly it and its ancestors, a version of an
// ancestor is older than every version of its descendants, and the newest
// visible version of a bit is the newest one whose branch is still open.
// A finished branch never opens again, so a run of versions in finished
// branches is skipped by a pointer past it, shortened as it is followed:
// trying the whole list newest first for every read and merge grew with
// the cube of the nesting. Holds only for the innermost region.
bool scan_applies(const condition_context_t *context)
{
    const versioning_state_t &v = versioning();
    return !v.region_reentered && !v.active_regions.empty() && v.active_regions.back().context == context;
}

version_cell_t *newest_open_cell(version_entry_t *e)
{
    version_cell_t *open = e->versions;
    while (open && open->context->closed)
        open = open->skip;
    for (version_cell_t *c = e->versions; c != open;) {
        version_cell_t *skip = c->skip;
        c->skip = open;
        c = skip;
    }
    return open;
}

bool name_starts(const vhdl_symbol_t *s, const char *prefix)
{
    return s && s->name && std::strncmp(path_tail(s->name), prefix, std::strlen(prefix)) == 0;
}

bool is_cond_variable(const vhdl_symbol_t *s) { return name_starts(s, "$$COND"); }

long symbol_low(vhdl_symbol_t *s) { return (long)object_low(s); }
long symbol_bits(vhdl_symbol_t *s) { return (long)object_high(s) - (long)object_low(s) + 1; }

version_table_t *ensure_table(vhdl_symbol_t *s)
{
    version_table_t *table = symbol_version_table(s);
    if (!table && symbol_bits(s) > 0) {
        table = version_table_new((int)symbol_bits(s));
        set_object_versions(s, table);
    }
    return table;
}

// A reduction over a chain of one-bit terms; the empty one is its constant.
vhdl_node_t *reduction(int kind, std::vector<vhdl_node_t *> &terms, const vhdl_node_t *at)
{
    if (terms.empty())
        return node_bit_const(kind == KIND_ANDR ? 1 : 0, at);
    if (terms.size() == 1)
        return terms[0];
    for (size_t i = 0; i + 1 < terms.size(); i++)
        terms[i]->next = terms[i + 1];
    return version_gate(kind, terms[0], nullptr, at);
}

// The first context of the next conditional statement of a region.
condition_context_t *next_context(condition_context_t *context, condition_context_t **last, const vhdl_node_t *at)
{
    condition_context_t *c = *last ? (*last)->next_conditional : context->first_child;
    if (!c)
        vhdl_internal("bad type in subst_version", at);
    *last = c;
    return c;
}

void subst_expression(vhdl_node_t *n, condition_context_t *context)
{
    for (; n; n = n->next) {
        switch (n->kind) {
        case KIND_STATE: {
            if (state_version(n))
                vhdl_internal("rev assigned twice", n);
            vhdl_symbol_t *s = state_symbol(n);
            if (!s)
                vhdl_internal("mult(), illegal state", n);
            if (s->kind == KIND_VARIABLE)
                state_set_version(n, find_reference(s, state_bit(n), context));
            else if (s->kind != KIND_SIGNAL)
                vhdl_internal("mult(), illegal state", n);
            if (version_entry_t *e = symbol_version_entry(s, state_bit(n)))
                if (e->last_reference == n)
                    e->last_reference = nullptr;
            break;
        }
        case KIND_CONSTANT_NODE: case KIND_TRISTATE:
            break;
        case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_COMBINATIONAL:
            subst_expression(unary_operand(n), context);
            break;
        case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
            subst_expression(binary_left(n), context);
            subst_expression(binary_right(n), context);
            break;
        default:
            vhdl_internal("bad type in subst_version", n);
        }
    }
}

// Objects the elaborator made ("$" after the last "/"): they never feed
// back from one run of the process to the next.
bool is_elaborator_object(const vhdl_symbol_t *s)
{
    const char *name = s->name ? s->name : "";
    const char *slash = std::strrchr(name, '/');
    return (slash ? slash[1] : name[0]) == '$';
}

// Drops the variable bits nobody reads further on. A bit read somewhere
// before any assignment keeps the value of the last run, so it stays for
// the feedback at the end of the process, except where the elaborator made
// it: the locals of an inlined function are read unassigned in a branch of
// its body, and merging them again at every enclosing IF and CASE made a
// nest of n cases merge about n squared dead bits.
void filter_region(assigned_bit_t **list)
{
    for (assigned_bit_t **p = list; *p;) {
        assigned_bit_t *a = *p;
        version_entry_t *e = symbol_version_entry(a->symbol, a->bit);
        if (a->symbol->kind == KIND_VARIABLE && e && !e->last_reference &&
            (!(e->flags & VERSION_READ_UNASSIGNED) || is_elaborator_object(a->symbol))) {
            *p = a->next;
            delete a;
            continue;
        }
        p = &a->next;
    }
}

assigned_bit_t *take_record(assigned_bit_t **list, vhdl_symbol_t *s, int bit)
{
    for (assigned_bit_t **p = list; *p; p = &(*p)->next)
        if ((*p)->symbol == s && (*p)->bit == bit) {
            assigned_bit_t *a = *p;
            *p = a->next;
            a->next = nullptr;
            return a;
        }
    return nullptr;
}

vhdl_node_t *new_assignment(vhdl_node_t *target, vhdl_node_t *value, const vhdl_node_t *at)
{
    vhdl_node_t *a = node_new_at(TOK_ASSIGN, at);
    set_assign_target(a, target);
    set_assign_value(a, value);
    return a;
}

// Chains statement lists whose last statements are known (a null tail: walk
// that part), and gives the last statement of the whole.
vhdl_node_t *chain_links(std::span<const std::pair<vhdl_node_t *, vhdl_node_t *>> v, vhdl_node_t **last)
{
    vhdl_node_t *head = nullptr, **tail = &head;
    *last = nullptr;
    for (const auto &[n, known] : v) {
        if (!n)
            continue;
        *tail = n;
        vhdl_node_t *end = known;
        if (!end)
            for (end = n; end->link;)
                end = end->link;
        *last = end;
        tail = &end->link;
    }
    return head;
}

// x := OR(AND(va, c), AND(vb, NOT c)).
vhdl_node_t *if_merge(vhdl_symbol_t *s, int bit, version_cell_t *va, version_cell_t *vb, const vhdl_node_t *condition,
                      const vhdl_node_t *at)
{
    vhdl_node_t *value = version_gate(KIND_OR, version_gate(KIND_AND, version_bit_reference(s, bit, va, at), node_dup(condition), at),
                              version_gate(KIND_AND, version_bit_reference(s, bit, vb, at), version_invert(node_dup(condition), at), at), at);
    vhdl_node_t *m = new_assignment(version_bit_reference(s, bit, nullptr, at), value, at);
    assignment_set_merge_mark(m, 1);
    return m;
}

vhdl_node_t *subst_statements(vhdl_node_t *statements, condition_context_t *context, int record,
                              assigned_bit_t **list, vhdl_node_t **last_statement = nullptr);

bool event_mark_node(vhdl_node_t *n, void *)
{
    if (n->kind != KIND_CONSTANT_NODE)
        return false;
    int mark = const_node_mark(n);
    return mark == EVENT_STABLE || mark == EVENT_EVENT;
}

// The statements of the IF's branches and then its merges take its place in
// the list (the order register inference flattens them in), and the IF
// goes: an unrolled loop's inlined calls leave several IFs a bit, whose
// shells and conditions were all held until inference. An IF that tests a
// clock edge stays whole, for inference to find the edge in it.
vhdl_node_t *subst_if(vhdl_node_t *s, condition_context_t *p, int record, assigned_bit_t **list,
                      condition_context_t **last, vhdl_node_t **result_tail)
{
    condition_context_t *t = next_context(p, last, s);
    condition_context_t *e = t->next_alternative;
    if (!e)
        vhdl_internal("bad type in subst_version", s);
    vhdl_node_t *condition = if_condition(s);
    subst_expression(condition, p);
    if (!condition)
        set_if_condition(s, condition = node_bit_const(0, s));
    assigned_bit_t *then_list = nullptr, *else_list = nullptr;
    vhdl_node_t *then_tail = nullptr, *else_tail = nullptr;
    set_if_then_part(s, subst_statements(if_then_part(s), t, 1, &then_list, &then_tail));
    set_if_else_part(s, subst_statements(if_else_part(s), e, 1, &else_list, &else_tail));
    filter_region(&then_list);
    filter_region(&else_list);
    vhdl_node_t *merges = if_merges(s);
    for (assigned_bit_t *x = then_list; x; x = x->next) {
        version_cell_t *other;
        if (assigned_bit_t *o = take_record(&else_list, x->symbol, x->bit)) {
            other = o->cell;
            delete o;
        } else {
            other = find_reference(x->symbol, x->bit, p);
        }
        vhdl_node_t *m = if_merge(x->symbol, x->bit, x->cell, other, condition, s);
        *list = version_assign(m, p, record, *list);
        m->link = merges;
        merges = m;
    }
    for (assigned_bit_t *x = else_list; x; x = x->next) {
        version_cell_t *before = find_reference(x->symbol, x->bit, p);
        vhdl_node_t *m = if_merge(x->symbol, x->bit, before, x->cell, condition, s);
        *list = version_assign(m, p, record, *list);
        m->link = merges;
        merges = m;
    }
    assigned_bits_free(then_list);
    assigned_bits_free(else_list);
    *result_tail = nullptr;
    if (node_walk_any(condition, event_mark_node, nullptr)) {
        set_if_merges(s, merges);
        return s;
    }
    const std::pair<vhdl_node_t *, vhdl_node_t *> parts[] = {
        {if_then_part(s), then_tail}, {if_else_part(s), else_tail}, {merges, nullptr}};
    vhdl_node_t *head = chain_links(parts, result_tail);
    if (!head)
        head = *result_tail = node_bit_const(0, s);
    if_then_part_slot(s) = if_else_part_slot(s) = if_merges_slot(s) = nullptr;
    node_dispose(s);
    return head;
}

// A version whose value is high impedance, through plain copies.
bool is_tristate_version(version_cell_t *cell)
{
    for (int guard = 0; cell && guard < 100000; guard++) {
        vhdl_node_t *d = cell->definition;
        vhdl_node_t *v = d && d->kind == TOK_ASSIGN ? assign_value(d) : nullptr;
        if (!v || v->next)
            return false;
        if (v->kind == KIND_TRISTATE)
            return true;
        if (v->kind != KIND_STATE)
            return false;
        cell = state_version(v);
    }
    return false;
}

struct alternative_t {
    vhdl_node_t *node;
    condition_context_t *context;
    assigned_bit_t *bits = nullptr;
    bool dont_care = false;
    vhdl_node_t *tail = nullptr; // the last statement of the versioned body
};

vhdl_node_t *subst_case(vhdl_node_t *s, condition_context_t *p, int record, assigned_bit_t **list,
                        condition_context_t **last, vhdl_node_t **result_tail)
{
    std::vector<alternative_t> alts;
    condition_context_t *c = next_context(p, last, s);
    for (vhdl_node_t *a = case_alternatives(s); a; a = a->link) {
        if (a->kind != KIND_WHEN && a->kind != KIND_DC_CASE)
            vhdl_internal("bad type in subst_version", a);
        if (!c)
            vhdl_internal("bad type in subst_version", a);
        alternative_t alt;
        alt.node = a;
        alt.context = c;
        alt.dont_care = a->kind == KIND_DC_CASE;
        if (!when_choices(a))
            set_when_choices(a, node_bit_const(0, a));
        alts.push_back(alt);
        c = c->next_alternative;
    }
    for (alternative_t &a : alts)
        subst_expression(when_choices(a.node), p);
    // The bits the alternatives assign, in order of first appearance (the
    // set spares a pass over all bits seen so far per bit: a case nested in
    // an alternative brings up every bit assigned below it).
    std::vector<std::pair<vhdl_symbol_t *, int>> assigned;
    std::unordered_set<version_record_key_t, version_record_key_hash_t> assigned_seen;
    for (alternative_t &a : alts) {
        if (a.dont_care)
            continue;
        when_body_slot(a.node) = subst_statements(when_body(a.node), a.context, 1, &a.bits, &a.tail);
        filter_region(&a.bits);
        std::vector<assigned_bit_t *> in_order;
        for (assigned_bit_t *x = a.bits; x; x = x->next)
            in_order.push_back(x);
        for (size_t i = in_order.size(); i-- > 0;)
            if (assigned_seen.insert(version_record_key_t{in_order[i]->symbol, in_order[i]->bit}).second)
                assigned.push_back({in_order[i]->symbol, in_order[i]->bit});
    }
    // Codes that cannot occur: every assigned bit is don't care there.
    for (alternative_t &a : alts) {
        if (!a.dont_care)
            continue;
        node_dispose(when_body(a.node));
        std::vector<vhdl_node_t *> dc;
        for (auto &b : assigned) {
            vhdl_node_t *zero = node_bit_const(0, a.node);
            set_const_node_mark(zero, CONST_FLAG_DONT_CARE);
            dc.push_back(new_assignment(version_bit_reference(b.first, b.second, nullptr, a.node), zero, a.node));
        }
        for (size_t i = 0; i + 1 < dc.size(); i++)
            dc[i]->link = dc[i + 1];
        when_body_slot(a.node) = subst_statements(dc.empty() ? nullptr : dc[0], a.context, 1, &a.bits, &a.tail);
    }
    // Tri-state values become registers of their own after the merges.
    struct tristate_t {
        vhdl_symbol_t *symbol;
        int bit;
        std::vector<vhdl_node_t *> conditions;
    };
    std::vector<tristate_t> tristates;
    auto tristate_value = [](assigned_bit_t *x) -> vhdl_node_t ** {
        vhdl_node_t *d = x->cell ? x->cell->definition : nullptr;
        if (d && d->kind == TOK_ASSIGN && assign_value(d) && assign_value(d)->kind == KIND_TRISTATE)
            return &assign_value_slot(d);
        return nullptr;
    };
    for (size_t i = 0; i < alts.size(); i++)
        for (assigned_bit_t *x = alts[i].bits; x; x = x->next) {
            vhdl_node_t **v = tristate_value(x);
            if (!v)
                continue;
            tristate_t t{x->symbol, x->bit, {}};
            for (size_t j = i; j < alts.size(); j++)
                for (assigned_bit_t *y = alts[j].bits; y; y = y->next) {
                    if (y->symbol != x->symbol || y->bit != x->bit)
                        continue;
                    vhdl_node_t **w = tristate_value(y);
                    if (!w)
                        continue;
                    vhdl_node_t *old = *w;
                    *w = node_bit_const(0, old);
                    node_dispose(old);
                    t.conditions.push_back(node_dup(when_choices(alts[j].node)));
                }
            tristates.push_back(t);
        }
    // One merge per bit over the alternatives that assign it.
    int n = 0;
    for (alternative_t &a : alts)
        n += a.dont_care ? 0 : 1;
    std::vector<vhdl_node_t *> merges;
    for (size_t i = 0; i < alts.size(); i++)
        while (assigned_bit_t *x = alts[i].bits) {
            alts[i].bits = x->next;
            std::vector<vhdl_node_t *> terms;
            std::vector<bool> assigns(alts.size(), false);
            // The version each assigning alternative leaves, by alternative.
            std::vector<std::pair<version_cell_t *, size_t>> versions;
            assigns[i] = true;
            terms.push_back(version_gate(KIND_AND, version_bit_reference(x->symbol, x->bit, x->cell, s),
                                 node_dup(when_choices(alts[i].node)), s));
            versions.push_back({x->cell, i});
            for (size_t j = 0; j < alts.size(); j++) {
                if (j == i)
                    continue;
                if (assigned_bit_t *y = take_record(&alts[j].bits, x->symbol, x->bit)) {
                    assigns[j] = true;
                    terms.push_back(version_gate(KIND_AND, version_bit_reference(x->symbol, x->bit, y->cell, s),
                                         node_dup(when_choices(alts[j].node)), s));
                    versions.push_back({y->cell, j});
                    delete y;
                }
            }
            int m = 0;
            for (size_t j = 0; j < alts.size(); j++)
                m += assigns[j] && !alts[j].dont_care ? 1 : 0;
            if (!alts.empty() && !alts[0].dont_care)
                m++;
            std::vector<vhdl_node_t *> d_terms;
            vhdl_node_t *d;
            if (2 * m < n) {
                for (size_t j = 0; j < alts.size(); j++)
                    if (assigns[j])
                        d_terms.push_back(version_invert(node_dup(when_choices(alts[j].node)), s));
                d = reduction(KIND_ANDR, d_terms, s);
            } else {
                for (size_t j = 0; j < alts.size(); j++)
                    if (!assigns[j])
                        d_terms.push_back(node_dup(when_choices(alts[j].node)));
                d = reduction(KIND_ORR, d_terms, s);
            }
            version_cell_t *before = find_reference(x->symbol, x->bit, p);
            bool skipped = false;
            for (size_t j = 0; j < alts.size(); j++)
                skipped = skipped || (!assigns[j] && !alts[j].dont_care);
            if (!before && skipped) {
                // A signal or variable the case leaves alone on some paths
                // keeps the value it had: the choice among the assigning
                // alternatives is merged with the old value as an IF would
                // be, so that register inference sees the storage.
                node_dispose(d);
                // The merge below reads this value only where some assigning
                // alternative is taken, and exactly one is: the last of them
                // needs no test, and the codes that cannot occur none at all
                // (one alternative assigning the bit gives its value as it
                // is, not gated again by the condition that enables it).
                vhdl_node_t *value = nullptr;
                for (size_t k = versions.size(); k-- > 0;) {
                    if (alts[versions[k].second].dont_care)
                        continue;
                    vhdl_node_t *v = version_bit_reference(x->symbol, x->bit, versions[k].first, s);
                    if (!value) {
                        value = v;
                        continue;
                    }
                    const vhdl_node_t *c = when_choices(alts[versions[k].second].node);
                    value = version_gate(KIND_OR, version_gate(KIND_AND, v, node_dup(c), s), version_gate(KIND_AND, value, version_invert(node_dup(c), s), s),
                                 s);
                }
                bool chain = value != nullptr;
                if (value) {
                    for (vhdl_node_t *t : terms)
                        node_dispose(t);
                } else {
                    value = reduction(KIND_ORR, terms, s);
                }
                vhdl_node_t *chosen = new_assignment(version_bit_reference(x->symbol, x->bit, nullptr, s), value, s);
                // The chain of choices is exact wherever it is read; the
                // terms of codes that cannot occur are not.
                if (chain)
                    assignment_set_merge_mark(chosen, CASE_MERGE_MARK);
                *list = version_assign(chosen, p, record, *list);
                merges.push_back(chosen);
                std::vector<vhdl_node_t *> taken;
                for (size_t j = 0; j < alts.size(); j++)
                    if (assigns[j])
                        taken.push_back(node_dup(when_choices(alts[j].node)));
                vhdl_node_t *any = reduction(KIND_ORR, taken, s);
                vhdl_node_t *merge =
                    if_merge(x->symbol, x->bit, state_version(assign_target(chosen)), nullptr, any, s);
                node_dispose(any);
                *list = version_assign(merge, p, record, *list);
                merges.push_back(merge);
                delete x;
                continue;
            }
            if (is_tristate_version(before)) {
                // High impedance before the case, kept where no alternative
                // assigns the bit: a tri-state driver off exactly there, as
                // for a 'Z' assigned in an alternative.
                tristate_t *t = nullptr;
                for (tristate_t &o : tristates)
                    if (o.symbol == x->symbol && o.bit == x->bit)
                        t = &o;
                if (!t) {
                    tristates.push_back(tristate_t{x->symbol, x->bit, {}});
                    t = &tristates.back();
                }
                t->conditions.push_back(d);
                vhdl_node_t *merge =
                    new_assignment(version_bit_reference(x->symbol, x->bit, nullptr, s), reduction(KIND_ORR, terms, s), s);
                *list = version_assign(merge, p, record, *list);
                merges.push_back(merge);
                delete x;
                continue;
            }
            terms.push_back(version_gate(KIND_AND, version_bit_reference(x->symbol, x->bit, before, s), d, s));
            vhdl_node_t *merge =
                new_assignment(version_bit_reference(x->symbol, x->bit, nullptr, s), reduction(KIND_ORR, terms, s), s);
            assignment_set_merge_mark(merge, CASE_MERGE_MARK);
            *list = version_assign(merge, p, record, *list);
            merges.push_back(merge);
            delete x;
        }
    std::vector<vhdl_node_t *> registers;
    for (tristate_t &t : tristates) {
        vhdl_node_t *control = reduction(KIND_ORR, t.conditions, s);
        int kind = STORE_TH;
        if (elab().settings.convert_th_to_tl) {
            control = version_invert(control, s);
            kind = STORE_TL;
        }
        vhdl_node_t *descriptor = node_new_register_descriptor(s, kind);
        set_register_clock(descriptor, control);
        vhdl_node_t *r = node_new_at(KIND_REGISTER_ASSIGNMENT, s);
        set_assign_target(r, version_bit_reference(t.symbol, t.bit, nullptr, s));
        set_assign_value(r, version_bit_reference(t.symbol, t.bit, find_reference(t.symbol, t.bit, p), s));
        set_assign_register(r, descriptor);
        *list = version_assign(r, p, record, *list);
        registers.push_back(r);
    }
    std::vector<std::pair<vhdl_node_t *, vhdl_node_t *>> parts;
    for (alternative_t &a : alts) {
        parts.push_back({when_body(a.node), a.tail});
        when_body_slot(a.node) = nullptr;
    }
    for (vhdl_node_t *m : merges)
        parts.push_back({m, nullptr});
    for (vhdl_node_t *r : registers)
        parts.push_back({r, nullptr});
    vhdl_node_t *result = chain_links(parts, result_tail);
    if (!result)
        result = *result_tail = node_new_at(KIND_DECLARATION, s);
    node_dispose(s);
    return result;
}

// Splits an assignment of several bits into one assignment per bit, the
// first kept in place; returns the last of them.
std::vector<vhdl_node_t *> split_assignment(vhdl_node_t *s)
{
    std::vector<vhdl_node_t *> out{s};
    vhdl_node_t *target = assign_target(s), *value = assign_value(s);
    if (!target || !target->next)
        return out;
    vhdl_node_t *t = target->next, *v = value ? value->next : nullptr;
    target->next = nullptr;
    if (value)
        value->next = nullptr;
    vhdl_node_t *last_value = value;
    while (t) {
        vhdl_node_t *tn = t->next;
        t->next = nullptr;
        vhdl_node_t *vv;
        if (v) {
            vv = v;
            v = v->next;
            vv->next = nullptr;
            last_value = vv;
        } else {
            vv = last_value ? node_dup(last_value) : nullptr;
            if (vv)
                node_dispose(vv->next), vv->next = nullptr;
        }
        out.push_back(new_assignment(t, vv, s));
        t = tn;
    }
    node_dispose(v);
    for (size_t i = 0; i + 1 < out.size(); i++)
        out[i]->link = out[i + 1];
    return out;
}

vhdl_node_t *subst_operator_list(vhdl_node_t *l, condition_context_t *context, assigned_bit_t **list)
{
    for (vhdl_node_t *n = l; n; n = n->link) {
        if (n->kind == TOK_ASSIGN) {
            subst_expression(assign_value(n), context);
            // One assignment per bit, as in a statement list.
            vhdl_node_t *next = n->link;
            n->link = nullptr;
            std::vector<vhdl_node_t *> parts = split_assignment(n);
            for (vhdl_node_t *a : parts)
                *list = version_assign(a, context, 0, *list);
            parts.back()->link = next;
            n = parts.back();
        } else if (n->kind == KIND_DECLARATION || n->kind == KIND_ASSERTION) {
            // The formals' declarations stay in the connection lists.
        } else {
            subst_expression(n, context);
        }
    }
    return l;
}

vhdl_node_t *subst_statements_in(vhdl_node_t *statements, condition_context_t *context, int record,
                                 assigned_bit_t **list, vhdl_node_t **last_statement);

// The statements of one region, whose list is filled here and nowhere else.
vhdl_node_t *subst_statements(vhdl_node_t *statements, condition_context_t *context, int record,
                              assigned_bit_t **list, vhdl_node_t **last_statement)
{
    region_scope_t scope(context);
    return subst_statements_in(statements, context, record, list, last_statement);
}

// The versioned list, and its last statement in *last_statement when asked:
// a case's result holds all the statements of the cases nested in it, so
// the enclosing lists are joined without walking them again.
vhdl_node_t *subst_statements_in(vhdl_node_t *statements, condition_context_t *context, int record,
                                 assigned_bit_t **list, vhdl_node_t **last_statement)
{
    vhdl_node_t *end = nullptr;
    condition_context_t *last = nullptr;
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        vhdl_node_t *r = s, *r_end = nullptr;
        switch (s->kind) {
        case TOK_ASSIGN: {
            subst_expression(assign_value(s), context);
            std::vector<vhdl_node_t *> parts = split_assignment(s);
            for (vhdl_node_t *a : parts)
                *list = version_assign(a, context, record, *list);
            break;
        }
        case KIND_IF_STATEMENT:
            r = subst_if(s, context, record, list, &last, &r_end);
            break;
        case KIND_CASE_STATEMENT:
            r = subst_case(s, context, record, list, &last, &r_end);
            break;
        case KIND_OPERATOR_INSTANCE:
            for (int i = 1; i <= 5; i++)
                node_w(s, i).n = subst_operator_list(node_w(s, i).n, context, list);
            break;
        case KIND_ASSERTION: case KIND_DECLARATION: case KIND_CONSTANT_NODE:
            break;
        default:
            vhdl_internal("bad type in subst_version", s);
        }
        if (r) {
            *tail = r;
            if (r_end) {
                end = r_end;
            } else {
                for (end = r; end->link;)
                    end = end->link;
            }
            tail = &end->link;
        }
        s = next;
    }
    if (last_statement)
        *last_statement = end;
    return head;
}

} // namespace

version_entry_t *symbol_version_entry(vhdl_symbol_t *s, int bit)
{
    version_table_t *table = s ? symbol_version_table(s) : nullptr;
    if (!table)
        return nullptr;
    long index = (long)bit - symbol_low(s);
    if (index < 0 || index >= symbol_bits(s))
        return nullptr;
    return version_table_entry(table, index);
}

void version_cells_free(version_cell_t *cells)
{
    while (cells) {
        version_cell_t *next = cells->next;
        delete cells;
        cells = next;
    }
}

void assigned_bits_free(assigned_bit_t *list)
{
    while (list) {
        assigned_bit_t *next = list->next;
        delete list;
        list = next;
    }
}

vhdl_node_t *version_definition(void *cell) { return cell ? static_cast<version_cell_t *>(cell)->definition : nullptr; }

assigned_bit_t *version_assign(vhdl_node_t *assignment, condition_context_t *context, int record,
                               assigned_bit_t *list)
{
    vhdl_node_t *target = assign_target(assignment);
    if (!target || target->kind != KIND_STATE || !state_symbol(target))
        vhdl_internal("Assignment to CONSTANT", assignment);
    vhdl_symbol_t *s = state_symbol(target);
    if (!ensure_table(s))
        vhdl_internal("Assignment to CONSTANT", assignment);
    if (state_version(target))
        return list;
    int bit = state_bit(target);
    version_entry_t *e = symbol_version_entry(s, bit);
    if (!e)
        vhdl_internal("Assignment to CONSTANT", assignment);
    e->flags |= VERSION_ASSIGNED;
    int number = 1;
    if (scan_applies(context)) {
        // The region's own newest version, when it has one, is the newest
        // open one: versions of its ancestors are older.
        version_cell_t *c = newest_open_cell(e);
        if (c && c->context == context)
            number = c->number + 1;
    } else {
        for (version_cell_t *c = e->versions; c; c = c->next)
            if (c->context == context) {
                number = c->number + 1;
                break;
            }
    }
    version_cell_t *cell = new version_cell_t{context, number, e->versions, assignment, e->versions};
    e->versions = cell;
    state_set_version(target, cell);
    if (!record || is_cond_variable(s))
        return list;
    std::vector<version_region_t> &regions = versioning().active_regions;
    if (!regions.empty() && regions.back().context == context) {
        assigned_bit_t *&known = regions.back().records[version_record_key_t{s, bit}];
        if (known) {
            known->cell = cell;
            return list;
        }
        known = new assigned_bit_t{list, s, bit, cell, 0, 0};
        return known;
    }
    for (assigned_bit_t *a = list; a; a = a->next)
        if (a->symbol == s && a->bit == bit) {
            a->cell = cell;
            return list;
        }
    return new assigned_bit_t{list, s, bit, cell, 0, 0};
}

version_cell_t *find_reference(vhdl_symbol_t *symbol, int bit, condition_context_t *context)
{
    version_entry_t *e = symbol_version_entry(symbol, bit);
    if (!e)
        vhdl_internal("find_reference", nullptr);
    if (!context)
        vhdl_internal("find_reference, NULL block", nullptr);
    if (is_cond_variable(symbol))
        return e->versions;
    if (scan_applies(context)) {
        if (version_cell_t *c = newest_open_cell(e))
            return c;
        e->flags |= VERSION_READ_UNASSIGNED;
        return nullptr;
    }
    for (version_cell_t *c = e->versions; c; c = c->next) {
        condition_context_t *a = context;
        while (a && a->depth > c->context->depth)
            a = a->parent;
        if (a == c->context)
            return c;
    }
    e->flags |= VERSION_READ_UNASSIGNED;
    return nullptr;
}

vhdl_node_t *version_process(vhdl_node_t *statements)
{
    eval_version_definition = version_definition;
    premult(statements, nullptr);
    versioning().region_reentered = false;
    assigned_bit_t *bits = nullptr;
    vhdl_node_t *body = subst_statements(statements, elab().process_context_root, 1, &bits);
    body = infer_registers(body);
    // Objects the elaborator made ("$" after the last "/") never feed back.
    for (assigned_bit_t **p = &bits; *p;) {
        if (is_elaborator_object((*p)->symbol)) {
            assigned_bit_t *a = *p;
            *p = a->next;
            delete a;
            continue;
        }
        p = &(*p)->next;
    }
    body = regs_feedback(body, bits);
    assigned_bits_free(bits);
    return body;
}

