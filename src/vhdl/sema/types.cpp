// Type and subtype declarations, subtype indications and index
// constraints, type marks and scalar ranges, aliases, user attributes,
// groups and entity name lists.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/sema/declarations.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/eval/widths.h"

namespace {

// Only these classes keep their bounds in the type's own left, right and direction words.
// type_range_of refuses other types with message 119, and subtype_declaration copies bounds for
// these alone.
bool is_scalar_class(long c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

// Accepts null, so the result of name_symbol can be tested directly.
bool is_type(const vhdl_symbol_t *s) { return s && s->kind == KIND_TYPE; }

// The type a discrete range or a range bound stands for, as far as analysis
// can tell before expressions are resolved; null when unknown.
vhdl_symbol_t *bound_type(vhdl_node_t *n)
{
    // A missing operand gives null, so the recursive calls below can pass on optional children
    // unchecked.
    if (!n)
        return nullptr;
    switch (n->kind) {
    case KIND_CONSTANT_NODE:
        return const_node_type(n);
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        return s ? object_type(s) : nullptr;
    }
    case KIND_TYPE:
        return type_mark_type(n);
    case KIND_SELECTED_NAME: {
        // A record element: the element's type.
        vhdl_node_t *suffix = selected_suffix(n);
        // The suffix is followed only when it is a state node; for other suffixes the type counts
        // as unknown.
        return suffix && suffix->kind == KIND_STATE ? bound_type(suffix) : nullptr;
    }
    case KIND_ARRAY_INDEX: {
        // An element of an array (not a slice): the element type.
        if (indexed_right(n) || is_range_node(indexed_left(n)))
            return nullptr;
        // The recursion peels one index per level, so for m(1)(2) the type of m is found first,
        // then its element type, then the element type of that.
        vhdl_symbol_t *p = bound_type(indexed_prefix(n));
        return p && type_class_code(p) == CLASS_ARRAY ? type_element(p) : nullptr;
    }
    case KIND_ATTRIBUTE: {
        vhdl_node_t *prefix = attr_prefix(n);
        // The prefix may be a type mark (T'left) or an object (x'left); either way p becomes the
        // type the attribute is applied to. If p stays unknown the whole attribute is unknown,
        // even 'length.
        vhdl_symbol_t *p = prefix ? (prefix->kind == KIND_TYPE ? type_mark_type(prefix) : bound_type(prefix)) : nullptr;
        long code = attr_code(n);
        if (!p)
            return nullptr;
        // On an array these attributes speak of the index, not of the array: for an x indexed by
        // integer, x'left is an integer. Without this case the array type itself would be returned
        // as the type of the bound.
        if (type_class_code(p) == CLASS_ARRAY && (code == ATTR_RANGE || code == ATTR_REVERSE_RANGE || code == ATTR_LEFT || code == ATTR_RIGHT ||
                                             code == ATTR_LOW || code == ATTR_HIGH))
            return type_index_subtype(p);
        // A length or a position number is a universal integer whatever the prefix type is, so
        // range_type goes on to the other bound for a better answer.
        if (code == ATTR_LENGTH || code == ATTR_POS)
            return type_universal_integer();
        return p;
    }
    case KIND_UMINUS: case KIND_UPLUS: case KIND_ABS:
        return bound_type(unary_operand(n));
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        // The left child is the type mark, which the recursion resolves through the KIND_TYPE
        // case; the operand has no say in the type.
        return bound_type(binary_left(n));
    case KIND_FCALL: {
        vhdl_symbol_t *f = call_callee(n);
        subprogram_build_body(f);
        vhdl_node_t *result = f && f->kind == KIND_SUBPROGRAM ? subprogram_result(f) : nullptr;
        return result && decl_symbol(result) ? object_type(decl_symbol(result)) : nullptr;
    }
    default:
        // This relies on the numeric order of the token codes: the operators from TOK_POWER to
        // TOK_SLASH must stay contiguous. Inserting or moving a token in that span changes which
        // nodes are treated as arithmetic here.
        if ((n->kind >= TOK_POWER && n->kind <= TOK_SLASH) || n->kind == KIND_MOD || n->kind == KIND_REM) {
            vhdl_symbol_t *l = bound_type(binary_left(n));
            // A universal operand adapts to the other one. In 1 + n the left side is a universal
            // integer, so the type of n is returned; in 2 + 3 both sides are universal and the
            // right one is returned.
            if (l && l != type_universal_integer() && l != type_universal_real())
                return l;
            vhdl_symbol_t *r = bound_type(binary_right(n));
            return r ? r : l;
        }
        return nullptr;
    }
}

// Finds the type a range runs over. An explicit type mark on the range wins; otherwise the bounds
// decide, and a node that is no range, such as x'range or a type mark, is handed to bound_type.
vhdl_symbol_t *range_type(vhdl_node_t *range)
{
    if (!range)
        return nullptr;
    // Array indices arrive wrapped in an index node, so the wrapper is taken off first and callers
    // may pass either form.
    if (range->kind == KIND_INDEX)
        range = unary_operand(range);
    if (!range)
        return nullptr;
    if (range->kind == KIND_RANGE) {
        if (range_type_mark(range))
            return range_type_mark(range);
        vhdl_symbol_t *l = bound_type(range_left(range));
        vhdl_symbol_t *r = bound_type(range_right(range));
        // For 0 to n - 1 the left bound is only a universal integer, so the type of n is used. If
        // the right bound is unknown, the left result is returned as it is, universal or null.
        if (l == type_universal_integer() || !l)
            return r ? r : l;
        return l;
    }
    return bound_type(range);
}

// Every undeclared name of a range is reported where the range is written,
// as type checking reports it: the range's type is found here from its
// bounds alone, and a name left undeclared would surface only at
// elaboration, as a range without bounds.
// True when there was one.
bool report_undeclared_names(vhdl_node_t *range)
{
    bool found = false;
    ir_any(
        range,
        [](vhdl_node_t *n, void *arg) {
            // The walk leaves out attribute prefixes (x'length of a signal
            // is static); an undeclared one is as undeclared here.
            vhdl_node_t *name = n->kind == KIND_ATTRIBUTE ? attr_prefix(n) : n;
            if (name && name->kind == KIND_UNDEFINED) {
                report_numbered_error_s(0, 203, node_name(name), name);
                *static_cast<bool *>(arg) = true;
            }
            // The finding travels through arg and not through the return value: no node is claimed
            // as a match, so one undeclared name does not keep the walk from reporting those after
            // it.
            return false;
        },
        &found);
    return found;
}

// A universal integer index stands for integer.
vhdl_symbol_t *index_base(vhdl_symbol_t *t)
{
    // As long as std_type_integer() is still null, the universal type is passed through unchanged.
    if (t == type_universal_integer() && std_type_integer())
        return std_type_integer();
    return t;
}

// Reads the constant's bits as an integer. evaluate_scalar_range turns floating types away before
// it gets here, since their bounds stay in the tree.
long constant_value(const vhdl_node_t *c) { return (long)const_node_bits(c); }

// Evaluates a scalar type's range tree into its bounds when both are
// static; the tree is dropped then. True when evaluated.
bool evaluate_scalar_range(vhdl_symbol_t *t)
{
    vhdl_node_t *range = type_range(t);
    // No tree means the bounds already sit in the type's left, right and direction, so calling
    // this again on an evaluated type does no harm and answers true.
    if (!range)
        return true;
    if (range->kind == KIND_ATTRIBUTE) {
        // T'range and T'reverse_range of an evaluated scalar type.
        vhdl_node_t *prefix = attr_prefix(range);
        vhdl_symbol_t *p = prefix && prefix->kind == KIND_TYPE ? type_mark_type(prefix) : nullptr;
        long code = attr_code(range);
        // The prefix type must itself be evaluated: while it still has a range tree, its left and
        // right words do not hold its bounds yet and copying them would give wrong limits.
        if (!p || !is_scalar_class(type_class_code(p)) || type_range(p) || (code != ATTR_RANGE && code != ATTR_REVERSE_RANGE))
            return false;
        int direction = type_range_direction(p);
        long left = (long)type_left(p), right = (long)type_right(p);
        // Reversing swaps the bounds and flips the direction together: 0 to 7 becomes 7 downto 0.
        // Changing just one of the two would describe a null range.
        if (code == ATTR_REVERSE_RANGE) {
            std::swap(left, right);
            direction = direction == TOK_DOWNTO ? TOK_TO : TOK_DOWNTO;
        }
        set_type_range_direction(t, direction);
        set_type_left(t, left);
        set_type_right(t, right);
        // The tree is freed after everything has been read from it, and the slot is cleared at
        // once: a null type_range is the sign, tested all over this code, that the bounds are
        // evaluated.
        node_dispose(range);
        set_type_range(t, nullptr);
        return true;
    }
    if (range->kind != KIND_RANGE)
        return false;
    // The folded bounds are stored back into the range, so even when this function answers false
    // the tree keeps whatever could be simplified. l and r must be read after that, because
    // eval_static may hand back a different node.
    set_range_left(range, eval_static(range_left(range), 0));
    set_range_right(range, eval_static(range_right(range), 0));
    vhdl_node_t *l = range_left(range), *r = range_right(range);
    if (!l || !r || l->kind != KIND_CONSTANT_NODE || r->kind != KIND_CONSTANT_NODE)
        return false;
    if (type_class_code(t) == CLASS_FLOATING)
        return false; // real bounds stay in the tree
    set_type_range_direction(t, (int)range_direction(range));
    set_type_left(t, constant_value(l));
    set_type_right(t, constant_value(r));
    node_dispose(range);
    set_type_range(t, nullptr);
    return true;
}

// True for a literal of universal real type and for a constant of any floating type; null and
// constants without a type give false. declare_type uses it to tell a floating definition from an
// integer one.
bool is_real_constant(const vhdl_node_t *n)
{
    return n && n->kind == KIND_CONSTANT_NODE && const_node_type(n) &&
           (const_node_type(n) == type_universal_real() || type_class_code(const_node_type(n)) == CLASS_FLOATING);
}

// A bound written as a literal beyond the 32-bit range would be taken at
// its clamped value: refused as it is in any other expression.
void report_bound_literal_limits(vhdl_node_t *range)
{
    if (!range || range->kind != KIND_RANGE)
        return;
    for (vhdl_node_t *bound : {range_left(range), range_right(range)})
        node_walk_any(
            bound,
            [](vhdl_node_t *n, void *) {
                long status = n->kind == KIND_CONSTANT_NODE ? (long)const_node_status(n) : 0;
                if (status == 1 || status == 2) {
                    // Status 1 becomes message 512 and status 2 message 513. The status is cleared
                    // first so that a later look at the same literal does not report it a second
                    // time.
                    set_const_node_status(n, 0);
                    report_numbered_error(0, status == 1 ? message_number<0>(512) : message_number<0>(513), n);
                }
                return false;
            },
            nullptr);
}

// The bounds of a range written in a constraint take the type of the index
// or scalar they constrain, as the value of a constant takes its type: an
// aggregate passed to a function in a bound gets its type from the formal
// (el((3, 1, 4), 2)), as it does anywhere else.
void resolve_bounds(vhdl_node_t *range, vhdl_symbol_t *type)
{
    // Anything but a written range, and a missing type, is left untouched. Otherwise
    // check_expr_type runs with coerce set, so the type is pushed down into each bound and not
    // merely compared with it.
    if (!range || range->kind != KIND_RANGE || !type || !is_type(type))
        return;
    for (vhdl_node_t *bound : {range_left(range), range_right(range)})
        if (bound)
            check_expr_type(bound, type, 1);
}

// A new anonymous index subtype over the range or type mark of one index.
vhdl_symbol_t *index_subtype(vhdl_node_t *range, vhdl_symbol_t *type, vhdl_node_t **kept)
{
    // The range, when there is one, passes into the new subtype. A null range means that the index
    // is known by its type alone. Declarations whose bounds must still be worked out at
    // elaboration are appended to *kept, which the caller has to pass on.
    vhdl_symbol_t *base = index_base(type);
    vhdl_symbol_t *s;
    report_bound_literal_limits(range);
    if (range && range->kind == KIND_RANGE) {
        // A range marked as unconstrained leaves the index open, which is carried over to the
        // subtype's own flag.
        bool open = range_unconstrained(range) == 1;
        // The subtype hangs from the base of the given type, not from an intermediate subtype. The
        // two zero bounds are placeholders until evaluate_scalar_range fills them in.
        s = new_anonymous_subtype(range, (int)range_direction(range), 0, 0, type_base(base) ? type_base(base) : base);
        if (open)
            set_type_unconstrained(s, 1);
    } else {
        s = new_anonymous_subtype(range, TOK_TO, 0, 0, base);
    }
    // Without a tree the bounds come from the type itself. Half 0 of the copied word carries the
    // direction; half 1 is set back to this subtype's own unconstrained flag, so that the flag of
    // the base is not inherited.
    if (!type_range(s) && base) {
        set_type_halves(s, word_set_half(type_halves(base), 1, type_unconstrained(s)));
        set_type_left(s, type_left(base));
        set_type_right(s, type_right(base));
    }
    // With predefined_operations set, the evaluation is not even tried and the declaration is
    // kept. Otherwise it is kept only if the bounds could not be folded; a subtype without a tree
    // counts as evaluated and adds nothing to the list.
    if (front().predefined_operations || !evaluate_scalar_range(s))
        *kept = node_append(*kept, node_new_declaration(s, nullptr, 0));
    return s;
}

// True when both bounds of a range fold to constants now.
bool static_bounds(vhdl_node_t *range)
{
    if (!range || range->kind != KIND_RANGE || !is_locally_static(range))
        return false;
    bool ok = true;
    for (vhdl_node_t *bound : {range_left(range), range_right(range)}) {
        // The trial runs on a copy, because eval_static rewrites what it is given and the caller
        // still needs the original range. The loop goes on after a failed bound, and each result
        // is freed in its own round.
        vhdl_node_t *v = eval_static(node_dup(bound), 0);
        ok = ok && v && v->kind == KIND_CONSTANT_NODE && !v->next;
        node_dispose(v);
    }
    return ok;
}

// Empties a symbol so that it can be filled again in place. The name stays, since the symbol table
// finds the entry by it, and the kind is overwritten by declare_enumeration_literal. It must run
// after the contents were copied elsewhere, or the earlier meaning is lost.
void drop_literal_contents(vhdl_symbol_t *entry)
{
    entry->homonym = nullptr;
    entry->attributes = nullptr;
    entry->position = 0;
    for (auto &w : entry->w)
        w.v = 0;
}

} // namespace

