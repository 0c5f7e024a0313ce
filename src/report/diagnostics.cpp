// Numbered messages: formatting, wrapping and routing, counts and limits.
#include "report/diagnostics.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "report/compile_exit.h"
#include "report/progress.h"
#include "util/util.h"

// Turns message texts and their arguments into wrapped lines and sends them to the console
// transcript, the log or a holding buffer. The reporting functions fill in a text, adjust the
// counts and call emit_message, which picks the destination from the collect and defer modes and
// the message number. Console and log each keep a record of an unfinished line, so that a message
// arriving after a phase label starts on a line of its own. Errors end the compile through
// stop_if_errors and finish_compile, which throws, so statements after such a call may not run.
// All of this state is global, and diagnostics_reset returns it to its start-up values.
int error_count = 0;
int warning_count = 0;
int note_count = 0;
int verbose = 1;
int wrap_width = 80;

namespace {

// Borrowed from the caller: this code writes and flushes the stream but does not close it. Null
// means that no log is kept.
FILE *log_stream = nullptr;
int users_guide_flag = 1;
// Collect mode and defer mode fill the same buffer. In collect mode a message is also taken out of
// the error count; in defer mode it is only held until flush_deferred. Collect mode wins when both
// are set.
int collect_mode = 0;
int defer_mode = 0;
// Set once an assertion has been reported, which suppresses the blank line before later messages
// until the phase or subphase ends.
int assertion_flag = 0;

// The collect buffer keeps its own length and capacity: growth doubles the
// needed length, so a run of small appends stays cheap.
char *collect_text = nullptr;
int collect_length = 0;
int collect_capacity = 0;

// Whether the last line shown (and the last line logged) is still open (a
// phase label waiting for its time), how wide it is, and whether a message
// broke it: the time then goes on a line of its own under the label's
// column.
struct open_line_t {
    bool open = false;
    size_t width = 0;
    bool broken = false;
    size_t broken_width = 0;
};
open_line_t shown_line;
open_line_t logged_line;

// Updates the record of a line for text about to be written. Only what follows the last newline
// counts: "analyze...." leaves an open line of width 11, and "done\n" leaves a closed one of width
// 0. Right-hand text does not add to the width. The broken mark survives whole lines of message
// text and is cleared by right-hand text or by a newly opened line.
void note_text(open_line_t &line, const char *text, int right)
{
    size_t n = std::strlen(text);
    if (n == 0)
        return;
    const char *nl = std::strrchr(text, '\n');
    if (nl != nullptr) {
        line.width = n - static_cast<size_t>(nl + 1 - text);
        line.open = line.width > 0;
    } else {
        if (!right)
            line.width += n;
        line.open = true;
    }
    if (right || line.open)
        line.broken = false;
}

long compile_start_msec = 0;
long phase_mark_msec = 0;
long subphase_mark_msec = 0;

// Gives the caller a copy of its own, since the std::string it comes from is usually a temporary.
char *to_c_text(const std::string &s)
{
    char *t = static_cast<char *>(zalloc(s.size() + 1));
    std::memcpy(t, s.data(), s.size());
    t[s.size()] = '\0';
    return t;
}

// An argument of two characters beginning '#' stands for a character literal
// whose letter is shown in upper case; '@' keeps the letter as it is.
std::string convert_argument(const char *text)
{
    // A null argument becomes empty text. The tests run from left to right, so text[2] is read
    // only when text[1] is not the terminator. "#a" gives 'A' in quotes and "@a" gives 'a' in
    // quotes, while "#" and "#ab" pass unchanged.
    if (text == nullptr)
        return std::string();
    if (text[0] == '#' && text[1] != '\0' && text[2] == '\0')
        return std::string("'") + static_cast<char>(std::toupper(static_cast<unsigned char>(text[1]))) + "'";
    if (text[0] == '@' && text[1] != '\0' && text[2] == '\0')
        return std::string("'") + text[1] + "'";
    return std::string(text);
}

// Fills "%s" placeholders in order; the texts are never read as formats.
std::string fill_format(const char *format, const char *a1, const char *a2, const char *a3)
{
    const char *args[3] = {a1, a2, a3};
    int next = 0;
    std::string out;
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A placeholder beyond the third is dropped from the output, and one whose argument is
            // null yields nothing.
            if (next < 3)
                out += convert_argument(args[next]);
            ++next;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Pads with zeros, so 34 becomes "034"; a number above 999 keeps all its digits.
std::string three_digits(int number)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", number);
    return buf;
}

// Breaks lines at the wrap width. The counter is 1 at the first character, a
// newline resets it to 6, and each character adds 1, so a continuation line
// counts its five-blank indentation.
void wrap_text(std::string &s, int width)
{
    int counter = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            counter = 6;
            line_start = i + 1;
        }
        if (counter == width) {
            if (s[i] == ' ') {
                s[i] = '\n';
                line_start = i + 1;
            } else {
                size_t j = i;
                bool found = false;
                // Stops short of the first character of the line, so a break never leaves an empty
                // line behind.
                while (j > line_start + 1) {
                    --j;
                    if (s[j] == ' ') {
                        found = true;
                        break;
                    }
                }
                if (found) {
                    s[j] = '\n';
                    line_start = j + 1;
                    // Scanning resumes just after the new break, so the word moved to the next
                    // line is counted again as part of that line.
                    i = j;
                } else {
                    // Nothing before here breaks the line: the next look
                    // back stops here, so that a long word is looked
                    // through once, not once per line width.
                    line_start = i;
                }
            }
            counter = 6;
        }
        ++counter;
    }
}

