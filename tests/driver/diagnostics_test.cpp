// Numbered messages: line formats, wrapping, routing, counts, limits, modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "report/message_table.h"
#include "driver/window.h"
#include "vhdl/ir/front_state.h"

namespace {


// Rebuilds what the user sees, including the right-hand part that a phase line gets when its time
// is reported. That part may be null.
std::string transcript_text()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

// Takes ownership of a malloc'd string: copies it, then frees it. The text must not be null.
std::string take(char *text)
{
    std::string s = text;
    std::free(text);
    return s;
}

class Diagnostics : public ::testing::Test {
protected:
    FILE *log = nullptr;
    // Clears all global message state and attaches an empty log. Tests call it again halfway
    // through to check the next message as if it were the first, which matters for the leading
    // blank line, the counts and the elaboration flag.
    void SetUp() override
    {
        diagnostics_reset();
        compile_globals_reset();
        front_state_begin();
        free_transcript();
        log = std::tmpfile();
        diagnostics_set_log_file(log);
        collect_buffer_reset();
    }
    void TearDown() override
    {
        // The log is detached before it is closed, so that nothing reported later can reach a
        // closed stream.
        diagnostics_set_log_file(nullptr);
        std::fclose(log);
        free_transcript();
        diagnostics_reset();
        compile_globals_reset();
        front_state_begin();
    }
    // Flushes first, since the messages may still sit in the stream's buffer. Reading on to end of
    // file leaves the position at the end, where the C library allows writing to resume, so later
    // messages are appended.
    std::string log_text()
    {
        std::fflush(log);
        std::rewind(log);
        std::string s;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, log)) > 0)
            s.append(buf, n);
        return s;
    }
    // Runs f, expecting the compile exit; returns its code (-1 if none).
    template <class F> int exit_code(F f)
    {
        try {
            f();
        } catch (const compile_exit_t &e) {
            return e.code;
        }
        return -1;
    }
};

TEST_F(Diagnostics, MessageTableRows)
{
    EXPECT_STREQ(message_text(1), "Unexpected end of file.");
    EXPECT_STREQ(message_text(34), "Disk is full");
    EXPECT_STREQ(message_text(202), "Operands have types that are incompatible with the operator \"%s\".");
    EXPECT_STREQ(message_text(600), "Enum_encoding string may only contain the characters '0' '1' 'Z' '-' "
                                    "'M' or ' ', or the strings \"one hot\" or \"gray\".");
    EXPECT_STREQ(message_text(703), "NOTE: Port '%s' is not used.");
    // Numbers without a message, whether below, inside or above the table's range, give an empty
    // string and not null, which the loop below relies on.
    EXPECT_STREQ(message_text(0), "");
    EXPECT_STREQ(message_text(33), "");
    EXPECT_STREQ(message_text(704), "");
    EXPECT_STREQ(message_text(1000), "");
    // Every "Constraint:" message refuses a construct; there are 31 of them,
    // and every format holds only %s placeholders.
    int constraints = 0;
    for (int n = 1; n < 1000; ++n) {
        const char *t = message_text(n);
        // 11 is the length of "Constraint:", so this is a prefix test.
        if (std::strncmp(t, "Constraint:", 11) == 0)
            ++constraints;
        for (const char *p = std::strchr(t, '%'); p; p = std::strchr(p + 2, '%'))
            EXPECT_EQ(p[1], 's') << n;
    }
    EXPECT_EQ(constraints, 31);
}

