// Start-up of the node and network packages, the commands they register,
// and the whole-network operations behind them: rebuilding a network from
// some of its nodes, two-level minimisation of a whole network and
// combinational verification of two networks.
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "optim/COMMAND/command.h"
#include "optim/MINIMIZE/minimize.h"
#include "optim/NETWORK/network.h"
#include "optim/NTBDD/ntbdd.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "io/io.h"
#include "util/util.h"

// ---------------------------------------------------------------------------
// Whole-network operations
// ---------------------------------------------------------------------------

network_t *network_ripup(array_t *nodes)
{
    // Two passes are needed because a listed node may read another that stands later in the list.
    // The first pass gives every listed node its copy, and the second can then wire any copy to
    // any other. The table maps a source node to its counterpart in the result. The caller owns
    // the returned network.
    network_t *result = network_alloc();
    hash_table_t *copies = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    int count = array_n(nodes);
    for (int i = 0; i < count; i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        node_t *dup = node_duplicate(node);
        hash_table_insert(copies, node, dup);
    }
    for (int i = 0; i < count; i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        void *value = nullptr;
        hash_table_lookup(copies, node, &value);
        node_t *dup = static_cast<node_t *>(value);
        // Nodes without fanins, such as constants, keep just what the duplicate gave them, as
        // there is nothing to rewire.
        if (node->nin > 0) {
            node_t **fanins = static_cast<node_t **>(zalloc(node->nin * sizeof(node_t *)));
            for (int k = 0; k < node->nin; k++) {
                node_t *fanin = node->fanin[k];
                void *mapped = nullptr;
                // A fanin outside the list becomes a primary input under the same name. It is
                // entered in the table at once, so a second reader finds it and no second input is
                // made. With f = a·b and g = f + a listed, a and b become inputs on behalf of f,
                // then g reuses the copy of f and the same input a.
                if (!hash_table_lookup(copies, fanin, &mapped)) {
                    node_t *pi = node_allocate();
                    pi->name = dup_string(fanin->name);
                    network_add_primary_input(result, pi);
                    hash_table_insert(copies, fanin, pi);
                    mapped = pi;
                }
                fanins[k] = static_cast<node_t *>(mapped);
            }
            // The cover is duplicated because the source node keeps its own; a node without a
            // cover passes null on.
            cover_t *cover = node->F != nullptr ? sf_duplicate(node->F) : nullptr;
            node_install_function(dup, fanins, node->nin, cover);
        }
        network_add_node(result, dup);
    }
    hash_table_free(copies);

    // Every node that feeds nothing becomes visible as an output.
    array_t *dangling = array_new(sizeof(node_t *), 8);
    // The nodes are gathered first and turned into outputs afterwards, so the walk does not run
    // over a network that is being extended. Primary outputs have no fanout by nature and are
    // skipped, or each would get an output of its own. In the example of f and g, only g
    // qualifies, since f feeds g.
    for (list_item_t *it = result->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (node->type != PRIMARY_OUTPUT && node_num_fanout(node) == 0)
            array_insert_last(node_t *, dangling, node);
    }
    for (int i = 0; i < array_n(dangling); i++)
        network_add_primary_output(result, array_fetch(node_t *, dangling, i));
    array_release(dangling);
    return result;
}

// One verification message, appended to the error buffer.
static void verify_report(const char *format, ...)
{
    // A longer message is cut to 1023 characters plus the terminator, so a very long node name
    // costs the end of the text but does not overrun the array.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    error_buffer_append(line);
}

// Outputs driven straight by an input get a buffer so that collapsing
// leaves every output with a function to compare.
static void verify_buffer_pi_outputs(network_t *network)
{
    // The outputs concerned are listed before any buffer goes in, since adding nodes changes the
    // network being walked.
    array_t *outputs = array_new(sizeof(node_t *), 8);
    for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
        node_t *po = static_cast<node_t *>(it->data);
        if (node_get_fanin(po, 0)->type == PRIMARY_INPUT)
            array_insert_last(node_t *, outputs, po);
    }
    for (int i = 0; i < array_n(outputs); i++) {
        node_t *po = array_fetch(node_t *, outputs, i);
        node_t *pi = node_get_fanin(po, 0);
        // The buffer is the positive literal of the input, so the output's value stays the same.
        // An output f reading input a becomes a, buffer, f. The buffer joins the network before
        // the output is switched over to it.
        node_t *buffer = node_literal(pi, 1);
        network_add_node(network, buffer);
        node_swap_fanin(po, pi, buffer);
    }
    array_release(outputs);
}

