// The front end's per-compile record.
#include "vhdl/ir/front_state.h"

#include <cstdlib>

namespace {

// The record before the first compile; never freed.
front_state_t first_record;

} // namespace

front_state_t *front_state_detail::current = &first_record;

void front_state_begin() { front_state_end(); }

void front_state_end()
{
    front_state_t *ended = front_state_detail::current;
    front_state_detail::current = new front_state_t();
    std::free(ended->elaboration_instance_path);
    std::free(ended->library_directory);
    if (ended != &first_record)
        delete ended;
}
