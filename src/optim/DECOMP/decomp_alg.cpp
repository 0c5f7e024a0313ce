// Decomposition of a node by divisors and into disjoint-support blocks, the
// replacement of network nodes by their decompositions, and the commands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/DECOMP/decomp.h"
#include "optim/NETWORK/network.h"

namespace {

// Wraps one node in a new array, the form the decomposition functions return when nothing splits.
// The array holds the node itself, so whoever takes the array also takes the node.
array_t *single(node_t *node)
{
    array_t *a = array_new(sizeof(node_t *), 1);
    array_insert_last(node_t *, a, node);
    return a;
}

// Element 0 takes the node's place; the others join the network after it.
void replace_by(network_t *network, node_t *node, array_t *parts)
{
    if (array_n(parts) < 2) {
        for (int i = 0; i < array_n(parts); i++)
            node_release(array_fetch(node_t *, parts, i));
        array_release(parts);
        return;
    }
    node_replace(node, array_fetch(node_t *, parts, 0));
    for (int i = 1; i < array_n(parts); i++)
        network_add_node(network, array_fetch(node_t *, parts, i));
    array_release(parts);
}

} // namespace

// Takes over f, which is rewritten in place and comes back as element 0, the position replace_by
// relies on. Each round pulls out one divisor, then recurses on the reduced f and on the divisor.
// For f = ac + ad + bc + bd (8 literals) and a divisor x = c + d (2 literals), f becomes ax + bx
// and both parts are searched again.
array_t *decomp_by_divisors(node_t *f, divisor_fn_t divisor)
{
    node_t *d = divisor(f);
    // A divisor no smaller than the node would only rename it, and the
    // recursion on the divisor would then never end.
    if (d != nullptr && node_num_literal(d) >= node_num_literal(f)) {
        node_release(d);
        d = nullptr;
    }
    if (d == nullptr)
        return single(f);
    // From here f must read d. If the substitution failed, d would be returned as a part that
    // nothing uses, and the next round on the unchanged f could find the same divisor again.
    if (!node_substitute(f, d, 1))
        node_fatal_error("optim/DECOMP/DEC_ALG", __LINE__, "Internal error: divisor can't be substituted\n");
    array_t *a = decomp_by_divisors(f, divisor);
    array_t *b = decomp_by_divisors(d, divisor);
    // The parts of f go before those of d, so the rewritten f stays first through every level of
    // the recursion.
    array_concat(a, b);
    array_release(b);
    return a;
}

// The minimum base is forced on the network's own node, so that change stays even when no divisor
// is found. The splitting works on a duplicate, which leaves the node's function in place until
// replace_by swaps in the result.
array_t *decomp_quick(node_t *node)
{
    node_force_minimum_base(node);
    return decomp_by_divisors(node_duplicate(node), divisor_quick);
}

array_t *decomp_good(node_t *node)
{
    node_force_minimum_base(node);
    return decomp_by_divisors(node_duplicate(node), divisor_good);
}

// ---------------------------------------------------------------------------
// Disjoint-support blocks of a cube x fanin matrix. Element words: 0 for a
// complemented, 1 for a positive literal; a column's word is its fanin.

namespace {

// Rows are cube numbers and columns are fanin positions. Lines appear only through sm_insert, so a
// cube without literals gets no row and an unread fanin no column; decomp_disjoint rules out the
// former before calling.
sm_matrix_t *cube_fanin_matrix(node_t *node)
{
    sm_matrix_t *M = sm_create();
    for (int k = 0; k < node->F->count; k++) {
        unsigned int *cube = node_get_cube(node, k);
        for (int j = 0; j < node->nin; j++) {
            int lit = node_get_literal(cube, j);
            if (lit == NODE_LIT_ABSENT)
                continue;
            if (lit != NODE_LIT_POS && lit != NODE_LIT_NEG)
                node_fatal_error("optim/DECOMP/DEC_SM", __LINE__, "bak literal");
            sm_element_t *e = sm_insert(M, k, j);
            e->user_word = reinterpret_cast<void *>((intptr_t)(lit == NODE_LIT_POS ? 1 : 0));
            sm_get_col(M, j)->user_word = node->fanin[j];
        }
    }
    return M;
}

// Copies the rows whose flag matches the requested side. Row and column indices stay those of M,
// so the block may have gaps in its numbering, which block_to_node closes.
sm_matrix_t *copy_rows(sm_matrix_t *M, bool marked)
{
    sm_matrix_t *B = sm_create();
    for (sm_row_t *r = M->first_row; r != nullptr; r = r->next) {
        if ((r->flag != 0) != marked)
            continue;
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row)
            sm_insert(B, e->row, e->col)->user_word = e->user_word;
        sm_get_row(B, r->index)->user_word = r->user_word;
    }
    // Columns of B came into being through the element inserts and carry no word yet; without this
    // step block_to_node would have no fanin pointers to read.
    for (sm_row_t *c = B->first_col; c != nullptr; c = c->next)
        c->user_word = sm_get_col(M, c->index)->user_word;
    return B;
}

