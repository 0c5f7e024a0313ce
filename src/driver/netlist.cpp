// The netlist phase: the design read back from the design text is mapped
// (PAL clustering or LUT splitting by target), checked for tristate
// constraints, counted, and written by the writer of the output kind.
#include "driver/netlist.h"

#include <cstdio>
#include <cstring>

#include "driver/compile.h"
#include "driver/options.h"
#include "driver/output_files.h"
#include "driver/scripts.h"
#include "driver/window.h"
#include "io/io.h"
#include "optim/DECOMP/decomp.h"
#include "optim/FACTOR/factor.h"
#include "optim/NETWORK/network.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"

// Turns the design's network into a form the target can hold, then writes it. Control enters at
// map_and_write_netlist, which maps by PAL clustering or LUT splitting, checks tristates, counts
// the result and hands it to one writer chosen by output_kind. Mapping may replace the network
// object, so each step works through a local pointer that is stored back into the design before
// the next step reads it. Mapping comes before the statistics and the writer, which would
// otherwise see the unmapped network. Files are staged first and committed at the end.
void pal_map_network(network_t **network, compile_options_t *options)
{
    report_text("pal map....                           ");
    decomp_by_limits(*network, options->pterm_limit, options->sterm_limit);
    pal_collapse(*network, 1000, options->pterm_limit, options->sterm_limit);
    run_script_command(network, "sweep");
    check_pterm_sterm_limits(*network, options->pterm_limit, options->sterm_limit);
    // Both counts start below zero, so the two report lines appear only when cluster_network
    // stored a positive value. The delay line is printed only together with the node line.
    int delays = -1;
    int nodes = -1;
    *network = cluster_network(*network, &delays, &nodes, 1);
    end_phase();
    if (nodes > 0) {
        if (delays > 0)
            report_printf_d("   factoring added %d AND-OR delays\n", delays);
        report_printf_d("   factoring inserted %d nodes\n", nodes);
    }
}

static void pal_map_design(blif_design_t *design, compile_options_t *options)
{
    // pal_map_network replaces the pointer it is given, so the design must take the new one or it
    // would keep the old network.
    network_t *network = design->network;
    pal_map_network(&network, options);
    design->network = network;
}

void map_and_write_netlist(blif_design_t *design, compile_options_t *options, constraint_t *constraints)
{
    int kind = options->output_kind;
    if (pal_mapping) {
        // This kind stops after splitting to the limits and sweeping; it gets no collapsing and no
        // clustering.
        if (kind == OUTPUT_TESTC) {
            network_t *network = design->network;
            decomp_by_limits(network, options->pterm_limit, options->sterm_limit);
            run_script_command(&network, "sweep");
            design->network = network;
        } else if (kind == OUTPUT_CUPL) {
            pal_map_design(design, options);
        }
    }
    if (!skip_tristate_check)
        script_tristate_check(design->network);

    int lut = lut_mode == LUT_MODE_4 || lut_mode == LUT_MODE_5;
    // The split needs all three conditions: with -z 1 the network stays as it is, yet lut still
    // selects the form of the statistics below.
    if (kind == OUTPUT_XNF && optimize_level > 1 && lut) {
        report_text("lut map....                           ");
        network_t *network = design->network;
        lut_split_script(&network, lut_mode);
        design->network = network;
        remove_unused_macro_instances(design);
        end_phase();
    }

    progress_set_position(9700);
    design_statistics_prepare(design);
    design_statistics_report(design, lut ? 1 : 0);

    report_text("format....                            ");
    // The netlist goes to a temporary file renamed into place with the
    // symbol file once both are whole.
    FILE *stream;
    if (std::strcmp(options->output_file, "-") == 0)
        stream = stdout;
    else
        stream = stage_output_file(options->output_file, OUTPUT_ROLE_NETLIST);
    switch (kind) {
    case OUTPUT_EDIF:
        write_edif(stream, design, constraints, options->part_family, options->vendor_code, options->io_buffers,
                   options->output_file, options->clock_buffer_limit, options->edif_optimize);
        break;
    case OUTPUT_MINC:
        write_minc(stream, design, constraints, options->io_buffers);
        break;
    case OUTPUT_CUPL:
        // The fourth argument is 1 when no product term limit was set, as with -p 0 or no -p.
        write_cupl(stream, design, constraints, options->pterm_limit == 0 ? 1 : 0, 0, 0, 0, options->io_buffers);
        break;
    case OUTPUT_XNF:
        write_xnf(stream, design, constraints, options->io_buffers, options->part_family,
                  options->clock_buffer_limit);
        break;
    default:
        break;  // the test kinds leave the file empty
    }
    // Standard output is not ours to close, so it is flushed here to bring write errors to light
    // before the commit.
    if (stream == stdout) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
            report_fatal_error(0, 34, no_location);
    } else {
        close_staged_output(stream);
    }
    commit_staged_outputs();
    report_phase_time();
}