// --- Type marks and scalar ranges ---------------------------------------

vhdl_node_t *type_range_of(vhdl_symbol_t *type, const vhdl_node_t *position)
{
    // Gives the caller a range tree of its own in both cases: a copy of the pending tree, or a new
    // range built from the evaluated bounds. The type's own tree is never handed out.
    if (!type || !is_scalar_class(type_class_code(type))) {
        report_numbered_error(0, 119, position ? position : lex_position());
        return nullptr;
    }
    if (type_range(type))
        return node_dup(type_range(type));
    // 31 is the high bit index of the constant, the same argument that declare_enumeration_literal
    // computes with bits_needed(last) - 1.
    vhdl_node_t *left = node_const_here((long)type_left(type), 31, type);
    vhdl_node_t *right = node_const_here((long)type_right(type), 31, type);
    // A direction word of 0 means that none was set, and the range then counts as ascending.
    int direction = type_range_direction(type);
    vhdl_node_t *range = node_new_range(left, direction ? direction : TOK_TO, right);
    // With the mark in place range_type answers at once with this type and need not derive it from
    // the bounds.
    set_range_type_mark(range, type);
    return range;
}

// The name node is used for the lookup and for the message position and is not freed here, so it
// stays with the caller.
vhdl_node_t *type_mark_range(vhdl_node_t *node)
{
    vhdl_symbol_t *type = name_symbol(node);
    if (!is_type(type)) {
        report_numbered_error(0, 119, node ? node : lex_position());
        return nullptr;
    }
    return type_range_of(type, node);
}

