// The transcript as the front end's tests read it: every text the
// diagnostics show, caught at the report layer's hook and cut into lines as
// the window's transcript cuts them (a line's right-column text kept apart).
// It needs nothing above the front end; in a program that links the whole
// flow the texts still reach the flow's own transcript as well.
#ifndef TARNVEL_TESTS_TRANSCRIPT_CAPTURE_H
#define TARNVEL_TESTS_TRANSCRIPT_CAPTURE_H

#include <string>
#include <vector>

namespace vhdl_test {

struct shown_line_t {
    std::string text;
    std::string right;
    bool complete = false; // ended with a newline
};

// Forgets the lines caught so far and catches what is shown from here on.
void clear_transcript();
// Forgets the lines and gives the hook back to whoever held it before.
void release_transcript();

const std::vector<shown_line_t> &transcript_lines();
// Every line, its right-column text after its text, complete lines ended
// with a newline.
std::string transcript_text();

} // namespace vhdl_test

#endif
