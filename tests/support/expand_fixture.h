// Expansion in process: a design analysed with the installed libraries, its
// top unit's interface and declarations given their elaboration symbols,
// and the bodies of its processes handed to the lowering passes one at a
// time. A small evaluator of bit-level trees serves as the oracle.
#ifndef TARNVEL_TESTS_EXPAND_FIXTURE_H
#define TARNVEL_TESTS_EXPAND_FIXTURE_H

#include "elab_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vhdl/elab/elaborate.h"
#include "vhdl/eval/evaluate.h"
#include "vhdl/eval/lower_expand.h"
#include "vhdl/ir/builders.h"

namespace expand_test {

struct process_t {
    std::string label;
    vhdl_node_t *statements; // a copy, owned by the fixture
};

class Expansion : public elab_test::Elaboration {
protected:
    temp_dir_t dir;
    std::vector<process_t> processes;
    int exit_code = -1;
    vhdl_symbol_t *entity = nullptr;

    void TearDown() override
    {
        for (process_t &p : processes)
            node_dispose(p.statements);
        processes.clear();
        expand_reset();
        elab_test::Elaboration::TearDown();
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

    // Analyses the text; the last entity's ports and declarations get their
    // symbols; the processes are kept. The declarations are lowered unless
    // told otherwise (then references to the signals stay unmapped).
    bool analyse(const std::string &text, int kind = OUTPUT_TESTA, bool lower_declarations = true)
    {
        std::string path = dir.file("t.vhd");
        write_file(path, text);
        std::string program = TVVHDL_PATH;
        std::string libraries = program.substr(0, program.rfind('/')) + "/vhdl_lib";
        std::free(front().library_directory);
        front().library_directory = dup_string(libraries.c_str());
        char *argv[] = {const_cast<char *>("tvvhdl"), const_cast<char *>(path.c_str()), nullptr};
        compile_options_t o;
        compile_options_defaults(&o);
        o.first_file_index = 1;
        o.last_file_index = 1;
        o.analyze_only = 0;
        output_kind = kind;
        bool ok = run([&] {
            init_pseudo_types();
            mark_phase_start();
            analyze_sources(argv, front().library_directory, &o);
            top_unit_t unit = select_top_unit(&o);
            list_t *packages = static_cast<list_t *>(unit.packages);
            list_for_each(packages,
                          [](void *package) { elaborate_package(static_cast<vhdl_symbol_t *>(package)); });
            list_destroy(packages);
            std::free(unit.name);
            node_dispose(unit.configuration);
            entity = unit.entity;
            front().elab_scope = symbol_table_create();
            front().elab_local_path.clear();
            elab_lower_declarations(node_dup(entity_generics(unit.entity)));
            elab_lower_declarations(node_dup(entity_ports(unit.entity)));
            vhdl_node_t *statements = node_dup(entity_items(unit.entity));
            if (unit.architecture) {
                statements = node_append(statements, node_dup(architecture_declarations(unit.architecture)));
                statements = node_append(statements, node_dup(architecture_statements(unit.architecture)));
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
        std::free(o.top_entity);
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
