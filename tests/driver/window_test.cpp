// The console window: transcript model, copy text, command-line split,
// progress bar, status animation, program paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver/window.h"

namespace {

// Checks the console window's state through its C interface, without drawing anything. The
// transcript tests feed text to transcript_append and then read the result back as a line list, as
// copied text or as scroll positions. The transcript, view, progress bar and status text are state
// shared by the whole process, so a test first brings what it uses to a known state, and the
// transcript tests empty the transcript again at the end. The remaining tests cover functions that
// hand back strings, some of which the test must free.
struct line_view_t {
    std::string text;
    const char *right; // null for none
    int complete;
};

std::vector<line_view_t> lines()
{
    // Text is copied by its stored length, but right is only borrowed from the transcript, so the
    // result must be used before the next free_transcript.
    std::vector<line_view_t> v;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next)
        v.push_back({std::string(l->text, l->text_length), l->right, l->complete});
    return v;
}

struct append_t {
    const char *text;
    // Passed as the second argument of transcript_append: 1 asks for the right column, 0 for the
    // left.
    int right;
};

struct transcript_case_t {
    const char *name;
    std::vector<append_t> appends;
    std::vector<line_view_t> expect;
    // Expected last_line_complete after all appends. It is 1 for a transcript with no lines too,
    // so the next append starts a fresh line.
    int last_complete;
};

TEST(Transcript, AppendCases)
{
    const std::vector<transcript_case_t> cases = {
        {"one complete line", {{"abc\n", 0}}, {{"abc", nullptr, 1}}, 1},
        {"split at newlines", {{"a\nb\nc", 0}}, {{"a", nullptr, 1}, {"b", nullptr, 1}, {"c", nullptr, 0}}, 0},
        {"incomplete line completed", {{"abc", 0}, {"def\n", 0}}, {{"abcdef", nullptr, 1}}, 1},
        {"right column completes the label",
         {{"analyze....  ", 0}, {"3 sec\n", 1}},
         {{"analyze....  ", "3 sec", 1}},
         1},
        {"right text after a complete line starts a left line",
         {{"x\n", 0}, {"compile time = 1 sec\n", 1}},
         {{"x", nullptr, 1}, {"compile time = 1 sec", nullptr, 1}},
         1},
        {"right text in parts", {{"L", 0}, {"1 ", 1}, {"sec\n", 1}}, {{"L", "1 sec", 1}}, 1},
        {"blank line", {{"\n", 0}, {"\n", 0}}, {{"", nullptr, 1}, {"", nullptr, 1}}, 1},
        {"empty text adds nothing", {{"", 0}}, {}, 1},
    };
    for (const transcript_case_t &c : cases) {
        // Without this the lines of the previous case would stay in the list and the numbering
        // check below could not start at 0.
        free_transcript();
        for (const append_t &a : c.appends)
            transcript_append(a.text, a.right);
        std::vector<line_view_t> got = lines();
        // Must stop the test on a mismatch, since the loop below indexes expect by the size of
        // got.
        ASSERT_EQ(got.size(), c.expect.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expect[i].text) << c.name;
            // A null right means that the line has no right column at all, so it is compared as a
            // pointer and not as a string.
            if (c.expect[i].right == nullptr)
                EXPECT_EQ(got[i].right, nullptr) << c.name;
            else
                EXPECT_STREQ(got[i].right, c.expect[i].right) << c.name;
            EXPECT_EQ(got[i].complete, c.expect[i].complete) << c.name;
        }
        EXPECT_EQ(transcript_state()->last_line_complete, c.last_complete) << c.name;
        // Line numbers must run 0, 1, 2 and so on in list order, without gaps.
        int number = 0;
        for (const transcript_line_t *l = transcript_state()->first; l; l = l->next)
            EXPECT_EQ(l->number, number++) << c.name;
    }
    free_transcript();
}

TEST(Transcript, CopyText)
{
    free_transcript();
    transcript_append("first\n", 0);
    transcript_append("analyze....", 0);
    transcript_append("2 sec\n", 1);
    transcript_append("\n", 0);
    transcript_append("tail", 0);
    char *text = transcript_copy_text();
    // Lines end in CR LF. The right text follows its label after padding, the blank line appended
    // above leaves no trace in the copy, and the unfinished "tail" still gets a line end.
    EXPECT_STREQ(text, "first\r\nanalyze....          2 sec\r\ntail\r\n");
    std::free(text);
    free_transcript();
}

TEST(Transcript, CopyNeedsSelectAll)
{
    free_transcript();
    EXPECT_EQ(copy_transcript(), nullptr);
    transcript_append("line\n", 0);
    EXPECT_EQ(copy_transcript(), nullptr); // nothing selected
    select_all_transcript();
    char *text = copy_transcript();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "line\r\n");
    std::free(text);
    EXPECT_EQ(copy_transcript(), nullptr); // copying cleared the selection
    // Selects again so that the null result below can only come from transcript_clear_selection,
    // not from the copy before it.
    select_all_transcript();
    transcript_clear_selection();
    EXPECT_EQ(copy_transcript(), nullptr);
    free_transcript();
}

