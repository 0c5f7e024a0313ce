// Analysis operations whose full checks are not written yet. Each one does
// the least that lets a legal design parse: it keeps the scope stack in
// balance, declares what the builders look up again (units, labels,
// subprogram return labels, components, objects, types and their units and
// literals), builds plain trees, and otherwise answers "ok". Every function
// here is marked NOT YET CHECKING; the analysis files replace them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/compile_exit.h"
#include "vhdl/lexer.h"
#include "vhdl/messages.h"
#include "vhdl/parser.h"
#include "vhdl/semantics.h"

namespace {

vhdl_symbol_t make_pseudo(const char *name, int type_class)
{
    vhdl_symbol_t s{};
    s.kind = KIND_TYPE;
    s.name = const_cast<char *>(name);
    s.w[0].v = type_class;
    return s;
}

vhdl_symbol_t pseudo_overload = make_pseudo("_overload", 0);
vhdl_symbol_t pseudo_dont_care = make_pseudo("_dont_care", 0);
vhdl_symbol_t pseudo_aggregate = make_pseudo("_aggregate", 0);
vhdl_symbol_t pseudo_array_agg = make_pseudo("_array_agg", CLASS_ARRAY);
vhdl_symbol_t pseudo_tc_fail = make_pseudo("_tc_fail", 0);
vhdl_symbol_t pseudo_universal_integer = make_pseudo("_universal_integer", CLASS_INTEGER);
vhdl_symbol_t pseudo_universal_real = make_pseudo("_universal_real", CLASS_FLOATING);

struct pseudo_init_t {
    pseudo_init_t()
    {
        vhdl_symbol_t *all[] = {&pseudo_overload, &pseudo_dont_care, &pseudo_aggregate, &pseudo_array_agg,
                                &pseudo_tc_fail, &pseudo_universal_integer, &pseudo_universal_real};
        for (vhdl_symbol_t *s : all)
            sym_w(s, 8).s = s;
        for (vhdl_symbol_t *s : {&pseudo_universal_integer, &pseudo_universal_real}) {
            sym_w(s, 4).v = word_set_half(0, 0, TOK_TO);
            sym_w(s, 5).v = -2147483647;
            sym_w(s, 6).v = 2147483647;
        }
        sym_w(&pseudo_array_agg, 3).s = &pseudo_universal_integer;
    }
} pseudo_init;

// The library region that units are declared in while no library loading
// exists yet.
vhdl_scope_t *library_region;
vhdl_scope_t *library_scope()
{
    if (!library_region)
        library_region = symbol_table_create();
    return library_region;
}

// Kind of each unit whose region is open, and whether a package body has
// its package region pushed below the body's.
struct open_unit_t {
    int kind;
    bool package_body;
};
std::vector<open_unit_t> open_units;

char *pending_process_label;
int generated_name_counter;

void push_existing(vhdl_scope_t *scope)
{
    if (scope_depth + 1 >= SCOPE_STACK_SIZE)
        vhdl_internal("scope stack overflow", lex_position());
    scope_depth++;
    scope_stack[scope_depth] = scope;
}

vhdl_symbol_t *follow_use_alias(vhdl_symbol_t *s)
{
    for (int guard = 0; s && s->kind == KIND_USE_ALIAS && guard < 100; guard++)
        s = sym_w(s, 1).s;
    return s;
}

vhdl_symbol_t *search_use_list(use_list_cell_t *list, const char *name)
{
    for (; list; list = list->next)
        if (list->scope)
            if (vhdl_symbol_t *s = symbol_lookup(list->scope, name, 0))
                return s;
    return nullptr;
}

vhdl_symbol_t *type_of_mark(vhdl_node_t *mark)
{
    vhdl_symbol_t *s = mark ? name_symbol(mark) : nullptr;
    return (s && s->kind == KIND_TYPE) ? s : nullptr;
}

} // namespace

