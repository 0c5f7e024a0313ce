// Attribute specifications: values attached to symbols, and the two user
// attributes that mean something to analysis: ENUM_ENCODING, which gives an
// enumeration type its bit codes, and Critical, which may name signals only.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

namespace {

// Attaches attribute values to symbols and acts on two attributes by name. attribute_specification
// first hangs a copy of the value on every symbol it can resolve, then passes a string
// ENUM_ENCODING to parse_enum_encoding and a boolean Critical to check_critical.
// parse_enum_encoding turns the text into one code per literal, builds a chain of records from
// them and enters it in front().encoding_table under the type. That table is shared state: it is
// created on first use and holds at most one chain per type.
enum { MARK_METALOGIC = 2100, MARK_DONT_CARE = 2101 };

// One bit of a code as written: '0', '1', '-', 'M' or 'Z'.
typedef std::vector<char> code_text_t;

vhdl_node_t *code_bit(char c, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    // 'Z' is told apart by its node kind, '-' and 'M' by a mark. All three carry a 0 bit, so the
    // bit alone does not tell them from '0'.
    vhdl_node_t *n = node_new_at(c == 'Z' ? KIND_TRISTATE : KIND_CONSTANT_NODE, at);
    set_const_node_type(n, type);
    set_const_node_bits(n, c == '1' ? 1 : 0);
    set_const_node_high(n, 0);
    if (c == '-')
        set_const_node_mark(n, MARK_DONT_CARE);
    else if (c == 'M')
        set_const_node_mark(n, MARK_METALOGIC);
    return n;
}

// The bits of a code, least significant (last written) first.
vhdl_node_t *code_bits(const code_text_t &code, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    vhdl_node_t *head = nullptr, *tail = nullptr;
    // Walks from the end: "011" gives the nodes 1, 1, 0, joined through next and not link.
    for (size_t i = code.size(); i-- > 0;) {
        vhdl_node_t *b = code_bit(code[i], type, at);
        if (tail)
            tail->next = b;
        else
            head = b;
        tail = b;
    }
    return head;
}

// A '-' is tolerated and not counted: "0100" and "01-0" pass, "0110" and "0000" do not, and one
// 'M' or 'Z' rules the code out.
bool is_one_hot_code(const code_text_t &code)
{
    int ones = 0;
    for (char c : code) {
        if (c == '1')
            ones++;
        else if (c != '0' && c != '-')
            return false;
    }
    return ones == 1;
}

// The text of a string literal, or false when the value is not one.
bool string_literal_text(const vhdl_node_t *value, std::string *text)
{
    if (!value || value->kind != KIND_AGGREGATE || aggregate_source(value) != 1)
        return false;
    text->clear();
    for (const vhdl_node_t *e = aggregate_associations(value); e; e = e->link) {
        // An element may be a bare character or the actual of an association, so both forms are
        // reduced to the node that names the character.
        const vhdl_node_t *v = e->kind == TOK_ARROW ? assoc_actual(e) : e;
        if (!v)
            return false;
        const char *name = v->kind == KIND_STATE && state_symbol(v) ? state_symbol(v)->name : node_name(v);
        if (!name)
            return false;
        if (ident_compare_nocase(name, "NUL") == 0 && !e->link && text->empty())
            return true; // the empty string
        // Characters are named with their quotes, so '1' yields the middle character. The tests
        // run left to right, which keeps a short name from being read past its end.
        if (name[0] != '\'' || !name[1] || name[2] != '\'')
            return false;
        text->push_back(name[1]);
    }
    return true;
}

bool text_is(const std::string &text, const char *word) { return ident_compare_nocase(text.c_str(), word) == 0; }

// The literals of an enumeration type in position order.
int literal_count(vhdl_symbol_t *type) { return type_list_length(type_literals(type)); }

// Puts the new record in front of next, so a chain built in position order has the highest
// position at its head.
enum_encoding_t *new_record(vhdl_node_t *code, int width, int position, int one_hot, enum_encoding_t *next)
{
    enum_encoding_t *r = new enum_encoding_t{};
    r->code = code;
    r->width = width;
    r->position = position;
    r->one_hot = one_hot;
    r->next = next;
    return r;
}

void attach_attribute(vhdl_symbol_t *attribute, vhdl_symbol_t *symbol, vhdl_node_t *value)
{
    if (symbol->kind == KIND_SUBPROGRAM) {
        // Inside a subprogram body the specification names that subprogram,
        // not the first homonym of its name.
        vhdl_symbol_t *pointer = lookup_name("_return_pointer");
        vhdl_symbol_t *own = pointer && pointer->kind == KIND_ALIAS ? alias_target(pointer) : nullptr;
        // The enclosing subprogram takes over only if its plain name matches; otherwise the symbol
        // passed in stays the target.
        if (own && own->kind == KIND_SUBPROGRAM &&
            ident_compare(plain_symbol_name(own->name), plain_symbol_name(symbol->name)) == 0)
            symbol = own;
    }
    attribute_cell_t *cell = zalloc_n<attribute_cell_t>(1);
    if (!cell)
        out_of_memory_exit((long)sizeof(attribute_cell_t));
    cell->attribute = attribute;
    // Each cell owns a copy, so a value given to several names or group members is never shared,
    // and the type check works on the copy.
    cell->value = node_dup(value);
    type_list_free(type_check_expr(0, cell->value));
    // Appending at the tail keeps the cells in the order of their specifications.
    attribute_cell_t **tail = &symbol->attributes;
    while (*tail)
        tail = &(*tail)->next;
    *tail = cell;
}

void check_critical(vhdl_node_t *names)
{
    auto is_signal = [](const vhdl_symbol_t *s) {
        return s && (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER);
    };
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_symbol_t *s = name_symbol(n);
        bool ok = is_signal(s);
        // A group passes when each of its members is a signal, so an empty one passes too. The
        // first name that fails gives message 607 and ends the check.
        if (s && s->kind == KIND_GROUP) {
            ok = true;
            for (type_list_t *l = group_members(s); l; l = l->next)
                ok = ok && is_signal(l->item);
        }
        if (!ok) {
            report_numbered_error(0, 607, n);
            return;
        }
    }
}

} // namespace

