// libFuzzer target: the KISS reader on arbitrary text. Nothing a table says
// may crash, overrun or hang the reader; a table it accepts is written, and
// the written table reads back into the same transitions and header (the
// states may come in another order: by first appearance in the written
// table).
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/STG/stg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string written(stg_t *stg)
{
    char *text = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&text, &size);
    write_kiss(fp, stg);
    fclose(fp);
    std::string s(text, size);
    free(text);
    return s;
}

std::vector<std::string> sorted_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The table of the graph read back from the text; aborts when it does not read.
std::string round_trip(std::string text)
{
    FILE *fp = fmemopen(&text[0], text.size(), "r");
    if (!fp) abort();
    error_buffer_reset();
    stg_t *stg = nullptr;
    if (!read_kiss(fp, &stg)) abort();
    fclose(fp);
    std::string again = written(stg);
    stg_free(stg);
    return again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = [] {
        FILE *null_out = std::fopen("/dev/null", "w");
        if (null_out) command_error_stream = null_out;
        return true;
    }();
    (void)ready;
    FILE *fp = size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "r") : tmpfile();
    if (!fp) return 0;
    read_set_file_name("fuzz.kiss");
    error_buffer_reset();
    stg_t *stg = nullptr;
    int ok = read_kiss(fp, &stg);
    fclose(fp);
    if (!ok) return 0;
    std::string first = written(stg);
    stg_free(stg);
    std::string second = round_trip(first);
    if (sorted_lines(second) != sorted_lines(first)) abort();
    return 0;
}