// --- Enumeration literals and array indices -------------------------------

void declare_enumeration_literal(vhdl_node_t *literal, int position, vhdl_symbol_t *type, int last)
{
    // The newest literal occupies the symbol under the plain name, and earlier meanings hang
    // behind it through homonym. After type a is (x, y) and type b is (x) in one scope, x is b's
    // literal, and its homonym is a's x under a generated name.
    const char *name = node_name(literal);
    vhdl_symbol_t *entry = symbol_lookup(current_scope(), name, 1);
    if (entry->kind != KIND_UNDECLARED_SYMBOL) {
        // The earlier meaning moves to a generated name behind this one.
        std::string generated = "$$" + std::to_string(++front().anonymous_name_counter) + "$" + name;
        // The counter makes the generated name unique, so this lookup creates a fresh symbol to
        // move into.
        vhdl_symbol_t *moved = symbol_lookup(current_scope(), generated.c_str(), 1);
        char *moved_name = moved->name;
        *moved = *entry;
        // The struct copy also overwrote the name pointer. It is put back so that the moved symbol
        // keeps the generated name it was entered under.
        moved->name = moved_name;
        // The older type's literal list still points at entry, which is about to become a literal
        // of the new type. Its item is redirected to the moved symbol; otherwise the old type
        // would list a foreign literal.
        if (moved->kind == KIND_ENUMERATION_LITERAL && object_type(moved))
            for (type_list_t *l = type_literals(object_type(moved)); l; l = l->next)
                if (l->item == entry)
                    l->item = moved;
        // Emptying also clears homonym, so the link to the moved symbol has to be set after this
        // call.
        drop_literal_contents(entry);
        entry->homonym = moved;
    } else {
        // Visible outside: the regions below this one.
        scope_depth()--;
        // The scope depth is lowered just for this lookup and must be restored straight after it,
        // because the declaration itself belongs to the current scope.
        vhdl_symbol_t *outside = lookup_name_no_use(name);
        scope_depth()++;
        // Only another enumeration literal overloads with this one; an outer object or type of the
        // same name is simply hidden. The test against entry prevents a homonym chain that points
        // to itself.
        if (outside && outside != entry && outside->kind == KIND_ENUMERATION_LITERAL)
            entry->homonym = outside;
    }
    entry->kind = KIND_ENUMERATION_LITERAL;
    entry->position = position;
    set_object_type(entry, type);
    // The width follows from the last position, not from the literal's own, so all literals of one
    // type get constants of equal width.
    int high = bits_needed(last) - 1;
    set_object_value(entry, node_const_here(position, high, type));
    // Half 0 holds the object class: a literal is treated as a constant object.
    set_object_class_word(entry, word_set_half(0, 0, KIND_CONSTANT));
    // Appending at the end keeps the list in position order, given that declare_type declares the
    // literals from first to last.
    type_list_t **tail = &type_literals_slot(type);
    while (*tail)
        tail = &(*tail)->next;
    *tail = type_list_new(entry, nullptr);
}

// The index range of objects of an array type is known only once the
// object is elaborated or called: the type is unconstrained, or its index
// bounds are not static.
bool index_known_later(vhdl_symbol_t *array)
{
    vhdl_symbol_t *index = type_index_subtype(array);
    return is_uncons(array) || (index && index->kind == KIND_TYPE && static_type(index));
}