// Accepts a style word in any letter case or a list of codes, whose letters must be written in
// capitals. The text is checked in full before any type is touched, but types are then handled one
// by one: an error at a later name leaves the earlier ones encoded.
void parse_enum_encoding(vhdl_node_t *names, const char *text, const vhdl_node_t *at)
{
    std::string t = text;
    bool one_hot = text_is(t, "one hot") || text_is(t, "1-hot");
    bool gray = text_is(t, "gray") || text_is(t, "grey");
    std::vector<code_text_t> codes;
    if (!one_hot && !gray) {
        code_text_t current;
        // Runs one step past the end and reads a blank there, so the last code is stored without a
        // special case. "00 01 11" gives three codes of two bits.
        for (size_t i = 0; i <= t.size(); i++) {
            char c = i < t.size() ? t[i] : ' ';
            if (c == ' ' || c == '\t') {
                if (!current.empty())
                    codes.push_back(current);
                current.clear();
            } else if (c == '0' || c == '1' || c == '-' || c == 'M' || c == 'Z') {
                current.push_back(c);
            } else {
                report_numbered_error(0, 600, at);
                return;
            }
        }
        // A text without any code gives no encoding at all.
        if (codes.empty()) {
            report_numbered_error(0, 600, at);
            return;
        }
        for (const code_text_t &c : codes)
            if (c.size() != codes[0].size()) {
                report_numbered_error(0, 601, at);
                return;
            }
    }
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_symbol_t *type = name_symbol(n);
        if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ENUMERATED) {
            report_numbered_error(0, 602, n);
            return;
        }
        vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
        // A subtype is refused with message 606, as the codes belong to the base type.
        if (base != type) {
            report_numbered_error(0, 606, n);
            return;
        }
        // The lookup has to lead back to this very type, so one declared outside the current
        // scope, or hidden there by another symbol, gives message 603.
        if (symbol_lookup(current_scope(), type->name, 0) != type) {
            report_numbered_error(0, 603, n);
            return;
        }
        int count = literal_count(type);
        // Only written codes can miscount: for four literals, three codes give 604 and five give
        // 605. The style words produce exactly as many as needed.
        if (!one_hot && !gray && (int)codes.size() != count) {
            report_numbered_error(0, (int)codes.size() < count ? message_number<0>(604) : message_number<0>(605), n);
            return;
        }
        void *existing = nullptr;
        if (front().encoding_table && hash_table_lookup(front().encoding_table, type, &existing)) {
            // One encoding per type: a second one cannot replace the codes
            // that objects of the type may already use.
            report_numbered_error(0, 605, n);
            return;
        }
        enum_encoding_t *chain = nullptr;
        bool all_one_hot = true;
        for (int b = 0; b < count; b++) {
            code_text_t code;
            if (one_hot) {
                // The width equals the number of literals: with three of them, positions 0, 1 and
                // 2 get 001, 010 and 100.
                code.assign(count, '0');
                code[count - 1 - b] = '1'; // bit b counted from the least significant end
            } else if (gray) {
                int width = width_type(type);
                // Neighbouring positions differ in one bit: at width 2, positions 0 to 3 give 00,
                // 01, 11 and 10.
                unsigned g = (unsigned)b ^ ((unsigned)b >> 1);
                for (int i = width - 1; i >= 0; i--)
                    code.push_back(((g >> i) & 1) ? '1' : '0');
            } else {
                code = codes[b];
            }
            all_one_hot = all_one_hot && is_one_hot_code(code);
            chain = new_record(code_bits(code, type, n), (int)code.size(), b, one_hot ? 1 : 0, chain);
        }
        if (!chain)
            continue;
        // The type is set on the head record only, the one with the highest position, and for
        // written codes the one-hot result goes there alone as well. A one-hot style word has
        // already set the flag on every record, and gray leaves it at 0.
        chain->type = type;
        if (!one_hot && !gray)
            chain->one_hot = all_one_hot ? 1 : 0;
        // The chain runs opposite to position order, so literals are matched by position and not
        // by walking both lists in step.
        for (type_list_t *l = type_literals(type); l; l = l->next)
            for (enum_encoding_t *r = chain; r; r = r->next)
                if (l->item && r->position == l->item->position)
                    r->literal = l->item;
        if (!front().encoding_table)
            front().encoding_table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
        hash_table_insert(front().encoding_table, type, chain);
    }
}

