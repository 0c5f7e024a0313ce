// The lowering every part of the front end uses: expansion, static
// elaboration, complex operators, inlining of the operator packages and
// bit-level evaluation, one after the other over one tree.
#include "vhdl/eval/lower_expression.h"
#include "vhdl/eval/eval_static.h"

#include "report/compile_exit.h"
#include "vhdl/ir/front_state.h"
#include "vhdl/ir/messages.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/eval/lower_static.h"

// What analysis lowers before elaboration begins (attribute values and the
// initial values of its declarations) is static: folded in place, an
// assignment's value or the tree itself, without the elaborator's symbols.
static vhdl_node_t *lower_static_value(vhdl_node_t *tree)
{
    if (tree->kind == TOK_ASSIGN) {
        set_assign_value(tree, eval_static(assign_value(tree), 0));
        return tree;
    }
    return eval_static(tree, 0);
}

vhdl_node_t *lower_expression(vhdl_node_t *tree, int mode)
{
    compile_yield();
    if (!tree)
        return nullptr;
    front().eval_process_mode = 0;
    if (!front().elaboration_started && (mode == 0 || mode == 99))
        return lower_static_value(tree);
    if (mode != 99)
        tree = expand_tree(tree, EXPAND_LOWERING);
    else
        mode = 0;
    if (mode != 0)
        meta_set_root(tree);
    tree = meta(tree);
    if (mode != 0) {
        meta_set_root(nullptr);
        if (vhdl_node_t *exit = meta_pending_exit())
            report_fatal_error(0, 405, exit);
    }
    int is_static = 0, package_call = 0;
    tree = complex(tree, &is_static, &package_call);
    if (package_call) {
        int saved = front().expand.inline_flag;
        front().expand.inline_flag = mode != 0;
        tree = inline_predef(tree);
        front().expand.inline_flag = saved;
    }
    return eval(tree);
}
