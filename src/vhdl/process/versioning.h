// Process elaboration and the single-assignment form of a process body:
// versions of every assigned bit, merges of IF and CASE branches, and the
// storage elements (flip-flops, latches, tri-state drivers) recognised from
// those merges.
//
// Node layouts shared with the passes that follow versioning (the words by
// their names in the field table):
// - STATE: state_symbol, state_high and state_low (one bit after eval:
//   high == low), state_version_cell (version_cell_t *, not owned): for a
//   target the version it makes, for a read the version it is bound to; null
//   for a signal read (the value at the process's input) and for a variable
//   read that found no version.
// - Assignment: assign_target, assign_value; assign_merge_mark (1 for an IF
//   merge OR(AND(va, c), AND(vb, NOT c))). The words after the merge mark
//   are left to the text writer's marks.
// - IF after versioning: if_condition (one bit), if_then_part, if_else_part,
//   if_merges (the merges of the IF, a statement list, newest first), until
//   register inference flattens the IF.
// - register_assignment: assign_target (a versioned STATE bit), assign_value
//   (the data), assign_register (the register_descriptor); assign_merge_mark
//   is 0.
// - register_descriptor: register_clock to register_attributes.
#ifndef TARNVEL_VHDL_VERSIONING_H
#define TARNVEL_VHDL_VERSIONING_H

#include "vhdl/process/premult.h"

struct hash_table_t;
struct text_buffer_t;

struct version_cell_t;
// Per-bit record of a signal or variable: the table is the object's ninth
// payload word.
struct version_entry_t {
    version_cell_t *versions; // newest first
    int flags;
    vhdl_node_t *last_reference;
};
version_entry_t *version_table_new(int count);
// Frees the object's per-bit version table with the version cells of every
// bit.
void version_table_free(vhdl_symbol_t *object);

// One version of one bit of a signal or variable.
struct version_cell_t {
    condition_context_t *context; // the region that made it
    int number;                   // 1 for the first version made in its context
    version_cell_t *next;         // the next older version of the bit
    vhdl_node_t *definition;      // the assignment (or register assignment) that made it
    // While versioning: an older version such that every version between
    // this one and it lies in a finished branch (the next one at first).
    version_cell_t *skip;
};

// Flags of version_entry_t (the low three bits of its flags word).
enum {
    VERSION_WRITTEN = 1,          // the text writer has written the bit out
    VERSION_ASSIGNED = 2,         // the process assigns the bit
    VERSION_READ_UNASSIGNED = 4,  // a read found no visible version
};

// A bit assigned inside one region (process body, IF branch, CASE
// alternative), with the newest version made there.
struct assigned_bit_t {
    assigned_bit_t *next;
    vhdl_symbol_t *symbol;
    int bit;
    version_cell_t *cell;
    intptr_t word1; // 0
    intptr_t word2; // 0
};

// The version table of a symbol (its ninth word) and the entry of a bit.
inline version_entry_t *symbol_version_table(vhdl_symbol_t *s) { return static_cast<version_entry_t *>(object_versions(s)); }
version_entry_t *symbol_version_entry(vhdl_symbol_t *s, int bit);
inline version_cell_t *state_version(const vhdl_node_t *n) { return static_cast<version_cell_t *>(state_version_cell(n)); }
inline void state_set_version(vhdl_node_t *n, version_cell_t *c) { set_state_version_cell(n, c); }
// The bit index of a one-bit STATE.
inline int state_bit(const vhdl_node_t *n) { return (int)state_low(n); }
// Merge marks: 1 on the merge of an IF's branches, CASE_MERGE_MARK on the
// merges of a CASE's alternatives (their choices exclude each other and
// cover every path), 0 on any other assignment.
enum { CASE_MERGE_MARK = 2 };
inline int assignment_merge_mark(const vhdl_node_t *n) { return assign_merge_mark(n); }
inline void assignment_set_merge_mark(vhdl_node_t *n, int mark) { set_assign_merge_mark(n, mark); }

