// Register, latch and tri-state inference over a versioned process: the IFs
// are flattened into their branches and merges, and the merges that make
// the final version of a bit are read as storage: one branch keeping the
// bit's old value is a flip-flop (with a clock edge) or a latch, one branch
// giving high impedance a tri-state driver; constant branches around them
// are set and reset.
#include "vhdl/process/versioning.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/diagnostics.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"

namespace {

inference_state_t &inference() { return elab().inference; }

typedef std::unordered_set<const vhdl_node_t *> seen_t;

vhdl_node_t *definition_of(const vhdl_node_t *n)
{
    if (!n || n->kind != KIND_STATE || !state_version(n))
        return nullptr;
    return state_version(n)->definition;
}

bool is_merge(const vhdl_node_t *d)
{
    if (!d || d->kind != TOK_ASSIGN || assignment_merge_mark(d) != 1)
        return false;
    const vhdl_node_t *v = assign_value(d);
    if (!v || v->kind != KIND_OR)
        return false;
    const vhdl_node_t *l = binary_left(v), *r = binary_right(v);
    return l && r && l->kind == KIND_AND && r->kind == KIND_AND && binary_right(r) && binary_right(r)->kind == KIND_NOT;
}

// The branches of a merge OR(AND(a, c), AND(b, NOT c)).
vhdl_node_t *&merge_a(vhdl_node_t *m) { return binary_left_slot(binary_left(assign_value(m))); }
vhdl_node_t *&merge_c(vhdl_node_t *m) { return binary_right_slot(binary_left(assign_value(m))); }
vhdl_node_t *&merge_b(vhdl_node_t *m) { return binary_left_slot(binary_right(assign_value(m))); }

bool is_copy_value(const vhdl_node_t *v)
{
    return v && !v->next && (v->kind == KIND_STATE || v->kind == KIND_CONSTANT_NODE || v->kind == KIND_TRISTATE);
}

// Through copies to the value they carry.
vhdl_node_t *follow(vhdl_node_t *n)
{
    for (int guard = 0; n && guard < 100000; guard++) {
        vhdl_node_t *d = definition_of(n);
        if (!d || d->kind != TOK_ASSIGN || !is_copy_value(assign_value(d)))
            return n;
        n = assign_value(d);
    }
    return n;
}

// The statement that defines the value a reference carries, through copies.
vhdl_node_t *chain_definition(vhdl_node_t *n)
{
    for (int guard = 0; n && guard < 100000; guard++) {
        vhdl_node_t *d = definition_of(n);
        if (!d)
            return nullptr;
        vhdl_node_t *v = d->kind == TOK_ASSIGN ? assign_value(d) : nullptr;
        if (v && !v->next && v->kind == KIND_STATE && state_version(v))
            n = v;
        else
            return d;
    }
    return nullptr;
}

bool is_constant(vhdl_node_t *n)
{
    vhdl_node_t *f = follow(n);
    return f && f->kind == KIND_CONSTANT_NODE;
}

int constant_bit(vhdl_node_t *n) { return (int)(const_node_bits(follow(n)) & 1); }

bool is_tristate(vhdl_node_t *n)
{
    vhdl_node_t *f = follow(n);
    return f && f->kind == KIND_TRISTATE;
}

vhdl_symbol_t *target_symbol(vhdl_node_t *s) { return state_symbol(assign_target(s)); }
int target_bit(vhdl_node_t *s) { return state_bit(assign_target(s)); }

// The bit as it was when the process started: x read without a version.
bool is_old_value(vhdl_node_t *n, vhdl_symbol_t *s, int bit)
{
    vhdl_node_t *f = follow(n);
    return f && f->kind == KIND_STATE && !state_version(f) && state_symbol(f) == s && state_bit(f) == bit;
}

bool is_final(vhdl_node_t *s)
{
    vhdl_node_t *t = assign_target(s);
    if (!t || t->kind != KIND_STATE || !state_version(t))
        return false;
    version_entry_t *e = symbol_version_entry(state_symbol(t), state_bit(t));
    return e && e->versions == state_version(t);
}

bool is_tristate_register(const vhdl_node_t *r)
{
    if (!r || r->kind != KIND_REGISTER_ASSIGNMENT || !assign_register(r))
        return false;
    int k = reg_storage_kind(assign_register(r));
    return k == STORE_TH || k == STORE_TL;
}

// A statement turned into a plain copy of a reference.
void make_copy(vhdl_node_t *s, vhdl_node_t *value)
{
    node_dispose(assign_value(s));
    set_assign_value(s, value);
    assignment_set_merge_mark(s, 0);
}

// The asynchronous kind of a level merge and its condition (new tree).
int level_kind(vhdl_node_t *level, vhdl_node_t **condition)
{
    vhdl_node_t *a = merge_a(level), *b = merge_b(level), *c = merge_c(level);
    if (is_constant(a) && !is_constant(b)) {
        *condition = node_dup(c);
        return constant_bit(a) ? SR_ASYNC_1 : SR_ASYNC_0;
    }
    if (is_constant(b)) {
        *condition = version_invert(node_dup(c), level);
        return constant_bit(b) ? SR_ASYNC_1 : SR_ASYNC_0;
    }
    return 0;
}

bool both_versioned(vhdl_node_t *m)
{
    vhdl_node_t *a = merge_a(m), *b = merge_b(m);
    return a && b && a->kind == KIND_STATE && b->kind == KIND_STATE && state_version(a) && state_version(b);
}

bool is_critical(vhdl_symbol_t *s)
{
    vhdl_node_t *v = attribute_value(s->attributes, "critical", nullptr);
    bool on = v && v->kind == KIND_CONSTANT_NODE && (const_node_bits(v) & 1);
    node_dispose(v);
    return on;
}

bool tristates(vhdl_node_t *m);

// Register on the clocked merge of x: the branch that keeps x's old value
// is the storage.
bool clocked_register(vhdl_node_t *m, vhdl_node_t *outer, vhdl_node_t *outer2, int load)
{
    vhdl_symbol_t *s = target_symbol(m);
    int bit = target_bit(m);
    vhdl_node_t *a = merge_a(m), *b = merge_b(m), *c = merge_c(m);
    if (is_old_value(b, s, bit))
        return make_register(m, node_dup(c), a, 1, state_version(a), outer, outer2, load);
    if (is_old_value(a, s, bit))
        return make_register(m, version_invert(node_dup(c), m), b, 1, state_version(b), outer, outer2, load);
    if (load) {
        node_dispose(outer);
        node_dispose(outer2);
    }
    return false;
}

bool is_clocked_merge(vhdl_node_t *m, vhdl_symbol_t *s, int bit)
{
    return is_merge(m) && (is_old_value(merge_a(m), s, bit) || is_old_value(merge_b(m), s, bit));
}

// if load then x <= v elsif <edge> then x <= d: a flip-flop whose
// asynchronous set and reset load v.
bool async_load(vhdl_node_t *m)
{
    vhdl_symbol_t *s = target_symbol(m);
    int bit = target_bit(m);
    vhdl_node_t *a = merge_a(m), *b = merge_b(m), *c = merge_c(m);
    vhdl_node_t *mb = chain_definition(b);
    if (!is_old_value(a, s, bit) && is_clocked_merge(mb, s, bit)) {
        vhdl_node_t *set = version_gate(KIND_AND, node_dup(c), node_dup(a), m);
        vhdl_node_t *reset = version_gate(KIND_AND, node_dup(c), version_invert(node_dup(a), m), m);
        if (clocked_register(mb, set, reset, 1)) {
            make_copy(m, node_dup(b));
            return true;
        }
    }
    vhdl_node_t *ma = chain_definition(a);
    if (!is_old_value(b, s, bit) && is_clocked_merge(ma, s, bit)) {
        vhdl_node_t *set = version_gate(KIND_AND, version_invert(node_dup(c), m), node_dup(b), m);
        vhdl_node_t *reset = version_gate(KIND_AND, version_invert(node_dup(c), m), version_invert(node_dup(b), m), m);
        if (clocked_register(ma, set, reset, 1)) {
            make_copy(m, node_dup(a));
            return true;
        }
    }
    return false;
}

// How a value keeps x's old value through nested merges without an edge:
// `holds` when some path through them ends in the old value; then `enable`
// is the condition of the paths that do not, and `data` what they choose
// (null when every path holds). Both are new trees.
struct hold_t {
    bool holds = false;
    vhdl_node_t *enable = nullptr;
    vhdl_node_t *data = nullptr;
};

bool is_const_bit(const vhdl_node_t *n, int v)
{
    return n && n->kind == KIND_CONSTANT_NODE && !n->next && (int)(const_node_bits(n) & 1) == v &&
           !is_metalogic_const(n);
}

// c ? x : y over enables (all three given over), constants folded.
vhdl_node_t *choose(vhdl_node_t *c, vhdl_node_t *x, vhdl_node_t *y, const vhdl_node_t *at)
{
    if ((is_const_bit(x, 1) && is_const_bit(y, 1)) || (is_const_bit(x, 0) && is_const_bit(y, 0))) {
        node_dispose(c);
        node_dispose(y);
        return x;
    }
    vhdl_node_t *nc = version_invert(node_dup(c), at);
    auto term = [&](vhdl_node_t *e, vhdl_node_t *cond) -> vhdl_node_t * {
        if (is_const_bit(e, 1)) {
            node_dispose(e);
            return cond;
        }
        if (is_const_bit(e, 0)) {
            node_dispose(e);
            node_dispose(cond);
            return nullptr;
        }
        return version_gate(KIND_AND, e, cond, at);
    };
    vhdl_node_t *left = term(x, c), *right = term(y, nc);
    if (!left)
        return right;
    if (!right)
        return left;
    return version_gate(KIND_OR, left, right, at);
}

bool case_terms(vhdl_node_t *v, vhdl_symbol_t *s, int bit, std::vector<vhdl_node_t *> *terms);
int find_event_walk(const vhdl_node_t *n, seen_t &seen);

// The memo of the search of holds (see infer_event_memo_t).
typedef infer_event_memo_t event_memo_t;

int memo_event_walk(const vhdl_node_t *n, event_memo_t &memo);

int hold_event(const vhdl_node_t *c)
{
    event_memo_t *memo = inference().hold_events;
    return memo ? memo_event_walk(c, *memo) : find_event(c);
}

// One search of the holds of bit `bit` of s. The merges of a bit share
// their sub-DAGs (every run-time NEXT and EXIT of a loop joins the paths
// again), and a merge's hold is found once per depth it is reached at: the
// search is cut below a depth, so what a merge holds depends on the merge
// and on its depth only (nothing changes during a search). Each use takes
// copies of the trees kept; the search frees them when it ends, in the order
// they were made.
//
// The holds are trees: where many paths keep the value, a hold repeats what
// the paths share, and grows with their number. Past a budget of nodes the
// search stops looking deeper, as it does below its depth: the merges left
// unexamined become data, which still reaches the old value through them.
struct hold_walk_t {
    static constexpr long node_budget = 1L << 21;
    vhdl_symbol_t *s;
    int bit;
    bool cases;
    long node_limit = front().nodes.live + node_budget;
    bool spent() const { return front().nodes.live > node_limit; }
    struct key_hash_t {
        size_t operator()(const std::pair<const vhdl_node_t *, int> &k) const
        {
            return std::hash<const vhdl_node_t *>()(k.first) * 131 + (size_t)k.second;
        }
    };
    std::unordered_map<std::pair<const vhdl_node_t *, int>, size_t, key_hash_t> at;
    std::vector<hold_t> found;
    hold_walk_t(vhdl_symbol_t *symbol, int b, bool c) : s(symbol), bit(b), cases(c) {}
    hold_walk_t(const hold_walk_t &) = delete;
    hold_walk_t &operator=(const hold_walk_t &) = delete;
    ~hold_walk_t()
    {
        for (hold_t &h : found) {
            node_dispose(h.enable);
            node_dispose(h.data);
        }
    }
};

hold_t hold_copy(const hold_t &h)
{
    hold_t c;
    c.holds = h.holds;
    c.enable = h.enable ? node_dup(h.enable) : nullptr;
    c.data = h.data ? node_dup(h.data) : nullptr;
    return c;
}

hold_t hold_of_value(vhdl_node_t *e, int depth, hold_walk_t &walk);

// The hold of c ? a : b from the holds of its branches (given over).
hold_t hold_choice(vhdl_node_t *c, vhdl_node_t *a_value, vhdl_node_t *b_value, hold_t a, hold_t b, const vhdl_node_t *at)
{
    hold_t h;
    if (!a.holds && !b.holds)
        return h;
    if (!a.holds) {
        a.enable = node_bit_const(1, at);
        a.data = node_dup(a_value);
    }
    if (!b.holds) {
        b.enable = node_bit_const(1, at);
        b.data = node_dup(b_value);
    }
    h.holds = true;
    h.enable = choose(node_dup(c), a.enable, b.enable, at);
    if (!a.data)
        h.data = b.data;
    else if (!b.data)
        h.data = a.data;
    else
        h.data = version_gate(KIND_OR, version_gate(KIND_AND, a.data, node_dup(c), at),
                      version_gate(KIND_AND, b.data, version_invert(node_dup(c), at), at), at);
    return h;
}

hold_t hold_of_merge(vhdl_node_t *m, int depth, hold_walk_t &walk);

hold_t hold_of(vhdl_node_t *v, int depth, hold_walk_t &walk)
{
    hold_t h;
    if (is_old_value(v, walk.s, walk.bit)) {
        h.holds = true;
        h.enable = node_bit_const(0, v);
        return h;
    }
    vhdl_node_t *m = chain_definition(v);
    if (depth > 64 || !m || walk.spent())
        return h;
    auto known = walk.at.find({m, depth});
    if (known != walk.at.end())
        return hold_copy(walk.found[known->second]);
    h = hold_of_merge(m, depth, walk);
    if (walk.spent())
        return h;
    walk.at.emplace(std::make_pair((const vhdl_node_t *)m, depth), walk.found.size());
    walk.found.push_back(h);
    return hold_copy(h);
}

hold_t hold_of_merge(vhdl_node_t *m, int depth, hold_walk_t &walk)
{
    hold_t h;
    if (walk.cases && m->kind == TOK_ASSIGN && assignment_merge_mark(m) == CASE_MERGE_MARK &&
        target_symbol(m) == walk.s && target_bit(m) == walk.bit)
        return hold_of_value(assign_value(m), depth + 1, walk);
    if (!is_merge(m) || hold_event(merge_c(m)) != EVENT_NONE)
        return h;
    hold_t a = hold_of(merge_a(m), depth + 1, walk);
    hold_t b = hold_of(merge_b(m), depth + 1, walk);
    return hold_choice(merge_c(m), merge_a(m), merge_b(m), a, b, m);
}

// The hold of v: how it keeps bit `bit` of s's old value (see hold_t).
hold_t hold_of(vhdl_node_t *v, vhdl_symbol_t *s, int bit, int depth, bool cases = false)
{
    hold_walk_t walk(s, bit, cases);
    return hold_of(v, depth, walk);
}

// The hold of the value of a merge of a CASE's alternatives: a chain of
// two-way choices among the versions they leave, or an OR of
// AND(version, choice) terms whose choices exclude each other and cover
// every path (the enable and the data then are the ORs of the terms'
// enables and data, each under its choice).
hold_t hold_of_value(vhdl_node_t *e, int depth, hold_walk_t &walk)
{
    vhdl_symbol_t *s = walk.s;
    int bit = walk.bit;
    hold_t h;
    if (!e || e->next || depth > 64)
        return h;
    if (e->kind == KIND_STATE)
        return hold_of(e, depth, walk);
    if (e->kind == KIND_OR) {
        vhdl_node_t *l = binary_left(e), *r = binary_right(e);
        if (!l || !r || l->kind != KIND_AND || r->kind != KIND_AND || !binary_right(r) ||
            binary_right(r)->kind != KIND_NOT)
            return h;
        vhdl_node_t *a = binary_left(l), *c = binary_right(l), *b = binary_left(r);
        if (!a || !b || !c || hold_event(c) != EVENT_NONE)
            return h;
        hold_t ha = hold_of_value(a, depth + 1, walk);
        hold_t hb = hold_of_value(b, depth + 1, walk);
        return hold_choice(c, a, b, ha, hb, e);
    }
    std::vector<vhdl_node_t *> all, terms;
    if (!case_terms(e, s, bit, &all))
        return h;
    // The term of the paths no alternative takes is constant 0 where every
    // alternative assigns x: it keeps nothing.
    for (vhdl_node_t *t : all)
        if (!is_const_bit(binary_right(t), 0))
            terms.push_back(t);
    for (vhdl_node_t *t : terms)
        if (hold_event(binary_right(t)) != EVENT_NONE)
            return h;
    std::vector<hold_t> holds;
    bool any = false;
    for (vhdl_node_t *t : terms) {
        holds.push_back(hold_of(binary_left(t), depth + 1, walk));
        any = any || holds.back().holds;
    }
    if (!any)
        return h;
    std::vector<vhdl_node_t *> enables, datas, only;
    for (size_t i = 0; i < terms.size(); i++) {
        hold_t &x = holds[i];
        vhdl_node_t *choice = binary_right(terms[i]);
        if (!x.holds) {
            x.enable = node_bit_const(1, e);
            x.data = node_dup(binary_left(terms[i]));
        }
        if (is_const_bit(x.enable, 0)) {
            node_dispose(x.enable);
            node_dispose(x.data);
            continue;
        }
        if (is_const_bit(x.enable, 1)) {
            node_dispose(x.enable);
            enables.push_back(node_dup(choice));
        } else {
            enables.push_back(version_gate(KIND_AND, x.enable, node_dup(choice), e));
        }
        if (x.data) {
            only.push_back(x.data);
            datas.push_back(choice);
        }
    }
    h.holds = true;
    auto or_of = [&](std::vector<vhdl_node_t *> &list) -> vhdl_node_t * {
        if (list.empty())
            return node_bit_const(0, e);
        if (list.size() == 1)
            return list[0];
        for (size_t i = 0; i + 1 < list.size(); i++)
            list[i]->next = list[i + 1];
        return version_gate(KIND_ORR, list[0], nullptr, e);
    };
    h.enable = or_of(enables);
    if (only.size() == 1) {
        h.data = only[0];
    } else if (!only.empty()) {
        std::vector<vhdl_node_t *> gated;
        for (size_t i = 0; i < only.size(); i++)
            gated.push_back(version_gate(KIND_AND, only[i], node_dup(datas[i]), e));
        h.data = or_of(gated);
    }
    return h;
}

// A merge that keeps x only deeper down (a branch that leaves x alone inside
// another branch, as a CASE without a choice for x inside an IF): one level
// latch, open on the paths that assign x and passing what they assign.
bool level_hold(vhdl_node_t *m)
{
    vhdl_symbol_t *s = target_symbol(m);
    int bit = target_bit(m);
    if (find_event(merge_c(m)) != EVENT_NONE)
        return false;
    vhdl_node_t *a = merge_a(m), *b = merge_b(m);
    hold_t ha = hold_of(a, s, bit, 1), hb = hold_of(b, s, bit, 1);
    if (!ha.holds && !hb.holds)
        return false;
    vhdl_node_t *c = merge_c(m);
    if (!ha.holds) {
        ha.enable = node_bit_const(1, m);
        ha.data = node_dup(a);
    }
    if (!hb.holds) {
        hb.enable = node_bit_const(1, m);
        hb.data = node_dup(b);
    }
    vhdl_node_t *enable = choose(node_dup(c), ha.enable, hb.enable, m);
    vhdl_node_t *data;
    if (!ha.data)
        data = hb.data;
    else if (!hb.data)
        data = ha.data;
    else
        data = version_gate(KIND_OR, version_gate(KIND_AND, ha.data, node_dup(c), m), version_gate(KIND_AND, hb.data, version_invert(node_dup(c), m), m),
                    m);
    if (!data || is_const_bit(enable, 0)) {
        node_dispose(enable);
        node_dispose(data);
        return false;
    }
    bool made = make_register(m, enable, data, 1, nullptr, nullptr, nullptr, 0);
    node_dispose(data);
    return made;
}

void storage_shape(vhdl_node_t *m)
{
    if (!is_merge(m))
        return;
    vhdl_node_t *a = merge_a(m), *b = merge_b(m);
    bool ka = is_constant(a), kb = is_constant(b);
    if (ka != kb) {
        vhdl_node_t *m1 = chain_definition(ka ? b : a);
        if (is_merge(m1)) {
            vhdl_node_t *a1 = merge_a(m1), *b1 = merge_b(m1);
            bool ka1 = is_constant(a1), kb1 = is_constant(b1);
            if (ka1 != kb1) {
                vhdl_node_t *m2 = chain_definition(ka1 ? b1 : a1);
                if (is_merge(m2)) {
                    clocked_register(m2, m1, m, 0);
                    return;
                }
            }
            clocked_register(m1, m, nullptr, 0);
            return;
        }
    }
    if (async_load(m))
        return;
    if (clocked_register(m, nullptr, nullptr, 0))
        return;
    if (!is_old_value(merge_a(m), target_symbol(m), target_bit(m)) &&
        !is_old_value(merge_b(m), target_symbol(m), target_bit(m)))
        level_hold(m);
}

// Moves a tri-state register out to the merge that chooses it.
void move_tristate_out(vhdl_node_t *m, vhdl_node_t *r, bool on_a_side)
{
    vhdl_node_t *descriptor = assign_register(r);
    int kind = reg_storage_kind(descriptor);
    vhdl_node_t *c = merge_c(m);
    vhdl_node_t *&control = register_clock_slot(descriptor);
    if (kind == STORE_TL) {
        vhdl_node_t *other = on_a_side ? version_invert(node_dup(c), m) : node_dup(c);
        control = version_gate(KIND_OR, control, other, m);
    } else if (kind == STORE_TH) {
        vhdl_node_t *own = on_a_side ? node_dup(c) : version_invert(node_dup(c), m);
        control = version_gate(KIND_AND, control, own, m);
    } else {
        vhdl_internal("in tristate inferrence", m);
    }
    vhdl_node_t *&side = on_a_side ? merge_a(m) : merge_b(m);
    node_dispose(side);
    side = node_dup(assign_value(r));
    m->kind = KIND_REGISTER_ASSIGNMENT;
    assignment_set_merge_mark(m, 0);
    node_dispose(assign_register(m));
    set_assign_register(m, descriptor);
    set_assign_register(r, nullptr);
    r->kind = TOK_ASSIGN;
}

// One walk of the tri-state search down from a final merge. The merges of
// a bit share their sub-DAGs (every run-time NEXT and EXIT of a loop joins
// the paths again), so a merge is examined once per walk: its examination
// only ever changes the merge itself, and examining it again finds nothing
// more to do. A merge whose examination was cut short by the depth guard
// below is not marked, as it would be examined again from a shallower path.
struct tristate_walk_t {
    std::unordered_set<const vhdl_node_t *> done;
    long cuts = 0;
};

bool tristates_walk(vhdl_node_t *m, int depth, tristate_walk_t &walk);

void tristates_below(vhdl_node_t *inner, int depth, tristate_walk_t &walk)
{
    if (is_merge(inner) && !walk.done.count(inner))
        tristates_walk(inner, depth, walk);
}

bool tristates_walk(vhdl_node_t *m, int depth, tristate_walk_t &walk)
{
    if (!is_merge(m))
        return false;
    if (depth > 10000) {
        walk.cuts++;
        return false;
    }
    long cuts_before = walk.cuts;
    struct mark_t {
        vhdl_node_t *m;
        tristate_walk_t &walk;
        long cuts_before;
        ~mark_t()
        {
            if (walk.cuts == cuts_before)
                walk.done.insert(m);
        }
    } mark{m, walk, cuts_before};
    vhdl_symbol_t *s = target_symbol(m);
    int bit = target_bit(m);
    vhdl_node_t *a = merge_a(m), *b = merge_b(m), *c = merge_c(m);
    for (int side = 0; side < 2; side++) {
        vhdl_node_t *z = side ? b : a, *other = side ? a : b;
        if (!is_tristate(z))
            continue;
        vhdl_node_t *inner = chain_definition(other);
        tristates_below(inner, depth + 1, walk);
        vhdl_node_t *clock = side ? node_dup(c) : version_invert(node_dup(c), m);
        if (!make_register(m, clock, other, 0, state_version(other), nullptr, nullptr, 0))
            return false;
        inner = chain_definition(assign_value(m));
        if (inner != m && is_tristate_register(inner) && target_symbol(inner) == s && target_bit(inner) == bit)
            merge_tristates(inner, m, reg_storage_kind(assign_register(inner)));
        return true;
    }
    for (int side = 0; side < 2; side++) {
        vhdl_node_t *inner = chain_definition(side ? b : a);
        tristates_below(inner, depth + 1, walk);
        if (is_tristate_register(inner) && target_symbol(inner) == s && target_bit(inner) == bit) {
            move_tristate_out(m, inner, side == 0);
            return true;
        }
    }
    return false;
}

bool tristates(vhdl_node_t *m)
{
    tristate_walk_t walk;
    return tristates_walk(m, 0, walk);
}

bool is_registered_tristate(vhdl_node_t *m);

void examine(vhdl_node_t *m)
{
    if (!is_merge(m))
        return;
    if (is_registered_tristate(m)) {
        inference().pending_splits.push_back(m);
        return;
    }
    if (!tristates(m))
        storage_shape(m);
}

vhdl_node_t *append_list(vhdl_node_t *list, vhdl_node_t *more, vhdl_node_t ***tail)
{
    **tail = more;
    while (**tail)
        *tail = &(**tail)->link;
    // The tail of an empty list is the caller's head: the head is then what
    // was appended.
    return list ? list : more;
}

vhdl_node_t *flatten(vhdl_node_t *statements)
{
    vhdl_node_t *head = nullptr, **tail = &head;
    for (vhdl_node_t *s = statements; s;) {
        vhdl_node_t *next = s->link;
        s->link = nullptr;
        if (s->kind != KIND_IF_STATEMENT) {
            // The merge of a case with a path that leaves its bit alone.
            if (is_final(s))
                examine(s);
            head = append_list(head, s, &tail);
            s = next;
            continue;
        }
        vhdl_node_t *then_part = flatten(if_then_part(s));
        vhdl_node_t *else_part = flatten(if_else_part(s));
        vhdl_node_t *merges = if_merges(s);
        if_then_part_slot(s) = if_else_part_slot(s) = if_merges_slot(s) = nullptr;
        for (vhdl_node_t *m = merges; m; m = m->link)
            if (is_final(m))
                examine(m);
        vhdl_node_t *part = nullptr, **part_tail = &part;
        part = append_list(part, then_part, &part_tail);
        part = append_list(part, else_part, &part_tail);
        part = append_list(part, merges, &part_tail);
        if (!part)
            part = node_bit_const(0, s);
        node_dispose(s);
        head = append_list(head, part, &tail);
        s = next;
    }
    return head;
}

int find_event_walk(const vhdl_node_t *n, seen_t &seen)
{
    if (!n)
        return EVENT_NONE;
    switch (n->kind) {
    case KIND_CONSTANT_NODE: {
        int mark = const_node_mark(n);
        return mark == EVENT_STABLE || mark == EVENT_EVENT ? mark : EVENT_NONE;
    }
    case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
        for (const vhdl_node_t *e = unary_operand(n); e; e = e->next) {
            int k = find_event_walk(e, seen);
            if (k != EVENT_NONE)
                return k;
        }
        return EVENT_NONE;
    case KIND_NOT:
        return find_event_walk(unary_operand(n), seen);
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR: {
        int k = find_event_walk(binary_left(n), seen);
        return k != EVENT_NONE ? k : find_event_walk(binary_right(n), seen);
    }
    case KIND_STATE: {
        vhdl_node_t *d = definition_of(n);
        std::unordered_set<const vhdl_node_t *> *eventless = inference().eventless_definitions;
        if (!d || d->kind != TOK_ASSIGN || (eventless && eventless->count(d)) || !seen.insert(d).second)
            return EVENT_NONE;
        return find_event_walk(assign_value(d), seen);
    }
    case TOK_ASSIGN: case KIND_ASSERTION: case KIND_DECLARATION: case KIND_TRISTATE: case KIND_REGISTER_ASSIGNMENT:
    case KIND_OPERATOR_INSTANCE: case KIND_REGISTER_DESCRIPTOR:
        return EVENT_NONE;
    default:
        vhdl_internal("bad type in find_event", n);
    }
}

// find_event_walk with the answers of the definitions kept in a memo.
int memo_event_walk(const vhdl_node_t *n, event_memo_t &memo)
{
    if (!n)
        return EVENT_NONE;
    switch (n->kind) {
    case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
        for (const vhdl_node_t *e = unary_operand(n); e; e = e->next) {
            int k = memo_event_walk(e, memo);
            if (k != EVENT_NONE)
                return k;
        }
        return EVENT_NONE;
    case KIND_NOT:
        return memo_event_walk(unary_operand(n), memo);
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR: {
        int k = memo_event_walk(binary_left(n), memo);
        return k != EVENT_NONE ? k : memo_event_walk(binary_right(n), memo);
    }
    case KIND_STATE: {
        vhdl_node_t *d = definition_of(n);
        std::unordered_set<const vhdl_node_t *> *eventless = inference().eventless_definitions;
        if (!d || d->kind != TOK_ASSIGN || (eventless && eventless->count(d)))
            return EVENT_NONE;
        auto known = memo.at.emplace(d, -1);
        if (!known.second) {
            if (known.first->second < 0)
                memo.cuts++;
            return known.first->second < 0 ? EVENT_NONE : known.first->second;
        }
        long cuts = memo.cuts;
        int k = memo_event_walk(assign_value(d), memo);
        // An answer cut short by a definition still being walked is not
        // the definition's own: it is found again where asked.
        if (memo.cuts != cuts) {
            memo.at.erase(d);
        } else {
            memo.at[d] = k;
            if (k == EVENT_NONE && eventless)
                eventless->insert(d);
        }
        return k;
    }
    default: {
        seen_t seen;
        return find_event_walk(n, seen);
    }
    }
}

bool find_event_state_walk(const vhdl_node_t *n, seen_t &seen)
{
    if (!n)
        return false;
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_node_t *d = definition_of(n);
        if (!d || d->kind == KIND_REGISTER_ASSIGNMENT)
            return true;
        if (d->kind != TOK_ASSIGN || !seen.insert(d).second)
            return false;
        return find_event_state_walk(assign_value(d), seen);
    }
    case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
        for (const vhdl_node_t *e = unary_operand(n); e; e = e->next)
            if (find_event_state_walk(e, seen))
                return true;
        return false;
    case KIND_NOT:
        return find_event_state_walk(unary_operand(n), seen);
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
        return find_event_state_walk(binary_left(n), seen) || find_event_state_walk(binary_right(n), seen);
    case KIND_CONSTANT_NODE: case TOK_ASSIGN: case KIND_ASSERTION: case KIND_DECLARATION: case KIND_TRISTATE:
    case KIND_REGISTER_ASSIGNMENT: case KIND_OPERATOR_INSTANCE: case KIND_REGISTER_DESCRIPTOR:
        return false;
    default:
        vhdl_internal("bad type in find_event_state", n);
    }
}

