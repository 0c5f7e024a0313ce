// The compile driver: one compile from the command line to the netlist.
#ifndef TARNVEL_DRIVER_COMPILE_H
#define TARNVEL_DRIVER_COMPILE_H

#include <cstdio>
#include <string>

#include "report/compile_exit.h"
#include "driver/options.h"

// Runs the compile. It leaves only through finish_compile, whose exit object
// (compile_exit_t) its caller catches; the object carries the compile's code
// and close_window_after.
int run_compile(int argc, char **argv);
extern int close_window_after;

// Fills the tables through which the exit, the diagnostics and the front end
// call the flow, the front end and the window (run_compile does it first;
// the flow's objects do it at program start-up).
void install_flow_hooks();

// The options record of the running compile.
compile_options_t *compile_options();

// Verifies one installed file: a required file that is missing ends the
// compile with message 88, a file of the wrong size (or compiled library file
// of the wrong version) with message 89. expected_size -1 means "check the
// compiled file's version word".
void check_install_file(const char *directory, const char *name, long long expected_size, int optional);
// Runs the whole installation check of the library directory and help file.
void check_installation(const char *directory);
// Expected size of a shipped file by its name ("vhdl_tug.txt" for the help
// file); -1 when the name is not shipped.
long long shipped_file_size(const char *name);

// The XNF symbol file's name: the output name with its extension replaced.
std::string symbol_file_name(const char *output_file);
// 1 when the compile writes a symbol file beside its netlist.
int writes_symbol_file(const compile_options_t *options);
// Refuses (message 85) a compile where a file it writes is one it reads or
// another it writes, and an output that cannot be written.
void check_input_output_files(char **argv, compile_options_t *options);
void analyze_sources(char **argv, const char *library_dir, compile_options_t *options);
void free_front_end();
// The names of the operator models (owned keys) and their table.
void free_operator_models();
void report_peak_memory(long bytes);
// "peak dynamic memory allocation = %d.%03d Mbyte." text for a byte count.
char *peak_memory_text(long bytes);

// 1 when the two paths name the same existing file, or (when either does not
// exist) the same name.
int same_file(const char *a, const char *b);

// Closes every source file the lexer holds open (the compile exit).
void front_end_close_sources();

#endif