// Splits off the block connected to the first row; false when the matrix is
// one block (or has no rows).
bool matrix_split_blocks(sm_matrix_t *M, sm_matrix_t **first, sm_matrix_t **rest)
{
    if (M->nrows == 0)
        return false;
    for (sm_row_t *r = M->first_row; r != nullptr; r = r->next)
        r->flag = 0;
    for (sm_row_t *c = M->first_col; c != nullptr; c = c->next)
        c->flag = 0;
    int rows = 0, cols = 0;
    // Depth-first over rows and columns, alternating; entries are (is_row,
    // index).
    std::vector<std::pair<bool, int>> stack;
    stack.push_back({true, M->first_row->index});
    while (!stack.empty() && rows < M->nrows && cols < M->ncols) {
        auto [is_row, index] = stack.back();
        stack.pop_back();
        sm_row_t *line = is_row ? sm_get_row(M, index) : sm_get_col(M, index);
        // A line can be pushed several times before its first visit, so the flag is tested again
        // here; otherwise the counts below would run too high.
        if (line->flag)
            continue;
        line->flag = 1;
        if (is_row) {
            rows++;
            for (sm_element_t *e = line->last; e != nullptr; e = e->prev_in_row)
                if (!sm_get_col(M, e->col)->flag)
                    stack.push_back({false, e->col});
        } else {
            cols++;
            for (sm_element_t *e = line->last; e != nullptr; e = e->prev_in_col)
                if (!sm_get_row(M, e->row)->flag)
                    stack.push_back({true, e->row});
        }
    }
    // Full columns alone also mean one block: each row has at least one element, so a row not yet
    // visited must share a column already reached. This is why the search may stop as soon as
    // either count is full.
    if (rows == M->nrows || cols == M->ncols)
        return false;
    *first = copy_rows(M, true);
    *rest = copy_rows(M, false);
    return true;
}

// Turns a block into a free-standing node with one cube per row, reading only the fanins that have
// a column in the block.
node_t *block_to_node(sm_matrix_t *B)
{
    std::vector<node_t *> fanins;
    // Maps the kept column indices to dense pins. The block de of ab + bc + de has columns 3 and
    // 4, which become pins 0 and 1; the other entries stay -1.
    std::vector<int> pin((size_t)(B->cols_size > 0 ? B->cols_size : 1), -1);
    for (sm_row_t *c = B->first_col; c != nullptr; c = c->next) {
        pin[(size_t)c->index] = (int)fanins.size();
        fanins.push_back(static_cast<node_t *>(c->user_word));
    }
    int n = (int)fanins.size();
    cover_t *F = sf_create(B->nrows > 0 ? B->nrows : 1, 2 * n);
    set_t s = set_new(2 * n);
    for (sm_row_t *r = B->first_row; r != nullptr; r = r->next) {
        set_all(s, 2 * n);
        for (sm_element_t *e = r->first; e != nullptr; e = e->next_in_row) {
            int p = pin[(size_t)e->col];
            intptr_t data = reinterpret_cast<intptr_t>(e->user_word);
            // Each pin has two bits, and both set means the variable is absent. A complemented
            // literal keeps bit 2p, a positive one keeps bit 2p + 1. For ab' the set {0,1,2,3}
            // loses 0 for a and 3 for b', leaving {1,2}.
            if (data == 0)
                set_remove_element(s, 2 * p + 1);
            else if (data == 1)
                set_remove_element(s, 2 * p);
            else
                node_fatal_error("optim/DECOMP/DEC_SM", __LINE__, "bad sm_element_data");
        }
        sf_add_set(F, s);
    }
    set_free(s);
    node_t **array = n > 0 ? zalloc_n<node_t *>((size_t)n) : nullptr;
    for (int i = 0; i < n; i++)
        array[i] = fanins[(size_t)i];
    node_t *node = node_allocate();
    node_install_function(node, array, n, F);
    return node;
}

} // namespace