void purge_event_walk(vhdl_node_t *n, seen_t &seen)
{
    if (!n)
        return;
    switch (n->kind) {
    case KIND_CONSTANT_NODE: {
        int mark = const_node_mark(n);
        if (mark == EVENT_STABLE || mark == EVENT_EVENT)
            set_const_node_mark(n, 0);
        return;
    }
    case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
        for (vhdl_node_t *e = unary_operand(n); e; e = e->next)
            purge_event_walk(e, seen);
        return;
    case KIND_NOT:
        purge_event_walk(unary_operand(n), seen);
        return;
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
        purge_event_walk(binary_left(n), seen);
        purge_event_walk(binary_right(n), seen);
        return;
    case KIND_STATE: {
        vhdl_node_t *d = definition_of(n);
        if (d && d->kind == TOK_ASSIGN && seen.insert(d).second)
            purge_event_walk(assign_value(d), seen);
        return;
    }
    case TOK_ASSIGN: case KIND_ASSERTION: case KIND_DECLARATION: case KIND_TRISTATE: case KIND_REGISTER_ASSIGNMENT:
    case KIND_OPERATOR_INSTANCE: case KIND_REGISTER_DESCRIPTOR:
        return;
    default:
        vhdl_internal("bad type in purge_event", n);
    }
}

