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

#include "report/compile_exit.h"
#include "vhdl/lexer.h"
#include "vhdl/messages.h"
#include "vhdl/parser.h"
#include "vhdl/lookup.h"
#include "vhdl/semantics.h"
#include "vhdl/processes.h"
#include "vhdl/declarations.h"
#include "vhdl/resolution.h"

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



void semantics_reset()
{
    processes_reset();
    declarations_reset();
    resolution_reset();
    generated_name_counter = 0;
    open_package_scope = nullptr;
    overload_search_off = 0;
}
