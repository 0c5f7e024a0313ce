// Constant folding and sharing of the operator instances of one process.
#include "vhdl/lif.h"

#include "pending.h"

namespace {
int share_style = 0;
}

void share_set_style(int style) { share_style = style; }
vhdl_node_t *clean_eval(vhdl_node_t *) { pending_not_built("clean_eval"); }
vhdl_node_t *share_operators(vhdl_node_t *) { (void)share_style; pending_not_built("share_operators"); }
