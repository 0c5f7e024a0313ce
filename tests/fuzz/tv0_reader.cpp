// libFuzzer target: the compiled library reader on arbitrary images, loaded
// as the first file of a library into a fresh front end, which is then
// discarded whole (so that what the reader built is freed by its owners);
// for half the inputs every subprogram body is built first.
// No image may crash, overrun or hang the reader or make it build
// something freed twice; a damaged one leaves the library untouched for the
// rebuild from the source.
//
// A damaged image then goes the whole way of a compile: as the compiled file
// of library std beside its source (and newer than it) it is rebuilt from
// the source, the compile goes on and the file left behind is one the reader
// takes; as the compiled file of a library installed only in compiled form
// it ends the compile with exit 1 and stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "front_end_fixture.h"
#include "image_harness.h"
#include "in_process_compile.h"
#include "run_program.h"

namespace {

std::string library_dir; // the compiles' library directory
std::string std_source;  // the source of library std
std::string num_std_compiled; // the installed compiled-only library

// The compile's exit code; its transcript in *transcript.
int compile_in_process(const char *design, std::string *transcript)
{
    return ::compile_in_process({"tvvhdl", "-f", "testa", "-a", design}, transcript);
}

// The source of the library an hour older than the compiled file, so that
// the compiled file is the one read.
void make_older(const std::string &path)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void rebuild_from_source(const std::string &image)
{
    std::string source = library_dir + "/std.vhd", compiled = library_dir + "/std.tv0";
    write_file(source, std_source);
    write_file(compiled, image);
    make_older(source);
    std::string transcript;
    int code = compile_in_process("t.vhd", &transcript);
    if (code != 0) {
        std::fprintf(stderr, "a damaged std.tv0 beside its source ended the compile with exit %d:\n%s\n", code,
                     transcript.c_str());
        std::abort();
    }
    // The rebuilt file is whole: the reader takes it.
    vhdl_symbol_t *library = tv0_test::fresh_library("std");
    int r = tv0_test::load_image(library, read_file(compiled), source.c_str());
    tv0_test::drop_front_end();
    if (r != 0) {
        std::fprintf(stderr, "std.tv0 rebuilt from its source does not read (%d)\n", r);
        std::abort();
    }
}

void compiled_only(const std::string &image)
{
    std::string compiled = library_dir + "/num_std.tv0";
    write_file(compiled, image);
    make_older(library_dir + "/num_std.vhd");
    std::string transcript;
    int code = compile_in_process("n.vhd", &transcript);
    // Message 89 naming the damaged file.
    if (code != 1 || read_file(compiled) != image || transcript.find("# 089:") == std::string::npos ||
        transcript.find("num_std.tv0") == std::string::npos) {
        std::fprintf(stderr, "a damaged num_std.tv0: exit %d, file %s:\n%s\n", code,
                     read_file(compiled) == image ? "kept" : "changed", transcript.c_str());
        std::abort();
    }
    write_file(compiled, num_std_compiled);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The transcript would echo every line.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    // The whole installed library directory (a compile checks it), std's
    // compiled file made again by each compile.
    const library_copy_t &sandbox = enter_compile_sandbox();
    library_dir = sandbox.lib;
    std_source = read_file(sandbox.at("std.vhd"));
    write_file(sandbox.dir.file("t.vhd"), "entity t is\n  port (x : in bit; y : out bit);\nend t;\n"
                                         "architecture r of t is\nbegin\n  y <= not x;\nend r;\n");
    write_file(sandbox.dir.file("n.vhd"), "library num_std;\nuse num_std.numeric_std.all;\nentity n is\nend n;\n"
                                         "architecture r of n is\nbegin\nend r;\n");
    num_std_compiled = read_file(sandbox.at("num_std.tv0"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string image(reinterpret_cast<const char *>(data), size);
    vhdl_symbol_t *library = tv0_test::fresh_library("std");
    vhdl_scope_t *before = library_scope(library);
    int r = tv0_test::load_image(library, image);
    // A damaged image is read as missing, so that the source is analysed
    // and the file rebuilt: the library must be left as it was, with no
    // unit of the image in it.
    if (r < 0) {
        if (library_scope(library) != before)
            std::abort();
        int entries = 0;
        symbol_table_foreach(before, [](char *, vhdl_symbol_t *, void *n) { ++*static_cast<int *>(n); return 0; },
                             &entries);
        if (entries != 0)
            std::abort();
    }
    // Subprogram bodies wait in the image until used: build them for half
    // the inputs, so that both building and discarding unbuilt ones are seen.
    if (r == 0 && (size & 1))
        tv0_test::build_every_body(library);
    tv0_test::drop_front_end();
    if (r < 0) {
        rebuild_from_source(image);
        compiled_only(image);
    }
    return 0;
}
