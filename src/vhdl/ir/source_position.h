// Where the reader of source text is: the file and line that messages and
// new nodes take when no tree node gives a place, and the token it read last.
#ifndef TARNVEL_VHDL_IR_SOURCE_POSITION_H
#define TARNVEL_VHDL_IR_SOURCE_POSITION_H

struct vhdl_node_t;

// A node standing for the current file and line, for messages and positions.
const vhdl_node_t *lex_position();
// The token the reader read last (the parser's look-ahead once it has
// decided), 0 before any.
int source_current_token();
// The reader that answers for the position (the lexer installs itself when
// it opens a file); before that the position is an empty file name at line 0.
void set_source_reader(const char *(*file_name)(), int (*line)(), int (*token)());

#endif
