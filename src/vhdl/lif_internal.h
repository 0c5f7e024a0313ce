// Private helpers of the process text writer and the operator-instance
// passes: the record words they read of versioning and expansion.
#ifndef TARNVEL_VHDL_LIF_INTERNAL_H
#define TARNVEL_VHDL_LIF_INTERNAL_H

#include <string>

#include "vhdl/elab_services.h"
#include "vhdl/lif.h"
#include "vhdl/processes.h"

#include "vhdl/versioning.h"

#if __has_include("vhdl/expand.h")
#include "vhdl/expand.h"
#else
// Until expansion lands: the operator_instance words it publishes.
inline vhdl_node_t *&opi_first_inputs(vhdl_node_t *n) { return node_w(n, 1).n; }
inline vhdl_node_t *&opi_second_inputs(vhdl_node_t *n) { return node_w(n, 2).n; }
inline vhdl_node_t *&opi_dependencies(vhdl_node_t *n) { return node_w(n, 3).n; }
inline vhdl_node_t *&opi_outputs(vhdl_node_t *n) { return node_w(n, 4).n; }
inline vhdl_node_t *&opi_control(vhdl_node_t *n) { return node_w(n, 5).n; }
inline char *&opi_model_name(vhdl_node_t *n) { return node_w(n, 6).t; }
inline char *&opi_parameters(vhdl_node_t *n) { return node_w(n, 7).t; }
inline int opi_form(const vhdl_node_t *n) { return word_half(node_w(n, 8).v, 0); }
inline void opi_set_form(vhdl_node_t *n, int form) { node_w(n, 8).v = word_set_half(node_w(n, 8).v, 0, form); }
inline int opi_connection_flag(const vhdl_node_t *assignment) { return word_half(node_w(assignment, 5).v, 0); }
inline void opi_set_connection_flag(vhdl_node_t *assignment, int flag)
{
    node_w(assignment, 5).v = word_set_half(node_w(assignment, 5).v, 0, flag);
}
enum { OPI_FORM_FOREIGN = 1, OPI_FORM_MACRO = 3 };
#endif

// The defining statement of a version cell.
inline vhdl_node_t *cell_statement(const version_cell_t *cell) { return cell ? cell->definition : nullptr; }
inline int cell_context_id(const version_cell_t *cell) { return cell && cell->context ? cell->context->id : 0; }

// The bit index of a one-bit reference, its symbol, its version.
inline vhdl_symbol_t *ref_symbol(const vhdl_node_t *n) { return node_w(n, 1).s; }
inline int ref_bit(const vhdl_node_t *n) { return (int)node_w(n, 3).v; }
inline version_cell_t *ref_version(const vhdl_node_t *n) { return static_cast<version_cell_t *>(node_w(n, 4).p); }

// Symbol words: bit range, port mode.
inline int sym_low_bit(vhdl_symbol_t *s) { return (int)sym_w(s, 1).v; }
inline int sym_high_bit(vhdl_symbol_t *s) { return (int)sym_w(s, 2).v; }
inline int sym_port_mode(vhdl_symbol_t *s) { return word_half(sym_w(s, 3).v, 1); }

// The version entry of one bit of a symbol, or null.
version_entry_t *lif_version_entry(vhdl_symbol_t *symbol, int bit);
// The first five characters of an instance's model name are its operation.
bool opi_is(vhdl_node_t *instance, const char *prefix);
// Constant value of a one-bit node (lowest bit), or -1 when it is none.
int const_bit_value(const vhdl_node_t *node);
// Pushes a text line into a buffer.
void lif_line(text_buffer_t *text, const std::string &line);

#endif
