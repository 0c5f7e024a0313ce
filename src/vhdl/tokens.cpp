// Token and kind codes: the fixed name tables and their lookup.
#include "vhdl/tokens.h"

#include <cstring>
#include <string>

#include "vhdl/lexer.h"
#include "vhdl/messages.h"

const token_name_t kind_name_table[] = {
    {"ABS", 293},
    {"ACCESS", 294},
    {"AFTER", 295},
    {"ALIAS", 296},
    {"ALL", 297},
    {"AND", 298},
    {"ARCHITECTURE", 299},
    {"ARRAY", 300},
    {"ASSERT", 301},
    {"ATTRIBUTE", 302},
    {"BEGIN", 303},
    {"BLOCK", 304},
    {"BODY", 305},
    {"BUFFER", 306},
    {"BUS", 307},
    {"CASE", 308},
    {"COMPONENT", 309},
    {"CONFIGURATION", 310},
    {"CONSTANT", 311},
    {"DISCONNECT", 312},
    {"DOWNTO", 313},
    {"ELSE", 314},
    {"ELSIF", 315},
    {"END", 316},
    {"ENTITY", 317},
    {"EXIT", 318},
    {"FILE", 319},
    {"FOR", 320},
    {"FUNCTION", 321},
    {"GENERATE", 322},
    {"GENERIC", 323},
    {"GUARDED", 324},
    {"IF", 325},
    {"IN", 327},
    {"INOUT", 326},
    {"IS", 328},
    {"LABEL", 329},
    {"LIBRARY", 330},
    {"LINKAGE", 331},
    {"LOOP", 332},
    {"MAP", 333},
    {"MOD", 334},
    {"NAND", 335},
    {"NEW", 336},
    {"NEXT", 337},
    {"NOR", 338},
    {"NOT", 339},
    {"NULL", 340},
    {"OF", 341},
    {"ON", 342},
    {"OPEN", 343},
    {"OR", 344},
    {"OTHERS", 345},
    {"OUT", 346},
    {"PACKAGE", 347},
    {"PORT", 348},
    {"PROCEDURE", 349},
    {"PROCESS", 350},
    {"RANGE", 351},
    {"RECORD", 352},
    {"REGISTER", 353},
    {"REM", 354},
    {"REPORT", 355},
    {"RETURN", 356},
    {"SELECT", 357},
    {"SEVERITY", 358},
    {"SIGNAL", 359},
    {"SUBTYPE", 360},
    {"THEN", 361},
    {"TO", 362},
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
    {"XOR", 373},
    {"POSPONED", 374},
    {"PURE", 375},
    {"IMPURE", 376},
    {"SHARED", 377},
    {"GROUP", 378},
    {"LITERAL", 379},
    {"XNOR", 380},
    {"REJECT", 381},
    {"INERTIAL", 382},
    {"UNAFFECTED", 383},
    {"SLL", 386},
    {"SRL", 387},
    {"SLA", 388},
    {"SRA", 389},
    {"ROL", 390},
    {"ROR", 391},
    {"!Identifier", 282},
    {"!Decimal Integer", 283},
    {"!Decimal Real", 284},
    {"!Character", 287},
    {"!String", 288},
    {"!Bit String", 289},
    {"!Operator Symbol", 292},
    {"!STATE", 1001},
    {"!Constant", 1002},
    {"!Alias", 1003},
    {"!ZXT", 1008},
    {"!SXT", 1009},
    {"!ANDR", 1010},
    {"!ORR", 1011},
    {"!NOT", 1012},
    {"!return", 1013},
    {"!ABS", 1014},
    {"!Map", 1015},
    {"+", 1016},
    {"-", 1017},
    {"!array_index", 1018},
    {"!FCALL", 1019},
    {"!WHEN", 1020},
    {"!DC_CASE", 1021},
    {"!AND", 1022},
    {"!OR", 1023},
    {"!NAND", 1024},
    {"!NOR", 1025},
    {"!Range", 1027},
    {"!INDEX", 1028},
    {"!LEAVE", 1029},
    {"!Case Statement", 1031},
    {"!Aggregate", 1033},
    {"!Undefined", 1034},
    {"!Wait", 1035},
    {"!Qualified Expression", 1036},
    {"!Type Conversion", 1037},
    {"!Specification", 1038},
    {"!Entity Aspect", 1039},
    {"!Block", 1040},
    {"!Process", 1041},
    {"!Selected Name", 1043},
    {"!Instance", 1044},
    {"!Declaration", 1047},
    {"!Array", 1048},
    {"!XOR", 1049},
    {"!MOD", 1050},
    {"!REM", 1051},
    {"!Block Map", 1053},
    {"!XNOR", 1055},
    {"!UNAFFECTED", 1056},
    {"!Std_Match", 1057},
    {"!IF Statement", 1066},
    {"!Reverse", 1068},
    {"!Open", 1069},
    {"!attribute", 1071},
    {"!TRISTATE", 1072},
    {"!SL0", 1075},
    {"!SL0S", 1076},
    {"!SR0", 1077},
    {"!SRS", 1078},
    {"!Combinational", 1082},
    {"!Record", 2000},
    {"!Array", 2001},
    {"!Enumerated Type", 2002},
    {"!Physical Type", 2004},
    {"!buffer", 2010},
    {"!in", 2011},
    {"!out", 2012},
    {"!inout", 2013},
    {"!linkage", 2014},
    {"!Record Element", 2015},
    {"!Enumeration Literal", 2016},
    {"!User Attribute", 2055},
    {"!Group Template", 2074},
    {"!Group", 2075},
    {"!Generate Parameter", 2076},
    {"!Loop Parameter", 2077},
    {"!Signal Parameter", 2078},
    {"!Constant Parameter", 2079},
    {"!Signal", 2080},
    {"!Constant", 2081},
    {"!Generic", 2082},
    {"!Variable", 2083},
    {"!Type", 2084},
    {"!Subprogram", 2085},
    {"!Label", 2086},
    {"!Entity", 2087},
    {"!Architecture", 2088},
    {"!Library", 2089},
    {"!Component", 2090},
    {"!Package", 2091},
    {"!Configuration", 2092},
    {"!Physical Unit", 2094},
    {"!Subtype", 2095},
};
const int kind_name_table_size = 192;

