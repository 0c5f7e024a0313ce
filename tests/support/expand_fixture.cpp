// Out-of-line bodies of the helpers declared in expand_fixture.h.
#include "expand_fixture.h"

namespace expand_test {

std::vector<vhdl_node_t *> nodes_of_kind(vhdl_node_t *tree, int kind)
{
    struct collect_t {
        int kind;
        std::vector<vhdl_node_t *> found;
    } c{kind, {}};
    // The lambda captures nothing; the wanted kind and the result list reach it through the
    // argument pointer.
    node_walk_any(
        tree,
        [](vhdl_node_t *n, void *arg) {
            collect_t *c = static_cast<collect_t *>(arg);
            if (n->kind == c->kind)
                c->found.push_back(n);
            return false;
        },
        &c);
    return c.found;
}

// Evaluates a one-bit expression recursively. Results stay 0 or 1 as long as the values in env are
// 0 or 1. The binary cases use & and |, which do not short-circuit, so a signal missing from env
// is reported even when the other operand already decides the result.
int bit_value(const vhdl_node_t *n, const bit_env_t &env)
{
    switch (n->kind) {
    case KIND_CONSTANT_NODE:
        // Just the lowest bit counts here; chain_value unpacks wider constants itself before
        // calling this function.
        return (int)(const_node_bits(n) & 1);
    case KIND_STATE: {
        auto it = env.find({state_symbol(n), (int)state_low(n)});
        if (it == env.end()) {
            ADD_FAILURE() << "no value for " << state_symbol(n)->name << "<" << state_low(n) << ">";
            return 0;
        }
        return it->second;
    }
    case KIND_NOT:
        return !bit_value(unary_operand(n), env);
    case KIND_AND: return bit_value(binary_left(n), env) & bit_value(binary_right(n), env);
    case KIND_OR: return bit_value(binary_left(n), env) | bit_value(binary_right(n), env);
    case KIND_NAND: return !(bit_value(binary_left(n), env) & bit_value(binary_right(n), env));
    case KIND_NOR: return !(bit_value(binary_left(n), env) | bit_value(binary_right(n), env));
    case KIND_XOR: return bit_value(binary_left(n), env) ^ bit_value(binary_right(n), env);
    case KIND_XNOR: return !(bit_value(binary_left(n), env) ^ bit_value(binary_right(n), env));
    // The operand is a list joined by next. The fold starts from the neutral value, 1 for AND and
    // 0 for OR, which is also the result for an empty list.
    case KIND_ANDR: case KIND_ORR: {
        int v = n->kind == KIND_ANDR ? 1 : 0;
        for (const vhdl_node_t *e = unary_operand(n); e; e = e->next)
            v = n->kind == KIND_ANDR ? (v & bit_value(e, env)) : (v | bit_value(e, env));
        return v;
    }
    default:
        ADD_FAILURE() << "unexpected bit node kind " << n->kind;
        return 0;
    }
}

// Packs a chain into a number with the first element as bit 0. For a signal at 1 followed by a
// constant with bits 101 and high index 2, the signal gives 1 and the constant fills positions 1
// to 3, giving 2 + 8: the value is 11 and the bit count 4.
long chain_value(const vhdl_node_t *chain, const bit_env_t &env, int *bits)
{
    long v = 0;
    int k = 0;
    for (const vhdl_node_t *e = chain; e; e = e->next) {
        // The high index is inclusive, so a constant adds high + 1 positions. One with high index
        // 0 takes the single-bit path below.
        if (e->kind == KIND_CONSTANT_NODE && const_node_high(e) > 0) {
            for (int i = 0; i <= const_node_high(e); i++, k++)
                v |= (long)((const_node_bits(e) >> i) & 1) << k;
            continue;
        }
        v |= (long)bit_value(e, env) << k;
        k++;
    }
    if (bits)
        *bits = k;
    return v;
}

// Siblings along both link and next are printed at the same depth; children are indented by two
// more spaces. The link chain is followed from the head of each next list, not from its later
// members.
void outline(const vhdl_node_t *n, std::string &out, int depth)
{
    for (; n; n = n->link) {
        for (const vhdl_node_t *q = n; q; q = q->next) {
            out += std::string(depth * 2, ' ') + token_name(q->kind) + "(" + std::to_string(q->kind) + ")";
            if (q->kind == KIND_STATE && state_symbol(q))
                out += std::string(" ") + state_symbol(q)->name;
            if (q->kind == KIND_FCALL && call_callee(q))
                out += std::string(" ") + call_callee(q)->name;
            if (q->kind == KIND_CONSTANT_NODE)
                out += " " + std::to_string((long)const_node_bits(q)) + "/" + std::to_string((long)const_node_high(q));
            if (q->kind == KIND_OPERATOR_INSTANCE)
                out += std::string(" ") + operator_model(q);
            out += "\n";
            const char *layout = node_payload_layout(q->kind);
            // Slots are numbered from 1 but the layout string from 0. Slots marked 'T' that hold a
            // node are descended into; a kind with a null layout prints no children.
            for (int i = 1; layout && i <= 8; i++)
                if (layout[i - 1] == 'T' && node_w(q, i).n)
                    outline(node_w(q, i).n, out, depth + 1);
        }
    }
}

std::string outline(const vhdl_node_t *n)
{
    std::string out;
    outline(n, out);
    return out;
}

} // namespace expand_test
