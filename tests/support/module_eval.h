// Test-only evaluation of module generator text: ".names" covers, ".subckt"
// lines to models read from BLIF text, and ".pmacro"/".macro" lines to the
// vendor modules evaluated by what the modules compute (sums, differences
// with carry or borrow, products, comparisons). Nets settle by repeated
// passes; a net nothing drives stays unknown (-1).
#ifndef TARNVEL_TESTS_MODGEN_MODULE_EVAL_H
#define TARNVEL_TESTS_MODGEN_MODULE_EVAL_H

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace modgen_test {

struct cover_t {
    std::vector<std::string> inputs;
    std::string output;
    std::vector<std::string> rows;
};

struct pin_t {
    std::string pin, net;
};

struct module_t {
    std::string keyword; // subckt, pmacro, macro
    std::string module;
    std::map<std::string, std::string> attributes; // the ".attrib" lines before it
    std::vector<pin_t> inputs, outputs;
};

struct model_t {
    std::vector<std::string> inputs, outputs;
    std::vector<cover_t> covers;
    std::vector<module_t> modules;
};

std::vector<std::string> words_of(const std::string &line);

// Reads the body lines of a text (and the models between ".model" and
// ".end" into *models when given).
model_t parse_body(const std::string &text, std::map<std::string, model_t> *models = nullptr);

using values_t = std::map<std::string, int>;

int cover_value(const cover_t &c, const values_t &v);

// A bus of pins ("A<3>" is bit 3 of A, "A" bit 0), its bit values.
struct bus_t {
    std::map<int, int> bits;
    bool present = false;
    uint64_t value() const
    {
        uint64_t x = 0;
        for (auto [bit, v] : bits)
            if (v > 0)
                x |= 1ull << bit;
        return x;
    }
    int width() const { return bits.empty() ? 0 : bits.rbegin()->first + 1; }
};

std::pair<std::string, int> split_pin(const std::string &pin);

// What a vendor module computes: output pin values by pin name.
std::map<std::string, int> module_function(const module_t &m, std::map<std::string, bus_t> &in, int out_width);

struct evaluator_t {
    std::map<std::string, model_t> models;

    // Every net's value given the values of the named inputs.
    values_t run(const model_t &body, const values_t &inputs) const
    {
        values_t v;
        auto known = [&](const std::string &n) { return v.count(n) && v[n] >= 0; };
        for (auto &[n, x] : inputs)
            v[n] = x;
        for (int pass = 0; pass < 1000; pass++) {
            bool changed = false;
            for (const cover_t &c : body.covers) {
                if (known(c.output))
                    continue;
                bool ready = true;
                for (const std::string &i : c.inputs)
                    ready = ready && known(i);
                if (ready) {
                    v[c.output] = cover_value(c, v);
                    changed = true;
                }
            }
            for (const module_t &m : body.modules) {
                bool ready = true, done = true;
                for (const pin_t &p : m.inputs)
                    ready = ready && (p.net.empty() || known(p.net));
                for (const pin_t &p : m.outputs)
                    done = done && (p.net.empty() || known(p.net));
                if (!ready || done)
                    continue;
                std::map<std::string, int> result;
                if (m.keyword == "subckt" && models.count(m.module)) {
                    values_t sub_in;
                    for (const pin_t &p : m.inputs)
                        if (!p.net.empty())
                            sub_in[p.pin] = v[p.net];
                    values_t sub = run(models.at(m.module), sub_in);
                    for (const pin_t &p : m.outputs)
                        result[p.pin] = sub.count(p.pin) ? sub[p.pin] : -1;
                } else {
                    std::map<std::string, bus_t> buses;
                    for (const pin_t &p : m.inputs) {
                        auto [port, bit] = split_pin(p.pin);
                        bus_t &b = buses[port];
                        if (!p.net.empty()) {
                            b.bits[bit] = v[p.net];
                            b.present = true;
                        }
                    }
                    int out_width = 0;
                    for (const pin_t &p : m.outputs)
                        out_width = std::max(out_width, split_pin(p.pin).second + 1);
                    result = module_function(m, buses, out_width);
                }
                for (const pin_t &p : m.outputs)
                    if (!p.net.empty() && result.count(p.pin) && result[p.pin] >= 0) {
                        v[p.net] = result[p.pin];
                        changed = true;
                    }
            }
            if (!changed)
                break;
        }
        return v;
    }
};

} // namespace modgen_test

#endif
