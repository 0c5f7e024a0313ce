// Out-of-line bodies of the helpers declared in factor_util.h.
#include "factor_util.h"

namespace ft_test {

// Gives the tests a reference to compare factored forms against: cover_value computes a node's
// function from its cubes, tree_value computes it from a factored form of the same node, and
// for_each_assignment supplies the fanin values for both. gates_value applies cover_value
// recursively through a set of gates. Values are keyed by node pointer, so the fanins handed to
// from_cubes must be the very nodes that the assignment names.
node_t *input(const std::string &name)
{
    node_t *n = node_allocate();
    n->type = PRIMARY_INPUT;
    n->name = dup_string(name.c_str());
    return n;
}

node_t *from_cubes(const std::vector<node_t *> &fanins, const std::vector<std::string> &cubes)
{
    int nin = (int)fanins.size();
    // Each fanin takes two bits of a cube: bit 2i admits the value 0 and bit 2i+1 admits 1, with
    // both set for a don't-care. The text "1-0" over three fanins thus sets bits 1, 2, 3 and 4.
    // Each text needs a character for every fanin.
    cover_t *F = sf_create((int)cubes.size() + 1, 2 * nin);
    set_t s = set_new(2 * nin);
    for (const std::string &cube : cubes) {
        set_zero(s, 2 * nin);
        for (int i = 0; i < nin; i++) {
            if (cube[(size_t)i] != '1') set_insert_element(s, 2 * i);
            if (cube[(size_t)i] != '0') set_insert_element(s, 2 * i + 1);
        }
        // The family returned replaces F, since adding may move it; s is cleared and refilled for
        // the next cube.
        F = sf_add_set(F, s);
    }
    set_free(s);
    // A constant node has no fanins, yet still gets an array of one slot.
    node_t **base = zalloc_n<node_t *>(nin > 0 ? (size_t)nin : 1);
    for (int i = 0; i < nin; i++) base[i] = fanins[(size_t)i];
    return node_from_cover(F, base, nin);
}

// ORs the cubes, stopping at the first one whose literals all agree with the fanin values. A cover
// without cubes gives 0, a cube without literals gives 1, and a node without a cover gives -1.
int cover_value(node_t *node, const std::function<int(node_t *)> &value)
{
    if (node->F == nullptr) return -1;
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        bool on = true;
        for (int i = 0; i < node->nin && on; i++) {
            int lit = node_get_literal(cube, i);
            int x = value(node->fanin[i]);
            if (lit == NODE_LIT_EMPTY || (lit == NODE_LIT_POS && !x) || (lit == NODE_LIT_NEG && x)) on = false;
        }
        if (on) return 1;
    }
    return 0;
}

int tree_value(const ft_node_t *t, node_t *owner, const values_t &leaf)
{
    switch (t->type) {
    case FACTOR_0: return 0;
    case FACTOR_1: return 1;
    // A leaf holds a position in the owner's fanin array, so the tree has meaning only with its
    // own node; at() throws when the assignment lacks that fanin.
    case FACTOR_LEAF: return leaf.at(owner->fanin[t->index]);
    case FACTOR_INV: return !tree_value(t->first_child, owner, leaf);
    case FACTOR_AND:
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            if (!tree_value(c, owner, leaf)) return 0;
        return 1;
    case FACTOR_OR:
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
            if (tree_value(c, owner, leaf)) return 1;
        return 0;
    }
    ADD_FAILURE() << "bad record type " << t->type;
    return 0;
}

int leaf_count(const ft_node_t *t)
{
    int n = 0;
    // Siblings of t are counted too, which is how one call on first_child covers a whole child
    // list. An AND over a leaf and an inverted leaf gives 2.
    for (; t != nullptr; t = t->next_sibling) n += (t->type == FACTOR_LEAF) + leaf_count(t->first_child);
    return n;
}

void expect_well_formed(const ft_node_t *t, node_t *owner, bool root)
{
    ASSERT_NE(t, nullptr);
    if (root) {
        EXPECT_EQ(t->next_sibling, nullptr);
    }
    int children = 0;
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) children++;
    switch (t->type) {
    case FACTOR_0:
    case FACTOR_1:
        // The recursion below passes root as false, so a constant nested inside a larger form
        // fails here.
        EXPECT_TRUE(root);
        EXPECT_EQ(children, 0);
        break;
    case FACTOR_LEAF:
        EXPECT_EQ(children, 0);
        EXPECT_GE(t->index, 0);
        EXPECT_LT(t->index, owner->nin);
        break;
    case FACTOR_INV:
        EXPECT_EQ(children, 1);
        if (children == 1) {
            EXPECT_EQ(t->first_child->type, FACTOR_LEAF);
        }
        break;
    case FACTOR_AND:
    case FACTOR_OR:
        EXPECT_GE(children, 2);
        break;
    default:
        ADD_FAILURE() << "bad record type " << t->type;
    }
    if (t->type != FACTOR_LEAF) {
        EXPECT_EQ(t->index, -1);
    }
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) expect_well_formed(c, owner, false);
}

void for_each_assignment(node_t *owner, const std::function<void(const values_t &)> &fn)
{
    // Bit i of m is the value of fanin i: with three fanins, m = 5 sets fanins 0 and 2 to 1 and
    // fanin 1 to 0. No fanins still gives one call, with an empty assignment.
    for (unsigned m = 0; m < (1u << owner->nin); m++) {
        values_t v;
        for (int i = 0; i < owner->nin; i++) v[owner->fanin[i]] = (int)((m >> i) & 1);
        fn(v);
    }
}

int gates_value(node_t *root, const std::unordered_set<node_t *> &gates, const values_t &leaf)
{
    if (!gates.count(root)) return leaf.at(root);
    return cover_value(root, [&](node_t *x) { return gates_value(x, gates, leaf); });
}

network_t *read_net(const std::string &text)
{
    blif_test::read_result r = blif_test::read_text(text);
    EXPECT_EQ(r.status, 1) << r.errors;
    return r.network;
}

network_t *read_path(const std::string &path)
{
    FILE *fp = std::fopen(path.c_str(), "r");
    EXPECT_NE(fp, nullptr) << path;
    // EXPECT_NE records the failure without leaving the function, so the null stream has to be
    // turned away here.
    if (fp == nullptr) return nullptr;
    error_buffer_reset();
    read_set_file_name(path.c_str());
    network_t *net = nullptr;
    EXPECT_EQ(read_blif(fp, &net), 1) << path;
    std::fclose(fp);
    read_set_file_name(nullptr);
    return net;
}

node_t *find(network_t *net, const char *name)
{
    node_t *n = network_find_node(net, name);
    EXPECT_NE(n, nullptr) << name;
    return n;
}

} // namespace ft_test
