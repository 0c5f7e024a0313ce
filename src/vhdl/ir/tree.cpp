// VHDL tree nodes.
#include "vhdl/ir/tree.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "util/small_stack.h"

#include "report/compile_exit.h"

#include "vhdl/ir/source_position.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"

void object_value_watch_forget(const vhdl_symbol_t *s)
{
    for (vhdl_symbol_t *&w : front().statics.value_watch)
        if (w == s)
            w = nullptr;
}

namespace {

// The numbers of file names: every address a position was given, in the
// order first seen. Kept past the front end's record, so that a position
// made for the optimiser's messages after the front end is gone still names
// its file; begun again only when no node is left (node_file_numbers_reset).
struct file_numbers_t {
    std::vector<const char *> names{nullptr};
    std::unordered_map<const char *, uint16_t> numbers;
    const char *last = nullptr;
    uint16_t last_number = 0;
};

file_numbers_t &file_numbers()
{
    static file_numbers_t *table = new file_numbers_t();
    return *table;
}

} // namespace

const char *node_file_name(uint16_t file_id)
{
    const file_numbers_t &t = file_numbers();
    return file_id < t.names.size() ? t.names[file_id] : nullptr;
}

uint16_t node_file_number(const char *file)
{
    if (!file)
        return 0;
    file_numbers_t &t = file_numbers();
    if (file == t.last)
        return t.last_number;
    auto it = t.numbers.find(file);
    uint16_t number;
    if (it != t.numbers.end()) {
        number = it->second;
    } else {
        if (t.names.size() > UINT16_MAX)
            vhdl_internal("Too many source file names", nullptr);
        number = (uint16_t)t.names.size();
        t.names.push_back(file);
        t.numbers.emplace(file, number);
    }
    t.last = file;
    t.last_number = number;
    return number;
}

void node_file_numbers_reset()
{
    file_numbers_t &t = file_numbers();
    t.names.assign(1, nullptr);
    t.numbers.clear();
    t.last = nullptr;
    t.last_number = 0;
}

// Nodes are carved from slabs: a compile makes tens of thousands of them
// (reading a compiled library alone makes one per stored node), and one
// allocation per node, then one free per node when the pool is released,
// cost as much as the work done with them. Disposed nodes wait on the
// pool's free list for reuse; their kind stays 0 so that a second disposal
// of the same node is recognised.
namespace {
const size_t NODES_PER_SLAB = 1024;
} // namespace
struct node_slab_t {
    node_slab_t *next;
    size_t used;
    vhdl_node_t nodes[NODES_PER_SLAB];
};

void node_append_forget(const vhdl_node_t *node)
{
    const append_memo_state_t &memo = front().append_memo;
    if (!memo.empty && (memo.bits & node_append_memo_bit(node)))
        node_append_forget_named(node);
}

