// Whole compiles run one after another in one process, as the benchmarks and
// an embedding program run them: nothing a compile leaves behind may steer
// the next one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "in_process_compile.h"
#include "library_copy.h"

namespace {

int compile_in_process(const std::string &file)
{
    return ::compile_in_process({"tvvhdl", "-f", "xnf", "-p", "4k", file});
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
