// The status line of the compile: the status text (with its animation) and
// the progress bar, and the share of the bar the next simplify may spend.
#ifndef TARNVEL_REPORT_PROGRESS_H
#define TARNVEL_REPORT_PROGRESS_H

// Share of the progress bar that the next simplify command may spend.
extern int progress_share;

void status_show_text(const char *text);
const char *status_current_text();
void status_animate();
// The phase the status line names beside the bar (a phase label of the
// transcript, without its dots); "" for none.
void status_set_phase(const char *phase);
const char *status_current_phase();

void progress_set_range(int total);
void progress_set_position(int position);
void progress_advance(int amount);
int progress_position(); // the position last drawn
int progress_total();

#endif
