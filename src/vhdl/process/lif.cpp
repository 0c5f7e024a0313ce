// The BLIF text of a process and its output bits.
//
// One process becomes a small model: ".inputs" for the bits it reads from
// outside, ".outputs" for the bits it drives, one cover or latch per written
// version, one instance line per operator instance and an optional ".exdc"
// section. Each written bit whose cover is more than a buffer is first read
// back alone and collapsed ("sweep", "eliminate -1") so that the process
// script receives two-level functions.
#include "vhdl/process/lif_internal.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "util/small_stack.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/flow_hooks.h"
#include "vhdl/ir/messages.h"
#include "io/blif.h"
#include "io/text_buffer.h"
#include "optim/NETWORK/network.h"
#include "vhdl/modgen/modgen.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/process/premult.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/eval/lower_expression.h"

void (*lif_text_trace)(const text_buffer_t *text) = nullptr;
bool lif_shape_replay = true;

namespace {

// The writer's state of the compile.
lif_state_t &writer() { return elab().lif; }

// Built by appending: the form "<" + to_string(bit) met a false overlap
// warning of the compiler's string inlining.
std::string bit_suffix(int bit)
{
    std::string s = "<";
    s += std::to_string(bit);
    s += '>';
    return s;
}

// Net names are made for every reference written: each is built in one
// string, its numbers written in place.
void append_number(std::string &out, long value)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, (size_t)(end - digits));
}

void append_bit_suffix(std::string &out, int bit)
{
    out += '<';
    append_number(out, bit);
    out += '>';
}

std::string final_name(vhdl_symbol_t *s, int bit)
{
    std::string n = s->name ? s->name : "";
    if (sym_high_bit(s) != 0)
        append_bit_suffix(n, bit);
    return n;
}

std::string version_name(vhdl_symbol_t *s, int bit, const version_cell_t *cell)
{
    const char *name = s->name ? s->name : "";
    std::string n;
    n.reserve(std::strlen(name) + 32);
    n += name;
    append_bit_suffix(n, bit);
    append_number(n, cell_context_id(cell));
    n += '.';
    append_number(n, cell ? cell->number : 0);
    if (lif_tristate_process(s)) {
        n += '+';
        append_number(n, lif_tristate_process(s));
    }
    return n;
}

bool same_name(const vhdl_symbol_t *s, const char *name)
{
    return name && s->name && ident_compare_nocase(s->name, name) == 0;
}

// The newest version of a signal bit is written under the bit's final name;
// a reference to it must use that name too.
bool is_final_version(vhdl_symbol_t *s, int bit, const version_cell_t *cell)
{
    if (!cell || s->kind != KIND_SIGNAL)
        return false;
    version_entry_t *e = lif_version_entry(s, bit);
    return e && e->versions == cell;
}

std::string reference_name(const vhdl_node_t *ref)
{
    vhdl_symbol_t *s = ref_symbol(ref);
    int bit = ref_bit(ref);
    version_cell_t *cell = ref_version(ref);
    if (cell)
        return is_final_version(s, bit, cell) ? final_name(s, bit) : version_name(s, bit, cell);
    if (is_inout_or_linkage(s))
        return "*" + final_name(s, bit);
    return final_name(s, bit);
}

std::string new_gate(const char *prefix) { return prefix + std::to_string(writer().gate_counter++); }

void line(const std::string &text) { lif_line(writer().bit_text, text); }

bool is_assignment(const vhdl_node_t *n) { return n && n->kind == TOK_ASSIGN; }
bool is_register(const vhdl_node_t *n) { return n && n->kind == KIND_REGISTER_ASSIGNMENT; }