std::string indent_continuations(const std::string &s)
{
    std::string out;
    out.reserve(s.size() + 16);
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        // The newline that ends the text gets no blanks after it; otherwise whatever is written
        // next would start indented.
        if (s[i] == '\n' && i + 1 < s.size())
            out += "     ";
    }
    return out;
}

std::string format_line(const char *text, source_location_t location, int number)
{
    std::string s;
    if (text == nullptr)
        text = "";
    if (location.file != nullptr) {
        s = location.file;
        s += " line ";
        s += std::to_string(location.line);
        if (number != 0) {
            s += " # ";
            s += three_digits(number);
        }
        s += ": ";
        s += text;
        s += '\n';
    } else if (number != 0 && number != 704) {
        s = "# " + three_digits(number) + ": " + text + "\n";
    } else {
        s = std::string(text) + "\n";
    }
    wrap_text(s, wrap_width);
    return indent_continuations(s);
}

// Separates the first error from the output before it. It has to run before error_count is raised,
// because it tests for a count of zero.
void blank_line_for_error()
{
    if (verbose && error_count == 0 && !collect_mode && !assertion_flag)
        show_and_log("\n", 0);
}

// Shows the held messages as one block and leaves defer mode. The buffer is freed even when it is
// empty; the next append allocates a new one.
void flush_deferred()
{
    if (defer_mode) {
        defer_mode = 0;
        if (collect_text != nullptr && collect_length > 0) {
            std::string text(collect_text, collect_length);
            begin_message_line(1, 1);
            show_and_log(text.c_str(), 0);
        }
        collect_buffer_free();
    }
}

// Common path of the numbered errors. The count is raised before the message is emitted because
// emit_message lowers it again in collect mode, so a collected error adds nothing. Any collect
// value other than 0 or 1 is an internal error and ends the compile.
void report_error_common(int collect, int number, const std::string &text, source_location_t location)
{
    if (collect == 0)
        collect_mode = 0;
    else if (collect == 1)
        collect_mode = 1;
    else
        report_internal_error("warning error collect parameter", location);
    blank_line_for_error();
    ++error_count;
    emit_message(text.c_str(), location, number);
    // Message 525 alone may let the compile go on during elaboration, as long as the error limit
    // is not passed.
    check_error_limit(number == 525 ? 1 : 0);
    collect_mode = 0;
}

