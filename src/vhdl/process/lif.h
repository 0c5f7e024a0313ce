// The BLIF text of one lowered process: its input and output bits, one cover
// or latch per written bit (each non-trivial bit read back alone, swept and
// collapsed to two levels first), one instance line per operator instance
// and the external don't-care section; the small line writers the module
// generators share (net names, ".loc" and ".attrib" lines, named "_X" nets).
// Also the passes over a versioned process's operator instances: constant
// folding, counter and accumulator inference, sharing, and the instance
// lines themselves.
//
// Net names, built from a symbol's name (which carries the instance path):
// - "%s<%d>" (or "%s" for a one-bit object): the final value of a signal bit;
// - "*%s<%d>": the input side of an inout or linkage port;
// - "%s<%d>%d.%d": a version (context id, version number); for a symbol
//   driven through tristates, "%s<%d>%d.%d+%d" with the process number;
// - "_B%d", "_N%d", "_C%d", "_M%d": gate outputs (one counter per compile);
// - "_X%d": named nets of the module generators (a counter of its own).
//
// Marks this writer keeps on lowered statements (assignments, register
// assignments and the connection assignments of operator instances):
// word 6 holds the serial of the last expression walk that wrote the
// statement inline, word 7 the LIF_MARK_* bits below. A symbol driven
// through tristates carries the number of the process that marked it in its
// payload word 7 (0: not tristate-merged).
#ifndef TARNVEL_VHDL_LIF_H
#define TARNVEL_VHDL_LIF_H

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "optim/NODE/node.h"
#include "vhdl/ir/tree.h"

struct text_buffer_t;
struct hash_table_t;
struct network_t;
struct version_cell_t;

enum {
    LIF_MARK_WRITTEN = 1,   // the statement's target bit is to be written
    LIF_MARK_ENTERED = 2,   // reached as the final version of an output bit
    LIF_MARK_SHARED = 4,    // referenced from another bit: a net of its own
    LIF_MARK_DONT_CARE = 8, // its value has a don't-care part
    // The don't-care walk's finding for the statement: whether a constant
    // lies in the cone of its value (CONE_CONSTANT), once known (CONE_KNOWN).
    LIF_MARK_CONE_KNOWN = 16,
    LIF_MARK_CONE_CONSTANT = 32,
};

inline int lif_marks(const vhdl_node_t *statement) { return (int)assign_lif_marks(statement); }
inline void lif_set_mark(vhdl_node_t *statement, int mark) { assign_lif_marks_slot(statement) |= mark; }
inline void lif_clear_mark(vhdl_node_t *statement, int mark) { assign_lif_marks_slot(statement) &= ~(intptr_t)mark; }
inline long lif_walk_serial(const vhdl_node_t *statement) { return (long)assign_walk_serial(statement); }
inline void lif_set_walk_serial(vhdl_node_t *statement, long serial) { set_assign_walk_serial(statement, serial); }

// The process number of a tristate-merged symbol, 0 for any other.
inline int lif_tristate_process(vhdl_symbol_t *symbol) { return (int)object_tristate_process(symbol); }

// --- The process text

// Writes, reads back and optimises one process; returns the optimised text
// or null when the process writes no bit. The process script's report (or
// null) goes to *report. The statements are disposed of (and *statements
// made null) once the text is made, before the optimiser runs; a compile
// ended on the way leaves them to the caller.
text_buffer_t *lif_process_text(vhdl_node_t **statements_slot, vhdl_node_t *process, hash_table_t *used,
                                hash_table_t *driven, char **report);
// Writes one written bit (its version cell) into the process text.
void lif_process(vhdl_symbol_t *symbol, int bit, version_cell_t *cell);
// Warning 525 for reads of signals missing from the sensitivity list.
void lif_sensitivity2(vhdl_node_t *expression);

// --- Small line writers shared with the module generators

