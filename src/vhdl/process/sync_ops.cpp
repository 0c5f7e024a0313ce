// Counters and accumulators from adders on a register's own output, and the
// instance lines of operator instances.
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "io/text_buffer.h"
#include "vhdl/modgen/modgen.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/process/lif_internal.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"

namespace {

// Calls fn on each TOK_ASSIGN node of a list chained through link and skips nodes of other kinds,
// so a null list makes no calls. The counts and vectors built below rest on this filter.
template <typename F> void each_connection(vhdl_node_t *list, F fn)
{
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN)
            fn(c);
}

int connection_count(vhdl_node_t *list)
{
    int n = 0;
    each_connection(list, [&](vhdl_node_t *) { n++; });
    return n;
}

// True when every connection, or all but one, carries a Constant.
bool mostly_constant(vhdl_node_t *list)
{
    // An empty list is not constant. With four connections, three constants pass (3 >= 3) and two
    // do not. A single connection passes whatever it carries, since 0 >= 0.
    int n = 0, constants = 0;
    each_connection(list, [&](vhdl_node_t *c) {
        n++;
        vhdl_node_t *v = assign_value(c);
        if (v && v->kind == KIND_CONSTANT_NODE)
            constants++;
    });
    return n > 0 && constants >= n - 1;
}

// Joins the process label and the number, so label "cnt" and number 3 give "cnt/3", and a process
// without a label gives "/3". The slash means the name is not empty when its first character is
// tested; "_x/3" becomes "px/3".
std::string instance_name(vhdl_node_t *process, int number)
{
    std::string label;
    if (process) {
        vhdl_node_t *l = process_label_node(process);
        vhdl_symbol_t *s = l ? label_node_symbol(l) : nullptr;
        if (s && s->name)
            label = s->name;
    }
    std::string name = label + "/" + std::to_string(number);
    if (name[0] == '_')
        name[0] = 'p';
    return name;
}

// Adds a model name once. The lookup comes first because the assert expects insertion of a new key
// to return 0. The table receives its own copy of the string, as the caller's std::string does not
// outlive the call. A null table means nothing is recorded.
void record_model(hash_table_t *table, const std::string &model)
{
    if (!table)
        return;
    if (hash_table_lookup(table, model.c_str()))
        return;
    int fresh = hash_table_insert(table, dup_string(model.c_str()), nullptr);
    assert(fresh == 0 && "ex");
    (void)fresh;
}

std::string formal_short(vhdl_symbol_t *s) { return path_tail(s && s->name ? s->name : ""); }

std::string ref_net(const vhdl_node_t *ref)
{
    char *n = lif_reference_net(ref);
    std::string r = n;
    std::free(n);
    return r;
}

// The writer's result is passed through: nonzero tells write_operator_instance that the module is
// already in text, zero sends it on to a .subckt line. Of the styles that caller admits, 776 and
// 778 take the default branch.
int generate_module(int style, vhdl_node_t *instance, text_buffer_t *text, const char *name)
{
    switch (style) {
    case 777: return write_lpm_module(instance, text, name);
    case 779: return write_fixed_macro(instance, text, name);
    case 780: return write_lpm_module_780(instance, text, name);
    case 781: return write_slice_macro(instance, text, name);
    case 782: return write_lpm_module_782(instance, text, name);
    default: return write_logiblox_module(instance, text, name);
    }
}

bool is_shifter(vhdl_node_t *instance)
{
    static const char *const shifts[] = {"_SLL_", "_SLA_", "_ROL_", "_SRL_", "_SRA_", "_ROR_"};
    for (const char *s : shifts)
        if (opi_is(instance, s))
            return true;
    return false;
}

} // namespace