bool has_prefix(const vhdl_symbol_t *s, const char *prefix)
{
    return s->name && std::strncmp(path_tail(s->name), prefix, std::strlen(prefix)) == 0;
}

int symbol_role(vhdl_symbol_t *s) { return object_mode(s); }

bool in_list(assigned_bit_t *list, vhdl_symbol_t *s, int bit)
{
    for (; list; list = list->next)
        if (list->symbol == s && list->bit == bit)
            return true;
    return false;
}

void to_constant(vhdl_node_t *n, const vhdl_node_t *value)
{
    node_clear_payload(n);
    n->kind = KIND_CONSTANT_NODE;
    for (int i = 1; i <= 8; i++)
        node_w(n, i).v = node_w(value, i).v;
}

void feedback_read(vhdl_node_t *n, assigned_bit_t *bits)
{
    vhdl_symbol_t *s = state_symbol(n);
    if (!s || s->kind != KIND_VARIABLE || state_version(n))
        return;
    int bit = state_bit(n);
    if (symbol_role(s) == MODE_RESULT) {
        vhdl_node_t *zero = node_bit_const(0, n);
        to_constant(n, zero);
        node_dispose(zero);
        return;
    }
    bool cond = has_prefix(s, "$$COND");
    if (!cond && in_list(bits, s, bit)) {
        version_entry_t *e = symbol_version_entry(s, bit);
        version_cell_t *final = e ? e->versions : nullptr;
        vhdl_node_t *d = final ? final->definition : nullptr;
        if (!d)
            return;
        bool registered = d->kind == KIND_REGISTER_ASSIGNMENT;
        if (d->kind == TOK_ASSIGN) {
            vhdl_node_t *v = assign_value(d);
            vhdl_node_t *vd = v && !v->next ? definition_of(v) : nullptr;
            registered = vd && vd->kind == KIND_REGISTER_ASSIGNMENT;
        }
        if (registered)
            state_set_version(n, final);
        return;
    }
    if (!cond && symbol_version_entry(s, bit) && (symbol_version_entry(s, bit)->flags & VERSION_ASSIGNED) &&
        !has_prefix(s, "$"))
        return;
    vhdl_node_t *init = object_value(s);
    if (init && init->kind == TOK_ASSIGN)
        init = assign_value(init);
    if (!init)
        vhdl_internal("Variable has no init value", n);
    vhdl_node_t *bitsv = bitblast(node_dup(init));
    long index = (long)bit - (long)object_low(s);
    vhdl_node_t *e = bitsv;
    for (long i = 0; e && i < index; i++)
        e = e->next;
    if (!e || index < 0) {
        node_dispose(bitsv);
        vhdl_internal("Variable init value is illegal", n);
    }
    if (e->kind != KIND_CONSTANT_NODE) {
        node_dispose(bitsv);
        vhdl_internal("Variable init value is bogus", n);
    }
    vhdl_node_t *saved_next = e->next;
    e->next = nullptr;
    to_constant(n, e);
    e->next = saved_next;
    node_dispose(bitsv);
}

