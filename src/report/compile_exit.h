// The single compile exit and the settings the compile driver publishes for
// the packages below it. Packages include this small header, never the flow.
#ifndef TARNVEL_REPORT_COMPILE_EXIT_H
#define TARNVEL_REPORT_COMPILE_EXIT_H

#include <cstdio>

#include "util/util.h"

// Thrown by finish_compile and caught only by the caller of run_compile;
// nothing on the way may catch it.
struct compile_exit_t {
    int code;               // 0 success, 1 error, 2 interrupted
    int close_window_after; // by the -x mode
};

// What the exit and the diagnostics must have done above them, in the flow,
// the front end and the window. The flow fills the table when it starts; an
// entry left null is skipped (show_text then writes the console directly).
struct report_hooks_t {
    void (*close_sources)();       // every source file the lexer holds open
    void (*free_front_end)();      // before a compile stopped by its errors ends
    int (*window_exit_mode)();     // the -x mode: 0 keep, 1 close unless errors, 2 close
    void (*close_log_file)();      // the log file, when one is open
    void (*yield)();               // the message pump: interrupts, the status timer
    void (*stop_status_timer)();
    void (*show_text)(const char *text, int right); // the transcript
    const char *(*help_file_path)(); // the user's guide, or null
    int (*output_is_staged)(FILE *stream); // written to a temporary name until the end
    int (*discard_staged_outputs)(int keep_log); // failures of removing the unfinished ones
    FILE *(*stage_side_file)(const char *path);  // create_output_file: the flow stages every output
    void (*close_staged_output)(FILE *stream);   // close_output_stream
    void (*free_compile_records)(); // the front end's and elaboration's records of the compile
    int (*elaborating)();           // 1 once elaboration has begun: an error stops the compile at once
};
extern report_hooks_t report_hooks;

// Ends the compile: closes the log, symbol and output files (deleting an
// output file still open), closes every open source file, frees the
// compile's records, shows "Finished." or "Error." and throws
// compile_exit_t. Never returns.
[[noreturn]] void finish_compile(int code);
// 1 while a compile is running (its exit can be thrown).
extern int compile_exit_armed;

// Opens a file for writing; failure prints
// "ERROR unable to open output file '%s'." and ends the compile with code 1.
// The file is staged: it is renamed into place with the netlist when the
// compile succeeds (see driver/output_files.h).
FILE *create_output_file(const char *path);
// Closes a file made by create_output_file, checking every write; a failed
// one is message 34.
void close_output_stream(FILE *stream);
// The netlist output file: remembered with its name so that a compile that
// ends before it is complete deletes it; forgotten once it is written.
void remember_output_file(FILE *stream, const char *path);
// Closes the remembered output file (not standard output) and forgets it.
void close_output_file();
// The XNF symbol file, closed by the compile exit when still open.
void remember_symbol_file(FILE *stream);
void close_symbol_file();

// Lets the console see an interrupt (it ends the compile with code 2).
void compile_yield();
// For the steps of long loops (creations of covers, network nodes, tree
// nodes): runs compile_yield every 256th call, so that an interrupt ends the
// compile through its own exit well within the grace time. In line: the
// BDD package calls it for every node it makes.
extern unsigned compile_poll_calls;
inline void compile_poll()
{
    if ((++compile_poll_calls & 255u) == 0) compile_yield();
}

// One item of the constraint list handed to the netlist writers; items are
// pushed at the front.
struct constraint_t {
    char *name;  // "$device", "$bufg", "$gsr", "$inhibit_buf", a port (bit) name, or null
    char *value; // owned
    int per_port;
    constraint_t *next;
};
typedef constraint_t constraint_item_t;

// Published settings, in the order the driver sets them.
extern int optimize_level;
extern int skip_tristate_check;
extern int lut_mode;
extern int pal_mapping;
extern int output_kind;
extern int invert_preset_latches;
extern int fold_sync_init;
extern int invert_ff_sync_resets;
extern int invert_ff_presets;
extern int invert_latch_presets;
extern int reset_active_low;
extern int preset_active_low;
extern int foreign_units_enabled;
extern int netlist_phase;

extern const char *compile_version; // "3.1.0"
extern const char *build_date;      // "05/06/98"
extern const char *version_text;    // the same as compile_version

// Returns the published settings and the exit state to their start-up values
// (tests).
void compile_globals_reset();

#endif
