// The BDD debug commands and the start-up of the network-to-BDD package.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NTBDD/ntbdd.h"

// Runs "print" on a network and frees it. No package registers that
// command, so in the product the line ends with the unknown-command report.
static void bdd_test_print_network(network_t *network)
{
    // Text already written to stdout goes out before the command's own output, and the second
    // flush pushes that output out before the caller prints again.
    std::fflush(stdout);
    (void)command_execute_line(&network, "print");
    std::fflush(command_output_stream);
    network_free(network);
}

// bdd_print writes on the standard output: keep the command stream's text
// ahead of it.
static void print_bdd(bdd_t *f)
{
    std::fflush(command_output_stream);
    bdd_print(f);
    // Without this flush, later text on the command stream could appear ahead of the BDD.
    std::fflush(stdout);
}

// Needs first to be at least 1. For "_bdd_create -l a b", argc is 4 and first is 2, so the list
// gets the 3 words "-l", "a", "b", with "-l" in the place of the command's name. The caller
// releases the array, not the nodes in it.
static array_t *node_args(network_t *network, int argc, char **argv, int first)
{
    // get_node_list takes the command's name as its first word.
    return get_node_list(network, argc - first + 1, argv + first - 1);
}

// ---------------------------------------------------------------------------

static int com_bdd_stats(network_t **network, int, char **)
{
    // Managers are found through the BDDs stored at the network's nodes, so one that has no BDD
    // stored there is not reported.
    command_getopt_reset();
    network_t *net = *network;
    std::fprintf(command_output_stream, "bdd's for network %s\n", network_name(net));
    std::vector<bdd_manager_t *> seen;
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        bdd_t *b = ntbdd_node_bdd(static_cast<node_t *>(it->data));
        if (b == nullptr) continue;
        // Many nodes share a manager; the linear search makes its statistics appear once.
        bool known = false;
        for (bdd_manager_t *m : seen)
            if (m == b->bdd) known = true;
        if (known) continue;
        // The number is the count of managers seen before this one, so it must be printed before
        // the push: the first manager is #0.
        std::fprintf(command_output_stream, "bdd manager #%d ----------\n", (int)seen.size());
        seen.push_back(b->bdd);
        bdd_stats_t stats;
        bdd_get_stats(b->bdd, &stats);
        bdd_report_statistics(&stats, command_output_stream);
    }
    if (seen.empty()) std::fprintf(command_output_stream, "no bdd manager associated with the network\n");
    return 0;
}

static void bdd_create_usage()
{
    std::fprintf(command_error_stream, "usage: bdd_create [-l] [-o ordering_style] node1 node2 ...\n");
    std::fprintf(command_error_stream, "\t-l: build the bdd local to the specified nodes; not stored\n");
    std::fprintf(command_error_stream, "\tordering_style is one of the following: dfs, random\n");
}

