// Subprogram declarations and bodies: parameter regions, signature keys
// that pair a package's declaration with its body, generated overload
// names, the result variable, the return label and the checks of a body.
#include "vhdl/sema/subprograms.h"
#include "vhdl/ir/front_state.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "report/diagnostics.h"
#include "vhdl/ir/expr_text.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/ir/source_position.h"

namespace {

int signature_number(const vhdl_symbol_t *s) { return subprogram_signature(s); }
int is_function_symbol(const vhdl_symbol_t *s) { return subprogram_is_function(s); }

// Adds the text of a tree and a space that keeps it apart from the next part of the key. The
// buffer from expr_to_text belongs to this function and is freed here; a null tree adds nothing at
// all.
void append_expression(std::string &key, const vhdl_node_t *tree)
{
    if (!tree)
        return;
    char *text = expr_to_text(tree);
    key += text;
    key += ' ';
    std::free(text);
}

// Gives null for an unknown or unwritten mode, and routine_signature then leaves the mode out of
// the key. A written "in" and an omitted mode therefore give different keys.
const char *mode_word(int mode)
{
    switch (mode) {
    case MODE_IN: return "in";
    case MODE_OUT: return "out";
    case MODE_INOUT: return "inout";
    case MODE_BUFFER: return "buffer";
    case MODE_LINKAGE: return "linkage";
    default: return nullptr;
    }
}

// An operator is recognised by an entry under its name in the operator scope; define_routine uses
// this to decide whether to check the number of operands.
bool is_operator_name(const char *name) { return symbol_lookup(front().operator_function_scope, name, 0) != nullptr; }

vhdl_symbol_t *parameter_type(vhdl_node_t *declaration)
{
    vhdl_symbol_t *s = decl_symbol(declaration);
    return s ? object_type(s) : nullptr;
}

// The parameter declarations proper (anonymous subtype declarations carry
// mode 0).
bool is_parameter_declaration(const vhdl_node_t *d)
{
    return d->kind == KIND_DECLARATION && decl_mode(d) != 0 && decl_symbol(d) &&
           decl_symbol(d)->kind != KIND_TYPE;
}

// State carried through node_walk_any while a function's statements are searched. The set is
// filled at an aggregate or a call and consulted at the names below it, so the walk has to meet a
// parent before its children.
struct outside_walk_t {
    vhdl_scope_t *scope;
    // Names that are no objects the function reads: the choices of record
    // aggregates (names of elements) and the formals named in the
    // associations of calls (the callee's parameters).
    std::unordered_set<const vhdl_node_t *> not_objects;
};

// Reports signals, variables and parameters that a function reads from outside its own region. It
// answers false on every path, so the walk goes on and each outside reference gets its message.
bool report_outside_reference(vhdl_node_t *n, void *arg)
{
    auto *walk = static_cast<outside_walk_t *>(arg);
    if (n->kind == KIND_AGGREGATE) {
        // The aggregate's type is known only from its context, later: a
        // simple name as a choice beside other associations names a record
        // element (an array aggregate of several associations has static
        // choices, which no signal or variable is), whatever object outside
        // the function the same name finds now.
        vhdl_node_t *first = aggregate_associations(n);
        if (first && first->link)
            for (vhdl_node_t *e = first; e; e = e->link)
                if (e->kind == TOK_ARROW)
                    for (vhdl_node_t *c = assoc_formal(e); c; c = c->link)
                        if (c->kind == KIND_STATE)
                            walk->not_objects.insert(c);
        return false;
    }
    if (n->kind == KIND_FCALL) {
        for (vhdl_node_t *a = call_actuals(n); a; a = a->link)
            if (a->kind == TOK_ARROW && assoc_formal(a))
                walk->not_objects.insert(assoc_formal(a));
        return false;
    }
    if (n->kind != KIND_STATE || walk->not_objects.count(n))
        return false;
    vhdl_symbol_t *s = state_symbol(n);
    if (!s)
        return false;
    if (s->kind != KIND_SIGNAL_PARAMETER && s->kind != KIND_CONSTANT_PARAMETER && s->kind != KIND_SIGNAL &&
        s->kind != KIND_VARIABLE)
        return false;
    // Symbols are compared, not just names: looking the name up in the function's own region must
    // give this very symbol. An outer object fails the test even when a local one has the same
    // name.
    if (symbol_lookup(walk->scope, s->name, 0) != s)
        report_numbered_error_s(0, 170, s->name, n);
    return false;
}

bool is_wait(vhdl_node_t *n, void *) { return n->kind == KIND_WAIT; }

// Returns the first wait statement as a node rather than a yes or no, so that end_routine_body can
// place its message there. Null means there is none.
vhdl_node_t *find_wait(vhdl_node_t *tree)
{
    vhdl_node_t *found = nullptr;
    node_walk_any(
        tree,
        [](vhdl_node_t *n, void *arg) {
            if (!is_wait(n, nullptr))
                return false;
            *static_cast<vhdl_node_t **>(arg) = n;
            return true;
        },
        &found);
    return found;
}

} // namespace