bool symbol_is_critical(vhdl_symbol_t *s)
{
    for (attribute_cell_t *c = s->attributes; c; c = c->next) {
        if (!c->attribute || !c->attribute->name || ident_compare_nocase(c->attribute->name, "critical") != 0)
            continue;
        if (c->value && c->value->kind == KIND_CONSTANT_NODE && const_node_bits(c->value) != 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Bit lists: insertion order for the text, an index for membership.

struct bit_key_hash {
    size_t operator()(const std::pair<vhdl_symbol_t *, int> &k) const
    {
        return std::hash<void *>()(k.first) * 31u + (size_t)(unsigned)k.second;
    }
};

struct bit_list_t {
    port_bit_driver_t *head = nullptr;
    port_bit_driver_t *tail = nullptr;
    std::unordered_map<std::pair<vhdl_symbol_t *, int>, port_bit_driver_t *, bit_key_hash> index;

    port_bit_driver_t *find(vhdl_symbol_t *s, int bit)
    {
        auto it = index.find({s, bit});
        return it == index.end() ? nullptr : it->second;
    }
    port_bit_driver_t *add(vhdl_symbol_t *s, int bit, bool *added)
    {
        port_bit_driver_t *b = find(s, bit);
        *added = !b;
        if (b)
            return b;
        b = port_bit_new(s, bit);
        if (tail)
            tail->next = b;
        else
            head = b;
        tail = b;
        index[{s, bit}] = b;
        return b;
    }
    void free_all()
    {
        for (port_bit_driver_t *b = head; b;) {
            port_bit_driver_t *n = b->next;
            std::free(b);
            b = n;
        }
        head = tail = nullptr;
        index.clear();
    }
};

void collect_bits(vhdl_node_t *e, bit_list_t &list, int kind, vhdl_node_t *statement)
{
    for (; e; e = e->next) {
        switch (e->kind) {
        case KIND_STATE: {
            vhdl_symbol_t *s = ref_symbol(e);
            if (!s || s->kind != KIND_SIGNAL)
                break;
            if (kind == 1 && ref_version(e))
                break;
            bool added = false;
            port_bit_driver_t *b = list.add(s, ref_bit(e), &added);
            if (kind != 1 && statement)
                b->statement = statement;
            if (kind == 2) {
                b->tristate = 1;
                set_object_tristate_process(s, writer().process_number);
            }
            break;
        }
        case KIND_CONSTANT_NODE: case KIND_TRISTATE:
            break;
        case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL: case KIND_NOT:
            collect_bits(unary_operand(e), list, kind, statement);
            break;
        case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
            collect_bits(binary_left(e), list, kind, statement);
            collect_bits(binary_right(e), list, kind, statement);
            break;
        case KIND_REGISTER_DESCRIPTOR:
            for (auto tree : register_trees)
                collect_bits(tree(e), list, kind, statement);
            break;
        default:
            vhdl_internal("lif_signal on ?", e);
        }
    }
}

// ---------------------------------------------------------------------------
// Marking walk

void pre_walk_statement(vhdl_node_t *statement, const char *name, int bit);

void pre_walk(vhdl_node_t *e, const char *name, int bit)
{
    if (!e)
        return;
    {
        switch (e->kind) {
        case KIND_STATE: {
            vhdl_symbol_t *s = ref_symbol(e);
            version_cell_t *cell = ref_version(e);
            if (!cell) {
                if (s && s->kind == KIND_VARIABLE)
                    vhdl_fatal_s(460, path_tail(s->name), e);
                return;
            }
            vhdl_node_t *def = cell_statement(cell);
            if (!def)
                return;
            bool other = !same_name(s, name) || ref_bit(e) != bit;
            if (is_register(def)) {
                bool was = lif_marks(def) & LIF_MARK_WRITTEN;
                lif_set_mark(def, LIF_MARK_WRITTEN | LIF_MARK_SHARED);
                if (!was)
                    pre_walk_statement(def, name, -1);
                return;
            }
            if (other)
                lif_set_mark(def, LIF_MARK_SHARED);
            if (lif_marks(def) & LIF_MARK_WRITTEN)
                return;
            lif_set_mark(def, LIF_MARK_WRITTEN);
            if (is_assignment(def))
                pre_walk(assign_value(def), s->name, ref_bit(e));
            return;
        }
        case KIND_CONSTANT_NODE: {
            int flag = const_node_mark(e);
            if (flag == CONST_FLAG_METALOGIC || flag == CONST_FLAG_DONT_CARE) {
                set_const_node_bits(e, 0);
                writer().dont_care_indicator = 1;
            } else if (flag == CONST_FLAG_STABLE) {
                vhdl_error(516, writer().current_statement ? writer().current_statement : e);
            } else if (flag == CONST_FLAG_EVENT) {
                vhdl_error(515, writer().current_statement ? writer().current_statement : e);
            }
            return;
        }
        case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
            for (vhdl_node_t *x = unary_operand(e); x; x = x->next)
                pre_walk(x, name, bit);
            return;
        case KIND_NOT:
            pre_walk(unary_operand(e), name, bit);
            return;
        case KIND_REGISTER_DESCRIPTOR:
            pre_walk(register_clock(e), name, bit);
            pre_walk(register_set(e), name, bit);
            pre_walk(register_reset(e), name, bit);
            pre_walk(register_enable(e), name, bit);
            pre_walk(register_fifth(e), name, bit);
            return;
        case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
            pre_walk(binary_left(e), name, bit);
            pre_walk(binary_right(e), name, bit);
            return;
        case KIND_TRISTATE:
            return;
        default:
            vhdl_internal("pre_lif_process on ?", e);
        }
    }
}

void pre_walk_statement(vhdl_node_t *statement, const char *name, int bit)
{
    vhdl_node_t *saved = writer().current_statement;
    writer().current_statement = statement;
    if (is_register(statement)) {
        if (vhdl_node_t *d = assign_register(statement))
            pre_walk(d, name, -1);
        pre_walk(assign_value(statement), name, -1);
    } else if (is_assignment(statement)) {
        pre_walk(assign_value(statement), name, bit);
    }
    writer().current_statement = saved;
}

// ---------------------------------------------------------------------------
// Don't-care walk

bool is_dc_const(const vhdl_node_t *e)
{
    if (!e || e->kind != KIND_CONSTANT_NODE)
        return false;
    int flag = const_node_mark(e);
    return flag == CONST_FLAG_METALOGIC || flag == CONST_FLAG_DONT_CARE;
}

void set_const(vhdl_node_t *e, int value)
{
    set_const_node_bits(e, value);
    set_const_node_mark(e, 0);
}

void replace_by_const(vhdl_node_t *e, int value)
{
    node_clear_payload(e);
    vhdl_node_t *next = e->next;
    e->kind = KIND_CONSTANT_NODE;
    set_const_node_type(e, std_type_bit());
    set_const_node_bits(e, value);
    set_const_node_high(e, 0);
    e->next = next;
}

// Wraps the node in place in a NOT (the node keeps its place in its chain).
void invert_in_place(vhdl_node_t *e)
{
    vhdl_node_t *copy = node_new_at(e->kind, e);
    std::memcpy(copy->w, e->w, sizeof e->w);
    copy->link = nullptr;
    std::memset(e->w, 0, sizeof e->w);
    e->kind = KIND_NOT;
    set_unary_operand(e, copy);
}

// The walk rewrites every expression it reaches into a don't-care function,
// and the don't-care network reads each net in its rewritten form. Where a
// don't-care function needs the real value of an expression (the condition
// of a gate, a side that is inverted), that value survives the rewriting
// only when no constant lies in its cone; otherwise the bit's don't-care
// part would be computed from a mangled value and take in real cases
// (the unreachable 'X' of a nested std_logic function made its whole result
// free): such a bit gets no don't-care part.

// Notes what the cone of a statement's value holds.
void note_cone(vhdl_node_t *statement, bool constant)
{
    lif_clear_mark(statement, LIF_MARK_CONE_CONSTANT);
    lif_set_mark(statement, constant ? LIF_MARK_CONE_KNOWN | LIF_MARK_CONE_CONSTANT : LIF_MARK_CONE_KNOWN);
    writer().dc_cone_known.push_back(statement);
}

// Forgets every cone noted.
void forget_cones()
{
    for (vhdl_node_t *s : writer().dc_cone_known)
        lif_clear_mark(s, LIF_MARK_CONE_KNOWN | LIF_MARK_CONE_CONSTANT);
    std::vector<vhdl_node_t *>().swap(writer().dc_cone_known);
}

// Every definition met is noted once it is left (its cone holds no
// constant, or the walk has ended), so a second meeting stops at the note.
bool cone_has_constant(const vhdl_node_t *e)
{
    small_stack_t<const vhdl_node_t *> work;
    work.push_back(e);
    while (!work.empty()) {
        const vhdl_node_t *n = work.pop();
        for (; n; n = n->next) {
            switch (n->kind) {
            case KIND_CONSTANT_NODE:
                // A plain 0 stays what it is.
                if (is_dc_const(n) || (const_node_bits(n) & 1))
                    return true;
                break;
            case KIND_STATE: {
                vhdl_node_t *def = cell_statement(ref_version(n));
                if (!is_assignment(def))
                    break;
                if (lif_marks(def) & LIF_MARK_CONE_KNOWN) {
                    if (lif_marks(def) & LIF_MARK_CONE_CONSTANT)
                        return true;
                    break;
                }
                bool found = cone_has_constant(assign_value(def));
                note_cone(def, found);
                if (found)
                    return true;
                break;
            }
            case KIND_ANDR: case KIND_ORR: case KIND_NOT:
                work.push_back(unary_operand(n));
                break;
            case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR:
                work.push_back(binary_left(n));
                work.push_back(binary_right(n));
                break;
            default:
                // The walk leaves the rest as it is (xor, xnor, tri-states).
                break;
            }
        }
    }
    return false;
}

// The NOT node in place takes its operand's content.
void unwrap_not(vhdl_node_t *e)
{
    vhdl_node_t *x = unary_operand(e);
    e->kind = x->kind;
    std::memcpy(e->w, x->w, sizeof e->w);
    std::memset(x->w, 0, sizeof x->w);
    x->kind = KIND_CONSTANT_NODE;
    x->link = nullptr;
    node_dispose(x);
}

int dc_walk(vhdl_node_t *e, const char *name, int bit)
{
    switch (e->kind) {
    case KIND_CONSTANT_NODE:
        if (is_dc_const(e)) {
            set_const(e, 1);
            return 1;
        }
        set_const(e, 0);
        return 0;
    case KIND_STATE: {
        version_cell_t *cell = ref_version(e);
        vhdl_node_t *def = cell_statement(cell);
        if (!is_assignment(def))
            return 0;
        vhdl_symbol_t *s = ref_symbol(e);
        if (same_name(s, name) && ref_bit(e) == bit) {
            if (lif_marks(def) & LIF_MARK_WRITTEN)
                return 0;
            lif_set_mark(def, LIF_MARK_WRITTEN);
            int r = dc_walk(assign_value(def), s->name, ref_bit(e));
            if (r)
                lif_set_mark(def, LIF_MARK_SHARED);
            else
                lif_clear_mark(def, LIF_MARK_SHARED);
            return r;
        }
        int r = 0;
        if (!(lif_marks(def) & LIF_MARK_WRITTEN)) {
            lif_set_mark(def, LIF_MARK_WRITTEN);
            r = dc_walk(assign_value(def), s->name, ref_bit(e));
        }
        lif_set_mark(def, LIF_MARK_SHARED);
        return r;
    }
    case KIND_ANDR: {
        int any = 0;
        for (vhdl_node_t *x = unary_operand(e); x; x = x->next) {
            bool was_dc_const = is_dc_const(x);
            int r = dc_walk(x, name, bit);
            if (r && was_dc_const)
                set_const(x, 1);
            any |= r;
        }
        return any;
    }
    case KIND_ORR: {
        std::vector<vhdl_node_t *> elements;
        std::vector<int> dc, was_const, had_constant;
        for (vhdl_node_t *x = unary_operand(e); x;) {
            vhdl_node_t *n = x->next;
            x->next = nullptr;
            was_const.push_back(x->kind == KIND_CONSTANT_NODE);
            had_constant.push_back(cone_has_constant(x));
            dc.push_back(dc_walk(x, name, bit));
            elements.push_back(x);
            x = n;
        }
        bool any = false, const_dc = false;
        for (size_t i = 0; i < elements.size(); i++) {
            any = any || dc[i];
            const_dc = const_dc || (dc[i] && was_const[i]);
        }
        vhdl_node_t *head = nullptr;
        if (!any) {
            for (size_t i = elements.size(); i-- > 0;) {
                elements[i]->next = head;
                head = elements[i];
            }
            set_unary_operand(e, head);
            return 0;
        }
        for (size_t i = 0; i < elements.size(); i++) {
            vhdl_node_t *x = elements[i];
            if (dc[i] && was_const[i]) {
                set_const(x, 0);
            } else if (!dc[i]) {
                if (!const_dc) {
                    node_dispose(x);
                    continue;
                }
                writer().dc_value_mangled = writer().dc_value_mangled || had_constant[i];
                invert_in_place(x);
            }
            x->next = head;
            head = x;
        }
        if (!head) {
            set_unary_operand(e, nullptr);
            replace_by_const(e, 1);
            return 1;
        }
        set_unary_operand(e, head);
        return 1;
    }
    case KIND_NOT: {
        // When x is don't care, so is NOT x: the function is x's own, not
        // its complement.
        vhdl_node_t *x = unary_operand(e);
        int r = dc_walk(x, name, bit);
        if (r && x->next)
            writer().dc_value_mangled = true;
        else if (r)
            unwrap_not(e);
        return r;
    }
    case KIND_AND: case KIND_NAND: {
        // The side without a don't-care part (a branch's condition) is kept
        // as a factor: its real value.
        bool lc = cone_has_constant(binary_left(e)), rc = cone_has_constant(binary_right(e));
        int l = dc_walk(binary_left(e), name, bit);
        int r = dc_walk(binary_right(e), name, bit);
        if ((l && !r && rc) || (r && !l && lc))
            writer().dc_value_mangled = true;
        return l || r;
    }
    case KIND_OR: case KIND_NOR: {
        vhdl_node_t *left = binary_left(e), *right = binary_right(e);
        bool left_const = left->kind == KIND_CONSTANT_NODE, right_const = right->kind == KIND_CONSTANT_NODE;
        bool lc = cone_has_constant(left), rc = cone_has_constant(right);
        int l = dc_walk(left, name, bit);
        int r = dc_walk(right, name, bit);
        if (!l && !r)
            return 0;
        if (r && !l) {
            if (right_const) {
                set_const(right, 0);
                writer().dc_value_mangled = writer().dc_value_mangled || lc;
                if (e->kind == KIND_OR)
                    invert_in_place(left);
            } else {
                replace_by_const(left, 0);
            }
            return 1;
        }
        if (l && !r) {
            if (left_const) {
                set_const(left, 0);
                writer().dc_value_mangled = writer().dc_value_mangled || rc;
                if (e->kind == KIND_OR)
                    invert_in_place(right);
            } else {
                replace_by_const(right, 0);
            }
            return 1;
        }
        return 1;
    }
    case KIND_XOR: case KIND_XNOR: case KIND_TRISTATE: case KIND_REGISTER_DESCRIPTOR: case KIND_COMBINATIONAL:
        return 0;
    default:
        vhdl_internal("pre_lif_process_dc on ?", e);
    }
}

// ---------------------------------------------------------------------------
// Sensitivity check

bool in_sensitivity_list(vhdl_symbol_t *s)
{
    if (!writer().current_process)
        return true;
    for (vhdl_node_t *n = process_sensitivity(writer().current_process); n; n = n->link)
        for (vhdl_node_t *b = n; b; b = b->next)
            if (b->kind == KIND_STATE && ref_symbol(b) == s)
                return true;
    return false;
}

void sensitivity_walk(vhdl_node_t *e, std::unordered_set<vhdl_node_t *> &seen);

void sensitivity_statement(vhdl_node_t *def, std::unordered_set<vhdl_node_t *> &seen)
{
    if (!def || !seen.insert(def).second)
        return;
    if (is_assignment(def)) {
        sensitivity_walk(assign_value(def), seen);
        return;
    }
    if (!is_register(def))
        return;
    vhdl_node_t *d = assign_register(def);
    int store = d ? reg_storage_kind(d) : 0;
    if (d) {
        sensitivity_walk(register_clock(d), seen);
        int sr = reg_set_reset_kind(d);
        if (sr == SR_ASYNC_0 || sr == SR_ASYNC_1 || sr == SR_ASYNC_BOTH) {
            sensitivity_walk(register_set(d), seen);
            sensitivity_walk(register_reset(d), seen);
        }
    }
    if (store == STORE_AH || store == STORE_AL) {
        sensitivity_walk(assign_value(def), seen);
        sensitivity_walk(register_enable(d), seen);
    } else if (store == STORE_TH || store == STORE_TL || store == STORE_AS || store == STORE_KE || !d) {
        sensitivity_walk(assign_value(def), seen);
    }
}

void sensitivity_walk(vhdl_node_t *e, std::unordered_set<vhdl_node_t *> &seen)
{
    if (!e)
        return;
    switch (e->kind) {
    case KIND_STATE: {
        vhdl_symbol_t *s = ref_symbol(e);
        version_cell_t *cell = ref_version(e);
        if (cell) {
            sensitivity_statement(cell_statement(cell), seen);
            return;
        }
        if (!s || s->kind != KIND_SIGNAL || in_sensitivity_list(s))
            return;
        if (writer().sensitivity_warned.insert(s).second)
            report_warning(1, 525, path_tail(s->name), e);
        return;
    }
    case KIND_NOT:
        sensitivity_walk(unary_operand(e), seen);
        return;
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
        sensitivity_walk(binary_left(e), seen);
        sensitivity_walk(binary_right(e), seen);
        return;
    case KIND_ANDR: case KIND_ORR: case KIND_COMBINATIONAL:
        for (vhdl_node_t *x = unary_operand(e); x; x = x->next)
            sensitivity_walk(x, seen);
        return;
    case KIND_CONSTANT_NODE: case KIND_TRISTATE:
        return;
    case KIND_REGISTER_DESCRIPTOR: {
        // A counter's or accumulator's control: what its flip-flops were
        // sensitive to, the clock and the asynchronous controls (the second
        // control of an up/down counter is its synchronous direction).
        sensitivity_walk(register_clock(e), seen);
        int sr = reg_set_reset_kind(e);
        if (sr == SR_ASYNC_0 || sr == SR_ASYNC_1 || sr == SR_ASYNC_BOTH)
            sensitivity_walk(register_set(e), seen);
        if (sr == SR_ASYNC_BOTH)
            sensitivity_walk(register_reset(e), seen);
        return;
    }
    default:
        vhdl_internal("lif_sensitivity2 on ?", e);
    }
}

// ---------------------------------------------------------------------------
// Expression text

std::string gate_net(vhdl_node_t *e, const char *name, int bit, long serial);

// The text of an enable expression over references and gates, which names
// every reference by its net, so that equal texts are equal functions of
// the same nets; false for what it does not cover (and for a reference to
// the bit being written, whose definition the bit's own text inlines).
bool enable_key(vhdl_node_t *e, const char *name, int bit, std::string *key)
{
    switch (e->kind) {
    case KIND_STATE:
        if (same_name(ref_symbol(e), name) && ref_bit(e) == bit)
            return false;
        *key += "S" + reference_name(e) + ";";
        return true;
    case KIND_CONSTANT_NODE:
        if (e->next)
            return false;
        *key += (const_node_bits(e) & 1) ? "C1;" : "C0;";
        return true;
    case KIND_NOT:
        *key += "N(";
        if (!enable_key(unary_operand(e), name, bit, key))
            return false;
        *key += ")";
        return true;
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
        *key += std::to_string(e->kind) + "(";
        if (!enable_key(binary_left(e), name, bit, key) || !enable_key(binary_right(e), name, bit, key))
            return false;
        *key += ")";
        return true;
    case KIND_ANDR: case KIND_ORR:
        *key += std::to_string(e->kind) + "(";
        for (vhdl_node_t *x = unary_operand(e); x; x = x->next)
            if (!enable_key(x, name, bit, key))
                return false;
        *key += ")";
        return true;
    default:
        return false;
    }
}

std::string two_input(vhdl_node_t *e, const char *name, int bit, long serial, const char *const *rows, int n)
{
    std::string l = gate_net(binary_left(e), name, bit, serial);
    std::string r = gate_net(binary_right(e), name, bit, serial);
    std::string g = new_gate("_B");
    line(".names " + l + " " + r + " " + g);
    for (int i = 0; i < n; i++)
        line(rows[i]);
    return g;
}

std::string gate_net(vhdl_node_t *e, const char *name, int bit, long serial)
{
    vhdl_check_stack(e);
    switch (e->kind) {
    case KIND_STATE: {
        std::string net = reference_name(e);
        vhdl_node_t *def = cell_statement(ref_version(e));
        vhdl_symbol_t *s = ref_symbol(e);
        if (is_assignment(def) && same_name(s, name) && ref_bit(e) == bit && !(lif_marks(def) & LIF_MARK_SHARED) &&
            lif_walk_serial(def) != serial) {
            lif_set_walk_serial(def, serial);
            std::string v = gate_net(assign_value(def), name, bit, serial);
            line(".names " + v + " " + net);
            line("1 1");
        }
        return net;
    }
    case KIND_CONSTANT_NODE: {
        std::string g = new_gate("_C");
        line(".names " + g);
        if (const_node_bits(e) & 1)
            line("1");
        return g;
    }
    case KIND_NOT: {
        std::string v = gate_net(unary_operand(e), name, bit, serial);
        std::string g = new_gate("_N");
        line(".names " + v + " " + g);
        line("0 1");
        return g;
    }
    case KIND_AND: {
        static const char *const rows[] = {"11 1"};
        return two_input(e, name, bit, serial, rows, 1);
    }
    case KIND_OR: {
        static const char *const rows[] = {"1- 1", "-1 1"};
        return two_input(e, name, bit, serial, rows, 2);
    }
    case KIND_NAND: {
        static const char *const rows[] = {"0- 1", "-0 1"};
        return two_input(e, name, bit, serial, rows, 2);
    }
    case KIND_NOR: {
        static const char *const rows[] = {"00 1"};
        return two_input(e, name, bit, serial, rows, 1);
    }
    case KIND_XOR: {
        static const char *const rows[] = {"10 1", "01 1"};
        return two_input(e, name, bit, serial, rows, 2);
    }
    case KIND_XNOR: {
        static const char *const rows[] = {"00 1", "11 1"};
        return two_input(e, name, bit, serial, rows, 2);
    }
    case KIND_ANDR: case KIND_ORR: {
        std::vector<std::string> nets;
        for (vhdl_node_t *x = unary_operand(e); x; x = x->next)
            nets.push_back(gate_net(x, name, bit, serial));
        std::string g = new_gate("_M");
        std::string header = ".names";
        for (const std::string &n : nets)
            header += " " + n;
        line(header + " " + g);
        bool is_and = e->kind == KIND_ANDR;
        line(std::string(nets.size(), is_and ? '1' : '0') + (is_and ? " 1" : " 0"));
        return g;
    }
    case KIND_TRISTATE: {
        vhdl_error_s(470, const_node_type(e) ? "'Z'" : "NULL", e);
        std::string g = new_gate("_C");
        line(".names " + g);
        return g;
    }
    default:
        vhdl_internal("node_lif on ?", e);
    }
}

// ---------------------------------------------------------------------------
// Attribute lines

std::string value_bits_text(vhdl_node_t *value)
{
    std::vector<int> bits;
    for (vhdl_node_t *b = value; b; b = b->next) {
        if (b->kind != KIND_CONSTANT_NODE)
            continue;
        int width = (int)const_node_high(b) + 1;
        if (width < 1)
            width = 1;
        for (int i = 0; i < width && i < 32; i++)
            bits.push_back((int)(((uintptr_t)const_node_bits(b) >> i) & 1));
    }
    std::string text;
    for (size_t i = bits.size(); i-- > 0;)
        text += bits[i] ? '1' : '0';
    return text;
}

std::string first_line(const std::string &text)
{
    size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

std::string attribute_name(const char *name)
{
    std::string n = name ? name : "";
    if (n.size() >= 2 && n.front() == '\\' && n.back() == '\\')
        n = n.substr(1, n.size() - 2);
    return n;
}

vhdl_node_t *lowered_value(vhdl_node_t *value)
{
    if (!value)
        return nullptr;
    if (value->kind == KIND_CONSTANT_NODE && !value->next && !value->link)
        return node_dup(value);
    return lower_expression(node_dup(value), 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Shared helpers

version_entry_t *lif_version_entry(vhdl_symbol_t *symbol, int bit)
{
    version_table_t *table = symbol_version_table(symbol);
    if (!table)
        return nullptr;
    int index = bit - sym_low_bit(symbol);
    int count = sym_high_bit(symbol) - sym_low_bit(symbol) + 1;
    if (index < 0 || index >= count)
        return nullptr;
    return version_table_entry(table, index);
}

bool opi_is(vhdl_node_t *instance, const char *prefix)
{
    const char *name = opi_model_name(instance);
    return name && std::strncmp(name, prefix, 5) == 0;
}

int const_bit_value(const vhdl_node_t *node)
{
    if (!node || node->kind != KIND_CONSTANT_NODE)
        return -1;
    return (int)(const_node_bits(node) & 1);
}

void lif_line(text_buffer_t *text, const std::string &line) { text_buffer_append(text, line.c_str(), 1); }

bool is_inout_or_linkage(vhdl_symbol_t *symbol)
{
    int mode = sym_port_mode(symbol);
    return mode == MODE_INOUT || mode == MODE_LINKAGE;
}

char *lif_reference_net(const vhdl_node_t *reference) { return dup_string(reference_name(reference).c_str()); }

char *lif_version_net(const vhdl_node_t *reference)
{
    return dup_string(version_name(ref_symbol(reference), ref_bit(reference), ref_version(reference)).c_str());
}

void lif_sensitivity2(vhdl_node_t *expression)
{
    std::unordered_set<vhdl_node_t *> seen;
    sensitivity_walk(expression, seen);
}

void write_loc_line(text_buffer_t *text, const vhdl_node_t *node)
{
    const char *file = node && node_file(node) ? node_file(node) : "";
    lif_line(text, std::string(".loc ") + path_tail(file) + " " + std::to_string(node ? node->line : 0));
}

void write_loc_line_named(text_buffer_t *text, const vhdl_node_t *node, const char *name)
{
    const char *file = node && node_file(node) ? node_file(node) : "";
    lif_line(text, std::string(".loc ") + path_tail(file) + " " + std::to_string(node ? node->line : 0) + " " +
                       (name ? name : ""));
}

void write_attribute_lines(attribute_cell_t *attributes, text_buffer_t *text)
{
    for (attribute_cell_t *c = attributes; c; c = c->next) {
        if (!c->attribute)
            continue;
        vhdl_symbol_t *type = attribute_type(c->attribute);
        if (!type)
            continue;
        vhdl_symbol_t *base = type_base(type) ? type_base(type) : type;
        int cls = (int)type_class_code(base);
        std::string code, value;
        if (base == std_type_boolean() || type == std_type_boolean()) {
            vhdl_node_t *v = lowered_value(c->value);
            char *t = expr_to_text(v);
            code = " 4 ";
            value = t;
            std::free(t);
            node_dispose(v);
        } else if (cls == CLASS_ENUMERATED || cls == CLASS_PHYSICAL || cls == CLASS_INTEGER ||
                   cls == CLASS_FLOATING) {
            vhdl_node_t *v = lowered_value(c->value);
            char *t = expr_to_text(v);
            code = " 2 ";
            value = t;
            std::free(t);
            node_dispose(v);
        } else if (cls == CLASS_ARRAY) {
            vhdl_symbol_t *element = type_element(base);
            vhdl_symbol_t *element_base = element && type_base(element) ? type_base(element) : element;
            if (element_base == std_type_character()) {
                char *t = bits_to_string(c->value);
                code = " 1 ";
                value = t;
                std::free(t);
            } else if (element_base && (int)type_class_code(element_base) == CLASS_ENUMERATED &&
                       width_type(element_base) == 1) {
                vhdl_node_t *v = lowered_value(c->value);
                code = " 3 ";
                value = value_bits_text(v);
                node_dispose(v);
            } else {
                continue;
            }
        } else {
            continue;
        }
        lif_line(text, ".attrib " + attribute_name(c->attribute->name) + code + first_line(value));
    }
}

char *expr_to_named_net(vhdl_node_t *expression)
{
    text_buffer_t *saved = writer().bit_text;
    writer().bit_text = writer().current_text;
    std::string v = gate_net(expression, " ", -1, ++writer().walk_serial);
    std::string x = "_X" + std::to_string(writer().named_net_counter++);
    line(".names " + v + " " + x);
    line("1 1");
    writer().bit_text = saved;
    return dup_string(x.c_str());
}

char *sync_macrocell_nets(vhdl_node_t *descriptor, char **set_reset, char **clock_enable, char **load,
                          char **second_set_reset)
{
    if (!descriptor || descriptor->kind != KIND_REGISTER_DESCRIPTOR)
        vhdl_internal("missing sync macrocell sync", descriptor);
    auto net = [](vhdl_node_t *e) { return e ? expr_to_named_net(e) : dup_string(""); };
    *set_reset = net(register_set(descriptor));
    *clock_enable = net(register_enable(descriptor));
    *load = net(register_fifth(descriptor));
    *second_set_reset = net(register_reset(descriptor));
    return net(register_clock(descriptor));
}

// ---------------------------------------------------------------------------
// Read-backs of bits of the same shape

// The read-back of a combinational bit (read, sweep, eliminate -1, write)
// sees its names only as equal or different: what comes out is the same
// text with the same names put in. Most bits of a design are made by a few
// functions expanded over and over, so the result of each shape is kept,
// its names replaced by their places, and a bit of a known shape is written
// from it. A replay moves the node counters on as the run did, so every
// later node keeps its id and name. Shapes whose result names a node the run
// made, or whose text the reader could split otherwise, are never replayed.


bool plain_name(std::string_view w)
{
    // A generated node name, or a word the reader would take apart.
    if (w.empty() || w[0] == '[')
        return false;
    // One table look-up a character: the names are long and many.
    static constexpr struct refused_t {
        bool at[256];
        constexpr refused_t() : at()
        {
            at[(unsigned char)'\t'] = at[(unsigned char)'\\'] = at[1] = at[(unsigned char)'\n'] =
                at[(unsigned char)'\r'] = true;
        }
    } refused{};
    for (char ch : w)
        if (refused.at[(unsigned char)ch])
            return false;
    return true;
}

// Calls f on the words after the keyword of a ".names" or ".outputs" line;
// false when f refuses one or the blanks between them are not single. The
// words are not checked here: f checks those it has not met before (see
// plain_name), as a bit's text names each of its nets several times.
template <typename F> bool each_name(std::string_view line, size_t keyword, F &&f)
{
    size_t p = keyword;
    if (p >= line.size())
        return true;
    if (line[p] != ' ')
        return false;
    while (p < line.size()) {
        size_t q = line.find(' ', p + 1);
        if (q == std::string_view::npos)
            q = line.size();
        std::string_view w = line.substr(p + 1, q - p - 1);
        if (!f(w))
            return false;
        p = q;
    }
    return true;
}

size_t name_line_keyword(std::string_view line)
{
    if (line.substr(0, 6) == ".names")
        return 6;
    if (line.substr(0, 8) == ".outputs")
        return 8;
    return 0;
}

// The places of a bit's names. Most bits have a handful, found by a
// search; a bit of a wide function (a comparison of two long words) names
// hundreds, and searching them for every word of its text cost time square
// in the width, so past a few tens of names they are also kept in a table.
struct name_hash_t {
    using is_transparent = void;
    size_t operator()(std::string_view w) const { return std::hash<std::string_view>{}(w); }
};

struct name_places_t {
    static constexpr size_t SEARCHED = 32;
    std::vector<std::string> &names;
    std::unordered_map<std::string, int, name_hash_t, std::equal_to<>> table;
    explicit name_places_t(std::vector<std::string> &list) : names(list)
    {
        if (names.size() > SEARCHED)
            for (size_t i = 0; i < names.size(); i++)
                table.emplace(names[i], (int)i);
    }
    int find(std::string_view w)
    {
        if (names.size() <= SEARCHED) {
            for (size_t i = 0; i < names.size(); i++)
                if (names[i] == w)
                    return (int)i;
            return -1;
        }
        auto at = table.find(w);
        return at == table.end() ? -1 : at->second;
    }
    // The place of a name not yet among the places: the next one.
    int add_new(std::string_view w)
    {
        int k = (int)names.size();
        names.emplace_back(w);
        if (names.size() > SEARCHED) {
            if (table.empty())
                for (size_t i = 0; i < names.size(); i++)
                    table.emplace(names[i], (int)i);
            else
                table.emplace(names.back(), k);
        }
        return k;
    }
};

void append_place(std::string &out, int k)
{
    // One append: a bit's text has a place for every word it names.
    char mark[24] = {' ', '\x01'};
    auto end = std::to_chars(mark + 2, mark + sizeof mark, k).ptr;
    out.append(mark, (size_t)(end - mark));
}

// The shape of a bit's text and its names in order of first use; false when
// the text is not one a shape stands for.
bool bit_shape_key(const text_buffer_t *text, std::string &key, std::vector<std::string> &names)
{
    bool ok = true;
    // The key is about as long as the text; a bit names a few nets.
    key.reserve((size_t)text->length);
    names.reserve(8);
    name_places_t places(names);
    text_buffer_each_line(text, [&](std::string_view line) {
        if (!ok)
            return;
        if (line.empty() || line[0] == ' ') {
            ok = false;
            return;
        }
        size_t keyword = line[0] == '.' ? name_line_keyword(line) : 0;
        if (keyword == 0) {
            ok = line[0] != '.' || line == ".end_local";
            key += line;
            key += '\n';
            return;
        }
        key += line.substr(0, keyword);
        ok = each_name(line, keyword, [&](std::string_view w) {
            // Only names that passed plain_name are among the places.
            int k = places.find(w);
            if (k < 0) {
                if (!plain_name(w))
                    return false;
                k = places.add_new(w);
            }
            append_place(key, k);
            return true;
        });
        key += '\n';
    });
    return ok;
}

// The result lines with names replaced by their places; false when a line
// names something that is not one of the bit's names.
bool shape_of_result(const text_buffer_t *result, std::vector<std::string> &names,
                     std::vector<std::string> &lines)
{
    bool ok = true;
    name_places_t places(names);
    text_buffer_each_line(result, [&](std::string_view line) {
        if (!ok)
            return;
        if (line.empty() || line[0] == ' ') {
            ok = false;
            return;
        }
        if (line[0] != '.') {
            lines.emplace_back(line);
            return;
        }
        if (line.substr(0, 6) != ".names") {
            ok = false;
            return;
        }
        std::string shaped = ".names";
        ok = each_name(line, 6, [&](std::string_view w) {
            // The places hold plain names only: a word found is one.
            int k = places.find(w);
            if (k < 0)
                return false;
            append_place(shaped, k);
            return true;
        });
        lines.push_back(shaped);
    });
    return ok;
}

void write_shape(const lif_bit_shape_t &shape, const std::vector<std::string> &names, text_buffer_t *out)
{
    std::string text;
    for (const std::string &l : shape.lines) {
        text.clear();
        // The runs between places go over whole.
        for (size_t i = 0; i < l.size();) {
            size_t mark = l.find('\x01', i);
            if (mark == std::string::npos) {
                text.append(l, i, std::string::npos);
                break;
            }
            text.append(l, i, mark - i);
            size_t k = 0;
            for (i = mark + 1; i < l.size() && l[i] >= '0' && l[i] <= '9'; i++)
                k = k * 10 + (size_t)(l[i] - '0');
            text += names[k];
        }
        text_buffer_append(out, text.c_str(), 1);
    }
}

node_counters_t counters_moved(const node_counters_t &a, const node_counters_t &by)
{
    return node_counters_t{a.id + by.id, a.default_name + by.default_name, a.short_name + by.short_name};
}

// ---------------------------------------------------------------------------
// One written bit

void lif_process(vhdl_symbol_t *symbol, int bit, version_cell_t *cell)
{
    vhdl_node_t *statement = cell_statement(cell);
    if (!cell || !statement)
        vhdl_internal("No rev in lif_process", statement);
    vhdl_node_t *target = assign_target(statement);
    text_buffer_t *text = text_buffer_new();
    text_buffer_t *saved = writer().bit_text;
    writer().bit_text = text;
    bool final = is_final_version(symbol, bit, cell);
    std::string net = final ? final_name(symbol, bit) : version_name(symbol, bit, cell);
    line(".outputs " + net);
    const char *name = symbol->name;
    vhdl_node_t *descriptor = is_register(statement) ? assign_register(statement) : nullptr;
    if (descriptor) {
        auto control = [&](vhdl_node_t *e) -> std::string {
            return e ? gate_net(e, name, bit, ++writer().walk_serial) : std::string();
        };
        std::string c1 = control(register_set(descriptor));
        std::string c2 = control(register_reset(descriptor));
        std::string ce;
        vhdl_node_t *enable = register_enable(descriptor);
        std::string key;
        if (enable && enable->kind != KIND_STATE && enable_key(enable, name, bit, &key)) {
            auto known = writer().enable_nets.find(key);
            if (known != writer().enable_nets.end()) {
                ce = known->second;
            } else {
                char *x = expr_to_named_net(enable);
                ce = x;
                std::free(x);
                writer().enable_nets.emplace(key, ce);
            }
        } else {
            ce = control(enable);
        }
        std::string clock = register_clock(descriptor) ? control(register_clock(descriptor)) : std::string("NIL");
        std::string data = gate_net(assign_value(statement), name, bit, ++writer().walk_serial);
        std::string loc_name = lif_tristate_process(symbol)
                                   ? std::string(name) + "$$$" + std::to_string(lif_tristate_process(symbol)) +
                                         bit_suffix(bit)
                                   : final_name(symbol, bit);
        write_loc_line_named(text, statement, loc_name.c_str());
        vhdl_symbol_t *ts = target ? ref_symbol(target) : symbol;
        if (ts && sym_port_mode(ts) == 0)
            write_attribute_lines(ts->attributes, text);
        std::string latch = ts && ts->kind == KIND_SIGNAL && sym_port_mode(ts) == 0 && symbol_is_critical(ts)
                                ? ".clatch "
                                : ".latch ";
        latch += data + " " + net;
        switch (reg_storage_kind(descriptor)) {
        case STORE_RE: latch += " re "; break;
        case STORE_FE: latch += " fe "; break;
        case STORE_AH: latch += " ah "; break;
        case STORE_AL: latch += " al "; break;
        case STORE_TH: latch += " th "; break;
        case STORE_TL: latch += " tl "; break;
        case STORE_AS: latch += " as "; break;
        case STORE_CO: latch += " co "; break;
        case STORE_KE: latch += " ke "; break;
        default: vhdl_internal("lif latch type", statement);
        }
        latch += clock;
        int sr = reg_set_reset_kind(descriptor);
        if (!c1.empty()) {
            switch (sr) {
            case SR_SYNC_0: latch += " 0 "; break;
            case SR_SYNC_1: latch += " 1 "; break;
            case SR_ASYNC_0: latch += " 4 "; break;
            case SR_ASYNC_1: latch += " 5 "; break;
            case SR_NONE: case SR_NONE_OLD: latch += " 2 "; break;
            case SR_ASYNC_BOTH: latch += " 6 "; break;
            default: vhdl_internal("lif latch init 2", statement);
            }
            latch += c1;
            if (!c2.empty())
                latch += " " + c2;
            if (!ce.empty())
                latch += " " + ce;
        } else if (sr == SR_NONE || sr == SR_NONE_OLD) {
            latch += ce.empty() ? std::string(" 2") : " 2 " + ce;
        } else {
            vhdl_internal("lif latch init 1", statement);
        }
        line(latch);
    } else {
        vhdl_node_t *value = assign_value(statement);
        std::string v = gate_net(value, name, bit, ++writer().walk_serial);
        line(".names " + v + " " + net);
        line("1 1");
        if (text_buffer_is_trivial(text)) {
            lif_line(writer().current_text, ".names " + v + " " + net);
            lif_line(writer().current_text, "1 1");
            text_buffer_free(text);
            writer().bit_text = saved;
            return;
        }
    }
    line(".end_local");
    writer().bit_text = saved;
    std::string key;
    std::vector<std::string> names;
    lif_bit_shape_t *shape = nullptr;
    if (!descriptor && lif_shape_replay && bit_shape_key(text, key, names)) {
        shape = &writer().bit_shapes[key];
        if (shape->tried && !shape->replayable)
            shape = nullptr;
        else if (shape->replayable) {
            text_buffer_free(text);
            // As the reader leaves them after a read.
            read_set_file_name("tmpfile_1");
            read_set_file_name(nullptr);
            write_shape(*shape, names, writer().current_text);
            node_set_counters(counters_moved(node_get_counters(), shape->advance));
            return;
        }
    }
    node_counters_t before = node_get_counters();
    blif_input_buffer = text;
    read_set_file_name("tmpfile_1");
    network_t *network = nullptr;
    error_buffer_reset(); // this bit's warnings only, not the process's so far
    int result = read_blif(nullptr, &network);
    blif_input_buffer = nullptr;
    text_buffer_free(text);
    if (result != 1 || !network)
        report_network_read_error(result, "2 level", network,
                                  statement ? (node_file(statement) ? node_file(statement) : "") : nullptr,
                                  statement ? statement->line : 0);
    vhdl_flow_hooks.run_script_command(&network, "sweep");
    vhdl_flow_hooks.run_script_command(&network, "eliminate -1");
    if (!shape) {
        write_blif_nodes(writer().current_text, network);
        network_free(network);
        return;
    }
    text_buffer_t *out = text_buffer_new();
    write_blif_nodes(out, network);
    network_free(network);
    node_counters_t after = node_get_counters();
    shape->advance = node_counters_t{after.id - before.id, after.default_name - before.default_name,
                                     after.short_name - before.short_name};
    shape->tried = true;
    shape->lines.clear();
    shape->replayable = shape_of_result(out, names, shape->lines);
    if (!shape->replayable)
        shape->lines.clear();
    text_buffer_each_line(out, [&](std::string_view l) { text_buffer_append(writer().current_text, std::string(l).c_str(), 1); });
    text_buffer_free(out);
}

// ---------------------------------------------------------------------------
// The process text

namespace {

template <typename F> void for_each_connection(vhdl_node_t *list, F fn)
{
    for (vhdl_node_t *c = list; c; c = c->link)
        if (c->kind == TOK_ASSIGN)
            fn(c);
}

// The defining statement of the newest version of a bit, else the
// statement recorded while collecting.
vhdl_node_t *final_statement(port_bit_driver_t *b, version_cell_t **cell)
{
    version_entry_t *e = lif_version_entry(b->symbol, b->bit);
    version_cell_t *c = e ? static_cast<version_cell_t *>(e->versions) : nullptr;
    *cell = c;
    if (c && cell_statement(c))
        return cell_statement(c);
    return b->statement;
}

void mark_output_bit(port_bit_driver_t *b)
{
    version_entry_t *e = lif_version_entry(b->symbol, b->bit);
    if (e && (e->flags & VERSION_ASSIGNED))
        e->flags = (e->flags & ~VERSION_ASSIGNED) | VERSION_WRITTEN;
    version_cell_t *cell = nullptr;
    vhdl_node_t *s = final_statement(b, &cell);
    if (!s || (lif_marks(s) & LIF_MARK_ENTERED))
        return;
    lif_set_mark(s, LIF_MARK_WRITTEN | LIF_MARK_ENTERED);
    vhdl_node_t *saved = writer().current_statement;
    writer().current_statement = s;
    if (is_register(s)) {
        if (vhdl_node_t *d = assign_register(s))
            pre_walk(d, b->symbol->name, -1);
        pre_walk(assign_value(s), b->symbol->name, -1);
    } else if (is_assignment(s)) {
        pre_walk(assign_value(s), b->symbol->name, b->bit);
    }
    writer().current_statement = saved;
}

// Register controls brought to the polarity of the target's resets and sets.
void register_polarity(vhdl_node_t *statement)
{
    vhdl_node_t *d = assign_register(statement);
    if (!d)
        return;
    int store = reg_storage_kind(d);
    if (store != STORE_RE && store != STORE_FE && store != STORE_AH && store != STORE_AL)
        return;
    if (!register_set(d))
        return;
    int sr = reg_set_reset_kind(d);
    if ((sr == SR_ASYNC_0 && reset_active_low) || ((sr == SR_ASYNC_1 || sr == SR_ASYNC_BOTH) && preset_active_low))
        set_register_set(d, node_logic_not(register_set(d)));
    if (register_reset(d) && reset_active_low)
        set_register_reset(d, node_logic_not(register_reset(d)));
}

bool statement_targets_bit(vhdl_node_t *s)
{
    vhdl_node_t *t = assign_target(s);
    return t && t->kind == KIND_STATE && ref_symbol(t);
}

// Frees the version table of the signal or variable a node of the process
// names, as the disposal of the tree meets it. A freed table is gone from
// its object, so a second meeting frees nothing: no set of the objects seen
// is needed (an unrolled loop names hundreds of thousands, and the set would
// be made when the tree, its text and every table are all still held), and
// the tree, larger than the caches, is walked once for both.
void free_version_table_of(vhdl_node_t *n, void *)
{
    if (n->kind == KIND_STATE && state_symbol(n)) {
        vhdl_symbol_t *s = state_symbol(n);
        if (s->kind == KIND_SIGNAL || s->kind == KIND_VARIABLE)
            version_table_free(s);
    }
}

// The version definitions that some reader names instead of writing them
// into its own cover: instance connections and controls, and registers.
void note_named_reads(vhdl_node_t *e, std::unordered_set<const vhdl_node_t *> &out)
{
    node_walk_any(
        e,
        [](vhdl_node_t *n, void *arg) {
            if (n->kind == KIND_STATE)
                if (vhdl_node_t *def = cell_statement(ref_version(n)))
                    static_cast<std::unordered_set<const vhdl_node_t *> *>(arg)->insert(def);
            return false;
        },
        &out);
}

std::unordered_set<const vhdl_node_t *> named_reads(vhdl_node_t *statements)
{
    std::unordered_set<const vhdl_node_t *> out;
    auto values = [&](vhdl_node_t *list) { for_each_connection(list, [&](vhdl_node_t *c) { note_named_reads(assign_value(c), out); }); };
    for (vhdl_node_t *s = statements; s; s = s->link) {
        if (s->kind == KIND_OPERATOR_INSTANCE) {
            values(opi_first_inputs(s));
            values(opi_second_inputs(s));
            values(opi_outputs(s));
            if (opi_control(s) && opi_control(s)->kind != KIND_MACRO_CALL)
                note_named_reads(opi_control(s), out);
        } else if (is_register(s)) {
            note_named_reads(assign_value(s), out);
            note_named_reads(assign_register(s), out);
        }
    }
    return out;
}

// A version of a bit that only later versions of the same bit read is
// written into their covers, so a cover of its own would be read by
// nothing; a chain of n versions would be written n times over.
bool inlined_only(vhdl_node_t *s, const std::unordered_set<const vhdl_node_t *> &named)
{
    if (!is_assignment(s) || (lif_marks(s) & LIF_MARK_SHARED) || named.count(s))
        return false;
    vhdl_node_t *t = assign_target(s);
    version_cell_t *cell = ref_version(t);
    return cell && cell_statement(cell) == s && !is_final_version(ref_symbol(t), ref_bit(t), cell);
}

} // namespace

text_buffer_t *lif_process_text(vhdl_node_t **statements_slot, vhdl_node_t *process, hash_table_t *used,
                                hash_table_t *driven, char **report)
{
    vhdl_node_t *statements = *statements_slot;
    if (report)
        *report = nullptr;
    writer().process_number++;
    writer().walk_serial = 0;
    writer().enable_nets.clear();
    writer().dont_care_indicator = 0;
    writer().current_process = process;
    hash_table_t *models = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    text_buffer_t *text = text_buffer_new();
    writer().current_text = text;
    writer().bit_text = text;

    // Register controls to the target's polarity, then the bits read and
    // written, in statement order. One pass over the statements (a list far
    // larger than the caches for an unrolled loop): a register's controls
    // are its own, so bringing them to polarity before its bits are
    // collected is the same as doing all of them first.
    bit_list_t reads, writes;
    std::vector<vhdl_node_t *> instances;
    bool any_register = false;
    for (vhdl_node_t *s = statements; s; s = s->link) {
        if (is_register(s))
            any_register = true;
        if (is_assignment(s) && statement_targets_bit(s)) {
            collect_bits(assign_target(s), writes, 0, s);
            collect_bits(assign_value(s), reads, 1, s);
        } else if (is_register(s) && statement_targets_bit(s)) {
            register_polarity(s);
            vhdl_node_t *d = assign_register(s);
            int store = d ? reg_storage_kind(d) : 0;
            collect_bits(assign_target(s), writes, store == STORE_TH || store == STORE_TL ? 2 : 0, s);
            collect_bits(assign_value(s), reads, 1, s);
            if (d)
                collect_bits(d, reads, 1, s);
        } else if (s->kind == KIND_OPERATOR_INSTANCE) {
            instances.push_back(s);
            for_each_connection(opi_first_inputs(s), [&](vhdl_node_t *c) { collect_bits(assign_value(c), reads, 1, s); });
            for_each_connection(opi_second_inputs(s), [&](vhdl_node_t *c) { collect_bits(assign_value(c), reads, 1, s); });
            if (opi_control(s) && opi_control(s)->kind != KIND_MACRO_CALL)
                collect_bits(opi_control(s), reads, 1, s);
        }
    }

    // Reads of signals missing from the sensitivity list (explicit processes
    // with a list only: a process that waits has none).
    if (process && process_kind(process) == 1 && process_sensitivity(process)) {
        for (port_bit_driver_t *b = writes.head; b; b = b->next) {
            version_cell_t *cell = nullptr;
            vhdl_node_t *s = final_statement(b, &cell);
            std::unordered_set<vhdl_node_t *> seen;
            if (is_assignment(s) || is_register(s))
                sensitivity_statement(s, seen);
        }
        for (vhdl_node_t *i : instances)
            if (opi_control(i) && opi_control(i)->kind != KIND_MACRO_CALL)
                lif_sensitivity2(opi_control(i));
    }

    // Interface lines, each output bit marked with what it depends on.
    for (port_bit_driver_t *b = reads.head; b; b = b->next) {
        if (writes.find(b->symbol, b->bit) && !is_inout_or_linkage(b->symbol))
            continue;
        std::string l = std::string(".inputs") + (is_inout_or_linkage(b->symbol) ? " *" : " ") +
                        final_name(b->symbol, b->bit);
        lif_line(text, l);
    }
    for (port_bit_driver_t *b = writes.head; b; b = b->next) {
        lif_line(text, ".outputs " + final_name(b->symbol, b->bit));
        mark_output_bit(b);
    }
    for (vhdl_node_t *i : instances)
        if (opi_control(i) && opi_control(i)->kind != KIND_MACRO_CALL)
            pre_walk(opi_control(i), " ", -1);

    // An operand connection is connected unless a pass cut it; an output is
    // used when some written bit depends on it.
    for (vhdl_node_t *i : instances) {
        bool any = false;
        for_each_connection(opi_first_inputs(i), [&](vhdl_node_t *c) { any = any || opi_connection_flag(c); });
        for_each_connection(opi_second_inputs(i), [&](vhdl_node_t *c) { any = any || opi_connection_flag(c); });
        if (!any) {
            for_each_connection(opi_first_inputs(i), [](vhdl_node_t *c) { opi_set_connection_flag(c, 1); });
            for_each_connection(opi_second_inputs(i), [](vhdl_node_t *c) { opi_set_connection_flag(c, 1); });
        }
        for_each_connection(opi_outputs(i), [](vhdl_node_t *c) {
            opi_set_connection_flag(c, (lif_marks(c) & LIF_MARK_WRITTEN) ? 1 : 0);
        });
    }

    for (vhdl_node_t *i : instances)
        trim_operator_widths(i);
    if (instances.size() > 1)
        *statements_slot = statements = share_operators(statements);

    // The covers, latches and instance lines. Only instances and registers
    // name definitions (marking adds no statement): without them no pass
    // is needed to find that none is named.
    const std::unordered_set<const vhdl_node_t *> named =
        instances.empty() && !any_register ? std::unordered_set<const vhdl_node_t *>() : named_reads(statements);
    for (vhdl_node_t *s = statements; s; s = s->link) {
        if ((is_assignment(s) || is_register(s)) && statement_targets_bit(s)) {
            if ((lif_marks(s) & LIF_MARK_WRITTEN) && !inlined_only(s, named)) {
                vhdl_node_t *t = assign_target(s);
                lif_process(ref_symbol(t), ref_bit(t), ref_version(t) ? ref_version(t) : nullptr);
            }
        } else if (s->kind == KIND_OPERATOR_INSTANCE) {
            auto write_formal = [](vhdl_node_t *c) {
                vhdl_node_t *t = assign_target(c);
                if (opi_connection_flag(c) && t && t->kind == KIND_STATE)
                    lif_process(ref_symbol(t), ref_bit(t), ref_version(t));
            };
            for_each_connection(opi_first_inputs(s), write_formal);
            for_each_connection(opi_second_inputs(s), write_formal);
            char *l = write_operator_instance(s, ++writer().operator_instance_number, process, models, text);
            if (l) {
                text_buffer_append(text, l, 1);
                std::free(l);
            }
        }
    }

    // The external don't-care network of the bits that have a don't-care
    // part.
    if (writer().dont_care_indicator) {
        // The written marks go and the cones are noted as written, before
        // any walk rewrites them, in one pass (the cone notes read no
        // written mark).
        std::vector<vhdl_node_t *> written_registers;
        forget_cones();
        for (vhdl_node_t *s = statements; s; s = s->link) {
            if (is_register(s) && (lif_marks(s) & LIF_MARK_WRITTEN))
                written_registers.push_back(s);
            if (is_assignment(s) || is_register(s))
                lif_clear_mark(s, LIF_MARK_WRITTEN);
            if (is_assignment(s) && !(lif_marks(s) & LIF_MARK_CONE_KNOWN))
                note_cone(s, cone_has_constant(assign_value(s)));
        }
        std::vector<std::string> register_dc, bit_dc;
        for (port_bit_driver_t *b = writes.head; b; b = b->next) {
            version_cell_t *cell = nullptr;
            vhdl_node_t *s = final_statement(b, &cell);
            if (!is_assignment(s))
                continue;
            vhdl_node_t *value = assign_value(s);
            bool dc_const = is_dc_const(value);
            lif_set_mark(s, LIF_MARK_WRITTEN);
            writer().dc_value_mangled = false;
            if (dc_walk(value, b->symbol->name, b->bit) && !dc_const && !writer().dc_value_mangled) {
                b->dont_care = 1;
                bit_dc.push_back(final_name(b->symbol, b->bit));
            }
        }
        for (vhdl_node_t *s : written_registers) {
            if (!assign_register(s))
                continue;
            vhdl_node_t *data = assign_value(s);
            if (!data || data->kind != KIND_STATE || data->next)
                continue;
            vhdl_node_t *def = cell_statement(ref_version(data));
            if (!is_assignment(def) || (lif_marks(def) & LIF_MARK_WRITTEN))
                continue;
            lif_set_mark(def, LIF_MARK_WRITTEN);
            writer().dc_value_mangled = false;
            if (dc_walk(assign_value(def), ref_symbol(data)->name, ref_bit(data)) && !writer().dc_value_mangled)
                register_dc.push_back(reference_name(data));
        }
        forget_cones();
        if (!register_dc.empty() || !bit_dc.empty()) {
            lif_line(text, ".exdc");
            for (const std::string &n : register_dc)
                lif_line(text, ".outputs " + n);
            for (const std::string &n : bit_dc)
                lif_line(text, ".outputs " + n);
            // Registers lose their written marks, the written assignments
            // are gathered: one pass.
            std::vector<vhdl_node_t *> pending;
            for (vhdl_node_t *s = statements; s; s = s->link) {
                if (is_register(s))
                    lif_clear_mark(s, LIF_MARK_WRITTEN);
                else if (is_assignment(s) && statement_targets_bit(s) && (lif_marks(s) & LIF_MARK_WRITTEN))
                    pending.push_back(s);
            }
            for (vhdl_node_t *s : pending) {
                vhdl_node_t *t = assign_target(s);
                lif_process(ref_symbol(t), ref_bit(t), ref_version(t));
            }
        } else {
            writer().dont_care_indicator = 0;
        }
    }

    // Driver tables of the unit.
    for (port_bit_driver_t *b = writes.head; b; b = b->next) {
        port_bit_driver_t *r = port_bit_new(b->symbol, b->bit);
        r->tristate = b->tristate;
        record_port_bit_driver(driven, r, 1, 0);
    }
    for (port_bit_driver_t *b = reads.head; b; b = b->next)
        record_port_bit_driver(used, port_bit_new(b->symbol, b->bit), 0, is_inout_or_linkage(b->symbol) ? 1 : 0);

    bool any_written = writes.head != nullptr;
    reads.free_all();
    writes.free_all();
    stop_if_errors();

    lif_line(text, ".end");
    if (hash_table_count(models) > 0)
        write_operator_models(models, text, 0, 0);
    hash_table_free_with_keys(models);
    writer().current_text = nullptr;
    writer().bit_text = nullptr;

    // The tree is not read past its text: its nodes with the version tables
    // of the objects it names, the values of the process's own variables and
    // the slabs they leave empty go before the optimiser needs the memory.
    // (A compile stopped by an error above leaves the tables to their
    // objects, which free them when they go.)
    node_dispose_visiting(statements, free_version_table_of, nullptr);
    *statements_slot = nullptr;
    lowering_journal_drop_values();
    node_pool_trim();
    // So do the condition contexts of its statements (several per bit of a
    // wide operation), which nothing reads once the statements are gone.
    condition_context_free(elab().process_context_root);
    elab().process_context_root = nullptr;
    if (lif_text_trace)
        lif_text_trace(text);
    blif_input_buffer = text;
    read_set_file_name("tmpfile_3");
    if (!any_written) {
        blif_input_buffer = nullptr;
        text_buffer_free(text);
        writer().current_process = nullptr;
        return nullptr;
    }
    vhdl_node_t *location = process ? node_new_at(KIND_CONSTANT_NODE, process) : nullptr;
    char *r = vhdl_flow_hooks.process_network_script(location, writer().dont_care_indicator);
    if (report)
        *report = r;
    else
        std::free(r);
    writer().current_process = nullptr;
    return write_blif_output_buffer();
}
