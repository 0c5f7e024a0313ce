// The front end's state of one compile, in one record: the compile makes a
// fresh record when it starts and frees it when it ends, so that nothing of
// one compile is seen by the next.
#ifndef TARNVEL_VHDL_FRONT_STATE_H
#define TARNVEL_VHDL_FRONT_STATE_H

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// Expansion's part (the first walk of every lowering, with subprogram
// inlining and the complex operators).
struct expand_walk_t { // the walk's context, saved and restored around nested walks
    bool attribute_prefix = false; // no undeclared-global check
    bool reverse = false;          // inside an inlined body: ascending arrays are reversed
    bool target = false;           // in an assignment target
    bool declaration = false;      // in a declaration
    bool predef = false;           // the second walk: calls only
    bool dead = false;             // in a branch a static condition leaves out
};
struct expand_known_formal_t { // a formal of a call being inlined whose actual is a known number
    vhdl_symbol_t *formal;
    long value;
};
struct expansion_state_t {
    // Set by lower_expression around inline_predef for modes other than 0:
    // inline_predef then raises the predefined-operations flag for its walk
    // (static elaboration does not range-check values inside package bodies).
    int inline_flag = 0;
    int mode = 0;
    int inline_counter = 0;
    int anonymous_counter = 0;
    // The symbols map_local made: references to them are already expanded.
    std::unordered_set<const vhdl_symbol_t *> unique_symbols;
    // Results of inlined calls whose unconstrained type took the length of
    // the first return written in the body, which a static condition may
    // leave out.
    std::unordered_set<const vhdl_symbol_t *> results_sized_by_a_return;
    // The scope unique symbols go to when no unit is being elaborated.
    vhdl_scope_t *fallback_scope = nullptr;
    expand_walk_t walk;
    // The formals of the calls being inlined whose actuals are known
    // numbers, innermost call last: a text attribute of a formal ('image of
    // a parameter) is written out while the body is expanded, before static
    // elaboration gives the formal its value.
    std::vector<expand_known_formal_t> known_formals;
    // The type of the call being inlined: the constraint of a function
    // result whose declared type has none.
    vhdl_symbol_t *inlined_call_type = nullptr;
    // Where the statements of calls inlined in a re-constrained type's
    // bounds go: ahead of the subtype's declaration.
    vhdl_node_t ***range_insertion = nullptr;
    // Calls inside an inlined package function make instances whatever the
    // output kind.
    int package_depth = 0;
    // The complex operators: the operator packages' scopes, loaded once;
    // the walk is in an assignment target; a TRISTATE met inside the IF
    // being walked.
    vhdl_scope_t *package_unsigned = nullptr;
    vhdl_scope_t *package_unsigned_arith = nullptr;
    vhdl_scope_t *package_unsigned_arith_alu = nullptr;
    vhdl_scope_t *package_signed = nullptr;
    vhdl_scope_t *package_signed_arith = nullptr;
    vhdl_scope_t *package_signed_arith_alu = nullptr;
    vhdl_scope_t *package_one_hot = nullptr;
    bool in_target = false;
    bool tristate_seen = false;
};

