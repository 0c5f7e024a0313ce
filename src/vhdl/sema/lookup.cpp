// Visibility: name lookup through the scope stack and the use lists,
// declaring names, LIBRARY and USE clauses, and the regions that design
// units, components and configurations open and close.
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/flow_hooks.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/typecheck.h"

// Resolves names against a stack of regions, each holding its own symbols plus a use list of alias
// tables, and opens and closes those regions as units are analysed. A begin function declares the
// unit, leaves its region on the stack and hangs the unit's aliases and the pending context use
// list on it; end_design_unit checks, pops and stores the parsed lists in the symbol. USE clauses
// build a table of use aliases, which the lookups later follow to the real symbol. Begin and end
// calls must pair up, because they share the scope depth, the current library and the
// front().lookup fields. The observer below is optional and is called by end_design_unit when set.
design_unit_observer_t design_unit_observer;

namespace {

// The first cell that knows the name wins, so the order of the list decides between two tables
// with the same name. Cells without a scope are skipped. The result may be a use alias; callers
// follow it themselves.
vhdl_symbol_t *search_use_list(use_list_cell_t *list, const char *name)
{
    for (; list; list = list->next)
        if (list->scope)
            if (vhdl_symbol_t *s = symbol_lookup(list->scope, name, 0))
                return s;
    return nullptr;
}

// Returns the symbol table of the current library, creating it on first need, so callers can
// declare into it even when no unit has been entered yet.
vhdl_scope_t *library_region()
{
    // Without the driver's set-up (the front end driven on its own) units go
    // into a library work of the library-names region.
    if (!front().current_library) {
        // Entry 1 of the scope stack is preferred as the place for library names; the current
        // scope serves when that slot is empty.
        vhdl_scope_t *names = scope_stack()[1] ? scope_stack()[1] : current_scope();
        front().current_library = symbol_lookup(names, "work", 1);
        front().current_library->kind = KIND_LIBRARY;
    }
    if (!library_scope(front().current_library))
        set_library_scope(front().current_library, symbol_table_create());
    return library_scope(front().current_library);
}

// Enters a use alias of the name for the target in one scope.
void add_use_alias(vhdl_scope_t *scope, const char *name, vhdl_symbol_t *target)
{
    // The last argument 1 creates the symbol if it is absent. An entry that already exists under
    // this name in the scope is turned into the alias, so callers pass a scope in which that is
    // acceptable.
    vhdl_symbol_t *s = symbol_lookup(scope, name, 1);
    s->kind = KIND_USE_ALIAS;
    set_use_alias_target(s, target);
}

// Moves the context clause's use list behind the current region's own.
void take_context_use_list()
{
    // The list is detached before it is walked, so the context use list is already empty while the
    // cells are moved. The cells are freed, but the scopes they name live on in the region's use
    // list.
    use_list_cell_t *cell = context_use_list();
    context_use_list() = nullptr;
    while (cell) {
        use_list_cell_t *next = cell->next;
        use_list_append(cell->scope);
        std::free(cell);
        cell = next;
    }
}

// Units stand in the list in the order in which they were begun, and the list itself is made for
// the first of them.
void append_design_unit(vhdl_symbol_t *unit)
{
    if (!front().design_unit_list)
        front().design_unit_list = list_create();
    list_append(front().design_unit_list, node_new_reference(unit));
}

// The location of message 175: the parameter list, else the result
// declaration, else where the lexer is.
const vhdl_node_t *subprogram_location(vhdl_symbol_t *s)
{
    subprogram_build_body(s);
    if (subprogram_parameters(s))
        return subprogram_parameters(s);
    if (subprogram_result(s))
        return subprogram_result(s);
    return lex_position();
}

// Table visitor for the end of a unit: 175 is for a subprogram declared without a body, 176 for a
// constant still in deferred mode. Names starting with '!' are exempt from 175.
int check_unfinished_entry(char *, vhdl_symbol_t *s, void *)
{
    if (s->kind == KIND_SUBPROGRAM && !subprogram_has_body(s) && s->name[0] != '!')
        report_numbered_error_s(0, 175, plain_symbol_name(s->name), subprogram_location(s));
    else if (s->kind == KIND_CONSTANT && object_mode(s) == MODE_DEFERRED_CONSTANT)
        report_numbered_error_s(0, 176, s->name, lex_position());
    return 0;
}

// Two subprograms, or two enumeration literals, may share a name without one hiding the other; a
// subprogram paired with a literal counts as a clash here. Aliases are followed first, so the
// kinds compared are those of the real symbols.
bool both_overloadable(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    a = follow_use_alias(a);
    b = follow_use_alias(b);
    if (!a || !b)
        return false;
    return (a->kind == KIND_SUBPROGRAM && b->kind == KIND_SUBPROGRAM) ||
           (a->kind == KIND_ENUMERATION_LITERAL && b->kind == KIND_ENUMERATION_LITERAL);
}

struct use_region_t {
    vhdl_scope_t *below; // the region the clause stands in (null at depth 2)
};

// Adds one symbol of a used region to the table being built by use_clause. A declaration of the
// same name directly in the region below keeps the symbol out, unless both can be overloaded. For
// example, a local signal count blocks a package constant count, while a local function max still
// lets the package function max in.
int add_region_member(char *, vhdl_symbol_t *s, void *arg)
{
    use_region_t *u = static_cast<use_region_t *>(arg);
    if (u->below) {
        vhdl_symbol_t *local = symbol_lookup(u->below, s->name, 0);
        if (local && !both_overloadable(local, s))
            return 0;
    }
    use_alias_add(s);
    return 0;
}

// A basic identifier: a letter, then letters, digits and single underscores.
bool is_basic_identifier(const char *name)
{
    // The underscore rule looks one character ahead: my_lib passes, while my__lib and lib_ are
    // refused. A leading underscore or digit already fails the first-letter test.
    if (!name || !is_letter_char((unsigned char)name[0]))
        return false;
    for (const char *p = name; *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if (c == '_') {
            if (p[1] == '_' || p[1] == 0)
                return false;
        } else if (!is_letter_char(c) && !is_digit_char(c)) {
            return false;
        }
    }
    return true;
}


// Query and result in one record, passed through the table walk: region and name are the question,
// found stays null until an architecture matches.
struct architecture_search_t {
    vhdl_scope_t *region;
    const char *name;
    vhdl_symbol_t *found;
};

// Entities are matched by region rather than by name, because a caller inside a configuration
// knows only the region it stands in. Once found is set, the remaining entities are passed over.
int find_architecture_of_region(char *, vhdl_symbol_t *e, void *arg)
{
    architecture_search_t *q = static_cast<architecture_search_t *>(arg);
    if (q->found || !e || e->kind != KIND_ENTITY || entity_scope(e) != q->region)
        return 0;
    for (vhdl_node_t *a = entity_architectures(e); a; a = a->link)
        if (a->kind == KIND_ENTITY_ASPECT && aspect_architecture(a) &&
            ident_compare(aspect_architecture(a)->name, q->name) == 0)
            q->found = aspect_architecture(a);
    return 0;
}

// An architecture of the current library's entity whose region this is,
// by name, from the entity's list of architectures (an architecture named
// like one of the entity's ports is not in the entity's region).
vhdl_symbol_t *architecture_named(vhdl_scope_t *region, const char *name)
{
    vhdl_scope_t *library = library_region();
    if (!region || !name || !library)
        return nullptr;
    architecture_search_t q{region, name, nullptr};
    symbol_table_foreach(library, find_architecture_of_region, &q);
    return q.found;
}

} // namespace

