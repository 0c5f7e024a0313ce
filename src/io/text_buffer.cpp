// In-memory text of NUL-terminated lines in chained fixed-size chunks.
//
// The elaborator and the BLIF writer append words; the BLIF reader reads the
// text back line by line. Chunks are filled completely before the next one is
// added, so appends and joins never move text that is already written.
#include "io/io.h"

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Capacity of the line string most recently grown by text_buffer_read_line.
// A caller passes that string back on its next call; any other non-null
// string is grown through zrealloc before use, which is safe whatever its
// real size. Where the heap can tell a block's size, that is used instead,
// so that a string freed and another one allocated at the same address can
// never be taken for the tracked one.
char *read_line_string = nullptr;
long read_line_capacity = 0;

long capacity_of(char *line)
{
    if (!line)
        return 0;
#if defined(__GLIBC__)
    return (long)malloc_usable_size(line);
#else
    return line == read_line_string ? read_line_capacity : 0;
#endif
}

// Freed chunks are kept for reuse: a chunk is just over a kilobyte, and
// each fresh allocation of that size made the C library merge its small free
// blocks first, which the many short texts of process elaboration paid for
// again and again.
constexpr int SPARE_CHUNKS_MAX = 256;
text_chunk_t *spare_chunks = nullptr;
int spare_chunk_count = 0;

text_chunk_t *chunk_new()
{
    if (spare_chunks == nullptr)
        return static_cast<text_chunk_t *>(zalloc(sizeof(text_chunk_t)));
    text_chunk_t *c = spare_chunks;
    spare_chunks = c->next;
    --spare_chunk_count;
    std::memset(c, 0, sizeof *c);
    return c;
}

void chunk_release(text_chunk_t *c)
{
    if (spare_chunk_count >= SPARE_CHUNKS_MAX) {
        std::free(c);
        return;
    }
    c->next = spare_chunks;
    spare_chunks = c;
    ++spare_chunk_count;
}

// Bytes free in the last chunk.
long free_bytes(const text_buffer_t *b)
{
    if (!b->last_chunk)
        return 0;
    return (long)(b->last_chunk->data + TEXT_CHUNK_SIZE - b->write_position);
}

// Appends n raw bytes, adding chunks as needed.
void append_bytes(text_buffer_t *b, const char *bytes, long n)
{
    while (n > 0) {
        if (b->length == b->capacity)
            text_buffer_add_chunk(b);
        long room = free_bytes(b);
        long k = n < room ? n : room;
        std::memcpy(b->write_position, bytes, (size_t)k);
        b->write_position += k;
        b->length += (int32_t)k;
        bytes += k;
        n -= k;
    }
}

} // namespace

text_buffer_t *text_buffer_new()
{
    return static_cast<text_buffer_t *>(zalloc(sizeof(text_buffer_t)));
}

void text_buffer_add_chunk(text_buffer_t *buffer)
{
    text_chunk_t *c = chunk_new();
    if (buffer->capacity == 0) {
        buffer->first_chunk = c;
        buffer->length = 0;
    } else {
        buffer->last_chunk->next = c;
    }
    buffer->last_chunk = c;
    buffer->write_position = c->data;
    buffer->capacity += TEXT_CHUNK_SIZE;
}

void text_buffer_append(text_buffer_t *buffer, const char *word, int end_of_line)
{
    long n = (long)std::strlen(word) + (end_of_line ? 1 : 0);
    if (word[0] == ' ' && buffer->line_ended) {
        word++;
        n--;
    }
    buffer->line_ended = end_of_line ? 1 : 0;
    append_bytes(buffer, word, n);
}

text_buffer_t *text_buffer_concat(text_buffer_t *first, text_buffer_t *second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    if (first->length == 0) {
        text_buffer_free(first);
        return second;
    }
    if (second->length == 0) {
        text_buffer_free(second);
        return first;
    }
    // Repack the bytes of second onto the end of first, chunk by chunk.
    long left = second->length;
    text_chunk_t *c = second->first_chunk;
    second->read_chunk = c;
    second->read_position = c->data;
    while (left > 0 && c) {
        long in_chunk = left < TEXT_CHUNK_SIZE ? left : TEXT_CHUNK_SIZE;
        append_bytes(first, c->data, in_chunk);
        left -= in_chunk;
        c = c->next;
    }
    first->line_ended = second->line_ended;
    text_buffer_free(second);
    return first;
}

text_buffer_t *text_buffer_dup(const text_buffer_t *buffer)
{
    if (!buffer)
        return nullptr;
    text_buffer_t *copy = text_buffer_new();
    text_chunk_t *tail = nullptr;
    for (const text_chunk_t *c = buffer->first_chunk; c; c = c->next) {
        text_chunk_t *n = chunk_new();
        std::memcpy(n->data, c->data, TEXT_CHUNK_SIZE);
        if (tail)
            tail->next = n;
        else
            copy->first_chunk = n;
        tail = n;
        if (c == buffer->last_chunk)
            copy->write_position = n->data + (buffer->write_position - c->data);
    }
    copy->last_chunk = tail;
    copy->length = buffer->length;
    copy->capacity = buffer->capacity;
    copy->line_ended = buffer->line_ended;
    return copy;
}