// Splits a multi-dimensional array into nested one-dimensional ones. For array (a, b) of e, an
// anonymous array over b with element e is made first, and type then becomes an array over a of
// that one. Returns the index subtype declarations that are still to be elaborated.
vhdl_node_t *array_index_types(vhdl_symbol_t *type, vhdl_node_t *indices, vhdl_symbol_t *element)
{
    std::vector<vhdl_node_t *> list;
    for (vhdl_node_t *i = indices; i; i = i->link) {
        if (i->kind != KIND_INDEX)
            vhdl_internal("bogus array index", i);
        list.push_back(i);
    }
    vhdl_node_t *kept = nullptr;
    vhdl_symbol_t *inner = element;
    // The dimensions are built from the last to the first because each outer array needs the
    // finished inner one as its element.
    for (size_t k = list.size(); k-- > 0;) {
        vhdl_node_t *range = unary_operand(list[k]);
        report_undeclared_names(range);
        vhdl_symbol_t *t = range_type(range);
        // If the index turns out to have an array type, its index subtype is what counts.
        if (t && type_class_code(t) == CLASS_ARRAY)
            t = type_index_subtype(t);
        if (!t || t == type_overload())
            report_fatal_error(0, 194, list[k]);
        // The range is detached because it is either handed to the index subtype or freed below;
        // left in place, it would be freed again together with the definition.
        unary_operand_slot(list[k]) = nullptr;
        vhdl_node_t *owned = range && range->kind == KIND_RANGE ? range : nullptr;
        if (owned && t && t != type_overload())
            resolve_bounds(owned, index_base(t));
        // x'range of an object whose type is unconstrained (a generic) or
        // whose bounds are not static (a port sized by a generic) is known
        // only at elaboration: the index subtype keeps the attribute, not
        // the whole range of the type's index or bounds not yet evaluated.
        if (range && range->kind == KIND_ATTRIBUTE &&
            (attr_code(range) == ATTR_RANGE || attr_code(range) == ATTR_REVERSE_RANGE)) {
            vhdl_symbol_t *of = bound_type(attr_prefix(range));
            if (of && type_class_code(of) == CLASS_ARRAY && index_known_later(of))
                owned = range;
        }
        // This has to be worked out before the range is freed on the next step. It stays false
        // when the attribute itself is kept, since the reversal then happens when the attribute is
        // evaluated.
        bool reverse = !owned && range && range->kind == KIND_ATTRIBUTE && attr_code(range) == ATTR_REVERSE_RANGE;
        if (!owned)
            node_dispose(range);
        vhdl_symbol_t *sub = index_subtype(owned, t, &kept);
        // x'reverse_range of an object with static bounds: the index runs
        // the other way, as in an index constraint.
        if (reverse && t && type_range(t) == nullptr) {
            // index_subtype has just copied the plain bounds of t, so they are turned round here:
            // 7 downto 0 becomes 0 to 7.
            int d = type_range_direction(sub);
            set_type_range_direction(sub, d == TOK_DOWNTO ? TOK_TO : TOK_DOWNTO);
            std::swap(type_left_slot(sub), type_right_slot(sub));
        }
        // The outermost dimension goes into the declared type itself, so that the name denotes the
        // whole array; the inner dimensions become anonymous types.
        if (k == 0) {
            set_type_element(type, inner);
            set_type_index_subtype(type, sub);
        } else {
            inner = new_anonymous_array_type(sub, inner, nullptr);
        }
    }
    return kept;
}

// --- Type declarations -----------------------------------------------------