// Static elaboration's part.
// The symbols whose value static elaboration keeps an index of (the nodes
// of the value by bit): the index holds only while nothing else has written
// the value, so the value's writer drops the symbol (see
// object_value_watch_forget).
constexpr int OBJECT_VALUE_WATCH_SLOTS = 4;
// Label symbols are shared by every process of a compile; the level they
// were entered at is only read while their process is walked. With the
// level: the order of entry (of two labels being walked, the one entered
// first encloses the other) and the count of exits opened before it.
struct static_label_entry_t {
    int level;
    long order;
    long exits_before;
};
// An exit whose condition is only known at run time, from where it stands
// to the end of what it leaves (its loop, its block, or for a next the
// iteration). The statements after one run only while it is not taken, so a
// variable assigned there keeps a static value on that path; where the
// paths join again that value no longer holds, and the variable stops being
// static. Vectors: nothing is ever listed by address.
struct static_open_exit_t {
    vhdl_symbol_t *label;
    bool next;
    std::vector<vhdl_symbol_t *> assigned;
    long epoch;
};
// The nodes by bit of the value of an object that splice_single_bits works
// on, and the count of its metalogical bits, for as long as the object stays
// in its slot of the value watch (no one else has written its value). An
// array filled element by element in a loop then costs each element's bits,
// not a walk over the whole value for each.
struct static_single_bits_t {
    vhdl_node_t *head = nullptr;
    // Single bits, or (words) the words of plain_words_index.
    bool words = false;
    std::vector<vhdl_node_t *> bits;
    long marked = 0;
};
struct static_lowering_state_t {
    // Nesting level and pending exit, shared with the loop code; the number
    // of enclosing branches whose condition is not static (exits resolve
    // only at the branch level of their label).
    int meta_level = 0;
    int meta_branch_level = 0;
    vhdl_node_t *meta_pending = nullptr;
    vhdl_node_t *root_statements = nullptr;
    std::map<const vhdl_symbol_t *, static_label_entry_t> label_levels;
    long labels_entered = 0;
    // The variables of the process being walked that keep their value from
    // one activation to the next: declared by the process itself (the locals
    // of an inlined subprogram start afresh at every call) and assigned
    // somewhere in its body. Until the walk meets a whole assignment to one,
    // a read of it sees the last activation's value, not the initial value:
    // no static value. Sets for membership only; nothing is ever listed from
    // them.
    std::unordered_set<const vhdl_symbol_t *> held_variables;
    std::unordered_set<const vhdl_symbol_t *> written_variables;
    int declaring = 0;
    // Set while the root statements (a process body) are walked: a
    // declaration that has fixed its object (its symbol cleared) is inert,
    // nothing after the walk reads it, and an unrolled loop would keep one
    // per local of every inlined call of every iteration, with its initial
    // value, until the process's text is made.
    bool drop_declared = false;
    std::vector<static_open_exit_t> open_exits;
    // Exits opened so far in the process, and for every object assigned a
    // static value the count when that first happened: an object of an
    // inlined call first assigned after an exit lives on that exit's path
    // alone.
    long exits_opened = 0;
    std::unordered_map<const vhdl_symbol_t *, long> first_static_epoch;
    // The signals assigned by the statements static elaboration has walked
    // so far in the process body being elaborated. The body's own list
    // cannot tell: the walk takes each statement out of its list while it
    // works on it, so what encloses the case (a clocked IF, say) is not
    // reachable from the body's head.
    std::unordered_set<const vhdl_symbol_t *> signals_assigned_so_far;
    // Set while the operand of a Reverse is walked: a slice right under one
    // is already turned back into the value's bit order.
    bool reverse_operand = false;
    vhdl_symbol_t *value_watch[OBJECT_VALUE_WATCH_SLOTS] = {};
    static_single_bits_t single_bits[OBJECT_VALUE_WATCH_SLOTS];
    int single_bits_next_slot = 0;
};

// The analysis's part. A message the usage checks gave once at a node is
// not given there again (reported, ordered by these fields).
struct usage_report_t {
    int number;
    const void *node;
    const char *file;
    int line;
    std::string text;
    bool operator<(const usage_report_t &o) const
    {
        if (number != o.number)
            return number < o.number;
        if (node != o.node)
            return std::less<const void *>()(node, o.node);
        if (file != o.file)
            return std::less<const char *>()(file, o.file);
        if (line != o.line)
            return line < o.line;
        return text < o.text;
    }
};
struct call_actuals_t; // the actuals of one call under resolution
struct analysis_state_t {
    // Constants declared with an unconstrained array type, mapped to that
    // type (the constant itself takes its value's type); made on first use.
    hash_table_t *unconstrained_constants = nullptr;
    int object_sequence = 0;                // numbers objects in declaration order
    int in_process = 0;                     // the statements of a process are analysed
    char *pending_process_label = nullptr;  // the label of the process begun (owned)
    int call_nesting = 0;                   // calls under resolution, one inside the other
    call_actuals_t *current_actuals = nullptr; // the types of the actuals known for the check of parameter classes
    int quiet_checks = 0;                   // the static checks give no message
    std::set<usage_report_t> usage_reported;
};

// The compiled library reader's part: the library directory it was last
// told of (where the compiled files of dependencies lie), and whether damage
// met in the file being read is recoverable (before anything it holds is
// entered into a library, the file is only a cache of its source, which is
// analysed in its place).
struct library_reader_state_t {
    std::string remembered_directory;
    bool directory_remembered = false;
    bool damage_recoverable = false;
};

// The subprogram bodies that compiled library files keep until first use,
// with the files' images: the compiled library reader's, which alone knows
// what it holds.
struct compiled_image_cache_t {
    virtual ~compiled_image_cache_t() = default;
};

