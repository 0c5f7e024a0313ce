// The fixed optimiser command lines of the compile.
// The lines are the optimiser's own words, blanks included; changing one
// changes how the optimiser parses it.
#include "driver/scripts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/output_files.h"
#include "driver/window.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/DECOMP/decomp.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "vhdl/elaboration.h"
#include "vhdl/vhdl.h"
#include "util/util.h"

void (*script_line_trace)(const char *line) = nullptr;

void run_script_command(network_t **network, const char *line)
{
    if (script_line_trace != nullptr)
        script_line_trace(line);
    compile_yield();
    int status = command_execute_line(network, line);
    compile_yield();
    if (status != 0)
        finish_compile(1);
}

void lut_split_script(network_t **network, int lut_mode)
{
    // The closing simplify may give a table fanins of its neighbours and the
    // split after it breaks such tables up again; a last partition merges
    // the pieces back into full tables.
    static const char *const lines4[] = {
        "xl_split -n  4 ", "sweep", "simplify", "xl_split -n 4", "sweep", "xl_partition -n 4",
        "sweep", "simplify ", "xl_split -n 4", "sweep", "xl_partition -n 4", "sweep",
    };
    static const char *const lines5[] = {
        "xl_split -n  5", "sweep", "simplify", "xl_split -n 5", "sweep", "xl_partition -n 5",
        "sweep", "simplify ", "xl_split -n 5", "sweep", "xl_partition -n 5", "sweep",
    };
    const char *const *lines;
    if (lut_mode == LUT_MODE_4)
        lines = lines4;
    else if (lut_mode == LUT_MODE_5)
        lines = lines5;
    else
        return;
    for (int i = 0; i < 12; i++)
        run_script_command(network, lines[i]);
}

// A read failure placed at the node's file and line.
static void read_error_at(int result, const char *label, network_t *network, const vhdl_node_t *location)
{
    report_network_read_error(result, label, network, location ? (node_file(location) ? node_file(location) : "") : nullptr,
                              location ? location->line : 0);
}

// The reader's result as a design with a network, or the compile ends.
static blif_design_t *script_read(int flatten, int fix_up, const char *label, vhdl_node_t *location)
{
    blif_design_t *design = nullptr;
    // The reader adds to the error buffer and leaves it to its caller to
    // empty: a failed read must name this text's problems, not every warning
    // of the texts read before it in the compile.
    error_buffer_reset();
    int result = read_blif_hierarchy(nullptr, &design, flatten, fix_up);
    if (design == nullptr)
        report_internal_error("nil network", location);
    if (result != 1)
        read_error_at(result, label, design->network, location);
    return design;
}

static void free_input_text()
{
    text_buffer_free(blif_input_buffer);
    blif_input_buffer = nullptr;
}

char *process_network_script(vhdl_node_t *location, int external_dc)
{
    text_buffer_free_while_reading(blif_input_buffer);
    blif_design_t *design = script_read(1, 0, "process read", location);
    free_input_text();
    network_t *network = design->network;
    // The reader sweeps the process's network but leaves its don't-care
    // network as written, every constant and buffer of the X parts of its
    // values in it (most of the nodes of a wide vector operation); swept
    // here it describes the same functions with the nodes that matter, and
    // full_simplify, its only reader, copies no more than those.
    if (network->dc_network != nullptr)
        network_sweep(network->dc_network);
    run_script_command(&network, "sweep");
    if (optimize_level >= 1) {
        run_script_command(&network, "eliminate -1");
        if (external_dc || optimize_level == 1) {
            run_script_command(&network, "sweep");
            run_script_command(&network, "simplify");
            run_script_command(&network, "eliminate -1");
            run_script_command(&network, "sweep");
            run_script_command(&network, "full_simplify -l ");
            run_script_command(&network, "sweep");
        }
    }
    text_buffer_t *result = text_buffer_new();
    design->network = network;
    char *report = report_sequential_elements(design);
    char *text = nullptr;
    if (report != nullptr && report[0] != '\0') {
        if (location != nullptr) {
            std::string framed = std::string("     Inferred structure :\n") + report;
            text = dup_string(framed.c_str());
        } else {
            text = dup_string(report);
        }
    }
    std::free(report);
    write_blif_body(result, design, 0);
    if (location != nullptr)
        node_dispose(location);
    blif_design_free(design);
    return text;
}

int alu_lut_map_script(text_buffer_t *buffer)
{
    blif_input_buffer = buffer;
    text_buffer_free_while_reading(blif_input_buffer);
    blif_design_t *design = script_read(0, 0, "alu op lut map", nullptr);
    free_input_text();
    network_t *network = design->network;
    run_script_command(&network, "sweep");
    lut_split_script(&network, lut_mode);
    design->network = network;
    text_buffer_t *result = text_buffer_new();
    write_blif(result, design);
    blif_design_free(design);
    return 0;
}

void script_tristate_check(network_t *network)
{
    char *text = nullptr;
    int count = check_tristate_constraints(network, output_kind == OUTPUT_TESTC, &text);
    if (count != 0)
        report_error_lines(text, count);
    std::free(text);
}

void design_unit_script(vhdl_node_t *location, int amount, text_buffer_t *buffer)
{
    blif_design_t *design = nullptr;
    error_buffer_reset(); // as in script_read
    int result = read_blif_hierarchy(nullptr, &design, 1, 1);
    read_set_file_name("tmpfile_4");
    if (design == nullptr)
        report_internal_error("nil network", location);
    if (result != 1)
        read_error_at(result, "design unit", design->network, location);
    text_buffer_free(buffer);
    if (blif_input_buffer == buffer)
        blif_input_buffer = nullptr;

    network_t *network = design->network;
    if (fold_sync_init)
        fold_sync_init_into_data(network);
    if (invert_preset_latches)
        network_invert_preset_latches(network);
    if (invert_ff_sync_resets)
        invert_flip_flop_sync_resets(network);
    if (invert_ff_presets)
        invert_flip_flop_presets(network);
    if (invert_latch_presets)
        invert_level_latch_presets(network);

    run_script_command(&network, "sweep");
    if (!skip_tristate_check)
        script_tristate_check(network);

    if (optimize_level >= 2 && count_logic_literals(network) > 0) {
        const char *simplify_line = optimize_level < 4 ? "simplify  -l -m nocomp" : "simplify  -m nocomp";
        run_script_command(&network, "eliminate -1");
        progress_share = amount * 3 / 10;
        run_script_command(&network, simplify_line);

        run_script_command(&network, "eliminate -1");
        run_script_command(&network, "sweep");
        run_script_command(&network, "eliminate 5");
        progress_share = amount * 3 / 10;
        run_script_command(&network, simplify_line);

        if (optimize_level >= 3) {
            design->network = network;
            remove_unused_macro_instances(design);
            run_script_command(&network, "sweep");
            run_script_command(&network, "resub -a");
            run_script_command(&network, "fx  ");
            run_script_command(&network, "resub -a");
            run_script_command(&network, "sweep");
            run_script_command(&network, "eliminate -1; ");
            run_script_command(&network, "sweep");
            run_script_command(&network, "sweep");
            progress_share = amount * 4 / 10;
            run_script_command(&network, optimize_level < 4 ? "simplify -d" : "full_simplify -m nocomp");
            lut_split_script(&network, lut_mode);
        }
    } else {
        progress_advance(amount);
    }

    design->network = network;
    remove_unused_macro_instances(design);
    run_script_command(&network, "sweep");
    design->network = network;
    text_buffer_t *output = text_buffer_new();
    write_blif_body(output, design, 0);
    blif_design_free(design);
}
