// Console platform layer: what the window shell needs of the machine
// (output streams, the terminal, interrupts, the clock, the executable's own
// path, file identity and deletion).
#ifndef TARNVEL_PLATFORM_PLATFORM_H
#define TARNVEL_PLATFORM_PLATFORM_H

#include <cstdio>

// Installs the SIGINT/SIGTERM/SIGHUP handlers (and one for SIGPIPE, so that
// a write to a pipe nobody reads fails instead of ending the program). A first signal is noted (the message
// pump ends the compile); when the pump does not act on it within a second,
// or a second signal comes, the doomed file and the tracked temporary files
// are deleted and the process ends with status 2 at once.
void platform_install_interrupt_handlers();
void platform_restore_interrupt_handlers();
int platform_interrupt_pending();
void platform_clear_interrupt();
// The file a second interrupt deletes (the unfinished output file), or null.
// The text is copied.
void platform_set_doomed_file(const char *path);

// Temporary files the signal handlers remove before the process leaves.
void platform_track_temp_file(const char *path);
void platform_untrack_temp_file(const char *path);
// While set, the grace time after an interrupt does not end the process (the
// finished outputs are being renamed into place).
void platform_set_committing(int on);
// While set, signals are ignored (the compile has ended; its code stands).
void platform_hold_interrupts(int on);

// The transcript stream: standard output, or standard error.
void platform_transcript_to_stderr(int on);
FILE *platform_transcript_stream();
// Writes transcript text; the status line, when shown, is taken down first and
// put back after.
void platform_write_transcript(const char *text, size_t length);
// The errno of the first transcript write that failed, or 0.
int platform_transcript_failed();
// Flushes the transcript stream at the end; the same result.
int platform_finish_transcript();
// Standard input, output or error missing at the start: each is taken by a
// descriptor that fails every use, so that no file the program opens takes
// its place.
void platform_guard_standard_streams();

// The status line on standard error, only when it is a terminal.
int platform_status_enabled();
// Draws status text, the phase that runs and a progress bar (fraction in
// 0..1000), within the terminal's width.
void platform_status_draw(const char *text, const char *phase, int permille);
void platform_status_clear();

// Monotonic milliseconds (for the status timer).
long platform_monotonic_msec();

// Path of the running executable, or null. A new text, freed with free().
char *platform_executable_path();

int platform_file_exists(const char *path);
// Device and inode of an existing file; 0 when it cannot be told.
int platform_file_identity(const char *path, unsigned long long *device, unsigned long long *inode);
// Size of an open file in bytes, or -1.
long long platform_open_file_size(FILE *stream);
// 0 on success.
int platform_erase_file(const char *path);
// 1 when a file that exists may be opened for writing (without opening it so
// that it would be truncated).
int platform_file_writable(const char *path);

enum { PATH_ABSENT = 0, PATH_REGULAR = 1, PATH_DIRECTORY = 2, PATH_SPECIAL = 3 };
// What a path names (PATH_SPECIAL: a device, a pipe, a socket).
int platform_path_kind(const char *path);
// Opens a regular file for reading ("r" or "rb"); anything else (absent, a
// directory, a pipe or a device, which might wait for a writer for ever) gives
// nullptr. The kind is told in *kind when kind is not null. The file is opened
// without waiting and then checked, so a pipe put in its place meanwhile is
// refused too.
FILE *platform_open_regular(const char *path, const char *mode, int *kind);
// Identity of the file a path names, for telling whether two paths are the
// same file: device and inode of an existing file; for a file not there yet,
// those of its directory and its name in it (a new text in *name). 0 when
// it cannot be told.
int platform_file_key(const char *path, unsigned long long *device, unsigned long long *inode, char **name);
// A new private temporary file in the directory of the file path names (the
// file a symbolic link names), with the mode the finished file is to have;
// its path and the path it is to be renamed to come back as new texts, and
// it is tracked for the signal handlers. Null when it cannot be made.
FILE *platform_create_temp_beside(const char *path, char **temp_path, char **final_path);
// Renames a finished temporary file onto its target; 0 on success.
int platform_replace_file(const char *temp_path, const char *final_path);
// Holds an exclusive lock on the directory of path until it is unlocked, so
// that files renamed into it together arrive together for every program
// that locks it the same way. A handle, or -1 when no lock could be had.
int platform_lock_directory_of(const char *path);
void platform_unlock_directory(int handle);

#endif
