// LogiBlox module generators: ADD_SUB, arrays of ADD_SUB for multipliers,
// COMPARE, COUNTER and ACCUM, with their attributes (style 776) or bare
// (style 778).
#include <string>

#include "vhdl/ir/messages.h"
#include "vhdl/modgen/modgen_internal.h"

using namespace modgen;

namespace {

// Writes one operator instance as netlist text and returns 1, or returns 0 when its kind has no
// generator here. write_logiblox_module at the end picks the generator from the kind field in the
// instance's model name. Apart from the array multiplier, the generators reverse the connection
// lists, write buffers between the actual nets and local nets named after the instance, and finish
// with one .pmacro line whose pins name those local nets. That line grows word by word until
// end_line(), so constant nets and attributes, being lines of their own, must come before it.
// with_attributes() decides the style throughout.
bool with_attributes() { return elab().settings.generator_style != GENERATOR_LOGIBLOX_BARE; }

void logiblox_header(text_buffer_t *text, const char *module)
{
    attrib(text, "DEF", 1, "LogiBlox");
    attrib(text, "MODTYPE", 1, module);
}

// Describes the macro that comes next in the text, so a caller with several macros repeats it
// before each one, as the multiplier does for its rows.
void add_sub_attributes(text_buffer_t *text, int width, const char *optype)
{
    logiblox_header(text, "ADD_SUB");
    attrib(text, "BUS_WIDTH", 2, std::to_string(width));
    attrib(text, "OPTYPE", 1, optype);
    attrib(text, "REGISTERED", 1, "NONE");
    attrib(text, "STYLE", 1, "MAX_SPEED");
}

// The port name becomes part of the local net that joins the output buffers to the macro's pins,
// so both calls must be given the same spelling; taking it from here keeps them equal.
const char *sum_port() { return with_attributes() ? "SUM" : "FUNC"; }

int write_add_sub(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool select = opi_is(instance, "_ADS_");
    bool subtract = opi_is(instance, "_SUB_");
    int w = operand_width(instance);
    // The net for the ADD_SUB pin. An adder/subtractor uses its control expression; a plain
    // subtraction needs a constant 0 only in the bare style, because otherwise OPTYPE already says
    // SUB. A plain addition leaves the name empty. constant_net writes to the text, so it has to
    // run before the .pmacro line is begun.
    std::string select_net;
    if (select)
        select_net = named_net(opi_control(instance));
    else if (subtract && !with_attributes())
        select_net = constant_net(text, 0);

    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    write_input_buffers(opi_second_inputs(instance), text, name, "B");
    write_output_buffers(opi_outputs(instance), text, name, sum_port(), w, "C_OUT", subtract ? 1 : 0,
                         select ? select_net.c_str() : nullptr);
    if (with_attributes())
        add_sub_attributes(text, w, subtract ? "SUB" : select ? "ADD_SUB" : "ADD");

    // In the pin list "=-" introduces the net of an input and "=+" that of an output. Nothing
    // after the sign leaves the pin without a net, as for C_IN and OVFL here.
    word(text, std::string(".pmacro ADD_SUB ") + name);
    write_input_pins(opi_first_inputs(instance), text, name, "A", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "B", 0);
    write_pin(text, "ADD_SUB", select_net.c_str());
    word(text, " C_IN=-");
    write_output_pins(opi_outputs(instance), text, name, sum_port(), w, "C_OUT", 0);
    word(text, " OVFL=+");
    end_line(text);
    return 1;
}

// Rows of ADD_SUB modules: row j adds the partial product of b<j> to the
// upper bits of the row before; every row's lowest bit is a product bit.
int write_array_multiplier(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    // n is the top bit of the wider operand, not the width. Traced for 3 times 3, with n = 1: row
    // 0 gives s0<0> = 1 and t0 = 01; row 1 adds g1 = 11 to t0 and gets s1 = 100. The product bits
    // are then z0 = s0<0> = 1, z1 = s1<0> = 0, z2 = s1<1> = 0 and z3 = s1<2> = 1, which is 9.
    int n = operand_width(instance) - 1;
    std::string a = local_net(name, "/a"), b = local_net(name, "/b"), g = local_net(name, "/g"),
                t = local_net(name, "/t"), s = local_net(name, "/s"), z = local_net(name, "/z");
    auto bit = [](const std::string &net, int i) { return net + "<" + std::to_string(i) + ">"; };
    auto row_bit = [](const std::string &net, int row, int i) {
        return net + std::to_string(row) + "<" + std::to_string(i) + ">";
    };
    write_input_buffers(opi_first_inputs(instance), text, name, "/a");
    write_input_buffers(opi_second_inputs(instance), text, name, "/b");

    // Row 0 needs no adder: its partial product is a AND b<0>, the cover "11 1" being a two-input
    // AND. Bit 0 is finished at once, and the other bits go one place down into t0, ready to be
    // added to row 1.
    line(text, ".names " + bit(a, 0) + " " + b + "<0> " + row_bit(s, 0, 0));
    line(text, "11 1");
    for (int i = 1; i <= n; i++) {
        line(text, ".names " + bit(a, i) + " " + b + "<0> " + row_bit(t, 0, i - 1));
        line(text, "11 1");
    }
    // A .names without a cover is constant 0. It fills the top bit of t0, which has no carry from
    // an earlier row to hold.
    line(text, ".names " + row_bit(t, 0, n));

    for (int j = 1; j <= n; j++) {
        if (j > 1)
            loc_line(text, instance);
        for (int i = n; i >= 0; i--) {
            line(text, ".names " + bit(a, i) + " " + bit(b, j) + " " + row_bit(g, j, i));
            line(text, "11 1");
        }
        if (with_attributes())
            add_sub_attributes(text, n + 1, "ADD");
        // Every row is a macro of its own and needs its own instance name, so each takes the next
        // number from the counter kept in elab().
        word(text, std::string(".pmacro ADD_SUB ") + name + "_" + std::to_string(elab().modgen_temp_net++));
        for (int i = n; i >= 0; i--)
            word(text, " A<" + std::to_string(i) + ">=-" + row_bit(g, j, i));
        for (int i = n; i >= 0; i--)
            word(text, " B<" + std::to_string(i) + ">=-" + row_bit(t, j - 1, i));
        word(text, " ADD_SUB=- C_IN=-");
        for (int i = n; i >= 0; i--)
            word(text, " " + std::string(sum_port()) + "<" + std::to_string(i) + ">=+" + row_bit(s, j, i));
        // The carry out is kept as bit n + 1 of the row's sum. The shift below moves it to the top
        // bit of t, so no row loses its overflow.
        word(text, " C_OUT=+" + row_bit(s, j, n + 1));
        word(text, " OVFL=+");
        end_line(text);
        for (int i = n; i >= 0; i--) {
            line(text, ".names " + row_bit(s, j, i + 1) + " " + row_bit(t, j, i));
            line(text, "1 1");
        }
    }

    for (int j = 0; j <= n; j++) {
        line(text, ".names " + row_bit(s, j, 0) + " " + bit(z, j));
        line(text, "1 1");
    }
    if (n == 0) {
        // A one-bit product has no adder row: its upper bit is 0.
        line(text, ".names " + bit(z, 1));
    } else {
        // The last row has no successor to shift into, so its bits 1 to n + 1 are the upper half
        // of the product. With n = 3 they become z<4> to z<7>, after z<0> to z<3> from the lowest
        // bits of the rows.
        for (int k = 1; k <= n + 1; k++) {
            line(text, ".names " + row_bit(s, n, k) + " " + bit(z, n + k));
            line(text, "1 1");
        }
    }
    write_output_buffers(opi_outputs(instance), text, name, "/z", 0, nullptr, 0, nullptr);
    return 1;
}

// The comparison outputs, top first once reversed: GT, EQ, LT.
struct compare_outputs_t {
    vhdl_node_t *gt = nullptr, *eq = nullptr, *lt = nullptr;
};

compare_outputs_t take_compare_outputs(vhdl_node_t *instance)
{
    // Each call detaches the connection at the head of the list, so the three must run in this
    // order and only after reverse_connections. Until put_back_compare_outputs runs, the
    // instance's output list lacks them.
    compare_outputs_t o;
    o.gt = take_connections(&opi_outputs(instance), 1, 0);
    o.eq = take_connections(&opi_outputs(instance), 1, 0);
    o.lt = take_connections(&opi_outputs(instance), 1, 0);
    return o;
}

void put_back_compare_outputs(vhdl_node_t *instance, compare_outputs_t &o)
{
    // Whatever was left in the list goes after the three, which restores the order they were taken
    // from. A null entry is skipped.
    vhdl_node_t *rest = opi_outputs(instance);
    opi_outputs(instance) = nullptr;
    for (vhdl_node_t *c : {o.gt, o.eq, o.lt, rest})
        if (c)
            append_connections(&opi_outputs(instance), c);
}

int write_compare(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    write_input_buffers(opi_second_inputs(instance), text, name, "B");
    compare_outputs_t o = take_compare_outputs(instance);
    // An inequality's EQ output is the inverse of the module's A_EQ_B.
    int eq_kind = opi_is(instance, "_NEQ_") ? 2 : 0;
    write_output_buffers(o.gt, text, name, "A_GT_B", 0, nullptr, 0, nullptr);
    write_output_buffers(o.eq, text, name, "A_EQ_B", 0, nullptr, eq_kind, nullptr);
    write_output_buffers(o.lt, text, name, "A_LT_B", 0, nullptr, 0, nullptr);
    if (with_attributes()) {
        logiblox_header(text, "COMPARE");
        // The width is the number of used bits of the first operand, not operand_width(), which
        // looks at the top bits of both.
        attrib(text, "BUS_WIDTH", 2, std::to_string(count_used(opi_first_inputs(instance))));
        attrib(text, "ENCODING", 1, "UNSIGNED");
        attrib(text, "STYLE", 1, "MAX_SPEED");
    }
    word(text, std::string(".pmacro COMPARE ") + name);
    write_input_pins(opi_first_inputs(instance), text, name, "A", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "B", 0);
    compare_pin(text, o.eq, name, "A_EQ_B");
    word(text, " A_NE_B=+");
    compare_pin(text, o.lt, name, "A_LT_B");
    compare_pin(text, o.gt, name, "A_GT_B");
    word(text, " A_LE_B=+");
    word(text, " A_GE_B=+");
    end_line(text);
    put_back_compare_outputs(instance, o);
    return 1;
}

// The initial value attribute of a counter or accumulator by its kind
// letter; 'A' and 'S' also name the control pin the set/reset drives.
char initial_value_attribute(vhdl_node_t *instance, text_buffer_t *text)
{
    // For "_INC_A_0000" this writes ASYNC_VAL with the digits 0000 and returns 'A', which the
    // caller passes on to set_reset_pins. 'U' has no initial value to write.
    char letter = kind_letter(instance);
    switch (letter) {
    case 'A': attrib(text, "ASYNC_VAL", 3, initial_digits(instance)); break;
    case 'S': attrib(text, "SYNC_VAL", 3, initial_digits(instance)); break;
    case 'U': break;
    default: vhdl_internal("in xblox counter", instance);
    }
    return letter;
}

void set_reset_pins(text_buffer_t *text, char letter, const std::string &control)
{
    // One register control serves both pins, so at most one of them gets it; with 'U' both names
    // are empty.
    write_pin(text, "ASYNC_CTRL", letter == 'A' ? control.c_str() : "");
    write_pin(text, "SYNC_CTRL", letter == 'S' ? control.c_str() : "");
}

int write_counter(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool down = opi_is(instance, "_DEC_");
    reverse_connections(instance);
    register_nets_t nets = register_nets(instance);
    // A load net in the register descriptor is what makes the counter loadable. Without one the
    // first operand gets neither buffers nor pins, and D_IN is left without a net.
    bool load = !nets.load.empty();
    if (load)
        write_input_buffers(opi_first_inputs(instance), text, name, "D_IN");
    write_output_buffers(opi_outputs(instance), text, name, "Q_OUT", count_used(opi_outputs(instance)), nullptr, 0,
                         nullptr);
    std::string up_down = nets.up_down;
    if (with_attributes()) {
        logiblox_header(text, "COUNTER");
        attrib(text, "BUS_WIDTH", 2, std::to_string(count_used(opi_outputs(instance))));
        attrib(text, "OPTYPE", 1, !up_down.empty() ? "UP_DOWN" : down ? "DOWN" : "UP");
        attrib(text, "ENCODING", 1, "BINARY");
        attrib(text, "STYLE", 1, "MAX_SPEED");
    } else if (down && up_down.empty()) {
        // Without OPTYPE the direction can only be told through the UP_DN pin, so a counter that
        // only counts down ties it to 0. A real up/down control takes precedence over the _DEC_
        // kind.
        up_down = constant_net(text, 0);
    }
    char letter = initial_value_attribute(instance, text);
    register_attributes(instance, text);

    word(text, std::string(".pmacro COUNTER ") + name);
    if (load)
        write_input_pins(opi_first_inputs(instance), text, name, "D_IN", 0);
    else
        word(text, " D_IN=-");
    write_pin(text, "CLOCK", nets.clock.c_str());
    write_pin(text, "LOAD", nets.load.c_str());
    write_pin(text, "UP_DN", up_down.c_str());
    set_reset_pins(text, letter, nets.set_reset);
    write_pin(text, "CLK_EN", nets.clock_enable.c_str());
    write_output_pins(opi_outputs(instance), text, name, "Q_OUT", count_used(opi_outputs(instance)), nullptr, 0);
    word(text, " TERM_CNT=+");
    end_line(text);
    return 1;
}

int write_accumulator(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool subtract = opi_is(instance, "_ACS_");
    int w = operand_width(instance);
    // As in write_add_sub, only a bare subtraction needs the constant on ADD_SUB; with attributes
    // OPTYPE carries the direction.
    std::string direction;
    if (subtract && !with_attributes())
        direction = constant_net(text, 0);
    reverse_connections(instance);
    register_nets_t nets = register_nets(instance);
    // The addend is the operand other than the register loop; counter
    // inference leaves it first.
    vhdl_node_t *addend = opi_first_inputs(instance);
    write_input_buffers(addend, text, name, "B");
    write_output_buffers(opi_outputs(instance), text, name, "Q_OUT", w, "C_OUT", subtract ? 1 : 0, nullptr);
    char letter = initial_value_attribute(instance, text);
    if (with_attributes()) {
        logiblox_header(text, "ACCUM");
        attrib(text, "BUS_WIDTH", 2, std::to_string(w));
        attrib(text, "OPTYPE", 1, subtract ? "SUB" : "ADD");
        attrib(text, "REGISTERED", 1, "Q");
        attrib(text, "ENCODING", 1, "UNSIGNED");
        attrib(text, "STYLE", 1, "MAX_SPEED");
    }
    register_attributes(instance, text);

    word(text, std::string(".pmacro ACCUM ") + name);
    write_input_pins(addend, text, name, "B", 0);
    write_pin(text, "CLOCK", nets.clock.c_str());
    write_pin(text, "ADD_SUB", direction.c_str());
    word(text, " C_IN=-");
    write_pin(text, "LOAD", nets.load.c_str());
    write_pin(text, "CLK_EN", nets.clock_enable.c_str());
    set_reset_pins(text, letter, nets.set_reset);
    write_output_pins(opi_outputs(instance), text, name, "Q_OUT", w, "C_OUT", 0);
    word(text, " OVFL=+");
    end_line(text);
    return 1;
}

} // namespace

int write_logiblox_module(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    // The order of the tests does not matter as long as a model name holds one kind field.
    // Equality and inequality are taken only in the bare style; with attributes they return 0 with
    // nothing written, as does an unknown kind.
    if (opi_is(instance, "_ADD_") || opi_is(instance, "_ADS_") || opi_is(instance, "_SUB_"))
        return write_add_sub(instance, text, name);
    if (opi_is(instance, "_MUL_"))
        return write_array_multiplier(instance, text, name);
    if (opi_is(instance, "_GTR_") || opi_is(instance, "_LSS_") || opi_is(instance, "_MAG_") ||
        (!with_attributes() && (opi_is(instance, "_EQL_") || opi_is(instance, "_NEQ_"))))
        return write_compare(instance, text, name);
    if (opi_is(instance, "_INC_") || opi_is(instance, "_DEC_"))
        return write_counter(instance, text, name);
    if (opi_is(instance, "_ACA_") || opi_is(instance, "_ACS_"))
        return write_accumulator(instance, text, name);
    return 0;
}
