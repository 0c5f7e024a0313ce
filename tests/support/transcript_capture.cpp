// Out-of-line bodies of the helpers declared in transcript_capture.h.
#include "transcript_capture.h"

#include <cstring>

#include "report/compile_exit.h"

namespace vhdl_test {

namespace {

// Catches the texts shown through report_hooks.show_text and keeps them as lines, passing each
// text on to the hook found there before. clear_transcript installs the catcher,
// release_transcript takes it out again, and the two readers give the list gathered in between.
std::vector<shown_line_t> shown_lines;
// The hook the catcher replaced: the flow's transcript, or none.
void (*replaced_show_text)(const char *, int) = nullptr;

void add_shown_part(const char *text, size_t n, int right, bool complete)
{
    if (shown_lines.empty() || shown_lines.back().complete)
        shown_lines.push_back({std::string(text, n), std::string(), complete});
    else if (right)
        shown_lines.back().right.append(text, n);
    else
        shown_lines.back().text.append(text, n);
    shown_lines.back().complete = complete;
}

void catch_shown_text(const char *text, int right)
{
    if (text != nullptr) {
        // The text "a\nb" gives a complete line a and an open line b, which the next text
        // continues.
        for (const char *p = text; *p != '\0';) {
            const char *nl = std::strchr(p, '\n');
            if (nl == nullptr) {
                add_shown_part(p, std::strlen(p), right, false);
                break;
            }
            add_shown_part(p, static_cast<size_t>(nl - p), right, true);
            p = nl + 1;
        }
    }
    if (replaced_show_text != nullptr)
        replaced_show_text(text, right);
}

} // namespace

void clear_transcript()
{
    shown_lines.clear();
    // A second call must not save the catcher as its own predecessor, or catch_shown_text would
    // call itself without end.
    if (report_hooks.show_text != catch_shown_text) {
        replaced_show_text = report_hooks.show_text;
        report_hooks.show_text = catch_shown_text;
    }
}

void release_transcript()
{
    shown_lines.clear();
    // A hook that someone else installed in the meantime stays in place.
    if (report_hooks.show_text == catch_shown_text)
        report_hooks.show_text = replaced_show_text;
    replaced_show_text = nullptr;
}

const std::vector<shown_line_t> &transcript_lines() { return shown_lines; }

std::string transcript_text()
{
    std::string out;
    for (const shown_line_t &l : shown_lines) {
        out += l.text;
        out += l.right;
        if (l.complete)
            out += '\n';
    }
    return out;
}

} // namespace vhdl_test
