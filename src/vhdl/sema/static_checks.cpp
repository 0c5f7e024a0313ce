// Static checks over trees.
#include <vector>
#include "vhdl/sema/static_checks.h"

#include <string>

#include "report/diagnostics.h"
#include "util/small_stack.h"
#include "vhdl/sema/declarations.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"

namespace {

// Kinds whose two operands walk_children visits as a plain left and right pair. The tests lean on
// the order of the token and kind enums, so an enumerator added inside one of these ranges becomes
// a two-operand node here as well.
bool is_binary_kind(int k)
{
    // The span from TOK_POWER to TOK_SLASH also takes in punctuation, which is cut out by name.
    // For TOK_ASSIGN and TOK_ARROW this matters most: walk_children has cases of its own for them,
    // and those would not be reached if this test accepted the two kinds.
    return k == TOK_AMPERSAND || (k >= TOK_POWER && k <= TOK_SLASH && k != TOK_COMMA && k != TOK_ASSIGN &&
                                  k != TOK_COLON && k != TOK_SEMICOLON && k != TOK_BOX && k != TOK_ARROW &&
                                  k != TOK_BAR && k != TOK_BANG && k != TOK_DOT) ||
           (k >= TOK_SLL && k <= TOK_ROR) || k == KIND_ZXT || k == KIND_SXT || (k >= KIND_AND && k <= KIND_NOR) ||
           k == KIND_XOR || k == KIND_MOD || k == KIND_REM || k == KIND_XNOR || k == KIND_REVERSE ||
           (k >= KIND_SL0 && k <= KIND_SRS) || k == KIND_SELECTED_NAME;
}

// The sub-trees a check looks into, in the order it visits them; a node
// has at most four.
int walk_children(vhdl_node_t *n, vhdl_node_t **out)
{
    int k = n->kind;
    int c = 0;
    auto add = [&](vhdl_node_t *child) { out[c++] = child; };
    if (is_binary_kind(k)) {
        add(binary_left(n)); add(binary_right(n));
        return c;
    }
    switch (k) {
    // The target of an assignment is left out, so a predicate does not judge it as a primary;
    // signal_assignment_node fetches the target itself.
    case TOK_ASSIGN: case KIND_RETURN: add(assign_value(n)); break;
    case TOK_ARROW: add(assoc_actual(n)); break;
    case KIND_WAIT: add(wait_condition(n)); break;
    // The left operand is left out because a KIND_TYPE node met by the walk counts as an offence
    // in unit_name_primary, breaks_local and breaks_elaboration.
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION: add(binary_right(n)); break;
    case KIND_LABEL: add(label_node_statement(n)); break;
    case KIND_AGGREGATE:
        // The characters of a string or bit-string literal are literals.
        if (aggregate_source(n) != 1 && aggregate_source(n) != 2)
            add(aggregate_associations(n));
        break;
    case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS: case KIND_COMBINATIONAL:
        add(unary_operand(n)); break;
    case KIND_PROCESS: add(process_items(n)); break;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: {
        // A type mark applied to an operand is a conversion, not a primary.
        vhdl_node_t *prefix = indexed_prefix(n);
        bool conversion = prefix && prefix->kind == KIND_TYPE && !prefix->link;
        if (!conversion)
            add(prefix);
        add(indexed_left(n)); add(indexed_right(n));
        break;
    }
    case KIND_RANGE: add(range_left(n)); add(range_right(n)); break;
    case KIND_FCALL: add(call_actuals(n)); break;
    case KIND_CASE_STATEMENT: add(case_selector(n)); add(case_alternatives(n)); break;
    case KIND_BLOCK: add(block_items(n)); break;
    case KIND_DECLARATION:
        if (decl_init_written(n) == 1)
            add(decl_init(n));
        break;
    case KIND_WHILE_LOOP: case KIND_PLAIN_LOOP: case KIND_FOR_LOOP:
        add(loop_range(n)); add(loop_condition(n)); add(loop_parameter(n)); add(loop_body(n));
        break;
    case KIND_WHEN: case KIND_DC_CASE: add(when_choices(n)); add(when_body(n)); break;
    case KIND_IF_STATEMENT: add(if_condition(n)); add(if_then_part(n)); add(if_else_part(n)); break;
    case KIND_ATTRIBUTE: add(attr_parameter(n)); add(attr_result(n)); break;
    default: break;
    }
    return c;
}

// Pre-order walk over a list of trees, stopping at the first node the
// predicate accepts. Iterative: expressions of many thousands of terms nest
// that deep.
bool walk(vhdl_node_t *list, ir_predicate_t p, void *arg)
{
    // The link is pushed before the children, and the children from last to first, because the
    // stack hands back the newest entry. For a node A with children x and y and a link to B the
    // order is A, x, y, B. The root's link is followed too, so passing one member of a list also
    // walks the members after it.
    small_stack_t<vhdl_node_t *> stack;
    if (list)
        stack.push_back(list);
    while (!stack.empty()) {
        vhdl_node_t *n = stack.pop();
        if (p(n, arg))
            return true;
        if (n->link)
            stack.push_back(n->link);
        vhdl_node_t *children[4];
        int count = walk_children(n, children);
        for (int i = count - 1; i >= 0; i--)
            if (children[i])
                stack.push_back(children[i]);
    }
    return false;
}

int symbol_mode(const vhdl_symbol_t *s) { return object_mode(s); }
int symbol_signal_kind(const vhdl_symbol_t *s) { return object_signal_kind(s); }

const char *shown_name(const vhdl_symbol_t *s) { return path_tail(s->name); }

// Reports design units, instances, types and labels that stand where a value is expected. A
// KIND_STATE node passes unless its symbol is one of the unit kinds; the other node kinds listed
// are errors by their kind alone, and the message falls back to the node's own kind and name when
// no symbol is attached.
bool unit_name_primary(vhdl_node_t *n, void *)
{
    vhdl_symbol_t *s = nullptr;
    switch (n->kind) {
    case KIND_STATE:
        s = state_symbol(n);
        if (!s || (s->kind != KIND_ENTITY && s->kind != KIND_ARCHITECTURE && s->kind != KIND_LIBRARY &&
                   s->kind != KIND_COMPONENT && s->kind != KIND_PACKAGE && s->kind != KIND_CONFIGURATION))
            return false;
        break;
    case KIND_INSTANCE: case KIND_TYPE: case KIND_LABEL:
        s = named_symbol(n);
        break;
    default:
        return false;
    }
    report_numbered_error_ss(0, 100, s ? token_name(s->kind) : token_name(n->kind), s ? s->name : node_name(n), n);
    return false; // every primary is reported
}

// Decides whether a tree can be the target of a signal assignment by going down to the object it
// names: prefixes of indexed, sliced and selected names, operands of conversions, actuals of
// associations. A null tree is no target and gets no message.
bool signal_target(vhdl_node_t *t)
{
    if (!t)
        return false;
    switch (t->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(t);
        vhdl_symbol_t *alias = state_alias_type(t);
        if (s && (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER)) {
            // Quiet callers ask only whether the name denotes a signal, so the mode and the guard
            // kind are not looked at. For a port of mode in, is_signal_name answers true while
            // check_signal_target reports 180 and answers false.
            if (quiet_checks())
                return true;
            int mode = symbol_mode(s);
            bool through_alias = alias != nullptr;
            if (mode == MODE_IN) {
                report_numbered_error(0, through_alias ? message_number<0>(183) : message_number<0>(180), t);
                return false;
            }
            if (mode == MODE_LINKAGE) {
                report_numbered_error(0, through_alias ? message_number<0>(184) : message_number<0>(181), t);
                return false;
            }
            if (symbol_signal_kind(s) == SIGNAL_KIND_GUARD) {
                report_numbered_error(0, 182, t);
                return false;
            }
            return true;
        }
        // A name bound to some other kind of symbol gets 185, while a name bound to nothing gets
        // 203.
        if (!quiet_checks()) {
            if (s)
                report_numbered_error_s(0, 185, token_name(s->kind), t);
            else
                report_numbered_error_s(0, 203, node_name(t), t);
        }
        return false;
    }
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: case KIND_SELECTED_NAME:
        return signal_target(name_prefix(t));
    case KIND_AGGREGATE: {
        // The elements are probed quietly and the search ends at the first one that is a target,
        // so a failing aggregate gets a single message placed on the aggregate itself. An empty
        // aggregate fails. The old mode is put back rather than cleared, since the caller may
        // itself be quiet.
        int saved = quiet_checks();
        quiet_checks() = 1;
        bool any = false;
        for (vhdl_node_t *e = aggregate_associations(t); e && !any; e = e->link)
            any = signal_target(e->kind == TOK_ARROW ? assoc_actual(e) : e);
        quiet_checks() = saved;
        if (!any && !quiet_checks())
            report_numbered_error_s(0, 185, token_name(t->kind), t);
        return any;
    }
    case TOK_ARROW:
        return signal_target(assoc_actual(t));
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        return signal_target(binary_right(t));
    case KIND_FCALL:
        // With messages on, a function call is refused as a target. In quiet mode it is accepted
        // when its actuals are themselves signal targets, and the first one that is not settles
        // the answer.
        if (quiet_checks()) {
            for (vhdl_node_t *a = call_actuals(t); a; a = a->link)
                if (!signal_target(a->kind == TOK_ARROW ? assoc_actual(a) : a))
                    return false;
            return true;
        }
        report_numbered_error_s(0, 185, "Function", t);
        return false;
    case KIND_UNDEFINED:
        if (!quiet_checks())
            report_numbered_error_s(0, 203, node_name(t), t);
        return false;
    default:
        if (!quiet_checks())
            report_numbered_error_s(0, 185, token_name(t->kind), t);
        return false;
    }
}

