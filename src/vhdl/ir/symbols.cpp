// Identifiers, symbol tables, the table registry and the scope stack.
#include "vhdl/ir/symbols.h"

#include <cstring>

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"

// ---------------------------------------------------------------------------
// Character tables
// ---------------------------------------------------------------------------

void (*object_versions_free)(vhdl_symbol_t *object);

namespace {

struct case_tables_t {
    unsigned char lower[256] = {};
    unsigned char upper[256] = {};
    constexpr case_tables_t()
    {
        for (int c = 0; c < 256; c++)
            lower[c] = upper[c] = (unsigned char)c;
        for (int c = 'A'; c <= 'Z'; c++) {
            lower[c] = (unsigned char)(c + 32);
            upper[c + 32] = (unsigned char)c;
        }
        for (int c = 192; c <= 222; c++) {
            if (c == 215)
                continue;
            lower[c] = (unsigned char)(c + 32);
            upper[c + 32] = (unsigned char)c;
        }
    }
};
// Built by the compiler: nothing to make at start-up.
constexpr case_tables_t case_tables{};

} // namespace

int latin1_lower(int c) { return case_tables.lower[c & 0xff]; }
int latin1_upper(int c) { return case_tables.upper[c & 0xff]; }
int is_digit_char(int c) { return c >= '0' && c <= '9'; }
int is_ascii_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int is_letter_char(int c)
{
    if (is_ascii_letter(c))
        return 1;
    return c >= 192 && c <= 255 && c != 215 && c != 247;
}

// ---------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------

