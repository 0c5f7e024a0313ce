// Out-of-line bodies of the helpers declared in blif_test_util.h.
#include "blif_test_util.h"

namespace blif_test {

// Appends one buffer line per newline-separated piece, without the newline itself. A final newline
// adds no empty line, so "a\n" and "a" both append just "a", while "a\n\nb" appends three lines.
// Empty text gives an empty buffer. The caller frees the result.
text_buffer_t *buffer_of(const std::string &text)
{
    text_buffer_t *b = text_buffer_new();
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        text_buffer_append(b, text.substr(start, nl - start).c_str(), 1);
        start = nl + 1;
    }
    return b;
}

std::vector<std::string> lines_of(text_buffer_t *b)
{
    std::vector<std::string> out;
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(b, &line, &size) == 0)
        out.emplace_back(line);
    // The same line pointer is handed to every read, so each line is copied into a string inside
    // the loop and the storage is freed once, after the last read.
    std::free(line);
    return out;
}

std::string text_of(text_buffer_t *b)
{
    std::string s;
    for (const std::string &l : lines_of(b))
        s += l + "\n";
    return s;
}

read_result read_text(const std::string &text, const char *name)
{
    read_result r;
    // Clears messages left by an earlier read, so that r.errors holds this read's alone.
    error_buffer_reset();
    text_buffer_t *b = buffer_of(text);
    blif_input_buffer = b;
    read_set_file_name(name);
    r.status = read_blif(nullptr, &r.network);
    // The reader takes its text from this global when it gets no file. It is cleared before the
    // buffer is freed so that it never points at freed memory.
    blif_input_buffer = nullptr;
    text_buffer_free(b);
    r.errors = error_buffer_text() ? error_buffer_text() : "";
    return r;
}

read_result read_file_text(const std::string &text, const char *name)
{
    read_result r;
    error_buffer_reset();
    FILE *fp = tmpfile();
    std::fputs(text.c_str(), fp);
    // Writing left the position at the end of the file; without the rewind the reader would find
    // no text.
    std::rewind(fp);
    read_set_file_name(name);
    r.status = read_blif(fp, &r.network);
    std::fclose(fp);
    r.errors = error_buffer_text() ? error_buffer_text() : "";
    return r;
}

design_result read_design(const std::string &text, int flatten, int fix_up,
                                 const char *name)
{
    design_result r;
    error_buffer_reset();
    text_buffer_t *b = buffer_of(text);
    blif_input_buffer = b;
    read_set_file_name(name);
    r.status = read_blif_hierarchy(nullptr, &r.design, flatten, fix_up);
    blif_input_buffer = nullptr;
    text_buffer_free(b);
    r.errors = error_buffer_text() ? error_buffer_text() : "";
    return r;
}

std::string write_network(network_t *net)
{
    // A zeroed design on the stack carries only the network to the writer; it borrows net, which
    // stays the caller's.
    blif_design_t d{};
    d.network = net;
    text_buffer_t *b = text_buffer_new();
    write_blif(b, &d);
    std::string s = text_of(b);
    text_buffer_free(b);
    return s;
}

std::string write_design(blif_design_t *design)
{
    text_buffer_t *b = text_buffer_new();
    // A shallow copy, so its network pointer can be moved from model to model while the caller's
    // design keeps its own.
    blif_design_t view = *design;
    write_blif(b, &view);
    hash_gen_t *g = hash_table_gen_start(design->models);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(g, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        // Models without a network have nothing to write, and the top network was already written
        // before the loop.
        if (!m->network || m->network == design->network)
            continue;
        view.network = m->network;
        write_blif(b, &view);
    }
    hash_table_gen_free(g);
    std::string s = text_of(b);
    text_buffer_free(b);
    return s;
}

bool is_latch_end(node_t *n)
{
    return (n->type == PRIMARY_INPUT || n->type == PRIMARY_OUTPUT) && latch_from_node(n);
}

