// Design libraries from their files and the choice of the top design unit.
#include "driver/library_load.h"

#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/compile.h"
#include "driver/options.h"
#include "vhdl/elaboration.h"
#include "vhdl/vhdl.h"

// Tried in this order after ieee.vhd, and a file found neither by its own name nor in the library
// directory is skipped. The null ends the loop in load_library_sources.
const char *const ieee_companion_files[] = {"synopsys.vhd", "numeric_std.vhd", "numeric_bit.vhd", nullptr};

// compile_library_file reaches compiled library files through this table and tests each member
// before the call, so a null member turns that step off.
compiled_library_hooks_t compiled_library_hooks = {read_compiled_library, write_compiled_library, mark_library_units};

namespace {

// Without a library directory no file counts as built in, so compile_library_file then neither
// reads nor writes a compiled form.
bool is_built_in_file(const char *path)
{
    const char *libraries = front().library_directory;
    return libraries && is_user_library_file(libraries, path) == 0;
}

bool is_compiled_only_file(const char *path)
{
    const char *libraries = front().library_directory;
    return libraries && is_compiled_only_library_file(libraries, path);
}

// The directory a library file not found by its own name is looked for in.
const char *library_root() { return front().library_directory ? front().library_directory : "."; }

// Only a regular file: a pipe would wait for a writer for ever.
bool file_opens(const char *path)
{
    FILE *f = platform_open_regular(path, "r", nullptr);
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// The old path is freed before the new one is copied, so path must not be the string the library
// itself holds.
void set_library_source(vhdl_symbol_t *library, const char *path)
{
    std::free(library_source_path(library));
    set_library_source_path(library, dup_string(path));
}

// Gives the library a fresh symbol table, so it belongs before the first file only. Later files of
// the same library call set_library_source alone and add their units to the same scope. It also
// moves current_library, which load_library_sources puts back.
void open_library(vhdl_symbol_t *library, const char *path)
{
    library->kind = KIND_LIBRARY;
    set_library_scope(library, symbol_table_create());
    set_library_source(library, path);
    front().current_library = library;
}

// A compiled-only file passes without being opened; compile_library_file reports the same message
// 162 for it when there is no read hook.
void require_readable(const char *path, const vhdl_node_t *location)
{
    if (!is_compiled_only_file(path) && !file_opens(path))
        report_fatal_error_ss(0, 162, "read", path, location);
}

vhdl_symbol_t *library_package(const char *name)
{
    if (!front().current_library || !library_scope(front().current_library))
        return nullptr;
    vhdl_symbol_t *s = symbol_lookup(library_scope(front().current_library), name, 0);
    return s && s->kind == KIND_PACKAGE ? s : nullptr;
}

// Works on current_library, not on a parameter, and runs after every file of a library. For ieee
// the checks and marks are therefore repeated after each companion file, and a package not loaded
// yet is passed over.
void check_loaded_library(const char *path, const vhdl_node_t *location)
{
    const char *name = front().current_library->name;
    if (ident_compare(name, "ieee") == 0) {
        vhdl_symbol_t *p = library_package("std_logic_1164");
        // A std_logic_1164 that declares enum_encoding is refused with the message used for a
        // wrong installed file.
        if (p && package_scope(p) && symbol_lookup(package_scope(p), "enum_encoding", 0))
            report_fatal_error_s(0, 89, path, location);
        if (vhdl_symbol_t *m = library_package("math_real")) {
            // Each name in the null-terminated table must be a subprogram of math_real. A package
            // without a scope gives a null symbol and so ends in the same message.
            for (const char *const *f = built_in_real_functions; *f; ++f) {
                vhdl_symbol_t *s = package_scope(m) ? symbol_lookup(package_scope(m), *f, 0) : nullptr;
                if (!s || s->kind != KIND_SUBPROGRAM)
                    report_fatal_error_s(0, 89, path, location);
                mark_built_in_operator(s, BUILT_IN_REAL_FUNCTION);
            }
        }
    } else if (ident_compare(name, "tarnvel") == 0) {
        // Unlike the ieee packages, array_arith is required: library tarnvel without it, or
        // without one of the operators below, stops with message 87.
        vhdl_symbol_t *p = library_package("array_arith");
        if (!p || !package_scope(p))
            report_fatal_error(0, 87, location);
        static const struct {
            const char *name;
            int code;
        } operators[] = {{"+", TOK_PLUS}, {"-", TOK_MINUS}, {"*", TOK_STAR},
                         {"/", TOK_SLASH}, {"mod", KIND_MOD}, {"rem", KIND_REM}};
        for (const auto &op : operators) {
            vhdl_symbol_t *s = symbol_lookup(package_scope(p), op.name, 0);
            if (!s || s->kind != KIND_SUBPROGRAM)
                report_fatal_error(0, 87, location);
            mark_built_in_operator(s, op.code);
        }
    }
}

// The units of a library file, in the order the list holds them.
vhdl_symbol_t *unit_symbol(void *item) { return state_symbol(static_cast<vhdl_node_t *>(item)); }

} // namespace

// Brings one file's units into the library, from the compiled form if the read hook accepts it,
// otherwise by analysis. Only built-in files are offered to the hook; a result of zero means the
// units are loaded and the source is not parsed.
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
        // Counted before the parse so that only units added by this file are taken off the tail.
        // With 3 units before and 5 after, two are removed and the first 3 stay.
        int units_before = front().design_unit_list ? list_length(front().design_unit_list) : 0;
        // A build text replaces the contents of the file, but path remains the name it is read
        // under. Either way one source is pushed, which the single lex_pop_file below matches.
        if (const std::string *text = compiled_library_build_text(path))
            lex_push_text(path, text->data(), text->size());
        else
            lex_push_file(path);
        vhdl_parse();
        lex_pop_file();
        // A built-in library's units are no candidates for the top unit,
        // whether the library comes from its source or its compiled file.
        while (built_in && front().design_unit_list && list_length(front().design_unit_list) > units_before) {
            void *unit = nullptr;
            list_remove_last(front().design_unit_list, &unit);
            node_dispose(static_cast<vhdl_node_t *>(unit));
        }
        // Nothing is written while error_count is non-zero, so a failed analysis leaves no
        // compiled file from this call.
        if (built_in && error_count == 0 && compiled_library_hooks.write)
            compiled_library_hooks.write(library, path, location, 16);
    }
    if (library && front().current_library)
        check_loaded_library(path, location);
}

