// The main window of the compiler, in its console form: the transcript of
// printed lines (with a right column), the status timer, the message pump,
// and the program's own paths. The status line itself is in report/progress.h.
#ifndef TARNVEL_DRIVER_WINDOW_H
#define TARNVEL_DRIVER_WINDOW_H

#include "report/progress.h"

struct transcript_line_t {
    int number;        // from 0
    char *text;        // owned
    int text_length;
    char *right;       // right-column text (owned), or null
    int right_length;
    transcript_line_t *next;
    int complete;      // 1 once the line has ended with a newline
};

// Transcript state.
struct transcript_t {
    transcript_line_t *first;
    transcript_line_t *last;
    int next_number;
    int last_line_complete; // starts 1
    int lines_written;      // complete lines already written to the console
};

// What a view of the transcript shows: the first visible line, the
// horizontal position in average character widths, the visible lines and
// columns, and the scroll maxima. The console has no view of its own; the
// model keeps the positions a window would.
struct transcript_view_t {
    int first_visible;
    int horizontal;
    int visible_lines;
    int visible_columns;
    int vertical_max;
    int horizontal_max;
    int all_selected;
};
enum { TRANSCRIPT_COLUMNS = 70 };

const transcript_view_t *transcript_view();
// A new view size (client height / line height, width / character width).
void transcript_resize(int visible_lines, int visible_columns);
// Recomputes the maxima and pulls positions back within them.
void transcript_update_scroll();
// Moves the view by lines (vertical) or columns (horizontal), clamped.
void transcript_scroll_by(int lines, int columns);
void transcript_scroll_to_end();
// Select All, and a click that clears the selection.
void select_all_transcript();
void transcript_clear_selection();
// Copy: the clipboard text when lines exist and the transcript is selected
// (the selection is then cleared), else null.
char *copy_transcript();

// The program's entry in the console: runs one compile and returns the
// process exit code (the compile's code).
int window_main(int argc, char **argv);

// Command-line words as the window entry splits them: element 0 is a copy of
// the program's file name; blanks separate words, double quotes group.
char **split_command_line(const char *program, const char *text, int *count);

// Takes every pending event: an interrupt (SIGINT, SIGTERM) during the
// compile ends it with code 2; a status timer tick animates the status text.
void pump_ui_messages();

void transcript_append(const char *text, int right);
// What the optimiser prints during the compile goes to the transcript, each
// text on lines of its own (from optimizer_init on, which resets its
// streams); released at the end of the compile.
void route_optimiser_output();
void release_optimiser_output();
const transcript_t *transcript_state();
// Frees every line and starts an empty transcript (tests, end of program).
void free_transcript();
// Writes an incomplete last line to the console and ends it (program end).
void transcript_flush();
// Clipboard text of the transcript (every line, right-column text after ten
// blanks, "\r\n" line ends). A new text, freed with free().
char *transcript_copy_text();

void start_status_timer();
void stop_status_timer();

void show_main_window();
void restore_main_window();

// Directory of the running executable (case kept); "" when it cannot be told.
// A new text, freed with free().
char *program_directory();
// Path of the user's guide: vhdl_tug.txt in the program directory, else in
// its parent; null when neither exists.
const char *help_file_path();
// Forgets the remembered help path (tests).
void help_file_path_reset();
// Deletes a file; non-zero on failure.
int erase_file(const char *path);

// Where the transcript goes: 0 standard output, 1 standard error (when the
// netlist itself goes to standard output).
void transcript_to_stderr(int on);

#endif
