// Running the built program as a child process, and the small file helpers
// its tests share.
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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
    char tmpl[] = "/tmp/tvtestXXXXXX";
    char *p = mkdtemp(tmpl);
    path = p ? p : "/tmp";
}

temp_dir_t::~temp_dir_t()
{
    std::string cmd = "rm -rf '" + path + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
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
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        if (chdir(dir.c_str()) != 0)
            _exit(99);
        unsetenv("TARNVEL_LIB");
        for (const std::string &e : env) {
            size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(98);
    }
    if (interrupt_when) {
        // Poll for the moment to interrupt, for at most a minute.
        for (int i = 0; i < 6000 && !interrupt_when(); ++i)
            usleep(10000);
        kill(pid, SIGINT);
        if (after_interrupt)
            after_interrupt();
    } else if (interrupt_after_ms > 0) {
        usleep(static_cast<useconds_t>(interrupt_after_ms) * 1000);
        kill(pid, SIGINT);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.status = 128 + WTERMSIG(status);
    close(out_fd);
    close(err_fd);
    r.out = read_file(out_name);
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