// For LIBRARY_CLAUSE and LIBRARY_WORK the name is a library name, looked up among the aliases
// first; in any other mode it is the file to load. Analysing a file can load further libraries
// through the front end's hook, so the current library is saved here and restored at the end.
void load_library_sources(const char *name, vhdl_symbol_t *library, const vhdl_node_t *location, int mode)
{
    vhdl_symbol_t *saved = front().current_library;
    bool supplied = false;
    std::string file;
    if (mode == LIBRARY_CLAUSE || mode == LIBRARY_WORK) {
        // Null until a compile has set up its options; there are then no aliases to search.
        const compile_options_t *options = compile_options();
        for (library_alias_t *a = options ? options->library_aliases : nullptr; a; a = a->next) {
            if (ident_compare(a->library, name) != 0 || !a->files)
                continue;
            supplied = true;
            if (library)
                open_library(library, a->files->name);
            int first = 1;
            for (library_file_t *f = a->files; f; f = f->next) {
                require_readable(f->name, location);
                // Set again for each file, so the library ends up with the path of the last file
                // loaded.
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
    // LIBRARY_WORK without an alias loads nothing and is no error: the units of work come from the
    // input files.
    if (mode != LIBRARY_WORK && !supplied) {
        std::string path = file;
        // The front end driven without a library directory (no compile set
        // up) has nothing to load a named library from.
        if (!front().library_directory && mode == LIBRARY_CLAUSE && !file_opens(path.c_str())) {
            if (library)
                library->kind = KIND_LIBRARY;
            front().current_library = saved;
            return;
        }
        // The name is tried as it stands before the library directory, so for "ieee" a file
        // ieee.vhd in the working directory wins over the installed one. Only the second place is
        // checked with require_readable, which stops the compile when the file cannot be read.
        if (!file_opens(path.c_str())) {
            path = std::string(library_root()) + "/" + file;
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
                    more = std::string(library_root()) + "/" + *c;
                if (!file_opens(more.c_str()))
                    continue;
                // No open_library here: a new symbol table would drop the units that ieee.vhd has
                // just put in the library.
                set_library_source(library, more.c_str());
                compile_library_file(more.c_str(), library, location, 0);
            }
        }
    }
    front().current_library = saved;
}

// Splits the analysed units into packages and candidates, then settles name, entity, architecture
// and configuration. With units pkg, counter, board and no options, pkg goes to the package list
// and board, the last candidate, becomes the top. The caller takes over the name, the package list
// and the configuration.
top_unit_t select_top_unit(compile_options_t *options)
{
    // Zeroed at the start, so that give_up can run before a name or configuration has been set.
    top_unit_t top{};
    list_t *packages = list_create();
    std::vector<vhdl_node_t *> others;
    if (front().design_unit_list) {
        list_for_each(front().design_unit_list, [&](void *item) {
            vhdl_node_t *ref = static_cast<vhdl_node_t *>(item);
            vhdl_symbol_t *s = unit_symbol(item);
            if (s && s->kind == KIND_PACKAGE) {
                // The package list holds symbols, so the reference node is no longer needed; the
                // other references stay alive until the choice is made.
                list_append(packages, s);
                node_dispose(ref);
            } else {
                others.push_back(ref);
            }
        });
        list_destroy(front().design_unit_list);
        // The nodes have been disposed of or now belong to others. The empty list keeps
        // free_front_end from disposing of them a second time.
        front().design_unit_list = list_create();
    }
    top.packages = packages;
    // A choice that fails ends the compile: what the choice made so far goes
    // first, for no caller receives it.
    auto give_up = [&]() {
        for (vhdl_node_t *ref : others)
            node_dispose(ref);
        others.clear();
        list_destroy(packages);
        std::free(top.name);
        node_dispose(top.configuration);
    };
    if (others.empty()) {
        give_up();
        report_fatal_error(0, 408, nullptr);
    }
    vhdl_symbol_t *unit = nullptr;
    if (options->top_entity) {
        for (vhdl_node_t *ref : others)
            if (ident_compare(state_symbol(ref)->name, options->top_entity) == 0) {
                unit = state_symbol(ref);
                break;
            }
        if (!unit) {
            give_up();
            report_fatal_error_s(0, 83, options->top_entity, nullptr);
        }
    } else {
        unit = state_symbol(others.back());
    }
    // A copy, because run_compile still uses the name after free_front_end has discarded the
    // symbol tables.
    top.name = dup_string(unit->name);
    vhdl_symbol_t *entity = unit;
    // The design keeps the configuration's name while its entity is elaborated. An architecture
    // named by the configuration replaces the one set in the options.
    if (unit->kind == KIND_CONFIGURATION) {
        entity = configuration_entity(unit);
        vhdl_symbol_t *arch = configuration_architecture(unit);
        if (arch) {
            std::free(options->top_architecture);
            options->top_architecture = dup_string(arch->name);
        }
        top.configuration = node_dup(configuration_items(unit));
    }
    for (vhdl_node_t *ref : others)
        node_dispose(ref);
    // Emptied so that a later give_up does not dispose of the same references again.
    others.clear();
    // Null when the unit leads to no entity; both branches below then find no architecture and
    // stop with message 84.
    vhdl_node_t *aspects = entity && entity->kind == KIND_ENTITY ? entity_architectures(entity) : nullptr;
    vhdl_symbol_t *chosen = nullptr;
    if (options->top_architecture) {
        for (vhdl_node_t *a = aspects; a; a = a->link)
            if (aspect_architecture(a) && ident_compare(aspect_architecture(a)->name, options->top_architecture) == 0) {
                chosen = aspect_architecture(a);
                break;
            }
        if (!chosen) {
            give_up();
            report_fatal_error_s(0, 84, options->top_architecture, nullptr);
        }
    } else {
        // There is no break, so the last architecture in the list is the default; a named
        // architecture above takes the first match instead.
        for (vhdl_node_t *a = aspects; a; a = a->link)
            if (aspect_architecture(a))
                chosen = aspect_architecture(a);
        if (!chosen) {
            give_up();
            report_fatal_error_s(0, 84, "<default architecture>", nullptr);
        }
    }
    top.entity = entity;
    top.architecture = chosen;
    return top;
}

// ---------------------------------------------------------------------------
// Port and design properties for the netlist writers
// ---------------------------------------------------------------------------

namespace {

// Adds at the head, so the finished list runs in the reverse order of the calls. Both strings are
// copied, a null name stays null and a null value becomes an empty string.
void push_constraint(constraint_t **list, const char *name, const char *value, int per_port)
{
    constraint_t *c = static_cast<constraint_t *>(zalloc(sizeof(constraint_t)));
    c->name = name ? dup_string(name) : nullptr;
    c->value = dup_string(value ? value : "");
    c->per_port = per_port;
    c->next = *list;
    *list = c;
}

// The lowered value of a user attribute of the symbol, or null.
vhdl_node_t *lowered_attribute(vhdl_symbol_t *symbol, const char *name)
{
    vhdl_node_t *value = attribute_value(symbol->attributes, name, nullptr);
    if (!value)
        return nullptr;
    // A literal value takes the attribute's declared type before lowering.
    for (attribute_cell_t *c = symbol->attributes; c; c = c->next)
        if (c->attribute && ident_compare(c->attribute->name, name) == 0) {
            if (attribute_type(c->attribute))
                type_coerce(0, value, attribute_type(c->attribute));
            break;
        }
    return lower_expression(value, 0);
}

// The characters of a string literal as written; false for any other value.
bool literal_text(const vhdl_node_t *value, std::string *text)
{
    if (!value || value->kind != KIND_AGGREGATE || aggregate_source(value) != 1)
        return false;
    text->clear();
    for (const vhdl_node_t *e = aggregate_associations(value); e; e = e->link) {
        const vhdl_node_t *v = e->kind == TOK_ARROW ? assoc_actual(e) : e;
        const vhdl_symbol_t *s = v && v->kind == KIND_STATE ? state_symbol(v) : nullptr;
        if (!s || !s->name)
            return false;
        // A lone NUL element stands for the empty string: the result is true with no text.
        if (ident_compare_nocase(s->name, "NUL") == 0 && !e->link && text->empty())
            return true;
        // Only character literals are accepted: the name 'A' with its quotes gives the letter A. A
        // named control character makes the method return false, and attribute_text then lowers
        // the value instead.
        if (s->name[0] != '\'' || !s->name[1] || s->name[2] != '\'')
            return false;
        text->push_back(s->name[1]);
    }
    return true;
}

// The text of a string attribute; false when the symbol has none.
bool attribute_text(vhdl_symbol_t *symbol, const char *name, std::string *text)
{
    // Tries the literal's own characters first and turns to the lowered bits only when that fails.
    // Use the text only after a true result, since a failed literal may leave its first characters
    // in it.
    vhdl_node_t *written = attribute_value(symbol->attributes, name, nullptr);
    bool literal = literal_text(written, text);
    node_dispose(written);
    if (literal)
        return true;
    vhdl_node_t *value = lowered_attribute(symbol, name);
    if (!value)
        return false;
    char *t = bits_to_string(value);
    *text = t;
    std::free(t);
    node_dispose(value);
    return true;
}

// True when a boolean attribute is given and true; *given tells whether
// it was given at all.
bool attribute_true(vhdl_symbol_t *symbol, const char *name, bool *given)
{
    vhdl_node_t *value = lowered_attribute(symbol, name);
    *given = value != nullptr;
    if (!value)
        return false;
    // Only the lowest bit of the lowered value decides.
    bool set = (bits_value(value) & 1) != 0;
    node_dispose(value);
    return set;
}

// For port data and index 3 the result is data_3_ for kind 22, data<3> for kind 28 and data_3 for
// the others.
std::string port_bit_name(const char *port, int index, int output_kind)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", index);
    if (output_kind == 22)
        return std::string(port) + "_" + number + "_";
    if (output_kind == 28)
        return std::string(port) + "<" + number + ">";
    return std::string(port) + "_" + number;
}

// Both bounds are inclusive, and port_bits returns them with lower not above upper, so the width
// is upper - lower + 1.
struct port_bits_t {
    int lower;
    int upper;
    bool ascending; // an array declared with "to"
};

// Prefers the entry in the elaborator's object table, and falls back to the declared port when
// there is no table or the entry is undeclared.
port_bits_t port_bits(vhdl_symbol_t *port)
{
    vhdl_symbol_t *entry = elab().object_table ? symbol_lookup(elab().object_table, port->name, 0) : nullptr;
    if (!entry || entry->kind == KIND_UNDECLARED_SYMBOL)
        entry = port;
    port_bits_t b{(int)object_low(entry), (int)object_high(entry), false};
    vhdl_symbol_t *type = object_type(entry) ? object_type(entry) : object_type(port);
    if (type && type->kind == KIND_TYPE && type_class_code(type) == CLASS_ARRAY) {
        vhdl_symbol_t *index = type_index_subtype(type);
        b.ascending = index && type_range_direction(index) == TOK_TO;
        // Before elaboration has filled its table the declared index range
        // stands for the bit range.
        if (entry == port && index && index->kind == KIND_TYPE && !type_range(index)) {
            b.lower = (int)type_left(index);
            b.upper = (int)type_right(index);
        }
    }
    // The declared range is read as left and right, so 7 downto 0 arrives as 7 and 0 and is
    // swapped to 0 and 7. The direction is kept apart in ascending.
    if (b.lower > b.upper)
        std::swap(b.lower, b.upper);
    return b;
}

std::string bit_name(const vhdl_symbol_t *port, const port_bits_t &bits, int index, int output_kind)
{
    // An upper bound of 0 gives the plain port name, which covers a scalar and also a vector
    // declared 0 downto 0.
    return bits.upper != 0 ? port_bit_name(port->name, index, output_kind) : std::string(port->name);
}

bool blank_pin(const std::string &pin)
{
    for (char c : pin)
        if (c != ' ' && c != '\t' && c != '\b')
            return false;
    return true;
}

// Carries the arguments of collect_port_properties through symbol_table_foreach. Pass 0 collects
// pin numbers, the other pass the remaining properties.
struct port_walk_t {
    constraint_t **list;
    int output_kind;
    int pass;
};

// Returns 0 on every path, since a non-zero result would stop the walk before the remaining ports.
int port_properties(char *, vhdl_symbol_t *port, void *arg)
{
    port_walk_t *w = static_cast<port_walk_t *>(arg);
    if (!port || port->kind != KIND_SIGNAL)
        return 0;
    port_bits_t bits = port_bits(port);
    if (w->pass == 0) {
        std::string pins;
        if (!attribute_text(port, "pinnum", &pins))
            return 0;
        // The first pin goes to the left index, the next ones onwards in
        // declared order, one per index while the list lasts.
        int count = bits.upper - bits.lower + 1;
        size_t at = 0;
        // After a trailing comma at equals the size, where substr still gives an empty string;
        // beyond the size it would throw. For "P1,P2" on 3 downto 0, index 3 gets P1, index 2 gets
        // P2 and the rest get no pin. Pins beyond the port's width are ignored.
        for (int k = 0; k < count && at <= pins.size(); k++) {
            size_t comma = pins.find(',', at);
            std::string pin = pins.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            int index = bits.ascending ? bits.lower + k : bits.upper - k;
            // An empty or blank entry uses up its index without a constraint: "P1,,P3" on 2 downto
            // 0 leaves index 1 free.
            if (!pin.empty() && !blank_pin(pin))
                push_constraint(w->list, bit_name(port, bits, index, w->output_kind).c_str(), pin.c_str(), 0);
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        return 0;
    }
    std::string text;
    if (w->output_kind != 28 && attribute_text(port, "property", &text))
        push_constraint(w->list, port->name, text.c_str(), 1);
    bool given = false;
    bool bufg = attribute_true(port, "xilinx_bufg", &given);
    // The second name is looked at only when the first is absent, so an xilinx_bufg given as false
    // is not overruled by clock_buffer. The gsr pair below works alike.
    if (!given)
        bufg = attribute_true(port, "clock_buffer", &given);
    // Here the property is the name and the port the value, the reverse of the "property" record
    // above.
    if (bufg)
        push_constraint(w->list, "$bufg", port->name, 1);
    bool gsr = attribute_true(port, "fpga_gsr", &given);
    if (!given)
        gsr = attribute_true(port, "xilinx_gsr", &given);
    if (gsr)
        push_constraint(w->list, "$gsr", port->name, 1);
    if (attribute_true(port, "inhibit_buf", &given))
        for (int index = bits.upper; index >= bits.lower; index--)
            push_constraint(w->list, "$inhibit_buf", bit_name(port, bits, index, w->output_kind).c_str(), 1);
    return 0;
}

} // namespace

// Must run before free_front_end, as it reads the entity's scope and attributes; the list holds
// copies and outlives them. A null entity gives an empty list and leaves the instance path alone.
constraint_t *collect_port_properties(vhdl_symbol_t *entity, int output_kind, const char *device_part)
{
    constraint_t *list = nullptr;
    if (!entity)
        return nullptr;
    std::free(front().elaboration_instance_path);
    // Attribute values are lowered with this path in place, so it is set before the first
    // attribute is read and removed after the last.
    front().elaboration_instance_path = dup_string("$^");
    std::string text;
    if (attribute_text(entity, "property", &text))
        push_constraint(&list, nullptr, text.c_str(), 0);
    // A device part from the options wins over the entity's part_name attribute.
    if (device_part && *device_part)
        push_constraint(&list, "$device", device_part, 0);
    else if (attribute_text(entity, "part_name", &text))
        push_constraint(&list, "$device", text.c_str(), 0);
    vhdl_scope_t *scope = entity->kind == KIND_ENTITY ? entity_scope(entity) : nullptr;
    if (scope) {
        // All pins are pushed before any port property. As each push goes to the head, the
        // properties precede the pins in the finished list, and the entity's own records come
        // last.
        for (int pass = 0; pass < 2; pass++) {
            port_walk_t w{&list, output_kind, pass};
            symbol_table_foreach(scope, port_properties, &w);
        }
    }
    std::free(front().elaboration_instance_path);
    // Cleared after the free, so that the next free of this field does not meet a stale pointer.
    front().elaboration_instance_path = nullptr;
    return list;
}
