// The pseudo-types, the standard types of package standard, type
// compatibility and the check run over finished lists.
#include "vhdl/sema/typecheck.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/subprograms.h"
#include "vhdl/eval/widths.h"

namespace {

// The state of one check is in the front record; the collect flag of the
// expression check in progress is there so that the intersection and the
// checks below it report in the same mode.
typecheck_state_t &checker() { return front().typecheck; }

// Looks the name up and accepts the answer just when it is a type; if the name is absent or stands
// for something else the result is null. A null standard type is a normal state, which is why uses
// such as not_boolean and check_attribute test for it before comparing.
vhdl_symbol_t *standard_type(const char *name)
{
    vhdl_symbol_t *s = lookup_name(name);
    return s && s->kind == KIND_TYPE ? s : nullptr;
}

} // namespace

// Clears the standard types along with the checker's state, so bind_standard_types has to run
// after this, not before. Between the two calls the std_type_* slots are empty: conditions pass
// unchecked and attributes such as 'event get type_tc_fail.
void init_pseudo_types()
{
    pseudo_types_fill(&front().pseudo);
    front().standard = standard_types_t{};
    // The checker's state starts again with the compile's pseudo types
    // (tests begin their checks here too).
    front().typecheck = typecheck_state_t{};
}

// The names are found by ordinary lookup, so the standard declarations must already be visible
// when this is called. A name that is not found leaves its slot null instead of raising an error.
void bind_standard_types()
{
    std_type_integer() = standard_type("integer");
    std_type_bit() = standard_type("bit");
    std_type_bit_vector() = standard_type("bit_vector");
    std_type_boolean() = standard_type("boolean");
    std_type_time() = standard_type("time");
    std_type_character() = standard_type("character");
    std_type_string() = standard_type("string");
    std_type_real() = standard_type("real");
    std_type_severity_level() = standard_type("severity_level");
}

// Follows type_base until a type has no base or is its own base, and returns that last type; null
// in gives null out. Comparing roots is how the checks below treat a subtype and its base as one
// type, for example natural and integer.
vhdl_symbol_t *root_base_type(vhdl_symbol_t *type)
{
    // The counter ends the walk on a chain of bases that loops through several types, where the
    // test for a self-based type would not stop it. The type reached by then is returned.
    for (int guard = 0; type && guard < 10000; guard++) {
        vhdl_symbol_t *base = type_base(type);
        if (!base || base == type)
            return type;
        type = base;
    }
    return type;
}

// Decides whether two types fit without knowing the operator between them; types_match_in_context
// adds the rules that depend on one. Argument order does not matter, and a null type fits nothing.
// The tests run from equal roots through the pseudo types to the one-element view, with the
// numeric range mode last.
bool types_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    vhdl_symbol_t *ra = root_base_type(a), *rb = root_base_type(b);
    if (!ra || !rb)
        return false;
    // Array literals of still open type share one root, type_array_agg, so the equal-roots test
    // below would accept any two of them. Their elements are compared first: a literal of bits and
    // a literal of characters are refused here.
    if (ra == type_array_agg() && rb == type_array_agg()) {
        vhdl_symbol_t *ea = root_base_type(type_element(a)), *eb = root_base_type(type_element(b));
        if (ea != eb)
            return false;
    }
    if (ra == rb)
        return true;
    auto cls = [](vhdl_symbol_t *t) { return (int)type_class_code(t); };
    // Two turns try the pair in both orders, so each rule is written once. x and y are the roots,
    // which identify the type; xt and yt are the types as given, which still carry elements and
    // bounds.
    for (int turn = 0; turn < 2; turn++) {
        vhdl_symbol_t *x = turn ? rb : ra, *y = turn ? ra : rb;
        vhdl_symbol_t *xt = turn ? b : a, *yt = turn ? a : b;
        if (x == type_universal_integer() && cls(y) == CLASS_INTEGER)
            return true;
        if (x == type_universal_real() && cls(y) == CLASS_FLOATING)
            return true;
        if (x == type_aggregate() && (cls(y) == CLASS_RECORD || cls(y) == CLASS_ARRAY))
            return true;
        // The elements come from xt and yt since the root of an array literal is the shared pseudo
        // type and says nothing of its element. The recursion lets nested arrays match level by
        // level.
        if (x == type_array_agg() && cls(y) == CLASS_ARRAY && type_element(xt) && type_element(yt) &&
            types_compatible(type_element(xt), type_element(yt)))
            return true;
    }
    // A one-element view: an array of the other type, of the same width (an
    // unconstrained array, a qualified expression's type mark, has none).
    for (int turn = 0; turn < 2; turn++) {
        vhdl_symbol_t *x = turn ? rb : ra, *y = turn ? ra : rb;
        vhdl_symbol_t *xt = turn ? b : a, *yt = turn ? a : b;
        // An array fits its own element type when width_type gives both the same number: a
        // bit_vector of one element fits a bit, one of four elements does not. The tests for
        // is_uncons and static_type stand before the width_type calls, so that widths are compared
        // just for arrays that pass them.
        if (cls(x) == CLASS_ARRAY && x != type_array_agg() && type_element(x) && root_base_type(type_element(x)) == y &&
            xt->kind == KIND_TYPE && yt->kind == KIND_TYPE && !is_uncons(xt) && !static_type(xt) &&
            !(cls(yt) == CLASS_ARRAY && is_uncons(yt)) && width_type(xt) == width_type(yt))
            return true;
    }
    // While numeric_range_flag is set, any two integer types fit each other, and so do any two
    // floating types, even with different roots. An integer and a floating type still do not.
    if (checker().numeric_range_flag && cls(ra) == cls(rb) && (cls(ra) == CLASS_INTEGER || cls(ra) == CLASS_FLOATING))
        return true;
    return false;
}

// Tells a slice from a plain index: besides a written range, the attributes 'range and
// 'reverse_range count. Null is not a range.
bool is_range_node(const vhdl_node_t *node)
{
    if (!node)
        return false;
    if (node->kind == KIND_RANGE)
        return true;
    return node->kind == KIND_ATTRIBUTE && (attr_code(node) == ATTR_RANGE || attr_code(node) == ATTR_REVERSE_RANGE);
}


// ---------------------------------------------------------------------------
// Candidate lists
// ---------------------------------------------------------------------------

