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

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/vhdl.h"
#include "vhdl/syntax/grammar.h"
#include "standard_stub.h"
#include "transcript_capture.h"

namespace vhdl_test {

// A LIBRARY clause of a front end driven without a compile set up (no
// library directory, no library aliases, no file of the library's name at
// hand) names an empty library, as the flow's loader has it; any other goes
// on to the loader held before (in a program without the flow, its stand-in:
// an internal error). Released, the loader held before is back.
void hold_named_libraries_empty();
void release_named_libraries();

struct parse_outcome_t {
    int exit_code = -1; // -1: the parse ran to its end without a compile exit
    int parse_result = -1;
    std::string transcript;
};

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        diagnostics_reset();
        compile_globals_reset();
        clear_transcript();
        vhdl_front_end_reset();
        lex_init();
        scope_depth() = 0;
        scope_stack()[0] = make_standard();
        scope_push(); // the library names
        hold_named_libraries_empty();
    }
    void TearDown() override
    {
        design_unit_observer = nullptr;
        release_named_libraries();
        vhdl_front_end_reset();
        release_transcript();
    }

    // Parses text as a design file.
    parse_outcome_t parse_text(const std::string &text, const char *name = "test.vhd")
    {
        parse_outcome_t r;
        try {
            lex_push_text(name, text.data(), text.size());
            r.parse_result = vhdl_parse();
            lex_pop_file();
        } catch (const compile_exit_t &e) {
            r.exit_code = e.code;
            lex_pop_all();
        }
        r.transcript = transcript_text();
        return r;
    }

    parse_outcome_t parse_file(const std::string &path)
    {
        parse_outcome_t r;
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

std::string read_file(const std::string &path);

} // namespace vhdl_test

#endif
