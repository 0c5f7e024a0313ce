// The VHDL scanner: tokens, lexemes, based-literal conversion, the
// RTL_SYNTHESIS metacomments, the translate_off/translate_on comments and
// the include stack.
#include "vhdl/syntax/lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/syntax/grammar.h"

namespace {

enum { PUSHBACK_LIMIT = 10, CHUNK = 1 << 16 };

} // namespace

// One open source file of the include stack.
struct lex_frame_t {
    char *name; // kept alive by the file-name chain
    int line;
    std::vector<int> pushback;
    FILE *file;            // null for in-memory text
    std::string text;      // in-memory text
    std::vector<char> buffer;
    size_t position;
    size_t length;
    bool ended;
    // Set by the file's first line end: a file whose lines end in a lone CR
    // (the old Macintosh form) reads its CRs as line ends.
    bool line_end_seen = false;
    bool cr_line_ends = false;
    // The line of the translate_off comment whose region is open, 0 when
    // none is: such a region belongs to its file and ends with it.
    int translate_off_line = 0;
};

namespace {

// The characters that begin a delimiter.
constexpr std::array<bool, 256> delimiter_start_table()
{
    std::array<bool, 256> table{};
    for (const char *p = "&'()*+,-./:;<=>[]|!"; *p; p++)
        table[(unsigned char)*p] = true;
    return table;
}
constexpr std::array<bool, 256> delimiter_start = delimiter_start_table();

// The lexer's state lives in the compile's front record.
lex_state_t &lexer() { return front().lex; }

lex_frame_t *top()
{
    lex_state_t &l = lexer();
    return l.depth > 0 ? l.frames[l.depth - 1] : nullptr;
}

// Tokens are dropped inside an RTL_SYNTHESIS OFF region and inside the
// current file's translate_off region.
bool skipping()
{
    lex_frame_t *f = top();
    return lexer().dropping || (f && f->translate_off_line);
}

int raw_get(lex_frame_t *f)
{
    if (f->position >= f->length) {
        if (f->ended || !f->file) {
            f->ended = true;
            return -1;
        }
        f->buffer.resize(CHUNK);
        f->length = fread(f->buffer.data(), 1, CHUNK, f->file);
        f->position = 0;
        if (f->length == 0) {
            f->ended = true;
            return -1;
        }
    }
    return (unsigned char)f->buffer[f->position++];
}

int read_char()
{
    lex_frame_t *f = top();
    if (!f)
        return -1;
    if (!f->pushback.empty()) {
        int c = f->pushback.back();
        f->pushback.pop_back();
        return c;
    }
    int c = raw_get(f);
    if (c == '\r') {
        // CR LF ends a line like LF.
        int d = raw_get(f);
        if (d == '\n') {
            f->line_end_seen = true;
            return '\n';
        }
        if (d >= 0)
            f->position--;
        if (!f->line_end_seen) {
            f->line_end_seen = true;
            f->cr_line_ends = true;
        }
        if (f->cr_line_ends)
            return '\n';
    } else if (c == '\n') {
        f->line_end_seen = true;
    }
    return c;
}

void unread(int c)
{
    lex_frame_t *f = top();
    if (!f)
        return;
    if ((int)f->pushback.size() >= PUSHBACK_LIMIT)
        vhdl_internal("lexer pushback overflow", lex_position());
    f->pushback.push_back(c);
}

void new_line()
{
    if (lex_frame_t *f = top())
        f->line++;
}

std::string char_text(int c)
{
    return std::string(1, (char)c);
}

bool is_hex_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c;
}
bool is_graphic(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

bool is_identifier_terminator(int c)
{
    if (c < 0 || c <= 32)
        return true;
    if (c >= 38 && c <= 47)
        return true;
    if (c >= 58 && c <= 62)
        return true;
    if (c == 91 || c == 93 || c == 124 || c == 127)
        return true;
    if (c >= 128 && c <= 191)
        return true;
    return c == 215 || c == 247;
}

// Strings (delimiter '"' or '%') and extended identifiers ('\').
void read_string(int delimiter, std::string &text)
{
    bool extended = delimiter == '\\';
    const char *what = extended ? "n extended identifier" : " string";
    text.clear();
    if (extended)
        text.push_back('\\');
    for (;;) {
        int c = read_char();
        if (c < 0)
            break;
        if (c == delimiter) {
            int d = read_char();
            if (d == delimiter) {
                text.push_back((char)c);
                if (extended)
                    text.push_back((char)c);
                continue;
            }
            unread(d);
            break;
        }
        if (c == '\n') {
            vhdl_error_s(8, what, lex_position());
            new_line();
            break;
        }
        if (c == '\r') {
            vhdl_error_s(9, what, lex_position());
            continue;
        }
        if (!is_graphic(c)) {
            vhdl_error_s(10, what, lex_position());
            continue;
        }
        text.push_back((char)c);
    }
    if (extended) {
        text.push_back('\\');
        if (text.size() == 2)
            vhdl_error_s(3, text.c_str(), lex_position());
    }
}

void read_identifier(int first, std::string &text)
{
    text.assign(1, (char)first);
    int prev = first;
    for (;;) {
        int c = read_char();
        if (is_identifier_terminator(c)) {
            unread(c);
            break;
        }
        if (!is_letter_char(c) && !is_digit_char(c) && c != '_')
            vhdl_error_s(26, char_text(c).c_str(), lex_position());
        if (c == '_' && prev == '_')
            vhdl_error(25, lex_position());
        text.push_back((char)c);
        prev = c;
    }
    if (prev == '_')
        vhdl_error(27, lex_position());
}

// Multiplies with clamping at the largest 64-bit value.
uint64_t mul_clamp(uint64_t a, uint64_t b, bool &clamped)
{
    if (a != 0 && b > UINT64_MAX / a) {
        clamped = true;
        return UINT64_MAX;
    }
    return a * b;
}
uint64_t add_clamp(uint64_t a, uint64_t b, bool &clamped)
{
    if (a > UINT64_MAX - b) {
        clamped = true;
        return UINT64_MAX;
    }
    return a + b;
}

std::string format_double(double x)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// A based literal becomes decimal text in place; the token kind stays the
// one its source spelling gave (real only when it has a point).
void convert_based(std::string &text, bool real)
{
    char sep = text.find('#') != std::string::npos ? '#' : ':';
    size_t p1 = text.find(sep);
    long base = 0;
    for (size_t i = 0; i < p1; i++) {
        if (is_digit_char((unsigned char)text[i]) && base < 1000)
            base = base * 10 + (text[i] - '0');
    }
    if (base > 16) {
        vhdl_error(20, lex_position());
        base = 16;
    } else if (base < 2) {
        vhdl_error(21, lex_position());
        base = 16;
    }
    size_t p2 = text.find(sep, p1 + 1);
    if (p2 == std::string::npos)
        vhdl_fatal(4, lex_position());
    uint64_t ipart = 0;
    bool clamped = false;
    long double fraction = 0, scale = 1;
    bool in_fraction = false;
    for (size_t i = p1 + 1; i < p2; i++) {
        int c = (unsigned char)text[i];
        if (c == '.' && !in_fraction) {
            in_fraction = true;
            continue;
        }
        int v = digit_value(c);
        if (v >= base) {
            vhdl_error_s(19, char_text(c).c_str(), lex_position());
            continue;
        }
        if (in_fraction) {
            scale /= base;
            fraction += v * scale;
        } else {
            ipart = add_clamp(mul_clamp(ipart, (uint64_t)base, clamped), (uint64_t)v, clamped);
        }
    }
    size_t i = p2 + 1;
    bool has_exponent = false;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] == 'E' || text[i] == 'e')
            i++;
        else
            vhdl_error(22, lex_position());
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            i++;
        }
        for (; i < text.size(); i++) {
            if (!is_digit_char((unsigned char)text[i]))
                continue;
            has_exponent = true;
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    if (!real) {
        if (exponent >= 0 || !has_exponent) {
            uint64_t value = ipart;
            for (long k = 0; k < exponent && value != 0 && !clamped; k++)
                value = mul_clamp(value, (uint64_t)base, clamped);
            if (clamped || value > (uint64_t)INT64_MAX)
                value = (uint64_t)INT64_MAX;
            text = std::to_string((long long)value);
        } else {
            long double v = (long double)ipart * powl((long double)base, (long double)exponent);
            text = std::to_string((long long)floorl(v));
        }
        return;
    }
    long double m = (long double)ipart + fraction;
    long double v = m * powl((long double)base, (long double)exponent);
    text = format_double((double)v);
}

