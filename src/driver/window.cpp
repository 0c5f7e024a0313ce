// The main window in the console: the transcript model behind the printed
// lines, the message pump that sees interrupts and animates the status text,
// and the program's own paths.
#include "driver/window.h"

#include <pthread.h>
#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/compile.h"
#include "optim/COMMAND/command.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "platform/platform.h"

namespace {

transcript_t transcript = {nullptr, nullptr, 0, 1, 0};
transcript_view_t view = {0, 0, 0, TRANSCRIPT_COLUMNS, 0, 0, 0};

bool status_timer_running = false;
long status_timer_last = 0;
const long status_timer_period = 2000;

bool help_path_known = false;
std::string help_path;
bool help_path_found = false;

int compile_returned = 0;
// Set while text is taken from inside a C stream's write (the optimiser's
// output): the message pump, which may end the compile by its thrown exit,
// must not run there.
int pump_held = 0;
int transcript_failure_seen = 0;

char *copy_text(const char *text, size_t length)
{
    // The transcript takes its memory from the system allocator directly.
    char *t = static_cast<char *>(std::malloc(length + 1));
    if (t == nullptr)
        std::abort();
    std::memcpy(t, text, length);
    t[length] = '\0';
    return t;
}

void append_to(char **field, int *length, const char *text, size_t n)
{
    size_t old = *field ? static_cast<size_t>(*length) : 0;
    char *grown = static_cast<char *>(std::realloc(*field, old + n + 1));
    if (grown == nullptr)
        std::abort();
    std::memcpy(grown + old, text, n);
    grown[old + n] = '\0';
    *field = grown;
    *length = static_cast<int>(old + n);
}

void write_line(const transcript_line_t *line)
{
    std::string out(line->text, static_cast<size_t>(line->text_length));
    if (line->right != nullptr)
        out.append(line->right, static_cast<size_t>(line->right_length));
    out += '\n';
    platform_write_transcript(out.data(), out.size());
}

void add_part(const char *text, size_t n, int right, int complete)
{
    transcript_line_t *last = transcript.last;
    if (last == nullptr || last->complete) {
        transcript_line_t *line = static_cast<transcript_line_t *>(std::calloc(1, sizeof *line));
        if (line == nullptr)
            std::abort();
        line->number = transcript.next_number++;
        line->text = copy_text(text, n);
        line->text_length = static_cast<int>(n);
        if (last == nullptr)
            transcript.first = line;
        else
            last->next = line;
        transcript.last = line;
        last = line;
    } else if (right) {
        append_to(&last->right, &last->right_length, text, n);
    } else {
        append_to(&last->text, &last->text_length, text, n);
    }
    last->complete = complete;
    transcript.last_line_complete = complete;
    if (complete) {
        write_line(last);
        ++transcript.lines_written;
    }
}

} // namespace

void transcript_append(const char *text, int right)
{
    if (text == nullptr)
        return;
    int lines_before = transcript.next_number;
    const char *p = text;
    while (*p != '\0') {
        const char *nl = std::strchr(p, '\n');
        if (nl == nullptr) {
            add_part(p, std::strlen(p), right, 0);
            break;
        }
        add_part(p, static_cast<size_t>(nl - p), right, 1);
        p = nl + 1;
    }
    transcript_update_scroll();
    int added = transcript.next_number - lines_before;
    // A view that showed the end keeps following it.
    if (view.vertical_max != 0 && added > 0 && view.first_visible + added >= view.vertical_max)
        transcript_scroll_to_end();
    if (!pump_held)
        pump_ui_messages();
}

namespace {

// The optimiser's printed lines, gathered until each is whole.
std::string optimiser_text;

ssize_t optimiser_stream_write(void *, const char *buffer, size_t size)
{
    optimiser_text.append(buffer, size);
    size_t end = optimiser_text.rfind('\n');
    if (end != std::string::npos) {
        std::string lines = optimiser_text.substr(0, end + 1);
        optimiser_text.erase(0, end + 1);
        pump_held = 1;
        begin_message_line(1, 0);
        show_text(lines.c_str(), 0);
        pump_held = 0;
    }
    return static_cast<ssize_t>(size);
}

int optimiser_stream_close(void *)
{
    if (!optimiser_text.empty()) {
        optimiser_text += '\n';
        pump_held = 1;
        begin_message_line(1, 0);
        show_text(optimiser_text.c_str(), 0);
        pump_held = 0;
        optimiser_text.clear();
    }
    return 0;
}

FILE *optimiser_stream = nullptr;

} // namespace

void route_optimiser_output()
{
    release_optimiser_output();
    cookie_io_functions_t functions = {nullptr, optimiser_stream_write, nullptr, optimiser_stream_close};
    FILE *stream = fopencookie(nullptr, "w", functions);
    if (stream == nullptr)
        return;
    // Each printed text reaches the transcript when it is printed.
    setvbuf(stream, nullptr, _IONBF, 0);
    optimiser_stream = stream;
    command_output_stream = stream;
}

