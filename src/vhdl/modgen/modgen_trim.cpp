// Operator width trimming and the connection operations every module
// generator shares.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vhdl/modgen/modgen_internal.h"

using namespace modgen;

namespace {

bool is_constant_zero(const vhdl_node_t *actual) { return const_bit_value(actual) == 0; }

// Used operand connections ordered by their formal bit, so that the width
// questions have one answer before and after a generator reverses a list.
std::vector<vhdl_node_t *> used_by_bit(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> used = used_connections(list);
    std::stable_sort(used.begin(), used.end(),
                     [](vhdl_node_t *a, vhdl_node_t *b) { return input_bit(a) < input_bit(b); });
    return used;
}

void mark_operands_above(vhdl_node_t *list, int top)
{
    for (vhdl_node_t *c : connections(list))
        if (input_bit(c) > top)
            opi_set_connection_flag(c, 0);
}

void set_parameters(vhdl_node_t *instance, const std::string &text)
{
    std::free(opi_parameters(instance));
    opi_parameters(instance) = dup_string(text.c_str());
}

// A shift's amount bits above its top run of constant 0s are dropped, and
// the highest amount (the last parameter, when it is the WIDTH2 one) is
// what the remaining bits can express.
void trim_shift(vhdl_node_t *instance)
{
    vhdl_node_t *amount = opi_second_inputs(instance);
    int k = common_top_bit(amount, amount);
    const char *parameters = opi_parameters(instance);
    if (k < 1 || !parameters)
        return;
    std::string p = parameters;
    size_t eq = p.rfind('=');
    if (eq == std::string::npos || eq == 0 || p[eq - 1] != '2')
        return;
    long long highest = k >= 62 ? (long long)(~0ULL >> 1) : (1LL << (k + 1)) - 1;
    set_parameters(instance, p.substr(0, eq + 1) + std::to_string(highest));
    mark_operands_above(amount, k);
}

// Detaches the output connections from position 'from' on and places them,
// in their order, right after the instance in its statement chain, each
// with its own value: a copy of 'extension' when given, else constant 0.
// Only used connections are moved when used_only is set; the others stay.
void detach_outputs(vhdl_node_t *instance, size_t from, vhdl_node_t *extension, bool used_only)
{
    vhdl_node_t **link = &opi_outputs(instance);
    vhdl_node_t *after = instance;
    size_t position = 0;
    while (*link) {
        vhdl_node_t *c = *link;
        bool assignment = c->kind == TOK_ASSIGN;
        if (!assignment || position++ < from || (used_only && !is_used(c))) {
            link = &c->link;
            continue;
        }
        *link = c->link;
        vhdl_node_t *value = extension ? node_dup(extension) : node_bit_const(0, c);
        node_dispose(output_formal(c));
        set_assign_value(c, value);
        c->link = after->link;
        after->link = c;
        after = c;
    }
}

bool is_adder(vhdl_node_t *i)
{
    return opi_is(i, "_ACA_") || opi_is(i, "_ACS_") || opi_is(i, "_ADD_") || opi_is(i, "_SUB_");
}

bool is_comparison(vhdl_node_t *i)
{
    return opi_is(i, "_EQL_") || opi_is(i, "_NEQ_") || opi_is(i, "_GTR_") || opi_is(i, "_LSS_");
}

bool takes_width(vhdl_node_t *i)
{
    static const char *const prefixes[] = {"_ADD_", "_SUB_", "_MUL_", "_ACA_", "_ACS_", "_DEC_",
                                           "_INC_", "_EQL_", "_NEQ_", "_GTR_", "_LSS_"};
    for (const char *p : prefixes)
        if (opi_is(i, p))
            return true;
    return false;
}

} // namespace