void feedback_walk(vhdl_node_t *n, assigned_bit_t *bits)
{
    for (; n; n = n->next) {
        switch (n->kind) {
        case KIND_STATE:
            feedback_read(n, bits);
            break;
        case KIND_CONSTANT_NODE: case KIND_TRISTATE: case KIND_DECLARATION: case KIND_ASSERTION:
            break;
        case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_COMBINATIONAL:
            feedback_walk(unary_operand(n), bits);
            break;
        case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
            feedback_walk(binary_left(n), bits);
            feedback_walk(binary_right(n), bits);
            break;
        case TOK_ASSIGN:
            feedback_walk(assign_value(n), bits);
            break;
        case KIND_REGISTER_ASSIGNMENT:
            feedback_walk(assign_value(n), bits);
            feedback_walk(assign_register(n), bits);
            break;
        case KIND_REGISTER_DESCRIPTOR:
            for (auto tree : register_trees)
                feedback_walk(tree(n), bits);
            break;
        case KIND_OPERATOR_INSTANCE:
            for (int i = 1; i <= 5; i++)
                for (vhdl_node_t *l = node_w(n, i).n; l; l = l->link)
                    feedback_walk(l->kind == TOK_ASSIGN ? assign_value(l) : l, bits);
            break;
        default:
            vhdl_internal("bad type in regs_feedback", n);
        }
    }
}

// A bit that can be high impedance and keeps its value across a clock edge
// (irq <= 'Z' in the clocked branch or the reset, a '1' assigned under a
// condition) is two bits of storage: whether the pin drives, and what it
// drives. Each is a bit of its own that the usual register inference takes
// (a 'Z' reset resets the enable to off), and the bit itself becomes the
// tri-state driver of the two registers' outputs. A 'Z' chosen only by
// levels stays a plain tri-state driver.
struct split_node_t {
    enum kind_t { DATA, HIGH_Z, OLD, COPY, MERGE, CASE, MASK } kind = DATA;
    vhdl_node_t *child = nullptr; // COPY and MASK: the reference read
};

typedef infer_split_bits_t split_bits_t;

// The case merge shape: OR over AND(x, choice), x a version or the old
// value (the term of the paths no alternative takes), one term alone
// without the OR.
bool case_terms(vhdl_node_t *v, vhdl_symbol_t *s, int bit, std::vector<vhdl_node_t *> *terms)
{
    if (!v || v->next)
        return false;
    vhdl_node_t *first = v->kind == KIND_ORR ? unary_operand(v) : v;
    for (vhdl_node_t *t = first; t; t = t->next) {
        if (v->kind != KIND_ORR && t != v)
            return false;
        vhdl_node_t *r = t->kind == KIND_AND ? binary_left(t) : nullptr;
        if (!r || r->next || r->kind != KIND_STATE || state_symbol(r) != s || state_bit(r) != bit)
            return false;
        if (terms)
            terms->push_back(t);
    }
    return first != nullptr;
}