// The closing nullptr marks the end, so the list can be scanned without a count.
const char *const built_in_real_functions[] = {"sign",  "ceil", "floor", "round", "trunc", "realmax", "realmin", "sqrt",
                                               "cbrt",  "exp",  "log",   "log2",  "log10", nullptr};

void mark_built_in_operator(vhdl_symbol_t *subprogram, int code)
{
    // No other declaration of a subprogram fills the operator code's word.
    if (subprogram && subprogram->kind == KIND_SUBPROGRAM)
        set_subprogram_operator_code(subprogram, code);
}

// Null and symbols that are no subprograms give 0, so callers need not test the kind first.
int built_in_operator_code(const vhdl_symbol_t *subprogram)
{
    return subprogram && subprogram->kind == KIND_SUBPROGRAM ? (int)subprogram_operator_code(subprogram) : 0;
}

// The node takes its position from the identifier list. The trees are stored as given, not copied,
// and define_routine later detaches some of them before it frees the list.
vhdl_node_t *node_new_interface(vhdl_node_t *identifiers, int object_class, int mode, vhdl_node_t *type_mark,
                                vhdl_node_t *constraint, vhdl_node_t *default_value, int signal_kind)
{
    vhdl_node_t *n = node_new_at(KIND_INTERFACE_ELEMENT, identifiers);
    set_iface_class(n, object_class);
    set_iface_names(n, identifiers);
    set_iface_mode(n, mode);
    set_iface_type_mark(n, type_mark);
    set_iface_constraint(n, constraint);
    set_iface_signal_kind(n, signal_kind);
    set_iface_default(n, default_value);
    return n;
}

// Writes a specification out as one text and returns its interned number, so two specifications
// match when their texts are equal. Parameter names and defaults are part of the text, unlike in
// same_subprogram_profile. For max with parameters a and b of type integer, no written class or
// mode and an integer result, the key reads "max a b integer integer".
int routine_signature(const char *name, vhdl_node_t *interfaces, vhdl_node_t *return_type, int purity)
{
    // Growable: names and default texts have no length limit.
    std::string key;
    if (purity == TOK_PURE)
        key += "pure ";
    else if (purity == TOK_IMPURE)
        key += "impure ";
    key += name;
    key += ' ';
    for (vhdl_node_t *e = interfaces; e; e = e->link) {
        if (e->kind != KIND_INTERFACE_ELEMENT)
            continue;
        switch ((int)iface_class(e)) {
        case KIND_SIGNAL_PARAMETER: key += "s "; break;
        case KIND_CONSTANT_PARAMETER: key += "c "; break;
        case KIND_VARIABLE: key += "v "; break;
        default: break;
        }
        for (vhdl_node_t *id = iface_names(e); id; id = id->link) {
            key += node_name(id);
            key += ' ';
        }
        if (const char *m = mode_word((int)iface_mode(e))) {
            key += m;
            key += ' ';
        }
        append_expression(key, iface_type_mark(e));
        append_expression(key, iface_constraint(e));
        if (iface_signal_kind(e) == TOK_BUS)
            key += "b ";
        else if (iface_signal_kind(e) == TOK_REGISTER)
            key += "r ";
        append_expression(key, iface_default(e));
    }
    // A procedure has no return type and ends its key without one, which keeps it apart from a
    // function with the same parameters.
    if (return_type)
        key += node_name(return_type);
    // Equal keys must give equal numbers, since find_routine_declaration compares numbers and not
    // texts.
    return intern_name(key.c_str());
}