vhdl_node_t *declare_type(const char *name, vhdl_node_t *definition, int type_class, const char *end_name)
{
    // A differing closing name is reported, but the type is still declared under its first name,
    // so later uses do not add errors. Returns the declarations that need elaboration; null can
    // mean that nothing is left to elaborate as well as that the declaration failed.
    if (end_name && ident_compare(name, end_name) != 0)
        report_numbered_error_ss(0, 116, token_name(type_class), token_name(type_class), lex_position());
    vhdl_symbol_t *type = declare_symbol(name, KIND_TYPE);
    set_type_class_code(type, type_class);
    // Being its own base is what marks a type as opposed to a subtype; class_matches and
    // index_constraint depend on it.
    set_type_base(type, type);
    vhdl_node_t *own = node_new_declaration(type, nullptr, 0);
    switch (type_class) {
    case CLASS_RECORD: {
        // The elements get a scope of their own, so that their names do not collide with those
        // outside, and the type remembers this scope. Each path must reach the matching scope_pop.
        scope_push();
        set_type_record_scope(type, current_scope());
        vhdl_node_t *gathered = nullptr;
        bool failed = false;
        int position = 0;
        for (vhdl_node_t *e = definition; e; e = e->link) {
            if (e->kind != KIND_ARRAY)
                vhdl_internal("Bogus record element definition", e);
            // The names are counted before declare_objects takes the list over; fewer declared
            // elements than names means that the record is incomplete.
            vhdl_node_t *ids = binary_left(e);
            int wanted = 0;
            for (vhdl_node_t *i = ids; i; i = i->link)
                wanted++;
            vhdl_node_t *decls = declare_objects(ids, KIND_RECORD_ELEMENT, 0, binary_right(e), nullptr, 0);
            // declare_objects has taken both children, so the slots are cleared before the
            // definition is freed; otherwise they would be freed with it.
            binary_left_slot(e) = binary_right_slot(e) = nullptr;
            // An element's position is its place in the record, counted from
            // 0, not the declaration sequence of other objects: positional
            // aggregates are matched by it.
            int got = 0;
            for (vhdl_node_t *d = decls; d; d = d->link)
                if (decl_symbol(d) && decl_symbol(d)->kind == KIND_RECORD_ELEMENT) {
                    decl_symbol(d)->position = position++;
                    got++;
                }
            if (got < wanted)
                failed = true;
            gathered = node_append(decls, gathered);
        }
        scope_pop();
        node_dispose(definition);
        if (failed) {
            // Turning the symbol back into an undeclared one keeps a half-built record from being
            // used as a type. Later uses of the name see it as undeclared.
            type->kind = KIND_UNDECLARED_SYMBOL;
            node_dispose(gathered);
            node_dispose(own);
            return nullptr;
        }
        // The type's own declaration comes last, after the declarations of the parts it is made
        // of.
        return node_append(gathered, own);
    }
    case CLASS_ARRAY: {
        if (!definition || definition->kind != KIND_ARRAY)
            vhdl_internal("Bogus array definition", definition ? definition : lex_position());
        vhdl_node_t *element_mark = binary_right(definition);
        // The element's type mark may be followed by declarations of anonymous subtypes made for
        // it. They are cut off here so that they outlive the definition and can be put in front of
        // the result.
        vhdl_node_t *anonymous = element_mark ? element_mark->link : nullptr;
        if (element_mark)
            element_mark->link = nullptr;
        vhdl_symbol_t *element = type_mark_symbol(element_mark);
        if (!element) {
            type->kind = KIND_UNDECLARED_SYMBOL;
            node_dispose(anonymous);
            node_dispose(definition);
            node_dispose(own);
            return nullptr;
        }
        vhdl_node_t *kept = array_index_types(type, binary_left(definition), element);
        node_dispose(definition);
        vhdl_node_t *result = node_append(anonymous, kept);
        // If neither the element nor an index has anything to elaborate, the array has no need of
        // it either, and its own declaration is dropped.
        if (!result) {
            node_dispose(own);
            return nullptr;
        }
        return node_append(result, own);
    }
    case CLASS_ENUMERATED: {
        // The count is needed up front because each literal is sized by the last position of the
        // type.
        int count = 0;
        for (vhdl_node_t *l = definition; l; l = l->link)
            count++;
        int position = 0;
        for (vhdl_node_t *l = definition; l; l = l->link, position++) {
            // Each literal is compared with those before it, and a repeated name is reported once,
            // at its later occurrence. The literal is declared all the same, so the positions keep
            // matching the written order.
            for (vhdl_node_t *e = definition; e != l; e = e->link)
                if (ident_compare(node_name(e), node_name(l)) == 0) {
                    report_numbered_error_s(0, 190, node_name(l), l);
                    break;
                }
            declare_enumeration_literal(l, position, type, count - 1);
        }
        node_dispose(definition);
        // The bounds are the positions: (red, green, blue) gets 0 to 2. They are known at once, so
        // no declaration is returned for elaboration.
        set_type_halves(type, word_set_half(0, 0, TOK_TO));
        set_type_left(type, 0);
        set_type_right(type, count - 1);
        // The type of this name in library ieee is remembered as it is declared, so that
        // std_ulogic() can answer with it without a lookup.
        if (front().current_library && ident_compare(front().current_library->name, "ieee") == 0 &&
            ident_compare(name, "std_ulogic") == 0)
            std_ulogic() = type;
        node_dispose(own);
        return nullptr;
    }
    case CLASS_PHYSICAL: {
        vhdl_node_t *range = definition;
        if (!range || (range->kind != KIND_RANGE && range->kind != KIND_ATTRIBUTE))
            vhdl_internal("typedef physical type is bogus", definition ? definition : lex_position());
        // The unit definitions hang behind the range. They are cut off because the range passes to
        // the type while the units are freed after the loop.
        vhdl_node_t *units = range->link;
        range->link = nullptr;
        if (range->kind == KIND_RANGE)
            set_range_type_mark(range, type);
        set_type_range(type, range);
        for (vhdl_node_t *u = units; u; u = u->link) {
            if (u->kind != TOK_EQ)
                vhdl_internal("Bogus physical unit specification", u);
            const char *unit_name = node_name(binary_left(u));
            vhdl_node_t *value = binary_right(u);
            // A unit without a value is the primary one and counts as 1. With fs as primary, ps =
            // 1000 fs gets multiplier 1000 and value 1000, and ns = 1000 ps gets multiplier 1000
            // and value 1000000. The base records the unit it was written in.
            if (!value) {
                vhdl_symbol_t *unit = declare_symbol(unit_name, KIND_PHYSICAL_UNIT);
                set_unit_type(unit, type);
                set_unit_base(unit, nullptr);
                set_unit_multiplier(unit, 0);
                set_unit_value(unit, 1);
                continue;
            }
            if (value->kind != TOK_STAR)
                vhdl_internal("Bogus physical unit definition", u);
            // A unit defined by another unit's name with no literal in front of it stands for
            // exactly one of that unit.
            long long multiplier = 1;
            if (vhdl_node_t *literal = binary_left(value)) {
                long status = const_node_status(literal);
                if (status == 1) {
                    report_numbered_error(0, 512, literal);
                    set_const_node_status(literal, 0);
                } else if (status == 2) {
                    report_numbered_error(0, 513, literal);
                    set_const_node_status(literal, 0);
                } else if (is_real_constant(literal) || status == 3) {
                    report_numbered_error(0, 174, literal);
                }
                multiplier = (long long)const_node_bits(literal);
            }
            vhdl_node_t *of = binary_right(value);
            const char *of_name = of ? node_name(of) : "";
            vhdl_symbol_t *by = symbol_lookup(current_scope(), of_name, 0);
            // The unit referred to must be declared already. After this error the loop ends and
            // the remaining units are not declared, since they may build on the missing one.
            if (!by || by->kind != KIND_PHYSICAL_UNIT) {
                report_numbered_error_s(0, 125, of_name, of ? of : u);
                break;
            }
            // The built-in catches overflow of long long; the cast test beside it matters where
            // intptr_t is narrower than that.
            long long product;
            // A unit whose value in primary units does not fit is refused,
            // never wrapped.
            if (__builtin_mul_overflow((long long)unit_value(by), multiplier, &product) ||
                (intptr_t)product != product) {
                report_numbered_error(0, 512, u);
                break;
            }
            vhdl_symbol_t *unit = declare_symbol(unit_name, KIND_PHYSICAL_UNIT);
            set_unit_type(unit, type);
            set_unit_base(unit, by);
            set_unit_multiplier(unit, (intptr_t)multiplier);
            set_unit_value(unit, (intptr_t)product);
        }
        node_dispose(units);
        if (range->kind == KIND_RANGE && (is_real_constant(range_left(range)) || is_real_constant(range_right(range))))
            report_numbered_error(0, 174, range);
        // The static check comes first, and the bounds are evaluated only if it passes. A fully
        // evaluated type needs no elaboration, so null is returned; otherwise the declaration
        // carries the range tree along.
        if (check_locally_static(range) && evaluate_scalar_range(type)) {
            node_dispose(own);
            return nullptr;
        }
        return own;
    }
    case CLASS_INTEGER: {
        vhdl_node_t *range = definition;
        if (!range || (range->kind != KIND_RANGE && range->kind != KIND_ATTRIBUTE))
            vhdl_internal("typedef integer is bogus", definition ? definition : lex_position());
        if (range->kind == KIND_RANGE) {
            // The bounds must be of some integer (or real, or physical) type.
            // (The literal limits of the bounds are the range's own concern.)
            set_range_type_mark(range, nullptr);
            // Both flags apply to this one check and must be reset straight after it, or later
            // expressions would be checked under the same settings. The type mark is cleared
            // beforehand so that the bounds are typed on their own and not against the type being
            // declared.
            front().typecheck.literal_status_quiet = 1;
            front().typecheck.numeric_range_flag = 1;
            type_list_t *bounds = type_check_expr(0, range);
            front().typecheck.numeric_range_flag = 0;
            front().typecheck.literal_status_quiet = 0;
            // Only a single candidate is judged. An empty or ambiguous list leaves bound null,
            // which passes the test below without message 209.
            vhdl_symbol_t *bound = bounds && !bounds->next ? bounds->item : nullptr;
            type_list_free(bounds);
            long bound_class = bound ? (long)type_class_code(root_base_type(bound)) : 0;
            if (bound && bound != type_tc_fail() && bound_class != CLASS_INTEGER && bound_class != CLASS_FLOATING &&
                bound_class != CLASS_PHYSICAL)
                report_numbered_error(0, 209, range);
            set_range_type_mark(range, type);
            // A range of real bounds makes a floating type.
            set_range_left(range, eval_static(range_left(range), 0));
            set_range_right(range, eval_static(range_right(range), 0));
            // One real bound is enough: range 0.0 to 1.0 turns the type into a floating one. This
            // must happen before the class test below, which then skips the evaluation and returns
            // the declaration with the range still in the tree.
            if (is_real_constant(range_left(range)) || is_real_constant(range_right(range)))
                set_type_class_code(type, CLASS_FLOATING);
        }
        set_type_range(type, range);
        if (type_class_code(type) == CLASS_INTEGER && check_locally_static(range) && evaluate_scalar_range(type)) {
            node_dispose(own);
            return nullptr;
        }
        return own;
    }
    default:
        node_dispose(definition);
        return own;
    }
}

// --- Subtypes ------------------------------------------------------------

