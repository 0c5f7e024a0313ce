// Out-of-line bodies of the helpers declared in network_eval.h.
#include "network_eval.h"

namespace tv_eval {

network_t *read_blif_string(const std::string &text, const char *label, std::string *why)
{
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    // The label and the cleared buffer must be in place before read_blif, so that messages name
    // this text and come from this read.
    read_set_file_name(label);
    error_buffer_reset();
    network_t *network = nullptr;
    int result = read_blif(fp, &network);
    std::fclose(fp);
    // Filled on success too, so callers should judge by the returned pointer; a failure without a
    // message gets the fallback text below.
    if (why != nullptr)
        *why = error_buffer_text() != nullptr ? error_buffer_text() : "";
    if (result != 1 && why != nullptr && why->empty())
        *why = "read_blif failed";
    return result == 1 ? network : nullptr;
}

std::vector<node_t *> list_nodes(list_t *list)
{
    std::vector<node_t *> nodes;
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        nodes.push_back(static_cast<node_t *>(it->data));
    return nodes;
}

bool by_name(node_t *a, node_t *b)
{
    return std::string(a->name) < std::string(b->name);
}

// One pass over the network_dfs order, which puts drivers before their readers, so a fanin has its
// value when it is read. A given value sticks just for primary inputs; entries for other nodes in
// the order are overwritten.
std::unordered_map<node_t *, int> evaluate(network_t *network,
                                                  const std::unordered_map<node_t *, int> &inputs)
{
    std::unordered_map<node_t *, int> value(inputs);
    array_t *order = network_dfs(network);
    for (int i = 0; i < array_n(order); i++) {
        node_t *node = array_fetch(node_t *, order, i);
        if (node->type == PRIMARY_INPUT) {
            // emplace keeps a value the caller gave and supplies 0 for an input left out.
            value.emplace(node, 0);
            continue;
        }
        if (node->type == PRIMARY_OUTPUT) {
            value[node] = value[node->fanin[0]];
            continue;
        }
        int v = 0;
        if (node->F != nullptr) {
            for (int c = 0; c < node->F->count && !v; c++) {
                unsigned int *cube = node_get_cube(node, c);
                bool ok = true;
                for (int pin = 0; pin < node->nin && ok; pin++) {
                    int lit = node_get_literal(cube, pin);
                    int x = value[node->fanin[pin]];
                    if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x))
                        ok = false;
                }
                if (ok)
                    v = 1;
            }
        }
        value[node] = v;
    }
    array_release(order);
    return value;
}

std::string truth_table(network_t *network)
{
    std::vector<node_t *> pis = list_nodes(network->pi);
    std::vector<node_t *> pos = list_nodes(network->po);
    // Name order makes the text independent of list order, so tables of two networks can be
    // compared as strings.
    std::sort(pis.begin(), pis.end(), by_name);
    std::sort(pos.begin(), pos.end(), by_name);
    std::string text = "inputs:";
    for (node_t *n : pis)
        text += std::string(" ") + n->name;
    text += "\noutputs:";
    for (node_t *n : pos)
        text += std::string(" ") + n->name;
    text += "\n";
    // Twenty inputs already give 1048576 rows. Beyond that, just the header and a note come back,
    // so equal texts then prove only equal names.
    if (pis.size() > 20)
        return text + "too many inputs\n";
    for (uint32_t m = 0; m < (1u << pis.size()); m++) {
        std::unordered_map<node_t *, int> in;
        std::string line;
        for (size_t i = 0; i < pis.size(); i++) {
            // The first name is the most significant bit: with three inputs, m = 4 prints 100.
            int bit = (m >> (pis.size() - 1 - i)) & 1;
            in[pis[i]] = bit;
            line += char('0' + bit);
        }
        std::unordered_map<node_t *, int> v = evaluate(network, in);
        line += ' ';
        for (node_t *n : pos)
            line += char('0' + v[n]);
        text += line + "\n";
    }
    return text;
}