// The counterpart of signal_target for variables, with the same descent through names, aggregates
// and conversions. The symbol's kind alone decides, without a look at its mode, and a function
// call falls to the default case and is refused in quiet mode too.
bool variable_target(vhdl_node_t *t)
{
    if (!t)
        return false;
    switch (t->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(t);
        if (s && s->kind == KIND_VARIABLE)
            return true;
        if (!quiet_checks()) {
            if (s)
                report_numbered_error_s(0, 186, token_name(s->kind), t);
            else
                report_numbered_error_s(0, 203, node_name(t), t);
        }
        return false;
    }
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: case KIND_SELECTED_NAME:
        return variable_target(name_prefix(t));
    case KIND_AGGREGATE: {
        int saved = quiet_checks();
        quiet_checks() = 1;
        bool any = false;
        for (vhdl_node_t *e = aggregate_associations(t); e && !any; e = e->link)
            any = variable_target(e->kind == TOK_ARROW ? assoc_actual(e) : e);
        quiet_checks() = saved;
        if (!any && !quiet_checks())
            report_numbered_error_s(0, 186, token_name(t->kind), t);
        return any;
    }
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        return variable_target(binary_right(t));
    case KIND_UNDEFINED:
        if (!quiet_checks())
            report_numbered_error_s(0, 203, node_name(t), t);
        return false;
    default:
        if (!quiet_checks())
            report_numbered_error_s(0, 186, token_name(t->kind), t);
        return false;
    }
}