int ident_compare(const char *a, const char *b)
{
    if (a[0] == '\'') {
        int r = strcmp(a, b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    bool folding = true;
    while (*a && *b) {
        if (*a == '\\')
            folding = !folding;
        bool same = folding ? latin1_upper((unsigned char)*a) == latin1_upper((unsigned char)*b) : *a == *b;
        if (!same)
            break;
        a++;
        b++;
    }
    return (signed char)*a - (signed char)*b;
}

int ident_compare_nocase(const char *a, const char *b)
{
    for (;; a++, b++) {
        int ca = latin1_upper((unsigned char)*a), cb = latin1_upper((unsigned char)*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int ident_hash(const char *name, int size)
{
    // Wraps like 32-bit signed arithmetic, computed unsigned.
    uint32_t h = 0;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        h = h * 997u + (uint32_t)latin1_upper(*p);
    int32_t sh = (int32_t)h;
    uint32_t mag = sh < 0 ? (uint32_t)0 - h : h;
    return size > 0 ? (int)(mag % (uint32_t)size) : 0;
}

namespace {
// Puts a name into normal form in place.
void normalize_in_place(char *text)
{
    if (text[0] == 0 || text[0] == '\'')
        return;
    bool folding = true;
    for (char *p = text; *p; p++) {
        if (*p == '\\')
            folding = !folding;
        else if (folding)
            *p = (char)latin1_lower((unsigned char)*p);
    }
}
} // namespace

char *ident_normalize(const char *name)
{
    char *copy = dup_string(name);
    normalize_in_place(copy);
    return copy;
}

namespace {

int hash_ident_key(const void *key, int bins) { return ident_hash((const char *)key, bins); }
int compare_ident_nocase(const void *a, const void *b) { return ident_compare_nocase((const char *)a, (const char *)b); }

} // namespace

int intern_name(const char *name)
{
    symbols_state_t &st = front().symbols;
    if (!st.name_numbers)
        st.name_numbers = hash_table_create(compare_ident_nocase, hash_ident_key);
    char *key = ident_normalize(name);
    void *value = nullptr;
    int number;
    if (hash_table_lookup(st.name_numbers, key, &value)) {
        number = (int)(intptr_t)value;
    } else {
        number = ++st.name_number_counter;
        hash_table_insert(st.name_numbers, ident_normalize(name), (void *)(intptr_t)number);
    }
    free(key);
    return number;
}

// ---------------------------------------------------------------------------
// Symbol tables
// ---------------------------------------------------------------------------

namespace {
vhdl_scope_t *scope_new(int max_density)
{
    vhdl_scope_t *scope = zalloc_n<vhdl_scope_t>(1);
    scope->table = hash_table_create_full(hash_table_compare_strings, hash_table_hash_string,
                                          HASH_DEFAULT_INIT_TABLE_SIZE, max_density, HASH_DEFAULT_GROW_FACTOR, 0);
    scope->use_list = nullptr;
    scope->check = SCOPE_ALIVE;
    return scope;
}
} // namespace

vhdl_scope_t *symbol_table_new() { return scope_new(HASH_DEFAULT_MAX_DENSITY); }

void symbol_table_register(vhdl_scope_t *scope)
{
    symbol_table_cell_t *cell = zalloc_n<symbol_table_cell_t>(1);
    cell->scope = scope;
    cell->next = front().symbols.registry;
    front().symbols.registry = cell;
}

vhdl_scope_t *symbol_table_create()
{
    vhdl_scope_t *scope = symbol_table_new();
    symbol_table_register(scope);
    return scope;
}

// Elaboration files a symbol for every variable of every unrolled loop
// iteration and inlined call, hundreds of thousands in a wide design, and
// almost every look-up is of a name not there yet, which walks its whole
// bin: at one entry a bin rather than five those walks stay short. No
// walk over such a table decides anything but the order it is freed in.
vhdl_scope_t *symbol_table_create_for_elaboration()
{
    vhdl_scope_t *scope = scope_new(1);
    symbol_table_register(scope);
    return scope;
}

symbol_table_cell_t *symbol_table_registry() { return front().symbols.registry; }

void symbol_table_registry_discard_all()
{
    // Every tree goes now: no list will be appended to again.
    node_append_forget_all();
    symbol_table_cell_t *cell = front().symbols.registry;
    front().symbols.registry = nullptr;
    while (cell) {
        symbol_table_cell_t *next = cell->next;
        symbol_table_discard(cell->scope);
        free(cell);
        cell = next;
    }
    compiled_library_release_images();
}

vhdl_symbol_t *symbol_lookup(vhdl_scope_t *scope, const char *name, int create)
{
    if (!scope)
        vhdl_internal("Panic , no symbol table....", lex_position());
    // The normal form is built in a local buffer: look-ups are the
    // scanner's and the name resolver's hot path.
    char small[128];
    size_t length = strlen(name);
    char *key = length < sizeof small ? small : (char *)zalloc(length + 1);
    memcpy(key, name, length + 1);
    normalize_in_place(key);
    void *value = nullptr;
    vhdl_symbol_t *symbol = nullptr;
    hash_probe_t probe{};
    if (hash_table_lookup_bin(scope->table, key, &value, &probe)) {
        symbol = (vhdl_symbol_t *)value;
    } else if (create) {
        symbol = zalloc_n<vhdl_symbol_t>(1);
        symbol->kind = KIND_UNDECLARED_SYMBOL;
        symbol->name = dup_string(name);
        // A name already in normal form is its own key: elaboration makes
        // a symbol for every variable of every unrolled iteration, and a
        // second copy of each long path name cost as much as the symbol.
        // Neither the name nor a key is ever changed in place.
        char *stored = memcmp(key, name, length) == 0 ? symbol->name : dup_string(key);
        hash_table_insert_at_bin(scope->table, stored, symbol, probe);
    }
    if (key != small)
        free(key);
    return symbol;
}

void attribute_cells_free(attribute_cell_t *list)
{
    while (list) {
        attribute_cell_t *next = list->next;
        node_dispose(list->value);
        free(list);
        list = next;
    }
}

void name_list_free(name_list_cell_t *list)
{
    while (list) {
        name_list_cell_t *next = list->next;
        free(list->name);
        free(list);
        list = next;
    }
}

int symbol_discard(char *key, vhdl_symbol_t *s)
{
    if (!s)
        vhdl_internal(" symbol discard error", lex_position());
    if (s->name[0] != '!') {
        attribute_cells_free(s->attributes);
        s->attributes = nullptr;
        switch (s->kind) {
        case KIND_ALIAS:
            node_dispose(alias_tree(s));
            break;
        case KIND_RECORD_ELEMENT:
        case KIND_ENUMERATION_LITERAL:
        case KIND_GENERATE_PARAMETER:
        case KIND_LOOP_PARAMETER:
        case KIND_SIGNAL_PARAMETER:
        case KIND_CONSTANT_PARAMETER:
        case KIND_SIGNAL:
        case KIND_CONSTANT:
        case KIND_GENERIC:
        case KIND_VARIABLE:
            if (object_versions(s) && object_versions_free)
                object_versions_free(s);
            node_dispose(object_value(s));
            // A symbol made later in this place starts unwatched.
            set_object_value(s, nullptr);
            break;
        case KIND_TYPE: {
            int cls = (int)type_class_code(s);
            if (cls == CLASS_ENUMERATED || cls == CLASS_PHYSICAL || cls == CLASS_INTEGER || cls == CLASS_FLOATING) {
                node_dispose(type_range(s));
                node_dispose(type_range_copy(s));
                if (cls == CLASS_ENUMERATED)
                    type_list_free(type_literals(s));
            }
            break;
        }
        case KIND_SUBPROGRAM:
            if (s->lazy_body)
                symbol_drop_lazy_body(s);
            node_dispose(subprogram_body(s));
            node_dispose(subprogram_parameters(s));
            node_dispose(subprogram_result(s));
            break;
        case KIND_ENTITY:
            node_dispose(entity_architectures(s));
            node_dispose(entity_generics(s));
            node_dispose(entity_ports(s));
            node_dispose(entity_items(s));
            break;
        case KIND_ARCHITECTURE:
            node_dispose(architecture_statements(s));
            node_dispose(architecture_declarations(s));
            node_dispose(architecture_block(s));
            break;
        case KIND_LIBRARY:
            free_if_set(library_source_path(s));
            name_list_free((name_list_cell_t *)library_dependencies(s));
            break;
        case KIND_COMPONENT:
            node_dispose(component_ports(s));
            node_dispose(component_generics(s));
            break;
        case KIND_CONFIGURATION:
            node_dispose(configuration_items(s));
            break;
        case KIND_PACKAGE:
            node_dispose(package_declarations(s));
            break;
        default:
            break;
        }
    }
    s->kind = 0;
    if (key != s->name)
        free(key);
    free(s->name);
    free(s);
    return HASH_DELETE;
}

namespace {
int discard_entry(void *key, void *value, void *) { return symbol_discard((char *)key, (vhdl_symbol_t *)value); }
} // namespace

void symbol_table_discard(vhdl_scope_t *scope)
{
    if (!scope)
        return;
    if (scope->check != SCOPE_ALIVE)
        vhdl_internal("symbol table discard", lex_position());
    // In the order the symbols were made, which is about the order they lie
    // in memory: the objects of a large elaboration taken in the order of
    // their bins cost a cache miss or more each.
    hash_table_foreach_ordered(scope->table, discard_entry, nullptr);
    hash_table_free(scope->table);
    use_list_cell_t *cell = scope->use_list;
    while (cell) {
        use_list_cell_t *next = cell->next;
        free(cell);
        cell = next;
    }
    scope->check = 0;
    free(scope);
}

namespace {
struct foreach_closure_t {
    symbol_foreach_fn fn;
    void *arg;
};
int foreach_entry(void *key, void *value, void *arg)
{
    foreach_closure_t *c = (foreach_closure_t *)arg;
    return c->fn((char *)key, (vhdl_symbol_t *)value, c->arg);
}
} // namespace

void symbol_table_foreach(vhdl_scope_t *scope, symbol_foreach_fn fn, void *arg)
{
    if (!scope)
        return;
    foreach_closure_t closure = {fn, arg};
    hash_table_foreach(scope->table, foreach_entry, &closure);
}

// ---------------------------------------------------------------------------
// Scope stack and use lists
// ---------------------------------------------------------------------------

void scope_stack_clear()
{
    for (int i = 0; i < SCOPE_STACK_SIZE; i++)
        scope_stack()[i] = nullptr;
}

namespace {
use_list_cell_t **current_use_list()
{
    if (scope_depth() == 1)
        return &context_use_list();
    vhdl_scope_t *scope = scope_stack()[scope_depth()];
    if (!scope)
        vhdl_internal("Panic , no symbol table....", lex_position());
    return &scope->use_list;
}
} // namespace

void use_list_push(vhdl_scope_t *scope)
{
    use_list_cell_t **list = current_use_list();
    use_list_cell_t *cell = zalloc_n<use_list_cell_t>(1);
    cell->scope = scope;
    cell->next = *list;
    *list = cell;
}

void use_list_append(vhdl_scope_t *scope)
{
    use_list_cell_t **list = current_use_list();
    use_list_cell_t *cell = zalloc_n<use_list_cell_t>(1);
    cell->scope = scope;
    while (*list)
        list = &(*list)->next;
    *list = cell;
}

void scope_stack_room()
{
    // The stack is fixed; nesting past it is refused, never an overrun.
    if (scope_depth() + 1 >= SCOPE_STACK_SIZE)
        vhdl_fatal_s(420, "nesting depth", lex_position());
}

void scope_push()
{
    scope_stack_room();
    scope_depth()++;
    scope_stack()[scope_depth()] = symbol_table_create();
}

void scope_pop()
{
    if (scope_depth() <= 0)
        vhdl_internal("scope stack underflow", lex_position());
    scope_stack()[scope_depth()] = nullptr;
    scope_depth()--;
}

vhdl_scope_t *current_scope() { return scope_stack()[scope_depth()]; }

vhdl_symbol_t *current_scope_symbol(const char *name)
{
    vhdl_scope_t *scope = scope_stack()[scope_depth()];
    if (entity_names_first() && scope && scope->use_list && scope->use_list->scope) {
        vhdl_symbol_t *s = symbol_lookup(scope->use_list->scope, name, 0);
        if (s)
            return s;
    }
    return symbol_lookup(scope, name, 1);
}

// ---------------------------------------------------------------------------
// Candidate lists
// ---------------------------------------------------------------------------

namespace {

// Freed cells wait here for reuse: the analysis makes and frees a list of
// candidate types for every literal and name it reads, several per element
// of a long aggregate. Each cell is still an allocation of its own, so a
// cell freed elsewhere with free() is no harm; the waiting ones stay
// reachable from the front record until type_list_release_free_cells or
// the record's end.
type_list_t *&free_cells() { return front().symbols.free_cells; }

} // namespace

type_list_t *type_list_new(vhdl_symbol_t *item, type_list_t *next)
{
    type_list_t *cell = free_cells();
    if (cell)
        free_cells() = cell->next;
    else
        cell = zalloc_n<type_list_t>(1);
    cell->item = item;
    cell->next = next;
    return cell;
}

void type_list_free(type_list_t *list)
{
    while (list) {
        type_list_t *next = list->next;
        list->item = nullptr;
        list->next = free_cells();
        free_cells() = list;
        list = next;
    }
}

void type_list_release_free_cells()
{
    while (free_cells()) {
        type_list_t *next = free_cells()->next;
        free(free_cells());
        free_cells() = next;
    }
}

type_list_t *type_list_copy(const type_list_t *list)
{
    type_list_t *head = nullptr, **tail = &head;
    for (; list; list = list->next) {
        *tail = type_list_new(list->item, nullptr);
        tail = &(*tail)->next;
    }
    return head;
}

type_list_t *type_list_append(type_list_t *list, type_list_t *more)
{
    if (!list)
        return more;
    type_list_t *last = list;
    while (last->next)
        last = last->next;
    last->next = more;
    return list;
}

type_list_t *type_list_unique(type_list_t *list)
{
    for (type_list_t *a = list; a; a = a->next) {
        type_list_t **link = &a->next;
        while (*link) {
            if ((*link)->item == a->item) {
                type_list_t *dead = *link;
                *link = dead->next;
                free(dead);
            } else {
                link = &(*link)->next;
            }
        }
    }
    return list;
}

int type_list_length(const type_list_t *list)
{
    int n = 0;
    for (; list; list = list->next)
        n++;
    return n;
}

void symbols_state_free(symbols_state_t *state)
{
    if (state->name_numbers) {
        hash_table_free_with_keys(state->name_numbers);
        state->name_numbers = nullptr;
    }
    while (state->free_cells) {
        type_list_t *next = state->free_cells->next;
        free(state->free_cells);
        state->free_cells = next;
    }
}