namespace {


// Gives 0 for null, so callers can compare the class without a null test. It reads the type's own
// class; callers that want the root's class pass root_base_type.
long type_class_of(vhdl_symbol_t *t) { return t ? (long)type_class_code(t) : 0; }

// Looks at the symbol's own kind and class, unlike is_scalar_type and is_numeric_type, which go to
// the root first.
bool is_array_type(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE && type_class_of(t) == CLASS_ARRAY; }

bool is_scalar_type(vhdl_symbol_t *t)
{
    long c = t ? type_class_of(root_base_type(t)) : 0;
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

bool is_numeric_type(vhdl_symbol_t *t)
{
    long c = t ? type_class_of(root_base_type(t)) : 0;
    return c == CLASS_INTEGER || c == CLASS_FLOATING;
}

// True for array literals whose type the context has yet to settle. They carry an element type of
// their own, so the test has to go through the root and cannot compare with the pseudo type
// directly.
bool based_on_array_agg(vhdl_symbol_t *t) { return t && root_base_type(t) == type_array_agg(); }

// Null for anything but an array, so callers can step inwards through nested arrays and test the
// result once.
vhdl_symbol_t *element_of(vhdl_symbol_t *array) { return is_array_type(array) ? type_element(array) : nullptr; }
vhdl_symbol_t *index_of(vhdl_symbol_t *array) { return is_array_type(array) ? type_index_subtype(array) : nullptr; }

// The new one-item list belongs to the caller, who frees it or hands it to a function that takes
// it over, such as type_list_intersect.
type_list_t *single(vhdl_symbol_t *t) { return type_list_new(t, nullptr); }
// Failure travels as a list headed by type_tc_fail, not as a null list. Callers look at the first
// item and then stay silent, so one error does not set off a series of follow-on messages.
type_list_t *fail_list() { return single(type_tc_fail()); }

// Membership partly rests on ranges of kind numbers, such as TOK_POWER to TOK_PLUS. Renumbering
// the kinds or inserting one inside a range changes what counts as an operator. It is constexpr
// because the class table below is built from it.
constexpr bool is_binary_operator(int k)
{
    return k == TOK_AMPERSAND || (k >= TOK_POWER && k <= TOK_PLUS) || k == TOK_MINUS || k == TOK_LE ||
           k == TOK_LT || (k >= TOK_EQ && k <= TOK_GT) || k == TOK_NE || k == TOK_SLASH ||
           (k >= TOK_SLL && k <= TOK_ROR) || (k >= KIND_AND && k <= KIND_NOR) || k == KIND_XOR || k == KIND_MOD ||
           k == KIND_REM || k == KIND_XNOR;
}

bool is_unary_operator(int k) { return k == KIND_NOT || k == KIND_ABS || k == KIND_UPLUS || k == KIND_UMINUS; }

constexpr bool is_relational(int k)
{
    return k == TOK_EQ || k == TOK_NE || k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE;
}

// KIND_AND to KIND_NOR is a numeric range of kinds; KIND_XOR and KIND_XNOR lie outside what it is
// relied on to cover and are named separately.
bool is_logical(int k) { return (k >= KIND_AND && k <= KIND_NOR) || k == KIND_XOR || k == KIND_XNOR; }

// The result of these kinds has the type of the left operand. check_expression types that operand
// alone and leaves the right one unchecked.
constexpr bool is_operand_passing(int k)
{
    return k == KIND_ZXT || k == KIND_SXT || k == KIND_REVERSE || k == KIND_SL0 || k == KIND_SL0S || k == KIND_SR0 ||
           k == KIND_SRS;
}

// The first question type_symbol_of asks of every node, answered by kind:
// 1 a comparison (boolean), 2 an operator typed as resolved or by its left
// operand, 0 anything else. Node and token kinds are below 4096.
constexpr int operator_class_of(int k)
{
    // This test has to come first: the relational kinds are binary operators too, and would
    // otherwise fall into class 2 and take the type of their left operand instead of boolean.
    if (is_relational(k) || k == KIND_STD_MATCH)
        return 1;
    if (is_binary_operator(k) || is_operand_passing(k) || k == KIND_MAP)
        return 2;
    return 0;
}

constexpr int OPERATOR_CLASS_KINDS = 4096;
// The classes are worked out once, at compile time, so asking for one at run time is a single
// array read.
struct operator_classes_t {
    unsigned char of[OPERATOR_CLASS_KINDS];
    constexpr operator_classes_t() : of()
    {
        for (int k = 0; k < OPERATOR_CLASS_KINDS; k++)
            of[k] = (unsigned char)operator_class_of(k);
    }
};
constexpr operator_classes_t operator_classes{};

// The cast to unsigned turns a negative kind into a very large number, so one comparison guards
// both ends of the table. A kind outside it is classified by the function itself and gets the same
// answer more slowly.
inline int operator_class(int k)
{
    return (unsigned)k < (unsigned)OPERATOR_CLASS_KINDS ? operator_classes.of[k] : operator_class_of(k);
}

} // namespace

// Guards the form that the candidate lists must have: not null, and each item a type, a subprogram
// or an enumeration literal. A breach is an internal error of the checker, not a mistake in the
// user's source.
void check_type_list(const type_list_t *list, const vhdl_node_t *at)
{
    if (!list)
        vhdl_internal("NULL type list", at);
    for (const type_list_t *l = list; l; l = l->next) {
        vhdl_symbol_t *s = l->item;
        if (!s || (s->kind != KIND_TYPE && s->kind != KIND_SUBPROGRAM && s->kind != KIND_ENUMERATION_LITERAL))
            vhdl_internal("check bogus symbol list", at);
    }
}

// True when nothing is left for the context to decide. A failed list counts as definite, so that
// callers neither coerce it nor report it again; a null list, several candidates, or one open
// pseudo type do not.
bool type_list_is_definite(const type_list_t *list)
{
    if (!list)
        return false;
    if (list->item == type_tc_fail())
        return true;
    if (list->next)
        return false;
    vhdl_symbol_t *t = list->item;
    return t != type_aggregate() && t != type_dont_care() && !based_on_array_agg(t);
}

// Close to type_list_is_definite but not the same: here type_tc_fail is refused and type_dont_care
// is let through. Callers that go on to coerce to the item therefore test for type_dont_care
// themselves.
bool type_list_is_single_concrete(const type_list_t *list)
{
    if (!list || list->next)
        return false;
    vhdl_symbol_t *t = list->item;
    return t != type_aggregate() && t != type_tc_fail() && !based_on_array_agg(t);
}

// Compares each pair by root, so a type and its subtype count as a repeat. Array literals are
// passed over because they share one root even when their elements differ.
bool type_list_has_repeated_base(const type_list_t *list)
{
    for (const type_list_t *a = list; a; a = a->next) {
        vhdl_symbol_t *ra = root_base_type(a->item);
        if (ra == type_array_agg())
            continue;
        for (const type_list_t *b = a->next; b; b = b->next)
            if (root_base_type(b->item) == ra)
                return true;
    }
    return false;
}

// Keeps the first subprogram of each profile and frees the later ones; items that are not
// subprograms stay. The head is returned unchanged, since the first item has nothing before it to
// repeat.
type_list_t *type_list_drop_same_profile(type_list_t *list)
{
    type_list_t *head = list, *kept = nullptr;
    for (type_list_t *l = list; l;) {
        type_list_t *next = l->next;
        bool drop = false;
        if (l->item && l->item->kind == KIND_SUBPROGRAM)
            for (type_list_t *k = head; k != l && !drop; k = k->next)
                drop = k->item && k->item->kind == KIND_SUBPROGRAM && same_subprogram_profile(k->item, l->item);
        if (drop) {
            // kept cannot be null here: an item is dropped just when an earlier one matches it, so
            // at least one item was kept before.
            kept->next = next;
            // The item is cut off from its successors first, since type_list_free releases a whole
            // list and would take the unvisited rest along.
            l->next = nullptr;
            type_list_free(l);
        } else {
            kept = l;
        }
        l = next;
    }
    return head;
}

// ---------------------------------------------------------------------------
// Compatibility
// ---------------------------------------------------------------------------

bool both_numeric_types(vhdl_symbol_t *a, vhdl_symbol_t *b) { return is_numeric_type(a) && is_numeric_type(b); }

// The rule for conversions that involve an array. Two arrays need numeric index types and elements
// that convert by this same rule; their lengths are not compared. Two scalars need the same root,
// so an array of integer does not convert to an array of real, although types_match_in_context
// accepts the scalar conversion from integer to real.
bool conversion_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    if (!a || !b)
        return false;
    bool aa = is_array_type(a), ba = is_array_type(b);
    if (aa && ba)
        return is_numeric_type(index_of(a)) && is_numeric_type(index_of(b)) &&
               conversion_compatible(element_of(a), element_of(b));
    // One array beside one scalar: they convert when the array's width equals the scalar's, so the
    // array has to be constrained and pass the static_type test before its width is taken.
    if (aa != ba) {
        vhdl_symbol_t *array = aa ? a : b, *scalar = aa ? b : a;
        if (!is_scalar_type(scalar) || is_uncons(array) || static_type(array))
            return false;
        return width_type(array) == width_type(scalar);
    }
    return is_scalar_type(a) && root_base_type(a) == root_base_type(b);
}

// Widens types_compatible by what the operator or statement in node allows; without a node, plain
// compatibility decides. The order of a and b matters for some kinds, so a must be the left
// operand. Null and failed types match nothing, while type_dont_care and type_overload match any
// other type.
bool types_match_in_context(vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_node_t *node)
{
    if (!a || !b || a == type_tc_fail() || b == type_tc_fail())
        return false;
    if (a == type_dont_care() || b == type_dont_care() || a == type_overload() || b == type_overload())
        return true;
    if (types_compatible(a, b))
        return true;
    if (!node)
        return false;
    vhdl_symbol_t *ra = root_base_type(a), *rb = root_base_type(b);
    long ca = type_class_of(ra), cb = type_class_of(rb);
    auto universal_or_numeric = [](vhdl_symbol_t *r) {
        long c = type_class_of(r);
        return c == CLASS_INTEGER || c == CLASS_FLOATING;
    };
    int k = node->kind;
    switch (k) {
    // Equal roots and any two numeric types convert directly. Arrays are left to
    // conversion_compatible, which gets the types as given because the bounds and widths it needs
    // belong to them and not to the roots.
    case KIND_TYPE_CONVERSION:
        if (ra == rb)
            return true;
        if (both_numeric_types(ra, rb))
            return true;
        if (ca == CLASS_ARRAY || cb == CLASS_ARRAY)
            return conversion_compatible(a, b);
        return false;
    case TOK_AMPERSAND: {
        // An aggregate beside a scalar ('0' & (n downto 0 => '1')) is a
        // piece of an array of that scalar, whose type the context gives.
        auto scalar = [](long c) { return c != CLASS_ARRAY && c != CLASS_RECORD; };
        // Concatenation takes an array and its element in either order, hence each rule appears
        // twice with the operands exchanged: '0' & v and v & '0' both pass for a bit_vector v.
        return (ca == CLASS_ARRAY && element_of(a) && types_compatible(element_of(a), b)) ||
               (cb == CLASS_ARRAY && element_of(b) && types_compatible(element_of(b), a)) ||
               (b == type_aggregate() && a != type_aggregate() && scalar(ca)) ||
               (a == type_aggregate() && b != type_aggregate() && scalar(cb));
    }
    // The base may be integer or floating, but the exponent must be an integer type: 2.0 ** 3
    // passes and 2 ** 3.0 does not.
    case TOK_POWER:
        return (ca == CLASS_INTEGER || ca == CLASS_FLOATING) && cb == CLASS_INTEGER;
    case TOK_STAR:
        // A physical value may be scaled by a number on either side, as in 2 * 5 ns or 5 ns * 2.
        // Division below takes the number on the right alone; two operands of one physical type
        // were already accepted by types_compatible.
        return (ca == CLASS_PHYSICAL && universal_or_numeric(rb)) || (cb == CLASS_PHYSICAL && universal_or_numeric(ra));
    case TOK_ASSIGN: case TOK_LE: case TOK_LT: case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE:
        return ca == CLASS_PHYSICAL && cb == CLASS_PHYSICAL;
    case TOK_SLASH:
        return ca == CLASS_PHYSICAL && universal_or_numeric(rb);
    case KIND_RETURN:
        // With predefined_operations set, a return accepts any pair of types that gets this far,
        // which leaves null and failed types as the ones refused.
        return (ca == CLASS_PHYSICAL && cb == CLASS_PHYSICAL) || front().predefined_operations;
    case KIND_RANGE:
        return (ca == CLASS_INTEGER && cb == CLASS_INTEGER) || (ca == CLASS_PHYSICAL && cb == CLASS_PHYSICAL);
    default:
        // Two array types with different names still match under a logical operator when both hold
        // bit or both hold boolean. The test of ea for null keeps two missing element types from
        // counting as equal.
        if (is_logical(k) && ca == CLASS_ARRAY && cb == CLASS_ARRAY) {
            vhdl_symbol_t *ea = root_base_type(element_of(a)), *eb = root_base_type(element_of(b));
            return ea && ea == eb && (ea == std_type_bit() || ea == std_type_boolean());
        }
        return false;
    }
}

