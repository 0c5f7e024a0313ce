// Processes and concurrent statements: explicit processes with their wait
// and sensitivity rules, concurrent signal assignments, procedure calls and
// assertions, the labels of concurrent statements.
#include "vhdl/sema/processes.h"
#include "vhdl/ir/front_state.h"

#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "vhdl/sema/declarations.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"

namespace {

// Declares a written label of a concurrent statement: entity names are
// looked at first outside elaboration, so a label may not reuse one.
vhdl_symbol_t *declare_statement_label(const char *name, int statement_kind)
{
    // The lookup order is shared state, so it is put back right after the declaration; during
    // elaboration the label is declared under whatever order is in force.
    int saved = entity_names_first();
    if (!front().elaboration_started)
        entity_names_first() = 1;
    vhdl_symbol_t *label = declare_symbol(name, KIND_LABEL);
    entity_names_first() = saved;
    set_label_construct(label, statement_kind);
    return label;
}

// A "_<n>" label for a statement written without one.
vhdl_symbol_t *generated_label(int statement_kind)
{
    std::string name = "_" + std::to_string(front().anonymous_name_counter++);
    vhdl_symbol_t *label = declare_symbol(name.c_str(), KIND_LABEL);
    set_label_construct(label, statement_kind);
    // No scope hangs on a generated label, whereas begin_process ties a written process label to
    // the scope it opens.
    set_label_scope(label, nullptr);
    return label;
}

// Makes a fresh label node on each call; whoever replaces the label node of a process disposes of
// the old one.
vhdl_node_t *label_node(vhdl_symbol_t *label, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(KIND_LABEL, at);
    set_label_node_symbol(n, label);
    return n;
}

// The object a name denotes, through indexing, slicing and selection.
vhdl_symbol_t *base_symbol(vhdl_node_t *name)
{
    // A reference to an alias of a subtype of its own stands for a
    // conversion of the aliased name.
    while (name && (name->kind == KIND_ARRAY_INDEX || name->kind == KIND_SLICE_NAME ||
                    name->kind == KIND_SELECTED_NAME || name->kind == KIND_TYPE_CONVERSION))
        name = name->kind == KIND_TYPE_CONVERSION ? conversion_operand(name) : name_prefix(name);
    // A name that does not end in a plain reference gives null, which node_new_process reports as
    // not being a signal.
    if (!name || name->kind != KIND_STATE)
        return nullptr;
    return state_symbol(name);
}

// What find_wait is given and what it gives back: skip is a wait to pass over, or null, and found
// stays null until another wait turns up.
struct wait_search_t {
    vhdl_node_t *skip;
    vhdl_node_t *found;
};

bool find_wait(vhdl_node_t *n, void *arg)
{
    wait_search_t *w = static_cast<wait_search_t *>(arg);
    if (n->kind != KIND_WAIT || n == w->skip)
        return false;
    w->found = n;
    return true;
}

// Returns null when no wait is left. Passing a wait that is already known as skip turns the search
// into the question whether there is a second one.
vhdl_node_t *first_wait(vhdl_node_t *statements, vhdl_node_t *skip)
{
    wait_search_t w{skip, nullptr};
    ir_any(statements, find_wait, &w);
    return w.found;
}

bool is_leave(vhdl_node_t *n, void *) { return n->kind == KIND_LEAVE; }
bool is_tristate(vhdl_node_t *n, void *) { return n->kind == KIND_TRISTATE; }

// A process written as one labelled endless loop that starts with a wait
// is the loop's body: a process repeats by itself.
vhdl_node_t *unwrap_endless_loop(vhdl_node_t *statements)
{
    // Only a lone labelled statement qualifies: with anything after it in the list, the process is
    // more than its loop.
    if (!statements || statements->link || statements->kind != KIND_LABEL)
        return statements;
    vhdl_node_t *loop = label_node_statement(statements);
    if (!loop || loop->kind != KIND_PLAIN_LOOP)
        return statements;
    vhdl_node_t *body = loop_body(loop);
    // A next, exit or return anywhere in the body keeps the loop, since it may need the loop that
    // unwrapping would take away.
    if (!body || body->kind != KIND_WAIT || ir_any(body, is_leave, nullptr))
        return statements;
    // The body is detached before the disposal so that it outlives the loop around it.
    set_loop_body(loop, nullptr);
    node_dispose(statements);
    return body;
}

// A process whose only wait is a "wait on" list as its last statement runs
// its body once, then again after each event on the list: the same process
// as one with that sensitivity list. The wait is taken off the statements
// and its signals become the list.
vhdl_node_t *take_final_wait_on(vhdl_node_t *statements, vhdl_node_t **sensitivity)
{
    // A wait at the head is left alone, because node_new_process reads the sensitivity from it
    // without removing it.
    if (!statements || statements->kind == KIND_WAIT)
        return statements;
    vhdl_node_t *before = statements;
    // Stops at the last statement but one: for a, b, w it ends at b, and w is the candidate. With
    // a single statement there is no candidate and nothing changes.
    while (before->link && before->link->link)
        before = before->link;
    vhdl_node_t *wait = before->link;
    // A condition, a missing signal list or a second wait anywhere in the statements makes the
    // process more than a sensitivity list can express, so the statements stay as written.
    if (!wait || wait->kind != KIND_WAIT || wait->next || !wait_signals(wait) || wait_condition(wait) ||
        first_wait(statements, wait))
        return statements;
    before->link = nullptr;
    *sensitivity = wait_signals(wait);
    // The signals now belong to the sensitivity list; without this they would go with the wait.
    set_wait_signals(wait, nullptr);
    node_dispose(wait);
    return statements;
}

void mark_process_variables(vhdl_node_t *declarations)
{
    for (vhdl_node_t *d = declarations; d; d = d->link) {
        if (d->kind != KIND_DECLARATION)
            continue;
        vhdl_symbol_t *s = decl_symbol(d);
        if (s && s->kind == KIND_VARIABLE)
            set_object_mode(s, MODE_PROCESS_VARIABLE);
    }
}

// Going through node_new_process gives the processes built from concurrent assignments the same
// sensitivity, wait and placement checks as written ones.
vhdl_node_t *process_node(vhdl_node_t *statement, vhdl_node_t *sensitivity)
{
    return node_new_process(sensitivity, nullptr, statement, 0, nullptr);
}

// The checks both concurrent signal assignments share. False when the
// statement is discarded (its parts are then disposed by the caller).
bool concurrent_assignment_ok(vhdl_node_t *target, int guarded, vhdl_node_t *waveforms[], int count,
                              vhdl_symbol_t **guard)
{
    *guard = nullptr;
    if (!check_signal_target(target))
        return false;
    for (int i = 0; i < count; i++) {
        vhdl_node_t *null_waveform = nullptr;
        // The whole waveform tree is searched, so a tristate node deep inside an expression is
        // caught too, and the message points at that node.
        ir_any(
            waveforms[i],
            [](vhdl_node_t *n, void *arg) {
                if (!is_tristate(n, nullptr))
                    return false;
                *static_cast<vhdl_node_t **>(arg) = n;
                return true;
            },
            &null_waveform);
        if (null_waveform) {
            vhdl_error(141, null_waveform);
            return false;
        }
    }
    bool guarded_target = is_guarded_target(target);
    if (guarded) {
        // The guard is whatever that name means at this place. It has to be declared (142), be a
        // signal (143) and have boolean as its base type (144).
        vhdl_symbol_t *g = lookup_name("guard");
        if (!g || g->kind == KIND_UNDECLARED_SYMBOL) {
            vhdl_error(142, target);
            return false;
        }
        if (g->kind != KIND_SIGNAL) {
            vhdl_error(143, target);
            return false;
        }
        if (!std_type_boolean() || root_base_type(object_type(g)) != std_type_boolean()) {
            vhdl_error(144, target);
            return false;
        }
        *guard = g;
    } else if (guarded_target) {
        // This is reported without discarding the statement: the function still returns true and
        // *guard stays null.
        vhdl_error(145, target);
    }
    return true;
}

// IF guard THEN statement [ELSE target := disconnection].
vhdl_node_t *guard_statement(vhdl_node_t *statement, vhdl_symbol_t *guard, vhdl_node_t *target,
                             vhdl_node_t **sensitivity)
{
    // Without a guarded target the else part stays null, so the target simply keeps its value
    // while the guard is false.
    vhdl_node_t *otherwise = nullptr;
    if (is_guarded_target(target))
        otherwise = node_new_assignment(node_dup(target), node_new_at(KIND_TRISTATE, target));
    vhdl_node_t *condition = node_new_reference(guard);
    condition->file_id = target->file_id;
    condition->line = target->line;
    *sensitivity = node_new_reference(guard);
    return new_if_statement(condition, statement, nullptr, otherwise);
}

} // namespace

