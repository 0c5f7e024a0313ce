// The values of predefined attributes, the default initial values of
// objects by type, the element order of aggregates, and the small lookup of
// user attribute values.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/eval/eval_static.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/eval/widths.h"


namespace {


bool is_type(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }
long type_class(vhdl_symbol_t *t) { return is_type(t) ? type_class_code(t) : 0; }
bool is_scalar_class(long c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}
vhdl_symbol_t *base_of(vhdl_symbol_t *t)
{
    vhdl_symbol_t *b = is_type(t) ? type_base(t) : nullptr;
    return b ? b : t;
}
int direction_of(vhdl_symbol_t *t) { return type_range_direction(t); }
bool ascending(vhdl_symbol_t *t) { return direction_of(t) != TOK_DOWNTO; }
long left_of(vhdl_symbol_t *t) { return (long)(int32_t)type_left(t); }
long right_of(vhdl_symbol_t *t) { return (long)(int32_t)type_right(t); }

// A null range has no elements, whatever its bounds; it is judged by its
// direction.
bool range_is_null(vhdl_symbol_t *t) { return ascending(t) ? right_of(t) < left_of(t) : left_of(t) < right_of(t); }

vhdl_node_t *universal(long value, const vhdl_node_t *at) { return node_int_const(value, at); }

vhdl_node_t *flagged_bool(long value, int flag, const vhdl_node_t *at)
{
    vhdl_node_t *c = node_bool_const(value, at);
    set_const_node_mark(c, flag);
    return c;
}

std::string lower_outside_extended(const std::string &text)
{
    std::string out;
    bool extended = false;
    for (char c : text) {
        if (c == '\\')
            extended = !extended;
        out += extended || c == '\\' ? c : (char)latin1_lower((unsigned char)c);
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Prefixes
// ---------------------------------------------------------------------------

// The symbol an attribute's prefix names: a type mark, an object, or what an
// evaluated attribute prefix (T'base) stands for.
vhdl_symbol_t *attribute_prefix_symbol(vhdl_node_t *prefix)
{
    if (!prefix)
        return nullptr;
    if (prefix->kind == KIND_ATTRIBUTE) {
        vhdl_node_t *value = attr_parameter(prefix);
        return value && value->kind == KIND_TYPE ? type_mark_type(value) : nullptr;
    }
    return name_symbol(prefix);
}

// The type of an attribute's prefix.
vhdl_symbol_t *attribute_prefix_type(vhdl_node_t *prefix)
{
    if (!prefix)
        return nullptr;
    switch (prefix->kind) {
    case KIND_TYPE:
        return type_mark_type(prefix);
    case KIND_ATTRIBUTE: {
        vhdl_node_t *value = attr_parameter(prefix);
        return value && value->kind == KIND_TYPE ? type_mark_type(value) : nullptr;
    }
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(prefix);
        if (!s)
            return nullptr;
        if (s->kind == KIND_TYPE)
            return s;
        switch (s->kind) {
        case KIND_SIGNAL: case KIND_CONSTANT: case KIND_GENERIC: case KIND_VARIABLE: case KIND_CONSTANT_PARAMETER:
        case KIND_SIGNAL_PARAMETER: case KIND_LOOP_PARAMETER: case KIND_GENERATE_PARAMETER:
            if (is_type(object_type(s)))
                return object_type(s);
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    vhdl_symbol_t *t = type_symbol(prefix);
    return is_type(t) ? t : nullptr;
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

vhdl_node_t *string_constant(const char *text, const vhdl_node_t *location)
{
    int high = std_type_character() ? width_type(std_type_character()) - 1 : 7;
    vhdl_node_t *chain = nullptr;
    for (const char *p = text; *p; p++) {
        // Last character first: it is the least significant byte.
        vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, location);
        set_const_node_type(c, std_type_character());
        set_const_node_bits(c, (unsigned char)*p);
        set_const_node_high(c, high);
        c->next = chain;
        chain = c;
    }
    if (!chain) {
        vhdl_node_t *marker = node_new_at(KIND_STATIC_VALUE, location);
        set_static_value_type(marker, std_type_string());
        return marker;
    }
    chain = pack_const_bits(chain);
    for (vhdl_node_t *c = chain; c; c = c->next)
        set_const_node_type(c, std_type_string());
    return chain;
}

namespace {

vhdl_symbol_t *literal_at(vhdl_symbol_t *type, long position)
{
    for (vhdl_symbol_t *t = type; is_type(t);) {
        if (type_literals(t)) {
            long k = 0;
            for (type_list_t *l = type_literals(t); l; l = l->next, k++)
                if (k == position)
                    return l->item;
            return nullptr;
        }
        vhdl_symbol_t *b = type_base(t);
        if (!b || b == t)
            break;
        t = b;
    }
    return nullptr;
}

type_list_t *literal_list(vhdl_symbol_t *type)
{
    for (vhdl_symbol_t *t = type; is_type(t);) {
        if (type_literals(t))
            return type_literals(t);
        vhdl_symbol_t *b = type_base(t);
        if (!b || b == t)
            break;
        t = b;
    }
    return nullptr;
}

// A literal as written, without the "$$<n>$" that a literal of the same
// name in another type (the '1' of bit and of character) is filed under.
std::string literal_text(const vhdl_symbol_t *lit) { return plain_symbol_name(lit && lit->name ? lit->name : ""); }

} // namespace

vhdl_node_t *image_text(vhdl_symbol_t *type, long value, const vhdl_node_t *location, int *length)
{
    std::string text;
    if (type_class(type) == CLASS_ENUMERATED) {
        vhdl_symbol_t *lit = literal_at(type, value);
        text = lit ? literal_text(lit) : "wot?";
        // An identifier's image is in lower case; a character literal
        // keeps its quotes and its case.
        if (!text.empty() && text[0] != '\\' && text[0] != '\'')
            for (char &c : text)
                c = (char)latin1_lower((unsigned char)c);
    } else {
        text = std::to_string(value);
    }
    if (length)
        *length = (int)text.size();
    return string_constant(text.c_str(), location);
}

vhdl_node_t *value_of_text(vhdl_symbol_t *type, vhdl_node_t *parameter)
{
    char *text = bits_to_string(parameter);
    long value = 0;
    if (type_class(type) == CLASS_ENUMERATED) {
        long k = 0;
        for (type_list_t *l = literal_list(type); l; l = l->next, k++)
            if (ident_compare(literal_text(l->item).c_str(), text) == 0) {
                value = k;
                break;
            }
    } else {
        // Digits from the left; anything else counts as a 0 digit, a full
        // stop ends the number. The value stays within 32 bits.
        long long v = 0;
        for (const char *p = text; *p && *p != '.'; p++) {
            if (*p == '_')
                continue;
            int d = (*p >= '0' && *p <= '9') ? *p - '0' : 0;
            v = v * 10 + d;
            if (v > 2147483647LL)
                v = 2147483647LL;
        }
        value = (long)v;
    }
    vhdl_node_t *c = node_typed_const(value, type, parameter);
    std::free(text);
    node_dispose(parameter);
    return c;
}

vhdl_node_t *instance_path_text(vhdl_symbol_t *prefix, int code, const vhdl_node_t *location, int *length)
{
    std::string path;
    if (!prefix) {
        path = "wot?";
    } else if (prefix->kind == KIND_PACKAGE) {
        vhdl_symbol_t *library = package_library(prefix);
        path = std::string("/") + (library && library->name ? library->name : "") + "/" + prefix->name;
    } else if (prefix->name && prefix->name[0] == '/') {
        path = prefix->name;
    } else {
        path = std::string("/") + (front().elaboration_top_name ? front().elaboration_top_name : "") + "/" +
               (front().elaboration_instance_path ? front().elaboration_instance_path : "") + "/" + prefix->name;
    }
    std::string text;
    if (code == ATTR_SIMPLE_NAME) {
        text = lower_outside_extended(path_tail(path.c_str()));
    } else {
        // Elements beginning with '_' are the system's own and left out;
        // their separators stay.
        std::string cut;
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string element = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (element.empty() || element[0] != '_')
                cut += element;
            if (slash == std::string::npos)
                break;
            cut += ':';
            start = slash + 1;
        }
        text = lower_outside_extended(cut);
    }
    if (length)
        *length = (int)text.size();
    return string_constant(text.c_str(), location);
}

void fix_anonymous_length(vhdl_symbol_t *type, int length)
{
    if (!is_type(type) || type_class(type) != CLASS_ARRAY)
        return;
    vhdl_symbol_t *index = type_index_subtype(type);
    if (!is_type(index))
        return;
    vhdl_node_t *range = type_range(index);
    if (!range || range->kind != KIND_RANGE)
        return;
    vhdl_node_t *right = range_right(range);
    if (!right || right->kind != KIND_STATE)
        return;
    vhdl_symbol_t *bound = state_symbol(right);
    if (!bound || bound->kind != KIND_CONSTANT || !bound->name || std::strncmp(bound->name, "$$ANON", 6) != 0)
        return;
    node_dispose(object_value(bound));
    set_object_value(bound, universal(length, right));
    eval_type_range(index, 0);
}

// ---------------------------------------------------------------------------
// Predefined attributes
// ---------------------------------------------------------------------------

namespace {

// The value of T'left etc. as a constant of T, in code bits when values of
// encoded enumerations are to be encoded.
vhdl_node_t *value_of_type(long value, vhdl_symbol_t *type, const vhdl_node_t *at)
{
    vhdl_node_t *c = node_typed_const(value, type, at);
    int width;
    if (front().encode_enum_values && type_class(type) == CLASS_ENUMERATED && width_is_enum_enc(type, &width))
        c = pack_const_bits(width_get_enum_enc(type, c));
    return c;
}

// Whether the codes of an encoded enumeration differ from its position
// numbers: then the bits of a value that is only known at run time are no
// position, and a position no value's bits.
bool codes_differ_from_positions(vhdl_symbol_t *type)
{
    if (type_class(type) != CLASS_ENUMERATED)
        return false;
    for (enum_encoding_t *e = width_enum_encoding(type); e; e = e->next) {
        vhdl_node_t *code = pack_const_bits(node_dup(e->code));
        bool same = code && code->kind == KIND_CONSTANT_NODE && !code->next &&
                    (long)const_node_bits(code) == (long)e->position;
        node_dispose(code);
        if (!same)
            return true;
    }
    return false;
}

vhdl_node_t *range_of(vhdl_symbol_t *t, bool reverse, const vhdl_node_t *at)
{
    vhdl_node_t *r = node_new_at(KIND_RANGE, at);
    long l = left_of(t), rb = right_of(t);
    int dir = direction_of(t) == TOK_DOWNTO ? TOK_DOWNTO : TOK_TO;
    if (reverse) {
        std::swap(l, rb);
        dir = dir == TOK_TO ? TOK_DOWNTO : TOK_TO;
    }
    vhdl_node_t *lc = node_new_at(KIND_CONSTANT_NODE, at);
    set_const_node_type(lc, t);
    set_const_node_bits(lc, l);
    set_const_node_high(lc, 31);
    vhdl_node_t *rc = node_new_at(KIND_CONSTANT_NODE, at);
    set_const_node_type(rc, t);
    set_const_node_bits(rc, rb);
    set_const_node_high(rc, 31);
    set_range_left(r, lc);
    set_range_direction(r, dir);
    set_range_right(r, rc);
    set_range_type_mark(r, t);
    set_range_unconstrained(r, type_unconstrained(t));
    return r;
}

// A parameter that names generics or constants (not signals, variables or
// loop parameters) has its value once elaboration has fixed the generics.
bool known_at_elaboration(vhdl_node_t *parameter)
{
    if (!front().elaboration_started)
        return false;
    int saved = quiet_checks();
    quiet_checks() = 1;
    bool known = check_elaboration_static(parameter);
    quiet_checks() = saved;
    return known;
}

const char *attribute_printable_name(int code)
{
    for (int i = 0; i < attribute_name_table_size; i++)
        if (attribute_name_table[i].code == code)
            return attribute_name_table[i].name;
    return token_name(code);
}

} // namespace

void eval_attribute(vhdl_node_t *attr)
{
    vhdl_node_t *prefix = attr_prefix(attr);
    if (prefix && prefix->kind == KIND_ATTRIBUTE)
        eval_attribute(prefix);
    int code = (int)attr_code(attr);
    if (code == 0)
        vhdl_internal("Unknown attribute", attr);

    // 1. T'base stands for the base type.
    if (code == ATTR_BASE) {
        vhdl_symbol_t *t = attribute_prefix_type(prefix);
        node_dispose(attr_parameter(attr));
        vhdl_node_t *type = node_new_at(KIND_TYPE, attr);
        set_type_mark_type(type, t ? base_of(t) : nullptr);
        node_dispose(prefix);
        set_attr_prefix(attr, nullptr);
        set_attr_parameter(attr, type);
        return;
    }

    // 2. The prefix.
    vhdl_symbol_t *symbol = attribute_prefix_symbol(prefix);
    if (!symbol)
        vhdl_internal("Unknown attribute prefix name", attr);
    vhdl_symbol_t *ptype = attribute_prefix_type(prefix);
    bool path = code == ATTR_PATH_NAME || code == ATTR_INSTANCE_NAME || code == ATTR_SIMPLE_NAME;
    if (!ptype && !path)
        vhdl_internal("Unknown attribute prefix type", attr);
    if (code != ATTR_LAST_VALUE) {
        node_dispose(prefix);
        attr_prefix_slot(attr) = prefix = nullptr;
    }

    // 3. The parameter: static with its value, or not static (n = 1).
    vhdl_node_t *parameter = attr_parameter(attr);
    set_attr_parameter(attr, nullptr);
    bool is_static = true;
    long n = 1;
    if (parameter) {
        vhdl_node_t *value = nullptr;
        if (is_locally_static(parameter) || known_at_elaboration(parameter))
            value = eval_static_expanded(node_dup(parameter), 1);
        if (value && value->kind == KIND_CONSTANT_NODE) {
            n = (long)(int32_t)const_node_bits(value);
            if (code != ATTR_VALUE) {
                node_dispose(parameter);
                parameter = nullptr;
            }
        } else {
            is_static = false;
        }
        node_dispose(value);
    }

    // 4. T'_init: the default value, its attributes evaluated in turn.
    if (code == ATTR_INIT) {
        node_dispose(parameter);
        vhdl_node_t *chain = width_var_init(ptype);
        if (!chain)
            vhdl_internal("no default init value", attr);
        for (vhdl_node_t *e = chain; e; e = e->next)
            if (e->kind == KIND_ATTRIBUTE)
                eval_attribute(e);
        set_attr_parameter(attr, chain);
        return;
    }

    // 5. The dimension of an array.
    vhdl_symbol_t *t = ptype;
    if (type_class(t) == CLASS_ARRAY && !path) {
        for (long k = 1; k < n; k++) {
            t = type_element(t);
            if (type_class(t) != CLASS_ARRAY)
                vhdl_internal("Param value too large", attr);
        }
        t = type_index_subtype(t);
        if (!is_type(t))
            vhdl_internal("var_init() missing array index", attr);
    }

    vhdl_node_t *value = nullptr;
    switch (code) {
    case ATTR_LEFT: value = value_of_type(left_of(t), t, attr); break;
    case ATTR_RIGHT: value = value_of_type(right_of(t), t, attr); break;
    case ATTR_LOW: value = value_of_type(type_low(t), t, attr); break;
    case ATTR_HIGH: value = value_of_type(type_high(t), t, attr); break;
    case ATTR_POS: case ATTR_VAL:
        if (!is_static && codes_differ_from_positions(base_of(t)))
            vhdl_error_s(524, attribute_printable_name(code), attr);
        if (!is_static) {
            value = parameter;
            parameter = nullptr;
        } else {
            value = code == ATTR_POS ? universal(n, attr) : value_of_type(n, base_of(t), attr);
        }
        break;
    case ATTR_SUCC: case ATTR_PRED: case ATTR_LEFTOF: case ATTR_RIGHTOF: {
        if (!is_static)
            vhdl_error_s(524, attribute_printable_name(code), attr);
        long v = n + 1;
        if (code == ATTR_PRED || (code == ATTR_LEFTOF && ascending(t)) || (code == ATTR_RIGHTOF && !ascending(t)))
            v = n - 1;
        value = value_of_type(v, base_of(t), attr);
        break;
    }
    case ATTR_LENGTH: {
        long length = range_is_null(t) ? 0 : (long)type_high(t) - (long)type_low(t) + 1;
        value = universal(length, attr);
        break;
    }
    case ATTR_STABLE: value = flagged_bool(0, CONST_FLAG_STABLE, attr); break;
    case ATTR_EVENT: value = flagged_bool(1, CONST_FLAG_EVENT, attr); break;
    case ATTR_LAST_VALUE: {
        value = node_new_at(KIND_NOT, attr);
        set_unary_operand(value, prefix);
        set_unary_type(value, ptype);
        set_attr_prefix(attr, nullptr);
        break;
    }
    case ATTR_RANGE: case ATTR_REVERSE_RANGE:
        if (!is_scalar_class(type_class(t)))
            vhdl_error(119, attr);
        else
            value = range_of(t, code == ATTR_REVERSE_RANGE, attr);
        break;
    case ATTR_ASCENDING: value = node_bool_const(ascending(t) ? 1 : 0, attr); break;
    case ATTR_IMAGE: case ATTR_VALUE: case ATTR_PATH_NAME: case ATTR_INSTANCE_NAME: case ATTR_SIMPLE_NAME: {
        int length = 0;
        if (code == ATTR_IMAGE) {
            value = image_text(t, n, attr, &length);
        } else if (code == ATTR_VALUE) {
            // The text is read where its characters' order is known; a
            // text that is not known before the hardware exists has no
            // value to give.
            char *text = parameter ? static_string_text(parameter) : nullptr;
            if (!text)
                vhdl_error_s(524, attribute_printable_name(code), attr);
            node_dispose(parameter);
            parameter = string_constant(text ? text : "", attr);
            std::free(text);
            value = value_of_text(t, parameter);
            parameter = nullptr;
        } else {
            value = instance_path_text(symbol, code, attr, &length);
        }
        vhdl_node_t *result = attr_result(attr);
        if (code != ATTR_VALUE && result && result->kind == KIND_TYPE)
            fix_anonymous_length(type_mark_type(result), length);
        break;
    }
    default:
        value = node_bool_const(0, attr);
        break;
    }
    node_dispose(parameter);
    set_attr_parameter(attr, value);
}

bool is_text_attribute_node(const vhdl_node_t *n)
{
    if (!n || n->kind != KIND_ATTRIBUTE)
        return false;
    int code = (int)attr_code(n);
    return code == ATTR_IMAGE || code == ATTR_PATH_NAME || code == ATTR_INSTANCE_NAME || code == ATTR_SIMPLE_NAME;
}

vhdl_node_t *eval_text_attribute(const vhdl_node_t *attr, long *length)
{
    vhdl_node_t *a = const_cast<vhdl_node_t *>(attr);
    vhdl_node_t *link = a->link, *next = a->next;
    a->link = a->next = nullptr;
    vhdl_node_t *copy = node_dup(a);
    a->link = link;
    a->next = next;
    eval_attribute(copy);
    vhdl_node_t *text = attr_parameter(copy);
    set_attr_parameter(copy, nullptr);
    node_dispose(copy);
    long bits = 0;
    for (vhdl_node_t *e = text; e; e = e->next)
        if (e->kind == KIND_CONSTANT_NODE)
            bits += (long)const_node_high(e) + 1;
    int char_bits = std_type_character() ? width_type(std_type_character()) : 8;
    *length = char_bits > 0 ? bits / char_bits : 0;
    if (!text)
        text = string_constant("", attr);
    return text;
}

// ---------------------------------------------------------------------------
// Default initial values
// ---------------------------------------------------------------------------

vhdl_node_t *default_left_attribute(vhdl_symbol_t *type)
{
    if (!type)
        vhdl_internal("No type for variable make init value", nullptr);
    vhdl_node_t *prefix = node_create(KIND_TYPE, "", 0);
    set_type_mark_type(prefix, type);
    vhdl_node_t *n = node_create(KIND_ATTRIBUTE, "", 0);
    set_attr_prefix(n, prefix);
    vhdl_symbol_t *left = front().attribute_name_scope ? symbol_lookup(front().attribute_name_scope, "left", 0) : nullptr;
    set_attr_code(n, left ? left->kind : ATTR_LEFT);
    return n;
}

namespace {

struct element_list_t {
    std::vector<vhdl_symbol_t *> elements;
};

int collect_element(char *, vhdl_symbol_t *element, void *arg)
{
    if (element->kind == KIND_RECORD_ELEMENT)
        static_cast<element_list_t *>(arg)->elements.push_back(element);
    return 0;
}

// The elements of a record in declaration order.
std::vector<vhdl_symbol_t *> record_elements(vhdl_symbol_t *type)
{
    element_list_t list;
    if (type_record_scope(type))
        symbol_table_foreach(type_record_scope(type), collect_element, &list);
    std::stable_sort(list.elements.begin(), list.elements.end(),
                     [](const vhdl_symbol_t *a, const vhdl_symbol_t *b) { return a->position < b->position; });
    return list.elements;
}

vhdl_node_t *null_array(vhdl_symbol_t *type, const vhdl_node_t *at)
{
    vhdl_node_t *marker = at ? node_new_at(KIND_STATIC_VALUE, at) : node_create(KIND_STATIC_VALUE, "", 0);
    set_static_value_type(marker, type);
    return marker;
}

// A chain built at its end: appending costs the length of the piece, not
// of the chain so far.
struct chain_builder_t {
    vhdl_node_t *head = nullptr;
    vhdl_node_t *tail = nullptr;
    void add(vhdl_node_t *piece)
    {
        if (!piece)
            return;
        if (!head)
            head = piece;
        else
            tail->next = piece;
        tail = piece;
        while (tail->next)
            tail = tail->next;
    }
};

// The same along the link word.
struct link_builder_t {
    vhdl_node_t *head = nullptr;
    vhdl_node_t *tail = nullptr;
    void add(vhdl_node_t *piece)
    {
        if (!piece)
            return;
        if (!head)
            head = piece;
        else
            tail->link = piece;
        tail = piece;
        while (tail->link)
            tail = tail->link;
    }
};

} // namespace

vhdl_node_t *width_var_init(vhdl_symbol_t *type)
{
    if (!type)
        vhdl_internal("No type symbol in width_var_init()", nullptr);
    switch (type_class(type)) {
    case CLASS_RECORD: {
        // Element positions are declaration sequence numbers: their order
        // is the record's order.
        chain_builder_t chain;
        for (vhdl_symbol_t *e : record_elements(type)) {
            vhdl_symbol_t *et = object_type(e);
            if (!et)
                vhdl_internal("Elaborating record declaration", nullptr);
            chain.add(width_var_init(et));
        }
        return chain.head;
    }
    case CLASS_ARRAY: {
        vhdl_symbol_t *index = type_index_subtype(type);
        if (!index)
            vhdl_internal("var_init() missing array index", nullptr);
        if (is_uncons(type))
            return node_bit_const(0, nullptr);
        if (range_is_null(index) && type_class(index) != CLASS_ENUMERATED)
            return null_array(type, nullptr);
        long low = type_index_low(index), high = type_index_high(index);
        if (high < low)
            return null_array(type, nullptr);
        vhdl_node_t *element = width_var_init(type_element(type));
        vhdl_node_t *chain = nullptr, *tail = nullptr;
        for (long i = low; i <= high; i++) {
            vhdl_node_t *copy = node_dup(element);
            if (!copy)
                break;
            node_chain_append(chain, tail, copy);
        }
        node_dispose(element);
        return chain;
    }
    case CLASS_ENUMERATED: case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING:
        return default_left_attribute(type);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Aggregates
// ---------------------------------------------------------------------------

namespace {

bool is_others(const vhdl_node_t *choice) { return choice && choice->kind == KIND_OTHERS_CHOICE; }

// The last association whose first choice is others.
vhdl_node_t *others_association(vhdl_node_t *associations)
{
    vhdl_node_t *found = nullptr;
    for (vhdl_node_t *a = associations; a; a = a->link)
        if (a->kind == TOK_ARROW && is_others(assoc_formal(a)))
            found = a;
    return found;
}

// The value an association supplies (a positional element is its own value).
const vhdl_node_t *association_value(const vhdl_node_t *a) { return a->kind == TOK_ARROW ? assoc_actual(a) : a; }
const vhdl_node_t *association_choices(const vhdl_node_t *a) { return a->kind == TOK_ARROW ? assoc_formal(a) : nullptr; }

long range_low(const vhdl_node_t *r)
{
    vhdl_node_t *bound = range_direction(r) == TOK_DOWNTO ? range_right(r) : range_left(r);
    return static_int_value(bound, 1);
}

long range_high(const vhdl_node_t *r)
{
    vhdl_node_t *bound = range_direction(r) == TOK_DOWNTO ? range_left(r) : range_right(r);
    return static_int_value(bound, 1);
}

// A string literal with no character: the parser gives it a single NUL
// element, which no written string can hold.
bool is_empty_string(const vhdl_node_t *aggregate)
{
    const vhdl_node_t *only = aggregate_associations(aggregate);
    if (!only || only->link)
        return false;
    const vhdl_node_t *v = association_value(only);
    const vhdl_symbol_t *s = v && v->kind == KIND_STATE ? state_symbol(v) : nullptr;
    const char *name = s ? s->name : v ? node_name(v) : nullptr;
    return name && ident_compare_nocase(name, "NUL") == 0;
}

[[noreturn]] void untyped_aggregate(vhdl_node_t *aggregate)
{
    int form = (int)aggregate_source(aggregate);
    vhdl_fatal(form == 1   ? message_number<0>(225)
               : form == 2 ? message_number<0>(226)
                           : message_number<0>(224),
               aggregate);
}

} // namespace

namespace {

// Whether an association supplies one element only: its one choice is a
// single index (a positional element has one once normalised).
bool supplies_one_element(const vhdl_node_t *association)
{
    const vhdl_node_t *c = association->kind == TOK_ARROW ? assoc_formal(association) : nullptr;
    return c && !c->link && !c->next && c->kind == KIND_CONSTANT_NODE;
}

// Whether a copy of the value would be its exact replica; a lone constant,
// what most elements are by now, is one without a walk.
bool copies_exactly(const vhdl_node_t *value)
{
    if (value->kind == KIND_CONSTANT_NODE && !value->next && !value->link)
        return !front().node_fixed_position;
    return node_dup_is_replica(value);
}

// A plain one-bit constant: extended to one bit it is itself.
bool is_plain_one_bit(const vhdl_node_t *value)
{
    return value->kind == KIND_CONSTANT_NODE && !value->next && !value->link && const_node_mark(value) == 0 &&
           const_node_high(value) <= 0;
}

// The value an association gives one element, as a chain of its own. The
// value of an association that supplies no other element is taken instead
// of copied when the copy would be its exact replica: a long aggregate then
// does not copy each of its elements once more. When the elements are
// folded as they are made, a plain bit of a one-bit element type is not
// wrapped in the extension that folding would undo at once.
vhdl_node_t *element_value(vhdl_node_t *association, vhdl_symbol_t *element_type, bool folded = false)
{
    vhdl_node_t *value = nullptr;
    vhdl_node_t *actual = association->kind == TOK_ARROW ? assoc_actual(association) : nullptr;
    if (actual && supplies_one_element(association) && copies_exactly(actual)) {
        set_assoc_actual(association, actual->link);
        actual->link = nullptr;
        value = actual;
    } else {
        value = node_dup(association_value(association));
        if (value) {
            node_dispose(value->link);
            value->link = nullptr;
        }
    }
    int width;
    if (value && is_scalar_class(type_class(element_type)) && !width_is_enum_enc(element_type, &width)) {
        int bits = width_type(element_type);
        if (folded && bits == 1 && is_plain_one_bit(value))
            return value;
        vhdl_node_t *size = node_int_const(bits, value);
        // The extension is no operator a design can name: it has no
        // candidates to look up.
        vhdl_node_t *extended = node_new_at(KIND_ZXT, nullptr);
        set_binary_left(extended, value);
        set_binary_right(extended, size);
        value = extended;
    }
    return value;
}

} // namespace

void aggregate_encoded_choices(vhdl_node_t *aggregate)
{
    vhdl_symbol_t *type = unary_type(aggregate);
    if (type_class(type) != CLASS_ARRAY)
        return;
    vhdl_symbol_t *index = type_index_subtype(type);
    enum_encoding_t *codes = is_type(index) ? width_enum_encoding(base_of(index)) : nullptr;
    if (!codes)
        return;
    bool one_hot = width_is_one_hot(base_of(index));
    auto code_of = [&](long position, const vhdl_node_t *at) {
        vhdl_node_t *value = node_typed_const(position, base_of(index), at);
        vhdl_node_t *bits = width_get_enum_enc(base_of(index), value);
        return one_hot ? one_hot_position(bits) : pack_const_bits(bits);
    };
    for (vhdl_node_t *a = aggregate_associations(aggregate); a; a = a->link) {
        if (a->kind != TOK_ARROW)
            continue;
        link_builder_t choices;
        for (vhdl_node_t *c = assoc_formal(a); c; c = c->link) {
            if (c->kind == KIND_CONSTANT_NODE && !c->next && const_node_mark(c) == 0) {
                choices.add(code_of((long)(int32_t)const_node_bits(c), c));
            } else if (c->kind == KIND_RANGE) {
                long lo = range_low(c), hi = range_high(c);
                for (long p = lo; p <= hi; p++)
                    choices.add(code_of(p, c));
            } else {
                vhdl_node_t *copy = node_dup(c);
                node_dispose(copy->link);
                copy->link = nullptr;
                choices.add(copy);
            }
        }
        node_dispose(assoc_formal(a));
        set_assoc_formal(a, choices.head);
    }
    // Codes no literal of the index has (codes the encoding leaves unused,
    // or the literals of the base outside a subtype) are filled with the
    // element's default value.
    vhdl_symbol_t *base = base_of(index);
    bool part_of_base = type_low(index) > type_low(base) || type_high(index) < type_high(base);
    bool unused_codes = !one_hot && type_high(base) < type_index_high(index);
    if (!others_association(aggregate_associations(aggregate)) && (part_of_base || unused_codes)) {
        vhdl_node_t *others = node_new_binary(node_new_at(KIND_OTHERS_CHOICE, aggregate), TOK_ARROW,
                                              width_var_init(type_element(type)));
        set_aggregate_associations(aggregate, node_append(aggregate_associations(aggregate), others));
    }
    if (one_hot)
        return;
    // Associations chosen by metalogic codes select nothing.
    vhdl_node_t **at = &aggregate_associations_slot(aggregate);
    while (*at) {
        vhdl_node_t *a = *at;
        const vhdl_node_t *c = association_choices(a);
        bool drop = c && (c->kind == KIND_TRISTATE ||
                          (c->kind == KIND_CONSTANT_NODE && const_node_mark(c) != 0));
        if (drop) {
            *at = a->link;
            a->link = nullptr;
            node_dispose(a);
        } else {
            at = &a->link;
        }
    }
}

vhdl_node_t *eval_aggregate(vhdl_node_t *aggregate, vhdl_node_t *(*each)(vhdl_node_t *))
{
    if (aggregate_evaluated(aggregate)) {
        vhdl_node_t *done = aggregate_associations(aggregate);
        set_aggregate_associations(aggregate, nullptr);
        return done;
    }
    set_aggregate_evaluated(aggregate, 1);
    vhdl_symbol_t *type = unary_type(aggregate);
    if (!is_type(type))
        untyped_aggregate(aggregate);
    chain_builder_t chain;
    // Each node of an element's value through `each` as it is made: a long
    // aggregate then never holds every element's unfolded value at once.
    auto add_element = [&](vhdl_node_t *value) {
        if (!each) {
            chain.add(value);
            return;
        }
        for (vhdl_node_t *e = value; e;) {
            vhdl_node_t *next = e->next;
            e->next = nullptr;
            chain.add(each(e));
            e = next;
        }
    };

    if (type_class(type) == CLASS_RECORD) {
        vhdl_node_t *associations = aggregate_associations(aggregate);
        vhdl_node_t *others = others_association(associations);
        std::vector<vhdl_symbol_t *> elements = record_elements(type);
        for (size_t k = 0; k < elements.size(); k++) {
            vhdl_symbol_t *e = elements[k];
            vhdl_node_t *supplier = nullptr;
            size_t position = 0;
            for (vhdl_node_t *a = associations; a && !supplier; a = a->link, position++) {
                const vhdl_node_t *choices = association_choices(a);
                if (!choices) {
                    // Positional: the k-th association is the k-th element.
                    if (position == k)
                        supplier = a;
                    continue;
                }
                for (const vhdl_node_t *c = choices; c; c = c->link) {
                    if (c->kind == KIND_RANGE)
                        vhdl_internal("Range illegal in record aggregate", c);
                    if (is_others(c))
                        continue;
                    const char *name = node_name(c);
                    if (name && ident_compare(name, e->name) == 0) {
                        supplier = a;
                        break;
                    }
                }
            }
            if (!supplier)
                supplier = others;
            if (!supplier)
                vhdl_fatal(451, aggregate);
            vhdl_node_t *value = element_value(supplier, object_type(e));
            // One aggregate may supply several elements (others, a | b)
            // whose array subtypes differ in length: the analysis typed it
            // by one of them, each copy takes its own element's subtype.
            vhdl_symbol_t *et = object_type(e);
            if (value && value->kind == KIND_AGGREGATE && is_type(unary_type(value)) && is_type(et) &&
                unary_type(value) != et && type_class(et) == CLASS_ARRAY && !is_uncons(et) &&
                type_class(unary_type(value)) == CLASS_ARRAY && base_of(unary_type(value)) == base_of(et))
                set_unary_type(value, et);
            chain.add(value);
        }
        // Passed on once every element has its supplier, as for arrays.
        vhdl_node_t *values = chain.head;
        chain = chain_builder_t{};
        add_element(values);
    } else {
        vhdl_symbol_t *index = type_index_subtype(type);
        vhdl_symbol_t *element_type = type_element(type);
        if (!is_type(index))
            vhdl_internal("var_init() missing array index", aggregate);
        // The choice checks run once; the choices are evaluated in any case
        // (evaluating a constant leaves it as it is).
        if (!aggregate_checked(aggregate)) {
            set_aggregate_checked(aggregate, 1);
            check_array_aggregate(aggregate);
        }
        for (vhdl_node_t *a = aggregate_associations(aggregate); a; a = a->link) {
            if (a->kind != TOK_ARROW || !assoc_formal(a))
                continue;
            link_builder_t evaluated;
            for (vhdl_node_t *c = assoc_formal(a); c;) {
                vhdl_node_t *next = c->link;
                c->link = nullptr;
                vhdl_node_t *v = is_others(c) ? c : eval_static_expanded(c, 1);
                if (v)
                    v->link = nullptr;
                evaluated.add(v);
                c = next;
            }
            set_assoc_formal(a, evaluated.head);
        }
        vhdl_node_t *first = aggregate_associations(aggregate);
        if (first && !first->link && first->kind == TOK_ARROW) {
            const vhdl_node_t *r = assoc_formal(first);
            if (r && r->kind == KIND_RANGE && !r->link &&
                const_range_is_null(range_left(r), (int)range_direction(r), range_right(r))) {
                node_clear_payload(aggregate);
                aggregate->kind = KIND_STATIC_VALUE;
                set_static_value_type(aggregate, type);
                return nullptr;
            }
        }
        // The empty string ("") is held as one NUL character; of a null
        // type it has no value at all, like a null-range aggregate.
        if (aggregate_source(aggregate) == 1 && range_is_null(index) && type_class(index) != CLASS_ENUMERATED &&
            is_empty_string(aggregate)) {
            node_clear_payload(aggregate);
            aggregate->kind = KIND_STATIC_VALUE;
            set_static_value_type(aggregate, type);
            return nullptr;
        }
        aggregate_encoded_choices(aggregate);
        vhdl_node_t *associations = aggregate_associations(aggregate);
        vhdl_node_t *others = others_association(associations);
        long low = type_index_low(index), high = type_index_high(index);
        int form = (int)aggregate_source(aggregate);
        bool null_range = range_is_null(index) && type_class(index) != CLASS_ENUMERATED;
        if (null_range && form != 0)
            high = low;
        else if (null_range)
            high = low - 1;
        // Each element takes its value from the first association that
        // covers it (positional elements run from the left bound towards
        // the right), else from others. The associations are walked once,
        // each filling the elements still open, so that a long aggregate
        // costs its length and not its square.
        long count = high - low + 1;
        size_t size = count > 0 ? (size_t)count : 0;
        std::vector<vhdl_node_t *> suppliers(size, nullptr);
        // open[k]: the lowest element at or above k still without a
        // supplier (size when none), with the paths halved as it is read.
        std::vector<size_t> open(size + 1);
        for (size_t k = 0; k <= size; k++)
            open[k] = k;
        auto first_open = [&](size_t k) {
            while (open[k] != k) {
                open[k] = open[open[k]];
                k = open[k];
            }
            return k;
        };
        size_t unfilled = size;
        auto take = [&](long i, vhdl_node_t *a) {
            size_t k = (size_t)(i - low);
            if (!suppliers[k]) {
                suppliers[k] = a;
                open[k] = k + 1;
                unfilled--;
            }
        };
        long position = 0;
        for (vhdl_node_t *a = associations; a && unfilled; a = a->link, position++) {
            const vhdl_node_t *choices = association_choices(a);
            if (!choices) {
                long at = ascending(index) ? low + position : low + (count - 1 - position);
                if (low <= at && at <= high)
                    take(at, a);
                continue;
            }
            for (const vhdl_node_t *c = choices; c && unfilled; c = c->link) {
                if (is_others(c))
                    continue;
                if (c->kind == KIND_RANGE) {
                    long lo = std::max(range_low(c), low), hi = std::min(range_high(c), high);
                    if (lo > hi)
                        continue;
                    for (size_t k = first_open((size_t)(lo - low)); k <= (size_t)(hi - low);
                         k = first_open(k + 1))
                        take(low + (long)k, a);
                } else if (c->kind == KIND_CONSTANT_NODE && !c->next) {
                    long v = (long)(int32_t)const_node_bits(c);
                    if (low <= v && v <= high)
                        take(v, a);
                }
            }
        }
        if (!others)
            for (size_t k = 0; k < size; k++)
                if (!suppliers[k])
                    vhdl_fatal(452, aggregate);
        for (size_t k = 0; k < size; k++)
            add_element(element_value(suppliers[k] ? suppliers[k] : others, element_type, each != nullptr));
    }
    node_dispose(aggregate_associations(aggregate));
    set_aggregate_associations(aggregate, nullptr);
    set_aggregate_high_bit(aggregate, width_type(type) - 1);
    return chain.head;
}

// ---------------------------------------------------------------------------
// User attributes
// ---------------------------------------------------------------------------

vhdl_node_t *attribute_value(attribute_cell_t *cells, const char *name, vhdl_symbol_t *type)
{
    for (attribute_cell_t *c = cells; c; c = c->next) {
        vhdl_symbol_t *a = c->attribute;
        if (!a || !a->name || ident_compare(a->name, name) != 0)
            continue;
        if (type && attribute_type(a) != type)
            continue;
        return node_dup(c->value);
    }
    return nullptr;
}

bool attribute_true(attribute_cell_t *cells, const char *name)
{
    vhdl_node_t *v = attribute_value(cells, name, nullptr);
    if (!v)
        return false;
    vhdl_node_t *lowered = lower_expression(v, 0);
    bool on = lowered && lowered->kind == KIND_CONSTANT_NODE && (const_node_bits(lowered) & 1);
    node_dispose(lowered);
    return on;
}

bool has_attribute(attribute_cell_t *cells, const char *name)
{
    for (attribute_cell_t *c = cells; c; c = c->next)
        if (c->attribute && ident_compare(c->attribute->name, name) == 0)
            return true;
    return false;
}
