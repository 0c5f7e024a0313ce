// The built-in operator packages: each analyses cleanly into library std
// through its temporary file, once, and leaves no file behind.
#include "expand_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include "vhdl/sema/alu_ops_texts.inc"

namespace expand_test {
namespace {

// Lists the names in a directory in whatever order readdir gives them. A path that cannot be
// opened yields an empty list, not an error. The entries "." and ".." are kept, so an empty
// directory counts two names.
std::vector<std::string> directory_entries(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(path.c_str())) {
        while (dirent *e = readdir(d))
            names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Loads each package through a cache pointer of its own and samples four of its functions. One
// fresh directory serves the whole loop, so a file left by any of the packages shows up in the
// single count at the end.
TEST_F(Expansion, OperatorPackagesAnalyseIntoStdOnce)
{
    ASSERT_TRUE(analyse("entity e is port (a : in bit; y : out bit); end e;\n"
                        "architecture rtl of e is begin y <= a; end rtl;\n"))
        << transcript();
    // The temporary files go to the current directory: run in a fresh one.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    temp_dir_t work;
    ASSERT_EQ(chdir(work.path.c_str()), 0);
    struct package_t {
        const char *name;
        const char *text;
        const char *functions[4];
    } packages[] = {
        {"unsigned", alu_package_unsigned, {"=", "mux", "sll", "array_index"}},
        {"unsigned_arith", alu_package_unsigned_arith, {"+", "MINUS", "/", "mod"}},
        {"unsigned_arith_alu", alu_package_unsigned_arith_alu, {"+", "-", "*", "rem"}},
        {"signed", alu_package_signed, {"<", ">=", "sra", "rol"}},
        {"signed_arith", alu_package_signed_arith, {"+", "*", "mod", "abs"}},
        {"signed_arith_alu", alu_package_signed_arith_alu, {"-", "/", "rem", "abs"}},
        {"one_hot", alu_package_one_hot, {"=", "<=", ">", "array_index"}},
    };
    for (const package_t &p : packages) {
        // The cache starts null for each package, so the first load has to analyse the text and
        // fill it in.
        vhdl_scope_t *cache = nullptr;
        vhdl_scope_t *scope = nullptr;
        bool ok = run([&] { scope = load_operator_package(&cache, p.name, p.text); });
        ASSERT_TRUE(ok) << p.name << "\n" << transcript();
        ASSERT_NE(scope, nullptr) << p.name;
        EXPECT_EQ(cache, scope);
        EXPECT_EQ(error_count, 0) << p.name << "\n" << transcript();
        for (const char *f : p.functions) {
            // The names are looked up in the package's own scope, and operators are found by their
            // bare symbol, without quotes.
            vhdl_symbol_t *s = symbol_lookup(scope, f, 0);
            EXPECT_TRUE(s && s->kind == KIND_SUBPROGRAM) << p.name << "." << f;
        }
        // Cached: the second request analyses nothing.
        EXPECT_EQ(load_operator_package(&cache, p.name, nullptr), scope);
    }
    // Two entries are expected because "." and ".." are in the list. This must be read before the
    // directory is changed back.
    std::vector<std::string> left = directory_entries(work.path);
    EXPECT_EQ(left.size(), 2u) << "temporary files left behind";
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace
} // namespace expand_test