// Finds the subprogram of exactly this scope that has the given signature. It goes through the
// overloads by their homonym links, and null comes back for a null scope or when nothing matches.
vhdl_symbol_t *find_routine_declaration(vhdl_scope_t *scope, const char *name, int signature)
{
    if (!scope)
        return nullptr;
    for (vhdl_symbol_t *s = symbol_lookup(scope, name, 0); s; s = s->homonym) {
        if (s->kind != KIND_SUBPROGRAM)
            continue;
        // The homonym chain can run on into an enclosing region, because declare_routine_symbol
        // links the first local symbol to the one below. A symbol that this scope does not return
        // under its own name belongs elsewhere and is skipped.
        if (symbol_lookup(scope, s->name, 0) != s)
            continue;
        // The signature is kept in one half of a word, so the number is cut to 16 signed bits
        // before the comparison. A signature of 40000, for example, is compared as -25536.
        if (signature_number(s) == (int16_t)(uint16_t)signature)
            return s;
    }
    return nullptr;
}

// Gives a new subprogram its symbol. The first one in a region takes the plain name and later
// overloads take generated names, all joined by homonym links that start at the plain name.
vhdl_symbol_t *declare_routine_symbol(const char *name)
{
    vhdl_symbol_t *s = current_scope_symbol(name);
    if (s->kind == KIND_UNDECLARED_SYMBOL) {
        // The depth is lowered for a moment so that the lookup starts in the enclosing region;
        // otherwise it would find the symbol just created. A subprogram found there continues the
        // chain, and anything else ends it.
        scope_depth()--;
        vhdl_symbol_t *below = lookup_name_no_use(name);
        scope_depth()++;
        s->homonym = below && below->kind == KIND_SUBPROGRAM ? below : nullptr;
        s->kind = KIND_SUBPROGRAM;
        return s;
    }
    if (s->kind != KIND_SUBPROGRAM)
        report_fatal_error_ss(0, 115, name, token_name(s->kind), lex_position());
    // The counter makes the name unique. Starting from 4, two further overloads of max become
    // "$$5$max" and "$$6$max".
    std::string generated = "$$" + std::to_string(++front().anonymous_name_counter) + "$" + name;
    vhdl_symbol_t *overload = symbol_lookup(current_scope(), generated.c_str(), 1);
    overload->kind = KIND_SUBPROGRAM;
    // The overload goes in right after the head, so the chain then reads max, $$6$max, $$5$max,
    // followed by whatever the head was linked to before. The head stays in place, so a lookup of
    // the plain name still reaches all of them.
    overload->homonym = s->homonym;
    s->homonym = overload;
    return overload;
}

// Compares two subprograms by the root base types of their parameters, in order, and of their
// results. Names, modes, classes and defaults play no part, so parameters of type natural and
// integer count as equal, both being based on integer.
bool same_subprogram_profile(vhdl_symbol_t *a, vhdl_symbol_t *b)
{
    if (!a || !b || a->kind != KIND_SUBPROGRAM || b->kind != KIND_SUBPROGRAM)
        return false;
    subprogram_build_body(a);
    subprogram_build_body(b);
    vhdl_node_t *ra = subprogram_result(a), *rb = subprogram_result(b);
    // Comparing the negated pointers tells whether one has a result and the other has not, that
    // is, a function against a procedure.
    if (!ra != !rb)
        return false;
    if (ra && root_base_type(parameter_type(ra)) != root_base_type(parameter_type(rb)))
        return false;
    vhdl_node_t *pa = subprogram_parameters(a), *pb = subprogram_parameters(b);
    for (;;) {
        // Anonymous subtype declarations sit in the same list and would shift the pairing, so both
        // sides move on to the next real parameter.
        while (pa && !is_parameter_declaration(pa))
            pa = pa->link;
        while (pb && !is_parameter_declaration(pb))
            pb = pb->link;
        // The profiles agree only if both lists run out together; a longer list on either side is
        // a difference.
        if (!pa || !pb)
            return !pa && !pb;
        if (root_base_type(parameter_type(pa)) != root_base_type(parameter_type(pb)))
            return false;
        pa = pa->link;
        pb = pb->link;
    }
}

