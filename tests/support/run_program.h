// Runs the built tvvhdl as a child process in a directory of its own and
// collects its output streams and exit status.
#ifndef TESTS_SUPPORT_RUN_PROGRAM_H
#define TESTS_SUPPORT_RUN_PROGRAM_H

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "remove_tree.h"

struct run_result_t {
    std::string out;
    std::string err;
    int status = -1; // exit code, or 128 + signal
    long input_left = -1; // bytes of a fed standard input left unread
    std::string all() const { return out + err; }
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &text);
bool file_exists(const std::string &path);

// A fresh temporary directory, removed with its files at the end.
struct temp_dir_t {
    std::string path;
    temp_dir_t();
    ~temp_dir_t();
    temp_dir_t(const temp_dir_t &) = delete;
    temp_dir_t &operator=(const temp_dir_t &) = delete;
    std::string file(const std::string &name) const { return path + "/" + name; }
};

// Runs tvvhdl with the arguments in the directory; env entries "NAME=value"
// are added to (or, "NAME" without '=', removed from) the environment.
// interrupt_after_ms > 0 sends SIGINT after that time; interrupt_when sends it
// once the predicate holds, and after_interrupt then runs (while the child
// may still be waiting for it).
run_result_t run_tvvhdl(const std::vector<std::string> &args, const std::string &dir,
                        const std::vector<std::string> &env = {}, int interrupt_after_ms = 0,
                        const std::function<bool()> &interrupt_when = nullptr,
                        const std::string &program = TVVHDL_PATH,
                        const std::function<void()> &after_interrupt = nullptr);

// Runs tvvhdl with its standard input a pipe (read by the source "-"): writes
// first, waits until ready() holds, the child has read all of first and is
// waiting in a read of its standard input (at most a minute), sends SIGINT
// (or the signal given),
// waits until the child has taken it (and waits in its read again, or has
// ended), then writes rest and closes the pipe. Until the pipe is closed the compile
// cannot get past its analysis, whatever the speed of the machine.
run_result_t run_tvvhdl_interrupted_in_input(const std::vector<std::string> &args, const std::string &dir,
                                             const std::string &first, const std::function<bool()> &ready,
                                             const std::string &rest, int signal_number = SIGINT);

// Runs tvvhdl with the arguments in the directory, unable to make any
// regular file longer than max_bytes: a write beyond fails as on a full disk
// (EFBIG, with SIGXFSZ ignored). Its output streams are pipes, which the
// limit does not reach.
run_result_t run_tvvhdl_file_size_limited(const std::vector<std::string> &args, const std::string &dir,
                                          long max_bytes);

// A run of tvvhdl set up the way a user's shell may leave it: standard
// output a file of the user's choice (/dev/full) or closed, standard output
// and standard error one pseudo-terminal, a signal sent once the output so
// far shows a line, a CPU-time limit. A run still going after
// safety_seconds is killed (the result then has status 128 + SIGKILL).
struct child_setup_t {
    std::vector<std::string> args;
    std::string dir;
    std::string stdout_path;  // standard output opened (for writing) on this path
    bool close_stdout = false; // standard output closed
    bool terminal = false;     // standard output and error on one pseudo-terminal: r.out has all
    int signal = 0;            // sent once signal_when holds on standard output (or the terminal)
    std::function<bool(const std::string &)> signal_when;
    int cpu_seconds = 0;       // RLIMIT_CPU when > 0
    long file_size_limit = 0;  // RLIMIT_FSIZE when > 0 (a longer write fails as on a full disk)
    std::vector<std::string> env; // "NAME=value" set, "NAME" removed
    int safety_seconds = 120;
};
run_result_t run_tvvhdl_setup(const child_setup_t &setup);

// A design named entity that takes seconds to elaborate and many more to
// optimise, so that a signal sent once its elaboration has begun finds the
// compile still running.
std::string slow_compile_design(const std::string &entity);

// The directory of the built program (its library directory and guide sit
// beside it).
std::string program_dir();

#endif
