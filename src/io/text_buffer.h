// In-memory text buffers: the BLIF text the elaborator writes, the unit
// scripts rewrite and the reader reads back, in chunks appended word by word.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
    int32_t read_frees;         // reading frees the chunks it has passed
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
// From now on each chunk goes as soon as reading has passed it, and the
// text holds only what is still to be read (a long text read once and then
// freed is not held whole through the building of what it describes). The
// chunks that remain keep the buffer's other uses valid for that rest.
void text_buffer_free_while_reading(text_buffer_t *buffer);
// Capacity of a line string last grown by text_buffer_read_line (0 for any
// other string).
int text_buffer_line_capacity(const char *line);
// 1 when the text is exactly two lines beginning with '.' followed by "1 1".
int text_buffer_is_trivial(text_buffer_t *buffer);
// Cover rows plus the '=' bindings of instance lines, first line excluded.
int text_buffer_size_estimate(text_buffer_t *buffer);

// Calls f with each line not yet read (the rest of the line being read
// first, when reading stopped inside one), terminator left out, without
// moving the read position.
template <typename F> void text_buffer_each_unread_line(const text_buffer_t *text, F &&f)
{
    if (!text || !text->first_chunk)
        return;
    const text_chunk_t *c = text->read_chunk ? text->read_chunk : text->first_chunk;
    const char *p = text->read_position ? text->read_position : c->data;
    std::string line;
    for (;;) {
        const char *end = c == text->last_chunk ? text->write_position : c->data + TEXT_CHUNK_SIZE;
        while (p < end) {
            const char *q = static_cast<const char *>(std::memchr(p, 0, (size_t)(end - p)));
            if (!q) {
                line.append(p, (size_t)(end - p));
                p = end;
                break;
            }
            if (line.empty()) {
                f(std::string_view(p, (size_t)(q - p)));
            } else {
                line.append(p, (size_t)(q - p));
                f(std::string_view(line));
                line.clear();
            }
            p = q + 1;
        }
        if (c == text->last_chunk || !c->next)
            break;
        c = c->next;
        p = c->data;
    }
    if (!line.empty())
        f(std::string_view(line));
}

// The first byte of the next line to be read; -1 at the end of the text.
inline int text_buffer_peek(const text_buffer_t *text)
{
    if (!text || !text->first_chunk)
        return -1;
    const text_chunk_t *c = text->read_chunk ? text->read_chunk : text->first_chunk;
    const char *p = text->read_position ? text->read_position : c->data;
    for (;;) {
        const char *end = c == text->last_chunk ? text->write_position : c->data + TEXT_CHUNK_SIZE;
        if (p < end)
            return (unsigned char)*p;
        if (c == text->last_chunk || !c->next)
            return -1;
        c = c->next;
        p = c->data;
    }
}

// Calls f with each line of a text, terminator left out, without moving its
// read position. A line that lies within one chunk is passed in place; one
// that spans chunks is gathered first.
template <typename F> void text_buffer_each_line(const text_buffer_t *text, F &&f)
{
    std::string line;
    long left = text->length;
    for (const text_chunk_t *c = text->first_chunk; c && left > 0; c = c->next) {
        long k = left < TEXT_CHUNK_SIZE ? left : TEXT_CHUNK_SIZE;
        left -= k;
        const char *p = c->data, *end = c->data + k;
        while (p < end) {
            const char *nul = static_cast<const char *>(std::memchr(p, 0, (size_t)(end - p)));
            if (!nul) {
                line.append(p, (size_t)(end - p));
                break;
            }
            if (line.empty()) {
                f(std::string_view(p, (size_t)(nul - p)));
            } else {
                line.append(p, (size_t)(nul - p));
                f(std::string_view(line));
                line.clear();
            }
            p = nul + 1;
        }
    }
    if (!line.empty())
        f(std::string_view(line));
}
