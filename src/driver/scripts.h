// The optimiser's fixed command lines: the runner of one line, the process,
// design-unit, operator-model and LUT scripts.
#ifndef TARNVEL_DRIVER_SCRIPTS_H
#define TARNVEL_DRIVER_SCRIPTS_H

struct network_t;
struct text_buffer_t;
struct blif_design_t;
struct compile_options_t;
struct constraint_t;
struct vhdl_node_t;

// Runs one command line on the network (which a command may replace),
// letting the window process messages before and after; a non-zero status
// (quit's -1 included) ends the compile with code 1.
void run_script_command(network_t **network, const char *line);

// Tests: called with every line run_script_command is about to run.
extern void (*script_line_trace)(const char *line);

// The process text is the reader's input (named "tmpfile_3" by the caller).
// Reads it flattened, optimises it by the optimisation level (more when it
// has external don't cares), leaves the optimised body in the writer's
// output buffer (write_blif_output_buffer) and returns the report of inferred sequential elements
// ("     Inferred structure :\n..." when a location is given) or null. The
// location node list, when given, is disposed of.
char *process_network_script(vhdl_node_t *location, int external_dc);

// An operator model under a LUT mode: reads the text (the reader's input),
// frees it, sweeps and LUT-maps the model and leaves the whole model in the
// writer's output buffer. Returns 0.
int alu_lut_map_script(text_buffer_t *buffer);

// A design unit's text (the reader's input): reads it flattened, runs the
// target's latch passes and the unit script by optimisation level, spends
// `amount` of the progress bar and leaves the optimised body in the writer's
// output buffer. The buffer is freed; the location only places messages.
void design_unit_script(vhdl_node_t *location, int amount, text_buffer_t *buffer);

// The LUT script for LUT_MODE_4 (4 inputs) or LUT_MODE_5 (5 inputs); any
// other mode runs nothing.
void lut_split_script(network_t **network, int lut_mode);

// Tristate constraints of one network; violations end the compile.
void script_tristate_check(network_t *network);

#endif