// Binds names in a constraint or default to the symbols of the current region. Define_routine
// calls it after opening the parameter region, when a name in the tree may still point to an outer
// symbol or to nothing.
void resolve_local_names(vhdl_node_t *tree)
{
    while (tree) {
        switch (tree->kind) {
        case KIND_STATE: case KIND_UNDEFINED: {
            const char *name = node_name(tree);
            vhdl_symbol_t *s = name ? symbol_lookup(current_scope(), name, 0) : nullptr;
            // A name the region does not know keeps its present binding, and one already bound to
            // the right symbol is left alone.
            if (s && s->kind != KIND_UNDECLARED_SYMBOL && s != state_symbol(tree))
                node_make_reference(tree, s);
            return;
        }
        case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS: case KIND_INDEX: case KIND_AGGREGATE:
            resolve_local_names(unary_operand(tree));
            return;
        case KIND_ARRAY_INDEX: case KIND_ATTRIBUTE:
            resolve_local_names(tree->kind == KIND_ATTRIBUTE ? attr_prefix(tree) : indexed_prefix(tree));
            resolve_local_names(tree->kind == KIND_ATTRIBUTE ? attr_parameter(tree) : indexed_left(tree));
            tree = tree->next;
            continue;
        case KIND_RANGE:
            resolve_local_names(range_left(tree));
            tree = range_right(tree);
            continue;
        default:
            if ((tree->kind >= TOK_AMPERSAND && tree->kind <= TOK_SLASH) ||
                (tree->kind >= TOK_SLL && tree->kind <= TOK_ROR) || tree->kind == KIND_ZXT ||
                tree->kind == KIND_SXT || (tree->kind >= KIND_AND && tree->kind <= KIND_NOR) ||
                tree->kind == KIND_XOR || tree->kind == KIND_MOD || tree->kind == KIND_REM ||
                tree->kind == KIND_XNOR || tree->kind == KIND_TYPE_CONVERSION ||
                tree->kind == KIND_QUALIFIED_EXPRESSION || tree->kind == KIND_SELECTED_NAME ||
                tree->kind == KIND_REVERSE) {
                // The left operand is handled by recursion and the right one by the next turn of
                // the loop, so a chain that grows to the right needs no deeper stack.
                resolve_local_names(binary_left(tree));
                tree = binary_right(tree);
                continue;
            }
            return;
        }
    }
}

