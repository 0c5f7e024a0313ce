// The checks that run once a list has been type-checked without new errors:
// they know every node's type and judge what depends on types and static
// values, evaluating static sub-expressions in place as they go.
#include "vhdl/sema/usage_checks.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

namespace {

// Walks a type-checked tree with an explicit stack: type_usage_check runs node_before on the way
// down to a node and node_after once the node's parts are done. The tree is rewritten while it is
// judged: static values replace their expressions, aggregate elements receive explicit choices,
// and case choices of encoded types become codes. Messages pass through a record kept in the front
// state, so walking a tree again does not repeat them. Checks that need widths or bounds pass over
// types still left open, so a later walk can judge them. Within a case statement the order is
// fixed, because expansion replaces the literal positions that the range, duplicate and coverage
// checks compare.
enum { MARK_METALOGIC = 2100, MARK_DONT_CARE = 2101 };

// const_node_positional marks the index choice given to a positional
// aggregate element.
enum { POSITIONAL_MARK = 1 };

// Attribute codes of the predefined attributes judged here.

// Lists are checked again when a caller checks a declaration alone and then
// the list holding it; a message this pass gave once at a node is not given
// there again (the front record keeps the messages given).
bool first_report(int number, const vhdl_node_t *at, const std::string &text)
{
    usage_report_t report{number, at, at ? node_file(at) : nullptr, at ? at->line : 0, text};
    // insert both asks and records: its second member is true for the first equal report alone.
    // Calling this without then giving the message would silence that message for later walks too.
    return front().analysis.usage_reported.insert(report).second;
}

void usage_error(message_number<0> number, const vhdl_node_t *at)
{
    if (first_report(number.value, at, ""))
        vhdl_error(number, at);
}

void usage_error_s(message_number<1> number, const char *text, const vhdl_node_t *at)
{
    if (first_report(number.value, at, text))
        vhdl_error_s(number, text, at);
}

void usage_error_sss(message_number<3> number, const char *a, const char *b, const char *c,
                     const vhdl_node_t *at)
{
    // The newline keeps the three texts apart in the key, so that "x", "yz" and "xy", "z" count as
    // different reports.
    if (first_report(number.value, at, std::string(a) + "\n" + b + "\n" + c))
        report_numbered_error_sss(0, number, a, b, c, at);
}

bool is_type(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }

// Null and symbols that are not types give 0, which callers treat as no class at all, so class_of
// can be called on an unchecked symbol.
long class_of(vhdl_symbol_t *t) { return is_type(t) ? (long)type_class_code(t) : 0; }

bool is_scalar_class(long c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

bool is_scalar_type(vhdl_symbol_t *t) { return is_scalar_class(class_of(t)); }

// An array type complete enough to have a width.
bool is_array_type(vhdl_symbol_t *t)
{
    // class_of comes first: it turns away null and other kinds before the element and index
    // accessors read the symbol.
    return class_of(t) == CLASS_ARRAY && is_type(type_element(t)) && is_type(type_index_subtype(t));
}

// A type without a base is its own base. The climb in check_scalar_value relies on this to know
// when it has reached the top.
vhdl_symbol_t *base_of(vhdl_symbol_t *t)
{
    vhdl_symbol_t *b = type_base(t);
    return b ? b : t;
}

int direction_of(vhdl_symbol_t *t) { return type_range_direction(t); }

// A scalar type whose bounds are known integers: evaluated, not left open.
bool bounds_known(vhdl_symbol_t *t) { return is_scalar_type(t) && !static_type(t); }

// The next field joins the parts of one value, while link joins the items of a list. A constant
// with a next part therefore has no single integer to compare, but one followed by a link still
// does.
bool single_constant(const vhdl_node_t *n) { return n && n->kind == KIND_CONSTANT_NODE && !n->next; }

long long constant_value(const vhdl_node_t *n) { return (long long)const_node_bits(n); }

int constant_mark(const vhdl_node_t *n) { return const_node_mark(n); }

bool is_relational_order(int k) { return k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE; }

// Relies on the shift and rotate tokens being numbered without a gap from TOK_SLL to TOK_ROR; a
// token added between them would be taken for a shift.
bool is_shift(int k) { return k >= TOK_SLL && k <= TOK_ROR; }

// The first four operators are tested as a range of consecutive kinds; XOR and XNOR lie outside it
// and are named one by one.
bool is_logical(int k) { return (k >= KIND_AND && k <= KIND_NOR) || k == KIND_XOR || k == KIND_XNOR; }

// A kind listed here is read through binary_left and binary_right by both steps of the walk.
// KIND_MAP and KIND_REVERSE also have two sides but are kept out, because node_before gives their
// sides other flags.
bool is_binary(int k)
{
    switch (k) {
    case TOK_AMPERSAND: case TOK_POWER: case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_LE: case TOK_LT:
    case TOK_ARROW: case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE: case TOK_SLASH: case KIND_ZXT:
    case KIND_SXT: case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION: case KIND_SELECTED_NAME:
    case KIND_ARRAY: case KIND_MOD: case KIND_REM: case KIND_STD_MATCH: case KIND_SL0: case KIND_SL0S:
    case KIND_SR0: case KIND_SRS:
        return true;
    default:
        return false;
    }
}

// The type an analysed expression stands for; null where none is known.
// Leaves carry their type themselves, so they are read directly when the
// general query has nothing to say.
vhdl_symbol_t *usage_type(vhdl_node_t *n)
{
    if (!n)
        return nullptr;
    vhdl_symbol_t *t = nullptr;
    switch (n->kind) {
    case KIND_UNDEFINED: case KIND_OPERATOR_NAME: case KIND_OTHERS_CHOICE: case KIND_ALL_SUFFIX:
    case KIND_LABEL: case KIND_INSTANCE:
        return nullptr;
    case TOK_AMPERSAND:
        // Until a concatenation is resolved its length is not known.
        if (!is_type(binary_resolved(n)))
            return nullptr;
        break;
    default:
        break;
    }
    // The general query is asked first; the switch below is a fallback, used when it knows no type
    // for the node.
    t = type_symbol(n);
    if (!t) {
        switch (n->kind) {
        case KIND_STATE: {
            vhdl_symbol_t *s = state_symbol(n);
            if (!s)
                break;
            if (s->kind == KIND_PHYSICAL_UNIT)
                t = unit_type(s);
            else if (s->kind == KIND_ENUMERATION_LITERAL || s->kind == KIND_RECORD_ELEMENT ||
                     (s->kind >= KIND_GENERATE_PARAMETER && s->kind <= KIND_VARIABLE))
                t = object_type(s);
            break;
        }
        case KIND_CONSTANT_NODE: case KIND_TRISTATE: case KIND_TYPE:
            t = n->kind == KIND_TYPE ? type_mark_type(n) : const_node_type(n);
            break;
        case KIND_AGGREGATE:
            t = unary_type(n);
            break;
        case TOK_PLUS: case TOK_MINUS: case TOK_STAR: case TOK_SLASH: case TOK_POWER: case KIND_MOD: case KIND_REM:
            // An unresolved arithmetic node borrows the type of its left operand, found by the
            // same rules. This may be a subtype that the result does not fit, which
            // check_scalar_value allows for.
            t = is_type(binary_resolved(n)) ? binary_resolved(n) : usage_type(binary_left(n));
            break;
        case KIND_UPLUS: case KIND_UMINUS: case KIND_ABS:
            t = is_type(unary_type(n)) ? unary_type(n) : usage_type(unary_operand(n));
            break;
        case KIND_QUALIFIED_EXPRESSION: {
            vhdl_node_t *mark = binary_left(n);
            t = mark && mark->kind == KIND_TYPE ? type_mark_type(mark) : nullptr;
            break;
        }
        case KIND_ARRAY_INDEX: {
            if (is_type(indexed_symbol(n))) {
                t = indexed_symbol(n);
                break;
            }
            vhdl_symbol_t *p = usage_type(indexed_prefix(n));
            // One plain index selects an element. With a right bound or a range the name is a
            // slice, which has the array's kind and not the element's, so no type is given for it
            // here.
            if (is_array_type(p) && !indexed_right(n) && !is_range_node(indexed_left(n)))
                t = type_element(p);
            break;
        }
        default:
            break;
        }
    }
    // The placeholder types of failed, overloaded or still open expressions become null as well,
    // so one null test in a caller covers every case in which nothing can be judged.
    if (!is_type(t) || t == type_tc_fail() || t == type_overload() || t == type_dont_care() || t == type_aggregate())
        return nullptr;
    return t;
}

// Evaluates the tree in a slot in place; the list link stays with the slot.
void eval_in_place(vhdl_node_t **slot, int mode)
{
    vhdl_node_t *n = *slot;
    if (!n)
        return;
    vhdl_node_t *link = n->link;
    // Cut off from its list, the node is evaluated alone and the items after it are left
    // untouched.
    n->link = nullptr;
    vhdl_node_t *v = eval_static(n, mode);
    // An evaluation that yields nothing removes the item: the slot then holds whatever followed
    // it.
    if (!v) {
        *slot = link;
        return;
    }
    // The result may itself be a chain, so the rest of the old list goes behind its last item;
    // hanging it on the first would lose the others.
    vhdl_node_t *last = v;
    while (last->link)
        last = last->link;
    last->link = link;
    *slot = v;
}

// Goes down to the name that the indices, slices and selections are applied to: for r.f(3)(7
// downto 0) it ends at r. The result is null if a prefix is missing.
vhdl_node_t *strip_prefixes(vhdl_node_t *n)
{
    while (n && (n->kind == KIND_ARRAY_INDEX || n->kind == KIND_SLICE_NAME || n->kind == KIND_SELECTED_NAME))
        n = name_prefix(n);
    return n;
}

// Gives null when the target does not come down to a plain reference, as with an aggregate target,
// so callers have to test the result.
vhdl_symbol_t *target_symbol(vhdl_node_t *target)
{
    vhdl_node_t *base = strip_prefixes(target);
    return base && base->kind == KIND_STATE ? state_symbol(base) : nullptr;
}

bool targets_signal(vhdl_node_t *target)
{
    vhdl_symbol_t *s = target_symbol(target);
    return s && (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER);
}

int symbol_mode(vhdl_symbol_t *s) { return object_mode(s); }

// A slice comes in three shapes: its own node kind, an index node with a right bound, or an index
// node whose left side is a range.
bool is_slice(const vhdl_node_t *n)
{
    return n->kind == KIND_SLICE_NAME || indexed_right(n) || is_range_node(indexed_left(n));
}

std::string range_text(long left, int direction, long right)
{
    return "(" + std::to_string(left) + (direction == TOK_DOWNTO ? " downto " : " to ") + std::to_string(right) +
           ")";
}

std::string type_range_text(vhdl_symbol_t *index)
{
    return range_text((long)type_left(index), direction_of(index), (long)type_right(index));
}

// The interval of a single-valued choice, low to high by its direction; a
// null range comes back with low above high.
// An array choice of an ascending type is folded lowest index first, a
// descending one rightmost element first: read both from the right, so
// that a constant choice of the other direction than the selector's
// compares by its value.
long long choice_value(const vhdl_node_t *c)
{
    long long v = constant_value(c);
    vhdl_symbol_t *t = type_symbol(const_cast<vhdl_node_t *>(c));
    if (!is_array_type(t))
        return v;
    vhdl_symbol_t *index = type_index_subtype(t), *element = type_element(t);
    // Values of types that do not ascend are already in the order wanted and are returned as they
    // are.
    if (!is_type(index) || !is_type(element) || type_range_direction(index) != TOK_TO)
        return v;
    long long count = (long long)type_right(index) - (long long)type_left(index) + 1;
    int w = class_of(element) == CLASS_ARRAY ? 0 : width_type(element);
    // Swapping works within a single integer, so anything wider than 31 bits, without elements or
    // without a known element width keeps its folded value.
    if (w <= 0 || count <= 0 || count * w > 31)
        return v;
    // Reverses the elements, not the bits within one. Four elements of one bit with v = 3 (0011)
    // come out as 12 (1100): element 0 moves to bit 3 and element 1 to bit 2. With elements of two
    // bits, each pair keeps its inner order.
    long long out = 0, mask = (1LL << w) - 1;
    for (long long i = 0; i < count; i++)
        out |= ((v >> (i * w)) & mask) << ((count - 1 - i) * w);
    return out;
}

// A false result means that the choice is not folded to constants; low and high are then not set
// and must not be read.
bool choice_interval(const vhdl_node_t *c, long long *low, long long *high)
{
    if (!c)
        return false;
    if (single_constant(c)) {
        *low = *high = choice_value(c);
        return true;
    }
    if (c->kind == KIND_RANGE && single_constant(range_left(c)) && single_constant(range_right(c))) {
        long long l = constant_value(range_left(c)), r = constant_value(range_right(c));
        // The written direction decides which bound is the low one: 7 downto 4 gives 4 and 7. In 4
        // downto 7 the same rule gives low 7 and high 4, which callers recognise as empty by
        // testing low against high.
        if (range_direction(c) == TOK_DOWNTO) {
            *low = r;
            *high = l;
        } else {
            *low = l;
            *high = r;
        }
        return true;
    }
    return false;
}

// Reduced to 0 or 1 because the result is also handed on as the form of check_choice_in_range and
// check_duplicate_choices; these two numbers have to agree with the CHOICE_FORM_ constants
// compared there.
int case_form(const vhdl_node_t *case_statement) { return case_statement_form(case_statement) ? 1 : 0; }

bool alternative_is_others(const vhdl_node_t *alternative)
{
    const vhdl_node_t *first = when_choices(alternative);
    return first && first->kind == KIND_OTHERS_CHOICE;
}

bool case_has_others(const vhdl_node_t *case_statement)
{
    for (const vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link)
        for (const vhdl_node_t *c = when_choices(a); c; c = c->link)
            if (c->kind == KIND_OTHERS_CHOICE)
                return true;
    return false;
}

// The completeness walk over low..high: every value must lie in some
// choice. The intervals are swept in order of their low ends, so that wide
// ranges and long choice lists stay cheap, and a value inside an
// overlapping range counts as covered (the overlap itself is reported as a
// duplicate).
void check_coverage_walk(vhdl_node_t *case_statement, vhdl_symbol_t *type, long long low, long long high)
{
    int form = case_form(case_statement);
    // An others choice takes whatever is left, so nothing can be missing.
    if (case_has_others(case_statement))
        return;
    // The universal integer type has no bounds worth sweeping: without others, such a case is
    // reported as incomplete whatever its choices are.
    if (type == type_universal_integer()) {
        usage_error(form ? message_number<0>(259) : message_number<0>(260), case_statement);
        return;
    }
    std::vector<std::pair<long long, long long>> intervals;
    for (vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link)
        for (vhdl_node_t *c = when_choices(a); c; c = c->link) {
            long long lo, hi;
            // Null ranges cover no value. Were one let in, its low end could still end the sweep
            // early.
            if (choice_interval(c, &lo, &hi) && lo <= hi)
                intervals.push_back({lo, hi});
        }
    std::sort(intervals.begin(), intervals.end());
    // v is the lowest value not yet known to be covered. For 0 to 7 with choices 0 to 3, 2 to 5
    // and 6 to 7 it goes 0, 4, 6, 8 and ends past the high bound. Without the last choice it stays
    // at 6 and the case is reported.
    long long v = low;
    for (const auto &i : intervals) {
        if (v > high)
            break;
        // The intervals are sorted by low end, so if this one starts above v, so do the ones after
        // it, and the gap at v cannot be filled.
        if (i.first > v)
            break;
        // An interval lying inside an earlier one must not move v back.
        if (i.second + 1 > v)
            v = i.second + 1;
    }
    if (v <= high)
        usage_error(form ? message_number<0>(261) : message_number<0>(262), case_statement);
}

// True when a value is covered by some non-others choice of an alternative
// other than the one given.
bool covered_elsewhere(vhdl_node_t *case_statement, vhdl_node_t *except, long long value)
{
    for (vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link) {
        if (a == except)
            continue;
        for (vhdl_node_t *c = when_choices(a); c; c = c->link) {
            long long lo, hi;
            if (choice_interval(c, &lo, &hi) && lo <= value && value <= hi)
                return true;
        }
    }
    return false;
}

// Goes through the parts of one encoded value. High impedance and metalogic marks count in every
// call; the don't-care mark counts only when any is set.
bool bits_hold_mark(const vhdl_node_t *bits, int any)
{
    for (const vhdl_node_t *b = bits; b; b = b->next) {
        if (b->kind == KIND_TRISTATE)
            return true;
        if (b->kind == KIND_CONSTANT_NODE) {
            int mark = constant_mark(b);
            if (mark == MARK_METALOGIC || (any && mark == MARK_DONT_CARE))
                return true;
        }
    }
    return false;
}

// Code bits of an encoded value that hold '-', 'M' or 'Z'.
bool code_has_mark(const vhdl_node_t *bits) { return bits_hold_mark(bits, 1); }

// Compares by root base, so that an array of a subtype such as std_logic is recognised as holding
// std_ulogic elements.
vhdl_symbol_t *element_base(vhdl_symbol_t *array) { return root_base_type(type_element(array)); }

// A reference to a std_ulogic literal holds a metalogic value when its code
// does; a reference to a static constant when its value does.
bool reference_holds_metalogic(vhdl_node_t *n, int any)
{
    vhdl_symbol_t *s = state_symbol(n);
    // Without a known std_ulogic type there is no encoding in which a metalogic value could
    // appear.
    if (!s || !std_ulogic())
        return false;
    vhdl_symbol_t *t = object_type(s);
    if (s->kind == KIND_ENUMERATION_LITERAL && root_base_type(t) == std_ulogic()) {
        // The literal's position is wrapped in a temporary constant and translated to its code,
        // which carries the marks; the code serves this question alone and is released afterwards.
        vhdl_node_t *bits = width_get_enum_enc(t, node_int_const(s->position, n));
        bool found = bits_hold_mark(bits, any);
        node_dispose(bits);
        return found;
    }
    if (s->kind != KIND_CONSTANT || !is_type(t) || (root_base_type(t) != std_ulogic() && class_of(t) != CLASS_ARRAY))
        return false;
    // Both chains are cleared while the node is copied and put back afterwards, so the copy stands
    // for this one reference and the tree stays as it was.
    vhdl_node_t *link = n->link, *next = n->next;
    n->link = n->next = nullptr;
    vhdl_node_t *copy = node_dup(n);
    n->link = link;
    n->next = next;
    if (!is_locally_static(copy)) {
        node_dispose(copy);
        return false;
    }
    // The evaluation works on the copy, because asking about a reference must not replace it in
    // the tree.
    vhdl_node_t *value = eval_static(copy, 1);
    // If evaluation leaves a reference, the search stops here: contains_metalogic would bring that
    // reference straight back to this function, again and again.
    bool found = value && value->kind != KIND_STATE && contains_metalogic(value, any);
    node_dispose(value);
    return found;
}

// The walk is iterative: operator chains of a hundred thousand operands
// must not deepen the stack. Each node has a step before its parts are
// walked, its parts (lists or single trees, each with its flag) and a step
// after them.
struct frame_t {
    vhdl_node_t *node; // a node to check, or null for a list
    vhdl_node_t *list; // a list (link chain, each with its sibling chain)
    // Nonzero where a name is written or merely named, not read. It is passed down to the parts
    // and keeps node_before from reporting an out port as read.
    int target;
    int stage; // node frames: 0 before the parts, 1 after them
    vhdl_node_t *member = nullptr; // list frames: the member of list's sibling chain to check next
};

// Collects the parts of one node in the order in which they are to be checked; type_usage_check
// then moves them to its stack. Since frames are copied out, the vector can be reused for the next
// node.
struct parts_t {
    std::vector<frame_t> &out;
    void list(vhdl_node_t *l, int target)
    {
        if (l)
            out.push_back(frame_t{nullptr, l, target, 0});
    }
    // Takes this node alone, without the items behind its link or next. It is for callers that go
    // through a list themselves, perhaps with a different flag for each item.
    void alone(vhdl_node_t *n, int target)
    {
        if (n)
            out.push_back(frame_t{n, nullptr, target, 0});
    }
};

// Compares lengths first and folds the value second. Return and register assignment nodes come
// here too, since they keep target and value in the same places.
void check_assignment_after(vhdl_node_t *n)
{
    vhdl_node_t *lhs = assign_target(n);
    vhdl_node_t *value = assign_value(n);
    if (!lhs || !value)
        return;
    vhdl_symbol_t *t = usage_type(lhs);
    vhdl_symbol_t *v = usage_type(value);
    if (is_array_type(t) && is_array_type(v))
        check_operand_lengths(t, v, n);
    vhdl_symbol_t *s = target_symbol(lhs);
    // Mode 0 keeps an enumeration value of a generic or constant as evaluated, while mode 1 lets
    // check_scalar_value replace it by its code. Swapping them would leave later readers with a
    // code where they expect a literal, or the reverse.
    int mode = s && (s->kind == KIND_GENERIC || s->kind == KIND_CONSTANT) ? 0 : 1;
    vhdl_node_t *link = value->link;
    value->link = nullptr;
    value = check_scalar_value(value, t, mode);
    if (value)
        value->link = link;
    // The checked value may be a new node, so it has to be stored even if nothing was reported.
    set_assign_value(n, value);
}

// Runs before the parts are walked and folds static bounds first, because check_index_in_range
// judges nothing but constants.
void check_array_index_before(vhdl_node_t *n)
{
    vhdl_node_t *left = indexed_left(n);
    if (left && left->kind == KIND_RANGE) {
        if (is_locally_static(range_left(left)))
            eval_in_place(&range_left_slot(left), 1);
        if (is_locally_static(range_right(left)))
            eval_in_place(&range_right_slot(left), 1);
        // A null slice selects nothing: its bounds are not indices.
        if (!const_range_is_null(range_left(left), (int)range_direction(left), range_right(left))) {
            check_index_in_range(n, range_left(left));
            check_index_in_range(n, range_right(left));
        }
    } else if (left && !is_range_node(left)) {
        if (is_locally_static(left))
            eval_in_place(&indexed_left_slot(n), 1);
        if (indexed_right(n) && is_locally_static(indexed_right(n)))
            eval_in_place(&indexed_right_slot(n), 1);
        // Any direction other than downto is read as ascending when the pair is tested for being
        // null.
        int direction = indexed_direction(n);
        if (!indexed_right(n) ||
            !const_range_is_null(indexed_left(n), direction == TOK_DOWNTO ? TOK_DOWNTO : TOK_TO, indexed_right(n))) {
            check_index_in_range(n, indexed_left(n));
            // A single index has no right side; check_index_in_range passes over the null it is
            // given then.
            check_index_in_range(n, indexed_right(n));
        }
    }
    if (is_slice(n)) {
        vhdl_symbol_t *t = indexed_symbol(n);
        if (class_of(t) == CLASS_ARRAY && is_type(type_index_subtype(t))) {
            vhdl_symbol_t *index = type_index_subtype(t);
            // The copy is made once and is separate from the range itself, so evaluating the range
            // in place later does not change it.
            if (is_scalar_type(index) && type_range(index) && !type_range_copy(index))
                set_type_range_copy(index, node_dup(type_range(index)));
        }
    }
}

// The actuals of a resolved call, each with the flag of its formal's mode.
void call_parts(vhdl_node_t *n, parts_t &parts)
{
    vhdl_symbol_t *sub = call_callee(n);
    // The actuals of a call not yet resolved are not walked: without the subprogram their modes,
    // and so their flags, are unknown.
    if (!call_resolution(n) || !sub || sub->kind != KIND_SUBPROGRAM)
        return;
    subprogram_build_body(sub);
    vhdl_node_t *formal_decl = subprogram_parameters(sub);
    // Formals and actuals are paired by order alone, even for an actual written with an arrow, so
    // the pairing holds only for a list that is in parameter order. Entries of the parameter list
    // that declare no moded object are stepped over.
    for (vhdl_node_t *a = call_actuals(n); a; a = a->link) {
        while (formal_decl && (formal_decl->kind != KIND_DECLARATION || decl_mode(formal_decl) == 0))
            formal_decl = formal_decl->link;
        vhdl_symbol_t *formal = formal_decl ? decl_symbol(formal_decl) : nullptr;
        if (formal_decl)
            formal_decl = formal_decl->link;
        vhdl_node_t *actual = a->kind == TOK_ARROW ? assoc_actual(a) : a;
        if (!actual)
            continue;
        // An actual with no formal left to pair with gets mode 0 and is walked as a read.
        int mode = formal ? symbol_mode(formal) : 0;
        if (formal && formal->kind == KIND_SIGNAL_PARAMETER && is_signal_name(actual) && !static_indices(actual))
            usage_error(273, actual);
        // Only an out formal makes its actual a target. An inout actual is read as well as
        // written, so it keeps the flag of a read.
        parts.alone(actual, mode == MODE_OUT ? 1 : 0);
    }
}

// Works in two passes: no choice is evaluated unless all of them are elaboration static. The first
// pass does not stop at a failure, so check_elaboration_static sees the remaining choices too.
void check_when_after(vhdl_node_t *n)
{
    bool elaboration_static = true;
    for (vhdl_node_t *c = when_choices(n); c; c = c->link)
        if (c->kind != KIND_OTHERS_CHOICE && !check_elaboration_static(c))
            elaboration_static = false;
    if (elaboration_static)
        for (vhdl_node_t **slot = &when_choices_slot(n); *slot; slot = &(*slot)->link)
            if ((*slot)->kind != KIND_OTHERS_CHOICE && check_locally_static(*slot))
                eval_in_place(slot, 1);
}

// True when every choice is known to be of the selector's type: only then
// can values be compared (a choice that is not was reported by the type
// checks).
bool choices_fit(vhdl_node_t *case_statement, vhdl_symbol_t *type)
{
    for (vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link)
        for (vhdl_node_t *c = when_choices(a); c; c = c->link) {
            if (c->kind == KIND_OTHERS_CHOICE)
                continue;
            // A range is judged by its left bound alone.
            vhdl_symbol_t *t = usage_type(c->kind == KIND_RANGE ? range_left(c) : c);
            if (!t || !types_compatible(t, type))
                return false;
        }
    return true;
}

// Compares lengths on the way down, while the choices still have the form they were written in;
// the choices are folded in the after step of their alternative. Only selectors of an array type
// are concerned, and the message is placed at the alternative.
void check_case_before(vhdl_node_t *n)
{
    vhdl_symbol_t *type = usage_type(case_selector(n));
    if (!is_array_type(type))
        return;
    for (vhdl_node_t *a = case_alternatives(n); a; a = a->link)
        for (vhdl_node_t *c = when_choices(a); c; c = c->link) {
            if (c->kind == KIND_OTHERS_CHOICE)
                continue;
            if (c->kind == KIND_RANGE) {
                check_operand_lengths(type, usage_type(range_left(c)), a);
                check_operand_lengths(type, usage_type(range_right(c)), a);
            } else {
                check_operand_lengths(type, usage_type(c), a);
            }
        }
}

// The steps depend on their order. Range, duplicate and coverage checks of a scalar selector
// compare positions, so they come before expand_case_choices turns positions into codes. An array
// selector has its coverage judged last, once choices with metalogic values are gone, because such
// a choice accounts for none of the binary values.
void check_case_after(vhdl_node_t *n)
{
    vhdl_symbol_t *type = usage_type(case_selector(n));
    int form = case_form(n);
    // With an untyped or misfitting choice nothing is compared or expanded, so the choices stay as
    // they are.
    if (!type || !choices_fit(n, type))
        return;
    bool array = is_array_type(type);
    if (is_scalar_type(type)) {
        bool known = bounds_known(type);
        if (known)
            check_case_choices_in_range(n, type);
        // Duplicates need no bounds, so they are looked for even when the type's range is still
        // open.
        check_duplicate_choices(case_alternatives(n), form);
        if (known)
            check_coverage_walk(n, type, type_low(type), type_high(type));
    } else if (array) {
        check_duplicate_choices(case_alternatives(n), form);
    }
    expand_case_choices(n, type);
    if (array && std_ulogic() && element_base(type) == std_ulogic())
        drop_metalogic_choices(n);
    if (array && bounds_known(type_index_subtype(type))) {
        // Only evaluated choices can be judged.
        bool all_constant = true;
        for (vhdl_node_t *a = case_alternatives(n); a && all_constant; a = a->link)
            for (vhdl_node_t *c = when_choices(a); c && all_constant; c = c->link)
                if (c->kind != KIND_OTHERS_CHOICE && !single_constant(c))
                    all_constant = false;
        // The type's span gives the number of bits: with low 0 and high 2 there are 3 bits, and
        // the choices have to cover 0 to 7. Wider than 31 bits, completeness is not judged here,
        // the same limit within which choice_value can reorder a value.
        long long bits = (long long)type_high(type) - (long long)type_low(type) + 1;
        if (all_constant && bits >= 0 && bits <= 31)
            check_coverage_walk(n, type, 0, (1LL << bits) - 1);
    }
}

void check_aggregate_after(vhdl_node_t *n)
{
    vhdl_symbol_t *type = usage_type(n);
    if (!type)
        return;
    long c = class_of(type);
    if (c == CLASS_ARRAY) {
        // The mark makes an array aggregate go through its checks once. A type still open leaves
        // before the mark is set, so a later walk can do the work when the bounds are known.
        if (aggregate_checked(n) || !is_array_type(type) || static_type(type))
            return;
        set_aggregate_checked(n, 1);
        check_array_aggregate(n);
    } else if (c == CLASS_RECORD) {
        normalise_aggregate(n);
    } else if (is_scalar_class(c)) {
        // A scalar type has no elements for an aggregate to fill.
        usage_error(274, n);
    }
}

void check_attribute_after(vhdl_node_t *n)
{
    // The parameter is folded first, since the limits below can only be compared with a constant.
    if (attr_parameter(n) && is_locally_static(attr_parameter(n)))
        eval_in_place(&attr_parameter_slot(n), 1);
    vhdl_node_t *parameter = attr_parameter(n);
    long code = attr_code(n);
    vhdl_symbol_t *type = usage_type(attr_prefix(n));
    if (!single_constant(parameter) || !is_type(type))
        return;
    // The limits are those of the base type, because the result of these attributes may leave the
    // subtype: for natural, whose base is integer, 'PRED of 0 is -1 and is not reported.
    vhdl_symbol_t *base = base_of(type);
    if (!bounds_known(base))
        return;
    long long v = constant_value(parameter);
    long long low = type_low(base), high = type_high(base);
    switch (code) {
    case ATTR_VAL:
        if (v > high)
            usage_error(279, n);
        else if (v < low)
            usage_error(280, n);
        break;
    case ATTR_SUCC:
        if (v == high)
            usage_error(275, n);
        break;
    case ATTR_PRED:
        if (v == low)
            usage_error(276, n);
        break;
    case ATTR_LEFTOF:
        // Left and right follow the written direction, unlike low and high: in a type 7 downto 0,
        // 7 is the value with nothing to its left, although it is also the highest.
        if (v == (long long)type_left(base))
            usage_error(277, n);
        break;
    case ATTR_RIGHTOF:
        if (v == (long long)type_right(base))
            usage_error(278, n);
        break;
    default:
        break;
    }
}

void binary_after(vhdl_node_t *n)
{
    int k = n->kind;
    if (k == TOK_POWER) {
        if (!binary_right(n) || !is_locally_static(binary_right(n)))
            return;
        eval_in_place(&binary_right_slot(n), 1);
        vhdl_node_t *e = binary_right(n);
        // A negative exponent is allowed for a floating left operand only: 2.0 ** (-1) passes
        // while 2 ** (-1) is reported.
        if (single_constant(e) && constant_value(e) < 0 &&
            class_of(root_base_type(usage_type(binary_left(n)))) != CLASS_FLOATING)
            usage_error(214, n);
    } else if (is_relational_order(k)) {
        if (contains_metalogic(binary_left(n), 1) || contains_metalogic(binary_right(n), 1))
            usage_error_s(532, "n ordering", n);
    } else if (k == TOK_EQ || k == TOK_NE) {
        vhdl_node_t *l = binary_left(n), *r = binary_right(n);
        // A value read from hardware is not held equal to a metalogic or don't-care value, so s =
        // 'X' becomes the constant false and s /= 'X' true. If the other side is locally static
        // too, the comparison is left for evaluation.
        if ((contains_metalogic(l, 1) && !is_locally_static(r)) || (contains_metalogic(r, 1) && !is_locally_static(l)))
            node_set_bool_const(n, k == TOK_NE ? 1 : 0);
    }
}

// The default case of node_before ends here, so a new node kind has to be given a case there, even
// one without parts, before a tree holding it can be walked.
[[noreturn]] void unexpected_node(vhdl_node_t *n)
{
    std::string text =
        std::string("type_usage_check(): Unexpected node ") + token_name(n->kind) + " " + std::to_string(n->kind);
    vhdl_internal(text.c_str(), n);
}

// The step before the parts and the parts themselves.
void node_before(vhdl_node_t *n, int target, parts_t &parts)
{
    int k = n->kind;
    if (is_binary(k)) {
        // The formal part of an association is named, not read.
        parts.list(binary_left(n), k == TOK_ARROW ? 1 : target);
        parts.list(binary_right(n), target);
        return;
    }
    if (is_shift(k)) {
        parts.list(binary_left(n), 0);
        return;
    }
    if (is_logical(k)) {
        // Operands of a logical operator are read, whatever flag the operator itself came with.
        parts.list(binary_left(n), 0);
        parts.list(binary_right(n), 0);
        return;
    }
    switch (k) {
    case TOK_ASSIGN: case KIND_RETURN: case KIND_REGISTER_ASSIGNMENT:
        // The target is written, so an out port named there does not count as read; the value
        // takes the flag of the whole node.
        parts.list(assign_target(n), 1);
        parts.list(assign_value(n), target);
        return;
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        // This is the test that the target flag exists for: an out port reached with flag 0 is
        // being read.
        if (!target && s && s->kind == KIND_SIGNAL && symbol_mode(s) == MODE_OUT)
            usage_error_s(188, s->name ? path_tail(s->name) : "", n);
        return;
    }
    case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS: case KIND_ANDR: case KIND_ORR:
    case KIND_INDEX: case KIND_COMBINATIONAL:
        parts.list(unary_operand(n), 0);
        return;
    case KIND_PROCESS:
        parts.list(process_items(n), 0);
        return;
    case KIND_BLOCK_GUARD:
        parts.list(guard_expression(n), 0);
        return;
    case KIND_MAP:
        // Both sides of a map are flagged as named, so connecting an out port is not reported as
        // reading it.
        parts.list(binary_left(n), 1);
        parts.list(binary_right(n), 1);
        return;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        check_array_index_before(n);
        parts.list(indexed_prefix(n), target);
        parts.list(indexed_left(n), target);
        parts.list(indexed_right(n), target);
        return;
    case KIND_FCALL:
        call_parts(n, parts);
        return;
    case KIND_WHEN: case KIND_DC_CASE:
        parts.list(when_choices(n), 0);
        parts.list(when_body(n), 0);
        return;
    case KIND_CASE_STATEMENT:
        check_case_before(n);
        parts.list(case_selector(n), 0);
        parts.list(case_alternatives(n), 0);
        return;
    case KIND_AGGREGATE:
        // The elements take over the flag of the aggregate: in a target such as (a, b) both names
        // are written, in a value both are read.
        for (vhdl_node_t *e = aggregate_associations(n); e; e = e->link)
            parts.alone(e, target);
        return;
    case KIND_BLOCK:
        parts.list(block_guard(n), 0);
        parts.list(block_map(n), 0);
        parts.list(block_items(n), 0);
        return;
    case KIND_RANGE:
        parts.list(range_left(n), 0);
        parts.list(range_right(n), 0);
        return;
    case KIND_INSTANCE:
        // Generic actuals are values and are read, while port actuals are connections and may name
        // an out port.
        parts.list(instance_generic_map(n), 0);
        parts.list(instance_port_map(n), 1);
        return;
    case KIND_ASSERTION:
        parts.list(assert_condition(n), 0);
        parts.list(assert_severity(n), 0);
        parts.list(assert_report(n), 0);
        return;
    case KIND_WAIT:
        parts.list(wait_signals(n), 0);
        parts.list(wait_condition(n), 0);
        return;
    case KIND_LABEL:
        parts.list(label_node_statement(n), 0);
        return;
    case KIND_LEAVE:
        parts.list(leave_condition(n), 0);
        return;
    case KIND_MACRO_CALL:
        parts.list(macro_value(n), 0);
        return;
    case KIND_WHILE_LOOP: case KIND_PLAIN_LOOP: case KIND_FOR_LOOP:
        parts.list(loop_range(n), 0);
        parts.list(loop_condition(n), 0);
        parts.list(loop_body(n), 0);
        return;
    case KIND_BLOCK_MAP:
        // The port map is written like an instance's.
        parts.list(map_generic_interface(n), 0);
        parts.list(map_generics(n), 0);
        parts.list(map_port_interface(n), 0);
        parts.list(map_ports(n), 1);
        return;
    case KIND_REVERSE:
        parts.list(binary_left(n), 0);
        parts.list(binary_right(n), 0);
        return;
    case KIND_DECLARATION: {
        vhdl_symbol_t *s = decl_symbol(n);
        if (!s)
            return;
        if (s->kind == KIND_TYPE) {
            // A scalar type with a range of its own has the bounds walked like any expression. Its
            // copy is taken here, before the walk reaches them, so it keeps the bounds as they
            // stood.
            if (is_scalar_type(s) && type_range(s)) {
                parts.list(type_range(s), 0);
                if (!type_range_copy(s))
                    set_type_range_copy(s, node_dup(type_range(s)));
            }
            return;
        }
        vhdl_node_t *assign = decl_init(n);
        if (assign && assign->kind == TOK_ASSIGN)
            parts.alone(assign, target);
        return;
    }
    case KIND_IF_STATEMENT:
        parts.list(if_then_part(n), 0);
        parts.list(if_condition(n), 0);
        parts.list(if_else_part(n), 0);
        return;
    case KIND_ATTRIBUTE:
        parts.list(attr_parameter(n), 0);
        // The prefix of an attribute is named, not read, so asking for the range of an out port
        // gives no message.
        parts.list(attr_prefix(n), 1);
        return;
    case KIND_OPERATOR_NAME: case KIND_UNDEFINED: case KIND_SPECIFICATION: case KIND_OPEN: case KIND_ALL_SUFFIX:
    case KIND_TRISTATE: case KIND_CONSTANT_NODE: case KIND_ALIAS: case KIND_TYPE: case KIND_OTHERS_CHOICE:
    case KIND_STATIC_VALUE: case KIND_UNAFFECTED: case KIND_ENTITY_ASPECT: case KIND_INDEX_LAYOUT:
    case KIND_INTERFACE_ELEMENT: case KIND_REGISTER_DESCRIPTOR: case KIND_OPERATOR_INSTANCE: case KIND_GROUP:
    case KIND_GROUP_TEMPLATE:
        return;
    default:
        unexpected_node(n);
    }
}

// The step after the parts.
void node_after(vhdl_node_t *n)
{
    // By now the parts have been judged and may have been replaced, so operands are fetched afresh
    // from the node; a pointer kept from the step before could be out of date.
    int k = n->kind;
    if (is_binary(k)) {
        binary_after(n);
        return;
    }
    if (is_shift(k)) {
        if (contains_metalogic(binary_left(n), 1) || contains_metalogic(binary_right(n), 1))
            usage_error_s(532, " shift or rotate", n);
        return;
    }
    if (is_logical(k)) {
        vhdl_symbol_t *l = usage_type(binary_left(n)), *r = usage_type(binary_right(n));
        if (is_array_type(l) && is_array_type(r))
            check_operand_lengths(l, r, n);
        return;
    }
    switch (k) {
    case TOK_ASSIGN: case KIND_RETURN: case KIND_REGISTER_ASSIGNMENT:
        check_assignment_after(n);
        return;
    case KIND_MAP: {
        vhdl_node_t *actual = binary_right(n);
        vhdl_symbol_t *f = usage_type(binary_left(n));
        // An unconstrained formal takes its length from the actual, and an open actual has none,
        // so in both cases there is nothing to compare.
        if (actual && actual->kind != KIND_OPEN && is_array_type(f) && !is_uncons(f)) {
            vhdl_symbol_t *a = usage_type(actual);
            if (is_array_type(a))
                check_operand_lengths(f, a, n);
        }
        return;
    }
    case KIND_WHEN: case KIND_DC_CASE:
        check_when_after(n);
        return;
    case KIND_CASE_STATEMENT:
        check_case_after(n);
        return;
    case KIND_AGGREGATE:
        check_aggregate_after(n);
        return;
    case KIND_IF_STATEMENT:
        // Folding waits until the parts have been walked. Done earlier, the constant would replace
        // the sub-expressions before they had been judged.
        if (if_condition(n) && is_locally_static(if_condition(n)))
            eval_in_place(&if_condition_slot(n), 1);
        return;
    case KIND_ATTRIBUTE:
        check_attribute_after(n);
        return;
    default:
        return;
    }
}

} // namespace