bool has_constant_operands(const vhdl_node_t *instance)
{
    vhdl_node_t *i = const_cast<vhdl_node_t *>(instance);
    // Counters and accumulators are excluded before the operand tests, because an inferred counter
    // can still have its constant one as an operand. If it counted as constant,
    // write_operator_instance would not offer it to generate_module.
    if (opi_is(i, "_INC_") || opi_is(i, "_DEC_") || opi_is(i, "_ACA_") || opi_is(i, "_ACS_"))
        return false;
    if (mostly_constant(opi_first_inputs(i)))
        return true;
    if (mostly_constant(opi_second_inputs(i)))
        return true;
    // These comparisons also count as constant when the second operand has at most three
    // connections, even if none of them carries a constant.
    if (connection_count(opi_second_inputs(i)) <= 3 &&
        (opi_is(i, "_EQL_") || opi_is(i, "_NEQ_") || opi_is(i, "_MAG_") || opi_is(i, "_LSS_") || opi_is(i, "_GTR_")))
        return true;
    return false;
}

// Turns the parameter list into a name suffix made of the values only: WIDTH=8;KIND="UP" gives
// "_8_UP". Items without an equals sign are dropped. Missing parameters give an empty string, not
// null, and the caller frees the result.
char *instance_parameter_suffix(const vhdl_node_t *instance)
{
    const char *p = operator_parameters(instance);
    std::string out;
    if (p) {
        std::string text = p;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find(';', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string item = text.substr(pos, end - pos);
            pos = end + 1;
            size_t eq = item.find('=');
            if (eq == std::string::npos)
                continue;
            std::string value = item.substr(eq + 1);
            // The length test keeps a value that is a single quote character from being treated as
            // a quoted pair.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            out += "_" + value;
        }
    }
    return dup_string(out.c_str());
}

// Returns a .subckt line that the caller must free, or null when there is no line to add: either
// no output is used, or generate_module has written the instance straight into text. The location
// line goes into text before either result is produced.
char *write_operator_instance(vhdl_node_t *instance, int number, vhdl_node_t *process, hash_table_t *models,
                              text_buffer_t *text)
{
    bool mag = opi_is(instance, "_MAG_");
    bool any_used = false;
    each_connection(opi_outputs(instance), [&](vhdl_node_t *c) { any_used = any_used || opi_connection_flag(c); });
    if (!any_used)
        return nullptr;

    // The location is taken from the first connection of the first operand; an instance without
    // one supplies its own.
    vhdl_node_t *binding = nullptr;
    for (vhdl_node_t *c = opi_first_inputs(instance); c && !binding; c = c->link)
        if (c->kind == TOK_ASSIGN)
            binding = c;
    write_loc_line(text, binding ? binding : instance);
    std::string name = instance_name(process, number);

    int form = opi_form(instance);
    bool constant = has_constant_operands(instance);
    int style = elab().settings.generator_style;
    // The order of the tests matters, because generate_module writes into text. It may only be
    // called once the form, the style and the operands are known to suit a generated module.
    if (form == OPI_FORM_MACRO && style >= 776 && style <= 782 && !constant &&
        generate_module(style, instance, text, name.c_str()))
        return nullptr;

    // Only _ADS_ and _MUX_ have a control that can be written as a pin on the line.
    // name_sync_operator stores a register descriptor in the same slot, so an inferred counter
    // that generate_module declines ends in the internal error here.
    vhdl_node_t *control = opi_control(instance);
    std::string control_net;
    if (control) {
        if (!opi_is(instance, "_ADS_") && !opi_is(instance, "_MUX_"))
            vhdl_internal("in write subckt ", instance);
        char *n = expr_to_named_net(control);
        control_net = n;
        std::free(n);
    }

    std::string model = opi_model_name(instance) ? opi_model_name(instance) : "";
    std::string out;
    if (form == OPI_FORM_MACRO) {
        char *suffix = instance_parameter_suffix(instance);
        model += suffix;
        std::free(suffix);
        // The star keeps the model for constant operands apart from the general model of the same
        // name and parameters. It is recorded in the caller's table, while the general model goes
        // into the table shared through elab().
        if (constant)
            model += "*";
        out = ".subckt " + model + " " + name;
        record_model(constant ? models : elab().operator_model_table, model);
    } else {
        // Other forms keep the model name as it is, carry their parameters on the line itself and
        // are not recorded in a table.
        out = ".subckt " + model + " " + name + " " + (opi_parameters(instance) ? opi_parameters(instance) : "");
    }
    if (control) {
        if (opi_is(instance, "_ADS_"))
            out += " add_sub=-" + control_net;
        else
            out += " Sel=-" + control_net;
    }
    // Writes one input pin, such as " A<2>=-net". Port name, bit and net all come from the
    // connection's target, and a connection whose flag is clear is left out.
    auto input = [&](vhdl_node_t *c) {
        vhdl_node_t *t = assign_target(c);
        if (!opi_connection_flag(c) || !t || t->kind != KIND_STATE)
            return;
        out += " " + formal_short(ref_symbol(t)) + "<" + std::to_string(ref_bit(t)) + ">=-" + ref_net(t);
    };
    each_connection(opi_first_inputs(instance), input);
    each_connection(opi_second_inputs(instance), input);
    // A shifter's model has one output per result bit, and no width trimming
    // narrows it: a result bit nobody reads is written as an open pin, since
    // an output left out of the line would become a primary output of the
    // design once the hierarchy is flattened.
    bool open_unused = is_shifter(instance);
    each_connection(opi_outputs(instance), [&](vhdl_node_t *c) {
        vhdl_node_t *actual = assign_target(c);
        vhdl_node_t *formal = assign_value(c);
        // For _MAG_ one used output is enough to have all of them written with their nets,
        // whatever their own flags say.
        bool used = opi_connection_flag(c) || mag;
        if ((!used && !open_unused) || !actual || actual->kind != KIND_STATE)
            return;
        // An output whose formal is not a plain reference is written as port Sum. The bit index is
        // added only when the formal's high bit is not 0, so a one-bit port appears without
        // brackets.
        vhdl_symbol_t *fs = formal && formal->kind == KIND_STATE ? ref_symbol(formal) : nullptr;
        std::string port = fs ? formal_short(fs) : std::string("Sum");
        if (fs && sym_high_bit(fs) != 0)
            port += "<" + std::to_string(ref_bit(formal)) + ">";
        out += " " + port + "=+" + (used ? ref_net(actual) : std::string());
    });
    return dup_string(out.c_str());
}

