// Out-of-line bodies of the helpers declared in writer_util.h.
#include "writer_util.h"

namespace writer_test {

// Supports tests of written equations: read_design parses BLIF text into a design, capture
// collects what a writer prints, and statements, lines and has_line take such output apart.
// all_inputs lists the input values to try, and the ops_t tables hold the operator spellings.
// read_design hands its text over through the global blif_input_buffer, which it frees and clears
// before returning.
blif_design_t *read_design(const std::string &blif, int flatten)
{
    text_buffer_t *text = text_buffer_new();
    std::istringstream in(blif);
    for (std::string line; std::getline(in, line);)
        text_buffer_append(text, line.c_str(), 1);
    blif_input_buffer = text;
    read_set_file_name("design");
    error_buffer_reset();
    blif_design_t *design = nullptr;
    int result = read_blif_hierarchy(nullptr, &design, flatten, 1);
    text_buffer_free(blif_input_buffer);
    blif_input_buffer = nullptr;
    EXPECT_EQ(result, 1) << (error_buffer_text() ? error_buffer_text() : "");
    return design;
}

std::string capture(const std::function<void(FILE *)> &write)
{
    char *data = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&data, &size);
    write(fp);
    std::fclose(fp);
    // data and size are final only once the stream is closed. The buffer then belongs to the
    // caller, hence the free.
    std::string text(data, size);
    std::free(data);
    return text;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool has_line(const std::string &text, const std::string &line)
{
    for (const std::string &l : lines(text))
        if (l == line)
            return true;
    return false;
}

ops_t cupl_ops()
{
    return {"!", "&", "#", "$", "", "'b'0", "'b'1"};
}

ops_t minc_ops()
{
    return {"/", "*", "+", "(+)", "/(+)", "0", "1"};
}

std::map<std::string, std::string> statements(const std::string &text)
{
    std::map<std::string, std::string> out;
    size_t p = 0;
    while (p < text.size()) {
        // "\n x = a & b;" gives x the text "a & b". Text after the last semicolon is dropped, and
        // a repeated left side keeps its last equation.
        size_t semi = text.find(';', p);
        if (semi == std::string::npos)
            break;
        std::string st = text.substr(p, semi - p);
        p = semi + 1;
        size_t eq = st.find(" = ");
        if (eq == std::string::npos)
            continue;
        std::string lhs = st.substr(0, eq);
        size_t b = lhs.find_first_not_of(" \n\t");
        lhs = b == std::string::npos ? "" : lhs.substr(b);
        out[lhs] = st.substr(eq + 3);
    }
    return out;
}

std::vector<std::map<std::string, int>> all_inputs(const std::vector<std::string> &names)
{
    std::vector<std::map<std::string, int>> out;
    // Bit i of m is the value of names[i]: with names a and b, m = 1 means a = 1 and b = 0. No
    // names give one empty map.
    for (unsigned m = 0; m < (1u << names.size()); m++) {
        std::map<std::string, int> v;
        for (size_t i = 0; i < names.size(); i++)
            v[names[i]] = (m >> i) & 1;
        out.push_back(v);
    }
    return out;
}

} // namespace writer_test