// Checks a whole list, following link and next, and leaves quietly on null. Nodes and list
// positions share one stack, on which each frame is either a list to step through or a node in one
// of its two stages.
void type_usage_check(vhdl_node_t *tree, int target)
{
    if (!tree)
        return;
    std::vector<frame_t> stack;
    std::vector<frame_t> parts_out;
    stack.push_back(frame_t{nullptr, tree, target, 0});
    while (!stack.empty()) {
        frame_t f = stack.back();
        stack.pop_back();
        if (!f.node) {
            // A list's members one at a time, in order, each checked whole
            // before the next: a list of a million elements takes one frame
            // instead of a million. The next member is found before this one
            // is checked, as if the list had been read first.
            vhdl_node_t *m = f.member ? f.member : f.list;
            // The order is a member's next siblings first, then the following link entry: if A has
            // the sibling A2 and links to B, the walk takes A, A2, B. list moves on together with
            // the entry, since link is read from the head of a sibling chain.
            vhdl_node_t *list = f.list, *after = m->next;
            if (!after && (list = list->link))
                after = list;
            if (after)
                stack.push_back(frame_t{nullptr, list, f.target, 0, after});
            // Pushed above the rest of the list, so this member and everything below it is
            // finished before the next one is taken.
            stack.push_back(frame_t{m, nullptr, f.target, 0});
            continue;
        }
        if (f.stage == 1) {
            node_after(f.node);
            continue;
        }
        parts_out.clear();
        parts_t parts{parts_out};
        node_before(f.node, f.target, parts);
        // The after step goes under the parts and so comes off the stack when all of them are
        // done.
        stack.push_back(frame_t{f.node, nullptr, f.target, 1});
        // Pushing backwards puts the first part on top, which keeps checks and messages in the
        // order in which node_before listed the parts.
        for (size_t i = parts_out.size(); i-- > 0;)
            stack.push_back(parts_out[i]);
    }
}

