// The target settings of the elaborator (register inference, multiplexer
// inference, instance port drivers, module generators), stored for
// elaboration to read.
#ifndef TARNVEL_VHDL_ELAB_ELAB_SETTINGS_H
#define TARNVEL_VHDL_ELAB_ELAB_SETTINGS_H

// The settings of one compile, in the elaboration record (elab().settings).
struct elab_settings_t {
    int ff_set_reset_rework = 0;
    int latch_set_reset_rework = 0;
    int clock_level_without_event = 0;
    int convert_th_to_tl = 0;
    int convert_tl_to_th = 0;
    int convert_ah_to_al = 0;
    int port_driver_option = 0;
    int generator_style = 0;
    int counter_clock_enable = 0;
    int lpm_flag1 = 0;
    int lpm_flag2 = 0;
    int lpm_flag3 = 0;
    int share_style = 0; // the operator sharing's copy of the generator style
};

void set_register_options(int ff_set_reset_rework, int latch_set_reset_rework, int clock_level_without_event,
                          int convert_th_to_tl, int convert_tl_to_th, int convert_ah_to_al);
void set_mux_inference(int flag);
// A non-zero flag switches the option on; zero leaves it as it is.
void set_port_driver_option(int flag);
void set_generator_options(int style, int ff_rework, int altera, int vantis_motorola_atmel, int altera2);

#endif
