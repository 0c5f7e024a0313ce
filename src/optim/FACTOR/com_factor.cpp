// The factor commands (factor, print_factor, print_value, eliminate, _pft,
// _conv), the factored-form printer and the package's start-up.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"

// Turns factored trees into text and drives factoring and elimination from the command line. Each
// command parses its arguments, gets an array of nodes or passes the network on, and leaves the
// algebra to the factor package. The trees hang on each node's `factored` field and name their
// leaves by fanin index, so a tree can be read only together with its own node. Printing a form
// builds a missing tree on demand, while the raw dump shows just what is stored. `factor_init`
// must run first, because it registers both the commands and the daemons declared here.
void ft_alloc_daemon(node_t *node, node_t *other);
void ft_free_daemon(node_t *node, node_t *other);
void ft_dup_daemon(node_t *old_node, node_t *new_node);
void ft_invalidate_daemon(node_t *node, node_t *other);

// Column at which `print_tree` starts a new line; shared by every printout and changed through
// `factor_set_line_width`.
static int line_width = 60;

void factor_set_line_width(int width) { line_width = width; }

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

static void print_tree(FILE *fp, node_t *node, const ft_node_t *t, int *column)
{
    // Walks the tree recursively, with `column` shared by all levels so that the line length
    // carries over between subtrees. It counts names, separators and apostrophes but not
    // parentheses or constants, so the width is approximate.
    switch (t->type) {
    case FACTOR_0:
        std::fputs("-0-", fp);
        return;
    case FACTOR_1:
        std::fputs("-1-", fp);
        return;
    case FACTOR_AND:
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) {
            if (c != t->first_child) {
                std::fputc(' ', fp);
                (*column)++;
            }
            // Only a sum inside a product needs parentheses: the children (a + b) and c print as
            // "(a + b) c", while a product inside a sum reads correctly without them.
            if (c->type == FACTOR_OR) std::fputc('(', fp);
            print_tree(fp, node, c, column);
            if (c->type == FACTOR_OR) std::fputc(')', fp);
        }
        return;
    case FACTOR_OR:
        for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) {
            if (c != t->first_child) {
                std::fputs(" + ", fp);
                *column += 3;
            }
            print_tree(fp, node, c, column);
        }
        return;
    case FACTOR_INV:
        print_tree(fp, node, t->first_child, column);
        std::fputc('\'', fp);
        (*column)++;
        return;
    case FACTOR_LEAF: {
        // A leaf holds a fanin position, not a name, so the text follows the node's current fanin
        // list.
        const char *name = node_name(node_get_fanin(node, t->index));
        int length = (int)std::strlen(name);
        // Breaks come only before a name, so a name is never split. With width 60 and column 55, a
        // five-letter name still fits (60), but a six-letter one moves to the next line (61).
        if (*column + length > line_width) {
            std::fputs("\n\t", fp);
            *column = 0;
        }
        std::fputs(name, fp);
        *column += length;
        return;
    }
    default:
        // Flushes the partly printed form first, so that it is not lost or shown after the error
        // message.
        std::fflush(fp);
        std::fprintf(stderr, "ft internal error, wrong type\n");
        std::exit(-1);
    }
}

void factored_form_print(FILE *stream, node_t *node)
{
    // Factors on demand, so printing can leave a new tree on the node. If there is still no tree
    // afterwards, nothing is printed.
    if (node->factored == nullptr) factor_quick(node);
    const ft_node_t *tree = static_cast<const ft_node_t *>(node->factored);
    if (tree == nullptr) return;
    // Counting starts at 0 here, so a prefix the caller has already printed, such as "    name =
    // ", is not part of the width.
    int column = 0;
    print_tree(stream, node, tree, &column);
}

int is_number_text(const char *text)
{
    // Takes one leading minus and then decimal digits only: "-5" passes, while "+5", " 5" and
    // "1e3" do not.
    if (*text == '-') text++;
    for (; *text != '\0'; text++)
        if (*text < '0' || *text > '9') return 0;
    return 1;
}