vhdl_symbol_t *type_overload = &pseudo_overload;
vhdl_symbol_t *type_dont_care = &pseudo_dont_care;
vhdl_symbol_t *type_aggregate = &pseudo_aggregate;
vhdl_symbol_t *type_array_agg = &pseudo_array_agg;
vhdl_symbol_t *type_tc_fail = &pseudo_tc_fail;
vhdl_symbol_t *type_universal_integer = &pseudo_universal_integer;
vhdl_symbol_t *type_universal_real = &pseudo_universal_real;
vhdl_symbol_t *std_type_boolean;
vhdl_symbol_t *std_type_bit;
vhdl_symbol_t *std_type_character;
int in_process;
design_unit_observer_t design_unit_observer;

// ---------------------------------------------------------------------------
// Name lookup and design units (NOT YET CHECKING: no "work" library, no
// library loading, no use-clause visibility)
// ---------------------------------------------------------------------------

vhdl_symbol_t *lookup_name(const char *name)
{
    for (int d = scope_depth; d >= 0; d--) {
        if (d == 1)
            if (vhdl_symbol_t *s = search_use_list(context_use_list, name))
                return follow_use_alias(s);
        vhdl_scope_t *scope = scope_stack[d];
        if (!scope)
            continue;
        if (vhdl_symbol_t *s = symbol_lookup(scope, name, 0))
            return follow_use_alias(s);
        if (vhdl_symbol_t *s = search_use_list(scope->use_list, name))
            return follow_use_alias(s);
    }
    return nullptr;
}

vhdl_symbol_t *lookup_name_no_use(const char *name)
{
    for (int d = scope_depth; d >= 0; d--) {
        vhdl_scope_t *scope = scope_stack[d];
        if (!scope)
            continue;
        if (vhdl_symbol_t *s = symbol_lookup(scope, name, 0))
            return follow_use_alias(s);
    }
    return nullptr;
}

// NOT YET CHECKING: no overloads through use clauses.
type_list_t *lookup_overloads(const char *, int) { return nullptr; }

