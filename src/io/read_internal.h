// State shared by the files of the BLIF reader (private to src/io).
#pragma once

#include "io/io.h"

#include <string>

// Pending .attrib lines (array of blif_attrib_t *), or null.
extern array_t *read_pending_attributes;
// Pending .loc line: file (owned), line, instance name (owned); 0 and nulls
// when none.
extern char *read_pending_loc_file;
extern int read_pending_loc_line;
extern char *read_pending_loc_instance;
void read_clear_pending_loc();
// Set while a nested external don't-care read runs.
extern int read_exdc_mode;
// Name on the .model line that ended a nested don't-care read.
extern std::string read_pending_model_name;
// The model whose lines are being read.
extern blif_model_t *read_current_model;

// Takes the pending attributes (null when none) and empties them.
array_t *read_take_pending_attributes();
// An internal or unassigned node that nothing has defined yet.
bool read_node_is_undefined(const node_t *node);
// The file name as messages on the error stream print it.
const char *read_file_name_for_messages();
