// Out-of-line bodies of the helpers declared in lif_fixture.h.
#include "lif_fixture.h"

namespace lif_test {

std::string text_of(const text_buffer_t *buffer)
{
    std::string out;
    if (!buffer)
        return out;
    // Lines are read from a duplicate, so the caller's buffer, which is const, is not touched by
    // the reading.
    text_buffer_t *copy = text_buffer_dup(buffer);
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(copy, &line, &size) == 0)
        out += std::string(line) + "\n";
    // The reader is handed the same line pointer on each pass, so one free after the loop is
    // enough.
    std::free(line);
    text_buffer_free(copy);
    return out;
}

std::vector<std::string> lines_of(const std::string &text, const std::string &prefix)
{
    // An empty prefix keeps every line; a line shorter than the prefix is dropped.
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    return out;
}

} // namespace lif_test
