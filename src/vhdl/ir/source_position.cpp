// The current source position, as the reader of source text reports it.
#include "vhdl/ir/source_position.h"

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/tree.h"

namespace {

const char *(*reader_file_name)();
int (*reader_line)();
int (*reader_token)();

} // namespace

void set_source_reader(const char *(*file_name)(), int (*line)(), int (*token)())
{
    reader_file_name = file_name;
    reader_line = line;
    reader_token = token;
}

int source_current_token() { return reader_token ? reader_token() : 0; }

const vhdl_node_t *lex_position()
{
    // The compile's node for the current position, for messages.
    vhdl_node_t &here = *front().here_node;
    node_set_file(&here, reader_file_name ? reader_file_name() : "");
    here.line = reader_line ? reader_line() : 0;
    here.kind = KIND_CONSTANT_NODE;
    return &here;
}
