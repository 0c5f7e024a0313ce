// The front end's state of one compile, in one record: the compile makes a
// fresh record when it starts and frees it when it ends, so that nothing of
// one compile is seen by the next.
#ifndef TARNVEL_VHDL_FRONT_STATE_H
#define TARNVEL_VHDL_FRONT_STATE_H

#include <string>

#include "util/util.h"
#include "vhdl/ir/symbols.h"

struct vhdl_scope_t;

// The lexer's part of the record: the include stack of open source files,
// the lexeme and token last scanned, and the RTL_SYNTHESIS OFF switch, which
// holds across the files of a compile.
enum { LEX_MAX_FILES = 12 };
struct lex_frame_t; // one open file (the lexer's own record)
struct lex_state_t {
    lex_frame_t *frames[LEX_MAX_FILES] = {};
    int depth = 0;
    std::string lexeme;
    int current_token = 0;
    int dropping = 0;
};

// The type checker's part: what one check passes to the checks below it.
struct typecheck_state_t {
    int checked_error_count = 0;            // the error count when the last list was checked
    vhdl_symbol_t *case_type_now = nullptr; // the type of the case expression being checked
    int collect_now = 0;                    // the collect flag of the expression check in progress
    int statement_nesting = 0;              // if and case statements open around the check
    int numeric_range_flag = 0;             // an integer type declaration's range is checked
    int literal_status_quiet = 0;           // literals are looked at only for their types
};

// Name lookup's part: the design units under analysis.
struct lookup_state_t {
    vhdl_scope_t *open_package_scope = nullptr;  // while a package body is analysed, its package's region
    int overload_search_off = 0;                 // raised while a selected name's suffix is resolved
    vhdl_symbol_t *architecture_begun = nullptr; // the architecture whose analysis has begun and not ended
};

// The type checker's pseudo types: symbols of the compile's own, in no
// symbol table, compared by identity.
struct pseudo_types_t {
    vhdl_symbol_t overload, dont_care, aggregate, array_agg, tc_fail, universal_integer, universal_real;
};
// Fills the pseudo types afresh (a fresh record has them filled).
void pseudo_types_fill(pseudo_types_t *types);

// The types of package STANDARD, bound once it is analysed, and std_ulogic,
// once package std_logic_1164 declares it; null until then.
struct standard_types_t {
    vhdl_symbol_t *boolean = nullptr, *bit = nullptr, *character = nullptr, *integer = nullptr;
    vhdl_symbol_t *bit_vector = nullptr, *time = nullptr, *string = nullptr, *real = nullptr;
    vhdl_symbol_t *severity_level = nullptr, *ulogic = nullptr;
};

struct front_state_t {
    pseudo_types_t pseudo;
    standard_types_t standard;
    symbols_state_t symbols;
    char *library_directory = nullptr;        // where the built-in libraries lie (owned), or null
    int elaboration_started = 0;              // the units are analysed and elaboration has begun
    list_t *design_unit_list = nullptr;       // STATE reference nodes of analysed units
    list_t *source_file_list = nullptr;       // file names (owned) of analysed sources
    vhdl_symbol_t *current_library = nullptr; // library into which units are analysed
    hash_table_t *encoding_table = nullptr;   // enum_encoding_t chains by type symbol
    // The path of the instance being elaborated (owned), which the path
    // attributes name; "$^" while the top unit's port properties are read.
    char *elaboration_instance_path = nullptr;
    lex_state_t lex;
    // The fixed name tables as symbol tables (lex_init loads them; they are
    // in the registry of tables).
    vhdl_scope_t *reserved_word_scope = nullptr;
    vhdl_scope_t *delimiter_scope = nullptr;
    vhdl_scope_t *attribute_name_scope = nullptr;
    vhdl_scope_t *operator_function_scope = nullptr;
    int token_trace = 0; // the tokens are traced as they are read
    typecheck_state_t typecheck;
    lookup_state_t lookup;
    // Tree nodes made and disposed, and the step counter of the interrupt
    // poll that node creation runs.
    long node_created_count = 0;
    long node_disposed_count = 0;
    int node_poll_counter = 0;
    // The "$$COND%d" condition variables: the next number and their scope.
    int cond_counter = 0;
    vhdl_scope_t *cond_variable_scope = nullptr;
    // The number in the names made for anonymous types, subprogram copies
    // and unlabelled processes.
    int anonymous_name_counter = 0;
    // Conditional assignments wide enough become multiplexer instances (a
    // setting of the target that the driver hands over).
    int mux_inference = 0;
};

namespace front_state_detail {
extern front_state_t *current;
}

// The record of the compile in progress. There is always one: a fresh record
// stands ready before the first compile and after each one has ended.
inline front_state_t &front() { return *front_state_detail::current; }

// The scope stack and the use lists of analysis, under the names analysis
// reads them by.
inline int &scope_depth() { return front().symbols.scope_depth; }
inline vhdl_scope_t **scope_stack() { return front().symbols.scope_stack; }
inline use_list_cell_t *&context_use_list() { return front().symbols.context_use_list; }
inline int &entity_names_first() { return front().symbols.entity_names_first; }

// A fresh record for a compile that starts; the record before is ended.
void front_state_begin();
// Ends the compile's record: its instance path, library directory, name
// numbers and kept candidate cells are freed with it, while the units,
// source names and encodings are the compile's to free first (see
// free_front_end of the flow), the symbol tables are discarded by it too
// and the lexer's files are closed first (see lex_pop_all). A fresh record
// takes its place.
void front_state_end();

#endif
