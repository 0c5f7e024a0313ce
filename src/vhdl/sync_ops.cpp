// Counters and accumulators from adders on a register's own output, and the
// instance lines of operator instances.
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "driver/compile_exit.h"
#include "io/io.h"
#include "pending.h"
#include "vhdl/modgen.h"
#include "vhdl/evaluate.h"
#include "vhdl/lif_internal.h"
#include "vhdl/messages.h"

namespace {

// Calls fn for the assignments of a list and passes over other entries. The link is read after fn
// returns, so fn must not unlink or dispose of the connection.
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
    int n = 0, constants = 0;
    each_connection(list, [&](vhdl_node_t *c) {
        n++;
        vhdl_node_t *v = node_w(c, 2).n;
        if (v && v->kind == KIND_CONSTANT_NODE)
            constants++;
    });
    // An empty list gives false, while a list of one connection gives true whatever it carries.
    // With four connections, three must be constants.
    return n > 0 && constants >= n - 1;
}

// Joins the process label and the number with a slash: label add and number 3 give add/3. Without
// a process or label the name is just /3, so it is never empty and name[0] can be read.
std::string instance_name(vhdl_node_t *process, int number)
{
    std::string label;
    if (process) {
        vhdl_node_t *l = node_w(process, 2).n;
        vhdl_symbol_t *s = l ? node_w(l, 1).s : nullptr;
        if (s && s->name)
            label = s->name;
    }
    // A leading underscore becomes p, so label _x with number 3 gives px/3.
    std::string name = label + "/" + std::to_string(number);
    if (name[0] == '_')
        name[0] = 'p';
    return name;
}

// Enters a model name once; a null table means that nothing is recorded. The table gets its own
// copy of the key, because the caller's string does not outlive the call. The insertion stands
// outside the assert so that it still happens when NDEBUG removes the assert.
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

// Copies the net name into a string and frees the C string that lif_reference_net hands over.
std::string ref_net(const vhdl_node_t *ref)
{
    char *n = lif_reference_net(ref);
    std::string r = n;
    std::free(n);
    return r;
}

// A non-zero result tells write_operator_instance that the module has been written and no instance
// line is needed. Its caller lets through 776 to 782, so the default case takes 776 and 778.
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

} // namespace

bool has_constant_operands(const vhdl_node_t *instance)
{
    vhdl_node_t *i = const_cast<vhdl_node_t *>(instance);
    // These four operators answer false before any operand is looked at, so constant operands do
    // not keep them from the module generators.
    if (opi_is(i, "_INC_") || opi_is(i, "_DEC_") || opi_is(i, "_ACA_") || opi_is(i, "_ACS_"))
        return false;
    if (mostly_constant(opi_first_inputs(i)))
        return true;
    if (mostly_constant(opi_second_inputs(i)))
        return true;
    // Comparisons with at most three second inputs are treated like those with constant operands,
    // whatever the inputs carry.
    if (connection_count(opi_second_inputs(i)) <= 3 &&
        (opi_is(i, "_EQL_") || opi_is(i, "_NEQ_") || opi_is(i, "_MAG_") || opi_is(i, "_LSS_") || opi_is(i, "_GTR_")))
        return true;
    return false;
}

// Builds the suffix from the values in field 7, dropping the keys: W=8;T="x" gives _8_x. Items
// without an equals sign are skipped, and a null field gives an empty string. The caller frees the
// result.
char *instance_parameter_suffix(const vhdl_node_t *instance)
{
    const char *p = node_w(instance, 7).t;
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
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            out += "_" + value;
        }
    }
    return dup_string(out.c_str());
}

// Returns the .subckt line for the caller to free, or null when no output is flagged or a
// generator has written the module. The location line goes to text in both remaining cases, ahead
// of anything a generator adds.
char *write_operator_instance(vhdl_node_t *instance, int number, vhdl_node_t *process, hash_table_t *models,
                              text_buffer_t *text)
{
    bool mag = opi_is(instance, "_MAG_");
    bool any_used = false;
    each_connection(opi_outputs(instance), [&](vhdl_node_t *c) { any_used = any_used || opi_connection_flag(c); });
    if (!any_used)
        return nullptr;

    vhdl_node_t *binding = nullptr;
    for (vhdl_node_t *c = opi_first_inputs(instance); c && !binding; c = c->link)
        if (c->kind == TOK_ASSIGN)
            binding = c;
    write_loc_line(text, binding ? binding : instance);
    std::string name = instance_name(process, number);

    int form = opi_form(instance);
    bool constant = has_constant_operands(instance);
    int style = elab_generator_style;
    // Generators are tried for macro forms without constant operands; when one returns zero,
    // control falls through to the plain instance line.
    if (form == OPI_FORM_MACRO && style >= 776 && style <= 782 && !constant &&
        generate_module(style, instance, text, name.c_str()))
        return nullptr;

    vhdl_node_t *control = opi_control(instance);
    std::string control_net;
    // Only _ADS_ and _MUX_ have a control port to write below, as add_sub or Sel; a control on
    // another operator is an internal error.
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
        // The suffix and the star are added before record_model runs, so the table holds the same
        // name as the line. Models with constant operands go to the caller's table, others to the
        // global one.
        char *suffix = instance_parameter_suffix(instance);
        model += suffix;
        std::free(suffix);
        if (constant)
            model += "*";
        out = ".subckt " + model + " " + name;
        record_model(constant ? models : operator_model_table, model);
    } else {
        out = ".subckt " + model + " " + name + " " + (opi_parameters(instance) ? opi_parameters(instance) : "");
    }
    if (control) {
        if (opi_is(instance, "_ADS_"))
            out += " add_sub=-" + control_net;
        else
            out += " Sel=-" + control_net;
    }
    // Inputs are written with =- and outputs with =+. Port name, bit and net all come from the
    // connection's target; unflagged connections are left out.
    auto input = [&](vhdl_node_t *c) {
        vhdl_node_t *t = node_w(c, 1).n;
        if (!opi_connection_flag(c) || !t || t->kind != KIND_STATE)
            return;
        out += " " + formal_short(ref_symbol(t)) + "<" + std::to_string(ref_bit(t)) + ">=-" + ref_net(t);
    };
    each_connection(opi_first_inputs(instance), input);
    each_connection(opi_second_inputs(instance), input);
    // Here the target is the actual net and the value is the formal, which names the port. For
    // _MAG_, unflagged outputs are written as well.
    each_connection(opi_outputs(instance), [&](vhdl_node_t *c) {
        vhdl_node_t *actual = node_w(c, 1).n;
        vhdl_node_t *formal = node_w(c, 2).n;
        if ((!opi_connection_flag(c) && !mag) || !actual || actual->kind != KIND_STATE)
            return;
        vhdl_symbol_t *fs = formal && formal->kind == KIND_STATE ? ref_symbol(formal) : nullptr;
        std::string port = fs ? formal_short(fs) : std::string("Sum");
        // A formal whose high bit is 0 is written by its bare name; otherwise the bit follows, as
        // in Sum<2>.
        if (fs && sym_high_bit(fs) != 0)
            port += "<" + std::to_string(ref_bit(formal)) + ">";
        out += " " + port + "=+" + ref_net(actual);
    });
    return dup_string(out.c_str());
}

void infer_sync_operators(vhdl_node_t *statements)
{
    int style = elab_generator_style;
    // Style 782, which write_operator_instance accepts, returns here with the statements
    // untouched, as does an empty list.
    if (style < 776 || style > 781 || !statements)
        return;
    pending_not_built("infer_sync_operators");
}
