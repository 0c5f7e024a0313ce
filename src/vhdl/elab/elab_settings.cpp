// The elaborator's target settings: the driver hands them over before
// elaboration starts, and inference and the module generators read them.
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/lif.h"
#include "vhdl/eval/lower_expand.h"

int elab_ff_set_reset_rework;
int elab_latch_set_reset_rework;
int elab_clock_level_without_event;
int elab_convert_th_to_tl;
int elab_convert_tl_to_th;
int elab_convert_ah_to_al;
int elab_port_driver_option;
int elab_generator_style;
int elab_counter_clock_enable;
int elab_lpm_flag1;
int elab_lpm_flag2;
int elab_lpm_flag3;

void set_register_options(int ff_set_reset_rework, int latch_set_reset_rework, int clock_level_without_event,
                          int convert_th_to_tl, int convert_tl_to_th, int convert_ah_to_al)
{
    elab_ff_set_reset_rework = ff_set_reset_rework;
    elab_latch_set_reset_rework = latch_set_reset_rework;
    elab_clock_level_without_event = clock_level_without_event;
    elab_convert_th_to_tl = convert_th_to_tl;
    elab_convert_tl_to_th = convert_tl_to_th;
    elab_convert_ah_to_al = convert_ah_to_al;
}

void set_mux_inference(int flag) { elab_mux_inference = flag; }

// Only switched on: a compile never turns it off again.
void set_port_driver_option(int flag)
{
    if (flag)
        elab_port_driver_option = 1;
}

void set_generator_options(int style, int ff_rework, int altera, int vantis_motorola_atmel, int altera2)
{
    elab_generator_style = style;
    share_set_style(style);
    select_reserved_model_names(style);
    elab_counter_clock_enable = ff_rework;
    elab_lpm_flag1 = altera;
    elab_lpm_flag2 = vantis_motorola_atmel;
    elab_lpm_flag3 = altera2;
}

void elab_settings_reset()
{
    elab_ff_set_reset_rework = elab_latch_set_reset_rework = elab_clock_level_without_event = 0;
    elab_convert_th_to_tl = elab_convert_tl_to_th = elab_convert_ah_to_al = 0;
    elab_mux_inference = elab_port_driver_option = 0;
    elab_generator_style = elab_counter_clock_enable = 0;
    share_set_style(0);
    elab_lpm_flag1 = elab_lpm_flag2 = elab_lpm_flag3 = 0;
}
