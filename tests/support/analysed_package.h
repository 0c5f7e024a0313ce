// Runs a compile with option -a in-process on a text and hands the scope of
// the package named "probe" to a check while the package's region is still
// open, with the real library std loaded.
#ifndef TARNVEL_TESTS_VHDL_EVAL_ANALYSED_PACKAGE_H
#define TARNVEL_TESTS_VHDL_EVAL_ANALYSED_PACKAGE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/semantics.h"
#include "vhdl/vhdl.h"

namespace eval_test {

inline std::function<void(vhdl_scope_t *)> &probe_check()
{
    static std::function<void(vhdl_scope_t *)> check;
    return check;
}

// The declarations of the package being checked (its first list).
inline vhdl_node_t *&probe_declarations()
{
    static vhdl_node_t *list;
    return list;
}

inline void observe_unit(const char *name, int kind, vhdl_node_t *list1, vhdl_node_t *, vhdl_node_t *)
{
    if (kind != KIND_PACKAGE || ident_compare(name, "probe") != 0 || !probe_check())
        return;
    // The unit analysed last is the package.
    void *data = nullptr;
    if (!design_unit_list || list_last(design_unit_list, &data) == LIST_NO_MORE || !data)
        return;
    vhdl_symbol_t *package = node_w(static_cast<vhdl_node_t *>(data), 1).s;
    probe_declarations() = list1;
    if (package && package->kind == KIND_PACKAGE)
        probe_check()(sym_w(package, 1).sc);
    probe_declarations() = nullptr;
}

inline std::string transcript_now()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

struct analysed_t {
    int code = -1;
    bool checked = false;
    std::string transcript;
};

// Analyses the text (which declares package probe) and runs the check
// inside; the check's own compile exits end the compile as usual.
inline analysed_t analyse_probe(const std::string &text, std::function<void(vhdl_scope_t *)> check)
{
    analysed_t result;
    std::string dir = std::string(TVVHDL_PATH);
    dir = dir.substr(0, dir.rfind('/'));
    setenv("TARNVEL_LIB", (dir + "/vhdl_lib").c_str(), 1);
    char tmpl[] = "/tmp/tvevalXXXXXX";
    int fd = mkstemp(tmpl);
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return result;
    EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    std::string path = std::string(tmpl);
    std::string vhd = path + ".vhd";
    rename(path.c_str(), vhd.c_str());
    bool *ran = &result.checked;
    probe_check() = [&](vhdl_scope_t *scope) {
        *ran = true;
        check(scope);
    };
    design_unit_observer = observe_unit;
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    const char *argv[] = {"tvvhdl", "-f", "testa", "-a", vhd.c_str(), nullptr};
    try {
        run_compile(5, const_cast<char **>(argv));
    } catch (const compile_exit_t &e) {
        result.code = e.code;
    }
    result.transcript = transcript_now();
    design_unit_observer = nullptr;
    probe_check() = nullptr;
    unlink(vhd.c_str());
    return result;
}

} // namespace eval_test

#endif