void trim_operator_widths(vhdl_node_t *instance)
{
    if (!instance || instance->kind != KIND_OPERATOR_INSTANCE)
        return;
    static const char *const shifts[] = {"_SLL_", "_SLA_", "_ROL_", "_SRL_", "_SRA_", "_ROR_"};
    for (const char *s : shifts)
        if (opi_is(instance, s)) {
            trim_shift(instance);
            return;
        }

    std::vector<vhdl_node_t *> outputs = connections(opi_outputs(instance));
    int m = (int)outputs.size();
    int p = -1;
    for (int j = 0; j < m; j++)
        if (is_used(outputs[j]))
            p = j;
    if (is_comparison(instance)) {
        p = common_top_bit(opi_first_inputs(instance), opi_second_inputs(instance));
        if (p < 1)
            return;
        m = 3;
    }
    // Without a used output there is nothing to keep (the instance is not
    // written at all); marking a carry used would bring it back.
    if (m < 2 || p < 0)
        return;

    if (is_adder(instance)) {
        int b = std::max(operand_top_bit(opi_first_inputs(instance)), operand_top_bit(opi_second_inputs(instance)));
        for (int j = 0; j <= p && j < m; j++)
            if (!is_used(outputs[j]))
                opi_set_connection_flag(outputs[j], 1);
        if (p + 1 < m && !is_used(outputs[p + 1]) && b >= p)
            opi_set_connection_flag(outputs[p + 1], 2);
        if (b >= -1 && m > b + 2) {
            // Above the carry the result is known: the borrow's sign for a
            // subtraction, 0 otherwise.
            vhdl_node_t *extension = opi_is(instance, "_SUB_") ? output_actual(outputs[b + 1]) : nullptr;
            detach_outputs(instance, (size_t)(b + 2), extension, false);
        }
        // The model is as wide as the used outputs need, never wider than
        // the operands: each output of the model is bound, as an unbound
        // one would become a primary output of the design once flattened.
        p = std::min(p, b);
    } else if (opi_is(instance, "_MUL_")) {
        p = std::max(operand_top_bit(opi_first_inputs(instance)), operand_top_bit(opi_second_inputs(instance)));
        if (p < 0)
            return;
        // The product of two (p + 1)-bit operands has 2p + 2 bits; a used
        // bit above them is 0 and gets that value of its own rather than
        // an undriven net.
        detach_outputs(instance, (size_t)(2 * p + 2), nullptr, true);
        outputs = connections(opi_outputs(instance));
        for (int j = 0; j < (int)outputs.size(); j++)
            opi_set_connection_flag(outputs[j], j <= 2 * p + 1 ? 1 : 0);
    }

    if (takes_width(instance)) {
        mark_operands_above(opi_first_inputs(instance), p);
        mark_operands_above(opi_second_inputs(instance), p);
        set_parameters(instance, ";WIDTH=" + std::to_string(p));
    }

    if (opi_is(instance, "_DEC_") || opi_is(instance, "_INC_")) {
        for (vhdl_node_t *c : connections(opi_second_inputs(instance)))
            opi_set_connection_flag(c, 0);
        vhdl_node_t *d = register_descriptor(instance);
        if (!d || !register_fifth(d))
            for (vhdl_node_t *c : connections(opi_first_inputs(instance)))
                opi_set_connection_flag(c, 0);
    }
}

int operand_top_bit(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> used = used_by_bit(list);
    if (used.empty())
        return -1;
    // The run of constant 0s that reaches the top never takes the lowest
    // bit: an all-zero operand still has bit 0.
    size_t i = used.size() - 1;
    while (i > 0 && is_constant_zero(input_actual(used[i])))
        i--;
    return input_bit(used[i]);
}

int common_top_bit(vhdl_node_t *a, vhdl_node_t *b)
{
    std::vector<vhdl_node_t *> ua = used_by_bit(a), ub = used_by_bit(b);
    // The bits used in both lists, in ascending order, with both actuals.
    struct pair_t {
        int bit;
        vhdl_node_t *x, *y;
    };
    std::vector<pair_t> pairs;
    size_t i = 0, j = 0;
    while (i < ua.size() && j < ub.size()) {
        int ba = input_bit(ua[i]), bb = input_bit(ub[j]);
        if (ba < bb) {
            i++;
        } else if (bb < ba) {
            j++;
        } else {
            pairs.push_back({ba, input_actual(ua[i]), input_actual(ub[j])});
            i++;
            j++;
        }
    }
    size_t top = pairs.size();
    while (top > 0 && is_constant_zero(pairs[top - 1].x) && is_constant_zero(pairs[top - 1].y))
        top--;
    if (top == pairs.size())
        return -1;
    return top == 0 ? pairs[0].bit - 1 : pairs[top - 1].bit;
}

int count_used(vhdl_node_t *list) { return (int)used_connections(list).size(); }

void reverse_connections(vhdl_node_t *instance)
{
    for (vhdl_node_t **list : {&opi_first_inputs(instance), &opi_second_inputs(instance), &opi_outputs(instance)}) {
        vhdl_node_t *reversed = nullptr;
        for (vhdl_node_t *c = *list; c;) {
            vhdl_node_t *next = c->link;
            c->link = reversed;
            reversed = c;
            c = next;
        }
        *list = reversed;
    }
}

