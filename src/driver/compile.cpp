// The compile flow: options, installation check, analysis, top unit,
// elaboration, the design read back into networks, the netlist phase.
#include "driver/compile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "driver/netlist.h"
#include "driver/scripts.h"
#include "driver/library_load.h"
#include "driver/output_files.h"
#include "driver/window.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/EXTRACT/extract.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "optim/NODE/node.h"
#include "vhdl/elaboration.h"
#include "vhdl/vhdl.h"
#include "platform/platform.h"
#include "util/util.h"

namespace {

compile_options_t options_record;
bool options_valid = false;
bool front_end_started = false;

const char *const analyze_label = "analyze....                           ";
const char *const flatten_label = "flatten....                           ";

} // namespace

struct shipped_size_t {
    const char *name;
    long long size;
};

// Generated at build time from the files the project ships.
extern const shipped_size_t tv_shipped_sizes[];

compile_options_t *compile_options() { return options_valid ? &options_record : nullptr; }

long long shipped_file_size(const char *name)
{
    for (const shipped_size_t *s = tv_shipped_sizes; s->name != nullptr; ++s)
        if (std::strcmp(s->name, name) == 0)
            return s->size;
    return -1;
}

int same_file(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    unsigned long long da, ia, db, ib;
    if (platform_file_identity(a, &da, &ia) && platform_file_identity(b, &db, &ib))
        return da == db && ia == ib;
    return std::strcmp(a, b) == 0;
}

namespace {

// The first record of a compiled library file is its file header (tag 8,
// check word 1234) whose body begins with the format version.
bool compiled_library_version_ok(FILE *f)
{
    unsigned char b[20];
    if (std::fread(b, 1, sizeof b, f) != sizeof b)
        return false;
    auto word = [&](int at) {
        return static_cast<unsigned long>(b[at]) | static_cast<unsigned long>(b[at + 1]) << 8 |
               static_cast<unsigned long>(b[at + 2]) << 16 | static_cast<unsigned long>(b[at + 3]) << 24;
    };
    return word(0) == 8 && word(12) == 1234 && word(16) == 16;
}

} // namespace

void check_install_file(const char *directory, const char *name, long long expected_size, int optional)
{
    std::string path;
    if (directory != nullptr && name != nullptr) {
        path = std::string(directory) + "/" + name;
    } else if (directory != nullptr) {
        path = directory;
    } else {
        char *dir = program_directory();
        path = std::string(dir) + "/vhdl_tug.txt";
        std::free(dir);
    }
    // Only a regular file is read: a pipe would wait for a writer for ever.
    int kind = PATH_ABSENT;
    FILE *f = platform_open_regular(path.c_str(), "rb", &kind);
    if (kind != PATH_ABSENT && kind != PATH_REGULAR)
        report_fatal_error_s(0, 89, path.c_str(), nullptr);
    if (f == nullptr) {
        if (optional)
            return;
        report_fatal_error_s(0, 88, path.c_str(), nullptr);
        return;
    }
    bool ok;
    if (expected_size == -1) {
        ok = compiled_library_version_ok(f);
    } else {
        long long size = platform_open_file_size(f);
        ok = size >= 0 && (expected_size < -1 || size == expected_size);
    }
    std::fclose(f);
    if (!ok)
        report_fatal_error_s(0, 89, path.c_str(), nullptr);
}

void check_installation(const char *dir)
{
    // A file the project does not ship has no expected size (-2: any size).
    auto size_of = [](const char *name) {
        long long s = shipped_file_size(name);
        return s < 0 ? -2LL : s;
    };
    check_install_file(dir, "std.vhd", size_of("std.vhd"), 0);
    check_install_file(dir, "ieee.vhd", size_of("ieee.vhd"), 0);
    check_install_file(dir, "tarnvel.vhd", size_of("tarnvel.vhd"), 0);
    check_install_file(dir, "synopsys.vhd", size_of("synopsys.vhd"), 0);
    check_install_file(help_file_path(), nullptr, size_of("vhdl_tug.txt"), 0);
    check_install_file(dir, "vlbit.vhd", size_of("vlbit.vhd"), 1);
    check_install_file(dir, "xblox.vhd", size_of("xblox.vhd"), 1);
    check_install_file(dir, "lpm.vhd", size_of("lpm.vhd"), 1);
    check_install_file(dir, "num_bit.vhd", size_of("num_bit.vhd"), 1);
    check_install_file(dir, "num_std.vhd", size_of("num_std.vhd"), 1);
    check_install_file(dir, "num_bit.tv0", -1, 1);
    check_install_file(dir, "num_std.tv0", -1, 1);
}