// --- Explicit processes ----------------------------------------------------

void set_process_label(const char *label)
{
    // The pending label is an owned copy. The old one is freed before the new one is made, so the
    // argument must not be the pending string itself; null just clears it.
    free_if_set(front().analysis.pending_process_label);
    front().analysis.pending_process_label = label ? dup_string(label) : nullptr;
}

void begin_process()
{
    vhdl_symbol_t *label = nullptr;
    // The label is declared before scope_push, so it belongs to the enclosing scope, and is then
    // tied to the new scope of the process. The pending label stays set for the end label check in
    // node_new_process.
    if (front().analysis.pending_process_label)
        label = declare_statement_label(front().analysis.pending_process_label, KIND_PROCESS);
    scope_push();
    if (label)
        set_label_scope(label, current_scope());
    // Stays set until label_concurrent_statement clears it.
    in_process() = 1;
}

// Turns the parsed parts into a process node. The two rewrites come before the wait checks because
// they can remove a loop or a final wait that would otherwise be reported. The node leaves with a
// generated label; a written one is put on afterwards by label_concurrent_statement or
// relabel_statement.
vhdl_node_t *node_new_process(vhdl_node_t *sensitivity, vhdl_node_t *declarations, vhdl_node_t *statements,
                              int kind, const char *end_label)
{
    // This has to precede the next step, which frees the pending label. An end label on a process
    // without a label is an error as well.
    if (end_label && (!front().analysis.pending_process_label || ident_compare(front().analysis.pending_process_label, end_label) != 0))
        vhdl_error_ss(134, "Process", "Process", lex_position());
    set_process_label(nullptr);
    for (vhdl_node_t *n = sensitivity; n; n = n->link) {
        vhdl_symbol_t *s = base_symbol(n);
        if (!s || s->kind != KIND_SIGNAL)
            vhdl_error_ss(101, node_name(n), "Signal", n);
    }
    statements = unwrap_endless_loop(statements);
    // With a written list the final wait must stay in place, so that it is reported as 140 below.
    if (!sensitivity)
        statements = take_final_wait_on(statements, &sensitivity);
    // Any wait still here is either the head of the body, whose signals serve as the sensitivity,
    // or misplaced. The wait stays in the statements, so its signals are copied and not moved.
    if (vhdl_node_t *wait = first_wait(statements, nullptr)) {
        if (sensitivity)
            vhdl_error(140, wait);
        else
            sensitivity = node_dup(wait_signals(wait));
        bool first = wait == statements;
        if (!first)
            vhdl_error(500, wait);
        // With the wait at the head it is enough to search what follows it; otherwise the whole
        // list is searched with the first wait skipped. In w1, a, w2 the search starts at a and
        // finds w2.
        vhdl_node_t *second = first ? first_wait(statements->link, nullptr) : first_wait(statements, wait);
        if (second)
            vhdl_error(501, second);
    }
    // The walk looks for one thing at a time: mode 1 finds returns, mode 0 finds next and exit
    // outside loops.
    check_statement_placement(statements, 1, nullptr);
    check_statement_placement(statements, 0, nullptr);
    mark_process_variables(declarations);
    // An empty body has no node to lend its position, so the lexer's current one is used.
    vhdl_node_t *n = node_new_at(KIND_PROCESS, statements ? statements : lex_position());
    set_process_items(n, node_append(declarations, statements));
    set_process_label_node(n, label_node(generated_label(KIND_PROCESS), n));
    set_process_kind(n, kind);
    set_process_sensitivity(n, sensitivity);
    return n;
}