// Builds BDDs for the listed nodes in a new manager and reports the time taken. Without -l the
// BDDs stay at the nodes and the manager lives on after the command; with -l they are built only
// to be timed and thrown away.
static int com_bdd_create(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    network_t *net = *network;
    int local = 0, order = NTBDD_ORDER_DFS, c;
    while ((c = command_getopt(argc, argv, "lo:")) != -1) {
        switch (c) {
        case 'l':
            local = 1;
            break;
        case 'o':
            if (std::strcmp(command_optarg, "dfs") == 0) {
                order = NTBDD_ORDER_DFS;
            } else if (std::strcmp(command_optarg, "random") == 0) {
                order = NTBDD_ORDER_RANDOM;
            } else {
                std::fprintf(command_error_stream, "unknown ordering method: %s\n", command_optarg);
                bdd_create_usage();
                return 1;
            }
            break;
        default:
            bdd_create_usage();
            return 1;
        }
    }
    // command_optind now points past the options, at the first node name.
    array_t *nodes = node_args(net, argc, argv, command_optind);
    if (array_n(nodes) == 0) {
        array_release(nodes);
        bdd_create_usage();
        return 1;
    }
    std::fprintf(command_output_stream, "ordering nodes\n");
    // Maps each leaf node to its BDD variable index; the conversion stops at the nodes listed
    // here.
    hash_table_t *leaves = order_leaves_new();
    if (local) {
        // Locally the leaves are the direct fanins, numbered in order of first appearance. Nodes
        // f(a, b) and g(b, c) give a = 0, b = 1, c = 2: the lookup keeps the second b from taking
        // a new number. The -o choice plays no part here.
        int next = 0;
        auto add = [&](node_t *leaf) {
            if (!order_leaf_lookup(leaves, leaf, nullptr)) order_leaf_set(leaves, leaf, next++);
        };
        for (int i = 0; i < array_n(nodes); i++) {
            node_t *node = array_fetch(node_t *, nodes, i);
            // A primary input has no fanins, so it is its own leaf.
            if (node->type == PRIMARY_INPUT)
                add(node);
            else
                for (int j = 0; j < node->nin; j++) add(node->fanin[j]);
        }
    } else {
        // -1 marks an input as a leaf that has no position yet. The ordering replaces it for the
        // inputs it reaches; converting a leaf that is still at -1 would stop the program on an
        // assertion.
        for (list_item_t *it = net->pi->first; it != nullptr; it = it->next)
            order_leaf_set(leaves, static_cast<node_t *>(it->data), -1);
        if (order == NTBDD_ORDER_DFS) {
            array_t *visited = order_dfs(nodes, leaves, 0);
            if (visited != nullptr) array_release(visited);
        } else {
            order_random(nodes, leaves, 0);
        }
    }
    std::fprintf(command_output_stream, "constructing BDDs\n");
    // The count covers all leaves in the table, those still at -1 included, so it can exceed the
    // number of variables in use.
    bdd_manager_t *m = ntbdd_start_manager(hash_table_count(leaves));
    long start = clock_msec();
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        // Ownership differs between the two calls: a local BDD belongs to the caller and is
        // released here, while a global one belongs to its node and must not be.
        if (local)
            bdd_release(ntbdd_node_to_local_bdd(node, m, leaves));
        else
            (void)ntbdd_node_to_bdd(node, m, leaves);
    }
    // Milliseconds become seconds: 1500 prints as 1.5.
    std::fprintf(command_output_stream, "CPU time used: %g sec\n", (double)(clock_msec() - start) * 0.001);
    // Local BDDs were released at once: nothing keeps that manager alive.
    if (local) ntbdd_end_manager(m);
    hash_table_free(leaves);
    array_release(nodes);
    return 0;
}

// The listed nodes that hold a stored BDD and are not primary outputs.
static int for_stored(network_t *net, int argc, char **argv, const char *usage, void (*fn)(node_t *, bdd_t *))
{
    // Takes every word after the command as a node name and calls fn for the nodes that qualify.
    // The others are skipped without a message and the status is still 0; only an empty list gives
    // the usage text and 1. fn borrows the BDD and must not release it.
    command_getopt_reset();
    array_t *nodes = node_args(net, argc, argv, 1);
    if (array_n(nodes) == 0) {
        array_release(nodes);
        std::fprintf(command_error_stream, "%s", usage);
        return 1;
    }
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        bdd_t *b = ntbdd_node_bdd(node);
        if (b != nullptr && node->type != PRIMARY_OUTPUT) fn(node, b);
    }
    array_release(nodes);
    return 0;
}

static int com_bdd_print(network_t **network, int argc, char **argv)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // for_stored takes.
    return for_stored(*network, argc, argv, "usage: bdd_print n1 n2 ...\n", [](node_t *node, bdd_t *b) {
        std::fprintf(command_output_stream, "node: %s\n", node_display_name(node));
        print_bdd(b);
    });
}

static int com_bdd_size(network_t **network, int argc, char **argv)
{
    // The filter in for_stored applies here too, so a primary output gets no line even when it
    // holds a BDD.
    return for_stored(*network, argc, argv, "usage: bdd_size n1 n1 ...\n", [](node_t *node, bdd_t *b) {
        std::fprintf(command_output_stream, "node: %s, size %d\n", node_display_name(node), bdd_size(b));
    });
}

// Accepts a whole decimal word whose value is 0 or 1, so "1x", "2" and an empty word fail. On
// failure *phase keeps its old value.
static bool parse_phase(const char *text, int *phase)
{
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it, so a value left from earlier would make
    // a good number fail.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || (v != 0 && v != 1)) return false;
    *phase = (int)v;
    return true;
}

