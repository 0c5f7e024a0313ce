// Helpers of the writer tests: designs read from BLIF text, a writer's
// output captured as a string, and a small evaluator of written equations
// (operators given per language) to compare them with the source network.
#pragma once

#include "io/io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "util/util.h"

namespace writer_test {

inline blif_design_t *read_design(const std::string &blif, int flatten)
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

// What the writer puts on its stream.
inline std::string capture(const std::function<void(FILE *)> &write)
{
    char *data = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&data, &size);
    write(fp);
    std::fclose(fp);
    std::string text(data, size);
    std::free(data);
    return text;
}

inline std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline bool has_line(const std::string &text, const std::string &line)
{
    for (const std::string &l : lines(text))
        if (l == line)
            return true;
    return false;
}

// Operators of an equation language.
struct ops_t {
    std::string not_op, and_op, or_op, xor_op, xnor_op; // xnor_op may be empty
    std::string zero, one;
};

inline ops_t cupl_ops()
{
    return {"!", "&", "#", "$", "", "'b'0", "'b'1"};
}

inline ops_t minc_ops()
{
    return {"/", "*", "+", "(+)", "/(+)", "0", "1"};
}

// Equations "name = expression" evaluated by name; a name without an
// equation is looked up among the given values; aliases map a name read
// to the equation that gives it.
struct equations_t {
    ops_t ops;
    std::map<std::string, std::string> rhs;
    std::map<std::string, std::string> alias;

    // Recursive descent over: or := xor { or_op xor }; xor := and { xor_op
    // and }; and := unary { and_op unary }; unary := not unary | ( or ) |
    // constant | name.
    struct parser_t {
        const equations_t &eq;
        const std::map<std::string, int> &values;
        std::map<std::string, int> &memo;
        std::string s;
        size_t p = 0;
        int depth;

        void skip()
        {
            while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\t'))
                p++;
        }
        bool eat(const std::string &t)
        {
            skip();
            if (t.empty() || s.compare(p, t.size(), t) != 0)
                return false;
            p += t.size();
            return true;
        }
        int unary()
        {
            skip();
            // The xnor operator begins with the not operator in MINC.
            if (eq.ops.xnor_op.empty() || s.compare(p, eq.ops.xnor_op.size(), eq.ops.xnor_op) != 0) {
                if (eat(eq.ops.not_op))
                    return !unary();
            }
            if (eat("(")) {
                int v = expr();
                EXPECT_TRUE(eat(")")) << s;
                return v;
            }
            if (eat(eq.ops.zero))
                return 0;
            if (eat(eq.ops.one))
                return 1;
            size_t start = p;
            while (p < s.size() && (std::isalnum(static_cast<unsigned char>(s[p])) || s[p] == '_' ||
                                    s[p] == '.' || s[p] == '[' || s[p] == ']' || s[p] == '<' || s[p] == '>'))
                p++;
            std::string name = s.substr(start, p - start);
            EXPECT_FALSE(name.empty()) << "at " << start << " in " << s;
            if (name.empty()) {
                p = s.size();
                return 0;
            }
            return eq.value(name, values, memo, depth + 1);
        }
        int conj()
        {
            int v = unary();
            while (eat(eq.ops.and_op))
                v &= unary();
            return v;
        }
        int exclusive()
        {
            int v = conj();
            for (;;) {
                if (!eq.ops.xnor_op.empty() && eat(eq.ops.xnor_op))
                    v = !(v ^ conj());
                else if (eat(eq.ops.xor_op))
                    v ^= conj();
                else
                    return v;
            }
        }
        int expr()
        {
            int v = exclusive();
            while (eat(eq.ops.or_op))
                v |= exclusive();
            return v;
        }
    };

    int value(const std::string &name, const std::map<std::string, int> &values, std::map<std::string, int> &memo,
              int depth = 0) const
    {
        auto v = values.find(name);
        if (v != values.end())
            return v->second;
        auto m = memo.find(name);
        if (m != memo.end())
            return m->second;
        std::string target = name;
        auto a = alias.find(name);
        if (a != alias.end())
            target = a->second;
        auto r = rhs.find(target);
        EXPECT_NE(r, rhs.end()) << "no equation or value for " << name;
        EXPECT_LT(depth, 200) << "cycle through " << name;
        if (r == rhs.end() || depth >= 200)
            return 0;
        parser_t parser{*this, values, memo, r->second, 0, depth};
        int result = parser.expr();
        parser.skip();
        EXPECT_EQ(parser.p, parser.s.size()) << "unparsed rest of " << target << " = " << r->second;
        memo[name] = result;
        return result;
    }
};

// Statements "lhs = rhs;" of a section of text (comments not included).
inline std::map<std::string, std::string> statements(const std::string &text)
{
    std::map<std::string, std::string> out;
    size_t p = 0;
    while (p < text.size()) {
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

// Every input combination of the named inputs.
inline std::vector<std::map<std::string, int>> all_inputs(const std::vector<std::string> &names)
{
    std::vector<std::map<std::string, int>> out;
    for (unsigned m = 0; m < (1u << names.size()); m++) {
        std::map<std::string, int> v;
        for (size_t i = 0; i < names.size(); i++)
            v[names[i]] = (m >> i) & 1;
        out.push_back(v);
    }
    return out;
}

} // namespace writer_test