void label_concurrent_statement(vhdl_node_t *statement, const char *label)
{
    // Cleared ahead of the early returns, so the flag is also reset for a statement that was
    // discarded and arrives as null.
    in_process() = 0;
    if (!statement)
        return;
    if (statement->kind == KIND_INSTANCE)
        vhdl_internal("How can this happen.............??", statement);
    if (statement->kind != KIND_PROCESS || !label)
        return;
    // A label that begin_process declared is reused, together with the scope tied to it; declaring
    // it again would clash with itself.
    vhdl_symbol_t *s = lookup_name(label);
    if (!s || s->kind != KIND_LABEL)
        s = declare_statement_label(label, KIND_PROCESS);
    node_dispose(process_label_node(statement));
    set_process_label_node(statement, label_node(s, statement));
}

// Unlike label_concurrent_statement this declares the label without looking it up, so it must not
// have been declared before in the same scope.
vhdl_node_t *relabel_statement(const char *label, vhdl_node_t *statement)
{
    if (!statement || !label || statement->kind != KIND_PROCESS)
        return statement;
    vhdl_symbol_t *s = declare_statement_label(label, 0);
    node_dispose(process_label_node(statement));
    set_process_label_node(statement, label_node(s, statement));
    return statement;
}

vhdl_node_t *new_labelled_statement(const char *label, vhdl_node_t *statement)
{
    if (!statement)
        return nullptr;
    if (statement->kind == KIND_INSTANCE) {
        // A component named without maps, written as a call.
        return new_instance(label, statement, nullptr, nullptr);
    }
    // The node is built directly and not through node_new_process, so none of its checks run and
    // no sensitivity is set. Kind 2 tells such a wrapped statement from the processes made with
    // kind 0.
    vhdl_node_t *n = node_new_at(KIND_PROCESS, statement);
    set_process_items(n, statement);
    vhdl_symbol_t *s = label ? declare_statement_label(label, 0) : generated_label(KIND_PROCESS);
    set_process_label_node(n, label_node(s, statement));
    set_process_kind(n, 2);
    return n;
}

