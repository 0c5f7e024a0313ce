// The files a compile writes. Each is written to a private temporary file in
// its target's directory and renamed into place only when the compile has
// succeeded, so that an error, an interrupt, a full disk or a second compile
// to the same name never leaves a half-written or spliced file behind, and
// the old file stays as it was until the new one is whole.
#ifndef TARNVEL_DRIVER_OUTPUT_FILES_H
#define TARNVEL_DRIVER_OUTPUT_FILES_H

#include <cstdio>
#include <string>
#include <vector>

enum output_role_t {
    OUTPUT_ROLE_LOG = 0,     // kept at every normal exit: it records the compile
    OUTPUT_ROLE_SIDE = 1,    // a companion of the netlist (the XNF symbol file)
    OUTPUT_ROLE_NETLIST = 2, // renamed last
};

// Opens an output of the compile. A device or pipe is written directly (it
// cannot be replaced); anything else goes to a temporary file beside it.
// Failure prints "ERROR unable to open output file '%s'." and ends the
// compile with code 1.
FILE *stage_output_file(const char *path, int role);
// 1 when path names something other than a regular file or nothing (a
// device, a pipe): no companion file is made beside it.
int output_path_is_special(const char *path);
// Closes a staged stream, checking every buffered write; the file waits for
// the commit. A failed write or close is message 34.
void close_staged_output(FILE *stream);
// Forgets a staged output and removes its temporary file (it must not
// replace the file it names).
void drop_staged_output(FILE *stream);
// Closes every staged output but the log and renames them into place, the
// netlist last. A failed write is message 34 and nothing is renamed.
void commit_staged_outputs();
// Removes every staged output not committed, the log too unless keep_log.
// Never ends the compile. Returns 0, or -1 when the kept log could not be
// written whole (the caller reports it).
int discard_staged_outputs(int keep_log);
// 1 when the stream is a staged output.
int output_is_staged(FILE *stream);
// The path given for the staged log, or null.
const char *staged_log_target();
// Renames the staged log into place at once, so that it can be watched
// while the compile runs; writing goes on into the same file.
void publish_staged_log();
// The files the compile reads; a side file made later that is one of them
// (or an output already made) is refused with message 85.
void note_files_read(const std::vector<std::string> &paths);
// The words of the command line: a log the file check has not yet passed
// (the compile ended before it) is not kept over a file one of them names.
void note_command_words(int argc, char **argv);

#endif