vhdl_symbol_t *name_symbol(vhdl_node_t *node)
{
    for (int guard = 0; node && guard < 100000; guard++) {
        switch (node->kind) {
        case KIND_STATE: case KIND_ALIAS: case KIND_ENTITY_ASPECT: case KIND_INSTANCE: case KIND_DECLARATION:
        case KIND_GROUP_TEMPLATE: case KIND_GROUP: case KIND_TYPE: case KIND_LABEL:
            return node_w(node, 1).s;
        case KIND_FCALL: case KIND_SPECIFICATION:
            return node_w(node, 2).s;
        case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
            node = node_w(node, 1).n;
            continue;
        case KIND_SELECTED_NAME: {
            vhdl_node_t *suffix = node_w(node, 2).n;
            node = (suffix && suffix->kind == KIND_ALL_SUFFIX) ? node_w(node, 1).n : suffix;
            continue;
        }
        case KIND_ARRAY_INDEX: case KIND_REVERSE:
            node = node_w(node, 1).n;
            continue;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

vhdl_symbol_t *declare_symbol(const char *name, int kind)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind != KIND_UNDECLARED_SYMBOL) {
        bool deferred = s->kind == KIND_CONSTANT && kind == KIND_CONSTANT && !sym_w(s, 6).n;
        if (!deferred)
            vhdl_fatal_s(115, name, lex_position()); // the full check names the old kind too
    }
    s->kind = kind;
    return s;
}

// NOT YET CHECKING: libraries are not loaded.
void library_clause(vhdl_node_t *names) { node_dispose(names); }

void begin_design_unit(const char *name, int kind, vhdl_node_t *entity_name)
{
    vhdl_scope_t *library = library_scope();
    if (kind == KIND_ENTITY || kind == KIND_PACKAGE) {
        vhdl_symbol_t *s = symbol_lookup(library, name, 1);
        s->kind = kind;
        scope_push();
        if (kind == KIND_ENTITY)
            sym_w(s, 5).sc = current_scope();
        else
            sym_w(s, 1).sc = current_scope();
    } else {
        vhdl_symbol_t *entity = entity_name ? symbol_lookup(library, node_name(entity_name), 0) : nullptr;
        if (entity && entity->kind != KIND_ENTITY)
            entity = nullptr;
        if (!entity)
            vhdl_error_s(107, entity_name ? node_name(entity_name) : "", entity_name);
        if (kind == KIND_ARCHITECTURE) {
            vhdl_symbol_t *arch = entity ? symbol_lookup(sym_w(entity, 5).sc, name, 1) : nullptr;
            scope_push();
            if (arch) {
                arch->kind = KIND_ARCHITECTURE;
                sym_w(arch, 3).sc = current_scope();
                use_list_append(sym_w(entity, 5).sc);
                entity_names_first = 1;
            }
        } else {
            vhdl_symbol_t *config = symbol_lookup(library, name, 1);
            config->kind = KIND_CONFIGURATION;
            if (entity) {
                sym_w(config, 3).s = entity;
                push_existing(sym_w(entity, 5).sc);
            } else {
                scope_push();
            }
        }
    }
    node_dispose(entity_name);
    open_units.push_back({kind, false});
}

void begin_package_body(const char *name)
{
    vhdl_symbol_t *package = symbol_lookup(library_scope(), name, 0);
    if (!package || package->kind != KIND_PACKAGE)
        vhdl_fatal(193, lex_position());
    push_existing(sym_w(package, 1).sc);
    scope_push();
    sym_w(package, 2).sc = current_scope();
    open_units.push_back({KIND_PACKAGE, true});
}

void end_design_unit(const char *name, const char *end_name, vhdl_node_t *list1, vhdl_node_t *list2,
                     vhdl_node_t *list3, int)
{
    if (!name)
        vhdl_internal("missing lib unit name", lex_position());
    open_unit_t unit = {0, false};
    if (!open_units.empty()) {
        unit = open_units.back();
        open_units.pop_back();
    }
    if (unit.package_body)
        scope_pop();
    scope_pop();
    if (end_name && ident_compare(name, end_name) != 0)
        vhdl_error_ss(116, token_name(unit.kind), token_name(unit.kind), lex_position());
    if (design_unit_observer)
        design_unit_observer(name, unit.kind, list1, list2, list3);
    node_dispose(list1);
    node_dispose(list2);
    node_dispose(list3);
}

void end_architecture_declarations() { entity_names_first = 0; }

// NOT YET CHECKING: nothing is made visible.
void use_clause(vhdl_node_t *) {}

void begin_component(const char *name)
{
    vhdl_symbol_t *s = declare_symbol(name, KIND_COMPONENT);
    scope_push();
    sym_w(s, 4).sc = current_scope();
}

void end_component(const char *name, vhdl_node_t *generics, vhdl_node_t *ports, const char *end_name)
{
    if (end_name && ident_compare(name, end_name) != 0)
        vhdl_error_ss(116, "Component", "Component", lex_position());
    scope_pop();
    vhdl_symbol_t *s = symbol_lookup(current_scope(), name, 0);
    if (s && s->kind == KIND_COMPONENT) {
        sym_w(s, 1).n = ports;
        sym_w(s, 2).n = generics;
    } else {
        node_dispose(ports);
        node_dispose(generics);
    }
}

vhdl_node_t *begin_block_configuration(const char *name, vhdl_node_t *index)
{
    node_dispose(index);
    vhdl_symbol_t *s = symbol_lookup(current_scope(), name, 0);
    if (!s) {
        vhdl_error_s(203, name, lex_position());
        return node_new_undefined(name);
    }
    if (s->kind == KIND_LABEL && (sym_w(s, 3).v == KIND_BLOCK || sym_w(s, 3).v == KIND_FOR_LOOP)) {
        if (!sym_w(s, 1).sc)
            vhdl_internal("missing label locals", lex_position());
        push_existing(sym_w(s, 1).sc);
        return node_from_symbol(s);
    }
    if (s->kind == KIND_ARCHITECTURE) {
        push_existing(sym_w(s, 3).sc);
        return node_new_reference(s);
    }
    vhdl_error(106, lex_position());
    return nullptr;
}

void push_bound_entity_region(vhdl_node_t *binding)
{
    vhdl_symbol_t *entity = binding && binding->kind == KIND_ENTITY_ASPECT ? node_w(binding, 1).s : nullptr;
    if (entity && entity->kind == KIND_ENTITY)
        push_existing(sym_w(entity, 5).sc);
}

void pop_bound_entity_region(vhdl_node_t *binding)
{
    vhdl_symbol_t *entity = binding && binding->kind == KIND_ENTITY_ASPECT ? node_w(binding, 1).s : nullptr;
    if (entity && entity->kind == KIND_ENTITY)
        scope_pop();
}

// NOT YET CHECKING: messages 175 and 176.
void check_unfinished_declarations(vhdl_scope_t *) {}

// ---------------------------------------------------------------------------
// Subprograms (NOT YET CHECKING: no signatures, parameters not declared)
// ---------------------------------------------------------------------------

vhdl_node_t *node_new_interface(vhdl_node_t *identifiers, int object_class, int mode, vhdl_node_t *type_mark,
                                vhdl_node_t *constraint, vhdl_node_t *default_value, int signal_kind)
{
    vhdl_node_t *n = node_new_at(KIND_INTERFACE_ELEMENT, identifiers);
    node_w(n, 1).v = object_class;
    node_w(n, 2).n = identifiers;
    node_w(n, 3).v = mode;
    node_w(n, 4).n = type_mark;
    node_w(n, 5).n = constraint;
    node_w(n, 6).v = signal_kind;
    node_w(n, 7).n = default_value;
    return n;
}

vhdl_node_t *define_routine(const char *name, vhdl_node_t *parameters, vhdl_node_t *return_type,
                            int is_function, int purity)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind != KIND_UNDECLARED_SYMBOL) {
        char generated[600];
        snprintf(generated, sizeof generated, "$$%d$%.500s", ++generated_name_counter, name);
        vhdl_symbol_t *overload = symbol_lookup(current_scope(), generated, 1);
        overload->homonym = s->kind == KIND_SUBPROGRAM ? s->homonym : nullptr;
        if (s->kind == KIND_SUBPROGRAM)
            s->homonym = overload;
        s = overload;
    }
    s->kind = KIND_SUBPROGRAM;
    sym_w(s, 6).v = word_set_half(0, 0, is_function ? 1 : 0);
    sym_w(s, 7).v = purity;
    scope_push();
    sym_w(s, 2).sc = current_scope();
    sym_w(s, 3).n = parameters;
    if (is_function) {
        std::string result = std::string("$") + name;
        vhdl_symbol_t *var = symbol_lookup(current_scope(), result.c_str(), 1);
        var->kind = KIND_VARIABLE;
        sym_w(var, 3).v = word_set_half(0, 1, MODE_RESULT);
        sym_w(var, 8).s = type_of_mark(return_type);
    }
    node_dispose(return_type);
    std::string label = std::string("_LABEL:") + s->name;
    vhdl_symbol_t *l = symbol_lookup(current_scope(), label.c_str(), 1);
    l->kind = KIND_LABEL;
    sym_w(l, 3).v = KIND_LEAVE;
    vhdl_symbol_t *pointer = symbol_lookup(current_scope(), "_return_pointer", 1);
    pointer->kind = KIND_ALIAS;
    sym_w(pointer, 1).s = s;
    vhdl_node_t *decl = node_new_at(KIND_DECLARATION, nullptr);
    node_w(decl, 1).s = s;
    return decl;
}

