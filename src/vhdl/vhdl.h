// The VHDL front end as the rest of the system sees it: identifiers, symbol
// tables and scopes, token and kind codes, tree nodes, the lexer with its
// include stack, the parser with its tree builders, name lookup and the
// standard types, compiled library files, static evaluation and lowering of
// expressions, widths of types, and the hooks through which the front end
// calls the compile flow.
#ifndef TARNVEL_VHDL_VHDL_H
#define TARNVEL_VHDL_VHDL_H

#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/widths.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/flow_hooks.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/symbols.h"
#include "vhdl/ir/tokens.h"
#include "vhdl/ir/tree.h"
#include "vhdl/library/compiled_library.h"
#include "vhdl/sema/lookup.h"
#include "vhdl/sema/subprograms.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/syntax/front_end.h"
#include "vhdl/syntax/grammar.h"
#include "vhdl/syntax/lexer.h"

#endif
