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

blif_design_t *read_design(const std::string &blif, int flatten);

// What the writer puts on its stream.
std::string capture(const std::function<void(FILE *)> &write);

std::vector<std::string> lines(const std::string &text);

bool has_line(const std::string &text, const std::string &line);

// Operators of an equation language.
struct ops_t {
    std::string not_op, and_op, or_op, xor_op, xnor_op; // xnor_op may be empty
    std::string zero, one;
};

ops_t cupl_ops();

ops_t minc_ops();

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
std::map<std::string, std::string> statements(const std::string &text);

// Every input combination of the named inputs.
std::vector<std::map<std::string, int>> all_inputs(const std::vector<std::string> &names);

} // namespace writer_test
