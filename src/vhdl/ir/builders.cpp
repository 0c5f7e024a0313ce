// Tree builders of the grammar actions: lists, names, operators, ranges,
// literals, anonymous types, declarations, statements, labels and loops,
// blocks, configurations and signatures.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "report/compile_exit.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/library/compiled_library.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/ir/source_position.h"

namespace {

// The scope anonymous types go to: the current region.
vhdl_scope_t *declaration_scope()
{
    // With no region open, one fallback table is made on first use and kept in the front state, so
    // later anonymous types of that situation land in the same table and stay distinct through
    // their counter-based names.
    vhdl_scope_t *scope = current_scope();
    if (scope)
        return scope;
    if (!front().builder_fallback_scope)
        front().builder_fallback_scope = symbol_table_create();
    return front().builder_fallback_scope;
}

const char *library_name() { return "work"; }

// Follows the base links until a type has no base or is its own base, which is how
// new_anonymous_array_type marks a root. Null gives null. A chain that loops back ends after 1000
// steps with whatever type was reached. Signature matching compares types through this, so a
// subtype matches its base type.
vhdl_symbol_t *base_of(vhdl_symbol_t *type)
{
    for (int guard = 0; type && guard < 1000; guard++) {
        vhdl_symbol_t *base = type_base(type);
        if (!base || base == type)
            return type;
        type = base;
    }
    return type;
}

bool is_type_symbol(const vhdl_symbol_t *s) { return s && s->kind == KIND_TYPE; }

// Candidates of an operator or a call: the homonyms of the visible symbol,
// then the overloads that use clauses make visible.
type_list_t *operator_candidates(const char *name, int kind)
{
    // A name with no visible symbol gives an empty homonym list, and the candidates then come from
    // lookup_overloads alone. Homonyms stand first in the joined list. The combined list is
    // reduced twice: first repeated entries go, then those that share a profile.
    type_list_t *list = homonym_list(lookup_name_no_use(name));
    list = type_list_append(list, lookup_overloads(name, kind));
    list = type_list_unique(list);
    return type_list_drop_same_profile(list);
}

} // namespace

// ---------------------------------------------------------------------------
// Lists and small operations
// ---------------------------------------------------------------------------

// Left-recursive grammar lists append to the same head again and again,
// with appends to other, short lists (the items being declared) in
// between; remembering the tails of the last few heads spares walking the
// whole list each time (a list of n items is built in O(n) instead of
// O(n^2)). A remembered head or tail that is disposed is forgotten at once
// (node_append_forget), so a freed node reused elsewhere is never taken for
// a tail; a head whose rest was cut off is walked again.
namespace {
// Finds the entry by its head, not by its tail. The head must not be null, because a cleared entry
// has a null head and would match; node_append tests both of its lists before calling this.
append_memo_entry_t *append_memo_of(const vhdl_node_t *head)
{
    for (append_memo_entry_t &m : front().append_memo.entries)
        if (m.head == head)
            return &m;
    return nullptr;
}

// Rebuilds the whole mask instead of clearing single bits: several nodes can map to the same one
// of the 64 bits, so removing the bit of one forgotten node could hide another that is still
// remembered.
void refresh_memo_bits()
{
    uint64_t bits = 0;
    for (const append_memo_entry_t &m : front().append_memo.entries) {
        if (m.head)
            bits |= node_append_memo_bit(m.head);
        if (m.tail)
            bits |= node_append_memo_bit(m.tail);
    }
    // The bits only filter: what is forgotten is still decided by the search.
    front().append_memo.bits = bits;
}
} // namespace

// Drops the whole entry whether the node is its head or its tail, since neither is of use without
// the other. The loop does not stop at a hit, because one node can stand in several entries. The
// mask is recomputed only when something was dropped.
void node_append_forget_named(const vhdl_node_t *node)
{
    bool forgot = false;
    for (append_memo_entry_t &m : front().append_memo.entries)
        if (m.head == node || m.tail == node) {
            m = append_memo_entry_t{};
            forgot = true;
        }
    if (forgot)
        refresh_memo_bits();
}

// Joins two link chains and returns the head of the result. A null first list returns the second
// one untouched and records nothing; a null second list leaves the chain as it is but still
// refreshes the entry of its head.
vhdl_node_t *node_append(vhdl_node_t *list, vhdl_node_t *more)
{
    if (!list)
        return more;
    vhdl_node_t *last = list;
    append_memo_entry_t *memo = append_memo_of(list);
    // The remembered tail counts only while the head still has a successor or is itself the tail.
    // If the list A, B, C was cut after A, A's link is null while the entry still names C, and
    // appending at C would lose the new nodes; the walk then starts at A again.
    if (memo && (memo->tail == list || list->link))
        last = memo->tail;
    // Needed even with a remembered tail, because other code may have linked further nodes behind
    // it directly, as new_return_statement does through the link field.
    while (last->link)
        last = last->link;
    last->link = more;
    if (more) {
        // A remembered list appended whole is now part of this one.
        if (append_memo_entry_t *inner = append_memo_of(more)) {
            // The same test as for the first list: the remembered tail of the appended list is
            // usable only if that list was not cut since. Its entry is cleared afterwards, as its
            // head now lies inside a longer list.
            if (inner->tail == more || more->link)
                last = inner->tail;
            *inner = append_memo_entry_t{};
        }
        while (last->link)
            last = last->link;
    }
    // A head without an entry takes over the entry with the smallest use stamp, that is, the one
    // used longest ago. The clock grows by one with each recorded append, so the stamps order the
    // entries by last use.
    append_memo_state_t &state = front().append_memo;
    if (!memo) {
        memo = &state.entries[0];
        for (append_memo_entry_t &m : state.entries)
            if (m.used < memo->used)
                memo = &m;
    }
    memo->head = list;
    memo->tail = last;
    memo->used = ++state.clock;
    // While no entry is set, a compile's final disposal of every tree skips
    // the search (node_append_forget_all clears them first).
    state.empty = false;
    refresh_memo_bits();
    return list;
}

// Gives the smallest i from 1 to 31 with value below 2 to the power i: 0 and 1 give 1, 7 gives 3,
// 8 gives 4. Negative values need the full 32 bits, and values of 2 to the power 31 or more are
// capped at 32 as well.
int bits_needed(long value)
{
    if (value < 0)
        return 32;
    for (int i = 1; i <= 31; i++)
        if (value < (1L << i))
            return i;
    return 32;
}

int bits_needed_u(unsigned long value)
{
    // The fewest bits, at least one, that hold the value, capped at 32.
    if (value >= (1UL << 31))
        return 32;
    // std::bit_width gives 0 for 0, so the small values are handled apart to keep the promise of
    // at least one bit. For 5 it gives 3.
    return value < 2 ? 1 : (int)std::bit_width(value);
}

// The second argument is the index of the highest bit, not a width: literal_node passes 31 for its
// 32-bit numbers.
vhdl_node_t *node_const_here(long value, int high_bit, vhdl_symbol_t *type)
{
    vhdl_node_t *n = node_new_at(KIND_CONSTANT_NODE, nullptr);
    set_const_node_type(n, type);
    set_const_node_bits(n, value);
    set_const_node_high(n, high_bit);
    return n;
}

