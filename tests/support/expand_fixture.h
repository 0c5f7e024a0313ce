// Expansion in process: a design analysed on the installed library std (a
// library clause naming another goes to the loader the program holds: in a
// program with the compile flow, the flow's), its last entity's interface
// and declarations given their elaboration symbols, and the bodies of its
// processes handed to the lowering passes one at a time. A small evaluator
// of bit-level trees serves as the oracle.
#ifndef TARNVEL_TESTS_EXPAND_FIXTURE_H
#define TARNVEL_TESTS_EXPAND_FIXTURE_H

#include "front_end_fixture.h"
#include "run_program.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "report/output_kinds.h"
#include "vhdl/library/compiled_library.h"
#include "vhdl/elab/elab_settings.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/typecheck.h"

namespace expand_test {

struct process_t {
    std::string label;
    vhdl_node_t *statements; // a copy, owned by the fixture
};

class Expansion : public vhdl_test::FrontEnd {
protected:
    temp_dir_t dir;
    std::vector<process_t> processes;
    int exit_code = -1;
    vhdl_symbol_t *entity = nullptr;

    void SetUp() override
    {
        vhdl_test::FrontEnd::SetUp();
        elaborate_reset();
        elab().settings = elab_settings_t{};
    }
    void TearDown() override
    {
        for (process_t &p : processes)
            node_dispose(p.statements);
        processes.clear();
        expand_reset();
        elaborate_reset();
        elab().settings = elab_settings_t{};
        output_kind = 0;
        vhdl_test::FrontEnd::TearDown();
    }

    // Runs a step that may end the compile; false when it did.
    bool run(const std::function<void()> &step)
    {
        try {
            step();
            return true;
        } catch (const compile_exit_t &e) {
            exit_code = e.code;
            lex_pop_all();
            return false;
        }
    }

    std::string transcript() { return vhdl_test::transcript_text(); }

    // Library std as the program installs it (its compiled file beside the
    // built program) in place of the stand-in: package standard becomes the
    // bottom scope with its predefined operators; library work follows.
    void load_installed_std()
    {
        std::string program = TVVHDL_PATH;
        std::string libraries = program.substr(0, program.rfind('/')) + "/vhdl_lib";
        std::free(front().library_directory);
        front().library_directory = dup_string(libraries.c_str());
        std::string path = libraries + "/std.vhd";
        vhdl_symbol_t *std_library = current_scope_symbol("std");
        std_library->kind = KIND_LIBRARY;
        set_library_scope(std_library, symbol_table_create());
        set_library_source_path(std_library, dup_string(path.c_str()));
        front().current_library = std_library;
        int saved_counter = front().anonymous_name_counter;
        front().anonymous_name_counter = 0;
        ASSERT_EQ(read_compiled_library(std_library, path.c_str(), 16, 1), 0) << path;
        front().anonymous_name_counter = saved_counter;
        vhdl_symbol_t *standard = symbol_lookup(library_scope(std_library), "standard", 0);
        ASSERT_TRUE(standard && standard->kind == KIND_PACKAGE);
        scope_stack()[0] = package_scope(standard);
        bind_standard_types();
        vhdl_symbol_t *work = symbol_lookup(scope_stack()[1], "work", 1);
        work->kind = KIND_LIBRARY;
        set_library_scope(work, symbol_table_create());
        front().current_library = work;
        elab().object_table = symbol_table_create();
    }

    // Analyses the text; the last entity's ports and declarations get their
    // symbols; the processes are kept. The declarations are lowered unless
    // told otherwise (then references to the signals stay unmapped).
    bool analyse(const std::string &text, int kind = OUTPUT_TESTA, bool lower_declarations = true)
    {
        output_kind = kind;
        bool ok = run([&] {
            init_pseudo_types();
            load_installed_std();
            lex_push_text("t.vhd", text.data(), text.size());
            vhdl_parse();
            lex_pop_file();
            stop_if_errors();
            // The top unit: the last entity analysed, with its last
            // architecture; the packages are elaborated first.
            vhdl_symbol_t *top = nullptr;
            list_t *units = front().design_unit_list;
            front().design_unit_list = list_create();
            list_for_each(units, [&](void *item) {
                vhdl_symbol_t *s = state_symbol(static_cast<vhdl_node_t *>(item));
                if (s && s->kind == KIND_PACKAGE)
                    elaborate_package(s);
                else if (s && s->kind == KIND_ENTITY)
                    top = s;
            });
            list_destroy(units, [](void *node) { node_dispose(static_cast<vhdl_node_t *>(node)); });
            ASSERT_NE(top, nullptr) << "no entity";
            vhdl_symbol_t *architecture = nullptr;
            for (vhdl_node_t *a = entity_architectures(top); a; a = a->link)
                if (aspect_architecture(a))
                    architecture = aspect_architecture(a);
            entity = top;
            front().elab_scope = symbol_table_create();
            front().elab_local_path.clear();
            elab_lower_declarations(node_dup(entity_generics(top)));
            elab_lower_declarations(node_dup(entity_ports(top)));
            vhdl_node_t *statements = node_dup(entity_items(top));
            if (architecture) {
                statements = node_append(statements, node_dup(architecture_declarations(architecture)));
                statements = node_append(statements, node_dup(architecture_statements(architecture)));
            }
            for (vhdl_node_t *s = statements; s; s = s->link) {
                if (s->kind == KIND_DECLARATION && lower_declarations) {
                    vhdl_node_t *link = s->link;
                    s->link = nullptr;
                    elab_lower_declarations(node_dup(s));
                    s->link = link;
                } else if (s->kind == KIND_PROCESS) {
                    vhdl_node_t *label = process_label_node(s);
                    std::string name = label && label_node_symbol(label) ? label_node_symbol(label)->name : "";
                    processes.push_back({name, node_dup(process_items(s))});
                }
            }
            node_dispose(statements);
        });
        return ok;
    }

    // The body of the process of that label, expanded in the mode; the
    // caller owns the result.
    vhdl_node_t *expanded(const std::string &label, int mode = EXPAND_LOWERING)
    {
        for (process_t &p : processes) {
            if (ident_compare(p.label.c_str(), label.c_str()) != 0)
                continue;
            front().elab_local_path = p.label + "/";
            vhdl_node_t *body = node_dup(p.statements);
            vhdl_node_t *result = nullptr;
            if (!run([&] { result = expand_tree(body, mode); }))
                return nullptr;
            front().elab_local_path.clear();
            return result;
        }
        ADD_FAILURE() << "no process " << label;
        return nullptr;
    }

    vhdl_symbol_t *unique(const std::string &name) { return symbol_lookup(front().elab_scope, name.c_str(), 0); }
    // The elaboration symbol of a port or signal.
    vhdl_symbol_t *object(const std::string &name) { return unique(name); }
};

// Nodes of a kind in a tree, in walk order.
std::vector<vhdl_node_t *> nodes_of_kind(vhdl_node_t *tree, int kind);

// Values of bits: (symbol, bit index) -> 0 or 1.
using bit_env_t = std::map<std::pair<const vhdl_symbol_t *, int>, int>;

// Evaluates a one-bit node of a bit-level tree.
int bit_value(const vhdl_node_t *n, const bit_env_t &env);

// The value of a bit chain (least significant first, multi-bit constants
// counted bit by bit).
long chain_value(const vhdl_node_t *chain, const bit_env_t &env, int *bits = nullptr);

// A one-line-per-node outline of a tree (for failure messages).
void outline(const vhdl_node_t *n, std::string &out, int depth = 0);
std::string outline(const vhdl_node_t *n);

} // namespace expand_test

#endif