void read_number(int first, std::string &text, bool &real)
{
    text.assign(1, (char)first);
    int prev = first;
    bool based = false;
    for (;;) {
        int c = read_char();
        bool sign = (c == '+' || c == '-') && (prev == 'e' || prev == 'E');
        if (!(is_hex_digit(c) || c == '_' || c == '.' || c == '#' || c == ':' || sign)) {
            unread(c);
            break;
        }
        if (prev == '_' && !is_hex_digit(c))
            vhdl_error_s(23, char_text(c).c_str(), lex_position());
        if (c == ':') {
            int d = read_char();
            unread(d);
            if (d == '=') {
                unread(c);
                break;
            }
            based = true;
        }
        if (c == '#')
            based = true;
        if (c != '_')
            text.push_back((char)c);
        prev = c;
    }
    if (prev == '_' || prev == '.' || prev == '-' || prev == '+')
        vhdl_error_s(24, char_text(prev).c_str(), lex_position());
    real = text.find('.') != std::string::npos;
    if (based)
        convert_based(text, real);
}

void read_bit_string(int base, int delimiter, std::string &text)
{
    int other = delimiter == '"' ? '%' : '"';
    text.clear();
    bool first = true, after_underscore = false;
    for (;;) {
        int c = read_char();
        if (c < 0 || c == delimiter)
            break;
        if (c == '\n') {
            vhdl_error(11, lex_position());
            new_line();
            break;
        }
        if (c == other) {
            vhdl_error(12, lex_position());
            break;
        }
        if (c == '_') {
            if (first)
                vhdl_error(14, lex_position());
            else if (after_underscore)
                vhdl_error(15, lex_position());
            after_underscore = true;
            first = false;
            continue;
        }
        bool ok = base == 2 ? (c == '0' || c == '1') : base == 8 ? (c >= '0' && c <= '7') : is_hex_digit(c);
        if (ok) {
            text.push_back((char)c);
        } else {
            message_number<1> number = base == 2   ? message_number<1>(13)
                                       : base == 8 ? message_number<1>(17)
                                                   : message_number<1>(18);
            vhdl_error_s(number, char_text(c).c_str(), lex_position());
        }
        first = false;
        after_underscore = false;
    }
    if (after_underscore)
        vhdl_error(16, lex_position());
}

