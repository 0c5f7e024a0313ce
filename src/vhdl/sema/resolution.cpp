// Overload resolution of subprogram calls and of operators, the result
// types of the predefined operations and the index range of a
// concatenation.
#include "vhdl/sema/resolution.h"

#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"

namespace {

// The front record counts the calls being resolved, one inside the other;
// the collected messages belong to the outermost one.

type_list_t *single(vhdl_symbol_t *t) { return type_list_new(t, nullptr); }

// The candidate types of one expression of a list, checked on its own.
type_list_t *types_of_one(int collect, vhdl_node_t *n)
{
    if (!n)
        return nullptr;
    // The expression is cut from its neighbours during the check, so that it is taken alone and
    // not as a list, and is linked back afterwards.
    vhdl_node_t *link = n->link;
    n->link = nullptr;
    type_list_t *types = type_check_expr(collect, n);
    n->link = link;
    return types;
}
// The mark of a failure. resolve_operator passes it upward when an operand carries it, so one
// mistake does not draw a second message from each enclosing operator.
type_list_t *fail_list() { return single(type_tc_fail()); }

// Reads the class of the base type; null or a symbol that is no type gives 0, which spares the
// callers a test.
long type_class(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE ? (long)type_class_code(root_base_type(t)) : 0; }
bool is_array(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE && type_class_code(t) == CLASS_ARRAY; }
vhdl_symbol_t *element_of(vhdl_symbol_t *t) { return is_array(t) ? type_element(t) : nullptr; }
vhdl_symbol_t *index_of(vhdl_symbol_t *t) { return is_array(t) ? type_index_subtype(t) : nullptr; }
bool based_on_array_agg(vhdl_symbol_t *t) { return t && root_base_type(t) == type_array_agg(); }

// A declaration list can hold other nodes than parameters. Only a declaration with a nonzero mode
// and a symbol that is not a type counts, and first_formal steps over the rest.
bool is_formal(const vhdl_node_t *d)
{
    return d && d->kind == KIND_DECLARATION && decl_mode(d) != 0 && decl_symbol(d) &&
           decl_symbol(d)->kind != KIND_TYPE;
}

vhdl_node_t *first_formal(vhdl_node_t *d)
{
    while (d && !is_formal(d))
        d = d->link;
    return d;
}

vhdl_symbol_t *formal_type(const vhdl_node_t *d) { return d ? object_type(decl_symbol(d)) : nullptr; }

// Null means that the subprogram is a procedure or that its result has no symbol. The body is
// built before the result is read, as is done wherever a candidate's parameters are read here.
vhdl_symbol_t *result_type_of(vhdl_symbol_t *subprogram)
{
    subprogram_build_body(subprogram);
    vhdl_node_t *result = subprogram ? subprogram_result(subprogram) : nullptr;
    vhdl_symbol_t *s = result ? decl_symbol(result) : nullptr;
    return s ? object_type(s) : nullptr;
}

bool is_function(vhdl_symbol_t *subprogram)
{
    subprogram_build_body(subprogram);
    return subprogram_result(subprogram) != nullptr;
}

bool is_relational(int k)
{
    return k == TOK_EQ || k == TOK_NE || k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE;
}

// Relies on the shift and rotate tokens being numbered in one run from TOK_SLL to TOK_ROR, so a
// token placed between them would count as a shift.
bool is_shift(int k) { return k >= TOK_SLL && k <= TOK_ROR; }

bool is_logical(int k) { return (k >= KIND_AND && k <= KIND_NOR) || k == KIND_XOR || k == KIND_XNOR; }

bool is_unary(int k) { return k == KIND_NOT || k == KIND_ABS || k == KIND_UPLUS || k == KIND_UMINUS; }

// A stored candidate list decides when there is one; otherwise the callee's next homonym must be
// of the same kind. resolve_call uses the answer to choose which message to show.
bool has_homonyms(vhdl_node_t *call)
{
    if (type_list_t *l = call_candidates(call))
        return l->next != nullptr;
    vhdl_symbol_t *s = call_callee(call);
    return s && s->homonym && s->homonym->kind == s->kind;
}

bool list_has(const type_list_t *l, vhdl_symbol_t *t)
{
    for (; l; l = l->next)
        if (l->item == t)
            return true;
    return false;
}

// Compares base types, so a subtype of t counts as present, while list_has wants the very same
// symbol.
bool list_has_base(const type_list_t *l, vhdl_symbol_t *t)
{
    for (; l; l = l->next)
        if (l->item && root_base_type(l->item) == root_base_type(t))
            return true;
    return false;
}

// A failed or don't-care entry fits everything, so an actual that is itself wrong does not also
// rule out the candidate.
bool list_compatible(const type_list_t *l, vhdl_symbol_t *t)
{
    for (; l; l = l->next)
        if (l->item == type_tc_fail() || l->item == type_dont_care() || (l->item && types_compatible(l->item, t)))
            return true;
    return false;
}

// Element types whose arrays (and scalars) take the logical operators.
bool logical_base(vhdl_symbol_t *t)
{
    // Comparing base types lets subtypes such as std_logic count through std_ulogic. The null test
    // keeps a missing std_ulogic from matching anything.
    vhdl_symbol_t *b = root_base_type(t);
    return b && (b == std_type_bit() || b == std_type_boolean() || (std_ulogic() && b == root_base_type(std_ulogic())));
}

bool numeric_class(vhdl_symbol_t *t)
{
    long c = type_class(t);
    return c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

// A type list is "single" when it settles on one concrete type.
vhdl_symbol_t *single_concrete(const type_list_t *l)
{
    if (!l || l->next)
        return nullptr;
    vhdl_symbol_t *t = l->item;
    // These are types still waiting for their context, or marks of failure. resolve_operator takes
    // the null as a sign that the operand must be given a type.
    if (!t || t == type_aggregate() || t == type_tc_fail() || t == type_dont_care() || t == type_overload() ||
        based_on_array_agg(t))
        return nullptr;
    return t;
}

// --- Actuals of one call -------------------------------------------------

} // namespace

// The front record points at the innermost one being checked.
struct call_actuals_t {
    std::vector<vhdl_node_t *> values;    // the actual of each written association
    std::vector<type_list_t *> types;     // their candidate types, computed on first use
    // Tells a list that was computed from one not asked for yet. The three vectors have equal
    // length and share one index.
    std::vector<bool> typed;
    // The type lists are owned here but the actuals are not, so the struct must not be copied:
    // both copies would free the same lists.
    ~call_actuals_t()
    {
        for (type_list_t *l : types)
            type_list_free(l);
    }
    // Keeps the answer, so trying several candidates checks each actual only once. An empty answer
    // is turned into the failure list, and the list stays owned by the struct.
    const type_list_t *types_of(size_t i)
    {
        if (!typed[i]) {
            types[i] = types_of_one(1, values[i]);
            if (!types[i])
                types[i] = fail_list();
            typed[i] = true;
        }
        return types[i];
    }
};

namespace {

// One formal with what it is given: an actual of the call (index), a
// default value, or nothing.
struct bound_formal_t {
    vhdl_node_t *formal;
    long actual; // index into the call's actuals, -1 for none
    // Points into the call or into the formal's declaration and is not owned; ordered_actuals
    // copies it.
    vhdl_node_t *value;
};


// Uses the stored list of the call being resolved when the index refers to one of its actuals.
// Otherwise a new list is made and handed over through *own, which the caller frees.
const type_list_t *actual_types(vhdl_node_t *actual, long index, type_list_t **own)
{
    if (front().analysis.current_actuals && index >= 0)
        return front().analysis.current_actuals->types_of((size_t)index);
    *own = types_of_one(1, actual);
    if (!*own)
        *own = fail_list();
    return *own;
}

// Tests each actual against its formal, first by object class and then by type, and stops at the
// first misfit. It needs the bindings that bind_actuals has made.
bool check_classes(vhdl_node_t *call, const std::vector<bound_formal_t> &bound)
{
    for (const bound_formal_t &b : bound) {
        vhdl_symbol_t *formal = decl_symbol(b.formal);
        vhdl_node_t *actual = b.value;
        if (!actual) {
            vhdl_node_t *init = decl_init(b.formal);
            if (decl_mode(b.formal) != MODE_IN || decl_init_written(b.formal) != 1 || !init) {
                report_numbered_error_s(1, 215, formal->name, call);
                return false;
            }
            continue;
        }
        if (b.actual == -1)
            continue; // a default value fits its own formal
        if (formal->kind == KIND_SIGNAL_PARAMETER) {
            if (!is_signal_name(actual)) {
                report_numbered_error_s(1, 206, formal->name, actual);
                return false;
            }
            // An aggregate, or a name with an index that is not static, cannot be tied to a signal
            // parameter. This message is shown at once, the others here are collected.
            if (actual->kind == KIND_AGGREGATE || !static_indices(actual)) {
                report_numbered_error_s(0, 189, node_name(actual), actual);
                return false;
            }
        } else if (formal->kind == KIND_VARIABLE) {
            if (!is_variable_name(actual)) {
                report_numbered_error_s(1, 205, formal->name, actual);
                return false;
            }
        }
        type_list_t *own = nullptr;
        const type_list_t *types = actual_types(actual, b.actual, &own);
        bool fits = list_compatible(types, object_type(formal));
        // Null when the list came from the stored ones, so those survive for the next candidate.
        type_list_free(own);
        if (!fits) {
            report_numbered_error_s(1, 207, formal->name, actual);
            return false;
        }
    }
    return true;
}

// Binds the call's actuals to a candidate's formals; false (messages
// collected) when they cannot be.
bool bind_actuals(vhdl_node_t *call, vhdl_symbol_t *candidate, std::vector<bound_formal_t> &bound)
{
    bound.clear();
    vhdl_node_t *actuals = call_actuals(call);
    subprogram_build_body(candidate);
    vhdl_node_t *formals = subprogram_parameters(candidate);
    vhdl_node_t *named = named_associations(1, actuals, formals);
    // Null is a failure only if something was written; a call without actuals may still bind
    // through defaults.
    if (!named && actuals)
        return false;
    // named keeps the order of the written actuals, one for one.
    std::vector<vhdl_node_t *> names;
    for (vhdl_node_t *a = named; a; a = a->link)
        names.push_back(assoc_formal(a));
    bool ok = true;
    // The outer loop runs over the formals, so bound ends up in the order of the declaration,
    // however the actuals were written.
    for (vhdl_node_t *f = first_formal(formals); f; f = first_formal(f->link)) {
        const char *name = decl_symbol(f)->name;
        long found = -1;
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] && ident_compare(base_formal_name(names[i]), name) == 0) {
                found = (long)i;
                break;
            }
        bound_formal_t b{f, found, nullptr};
        if (found >= 0) {
            // Position i in names and in the stored actuals is the same association. This holds
            // only while resolve_call has made this call's actuals the current ones.
            b.value = front().analysis.current_actuals->values[(size_t)found];
            // An open actual counts as not given, so the formal falls back to its default below.
            if (b.value && b.value->kind == KIND_OPEN)
                b.value = nullptr, b.actual = -1;
        }
        if (!b.value) {
            vhdl_node_t *init = decl_init(f);
            // Only a formal of mode in with a written default can be left out. The index -1 makes
            // check_classes pass over it.
            if (decl_mode(f) == MODE_IN && decl_init_written(f) == 1 && init && assign_value(init)) {
                b.value = assign_value(init);
                b.actual = -1;
            } else {
                report_numbered_error_s(1, 222, name, call);
                ok = false;
                break;
            }
        }
        bound.push_back(b);
    }
    // A named actual must name one of the formals.
    for (size_t i = 0; ok && i < names.size(); i++) {
        bool used = false;
        for (const bound_formal_t &b : bound)
            used = used || ident_compare(base_formal_name(names[i]), decl_symbol(b.formal)->name) == 0;
        if (!used) {
            report_numbered_error(1, 216, names[i] ? names[i] : call);
            ok = false;
        }
    }
    // Nothing in bound points into this list: formals come from the candidate, values from the
    // written actuals or the defaults.
    node_dispose(named);
    return ok;
}

