// Running the built program as a child process, and the small file helpers
// its tests share.
#include "run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Runs a program in a forked child and returns its exit status and captured output, with small
// file helpers for the tests around it. Each runner prepares descriptors, directory and
// environment in the child before the exec, while the parent may feed, signal or time it, then
// waits and gathers the output. That output passes through temporary files, pipes or a
// pseudo-terminal, depending on the runner. Death by a signal is reported as 128 plus its number,
// and a child that fails before the program starts ends with a code from 96 to 99.
std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

temp_dir_t::temp_dir_t()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/tvtestXXXXXX";
    char *p = mkdtemp(tmpl);
    path = p ? p : "/tmp";
}

bool remove_tree(const std::string &path)
{
    // With an error_code the removal reports failure instead of throwing, which matters since a
    // destructor calls this. A path that does not exist is no error, so the result is then true.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return !ec;
}

temp_dir_t::~temp_dir_t()
{
    remove_tree(path);
}

namespace {

void write_whole(int fd, const std::string &text)
{
    // A pipe may take only part of the text in one write, so the rest is offered again from where
    // it stopped. An error, such as the reader having closed its end, drops what remains.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

int unread_bytes(int fd)
{
    // On Linux this count can be asked at either end of a pipe, so the parent can query its write
    // end while the child reads. A failed query gives -1, which cannot be mistaken for an empty
    // pipe.
    int n = -1;
    if (ioctl(fd, FIONREAD, &n) != 0)
        return -1;
    return n;
}

// True while the process waits in read(0, ...): the system call's number and
// first argument as the kernel shows them.
// The compile need not run on the process's first thread: any of its
// threads waiting in that read counts.
bool reading_standard_input(pid_t pid)
{
    // The kernel keeps one entry per thread here. If the process is already gone the directory
    // does not open, and the answer is false.
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return false;
    bool reading = false;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::string call = read_file(tasks + "/" + e->d_name + "/syscall");
        // The line holds the call number and then the arguments in hexadecimal. On x86-64 call 0
        // is read, and 0x0 is the descriptor of standard input. A thread that is not blocked shows
        // no such numbers and does not match.
        if (call.rfind("0 0x0 ", 0) == 0)
            reading = true;
    }
    closedir(dir);
    return reading;
}

// True once the process has taken the signal sent to it (none pending).
bool interrupt_taken(pid_t pid, int signal_number)
{
    std::stringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        // SigPnd lists signals pending for the thread, ShdPnd those for the whole process, where
        // kill puts them. Both labels are seven characters long, hence the offset below. Signal n
        // is bit n - 1, so a pending SIGINT (2) shows as mask 2. A process that is gone has no
        // such lines and counts as having taken the signal.
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
            if (mask & (1ull << (signal_number - 1)))
                return false;
        }
    }
    return true;
}

// True once the process has ended (a zombie not yet waited for).
bool ended(pid_t pid)
{
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the command name in parentheses, and that name may itself contain a
    // parenthesis, so the last one is sought. In "12 (x) Z 1" it is found at 5 and the state is at
    // 7. An empty text means the process no longer exists.
    size_t paren = stat.rfind(") ");
    return stat.empty() || (paren != std::string::npos && stat[paren + 2] == 'Z');
}

// Waits for the child, then takes its exit status and what it wrote to the
// two capture files, which go.
void collect(pid_t pid, run_result_t &r, int out_fd, int err_fd, const char *out_name,
             const char *err_name, const std::function<void()> &after_end = {})
{
    int status = 0;
    waitpid(pid, &status, 0);
    // Runs after the wait because only then can the child no longer read, so a count of its unread
    // input is final.
    if (after_end)
        after_end();
    // A child ended by SIGINT, for example, is reported as 130.
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.status = 128 + WTERMSIG(status);
    close(out_fd);
    close(err_fd);
    // Read by name, which starts at the beginning: the descriptors share their file position with
    // the child, which has moved it by writing.
    r.out = read_file(out_name);
    r.err = read_file(err_name);
    unlink(out_name);
    unlink(err_name);
}

// In the child: runs the program with the arguments, or ends with 98 when
// it cannot be started.
[[noreturn]] void exec_program(const std::string &program, const std::vector<std::string> &args)
{
    // The pointers borrow the strings' own characters, which stay alive until execv replaces the
    // process. The list must end with a null pointer.
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. Unlike exit, _exit runs none of the exit handlers and flushes
    // none of the buffers inherited from the test process.
    _exit(98);
}

} // namespace