// Every newline-terminated line of a text, and a final unterminated rest.
template <class F> void for_each_line(const char *text, F fn)
{
    if (text == nullptr)
        return;
    const char *p = text;
    while (*p != '\0') {
        const char *nl = std::strchr(p, '\n');
        if (nl == nullptr) {
            fn(std::string(p));
            break;
        }
        fn(std::string(p, nl - p));
        p = nl + 1;
    }
}

} // namespace

char *fill_message_format(const char *format, const char *a1, const char *a2, const char *a3)
{
    return to_c_text(fill_format(format ? format : "", a1, a2, a3));
}

char *format_message_line(const char *text, source_location_t location, int number)
{
    return to_c_text(format_line(text, location, number));
}

// Routes a formatted line. Outside the two holding modes, numbers below 700, including 0, go to
// console and log, while higher ones count as notes and go to the log alone.
void emit_message(const char *text, source_location_t location, int number)
{
    std::string line = format_line(text, location, number);
    if (collect_mode) {
        --error_count;
        collect_buffer_append(line.c_str());
    } else if (defer_mode) {
        collect_buffer_append(line.c_str());
    } else if (number < 700) {
        begin_message_line(1, 1);
        show_and_log(line.c_str(), 0);
    } else {
        ++note_count;
        begin_message_line(0, 1);
        log_write(line.c_str());
    }
}

namespace {

void log_raw(const char *text)
{
    if (log_stream != nullptr && text != nullptr) {
        std::fputs(text, log_stream);
        // Flushed after every write, so the log is up to date even if the program ends abruptly.
        std::fflush(log_stream);
    }
}

void show_raw(const char *text, int right)
{
    if (report_hooks.show_text != nullptr)
        report_hooks.show_text(text, right);
    else if (text != nullptr)
        platform_write_transcript(text, std::strlen(text));
}

} // namespace

void log_write(const char *text)
{
    if (text == nullptr)
        return;
    // Tracked only while a log is open, so that logged_line describes text that was really
    // written.
    if (log_stream != nullptr)
        note_text(logged_line, text, 0);
    log_raw(text);
}

// The padding and the phase name are decided from the state of the line before this text, so
// note_text must come after both tests. The padding itself goes through show_raw and leaves that
// state alone.
void show_text(const char *text, int right)
{
    if (text == nullptr)
        return;
    // The time of a phase whose label a message broke: under the label's
    // column, on a line of its own.
    if (right && shown_line.broken && !shown_line.open) {
        std::string pad(shown_line.broken_width, ' ');
        show_raw(pad.c_str(), 0);
    }
    // A phase label ("analyze....") that opens a line names the phase that
    // starts: the status line shows it beside the bar.
    if (!right && !shown_line.open && std::strstr(text, "....") != nullptr && std::strchr(text, '\n') == nullptr)
        status_set_phase(text);
    note_text(shown_line, text, right);
    show_raw(text, right);
}

void show_and_log(const char *text, int right)
{
    if (text == nullptr)
        return;
    // The log needs its own padding because its line may have been broken when the console's was
    // not. It is done here since log_write is not told whether the text belongs on the right.
    if (right && logged_line.broken && !logged_line.open && log_stream != nullptr) {
        std::string pad(logged_line.broken_width, ' ');
        log_raw(pad.c_str());
    }
    log_write(text);
    show_text(text, right);
}

// Written directly instead of through emit_message, so that collect or defer mode cannot hold the
// line back.
void report_interrupted()
{
    begin_message_line(1, 1);
    show_and_log("Compile interrupted.\n", 0);
}

// Ends an open line before a message and remembers how wide it was. The width is saved first
// because writing the newline resets it to 0. After "analyze...." is broken this way, the time is
// later printed behind 11 blanks.
void begin_message_line(int shown, int logged)
{
    if (shown && shown_line.open) {
        size_t width = shown_line.width;
        show_text("\n", 0);
        shown_line.broken = true;
        shown_line.broken_width = width;
    }
    if (logged && logged_line.open && log_stream != nullptr) {
        size_t width = logged_line.width;
        log_write("\n");
        logged_line.broken = true;
        logged_line.broken_width = width;
    }
}

