// Bit widths, bit ranges and static bounds of types and objects, and the
// bit codes of enumeration types that carry an encoding.
#ifndef TARNVEL_VHDL_WIDTHS_H
#define TARNVEL_VHDL_WIDTHS_H

#include "vhdl/sema/semantics.h"

// One code of an encoded enumeration type. The records of one type form a
// chain (last code first); the first record carries the type.
struct enum_encoding_t {
    vhdl_node_t *code;  // Constant bit nodes (owned), from the code's last character to its first
    int width;          // bits per code
    int position;       // the literal's position number
    int one_hot;        // one-hot code list
    vhdl_symbol_t *literal;
    vhdl_symbol_t *type; // on the first record only
    enum_encoding_t *next;
};


// With the index flag clear, the bit width of a scalar type; with it set,
// the number of elements the type spans as an array index (negative for a
// null range).
int width_scalar(vhdl_symbol_t *type, int index);
bool width_twos_comp(vhdl_symbol_t *type);
bool width_is_enum_enc(vhdl_symbol_t *type, int *width);
bool width_is_one_hot(vhdl_symbol_t *type);
// The code bits of an encoded value (the value node is consumed); the value
// itself when the type is not encoded.
vhdl_node_t *width_get_enum_enc(vhdl_symbol_t *type, vhdl_node_t *value);
// The encoding chain of a type (through its base types), or null.
enum_encoding_t *width_enum_encoding(vhdl_symbol_t *type);
// The position of the literal whose code an element read from a composite
// value holds (composite values hold the codes of their encoded elements),
// as a scalar constant or generic keeps it (the value is consumed); the
// value itself when it is no code, or when literals share its code.
vhdl_node_t *width_code_as_position(vhdl_node_t *value, vhdl_symbol_t *type);

int type_low(vhdl_symbol_t *type);
int type_high(vhdl_symbol_t *type);
int type_index_low(vhdl_symbol_t *type);
int type_index_high(vhdl_symbol_t *type);
bool type_range_is_null(vhdl_symbol_t *type);
void type_free_range_tree(vhdl_symbol_t *type);

// The integer value of a static expression (message 450, fatal, otherwise).
int static_int_value(vhdl_node_t *expression, int mode);
// Evaluates a scalar type's range tree into its bounds (message 281 when
// outside the base type's range).
void eval_type_range(vhdl_symbol_t *type, int mode);

// The integer value of a Constant, or of a chain of constant bits.
int const_int_value(vhdl_node_t *node);
// The number of bits before the first 1 of a one-hot value (consumed), as
// a universal integer Constant; null gives null.
vhdl_node_t *one_hot_position(vhdl_node_t *node);


// The role word of variables of an inlined subprogram body.
enum { MODE_INLINED_VARIABLE = 2097 };

// A new condition variable (as new_cond_variable) of the expression's type,
// with that type's bit range and default initial value.
vhdl_node_t *new_typed_cond_variable(vhdl_node_t *expression);
// The same with the given type instead of the expression's.
vhdl_node_t *new_cond_variable_of_type(vhdl_node_t *expression, vhdl_symbol_t *type);

// Fixes a declared object's bit range and initial value (lowered into the
// symbol; the declaration's assignment is used up), or evaluates a scalar
// type's range. With flag set, a variable or constant parameter is made
// non-static (objects of operator-instance connection lists).
void width_symbol(vhdl_node_t *declaration, int flag = 0);

// The most bits one object may hold: signals, ports and variables become
// logic bit by bit, constants and generics are values only.
enum : long { OBJECT_BIT_LIMIT = 1L << 20, VALUE_BIT_LIMIT = 1L << 24 };
// Ends the compile with message 420 at the declaration when an object of the
// kind and type would hold more bits than its limit; called before the
// object's value is built.
void check_object_width(int kind, const char *name, vhdl_symbol_t *type, const vhdl_node_t *where);

// Builds and installs the encodings of the named enumeration types from an
// ENUM_ENCODING text (messages 600 to 606 at the value or the name).
void parse_enum_encoding(vhdl_node_t *names, const char *text, const vhdl_node_t *at);

// Frees the encoding table with every chain in it.
void enum_encoding_table_free(hash_table_t *table);
void enum_encoding_free(enum_encoding_t *chain);

#endif
