// Processes and concurrent statements (their analysis operations are
// declared with the others in semantics.h).
#ifndef TARNVEL_VHDL_SEMA_PROCESSES_H
#define TARNVEL_VHDL_SEMA_PROCESSES_H

#include "vhdl/sema/semantics.h"


#endif
