// The VHDL scanner and its include stack of open files.
#ifndef TARNVEL_VHDL_LEXER_H
#define TARNVEL_VHDL_LEXER_H

#include <cstddef>

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/source_position.h"

struct vhdl_node_t;
struct vhdl_scope_t;


void lex_init();
int lex_push_file(const char *name);
// Pushes in-memory text as if it were a file of that name.
void lex_push_text(const char *name, const char *text, size_t length);
int lex_pop_file();
void lex_pop_all();
int lex_next_token();
int lex_current_token();
int lex_scan();

const char *lex_lexeme();
const char *lex_file_name();
int lex_line();
int lex_depth();
// True once the line reader has met the end of the current file.
int lex_at_end_of_file();

// RTL_SYNTHESIS OFF/ON dropping switch; it persists across the files of a
// compile.
int lex_dropping();

// The names of the files opened live on the compile's record (see
// front_free_file_names).

// The parser's error hook: messages 1 to 3 (fatal), other texts internal errors.
[[noreturn]] void report_parse_error(const char *text);

#endif
