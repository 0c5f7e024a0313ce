// VHDL names: Latin-1 character classes, identifier comparison, hashing and
// normal form, declared symbols, symbol tables (scopes), the registry of every
// table made during a compile, and the scope stack with its use lists.
#ifndef TARNVEL_VHDL_SYMBOLS_H
#define TARNVEL_VHDL_SYMBOLS_H

#include <cstdint>

#include "util/util.h"

struct vhdl_node_t;
struct vhdl_symbol_t;
struct vhdl_scope_t;
struct type_list_t;

// One payload word: pointer-sized, holding whatever its kind says.
union vhdl_word_t {
    intptr_t v;
    vhdl_node_t *n;
    vhdl_symbol_t *s;
    vhdl_scope_t *sc;
    type_list_t *l;
    char *t;
    void *p;
};

// A word split into two 16-bit halves (first half in the low bits).
inline int word_half(intptr_t w, int second) { return (int16_t)(uint16_t)(((uintptr_t)w >> (second ? 16 : 0)) & 0xffff); }
inline intptr_t word_set_half(intptr_t w, int second, int value)
{
    uintptr_t u = (uintptr_t)w;
    int shift = second ? 16 : 0;
    u &= ~((uintptr_t)0xffff << shift);
    u |= ((uintptr_t)(uint16_t)value) << shift;
    return (intptr_t)u;
}

// A cell of a candidate list: types, subprograms or enumeration literals.
struct type_list_t {
    vhdl_symbol_t *item;
    type_list_t *next;
};

struct attribute_cell_t {
    vhdl_symbol_t *attribute;
    vhdl_node_t *value; // owned
    attribute_cell_t *next;
};

struct name_list_cell_t {
    char *name; // owned
    name_list_cell_t *next;
};

struct use_list_cell_t {
    use_list_cell_t *next;
    vhdl_scope_t *scope; // not owned
};

// A declared name. The payload words are numbered 1 to 9 (sym_w).
struct vhdl_symbol_t {
    int kind;                     // CLASS_RECORD to KIND_USE_ALIAS, or KIND_ALIAS; 0 once discarded
    // The object's static value is held in static elaboration's bit order
    // (the rightmost element of each array lowest), not in the order the
    // analysis folds (lowest index first): turned once, or computed by
    // elaboration. Kept on the symbol, so that it lives and dies with the
    // value it describes.
    bool value_as_read;
    char *name;                   // as first written (owned)
    vhdl_symbol_t *homonym;       // next overload (not owned)
    attribute_cell_t *attributes; // owned
    int position;                 // declaration sequence / element position
    int lazy_body;                // subprogram read from a compiled file whose body is built on first use
    vhdl_word_t w[9];
};
// Builds the body and declarations of a subprogram read from a compiled
// library file: most subprograms of a library are never looked at by a
// design, so these trees stay in the file's image until the first reader of
// its body, parameters or result calls subprogram_build_body.
void symbol_build_lazy_body(vhdl_symbol_t *s);
// Forgets a body never built (its symbol is being discarded).
void symbol_drop_lazy_body(vhdl_symbol_t *s);
// Releases the images kept for bodies not built yet (with the front end).
void compiled_library_release_images();
inline vhdl_word_t &sym_w(vhdl_symbol_t *s, int i) { return s->w[i - 1]; }
// Makes the body, parameters and result of a subprogram that still wait in
// a compiled library image; nothing for any other symbol.
inline void subprogram_build_body(vhdl_symbol_t *s)
{
    if (s && s->lazy_body) [[unlikely]]
        symbol_build_lazy_body(s);
}

// Every nested block, generate, loop and subprogram takes a scope: the
// stack holds designs nested thousands deep, and a region opened past its
// last entry ends the compile with a message at the line that opens it.
enum { SCOPE_ALIVE = 7777, SCOPE_STACK_SIZE = 4096 };

struct vhdl_scope_t {
    hash_table_t *table;         // normalised name -> vhdl_symbol_t (both owned; the key is the
                                 // symbol's own name when that is in normal form)
    use_list_cell_t *use_list;   // most recent first; cells owned
    int check;                   // SCOPE_ALIVE while the table lives
};

// Character tables.
int latin1_lower(int c);
int latin1_upper(int c);
int is_digit_char(int c);
int is_letter_char(int c);
int is_ascii_letter(int c);

// Identifier comparison (0 when equal) and hashing.
int ident_compare(const char *a, const char *b);
int ident_compare_nocase(const char *a, const char *b);
int ident_hash(const char *name, int size);
char *ident_normalize(const char *name);
int intern_name(const char *name);

// Symbol tables.
vhdl_symbol_t *symbol_lookup(vhdl_scope_t *scope, const char *name, int create);
vhdl_scope_t *symbol_table_new();
vhdl_scope_t *symbol_table_create();
// A registered table for the objects elaboration makes (see symbols.cpp).
vhdl_scope_t *symbol_table_create_for_elaboration();
void symbol_table_register(vhdl_scope_t *scope);
struct symbol_table_cell_t {
    symbol_table_cell_t *next;
    vhdl_scope_t *scope;
};
symbol_table_cell_t *symbol_table_registry();
// Discards every registered table and frees the registry cells.
void symbol_table_registry_discard_all();
void symbol_table_discard(vhdl_scope_t *scope);
int symbol_discard(char *key, vhdl_symbol_t *symbol);
void attribute_cells_free(attribute_cell_t *list);
void name_list_free(name_list_cell_t *list);
typedef int (*symbol_foreach_fn)(char *key, vhdl_symbol_t *symbol, void *arg);
void symbol_table_foreach(vhdl_scope_t *scope, symbol_foreach_fn fn, void *arg);

// The symbol tables' state of one compile, held in the front record (see
// front_state.h for the accessors of the scope stack): the scope stack,
// entry 0 package standard and entry 1 the library names; the context
// clause's use list; the switch that looks an entity's names up before the
// region's own; the registry of tables; the numbers of interned names; the
// freed candidate cells kept for reuse.
struct symbols_state_t {
    int scope_depth = 0;
    vhdl_scope_t *scope_stack[SCOPE_STACK_SIZE] = {};
    use_list_cell_t *context_use_list = nullptr;
    int entity_names_first = 0;
    symbol_table_cell_t *registry = nullptr;
    hash_table_t *name_numbers = nullptr; // normalised name (owned) -> number
    int name_number_counter = 0;
    type_list_t *free_cells = nullptr;
};
// Frees the name numbers and the kept cells of an ended compile's state.
void symbols_state_free(symbols_state_t *state);

void scope_stack_clear();
void use_list_push(vhdl_scope_t *scope);
void use_list_append(vhdl_scope_t *scope);
void scope_push();
// Ends the compile with a located message when no entry is left for one
// more region.
void scope_stack_room();
void scope_pop();
vhdl_scope_t *current_scope();
vhdl_symbol_t *current_scope_symbol(const char *name);

// Candidate lists (cells owned by whoever holds the list).
type_list_t *type_list_new(vhdl_symbol_t *item, type_list_t *next);
void type_list_free(type_list_t *list);
// Returns the freed cells kept for reuse to the heap (end of a compile).
void type_list_release_free_cells();
type_list_t *type_list_copy(const type_list_t *list);
type_list_t *type_list_append(type_list_t *list, type_list_t *more);
type_list_t *type_list_unique(type_list_t *list);
int type_list_length(const type_list_t *list);

// Frees what elaboration hangs on an object symbol (its per-bit version
// table) when the symbol is discarded; the elaborator installs it when it
// makes the first table, and no object carries one before.
extern void (*object_versions_free)(vhdl_symbol_t *object);

#endif
