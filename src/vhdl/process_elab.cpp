// Process elaboration: one process statement of a unit lowered to bit level
// and carried through the process pipeline into optimised text.
#include "vhdl/versioning.h"

#include "pending.h"

void elaborate_process(vhdl_node_t *, hash_table_t *, hash_table_t *, text_buffer_t *)
{
    pending_not_built("elaborate_process");
}

text_buffer_t *process_pipeline(vhdl_node_t *, vhdl_node_t *, hash_table_t *, hash_table_t *, char **)
{
    pending_not_built("process_pipeline");
}
