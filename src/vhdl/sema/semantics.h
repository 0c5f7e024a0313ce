// Analysis operations that the grammar actions and the tree builders call:
// name lookup and design units, subprograms, declarations, processes,
// associations, type checks, widths. Their bodies live in the analysis
// files named for them (lookup.cpp, declarations.cpp, subprograms.cpp,
// processes.cpp, associations.cpp, typecheck.cpp, widths.cpp).
#ifndef TARNVEL_VHDL_SEMANTICS_H
#define TARNVEL_VHDL_SEMANTICS_H

#include "vhdl/ir/front_state.h"
#include "vhdl/ir/tree.h"

// Pseudo-types (never in a symbol table; compared by identity) and the
// standard types bound once package standard is loaded, all of the
// compile's front record.
inline vhdl_symbol_t *type_overload() { return &front().pseudo.overload; }
inline vhdl_symbol_t *type_dont_care() { return &front().pseudo.dont_care; }
inline vhdl_symbol_t *type_aggregate() { return &front().pseudo.aggregate; }
inline vhdl_symbol_t *type_array_agg() { return &front().pseudo.array_agg; }
inline vhdl_symbol_t *type_tc_fail() { return &front().pseudo.tc_fail; }
inline vhdl_symbol_t *type_universal_integer() { return &front().pseudo.universal_integer; }
inline vhdl_symbol_t *type_universal_real() { return &front().pseudo.universal_real; }
inline vhdl_symbol_t *&std_type_boolean() { return front().standard.boolean; }
inline vhdl_symbol_t *&std_type_bit() { return front().standard.bit; }
inline vhdl_symbol_t *&std_type_character() { return front().standard.character; }

// The statements of a process are analysed.
inline int &in_process() { return front().analysis.in_process; }

// An entry of a group template's class list.
struct group_entry_t {
    int entity_class;
    int box;
    group_entry_t *next;
};

// Name lookup, library clauses and design units.
vhdl_symbol_t *lookup_name(const char *name);
vhdl_symbol_t *lookup_name_no_use(const char *name);
type_list_t *lookup_overloads(const char *name, int kind);
vhdl_symbol_t *name_symbol(vhdl_node_t *node);
vhdl_symbol_t *declare_symbol(const char *name, int kind);
void library_clause(vhdl_node_t *names);
void begin_design_unit(const char *name, int kind, vhdl_node_t *entity_name);
void begin_package_body(const char *name);
void end_design_unit(const char *name, const char *end_name, vhdl_node_t *list1, vhdl_node_t *list2,
                     vhdl_node_t *list3, int is_architecture);
void end_architecture_declarations();
void use_clause(vhdl_node_t *name);
void begin_component(const char *name);
void end_component(const char *name, vhdl_node_t *generics, vhdl_node_t *ports, const char *end_name);
vhdl_node_t *begin_block_configuration(const char *name, vhdl_node_t *index);
void push_bound_entity_region(vhdl_node_t *binding);
void pop_bound_entity_region(vhdl_node_t *binding);
void check_unfinished_declarations(vhdl_scope_t *scope);

// Subprograms.
vhdl_node_t *node_new_interface(vhdl_node_t *identifiers, int object_class, int mode, vhdl_node_t *type_mark,
                                vhdl_node_t *constraint, vhdl_node_t *default_value, int signal_kind);
vhdl_node_t *define_routine(const char *name, vhdl_node_t *parameters, vhdl_node_t *return_type,
                            int is_function, int purity);
vhdl_node_t *end_routine_body(vhdl_node_t *specification, const char *end_designator,
                              vhdl_node_t *declarations, vhdl_node_t *statements, int closing_keyword);
vhdl_node_t *default_init_value(vhdl_symbol_t *type, const vhdl_node_t *position);

// Objects, types and subtypes.
vhdl_node_t *declare_objects(vhdl_node_t *identifiers, int kind, int mode, vhdl_node_t *subtype,
                             vhdl_node_t *initial, int signal_kind);
vhdl_node_t *declare_type(const char *name, vhdl_node_t *definition, int type_class, const char *end_name);
vhdl_node_t *subtype_declaration(const char *name, vhdl_node_t *subtype);
vhdl_node_t *subtype_indication(vhdl_node_t *resolution, vhdl_node_t *type_mark, vhdl_node_t *constraint);
vhdl_node_t *selected_name(vhdl_node_t *node);

