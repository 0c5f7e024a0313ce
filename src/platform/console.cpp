// The console form of the platform: POSIX streams, signals and files.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupt_seen = 0;
// Read by the signal handler, so it is only ever swapped whole.
char *volatile doomed_file = nullptr;
// The compile's unfinished temporary files, removed by the signal handlers.
// Slots are swapped whole, so a handler sees a path or none.
const int temp_slots = 16;
char *volatile temp_files[temp_slots] = {};
// Set while finished outputs are renamed into place: the grace-time handler
// then waits for the renames instead of leaving half-way.
volatile std::sig_atomic_t committing = 0;
// Set once the compile has returned: its outputs are settled, and a late
// signal must neither kill the process nor change its code.
volatile std::sig_atomic_t holding = 0;
// Seconds a noted interrupt may wait for the message pump.
const unsigned interrupt_grace_seconds = 1;

struct sigaction old_int_action;
struct sigaction old_term_action;
struct sigaction old_hup_action;
struct sigaction old_pipe_action;
struct sigaction old_alarm_action;
bool handlers_installed = false;

volatile std::sig_atomic_t transcript_on_stderr = 0;
// The first failure of a transcript write (an errno value), kept.
int transcript_error = 0;
int status_forced = -1;
bool status_visible = false;
std::string status_line; // the line last drawn

void remove_unfinished_files()
{
    char *path = doomed_file;
    if (path != nullptr)
        unlink(path);
    for (int i = 0; i < temp_slots; ++i) {
        char *t = temp_files[i];
        if (t != nullptr)
            unlink(t);
    }
}

// The compile ends from a signal handler: the transcript says so (the
// status line, when shown, is taken down first). Only write() is used.
void say_interrupted_now()
{
    static const char clear[] = "\r\033[K";
    static const char line[] = "Compile interrupted.\n";
    if (status_visible)
        (void)!write(STDERR_FILENO, clear, sizeof clear - 1);
    (void)!write(transcript_on_stderr ? STDERR_FILENO : STDOUT_FILENO, line, sizeof line - 1);
}

extern "C" void on_interrupt(int)
{
    if (holding)
        return;
    if (interrupt_seen) {
        // The compile did not reach the message pump in time: leave now,
        // without an unfinished output file.
        remove_unfinished_files();
        say_interrupted_now();
        _exit(2);
    }
    interrupt_seen = 1;
    // A long step may not reach the message pump soon; the alarm bounds
    // the wait.
    alarm(interrupt_grace_seconds);
}

extern "C" void on_grace_over(int)
{
    if (!interrupt_seen || holding)
        return;
    if (committing) {
        alarm(1);
        return;
    }
    remove_unfinished_files();
    say_interrupted_now();
    _exit(2);
}

// A write to a pipe whose reader has gone fails (and is reported as a
// failed write) instead of ending the process without a word.
extern "C" void on_broken_pipe(int) {}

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
    // The handler only notes the signal for the message pump: a read or
    // write it breaks into is taken up again, never taken for the end of a
    // source or a failed write.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_action);
    sigaction(SIGTERM, &action, &old_term_action);
    // A hang-up (the terminal closed) ends the compile as an interrupt does.
    sigaction(SIGHUP, &action, &old_hup_action);
    // A handler, not SIG_IGN: programs the compile runs get the default
    // action back.
    action.sa_handler = on_broken_pipe;
    sigaction(SIGPIPE, &action, &old_pipe_action);
    action.sa_handler = on_grace_over;
    sigaction(SIGALRM, &action, &old_alarm_action);
    holding = 0;
    handlers_installed = true;
}

void platform_restore_interrupt_handlers()
{
    if (!handlers_installed)
        return;
    sigaction(SIGINT, &old_int_action, nullptr);
    sigaction(SIGTERM, &old_term_action, nullptr);
    sigaction(SIGHUP, &old_hup_action, nullptr);
    sigaction(SIGPIPE, &old_pipe_action, nullptr);
    alarm(0);
    sigaction(SIGALRM, &old_alarm_action, nullptr);
    handlers_installed = false;
}

