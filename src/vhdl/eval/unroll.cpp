// Loop unrolling and the expansion of assignments through indexes that are
// not static: what is left has no loops, only labelled iteration blocks.
#include "vhdl/eval/lower_static_internal.h"

#include <climits>
#include <cstring>
#include <unordered_map>
#include <string>

#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/eval/widths.h"

namespace {


// A loop whose exit never becomes static would be unrolled without end.
const long iteration_limit = 4096;
// The most iterations a for loop of the design may unroll into: a range
// written wrong (to integer'high) is refused before it fills memory.
const long long for_iteration_limit = 1 << 16;

vhdl_symbol_t *new_block_label()
{
    std::string name = "_" + std::to_string(front().unroll_block_counter++);
    vhdl_symbol_t *label = meta_new_symbol(name.c_str(), KIND_LABEL);
    set_label_construct(label, KIND_LABEL);
    return label;
}

vhdl_node_t *new_block(vhdl_symbol_t *label, vhdl_node_t *statements, const vhdl_node_t *at)
{
    vhdl_node_t *block = node_new_at(KIND_LABEL, at);
    set_label_node_symbol(block, label);
    set_label_node_statement(block, statements);
    return block;
}

void set_parameter_value(vhdl_symbol_t *parameter, long long value, const vhdl_node_t *at)
{
    vhdl_symbol_t *type = object_type(parameter);
    vhdl_node_t *c = node_typed_const((long)value, meta_is_type(type) ? type : nullptr, at);
    if (!meta_is_type(type)) {
        set_const_node_high(c, 31);
        set_const_node_type(c, type_universal_integer());
    }
    node_dispose(object_value(parameter));
    set_object_value(parameter, c);
    meta_set_static_class(parameter, KIND_CONSTANT);
}

// The statements of every statement container, for the walks below.
template <typename F> void each_statement(vhdl_node_t *list, F &&f)
{
    for (vhdl_node_t *s = list; s; s = s->link) {
        f(s);
        switch (s->kind) {
        case KIND_IF_STATEMENT:
            each_statement(if_then_part(s), f);
            each_statement(if_else_part(s), f);
            break;
        case KIND_CASE_STATEMENT:
            each_statement(case_alternatives(s), f);
            break;
        case KIND_WHEN: case KIND_DC_CASE: case KIND_LABEL:
            each_statement(inner_statements(s), f);
            break;
        case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: case KIND_WHILE_LOOP:
            each_statement(loop_body(s), f);
            break;
        default:
            break;
        }
    }
}

bool is_statement_list_kind(int kind)
{
    switch (kind) {
    case TOK_ASSIGN: case KIND_RETURN: case KIND_IF_STATEMENT: case KIND_CASE_STATEMENT: case KIND_WHEN:
    case KIND_DC_CASE: case KIND_LABEL: case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: case KIND_WHILE_LOOP:
    case KIND_LEAVE: case KIND_WAIT: case KIND_ASSERTION: case KIND_DECLARATION: case KIND_OPERATOR_INSTANCE:
    case KIND_FCALL: case KIND_REGISTER_ASSIGNMENT:
        return true;
    default:
        return false;
    }
}

// Asked for every reference of a copied body; nothing walks it in order.
struct remap_t {
    std::unordered_map<vhdl_symbol_t *, vhdl_symbol_t *> symbols;
};

vhdl_symbol_t *renamed(vhdl_symbol_t *s, void *arg)
{
    remap_t *m = static_cast<remap_t *>(arg);
    auto it = m->symbols.find(s);
    return it != m->symbols.end() ? it->second : nullptr;
}

} // namespace

namespace {

// What a copy of the body would be, made of the body itself: its
// references and declarations take their renamed symbols in place.
void rename_in_place(vhdl_node_t *body, remap_t &m)
{
    auto retarget = [](vhdl_node_t *n, void *arg) {
        if (n->kind == KIND_STATE || n->kind == KIND_DECLARATION)
            if (vhdl_symbol_t *s = renamed(named_symbol(n), arg))
                set_named_symbol(n, s);
        return false;
    };
    node_walk_any(body, retarget, &m);
}

} // namespace

vhdl_node_t *loop_copy(vhdl_node_t *body, long iteration) { return loop_copy_taking(body, iteration, false); }