// The count of texts the compiler knows for each message is the count the
// fill uses: filled with that many marked texts, a format shows each of them
// once, in order, and keeps no placeholder; no reporter passes more than
// three. Unknown numbers have no count.
TEST_F(Diagnostics, MessageTextCountsAreWhatTheFillTakes)
{
    // The counts are available at compile time, so a wrong one here stops the build. A number
    // without a message gives -1, which keeps it apart from a message that takes no texts.
    static_assert(message_text_count(1) == 0);
    static_assert(message_text_count(29) == 2);
    static_assert(message_text_count(187) == 2);
    static_assert(message_text_count(703) == 1);
    static_assert(message_text_count(33) == -1 && message_text_count(0) == -1 && message_text_count(704) == -1);
    // The marks differ from one another so that a swap or a repeat shows. None starts with # or @,
    // which the fill may convert.
    const char *marks[3] = {"<one>", "<two>", "<three>"};
    int rows = 0;
    // A row with number 0 ends the table.
    for (const message_row_t *row = message_rows; row->number != 0; ++row, ++rows) {
        int count = message_text_count(row->number);
        ASSERT_GE(count, 0) << row->number;
        ASSERT_LE(count, 3) << row->number;
        EXPECT_STREQ(message_text(row->number), row->text);
        std::string filled = take(fill_message_format(row->text, count > 0 ? marks[0] : nullptr,
                                                      count > 1 ? marks[1] : nullptr,
                                                      count > 2 ? marks[2] : nullptr));
        size_t from = 0;
        for (int i = 0; i < count; ++i) {
            // Each search starts after the previous mark, which proves the order; the second
            // search proves that the mark is not repeated.
            size_t found = filled.find(marks[i], from);
            ASSERT_NE(found, std::string::npos) << row->number << ": " << filled;
            EXPECT_EQ(filled.find(marks[i], found + 1), std::string::npos) << row->number;
            from = found + std::strlen(marks[i]);
        }
        EXPECT_EQ(filled.find("%s"), std::string::npos) << row->number;
        // Surplus texts must be ignored: a format taking one text gives the same result with one
        // mark as with three.
        EXPECT_EQ(take(fill_message_format(row->text, marks[0], marks[1], marks[2])), filled) << row->number;
    }
    // Keeps the test from passing on an empty or cut-off table, where the loop would check little
    // or nothing.
    EXPECT_GT(rows, 300);
}

TEST_F(Diagnostics, LineFormats)
{
    source_location_t l{"top.vhd", 12};
    // The number is padded to three digits, and 0 means no number.
    EXPECT_EQ(take(format_message_line("text", l, 7)), "top.vhd line 12 # 007: text\n");
    EXPECT_EQ(take(format_message_line("text", l, 0)), "top.vhd line 12: text\n");
    EXPECT_EQ(take(format_message_line("text", no_location, 88)), "# 088: text\n");
    EXPECT_EQ(take(format_message_line("text", no_location, 0)), "text\n");
    // 704 has no message, and without a location its number is dropped. With a location, as in the
    // next case, even the unknown number 1000 is printed.
    EXPECT_EQ(take(format_message_line("text", no_location, 704)), "text\n");
    EXPECT_EQ(take(format_message_line("", l, 1000)), "top.vhd line 12 # 1000: \n");
    // A newline inside the text starts a continuation line, indented by five spaces.
    EXPECT_EQ(take(format_message_line("one\ntwo", no_location, 5)), "# 005: one\n     two\n");
}

TEST_F(Diagnostics, ArgumentConversion)
{
    // A # or @ followed by exactly one character stands for that character in quotes, in upper
    // case for # and as it is for @.
    EXPECT_EQ(take(fill_message_format("x %s y", "#a", nullptr, nullptr)), "x 'A' y");
    EXPECT_EQ(take(fill_message_format("x %s y", "@a", nullptr, nullptr)), "x 'a' y");
    // Longer texts and a bare marker do not have that form and stay unchanged.
    EXPECT_EQ(take(fill_message_format("%s-%s-%s", "#ab", "@", "#")), "#ab-@-#");
    // User text is never read as a format.
    EXPECT_EQ(take(fill_message_format("'%s': unknown '%s'.", "%s%n%d", "%%", nullptr)),
              "'%s%n%d': unknown '%%'.");
}

TEST_F(Diagnostics, LongWordKeepsWholeOnContinuation)
{
    // The word is wider than any line, so it moves to a line of its own and is not split; the
    // prefix stays behind without a trailing space.
    std::string word(100, 'w');
    EXPECT_EQ(take(format_message_line(word.c_str(), no_location, 5)), "# 005:\n     " + word + "\n");
}

