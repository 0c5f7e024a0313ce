// The files a compile writes, staged in temporary files and renamed into
// place together once the compile has succeeded.
#include "driver/output_files.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "platform/platform.h"

namespace {

struct staged_output_t {
    FILE *stream = nullptr; // null once closed
    std::string target;     // the path given (messages)
    std::string final_path; // the file renamed onto (a symbolic link's file)
    std::string temp_path;  // empty when written directly
    int role = OUTPUT_ROLE_SIDE;
    bool write_failed = false;
};

std::vector<staged_output_t> staged;
// The files the compile reads: no output may be one of them.
std::vector<std::string> read_files;
std::vector<std::string> command_words;

bool same_file_key(const char *a, const char *b)
{
    unsigned long long da = 0, ia = 0, db = 0, ib = 0;
    char *na = nullptr, *nb = nullptr;
    bool known = platform_file_key(a, &da, &ia, &na) && platform_file_key(b, &db, &ib, &nb);
    bool same = known ? da == db && ia == ib && std::string(na ? na : "") == std::string(nb ? nb : "")
                      : std::strcmp(a, b) == 0;
    std::free(na);
    std::free(nb);
    return same;
}

// A file made while the compile runs (a request file named by the design)
// must not be one it reads or one it already writes.
bool clashes(const char *path)
{
    for (const std::string &r : read_files)
        if (same_file_key(path, r.c_str()))
            return true;
    for (const staged_output_t &s : staged)
        if (s.role != OUTPUT_ROLE_LOG && same_file_key(path, s.final_path.c_str()))
            return true;
    return false;
}

// Flushes and closes; true when every byte reached the file.
bool close_checked(staged_output_t &s)
{
    if (s.stream == nullptr)
        return !s.write_failed;
    bool ok = std::fflush(s.stream) == 0 && std::ferror(s.stream) == 0;
    if (std::fclose(s.stream) != 0)
        ok = false;
    s.stream = nullptr;
    if (!ok)
        s.write_failed = true;
    return ok;
}

void remove_temp(staged_output_t &s)
{
    if (s.temp_path.empty())
        return;
    std::remove(s.temp_path.c_str());
    platform_untrack_temp_file(s.temp_path.c_str());
    s.temp_path.clear();
}

staged_output_t *find_stream(FILE *stream)
{
    for (staged_output_t &s : staged)
        if (stream != nullptr && s.stream == stream)
            return &s;
    return nullptr;
}

// Ends the compile with message 34 after dropping every output.
[[noreturn]] void disk_full()
{
    for (staged_output_t &s : staged)
        if (s.role != OUTPUT_ROLE_LOG) {
            if (s.stream != nullptr)
                std::fclose(s.stream);
            s.stream = nullptr;
            remove_temp(s);
        }
    std::erase_if(staged, [](const staged_output_t &s) { return s.role != OUTPUT_ROLE_LOG; });
    report_fatal_error(0, 34, no_location);
    finish_compile(1);
}

} // namespace

int output_path_is_special(const char *path)
{
    int kind = platform_path_kind(path);
    return kind == PATH_SPECIAL;
}

FILE *stage_output_file(const char *path, int role)
{
    staged_output_t s;
    s.role = role;
    s.target = path != nullptr ? path : "";
    int kind = platform_path_kind(path);
    if (path != nullptr && kind == PATH_SPECIAL) {
        s.stream = std::fopen(path, "w");
        s.final_path = s.target;
    } else if (path != nullptr && role == OUTPUT_ROLE_SIDE && clashes(path)) {
        report_fatal_error(0, 85, no_location);
    } else if (path != nullptr && kind != PATH_DIRECTORY) {
        char *temp = nullptr;
        char *final_path = nullptr;
        s.stream = platform_create_temp_beside(path, &temp, &final_path);
        if (s.stream != nullptr) {
            s.temp_path = temp;
            s.final_path = final_path;
        }
        std::free(temp);
        std::free(final_path);
    }
    if (s.stream == nullptr) {
        report_printf_s("ERROR unable to open output file '%s'.\n", s.target.c_str());
        finish_compile(1);
    }
    staged.push_back(s);
    return s.stream;
}

void close_staged_output(FILE *stream)
{
    staged_output_t *s = find_stream(stream);
    if (s == nullptr) {
        if (stream != nullptr && stream != stdout)
            std::fclose(stream);
        return;
    }
    if (!close_checked(*s))
        disk_full();
}

