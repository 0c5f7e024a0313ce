// Token and kind codes: the fixed name tables and their lookup.
#include "vhdl/ir/tokens.h"

#include <cstring>
#include <string>

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"

// Maps numeric token, kind and attribute codes to the text that stands for them, through fixed
// tables built into the program. At compile time name_index_t inverts three of the tables into one
// array indexed by code, so token_name answers with a bounds check and an array read instead of a
// search. The operator table is not part of that array. The remaining functions classify a code by
// its numeric range, and set or read the token trace flag kept in the front record.
constexpr token_name_t kind_name_table[] = {
    {"ABS", TOK_ABS},
    {"ACCESS", 294},
    {"AFTER", 295},
    {"ALIAS", 296},
    {"ALL", 297},
    {"AND", TOK_AND},
    {"ARCHITECTURE", 299},
    {"ARRAY", 300},
    {"ASSERT", 301},
    {"ATTRIBUTE", 302},
    {"BEGIN", 303},
    {"BLOCK", 304},
    {"BODY", 305},
    {"BUFFER", 306},
    {"BUS", TOK_BUS},
    {"CASE", 308},
    {"COMPONENT", 309},
    {"CONFIGURATION", 310},
    {"CONSTANT", 311},
    {"DISCONNECT", 312},
    {"DOWNTO", TOK_DOWNTO},
    {"ELSE", 314},
    {"ELSIF", 315},
    {"END", 316},
    {"ENTITY", 317},
    {"EXIT", 318},
    {"FILE", TOK_FILE},
    {"FOR", 320},
    {"FUNCTION", TOK_FUNCTION},
    {"GENERATE", 322},
    {"GENERIC", 323},
    {"GUARDED", TOK_GUARDED},
    {"IF", 325},
    {"IN", TOK_IN},
    {"INOUT", TOK_INOUT},
    {"IS", 328},
    {"LABEL", 329},
    {"LIBRARY", 330},
    {"LINKAGE", 331},
    {"LOOP", 332},
    {"MAP", 333},
    {"MOD", TOK_MOD},
    {"NAND", TOK_NAND},
    {"NEW", 336},
    {"NEXT", 337},
    {"NOR", TOK_NOR},
    {"NOT", TOK_NOT},
    {"NULL", 340},
    {"OF", 341},
    {"ON", 342},
    {"OPEN", 343},
    {"OR", TOK_OR},
    {"OTHERS", 345},
    {"OUT", 346},
    {"PACKAGE", 347},
    {"PORT", 348},
    {"PROCEDURE", TOK_PROCEDURE},
    {"PROCESS", 350},
    {"RANGE", 351},
    {"RECORD", 352},
    {"REGISTER", TOK_REGISTER},
    {"REM", TOK_REM},
    {"REPORT", 355},
    {"RETURN", 356},
    {"SELECT", 357},
    {"SEVERITY", 358},
    {"SIGNAL", 359},
    {"SUBTYPE", 360},
    {"THEN", 361},
    {"TO", TOK_TO},
    {"TRANSPORT", 363},
    {"TYPE", 364},
    {"UNITS", 365},
    {"UNTIL", 366},
    {"USE", 367},
    {"VARIABLE", 368},
    {"WAIT", 369},
    {"WHEN", 370},
    {"WHILE", 371},
    {"WITH", 372},
    {"XOR", TOK_XOR},
    {"POSPONED", TOK_POSPONED},
    {"PURE", TOK_PURE},
    {"IMPURE", TOK_IMPURE},
    {"SHARED", 377},
    {"GROUP", 378},
    {"LITERAL", 379},
    {"XNOR", TOK_XNOR},
    {"REJECT", 381},
    {"INERTIAL", 382},
    {"UNAFFECTED", 383},
    {"SLL", TOK_SLL},
    {"SRL", TOK_SRL},
    {"SLA", TOK_SLA},
    {"SRA", TOK_SRA},
    {"ROL", TOK_ROL},
    {"ROR", TOK_ROR},
    {"!Identifier", TOK_IDENTIFIER},
    {"!Decimal Integer", TOK_DECIMAL_INTEGER},
    {"!Decimal Real", TOK_DECIMAL_REAL},
    {"!Character", TOK_CHARACTER},
    {"!String", TOK_STRING},
    {"!Bit String", TOK_BIT_STRING_B},
    {"!Operator Symbol", TOK_OPERATOR_SYMBOL},
    {"!STATE", KIND_STATE},
    {"!Constant", KIND_CONSTANT_NODE},
    {"!Alias", KIND_ALIAS},
    {"!ZXT", KIND_ZXT},
    {"!SXT", KIND_SXT},
    {"!ANDR", KIND_ANDR},
    {"!ORR", KIND_ORR},
    {"!NOT", KIND_NOT},
    {"!return", KIND_RETURN},
    {"!ABS", KIND_ABS},
    {"!Map", KIND_MAP},
    {"+", KIND_UPLUS},
    {"-", KIND_UMINUS},
    {"!array_index", KIND_ARRAY_INDEX},
    {"!FCALL", KIND_FCALL},
    {"!WHEN", KIND_WHEN},
    {"!DC_CASE", KIND_DC_CASE},
    {"!AND", KIND_AND},
    {"!OR", KIND_OR},
    {"!NAND", KIND_NAND},
    {"!NOR", KIND_NOR},
    {"!Range", KIND_RANGE},
    {"!INDEX", KIND_INDEX},
    {"!LEAVE", KIND_LEAVE},
    {"!Case Statement", KIND_CASE_STATEMENT},
    {"!Aggregate", KIND_AGGREGATE},
    {"!Undefined", KIND_UNDEFINED},
    {"!Wait", KIND_WAIT},
    {"!Qualified Expression", KIND_QUALIFIED_EXPRESSION},
    {"!Type Conversion", KIND_TYPE_CONVERSION},
    {"!Specification", KIND_SPECIFICATION},
    {"!Entity Aspect", KIND_ENTITY_ASPECT},
    {"!Block", KIND_BLOCK},
    {"!Process", KIND_PROCESS},
    {"!Selected Name", KIND_SELECTED_NAME},
    {"!Instance", KIND_INSTANCE},
    {"!Declaration", KIND_DECLARATION},
    {"!Array", KIND_ARRAY},
    {"!XOR", KIND_XOR},
    {"!MOD", KIND_MOD},
    {"!REM", KIND_REM},
    {"!Block Map", KIND_BLOCK_MAP},
    {"!XNOR", KIND_XNOR},
    {"!UNAFFECTED", KIND_UNAFFECTED},
    {"!Std_Match", KIND_STD_MATCH},
    {"!IF Statement", KIND_IF_STATEMENT},
    {"!Reverse", KIND_REVERSE},
    {"!Open", KIND_OPEN},
    {"!attribute", KIND_ATTRIBUTE},
    {"!TRISTATE", KIND_TRISTATE},
    {"!SL0", KIND_SL0},
    {"!SL0S", KIND_SL0S},
    {"!SR0", KIND_SR0},
    {"!SRS", KIND_SRS},
    {"!Combinational", KIND_COMBINATIONAL},
    {"!Record", CLASS_RECORD},
    {"!Array", CLASS_ARRAY},
    {"!Enumerated Type", CLASS_ENUMERATED},
    {"!Physical Type", CLASS_PHYSICAL},
    {"!buffer", MODE_BUFFER},
    {"!in", MODE_IN},
    {"!out", MODE_OUT},
    {"!inout", MODE_INOUT},
    {"!linkage", MODE_LINKAGE},
    {"!Record Element", KIND_RECORD_ELEMENT},
    {"!Enumeration Literal", KIND_ENUMERATION_LITERAL},
    {"!User Attribute", KIND_USER_ATTRIBUTE},
    {"!Group Template", KIND_GROUP_TEMPLATE},
    {"!Group", KIND_GROUP},
    {"!Generate Parameter", KIND_GENERATE_PARAMETER},
    {"!Loop Parameter", KIND_LOOP_PARAMETER},
    {"!Signal Parameter", KIND_SIGNAL_PARAMETER},
    {"!Constant Parameter", KIND_CONSTANT_PARAMETER},
    {"!Signal", KIND_SIGNAL},
    {"!Constant", KIND_CONSTANT},
    {"!Generic", KIND_GENERIC},
    {"!Variable", KIND_VARIABLE},
    {"!Type", KIND_TYPE},
    {"!Subprogram", KIND_SUBPROGRAM},
    {"!Label", KIND_LABEL},
    {"!Entity", KIND_ENTITY},
    {"!Architecture", KIND_ARCHITECTURE},
    {"!Library", KIND_LIBRARY},
    {"!Component", KIND_COMPONENT},
    {"!Package", KIND_PACKAGE},
    {"!Configuration", KIND_CONFIGURATION},
    {"!Physical Unit", KIND_PHYSICAL_UNIT},
    {"!Subtype", KIND_SUBTYPE},
};
// The count is written by hand and must follow the table. Too large a count makes fill read past
// the array, which the compiler rejects while it evaluates name_index_table; too small a count
// builds without complaint, but the last entries lose their names and print as "Undefined". The
// same holds for the delimiter and attribute counts.
constexpr int kind_name_table_size = 192;

