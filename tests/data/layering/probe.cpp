// A program of the optimiser's layers only. Built with CALL_FRONT_END it also
// calls into the front end, which its libraries must not be able to resolve.
#include "optim/NETWORK/network.h"

#ifdef CALL_FRONT_END
void vhdl_front_end_reset();
#endif

int main()
{
    network_t *network = network_alloc();
    network_free(network);
#ifdef CALL_FRONT_END
    vhdl_front_end_reset();
#endif
    return 0;
}