vhdl_node_t *loop_copy_taking(vhdl_node_t *body, long iteration, bool take)
{
    // The declarations are found in the body itself (the copy has the same
    // ones), so the copy is made with its new symbols in place rather than
    // walked again after it is made.
    remap_t m;
    const std::string number = std::to_string(iteration);
    std::string name;
    each_statement(body, [&](vhdl_node_t *s) {
        if (!is_statement_list_kind(s->kind))
            vhdl_internal("Unexpected node in loop_copy()", s);
        if (s->kind != KIND_DECLARATION)
            return;
        vhdl_symbol_t *v = decl_symbol(s);
        if (!v)
            return;
        if (v->kind == KIND_CONSTANT_PARAMETER) {
            set_object_mapped(v, nullptr);
            return;
        }
        if (v->kind != KIND_VARIABLE || meta_static_class(v) == KIND_CONSTANT || m.symbols.count(v))
            return;
        // The iteration goes before the last part of the name.
        const char *slash = std::strrchr(v->name, '/');
        name.clear();
        if (slash) {
            name.append(v->name, slash - v->name);
            name += '/';
            name += number;
            name += slash;
        } else {
            name += number;
            name += '/';
            name += v->name;
        }
        vhdl_symbol_t *copy = meta_new_symbol(name.c_str(), v->kind);
        for (int i = 1; i <= 5; i++)
            sym_w(copy, i) = sym_w(v, i);
        set_object_type(copy, object_type(v));
        set_object_value(copy, node_dup(object_value(v)));
        copy->position = v->position;
        m.symbols[v] = copy;
    });
    // The last iteration may take the body itself when a copy would be its
    // replica: the body is not needed after it.
    if (take && node_dup_is_replica(body)) {
        if (!m.symbols.empty())
            rename_in_place(body, m);
        return body;
    }
    if (m.symbols.empty())
        return node_dup(body);
    return node_dup_renaming(body, renamed, &m);
}

void meta_label_next(vhdl_node_t *statements, vhdl_symbol_t *block_label, vhdl_symbol_t *loop_label)
{
    each_statement(statements, [&](vhdl_node_t *s) {
        if (!is_statement_list_kind(s->kind))
            vhdl_internal("Unexpected node in meta_label_next()\n", s);
        if (s->kind != KIND_LEAVE || leave_is_next(s) != 1)
            return;
        vhdl_symbol_t *l = leave_label(s);
        if (l && (l == loop_label || std::strcmp(l->name, "_next") == 0))
            set_leave_label(s, block_label);
    });
}

namespace {

// A next statement of this loop that became pending ends one iteration.
bool pending_next_of(vhdl_symbol_t *loop_label)
{
    if (!statics().meta_pending || leave_is_next(statics().meta_pending) != 1)
        return false;
    vhdl_symbol_t *l = leave_label(statics().meta_pending);
    return l && (l == loop_label || std::strcmp(l->name, "_next") == 0);
}

// One iteration: a copy of the body in a block of its own.
// `last`: the body is disposed of after this iteration, which may take it
// (the body is then null on return).
vhdl_node_t *iteration(vhdl_node_t **body, bool last, vhdl_symbol_t *loop_label, long value, const vhdl_node_t *at)
{
    long opened_before = meta_exits_opened();
    vhdl_node_t *copy = loop_copy_taking(*body, value, last);
    if (copy == *body)
        *body = nullptr;
    vhdl_symbol_t *label = new_block_label();
    vhdl_node_t *block = new_block(label, nullptr, at);
    meta_set_label_level(label, statics().meta_branch_level);
    set_label_node_statement(block, meta_statements(copy));
    if (statics().meta_pending && leave_label(statics().meta_pending) == label)
        meta_clear_pending();
    meta_label_next(label_node_statement(block), label, loop_label);
    if (pending_next_of(loop_label))
        meta_clear_pending();
    meta_join_exits(loop_label, true, opened_before);
    return block;
}

void append(vhdl_node_t **head, vhdl_node_t **tail, vhdl_node_t *n)
{
    if (*tail)
        (*tail)->link = n;
    else
        *head = n;
    *tail = n;
}

vhdl_node_t *type_bound(vhdl_symbol_t *type, bool low, const vhdl_node_t *at)
{
    long v = low ? type_low(type) : type_high(type);
    return node_typed_const(v, type, at);
}

vhdl_node_t *reference_to(vhdl_symbol_t *s, const vhdl_node_t *at)
{
    vhdl_node_t *r = node_new_at(KIND_STATE, at);
    set_state_symbol(r, s);
    return r;
}

} // namespace