vhdl_node_t *index_constraint(vhdl_node_t *indices, vhdl_symbol_t *array)
{
    // Checks each index against its dimension of the array and then builds new anonymous arrays
    // from the last dimension outwards. The result is a reference to the outermost one, with
    // pending index declarations linked behind it. The indices are consumed on success and on
    // error.
    std::vector<vhdl_node_t *> list;
    for (vhdl_node_t *i = indices; i; i = i->link) {
        if (i->kind != KIND_INDEX)
            vhdl_internal("bogus array index", i);
        list.push_back(i);
    }
    // The dimensions of the array: its own, then nested anonymous arrays.
    std::vector<vhdl_symbol_t *> dims;
    for (vhdl_symbol_t *t = array; t && type_class_code(t) == CLASS_ARRAY && dims.size() < list.size();) {
        dims.push_back(t);
        vhdl_symbol_t *e = type_element(t);
        // A further dimension is an array that is its own base and has a generated name starting
        // with '>', as made by array_index_types. A named array type as element ends the search: a
        // constraint on an array of words does not reach into the word.
        if (!e || type_class_code(e) != CLASS_ARRAY || type_base(e) != e || !e->name || e->name[0] != '>')
            break;
        t = e;
    }
    // More indices than dimensions is an error. The loop above stops at the number of indices, so
    // both lists have the same length from here on.
    if (dims.size() < list.size()) {
        report_numbered_error(0, 165, indices);
        node_dispose(indices);
        return nullptr;
    }
    vhdl_node_t *kept = nullptr;
    // The innermost new array takes over the element found below the last constrained dimension.
    vhdl_symbol_t *inner = type_element(dims.back());
    for (size_t k = list.size(); k-- > 0;) {
        vhdl_node_t *range = unary_operand(list[k]);
        // Among the attributes only 'range and 'reverse_range describe a range; 'left or 'length
        // is a single value.
        if (range && range->kind == KIND_ATTRIBUTE && attr_code(range) != ATTR_RANGE && attr_code(range) != ATTR_REVERSE_RANGE)
            report_fatal_error(0, 120, range);
        vhdl_symbol_t *want = type_index_subtype(dims[k]);
        if (report_undeclared_names(range)) {
            node_dispose(indices);
            node_dispose(kept);
            return nullptr;
        }
        vhdl_symbol_t *got = range_type(range);
        if (got && type_class_code(got) == CLASS_ARRAY)
            got = type_index_subtype(got);
        vhdl_symbol_t *want_base = root_base_type(want);
        // Types are compared by their root, so a natural index fits an integer one. A universal
        // integer, as in 7 downto 0, fits any integer index, and an array whose index type is
        // unknown accepts everything.
        bool ok = !want_base || (got && (root_base_type(got) == want_base ||
                   (got == type_universal_integer() && type_class_code(want_base) == CLASS_INTEGER)));
        // An index whose type could not be determined is let through here; only a type that is
        // known and different is reported.
        if (!ok && got) {
            report_numbered_error(0, 166, range ? range : list[k]);
            node_dispose(indices);
            node_dispose(kept);
            return nullptr;
        }
        unary_operand_slot(list[k]) = nullptr;
        vhdl_node_t *owned = range && range->kind == KIND_RANGE ? range : nullptr;
        vhdl_symbol_t *sub;
        if (owned) {
            // The index type of the array is preferred to the type found in the range, so literal
            // bounds take the array's index type and not a universal one.
            resolve_bounds(owned, want ? want : got);
            sub = index_subtype(owned, want ? want : got, &kept);
        } else {
            vhdl_symbol_t *of = range ? bound_type(attr_prefix(range)) : nullptr;
            // x'range of an object whose type is unconstrained (a parameter)
            // or whose bounds are not static (a port sized by a generic) is
            // known only per call or per instance: the subtype keeps the
            // attribute.
            bool per_call = of && type_class_code(of) == CLASS_ARRAY && index_known_later(of);
            if (of && type_class_code(of) == CLASS_ARRAY)
                of = type_index_subtype(of);
            if (per_call) {
                // The attribute node passes to the subtype here, so this branch leaves the round
                // before the range would be freed.
                sub = index_subtype(range, of, &kept);
                inner = new_anonymous_array_type(sub, inner, dims[k]);
                continue;
            }
            // A null range makes index_subtype copy the bounds from the type; if they are to run
            // the other way, they are turned round just below.
            sub = index_subtype(nullptr, of ? of : want, &kept);
            if (range && of && type_range(of) == nullptr && attr_code(range) == ATTR_REVERSE_RANGE) {
                int d = type_range_direction(sub);
                set_type_range_direction(sub, d == TOK_DOWNTO ? TOK_TO : TOK_DOWNTO);
                std::swap(type_left_slot(sub), type_right_slot(sub));
            }
            node_dispose(range);
        }
        inner = new_anonymous_array_type(sub, inner, dims[k]);
    }
    node_dispose(indices);
    vhdl_node_t *ref = node_from_symbol(inner);
    ref->link = kept;
    return ref;
}

// Returns a type reference, with pending declarations linked behind it, and takes over its
// arguments. The resolution part is dropped. Without a constraint the type mark itself is the
// result and no new subtype is made.
vhdl_node_t *subtype_indication(vhdl_node_t *resolution, vhdl_node_t *type_mark, vhdl_node_t *constraint)
{
    node_dispose(resolution);
    if (!constraint)
        return type_mark;
    vhdl_symbol_t *type = name_symbol(type_mark);
    if (!is_type(type))
        report_fatal_error_s(0, 108, type_mark ? node_name(type_mark) : "", type_mark ? type_mark : lex_position());
    long cls = type_class_code(type);
    if (cls == CLASS_RECORD) {
        report_numbered_error(0, 167, constraint);
        node_dispose(constraint);
        node_dispose(type_mark);
        return nullptr;
    }
    if (cls == CLASS_ARRAY) {
        if (constraint->kind == KIND_INDEX) {
            // An array known without its index subtype takes any constraint.
            if (type_index_subtype(type) && !is_uncons(type)) {
                // An array that already has index bounds cannot be constrained a second time.
                report_numbered_error(0, 169, constraint);
                node_dispose(constraint);
                node_dispose(type_mark);
                return nullptr;
            }
            vhdl_node_t *result = index_constraint(constraint, type);
            node_dispose(type_mark);
            return result;
        }
        report_fatal_error(0, 195, constraint);
    }
    // A constraint on a scalar can arrive wrapped as a single index. The range is taken out, and
    // the operand is cleared first so that freeing the wrapper does not free the range.
    if (constraint->kind == KIND_INDEX && !constraint->link) {
        vhdl_node_t *inner = unary_operand(constraint);
        set_unary_operand(constraint, nullptr);
        node_dispose(constraint);
        constraint = inner;
    }
    if (!constraint || (constraint->kind != KIND_RANGE && constraint->kind != KIND_ATTRIBUTE)) {
        // After this error the bare type mark is returned, so the declaration goes on with the
        // unconstrained type.
        report_numbered_error(0, 120, constraint ? constraint : type_mark);
        node_dispose(constraint);
        return type_mark;
    }
    int direction = TOK_TO;
    report_undeclared_names(constraint);
    report_bound_literal_limits(constraint);
    if (constraint->kind == KIND_RANGE) {
        resolve_bounds(constraint, type);
        set_range_type_mark(constraint, type);
        // For an attribute the direction stays at TOK_TO for now; evaluate_scalar_range overwrites
        // it when the attribute can be resolved.
        direction = (int)range_direction(constraint);
    }
    std::string name = std::string(">>") + type->name + "$" + std::to_string(++front().anonymous_name_counter);
    vhdl_symbol_t *sub = symbol_lookup(current_scope(), name.c_str(), 1);
    sub->kind = KIND_TYPE;
    set_type_class_code(sub, cls);
    set_type_range(sub, constraint);
    set_type_halves(sub, word_set_half(0, 0, direction));
    // The base skips intermediate subtypes: a subtype of natural gets integer as its base. The
    // immediate parent is still used in check_subtype_range, so the new bounds are tested against
    // the narrower limits.
    set_type_base(sub, type_base(type) ? type_base(type) : type);
    node_dispose(type_mark);
    vhdl_node_t *kept = nullptr;
    // The bounds take one of three ways: kept in the tree while predefined_operations is set,
    // folded now if they are static, or left to elaboration with the declaration returned.
    // check_subtype_range runs only where the bounds are known.
    if (front().predefined_operations) {
        kept = node_new_declaration(sub, nullptr, 0);
    } else if (cls != CLASS_FLOATING && static_bounds(constraint)) {
        // Bounds known now: into the subtype, checked against its base.
        vhdl_node_t *declaration = node_new_declaration(sub, nullptr, 0);
        width_symbol(declaration);
        node_dispose(declaration);
        // The bounds are in the subtype now. Dropping the tree and clearing the slot marks it as
        // evaluated for evaluate_scalar_range and its callers.
        node_dispose(type_range(sub));
        set_type_range(sub, nullptr);
        check_subtype_range(sub, type, lex_position());
    } else if (!evaluate_scalar_range(sub)) {
        kept = node_new_declaration(sub, nullptr, 0);
    } else {
        check_subtype_range(sub, type, lex_position());
    }
    vhdl_node_t *ref = node_from_symbol(sub);
    ref->link = kept;
    return ref;
}