// Properties of wrapping at 80: words and their order survive, no line is
// longer than the width allows (79 columns on the first line, 78 on a
// continuation, whose count includes the indentation), and each line is full:
// its next word would not have fitted.
TEST_F(Diagnostics, WrappingIsGreedyAndLossless)
{
    // A fixed seed and unsigned arithmetic, which wraps predictably, give the same texts on every
    // run.
    unsigned seed = 7;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> words;
        std::string text;
        // 5 to 44 words of 1 to 12 letters each, so that both short and many-line messages occur.
        int n = 5 + round % 40;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            std::string w(1 + (seed >> 16) % 12, static_cast<char>('a' + i % 26));
            words.push_back(w);
            text += (i ? " " : "") + w;
        }
        source_location_t l{"src/design.vhd", 1234};
        std::string out = take(format_message_line(text.c_str(), l, 221));
        ASSERT_EQ(out.back(), '\n');
        std::vector<std::string> lines;
        std::stringstream ss(out);
        for (std::string line; std::getline(ss, line);)
            lines.push_back(line);
        std::vector<std::string> seen;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (i > 0) {
                ASSERT_EQ(line.substr(0, 5), "     ") << out;
                ASSERT_LE(line.size(), 78u) << out;
            } else {
                ASSERT_LE(line.size(), 79u) << out;
                // The prefix takes 31 columns, which leaves 48 of the 79 for the text. It is cut
                // off so that only message words are collected.
                line = line.substr(std::strlen("src/design.vhd line 1234 # 221:"));
            }
            std::stringstream ws(line);
            for (std::string w; ws >> w;)
                seen.push_back(w);
            if (i + 1 < lines.size()) {
                std::stringstream next(lines[i + 1]);
                std::string first;
                next >> first;
                size_t limit = i == 0 ? 79 : 78;
                // One more space and the next word must overflow the limit. After a first line of
                // 75 columns, a next word of 4 letters is right (80 > 79), while one of 3 would
                // have fitted and fails the check.
                EXPECT_GT(lines[i].size() + 1 + first.size(), limit) << out;
            }
        }
        EXPECT_EQ(seen, words) << out;
    }
}

TEST_F(Diagnostics, BlankLineBeforeFirstErrorOnly)
{
    source_location_t l{"a.vhd", 3};
    // The first argument 0 prints at once; 1 holds the message back, as the later tests show.
    report_numbered_error_s(0, 203, "foo", l);
    report_numbered_error_s(0, 203, "bar", l);
    EXPECT_EQ(transcript_text(), "\na.vhd line 3 # 203: 'foo' has not been declared.\n"
                                 "a.vhd line 3 # 203: 'bar' has not been declared.\n");
    EXPECT_EQ(error_count, 2);
    // Errors go to the log with the same text, blank line included.
    EXPECT_EQ(log_text(), transcript_text());
}

TEST_F(Diagnostics, NotesGoOnlyToTheLog)
{
    source_location_t l{"a.vhd", 9};
    // The message is reported through the warning call but counted as a note, and it leaves the
    // transcript empty.
    report_warning(0, 702, "s", l);
    EXPECT_EQ(transcript_text(), "");
    EXPECT_EQ(note_count, 1);
    EXPECT_EQ(warning_count, 0);
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(log_text(), "a.vhd line 9 # 702: NOTE: Signal 's' is assigned but is not used.\n");
    // Counts one note per line: the one above and these two make 3.
    log_note_lines("first\nsecond\n");
    EXPECT_EQ(note_count, 3);
    EXPECT_EQ(transcript_text(), "");
    report_counts();
    // Counts of zero are left out, so the notes line stands alone.
    EXPECT_EQ(transcript_text(), "3 Notes (see log file).\n");
}

TEST_F(Diagnostics, WarningsAreCountedOnlyFor525And526)
{
    source_location_t l{"a.vhd", 1};
    report_warning(0, 526, "q", l);
    // Printed like a warning but not counted, so the total stays 1 and the singular form is used.
    report_warning(0, 470, "x", l);
    EXPECT_EQ(warning_count, 1);
    report_counts();
    EXPECT_NE(transcript_text().find("1 Warning.\n"), std::string::npos);
}