vhdl_node_t *end_routine_body(vhdl_node_t *specification, const char *, vhdl_node_t *declarations,
                              vhdl_node_t *statements, int)
{
    check_statement_placement(statements, 0, nullptr);
    vhdl_symbol_t *s = specification ? node_w(specification, 1).s : nullptr;
    if (s && s->kind == KIND_SUBPROGRAM) {
        vhdl_node_t *label = node_new_at(KIND_LABEL, nullptr);
        node_w(label, 2).n = node_append(declarations, statements);
        node_dispose(sym_w(s, 1).n);
        sym_w(s, 1).n = label;
    } else {
        node_dispose(declarations);
        node_dispose(statements);
    }
    scope_pop();
    return specification;
}

// NOT YET CHECKING: no T'_init defaults.
vhdl_node_t *default_init_value(vhdl_symbol_t *, const vhdl_node_t *) { return nullptr; }

// ---------------------------------------------------------------------------
// Objects, types and subtypes (NOT YET CHECKING: no types of objects
// beyond the mark, no constraints, no anonymous subtypes)
// ---------------------------------------------------------------------------

vhdl_node_t *declare_objects(vhdl_node_t *identifiers, int kind, int mode, vhdl_node_t *subtype,
                             vhdl_node_t *initial, int signal_kind)
{
    vhdl_symbol_t *type = type_of_mark(subtype);
    vhdl_node_t *result = nullptr;
    for (vhdl_node_t *id = identifiers; id; id = id->link) {
        const char *name = node_name(id);
        vhdl_symbol_t *s = current_scope_symbol(name);
        if (s->kind == KIND_UNDECLARED_SYMBOL || kind == KIND_RECORD_ELEMENT)
            s->kind = kind;
        sym_w(s, 3).v = word_set_half(word_set_half(0, 0, signal_kind), 1, mode);
        sym_w(s, 8).s = type;
        vhdl_node_t *value = id == identifiers ? initial : node_dup(initial);
        result = node_append(result, node_new_declaration(s, value, mode));
    }
    if (!identifiers)
        node_dispose(initial);
    node_dispose(identifiers);
    node_dispose(subtype);
    return result;
}