// Frees neither the names nor the value. Attaching comes first, so the attribute stays on the
// symbols even when a check further down reports an error.
void attribute_specification(const char *name, vhdl_node_t *names, vhdl_node_t *value)
{
    if (!names || !value)
        return;
    vhdl_symbol_t *attribute = lookup_name(name);
    if (!attribute || attribute->kind != KIND_USER_ATTRIBUTE) {
        report_numbered_error_s(0, 164, name, names);
        return;
    }
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_symbol_t *s = name_symbol(n);
        if (!s)
            s = symbol_lookup(current_scope(), node_name(n), 1);
        // An unresolved name is passed over without a message here; the two special attributes
        // report it later, with 602 or 607.
        if (!s)
            continue;
        if (s->kind == KIND_GROUP) {
            for (type_list_t *l = group_members(s); l; l = l->next)
                attach_attribute(attribute, l->item, value);
        } else {
            attach_attribute(attribute, s, value);
        }
    }
    vhdl_symbol_t *type = attribute_type(attribute);
    // Name and type must both fit: an attribute called ENUM_ENCODING of another type is attached
    // like any other and sets no codes.
    if (ident_compare_nocase(name, "ENUM_ENCODING") == 0 && type && type == std_type_string()) {
        std::string text;
        if (!string_literal_text(value, &text)) {
            report_numbered_error_s(0, 204, "Attribute Specification", value);
            return;
        }
        parse_enum_encoding(names, text.c_str(), value);
    } else if (ident_compare_nocase(name, "Critical") == 0 && type && type == std_type_boolean()) {
        check_critical(names);
    }
}
