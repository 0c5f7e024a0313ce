// In-memory text buffers: the BLIF text the elaborator writes, the unit
// scripts rewrite and the reader reads back, in chunks appended word by word.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Text buffers

constexpr long TEXT_CHUNK_SIZE = 1024;

struct text_chunk_t {
    char data[TEXT_CHUNK_SIZE];
    text_chunk_t *next;
};

struct text_buffer_t {
    text_chunk_t *first_chunk;  // null while nothing has been written
    char *write_position;       // next free byte in the last chunk
    text_chunk_t *last_chunk;   // chunk receiving writes
    char *read_position;        // null: reading has not started
    text_chunk_t *read_chunk;   // null: the first chunk
    int32_t length;             // bytes written, line terminators included
    int32_t capacity;           // TEXT_CHUNK_SIZE times the number of chunks
    int32_t line_ended;         // end-of-line flag of the most recent append
};

text_buffer_t *text_buffer_new();
void text_buffer_add_chunk(text_buffer_t *buffer);
// Appends a word; with end_of_line set the word ends the current line. A word
// beginning with a blank loses that blank right after a line end.
void text_buffer_append(text_buffer_t *buffer, const char *word, int end_of_line);
// The text of first followed by that of second; second is always consumed,
// first when it is empty. Continue with the returned buffer.
text_buffer_t *text_buffer_concat(text_buffer_t *first, text_buffer_t *second);
text_buffer_t *text_buffer_dup(const text_buffer_t *buffer);
void text_buffer_free(text_buffer_t *buffer);
// Copies the next line into *line (grown as needed; pass null on the first
// call, then the string this function returned) and stores its length plus 1
// in *size. Returns 0, or -1 at the end of the text or for a null buffer.
int text_buffer_read_line(text_buffer_t *buffer, char **line, int *size);
// Capacity of a line string last grown by text_buffer_read_line (0 for any
// other string).
int text_buffer_line_capacity(const char *line);
// 1 when the text is exactly two lines beginning with '.' followed by "1 1".
int text_buffer_is_trivial(text_buffer_t *buffer);
// Cover rows plus the '=' bindings of instance lines, first line excluded.
int text_buffer_size_estimate(text_buffer_t *buffer);