vhdl_node_t *declare_type(const char *name, vhdl_node_t *definition, int type_class, const char *)
{
    vhdl_symbol_t *type = current_scope_symbol(name);
    if (type->kind == KIND_UNDECLARED_SYMBOL)
        type->kind = KIND_TYPE;
    sym_w(type, 1).v = type_class;
    sym_w(type, 8).s = type;
    if (type_class == CLASS_ENUMERATED) {
        int position = 0;
        for (vhdl_node_t *lit = definition; lit; lit = lit->link, position++) {
            vhdl_symbol_t *s = current_scope_symbol(node_name(lit));
            if (s->kind == KIND_UNDECLARED_SYMBOL) {
                s->kind = KIND_ENUMERATION_LITERAL;
                s->position = position;
                sym_w(s, 8).s = type;
            }
        }
    } else if (type_class == CLASS_PHYSICAL) {
        for (vhdl_node_t *unit = definition ? definition->link : nullptr; unit; unit = unit->link) {
            vhdl_node_t *name_node = unit->kind == TOK_EQ ? node_w(unit, 1).n : nullptr;
            if (!name_node)
                continue;
            vhdl_symbol_t *s = current_scope_symbol(node_name(name_node));
            if (s->kind == KIND_UNDECLARED_SYMBOL) {
                s->kind = KIND_PHYSICAL_UNIT;
                sym_w(s, 1).s = type;
            }
        }
    } else if (type_class == CLASS_ARRAY && definition) {
        sym_w(type, 2).s = type_of_mark(node_w(definition, 2).n);
    }
    node_dispose(definition);
    return nullptr;
}

vhdl_node_t *subtype_declaration(const char *name, vhdl_node_t *subtype)
{
    vhdl_symbol_t *base = type_of_mark(subtype);
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL)
        s->kind = KIND_TYPE;
    if (base) {
        sym_w(s, 1).v = sym_w(base, 1).v;
        sym_w(s, 2).s = CLASS_ARRAY == sym_w(base, 1).v ? sym_w(base, 2).s : nullptr;
        sym_w(s, 8).s = base;
    } else {
        sym_w(s, 8).s = s;
    }
    node_dispose(subtype);
    return nullptr;
}

vhdl_node_t *subtype_indication(vhdl_node_t *resolution, vhdl_node_t *type_mark, vhdl_node_t *constraint)
{
    node_dispose(resolution);
    node_dispose(constraint);
    return type_mark;
}

vhdl_node_t *selected_name(vhdl_node_t *node) { return node; }

