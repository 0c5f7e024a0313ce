// Checks that need the types type checking has settled: operand lengths,
// constant indices against array bounds, scalar values against their
// subtypes, metalogic operands, attribute parameters at the ends of a type,
// aggregates, the choices of case statements and selected signal
// assignments, and signal parameters. Static sub-expressions are evaluated
// in place on the way; comparisons with metalogic values and the choices of
// encoded case statements are rewritten.
#ifndef TARNVEL_VHDL_USAGE_CHECKS_H
#define TARNVEL_VHDL_USAGE_CHECKS_H

#include "vhdl/sema/semantics.h"

// Forms of choice lists: the message variants they select.
enum { CHOICE_FORM_CASE = 0, CHOICE_FORM_SELECTED = 1, CHOICE_FORM_AGGREGATE = 2 };

// Walks a list; target is 1 where the tree is written (an assignment
// target, an out actual, a port map formal) and 0 where it is read.
void type_usage_check(vhdl_node_t *tree, int target);

// Message 254 when both widths are known and differ.
void check_operand_lengths(vhdl_symbol_t *a, vhdl_symbol_t *b, vhdl_node_t *node);
// Message 255 for a constant index outside the bounds of the indexed array;
// numbered gives the array subtype that numbers the elements where it is
// not the prefix's own (a conversion or an alias of other bounds, gone from
// the tree once lowered).
void check_index_in_range(vhdl_node_t *indexed, vhdl_node_t *index, vhdl_symbol_t *numbered = nullptr);
// Evaluates a static scalar value against its target type (message 271);
// returns the value, evaluated where it was static (the tree passed in is
// consumed).
vhdl_node_t *check_scalar_value(vhdl_node_t *value, vhdl_symbol_t *type, int mode);
// True when the tree holds a metalogic value; with any set, a don't-care
// mark counts too.
bool contains_metalogic(vhdl_node_t *tree, int any);

void check_array_aggregate(vhdl_node_t *aggregate);
void normalise_aggregate(vhdl_node_t *aggregate);
void check_aggregate_count(vhdl_node_t *aggregate, vhdl_symbol_t *index);
// Message 201, 200 or 263 (by form) for a constant choice outside low..high;
// false then.
bool check_choice_in_range(vhdl_node_t *choice, long low, long high, int form);

// Duplicate choices of case alternatives or aggregate associations.
void check_duplicate_choices(vhdl_node_t *alternatives, int form);
void report_duplicate_choice(vhdl_node_t *choice, int form, int line);

void check_case_choices_in_range(vhdl_node_t *case_statement, vhdl_symbol_t *type);
void expand_case_choices(vhdl_node_t *case_statement, vhdl_symbol_t *type);
void drop_metalogic_choices(vhdl_node_t *case_statement);


// Message 281 when a scalar subtype's range leaves its type's range.
void check_subtype_range(vhdl_symbol_t *subtype, vhdl_symbol_t *type, const vhdl_node_t *position);

#endif
