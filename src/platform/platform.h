// Console platform layer: what the window shell needs of the machine
// (output streams, the terminal, interrupts, the clock, the executable's own
// path, file identity and deletion).
#ifndef TARNVEL_PLATFORM_PLATFORM_H
#define TARNVEL_PLATFORM_PLATFORM_H

#include <cstdio>

// Installs the SIGINT/SIGTERM handlers. A first signal is only noted (the
// message pump ends the compile); a second one deletes the doomed file and
// ends the process with status 2 at once.
void platform_install_interrupt_handlers();
void platform_restore_interrupt_handlers();
int platform_interrupt_pending();
void platform_clear_interrupt();
// The file a second interrupt deletes (the unfinished output file), or null.
// The text is copied.
void platform_set_doomed_file(const char *path);

// The transcript stream: standard output, or standard error.
void platform_transcript_to_stderr(int on);
FILE *platform_transcript_stream();
// Writes transcript text; the status line, when shown, is taken down first and
// put back after.
void platform_write_transcript(const char *text, size_t length);

// The status line on standard error, only when it is a terminal.
int platform_status_enabled();
void platform_status_force(int enabled); // tests: -1 back to detection
// Draws status text and a progress bar (fraction in 0..1000).
void platform_status_draw(const char *text, int permille);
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

#endif
