// What the front end asks of the compile flow above it: the optimiser's
// fixed command lines run on elaborated text, and the loading of a library a
// LIBRARY clause names. The flow sets these at start-up; until then each
// entry stops the compile with an internal error.
#ifndef TARNVEL_VHDL_FLOW_HOOKS_H
#define TARNVEL_VHDL_FLOW_HOOKS_H

struct network_t;
struct text_buffer_t;
struct vhdl_node_t;
struct vhdl_symbol_t;

struct vhdl_flow_hooks_t {
    // One optimiser command line on the network; a failing line ends the compile.
    void (*run_script_command)(network_t **network, const char *line);
    // The optimisation of one process's text (the reader's input); returns
    // the report of inferred storage, or null.
    char *(*process_network_script)(vhdl_node_t *location, int external_dc);
    // The optimisation of one design unit's text, spending `amount` of the
    // progress bar; the buffer is freed.
    void (*design_unit_script)(vhdl_node_t *location, int amount, text_buffer_t *buffer);
    // The LUT mapping of an operator model's text; the buffer is freed.
    int (*alu_lut_map_script)(text_buffer_t *buffer);
    // Makes a library available (mode 1: the name a LIBRARY clause gives).
    void (*load_library_sources)(const char *name, vhdl_symbol_t *library, const vhdl_node_t *location, int mode);
};
extern vhdl_flow_hooks_t vhdl_flow_hooks;

#endif
