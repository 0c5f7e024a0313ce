// LPM module generators: LPM_ADD_SUB (or LPM_ADD and LPM_SUB with a
// direction), LPM_MULT, LPM_COMPARE and LPM_COUNTER, spelled for the
// target vendor; and the hinted adders and counters of style 780.
#include <string>

#include "vhdl/ir/messages.h"
#include "vhdl/modgen/modgen_internal.h"

using namespace modgen;

namespace {

// Turns adder, multiplier, comparator and counter instances into LPM macros. Three entry points at
// the end share the generators and differ in the kinds they accept and in a flag, directed or
// hinted, that changes the form; they return 0 for other kinds. Each generator reverses the
// connection lists, buffers the actual nets to local nets, writes the attributes, and then builds
// a single .pmacro line. Constant nets are written to the same text, so they must be made before
// that line starts. The vendor settings choose port and attribute spellings, and this test groups
// the two that share most of them.
bool either_setting() { return vantis_setting() || altera_setting(); }

// Only the Vantis setting puts an underscore in the key; the Altera setting shares the plain
// spelling with the default, although it shares the LPM_ prefix of the other attributes.
void type_attribute(text_buffer_t *text, const char *module)
{
    attrib(text, vantis_setting() ? "LPM_TYPE" : "LPMTYPE", 1, module);
}

void representation_and_width(text_buffer_t *text, int width)
{
    if (either_setting()) {
        attrib(text, "LPM_REPRESENTATION", 1, "UNSIGNED");
        attrib(text, "LPM_WIDTH", 2, std::to_string(width));
    } else {
        attrib(text, "REPRESENTATION", 1, "UNSIGNED");
        attrib(text, "WIDTH", 2, std::to_string(width));
    }
}

// The result port name is part of the local net between buffers and pins, so both calls in a
// generator must get it from the same function.
const char *adder_result_port() { return either_setting() ? "Result" : "Sum"; }
const char *multiplier_result_port() { return either_setting() ? "Result" : "Product"; }

int write_lpm_add_sub(vhdl_node_t *instance, text_buffer_t *text, const char *name, bool directed)
{
    bool select = opi_is(instance, "_ADS_");
    bool subtract = opi_is(instance, "_SUB_");
    int w = operand_width(instance);
    reverse_connections(instance);
    // The net for Add_Sub. A plain subtraction needs a constant 0 only for the general
    // LPM_ADD_SUB; in the directed form the module name and LPM_DIRECTION already say it, and the
    // name stays empty.
    std::string select_net;
    if (select)
        select_net = named_net(opi_control(instance));
    else if (subtract && !directed)
        select_net = constant_net(text, 0);

    write_input_buffers(opi_first_inputs(instance), text, name, "DataA");
    write_input_buffers(opi_second_inputs(instance), text, name, "DataB");
    write_output_buffers(opi_outputs(instance), text, name, adder_result_port(), w, "Cout", subtract ? 1 : 0,
                         select ? select_net.c_str() : nullptr);
    type_attribute(text, "LPM_ADD_SUB");
    // An adder/subtractor counts as adding, so in the directed form it becomes LPM_ADD with its
    // control net still on Add_Sub. Only a plain _SUB_ becomes LPM_SUB.
    bool adding = select || !subtract;
    if (directed)
        attrib(text, "LPM_DIRECTION", 1, adding ? "ADD" : "SUB");
    representation_and_width(text, w);

    const char *module = !directed ? "LPM_ADD_SUB" : adding ? "LPM_ADD" : "LPM_SUB";
    word(text, std::string(".pmacro ") + module + " " + name);
    write_input_pins(opi_first_inputs(instance), text, name, "DataA", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "DataB", 0);
    write_pin(text, "Add_Sub", select_net.c_str());
    word(text, " Cin=-");
    write_output_pins(opi_outputs(instance), text, name, adder_result_port(), w, "Cout", 0);
    word(text, " Overflow=+");
    end_line(text);
    return 1;
}

int write_lpm_mult(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    // Each operand keeps its own width here, unlike the adders, which use the wider one for both.
    // Top bits 7 and 3 give widths 8 and 4.
    int width_a = 1 + operand_top_bit(opi_first_inputs(instance));
    int width_b = 1 + operand_top_bit(opi_second_inputs(instance));
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "DataA");
    write_input_buffers(opi_second_inputs(instance), text, name, "DataB");
    // The product width is the number of used outputs and goes to the buffers, the pins and the
    // width attribute alike. An 8 by 4 multiplier with all 12 product bits used gets 12.
    int used = count_used(opi_outputs(instance));
    write_output_buffers(opi_outputs(instance), text, name, multiplier_result_port(), used, nullptr, 0, nullptr);
    if (either_setting()) {
        type_attribute(text, "LPM_MULT");
        attrib(text, "LPM_REPRESENTATION", 1, "UNSIGNED");
        // The Sum input stays without a net below, but under this setting its width is still
        // written, set equal to that of operand A.
        if (width_of_sum_setting())
            attrib(text, "LPM_WIDTHS", 2, std::to_string(width_a));
        attrib(text, "LPM_WIDTHA", 2, std::to_string(width_a));
        attrib(text, "LPM_WIDTHB", 2, std::to_string(width_b));
        attrib(text, "LPM_WIDTHP", 2, std::to_string(used));
    } else {
        attrib(text, "REPRESENTATION", 1, "UNSIGNED");
        attrib(text, "WIDTHA", 2, std::to_string(width_a));
        attrib(text, "WIDTHB", 2, std::to_string(width_b));
        attrib(text, "WIDTHP", 2, std::to_string(used));
    }
    word(text, std::string(".pmacro LPM_MULT ") + name);
    write_input_pins(opi_first_inputs(instance), text, name, "DataA", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "DataB", 0);
    word(text, " Sum=-");
    write_output_pins(opi_outputs(instance), text, name, multiplier_result_port(), used, nullptr, 0);
    end_line(text);
    return 1;
}

