// Bit widths and bit ranges of types, static bounds of scalar subtypes and
// the codes of encoded enumeration types. Widths are summed and multiplied
// in 64 bits so that a huge array is refused with a message instead of
// wrapping into a small or negative width.
#include "vhdl/eval/widths.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/ir/messages.h"
#include "vhdl/eval/lower_static.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/typecheck.h"


namespace {

const int64_t width_limit = 2147483647;

bool is_type(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }

long type_class(vhdl_symbol_t *t) { return type_class_code(t); }

bool is_scalar_class(long c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

vhdl_symbol_t *base_of(vhdl_symbol_t *t)
{
    vhdl_symbol_t *b = type_base(t);
    return b ? b : t;
}

// Encodings are filed under the base type of the base type.
vhdl_symbol_t *encoding_key(vhdl_symbol_t *t) { return base_of(base_of(t)); }

int direction_of(vhdl_symbol_t *t) { return type_range_direction(t); }

// A width that no longer fits the 32-bit words of bit ranges ends the
// compile with a message naming the type.
[[noreturn]] void refuse_width(vhdl_symbol_t *type)
{
    std::string what = std::string("bit width of ") + (type && type->name ? type->name : "type");
    vhdl_fatal_s(420, what.c_str(), lex_position());
}

int checked(int64_t w, vhdl_symbol_t *type)
{
    if (w > width_limit || w < -width_limit)
        refuse_width(type);
    return (int)w;
}

// With refuse clear, a width past the limit is returned capped at limit + 1
// instead of ending the compile (for the caller to refuse where it knows the
// object).
int64_t width_type64(vhdl_symbol_t *type, bool refuse = true);

struct record_sum_t {
    int64_t total;
    bool refuse;
};

int add_element_width(char *, vhdl_symbol_t *element, void *arg)
{
    record_sum_t *sum = static_cast<record_sum_t *>(arg);
    if (element->kind != KIND_RECORD_ELEMENT || !object_type(element))
        return 0;
    int64_t w = width_type64(object_type(element), sum->refuse);
    if (w > 0)
        sum->total += w;
    if (sum->total > width_limit) {
        if (sum->refuse)
            refuse_width(element);
        sum->total = width_limit + 1;
    }
    return 0;
}

int64_t index_count(vhdl_symbol_t *type)
{
    if (!is_type(type))
        vhdl_internal("width_type of non type", lex_position());
    // An enumeration indexes by its positions, from its own low literal
    // (a subtype's elements start at its first literal, not the base's);
    // an encoded one by its codes, all of them.
    vhdl_symbol_t *t = type;
    int64_t left = (int64_t)type_left(t), right = (int64_t)type_right(t);
    int64_t d = direction_of(t) == TOK_DOWNTO ? left - right : right - left;
    int code_width;
    if (width_is_enum_enc(t, &code_width))
        d = (width_is_one_hot(t) ? (int64_t)code_width : ((int64_t)1 << (code_width > 62 ? 62 : code_width))) - 1;
    return d >= 0 ? d + 1 : d - 1;
}

int64_t scalar_width(vhdl_symbol_t *type)
{
    vhdl_symbol_t *t = type_class(type) == CLASS_ENUMERATED ? base_of(type) : type;
    int64_t lo = type_low(t), hi = type_high(t);
    if (lo < 0)
        lo = -lo - 1;
    if (hi < 0)
        hi = -hi - 1;
    int64_t m = lo > hi ? lo : hi;
    if (width_twos_comp(t))
        return bits_needed_u((unsigned long)m) + 1;
    int code_width;
    if (width_is_enum_enc(t, &code_width))
        return code_width;
    return bits_needed_u((unsigned long)m);
}

int64_t width_type64(vhdl_symbol_t *type, bool refuse)
{
    if (!is_type(type))
        vhdl_internal("width_type of non type", lex_position());
    switch (type_class(type)) {
    case 0:
        return 0;
    case CLASS_RECORD: {
        vhdl_scope_t *elements = type_record_scope(type);
        if (!elements)
            vhdl_internal("record elements are undefined", lex_position());
        record_sum_t sum{0, refuse};
        symbol_table_foreach(elements, add_element_width, &sum);
        return sum.total;
    }
    case CLASS_ARRAY: {
        int64_t n = index_count(type_index_subtype(type));
        int64_t w = width_type64(type_element(type), refuse);
        // Both factors are below 2^32, so the product fits in 64 bits.
        int64_t p = n * w;
        int64_t result = n >= 0 ? p : -(p < 0 ? -p : p);
        if (refuse)
            checked(result, type);
        else if (result > width_limit || result < -width_limit)
            result = result > 0 ? width_limit + 1 : -width_limit - 1;
        return result;
    }
    case CLASS_ENUMERATED: case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING:
        return scalar_width(type);
    default:
        vhdl_internal("Unknown in width_type()", lex_position());
    }
}

} // namespace

int width_type(vhdl_symbol_t *type) { return checked(width_type64(type), type); }

void check_object_width(int kind, const char *name, vhdl_symbol_t *type, const vhdl_node_t *where)
{
    if (!is_type(type))
        return;
    long limit = kind == KIND_CONSTANT || kind == KIND_GENERIC ? VALUE_BIT_LIMIT : OBJECT_BIT_LIMIT;
    if (width_type64(type, false) > limit) {
        std::string what = std::string("bit width of ") + (name ? path_tail(name) : "object");
        vhdl_fatal_s(420, what.c_str(), where ? where : lex_position());
    }
}

int width_scalar(vhdl_symbol_t *type, int index)
{
    if (!is_type(type))
        vhdl_internal("width_type of non type", lex_position());
    return checked(index ? index_count(type) : scalar_width(type), type);
}

int width_lobit(vhdl_symbol_t *type)
{
    if (!is_type(type))
        vhdl_internal("width_lobit of non type", lex_position());
    switch (type_class(type)) {
    case CLASS_RECORD: case CLASS_ENUMERATED: case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING:
        return 0;
    case CLASS_ARRAY:
        return checked((int64_t)type_low(type_index_subtype(type)) * width_type64(type_element(type)), type);
    default:
        vhdl_internal("Unknown in width_lobit()", lex_position());
    }
}

bool width_twos_comp(vhdl_symbol_t *type)
{
    if (!is_type(type))
        vhdl_internal("non-type in width_twos_comp()", lex_position());
    long c = type_class(type);
    if (c != CLASS_PHYSICAL && c != CLASS_INTEGER && c != CLASS_FLOATING)
        return false;
    return type_low(type) < 0 || type_high(type) < 0;
}

enum_encoding_t *width_enum_encoding(vhdl_symbol_t *type)
{
    if (!is_type(type) || !front().encoding_table)
        return nullptr;
    vhdl_symbol_t *key = encoding_key(type);
    if (type_class(key) != CLASS_ENUMERATED)
        return nullptr;
    void *value = nullptr;
    if (!hash_table_lookup(front().encoding_table, key, &value))
        return nullptr;
    return static_cast<enum_encoding_t *>(value);
}

bool width_is_enum_enc(vhdl_symbol_t *type, int *width)
{
    if (!is_type(type))
        vhdl_internal("non-type in width_is_enum_enc()", lex_position());
    enum_encoding_t *e = width_enum_encoding(type);
    if (!e)
        return false;
    if (width)
        *width = e->width;
    return true;
}

bool width_is_one_hot(vhdl_symbol_t *type)
{
    if (!is_type(type))
        vhdl_internal("non-type in width_is_one_hot()", lex_position());
    enum_encoding_t *e = width_enum_encoding(type);
    return e && e->one_hot;
}

vhdl_node_t *width_get_enum_enc(vhdl_symbol_t *type, vhdl_node_t *value)
{
    if (!is_type(type))
        vhdl_internal("non-type in width_get_enum_enc()", value);
    enum_encoding_t *e = width_enum_encoding(type);
    if (!e)
        return value;
    int position = static_int_value(value, 1);
    for (; e; e = e->next)
        if (e->position == position) {
            // The code stands where the literal was written, not where the
            // encoding was given: messages about it point at the use.
            vhdl_node_t *code = node_dup(e->code);
            for (vhdl_node_t *b = code; b; b = b->next) {
                b->file_id = value->file_id;
                b->line = value->line;
            }
            node_dispose(value);
            return code;
        }
    vhdl_internal("couldnt find encoding in width_get_enum_enc()", value);
}

int type_low(vhdl_symbol_t *type)
{
    long l = type_left(type), r = type_right(type);
    return (int)(l < r ? l : r);
}

int type_high(vhdl_symbol_t *type)
{
    long l = type_left(type), r = type_right(type);
    return (int)(l > r ? l : r);
}

int type_index_high(vhdl_symbol_t *type)
{
    if (!type || !is_scalar_class(type_class(type)))
        return 0;
    int code_width;
    if (!width_is_enum_enc(type, &code_width))
        return type_high(type);
    if (width_is_one_hot(type))
        return code_width - 1;
    return checked(((int64_t)1 << (code_width > 62 ? 62 : code_width)) - 1, type);
}

int type_index_low(vhdl_symbol_t *type)
{
    if (!type)
        return 0;
    long c = type_class(type);
    if (c == CLASS_ENUMERATED)
        return width_is_enum_enc(type, nullptr) ? 0 : type_low(type);
    if (c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING)
        return type_low(type);
    return 0;
}

bool type_range_is_null(vhdl_symbol_t *type)
{
    if (!type)
        return false;
    if (type_class(type) == CLASS_ENUMERATED)
        type = encoding_key(type);
    if (!is_scalar_class(type_class(type)))
        return false;
    long l = type_left(type), r = type_right(type);
    return direction_of(type) == TOK_DOWNTO ? l < r : r < l;
}

void type_free_range_tree(vhdl_symbol_t *type)
{
    if (!type || type_class(type) != CLASS_INTEGER)
        return;
    node_dispose(type_range(type));
    set_type_range(type, nullptr);
}

int static_int_value(vhdl_node_t *expression, int mode)
{
    if (expression && expression->kind == KIND_CONSTANT_NODE && !expression->next)
        return (int)const_node_bits(expression);
    vhdl_node_t *copy = node_dup(expression);
    vhdl_node_t *value = mode ? eval_static_expanded(copy, 1) : eval_static(copy, 1);
    if (value && value->kind == KIND_CONSTANT_NODE && !value->next) {
        int v = (int)const_node_bits(value);
        node_dispose(value);
        return v;
    }
    const vhdl_node_t *at = expression ? expression : lex_position();
    node_dispose(value);
    vhdl_fatal(450, at);
}

void eval_type_range(vhdl_symbol_t *type, int mode)
{
    vhdl_node_t *copy = node_dup(type_range(type));
    if (!copy)
        return;
    vhdl_node_t *range = copy;
    if (copy->kind == KIND_ATTRIBUTE && (attr_code(copy) == ATTR_RANGE || attr_code(copy) == ATTR_REVERSE_RANGE)) {
        copy = eval_static(copy, 1);
        range = copy;
        for (int i = 0; i < 4 && range && range->kind != KIND_RANGE; i++)
            range = wrapped_range(range);
    }
    if (!range || range->kind != KIND_RANGE)
        vhdl_internal("ill-formed range", copy ? copy : lex_position());
    set_type_range_direction(type, (int)range_direction(range));
    set_type_unconstrained(type, (int)range_unconstrained(range));
    set_type_left(type, static_int_value(range_left(range), mode));
    set_type_right(type, static_int_value(range_right(range), mode));
    vhdl_symbol_t *base = type_base(type);
    if (base && base != type && !type_range(base) &&
        (type_low(type) < type_low(base) || type_high(type) > type_high(base)))
        report_numbered_error(0, 281, range);
    node_dispose(copy);
}

int const_int_value(vhdl_node_t *node)
{
    if (!node)
        return 0;
    if (!node->next)
        return (int)const_node_bits(node);
    // A chain of bits: every bit a plain constant, then valued as a whole.
    vhdl_node_t *copy = node_dup(node);
    for (vhdl_node_t *b = copy; b; b = b->next) {
        if (b->kind != KIND_CONSTANT_NODE) {
            node_clear_payload(b);
            b->kind = KIND_CONSTANT_NODE;
        }
        set_const_node_flags(b, 0);
    }
    int v = static_int_value(copy, 1);
    node_dispose(copy);
    return v;
}

vhdl_node_t *one_hot_position(vhdl_node_t *node)
{
    if (!node)
        return nullptr;
    vhdl_node_t *bits = bitblast(node);
    long position = 0;
    for (vhdl_node_t *b = bits; b; b = b->next, position++)
        if (b->kind == KIND_CONSTANT_NODE && (const_node_bits(b) & 1))
            break;
    vhdl_node_t *result = node_typed_const(position, type_universal_integer(), bits);
    set_const_node_high(result, 31);
    node_dispose(bits);
    return result;
}

namespace {

bool is_object_symbol_kind(int k)
{
    return k == KIND_CONSTANT_PARAMETER || k == KIND_SIGNAL || k == KIND_CONSTANT || k == KIND_GENERIC ||
           k == KIND_VARIABLE;
}

// An array whose index range is not known (no index subtype at all in a
// stand-in standard package counts as unknown too).
bool unconstrained_array(vhdl_symbol_t *t)
{
    return type_class(t) == CLASS_ARRAY && (!type_index_subtype(t) || !type_element(t) || is_uncons(t));
}

int role_of(vhdl_symbol_t *s) { return object_mode(s); }
void set_role(vhdl_symbol_t *s, int role) { set_object_mode(s, role); }
void set_nesting_level(vhdl_symbol_t *s, int level) { set_object_width_mark(s, level); }
int static_class_of(vhdl_symbol_t *s) { return object_constant_class(s); }
void set_static_class(vhdl_symbol_t *s, int c) { set_object_constant_class(s, c); }

// Gives a value tree its type: every constant bit of it, or a placeholder
// for a value that does not exist.
vhdl_node_t *typed_value(vhdl_node_t *value, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    if (!value) {
        vhdl_node_t *n = node_new_at(KIND_STATIC_VALUE, at);
        set_static_value_type(n, type);
        return n;
    }
    for (vhdl_node_t *b = value; b; b = b->next)
        if (b->kind == KIND_CONSTANT_NODE)
            set_const_node_type(b, type);
    return value;
}

} // namespace

void width_symbol(vhdl_node_t *declaration, int flag)
{
    if (!declaration || declaration->kind != KIND_DECLARATION)
        vhdl_internal("width_symbol() of non DECL", declaration ? declaration : lex_position());
    vhdl_symbol_t *s = decl_symbol(declaration);
    if (!s)
        return;
    int mode = decl_expanded(declaration) ? 99 : 0;
    set_decl_symbol(declaration, nullptr);
    if (s->kind == KIND_RECORD_ELEMENT || s->kind == KIND_SUBPROGRAM)
        return;
    if (s->kind == KIND_TYPE) {
        if (is_scalar_class(type_class(s)) && type_range(s)) {
            // A scalar type's declaration carries the constraint in place of
            // an initial value.
            if (vhdl_node_t *constraint = decl_init(declaration)) {
                node_dispose(type_range(s));
                set_type_range(s, node_dup(constraint));
                node_dispose(constraint);
                set_decl_init(declaration, nullptr);
            }
            eval_type_range(s, mode);
        }
        return;
    }
    if (!is_object_symbol_kind(s->kind))
        vhdl_internal("Unknown symbol declaration", declaration);
    if (role_of(s) == MODE_RESULT) {
        set_nesting_level(s, meta_nesting_level());
        return;
    }
    vhdl_node_t *assign = decl_init(declaration);
    vhdl_node_t *declared = assign ? assign_value(assign) : nullptr;
    vhdl_symbol_t *type = object_type(s);
    if ((s->kind == KIND_CONSTANT || s->kind == KIND_GENERIC) && is_type(type) && unconstrained_array(type) &&
        declared) {
        vhdl_symbol_t *value_type = type_symbol(declared);
        // A value of constants only that carries no array type of its own
        // (a generic given another string generic, longer than a word) has
        // the bounds its length gives from the index subtype's low bound.
        if (!(is_type(value_type) && type_class(value_type) == CLASS_ARRAY) && is_type(type_element(type)) &&
            is_type(type_index_subtype(type))) {
            long bits = 0;
            bool constants = true;
            for (vhdl_node_t *e = declared; e; e = e->next) {
                if (e->kind != KIND_CONSTANT_NODE)
                    constants = false;
                else
                    bits += (long)const_node_high(e) + 1;
            }
            int element_bits = width_type(type_element(type));
            if (constants && element_bits > 0 && bits % element_bits == 0) {
                long low = (long)type_low(type_index_subtype(type));
                vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
                value_type = new_constrained_array_type(low, TOK_TO, low + bits / element_bits - 1, nullptr,
                                                        type_element(type), base, declaration);
            }
        }
        if (value_type)
            type = object_type_slot(s) = value_type;
        // A text attribute is of type string, unconstrained: its length is
        // known once the text is.
        if (is_type(type) && unconstrained_array(type) && is_text_attribute_node(declared)) {
            long length = 0;
            vhdl_node_t *text = eval_text_attribute(declared, &length);
            // The value of a constant declaration holds its first
            // character lowest, like every value the analysis folds.
            if (length > 1 && text->kind == KIND_CONSTANT_NODE)
                text = pack_const_bits(reverse_elements(bitblast(text), (int)(width_type(type_element(type)) - 1)));
            for (vhdl_node_t *e = text; e; e = e->next) {
                e->file_id = declared->file_id;
                e->line = declared->line;
            }
            vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
            type = object_type_slot(s) =
                new_constrained_array_type(1, TOK_TO, length, nullptr, type_element(type), base, declaration);
            node_dispose(assign_value(assign));
            assign_value_slot(assign) = declared = text;
        }
    }
    if (!is_type(type))
        vhdl_internal("illegal type in width_symbol()", declaration);
    if (unconstrained_array(type))
        report_fatal_error_ss(0, 454, token_name(s->kind), s->name, declaration);
    check_object_width(s->kind, s->name, type, declaration);
    int low = width_lobit(type);
    int64_t high = (int64_t)low + width_type(type) - 1;
    set_object_low(s, low);
    set_object_high(s, checked(high, type));
    if (!assign)
        vhdl_internal("Missing init structure", declaration);
    if (!assign_value(assign)) {
        set_assign_value(assign, width_var_init(type));
        if (!assign_value(assign))
            vhdl_internal("No default init value", declaration);
    }
    declared = assign_value(assign);
    bool folded = true;
    for (const vhdl_node_t *e = declared; e && folded; e = e->next)
        folded = e->kind == KIND_CONSTANT_NODE;
    if (role_of(s) == MODE_PROCESS_VARIABLE || role_of(s) == MODE_INLINED_VARIABLE)
        set_role(s, 0);
    bool scalar = is_scalar_class(type_class(type));
    // The declared value goes with the declaration once it is lowered: where
    // a copy would be its replica, it is lowered itself, so that a long
    // aggregate is not held twice.
    auto value_to_lower = [&]() {
        if (!node_dup_is_replica(declared))
            return node_dup(declared);
        assign_value_slot(assign) = nullptr;
        return declared;
    };
    vhdl_node_t *lowered = nullptr;
    if ((s->kind == KIND_VARIABLE && static_class_of(s) == 0) || s->kind == KIND_SIGNAL) {
        lowered = pack_const_bits(lower_expression(value_to_lower(), mode));
        if (lowered) {
            lowered->file_id = assign->file_id;
            lowered->line = assign->line;
            if (scalar && lowered->kind == KIND_CONSTANT_NODE && !lowered->next)
                set_const_node_high(lowered, width_type(type) - 1);
        }
    } else if (s->kind == KIND_CONSTANT_PARAMETER || s->kind == KIND_VARIABLE) {
        set_nesting_level(s, meta_nesting_level());
        lowered = lower_expression(value_to_lower(), mode);
        set_static_class(s, KIND_CONSTANT);
        if (front().convert_static_variables) {
            s->kind = KIND_VARIABLE;
            set_static_class(s, 0);
        }
    } else {
        // A scalar constant keeps its position, not its code: the code is
        // put in where the value is used. A value of an encoded type that
        // the analysis has not folded is computed in codes, as its operands
        // hold them (the elements of composites, the results of the
        // encoded type's operators), and then named by its position.
        bool encoded = scalar && type_class(type) == CLASS_ENUMERATED && width_enum_encoding(type);
        bool logic = encoded && std_ulogic() && root_base_type(type) == std_ulogic();
        bool coded = encoded && !folded;
        if (scalar && !coded)
            front().encode_enum_values = 0;
        lowered = lower_expression(value_to_lower(), mode);
        front().encode_enum_values = 1;
        if (logic) {
            // '0' and '1' of std_ulogic are the bits 0 and 1 of one bit; a
            // position has the bits of the highest one.
            vhdl_node_t *packed = pack_const_bits(lowered);
            lowered = packed;
            if (packed && packed->kind == KIND_CONSTANT_NODE && !packed->next && const_node_mark(packed) == 0 &&
                const_node_high(packed) == 0 && const_node_bits(packed) <= 1) {
                lowered = node_typed_const((long)const_node_bits(packed) + 2, type, packed);
                node_dispose(packed);
            }
        } else if (coded) {
            lowered = width_code_as_position(lowered, type);
        }
    }
    if (flag && (s->kind == KIND_VARIABLE || s->kind == KIND_CONSTANT_PARAMETER))
        set_static_class(s, 0);
    node_dispose(object_value(s));
    set_object_value(s, typed_value(lowered, type, lowered ? lowered : declaration));
    // Computed by elaboration (not a value the analysis folded already),
    // the value is in the order references read it, rightmost element
    // lowest.
    if (front().elaboration_started && !folded)
        meta_mark_value_as_read(s);
    node_dispose(assign);
    set_decl_init(declaration, nullptr);
}

vhdl_node_t *width_code_as_position(vhdl_node_t *value, vhdl_symbol_t *type)
{
    if (!value || !is_type(type) || type_class(type) != CLASS_ENUMERATED)
        return value;
    enum_encoding_t *chain = width_enum_encoding(type);
    if (!chain)
        return value;
    vhdl_node_t *packed = pack_const_bits(node_dup(value));
    bool plain = packed && packed->kind == KIND_CONSTANT_NODE && !packed->next && const_node_mark(packed) == 0;
    long long bits = plain ? (long long)(uint32_t)const_node_bits(packed) : -1;
    node_dispose(packed);
    if (!plain)
        return value;
    int found = -1, matches = 0;
    for (enum_encoding_t *e = chain; e; e = e->next) {
        vhdl_node_t *code = pack_const_bits(node_dup(e->code));
        bool same = code && code->kind == KIND_CONSTANT_NODE && !code->next && const_node_mark(code) == 0 &&
                    (long long)(uint32_t)const_node_bits(code) == bits;
        node_dispose(code);
        if (same) {
            found = e->position;
            matches++;
        }
    }
    if (matches != 1)
        return value;
    vhdl_node_t *position = node_typed_const(found, type, value);
    node_dispose(value);
    return position;
}

void enum_encoding_free(enum_encoding_t *chain)
{
    while (chain) {
        enum_encoding_t *next = chain->next;
        node_dispose(chain->code);
        delete chain;
        chain = next;
    }
}

void enum_encoding_table_free(hash_table_t *table)
{
    if (!table)
        return;
    hash_gen_t *gen = hash_table_gen_start(table);
    void *key, *value;
    while (hash_table_gen_next(gen, &key, &value))
        enum_encoding_free(static_cast<enum_encoding_t *>(value));
    hash_table_gen_free(gen);
    hash_table_free(table);
}

vhdl_node_t *new_typed_cond_variable(vhdl_node_t *expression)
{
    return new_cond_variable_of_type(expression, type_symbol(expression));
}

vhdl_node_t *new_cond_variable_of_type(vhdl_node_t *expression, vhdl_symbol_t *type)
{
    vhdl_node_t *ref = new_cond_variable(expression);
    vhdl_symbol_t *var = state_symbol(ref);
    set_object_type(var, type);
    int low = width_lobit(type);
    set_object_low(var, low);
    set_object_high(var, low + width_type(type) - 1);
    node_dispose(object_value(var));
    set_object_value(var, eval_static(width_var_init(type), 0));
    return ref;
}
