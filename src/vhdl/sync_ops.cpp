// Counters and accumulators from adders on a register's own output, and the
// instance lines of operator instances.
#include "vhdl/lif.h"

#include "pending.h"

void infer_sync_operators(vhdl_node_t *) { pending_not_built("infer_sync_operators"); }
char *write_operator_instance(vhdl_node_t *, int, vhdl_node_t *, hash_table_t *, text_buffer_t *)
{
    pending_not_built("write_operator_instance");
}
bool has_constant_operands(const vhdl_node_t *) { pending_not_built("has_constant_operands"); }
char *instance_parameter_suffix(const vhdl_node_t *) { pending_not_built("instance_parameter_suffix"); }
