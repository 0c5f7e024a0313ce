// The console form of the platform: POSIX streams, signals and files.
#include "platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupt_seen = 0;
// Read by the signal handler, so it is only ever swapped whole.
char *volatile doomed_file = nullptr;

struct sigaction old_int_action;
struct sigaction old_term_action;
bool handlers_installed = false;

int transcript_on_stderr = 0;
int status_forced = -1;
bool status_visible = false;
std::string status_line; // the line last drawn

extern "C" void on_interrupt(int)
{
    if (interrupt_seen) {
        // The compile did not reach the message pump in time: leave now,
        // without an unfinished output file.
        char *path = doomed_file;
        if (path != nullptr)
            unlink(path);
        _exit(2);
    }
    interrupt_seen = 1;
}

void write_all(int fd, const char *text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

} // namespace

void platform_install_interrupt_handlers()
{
    if (handlers_installed)
        return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_action);
    sigaction(SIGTERM, &action, &old_term_action);
    handlers_installed = true;
}

void platform_restore_interrupt_handlers()
{
    if (!handlers_installed)
        return;
    sigaction(SIGINT, &old_int_action, nullptr);
    sigaction(SIGTERM, &old_term_action, nullptr);
    handlers_installed = false;
}

int platform_interrupt_pending() { return interrupt_seen != 0; }
void platform_clear_interrupt() { interrupt_seen = 0; }

void platform_set_doomed_file(const char *path)
{
    char *copy = nullptr;
    if (path != nullptr) {
        copy = static_cast<char *>(std::malloc(std::strlen(path) + 1));
        if (copy != nullptr)
            std::strcpy(copy, path);
    }
    char *old = doomed_file;
    doomed_file = copy;
    std::free(old);
}

void platform_transcript_to_stderr(int on) { transcript_on_stderr = on; }

FILE *platform_transcript_stream() { return transcript_on_stderr ? stderr : stdout; }

int platform_status_enabled()
{
    if (status_forced >= 0)
        return status_forced;
    return isatty(STDERR_FILENO) ? 1 : 0;
}

void platform_status_force(int enabled) { status_forced = enabled; }

void platform_write_transcript(const char *text, size_t length)
{
    bool redraw = status_visible;
    if (redraw)
        platform_status_clear();
    FILE *out = platform_transcript_stream();
    std::fwrite(text, 1, length, out);
    std::fflush(out);
    if (redraw) {
        std::string line = status_line;
        status_line.clear();
        write_all(STDERR_FILENO, line.data(), line.size());
        status_line = line;
        status_visible = true;
    }
}

void platform_status_draw(const char *text, int permille)
{
    if (!platform_status_enabled())
        return;
    if (permille < 0)
        permille = 0;
    if (permille > 1000)
        permille = 1000;
    const int width = 30;
    int filled = permille * width / 1000;
    std::string line = "\r";
    std::string t = text ? text : "";
    if (t.size() > 24)
        t.resize(24);
    line += t;
    line.append(24 - t.size(), ' ');
    line += " [";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(width - filled), ' ');
    line += "] ";
    line += std::to_string(permille / 10);
    line += "%\033[K";
    if (status_visible && line == status_line)
        return;
    std::fflush(stdout);
    write_all(STDERR_FILENO, line.data(), line.size());
    status_line = line;
    status_visible = true;
}

void platform_status_clear()
{
    if (!status_visible)
        return;
    static const char clear[] = "\r\033[K";
    write_all(STDERR_FILENO, clear, sizeof clear - 1);
    status_visible = false;
}

long platform_monotonic_msec()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long>(ts.tv_sec) * 1000L + ts.tv_nsec / 1000000L;
}

char *platform_executable_path()
{
    std::string buf(PATH_MAX + 1, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n <= 0)
        return nullptr;
    buf.resize(static_cast<size_t>(n));
    char *path = static_cast<char *>(std::malloc(buf.size() + 1));
    if (path != nullptr)
        std::memcpy(path, buf.c_str(), buf.size() + 1);
    return path;
}

int platform_file_exists(const char *path)
{
    struct stat st;
    return path != nullptr && stat(path, &st) == 0;
}

int platform_file_identity(const char *path, unsigned long long *device, unsigned long long *inode)
{
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0)
        return 0;
    *device = static_cast<unsigned long long>(st.st_dev);
    *inode = static_cast<unsigned long long>(st.st_ino);
    return 1;
}

long long platform_open_file_size(FILE *stream)
{
    struct stat st;
    if (stream == nullptr || fstat(fileno(stream), &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}

int platform_erase_file(const char *path)
{
    if (path == nullptr)
        return -1;
    return unlink(path) == 0 ? 0 : -1;
}

int platform_file_writable(const char *path)
{
    int fd = open(path, O_WRONLY | O_APPEND);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}
