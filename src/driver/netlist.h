// The netlist phase: mapping and writing the design read back from the
// design text.
#ifndef TARNVEL_DRIVER_NETLIST_H
#define TARNVEL_DRIVER_NETLIST_H

struct network_t;
struct blif_design_t;
struct compile_options_t;
struct constraint_t;

// The netlist phase: PAL or LUT mapping, tristate check, statistics and the
// writer of the output kind.
void map_and_write_netlist(blif_design_t *design, compile_options_t *options, constraint_t *constraints);
// PAL mapping of one network (replaced by its clustered form).
void pal_map_network(network_t **network, compile_options_t *options);

#endif