// ---------------------------------------------------------------------------
// Counters and accumulators

namespace {

std::vector<vhdl_node_t *> connection_vector(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> out;
    each_connection(list, [&](vhdl_node_t *c) { out.push_back(c); });
    return out;
}

// Tests for the number one with the lowest bit first: 1,0,0,0 passes for four bits, while 0,0,0,1
// and an empty list fail.
bool constant_one(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> c = connection_vector(list);
    if (c.empty())
        return false;
    for (size_t i = 0; i < c.size(); i++)
        if (const_bit_value(assign_value(c[i])) != (i == 0 ? 1 : 0))
            return false;
    return true;
}

// One flip-flop found on a register loop, with the merge that loads it.
struct loop_bit_t {
    // The register assignment statement, not its descriptor. While register_loop is walking, a
    // non-null value also means that the register has been passed.
    vhdl_node_t *ff = nullptr;
    vhdl_node_t *merge = nullptr;  // the ff's data definition when it loads
    vhdl_node_t *count_term = nullptr;
    vhdl_node_t *load_term = nullptr;
    std::vector<version_cell_t *> cells; // versions on the way from the ff to the adder
};

bool in_list(vhdl_node_t *list, const vhdl_node_t *s)
{
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c == s)
            return true;
    return false;
}

// The value operand of a term AND(x, y) that leads, through copies, to an
// output of the instance.
vhdl_node_t *leads_to_instance(vhdl_node_t *v, vhdl_node_t *instance)
{
    // The step limit ends the walk if copies refer to each other in a circle; the result is then
    // null, as for a value that never reaches the instance.
    for (int step = 0; v && step < 1000; step++) {
        if (v->kind != KIND_STATE)
            return nullptr;
        vhdl_node_t *def = cell_statement(ref_version(v));
        if (!def || def->kind != TOK_ASSIGN)
            return nullptr;
        if (in_list(opi_dependencies(instance), def))
            return def;
        v = assign_value(def);
    }
    return nullptr;
}

