// Fuzz target: command lines made of words that name the same few files in
// many ways (plain, through "./", a hard link, a symbolic link, the derived
// symbol file) as inputs, -o, -g and -l files. Whatever the words, the check
// of the files a compile reads and writes either refuses the compile or lets
// it go on, and no file that was there before is changed or replaced.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/output_files.h"
#include "driver/window.h"
#include "vhdl/vhdl.h"

namespace {

const char *const vocabulary[] = {
    "-f", "xnf", "cupl", "-o", "-g", "-l", "mylib", "-", "a.vhd", "./a.vhd", "b.vhd", "hard.vhd", "link.xnf",
    "c.xsf", "c.xnf", "c.vhd", "o.xnf", "o.xsf", "sub/a.vhd", "sub/../a.vhd", "a.xsf", "/dev/null", "new.log",
};
const size_t vocabulary_size = sizeof vocabulary / sizeof vocabulary[0];

struct fixture_file_t {
    const char *name;
    const char *text;
};
const fixture_file_t fixture[] = {
    {"a.vhd", "entity a is port (x : out bit); end;\n"},
    {"b.vhd", "entity b is port (x : out bit); end;\n"},
    {"c.xsf", "symbols\n"},
    {"c.vhd", "entity c is port (x : out bit); end;\n"},
    {"sub/a.vhd", "entity s is port (x : out bit); end;\n"},
};

std::string read_all(const char *path)
{
    std::string text;
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
        return "<missing>";
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

void make_fixture()
{
    mkdir("sub", 0755);
    for (const fixture_file_t &f : fixture) {
        FILE *out = std::fopen(f.name, "wb");
        if (out != nullptr) {
            std::fputs(f.text, out);
            std::fclose(out);
        }
    }
    if (link("a.vhd", "hard.vhd") != 0) {
    }
    if (symlink("a.vhd", "link.xnf") != 0) {
    }
}

// Removes what a compile that was let go on left (its log), so that every
// input starts from the same directory.
void remove_new_files()
{
    static const char *const kept[] = {"a.vhd", "b.vhd", "c.xsf", "c.vhd", "hard.vhd", "link.xnf", "sub"};
    DIR *d = opendir(".");
    if (d == nullptr)
        return;
    std::vector<std::string> extra;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        bool keep = false;
        for (const char *k : kept)
            keep = keep || n == k;
        if (!keep)
            extra.push_back(n);
    }
    closedir(d);
    for (const std::string &n : extra)
        std::remove(n.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The transcript would echo every line.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    char dir[] = "/tmp/tvfuzzaliasXXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0)
        std::abort();
    make_fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 24)
        size = 24;
    std::vector<char *> words;
    words.push_back(strdup("tvvhdl"));
    for (size_t i = 0; i < size; ++i)
        words.push_back(strdup(vocabulary[data[i] % vocabulary_size]));
    int count = static_cast<int>(words.size());
    words.push_back(nullptr);
    diagnostics_reset();
    compile_globals_reset();
    compile_globals_reset();
    free_transcript();
    lex_init();
    compile_options_t options;
    std::memset(&options, 0, sizeof options);
    try {
        library_directory = init_compile_options(count, words.data(), &options, "3.1.0", "05/06/98");
        check_input_output_files(words.data(), &options);
    } catch (const compile_exit_t &) {
    }
    discard_staged_outputs(0);
    lex_pop_all();
    std::free(library_directory);
    library_directory = nullptr;
    for (char *w : words)
        std::free(w);
    free_transcript();
    // No file of the fixture may have changed, whatever was refused.
    for (const fixture_file_t &f : fixture)
        if (read_all(f.name) != f.text)
            std::abort();
    struct stat st;
    if (lstat("link.xnf", &st) != 0 || !S_ISLNK(st.st_mode))
        std::abort();
    remove_new_files();
    return 0;
}