void report_text(const char *text) { show_and_log(text, 0); }

// Replaces only the first "%s"; a second one is copied as it stands. "%%" gives a single percent
// sign, and a null text counts as empty.
void report_printf_s(const char *format, const char *text)
{
    // The format is the program's own; the text is substituted, never parsed.
    std::string out;
    const char *t = text ? text : "";
    bool used = false;
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && !used) {
            out += t;
            used = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    report_text(out.c_str());
}

void report_printf_d(const char *format, int number)
{
    std::string out;
    bool used = false;
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd' && !used) {
            out += std::to_string(number);
            used = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    report_text(out.c_str());
}

void log_verbose(const char *text)
{
    if (verbose)
        log_write(text);
}

// In this family the template argument of message_number equals the number of texts passed, so the
// type ties a message to the function with the matching argument count.
void report_numbered_error(int collect, message_number<0> number, source_location_t location)
{
    report_error_common(collect, number.value,
                        fill_format(message_text(number.value), nullptr, nullptr, nullptr), location);
}

void report_numbered_error_s(int collect, message_number<1> number, const char *text,
                             source_location_t location)
{
    report_error_common(collect, number.value, fill_format(message_text(number.value), text, nullptr, nullptr),
                        location);
}

void report_numbered_error_ss(int collect, message_number<2> number, const char *text1, const char *text2,
                              source_location_t location)
{
    report_error_common(collect, number.value, fill_format(message_text(number.value), text1, text2, nullptr),
                        location);
}

void report_numbered_error_sss(int collect, message_number<3> number, const char *text1, const char *text2,
                               const char *text3, source_location_t location)
{
    report_error_common(collect, number.value, fill_format(message_text(number.value), text1, text2, text3),
                        location);
}

// Reports the error and then ends the compile. With collect set to 1 the error is not counted, so
// the call returns if no other error has been counted.
void report_fatal_error(int collect, message_number<0> number, source_location_t location)
{
    report_numbered_error(collect, number, location);
    stop_if_errors();
}

void report_fatal_error_s(int collect, message_number<1> number, const char *text,
                          source_location_t location)
{
    report_numbered_error_s(collect, number, text, location);
    stop_if_errors();
}

void report_fatal_error_ss(int collect, message_number<2> number, const char *text1, const char *text2,
                           source_location_t location)
{
    report_numbered_error_ss(collect, number, text1, text2, location);
    stop_if_errors();
}

// The caller supplies the number of errors, which need not equal the number of lines. The lines
// carry neither location nor number, so they appear without a prefix.
void report_error_lines(const char *text, int count)
{
    blank_line_for_error();
    error_count += count;
    for_each_line(text, [](const std::string &line) { emit_message(line.c_str(), no_location, 0); });
    stop_if_errors();
}

// Counts the whole collected text as one error, however many messages it holds. The buffer keeps
// its text until it is reset or freed.
void report_collected_error()
{
    blank_line_for_error();
    ++error_count;
    if (collect_text != nullptr && collect_length > 0) {
        std::string text(collect_text, collect_length);
        begin_message_line(1, 1);
        show_and_log(text.c_str(), 0);
    }
    check_error_limit(0);
}

void report_internal_error(const char *text, source_location_t location)
{
    report_internal_error_at(text, location.file, location.line);
}

// Bypasses the holding modes and the error summary, and always ends the compile with code 1.
void report_internal_error_at(const char *text, const char *file, int line_number)
{
    blank_line_for_error();
    ++error_count;
    std::string line;
    if (file != nullptr) {
        line = std::string(file) + "(" + std::to_string(line_number) + ") Internal error : " +
               (text ? text : "") + "\n";
    } else {
        line = std::string("Internal error: ") + (text ? text : "") + "\n";
    }
    begin_message_line(1, 1);
    show_and_log(line.c_str(), 0);
    finish_compile(1);
}

