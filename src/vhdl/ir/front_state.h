// The front end's state of one compile, in one record: the compile makes a
// fresh record when it starts and frees it when it ends, so that nothing of
// one compile is seen by the next.
#ifndef TARNVEL_VHDL_FRONT_STATE_H
#define TARNVEL_VHDL_FRONT_STATE_H

#include "util/util.h"

struct vhdl_symbol_t;

struct front_state_t {
    list_t *design_unit_list = nullptr;       // STATE reference nodes of analysed units
    list_t *source_file_list = nullptr;       // file names (owned) of analysed sources
    vhdl_symbol_t *current_library = nullptr; // library into which units are analysed
    hash_table_t *encoding_table = nullptr;   // enum_encoding_t chains by type symbol
    // The path of the instance being elaborated (owned), which the path
    // attributes name; "$^" while the top unit's port properties are read.
    char *elaboration_instance_path = nullptr;
};

namespace front_state_detail {
extern front_state_t *current;
}

// The record of the compile in progress. There is always one: a fresh record
// stands ready before the first compile and after each one has ended.
inline front_state_t &front() { return *front_state_detail::current; }

// A fresh record for a compile that starts; the record before is ended.
void front_state_begin();
// Ends the compile's record: its instance path is freed with it, while the
// units, source names and encodings are the compile's to free first (see
// free_front_end of the flow). A fresh record takes its place.
void front_state_end();

#endif