void check_passive(vhdl_node_t *statement)
{
    if (statement && statement->kind == KIND_PROCESS && contains_signal_assignment(process_items(statement)))
        vhdl_error(139, statement);
}

// --- Concurrent signal assignments, calls and assertions ------------------

vhdl_node_t *concurrent_conditional_assignment(vhdl_node_t *target, int guarded, vhdl_node_t *conditional,
                                               vhdl_node_t *waveform, vhdl_node_t *condition)
{
    // Each link holds a waveform on its left and the condition on its right. The vector allows the
    // walk from the back that the nesting below needs.
    std::vector<vhdl_node_t *> pairs;
    for (vhdl_node_t *p = conditional; p; p = p->link)
        pairs.push_back(p);
    std::vector<vhdl_node_t *> waveforms;
    for (vhdl_node_t *p : pairs)
        waveforms.push_back(binary_left(p));
    waveforms.push_back(waveform);
    vhdl_symbol_t *guard = nullptr;
    // The function owns all its arguments, so a rejected statement disposes of every part. The
    // null result is accepted by the labelling functions.
    if (!concurrent_assignment_ok(target, guarded, waveforms.data(), (int)waveforms.size(), &guard)) {
        node_dispose(target);
        node_dispose(conditional);
        node_dispose(waveform);
        node_dispose(condition);
        return nullptr;
    }
    // Each assignment gets its own copy of the target, and the original is disposed of at the end.
    vhdl_node_t *last = node_new_assignment(node_dup(target), waveform);
    if (condition)
        last = new_if_statement(condition, last, nullptr, nullptr);
    // Built from the back: each conditional waveform is an IF whose else
    // part is the rest of the chain.
    for (size_t i = pairs.size(); i-- > 0;) {
        // For y <= a when c1 else b when c2 else d, last starts as y <= d, becomes IF c2 with b
        // and that else part, and ends as IF c1 with a around it.
        vhdl_node_t *p = pairs[i];
        vhdl_node_t *assign = node_new_assignment(node_dup(target), binary_left(p));
        vhdl_node_t *c = binary_right(p);
        // Waveform and condition have moved into the new statements, so the pair lets go of them
        // before the list is disposed of.
        binary_left_slot(p) = binary_right_slot(p) = nullptr;
        bool has_else = last != nullptr;
        last = new_if_statement(c, assign, nullptr, last);
        // Multiplexer inference looks for the two-way choices of such
        // assignments.
        if (last && has_else)
            set_if_origin(last, 1);
    }
    node_dispose(conditional);
    vhdl_node_t *sensitivity = nullptr;
    if (guard)
        last = guard_statement(last, guard, target, &sensitivity);
    node_dispose(target);
    return process_node(last, sensitivity);
}