void text_buffer_free(text_buffer_t *buffer)
{
    if (!buffer)
        return;
    text_chunk_t *c = buffer->first_chunk;
    while (c) {
        text_chunk_t *next = c->next;
        chunk_release(c);
        c = next;
    }
    std::free(buffer);
}

int text_buffer_read_line(text_buffer_t *buffer, char **line, int *size)
{
    if (!buffer || buffer->read_position == buffer->write_position ||
        !buffer->first_chunk)
        return -1;
    if (!buffer->read_chunk)
        buffer->read_chunk = buffer->first_chunk;
    if (!buffer->read_position)
        buffer->read_position = buffer->first_chunk->data;
    if (buffer->read_position == buffer->write_position)
        return -1;

    long capacity = capacity_of(*line);
    long n = 0;
    text_chunk_t *c = buffer->read_chunk;
    char *p = buffer->read_position;
    bool found_nul = false;
    for (;;) {
        char *end = (c == buffer->last_chunk) ? buffer->write_position
                                               : c->data + TEXT_CHUNK_SIZE;
        char *q = static_cast<char *>(std::memchr(p, 0, (size_t)(end - p)));
        if (!q)
            q = end;
        long k = (long)(q - p);
        if (n + k + 1 > capacity || !*line) {
            long want = capacity;
            while (want < n + k + 1)
                want += 256;
            *line = static_cast<char *>(zrealloc(*line, want));
            capacity = want;
        }
        std::memcpy(*line + n, p, (size_t)k);
        n += k;
        if (q < end) { // stopped at the NUL
            found_nul = true;
            p = q + 1;
            break;
        }
        if (c == buffer->last_chunk || !c->next) { // end of the text
            p = end;
            break;
        }
        c = c->next;
        p = c->data;
    }
    (*line)[n] = '\0';
    read_line_string = *line;
    read_line_capacity = capacity;
    *size = (int)(n + 1);
    // A NUL that was the last byte of a chunk moves reading to the next chunk.
    if (found_nul && p == c->data + TEXT_CHUNK_SIZE && c->next) {
        c = c->next;
        p = c->data;
    }
    buffer->read_chunk = c;
    buffer->read_position = p;
    if (buffer->read_frees) {
        // Only the last chunk can be partly filled, and reading never
        // passes it: the chunks let go are full ones.
        while (buffer->first_chunk != c) {
            text_chunk_t *passed = buffer->first_chunk;
            buffer->first_chunk = passed->next;
            buffer->length -= (int32_t)TEXT_CHUNK_SIZE;
            buffer->capacity -= (int32_t)TEXT_CHUNK_SIZE;
            chunk_release(passed);
        }
    }
    return 0;
}

void text_buffer_free_while_reading(text_buffer_t *buffer)
{
    if (buffer)
        buffer->read_frees = 1;
}

int text_buffer_line_capacity(const char *line)
{
    long c = capacity_of(const_cast<char *>(line));
    return c > 2147483647L ? 2147483647 : (int)c;
}

int text_buffer_is_trivial(text_buffer_t *buffer)
{
    if (!buffer)
        return 0;
    char *line = nullptr;
    int size = 0;
    int count = 0;
    bool ok = true;
    while (count < 4 && text_buffer_read_line(buffer, &line, &size) == 0) {
        count++;
        if (count <= 2 && line[0] != '.')
            ok = false;
        if (count == 3 && std::strcmp(line, "1 1") != 0)
            ok = false;
    }
    if (line == read_line_string) {
        read_line_string = nullptr;
        read_line_capacity = 0;
    }
    std::free(line);
    buffer->read_chunk = buffer->first_chunk;
    buffer->read_position = buffer->first_chunk ? buffer->first_chunk->data : nullptr;
    return (ok && count == 3) ? 1 : 0;
}

int text_buffer_size_estimate(text_buffer_t *buffer)
{
    if (!buffer || buffer->length == 0)
        return 0;
    // Walk the bytes directly: the read position of the buffer stays untouched.
    int total = 0;
    bool first_line = true;
    bool at_line_start = true;
    enum { OTHER, ROW, INSTANCE, DOT } kind = OTHER;
    long left = buffer->length;
    for (text_chunk_t *c = buffer->first_chunk; c && left > 0; c = c->next) {
        long k = left < TEXT_CHUNK_SIZE ? left : TEXT_CHUNK_SIZE;
        for (long i = 0; i < k; i++) {
            char ch = c->data[i];
            if (at_line_start) {
                at_line_start = false;
                if (ch == '-' || ch == '0' || ch == '1')
                    kind = ROW;
                else if (ch == '.')
                    kind = DOT;
                else
                    kind = OTHER;
                if (ch == '\0') { // empty line
                    first_line = false;
                    at_line_start = true;
                }
                continue;
            }
            if (kind == DOT) {
                kind = (ch == 'm' || ch == 'p' || ch == 's') ? INSTANCE : OTHER;
                if (ch == '\0') {
                    first_line = false;
                    at_line_start = true;
                }
                continue;
            }
            if (ch == '\0') {
                if (!first_line && kind == ROW)
                    total++;
                first_line = false;
                at_line_start = true;
                continue;
            }
            if (kind == INSTANCE && ch == '=' && !first_line)
                total++;
        }
        left -= k;
    }
    // A last line without its NUL.
    if (!at_line_start && !first_line && kind == ROW)
        total++;
    return total;
}