// The condition trees of a register_descriptor in word order (clock, set
// or reset, second reset, enable, load), for walks over all of them.
inline constexpr vhdl_node_t *(*register_trees[])(const vhdl_node_t *) = {
    register_clock, register_set, register_reset, register_enable, register_fifth};

// Storage kinds.
enum {
    STORE_RE = 1100, // rising edge
    STORE_FE = 1101, // falling edge
    STORE_AH = 1102, // latch transparent while the clock is high
    STORE_AL = 1103, // latch transparent while low
    STORE_TH = 1104, // high impedance while the control is high
    STORE_TL = 1105, // high impedance while the control is low
    STORE_AS = 1115,
    STORE_CO = 1116,
    STORE_KE = 1117, // the element of a signal with the critical mark
};
// Set/reset kinds (the writer's init codes in brackets).
enum {
    SR_SYNC_0 = 1106,      // [0]
    SR_SYNC_1 = 1107,      // [1]
    SR_ASYNC_0 = 1108,     // [4]
    SR_ASYNC_1 = 1109,     // [5]
    SR_NONE = 1110,        // [2]
    SR_NONE_OLD = 1111,    // [2], never made
    SR_ASYNC_BOTH = 1118,  // [6] control 1 sets, control 2 resets
};
// find_event answers.
enum { EVENT_STABLE = 1112, EVENT_EVENT = 1113, EVENT_NONE = 1114 };

inline int reg_storage_kind(const vhdl_node_t *d) { return (int)register_storage(d); }
inline int reg_set_reset_kind(const vhdl_node_t *d) { return (int)register_set_reset(d); }

// --- Process elaboration
// A process, procedure call or concurrent assignment of a unit into its text.
void elaborate_process(vhdl_node_t *process, hash_table_t *driven, hash_table_t *used, text_buffer_t *text);
// The lowered body of a process (or of the assignments split off a port
// map, process null) through the pipeline into optimised text.
text_buffer_t *process_pipeline(vhdl_node_t *body, vhdl_node_t *process, hash_table_t *used, hash_table_t *driven,
                                char **report);

// --- Versioning
// Versions one process's statements; returns the flattened list.
vhdl_node_t *version_process(vhdl_node_t *statements);
assigned_bit_t *version_assign(vhdl_node_t *assignment, condition_context_t *context, int record,
                               assigned_bit_t *list);
version_cell_t *find_reference(vhdl_symbol_t *symbol, int bit, condition_context_t *context);
void assigned_bits_free(assigned_bit_t *list);
// Frees a bit's chain of versions.
void version_cells_free(version_cell_t *cells);
// The defining statement of a version (eval's view of versions).
vhdl_node_t *version_definition(void *cell);

// --- Register inference
vhdl_node_t *node_new_register_descriptor(const vhdl_node_t *at, int storage_kind);
vhdl_node_t *infer_registers(vhdl_node_t *statements);
bool make_register(vhdl_node_t *assignment, vhdl_node_t *clock, vhdl_node_t *data, int edge_check,
                   version_cell_t *data_version, vhdl_node_t *outer_merge, vhdl_node_t *second_outer_merge,
                   int load);
int find_event(const vhdl_node_t *expression);
bool find_event_state(const vhdl_node_t *expression);
void purge_event(vhdl_node_t *expression);
void merge_tristates(vhdl_node_t *inner, vhdl_node_t *outer, int inner_kind);
vhdl_node_t *regs_feedback(vhdl_node_t *statements, assigned_bit_t *process_list);

// Node builders shared by versioning and inference: a gate of two operands
// (the second null for a NOT), a NOT, and a reference to one bit of an
// object in a given version.
vhdl_node_t *version_gate(int kind, vhdl_node_t *a, vhdl_node_t *b, const vhdl_node_t *at);
vhdl_node_t *version_invert(vhdl_node_t *a, const vhdl_node_t *at);
vhdl_node_t *version_bit_reference(vhdl_symbol_t *s, int bit, version_cell_t *cell, const vhdl_node_t *at);

#endif