// All two-character delimiters stand before the single characters, so a search from the top that
// matches prefixes meets "<=" before "<" and "**" before "*". Keep that order when adding an
// entry.
constexpr token_name_t delimiter_table[] = {
    {"=>", TOK_ARROW},
    {"<=", TOK_LE},
    {":=", TOK_ASSIGN},
    {"/=", TOK_NE},
    {">=", TOK_GE},
    {"<>", TOK_BOX},
    {"**", TOK_POWER},
    {":", TOK_COLON},
    {"=", TOK_EQ},
    {"<", TOK_LT},
    {">", TOK_GT},
    {",", TOK_COMMA},
    {";", TOK_SEMICOLON},
    {"&", TOK_AMPERSAND},
    {"(", TOK_LPAREN},
    {")", TOK_RPAREN},
    {"+", TOK_PLUS},
    {"-", TOK_MINUS},
    {"*", TOK_STAR},
    {"/", TOK_SLASH},
    {"|", TOK_BAR},
    {"!", TOK_BANG},
    {"'", TOK_TICK},
    {".", TOK_DOT},
    {"[", TOK_LBRACKET},
    {"]", TOK_RBRACKET},
};
constexpr int delimiter_table_size = 26;

// These names are in lower case, the form ident_normalize gives a name, while the reserved words
// above are in upper case. "_init" begins with an underscore, which a VHDL basic identifier cannot
// do, so it cannot clash with an attribute name declared that way.
constexpr token_name_t attribute_name_table[] = {
    {"base", ATTR_BASE},
    {"left", ATTR_LEFT},
    {"right", ATTR_RIGHT},
    {"high", ATTR_HIGH},
    {"low", ATTR_LOW},
    {"pos", ATTR_POS},
    {"val", ATTR_VAL},
    {"succ", ATTR_SUCC},
    {"pred", ATTR_PRED},
    {"leftof", ATTR_LEFTOF},
    {"rightof", ATTR_RIGHTOF},
    {"range", ATTR_RANGE},
    {"reverse_range", ATTR_REVERSE_RANGE},
    {"length", ATTR_LENGTH},
    {"delayed", ATTR_DELAYED},
    {"stable", ATTR_STABLE},
    {"quiet", ATTR_QUIET},
    {"transaction", ATTR_TRANSACTION},
    {"event", ATTR_EVENT},
    {"active", ATTR_ACTIVE},
    {"last_event", ATTR_LAST_EVENT},
    {"last_active", ATTR_LAST_ACTIVE},
    {"last_value", ATTR_LAST_VALUE},
    {"_init", ATTR_INIT},
    {"driving", ATTR_DRIVING},
    {"driving_value", ATTR_DRIVING_VALUE},
    {"ascending", ATTR_ASCENDING},
    {"image", ATTR_IMAGE},
    {"value", ATTR_VALUE},
    {"path_name", ATTR_PATH_NAME},
    {"instance_name", ATTR_INSTANCE_NAME},
    {"simple_name", ATTR_SIMPLE_NAME},
};
constexpr int attribute_name_table_size = 32;

