// PLA records to networks: one node per output, or one AND node per product
// term feeding one OR per output.
#include "io/io.h"
#include "io/read_internal.h"

#include "optim/TWOLEVEL/twolevel.h"

#include <cstdlib>
#include <vector>

namespace {

// What the conversions read of the cube layout, taken before any node
// operation replaces the layout with its own.
struct pla_shape {
    // Binary inputs come first with two parts each, so for 3 inputs and 2 outputs this is 3,
    // output_first is 6 and the output parts are 6 and 7.
    int inputs;
    int output_first;
    int outputs;
};

// Reads the global cube layout, so it must run while that layout still describes the PLA. It
// succeeds only with exactly one variable beyond the binary ones, which is taken as the output
// variable; on false, s is left unset.
bool shape_of(pla_shape *s)
{
    if (cube.num_vars != cube.num_binary_vars + 1)
        return false;
    int n = cube.num_binary_vars;
    s->inputs = n;
    s->output_first = cube.first_part[n];
    s->outputs = cube.part_size[n];
    return true;
}

// Labels are indexed by cube part, not by variable. A null result covers a missing table, an index
// out of range and an unset entry, and name_node accepts it.
const char *label_at(const pla_t *pla, int index)
{
    if (!pla->labels || index < 0 || index >= pla->label_count)
        return nullptr;
    return pla->labels[index];
}

// A new node named by the label, unless the label is missing or already
// taken (the node then gets a generated name).
void name_node(network_t *net, node_t *node, const char *label)
{
    if (label && *label && !network_find_node(net, label))
        node->name = dup_string(label);
}

std::vector<node_t *> add_inputs(network_t *net, const pla_t *pla, const pla_shape &s)
{
    std::vector<node_t *> pis;
    for (int i = 0; i < s.inputs; i++) {
        node_t *pi = node_allocate();
        // Part 2i+1 is the positive phase of input i, so its label serves as the signal name:
        // input 1 takes label 3.
        name_node(net, pi, label_at(pla, 2 * i + 1));
        network_add_primary_input(net, pi);
        pis.push_back(pi);
    }
    return pis;
}

// The input part of a PLA cube as a cube over n fanins (an empty pair, which
// no term of a read PLA has, stays "absent").
void input_cube(set_t out, const set_word_t *p, int n)
{
    set_zero(out, 2 * n);
    for (int i = 0; i < n; i++) {
        bool neg = set_has_element(p, 2 * i);
        bool pos = set_has_element(p, 2 * i + 1);
        if (neg || !pos)
            set_insert_element(out, 2 * i);
        if (pos || !neg)
            set_insert_element(out, 2 * i + 1);
    }
}

// Builds each output from the cubes that have its output part set, so a cube shared by several
// outputs is copied into each of them. A null cover or an output without cubes still gives a node,
// with an empty cover.
network_t *cover_to_network(const pla_t *pla, const cover_t *cover, const pla_shape &s)
{
    network_t *net = network_alloc();
    std::vector<node_t *> pis = add_inputs(net, pla, s);
    int n = s.inputs;
    set_t c = set_new(2 * n);
    for (int k = 0; k < s.outputs; k++) {
        cover_t *F = sf_create(20, 2 * n);
        if (cover)
            for (set_t p = sf_begin(cover), e = sf_end(cover); p < e; p = sf_next(cover, p))
                if (set_has_element(p, s.output_first + k)) {
                    input_cube(c, p, n);
                    // Adding may move the set family, so the returned pointer must replace F.
                    F = sf_add_set(F, c);
                }
        // At least one entry is allocated, even for a PLA without inputs.
        node_t **fanins = static_cast<node_t **>(zalloc(sizeof(node_t *) * (size_t)(n > 0 ? n : 1)));
        for (int i = 0; i < n; i++)
            fanins[i] = pis[(size_t)i];
        node_t *node = node_from_cover(F, fanins, n);
        name_node(net, node, label_at(pla, s.output_first + k));
        network_add_node(net, node);
        network_add_primary_output(net, node);
        // Drops the inputs that the function does not depend on, since every node starts with all
        // n as fanins.
        node_force_minimum_base(node);
    }
    set_free(c);
    return net;
}

network_t *dc_to_network(pla_t *pla, const pla_shape &s)
{
    if (!pla->D || pla->D->count == 0)
        return nullptr;
    return cover_to_network(pla, pla->D, s);
}

// Turns cube j of F into products[j], then builds each output over all products in that same
// order, so index j means the same cube in feeds, products and the fanin arrays.
network_t *and_or_network(pla_t *pla, const pla_shape &s)
{
    network_t *net = network_alloc();
    std::vector<node_t *> pis = add_inputs(net, pla, s);
    int n = s.inputs;
    const cover_t *F = pla->F;
    int m = F ? F->count : 0;
    // Which outputs each product feeds, read before node operations change
    // the layout.
    std::vector<std::vector<char>> feeds((size_t)m, std::vector<char>((size_t)s.outputs, 0));
    std::vector<node_t *> products;
    set_t c = set_new(2 * n);
    for (int j = 0; j < m; j++) {
        set_t p = sf_set(F, j);
        for (int k = 0; k < s.outputs; k++)
            feeds[(size_t)j][(size_t)k] = set_has_element(p, s.output_first + k) ? 1 : 0;
        input_cube(c, p, n);
        cover_t *G = sf_create(1, 2 * n);
        G = sf_add_set(G, c);
        node_t **fanins = static_cast<node_t **>(zalloc(sizeof(node_t *) * (size_t)(n > 0 ? n : 1)));
        for (int i = 0; i < n; i++)
            fanins[i] = pis[(size_t)i];
        node_t *and_node = node_from_cover(G, fanins, n);
        network_add_node(net, and_node);
        node_force_minimum_base(and_node);
        products.push_back(and_node);
    }
    set_free(c);
    set_t d = set_new(2 * m);
    for (int k = 0; k < s.outputs; k++) {
        set_zero(d, 2 * m);
        for (int j = 0; j < m; j++) {
            // Each output is built as an inverted AND of complements. A feeding product keeps only
            // part 2j, its complemented literal; any other gets both parts and drops out. With 3
            // products and feeds from 0 and 2, d is {0, 2, 3, 4}, which reads p0' p2'.
            set_insert_element(d, 2 * j);
            if (!feeds[(size_t)j][(size_t)k])
                set_insert_element(d, 2 * j + 1);
        }
        cover_t *G = sf_create(1, 2 * m);
        G = sf_add_set(G, d);
        node_t **fanins = static_cast<node_t **>(zalloc(sizeof(node_t *) * (size_t)(m > 0 ? m : 1)));
        for (int j = 0; j < m; j++)
            fanins[j] = products[(size_t)j];
        node_t *nand = node_from_cover(G, fanins, m);
        network_add_node(net, nand);
        node_force_minimum_base(nand);
        // Phase 0 inverts the node, turning p0' p2' into p0 + p2. If no product feeds the output,
        // d is full, the inner node is constant 1 and the output is constant 0.
        node_t *out = node_literal(nand, 0);
        name_node(net, out, label_at(pla, s.output_first + k));
        network_add_node(net, out);
        network_add_primary_output(net, out);
    }
    set_free(d);
    return net;
}

} // namespace