split_node_t split_node(vhdl_node_t *ref, vhdl_symbol_t *s, int bit)
{
    split_node_t n;
    if (!ref || ref->next)
        return n;
    if (ref->kind == KIND_TRISTATE) {
        n.kind = split_node_t::HIGH_Z;
        return n;
    }
    if (ref->kind != KIND_STATE)
        return n;
    if (!state_version(ref)) {
        if (state_symbol(ref) == s && state_bit(ref) == bit)
            n.kind = split_node_t::OLD;
        return n;
    }
    vhdl_node_t *d = state_version(ref)->definition;
    if (!d)
        return n;
    if (is_tristate_register(d)) {
        vhdl_node_t *v = assign_value(d);
        if (v && !v->next && v->kind == KIND_STATE) {
            n.kind = split_node_t::MASK;
            n.child = v;
        }
        return n;
    }
    if (d->kind != TOK_ASSIGN)
        return n;
    vhdl_node_t *v = assign_value(d);
    if (v && !v->next && v->kind == KIND_TRISTATE)
        n.kind = split_node_t::HIGH_Z;
    else if (v && !v->next && v->kind == KIND_STATE) {
        n.kind = split_node_t::COPY;
        n.child = v;
    } else if (is_merge(d))
        n.kind = split_node_t::MERGE;
    else if (assignment_merge_mark(d) != 1 && target_symbol(d) == s && target_bit(d) == bit &&
             case_terms(v, s, bit, nullptr))
        n.kind = split_node_t::CASE;
    return n;
}

// What the walk from a merge of x finds below it.
struct split_scan_t {
    vhdl_symbol_t *s;
    int bit;
    bool high_z = false, old = false;
    std::unordered_set<const version_cell_t *> seen;
    std::vector<vhdl_node_t *> merges; // their conditions are looked at last, when needed
};

void split_scan(vhdl_node_t *ref, split_scan_t &w, int depth)
{
    if (depth > 10000)
        return;
    split_node_t n = split_node(ref, w.s, w.bit);
    if (n.kind == split_node_t::HIGH_Z || n.kind == split_node_t::MASK)
        w.high_z = true;
    if (n.kind == split_node_t::OLD)
        w.old = true;
    if (n.kind == split_node_t::DATA || n.kind == split_node_t::HIGH_Z || n.kind == split_node_t::OLD)
        return;
    if (!w.seen.insert(state_version(ref)).second)
        return;
    vhdl_node_t *d = state_version(ref)->definition;
    switch (n.kind) {
    case split_node_t::COPY: case split_node_t::MASK:
        split_scan(n.child, w, depth + 1);
        break;
    case split_node_t::MERGE:
        w.merges.push_back(d);
        split_scan(merge_a(d), w, depth + 1);
        split_scan(merge_b(d), w, depth + 1);
        break;
    case split_node_t::CASE: {
        std::vector<vhdl_node_t *> terms;
        case_terms(assign_value(d), w.s, w.bit, &terms);
        for (vhdl_node_t *t : terms)
            split_scan(binary_left(t), w, depth + 1);
        break;
    }
    default:
        break;
    }
}

bool is_registered_tristate(vhdl_node_t *m)
{
    vhdl_symbol_t *s = target_symbol(m);
    if (!s || s->kind != KIND_SIGNAL)
        return false;
    split_scan_t w;
    w.s = s;
    w.bit = target_bit(m);
    w.seen.insert(state_version(assign_target(m)));
    w.merges.push_back(m);
    split_scan(merge_a(m), w, 0);
    split_scan(merge_b(m), w, 0);
    if (!w.high_z || !w.old)
        return false;
    for (vhdl_node_t *d : w.merges)
        if (find_event(merge_c(d)) != EVENT_NONE)
            return true;
    return false;
}

vhdl_symbol_t *split_symbol(vhdl_symbol_t *s, const char *suffix, const vhdl_node_t *at)
{
    if (!front().cond_variable_scope)
        front().cond_variable_scope = symbol_table_create_for_elaboration();
    std::string name = std::string(s->name ? s->name : "") + suffix;
    vhdl_symbol_t *v = symbol_lookup(front().cond_variable_scope, name.c_str(), 1);
    v->kind = KIND_VARIABLE;
    set_object_low(v, object_low(s));
    set_object_high(v, object_high(s));
    set_object_signal_kind(v, 0);
    set_object_mode(v, 0);
    if (!object_value(v))
        set_object_value(v, node_bit_const(0, at));
    set_object_tristate_process(v, 0);
    set_object_type(v, std_type_bit());
    version_table_free(v);
    set_object_versions(v, version_table_new((int)(object_high(s) - object_low(s) + 1)));
    return v;
}

// Messages about a half name the bit it was split from.
vhdl_symbol_t *reported_name(vhdl_symbol_t *s)
{
    for (auto &p : inference().split_symbols)
        if (p.second.enable == s || p.second.data == s)
            return p.first;
    return s;
}

// Whether a half's bit has had its warning: its other half says the same.
bool warned_for_split(vhdl_symbol_t *s)
{
    for (auto &p : inference().split_symbols)
        if (p.second.enable == s || p.second.data == s) {
            bool was = p.second.warned;
            p.second.warned = true;
            return was;
        }
    return false;
}

split_bits_t &split_bits_of(vhdl_symbol_t *s, const vhdl_node_t *at)
{
    for (auto &p : inference().split_symbols)
        if (p.first == s)
            return p.second;
    inference().split_symbols.push_back({s, {split_symbol(s, "$oe", at), split_symbol(s, "$d", at)}});
    return inference().split_symbols.back().second;
}

// The enable and data halves of one version of x, made as statements of
// their own bits in the order they are needed.
class tristate_split_t {
public:
    tristate_split_t(vhdl_symbol_t *s, int bit, const vhdl_node_t *at) : s_(s), bit_(bit), at_(at)
    {
        split_bits_t &b = split_bits_of(s, at);
        enable_ = b.enable;
        data_ = b.data;
    }

    // The halves of what a reference to x reads: new trees; a null data
    // where the value is 'Z' on every path (what it drives then matters
    // to nobody).
    struct halves_t {
        vhdl_node_t *enable;
        vhdl_node_t *data;
    };

    halves_t read(vhdl_node_t *ref, int depth)
    {
        split_node_t n = split_node(ref, s_, bit_);
        // A version is read through a version of each half, so that the
        // merges of the halves choose between versions as merges of x do.
        if (!ref || ref->kind != KIND_STATE || !state_version(ref)) {
            if (n.kind == split_node_t::OLD)
                return {version_bit_reference(enable_, bit_, nullptr, ref), version_bit_reference(data_, bit_, nullptr, ref)};
            if (n.kind == split_node_t::HIGH_Z)
                return {node_bit_const(0, at_), nullptr};
            return {node_bit_const(1, at_), node_dup(ref)};
        }
        version_cell_t *cell = state_version(ref);
        auto known = made_.find(cell);
        if (known == made_.end())
            known = made_.emplace(cell, make(ref, n, depth)).first;
        return {version_bit_reference(enable_, bit_, known->second.first, ref),
                known->second.second ? version_bit_reference(data_, bit_, known->second.second, ref) : nullptr};
    }

    vhdl_node_t *statements() const { return head_; }

private:
    std::pair<version_cell_t *, version_cell_t *> make(vhdl_node_t *ref, const split_node_t &n, int depth)
    {
        vhdl_node_t *d = state_version(ref)->definition;
        vhdl_node_t *e = nullptr, *v = nullptr;
        bool e_merge = false, v_merge = false;
        if (depth > 10000)
            vhdl_internal("in tristate inferrence", ref);
        switch (n.kind) {
        case split_node_t::HIGH_Z:
            e = node_bit_const(0, ref);
            break;
        case split_node_t::DATA:
            e = node_bit_const(1, ref);
            v = node_dup(ref);
            break;
        case split_node_t::COPY: {
            halves_t h = read(n.child, depth + 1);
            e = h.enable;
            v = h.data;
            break;
        }
        case split_node_t::MASK: {
            halves_t h = read(n.child, depth + 1);
            vhdl_node_t *descriptor = assign_register(d);
            vhdl_node_t *control = node_dup(register_clock(descriptor));
            // High impedance while the control is high (th) or low (tl).
            if (reg_storage_kind(descriptor) == STORE_TH)
                control = version_invert(control, d);
            e = version_gate(KIND_AND, h.enable, control, d);
            v = h.data;
            break;
        }
        case split_node_t::MERGE: {
            halves_t a = read(merge_a(d), depth + 1), b = read(merge_b(d), depth + 1);
            vhdl_node_t *c = merge_c(d);
            e = version_gate(KIND_OR, version_gate(KIND_AND, a.enable, node_dup(c), d),
                     version_gate(KIND_AND, b.enable, version_invert(node_dup(c), d), d), d);
            e_merge = true;
            if (a.data && b.data) {
                v = version_gate(KIND_OR, version_gate(KIND_AND, a.data, node_dup(c), d),
                         version_gate(KIND_AND, b.data, version_invert(node_dup(c), d), d), d);
                v_merge = true;
            } else {
                v = a.data ? a.data : b.data;
            }
            break;
        }
        case split_node_t::CASE: {
            // The choices of a case merge exclude each other, and a path
            // that takes none of them is high impedance by a tri-state
            // driver of its own (a MASK above) or takes the value from
            // before the case through a term of its own.
            std::vector<vhdl_node_t *> terms;
            case_terms(assign_value(d), s_, bit_, &terms);
            // Where a term's value is 'Z' on every path, what it drives is
            // free: one term left with a value is the value.
            std::vector<vhdl_node_t *> enables, datas, only;
            for (vhdl_node_t *t : terms) {
                halves_t h = read(binary_left(t), depth + 1);
                enables.push_back(version_gate(KIND_AND, h.enable, node_dup(binary_right(t)), d));
                if (h.data) {
                    only.push_back(node_dup(h.data));
                    datas.push_back(version_gate(KIND_AND, h.data, node_dup(binary_right(t)), d));
                }
            }
            e = or_of(enables, d);
            if (datas.size() == 1) {
                v = only[0];
                node_dispose(datas[0]);
            } else {
                for (vhdl_node_t *x : only)
                    node_dispose(x);
                v = datas.empty() ? nullptr : or_of(datas, d);
            }
            break;
        }
        default:
            vhdl_internal("in tristate inferrence", ref);
        }
        version_cell_t *ec = add(enable_, e, e_merge, d);
        version_cell_t *vc = v ? add(data_, v, v_merge, d) : nullptr;
        return {ec, vc};
    }