void release_optimiser_output()
{
    if (optimiser_stream == nullptr)
        return;
    if (command_output_stream == optimiser_stream) {
        command_output_stream = stdout;
        std::fclose(optimiser_stream);
    }
    // Otherwise the optimiser closed it when it reset its streams.
    optimiser_stream = nullptr;
}

const transcript_view_t *transcript_view() { return &view; }

void transcript_resize(int visible_lines, int visible_columns)
{
    view.visible_lines = visible_lines < 0 ? 0 : visible_lines;
    view.visible_columns = visible_columns < 0 ? 0 : visible_columns;
    transcript_update_scroll();
}

void transcript_update_scroll()
{
    int vmax = transcript.next_number - view.visible_lines;
    view.vertical_max = vmax > 0 ? vmax : 0;
    int hmax = TRANSCRIPT_COLUMNS - view.visible_columns;
    view.horizontal_max = hmax > 0 ? hmax : 0;
    if (view.first_visible > view.vertical_max)
        view.first_visible = view.vertical_max;
    if (view.horizontal > view.horizontal_max)
        view.horizontal = view.horizontal_max;
}

void transcript_scroll_by(int lines, int columns)
{
    long v = static_cast<long>(view.first_visible) + lines;
    long h = static_cast<long>(view.horizontal) + columns;
    view.first_visible = static_cast<int>(v < 0 ? 0 : v > view.vertical_max ? view.vertical_max : v);
    view.horizontal = static_cast<int>(h < 0 ? 0 : h > view.horizontal_max ? view.horizontal_max : h);
}

void transcript_scroll_to_end() { view.first_visible = view.vertical_max; }

void select_all_transcript() { view.all_selected = 1; }
void transcript_clear_selection() { view.all_selected = 0; }

char *copy_transcript()
{
    if (transcript.first == nullptr || !view.all_selected)
        return nullptr;
    char *text = transcript_copy_text();
    view.all_selected = 0;
    return text;
}

const transcript_t *transcript_state() { return &transcript; }

void free_transcript()
{
    transcript_line_t *line = transcript.first;
    while (line != nullptr) {
        transcript_line_t *next = line->next;
        std::free(line->text);
        std::free(line->right);
        std::free(line);
        line = next;
    }
    transcript = transcript_t{nullptr, nullptr, 0, 1, 0};
    view.first_visible = view.horizontal = view.all_selected = 0;
    transcript_update_scroll();
}

void transcript_flush()
{
    transcript_line_t *last = transcript.last;
    if (last != nullptr && !last->complete) {
        write_line(last);
        last->complete = 1;
        transcript.last_line_complete = 1;
    }
}

char *transcript_copy_text()
{
    std::string out;
    for (const transcript_line_t *line = transcript.first; line != nullptr; line = line->next) {
        if (line->text_length == 0 && line->right == nullptr)
            continue;
        out.append(line->text, static_cast<size_t>(line->text_length));
        if (line->right != nullptr) {
            out.append(10, ' ');
            out.append(line->right, static_cast<size_t>(line->right_length));
        }
        out += "\r\n";
    }
    return copy_text(out.data(), out.size());
}

void start_status_timer()
{
    status_timer_running = true;
    status_timer_last = platform_monotonic_msec();
}

void stop_status_timer() { status_timer_running = false; }

void show_main_window() {}
void restore_main_window() {}

void pump_ui_messages()
{
    if (platform_interrupt_pending() && !compile_returned && compile_exit_armed) {
        platform_clear_interrupt();
        finish_compile(2);
    }
    // A transcript that cannot be written (standard output full or closed)
    // is a compile nobody can follow: it ends as failed, with nothing
    // written in place of the outputs.
    if (platform_transcript_failed() != 0 && !transcript_failure_seen && !compile_returned && compile_exit_armed) {
        transcript_failure_seen = 1;
        finish_compile(1);
    }
    if (status_timer_running) {
        long now = platform_monotonic_msec();
        if (now - status_timer_last >= status_timer_period) {
            status_timer_last = now;
            status_animate();
        }
    }
}

char *program_directory()
{
    char *exe = platform_executable_path();
    if (exe == nullptr)
        return copy_text("", 0);
    char *slash = std::strrchr(exe, '/');
    std::string dir = slash ? std::string(exe, static_cast<size_t>(slash - exe)) : std::string();
    std::free(exe);
    return copy_text(dir.data(), dir.size());
}