// Says nothing unless both widths can be known, so callers may pass null or unresolved types.
void check_operand_lengths(vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_node_t *node)
{
    if (front().predefined_operations || !node || !is_type(a) || !is_type(b))
        return;
    // static_type holds for a type whose bounds are still open, the sense that bounds_known
    // negates. Before elaboration such a type has no final width to compare.
    if (!front().elaboration_started && (static_type(a) || static_type(b)))
        return;
    long ca = class_of(a), cb = class_of(b);
    if ((ca == CLASS_ARRAY && !is_array_type(a)) || (cb == CLASS_ARRAY && !is_array_type(b)) || !ca || !cb)
        return;
    int wa = width_type(a), wb = width_type(b);
    // Two negative widths pass as well, since neither is a real length; a negative width against a
    // real one is reported.
    if (wa == wb || (wa < 0 && wb < 0))
        return;
    const char *name;
    // Signal and variable assignments share one node kind, so the target has to tell which
    // operator the message should show.
    if (node->kind == TOK_ASSIGN && targets_signal(assign_target(node)))
        name = "<=";
    else
        name = token_name(node->kind);
    usage_error_s(254, name, node);
}

// When numbered is given, its bounds are used in place of those of the prefix's type. A null or
// unfolded index is passed over, so callers need not test for either.
void check_index_in_range(vhdl_node_t *indexed, vhdl_node_t *index, vhdl_symbol_t *numbered)
{
    if (front().predefined_operations || !indexed || !single_constant(index))
        return;
    vhdl_node_t *prefix = indexed_prefix(indexed);
    vhdl_symbol_t *array = numbered ? numbered : usage_type(prefix);
    if (!is_array_type(array))
        return;
    if (!front().elaboration_started && static_type(array))
        return;
    vhdl_symbol_t *range = type_index_subtype(array);
    // For an encoded index type the constant may be a code and not a position, and comparing it
    // with the bounds would mean nothing.
    if (!is_scalar_type(range) || width_is_enum_enc(range, nullptr))
        return;
    long long v = constant_value(index);
    // In an array with a null range no index is valid, so the null test comes first and sends
    // every constant on to the message.
    if (!type_range_is_null(range) && type_low(range) <= v && v <= type_high(range))
        return;
    // The node counts its own messages: a slice may get two, one for each bound, a plain index
    // one. Further walks find the count used up.
    int limit = is_slice(indexed) ? 2 : 1;
    int given = indexed_flag(indexed);
    if (given >= limit)
        return;
    set_indexed_flag(indexed, given + 1);

    std::string name = path_tail(node_name(prefix));
    // The object's own bounds, level by level, and which level is indexed.
    int level = 1;
    vhdl_node_t *base = prefix;
    // Each plain index passed on the way down means one dimension deeper, while a slice stays in
    // its dimension. For a(2)(9) the prefix a(2) makes the failing index level 2.
    while (base && (base->kind == KIND_ARRAY_INDEX || base->kind == KIND_SLICE_NAME)) {
        if (base->kind == KIND_ARRAY_INDEX && !is_slice(base))
            level++;
        base = indexed_prefix(base);
    }
    vhdl_symbol_t *object = base && base->kind == KIND_STATE ? state_symbol(base) : nullptr;
    if (object && (object->kind == KIND_SIGNAL || object->kind == KIND_VARIABLE || object->kind == KIND_CONSTANT ||
                   object->kind == KIND_GENERIC || object->kind == KIND_SIGNAL_PARAMETER ||
                   object->kind == KIND_CONSTANT_PARAMETER)) {
        int levels = 0;
        // The bounds of every dimension are appended, so the name may read mem(0 to 3)(7 downto 0)
        // index 2. The limit of 64 ends the loop even if the element types should not.
        for (vhdl_symbol_t *t = object_type(object); is_array_type(t) && levels < 64; t = type_element(t), levels++)
            name += type_range_text(type_index_subtype(t));
        if (levels > 1)
            name += " index " + std::to_string(level);
    }
    // The text belongs to this function and is released after the message has been given.
    char *text = expr_to_text(index);
    std::string bounds = type_range_text(range);
    usage_error_sss(255, name.c_str(), text, bounds.c_str(), indexed);
    free_if_set(text);
}

