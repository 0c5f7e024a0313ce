// Type coercion: once the type an expression must have is settled, it is
// pushed down the tree. Unresolved calls and operators are resolved against
// it, overloaded enumeration literals pick their type, ranges and
// associations record it, and aggregates, strings and bit strings get their
// final array or record type.
#include <string>

#include "report/diagnostics.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"

namespace {

// The null test comes first, so the result of a lookup that found nothing can be passed straight
// in. A symbol that is not a type is turned away before its class is read.
bool is_array(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE && type_class_code(t) == CLASS_ARRAY; }
bool is_record(vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE && type_class_code(t) == CLASS_RECORD; }
// Constraints play no part: two subtypes match as soon as they share a root base type. A null
// matches nothing, not even another null.
bool same_base(vhdl_symbol_t *a, vhdl_symbol_t *b) { return a && b && root_base_type(a) == root_base_type(b); }
bool unconstrained_array(vhdl_symbol_t *t) { return is_array(t) && is_uncons(t); }

// Selects the nodes type_coerce hands to coerce_operator. The test from KIND_AND to KIND_NOR
// relies on the numbering of the kinds, so a kind inserted between those two would be taken for an
// operator as well.
bool is_coerced_operator(int k)
{
    return k == TOK_AMPERSAND || k == TOK_POWER || k == TOK_STAR || k == TOK_PLUS || k == TOK_MINUS || k == TOK_LE ||
           k == TOK_LT || k == TOK_EQ || k == TOK_GE || k == TOK_GT || k == TOK_NE || k == TOK_SLASH ||
           k == KIND_NOT || k == KIND_ABS || k == KIND_UPLUS || k == KIND_UMINUS || (k >= KIND_AND && k <= KIND_NOR) ||
           k == KIND_XOR || k == KIND_MOD || k == KIND_REM || k == KIND_XNOR;
}

// Also depends on the numbering of the tokens: whatever lies from TOK_SLL to TOK_ROR counts as a
// shift.
bool is_shift(int k) { return k >= TOK_SLL && k <= TOK_ROR; }

bool is_relational(int k)
{
    return k == TOK_EQ || k == TOK_NE || k == TOK_LT || k == TOK_LE || k == TOK_GT || k == TOK_GE;
}

// Decides whether coerce_operator reads a node through the unary or the binary accessors, so a new
// one-operand operator has to be added both here and in is_coerced_operator.
bool is_unary(int k) { return k == KIND_NOT || k == KIND_ABS || k == KIND_UPLUS || k == KIND_UMINUS; }

vhdl_symbol_t *formal_type(vhdl_node_t *declaration)
{
    vhdl_symbol_t *s = declaration ? decl_symbol(declaration) : nullptr;
    return s ? object_type(s) : nullptr;
}

// The body is built before the result declaration is read, the same order coerce_operator follows
// before it reads the parameters. A subprogram without a result gives null, which makes
// coerce_operator pass over it.
vhdl_symbol_t *result_type_of(vhdl_symbol_t *f)
{
    subprogram_build_body(f);
    vhdl_node_t *result = f ? subprogram_result(f) : nullptr;
    return formal_type(result);
}

// The common type of two operands of a comparison, as far as their
// candidates tell.
vhdl_symbol_t *common_operand_type(int collect, vhdl_node_t *left, vhdl_node_t *right)
{
    (void)collect;
    vhdl_symbol_t *l = type_symbol(left), *r = type_symbol(right);
    // The left type is unsettled when it is missing, failed, overloaded, an aggregate still
    // without an array type, or universal. In 1 = x with x an integer, the left side is universal,
    // so the type of x is used for both.
    bool lu = !l || l == type_tc_fail() || l == type_overload() || root_base_type(l) == type_array_agg() ||
              l == type_universal_integer() || l == type_universal_real();
    if (!lu)
        return l;
    if (r && r != type_tc_fail() && r != type_overload())
        return r;
    // Neither side has a usable type here, so the result may be null, the failure type or the
    // overload marker. The caller has to test for these before coercing with it.
    return l;
}

} // namespace