// Word operators such as "and" and "mod" map to KIND_ codes here, not to the TOK_ codes that the
// reserved words "AND" and "MOD" have in kind_name_table. The shifts and rotates, and the
// operators written with symbols, keep their TOK_ codes.
constexpr token_name_t operator_function_table[] = {
    {"and", KIND_AND},
    {"or", KIND_OR},
    {"nand", KIND_NAND},
    {"nor", KIND_NOR},
    {"xnor", KIND_XNOR},
    {"xor", KIND_XOR},
    {"=", TOK_EQ},
    {"/=", TOK_NE},
    {"<", TOK_LT},
    {"<=", TOK_LE},
    {">", TOK_GT},
    {">=", TOK_GE},
    {"+", TOK_PLUS},
    {"-", TOK_MINUS},
    {"&", TOK_AMPERSAND},
    {"*", TOK_STAR},
    {"/", TOK_SLASH},
    {"mod", KIND_MOD},
    {"rem", KIND_REM},
    {"**", TOK_POWER},
    {"abs", KIND_ABS},
    {"not", KIND_NOT},
    {"sll", TOK_SLL},
    {"srl", TOK_SRL},
    {"sla", TOK_SLA},
    {"sra", TOK_SRA},
    {"rol", TOK_ROL},
    {"ror", TOK_ROR},
};
constexpr int operator_function_table_size = 28;

