// Out-of-line bodies of the helpers declared in image_harness.h.
#include "image_harness.h"

namespace tv0_test {

// Prepares an empty front end, loads a compiled image into its one library, and can then force the
// subprogram bodies to be built. fresh_library comes first, and the library it returns goes to
// load_image and then build_every_body. Starting another library drops the previous front end, so
// symbols from it must not be kept.
void drop_front_end()
{
    // The encoding table is released and its pointer cleared before the front end is reset.
    if (front().encoding_table)
        enum_encoding_table_free(front().encoding_table);
    front().encoding_table = nullptr;
    vhdl_front_end_reset();
    vhdl_test::clear_transcript();
}

vhdl_symbol_t *fresh_library(const char *name)
{
    drop_front_end();
    diagnostics_reset();
    compile_globals_reset();
    compiled_library_reset();
    lex_init();
    init_pseudo_types();
    scope_depth() = 0;
    scope_push(); // the library names
    vhdl_symbol_t *library = current_scope_symbol(name);
    library->kind = KIND_LIBRARY;
    set_library_scope(library, symbol_table_create());
    front().current_library = library;
    return library;
}

int load_image(vhdl_symbol_t *library, const std::string &image, const char *source)
{
    try {
        return load_library_image(reinterpret_cast<const unsigned char *>(image.data()), image.size(), library,
                                  source, 1, 0);
    } catch (const compile_exit_t &e) {
        // The exit may leave input on the lexer's stack, which would carry over into later work.
        lex_pop_all();
        return 100 + e.code;
    }
}

int build_every_body(vhdl_symbol_t *library)
{
    // A static member function can name itself for the recursion into packages and still be passed
    // as a plain callback.
    struct walk_t {
        static int entry(char *, vhdl_symbol_t *s, void *)
        {
            if (s->kind == KIND_SUBPROGRAM)
                subprogram_build_body(s);
            else if (s->kind == KIND_PACKAGE)
                for (vhdl_scope_t *scope : {package_scope(s), package_body_scope(s)})
                    if (scope)
                        symbol_table_foreach(scope, entry, nullptr);
            return 0;
        }
    };
    try {
        if (library_scope(library))
            symbol_table_foreach(library_scope(library), walk_t::entry, nullptr);
        return 0;
    } catch (const compile_exit_t &e) {
        lex_pop_all();
        return 100 + e.code;
    }
}

} // namespace tv0_test
