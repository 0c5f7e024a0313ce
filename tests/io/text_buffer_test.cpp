// Text buffers: the line and blank rules the BLIF reader relies on, chunk
// boundaries, joins and copies.
#include "io/io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads from the buffer's current position to its end, so a second call without a rewind finds
// nothing. The reported size counts the closing NUL, hence the length plus one. One heap string is
// reused for every line and freed once at the end.
std::vector<std::string> read_all(text_buffer_t *b)
{
    std::vector<std::string> lines;
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(b, &line, &size) == 0) {
        EXPECT_EQ(size, (int)std::string(line).size() + 1);
        lines.emplace_back(line);
    }
    std::free(line);
    return lines;
}

// Walks the chain itself, so tests can compare the real number of chunks with the buffer's own
// length and capacity fields.
int chunk_count(const text_buffer_t *b)
{
    int n = 0;
    for (const text_chunk_t *c = b->first_chunk; c; c = c->next)
        n++;
    return n;
}

} // namespace

TEST(TextBuffer, LeadingBlankDroppedOnlyAfterLineEnd)
{
    text_buffer_t *b = text_buffer_new();
    text_buffer_append(b, " x", 0);
    // The previous append passed 0 and left its line open, so this blank sits inside the line and
    // is kept. The next append follows a line end and loses its blank. A new buffer does not count
    // as following a line end, which is why " x" keeps its own.
    text_buffer_append(b, " y", 1);
    text_buffer_append(b, " z", 1);
    EXPECT_EQ(read_all(b), (std::vector<std::string>{" x y", "z"}));
    text_buffer_free(b);
}

TEST(TextBuffer, ChunksFillCompletely)
{
    text_buffer_t *b = text_buffer_new();
    text_buffer_append(b, "abc", 1);
    // Three characters and the NUL that ends the line take 4 bytes, so 1024 such lines fill 4096
    // bytes, exactly four chunks. A fifth chunk may appear only with the next append.
    EXPECT_EQ(b->length, 4);
    EXPECT_EQ(chunk_count(b), 1);
    for (int i = 1; i < 1024; i++)
        text_buffer_append(b, "abc", 1);
    EXPECT_EQ(b->length, 4096);
    EXPECT_EQ(b->capacity, 4096);
    EXPECT_EQ(chunk_count(b), 4);
    text_buffer_append(b, "abc", 1);
    EXPECT_EQ(chunk_count(b), 5);
    std::vector<std::string> lines = read_all(b);
    ASSERT_EQ(lines.size(), 1025u);
    for (const std::string &l : lines)
        EXPECT_EQ(l, "abc");
    text_buffer_free(b);
}

TEST(TextBuffer, LinesAcrossChunkBoundaries)
{
    // A first line of 1023 characters puts its NUL on the chunk's last byte,
    // one of 1024 puts it on the next chunk's first byte; the longer ones
    // cross one or two boundaries.
    for (int first_len : {1022, 1023, 1024, 1500, 3000}) {
        text_buffer_t *b = text_buffer_new();
        std::string a(first_len, 'a');
        // With its NUL this line takes 1024 bytes, one whole chunk, so it ends at the same offset
        // within a chunk as the first line did and tests that boundary twice.
        std::string c(1024 - 1, 'c');
        text_buffer_append(b, a.c_str(), 1);
        text_buffer_append(b, c.c_str(), 1);
        text_buffer_append(b, "tail", 1);
        EXPECT_EQ(read_all(b), (std::vector<std::string>{a, c, "tail"})) << first_len;
        text_buffer_free(b);
    }
}