const char *help_file_path()
{
    if (!help_path_known) {
        help_path_known = true;
        help_path_found = false;
        char *dir = program_directory();
        std::string d = dir;
        std::free(dir);
        std::string here = d + "/vhdl_tug.txt";
        if (platform_file_exists(here.c_str())) {
            help_path = here;
            help_path_found = true;
        } else {
            size_t slash = d.rfind('/');
            if (slash != std::string::npos) {
                std::string up = d.substr(0, slash) + "/vhdl_tug.txt";
                if (platform_file_exists(up.c_str())) {
                    help_path = up;
                    help_path_found = true;
                }
            }
        }
    }
    return help_path_found ? help_path.c_str() : nullptr;
}

void help_file_path_reset() { help_path_known = false; }

int erase_file(const char *path) { return platform_erase_file(path); }

void transcript_to_stderr(int on) { platform_transcript_to_stderr(on); }

char **split_command_line(const char *program, const char *text, int *count)
{
    std::string s = text ? text : "";
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size())
            break;
        std::string w;
        if (s[i] == '"') {
            ++i;
            while (i < s.size() && s[i] != '"')
                w += s[i++];
            if (i < s.size())
                ++i;
        } else {
            while (i < s.size() && s[i] != ' ')
                w += s[i++];
        }
        words.push_back(w);
    }
    char **argv = static_cast<char **>(std::calloc(words.size() + 2, sizeof(char *)));
    if (argv == nullptr)
        std::abort();
    const char *prog = program ? program : "";
    argv[0] = copy_text(prog, std::strlen(prog));
    for (size_t k = 0; k < words.size(); ++k)
        argv[k + 1] = copy_text(words[k].data(), words[k].size());
    *count = static_cast<int>(words.size()) + 1;
    return argv;
}

namespace {

struct compile_call_t {
    int argc;
    char **argv;
    int code;
};

void run_compile_call(compile_call_t *call)
{
    try {
        run_compile(call->argc, call->argv);
    } catch (const compile_exit_t &exit) {
        call->code = exit.code;
    }
    release_optimiser_output();
}

// The signals the compile acts on go to the thread that compiles, as they
// did when it ran on the main thread: a read it waits in is taken up again
// there and the compile's own exit follows.
void interrupt_signals(sigset_t *set)
{
    sigemptyset(set);
    sigaddset(set, SIGINT);
    sigaddset(set, SIGTERM);
    sigaddset(set, SIGHUP);
    sigaddset(set, SIGALRM);
}

void *compile_thread(void *arg)
{
    sigset_t set;
    interrupt_signals(&set);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    run_compile_call(static_cast<compile_call_t *>(arg));
    return nullptr;
}

// The analysis and the elaboration walk the design's trees recursively, as
// deep as its statements and expressions nest: the compile runs on a thread
// whose stack is far larger than the default, so that deep designs compile
// and only absurd ones meet the walks' stack check. The stack is reserved,
// not touched; where it cannot be had the compile runs here.
const size_t compile_stack_bytes = size_t(1) << 30;

// The compile allocates from the process's main heap, as it did when it ran
// on the main thread. A thread's arena of its own gives each block it frees
// at the top of its heap back to the system and faults the pages in again
// when it grows: a large design's elaboration, which makes and drops trees
// by the million, spent as long on that as on its own work.
void compile_on_main_heap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

int run_compile_on_large_stack(int argc, char **argv)
{
    compile_call_t call{argc, argv, 1};
    pthread_attr_t attr;
    pthread_t thread;
    bool started = false;
    sigset_t set, saved;
    interrupt_signals(&set);
    pthread_sigmask(SIG_BLOCK, &set, &saved);
    compile_on_main_heap();
    if (pthread_attr_init(&attr) == 0) {
        if (pthread_attr_setstacksize(&attr, compile_stack_bytes) == 0)
            started = pthread_create(&thread, &attr, compile_thread, &call) == 0;
        pthread_attr_destroy(&attr);
    }
    if (started)
        pthread_join(thread, nullptr);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (!started)
        run_compile_call(&call);
    return call.code;
}

} // namespace

int window_main(int argc, char **argv)
{
    platform_guard_standard_streams();
    platform_install_interrupt_handlers();
    compile_returned = 0;
    transcript_failure_seen = 0;
    status_animate();
    start_status_timer();
    int code = run_compile_on_large_stack(argc, argv);
    compile_returned = 1;
    // The handlers stay until the process ends: restoring the default
    // action here would let a late signal kill a finished compile.
    platform_hold_interrupts(1);
    transcript_flush();
    platform_status_clear();
    if (int failure = platform_finish_transcript()) {
        // Said on standard error, where the transcript went to standard
        // output; when the transcript itself is on standard error, this may
        // be lost with it, and the code still tells.
        std::string line = std::string("ERROR unable to write the transcript to ") +
                           (platform_transcript_stream() == stdout ? "standard output" : "standard error") +
                           ": " + std::strerror(failure) + ".\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        if (code == 0)
            code = 1;
    }
    return code;
}
