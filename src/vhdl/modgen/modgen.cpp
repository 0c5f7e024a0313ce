// Module generators: dispatch by generator style and the helpers every
// generator shares.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/modgen/modgen_internal.h"

// Routes an operator instance to the generator of its style and supplies the helpers generators
// build on: filtering connection lists, forming net names, emitting text lines and reading model
// names and register descriptors. Net helpers turn C strings from the text writer into std::string
// and free the originals. The counter behind constant nets lives in the elaboration record, so it
// must be reset between compiles and not within one, or "?T" names would repeat.
void modgen_reset() { elab().modgen_temp_net = 0; }

int write_generated_module(int style, vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    switch (style) {
    case GENERATOR_LPM:
        return write_lpm_module(instance, text, name);
    case GENERATOR_FIXED_MACRO:
        return write_fixed_macro(instance, text, name);
    case GENERATOR_LPM_HINTED:
        return write_lpm_module_780(instance, text, name);
    case GENERATOR_SLICE:
        return write_slice_macro(instance, text, name);
    case GENERATOR_LPM_ADD_SUB:
        return write_lpm_module_782(instance, text, name);
    case GENERATOR_LOGIBLOX:
    // The generator gets no style argument, so the two LogiBlox styles look the same from its
    // parameters.
    case GENERATOR_LOGIBLOX_BARE:
        return write_logiblox_module(instance, text, name);
    // Returning 0 with the text untouched leaves the instance as a ".subckt" to its generic model.
    default:
        return 0;
    }
}

namespace modgen {

// Keeps list order and skips nodes that are not assignments. The vector holds the list's own
// nodes, so it must not outlive them.
std::vector<vhdl_node_t *> connections(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> out;
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN)
            out.push_back(c);
    return out;
}

std::vector<vhdl_node_t *> used_connections(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> out;
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN && is_used(c))
            out.push_back(c);
    return out;
}

// The result is -1 when the formal is missing or not a one-bit reference, so test it before using
// it as an index.
int input_bit(vhdl_node_t *c)
{
    vhdl_node_t *f = input_formal(c);
    return f && f->kind == KIND_STATE ? ref_bit(f) : -1;
}

int output_bit(vhdl_node_t *c)
{
    vhdl_node_t *f = output_formal(c);
    return f && f->kind == KIND_STATE ? ref_bit(f) : -1;
}

// Only the high bit is tested, so a symbol whose range is just bit 0 counts as scalar too.
bool output_is_scalar(vhdl_node_t *c)
{
    vhdl_node_t *f = output_formal(c);
    vhdl_symbol_t *s = f && f->kind == KIND_STATE ? ref_symbol(f) : nullptr;
    return s && sym_high_bit(s) == 0;
}

std::string local_net(const char *instance, const char *port) { return std::string(instance) + "_" + port; }

// Instance "U1", port "DataA" and bit 3 give "U1_DataA<3>".
std::string local_net(const char *instance, const char *port, int bit)
{
    return local_net(instance, port) + "<" + std::to_string(bit) + ">";
}

// Names the net of the reference's version, where actual_net asks for the reference net. Anything
// but a one-bit reference gives an empty string, which write_pin turns into an open pin.
std::string formal_net(vhdl_node_t *reference)
{
    if (!reference || reference->kind != KIND_STATE)
        return std::string();
    char *n = lif_version_net(reference);
    std::string out = n;
    std::free(n);
    return out;
}

std::string actual_net(vhdl_node_t *reference)
{
    if (!reference || reference->kind != KIND_STATE)
        return std::string();
    char *n = lif_reference_net(reference);
    std::string out = n;
    std::free(n);
    return out;
}

// Each call makes a new net, even for a value seen before. With the counter at 4, value 1 writes
// ".names ?T4" and "1", returns "?T4" and leaves 5. For 0 the cover stays empty, which BLIF reads
// as constant 0.
std::string constant_net(text_buffer_t *text, int value)
{
    std::string net = "?T" + std::to_string(elab().modgen_temp_net++);
    line(text, ".names " + net);
    if (value)
        line(text, "1");
    return net;
}

// The last argument separates these three: 1 ends the line, 0 leaves it open for further words. A
// line built with word needs end_line before the next line call.
void line(text_buffer_t *text, const std::string &l) { text_buffer_append(text, l.c_str(), 1); }
void word(text_buffer_t *text, const std::string &w) { text_buffer_append(text, w.c_str(), 0); }
void end_line(text_buffer_t *text) { text_buffer_append(text, "", 1); }

// A missing or unused connection still gets its pin: port "EQ" gives " EQ=+". The leading space
// lets it follow earlier pins on the same line.
void compare_pin(text_buffer_t *text, vhdl_node_t *connection, const char *name, const char *port)
{
    if (connection && is_used(connection))
        write_output_pins(connection, text, name, port, 0, nullptr, 0);
    else
        word(text, std::string(" ") + port + "=+");
}

