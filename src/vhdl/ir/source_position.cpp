// The current source position, as the reader of source text reports it.
#include "vhdl/ir/source_position.h"

#include "vhdl/ir/tree.h"

namespace {

vhdl_node_t here_node; // the current position, for messages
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
    here_node.file = reader_file_name ? reader_file_name() : "";
    here_node.line = reader_line ? reader_line() : 0;
    here_node.kind = KIND_CONSTANT_NODE;
    return &here_node;
}