namespace {

// A node whose every field the caller sets.
vhdl_node_t *take_raw_node()
{
    node_pool_t &pool = front().nodes;
    if (++pool.live > pool.most_live)
        pool.most_live = pool.live;
    vhdl_node_t *n = pool.free_nodes;
    if (n) {
        pool.free_nodes = n->link;
    } else {
        // A slab is not cleared when made: each node is as it is handed out.
        if (!pool.slabs || pool.slabs->used == NODES_PER_SLAB) {
            node_slab_t *slab = static_cast<node_slab_t *>(malloc(sizeof(node_slab_t)));
            if (!slab)
                get_out_of_memory_hook()((long)sizeof(node_slab_t));
            slab->next = pool.slabs;
            slab->used = 0;
            pool.slabs = slab;
        }
        n = &pool.slabs->nodes[pool.slabs->used++];
    }
    return n;
}

vhdl_node_t *take_node()
{
    vhdl_node_t *n = take_raw_node();
    *n = vhdl_node_t{};
    return n;
}

void pump()
{
    if (++front().node_poll_counter >= 256) {
        front().node_poll_counter = 0;
        // The compile's message pump: an interrupt seen there ends the
        // compile, also in the middle of a long analysis or elaboration.
        compile_yield();
    }
}

// Payload layout per kind, one letter per word: T tree (owned), L list freed
// with the node, l list left to its other owner, X owned text, '.' value or
// shared symbol. Null for codes that are not node kinds.
constexpr const char *payload_layout_of(int kind)
{
    switch (kind) {
#define NODE_KIND(constant, code, layout) case constant: return layout;
#define TOKEN_NODE_KIND(constant, layout) case constant: return layout;
#define SYMBOL_NODE_KIND(constant, layout) case constant: return layout;
#include "vhdl/ir/tree_fields.def"
    default:
        return nullptr;
    }
}

// Every named word agrees with its kind's layout: owned trees are read as
// trees, lists as lists, texts as texts, and a value word holds no list or
// text; a wrong word number in the field table fails to build.
constexpr bool word_fits(int kind, int word, const char *member)
{
    const char *layout = payload_layout_of(kind);
    if (!layout || word < 1 || word > 8)
        return false;
    char letter = layout[word - 1];
    char m = member[0];
    bool pointer_list = m == 'l', text = m == 't', tree = m == 'n' && member[1] == 0;
    switch (letter) {
    case 'T': return tree;
    case 'L': case 'l': return pointer_list;
    case 'X': return text;
    default: return !pointer_list && !text;
    }
}
#define NODE_FIELD(name, kind, word, member) \
    static_assert(word_fits(kind, word, #member), "the word of " #name " does not fit the layout of its kind");
#define NODE_HALF(name, kind, word, half) \
    static_assert(word_fits(kind, word, "v") && ((half) == 0 || (half) == 1), "the word of " #name " is no value word");
#include "vhdl/ir/tree_fields.def"

// The layout is asked for every node made, copied, walked and disposed:
// looked up in a table by kind (token and node kinds are below 4096).
const int LAYOUT_KINDS = 4096;
// Beside each layout, bit i of a mask stands for word i + 1: the words
// that hold trees, the words whose list or text a disposal frees, and the
// words whose list a copy copies (owned or not).
struct layout_masks_t {
    unsigned char trees, lists, texts, copied_lists;
};
struct layout_table_t {
    const char *layout[LAYOUT_KINDS];
    layout_masks_t masks[LAYOUT_KINDS];
    constexpr layout_table_t() : layout(), masks()
    {
        for (int k = 0; k < LAYOUT_KINDS; k++) {
            layout[k] = payload_layout_of(k);
            masks[k] = layout_masks_t{0, 0, 0, 0};
            for (int i = 0; layout[k] && i < 8; i++) {
                unsigned char bit = (unsigned char)(1u << i);
                if (layout[k][i] == 'T')
                    masks[k].trees |= bit;
                else if (layout[k][i] == 'L')
                    masks[k].lists |= bit;
                else if (layout[k][i] == 'X')
                    masks[k].texts |= bit;
                if (layout[k][i] == 'L' || layout[k][i] == 'l')
                    masks[k].copied_lists |= bit;
            }
        }
    }
};

// Built by the compiler: a table made at first use paid for the test of
// its guard at every node made, copied, walked and disposed.
constexpr layout_table_t layout_table{};

inline const layout_table_t &layouts() { return layout_table; }

inline const char *payload_layout(int kind)
{
    return (unsigned)kind < (unsigned)LAYOUT_KINDS ? layouts().layout[kind] : payload_layout_of(kind);
}

} // namespace

const char *node_payload_layout(int kind) { return payload_layout(kind); }

namespace {

vhdl_node_t *create_numbered(int kind, uint16_t file_id, int line)
{
    if (!payload_layout(kind))
        vhdl_internal("Unknown type in node_create", lex_position());
    pump();
    front().node_created_count++;
    vhdl_node_t *n = take_node();
    n->file_id = file_id;
    n->line = line;
    n->kind = kind;
    switch (kind) {
    case KIND_STATE:
        set_state_high(n, -1);
        set_state_low(n, -1);
        break;
    case KIND_CONSTANT_NODE: case KIND_UNAFFECTED: case KIND_TRISTATE:
        set_const_node_high(n, -1);
        break;
    case KIND_OPERATOR_INSTANCE:
        set_operator_model(n, dup_string(""));
        set_operator_parameters(n, dup_string(""));
        break;
    default:
        break;
    }
    return n;
}

} // namespace

vhdl_node_t *node_create(int kind, const char *file, int line)
{
    return create_numbered(kind, node_file_number(file), line);
}

vhdl_node_t *node_new_at(int kind, const vhdl_node_t *position)
{
    if (!position) {
        const vhdl_node_t *here = lex_position();
        return create_numbered(kind, here->file_id, here->line);
    }
    if (front().node_fixed_position)
        return create_numbered(kind, front().node_fixed_file_id, front().node_fixed_line);
    return create_numbered(kind, position->file_id, position->line);
}

namespace {

struct dup_job_t {
    const vhdl_node_t *source;
    vhdl_node_t **target;
};

vhdl_node_t **chain_tail(vhdl_node_t **slot, bool by_link)
{
    while (*slot)
        slot = by_link ? &(*slot)->link : &(*slot)->next;
    return slot;
}

} // namespace

namespace {

// The copy of a tree; `rename` sees every node made (the walk of the copy
// folded into it).
template <typename Rename> vhdl_node_t *dup_tree(const vhdl_node_t *node, Rename &rename)
{
    if (!node)
        return nullptr;
    vhdl_node_t *result = nullptr;
    small_stack_t<dup_job_t> work;
    work.push_back({node, &result});
    while (!work.empty()) {
        dup_job_t job = work.pop();
        const vhdl_node_t *s = job.source;
        if (s->kind == 0)
            vhdl_internal("Dup of Free'd node", s);
        if (s->kind == KIND_ALIAS) {
            vhdl_symbol_t *alias = alias_node_symbol(s);
            vhdl_node_t *copy = alias ? dup_tree(alias_tree(alias), rename) : nullptr;
            if (copy && copy->kind == KIND_STATE)
                set_state_alias_type(copy, alias_type(alias));
            *job.target = copy;
            if (s->link)
                work.push_back({s->link, chain_tail(job.target, true)});
            if (s->next && copy)
                work.push_back({s->next, chain_tail(&copy->next, false)});
            continue;
        }
        const char *layout = payload_layout(s->kind);
        if (!layout)
            vhdl_internal("Unknown type in node_dup", s);
        if ((unsigned)s->kind < (unsigned)LAYOUT_KINDS) {
            // The node as node_new_at makes it at the source's place, its
            // payload set here in full: the words taken as they are, then
            // those the copy owns apart: trees (queued in word order, as
            // the walk below takes them), lists and texts.
            pump();
            front().node_created_count++;
            vhdl_node_t *d = take_raw_node();
            const front_state_t &f = front();
            d->file_id = f.node_fixed_position ? f.node_fixed_file_id : s->file_id;
            d->line = f.node_fixed_position ? f.node_fixed_line : s->line;
            d->kind = s->kind;
            d->link = nullptr;
            d->next = nullptr;
            const layout_masks_t &masks = layouts().masks[s->kind];
            for (int i = 0; i < 8; i++)
                d->w[i] = s->w[i];
            for (unsigned m = masks.trees; m; m &= m - 1) {
                int i = __builtin_ctz(m);
                d->w[i].n = nullptr;
                if (s->w[i].n)
                    work.push_back({s->w[i].n, &d->w[i].n});
            }
            for (unsigned m = masks.copied_lists; m; m &= m - 1) {
                int i = __builtin_ctz(m);
                d->w[i].l = type_list_copy(s->w[i].l);
            }
            for (unsigned m = masks.texts; m; m &= m - 1) {
                int i = __builtin_ctz(m);
                d->w[i].t = s->w[i].t ? dup_string(s->w[i].t) : nullptr;
            }
            rename(d);
            *job.target = d;
            if (s->link)
                work.push_back({s->link, &d->link});
            if (s->next)
                work.push_back({s->next, &d->next});
            continue;
        }
        vhdl_node_t *d = node_new_at(s->kind, s);
        if (d->kind == KIND_OPERATOR_INSTANCE) {
            free(operator_model(d));
            free(operator_parameters(d));
        }
        for (int i = 0; i < 8; i++) {
            switch (layout[i]) {
            case 'T':
                d->w[i].n = nullptr;
                if (s->w[i].n)
                    work.push_back({s->w[i].n, &d->w[i].n});
                break;
            case 'L':
            case 'l':
                d->w[i].l = type_list_copy(s->w[i].l);
                break;
            case 'X':
                d->w[i].t = s->w[i].t ? dup_string(s->w[i].t) : nullptr;
                break;
            default:
                d->w[i] = s->w[i];
                break;
            }
        }
        rename(d);
        *job.target = d;
        if (s->link)
            work.push_back({s->link, &d->link});
        if (s->next)
            work.push_back({s->next, &d->next});
    }
    return result;
}

} // namespace

vhdl_node_t *node_dup(const vhdl_node_t *node)
{
    auto keep = [](vhdl_node_t *) {};
    return dup_tree(node, keep);
}

vhdl_node_t *node_dup_renaming(const vhdl_node_t *node, vhdl_symbol_t *(*rename)(vhdl_symbol_t *, void *), void *arg)
{
    auto retarget = [&](vhdl_node_t *d) {
        if (d->kind != KIND_STATE && d->kind != KIND_DECLARATION)
            return;
        if (vhdl_symbol_t *s = rename(named_symbol(d), arg))
            set_named_symbol(d, s);
    };
    return dup_tree(node, retarget);
}

namespace {

template <bool VISIT> void dispose_tree(vhdl_node_t *node, void (*visit)(vhdl_node_t *, void *), void *arg)
{
    if (!node)
        return;
    // The work stack is kept between calls: disposals are many and mostly
    // small, and a fresh stack each time costs more than the walk. A disposal
    // started from within one (a hook) takes a stack of its own.
    std::vector<vhdl_node_t *> own;
    bool use_kept = !front().dispose_stack_busy;
    std::vector<vhdl_node_t *> &work = use_kept ? front().dispose_stack : own;
    front().dispose_stack_busy = true;
    struct release_t {
        bool mine;
        ~release_t()
        {
            if (mine) {
                front().dispose_stack.clear();
                front().dispose_stack_busy = false;
            }
        }
    } release{use_kept};
    work.push_back(node);
    while (!work.empty()) {
        vhdl_node_t *n = work.back();
        work.pop_back();
        pump();
        if (n->kind == 0)
            vhdl_internal("Dispose of Free'd node", n);
        if ((unsigned)n->kind >= (unsigned)LAYOUT_KINDS || !layouts().layout[n->kind])
            vhdl_internal("node dispose on ?", n);
        if constexpr (VISIT)
            visit(n, arg);
        const layout_masks_t &masks = layouts().masks[n->kind];
        if (n->link)
            work.push_back(n->link);
        // Highest tree word first, so that word 1 is taken next.
        for (unsigned m = masks.trees; m;) {
            int i = 31 - __builtin_clz(m);
            m &= ~(1u << i);
            if (n->w[i].n)
                work.push_back(n->w[i].n);
        }
        for (unsigned m = masks.lists; m; m &= m - 1)
            type_list_free(n->w[__builtin_ctz(m)].l);
        for (unsigned m = masks.texts; m; m &= m - 1)
            free_if_set(n->w[__builtin_ctz(m)].t);
        if (n->next)
            work.push_back(n->next);
        node_append_forget(n);
        n->kind = 0;
        front().node_disposed_count++;
        node_pool_t &pool = front().nodes;
        pool.live--;
        n->link = pool.free_nodes;
        pool.free_nodes = n;
    }
}

} // namespace

void node_dispose(vhdl_node_t *node) { dispose_tree<false>(node, nullptr, nullptr); }

void node_dispose_visiting(vhdl_node_t *node, void (*visit)(vhdl_node_t *, void *), void *arg)
{
    dispose_tree<true>(node, visit, arg);
}

void node_expect_kind(const vhdl_node_t *node, int kind)
{
    if (!node)
        vhdl_internal("Illegal NULL pointer", lex_position());
    if (node->kind == kind)
        return;
    char text[160];
    snprintf(text, sizeof text, "Illegal node expected %d found %s (%d)", kind, token_name(node->kind), node->kind);
    vhdl_internal(text, node);
}

const char *node_name(const vhdl_node_t *node)
{
    while (node) {
        if (node->kind == KIND_UNDEFINED || node->kind == KIND_OPERATOR_NAME)
            return name_text(node) ? name_text(node) : "";
        if (node->kind == KIND_ARRAY_INDEX) {
            node = indexed_prefix(node);
            continue;
        }
        if (node->kind == KIND_SELECTED_NAME) {
            const vhdl_node_t *suffix = selected_suffix(node);
            node = (suffix && suffix->kind == KIND_ALL_SUFFIX) ? selected_prefix(node) : suffix;
            continue;
        }
        vhdl_symbol_t *s = name_symbol(const_cast<vhdl_node_t *>(node));
        if (s)
            return s->name;
        return token_name(node->kind);
    }
    return "";
}

vhdl_node_t *node_list_reverse(vhdl_node_t *node)
{
    vhdl_node_t *head = nullptr;
    while (node) {
        vhdl_node_t *next = node->next;
        node->next = head;
        head = node;
        node = next;
    }
    return head;
}

vhdl_node_t *node_int_const(long value, const vhdl_node_t *position)
{
    vhdl_node_t *n = node_new_at(KIND_CONSTANT_NODE, position);
    set_const_node_type(n, type_universal_integer());
    set_const_node_bits(n, value);
    set_const_node_high(n, 31);
    set_const_node_status(n, 0);
    return n;
}

vhdl_node_t *node_typed_const(long value, vhdl_symbol_t *type, const vhdl_node_t *position)
{
    vhdl_node_t *n = node_new_at(KIND_CONSTANT_NODE, position);
    set_const_node_bits(n, value);
    if (type) {
        set_const_node_type(n, type);
        set_const_node_high(n, width_type(type) - 1);
    } else {
        set_const_node_high(n, 0);
    }
    return n;
}

vhdl_node_t *node_bit_const(long value, const vhdl_node_t *position) { return node_typed_const(value, std_type_bit(), position); }
vhdl_node_t *node_bool_const(long value, const vhdl_node_t *position) { return node_typed_const(value, std_type_boolean(), position); }

vhdl_node_t *node_new_array_index(vhdl_node_t *prefix, long left, long right, vhdl_symbol_t *symbol)
{
    vhdl_node_t *n = node_new_at(KIND_ARRAY_INDEX, prefix);
    set_indexed_prefix(n, prefix);
    set_indexed_left(n, node_int_const(left, prefix));
    set_indexed_right(n, node_int_const(right, prefix));
    vhdl_node_t *layout = node_new_at(KIND_INDEX_LAYOUT, prefix);
    set_layout_high(layout, 1);
    set_indexed_layout(n, layout);
    set_indexed_symbol(n, symbol);
    set_indexed_direction(n, TOK_TO);
    return n;
}

// Frees what a node owns in its payload, keeping the node and its chains.
void node_clear_payload(vhdl_node_t *n)
{
    const char *layout = payload_layout(n->kind);
    if (!layout)
        return;
    for (int i = 0; i < 8; i++) {
        switch (layout[i]) {
        case 'T':
            node_dispose(n->w[i].n);
            break;
        case 'L':
            type_list_free(n->w[i].l);
            break;
        case 'X':
            free_if_set(n->w[i].t);
            break;
        default:
            break;
        }
        n->w[i].v = 0;
    }
}

void node_set_int_const(vhdl_node_t *node, long value)
{
    node_clear_payload(node);
    node->kind = KIND_CONSTANT_NODE;
    set_const_node_bits(node, value);
}

void node_make_declaration(vhdl_node_t *node)
{
    node_clear_payload(node);
    node->kind = KIND_DECLARATION;
}

void node_make_reference(vhdl_node_t *node, vhdl_symbol_t *symbol)
{
    node_clear_payload(node);
    node->kind = KIND_STATE;
    set_state_symbol(node, symbol);
}

void node_replace_leaf(vhdl_node_t *leaf, const vhdl_node_t *value)
{
    if (!leaf || leaf->kind != KIND_STATE)
        vhdl_internal("attempt to replace non-leaf", leaf ? leaf : lex_position());
    if (!value || (value->kind != KIND_CONSTANT_NODE && value->kind != KIND_UNAFFECTED &&
                   value->kind != KIND_TRISTATE && value->kind != KIND_STATIC_VALUE))
        vhdl_internal("unable to replace leaf", leaf);
    node_clear_payload(leaf);
    leaf->kind = value->kind;
    for (int i = 0; i < 8; i++)
        leaf->w[i] = value->w[i];
    vhdl_node_t *chain = node_dup(value->next);
    if (chain) {
        vhdl_node_t *last = chain;
        while (last->next)
            last = last->next;
        last->next = leaf->next;
        leaf->next = chain;
    }
}

vhdl_node_t *new_cond_variable(const vhdl_node_t *position)
{
    vhdl_node_t *ref = node_new_at(KIND_STATE, position);
    set_state_high(ref, 0);
    set_state_low(ref, 0);
    set_state_version_cell(ref, nullptr);
    char name[32];
    snprintf(name, sizeof name, "$$COND%d", front().cond_counter++);
    if (!front().cond_variable_scope)
        front().cond_variable_scope = symbol_table_create_for_elaboration();
    vhdl_symbol_t *var = symbol_lookup(front().cond_variable_scope, name, 1);
    var->kind = KIND_VARIABLE;
    set_object_low(var, 0);
    set_object_high(var, 0);
    set_object_signal_kind(var, 0);
    set_object_mode(var, 0);
    set_object_value(var, node_bit_const(0, position));
    set_object_type(var, std_type_boolean());
    set_object_versions(var, nullptr);
    set_state_symbol(ref, var);
    lowering_journal_note(var);
    return ref;
}

void lowering_journal_open(lowering_journal_t *journal) { front().open_journal = journal; }

void lowering_journal_close(lowering_journal_t *journal)
{
    if (front().open_journal == journal)
        front().open_journal = nullptr;
}

void lowering_journal_note(vhdl_symbol_t *variable)
{
    if (lowering_journal_t *open_journal = front().open_journal)
        open_journal->variables.push_back(variable);
}

void lowering_journal_drop_values()
{
    lowering_journal_t *open_journal = front().open_journal;
    if (!open_journal)
        return;
    for (vhdl_symbol_t *v : open_journal->variables) {
        if (v->kind != KIND_VARIABLE && v->kind != KIND_CONSTANT_PARAMETER)
            continue;
        node_dispose(object_value(v));
        set_object_value(v, nullptr);
    }
    open_journal->variables.clear();
}


void node_pool_release()
{
    // A node still in use somewhere (one a caller never disposed) keeps its
    // slab, and with it every slab: the pool then simply goes on serving.
    node_pool_t &pool = front().nodes;
    if (pool.live != 0)
        return;
    pool.free_nodes = nullptr;
    while (pool.slabs) {
        node_slab_t *next = pool.slabs->next;
        free(pool.slabs);
        pool.slabs = next;
    }
}

node_pool_counts_t node_pool_counts()
{
    node_pool_counts_t c{0, front().nodes.live, front().nodes.most_live};
    for (node_slab_t *s = front().nodes.slabs; s; s = s->next)
        c.held += (long)s->used;
    return c;
}

void node_pool_restart_most_live() { front().nodes.most_live = front().nodes.live; }

void node_pool_trim()
{
    if (front().nodes.live == 0) {
        node_pool_release();
        return;
    }
    // Only worth a pass over the slabs when the free list holds many slabs'
    // worth: a compile of many small processes would otherwise make one per
    // process.
    node_pool_counts_t c = node_pool_counts();
    long free_count = c.held - c.live;
    if (free_count < (long)NODES_PER_SLAB * 64 || free_count < c.held / 2)
        return;
    node_pool_return_empty_slabs();
}

long node_pool_slab_count()
{
    long slabs = 0;
    for (node_slab_t *s = front().nodes.slabs; s; s = s->next)
        slabs++;
    return slabs;
}

void node_pool_return_empty_slabs()
{
    if (front().nodes.live == 0) {
        node_pool_release();
        return;
    }
    // A slab is empty when every node it handed out is disposed (kind 0).
    // The slabs are read in memory order, one after another: following the
    // free list and searching each node's slab cost a cache miss and a
    // search per free node, mostly to find that no slab is empty. The nodes
    // of an empty slab are marked, so that the free list drops them without
    // a search.
    node_pool_t &pool = front().nodes;
    node_pool_counts_t counts = node_pool_counts();
    long free_count = counts.held - counts.live;
    const uint16_t leaving = UINT16_MAX; // no kind has this code
    size_t emptied = 0;
    for (node_slab_t *s = pool.slabs; s; s = s->next) {
        bool empty = s->used > 0;
        for (size_t i = 0; empty && i < s->used; i++)
            empty = s->nodes[i].kind == 0;
        if (!empty)
            continue;
        for (size_t i = 0; i < s->used; i++)
            s->nodes[i].kind = leaving;
        emptied++;
    }
    if (emptied == 0)
        return;
    // The free list is made again from the slabs that stay, read in memory
    // order: following the old list cost a cache miss per free node, most
    // of them in the slabs handed back. Every free node has kind 0; when
    // the slabs that stay hold just as many nodes of kind 0 as the list
    // holds there, those are the free nodes. Otherwise (a node handed out
    // and not yet given a kind) the old list is followed.
    long leaving_count = 0;
    for (node_slab_t *s = pool.slabs; s; s = s->next)
        if (s->used > 0 && s->nodes[0].kind == leaving)
            leaving_count += (long)s->used;
    long staying_free = 0;
    for (node_slab_t *s = pool.slabs; s; s = s->next)
        if (!(s->used > 0 && s->nodes[0].kind == leaving))
            for (size_t i = 0; i < s->used; i++)
                staying_free += s->nodes[i].kind == 0;
    vhdl_node_t **link = &pool.free_nodes;
    if (staying_free == free_count - leaving_count) {
        for (node_slab_t *s = pool.slabs; s; s = s->next) {
            if (s->used > 0 && s->nodes[0].kind == leaving)
                continue;
            for (size_t i = 0; i < s->used; i++) {
                vhdl_node_t *n = &s->nodes[i];
                if (n->kind == 0) {
                    *link = n;
                    link = &n->link;
                }
            }
        }
    } else {
        for (vhdl_node_t *n = pool.free_nodes; n;) {
            vhdl_node_t *next = n->link;
            if (n->kind != leaving) {
                *link = n;
                link = &n->link;
            }
            n = next;
        }
    }
    *link = nullptr;
    node_slab_t **at = &pool.slabs;
    while (*at) {
        node_slab_t *s = *at;
        if (s->used > 0 && s->nodes[0].kind == leaving) {
            *at = s->next;
            free(s);
        } else {
            at = &s->next;
        }
    }
}

bool node_dup_is_replica(const vhdl_node_t *node)
{
    if (front().node_fixed_position)
        return false;
    auto differs = [](vhdl_node_t *n, void *) {
        if (n->kind == KIND_ALIAS)
            return true;
        const char *layout = payload_layout(n->kind);
        for (int i = 0; layout && i < 8; i++)
            if (layout[i] == 'l' && n->w[i].l)
                return true;
        return false;
    };
    return !node_walk_any(const_cast<vhdl_node_t *>(node), differs, nullptr);
}

bool node_walk_any(vhdl_node_t *tree, node_predicate_t fn, void *arg)
{
    if (!tree)
        return false;
    small_stack_t<vhdl_node_t *> work;
    work.push_back(tree);
    while (!work.empty()) {
        vhdl_node_t *n = work.pop();
        if (fn(n, arg))
            return true;
        if (n->link)
            work.push_back(n->link);
        if (n->next)
            work.push_back(n->next);
        // The tree words from the layout's mask, the last pushed first.
        unsigned trees = 0;
        if ((unsigned)n->kind < (unsigned)LAYOUT_KINDS) {
            trees = layouts().masks[n->kind].trees;
        } else if (const char *layout = payload_layout(n->kind)) {
            for (int i = 0; i < 8; i++)
                if (layout[i] == 'T')
                    trees |= 1u << i;
        }
        for (int i = 7; trees && i >= 0; i--)
            if ((trees >> i & 1) && n->w[i].n)
                work.push_back(n->w[i].n);
    }
    return false;
}

void node_chain_append(vhdl_node_t *&head, vhdl_node_t *&tail, vhdl_node_t *chain)
{
    if (tail)
        tail->next = chain;
    else
        head = chain;
    tail = chain;
    while (tail->next)
        tail = tail->next;
}