// The switch a "synthesis", "synopsys" or "pragma" comment sets: 1 for
// translate_off or synthesis_off, 0 for translate_on or synthesis_on, -1
// for any other comment.
int translate_switch(const std::string &prefix, const std::string &word)
{
    const char *const prefixes[] = {"synthesis", "synopsys", "pragma"};
    bool known = false;
    for (const char *p : prefixes)
        known = known || ident_compare_nocase(prefix.c_str(), p) == 0;
    if (!known)
        return -1;
    if (ident_compare_nocase(word.c_str(), "translate_off") == 0 || ident_compare_nocase(word.c_str(), "synthesis_off") == 0)
        return 1;
    if (ident_compare_nocase(word.c_str(), "translate_on") == 0 || ident_compare_nocase(word.c_str(), "synthesis_on") == 0)
        return 0;
    return -1;
}

// After "--": the RTL_SYNTHESIS OFF/ON switch and the current file's
// translate_off/translate_on region. False at end of file.
bool metacomment_check()
{
    std::string words[3], word;
    int n = 0;
    for (;;) {
        int c = read_char();
        if (c < 0)
            return false;
        if (c == '\n') {
            unread(c);
            break;
        }
        if (c == ' ' || c == '\t' || c == '\b') {
            if (!word.empty()) {
                words[n++] = word;
                word.clear();
                if (n == 3)
                    break;
            }
            continue;
        }
        word.push_back((char)c);
    }
    if (!word.empty() && n < 3)
        words[n++] = word;
    if (n >= 3 && ident_compare_nocase(words[0].c_str(), "IEEE") == 0 &&
        ident_compare_nocase(words[1].c_str(), "RTL_SYNTHESIS") == 0) {
        if (ident_compare_nocase(words[2].c_str(), "OFF") == 0)
            lexer().dropping = 1;
        else if (ident_compare_nocase(words[2].c_str(), "ON") == 0)
            lexer().dropping = 0;
    }
    lex_frame_t *f = top();
    if (n >= 2 && f) {
        int on = translate_switch(words[0], words[1]);
        if (on == 1 && !f->translate_off_line)
            f->translate_off_line = f->line;
        else if (on == 0)
            f->translate_off_line = 0;
    }
    return true;
}

