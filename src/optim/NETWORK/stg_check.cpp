// Checking that a network implements its state transition graph.
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include <cstring>

int network_stg_check(network_t *network)
{
    if (network_num_pi(network) == 0) return 1;
    error_buffer_reset();
    if (!network_check(network)) {
        fprintf(command_error_stream, "network_stg_check: ");
        fprintf(command_error_stream, "network failed network_check\n");
        return 0;
    }
    stg_t *stg = network_stg(network);
    if (stg == nullptr) return 1;
    fprintf(command_output_stream, "Checking to see that the network ");
    fprintf(command_output_stream, "covers the STG...\n");
    vertex_t *start = stg_get_start(stg);
    const char *code = start != nullptr ? stg_get_state_code(start) : nullptr;
    int bits = code != nullptr ? (int)strlen(code) : 0;
    if (bits != list_length(network->latches)) {
        fprintf(command_error_stream, "network_stg_check: number of latches ");
        fprintf(command_error_stream, "does not match number of encoding bits");
        return 0;
    }
    // Simulating the transitions needs the BDD services; without them the
    // check cannot be made, which is reported and never taken as a pass.
    fprintf(command_error_stream, "network_stg_check: the BDD services are not available; the check was not made\n");
    return 0;
}