// Turns $$12$add into add. The result points into the argument and is not a copy, so it lives only
// as long as the argument does. A name without two leading dollar signs comes back unchanged.
const char *plain_symbol_name(const char *name)
{
    if (name[0] != '$' || name[1] != '$')
        return name;
    const char *p = name;
    while (*p == '$' || is_digit_char((unsigned char)*p))
        ++p;
    return p;
}

void scope_push_existing(vhdl_scope_t *scope)
{
    // Room is made before the depth is raised, so the new top slot exists when it is written. A
    // null scope may be stored; the lookups skip such entries.
    scope_stack_room();
    scope_depth()++;
    scope_stack()[scope_depth()] = scope;
}

// Returns null for a null symbol or for an alias without a target, so callers that cannot rule
// these out must test the result.
vhdl_symbol_t *follow_use_alias(vhdl_symbol_t *s)
{
    // A use alias never names itself, but a corrupt chain must not hang.
    for (int guard = 0; s && s->kind == KIND_USE_ALIAS && guard < 1000; guard++)
        s = use_alias_target(s);
    return s;
}

// Searches from the innermost region outwards and stops at the first hit. In each region its own
// symbols come before its use list, so a declaration hides a name made visible by a USE clause. An
// alias is followed before it is returned; null means that nothing matched or that the alias has
// no target.
vhdl_symbol_t *lookup_name(const char *name)
{
    for (int d = scope_depth(); d >= 0; d--) {
        // Depth 1 holds the library names. There "work" is replaced by the current library's real
        // name, and the replacement also holds for depth 0. The context use list is tried before
        // the region's own symbols, so names from a context clause take effect before library
        // names. Inner regions were searched for "work" as written, which is how the alias from
        // declare_unit_aliases is found.
        if (d == 1) {
            if (front().current_library && ident_compare(name, "work") == 0)
                name = front().current_library->name;
            if (vhdl_symbol_t *s = search_use_list(context_use_list(), name))
                return follow_use_alias(s);
        }
        vhdl_scope_t *scope = scope_stack()[d];
        if (!scope)
            continue;
        if (vhdl_symbol_t *s = symbol_lookup(scope, name, 0))
            return follow_use_alias(s);
        if (vhdl_symbol_t *s = search_use_list(scope->use_list, name))
            return follow_use_alias(s);
    }
    return nullptr;
}

