// Compiled library files: writer, reader and the currency rules.
//
// The writer walks the library's scope: every symbol with its attribute
// cells, payload trees, nested scopes and lists, then describes every symbol
// of another library that a stored word refers to by its name path. It
// builds the whole image in memory and checks it before anything reaches the
// disk: a word that the format cannot carry (a pointer where a value is
// expected, a value wider than 32 bits, a reference to something that is
// neither stored nor reachable by name) means no compiled file, and the
// library keeps being analysed from source. The image goes to a temporary
// file of the same directory that is renamed into place, so a reader never
// sees a half-written file.
//
// The reader parses the whole image into plain records first, checking
// every count against what is left, every identity and every kind, and only
// then builds symbols, scopes and trees. Nothing it builds is shared between
// two owners, so a damaged file cannot lead to a double free, and a walk of
// a damaged file cannot loop.
#include "vhdl/library/compiled_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/syntax/lexer.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tree.h"
#include "vhdl/ir/tree_fields.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

namespace {

enum : uint32_t {
    TAG_STRING = 1,
    TAG_SYMBOL = 2,
    TAG_SCOPE = 3,
    TAG_LIST_CELL = 4,
    TAG_GROUP_CELL = 5,
    TAG_TREE = 6,
    TAG_EXTERNAL = 7,
    TAG_FILE_HEADER = 8,
    TAG_LIBRARY = 9,
    TAG_NAME_CELL = 10,
    TAG_ENCODING = 11,
    TAG_DEPENDENCY = 12,
    TAG_ATTRIBUTE_CELL = 13,
    TAG_FILE_NAME = 14,
};
const uint32_t CHECK_WORD = 1234;
const size_t HEADER_BYTES = 16;
const size_t SYMBOL_WORDS = 14;
const size_t NODE_WORDS = 13;

library_reader_state_t &reading() { return front().library_reader; }
// The build program's request, set before its compile (see
// compiled_library_set_build_source); null otherwise.
compiled_library_build_t *build_request = nullptr;

const char *const built_in_names[] = {"std.vhd",     "ieee.vhd",    "tarnvel.vhd", "vlbit.vhd", "synopsys.vhd",
                                      "num_bit.vhd", "num_std.vhd", "dataio.vhd",  "numeric_std.vhd",
                                      "numeric_bit.vhd"};

// ---------------------------------------------------------------------------
// Roles of the words of a stored node or symbol.
//
// Node roles come from the tree layer's own payload layout (trees, lists,
// owned texts), so that a node kind laid out anew there is stored the new
// way. Every other word is either a value or a reference to a symbol or a
// node: the writer decides by what the word holds, and identities are drawn
// from a range that no value written beside them falls into, so the reader
// can tell the two apart.

enum : char {
    ROLE_WORD = '.',   // value or reference
    ROLE_HALVES = 'H', // two 16-bit halves (zero-extended when read)
    ROLE_TREE = 'T',   // owned tree
    ROLE_LIST = 'L',   // type_list_t chain
    ROLE_STRING = 'X', // owned text
    ROLE_SCOPE = 'S',  // a symbol table
    ROLE_NAMES = 'N',  // name_list_cell_t chain
    ROLE_GROUP = 'G',  // group_entry_t chain
    ROLE_ZERO = 'Z',   // owned data that analysis never fills: must be empty
    ROLE_WIDE = 'W',   // 64-bit value; its high half goes to the next 'w' word
    ROLE_CARRIER = 'w', // unused word that carries the high half of a 'W'
    ROLE_SYMBOL = 'Y'   // a symbol or nothing, never a value
};

// First identity; values below it (and negative ones) never look like one.
const uint32_t FIRST_IDENTITY = 0x20000000u;

struct node_roles_t {
    char word[8];
    int trees; // tree words in walk order
    int tree_order[8];
    unsigned char value_words; // bit k: payload word k+1 is a value or reference
};

bool same_set(const int *order, int count, const char *word)
{
    int trees = 0;
    for (int i = 0; i < 8; i++)
        trees += word[i] == ROLE_TREE;
    if (trees != count)
        return false;
    for (int i = 0; i < count; i++)
        if (order[i] < 1 || order[i] > 8 || word[order[i] - 1] != ROLE_TREE)
            return false;
    return true;
}

void node_tree_order(int kind, std::vector<int> &order)
{
    switch (kind) {
    case KIND_WAIT: order = {2, 1}; break;
    case KIND_SPECIFICATION: order = {4, 5, 6, 3}; break;
    case KIND_ENTITY_ASPECT: order = {5, 4, 6}; break;
    case KIND_BLOCK: order = {3, 2, 1, 4, 5}; break;
    case KIND_BLOCK_MAP: order = {3, 4, 1, 2}; break;
    default: break;
    }
}

// Kinds are token and kind codes below 4096; the cache is read for every
// node of every tree.
node_roles_t *roles_cache[4096];
bool roles_known[4096];

const node_roles_t *node_roles_slow(int kind)
{
    node_roles_t **cache = roles_cache;
    bool *known = roles_known;
    const char *layout = node_payload_layout(kind);
    node_roles_t *roles = nullptr;
    if (layout && std::strlen(layout) == 8) {
        roles = new node_roles_t();
        for (int i = 0; i < 8; i++) {
            char c = layout[i];
            roles->word[i] = c == 'T' ? ROLE_TREE : (c == 'L' || c == 'l') ? ROLE_LIST : c == 'X' ? ROLE_STRING : ROLE_WORD;
        }
        std::vector<int> order;
        node_tree_order(kind, order);
        if (!order.empty() && same_set(order.data(), (int)order.size(), roles->word)) {
            roles->trees = (int)order.size();
            for (int i = 0; i < roles->trees; i++)
                roles->tree_order[i] = order[i];
        } else {
            roles->trees = 0;
            for (int i = 0; i < 8; i++)
                if (roles->word[i] == ROLE_TREE)
                    roles->tree_order[roles->trees++] = i + 1;
        }
        roles->value_words = 0;
        for (int i = 0; i < 8; i++)
            if (roles->word[i] == ROLE_WORD)
                roles->value_words |= (unsigned char)(1u << i);
    }
    cache[kind] = roles;
    known[kind] = true;
    return roles;
}

inline const node_roles_t *node_roles(int kind)
{
    if (kind < 0 || kind >= 4096)
        return nullptr;
    return roles_known[kind] ? roles_cache[kind] : node_roles_slow(kind);
}

bool is_object_kind(int kind)
{
    switch (kind) {
    case KIND_RECORD_ELEMENT: case KIND_ENUMERATION_LITERAL: case KIND_GENERATE_PARAMETER:
    case KIND_LOOP_PARAMETER: case KIND_SIGNAL_PARAMETER: case KIND_CONSTANT_PARAMETER: case KIND_SIGNAL:
    case KIND_CONSTANT: case KIND_GENERIC: case KIND_VARIABLE:
        return true;
    default:
        return false;
    }
}

// Roles of payload words 1 to 9 by the symbol's kind (and a type's class,
// payload word 1).
const char *symbol_roles(int kind, intptr_t type_class)
{
    // The words that name a type (an object's, a type's base) hold a symbol
    // or nothing: a value there would be taken for one.
    if (is_object_kind(kind))
        return "..HH.T.YZ";
    switch (kind) {
    case KIND_ALIAS: return ".T.......";
    case KIND_USER_ATTRIBUTE: return ".........";
    case KIND_GROUP_TEMPLATE: return "G........";
    case KIND_GROUP: return ".L.......";
    case KIND_TYPE:
        switch (type_class) {
        case CLASS_RECORD: return "...S...Y.";
        case CLASS_ARRAY: return ".YY....Y.";
        case CLASS_ENUMERATED: return ".TTH..LY.";
        case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING: return ".TTH...Y.";
        default: return ".......Y.";
        }
    case KIND_SUBPROGRAM: return "TSTT.H...";
    case KIND_LABEL: return "S........";
    case KIND_ENTITY: return "TTTTS....";
    case KIND_ARCHITECTURE: return "TTS.T....";
    case KIND_LIBRARY: return "SNX......";
    case KIND_COMPONENT: return "TT.S.....";
    case KIND_PACKAGE: return "SST......";
    case KIND_CONFIGURATION: return "TS.......";
    case KIND_PHYSICAL_UNIT: return "..WWww...";
    case KIND_USE_ALIAS: return ".........";
    default: return ".........";
    }
}

// The pseudo-types are in no symbol table: they are stored by name.
vhdl_symbol_t *pseudo_type_named(const char *name)
{
    if (!name)
        return nullptr;
    for (vhdl_symbol_t *p : {type_universal_integer(), type_universal_real(), type_array_agg(), type_overload(),
                             type_dont_care(), type_aggregate(), type_tc_fail()})
        if (p && p->name && std::strcmp(p->name, name) == 0)
            return p;
    return nullptr;
}

// A unit that was in the library before the file now written was analysed.
bool unit_marked(const vhdl_symbol_t *s)
{
    switch (s->kind) {
    case KIND_ENTITY: return entity_present(s) == 1;
    case KIND_ARCHITECTURE: return architecture_present(s) == 1;
    case KIND_PACKAGE: return package_present(s) == 1;
    case KIND_CONFIGURATION: return configuration_present(s) == 1;
    default: return false;
    }
}

// The scopes a symbol of a container kind holds its declarations in, as a
// name path walks them.
vhdl_scope_t *path_scope(const vhdl_symbol_t *s)
{
    switch (s->kind) {
    case KIND_TYPE: return type_class_code(s) == CLASS_RECORD ? type_record_scope(s) : nullptr;
    case KIND_ENTITY: return entity_scope(s);
    case KIND_ARCHITECTURE: return architecture_scope(s);
    case KIND_LABEL: return label_scope(s);
    case KIND_PACKAGE: return package_scope(s);
    case KIND_LIBRARY: return library_scope(s);
    case KIND_COMPONENT: return component_scope(s);
    case KIND_SUBPROGRAM: return subprogram_scope(s);
    case KIND_CONFIGURATION: return configuration_scope(s);
    default: return nullptr;
    }
}

const char *base_name(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

std::string slashes(const char *text)
{
    std::string s = text ? text : "";
    for (char &c : s)
        if (c == '\\')
            c = '/';
    return s;
}

bool mtime_of(const char *path, struct timespec *t)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return false;
    *t = st.st_mtim;
    return true;
}

bool earlier(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::string normal_key(const char *name)
{
    char *k = ident_normalize(name);
    std::string s = k;
    std::free(k);
    return s;
}

// ---------------------------------------------------------------------------
// Writer

struct patch_t {
    size_t offset;      // of the word in the image
    const void *target; // what the word holds in memory
    bool symbol_only;
    const char *what;   // "node", "symbol" ...: whose word it is,
    int kind, word;     // and where, for the reason of a refused write
};

struct writer_t {
    std::string out;
    std::string problem;
    vhdl_symbol_t *library = nullptr;
    std::unordered_map<const void *, uint32_t> ids;
    uint32_t next_id = FIRST_IDENTITY;
    std::unordered_set<const void *> symbols_written;
    std::unordered_set<const void *> nodes_written;
    std::unordered_set<const void *> scopes_written;
    std::unordered_map<const char *, uint32_t> file_ids;
    std::vector<patch_t> patches;
    std::unordered_set<const void *> known_symbols;
    std::unordered_map<const vhdl_symbol_t *, std::vector<std::string>> paths;
    bool paths_built = false;
};

void fail(writer_t &w, const std::string &why)
{
    if (w.problem.empty())
        w.problem = why;
}

uint32_t fresh_id(writer_t &w)
{
    if (w.next_id >= 0x7fffffffu)
        fail(w, "too many objects");
    return w.next_id++;
}

uint32_t id_of(writer_t &w, const void *p)
{
    if (!p)
        return 0;
    auto it = w.ids.find(p);
    if (it != w.ids.end())
        return it->second;
    uint32_t id = fresh_id(w);
    w.ids.emplace(p, id);
    return id;
}

void put_word(writer_t &w, uint32_t v)
{
    char b[4] = {(char)(v & 0xff), (char)((v >> 8) & 0xff), (char)((v >> 16) & 0xff), (char)((v >> 24) & 0xff)};
    w.out.append(b, 4);
}

void set_word(writer_t &w, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        w.out[offset + i] = (char)((v >> (8 * i)) & 0xff);
}

void put_header(writer_t &w, uint32_t tag, uint32_t count, uint32_t id)
{
    put_word(w, tag);
    put_word(w, count);
    put_word(w, id);
    put_word(w, CHECK_WORD);
}

void put_text(writer_t &w, const char *text)
{
    w.out.append(text);
    w.out.push_back('\0');
}

uint32_t text_count(writer_t &w, const char *text)
{
    size_t n = std::strlen(text) + 1;
    if (n > 0x7fffffffu)
        fail(w, "text too long");
    return (uint32_t)n;
}

void refuse_value(writer_t &w, const char *what, int kind, int index)
{
    fail(w, std::string("word ") + std::to_string(index) + " of " + what + " kind " + std::to_string(kind) +
                " holds a value the format cannot carry");
}

// A plain value: halves words as unsigned 32 bits, others as signed.
void put_value(writer_t &w, intptr_t v, char role, const char *what, int kind, int index)
{
    if (role == ROLE_HALVES ? (v >= 0 && (uintptr_t)v <= 0xffffffffu) : (v >= INT32_MIN && v <= INT32_MAX)) {
        put_word(w, role == ROLE_HALVES ? (uint32_t)(uintptr_t)v : (uint32_t)(int32_t)v);
        return;
    }
    refuse_value(w, what, kind, index);
    put_word(w, 0);
}

// A word that holds a symbol, a node or a value: decided once the whole
// library has been written (what it points to may come later).
void put_either(writer_t &w, const void *target, bool symbol_only, const char *what, int kind, int word)
{
    if (target)
        w.patches.push_back({w.out.size(), target, symbol_only, what, kind, word});
    put_word(w, 0);
}

uint32_t write_string(writer_t &w, const char *text)
{
    if (!text)
        return 0;
    uint32_t id = fresh_id(w);
    put_header(w, TAG_STRING, text_count(w, text), id);
    put_text(w, text);
    return id;
}

template <class Cell> bool collect_chain(writer_t &w, Cell *first, std::vector<Cell *> &cells)
{
    std::unordered_set<Cell *> seen;
    for (Cell *c = first; c; c = c->next) {
        if (!seen.insert(c).second) {
            fail(w, "a chain of cells loops");
            return false;
        }
        cells.push_back(c);
    }
    return true;
}

uint32_t write_type_list(writer_t &w, type_list_t *list)
{
    std::vector<type_list_t *> cells;
    if (!list || !collect_chain(w, list, cells))
        return 0;
    std::vector<uint32_t> cell_ids;
    for (size_t i = 0; i < cells.size(); i++)
        cell_ids.push_back(fresh_id(w));
    for (size_t i = 0; i < cells.size(); i++) {
        put_header(w, TAG_LIST_CELL, 1, cell_ids[i]);
        put_either(w, cells[i]->item, true, "list cell", 0, 1);
        put_word(w, i + 1 < cells.size() ? cell_ids[i + 1] : 0);
    }
    return cell_ids[0];
}

uint32_t write_path(writer_t &w, const std::vector<std::string> &path)
{
    uint32_t next = 0;
    for (size_t i = path.size(); i-- > 0;) {
        uint32_t name = write_string(w, path[i].c_str());
        uint32_t id = fresh_id(w);
        put_header(w, TAG_NAME_CELL, 1, id);
        put_word(w, name);
        put_word(w, next);
        next = id;
    }
    return next;
}

uint32_t write_name_list(writer_t &w, name_list_cell_t *list)
{
    std::vector<name_list_cell_t *> cells;
    if (!list || !collect_chain(w, list, cells))
        return 0;
    std::vector<std::string> names;
    for (name_list_cell_t *c : cells)
        names.push_back(c->name ? c->name : "");
    return write_path(w, names);
}

uint32_t write_group_cells(writer_t &w, group_entry_t *first)
{
    std::vector<group_entry_t *> cells;
    if (!first || !collect_chain(w, first, cells))
        return 0;
    std::vector<uint32_t> cell_ids;
    for (size_t i = 0; i < cells.size(); i++)
        cell_ids.push_back(fresh_id(w));
    for (size_t i = 0; i < cells.size(); i++) {
        put_header(w, TAG_GROUP_CELL, 1, cell_ids[i]);
        put_value(w, cells[i]->entity_class, ROLE_WORD, "group template", KIND_GROUP_TEMPLATE, 1);
        put_value(w, cells[i]->box, ROLE_WORD, "group template", KIND_GROUP_TEMPLATE, 1);
        put_word(w, i + 1 < cells.size() ? cell_ids[i + 1] : 0);
    }
    return cell_ids[0];
}

uint32_t file_name_id(writer_t &w, const char *file)
{
    if (!file)
        return 0;
    auto it = w.file_ids.find(file);
    if (it != w.file_ids.end())
        return it->second;
    uint32_t id = fresh_id(w);
    put_header(w, TAG_FILE_NAME, text_count(w, file), id);
    put_text(w, file);
    w.file_ids.emplace(file, id);
    return id;
}

// One tree as one record: a first walk writes the records the nodes need
// (file names, lists, texts) and orders the nodes; then the nodes follow in
// walk order: the node, its next chain, its kind's trees, its link chain.
uint32_t write_tree(writer_t &w, vhdl_node_t *root)
{
    if (!root)
        return 0;
    std::vector<vhdl_node_t *> order;
    std::vector<vhdl_node_t *> work{root};
    std::vector<uint32_t> side; // list and text identities, in node and word order
    while (!work.empty()) {
        vhdl_node_t *n = work.back();
        work.pop_back();
        const node_roles_t *roles = node_roles(n->kind);
        if (!roles) {
            fail(w, "Unknown type in node tree " + std::to_string(n->kind));
            return 0;
        }
        if (!w.nodes_written.insert(n).second) {
            fail(w, "a tree node has two owners");
            return 0;
        }
        order.push_back(n);
        file_name_id(w, node_file(n));
        for (int i = 0; i < 8; i++) {
            if (roles->word[i] == ROLE_LIST)
                side.push_back(write_type_list(w, n->w[i].l));
            else if (roles->word[i] == ROLE_STRING)
                side.push_back(write_string(w, n->w[i].t));
        }
        if (n->link)
            work.push_back(n->link);
        for (int t = roles->trees - 1; t >= 0; t--)
            if (n->w[roles->tree_order[t] - 1].n)
                work.push_back(n->w[roles->tree_order[t] - 1].n);
        if (n->next)
            work.push_back(n->next);
    }
    if (order.size() > 0x7fffffffu)
        fail(w, "tree too large");
    put_header(w, TAG_TREE, (uint32_t)order.size(), id_of(w, root));
    size_t s = 0;
    for (vhdl_node_t *n : order) {
        const node_roles_t *roles = node_roles(n->kind);
        put_word(w, file_name_id(w, node_file(n)));
        put_value(w, n->line, ROLE_WORD, "node line", n->kind, 0);
        put_word(w, (uint32_t)n->kind);
        put_word(w, id_of(w, n->link));
        put_word(w, id_of(w, n->next));
        for (int i = 0; i < 8; i++) {
            switch (roles->word[i]) {
            case ROLE_TREE: put_word(w, id_of(w, n->w[i].n)); break;
            case ROLE_LIST: case ROLE_STRING: put_word(w, side[s++]); break;
            default: put_either(w, n->w[i].p, false, "node", n->kind, i + 1); break;
            }
        }
    }
    return id_of(w, root);
}

uint32_t write_scope(writer_t &w, vhdl_scope_t *scope);

void write_encodings(writer_t &w, enum_encoding_t *chain)
{
    std::vector<enum_encoding_t *> cells;
    if (!chain || !collect_chain(w, chain, cells))
        return;
    uint32_t next = 0;
    for (size_t i = cells.size(); i-- > 0;) {
        enum_encoding_t *e = cells[i];
        uint32_t code = write_tree(w, e->code);
        uint32_t id = fresh_id(w);
        put_header(w, TAG_ENCODING, 1, id);
        put_word(w, code);
        put_value(w, e->width, ROLE_WORD, "encoding", 0, 2);
        put_value(w, e->position, ROLE_WORD, "encoding", 0, 3);
        put_value(w, e->one_hot, ROLE_WORD, "encoding", 0, 4);
        put_either(w, e->literal, true, "encoding", 0, 5);
        put_either(w, e->type, true, "encoding", 0, 6);
        put_word(w, next);
        next = id;
    }
}

void write_symbol(writer_t &w, vhdl_symbol_t *s)
{
    if (!w.symbols_written.insert(s).second) {
        fail(w, std::string("symbol ") + s->name + " is in two scopes");
        return;
    }
    // Its words are read directly below: trees still in an image come first.
    if (s->lazy_body)
        symbol_build_lazy_body(s);
    const char *roles = symbol_roles(s->kind, type_class_code(s));
    // Attribute cells: their value trees, then the cells in list order.
    uint32_t attributes = 0;
    std::vector<attribute_cell_t *> cells;
    if (s->attributes && collect_chain(w, s->attributes, cells)) {
        std::vector<uint32_t> trees, cell_ids;
        for (attribute_cell_t *c : cells) {
            trees.push_back(write_tree(w, c->value));
            cell_ids.push_back(fresh_id(w));
        }
        for (size_t i = 0; i < cells.size(); i++) {
            put_header(w, TAG_ATTRIBUTE_CELL, 1, cell_ids[i]);
            put_either(w, cells[i]->attribute, true, "attribute cell", s->kind, 0);
            put_word(w, trees[i]);
            put_word(w, i + 1 < cells.size() ? cell_ids[i + 1] : 0);
        }
        attributes = cell_ids[0];
    }
    uint32_t side[9] = {};
    for (int i = 0; i < 9; i++) {
        vhdl_word_t word = s->w[i];
        switch (roles[i]) {
        case ROLE_TREE: side[i] = write_tree(w, word.n); break;
        case ROLE_SCOPE: side[i] = write_scope(w, word.sc); break;
        case ROLE_LIST: side[i] = write_type_list(w, word.l); break;
        case ROLE_NAMES: side[i] = write_name_list(w, static_cast<name_list_cell_t *>(word.p)); break;
        case ROLE_STRING: side[i] = write_string(w, word.t); break;
        case ROLE_GROUP: side[i] = write_group_cells(w, static_cast<group_entry_t *>(word.p)); break;
        default: break;
        }
    }
    if (s->kind == KIND_TYPE && type_class_code(s) == CLASS_ENUMERATED && front().encoding_table) {
        void *chain = nullptr;
        if (hash_table_lookup(front().encoding_table, s, &chain))
            write_encodings(w, static_cast<enum_encoding_t *>(chain));
    }
    put_header(w, TAG_SYMBOL, text_count(w, s->name), id_of(w, s));
    put_word(w, (uint32_t)s->kind);
    put_word(w, 0);
    put_either(w, s->homonym, true, "symbol", s->kind, 0);
    put_word(w, attributes);
    put_value(w, s->position, ROLE_WORD, "symbol position", s->kind, 0);
    int carrier = 0; // next 'w' word to take a high half
    uint32_t high[9] = {};
    for (int i = 0; i < 9; i++) {
        if (roles[i] != ROLE_WIDE)
            continue;
        while (carrier < 9 && roles[carrier] != ROLE_CARRIER)
            carrier++;
        if (carrier < 9)
            high[carrier++] = (uint32_t)((uint64_t)(int64_t)s->w[i].v >> 32);
    }
    for (int i = 0; i < 9; i++) {
        intptr_t v = s->w[i].v;
        switch (roles[i]) {
        case ROLE_TREE: case ROLE_SCOPE: case ROLE_LIST: case ROLE_NAMES: case ROLE_STRING: case ROLE_GROUP:
            put_word(w, side[i]);
            break;
        case ROLE_HALVES: put_value(w, v, ROLE_HALVES, "symbol", s->kind, i + 1); break;
        case ROLE_ZERO: case ROLE_CARRIER:
            if (v != 0)
                refuse_value(w, "symbol", s->kind, i + 1);
            put_word(w, roles[i] == ROLE_CARRIER ? high[i] : 0);
            break;
        case ROLE_WIDE: put_word(w, (uint32_t)((uint64_t)(int64_t)v & 0xffffffffu)); break;
        case ROLE_SYMBOL: put_either(w, s->w[i].p, true, "symbol", s->kind, i + 1); break;
        default: put_either(w, s->w[i].p, false, "symbol", s->kind, i + 1); break;
        }
    }
    put_text(w, s->name);
}

struct scope_entry_t {
    std::string key;
    vhdl_symbol_t *symbol;
};

std::vector<scope_entry_t> scope_entries(vhdl_scope_t *scope)
{
    std::vector<scope_entry_t> entries;
    symbol_table_foreach(
        scope,
        [](char *key, vhdl_symbol_t *s, void *arg) {
            static_cast<std::vector<scope_entry_t> *>(arg)->push_back({key, s});
            return 0;
        },
        &entries);
    return entries;
}

uint32_t write_scope(writer_t &w, vhdl_scope_t *scope)
{
    if (!scope)
        return 0;
    uint32_t id = id_of(w, scope);
    if (!w.scopes_written.insert(scope).second)
        return id;
    std::vector<uint32_t> members;
    for (const scope_entry_t &e : scope_entries(scope)) {
        if (!e.symbol || unit_marked(e.symbol))
            continue;
        if (!e.symbol->name || normal_key(e.symbol->name) != e.key) {
            fail(w, "entry " + e.key + " is not filed under its own name");
            continue;
        }
        write_symbol(w, e.symbol);
        members.push_back(id_of(w, e.symbol));
    }
    put_header(w, TAG_SCOPE, (uint32_t)members.size(), id);
    for (uint32_t m : members)
        put_word(w, m);
    return id;
}

void collect_known_symbols(writer_t &w)
{
    for (symbol_table_cell_t *c = symbol_table_registry(); c; c = c->next)
        if (c->scope && c->scope->check == SCOPE_ALIVE)
            for (const scope_entry_t &e : scope_entries(c->scope))
                w.known_symbols.insert(e.symbol);
    for (vhdl_symbol_t *p : {type_overload(), type_dont_care(), type_aggregate(), type_array_agg(), type_tc_fail(),
                             type_universal_integer(), type_universal_real()})
        if (p)
            w.known_symbols.insert(p);
}

// Name paths of every symbol reachable from the library names, first found
// in table order, depth first.
void collect_paths(writer_t &w)
{
    if (w.paths_built)
        return;
    w.paths_built = true;
    if (scope_depth() < 1 || !scope_stack()[1])
        return;
    std::unordered_set<vhdl_scope_t *> visited;
    auto walk = [&](auto &self, vhdl_scope_t *scope, std::vector<std::string> &path) -> void {
        if (!scope || scope->check != SCOPE_ALIVE || !visited.insert(scope).second)
            return;
        for (const scope_entry_t &e : scope_entries(scope)) {
            path.push_back(e.key);
            w.paths.emplace(e.symbol, path);
            if (vhdl_scope_t *inner = path_scope(e.symbol))
                self(self, inner, path);
            path.pop_back();
        }
    };
    std::vector<std::string> path;
    walk(walk, scope_stack()[1], path);
}

// Decides every word that may hold a symbol or a node: stored objects and
// symbols of other libraries (written as name paths) become identities,
// anything else must be a value that cannot pass for one.
void resolve_patches(writer_t &w)
{
    collect_known_symbols(w);
    std::unordered_set<const void *> described;
    std::vector<bool> is_reference(w.patches.size(), false);
    for (size_t i = 0; i < w.patches.size(); i++) {
        const patch_t &p = w.patches[i];
        if (w.symbols_written.count(p.target) || p.target == w.library ||
            (!p.symbol_only && w.nodes_written.count(p.target))) {
            is_reference[i] = true;
            continue;
        }
        if (!w.known_symbols.count(p.target)) {
            if (p.symbol_only)
                fail(w, "word " + std::to_string(p.word) + " of kind " + std::to_string(p.kind) + " names no symbol");
            continue;
        }
        is_reference[i] = true;
        if (!described.insert(p.target).second)
            continue;
        vhdl_symbol_t *s = const_cast<vhdl_symbol_t *>(static_cast<const vhdl_symbol_t *>(p.target));
        int flag = 0;
        std::vector<std::string> path;
        if (pseudo_type_named(s->name) == s ||
            (front().attribute_name_scope && s->name && symbol_lookup(front().attribute_name_scope, s->name, 0) == s)) {
            flag = 1;
            path.push_back(s->name ? s->name : "");
        } else {
            collect_paths(w);
            auto it = w.paths.find(s);
            if (it == w.paths.end()) {
                fail(w, std::string("cant find external symbol ") + (s->name ? s->name : ""));
                continue;
            }
            path = it->second;
        }
        uint32_t first = write_path(w, path);
        put_header(w, TAG_EXTERNAL, 1, id_of(w, s));
        put_word(w, (uint32_t)flag);
        put_word(w, id_of(w, s));
        put_word(w, first);
    }
    for (size_t i = 0; i < w.patches.size(); i++) {
        const patch_t &p = w.patches[i];
        if (is_reference[i]) {
            set_word(w, p.offset, id_of(w, p.target));
            continue;
        }
        intptr_t v = (intptr_t)p.target;
        if (v < INT32_MIN || v > INT32_MAX || (v >= (intptr_t)FIRST_IDENTITY && v < (intptr_t)w.next_id)) {
            refuse_value(w, p.what, p.kind, p.word);
            continue;
        }
        set_word(w, p.offset, (uint32_t)(int32_t)v);
    }
}

// Writes the image to a temporary file beside the compiled name and renames
// it into place. 0 done; 1 the file could not be created (warning); 2 a
// write failed half-way.
int store_image(const std::string &image, const char *compiled)
{
    std::string tmpl = std::string(compiled) + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return 1;
    // mkstemp makes the file private; a library file is read by every user.
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
    }
    size_t done = 0;
    bool ok = true;
    while (done < image.size()) {
        ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += (size_t)n;
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        unlink(name.data());
        return 2;
    }
    if (std::rename(name.data(), compiled) != 0) {
        unlink(name.data());
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Reader

enum obj_type_t : uint8_t {
    OBJ_STRING,
    OBJ_SYMBOL,
    OBJ_SCOPE,
    OBJ_LIST_CELL,
    OBJ_GROUP_CELL,
    OBJ_NODE,
    OBJ_EXTERNAL,
    OBJ_LIBRARY,
    OBJ_NAME_CELL,
    OBJ_ENCODING,
    OBJ_ATTRIBUTE_CELL,
    OBJ_FILE_NAME,
};

struct obj_t {
    obj_type_t type;
    uint32_t index;
    uint32_t sub; // node index within its tree
};

struct rd_symbol_t {
    uint32_t w[SYMBOL_WORDS];
    std::string_view name;
    vhdl_symbol_t *made = nullptr;
    bool in_scope = false;
};

// A tree record: its nodes stay in the image until they are built.
struct rd_tree_t {
    const unsigned char *body; // count stored nodes of NODE_WORDS words
    uint32_t count;
    uint32_t first; // index of its first node among the nodes of the file
    bool claimed = false;
    bool lazy = false; // a subprogram's body or declarations, built when first read
    bool made = false; // its nodes exist (linked once taken from the queue)
};

struct rd_external_t {
    uint32_t flag, path;
    vhdl_symbol_t *symbol = nullptr;
};

struct reader_t {
    const unsigned char *data;
    size_t size;
    size_t pos = 0;
    vhdl_symbol_t *library;
    const char *source_path;
    int first;
    int compiled_only;
    std::string compiled;
    // Identities: the writer draws them in sequence from FIRST_IDENTITY, so
    // they mostly index a plain table; any other goes to the map.
    std::vector<obj_t> dense;
    std::unordered_map<uint32_t, obj_t> map;
    std::vector<std::string_view> strings;
    std::vector<rd_symbol_t> symbols;
    std::vector<std::pair<const unsigned char *, uint32_t>> scopes; // member words, count
    std::vector<vhdl_scope_t *> made_scopes;
    std::vector<std::array<uint32_t, 3>> cells; // list (2 words), name, group and attribute cells
    std::vector<rd_tree_t> trees;
    std::vector<vhdl_node_t *> made_nodes; // by index among the nodes of the file
    std::vector<uint32_t> to_link;         // trees whose nodes exist, not yet linked
    uint32_t node_total = 0;
    std::vector<std::pair<uint32_t, int>> work; // tree walks: node, child slot
    std::vector<rd_external_t> externals;
    std::vector<std::array<uint32_t, 7>> encodings;
    std::vector<const char *> file_names;
    uint32_t library_words[SYMBOL_WORDS];
    bool library_seen = false;
    bool header_seen = false;
    const vhdl_node_t *location = nullptr;
};

// While a file is being read and checked, before anything it holds is
// entered into a library, damage is no internal error: the file is only a
// cache of its source, which is analysed in its place.
struct library_damaged_t {};

[[noreturn]] void damaged(reader_t &r, const char *text)
{
    if (reading().damage_recoverable)
        throw library_damaged_t{};
    vhdl_internal(text, r.location);
}

inline uint32_t word_at(const unsigned char *p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
#else
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
#endif
}

// Texts are read in place: the image outlives the load.
std::string_view text_at(const unsigned char *p, size_t count)
{
    const void *nul = std::memchr(p, 0, count);
    size_t n = nul ? (size_t)(static_cast<const unsigned char *>(nul) - p) : count;
    return std::string_view(reinterpret_cast<const char *>(p), n);
}

char *dup_view(std::string_view v)
{
    char *t = static_cast<char *>(zalloc(v.size() + 1));
    std::memcpy(t, v.data(), v.size());
    t[v.size()] = 0;
    return t;
}

const obj_type_t OBJ_NONE = (obj_type_t)0xff;

// An identity names one object: the writer never gives two the same, and
// a file that does could give a node two parents.
inline void map_identity(reader_t &r, uint32_t id, obj_type_t type, size_t index, uint32_t sub = 0)
{
    if (id == 0)
        return;
    obj_t o{type, (uint32_t)index, sub};
    if (id - FIRST_IDENTITY < r.dense.size()) {
        obj_t &slot = r.dense[id - FIRST_IDENTITY];
        if (slot.type != OBJ_NONE)
            damaged(r, "Corrupted binary library");
        slot = o;
    } else if (!r.map.emplace(id, o).second) {
        damaged(r, "Corrupted binary library");
    }
}

inline const obj_t *lookup(reader_t &r, uint32_t id)
{
    if (id - FIRST_IDENTITY < r.dense.size()) {
        const obj_t &o = r.dense[id - FIRST_IDENTITY];
        return o.type == OBJ_NONE ? nullptr : &o;
    }
    if (r.map.empty())
        return nullptr;
    auto it = r.map.find(id);
    return it == r.map.end() ? nullptr : &it->second;
}

const obj_t *find(reader_t &r, uint32_t id)
{
    if (id == 0)
        return nullptr;
    const obj_t *o = lookup(r, id);
    if (!o)
        damaged(r, "binary library map failed");
    return o;
}

const obj_t &find_typed(reader_t &r, uint32_t id, obj_type_t type)
{
    const obj_t *o = find(r, id);
    if (!o || o->type != type)
        damaged(r, "binary library map failed");
    return *o;
}

std::string_view string_of(reader_t &r, uint32_t id) { return r.strings[find_typed(r, id, OBJ_STRING).index]; }

uint32_t node_word(const rd_tree_t &t, uint32_t node, size_t k) { return word_at(t.body + 4 * (NODE_WORDS * node + k)); }

// The node's subtrees in walk order as (node, child slot) pairs pushed so
// that the first comes off the stack first: slot 0 its next chain, 1 its
// link chain, 2 to 9 payload words 1 to 8.
void push_children(reader_t &r, const rd_tree_t &t, uint32_t i, const node_roles_t *roles)
{
    if (node_word(t, i, 3))
        r.work.push_back({i, 1});
    for (int k = roles->trees - 1; k >= 0; k--)
        if (node_word(t, i, 4 + roles->tree_order[k]))
            r.work.push_back({i, 1 + roles->tree_order[k]});
    if (node_word(t, i, 4))
        r.work.push_back({i, 0});
}

uint32_t child_word(const rd_tree_t &t, uint32_t parent, int slot)
{
    return node_word(t, parent, slot == 0 ? 4 : slot == 1 ? 3 : 3 + slot);
}

// The nodes of a tree record in walk order; each child word that is set
// takes the next node. Checks the kinds and the count and maps the
// identity of every node; nothing is built yet.
void parse_tree(reader_t &r, uint32_t index, uint32_t root_id)
{
    const rd_tree_t &tree = r.trees[index];
    uint32_t count = tree.count;
    uint32_t next = 1;
    r.work.clear();
    auto expand = [&](uint32_t i) {
        const node_roles_t *roles = node_roles((int)node_word(tree, i, 2));
        if (!roles)
            damaged(r, "Unknown type in node tree 2");
        push_children(r, tree, i, roles);
    };
    map_identity(r, root_id, OBJ_NODE, index, 0);
    expand(0);
    while (!r.work.empty()) {
        auto [parent, slot] = r.work.back();
        r.work.pop_back();
        if (next >= count)
            damaged(r, "Corrupted binary library node tree");
        uint32_t j = next++;
        map_identity(r, child_word(tree, parent, slot), OBJ_NODE, index, j);
        expand(j);
    }
    if (next != count)
        damaged(r, "Corrupted binary library node tree");
}

vhdl_scope_t *path_step(reader_t &r, vhdl_symbol_t *s)
{
    if (s == r.library && r.first)
        return nullptr;
    return path_scope(s);
}

void resolve_externals(reader_t &r)
{
    for (rd_external_t &e : r.externals) {
        std::vector<std::string> names;
        size_t steps = 0;
        for (uint32_t c = e.path; c;) {
            if (++steps > r.cells.size())
                damaged(r, "Corrupted binary library");
            const std::array<uint32_t, 3> &cell = r.cells[find_typed(r, c, OBJ_NAME_CELL).index];
            names.push_back(std::string(string_of(r, cell[0])));
            c = cell[1];
        }
        if (names.empty())
            damaged(r, "binary library map failed");
        vhdl_symbol_t *s = nullptr;
        if (e.flag == 1) {
            s = pseudo_type_named(names[0].c_str());
            if (!s && front().attribute_name_scope)
                s = symbol_lookup(front().attribute_name_scope, names[0].c_str(), 0);
        } else {
            vhdl_scope_t *names_scope = scope_depth() >= 1 ? scope_stack()[1] : nullptr;
            s = names_scope ? symbol_lookup(names_scope, names[0].c_str(), 0) : nullptr;
            if (!s) {
                report_printf_s("library %s;", names[0].c_str());
                report_printf_s(" missing in %s\n", r.source_path);
                damaged(r, "analyzer should have found this error");
            }
            for (size_t i = 1; i < names.size() && s; i++) {
                vhdl_scope_t *inner = path_step(r, s);
                s = inner ? symbol_lookup(inner, names[i].c_str(), 0) : nullptr;
            }
        }
        if (!s) {
            std::string what = names[0];
            if (names.size() > 1)
                what += "." + names[1];
            report_fatal_error_s(0, 203, what.c_str(), r.location);
            vhdl_internal("'%s' has not been declared.", r.location);
        }
        e.symbol = s;
    }
}

// Dependency record: the library must be known (it is loaded when it is
// not), and its compiled file must not be newer than this one.
int check_dependency(reader_t &r, const std::string &name)
{
    vhdl_scope_t *names_scope = scope_depth() >= 1 ? scope_stack()[1] : nullptr;
    vhdl_symbol_t *dep = names_scope ? symbol_lookup(names_scope, name.c_str(), 0) : nullptr;
    if ((!dep || dep->kind != KIND_LIBRARY) && names_scope && !name.empty()) {
        vhdl_node_t *clause = node_create(KIND_UNDEFINED, r.location ? node_file(r.location) : nullptr, 0);
        set_name_text(clause, dup_string(name.c_str()));
        library_clause(clause);
        dep = symbol_lookup(names_scope, name.c_str(), 0);
    }
    if (!dep || dep->kind != KIND_LIBRARY) {
        if (r.compiled_only)
            report_fatal_error_s(0, 89, r.compiled.c_str(), nullptr);
        return -3;
    }
    if (r.compiled_only)
        return 0;
    const char *source = library_source_path(dep);
    if (!source)
        return -4;
    std::string dep_compiled;
    if (reading().directory_remembered) {
        char *c = compiled_library_name(base_name(source));
        dep_compiled = reading().remembered_directory + "/" + c;
        std::free(c);
    } else {
        char *c = compiled_library_name(source);
        dep_compiled = c;
        std::free(c);
    }
    struct timespec dep_time, own_time;
    if (!file_readable(dep_compiled.c_str()) || !mtime_of(dep_compiled.c_str(), &dep_time))
        return -4;
    if (mtime_of(r.compiled.c_str(), &own_time) && earlier(own_time, dep_time))
        return -4;
    return 0;
}

void keep_file_name(reader_t &r, const std::string &name)
{
    char *text = dup_string(name.c_str());
    vhdl_node_t *keeper = node_create(KIND_CONSTANT_NODE, text, 0);
    keeper->link = front().file_name_chain;
    front().file_name_chain = keeper;
    r.file_names.push_back(text);
    r.location = keeper;
}

// The words of a record header that the format fixes besides the check
// word: a record of one item counts 1, a text's count covers the text and
// its one NUL exactly, and every record names the object it carries except
// a dependency, which carries none. A changed byte there is damage.
bool header_fits(uint32_t tag, uint32_t count, uint32_t id, const unsigned char *body)
{
    const unsigned char *text = nullptr;
    switch (tag) {
    case TAG_STRING: case TAG_DEPENDENCY: case TAG_FILE_NAME: text = body; break;
    case TAG_SYMBOL: text = body + 56; break;
    case TAG_SCOPE: case TAG_TREE: break;
    default:
        if (count != 1)
            return false;
        break;
    }
    if (text && (count == 0 || std::memchr(text, 0, count) != text + count - 1))
        return false;
    return tag == TAG_DEPENDENCY ? id == 0 : id != 0;
}

// First pass: every record into plain form. Returns 0, or a negative result
// for an image that cannot be used.
int parse_records(reader_t &r)
{
    int result = -1;
    while (r.pos < r.size) {
        if (r.size - r.pos < HEADER_BYTES)
            return -1; // truncated
        const unsigned char *h = r.data + r.pos;
        uint32_t tag = word_at(h), count = word_at(h + 4), id = word_at(h + 8), check = word_at(h + 12);
        r.pos += HEADER_BYTES;
        result = 0;
        if (check != CHECK_WORD)
            damaged(r, "Corrupted binary library");
        if (tag < TAG_STRING || tag > TAG_FILE_NAME)
            damaged(r, "unexpected data in library file");
        uint64_t body = 0;
        switch (tag) {
        case TAG_STRING: case TAG_DEPENDENCY: case TAG_FILE_NAME: body = count; break;
        case TAG_SYMBOL: body = 56 + (uint64_t)count; break;
        case TAG_SCOPE: body = 4 * (uint64_t)count; break;
        case TAG_LIST_CELL: case TAG_NAME_CELL: body = 8; break;
        case TAG_GROUP_CELL: case TAG_EXTERNAL: case TAG_ATTRIBUTE_CELL: body = 12; break;
        case TAG_TREE: body = 52 * (uint64_t)count; break;
        case TAG_FILE_HEADER: body = 16; break;
        case TAG_LIBRARY: body = 56; break;
        case TAG_ENCODING: body = 28; break;
        default: break;
        }
        if (body > r.size - r.pos)
            return -1; // truncated
        const unsigned char *b = r.data + r.pos;
        r.pos += (size_t)body;
        if (!header_fits(tag, count, id, b))
            damaged(r, "Corrupted binary library");
        switch (tag) {
        case TAG_STRING:
            map_identity(r, id, OBJ_STRING, r.strings.size());
            r.strings.push_back(text_at(b, count));
            break;
        case TAG_SYMBOL: {
            rd_symbol_t s;
            for (size_t i = 0; i < SYMBOL_WORDS; i++)
                s.w[i] = word_at(b + 4 * i);
            if (s.w[1] != 0) // written empty
                damaged(r, "Corrupted binary library");
            s.name = text_at(b + 56, count);
            map_identity(r, id, OBJ_SYMBOL, r.symbols.size());
            r.symbols.push_back(std::move(s));
            break;
        }
        case TAG_SCOPE:
            map_identity(r, id, OBJ_SCOPE, r.scopes.size());
            r.scopes.push_back({b, count});
            break;
        case TAG_LIST_CELL: case TAG_NAME_CELL: case TAG_GROUP_CELL: case TAG_ATTRIBUTE_CELL: {
            std::array<uint32_t, 3> cell{word_at(b), word_at(b + 4), body == 12 ? word_at(b + 8) : 0};
            obj_type_t type = tag == TAG_LIST_CELL   ? OBJ_LIST_CELL
                              : tag == TAG_NAME_CELL ? OBJ_NAME_CELL
                              : tag == TAG_GROUP_CELL ? OBJ_GROUP_CELL
                                                      : OBJ_ATTRIBUTE_CELL;
            map_identity(r, id, type, r.cells.size());
            r.cells.push_back(cell);
            break;
        }
        case TAG_TREE: {
            if (count == 0)
                damaged(r, "Corrupted binary library node tree");
            r.trees.push_back(rd_tree_t{b, count, r.node_total});
            r.node_total += count; // bounded by the image's size
            parse_tree(r, (uint32_t)r.trees.size() - 1, id);
            break;
        }
        case TAG_EXTERNAL: {
            rd_external_t e;
            e.flag = word_at(b);
            e.path = word_at(b + 8);
            // A flag is 0 or 1, and the middle word repeats the identity.
            if (e.flag > 1 || word_at(b + 4) != id)
                damaged(r, "Corrupted binary library");
            map_identity(r, id, OBJ_EXTERNAL, r.externals.size());
            r.externals.push_back(e);
            break;
        }
        case TAG_FILE_HEADER: {
            r.header_seen = true;
            uint32_t version = word_at(b);
            if (word_at(b + 4) != 0 || word_at(b + 8) != 0) // written empty
                damaged(r, "Corrupted binary library");
            int32_t stored_size = (int32_t)word_at(b + 12);
            if (version != COMPILED_LIBRARY_VERSION) {
                if (r.compiled_only)
                    report_fatal_error_s(0, 89, r.compiled.c_str(), nullptr);
                return -2;
            }
            long long size = -1;
            if (!r.compiled_only && stored_size != -1 && source_file_size(r.source_path, &size) == 0 &&
                size != (long long)stored_size)
                return -2;
            break;
        }
        case TAG_LIBRARY:
            for (size_t i = 0; i < SYMBOL_WORDS; i++)
                r.library_words[i] = word_at(b + 4 * i);
            // A library symbol: its kind, its position and its scope; the
            // other words are written empty.
            if (r.library_seen || r.library_words[0] != KIND_LIBRARY)
                damaged(r, "Corrupted binary library");
            for (size_t i = 1; i < SYMBOL_WORDS; i++)
                if (i != 4 && i != 5 && r.library_words[i] != 0)
                    damaged(r, "Corrupted binary library");
            r.library_seen = true;
            map_identity(r, id, OBJ_LIBRARY, 0);
            break;
        case TAG_ENCODING: {
            std::array<uint32_t, 7> e;
            for (size_t i = 0; i < 7; i++)
                e[i] = word_at(b + 4 * i);
            map_identity(r, id, OBJ_ENCODING, r.encodings.size());
            r.encodings.push_back(e);
            break;
        }
        case TAG_DEPENDENCY: {
            int d = check_dependency(r, std::string(text_at(b, count)));
            // Loading the dependency ended its own reading; this file is
            // still being read, and damage in the rest of it is no
            // internal error either.
            reading().damage_recoverable = true;
            if (d < 0)
                return d;
            break;
        }
        case TAG_FILE_NAME:
            map_identity(r, id, OBJ_FILE_NAME, r.file_names.size());
            keep_file_name(r, std::string(text_at(b, count)));
            break;
        default:
            break;
        }
    }
    if (result == 0 && !r.header_seen)
        return -2;
    return result;
}

// ---- second pass: the objects themselves

inline vhdl_symbol_t *symbol_of_obj(reader_t &r, const obj_t &o)
{
    switch (o.type) {
    case OBJ_SYMBOL: return r.symbols[o.index].made;
    case OBJ_EXTERNAL: return r.externals[o.index].symbol;
    case OBJ_LIBRARY: return r.library;
    default: damaged(r, "binary library map failed");
    }
}

vhdl_symbol_t *symbol_of(reader_t &r, uint32_t id)
{
    const obj_t *o = find(r, id);
    return o ? symbol_of_obj(r, *o) : nullptr;
}

void make_tree_nodes(reader_t &r, uint32_t index);

inline void *ref_of_obj(reader_t &r, const obj_t &o)
{
    if (o.type == OBJ_NODE) {
        rd_tree_t &t = r.trees[o.index];
        if (!t.claimed)
            damaged(r, "binary library map failed");
        if (!t.made)
            make_tree_nodes(r, o.index);
        return r.made_nodes[t.first + o.sub];
    }
    return symbol_of_obj(r, o);
}

// A word that the writer stored as an identity when it held a symbol or a
// node and as itself otherwise.
inline intptr_t word_of(reader_t &r, uint32_t word)
{
    if (word >= FIRST_IDENTITY && word <= 0x7fffffffu)
        if (const obj_t *o = lookup(r, word))
            return (intptr_t)ref_of_obj(r, *o);
    return (intptr_t)(int32_t)word;
}

void claim(reader_t &r, uint32_t id)
{
    if (id == 0)
        return;
    const obj_t &o = find_typed(r, id, OBJ_NODE);
    if (o.sub != 0)
        damaged(r, "binary library map failed");
    rd_tree_t &t = r.trees[o.index];
    if (t.claimed)
        damaged(r, "Corrupted binary library");
    t.claimed = true;
}

vhdl_node_t *tree_of(reader_t &r, uint32_t id)
{
    if (id == 0)
        return nullptr;
    const obj_t &o = find_typed(r, id, OBJ_NODE);
    if (!r.trees[o.index].made)
        make_tree_nodes(r, o.index);
    return r.made_nodes[r.trees[o.index].first];
}

// Chains are rebuilt for each word that names them, so no cell has two
// owners; a chain that meets a cell twice is damaged.
template <class F> void walk_cells(reader_t &r, uint32_t first, obj_type_t type, F fn)
{
    // A chain longer than the cells of the file meets some cell twice.
    size_t steps = 0;
    for (uint32_t c = first; c;) {
        if (++steps > r.cells.size())
            damaged(r, "Corrupted binary library");
        const std::array<uint32_t, 3> &cell = r.cells[find_typed(r, c, type).index];
        fn(cell);
        c = type == OBJ_LIST_CELL || type == OBJ_NAME_CELL ? cell[1] : cell[2];
    }
}

type_list_t *type_list_of(reader_t &r, uint32_t first)
{
    type_list_t *head = nullptr, **tail = &head;
    walk_cells(r, first, OBJ_LIST_CELL, [&](const std::array<uint32_t, 3> &cell) {
        *tail = type_list_new(symbol_of(r, cell[0]), nullptr);
        tail = &(*tail)->next;
    });
    return head;
}

name_list_cell_t *name_list_of(reader_t &r, uint32_t first)
{
    name_list_cell_t *head = nullptr, **tail = &head;
    walk_cells(r, first, OBJ_NAME_CELL, [&](const std::array<uint32_t, 3> &cell) {
        name_list_cell_t *n = zalloc_n<name_list_cell_t>(1);
        n->name = dup_view(string_of(r, cell[0]));
        *tail = n;
        tail = &n->next;
    });
    return head;
}

group_entry_t *group_cells_of(reader_t &r, uint32_t first)
{
    group_entry_t *head = nullptr, **tail = &head;
    walk_cells(r, first, OBJ_GROUP_CELL, [&](const std::array<uint32_t, 3> &cell) {
        group_entry_t *e = group_entry_new((int32_t)cell[0], (int32_t)cell[1]);
        *tail = e;
        tail = &e->next;
    });
    return head;
}

// The trees of a subprogram that wait in the image, as indices from 0 into
// its words: its body, its parameter declarations and its result declaration.
// Most subprograms of a library are never called by a design, and these words
// are only looked at for the ones that are.
const int LAZY_WORDS[3] = {symbol_word::subprogram_body - 1, symbol_word::subprogram_parameters - 1,
                           symbol_word::subprogram_result - 1};

const char *symbol_roles_of(const rd_symbol_t &s) { return symbol_roles((int)s.w[0], (int32_t)s.w[5]); }

void claim_all(reader_t &r)
{
    for (rd_symbol_t &s : r.symbols) {
        const char *roles = symbol_roles_of(s);
        for (int i = 0; i < 9; i++)
            if (roles[i] == ROLE_TREE)
                claim(r, s.w[5 + i]);
        if (s.w[0] == KIND_SUBPROGRAM)
            for (int i : LAZY_WORDS)
                if (s.w[5 + i] && roles[i] == ROLE_TREE)
                    r.trees[find_typed(r, s.w[5 + i], OBJ_NODE).index].lazy = true;
        walk_cells(r, s.w[3], OBJ_ATTRIBUTE_CELL, [&](const std::array<uint32_t, 3> &cell) { claim(r, cell[1]); });
    }
    std::unordered_set<uint32_t> in_chain;
    for (size_t i = 0; i < r.encodings.size(); i++) {
        if (r.encodings[i][5] == 0)
            continue;
        size_t k = i;
        for (;;) {
            if (!in_chain.insert((uint32_t)k).second)
                damaged(r, "Corrupted binary library");
            claim(r, r.encodings[k][0]);
            uint32_t next = r.encodings[k][6];
            if (!next)
                break;
            k = find_typed(r, next, OBJ_ENCODING).index;
        }
    }
}

// The nodes of a tree are made first and linked later (a value word may name
// a node of a tree not linked yet); a tree named by a value is made then.
void make_tree_nodes(reader_t &r, uint32_t index)
{
    rd_tree_t &t = r.trees[index];
    t.made = true;
    uint32_t file_word = 0;
    const char *file = nullptr;
    for (uint32_t i = 0; i < t.count; i++) {
        uint32_t word = node_word(t, i, 0);
        if (word != file_word || i == 0) {
            file = word ? r.file_names[find_typed(r, word, OBJ_FILE_NAME).index] : nullptr;
            file_word = word;
        }
        vhdl_node_t *m = node_create((int)node_word(t, i, 2), file, (int32_t)node_word(t, i, 1));
        if (m->kind == KIND_OPERATOR_INSTANCE) {
            std::free(operator_model(m));
            std::free(operator_parameters(m));
            operator_model_slot(m) = operator_parameters_slot(m) = nullptr;
        }
        r.made_nodes[t.first + i] = m;
    }
    r.to_link.push_back(index);
}

void link_tree(reader_t &r, uint32_t index)
{
    const rd_tree_t &t = r.trees[index];
    vhdl_node_t **made = &r.made_nodes[t.first];
    // Every child word was mapped to a node of this tree by the walk that
    // checked it, and no identity is mapped twice.
    auto child = [&](uint32_t word) -> vhdl_node_t * {
        if (!word)
            return nullptr;
        const obj_t &o = find_typed(r, word, OBJ_NODE);
        if (o.index != index)
            damaged(r, "binary library map failed");
        return made[o.sub];
    };
    for (uint32_t i = 0; i < t.count; i++) {
        vhdl_node_t *m = made[i];
        const node_roles_t *roles = node_roles(m->kind);
        const unsigned char *stored = t.body + 4 * NODE_WORDS * (size_t)i;
        m->link = child(word_at(stored + 12));
        m->next = child(word_at(stored + 16));
        for (int k = 0; k < 8; k++) {
            uint32_t word = word_at(stored + 20 + 4 * k);
            if (roles->value_words >> k & 1) {
                m->w[k].v = word_of(r, word);
                continue;
            }
            if (!word) // made empty
                continue;
            switch (roles->word[k]) {
            case ROLE_TREE: m->w[k].n = child(word); break;
            case ROLE_LIST: m->w[k].l = type_list_of(r, word); break;
            case ROLE_STRING: m->w[k].t = dup_view(string_of(r, word)); break;
            default: break;
            }
        }
    }
}

void link_made_trees(reader_t &r)
{
    while (!r.to_link.empty()) {
        uint32_t index = r.to_link.back();
        r.to_link.pop_back();
        link_tree(r, index);
    }
}

// Subprogram bodies wait in the image; every other claimed tree is built.
void make_trees(reader_t &r)
{
    r.made_nodes.assign(r.node_total, nullptr);
    for (uint32_t i = 0; i < r.trees.size(); i++)
        if (r.trees[i].claimed && !r.trees[i].lazy && !r.trees[i].made)
            make_tree_nodes(r, i);
    link_made_trees(r);
}

// Bodies left in an image, by the number their symbol holds (less the base
// and one): numbers are never reused, so a stale one is recognised.
struct lazy_body_t {
    reader_t *reader;
    uint32_t tree[3];      // by LAZY_WORDS: the tree's index + 1, or 0 when made at load
    vhdl_symbol_t *symbol; // null once built or dropped
};

// Readers (with their images) that still have bodies to build.
struct kept_image_t {
    std::unique_ptr<unsigned char[]> image;
    std::unique_ptr<reader_t> reader;
};

// The bodies kept and their readers, in the front record: they go when the
// registry of tables is discarded (which discards every symbol numbered) or
// with the record; the numbers they had are not given again in the record.
// A symbol of another record that still holds a number is no symbol of a
// body kept here, which the check of the symbol tells.
struct image_cache_t : compiled_image_cache_t {
    std::vector<lazy_body_t> lazy_bodies;
    std::vector<kept_image_t> kept_images;
    bool reader_has_lazy = false; // the file being loaded keeps a body
    int lazy_base = 0;            // the numbers given out before the bodies now kept
};

image_cache_t &image_cache()
{
    std::unique_ptr<compiled_image_cache_t> &cache = front().compiled_images;
    if (!cache)
        cache = std::make_unique<image_cache_t>();
    return static_cast<image_cache_t &>(*cache);
}

int keep_lazy_body(reader_t &r, const uint32_t tree[3], vhdl_symbol_t *symbol)
{
    image_cache_t &cache = image_cache();
    cache.lazy_bodies.push_back(lazy_body_t{&r, {tree[0], tree[1], tree[2]}, symbol});
    cache.reader_has_lazy = true;
    return cache.lazy_base + (int)cache.lazy_bodies.size();
}

// The bodies still waiting in a reader that is being dropped: their
// symbols then have no body to build or dispose of.
void forget_lazy_bodies_of(const reader_t *reader)
{
    for (lazy_body_t &b : image_cache().lazy_bodies)
        if (b.reader == reader)
            b.symbol = nullptr;
}

lazy_body_t *lazy_body_of(vhdl_symbol_t *s)
{
    image_cache_t &cache = image_cache();
    size_t k = (size_t)(s->lazy_body - cache.lazy_base - 1);
    s->lazy_body = 0;
    std::vector<lazy_body_t> &bodies = cache.lazy_bodies;
    if (k >= bodies.size() || bodies[k].symbol != s)
        return nullptr;
    bodies[k].symbol = nullptr;
    return &bodies[k];
}

int lazy_index(int word)
{
    for (int k = 0; k < 3; k++)
        if (LAZY_WORDS[k] == word)
            return k;
    return -1;
}

void fill_symbol(reader_t &r, rd_symbol_t &s)
{
    vhdl_symbol_t *m = s.made;
    const char *roles = symbol_roles_of(s);
    m->homonym = symbol_of(r, s.w[2]);
    attribute_cell_t *head = nullptr, **tail = &head;
    walk_cells(r, s.w[3], OBJ_ATTRIBUTE_CELL, [&](const std::array<uint32_t, 3> &cell) {
        attribute_cell_t *a = zalloc_n<attribute_cell_t>(1);
        a->attribute = symbol_of(r, cell[0]);
        a->value = tree_of(r, cell[1]);
        *tail = a;
        tail = &a->next;
    });
    m->attributes = head;
    m->position = (int32_t)s.w[4];
    // Trees of a subprogram no other tree named at load wait in the image.
    uint32_t lazy_tree[3] = {0, 0, 0};
    bool lazy = false;
    if (m->kind == KIND_SUBPROGRAM)
        for (int k = 0; k < 3; k++) {
            uint32_t word = s.w[5 + LAZY_WORDS[k]];
            if (roles[LAZY_WORDS[k]] != ROLE_TREE || !word)
                continue;
            uint32_t index = find_typed(r, word, OBJ_NODE).index;
            if (!r.trees[index].made) {
                lazy_tree[k] = index + 1;
                lazy = true;
            }
        }
    if (lazy)
        m->lazy_body = keep_lazy_body(r, lazy_tree, m);
    for (int i = 0; i < 9; i++) {
        uint32_t word = s.w[5 + i];
        switch (roles[i]) {
        case ROLE_TREE:
            if (lazy && lazy_index(i) >= 0 && lazy_tree[lazy_index(i)]) {
                m->w[i].n = nullptr;
                break;
            }
            m->w[i].n = tree_of(r, word);
            break;
        case ROLE_SCOPE: m->w[i].sc = word ? r.made_scopes[find_typed(r, word, OBJ_SCOPE).index] : nullptr; break;
        case ROLE_LIST: m->w[i].l = type_list_of(r, word); break;
        case ROLE_NAMES: m->w[i].p = name_list_of(r, word); break;
        case ROLE_STRING: m->w[i].t = word ? dup_view(string_of(r, word)) : nullptr; break;
        case ROLE_GROUP: m->w[i].p = group_cells_of(r, word); break;
        case ROLE_ZERO:
            if (word != 0)
                damaged(r, "Corrupted binary library");
            m->w[i].v = 0;
            break;
        case ROLE_CARRIER: {
            // A carrier that no wide word takes is written empty.
            int wide = 0, before = 0;
            for (int k = 0; k < 9; k++) {
                wide += roles[k] == ROLE_WIDE;
                before += k < i && roles[k] == ROLE_CARRIER;
            }
            if (before >= wide && word != 0)
                damaged(r, "Corrupted binary library");
            m->w[i].v = 0;
            break;
        }
        case ROLE_HALVES: m->w[i].v = (intptr_t)(uintptr_t)word; break;
        case ROLE_SYMBOL: m->w[i].p = word ? symbol_of(r, word) : nullptr; break;
        case ROLE_WIDE: {
            int carrier = 0;
            for (int k = 0; k < i; k++)
                carrier += roles[k] == ROLE_WIDE;
            uint32_t high = 0;
            for (int k = 0; k < 9; k++)
                if (roles[k] == ROLE_CARRIER && carrier-- == 0) {
                    high = s.w[5 + k];
                    break;
                }
            m->w[i].v = (intptr_t)(int64_t)((uint64_t)high << 32 | word);
            break;
        }
        default: m->w[i].v = word_of(r, word); break;
        }
    }
}

// Enters a symbol under its own name, replacing an entry of the same key.
void enter(vhdl_scope_t *scope, const char *key, vhdl_symbol_t *s)
{
    void **slot = nullptr;
    if (hash_table_find_slot(scope->table, key, &slot)) {
        *slot = s;
        return;
    }
    hash_table_insert(scope->table, dup_string(key), s);
}

void fill_scopes(reader_t &r)
{
    for (size_t i = 0; i < r.scopes.size(); i++) {
        vhdl_scope_t *scope = r.made_scopes[i];
        auto [members, count] = r.scopes[i];
        for (uint32_t k = 0; k < count; k++) {
            uint32_t id = word_at(members + 4 * (size_t)k);
            rd_symbol_t &s = r.symbols[find_typed(r, id, OBJ_SYMBOL).index];
            if (s.in_scope)
                damaged(r, "Corrupted binary library");
            s.in_scope = true;
            // An entry of the same key keeps its key and takes the symbol.
            char *key = ident_normalize(s.made->name);
            if (hash_table_insert(scope->table, key, s.made))
                std::free(key);
        }
    }
}

enum_encoding_t *encoding_chain(reader_t &r, size_t k)
{
    enum_encoding_t *head = nullptr, **tail = &head;
    for (;;) {
        const std::array<uint32_t, 7> &e = r.encodings[k];
        enum_encoding_t *m = new enum_encoding_t();
        m->code = tree_of(r, e[0]);
        m->width = (int32_t)e[1];
        m->position = (int32_t)e[2];
        m->one_hot = (int32_t)e[3];
        m->literal = symbol_of(r, e[4]);
        m->type = symbol_of(r, e[5]);
        m->next = nullptr;
        *tail = m;
        tail = &m->next;
        if (!e[6])
            break;
        k = find_typed(r, e[6], OBJ_ENCODING).index;
    }
    return head;
}

void install_encodings(reader_t &r)
{
    for (size_t i = 0; i < r.encodings.size(); i++) {
        if (r.encodings[i][5] == 0)
            continue;
        vhdl_symbol_t *type = symbol_of(r, r.encodings[i][5]);
        if (!front().encoding_table)
            front().encoding_table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        if (!type || hash_table_lookup(front().encoding_table, type, nullptr))
            damaged(r, "Corrupted binary library");
        hash_table_insert(front().encoding_table, type, encoding_chain(r, i));
    }
}

void build_objects(reader_t &r)
{
    for (size_t i = 0; i < r.scopes.size(); i++)
        r.made_scopes.push_back(symbol_table_create());
    for (rd_symbol_t &s : r.symbols) {
        s.made = zalloc_n<vhdl_symbol_t>(1);
        s.made->kind = (int32_t)s.w[0];
        s.made->name = dup_view(s.name);
    }
    claim_all(r);
    make_trees(r);
    for (rd_symbol_t &s : r.symbols)
        fill_symbol(r, s);
    link_made_trees(r);
    fill_scopes(r);
    install_encodings(r);
    reading().damage_recoverable = false;
    // The library itself: its own scope for a first file; the entries a
    // further file adds go into the scope it already has.
    if (!r.library_seen)
        return;
    uint32_t scope_id = r.library_words[5];
    vhdl_scope_t *stored = scope_id ? r.made_scopes[find_typed(r, scope_id, OBJ_SCOPE).index] : nullptr;
    if (r.first || !library_scope(r.library)) {
        if (stored)
            set_library_scope(r.library, stored);
        return;
    }
    if (!stored)
        return;
    vhdl_scope_t *current = library_scope(r.library);
    for (const scope_entry_t &e : scope_entries(stored))
        enter(current, e.key.c_str(), e.symbol);
    // Each entry now belongs to the library's scope alone.
    hash_table_foreach(
        stored->table,
        [](void *key, void *, void *) {
            std::free(key);
            return (int)HASH_DELETE;
        },
        nullptr);
}

} // namespace

// ---------------------------------------------------------------------------

bool in_library_directory(const char *library_directory, const char *path)
{
    if (!library_directory || !path)
        return false;
    std::string dir = slashes(library_directory), p = slashes(path);
    if (dir.size() >= p.size())
        return false;
    return ident_compare_nocase(dir.c_str(), p.substr(0, dir.size()).c_str()) == 0;
}

int is_user_library_file(const char *library_directory, const char *path)
{
    if (library_directory) {
        reading().remembered_directory = library_directory;
        reading().directory_remembered = true;
    }
    if (!path || (!std::strchr(path, '/') && !std::strchr(path, '\\')))
        return 1;
    if (!in_library_directory(library_directory, path))
        return 1;
    for (const char *name : built_in_names)
        if (ident_compare_nocase(base_name(path), name) == 0)
            return 0;
    return 1;
}

bool is_compiled_only_library_file(const char *library_directory, const char *path)
{
    if (!in_library_directory(library_directory, path))
        return false;
    const char *base = base_name(path);
    return ident_compare_nocase(base, "num_bit.vhd") == 0 || ident_compare_nocase(base, "num_std.vhd") == 0;
}

long long open_file_size(FILE *file)
{
    struct stat st;
    if (!file || fstat(fileno(file), &st) != 0)
        return -1;
    return (long long)st.st_size;
}

int source_file_size(const char *path, long long *size)
{
    *size = -1;
    FILE *f = file_readable(path) ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return -1;
    *size = open_file_size(f);
    std::fclose(f);
    return *size < 0 ? -1 : 0;
}

char *compiled_library_name(const char *path)
{
    std::string s = path ? path : "";
    size_t dot = s.rfind('.');
    if (dot != std::string::npos)
        s.resize(dot);
    s += ".tv0";
    return dup_string(s.c_str());
}

// Only a regular file: a pipe would wait for a writer for ever.
bool file_readable(const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool compiled_file_outdated(const char *compiled_name, const char *source_name)
{
    struct timespec c, s;
    if (!mtime_of(compiled_name, &c) || !mtime_of(source_name, &s))
        return true;
    return earlier(c, s);
}

void mark_library_units(vhdl_symbol_t *library)
{
    if (!library || !library_scope(library))
        return;
    for (const scope_entry_t &e : scope_entries(library_scope(library))) {
        vhdl_symbol_t *s = e.symbol;
        switch (s->kind) {
        case KIND_ENTITY: set_entity_present(s, 1); break;
        case KIND_ARCHITECTURE: set_architecture_present(s, 1); break;
        case KIND_PACKAGE: set_package_present(s, 1); break;
        case KIND_CONFIGURATION: set_configuration_present(s, 1); break;
        default: break;
        }
    }
}

namespace {

bool made_from_own_source(const reader_t &r)
{
    if (r.file_names.empty())
        return true;
    const char *own = base_name(r.source_path);
    for (const char *f : r.file_names)
        if (f && ident_compare_nocase(base_name(f), own) == 0)
            return true;
    return false;
}

void warn_damaged_file(const std::string &compiled)
{
    std::string text = "Unable to read (compiled) library file '" + compiled + "'.";
    ++warning_count;
    emit_message(text.c_str(), nullptr, 162);
}

// Loads an image the reader takes over: it is kept while bodies of its
// subprograms are still to be built from it.
int load_owned_image(std::unique_ptr<unsigned char[]> image, size_t size, vhdl_symbol_t *library,
                     const char *source_path, int first, int compiled_only)
{
    std::unique_ptr<reader_t> kept(new reader_t);
    reader_t &r = *kept;
    const unsigned char *data = image.get();
    r.data = data;
    r.size = size;
    r.library = library;
    r.source_path = source_path ? source_path : "";
    r.first = first;
    r.compiled_only = compiled_only;
    r.dense.assign(size / 16 + 16, obj_t{OBJ_NONE, 0, 0});
    char *c = compiled_library_name(r.source_path);
    r.compiled = c;
    std::free(c);
    int result = 0;
    bool was_damaged = false;
    reading().damage_recoverable = true;
    try {
        result = parse_records(r);
        // The file was made from a source of this name: the compiled file
        // of another library copied in its place is no form of this one.
        if (result == 0 && !made_from_own_source(r))
            damaged(r, "Corrupted binary library");
        if (result == 0)
            resolve_externals(r);
    } catch (const library_damaged_t &) {
        was_damaged = true;
    }
    if (was_damaged || result != 0) {
        reading().damage_recoverable = false;
        if (compiled_only)
            report_fatal_error_s(0, 89, r.compiled.c_str(), nullptr);
        if (was_damaged)
            warn_damaged_file(r.compiled);
        return was_damaged ? -1 : result;
    }
    // Kept from here on, so that a load ended half-way leaves no body
    // pointing at a reader that is gone.
    image_cache().reader_has_lazy = false;
    std::string compiled = r.compiled;
    image_cache().kept_images.push_back(kept_image_t{std::move(image), std::move(kept)});
    try {
        build_objects(r);
    } catch (const library_damaged_t &) {
        // What was made of the file is left unreachable; the library gets
        // its source's units instead. Symbols made before the damage may
        // still be met (and discarded) through the symbol tables: their
        // bodies are forgotten with the reader, which goes now.
        reading().damage_recoverable = false;
        forget_lazy_bodies_of(image_cache().kept_images.back().reader.get());
        // A symbol that no scope of the file took yet is reachable from
        // nothing: it goes now, with what it holds.
        for (rd_symbol_t &s : r.symbols)
            if (s.made && !s.in_scope) {
                symbol_discard(nullptr, s.made);
                s.made = nullptr;
            }
        image_cache().kept_images.pop_back();
        if (compiled_only)
            report_fatal_error_s(0, 89, compiled.c_str(), nullptr);
        warn_damaged_file(compiled);
        return -1;
    }
    reading().damage_recoverable = false;
    if (image_cache().reader_has_lazy)
        r.location = nullptr; // what a later build reports has no position of its own
    else
        image_cache().kept_images.pop_back();
    return 0;
}

} // namespace

int load_library_image(const unsigned char *data, size_t size, vhdl_symbol_t *library, const char *source_path,
                       int first, int compiled_only)
{
    std::unique_ptr<unsigned char[]> image(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(image.get(), data, size);
    return load_owned_image(std::move(image), size, library, source_path, first, compiled_only);
}

void symbol_build_lazy_body(vhdl_symbol_t *s)
{
    lazy_body_t *b = lazy_body_of(s);
    if (!b)
        return;
    reader_t &r = *b->reader;
    for (int k = 0; k < 3; k++) {
        if (!b->tree[k])
            continue;
        if (!r.trees[b->tree[k] - 1].made)
            make_tree_nodes(r, b->tree[k] - 1);
    }
    link_made_trees(r);
    for (int k = 0; k < 3; k++)
        if (b->tree[k])
            s->w[LAZY_WORDS[k]].n = r.made_nodes[r.trees[b->tree[k] - 1].first];
}

void symbol_drop_lazy_body(vhdl_symbol_t *s)
{
    lazy_body_t *b = lazy_body_of(s);
    if (!b)
        return;
    // A tree some other tree named was built meanwhile: it is still this
    // symbol's to dispose of.
    for (int k = 0; k < 3; k++)
        if (b->tree[k] && b->reader->trees[b->tree[k] - 1].made)
            node_dispose(b->reader->made_nodes[b->reader->trees[b->tree[k] - 1].first]);
}

void compiled_library_release_images()
{
    if (!front().compiled_images)
        return;
    image_cache_t &cache = image_cache();
    cache.lazy_base += (int)cache.lazy_bodies.size();
    cache.lazy_bodies.clear();
    cache.kept_images.clear();
}

int read_compiled_library(vhdl_symbol_t *library, const char *path, int version, int first)
{
    if (!library || !path)
        return 1;
    char *c = compiled_library_name(path);
    std::string compiled = c;
    std::free(c);
    const char *base = base_name(path);
    int compiled_only = ident_compare_nocase(base, "num_bit.vhd") == 0 || ident_compare_nocase(base, "num_std.vhd") == 0;
    if (compiled_library_build_text(path))
        return 1;
    if (!file_readable(compiled.c_str())) {
        if (compiled_only)
            report_fatal_error_ss(0, 162, "read (compiled)", compiled.c_str(), nullptr);
        // Something that is there but is no file is not read, and is said.
        struct stat st;
        if (stat(compiled.c_str(), &st) == 0)
            warn_damaged_file(compiled);
        return 1;
    }
    if (!compiled_only && compiled_file_outdated(compiled.c_str(), path))
        return 1;
    FILE *f = std::fopen(compiled.c_str(), "rb");
    if (!f)
        return 1;
    // Read straight into the image: the file's size is known, and a file
    // that grows or shrinks meanwhile is still read to its end.
    long long known_size = open_file_size(f);
    size_t have = 0, room = known_size > 0 ? (size_t)known_size + 1 : 65536;
    std::unique_ptr<unsigned char[]> image(new unsigned char[room]);
    for (;;) {
        size_t n = std::fread(image.get() + have, 1, room - have, f);
        have += n;
        if (have < room)
            break;
        std::unique_ptr<unsigned char[]> more(new unsigned char[2 * room]);
        std::memcpy(more.get(), image.get(), have);
        image = std::move(more);
        room *= 2;
    }
    std::fclose(f);
    (void)version;
    vhdl_scope_t *saved_scope = library_scope(library);
    name_list_cell_t *saved_dependencies = static_cast<name_list_cell_t *>(library_dependencies(library));
    int result = load_owned_image(std::move(image), have, library, path, first, compiled_only);
    if (result != 0) {
        set_library_scope(library, saved_scope);
        // The dependencies a file read half-way named come again when its
        // source is analysed: the new cells stand before the saved ones.
        name_list_cell_t *cell = static_cast<name_list_cell_t *>(library_dependencies(library));
        while (cell && cell != saved_dependencies) {
            name_list_cell_t *next = cell->next;
            std::free(cell->name);
            std::free(cell);
            cell = next;
        }
        set_library_dependencies(library, saved_dependencies);
        return 1;
    }
    if (library->name && ident_compare(library->name, "ieee") == 0 && library_scope(library)) {
        vhdl_symbol_t *p = symbol_lookup(library_scope(library), "std_logic_1164", 0);
        if (p && p->kind == KIND_PACKAGE && package_scope(p)) {
            vhdl_symbol_t *t = symbol_lookup(package_scope(p), "std_ulogic", 0);
            if (t)
                std_ulogic() = t;
        }
    }
    return 0;
}

namespace {

void set_write_problem(const std::string &problem)
{
    front().library_write_problem = problem;
    if (build_request)
        build_request->write_problem = problem;
}

} // namespace

void write_compiled_library(vhdl_symbol_t *library, const char *path, const vhdl_node_t *location, int version)
{
    set_write_problem("");
    if (!library || !path)
        return;
    writer_t w;
    w.library = library;
    id_of(w, library);
    long long size = -1;
    source_file_size(path, &size);
    put_header(w, TAG_FILE_HEADER, 1, fresh_id(w));
    put_word(w, (uint32_t)version);
    put_word(w, 0);
    put_word(w, 0);
    put_word(w, size >= 0 && size <= INT32_MAX ? (uint32_t)size : 0xffffffffu);
    std::vector<name_list_cell_t *> deps;
    collect_chain(w, static_cast<name_list_cell_t *>(library_dependencies(library)), deps);
    for (name_list_cell_t *d : deps) {
        const char *name = d->name ? d->name : "";
        put_header(w, TAG_DEPENDENCY, text_count(w, name), 0);
        put_text(w, name);
    }
    vhdl_scope_t *scope = library_scope(library);
    put_header(w, TAG_LIBRARY, 1, id_of(w, library));
    put_word(w, (uint32_t)library->kind);
    for (int i = 0; i < 3; i++)
        put_word(w, 0);
    put_value(w, library->position, ROLE_WORD, "library position", library->kind, 0);
    put_word(w, id_of(w, scope));
    for (int i = 1; i < 9; i++)
        put_word(w, 0);
    write_scope(w, scope);
    resolve_patches(w);
    if (!w.problem.empty()) {
        set_write_problem(w.problem);
        return;
    }
    char *c = compiled_library_name(path);
    std::string compiled = c;
    std::free(c);
    int stored = store_image(w.out, compiled.c_str());
    if (stored != 0) {
        // An installed library directory is often read-only for its users,
        // or its disk full: the compiled file is only a cache, so the compile
        // goes on with the analysed source either way (no partial file is
        // left).
        std::string text = "Unable to write (compiled) library file '" + compiled + "'.";
        ++warning_count;
        emit_message(text.c_str(), location, 162);
        set_write_problem("cannot create " + compiled);
    }
}

const std::string &compiled_library_write_problem() { return front().library_write_problem; }

void compiled_library_set_build_source(compiled_library_build_t *request, const char *base, const char *full_source)
{
    build_request = nullptr;
    if (!request || !base || !full_source)
        return;
    FILE *f = std::fopen(full_source, "rb");
    if (!f)
        return;
    request->base_name = base;
    request->text.clear();
    request->write_problem.clear();
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        request->text.append(chunk, n);
    std::fclose(f);
    build_request = request;
}

const std::string *compiled_library_build_text(const char *path)
{
    if (!build_request || !path || ident_compare_nocase(base_name(path), build_request->base_name.c_str()) != 0)
        return nullptr;
    return &build_request->text;
}

void compiled_library_reset()
{
    front().library_write_problem.clear();
    compiled_library_set_build_source(nullptr, nullptr, nullptr);
}
