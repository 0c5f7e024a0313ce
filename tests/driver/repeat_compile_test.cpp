// Whole compiles run one after another in one process, as the benchmarks and
// an embedding program run them: nothing a compile leaves behind may steer
// the next one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "library_copy.h"
#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"

namespace {

int compile_in_process(const std::string &file)
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    const char *argv[] = {"tvvhdl", "-f", "xnf", "-p", "4k", file.c_str(), nullptr};
    int code = -1;
    try {
        run_compile(6, const_cast<char **>(argv));
    } catch (const compile_exit_t &e) {
        code = e.code;
    }
    free_transcript();
    diagnostics_reset();
    compile_globals_reset();
    return code;
}

// A process of numeric_std operators on unsigned (package calls of the
// operator packages, condition variables of a case): the second compile
// used to look names up in scopes the first had freed.
TEST(RepeatCompile, ProcessDesignCompilesAgainInTheSameProcess)
{
    library_copy_t lib;
    const char *saved = std::getenv("TARNVEL_LIB");
    std::string saved_value = saved ? saved : "";
    setenv("TARNVEL_LIB", lib.lib.c_str(), 1);
    std::string file = lib.dir.file("alu8.vhd");
    write_file(file, read_file(std::string(TV_TEST_DATA) + "/bench/alu8.vhd"));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(compile_in_process(file), 0) << "compile " << round;
    EXPECT_TRUE(file_exists(lib.dir.file("alu8.xnf")));
    if (saved)
        setenv("TARNVEL_LIB", saved_value.c_str(), 1);
    else
        unsetenv("TARNVEL_LIB");
}

} // namespace
