// Numbered diagnostics: message lines with locations, wrapping, routing to the
// transcript and the log file, the counts of errors, warnings and notes, the
// error limit and the error stop, phase times and internal errors.
#ifndef TARNVEL_REPORT_DIAGNOSTICS_H
#define TARNVEL_REPORT_DIAGNOSTICS_H

#include <cstdio>

#include "report/message_table.h"

// Where a message points: a source file's name and a line in it. A null file
// is no location (the message goes without one); the name is read only during
// the call. The front end makes these from its tree nodes (vhdl/ir/messages.h).
struct source_location_t {
    const char *file;
    int line;
};
inline constexpr source_location_t no_location = {nullptr, 0};

extern int error_count;
extern int warning_count;
extern int note_count;
extern int verbose;
extern int wrap_width;

// Number of errors after which analysis stops.
enum { ERROR_LIMIT = 10 };

// Format text of a message number; unknown numbers give "".
const char *message_text(int number);

// Never defined: a message_number made at compile time calls them to fail the
// compile, and the error names the fault.
void message_number_is_not_in_the_message_table();
void message_takes_another_count_of_texts();

// A message number checked when the program is compiled: it is in the table,
// and its format takes Texts "%s" texts. The reporters below take one of
// these for their number, so that a call passing more or fewer texts than its
// message shows fails to compile. It converts only from a constant; a number
// chosen at run time is written as a choice of checked numbers:
//   cond ? message_number<0>(604) : message_number<0>(605)
template <int Texts> struct message_number {
    int value;
    consteval message_number(int number) : value(number)
    {
        int count = message_text_count(number);
        if (count < 0)
            message_number_is_not_in_the_message_table();
        if (count != Texts)
            message_takes_another_count_of_texts();
    }
};

// Formats, wraps and routes one message (number 0: plain located line; 704:
// plain note text).
void emit_message(const char *text, source_location_t location, int number);
// The formatted and wrapped line emit_message would route (a new text owned by
// the caller, freed with free()); exposed for tests.
char *format_message_line(const char *text, source_location_t location, int number);
// Fills a message format ("%s" placeholders only) with the texts, applying the
// character-literal conversion to each. A new text, freed with free().
char *fill_message_format(const char *format, const char *a1, const char *a2, const char *a3);

void log_write(const char *text);
// A message starts a line of its own: a phase label still open on the
// transcript (shown) or in the log (logged) is ended first, and the phase's
// time then goes on a line of its own.
void begin_message_line(int shown, int logged);
// The line that ends the transcript of an interrupted compile.
void report_interrupted();
void show_text(const char *text, int right);
void show_and_log(const char *text, int right);
void report_text(const char *text);
// format is one of the program's own fixed formats, never user text.
void report_printf_s(const char *format, const char *text);
void report_printf_d(const char *format, int number);
void log_verbose(const char *text);

void report_numbered_error(int collect, message_number<0> number, source_location_t location);
void report_numbered_error_s(int collect, message_number<1> number, const char *text,
                             source_location_t location);
void report_numbered_error_ss(int collect, message_number<2> number, const char *text1, const char *text2,
                              source_location_t location);
void report_numbered_error_sss(int collect, message_number<3> number, const char *text1, const char *text2,
                               const char *text3, source_location_t location);
void report_fatal_error(int collect, message_number<0> number, source_location_t location);
void report_fatal_error_s(int collect, message_number<1> number, const char *text,
                          source_location_t location);
void report_fatal_error_ss(int collect, message_number<2> number, const char *text1, const char *text2,
                           source_location_t location);
void report_error_lines(const char *text, int count);
void report_collected_error();
[[noreturn]] void report_internal_error(const char *text, source_location_t location);
// The same at a file and line (no location when the file is null).
[[noreturn]] void report_internal_error_at(const char *text, const char *file, int line);
void report_assertion(const char *text, source_location_t location, int severity);
// The form the elaborator calls; the report flag does not change the output.
void report_assertion(const char *text, source_location_t location, int report_flag, int severity);
void report_warning(int defer, message_number<1> number, const char *text, source_location_t location);
void log_note_lines(const char *text);

int stop_if_errors();
void check_error_limit(int may_continue);
void report_counts();
// The start of a compile: the transcript's verbosity and wrap width, the log
// file, and whether the error stop names the user's guide (0 keeps the line
// off for the rest of the program).
void messages_init(int verbose_level, int wrap_columns, FILE *log_file, int users_guide);
void mark_phase_start();
void mark_subphase_start();
void report_phase_time();
void log_subphase_time();
void report_elapsed(long milliseconds);
void report_compile_time();
void end_phase();
void end_subphase();

void collect_buffer_reset();
void collect_buffer_append(const char *text);
const char *collect_buffer_text();
void collect_buffer_free();
int collect_mode_on();
int defer_mode_on();

[[noreturn]] void out_of_memory_exit(long size);
[[noreturn]] void disk_full_exit();

// The log file the diagnostics write to (set by set_log_file of options.h).
void diagnostics_set_log_file(FILE *stream);

// Returns every count, mode, flag and buffer to its start-up state (tests).
void diagnostics_reset();

#endif