void attrib(text_buffer_t *text, const char *name, int code, const std::string &value)
{
    line(text, std::string(".attrib ") + name + " " + std::to_string(code) + " " + value);
}

std::string named_net(vhdl_node_t *expression)
{
    char *n = expr_to_named_net(expression);
    std::string out = n;
    std::free(n);
    return out;
}

std::string inverted_named_net(vhdl_node_t *expression)
{
    // The inversion consumes its operand: work on a copy of this one node.
    vhdl_node_t *saved_next = expression->next, *saved_link = expression->link;
    // Cut off the neighbours while copying, so the copy cannot take in the rest of the chain. Both
    // links must be restored, since the expression still belongs to the caller's tree.
    expression->next = expression->link = nullptr;
    vhdl_node_t *copy = node_dup(expression);
    expression->next = saved_next;
    expression->link = saved_link;
    vhdl_node_t *inverted = node_logic_not(copy);
    std::string out = named_net(inverted);
    // Frees the copy as well, which became part of the inverted tree; disposing of it separately
    // would free it twice.
    node_dispose(inverted);
    return out;
}

// The first operand assignment stands for the instance's source position; without one the instance
// itself does.
vhdl_node_t *loc_node(vhdl_node_t *instance)
{
    for (vhdl_node_t *c = opi_first_inputs(instance); c; c = c->link)
        if (c->kind == TOK_ASSIGN)
            return c;
    return instance;
}

void loc_line(text_buffer_t *text, vhdl_node_t *instance) { write_loc_line(text, loc_node(instance)); }

// Top bits are indices, hence the 1: tops 7 and 3 give a width of 8, that of the wider operand.
int operand_width(vhdl_node_t *instance)
{
    return 1 + std::max(operand_top_bit(opi_first_inputs(instance)), operand_top_bit(opi_second_inputs(instance)));
}

namespace {

// The fields of a model name after its operation: "_INC_A_0000" has
// "INC", "A" and "0000".
std::vector<std::string> name_fields(vhdl_node_t *instance)
{
    std::vector<std::string> fields;
    const char *name = opi_model_name(instance);
    std::string s = name ? name : "";
    size_t pos = 0;
    while (true) {
        size_t next = s.find('_', pos);
        // The text before the leading "_" counts as an empty field, so "_INC_A_0000" yields four
        // entries. A null name yields one empty entry, so the result is never empty.
        fields.push_back(s.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos)
            break;
        pos = next + 1;
    }
    return fields;
}

} // namespace

// Counts from the end: "_INC_A_0000" gives 'A', but "_SLL_U_7_0_7" gives '0', as its last fields
// are shift amounts. A field of another length gives '?'.
char kind_letter(vhdl_node_t *instance)
{
    std::vector<std::string> f = name_fields(instance);
    if (f.size() < 2 || f[f.size() - 2].size() != 1)
        return '?';
    return f[f.size() - 2][0];
}

// Takes the last field whole, so a trailing "*" stays in the result.
std::string initial_digits(vhdl_node_t *instance)
{
    std::vector<std::string> f = name_fields(instance);
    return f.empty() ? std::string() : f.back();
}

vhdl_node_t *register_descriptor(vhdl_node_t *instance)
{
    vhdl_node_t *d = opi_control(instance);
    return d && d->kind == KIND_REGISTER_DESCRIPTOR ? d : nullptr;
}

register_nets_t register_nets(vhdl_node_t *instance)
{
    register_nets_t nets;
    char *set_reset = nullptr, *clock_enable = nullptr, *load = nullptr, *second = nullptr;
    char *clock = sync_macrocell_nets(opi_control(instance), &set_reset, &clock_enable, &load, &second);
    nets.clock = clock;
    nets.set_reset = set_reset;
    nets.clock_enable = clock_enable;
    nets.load = load;
    nets.up_down = second;
    // The fields of nets must hold their own text by now, because all five strings go here. Those
    // left null are harmless to free.
    for (char *p : {clock, set_reset, clock_enable, load, second})
        std::free(p);
    return nets;
}

void register_attributes(vhdl_node_t *instance, text_buffer_t *text)
{
    vhdl_node_t *d = register_descriptor(instance);
    if (d)
        write_attribute_lines(descriptor_attributes(d), text);
}

void append_connections(vhdl_node_t **list, vhdl_node_t *taken)
{
    // Walking the address of each link makes an empty list no special case. Whatever follows taken
    // comes along, and taken must not already be in the list, or the chain would loop.
    vhdl_node_t **tail = list;
    while (*tail)
        tail = &(*tail)->link;
    *tail = taken;
}

} // namespace modgen