// A merge value OR(AND, AND) split into its count term (the one reaching
// the instance) and its load term.
bool two_terms(vhdl_node_t *merge, vhdl_node_t *instance, loop_bit_t &bit, vhdl_node_t **follow)
{
    // Both operands of the OR must be AND terms. Each side of each term is tried, so the order in
    // which the terms were written does not matter. The bit and follow are set only on success,
    // and follow is the operand from which register_loop goes on.
    vhdl_node_t *v = assign_value(merge);
    if (!v || v->kind != KIND_OR)
        return false;
    vhdl_node_t *t[2] = {binary_left(v), binary_right(v)};
    for (int i = 0; i < 2; i++) {
        if (!t[i] || t[i]->kind != KIND_AND || !t[1 - i] || t[1 - i]->kind != KIND_AND)
            continue;
        for (int side = 1; side <= 2; side++) {
            vhdl_node_t *x = node_w(t[i], side).n;
            if (leads_to_instance(x, instance)) {
                bit.merge = merge;
                bit.count_term = t[i];
                bit.load_term = t[1 - i];
                *follow = x;
                return true;
            }
        }
    }
    return false;
}

// The value and the condition of a load term: the operand that is not a
// condition is the one whose bit is not the other term's condition... the
// load term is written AND(value, condition) by versioning.
void term_parts(vhdl_node_t *term, vhdl_node_t *count_term, vhdl_node_t **value, vhdl_node_t **condition)
{
    vhdl_node_t *a = binary_left(term), *b = binary_right(term);
    // The condition of one term is the complement of the other's.
    vhdl_node_t *ca = binary_left(count_term), *cb = binary_right(count_term);
    auto complement = [](vhdl_node_t *x, vhdl_node_t *y) {
        return (x->kind == KIND_NOT && node_same_bit(unary_operand(x), y)) ||
               (y->kind == KIND_NOT && node_same_bit(unary_operand(y), x));
    };
    // With count term AND(d, en) and load term AND(q, NOT en), the left operand q complements
    // neither d nor en, so the right one is the condition and q the value. The right operand is
    // also the choice when no complement is found.
    if (complement(a, ca) || complement(a, cb)) {
        *condition = a;
        *value = b;
    } else {
        *condition = b;
        *value = a;
    }
}

