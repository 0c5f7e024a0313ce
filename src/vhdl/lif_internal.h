// Private helpers of the process text writer and the operator-instance
// passes: the record words they read of versioning and expansion.
#ifndef TARNVEL_VHDL_LIF_INTERNAL_H
#define TARNVEL_VHDL_LIF_INTERNAL_H

#include <string>

#include "vhdl/elab_services.h"
#include "vhdl/lif.h"
#include "vhdl/processes.h"

#if __has_include("vhdl/versioning.h")
#include "vhdl/versioning.h"
#else
// Until versioning lands: the records it publishes, as it publishes them.
struct version_cell_t {
    condition_context_t *context;
    int number;
    version_cell_t *next;
    vhdl_node_t *definition;
};
enum { VERSION_WRITTEN = 1, VERSION_ASSIGNED = 2, VERSION_READ_UNASSIGNED = 4 };
inline version_entry_t *symbol_version_table(vhdl_symbol_t *s) { return static_cast<version_entry_t *>(sym_w(s, 9).p); }
inline version_cell_t *state_version(const vhdl_node_t *n) { return static_cast<version_cell_t *>(node_w(n, 4).p); }
inline void state_set_version(vhdl_node_t *n, version_cell_t *c) { node_w(n, 4).p = c; }
inline int state_bit(const vhdl_node_t *n) { return (int)node_w(n, 3).v; }
inline int assignment_merge_mark(const vhdl_node_t *n) { return word_half(node_w(n, 4).v, 0); }
inline void assignment_set_merge_mark(vhdl_node_t *n, int mark) { node_w(n, 4).v = word_set_half(node_w(n, 4).v, 0, mark); }
enum {
    REG_CLOCK = 1, REG_CONTROL1 = 2, REG_CONTROL2 = 3, REG_CLOCK_ENABLE = 4, REG_FIFTH = 5,
    REG_STORAGE_KIND = 6, REG_SET_RESET_KIND = 7,
};
enum { REGA_TARGET = 1, REGA_DATA = 2, REGA_DESCRIPTOR = 3 };
enum {
    STORE_RE = 1100, STORE_FE = 1101, STORE_AH = 1102, STORE_AL = 1103, STORE_TH = 1104, STORE_TL = 1105,
    STORE_AS = 1115, STORE_CO = 1116, STORE_KE = 1117,
};
enum {
    SR_SYNC_0 = 1106, SR_SYNC_1 = 1107, SR_ASYNC_0 = 1108, SR_ASYNC_1 = 1109, SR_NONE = 1110,
    SR_NONE_OLD = 1111, SR_ASYNC_BOTH = 1118,
};
inline vhdl_node_t *&reg_word(vhdl_node_t *descriptor, int w) { return node_w(descriptor, w).n; }
inline int reg_storage_kind(const vhdl_node_t *d) { return (int)node_w(d, REG_STORAGE_KIND).v; }
inline int reg_set_reset_kind(const vhdl_node_t *d) { return (int)node_w(d, REG_SET_RESET_KIND).v; }
#endif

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