vhdl_node_t *subtype_declaration(const char *name, vhdl_node_t *indication)
{
    // Gives a name to the indicated type by copying its properties into a new symbol. The
    // indication is consumed, while declarations linked behind it are kept for the result.
    vhdl_symbol_t *of = type_mark_symbol(indication);
    if (!of) {
        node_dispose(indication);
        return nullptr;
    }
    if (indication->kind != KIND_TYPE)
        vhdl_internal("bogus si", indication);
    vhdl_node_t *detached = indication->link;
    indication->link = nullptr;
    node_dispose(indication);
    vhdl_symbol_t *s = declare_symbol(name, KIND_TYPE);
    long cls = type_class_code(of);
    set_type_class_code(s, cls);
    set_type_base(s, type_base(of) ? type_base(of) : of);
    if (is_scalar_class(cls)) {
        // The tree is duplicated because each type frees its own range once it is evaluated; a
        // shared tree would be freed twice.
        set_type_range(s, node_dup(type_range(of)));
        set_type_halves(s, type_halves(of));
        set_type_left(s, type_left(of));
        set_type_right(s, type_right(of));
        if (cls == CLASS_ENUMERATED)
            set_type_literals(s, type_list_copy(type_literals(of)));
        // If the bounds fold here, the new subtype stands on its own, and the declarations made
        // for the anonymous subtype behind it are no longer needed.
        if (!front().predefined_operations && evaluate_scalar_range(s)) {
            node_dispose(detached);
            return nullptr;
        }
        return node_append(detached, node_new_declaration(s, nullptr, 0));
    }
    // Arrays and records share the element type and index subtype of the original; nothing is
    // evaluated for them, so the declaration is returned each time.
    set_type_element(s, type_element(of));
    set_type_index_subtype(s, type_index_subtype(of));
    set_type_halves(s, type_halves(of)); // a record's scope too
    return node_append(detached, node_new_declaration(s, nullptr, 0));
}

// --- Aliases, attributes, groups, entity name lists -----------------------

vhdl_node_t *declare_alias(const char *name, vhdl_node_t *subtype, vhdl_node_t *aliased)
{
    if (aliased && aliased->kind == KIND_OPERATOR_NAME) {
        node_dispose(aliased);
        node_dispose(subtype);
        return nullptr;
    }
    vhdl_symbol_t *denoted = name_symbol(aliased);
    // Without a subtype the alias may denote any named thing. It gets a type only if that thing is
    // an object or an enumeration literal. The aliased tree now belongs to the symbol.
    if (!subtype) {
        vhdl_symbol_t *s = declare_symbol(name, KIND_ALIAS);
        set_alias_target(s, denoted);
        set_alias_tree(s, aliased);
        set_alias_type(s, denoted && (is_object_kind(denoted) || denoted->kind == KIND_ENUMERATION_LITERAL)
                            ? object_type(denoted)
                            : nullptr);
        return nullptr;
    }
    vhdl_symbol_t *type = type_mark_symbol(subtype);
    if (!type) {
        node_dispose(aliased);
        node_dispose(subtype);
        return nullptr;
    }
    // An element of a record object (r.f), or a slice or element of one
    // (r.f(3 downto 0)), is a part of the object r: the alias of the part
    // denotes r, and its tree names the element.
    vhdl_symbol_t *whole = denoted;
    // Walks from the outside of the name inwards. For r.f(3 downto 0) the slice is stripped first,
    // then the prefix r of r.f is found to be an object and becomes whole. For a name like pkg.s
    // the prefix is no object, so the walk ends with whole unchanged.
    for (vhdl_node_t *p = aliased; p;) {
        if (p->kind == KIND_ARRAY_INDEX || p->kind == KIND_SLICE_NAME) {
            p = name_prefix(p);
            continue;
        }
        if (p->kind != KIND_SELECTED_NAME || !selected_suffix(p) || selected_suffix(p)->kind == KIND_ALL_SUFFIX)
            break;
        if (vhdl_symbol_t *prefix = name_symbol(selected_prefix(p)); prefix && is_object_kind(prefix)) {
            whole = prefix;
            break;
        }
        p = selected_prefix(p);
    }
    // A name that is an object itself keeps its own symbol; whole steps in only where the name
    // denotes something else, such as a record element.
    if (!is_object_kind(denoted) && is_object_kind(whole))
        denoted = whole;
    if (!is_object_kind(denoted)) {
        report_numbered_error_s(0, 437, denoted ? token_name(denoted->kind) : (aliased ? node_name(aliased) : ""),
                                aliased ? aliased : lex_position());
        node_dispose(aliased);
        node_dispose(subtype);
        return nullptr;
    }
    vhdl_symbol_t *s = declare_symbol(name, KIND_ALIAS);
    // The aliased name is wrapped in a conversion to the stated type, so whoever reads the alias
    // tree sees the object with the alias's bounds and not its own.
    vhdl_node_t *conversion = node_new_at(KIND_TYPE_CONVERSION, aliased);
    vhdl_node_t *mark = node_new_at(KIND_TYPE, aliased);
    set_type_mark_type(mark, type);
    set_binary_left(conversion, mark);
    set_conversion_operand(conversion, aliased);
    set_alias_target(s, denoted);
    set_alias_tree(s, conversion);
    set_alias_type(s, type);
    // The Type nodes at the head of the indication go; what follows them
    // are further declarations.
    vhdl_node_t *rest = subtype;
    while (rest && rest->kind == KIND_TYPE) {
        vhdl_node_t *next = rest->link;
        rest->link = nullptr;
        node_dispose(rest);
        rest = next;
    }
    return rest;
}

