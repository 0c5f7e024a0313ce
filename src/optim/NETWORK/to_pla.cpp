// Two-level conversion of a whole network into a PLA record.
#include "optim/NETWORK/network.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The part sizes of the PLA layout set up here (inputs binary, then one
// output variable with a part per output); owned until the record is freed.
int32_t *pla_part_size = nullptr;

// The rows of one output: the cubes of node over the base of all inputs.
cover_t *cover_over_inputs(node_t *node, node_t **inputs, int n)
{
    if (node->type == PRIMARY_INPUT) {
        node_t *buffer = node_literal(node, 1);
        cover_t *F = node_cover_on_base(buffer, inputs, n);
        node_release(buffer);
        return F;
    }
    return node_cover_on_base(node, inputs, n);
}

void add_rows(cover_t *target, const cover_t *rows, int n, int output)
{
    set_t row = set_new(cube.size);
    for (int k = 0; k < rows->count; k++) {
        set_t c = sf_set(rows, k);
        for (int w = 1; w <= set_words(row); w++) row[w] = 0;
        for (int j = 0; j < 2 * n; j++)
            if (set_has_element(c, j)) set_insert_element(row, j);
        set_insert_element(row, 2 * n + output);
        sf_add_set(target, row);
    }
    set_free(row);
}

} // namespace

pla_t *network_to_pla(network_t *network)
{
    if (network == nullptr || network_num_pi(network) == 0 || network_num_po(network) == 0) return nullptr;
    network_collapse(network);
    hash_table_t *table = nullptr;
    if (network->dc_network != nullptr) {
        network_collapse(network->dc_network);
        table = network_dc_io_table(network);
    }
    int n = network_num_pi(network), m = network_num_po(network);
    std::vector<node_t *> inputs, outputs;
    for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) inputs.push_back(static_cast<node_t *>(it->data));
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) outputs.push_back(static_cast<node_t *>(it->data));
    // Every cover is brought onto the inputs while the node layout is current.
    std::vector<cover_t *> on, dc;
    for (node_t *po : outputs) {
        on.push_back(cover_over_inputs(po->fanin[0], inputs.data(), n));
        if (table != nullptr) {
            node_t *d = network_dc_output_node(po, table);
            dc.push_back(cover_over_inputs(d, inputs.data(), n));
            node_release(d);
        }
    }
    if (table != nullptr) hash_table_free(table);

    cube_setup_end();
    pla_part_size = zalloc_n<int32_t>((size_t)n + 1);
    pla_part_size[n] = m;
    cube.num_vars = n + 1;
    cube.num_binary_vars = n;
    cube.part_size = pla_part_size;
    cube_struct_setup();

    pla_t *pla = pla_new();
    pla->F = sf_create(1, cube.size);
    pla->D = sf_create(1, cube.size);
    pla->pla_type = 3;
    for (int k = 0; k < m; k++) {
        add_rows(pla->F, on[(size_t)k], n, k);
        sf_release(on[(size_t)k]);
        if (!dc.empty()) {
            add_rows(pla->D, dc[(size_t)k], n, k);
            sf_release(dc[(size_t)k]);
        }
    }
    pla->label_count = cube.size;
    pla->labels = zalloc_n<char *>((size_t)cube.size);
    for (int i = 0; i < n; i++) pla->labels[2 * i + 1] = dup_string(inputs[(size_t)i]->name);
    for (int k = 0; k < m; k++) pla->labels[2 * n + k] = dup_string(outputs[(size_t)k]->name);
    return pla;
}

void network_pla_free(pla_t *pla)
{
    if (pla != nullptr) pla_free(pla);
    if (cube.full_set != nullptr) cube_struct_free();
    if (cube.part_size == pla_part_size) cube.part_size = nullptr;
    free_if_set(pla_part_size);
    pla_part_size = nullptr;
    cube_setup(20);
}
