// Start-of-compile reset of the whole front end.
#include "vhdl/syntax/front_end.h"

#include <cstdlib>

#include "vhdl/sema/declarations.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/sema/processes.h"
#include "vhdl/sema/resolution.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/usage_checks.h"
#include "vhdl/eval/widths.h"
#include "vhdl/syntax/lexer.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"

void vhdl_front_end_reset()
{
    lex_pop_all();
    // The references of the units analysed, the names of the sources and the
    // enumeration encodings are the compile's own, which the record leaves to
    // it: a reset that skipped them would keep their nodes in use, and with
    // them every slab and source name, for each compile after it.
    if (front().design_unit_list) {
        list_destroy(front().design_unit_list, [](void *node) { node_dispose(static_cast<vhdl_node_t *>(node)); });
        front().design_unit_list = nullptr;
    }
    if (front().source_file_list) {
        list_destroy(front().source_file_list, [](void *name) { std::free(name); });
        front().source_file_list = nullptr;
    }
    if (front().encoding_table) {
        if (front().encoding_table->num_entries > 0)
            enum_encoding_table_free(front().encoding_table);
        else
            hash_table_free(front().encoding_table);
        front().encoding_table = nullptr;
    }
    set_token_trace(0);
    builders_reset();
    symbol_table_registry_discard_all();
    front_free_file_names();
    node_pool_release();
    type_list_release_free_cells();
    front_state_begin();
}