int platform_interrupt_pending() { return interrupt_seen != 0; }
void platform_clear_interrupt()
{
    alarm(0);
    interrupt_seen = 0;
}

void platform_track_temp_file(const char *path)
{
    if (path == nullptr)
        return;
    char *copy = static_cast<char *>(std::malloc(std::strlen(path) + 1));
    if (copy == nullptr)
        return;
    std::strcpy(copy, path);
    for (int i = 0; i < temp_slots; ++i)
        if (temp_files[i] == nullptr) {
            temp_files[i] = copy;
            return;
        }
    std::free(copy);
}

void platform_untrack_temp_file(const char *path)
{
    if (path == nullptr)
        return;
    for (int i = 0; i < temp_slots; ++i) {
        char *t = temp_files[i];
        if (t != nullptr && std::strcmp(t, path) == 0) {
            temp_files[i] = nullptr;
            std::free(t);
            return;
        }
    }
}

void platform_set_committing(int on) { committing = on ? 1 : 0; }

void platform_hold_interrupts(int on)
{
    holding = on ? 1 : 0;
    if (on)
        alarm(0);
}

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

int platform_transcript_failed() { return transcript_error; }

int platform_finish_transcript()
{
    FILE *out = platform_transcript_stream();
    if ((std::fflush(out) != 0 || std::ferror(out) != 0) && transcript_error == 0)
        transcript_error = errno != 0 ? errno : EIO;
    return transcript_error;
}

void platform_guard_standard_streams()
{
    // A standard stream the program was started without would be the
    // first file the compile opens, and the transcript would be written
    // into it. The place is taken by the null device opened the wrong way
    // round, so that using it fails as using a closed one does.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int held = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

int platform_status_enabled()
{
    if (status_forced >= 0)
        return status_forced;
    return isatty(STDERR_FILENO) ? 1 : 0;
}

void platform_write_transcript(const char *text, size_t length)
{
    bool redraw = status_visible;
    if (redraw)
        platform_status_clear();
    FILE *out = platform_transcript_stream();
    if ((std::fwrite(text, 1, length, out) != length || std::fflush(out) != 0) && transcript_error == 0)
        transcript_error = errno != 0 ? errno : EIO;
    if (redraw) {
        std::string line = status_line;
        status_line.clear();
        write_all(STDERR_FILENO, line.data(), line.size());
        status_line = line;
        status_visible = true;
    }
}

namespace {

// Columns of the terminal the status line is drawn on; 80 when it cannot
// be told.
size_t status_columns()
{
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace

void platform_status_draw(const char *text, const char *phase, int permille)
{
    if (!platform_status_enabled())
        return;
    if (permille < 0)
        permille = 0;
    if (permille > 1000)
        permille = 1000;
    // The line stays short of the last column: a terminal that wraps there
    // would leave a line that the next clear cannot take back.
    size_t room = status_columns() - 1;
    std::string percent = std::to_string(permille / 10) + "%";
    std::string left = text ? text : "";
    if (left.size() < 12)
        left.append(12 - left.size(), ' ');
    if (phase != nullptr && *phase != '\0')
        left += phase;
    size_t left_width = 32;
    size_t width = 30;
    size_t tail = 4 + percent.size(); // " [", "] ", the percentage
    if (left_width + width + tail > room)
        width = room > left_width + tail + 10 ? room - left_width - tail : 10;
    if (left_width + width + tail > room)
        left_width = room > width + tail ? room - width - tail : 0;
    if (left.size() > left_width)
        left.resize(left_width);
    left.append(left_width - left.size(), ' ');
    size_t filled = static_cast<size_t>(permille) * width / 1000;
    std::string line = "\r" + left + " [";
    line.append(filled, '#');
    line.append(width - filled, ' ');
    line += "] " + percent + "\033[K";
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

int platform_path_kind(const char *path)
{
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0)
        return PATH_ABSENT;
    if (S_ISREG(st.st_mode))
        return PATH_REGULAR;
    if (S_ISDIR(st.st_mode))
        return PATH_DIRECTORY;
    return PATH_SPECIAL;
}

FILE *platform_open_regular(const char *path, const char *mode, int *kind)
{
    int found = PATH_ABSENT;
    FILE *f = nullptr;
    int fd = path != nullptr ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) != 0)
            found = PATH_SPECIAL;
        else if (S_ISREG(st.st_mode))
            found = PATH_REGULAR;
        else
            found = S_ISDIR(st.st_mode) ? PATH_DIRECTORY : PATH_SPECIAL;
        int flags = fcntl(fd, F_GETFL);
        if (found == PATH_REGULAR && flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            f = fdopen(fd, mode);
        if (f == nullptr)
            close(fd);
    } else if (path != nullptr) {
        // Present but not to be opened (no permission, say): told as what stat sees.
        found = platform_path_kind(path);
    }
    if (kind != nullptr)
        *kind = found;
    return f;
}

namespace {

std::string directory_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A path that names a symbolic link is written through it: the link stays
// and the file it names is replaced.
std::string resolved_target(const char *path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char *real = realpath(path, nullptr);
        if (real != nullptr) {
            std::string r = real;
            std::free(real);
            return r;
        }
    }
    return path;
}

} // namespace