    static vhdl_node_t *or_of(std::vector<vhdl_node_t *> &terms, const vhdl_node_t *at)
    {
        if (terms.size() == 1)
            return terms[0];
        for (size_t i = 0; i + 1 < terms.size(); i++)
            terms[i]->next = terms[i + 1];
        return version_gate(KIND_ORR, terms[0], nullptr, at);
    }

    version_cell_t *add(vhdl_symbol_t *half, vhdl_node_t *value, bool merge, const vhdl_node_t *at)
    {
        vhdl_node_t *a = node_new_at(TOK_ASSIGN, at);
        vhdl_node_t *target = version_bit_reference(half, bit_, nullptr, at);
        set_assign_target(a, target);
        set_assign_value(a, value);
        assignment_set_merge_mark(a, merge ? 1 : 0);
        version_entry_t *entry = symbol_version_entry(half, bit_);
        entry->flags |= VERSION_ASSIGNED;
        int number = entry->versions ? entry->versions->number + 1 : 1;
        version_cell_t *cell = new version_cell_t{nullptr, number, entry->versions, a, entry->versions};
        entry->versions = cell;
        state_set_version(target, cell);
        *tail_ = a;
        tail_ = &a->link;
        return cell;
    }

    vhdl_symbol_t *s_;
    int bit_;
    const vhdl_node_t *at_;
    vhdl_symbol_t *enable_ = nullptr, *data_ = nullptr;
    std::unordered_map<const version_cell_t *, std::pair<version_cell_t *, version_cell_t *>> made_;
    vhdl_node_t *head_ = nullptr, **tail_ = &head_;
};

// The storage of a final statement of a split half, as for any bit.
void examine_half(vhdl_node_t *final_statement)
{
    if (is_merge(final_statement)) {
        examine(final_statement);
        return;
    }
    vhdl_node_t *v = assign_value(final_statement);
    if (v && !v->next && v->kind == KIND_STATE && state_version(v)) {
        vhdl_node_t *d = definition_of(v);
        if (is_merge(d) && target_symbol(d) == target_symbol(final_statement) &&
            target_bit(d) == target_bit(final_statement))
            examine(d);
    }
}

// Whether a half's final version is a register's output.
bool registered_half(vhdl_symbol_t *half, int bit)
{
    version_entry_t *e = symbol_version_entry(half, bit);
    vhdl_node_t *d = e && e->versions ? e->versions->definition : nullptr;
    if (d && d->kind == TOK_ASSIGN) {
        vhdl_node_t *v = assign_value(d);
        d = v && !v->next ? definition_of(v) : nullptr;
    }
    return d && d->kind == KIND_REGISTER_ASSIGNMENT;
}

// Splits the final merge m of x (in the list at *where) into its halves:
// their statements go ahead of it, and m becomes the tri-state driver of
// their registers.
void split_tristate(vhdl_node_t *m, vhdl_node_t **where)
{
    vhdl_symbol_t *s = target_symbol(m);
    int bit = target_bit(m);
    tristate_split_t split(s, bit, m);
    tristate_split_t::halves_t h = split.read(assign_target(m), 0);
    vhdl_node_t *made = split.statements();
    if (!h.data)
        h.data = node_bit_const(0, m);
    vhdl_node_t *last = made;
    while (last->link)
        last = last->link;
    last->link = *where;
    *where = made;
    for (vhdl_node_t *x = made; x != m; x = x->link)
        if (x->kind == TOK_ASSIGN && is_final(x))
            examine_half(x);
    split_bits_t &b = split_bits_of(s, m);
    // Reads of the halves' old values are their registers' outputs.
    assigned_bit_t bits_e{nullptr, b.enable, bit, nullptr, 0, 0};
    assigned_bit_t bits{&bits_e, b.data, bit, nullptr, 0, 0};
    if (registered_half(b.enable, bit) && registered_half(b.data, bit)) {
        for (vhdl_node_t *x = *where; x != m; x = x->link) {
            vhdl_node_t *saved = x->link;
            x->link = nullptr;
            node_walk_any(
                x,
                [](vhdl_node_t *n, void *arg) {
                    if (n->kind == KIND_STATE && !state_version(n)) {
                        auto *list = static_cast<assigned_bit_t *>(arg);
                        if (state_symbol(n) == list->symbol || state_symbol(n) == list->next->symbol)
                            feedback_read(n, list);
                    }
                    return false;
                },
                &bits);
            x->link = saved;
        }
    }
    int kind = STORE_TL;
    vhdl_node_t *control = h.enable;
    if (elab().settings.convert_tl_to_th) {
        kind = STORE_TH;
        control = version_invert(control, m);
    }
    vhdl_node_t *descriptor = node_new_register_descriptor(m, kind);
    set_register_clock(descriptor, control);
    node_dispose(assign_value(m));
    set_assign_value(m, h.data);
    node_dispose(assign_register(m));
    set_assign_register(m, descriptor);
    assignment_set_merge_mark(m, 0);
    m->kind = KIND_REGISTER_ASSIGNMENT;
}

// One conjunct of a clock expression after another, through ANDs, AND
// reductions and the elaborator's own temporaries (the result of an
// inlined rising_edge); the node itself is read, never its sibling chain.
void clock_conjuncts(vhdl_node_t *n, std::vector<vhdl_node_t *> &out, seen_t &seen, int depth)
{
    if (!n)
        return;
    if (depth < 64) {
        if (n->kind == KIND_AND && binary_left(n) && binary_right(n) && !binary_left(n)->next &&
            !binary_right(n)->next) {
            clock_conjuncts(binary_left(n), out, seen, depth + 1);
            clock_conjuncts(binary_right(n), out, seen, depth + 1);
            return;
        }
        if (n->kind == KIND_ANDR) {
            for (vhdl_node_t *e = unary_operand(n); e; e = e->next)
                clock_conjuncts(e, out, seen, depth + 1);
            return;
        }
        if (n->kind == KIND_STATE) {
            vhdl_symbol_t *s = state_symbol(n);
            vhdl_node_t *d = definition_of(n);
            vhdl_node_t *v = d && d->kind == TOK_ASSIGN ? assign_value(d) : nullptr;
            if (s && s->name && path_tail(s->name)[0] == '$' && v && !v->next && seen.insert(d).second) {
                clock_conjuncts(v, out, seen, depth + 1);
                return;
            }
        }
    }
    out.push_back(n);
}

// A conjunct that is an edge mark itself ('event, NOT 'stable, or the mark
// a WAIT UNTIL adds, which names no signal).
bool is_event_mark(const vhdl_node_t *n)
{
    if (n && n->kind == KIND_NOT && unary_operand(n) && !unary_operand(n)->next)
        n = unary_operand(n);
    if (!n || n->kind != KIND_CONSTANT_NODE)
        return false;
    int mark = const_node_mark(n);
    return mark == EVENT_STABLE || mark == EVENT_EVENT;
}

// The signal whose edge or stability a conjunct marks, or null.
vhdl_symbol_t *event_signal_of(const vhdl_node_t *n)
{
    if (!is_event_mark(n))
        return nullptr;
    if (n->kind == KIND_NOT)
        n = unary_operand(n);
    return const_node_event_signal(n);
}

// The signal a level conjunct reads (s or NOT s), or null.
vhdl_symbol_t *level_signal_of(const vhdl_node_t *n)
{
    if (n && n->kind == KIND_NOT && unary_operand(n) && !unary_operand(n)->next)
        n = unary_operand(n);
    return n && n->kind == KIND_STATE ? state_symbol(n) : nullptr;
}

// A clock expression that ANDs other conditions beside an edge (the edge of
// a signal and that signal's level) is split: the edge and its level stay
// the clock, the rest is returned as an enable (null when nothing is split;
// an edge whose signal is not known is left whole).
vhdl_node_t *split_clock_enable(vhdl_node_t **clock, const vhdl_node_t *at)
{
    if (!*clock || (*clock)->next)
        return nullptr;
    std::vector<vhdl_node_t *> parts;
    seen_t seen;
    clock_conjuncts(*clock, parts, seen, 0);
    std::vector<vhdl_symbol_t *> signals;
    bool unknown_edge = false;
    for (vhdl_node_t *p : parts) {
        if (vhdl_symbol_t *e = event_signal_of(p))
            signals.push_back(e);
        else if (!is_event_mark(p) && find_event(p) != EVENT_NONE)
            unknown_edge = true;
    }
    if (signals.empty() || unknown_edge)
        return nullptr;
    std::vector<vhdl_node_t *> keep, enable;
    bool level = false;
    for (vhdl_node_t *p : parts) {
        vhdl_symbol_t *l = level_signal_of(p);
        bool clock_level = false;
        for (vhdl_symbol_t *e : signals)
            clock_level = clock_level || (l && l == e);
        if (is_event_mark(p) || clock_level) {
            keep.push_back(p);
            level = level || clock_level;
        } else {
            enable.push_back(p);
        }
    }
    if (!level || enable.empty())
        return nullptr;
    vhdl_node_t *new_clock = nullptr, *new_enable = nullptr;
    for (vhdl_node_t *p : keep)
        new_clock = new_clock ? version_gate(KIND_AND, new_clock, node_dup(p), at) : node_dup(p);
    for (vhdl_node_t *p : enable)
        new_enable = new_enable ? version_gate(KIND_AND, new_enable, node_dup(p), at) : node_dup(p);
    node_dispose(*clock);
    *clock = new_clock;
    return new_enable;
}

// Below a level storage (a merge that keeps x's old value, with no edge in
// its condition), the path that loads x may reach a clock edge through more
// such gates and through constant levels: then x is a flip-flop on that
// edge which loads only while every gate above is open, and whose levels
// act asynchronously, but only while the gates above them are open.
// `open`, the conditions and `clock` are new trees; `data` lies in the tree.
struct edge_below_t {
    vhdl_node_t *open = nullptr;
    std::vector<std::pair<int, vhdl_node_t *>> levels;
    vhdl_node_t *clock = nullptr;
    vhdl_node_t *data = nullptr;
};