// The range test relies on the attribute codes from ATTR_DELAYED to ATTR_LAST_VALUE being
// contiguous in their enum.
bool is_signal_attribute(long code)
{
    return (code >= ATTR_DELAYED && code <= ATTR_LAST_VALUE) || code == ATTR_DRIVING_VALUE || code == ATTR_DRIVING;
}

// Reports (outside quiet mode) a name that is not allowed in a static
// expression; kind_text names what it is.
void report_not_static(message_number<2> number, const char *kind_text, const char *name,
                       const vhdl_node_t *at)
{
    if (!quiet_checks())
        report_numbered_error_ss(0, number, kind_text, name, at);
}

// Predicate for ir_any that is true on a node which keeps an expression from being locally static.
// The walk stops at the first such node, so one check gives at most one of these messages; some
// branches answer true without any message.
bool breaks_local(vhdl_node_t *n, void *)
{
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        if (!s)
            return false;
        switch (s->kind) {
        case KIND_GENERATE_PARAMETER: case KIND_LOOP_PARAMETER: case KIND_SIGNAL_PARAMETER: case KIND_SIGNAL:
        case KIND_GENERIC: case KIND_VARIABLE:
            // The result variable is declared by define_routine under a dollar sign followed by
            // the function's name. The sign is taken off for the message, so "$max" is shown as
            // "max".
            if (s->kind == KIND_VARIABLE && symbol_mode(s) == MODE_RESULT) {
                std::string tail = path_tail(s->name);
                if (!tail.empty() && tail[0] == '$')
                    tail.erase(0, 1);
                report_not_static(187, "Result of Function", tail.c_str(), n);
            } else {
                report_not_static(187, token_name(s->kind), shown_name(s), n);
            }
            return true;
        case KIND_CONSTANT_PARAMETER:
            report_not_static(505, token_name(s->kind), shown_name(s), n);
            return true;
        case KIND_CONSTANT:
            // A constant that has no value at this point cannot be evaluated, and it gets a
            // message of its own.
            if (!object_value(s)) {
                if (!quiet_checks())
                    report_numbered_error_s(0, 506, shown_name(s), n);
                return true;
            }
            // For a constant with a value the type decides: static_type answers true for a
            // non-static constraint, which is also what true means for this predicate.
            return static_type(object_type(s));
        case KIND_ENTITY: case KIND_ARCHITECTURE: case KIND_CONFIGURATION:
            return true;
        default:
            return false;
        }
    }
    case KIND_TYPE: case KIND_LABEL:
        return true;
    case KIND_FCALL: {
        vhdl_symbol_t *f = call_callee(n);
        subprogram_build_body(f);
        // A call can be locally static only if its callee is a subprogram with a body and is not
        // marked impure. After that the actuals decide.
        if (!f || f->kind != KIND_SUBPROGRAM || !subprogram_body(f) || subprogram_purity_word(f) == TOK_IMPURE)
            return true;
        int saved = quiet_checks();
        quiet_checks() = 1;
        bool bad = false;
        // Only the actual side of a named association is examined; the formal side names a
        // parameter of the callee, not a value of this expression.
        for (vhdl_node_t *a = call_actuals(n); a && !bad; a = a->link)
            bad = ir_any(a->kind == TOK_ARROW ? assoc_actual(a) : a, breaks_local, nullptr);
        quiet_checks() = saved;
        return bad;
    }
    case KIND_UNDEFINED:
        if (!quiet_checks())
            report_numbered_error_s(0, 203, node_name(n), n);
        return true;
    case KIND_ATTRIBUTE: {
        long code = attr_code(n);
        if (is_signal_attribute(code) || code == ATTR_INIT || code == KIND_USER_ATTRIBUTE || code == ATTR_DRIVING_VALUE ||
            (code >= ATTR_IMAGE && code <= ATTR_DRIVING))
            return true;
        vhdl_node_t *prefix = attr_prefix(n);
        vhdl_symbol_t *s = prefix ? name_symbol(prefix) : nullptr;
        // The prefix may be a type or an object. A type is used directly, an object through its
        // own type; when neither yields a type the attribute counts as not static.
        vhdl_symbol_t *type = s ? (s->kind == KIND_TYPE ? s : object_type(s)) : nullptr;
        return !type || static_type(type);
    }
    default:
        return false;
    }
}

