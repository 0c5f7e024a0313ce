// Out-of-line bodies of the helpers declared in standard_stub.h.
#include "standard_stub.h"

namespace vhdl_test {

// The last argument 1 enters the name if it is missing, whereas declare_literals passes 0 to look
// without creating. A name already present gets its kind overwritten.
vhdl_symbol_t *declare(vhdl_scope_t *scope, const char *name, int kind)
{
    vhdl_symbol_t *s = symbol_lookup(scope, name, 1);
    s->kind = kind;
    return s;
}

// The type is made its own base, as none of these types is set up as a subtype of another.
vhdl_symbol_t *declare_type_symbol(vhdl_scope_t *scope, const char *name, int type_class)
{
    vhdl_symbol_t *t = declare(scope, name, KIND_TYPE);
    set_type_class_code(t, type_class);
    set_type_base(t, t);
    return t;
}

// The direction is always TO, so left is the low bound.
void set_bounds(vhdl_symbol_t *type, long left, long right)
{
    set_type_halves(type, word_set_half(0, 0, TOK_TO));
    set_type_left(type, left);
    set_type_right(type, right);
}

// Positions count up from 0 in list order and become the type's bounds: "note" to "failure" get 0
// to 3. An empty list would give the null range 0 to -1.
void declare_literals(vhdl_scope_t *scope, vhdl_symbol_t *type, std::vector<const char *> names)
{
    int position = 0;
    for (const char *name : names) {
        vhdl_symbol_t *existing = symbol_lookup(scope, name, 0);
        vhdl_symbol_t *lit;
        if (existing) {
            // A second literal of the same name is a homonym of the first,
            // kept in the table under a name of its own.
            std::string hidden = std::string("$$") + type->name + "$" + name;
            lit = symbol_lookup(scope, hidden.c_str(), 1);
            // The hidden name stays the table's key (a name in normal form
            // is its own key): the literal shows the plain one.
            lit->name = dup_string(name);
            // The new literal goes in directly behind the first one, which stays the head of the
            // chain that a lookup of the plain name finds.
            lit->homonym = existing->homonym;
            existing->homonym = lit;
        } else {
            lit = symbol_lookup(scope, name, 1);
        }
        lit->kind = KIND_ENUMERATION_LITERAL;
        lit->position = position++;
        set_object_type(lit, type);
    }
    set_bounds(type, 0, position - 1);
}

vhdl_scope_t *make_standard()
{
    vhdl_scope_t *std = symbol_table_create();
    // Declared before character, so bit owns the plain names '0' and '1' and the character
    // literals become their homonyms.
    vhdl_symbol_t *bit = declare_type_symbol(std, "bit", CLASS_ENUMERATED);
    declare_literals(std, bit, {"'0'", "'1'"});
    vhdl_symbol_t *boolean = declare_type_symbol(std, "boolean", CLASS_ENUMERATED);
    declare_literals(std, boolean, {"false", "true"});
    vhdl_symbol_t *character = declare_type_symbol(std, "character", CLASS_ENUMERATED);
    // NUL and the printable characters, so that string literals resolve.
    static std::vector<std::string> characters;
    // Filled on the first call and reused later; being static, it also keeps the pointers taken
    // below valid after the return.
    if (characters.empty()) {
        characters.push_back("NUL");
        // With NUL at position 0 the space gets 1 and 'A' (65) gets 34, so positions are not
        // character codes.
        for (int c = 32; c < 127; c++)
            characters.push_back(std::string("'") + (char)c + "'");
    }
    std::vector<const char *> character_names;
    for (const std::string &c : characters)
        character_names.push_back(c.c_str());
    declare_literals(std, character, character_names);
    vhdl_symbol_t *severity = declare_type_symbol(std, "severity_level", CLASS_ENUMERATED);
    declare_literals(std, severity, {"note", "warning", "error", "failure"});
    // Indexed in step with the names in the loop below. The lowest bound is a subtraction because
    // 2147483648 does not fit a 32-bit long.
    const long low_bounds[] = {-2147483647L - 1, 0, 1};
    int which = 0;
    for (const char *name : {"integer", "natural", "positive"})
        set_bounds(declare_type_symbol(std, name, CLASS_INTEGER), low_bounds[which++], 2147483647L);
    set_bounds(declare_type_symbol(std, "real", CLASS_FLOATING), -2147483647L, 2147483647L);
    vhdl_symbol_t *time = declare_type_symbol(std, "time", CLASS_PHYSICAL);
    for (const char *unit : {"fs", "ps", "ns", "us", "ms", "sec", "min", "hr"})
        unit_type_slot(declare(std, unit, KIND_PHYSICAL_UNIT)) = time;
    for (const char *name : {"bit_vector", "string"}) {
        vhdl_symbol_t *a = declare_type_symbol(std, name, CLASS_ARRAY);
        // The first letter tells the two names apart: bit_vector holds bit, string holds
        // character.
        set_type_element(a, name[0] == 'b' ? bit : character);
    }
    // These are shared settings, so a later call points them at the types of its own new table.
    std_type_bit() = bit;
    std_type_boolean() = boolean;
    std_type_character() = character;
    return std;
}

} // namespace vhdl_test