namespace {

// Names by code, from the tables in their search order.
struct name_index_t {
    // Codes run from 0 to 2199. An entry with a code of 2200 or more is left out by fill without
    // any message, so SIZE has to grow before such a code can have a name.
    enum { SIZE = 2200 };
    // A null entry means that no table names the code; both fill and token_name test for it.
    const char *names[SIZE] = {};
    constexpr name_index_t()
    {
        for (int i = 0; i < SIZE; i++)
            names[i] = nullptr;
        // The order of the three calls decides which name wins when tables share a code, because
        // fill keeps the name already there: kind names come first, then delimiters, then
        // attributes.
        fill(kind_name_table, kind_name_table_size, true);
        fill(delimiter_table, delimiter_table_size, false);
        fill(attribute_name_table, attribute_name_table_size, false);
    }
    // Kind names carry a leading "!" that is not printed; the delimiter "!"
    // is printed as it is.
    constexpr void fill(const token_name_t *table, int size, bool strip)
    {
        for (int i = 0; i < size; i++) {
            int code = table[i].code;
            // Within one table too the first entry for a code wins. The range test comes before
            // the read of names[code], so a code outside the array is skipped and not used as an
            // index.
            if (code >= 0 && code < SIZE && !names[code]) {
                const char *name = table[i].name;
                // Stripping moves the pointer one character into the same literal and copies
                // nothing: "!Signal" is stored as "Signal". A reserved word and a kind can
                // therefore print alike, as "AND" and "!AND" do. With strip set, the delimiter "!"
                // would be left with no text at all.
                names[code] = (strip && name[0] == '!') ? name + 1 : name;
            }
        }
    }
};

// Built by the compiler: a table made at first use paid for the test of its
// guard at every name asked for.
constexpr name_index_t name_index_table{};

const name_index_t &name_index() { return name_index_table; }

} // namespace

// Returns text that lasts as long as the program, so the caller must not free it. For example, 294
// gives "ACCESS".
const char *token_name(int code)
{
    // Zero is answered before the index is read, so a table entry with code 0 would not show.
    if (code == 0)
        return "??ZERO??";
    if (code > 0 && code < name_index_t::SIZE && name_index().names[code])
        return name_index().names[code];
    // Negative codes, codes past the index and codes without a name end here. The "!Undefined"
    // kind is stored as the same text, so the result alone does not tell an unknown code from
    // KIND_UNDEFINED.
    return "Undefined";
}

// Gives 1 or 0 by comparing numbers and looks at no table, so the answer depends on how the codes
// are ordered. A token added or renumbered inside one of these ranges is accepted without a change
// here.
int token_is_word_or_delimiter(int code)
{
    if (code >= TOK_AMPERSAND && code <= TOK_SLASH)
        return 1;
    // The brackets are tested one by one, so codes lying between them are not accepted by this
    // test.
    if (code == TOK_LBRACKET || code == TOK_RBRACKET)
        return 1;
    return code >= TOK_ABS && code <= TOK_LAST;
}

// The flag belongs to the record that front() returns, so setting it affects only readers that
// reach the same record.
void set_token_trace(int on) { front().token_trace = on; }
int token_trace_on() { return front().token_trace; }