// Looks an output up by name. A node of that name with another type counts as not found, so an
// internal node cannot stand in for a missing output.
static node_t *verify_find_po(network_t *network, const char *name)
{
    node_t *node = network_find_node(network, name);
    if (node == nullptr || node->type != PRIMARY_OUTPUT)
        return nullptr;
    return node;
}

// The same lookup for inputs: the name must belong to a primary input, or the result is null.
static node_t *verify_find_pi(network_t *network, const char *name)
{
    node_t *node = network_find_node(network, name);
    if (node == nullptr || node->type != PRIMARY_INPUT)
        return nullptr;
    return node;
}

// Returns 1 when the networks agree and 0 otherwise, the reverse of the status that network_verify
// returns. Buffering and collapsing rewrite a network, so all work is done on duplicates, which
// are freed on the single way out. Differences found by collapsing go to the error buffer, which
// the caller must reset beforehand and print afterwards.
int network_verify_outputs(network_t *first, network_t *second, int method)
{
    network_t *n1 = network_dup(first);
    network_t *n2 = network_dup(second);
    verify_buffer_pi_outputs(n1);
    verify_buffer_pi_outputs(n2);
    int equal = 1;
    if (method == 1) {
        equal = ntbdd_verify_network(n1, n2, 0, 1);
    } else if (method == 0) {
        // Once both copies are collapsed, every output's driver is expressed in primary inputs, so
        // two drivers can be compared directly. The inputs are matched by name because the copies
        // share no nodes.
        network_collapse(n1);
        network_collapse(n2);
        // The loops go on after a mismatch, so one run reports every difference instead of the
        // first alone.
        for (list_item_t *it = n1->po->first; it != nullptr; it = it->next) {
            node_t *po = static_cast<node_t *>(it->data);
            node_t *other = verify_find_po(n2, po->name);
            if (other != nullptr) {
                if (!node_equal_by_name(node_get_fanin(po, 0), node_get_fanin(other, 0))) {
                    verify_report("output '%s' is not the same\n", po->name);
                    equal = 0;
                }
            } else {
                verify_report("output '%s' only in network '%s'\n", po->name, network_name(n1));
                equal = 0;
            }
        }
        // Outputs present in both networks were compared above, so this walk only looks for names
        // the first network lacks.
        for (list_item_t *it = n2->po->first; it != nullptr; it = it->next) {
            node_t *po = static_cast<node_t *>(it->data);
            if (verify_find_po(n1, po->name) == nullptr) {
                verify_report("output '%s' only in network '%s'\n", po->name, network_name(n2));
                equal = 0;
            }
        }
        // The input sets must match by name too. An input that no output depends on still makes
        // the networks unequal when the other side lacks it.
        for (list_item_t *it = n1->pi->first; it != nullptr; it = it->next) {
            node_t *pi = static_cast<node_t *>(it->data);
            if (verify_find_pi(n2, pi->name) == nullptr) {
                verify_report("input '%s' only in network '%s'\n", pi->name, network_name(n1));
                equal = 0;
            }
        }
        for (list_item_t *it = n2->pi->first; it != nullptr; it = it->next) {
            node_t *pi = static_cast<node_t *>(it->data);
            if (verify_find_pi(n1, pi->name) == nullptr) {
                verify_report("input '%s' only in network '%s'\n", pi->name, network_name(n2));
                equal = 0;
            }
        }
    } else {
        std::fprintf(command_error_stream, "Error: unknown verification method\n");
        equal = 0;
    }
    network_free(n1);
    network_free(n2);
    return equal;
}