// Same walk as lookup_name but without the use lists or the context list. A use alias stored
// directly in a region is still followed.
vhdl_symbol_t *lookup_name_no_use(const char *name)
{
    for (int d = scope_depth(); d >= 0; d--) {
        if (d == 1 && front().current_library && ident_compare(name, "work") == 0)
            name = front().current_library->name;
        vhdl_scope_t *scope = scope_stack()[d];
        if (!scope)
            continue;
        if (vhdl_symbol_t *s = symbol_lookup(scope, name, 0))
            return follow_use_alias(s);
    }
    return nullptr;
}

// Gathers candidates instead of stopping at the first: every use list from the innermost region
// outwards adds the homonyms of its match when the target has the wanted kind. Homonyms declared
// directly in the regions are not collected here. Returns null when nothing matches or when the
// search is switched off.
type_list_t *lookup_overloads(const char *name, int kind)
{
    if (front().lookup.overload_search_off)
        return nullptr;
    type_list_t *result = nullptr;
    auto visit = [&](use_list_cell_t *list) {
        for (; list; list = list->next) {
            if (!list->scope)
                continue;
            // One alias per name is enough, since the target's homonym list brings in the
            // overloads declared beside it.
            vhdl_symbol_t *s = symbol_lookup(list->scope, name, 0);
            if (!s || s->kind != KIND_USE_ALIAS)
                continue;
            vhdl_symbol_t *target = follow_use_alias(s);
            if (target && target->kind == kind)
                result = type_list_append(result, homonym_list(target));
        }
    };
    for (int d = scope_depth(); d >= 0; d--) {
        if (d == 1)
            visit(context_use_list());
        if (scope_stack()[d])
            visit(scope_stack()[d]->use_list);
    }
    return result;
}