run_result_t run_tvvhdl_interrupted_in_input(const std::vector<std::string> &args, const std::string &dir,
                                             const std::string &first, const std::function<bool()> &ready,
                                             const std::string &rest, int signal_number)
{
    run_result_t r;
    char out_name[] = "/tmp/tvoutXXXXXX";
    char err_name[] = "/tmp/tverrXXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    int input[2];
    if (pipe(input) != 0)
        return r;
    // A child that stops reading must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        dup2(input[0], 0);
        close(input[0]);
        // If the child kept its own copy of the write end, its standard input would never reach
        // end of file when the parent closes the other one.
        close(input[1]);
        if (chdir(dir.c_str()) != 0)
            _exit(99);
        unsetenv("TARNVEL_LIB");
        exec_program(TVVHDL_PATH, args);
    }
    // The read end stays open here too, so that what the child left unread
    // can be counted once it has ended.
    write_whole(input[1], first);
    // The signal waits until the caller's condition holds, all of the first text has been consumed
    // and a thread is blocked on input. After 6000 turns of 10 ms, about a minute, it is sent
    // regardless.
    for (int i = 0; i < 6000 && !(ready() && unread_bytes(input[1]) == 0 && reading_standard_input(pid)); ++i)
        usleep(10000);
    kill(pid, signal_number);
    // The rest goes only once the child has taken the signal and waits
    // again, or has ended: the signal always breaks into a waiting read.
    for (int i = 0; i < 6000 && !(interrupt_taken(pid, signal_number) && (reading_standard_input(pid) || ended(pid))); ++i)
        usleep(10000);
    write_whole(input[1], rest);
    // Gives the child end of file once it has read the rest.
    close(input[1]);
    collect(pid, r, out_fd, err_fd, out_name, err_name, [&] {
        // The write end is closed by now, so the count comes from the read end the parent kept.
        r.input_left = unread_bytes(input[0]);
        close(input[0]);
    });
    return r;
}

run_result_t run_tvvhdl(const std::vector<std::string> &args, const std::string &dir,
                        const std::vector<std::string> &env, int interrupt_after_ms,
                        const std::function<bool()> &interrupt_when, const std::string &program,
                        const std::function<void()> &after_interrupt)
{
    run_result_t r;
    char out_name[] = "/tmp/tvoutXXXXXX";
    char err_name[] = "/tmp/tverrXXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // Standard input is at end of file from the start, so the child cannot wait on the test's
        // own input.
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        if (chdir(dir.c_str()) != 0)
            _exit(99);
        unsetenv("TARNVEL_LIB");
        for (const std::string &e : env) {
            // NAME=value sets a variable and a bare NAME removes it. The split is at the first
            // equals sign, so A=b=c sets A to b=c. Coming after the removal of TARNVEL_LIB, an
            // entry can set that variable again.
            size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        exec_program(program, args);
    }
    // The condition takes precedence: the delay is considered only when no condition is given.
    // With neither, the child runs to its end undisturbed.
    if (interrupt_when) {
        // Poll for the moment to interrupt, for at most a minute.
        for (int i = 0; i < 6000 && !interrupt_when(); ++i)
            usleep(10000);
        kill(pid, SIGINT);
        // Called before the wait, so the child may still be dealing with the signal.
        if (after_interrupt)
            after_interrupt();
    } else if (interrupt_after_ms > 0) {
        usleep(static_cast<useconds_t>(interrupt_after_ms) * 1000);
        kill(pid, SIGINT);
    }
    collect(pid, r, out_fd, err_fd, out_name, err_name);
    return r;
}

run_result_t run_tvvhdl_file_size_limited(const std::vector<std::string> &args, const std::string &dir,
                                          long max_bytes)
{
    run_result_t r;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0)
        return r;
    if (pipe(err_pipe) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        if (chdir(dir.c_str()) != 0)
            _exit(99);
        unsetenv("TARNVEL_LIB");
        // Both survive the exec: an ignored signal stays ignored.
        struct rlimit limit;
        // The limit bounds the size of files the child writes, not its pipes, so its messages
        // still arrive whole when a file reaches the limit.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(max_bytes);
        // By default this signal would end the child at the limit; ignored, the write fails with
        // an error the program can report.
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(97);
        exec_program(TVVHDL_PATH, args);
    }
    // The parent has to give up its write ends. Otherwise the reads below would never see end of
    // file after the child ends, and the loop would not finish.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Both pipes are drained together, so that a child filling one never
    // waits on the other.
    struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string *texts[2] = {&r.out, &r.err};
    int open_pipes = 2;
    while (open_pipes > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // Any event leads to a read, not just POLLIN, since a closed pipe may report only a
            // hang-up and the read then returns 0.
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            char buffer[4096];
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[k]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[k].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop
                // while the other is still open.
                fds[k].fd = -1;
                --open_pipes;
            }
        }
    }
    // Something is left open only when poll itself failed. Closing it before the wait keeps a
    // child from blocking for ever on a full pipe.
    for (struct pollfd &p : fds)
        if (p.fd >= 0)
            close(p.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.status = 128 + WTERMSIG(status);
    return r;
}

