// Loads compiled library images in-process into a fresh front end holding
// nothing but the library names (and the library being loaded), for the
// reader tests and the reader's fuzz target.
#ifndef TARNVEL_TESTS_COMPILED_LIB_IMAGE_HARNESS_H
#define TARNVEL_TESTS_COMPILED_LIB_IMAGE_HARNESS_H

#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/library/compiled_library.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/vhdl.h"
#include "vhdl/eval/widths.h"
#include "transcript_capture.h"

namespace tv0_test {

void drop_front_end();

// A front end with an empty library of the name, made current.
vhdl_symbol_t *fresh_library(const char *name);

// load_library_image's result, or 100 + the exit code when the load ended
// the compile (a damaged image).
int load_image(vhdl_symbol_t *library, const std::string &image, const char *source = "/nowhere/std.vhd");

// Builds every subprogram body a loaded library still keeps in its image
// (packages and their bodies are searched): 0, or 100 + the exit code when a
// damaged body ended the compile.
int build_every_body(vhdl_symbol_t *library);

} // namespace tv0_test

#endif
