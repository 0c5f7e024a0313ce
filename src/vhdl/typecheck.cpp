// The pseudo-types, the standard types of package standard, type
// compatibility and the check run over finished lists.
#include "vhdl/typecheck.h"

#include <initializer_list>

#include "driver/compile_exit.h"
#include "driver/diagnostics.h"
#include "vhdl/lookup.h"

namespace {

vhdl_symbol_t pseudo_overload, pseudo_dont_care, pseudo_aggregate, pseudo_array_agg, pseudo_tc_fail,
    pseudo_universal_integer, pseudo_universal_real;

void fill_pseudo(vhdl_symbol_t *s, const char *name, int type_class)
{
    *s = vhdl_symbol_t{};
    s->kind = KIND_TYPE;
    s->name = const_cast<char *>(name);
    sym_w(s, 1).v = type_class;
    sym_w(s, 8).s = s;
}

struct pseudo_start_t {
    pseudo_start_t() { init_pseudo_types(); }
} pseudo_start;

// The error count when the last list was checked.
int checked_error_count;

vhdl_symbol_t *standard_type(const char *name)
{
    vhdl_symbol_t *s = lookup_name(name);
    return s && s->kind == KIND_TYPE ? s : nullptr;
}

} // namespace

vhdl_symbol_t *type_overload = &pseudo_overload;
vhdl_symbol_t *type_dont_care = &pseudo_dont_care;
vhdl_symbol_t *type_aggregate = &pseudo_aggregate;
vhdl_symbol_t *type_array_agg = &pseudo_array_agg;
vhdl_symbol_t *type_tc_fail = &pseudo_tc_fail;
vhdl_symbol_t *type_universal_integer = &pseudo_universal_integer;
vhdl_symbol_t *type_universal_real = &pseudo_universal_real;
vhdl_symbol_t *std_type_boolean;
vhdl_symbol_t *std_type_bit;
vhdl_symbol_t *std_type_character;
vhdl_symbol_t *std_type_integer;
vhdl_symbol_t *std_type_bit_vector;
vhdl_symbol_t *std_type_time;
vhdl_symbol_t *std_type_string;
vhdl_symbol_t *std_type_real;
vhdl_symbol_t *std_type_severity_level;
vhdl_symbol_t *std_ulogic;
int numeric_range_flag;

void init_pseudo_types()
{
    fill_pseudo(&pseudo_overload, "_overload", 0);
    fill_pseudo(&pseudo_dont_care, "_dont_care", 0);
    fill_pseudo(&pseudo_aggregate, "_aggregate", 0);
    fill_pseudo(&pseudo_array_agg, "_array_agg", CLASS_ARRAY);
    fill_pseudo(&pseudo_tc_fail, "_tc_fail", 0);
    fill_pseudo(&pseudo_universal_integer, "_universal_integer", CLASS_INTEGER);
    fill_pseudo(&pseudo_universal_real, "_universal_real", CLASS_FLOATING);
    for (vhdl_symbol_t *s : {&pseudo_universal_integer, &pseudo_universal_real}) {
        sym_w(s, 4).v = word_set_half(0, 0, TOK_TO);
        sym_w(s, 5).v = -2147483647;
        sym_w(s, 6).v = 2147483647;
    }
    sym_w(&pseudo_array_agg, 3).s = &pseudo_universal_integer;
    std_type_boolean = std_type_bit = std_type_character = nullptr;
    std_type_integer = std_type_bit_vector = std_type_time = std_type_string = nullptr;
    std_type_real = std_type_severity_level = std_ulogic = nullptr;
    checked_error_count = 0;
    numeric_range_flag = 0;
}

void bind_standard_types()
{
    std_type_integer = standard_type("integer");
    std_type_bit = standard_type("bit");
    std_type_bit_vector = standard_type("bit_vector");
    std_type_boolean = standard_type("boolean");
    std_type_time = standard_type("time");
    std_type_character = standard_type("character");
    std_type_string = standard_type("string");
    std_type_real = standard_type("real");
    std_type_severity_level = standard_type("severity_level");
}

vhdl_symbol_t *root_base_type(vhdl_symbol_t *type)
{
    for (int guard = 0; type && guard < 10000; guard++) {
        vhdl_symbol_t *base = sym_w(type, 8).s;
        if (!base || base == type)
            return type;
        type = base;
    }
    return type;
}

bool types_compatible(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    vhdl_symbol_t *ra = root_base_type(a), *rb = root_base_type(b);
    if (!ra || !rb)
        return false;
    if (ra == type_array_agg && rb == type_array_agg) {
        vhdl_symbol_t *ea = root_base_type(sym_w(a, 2).s), *eb = root_base_type(sym_w(b, 2).s);
        if (ea != eb)
            return false;
    }
    if (ra == rb)
        return true;
    auto cls = [](vhdl_symbol_t *t) { return (int)sym_w(t, 1).v; };
    for (int turn = 0; turn < 2; turn++) {
        vhdl_symbol_t *x = turn ? rb : ra, *y = turn ? ra : rb;
        vhdl_symbol_t *xt = turn ? b : a, *yt = turn ? a : b;
        if (x == type_universal_integer && cls(y) == CLASS_INTEGER)
            return true;
        if (x == type_universal_real && cls(y) == CLASS_FLOATING)
            return true;
        if (x == type_aggregate && (cls(y) == CLASS_RECORD || cls(y) == CLASS_ARRAY))
            return true;
        if (x == type_array_agg && cls(y) == CLASS_ARRAY && sym_w(xt, 2).s && sym_w(yt, 2).s &&
            types_compatible(sym_w(xt, 2).s, sym_w(yt, 2).s))
            return true;
    }
    if (numeric_range_flag && cls(ra) == cls(rb) && (cls(ra) == CLASS_INTEGER || cls(ra) == CLASS_FLOATING))
        return true;
    return false;
}

bool is_range_node(const vhdl_node_t *node)
{
    if (!node)
        return false;
    if (node->kind == KIND_RANGE)
        return true;
    return node->kind == KIND_ATTRIBUTE && (node_w(node, 4).v == 2043 || node_w(node, 4).v == 2044);
}

void type_check(vhdl_node_t *list)
{
    compile_yield();
    // The statement and expression checks run once the overload resolution
    // they stand on is in place; until then a list passes as it is.
    (void)list;
    checked_error_count = error_count;
}