// ---------------------------------------------------------------------------
// Type marks, aliases, attributes, groups (NOT YET CHECKING)
// ---------------------------------------------------------------------------

vhdl_node_t *type_mark_range(vhdl_node_t *) { return nullptr; }

vhdl_node_t *declare_alias(const char *name, vhdl_node_t *subtype, vhdl_node_t *aliased)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL) {
        s->kind = KIND_ALIAS;
        sym_w(s, 2).n = aliased;
        sym_w(s, 3).s = type_of_mark(subtype);
    } else {
        node_dispose(aliased);
    }
    node_dispose(subtype);
    return nullptr;
}

void declare_user_attribute(const char *name, vhdl_node_t *type_mark)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL)
        s->kind = KIND_USER_ATTRIBUTE;
    sym_w(s, 1).s = type_of_mark(type_mark);
}

group_entry_t *group_entry_new(int entity_class, int box)
{
    group_entry_t *e = zalloc_n<group_entry_t>(1);
    e->entity_class = entity_class;
    e->box = box;
    return e;
}

void declare_group_template(const char *name, group_entry_t *entries)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL)
        s->kind = KIND_GROUP_TEMPLATE;
    while (entries) {
        group_entry_t *next = entries->next;
        free(entries);
        entries = next;
    }
}

void declare_group(const char *name, vhdl_node_t *template_name, vhdl_node_t *constituents)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL)
        s->kind = KIND_GROUP;
    node_dispose(template_name);
    node_dispose(constituents);
}

vhdl_node_t *entity_name_list(vhdl_node_t *names, int) { return names; }
void attribute_specification(const char *, vhdl_node_t *, vhdl_node_t *) {}

// ---------------------------------------------------------------------------
// Processes and concurrent statements (NOT YET CHECKING: sensitivity lists,
// waits, guards, targets)
// ---------------------------------------------------------------------------

void set_process_label(const char *label)
{
    free_if_set(pending_process_label);
    pending_process_label = label ? dup_string(label) : nullptr;
}

void begin_process()
{
    vhdl_symbol_t *label = nullptr;
    if (pending_process_label) {
        int saved = entity_names_first;
        if (!elaboration_started)
            entity_names_first = 1;
        label = declare_symbol(pending_process_label, KIND_LABEL);
        entity_names_first = saved;
        sym_w(label, 3).v = KIND_PROCESS;
    }
    scope_push();
    if (label)
        sym_w(label, 1).sc = current_scope();
    in_process = 1;
}

vhdl_node_t *node_new_process(vhdl_node_t *sensitivity, vhdl_node_t *declarations, vhdl_node_t *statements,
                              int kind, const char *end_label)
{
    if (end_label && (!pending_process_label || ident_compare(pending_process_label, end_label) != 0))
        vhdl_error_ss(134, "Process", "Process", lex_position());
    check_statement_placement(statements, 0, nullptr);
    check_statement_placement(statements, 1, nullptr);
    vhdl_node_t *n = node_new_at(KIND_PROCESS, nullptr);
    node_w(n, 1).n = node_append(declarations, statements);
    vhdl_node_t *label = node_new_at(KIND_LABEL, nullptr);
    if (pending_process_label)
        node_w(label, 1).s = lookup_name(pending_process_label);
    node_w(n, 2).n = label;
    node_w(n, 3).v = kind;
    node_w(n, 4).n = sensitivity;
    set_process_label(nullptr);
    return n;
}

void label_concurrent_statement(vhdl_node_t *, const char *) { in_process = 0; }

vhdl_node_t *new_labelled_statement(const char *, vhdl_node_t *statement)
{
    if (!statement)
        return nullptr;
    vhdl_node_t *n = node_new_at(KIND_PROCESS, statement);
    node_w(n, 1).n = statement;
    node_w(n, 2).n = node_new_at(KIND_LABEL, statement);
    node_w(n, 3).v = 2;
    return n;
}

vhdl_node_t *relabel_statement(const char *, vhdl_node_t *statement) { return statement; }
void check_passive(vhdl_node_t *) {}