run_result_t run_tvvhdl_setup(const child_setup_t &setup)
{
    run_result_t r;
    char out_name[] = "/tmp/tvoutXXXXXX";
    char err_name[] = "/tmp/tverrXXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    int master = -1;
    pid_t pid;
    if (setup.terminal) {
        struct winsize size = {};
        size.ws_row = 40;
        size.ws_col = 100;
        // The terminal becomes the child's standard input, output and error, so both streams
        // arrive mixed in the screen text and r.err stays empty.
        pid = forkpty(&master, nullptr, nullptr, &size);
    } else {
        pid = fork();
    }
    if (pid == 0) {
        if (!setup.terminal) {
            dup2(out_fd, 1);
            dup2(err_fd, 2);
            int null_fd = open("/dev/null", O_RDONLY);
            dup2(null_fd, 0);
        }
        // Replaces the capture file or terminal set up above. The file must already exist, as it
        // is opened without O_CREAT, and a relative path counts from the test's directory because
        // chdir comes later.
        if (!setup.stdout_path.empty()) {
            int fd = open(setup.stdout_path.c_str(), O_WRONLY);
            if (fd < 0)
                _exit(96);
            dup2(fd, 1);
            close(fd);
        }
        // Comes after the redirections, so it wins over stdout_path.
        if (setup.close_stdout)
            close(1);
        if (chdir(setup.dir.c_str()) != 0)
            _exit(99);
        unsetenv("TARNVEL_LIB");
        for (const std::string &e : setup.env) {
            size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (setup.file_size_limit > 0) {
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(setup.file_size_limit);
            signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(97);
        }
        if (setup.cpu_seconds > 0) {
            struct rlimit limit;
            // This is processor time, not elapsed time. A child that merely waits does not use it
            // up and is stopped by safety_seconds instead.
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(setup.cpu_seconds);
            if (setrlimit(RLIMIT_CPU, &limit) != 0)
                _exit(97);
        }
        exec_program(TVVHDL_PATH, setup.args);
    }
    // The output so far: the terminal's bytes, or the capture file.
    std::string screen;
    auto output_so_far = [&]() -> std::string {
        if (!setup.terminal)
            return read_file(out_name);
        return screen;
    };
    // Signal 0 stands for none, so it counts as already sent and the loop never calls kill for it.
    bool signalled = setup.signal == 0;
    bool killed = false;
    int status = 0;
    bool done = false;
    const long limit_ms = static_cast<long>(setup.safety_seconds) * 1000;
    for (long waited = 0; !done;) {
        if (setup.terminal) {
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buffer[4096];
                // On Linux this read fails with EIO when no process holds the terminal's other
                // side any more. The blocking wait below then collects the child.
                ssize_t n = read(master, buffer, sizeof buffer);
                if (n > 0)
                    screen.append(buffer, static_cast<size_t>(n));
                else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                    // The terminal is gone once the child has ended.
                    waitpid(pid, &status, 0);
                    done = true;
                }
            }
        } else {
            usleep(10000);
            // WNOHANG returns 0 at once while the child still runs, which keeps the loop free to
            // check the signal and the time limit.
            if (waitpid(pid, &status, WNOHANG) == pid)
                done = true;
        }
        waited += 10;
        // Sent at most once. Without a condition it goes out on the first turn that finds the
        // child still running, about 10 ms after the start.
        if (!done && !signalled && (!setup.signal_when || setup.signal_when(output_so_far()))) {
            kill(pid, setup.signal);
            signalled = true;
        }
        // The loop goes on after the kill, so the child is still waited for; its status is then
        // 137.
        if (!done && !killed && waited > limit_ms) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.status = 128 + WTERMSIG(status);
    if (master >= 0)
        close(master);
    close(out_fd);
    close(err_fd);
    r.out = setup.terminal ? screen : read_file(out_name);
    r.err = read_file(err_name);
    unlink(out_name);
    unlink(err_name);
    return r;
}

// The directory of the built program (its library directory and guide sit
// beside it).
std::string program_dir()
{
    std::string p = TVVHDL_PATH;
    return p.substr(0, p.rfind('/'));
}

std::string slow_compile_design(const std::string &entity)
{
    std::string text = "entity " + entity + " is port (a : in bit_vector(0 to 63); x : out bit_vector(0 to 63)); end;\n"
                       "architecture r of " + entity + " is\n";
    const int n = 1500;
    for (int i = 0; i < n; ++i)
        text += "  signal s" + std::to_string(i) + " : bit;\n";
    text += "begin\n";
    // Each signal reads two others, 7 and 3 places ahead, and the indexes wrap round: s1499 reads
    // s6 and s2. The assignments therefore form closed loops with no first signal.
    for (int i = 0; i < n; ++i)
        text += "  s" + std::to_string(i) + " <= a(" + std::to_string(i % 64) + ") xor s" +
                std::to_string((i + 7) % n) + " when a(" + std::to_string((i * 5) % 64) + ") = '1' else s" +
                std::to_string((i + 3) % n) + ";\n";
    // The highest index used is 63 * 11 = 693, so n must stay above that for each name to be
    // declared.
    for (int i = 0; i < 64; ++i)
        text += "  x(" + std::to_string(i) + ") <= s" + std::to_string(i * 11) + ";\n";
    text += "end;\n";
    return text;
}
