// BLIF text in and out: the records of a read design (models, instance
// lines, attributes), the reader of BLIF text from a file or from the text
// buffer the elaborator filled, and the BLIF writer into a text buffer.
#pragma once

#include <cstdint>
#include <cstdio>

#include "io/text_buffer.h"
#include "optim/array/array.h"
#include "optim/NETWORK/network.h"
#include "util/util.h"

// One .attrib line. type as written: 1 string, 2 integer, 3 bit string,
// 4 boolean.
struct blif_attrib_t {
    char *name;
    char *text;
    int32_t type;
};

// One .subckt, .macro or .pmacro line.
struct blif_subckt_t {
    array_t *actuals;      // node_t *, per binding; null for an empty actual
    char **formals;        // per binding, owned
    char **second_names;   // null from the reader
    int32_t index;         // -1 from the reader
    char *parent;          // model in which the line stands
    char *instance_name;   // "" when the line has none
    char *model;           // called model
    int32_t kind;          // 0 .subckt, 1 .macro, 2 .pmacro
    array_t *attributes;   // blif_attrib_t *, or null
    array_t *bus_groups;   // bus_group_t *, made by group_bus_bits; owned
    array_t *directions;   // int per binding: 1 the instance drives it
    int32_t removed;       // set when the netlist preparation drops it
    char *source_file;
    int32_t source_line;
    void *reserved2;       // the instantiated model record for writers
};

struct blif_model_t {
    network_t *network;        // null while only called
    list_t *outputs;           // node_t * named on .outputs lines
    list_t *latch_order;       // node_t *, or null
    list_t *callers;           // blif_subckt_t * calling this model
    int32_t pending;           // instances inside this model not yet dealt with
    int32_t reserved1;
    int32_t flag;
    char *name;
    int32_t reserved2;
    list_t *kept_instances;    // blif_subckt_t * staying instances here
    hash_table_t *table;       // null from the reader
    array_t *attributes;       // blif_attrib_t *, or null
    hash_table_t *node_attributes; // node_t * -> array_t * of blif_attrib_t *
};

struct blif_design_t {
    hash_table_t *models; // name -> blif_model_t *
    network_t *network;   // the top network
};

// The buffer read when no file is given; set by the caller, never freed here.
extern text_buffer_t *blif_input_buffer;

// Reads one flattened network: 1 on success.
int read_blif(FILE *fp, network_t **network);
// A failed read of generated text is the compiler's own fault: a reader's
// result other than 1, or a missing network, is an internal error at the
// given file and line (no location when the file is null), "<label> :
// unexpected EOF" at an early end, else the reader's reason.
void report_network_read_error(int result, const char *label, network_t *network, const char *file, int line);
// Reads a model hierarchy, flattened or as models: 1 on success.
int read_blif_hierarchy(FILE *fp, blif_design_t **design, int flatten, int fix_up);
// The file name that messages and the network's name are taken from.
void read_set_file_name(const char *name);
// One more line read by a reader outside this package (the KISS reader).
void read_advance_line_number();
void read_report_error(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

blif_subckt_t *blif_subckt_copy(const blif_subckt_t *subckt);
array_t *blif_attrib_array_copy(const array_t *attributes);
void blif_subckt_free(blif_subckt_t *subckt);
void blif_attrib_array_free(array_t *attributes);
void blif_design_free(blif_design_t *design);

// The BLIF writer: into a new text buffer, taken over by the caller through
// write_blif_output_buffer.
void write_blif(text_buffer_t *buffer, blif_design_t *design);
void write_blif_body(text_buffer_t *buffer, blif_design_t *design, int latch_output_names);
void write_blif_nodes(text_buffer_t *buffer, network_t *network);
// The sink of the most recent write (the caller takes the text over).
text_buffer_t *write_blif_output_buffer();
