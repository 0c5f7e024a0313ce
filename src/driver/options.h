// Compile options: the command line, the "@" argument file, the options file
// "tarnvel.arg", the per-target defaults and the library directory.
#ifndef TARNVEL_DRIVER_OPTIONS_H
#define TARNVEL_DRIVER_OPTIONS_H

#include <cstdio>

#include "report/output_kinds.h"

struct library_file_t {
    char *name; // owned
    library_file_t *next;
};

struct library_alias_t {
    char *library;         // owned
    library_file_t *files; // in command-line order
    library_alias_t *next;
};

struct compile_options_t {
    int test_mode;
    int verbose;
    int output_kind;
    int first_file_index;
    int last_file_index;
    int pterm_limit;
    int sterm_limit;
    int ff_set_reset_rework;
    int latch_set_reset_rework;
    int clock_level_without_event;
    int analyze_only;
    int wrap_width;
    int invert_preset_latches;
    int invert_ff_sync_resets;
    int invert_ff_presets;
    int invert_latch_presets;
    int fold_sync_init;
    int reset_active_low;
    int preset_active_low;
    int convert_th_to_tl;
    int convert_tl_to_th;
    int convert_ah_to_al;
    int generator_style_code;
    int optimize_level;
    int window_exit_mode;
    int io_buffers;
    int lut_mode;
    int part_family;
    int clock_buffer_limit;
    int vendor_code;
    int mux_inference;
    int skip_tristate_check;
    int edif_optimize;
    char *output_file;     // "-" is standard output
    char *last_input_file;
    char *top_entity;
    char *top_architecture;
    char *device_part;
    FILE *log_file;
    library_alias_t *library_aliases;
};

// Sets every field to its value before option parsing.
void compile_options_defaults(compile_options_t *options);

// The argument array of the compile: the words of an "@" argument file when
// one is named, else argv itself. *new_argc receives the count.
char **expand_argument_file(int argc, char **argv, int *new_argc);
// Words of a file (blanks and newlines separate, double quotes group); element
// 0 is left null for the caller. *count is 1 plus the number of words.
// Null when the file holds more than argument_file_limit bytes.
char **split_words(FILE *stream, int *count);
const size_t argument_file_limit = 1 << 20;
void free_words(char **words, int count);

// Fills the record, parses the command line and "tarnvel.arg", prints the
// banner and the target line and applies the target defaults. Returns the
// library directory (new text).
char *init_compile_options(int argc, char **argv, compile_options_t *options,
                           const char *version, const char *date);
// The option loop; from_options_file is 0 for the command line, 1 for
// "tarnvel.arg".
void parse_command_options(int argc, char **argv, compile_options_t *options,
                           int from_options_file);
// The driver's option scanner (resets with next_command_option_reset).
int next_command_option(int argc, char **argv, const char *letters);
void next_command_option_reset();
extern int driver_optind;
extern const char *driver_optarg;

int lookup_vendor_code(const char *word);
int xilinx_family_code(const char *name, int *code);
int actel_family_code(const char *name, int *code);
int quicklogic_family_code(const char *name, int *code);
int vantis_family_code(const char *name, int *code);
void parse_part_option(compile_options_t *options, const char *text);
void parse_entity_option(compile_options_t *options, const char *text);
void add_library_alias(compile_options_t *options, int argc, char **argv);
void free_library_aliases(library_alias_t *list);

void apply_target_defaults(compile_options_t *options);
void apply_lattice_defaults(compile_options_t *options);
void apply_altera_defaults(compile_options_t *options);
void apply_actel_defaults(compile_options_t *options);
void apply_minc_defaults(compile_options_t *options);
void apply_vantis_defaults(compile_options_t *options);
void apply_lucent_defaults(compile_options_t *options);
void apply_motorola_defaults(compile_options_t *options);
void apply_quicklogic_defaults(compile_options_t *options);
void apply_atmel_defaults(compile_options_t *options);

// "Compiling for:" display name of the output kind and vendor, or null when
// the kind prints no target line.
const char *target_display_name(int output_kind, int vendor_code);
// Extension of the default output name ("" when the kind has none).
const char *output_kind_extension(int output_kind, int vendor_code);

void show_banner();
void show_target_line(const compile_options_t *options);
[[noreturn]] void show_usage();
// The About text (a new text; release it with banner_text_free).
char *banner_text();
void banner_text_free(char *text);

char *default_library_dir(const char *program_name);
char *library_dir_from_environment(const char *default_dir);
char *add_drive_prefix(const char *path);

void read_local_options_file(compile_options_t *options);
void set_log_file(FILE *stream);
FILE *current_log_file();

// Reads a decimal number; text that is no number reads as 0 and values out
// of the int range are clamped.
int parse_decimal(const char *text);

#endif