namespace {
vhdl_node_t *process_of(vhdl_node_t *statement)
{
    if (!statement)
        return nullptr;
    vhdl_node_t *n = node_new_at(KIND_PROCESS, statement);
    node_w(n, 1).n = statement;
    node_w(n, 2).n = node_new_at(KIND_LABEL, statement);
    node_w(n, 3).v = 0;
    return n;
}
} // namespace

vhdl_node_t *concurrent_conditional_assignment(vhdl_node_t *target, int, vhdl_node_t *conditional,
                                               vhdl_node_t *waveform, vhdl_node_t *condition)
{
    vhdl_node_t *last = node_new_assignment(node_dup(target), waveform);
    if (condition)
        last = new_if_statement(condition, last, nullptr, nullptr);
    // Conditional waveforms: each (waveform AND condition) pair becomes an
    // IF whose else part is the rest, built from the back.
    std::vector<vhdl_node_t *> pairs;
    for (vhdl_node_t *p = conditional; p; p = p->link)
        pairs.push_back(p);
    for (size_t i = pairs.size(); i-- > 0;) {
        vhdl_node_t *p = pairs[i];
        vhdl_node_t *assign = node_new_assignment(node_dup(target), node_w(p, 1).n);
        last = new_if_statement(node_w(p, 2).n, assign, nullptr, last);
        node_w(p, 1).n = node_w(p, 2).n = nullptr;
    }
    node_dispose(conditional);
    node_dispose(target);
    return process_of(last);
}

vhdl_node_t *concurrent_selected_assignment(vhdl_node_t *selector, vhdl_node_t *target, int,
                                            vhdl_node_t *waveform, vhdl_node_t *choices, vhdl_node_t *more)
{
    vhdl_node_t *alternatives = new_case_alternative(choices, node_new_assignment(node_dup(target), waveform));
    for (vhdl_node_t *p = more; p; p = p->link) {
        vhdl_node_t *alt = new_case_alternative(node_w(p, 2).n, node_new_assignment(node_dup(target), node_w(p, 1).n));
        node_w(p, 1).n = node_w(p, 2).n = nullptr;
        alternatives = node_append(alternatives, alt);
    }
    node_dispose(more);
    return process_of(new_case_statement(selector, alternatives, target));
}

vhdl_node_t *procedure_call_statement(vhdl_node_t *name)
{
    if (name && name->kind == KIND_FCALL)
        node_w(name, 3).v = 1;
    return name;
}

vhdl_node_t *node_new_assertion(vhdl_node_t *condition, vhdl_node_t *report, vhdl_node_t *severity)
{
    vhdl_node_t *n = node_new_at(KIND_ASSERTION, nullptr);
    node_w(n, 5).v = condition ? 0 : 1;
    node_w(n, 1).n = condition ? condition : node_bool_const(0, n);
    node_w(n, 2).n = report;
    node_w(n, 3).n = severity;
    return n;
}

// ---------------------------------------------------------------------------
// Associations, instances, names and aggregates (NOT YET CHECKING)
// ---------------------------------------------------------------------------

vhdl_node_t *new_instance(const char *label, vhdl_node_t *unit, vhdl_node_t *generic_map, vhdl_node_t *port_map)
{
    vhdl_node_t *n = node_new_at(KIND_INSTANCE, nullptr);
    vhdl_symbol_t *s = name_symbol(unit);
    node_w(n, 1).s = s;
    node_w(n, 2).n = port_map;
    node_w(n, 3).n = generic_map;
    node_w(n, 4).n = node_new_undefined(label);
    if (unit && unit->kind == KIND_ENTITY_ASPECT)
        node_w(n, 5).n = unit;
    else
        node_dispose(unit);
    return n;
}

vhdl_node_t *name_with_arguments(vhdl_node_t *name, vhdl_node_t *aggregate)
{
    vhdl_node_t *arguments = aggregate;
    if (aggregate && aggregate->kind == KIND_AGGREGATE) {
        arguments = node_w(aggregate, 1).n;
        node_w(aggregate, 1).n = nullptr;
        node_dispose(aggregate);
    }
    if (name && name->kind == KIND_FCALL && !node_w(name, 1).n) {
        node_w(name, 1).n = arguments;
        return name;
    }
    vhdl_node_t *n = node_new_at(KIND_ARRAY_INDEX, name);
    node_w(n, 1).n = name;
    node_w(n, 2).n = arguments;
    return n;
}