vhdl_node_t *concurrent_selected_assignment(vhdl_node_t *selector, vhdl_node_t *target, int guarded,
                                            vhdl_node_t *waveform, vhdl_node_t *choices, vhdl_node_t *more)
{
    // The first waveform and its choices arrive separately; each link of more holds a further
    // waveform on the left and its choices on the right.
    std::vector<vhdl_node_t *> waveforms{waveform};
    for (vhdl_node_t *p = more; p; p = p->link)
        waveforms.push_back(binary_left(p));
    vhdl_symbol_t *guard = nullptr;
    if (!concurrent_assignment_ok(target, guarded, waveforms.data(), (int)waveforms.size(), &guard)) {
        node_dispose(selector);
        node_dispose(target);
        node_dispose(waveform);
        node_dispose(choices);
        node_dispose(more);
        return nullptr;
    }
    vhdl_node_t *alternatives = new_case_alternative(choices, node_new_assignment(node_dup(target), waveform));
    if (choices) {
        alternatives->file_id = choices->file_id;
        alternatives->line = choices->line;
    }
    for (vhdl_node_t *p = more; p; p = p->link) {
        vhdl_node_t *alt = new_case_alternative(binary_right(p), node_new_assignment(node_dup(target), binary_left(p)));
        alt->file_id = p->file_id;
        alt->line = p->line;
        // Both halves now belong to the alternative, so disposing of more must not reach them.
        binary_left_slot(p) = binary_right_slot(p) = nullptr;
        alternatives = node_append(alternatives, alt);
    }
    node_dispose(more);
    // The target only marks the statement as a selected assignment (for the
    // messages of its checks): the statement keeps no tree of it, so none is
    // copied for it (a copy would stay in use with nobody to dispose of it).
    vhdl_node_t *statement = new_case_statement(selector, alternatives, target);
    vhdl_node_t *sensitivity = nullptr;
    if (guard)
        statement = guard_statement(statement, guard, target, &sensitivity);
    node_dispose(target);
    return process_node(statement, sensitivity);
}

// Decides whether a parsed name can stand as a call. The procedure mark makes resolve_call turn
// down functions. An instance passes through for new_labelled_statement to handle, and anything
// else is reported, disposed of and answered with null.
vhdl_node_t *procedure_call_statement(vhdl_node_t *name)
{
    if (!name)
        return nullptr;
    if (name->kind == KIND_FCALL) {
        set_call_is_procedure(name, 1);
        return name;
    }
    if (name->kind == KIND_INSTANCE)
        return name;
    if (name->kind == KIND_ARRAY_INDEX && indexed_prefix(name) && indexed_prefix(name)->kind == KIND_UNDEFINED)
        vhdl_error_s(203, node_name(indexed_prefix(name)), name);
    else
        vhdl_error_s(146, node_name(name), name);
    node_dispose(name);
    return nullptr;
}

vhdl_node_t *node_new_assertion(vhdl_node_t *condition, vhdl_node_t *report, vhdl_node_t *severity)
{
    const vhdl_node_t *at = condition ? condition : report;
    vhdl_node_t *n = node_new_at(KIND_ASSERTION, at);
    if (!severity) {
        // Without a written severity an assertion gets position 2, error, and a plain report gets
        // position 0, note.
        severity = node_typed_const(condition ? 2 : 0, std_type_severity_level(), n);
    }
    set_assert_is_report(n, condition ? 0 : 1);
    // A report is stored as an assertion whose condition is constantly false, so it fires whenever
    // it is reached; the flag above tells the two apart.
    set_assert_condition(n, condition ? condition : node_bool_const(0, n));
    set_assert_report(n, report);
    set_assert_severity(n, severity);
    return n;
}