// ---------------------------------------------------------------------------
// Mismatch messages
// ---------------------------------------------------------------------------

namespace {

bool targets_signal(vhdl_node_t *target)
{
    while (target && (target->kind == KIND_ARRAY_INDEX || target->kind == KIND_SLICE_NAME ||
                      target->kind == KIND_SELECTED_NAME))
        target = name_prefix(target);
    vhdl_symbol_t *s = target && target->kind == KIND_STATE ? state_symbol(target) : nullptr;
    return s && (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER);
}

} // namespace

// Chooses the message from the kind of the node where the types met, so callers pass the construct
// and not one of its operands. A null node reports nothing.
void report_type_mismatch(int collect, vhdl_node_t *node)
{
    if (!node)
        return;
    switch (node->kind) {
    case TOK_ASSIGN:
        report_numbered_error_s(collect, 204, targets_signal(assign_target(node)) ? "<=" : ":=", node);
        return;
    case KIND_MAP:
        report_numbered_error_s(collect, 207, node_name(binary_left(node)), node);
        return;
    case KIND_RANGE:
        report_numbered_error_s(collect, 204, token_name((int)range_direction(node)), node);
        return;
    case KIND_AGGREGATE: {
        // An aggregate node also stands for literals; forms 1 and 2 have their own messages, and
        // every other form gets the general one.
        long form = aggregate_source(node);
        report_numbered_error(collect,
                              form == 1   ? message_number<0>(225)
                              : form == 2 ? message_number<0>(226)
                                          : message_number<0>(224),
                              node);
        return;
    }
    case KIND_ATTRIBUTE: {
        std::string name = std::string("'") + token_name((int)attr_code(node));
        report_numbered_error_s(collect, 204, name.c_str(), node);
        return;
    }
    default:
        report_numbered_error_s(collect, 204, token_name(node->kind), node);
        return;
    }
}

// ---------------------------------------------------------------------------
// Intersection and checks against a type
// ---------------------------------------------------------------------------

type_list_t *type_list_intersect(vhdl_node_t *node, type_list_t *a, type_list_t *b)
{
    check_type_list(a, node);
    check_type_list(b, node);
    // Both lists belong to this function: it frees them or returns one of them, so callers must
    // not touch them afterwards. A side that has already failed is returned as it is, without a
    // second message.
    if (a->item == type_tc_fail()) {
        type_list_free(b);
        return a;
    }
    if (b->item == type_tc_fail()) {
        type_list_free(a);
        return b;
    }
    type_list_t *result = nullptr, **tail = &result;
    // Each item of one list is tried against each of the other, so one type may be found several
    // times; type_list_unique removes the repeats further down.
    for (type_list_t *x = a; x; x = x->next)
        for (type_list_t *y = b; y; y = y->next) {
            if (!types_match_in_context(x->item, y->item, node))
                continue;
            // The pair is recorded as its more specific half. An open item on the left, such as an
            // aggregate beside bit_vector, gives way to the right one; any other left item stays,
            // so the left operand's type leads.
            vhdl_symbol_t *common = x->item;
            if (x->item == type_aggregate() || x->item == type_dont_care() || x->item == type_overload() ||
                based_on_array_agg(x->item))
                common = y->item;
            *tail = type_list_new(common, nullptr);
            tail = &(*tail)->next;
        }
    // Has to be worked out before the lists are freed. If both sides were definite, the operands
    // already have their types and nothing needs to be sent down into them.
    bool pushed = !type_list_is_definite(a) || !type_list_is_definite(b);
    type_list_free(a);
    type_list_free(b);
    if (!result) {
        // There is no collect argument here, so the mode comes from the state that type_check_expr
        // sets around each check.
        report_type_mismatch(checker().collect_now, node);
        return fail_list();
    }
    result = type_list_unique(result);
    // An open side was narrowed to one type, so the node's operands are told which one it is.
    // type_dont_care passes as a single concrete type but is nothing to coerce to, hence the extra
    // test.
    if (pushed && type_list_is_single_concrete(result) && result->item != type_dont_care())
        type_coerce(checker().collect_now, node, result->item);
    return result;
}

// Returns 1 when the expression cannot have the type, and the caller then chooses the message. 0
// means that there is nothing to report, not that the types were proved to agree: an expression
// that failed by itself, or a missing expected type, gives 0 as well. When several candidates fit,
// the expression stays undecided and the result is still 0.
int check_expr_type(vhdl_node_t *expression, vhdl_symbol_t *type, int coerce)
{
    type_list_t *types = type_check_expr(checker().collect_now, expression);
    if (!types || types->item == type_tc_fail() || types->item == type_overload() || !type || type == type_tc_fail() ||
        type == type_overload()) {
        type_list_free(types);
        return 0;
    }
    // In the numeric range mode a floating bound turns the expected type itself into a floating
    // one. The change is made in the type's symbol and so outlasts this check; the two universal
    // types are shared by all checks and are therefore left out.
    if (checker().numeric_range_flag)
        for (type_list_t *l = types; l; l = l->next)
            if (type_class_of(root_base_type(l->item)) == CLASS_FLOATING && type != type_universal_integer() &&
                type != type_universal_real()) {
                set_type_class_code(type, CLASS_FLOATING);
                break;
            }
    int matches = 0;
    for (type_list_t *l = types; l; l = l->next)
        if (types_compatible(l->item, type) || l->item == type_dont_care())
            matches++;
    // Asked before the list is freed, because the decision to coerce comes after that.
    bool definite = type_list_is_definite(types);
    type_list_free(types);
    if (matches == 0)
        return 1;
    // One candidate fits: the context's type goes down into the expression.
    if (matches == 1 && !definite && coerce && type != type_dont_care())
        type_coerce(checker().collect_now, expression, type);
    return 0;
}

int expr_type_mismatch(vhdl_node_t *expression, vhdl_symbol_t *type) { return check_expr_type(expression, type, 1); }

// Builds a new array type for a slice, with the element and the root of the sliced array. For a
// locally static range the bounds are numbers: 7 downto 4 gives left 7, right 4 and the direction
// downto. Otherwise the type keeps a copy of the range in place of known bounds.
vhdl_symbol_t *slice_type(vhdl_node_t *range, vhdl_symbol_t *array)
{
    vhdl_symbol_t *element = element_of(array), *base = root_base_type(array);
    // A range given as an attribute has no direction of its own to read, so TOK_TO stands in for
    // it.
    int direction = range && range->kind == KIND_RANGE ? (int)range_direction(range) : TOK_TO;
    if (range && range->kind == KIND_RANGE && is_locally_static(range)) {
        // The evaluation works on a copy: its result is disposed of below, while the written range
        // stays in the tree and is still passed on as the position.
        vhdl_node_t *value = eval_static(node_dup(range), 0);
        if (value && value->kind == KIND_RANGE && range_left(value) && range_right(value) &&
            range_left(value)->kind == KIND_CONSTANT_NODE && range_right(value)->kind == KIND_CONSTANT_NODE) {
            long left = (long)const_node_bits(range_left(value)), right = (long)const_node_bits(range_right(value));
            vhdl_symbol_t *t = new_constrained_array_type(left, (int)range_direction(value), right, nullptr, element, base,
                                                          range);
            node_dispose(value);
            return t;
        }
        node_dispose(value);
    }
    // The two zeros are not the slice's bounds; the copied range beside them holds the real ones.
    return new_constrained_array_type(0, direction, 0, node_dup(range), element, base, range);
}

// ---------------------------------------------------------------------------
// Candidate types of expressions
// ---------------------------------------------------------------------------