// A decimal number as an int; digits beyond the int range stop at its ends.
static int read_number(const char *text)
{
    errno = 0;
    // `strtol` itself stops at the ends of long, and the two tests narrow that to int: with a
    // 64-bit long, "3000000000" becomes INT_MAX. Text after the digits is ignored, so "12x" reads
    // as 12.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

// Tests for "neither input nor output" rather than for the type INTERNAL, so a node of another
// type, such as UNASSIGNED, also counts.
static bool is_internal(node_t *node) { return node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT; }

static array_t *listed_nodes(network_t *network, int argc, char **argv)
{
    // `get_node_list` expects a command name in slot 0, so the window starts one before the first
    // operand. For "factor -g n1 n2", argc is 4 and `command_optind` is 2, which passes three
    // entries: "-g" in the name's place, then n1 and n2.
    return get_node_list(network, argc - command_optind + 1, argv + command_optind - 1);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

static void factor_usage()
{
    std::fprintf(korerr, "usage: factor [-qgb] node-list\n");
    std::fprintf(korerr, "    -q\t\tQuick factoring (default)\n");
    std::fprintf(korerr, "    -g\t\tGood factoring\n");
    std::fprintf(korerr, "    -b\t\tBoolean factoring\n");
}

int com_factor(network_t **network, int argc, char **argv)
{
    int method = 'q';
    command_getopt_reset();
    int c;
    // When several method options are given, the last one wins.
    while ((c = command_getopt(argc, argv, "bgq")) != -1) {
        if (c != 'b' && c != 'g' && c != 'q') {
            factor_usage();
            return 1;
        }
        method = c;
    }
    // A node list is required here, unlike in the printing commands, which go on without operands.
    if (command_optind >= argc) {
        factor_usage();
        return 1;
    }
    array_t *nodes = listed_nodes(*network, argc, argv);
    int status = 0;
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (!is_internal(node)) continue;
        // Tested inside the loop, so the message and status 1 appear only once the list yields an
        // internal node; the break still reaches the release of the array.
        if (method == 'b') {
            std::fprintf(korout, "boolean factoring is not available\n");
            status = 1;
            break;
        }
        if (method == 'g')
            factor_good(node);
        else
            factor_quick(node);
    }
    array_release(nodes);
    return status;
}

int com_print_factor(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    array_t *nodes = get_node_list(*network, argc, argv);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (node->type == PRIMARY_INPUT) continue;
        // An output gets a line only when an input drives it directly. Otherwise the logic belongs
        // to the driving node, which is printed under its own name when listed.
        if (node->type == PRIMARY_OUTPUT) {
            node_t *driver = node->nin > 0 ? node->fanin[0] : nullptr;
            if (driver == nullptr || driver->type != PRIMARY_INPUT) continue;
            std::fprintf(korout, "    %s = ", node_name(node));
            std::fprintf(korout, "%s\n", node_name(driver));
            continue;
        }
        std::fprintf(korout, "    %s = ", node_name(node));
        factored_form_print(korout, node);
        std::fprintf(korout, "\n");
    }
    array_release(nodes);
    return 0;
}

static void print_value_usage()
{
    std::fprintf(korout, "usage: print_value [-pr] [node-list]\n");
    std::fprintf(korout, "    -p\tn\tOnly print top 'n' values\n");
    std::fprintf(korout, "    -d\t\tPrint values in in");
    std::fprintf(korout, "descending order\n");
    std::fprintf(korout, "    -a\t\tPrint values in in");
    std::fprintf(korout, "ascending order\n");
}

int com_print_value(network_t **network, int argc, char **argv)
{
    // The default top count is FACTOR_INFINITY, which in practice means no limit.
    int top = FACTOR_INFINITY;
    int sort = 0; // 1 descending, -1 ascending
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "p:ad")) != -1) {
        switch (c) {
        case 'p':
            top = read_number(command_optarg);
            break;
        case 'a':
            sort = -1;
            break;
        case 'd':
            sort = 1;
            break;
        default:
            print_value_usage();
            return 1;
        }
    }
    array_t *nodes = listed_nodes(*network, argc, argv);
    struct entry_t {
        node_t *node;
        int value;
    };
    // Values are computed once, before sorting, so the comparisons don't call `node_value` again.
    // The entries keep node pointers, which belong to the network and outlive the released array.
    std::vector<entry_t> entries;
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (is_internal(node)) entries.push_back({node, node_value(node)});
    }
    array_release(nodes);
    // The stable sort leaves nodes of equal value in list order. With neither -a nor -d the list
    // order stands.
    if (sort != 0)
        std::stable_sort(entries.begin(), entries.end(), [sort](const entry_t &a, const entry_t &b) {
            return sort > 0 ? a.value > b.value : a.value < b.value;
        });
    int printed = 0;
    for (const entry_t &e : entries) {
        // The limit applies after sorting, so "-d -p 3" prints the three largest values; a count
        // of zero or less prints none.
        if (printed >= top) break;
        if (e.value >= FACTOR_INFINITY)
            std::fprintf(korout, "%s:\t(inf)\n", node_name(e.node));
        else
            std::fprintf(korout, "%s:\t%d\n", node_name(e.node), e.value);
        printed++;
    }
    return 0;
}

int com_eliminate(network_t **network, int argc, char **argv)
{
    // Arguments are matched by hand instead of through `command_getopt`, so a negative threshold
    // such as "eliminate -1" is read as a number and not as an option. Without -l the cube limit
    // is 1000.
    if (argc == 2 && is_number_text(argv[1])) {
        eliminate_by_value(*network, read_number(argv[1]), 1000);
        return 0;
    }
    // The limit comes before the value on the command line but after it in the call: "eliminate -l
    // 200 5" means threshold 5 and cube limit 200.
    if (argc == 4 && std::strcmp(argv[1], "-l") == 0 && is_number_text(argv[2]) && is_number_text(argv[3])) {
        eliminate_by_value(*network, read_number(argv[3]), read_number(argv[2]));
        return 0;
    }
    std::fprintf(korerr, "usage: eliminate [-l limit] value\n");
    return 1;
}