// The call's actual list in formal order: one "=>" per formal with a
// reference to it and a copy of its actual.
vhdl_node_t *ordered_actuals(const std::vector<bound_formal_t> &bound, vhdl_node_t *call)
{
    vhdl_node_t *head = nullptr, **tail = &head;
    for (const bound_formal_t &b : bound) {
        vhdl_node_t *value = b.value;
        vhdl_node_t *copy = nullptr;
        if (value) {
            // The link is cut around the copy so that only this actual is taken, and restored
            // because the original still belongs to its list.
            vhdl_node_t *link = value->link;
            value->link = nullptr;
            copy = node_dup(value);
            value->link = link;
        }
        vhdl_node_t *arrow = node_new_at(TOK_ARROW, value ? value : call);
        vhdl_node_t *name = node_new_reference(decl_symbol(b.formal));
        name->file_id = arrow->file_id;
        name->line = arrow->line;
        set_assoc_formal(arrow, name);
        set_assoc_actual(arrow, copy);
        *tail = arrow;
        tail = &arrow->link;
    }
    return head;
}

const char *call_name(vhdl_node_t *call)
{
    vhdl_symbol_t *s = call_callee(call);
    return s ? plain_symbol_name(s->name) : node_name(call);
}

} // namespace

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

type_list_t *resolve_call(vhdl_node_t *call, vhdl_symbol_t *context, int report)
{
    if (!call || call->kind != KIND_FCALL)
        return fail_list();
    // Only the outermost call starts with an empty buffer, so reasons found in nested calls stay
    // available to it.
    if (front().analysis.call_nesting == 0)
        collect_buffer_reset();
    front().analysis.call_nesting++;
    bool procedure_call = call_is_procedure(call) != 0;
    type_list_t *candidates = call_candidates(call);
    type_list_t *own_candidates = nullptr;
    // Set only when the list is built here, so the list stored in the call is not freed with it at
    // the end.
    if (!candidates)
        candidates = own_candidates = homonym_list(call_callee(call));

    call_actuals_t actuals;
    for (vhdl_node_t *a = call_actuals(call); a; a = a->link) {
        actuals.values.push_back(a->kind == TOK_ARROW ? assoc_actual(a) : a);
        actuals.types.push_back(nullptr);
        actuals.typed.push_back(false);
    }
    // Checking an actual can resolve a call nested in it, which installs its own actuals; the
    // saved pointer brings back those of the enclosing call.
    call_actuals_t *saved = front().analysis.current_actuals;
    front().analysis.current_actuals = &actuals;

    type_list_t *results = nullptr;
    vhdl_symbol_t *accepted = nullptr;
    std::vector<bound_formal_t> accepted_bound, bound;
    int accepted_count = 0;
    // With resolution 2 the loop ends after the first subprogram in the list, whether it was
    // accepted or not.
    bool signature_bound = call_resolution(call) == 2;
    for (type_list_t *c = candidates; c; c = c->next) {
        vhdl_symbol_t *f = follow_use_alias(c->item);
        if (!f || f->kind != KIND_SUBPROGRAM)
            continue;
        bool function = is_function(f);
        if (function && procedure_call) {
            report_numbered_error(1, 217, call);
        } else if (!function && !procedure_call) {
            report_numbered_error(1, 218, call);
        } else if (bind_actuals(call, f, bound) && check_classes(call, bound)) {
            // Without a context every result is welcome. With one, a candidate of another result
            // type is turned down here, which is how overloads that differ only in their result
            // are told apart.
            vhdl_symbol_t *result = result_type_of(f);
            if (context && result && !types_compatible(result, context)) {
                report_numbered_error(1, 219, call);
            } else {
                if (result)
                    results = type_list_append(results, single(result));
                // Holds the latest accepted candidate, so it and its bindings are used only when
                // the count is 1. Procedures add no result, so the count and the length of results
                // can differ.
                accepted = f;
                accepted_bound = bound;
                accepted_count++;
            }
        }
        if (signature_bound)
            break;
    }
    // Restored before the answer is built, so pointer and nesting depth are back to their values
    // at entry on each path below.
    front().analysis.current_actuals = saved;
    front().analysis.call_nesting--;

    type_list_t *answer;
    if (accepted_count == 0) {
        if (report) {
            // A lone candidate with a collected reason shows just that reason; an overloaded name,
            // or an empty buffer, gets the general message first.
            if (has_homonyms(call) || !collect_buffer_text() || !*collect_buffer_text())
                report_numbered_error_s(0, procedure_call ? message_number<1>(220) : message_number<1>(221),
                                        call_name(call), call);
            if (collect_buffer_text() && *collect_buffer_text())
                report_collected_error();
            // What was shown is not shown again by an enclosing call.
            collect_buffer_reset();
        }
        type_list_free(results);
        answer = fail_list();
    } else {
        // Candidates whose results share one base type cannot be separated by the context, and
        // neither can several procedures, so both are reported as ambiguous. Accepting one
        // function returning integer and one returning bit leaves both types in the answer.
        bool all_same = accepted_count > 1 && results;
        for (type_list_t *r = results; r && all_same; r = r->next)
            all_same = root_base_type(r->item) == root_base_type(results->item);
        if (accepted_count > 1 && (all_same || (!results && procedure_call))) {
            report_numbered_error_s(0, 248, call_name(call), call);
            type_list_free(results);
            answer = fail_list();
        } else if (accepted_count == 1) {
            // The copies are made before the written actuals are disposed of, since accepted_bound
            // still points into them.
            vhdl_node_t *ordered = ordered_actuals(accepted_bound, call);
            for (vhdl_node_t *a = ordered; a; a = a->link)
                if (assoc_actual(a))
                    expr_type_mismatch(assoc_actual(a), object_type(state_symbol(assoc_formal(a))));
            node_dispose(call_actuals(call));
            set_call_actuals(call, ordered);
            set_call_callee(call, accepted);
            // Resolution 1, a callee and no candidates is the settled form of a call;
            // resolve_operator leaves the same state when it turns an operator into one.
            set_call_resolution(call, 1);
            set_call_type(call, procedure_call ? nullptr : result_type_of(accepted));
            type_list_free(call_candidates(call));
            set_call_candidates(call, nullptr);
            // A procedure has no result type, so even an accepted one answers with the failure
            // list; in that case it does not mean that a message was given.
            answer = results ? results : fail_list();
        } else {
            // Several result types: the context chooses later.
            answer = type_list_unique(results);
        }
    }
    type_list_free(own_candidates);
    if (front().analysis.call_nesting == 0)
        collect_buffer_free();
    return answer;
}