static int com_bdd_implies(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    // Returns 1 so that callers can print the usage and fail in one statement.
    auto usage = []() {
        std::fprintf(command_error_stream, "usage: bdd_implies n1 n2 [phase1 phase2]\n");
        std::fprintf(command_error_stream, "\tIf phase1 & phase2 are left out they are assumed both 1\n");
        return 1;
    };
    // The question is whether the first node at value p1 forces the second to value p2. With
    // phases 1 and 0 it asks whether n1 = 1 makes n2 = 0.
    int p1 = 1, p2 = 1;
    // The phases come as a pair or not at all; a single one makes argc 4 and is refused.
    if (argc == 5) {
        if (!parse_phase(argv[3], &p1) || !parse_phase(argv[4], &p2)) return usage();
    } else if (argc != 3) {
        return usage();
    }
    // The fixed count of 3 covers the command and two names, which keeps the phase words from
    // being looked up as nodes.
    array_t *nodes = get_node_list(*network, 3, argv);
    if (array_n(nodes) != 2) {
        array_release(nodes);
        return usage();
    }
    node_t *a = array_fetch(node_t *, nodes, 0), *b = array_fetch(node_t *, nodes, 1);
    // Only the list goes; the nodes belong to the network and stay valid.
    array_release(nodes);
    int forces = bdd_leq(ntbdd_node_bdd(a), ntbdd_node_bdd(b), p1, p2);
    std::fprintf(command_output_stream, "%s set to %d %s ", node_display_name(a), p1, forces ? "forces" : "does not force");
    std::fprintf(command_output_stream, "%s to %d\n", node_display_name(b), p2);
    return 0;
}

// Exactly count named nodes, each holding a stored BDD.
static bool stored_args(network_t *net, int argc, char **argv, int first, int count, std::vector<node_t *> &out)
{
    // Both the words given and the nodes found for them must number count. On failure out may
    // already hold some nodes, the one without a BDD among them, so callers return without using
    // it.
    if (argc - first != count) return false;
    array_t *nodes = node_args(net, argc, argv, first);
    bool ok = array_n(nodes) == count;
    for (int i = 0; ok && i < count; i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (ntbdd_node_bdd(node) == nullptr) ok = false;
        out.push_back(node);
    }
    array_release(nodes);
    return ok;
}

static int com_bdd_cofactor(network_t **network, int argc, char **argv)
{
    // Cofactors the first node's BDD by the second's and shows the result as a network, or as a
    // BDD with -b. Both operands stay with their nodes; only the result is released.
    command_getopt_reset();
    int as_bdd = 0, c;
    while ((c = command_getopt(argc, argv, "b")) != -1) {
        if (c == 'b') {
            as_bdd = 1;
        } else {
            std::fprintf(command_error_stream,
                         "_bdd_cofactor [-b] node_fn, node_factor\n               -b: print as BDD\n");
            return 1;
        }
    }
    network_t *net = *network;
    std::vector<node_t *> nodes;
    if (!stored_args(net, argc, argv, command_optind, 2, nodes)) return 1;
    bdd_t *r = bdd_cofactor(ntbdd_node_bdd(nodes[0]), ntbdd_node_bdd(nodes[1]));
    if (as_bdd) {
        print_bdd(r);
    } else {
        bdd_manager_t *m = r->bdd;
        // names is indexed by variable id and starts out all null, so a variable that no primary
        // input stands for has no name. The size is kept at 1 or more even for a manager without
        // variables.
        array_t *names = array_new(sizeof(char *), m->var_count > 0 ? m->var_count : 1);
        for (int i = 0; i < m->var_count; i++) array_insert(char *, names, i, nullptr);
        for (list_item_t *it = net->pi->first; it != nullptr; it = it->next) {
            node_t *pi = static_cast<node_t *>(it->data);
            bdd_t *b = ntbdd_node_bdd(pi);
            // Only an input whose BDD lives in the result's manager can name one of its variables.
            // A constant edge has no variable to read, so it is skipped before bdd_edge_var.
            if (b == nullptr || b->bdd != m || bdd_edge_is_constant(m, b->edge)) continue;
            int id = (int)bdd_edge_var(m, b->edge);
            // Fills the gap before storing past the end: with 3 entries and id 5, slots 3 to 5
            // become null first, so no slot is left unset.
            for (int i = array_n(names); i <= id; i++) array_insert(char *, names, i, nullptr);
            // The array borrows the input's own string; bdd_to_network copies what it uses.
            array_insert(char *, names, id, pi->name);
        }
        bdd_test_print_network(bdd_to_network(r, names));
        array_release(names);
    }
    bdd_release(r);
    return 0;
}

