// The driver's steps that meet the analysed design: making a design library
// available from its files and choosing the top design unit.
#ifndef TARNVEL_DRIVER_LIBRARY_LOAD_H
#define TARNVEL_DRIVER_LIBRARY_LOAD_H

struct vhdl_symbol_t;
struct vhdl_node_t;
struct compile_options_t;

// Modes of load_library_sources.
enum { LIBRARY_FILE = 0, LIBRARY_CLAUSE = 1, LIBRARY_WORK = 2 };

// Makes a library available: mode 0 the name is the path of one file; mode 1
// a library clause names the library; mode 2 library work (files from -l
// aliases only).
void load_library_sources(const char *name, vhdl_symbol_t *library, const vhdl_node_t *location, int mode);
// Analyses one library file into the library (or loads its compiled form)
// and runs the checks of libraries ieee and tarnvel.
void compile_library_file(const char *path, vhdl_symbol_t *library, const vhdl_node_t *location, int first);

struct top_unit_t {
    char *name;                   // owned
    vhdl_symbol_t *entity;        // the entity of the top unit
    vhdl_symbol_t *architecture;  // the selected architecture
    vhdl_node_t *configuration;   // copied configuration tree, or null
    void *packages;               // list_t of used package symbols
};
// Chooses the top design unit after analysis (messages 408, 83, 84).
top_unit_t select_top_unit(compile_options_t *options);

// The port and design properties of the top entity for the netlist
// writers (attributes property, part_name, pinnum, xilinx_bufg or
// clock_buffer, fpga_gsr or xilinx_gsr, inhibit_buf; option -d names the
// device), newest item first.
struct constraint_t;
constraint_t *collect_port_properties(vhdl_symbol_t *entity, int output_kind, const char *device_part);

// The further files that library ieee is made of beside ieee.vhd: the
// arithmetic packages of synopsys.vhd and the numeric packages, analysed
// into the same library in this order.
extern const char *const ieee_companion_files[];

// The compiled library files plug in here. Until a reader is installed,
// every library file is analysed from its source.
struct compiled_library_hooks_t {
    // 0 loaded, non-zero: analyse the source.
    int (*read)(vhdl_symbol_t *library, const char *path, int version, int first);
    void (*write)(vhdl_symbol_t *library, const char *path, const vhdl_node_t *location, int version);
    void (*mark_units)(vhdl_symbol_t *library);
};
extern compiled_library_hooks_t compiled_library_hooks;


#endif