TEST_F(Diagnostics, EleventhAnalysisErrorStops)
{
    source_location_t l{"a.vhd", 1};
    // The first ten errors return to the caller; only the next one throws the exit.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(exit_code([&] { report_numbered_error(0, 191, l); }), -1);
    EXPECT_EQ(exit_code([&] { report_numbered_error(0, 191, l); }), 1);
    std::string t = transcript_text();
    EXPECT_NE(t.find("More than 10 Errors, exiting....\n"), std::string::npos) << t;
    // The limit message takes the place of the usual line with the error count.
    EXPECT_EQ(t.find("11 Errors"), std::string::npos);
}

TEST_F(Diagnostics, ElaborationErrorsStopAtOnceExcept525)
{
    // From here on a single error ends the compile. Only 525 lets it continue, though it still
    // counts, which is why the stop below reports 2 errors.
    front().elaboration_started = 1;
    source_location_t l{"a.vhd", 1};
    EXPECT_EQ(exit_code([&] { report_numbered_error_s(0, 525, "s", l); }), -1);
    EXPECT_EQ(error_count, 1);
    EXPECT_EQ(exit_code([&] { report_numbered_error(0, 191, l); }), 1);
    EXPECT_NE(transcript_text().find("2 Errors, exiting....\n"), std::string::npos);

    SetUp();
    // SetUp has begun a new front state, so the flag has to be set again.
    front().elaboration_started = 1;
    EXPECT_EQ(exit_code([&] { report_numbered_error(0, 191, l); }), 1);
    EXPECT_NE(transcript_text().find("1 Error, exiting....\n"), std::string::npos);
}

TEST_F(Diagnostics, DeferredWarningsComeAtPhaseEnd)
{
    source_location_t l{"a.vhd", 4};
    report_text("analyze....                           ");
    // The phase label above has no newline yet. Holding the warning back keeps it from being
    // written into that open line.
    report_warning(1, 526, "ff", l);
    report_text("direct line\n");
    EXPECT_EQ(transcript_text().find("526"), std::string::npos);
    end_phase();
    std::string t = transcript_text();
    size_t direct = t.find("direct line");
    size_t warn = t.find("a.vhd line 4 # 526: WARNING: Flip-flop 'ff' has missing set or reset.");
    ASSERT_NE(warn, std::string::npos) << t;
    // The held warning follows text that was reported after it, because end_phase is what prints
    // it. That call also switches deferring off.
    EXPECT_LT(direct, warn);
    EXPECT_FALSE(defer_mode_on());
}

TEST_F(Diagnostics, ErrorStopPrintsDeferredBeforeCounts)
{
    source_location_t l{"a.vhd", 4};
    report_warning(1, 526, "ff", l);
    // An exit in the middle of a phase must not lose held warnings: they are printed first, then
    // the warning count, then the line that ends the compile.
    EXPECT_EQ(exit_code([&] { report_fatal_error(0, 408, no_location); }), 1);
    std::string t = transcript_text();
    size_t warn = t.find("# 526:");
    size_t count = t.find("1 Warning.");
    size_t stop = t.find("1 Error, exiting....");
    ASSERT_NE(warn, std::string::npos) << t;
    EXPECT_LT(warn, count);
    EXPECT_LT(count, stop);
}

TEST_F(Diagnostics, CollectModeHoldsErrorsUntilReported)
{
    source_location_t l{"a.vhd", 6};
    collect_buffer_reset();
    // With 1 the message is only stored. No error is counted until report_collected_error, so a
    // caller can try something and still decide whether it failed.
    report_numbered_error_s(1, 221, "f", l);
    report_numbered_error_s(1, 221, "g", l);
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(transcript_text(), "");
    EXPECT_FALSE(collect_mode_on());
    report_collected_error();
    // Everything collected counts as one error, although two lines are printed.
    EXPECT_EQ(error_count, 1);
    EXPECT_EQ(transcript_text(), "\na.vhd line 6 # 221: No function definition matches 'f'.\n"
                                 "a.vhd line 6 # 221: No function definition matches 'g'.\n");
    // A bad collect argument is an internal error.
    EXPECT_EQ(exit_code([&] { report_numbered_error_s(3, 221, "f", l); }), 1);
    EXPECT_NE(transcript_text().find("a.vhd(6) Internal error : warning error collect parameter\n"),
              std::string::npos);
}