TEST(Transcript, ScrollFollowsTheEnd)
{
    free_transcript();
    // Ten rows by thirty columns; the limits tested below follow from this size.
    transcript_resize(10, 30);
    EXPECT_EQ(transcript_view()->horizontal_max, 40);
    for (int i = 0; i < 25; ++i)
        transcript_append("x\n", 0);
    // The pointer is kept and read again after later calls, so transcript_view must keep returning
    // the same live object.
    const transcript_view_t *v = transcript_view();
    // 25 lines less 10 visible rows leaves 15 as the last scroll position.
    EXPECT_EQ(v->vertical_max, 15);
    EXPECT_EQ(v->first_visible, 15); // followed the end
    // Both amounts overshoot and are clamped: the row to 0 and the column to horizontal_max, 40.
    transcript_scroll_by(-100, 100);
    EXPECT_EQ(v->first_visible, 0);
    EXPECT_EQ(v->horizontal, 40);
    transcript_append("y\n", 0); // the view was moved away: it stays
    EXPECT_EQ(v->first_visible, 0);
    EXPECT_EQ(v->vertical_max, 16);
    // Moves down from 0 to 16, the current maximum, and left from 40 to 32. The next append makes
    // 27 lines, so the end moves to 17.
    transcript_scroll_by(16, -8);
    EXPECT_EQ(v->horizontal, 32);
    transcript_append("z\n", 0); // near enough to the end to follow it
    EXPECT_EQ(v->first_visible, 17);
    transcript_resize(100, 100); // everything fits
    EXPECT_EQ(v->vertical_max, 0);
    EXPECT_EQ(v->first_visible, 0);
    EXPECT_EQ(v->horizontal, 0);
    free_transcript();
    // The size outlives free_transcript, so it is put back for whichever test runs next.
    transcript_resize(0, TRANSCRIPT_COLUMNS);
}

TEST(Window, SplitCommandLine)
{
    int count = 0;
    // A quote groups words only at the start of an argument: "a b" loses its quotes, while the one
    // inside c"d is an ordinary character. Runs of blanks yield no empty arguments.
    char **argv = split_command_line("tvvhdl", "  -f xnf \"a b\"   c\"d \"e", &count);
    ASSERT_EQ(count, 6);
    EXPECT_STREQ(argv[0], "tvvhdl");
    EXPECT_STREQ(argv[1], "-f");
    EXPECT_STREQ(argv[2], "xnf");
    EXPECT_STREQ(argv[3], "a b");
    EXPECT_STREQ(argv[4], "c\"d");
    EXPECT_STREQ(argv[5], "e");
    // The unterminated quote runs to the end.
    for (int i = 0; i < count; ++i)
        std::free(argv[i]);
    // The strings and the array are separate allocations, so the strings go first.
    std::free(argv);
    // Here the open quote is followed by a blank, which shows that the rest of the line stays one
    // argument.
    argv = split_command_line("p", "x \"y z", &count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(argv[2], "y z");
    for (int i = 0; i < count; ++i)
        std::free(argv[i]);
    std::free(argv);
}

TEST(Window, ProgressBarSteps)
{
    // progress_position gives the last drawn position, which moves only when the pending change
    // exceeds the step. So 300 leaves it at 0, 401 is drawn, and 900 is only 49 past 851 and
    // waits.
    progress_set_range(10000); // redraw step 400
    progress_set_position(300);
    EXPECT_EQ(progress_position(), 0);
    progress_set_position(401);
    EXPECT_EQ(progress_position(), 401);
    // The 200 is not drawn but is remembered: with the next 250 it makes 450, and 401 + 450 = 851.
    progress_advance(200);
    EXPECT_EQ(progress_position(), 401);
    progress_advance(250); // 450 pending, more than a step
    EXPECT_EQ(progress_position(), 851);
    progress_set_position(900);
    EXPECT_EQ(progress_position(), 851);
    progress_set_position(10000); // the end always draws
    EXPECT_EQ(progress_position(), 10000);
    progress_set_range(100000); // a 16-bit range
    EXPECT_EQ(progress_total(), 65535);
}

TEST(Window, StatusAnimation)
{
    // Eight steps cover two full rounds of the four frames, so each frame can be compared with the
    // one four steps later.
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        status_animate();
        seen.push_back(status_current_text());
    }
    // Four frames in turn, whatever the phase at the start.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seen[i], seen[i + 4]);
    // The frames are padded to 12 characters, so all have the same width.
    std::vector<std::string> frames = {"Compiling   ", "Compiling.  ", "Compiling.. ", "Compiling..."};
    size_t start = 0;
    while (start < 4 && seen[start] != frames[0])
        ++start;
    // Keeps the index below in range: start is at most 3, so start + i is at most 6 of the 8
    // entries.
    ASSERT_LT(start, 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(seen[start + i], frames[i]);
    status_show_text("Finished.");
    EXPECT_STREQ(status_current_text(), "Finished.");
}

TEST(Window, ProgramPaths)
{
    char exe[4096];
    // readlink does not terminate its result, so one byte is held back for the zero added below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));
    char *pd = program_directory();
    EXPECT_EQ(dir, pd);
    std::free(pd);
    // The test programs sit one level below the program, whose directory
    // holds the user's guide: it is found in the parent.
    help_file_path_reset();
    const char *help = help_file_path();
    ASSERT_NE(help, nullptr);
    // For a test program in /b/tests the guide is expected at /b/vhdl_tug.txt.
    EXPECT_EQ(std::string(help), dir.substr(0, dir.rfind('/')) + "/vhdl_tug.txt");
    // Must be a writable array, because mkstemp puts the chosen name in place of the X characters.
    char tmpl[] = "/tmp/tveraseXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(erase_file(tmpl), 0);
    // The file is already gone, so a second erase must report failure.
    EXPECT_NE(erase_file(tmpl), 0);
}

} // namespace