namespace {

// Identity of a file for the same-file checks (see platform_file_key).
struct file_key_t {
    unsigned long long device = 0, inode = 0;
    std::string name; // set for a file not there yet
};

bool file_key(const char *path, file_key_t *key)
{
    char *name = nullptr;
    if (path == nullptr || !platform_file_key(path, &key->device, &key->inode, &name))
        return false;
    key->name = name ? name : "";
    std::free(name);
    return true;
}

struct named_file_t {
    std::string path;
    file_key_t key;
    bool known;
};

named_file_t named_file(const std::string &path)
{
    named_file_t f;
    f.path = path;
    f.known = file_key(path.c_str(), &f.key);
    return f;
}

bool same_key(const named_file_t &a, const named_file_t &b)
{
    if (a.known && b.known)
        return a.key.device == b.key.device && a.key.inode == b.key.inode && a.key.name == b.key.name;
    return a.path == b.path;
}

// The files a compile reads besides its input files: the library files,
// installed and named by -l, and their compiled forms.
void library_files_read(const compile_options_t *o, std::vector<std::string> *read)
{
    if (front().library_directory != nullptr) {
        static const char *const installed[] = {"std",     "ieee",    "tarnvel", "synopsys", "vlbit",
                                                "xblox",   "lpm",     "num_bit", "num_std"};
        for (const char *base : installed) {
            read->push_back(std::string(front().library_directory) + "/" + base + ".vhd");
            read->push_back(std::string(front().library_directory) + "/" + base + ".tv0");
        }
    }
    for (const library_alias_t *a = o->library_aliases; a != nullptr; a = a->next)
        for (const library_file_t *f = a->files; f != nullptr; f = f->next) {
            if (f->name == nullptr)
                continue;
            read->push_back(f->name);
            char *compiled = compiled_library_name(f->name);
            read->push_back(compiled);
            std::free(compiled);
        }
}

} // namespace

std::string symbol_file_name(const char *output_file)
{
    std::string name = output_file;
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.resize(dot);
    return name + ".xsf";
}

int writes_symbol_file(const compile_options_t *o)
{
    // A device or standard output gets no companion file beside it.
    return o->output_kind == OUTPUT_XNF && std::strcmp(o->output_file, "-") != 0 &&
           !output_path_is_special(o->output_file);
}

void check_input_output_files(char **argv, compile_options_t *o)
{
    // Every file the compile writes against every file it reads and against
    // each other. Devices (the null device) may be named more than once.
    std::vector<named_file_t> reads, writes;
    for (int i = o->first_file_index; i <= o->last_file_index; ++i)
        reads.push_back(named_file(argv[i]));
    std::vector<std::string> libraries;
    library_files_read(o, &libraries);
    for (const std::string &path : libraries)
        if (platform_file_exists(path.c_str()))
            reads.push_back(named_file(path));
    {
        std::vector<std::string> read_paths;
        for (const named_file_t &r : reads)
            read_paths.push_back(r.path);
        note_files_read(read_paths);
    }
    bool netlist = o->output_file[0] != '-';
    if (netlist && !output_path_is_special(o->output_file))
        writes.push_back(named_file(o->output_file));
    if (writes_symbol_file(o))
        writes.push_back(named_file(symbol_file_name(o->output_file)));
    const char *log = staged_log_target();
    size_t log_index = writes.size();
    if (log != nullptr && !output_path_is_special(log))
        writes.push_back(named_file(log));
    for (size_t w = 0; w < writes.size(); ++w) {
        bool clash = false, log_clash = w == log_index;
        for (const named_file_t &r : reads)
            clash = clash || same_key(writes[w], r);
        for (size_t v = 0; v < writes.size(); ++v)
            if (v != w && same_key(writes[w], writes[v])) {
                clash = true;
                log_clash = log_clash || v == log_index;
            }
        if (!clash)
            continue;
        // The log must not replace the file it names at the exit.
        if (log_clash) {
            set_log_file(nullptr);
            drop_staged_output(o->log_file);
            o->log_file = nullptr;
        }
        report_fatal_error(0, 85, nullptr);
    }
    // The log names no other file of the compile: it takes its place now and
    // can be followed while the compile runs.
    publish_staged_log();
    // Only now the inputs are opened: a missing one ends the compile, and
    // the log kept then must not have replaced a file the compile reads.
    for (int i = o->first_file_index; i <= o->last_file_index; ++i) {
        lex_push_file(argv[i]);
        lex_pop_file();
    }
    if (!netlist)
        return;
    // The output must be writable: an existing file that may not be written
    // is refused, and a temporary file must be possible beside it. The
    // existing file itself is not touched.
    if (platform_file_exists(o->output_file) && !platform_file_writable(o->output_file) &&
        platform_file_exists(o->output_file)) {
        report_printf_s("ERROR unable to open output file '%s'.\n", o->output_file);
        finish_compile(1);
    }
    if (!output_path_is_special(o->output_file))
        drop_staged_output(stage_output_file(o->output_file, OUTPUT_ROLE_NETLIST));
}

