// Out-of-line bodies of the helpers declared in front_end_fixture.h.
#include "front_end_fixture.h"

#include "platform/platform.h"
#include "vhdl/ir/flow_hooks.h"

namespace vhdl_test {

namespace {

// Puts a loader in front of the flow's library hook and keeps the one it displaced in this
// pointer. A library clause with no library directory and no regular file at hand merely marks its
// symbol as a library; other requests go through the pointer, which is valid only between hold and
// release.
void (*held_library_loader)(const char *, vhdl_symbol_t *, const vhdl_node_t *, int) = nullptr;

// Only a regular file: opening a pipe would wait for a writer.
bool regular_file_opens(const std::string &path)
{
    return platform_path_kind(path.c_str()) == PATH_REGULAR && std::ifstream(path).is_open();
}

void load_named_library(const char *name, vhdl_symbol_t *library, const vhdl_node_t *location, int mode)
{
    const int library_clause = 1;
    std::string file = std::string(name) + ".vhd";
    if (mode == library_clause && !front().library_directory && !regular_file_opens(file)) {
        if (library)
            library->kind = KIND_LIBRARY;
        return;
    }
    held_library_loader(name, library, location, mode);
}

} // namespace

void hold_named_libraries_empty()
{
    // Holding twice must not save load_named_library as its own predecessor, or forwarding would
    // recurse without end.
    if (vhdl_flow_hooks.load_library_sources == load_named_library)
        return;
    held_library_loader = vhdl_flow_hooks.load_library_sources;
    vhdl_flow_hooks.load_library_sources = load_named_library;
}

void release_named_libraries()
{
    // A loader that someone else installed after the hold is left in place.
    if (vhdl_flow_hooks.load_library_sources == load_named_library)
        vhdl_flow_hooks.load_library_sources = held_library_loader;
    held_library_loader = nullptr;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace vhdl_test
