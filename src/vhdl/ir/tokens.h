// The one code space of tokens, tree node kinds and declaration kinds, the
// fixed name tables, the name lookup over them, the token trace switch and
// the parser's error hook.
#ifndef TARNVEL_VHDL_TOKENS_H
#define TARNVEL_VHDL_TOKENS_H

enum {
    TOK_NONE = 0,
    TOK_BAD_CHAR = 257,
    // delimiters
    TOK_AMPERSAND = 258, TOK_TICK = 259, TOK_LPAREN = 260, TOK_RPAREN = 261, TOK_POWER = 262,
    TOK_STAR = 263, TOK_PLUS = 264, TOK_COMMA = 265, TOK_MINUS = 266, TOK_ASSIGN = 267,
    TOK_COLON = 268, TOK_SEMICOLON = 269, TOK_LE = 270, TOK_BOX = 271, TOK_LT = 272,
    TOK_ARROW = 273, TOK_EQ = 274, TOK_GE = 275, TOK_GT = 276, TOK_BAR = 277, TOK_BANG = 278,
    TOK_NE = 279, TOK_DOT = 280, TOK_SLASH = 281,
    // token classes
    TOK_IDENTIFIER = 282, TOK_DECIMAL_INTEGER = 283, TOK_DECIMAL_REAL = 284,
    TOK_CHARACTER = 287, TOK_STRING = 288, TOK_BIT_STRING_B = 289, TOK_BIT_STRING_O = 290,
    TOK_BIT_STRING_X = 291, TOK_OPERATOR_SYMBOL = 292,
    // reserved words (those the code refers to by name)
    TOK_ABS = 293, TOK_AND = 298, TOK_BUS = 307, TOK_DOWNTO = 313, TOK_FILE = 319,
    TOK_FUNCTION = 321, TOK_GUARDED = 324, TOK_IN = 327, TOK_INOUT = 326, TOK_MOD = 334,
    TOK_NAND = 335, TOK_NOR = 338, TOK_NOT = 339, TOK_OR = 344, TOK_PROCEDURE = 349,
    TOK_REGISTER = 353, TOK_REM = 354, TOK_TO = 362, TOK_XOR = 373, TOK_POSPONED = 374,
    TOK_PURE = 375, TOK_IMPURE = 376, TOK_XNOR = 380, TOK_LBRACKET = 384, TOK_RBRACKET = 385,
    TOK_SLL = 386, TOK_SRL = 387, TOK_SLA = 388, TOK_SRA = 389, TOK_ROL = 390, TOK_ROR = 391,
    TOK_LAST = 391,

    // tree node kinds
#define NODE_KIND(constant, code, layout) constant = code,
#include "vhdl/ir/tree_fields.def"

    // type classes
    CLASS_RECORD = 2000, CLASS_ARRAY = 2001, CLASS_ENUMERATED = 2002, CLASS_PHYSICAL = 2004,
    CLASS_INTEGER = 2005, CLASS_FLOATING = 2006,
    // implicit guard signal kind
    SIGNAL_KIND_GUARD = 2009,
    // port modes
    MODE_BUFFER = 2010, MODE_IN = 2011, MODE_OUT = 2012, MODE_INOUT = 2013, MODE_LINKAGE = 2014,
    KIND_RECORD_ELEMENT = 2015, KIND_ENUMERATION_LITERAL = 2016, MODE_RESULT = 2017,
    KIND_USER_ATTRIBUTE = 2055,
    // predefined attributes
    ATTR_BASE = 2021, ATTR_LEFT = 2022, ATTR_RIGHT = 2023, ATTR_LOW = 2024, ATTR_HIGH = 2025, ATTR_POS = 2026,
    ATTR_VAL = 2027, ATTR_SUCC = 2028, ATTR_PRED = 2029, ATTR_LEFTOF = 2030, ATTR_RIGHTOF = 2031,
    ATTR_LENGTH = 2032, ATTR_DELAYED = 2033, ATTR_STABLE = 2034, ATTR_QUIET = 2035, ATTR_TRANSACTION = 2036,
    ATTR_EVENT = 2037, ATTR_ACTIVE = 2038, ATTR_LAST_EVENT = 2039, ATTR_LAST_ACTIVE = 2040,
    ATTR_LAST_VALUE = 2041, ATTR_RANGE = 2043, ATTR_REVERSE_RANGE = 2044, ATTR_INIT = 2045,
    ATTR_DRIVING_VALUE = 2056, ATTR_ASCENDING = 2057, ATTR_IMAGE = 2058, ATTR_VALUE = 2059,
    ATTR_PATH_NAME = 2060, ATTR_INSTANCE_NAME = 2061, ATTR_SIMPLE_NAME = 2062, ATTR_DRIVING = 2063,
    // symbol kinds
    KIND_GROUP_TEMPLATE = 2074, KIND_GROUP = 2075, KIND_GENERATE_PARAMETER = 2076,
    KIND_LOOP_PARAMETER = 2077, KIND_SIGNAL_PARAMETER = 2078, KIND_CONSTANT_PARAMETER = 2079,
    KIND_SIGNAL = 2080, KIND_CONSTANT = 2081, KIND_GENERIC = 2082, KIND_VARIABLE = 2083,
    KIND_TYPE = 2084, KIND_SUBPROGRAM = 2085, KIND_LABEL = 2086, KIND_ENTITY = 2087,
    KIND_ARCHITECTURE = 2088, KIND_LIBRARY = 2089, KIND_COMPONENT = 2090, KIND_PACKAGE = 2091,
    KIND_CONFIGURATION = 2092, KIND_UNDECLARED_SYMBOL = 2093, KIND_PHYSICAL_UNIT = 2094,
    KIND_SUBTYPE = 2095, KIND_USE_ALIAS = 2096,
    MODE_DEFERRED_CONSTANT = 2098, MODE_PROCESS_VARIABLE = 2099,
};

struct token_name_t {
    const char *name;
    int code;
};

extern const token_name_t kind_name_table[];
extern const int kind_name_table_size;         // 192
extern const token_name_t delimiter_table[];
extern const int delimiter_table_size;         // 26
extern const token_name_t attribute_name_table[];
extern const int attribute_name_table_size;    // 32
extern const token_name_t operator_function_table[];
extern const int operator_function_table_size; // 28

// Printable name of a code ("??ZERO??" for 0, "Undefined" when unknown).
const char *token_name(int code);
// True when the code names a reserved word or a delimiter.
int token_is_word_or_delimiter(int code);

void set_token_trace(int on);
int token_trace_on();

#endif