// Peels one block at a time off the cube matrix, then builds an OR over the blocks. The node
// itself is not changed. The result is the root followed by the blocks, or a lone duplicate when
// there is nothing to split: ab + bc + de gives x + y, x = ab + bc and y = de.
array_t *decomp_disjoint(node_t *node)
{
    // A cube without literals has no row in the matrix; such a node (a
    // constant 1 in disguise) is left whole rather than losing the cube.
    bool literal_free_cube = node->F == nullptr;
    for (int k = 0; node->F != nullptr && k < node->F->count && !literal_free_cube; k++) {
        unsigned int *cube = node_get_cube(node, k);
        bool any = false;
        for (int j = 0; j < node->nin && !any; j++)
            if (node_get_literal(cube, j) != NODE_LIT_ABSENT)
                any = true;
        if (!any)
            literal_free_cube = true;
    }
    if (literal_free_cube)
        return single(node_duplicate(node));
    sm_matrix_t *M = cube_fanin_matrix(node);
    sm_matrix_t *first = nullptr, *rest = nullptr;
    if (!matrix_split_blocks(M, &first, &rest)) {
        sm_free(M);
        return single(node_duplicate(node));
    }
    sm_free(M);
    std::vector<node_t *> blocks;
    blocks.push_back(block_to_node(first));
    sm_free(first);
    sm_matrix_t *next_first = nullptr, *next_rest = nullptr;
    // Each round frees the old remainder, since both halves are copies. When the split fails, rest
    // is itself one connected block and becomes the last node.
    while (matrix_split_blocks(rest, &next_first, &next_rest)) {
        blocks.push_back(block_to_node(next_first));
        sm_free(next_first);
        sm_free(rest);
        rest = next_rest;
    }
    blocks.push_back(block_to_node(rest));
    sm_free(rest);
    // Constant 0 is the neutral start for the OR. Each step makes a new sum, so the previous root
    // and the literal are released, while the blocks live on as fanins of the root.
    node_t *root = node_constant(0);
    for (node_t *b : blocks) {
        node_t *lit = node_literal(b, 1);
        node_t *sum = node_or(root, lit);
        node_release(lit);
        node_release(root);
        root = sum;
    }
    array_t *a = single(root);
    for (node_t *b : blocks)
        array_insert_last(node_t *, a, b);
    return a;
}

void decomp_quick_node(network_t *network, node_t *node)
{
    if (node->type != INTERNAL)
        return;
    replace_by(network, node, decomp_quick(node));
}

void decomp_good_node(network_t *network, node_t *node)
{
    if (node->type != INTERNAL)
        return;
    replace_by(network, node, decomp_good(node));
}

void decomp_disjoint_node(network_t *network, node_t *node)
{
    if (node->type != INTERNAL)
        return;
    replace_by(network, node, decomp_disjoint(node));
}

void decomp_quick_network(network_t *network)
{
    // Snapshot: the nodes the decomposition adds are not decomposed again.
    std::vector<node_t *> nodes;
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next)
        nodes.push_back(static_cast<node_t *>(it->data));
    // Nodes that are not internal may be in the snapshot; decomp_quick_node skips them.
    for (node_t *node : nodes)
        decomp_quick_node(network, node);
}

// ---------------------------------------------------------------------------
// Commands

int com_decomp(network_t **network, int argc, char **argv)
{
    void (*method)(network_t *, node_t *) = decomp_quick_node;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "dgq")) != -1) {
        switch (c) {
        case 'q': method = decomp_quick_node; break;
        case 'g': method = decomp_good_node; break;
        case 'd': method = decomp_disjoint_node; break;
        default:
            std::fprintf(command_error_stream, "usage: decomp [-dqg] [node-list]\n");
            std::fprintf(command_error_stream, "    -q\t\tQuick decomposition (default)\n");
            std::fprintf(command_error_stream, "    -g\t\tGood decomposition\n");
            std::fprintf(command_error_stream, "    -d\t\tDisjoint decomposition\n");
            return 1;
        }
    }
    // The slice starts one slot before the first operand, so that slot 0 plays the part of a
    // command name. For "decomp -g n1 n2" with scanning stopped at index 2, it holds three
    // entries: -g, n1 and n2.
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (node->type == INTERNAL)
            method(*network, node);
    }
    array_release(nodes);
    return 0;
}

namespace {

void tech_decomp_usage()
{
    std::fprintf(command_error_stream, "usage: tech_decomp [-a and] [-o or]\n");
    std::fprintf(command_error_stream, "    -a and \tAnd gate with fanin limit 'and'\n");
    std::fprintf(command_error_stream, "    -o or \tOr gate with fanin limit 'or'\n");
}

// A decimal limit; false for anything else (sign, trailing text, overflow).
bool parse_limit(const char *text, int *value)
{
    if (text == nullptr || *text == '\0')
        return false;
    long v = 0;
    for (const char *p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        // Checked after each digit, so a long number is refused early and the cast to int stays in
        // range: 1000000000 passes, 1000000001 does not. The caller's value is written only on
        // success.
        if (v > 1000000000L)
            return false;
    }
    *value = (int)v;
    return true;
}

} // namespace

// A limit that is given must be at least 2, and at least one is required; operands are refused. An
// omitted limit stays 0, which tech_decomp_network takes as "no such gate": with only -a 4, OR
// nodes are inverted before the trees are built.
int com_tech_decomp(network_t **network, int argc, char **argv)
{
    int and_limit = 0, or_limit = 0;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "a:o:")) != -1) {
        int *target = c == 'a' ? &and_limit : c == 'o' ? &or_limit : nullptr;
        if (target == nullptr || !parse_limit(command_optarg, target) || *target < 2) {
            tech_decomp_usage();
            return 1;
        }
    }
    if (command_optind < argc || (and_limit < 2 && or_limit < 2)) {
        tech_decomp_usage();
        return 1;
    }
    tech_decomp_network(*network, and_limit, or_limit);
    return 0;
}

void decomp_init()
{
    command_add("decomp", com_decomp, 1);
    command_add("tech_decomp", com_tech_decomp, 1);
}