// Collects the run of homonyms that share the first symbol's kind, in chain order. The run ends at
// the first symbol of another kind, so homonyms of the wanted kind behind it are not collected.
// The list is newly made for each call, and its user may free it without touching the symbols.
type_list_t *homonym_list(vhdl_symbol_t *symbol)
{
    if (!symbol)
        return nullptr;
    type_list_t *head = nullptr, **tail = &head;
    int kind = symbol->kind;
    for (vhdl_symbol_t *s = symbol; s && s->kind == kind; s = s->homonym) {
        *tail = type_list_new(s, nullptr);
        tail = &(*tail)->next;
    }
    return head;
}

// ---------------------------------------------------------------------------
// Names and references
// ---------------------------------------------------------------------------

vhdl_node_t *node_new_reference(vhdl_symbol_t *symbol)
{
    vhdl_node_t *n = node_new_at(KIND_STATE, nullptr);
    set_state_symbol(n, symbol);
    set_state_high(n, 0);
    set_state_low(n, 0);
    // An enumeration literal may belong to several types, so the node carries each visible meaning
    // for type checking to choose from. Symbols of other kinds get no overload list here.
    if (symbol && symbol->kind == KIND_ENUMERATION_LITERAL) {
        type_list_t *list = homonym_list(symbol);
        list = type_list_append(list, lookup_overloads(symbol->name, KIND_ENUMERATION_LITERAL));
        set_state_overloads(n, type_list_unique(list));
    }
    return n;
}

// Turns a declared symbol into the node kind that the grammar expects for it. The symbol must not
// be null, since its kind is read at once; node_from_name covers undeclared names. Kinds without a
// case of their own become plain references.
vhdl_node_t *node_from_symbol(vhdl_symbol_t *symbol)
{
    switch (symbol->kind) {
    case KIND_ALIAS: {
        // An alias is replaced by a copy of the tree it stands for, so each use owns its own
        // nodes. The fixed position is set to the lexer's current file and line around the copy,
        // and the former values are put back afterwards because an outer copy may be relying on
        // them.
        const vhdl_node_t *here = lex_position();
        int saved = front().node_fixed_position;
        uint16_t saved_file = front().node_fixed_file_id;
        int saved_line = front().node_fixed_line;
        front().node_fixed_position = 1;
        front().node_fixed_file_id = here->file_id;
        front().node_fixed_line = here->line;
        vhdl_node_t *copy = node_dup(alias_tree(symbol));
        front().node_fixed_position = saved;
        front().node_fixed_file_id = saved_file;
        front().node_fixed_line = saved_line;
        // The reference names the aliased object, whose type may differ from the one the alias was
        // declared with, so the alias's own type is recorded on the node.
        if (copy && copy->kind == KIND_STATE)
            set_state_alias_type(copy, alias_type(symbol));
        // An alias may have no tree, as the "_label_pointer" alias made by open_label_region. The
        // result is then an undefined name node rather than null, so callers can go on.
        if (!copy)
            copy = node_new_undefined(symbol->name);
        return copy;
    }
    case KIND_TYPE: {
        vhdl_node_t *n = node_new_at(KIND_TYPE, nullptr);
        set_type_mark_type(n, symbol);
        return n;
    }
    case KIND_SUBPROGRAM: {
        vhdl_node_t *n = node_new_at(KIND_FCALL, nullptr);
        set_call_callee(n, symbol);
        // The call starts with its full set of candidates: homonyms first, then the overloads made
        // visible by use clauses, reduced by profile as for operators. resolve_signature empties
        // this list again once a signature has picked one subprogram.
        type_list_t *list = homonym_list(symbol);
        list = type_list_append(list, lookup_overloads(symbol->name, KIND_SUBPROGRAM));
        set_call_candidates(n, type_list_drop_same_profile(type_list_unique(list)));
        return n;
    }
    case KIND_LABEL: {
        vhdl_node_t *n = node_new_at(KIND_LABEL, nullptr);
        set_label_node_symbol(n, symbol);
        return n;
    }
    case KIND_COMPONENT: {
        vhdl_node_t *n = node_new_at(KIND_INSTANCE, nullptr);
        set_instance_unit(n, symbol);
        return n;
    }
    default:
        return node_new_reference(symbol);
    }
}

// The text is duplicated, so the caller keeps ownership of its own string. A null text is
// accepted.
vhdl_node_t *node_new_undefined(const char *text)
{
    vhdl_node_t *n = node_new_at(KIND_UNDEFINED, nullptr);
    set_name_text(n, dup_string(text ? text : ""));
    return n;
}

// An undeclared name is not reported here. The caller gets an undefined name node and decides
// whether that is an error.
vhdl_node_t *node_from_name(const char *text)
{
    vhdl_symbol_t *s = lookup_name(text);
    return s ? node_from_symbol(s) : node_new_undefined(text);
}

vhdl_node_t *node_new_operator_name(const char *text)
{
    vhdl_node_t *n = node_new_undefined(text);
    // The text is looked up without creating a symbol. Only a name found in the operator function
    // scope changes kind; resolve_signature later refuses such a node with message 528.
    if (symbol_lookup(front().operator_function_scope, text, 0))
        n->kind = KIND_OPERATOR_NAME;
    return n;
}

// Enters the component's own existing scope instead of a new one, so names that follow are found
// among its declarations. A name that is not a component pushes nothing, so a pop is due only for
// names that are.
void push_component_region(vhdl_node_t *name)
{
    vhdl_symbol_t *s = name_symbol(name);
    if (!s || s->kind != KIND_COMPONENT)
        return;
    // Room must be made before the depth goes up, because the slot at the new depth is written
    // right after.
    scope_stack_room();
    scope_depth()++;
    scope_stack()[scope_depth()] = component_scope(s);
}

// ---------------------------------------------------------------------------
// Operators and ranges
// ---------------------------------------------------------------------------

vhdl_node_t *node_new_unary(int kind, vhdl_node_t *operand)
{
    vhdl_node_t *n = node_new_at(kind, operand);
    set_unary_operand(n, operand);
    // The candidates are gathered while the node is built, so they reflect what is visible at this
    // place in the source. With predefined_operations set the lookup is skipped and the node
    // carries no candidates.
    if (!front().predefined_operations)
        set_unary_candidates(n, operator_candidates(token_name(kind), KIND_SUBPROGRAM));
    return n;
}

vhdl_node_t *node_new_binary(vhdl_node_t *left, int kind, vhdl_node_t *right)
{
    // Lets the grammar use one action for a factor with or without an exponent: without one, the
    // operand passes through and no node is made.
    if (kind == TOK_POWER && !right)
        return left;
    vhdl_node_t *n = node_new_at(kind, nullptr);
    set_binary_left(n, left);
    set_binary_right(n, right);
    if (!front().predefined_operations)
        set_binary_candidates(n, operator_candidates(token_name(kind), KIND_SUBPROGRAM));
    return n;
}

vhdl_node_t *node_new_range(vhdl_node_t *left, int direction, vhdl_node_t *right)
{
    vhdl_node_t *n = node_new_at(KIND_RANGE, nullptr);
    set_range_left(n, left);
    set_range_direction(n, direction);
    set_range_right(n, right);
    check_no_unit_names(left);
    check_no_unit_names(right);
    return n;
}

// Attaches the type mark to a written range. Attribute ranges come back unchanged, without mark or
// flag, and a null range gives null. A mark that is not a type is reported with message 108, but
// the range is still returned, with a null mark.
vhdl_node_t *range_with_type_mark(vhdl_node_t *type_name, vhdl_node_t *range, int flag)
{
    if (!range)
        return nullptr;
    if (range->kind == KIND_ATTRIBUTE)
        return range;
    if (range->kind != KIND_RANGE)
        vhdl_internal("expected a range", range);
    vhdl_symbol_t *type = name_symbol(type_name);
    if (!is_type_symbol(type))
        vhdl_error_s(108, node_name(type_name), type_name ? type_name : lex_position());
    set_range_type_mark(range, is_type_symbol(type) ? type : nullptr);
    set_range_unconstrained(range, flag);
    return range;
}

