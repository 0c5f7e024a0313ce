// The commands xl_partition and xl_split and their registration.
#include <cstdio>
#include <cstdlib>

#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/XL_QUICK/xl_quick.h"

// Reads the options of the two look-up table commands and hands the checked values to the xln_
// routines that do the work. Each command resets the trace level and the option scanner, reads its
// options over the defaults, rejects a fanin limit that is too small and then makes one call on
// *network. An unknown option or a rejected limit ends in the command's usage text, with the
// network untouched.
int xl_log_level = 0;

namespace {

int partition_usage()
{
    FILE *err = command_error_stream;
    std::fprintf(err, "usage: xl_partition [-n support] [-m (MOVE_FANINS)] [-M MAX_FANINS] [-t]\n");
    std::fprintf(err, "n - #of inputs to each partition\n");
    std::fprintf(err, "m - moves fanins of the node if collapsing is not feasible\n");
    std::fprintf(err,
                 "M - if m option used, moves fanins only if number of fanins at most the number (Default:15)\n");
    std::fprintf(err, "t - collapse a node into all fanouts, if all of them remain feasible, delete node\n");
    return 0;
}

int split_usage()
{
    FILE *out = command_output_stream;
    std::fprintf(out, "usage: xl_split -n -d \n");
    std::fprintf(out, "\t-n upper limit on number of fanins (Default = 5)\n");
    std::fprintf(out, "\t-d turns debug on\n");
    return 0;
}

} // namespace

int com_xl_partition(network_t **network, int argc, char **argv)
{
    xl_log_level = 0;
    int support = 5;
    int max_fanins = 15;
    int move = 0;
    int trivial = 0;
    // The scanner works on state outside this function, such as command_optarg, so it is reset
    // before the first command_getopt call.
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "M:n:v:mt")) != -1) {
        switch (c) {
        case 'n':
            support = std::atoi(command_optarg);
            break;
        case 'M':
            max_fanins = std::atoi(command_optarg);
            // Larger values are lowered, not refused: -M 40 warns and goes on as 31, while -M 31
            // passes silently.
            if (max_fanins >= 32) {
                std::printf("**warning, MAX_FANINS > 31, making it 31\n");
                max_fanins = 31;
            }
            break;
        case 'v':
            xl_log_level = std::atoi(command_optarg);
            break;
        case 'm':
            move = 1;
            break;
        case 't':
            trivial = 1;
            break;
        default:
            return partition_usage();
        }
    }
    // atoi gives 0 for text that is not a number, so -n abc ends here just as -n 1 does; 2 is the
    // smallest support accepted.
    if (support <= 1) {
        std::fprintf(command_output_stream, "Error, the partition parameter must be > 1\n");
        return partition_usage();
    }
    if (trivial)
        xln_trivial_collapse(*network, support, move, max_fanins);
    else
        xln_partition_network(*network, support, move, max_fanins);
    return 0;
}

int com_xl_split(network_t **network, int argc, char **argv)
{
    xl_log_level = 0;
    int limit = 5;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "n:d")) != -1) {
        switch (c) {
        case 'n':
            limit = std::atoi(command_optarg);
            break;
        case 'd':
            xl_log_level = 1;
            break;
        default:
            return split_usage();
        }
    }
    // A limit of 1 passes, and the gate trees then still use two inputs per gate, because
    // decomp_gate goes no narrower.
    if (limit <= 0) {
        std::fprintf(command_output_stream, "Error, split parameter must be greater than zero\n");
        return split_usage();
    }
    xln_split_network(*network, limit);
    return 0;
}

void xl_init()
{
    command_add("xl_partition", com_xl_partition, 1);
    command_add("xl_split", com_xl_split, 1);
}

void xl_end() { xln_cut_cover_end(); }
