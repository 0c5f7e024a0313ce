// Loads compiled library images in-process into a fresh front end holding
// nothing but the library names (and the library being loaded), for the
// reader tests and the reader's fuzz target.
#ifndef TARNVEL_TESTS_COMPILED_LIB_IMAGE_HARNESS_H
#define TARNVEL_TESTS_COMPILED_LIB_IMAGE_HARNESS_H

#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/compiled_library.h"
#include "vhdl/semantics.h"
#include "vhdl/typecheck.h"
#include "vhdl/vhdl.h"
#include "vhdl/widths.h"

namespace tv0_test {

inline void drop_front_end()
{
    if (encoding_table)
        enum_encoding_table_free(encoding_table);
    encoding_table = nullptr;
    vhdl_front_end_reset();
    free_transcript();
}

// A front end with an empty library of the name, made current.
inline vhdl_symbol_t *fresh_library(const char *name)
{
    drop_front_end();
    diagnostics_reset();
    compile_globals_reset();
    compiled_library_reset();
    lex_init();
    init_pseudo_types();
    scope_depth = 0;
    scope_push(); // the library names
    vhdl_symbol_t *library = current_scope_symbol(name);
    library->kind = KIND_LIBRARY;
    sym_w(library, 1).sc = symbol_table_create();
    current_library = library;
    return library;
}

// load_library_image's result, or 100 + the exit code when the load ended
// the compile (a damaged image).
inline int load_image(vhdl_symbol_t *library, const std::string &image, const char *source = "/nowhere/std.vhd")
{
    try {
        return load_library_image(reinterpret_cast<const unsigned char *>(image.data()), image.size(), library,
                                  source, 1, 0);
    } catch (const compile_exit_t &e) {
        lex_pop_all();
        return 100 + e.code;
    }
}

// Builds every subprogram body a loaded library still keeps in its image
// (packages and their bodies are searched): 0, or 100 + the exit code when a
// damaged body ended the compile.
inline int build_every_body(vhdl_symbol_t *library)
{
    struct walk_t {
        static int entry(char *, vhdl_symbol_t *s, void *)
        {
            if (s->kind == KIND_SUBPROGRAM)
                (void)sym_w(s, 1);
            else if (s->kind == KIND_PACKAGE)
                for (int i : {1, 2})
                    if (sym_w(s, i).sc)
                        symbol_table_foreach(sym_w(s, i).sc, entry, nullptr);
            return 0;
        }
    };
    try {
        if (sym_w(library, 1).sc)
            symbol_table_foreach(sym_w(library, 1).sc, walk_t::entry, nullptr);
        return 0;
    } catch (const compile_exit_t &e) {
        lex_pop_all();
        return 100 + e.code;
    }
}

} // namespace tv0_test

#endif
