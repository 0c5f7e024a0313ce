// Association lists bound to formals (calls, generic maps, port maps),
// component and entity instances, entity aspects, names followed by a
// parenthesised list, attribute names and aggregates.
#include <cstring>
#include <vector>

#include "report/diagnostics.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/sema/predicates.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/ir/source_position.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/resolution.h"
#include "vhdl/sema/static_checks.h"
#include "vhdl/sema/typecheck.h"

namespace {

// Written by formal_associations on an association that names the port at hand.
// port_map_associations tests for exactly this value afterwards and takes whatever lacks it as
// naming no port.
const int bound_mark = 99;

// Formals are the declarations of ports, generics and parameters; the
// anonymous subtype declarations among them carry mode 0.
bool is_formal(const vhdl_node_t *d)
{
    // The null test on the symbol matters to callers: formal_name and others dereference
    // decl_symbol without a check once a node has come through here or first_formal.
    return d && d->kind == KIND_DECLARATION && decl_mode(d) != 0 && decl_symbol(d) &&
           decl_symbol(d)->kind != KIND_TYPE;
}

// Starts with d itself, so a loop has to pass p->link to move on; passing p again would return the
// same formal. Gives null at the end of the list.
vhdl_node_t *first_formal(vhdl_node_t *d)
{
    while (d && !is_formal(d))
        d = d->link;
    return d;
}

const char *formal_name(const vhdl_node_t *d) { return decl_symbol(d)->name; }

// A copy of one list element without the rest of its list.
vhdl_node_t *dup_one(vhdl_node_t *n)
{
    // The source node is cut from its list while node_dup runs, so the copy cannot bring the
    // siblings along, and is then joined up again. The caller's list is unchanged once the
    // function returns.
    if (!n)
        return nullptr;
    vhdl_node_t *link = n->link;
    n->link = nullptr;
    vhdl_node_t *copy = node_dup(n);
    n->link = link;
    return copy;
}

// The formal and the actual are stored as given, not copied, so callers working from a list they
// do not own pass a dup_one copy. The formal may be null: aggregate_elements uses that for an
// element without choices.
vhdl_node_t *new_arrow(vhdl_node_t *formal, vhdl_node_t *actual, const vhdl_node_t *position)
{
    vhdl_node_t *n = node_new_at(TOK_ARROW, position);
    set_assoc_formal(n, formal);
    set_assoc_actual(n, actual);
    return n;
}

// A name node for a formal, placed at the formal's declaration.
vhdl_node_t *formal_name_node(vhdl_node_t *formal)
{
    vhdl_node_t *n = node_new_reference(decl_symbol(formal));
    n->file_id = formal->file_id;
    n->line = formal->line;
    return n;
}

// Kinds that can stand for part of a formal are left out, because p(0) => a, p(1) => b names p
// twice and is legal. Only whole-name formals take part in the duplicate test.
bool simple_formal(const vhdl_node_t *f)
{
    return f && f->kind != KIND_ARRAY_INDEX && f->kind != KIND_SLICE_NAME && f->kind != KIND_FCALL &&
           f->kind != KIND_SELECTED_NAME && f->kind != KIND_TYPE_CONVERSION;
}

int mark_of(const vhdl_node_t *n) { return assoc_bound_mark(n); }
void set_mark(vhdl_node_t *n) { set_assoc_bound_mark(n, bound_mark); }

int symbol_mode(vhdl_symbol_t *s) { return object_mode(s); }

// Message 223 for a formal named twice by simple name; true when found.
bool report_duplicates(int collect, vhdl_node_t *named)
{
    // Compares each simple formal with those after it and stops at the first match. For p => a, q
    // => b, p => c the message is placed at the second p, and the caller then drops its whole
    // list.
    for (vhdl_node_t *a = named; a; a = a->link) {
        vhdl_node_t *f = assoc_formal(a);
        if (!simple_formal(f))
            continue;
        const char *name = base_formal_name(f);
        for (vhdl_node_t *b = a->link; b; b = b->link) {
            vhdl_node_t *g = assoc_formal(b);
            if (simple_formal(g) && ident_compare(name, base_formal_name(g)) == 0) {
                report_numbered_error_s(collect, 223, name, g);
                return true;
            }
        }
    }
    return false;
}

// Actual modes that conflict with a port mode (message 102).
bool mode_conflict(int port, int actual)
{
    // An actual mode of 0, which check_association_mode passes for something that is not a signal,
    // matches no case and so gives no conflict. An out port accepts an out or inout actual, while
    // an in actual conflicts because the port would drive something that can only be read.
    switch (port) {
    case MODE_IN: return actual == MODE_OUT || actual == MODE_LINKAGE;
    case MODE_OUT: return actual == MODE_BUFFER || actual == MODE_IN || actual == MODE_LINKAGE;
    case MODE_INOUT: return actual == MODE_BUFFER || actual == MODE_IN || actual == MODE_OUT || actual == MODE_LINKAGE;
    case MODE_BUFFER: return actual == MODE_IN || actual == MODE_OUT || actual == MODE_INOUT || actual == MODE_LINKAGE;
    default: return false;
    }
}

bool is_type_mark(const vhdl_node_t *n) { return n && n->kind == KIND_TYPE; }

vhdl_symbol_t *type_mark_of(const vhdl_node_t *n) { return is_type_mark(n) ? type_mark_type(n) : nullptr; }

bool is_scalar_class(long c)
{
    return c == CLASS_ENUMERATED || c == CLASS_PHYSICAL || c == CLASS_INTEGER || c == CLASS_FLOATING;
}

} // namespace

// ---------------------------------------------------------------------------
// Named associations
// ---------------------------------------------------------------------------