// Type marks, aliases, attributes, groups.
vhdl_node_t *type_mark_range(vhdl_node_t *node);
vhdl_node_t *declare_alias(const char *name, vhdl_node_t *subtype, vhdl_node_t *aliased);
void declare_user_attribute(const char *name, vhdl_node_t *type_mark);
group_entry_t *group_entry_new(int entity_class, int box);
void declare_group_template(const char *name, group_entry_t *entries);
void declare_group(const char *name, vhdl_node_t *template_name, vhdl_node_t *constituents);
vhdl_node_t *entity_name_list(vhdl_node_t *names, int entity_class);
void attribute_specification(const char *attribute, vhdl_node_t *names, vhdl_node_t *value);

// Processes and concurrent statements.
void begin_process();
void set_process_label(const char *label);
void label_concurrent_statement(vhdl_node_t *statement, const char *label);
vhdl_node_t *new_labelled_statement(const char *label, vhdl_node_t *statement);
vhdl_node_t *relabel_statement(const char *label, vhdl_node_t *statement);
vhdl_node_t *node_new_process(vhdl_node_t *sensitivity, vhdl_node_t *declarations, vhdl_node_t *statements,
                              int kind, const char *end_label);
void check_passive(vhdl_node_t *statement);
vhdl_node_t *concurrent_conditional_assignment(vhdl_node_t *target, int guarded, vhdl_node_t *conditional,
                                               vhdl_node_t *waveform, vhdl_node_t *condition);
vhdl_node_t *concurrent_selected_assignment(vhdl_node_t *selector, vhdl_node_t *target, int guarded,
                                            vhdl_node_t *waveform, vhdl_node_t *choices, vhdl_node_t *more);
vhdl_node_t *procedure_call_statement(vhdl_node_t *name);
vhdl_node_t *node_new_assertion(vhdl_node_t *condition, vhdl_node_t *report, vhdl_node_t *severity);

// Associations, instances, indexed and attribute names, aggregates.
vhdl_node_t *new_instance(const char *label, vhdl_node_t *unit, vhdl_node_t *generic_map, vhdl_node_t *port_map);
vhdl_node_t *name_with_arguments(vhdl_node_t *name, vhdl_node_t *aggregate);
vhdl_node_t *attribute_name(vhdl_node_t *prefix, const char *attribute, vhdl_node_t *parameter);
vhdl_node_t *new_aggregate(vhdl_node_t *first, vhdl_node_t *rest);
vhdl_node_t *aggregate_elements(vhdl_node_t *aggregate, int unwrap);
vhdl_node_t *entity_aspect(vhdl_node_t *name, const char *architecture, int kind);
vhdl_node_t *discrete_range_of(vhdl_node_t *node);
vhdl_node_t *port_map_associations(vhdl_node_t *ports, vhdl_node_t *port_map, const vhdl_node_t *position,
                                   int flag);
vhdl_node_t *generic_map_associations(vhdl_node_t *generics, vhdl_node_t *generic_map, int flag);

// Static checks.
int check_no_unit_names(vhdl_node_t *tree);
int check_signal_target(vhdl_node_t *target);
int check_variable_target(vhdl_node_t *target);
void check_readable(vhdl_node_t *names);
void check_static_signal_names(vhdl_node_t *names);
void check_statement_placement(vhdl_node_t *statements, int mode, int *found);

// Types, widths and coercion.
type_list_t *type_check_expr(int collect, vhdl_node_t *expression);
type_list_t *type_list_drop_same_profile(type_list_t *list);
vhdl_symbol_t *type_symbol(vhdl_node_t *expression);
int type_coerce(vhdl_node_t *expression, vhdl_symbol_t *type);
int type_coerce(int collect, vhdl_node_t *expression, vhdl_symbol_t *type);
// Call and operator resolution, called from type checking.
type_list_t *resolve_call(vhdl_node_t *call, vhdl_symbol_t *context, int report);
type_list_t *resolve_operator(vhdl_node_t *node, type_list_t *left, type_list_t *right);
type_list_t *concat_range(vhdl_symbol_t *left, vhdl_symbol_t *right, const vhdl_node_t *position);
// The checks that follow a clean type check of a list.
void type_usage_check(vhdl_node_t *tree, int target);
int width_type(vhdl_symbol_t *type);
int width_lobit(vhdl_symbol_t *type);
vhdl_node_t *width_var_init(vhdl_symbol_t *type);

// Observer of finished design units, for tools and tests that look at the
// trees the parser built (called before the unit's lists are stored).
typedef void (*design_unit_observer_t)(const char *name, int kind, vhdl_node_t *list1, vhdl_node_t *list2,
                                       vhdl_node_t *list3);
extern design_unit_observer_t design_unit_observer;

#endif