// Returns a command status: 0 for equal, 1 for different or not comparable. Networks without
// external don't cares are compared as they stand. If just one has them, the answer is 1 straight
// away. If both do, the don't care networks must agree first, and only then are the merged
// networks compared.
int network_verify(network_t *first, network_t *second, int method, int verbose)
{
    // The buffer is cleared so that text left by an earlier command does not show up among this
    // comparison's messages.
    error_buffer_reset();
    int equal;
    network_t *dc1 = network_dc_network(first);
    network_t *dc2 = network_dc_network(second);
    if (dc1 == nullptr && dc2 == nullptr) {
        equal = network_verify_outputs(first, second, method);
    } else if (dc1 == nullptr || dc2 == nullptr) {
        std::fprintf(command_error_stream, "External don't care networks are not equal.\n");
        return 1;
    } else {
        // Messages collected here name outputs of the don't care networks, so they are printed
        // before the general line that tells what kind of mismatch it was.
        if (!network_verify_outputs(dc1, dc2, method)) {
            std::fprintf(command_error_stream, "%s", error_buffer_text());
            std::fprintf(command_error_stream, "External don't care networks are not equal.\n");
            return 1;
        }
        // The merged networks exist for this comparison alone and are freed here; the caller's two
        // networks remain the caller's.
        network_t *m1 = network_merge_dc(first);
        network_t *m2 = network_merge_dc(second);
        equal = network_verify_outputs(m1, m2, method);
        network_free(m1);
        network_free(m2);
    }
    if (equal) {
        if (verbose)
            std::fprintf(command_output_stream, "Networks compared equal.\n");
        return 0;
    }
    std::fprintf(command_error_stream, "%s", error_buffer_text());
    std::fprintf(command_error_stream, "Networks are not equal.\n");
    return 1;
}

// ---------------------------------------------------------------------------
// Network commands
// ---------------------------------------------------------------------------

static int com_check(network_t **network, int argc, char **argv)
{
    int verbose = 0;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "v")) != -1) {
        if (c == 'v') {
            verbose = 1;
        } else {
            std::fprintf(command_error_stream, "usage: _check [-v]\n");
            return 1;
        }
    }
    // The command takes no operands, so anything left after the options is an error.
    if (argc != command_optind) {
        std::fprintf(command_error_stream, "usage: _check [-v]\n");
        return 1;
    }
    error_buffer_reset();
    // The second test runs only when the first succeeds, so cycles are looked for only in a
    // network already found consistent. The buffer was reset just before, so what is printed on
    // failure comes from these two calls.
    if (network_check(*network) && network_break_cycles(*network)) {
        if (verbose)
            std::fprintf(command_output_stream, "check: network passes consistency check\n");
        return 0;
    }
    std::fprintf(command_error_stream, "check: problem detected with network\n");
    std::fprintf(command_error_stream, "%s", error_buffer_text());
    return 1;
}

// Nodes listed more than once would be copied twice under one name.
static node_t *node_list_first_repeat(array_t *nodes)
{
    // The table serves as a set of pointers: the stored value is null and only presence matters.
    // The search stops at the first repeat, so for the list a, b, a it returns a at the third
    // entry. A null result means that all entries differ.
    hash_table_t *seen = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    node_t *repeated = nullptr;
    for (int i = 0; i < array_n(nodes) && repeated == nullptr; i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (hash_table_lookup(seen, node, nullptr))
            repeated = node;
        else
            hash_table_insert(seen, node, nullptr);
    }
    hash_table_free(seen);
    return repeated;
}

// Replaces the current network with one rebuilt from the listed nodes. On a repeated node it stops
// before anything is built and leaves the network as it was.
static int com_ripup(network_t **network, int argc, char **argv)
{
    array_t *nodes = get_node_list(*network, argc, argv);
    node_t *repeated = node_list_first_repeat(nodes);
    if (repeated != nullptr) {
        std::fprintf(command_error_stream, "_ripup: node '%s' listed more than once\n",
                     node_display_name(repeated));
        array_release(nodes);
        return 1;
    }
    // The listed nodes belong to the current network, so the new one must be complete before the
    // old one is freed.
    network_t *result = network_ripup(nodes);
    array_release(nodes);
    network_free(*network);
    *network = result;
    return 0;
}