// At the end of a file whose translate_off region was never closed: the
// rest of the file was dropped, which is an error at the comment's line.
void close_translate_region()
{
    lex_frame_t *f = top();
    if (!f || !f->translate_off_line)
        return;
    vhdl_node_t at{};
    node_set_file(&at, f->name);
    at.line = f->translate_off_line;
    at.kind = KIND_CONSTANT_NODE;
    f->translate_off_line = 0;
    vhdl_error(1, &at);
}

bool is_pair(int first, int second)
{
    switch (first) {
    case '=': return second == '>';
    case '<': return second == '=' || second == '>';
    case ':': return second == '=';
    case '/': return second == '=';
    case '>': return second == '=';
    case '*': return second == '*';
    default: return false;
    }
}

int scan_delimiter(int first)
{
    std::string text(1, (char)first);
    for (;;) {
        int c = read_char();
        if (c >= 0 && is_pair(first, c)) {
            text.push_back((char)c);
            continue;
        }
        unread(c);
        break;
    }
    vhdl_symbol_t *s = symbol_lookup(front().delimiter_scope, text.c_str(), 0);
    return s ? s->kind : TOK_IDENTIFIER;
}

int scan_character_literal()
{
    int b = read_char();
    int d = read_char();
    if (d == '\'') {
        int e = read_char();
        int f = read_char();
        if (b == '(' && f == '\'') {
            unread(f);
            unread(e);
            unread(d);
            unread(b);
            return TOK_TICK;
        }
        if (!is_graphic(b)) {
            vhdl_error(28, lex_position());
            b = '_';
        }
        lexer().lexeme.clear();
        lexer().lexeme.push_back('\'');
        lexer().lexeme.push_back((char)b);
        lexer().lexeme.push_back('\'');
        unread(f);
        unread(e);
        return TOK_CHARACTER;
    }
    unread(d);
    unread(b);
    return TOK_TICK;
}

bool names_operator_function(const std::string &text)
{
    for (int i = 0; i < operator_function_table_size; i++)
        if (ident_compare_nocase(text.c_str(), operator_function_table[i].name) == 0)
            return true;
    return false;
}

void load_table(vhdl_scope_t *scope, const token_name_t *table, int size)
{
    for (int i = 0; i < size; i++)
        symbol_lookup(scope, table[i].name, 1)->kind = table[i].code;
}

void open_frame(const char *name, FILE *file, const char *text, size_t length)
{
    lex_frame_t *f = new lex_frame_t();
    f->name = dup_string(name);
    f->line = 0;
    f->file = file;
    if (text)
        f->buffer.assign(text, text + length);
    f->position = 0;
    f->length = text ? length : 0;
    f->ended = false;
    vhdl_node_t *keeper = node_create(KIND_CONSTANT_NODE, f->name, 0);
    keeper->link = front().file_name_chain;
    front().file_name_chain = keeper;
    lex_state_t &l = lexer();
    l.frames[l.depth++] = f;
    f->line = 1;
    set_source_reader(lex_file_name, lex_line, lex_current_token);
}

} // namespace

namespace {

void analyse_file(const char *path)
{
    lex_push_file(path);
    vhdl_parse();
    lex_pop_file();
}

} // namespace

void lex_init()
{
    while (lexer().depth > 0)
        lex_pop_file();
    lexer().lexeme.clear();
    lexer().current_token = 0;
    front().reserved_word_scope = symbol_table_create();
    front().delimiter_scope = symbol_table_create();
    front().attribute_name_scope = symbol_table_create();
    front().operator_function_scope = symbol_table_create();
    load_table(front().reserved_word_scope, kind_name_table, kind_name_table_size);
    load_table(front().delimiter_scope, delimiter_table, delimiter_table_size);
    load_table(front().attribute_name_scope, attribute_name_table, attribute_name_table_size);
    load_table(front().operator_function_scope, operator_function_table, operator_function_table_size);
    analyse_source_file = analyse_file;
    scope_stack_clear();
}