// Returns the node to use in place of value, which may be a new one, so the caller has to store
// the result. Callers detach the value's link first and restore it afterwards, since evaluation
// deals with this one expression.
vhdl_node_t *check_scalar_value(vhdl_node_t *value, vhdl_symbol_t *type, int mode)
{
    if (front().predefined_operations || !type || !value || !is_scalar_type(type) || !is_locally_static(value))
        return value;
    // A value whose type is not known to fit the target is left to the type
    // checks.
    vhdl_symbol_t *value_type = usage_type(value);
    if (!value_type || !types_compatible(value_type, type))
        return value;
    // A declaration's value is checked again with the list it stands in;
    // a Constant of an encoded type is by then the code, which read as a
    // position would be some other literal's.
    if (mode && value->kind == KIND_CONSTANT_NODE && !value->next && width_is_enum_enc(type, nullptr))
        return value;
    vhdl_node_t *v = eval_static(value, mode);
    if (!single_constant(v))
        return v;
    // A value of an encoded type is its code, not the literal's position
    // (an element of (others => '0') is one bit 0, 'Z' high impedance); the
    // metalogic and don't-care codes stay for the elaborator to judge.
    if (width_is_enum_enc(type, nullptr)) {
        // Mode 0 is used for generics and constants, which keep the evaluated value without
        // translation into a code.
        if (!mode)
            return v;
        vhdl_node_t *code = width_get_enum_enc(type, node_dup(v));
        node_dispose(v);
        return code;
    }
    if (is_type(value_type)) {
        // A sum or product carries the subtype of an operand, but its value
        // is one of the base type and may leave that subtype (C + 7 of a C
        // in 0 to 3 is 10): the subtype's bits would cut it.
        if (type_class_code(value_type) == CLASS_INTEGER && bounds_known(value_type)) {
            long long x = constant_value(v);
            // Climbs one base at a time and stops at the first type that holds the value, or at a
            // type that is its own base. The guard limits the climb to 64 steps.
            for (int guard = 0; (x < type_low(value_type) || x > type_high(value_type)) && guard < 64; guard++) {
                vhdl_symbol_t *base = base_of(value_type);
                if (!is_type(base) || base == value_type)
                    break;
                value_type = base;
            }
        }
        set_const_node_type(v, value_type);
        // The highest bit follows from the type just settled: a width of 4 gives bit 3. Setting it
        // before the climb would size the constant by the narrower subtype.
        set_const_node_high(v, width_type(value_type) - 1);
    }
    if (bounds_known(type)) {
        // The value is compared with the target's bounds, not with those of its own type: 10
        // computed as an integer is reported for a target of 0 to 7. It is returned all the same.
        long long x = constant_value(v);
        if (x < type_low(type) || x > type_high(type))
            usage_error(271, v);
    }
    return v;
}