const token_name_t delimiter_table[] = {
    {"=>", 273},
    {"<=", 270},
    {":=", 267},
    {"/=", 279},
    {">=", 275},
    {"<>", 271},
    {"**", 262},
    {":", 268},
    {"=", 274},
    {"<", 272},
    {">", 276},
    {",", 265},
    {";", 269},
    {"&", 258},
    {"(", 260},
    {")", 261},
    {"+", 264},
    {"-", 266},
    {"*", 263},
    {"/", 281},
    {"|", 277},
    {"!", 278},
    {"'", 259},
    {".", 280},
    {"[", 384},
    {"]", 385},
};
const int delimiter_table_size = 26;

const token_name_t attribute_name_table[] = {
    {"base", 2021},
    {"left", 2022},
    {"right", 2023},
    {"high", 2025},
    {"low", 2024},
    {"pos", 2026},
    {"val", 2027},
    {"succ", 2028},
    {"pred", 2029},
    {"leftof", 2030},
    {"rightof", 2031},
    {"range", 2043},
    {"reverse_range", 2044},
    {"length", 2032},
    {"delayed", 2033},
    {"stable", 2034},
    {"quiet", 2035},
    {"transaction", 2036},
    {"event", 2037},
    {"active", 2038},
    {"last_event", 2039},
    {"last_active", 2040},
    {"last_value", 2041},
    {"_init", 2045},
    {"driving", 2063},
    {"driving_value", 2056},
    {"ascending", 2057},
    {"image", 2058},
    {"value", 2059},
    {"path_name", 2060},
    {"instance_name", 2061},
    {"simple_name", 2062},
};
const int attribute_name_table_size = 32;

const token_name_t operator_function_table[] = {
    {"and", 1022},
    {"or", 1023},
    {"nand", 1024},
    {"nor", 1025},
    {"xnor", 1055},
    {"xor", 1049},
    {"=", 274},
    {"/=", 279},
    {"<", 272},
    {"<=", 270},
    {">", 276},
    {">=", 275},
    {"+", 264},
    {"-", 266},
    {"&", 258},
    {"*", 263},
    {"/", 281},
    {"mod", 1050},
    {"rem", 1051},
    {"**", 262},
    {"abs", 1014},
    {"not", 1012},
    {"sll", 386},
    {"srl", 387},
    {"sla", 388},
    {"sra", 389},
    {"rol", 390},
    {"ror", 391},
};
const int operator_function_table_size = 28;

namespace {

int token_trace;

// Names by code, built once from the tables in their search order.
struct name_index_t {
    enum { SIZE = 2200 };
    const char *names[SIZE];
    name_index_t()
    {
        for (int i = 0; i < SIZE; i++)
            names[i] = nullptr;
        fill(kind_name_table, kind_name_table_size, true);
        fill(delimiter_table, delimiter_table_size, false);
        fill(attribute_name_table, attribute_name_table_size, false);
    }
    // Kind names carry a leading "!" that is not printed; the delimiter "!"
    // is printed as it is.
    void fill(const token_name_t *table, int size, bool strip)
    {
        for (int i = 0; i < size; i++) {
            int code = table[i].code;
            if (code >= 0 && code < SIZE && !names[code]) {
                const char *name = table[i].name;
                names[code] = (strip && name[0] == '!') ? name + 1 : name;
            }
        }
    }
};

const name_index_t &name_index()
{
    static const name_index_t index;
    return index;
}

} // namespace

const char *token_name(int code)
{
    if (code == 0)
        return "??ZERO??";
    if (code > 0 && code < name_index_t::SIZE && name_index().names[code])
        return name_index().names[code];
    return "Undefined";
}

int token_is_word_or_delimiter(int code)
{
    if (code >= TOK_AMPERSAND && code <= TOK_SLASH)
        return 1;
    if (code == TOK_LBRACKET || code == TOK_RBRACKET)
        return 1;
    return code >= TOK_ABS && code <= TOK_LAST;
}

void set_token_trace(int on) { token_trace = on; }
int token_trace_on() { return token_trace; }

void report_parse_error(const char *text)
{
    if (lex_at_end_of_file())
        vhdl_fatal(1, lex_position());
    if (strcmp(text, "syntax error") != 0)
        vhdl_internal(text, lex_position());
    int token = lex_current_token();
    if (token_is_word_or_delimiter(token))
        vhdl_fatal_s(2, token_name(token), lex_position());
    if (token == TOK_CHARACTER)
        vhdl_fatal_s(3, lex_lexeme(), lex_position());
    vhdl_fatal_s(2, lex_lexeme(), lex_position());
}
