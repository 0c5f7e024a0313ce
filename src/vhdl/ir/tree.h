// VHDL tree nodes: the record, its payload by kind, creation with the
// window pump, positions, deep copy, disposal and small constructors.
#ifndef TARNVEL_VHDL_TREE_H
#define TARNVEL_VHDL_TREE_H

#include <cstdint>
#include <vector>

#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"

// Payload words are numbered 1 to 8 (node_w); some hold two 16-bit halves
// (word_half / word_set_half).
// The file of a position is held as a number (node_file gives the name): a
// large design's tree has millions of nodes, and a pointer there would make
// each node a tenth larger.
struct vhdl_node_t {
    int line;
    uint16_t kind;     // 0 once disposed
    uint16_t file_id;  // see node_file; 0 for none
    vhdl_node_t *link; // list chain (owned)
    vhdl_node_t *next; // sibling chain (owned)
    vhdl_word_t w[8];
};
static_assert(sizeof(vhdl_node_t) == 88, "a node's header is one word and two chains");

// The file names of positions, by number. The names are not owned: the
// compile's file-name chain (or, for a unit's own position, the node itself)
// keeps them; a number stands for the same address until the numbers are
// begun again, so that a position outlives the front end as the address did.
const char *node_file_name(uint16_t file_id);
uint16_t node_file_number(const char *file);
// Begins the numbers again; only for when no node or position holding one is
// left (the start of a compile whose record found no node in use).
void node_file_numbers_reset();
inline const char *node_file(const vhdl_node_t *n) { return node_file_name(n->file_id); }
inline void node_set_file(vhdl_node_t *n, const char *file) { n->file_id = node_file_number(file); }
inline vhdl_word_t &node_w(vhdl_node_t *n, int i) { return n->w[i - 1]; }
inline const vhdl_word_t &node_w(const vhdl_node_t *n, int i) { return n->w[i - 1]; }

// While the compile's record has node_fixed_position set, copies and nodes
// made at a position take node_fixed_file_id and node_fixed_line instead (copies
// made at another place).

// Payload layout of a node kind, one letter per word 1 to 8: T tree (owned),
// L list freed with the node, l list of another owner, X owned text, '.'
// value or shared symbol. Null for codes that are not node kinds.
const char *node_payload_layout(int kind);

vhdl_node_t *node_create(int kind, const char *file, int line);
vhdl_node_t *node_new_at(int kind, const vhdl_node_t *position);
vhdl_node_t *node_dup(const vhdl_node_t *node);
// Appends the chain (by next) starting at chain to the one from head to
// tail; tail then ends at chain's last node.
void node_chain_append(vhdl_node_t *&head, vhdl_node_t *&tail, vhdl_node_t *chain);
// A copy whose references and declarations name the symbol `rename` gives
// for theirs (null: the same symbol).
vhdl_node_t *node_dup_renaming(const vhdl_node_t *node, vhdl_symbol_t *(*rename)(vhdl_symbol_t *, void *), void *arg);
// True when node_dup would give an exact replica of the tree: no position is
// fixed for copies, no alias stands in it (a copy holds the alias's tree in
// its place) and no word holds a list of another owner (a copy gets a list
// of its own). A caller that copies a tree only to dispose of the original
// may then take the original instead: a long aggregate is not held twice.
bool node_dup_is_replica(const vhdl_node_t *node);
void node_dispose(vhdl_node_t *node);
// node_dispose that first shows each node to `visit`, whole, just before it
// is freed: a caller that must look at every node of a tree it is about to
// drop (to release what its references own) walks it once instead of twice.
void node_dispose_visiting(vhdl_node_t *node, void (*visit)(vhdl_node_t *, void *), void *arg);
void node_expect_kind(const vhdl_node_t *node, int kind);
const char *node_name(const vhdl_node_t *node);
vhdl_node_t *node_list_reverse(vhdl_node_t *node);
vhdl_node_t *node_int_const(long value, const vhdl_node_t *position);
vhdl_node_t *node_typed_const(long value, vhdl_symbol_t *type, const vhdl_node_t *position);
vhdl_node_t *node_bit_const(long value, const vhdl_node_t *position);
vhdl_node_t *node_bool_const(long value, const vhdl_node_t *position);
vhdl_node_t *node_new_array_index(vhdl_node_t *prefix, long left, long right, vhdl_symbol_t *symbol);
// Frees what the payload owns and clears it; kind, position and chains stay.
void node_clear_payload(vhdl_node_t *node);
void node_set_int_const(vhdl_node_t *node, long value);
void node_make_declaration(vhdl_node_t *node);
void node_make_reference(vhdl_node_t *node, vhdl_symbol_t *symbol);
void node_replace_leaf(vhdl_node_t *leaf, const vhdl_node_t *value);
vhdl_node_t *new_cond_variable(const vhdl_node_t *position);

