// The status line: the status text and the progress bar drawn beside it.
// Every phase of the compile moves the bar, the optimiser included, so it
// lives below all of them.
#include "report/progress.h"

#include <string>

#include "platform/platform.h"

// Keeps a status text, a phase label and a bar position in shared state, and hands all three to
// platform_status_draw at every redraw. A new range clears the position and the pending amount, so
// it comes before the moves. Moves then redraw only after more than one step, which keeps frequent
// small advances cheap.
int progress_share = 0;

namespace {

std::string status_text;
std::string phase_text;
int animation_phase = 0;

int progress_total_value = 100;
int progress_step = 4;
int progress_drawn = 0;
int progress_pending = 0;

void redraw_status()
{
    int permille = 0;
    // A total of 0 draws an empty bar instead of dividing by zero.
    if (progress_total_value > 0)
        permille = static_cast<int>(static_cast<long long>(progress_drawn) * 1000 / progress_total_value);
    platform_status_draw(status_text.c_str(), phase_text.c_str(), permille);
}

} // namespace

void status_show_text(const char *text)
{
    status_text = text ? text : "";
    redraw_status();
}

const char *status_current_text() { return status_text.c_str(); }

void status_set_phase(const char *phase)
{
    std::string p = phase ? phase : "";
    // Trimmed before the comparison, so "Parsing..." after "Parsing" causes no redraw.
    while (!p.empty() && (p.back() == ' ' || p.back() == '.' || p.back() == '\n'))
        p.pop_back();
    if (p == phase_text)
        return;
    phase_text = p;
    redraw_status();
}

const char *status_current_phase() { return phase_text.c_str(); }

void status_animate()
{
    static const char *const frames[4] = {"Compiling   ", "Compiling.  ", "Compiling.. ", "Compiling..."};
    status_show_text(frames[animation_phase]);
    animation_phase = (animation_phase + 1) % 4;
}

void progress_set_range(int total)
{
    if (total < 0)
        total = 0;
    if (total > 65535)
        total = 65535;
    progress_total_value = total;
    // A total of 100 gives step 4; below 25 the step is 0, so any forward move is drawn.
    progress_step = total / 25;
    progress_drawn = 0;
    progress_pending = 0;
    redraw_status();
}

void progress_set_position(int position)
{
    // With step 4 and 0 drawn, position 4 is skipped and 5 is drawn.
    if (position > progress_drawn + progress_step || position == progress_total_value) {
        progress_drawn = position;
        redraw_status();
    }
}

void progress_advance(int amount)
{
    // With step 4, advances of 2 draw at the third, moving the bar by 6.
    progress_pending += amount;
    if (progress_pending > progress_step) {
        progress_drawn += progress_pending;
        progress_pending = 0;
        redraw_status();
    }
}

int progress_position() { return progress_drawn; }
int progress_total() { return progress_total_value; }
