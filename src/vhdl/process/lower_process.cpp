// Process elaboration: one process statement of a unit lowered to bit level
// and carried through the process pipeline into optimised text.
#include "vhdl/process/versioning.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "io/text_buffer.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/process/lif.h"
#include "vhdl/ir/messages.h"
#include "vhdl/eval/lower_static.h"
#include "vhdl/eval/lower_expression.h"

namespace {

const vhdl_symbol_t *process_label(const vhdl_node_t *process)
{
    const vhdl_node_t *label = process_label_node(process);
    if (!label)
        vhdl_internal("Process has no label", process);
    const vhdl_symbol_t *s = label->kind == KIND_LABEL ? label_node_symbol(label) : nullptr;
    if (!s || s->kind != KIND_LABEL || !s->name)
        vhdl_internal("Process has bogus label", process);
    return s;
}

// The verbose log line of a process: its kind, its label unless the analysis
// made it up, and blanks up to a field of 23 characters.
void log_process_line(int kind, const char *label)
{
    if (!verbose)
        return;
    std::string line = kind == 1 ? "   process :   " : kind == 2 ? "   procedure : " : "   assign  :   ";
    size_t shown = 0;
    if (label[0] != '_') {
        line += label;
        shown = std::strlen(label);
    }
    if (shown < 23)
        line.append(23 - shown, ' ');
    log_write(line.c_str());
}

// The unit text is the caller's: the process text is moved onto its end
// without giving the caller a new buffer.
void append_text(text_buffer_t *text, text_buffer_t *more)
{
    if (text->length > 0) {
        text_buffer_t *joined = text_buffer_concat(text, more);
        (void)joined;
        return;
    }
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(more, &line, &size) == 0)
        text_buffer_append(text, line, 1);
    std::free(line);
    text_buffer_free(more);
}

} // namespace

text_buffer_t *process_pipeline(vhdl_node_t *body, vhdl_node_t *process, hash_table_t *used, hash_table_t *driven,
                                char **report)
{
    if (report)
        *report = nullptr;
    compile_yield();
    // An exit or next left over names no enclosing loop.
    if (vhdl_node_t *exit = restructure_exits(nullptr, &body))
        report_fatal_error(0, 405, exit);
    compile_yield();
    body = version_process(body);
    compile_yield();
    front().eval_process_mode = 1;
    body = clean_eval(body);
    compile_yield();
    infer_sync_operators(body);
    compile_yield();
    text_buffer_t *text = lif_process_text(&body, process, used, driven, report);
    node_dispose(body);
    condition_context_free(elab().process_context_root);
    elab().process_context_root = nullptr;
    return text;
}

void elaborate_process(vhdl_node_t *process, hash_table_t *driven, hash_table_t *used, text_buffer_t *text)
{
    mark_subphase_start();
    std::string saved_path = front().elab_local_path;
    condition_context_free(elab().process_context_root);
    elab().process_context_root = nullptr;
    meta_nesting_reset();
    const vhdl_symbol_t *label = process_label(process);
    front().elab_local_path += std::string(label->name) + "/";
    log_process_line((int)process_kind(process), label->name);

    lowering_journal_scope_t own_variables;
    vhdl_node_t *body = lower_expression(process_items(process), 3);
    set_process_items(process, nullptr);
    // The sensitivity list names the same unique objects as the body.
    set_process_sensitivity(process, lower_expression(expand_tree(process_sensitivity(process), EXPAND_LOWERING), 99));

    char *report = nullptr;
    text_buffer_t *result = process_pipeline(body, process, used, driven, &report);
    compile_yield();
    if (result)
        append_text(text, result);
    front().elab_local_path = saved_path;
    end_subphase();
    if (report) {
        log_verbose(report);
        std::free(report);
    }
}