// The search includes the declaration passed in, so the formal after d is found by passing
// d->link. Running out of formals is an internal error and not a null result, which lets callers
// use the result untested.
vhdl_node_t *next_formal(vhdl_node_t *declarations)
{
    for (vhdl_node_t *d = declarations; d; d = d->link)
        if (d->kind == KIND_DECLARATION && decl_mode(d) != 0)
            return d;
    vhdl_internal("finding next formal", declarations);
}

void resolve_literal_by_type(vhdl_node_t *reference, vhdl_symbol_t *type)
{
    if (!reference || !type)
        return;
    // In an array context the literal is matched as one element: for a vector of bits, '1' is
    // looked up among the literals of bit.
    if (is_array(type))
        type = type_element(type);
    // The first overload whose type shares the base wins. If none does, the reference keeps both
    // its symbol and its list, so a later coercion can still settle it.
    for (type_list_t *l = state_overloads(reference); l; l = l->next) {
        if (l->item && same_base(object_type(l->item), type)) {
            // Clearing the list marks the literal as settled, since type_coerce calls this
            // function only while overloads remain.
            set_state_symbol(reference, l->item);
            type_list_free(state_overloads(reference));
            set_state_overloads(reference, nullptr);
            return;
        }
    }
}

// Works in two ways. If a candidate function returns a type that fits the context, the node is
// rewritten in place as a call of it. Otherwise it stays an operator, and its operands are coerced
// by rules that depend on the operator. Candidates are judged by their result type alone; the
// operands are then made to follow the chosen formals.
void coerce_operator(int collect, vhdl_node_t *node, vhdl_symbol_t *type)
{
    int k = node->kind;
    bool unary = is_unary(k);
    // This is a reference to the node's own slot, so setting candidates to null also clears the
    // list in the node and leaves no pointer to freed memory there.
    type_list_t *&candidates = unary ? unary_candidates_slot(node) : binary_candidates_slot(node);
    vhdl_symbol_t *chosen = nullptr;
    // A one-element array and its element are compatible both ways, so
    // not a(0 downto 0) fits the operator of the element as well as that
    // of the array; a result of the context's own type decides between
    // them, and only a tie left then is ambiguous.
    int fitting = 0, exact = 0;
    vhdl_symbol_t *exact_choice = nullptr;
    for (type_list_t *l = candidates; l; l = l->next) {
        vhdl_symbol_t *f = l->item;
        if (!f || f->kind != KIND_SUBPROGRAM)
            continue;
        vhdl_symbol_t *r = result_type_of(f);
        // Compatibility is wider than having the same base, which is why exact matches are counted
        // separately below.
        if (!r || !types_compatible(r, type))
            continue;
        fitting++;
        chosen = f;
        if (root_base_type(r) == root_base_type(type)) {
            exact++;
            exact_choice = f;
        }
    }
    // A single fitting candidate is taken even if it is not exact. With two fitting and one exact,
    // the exact one is chosen; with two fitting and none or both exact, error 248 is reported and
    // the operands stay uncoerced.
    if (fitting > 1) {
        if (exact != 1) {
            report_numbered_error_s(collect, 248, token_name(k), node);
            type_list_free(candidates);
            candidates = nullptr;
            return;
        }
        chosen = exact_choice;
    }
    type_list_free(candidates);
    candidates = nullptr;
    // The operands are fetched now because the rewrite below clears the payload that holds them.
    vhdl_node_t *left = unary ? unary_operand(node) : binary_left(node);
    vhdl_node_t *right = unary ? nullptr : binary_right(node);
    if (chosen) {
        subprogram_build_body(chosen);
        // The second operand's formal is searched for from first->link, because next_formal would
        // return the first one again if given it.
        vhdl_node_t *first = next_formal(subprogram_parameters(chosen));
        type_coerce(collect, left, formal_type(first));
        if (right)
            type_coerce(collect, right, formal_type(next_formal(first->link)));
        // The operator becomes a bound call of its function.
        if (unary) {
            // The operands live on as the actuals of the call, so they are detached before
            // node_clear_payload runs.
            set_unary_operand(node, nullptr);
            set_unary_candidates(node, nullptr);
        } else {
            set_binary_left(node, nullptr);
            set_binary_right(node, nullptr);
        }

        // The payload is cleared while the kind still names the operator; only then does the node
        // become a call and its call fields get filled.
        node_clear_payload(node);
        node->kind = KIND_FCALL;
        if (left)
            left->link = right;
        set_call_actuals(node, left);
        set_call_callee(node, chosen);
        set_call_type(node, type);
        // Resolution 1 marks the call as bound, and type_coerce then leaves it alone if the node
        // is coerced again.
        set_call_resolution(node, 1);
        return;
    }
    // No function was chosen from here on. An unconstrained context type carries no bounds, so in
    // that case the node records an operand's type, which can supply them.
    vhdl_symbol_t *recorded = type;
    if (unary) {
        type_coerce(collect, left, type);
        if (unconstrained_array(type))
            recorded = type_symbol(left);
        set_unary_type(node, recorded);
        return;
    }
    if (k == TOK_AMPERSAND) {
        // The context's subtype constrains the whole concatenation, not its
        // pieces: an operand keeps its own length (ci & "0000" is five
        // elements whatever the target), so that a result of another length
        // than the target's is found by the length check instead of having
        // a literal stretched to the target's width.
        vhdl_symbol_t *context = type;
        // For a target of bit_vector(7 downto 0), the operands are coerced against plain
        // bit_vector; the constrained subtype stays in context as a fallback.
        if (is_array(type) && !is_uncons(type) && unconstrained_array(root_base_type(type)))
            type = root_base_type(type);
        for (vhdl_node_t *operand : {left, right}) {
            if (!operand)
                continue;
            vhdl_symbol_t *own = type_symbol(operand);
            // Chooses between the array and its element for each operand. With a vector type,
            // another vector or a nested concatenation is coerced to the array, while a single bit
            // is coerced to the element type. An operand whose array type is still unsettled does
            // not count as an array of this type here.
            bool whole = operand->kind == TOK_AMPERSAND || !is_array(type) ||
                         (is_array(own) && same_base(own, type) && root_base_type(own) != type_array_agg());
            // Likewise here: a literal or aggregate beside a vector is a
            // piece of an array of scalars, never one of its elements.
            vhdl_symbol_t *element = is_array(type) ? type_element(type) : nullptr;
            if (operand->kind == KIND_AGGREGATE && element && element->kind == KIND_TYPE &&
                type_class_code(element) != CLASS_ARRAY && type_class_code(element) != CLASS_RECORD)
                whole = true;
            type_coerce(collect, operand, whole ? type : type_element(type));
        }
        if (unconstrained_array(type)) {
            // The operands must be coerced before this call, because the result's range is worked
            // out from their types.
            type_list_t *r = concat_range(type_symbol(left), type_symbol(right), node);
            recorded = r ? r->item : type;
            type_list_free(r);
            if (recorded && root_base_type(recorded) == type_array_agg())
                set_type_base(recorded, type);
            // Without a usable result type, the context's own subtype is recorded, so bounds it
            // may have are not lost to the unconstrained base.
            if (!recorded || recorded->kind != KIND_TYPE || recorded == type)
                recorded = context;
        }
        set_binary_resolved(node, recorded);
        return;
    }
    // The context's type applies to the shifted operand only; the right operand is the count and
    // keeps its own type.
    if (is_shift(k)) {
        type_coerce(collect, left, type);
    } else if (is_relational(k)) {
        // The context's type is that of the comparison's result and says nothing about the
        // operands, so they are coerced to a type found from themselves.
        vhdl_symbol_t *common = common_operand_type(collect, left, right);
        if (common && common != type_tc_fail() && common != type_overload()) {
            type_coerce(collect, left, common);
            type_coerce(collect, right, common);
            // For a comparison, the node records the type of the operands, not that of the result.
            set_binary_resolved(node, common);
        }
        return;
    } else {
        // The remaining operators, such as + or and, pass the context's type to both sides.
        type_coerce(collect, left, type);
        type_coerce(collect, right, type);
    }
    if (unconstrained_array(type))
        recorded = type_symbol(left);
    set_binary_resolved(node, recorded);
}

