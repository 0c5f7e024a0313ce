// Fuzz target for the command line, in two kinds of input told apart by the
// first byte.
//
// Text (first byte below 0x80): any argument-file text, split into words and
// parsed as a command line, ends in a filled options record or a reported
// compile exit, never a crash or a read past the last word.
//
// Files (first byte 0x80 or above): each further byte picks a piece of a
// command line over a sandbox of a user's files that alias each other in
// every way a user's files do (a hard link and symbolic links to the design,
// a path through a directory, an .xsf beside the design, a library source
// named by -l, the null device), and the whole compile runs on it. Whatever
// the line, no file the compile reads may change, no temporary file may stay
// behind, and a file may change only when the compile wrote it: the netlist,
// its .xsf or the log, and the first two only when the compile succeeded.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "in_process_compile.h"
#include "run_program.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/window.h"

namespace {

// ---------------------------------------------------------------- text --

void scan_argument_text(const uint8_t *data, size_t size)
{
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (f == nullptr)
        return;
    int count = 0;
    char **words = split_words(f, &count);
    std::fclose(f);
    // Options that name files to create or read (-g, "@") stay out: this
    // kind of input must not write where its words point.
    for (int i = 1; i < count; ++i) {
        if (words[i][0] == '@' || (words[i][0] == '-' && std::strchr(words[i], 'g') != nullptr)) {
            free_words(words, count);
            return;
        }
    }
    words[0] = static_cast<char *>(std::malloc(7));
    std::memcpy(words[0], "tvvhdl", 7);
    // Words given to the scanner are never read past the count.
    words[count] = nullptr;
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    compile_options_t options;
    try {
        char *dir = init_compile_options(count, words, &options, "3.1.0", "05/06/98");
        std::free(dir);
    } catch (const compile_exit_t &) {
    }
    free_words(words, count);
    free_transcript();
}

// --------------------------------------------------------------- files --

const char *const design_a = "entity a is\n  port (x, y : in bit; z : out bit);\nend a;\n"
                             "architecture r of a is\nbegin\n  z <= x and y;\nend r;\n";
const char *const design_b = "entity b is\n  port (x : in bit; z : out bit);\nend b;\n"
                             "architecture r of b is\nbegin\n  z <= not x;\nend r;\n";
const char *const package_p = "package p is\n  constant k : bit := '1';\nend p;\n";

// The names a command line may use for the sandbox's files (relative to it,
// the compile runs there), "/dev/null" among them.
const char *const file_words[] = {
    "a.vhd",   "b.vhd",      "hard.vhd",    "sym.vhd",  "dir/../a.vhd", "./a.vhd", "a.xnf", "a.xsf",
    "c.xsf",   "c.xnf",      "pkg.vhd",     "symp.vhd", "log.txt",      "out.xnf", "out.xsf", "symo.xnf",
    "dir/a.xnf", "/dev/null", "symlog.txt", "lib/std.vhd"};
const int file_word_count = sizeof file_words / sizeof file_words[0];

std::string sandbox;       // the user's directory
std::string library_dir;   // its own library directory
std::map<std::string, std::string> originals; // sandbox file -> its contents

void remove_tree(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR *d = opendir(path.c_str())) {
            while (dirent *e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..")
                    remove_tree(path + "/" + n);
            }
            closedir(d);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// Every entry below the directory (symbolic links as such), "lib" left out.
void list_entries(const std::string &dir, const std::string &prefix, std::set<std::string> *out)
{
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == ".." || (prefix.empty() && n == "lib"))
            continue;
        out->insert(prefix + n);
        struct stat st;
        if (lstat((dir + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            list_entries(dir + "/" + n, prefix + n + "/", out);
    }
    closedir(d);
}

// The user's files as they are before every compile.
void make_user_files()
{
    std::set<std::string> old;
    list_entries(sandbox, "", &old);
    for (const std::string &n : old)
        if (n.find('/') == std::string::npos)
            remove_tree(sandbox + "/" + n);
    mkdir((sandbox + "/dir").c_str(), 0755);
    const std::pair<const char *, std::string> files[] = {
        {"a.vhd", design_a},        {"b.vhd", design_b},       {"pkg.vhd", package_p},
        {"a.xnf", "old netlist\n"}, {"a.xsf", "old symbols\n"}, {"c.xsf", "user's own xsf\n"},
        {"out.xnf", "old out\n"},   {"log.txt", "old log\n"}};
    for (const auto &f : files)
        write_file(sandbox + "/" + f.first, f.second);
    if (link((sandbox + "/a.vhd").c_str(), (sandbox + "/hard.vhd").c_str()) != 0 ||
        symlink("a.vhd", (sandbox + "/sym.vhd").c_str()) != 0 ||
        symlink("pkg.vhd", (sandbox + "/symp.vhd").c_str()) != 0 ||
        symlink("out.xnf", (sandbox + "/symo.xnf").c_str()) != 0 ||
        symlink("log.txt", (sandbox + "/symlog.txt").c_str()) != 0)
        std::abort();
    // The library source too: a compile that overwrote it would spoil every
    // later one.
    if (!originals.empty())
        write_file(library_dir + "/std.vhd", originals["lib/std.vhd"]);
    if (originals.empty()) {
        std::set<std::string> now;
        list_entries(sandbox, "", &now);
        for (const std::string &n : now) {
            struct stat st;
            if (stat((sandbox + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                originals[n] = read_file(sandbox + "/" + n);
        }
        originals["lib/std.vhd"] = read_file(library_dir + "/std.vhd");
    }
}

struct file_id_t {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
};

file_id_t id_of(const std::string &word)
{
    file_id_t id;
    struct stat st;
    std::string path = word[0] == '/' ? word : sandbox + "/" + word;
    if (stat(path.c_str(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.exists = true;
    }
    return id;
}

bool same_id(const file_id_t &a, const file_id_t &b)
{
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// The netlist's symbol file: the name with its extension replaced.
std::string xsf_of(const std::string &word)
{
    size_t slash = word.rfind('/'), dot = word.rfind('.');
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? word.substr(0, dot)
                                                                                              : word;
    return base + ".xsf";
}

void check_files_kept(const uint8_t *data, size_t size)
{
    make_user_files();
    // The line: "tvvhdl", the options, then the input files, one piece per
    // byte. Pieces with arguments take theirs from the next bytes, so the
    // parse below is the program's.
    std::vector<std::string> words = {"tvvhdl"}, inputs;
    // Every compile reads the library directory.
    std::vector<std::string> read = {"lib/std.vhd"}, netlists, logs;
    bool xnf = false;
    auto file_at = [&](size_t &i) { return std::string(file_words[i < size ? data[i++] % file_word_count : 0]); };
    for (size_t i = 1; i < size && words.size() + inputs.size() < 24;) {
        int piece = data[i++] % 8;
        switch (piece) {
        case 0: case 1:
            read.push_back(file_at(i));
            inputs.push_back(read.back());
            break;
        case 2:
            netlists.push_back(file_at(i));
            words.insert(words.end(), {"-o", netlists.back()});
            break;
        case 3:
            logs.push_back(file_at(i));
            words.insert(words.end(), {"-g", logs.back()});
            break;
        case 4: {
            words.insert(words.end(), {"-l", "mylib"});
            int n = 1 + (i < size ? data[i++] % 2 : 0);
            for (int k = 0; k < n; k++) {
                read.push_back(file_at(i));
                words.push_back(read.back());
            }
            words.push_back("-");
            break;
        }
        case 5:
            words.insert(words.end(), {"-f", "xnf", "-p", "4k"});
            xnf = true;
            break;
        case 6:
            words.insert(words.end(), {"-f", "testa"});
            xnf = false;
            break;
        default:
            words.push_back("-a");
            break;
        }
    }
    // Without -o the netlist is named after the last input; one -o keeps
    // the names of what is written to the pieces.
    if (netlists.empty()) {
        netlists.push_back("out.xnf");
        words.insert(words.end(), {"-o", netlists.back()});
    }
    // The last -o names the netlist; an earlier one may name the log too.
    const std::string last_netlist = netlists.back();
    for (size_t k = 0, n = netlists.size(); k < n; k++) {
        if (xnf)
            netlists.push_back(xsf_of(netlists[k]));
        // A Xilinx part may turn the netlist into EDIF beside the name.
        std::string edif = xsf_of(netlists[k]);
        netlists.push_back(edif.substr(0, edif.size() - 4) + ".edn");
    }
    words.insert(words.end(), inputs.begin(), inputs.end());
    // Identities before the compile: a file the compile may write is any of
    // these names, and whatever the names reach.
    std::vector<file_id_t> read_ids, write_ids;
    for (const std::string &r : read)
        read_ids.push_back(id_of(r));
    std::vector<std::string> writes = netlists;
    writes.insert(writes.end(), logs.begin(), logs.end());
    for (const std::string &w : writes)
        write_ids.push_back(id_of(w));
    std::map<std::string, file_id_t> before;
    for (const auto &f : originals)
        before[f.first] = id_of(f.first);

    int code = compile_in_process(words);

    std::string line;
    for (size_t k = 1; k < words.size(); k++)
        line += " " + words[k];
    for (const auto &f : originals) {
        const std::string &name = f.first;
        std::string path = name.rfind("lib/", 0) == 0 ? library_dir + name.substr(3) : sandbox + "/" + name;
        struct stat st;
        bool present = stat(path.c_str(), &st) == 0;
        if (present && read_file(path) == f.second)
            continue;
        // Changed or gone: it must be a file this compile was asked to
        // write, read by nobody, and a netlist or .xsf only on success.
        const file_id_t &was = before[name];
        bool written = false, netlist = false, was_read = false;
        bool log = false;
        for (size_t k = 0; k < writes.size(); k++)
            if (writes[k] == name || same_id(write_ids[k], was)) {
                written = true;
                netlist = netlist || k < netlists.size();
                log = log || k >= netlists.size();
            }
        // A name given to -o and to -g is the log when a later -o names the
        // netlist: a log is kept on failure.
        if (log && name != last_netlist)
            netlist = false;
        for (size_t k = 0; k < read.size(); k++)
            was_read = was_read || read[k] == name || same_id(read_ids[k], was);
        if (!written || was_read || (netlist && code != 0)) {
            std::fprintf(stderr, "tvvhdl%s (exit %d) changed %s\n", line.c_str(), code, name.c_str());
            std::abort();
        }
    }
    // Nothing beside the outputs asked for: no temporary file stays.
    std::set<std::string> now;
    list_entries(sandbox, "", &now);
    for (const std::string &n : now) {
        if (n == "dir" || originals.count(n) || n == "hard.vhd" || n == "sym.vhd" || n == "symp.vhd" ||
            n == "symo.xnf" || n == "symlog.txt")
            continue;
        bool asked = false;
        for (const std::string &w : writes)
            asked = asked || w == n || (w.rfind("./", 0) == 0 && w.substr(2) == n);
        if (!asked) {
            std::fprintf(stderr, "tvvhdl%s (exit %d) left %s\n", line.c_str(), code, n.c_str());
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The transcript would echo every line.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    // The sandbox and its own library directory (compiled files are built
    // there by the first compile).
    const library_copy_t &box = enter_compile_sandbox();
    sandbox = box.dir.path;
    library_dir = box.lib;
    make_user_files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0 && data[0] >= 0x80)
        check_files_kept(data, size);
    else
        scan_argument_text(data, size);
    return 0;
}
