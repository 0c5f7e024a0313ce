// Texts of expressions and instance paths for messages and names.
#include "vhdl/ir/expr_text.h"

#include <cstring>
#include <string>

#include "vhdl/ir/tree.h"

const char *path_tail(const char *name)
{
    const char *slash = std::strrchr(name, '/');
    const char *tail = slash ? slash + 1 : name;
    if (*tail == '*')
        ++tail;
    return tail;
}

namespace {

// Declared ahead because append_list and append_text call each other.
void append_text(std::string &out, const vhdl_node_t *n);

void append_list(std::string &out, const vhdl_node_t *n)
{
    // Only this loop follows link; append_text prints a single node and ignores its siblings.
    // Starting with first set puts commas between items only, and an empty list adds nothing.
    for (bool first = true; n; n = n->link, first = false) {
        if (!first)
            out += ", ";
        append_text(out, n);
    }
}

void append_text(std::string &out, const vhdl_node_t *n)
{
    // Optional children may be null and add nothing, so a null tree yields an empty string.
    if (!n)
        return;
    switch (n->kind) {
    case KIND_CONSTANT_NODE:
        // The cast to long makes the number print as signed decimal.
        out += std::to_string((long)const_node_bits(n));
        return;
    case KIND_STATE: case KIND_TYPE: case KIND_LABEL:
        out += named_symbol(n) ? named_symbol(n)->name : "?";
        return;
    case KIND_UNDEFINED: case KIND_OPERATOR_NAME:
        out += name_text(n) ? name_text(n) : "";
        return;
    case KIND_FCALL:
        out += call_callee(n) ? call_callee(n)->name : "?";
        // A call without actuals prints as the bare name, f rather than f().
        if (call_actuals(n)) {
            out += "(";
            append_list(out, call_actuals(n));
            out += ")";
        }
        return;
    case KIND_RANGE:
        append_text(out, range_left(n));
        out += " ";
        out += token_name((int)range_direction(n));
        out += " ";
        append_text(out, range_right(n));
        return;
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME:
        append_text(out, indexed_prefix(n));
        out += "(";
        append_list(out, indexed_left(n));
        if (indexed_right(n)) {
            out += " ";
            out += token_name(TOK_TO);
            out += " ";
            append_text(out, indexed_right(n));
        }
        out += ")";
        return;
    case KIND_INDEX: case KIND_AGGREGATE:
        out += "(";
        append_list(out, unary_operand(n));
        out += ")";
        return;
    case KIND_ATTRIBUTE:
        append_text(out, attr_prefix(n));
        out += "'";
        out += token_name((int)attr_code(n));
        if (attr_parameter(n)) {
            out += "(";
            append_text(out, attr_parameter(n));
            out += ")";
        }
        return;
    case KIND_SELECTED_NAME:
        append_text(out, selected_prefix(n));
        out += ".";
        // The ALL suffix is spelled out here, giving "p.all"; other suffixes recurse.
        if (selected_suffix(n) && selected_suffix(n)->kind == KIND_ALL_SUFFIX)
            out += "all";
        else
            append_text(out, selected_suffix(n));
        return;
    case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS:
        out += token_name(n->kind);
        out += " ";
        append_text(out, unary_operand(n));
        return;
    default:
        break;
    }
    // The range tests rely on the numeric order of the token and kind codes, so a code inserted
    // between two endpoints would be printed as a binary operator.
    if (n->kind == TOK_ARROW || n->kind == TOK_AMPERSAND || (n->kind >= TOK_POWER && n->kind <= TOK_SLASH) ||
        (n->kind >= TOK_SLL && n->kind <= TOK_ROR) || (n->kind >= KIND_AND && n->kind <= KIND_NOR) ||
        n->kind == KIND_XOR || n->kind == KIND_XNOR || n->kind == KIND_MOD || n->kind == KIND_REM ||
        n->kind == KIND_QUALIFIED_EXPRESSION || n->kind == KIND_TYPE_CONVERSION) {
        // Each binary node gets its own parentheses, so nesting shows without precedence rules: a
        // sum of a and the product of b and c prints as (a + (b * c)).
        out += "(";
        append_text(out, binary_left(n));
        out += " ";
        out += token_name(n->kind);
        out += " ";
        append_text(out, binary_right(n));
        out += ")";
        return;
    }
    // Other kinds show only their token name, without operands.
    out += token_name(n->kind);
}

} // namespace

char *expr_to_text(const vhdl_node_t *tree)
{
    std::string out;
    append_text(out, tree);
    // The buffer behind c_str() dies with out on return, hence the duplicate.
    return dup_string(out.c_str());
}