int lex_push_file(const char *name)
{
    // Outside any file the messages carry no position.
    const vhdl_node_t *at = lexer().depth > 0 ? lex_position() : nullptr;
    if (lexer().depth >= LEX_MAX_FILES)
        vhdl_internal("LIBRARY file Nesting too deep", at);
    FILE *file;
    if (strcmp(name, "-") == 0) {
        file = stdin;
    } else {
        // A directory reads as nothing, and a pipe is opened twice (checked,
        // then analysed) and may wait for a writer for ever: neither is a
        // source file.
        struct stat st;
        if (stat(name, &st) == 0 && (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
            vhdl_fatal_s(7, name, at);
        file = fopen(name, "r");
        if (!file)
            vhdl_fatal_s(7, name, at);
    }
    open_frame(name, file, nullptr, 0);
    return 0;
}

void lex_push_text(const char *name, const char *text, size_t length)
{
    if (lexer().depth >= LEX_MAX_FILES)
        vhdl_internal("LIBRARY file Nesting too deep", lex_position());
    open_frame(name, nullptr, text, length);
}

int lex_pop_file()
{
    if (lexer().depth == 0)
        return 0;
    lex_state_t &l = lexer();
    lex_frame_t *f = l.frames[--l.depth];
    l.frames[l.depth] = nullptr;
    if (f->file && f->file != stdin)
        fclose(f->file);
    delete f;
    return 0;
}

void lex_pop_all()
{
    while (lexer().depth > 0)
        lex_pop_file();
}


int lex_scan()
{
    for (;;) {
        int c = read_char();
        if (c < 0) {
            close_translate_region();
            return -1;
        }
        if (c == '\n') {
            new_line();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r')
            continue;
        if (c == '\\') {
            read_string('\\', lexer().lexeme);
            if (skipping())
                continue;
            return TOK_IDENTIFIER;
        }
        if (c == '"' || c == '%') {
            read_string(c, lexer().lexeme);
            if (skipping())
                continue;
            if (names_operator_function(lexer().lexeme)) {
                int d;
                do
                    d = read_char();
                while (d == ' ' || d == '\t');
                unread(d);
                if (d == '(' || d == ';' || d == ':' || d == '.' || d == '[' || d == ',' || d == 'i')
                    return TOK_OPERATOR_SYMBOL;
            }
            return TOK_STRING;
        }
        if (delimiter_start[c]) {
            if (c == '-') {
                int d = read_char();
                if (d != '-') {
                    unread(d);
                    if (skipping())
                        continue;
                    return scan_delimiter(c);
                }
                if (!metacomment_check()) {
                    close_translate_region();
                    return -1;
                }
                for (;;) {
                    d = read_char();
                    if (d < 0 || d == '\n')
                        break;
                }
                if (d == '\n')
                    new_line();
                continue;
            }
            if (skipping())
                continue;
            if (c == '\'')
                return scan_character_literal();
            return scan_delimiter(c);
        }
        if (skipping())
            continue;
        if (is_digit_char(c)) {
            bool real = false;
            read_number(c, lexer().lexeme, real);
            return real ? TOK_DECIMAL_REAL : TOK_DECIMAL_INTEGER;
        }
        if (!is_letter_char(c)) {
            if (c >= 32 && c <= 126)
                vhdl_fatal_s(6, char_text(c).c_str(), lex_position());
            vhdl_fatal(5, lex_position());
        }
        int base = 0;
        switch (c) {
        case 'B': case 'b': base = 2; break;
        case 'O': case 'o': base = 8; break;
        case 'X': case 'x': base = 16; break;
        default: break;
        }
        if (base) {
            int d = read_char();
            if (d == '"' || d == '%') {
                read_bit_string(base, d, lexer().lexeme);
                return base == 2 ? TOK_BIT_STRING_B : base == 8 ? TOK_BIT_STRING_O : TOK_BIT_STRING_X;
            }
            unread(d);
        }
        std::string word;
        read_identifier(c, word);
        if (vhdl_symbol_t *s = symbol_lookup(front().reserved_word_scope, word.c_str(), 0))
            return s->kind;
        lexer().lexeme = word;
        return TOK_IDENTIFIER;
    }
}

int lex_next_token()
{
    int token = lex_scan();
    lexer().current_token = token;
    if (token_trace_on()) {
        std::string line = "YYLEX returns ";
        if (token_is_word_or_delimiter(token))
            line += token_name(token);
        else
            line += "'" + lexer().lexeme + "'";
        line += "\n";
        vhdl_print(line.c_str());
    }
    return token;
}

int lex_current_token() { return lexer().current_token; }
const char *lex_lexeme() { return lexer().lexeme.c_str(); }
const char *lex_file_name()
{
    lex_frame_t *f = top();
    return f ? f->name : "";
}
int lex_line()
{
    lex_frame_t *f = top();
    return f ? f->line : 0;
}
int lex_depth() { return lexer().depth; }

int lex_at_end_of_file()
{
    lex_frame_t *f = top();
    return f ? (f->ended ? 1 : 0) : 1;
}

int lex_dropping() { return lexer().dropping; }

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