// ---------------------------------------------------------------------------
// Concatenation
// ---------------------------------------------------------------------------

namespace {

struct bounds_t {
    long long left, right;
    int direction;
};

// A missing index gives 0 to 0, which length_of counts as one element. Any direction other than
// downto is read as to.
bounds_t index_bounds(vhdl_symbol_t *index)
{
    bounds_t b{0, 0, TOK_TO};
    if (!index)
        return b;
    b.left = type_left(index);
    b.right = type_right(index);
    int d = type_range_direction(index);
    b.direction = d == TOK_DOWNTO ? TOK_DOWNTO : TOK_TO;
    return b;
}

// 7 downto 0 gives 8. 5 to 3 gives -1, which is raised to 0 for a null range.
long long length_of(const bounds_t &b)
{
    long long n = b.direction == TOK_TO ? b.right - b.left + 1 : b.left - b.right + 1;
    return n < 0 ? 0 : n;
}

// Types based on the open array type are left out, so concat_range reckons a length for them and
// does not answer with a bare base type.
bool unconstrained(vhdl_symbol_t *t) { return is_array(t) && !based_on_array_agg(t) && is_uncons(t); }

vhdl_symbol_t *base_of(vhdl_symbol_t *t) { return t ? (type_base(t) ? type_base(t) : t) : t; }

// The index range of an operand as a Range tree (static bounds as
// constants), for ranges that are not known statically.
vhdl_node_t *range_tree_of(vhdl_symbol_t *array, const vhdl_node_t *position)
{
    vhdl_symbol_t *index = index_of(array);
    vhdl_node_t *tree = index ? type_range(index) : nullptr;
    // Without a tree the static bounds are written out as constants. The caller owns the result in
    // either case.
    if (!tree) {
        bounds_t b = index_bounds(index);
        return node_new_range(node_int_const((long)b.left, position), b.direction,
                              node_int_const((long)b.right, position));
    }
    // The range still belongs to the type, so the copy is worked on. A range given by an attribute
    // is evaluated into explicit bounds first.
    vhdl_node_t *copy = node_dup(tree);
    if (copy->kind == KIND_ATTRIBUTE)
        copy = eval_static(copy, 0);
    if (!copy || copy->kind != KIND_RANGE)
        vhdl_internal("concat range", position);
    return copy;
}

// The length of a range tree as an expression.
vhdl_node_t *range_length(vhdl_node_t *range)
{
    // The bounds are copied so that the range stays whole for its owner: n - 1 downto 0 gives ((n
    // - 1) - 0) + 1.
    vhdl_node_t *l = node_dup(range_left(range)), *r = node_dup(range_right(range));
    vhdl_node_t *span = range_direction(range) == TOK_DOWNTO ? node_new_binary(l, TOK_MINUS, r)
                                                          : node_new_binary(r, TOK_MINUS, l);
    return node_new_binary(span, TOK_PLUS, node_int_const(1, range));
}

// The length of an operand's index range as an expression (the range's
// copy is only read for it).
vhdl_node_t *operand_length(vhdl_symbol_t *array, const vhdl_node_t *position)
{
    vhdl_node_t *range = range_tree_of(array, position);
    vhdl_node_t *length = range_length(range);
    node_dispose(range);
    return length;
}

bool has_range_tree(vhdl_symbol_t *array)
{
    vhdl_symbol_t *index = index_of(array);
    return index && type_range(index);
}

} // namespace

