// Static elaboration of lowered statement lists and expressions.
#include "vhdl/meta.h"

#include "pending.h"
#include "vhdl/elab_services.h"
#include "vhdl/widths.h"

namespace {

// State shared by the accessors below, private to this file and zero or null at start-up. Other
// files reach it through the meta_ functions only, and meta_reset puts it back together with the
// encode setting.
int nesting_level;
vhdl_node_t *pending_exit;
vhdl_node_t *root_statements;

} // namespace

int meta_encode_setting = 1;

// Passes the tree on with encode_enum_values, not with meta_encode_setting above.
vhdl_node_t *meta(vhdl_node_t *tree) { return eval_static_expanded(tree, encode_enum_values); }

int meta_nesting_level() { return nesting_level; }
// Clears the level alone; the pending exit and the root statements stay as they were, unlike in
// meta_reset.
void meta_nesting_reset() { nesting_level = 0; }
vhdl_node_t *meta_pending_exit() { return pending_exit; }
// Keeps the caller's pointer, not a copy of the statements.
void meta_set_root(vhdl_node_t *statements) { root_statements = statements; }

void meta_reset()
{
    nesting_level = 0;
    pending_exit = nullptr;
    root_statements = nullptr;
    // The one value here whose start is 1 rather than zero.
    meta_encode_setting = 1;
}

vhdl_node_t *meta_static_value(vhdl_node_t *) { pending_not_built("meta_static_value"); }
void merge_value(vhdl_node_t *, vhdl_node_t *) { pending_not_built("merge_value"); }
void report_assertion_text(vhdl_node_t *, vhdl_node_t *, vhdl_node_t *, const vhdl_node_t *, int)
{
    pending_not_built("report_assertion_text");
}
int operator_result_high_bit(vhdl_node_t *, int) { pending_not_built("operator_result_high_bit"); }
void operator_width(vhdl_node_t *) { pending_not_built("operator_width"); }
void loop_remap(vhdl_node_t *, long) { pending_not_built("loop_remap"); }
void meta_label_next(vhdl_node_t *, vhdl_symbol_t *, vhdl_symbol_t *) { pending_not_built("meta_label_next"); }
void case_to_when(vhdl_node_t *) { pending_not_built("case_to_when"); }
vhdl_node_t *restructure_exits(vhdl_symbol_t *, vhdl_node_t **) { pending_not_built("restructure_exits"); }