// Walks backwards from each operand bit: through the register that drives it, then through copies
// and at most one load merge, until it meets a statement that is an output of the same instance.
// One failing bit rejects the whole operand, and bits may then be partly filled. On success bits
// follows the order of the connections.
bool register_loop(vhdl_node_t *instance, vhdl_node_t *list, std::vector<loop_bit_t> &bits, bool *enable_seen)
{
    bits.clear();
    for (vhdl_node_t *c : connection_vector(list)) {
        vhdl_node_t *formal = assign_target(c);
        loop_bit_t bit;
        vhdl_node_t *v = assign_value(c);
        bool done = false;
        for (int step = 0; v && step < 1000 && !done; step++) {
            if (v->kind == KIND_AND) {
                vhdl_node_t *e = binary_right(v);
                vhdl_node_t *ev = e && e->kind == KIND_STATE ? cell_statement(ref_version(e)) : nullptr;
                // An AND whose right operand is a copy of constant 1 equals its left operand, so
                // the walk continues there. Other AND values end the search.
                if (ev && ev->kind == TOK_ASSIGN && const_bit_value(assign_value(ev)) == 1) {
                    v = binary_left(v);
                    continue;
                }
                return false;
            }
            if (v->kind != KIND_STATE)
                return false;
            vhdl_symbol_t *s = ref_symbol(v);
            version_cell_t *cell = ref_version(v);
            // A reference without a version is accepted only for a signal, and the head of that
            // signal's version list stands in for it. Versions are collected only after the
            // register, so the register's own output is not among those checked by
            // loop_is_private.
            if (!cell) {
                version_entry_t *e = s && s->kind == KIND_SIGNAL ? lif_version_entry(s, ref_bit(v)) : nullptr;
                cell = e ? e->versions : nullptr;
                if (!cell)
                    return false;
            } else if (bit.ff) {
                bit.cells.push_back(cell);
            }
            vhdl_node_t *def = cell_statement(cell);
            if (!def)
                return false;
            if (def->kind == KIND_REGISTER_ASSIGNMENT) {
                // A second register on the path would add a cycle of delay, so only one is
                // allowed, and it must be stored as STORE_RE without SR_ASYNC_BOTH.
                vhdl_node_t *d = assign_register(def);
                if (bit.ff || !d || reg_storage_kind(d) != STORE_RE || reg_set_reset_kind(d) == SR_ASYNC_BOTH)
                    return false;
                bit.ff = def;
                v = assign_value(def);
                continue;
            }
            if (def->kind != TOK_ASSIGN)
                return false;
            if (in_list(opi_dependencies(instance), def)) {
                vhdl_node_t *out = assign_target(def);
                // The loop must close on the same bit: operand bit 3 has to be fed by result bit
                // 3, and that result must list the operand bit among its inputs.
                if (!out || ref_bit(out) != ref_bit(formal))
                    return false;
                bool includes = false;
                vhdl_node_t *comb = assign_value(def);
                if (comb && comb->kind == KIND_COMBINATIONAL)
                    for (vhdl_node_t *x = unary_operand(comb); x && !includes; x = x->next)
                        includes = node_same_bit(x, formal);
                if (!includes)
                    return false;
                done = true;
                break;
            }
            vhdl_node_t *value = assign_value(def);
            // A load merge is accepted once, behind the register, and only with
            // counter_clock_enable set. Without the setting the OR becomes the next value and
            // fails the KIND_STATE test.
            if (value && value->kind == KIND_OR && bit.ff && !bit.merge && elab().settings.counter_clock_enable) {
                int sr = reg_set_reset_kind(assign_register(bit.ff));
                vhdl_node_t *next = nullptr;
                if (((sr >= SR_SYNC_0 && sr <= SR_NONE) || sr == SR_ASYNC_BOTH) && two_terms(def, instance, bit, &next)) {
                    *enable_seen = true;
                    v = next;
                    continue;
                }
                return false;
            }
            v = value;
        }
        // Reaching the instance without passing a register is combinational feedback, not a
        // counter. Running out of steps is rejected here too.
        if (!done || !bit.ff)
            return false;
        bits.push_back(bit);
    }
    return !bits.empty();
}

// Applies the width and set/reset limits of each generator style. Style 779, for example, takes 16
// bits with SR_ASYNC_0 but not with SR_SYNC_1, and style 781 takes multiples of four without a
// load merge. The list must not be empty, since bits[0] is read; register_loop fails for an empty
// one.
bool style_admits(const std::vector<loop_bit_t> &bits, bool enable_seen)
{
    size_t n = bits.size();
    int style = elab().settings.generator_style;
    int first = reg_set_reset_kind(assign_register(bits[0].ff));
    bool equal = true;
    for (const loop_bit_t &b : bits)
        equal = equal && reg_set_reset_kind(assign_register(b.ff)) == first;
    switch (style) {
    case 779:
        return (n == 1 || n == 2 || n == 4 || n == 8 || n == 16) && equal &&
               (first == SR_ASYNC_0 || (first == SR_SYNC_1 && n != 16));
    case 780:
        return n < 25 && equal && first == SR_ASYNC_0;
    case 781:
        return !enable_seen && n % 4 == 0 && equal && first != SR_ASYNC_BOTH;
    case 776:
        return n > 1;
    default:
        return true;
    }
}