void drop_staged_output(FILE *stream)
{
    for (size_t i = 0; i < staged.size(); ++i)
        if (stream != nullptr && staged[i].stream == stream) {
            std::fclose(stream);
            staged[i].stream = nullptr;
            remove_temp(staged[i]);
            staged.erase(staged.begin() + static_cast<long>(i));
            return;
        }
}

void commit_staged_outputs()
{
    // Everything is written whole before anything is renamed.
    for (staged_output_t &s : staged)
        if (s.role != OUTPUT_ROLE_LOG && !close_checked(s))
            disk_full();
    // The log is still open for the closing lines; what it has so far must
    // have reached its file.
    for (staged_output_t &s : staged)
        if (s.role == OUTPUT_ROLE_LOG && s.stream != nullptr &&
            (std::fflush(s.stream) != 0 || std::ferror(s.stream) != 0))
            disk_full();
    // An interrupt that came while the files were written still wins.
    compile_yield();
    platform_set_committing(1);
    // A second compile to the same names renames its pair under the same
    // lock: the netlist and its symbol file left behind are one compile's.
    int lock = -1;
    for (const staged_output_t &s : staged)
        if (s.role == OUTPUT_ROLE_NETLIST && !s.temp_path.empty())
            lock = platform_lock_directory_of(s.final_path.c_str());
    bool failed = false;
    std::string failed_target;
    for (int role : {OUTPUT_ROLE_SIDE, OUTPUT_ROLE_NETLIST})
        for (staged_output_t &s : staged) {
            if (s.role != role || s.temp_path.empty())
                continue;
            if (!failed && platform_replace_file(s.temp_path.c_str(), s.final_path.c_str()) == 0) {
                platform_untrack_temp_file(s.temp_path.c_str());
                s.temp_path.clear();
            } else {
                if (!failed)
                    failed_target = s.target;
                failed = true;
                remove_temp(s);
            }
        }
    platform_unlock_directory(lock);
    platform_set_committing(0);
    std::erase_if(staged, [](const staged_output_t &s) { return s.role != OUTPUT_ROLE_LOG; });
    if (failed) {
        report_printf_s("ERROR unable to open output file '%s'.\n", failed_target.c_str());
        finish_compile(1);
    }
}

int discard_staged_outputs(int keep_log)
{
    int result = 0;
    for (staged_output_t &s : staged) {
        // One of the words is the log's own name.
        int naming_words = 0;
        if (s.role == OUTPUT_ROLE_LOG && !s.temp_path.empty())
            for (const std::string &w : command_words)
                if (w == s.target ||
                    (platform_path_kind(w.c_str()) != PATH_ABSENT && same_file_key(w.c_str(), s.final_path.c_str())))
                    ++naming_words;
        bool unchecked_alias = naming_words > 1;
        // A log the compile ended before checking it against the files it
        // reads and writes (an option error) takes the place of no existing
        // file: it may be a library source the compile would have read.
        if (s.role == OUTPUT_ROLE_LOG && !s.temp_path.empty() &&
            platform_path_kind(s.final_path.c_str()) != PATH_ABSENT)
            unchecked_alias = true;
        if (s.role == OUTPUT_ROLE_LOG && keep_log && !unchecked_alias) {
            if (!close_checked(s))
                result = -1;
            if (!s.temp_path.empty()) {
                if (result == 0 && platform_replace_file(s.temp_path.c_str(), s.final_path.c_str()) == 0) {
                    platform_untrack_temp_file(s.temp_path.c_str());
                    s.temp_path.clear();
                } else {
                    result = -1;
                    remove_temp(s);
                }
            }
            continue;
        }
        if (s.stream != nullptr)
            std::fclose(s.stream);
        s.stream = nullptr;
        remove_temp(s);
    }
    staged.clear();
    return result;
}

int output_is_staged(FILE *stream) { return find_stream(stream) != nullptr; }

const char *staged_log_target()
{
    for (const staged_output_t &s : staged)
        if (s.role == OUTPUT_ROLE_LOG)
            return s.target.c_str();
    return nullptr;
}

void publish_staged_log()
{
    for (staged_output_t &s : staged)
        if (s.role == OUTPUT_ROLE_LOG && !s.temp_path.empty() &&
            platform_replace_file(s.temp_path.c_str(), s.final_path.c_str()) == 0) {
            platform_untrack_temp_file(s.temp_path.c_str());
            s.temp_path.clear();
        }
}

void note_files_read(const std::vector<std::string> &paths) { read_files = paths; }

void note_command_words(int argc, char **argv)
{
    command_words.clear();
    for (int i = 1; i < argc; ++i)
        if (argv != nullptr && argv[i] != nullptr)
            command_words.push_back(argv[i]);
}