// Opens the region of a subprogram and returns a declaration node for it. A specification that
// matches one in the current region or the open package reuses that symbol and region; otherwise a
// new symbol is built. The region is still on the scope stack on return, and end_routine_body pops
// it.
vhdl_node_t *define_routine(const char *name, vhdl_node_t *parameters, vhdl_node_t *return_type,
                            int is_function, int purity)
{
    if (!name)
        vhdl_internal("missing name in define_routine()", lex_position());
    int signature = routine_signature(name, parameters, return_type, purity);
    vhdl_symbol_t *s = find_routine_declaration(current_scope(), name, signature);
    bool existing = false;
    if (s) {
        subprogram_build_body(s);
        // A matching declaration may be completed once; a body already present makes this a
        // duplicate.
        if (subprogram_body(s))
            report_fatal_error_ss(0, 115, name, "Subprogram", lex_position());
        // Reopening the stored region lets the body use the very parameter, result and label
        // symbols made for the declaration.
        scope_push_existing(subprogram_scope(s));
        existing = true;
    } else if (front().lookup.open_package_scope && (s = find_routine_declaration(front().lookup.open_package_scope, name, signature))) {
        // The body's region sees the package's declarations of the name.
        if (!symbol_lookup(current_scope(), name, 0)) {
            vhdl_symbol_t *alias = symbol_lookup(current_scope(), name, 1);
            alias->kind = KIND_USE_ALIAS;
            set_use_alias_target(alias, symbol_lookup(front().lookup.open_package_scope, name, 0));
        }
        scope_push_existing(subprogram_scope(s));
        existing = true;
    }
    if (existing) {
        // Both trees are consumed on either path, so the caller must not use them after the call.
        // Here the declaration's own parameters stand, and the repeated ones are dropped.
        node_dispose(parameters);
        node_dispose(return_type);
    } else {
        if (front().lookup.open_package_scope) {
            // An alias left by an earlier body would make declare_routine_symbol stop with a fatal
            // error, as its kind is not a subprogram. Marked as undeclared, the entry can take the
            // new subprogram under the plain name.
            vhdl_symbol_t *entry = symbol_lookup(current_scope(), name, 0);
            if (entry && entry->kind == KIND_USE_ALIAS)
                entry->kind = KIND_UNDECLARED_SYMBOL;
        }
        s = declare_routine_symbol(name);
        scope_push();
        vhdl_node_t *declarations = nullptr;
        for (vhdl_node_t *e = parameters; e; e = e->link) {
            if (e->kind != KIND_INTERFACE_ELEMENT)
                continue;
            int mode = (int)iface_mode(e);
            // An omitted mode means in. This comes before the class is chosen, because the default
            // class depends on the mode.
            if (mode == 0 || mode == KIND_UNDEFINED)
                mode = MODE_IN;
            if (is_function && (mode == MODE_OUT || mode == MODE_INOUT))
                report_fatal_error(0, 192, e);
            if (mode != MODE_IN && mode != MODE_OUT && mode != MODE_INOUT)
                vhdl_internal("Unknown parameter mode in interface list", e);
            int object_class = (int)iface_class(e);
            // Without a written class, a parameter of mode in becomes a constant and one of mode
            // out or inout a variable.
            if (object_class == 0 || object_class == KIND_UNDEFINED)
                object_class = mode == MODE_IN ? KIND_CONSTANT_PARAMETER : KIND_VARIABLE;
            if (object_class != KIND_SIGNAL_PARAMETER && object_class != KIND_CONSTANT_PARAMETER &&
                object_class != KIND_VARIABLE)
                vhdl_internal("Unknown symbol type in interface list", e);
            // Earlier elements of the list are already declared in the new region at this point,
            // so a constraint or default that mentions one is bound to that parameter.
            resolve_local_names(iface_constraint(e));
            resolve_local_names(iface_default(e));
            vhdl_node_t *subtype = subtype_indication(nullptr, iface_type_mark(e), iface_constraint(e));
            // The subtype now holds these trees. The slots are cleared so that disposing of the
            // parameter list below does not free them a second time; the identifiers are detached
            // for the same reason.
            iface_type_mark_slot(e) = iface_constraint_slot(e) = nullptr;
            vhdl_node_t *identifiers = iface_names(e);
            set_iface_names(e, nullptr);
            // The default is copied because the original stays in the list and is freed with it.
            vhdl_node_t *value = node_dup(iface_default(e));
            declarations = node_append(declarations, declare_objects(identifiers, object_class, mode, subtype, value,
                                                                     (int)iface_signal_kind(e)));
        }
        node_dispose(parameters);
        vhdl_node_t *result = nullptr;
        if (is_function) {
            // The result is an ordinary variable told apart by MODE_RESULT. No identifier in the
            // source can start with a dollar sign, so the name cannot clash with a parameter or
            // local.
            std::string result_name = std::string("$") + name;
            result = declare_objects(node_new_undefined(result_name.c_str()), KIND_VARIABLE, MODE_RESULT,
                                     node_dup(return_type), nullptr, 0);
        }
        node_dispose(return_type);
        // The label is built from the symbol's name, which for an overload is the generated one.
        // End_routine_body puts the same text together again to find it, so the two must stay in
        // step.
        std::string label = std::string("_LABEL:") + s->name;
        declare_symbol(label.c_str(), KIND_LABEL);
        // This alias leads from inside the region back to the subprogram; end_routine_body relies
        // on it to learn which body it is closing.
        vhdl_symbol_t *pointer = declare_symbol("_return_pointer", KIND_ALIAS);
        set_alias_target(pointer, s);
        if (is_operator_name(name)) {
            int count = 0;
            for (vhdl_node_t *d = declarations; d; d = d->link)
                if (is_parameter_declaration(d))
                    count++;
            bool unary_too = std::strcmp(name, "+") == 0 || std::strcmp(name, "-") == 0;
            bool unary_only = ident_compare(name, "abs") == 0 || ident_compare(name, "not") == 0;
            // Bounds on the operand count: "+" and "-" take one or two, "abs" and "not" exactly
            // one, and the other operators two. Too many operands are let through while the
            // predefined operations are being declared.
            int most = unary_only ? 1 : 2;
            int least = (unary_too || unary_only) ? 1 : 2;
            if (count < least)
                report_numbered_error(0, 111, lex_position());
            else if (count > most && !front().predefined_operations)
                report_numbered_error(0, 112, lex_position());
        }
        set_subprogram_body(s, nullptr);
        set_subprogram_scope(s, current_scope());
        set_subprogram_parameters(s, declarations);
        set_subprogram_result(s, result);
        // One half of the word holds the function flag and the other the signature, which is why
        // find_routine_declaration narrows the number it looks for.
        set_subprogram_form_word(s, word_set_half(word_set_half(0, 0, is_function ? 1 : 0), 1, signature));
        set_subprogram_purity_word(s, purity);
        // Homographs: another subprogram of the region with this profile.
        vhdl_scope_t *region = scope_stack()[scope_depth() - 1];
        for (vhdl_symbol_t *h = symbol_lookup(region, name, 0); h; h = h->homonym) {
            if (h == s || h->kind != KIND_SUBPROGRAM || symbol_lookup(region, h->name, 0) != h)
                continue;
            // This has to follow the setters above, since the comparison reads the parameters and
            // result stored in the symbol. It catches declarations whose texts differ but whose
            // types agree, such as the same function with renamed parameters.
            if (same_subprogram_profile(h, s))
                report_fatal_error_ss(0, 115, name, "Subprogram", lex_position());
        }
        type_check(declarations);
        type_check(result);
    }
    vhdl_node_t *declaration = node_new_at(KIND_DECLARATION, nullptr);
    set_decl_symbol(declaration, s);
    return declaration;
}