namespace {

// The choices and the value of an aggregate element; a bare expression is
// a positional element.
vhdl_node_t *element_choices(vhdl_node_t *e) { return e->kind == TOK_ARROW ? assoc_formal(e) : nullptr; }
vhdl_node_t *element_value(vhdl_node_t *e) { return e->kind == TOK_ARROW ? assoc_actual(e) : e; }

// The record element at a position.
vhdl_symbol_t *record_element_at(vhdl_symbol_t *record, int position)
{
    // The callback captures nothing, so the wanted position goes in and the symbol comes out
    // through the void pointer. Null means that no element has this position.
    struct find_t {
        int position;
        vhdl_symbol_t *found;
    } f{position, nullptr};
    symbol_table_foreach(
        type_record_scope(record),
        [](char *, vhdl_symbol_t *e, void *arg) {
            find_t *f = static_cast<find_t *>(arg);
            if (!f->found && e->kind == KIND_RECORD_ELEMENT && e->position == f->position)
                f->found = e;
            return 0;
        },
        &f);
    return f.found;
}

int record_element_count(vhdl_symbol_t *record)
{
    int count = 0;
    symbol_table_foreach(
        type_record_scope(record),
        [](char *, vhdl_symbol_t *e, void *arg) {
            if (e->kind == KIND_RECORD_ELEMENT)
                (*static_cast<int *>(arg))++;
            return 0;
        },
        &count);
    return count;
}

// The counter gives the position for positional elements and for others, while named choices are
// looked up by name. The type is set only at the very end, so an aggregate that fails a check
// stays untyped.
void coerce_record_aggregate(int collect, vhdl_node_t *aggregate, vhdl_symbol_t *type)
{
    int counter = 0;
    int last = record_element_count(type) - 1;
    int first_position = 0;
    // Positions may start at 0 or 1: take the lowest one seen.
    {
        // The value 1 << 30 stands for not found and ends the loop at the first hit. For three
        // elements numbered 1 to 3, position 0 misses and 1 is taken. A record without elements
        // falls back to 0.
        int lowest = 1 << 30;
        for (int p = 0; p <= last + 1 && lowest == (1 << 30); p++)
            if (record_element_at(type, p))
                lowest = p;
        first_position = lowest == (1 << 30) ? 0 : lowest;
    }
    for (vhdl_node_t *e = aggregate_associations(aggregate); e; e = e->link) {
        vhdl_node_t *choices = element_choices(e);
        vhdl_symbol_t *element = nullptr;
        if (!choices) {
            element = record_element_at(type, first_position + counter);
            if (!element) {
                report_numbered_error(collect, 250, e);
                return;
            }
        } else if (choices->kind == KIND_OTHERS_CHOICE) {
            element = record_element_at(type, first_position + counter);
            // An others choice must have an element left to cover. In a record of two, (x, y,
            // others => z) reaches it with counter 2 and last 1, which is error 251.
            if (!element || counter > last) {
                report_numbered_error(collect, 251, e);
                return;
            }
            vhdl_symbol_t *base = root_base_type(object_type(element));
            set_others_type(choices, base);
            // One value serves all the elements from here to the last, so they must share a base
            // type; otherwise error 252 is reported.
            for (int p = counter + 1; p <= last; p++) {
                vhdl_symbol_t *other = record_element_at(type, first_position + p);
                if (other && root_base_type(object_type(other)) != base) {
                    report_numbered_error(collect, 252, e);
                    return;
                }
            }
            // With the increment at the end of the loop the counter passes the last position, so a
            // positional element after others finds nothing and gives error 250.
            counter = last;
        } else {
            vhdl_symbol_t *base = nullptr;
            // Choices joined by a bar share one value, so their elements must have the same base
            // type. The value is then checked against the last element named.
            for (vhdl_node_t *c = choices; c; c = c->link) {
                vhdl_symbol_t *found = symbol_lookup(type_record_scope(type), node_name(c), 0);
                if (!found || found->kind != KIND_RECORD_ELEMENT) {
                    report_numbered_error(collect, 253, c);
                    return;
                }
                vhdl_symbol_t *b = root_base_type(object_type(found));
                if (base && b != base) {
                    report_numbered_error_s(collect, 204, "|", c);
                    return;
                }
                base = b;
                element = found;
            }
        }
        if (element && check_expr_type(element_value(e), object_type(element), 1)) {
            report_type_mismatch(collect, aggregate);
            return;
        }
        counter++;
    }
    set_unary_type(aggregate, type);
}

// Requires a lone named association whose actual is the literal NUL; a second association or a
// positional element rules it out.
bool is_nul_string(vhdl_node_t *aggregate)
{
    vhdl_node_t *only = aggregate_associations(aggregate);
    if (aggregate_source(aggregate) != 1 || !only || only->link || only->kind != TOK_ARROW)
        return false;
    vhdl_node_t *value = assoc_actual(only);
    vhdl_symbol_t *s = value && value->kind == KIND_STATE ? state_symbol(value) : nullptr;
    return s && s->kind == KIND_ENUMERATION_LITERAL && ident_compare(s->name, "NUL") == 0;
}

// Takes the lower bound whatever the direction: both 0 to 7 and 7 downto 0 give 0.
long low_bound(vhdl_symbol_t *index)
{
    long a = (long)type_left(index), b = (long)type_right(index);
    return a < b ? a : b;
}

// Checks choices and values first, then counts the elements and folds static choices, and finally
// picks the type. An aggregate of source 0 in an unconstrained context gets a new constrained
// array type; sources 1 and 2 adapt one of their candidate types; otherwise the context's type is
// used.
void coerce_array_aggregate(int collect, vhdl_node_t *aggregate, vhdl_symbol_t *type)
{
    vhdl_symbol_t *element = type_element(type), *index = type_index_subtype(type);
    long form = aggregate_source(aggregate);
    if (is_nul_string(aggregate)) {
        // The first candidate with the right element type is taken, and the context's type only if
        // there is none. The list is freed either way.
        for (type_list_t *l = unary_types(aggregate); l; l = l->next)
            if (l->item && same_base(type_element(l->item), element)) {
                set_unary_type(aggregate, l->item);
                break;
            }
        if (!unary_type(aggregate))
            set_unary_type(aggregate, type);
        type_list_free(unary_types(aggregate));
        set_unary_types(aggregate, nullptr);
        return;
    }
    bool has_others = false;
    for (vhdl_node_t *e = aggregate_associations(aggregate); e; e = e->link) {
        for (vhdl_node_t *c = element_choices(e); c; c = c->link) {
            // An others choice has no index value, so it is left out of the index check, but its
            // value is still checked below.
            if (c->kind == KIND_OTHERS_CHOICE) {
                has_others = true;
                continue;
            }
            if (index && check_expr_type(c, index, 1)) {
                report_type_mismatch(collect, aggregate);
                return;
            }
        }
        if (element && check_expr_type(element_value(e), element, 1)) {
            report_type_mismatch(collect, aggregate);
            return;
        }
    }
    // The number of elements, or the one non-static range that gives it;
    // of named static choices also the lowest and highest, which bound an
    // aggregate that takes its index range from its choices.
    long count = 0;
    long named_low = 0, named_high = -1;
    bool named = false;
    auto note_named = [&](long l, long h) {
        // A null range such as 4 to 3 names no index and must not move the bounds.
        if (l > h)
            return;
        if (!named || l < named_low)
            named_low = l;
        if (!named || h > named_high)
            named_high = h;
        named = true;
    };
    vhdl_node_t *kept_range = nullptr;
    vhdl_node_t *first = aggregate_associations(aggregate);
    vhdl_node_t *only_choice = first && !first->link ? element_choices(first) : nullptr;
    // A single range choice that is not static (a generic bound, or an
    // object's 'range) gives the aggregate its own index range.
    bool range_choice = only_choice && !only_choice->link &&
                        (only_choice->kind == KIND_RANGE ||
                         (only_choice->kind == KIND_ATTRIBUTE &&
                          (attr_code(only_choice) == ATTR_RANGE || attr_code(only_choice) == ATTR_REVERSE_RANGE)));
    // The count stays 0 in this case, so the code below must take the bounds from kept_range and
    // not from the count.
    if (range_choice && !is_locally_static(only_choice)) {
        kept_range = only_choice;
    } else {
        for (vhdl_node_t *e = first; e; e = e->link) {
            vhdl_node_t **slot = &assoc_formal_slot(e);
            if (e->kind != TOK_ARROW || !*slot) {
                count++;
                continue;
            }
            // Walking by pointer to link lets each folded choice replace its source expression in
            // the list. Choices that are others or not static stay as they are and are not
            // counted.
            for (vhdl_node_t **c = slot; *c; c = &(*c)->link) {
                if ((*c)->kind == KIND_OTHERS_CHOICE || !is_locally_static(*c))
                    continue;
                // The choice is cut from its list so that it is evaluated alone, and the rest is
                // attached again to the folded value.
                vhdl_node_t *rest = (*c)->link;
                (*c)->link = nullptr;
                vhdl_node_t *value = eval_static(*c, 0);
                if (value)
                    value->link = rest;
                *c = value;
                if (!value)
                    break;
                if (value->kind == KIND_CONSTANT_NODE) {
                    count++;
                    note_named((long)const_node_bits(value), (long)const_node_bits(value));
                } else if (value->kind == KIND_RANGE && range_left(value) && range_right(value) &&
                           range_left(value)->kind == KIND_CONSTANT_NODE &&
                           range_right(value)->kind == KIND_CONSTANT_NODE) {
                    // For 7 downto 4 the length is 7 - 4 + 1 = 4, and note_named gets 4 and 7, as
                    // it expects the lower bound first. A range like 5 to 2 gives -2 and adds
                    // nothing to the count.
                    long l = (long)const_node_bits(range_left(value)), r = (long)const_node_bits(range_right(value));
                    long length = range_direction(value) == TOK_DOWNTO ? l - r + 1 : r - l + 1;
                    if (length >= 0)
                        count += length;
                    if (range_direction(value) == TOK_DOWNTO)
                        note_named(r, l);
                    else
                        note_named(l, r);
                }
            }
        }
    }
    bool unconstrained = is_uncons(type);
    // An others choice covers whatever the context's bounds leave over, so it has no meaning where
    // the context has no bounds.
    if (has_others && unconstrained) {
        report_numbered_error(collect, 249, aggregate);
        return;
    }
    if (form == 0 && unconstrained && index) {
        int direction = type_range_direction(index);
        if (!direction)
            direction = TOK_TO;
        // Works on a copy, because the range is changed or disposed of below while the choice and
        // the index subtype must keep theirs.
        vhdl_node_t *range = kept_range ? node_dup(kept_range) : node_dup(type_range_copy(index) ? type_range_copy(index)
                                                                                               : type_range(index));
        if (range && range->kind == KIND_ATTRIBUTE) {
            // An object's 'range: the range it stands for, as far as the
            // analysis knows it (a tree of generics), else the attribute
            // itself for the elaboration to evaluate.
            vhdl_node_t *value = eval_static(node_dup(range), 0);
            vhdl_node_t *r = value;
            // Follows the parameters of nested attributes down to the range beneath, if there is
            // one.
            while (r && r->kind == KIND_ATTRIBUTE)
                r = attr_parameter(r);
            if (r && r->kind == KIND_RANGE) {
                node_dispose(range);
                // r points into value, so it has to be copied before value is disposed of.
                range = node_dup(r);
            } else if (kept_range) {
                // Whatever the analysis made of it is no value yet.
                node_dispose(attr_parameter(range));
                set_attr_parameter(range, nullptr);
            }
            node_dispose(value);
        }
        // An explicit range brings its own direction, which overrides that of the index subtype.
        if (kept_range && range && range->kind == KIND_RANGE)
            direction = (int)range_direction(range);
        vhdl_symbol_t *result;
        if (kept_range && range && range->kind == KIND_ATTRIBUTE) {
            // An object's 'range known only at elaboration: the aggregate
            // keeps the attribute as its range, in the object's direction.
            vhdl_symbol_t *of = attribute_prefix_type(attr_prefix(range));
            vhdl_symbol_t *of_index = is_array(of) ? type_index_subtype(of) : nullptr;
            int d = of_index && of_index->kind == KIND_TYPE ? type_range_direction(of_index) : 0;
            // 'reverse_range of an object declared downto gives TO, and 'range gives DOWNTO. If
            // the object's direction is unknown, the index subtype's direction stands.
            if (d == TOK_TO || d == TOK_DOWNTO)
                direction = attr_code(range) == ATTR_REVERSE_RANGE ? (d == TOK_TO ? TOK_DOWNTO : TOK_TO) : d;
            // The zero bounds are only placeholders here; the attribute passed as the range
            // carries the real ones.
            result = new_constrained_array_type(0, direction, 0, range, element, root_base_type(type), aggregate);
            set_unary_type(aggregate, result);
            return;
        }
        // The span must equal the count. For 7 downto 4 it is 4 and so is the count; for 1 | 3 the
        // span is 3 but the count 2, so the bounds are taken from the index range instead.
        if (!kept_range && named && named_high - named_low + 1 == count) {
            // Named choices bound the aggregate themselves, in the index
            // subtype's direction: (7 downto 4 => c) is 4 to 7 of a natural
            // index, whatever the index subtype's first value.
            node_dispose(range);
            long left = direction == TOK_TO ? named_low : named_high;
            long right = direction == TOK_TO ? named_high : named_low;
            result = new_constrained_array_type(left, direction, right, nullptr, element, root_base_type(type),
                                                aggregate);
        } else if (range && range->kind == KIND_RANGE) {
            // Positional elements start at the index subtype's left bound:
            // the right bound is the left one plus (TO) or minus (DOWNTO)
            // the count less one.
            vhdl_node_t *&near = range_left_slot(range);
            vhdl_node_t *&far = range_right_slot(range);
            if (!kept_range) {
                // Four elements from a left bound of 0 give 0 + 3 as the right bound. The left
                // bound is duplicated because it also stays in the range as a node of its own.
                vhdl_node_t *sum = node_new_binary(node_dup(near), direction == TOK_TO ? TOK_PLUS : TOK_MINUS,
                                                   node_int_const(count - 1, aggregate));
                node_dispose(far);
                far = sum;
                // The rebuilt range is type-checked before it is evaluated; only the list this
                // returns is thrown away.
                type_list_free(type_check_expr(collect, range));
            }
            // If both bounds fold to constants, the type gets plain numbers and no range tree.
            // Otherwise the numbers stay 0 and the tree passed along holds the bounds.
            long left = 0, right = 0;
            vhdl_node_t *value = eval_static(node_dup(range), 0);
            if (value && value->kind == KIND_RANGE && range_left(value) && range_right(value) &&
                range_left(value)->kind == KIND_CONSTANT_NODE && range_right(value)->kind == KIND_CONSTANT_NODE) {
                // Both bounds are read before value is disposed of, since the constants belong to
                // it.
                left = (long)const_node_bits(range_left(value));
                right = (long)const_node_bits(range_right(value));
                node_dispose(value);
                node_dispose(range);
                range = nullptr;
            } else {
                node_dispose(value);
            }
            result = new_constrained_array_type(left, direction, right, range, element, root_base_type(type),
                                                aggregate);
        } else {
            node_dispose(range);
            long left, right;
            // Without a range tree the bounds come from the numbers: with four elements, a left
            // bound of 0 gives 0 to 3, and one of 7 going down gives 7 downto 4.
            left = (long)type_left(index);
            right = direction == TOK_TO ? left + count - 1 : left - count + 1;
            result = new_constrained_array_type(left, direction, right, nullptr, element, root_base_type(type),
                                                aggregate);
        }
        set_unary_type(aggregate, result);
        return;
    }
    // This is the default, which a fitting candidate replaces below.
    set_unary_type(aggregate, type);
    if (form == 1 || form == 2) {
        vhdl_symbol_t *chosen = nullptr;
        for (type_list_t *l = unary_types(aggregate); l && !chosen; l = l->next) {
            vhdl_symbol_t *candidate = l->item;
            if (!candidate || !same_base(type_element(candidate), element))
                continue;
            chosen = candidate;
            // The candidate takes over the context's base, so that same_base holds between the two
            // from now on.
            set_type_base(candidate, root_base_type(type));
            vhdl_symbol_t *own = type_index_subtype(candidate);
            if (own && index) {
                // Moves an ascending candidate range by the lowest index: with an index that
                // starts at 1, 0 to 3 becomes 1 to 4. It changes the candidate's index subtype in
                // place.
                if (type_range_direction(own) == TOK_TO) {
                    long shift = low_bound(index);
                    type_left_slot(own) += shift;
                    type_right_slot(own) += shift;
                }
                // Turns the range round for a descending index, so 0 to 3 becomes 3 downto 0. This
                // follows the shift, which applies only while the direction is still TO.
                if (type_range_direction(index) == TOK_DOWNTO && type_range_direction(own) == TOK_TO) {
                    set_type_range_direction(own, TOK_DOWNTO);
                    intptr_t t = type_left(own);
                    set_type_left(own, type_right(own));
                    set_type_right(own, t);
                }
            }
        }
        if (chosen)
            set_unary_type(aggregate, chosen);
        // The candidates are freed and the slot cleared whether or not one was chosen.
        type_list_free(unary_types(aggregate));
        set_unary_types(aggregate, nullptr);
    }
}

} // namespace