// The variables of one process. While a journal is open, every variable
// made for the process being lowered (the unique copy of a local or formal
// of an inlined subprogram, a formal passed by value included, which
// becomes a variable once its actual proves not static; the copy of a
// variable for one loop iteration; a condition variable) is noted in it:
// those variables belong to that process alone, and once its text is made
// nothing reads their values. An
// unrolled loop leaves such values per iteration, scattered among the nodes
// of the tree that is gone, so that the node pool could hand back none of
// its slabs. Journals do not nest; closing one that is not open does
// nothing.
struct lowering_journal_t {
    std::vector<vhdl_symbol_t *> variables;
};
void lowering_journal_open(lowering_journal_t *journal);
void lowering_journal_close(lowering_journal_t *journal);
// Notes a variable made for the process in the open journal, if any.
void lowering_journal_note(vhdl_symbol_t *variable);
// Disposes of the values of the variables of the open journal, if any.
void lowering_journal_drop_values();
// Opens a journal and closes it when the scope ends, also by the compile's
// exit.
struct lowering_journal_scope_t {
    lowering_journal_t journal;
    lowering_journal_scope_t() { lowering_journal_open(&journal); }
    ~lowering_journal_scope_t() { lowering_journal_close(&journal); }
    lowering_journal_scope_t(const lowering_journal_scope_t &) = delete;
    lowering_journal_scope_t &operator=(const lowering_journal_scope_t &) = delete;
};
// Forgets a list head or tail that node_append remembers (the node is
// being disposed). Every disposal asks and almost no node is remembered:
// a bit per remembered head and tail, picked by address, answers in line;
// a set bit leads to the search of node_append_forget_named.
inline uint64_t node_append_memo_bit(const vhdl_node_t *node)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(node);
    return 1ULL << ((a >> 3 ^ a >> 9) & 63u);
}
void node_append_forget_named(const vhdl_node_t *node);
void node_append_forget(const vhdl_node_t *node);
// Forgets every remembered list (no list is appended to any more).
void node_append_forget_all();
// Returns the disposed nodes kept for reuse to the heap (end of a compile).
void node_pool_release();
// Returns to the heap the slabs whose every node is disposed, when many
// are: a large process's tree, once its text is made, leaves slabs that
// nothing would reuse before the optimiser needs the memory.
void node_pool_trim();
// The nodes the pool's slabs hold (handed out or waiting for reuse), the
// nodes handed out, and the most handed out at once since the count was
// last begun again, for the tests of what a trim gives back and of how
// large the trees grow.
struct node_pool_counts_t {
    long held;
    long live;
    long most_live;
};
node_pool_counts_t node_pool_counts();
// Begins the count of the most nodes handed out at once at those handed out now.
void node_pool_restart_most_live();
// Returns to the heap every slab whose every node is disposed, however few
// (the end of the front end: one walk a compile).
void node_pool_return_empty_slabs();
// The slabs the pool holds (for tests).
long node_pool_slab_count();


// Iterative walks: call fn on every node of a tree (payload trees, link and
// next chains), depth first, without recursion; fn returning true stops.
typedef bool (*node_predicate_t)(vhdl_node_t *node, void *arg);
bool node_walk_any(vhdl_node_t *tree, node_predicate_t fn, void *arg);

// The named payload words.
#include "vhdl/ir/tree_fields.h"

#endif