namespace {

// Stores a settled type in the slot that this kind of node has for it, from where type_symbol_of
// reads it later. Kinds without such a slot are passed over in silence. A kind that gets a slot
// must be added here and in type_symbol_of together.
void record_type(vhdl_node_t *node, vhdl_symbol_t *type)
{
    int k = node->kind;
    if (is_binary_operator(k) || is_operand_passing(k) || k == KIND_MAP || k == KIND_QUALIFIED_EXPRESSION ||
        k == KIND_TYPE_CONVERSION || k == KIND_SELECTED_NAME || k == TOK_ARROW || k == KIND_RANGE)
        k == KIND_RANGE ? set_range_type_mark(node, type) : set_binary_resolved(node, type);
    else if (is_unary_operator(k) || k == KIND_AGGREGATE)
        set_unary_type(node, type);
    else if (k == KIND_ARRAY_INDEX || k == KIND_SLICE_NAME || k == KIND_ATTRIBUTE)
        k == KIND_ATTRIBUTE ? set_attr_type(node, type) : set_indexed_symbol(node, type);
}

// Records a type just when it is final. The test for type_tc_fail is needed because a failed list
// also counts as definite. The list itself goes back to the caller unchanged.
type_list_t *finish(vhdl_node_t *node, type_list_t *types)
{
    if (types && types->item != type_tc_fail() && type_list_is_definite(types))
        record_type(node, types->item);
    return types;
}

// Accepts a resolved type node or a name that stands for a type; anything else gives null, which
// callers turn into a failed list.
vhdl_symbol_t *type_mark_of(vhdl_node_t *mark)
{
    if (!mark)
        return nullptr;
    if (mark->kind == KIND_TYPE)
        return type_mark_type(mark);
    vhdl_symbol_t *s = name_symbol(mark);
    return s && s->kind == KIND_TYPE ? s : nullptr;
}

// Collects the type of each meaning that an overloaded literal still has: '0' belongs to both bit
// and character, so it yields two candidates. Meanings without a type are skipped, and if none is
// left the list may be empty, which check_state tests for.
type_list_t *literal_candidates(vhdl_node_t *node)
{
    type_list_t *result = nullptr, **tail = &result;
    for (type_list_t *l = state_overloads(node); l; l = l->next) {
        vhdl_symbol_t *t = l->item ? object_type(l->item) : nullptr;
        if (!t)
            continue;
        *tail = type_list_new(t, nullptr);
        tail = &(*tail)->next;
    }
    return type_list_unique(result);
}

// An enumeration literal offers the types of all its overloads, unless state_by_signature marks it
// as already chosen; every other name has the one type that type_symbol finds.
type_list_t *check_state(int collect, vhdl_node_t *node)
{
    vhdl_symbol_t *s = state_symbol(node);
    if (s && s->kind == KIND_ENUMERATION_LITERAL && !state_by_signature(node) && state_overloads(node)) {
        type_list_t *types = literal_candidates(node);
        if (types && type_list_is_definite(types)) {
            // With one type left the literal is decided. The node's list is freed and its slot
            // cleared at once, so no later check can read freed memory.
            type_list_free(state_overloads(node));
            set_state_overloads(node, nullptr);
        }
        if (types)
            return types;
    }
    (void)collect;
    vhdl_symbol_t *t = type_symbol(node);
    return single(t ? t : type_tc_fail());
}

type_list_t *check_constant(vhdl_node_t *node)
{
    long status = const_node_status(node);
    // Status values 1 to 3 stand for a fault noted on the literal earlier and not yet reported.
    // The status is reset before the message, so checking the same node again does not repeat it.
    // In quiet mode it is left in place for a later check.
    if (status >= 1 && status <= 3 && !checker().literal_status_quiet) {
        set_const_node_status(node, 0);
        report_numbered_error(0,
                              status == 1   ? message_number<0>(512)
                              : status == 2 ? message_number<0>(513)
                                            : message_number<0>(514),
                              node);
    }
    vhdl_symbol_t *t = const_node_type(node);
    if (!t)
        vhdl_internal("constant has no type !!!!!", node);
    return single(t);
}

// The result is the type of the mark, whatever the operand was. The operand is typed on its own
// first, and the rules of KIND_TYPE_CONVERSION then decide whether the two fit.
type_list_t *check_conversion(int collect, vhdl_node_t *node)
{
    vhdl_node_t *operand = conversion_operand(node);
    // A conversion takes exactly one plain expression. A second operand in the list, a named
    // association, a range or an aggregate is refused before anything is typed.
    if (!operand || operand->link || operand->kind == TOK_ARROW || operand->kind == KIND_RANGE ||
        operand->kind == KIND_AGGREGATE || operand->kind == KIND_TRISTATE) {
        report_numbered_error(collect, 113, operand ? operand : node);
        return fail_list();
    }
    vhdl_symbol_t *mark = type_mark_of(binary_left(node));
    if (!mark)
        return fail_list();
    type_list_t *operand_types = type_check_expr(collect, operand);
    // An operand of several possible types (an overloaded function that
    // returns either signed or std_logic_vector) is taken as the one of
    // the mark's own type where it has it, not as a closely related one:
    // the function chosen decides the value and its length.
    if (!type_list_is_definite(operand_types) && operand_types->item != type_tc_fail()) {
        vhdl_symbol_t *own = nullptr;
        int others = 0;
        for (type_list_t *l = operand_types; l; l = l->next) {
            if (l->item && l->item->kind == KIND_TYPE && root_base_type(l->item) == root_base_type(mark))
                own = l->item;
            else
                others++;
        }
        // Needed just when there is a real choice. operand_types is not narrowed here, and the
        // intersection below still succeeds because own is among its items.
        if (own && others)
            type_coerce(collect, operand, own);
    }
    type_list_t *types = type_list_intersect(node, single(mark), operand_types);
    if (types->item != type_tc_fail()) {
        type_list_free(types);
        types = single(mark);
    }
    return types;
}

// An index (or the range of a slice) against the array's index type.
// Messages 287 and 288 end the compile.
void check_index(vhdl_node_t *index, vhdl_symbol_t *index_type)
{
    // An array without a known index type gives nothing to compare with, so the index is not
    // examined at all.
    if (!index_type)
        return;
    if (is_range_node(index)) {
        // check_range intersects or checks both bounds, so comparing the range's own type with the
        // index type covers them together.
        if (check_expr_type(index, index_type, 1))
            report_fatal_error(0, 287, index);
        return;
    }
    type_list_t *types = type_check_expr(checker().collect_now, index);
    // A type still open (an object typed from an unresolved expression)
    // cannot be judged here.
    bool failed = types->item == type_tc_fail() || types->item == type_overload();
    // One fitting candidate is enough here; an index with several candidates is narrowed by the
    // coercion at the end.
    bool fits = false;
    for (type_list_t *l = types; l && !failed; l = l->next)
        fits = fits || types_compatible(l->item, index_type) || l->item == type_dont_care();
    // Both values are saved because the list is freed before the messages are decided.
    bool definite = type_list_is_definite(types);
    vhdl_symbol_t *first = types->item;
    type_list_free(types);
    if (failed)
        return;
    if (!fits)
        report_fatal_error(0, 287, index);
    // Compatibility alone would let an array through: by the one-element view, a bit_vector of one
    // element fits an index of type bit. The index must be a scalar in its own right.
    if (definite && !is_scalar_type(first))
        report_fatal_error(0, 288, index);
    if (!definite)
        type_coerce(checker().collect_now, index, index_type);
}

// Works from the prefix's type inwards through the list of indexes. A plain index replaces the
// type by its element, while a range replaces it by a slice type that is still an array. For an
// array of arrays, a(3, 1) goes to the inner array with 3 and to its element with 1.
type_list_t *check_array_index(int collect, vhdl_node_t *node)
{
    vhdl_node_t *prefix = indexed_prefix(node);
    // A type mark applied to a parenthesised expression is a conversion.
    if (prefix && prefix->kind == KIND_TYPE && !indexed_right(node) && !indexed_layout(node)) {
        // The node is changed in place, so whatever points to it now finds a conversion, and later
        // walks do not meet the indexed form again.
        node->kind = KIND_TYPE_CONVERSION;
        return check_conversion(collect, node);
    }
    // An operator called by its name is not indexing anything.
    if (prefix && prefix->kind == KIND_OPERATOR_NAME)
        return fail_list();
    type_list_t *prefix_types = type_check_expr(collect, prefix);
    if (prefix_types->item == type_tc_fail())
        return prefix_types;
    // The element and index types are read from the prefix, so a prefix with several possible
    // types cannot be indexed; the error is fatal.
    if (!type_list_is_definite(prefix_types))
        report_fatal_error(0, 285, node);
    vhdl_symbol_t *array = prefix_types->item;
    type_list_free(prefix_types);
    vhdl_symbol_t *result = array;
    // Each index enters one dimension.
    for (vhdl_node_t *index = indexed_left(node); index; index = index->link) {
        if (!is_array_type(result))
            report_fatal_error(0, 286, node);
        vhdl_symbol_t *element = element_of(result);
        if (!element)
            vhdl_internal("Attempt to index bad array type", node);
        vhdl_symbol_t *index_type = index_of(result);
        check_index(index, index_type);
        if (is_range_node(index)) {
            // The directions are compared just when both are known, as in 7 downto 4 on an array
            // declared 0 to 7. A 0 from type_range_direction means unknown here and is passed
            // over, as are unconstrained types. After the message the slice is still typed, so
            // checking can go on.
            if (index->kind == KIND_RANGE && index_type && !is_uncons(index_type) && !is_uncons(result)) {
                int a = type_range_direction(index_type), b = (int)range_direction(index);
                if (a && b && a != b)
                    report_numbered_error(collect, 227, index);
            }
            result = slice_type(index, result);
        } else {
            result = element;
        }
    }
    // Without any index the loop above did not run, so its test for an array has to be made here.
    if (!indexed_left(node) && !is_array_type(result))
        report_fatal_error(0, 286, node);
    return single(result);
}

// A range that already has a type mark has each bound checked against it. Without one the two
// bounds must agree with each other, and the type they share becomes the type of the range.
type_list_t *check_range(int collect, vhdl_node_t *node)
{
    vhdl_node_t *left = range_left(node), *right = range_right(node);
    vhdl_symbol_t *mark = range_type_mark(node);
    if (mark && mark->kind == KIND_TYPE) {
        if (check_expr_type(left, mark, 1) || check_expr_type(right, mark, 1)) {
            report_type_mismatch(collect, node);
            return fail_list();
        }
        return single(mark);
    }
    type_list_t *types = type_list_intersect(node, type_check_expr(collect, left), type_check_expr(collect, right));
    if (types->item == type_tc_fail())
        return types;
    if (!type_list_is_definite(types)) {
        // Universal bounds next to typed ones take the typed ones.
        type_list_t *typed = nullptr;
        // Builds a second list without the universal types. If universal_integer and integer were
        // both possible, integer alone remains, is sent down into the bounds and is returned.
        for (type_list_t *l = types; l; l = l->next)
            if (l->item != type_universal_integer() && l->item != type_universal_real())
                typed = type_list_append(typed, single(l->item));
        if (typed && !typed->next && type_list_is_single_concrete(typed)) {
            type_list_free(types);
            type_coerce(collect, node, typed->item);
            return typed;
        }
        type_list_free(typed);
        // Several candidates mean that the bounds are ambiguous, which has its own message; a
        // single open one means that they never got a proper type.
        if (types->next)
            report_numbered_error_s(collect, 292, token_name((int)range_direction(node)), node);
        else
            report_type_mismatch(collect, node);
        type_list_free(types);
        return fail_list();
    }
    return types;
}

// An aggregate mostly waits for its context: it answers type_aggregate, which fits any record or
// array, until a type has been recorded in it. Forms 1 and 2 may carry candidate types of their
// own and offer those instead.
type_list_t *check_aggregate(int collect, vhdl_node_t *node)
{
    long form = aggregate_source(node);
    if (unary_type(node))
        return single(unary_type(node));
    if (form != 1 && form != 2)
        return single(type_aggregate());
    // The node keeps its own list, and callers free what they are given, hence the copy.
    type_list_t *types = unary_types(node) ? type_list_copy(unary_types(node)) : nullptr;
    if (!types)
        return single(type_aggregate());
    // A single candidate that is a real type needs no context and is fixed at once. A literal of
    // open array type has to wait.
    if (!types->next && !based_on_array_agg(types->item))
        type_coerce(collect, node, types->item);
    return types;
}

// The string an operator name spells, in place of the name.
void operator_name_to_string(vhdl_node_t *node)
{
    // The text is copied out first, because clearing the payload below takes the name away from
    // the node.
    std::string text = name_text(node) ? name_text(node) : "";
    vhdl_node_t *literal = literal_node(text.c_str(), "", "string");
    node_clear_payload(node);
    node->kind = KIND_AGGREGATE;
    // The literal's contents move into the node, which stays where it is in the tree. Zeroing the
    // literal's words hands over ownership; otherwise disposing of it would free what the node now
    // holds.
    for (int i = 0; i < 8; i++) {
        node->w[i] = literal->w[i];
        literal->w[i].v = 0;
    }
    node_dispose(literal);
}


bool attribute_is(long code, std::initializer_list<long> codes)
{
    for (long c : codes)
        if (c == code)
            return true;
    return false;
}

// Finds the prefix's type, brings the parameter into a standard form, checks it, and then derives
// the result type from the attribute's code. The node is changed on the way: the parameter may be
// unwrapped, evaluated, filled in or removed, and later walks see that form.
type_list_t *check_attribute(int collect, vhdl_node_t *node)
{
    long code = attr_code(node);
    vhdl_node_t *prefix = attr_prefix(node);
    if (code == 0 || code == KIND_USER_ATTRIBUTE)
        return fail_list();
    // Answered before the prefix is typed, since these attributes also apply to names without a
    // type, such as labels, for which check_expression gives a failed list.
    if (attribute_is(code, {ATTR_PATH_NAME, ATTR_INSTANCE_NAME, ATTR_SIMPLE_NAME}))
        return single(std_type_string() ? std_type_string() : type_tc_fail());
    vhdl_symbol_t *p = nullptr;
    if (prefix && prefix->kind == KIND_TYPE) {
        p = type_mark_type(prefix);
    } else {
        type_list_t *types = type_check_expr(collect, prefix);
        if (types->item == type_tc_fail())
            return types;
        // The result depends on the prefix's type and no context can choose it, so an ambiguous
        // prefix is an error here.
        if (!type_list_is_definite(types)) {
            type_list_free(types);
            report_numbered_error(collect, 210, node);
            return fail_list();
        }
        p = types->item;
        type_list_free(types);
    }
    if (!p)
        return fail_list();
    long c = type_class_of(p);
    bool array = c == CLASS_ARRAY;
    // Most attributes mean nothing for a whole record; those listed, such as 'event and
    // 'last_value, concern the object itself or are let through to the later cases.
    if (c == CLASS_RECORD &&
        !attribute_is(code, {ATTR_BASE, ATTR_DELAYED, ATTR_STABLE, ATTR_QUIET, ATTR_TRANSACTION, ATTR_EVENT,
                             ATTR_ACTIVE, ATTR_LAST_EVENT, ATTR_LAST_ACTIVE, ATTR_LAST_VALUE, ATTR_INIT,
                             ATTR_ASCENDING, ATTR_IMAGE, ATTR_VALUE})) {
        report_numbered_error_s(collect, 211, token_name((int)code), node);
        return fail_list();
    }
    vhdl_node_t *param = attr_parameter(node);
    // A parenthesised parameter written as a one-element aggregate is the
    // expression itself.
    if (param && param->kind == KIND_AGGREGATE && aggregate_source(param) == 0 && !unary_type(param)) {
        vhdl_node_t *only = aggregate_associations(param);
        if (only && !only->link && only->kind == TOK_ARROW && !assoc_formal(only)) {
            vhdl_node_t *value = assoc_actual(only);
            // The expression is detached before the aggregate around it is disposed of, or it
            // would be freed along with it. The other branch does the same for an element written
            // without an association.
            set_assoc_actual(only, nullptr);
            node_dispose(param);
            attr_parameter_slot(node) = param = value;
        } else if (only && !only->link && only->kind != TOK_ARROW) {
            set_aggregate_associations(param, nullptr);
            node_dispose(param);
            attr_parameter_slot(node) = param = only;
        }
    }
    vhdl_symbol_t *param_type = nullptr;
    if (attribute_is(code, {ATTR_LEFT, ATTR_RIGHT, ATTR_HIGH, ATTR_LOW, ATTR_VAL, ATTR_LENGTH, ATTR_RANGE,
                            ATTR_REVERSE_RANGE, ATTR_ASCENDING}))
        param_type = type_universal_integer();
    else if (attribute_is(code, {ATTR_POS, ATTR_SUCC, ATTR_PRED, ATTR_LEFTOF, ATTR_RIGHTOF, ATTR_IMAGE}))
        param_type = p;
    else if (code == ATTR_VALUE)
        param_type = std_type_string();
    else if (param) {
        // An attribute in none of the lists above keeps no parameter, so one that was written is
        // disposed of and the slot cleared.
        node_dispose(param);
        attr_parameter_slot(node) = param = nullptr;
    }
    // These attributes work on positions or single values of a scalar type and have no meaning for
    // an array.
    if (array && attribute_is(code, {ATTR_POS, ATTR_VAL, ATTR_SUCC, ATTR_PRED, ATTR_LEFTOF, ATTR_RIGHTOF, ATTR_IMAGE})) {
        report_numbered_error_s(collect, 230, token_name((int)code), node);
        return fail_list();
    }
    if (param && param_type && check_expr_type(param, param_type, 1)) {
        report_type_mismatch(collect, node);
        return fail_list();
    }
    int dimension = 1;
    if (array) {
        if (attribute_is(code, {ATTR_LEFT, ATTR_RIGHT, ATTR_HIGH, ATTR_LOW, ATTR_LENGTH, ATTR_RANGE,
                                ATTR_REVERSE_RANGE, ATTR_ASCENDING})) {
            if (!param) {
                // A missing dimension means the first one. The constant 1 is stored in the node,
                // so that code after this finds a dimension in either case.
                attr_parameter_slot(node) = param = node_int_const(1, node);
            } else if (!check_locally_static(param)) {
                // The slot gets a valid constant even though the check fails, so it does not keep
                // pointing to the parameter just disposed of.
                node_dispose(param);
                set_attr_parameter(node, node_int_const(1, node));
                return fail_list();
            } else {
                // The evaluated value takes the place of the written expression in the node, so
                // param must follow it. If it does not come down to a constant, message 212 is
                // given and the check continues with dimension 1.
                vhdl_node_t *value = eval_static(param, 0);
                attr_parameter_slot(node) = param = value;
                if (!value || value->kind != KIND_CONSTANT_NODE) {
                    report_numbered_error(collect, 212, node);
                    node_dispose(value);
                    attr_parameter_slot(node) = param = node_int_const(1, node);
                }
            }
            dimension = (int)const_node_bits(param);
        }
    } else {
        // On a scalar type 'left and its like take no dimension. The parameter is reported and
        // dropped, and the attribute still gets its type; 'length and the range attributes below
        // fail outright.
        if (param && attribute_is(code, {ATTR_LEFT, ATTR_RIGHT, ATTR_HIGH, ATTR_LOW, ATTR_ASCENDING})) {
            report_numbered_error_s(collect, 153, token_name((int)code), node);
            node_dispose(param);
            attr_parameter_slot(node) = param = nullptr;
        }
        if (attribute_is(code, {ATTR_LENGTH, ATTR_RANGE, ATTR_REVERSE_RANGE})) {
            report_numbered_error_s(collect, 231, token_name((int)code), node);
            return fail_list();
        }
    }
    vhdl_symbol_t *base = root_base_type(p);
    switch (code) {
    case ATTR_BASE: case ATTR_VAL: case ATTR_SUCC: case ATTR_PRED: case ATTR_LEFTOF: case ATTR_RIGHTOF:
    case ATTR_DELAYED: case ATTR_LAST_VALUE: case ATTR_DRIVING_VALUE: case ATTR_VALUE:
        // The result may lie outside the prefix's subtype, so it has the root type:
        // natural'succ(x) is an integer.
        return single(base);
    case ATTR_LEFT: case ATTR_RIGHT: case ATTR_HIGH: case ATTR_LOW: case ATTR_RANGE: case ATTR_REVERSE_RANGE:
    case ATTR_LENGTH: {
        if (!array)
            return single(p);
        vhdl_symbol_t *t = p;
        // Dimensions are nested arrays, so dimension n is reached by n - 1 steps to the element:
        // for 2 the loop runs once, and the index type is that of the inner array. Running out of
        // arrays means that the dimension does not exist.
        for (int d = 1; d < dimension; d++) {
            t = element_of(t);
            if (!is_array_type(t)) {
                report_numbered_error(collect, 232, node);
                return fail_list();
            }
        }
        // A dimension of 0 or less takes no step above and would otherwise pass as the first one.
        if (dimension < 1 || !is_array_type(t)) {
            report_numbered_error(collect, 232, node);
            return fail_list();
        }
        if (code == ATTR_LENGTH)
            return single(type_universal_integer());
        // 'left, 'range and the others have the index type of the dimension reached; 'length was
        // answered above as a plain number.
        vhdl_symbol_t *index = index_of(t);
        return single(index ? index : type_tc_fail());
    }
    case ATTR_POS:
        return single(type_universal_integer());
    case ATTR_STABLE: case ATTR_QUIET: case ATTR_EVENT: case ATTR_ACTIVE: case ATTR_ASCENDING: case ATTR_DRIVING:
        return single(std_type_boolean() ? std_type_boolean() : type_tc_fail());
    case ATTR_TRANSACTION:
        return single(std_type_bit() ? std_type_bit() : type_tc_fail());
    case ATTR_LAST_EVENT: case ATTR_LAST_ACTIVE:
        return single(std_type_time() ? std_type_time() : type_tc_fail());
    case ATTR_INIT:
        return single(p);
    case ATTR_IMAGE:
        return single(std_type_string() ? std_type_string() : type_tc_fail());
    default:
        vhdl_internal("Didnt recognise attribute", node);
    }
}

// Finds the candidate types of one node by its kind and leaves recording them to type_check_expr,
// which is the entry to use. The caller owns the returned list. Some kinds are rewritten in place
// on the way.
type_list_t *check_expression(int collect, vhdl_node_t *node)
{
    if (!node)
        return fail_list();
    vhdl_check_stack(node);
    int k = node->kind;
    if (is_binary_operator(k)) {
        // Operator chains lean left ("a xor b xor c ..."): walk down the left
        // operands and resolve on the way back up, so that a long chain does
        // not deepen the stack.
        std::vector<vhdl_node_t *> chain;
        vhdl_node_t *leftmost = node;
        while (leftmost && is_binary_operator(leftmost->kind) && !leftmost->link) {
            chain.push_back(leftmost);
            leftmost = binary_left(leftmost);
        }
        type_list_t *types = type_check_expr(collect, leftmost);
        // The chain holds the outermost operator first, so it is resolved from the back. For a xor
        // b xor c, the inner operator takes a and b first, and its result then meets c in the
        // outer one.
        for (size_t i = chain.size(); i-- > 0;) {
            vhdl_node_t *op = chain[i];
            type_list_t *right = type_check_expr(collect, binary_right(op));
            types = resolve_operator(op, types, right);
            if (!types)
                types = fail_list();
            // Inner operators do not pass through type_check_expr, so their types are recorded
            // here. The outermost one, at index 0, is recorded by the caller.
            if (i > 0)
                finish(op, types);
        }
        return types;
    }
    if (is_unary_operator(k))
        return resolve_operator(node, type_check_expr(collect, unary_operand(node)), nullptr);
    if (is_operand_passing(k))
        return type_check_expr(collect, binary_left(node));
    switch (k) {
    case TOK_ARROW:
        return type_check_expr(collect, assoc_actual(node));
    case KIND_STATE:
        return check_state(collect, node);
    case KIND_CONSTANT_NODE:
        return check_constant(node);
    case KIND_ALIAS: {
        // An alias has the type of the tree it stands for, which is checked in its place; without
        // a symbol the null tree gives a failed list.
        vhdl_symbol_t *alias = alias_node_symbol(node);
        return type_check_expr(collect, alias ? alias_tree(alias) : nullptr);
    }
    case KIND_MAP:
        return type_list_intersect(node, type_check_expr(collect, binary_left(node)),
                                   type_check_expr(collect, binary_right(node)));
    case KIND_QUALIFIED_EXPRESSION: {
        vhdl_symbol_t *mark = type_mark_of(binary_left(node));
        if (!mark)
            return fail_list();
        // Stricter than a conversion: no rule in types_match_in_context is specific to this kind,
        // so the operand must be plainly compatible with the mark. integer'(2.5) fails where
        // integer(2.5) passes. The mark also settles an operand that was still open.
        type_list_t *types = type_list_intersect(node, single(mark), type_check_expr(collect, binary_right(node)));
        if (types->item != type_tc_fail()) {
            type_list_free(types);
            types = single(mark);
        }
        return types;
    }
    case KIND_ARRAY_INDEX:
        return check_array_index(collect, node);
    case KIND_FCALL:
        // A resolution of 1 means that the call was settled earlier; its stored type is used and
        // the overloads are not searched again.
        if (call_resolution(node) == 1)
            return single(call_type(node) ? call_type(node) : type_tc_fail());
        return resolve_call(node, nullptr, 1);
    case KIND_RANGE:
        return check_range(collect, node);
    // These have no type of their own and fit any context, so they answer with the pseudo type
    // that matches everything except a failed type.
    case KIND_OTHERS_CHOICE: case KIND_OPEN: case KIND_ALL_SUFFIX: case KIND_TRISTATE: case KIND_UNAFFECTED:
        return single(type_dont_care());
    case KIND_OPERATOR_NAME:
        // In an expression an operator name such as "and" is just a string literal. It has to be
        // converted first, since check_aggregate reads the fields of an aggregate.
        operator_name_to_string(node);
        return check_aggregate(collect, node);
    case KIND_AGGREGATE:
        return check_aggregate(collect, node);
    case KIND_UNDEFINED:
        report_numbered_error_s(collect, 203, name_text(node) ? name_text(node) : "", node);
        return fail_list();
    case KIND_LABEL:
        return fail_list();
    case KIND_TYPE_CONVERSION:
        return check_conversion(collect, node);
    case KIND_SELECTED_NAME:
        // The prefix is checked for its effects, that is its messages and recorded types. The type
        // of the whole name is that of the suffix.
        type_list_free(type_check_expr(collect, selected_prefix(node)));
        return type_check_expr(collect, selected_suffix(node));
    case KIND_SLICE_NAME: case KIND_STATIC_VALUE: case KIND_STD_MATCH: {
        vhdl_symbol_t *t = type_symbol(node);
        return single(t ? t : type_tc_fail());
    }
    case KIND_ATTRIBUTE:
        return check_attribute(collect, node);
    case KIND_TYPE:
        return single(type_mark_type(node) ? type_mark_type(node) : type_tc_fail());
    default:
        vhdl_internal("type check expr : unexpected node", node);
    }
}

} // namespace

