// Shared set-up of the VHDL front-end tests: a fresh front end with a small
// stand-in for package standard at the bottom of the scope stack, text or
// files run through the lexer or the parser, and the transcript they left.
#ifndef TARNVEL_TESTS_VHDL_FRONT_END_FIXTURE_H
#define TARNVEL_TESTS_VHDL_FRONT_END_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/compile_exit.h"
#include "driver/diagnostics.h"
#include "driver/window.h"
#include "vhdl/semantics.h"
#include "vhdl/vhdl.h"

namespace vhdl_test {

// Joins the linked transcript lines into one string. Both parts of a line are copied by their
// stored lengths, the right part directly after the left one.
inline std::string transcript_text()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        // A line still being written gets no newline, so expected texts can tell a finished last
        // line from an open one.
        if (l->complete)
            out += '\n';
    }
    return out;
}

// The last argument of symbol_lookup asks for the symbol to be created when it is absent.
// Declaring a name that the scope already has returns that same symbol with its kind overwritten.
inline vhdl_symbol_t *declare(vhdl_scope_t *scope, const char *name, int kind)
{
    vhdl_symbol_t *s = symbol_lookup(scope, name, 1);
    s->kind = kind;
    return s;
}

// Word 1 of the symbol takes the class and word 8 points back at the type itself. declare_literals
// uses word 8 of a literal for its type, so the same word leads to a type from either kind of
// symbol.
inline vhdl_symbol_t *declare_type_symbol(vhdl_scope_t *scope, const char *name, int type_class)
{
    vhdl_symbol_t *t = declare(scope, name, KIND_TYPE);
    sym_w(t, 1).v = type_class;
    sym_w(t, 8).s = t;
    return t;
}

inline void declare_literals(vhdl_scope_t *scope, vhdl_symbol_t *type, std::vector<const char *> names)
{
    int position = 0;
    for (const char *name : names) {
        // A lookup with 0 creates nothing, so a null result means the plain name is still free in
        // this scope.
        vhdl_symbol_t *existing = symbol_lookup(scope, name, 0);
        vhdl_symbol_t *lit;
        if (existing) {
            // A second literal of the same name is a homonym of the first,
            // kept in the table under a name of its own.
            std::string hidden = std::string("$$") + type->name + "$" + name;
            lit = symbol_lookup(scope, hidden.c_str(), 1);
            free(lit->name);
            lit->name = dup_string(name);
            // The new literal is linked in right behind the first, ahead of older homonyms. A
            // lookup of '0' thus still returns the literal of bit, and that of character is
            // reached through its homonym link.
            lit->homonym = existing->homonym;
            existing->homonym = lit;
        } else {
            lit = symbol_lookup(scope, name, 1);
        }
        lit->kind = KIND_ENUMERATION_LITERAL;
        lit->position = position++;
        sym_w(lit, 8).s = type;
    }
}

// Package standard as far as the parser's builders look it up.
inline vhdl_scope_t *make_standard()
{
    // The order of declarations matters: bit comes before character, so bit owns the plain entries
    // '0' and '1' and the literals of character become their homonyms.
    vhdl_scope_t *std = symbol_table_create();
    vhdl_symbol_t *bit = declare_type_symbol(std, "bit", CLASS_ENUMERATED);
    declare_literals(std, bit, {"'0'", "'1'"});
    vhdl_symbol_t *boolean = declare_type_symbol(std, "boolean", CLASS_ENUMERATED);
    declare_literals(std, boolean, {"false", "true"});
    vhdl_symbol_t *character = declare_type_symbol(std, "character", CLASS_ENUMERATED);
    declare_literals(std, character, {"'0'", "'1'", "'a'", "'x'", "'q'"});
    vhdl_symbol_t *severity = declare_type_symbol(std, "severity_level", CLASS_ENUMERATED);
    declare_literals(std, severity, {"note", "warning", "error", "failure"});
    for (const char *name : {"integer", "natural", "positive"})
        declare_type_symbol(std, name, CLASS_INTEGER);
    declare_type_symbol(std, "real", CLASS_FLOATING);
    vhdl_symbol_t *time = declare_type_symbol(std, "time", CLASS_PHYSICAL);
    // A unit only records in word 1 which type it belongs to; no scale factor is set here.
    for (const char *unit : {"fs", "ps", "ns", "us", "ms", "sec", "min", "hr"})
        sym_w(declare(std, unit, KIND_PHYSICAL_UNIT), 1).s = time;
    for (const char *name : {"bit_vector", "string"}) {
        vhdl_symbol_t *a = declare_type_symbol(std, name, CLASS_ARRAY);
        // The first letter tells the two names apart: bit_vector gets bit as its element type in
        // word 2, and string gets character.
        sym_w(a, 2).s = name[0] == 'b' ? bit : character;
    }
    // These globals are overwritten on each call, so they refer to the symbols of the scope made
    // last.
    std_type_bit = bit;
    std_type_boolean = boolean;
    std_type_character = character;
    return std;
}

// Only one of the two numbers is filled in by a run: a parse that returns sets parse_result, and a
// compile exit sets exit_code and leaves parse_result at -1.
struct run_result_t {
    int exit_code = -1; // -1: the parse ran to its end without a compile exit
    int parse_result = -1;
    std::string transcript;
};

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come before the new scopes are built, so each test starts without messages,
        // transcript or front-end state from the one before.
        diagnostics_reset();
        compile_globals_reset();
        free_transcript();
        vhdl_front_end_reset();
        lex_init();
        scope_depth = 0;
        scope_stack[0] = make_standard();
        scope_push(); // the library names
    }
    void TearDown() override
    {
        // A test may have hooked in an observer; it is cleared first so that it cannot outlive the
        // test.
        design_unit_observer = nullptr;
        vhdl_front_end_reset();
        free_transcript();
    }

    // Parses text as a design file.
    run_result_t parse_text(const std::string &text, const char *name = "test.vhd")
    {
        run_result_t r;
        try {
            lex_push_text(name, text.data(), text.size());
            r.parse_result = vhdl_parse();
            lex_pop_file();
        } catch (const compile_exit_t &e) {
            r.exit_code = e.code;
            // The exception skips the normal pop and may come from nested input, so the whole
            // lexer stack is emptied, not just one file.
            lex_pop_all();
        }
        // The transcript is read after either ending. It is not cleared here, so a second parse in
        // one test also returns the earlier lines.
        r.transcript = transcript_text();
        return r;
    }

    // Opening the file happens inside the try block, so a compile exit raised there is returned as
    // an exit code as well.
    run_result_t parse_file(const std::string &path)
    {
        run_result_t r;
        try {
            lex_push_file(path.c_str());
            r.parse_result = vhdl_parse();
            lex_pop_file();
        } catch (const compile_exit_t &e) {
            r.exit_code = e.code;
            lex_pop_all();
        }
        r.transcript = transcript_text();
        return r;
    }
};

// Binary mode keeps line ends and Latin-1 bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace vhdl_test

#endif
