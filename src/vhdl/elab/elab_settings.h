// The target settings of the elaborator (register inference, multiplexer
// inference, instance port drivers, module generators), stored for
// elaboration to read.
#ifndef TARNVEL_VHDL_ELAB_ELAB_SETTINGS_H
#define TARNVEL_VHDL_ELAB_ELAB_SETTINGS_H

extern int elab_ff_set_reset_rework;
extern int elab_latch_set_reset_rework;
extern int elab_clock_level_without_event;
extern int elab_convert_th_to_tl;
extern int elab_convert_tl_to_th;
extern int elab_convert_ah_to_al;
extern int elab_port_driver_option;
extern int elab_generator_style;
extern int elab_counter_clock_enable;
extern int elab_lpm_flag1;
extern int elab_lpm_flag2;
extern int elab_lpm_flag3;
void set_register_options(int ff_set_reset_rework, int latch_set_reset_rework, int clock_level_without_event,
                          int convert_th_to_tl, int convert_tl_to_th, int convert_ah_to_al);
void set_mux_inference(int flag);
// A non-zero flag switches the option on; zero leaves it as it is.
void set_port_driver_option(int flag);
void set_generator_options(int style, int ff_rework, int altera, int vantis_motorola_atmel, int altera2);
void elab_settings_reset();

#endif