void write_input_buffers(vhdl_node_t *list, text_buffer_t *text, const char *instance, const char *port)
{
    for (vhdl_node_t *c : used_connections(list)) {
        vhdl_node_t *f = input_formal(c);
        if (!f || f->kind != KIND_STATE)
            continue;
        line(text, ".names " + formal_net(f) + " " + local_net(instance, port, ref_bit(f)));
        line(text, "1 1");
    }
}

void write_input_pins(vhdl_node_t *list, text_buffer_t *text, const char *instance, const char *port, int offset)
{
    for (vhdl_node_t *c : used_connections(list)) {
        int bit = input_bit(c);
        if (bit < 0)
            continue;
        std::string pin = offset < 0 ? std::string(port) : std::string(port) + "<" + std::to_string(bit - offset) + ">";
        word(text, " " + pin + "=-" + local_net(instance, port, bit));
    }
}

void write_pin(text_buffer_t *text, const char *pin, const char *net)
{
    word(text, std::string(" ") + pin + "=-" + (net ? net : ""));
}

namespace {

// The carry is the first vector output (the top bit once the lists are
// reversed) when the module is narrower than its used outputs.
vhdl_node_t *carry_output(const std::vector<vhdl_node_t *> &used, int width, const char *carry_port)
{
    if (used.empty() || !carry_port || !*carry_port || width >= (int)used.size())
        return nullptr;
    for (vhdl_node_t *c : used)
        if (!output_is_scalar(c))
            return c;
    return nullptr;
}

} // namespace

void write_output_buffers(vhdl_node_t *list, text_buffer_t *text, const char *instance, const char *port, int width,
                          const char *carry_port, int kind, const char *control)
{
    std::vector<vhdl_node_t *> used = used_connections(list);
    vhdl_node_t *carry = carry_output(used, width, carry_port);
    for (vhdl_node_t *c : used) {
        std::string target = actual_net(output_actual(c));
        if (target.empty())
            continue;
        if (output_is_scalar(c)) {
            line(text, ".names " + local_net(instance, port) + " " + target);
            line(text, kind == 2 ? "0 1" : "1 1");
        } else if (c == carry) {
            std::string net = local_net(instance, carry_port);
            if (control && *control) {
                // Adding (control 1) passes the carry, subtracting turns it
                // into the borrow.
                line(text, ".names " + net + " " + control + " " + target);
                line(text, "00 1");
                line(text, "11 1");
            } else {
                line(text, ".names " + net + " " + target);
                line(text, kind == 1 ? "0 1" : "1 1");
            }
        } else {
            line(text, ".names " + local_net(instance, port, output_bit(c)) + " " + target);
            line(text, "1 1");
        }
    }
}

void write_output_pins(vhdl_node_t *list, text_buffer_t *text, const char *instance, const char *port, int width,
                       const char *carry_port, int offset)
{
    std::vector<vhdl_node_t *> used = used_connections(list);
    vhdl_node_t *carry = carry_output(used, width, carry_port);
    for (vhdl_node_t *c : used) {
        if (c == carry)
            continue;
        if (output_is_scalar(c)) {
            word(text, std::string(" ") + port + "=+" + local_net(instance, port));
            continue;
        }
        int bit = output_bit(c);
        std::string pin = offset < 0 ? std::string(port) : std::string(port) + "<" + std::to_string(bit - offset) + ">";
        word(text, " " + pin + "=+" + local_net(instance, port, bit));
    }
    if (carry)
        word(text, std::string(" ") + carry_port + "=+" + local_net(instance, carry_port));
    else if (carry_port && *carry_port)
        word(text, std::string(" ") + carry_port + "=+");
}

vhdl_node_t *take_connections(vhdl_node_t **list, int n, int all)
{
    vhdl_node_t *taken = nullptr, **tail = &taken;
    int count = 0;
    vhdl_node_t **link = list;
    while (*link && (all || count < n)) {
        vhdl_node_t *c = *link;
        if (c->kind != TOK_ASSIGN) {
            link = &c->link;
            continue;
        }
        *link = c->link;
        c->link = nullptr;
        *tail = c;
        tail = &c->link;
        count++;
    }
    return taken;
}
