// The compile exit and the settings the driver publishes.
#include "report/compile_exit.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "report/diagnostics.h"
#include "report/progress.h"

int optimize_level = 5;
int skip_tristate_check = 0;
int lut_mode = 0;
int pal_mapping = 0;
int output_kind = 0;
int invert_preset_latches = 0;
int fold_sync_init = 0;
int invert_ff_sync_resets = 0;
int invert_ff_presets = 0;
int invert_latch_presets = 0;
int reset_active_low = 0;
int preset_active_low = 0;
int foreign_units_enabled = 0;
int netlist_phase = 0;

const char *compile_version = "3.1.0";
const char *build_date = "05/06/98";
const char *version_text = "3.1.0";

namespace {

// Until the flow stages outputs, a file is opened and closed as it is.
FILE *open_output(const char *path)
{
    FILE *stream = path ? std::fopen(path, "w") : nullptr;
    if (stream == nullptr) {
        report_printf_s("ERROR unable to open output file '%s'.\n", path ? path : "");
        finish_compile(1);
    }
    return stream;
}

void close_output(FILE *stream) { std::fclose(stream); }

} // namespace

report_hooks_t report_hooks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, open_output, close_output, nullptr, nullptr};

int compile_exit_armed = 0;
int close_window_after = 0;

namespace {

FILE *output_stream = nullptr;
char *output_name = nullptr;
FILE *symbol_stream = nullptr;

} // namespace

void remember_output_file(FILE *stream, const char *path)
{
    output_stream = stream;
    std::free(output_name);
    output_name = path ? dup_string(path) : nullptr;
    platform_set_doomed_file(path);
}

void close_output_file()
{
    if (output_stream != nullptr && output_stream != stdout)
        std::fclose(output_stream);
    else if (output_stream == stdout)
        std::fflush(stdout);
    output_stream = nullptr;
    std::free(output_name);
    output_name = nullptr;
    platform_set_doomed_file(nullptr);
}

void remember_symbol_file(FILE *stream) { symbol_stream = stream; }

void close_symbol_file()
{
    FILE *stream = symbol_stream;
    symbol_stream = nullptr;
    if (stream != nullptr)
        close_output_stream(stream);
}

FILE *create_output_file(const char *path) { return report_hooks.stage_side_file(path); }

void close_output_stream(FILE *stream) { report_hooks.close_staged_output(stream); }

void compile_yield()
{
    if (report_hooks.yield != nullptr)
        report_hooks.yield();
}

unsigned compile_poll_calls = 0;

void finish_compile(int code)
{
    // An interrupt ends the transcript with a line that says so, on a line
    // of its own whatever was being printed.
    if (code == 2)
        report_interrupted();
    if (report_hooks.close_log_file != nullptr)
        report_hooks.close_log_file();
    // A symbol file still open is unfinished: the staged outputs below go.
    if (symbol_stream != nullptr &&
        !(report_hooks.output_is_staged != nullptr && report_hooks.output_is_staged(symbol_stream)))
        std::fclose(symbol_stream);
    symbol_stream = nullptr;
    if (output_stream != nullptr) {
        bool to_stdout = output_stream == stdout;
        char *name = output_name;
        output_name = nullptr;
        if (to_stdout)
            std::fflush(stdout);
        else
            std::fclose(output_stream);
        output_stream = nullptr;
        // A netlist that was not written to the end is no netlist.
        if (!to_stdout && name != nullptr)
            platform_erase_file(name);
        std::free(name);
        platform_set_doomed_file(nullptr);
    }
    // Whatever was not renamed into place by the netlist phase is no
    // finished output; the log records the compile and is kept.
    if (report_hooks.discard_staged_outputs != nullptr && report_hooks.discard_staged_outputs(1) != 0 && code == 0) {
        emit_message(message_text(34), no_location, 34);
        code = 1;
    }
    if (report_hooks.close_sources != nullptr)
        report_hooks.close_sources();
    if (report_hooks.free_compile_records != nullptr)
        report_hooks.free_compile_records();
    if (report_hooks.stop_status_timer != nullptr)
        report_hooks.stop_status_timer();
    status_show_text(code != 0 ? "Error." : "Finished.");
    int mode = report_hooks.window_exit_mode != nullptr ? report_hooks.window_exit_mode() : 0;
    if (mode == 0)
        close_window_after = 0;
    else if (mode == 1)
        close_window_after = code != 1;
    else
        close_window_after = 1;
    compile_exit_armed = 0;
    throw compile_exit_t{code, close_window_after};
}

void compile_globals_reset()
{
    optimize_level = 5;
    skip_tristate_check = 0;
    lut_mode = 0;
    pal_mapping = 0;
    output_kind = 0;
    invert_preset_latches = fold_sync_init = invert_ff_sync_resets = 0;
    invert_ff_presets = invert_latch_presets = 0;
    reset_active_low = preset_active_low = 0;
    foreign_units_enabled = netlist_phase = 0;
    compile_exit_armed = 0;
    close_window_after = 0;
    output_stream = nullptr;
    output_name = nullptr;
    symbol_stream = nullptr;
}
