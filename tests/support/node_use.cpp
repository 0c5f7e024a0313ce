// Out-of-line bodies of the helpers declared in node_use.h.
#include "node_use.h"

#include "vhdl/ir/front_state.h"
#include "vhdl/vhdl.h"

long nodes_besides_names()
{
    long names = 0;
    for (const vhdl_node_t *n = front().file_name_chain; n; n = n->link)
        names++;
    return node_pool_counts().live - names;
}