// Recursive evaluation in which bit b of each word belongs to assignment b. The caller seeds
// values with the cut points; without them a latch loop would have nothing to stop the recursion.
// Results are stored in the same map, so shared fan-in is evaluated once.
uint64_t simulate(node_t *n, std::unordered_map<node_t *, uint64_t> &values)
{
    auto it = values.find(n);
    if (it != values.end())
        return it->second;
    uint64_t v = 0;
    if (n->type == PRIMARY_OUTPUT) {
        v = simulate(n->fanin[0], values);
    } else if (n->type == PRIMARY_INPUT) {
        v = 0; // an input that is no cut point
    } else if (n->F) {
        for (set_t p = sf_begin(n->F), e = sf_end(n->F); p < e; p = sf_next(n->F, p)) {
            // A cube is the AND of its literals and the cover the OR of its cubes. With x = 1100
            // and y = 1010, the cube x AND NOT y gives 0100. A cube without literals stays all
            // ones, and a literal that is neither positive, negative nor absent makes it 0.
            uint64_t all = ~0ull;
            for (int i = 0; i < n->nin; i++) {
                int lit = node_get_literal(p, i);
                if (lit == NODE_LIT_ABSENT)
                    continue;
                uint64_t x = simulate(n->fanin[i], values);
                all &= lit == NODE_LIT_POS ? x : lit == NODE_LIT_NEG ? ~x : 0;
            }
            v |= all;
        }
    }
    values[n] = v;
    return v;
}

truth_tables tables_of(network_t *net)
{
    truth_tables t;
    std::vector<std::pair<std::string, node_t *>> ins;
    list_for_each(net->pi, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (network_is_real_pi(net, n))
            ins.emplace_back(std::string("pi:") + n->name, n);
    });
    // Sorting by name makes the input order independent of the order of net->pi. Latch outputs are
    // appended later, in latch order, and are not sorted in.
    std::sort(ins.begin(), ins.end());
    std::vector<std::pair<std::string, node_t *>> outs;
    list_for_each(net->po, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (network_is_real_po(net, n))
            outs.emplace_back(std::string("po:") + n->name, n);
    });
    int k = 0;
    list_for_each(net->latches, [&](void *d) {
        latch_t *l = static_cast<latch_t *>(d);
        std::string tag = "latch" + std::to_string(k++);
        ins.emplace_back(tag + ":out", l->latch_output);
        outs.emplace_back(tag + ":in", l->latch_input);
        if (l->control)
            outs.emplace_back(tag + ":control", l->control);
        if (l->init)
            outs.emplace_back(tag + ":init", l->init);
        if (l->init2)
            outs.emplace_back(tag + ":init2", l->init2);
        if (l->clkena)
            outs.emplace_back(tag + ":clkena", l->clkena);
    });
    EXPECT_LE(ins.size(), 16u) << "fixture too wide for brute force";
    for (auto &i : ins)
        t.inputs.push_back(i.first);
    for (auto &o : outs)
        t.outputs[o.first] = "";
    unsigned total = 1u << ins.size();
    for (unsigned base = 0; base < total; base += 64) {
        // A new map for each batch: values also holds the computed nodes, which would be stale for
        // the next 64 assignments.
        std::unordered_map<node_t *, uint64_t> values;
        for (size_t i = 0; i < ins.size(); i++) {
            // Bit b of w is input i's value in assignment base + b. For base 64 and b = 3 that is
            // assignment 67, binary 1000011, so inputs 0, 1 and 6 get bit 3 set.
            uint64_t w = 0;
            for (unsigned b = 0; b < 64 && base + b < total; b++)
                if (((base + b) >> i) & 1)
                    w |= 1ull << b;
            values[ins[i].second] = w;
        }
        for (auto &o : outs) {
            uint64_t w = simulate(o.second, values);
            // Character k of an output's string is its value under assignment k, so an AND of two
            // inputs reads "0001". The second bound drops the unused high bits when there are
            // fewer than 64 assignments.
            for (unsigned b = 0; b < 64 && base + b < total; b++)
                t.outputs[o.first] += (char)('0' + ((w >> b) & 1));
        }
    }
    return t;
}

std::string describe(const truth_tables &t)
{
    std::string s;
    for (auto &i : t.inputs)
        s += i + " ";
    s += "\n";
    for (auto &o : t.outputs)
        s += o.first + " = " + o.second + "\n";
    return s;
}

std::string latch_summary(latch_t *l)
{
    auto drv = [](node_t *po) -> std::string {
        return po ? node_output_long_name(po) : "-";
    };
    return std::to_string(l->synch_type) + " " + std::to_string(l->initial_value) + " " +
           drv(l->control) + " " + drv(l->init) + " " + drv(l->init2) + " " + drv(l->clkena) +
           (l->clatch ? " c" : "");
}

} // namespace blif_test