// References to a version anywhere in the statements.
int count_references(vhdl_node_t *statements, version_cell_t *cell)
{
    struct arg_t {
        version_cell_t *cell;
        int count;
    } arg{cell, 0};
    for (vhdl_node_t *s = statements; s; s = s->link) {
        // The statement is cut out of the chain while its trees are walked. The link has to be
        // restored before the loop advances, because the loop reads it to find the next statement.
        vhdl_node_t *saved = s->link;
        s->link = nullptr;
        // Targets make versions; only reads count.
        auto count_in = [&](vhdl_node_t *tree) {
            node_walk_any(
                tree,
                [](vhdl_node_t *n, void *p) {
                    arg_t *a = static_cast<arg_t *>(p);
                    if (n->kind == KIND_STATE && ref_version(n) == a->cell)
                        a->count++;
                    return false;
                },
                &arg);
        };
        if (s->kind == KIND_OPERATOR_INSTANCE) {
            for (vhdl_node_t *list : {opi_first_inputs(s), opi_second_inputs(s), opi_outputs(s)})
                each_connection(list, [&](vhdl_node_t *c) { count_in(assign_value(c)); });
            count_in(opi_control(s));
        } else if (s->kind == TOK_ASSIGN || s->kind == KIND_REGISTER_ASSIGNMENT) {
            count_in(assign_value(s));
            count_in(assign_register(s));
        }
        s->link = saved;
    }
    return arg.count;
}

// Versions between the register and the adder may have at most one reader, because
// name_sync_operator rewrites the merge to its counting path and another reader would get a
// changed value. A register whose descriptor is gone already belongs to another operator.
bool loop_is_private(vhdl_node_t *statements, const std::vector<loop_bit_t> &bits)
{
    for (const loop_bit_t &b : bits) {
        if (!assign_register(b.ff))
            return false;
        for (version_cell_t *cell : b.cells)
            if (count_references(statements, cell) > 1)
                return false;
    }
    return true;
}

bool accumulator_test(const std::vector<loop_bit_t> &bits, vhdl_node_t *other)
{
    std::vector<vhdl_node_t *> actuals;
    each_connection(other, [&](vhdl_node_t *c) { actuals.push_back(assign_value(c)); });
    // A loaded value must also appear among the bits of the other operand, since
    // name_sync_operator puts the load value into that operand's place. Bits without a merge have
    // nothing to check.
    for (const loop_bit_t &b : bits) {
        if (!b.merge)
            continue;
        vhdl_node_t *value = nullptr, *condition = nullptr;
        term_parts(b.load_term, b.count_term, &value, &condition);
        bool found = false;
        for (vhdl_node_t *a : actuals)
            found = found || node_same_bit(a, value);
        if (!found)
            return false;
    }
    return true;
}

// Every element of a reduction reads a bit of the counter's registers.
bool reduction_of_all_bits(vhdl_node_t *e, int kind, const std::vector<loop_bit_t> &bits)
{
    if (!e || e->kind != kind)
        return false;
    // The elements are counted so that a reduction over only part of the register fails: three
    // elements do not match a four-bit counter.
    size_t n = 0;
    for (vhdl_node_t *x = unary_operand(e); x; x = x->next, n++) {
        if (x->kind != KIND_STATE)
            return false;
        bool found = false;
        for (const loop_bit_t &b : bits) {
            vhdl_node_t *t = assign_target(b.ff);
            found = found || (ref_symbol(t) == ref_symbol(x) && ref_bit(t) == ref_bit(x));
        }
        if (!found)
            return false;
    }
    return n == bits.size();
}

