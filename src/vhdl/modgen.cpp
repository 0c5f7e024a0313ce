// Module generators: dispatch by generator style and the pieces not built yet.
#include "vhdl/modgen.h"

#include "pending.h"

// Chooses a module generator from a style code and keeps the counter modgen_temp_net, which
// modgen_reset sets back to 0. write_generated_module only routes: instance, text and name go
// through unchanged and the generator's result comes straight back. The remaining functions each
// pass their own name to pending_not_built, and those with a result have no return statement after
// it, so they rely on that call not returning.
int modgen_temp_net = 0;

// Numbering starts again at 0, so this belongs between runs; a reset in the middle of one would
// let a number be used twice in the same text.
void modgen_reset() { modgen_temp_net = 0; }

// The style alone decides; the instance is not looked at here. A new style needs a case of its
// own, otherwise it ends in the default.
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
    // Both styles share one generator, which receives no style argument and so cannot tell them
    // apart by its parameters.
    case GENERATOR_LOGIBLOX_BARE:
        return write_logiblox_module(instance, text, name);
    // An unknown style is no error: the result is 0 and nothing has been added to the text.
    default:
        return 0;
    }
}

void trim_operator_widths(vhdl_node_t *) { pending_not_built("trim_operator_widths"); }
int operand_top_bit(vhdl_node_t *) { pending_not_built("operand_top_bit"); }
int common_top_bit(vhdl_node_t *, vhdl_node_t *) { pending_not_built("common_top_bit"); }
int count_used(vhdl_node_t *) { pending_not_built("count_used"); }
void reverse_connections(vhdl_node_t *) { pending_not_built("reverse_connections"); }
void write_input_buffers(vhdl_node_t *, text_buffer_t *, const char *, const char *)
{
    pending_not_built("write_input_buffers");
}
void write_input_pins(vhdl_node_t *, text_buffer_t *, const char *, const char *, int)
{
    pending_not_built("write_input_pins");
}
void write_pin(text_buffer_t *, const char *, const char *) { pending_not_built("write_pin"); }
void write_output_buffers(vhdl_node_t *, text_buffer_t *, const char *, const char *, int, const char *, int,
                          const char *)
{
    pending_not_built("write_output_buffers");
}
void write_output_pins(vhdl_node_t *, text_buffer_t *, const char *, const char *, int, const char *, int)
{
    pending_not_built("write_output_pins");
}
vhdl_node_t *take_connections(vhdl_node_t **, int, int) { pending_not_built("take_connections"); }
int write_logiblox_module(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_logiblox_module"); }
int write_lpm_module(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_lpm_module"); }
int write_lpm_module_782(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_lpm_module_782"); }
int write_lpm_module_780(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_lpm_module_780"); }
int write_fixed_macro(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_fixed_macro"); }
int write_slice_macro(vhdl_node_t *, text_buffer_t *, const char *) { pending_not_built("write_slice_macro"); }