// Predicate for expressions that must be known once the design is elaborated, looser than
// breaks_local. Generics, generate parameters, constants and constant parameters pass here. With a
// generic N, the name N fails check_locally_static with 187 but passes check_elaboration_static.
bool breaks_elaboration(vhdl_node_t *n, void *)
{
    switch (n->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = state_symbol(n);
        if (!s)
            return false;
        if (s->kind == KIND_LOOP_PARAMETER || s->kind == KIND_SIGNAL_PARAMETER || s->kind == KIND_SIGNAL ||
            s->kind == KIND_VARIABLE) {
            report_not_static(187, token_name(s->kind), shown_name(s), n);
            return true;
        }
        return false;
    }
    case KIND_FCALL: {
        vhdl_symbol_t *f = call_callee(n);
        // Unlike breaks_local, this does not ask for a body; impurity alone disqualifies the
        // callee.
        if (f && f->kind == KIND_SUBPROGRAM && subprogram_purity_word(f) == TOK_IMPURE) {
            report_not_static(187, token_name(f->kind), plain_symbol_name(f->name), n);
            return true;
        }
        // The actuals are searched in the caller's own mode, so a message names the offending
        // actual rather than the call.
        for (vhdl_node_t *a = call_actuals(n); a; a = a->link)
            if (ir_any(a->kind == TOK_ARROW ? assoc_actual(a) : a, breaks_elaboration, nullptr))
                return true;
        return false;
    }
    case KIND_ATTRIBUTE: {
        long code = attr_code(n);
        if (code == ATTR_INIT || code == KIND_USER_ATTRIBUTE) {
            report_not_static(187, "Attribute", token_name((int)code), n);
            return true;
        }
        // A parameter known at elaboration (a generic, a constant, a
        // constant parameter of a subprogram, fixed when a call is
        // expanded) serves as well as a literal.
        if (attr_parameter(n)) {
            // The parameter is tried quietly, so the failure is reported once, against the
            // attribute, and not a second time for the name inside the parameter.
            int saved = quiet_checks();
            quiet_checks() = 1;
            bool bad = ir_any(attr_parameter(n), breaks_elaboration, nullptr);
            quiet_checks() = saved;
            if (bad) {
                report_not_static(187, "Attribute", token_name((int)code), n);
                return true;
            }
        }
        return false;
    }
    case KIND_TYPE: {
        // The walk leaves out the type marks of conversions and qualified expressions, so a type
        // found here stands where a value is needed.
        vhdl_symbol_t *t = type_mark_type(n);
        report_not_static(187, "Type", t ? t->name : "", n);
        return true;
    }
    case KIND_UNDEFINED:
        if (!quiet_checks())
            report_numbered_error_s(0, 203, node_name(n), n);
        return true;
    default:
        return false;
    }
}

