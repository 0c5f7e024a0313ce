// The complex-operator pass's fixture: a process body expanded, its whole
// object references spanning their objects' bits and its bit-string
// literals folded as static elaboration leaves them, then handed to the
// pass (and the inlining of predefined calls, and evaluation).
#ifndef TARNVEL_TESTS_COMPLEX_FIXTURE_H
#define TARNVEL_TESTS_COMPLEX_FIXTURE_H

#include "expand_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace expand_test {

// Bit-string literals folded into constants, as static elaboration does.
inline void fold_bit_strings(vhdl_node_t *n)
{
    for (; n; n = n->link) {
        for (vhdl_node_t *q = n; q; q = q->next) {
            if (q->kind == KIND_AGGREGATE && aggregate_source(q) != 0) {
                long value = 0;
                int count = 0;
                bool ok = true;
                for (vhdl_node_t *e = aggregate_associations(q); e; e = e->link, count++) {
                    vhdl_node_t *c = e->kind == TOK_ARROW ? (assoc_actual(e) ? assoc_actual(e) : assoc_formal(e)) : e;
                    int bit = -1;
                    if (c && c->kind == KIND_CONSTANT_NODE && const_node_high(c) == 0)
                        bit = (int)(const_node_bits(c) & 1);
                    const char *name = c && c->kind == KIND_STATE && state_symbol(c) ? state_symbol(c)->name : "";
                    if (std::string(name) == "'0'" || std::string(name) == "'1'")
                        bit = name[1] == '1';
                    if (bit < 0)
                        ok = false;
                    value = value * 2 + (bit > 0);
                }
                if (ok && count > 0 && count <= 31) {
                    vhdl_symbol_t *type = unary_type(q);
                    node_clear_payload(q);
                    q->kind = KIND_CONSTANT_NODE;
                    set_const_node_type(q, type);
                    set_const_node_bits(q, value);
                    set_const_node_high(q, count - 1);
                    continue;
                }
            }
            const char *layout = node_payload_layout(q->kind);
            for (int i = 1; layout && i <= 8; i++)
                if (layout[i - 1] == 'T')
                    fold_bit_strings(node_w(q, i).n);
        }
    }
}

class Complex : public Expansion {
protected:
    vhdl_node_t *lower(const std::string &label, bool evaluate, int *package_call = nullptr, bool predef = true)
    {
        vhdl_node_t *body = expanded(label);
        if (!body)
            return nullptr;
        // What static elaboration does first for these bodies: every whole
        // object reference spans its object's bits.
        node_walk_any(
            body,
            [](vhdl_node_t *n, void *) {
                vhdl_symbol_t *s = n->kind == KIND_STATE ? state_symbol(n) : nullptr;
                if (s && (s->kind == KIND_SIGNAL || s->kind == KIND_VARIABLE) && state_high(n) <= 0 &&
                    state_low(n) <= 0) {
                    set_state_low(n, object_low(s));
                    set_state_high(n, object_high(s));
                }
                return false;
            },
            nullptr);
        fold_bit_strings(body);
        int pc = 0, st = 0;
        bool ok = run([&] {
            body = complex(body, &st, &pc);
            if (pc && predef)
                body = inline_predef(body);
            if (evaluate)
                body = eval(body);
        });
        if (package_call)
            *package_call = pc;
        return ok ? body : nullptr;
    }

    // The bit-level assignments of a lowered body by their target symbol.
    std::map<std::string, vhdl_node_t *> assignments(vhdl_node_t *body)
    {
        std::map<std::string, vhdl_node_t *> found;
        for (vhdl_node_t *s = body; s; s = s->link)
            if (s->kind == TOK_ASSIGN && assign_target(s) && assign_target(s)->kind == KIND_STATE)
                found[state_symbol(assign_target(s))->name] = s;
        return found;
    }
};

// The model names of the operator instances in a tree, in order.
inline std::vector<std::string> instance_models(vhdl_node_t *tree)
{
    std::vector<std::string> names;
    for (vhdl_node_t *i : nodes_of_kind(tree, KIND_OPERATOR_INSTANCE))
        names.push_back(opi_model_name(i));
    return names;
}

} // namespace expand_test

#endif