// False means that no such value was found, not that there can be none: kinds without a case in
// the switch, such as calls and indexed names, are not looked into. Null trees are accepted and
// hold nothing.
bool contains_metalogic(vhdl_node_t *tree, int any)
{
    // Iterative: concatenation chains can be long.
    std::vector<vhdl_node_t *> pending;
    pending.push_back(tree);
    while (!pending.empty()) {
        vhdl_node_t *chain = pending.back();
        pending.pop_back();
        for (vhdl_node_t *n = chain; n; n = n->next) {
            switch (n->kind) {
            case TOK_AMPERSAND:
                pending.push_back(binary_right(n));
                pending.push_back(binary_left(n));
                break;
            case KIND_STATE:
                if (reference_holds_metalogic(n, any))
                    return true;
                break;
            case KIND_CONSTANT_NODE: {
                int mark = constant_mark(n);
                if (mark == MARK_METALOGIC || (any && mark == MARK_DONT_CARE))
                    return true;
                break;
            }
            case KIND_AGGREGATE:
                // Only the values of the elements are searched; the choices in front of the arrows
                // say where a value goes and are not part of it.
                for (vhdl_node_t *e = aggregate_associations(n); e; e = e->link)
                    pending.push_back(e->kind == TOK_ARROW ? assoc_actual(e) : e);
                break;
            case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
                pending.push_back(conversion_operand(n));
                break;
            case KIND_REVERSE:
                pending.push_back(binary_left(n));
                break;
            case KIND_TRISTATE:
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

void check_array_aggregate(vhdl_node_t *aggregate)
{
    // Comes first because it gives positional elements their index choices; the duplicate and
    // count checks can then treat both kinds of element alike.
    normalise_aggregate(aggregate);
    vhdl_symbol_t *type = usage_type(aggregate);
    check_duplicate_choices(aggregate_associations(aggregate), CHOICE_FORM_AGGREGATE);
    if (is_array_type(type))
        check_aggregate_count(aggregate, type_index_subtype(type));
}

namespace {

// Carries the question and the answer through symbol_table_foreach. found stays null if no element
// has the wanted position, which normalise_aggregate reports as one element too many.
struct element_at_t {
    int position;
    vhdl_symbol_t *found;
};

int find_element_at(char *, vhdl_symbol_t *s, void *arg)
{
    element_at_t *w = static_cast<element_at_t *>(arg);
    if (!w->found && s->kind == KIND_RECORD_ELEMENT && s->position == w->position)
        w->found = s;
    return 0;
}

void report_no_type(vhdl_node_t *aggregate)
{
    // The source form picks the wording, and check_aggregate_count divides its messages in the
    // same way.
    long form = aggregate_source(aggregate);
    usage_error(form == 1   ? message_number<0>(225)
                : form == 2 ? message_number<0>(226)
                            : message_number<0>(224),
                aggregate);
}

// The value of an element goes through the scalar check in place.
void check_element_value(vhdl_node_t *element, vhdl_symbol_t *type)
{
    if (element->kind != TOK_ARROW || !assoc_actual(element))
        return;
    vhdl_node_t *value = assoc_actual(element);
    vhdl_node_t *link = value->link;
    value->link = nullptr;
    value = check_scalar_value(value, type, 1);
    if (value)
        value->link = link;
    set_assoc_actual(element, value);
}

} // namespace

// Rewrites the aggregate so that positional elements carry an explicit choice: an index constant
// for an array, a reference to the element for a record. Values then go through the scalar check
// against the element's type. A second call finds the choices in place and adds none.
void normalise_aggregate(vhdl_node_t *aggregate)
{
    vhdl_symbol_t *type = usage_type(aggregate);
    if (!type) {
        report_no_type(aggregate);
        return;
    }
    long c = class_of(type);
    if (c == CLASS_ARRAY && is_array_type(type)) {
        vhdl_symbol_t *index = type_index_subtype(type);
        bool down = direction_of(index) == TOK_DOWNTO;
        // Numbering starts at the left end of the index range, which is the high bound if it
        // descends: the elements of a 7 downto 4 aggregate get 7, 6, 5, 4.
        long long next = down ? type_high(index) : type_low(index);
        // Stops at the first element that already has a choice. Elements past the end of the range
        // are numbered too and left for the count to report.
        for (vhdl_node_t *e = aggregate_associations(aggregate); e && e->kind == TOK_ARROW && !assoc_formal(e); e = e->link) {
            vhdl_node_t *choice = node_typed_const((long)next, index, e);
            set_const_node_positional(choice, POSITIONAL_MARK);
            set_assoc_formal(e, choice);
            next += down ? -1 : 1;
        }
        for (vhdl_node_t *e = aggregate_associations(aggregate); e; e = e->link)
            check_element_value(e, type_element(type));
    } else if (c == CLASS_RECORD) {
        vhdl_scope_t *elements = type_record_scope(type);
        int position = 0;
        vhdl_node_t *e = aggregate_associations(aggregate);
        for (; e && e->kind == TOK_ARROW && !assoc_formal(e); e = e->link, position++) {
            element_at_t w{position, nullptr};
            if (elements)
                symbol_table_foreach(elements, find_element_at, &w);
            if (!w.found) {
                // There are more positional elements than the record has. The rest of the
                // aggregate is left alone, as there is nothing to match it with.
                usage_error(272, e);
                return;
            }
            set_assoc_formal(e, node_new_at(KIND_STATE, e));
            node_make_reference(assoc_formal(e), w.found);
        }
        for (; e; e = e->link) {
            if (e->kind != TOK_ARROW)
                continue;
            for (vhdl_node_t *choice = assoc_formal(e); choice; choice = choice->link) {
                if (choice->kind == KIND_OTHERS_CHOICE)
                    continue;
                vhdl_symbol_t *s = choice->kind == KIND_STATE ? state_symbol(choice) : nullptr;
                if (s && s->kind == KIND_RECORD_ELEMENT)
                    continue;
                const char *name = node_name(choice);
                // Looks in the record's own scope, so an object of the same name declared
                // elsewhere is not taken for the element.
                vhdl_symbol_t *found = elements && name ? symbol_lookup(elements, name, 0) : nullptr;
                if (!found || found->kind != KIND_RECORD_ELEMENT) {
                    usage_error(253, choice);
                    return;
                }
                node_make_reference(choice, found);
            }
        }
        // An element with several choices is judged by the type of its first one. An others choice
        // is not a reference to an element, so its value is not judged here.
        for (e = aggregate_associations(aggregate); e; e = e->link) {
            vhdl_node_t *first = e->kind == TOK_ARROW ? assoc_formal(e) : nullptr;
            vhdl_symbol_t *s = first && first->kind == KIND_STATE ? state_symbol(first) : nullptr;
            if (s && s->kind == KIND_RECORD_ELEMENT)
                check_element_value(e, object_type(s));
        }
    }
}

// Adds up how many elements the choices supply and compares the sum with the length of the index
// range. Overlaps would be counted twice, but they have their own message from the duplicate
// check.
void check_aggregate_count(vhdl_node_t *aggregate, vhdl_symbol_t *index)
{
    if (!is_scalar_type(index))
        return;
    long long low = type_low(index), high = type_high(index);
    long long count = 0;
    bool others = false, positional = false, named = false, countable = true;
    for (vhdl_node_t *e = aggregate_associations(aggregate); e; e = e->link) {
        vhdl_node_t *choices = e->kind == TOK_ARROW ? assoc_formal(e) : nullptr;
        if (!choices) {
            positional = true;
            count++;
            continue;
        }
        for (vhdl_node_t *c = choices; c; c = c->link) {
            if (c->kind == KIND_OTHERS_CHOICE) {
                others = true;
                continue;
            }
            named = true;
            long long lo, hi;
            if (!choice_interval(c, &lo, &hi)) {
                // One choice that is not constant makes the sum meaningless, so no count is
                // judged; the loop still goes on to check the ranges of the other choices.
                countable = false;
                continue;
            }
            if (lo > hi)
                continue; // a null range: no elements
            if (single_constant(c)) {
                // Positions past the end are reported as too many elements.
                if (const_node_positional(c) != POSITIONAL_MARK)
                    check_choice_in_range(c, (long)low, (long)high, CHOICE_FORM_AGGREGATE);
            } else {
                check_choice_in_range(range_left(c), (long)low, (long)high, CHOICE_FORM_AGGREGATE);
                check_choice_in_range(range_right(c), (long)low, (long)high, CHOICE_FORM_AGGREGATE);
            }
            // A range supplies one element for each index, so 3 downto 0 adds 4.
            count += hi - lo + 1;
        }
    }
    if (positional && named) {
        // During analysis the parser has already reported the arrangement
        // (positional after named, or after others); only trees built later
        // get this message.
        if (front().elaboration_started)
            usage_error(264, aggregate);
        return;
    }
    if (!countable)
        return;
    long form = aggregate_source(aggregate);
    long long expected;
    // For a null index range, source forms 1 and 2 are still allowed one element, any other form
    // none.
    if (type_range_is_null(index))
        expected = form == 1 || form == 2 ? 1 : 0;
    else
        expected = high - low + 1;
    // With an index of 0 to 3, two named elements are too few unless others fills the remaining
    // two. Too many is reported even with others, which can add elements but not take any away.
    if (count > expected)
        usage_error(form == 1   ? message_number<0>(269)
                    : form == 2 ? message_number<0>(270)
                                : message_number<0>(268),
                    aggregate);
    else if (count < expected && !others)
        usage_error(form == 1   ? message_number<0>(266)
                    : form == 2 ? message_number<0>(267)
                                : message_number<0>(265),
                    aggregate);
}

// Returns false only after finding a constant outside low to high. A choice that is not a single
// constant counts as in range, since its value is unknown.
bool check_choice_in_range(vhdl_node_t *choice, long low, long high, int form)
{
    if (!single_constant(choice))
        return true;
    long long v = constant_value(choice);
    if (v >= low && v <= high)
        return true;
    usage_error(form == CHOICE_FORM_CASE       ? message_number<0>(201)
                : form == CHOICE_FORM_SELECTED ? message_number<0>(200)
                                               : message_number<0>(263),
                choice);
    return false;
}

// line is that of the earlier alternative. As part of the text it also enters the record of given
// messages, so one choice that collides with alternatives on two different lines is reported for
// both.
void report_duplicate_choice(vhdl_node_t *choice, int form, int line)
{
    std::string text = std::to_string(line);
    message_number<1> number = form == CHOICE_FORM_CASE       ? message_number<1>(258)
                               : form == CHOICE_FORM_SELECTED ? message_number<1>(257)
                                                              : message_number<1>(256);
    usage_error_s(number, text.c_str(), choice);
}

// Serves case alternatives and aggregate elements alike. A sweep first marks the choices that
// overlap anything, then pairs are searched among those alone. Choices that are null ranges or not
// constant take no part.
void check_duplicate_choices(vhdl_node_t *alternatives, int form)
{
    auto is_alternative = [](const vhdl_node_t *a) {
        return a->kind == KIND_WHEN || a->kind == KIND_DC_CASE || a->kind == TOK_ARROW;
    };
    struct interval_t {
        long long low, high;
        vhdl_node_t *choice;
        const vhdl_node_t *first; // the first choice of its alternative
        size_t alternative;
    };
    std::vector<interval_t> all;
    size_t alternative = 0;
    bool named = false;
    for (vhdl_node_t *a = alternatives; a; a = a->link) {
        if (!is_alternative(a))
            continue;
        vhdl_node_t *first = alternative_choices(a);
        for (vhdl_node_t *c = first; c; c = c->link) {
            long long lo, hi;
            if (choice_interval(c, &lo, &hi) && lo <= hi) {
                all.push_back({lo, hi, c, first, alternative});
                // Becomes true at the first choice that was written by hand and not numbered by
                // normalise_aggregate.
                named = named || c->kind != KIND_CONSTANT_NODE || const_node_positional(c) != POSITIONAL_MARK;
            }
        }
        alternative++;
    }
    // The indices given to positional elements follow one another: they
    // overlap nothing unless a named choice is among them.
    if (!named)
        return;
    // Long aggregates and case statements must not cost the square of
    // their length: a sweep over the intervals by their low ends finds
    // every choice that overlaps some other one, and only those can be
    // found or reported by the search in text order below.
    std::vector<size_t> order(all.size());
    for (size_t k = 0; k < order.size(); k++)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return all[x].low < all[y].low; });
    std::vector<char> overlaps(all.size(), 0);
    bool any = false;
    size_t widest = 0; // the interval with the highest end so far
    for (size_t k = 0; k < order.size(); k++) {
        size_t i = order[k];
        // Comparing with the immediate neighbour would not be enough: after 0 to 9 and 2 to 3, the
        // choice 5 to 6 misses its neighbour but lies within the first. Hence the interval
        // reaching highest is kept, and both partners are marked.
        if (k > 0 && all[i].low <= all[widest].high) {
            overlaps[i] = overlaps[widest] = 1;
            any = true;
        }
        if (k + 1 < order.size() && all[order[k + 1]].low <= all[i].high)
            overlaps[i] = 1;
        if (k == 0 || all[i].high > all[widest].high)
            widest = i;
    }
    if (!any)
        return;
    // Filled by walking all from the front, which restores text order after the sweep; the later
    // choice is thus the one that gets the message.
    std::vector<const interval_t *> hot;
    for (size_t k = 0; k < all.size(); k++)
        if (overlaps[k])
            hot.push_back(&all[k]);
    // For each choice: the first overlapping later choice of its own
    // alternative, then the first overlapping choice of each later one.
    for (size_t p = 0; p < hot.size(); p++) {
        const interval_t *c = hot[p];
        size_t done = (size_t)-1; // the alternative whose first overlap is reported
        for (size_t q = p + 1; q < hot.size(); q++) {
            const interval_t *d = hot[q];
            // Once an alternative has been reported against this choice, its other choices are
            // skipped. With 1 to 5 first, then 2 and 3 in one alternative and 4 in another,
            // messages appear at 2 and at 4 but not at 3.
            if (d->alternative == done)
                continue;
            if (d->low <= c->high && c->low <= d->high) {
                report_duplicate_choice(d->choice, form, c->first->line);
                done = d->alternative;
            }
        }
    }
}

// Tests against the base type's bounds, so a choice outside the selector's subtype but within its
// base is accepted here.
void check_case_choices_in_range(vhdl_node_t *case_statement, vhdl_symbol_t *type)
{
    vhdl_symbol_t *base = base_of(type);
    if (!bounds_known(base))
        return;
    long low = type_low(base), high = type_high(base);
    int form = case_form(case_statement);
    for (vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link)
        for (vhdl_node_t *c = when_choices(a); c; c = c->link) {
            if (single_constant(c)) {
                check_choice_in_range(c, low, high, form);
            } else {
                long long lo, hi;
                // The bounds of a null range select nothing and are not held against the type.
                if (c->kind == KIND_RANGE && choice_interval(c, &lo, &hi) && lo <= hi) {
                    check_choice_in_range(range_left(c), low, high, form);
                    check_choice_in_range(range_right(c), low, high, form);
                }
            }
        }
}

// Works in two stages. An others choice of an enumerated selector is first spelled out as the
// literals it stands for; then, for an encoded type, each literal is replaced by its code. The
// order matters because the first stage compares positions, which the second does away with.
void expand_case_choices(vhdl_node_t *case_statement, vhdl_symbol_t *type)
{
    if (!is_type(type))
        return;
    vhdl_node_t *alternatives = case_alternatives(case_statement);
    if (class_of(type) == CLASS_ENUMERATED && bounds_known(type)) {
        vhdl_node_t *others = nullptr;
        for (vhdl_node_t *a = alternatives; a; a = a->link)
            if (alternative_is_others(a))
                others = a;
        if (others) {
            vhdl_node_t *at = when_choices(others);
            vhdl_node_t *head = nullptr, **tail = &head;
            // For literals 0 to 3 with 0 and 2 chosen elsewhere, others becomes the two constants
            // 1 and 3. If nothing is left over, the alternative ends up without choices.
            for (long long v = type_low(type); v <= type_high(type); v++) {
                if (covered_elsewhere(case_statement, others, v))
                    continue;
                *tail = node_typed_const((long)v, type, at);
                tail = &(*tail)->link;
            }
            // The old choices are released only now, because at points into them and gives the new
            // constants their place in the source.
            node_dispose(when_choices(others));
            set_when_choices(others, head);
        }
    }
    if (!width_is_enum_enc(type, nullptr))
        return;
    // Literals may share a code ('L' and '0' of std_ulogic): a code an
    // earlier alternative selects is that alternative's, so later ones must
    // not select it again, or two alternatives would hold at once.
    auto code_key = [](const vhdl_node_t *code) {
        std::vector<long long> key;
        for (const vhdl_node_t *b = code; b; b = b->next) {
            key.push_back(b->kind);
            key.push_back((long long)const_node_bits(b));
            // The high bit is part of the key, so that the value 0 in one bit and 0 in two bits
            // are different codes.
            key.push_back((long long)const_node_high(b));
        }
        return key;
    };
    std::set<std::vector<long long>> seen;
    for (vhdl_node_t *a = alternatives; a; a = a->link) {
        vhdl_node_t *head = nullptr, **tail = &head;
        // Collected apart from seen and merged when the alternative is done, so a code is refused
        // only if an earlier alternative holds it, not because of a repetition within this one.
        std::set<std::vector<long long>> mine;
        vhdl_node_t *c = when_choices(a);
        set_when_choices(a, nullptr);
        while (c) {
            vhdl_node_t *rest = c->link;
            c->link = nullptr;
            long long lo, hi;
            // others and choices without constant values cannot be turned into codes and move to
            // the new list unchanged.
            if (c->kind == KIND_OTHERS_CHOICE || !choice_interval(c, &lo, &hi)) {
                *tail = c;
                tail = &c->link;
                c = rest;
                continue;
            }
            // A range is written out one code per literal: 2 to 4 yields three. A null range
            // yields none and so disappears from the list.
            for (long long v = lo; v <= hi; v++) {
                vhdl_node_t *code = width_get_enum_enc(type, node_int_const((long)v, c));
                // A literal without a code, or whose code holds a mark, selects nothing that can
                // be matched and is left out together with codes already taken.
                if (!code || code_has_mark(code) || seen.count(code_key(code))) {
                    node_dispose(code);
                    continue;
                }
                mine.insert(code_key(code));
                *tail = code;
                tail = &code->link;
            }
            node_dispose(c);
            c = rest;
        }
        set_when_choices(a, head);
        seen.insert(mine.begin(), mine.end());
    }
}

// Removes choices through the slot that points at them, so the first one needs no special
// treatment. Clearing link before the release keeps the remaining choices alive. An alternative
// may be left with an empty list.
void drop_metalogic_choices(vhdl_node_t *case_statement)
{
    for (vhdl_node_t *a = case_alternatives(case_statement); a; a = a->link) {
        vhdl_node_t **slot = &when_choices_slot(a);
        while (*slot) {
            vhdl_node_t *c = *slot;
            if (c->kind != KIND_OTHERS_CHOICE && contains_metalogic(c, 1)) {
                *slot = c->link;
                c->link = nullptr;
                node_dispose(c);
            } else {
                slot = &c->link;
            }
        }
    }
}

// Judges a subtype against a type other than itself or its direct base. Null and non-type
// arguments are passed over.
void check_subtype_range(vhdl_symbol_t *subtype, vhdl_symbol_t *type, const vhdl_node_t *position)
{
    if (!is_type(subtype) || !is_type(type) || subtype == type || base_of(subtype) == type)
        return;
    long c = class_of(subtype);
    // Floating types are left out; the comparison below is meant for bounds that are whole
    // numbers.
    if (c != CLASS_ENUMERATED && c != CLASS_PHYSICAL && c != CLASS_INTEGER)
        return;
    if (!bounds_known(subtype) || !bounds_known(type))
        return;
    // One end outside is enough: 0 to 9 against a type of 0 to 7 is reported because of the 9.
    if (type_low(subtype) < type_low(type) || type_high(subtype) > type_high(type))
        usage_error(281, position);
}