static int com_bdd_smooth(network_t **network, int argc, char **argv)
{
    // Expects a function and a variable, both with stored BDDs. Unsuitable arguments return 1
    // without a message.
    command_getopt_reset();
    std::vector<node_t *> nodes;
    if (!stored_args(*network, argc, argv, 1, 2, nodes)) return 1;
    bdd_t *f = ntbdd_node_bdd(nodes[0]), *v = ntbdd_node_bdd(nodes[1]);
    // The constant test must come before the node is opened below, since the next check reads its
    // branches.
    if (f->bdd != v->bdd || bdd_is_complemented(v->edge) || bdd_edge_is_constant(v->bdd, v->edge)) return 1;
    const bdd_node *vn = bdd_edge_node(v->bdd, v->edge);
    // A plain variable has then = 1 and else = 0. The product x y, with x on top, also has else =
    // 0, but its then branch is y, so it is refused.
    if (vn->T != v->bdd->one || vn->E != bdd_zero_edge(v->bdd)) return 1;
    array_t *vars = array_new(sizeof(bdd_t *), 1);
    // The array only borrows v, which still belongs to its node after the array is released.
    array_insert_last(bdd_t *, vars, v);
    bdd_t *r = bdd_smooth(f, vars);
    array_release(vars);
    print_bdd(r);
    bdd_release(r);
    return 0;
}

static int com_bdd_compose(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    std::vector<node_t *> nodes;
    if (!stored_args(*network, argc, argv, 1, 3, nodes)) return 1;
    // The names are taken in the order function, variable, replacement: the third node's function
    // goes in where the first depends on the second.
    bdd_t *r = bdd_compose(ntbdd_node_bdd(nodes[0]), ntbdd_node_bdd(nodes[1]), ntbdd_node_bdd(nodes[2]));
    print_bdd(r);
    bdd_release(r);
    return 0;
}

static int bdd_verify_read_network(FILE *fp, const char *name, network_t **network)
{
    // Old messages are cleared and the file name set before parsing, so that error text collected
    // during the read belongs to this file. The callers take 1 as success.
    error_buffer_reset();
    read_set_file_name(name);
    return read_blif(fp, network);
}

static int com_bdd_verify(network_t **, int argc, char **argv)
{
    // Reads two BLIF files and compares the networks. A failed comparison is a normal answer and
    // returns 0; status 1 is kept for files that cannot be opened or read.
    command_getopt_reset();
    FILE *f1 = nullptr, *f2 = nullptr;
    if (argc == 3) {
        f1 = command_open_file(argv[1], "r", nullptr, 1);
        // The second file is opened only after the first succeeds, so at most f1 needs closing on
        // the error path below.
        if (f1 != nullptr) f2 = command_open_file(argv[2], "r", nullptr, 1);
    }
    if (f1 == nullptr || f2 == nullptr) {
        if (f1 != nullptr && f1 != stdin) std::fclose(f1);
        std::fprintf(command_error_stream, "usage: %s blif_file1 blif_file2\n", argv[0]);
        return 1;
    }
    network_t *n1 = nullptr, *n2 = nullptr;
    int status = 0;
    int ok1 = bdd_verify_read_network(f1, argv[1], &n1);
    // After a failed first read the second is skipped, because reading it would reset the error
    // buffer and lose the message.
    int ok2 = ok1 == 1 ? bdd_verify_read_network(f2, argv[2], &n2) : 0;
    if (ok1 == 1 && ok2 == 1) {
        int equal = ntbdd_verify_network(n1, n2, NTBDD_ORDER_DFS, NTBDD_VERIFY_ALL_TOGETHER);
        std::fprintf(command_output_stream, "verification %s\n", equal ? "succeeds" : "fails");
    } else {
        std::fprintf(command_error_stream, "%s: error reading network\n", argv[0]);
        const char *text = error_buffer_text();
        if (text != nullptr && text[0] != '\0') std::fprintf(command_error_stream, "%s", text);
        status = 1;
    }
    read_set_file_name(nullptr);
    network_free(n1);
    network_free(n2);
    if (f1 != stdin) std::fclose(f1);
    // Both names may lead to the same stream, which must not be closed twice; stdin stays open.
    if (f2 != stdin && f2 != f1) std::fclose(f2);
    return status;
}

// ---------------------------------------------------------------------------
// Self test
// ---------------------------------------------------------------------------