const char *base_formal_name(vhdl_node_t *name)
{
    // Walks inward to the name that identifies the formal: p(3).x and T(p) both give p. A call
    // node is not unwrapped; its own node_name is used. The result is an empty string rather than
    // null when there is no name, so callers can hand it straight to ident_compare.
    while (name) {
        switch (name->kind) {
        case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: case KIND_SELECTED_NAME:
            name = indexed_prefix(name);
            continue;
        case KIND_TYPE_CONVERSION:
            name = conversion_operand(name);
            continue;
        default: {
            const char *text = node_name(name);
            return text ? plain_symbol_name(text) : "";
        }
        }
    }
    return "";
}

// Turns an actual list into a new list of arrows, pairing positional elements with formals by
// position: formals a, b with (1, b => 2) give a => 1, b => 2. The elements are copied, so the
// caller still owns and disposes its input. Null comes back for an empty list as well as for a
// failure, so callers test the input too.
vhdl_node_t *named_associations(int collect, vhdl_node_t *actuals, vhdl_node_t *formals)
{
    vhdl_node_t *result = nullptr, *last = nullptr;
    vhdl_node_t *formal = first_formal(formals);
    bool too_many = false;
    for (vhdl_node_t *a = actuals; a; a = a->link) {
        // Reported once, at the first element past the last formal. With collect set the partial
        // result is thrown away and null returned; otherwise the loop goes on and later positional
        // elements are skipped.
        if (!formal && !too_many) {
            report_numbered_error(collect, 216, a);
            too_many = true;
            if (collect) {
                node_dispose(result);
                return nullptr;
            }
        }
        vhdl_node_t *named;
        if (a->kind == TOK_ARROW)
            named = dup_one(a);
        else if (formal)
            named = new_arrow(formal_name_node(formal), dup_one(a), a);
        else
            named = nullptr; // a positional actual past the last formal is dropped
        if (named) {
            if (last)
                last->link = named;
            else
                result = named;
            last = named;
        }
        // The formal moves on after a named element too, so the test for too many actuals counts
        // elements of both forms. port_map_named differs here.
        if (formal)
            formal = first_formal(formal->link);
    }
    if (report_duplicates(collect, result)) {
        node_dispose(result);
        return nullptr;
    }
    return result;
}

// Finds the actual for a formal by base name and returns the first match. The pointer still
// belongs to the list, so it must be copied before the list is disposed, as generic_association
// does. Null means either that the formal is absent or that its entry holds no actual.
vhdl_node_t *association_actual(vhdl_node_t *associations, vhdl_node_t *formal)
{
    if (!formal || !decl_symbol(formal))
        return nullptr;
    const char *name = formal_name(formal);
    for (vhdl_node_t *a = associations; a; a = a->link) {
        if (a->kind == TOK_ARROW || a->kind == KIND_MAP) {
            if (assoc_formal(a) && ident_compare(base_formal_name(assoc_formal(a)), name) == 0)
                return assoc_actual(a);
        } else if (a->kind == KIND_DECLARATION && decl_symbol(a) && ident_compare(decl_symbol(a)->name, name) == 0) {
            // In a list of declarations the value hangs below the initialiser, as the target of an
            // assignment node. A matching declaration without an initialiser ends the search with
            // null.
            vhdl_node_t *init = decl_init(a);
            return init ? assign_target(init) : nullptr;
        }
    }
    return nullptr;
}

// Collects copies of the associations that belong to one port, in written order. Matching is by
// base name, so p(0) => x and p(1) => y both end up in the list for p. The caller disposes the
// copies.
vhdl_node_t *formal_associations(vhdl_node_t *named, vhdl_node_t *port)
{
    vhdl_node_t *result = nullptr, *last = nullptr;
    const char *name = formal_name(port);
    for (vhdl_node_t *a = named; a; a = a->link) {
        if (a->kind != TOK_ARROW || ident_compare(base_formal_name(assoc_formal(a)), name) != 0)
            continue;
        // The mark goes on the element in the named list, not just on a copy, since
        // port_map_associations scans that list once the ports have been handled.
        set_mark(a);
        vhdl_node_t *copy = dup_one(a);
        if (last)
            last->link = copy;
        else
            result = copy;
        last = copy;
    }
    return result;
}

