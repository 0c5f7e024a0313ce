// Out-of-line bodies of the helpers declared in fx_common.h.
#include "fx_common.h"

namespace fx_test {

// Turns BLIF text into networks, generates random BLIF text, and renders a network's function as
// text. Text from random_blif can be read with read_text and tabulated with wired_truth_table
// before and after a transformation; as the table sorts inputs and outputs by name, equal
// functions over the same names give equal strings.
network_t *read_text(const std::string &text)
{
    std::string why;
    network_t *network = tv_eval::read_blif_string(text, "fx_case", &why);
    EXPECT_NE(network, nullptr) << why << text;
    return network;
}

std::string random_blif(std::mt19937 &rng, int inputs, int gates, int outputs)
{
    std::string text = ".model r\n.inputs";
    std::vector<std::string> signals;
    for (int i = 0; i < inputs; i++) {
        signals.push_back("i" + std::to_string(i));
        text += " " + signals.back();
    }
    text += "\n.outputs";
    for (int o = 0; o < outputs; o++)
        text += " o" + std::to_string(o);
    text += "\n";
    std::vector<std::string> gate_names;
    for (int g = 0; g < gates; g++) {
        int fanins = 2 + static_cast<int>(rng() % 3);
        std::vector<std::string> chosen;
        for (int k = 0; k < fanins; k++) {
            // Favour recent signals so that the networks get deep.
            size_t n = signals.size();
            // Half the picks come from the last four signals, or from all when there are fewer:
            // with n = 10 that is indexes 6 to 9. At least one input is needed, since the first
            // gate would otherwise take a remainder by zero.
            size_t pick = (rng() % 2) ? n - 1 - rng() % std::min<size_t>(n, 4) : rng() % n;
            const std::string &s = signals[pick];
            bool dup = false;
            for (const std::string &c : chosen)
                dup = dup || c == s;
            // A repeated pick is dropped rather than drawn again, so a gate can end up with a
            // single fanin.
            if (!dup)
                chosen.push_back(s);
        }
        std::string name = "g" + std::to_string(g);
        text += ".names";
        for (const std::string &c : chosen)
            text += " " + c;
        text += " " + name + "\n";
        int cubes = 1 + static_cast<int>(rng() % 3);
        for (int c = 0; c < cubes; c++) {
            std::string cube;
            for (size_t k = 0; k < chosen.size(); k++)
                cube += "01-"[rng() % 3];
            text += cube + " 1\n";
        }
        signals.push_back(name);
        gate_names.push_back(name);
    }
    for (int o = 0; o < outputs; o++) {
        // Output 0 follows the last gate, so asking for outputs requires at least one gate. The
        // others may share a source, each through its own buffer.
        const std::string &src = o == 0 ? gate_names.back() : gate_names[rng() % gate_names.size()];
        text += ".names " + src + " o" + std::to_string(o) + "\n1 1\n";
    }
    return text + ".end\n";
}

std::string wired_truth_table(network_t *network)
{
    std::vector<node_t *> pis, pos;
    for (node_t *n : tv_eval::list_nodes(network->pi))
        if (!tv_eval::is_latch_end(network, n))
            pis.push_back(n);
    for (node_t *n : tv_eval::list_nodes(network->po))
        if (!tv_eval::is_latch_end(network, n))
            pos.push_back(n);
    std::sort(pis.begin(), pis.end(), tv_eval::by_name);
    std::sort(pos.begin(), pos.end(), tv_eval::by_name);
    std::vector<latch_t *> latches;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        latches.push_back(static_cast<latch_t *>(it->data));
    std::string text;
    for (node_t *n : pis)
        text += std::string(n->name) + " ";
    text += "|";
    for (node_t *n : pos)
        text += std::string(" ") + n->name;
    text += "\n";
    // Bit i of the row number drives the i-th input in name order: for inputs a, b, c, row 5 has a
    // = 1, b = 0, c = 1. The shift limits the table to fewer than 32 inputs.
    for (uint32_t m = 0; m < (1u << pis.size()); m++) {
        std::unordered_map<node_t *, int> in;
        for (size_t i = 0; i < pis.size(); i++)
            in[pis[i]] = (m >> i) & 1;
        for (latch_t *l : latches)
            in[l->latch_output] = 0;
        std::unordered_map<node_t *, int> v;
        // Each round carries values across one more level of latches. Two latches in a chain need
        // at most two rounds that change something and a third that confirms v is settled; the
        // bound also ends the loop when a cycle through latches never settles.
        for (size_t round = 0; round <= latches.size() + 1; round++) {
            v = tv_eval::evaluate(network, in);
            bool changed = false;
            for (latch_t *l : latches) {
                if (in[l->latch_output] != v[l->latch_input]) {
                    in[l->latch_output] = v[l->latch_input];
                    changed = true;
                }
            }
            if (!changed)
                break;
        }
        for (node_t *n : pos)
            text += char('0' + v[n]);
        text += "\n";
    }
    return text;
}

} // namespace fx_test