namespace {

// The library-names region with library std in it, the current library
// while std.vhd is loaded.
vhdl_symbol_t *declare_library_std()
{
    scope_depth() = 0;
    scope_push();
    vhdl_symbol_t *std_library = current_scope_symbol("std");
    front().current_library = std_library;
    name_list_free(static_cast<name_list_cell_t *>(library_dependencies(std_library)));
    set_library_dependencies(std_library, nullptr);
    return std_library;
}

// Package standard of std becomes the bottom scope, beneath the library
// names, and the standard types are bound.
void bind_package_standard(vhdl_symbol_t *std_library)
{
    vhdl_scope_t *scope = library_scope(std_library);
    vhdl_symbol_t *standard = scope ? symbol_lookup(scope, "standard", 0) : nullptr;
    if (standard == nullptr || standard->kind != KIND_PACKAGE)
        report_fatal_error(0, 82, nullptr);
    scope_stack()[0] = package_scope(standard);
    bind_standard_types();
}

// Library work: a new symbol table, no source file, depending on std; the
// elaborator's object table beside it.
vhdl_symbol_t *declare_library_work()
{
    vhdl_symbol_t *work = symbol_lookup(scope_stack()[1], "work", 1);
    work->kind = KIND_LIBRARY;
    set_library_scope(work, symbol_table_create());
    name_list_cell_t *depends = static_cast<name_list_cell_t *>(zalloc(sizeof(name_list_cell_t)));
    depends->name = dup_string("std");
    set_library_dependencies(work, depends);
    set_library_source_path(work, nullptr);
    front().current_library = work;
    elab().object_table = symbol_table_create_for_elaboration();
    return work;
}

// 1 when the entity declares a port of mode out, inout or buffer.
int entity_has_output_port(vhdl_symbol_t *entity)
{
    if (entity == nullptr || entity_scope(entity) == nullptr)
        return 0;
    int found = 0;
    symbol_table_foreach(
        entity_scope(entity),
        [](char *, vhdl_symbol_t *symbol, void *arg) {
            if (symbol->kind == KIND_SIGNAL) {
                int mode = object_mode(symbol);
                if (mode == MODE_OUT || mode == MODE_INOUT || mode == MODE_BUFFER) {
                    *static_cast<int *>(arg) = 1;
                    return 1; // stop
                }
            }
            return 0;
        },
        &found);
    return found;
}

} // namespace

void analyze_sources(char **argv, const char *library_dir, compile_options_t *o)
{
    report_text(analyze_label);
    vhdl_symbol_t *std_library = declare_library_std();
    std::string std_path = std::string(library_dir) + "/std.vhd";
    // As for a library clause, names generated inside the library do not
    // count for the design: the design's own names are then the same
    // whether std was analysed or read from its compiled file.
    int saved_counter = front().anonymous_name_counter;
    front().anonymous_name_counter = 0;
    load_library_sources(std_path.c_str(), std_library, nullptr, 0);
    front().anonymous_name_counter = saved_counter;
    bind_package_standard(std_library);
    vhdl_symbol_t *work = declare_library_work();
    load_library_sources("work", work, nullptr, 2);
    for (int i = o->first_file_index; i <= o->last_file_index; ++i) {
        lex_push_file(argv[i]);
        vhdl_parse();
        lex_pop_file();
        stop_if_errors();
    }
    report_phase_time();
    if (o->analyze_only) {
        if (error_count == 0) {
            if (o->test_mode)
                report_printf_s("%s analyze : no errors.\n", argv[o->first_file_index]);
            else
                report_text("no errors.\n");
        }
        free_front_end();
        finish_compile(0);
    }
}