vhdl_node_t *meta_loop(vhdl_node_t *n)
{
    vhdl_symbol_t *loop_label = loop_label_symbol(n);
    if (loop_label)
        meta_set_label_level(loop_label, statics().meta_branch_level);
    long opened_before = meta_exits_opened();
    vhdl_node_t *body = loop_body(n);
    set_loop_body(n, nullptr);
    vhdl_node_t *blocks = nullptr, *tail = nullptr;
    if (n->kind == KIND_WHILE_LOOP) {
        // The condition is an exit of the loop itself at the head of the
        // body.
        vhdl_node_t *cond = loop_condition(n);
        set_loop_condition(n, nullptr);
        if (cond) {
            vhdl_node_t *exit = node_new_at(KIND_LEAVE, n);
            set_leave_label(exit, loop_label);
            vhdl_node_t *negated = node_new_at(KIND_NOT, cond);
            set_unary_operand(negated, cond);
            set_unary_type(negated, std_type_boolean());
            set_leave_condition(exit, negated);
            set_leave_is_exit(exit, 1);
            exit->link = body;
            body = exit;
        }
        n->kind = KIND_PLAIN_LOOP;
    }
    if (n->kind == KIND_FOR_LOOP) {
        vhdl_node_t *index = loop_parameter(n);
        vhdl_symbol_t *parameter = index && index->kind == KIND_STATE ? state_symbol(index) : nullptr;
        if (!parameter || (parameter->kind != KIND_LOOP_PARAMETER && parameter->kind != KIND_GENERATE_PARAMETER))
            vhdl_internal("Illegal loop index", n);
        int saved_encode = front().encode_enum_values;
        front().encode_enum_values = 0;
        vhdl_node_t *range = loop_range_slot(n) = meta_expression(loop_range(n), false);
        if (!range || range->kind != KIND_RANGE) {
            front().encode_enum_values = saved_encode;
            vhdl_internal("Expected loop range", n);
        }
        if (range_unconstrained(range))
            vhdl_fatal(438, range);
        int direction = (int)range_direction(range);
        long long left, right;
        vhdl_symbol_t *ptype = object_type(parameter);
        bool ls = meta_int_value(range_left(range), &left);
        bool rs = meta_int_value(range_right(range), &right);
        front().encode_enum_values = saved_encode;
        vhdl_node_t *guard = nullptr;
        if ((!ls || !rs) && meta_is_type(ptype)) {
            // Bounds known only at run time: the whole range of the
            // parameter's type, each iteration guarded by the real bounds.
            bool to = direction != TOK_DOWNTO;
            if (!ls) {
                left = to ? type_low(ptype) : type_high(ptype);
                guard = meta_binary(to ? TOK_GE : TOK_LE, reference_to(parameter, n), range_left(range),
                                    std_type_boolean(), n);
                set_range_left(range, nullptr);
            }
            if (!rs) {
                right = to ? type_high(ptype) : type_low(ptype);
                vhdl_node_t *g = meta_binary(to ? TOK_LE : TOK_GE, reference_to(parameter, n), range_right(range),
                                             std_type_boolean(), n);
                set_range_right(range, nullptr);
                guard = guard ? meta_binary(KIND_AND, guard, g, std_type_boolean(), n) : g;
            }
        } else if (!ls || !rs) {
            vhdl_internal("Expected loop range", n);
        }
        if (guard) {
            vhdl_node_t *wrap = node_new_at(KIND_IF_STATEMENT, n);
            set_if_condition(wrap, guard);
            set_if_then_part(wrap, body);
            body = wrap;
        }
        long long step = direction == TOK_DOWNTO ? -1 : 1;
        // Every iteration becomes a copy of the body: a range past the
        // limit is refused before any copy is made.
        long long iterations = step > 0 ? right - left + 1 : left - right + 1;
        if (iterations > for_iteration_limit && !loop_sized_by_operands(n)) {
            node_dispose(body);
            node_dispose(blocks);
            vhdl_fatal(438, range);
        }
        for (long long v = left; step > 0 ? v <= right : v >= right; v += step) {
            set_parameter_value(parameter, v, n);
            bool end = (step > 0 && v >= INT_MAX) || (step < 0 && v <= INT_MIN);
            bool last = v == right || end;
            append(&blocks, &tail, iteration(&body, last, loop_label, (long)v, n));
            if (statics().meta_pending)
                break;
            if (end)
                break;
        }
        node_dispose(loop_parameter(n));
        set_loop_parameter(n, nullptr);
        node_dispose(loop_range(n));
        set_loop_range(n, nullptr);
    } else {
        // A loop of the most iterations takes one copy more when it tests
        // its exit first (a while loop): that copy must end it.
        for (long count = 0; !statics().meta_pending; count++) {
            if (count > iteration_limit) {
                node_dispose(body);
                node_dispose(blocks);
                // The loop has no range that ends it.
                vhdl_fatal(438, n);
            }
            append(&blocks, &tail, iteration(&body, false, loop_label, count, n));
        }
    }
    node_dispose(body);
    if (statics().meta_pending && loop_label && leave_label(statics().meta_pending) == loop_label)
        meta_clear_pending();
    meta_join_exits(loop_label, false, opened_before);
    meta_join_exits(loop_label, true, opened_before);
    if (!blocks)
        blocks = new_block(new_block_label(), nullptr, n);
    set_loop_body(n, blocks);
    return n;
}