int platform_file_key(const char *path, unsigned long long *device, unsigned long long *inode, char **name)
{
    *name = nullptr;
    if (path == nullptr || *path == '\0')
        return 0;
    struct stat st;
    if (stat(path, &st) == 0) {
        *device = static_cast<unsigned long long>(st.st_dev);
        *inode = static_cast<unsigned long long>(st.st_ino);
        return 1;
    }
    // Not there yet: the file is its directory and its name in it.
    std::string p = resolved_target(path);
    std::string dir = directory_of(p);
    if (stat(dir.c_str(), &st) != 0)
        return 0;
    size_t slash = p.rfind('/');
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    *device = static_cast<unsigned long long>(st.st_dev);
    *inode = static_cast<unsigned long long>(st.st_ino);
    *name = static_cast<char *>(std::malloc(base.size() + 1));
    if (*name != nullptr)
        std::memcpy(*name, base.c_str(), base.size() + 1);
    return 1;
}

FILE *platform_create_temp_beside(const char *path, char **temp_path, char **final_path)
{
    *temp_path = nullptr;
    *final_path = nullptr;
    if (path == nullptr || *path == '\0')
        return nullptr;
    std::string target = resolved_target(path);
    std::string dir = directory_of(target);
    size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmpl = (dir == "/" ? std::string() : dir) + "/." + base + ".XXXXXX";
    if (slash == std::string::npos)
        tmpl = "." + base + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    // The finished file gets the mode a plain create would give it, or the
    // mode of the file it replaces.
    struct stat st;
    mode_t mode;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) {
        // The file stays private; its contents are still right.
    }
    FILE *stream = fdopen(fd, "w");
    if (stream == nullptr) {
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    *temp_path = static_cast<char *>(std::malloc(name.size()));
    *final_path = static_cast<char *>(std::malloc(target.size() + 1));
    if (*temp_path == nullptr || *final_path == nullptr) {
        std::fclose(stream);
        unlink(name.data());
        std::free(*temp_path);
        std::free(*final_path);
        *temp_path = *final_path = nullptr;
        return nullptr;
    }
    std::memcpy(*temp_path, name.data(), name.size());
    std::memcpy(*final_path, target.c_str(), target.size() + 1);
    platform_track_temp_file(*temp_path);
    return stream;
}

int platform_replace_file(const char *temp_path, const char *final_path)
{
    return rename(temp_path, final_path) == 0 ? 0 : -1;
}

int platform_lock_directory_of(const char *path)
{
    if (path == nullptr)
        return -1;
    std::string dir = directory_of(path);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

void platform_unlock_directory(int handle)
{
    if (handle >= 0)
        close(handle);
}