latch_t *latch_of(node_t *node)
{
    return latch_from_node(node);
}

bool is_latch_end(network_t *network, node_t *node)
{
    return hash_table_lookup(network->latch_table, node, nullptr) != 0;
}

std::vector<std::map<std::string, int>> simulate(network_t *network,
                                                        const std::vector<std::map<std::string, int>> &vectors,
                                                        sim_options_t options)
{
    std::vector<latch_t *> latches;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        latches.push_back(static_cast<latch_t *>(it->data));
    // Holds what each latch stored at the end of the last cycle; in[] holds what its output shows
    // now, which forcing or transparency can change mid-cycle.
    std::unordered_map<latch_t *, int> state;
    for (latch_t *l : latches)
        state[l] = (l->initial_value == 1 || l->initial_value == 5) ? 1 : 0;
    auto reset_on = [&](int x) { return x == (options.reset_active_low ? 0 : 1); };
    auto preset_on = [&](int x) { return x == (options.preset_active_low ? 0 : 1); };

    std::vector<std::map<std::string, int>> trace;
    for (const auto &vec : vectors) {
        std::unordered_map<node_t *, int> in;
        for (node_t *pi : list_nodes(network->pi)) {
            auto f = vec.find(pi->name);
            in[pi] = f == vec.end() ? 0 : f->second;
        }
        // Must follow the loop above, which also gives latch outputs a value, as they are primary
        // inputs too.
        for (latch_t *l : latches)
            in[l->latch_output] = state[l];
        std::unordered_map<node_t *, int> v;
        std::unordered_map<latch_t *, int> forced;
        // A transparent or forced latch can change logic that feeds another, so evaluation repeats
        // until no latch output moves. Eight rounds bound a loop that never settles, in which case
        // the last round's values are used.
        for (int round = 0; round < 8; round++) {
            v = evaluate(network, in);
            bool changed = false;
            forced.clear();
            for (latch_t *l : latches) {
                // Each round starts again from the stored value, so a force that lapses as signals
                // settle leaves no trace.
                int o = state[l];
                int code = l->initial_value;
                if (l->synch_type == LATCH_COMBINATIONAL)
                    o = v[l->latch_input];
                if (code == 4 && l->init != nullptr && reset_on(v[l->init]))
                    forced[l] = o = 0;
                if (code == 5 && l->init != nullptr && preset_on(v[l->init]))
                    forced[l] = o = 1;
                if (code == 6 && l->init != nullptr && preset_on(v[l->init]))
                    forced[l] = o = 1;
                // Tested after the preset, so reset wins when both are active.
                if (code == 6 && l->init2 != nullptr && reset_on(v[l->init2]))
                    forced[l] = o = 0;
                if (in[l->latch_output] != o) {
                    in[l->latch_output] = o;
                    changed = true;
                }
            }
            if (!changed)
                break;
        }
        std::map<std::string, int> outputs;
        for (node_t *po : list_nodes(network->po))
            if (!is_latch_end(network, po))
                outputs[po->name] = v[po];
        trace.push_back(outputs);
        // Next states come from in and v, which keep their values here, so latch order is
        // irrelevant: in a chain of clocked latches each takes the old value of the one before.
        for (latch_t *l : latches) {
            int now = in[l->latch_output];
            int next = v[l->latch_input];
            if (l->clkena != nullptr && !v[l->clkena])
                next = now;
            // Placed after the enable test, so a synchronous reset acts even while the enable is
            // 0.
            if (l->initial_value == 0 && l->init != nullptr && reset_on(v[l->init]))
                next = 0;
            if (l->initial_value == 1 && l->init != nullptr && preset_on(v[l->init]))
                next = 1;
            // Applied last: an asynchronous force overrides data and enable and is what the latch
            // stores.
            auto f = forced.find(l);
            if (f != forced.end())
                next = f->second;
            state[l] = next;
        }
    }
    return trace;
}

} // namespace tv_eval
