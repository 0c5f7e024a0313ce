// The commands print_clock and chng_clock.
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

// Prints the clocks of the current network and flips which of the two settings is current. The
// printing side passes no setting along, so what it shows follows the one current in the network.
// Both commands take the network by reference but leave the pointer alone, and both return 0.
// clock_init must run before either name can be found in the command table.
int com_print_clock(network_t **network, int, char **)
{
    network_t *net = *network;
    if (network_num_clock(net) == 0) return 0;
    FILE *out = command_output_stream;
    fprintf(out, "\t(A value of %.2f means unspecified)\n", CLOCK_NOT_SET);
    fprintf(out, "%s cycle_time = %6.2f\n", network_get_clock_setting(net) == SPECIFICATION ? "SPECIFIED" : "WORKING",
            network_get_cycle_time(net));
    // Indexed by transition, 0 for rise and 1 for fall, so the falling edge of a clock clk prints
    // as f'clk.
    static const char *prefix[2] = {"r'", "f'"};
    for (list_item_t *it = net->clocks->clocks->first; it != nullptr; it = it->next) {
        clock_desc_t *clock = static_cast<clock_desc_t *>(it->data);
        for (int e = 0; e < 2; e++) {
            fprintf(out, "%s%s, Nominal=%4.2f, Range=(%5.2f,%-5.2f)\n", prefix[e], clock->name,
                    clock_get_parameter(clock, e, CLOCK_NOMINAL_POSITION),
                    clock_get_parameter(clock, e, CLOCK_LOWER_RANGE), clock_get_parameter(clock, e, CLOCK_UPPER_RANGE));
            // Tested first so that an edge without dependents prints no heading.
            if (clock_num_dependency(clock, e) > 0) {
                fprintf(out, "\tDependent edges --");
                list_gen_t *gen = clock_dependency_gen(clock, e);
                void *data = nullptr;
                while (list_gen_next(gen, &data) == 0) {
                    clock_edge_t *edge = static_cast<clock_edge_t *>(data);
                    fprintf(out, "   %s%s", prefix[edge->transition], edge->clock->name);
                }
                list_gen_finish(gen);
                fputc('\n', out);
            }
        }
    }
    return 0;
}

// The setting is a toggle: from SPECIFICATION the first call selects WORKING and the next one goes
// back.
int com_chng_clock(network_t **network, int, char **)
{
    network_t *net = *network;
    switch (network_get_clock_setting(net)) {
    case SPECIFICATION:
        network_set_clock_setting(net, WORKING);
        fprintf(command_output_stream, "Switching to setting %s\n", "WORKING");
        break;
    case WORKING:
        network_set_clock_setting(net, SPECIFICATION);
        fprintf(command_output_stream, "Switching to setting %s\n", "SPECIFICATION");
        break;
    default: fprintf(command_error_stream, "Unknown value for clock setting\n"); break;
    }
    return 0;
}

void clock_init()
{
    command_add("print_clock", com_print_clock, 0);
    command_add("chng_clock", com_chng_clock, 0);
}