int write_lpm_compare(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "DataA");
    write_input_buffers(opi_second_inputs(instance), text, name, "DataB");
    // Each call takes the head of the reversed output list, so the order GT, EQ, LT is fixed. The
    // instance is without these outputs until they are appended again at the end.
    vhdl_node_t *gt = take_connections(&opi_outputs(instance), 1, 0);
    vhdl_node_t *eq = take_connections(&opi_outputs(instance), 1, 0);
    vhdl_node_t *lt = take_connections(&opi_outputs(instance), 1, 0);
    write_output_buffers(gt, text, name, "AGB", 0, nullptr, 0, nullptr);
    // An inequality's EQ output is the inverse of the module's AEB.
    write_output_buffers(eq, text, name, "AEB", 0, nullptr, opi_is(instance, "_NEQ_") ? 2 : 0, nullptr);
    write_output_buffers(lt, text, name, "ALB", 0, nullptr, 0, nullptr);
    type_attribute(text, "LPM_COMPARE");
    representation_and_width(text, count_used(opi_first_inputs(instance)));
    word(text, std::string(".pmacro LPM_COMPARE ") + name);
    write_input_pins(opi_first_inputs(instance), text, name, "DataA", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "DataB", 0);
    compare_pin(text, lt, name, "ALB");
    compare_pin(text, eq, name, "AEB");
    compare_pin(text, gt, name, "AGB");
    if (either_setting())
        word(text, " ANEB=+ AGEB=+ ALEB=+");
    end_line(text);
    // Rebuilds the list in the order the outputs were taken, with any remaining connections last,
    // so that the instance owns all of them again.
    vhdl_node_t *rest = opi_outputs(instance);
    opi_outputs(instance) = nullptr;
    for (vhdl_node_t *c : {gt, eq, lt, rest})
        if (c)
            append_connections(&opi_outputs(instance), c);
    return 1;
}

