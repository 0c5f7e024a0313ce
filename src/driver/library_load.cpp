// Design libraries from their files and the choice of the top design unit.
#include "driver/library_load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/compile_exit.h"
#include "driver/diagnostics.h"
#include "driver/options.h"
#include "vhdl/compiled_library.h"
#include "vhdl/elab_services.h"
#include "vhdl/lookup.h"
#include "vhdl/subprograms.h"
#include "vhdl/typecheck.h"
#include "vhdl/vhdl.h"

const char *const ieee_companion_files[] = {"synopsys.vhd", "numeric_std.vhd", nullptr};

compiled_library_hooks_t compiled_library_hooks = {read_compiled_library, write_compiled_library, mark_library_units};

namespace {

bool is_built_in_file(const char *path)
{
    return library_directory && is_user_library_file(library_directory, path) == 0;
}

bool is_compiled_only_file(const char *path)
{
    return library_directory && is_compiled_only_library_file(library_directory, path);
}

bool file_opens(const char *path)
{
    FILE *f = std::fopen(path, "r");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

void set_library_source(vhdl_symbol_t *library, const char *path)
{
    std::free(sym_w(library, 3).t);
    sym_w(library, 3).t = dup_string(path);
}

void open_library(vhdl_symbol_t *library, const char *path)
{
    library->kind = KIND_LIBRARY;
    sym_w(library, 1).sc = symbol_table_create();
    set_library_source(library, path);
    current_library = library;
}

void require_readable(const char *path, const vhdl_node_t *location)
{
    if (!is_compiled_only_file(path) && !file_opens(path))
        report_fatal_error_ss(0, 162, "read", path, location);
}

vhdl_symbol_t *library_package(const char *name)
{
    if (!current_library || !sym_w(current_library, 1).sc)
        return nullptr;
    vhdl_symbol_t *s = symbol_lookup(sym_w(current_library, 1).sc, name, 0);
    return s && s->kind == KIND_PACKAGE ? s : nullptr;
}

void check_loaded_library(const char *path, const vhdl_node_t *location)
{
    const char *name = current_library->name;
    if (ident_compare(name, "ieee") == 0) {
        vhdl_symbol_t *p = library_package("std_logic_1164");
        if (p && sym_w(p, 1).sc && symbol_lookup(sym_w(p, 1).sc, "enum_encoding", 0))
            report_fatal_error_s(0, 89, path, location);
    } else if (ident_compare(name, "tarnvel") == 0) {
        vhdl_symbol_t *p = library_package("array_arith");
        if (!p || !sym_w(p, 1).sc)
            report_fatal_error(0, 87, location);
        static const struct {
            const char *name;
            int code;
        } operators[] = {{"+", TOK_PLUS}, {"-", TOK_MINUS}, {"*", TOK_STAR},
                         {"/", TOK_SLASH}, {"mod", KIND_MOD}, {"rem", KIND_REM}};
        for (const auto &op : operators) {
            vhdl_symbol_t *s = symbol_lookup(sym_w(p, 1).sc, op.name, 0);
            if (!s || s->kind != KIND_SUBPROGRAM)
                report_fatal_error(0, 87, location);
            mark_built_in_operator(s, op.code);
        }
    }
}

// The units of a library file, in the order the list holds them.
vhdl_symbol_t *unit_symbol(void *item) { return node_w(static_cast<vhdl_node_t *>(item), 1).s; }

} // namespace

bool path_in_directory(const char *directory, const char *path)
{
    size_t n = std::strlen(directory);
    if (n == 0 || std::strncmp(directory, path, n) != 0)
        return false;
    return path[n] == '/' && path[n + 1] != 0;
}

void compile_library_file(const char *path, vhdl_symbol_t *library, const vhdl_node_t *location, int first)
{
    bool built_in = is_built_in_file(path);
    bool analyse = true;
    if (built_in && compiled_library_hooks.read)
        analyse = compiled_library_hooks.read(library, path, 16, first) != 0;
    if (analyse) {
        if (is_compiled_only_file(path) && !compiled_library_hooks.read)
            report_fatal_error_ss(0, 162, "read", path, location);
        if (compiled_library_hooks.mark_units)
            compiled_library_hooks.mark_units(library);
        int units_before = design_unit_list ? list_length(design_unit_list) : 0;
        lex_push_file(path);
        vhdl_parse();
        lex_pop_file();
        // A built-in library's units are no candidates for the top unit,
        // whether the library comes from its source or its compiled file.
        while (built_in && design_unit_list && list_length(design_unit_list) > units_before) {
            void *unit = nullptr;
            list_remove_last(design_unit_list, &unit);
            node_dispose(static_cast<vhdl_node_t *>(unit));
        }
        if (built_in && error_count == 0 && compiled_library_hooks.write)
            compiled_library_hooks.write(library, path, location, 16);
    }
    if (library && current_library)
        check_loaded_library(path, location);
}

void load_library_sources(const char *name, vhdl_symbol_t *library, const vhdl_node_t *location, int mode)
{
    vhdl_symbol_t *saved = current_library;
    bool supplied = false;
    std::string file;
    if (mode == LIBRARY_CLAUSE || mode == LIBRARY_WORK) {
        for (library_alias_t *a = library_aliases; a; a = a->next) {
            if (ident_compare(a->library, name) != 0 || !a->files)
                continue;
            supplied = true;
            if (library)
                open_library(library, a->files->name);
            int first = 1;
            for (library_file_t *f = a->files; f; f = f->next) {
                require_readable(f->name, location);
                if (library)
                    set_library_source(library, f->name);
                compile_library_file(f->name, library, location, first);
                first = 0;
            }
        }
        file = std::string(name) + ".vhd";
    } else {
        file = name;
    }
    if (mode != LIBRARY_WORK && !supplied) {
        std::string path = file;
        // The front end driven without a library directory (no compile set
        // up) has nothing to load a named library from.
        if (!library_directory && mode == LIBRARY_CLAUSE && !file_opens(path.c_str())) {
            if (library)
                library->kind = KIND_LIBRARY;
            current_library = saved;
            return;
        }
        if (!file_opens(path.c_str())) {
            path = std::string(library_directory ? library_directory : ".") + "/" + file;
            require_readable(path.c_str(), location);
        }
        if (library)
            open_library(library, path.c_str());
        compile_library_file(path.c_str(), library, location, 1);
        // Library ieee is made of several files, like an alias naming them.
        if (mode == LIBRARY_CLAUSE && library && ident_compare(name, "ieee") == 0) {
            for (const char *const *c = ieee_companion_files; *c; ++c) {
                std::string more = *c;
                if (!file_opens(more.c_str()))
                    more = std::string(library_directory ? library_directory : ".") + "/" + *c;
                if (!file_opens(more.c_str()))
                    continue;
                set_library_source(library, more.c_str());
                compile_library_file(more.c_str(), library, location, 0);
            }
        }
    }
    current_library = saved;
}

top_unit_t select_top_unit(compile_options_t *options)
{
    top_unit_t top{};
    list_t *packages = list_create();
    std::vector<vhdl_node_t *> others;
    if (design_unit_list) {
        list_for_each(design_unit_list, [&](void *item) {
            vhdl_node_t *ref = static_cast<vhdl_node_t *>(item);
            vhdl_symbol_t *s = unit_symbol(item);
            if (s && s->kind == KIND_PACKAGE) {
                list_append(packages, s);
                node_dispose(ref);
            } else {
                others.push_back(ref);
            }
        });
        list_destroy(design_unit_list);
        design_unit_list = list_create();
    }
    top.packages = packages;
    if (others.empty())
        report_fatal_error(0, 408, nullptr);
    vhdl_symbol_t *unit = nullptr;
    if (options->top_entity) {
        for (vhdl_node_t *ref : others)
            if (ident_compare(node_w(ref, 1).s->name, options->top_entity) == 0) {
                unit = node_w(ref, 1).s;
                break;
            }
        if (!unit)
            report_fatal_error_s(0, 83, options->top_entity, nullptr);
    } else {
        unit = node_w(others.back(), 1).s;
    }
    top.name = dup_string(unit->name);
    vhdl_symbol_t *entity = unit;
    if (unit->kind == KIND_CONFIGURATION) {
        entity = sym_w(unit, 3).s;
        vhdl_symbol_t *arch = sym_w(unit, 4).s;
        if (arch) {
            std::free(options->top_architecture);
            options->top_architecture = dup_string(arch->name);
        }
        top.configuration = node_dup(sym_w(unit, 1).n);
    }
    for (vhdl_node_t *ref : others)
        node_dispose(ref);
    vhdl_node_t *aspects = entity && entity->kind == KIND_ENTITY ? sym_w(entity, 1).n : nullptr;
    vhdl_symbol_t *chosen = nullptr;
    if (options->top_architecture) {
        for (vhdl_node_t *a = aspects; a; a = a->link)
            if (node_w(a, 2).s && ident_compare(node_w(a, 2).s->name, options->top_architecture) == 0) {
                chosen = node_w(a, 2).s;
                break;
            }
        if (!chosen)
            report_fatal_error_s(0, 84, options->top_architecture, nullptr);
    } else {
        for (vhdl_node_t *a = aspects; a; a = a->link)
            if (node_w(a, 2).s)
                chosen = node_w(a, 2).s;
        if (!chosen)
            report_fatal_error_s(0, 84, "<default architecture>", nullptr);
    }
    top.entity = entity;
    top.architecture = chosen;
    return top;
}
