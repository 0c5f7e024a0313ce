// The elaborator's target settings: the driver hands them over before
// elaboration starts, and inference and the module generators read them.
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/lif.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/ir/front_state.h"

void set_register_options(int ff_set_reset_rework, int latch_set_reset_rework, int clock_level_without_event,
                          int convert_th_to_tl, int convert_tl_to_th, int convert_ah_to_al)
{
    elab().settings.ff_set_reset_rework = ff_set_reset_rework;
    elab().settings.latch_set_reset_rework = latch_set_reset_rework;
    elab().settings.clock_level_without_event = clock_level_without_event;
    elab().settings.convert_th_to_tl = convert_th_to_tl;
    elab().settings.convert_tl_to_th = convert_tl_to_th;
    elab().settings.convert_ah_to_al = convert_ah_to_al;
}

void set_mux_inference(int flag) { front().mux_inference = flag; }

// Only switched on: a compile never turns it off again.
void set_port_driver_option(int flag)
{
    if (flag)
        elab().settings.port_driver_option = 1;
}

void set_generator_options(int style, int ff_rework, int altera, int vantis_motorola_atmel, int altera2)
{
    elab().settings.generator_style = style;
    share_set_style(style);
    select_reserved_model_names(style);
    elab().settings.counter_clock_enable = ff_rework;
    elab().settings.lpm_flag1 = altera;
    elab().settings.lpm_flag2 = vantis_motorola_atmel;
    elab().settings.lpm_flag3 = altera2;
}
