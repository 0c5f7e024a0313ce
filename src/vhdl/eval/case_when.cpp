// CASE statements as lists of WHEN alternatives whose conditions are
// Boolean expressions over the selector, with don't-care alternatives for
// the codes the selector's type leaves unused.
#include "vhdl/eval/lower_static_internal.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

namespace {

vhdl_symbol_t *selector_symbol(vhdl_node_t *selector)
{
    while (selector) {
        switch (selector->kind) {
        case KIND_STATE:
            return state_symbol(selector);
        case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: case KIND_REVERSE:
            selector = indexed_prefix(selector);
            break;
        case KIND_TYPE_CONVERSION: case KIND_QUALIFIED_EXPRESSION:
            selector = conversion_operand(selector);
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

vhdl_symbol_t *assigned_symbol(vhdl_node_t *s)
{
    if (s->kind != TOK_ASSIGN && s->kind != KIND_RETURN)
        return nullptr;
    return selector_symbol(assign_target(s));
}

// True when a statement of the list (or below it) assigns the object.
bool assigns(vhdl_node_t *list, vhdl_symbol_t *object)
{
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (assigned_symbol(s) == object)
            return true;
        int words[2] = {0, 0};
        switch (s->kind) {
        case KIND_IF_STATEMENT: words[0] = 2; words[1] = 3; break;
        case KIND_CASE_STATEMENT: case KIND_WHEN: case KIND_DC_CASE: case KIND_LABEL: words[0] = 2; break;
        case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: case KIND_WHILE_LOOP: words[0] = 4; break;
        default: break;
        }
        for (int w : words)
            if (w && assigns(node_w(s, w).n, object))
                return true;
    }
    return false;
}


vhdl_node_t *boolean_node(int kind, vhdl_node_t *operand, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(kind, at);
    set_unary_operand(n, operand);
    set_unary_type(n, std_type_boolean());
    return n;
}

// The OR of conditions (chained through their sibling words).
vhdl_node_t *any_of(std::vector<vhdl_node_t *> &conds, const vhdl_node_t *at)
{
    if (conds.size() == 1)
        return conds[0];
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *c : conds) {
        if (tail)
            tail->next = c;
        else
            head = c;
        tail = c;
    }
    return boolean_node(KIND_ORR, head, at);
}

bool single_constant(const vhdl_node_t *n) { return n && n->kind == KIND_CONSTANT_NODE && !n->next; }

long long constant_value(const vhdl_node_t *n) { return (long long)(int32_t)const_node_bits(n); }

// selector OP value, with its width fixed (a comparison against the
// bounds of the selector's type may fold).
vhdl_node_t *dup_alone(vhdl_node_t *n)
{
    vhdl_node_t *link = n->link;
    n->link = nullptr;
    vhdl_node_t *copy = node_dup(n);
    n->link = link;
    return copy;
}

vhdl_node_t *compare(int kind, vhdl_node_t *selector, vhdl_node_t *value, const vhdl_node_t *at)
{
    vhdl_node_t *n = meta_binary(kind, dup_alone(selector), dup_alone(value), std_type_boolean(), at);
    operator_width(n);
    return n;
}

// The condition of one range choice.
vhdl_node_t *range_condition(vhdl_node_t *selector, vhdl_node_t *range, bool encoded, bool *always, bool *null_range)
{
    vhdl_node_t *lo = range_left(range), *hi = range_right(range);
    if ((int)range_direction(range) == TOK_DOWNTO) {
        vhdl_node_t *t = lo;
        lo = hi;
        hi = t;
    }
    *always = *null_range = false;
    int width = operator_result_high_bit(selector, 1) + 1;
    if (single_constant(lo) && single_constant(hi)) {
        long long a = constant_value(lo), b = constant_value(hi);
        if (a > b) {
            *null_range = true;
            return nullptr;
        }
        unsigned long long x = (unsigned long long)(a ^ b);
        int nbits = 0;
        while (nbits < 63 && (x >> nbits))
            nbits++;
        bool aligned = !encoded && a >= 0 && x == ((1ULL << nbits) - 1) && (a & (long long)x) == 0 &&
                       (b & (long long)x) == (long long)x && width > 0 && width <= 32;
        if (aligned) {
            if (nbits >= width) {
                *always = true;
                return nullptr;
            }
            if (selector->kind != KIND_STATE && selector->kind != KIND_CONSTANT_NODE)
                vhdl_internal("select high bits of wot?", range);
            // The other bits of the selector equal lo's.
            vhdl_node_t *bits = node_new_at(KIND_SLICE_NAME, selector);
            set_indexed_prefix(bits, dup_alone(selector));
            set_indexed_left(bits, node_int_const(nbits, selector));
            set_indexed_right(bits, node_int_const(width - 1, selector));
            set_indexed_direction(bits, TOK_TO);
            vhdl_node_t *value = node_int_const((long)(a >> nbits), selector);
            set_const_node_high(value, width - 1 - nbits);
            set_const_node_type(value, nullptr);
            vhdl_node_t *eq = meta_binary(TOK_EQ, bits, value, std_type_boolean(), range);
            set_binary_high_bit(eq, width - 1 - nbits);
            set_binary_high_bit_given(eq, 1);
            return eq;
        }
    }
    vhdl_node_t *ge = compare(TOK_GE, selector, lo, range);
    vhdl_node_t *le = compare(TOK_LE, selector, hi, range);
    return meta_binary(KIND_AND, ge, le, std_type_boolean(), range);
}

bool is_range_choice(const vhdl_node_t *c) { return c->kind == KIND_RANGE; }

// A choice the analysis folded holds the elements of an ascending array
// lowest index first (a literal takes the selector's direction, a constant
// its own); the selector's value holds its rightmost element lowest.
vhdl_node_t *choice_in_value_order(vhdl_node_t *c)
{
    vhdl_symbol_t *t = type_symbol(c);
    if (c->kind != KIND_CONSTANT_NODE || c->next || meta_type_class(t) != CLASS_ARRAY)
        return c;
    vhdl_symbol_t *index = type_index_subtype(t), *element = type_element(t);
    if (!meta_is_type(index) || !meta_is_type(element) || type_range_direction(index) != TOK_TO)
        return c;
    vhdl_node_t *turned = pack_const_bits(reverse_elements(node_dup(c), width_type(element) - 1));
    if (turned && turned->kind == KIND_CONSTANT_NODE && !turned->next)
        set_const_node_type(turned, t);
    return turned;
}

// The values the choices select, as intervals, against the values the
// selector can take: when they leave none, an others alternative is never
// taken. Unknown once a choice is not a constant or a range of constants.
struct choice_cover_t {
    bool known = true;
    long long low = 0, high = -1;
    std::vector<std::pair<long long, long long>> intervals;

    void add(long long lo, long long hi)
    {
        if (lo < low)
            lo = low;
        if (hi > high)
            hi = high;
        if (lo <= hi)
            intervals.push_back({lo, hi});
    }

    bool complete()
    {
        if (!known || low > high)
            return false;
        std::sort(intervals.begin(), intervals.end());
        long long next = low;
        for (const auto &i : intervals) {
            if (i.first > next)
                return false;
            if (i.second >= next)
                next = i.second + 1;
            if (next > high)
                return true;
        }
        return false;
    }
};

} // namespace

void case_note_assignment(vhdl_node_t *assignment)
{
    vhdl_symbol_t *s = meta_root_statements() ? assigned_symbol(assignment) : nullptr;
    if (s && s->kind == KIND_SIGNAL)
        statics().signals_assigned_so_far.insert(s);
}

void case_forget_assignments() { statics().signals_assigned_so_far.clear(); }

void case_to_when(vhdl_node_t *cs)
{
    vhdl_node_t *selector = case_selector(cs);
    vhdl_symbol_t *type = selector ? type_symbol(selector) : nullptr;
    if (!meta_is_type(type))
        vhdl_internal("Unable to determine type of case expr", cs);
    int cls = meta_type_class(type);
    if (cls == CLASS_RECORD)
        vhdl_internal("case expression is a record", cs);
    int enc_width = 0;
    bool encoded = cls == CLASS_ENUMERATED && width_is_enum_enc(type, &enc_width);
    long long possible;
    std::vector<vhdl_node_t *> dont_care_choices;
    bool unused_codes = false;
    if (cls == CLASS_ENUMERATED) {
        vhdl_symbol_t *base = type_base(type) && meta_is_type(type_base(type)) ? type_base(type) : type;
        long low = type_low(type), high = type_high(type), base_low = type_low(base), base_high = type_high(base);
        possible = high - low + 1;
        // Literals of the base type outside the subtype cannot occur.
        for (long p = base_low; p <= base_high; p++) {
            if (p >= low && p <= high)
                continue;
            vhdl_node_t *c = node_typed_const(p, type, cs);
            if (encoded)
                c = width_get_enum_enc(type, c);
            dont_care_choices.push_back(c);
        }
        int need = bits_needed(base_high);
        if (encoded)
            unused_codes = enc_width > need || (enc_width < 31 && base_high < (1LL << enc_width) - 1);
        else
            unused_codes = need < 31 && base_high < (1LL << need) - 1;
    } else if (cls == CLASS_ARRAY) {
        int w = width_type(type);
        possible = w >= 62 ? (1LL << 62) : (1LL << (w < 0 ? 0 : w));
    } else {
        possible = (long long)type_high(type) - type_low(type) + 1;
    }
    // Whether the choices besides others select every code of the
    // selector's bits (an enumeration's others was made of the literals
    // left over, so it selects no code already taken).
    choice_cover_t cover;
    int array_width = cls == CLASS_ARRAY ? width_type(type) : 0;
    if (cls == CLASS_ARRAY) {
        cover.known = array_width > 0 && array_width <= 31;
        cover.high = cover.known ? (1LL << array_width) - 1 : -1;
    } else if (cls == CLASS_ENUMERATED) {
        cover.known = false;
    } else {
        // Only a range that fills its bits: the codes beyond a narrower one
        // are still codes the logic can see.
        int w = width_type(type);
        cover.low = type_low(type);
        cover.high = type_high(type);
        cover.known = w > 0 && w <= 32 && cover.high - cover.low + 1 == (1LL << w);
    }

    // Alternatives that select a single constant know the selector's value
    // there, which matters when the case assigns it.
    vhdl_symbol_t *object = selector_symbol(selector);
    bool restore = false;
    if (object) {
        restore = assigns(case_alternatives(cs), object);
        // A signal assigned before the case has a value pending that the
        // alternative must not overwrite with the one it was selected by.
        if (restore && object->kind == KIND_SIGNAL && meta_root_statements() &&
            statics().signals_assigned_so_far.count(object))
            restore = false;
    }

    long long choices = 0;
    bool has_others = false;
    std::vector<vhdl_node_t *> conditions;
    vhdl_node_t *others = nullptr;
    vhdl_node_t *out = nullptr, *tail = nullptr;
    for (vhdl_node_t *a = case_alternatives(cs); a;) {
        vhdl_node_t *next = a->link;
        a->link = nullptr;
        vhdl_node_t *list = when_choices(a);
        set_when_choices(a, nullptr);
        bool is_others = false, always = false;
        std::vector<vhdl_node_t *> conds;
        int count = 0;
        for (vhdl_node_t *c = list; c; c = c->link) {
            count++;
            choices++;
            if (c->kind == KIND_OTHERS_CHOICE) {
                if (has_others)
                    vhdl_internal("multiple others", c);
                has_others = is_others = true;
                continue;
            }
            if (is_range_choice(c)) {
                vhdl_node_t *lo = range_left(c), *hi = range_right(c);
                if ((int)range_direction(c) == TOK_DOWNTO)
                    std::swap(lo, hi);
                if (cls == CLASS_ARRAY || !single_constant(lo) || !single_constant(hi))
                    cover.known = false;
                else
                    cover.add(constant_value(lo), constant_value(hi));
                bool all = false, null_range = false;
                vhdl_node_t *cond = range_condition(selector, c, encoded, &all, &null_range);
                if (null_range)
                    continue;
                if (all) {
                    always = true;
                    continue;
                }
                conds.push_back(cond);
                continue;
            }
            vhdl_node_t *value = choice_in_value_order(c);
            if (!single_constant(value)) {
                cover.known = false;
            } else if (cls == CLASS_ARRAY) {
                unsigned long long code = (unsigned long long)(uint32_t)const_node_bits(value);
                if (array_width < 32)
                    code &= (1ULL << array_width) - 1;
                cover.add((long long)code, (long long)code);
            } else {
                cover.add(constant_value(value), constant_value(value));
            }
            conds.push_back(compare(TOK_EQ, selector, value, c));
            if (value != c)
                node_dispose(value);
        }
        if (restore && count == 1 && single_constant(list) && a->kind == KIND_WHEN) {
            vhdl_node_t *set = meta_assignment(dup_alone(selector), dup_alone(list), a);
            set->link = when_body(a);
            set_when_body(a, set);
        }
        node_dispose(list);
        if (is_others) {
            for (vhdl_node_t *c : conds)
                node_dispose(c);
            others = a;
        } else if (always) {
            for (vhdl_node_t *c : conds)
                node_dispose(c);
            set_when_choices(a, node_bool_const(1, a));
            conditions.push_back(node_bool_const(1, a));
            if (tail)
                tail->link = a;
            else
                out = a;
            tail = a;
        } else if (conds.empty()) {
            node_dispose(a);
        } else {
            for (vhdl_node_t *c : conds)
                conditions.push_back(node_dup(c));
            set_when_choices(a, any_of(conds, a));
            if (tail)
                tail->link = a;
            else
                out = a;
            tail = a;
        }
        a = next;
    }
    if (others && cover.complete()) {
        // Every code has its alternative: others can never be taken, and
        // kept it would read as a path that leaves the assigned objects
        // alone (storage where none is meant).
        node_dispose(others);
        others = nullptr;
    }
    if (others) {
        if (conditions.empty()) {
            set_when_choices(others, node_bool_const(1, others));
        } else {
            vhdl_node_t *any = any_of(conditions, others);
            set_when_choices(others, boolean_node(KIND_NOT, any, others));
        }
        if (cls == CLASS_ENUMERATED)
            others->kind = KIND_DC_CASE;
        if (tail)
            tail->link = others;
        else
            out = others;
        tail = others;
    } else {
        for (vhdl_node_t *c : conditions)
            node_dispose(c);
    }
    // Codes that cannot occur come first, as don't cares.
    vhdl_node_t *dc_head = nullptr, *dc_tail = nullptr;
    if (!dont_care_choices.empty()) {
        std::vector<vhdl_node_t *> conds;
        for (vhdl_node_t *c : dont_care_choices) {
            conds.push_back(compare(TOK_EQ, selector, c, cs));
            node_dispose(c);
        }
        vhdl_node_t *dc = node_new_at(KIND_DC_CASE, cs);
        set_when_choices(dc, any_of(conds, cs));
        dc_head = dc_tail = dc;
    }
    if (unused_codes && !has_others) {
        vhdl_node_t *dc = node_new_at(KIND_DC_CASE, cs);
        set_when_choices(dc, node_bool_const(1, cs));
        // The unused codes are those no other alternative selects: the
        // others of the whole case.
        vhdl_node_t *any = nullptr;
        std::vector<vhdl_node_t *> all;
        for (vhdl_node_t *a = out; a; a = a->link)
            if (when_choices(a))
                all.push_back(node_dup(when_choices(a)));
        if (!all.empty()) {
            any = any_of(all, cs);
            node_dispose(when_choices(dc));
            set_when_choices(dc, boolean_node(KIND_NOT, any, cs));
        }
        if (tail)
            tail->link = dc;
        else
            out = dc;
        tail = dc;
    }
    if (dc_head) {
        dc_tail->link = out;
        out = dc_head;
    }
    if (has_others ? possible < choices - 1 : possible < choices)
        vhdl_error(282, cs);
    set_case_alternatives(cs, out);
    node_dispose(case_selector(cs));
    set_case_selector(cs, nullptr);
}
