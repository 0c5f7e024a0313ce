// Bit-level evaluation of lowered trees, the predefined attributes, default
// initial values and aggregates.
//
// A value at bit level is a chain of nodes through their next word, least
// significant bit first. Elements:
// - Constant: w1 type, w2 value word (32 bits, kept sign-extended), w3 high
//   bit (bits - 1, at most 31), w5 first half a flag (0 plain; 2100 and 2101
//   metalogic; 1 a don't-care place of a one-hot pattern; 1112 and 1113 the
//   edge marks of 'stable and 'event).
// - STATE: w1 symbol, w2 high bit, w3 low bit, w4 version record.
// - NOT with its operand in w1; AND, OR, NAND, NOR, XOR, XNOR with two
//   one-bit operands in w1 and w2; ANDR and ORR with an operand chain in w1.
// - static_value: a value that does not exist (a null slice or array); w3
//   holds the type it stands for.
// An index_layout (w4 of an array_index) holds the element width (w1; 0 is
// taken as 1, the indices then being bit numbers), the lowest and highest
// index code (w2, w3) and the one-hot mark 1004 (w4).
#ifndef TARNVEL_VHDL_EVALUATE_H
#define TARNVEL_VHDL_EVALUATE_H

#include <vector>
#include "vhdl/ir/tree.h"

// The flag words of constants.
enum {
    CONST_FLAG_ONE_HOT_DC = 1,
    CONST_FLAG_STABLE = 1112,
    CONST_FLAG_EVENT = 1113,
    CONST_FLAG_METALOGIC = 2100,
    CONST_FLAG_DONT_CARE = 2101,
    ONE_HOT_MARK = 1004,
};

// The defining statement of a version record (the elaborator's); null
// while nothing versions process bodies, which turns the process-mode
// rules that look at definitions off.
extern vhdl_node_t *(*eval_version_definition)(void *version);

// Rewrites a tree (with its next and link chains) to bit level; the tree is
// consumed. Null gives null.
vhdl_node_t *eval(vhdl_node_t *tree);
// A chain expanded into single bits (consumed).
vhdl_node_t *bitblast(vhdl_node_t *node);
// The nodes of a list as a vector, the chain cut apart.
std::vector<vhdl_node_t *> split_bits(vhdl_node_t *list);
// A list of plain constant bits packed into constants of at most 32 bits;
// other lists unchanged.
vhdl_node_t *pack_const_bits(vhdl_node_t *list);
// The number of bits bitblast makes of a list.
long bitblast_length(const vhdl_node_t *list);
// The list (consumed) with bits low .. low + width - 1 (counted from the
// first) replaced by the bits of value (consumed), zeros where value is
// shorter: the same bits as blasting the list and replacing them, with
// plain constant elements outside the range left whole when the list is all
// plain constants. The list holds low + width bits at least.
vhdl_node_t *splice_bits(vhdl_node_t *list, long low, long width, vhdl_node_t *value, const vhdl_node_t *at);
// Sum of bit_i * 2^i over the list (the first 32 bits).
int bits_value(const vhdl_node_t *list);
// The text of a static string value (new string; "" without a constant).
char *bits_to_string(const vhdl_node_t *tree);
vhdl_node_t *node_logic_not(vhdl_node_t *bit);
vhdl_node_t *bits_not(vhdl_node_t *list);
// Bitwise AND, OR, NAND, NOR, XOR or XNOR of two lists (all consumed).
vhdl_node_t *bits_logic_op(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right);
// ANDR or ORR over an operand list (both consumed).
vhdl_node_t *bits_reduce(vhdl_node_t *reduction, vhdl_node_t *operand);
// <=, <, >=, > of two constant bit lists (all consumed): one bit.
vhdl_node_t *bits_compare(vhdl_node_t *relation, vhdl_node_t *left, vhdl_node_t *right);
// Folds an operator over constants into the left constant, which is
// returned; the operator and the other operands are disposed.
vhdl_node_t *Constant_prop(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right, vhdl_node_t *third);
// A constant of a floating type holds its value rounded toward zero in its
// value word. A value computed with a fraction (a real function's result, a
// quotient) also keeps its exact value, in words 7 and 8, for as long as the
// value word still holds that value rounded.
bool const_is_real(const vhdl_node_t *n);
double const_real_value(const vhdl_node_t *n);
// Makes n a real constant of value x; a value beyond the 32-bit range is
// message 420 or 421 about `what` at `at`, and the value is clamped.
void set_const_real(vhdl_node_t *n, double x, const char *what, const vhdl_node_t *at);
// The value of a real function of the built-in math_real package (by name)
// at the arguments; false for a name it has none of. A result outside the
// function's domain is NaN.
bool real_function_value(const char *name, const double *args, int count, double *result);
// The list cut into elements of element_high + 1 bits in reverse order.
vhdl_node_t *reverse_elements(vhdl_node_t *list, int element_high);
// Number of bits of a list; the element at which the running count equals
// index, the last element and whether all elements are plain constants.
int bits_count(const vhdl_node_t *list, int index, int *all_constant, vhdl_node_t **at_index, vhdl_node_t **last);
bool is_foldable_operator(int kind);
bool is_metalogic_const(const vhdl_node_t *node);
bool node_same_bit(const vhdl_node_t *a, const vhdl_node_t *b);

// Predefined attributes (the attribute node: w1 prefix, w2 parameter, w4
// attribute code); the value replaces the parameter in w2.
void eval_attribute(vhdl_node_t *attribute);
// The symbol and the type an attribute's prefix names (a type mark, an
// object, or an evaluated T'base); null when unknown.
vhdl_symbol_t *attribute_prefix_symbol(vhdl_node_t *prefix);
vhdl_symbol_t *attribute_prefix_type(vhdl_node_t *prefix);
// A new attribute node T'left.
vhdl_node_t *default_left_attribute(vhdl_symbol_t *type);
// The elements of an aggregate in order (lowest position or index first);
// with `each`, every node of the chain is what `each` made of it, called in
// order once every element is known to have a value.
vhdl_node_t *eval_aggregate(vhdl_node_t *aggregate, vhdl_node_t *(*each)(vhdl_node_t *) = nullptr);
void aggregate_encoded_choices(vhdl_node_t *aggregate);
// A copy of the value of a user attribute of that name (and type), or null.
vhdl_node_t *attribute_value(attribute_cell_t *cells, const char *name, vhdl_symbol_t *type);
// Whether a user attribute of that name is given, and whether its value is true.
bool has_attribute(attribute_cell_t *cells, const char *name);
bool attribute_true(attribute_cell_t *cells, const char *name);
// A packed constant of type string holding the text.
vhdl_node_t *string_constant(const char *text, const vhdl_node_t *location);
vhdl_node_t *image_text(vhdl_symbol_t *type, long value, const vhdl_node_t *location, int *length);
vhdl_node_t *value_of_text(vhdl_symbol_t *type, vhdl_node_t *parameter);
vhdl_node_t *instance_path_text(vhdl_symbol_t *prefix, int code, const vhdl_node_t *location, int *length);
void fix_anonymous_length(vhdl_symbol_t *type, int length);
// 'image, 'path_name, 'instance_name and 'simple_name.
bool is_text_attribute_node(const vhdl_node_t *n);
// The text a copy of such an attribute evaluates to, and its length in
// characters; the attribute itself is left as it is.
vhdl_node_t *eval_text_attribute(const vhdl_node_t *attribute, long *length);

#endif
