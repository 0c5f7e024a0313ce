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
#include "vhdl/lookup.h"
#include "vhdl/semantics.h"
#include "vhdl/processes.h"
#include "vhdl/declarations.h"

namespace {

int generated_name_counter;





} // namespace

design_unit_observer_t design_unit_observer;

// ---------------------------------------------------------------------------
// Subprograms (NOT YET CHECKING: no signatures, parameters not declared)
// ---------------------------------------------------------------------------




// NOT YET CHECKING: no T'_init defaults.

// ---------------------------------------------------------------------------
// Objects, types and subtypes (NOT YET CHECKING: no types of objects
// beyond the mark, no constraints, no anonymous subtypes)
// ---------------------------------------------------------------------------






// ---------------------------------------------------------------------------
// Type marks, aliases, attributes, groups (NOT YET CHECKING)
// ---------------------------------------------------------------------------








// ---------------------------------------------------------------------------
// Associations, instances, names and aggregates (NOT YET CHECKING)
// ---------------------------------------------------------------------------


// ---------------------------------------------------------------------------
// Static checks (NOT YET CHECKING, except the statement placement walk)
// ---------------------------------------------------------------------------


// ---------------------------------------------------------------------------
// Types and widths (NOT YET CHECKING)
// ---------------------------------------------------------------------------

// NOT YET CHECKING: operators and calls are left unresolved. An operator
// is given the failed type, which type checking carries upward without a
// message; a call with a single candidate is bound to it.
type_list_t *resolve_operator(vhdl_node_t *, type_list_t *left, type_list_t *right)
{
    type_list_free(left);
    type_list_free(right);
    return type_list_new(type_tc_fail, nullptr);
}

type_list_t *resolve_call(vhdl_node_t *call, vhdl_symbol_t *, int)
{
    vhdl_symbol_t *f = call ? node_w(call, 2).s : nullptr;
    type_list_t *candidates = node_w(call, 7).l;
    bool one = f && f->kind == KIND_SUBPROGRAM &&
               (candidates ? !candidates->next && candidates->item == f : !(f->homonym && f->homonym->kind == KIND_SUBPROGRAM));
    if (!one)
        return type_list_new(type_tc_fail, nullptr);
    vhdl_node_t *result = sym_w(f, 4).n;
    vhdl_symbol_t *type = result && node_w(result, 1).s ? sym_w(node_w(result, 1).s, 8).s : nullptr;
    node_w(call, 5).v = 1;
    node_w(call, 4).s = node_w(call, 3).v ? nullptr : type;
    type_list_free(node_w(call, 7).l);
    node_w(call, 7).l = nullptr;
    return type_list_new(type && !node_w(call, 3).v ? type : type_tc_fail, nullptr);
}

type_list_t *concat_range(vhdl_symbol_t *left, vhdl_symbol_t *right, const vhdl_node_t *position)
{
    auto array = [](vhdl_symbol_t *t) { return t && sym_w(t, 1).v == CLASS_ARRAY; };
    if (array(left))
        return type_list_new(left, nullptr);
    if (array(right))
        return type_list_new(right, nullptr);
    return type_list_new(new_constrained_array_type(0, TOK_TO, 1, nullptr, left, type_array_agg, position), nullptr);
}


void semantics_reset()
{
    processes_reset();
    declarations_reset();
    generated_name_counter = 0;
    open_package_scope = nullptr;
    overload_search_off = 0;
}