// Absorbs fanins until none can be absorbed any more. Each success changes the fanin array, so the
// index is no longer meaningful and the scan starts again at 0. With f = x·c and x = a·b,
// absorbing x leaves f reading a, b and c; a further scan that absorbs nothing ends the loop.
static void collapse_node_fully(node_t *node)
{
    int changed = 1;
    while (changed) {
        changed = 0;
        for (int i = 0; i < node->nin; i++) {
            if (node_absorb_fanin(node, node->fanin[i])) {
                changed = 1;
                break;
            }
        }
    }
}

// The number of names selects the operation: none collapses the whole network, one collapses that
// node as far as it goes, and two absorb the second node into the first. More than two print the
// usage.
static int com_collapse(network_t **network, int argc, char **argv)
{
    if (argc == 1) {
        network_collapse(*network);
        return 0;
    }
    array_t *nodes = get_node_list(*network, argc, argv);
    int status = 0;
    if (array_n(nodes) == 1) {
        collapse_node_fully(array_fetch(node_t *, nodes, 0));
    } else if (array_n(nodes) == 2) {
        // The result is ignored, so the command succeeds even when the second node could not be
        // absorbed into the first.
        node_absorb_fanin(array_fetch(node_t *, nodes, 0), array_fetch(node_t *, nodes, 1));
    } else {
        std::fprintf(command_error_stream, "usage: clp [n1] [n2]\n");
        status = 1;
    }
    array_release(nodes);
    return status;
}

// Swaps in the minimised network only when one was built. On a null result the current network
// stays in place and the status is still 0.
static int com_minimize(network_t **network, int argc, char **argv)
{
    (void)argv;
    if (argc != 1) {
        std::fprintf(command_error_stream, "usage: minimize\n");
        return 1;
    }
    network_t *result = network_minimize(*network);
    if (result != nullptr) {
        // The rebuilt network keeps the reference that verify compares against.
        result->original = (*network)->original;
        (*network)->original = nullptr;
        // The reference has moved to the new network and was cleared in the old one, so just one
        // network holds it when the old one goes.
        network_free(*network);
        *network = result;
    }
    return 0;
}

static int com_sweep(network_t **network, int argc, char **argv)
{
    (void)argv;
    if (argc != 1) {
        std::fprintf(command_error_stream, "usage: sweep\n");
        return 1;
    }
    // A second sweep runs only if the first reported a change, and there is no third.
    if (network_sweep(*network))
        network_sweep(*network);
    return 0;
}

static void verify_usage()
{
    std::fprintf(command_error_stream, "usage: verify [-m] [[net1.blif] [net2.blif]]\n");
    std::fprintf(command_error_stream, "    -m \tclp\tVerifying by collapsing (default)\n");
    std::fprintf(command_error_stream, "    -m \tbdd\tVerifying using bdd\n");
}

// Reads a file into a new network through the interpreter's read_blif. The
// name is quoted so that it stays one word; a name the interpreter cannot
// carry in quotes is refused.
static network_t *verify_read_network(const char *file)
{
    // Either kind of quote is refused, although only the single quote is used to wrap the name
    // below.
    if (std::strchr(file, '\'') != nullptr || std::strchr(file, '"') != nullptr) {
        std::fprintf(command_error_stream, "verify: cannot read a file whose name has quotes: %s\n", file);
        return nullptr;
    }
    // A name with a space stays whole this way: my file.blif becomes read_blif 'my file.blif'.
    std::string line = std::string("read_blif '") + file + "'";
    network_t *network = network_alloc();
    // The interpreter gets the address of the pointer, so the command may put another network in
    // its place. Both the failure branch and the return therefore use the pointer as it stands
    // after the call.
    if (command_execute_line(&network, line.c_str()) != 0) {
        network_free(network);
        return nullptr;
    }
    return network;
}