void coerce_aggregate(int collect, vhdl_node_t *aggregate, vhdl_symbol_t *type)
{
    // An aggregate that already has a type is left alone, so the first successful coercion decides
    // and repeating it changes nothing.
    if (!aggregate || unary_type(aggregate) || !type || type->kind != KIND_TYPE)
        return;
    // type_array_agg only marks an array whose type is not settled yet, so it cannot give an
    // aggregate its final type.
    if (is_array(type) && type != type_array_agg())
        coerce_array_aggregate(collect, aggregate, type);
    else if (is_record(type))
        coerce_record_aggregate(collect, aggregate, type);
}

// Pushes the type down recursively and returns 1 if errors were added on the way, else 0. A
// missing, failed, don't-care or still overloaded type settles nothing, so the tree is left
// untouched.
int type_coerce(int collect, vhdl_node_t *node, vhdl_symbol_t *type)
{
    if (!node || !type || type == type_tc_fail() || type == type_dont_care() || type == type_overload())
        return 0;
    // Success is judged by the change in error_count, so errors reported deep inside nested
    // coercions also reach the caller's result.
    int before = error_count;
    int k = node->kind;
    if (is_coerced_operator(k)) {
        coerce_operator(collect, node, type);
    } else if (is_shift(k) || k == KIND_ZXT || k == KIND_SXT || k == KIND_REVERSE || k == KIND_SL0 ||
               k == KIND_SL0S || k == KIND_SR0 || k == KIND_SRS) {
        // Only the first operand follows the context; the second, such as a shift count, is not
        // touched.
        type_coerce(collect, binary_left(node), type);
        set_binary_resolved(node, type);
    } else {
        switch (k) {
        case TOK_ASSIGN: case KIND_RETURN:
            type_coerce(collect, assign_value(node), type);
            type_coerce(collect, assign_target(node), type);
            break;
        case TOK_ARROW: case KIND_MAP: case KIND_QUALIFIED_EXPRESSION: case KIND_SELECTED_NAME:
            // Only the right side is coerced; the left one, for instance the formal of an
            // association, is no value of this type.
            type_coerce(collect, binary_right(node), type);
            set_binary_resolved(node, type);
            break;
        case KIND_STATE: {
            vhdl_symbol_t *s = state_symbol(node);
            // A reference with no overloads left, or to something other than an enumeration
            // literal, already has its type.
            if (s && s->kind == KIND_ENUMERATION_LITERAL && state_overloads(node))
                resolve_literal_by_type(node, type);
            break;
        }
        case KIND_FCALL:
            // Calls already bound, including those coerce_operator made from operators, must not
            // be resolved a second time.
            if (call_resolution(node) != 1)
                type_list_free(resolve_call(node, type, 1));
            break;
        case KIND_RANGE:
            type_coerce(collect, range_left(node), type);
            type_coerce(collect, range_right(node), type);
            set_range_type_mark(node, type);
            break;
        case KIND_AGGREGATE:
            coerce_aggregate(collect, node, type);
            break;
        case KIND_TRISTATE:
            set_const_node_type(node, type);
            break;
        // These kinds take nothing from the context. They are listed so that the default can
        // report an unexpected node; a new kind that may reach this function needs a case of its
        // own.
        case KIND_CONSTANT_NODE: case KIND_ALIAS: case KIND_ARRAY_INDEX: case KIND_OTHERS_CHOICE:
        case KIND_OPERATOR_NAME: case KIND_UNDEFINED: case KIND_TYPE_CONVERSION: case KIND_SLICE_NAME:
        case KIND_OPEN: case KIND_ALL_SUFFIX: case KIND_ATTRIBUTE: case KIND_TYPE: case KIND_UNAFFECTED:
        case KIND_STATIC_VALUE: case KIND_LABEL: case KIND_STD_MATCH:
            break;
        default:
            vhdl_internal("type coearse : unexpected node", node);
        }
    }
    return error_count != before ? 1 : 0;
}

int type_coerce(vhdl_node_t *node, vhdl_symbol_t *type) { return type_coerce(0, node, type); }