// Turns the adder into a counter or accumulator: renames the model, moves load data into the first
// operand and load conditions into the register descriptors, then hands a descriptor to the
// instance as its control. The tests in infer_sync_operators must have passed, as the statements
// are changed in place.
void name_sync_operator(vhdl_node_t *instance, const char *kind, std::vector<loop_bit_t> &bits)
{
    std::string digits;
    char letter = 'U';
    // Digits run from the highest bit to the lowest, so four INC bits with SR_ASYNC_0 give
    // "_INC_A_0000". Each pass sets the letter, so bit 0 decides it. Bits of the remaining kinds
    // add no digit and set U.
    for (size_t i = bits.size(); i-- > 0;) {
        vhdl_node_t *ff = bits[i].ff;
        if (ff->kind != KIND_REGISTER_ASSIGNMENT)
            vhdl_internal("infer sync macrocell", instance);
        vhdl_node_t *d = assign_register(ff);
        if (!d)
            vhdl_internal("infer sync macrocell 2", instance);
        switch (reg_set_reset_kind(d)) {
        case SR_SYNC_0: digits += '0'; letter = 'S'; break;
        case SR_SYNC_1: digits += '1'; letter = 'S'; break;
        case SR_ASYNC_0: digits += '0'; letter = 'A'; break;
        case SR_ASYNC_1: digits += '1'; letter = 'A'; break;
        default: letter = 'U'; break;
        }
    }
    std::free(opi_model_name(instance));
    opi_model_name(instance) = dup_string((std::string("_") + kind + "_" + letter + "_" + digits).c_str());

    std::vector<vhdl_node_t *> first = connection_vector(opi_first_inputs(instance));
    std::vector<vhdl_node_t *> load_values, load_conditions;
    for (size_t i = 0; i < bits.size(); i++) {
        if (i >= first.size())
            vhdl_internal("infer sync 3", instance);
        loop_bit_t &b = bits[i];
        if (!b.merge)
            continue;
        vhdl_node_t *value = nullptr, *condition = nullptr;
        term_parts(b.load_term, b.count_term, &value, &condition);
        vhdl_node_t *load = value;
        // A load value that is a copy of a constant is replaced by the constant itself, which the
        // wrap test below can then read directly.
        if (load && load->kind == KIND_STATE) {
            vhdl_node_t *def = cell_statement(ref_version(load));
            if (def && def->kind == TOK_ASSIGN && assign_value(def) && assign_value(def)->kind == KIND_CONSTANT_NODE)
                load = assign_value(def);
        }
        node_dispose(assign_value(first[i]));
        set_assign_value(first[i], node_dup(load));
        assign_value(first[i])->next = nullptr;
        vhdl_node_t *d = assign_register(b.ff);
        // The load condition is kept in the descriptor's fifth slot as a copy, because the
        // original belongs to the merge value that is disposed of a few steps later.
        node_dispose(register_fifth(d));
        set_register_fifth(d, node_dup(condition));
        register_fifth(d)->next = nullptr;
        load_values.push_back(assign_value(first[i]));
        load_conditions.push_back(register_fifth(d));
        // The data keeps the counting path only.
        vhdl_node_t *count_value = nullptr, *count_condition = nullptr;
        term_parts(b.count_term, b.load_term, &count_value, &count_condition);
        // The counting operand is copied before the old merge value is released, as it is part of
        // that tree. After this step the bit's count_term and load_term must no longer be used.
        vhdl_node_t *keep = node_dup(count_value);
        keep->next = nullptr;
        node_dispose(assign_value(b.merge));
        set_assign_value(b.merge, keep);
        assignment_set_merge_mark(b.merge, 0);
    }
    // A counter that only wraps around has no load.
    bool inc = std::strcmp(kind, "INC") == 0, dec = std::strcmp(kind, "DEC") == 0;
    // An incrementer that loads 0 when all its bits are 1, or a decrementer that loads 1s when all
    // are 0, does what the adder does anyway: three bits go from 7 to 0 or from 0 to 7. Every bit
    // must have a load for this to hold.
    if ((inc || dec) && !load_values.empty() && load_values.size() == bits.size()) {
        bool wraps = true;
        for (size_t i = 0; i < bits.size() && wraps; i++) {
            wraps = const_bit_value(load_values[i]) == (inc ? 0 : 1);
            vhdl_node_t *c = load_conditions[i];
            if (inc)
                wraps = wraps && reduction_of_all_bits(c, KIND_ANDR, bits);
            else
                wraps = wraps && c && c->kind == KIND_NOT && reduction_of_all_bits(unary_operand(c), KIND_ORR, bits);
        }
        if (wraps)
            for (const loop_bit_t &b : bits) {
                vhdl_node_t *d = assign_register(b.ff);
                node_dispose(register_fifth(d));
                set_register_fifth(d, nullptr);
            }
    }
    node_dispose(opi_control(instance));
    // Bit 0's descriptor is copied only now, so that the copy carries the final state of the fifth
    // slot, and before the loop below disposes of the original.
    vhdl_node_t *control = node_dup(assign_register(bits[0].ff));
    control->next = nullptr;
    // The module takes over the attribute lines the register's latch had.
    vhdl_node_t *target = assign_target(bits[0].ff);
    vhdl_symbol_t *ts = target ? ref_symbol(target) : nullptr;
    descriptor_set_attributes(control, ts && sym_port_mode(ts) == 0 ? ts->attributes : nullptr);
    opi_control(instance) = control;
    // Clearing the descriptors marks these registers as taken: register_loop and loop_is_private
    // both refuse a register assignment without one.
    for (loop_bit_t &b : bits) {
        node_dispose(assign_register(b.ff));
        set_assign_register(b.ff, nullptr);
    }
}

} // namespace