// Gives a list of one entry, the type of left & right. It settles which operand is the array and
// which an element, adds up the lengths, fits the result into the index range of the base type,
// and builds a range tree as well when an operand has one.
type_list_t *concat_range(vhdl_symbol_t *left, vhdl_symbol_t *right, const vhdl_node_t *position)
{
    if (!position)
        position = lex_position();
    bool la = is_array(left), ra = is_array(right);
    // Which operand gives the index: 'A' an array operand, 'E' an element.
    char lk = la ? 'A' : 'E', rk = ra ? 'A' : 'E';
    if (la && ra) {
        bool le = is_array(element_of(left)), re = is_array(element_of(right));
        // An array of arrays with one of its elements.
        if (le && !re)
            rk = 'E';
        else if (re && !le)
            lk = 'E';
    }
    // Two scalars, as in '0' & '1', offer no index to take over, so the result is a new array 0 to
    // 1 on the open array type.
    if (lk == 'E' && rk == 'E')
        return single(new_constrained_array_type(0, TOK_TO, 1, nullptr, left, type_array_agg(), position));
    // A literal or a concatenation of elements on the left of a typed
    // array ("0" & a, a(3) & a(3) & a) is a piece of the typed array: the
    // result is of the right operand's type, indexed as if the left were
    // an element, not an aggregate of any array type.
    bool piece_left = lk == 'A' && rk == 'A' && based_on_array_agg(left) && !based_on_array_agg(right);
    vhdl_symbol_t *array = lk == 'A' && !piece_left ? left : right;
    vhdl_symbol_t *element = lk == 'A' && !piece_left ? element_of(left) : element_of(right);
    // An operand of unknown length makes the length of the result unknown too, so the answer is
    // the base type without a range.
    if (lk == 'A' && unconstrained(left))
        return single(base_of(piece_left ? right : left));
    if (rk == 'A' && unconstrained(right))
        return single(base_of(right));
    // An array adds its length and an element adds 1: 7 downto 0 with one more element gives 9.
    long long n = length_of(index_bounds(index_of(array)));
    if (lk == 'A' && rk == 'A')
        n += length_of(index_bounds(index_of(piece_left ? left : right)));
    else
        n += 1;
    int d = index_bounds(index_of(array)).direction;
    vhdl_symbol_t *base = base_of(array);
    if (rk == 'E' && based_on_array_agg(array) && is_array(right))
        base = base_of(right);
    bounds_t bb = index_bounds(index_of(base));
    long long BL = bb.left, BR = bb.right;
    // After the swap BL and BR follow the result's direction: for a descending result over an
    // index of 0 to 2147483647, BL is 2147483647 and BR is 0.
    if (bb.direction != d)
        std::swap(BL, BR);
    long long L, R;
    if (lk == 'A' && !piece_left) {
        bounds_t lb = index_bounds(index_of(left));
        L = lb.left;
        R = lb.right;
    } else {
        L = BL;
        R = BR;
    }
    long long first, last;
    if (d == TOK_TO) {
        // Ascending ranges keep the left bound and move down only if the end would pass the base
        // range. For 0 to 3 with two more elements n is 6, L + n - 1 is 5, and the result is 0 to
        // 5.
        if (L + n - 1 > BR) {
            first = BR - n + 1;
            last = BR;
        } else {
            first = L > BL ? L : BL;
            last = first + n - 1;
        }
    } else {
        // Descending ranges keep the low bound while there is room above it. For 7 downto 0 and
        // one element n is 9, last is 0 and first is 8.
        if (R > BL - n + 1) {
            first = BL;
            last = BL - n + 1;
        } else {
            last = R > BR ? R : BR;
            first = last + n - 1;
        }
    }
    vhdl_node_t *range = nullptr;
    if (has_range_tree(left) || has_range_tree(right)) {
        // A range not known statically grows by the length of the other
        // operand at its high end, as a static one does above: the low
        // bound stays where the operand had it (a descending q & '0' or
        // '0' & q of q(n - 1 downto 0) is n downto 0, never n - 1 downto -1,
        // which is outside a natural index).
        vhdl_node_t *more;
        if (lk == 'A' && !piece_left) {
            range = range_tree_of(left, position);
            more = rk == 'A' ? operand_length(right, position) : node_int_const(1, position);
        } else {
            range = range_tree_of(right, position);
            more = piece_left ? operand_length(left, position) : node_int_const(1, position);
        }
        // A reference to the slot, so the assignment below changes the tree itself. The high end
        // is the left bound for downto and the right one for to.
        vhdl_node_t *&high = range_direction(range) == TOK_DOWNTO ? range_left_slot(range) : range_right_slot(range);
        high = node_new_binary(high, TOK_PLUS, more);
        type_list_free(type_check_expr(0, range));
    }
    // The sums are made in long long, so adding a length to a bound near 2147483647 does not
    // overflow; the result is then limited to the range of a 32-bit integer.
    auto clamp = [](long long v) { return (long)(v > 2147483647LL ? 2147483647LL : v < -2147483647LL ? -2147483647LL : v); };
    return single(new_constrained_array_type(clamp(first), d, clamp(last), range, element, base, position));
}

