// The statement-placement walk: next and exit statements outside loops,
// return statements outside subprograms, and the search for a return.
#include "vhdl/ir/messages.h"
#include "vhdl/sema/semantics.h"

// Walks a statement list through its links and recurses into if branches, case alternatives,
// labels and for loops, handing the same mode and found pointer down. Mode 0 reports next (178)
// and exit (135), mode 1 reports return (177), and mode 2 reports nothing but sets *found to 1 at
// a return. The flag is never cleared here, so the caller has to start it at 0.
void check_statement_placement(vhdl_node_t *statements, int mode, int *found)
{
    for (vhdl_node_t *s = statements; s; s = s->link) {
        switch (s->kind) {
        case KIND_LEAVE: {
            bool is_next = leave_is_next(s) == 1;
            bool is_exit = leave_is_exit(s) == 1;
            bool is_return = !is_next && !is_exit;
            if (mode == 0 && is_next)
                vhdl_error(178, s);
            else if (mode == 0 && is_exit)
                vhdl_error(135, s);
            else if (mode == 1 && is_return)
                vhdl_error(177, s);
            else if (mode == 2 && is_return && found)
                *found = 1;
            break;
        }
        case KIND_IF_STATEMENT:
            check_statement_placement(if_then_part(s), mode, found);
            check_statement_placement(if_else_part(s), mode, found);
            break;
        case KIND_CASE_STATEMENT:
            check_statement_placement(case_alternatives(s), mode, found);
            break;
        case KIND_WHEN:
            check_statement_placement(when_body(s), mode, found);
            break;
        case KIND_LABEL:
            check_statement_placement(label_node_statement(s), mode, found);
            break;
        case KIND_FOR_LOOP:
            // Mode 0 stops here, because a next or exit inside the body has this loop to act on.
            if (mode == 1 || mode == 2)
                check_statement_placement(loop_body(s), mode, found);
            break;
        default:
            break;
        }
    }
}
