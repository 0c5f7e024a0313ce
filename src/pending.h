// Functions the compile flow calls whose packages have not landed yet. Each
// body ends the compile with "Internal error: <name> not built". Whoever
// builds one for real deletes it here (and in pending.cpp) and declares it in
// its own package header.
#ifndef TARNVEL_PENDING_H
#define TARNVEL_PENDING_H

#include <cstdio>

struct vhdl_node_t;
struct vhdl_symbol_t;
struct vhdl_scope_t;
struct text_buffer_t;
struct blif_design_t;
struct network_t;
struct compile_options_t;
struct constraint_t;
struct hash_table_t;

// Ends the compile (or, outside a compile, the process) naming the function.
[[noreturn]] void pending_not_built(const char *name);


// --- Elaboration

// --- Mapping services the BLIF writer calls
struct latch_t;

// --- Multi-level optimisation and BDD services of the optimiser's commands
struct node_t;


// --- Services the optimiser scripts and the netlist phase call
struct network_t;


#endif