// ---------------------------------------------------------------------------
// Literals
// ---------------------------------------------------------------------------

int hex_digit_value(int c)
{
    // A character that is no hex digit gives 0, just as the digit 0 does, so a caller cannot tell
    // the two apart by the result.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

namespace {

// Decimal text to a double, independent of the locale.
double read_decimal(const char *text)
{
    double x = 0;
    const char *end = text + strlen(text);
    // Text that from_chars cannot read as a number leaves x at 0, and characters after the number
    // are ignored.
    auto r = std::from_chars(text, end, x);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves x unchanged; decide the sign of the overflow.
        x = (text[0] == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    return x;
}

// Builds the aggregate for a string or bit string together with its possible types. For each
// enumeration type that has the literal '0' it makes one candidate array type with the range 0 to
// high, and type checking picks among them later. The aggregate takes over the elements; the type
// builder gets them just as a place for messages.
vhdl_node_t *array_literal(vhdl_node_t *elements, long high, int form, bool skip_character)
{
    type_list_t *candidates = nullptr, **tail = &candidates;
    for (vhdl_symbol_t *lit = lookup_name("'0'"); lit; lit = lit->homonym) {
        if (lit->kind != KIND_ENUMERATION_LITERAL)
            continue;
        vhdl_symbol_t *element = object_type(lit);
        // Bit string literals pass true here, which removes the character array from their
        // candidates; string literals keep it.
        if (skip_character && element && element == std_type_character())
            continue;
        *tail = type_list_new(new_constrained_array_type(0, TOK_TO, high, nullptr, element, type_array_agg(), elements),
                              nullptr);
        tail = &(*tail)->next;
    }
    vhdl_node_t *n = node_new_at(KIND_AGGREGATE, nullptr);
    set_aggregate_associations(n, elements);
    set_aggregate_source(n, form);
    set_unary_types(n, candidates);
    return n;
}

// An association without a formal, that is, a positional element. The character literal is looked
// up by name, so it can resolve to any of its overloads.
vhdl_node_t *element_of(const char *name) { return node_new_binary(nullptr, TOK_ARROW, node_from_name(name)); }

// The elements of one literal, made once per distinct character and copied
// after: every element of a literal is looked up in the same scopes at the
// same place, and a string of a million characters must not look each one
// up again. A first element that a copy would not replicate exactly (an
// alias stands in it) is made anew each time.
struct literal_elements_t {
    // One slot per byte value. The index is cast to unsigned char, as a plain char above 127 may
    // be negative.
    vhdl_node_t *made[256] = {};
    ~literal_elements_t()
    {
        // The stored elements are not part of the literal, since the caller gets a copy or a
        // freshly made element instead, so they are disposed here without touching the finished
        // tree.
        for (vhdl_node_t *n : made)
            node_dispose(n);
    }
    vhdl_node_t *of(char c)
    {
        char name[4] = {'\'', c, '\'', 0};
        vhdl_node_t *&first = made[(unsigned char)c];
        if (!first)
            first = element_of(name);
        return node_dup_is_replica(first) ? node_dup(first) : element_of(name);
    }
};

} // namespace

// Handles three kinds of text: strings, bit strings, and numbers for whatever remains. The base is
// read for bit strings alone. The array forms return an aggregate whose elements are chained by
// link in source order, so the first character has index 0.
vhdl_node_t *literal_node(const char *text, const char *base, const char *kind)
{
    if (strcmp(kind, "string") == 0) {
        vhdl_node_t *elements = nullptr, *last = nullptr;
        long count = 0;
        literal_elements_t made;
        for (const char *p = text; *p; p++, count++) {
            vhdl_node_t *e = made.of(*p);
            if (last)
                last->link = e;
            else
                elements = e;
            last = e;
        }
        // An empty string has the null range 0 to -1, yet it still gets one element, so the
        // aggregate is not left without an association.
        if (count == 0)
            elements = element_of("NUL");
        return array_literal(elements, count - 1, 1, false);
    }
    if (strcmp(kind, "bit_vector") == 0) {
        // Bits per digit: one for base 2, three for base 8, and four for every other base. In base
        // 8 the text 17 gives the elements 0 0 1 1 1 1, a count of 6 and the range 0 to 5.
        int bits = strcmp(base, "2") == 0 ? 1 : strcmp(base, "8") == 0 ? 3 : 4;
        vhdl_node_t *elements = nullptr, *last = nullptr;
        long count = 0;
        literal_elements_t made;
        for (const char *p = text; *p; p++) {
            int v = hex_digit_value((unsigned char)*p);
            // The high bit of each digit comes first, so the leftmost bit of the leftmost digit
            // gets index 0.
            for (int b = bits - 1; b >= 0; b--, count++) {
                vhdl_node_t *e = made.of(((v >> b) & 1) ? '1' : '0');
                if (last)
                    last->link = e;
                else
                    elements = e;
                last = e;
            }
        }
        return array_literal(elements, count - 1, 2, true);
    }
    // The number is clamped to plus or minus 2147483647, and the status tells what was lost: 1 too
    // large, 2 too small, 3 a real whose fraction was dropped, 0 otherwise. So 3000000000 is kept
    // as 2147483647 with status 1, and the real 2.5 as 2 with status 3. Clamping comes before the
    // conversion to long, which is undefined for doubles out of its range.
    double x = read_decimal(text);
    long value;
    int status;
    if (x > 2147483647.0) {
        value = 2147483647;
        status = 1;
    } else if (x < -2147483647.0) {
        value = -2147483647;
        status = 2;
    } else {
        double down = floor(x);
        value = (long)down;
        status = (strcmp(kind, "real") == 0 && down != x) ? 3 : 0;
    }
    bool real = strcmp(kind, "real") == 0;
    vhdl_node_t *n = node_const_here(value, 31, real ? type_universal_real() : type_universal_integer());
    set_const_node_status(n, status);
    return n;
}

// Turns a number and a unit into a product, so 5 ns becomes 5 times the reference to ns. The
// number must be a single constant of universal type. In both error cases the unit is disposed and
// the number is returned alone, so the expression can still be completed.
vhdl_node_t *physical_literal(vhdl_node_t *number, vhdl_node_t *unit)
{
    bool plain = number && number->kind == KIND_CONSTANT_NODE && !number->next &&
                 (const_node_type(number) == type_universal_integer() || const_node_type(number) == type_universal_real());
    if (!plain) {
        vhdl_error(127, number ? number : lex_position());
        node_dispose(unit);
        return number;
    }
    vhdl_symbol_t *s = name_symbol(unit);
    if (s && s->kind == KIND_PHYSICAL_UNIT) {
        // The number takes the unit's physical type before the product is built, so the
        // multiplication is no longer one of a universal number.
        set_const_node_type(number, unit_type(s));
        return node_new_binary(number, TOK_STAR, unit);
    }
    vhdl_error_s(125, node_name(unit), unit ? unit : lex_position());
    node_dispose(unit);
    return number;
}

// ---------------------------------------------------------------------------
// Anonymous types
// ---------------------------------------------------------------------------

vhdl_symbol_t *new_anonymous_subtype(vhdl_node_t *range, int direction, long left, long right, vhdl_symbol_t *base)
{
    // The counter makes the name unique, so the lookup below creates a new symbol instead of
    // finding an earlier type.
    front().anonymous_name_counter++;
    char name[512];
    // The base name is cut to 400 characters so that the counter at the end fits into the buffer.
    // If a long name pushed the counter out, two types would get the same name, and the second
    // would overwrite the first.
    snprintf(name, sizeof name, ">%s>%.400s$$%d", library_name(), base && base->name ? base->name : "",
             front().anonymous_name_counter);
    vhdl_symbol_t *s = symbol_lookup(declaration_scope(), name, 1);
    s->kind = KIND_TYPE;
    set_type_class_code(s, base ? type_class_code(base) : 0);
    set_type_range(s, range);
    set_type_range_copy(s, nullptr);
    // The direction is packed into one half of a word that the type shares with other small
    // values; the rest of that word starts at zero.
    set_type_halves(s, word_set_half(0, 0, direction));
    set_type_left(s, left);
    set_type_right(s, right);
    set_type_base(s, base);
    return s;
}

// Makes an array type from an index subtype and an element type. It uses the same counter as the
// anonymous subtypes, but one dollar sign before the number where those have two, so the two sorts
// of names stay apart.
vhdl_symbol_t *new_anonymous_array_type(vhdl_symbol_t *index, vhdl_symbol_t *element, vhdl_symbol_t *base)
{
    front().anonymous_name_counter++;
    char name[512];
    if (base)
        snprintf(name, sizeof name, ">%s>%.400s$%d", library_name(), base->name ? base->name : "",
                 front().anonymous_name_counter);
    else
        snprintf(name, sizeof name, ">%s>$%d", library_name(), front().anonymous_name_counter);
    vhdl_symbol_t *s = symbol_lookup(declaration_scope(), name, 1);
    s->kind = KIND_TYPE;
    set_type_class_code(s, CLASS_ARRAY);
    set_type_element(s, element);
    set_type_index_subtype(s, index);
    set_type_halves(s, 0);
    // A type without a base becomes its own base, which is the end mark that base_of looks for.
    set_type_base(s, base ? base : s);
    return s;
}

vhdl_symbol_t *new_constrained_array_type(long left, int direction, long right, vhdl_node_t *range,
                                          vhdl_symbol_t *element, vhdl_symbol_t *base, const vhdl_node_t *position)
{
    // With a range tree the bounds are not evaluated yet, so there is nothing to compare. The
    // check covers callers that pass plain numbers, such as array_literal.
    if (!range && base) {
        vhdl_symbol_t *index = type_index_subtype(base);
        // Only bounds already evaluated constrain: an index whose range
        // still waits for generics or parameters holds no bounds yet.
        if (index && index->kind == KIND_TYPE && type_unconstrained(index) == 0 && !type_range(index) &&
            type_class_code(index) >= CLASS_ENUMERATED) {
            long a = type_left(index), b = type_right(index);
            // The index bounds are put in ascending order first, as the index may itself run
            // downwards. With an index of 0 to 7, the range 0 to 8 fails because 8 is above 7,
            // while the null range 0 to -1 passes. The error does not stop the type from being
            // built.
            long low = a < b ? a : b, high = a < b ? b : a;
            bool outside = direction == TOK_TO ? (left < low || right > high) : (left > high || right < low);
            if (outside)
                vhdl_error(128, position ? position : lex_position());
        }
    }
    // The bounds are literals of the array's index type: an index of an
    // enumeration keeps it, so that its literals still index the array.
    vhdl_symbol_t *index_base = type_universal_integer();
    vhdl_symbol_t *index = base ? type_index_subtype(base) : nullptr;
    if (index && index->kind == KIND_TYPE && type_class_code(index) == CLASS_ENUMERATED) {
        // Goes down to the root enumeration type, so that literals outside the index subtype still
        // have the right type. The limit of 10000 steps ends a chain that loops.
        index_base = index;
        for (int guard = 0; guard < 10000 && type_base(index_base) && type_base(index_base) != index_base; guard++)
            index_base = type_base(index_base);
    }
    return new_anonymous_array_type(new_anonymous_subtype(range, direction, left, right, index_base), element,
                                    base);
}

// ---------------------------------------------------------------------------
// Declarations
// ---------------------------------------------------------------------------

vhdl_node_t *node_new_declaration(vhdl_symbol_t *symbol, vhdl_node_t *initial, int mode)
{
    // An object's initial value is stored as an assignment to the object itself, so later steps
    // can treat it like any other assignment.
    vhdl_node_t *n = node_new_at(KIND_DECLARATION, nullptr);
    set_decl_symbol(n, symbol);
    set_decl_mode(n, mode);
    // These kinds hold no value of their own, so the declaration goes back without an assignment,
    // and an initial value passed along is not attached.
    if (!symbol || symbol->kind == KIND_RECORD_ELEMENT || symbol->kind == KIND_TYPE || symbol->kind == KIND_SUBPROGRAM)
        return n;
    vhdl_node_t *assign = node_new_at(TOK_ASSIGN, nullptr);
    set_assign_target(assign, node_new_reference(symbol));
    if (initial) {
        set_assign_value(assign, initial);
        set_decl_init_written(n, 1);
    } else {
        // Every remaining object gets a value: without a written one, the default of its type is
        // used, and for an alias the type comes from the alias. The init_written mark keeps the
        // two cases apart for later checks.
        vhdl_symbol_t *type = symbol->kind == KIND_ALIAS ? alias_type(symbol) : object_type(symbol);
        set_assign_value(assign, default_init_value(type, n));
        set_decl_init_written(n, 0);
    }
    set_decl_init(n, assign);
    return n;
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

vhdl_node_t *node_new_assignment(vhdl_node_t *target, vhdl_node_t *value)
{
    // An unaffected value means that nothing is assigned, so no statement is made. Both trees are
    // consumed and the result is null, which callers have to expect, as new_return_statement does.
    if (value && value->kind == KIND_UNAFFECTED) {
        node_dispose(target);
        node_dispose(value);
        return nullptr;
    }
    vhdl_node_t *n = node_new_at(TOK_ASSIGN, nullptr);
    set_assign_target(n, target);
    set_assign_value(n, value);
    return n;
}

namespace {
// Walk state: the value being searched, which must not count as a hit itself, and the tristate
// node found inside it.
struct find_tristate_t {
    vhdl_node_t *whole;
    vhdl_node_t *found;
};
bool is_inner_tristate(vhdl_node_t *n, void *arg)
{
    find_tristate_t *f = (find_tristate_t *)arg;
    if (n != f->whole && n->kind == KIND_TRISTATE) {
        f->found = n;
        return true;
    }
    return false;
}
} // namespace

vhdl_node_t *new_signal_assignment(vhdl_node_t *target, vhdl_node_t *value)
{
    if (!check_signal_target(target)) {
        node_dispose(target);
        node_dispose(value);
        return nullptr;
    }
    find_tristate_t f = {value, nullptr};
    // A tristate may be the whole value, but not an operand deeper in an expression, so the search
    // runs only when the top node is something else. The message uses a node inside the value and
    // must therefore come before the value is disposed.
    if (value && value->kind != KIND_TRISTATE && node_walk_any(value, is_inner_tristate, &f)) {
        vhdl_error(129, f.found);
        node_dispose(target);
        node_dispose(value);
        return nullptr;
    }
    // Refused here with a message, because node_new_assignment would otherwise drop the statement
    // silently.
    if (value && value->kind == KIND_UNAFFECTED) {
        vhdl_error(129, value);
        node_dispose(target);
        node_dispose(value);
        return nullptr;
    }
    return node_new_assignment(target, value);
}

// Takes ownership of both trees, and returns null when the target may not be assigned or when the
// value is unaffected.
vhdl_node_t *new_variable_assignment(vhdl_node_t *target, vhdl_node_t *value)
{
    if (!check_variable_target(target)) {
        node_dispose(target);
        node_dispose(value);
        return nullptr;
    }
    return node_new_assignment(target, value);
}

vhdl_node_t *new_if_statement(vhdl_node_t *condition, vhdl_node_t *then_part, vhdl_node_t *elsif_chain,
                              vhdl_node_t *else_part)
{
    // Without a condition there is no statement to build; the other parts are freed, since
    // ownership passed to this function.
    if (!condition) {
        node_dispose(then_part);
        node_dispose(elsif_chain);
        node_dispose(else_part);
        return nullptr;
    }
    vhdl_node_t *n = node_new_at(KIND_IF_STATEMENT, condition);
    set_if_condition(n, condition);
    set_if_then_part(n, then_part);
    set_if_else_part(n, elsif_chain);
    // The elsif branches are nested if statements, each the else part of the one before. For if a,
    // elsif b, elsif c, the walk ends at the node of c, and the final else belongs there; hung on
    // the first node it would replace the whole chain.
    vhdl_node_t *last = n;
    while (if_else_part(last) && if_else_part(last)->kind == KIND_IF_STATEMENT)
        last = if_else_part(last);
    if (else_part) {
        if (if_else_part(last))
            node_dispose(else_part); // cannot happen: the chain ends without an else
        else
            set_if_else_part(last, else_part);
    }
    return n;
}

// Builds the case node and checks where others stands. The target argument is not stored: its
// presence sets the form mark and selects messages 130 and 132 instead of 131 and 133.
vhdl_node_t *new_case_statement(vhdl_node_t *selector, vhdl_node_t *alternatives, vhdl_node_t *target)
{
    vhdl_node_t *n = node_new_at(KIND_CASE_STATEMENT, selector);
    set_case_selector(n, selector);
    set_case_alternatives(n, alternatives);
    set_case_statement_form(n, target ? 1 : 0);
    for (vhdl_node_t *alt = alternatives; alt; alt = alt->link) {
        vhdl_node_t *choices = alt->kind == KIND_WHEN || alt->kind == KIND_DC_CASE ? when_choices(alt) : nullptr;
        for (vhdl_node_t *c = choices; c; c = c->link) {
            if (c->kind != KIND_OTHERS_CHOICE)
                continue;
            // Two separate rules: others must stand in the last alternative, and it must be that
            // alternative's single choice. In "when a | others" the first choice has a successor,
            // so the second rule reports it. One choice can break both rules and get both
            // messages.
            if (alt->link)
                vhdl_error(target ? message_number<0>(130) : message_number<0>(131), c);
            if (choices->link || c != choices)
                vhdl_error(target ? message_number<0>(132) : message_number<0>(133), c);
        }
    }
    return n;
}

vhdl_node_t *new_case_alternative(vhdl_node_t *choices, vhdl_node_t *statements)
{
    vhdl_node_t *n = node_new_at(KIND_WHEN, choices);
    set_when_choices(n, choices);
    set_when_body(n, statements);
    return n;
}

namespace {
struct signal_refs_t {
    vhdl_node_t *list;
};
// Returns false for each node so that the walk goes on through the whole tree. A signal that is
// read twice is therefore listed twice.
bool collect_signal_ref(vhdl_node_t *n, void *arg)
{
    if (n->kind == KIND_STATE && state_symbol(n) && state_symbol(n)->kind == KIND_SIGNAL) {
        signal_refs_t *r = (signal_refs_t *)arg;
        vhdl_node_t *copy = node_new_at(KIND_STATE, n);
        // The payload is copied word by word, which leaves the copy pointing at the overload list
        // of the first node. The next step gives it a list of its own, so freeing one node's list
        // does not take away the other's.
        for (int i = 0; i < 8; i++)
            copy->w[i] = n->w[i];
        set_state_overloads(copy, type_list_copy(state_overloads(n)));
        r->list = node_append(r->list, copy);
    }
    return false;
}
} // namespace

vhdl_node_t *new_wait_statement(vhdl_node_t *sensitivity, vhdl_node_t *condition)
{
    // A wait without a sensitivity list waits on the signals its condition reads: "wait until clk
    // = '1' and en" gets clk and en. The list holds copies, as the condition keeps its own nodes.
    // The checks below apply to derived lists too.
    if (!sensitivity) {
        signal_refs_t refs = {nullptr};
        node_walk_any(condition, collect_signal_ref, &refs);
        sensitivity = refs.list;
    }
    check_static_signal_names(sensitivity);
    check_readable(sensitivity);
    vhdl_node_t *n = node_new_at(KIND_WAIT, nullptr);
    set_wait_signals(n, sensitivity);
    set_wait_condition(n, condition);
    return n;
}

// Compares the name after an end with the opening name and frees both, so the caller must not use
// them afterwards. No closing name is fine; a closing name where nothing was named at the start is
// an error.
void check_end_name(char *name, char *closing, int kind)
{
    if (closing && (!name || ident_compare(name, closing) != 0))
        vhdl_error_ss(116, token_name(kind), token_name(kind), lex_position());
    free_if_set(name);
    free_if_set(closing);
}

// ---------------------------------------------------------------------------
// Labels, loops and exits
// ---------------------------------------------------------------------------

vhdl_node_t *new_label(const char *name, vhdl_node_t *statement, int kind)
{
    vhdl_node_t *n = node_new_at(KIND_LABEL, nullptr);
    vhdl_symbol_t *s;
    if (name) {
        int saved = entity_names_first();
        // For labels outside a process, before elaboration has started, the entity_names_first
        // setting is switched on just for this declaration, and its former value is put back right
        // after.
        if (!in_process() && !front().elaboration_started)
            entity_names_first() = 1;
        s = declare_symbol(name, KIND_LABEL);
        entity_names_first() = saved;
    } else {
        char generated[32];
        // A statement without a label still gets a symbol. The number comes from the counter that
        // also names anonymous types, so no two generated labels are equal.
        snprintf(generated, sizeof generated, "_%d", front().anonymous_name_counter++);
        s = declare_symbol(generated, KIND_LABEL);
    }
    // Remembered for open_label_region and begin_block_statement, which give the label its scope.
    // They have to run before another label is created.
    front().current_label = s;
    set_label_construct(s, kind);
    set_label_scope(s, nullptr);
    set_label_node_symbol(n, s);
    set_label_node_statement(n, statement);
    return n;
}

// Opens the scope of the label that new_label made last. The "_label_pointer" alias put into it
// leads from the scope back to the label, which is how loops and exits without a written label
// find their target.
void open_label_region()
{
    if (!front().current_label)
        vhdl_internal("current label ???", lex_position());
    scope_push();
    set_label_scope(front().current_label, current_scope());
    vhdl_symbol_t *pointer = symbol_lookup(current_scope(), "_label_pointer", 1);
    if (!pointer)
        vhdl_internal("cant find label pointer", lex_position());
    pointer->kind = KIND_ALIAS;
    set_alias_target(pointer, front().current_label);
    set_alias_tree(pointer, nullptr);
}

vhdl_node_t *declare_loop_parameter(char *name, int kind, vhdl_node_t *range)
{
    // The region must be open before the parameter is declared, so that the parameter is local to
    // the loop and disappears with its scope. The matching scope_pop is in new_loop_statement.
    open_label_region();
    vhdl_symbol_t *s = declare_symbol(name, kind);
    set_object_class_word(s, KIND_CONSTANT);
    // The pair of parameter and range is the form by which new_loop_statement recognises a for
    // loop.
    vhdl_node_t *pair = node_new_binary(node_new_reference(s), TOK_ARROW, range);
    type_list_t *types = type_check_expr(0, range);
    // The parameter gets a definite type only if the range has exactly one and it did not fail;
    // otherwise it gets the overload marker type.
    vhdl_symbol_t *type = (types && !types->next && types->item != type_tc_fail()) ? types->item : type_overload();
    type_list_free(types);
    set_object_type(s, type);
    free_if_set(name);
    return pair;
}

// The scheme decides the loop: none gives a plain loop, a parameter and range pair gives a for
// loop, and anything else is the condition of a while loop. The scheme and the closing name are
// consumed.
vhdl_node_t *new_loop_statement(vhdl_node_t *scheme, vhdl_node_t *body, int labelled, char *closing)
{
    vhdl_node_t *loop;
    if (!scheme) {
        loop = node_new_at(KIND_PLAIN_LOOP, nullptr);
    } else if (scheme->kind == TOK_ARROW) {
        vhdl_node_t *parameter = assoc_formal(scheme);
        vhdl_node_t *range = assoc_actual(scheme);
        if (!parameter || parameter->kind != KIND_STATE)
            vhdl_internal("Ilegal loop counter", scheme);
        if (!range || (range->kind != KIND_RANGE && range->kind != KIND_ATTRIBUTE))
            vhdl_internal("Ilegal loop range", scheme);
        loop = node_new_at(KIND_FOR_LOOP, nullptr);
        // The operator packages' loops run over their operands' bits, which
        // the width limits already bound: a table indexed by a signal may
        // have more bits than a loop of the design's own may iterate.
        // So are the loops of the built-in libraries' functions (the
        // logic operators of std_logic_vector), which run over their
        // arguments' bits.
        const char *libraries = front().library_directory;
        bool built_in = libraries && node_file(scheme) && is_user_library_file(libraries, node_file(scheme)) == 0;
        set_loop_sized_by_operands(loop, front().predefined_operations || built_in ? 1 : 0);
        // The loop gets a new reference and a copy of the range, since the whole pair is disposed
        // right after.
        set_loop_parameter(loop, node_new_reference(state_symbol(parameter)));
        set_loop_range(loop, node_dup(range));
        node_dispose(scheme);
    } else {
        loop = node_new_at(KIND_WHILE_LOOP, nullptr);
        set_loop_condition(loop, scheme);
    }
    set_loop_body(loop, body);
    set_loop_label_symbol(loop, nullptr);
    // A loop without a label region is returned bare. No scope was opened for it, so none is
    // popped.
    if (!labelled) {
        free_if_set(closing);
        return loop;
    }
    // The label must be fetched before scope_pop, because the alias that leads to it lives in the
    // scope about to be closed. The result is a label node wrapped around the loop.
    vhdl_symbol_t *pointer = symbol_lookup(current_scope(), "_label_pointer", 0);
    if (!pointer)
        vhdl_internal("LOOP default label not found", lex_position());
    vhdl_symbol_t *label = alias_target(pointer);
    set_loop_label_symbol(loop, label);
    if (closing && ident_compare(label->name, closing) != 0)
        vhdl_error_ss(134, "Loop", "Loop", lex_position());
    free_if_set(closing);
    scope_pop();
    vhdl_node_t *n = node_new_at(KIND_LABEL, loop);
    set_label_node_symbol(n, label);
    set_label_node_statement(n, loop);
    return n;
}

vhdl_node_t *new_exit_statement(char *label_name, vhdl_node_t *condition, int exit_flag)
{
    vhdl_symbol_t *label = nullptr;
    // The exit flag separates two uses. With 1, a written exit, the label must be that of a for
    // loop, or message 136 is given. With 0, as new_return_statement calls it, the label names the
    // end of a subprogram body, and its absence is an internal error. The name is freed here, so
    // callers pass a copy they own.
    if (label_name) {
        label = lookup_name(label_name);
        if (exit_flag == 1) {
            if (!label || label->kind != KIND_LABEL || label_construct(label) != KIND_FOR_LOOP)
                vhdl_error(136, lex_position());
        } else if (!label) {
            vhdl_internal("RETURN default label not found", lex_position());
        }
        free(label_name);
    } else {
        // An exit without a label leaves the loop whose region is open. If there is none, message
        // 135 is given, the condition is freed and the result is null.
        vhdl_symbol_t *pointer = current_scope() ? symbol_lookup(current_scope(), "_label_pointer", 0) : nullptr;
        if (!pointer) {
            vhdl_error(135, lex_position());
            node_dispose(condition);
            return nullptr;
        }
        label = alias_target(pointer);
    }
    vhdl_node_t *n = node_new_at(KIND_LEAVE, nullptr);
    set_leave_label(n, label);
    set_leave_condition(n, condition);
    set_leave_is_next(n, 0);
    set_leave_is_exit(n, exit_flag);
    return n;
}

vhdl_node_t *new_next_statement(char *label_name, vhdl_node_t *condition)
{
    vhdl_symbol_t *label;
    if (label_name) {
        label = lookup_name(label_name);
        if (!label || label->kind != KIND_LABEL || label_construct(label) != KIND_FOR_LOOP)
            vhdl_error(137, lex_position());
        free(label_name);
    } else {
        // The "_next" symbol is created on first use, so several next statements without a label
        // in one scope share the same target.
        label = symbol_lookup(current_scope(), "_next", 1);
    }
    vhdl_node_t *n = node_new_at(KIND_LEAVE, nullptr);
    set_leave_label(n, label);
    set_leave_condition(n, condition);
    set_leave_is_next(n, 1);
    set_leave_is_exit(n, 0);
    return n;
}

vhdl_node_t *new_return_statement(vhdl_node_t *expression)
{
    // The alias points at the subprogram being analysed. When it is missing, the return stands
    // outside any subprogram.
    vhdl_symbol_t *pointer = lookup_name("_return_pointer");
    if (!pointer) {
        vhdl_error(138, lex_position());
        node_dispose(expression);
        return nullptr;
    }
    vhdl_symbol_t *sub = alias_target(pointer);
    if (!sub || sub->kind != KIND_SUBPROGRAM)
        vhdl_internal("Illegal return_pointer", lex_position());
    // A value in a procedure is reported and dropped, and a missing value in a function is just
    // reported. Either way the jump is still built, so the flow of control stays as written.
    bool is_function = subprogram_is_function(sub) != 0;
    if (expression && !is_function) {
        vhdl_error(109, expression);
        node_dispose(expression);
        expression = nullptr;
    } else if (!expression && is_function) {
        vhdl_error(110, lex_position());
    }
    // The label uses the full symbol name, while the result variable uses the plain one. For
    // "$$3$f" the jump goes to "_LABEL:$$3$f" and the value goes to "$f".
    std::string label = std::string("_LABEL:") + sub->name;
    if (expression) {
        // "$$3$f" names the third overload of f; its result variable is "$f".
        const char *plain = sub->name;
        if (plain[0] == '$' && plain[1] == '$') {
            plain += 2;
            while (is_digit_char((unsigned char)*plain))
                plain++;
            if (*plain == '$')
                plain++;
        }
        std::string result = std::string("$") + plain;
        vhdl_symbol_t *var = lookup_name(result.c_str());
        if (var) {
            // Returning a value takes two linked statements: the assignment to the result
            // variable, marked as a return, and then the jump to the end of the body. The caller
            // receives the head of this chain and has to keep the link.
            vhdl_node_t *assign = node_new_assignment(node_new_reference(var), expression);
            if (assign) {
                assign->kind = KIND_RETURN;
                assign->link = new_exit_statement(dup_string(label.c_str()), nullptr, 0);
            }
            return assign;
        }
        node_dispose(expression);
    }
    return new_exit_statement(dup_string(label.c_str()), nullptr, 0);
}

vhdl_node_t *end_generate_statement(vhdl_node_t *scheme, vhdl_node_t *declarations, vhdl_node_t *statements,
                                    vhdl_node_t *label_node, char *closing)
{
    vhdl_symbol_t *label = label_node ? label_node_symbol(label_node) : nullptr;
    // Must happen before scope_pop below, while the generate's own scope is still the current one.
    if (label)
        set_label_scope(label, current_scope());
    // Declarations are put before statements, so that whoever walks the body meets an object
    // before its uses. The joined list goes to the then part of an if scheme or to the body of a
    // loop scheme; with no scheme it is freed and the result is null.
    vhdl_node_t *body = node_append(declarations, statements);
    if (scheme && scheme->kind == KIND_IF_STATEMENT) {
        set_if_then_part(scheme, node_append(if_then_part(scheme), body));
        set_if_label(scheme, label);
    } else if (scheme) {
        set_loop_body(scheme, node_append(loop_body(scheme), body));
        set_loop_label_symbol(scheme, label);
    } else {
        node_dispose(body);
    }
    scope_pop();
    if (closing && (!label || ident_compare(label->name, closing) != 0))
        vhdl_error_ss(134, "Generate", "Generate", lex_position());
    free_if_set(closing);
    node_dispose(label_node);
    return scheme;
}

// ---------------------------------------------------------------------------
// Blocks and configurations
// ---------------------------------------------------------------------------

void begin_block_statement(const char *label, vhdl_node_t *guard)
{
    // Just the label symbol is needed at this point, and it stays reachable as the current label,
    // so the node is disposed at once. new_block_statement makes the node again from the name.
    node_dispose(new_label(label, nullptr, KIND_BLOCK));
    vhdl_symbol_t *s = front().current_label;
    scope_push();
    set_label_scope(s, current_scope());
    if (guard) {
        // A guarded block has an implicit boolean signal named guard. It is declared inside the
        // block's scope, so statements of the block find it and nested blocks can have their own.
        vhdl_symbol_t *g = declare_symbol("guard", KIND_SIGNAL);
        set_object_kind_and_mode(g, word_set_half(0, 0, SIGNAL_KIND_GUARD));
        set_object_type(g, std_type_boolean());
    }
}

vhdl_node_t *new_block_statement(char *label, vhdl_node_t *guard, vhdl_node_t *generics, vhdl_node_t *ports,
                                 vhdl_node_t *declarations, vhdl_node_t *statements, char *closing)
{
    vhdl_node_t *map = nullptr;
    if (ports || generics) {
        map = node_new_at(KIND_BLOCK_MAP, nullptr);
        if (ports) {
            // The left side holds the interface declarations and the right side the written map,
            // which is matched against them.
            set_map_port_interface(map, binary_left(ports));
            set_map_ports(map, port_map_associations(binary_left(ports), binary_right(ports), lex_position(), 0));
            // The interface and the map now belong to the block map. Emptying both slots makes the
            // disposal free the pair node alone; otherwise the lists would go with it.
            binary_left_slot(ports) = binary_right_slot(ports) = nullptr;
            node_dispose(ports);
        }
        if (generics) {
            set_map_generic_interface(map, binary_left(generics));
            set_map_generics(map, generic_map_associations(binary_left(generics), binary_right(generics), 0));
            binary_left_slot(generics) = binary_right_slot(generics) = nullptr;
            node_dispose(generics);
        }
    }
    vhdl_node_t *list = node_append(declarations, statements);
    vhdl_node_t *guard_node = nullptr;
    if (guard) {
        guard_node = node_new_at(KIND_BLOCK_GUARD, guard);
        set_guard_expression(guard_node, guard);
        // The guard signal lives in the block's scope, so it has to be looked up before that scope
        // is popped.
        set_guard_signal(guard_node, symbol_lookup(current_scope(), "guard", 0));
    }
    check_unfinished_declarations(current_scope());
    scope_pop();
    vhdl_node_t *n = node_new_at(KIND_BLOCK, nullptr);
    // The label belongs to the enclosing region and is looked up after the pop, where a
    // declaration of the same name inside the block cannot hide it.
    set_block_label_node(n, node_from_name(label));
    set_block_map(n, map);
    set_block_items(n, list);
    set_block_guard(n, guard_node);
    if (closing && ident_compare(label, closing) != 0)
        vhdl_error_ss(134, "Block", "Block", lex_position());
    free_if_set(label);
    free_if_set(closing);
    return n;
}

// Builds a component specification when instances are given, and a block configuration otherwise.
// The first needs a component name, the second an architecture or a label. On a wrong name all
// four trees are freed, the result is null and no scope is popped.
vhdl_node_t *new_configuration_specification(vhdl_node_t *instances, vhdl_node_t *name, vhdl_node_t *binding,
                                             vhdl_node_t *items)
{
    vhdl_symbol_t *s = name_symbol(name);
    bool ok = true;
    if (!s) {
        vhdl_error_s(203, name ? node_name(name) : "", name ? name : lex_position());
        ok = false;
    } else if (!instances) {
        if (s->kind != KIND_ARCHITECTURE && s->kind != KIND_LABEL) {
            vhdl_error(106, name);
            ok = false;
        }
    } else if (s->kind != KIND_COMPONENT) {
        vhdl_error_ss(101, node_name(name), "Component", name);
        ok = false;
    }
    if (!ok) {
        node_dispose(instances);
        node_dispose(name);
        node_dispose(binding);
        node_dispose(items);
        return nullptr;
    }
    scope_pop();
    vhdl_node_t *kept = nullptr;
    // The name node itself is turned into the specification, so its payload is wiped. The third
    // field of a label node is saved and detached first, since the wipe would lose it.
    if (name->kind == KIND_LABEL) {
        kept = label_node_third(name);
        set_label_node_third(name, nullptr);
    }
    node_clear_payload(name);
    name->kind = KIND_SPECIFICATION;
    set_spec_target_kind(name, instances ? KIND_COMPONENT : KIND_BLOCK);
    set_spec_unit(name, s);
    set_spec_label_third(name, kept);
    set_spec_instances(name, instances);
    set_spec_binding(name, binding);
    // A single nested specification is only a wrapper here: its items are copied up one level and
    // the wrapper is disposed. A list of several items is kept as it is.
    if (instances && items && items->kind == KIND_SPECIFICATION && !items->link) {
        set_spec_items(name, node_dup(spec_items(items)));
        node_dispose(items);
    } else {
        set_spec_items(name, items);
    }
    if (binding) {
        // The maps are matched against the entity's generics and ports when the binding leads to
        // an entity. Otherwise they are processed with no interface to match.
        vhdl_symbol_t *entity = aspect_entity(binding);
        bool is_entity = entity && entity->kind == KIND_ENTITY;
        set_aspect_generic_map(binding, generic_map_associations(is_entity ? entity_generics(entity) : nullptr,
                                                        aspect_generic_map(binding), 0));
        set_aspect_port_map(binding, port_map_associations(is_entity ? entity_ports(entity) : nullptr,
                                                     aspect_port_map(binding), binding, 0));
        if (binding->kind == KIND_ENTITY_ASPECT) {
            // The items move from the binding to the specification. The binding's field is cleared
            // so that the list does not have two owners.
            set_spec_items(name, node_append(spec_items(name), aspect_items(binding)));
            set_aspect_items(binding, nullptr);
        }
    }
    return name;
}

// ---------------------------------------------------------------------------
// Signatures
// ---------------------------------------------------------------------------

int check_type_marks(vhdl_node_t *names)
{
    // Goes through the whole list, so each bad mark gets its own message 108; the result tells
    // whether there was at least one.
    int reported = 0;
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_symbol_t *s = name_symbol(n);
        if (!is_type_symbol(s)) {
            vhdl_error_s(108, node_name(n), n);
            reported = 1;
        }
    }
    return reported;
}

// Compares the parameter and result types of a subprogram with a signature, through their base
// types, so a parameter of a subtype matches a mark naming its base. The output is written on a
// match and left alone otherwise; when called for several candidates it holds the last match. A
// null signature matches a procedure without parameters.
int signature_matches(vhdl_symbol_t *subprogram, vhdl_symbol_t **out, vhdl_node_t *signature)
{
    vhdl_node_t *params = signature ? signature_types(signature) : nullptr;
    vhdl_node_t *ret = signature ? signature_return(signature) : nullptr;
    subprogram_build_body(subprogram);
    vhdl_node_t *result = subprogram_result(subprogram);
    vhdl_symbol_t *result_type = nullptr;
    if (result && decl_symbol(result))
        result_type = object_type(decl_symbol(result));
    // A signature with a return type fits functions only, and one without fits procedures only.
    if ((ret != nullptr) != (result_type != nullptr))
        return 0;
    if (ret && base_of(name_symbol(ret)) != base_of(result_type))
        return 0;
    vhdl_node_t *p = params;
    // Parameters and marks advance together. Entries without a typed object are passed over
    // without using up a mark. Too few marks fail inside the loop, and marks left over fail after
    // it.
    for (vhdl_node_t *d = subprogram_parameters(subprogram); d; d = d->link) {
        vhdl_symbol_t *obj = d->kind == KIND_DECLARATION ? decl_symbol(d) : nullptr;
        vhdl_symbol_t *type = obj ? object_type(obj) : nullptr;
        if (!type)
            continue;
        if (!p || base_of(name_symbol(p)) != base_of(type))
            return 0;
        p = p->link;
    }
    if (p)
        return 0;
    if (out)
        *out = subprogram;
    return 1;
}

// Picks the one overload that a signature names and returns a node for it. The signature is
// consumed on each path that receives one. On errors the name comes back unchanged; on success it
// is disposed and replaced.
vhdl_node_t *resolve_signature(vhdl_node_t *name, vhdl_node_t *signature, int required)
{
    if (name && name->kind == KIND_OPERATOR_NAME) {
        vhdl_error_s(528, name_text(name), name);
        node_dispose(signature);
        return name;
    }
    vhdl_symbol_t *s = name_symbol(name);
    if (signature) {
        // Parameter marks and return mark are both checked before giving up, so all wrong names
        // are reported in one go.
        int bad = check_type_marks(signature_types(signature));
        if (signature_return(signature))
            bad |= check_type_marks(signature_return(signature));
        if (bad) {
            node_dispose(signature);
            return name;
        }
        if (!s || (s->kind != KIND_SUBPROGRAM && s->kind != KIND_ENUMERATION_LITERAL)) {
            vhdl_error(295, name ? name : lex_position());
            node_dispose(signature);
            return name;
        }
        vhdl_symbol_t *chosen = nullptr;
        if (s->kind == KIND_ENUMERATION_LITERAL) {
            vhdl_node_t *ret = signature_return(signature);
            // An enumeration literal acts like a function without parameters, so its signature
            // must have a return type and no parameter types. The first homonym whose type has the
            // same base is chosen.
            if (!signature_types(signature) && ret) {
                vhdl_symbol_t *type = name_symbol(ret);
                if (type_coerce(name, type) == 0) {
                    for (vhdl_symbol_t *h = s; h; h = h->homonym)
                        if (h->kind == KIND_ENUMERATION_LITERAL && base_of(object_type(h)) == base_of(type)) {
                            chosen = h;
                            break;
                        }
                }
            }
        } else {
            int matches = 0;
            // The candidates of a call node include overloads visible through use clauses. Without
            // such a list, just the homonym chain is searched.
            type_list_t *candidates = name->kind == KIND_FCALL ? call_candidates(name) : nullptr;
            if (candidates) {
                for (type_list_t *c = candidates; c; c = c->next)
                    if (c->item && c->item->kind == KIND_SUBPROGRAM && signature_matches(c->item, &chosen, signature))
                        matches++;
            } else {
                for (vhdl_symbol_t *h = s; h; h = h->homonym)
                    if (h->kind == KIND_SUBPROGRAM && signature_matches(h, &chosen, signature))
                        matches++;
            }
            // Exactly one overload must match. With two matches the last one would otherwise be
            // taken silently, so no match and several matches both end in message 296.
            if (matches != 1)
                chosen = nullptr;
        }
        if (!chosen) {
            vhdl_error_s(296, token_name(s->kind), name);
            node_dispose(signature);
            return name;
        }
        vhdl_node_t *replacement = node_from_symbol(chosen);
        // node_from_symbol has filled in all visible overloads again. They are freed and the node
        // is marked as settled; otherwise type checking could choose another overload than the one
        // the signature named.
        if (replacement->kind == KIND_FCALL) {
            set_call_resolution(replacement, 2);
            type_list_free(call_candidates(replacement));
            set_call_candidates(replacement, nullptr);
        } else if (replacement->kind == KIND_STATE) {
            set_state_by_signature(replacement, 1);
            type_list_free(state_overloads(replacement));
            set_state_overloads(replacement, nullptr);
        }
        node_dispose(name);
        node_dispose(signature);
        return replacement;
    }
    // Without a signature the name must be unambiguous where the caller requires it: more than one
    // candidate gives message 297. The name is returned in any case.
    if (required && s && (s->kind == KIND_SUBPROGRAM || s->kind == KIND_ENUMERATION_LITERAL)) {
        int count = 0;
        if (name->kind == KIND_FCALL || name->kind == KIND_STATE)
            count = type_list_length(name->kind == KIND_FCALL ? call_candidates(name) : state_overloads(name));
        if (count > 1)
            vhdl_error_s(297, token_name(s->kind), name);
    }
    return name;
}

// Clears every entry at once and marks the memo as empty. Lists built earlier remain valid; the
// next append to one of them walks it from its head.
void node_append_forget_all()
{
    append_memo_state_t &state = front().append_memo;
    for (append_memo_entry_t &m : state.entries)
        m = append_memo_entry_t{};
    state.empty = true;
    state.bits = 0;
}

void builders_reset()
{
    // The entries are cleared before the clock restarts. An entry that kept a high stamp from
    // before would look more recent than new ones and hold its place for a long time.
    node_append_forget_all();
    front().append_memo.clock = 0;
}