// Reduces a name expression to the symbol it denotes by stepping down one node at a time until a
// node carries a symbol. For lib.pkg the suffix pkg decides; for lib.pkg.all the prefix lib.pkg is
// taken and then its suffix pkg. An indexed name gives the symbol of its prefix. Null means that
// the name has no symbol, and callers report that themselves.
vhdl_symbol_t *name_symbol(vhdl_node_t *node)
{
    while (node) {
        switch (node->kind) {
        case KIND_STATE: case KIND_ALIAS: case KIND_ENTITY_ASPECT: case KIND_INSTANCE: case KIND_DECLARATION:
        case KIND_GROUP_TEMPLATE: case KIND_GROUP: case KIND_TYPE: case KIND_LABEL:
            return named_symbol(node);
        case KIND_FCALL:
            return call_callee(node);
        case KIND_SPECIFICATION:
            return spec_unit(node);
        case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
            node = binary_right(node);
            continue;
        case KIND_SELECTED_NAME: {
            vhdl_node_t *suffix = selected_suffix(node);
            node = (suffix && suffix->kind == KIND_ALL_SUFFIX) ? selected_prefix(node) : suffix;
            continue;
        }
        case KIND_ARRAY_INDEX:
            node = indexed_prefix(node);
            continue;
        case KIND_REVERSE:
            node = binary_left(node);
            continue;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

void report_redeclaration(vhdl_symbol_t *s)
{
    if (s && s->kind != KIND_UNDECLARED_SYMBOL)
        report_fatal_error_ss(0, 115, s->name, token_name(s->kind), lex_position());
}

// Gives the name its kind in the current scope. A fresh entry is still of the undeclared kind;
// anything else is a redeclaration and raises fatal message 115. The one exception is a constant
// without a value, whose full declaration reuses the same symbol, so earlier references stay
// valid.
vhdl_symbol_t *declare_symbol(const char *name, int kind)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind != KIND_UNDECLARED_SYMBOL) {
        // A deferred constant is completed by its full declaration.
        bool deferred = s->kind == KIND_CONSTANT && kind == KIND_CONSTANT && !object_value(s);
        if (!deferred)
            report_fatal_error_ss(0, 115, name, token_name(s->kind), lex_position());
    }
    s->kind = kind;
    return s;
}

void library_clause(vhdl_node_t *names)
{
    // Loading a library analyses other sources, which may change the context list, the current
    // library and the scope stack. All are saved here, together with the stack entry at the
    // present depth, since restoring the depth alone would not bring back an overwritten slot.
    use_list_cell_t *saved_context = context_use_list();
    vhdl_symbol_t *saved_library = front().current_library;
    vhdl_scope_t *saved_entry = scope_stack()[scope_depth()];
    int saved_depth = scope_depth();
    // The context list is emptied so that the library's units do not see names used by the unit
    // that asked for the library.
    context_use_list() = nullptr;
    for (vhdl_node_t *n = names; n; n = n->link) {
        const char *name = node_name(n);
        // A library name becomes a file name: only a basic identifier may.
        if (!is_basic_identifier(name))
            report_fatal_error_ss(0, 162, "read", name, n);
        vhdl_symbol_t *s = current_scope_symbol(name);
        // The dependency is recorded even if the library is already loaded, hence before the test
        // below. Cells go in front, so after "library a, b;" the list reads b, a.
        if (front().current_library) {
            name_list_cell_t *cell = zalloc_n<name_list_cell_t>(1);
            cell->name = dup_string(name);
            cell->next = static_cast<name_list_cell_t *>(library_dependencies(front().current_library));
            set_library_dependencies(front().current_library, cell);
        }
        if (s->kind == KIND_LIBRARY)
            continue;
        report_redeclaration(s);
        name_list_cell_t *std_cell = zalloc_n<name_list_cell_t>(1);
        std_cell->name = dup_string("std");
        set_library_dependencies(s, std_cell);
        // Numbering of anonymous names starts at 0 for the library and resumes afterwards, so
        // names generated inside it do not depend on how many the requesting unit had used.
        int saved_counter = front().anonymous_name_counter;
        front().anonymous_name_counter = 0;
        // Identifiers ignore case but file names may not, so the name is folded to lower case
        // before it is used to find the sources: IEEE becomes ieee.
        std::string lower;
        for (const char *p = name; *p; ++p)
            lower += (char)latin1_lower((unsigned char)*p);
        vhdl_flow_hooks.load_library_sources(lower.c_str(), s, n, 1);
        front().anonymous_name_counter = saved_counter;
        // Restored inside the loop as well, because the next name's dependency must be recorded on
        // the requesting library and not on the one just loaded.
        front().current_library = saved_library;
    }
    // The names are freed only after the loop, since the nodes also serve as positions for
    // messages and for the loader.
    node_dispose(names);
    context_use_list() = saved_context;
    front().current_library = saved_library;
    scope_depth() = saved_depth;
    scope_stack()[scope_depth()] = saved_entry;
}

void declare_unit_aliases(const char *name, vhdl_symbol_t *unit)
{
    // The aliases get a table of their own on the use list instead of entries in the region, so a
    // declaration inside the unit may reuse the unit's name or "work" without being a
    // redeclaration. With a null unit only "work" is entered.
    vhdl_scope_t *aliases = symbol_table_create();
    if (unit && name)
        add_use_alias(aliases, name, unit);
    if (front().current_library)
        add_use_alias(aliases, "work", front().current_library);
    use_list_append(aliases);
}

void use_alias_add(vhdl_symbol_t *symbol)
{
    add_use_alias(current_scope(), symbol->name, symbol);
}

// Opens an entity, architecture, package or configuration. The unit is declared with the library
// region, or the entity's region for an architecture, briefly on top of the stack. Each of these
// kinds then leaves exactly one region pushed, also after message 107, and end_design_unit relies
// on that when it pops. The entity_name node is consumed.
void begin_design_unit(const char *name, int kind, vhdl_node_t *entity_name)
{
    vhdl_scope_t *region = library_region();
    scope_push_existing(region);
    vhdl_symbol_t *unit = nullptr;
    switch (kind) {
    case KIND_ENTITY:
        unit = declare_symbol(name, KIND_ENTITY);
        scope_pop();
        scope_push();
        set_entity_scope(unit, current_scope());
        set_entity_architectures(unit, nullptr);
        append_design_unit(unit);
        break;
    case KIND_ARCHITECTURE: {
        scope_pop();
        // Cleared first, so that an architecture of an unknown entity does not leave the previous
        // one behind for end_design_unit to pick up.
        front().lookup.architecture_begun = nullptr;
        const char *entity_text = entity_name ? node_name(entity_name) : "";
        vhdl_symbol_t *entity = symbol_lookup(region, entity_text, 0);
        if (entity && entity->kind == KIND_ENTITY) {
            vhdl_scope_t *entity_region = entity_scope(entity);
            vhdl_symbol_t *held = entity_region ? symbol_lookup(entity_region, name, 0) : nullptr;
            if (held && held->kind != KIND_UNDECLARED_SYMBOL && held->kind != KIND_ARCHITECTURE) {
                // The name is one of the entity's ports, generics or
                // declarations: the architecture's name is not declared
                // in that region (inside, the name stays the port's), so
                // it is kept in a region of its own that no lookup sees;
                // the entity's list of architectures finds it.
                for (vhdl_node_t *a = entity_architectures(entity); a; a = a->link)
                    if (a->kind == KIND_ENTITY_ASPECT && aspect_architecture(a) &&
                        ident_compare(aspect_architecture(a)->name, name) == 0)
                        report_fatal_error_ss(0, 115, name, token_name(KIND_ARCHITECTURE), lex_position());
                // This region is on the stack just for the declaration below; the architecture's
                // working region is pushed after it is popped.
                scope_push_existing(symbol_table_create());
            } else {
                scope_push_existing(entity_region);
            }
            unit = declare_symbol(name, KIND_ARCHITECTURE);
            scope_pop();
            front().lookup.architecture_begun = unit;
            scope_push();
            set_architecture_scope(unit, current_scope());
            set_architecture_statements(unit, nullptr);
            set_architecture_declarations(unit, nullptr);
            set_architecture_spare(unit, 0);
            set_architecture_block(unit, nullptr);
            entity_names_first() = 1;
            // The entity's region goes on the list ahead of the regions the entity itself uses, so
            // the architecture sees the entity's declarations before names from those USE clauses.
            use_list_append(entity_region);
            for (use_list_cell_t *c = entity_region ? entity_region->use_list : nullptr; c; c = c->next)
                use_list_append(c->scope);
            // This node ties the architecture to its entity. architecture_named finds
            // architectures through this list, so one missing from it could not be configured when
            // its name clashes with a port.
            vhdl_node_t *aspect = node_new_at(KIND_ENTITY_ASPECT, entity_name);
            set_aspect_entity(aspect, entity);
            set_aspect_architecture(aspect, unit);
            set_entity_architectures(entity, node_append(entity_architectures(entity), aspect));
        } else {
            report_numbered_error_s(0, 107, entity_text, entity_name ? entity_name : lex_position());
            scope_push();
        }
        break;
    }
    case KIND_PACKAGE:
        unit = declare_symbol(name, KIND_PACKAGE);
        scope_pop();
        scope_push();
        set_package_scope(unit, current_scope());
        set_package_body_scope(unit, nullptr);
        set_package_declarations(unit, nullptr);
        set_package_selected(unit, 0);
        append_design_unit(unit);
        break;
    case KIND_CONFIGURATION: {
        // The name is resolved through the visible regions first; if that does not give an entity,
        // its text is looked up directly in the current library.
        vhdl_symbol_t *entity = name_symbol(entity_name);
        const char *entity_text = entity_name ? node_name(entity_name) : "";
        if (!entity || entity->kind != KIND_ENTITY)
            entity = symbol_lookup(region, entity_text, 0);
        unit = declare_symbol(name, KIND_CONFIGURATION);
        scope_pop();
        set_configuration_items(unit, nullptr);
        set_configuration_scope(unit, nullptr);
        set_configuration_entity(unit, nullptr);
        set_configuration_architecture(unit, nullptr);
        if (entity && entity->kind == KIND_ENTITY) {
            // The configuration works inside the entity's own region, where
            // begin_block_configuration looks for the architecture to configure.
            scope_push_existing(entity_scope(entity));
            set_configuration_entity(unit, entity);
            append_design_unit(unit);
        } else {
            report_numbered_error_s(0, 107, entity_text, entity_name ? entity_name : lex_position());
            // An empty region stands in for the missing entity, so the configuration can still be
            // analysed and the later pop has something to remove.
            scope_push();
        }
        break;
    }
    default:
        vhdl_internal("unknown design unit kind", lex_position());
    }
    // The unit's own name and "work" are appended before the context clause's tables, so they are
    // found first. The entity name is freed last, because messages above use it as their position.
    declare_unit_aliases(name, unit);
    take_context_use_list();
    node_dispose(entity_name);
}

// Pushes two regions, the package's own and a new one for the body, so the body sees the package's
// declarations as an enclosing region. Setting open_package_scope tells end_design_unit to check
// both and pop both.
void begin_package_body(const char *name)
{
    vhdl_symbol_t *package = symbol_lookup(library_region(), name, 0);
    if (!package || package->kind != KIND_PACKAGE)
        report_fatal_error(0, 193, lex_position());
    scope_push_existing(package_scope(package));
    front().lookup.open_package_scope = package_scope(package);
    scope_push();
    declare_unit_aliases(name, package);
    take_context_use_list();
}

void check_unfinished_declarations(vhdl_scope_t *scope)
{
    symbol_table_foreach(scope, check_unfinished_entry, nullptr);
}

// Order matters: unfinished declarations are checked while the region is still on the stack, then
// the regions are popped, the observer runs, and finally the lists are type checked and stored in
// the unit's symbol. If no unit was found, the lists are freed.
void end_design_unit(const char *name, const char *end_name, vhdl_node_t *list1, vhdl_node_t *list2,
                     vhdl_node_t *list3, int is_architecture)
{
    if (!name)
        vhdl_internal("missing lib unit name", lex_position());
    vhdl_symbol_t *unit;
    if (is_architecture) {
        // The architecture begun is the one that ends (its name may be
        // hidden by a port of the same name).
        unit = front().lookup.architecture_begun ? front().lookup.architecture_begun : lookup_name(name);
        front().lookup.architecture_begun = nullptr;
        if (unit && unit->kind == KIND_ARCHITECTURE) {
            vhdl_scope_t *own = current_scope();
            if (own && own->use_list)
                check_unfinished_declarations(own->use_list->scope);
            check_unfinished_declarations(own);
        } else {
            unit = nullptr;
        }
    } else {
        unit = symbol_lookup(library_region(), name, 0);
        // Only a package body gets here with an open package. A package without its body is not
        // checked, since its subprograms and deferred constants may still be completed.
        if (front().lookup.open_package_scope) {
            check_unfinished_declarations(current_scope());
            check_unfinished_declarations(front().lookup.open_package_scope);
            if (unit && unit->kind == KIND_PACKAGE)
                set_package_body_scope(unit, current_scope());
            // Removes the body's region; the pop that follows for all units then removes the
            // package's.
            scope_pop();
        }
    }
    scope_pop();
    entity_names_first() = 0;
    // Called before type checking and before any list is freed, so the observer sees the lists as
    // parsed. The kind passed is 0 when the unit is unknown.
    if (design_unit_observer)
        design_unit_observer(name, unit ? unit->kind : 0, list1, list2, list3);
    // A wrong closing name is reported, but the unit is still stored under its opening name.
    if (unit && end_name && ident_compare(name, end_name) != 0)
        report_numbered_error_ss(0, 116, token_name(unit->kind), token_name(unit->kind), lex_position());
    if (!unit) {
        node_dispose(list1);
        node_dispose(list2);
        node_dispose(list3);
        front().lookup.open_package_scope = nullptr;
        return;
    }
    switch (unit->kind) {
    case KIND_ENTITY:
        type_check(list1);
        type_check(list2);
        type_check(list3);
        set_entity_generics(unit, list2);
        set_entity_ports(unit, list3);
        set_entity_items(unit, list1);
        break;
    case KIND_ARCHITECTURE:
        type_check(list1);
        type_check(list2);
        set_architecture_declarations(unit, list1);
        set_architecture_statements(unit, list2);
        break;
    case KIND_PACKAGE:
        type_check(list1);
        // begin_design_unit cleared this list, so the package sets it and a later body appends to
        // it: the package's declarations stand before the body's.
        set_package_declarations(unit, node_append(package_declarations(unit), list1));
        set_package_library(unit, front().current_library);
        node_dispose(list2);
        node_dispose(list3);
        break;
    case KIND_CONFIGURATION:
        if (list1 && list1->kind == KIND_SPECIFICATION) {
            vhdl_symbol_t *block = spec_unit(list1);
            if (!block || block->kind != KIND_ARCHITECTURE)
                report_numbered_error(0, 117, list1);
            set_configuration_architecture(unit, block);
            set_configuration_items(unit, spec_items(list1));
            // The items now belong to the configuration. They are unhooked from the specification
            // first, or disposing of it would free them too.
            set_spec_items(list1, nullptr);
            node_dispose(list1);
        } else {
            node_dispose(list1);
        }
        node_dispose(list2);
        node_dispose(list3);
        break;
    default:
        node_dispose(list1);
        node_dispose(list2);
        node_dispose(list3);
    }
    front().lookup.open_package_scope = nullptr;
}

void end_architecture_declarations() { entity_names_first() = 0; }

// Handles both forms: with "all" every member of the prefix's region is offered, otherwise the one
// symbol named. An unresolved name is reported and adds nothing.
void use_clause(vhdl_node_t *name)
{
    if (!name)
        return;
    vhdl_scope_t *region = nullptr;
    vhdl_symbol_t *single = nullptr;
    if (name->kind == KIND_SELECTED_NAME && selected_suffix(name) && selected_suffix(name)->kind == KIND_ALL_SUFFIX) {
        vhdl_node_t *prefix = selected_prefix(name);
        vhdl_symbol_t *s = name_symbol(prefix);
        if (s && s->kind == KIND_ALIAS)
            s = alias_target(s) ? alias_target(s) : s;
        // For "use lib.pkg.all" the prefix is lib.pkg, and its own prefix is the library. If that
        // library has no region, the clause is dropped silently instead of giving message 203.
        if (!s && prefix && prefix->kind == KIND_SELECTED_NAME) {
            // A library that has no files to load makes nothing visible.
            vhdl_symbol_t *library = name_symbol(selected_prefix(prefix));
            if (library && library->kind == KIND_LIBRARY && !library_scope(library))
                return;
        }
        if (!s) {
            report_numbered_error_s(0, 203, prefix ? node_name(prefix) : "", prefix ? prefix : name);
            return;
        }
        switch (s->kind) {
        case KIND_ENTITY: region = entity_scope(s); break;
        case KIND_ARCHITECTURE: region = architecture_scope(s); break;
        case KIND_PACKAGE:
            region = package_scope(s);
            set_package_selected(s, 1);
            break;
        case KIND_LIBRARY: region = library_scope(s); break;
        default:
            report_numbered_error_ss(0, 126, token_name(s->kind), s->name, name);
            return;
        }
        if (!region)
            return;
    } else {
        single = name_symbol(name);
        if (!single) {
            report_numbered_error_s(0, 203, node_name(name), name);
            return;
        }
    }
    // The aliases are collected in a temporary top region because use_alias_add writes to the
    // current scope. That table stays in use after the pop, when it is put on the use list with
    // the clause's own region current again.
    scope_push();
    vhdl_scope_t *made = current_scope();
    // With the temporary region pushed, the clause's own region is one below. Depth 2 means that
    // the clause stands at depth 1, among the library names, where no local declaration is to hide
    // the used ones.
    use_region_t u{scope_depth() != 2 ? scope_stack()[scope_depth() - 1] : nullptr};
    if (region)
        symbol_table_foreach(region, add_region_member, &u);
    else
        add_region_member(nullptr, single, &u);
    scope_pop();
    use_list_push(made);
}

// The entity of the same name is looked up before the component is declared; afterwards the lookup
// would find the component itself. With no such entity the component records null.
void begin_component(const char *name)
{
    vhdl_symbol_t *entity = lookup_name(name);
    if (entity && entity->kind != KIND_ENTITY)
        entity = nullptr;
    vhdl_symbol_t *s = declare_symbol(name, KIND_COMPONENT);
    scope_push();
    set_component_scope(s, current_scope());
    set_component_entity(s, entity);
}

// Ports and generics pass to the component's symbol, or are freed if the name is not a component
// in the enclosing region. The pop comes first, because the symbol lives in that region and not in
// the component's own.
void end_component(const char *name, vhdl_node_t *generics, vhdl_node_t *ports, const char *end_name)
{
    if (end_name && ident_compare(name, end_name) != 0)
        report_numbered_error_ss(0, 116, "Component", "Component", lex_position());
    scope_pop();
    vhdl_symbol_t *s = symbol_lookup(current_scope(), name, 0);
    if (s && s->kind == KIND_COMPONENT) {
        set_component_ports(s, ports);
        set_component_generics(s, generics);
        set_component_library(s, front().current_library);
    } else {
        node_dispose(ports);
        node_dispose(generics);
    }
}

// On success the region of the block, generate or architecture is pushed and must be popped by the
// caller. On failure nothing is pushed: an unknown name gives an undefined node with message 203,
// a name of the wrong kind gives null with message 106. The index passes to a for-generate's node
// and is freed otherwise.
vhdl_node_t *begin_block_configuration(const char *name, vhdl_node_t *index)
{
    vhdl_symbol_t *s = symbol_lookup(current_scope(), name, 0);
    if (!s)
        s = architecture_named(current_scope(), name);
    if (!s) {
        node_dispose(index);
        report_numbered_error_s(0, 203, name, lex_position());
        return node_new_undefined(name);
    }
    s = follow_use_alias(s);
    if (s->kind == KIND_LABEL && (label_construct(s) == KIND_BLOCK || label_construct(s) == KIND_FOR_LOOP)) {
        if (!label_scope(s))
            vhdl_internal("missing label locals", lex_position());
        scope_push_existing(label_scope(s));
        vhdl_node_t *n = node_from_symbol(s);
        // The iterations of a for-generate that the configuration is for:
        // elaboration walks its items in those only.
        if (label_construct(s) == KIND_FOR_LOOP)
            set_label_node_third(n, index);
        else
            node_dispose(index);
        return n;
    }
    node_dispose(index);
    // The region may hold a port with the architecture's name, which the first lookup then
    // returned. The entity's list of architectures settles it: with a port rtl and an architecture
    // rtl, the architecture is taken.
    if (s->kind != KIND_ARCHITECTURE)
        if (vhdl_symbol_t *a = architecture_named(current_scope(), name))
            s = a;
    if (s->kind == KIND_ARCHITECTURE) {
        scope_push_existing(architecture_scope(s));
        return node_new_reference(s);
    }
    report_numbered_error(0, 106, lex_position());
    return nullptr;
}

void push_bound_entity_region(vhdl_node_t *binding)
{
    vhdl_symbol_t *entity = binding && binding->kind == KIND_ENTITY_ASPECT ? aspect_entity(binding) : nullptr;
    if (entity && entity->kind == KIND_ENTITY)
        scope_push_existing(entity_scope(entity));
}

// Repeats the test of push_bound_entity_region, so both calls need the same binding with its
// entity unchanged in between; otherwise the scope stack loses its balance.
void pop_bound_entity_region(vhdl_node_t *binding)
{
    vhdl_symbol_t *entity = binding && binding->kind == KIND_ENTITY_ASPECT ? aspect_entity(binding) : nullptr;
    if (entity && entity->kind == KIND_ENTITY)
        scope_pop();
}