TEST_F(Diagnostics, CollectBufferGrowth)
{
    // Starts from no buffer at all: the text must still read as an empty string, and the first
    // append has to allocate.
    collect_buffer_free();
    EXPECT_STREQ(collect_buffer_text(), "");
    std::string all;
    // Pieces of 1 to 50 characters add up to 1275, so the contents must survive as the buffer
    // grows.
    for (int i = 0; i < 50; ++i) {
        std::string piece(i + 1, static_cast<char>('a' + i % 26));
        collect_buffer_append(piece.c_str());
        all += piece;
    }
    EXPECT_EQ(all, collect_buffer_text());
    collect_buffer_reset();
    EXPECT_STREQ(collect_buffer_text(), "");
}

TEST_F(Diagnostics, InternalErrorsAndAssertions)
{
    source_location_t l{"b.vhd", 8};
    EXPECT_EQ(exit_code([&] { report_internal_error("width_type of non type", l); }), 1);
    EXPECT_EQ(transcript_text(), "\nb.vhd(8) Internal error : width_type of non type\n");
    SetUp();
    EXPECT_EQ(exit_code([&] { report_internal_error("nil network", no_location); }), 1);
    // Without a location there is also no space before the colon, unlike the form above.
    EXPECT_EQ(transcript_text(), "\nInternal error: nil network\n");
    SetUp();
    // A note-level assertion prints without a number and suppresses the blank
    // line before a following error; a failure-level one stops.
    report_assertion("Assertion violation.", l, 0);
    EXPECT_EQ(error_count, 0);
    EXPECT_EQ(exit_code([&] { report_assertion("boom", l, 2); }), 1);
    std::string t = transcript_text();
    // rfind from position 0 tests for a prefix, so the closing lines after it are left unchecked.
    EXPECT_EQ(t.rfind("\nb.vhd line 8: Assertion violation.\nb.vhd line 8: boom\n", 0), 0u) << t;
}

TEST_F(Diagnostics, ErrorLinesAddTheirCount)
{
    // The lines arrive already formatted, so the caller passes how many errors they stand for;
    // that 2 appears in the closing line.
    EXPECT_EQ(exit_code([] { report_error_lines("# 531: one\n# 531: two\n", 2); }), 1);
    std::string t = transcript_text();
    EXPECT_EQ(t.rfind("\n# 531: one\n# 531: two\n2 Errors, exiting....\n", 0), 0u) << t;
}

TEST_F(Diagnostics, PhaseTimeCompletesTheLabelLine)
{
    mark_phase_start();
    // Leaves the line open. report_phase_time then stores the time as its right-hand text and
    // completes it, so label and time stay separate fields.
    report_text("analyze....                           ");
    report_phase_time();
    const transcript_line_t *line = transcript_state()->first;
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->text, "analyze....                           ");
    // Must hold before the string below is built, since a std::string cannot be made from null.
    ASSERT_NE(line->right, nullptr);
    // Whole seconds: the phase may straddle a tick of the clock.
    std::string right = line->right;
    EXPECT_TRUE(right == "0 sec" || right == "1 sec") << right;
    EXPECT_TRUE(line->complete);
}

TEST_F(Diagnostics, DiskFullAndOutOfMemory)
{
    EXPECT_EQ(exit_code([] { disk_full_exit(); }), 1);
    // Comes without the leading blank line and without a closing error count.
    EXPECT_EQ(transcript_text(), "# 034: Disk is full\n");
    SetUp();
    EXPECT_EQ(exit_code([] { out_of_memory_exit(10); }), 1);
    // Checked in the log, not the transcript. The text cannot come from the message table, where
    // 33 is empty, and its number is followed by a space before the colon.
    EXPECT_EQ(log_text(), "\n# 033 : Out of memory.\n");
}

} // namespace
