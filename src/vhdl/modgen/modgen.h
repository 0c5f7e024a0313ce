// Operator models and module generators.
//
// An operator instance of a process (KIND_OPERATOR_INSTANCE) is written
// either as a ".subckt" line to a generic gate-level model named after the
// operator ("_ADD_U_7", "_SLL_U_7_0_7", a trailing "*" for an instance with
// constant operands), or, under a module-generator style, as a vendor module
// (LogiBlox, LPM, fixed-width macros, 4-bit slices) with buffers from the
// process nets to the module's local nets.
//
// Model names: five characters naming the operation ("_ADD_", "_SUB_",
// "_ADS_", "_MUL_", "_MAG_", "_EQL_", "_NEQ_", "_LSS_", "_GTR_", "_MUX_",
// "_SLL_", "_SLA_", "_ROL_", "_SRL_", "_SRA_", "_ROR_"), further fields
// separated by "_", and an optional "*". The number after the last "_" is n,
// the top operand bit; for the shifters the last three numbers are n, the
// lowest and the highest shift amount.
//
// Generic model ports: DataA<i>, DataB<i> (operands), Sum<i> (adder,
// multiplier and shifter results), add_sub (1 adds, 0 subtracts), EQ, LT, GT
// (comparators), Sel and Res<i> (multiplexer).
//
// Generators return 1 when they wrote the instance (the process text then
// holds the buffers, ".attrib" lines and one ".pmacro" or ".macro" line),
// 0 when the instance stays a ".subckt" to its generic model. Local nets of
// a module are "<instance>_<port>" or "<instance>_<port><bit>"; constant
// nets "?T%d" are numbered by one counter shared by every generator.
#ifndef TARNVEL_VHDL_MODGEN_H
#define TARNVEL_VHDL_MODGEN_H

#include "vhdl/ir/tree.h"

struct text_buffer_t;
struct hash_table_t;

// Generator style codes.
enum {
    GENERATOR_LOGIBLOX = 776,      // LogiBlox modules with their attributes
    GENERATOR_LPM = 777,           // LPM modules
    GENERATOR_LOGIBLOX_BARE = 778, // LogiBlox without attributes; equality to COMPARE
    GENERATOR_FIXED_MACRO = 779,   // fixed-width vendor macros
    GENERATOR_LPM_HINTED = 780,    // LPM adders with hints, vendor counters
    GENERATOR_SLICE = 781,         // 4-bit slice macros
    GENERATOR_LPM_ADD_SUB = 782,   // LPM_ADD / LPM_SUB with a direction
};

// ---------------------------------------------------------------------------
// Generic operator models

// Appends the gate-level model of every name of the table (string keys,
// values unused) to the text, in the table's order. Multiplier models first
// bring the name of the adder they instantiate into the table (a new key the
// table's owner frees with the others). pterm_limit 0 or at least 4 (carry
// cuts and comparator groups follow it); lut_mode 0, 800 or 801 (adders and
// comparators are then LUT-mapped one by one). An empty table does nothing.
void write_operator_models(hash_table_t *operator_models, text_buffer_t *text, int pterm_limit, int lut_mode);
// One model by its name's prefix; an unknown prefix is the internal error
// "unknown alu operation".
void write_operator_model(const char *name, text_buffer_t *text, int pterm_limit, int lut_mode);

// ---------------------------------------------------------------------------
// Width trimming and connection operations shared by the generators.
//
// A connection list is the statement chain (next words) of an operator
// instance's first-operand, second-operand or output connections: one
// assignment per bit, the formal bit as target, the actual as value, with a
// used flag.

// Trims an instance to the bits that matter before it is shared and
// written: leading constant-0 operand bits and unused result bits go, and
// the parameter text becomes ";WIDTH=%d". Detached result bits become plain
// assignments placed right after the instance in its statement chain.
void trim_operator_widths(vhdl_node_t *instance);

// Index of the top operand bit that matters (a top run of constant-0
// actuals above bit 0 dropped); without such a run the top used index.
int operand_top_bit(vhdl_node_t *connections);
// Over the positions used in both lists, the index just below the top run
// where both actuals are constant 0; -1 or less when there is no such run
// or it starts at bit 0.
int common_top_bit(vhdl_node_t *a, vhdl_node_t *b);
int count_used(vhdl_node_t *connections);
// Reverses the three connection lists of an instance (top bit first).
void reverse_connections(vhdl_node_t *instance);
// ".names <formal net> <instance>_<port><bit>" and "1 1" per used connection.
void write_input_buffers(vhdl_node_t *connections, text_buffer_t *text, const char *instance, const char *port);
// " port<bit - offset>=-<instance>_<port><bit>" per used connection, or
// " port=-..." for a negative offset (a one-bit slice).
void write_input_pins(vhdl_node_t *connections, text_buffer_t *text, const char *instance, const char *port,
                      int offset);
// " pin=-net"; an empty or null net leaves the pin open (" pin=-").
void write_pin(text_buffer_t *text, const char *pin, const char *net);
// Buffers from the module's outputs to the result nets. kind 1 inverts the
// carry (a borrow), kind 2 inverts scalar outputs; with a control net the
// carry is combined with it by exclusive-nor.
void write_output_buffers(vhdl_node_t *connections, text_buffer_t *text, const char *instance, const char *port,
                          int width, const char *carry_port, int kind, const char *control);
void write_output_pins(vhdl_node_t *connections, text_buffer_t *text, const char *instance, const char *port,
                       int width, const char *carry_port, int offset);
// Detaches the first n connections of a list (all of them when asked) and
// returns them in list order; *connections is left with the rest.
vhdl_node_t *take_connections(vhdl_node_t **connections, int n, int all);

// The attribute cells of the register a counter or accumulator absorbed,
// carried (not owned) in the eighth word of its register descriptor; the
// generators write them as the module's own ".attrib" lines.
inline attribute_cell_t *descriptor_attributes(const vhdl_node_t *descriptor)
{
    return static_cast<attribute_cell_t *>(register_attributes(descriptor));
}
inline void descriptor_set_attributes(vhdl_node_t *descriptor, attribute_cell_t *cells) { set_register_attributes(descriptor, cells); }

// Restarts the number of the next "?T%d" net of the generators (in the
// elaboration record) for a new compile or a test.
void modgen_reset();

// ---------------------------------------------------------------------------
// Module generators (instance, process text, instance name): 1 written,
// 0 not taken.

int write_logiblox_module(vhdl_node_t *instance, text_buffer_t *text, const char *name); // 776, 778
int write_lpm_module(vhdl_node_t *instance, text_buffer_t *text, const char *name);     // 777
int write_lpm_module_782(vhdl_node_t *instance, text_buffer_t *text, const char *name);
int write_lpm_module_780(vhdl_node_t *instance, text_buffer_t *text, const char *name);
int write_fixed_macro(vhdl_node_t *instance, text_buffer_t *text, const char *name);    // 779
int write_slice_macro(vhdl_node_t *instance, text_buffer_t *text, const char *name);    // 781
// The generator of a style (776 to 782) applied to an instance; 0 for any
// other style.
int write_generated_module(int style, vhdl_node_t *instance, text_buffer_t *text, const char *name);

#endif
