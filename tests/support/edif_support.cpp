// Out-of-line bodies of the helpers declared in edif_support.h.
#include "edif_support.h"

namespace edif_test {

// Splits the text at newlines and appends it line by line, so a final newline adds no empty line
// at the end. The caller owns the buffer; read_design frees it after parsing.
text_buffer_t *text_of(const std::string &blif)
{
    text_buffer_t *text = text_buffer_new();
    std::istringstream in(blif);
    for (std::string line; std::getline(in, line);)
        text_buffer_append(text, line.c_str(), 1);
    return text;
}

blif_design_t *read_design(const std::string &blif)
{
    // The input reaches the reader through this global, not through an argument. It must be set
    // before the read, and is cleared after the free so that no dangling pointer stays behind.
    blif_input_buffer = text_of(blif);
    read_set_file_name("edif");
    error_buffer_reset();
    blif_design_t *design = nullptr;
    int result = read_blif_hierarchy(nullptr, &design, 0, 1);
    text_buffer_free(blif_input_buffer);
    blif_input_buffer = nullptr;
    EXPECT_EQ(result, 1) << (error_buffer_text() ? error_buffer_text() : "");
    return design;
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
std::string read_text(const std::string &path)
{
    std::string text;
    FILE *fp = std::fopen(path.c_str(), "r");
    if (fp == nullptr)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, fp)) > 0)
        text.append(buffer, n);
    std::fclose(fp);
    return text;
}

std::vector<latch_t *> latches_of(network_t *network)
{
    std::vector<latch_t *> out;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next)
        out.push_back(static_cast<latch_t *>(it->data));
    return out;
}

std::vector<node_t *> nodes_of(list_t *list)
{
    std::vector<node_t *> out;
    for (list_item_t *it = list->first; it != nullptr; it = it->next)
        out.push_back(static_cast<node_t *>(it->data));
    return out;
}

// Evaluates a sum of products: the first cube whose literals all hold gives 1, and a node without
// cubes gives 0. A fanin missing from the map counts as 0.
int cover_value(node_t *node, const std::unordered_map<node_t *, int> &v)
{
    if (node->type == PRIMARY_OUTPUT) {
        auto f = v.find(node->fanin[0]);
        return f == v.end() ? 0 : f->second;
    }
    for (int c = 0; c < node_num_cube(node); c++) {
        unsigned int *cube = node_get_cube(node, c);
        bool on = true;
        for (int i = 0; i < node->nin && on; i++) {
            int lit = node_get_literal(cube, i);
            auto f = v.find(node->fanin[i]);
            int x = f == v.end() ? 0 : f->second;
            // A literal that is none of these three leaves the cube on whatever the fanin's value.
            // With fanins 1 and 0, a positive then a negative literal keeps the cube on.
            if ((lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x) || lit == NODE_LIT_EMPTY)
                on = false;
        }
        if (on)
            return 1;
    }
    return 0;
}

} // namespace edif_test