// Severity 0 or 1 only shows the text; anything higher also counts as an error and ends the
// compile. The flag is set after the first message, so that one may still get its blank line.
void report_assertion(const char *text, source_location_t location, int severity)
{
    blank_line_for_error();
    emit_message(text, location, 0);
    assertion_flag = 1;
    if (severity > 1) {
        ++error_count;
        stop_if_errors();
    }
}

void report_assertion(const char *text, source_location_t location, int report_flag, int severity)
{
    (void)report_flag;
    report_assertion(text, location, severity);
}

// A defer value of 1 switches defer mode on, and other values do not switch it off, so later
// messages are held too until the phase ends. Only 525 and 526 add to the warning count.
void report_warning(int defer, message_number<1> message, const char *text, source_location_t location)
{
    if (defer == 1)
        defer_mode = 1;
    int number = message.value;
    if (number == 525 || number == 526)
        ++warning_count;
    std::string line = fill_format(message_text(number), text, nullptr, nullptr);
    emit_message(line.c_str(), location, number);
}

// Number 704 sends the lines to the log without a prefix, outside the holding modes. The compile
// ends afterwards if errors were counted earlier.
void log_note_lines(const char *text)
{
    for_each_line(text, [](const std::string &line) { emit_message(line.c_str(), no_location, 704); });
    stop_if_errors();
}

// Returns only when no error has been counted, and then gives 0. Otherwise the held messages come
// out first, so that they precede the summary, and the front end is freed before finish_compile
// throws.
int stop_if_errors()
{
    if (error_count == 0)
        return 0;
    flush_deferred();
    begin_message_line(1, 1);
    report_counts();
    if (error_count > ERROR_LIMIT)
        report_printf_d("More than %d Errors, exiting....\n", ERROR_LIMIT);
    else if (error_count == 1)
        report_text("1 Error, exiting....\n");
    else
        report_printf_d("%d Errors, exiting....\n", error_count);
    const char *help = report_hooks.help_file_path != nullptr ? report_hooks.help_file_path() : nullptr;
    if (help != nullptr && users_guide_flag)
        report_printf_s("Users Guide :   %s\n", help);
    if (report_hooks.free_front_end != nullptr)
        report_hooks.free_front_end();
    finish_compile(1);
}

// Before elaboration the compile stops only once the count exceeds ERROR_LIMIT. During elaboration
// the first counted error stops it, unless may_continue is set and the limit is not exceeded.
void check_error_limit(int may_continue)
{
    int elaborating = report_hooks.elaborating != nullptr && report_hooks.elaborating();
    if (!elaborating) {
        if (error_count > ERROR_LIMIT)
            stop_if_errors();
    } else if (!may_continue || error_count > ERROR_LIMIT) {
        stop_if_errors();
    }
}

void report_counts()
{
    if (note_count == 1)
        report_text("1 Note (see log file).\n");
    else if (note_count > 1)
        report_printf_d("%d Notes (see log file).\n", note_count);
    if (warning_count == 1)
        report_text("1 Warning.\n");
    else if (warning_count > 1)
        report_printf_d("%d Warnings.\n", warning_count);
}

void messages_init(int verbose_level, int wrap_columns, FILE *log_file, int users_guide)
{
    verbose = verbose_level;
    wrap_width = wrap_columns;
    log_stream = log_file;
    // The flag can only be switched off here; diagnostics_reset switches it on again.
    if (!users_guide)
        users_guide_flag = 0;
    compile_start_msec = clock_msec();
    phase_mark_msec = compile_start_msec;
    collect_buffer_reset();
}

void mark_phase_start() { phase_mark_msec = clock_msec(); }
void mark_subphase_start() { subphase_mark_msec = clock_msec(); }

void report_phase_time()
{
    // The clock is read once and the same value becomes the new mark, so successive phases join
    // without a gap.
    long now = clock_msec();
    report_elapsed(now - phase_mark_msec);
    phase_mark_msec = now;
}

