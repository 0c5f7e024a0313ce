// Fuzz target: any argument-file text, split into words and parsed as a
// command line, ends in a filled options record or a reported compile exit,
// never a crash or a read past the last word.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/window.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The transcript would echo every line.
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (f == nullptr)
        return 0;
    int count = 0;
    char **words = split_words(f, &count);
    std::fclose(f);
    // Options that name files to create or read (-g, "@") stay out: a fuzzer
    // must not write where its words point.
    for (int i = 1; i < count; ++i) {
        if (words[i][0] == '@' || (words[i][0] == '-' && std::strchr(words[i], 'g') != nullptr)) {
            free_words(words, count);
            return 0;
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
    return 0;
}