void free_front_end()
{
    if (!front_end_started || symbol_table_registry() == nullptr)
        return;
    if (front().design_unit_list != nullptr) {
        list_destroy(front().design_unit_list, [](void *node) { node_dispose(static_cast<vhdl_node_t *>(node)); });
        front().design_unit_list = nullptr;
    }
    if (front().source_file_list != nullptr) {
        list_destroy(front().source_file_list, [](void *name) { std::free(name); });
        front().source_file_list = nullptr;
    }
    if (front().encoding_table != nullptr) {
        if (front().encoding_table->num_entries > 0)
            enum_encoding_table_free(front().encoding_table);
        else
            hash_table_free(front().encoding_table);
        front().encoding_table = nullptr;
    }
    symbol_table_registry_discard_all();
    // The scopes cached for condition variables and operator packages went
    // with the registry; the next compile in this process makes fresh ones.
    front().cond_variable_scope = nullptr;
    expand_reset();
    front().current_library = nullptr;
    front_end_started = false;
    // The few nodes a unit still holds keep only their own slabs: the rest
    // of the tree's memory goes back before the optimiser and the netlist
    // phase need it.
    node_pool_return_empty_slabs();
}

void front_end_close_sources()
{
    if (front_end_started)
        lex_pop_all();
}

// The names of the operator models (owned keys) and their table.
void free_operator_models()
{
    hash_table_t *table = elab().operator_model_table;
    if (table == nullptr)
        return;
    hash_table_free_with_keys(table);
    elab().operator_model_table = nullptr;
}

// Set while run_compile's records are in use: the exit ends only the records
// a compile made, never the ones a test drives the front end with.
bool compile_records_made = false;

// The end of a compile: what its records still hold (the files of an include
// stack a stop left open, the tables of an elaboration that did not finish)
// goes with them.
void free_compile_records()
{
    if (!compile_records_made)
        return;
    compile_records_made = false;
    lex_pop_all();
    free_operator_models();
    if (blif_input_buffer == elab().design_text)
        blif_input_buffer = nullptr;
    text_buffer_free(elab().design_text);
    elab().design_text = nullptr;
    elab_state_end();
    front_state_end();
}

char *peak_memory_text(long bytes)
{
    if (bytes < 0)
        bytes = 0;
    long mega = bytes / (1L << 20);
    long rest = (bytes / 1024) % 1024 * 1000 / 1024;
    char buf[96];
    std::snprintf(buf, sizeof buf, "peak dynamic memory allocation = %ld.%03ld Mbyte.\n", mega, rest);
    return dup_string(buf);
}

void report_peak_memory(long bytes)
{
    char *text = peak_memory_text(bytes);
    report_text(text);
    std::free(text);
}

namespace {

FILE *stage_side_file(const char *path) { return stage_output_file(path, OUTPUT_ROLE_SIDE); }

int window_exit_mode() { return compile_options() ? compile_options()->window_exit_mode : 0; }

int elaborating() { return front().elaboration_started; }

void close_log_file()
{
    FILE *log = current_log_file();
    if (log != nullptr) {
        set_log_file(nullptr);
        if (!output_is_staged(log))
            std::fclose(log);
    }
}

// Any program that links the flow has the table filled before main runs, so
// that tests which call the front end or the exit directly see the same
// behaviour as a compile.
const bool flow_hooks_installed = (install_flow_hooks(), true);

} // namespace

void install_flow_hooks()
{
    (void)flow_hooks_installed;
    report_hooks.close_sources = front_end_close_sources;
    report_hooks.free_front_end = free_front_end;
    report_hooks.window_exit_mode = window_exit_mode;
    report_hooks.close_log_file = close_log_file;
    report_hooks.yield = pump_ui_messages;
    report_hooks.stop_status_timer = stop_status_timer;
    report_hooks.show_text = transcript_append;
    report_hooks.help_file_path = help_file_path;
    report_hooks.output_is_staged = output_is_staged;
    report_hooks.discard_staged_outputs = discard_staged_outputs;
    report_hooks.stage_side_file = stage_side_file;
    report_hooks.close_staged_output = close_staged_output;
    report_hooks.free_compile_records = free_compile_records;
    report_hooks.elaborating = elaborating;
    vhdl_flow_hooks.run_script_command = run_script_command;
    vhdl_flow_hooks.process_network_script = process_network_script;
    vhdl_flow_hooks.design_unit_script = design_unit_script;
    vhdl_flow_hooks.alu_lut_map_script = alu_lut_map_script;
    vhdl_flow_hooks.load_library_sources = load_library_sources;
}

