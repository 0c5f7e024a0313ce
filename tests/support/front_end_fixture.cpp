// Out-of-line bodies of the helpers declared in front_end_fixture.h.
#include "front_end_fixture.h"

namespace vhdl_test {

std::string transcript_text()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace vhdl_test