// ".loc %s %d" with the node's source file (no directories, no leading '*').
void write_loc_line(text_buffer_t *text, const vhdl_node_t *node);
void write_loc_line_named(text_buffer_t *text, const vhdl_node_t *node, const char *name);
// One ".attrib" line per attribute of the list that has a writable type.
void write_attribute_lines(attribute_cell_t *attributes, text_buffer_t *text);
// Writes the expression into the process text with a buffer to a new "_X%d"
// net; returns that name (the caller frees it).
char *expr_to_named_net(vhdl_node_t *expression);
// The controls of a register descriptor as named nets (first set/reset
// control, clock enable, fifth control, second set/reset control; "" when
// absent, each freed by the caller); returns the clock's net or "".
char *sync_macrocell_nets(vhdl_node_t *descriptor, char **set_reset, char **clock_enable, char **load,
                          char **second_set_reset);
bool is_inout_or_linkage(vhdl_symbol_t *symbol);
// The net name of a bit reference (versioned, final or starred form).
char *lif_reference_net(const vhdl_node_t *reference);
// The net of a formal's version: "%s<%d>%d.%d".
char *lif_version_net(const vhdl_node_t *reference);

// The result of a bit's read-back kept for the bits of the same shape (see
// "Read-backs of bits of the same shape").
struct lif_bit_shape_t {
    bool tried = false;
    bool replayable = false;
    std::vector<std::string> lines; // names as "\x01" + place
    node_counters_t advance{0, 0, 0};
};

// The writer's state of one compile, in the elaboration record (elab().lif).
struct lif_state_t {
    // The process text being written (for the module generators) and the
    // process being written.
    text_buffer_t *current_text = nullptr;
    vhdl_node_t *current_process = nullptr;
    // Counters: the process number, the gate nets, the named "_X" nets.
    int process_number = 0;
    int gate_counter = 0;
    int named_net_counter = 0;
    // The text the expression walks write into: a bit's own text, or the
    // process text itself for named nets.
    text_buffer_t *bit_text = nullptr;
    long walk_serial = 0;
    // Clock enables of the current process already written as named nets, by
    // the text of their expression: registers enabled by the same condition
    // (every bit of a word, every element of a memory written at one address)
    // share one net instead of a copy of its gates each.
    std::unordered_map<std::string, std::string> enable_nets;
    int dont_care_indicator = 0;
    int operator_instance_number = 0;
    // The statement being marked (the location of the 'event and 'stable
    // errors).
    vhdl_node_t *current_statement = nullptr;
    // Signals already warned about a missing sensitivity entry.
    std::unordered_set<vhdl_symbol_t *> sensitivity_warned;
    // The results of bit read-backs by shape.
    std::unordered_map<std::string, lif_bit_shape_t> bit_shapes;
    // The don't-care walk's finding that a value it needs lies rewritten by
    // a constant in its cone, and the statements whose cone it knows (their
    // LIF_MARK_CONE_* marks; a mark in the statement rather than an entry of
    // a table, which cost 40 bytes per statement of a large process).
    bool dc_value_mangled = false;
    std::vector<vhdl_node_t *> dc_cone_known;
};
// Tests: called with every process text before the process script reads it.
extern void (*lif_text_trace)(const text_buffer_t *text);
// Bits whose shape was read back before are written from that shape's result
// (on unless a test compares with reading every bit back).
extern bool lif_shape_replay;

// --- Operator instances

// Drops what the text does not need, evaluates every assignment's value and
// folds operator instances with constant operands; returns the new list.
vhdl_node_t *clean_eval(vhdl_node_t *statements);
// Counters and accumulators from adders on a register's own output.
void infer_sync_operators(vhdl_node_t *statements);
// Adder-subtractors, up/down counters, magnitude comparators and identical
// instances shared; returns the new list.
vhdl_node_t *share_operators(vhdl_node_t *statements);
// The generator style that restricts up/down pairing.
void share_set_style(int style);
// The instance's ".subckt" line (owned by the caller), or null when nothing
// is written or a module generator wrote it.
char *write_operator_instance(vhdl_node_t *instance, int number, vhdl_node_t *process, hash_table_t *models,
                              text_buffer_t *text);
bool has_constant_operands(const vhdl_node_t *instance);
// "_" and the value of every NAME=value item of the parameter string.
char *instance_parameter_suffix(const vhdl_node_t *instance);

#endif