// The tree's node allocator: the slabs nodes are carved from and the
// disposed nodes waiting for reuse (see tree.cpp). Nodes a compile leaves in
// use when its record ends keep their slabs: the next record takes them over.
struct node_slab_t;
struct node_pool_t {
    vhdl_node_t *free_nodes = nullptr;
    node_slab_t *slabs = nullptr;
    long live = 0; // made and not yet disposed
    long most_live = 0; // the most live at once since node_pool_restart_most_live
};

// The tails of the lists node_append last appended to (see builders.cpp),
// and the filter that lets a disposal skip their search.
enum { APPEND_MEMO_SIZE = 8 };
struct append_memo_entry_t {
    vhdl_node_t *head = nullptr;
    vhdl_node_t *tail = nullptr;
    unsigned long used = 0; // the least recently used entry is replaced
};
struct append_memo_state_t {
    append_memo_entry_t entries[APPEND_MEMO_SIZE];
    unsigned long clock = 0;
    bool empty = true; // no entry is set
    uint64_t bits = 0; // a bit per remembered head and tail, picked by address
};

struct lowering_journal_t;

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
    // The state the elaborator's walk sets: the scope in which the lowering
    // makes the unique symbols of the unit being elaborated, and the local
    // path (blocks, generate iterations, processes, each followed by "/").
    vhdl_scope_t *elab_scope = nullptr;
    std::string elab_local_path;
    expansion_state_t expand;
    static_lowering_state_t statics;
    library_reader_state_t library_reader;
    // Why the last compiled library file written was not made ("" when it
    // was).
    std::string library_write_problem;
    std::unique_ptr<compiled_image_cache_t> compiled_images; // made on the first body kept
    analysis_state_t analysis;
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
    // The tree nodes: their allocator, the work stack node_dispose keeps
    // between calls (and whether a disposal is using it), the list tails of
    // node_append, the fixed position copies take while it is set, the node
    // that lex_position fills (owned), and the open lowering journal.
    node_pool_t nodes;
    std::vector<vhdl_node_t *> dispose_stack;
    bool dispose_stack_busy = false;
    append_memo_state_t append_memo;
    int node_fixed_position = 0;
    uint16_t node_fixed_file_id = 0; // a file number (node_file_name)
    int node_fixed_line = 0;
    vhdl_node_t *here_node = nullptr;
    lowering_journal_t *open_journal = nullptr;
    // One Constant node per source file opened (by the lexer or the reader
    // of a compiled library), chained through link, whose file field keeps
    // the name (owned) alive: the trees made from the file point at it.
    vhdl_node_t *file_name_chain = nullptr;
    // The "$$COND%d" condition variables: the next number and their scope.
    int cond_counter = 0;
    vhdl_scope_t *cond_variable_scope = nullptr;
    // The number in the names made for anonymous types, subprogram copies
    // and unlabelled processes.
    int anonymous_name_counter = 0;
    // The tree builders': the label of the statement being built, the
    // switch raised while the predefined operations (the built-in packages'
    // bodies) are analysed or inlined, and the scope anonymous types go to
    // outside any region.
    vhdl_symbol_t *current_label = nullptr;
    int predefined_operations = 0;
    vhdl_scope_t *builder_fallback_scope = nullptr;
    // Evaluation's switches: every operand of the node evaluated last was a
    // plain constant; the elaborator's process pipeline evaluates a
    // versioned process body (lower_expression clears it); encoded
    // enumeration values are replaced by their code bits; width_symbol
    // turns constant parameters and static variables into plain variables
    // (the static elaborator raises it). The name of the top design being
    // elaborated, and the counter that names the unrolled iteration blocks.
    int eval_all_constant = 0;
    int eval_process_mode = 0;
    int encode_enum_values = 1;
    int convert_static_variables = 0;
    const char *elaboration_top_name = "";
    long unroll_block_counter = 0;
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

// Frees the file names of the record's chain with their nodes (no tree is
// left that points at them).
void front_free_file_names();

// A fresh record for a compile that starts; the record before is ended.
void front_state_begin();
// Ends the compile's record: its instance path, library directory, name
// numbers, kept candidate cells, unconstrained constants' table and pending
// process label are freed with it, while the units,
// source names and encodings are the compile's to free first (see
// free_front_end of the flow), the symbol tables are discarded by it too
// and the lexer's files are closed first (see lex_pop_all). A fresh record
// takes its place. The file names and the node slabs go back to the heap
// when no tree is left in use; a tree still held (by a caller that keeps it
// past the compile) keeps them: they pass to the fresh record.
void front_state_end();

#endif