// Rewrites a formal so that its innermost name is a reference to the port's own symbol, keeping
// the indices and selections around it. It consumes the formal: the caller must use only the
// result, and on failure the whole tree has been disposed and null is returned.
vhdl_node_t *resolve_formal(vhdl_node_t *formal, vhdl_node_t *ports)
{
    if (!formal)
        return nullptr;
    switch (formal->kind) {
    case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: {
        vhdl_node_t *prefix = resolve_formal(indexed_prefix(formal), ports);
        // Stored even when null. The recursive call has then already disposed the old prefix, and
        // leaving the stale pointer in place would make node_dispose free it a second time.
        set_indexed_prefix(formal, prefix);
        if (!prefix) {
            node_dispose(formal);
            return nullptr;
        }
        return formal;
    }
    case KIND_SELECTED_NAME: {
        vhdl_node_t *prefix = resolve_formal(selected_prefix(formal), ports);
        // As for an indexed name, the prefix is overwritten before the null test so that disposing
        // the formal does not reach a prefix that is already gone.
        set_selected_prefix(formal, prefix);
        if (!prefix) {
            node_dispose(formal);
            return nullptr;
        }
        // The suffix was read where the instance stands; it names an
        // element of the port's record type.
        vhdl_node_t *suffix = selected_suffix(formal);
        const char *text = suffix ? node_name(suffix) : nullptr;
        // The new suffix is made before the old one is disposed, because text was read from the
        // old node.
        set_selected_suffix(formal, text ? node_new_undefined(text) : nullptr);
        node_dispose(suffix);
        return selected_name(formal);
    }
    case KIND_FCALL: {
        // A port whose name is also a visible function: p(i) was read as a
        // call; it is an indexed formal.
        vhdl_symbol_t *s = call_callee(formal);
        vhdl_node_t *args = call_actuals(formal);
        // The arguments are detached first so that they survive the disposal of the call node;
        // they become the indices below. The callee's name and the position are also read before
        // that disposal.
        set_call_actuals(formal, nullptr);
        vhdl_node_t *name = node_new_undefined(s ? plain_symbol_name(s->name) : "");
        name->file_id = formal->file_id;
        name->line = formal->line;
        node_dispose(formal);
        vhdl_node_t *bound = resolve_formal(name, ports);
        if (!bound) {
            node_dispose(args);
            return nullptr;
        }
        // Nests one index node per argument, each with the previous node as its prefix, so p(i, j)
        // becomes p(i)(j).
        while (args) {
            vhdl_node_t *next = args->link;
            args->link = nullptr;
            vhdl_node_t *index = node_new_at(KIND_ARRAY_INDEX, bound);
            set_indexed_prefix(index, bound);
            set_indexed_left(index, args->kind == TOK_ARROW ? assoc_actual(args) : args);
            // Only the actual of a named argument is kept as the index. It is taken out of the
            // arrow before the arrow is disposed, since the index node owns it now.
            if (args->kind == TOK_ARROW) {
                set_assoc_actual(args, nullptr);
                node_dispose(args);
            }
            bound = index;
            args = next;
        }
        return bound;
    }
    default:
        break;
    }
    const char *name = base_formal_name(formal);
    for (vhdl_node_t *p = first_formal(ports); p; p = first_formal(p->link)) {
        if (ident_compare(formal_name(p), name) == 0) {
            vhdl_node_t *ref = node_new_reference(decl_symbol(p));
            ref->file_id = formal->file_id;
            ref->line = formal->line;
            // The reference takes the formal's place in its list. Clearing the old link keeps the
            // following nodes from being disposed together with the formal.
            ref->link = formal->link;
            formal->link = nullptr;
            node_dispose(formal);
            return ref;
        }
    }
    report_numbered_error_s(0, 197, name, formal);
    node_dispose(formal);
    return nullptr;
}