// The entry for typing an expression: it returns a list that is not null and belongs to the
// caller, and records the type in the node once it is definite. The collect mode is saved and
// restored around the check, because type_list_intersect and others read it from the shared state
// and nested checks may use another mode.
type_list_t *type_check_expr(int collect, vhdl_node_t *expression)
{
    int saved = checker().collect_now;
    checker().collect_now = collect;
    type_list_t *types = check_expression(collect, expression);
    if (!types)
        types = fail_list();
    if (expression)
        finish(expression, types);
    checker().collect_now = saved;
    return types;
}

// ---------------------------------------------------------------------------
// Statements and declarations
// ---------------------------------------------------------------------------

namespace {

// A condition that cannot be boolean.
bool not_boolean(vhdl_node_t *condition)
{
    // False also when there is no condition, when boolean has not been bound, and when the
    // condition failed by itself, since check_expr_type answers 0 then. The caller's message is
    // thus not added to an earlier one.
    return condition && std_type_boolean() && check_expr_type(condition, std_type_boolean(), 1) != 0;
}

// Serves assignments, return statements and initial values alike. The target's types go in first,
// so they lead where both sides fit.
void check_assignment(int collect, vhdl_node_t *assign)
{
    type_list_t *types = type_list_intersect(assign, type_check_expr(collect, assign_target(assign)),
                                             type_check_expr(collect, assign_value(assign)));
    // An outright mismatch was reported by the intersection, and its failed list counts as
    // definite. What is caught here is a pair that fits in several ways or stays open.
    if (!type_list_is_definite(types))
        report_type_mismatch(collect, assign);
    type_list_free(types);
}

// True when the name has another meaning: first by the symbol's direct homonym of the same kind,
// then by looking for other visible subprograms of that name.
bool has_homonyms(vhdl_symbol_t *s)
{
    if (!s)
        return false;
    if (s->homonym && s->homonym->kind == s->kind)
        return true;
    type_list_t *more = lookup_overloads(s->name, KIND_SUBPROGRAM);
    bool other = false;
    for (type_list_t *l = more; l; l = l->next)
        other = other || l->item != s;
    type_list_free(more);
    return other;
}

void check_procedure_call(int collect, vhdl_node_t *call)
{
    if (call_resolution(call) == 1)
        return;
    type_list_free(resolve_call(call, nullptr, 1));
    // Message 228 is meant for overloaded names that could not be settled; a name with a single
    // meaning gets none here. has_homonyms is false for a null callee, which also makes reading
    // its name valid.
    if (call_resolution(call) != 1 && has_homonyms(call_callee(call)))
        report_numbered_error_s(collect, 228, call_callee(call)->name, call);
}

// The selector of a case statement (or a selected signal assignment) and
// its alternatives.
void check_case(int collect, vhdl_node_t *node)
{
    // A selected signal assignment shares this check with the case statement; the form just picks
    // which message of each pair is used.
    bool selected = case_statement_form(node) != 0;
    vhdl_node_t *selector = case_selector(node);
    vhdl_node_t *alternatives = case_alternatives(node);
    type_list_t *types = type_check_expr(collect, selector);
    bool definite = type_list_is_definite(types);
    // A selector that is still open, such as a literal or an overloaded call, is narrowed by the
    // first choice of the first alternative that is not others. Later choices are compared with
    // the result in check_when.
    if (types->item != type_tc_fail() && !definite && alternatives) {
        vhdl_node_t *choice = alternatives->kind == KIND_WHEN || alternatives->kind == KIND_DC_CASE
                                  ? when_choices(alternatives)
                                  : nullptr;
        while (choice && choice->kind == KIND_OTHERS_CHOICE)
            choice = choice->link;
        if (choice) {
            type_list_t *choices = type_check_expr(collect, choice);
            // A string selector with bit-string choices reads as bit_vector.
            if (std_type_bit_vector() && types->item && based_on_array_agg(types->item) && choices->item &&
                based_on_array_agg(choices->item) && root_base_type(element_of(choices->item)) == std_type_bit()) {
                type_list_free(choices);
                choices = single(std_type_bit_vector());
            }
            // Takes over both lists and returns a new one, so types must be replaced by the result
            // and choices not used again.
            types = type_list_intersect(node, types, choices);
        }
    }
    // check_when reads the selector's type from the shared state. The outer value is saved here
    // and put back at the end, because a case statement may stand inside an alternative of
    // another.
    vhdl_symbol_t *saved = checker().case_type_now;
    vhdl_symbol_t *type = type_list_is_single_concrete(types) ? types->item : nullptr;
    if (types->item == type_tc_fail()) {
        checker().case_type_now = type_tc_fail();
    } else if (!type || type == type_dont_care()) {
        report_numbered_error(collect, selected ? message_number<0>(239) : message_number<0>(240),
                              selector ? selector : node);
        checker().case_type_now = type_tc_fail();
    } else {
        // A selector must be an integer, an enumeration or an array whose elements are not arrays,
        // and must pass the static_type test. Each refusal has its own message and leaves the
        // alternatives unvisited, statements inside them included.
        long c = type_class_of(root_base_type(type));
        if (c == CLASS_ARRAY && is_array_type(element_of(type))) {
            report_numbered_error(collect, selected ? message_number<0>(237) : message_number<0>(238),
                                  selector ? selector : node);
            checker().case_type_now = type_tc_fail();
        } else if (c != CLASS_INTEGER && c != CLASS_ENUMERATED && c != CLASS_ARRAY) {
            report_numbered_error(collect, selected ? message_number<0>(235) : message_number<0>(236),
                                  selector ? selector : node);
            checker().case_type_now = type_tc_fail();
        } else if (static_type(type)) {
            report_numbered_error(collect, selected ? message_number<0>(241) : message_number<0>(242),
                                  selector ? selector : node);
            checker().case_type_now = type_tc_fail();
        } else {
            checker().case_type_now = type;
            // The alternatives have now fixed the type, so an open selector gets it before they
            // are checked against it.
            if (!definite)
                type_coerce(collect, selector, type);
            type_check_stmt(collect, alternatives);
        }
    }
    type_list_free(types);
    checker().case_type_now = saved;
}

void check_when(int collect, vhdl_node_t *node)
{
    vhdl_symbol_t *type = checker().case_type_now;
    if (type && type != type_tc_fail()) {
        for (vhdl_node_t *c = when_choices(node); c; c = c->link) {
            if (c->kind == KIND_OTHERS_CHOICE)
                continue;
            // With the selector's type as its mark, the range has each bound checked against that
            // type in check_range, instead of the bounds merely agreeing with each other.
            if (c->kind == KIND_RANGE)
                set_range_type_mark(c, type);
            if (check_expr_type(c, type, 1)) {
                // One message per alternative is enough, so its remaining choices are skipped.
                report_type_mismatch(collect, node);
                break;
            }
        }
    }
    type_check_stmt(collect, when_body(node));
}

void check_map_list(int collect, vhdl_node_t *list)
{
    // Only associations bound to their formals are checked here.
    for (vhdl_node_t *e = list; e; e = e->link) {
        if (e->kind != KIND_MAP)
            continue;
        type_list_t *types = type_check_expr(collect, e);
        // A mismatch between formal and actual was already reported by the intersection and comes
        // back as a definite failure; this catches associations that stay ambiguous.
        if (!type_list_is_definite(types))
            report_type_mismatch(collect, e);
        type_list_free(types);
    }
}

void check_declaration(int collect, vhdl_node_t *node)
{
    vhdl_symbol_t *s = decl_symbol(node);
    if (!s)
        return;
    // Relies on the object kinds being numbered in one run from KIND_GENERATE_PARAMETER to
    // KIND_VARIABLE, as declared_type does. Other declarations have no initial value to check.
    if (s->kind >= KIND_GENERATE_PARAMETER && s->kind <= KIND_VARIABLE) {
        vhdl_node_t *assign = decl_init(node);
        if (!assign || decl_init_written(node) != 1 || !assign_value(assign))
            return;
        check_assignment(collect, assign);
        vhdl_symbol_t *type = object_type(s);
        int mode = object_mode(s);
        bool interface = s->kind == KIND_GENERIC || (s->kind == KIND_SIGNAL && mode != 0);
        // An unconstrained generic or port with a default takes its bounds from that value: a
        // generic of type string with the default "abc" is constrained by the type of "abc". The
        // assignment has to be checked first, because that is what records the value's type.
        if (interface && type && is_array_type(type) && is_uncons(type)) {
            vhdl_symbol_t *value = type_symbol(assign_value(assign));
            if (value && value != type_tc_fail() && is_array_type(value))
                set_decl_constraint(node, value);
        }
    }
}

// If and case statements open no region, but nest only as deep as regions
// may: the later walks grow slower with every level, so deeper nesting is
// refused at the statement, as it is for regions.

struct statement_nesting_t {
    statement_nesting_t(const vhdl_node_t *at)
    {
        // The level that would bring the count to SCOPE_STACK_SIZE is refused, so one less than
        // that may be open at once.
        if (++checker().statement_nesting >= SCOPE_STACK_SIZE) {
            // No destructor runs for this level: the unwinding ones bring
            // the count back to 0.
            --checker().statement_nesting;
            vhdl_fatal_s(420, "nesting depth", at);
        }
    }
    ~statement_nesting_t() { --checker().statement_nesting; }
};

// Handles one statement or declaration by kind and goes back to type_check_stmt for the lists
// inside it. Conditions pass through not_boolean, and each place has its own message number.
void check_statement(int collect, vhdl_node_t *n)
{
    vhdl_check_stack(n);
    switch (n->kind) {
    // A return is built like an assignment, with the result as its target, so the same check
    // covers both; types_match_in_context tells them apart by kind.
    case TOK_ASSIGN: case KIND_RETURN:
        check_assignment(collect, n);
        break;
    case KIND_FCALL:
        check_procedure_call(collect, n);
        break;
    case KIND_WHEN: case KIND_DC_CASE:
        check_when(collect, n);
        break;
    case KIND_LABEL:
        type_check_stmt(collect, label_node_statement(n));
        break;
    case KIND_LEAVE:
        if (not_boolean(leave_condition(n)))
            report_numbered_error(collect, leave_is_next(n) == 1 ? message_number<0>(289) : message_number<0>(290),
                                  leave_condition(n));
        break;
    case KIND_CASE_STATEMENT: {
        // Counts a level until the end of this block, so nested statements in all alternatives see
        // it.
        statement_nesting_t nested(n);
        check_case(collect, n);
        break;
    }
    case KIND_WAIT:
        // The signals are typed so that errors inside them are reported and their types recorded;
        // no particular type is asked of them, so the lists are dropped.
        for (vhdl_node_t *s = wait_signals(n); s; s = s->link)
            type_list_free(type_check_expr(collect, s));
        if (not_boolean(wait_condition(n)))
            report_numbered_error(collect, 234, wait_condition(n));
        break;
    case KIND_SPECIFICATION:
        break;
    case KIND_BLOCK:
        if (block_guard(n))
            check_statement(collect, block_guard(n));
        if (block_map(n))
            check_statement(collect, block_map(n));
        type_check_stmt(collect, block_items(n));
        break;
    case KIND_BLOCK_GUARD:
        if (not_boolean(guard_expression(n)))
            report_numbered_error(collect, 208, guard_expression(n));
        break;
    case KIND_PROCESS:
        for (vhdl_node_t *s = process_sensitivity(n); s; s = s->link)
            type_list_free(type_check_expr(collect, s));
        type_check_stmt(collect, process_items(n));
        break;
    case KIND_INSTANCE:
        check_map_list(collect, instance_port_map(n));
        check_map_list(collect, instance_generic_map(n));
        break;
    case KIND_ASSERTION:
        if (not_boolean(assert_condition(n)))
            report_numbered_error(collect, 244, assert_condition(n));
        if (assert_severity(n) && std_type_severity_level() && check_expr_type(assert_severity(n), std_type_severity_level(), 1))
            report_numbered_error(collect, 245, assert_severity(n));
        if (assert_report(n) && std_type_string() && check_expr_type(assert_report(n), std_type_string(), 1))
            report_numbered_error(collect, 246, assert_report(n));
        break;
    case KIND_DECLARATION:
        check_declaration(collect, n);
        break;
    case KIND_BLOCK_MAP:
        type_check_stmt(collect, map_port_interface(n));
        check_map_list(collect, map_ports(n));
        type_check_stmt(collect, map_generic_interface(n));
        check_map_list(collect, map_generics(n));
        break;
    case KIND_WHILE_LOOP:
        if (not_boolean(loop_condition(n)))
            report_numbered_error(collect, 291, loop_condition(n));
        type_check_stmt(collect, loop_body(n));
        break;
    case KIND_PLAIN_LOOP:
        type_check_stmt(collect, loop_body(n));
        break;
    case KIND_FOR_LOOP: {
        vhdl_node_t *range = loop_range(n);
        type_list_t *types = type_check_expr(collect, range);
        // An ambiguous range is a mismatch, while one that failed was already reported and passes
        // silently to the body. The loop runs over discrete values, so a definite type must be an
        // integer or an enumeration.
        if (!type_list_is_definite(types)) {
            report_type_mismatch(collect, range ? range : n);
        } else if (types->item != type_tc_fail()) {
            long c = type_class_of(root_base_type(types->item));
            if (c != CLASS_INTEGER && c != CLASS_ENUMERATED)
                report_numbered_error(collect, 243, range ? range : n);
            else if (range && range->kind == KIND_RANGE && !range_type_mark(range))
                set_range_type_mark(range, types->item);
        }
        type_list_free(types);
        type_check_stmt(collect, loop_body(n));
        break;
    }
    case KIND_IF_STATEMENT:
        if (not_boolean(if_condition(n)))
            report_numbered_error(collect, 233, if_condition(n));
        {
            // The braces end this level before the else part is visited, which is what keeps an
            // elsif chain flat.
            statement_nesting_t nested(n);
            type_check_stmt(collect, if_then_part(n));
        }
        // An elsif is an if in the else part: a long chain of them is no
        // deeper nesting.
        type_check_stmt(collect, if_else_part(n));
        break;
    case KIND_MACRO_CALL:
        if (macro_attribute(n))
            type_list_free(type_list_intersect(n, type_check_expr(collect, macro_value(n)), single(macro_attribute(n))));
        break;
    default:
        vhdl_internal("type check stmt : unexpected node", n);
    }
}

} // namespace