int write_lpm_counter(vhdl_node_t *instance, text_buffer_t *text, const char *name, bool hinted)
{
    bool down = opi_is(instance, "_DEC_");
    reverse_connections(instance);
    register_nets_t nets = register_nets(instance);
    bool load = !nets.load.empty();
    if (load)
        write_input_buffers(opi_first_inputs(instance), text, name, "Data");
    int used = count_used(opi_outputs(instance));
    write_output_buffers(opi_outputs(instance), text, name, "Q", used, nullptr, 0, nullptr);

    // Copies, because constants may be put in their place below while nets keeps what the register
    // really has.
    std::string enable = nets.clock_enable, up_down = nets.up_down;
    // Must be read before the constants are filled in. A hinted down counter gets a constant 0 as
    // up_down; tested afterwards, it would look like a counter of both directions and be written
    // as UPDOWN instead of DOWN.
    bool counts_both_ways = !up_down.empty();
    if (hinted && enable.empty())
        enable = constant_net(text, 1);
    // Counting down needs a 0 on UpDown in both forms. Counting up gets an explicit 1 only in the
    // hinted form and otherwise leaves the pin without a net.
    if (up_down.empty() && down)
        up_down = constant_net(text, 0);
    else if (up_down.empty() && hinted)
        up_down = constant_net(text, 1);

    char letter = kind_letter(instance);
    if (letter != 'A' && letter != 'S' && letter != 'U')
        vhdl_internal("in lpm counter", instance);
    if (!hinted && letter != 'U') {
        // For the letter 'A' and digits 0000 the Vantis setting gives LPM_AVALUE with B0000, the
        // Altera setting LPM_AVALUE with 0000, and neither gives AVALUE with 0000. Vantis is
        // tested first and wins if both are set.
        std::string digits = initial_digits(instance);
        const char *attribute = letter == 'A' ? "AVALUE" : "SVALUE";
        if (vantis_setting())
            attrib(text, (std::string("LPM_") + attribute).c_str(), 3, "B" + digits);
        else if (altera_setting())
            attrib(text, (std::string("LPM_") + attribute).c_str(), 3, digits);
        else
            attrib(text, attribute, 3, digits);
    }
    type_attribute(text, "LPM_COUNTER");
    if (hinted)
        attrib(text, "DIRECTION", 1, counts_both_ways ? "UPDOWN" : down ? "DOWN" : "UP");
    representation_and_width(text, used);
    register_attributes(instance, text);

    // The register has one set/reset net, so at most one of these two is filled; with 'U' both
    // stay empty.
    std::string control_a = letter == 'A' ? nets.set_reset : std::string();
    std::string control_s = letter == 'S' ? nets.set_reset : std::string();
    word(text, std::string(".pmacro LPM_COUNTER ") + name);
    if (load)
        write_input_pins(opi_first_inputs(instance), text, name, "Data", 0);
    else
        word(text, " Data=-");
    write_pin(text, "Clock", nets.clock.c_str());
    write_pin(text, either_setting() ? "Clk_En" : "Enable", enable.c_str());
    if (either_setting())
        word(text, " Cnt_En=-");
    write_pin(text, "UpDown", up_down.c_str());
    // The asynchronous control goes to a different pin in each form: Aclr when hinted, Aset for
    // Vantis, Aconst otherwise. The other asynchronous pins are still listed, without a net.
    if (hinted) {
        word(text, " Aset=-");
        if (!control_a.empty())
            write_pin(text, "Aclr", control_a.c_str());
        else
            word(text, " Aclr=- ");
        word(text, " Aload=- Aconst=-");
    } else if (vantis_setting()) {
        write_pin(text, "Aset", control_a.c_str());
        word(text, " Aclr=- Aload=-");
    } else {
        word(text, " Aset=- Aclr=- Aload=-");
        if (!control_a.empty())
            write_pin(text, "Aconst", control_a.c_str());
        else
            word(text, " Aconst=- ");
    }
    // The synchronous control likewise goes to Sset for Vantis and to Sconst in the other unhinted
    // forms, where the value to be loaded comes from the SVALUE attribute.
    if (vantis_setting()) {
        write_pin(text, "Sset", control_s.c_str());
        word(text, " Sclr=-");
        write_pin(text, "Sload", nets.load.c_str());
    } else {
        word(text, " Sset=- Sclr=-");
        write_pin(text, "Sload", nets.load.c_str());
        write_pin(text, "Sconst", hinted ? "" : control_s.c_str());
    }
    word(text, " TestEnab=- TestIn=- TestOut=+");
    write_output_pins(opi_outputs(instance), text, name, "Q", used, nullptr, 0);
    word(text, " Eq=+");
    end_line(text);
    return 1;
}