// Signal and variable assignments share TOK_ASSIGN; the object named by the target tells them
// apart. The test is quiet, so looking for assignments adds no messages.
bool signal_assignment_node(vhdl_node_t *n, void *)
{
    if (n->kind != TOK_ASSIGN)
        return false;
    return is_signal_name(assign_target(n));
}

// Finds an index that is not known at elaboration. With a generic N, a(N) passes, while a(i) with
// a loop parameter i is caught. Either index may be null and is then skipped.
bool non_static_index(vhdl_node_t *n, void *)
{
    if (n->kind != KIND_ARRAY_INDEX)
        return false;
    // Quiet, because check_static_signal_names reports the whole name with its own message 189.
    int saved = quiet_checks();
    quiet_checks() = 1;
    bool bad = (indexed_left(n) && ir_any(indexed_left(n), breaks_elaboration, nullptr)) ||
               (indexed_right(n) && ir_any(indexed_right(n), breaks_elaboration, nullptr));
    quiet_checks() = saved;
    return bad;
}

} // namespace

bool ir_any(vhdl_node_t *tree, ir_predicate_t predicate, void *arg) { return walk(tree, predicate, arg); }

// The predicate refuses every node, so the search runs through the whole tree and reports each
// offender. The returned 0 therefore carries no verdict.
int check_no_unit_names(vhdl_node_t *tree)
{
    ir_any(tree, unit_name_primary, nullptr);
    return 0;
}

int check_signal_target(vhdl_node_t *target) { return signal_target(target) ? 1 : 0; }

// Asks signal_target without messages. The previous mode is restored instead of set to 0, because
// these checks nest and an outer quiet check must stay quiet.
bool is_signal_name(vhdl_node_t *node)
{
    int saved = quiet_checks();
    quiet_checks() = 1;
    bool r = signal_target(node);
    quiet_checks() = saved;
    return r;
}

int check_variable_target(vhdl_node_t *target) { return variable_target(target) ? 1 : 0; }

bool is_variable_name(vhdl_node_t *node)
{
    int saved = quiet_checks();
    quiet_checks() = 1;
    bool r = variable_target(node);
    quiet_checks() = saved;
    return r;
}

bool contains_signal_assignment(vhdl_node_t *tree) { return ir_any(tree, signal_assignment_node, nullptr); }

