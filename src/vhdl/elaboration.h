// The elaborator as the compile driver sees it: its target settings, the
// elaboration of the top design and of packages into design units, and the
// module generators' state.
#ifndef TARNVEL_VHDL_ELABORATION_H
#define TARNVEL_VHDL_ELABORATION_H

#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/modgen/modgen.h"

#endif
