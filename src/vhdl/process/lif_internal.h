// Private helpers of the process text writer and the operator-instance
// passes: the record words they read of versioning and expansion.
#ifndef TARNVEL_VHDL_LIF_INTERNAL_H
#define TARNVEL_VHDL_LIF_INTERNAL_H

#include <string>

#include "vhdl/process/lif.h"
#include "vhdl/process/premult.h"

#include "vhdl/process/versioning.h"

#include "vhdl/eval/lower_expand.h"

// The defining statement of a version cell.
inline vhdl_node_t *cell_statement(const version_cell_t *cell) { return cell ? cell->definition : nullptr; }
inline int cell_context_id(const version_cell_t *cell) { return cell && cell->context ? cell->context->id : 0; }

// The bit index of a one-bit reference, its symbol, its version.
inline vhdl_symbol_t *ref_symbol(const vhdl_node_t *n) { return state_symbol(n); }
inline int ref_bit(const vhdl_node_t *n) { return (int)state_low(n); }
inline version_cell_t *ref_version(const vhdl_node_t *n) { return static_cast<version_cell_t *>(state_version_cell(n)); }

// Symbol words: bit range, port mode.
inline int sym_low_bit(vhdl_symbol_t *s) { return (int)object_low(s); }
inline int sym_high_bit(vhdl_symbol_t *s) { return (int)object_high(s); }
inline int sym_port_mode(vhdl_symbol_t *s) { return object_mode(s); }

// The version entry of one bit of a symbol, or null.
version_entry_t *lif_version_entry(vhdl_symbol_t *symbol, int bit);
// The first five characters of an instance's model name are its operation.
bool opi_is(vhdl_node_t *instance, const char *prefix);
// Constant value of a one-bit node (lowest bit), or -1 when it is none.
int const_bit_value(const vhdl_node_t *node);
// Pushes a text line into a buffer.
void lif_line(text_buffer_t *text, const std::string &line);

#endif
