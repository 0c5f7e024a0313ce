// Out-of-line bodies of the helpers declared in stg_helpers.h.
#include "stg_helpers.h"

namespace stg_test {

// Moves state machines between KISS text and graph form and runs a graph or a network on a list of
// input strings. Reading and writing pass through FILE streams, since read_kiss and write_kiss
// work on those, and slurp turns a written stream into a string. run_graph follows edges from the
// start state with out_edges and pattern_covers, while run_network leaves the stepping to
// tv_eval::simulate. Both give one output string per step taken, so their results can be compared.
std::string slurp(FILE *fp)
{
    std::string text;
    fflush(fp);
    // Reading starts at the beginning and stops at the end, so text written later follows on and
    // another call returns it all.
    rewind(fp);
    int c;
    while ((c = getc(fp)) != EOF) text.push_back((char)c);
    return text;
}

stg_t *read_kiss_text(const std::string &text, const char *label, std::string *why)
{
    std::string copy = text;
    // fmemopen may refuse a size of zero, so empty text comes from an empty temporary file. The
    // buffer in copy must outlive fp.
    FILE *fp = copy.empty() ? tmpfile() : fmemopen(&copy[0], copy.size(), "r");
    read_set_file_name(label);
    // Without the reset, messages of an earlier read could show up in *why.
    error_buffer_reset();
    stg_t *stg = nullptr;
    int ok = read_kiss(fp, &stg);
    fclose(fp);
    read_set_file_name(nullptr);
    if (why != nullptr) *why = error_buffer_text() != nullptr ? error_buffer_text() : "";
    EXPECT_EQ(ok != 0, stg != nullptr);
    return stg;
}

std::string kiss_text(stg_t *stg)
{
    FILE *fp = tmpfile();
    write_kiss(fp, stg);
    std::string text = slurp(fp);
    fclose(fp);
    return text;
}

std::vector<vertex_t *> states(stg_t *stg)
{
    std::vector<vertex_t *> v;
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next)
        v.push_back(static_cast<vertex_t *>(it->data));
    return v;
}

std::vector<edge_t *> out_edges(vertex_t *v)
{
    std::vector<edge_t *> e;
    for (list_item_t *it = g_get_out_edges(v)->first; it != nullptr; it = it->next)
        e.push_back(static_cast<edge_t *>(it->data));
    return e;
}

bool pattern_covers(const std::string &pattern, const std::string &bits)
{
    if (pattern.size() != bits.size()) return false;
    // A '-' in the pattern covers either bit: "1-0" covers "100" and "110" but not "101".
    for (size_t i = 0; i < bits.size(); i++)
        if (pattern[i] != '-' && pattern[i] != bits[i]) return false;
    return true;
}

std::vector<std::string> run_graph(stg_t *stg, const std::vector<std::string> &inputs)
{
    std::vector<std::string> outs;
    vertex_t *state = stg_get_start(stg);
    for (const std::string &in : inputs) {
        edge_t *taken = nullptr;
        for (edge_t *e : out_edges(state))
            if (pattern_covers(stg_edge_input_string(e), in)) {
                taken = e;
                break;
            }
        // The run ends here, so the result is shorter than inputs unless this was the last step.
        if (taken == nullptr) {
            outs.push_back("?");
            return outs;
        }
        outs.push_back(stg_edge_output_string(taken));
        state = g_e_dest(taken);
    }
    return outs;
}

std::vector<std::string> random_inputs(int width, int steps, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::string> seq;
    for (int s = 0; s < steps; s++) {
        std::string v;
        for (int i = 0; i < width; i++) v.push_back((gen() & 1) ? '1' : '0');
        seq.push_back(v);
    }
    return seq;
}

std::vector<std::string> run_network(network_t *network, const std::vector<std::string> &input_names,
                                            const std::vector<std::string> &output_names,
                                            const std::vector<std::string> &inputs)
{
    std::vector<std::map<std::string, int>> vectors;
    for (const std::string &in : inputs) {
        std::map<std::string, int> v;
        // A character other than '1' counts as 0, and each string needs at least one character per
        // input name.
        for (size_t i = 0; i < input_names.size(); i++) v[input_names[i]] = in[i] == '1';
        vectors.push_back(v);
    }
    std::vector<std::string> outs;
    for (const auto &step : tv_eval::simulate(network, vectors)) {
        std::string o;
        for (const std::string &name : output_names) {
            auto f = step.find(name);
            o.push_back(f == step.end() ? '?' : (f->second ? '1' : '0'));
        }
        outs.push_back(o);
    }
    return outs;
}

std::vector<std::string> names_of(array_t *names)
{
    std::vector<std::string> v;
    if (names == nullptr) return v;
    for (int i = 0; i < array_n(names); i++) v.push_back(array_fetch(char *, names, i));
    return v;
}

} // namespace stg_test
