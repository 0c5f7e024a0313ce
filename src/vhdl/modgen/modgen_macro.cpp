// Vendor macro generators: fixed-width adders, multipliers, comparators and
// counters (style 779), and chains of 4-bit and 1-bit slices (style 781).
#include <string>
#include <vector>

#include "vhdl/eval/evaluate.h"
#include "vhdl/modgen/modgen_internal.h"

using namespace modgen;

namespace {

// Maps instances onto named library macros in two ways. write_fixed_macro uses one macro for the
// whole instance, and where only certain widths are accepted its generator returns 0 before
// writing or reversing anything. write_slice_macro cuts adders and counters into slices, from bit
// 0 up, and links them by carry nets. In both, buffers and constant nets are written before the
// .macro line that uses them, since that line is put together from pieces until end_line().
// Connections detached for comparators and slices are appended to the instance again before
// returning.
bool is_adder(vhdl_node_t *i) { return opi_is(i, "_ADD_") || opi_is(i, "_ADS_") || opi_is(i, "_SUB_"); }
bool is_counter(vhdl_node_t *i) { return opi_is(i, "_INC_") || opi_is(i, "_DEC_"); }

// B through an exclusive-or with the inverted direction: an adder/
// subtractor adds B when the select is 1 and its complement when 0.
void write_selected_b(vhdl_node_t *instance, text_buffer_t *text, const char *name, const char *port,
                      const std::string &inverted)
{
    for (vhdl_node_t *c : used_connections(opi_second_inputs(instance))) {
        vhdl_node_t *f = input_formal(c);
        // The bit number in the net name is read from the formal, so a connection whose formal is
        // absent or not a KIND_STATE node is passed over.
        if (!f || f->kind != KIND_STATE)
            continue;
        // Drives the macro's B nets directly, taking the place of write_input_buffers for this
        // operand. The output is 1 when B and the inverted direction differ, so B passes unchanged
        // when inverted is 0 and complemented when it is 1.
        line(text, ".names " + formal_net(f) + " " + inverted + " " + local_net(name, port, ref_bit(f)));
        line(text, "10 1");
        line(text, "01 1");
    }
}

int fixed_adder(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool select = opi_is(instance, "_ADS_");
    bool subtract = opi_is(instance, "_SUB_");
    int w = operand_width(instance);
    const char *stem = subtract ? "SUBH" : select ? "ADDF" : "ADDH";
    std::string macro;
    // Widths 1 to 4, 8 and 16 have a macro, the last two with an A at the end: a 3-bit
    // adder/subtractor is ADDF3, an 8-bit subtraction SUBH8A. Any other width, such as 5, returns
    // 0 while the instance is still untouched.
    if (w >= 1 && w <= 4)
        macro = stem + std::to_string(w);
    else if (w == 8 || w == 16)
        macro = stem + std::to_string(w) + "A";
    else
        return 0;
    const char *carry = subtract ? "BO" : "CO";
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    std::string select_net, inverted;
    if (select) {
        select_net = named_net(opi_control(instance));
        inverted = inverted_named_net(opi_control(instance));
        write_selected_b(instance, text, name, "B", inverted);
    } else {
        write_input_buffers(opi_second_inputs(instance), text, name, "B");
    }
    write_output_buffers(opi_outputs(instance), text, name, "Z", w, carry, 0, select ? select_net.c_str() : nullptr);
    word(text, ".macro " + macro + " " + name);
    // The inverted select is also the carry in, which completes the two's complement when
    // subtracting. For four bits, 2 - 6 becomes 2 + 9 + 1 = 12, which is -4 modulo 16, with no
    // carry out.
    if (select)
        write_pin(text, "CI", inverted.c_str());
    write_input_pins(opi_first_inputs(instance), text, name, "A", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "B", 0);
    write_output_pins(opi_outputs(instance), text, name, "Z", w, carry, 0);
    end_line(text);
    return 1;
}

int fixed_multiplier(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    // operand_width() is the wider of the two operands, and it must be exactly 4. The check stands
    // before reverse_connections so that a refused instance keeps its list order.
    if (operand_width(instance) != 4)
        return 0;
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    write_input_buffers(opi_second_inputs(instance), text, name, "B");
    write_output_buffers(opi_outputs(instance), text, name, "Z", 4, nullptr, 0, nullptr);
    word(text, std::string(".macro MULT44 ") + name);
    write_input_pins(opi_first_inputs(instance), text, name, "A", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "B", 0);
    write_output_pins(opi_outputs(instance), text, name, "Z", 4, nullptr, 0);
    end_line(text);
    return 1;
}

int fixed_comparator(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    int w = operand_width(instance);
    // Refuses other widths before the lists are reversed or any text is written.
    if (w != 2 && w != 4 && w != 8)
        return 0;
    bool equality = opi_is(instance, "_EQL_") || opi_is(instance, "_NEQ_");
    // Equality and inequality share a macro, CMP4 for four bits, and differ only in how the EQ
    // output is buffered; the ordered comparisons use MAG4.
    std::string macro = (equality ? "CMP" : "MAG") + std::to_string(w);
    reverse_connections(instance);
    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    write_input_buffers(opi_second_inputs(instance), text, name, "B");
    // Takes the heads of the reversed list, so GT, EQ and LT must be detached in this order.
    vhdl_node_t *gt = take_connections(&opi_outputs(instance), 1, 0);
    vhdl_node_t *eq = take_connections(&opi_outputs(instance), 1, 0);
    vhdl_node_t *lt = take_connections(&opi_outputs(instance), 1, 0);
    write_output_buffers(gt, text, name, "GT", 0, nullptr, 0, nullptr);
    // An inequality's EQ output is the inverse of the macro's EQ.
    write_output_buffers(eq, text, name, "EQ", 0, nullptr, opi_is(instance, "_NEQ_") ? 2 : 0, nullptr);
    write_output_buffers(lt, text, name, "LT", 0, nullptr, 0, nullptr);
    std::string low, high;
    if (!equality) {
        // The cascade inputs of a single magnitude comparator: equal.
        low = constant_net(text, 0);
        high = constant_net(text, 1);
    }
    // The constants above had to be written first: once this line has been started, another line
    // in the text would break it apart.
    word(text, ".macro " + macro + " " + name);
    write_input_pins(opi_first_inputs(instance), text, name, "A", 0);
    write_input_pins(opi_second_inputs(instance), text, name, "B", 0);
    if (!equality)
        word(text, " LTI=-" + low + " EQI=-" + high + " GTI=-" + low);
    compare_pin(text, lt, name, "LT");
    compare_pin(text, eq, name, "EQ");
    compare_pin(text, gt, name, "GT");
    end_line(text);
    // Gives the detached outputs back in the order they were taken, followed by what was left in
    // the list.
    vhdl_node_t *rest = opi_outputs(instance);
    opi_outputs(instance) = nullptr;
    for (vhdl_node_t *c : {gt, eq, lt, rest})
        if (c)
            append_connections(&opi_outputs(instance), c);
    return 1;
}

// The pin sets of the counter macros.
enum { PINS_LOAD_16 = 1, PINS_LOAD = 2, PINS_PLAIN_16 = 3, PINS_PLAIN = 4, PINS_UP_DOWN = 5 };

int fixed_counter(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool down = opi_is(instance, "_DEC_");
    int w = count_used(opi_outputs(instance));
    // Both constants are made up front because the pins below use them as defaults for enable,
    // clear, load and carry in.
    std::string high = constant_net(text, 1);
    std::string low = constant_net(text, 0);
    reverse_connections(instance);

    // The macros count down when their direction pin is 1: the up/down
    // control (1 up) is written inverted.
    vhdl_node_t *d = register_descriptor(instance);
    vhdl_node_t *up_down = d ? register_reset(d) : nullptr;
    vhdl_node_t *inverted = nullptr;
    if (up_down) {
        // The control is cut off from its neighbours while it is copied, so that the copy holds
        // this expression alone; both pointers are then put back as they were.
        vhdl_node_t *saved_next = up_down->next, *saved_link = up_down->link;
        up_down->next = up_down->link = nullptr;
        inverted = node_logic_not(node_dup(up_down));
        up_down->next = saved_next;
        up_down->link = saved_link;
        set_register_reset(d, inverted);
    }
    // Must run while the inverted control sits in the descriptor, so that nets.up_down names the
    // inverted net. The result holds strings, so the original control can be restored and the
    // temporary disposed of right afterwards.
    register_nets_t nets = register_nets(instance);
    if (up_down) {
        set_register_reset(d, up_down);
        node_dispose(inverted);
    }
    bool load = !nets.load.empty();
    if (load)
        write_input_buffers(opi_first_inputs(instance), text, name, "D");
    write_output_buffers(opi_outputs(instance), text, name, "Q", w, nullptr, 0, nullptr);

    char first = down ? 'D' : 'U', second;
    int pins;
    if (up_down) {
        // A counter of both directions needs the macro with the direction
        // pin, whatever its load and set/reset.
        first = 'U';
        second = 'D';
        pins = PINS_UP_DOWN;
    } else if (load || kind_letter(instance) == 'S') {
        second = w == 16 ? '7' : '3';
        pins = w == 16 ? PINS_LOAD_16 : PINS_LOAD;
    } else if (w == 16) {
        second = '6';
        pins = PINS_PLAIN_16;
    } else {
        second = '2';
        pins = PINS_PLAIN;
    }
    register_attributes(instance, text);
    word(text, std::string(".macro CB") + first + second + std::to_string(w) + " " + name);

    std::string load_net = nets.load;
    if (load) {
        // A macro with load pins chosen for a counter that has no load still needs them driven:
        // all D bits and LD are tied to 0, so it never loads.
        write_input_pins(opi_first_inputs(instance), text, name, "D", 0);
    } else if (pins == PINS_LOAD_16 || pins == PINS_LOAD || pins == PINS_UP_DOWN) {
        for (int i = 0; i < w; i++)
            write_pin(text, ("D<" + std::to_string(i) + ">").c_str(), low.c_str());
        load_net = low;
    }
    // A missing enable becomes 1 and a missing clear 0, so the counter runs and is not cleared.
    // Both choices of each condition are named strings that live to the end of the function, so
    // the references stay valid.
    const std::string &enable = nets.clock_enable.empty() ? high : nets.clock_enable;
    const std::string &clear = nets.set_reset.empty() ? low : nets.set_reset;
    write_pin(text, "EN", enable.c_str());
    write_pin(text, "CLK", nets.clock.c_str());
    write_pin(text, "CD", clear.c_str());
    // Adds the pins that differ between the macros. PINS_PLAIN_16 falls to the default, as the
    // pins common to all of them are enough for it. Where there is a PS pin, it gets the same net
    // as CD.
    switch (pins) {
    case PINS_LOAD_16:
        write_pin(text, "CAI", high.c_str());
        write_pin(text, "LD", load_net.c_str());
        break;
    case PINS_LOAD:
        write_pin(text, "CAI", high.c_str());
        write_pin(text, "LD", load_net.c_str());
        write_pin(text, "PS", clear.c_str());
        break;
    case PINS_PLAIN:
        write_pin(text, "CAI", high.c_str());
        break;
    case PINS_UP_DOWN:
        write_pin(text, "CAI", high.c_str());
        write_pin(text, "LD", load_net.c_str());
        write_pin(text, "PS", clear.c_str());
        write_pin(text, "DNUP", nets.up_down.c_str());
        write_pin(text, "CS", low.c_str());
        break;
    default:
        break;
    }
    write_output_pins(opi_outputs(instance), text, name, "Q", w, nullptr, 0);
    word(text, " CAO=+");
    end_line(text);
    return 1;
}

// The carry of one slice reaches the next through a buffer to
// "<slice>_carry".
std::string chain_carry(text_buffer_t *text, const std::string &slice, const char *carry_port)
{
    // Call this only after the slice's line has been ended, since it writes lines of its own. For
    // slice "u/0" and port CO it joins u/0_CO to u/0_carry and returns the latter as the next
    // slice's carry in.
    std::string own = local_net(slice.c_str(), carry_port);
    std::string next = slice + "_carry";
    line(text, ".names " + own + " " + next);
    line(text, "1 1");
    return next;
}

int slice_adder(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool select = opi_is(instance, "_ADS_");
    bool subtract = opi_is(instance, "_SUB_");
    int n = operand_width(instance);
    const char *carry_out = subtract ? "BO" : select ? "BCO" : "CO";
    const char *carry_in = subtract ? "BI" : select ? "BCI" : "CI";
    const char *one_bit = subtract ? "SUB" : select ? "ADSU" : "ADD";
    const char *four_bit = subtract ? "FSUB4" : select ? "FADSU4" : "FADD4";

    write_input_buffers(opi_first_inputs(instance), text, name, "A");
    write_input_buffers(opi_second_inputs(instance), text, name, "B");
    std::string select_net;
    if (select)
        select_net = named_net(opi_control(instance));
    // The outputs are buffered top first, as the carry rule expects, and
    // sliced from bit 0 up.
    reverse_connections(instance);
    write_output_buffers(opi_outputs(instance), text, name, "S", n, carry_out, subtract ? 1 : 0,
                         select ? select_net.c_str() : nullptr);
    reverse_connections(instance);
    // Used outputs above the sum bits: the carry, when it is used.
    std::vector<vhdl_node_t *> used = used_connections(opi_outputs(instance));
    bool carry_used = false;
    for (vhdl_node_t *c : used)
        if (!output_is_scalar(c) && output_bit(c) >= n)
            carry_used = true;
    carry_used = carry_used && (int)used.size() > n;

    // The carry into the lowest slice: 0 to add, 1 to subtract, and the inverse of the select for
    // an adder/subtractor, which gives the same two values. Later slices replace it with the carry
    // from the slice before.
    std::string carry = select ? inverted_named_net(opi_control(instance)) : constant_net(text, subtract ? 1 : 0);

    // Has to be fetched before the lists are emptied below, because loc_node looks at the
    // instance's first operand binding.
    vhdl_node_t *location = loc_node(instance);
    vhdl_node_t *a = opi_first_inputs(instance), *b = opi_second_inputs(instance), *s = opi_outputs(instance);
    opi_first_inputs(instance) = opi_second_inputs(instance) = opi_outputs(instance) = nullptr;
    for (int first = 0; first < n;) {
        // Takes four bits while at least four remain, then single bits. A width of 6 gives a 4-bit
        // slice at bit 0 and one-bit slices at bits 4 and 5.
        int size = n - first >= 4 ? 4 : 1;
        bool last = first + size >= n;
        std::string slice = std::string(name) + "/" + std::to_string(first);
        if (first > 0)
            write_loc_line(text, location);
        // Works on the heads of the detached lists, which is why they must run from bit 0 up. Each
        // piece is appended to the instance after use, so the lists are rebuilt in the same order.
        vhdl_node_t *sa = take_connections(&a, size, 0);
        vhdl_node_t *sb = take_connections(&b, size, 0);
        vhdl_node_t *ss = take_connections(&s, size, 0);
        // A 4-bit slice passes its first bit as the offset, since the local nets are numbered over
        // the whole instance but the macro's pins only within the slice. A one-bit slice passes -1
        // instead.
        int offset = size == 4 ? first : -1;
        word(text, std::string(".macro ") + (size == 4 ? four_bit : one_bit) + " " + slice);
        if (select)
            write_pin(text, "CON", select_net.c_str());
        write_pin(text, carry_in, carry.c_str());
        write_input_pins(sa, text, name, "A", offset);
        write_input_pins(sb, text, name, "B", offset);
        write_output_pins(ss, text, name, "S", size, nullptr, offset);
        // The last carry goes to the net named after the whole instance, the one the output
        // buffers were set up for, or to no net when unused. Earlier carries get a net of their
        // own slice, which chain_carry picks up.
        if (last && carry_used)
            word(text, std::string(" ") + carry_out + "=+" + local_net(name, carry_out));
        else if (last)
            word(text, std::string(" ") + carry_out + "=+");
        else
            word(text, std::string(" ") + carry_out + "=+" + local_net(slice.c_str(), carry_out));
        end_line(text);
        if (!last)
            carry = chain_carry(text, slice, carry_out);
        append_connections(&opi_first_inputs(instance), sa);
        append_connections(&opi_second_inputs(instance), sb);
        append_connections(&opi_outputs(instance), ss);
        first += size;
    }
    // Connections beyond the slices, such as the carry output, are still in these lists and go
    // back at the end.
    append_connections(&opi_first_inputs(instance), a);
    append_connections(&opi_second_inputs(instance), b);
    append_connections(&opi_outputs(instance), s);
    return 1;
}

int slice_counter(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    bool down = opi_is(instance, "_DEC_");
    int w = count_used(opi_outputs(instance));
    std::string high = constant_net(text, 1);
    std::string low = constant_net(text, 0);
    register_nets_t nets = register_nets(instance);
    // Defaults that let the counter run: enabled, and never set or reset.
    std::string enable = nets.clock_enable.empty() ? high : nets.clock_enable;
    std::string set_reset = nets.set_reset.empty() ? low : nets.set_reset;
    bool both = !nets.up_down.empty();
    // The first carry in depends on the direction: the up/down net itself for a counter of both
    // directions, 0 for counting down and 1 for counting up.
    std::string carry = both ? nets.up_down : down ? low : high;
    write_output_buffers(opi_outputs(instance), text, name, "Q", w, nullptr, 0, nullptr);

    vhdl_node_t *d = register_descriptor(instance);
    int kind = d ? reg_set_reset_kind(d) : 0;
    char suffix = 'D';
    const char *set_reset_pin = "CD";
    // The kind of set/reset picks both a letter in the macro name and the control pin: PD for the
    // kinds that set to 1, CD otherwise. An up counter without a set/reset is CU4P3DX, a down
    // counter with a synchronous reset to 0 CD4P3IX.
    switch (kind) {
    case SR_SYNC_0: suffix = 'I'; break;
    case SR_SYNC_1: suffix = 'J'; set_reset_pin = "PD"; break;
    case SR_ASYNC_1: suffix = 'B'; set_reset_pin = "PD"; break;
    default: break;
    }
    std::string macro = std::string("C") + (both ? 'B' : down ? 'D' : 'U') + "4P3" + suffix + "X";

    vhdl_node_t *location = loc_node(instance);
    vhdl_node_t *q = opi_outputs(instance);
    opi_outputs(instance) = nullptr;
    // Slices always have four bits. With 6 used outputs there are two, the second holding bits 4
    // and 5, and its last two output positions have no connection from the list.
    for (int first = 0; first < w; first += 4) {
        bool last = first + 4 >= w;
        std::string slice = std::string(name) + "/" + std::to_string(first);
        if (first > 0)
            write_loc_line(text, location);
        // Repeated for each slice, ahead of its .macro line, because every slice is a macro with
        // registers of its own.
        register_attributes(instance, text);
        vhdl_node_t *sq = take_connections(&q, 4, 0);
        word(text, ".macro " + macro + " " + slice);
        if (both)
            write_pin(text, "CON", nets.up_down.c_str());
        write_pin(text, set_reset_pin, set_reset.c_str());
        write_pin(text, "SP", enable.c_str());
        write_pin(text, "CK", nets.clock.c_str());
        write_pin(text, "CI", carry.c_str());
        write_output_pins(sq, text, name, "Q", 4, nullptr, first);
        word(text, " CO=+" + (last ? std::string() : local_net(slice.c_str(), "CO")));
        end_line(text);
        // Written after end_line(), and not for the last slice, whose CO has no net to buffer.
        if (!last)
            carry = chain_carry(text, slice, "CO");
        append_connections(&opi_outputs(instance), sq);
    }
    append_connections(&opi_outputs(instance), q);
    return 1;
}

} // namespace

// A 0 can mean an unknown kind or, from the adder, multiplier and comparator generators, a width
// without a macro.
int write_fixed_macro(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    if (is_adder(instance))
        return fixed_adder(instance, text, name);
    if (opi_is(instance, "_MUL_"))
        return fixed_multiplier(instance, text, name);
    if (opi_is(instance, "_EQL_") || opi_is(instance, "_NEQ_") || opi_is(instance, "_GTR_") ||
        opi_is(instance, "_LSS_") || opi_is(instance, "_MAG_"))
        return fixed_comparator(instance, text, name);
    if (is_counter(instance))
        return fixed_counter(instance, text, name);
    return 0;
}

// Only adders and counters are sliced; multipliers and comparators return 0.
int write_slice_macro(vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    if (is_adder(instance))
        return slice_adder(instance, text, name);
    if (is_counter(instance))
        return slice_counter(instance, text, name);
    return 0;
}