TEST(TextBuffer, ReadingThatFreesGivesTheSameLines)
{
    // Lines of these lengths put their ends on a chunk's last byte, on the
    // next one's first, inside one chunk and across several.
    const std::vector<int> lengths = {1023, 0, 1024, 5, 3000, 1022, 1, 2047, 7, 1023, 1023, 12};
    std::vector<std::string> lines;
    for (size_t i = 0; i < lengths.size(); i++)
        lines.emplace_back((size_t)lengths[i], (char)('a' + i));
    auto fill = [&](text_buffer_t *b) {
        for (const std::string &l : lines)
            text_buffer_append(b, l.c_str(), 1);
    };
    text_buffer_t *plain = text_buffer_new();
    fill(plain);
    text_buffer_t *freeing = text_buffer_new();
    fill(freeing);
    // Set only after filling, so both buffers start with the same text and differ just in how
    // reading treats the chunks.
    text_buffer_free_while_reading(freeing);
    const int chunks = chunk_count(freeing);
    // The lines hold 10187 characters and 12 NULs, 10199 bytes in all, which needs ten chunks. The
    // check makes sure there are enough of them for the freeing to show.
    ASSERT_GT(chunks, 8);

    char *a = nullptr, *b = nullptr;
    int size_a = 0, size_b = 0;
    int previous = chunks;
    for (size_t i = 0; i < lines.size(); i++) {
        ASSERT_EQ(text_buffer_read_line(plain, &a, &size_a), 0);
        ASSERT_EQ(text_buffer_read_line(freeing, &b, &size_b), 0);
        EXPECT_EQ(std::string(b), lines[i]) << i;
        EXPECT_EQ(size_b, size_a) << i;
        // Only the chunk being read and those after it are held, and the
        // rest of the text is still whole for a walk of its lines.
        EXPECT_LE(chunk_count(freeing), previous);
        previous = chunk_count(freeing);
        // Capacity has to shrink along with the chain, or it would still count chunks that were
        // given back.
        EXPECT_EQ(freeing->capacity, previous * (int)TEXT_CHUNK_SIZE);
        std::vector<std::string> rest;
        text_buffer_each_line(freeing, [&](std::string_view l) { rest.emplace_back(l); });
        ASSERT_FALSE(rest.empty());
        // Only the last line is compared, because what precedes it depends on the chunks still
        // held. It must be found even after the final read, so the walk covers more than the
        // unread lines.
        EXPECT_EQ(rest.back(), lines.back()) << i;
    }
    // Reaching the end does not release the final chunk; the buffer keeps one and is still freed
    // normally below.
    EXPECT_EQ(text_buffer_read_line(freeing, &b, &size_b), -1);
    EXPECT_EQ(chunk_count(freeing), 1);
    std::free(a);
    std::free(b);
    text_buffer_free(plain);
    text_buffer_free(freeing);
}

TEST(TextBuffer, ReadEdgeCases)
{
    char *line = nullptr;
    int size = 0;
    // A null buffer and an empty one both report the end, -1, with no line returned.
    EXPECT_EQ(text_buffer_read_line(nullptr, &line, &size), -1);
    text_buffer_t *b = text_buffer_new();
    EXPECT_EQ(text_buffer_read_line(b, &line, &size), -1);
    text_buffer_append(b, "", 1);     // an empty line
    text_buffer_append(b, "last", 0); // no end of line
    // An empty line is returned as a line, not taken for the end, and text without a line end
    // still comes back as the last one.
    EXPECT_EQ(read_all(b), (std::vector<std::string>{"", "last"}));
    EXPECT_EQ(text_buffer_read_line(b, &line, &size), -1); // not rewound
    std::free(line);
    text_buffer_free(b);
}

TEST(TextBuffer, LongLineGrowsCallerString)
{
    text_buffer_t *b = text_buffer_new();
    std::string big(100000, 'q');
    text_buffer_append(b, "s", 1);
    text_buffer_append(b, big.c_str(), 1);
    text_buffer_append(b, "e", 1);
    // Two bytes are just enough for "s" and its NUL. The long line then needs more room, so the
    // string must come from malloc and be passed by address, as the reader may replace it.
    char *line = static_cast<char *>(std::malloc(2)); // not grown by the reader
    int size = 0;
    ASSERT_EQ(text_buffer_read_line(b, &line, &size), 0);
    EXPECT_STREQ(line, "s");
    ASSERT_EQ(text_buffer_read_line(b, &line, &size), 0);
    EXPECT_EQ(std::string(line), big);
    // 100000 characters plus the NUL.
    EXPECT_GE(text_buffer_line_capacity(line), 100001);
    ASSERT_EQ(text_buffer_read_line(b, &line, &size), 0);
    // The string still has room for the long line, so this checks that the short one is terminated
    // properly and no old q's follow it.
    EXPECT_STREQ(line, "e");
    std::free(line);
    text_buffer_free(b);
}