static int com_bdd_test(network_t **network, int, char **)
{
    command_getopt_reset();
    network_t *net = *network;
    // The first input and the first output are taken from their lists further down, so neither
    // list may be empty.
    if (network_num_pi(net) == 0 || network_num_po(net) == 0) {
        std::fprintf(command_error_stream, "_bdd_test: the network needs a primary input and a primary output\n");
        return 1;
    }
    FILE *out = command_output_stream;
    bdd_manager_t *m = ntbdd_start_manager(network_num_pi(net));
    std::fprintf(out, "Constants\n");
    bdd_t *k = bdd_one(m);
    print_bdd(k);
    bdd_release(k);
    k = bdd_zero(m);
    print_bdd(k);
    bdd_release(k);

    hash_table_t *leaves = order_leaves_new();
    for (list_item_t *it = net->pi->first; it != nullptr; it = it->next)
        order_leaf_set(leaves, static_cast<node_t *>(it->data), -1);
    // All outputs serve as roots, so the depth-first ordering covers each input that some output
    // depends on.
    array_t *roots = array_new(sizeof(node_t *), network_num_po(net));
    for (list_item_t *it = net->po->first; it != nullptr; it = it->next)
        array_insert_last(node_t *, roots, static_cast<node_t *>(it->data));
    array_t *visited = order_dfs(roots, leaves, 0);
    if (visited != nullptr) array_release(visited);
    array_release(roots);
    // Inputs outside every output's cone follow the ordered ones.
    int next = 0;
    // First finds the lowest index above all those given out, then a second pass numbers the rest.
    // With a = 1, b = -1, c = 0, next becomes 2 and b gets 2. In a single pass b could take an
    // index that a later input already holds.
    for (list_item_t *it = net->pi->first; it != nullptr; it = it->next) {
        int index = -1;
        order_leaf_lookup(leaves, static_cast<node_t *>(it->data), &index);
        if (index + 1 > next) next = index + 1;
    }
    for (list_item_t *it = net->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        if (index < 0) order_leaf_set(leaves, pi, next++);
    }
    // Turns the table around, from index to name. Each input has an index of 0 or more by now, so
    // every store lands inside the array.
    array_t *names = array_new(sizeof(char *), next > 0 ? next : 1);
    for (int i = 0; i < next; i++) array_insert(char *, names, i, nullptr);
    for (list_item_t *it = net->pi->first; it != nullptr; it = it->next) {
        node_t *pi = static_cast<node_t *>(it->data);
        int index = -1;
        order_leaf_lookup(leaves, pi, &index);
        array_insert(char *, names, index, pi->name);
    }
    std::fprintf(out, "Nodes in leaves table, with variable index: \n");
    for (int i = 0; i < array_n(names); i++) {
        const char *name = array_fetch(char *, names, i);
        std::fprintf(out, " index = %d, name = %s\n", i, name != nullptr ? name : "");
    }

    // o is the node driving the first output, not the output node itself, and its name is the one
    // printed.
    node_t *o = node_get_fanin(static_cast<node_t *>(net->po->first->data), 0);
    node_t *i = static_cast<node_t *>(net->pi->first->data);
    // Ends as the last internal node in the list, or stays the first input when the network has
    // none.
    node_t *n = i;
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT) n = node;
    }
    std::fprintf(out, "\nPrimary input: %s\n", i->name);
    std::fprintf(out, "Primary output: %s\n", o->name);
    std::fprintf(out, "An internal node: %s\n", n->name);
    std::fprintf(out, "heuristic ordering: %s\n", o->name);

    // The conversion returns a BDD owned by the node, so F is a duplicate that can be released on
    // its own. G is made the same way.
    bdd_t *F = bdd_dup(ntbdd_node_to_bdd(o, m, leaves));
    bdd_test_print_network(bdd_to_network(F, names));
    print_bdd(F);

    std::fprintf(out, "\nforeach_bdd_node:\n");
    bdd_gen_t *gen;
    bdd_node *bn;
    foreach_bdd_node(F, gen, bn)
        std::fprintf(out, " ID = %#x,\tindex = %d\n", bdd_gen_node_identity(gen), (int)bn->id);
    std::fprintf(out, "\nforeach_bdd_cube:\n");
    array_t *cube;
    foreach_bdd_cube(F, gen, cube)
    {
        // Limited by both the input count and the cube's length, as the two need not agree.
        for (int v = 0; v < network_num_pi(net) && v < array_n(cube); v++)
            std::fprintf(out, "%d", array_fetch(int, cube, v));
        std::fprintf(out, "\n");
    }

    std::fprintf(out, "\nheuristic ordering: %s\n", n->name);
    bdd_t *G = bdd_dup(ntbdd_node_to_bdd(n, m, leaves));
    bdd_test_print_network(bdd_to_network(G, names));
    print_bdd(G);

    std::fprintf(out, "make a new variable\n");
    // This variable comes after the ones in names, so it has no name there.
    bdd_t *nv = bdd_new_variable(m);
    print_bdd(nv);
    bdd_release(nv);

    // Borrowed from the input node: c is used as an operand below and is not released here.
    bdd_t *c = ntbdd_node_to_bdd(i, m, leaves);
    // Takes over the BDD it is given and releases it, so each call must pass a fresh result and
    // not F, G or c.
    auto show = [&](bdd_t *r) {
        bdd_test_print_network(bdd_to_network(r, names));
        print_bdd(r);
        bdd_release(r);
    };
    std::fprintf(out, "cofactor(%s, %s)\n", o->name, i->name);
    show(bdd_cofactor(F, c));
    std::fprintf(out, "compose(%s, %s, %s)\n", o->name, i->name, n->name);
    show(bdd_compose(F, c, G));
    std::fprintf(out, "smooth(%s, %s)\n", o->name, i->name);
    array_t *vars = array_new(sizeof(bdd_t *), 1);
    array_insert_last(bdd_t *, vars, c);
    show(bdd_smooth(F, vars));
    array_release(vars);

    // With G and F in slots 0 and 2, slot 4 is G F and slot 5 is G' + F'. De Morgan makes slot 6,
    // the complement of slot 5, equal to slot 4. Slot 7 joins slot 4 with its own complement and
    // so must be constant 1.
    bdd_t *f[8];
    f[0] = bdd_dup(G);
    f[1] = bdd_not(f[0]);
    f[2] = bdd_dup(F);
    f[3] = bdd_not(f[2]);
    f[4] = bdd_and(f[0], f[2], 1, 1);
    f[5] = bdd_or(f[0], f[2], 0, 0);
    f[6] = bdd_not(f[5]);
    f[7] = bdd_or(f[4], f[5], 1, 1);
    if (!bdd_equal(f[6], f[4])) std::fprintf(command_error_stream, "ERROR: De Morgan law violated by BDD package\n");
    if (!bdd_is_tautology(f[7], 1)) {
        bdd_test_print_network(bdd_to_network(f[7], names));
        std::fprintf(command_error_stream, "ERROR: fn should have been a tautology\n");
    }
    // G F is true only where G is, so slot 4 must imply slot 0.
    if (!bdd_leq(f[4], f[0], 1, 1)) {
        bdd_test_print_network(bdd_to_network(f[4], names));
        bdd_test_print_network(bdd_to_network(f[0], names));
        std::fprintf(command_error_stream, "ERROR: first fn should have implied the second one\n");
    }
    for (int j = 0; j < 8; j++) {
        std::fprintf(out, "function %d:\n", j);
        bdd_test_print_network(bdd_to_network(f[j], names));
    }
    // The slots hold their own references, duplicates included, so F and G still need their own
    // release. All of them go before the manager ends; BDDs stored at nodes are left to
    // ntbdd_end_manager.
    for (int j = 0; j < 8; j++) bdd_release(f[j]);
    bdd_release(F);
    bdd_release(G);
    array_release(names);
    hash_table_free(leaves);
    ntbdd_end_manager(m);
    return 0;
}

void ntbdd_init()
{
    command_add("_bdd_stats", com_bdd_stats, 0);
    command_add("_bdd_test", com_bdd_test, 0);
    command_add("_bdd_create", com_bdd_create, 0);
    command_add("_bdd_print", com_bdd_print, 0);
    command_add("_bdd_size", com_bdd_size, 0);
    command_add("_bdd_implies", com_bdd_implies, 0);
    command_add("_bdd_cofactor", com_bdd_cofactor, 1);
    command_add("_bdd_compose", com_bdd_compose, 0);
    command_add("_bdd_verify", com_bdd_verify, 0);
    command_add("_bdd_smooth", com_bdd_smooth, 0);
    // The pair looks after the BDD field of nodes: a new node starts with none, and a dying node
    // releases the one it holds. The field is tested against null throughout, so it must be set
    // before a node's first use.
    node_register_daemon(DAEMON_ALLOC, ntbdd_alloc_daemon);
    node_register_daemon(DAEMON_FREE, ntbdd_free_daemon);
}