// Returns true when nothing was reported, which includes a missing actual. The caller in
// port_association does not use the result and builds the map in either case, so the function acts
// there through its messages.
bool check_association_mode(vhdl_node_t *port, vhdl_node_t *actual, const vhdl_node_t *position)
{
    vhdl_symbol_t *formal = decl_symbol(port);
    int mode = (int)decl_mode(port);
    if (!actual)
        return true;
    // A generic, or an in port tied to an expression instead of a signal, only needs a value known
    // at elaboration. An in port tied to a signal name goes on to the signal checks below.
    if (formal->kind == KIND_GENERIC || (mode == MODE_IN && !is_signal_name(actual)))
        return check_elaboration_static(actual);
    // A port that drives its actual cannot drive it through a conversion
    // of the actual; the conversion belongs on the formal.
    if ((mode == MODE_OUT || mode == MODE_BUFFER) && actual->kind == KIND_TYPE_CONVERSION) {
        report_numbered_error_s(0, 189, node_name(actual), actual);
        return false;
    }
    // What remains has to be the name of a signal with static indices, since the connection is
    // fixed at elaboration. Aggregates are ruled out before is_signal_name is asked.
    bool static_name = actual->kind != KIND_AGGREGATE && is_signal_name(actual) && static_indices(actual);
    if (!static_name) {
        report_numbered_error_s(0, 189, node_name(actual), actual);
        return false;
    }
    vhdl_symbol_t *s = name_symbol(actual);
    if (!s) {
        report_numbered_error_s(0, 203, node_name(actual), actual);
        return false;
    }
    // Only signals and signal parameters have a mode worth comparing. Other objects count as mode
    // 0, which mode_conflict accepts for the port modes it lists.
    int actual_mode = (s->kind == KIND_SIGNAL || s->kind == KIND_SIGNAL_PARAMETER) ? symbol_mode(s) : 0;
    if (mode_conflict(mode, actual_mode)) {
        report_numbered_error_ss(0, 102, node_name(actual), formal->name, position ? position : actual);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Port maps and generic maps
// ---------------------------------------------------------------------------

vhdl_node_t *port_map_named(vhdl_node_t *actuals, vhdl_node_t *ports)
{
    vhdl_node_t *result = nullptr, *last = nullptr;
    vhdl_node_t *port = first_formal(ports);
    bool too_many = false;
    for (vhdl_node_t *a = actuals; a; a = a->link) {
        vhdl_node_t *named = nullptr;
        if (a->kind == TOK_ARROW) {
            named = dup_one(a);
        } else if (port) {
            named = new_arrow(formal_name_node(port), dup_one(a), a);
            port = first_formal(port->link);
        } else if (!too_many) {
            report_numbered_error(0, 216, a);
            too_many = true;
        }
        if (named) {
            if (last)
                last->link = named;
            else
                result = named;
            last = named;
        }
    }
    if (report_duplicates(0, result)) {
        node_dispose(result);
        return nullptr;
    }
    return result;
}

namespace {

// An array type's element base type, or null.
vhdl_symbol_t *array_element_base(vhdl_symbol_t *type)
{
    if (!type || type->kind != KIND_TYPE || type_class_code(type) != CLASS_ARRAY)
        return nullptr;
    // The element type is reduced to its root base so that two array types can be compared by
    // pointer even when one names a subtype of the other's element.
    vhdl_symbol_t *e = type_element(type);
    return e ? root_base_type(e) : nullptr;
}

// A formal written as a conversion of an out, inout or buffer port to
// the actual's type, T(port) => actual, between array types of one
// element type (unsigned and std_logic_vector): its operand, else null.
vhdl_node_t *formal_conversion_operand(vhdl_node_t *formal, vhdl_node_t *port, vhdl_node_t *actual)
{
    // An in port is excluded because the value flows from actual to port there, and an open actual
    // has nothing to convert.
    if (!formal || formal->kind != KIND_TYPE_CONVERSION || (int)decl_mode(port) == MODE_IN || !actual ||
        actual->kind == KIND_OPEN)
        return nullptr;
    // The type mark may be a type node or a plain name, so its symbol is fetched in two ways. A
    // null mark ends as a null element below and rejects the conversion.
    vhdl_node_t *mark_node = binary_left(formal);
    vhdl_symbol_t *mark = !mark_node ? nullptr
                          : mark_node->kind == KIND_TYPE ? type_mark_type(mark_node)
                                                         : name_symbol(mark_node);
    vhdl_symbol_t *element = array_element_base(mark);
    vhdl_node_t *operand = conversion_operand(formal);
    // The operand has to name this very port, so T(q) => x is not taken for p. The operand
    // returned still belongs to the formal. On null, port_association passes the written formal to
    // resolve_formal, which strips the conversion by its base name.
    if (!element || element != array_element_base(object_type(decl_symbol(port))) || !operand ||
        ident_compare(base_formal_name(operand), formal_name(port)) != 0)
        return nullptr;
    return operand;
}

// The actual seen as of the port's (base) type.
vhdl_node_t *as_port_type(vhdl_node_t *actual, vhdl_symbol_t *port_type)
{
    // Without a known port type the actual is returned as it is. Otherwise it becomes the operand
    // of the new node, so the caller must continue with the result and not with the old pointer.
    vhdl_symbol_t *base = port_type ? root_base_type(port_type) : nullptr;
    if (!base)
        return actual;
    vhdl_node_t *conversion = node_new_at(KIND_TYPE_CONVERSION, actual);
    vhdl_node_t *mark = node_new_at(KIND_TYPE, actual);
    set_type_mark_type(mark, base);
    set_binary_left(conversion, mark);
    set_conversion_operand(conversion, actual);
    return conversion;
}

} // namespace

// Builds the map nodes for one port: one per association or, with a null list, one for the omitted
// port. The associations are only read and copied. A nonzero flag asks for an explicit open entry
// where the port has no actual; with zero such a port yields no node.
vhdl_node_t *port_association(vhdl_node_t *port, vhdl_node_t *associations, const vhdl_node_t *position, int flag)
{
    vhdl_node_t *result = nullptr, *last = nullptr;
    vhdl_symbol_t *symbol = decl_symbol(port);
    int mode = (int)decl_mode(port);
    vhdl_node_t *a = associations;
    // The body runs once even for a null list, which is how an omitted port gets its default
    // checks and its open entry.
    do {
        vhdl_node_t *formal, *actual = nullptr;
        bool converted = false;
        if (a) {
            vhdl_node_t *written = assoc_formal(a);
            vhdl_node_t *operand = formal_conversion_operand(written, port, assoc_actual(a));
            converted = operand != nullptr;
            // resolve_formal consumes its argument, hence the copy. The search starts at this
            // port, and formal_associations has already matched the base name, so the port itself
            // is the first hit.
            formal = resolve_formal(node_dup(converted ? operand : written), port);
            actual = node_dup(assoc_actual(a));
            if (!formal) {
                node_dispose(actual);
                // In a do loop, continue jumps to the condition, so the list has to be advanced
                // here. If this was the last association the loop ends, and the port is not
                // treated as omitted.
                a = a->link;
                continue;
            }
        } else {
            formal = node_new_reference(symbol);
            formal->file_id = port->file_id;
            formal->line = port->line;
        }
        vhdl_node_t *map = nullptr;
        if (actual && actual->kind != KIND_OPEN) {
            // Has to run on the actual as written. Wrapping it in a conversion first would make an
            // out or buffer port fail with message 189.
            check_association_mode(port, actual, position);
            // The actual takes the port's value converted to its own
            // type; the bits are the same, so the map holds the actual
            // seen as of the port's type.
            if (converted)
                actual = as_port_type(actual, object_type(symbol));
            map = node_new_at(KIND_MAP, actual);
            set_binary_left(map, formal);
            set_binary_right(map, actual);
            set_map_mode(map, mode);
        } else {
            // An explicit open gives the message its place; an omitted port uses the position of
            // the instance.
            const vhdl_node_t *at = actual ? actual : position;
            // A written default makes an open port acceptable. Without one, an in port has no
            // value to read, and a port of another mode is a problem only when its type is
            // unconstrained, since nothing then supplies its bounds.
            if (decl_init_written(port) != 1) {
                vhdl_symbol_t *type = object_type(symbol);
                if (mode == MODE_IN)
                    report_numbered_error_s(0, 104, symbol->name, at);
                else if (type && type->kind == KIND_TYPE && is_uncons(type))
                    report_numbered_error_ss(0, 105, symbol->name, token_name(mode), at);
            }
            if (flag) {
                vhdl_node_t *open = node_new_at(KIND_OPEN, at);
                set_decl_mode(open, mode);
                map = node_new_at(KIND_MAP, at);
                set_binary_left(map, formal);
                set_binary_right(map, open);
                set_map_mode(map, mode);
            } else {
                node_dispose(formal);
            }
            // Here actual is the written open node, or null for an omitted port. It goes last
            // because at may point to it and is still needed for the messages and the new nodes.
            node_dispose(actual);
        }
        if (map) {
            if (last)
                last->link = map;
            else
                result = map;
            last = map;
        }
        if (a)
            a = a->link;
    } while (a);
    return result;
}

vhdl_node_t *port_map_associations(vhdl_node_t *ports, vhdl_node_t *port_map, const vhdl_node_t *position, int flag)
{
    // Without a port map a binding keeps the default association by name.
    if (!port_map && !flag)
        return nullptr;
    // The named list is a working copy used for marking and is disposed at the end. port_map is
    // consumed on the paths from here on, so the caller must not touch it afterwards.
    vhdl_node_t *named = port_map_named(port_map, ports);
    // Null for a map that was written means duplicates or no usable element. Stopping here avoids
    // a further message for each port that would then look omitted.
    if (port_map && !named) {
        node_dispose(port_map);
        return nullptr;
    }
    vhdl_node_t *result = nullptr;
    // Goes by port, so the result follows declaration order whatever order the map was written in,
    // and a port that the map does not mention still reaches port_association.
    for (vhdl_node_t *p = first_formal(ports); p; p = first_formal(p->link)) {
        vhdl_node_t *mine = formal_associations(named, p);
        result = node_append(result, port_association(p, mine, position, flag));
        node_dispose(mine);
    }
    // Can only run after the loop over the ports, as formal_associations sets the marks there.
    // What is left unmarked has a formal whose base name is not a port.
    for (vhdl_node_t *a = named; a; a = a->link)
        if (mark_of(a) != bound_mark)
            report_numbered_error_s(0, 197, base_formal_name(assoc_formal(a)), assoc_formal(a) ? assoc_formal(a) : a);
    node_dispose(named);
    node_dispose(port_map);
    return result;
}

// Builds one map node. The actual is copied without its list, so generic_map_associations can
// dispose its named list while the result lives on. The map sits at the actual and the formal at
// the generic's declaration.
vhdl_node_t *generic_association(vhdl_node_t *generic, vhdl_node_t *actual)
{
    vhdl_node_t *map = node_new_at(KIND_MAP, actual);
    vhdl_node_t *formal = node_new_reference(decl_symbol(generic));
    formal->file_id = generic->file_id;
    formal->line = generic->line;
    set_binary_left(map, formal);
    set_binary_right(map, dup_one(actual));
    set_map_mode(map, (int)decl_mode(generic));
    return map;
}

// Consumes generic_map on both return paths; the generics are only read. An actual of open is
// treated like a missing one, so the generic then depends on its written default.
vhdl_node_t *generic_map_associations(vhdl_node_t *generics, vhdl_node_t *generic_map, int flag)
{
    vhdl_node_t *named = named_associations(0, generic_map, generics);
    if (generic_map && !named) {
        node_dispose(generic_map);
        return nullptr;
    }
    // A generic can only be associated as a whole here. The message does not remove the
    // association, and association_actual still finds it by base name.
    for (vhdl_node_t *a = named; a; a = a->link) {
        vhdl_node_t *f = assoc_formal(a);
        if (f && (f->kind == KIND_ARRAY_INDEX || f->kind == KIND_FCALL || f->kind == KIND_SELECTED_NAME))
            report_numbered_error(0, 502, f);
    }
    vhdl_node_t *result = nullptr;
    for (vhdl_node_t *g = first_formal(generics); g; g = first_formal(g->link)) {
        vhdl_node_t *actual = association_actual(named, g);
        if (actual && actual->kind != KIND_OPEN) {
            vhdl_node_t *map = generic_association(g, actual);
            // Each map is put in front, so the result runs against declaration order: generics a,
            // b, c give c, b, a. port_map_associations appends and keeps the order.
            map->link = result;
            result = map;
        } else if (flag && decl_init_written(g) != 1) {
            report_numbered_error_s(0, 103, formal_name(g), generic_map ? generic_map : lex_position());
        }
    }
    node_dispose(named);
    node_dispose(generic_map);
    return result;
}

// ---------------------------------------------------------------------------
// Instances and entity aspects
// ---------------------------------------------------------------------------

vhdl_node_t *new_instance(const char *label, vhdl_node_t *unit, vhdl_node_t *generic_map, vhdl_node_t *port_map)
{
    vhdl_symbol_t *s = nullptr;
    vhdl_node_t *ports = nullptr, *generics = nullptr;
    if (unit && unit->kind == KIND_ENTITY_ASPECT && aspect_entity(unit) && aspect_entity(unit)->kind == KIND_ENTITY) {
        s = aspect_entity(unit);
        generics = entity_generics(s);
        ports = entity_ports(s);
    } else if (unit && unit->kind == KIND_INSTANCE && instance_unit(unit) &&
               instance_unit(unit)->kind == KIND_COMPONENT) {
        s = instance_unit(unit);
        ports = component_ports(s);
        generics = component_generics(s);
    } else {
        // An entity aspect that does not lead to an entity is dropped without a message here;
        // other units get message 101.
        if (unit && unit->kind != KIND_ENTITY_ASPECT)
            report_numbered_error_ss(0, 101, node_name(unit), "Component", unit);
        node_dispose(unit);
        node_dispose(generic_map);
        node_dispose(port_map);
        return nullptr;
    }
    vhdl_node_t *n = node_new_at(KIND_INSTANCE, unit);
    set_instance_unit(n, s);
    // The flag of 1 in both calls marks a real instance: a missing generic without a default is
    // reported, and an omitted port gets an open entry.
    set_instance_generic_map(n, generic_map_associations(generics, generic_map, 1));
    set_instance_port_map(n, port_map_associations(ports, port_map, unit, 1));
    set_instance_label(n, new_label(label, nullptr, KIND_INSTANCE));
    // The aspect is kept in the instance because it also carries the architecture. A component's
    // unit node served only for its symbol and position and can go, but not before
    // port_map_associations has used it as a position.
    if (unit->kind == KIND_ENTITY_ASPECT)
        set_instance_entity_aspect(n, unit);
    else
        node_dispose(unit);
    return n;
}

// Turns the name of an entity or configuration into an aspect node and consumes the name. kind is
// what the source asked for: if the symbol is the other of the two, message 163 is given and the
// work goes on with what was found.
vhdl_node_t *entity_aspect(vhdl_node_t *name, const char *architecture, int kind)
{
    vhdl_symbol_t *s = name_symbol(name);
    const vhdl_node_t *at = name ? name : lex_position();
    if (!s || (s->kind != KIND_ENTITY && s->kind != KIND_CONFIGURATION)) {
        report_numbered_error_ss(0, 101, name ? node_name(name) : "", token_name(kind), at);
        node_dispose(name);
        return nullptr;
    }
    if (s->kind != kind)
        report_numbered_error_sss(0, 163, s->name, token_name(s->kind), token_name(kind), at);
    vhdl_node_t *result = nullptr;
    if (s->kind == KIND_ENTITY) {
        vhdl_node_t *chosen = nullptr;
        // The loop does not stop at a match, so the last one wins. Without an architecture name
        // that is the last aspect in the entity's list: a1, a2 gives a2.
        for (vhdl_node_t *a = entity_architectures(s); a; a = a->link) {
            if (a->kind != KIND_ENTITY_ASPECT)
                continue;
            if (!architecture)
                chosen = a;
            else if (aspect_architecture(a) && ident_compare(aspect_architecture(a)->name, architecture) == 0)
                chosen = a;
        }
        if (chosen) {
            // A copy without its list, so that the entity's own list of architectures stays intact
            // when the result is changed or disposed.
            result = dup_one(chosen);
        } else if (architecture) {
            report_numbered_error_ss(0, 114, s->name, architecture, at);
            node_dispose(name);
            return nullptr;
        } else {
            // No architecture is known and none was asked for, so the aspect carries the entity
            // alone. A named architecture that was not found is an error instead.
            result = node_new_at(KIND_ENTITY_ASPECT, at);
            set_aspect_entity(result, s);
        }
    } else {
        result = node_new_at(KIND_ENTITY_ASPECT, at);
        set_aspect_entity(result, configuration_entity(s));
        set_aspect_architecture(result, configuration_architecture(s));
        // The items are copied because the configuration keeps its own and the aspect is disposed
        // separately.
        set_aspect_items(result, node_dup(configuration_items(s)));
    }
    // A copied aspect would otherwise keep the position of its declaration. This must come before
    // the name is disposed, since at may be the name itself.
    result->file_id = at->file_id;
    result->line = at->line;
    node_dispose(name);
    return result;
}

// ---------------------------------------------------------------------------
// Names with a parenthesised list
// ---------------------------------------------------------------------------

vhdl_node_t *discrete_range_of(vhdl_node_t *node)
{
    // Ranges and attributes already fit a range position and are returned unchanged, as is null.
    if (!node || node->kind == KIND_RANGE || node->kind == KIND_ATTRIBUTE)
        return node;
    // A scalar type mark stands for its own range, any other name in a
    // range position for its 'range.
    vhdl_symbol_t *type = node->kind == KIND_TYPE ? type_mark_type(node) : nullptr;
    if (type && is_scalar_class(type_class_code(type))) {
        vhdl_node_t *range = type_mark_range(node);
        // The range takes over the node's place in its list before the node is disposed; without
        // this the elements after it would be lost.
        if (range) {
            range->link = node->link;
            node->link = nullptr;
        }
        node_dispose(node);
        return range;
    }
    // The attribute replaces the node in its list and the node becomes its prefix, so the link has
    // to move outward: a, b turns into a'range, b.
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, node);
    n->link = node->link;
    node->link = nullptr;
    set_attr_prefix(n, node);
    set_attr_code(n, ATTR_RANGE);
    return n;
}

namespace {

int operator_code(const char *text)
{
    // The operator table is an ordinary scope in which a symbol's kind is the operator's code. 0
    // means the text is not an operator.
    vhdl_symbol_t *s = symbol_lookup(front().operator_function_scope, text, 0);
    return s ? s->kind : 0;
}

// After a message the first operand stands for the call, so that checks
// further up see an expression of a plausible type.
vhdl_node_t *first_operand_for(vhdl_node_t *name, vhdl_node_t *elements)
{
    if (!elements)
        return name;
    // rest is read before the link is overwritten. The operand inherits the name's link so that
    // the surrounding list stays whole, while the name and the other operands are disposed.
    vhdl_node_t *first = elements, *rest = elements->link;
    first->link = name->link;
    name->link = nullptr;
    node_dispose(rest);
    node_dispose(name);
    // A named operand gives only its value. The value is taken out of the arrow first, or it would
    // be disposed with it.
    if (first->kind == TOK_ARROW) {
        vhdl_node_t *value = assoc_actual(first);
        set_assoc_actual(first, nullptr);
        value->link = first->link;
        first->link = nullptr;
        node_dispose(first);
        first = value;
    }
    return first;
}

// Rewrites a call in operator notation as the plain expression: "+"(a, b) becomes a + b and "-"(a)
// a unary minus. It consumes the name and the elements; on a wrong operand count the result is the
// first operand or, with none, the name.
vhdl_node_t *operator_call(vhdl_node_t *name, vhdl_node_t *elements)
{
    const char *text = name_text(name);
    int code = operator_code(text);
    int count = 0;
    for (vhdl_node_t *e = elements; e; e = e->link)
        count++;
    bool unary_only = code == KIND_NOT || code == KIND_ABS;
    if (count == 0) {
        report_numbered_error(0, 111, name);
        return name;
    }
    if (count == 1) {
        // Plus and minus have separate codes for their unary forms, whereas not and abs are unary
        // already. Another operator with one operand gives 0 and is reported.
        int unary = code == TOK_PLUS ? KIND_UPLUS : code == TOK_MINUS ? KIND_UMINUS : unary_only ? code : 0;
        if (!unary) {
            report_numbered_error(0, 111, name);
            return first_operand_for(name, elements);
        }
        vhdl_node_t *n = node_new_unary(unary, elements);
        n->link = name->link;
        name->link = nullptr;
        node_dispose(name);
        return n;
    }
    if (unary_only) {
        report_numbered_error(0, 112, name);
        return first_operand_for(name, elements);
    }
    // At least two elements are certain at this point, so reading right->link needs no test. The
    // links are cut because the operands become children of one node.
    vhdl_node_t *left = elements, *right = elements->link, *rest = right->link;
    left->link = right->link = nullptr;
    // Operands past the second are dropped. The message is held back while predefined_operations
    // is set, but the node is built in the same way.
    if (rest) {
        if (!front().predefined_operations)
            report_numbered_error(0, 112, name);
        node_dispose(rest);
    }
    vhdl_node_t *n = node_new_binary(left, code, right);
    n->file_id = name->file_id;
    n->line = name->line;
    n->link = name->link;
    name->link = nullptr;
    node_dispose(name);
    return n;
}

} // namespace

// Decides what name(list) means from the kind of the name: call, operator, conversion or index. It
// consumes both arguments, and the result takes the name's place in its list.
vhdl_node_t *name_with_arguments(vhdl_node_t *name, vhdl_node_t *aggregate)
{
    if (!name)
        vhdl_internal("Array name,function name, or type name is not declared", lex_position());
    vhdl_node_t *elements = aggregate ? aggregate_elements(aggregate, 1) : nullptr;
    // Only a call without actuals takes the list as its arguments. One that already has them falls
    // through to the end, so in f(x)(i) the i indexes the result of f(x).
    if (name->kind == KIND_FCALL && !call_actuals(name)) {
        bool named = false, dropped = false;
        for (vhdl_node_t *e = elements; e; e = e->link) {
            if (e->kind == TOK_ARROW) {
                named = true;
                vhdl_node_t *f = assoc_formal(e);
                if (f && (f->kind == KIND_ARRAY_INDEX || f->kind == KIND_FCALL || f->kind == KIND_SELECTED_NAME))
                    report_numbered_error(0, 502, f);
            } else if (named && !dropped) {
                report_numbered_error(0, 147, e);
                dropped = true;
            }
        }
        if (dropped) {
            node_dispose(elements);
            elements = nullptr;
        }
        set_call_actuals(name, elements);
        set_call_is_procedure(name, 0);
        set_call_predefined(name, front().predefined_operations ? 1 : 0);
        return name;
    }
    if (name->kind == KIND_OPERATOR_NAME)
        return operator_call(name, elements);
    // For an undefined name the whole list is kept on one index node instead of being split per
    // element as at the end of this function.
    if (name->kind == KIND_UNDEFINED) {
        vhdl_node_t *n = node_new_at(KIND_ARRAY_INDEX, name);
        n->link = name->link;
        name->link = nullptr;
        set_indexed_prefix(n, name);
        set_indexed_left(n, elements);
        return n;
    }
    if (name->kind == KIND_TYPE) {
        vhdl_node_t *n = node_new_at(KIND_TYPE_CONVERSION, name);
        n->link = name->link;
        name->link = nullptr;
        set_binary_left(n, name);
        set_conversion_operand(n, elements);
        return n;
    }
    // The name is about to become the innermost prefix, so its link is taken off and put on the
    // outermost node. With an empty list that is the name itself.
    vhdl_node_t *link = name->link;
    name->link = nullptr;
    vhdl_node_t *n = name;
    // Wraps once per element, so a(i, j) becomes a(i)(j) with i innermost. Each element is cut
    // from the list before it is stored or handed to discrete_range_of.
    while (elements) {
        vhdl_node_t *e = elements;
        elements = e->link;
        e->link = nullptr;
        if (e->kind == KIND_TYPE)
            e = discrete_range_of(e);
        vhdl_node_t *index = node_new_at(KIND_ARRAY_INDEX, name);
        set_indexed_prefix(index, n);
        set_indexed_left(index, e);
        n = index;
    }
    n->link = link;
    return n;
}

// ---------------------------------------------------------------------------
// Attribute names
// ---------------------------------------------------------------------------

vhdl_node_t *attribute_name(vhdl_node_t *prefix, const char *attribute, vhdl_node_t *parameter)
{
    vhdl_node_t *params = parameter ? aggregate_elements(parameter, 1) : nullptr;
    vhdl_symbol_t *code_symbol = symbol_lookup(front().attribute_name_scope, attribute, 0);
    const vhdl_node_t *here = lex_position();
    if (!code_symbol) {
        vhdl_symbol_t *user = lookup_name(attribute);
        if (user && user->kind == KIND_USER_ATTRIBUTE) {
            vhdl_symbol_t *owner = name_symbol(prefix);
            vhdl_node_t *value = owner ? attribute_value(owner->attributes, attribute, nullptr) : nullptr;
            if (value) {
                // The attribute's value replaces the whole name, so the prefix is no longer
                // needed.
                node_dispose(prefix);
                if (!params)
                    return value;
                // The parameters were already taken out of their aggregate, and
                // name_with_arguments expects one, so they are wrapped again. The list then
                // indexes the value.
                return name_with_arguments(value, new_aggregate(params, nullptr));
            }
            report_numbered_error_ss(0, 149, attribute, prefix ? node_name(prefix) : "", prefix ? prefix : here);
        } else {
            report_numbered_error_s(0, 148, attribute, prefix ? prefix : here);
        }
        node_dispose(params);
        return prefix;
    }
    int code = code_symbol->kind;
    vhdl_symbol_t *mark = type_mark_of(prefix);
    // T'base'attr: the prefix of the outer attribute is T'base.
    if (!mark && prefix && prefix->kind == KIND_ATTRIBUTE && attr_code(prefix) == ATTR_BASE)
        mark = type_mark_of(attr_prefix(prefix));
    // The class is taken from the root base type, so a subtype of an integer type counts as
    // integer. 0 stands for a prefix that is not a type mark and matches no scalar class.
    long type_class = mark ? type_class_code(root_base_type(mark)) : 0;
    switch (code) {
    case ATTR_BASE:
        // 'base is valid only on a type and only as the prefix of a further attribute, as in
        // T'base'left, hence the check for a tick. As in the other cases, a message does not stop
        // the node from being built.
        if (!is_type_mark(prefix))
            report_numbered_error(0, 150, prefix ? prefix : here);
        if (params)
            report_numbered_error_s(0, 151, attribute, params);
        // The parser has read the token after the attribute when it had to
        // decide that no parameter follows.
        if (!params && source_current_token() != TOK_TICK)
            report_numbered_error(0, 152, prefix ? prefix : here);
        break;
    case ATTR_LEFT: case ATTR_RIGHT: case ATTR_LOW: case ATTR_HIGH: case ATTR_ASCENDING:
        // For a scalar type T'left takes no parameter. For an array, A'left(2) picks a dimension,
        // so the parameter stays.
        if (params && is_type_mark(prefix) && is_scalar_class(type_class)) {
            // The parameter is dropped so that type checking does not
            // report it a second time.
            report_numbered_error_s(0, 153, attribute, params);
            node_dispose(params);
            params = nullptr;
        }
        break;
    case ATTR_POS: case ATTR_VAL: case ATTR_SUCC: case ATTR_PRED: case ATTR_LEFTOF: case ATTR_RIGHTOF:
        // These attributes work on position numbers, so floating types are refused although they
        // count as scalar elsewhere. The prefix has to be a type, and a parameter is required.
        if (!mark || !(type_class == CLASS_ENUMERATED || type_class == CLASS_PHYSICAL || type_class == CLASS_INTEGER))
            report_numbered_error_s(0, 154, attribute, prefix ? prefix : here);
        if (!params)
            report_numbered_error_s(0, 155, attribute, prefix ? prefix : here);
        break;
    case ATTR_DELAYED: case ATTR_QUIET: case ATTR_TRANSACTION: case ATTR_ACTIVE: case ATTR_LAST_EVENT: case ATTR_LAST_ACTIVE: case ATTR_DRIVING_VALUE: case ATTR_DRIVING:
        // Reported whatever the prefix or parameter is.
        report_numbered_error_s(0, 503, attribute, prefix ? prefix : here);
        break;
    case ATTR_STABLE: case ATTR_EVENT: case ATTR_LAST_VALUE:
        if (!prefix || !is_signal_name(prefix))
            report_numbered_error(0, 157, prefix ? prefix : here);
        break;
    case ATTR_IMAGE: case ATTR_VALUE:
        if (!params)
            report_numbered_error_s(0, 155, attribute, prefix ? prefix : here);
        break;
    case ATTR_PATH_NAME: case ATTR_INSTANCE_NAME: case ATTR_SIMPLE_NAME:
        if (params)
            report_numbered_error_s(0, 151, attribute, params);
        break;
    default:
        break;
    }
    // Common exit of the switch. The node takes over the prefix and any parameters not dropped
    // above, also after a message, so later passes find an attribute node with its code.
    vhdl_node_t *n = node_new_at(KIND_ATTRIBUTE, nullptr);
    set_attr_prefix(n, prefix);
    set_attr_parameter(n, params);
    set_attr_code(n, code);
    return n;
}

// ---------------------------------------------------------------------------
// Aggregates
// ---------------------------------------------------------------------------

vhdl_node_t *new_aggregate(vhdl_node_t *first, vhdl_node_t *rest)
{
    vhdl_node_t *n = node_new_at(KIND_AGGREGATE, first);
    set_aggregate_associations(n, node_append(first, rest));
    return n;
}

// Works in two ways. With unwrap set it takes the aggregate apart and returns the bare element
// list; otherwise it normalises the elements to arrows and returns the same aggregate. In both
// cases the caller must continue with the result, as the argument may be gone.
vhdl_node_t *aggregate_elements(vhdl_node_t *aggregate, int unwrap)
{
    if (!aggregate || aggregate->kind != KIND_AGGREGATE)
        vhdl_internal("expected aggregate", aggregate ? aggregate : lex_position());
    vhdl_node_t *elements = aggregate_associations(aggregate);
    // A single positional element is just an expression in parentheses, so (a + b) gives a + b
    // even without unwrap. A single named element stays an aggregate.
    if (unwrap || (elements && !elements->link && elements->kind != TOK_ARROW)) {
        set_aggregate_associations(aggregate, nullptr);
        node_dispose(aggregate);
        return elements;
    }
    // Positional elements become associations without choices.
    vhdl_node_t *head = nullptr, **tail = &head;
    bool named_seen = false, in_positional_run = false, others_seen = false;
    for (vhdl_node_t *e = elements; e;) {
        vhdl_node_t *next = e->link;
        e->link = nullptr;
        if (e->kind != TOK_ARROW) {
            // One message per run of positional elements after a named one. In (1 => a, b, c, 2 =>
            // d, e) it is given at b and at e, but not at c.
            if (named_seen && !in_positional_run) {
                report_numbered_error(0, 158, e);
                in_positional_run = true;
            }
            e = new_arrow(nullptr, e, e);
        } else {
            in_positional_run = false;
            bool has_others = false;
            int choices = 0;
            // The choices of one element, as in 1 | 2 | others, are chained on its formal. A
            // second others is reported as a repeat; a first one only if more elements follow it.
            for (vhdl_node_t *c = assoc_formal(e); c; c = c->link) {
                choices++;
                if (c->kind != KIND_OTHERS_CHOICE)
                    continue;
                has_others = true;
                if (others_seen)
                    report_numbered_error(0, 159, c);
                else if (next)
                    report_numbered_error(0, 160, c);
                others_seen = true;
            }
            if (has_others && choices > 1)
                report_numbered_error(0, 161, e);
            // others does not count as a named choice. In (others => x, y) the misplaced others is
            // reported, and y does not cause a second message.
            if (!has_others && assoc_formal(e))
                named_seen = true;
        }
        *tail = e;
        // tail points at the link to be filled next, first at head itself, so the first element
        // needs no special case.
        tail = &e->link;
        e = next;
    }
    set_aggregate_associations(aggregate, head);
    return aggregate;
}