void edge_below_free(edge_below_t &g)
{
    node_dispose(g.open);
    for (auto &level : g.levels)
        node_dispose(level.second);
    node_dispose(g.clock);
    g = edge_below_t();
}

bool edge_below_walk(vhdl_node_t *v, vhdl_symbol_t *s, int bit, edge_below_t &g, int depth)
{
    vhdl_node_t *m = chain_definition(v);
    if (depth > 64 || !is_merge(m))
        return false;
    vhdl_node_t *a = merge_a(m), *b = merge_b(m), *c = merge_c(m);
    if (find_event(c) != EVENT_NONE) {
        if (is_old_value(b, s, bit)) {
            g.clock = node_dup(c);
            g.data = a;
            return true;
        }
        if (is_old_value(a, s, bit)) {
            g.clock = version_invert(node_dup(c), m);
            g.data = b;
            return true;
        }
        return false;
    }
    bool ka = is_constant(a), kb = is_constant(b);
    if (ka != kb) {
        vhdl_node_t *cond = ka ? node_dup(c) : version_invert(node_dup(c), m);
        int kind = constant_bit(ka ? a : b) ? SR_ASYNC_1 : SR_ASYNC_0;
        g.levels.push_back({kind, version_gate(KIND_AND, node_dup(g.open), cond, m)});
        return edge_below_walk(ka ? b : a, s, bit, g, depth + 1);
    }
    if (is_old_value(b, s, bit)) {
        g.open = version_gate(KIND_AND, g.open, node_dup(c), m);
        return edge_below_walk(a, s, bit, g, depth + 1);
    }
    if (is_old_value(a, s, bit)) {
        g.open = version_gate(KIND_AND, g.open, version_invert(node_dup(c), m), m);
        return edge_below_walk(b, s, bit, g, depth + 1);
    }
    return false;
}

// `open` is the level storage's own condition (taken over).
bool edge_below(vhdl_node_t *data, vhdl_node_t *open, vhdl_symbol_t *s, int bit, edge_below_t &g)
{
    g.open = open;
    if (edge_below_walk(data, s, bit, g, 0))
        return true;
    edge_below_free(g);
    return false;
}

// Adds an asynchronous level of `kind` (set or reset, condition taken over)
// to those a register already has.
void add_async_level(int &set_reset, vhdl_node_t *&control1, vhdl_node_t *&control2, int kind, vhdl_node_t *cond,
                     const vhdl_node_t *at)
{
    if (set_reset == SR_NONE) {
        set_reset = kind;
        control1 = cond;
    } else if (set_reset == kind) {
        control1 = version_gate(KIND_OR, control1, cond, at);
    } else if (set_reset == SR_ASYNC_BOTH) {
        vhdl_node_t *&own = kind == SR_ASYNC_1 ? control1 : control2;
        own = own ? version_gate(KIND_OR, own, cond, at) : cond;
    } else {
        vhdl_node_t *other = control1;
        set_reset = SR_ASYNC_BOTH;
        control1 = kind == SR_ASYNC_1 ? cond : other;
        control2 = kind == SR_ASYNC_1 ? other : cond;
    }
}

} // namespace

vhdl_node_t *node_new_register_descriptor(const vhdl_node_t *at, int storage_kind)
{
    vhdl_node_t *d = node_new_at(KIND_REGISTER_DESCRIPTOR, at);
    set_register_storage(d, storage_kind);
    set_register_set_reset(d, SR_NONE);
    return d;
}

// Whether the process whose registers are being inferred holds any
// 'event or 'stable mark at all (the record's process_event_marks). Most
// processes hold none, and then no condition needs the walk of its whole
// cone that each merge would otherwise cost.
int find_event(const vhdl_node_t *expression)
{
    if (inference().process_event_marks == 0)
        return EVENT_NONE;
    seen_t seen;
    int k = find_event_walk(expression, seen);
    // A walk that found no mark walked every definition it met to its end
    // (a mark found anywhere ends the whole walk): none of them reaches
    // one, and inference adds no mark to a definition, so later walks of
    // the process stop at them. The conditions of the merges of a bit share
    // their cones (each iteration of an unrolled loop reads the last one's
    // values), which every merge's walk went through again.
    std::unordered_set<const vhdl_node_t *> *eventless = inference().eventless_definitions;
    if (k == EVENT_NONE && eventless)
        eventless->insert(seen.begin(), seen.end());
    return k;
}

bool find_event_state(const vhdl_node_t *expression)
{
    seen_t seen;
    return find_event_state_walk(expression, seen);
}

void purge_event(vhdl_node_t *expression)
{
    seen_t seen;
    purge_event_walk(expression, seen);
}

bool make_register(vhdl_node_t *assignment, vhdl_node_t *clock, vhdl_node_t *data, int edge_check,
                   version_cell_t *data_version, vhdl_node_t *outer_merge, vhdl_node_t *second_outer_merge, int load)
{
    (void)data_version;
    vhdl_symbol_t *s = target_symbol(assignment);
    int bit = target_bit(assignment);
    auto refuse = [&]() {
        node_dispose(clock);
        if (load) {
            node_dispose(outer_merge);
            node_dispose(second_outer_merge);
        }
        return false;
    };
    if (has_prefix(s, "$$") || (edge_check && symbol_role(s) == MODE_RESULT))
        return refuse();
    int edge = edge_check ? find_event(clock) : EVENT_NONE;
    if (load && edge == EVENT_NONE)
        return refuse();
    if (edge != EVENT_NONE && !find_event_state(clock))
        report_numbered_error(0, 534, assignment);
    // A level storage whose loading path reaches a clock edge (a signal
    // left alone by an asynchronous branch of a clocked process, or a
    // condition that holds it) is the flip-flop on that edge, enabled by
    // the conditions under which the path is taken.
    vhdl_node_t *gate_enable = nullptr;
    std::vector<std::pair<int, vhdl_node_t *>> gated_levels;
    if (edge_check && edge == EVENT_NONE && !load) {
        edge_below_t g;
        if (edge_below(data, node_dup(clock), s, bit, g)) {
            if (!warned_for_split(s))
                report_warning(1, 526, path_tail(reported_name(s)->name), assignment);
            node_dispose(clock);
            clock = g.clock;
            data = g.data;
            gate_enable = g.open;
            gated_levels = g.levels;
            edge = find_event(clock);
        }
    }
    // IF rising_edge(clk) AND en: a flip-flop on clk that en enables, as
    // when the two are nested IFs; never a clock gated by en.
    vhdl_node_t *edge_enable = edge != EVENT_NONE && !load ? split_clock_enable(&clock, assignment) : nullptr;
    bool inverted = false;
    if (!edge_check || elab().settings.clock_level_without_event) {
        for (int guard = 0; clock && guard < 100000; guard++) {
            if (clock->kind == KIND_NOT && !clock->next) {
                vhdl_node_t *operand = unary_operand(clock);
                set_unary_operand(clock, nullptr);
                node_dispose(clock);
                clock = operand;
                inverted = !inverted;
                continue;
            }
            vhdl_node_t *d = clock->kind == KIND_STATE ? definition_of(clock) : nullptr;
            vhdl_node_t *v = d && d->kind == TOK_ASSIGN ? assign_value(d) : nullptr;
            if (v && !v->next && (v->kind == KIND_NOT || v->kind == KIND_STATE)) {
                node_dispose(clock);
                clock = node_dup(v);
                continue;
            }
            break;
        }
    }
    vhdl_node_t *data_value = data;
    vhdl_node_t *held_data = nullptr; // owned: what a hold through nested merges loads
    int set_reset = SR_NONE;
    vhdl_node_t *control1 = nullptr, *control2 = nullptr, *clock_enable = nullptr, *data_enable = nullptr;
    std::vector<vhdl_node_t *> copies; // level merges that become copies of the register's output
    if (load) {
        set_reset = SR_ASYNC_BOTH;
        control1 = outer_merge;
        control2 = second_outer_merge;
    } else {
        vhdl_node_t *level = outer_merge ? outer_merge : chain_definition(data);
        if (is_merge(level) && both_versioned(level)) {
            // A synchronous set or reset cannot go with asynchronous levels:
            // the data then keeps its merge.
            if (!outer_merge && gated_levels.empty()) {
                vhdl_node_t *a = merge_a(level), *b = merge_b(level), *c = merge_c(level);
                if (is_constant(b)) {
                    set_reset = constant_bit(b) ? SR_SYNC_1 : SR_SYNC_0;
                    control1 = version_invert(node_dup(c), assignment);
                    data_value = a;
                } else if (is_constant(a)) {
                    set_reset = constant_bit(a) ? SR_SYNC_1 : SR_SYNC_0;
                    control1 = node_dup(c);
                    data_value = b;
                }
            } else if (outer_merge) {
                vhdl_node_t *c1 = nullptr;
                int k1 = level_kind(level, &c1);
                if (k1) {
                    set_reset = k1;
                    control1 = c1;
                    copies.push_back(level);
                    vhdl_node_t *c2 = nullptr;
                    int k2 = second_outer_merge && is_merge(second_outer_merge) && both_versioned(second_outer_merge)
                                 ? level_kind(second_outer_merge, &c2)
                                 : 0;
                    if (k2) {
                        copies.push_back(second_outer_merge);
                        if (k1 == k2) {
                            control1 = version_gate(KIND_OR, c1, c2, assignment);
                        } else {
                            set_reset = SR_ASYNC_BOTH;
                            control1 = k1 == SR_ASYNC_1 ? c1 : c2;
                            control2 = k1 == SR_ASYNC_1 ? c2 : c1;
                        }
                    }
                }
            }
        }
    }
    for (auto &level : gated_levels)
        add_async_level(set_reset, control1, control2, level.first, level.second, assignment);
    int kind;
    if (!edge_check)
        kind = inverted ? STORE_TH : STORE_TL;
    else if (edge != EVENT_NONE)
        kind = inverted ? STORE_FE : STORE_RE;
    else
        kind = inverted ? STORE_AL : STORE_AH;
    if (kind == STORE_AH && elab().settings.convert_ah_to_al) {
        kind = STORE_AL;
        clock = version_invert(clock, assignment);
    }
    if (kind == STORE_TH && elab().settings.convert_th_to_tl) {
        kind = STORE_TL;
        clock = version_invert(clock, assignment);
    }
    if (kind == STORE_TL && elab().settings.convert_tl_to_th) {
        kind = STORE_TH;
        clock = version_invert(clock, assignment);
    }
    bool flip_flop = kind == STORE_RE || kind == STORE_FE;
    bool latch = kind == STORE_AH || kind == STORE_AL;
    if (((flip_flop && elab().settings.ff_set_reset_rework) || (latch && elab().settings.latch_set_reset_rework)) &&
        (set_reset == SR_ASYNC_0 || set_reset == SR_ASYNC_1 || set_reset == SR_NONE || set_reset == SR_ASYNC_BOTH)) {
        vhdl_node_t *m = chain_definition(data_value);
        // A merge on a clock edge is no enable: a latch whose data holds
        // through one (a register left alone by an asynchronous reset
        // branch) is the flip-flop on that edge below, not a level latch
        // enabled by the clock's level.
        bool case_merge = m && m->kind == TOK_ASSIGN && assignment_merge_mark(m) == CASE_MERGE_MARK;
        if ((is_merge(m) && find_event(merge_c(m)) == EVENT_NONE) || (flip_flop && case_merge)) {
            if (flip_flop) {
                // The old value kept at any depth (the IF that loads inside
                // a synchronous reset's IF, an element of an array written
                // at an index inside an IF): the flip-flop is enabled on the
                // paths that do not keep it and loads what they choose, as a
                // level latch is opened. A branch that is the old value
                // itself gives that merge's condition, as before.
                event_memo_t memo;
                struct memo_scope_t {
                    explicit memo_scope_t(event_memo_t *m) { inference().hold_events = m; }
                    ~memo_scope_t() { inference().hold_events = nullptr; }
                } scope(inference().process_event_marks == 0 ? nullptr : &memo);
                hold_t h = hold_of(data_value, s, bit, 0, true);
                if (h.holds && h.data && !is_const_bit(h.enable, 0)) {
                    clock_enable = h.enable;
                    held_data = h.data;
                    data_value = held_data;
                } else {
                    node_dispose(h.enable);
                    node_dispose(h.data);
                }
            } else if (is_old_value(merge_b(m), s, bit)) {
                clock_enable = node_dup(merge_c(m));
                data_value = merge_a(m);
            } else if (is_old_value(merge_a(m), s, bit)) {
                clock_enable = version_invert(node_dup(merge_c(m)), assignment);
                data_value = merge_b(m);
            }
        }
    }
    if (edge_enable) {
        if (clock_enable)
            clock_enable = version_gate(KIND_AND, edge_enable, clock_enable, assignment);
        else if ((flip_flop && elab().settings.ff_set_reset_rework) &&
                 (set_reset == SR_ASYNC_0 || set_reset == SR_ASYNC_1 || set_reset == SR_NONE ||
                  set_reset == SR_ASYNC_BOTH))
            clock_enable = edge_enable;
        else
            data_enable = edge_enable;
    }
    if (gate_enable) {
        if (clock_enable)
            clock_enable = version_gate(KIND_AND, gate_enable, clock_enable, assignment);
        else if (flip_flop && elab().settings.ff_set_reset_rework &&
                 (set_reset == SR_ASYNC_0 || set_reset == SR_ASYNC_1 || set_reset == SR_NONE ||
                  set_reset == SR_ASYNC_BOTH))
            clock_enable = gate_enable;
        else
            data_enable = data_enable ? version_gate(KIND_AND, gate_enable, data_enable, assignment) : gate_enable;
    }
    vhdl_node_t *new_data = node_dup(data_value);
    node_dispose(held_data);
    if (data_enable) {
        // No clock enable here: the register loads its own value while the
        // enable is off, and a synchronous set or reset acts only with it.
        if (control1 && (set_reset == SR_SYNC_0 || set_reset == SR_SYNC_1))
            control1 = version_gate(KIND_AND, control1, node_dup(data_enable), assignment);
        new_data = choose(data_enable, new_data, version_bit_reference(s, bit, nullptr, assignment), assignment);
    }
    vhdl_node_t *descriptor = node_new_register_descriptor(assignment, kind);
    set_register_clock(descriptor, clock);
    set_register_set(descriptor, control1);
    set_register_reset(descriptor, control2);
    set_register_enable(descriptor, clock_enable);
    set_register_set_reset(descriptor, set_reset);
    node_dispose(assign_value(assignment));
    set_assign_value(assignment, new_data);
    node_dispose(assign_register(assignment));
    set_assign_register(assignment, descriptor);
    assignment_set_merge_mark(assignment, 0);
    assignment->kind = KIND_REGISTER_ASSIGNMENT;
    for (vhdl_node_t *level : copies)
        make_copy(level, version_bit_reference(s, bit, state_version(assign_target(assignment)), level));
    return true;
}

