// The fx command: passes of fast extraction over the network's AND, OR and
// complex nodes; large networks get a cheaper one-level pass first, then
// two eliminations and a second pass.
#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/EXTRACT/extract.h"
#include "optim/EXTRACT/fx_int.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "optim/SIMPLIFY/simplify.h"

namespace {

int fx_usage()
{
    std::fprintf(command_error_stream, "usage: fx [-o] [-b limit] [-l] \n");
    std::fprintf(command_error_stream, "     -o\t\t fast 0-level 2-cube kernel extraction\n");
    std::fprintf(command_error_stream, "     \t\t default is complete kernel extraction\n");
    std::fprintf(command_error_stream, "     -b\t\t upper bound for the number of divisors, default is 50000 \n");
    std::fprintf(command_error_stream,
                 "     -l\t\t preserves the level of each node, used for timing optimization.\n");
    return 1;
}

// A whole decimal integer, else false.
bool parse_int(const char *text, int *value)
{
    if (text == nullptr || *text == '\0')
        return false;
    errno = 0;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

int level_of(hash_table_t *levels, node_t *node)
{
    void *value = nullptr;
    if (!hash_table_lookup(levels, node, &value))
        return 0;
    return static_cast<int>(reinterpret_cast<intptr_t>(value));
}

} // namespace

int com_fx(network_t **network_p, int argc, char **argv)
{
    command_getopt_reset();
    int keep_levels = 0;
    int c;
    while ((c = command_getopt(argc, argv, "b:f:s:lo")) != -1) {
        int n = 0;
        switch (c) {
        case 'b':
            if (!parse_int(command_optarg, &n))
                return fx_usage();
            fx_settings.bound = n;
            fx_settings.limit_switch = 1;
            fx_settings.one_level = 1;
            break;
        case 'f':
            if (!parse_int(command_optarg, &n))
                return fx_usage();
            if (fx_settings.limit_switch == 1)
                fx_settings.cube_limit1 = n;
            break;
        case 's':
            if (!parse_int(command_optarg, &n))
                return fx_usage();
            if (fx_settings.limit_switch == 1)
                fx_settings.cube_limit2 = n;
            break;
        case 'l': keep_levels = 1; break;
        case 'o': fx_settings.one_level = 1; break;
        default: return fx_usage();
        }
    }
    if (command_optind < argc)
        return fx_usage();

    network_t *network = *network_p;
    int passes = 1;
    int done = 0;
    do {
        passes--;
        hash_table_t *levels = nullptr;
        std::unordered_map<node_t *, int> limits;
        if (keep_levels) {
            levels = simp_level_table(network);
            int highest = 0;
            for (list_item_t *it = network->po->first; it != nullptr; it = it->next)
                highest = std::max(highest, level_of(levels, static_cast<node_t *>(it->data)));
            limits = fx_level_limits(network, highest);
        }
        kernel_state_init(network);
        std::vector<node_t *> nodes;
        long long pairs = 0;
        for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
            node_t *node = static_cast<node_t *>(it->data);
            int cls = node_function(node);
            if (cls != NODE_AND && cls != NODE_OR && cls != NODE_COMPLEX)
                continue;
            // A fanin read twice (as a swept buffer can leave it) gives cubes
            // that algebraic division cannot take apart: such a node keeps
            // its function and takes no part.
            if (node_has_duplicate_fanins(node))
                continue;
            nodes.push_back(node);
            long long cubes = node->F->count;
            pairs += cubes * (cubes - 1) / 2;
        }
        fx_settings.limit_switch = pairs >= fx_settings.bound ? 1 : 0;
        // A pass over a large network is one-level by necessity; a later pass
        // that counts fewer pairs goes back to full extraction unless the
        // command line asked for one-level mode.
        int one_level = fx_settings.one_level;
        if (fx_settings.limit_switch) {
            one_level = 1;
            if (done == 0) {
                done = 1;
                passes = 1;
            }
        }
        fx_extract_pass(network, nodes, one_level);
        if (keep_levels) {
            fx_repair_levels(network, levels, limits);
            hash_table_free(levels);
        }
        network_sweep(network);
        kernel_state_free();
        if (passes > 0) {
            eliminate_by_value(network, 0, 1000);
            eliminate_by_value(network, 5, 1000);
        }
    } while (done == 1 && passes > 0);
    return 0;
}

void fx_init()
{
    command_add("fx", com_fx, 1);
}

void fx_end() {}