// A name that is not a type is reported, and no attribute is declared then.
void declare_user_attribute(const char *name, vhdl_node_t *type_mark)
{
    vhdl_symbol_t *type = name_symbol(type_mark);
    if (!is_type(type)) {
        report_numbered_error_s(0, 108, type_mark ? node_name(type_mark) : "", type_mark ? type_mark : lex_position());
        return;
    }
    vhdl_symbol_t *s = declare_symbol(name, KIND_USER_ATTRIBUTE);
    set_attribute_type(s, type);
}

// Makes one entry of a group template. An entry with box set accepts any number of constituents,
// as declare_group shows.
group_entry_t *group_entry_new(int entity_class, int box)
{
    group_entry_t *e = zalloc_n<group_entry_t>(1);
    e->entity_class = entity_class;
    e->box = box;
    return e;
}

void declare_group_template(const char *name, group_entry_t *entries)
{
    // A box entry must be the last one: declare_group does not move on from it, so entries behind
    // it could not be reached. The template is declared even after this error.
    for (group_entry_t *e = entries; e; e = e->next)
        if (e->box && e->next)
            report_numbered_error(0, 198, lex_position());
    vhdl_symbol_t *s = declare_symbol(name, KIND_GROUP_TEMPLATE);
    set_group_template_entries(s, entries);
}

// Matches the constituents against the template's entries in step. The group is declared even when
// some do not fit, with the fitting ones as its members.
void declare_group(const char *name, vhdl_node_t *template_name, vhdl_node_t *constituents)
{
    vhdl_symbol_t *t = name_symbol(template_name);
    if (!t || t->kind != KIND_GROUP_TEMPLATE) {
        report_numbered_error_sss(0, 163, template_name ? node_name(template_name) : "",
                                  t ? token_name(t->kind) : "Undefined", "Group Template",
                                  template_name ? template_name : lex_position());
        node_dispose(template_name);
        node_dispose(constituents);
        return;
    }
    type_list_t *members = nullptr, **tail = &members;
    group_entry_t *entry = static_cast<group_entry_t *>(group_template_entries(t));
    vhdl_node_t *c = constituents;
    for (; c && entry; c = c->link) {
        vhdl_symbol_t *s = name_symbol(c);
        if (s && s->kind == entry->entity_class) {
            *tail = type_list_new(s, nullptr);
            tail = &(*tail)->next;
        } else {
            report_numbered_error_sss(0, 163, node_name(c), s ? token_name(s->kind) : "Undefined",
                                      token_name(entry->entity_class), c);
        }
        // A mismatched constituent still uses up its entry, so one error does not shift the rest.
        // A box entry stays current and takes all that follow.
        if (!entry->box)
            entry = entry->next;
    }
    // Leftover constituents give 293, and an unfilled entry gives 294. A box may stay empty: with
    // the entries signal, signal <> a single signal is enough, while signal, signal needs two.
    if (c)
        report_numbered_error(0, 293, c);
    else if (entry && !entry->box)
        report_numbered_error(0, 294, constituents ? constituents : lex_position());
    vhdl_symbol_t *g = declare_symbol(name, KIND_GROUP);
    set_group_members(g, members);
    node_dispose(template_name);
    node_dispose(constituents);
}

namespace {

// Carries the request and the growing list through the untyped argument of symbol_table_foreach.
// With others set, symbols that already have attributes are skipped.
struct class_walk_t {
    int entity_class;
    bool others;
    vhdl_node_t *list;
};

// Types and subtypes share one symbol kind and are told apart by whether the type is its own base.
// Signal and constant parameters count as signals and constants.
bool class_matches(const vhdl_symbol_t *s, int entity_class)
{
    // For labels the symbol's kind is not examined, so whatever the name denotes is accepted.
    if (entity_class == KIND_LABEL)
        return true;
    if (s->kind == entity_class)
        return entity_class != KIND_TYPE || type_base(const_cast<vhdl_symbol_t *>(s)) == s;
    if (entity_class == KIND_SIGNAL && s->kind == KIND_SIGNAL_PARAMETER)
        return true;
    if (entity_class == KIND_CONSTANT && s->kind == KIND_CONSTANT_PARAMETER)
        return true;
    if (entity_class == KIND_SUBTYPE && s->kind == KIND_TYPE && type_base(const_cast<vhdl_symbol_t *>(s)) != s)
        return true;
    return false;
}

int collect_class_member(char *, vhdl_symbol_t *s, void *arg)
{
    class_walk_t *w = static_cast<class_walk_t *>(arg);
    if (s->kind != w->entity_class)
        return 0;
    // An others list is meant for what is left over, so a symbol that already carries an attribute
    // is passed by.
    if (w->others && s->attributes)
        return 0;
    w->list = node_append(w->list, node_from_symbol(s));
    return 0;
}

} // namespace

// For all and others a new list is gathered from the current scope alone, and the marker node is
// freed. An explicit list is checked name by name and the same list is returned.
vhdl_node_t *entity_name_list(vhdl_node_t *names, int entity_class)
{
    if (names && (names->kind == KIND_ALL_SUFFIX || names->kind == KIND_OTHERS_CHOICE)) {
        class_walk_t w{entity_class, names->kind == KIND_OTHERS_CHOICE, nullptr};
        symbol_table_foreach(current_scope(), collect_class_member, &w);
        node_dispose(names);
        return w.list;
    }
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_symbol_t *s = name_symbol(n);
        if (!s) {
            if (entity_class == KIND_LABEL) {
                // A label may be named before the statement that bears it, so an unknown one is
                // entered into the scope instead of being reported.
                symbol_lookup(current_scope(), node_name(n), 1);
                continue;
            }
            report_numbered_error_s(0, 203, node_name(n), n);
            // An undeclared name is reported but stays in the list, so the names after it are
            // still checked. A name of the wrong class, in contrast, discards the whole list.
            continue;
        }
        if (!class_matches(s, entity_class)) {
            // Since both share KIND_TYPE, the token name alone would call a subtype a type; the
            // base test picks the right word for the message.
            const char *found = s->kind == KIND_TYPE && type_base(s) != s ? "Subtype" : token_name(s->kind);
            report_numbered_error_sss(0, 163, node_name(n), found, token_name(entity_class), n);
            node_dispose(names);
            return nullptr;
        }
    }
    return names;
}
