// The pass that prepares a lowered process body for versioning (condition
// contexts, last reads of bits, WAIT UNTIL turned into an IF).
#ifndef TARNVEL_VHDL_PROCESS_PREMULT_H
#define TARNVEL_VHDL_PROCESS_PREMULT_H

#include "vhdl/ir/tree.h"

// The flag word of the constant TRUE that a WAIT UNTIL condition is ANDed
// with (the mark of 'event): clock edges are recognised by it.
enum { WAIT_UNTIL_MARK = 1113 };

// One branch of a conditional statement of a process body.
struct condition_context_t {
    int depth; // 0 for the root
    int id;    // counted from 0 per root
    condition_context_t *parent;
    condition_context_t *first_child;      // first conditional statement directly inside
    condition_context_t *next_alternative; // next branch of the same statement
    condition_context_t *next_conditional; // next conditional statement of the same level
    bool closed; // versioning has finished the statements of this branch
};

condition_context_t *condition_context_new(condition_context_t *parent);
// Frees a context with its alternatives, following statements and children.
void condition_context_free(condition_context_t *context);
// Builds the context tree of a lowered body (a new root when context is
// null), records each bit's last reference in the objects' version tables
// and turns waits into IFs or empty declarations. Returns the context.
condition_context_t *premult(vhdl_node_t *statements, condition_context_t *context);


#endif
