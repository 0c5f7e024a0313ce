// Private helpers of the module generators: connection records, local net
// names, constant nets, line writing and the vendor spelling settings.
#ifndef TARNVEL_VHDL_MODGEN_INTERNAL_H
#define TARNVEL_VHDL_MODGEN_INTERNAL_H

#include <string>
#include <vector>

#include "io/text_buffer.h"
#include "vhdl/process/lif_internal.h"
#include "vhdl/modgen/modgen.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"

namespace modgen {

// Operand connections assign the actual (word 2) to the formal bit (word 1);
// output connections assign the formal (word 2) to the actual (word 1).
inline vhdl_node_t *input_formal(vhdl_node_t *c) { return assign_target(c); }
inline vhdl_node_t *input_actual(vhdl_node_t *c) { return assign_value(c); }
inline vhdl_node_t *output_actual(vhdl_node_t *c) { return assign_target(c); }
inline vhdl_node_t *output_formal(vhdl_node_t *c) { return assign_value(c); }
inline bool is_used(const vhdl_node_t *c) { return opi_connection_flag(c) != 0; }

// The connection assignments of a list, in list order.
std::vector<vhdl_node_t *> connections(vhdl_node_t *list);
std::vector<vhdl_node_t *> used_connections(vhdl_node_t *list);
// The formal's bit of an operand or output connection (-1 without one).
int input_bit(vhdl_node_t *c);
int output_bit(vhdl_node_t *c);
// True when the output's formal is a one-bit port (LT, EQ, GT).
bool output_is_scalar(vhdl_node_t *c);

// "<instance>_<port>" and "<instance>_<port><bit>".
std::string local_net(const char *instance, const char *port);
std::string local_net(const char *instance, const char *port, int bit);
// The net of an operand formal's version, and the net a result is read
// under (its version, or the final name for a signal's last version).
std::string formal_net(vhdl_node_t *reference);
std::string actual_net(vhdl_node_t *reference);

// A new "?T%d" net holding a constant.
std::string constant_net(text_buffer_t *text, int value);

void line(text_buffer_t *text, const std::string &l);
void word(text_buffer_t *text, const std::string &w);
void end_line(text_buffer_t *text);
void attrib(text_buffer_t *text, const char *name, int code, const std::string &value);
// A comparator output pin: its nets when the result is used, else left open.
void compare_pin(text_buffer_t *text, vhdl_node_t *connection, const char *name, const char *port);

// The expression written as a named net, and its inverse likewise (the
// expression itself is left as it is).
std::string named_net(vhdl_node_t *expression);
std::string inverted_named_net(vhdl_node_t *expression);

// The ".loc" line of an instance (its first operand binding, else itself).
vhdl_node_t *loc_node(vhdl_node_t *instance);
void loc_line(text_buffer_t *text, vhdl_node_t *instance);

// One more than the larger top bit of the two operands.
int operand_width(vhdl_node_t *instance);
// Model name fields of counters and accumulators: the set/reset letter and
// the initial value digits ("_INC_A_0000" gives 'A' and "0000").
char kind_letter(vhdl_node_t *instance);
std::string initial_digits(vhdl_node_t *instance);

// The nets of a counter's or accumulator's register descriptor.
struct register_nets_t {
    std::string clock, set_reset, clock_enable, load, up_down;
};
register_nets_t register_nets(vhdl_node_t *instance);
// The register descriptor's attribute lines (the absorbed register's).
void register_attributes(vhdl_node_t *instance, text_buffer_t *text);
vhdl_node_t *register_descriptor(vhdl_node_t *instance);

// Puts detached connections back at the end of a list.
void append_connections(vhdl_node_t **list, vhdl_node_t *taken);

// Vendor spellings of the LPM modules.
inline bool vantis_setting() { return elab().settings.lpm_flag2 != 0; }
inline bool altera_setting() { return elab().settings.lpm_flag1 != 0; }
inline bool width_of_sum_setting() { return elab().settings.lpm_flag3 != 0; }

} // namespace modgen

#endif
