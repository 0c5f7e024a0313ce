// Runs a compile with option -a in-process on a text and hands the scope of
// the package named "probe" to a check while the package's region is still
// open, with the real library std loaded.
#ifndef TARNVEL_TESTS_VHDL_EVAL_ANALYSED_PACKAGE_H
#define TARNVEL_TESTS_VHDL_EVAL_ANALYSED_PACKAGE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/vhdl.h"

namespace eval_test {

std::function<void(vhdl_scope_t *)> &probe_check();

// The declarations of the package being checked (its first list).
vhdl_node_t *&probe_declarations();

void observe_unit(const char *name, int kind, vhdl_node_t *list1, vhdl_node_t *, vhdl_node_t *);

std::string transcript_now();

struct analysed_t {
    int code = -1;
    bool checked = false;
    std::string transcript;
};

// Analyses the text (which declares package probe) and runs the check
// inside; the check's own compile exits end the compile as usual.
analysed_t analyse_probe(const std::string &text, std::function<void(vhdl_scope_t *)> check);

} // namespace eval_test

#endif
