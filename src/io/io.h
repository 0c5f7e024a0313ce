// The netlist side of the readers and writers: BLIF text in and out (see
// blif.h), the wrapped stream output that every netlist writer uses, the
// conversion of PLA records into networks, the passes the netlist phase
// runs and the netlist writers themselves.
#pragma once

#include "io/blif.h"
#include "util/util.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

// ---------------------------------------------------------------------------
// BLIF writer pieces and output helpers

int write_blif_instances(void *name, void *model, void *arg);
void write_blif_attributes(const array_t *attributes);
void write_blif_latches(network_t *network);
void write_blif_names(network_t *network);
void write_names_rows(node_t *node);

char *node_output_name(node_t *node, int short_name);
char *node_output_long_name(node_t *node);
int node_needs_names(node_t *node);
int node_count_po_fanouts(node_t *node, node_t **first);
// How many real primary outputs a node drives, counted up to two (callers
// ask for none, one or more), and the first of them.
int node_count_real_po_fanouts(node_t *node, node_t **first);

void io_printf(FILE *fp, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void io_fputs(FILE *fp, const char *text);
void io_fputc(FILE *fp, int c);
void io_set_line_wrap(const char *continuation, int width);

// ---------------------------------------------------------------------------
// PLA records to networks

struct pla_t;
network_t *pla_to_network_and_or(pla_t *pla);
pla_t *pla_read_for_network(FILE *fp);
network_t *read_pla_network(FILE *fp, int flag);

// ---------------------------------------------------------------------------
// Passes and reports shared by the unit scripts, the netlist phase and the
// writers

// Sum of the literal counts of the AND, OR and complex nodes.
int count_logic_literals(network_t *network);

// Statistics of the design summed over its hierarchy: prepare before the
// report; the report prints the top model's block through the transcript
// (LUTs instead of two-input gates with lut set) and frees the blocks.
void design_statistics_prepare(blif_design_t *design);
void design_statistics_report(blif_design_t *design, int lut);
// counters: the 38 counters of one block.
void print_design_statistics(const int32_t *counters, int lut);
// A line per sequential element of the top network and per macro instance;
// the caller frees the text ("" when there is none).
char *report_sequential_elements(blif_design_t *design);

// Latch rewrites. A preset becomes a reset of the inverted value (data and
// output inverted, so the function is kept); the first three also rename
// the instance with make_not_name.
void invert_level_latch_presets(network_t *network);
void invert_flip_flop_presets(network_t *network);
void invert_flip_flop_sync_resets(network_t *network);
void network_invert_preset_latches(network_t *network);
// A synchronous set or reset becomes part of the data (D + S, D R').
void fold_sync_init_into_data(network_t *network);
// An inverter between the node and its first fanin.
void insert_input_inverter(network_t *network, node_t *node);
// An inverter of the node in front of all its other fanouts; sweeps.
void insert_output_inverter(network_t *network, node_t *node);
// name with "_not" (then "_", "__", ...) before any "<" suffix, unused in
// the network; frees name; null for null.
char *make_not_name(network_t *network, char *name);

// 1 when the latch is tri-state (type 7 or 8) and another tri-state latch of
// the network drives the same output.
int tristate_output_shared(network_t *network, latch_t *latch);
// The messages of tri-state latches that drive no port (at most 11; the
// numbering of output kind 22 with alternative set); the count, the text
// through text (null when 0), freed by the caller.
int check_tristate_constraints(network_t *network, int alternative, char **text);

// Clock enables become multiplexers in front of the data: D E + Q E'. One
// latch (1 when it had an enable) or every latch of type "ah" (level_only
// set) or of types "ah" to "fe"; the network is swept when any changed.
int clock_enable_to_mux(network_t *network, latch_t *latch);
void clock_enable_to_mux_all(network_t *network, int level_only);
// Exchanges set and reset: init codes 0 and 1, 4 and 5, 6 and 7.
void latch_init_swap_polarity(latch_t *latch);

// Instances of outside models that are .pmacro or whose model name begins
// with "_" and whose outputs drive nothing are marked removed and their port
// nodes deleted.
void remove_unused_macro_instances(blif_design_t *design);

// ---------------------------------------------------------------------------
// Vendor primitive libraries of the EDIF writer

// One gate cell. kind: node function class (0 input pad, 1 output pad, 2 and
// 3 constants, 4 buffer, 5 inverter, 6 AND, 7 OR, 8 complex; 9 ends a
// table); sub_kind: 16 clock pad, 11 XOR2, 13 XNOR2, 15 2:1 multiplexer.
struct gate_cell_row_t {
    int32_t kind;
    int32_t sub_kind;
    int32_t inputs;
    int32_t inverted;              // inputs the cell inverts
    const char *const *input_pins; // inputs names, in pin order
    const char *output_pin;
    int32_t reserved;
    const char *cell_name;
};

// One register cell. synch_type: latch type (6 ends a table); placement: 1
// plain, 2 bidirectional pad (Q the pad, second output its input side), 3
// internal tristate driver. For the RAM latch (init 7) the enable, preset
// and clear words name the address pins A0, A1, A2.
struct register_cell_row_t {
    int32_t synch_type;
    int32_t placement;
    int32_t init;
    const char *d_pin;
    const char *clock_pin;
    const char *enable_pin;
    const char *preset_pin;
    const char *clear_pin;
    const char *q_pin;
    const char *second_output_pin;
    const char *cell_name;
    int32_t q_direction; // 8 OUTPUT, 10 INOUT
};

struct vendor_library_t {
    const char *name;     // EDIF library name
    int32_t vendor_code;
    int32_t and_width;
    int32_t or_width;
    int32_t pad_mode;     // 0 no pads, 432, 433 (input pad on bidirectional ports too)
    int32_t max_inverted; // most inverted inputs of a gate cell
    int32_t inverted_order; // 0 inverted inputs first, 1 last
    int32_t max_fanout;   // 0 unlimited
    const char *const1_net; // constants become nets of these names when set
    const char *const0_net;
    const gate_cell_row_t *gates;
    const register_cell_row_t *registers;
    const char *cell_message;
};

// The table descriptor of an EDIF vendor code, or null (code 32 has none).
// A write works on its own copy.
const vendor_library_t *vendor_library_default(int vendor_code);
// The Xilinx AND, OR and inverted-input widths of a part family.
void vendor_library_set_xilinx_family(vendor_library_t *library, int family);
// "3k", "4k", ... "Spartan"; "" for other families.
const char *xilinx_family_name(int family);
int vendor_library_has_keep_buffer(const vendor_library_t *library);
int vendor_library_has_clock_pad(const vendor_library_t *library);
// The last row of the kind matching the other fields (-1: any).
const gate_cell_row_t *vendor_find_gate_row(const vendor_library_t *library, int kind, int sub_kind, int inputs,
                                            int inverted);
// The last row with the synch type, init code and placement whose
// clock-enable pin is present exactly when has_enable is set.
const register_cell_row_t *vendor_find_register_row(const vendor_library_t *library, int synch_type, int init,
                                                    int placement, int has_enable);
// The first row of that cell name, or null.
const gate_cell_row_t *vendor_find_gate_cell(const vendor_library_t *library, const char *cell);
const register_cell_row_t *vendor_find_register_cell(const vendor_library_t *library, const char *cell);

// ---------------------------------------------------------------------------
// Name legalisation per output format
//
// Codes: 0 bus group names and generated names of the XNF and EDIF writers,
// 3 CUPL, 7 XNF (names compared case-insensitively), 8 MINC and EDIF. A
// writer calls legalize_names once per model before writing it and
// legalize_names_free after it; in between the used-name table holds every
// name given out, so the writer's own later names can be tested against it.

// One bus of a macro instance's port list (group_bus_bits).
struct bus_group_t {
    char *base;         // formal name before "<"
    char *actual_base;  // the first bit's actual node name before "<", or null
    array_t *actuals;   // node_t * of the bits, in port order
    int32_t direction;  // direction flag of the first bit
    int32_t first;      // index of the first bit
    int32_t last;       // index of the last bit
    int32_t is_bus;     // 0 for a port without "<"
};

// Renames nodes, latches, instances placed in the model and the network so
// that every name is legal and unique for the code. reserved: string table
// of reserved words or null; exclusion: node table of hierarchy nets or
// null (then the actual nodes of the instances placed here count as such).
void legalize_names(network_t *network, hash_table_t *reserved, int code, hash_table_t *exclusion);
void legalize_names_free();
// Before legalize_names: the instances of the model (list of blif_subckt_t
// *, whose formal names follow renamed ports) and the design's model table.
void legal_set_model_instances(list_t *instances);
void legal_set_model_table(hash_table_t *models);
// While set, latch instance names are dropped instead of legalised.
void legal_set_drop_latch_instance_names(int drop);
// The used-name table: 1 when the name was given out; adding a name.
int legal_name_is_used(const char *name);
void legal_name_use(const char *name);
// The node of a name: the legalisation's own table while it runs for this
// network, else the network's.
node_t *legal_find_node(network_t *network, const char *name);
// A string table of the words (an assertion failure in file for a
// duplicate); the caller frees it with legal_reserved_table_free.
hash_table_t *legal_reserved_table(const char *const *words, int count, const char *file);
void legal_reserved_table_free(hash_table_t *table);

// The node takes the next free generated name "n%d%c".
void legal_generated_name(node_t *node, int code);
// The next free generated name as a new string, entered as used.
char *legal_generated_string(int code);
// New string: the name with its characters mapped for the code (network:
// looked up to decide whether a suffix after ">" is kept; may be null).
char *legalize_char_map(const char *name, int code, network_t *network);
// The name itself when it may stay, else a new unique "XX%d%s" name (the
// old one freed).
char *rename_reserved(char *name, hash_table_t *reserved, int code);
int name_is_invalid(const char *name, int code);
// New copy of the name up to the first delimiter.
char *bus_name_base(const char *name, int delimiter);
// The integer between the first open and the next close character; 0
// without an open character.
int bus_name_index(const char *name, int open, int close);

// Bus groups of a macro instance's ports (instance->bus_groups).
void group_bus_bits(blif_subckt_t *instance);
void bus_groups_free(blif_subckt_t *instance);
// Model-table callbacks (key, model, arg): group the bits of every .macro
// and .pmacro instance of models without a network; legalise the group base
// names of .pmacro instances (arg: the model table, or null for the one set
// by legal_set_model_table).
int blif_model_group_bus_bits(void *name, void *model, void *arg);
int macro_bus_group_names_cb(void *name, void *model, void *arg);
// 1 when the model has the boolean attribute "macrocell" set to "1".
int macrocell_attribute_set(blif_model_t *model);
// For a macrocell model: real ports outside the exclusion table lose "<"
// and ">" from their names.
void macrocell_rename_buses(blif_model_t *model, hash_table_t *exclusion);
// The name under which the XNF writer shows a node (hierarchy nets in the
// exclusion table are not ports).
//
// A writer that asks for many names of a network it no longer changes may
// pass a table of what po_driven_by_node found for each node: a net read
// by many nodes had all its readers walked for each of them.
struct po_driven_memo_t {
    std::unordered_map<const node_t *, std::pair<int, node_t *>> found;
};
char *node_output_name_excluding(node_t *node, hash_table_t *exclusion, po_driven_memo_t *memo = nullptr);
int po_driven_by_node(hash_table_t *exclusion, node_t *node, node_t **out, po_driven_memo_t *memo = nullptr);
int po_driver_is_shared(node_t *node, hash_table_t *exclusion, po_driven_memo_t *memo = nullptr);
// Netlist preparation shared by the EDIF, XNF and MINC writers

struct constraint_t;

// Instance-net marking (a callback over the models table; arg: the models
// table). Points every instance of the model at the model record, makes the
// model's node -> instance table (model->table) and enters every actual node
// of the instances placed in it. With shared-net bookkeeping on (EDIF) a
// node met again, or one driven by a tri-state latch, collects its
// instances in the shared-net table instead.
void mark_instance_nets_set_shared(int on);
int mark_instance_nets_cb(void *name, void *model, void *models);
// node -> array_t of blif_subckt_t * (null before the first marking).
hash_table_t *instance_shared_nets();
// Drops the shared-net table (tests; the EDIF writer at its end).
void instance_shared_nets_free();
// The value stored under key, or null (also for a null table).
void *attribute_lookup(hash_table_t *table, const void *key);
// A 2:1 multiplexer node gets the fanin order data-0, data-1, select (its
// cover follows the new order, so the function is kept); 1 when it was one.
int order_mux_fanins(node_t *node);
// Latches of type "th" or "tl" whose output is the node.
int count_tristate_drivers(network_t *network, node_t *node);
// base (a leading "*" dropped) and suffix, with more "_" between them while
// a node or a latch instance of the network has the name; a new string.
char *unique_net_name(network_t *network, const char *base, const char *suffix);
// Between these two calls the network's latches and their instance names
// must stay as they are: unique_net_name then looks them up in a set.
void unique_net_names_freeze_latches(network_t *network);
void unique_net_names_thaw_latches();

// ---------------------------------------------------------------------------
// Latch legalisation per vendor and family

// 1 when a latch other than the given one uses the node in any role.
int latch_uses_node(network_t *network, latch_t *latch, node_t *node);
// The cached node when given; else a node without fanins of that constant
// value (an existing one, or a new one); with output set, a new primary
// output with a fresh name driven by it.
node_t *shared_constant_node(network_t *network, node_t *cached, int value, int output);
// Message 480 for a latch no register cell fits: reported as an error,
// which ends the compile.
void report_missing_primitive(latch_t *latch, const char *library_name);
// The kind text of a latch in messages 480 and 704 ("latch with reset", ...).
char *latch_kind_text(latch_t *latch, int plain_when_constant_reset);
// The node takes the fanins in this order and the cover read from text:
// groups of n characters, one cube each ('1' positive, '0' complemented,
// '-' or '2' absent); its minimum base is forced.
void node_from_cube_strings(node_t *node, node_t **fanins, const char *cover, int n);
// A new internal node over the fanins with that cover text (as for
// node_from_cube_strings), added to the network.
node_t *network_add_cube_node(network_t *network, node_t **fanins, const char *cover, int n);

// The state of one EDIF write; the preparation passes read it too.
struct edif_context_t {
    char *top_name;
    vendor_library_t *library;   // the write's own copy of the descriptor
    hash_table_t *constant_nets; // string set of the constant-net names
    hash_table_t *used_cells;    // cell name -> first bound node (or latch output)
    hash_table_t *declared_cells; // cell name -> blif_subckt_t * defining its ports
    hash_table_t *input_pad_nets; // top-level input -> inner net name; pad mode only
    hash_table_t *clock_buffers; // node -> rank; only with a clock pad and pad mode
    hash_table_t *models;
    int models_left;
    const char *output_path;
    constraint_t *constraints;
    FILE *stream;
    int part_family;
    int clock_buffer_limit;
    int xilinx;
    // Beside the descriptor: the table's own pad mode and the write's one.
    int library_pad_mode;
    int pad_mode;
    network_t *top_network;
    blif_model_t *top_model;
};

// Passes that bring the latches of one network into shapes a vendor's
// register cells have. Shared constants are made once per call.
void fold_sync_set_reset(network_t *network, int level_only);
void altera_latch_to_ff(network_t *network);
void latch_to_ff_const_clock(network_t *network);
void altera_full_async_init(network_t *network);
void add_preset_and_clear(network_t *network, int with_sync_codes);
void add_const_clock_enable(network_t *network, int family);
// instance_table: the model's node -> instance table (instance-pin nets).
void xilinx_legalize_latches(network_t *network, hash_table_t *instance_table, int value, int ram_latches,
                             int keep_inputs, int input_latches);
void latches_from_gates(network_t *network, int family);
void report_unsupported_latches(network_t *network, int family);
void note_gate_built_latch(latch_t *latch, int family);
// Xilinx (STARTUP pin gsr or gr) and Lucent (model gsr): the global reset
// net takes over the asynchronous init of the flip-flops it drives.
void edif_global_set_reset(edif_context_t *context, int vendor_code);
// The clock-buffer set: "$bufg" nets, then the automatic choice.
void collect_bufg_constraints(edif_context_t *context);
void insert_clock_buffers(edif_context_t *context);
// Nets exempt from the fanout limit (filled by insert_clock_buffers).
hash_table_t *edif_fanout_exempt();
// Counting a latch control output for the clock-buffer ranking: the real
// primary input behind it (directly, or through one inverter when
// inverters is set) gains 1 in counts (node -> count). A pass over many
// latches of one network with one setting of inverters passes a memo: the
// input found behind each driver (null: none) is kept there, so that a clock
// of many fanouts is not looked at again per latch.
using clock_control_memo_t = std::unordered_map<node_t *, node_t *>;
void count_clock_control(network_t *network, hash_table_t *instance_table, node_t *output, int inverters,
                         hash_table_t *counts, clock_control_memo_t *memo = nullptr);
void altera_lpm_width_check(hash_table_t *models);

// ---------------------------------------------------------------------------
// Dot-extension signals of PAL equation writers

struct constraint_t;

// The network and model table whose instances mark hierarchy ports.
void oabel_set_state(network_t *network, hash_table_t *models);
// Every latch becomes primary outputs named after its pin or node with the
// signal's extension (.d, .l, .ck, .ckmux, .le, .oe, .ar, .ap, .sr, .sp,
// .re, .ce); inputs, outputs and nodes (arrays of owned char *, entries may
// be null) receive the declarations. polarity: 0 and 2 mark pins "+", 1
// marks them "-" and swaps set and reset, 3 neither. Afterwards the network
// has no latches.
void oabel_expand_latches(FILE *file, network_t *network, array_t *inputs, array_t *outputs, array_t *nodes,
                          int polarity);
// The pin constraint of a name (a trailing quoted part and "+" or "-"
// ignored), leading blanks skipped; null when missing or empty.
const char *oabel_pin_constraint(constraint_t *constraints, const char *name);
// The entry equal to name becomes name "-" (mark 1), name "+" (mark 2) or
// null (mark 0).
void oabel_mark_name(array_t *list, const char *name, int mark);
// insert_input_inverter and insert_output_inverter of this writer family.
void oabel_invert_fanin(network_t *network, node_t *node);
void oabel_invert_fanouts(network_t *network, node_t *node);

// ---------------------------------------------------------------------------
// CUPL writer

// phase: a phase choice per node (else two-level); polarity as in
// oabel_expand_latches; drop_ckmux, drop_oe: drop those signals when every
// one comes straight from an input; pins: declare "Pin" rather than
// "Pinnode" for inputs and outputs. Frees the constraint list.
void write_cupl(FILE *file, blif_design_t *design, constraint_t *constraints, int phase, int polarity, int drop_ckmux,
                int drop_oe, int pins);
void cupl_phase_optimize(network_t *network, array_t *nodes);
void cupl_clean_extensions(network_t *network, const char *extension);
void cupl_write_equation(FILE *file, node_t *node);
void cupl_write_name(FILE *file, node_t *node, int operand);

// ---------------------------------------------------------------------------
// EDIF writer

// The design as an EDIF 2 0 0 netlist bound to the library of the vendor
// code (29 Lattice, 30 Actel, 31 Altera, 33 Xilinx, 34 Vantis, 35 Lucent,
// 36 Motorola, 37 Quicklogic, 38 Atmel). io_buffers: the pads switch;
// edif_optimize: the Xilinx optimize property (1 balance ... 4 off, 0 none);
// output_file: where Actel's ACTgen files go ("-" for none).
void write_edif(FILE *stream, blif_design_t *design, constraint_t *constraints, int part_family, int vendor_code,
                int io_buffers, const char *output_file, int clock_buffer_limit, int edif_optimize);

// ---------------------------------------------------------------------------
// MINC writer

// The design as a model hierarchy, children first; with pads the top model
// is written as the physical design with its pins.
void write_minc(FILE *file, blif_design_t *design, constraint_t *constraints, int pads);
// Model-table callbacks of the write: preparation of a model with a network
// (decomposition, clock enables into multiplexers, names), the note on a
// model used but not defined, and the writing of one model once every model
// it instantiates is written.
int minc_prepare_model_cb(void *name, void *model, void *arg);
int minc_note_undefined_cb(void *name, void *model, void *arg);
int minc_write_model(void *name, void *model, void *arg);
int minc_write_instances_cb(void *name, void *model, void *arg);
void minc_write_name(FILE *file, node_t *node);

// ---------------------------------------------------------------------------
// XNF writer

// The flattened design (the top network and black-box models of its macro
// instances) as an XNF netlist on the stream; io_buffers places input and
// output buffers, clock_buffer_limit bounds the automatic global clock
// buffers. Returns 1.
int write_xnf(FILE *stream, blif_design_t *design, constraint_t *constraints, int io_buffers, int part_family,
              int clock_buffer_limit);