void infer_sync_operators(vhdl_node_t *statements)
{
    int style = elab().settings.generator_style;
    if (style < 776 || style > 781)
        return;
    // Only these two styles get accumulators; the others in the range are limited to counting by
    // one.
    bool accumulators = style == 776 || style == 778;
    for (vhdl_node_t *s = statements; s; s = s->link) {
        if (s->kind != KIND_OPERATOR_INSTANCE)
            continue;
        std::vector<loop_bit_t> bits;
        bool enable_seen = false;
        // Each attempt starts afresh, because register_loop sets enable_seen but does not clear
        // it. The conditions below rely on short-circuit order: when name_sync_operator is called,
        // bits holds the result of the attempt that succeeded.
        auto loop = [&](vhdl_node_t *list) {
            enable_seen = false;
            return register_loop(s, list, bits, &enable_seen) && style_admits(bits, enable_seen) &&
                   loop_is_private(statements, bits);
        };
        if (opi_is(s, "_ADD_")) {
            // Addition commutes, so the constant one may be either operand while the other closes
            // the register loop.
            if ((constant_one(opi_second_inputs(s)) && loop(opi_first_inputs(s))) ||
                (constant_one(opi_first_inputs(s)) && loop(opi_second_inputs(s)))) {
                name_sync_operator(s, "INC", bits);
            } else if (accumulators && loop(opi_first_inputs(s)) && accumulator_test(bits, opi_second_inputs(s))) {
                // After the swap the addend is the first operand and the register the second,
                // which is where the next branch already has them. Load values are written into
                // the first operand, so the order must be right before the call.
                std::swap(opi_first_inputs(s), opi_second_inputs(s));
                name_sync_operator(s, "ACA", bits);
            } else if (accumulators && loop(opi_second_inputs(s)) && accumulator_test(bits, opi_first_inputs(s))) {
                name_sync_operator(s, "ACA", bits);
            }
        } else if (opi_is(s, "_SUB_")) {
            // Only the first operand of a subtraction can be the register: q - 1 counts down, but
            // 1 - q does not.
            if (constant_one(opi_second_inputs(s)) && loop(opi_first_inputs(s))) {
                name_sync_operator(s, "DEC", bits);
            } else if (accumulators && loop(opi_first_inputs(s)) && accumulator_test(bits, opi_second_inputs(s))) {
                std::swap(opi_first_inputs(s), opi_second_inputs(s));
                name_sync_operator(s, "ACS", bits);
            }
        }
    }
}