vhdl_node_t *attribute_name(vhdl_node_t *prefix, const char *attribute, vhdl_node_t *parameter)
{
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, prefix);
    node_w(n, 1).n = prefix;
    node_w(n, 2).n = parameter;
    vhdl_symbol_t *code = symbol_lookup(attribute_name_scope, attribute, 0);
    node_w(n, 4).v = code ? code->kind : KIND_USER_ATTRIBUTE;
    return n;
}

vhdl_node_t *new_aggregate(vhdl_node_t *first, vhdl_node_t *rest)
{
    vhdl_node_t *n = node_new_at(KIND_AGGREGATE, first);
    node_w(n, 1).n = node_append(first, rest);
    return n;
}

vhdl_node_t *aggregate_elements(vhdl_node_t *aggregate, int)
{
    // A parenthesised expression stands for the expression itself.
    if (aggregate && aggregate->kind == KIND_AGGREGATE) {
        vhdl_node_t *only = node_w(aggregate, 1).n;
        if (only && !only->link && only->kind != TOK_ARROW && only->kind != KIND_RANGE) {
            node_w(aggregate, 1).n = nullptr;
            node_dispose(aggregate);
            return only;
        }
    }
    return aggregate;
}

vhdl_node_t *entity_aspect(vhdl_node_t *name, const char *, int kind)
{
    vhdl_node_t *n = node_new_at(KIND_ENTITY_ASPECT, name);
    vhdl_symbol_t *s = name_symbol(name);
    node_w(n, 1).s = (s && s->kind == (kind == KIND_ENTITY ? KIND_ENTITY : KIND_CONFIGURATION)) ? s : nullptr;
    node_dispose(name);
    return n;
}

vhdl_node_t *discrete_range_of(vhdl_node_t *node)
{
    // A type mark in a range position stands for its 'range.
    if (!node || node->kind == KIND_RANGE || node->kind == KIND_ATTRIBUTE)
        return node;
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, node);
    node_w(n, 1).n = node;
    node_w(n, 4).v = 2043;
    return n;
}

vhdl_node_t *port_map_associations(vhdl_node_t *, vhdl_node_t *port_map, const vhdl_node_t *, int) { return port_map; }
vhdl_node_t *generic_map_associations(vhdl_node_t *, vhdl_node_t *generic_map, int) { return generic_map; }

// ---------------------------------------------------------------------------
// Static checks (NOT YET CHECKING, except the statement placement walk)
// ---------------------------------------------------------------------------

int check_no_unit_names(vhdl_node_t *) { return 0; }
int check_signal_target(vhdl_node_t *) { return 1; }
int check_variable_target(vhdl_node_t *) { return 1; }
void check_readable(vhdl_node_t *) {}
void check_static_signal_names(vhdl_node_t *) {}

// ---------------------------------------------------------------------------
// Types and widths (NOT YET CHECKING)
// ---------------------------------------------------------------------------

type_list_t *type_check_expr(int, vhdl_node_t *) { return nullptr; }
type_list_t *type_list_drop_same_profile(type_list_t *list) { return list; }
vhdl_symbol_t *type_symbol(vhdl_node_t *) { return nullptr; }
int type_coerce(vhdl_node_t *, vhdl_symbol_t *) { return 0; }
int width_type(vhdl_symbol_t *) { return 1; }
int width_lobit(vhdl_symbol_t *) { return 0; }
vhdl_node_t *width_var_init(vhdl_symbol_t *) { return node_bit_const(0, nullptr); }

void semantics_reset()
{
    library_region = nullptr;
    open_units.clear();
    set_process_label(nullptr);
    generated_name_counter = 0;
    in_process = 0;
    std_type_boolean = std_type_bit = std_type_character = nullptr;
}