// True for a signal declared with the kind register or bus, or for a part of one. The loop strips
// the outer layers first, so a(3)(1) is judged by a.
bool is_guarded_target(vhdl_node_t *target)
{
    while (target && (target->kind == KIND_ARRAY_INDEX || target->kind == KIND_SLICE_NAME ||
                      target->kind == KIND_SELECTED_NAME))
        target = name_prefix(target);
    if (!target || target->kind != KIND_STATE || !state_symbol(target))
        return false;
    vhdl_symbol_t *s = state_symbol(target);
    int kind = symbol_signal_kind(s);
    return s->kind == KIND_SIGNAL && (kind == TOK_REGISTER || kind == TOK_BUS);
}

// Reports each name of the list whose object is a signal of mode out. The message is placed on the
// whole name, while the object is found by stripping indices, slices and selections.
void check_readable(vhdl_node_t *names)
{
    for (vhdl_node_t *n = names; n; n = n->link) {
        vhdl_node_t *base = n;
        while (base && (base->kind == KIND_ARRAY_INDEX || base->kind == KIND_SLICE_NAME ||
                        base->kind == KIND_SELECTED_NAME))
            base = indexed_prefix(base);
        if (base && base->kind == KIND_STATE && state_symbol(base)) {
            vhdl_symbol_t *s = state_symbol(base);
            if (s->kind == KIND_SIGNAL && symbol_mode(s) == MODE_OUT)
                report_numbered_error_s(0, 188, s->name, n);
        }
    }
}

// Checks a list of actuals that must be signal names with indices known at elaboration; an open
// actual needs no name and is passed over.
void check_static_signal_names(vhdl_node_t *actual)
{
    for (vhdl_node_t *a = actual; a; a = a->next) {
        if (a->kind == KIND_OPEN)
            continue;
        // Aggregates are refused first, since is_signal_name would accept one as soon as a single
        // element is a signal. Being quiet, that call ignores modes, so a port of mode in is
        // accepted here.
        bool ok = a->kind != KIND_AGGREGATE && is_signal_name(a) && static_indices(a);
        if (!ok)
            report_numbered_error_s(0, 189, node_name(a), a);
    }
}

// Mind the direction of the answer: true means the type stands in the way of a static expression,
// false that nothing was found against it. A null type answers true, and a symbol that is no type
// is an internal error.
bool static_type(vhdl_symbol_t *type)
{
    if (!type)
        return true;
    if (type->kind != KIND_TYPE)
        vhdl_internal("static_type() not a type", lex_position());
    switch ((int)type_class_code(type)) {
    case CLASS_RECORD: {
        // One element with a non-static type is enough to make the whole record count as such.
        bool found = false;
        symbol_table_foreach(
            type_record_scope(type),
            [](char *, vhdl_symbol_t *e, void *arg) {
                if (e->kind == KIND_RECORD_ELEMENT && static_type(object_type(e)))
                    *static_cast<bool *>(arg) = true;
                return 0;
            },
            &found);
        return found;
    }
    case CLASS_ARRAY:
        // A base array type without an index subtype has no bounds of its own to judge.
        if (type == type_base(type) && !type_index_subtype(type))
            return false;
        // Either the index subtype or the element type can make the array non-static, and nested
        // arrays are followed through the element type.
        return (type_index_subtype(type) && static_type(type_index_subtype(type))) || (type_element(type) && static_type(type_element(type)));
    case CLASS_ENUMERATED: case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING:
        return type_unconstrained(type) != 0 || type_range(type) != nullptr;
    default:
        return false;
    }
}

// Reports the first offender unless quiet mode is on. A null expression passes, as the walk then
// visits nothing.
bool check_locally_static(vhdl_node_t *expression) { return !ir_any(expression, breaks_local, nullptr); }

bool is_locally_static(vhdl_node_t *expression)
{
    int saved = quiet_checks();
    quiet_checks() = 1;
    bool r = check_locally_static(expression);
    quiet_checks() = saved;
    return r;
}

// Same polarity and null handling as check_locally_static, but with the looser rules of
// breaks_elaboration.
bool check_elaboration_static(vhdl_node_t *expression) { return !ir_any(expression, breaks_elaboration, nullptr); }

// Looks at indices only; whether the named object is itself static does not matter here.
bool static_indices(vhdl_node_t *tree) { return !ir_any(tree, non_static_index, nullptr); }
