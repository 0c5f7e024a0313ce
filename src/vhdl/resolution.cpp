// Expression types, overload resolution of subprogram calls and of
// operators, and the result types of the predefined operations.
#include "vhdl/resolution.h"

void resolution_reset() {}