// ---------------------------------------------------------------------------
// Operators
// ---------------------------------------------------------------------------

void report_operator_mismatch(vhdl_node_t *node, int collect)
{
    report_numbered_error_s(collect, is_unary(node->kind) ? message_number<1>(213) : message_number<1>(202),
                            token_name(node->kind), node);
}

// Collects the result types the language itself gives the operator and raises *count for each.
// matched holds the results of the declared operators that fit; a predefined result with the same
// base type is left out, so a declared operator hides it.
type_list_t *predefined_operator_types(vhdl_node_t *node, type_list_t *matched, type_list_t *left,
                                       type_list_t *right, int *count)
{
    int k = node->kind;
    type_list_t *result = nullptr;
    // Against matched the base type counts, but within result only the same symbol is a repeat, so
    // two subtypes of one base can both stay.
    auto add = [&](vhdl_symbol_t *t) {
        if (!t || list_has_base(matched, t) || list_has(result, t))
            return;
        result = type_list_append(result, single(t));
        (*count)++;
    };
    if (is_unary(k)) {
        for (type_list_t *l = left; l; l = l->next) {
            vhdl_symbol_t *t = l->item;
            if (!t || t->kind != KIND_TYPE)
                continue;
            // For an array the element type decides, so not applies to a bit_vector as it does to
            // a bit. The other unary operators take numeric types only.
            if (k == KIND_NOT) {
                if (is_array(t) ? logical_base(element_of(t)) : logical_base(t))
                    add(t);
            } else if (numeric_class(t)) {
                add(t);
            }
        }
        return result;
    }
    if (is_relational(k)) {
        // The predefined result could only be boolean, so a declared operator returning boolean
        // hides it without looking at the operands.
        if (std_type_boolean() && list_has_base(matched, std_type_boolean()))
            return nullptr;
        int pairs = 0;
        for (type_list_t *l = left; l; l = l->next)
            for (type_list_t *r = right; r; r = r->next) {
                vhdl_symbol_t *a = l->item, *b = r->item;
                if (!a || !b || !types_match_in_context(a, b, node))
                    continue;
                // Equality is open to any matching pair, but ordering needs scalars or arrays, so
                // records are passed over. An aggregate has no class of its own and is judged by
                // the other operand.
                if (k != TOK_EQ && k != TOK_NE) {
                    long c = type_class(a == type_aggregate() ? b : a);
                    if (c != CLASS_ENUMERATED && c != CLASS_PHYSICAL && c != CLASS_INTEGER && c != CLASS_FLOATING &&
                        c != CLASS_ARRAY)
                        continue;
                }
                pairs++;
            }
        // Several fitting pairs leave the operand type undecided. The count is raised although
        // this fails, so that resolve_operator does not add a mismatch message to this one.
        if (pairs > 1) {
            report_numbered_error_s(0, 292, token_name(k), node);
            (*count)++;
            return fail_list();
        }
        if (pairs == 1) {
            (*count)++;
            return single(std_type_boolean());
        }
        return nullptr;
    }
    // The left operand alone decides the result; resolve_operator checks later that the right one
    // is an integer.
    if (is_shift(k)) {
        for (type_list_t *l = left; l; l = l->next)
            if (is_array(l->item) && logical_base(element_of(l->item)))
                add(l->item);
        return result;
    }
    for (type_list_t *l = left; l; l = l->next) {
        vhdl_symbol_t *a = l->item;
        if (!a || a->kind != KIND_TYPE)
            continue;
        for (type_list_t *r = right; r; r = r->next) {
            vhdl_symbol_t *b = r->item;
            if (!b || b->kind != KIND_TYPE || !types_match_in_context(a, b, node))
                continue;
            long ca = type_class(a);
            switch (k) {
            case TOK_AMPERSAND: {
                // An aggregate beside a scalar stands for an array of the
                // scalar, as long as the context makes it.
                vhdl_symbol_t *x = a == type_aggregate() && !is_array(b) ? b : a;
                vhdl_symbol_t *y = b == type_aggregate() && !is_array(a) ? a : b;
                type_list_t *c = concat_range(x, y, node);
                vhdl_symbol_t *t = c ? c->item : nullptr;
                type_list_free(c);
                add(t);
                break;
            }
            case TOK_POWER:
                if (ca == CLASS_INTEGER || ca == CLASS_FLOATING)
                    add(a);
                break;
            case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_SLASH:
                // 2 * 5 ns takes the physical type from the right, and 10 ns / 2 ns gives a
                // universal integer. Otherwise the left type wins unless it is universal, so 1 + i
                // has the type of i.
                if (k == TOK_STAR && type_class(b) == CLASS_PHYSICAL && ca != CLASS_PHYSICAL)
                    add(b);
                else if (k == TOK_SLASH && ca == CLASS_PHYSICAL && type_class(b) == CLASS_PHYSICAL)
                    add(type_universal_integer());
                else if (numeric_class(a))
                    add(a == type_universal_integer() || a == type_universal_real() ? b : a);
                break;
            case KIND_MOD: case KIND_REM:
                if (ca == CLASS_INTEGER)
                    add(a == type_universal_integer() ? b : a);
                break;
            default: {
                // A string or aggregate on the left takes its type from the
                // other operand, as it does on the right: "0001" and v is the
                // operator of v's type, not one of the literal's open type.
                vhdl_symbol_t *t = (a == type_aggregate() || based_on_array_agg(a)) ? b : a;
                if (is_logical(k) && (is_array(t) ? logical_base(element_of(t)) : logical_base(t)))
                    add(t);
                break;
            }
            }
        }
    }
    return result;
}

