// libFuzzer target: the compiled library reader on arbitrary images, loaded
// as the first file of a library into a fresh front end, which is then
// discarded whole (so that what the reader built is freed by its owners);
// for half the inputs every subprogram body is built first.
// No image may crash, overrun or hang the reader or make it build
// something freed twice.
#include <cstdint>
#include <string>

#include "../compiled_lib/image_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vhdl_symbol_t *library = tv0_test::fresh_library("std");
    int r = tv0_test::load_image(library, std::string(reinterpret_cast<const char *>(data), size));
    // Subprogram bodies wait in the image until used: build them for half
    // the inputs, so that both building and discarding unbuilt ones are seen.
    if (r == 0 && (size & 1))
        tv0_test::build_every_body(library);
    tv0_test::drop_front_end();
    return 0;
}
