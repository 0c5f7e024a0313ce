// The small predicates over types and trees that analysis and elaboration
// share.
#include "vhdl/sema/predicates.h"

#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"

// Answers questions about types, ranges and names by following their trees, and turns a comparison
// into a constant in place. The type test recurses through record elements, array index subtypes
// and array elements until a scalar's own unconstrained mark decides. The range and name tests
// answer false or null when the tree is not of a form they can read.
bool is_uncons(vhdl_symbol_t *type)
{
    if (!type || type->kind != KIND_TYPE)
        vhdl_internal("is_uncons() not a type", nullptr);
    switch ((int)type_class_code(type)) {
    case CLASS_RECORD: {
        struct walk_t {
            bool found;
        } w{false};
        symbol_table_foreach(
            type_record_scope(type),
            [](char *, vhdl_symbol_t *e, void *arg) {
                walk_t *w = static_cast<walk_t *>(arg);
                if (!w->found && e->kind == KIND_RECORD_ELEMENT && object_type(e) && is_uncons(object_type(e)))
                    w->found = true;
                return 0;
            },
            &w);
        return w.found;
    }
    case CLASS_ARRAY:
        if (type == type_array_agg())
            return false;
        return (type_index_subtype(type) && is_uncons(type_index_subtype(type))) || (type_element(type) && is_uncons(type_element(type)));
    case CLASS_ENUMERATED: case CLASS_PHYSICAL: case CLASS_INTEGER: case CLASS_FLOATING:
        return type_unconstrained(type) != 0;
    default:
        return false;
    }
}

bool const_range_is_null(const vhdl_node_t *left, int direction, const vhdl_node_t *right)
{
    // False covers both a range with elements and one whose bounds are not plain constants, so it
    // does not prove the range is non-empty.
    if (!left || !right || left->kind != KIND_CONSTANT_NODE || right->kind != KIND_CONSTANT_NODE || left->next ||
        right->next)
        return false;
    long l = (long)const_node_bits(left), r = (long)const_node_bits(right);
    // 5 to 3 is null since 3 < 5, and 3 downto 5 is null since 3 < 5; equal bounds hold one
    // element.
    return direction == TOK_TO ? r < l : l < r;
}

vhdl_symbol_t *static_object_symbol(vhdl_node_t *node)
{
    while (node) {
        switch (node->kind) {
        case KIND_STATE: {
            vhdl_symbol_t *s = state_symbol(node);
            return s && object_constant_class(s) == KIND_CONSTANT ? s : nullptr;
        }
        case KIND_ARRAY_INDEX: case KIND_SELECTED_NAME: case KIND_SLICE_NAME: case KIND_REVERSE:
            node = name_prefix(node);
            break;
        case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
            node = conversion_operand(node);
            break;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

void node_set_bool_const(vhdl_node_t *node, int value)
{
    // The operands go first, while the node still has its binary layout; the wipe below then keeps
    // old words from being read as constant fields.
    node_dispose(binary_left(node));
    node_dispose(binary_right(node));
    binary_left_slot(node) = binary_right_slot(node) = nullptr;
    node->kind = KIND_CONSTANT_NODE;
    for (int i = 1; i <= 8; i++)
        node_w(node, i).v = 0;
    set_const_node_type(node, std_type_boolean());
    set_const_node_bits(node, value ? 1 : 0);
    set_const_node_high(node, 0);
}