static const char *record_label(node_t *node, const ft_node_t *t)
{
    switch (t->type) {
    case FACTOR_0: return "-0-";
    case FACTOR_1: return "-1-";
    case FACTOR_AND: return "AND";
    case FACTOR_OR: return "OR";
    case FACTOR_INV: return "INV";
    case FACTOR_LEAF: return node_name(node_get_fanin(node, t->index));
    default: return "???";
    }
}

static void dump_tree(node_t *node, const ft_node_t *t, int depth)
{
    // Prints one line per tree node, with its depth, its label and its children's labels, then
    // descends. Each child therefore appears twice: in its parent's line and at the head of its
    // own, one level deeper.
    std::fprintf(korout, "%d: %s\t", depth, record_label(node, t));
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling)
        std::fprintf(korout, "\t%s", record_label(node, c));
    std::fprintf(korout, "\n");
    for (const ft_node_t *c = t->first_child; c != nullptr; c = c->next_sibling) dump_tree(node, c, depth + 1);
}

int com_pft(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    array_t *nodes = get_node_list(*network, argc, argv);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (!is_internal(node)) continue;
        std::fprintf(korout, "--- %s ---\n", node_name(node));
        // Reads the stored tree without factoring, so "empty." means that the node has no tree at
        // this moment.
        const ft_node_t *tree = static_cast<const ft_node_t *>(node->factored);
        if (tree == nullptr)
            std::fprintf(korout, "empty.\n");
        else
            dump_tree(node, tree, 0);
    }
    array_release(nodes);
    return 0;
}

static void release_gates(array_t *gates, int from)
{
    // Frees the gates from index `from` on and then the array itself; earlier gates must already
    // have been released by the caller.
    for (int k = from; k < array_n(gates); k++) node_release(array_fetch(node_t *, gates, k));
    array_release(gates);
}

int com_conv(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    array_t *nodes = get_node_list(*network, argc, argv);
    for (int i = 0; i < array_n(nodes); i++) {
        node_t *node = array_fetch(node_t *, nodes, i);
        if (!is_internal(node)) continue;
        std::fprintf(korout, "    %s = ", node_name(node));
        factored_form_print(korout, node);
        std::fprintf(korout, "\n");
        // The gates are temporary nodes owned by this command: each one has to be released, and
        // the array after them.
        array_t *gates = factor_to_node_array(node);
        // Each gate's fanins come after it in the array (or are network
        // nodes), so releasing a gate once printed never frees a name still
        // to be printed.
        for (int k = 0; k < array_n(gates); k++) {
            node_t *g = array_fetch(node_t *, gates, k);
            switch (node_function(g)) {
            case NODE_0:
                std::fprintf(korout, "\t%s = 0\n", node_name(g));
                break;
            case NODE_1:
                std::fprintf(korout, "\t%s = 1\n", node_name(g));
                break;
            case NODE_BUF:
                std::fprintf(korout, "\t%s = BUF", node_name(g));
                std::fprintf(korout, "(%s)\n", node_name(g->fanin[0]));
                break;
            case NODE_INV:
                std::fprintf(korout, "\t%s = INV", node_name(g));
                std::fprintf(korout, "(%s)\n", node_name(g->fanin[0]));
                break;
            case NODE_AND:
            case NODE_OR:
                std::fprintf(korout, node_function(g) == NODE_AND ? "\t%s = AND(" : "\t%s = OR(", node_name(g));
                for (int j = 0; j < g->nin; j++) std::fprintf(korout, " %s", node_name(g->fanin[j]));
                std::fprintf(korout, ")\n");
                break;
            default:
                std::fprintf(korout, "illegal node function\n");
                // Gate k has not been released yet when this case is reached, so the clean-up
                // starts at k; starting lower would free gates twice.
                release_gates(gates, k);
                array_release(nodes);
                return 1;
            }
            node_release(g);
        }
        array_release(gates);
        std::fprintf(korout, "\n");
    }
    array_release(nodes);
    return 0;
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void factor_init()
{
    // The daemons are registered before the commands, so node allocation, freeing, duplication and
    // invalidation reach the factor package by the time a command can run. `factor` and
    // `eliminate`, which work on the nodes, are added with 1 as the last argument, the printing
    // and dumping commands with 0.
    factor_set_line_width(60);
    node_register_daemon(DAEMON_ALLOC, ft_alloc_daemon);
    node_register_daemon(DAEMON_FREE, ft_free_daemon);
    node_register_daemon(DAEMON_DUP, ft_dup_daemon);
    node_register_daemon(DAEMON_INVALID, ft_invalidate_daemon);
    command_add("print_value", com_print_value, 0);
    command_add("print_factor", com_print_factor, 0);
    command_add("factor", com_factor, 1);
    command_add("eliminate", com_eliminate, 1);
    command_add("_pft", com_pft, 0);
    command_add("_conv", com_conv, 0);
}