// Walks a list of statements or declarations, both for type_check and for the nested bodies. The
// counts compared are shared, so an error deep inside stops the enclosing lists as well.
void type_check_stmt(int collect, vhdl_node_t *list)
{
    // Once a type error is counted in a list the rest goes unreported.
    for (vhdl_node_t *n = list; n && error_count == checker().checked_error_count; n = n->link)
        check_statement(collect, n);
}

// Checks one finished list, and runs the usage check just when the type check added no error. A
// single earlier error costs one list: with error_count at 3 and the last mark at 2, this list is
// skipped, the mark becomes 3, and the next list is checked again.
void type_check(vhdl_node_t *list)
{
    compile_yield();
    // Follow-on errors are not reported: nothing is checked once an error
    // was counted since the last check.
    if (list && error_count == checker().checked_error_count) {
        type_check_stmt(0, list);
        if (error_count == checker().checked_error_count)
            type_usage_check(list, 0);
    }
    checker().checked_error_count = error_count;
}

// ---------------------------------------------------------------------------
// The type a node stands for
// ---------------------------------------------------------------------------

namespace {

// The type that a declared name stands for: a type itself, a function's result, an object's type.
// A missing symbol or type gives type_tc_fail, so the result is not null.
vhdl_symbol_t *declared_type(vhdl_symbol_t *s)
{
    if (!s)
        return type_tc_fail();
    switch (s->kind) {
    case KIND_TYPE:
        return s;
    case KIND_SUBPROGRAM: {
        // Called before the result is read, because the declaration of the result is taken from
        // what it builds. A subprogram without a result, such as a procedure, gives type_tc_fail.
        subprogram_build_body(s);
        vhdl_node_t *result = subprogram_result(s);
        vhdl_symbol_t *r = result ? decl_symbol(result) : nullptr;
        return r && object_type(r) ? object_type(r) : type_tc_fail();
    }
    case KIND_PHYSICAL_UNIT:
        return unit_type(s) ? unit_type(s) : type_tc_fail();
    case KIND_ALIAS:
        return alias_type(s) ? alias_type(s) : type_tc_fail();
    default:
        if (s->kind == KIND_RECORD_ELEMENT || s->kind == KIND_ENUMERATION_LITERAL ||
            (s->kind >= KIND_GENERATE_PARAMETER && s->kind <= KIND_VARIABLE))
            return object_type(s) ? object_type(s) : type_tc_fail();
        return type_tc_fail();
    }
}

vhdl_symbol_t *type_symbol_of(vhdl_node_t *node, int depth);

vhdl_symbol_t *operand_type(vhdl_node_t *operand, int depth)
{
    return type_symbol_of(operand, depth + 1);
}

// Reads the type a tree already has, without resolving overloads or reporting type errors;
// type_check_expr does that work. A recorded type comes first, then the operands' types.
// type_overload means still undecided and type_tc_fail unknown; a null node gives null. The depth
// limit ends the descent in a very deep or circular tree.
vhdl_symbol_t *type_symbol_of(vhdl_node_t *node, int depth)
{
    if (!node)
        return nullptr;
    if (depth > 10000)
        return type_tc_fail();
    int k = node->kind;
    int operator_kind = operator_class(k);
    if (operator_kind == 1)
        return std_type_boolean();
    if (operator_kind == 2) {
        // The slot may hold a symbol that is not a type, in which case the operands decide.
        if (binary_resolved(node) && binary_resolved(node)->kind == KIND_TYPE)
            return binary_resolved(node);
        vhdl_symbol_t *left = operand_type(binary_left(node), depth);
        // In '0' & v the left operand is a mere element, so the array type comes from the right.
        // With an array on the left, that one is taken.
        if (k == TOK_AMPERSAND && !is_array_type(left))
            return operand_type(binary_right(node), depth);
        return left;
    }
    switch (k) {
    case TOK_ASSIGN: case KIND_RETURN: case KIND_WHEN: case KIND_LEAVE: case KIND_OTHERS_CHOICE:
    case KIND_CASE_STATEMENT: case KIND_UNDEFINED: case KIND_WAIT: case KIND_WHILE_LOOP: case KIND_PLAIN_LOOP:
    case KIND_FOR_LOOP: case KIND_IF_STATEMENT:
        return type_tc_fail();
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(node);
        return declared_type(s);
    }
    case KIND_CONSTANT_NODE: case KIND_TRISTATE: case KIND_UNAFFECTED: case KIND_TYPE:
        {
        vhdl_symbol_t *t = k == KIND_TYPE ? type_mark_type(node) : const_node_type(node);
        return t ? t : type_tc_fail();
    }
    case KIND_ALIAS:
        return declared_type(alias_node_symbol(node));
    case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS: case KIND_COMBINATIONAL:
        return unary_type(node) ? unary_type(node) : operand_type(unary_operand(node), depth);
    case KIND_ORR: case KIND_ANDR:
        return operand_type(unary_operand(node), depth);
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        if (indexed_symbol(node) && indexed_symbol(node)->kind == KIND_TYPE)
            return indexed_symbol(node);
        if (indexed_right(node))
            return type_overload();
        return operand_type(indexed_left(node), depth);
    case KIND_LABEL:
        return label_node_statement(node) ? operand_type(label_node_statement(node), depth) : type_tc_fail();
    case KIND_FCALL: {
        if (call_resolution(node) == 1)
            return call_type(node) ? call_type(node) : type_tc_fail();
        vhdl_symbol_t *f = call_callee(node);
        // The call is undecided while several candidates remain, or when no list has been made yet
        // and the callee has another subprogram as a homonym. Otherwise the callee's declared
        // result is the type.
        if (type_list_length(call_candidates(node)) > 1 || (!call_candidates(node) && f && f->homonym &&
                                                         f->homonym->kind == KIND_SUBPROGRAM))
            return type_overload();
        return declared_type(f);
    }
    case KIND_RANGE: {
        if (range_type_mark(node))
            return range_type_mark(node);
        // Without a mark the left bound alone speaks for the range; that the bounds agree is
        // checked in check_range.
        vhdl_symbol_t *t = operand_type(range_left(node), depth);
        if (!t)
            vhdl_internal("range has no type", node);
        return t;
    }
    case KIND_AGGREGATE:
        return unary_type(node) ? unary_type(node) : type_tc_fail();
    case KIND_STATIC_VALUE:
        return static_value_type(node) ? static_value_type(node) : type_tc_fail();
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION: {
        // A recorded type comes first, then the mark, which names the result directly. The
        // operand's type is the last resort, for a mark that is not a resolved type node.
        if (binary_resolved(node))
            return binary_resolved(node);
        vhdl_node_t *mark = binary_left(node);
        if (mark && mark->kind == KIND_TYPE && type_mark_type(mark))
            return type_mark_type(mark);
        return operand_type(binary_right(node), depth);
    }
    case KIND_SELECTED_NAME:
        if (binary_resolved(node))
            return binary_resolved(node);
        return operand_type(selected_suffix(node), depth);
    case KIND_DECLARATION:
        return declared_type(decl_symbol(node));
    case KIND_OPEN:
        return type_dont_care();
    case KIND_ATTRIBUTE:
        return attr_type(node) ? attr_type(node) : type_tc_fail();
    default:
        vhdl_internal("bad node in type symbol", node);
    }
}

} // namespace

vhdl_symbol_t *type_symbol(vhdl_node_t *expression) { return type_symbol_of(expression, 0); }