// The number of file names decides what is compared: none takes the current network and its stored
// original, one takes the current network and the file, and two take the files and leave the
// current network out of it.
static int com_verify(network_t **network, int argc, char **argv)
{
    int method = 0;
    int verbose = 0;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "m:v")) != -1) {
        if (c == 'm') {
            if (std::strcmp(command_optarg, "clp") == 0) {
                method = 0;
            } else if (std::strcmp(command_optarg, "bdd") == 0) {
                method = 1;
            } else if (std::strcmp(command_optarg, "par") == 0) {
                method = 2;
            } else {
                verify_usage();
                return 1;
            }
        } else if (c == 'v') {
            verbose = 1;
        } else {
            verify_usage();
            return 1;
        }
    }
    // For verify -m bdd a.blif, argc is 4 and the option index ends at 3, which leaves one file.
    int files = argc - command_optind;
    if (files == 0) {
        if ((*network)->original == nullptr) {
            std::fprintf(command_error_stream, "error -- no original network\n");
            return 1;
        }
        return network_verify(*network, (*network)->original, method, verbose);
    }
    if (files == 1) {
        network_t *other = verify_read_network(argv[command_optind]);
        if (other == nullptr)
            return 1;
        int status = network_verify(*network, other, method, verbose);
        // Only the network read from the file is freed; the current one stays with the
        // interpreter.
        network_free(other);
        return status;
    }
    if (files == 2) {
        network_t *first = verify_read_network(argv[command_optind]);
        if (first == nullptr)
            return 1;
        network_t *second = verify_read_network(argv[command_optind + 1]);
        if (second == nullptr) {
            // The first network is already loaded when the second read fails, so it has to be
            // freed on this path as well.
            network_free(first);
            return 1;
        }
        int status = network_verify(first, second, method, verbose);
        network_free(first);
        network_free(second);
        return status;
    }
    verify_usage();
    return 1;
}

void network_init()
{
    command_add("_check", com_check, 0);
    command_add("_ripup", com_ripup, 1);
    command_add("collapse", com_collapse, 1);
    command_add("minimize", com_minimize, 1);
    command_add("sweep", com_sweep, 1);
    command_add("verify", com_verify, 0);
}

// ---------------------------------------------------------------------------
// Node commands
// ---------------------------------------------------------------------------

static int node_has_function(node_t *node)
{
    // True only for an internal node that has a cover. The division and cofactor commands test
    // both operands with it before they use them, which turns away primary inputs and outputs.
    return node->type == INTERNAL && node->F != nullptr;
}

// Bad options and a wrong number of nodes share one usage exit. The list pointer stays null when
// an option was bad, hence the null test before the release.
static int com_wd(network_t **network, int argc, char **argv)
{
    int use_complement = 0;
    command_getopt_reset();
    int c;
    int bad = 0;
    while ((c = command_getopt(argc, argv, "c")) != -1) {
        if (c == 'c')
            use_complement = 1;
        else
            bad = 1;
    }
    array_t *nodes = nullptr;
    if (!bad) {
        // The node list starts after the options.
        nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
        // The count of remaining words is tested separately from the list length, so a call
        // without names is refused whatever the list holds.
        if (argc - command_optind == 0 || array_n(nodes) != 2)
            bad = 1;
    }
    if (bad) {
        std::fprintf(command_error_stream, "usage: wd [-c] n1 n2 -- re-express n1 using n2\n");
        std::fprintf(command_error_stream, "    -c\t\talso use the complement of n2\n");
        if (nodes != nullptr)
            array_release(nodes);
        return 1;
    }
    node_substitute(array_fetch(node_t *, nodes, 0), array_fetch(node_t *, nodes, 1), use_complement);
    array_release(nodes);
    return 0;
}

static int com_invert(network_t **network, int argc, char **argv)
{
    // The list is built only when names were given, so a bare command gives the usage text and
    // touches no node.
    array_t *nodes = argc > 1 ? get_node_list(*network, argc, argv) : nullptr;
    if (nodes == nullptr || array_n(nodes) == 0) {
        std::fprintf(command_error_stream, "usage: invert n1 n2 ...\n");
        if (nodes != nullptr)
            array_release(nodes);
        return 1;
    }
    // The call is made once per list entry, so a node that appears twice in the list is inverted
    // twice.
    for (int i = 0; i < array_n(nodes); i++)
        node_invert(array_fetch(node_t *, nodes, i));
    array_release(nodes);
    return 0;
}