void merge_tristates(vhdl_node_t *inner, vhdl_node_t *outer, int inner_kind)
{
    vhdl_node_t *od = assign_register(outer);
    vhdl_node_t *id = assign_register(inner);
    int outer_kind = reg_storage_kind(od);
    vhdl_node_t *c2 = node_dup(register_clock(id));
    vhdl_node_t *&c = register_clock_slot(od);
    if (outer_kind == STORE_TL) {
        if (inner_kind == STORE_TL)
            c = version_gate(KIND_AND, c, c2, outer);
        else if (inner_kind == STORE_TH)
            c = version_gate(KIND_AND, c, version_invert(c2, outer), outer);
        else
            vhdl_internal("merge tristates1", outer);
    } else if (outer_kind == STORE_TH) {
        if (inner_kind == STORE_TL)
            c = version_gate(KIND_OR, c, version_invert(c2, outer), outer);
        else if (inner_kind == STORE_TH)
            c = version_gate(KIND_OR, c, c2, outer);
        else
            vhdl_internal("merge tristates2", outer);
    } else {
        vhdl_internal("merge tristates3", outer);
    }
    node_dispose(assign_value(outer));
    set_assign_value(outer, node_dup(assign_value(inner)));
}

vhdl_node_t *infer_registers(vhdl_node_t *statements)
{
    // Inference only removes event marks and copies existing ones. The
    // nested IF statements are walked too: flattening examines their merges.
    struct marks_scope_t {
        explicit marks_scope_t(vhdl_node_t *list)
        {
            inference().process_event_marks = node_walk_any(
                                      list,
                                      [](vhdl_node_t *n, void *) {
                                          if (n->kind != KIND_CONSTANT_NODE)
                                              return false;
                                          int mark = const_node_mark(n);
                                          return mark == EVENT_STABLE || mark == EVENT_EVENT;
                                      },
                                      nullptr)
                                      ? 1
                                      : 0;
        }
        ~marks_scope_t()
        {
            inference().process_event_marks = -1;
            inference().eventless_definitions = nullptr;
        }
    } marks(statements);
    std::unordered_set<const vhdl_node_t *> eventless;
    inference().eventless_definitions = &eventless;
    inference().pending_splits.clear();
    inference().split_symbols.clear();
    vhdl_node_t *list = flatten(statements);
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != TOK_ASSIGN || !is_final(s))
            continue;
        vhdl_node_t *v = assign_value(s);
        if (v && !v->next && v->kind == KIND_STATE && state_version(v)) {
            // Only a merge whose value the bit keeps: a copy of another
            // object's intermediate version (the operand of an inlined
            // operator) says nothing about that object's storage.
            vhdl_node_t *d = definition_of(v);
            if (is_merge(d) && (is_final(d) || (target_symbol(d) == target_symbol(s) && target_bit(d) == target_bit(s))))
                examine(d);
        }
    }
    inference().eventless_definitions = nullptr;
    // Each split in the list order of its merge, which the halves' names
    // follow.
    std::vector<vhdl_node_t *> &pending = inference().pending_splits;
    std::unordered_set<const vhdl_node_t *> splits(pending.begin(), pending.end());
    pending.clear();
    for (vhdl_node_t **slot = &list; *slot && !splits.empty(); slot = &(*slot)->link) {
        vhdl_node_t *s = *slot;
        if (!splits.erase(s) || !is_merge(s))
            continue;
        split_tristate(s, slot);
        while (*slot != s)
            slot = &(*slot)->link;
    }
    inference().split_symbols.clear();
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != TOK_ASSIGN || !is_final(s))
            continue;
        vhdl_symbol_t *sym = target_symbol(s);
        if (sym->kind != KIND_SIGNAL || !is_critical(sym))
            continue;
        vhdl_node_t *descriptor = node_new_register_descriptor(s, STORE_KE);
        assignment_set_merge_mark(s, 0);
        s->kind = KIND_REGISTER_ASSIGNMENT;
        node_dispose(assign_register(s));
        set_assign_register(s, descriptor);
    }
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != KIND_REGISTER_ASSIGNMENT)
            continue;
        vhdl_node_t *d = assign_register(s);
        if (d && (reg_storage_kind(d) == STORE_RE || reg_storage_kind(d) == STORE_FE))
            purge_event(register_clock(d));
    }
    return list;
}

vhdl_node_t *regs_feedback(vhdl_node_t *statements, assigned_bit_t *process_list)
{
    for (vhdl_node_t *s = statements; s; s = s->link) {
        if (s->kind == KIND_STATE) {
            vhdl_internal("bad type in regs_feedback", s);
        }
        vhdl_node_t *saved = s->next;
        s->next = nullptr;
        feedback_walk(s, process_list);
        s->next = saved;
    }
    return statements;
}