// Completes the body that define_routine opened: checks it, closes the region, and joins
// declarations, initial assignments and statements under the return label. The region must still
// be the current one, and the specification is handed back unchanged.
vhdl_node_t *end_routine_body(vhdl_node_t *specification, const char *end_designator, vhdl_node_t *declarations,
                              vhdl_node_t *statements, int closing_keyword)
{
    vhdl_symbol_t *pointer = lookup_name("_return_pointer");
    if (!pointer || pointer->kind != KIND_ALIAS)
        vhdl_internal("Unable to find return_pointer", lex_position());
    vhdl_symbol_t *s = alias_target(pointer);
    std::string label_name = std::string("_LABEL:") + (s ? s->name : "");
    vhdl_symbol_t *label_symbol = lookup_name(label_name.c_str());
    if (!label_symbol)
        vhdl_internal("end routine, cant find return label", lex_position());
    set_label_construct(label_symbol, KIND_LEAVE);
    vhdl_node_t *label = node_new_at(KIND_LABEL, nullptr);
    set_label_node_symbol(label, label_symbol);
    if (!specification || specification->kind != KIND_DECLARATION)
        vhdl_internal("In routine specification", lex_position());
    if (!s || s->kind != KIND_SUBPROGRAM)
        vhdl_internal("Very strange routine", lex_position());
    subprogram_build_body(s);
    node_dispose(subprogram_body(s));
    // The label node serves as the body from here on; its contents are attached near the end, once
    // the initial assignments are built.
    set_subprogram_body(s, label);
    bool function = is_function_symbol(s) != 0;
    if (function) {
        // Only functions are searched for outside objects. The walk needs the region as the
        // current scope, so it runs before scope_pop.
        outside_walk_t walk{current_scope(), {}};
        node_walk_any(statements, report_outside_reference, &walk);
        if (closing_keyword == TOK_PROCEDURE)
            report_numbered_error_sss(0, 163, plain_symbol_name(s->name), "FUNCTION", "PROCEDURE", lex_position());
    } else if (closing_keyword == TOK_FUNCTION) {
        report_numbered_error_sss(0, 163, plain_symbol_name(s->name), "PROCEDURE", "FUNCTION", lex_position());
    }
    // Also has to come before scope_pop, as it inspects the region being closed.
    check_unfinished_declarations(current_scope());
    scope_pop();
    // The plain name is compared because an overload's symbol carries a generated one. No
    // designator after "end" means nothing to compare.
    if (end_designator && ident_compare(plain_symbol_name(s->name), end_designator) != 0) {
        const char *what = function ? "Function" : "Procedure";
        report_numbered_error_ss(0, 116, what, what, lex_position());
    }
    // The initial values of the body's variables are assigned at every call.
    vhdl_node_t *initialisations = nullptr;
    // So does an out variable formal of a scalar type: a call that returns
    // before assigning it passes back its type's default value, not a value
    // kept from an earlier call (which made a loop through the formal). A
    // composite one stands for its actual (passed by reference), which the
    // call copies in.
    for (vhdl_node_t *d = subprogram_parameters(s); d; d = d->link) {
        // The list can also hold anonymous subtype declarations, which the kind test passes over,
        // as it does constants and signals.
        vhdl_symbol_t *f = d->kind == KIND_DECLARATION ? decl_symbol(d) : nullptr;
        if (!f || f->kind != KIND_VARIABLE || symbol_mode(f) != MODE_OUT)
            continue;
        vhdl_symbol_t *type = object_type(f);
        long cls = type && type->kind == KIND_TYPE ? type_class_code(type) : 0;
        if (cls == CLASS_ARRAY || cls == CLASS_RECORD)
            continue;
        vhdl_node_t *init = node_new_at(TOK_ASSIGN, d);
        set_assign_target(init, node_new_reference(f));
        set_assign_value(init, default_init_value(object_type(f), d));
        initialisations = node_append(initialisations, init);
    }
    for (vhdl_node_t *d = declarations; d; d = d->link) {
        if (d->kind != KIND_DECLARATION || !decl_symbol(d) || decl_symbol(d)->kind != KIND_VARIABLE)
            continue;
        vhdl_symbol_t *v = decl_symbol(d);
        vhdl_node_t *assign = decl_init(d);
        // A written initial value is copied, since the declaration keeps its own tree. A variable
        // without one gets its type's default through the _init attribute.
        vhdl_node_t *value = assign ? node_dup(assign_value(assign)) : default_init_value(object_type(v), d);
        vhdl_node_t *init = node_new_at(TOK_ASSIGN, d);
        set_assign_target(init, node_new_reference(v));
        set_assign_value(init, value);
        initialisations = node_append(initialisations, init);
    }
    // Waits are refused in both kinds of subprogram, with 171 for a function and 504 for a
    // procedure.
    if (vhdl_node_t *wait = find_wait(statements))
        report_numbered_error(0, function ? message_number<0>(171) : message_number<0>(504), wait);
    check_statement_placement(statements, 0, nullptr);
    if (function) {
        // A function whose statements leave this at zero gets message 172, placed on its
        // specification.
        int found = 0;
        check_statement_placement(statements, 2, &found);
        if (!found)
            report_numbered_error(0, 172, specification);
    }
    // The order matters: declarations and the result first, then the initial assignments, then the
    // statements that may read those variables. The result is copied because the symbol keeps the
    // original.
    vhdl_node_t *body = node_append(declarations, node_dup(subprogram_result(s)));
    body = node_append(body, initialisations);
    body = node_append(body, statements);
    set_label_node_statement(label, body);
    // Parameters and result are checked ahead of the label, whose statements refer to them.
    type_check(subprogram_parameters(s));
    type_check(subprogram_result(s));
    type_check(label);
    return specification;
}

// Builds the attribute T'_init for a type T instead of a literal, so one form serves scalar and
// composite types alike. A null type is an internal error.
vhdl_node_t *default_init_value(vhdl_symbol_t *type, const vhdl_node_t *position)
{
    if (!type)
        vhdl_internal("No type for variable make init value", position);
    vhdl_node_t *prefix = node_new_at(KIND_TYPE, position);
    set_type_mark_type(prefix, type);
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, position);
    set_attr_prefix(n, prefix);
    vhdl_symbol_t *code = symbol_lookup(front().attribute_name_scope, "_init", 0);
    // The code comes from the attribute scope when the name is entered there, and otherwise falls
    // back to ATTR_INIT.
    set_attr_code(n, code ? code->kind : ATTR_INIT);
    return n;
}
