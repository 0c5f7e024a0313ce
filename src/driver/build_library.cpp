// Build step: makes the compiled file of a library that is installed only in
// compiled form (num_std, num_bit). Its library file in the library
// directory is a short stub; this program analyses the project's full source
// of the library in the stub's place, through an ordinary analysis-only
// compile of a file that names the library, and so writes
// "<stub name>.tv0" beside the stub.
//
//   tvvhdl_build_library <library directory> <library name> <full source>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/vhdl.h"

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <library directory> <library name> <full source>\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1], library = argv[2], source = argv[3];
    std::string stub = library + ".vhd";
    std::string compiled = directory + "/" + library + ".tv0";
    if (!file_readable(source.c_str())) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], source.c_str());
        return 1;
    }
    if (setenv("TARNVEL_LIB", directory.c_str(), 1) != 0)
        return 1;
    char name[] = "/tmp/tvlibXXXXXX.vhd";
    int fd = mkstemps(name, 4);
    if (fd < 0) {
        std::perror("mkstemps");
        return 1;
    }
    std::string text = "library " + library + ";\npackage tv_build_library_probe is\nend tv_build_library_probe;\n";
    bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    if (!written) {
        unlink(name);
        return 1;
    }
    // A compiled file left from an earlier build must not stand in for the
    // analysis; the new one replaces it only once it is complete.
    compiled_library_build_t request;
    compiled_library_set_build_source(&request, stub.c_str(), source.c_str());
    const char *args[] = {"tvvhdl", "-f", "testa", "-a", name, nullptr};
    int code = -1;
    try {
        run_compile(5, const_cast<char **>(args));
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    unlink(name);
    compiled_library_set_build_source(nullptr, nullptr, nullptr);
    const std::string &problem = request.write_problem;
    if (code != 0 || !problem.empty() || !file_readable(compiled.c_str())) {
        std::fprintf(stderr, "%s: %s not made%s%s\n", argv[0], compiled.c_str(), problem.empty() ? "" : ": ",
                     problem.c_str());
        return 1;
    }
    return 0;
}