TEST(TextBuffer, Concat)
{
    text_buffer_t *a = text_buffer_new();
    text_buffer_t *b = text_buffer_new();
    // A null on either side hands back the other buffer itself, not a copy.
    EXPECT_EQ(text_buffer_concat(nullptr, b), b);
    EXPECT_EQ(text_buffer_concat(a, nullptr), a);
    text_buffer_append(b, "x", 0);
    // From here on a must not be used or freed, and b carries the text.
    EXPECT_EQ(text_buffer_concat(a, b), b); // empty first is freed
    text_buffer_t *c = text_buffer_new();
    std::string filler(1000, 'f');
    text_buffer_append(c, filler.c_str(), 1);
    text_buffer_t *d = text_buffer_new();
    std::string big(2500, 'g');
    text_buffer_append(d, big.c_str(), 1);
    text_buffer_append(d, "end", 0);
    b = text_buffer_concat(b, c); // "x" + filler line: joins the open line
    b = text_buffer_concat(b, d);
    // The joined buffer takes its open or ended state from the second one, whose last append left
    // "end" open.
    EXPECT_EQ(b->line_ended, 0);
    // Open pieces count without a NUL: 1 for "x", 1000 + 1 for the filler, 2500 + 1 for the long
    // line and 3 for "end", 3505 bytes in all.
    EXPECT_EQ(b->length, 1 + 1001 + 2501 + 3);
    // The text is packed into free space: 3505 bytes fit four chunks, whereas linking the three
    // chains as they were would give 1 + 1 + 3 = 5.
    EXPECT_EQ(chunk_count(b), 4);
    EXPECT_EQ(read_all(b), (std::vector<std::string>{"x" + filler, big, "end"}));
    // Only the result is freed, since c and d were used up by the joins.
    text_buffer_free(b);
}

TEST(TextBuffer, DupIsIndependent)
{
    EXPECT_EQ(text_buffer_dup(nullptr), nullptr);
    text_buffer_t *b = text_buffer_new();
    // Longer than one chunk, so the copy has to follow the chain.
    std::string big(1500, 'h');
    text_buffer_append(b, big.c_str(), 1);
    text_buffer_append(b, "k", 1);
    text_buffer_t *c = text_buffer_dup(b);
    // Appending to the copy before either is read shows that the source does not see the new line.
    text_buffer_append(c, "more", 1);
    EXPECT_EQ(read_all(b), (std::vector<std::string>{big, "k"}));
    EXPECT_EQ(read_all(c), (std::vector<std::string>{big, "k", "more"}));
    text_buffer_free(b);
    text_buffer_free(c);
}

TEST(TextBuffer, Trivial)
{
    // Only the exact three-line form counts as trivial. Each other case changes one thing: an
    // extra .end, a 0 in the row, a missing dot, a missing row.
    struct Case { std::vector<std::string> lines; int expect; } cases[] = {
        {{".outputs y", ".names a y", "1 1"}, 1},
        {{".outputs y", ".names a y", "1 1", ".end"}, 0},
        {{".outputs y", ".names a y", "0 1"}, 0},
        {{"outputs y", ".names a y", "1 1"}, 0},
        {{".outputs y", ".names a y"}, 0},
    };
    for (const Case &k : cases) {
        text_buffer_t *b = text_buffer_new();
        for (const std::string &l : k.lines)
            text_buffer_append(b, l.c_str(), 1);
        EXPECT_EQ(text_buffer_is_trivial(b), k.expect) << k.lines[0];
        // reading starts again at the beginning afterwards
        EXPECT_EQ(read_all(b), k.lines);
        text_buffer_free(b);
    }
    EXPECT_EQ(text_buffer_is_trivial(nullptr), 0);
}

TEST(TextBuffer, SizeEstimate)
{
    // A cover row adds one whatever its width, and a .subckt line adds one for each name=value
    // pair, so a=x b=y gives 2. Empty lines and .names lines add nothing.
    struct Case { std::vector<std::string> lines; int expect; } cases[] = {
        {{".model m", "11 1", "0- 1"}, 2},
        {{".model m", ".subckt s u a=x b=y"}, 2},
        {{"11 1", ".names a y", "1 1"}, 1}, // the first line is never counted
        {{".model a=b", ".inputs x=y", ".pmacro p q=r", ".search f=g"}, 2},
        {{".model m", "", "1"}, 1},
    };
    for (const Case &k : cases) {
        text_buffer_t *b = text_buffer_new();
        for (const std::string &l : k.lines)
            text_buffer_append(b, l.c_str(), 1);
        // The second line labels a failure because several cases share the same first line, so
        // every case needs at least two.
        EXPECT_EQ(text_buffer_size_estimate(b), k.expect) << k.lines[1];
        text_buffer_free(b);
    }
    EXPECT_EQ(text_buffer_size_estimate(nullptr), 0);
    text_buffer_t *e = text_buffer_new();
    // An empty buffer has no first line to skip and must give 0, as a null one does.
    EXPECT_EQ(text_buffer_size_estimate(e), 0);
    text_buffer_free(e);
}
