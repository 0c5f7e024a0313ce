// The front end's per-compile record.
#include "vhdl/ir/front_state.h"

#include <cstdlib>
#include <initializer_list>

#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree_fields.h"

namespace {

void fill_pseudo(vhdl_symbol_t *s, const char *name, int type_class)
{
    *s = vhdl_symbol_t{};
    s->kind = KIND_TYPE;
    s->name = const_cast<char *>(name);
    set_type_class_code(s, type_class);
    set_type_base(s, s);
}

// A record with its pseudo types filled.
front_state_t *new_record()
{
    front_state_t *record = new front_state_t();
    pseudo_types_fill(&record->pseudo);
    record->here_node = new vhdl_node_t{};
    return record;
}

} // namespace

// The record before the first compile.
front_state_t *front_state_detail::current = new_record();

void pseudo_types_fill(pseudo_types_t *types)
{
    fill_pseudo(&types->overload, "_overload", 0);
    fill_pseudo(&types->dont_care, "_dont_care", 0);
    fill_pseudo(&types->aggregate, "_aggregate", 0);
    fill_pseudo(&types->array_agg, "_array_agg", CLASS_ARRAY);
    fill_pseudo(&types->tc_fail, "_tc_fail", 0);
    fill_pseudo(&types->universal_integer, "_universal_integer", CLASS_INTEGER);
    fill_pseudo(&types->universal_real, "_universal_real", CLASS_FLOATING);
    for (vhdl_symbol_t *s : {&types->universal_integer, &types->universal_real}) {
        set_type_halves(s, word_set_half(0, 0, TOK_TO));
        set_type_left(s, -2147483647);
        set_type_right(s, 2147483647);
    }
    type_index_subtype_slot(&types->array_agg) = &types->universal_integer;
}

void front_state_begin()
{
    front_state_end();
    // No node is left from before, so no position holds a file number: the
    // numbers begin again, and a program that compiles design after design
    // numbers only the files of its current one.
    if (front().nodes.live == 0)
        node_file_numbers_reset();
}

void front_state_end()
{
    front_state_t *ended = front_state_detail::current;
    front_state_detail::current = new_record();
    // Disposals made while the record ends go to the pool of the fresh one,
    // which holds the slabs from here on.
    front_state_detail::current->nodes = ended->nodes;
    ended->nodes = node_pool_t{};
    std::free(ended->elaboration_instance_path);
    std::free(ended->library_directory);
    symbols_state_free(&ended->symbols);
    if (ended->analysis.unconstrained_constants)
        hash_table_free(ended->analysis.unconstrained_constants);
    std::free(ended->analysis.pending_process_label);
    delete ended->here_node;
    // The file names and the node slabs are freed when the names' own nodes
    // are all that is left in use; otherwise the trees still held keep both.
    long keepers = 0;
    for (const vhdl_node_t *n = ended->file_name_chain; n; n = n->link)
        keepers++;
    front_state_detail::current->file_name_chain = ended->file_name_chain;
    delete ended;
    if (front().nodes.live == keepers)
        front_free_file_names();
    node_pool_release();
}

void front_free_file_names()
{
    vhdl_node_t *n = front().file_name_chain;
    front().file_name_chain = nullptr;
    while (n) {
        vhdl_node_t *next = n->link;
        n->link = nullptr;
        char *name = const_cast<char *>(node_file(n));
        node_dispose(n);
        std::free(name);
        n = next;
    }
}
