// Static checks over trees: the walk with a predicate, assignment targets,
// readability, static signal names and the two kinds of static
// expressions. Each check reports its messages, or in quiet mode only
// answers (the is_ variants).
#ifndef TARNVEL_VHDL_STATIC_CHECKS_H
#define TARNVEL_VHDL_STATIC_CHECKS_H

#include "vhdl/sema/semantics.h"

// The static checks give no message.
inline int &quiet_checks() { return front().analysis.quiet_checks; }

typedef bool (*ir_predicate_t)(vhdl_node_t *node, void *arg);
// True when the predicate holds on some node of the list or its children.
bool ir_any(vhdl_node_t *tree, ir_predicate_t predicate, void *arg = nullptr);

bool is_signal_name(vhdl_node_t *node);
bool is_variable_name(vhdl_node_t *node);
bool contains_signal_assignment(vhdl_node_t *tree);
bool is_guarded_target(vhdl_node_t *target);
// True when the type has a non-static constraint.
bool static_type(vhdl_symbol_t *type);
bool check_locally_static(vhdl_node_t *expression);
bool is_locally_static(vhdl_node_t *expression);
bool check_elaboration_static(vhdl_node_t *expression);
bool static_indices(vhdl_node_t *tree);

#endif