// Adders of style 780: a subtraction is an addition of the inverted
// operand, the direction of an adder/subtractor reaching B through an
// exclusive-or and the carry in through its inverse.
int write_hinted_add_sub(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool select = opi_is(instance, "_ADS_");
    bool subtract = opi_is(instance, "_SUB_");
    int w = operand_width(instance);
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "DataA");
    std::string select_net, inverted;
    // With the select at 1, inverted is 0, so DataB is B and the carry in is 0: A + B. With the
    // select at 0, DataB is the complement and the carry in is 1: for four bits, 5 - 3 becomes 5 +
    // 12 + 1 = 18, which is 2 with a carry out.
    if (select) {
        select_net = named_net(opi_control(instance));
        inverted = inverted_named_net(opi_control(instance));
        for (vhdl_node_t *c : used_connections(opi_second_inputs(instance))) {
            // The bit number for the DataB net comes from the formal, so a connection whose formal
            // is absent or not a KIND_STATE node gets no gate.
            vhdl_node_t *f = input_formal(c);
            if (!f || f->kind != KIND_STATE)
                continue;
            // The two cover rows are 1 when the inputs differ, an exclusive-or. These gates drive
            // the DataB nets themselves, which is why write_input_buffers is not called for B in
            // this branch.
            line(text, ".names " + formal_net(f) + " " + inverted + " " + local_net(name, "DataB", ref_bit(f)));
            line(text, "10 1");
            line(text, "01 1");
        }
    } else {
        write_input_buffers(opi_second_inputs(instance), text, name, "DataB");
    }
    write_output_buffers(opi_outputs(instance), text, name, "Sum", w, "Cout", subtract ? 1 : 0,
                         select ? select_net.c_str() : nullptr);
    attrib(text, "LPMTYPE", 1, "LPM_ADD_SUB");
    attrib(text, "LPM_HINT", 1, subtract ? "FSUB" : "FADD");
    attrib(text, "WIDTH", 2, std::to_string(w));
    word(text, std::string(".pmacro LPM_ADD_SUB ") + name);
    // Cin is listed only for an adder/subtractor; for the other two kinds the pin is not mentioned
    // at all.
    if (select)
        write_pin(text, "Cin", inverted.c_str());
    write_input_pins(opi_first_inputs(instance), text, name, "DataA", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "DataB", 0);
    write_output_pins(opi_outputs(instance), text, name, "Sum", w, "Cout", 0);
    end_line(text);
    return 1;
}

bool is_adder(vhdl_node_t *i) { return opi_is(i, "_ADD_") || opi_is(i, "_ADS_") || opi_is(i, "_SUB_"); }

bool is_comparison(vhdl_node_t *i)
{
    return opi_is(i, "_EQL_") || opi_is(i, "_NEQ_") || opi_is(i, "_GTR_") || opi_is(i, "_LSS_") || opi_is(i, "_MAG_");
}

bool is_counter(vhdl_node_t *i) { return opi_is(i, "_INC_") || opi_is(i, "_DEC_"); }

} // namespace

int write_lpm_module(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    if (is_adder(instance))
        return write_lpm_add_sub(instance, text, name, false);
    if (opi_is(instance, "_MUL_"))
        return write_lpm_mult(instance, text, name);
    if (is_comparison(instance))
        return write_lpm_compare(instance, text, name);
    if (is_counter(instance))
        return write_lpm_counter(instance, text, name, false);
    return 0;
}

// Uses the directed adders. Counters are not accepted here and return 0.
int write_lpm_module_782(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    if (is_adder(instance))
        return write_lpm_add_sub(instance, text, name, true);
    if (opi_is(instance, "_MUL_"))
        return write_lpm_mult(instance, text, name);
    if (is_comparison(instance))
        return write_lpm_compare(instance, text, name);
    return 0;
}

// Accepts only adders and counters, both in their hinted form; multipliers and comparators return
// 0.
int write_lpm_module_780(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    if (is_adder(instance))
        return write_hinted_add_sub(instance, text, name);
    if (is_counter(instance))
        return write_lpm_counter(instance, text, name, true);
    return 0;
}
