// Named readers and writers of the payload words of tree nodes and declared
// symbols, made from tree_fields.def. A reader only reads: the trees of a
// subprogram that still wait in a compiled library image are made by
// subprogram_build_body before they are read.
#ifndef TARNVEL_VHDL_TREE_FIELDS_H
#define TARNVEL_VHDL_TREE_FIELDS_H

#include "vhdl/ir/tree.h"


// The value's writer drops the symbol from static elaboration's watch of
// the values it keeps an index of (see front_state.h).
void object_value_watch_forget(const vhdl_symbol_t *s);

#define TV_FIELD_TYPE_n vhdl_node_t *
#define TV_FIELD_TYPE_s vhdl_symbol_t *
#define TV_FIELD_TYPE_l type_list_t *
#define TV_FIELD_TYPE_t char *
#define TV_FIELD_TYPE_v intptr_t
#define TV_FIELD_TYPE_sc vhdl_scope_t *
#define TV_FIELD_TYPE_p void *

#define NODE_FIELD(name, kind, word, member)                                                            \
    inline TV_FIELD_TYPE_##member name(const vhdl_node_t *n) { return n->w[(word) - 1].member; }        \
    inline void set_##name(vhdl_node_t *n, TV_FIELD_TYPE_##member x) { n->w[(word) - 1].member = x; }   \
    inline TV_FIELD_TYPE_##member &name##_slot(vhdl_node_t *n) { return n->w[(word) - 1].member; }
#define NODE_HALF(name, kind, word, half)                                                               \
    inline int name(const vhdl_node_t *n) { return word_half(n->w[(word) - 1].v, half); }               \
    inline void set_##name(vhdl_node_t *n, int x) { n->w[(word) - 1].v = word_set_half(n->w[(word) - 1].v, half, x); }
#define SYMBOL_FIELD(name, kind, word, member)                                                          \
    inline TV_FIELD_TYPE_##member name(const vhdl_symbol_t *s) { return s->w[(word) - 1].member; }      \
    inline void set_##name(vhdl_symbol_t *s, TV_FIELD_TYPE_##member x) { s->w[(word) - 1].member = x; } \
    inline TV_FIELD_TYPE_##member &name##_slot(vhdl_symbol_t *s) { return s->w[(word) - 1].member; }
#define SYMBOL_HALF(name, kind, word, half)                                                             \
    inline int name(const vhdl_symbol_t *s) { return word_half(s->w[(word) - 1].v, half); }             \
    inline void set_##name(vhdl_symbol_t *s, int x) { s->w[(word) - 1].v = word_set_half(s->w[(word) - 1].v, half, x); }
// A watched word has no reference for in-place edits: every write goes
// through its writer, which forgets the symbol in the word's watch.
#define SYMBOL_WATCHED(name, kind, word, member)                                                        \
    inline TV_FIELD_TYPE_##member name(const vhdl_symbol_t *s) { return s->w[(word) - 1].member; }      \
    inline void set_##name(vhdl_symbol_t *s, TV_FIELD_TYPE_##member x)                                  \
    {                                                                                                   \
        name##_watch_forget(s);                                                                         \
        s->w[(word) - 1].member = x;                                                                    \
    }
#include "vhdl/ir/tree_fields.def"

// The word number (from 1) of each whole symbol word, for code that goes
// through a symbol's words by number, as a library image does.
namespace symbol_word {
#define SYMBOL_FIELD(name, kind, word, member) inline constexpr int name = (word);
#include "vhdl/ir/tree_fields.def"
} // namespace symbol_word

// True when a subprogram has a body, without building one still in its image.
inline bool subprogram_has_body(const vhdl_symbol_t *s) { return s->lazy_body || subprogram_body(s); }

#endif
