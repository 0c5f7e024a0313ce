// libFuzzer target: the compiled library reader on arbitrary images, loaded
// as the first file of a library into a fresh front end, which is then
// discarded whole (so that what the reader built is freed by its owners);
// for half the inputs every subprogram body is built first.
// No image may crash, overrun or hang the reader or make it build
// something freed twice; a damaged one leaves the library untouched for the
// rebuild from the source.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "image_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vhdl_symbol_t *library = tv0_test::fresh_library("std");
    vhdl_scope_t *before = library_scope(library);
    int r = tv0_test::load_image(library, std::string(reinterpret_cast<const char *>(data), size));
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
    return 0;
}