namespace {

// The operand of a named association, with the formal's name kept.
vhdl_node_t *take_named(vhdl_node_t *&slot, std::string &name)
{
    // Operators called by name can carry associations such as l => a. The arrow is replaced in the
    // slot by its actual, so the later steps see a plain operand.
    vhdl_node_t *operand = slot;
    if (!operand || operand->kind != TOK_ARROW)
        return operand;
    // Copied into a string, since the formal is disposed of together with the arrow below; the
    // actual is detached first to survive that.
    name = base_formal_name(assoc_formal(operand));
    vhdl_node_t *value = assoc_actual(operand);
    set_assoc_actual(operand, nullptr);
    node_dispose(operand);
    slot = value;
    return value;
}

// Whether an operand of "&" of several possible types can only be one
// element of an array result: one of its types is the element's, and none
// is a piece of the result. An array type is no piece of an array of
// scalars' elements' kind only when the element is an array itself that it
// fits and the result does not (x"0" beside an array of bit_vector).
bool only_element_of(const type_list_t *types, vhdl_symbol_t *result)
{
    vhdl_symbol_t *element = is_array(result) ? type_element(result) : nullptr;
    if (!element || element->kind != KIND_TYPE)
        return false;
    bool fits = false;
    for (; types; types = types->next) {
        vhdl_symbol_t *t = types->item;
        // An aggregate could also be a piece of the result, so one such entry is enough to rule
        // out certainty.
        if (!t || t->kind != KIND_TYPE || t == type_aggregate())
            return false;
        if (is_array(t) && (!is_array(element) || types_compatible(t, result)))
            return false;
        fits = fits || types_compatible(t, element);
    }
    return fits;
}

// Unlike list_compatible this gives failed and don't-care entries no special welcome; the type
// itself has to be compatible.
bool types_fit(const type_list_t *types, vhdl_symbol_t *t)
{
    for (; types; types = types->next)
        if (types->item && types->item->kind == KIND_TYPE && t && types_compatible(types->item, t))
            return true;
    return false;
}

} // namespace