static int com_scc(network_t **network, int argc, char **argv)
{
    // As in invert, the null pointer marks a call without names and the list is released only if
    // it was built.
    array_t *nodes = argc > 1 ? get_node_list(*network, argc, argv) : nullptr;
    if (nodes == nullptr || array_n(nodes) == 0) {
        std::fprintf(command_error_stream, "usage: scc n1 n2 ...\n");
        if (nodes != nullptr)
            array_release(nodes);
        return 1;
    }
    for (int i = 0; i < array_n(nodes); i++)
        node_force_minimum_base(array_fetch(node_t *, nodes, i));
    array_release(nodes);
    return 0;
}

static void sim_usage()
{
    std::fprintf(command_error_stream, "_sim [node-list] -- test simplification\n");
    std::fprintf(command_error_stream, "    -m simpcomp\t\tselect fast heuristic\n");
    std::fprintf(command_error_stream, "    -m heuristic\t\tminimize using the heuristic minimizer\n");
    std::fprintf(command_error_stream, "    -m exact\t\tminimize using exact (cubes)\n");
    std::fprintf(command_error_stream, "    -m exact-lits\tminimize using exact (lits)\n");
}

static int com_sim(network_t **network, int argc, char **argv)
{
    // The heuristic mode applies unless -m says otherwise, and with several -m options the last
    // one counts.
    int mode = NODE_SIM_HEURISTIC;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "m:")) != -1) {
        if (c != 'm') {
            sim_usage();
            return 1;
        }
        if (std::strcmp(command_optarg, "simpcomp") == 0) {
            mode = NODE_SIM_SIMPCOMP;
        } else if (std::strcmp(command_optarg, "heuristic") == 0) {
            mode = NODE_SIM_HEURISTIC;
        } else if (std::strcmp(command_optarg, "exact") == 0) {
            mode = NODE_SIM_EXACT;
        } else if (std::strcmp(command_optarg, "exact-lits") == 0) {
            mode = NODE_SIM_EXACT_LITS;
        } else {
            sim_usage();
            return 1;
        }
    }
    // The list builder expects a command word in front of the names, so it is handed the word just
    // before the first name. For _sim -m exact f, argc is 4 and the option index 3: it gets 2
    // words, exact and f, and skips the first.
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        // Primary inputs and outputs may be in the list but are passed over without a message,
        // since there is no function of their own to simplify.
        if (node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT)
            node_simplify_replace(node, nullptr, mode);
    }
    array_release(nodes);
    return 0;
}

static int com_div(network_t **network, int argc, char **argv)
{
    // The list is built before the arguments are judged, so the usage exit has to release it too.
    array_t *nodes = get_node_list(*network, argc, argv);
    if (argc == 1 || array_n(nodes) != 2) {
        std::fprintf(command_error_stream, "usage: _div n1 n2 -- test division\n");
        array_release(nodes);
        return 1;
    }
    node_t *f = array_fetch(node_t *, nodes, 0);
    node_t *g = array_fetch(node_t *, nodes, 1);
    // Releasing the array drops only the list. The two nodes belong to the network and stay valid
    // for the rest of the command.
    array_release(nodes);
    if (!node_has_function(f) || !node_has_function(g)) {
        std::fprintf(command_error_stream, "_div: '%s' has no function to divide\n",
                     node_display_name(node_has_function(f) ? g : f));
        return 1;
    }
    // The quotient is the return value and the remainder comes back through the pointer. Both are
    // results for printing only and are released at the end without joining the network.
    node_t *remainder = nullptr;
    node_t *quotient = node_div(f, g, &remainder);
    std::fprintf(command_output_stream, "q = ");
    node_print_sop(command_output_stream, quotient);
    std::fprintf(command_output_stream, "\nr = ");
    node_print_sop(command_output_stream, remainder);
    std::fprintf(command_output_stream, "\n");
    node_release(quotient);
    node_release(remainder);
    return 0;
}

