// The BLIF text of a process and its output bits.
#include "vhdl/lif.h"

#include "pending.h"

// Holds the shared state of the process text writer in five globals and puts them back to their
// start values in lif_reset. The functions after the reset touch none of these globals; each makes
// a single call to pending_not_built with its own name. The value-returning ones have no return
// statement behind that call, so they depend on it not coming back.
text_buffer_t *lif_current_text = nullptr;
vhdl_node_t *lif_current_process = nullptr;
int lif_process_number = 0;
int lif_gate_counter = 0;
int lif_named_net_counter = 0;

// Repeats the initialisers above, so a later run starts from the same state as the first. The two
// pointers are dropped without freeing what they point to. A new global needs its line here too,
// or its value carries over.
void lif_reset()
{
    lif_current_text = nullptr;
    lif_current_process = nullptr;
    lif_process_number = 0;
    lif_gate_counter = 0;
    lif_named_net_counter = 0;
}

text_buffer_t *lif_process_text(vhdl_node_t *, vhdl_node_t *, hash_table_t *, hash_table_t *, char **)
{
    pending_not_built("lif_process_text");
}
void lif_process(vhdl_symbol_t *, int, version_cell_t *) { pending_not_built("lif_process"); }
char *node_lif(vhdl_node_t *, const char *, int, long) { pending_not_built("node_lif"); }
void pre_lif_process(vhdl_node_t *, const char *, int) { pending_not_built("pre_lif_process"); }
int pre_lif_process_dc(vhdl_node_t *, const char *, int) { pending_not_built("pre_lif_process_dc"); }
void lif_signal(vhdl_node_t *, port_bit_driver_t **, int) { pending_not_built("lif_signal"); }
void lif_sensitivity2(vhdl_node_t *) { pending_not_built("lif_sensitivity2"); }
void write_loc_line(text_buffer_t *, const vhdl_node_t *) { pending_not_built("write_loc_line"); }
void write_loc_line_named(text_buffer_t *, const vhdl_node_t *, const char *) { pending_not_built("write_loc_line_named"); }
void write_attribute_lines(attribute_cell_t *, text_buffer_t *) { pending_not_built("write_attribute_lines"); }
char *expr_to_named_net(vhdl_node_t *) { pending_not_built("expr_to_named_net"); }
char *sync_macrocell_nets(vhdl_node_t *, char **, char **, char **, char **) { pending_not_built("sync_macrocell_nets"); }
bool is_inout_or_linkage(vhdl_symbol_t *) { pending_not_built("is_inout_or_linkage"); }
char *lif_reference_net(const vhdl_node_t *) { pending_not_built("lif_reference_net"); }
char *lif_version_net(const vhdl_node_t *) { pending_not_built("lif_version_net"); }