// Needs the cube layout to be that of pla at the call, and returns null if its shape does not fit.
// The PLA is not freed here, and its don't-care cover is not used.
network_t *pla_to_network_and_or(pla_t *pla)
{
    pla_shape s;
    return shape_of(&s) ? and_or_network(pla, s) : nullptr;
}

pla_t *pla_read_for_network(FILE *fp)
{
    if (cube.num_vars > 100)
        cube_setup_end();
    pla_t *pla = nullptr;
    // Any result below 1 counts as failure, end of input included; a partly built PLA is then
    // released. On success the caller must free the returned PLA.
    if (pla_read(fp, 1, 0, 3, &pla) < 1) {
        if (pla)
            pla_free(pla);
        return nullptr;
    }
    pla_label_defaults(pla);
    return pla;
}

// A nonzero flag gives one node per output, zero gives the AND and OR form. Don't-cares become a
// separate network hung on the result, and the PLA is freed on each path once it has been read.
network_t *read_pla_network(FILE *fp, int flag)
{
    pla_t *pla = pla_read_for_network(fp);
    if (!pla)
        return nullptr;
    // The layout is the PLA's only until the first node operation.
    pla_shape s;
    if (!shape_of(&s)) {
        network_pla_free(pla);
        return nullptr;
    }
    network_t *net = nullptr;
    network_t *dc = nullptr;
    if (flag) {
        net = cover_to_network(pla, pla->F, s);
        if (net && pla->D && pla->D->count > 0) {
            // Both networks take their names from the same PLA labels, which lets their inputs and
            // outputs correspond by name.
            dc = dc_to_network(pla, s);
            if (dc) {
                read_set_network_name(dc);
                network_sweep(dc);
                network_collapse(dc);
            }
        }
    } else {
        net = and_or_network(pla, s);
        if (net) {
            dc = dc_to_network(pla, s);
            if (dc)
                read_set_network_name(dc);
        }
    }
    if (net) {
        read_set_network_name(net);
        net->dc_network = dc;
    }
    network_pla_free(pla);
    return net;
}
