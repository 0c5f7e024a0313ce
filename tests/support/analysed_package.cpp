// Out-of-line bodies of the helpers declared in analysed_package.h.
#include "analysed_package.h"

namespace eval_test {

// Compiles VHDL text in-process and runs a caller's check while the package named probe is being
// analysed. analyse_probe stores the check in a static slot and installs observe_unit, which calls
// it with the package's scope. The slots are shared state, so only one analysis can run at a time.
std::function<void(vhdl_scope_t *)> &probe_check()
{
    static std::function<void(vhdl_scope_t *)> check;
    return check;
}

vhdl_node_t *&probe_declarations()
{
    static vhdl_node_t *list;
    return list;
}

void observe_unit(const char *name, int kind, vhdl_node_t *list1, vhdl_node_t *, vhdl_node_t *)
{
    if (kind != KIND_PACKAGE || ident_compare(name, "probe") != 0 || !probe_check())
        return;
    // The unit analysed last is the package.
    void *data = nullptr;
    if (!front().design_unit_list || list_last(front().design_unit_list, &data) == LIST_NO_MORE || !data)
        return;
    vhdl_symbol_t *package = state_symbol(static_cast<vhdl_node_t *>(data));
    // The list is readable through probe_declarations() only while the check runs; it is null
    // again afterwards.
    probe_declarations() = list1;
    if (package && package->kind == KIND_PACKAGE)
        probe_check()(package_scope(package));
    probe_declarations() = nullptr;
}

std::string transcript_now()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->right)
            out.append(l->right, l->right_length);
        // An unfinished line gets no newline, so whatever follows it joins on directly.
        if (l->complete)
            out += '\n';
    }
    return out;
}

analysed_t analyse_probe(const std::string &text, std::function<void(vhdl_scope_t *)> check)
{
    analysed_t result;
    std::string dir = std::string(TVVHDL_PATH);
    dir = dir.substr(0, dir.rfind('/'));
    // The library directory sits beside the program: /x/bin/tvvhdl gives /x/bin/vhdl_lib.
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
    // Captures locals by reference, so the slot must be emptied before this function returns.
    probe_check() = [&](vhdl_scope_t *scope) {
        *ran = true;
        check(scope);
    };
    design_unit_observer = observe_unit;
    // These resets clear the state of an earlier run in the same process, which would otherwise
    // show up in this transcript.
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    const char *argv[] = {"tvvhdl", "-f", "testa", "-a", vhd.c_str(), nullptr};
    // An exit by exception only sets the code; the transcript and cleanup below still follow.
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