// Takes over both type lists: each path frees them or returns one of them. Declared operators are
// tried first, then the predefined ones. A single match settles the node, while several leave
// their result types for the context to choose from.
type_list_t *resolve_operator(vhdl_node_t *node, type_list_t *left, type_list_t *right)
{
    int k = node->kind;
    bool unary = is_unary(k);
    // The failure of an operand is handed on as it is, and no message is added for this operator.
    if (left && left->item == type_tc_fail()) {
        type_list_free(right);
        return left;
    }
    if (right && right->item == type_tc_fail()) {
        type_list_free(left);
        return right;
    }
    if (!left || (!unary && !right)) {
        type_list_free(left);
        type_list_free(right);
        return fail_list();
    }
    std::string left_name, right_name;
    take_named(unary ? unary_operand_slot(node) : binary_left_slot(node), left_name);
    if (!unary)
        take_named(binary_right_slot(node), right_name);
    // A reference into the node, so the assignments to it further down replace the node's own
    // candidate list.
    type_list_t *&candidate_list = unary ? unary_candidates_slot(node) : binary_candidates_slot(node);

    type_list_t *fitting = nullptr, *user_results = nullptr;
    vhdl_symbol_t *chosen = nullptr;
    bool chosen_crosswise = false;
    int count = 0;
    for (type_list_t *c = candidate_list; c; c = c->next) {
        vhdl_symbol_t *f = c->item;
        // The step limit keeps a circular chain of aliases from hanging the analysis.
        for (int guard = 0; f && f->kind == KIND_ALIAS && guard < 100; guard++)
            f = alias_target(f);
        f = follow_use_alias(f);
        subprogram_build_body(f);
        if (!f || f->kind != KIND_SUBPROGRAM || !is_function(f))
            continue;
        vhdl_node_t *p1 = first_formal(subprogram_parameters(f));
        vhdl_node_t *p2 = p1 ? first_formal(p1->link) : nullptr;
        // A third formal rules the candidate out, and the next test makes the number of formals
        // equal the number of operands. Defaults are not considered.
        if (!p1 || (p2 && first_formal(p2->link)))
            continue;
        if (unary ? p2 != nullptr : p2 == nullptr)
            continue;
        // Named operands can come in the other order. With formals l and r, the call "-"(r => a, l
        // => b) fails the straight comparison and passes the crosswise one. An operand without a
        // name fits either place.
        bool crosswise = false;
        if (unary) {
            if (!left_name.empty() && ident_compare(left_name.c_str(), decl_symbol(p1)->name) != 0)
                continue;
        } else if (!left_name.empty() || !right_name.empty()) {
            const char *n1 = decl_symbol(p1)->name, *n2 = decl_symbol(p2)->name;
            bool straight = (left_name.empty() || ident_compare(left_name.c_str(), n1) == 0) &&
                            (right_name.empty() || ident_compare(right_name.c_str(), n2) == 0);
            crosswise = !straight && (left_name.empty() || ident_compare(left_name.c_str(), n2) == 0) &&
                        (right_name.empty() || ident_compare(right_name.c_str(), n1) == 0);
            if (!straight && !crosswise)
                continue;
        }
        vhdl_symbol_t *t1 = formal_type(p1), *t2 = formal_type(p2);
        bool fits = unary ? types_fit(left, t1)
                          : (crosswise ? types_fit(right, t1) && types_fit(left, t2)
                                       : types_fit(left, t1) && types_fit(right, t2));
        if (!fits)
            continue;
        // chosen and chosen_crosswise describe the latest fit, so they mean something only when
        // there is just one.
        count++;
        chosen = f;
        chosen_crosswise = crosswise;
        fitting = type_list_append(fitting, single(f));
        user_results = type_list_append(user_results, single(result_type_of(f)));
    }
    // Only the operators that fit stay on the node, so a later pass with a known context has fewer
    // to try.
    type_list_free(candidate_list);
    candidate_list = fitting;
    // Kept before the predefined types raise the count; comparing the two tells a declared match
    // from a predefined one.
    int user_count = count;
    type_list_t *predefined = predefined_operator_types(node, user_results, left, right, &count);
    type_list_t *results = type_list_append(user_results, predefined);

    if (count == 0) {
        if (!(is_relational(k) && results))
            report_operator_mismatch(node);
        type_list_free(results);
        type_list_free(left);
        type_list_free(right);
        return fail_list();
    }
    // One declared operator and no predefined rival: the node itself is rewritten as a settled
    // call, so pointers to it stay valid.
    if (count == 1 && user_count == 1) {
        vhdl_node_t *p1 = first_formal(subprogram_parameters(chosen));
        vhdl_node_t *p2 = unary ? nullptr : first_formal(p1->link);
        vhdl_node_t *a = unary ? unary_operand(node) : binary_left(node);
        vhdl_node_t *b = unary ? nullptr : binary_right(node);
        // From here on a and b stand in the order of the formals, as the list of actuals has to.
        if (chosen_crosswise)
            std::swap(a, b);
        // An operand that is still open (several candidates, or an
        // aggregate or string whose type comes from its context) takes the
        // chosen operator's formal type: r = (3 downto 0 => '1').
        const type_list_t *first = chosen_crosswise ? right : left, *second = chosen_crosswise ? left : right;
        if (left && (first->next || !single_concrete(first)))
            type_coerce(0, a, formal_type(p1));
        if (b && (second->next || !single_concrete(second)))
            type_coerce(0, b, formal_type(p2));
        // Operands and candidates are taken out before the payload is cleared, because the call
        // reuses the same operand trees.
        unary ? set_unary_operand(node, nullptr) : set_binary_left(node, nullptr);
        if (!unary)
            set_binary_right(node, nullptr);
        candidate_list = nullptr;
        type_list_free(fitting);
        node_clear_payload(node);
        node->kind = KIND_FCALL;
        if (a)
            a->link = b;
        set_call_actuals(node, a);
        set_call_callee(node, chosen);
        set_call_type(node, result_type_of(chosen));
        set_call_resolution(node, 1);
        type_list_free(results);
        type_list_free(left);
        type_list_free(right);
        return single(result_type_of(chosen));
    }
    if (count == 1) {
        vhdl_symbol_t *r = results->item;
        // Comes from the ambiguous comparison in predefined_operator_types, where the message was
        // already given.
        if (r == type_tc_fail()) {
            type_list_free(left);
            type_list_free(right);
            return results;
        }
        vhdl_node_t *a = unary ? unary_operand(node) : binary_left(node);
        vhdl_node_t *b = unary ? nullptr : binary_right(node);
        if (is_shift(k)) {
            bool integer_right = false;
            for (type_list_t *t = right; t; t = t->next)
                integer_right = integer_right || (t->item && (root_base_type(t->item) == std_type_integer() ||
                                                              t->item == type_universal_integer()));
            if (!integer_right) {
                report_numbered_error(0, 247, node);
                type_list_free(results);
                type_list_free(left);
                type_list_free(right);
                return fail_list();
            }
            // A bit array that is still of the open array type has nothing else to settle it in a
            // shift, so it becomes a bit_vector.
            if (based_on_array_agg(r) && root_base_type(element_of(r)) == std_type_bit() && std_type_bit_vector())
                r = results->item = std_type_bit_vector();
            if (left->next || !single_concrete(left))
                if (single_concrete(results))
                    type_coerce(0, a, r);
        } else if (is_relational(k)) {
            vhdl_symbol_t *ls = left->next ? nullptr : left->item, *rs = right->next ? nullptr : right->item;
            auto bit_agg = [](vhdl_symbol_t *t) {
                return based_on_array_agg(t) && root_base_type(element_of(t)) == std_type_bit();
            };
            if (ls && rs && std_type_bit_vector()) {
                // Two open bit arrays, as in (a & b) = (c & d) on bits, have no declared type
                // between them. Giving them bit_vector as their base changes the type objects
                // themselves.
                if (bit_agg(ls) && (bit_agg(rs) || rs == type_aggregate()))
                    set_type_base(ls, std_type_bit_vector());
                if (bit_agg(rs) && (bit_agg(ls) || ls == type_aggregate()))
                    set_type_base(rs, std_type_bit_vector());
                if (ls == type_aggregate() && bit_agg(rs))
                    set_type_base(rs, std_type_bit_vector());
            }
            // Taken after the bases were set, since a type that now rests on bit_vector counts as
            // concrete.
            vhdl_symbol_t *lc = single_concrete(left), *rc = single_concrete(right);
            // The open side takes the type of the settled one: in v = "0101" the literal gets the
            // type of v.
            if (!lc && rc)
                type_coerce(0, a, rc);
            else if (lc && !rc)
                type_coerce(0, b, lc);
            else if (!lc && !rc && ls && rs && is_array(ls) && root_base_type(ls) == std_type_bit_vector()) {
                type_coerce(0, a, ls);
                type_coerce(0, b, ls);
            }
            // For a comparison this keeps the type of the operands; the boolean result is only in
            // the returned list.
            set_binary_resolved(node, lc ? lc : rc);
        } else if (vhdl_symbol_t *rt = single_concrete(results)) {
            // An aggregate beside an array of scalars in "&" cannot be one
            // of its elements: it is a piece of the result (s & (c, '1')),
            // of the result's type but with its own length and bounds, so it
            // is typed by the unconstrained base; the result, reckoned while
            // the aggregate still counted as one element, is reckoned again.
            bool piece_a = false, piece_b = false;
            vhdl_symbol_t *piece = rt;
            if (k == TOK_AMPERSAND && is_array(rt)) {
                vhdl_symbol_t *element = type_element(rt);
                bool scalars = element && element->kind == KIND_TYPE && type_class_code(element) != CLASS_ARRAY &&
                               type_class_code(element) != CLASS_RECORD;
                piece_a = scalars && a && a->kind == KIND_AGGREGATE && !single_concrete(left);
                piece_b = scalars && b && b->kind == KIND_AGGREGATE && !single_concrete(right);
                vhdl_symbol_t *base = root_base_type(rt);
                if (!is_uncons(rt) && is_array(base) && is_uncons(base))
                    piece = base;
            }
            // An operand of "&" that can only be one element of the result
            // is typed as the element, on either side: nothing types it
            // from the context later, the result being settled (a literal
            // of several enumerations, '1' of bit and character in b & '1',
            // kept the one it first named).
            bool element_a = k == TOK_AMPERSAND && !piece_a && only_element_of(left, rt);
            bool element_b = k == TOK_AMPERSAND && b && !piece_b && only_element_of(right, rt);
            if (!single_concrete(left))
                type_coerce(0, a, element_a ? type_element(rt) : piece_a ? piece : rt);
            // For & the right operand is typed here only when it is clearly a piece or an element;
            // otherwise it stays as it is. The other operators give it the result type.
            if (b && !single_concrete(right) && (k != TOK_AMPERSAND || piece_b || element_b))
                type_coerce(0, b, element_b ? type_element(rt) : piece_b ? piece : rt);
            if ((piece_a || piece_b) && piece != rt) {
                // Both operands have types by now. For s of 3 downto 0 and the aggregate (c, '1')
                // the first reckoning gave 4 + 1 elements, this one gives 4 + 2.
                type_list_t *c = concat_range(type_symbol(a), type_symbol(b), node);
                if (c && c->item && c->item->kind == KIND_TYPE)
                    r = results->item = c->item;
                type_list_free(c);
            }
        }
        if (!is_relational(k)) {
            if (unary)
                set_unary_type(node, r);
            else
                set_binary_resolved(node, r);
        }
        // A settled operator carries no candidates; the slot is emptied through the reference.
        type_list_free(candidate_list);
        candidate_list = nullptr;
        type_list_free(left);
        type_list_free(right);
        return results;
    }
    type_list_free(left);
    type_list_free(right);
    // Two results with the same base type could not be told apart by any context, so this is
    // reported now. Otherwise the node keeps its fitting candidates and stays open.
    if (type_list_has_repeated_base(results)) {
        report_numbered_error_s(0, 248, token_name(k), node);
        type_list_free(results);
        return fail_list();
    }
    return results;
}

