// Start-of-compile reset of the whole front end.
#include "vhdl/syntax/front_end.h"

#include "vhdl/sema/declarations.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/sema/processes.h"
#include "vhdl/sema/resolution.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/syntax/lexer.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"

void vhdl_front_end_reset()
{
    lex_pop_all();
    set_token_trace(0);
    builders_reset();
    symbol_table_registry_discard_all();
    front_free_file_names();
    node_pool_release();
    type_list_release_free_cells();
    front_state_begin();
}