void log_subphase_time()
{
    std::string t = std::string(format_elapsed(clock_msec() - subphase_mark_msec)) + "\n";
    log_write(t.c_str());
}

// Passed as right-hand text, so that it completes the open phase label or is padded to its column
// if a message broke the line.
void report_elapsed(long milliseconds)
{
    std::string t = std::string(format_elapsed(milliseconds)) + "\n";
    show_and_log(t.c_str(), 1);
}

void report_compile_time()
{
    std::string t =
        std::string("compile time = ") + format_elapsed(clock_msec() - compile_start_msec) + "\n";
    show_and_log(t.c_str(), 1);
}

// The time is printed before the deferred messages, because flushing them first would break the
// open phase label. Once an error has been counted no time is shown.
void end_phase()
{
    if (verbose && error_count == 0)
        report_phase_time();
    assertion_flag = 0;
    flush_deferred();
}

void end_subphase()
{
    if (verbose && error_count == 0)
        log_subphase_time();
    assertion_flag = 0;
    flush_deferred();
}

void collect_buffer_reset()
{
    std::free(collect_text);
    collect_capacity = 100;
    collect_text = static_cast<char *>(zalloc(collect_capacity));
    collect_length = 0;
}

// Grows the buffer when the text and its terminator do not fit: with 90 characters held in a
// capacity of 100, adding 20 needs 111 bytes and the new capacity is 220. The check against needed
// + 1 covers an empty text added to no buffer, where doubling gives 0.
void collect_buffer_append(const char *text)
{
    if (text == nullptr)
        return;
    int add = static_cast<int>(std::strlen(text));
    int needed = collect_length + add;
    if (collect_text == nullptr || collect_capacity < needed + 1) {
        int capacity = 2 * needed;
        if (capacity < needed + 1)
            capacity = needed + 1;
        char *grown = static_cast<char *>(zrealloc(collect_text, capacity));
        if (collect_text == nullptr)
            grown[0] = '\0';
        collect_text = grown;
        collect_capacity = capacity;
    }
    std::memcpy(collect_text + collect_length, text, add + 1);
    collect_length = needed;
}

// The pointer belongs to the buffer and is good only until the next append, reset or free.
const char *collect_buffer_text() { return collect_text != nullptr ? collect_text : ""; }

void collect_buffer_free()
{
    std::free(collect_text);
    collect_text = nullptr;
    collect_length = 0;
    collect_capacity = 0;
}

int collect_mode_on() { return collect_mode; }
int defer_mode_on() { return defer_mode; }

void out_of_memory_exit(long size)
{
    (void)size;
    // Nothing here may allocate: the text goes straight to the log and the
    // console stream.
    static const char text[] = "\n# 033 : Out of memory.\n";
    if (log_stream != nullptr) {
        std::fputs(text, log_stream);
        std::fflush(log_stream);
    }
    platform_write_transcript(text, sizeof text - 1);
    // The text above bypassed note_text and ended with a newline, so the record is set to a closed
    // line by hand; otherwise later output could still treat an old label as open.
    shown_line = open_line_t();
    finish_compile(1);
}

void disk_full_exit()
{
    emit_message(message_text(34), no_location, 34);
    finish_compile(1);
}

// The earlier stream is not closed here. The record of the line starts afresh because it described
// the earlier stream.
void diagnostics_set_log_file(FILE *stream)
{
    log_stream = stream;
    logged_line = open_line_t();
}

void diagnostics_reset()
{
    error_count = 0;
    warning_count = 0;
    note_count = 0;
    verbose = 1;
    wrap_width = 80;
    log_stream = nullptr;
    users_guide_flag = 1;
    collect_mode = 0;
    defer_mode = 0;
    assertion_flag = 0;
    collect_buffer_free();
    shown_line = open_line_t();
    logged_line = open_line_t();
    compile_start_msec = phase_mark_msec = subphase_mark_msec = 0;
}