vhdl_node_t *meta_dynamic_index(vhdl_node_t *n, vhdl_node_t *indexed)
{
    vhdl_node_t *target = assign_target(n);
    vhdl_node_t *value = assign_value(n);
    vhdl_node_t *prefix = indexed_prefix(indexed);
    vhdl_node_t *index = indexed_left(indexed);
    vhdl_symbol_t *array = type_symbol(prefix);
    vhdl_symbol_t *itype = type_index_subtype(array);
    // t := value; k := index; for j in the index range: if j = k then a(j) := t
    // (or a(j)(...) := t when the indexed element holds the part assigned).
    vhdl_node_t *t = new_typed_cond_variable(value);
    vhdl_node_t *k = new_typed_cond_variable(index);
    vhdl_node_t *first = meta_assignment(t, value, n);
    vhdl_node_t *second = meta_assignment(k, index, n);
    set_assign_value(n, nullptr);
    set_indexed_left(indexed, nullptr);
    std::string name = "$$INDEX" + std::to_string(front().unroll_block_counter);
    vhdl_symbol_t *j = meta_new_symbol(name.c_str(), KIND_LOOP_PARAMETER);
    set_object_type(j, itype);
    set_object_low(j, width_lobit(itype));
    set_object_high(j, width_lobit(itype) + width_type(itype) - 1);
    meta_set_static_class(j, KIND_CONSTANT);
    vhdl_node_t *element = target;
    set_indexed_left(indexed, reference_to(j, n));
    set_assign_target(n, nullptr);
    vhdl_node_t *guarded = meta_assignment(element, node_dup(t), n);
    vhdl_node_t *test = node_new_at(KIND_IF_STATEMENT, n);
    set_if_condition(test, meta_binary(TOK_EQ, reference_to(j, n), node_dup(k), std_type_boolean(), n));
    set_if_then_part(test, guarded);
    vhdl_node_t *loop = node_new_at(KIND_FOR_LOOP, n);
    set_loop_parameter(loop, reference_to(j, n));
    int direction = type_range_direction(itype) == TOK_DOWNTO ? TOK_DOWNTO : TOK_TO;
    vhdl_node_t *range = node_new_at(KIND_RANGE, n);
    set_range_left(range, type_bound(itype, direction == TOK_TO, n));
    set_range_direction(range, direction);
    set_range_right(range, type_bound(itype, direction != TOK_TO, n));
    set_loop_range(loop, range);
    set_loop_body(loop, test);
    set_loop_label_symbol(loop, new_block_label());
    node_dispose(n);
    first->link = second;
    second->link = loop;
    return meta_statements(first);
}

void meta_unroll_reset() { front().unroll_block_counter = 0; }
