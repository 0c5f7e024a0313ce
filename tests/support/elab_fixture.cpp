// Out-of-line bodies of the helpers declared in elab_fixture.h.
#include "elab_fixture.h"

namespace elab_test {

std::string buffer_text(const text_buffer_t *buffer)
{
    std::string out;
    if (!buffer)
        return out;
    // Lines are read from a duplicate, so the caller's const buffer is not the one being read.
    text_buffer_t *copy = text_buffer_dup(buffer);
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(copy, &line, &size) == 0) {
        out += line;
        out += '\n';
    }
    // The same line pointer and size are handed to every read, so one free after the loop is
    // enough.
    std::free(line);
    text_buffer_free(copy);
    return out;
}

std::vector<std::string> lines_starting(const std::string &text, const std::string &prefix)
{
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
        // Steps over the newline; when the text ends in one, the loop stops without yielding an
        // empty last line.
        start = end + 1;
    }
    return found;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        n++;
    return n;
}

} // namespace elab_test