int run_compile(int argc, char **argv)
{
    // 1. The flow's hooks, the exit point and the peak-memory base.
    install_flow_hooks();
    compile_exit_armed = 1;
    // The netlist phase begins when the front end is done; a compile run
    // after another in the same process starts before it again.
    netlist_phase = 0;
    // The optimiser's nodes are numbered and named from a count that the
    // names' order follows: each compile counts from the start, whatever
    // ran before it in the process.
    node_reset_counters();
    // The two-level minimiser's settings (its reduce order toggles from call
    // to call) start as a fresh process has them, so that a compile run
    // after another gives the netlist the command line gives.
    minimizer_options_reset();
    // So do fx's settings, which its options leave set for the fx after it.
    fx_settings_reset();
    front_state_begin();
    elab_state_begin();
    compile_records_made = true;
    util_peak_memory_reset();
    set_out_of_memory_hook(out_of_memory_exit);
    // The zero-byte first block marks where the compile's memory starts; only
    // the mark is wanted, so it goes at once: a compile that ends early (an
    // error stop, an analysis-only run) leaves no block of its own behind.
    std::free(zalloc(0));

    // 2. Arguments, options, banner and target line.
    int count = argc;
    char **words = expand_argument_file(argc, argv, &count);
    options_valid = true;
    compile_options_t *o = &options_record;
    front().library_directory = init_compile_options(count, words, o, "3.1.0", "05/06/98");

    // 3. The window.
    if (o->window_exit_mode == 0 || o->window_exit_mode == 1) {
        show_main_window();
        if (!o->analyze_only)
            restore_main_window();
    }

    // 4. Published settings, tables and the diagnostics.
    optimize_level = o->optimize_level;
    skip_tristate_check = o->skip_tristate_check;
    lut_mode = o->lut_mode;
    front().encoding_table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    elab().operator_model_table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    modgen_reset();
    set_log_file(o->log_file);
    messages_init(o->verbose, o->wrap_width, o->log_file, !(o->test_mode && o->analyze_only));

    // 5. PAL mapping for product-term limited targets.
    pal_mapping = o->pterm_limit != 0 && (o->output_kind == OUTPUT_TESTC || o->output_kind == OUTPUT_CUPL);

    // 6. The installation.
    check_installation(front().library_directory);
    front().elaboration_instance_path = dup_string("");

    // The front end's tables, ahead of the first source file.
    lex_init();
    front_end_started = true;
    set_token_trace(0);

    // 7. Files and analysis.
    check_input_output_files(words, o);
    init_pseudo_types();
    analyze_sources(words, front().library_directory, o);
    stop_if_errors();

    // 8. Nothing to elaborate.
    if (front().design_unit_list == nullptr || list_length(front().design_unit_list) == 0) {
        report_text("no errors.\n");
        finish_compile(0);
    }

    // 9. Settings for elaboration and the scripts.
    output_kind = o->output_kind;
    invert_preset_latches = o->invert_preset_latches;
    fold_sync_init = o->fold_sync_init;
    invert_ff_sync_resets = o->invert_ff_sync_resets;
    invert_ff_presets = o->invert_ff_presets;
    invert_latch_presets = o->invert_latch_presets;
    reset_active_low = o->reset_active_low;
    preset_active_low = o->preset_active_low;
    front().elaboration_started = 1;

    // The target settings of the elaborator.
    set_register_options(o->ff_set_reset_rework, o->latch_set_reset_rework, o->clock_level_without_event,
                         o->convert_th_to_tl, o->convert_tl_to_th, o->convert_ah_to_al);
    set_mux_inference(o->mux_inference);
    set_port_driver_option(o->output_kind == OUTPUT_XNF || o->output_kind == OUTPUT_TESTA);
    int altera = o->vendor_code == VENDOR_ALTERA;
    int vma = o->vendor_code == VENDOR_VANTIS || o->vendor_code == VENDOR_MOTOROLA ||
              o->vendor_code == VENDOR_ATMEL;
    set_generator_options(o->generator_style_code, o->ff_set_reset_rework, altera, vma, altera);

    // 10. The top unit.
    top_unit_t top = select_top_unit(o);
    report_printf_s("elaborate design \"%s\"\n", top.name);
    status_set_phase("elaborate");

    // 11. The optimiser.
    optimizer_init();
    route_optimiser_output();

    // 12. The packages the design uses.
    if (top.packages != nullptr) {
        list_t *packages = static_cast<list_t *>(top.packages);
        list_for_each(packages, [](void *package) { elaborate_package(static_cast<vhdl_symbol_t *>(package)); });
        list_destroy(packages);
        top.packages = nullptr;
    }

    // 13. A design must drive something.
    if (!entity_has_output_port(top.entity))
        report_fatal_error(0, 529, nullptr);

    // 14. Foreign units and the XNF symbol file.
    int kind = o->output_kind;
    foreign_units_enabled = kind == OUTPUT_TESTA || kind == OUTPUT_EDIF || kind == OUTPUT_MINC ||
                            kind == OUTPUT_TESTC || kind == OUTPUT_CUPL || kind == OUTPUT_XNF;
    FILE *symbol_file = nullptr;
    if (writes_symbol_file(o)) {
        symbol_file = create_output_file(symbol_file_name(o->output_file).c_str());
        remember_symbol_file(symbol_file);
    }

    // 15. Elaboration.
    elaborate_design(find_entity_aspect(top.entity, top.architecture), top.configuration, symbol_file, top.name, 2);
    top.configuration = nullptr;
    close_symbol_file();

    // 16. Port properties; the front end is done.
    constraint_t *constraints =
        collect_port_properties(top.entity, kind, o->device_part);
    mark_phase_start();
    stop_if_errors();
    free_front_end();
    netlist_phase = 1;

    // 17. Design units and operator models into the design text.
    optimize_design_units();
    write_operator_models(elab().operator_model_table, elab().design_text, o->pterm_limit, o->lut_mode);
    free_operator_models();
    read_set_file_name(top.name);
    blif_input_buffer = elab().design_text;

    // 18. The design text read back into networks.
    blif_design_t *design = nullptr;
    int result = 0;
    error_buffer_reset(); // the design text's own read problems only
    switch (kind) {
    case OUTPUT_TESTA:
    case OUTPUT_TESTB:
    case OUTPUT_XNF:
        report_text(flatten_label);
        result = read_blif_hierarchy(nullptr, &design, 1, 1);
        end_phase();
        break;
    case OUTPUT_TESTC:
    case OUTPUT_CUPL:
        report_text(flatten_label);
        result = read_blif_hierarchy(nullptr, &design, 1, 0);
        end_phase();
        break;
    case OUTPUT_EDIF:
    case OUTPUT_MINC:
        result = read_blif_hierarchy(nullptr, &design, 0, 1);
        break;
    default:
        report_internal_error("wot format ??", nullptr);
    }
    // A design text that does not read back is the compiler's own fault.
    if (result != 1 || design == nullptr) {
        const char *why = error_buffer_text();
        report_internal_error(why != nullptr && *why != '\0' ? why : "design read", nullptr);
    }
    if (kind != OUTPUT_EDIF && kind != OUTPUT_MINC)
        remove_unused_macro_instances(design);

    // 19. Mapping and writing.
    text_buffer_free(elab().design_text);
    elab().design_text = nullptr;
    blif_input_buffer = nullptr;
    map_and_write_netlist(design, o, constraints);
    blif_design_free(design);

    // 20. Release and the end of the optimiser.
    std::free(top.name);
    std::free(front().library_directory);
    front().library_directory = nullptr;
    std::free(o->output_file);
    o->output_file = nullptr;
    std::free(o->device_part);
    o->device_part = nullptr;
    std::free(o->last_input_file);
    o->last_input_file = nullptr;
    free_library_aliases(o->library_aliases);
    o->library_aliases = nullptr;
    optimizer_end();
    progress_set_position(10000);

    // 21. The closing lines.
    report_counts();
    report_text("no errors.\n");
    report_compile_time();
    report_peak_memory(util_peak_memory());
    finish_compile(0);
}