static int com_cof(network_t **network, int argc, char **argv)
{
    array_t *nodes = get_node_list(*network, argc, argv);
    if (argc == 1 || array_n(nodes) != 2) {
        std::fprintf(command_error_stream, "usage: _cof n1 n2 -- test cofactor\n");
        array_release(nodes);
        return 1;
    }
    node_t *f = array_fetch(node_t *, nodes, 0);
    node_t *c = array_fetch(node_t *, nodes, 1);
    array_release(nodes);
    if (!node_has_function(f) || !node_has_function(c)) {
        std::fprintf(command_error_stream, "_cof: '%s' has no function to cofactor\n",
                     node_display_name(node_has_function(f) ? c : f));
        return 1;
    }
    // The divisor must be a single cube. The constant 0 has no cube at all and gets its own
    // message. The constant 1 is the cube without literals, and a buffer, an inverter or an AND is
    // one cube with literals. So a·b is accepted, while a + b is refused.
    int kind = node_function(c);
    if (kind == NODE_0) {
        std::fprintf(command_error_stream, "_cof: cofactor by the constant 0 is not defined\n");
        return 1;
    }
    if (kind != NODE_1 && kind != NODE_BUF && kind != NODE_INV && kind != NODE_AND) {
        std::fprintf(command_error_stream, "_cof: '%s' is not a single cube\n", node_display_name(c));
        return 1;
    }
    node_t *result = node_cofactor(f, c);
    std::fprintf(command_output_stream, "cof = ");
    node_print_sop(command_output_stream, result);
    std::fprintf(command_output_stream, "\n");
    node_release(result);
    return 0;
}

// The minimiser's switches as every start-up leaves them: unravelling of the
// outputs on again (a restart of the loop or nocomp on a single-output
// layout turns it off until the next start-up). Make-sparse omission and the
// reduce order are left alone: they keep their state for the whole process.
// Everything else the minimiser does (essential primes, repeated
// make-sparse, the ordinary last gasp, the full loop, no trace) is fixed.
void node_minimizer_defaults()
{
    minimizer_options.unwrap_outputs = 1;
}

// Start-up counterpart of node_end: the cube tables set up here are torn down there. The minimiser
// defaults are applied on each call, so a second start-up in the same process does not inherit a
// switch that an earlier minimisation turned off.
void node_init()
{
    command_add("wd", com_wd, 1);
    command_add("invert", com_invert, 1);
    command_add("_scc", com_scc, 1);
    command_add("_sim", com_sim, 0);
    command_add("_div", com_div, 0);
    command_add("_cof", com_cof, 0);
    cube_setup(20);
    node_minimizer_defaults();
    name_mode = LONG_NAME_MODE;
}

void node_end()
{
    node_free_daemons();
    cube_setup_end();
}

// A collapsed network minimised as one two-level cover and rebuilt as
// AND terms feeding ORs.
network_t *network_minimize(network_t *network)
{
    // A null here is handed on to the caller, which then keeps the network it has.
    pla_t *pla = network_to_pla(network);
    if (pla == nullptr)
        return nullptr;
    // The off-set is dropped, as the minimiser is called with only the on-set and the don't care
    // set. The pointer is cleared so that freeing the PLA later does not release the cover a
    // second time.
    if (pla->R != nullptr) {
        sf_release(pla->R);
        pla->R = nullptr;
    }
    // The minimiser is always given a don't care cover; an empty one says that there are no don't
    // cares.
    if (pla->D == nullptr)
        pla->D = sf_create(1, cube.size);
    // The cover handed back replaces the one passed in, so the PLA must not go on holding the old
    // pointer.
    pla->F = minimize_heuristic(pla->F, pla->D);
    network_t *result = pla_to_network_and_or(pla);
    if (result != nullptr)
        network_set_name(result, network_name(network));
    // The PLA is only a stage on the way and is freed whether or not the rebuild succeeded.
    network_pla_free(pla);
    return result;
}

