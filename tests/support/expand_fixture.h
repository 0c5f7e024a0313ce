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

#include "vhdl/elab_services.h"
#include "vhdl/elaborate.h"
#include "vhdl/evaluate.h"
#include "vhdl/expand.h"
#include "vhdl/parser.h"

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
        std::free(library_directory);
        library_directory = dup_string(libraries.c_str());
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
            analyze_sources(argv, library_directory, &o);
            top_unit_t unit = select_top_unit(&o);
            list_t *packages = static_cast<list_t *>(unit.packages);
            list_for_each(packages,
                          [](void *package) { elaborate_package(static_cast<vhdl_symbol_t *>(package)); });
            list_destroy(packages);
            std::free(unit.name);
            node_dispose(unit.configuration);
            entity = unit.entity;
            elab_scope = symbol_table_create();
            elab_local_path.clear();
            elab_lower_declarations(node_dup(sym_w(unit.entity, 2).n));
            elab_lower_declarations(node_dup(sym_w(unit.entity, 3).n));
            vhdl_node_t *statements = node_dup(sym_w(unit.entity, 4).n);
            if (unit.architecture) {
                statements = node_append(statements, node_dup(sym_w(unit.architecture, 2).n));
                statements = node_append(statements, node_dup(sym_w(unit.architecture, 1).n));
            }
            for (vhdl_node_t *s = statements; s; s = s->link) {
                if (s->kind == KIND_DECLARATION && lower_declarations) {
                    vhdl_node_t *link = s->link;
                    s->link = nullptr;
                    elab_lower_declarations(node_dup(s));
                    s->link = link;
                } else if (s->kind == KIND_PROCESS) {
                    vhdl_node_t *label = node_w(s, 2).n;
                    std::string name = label && node_w(label, 1).s ? node_w(label, 1).s->name : "";
                    processes.push_back({name, node_dup(node_w(s, 1).n)});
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
            elab_local_path = p.label + "/";
            vhdl_node_t *body = node_dup(p.statements);
            vhdl_node_t *result = nullptr;
            if (!run([&] { result = expand_tree(body, mode); }))
                return nullptr;
            elab_local_path.clear();
            return result;
        }
        ADD_FAILURE() << "no process " << label;
        return nullptr;
    }

    vhdl_symbol_t *unique(const std::string &name) { return symbol_lookup(elab_scope, name.c_str(), 0); }
    // The elaboration symbol of a port or signal.
    vhdl_symbol_t *object(const std::string &name) { return unique(name); }
};

// Nodes of a kind in a tree, in walk order.
inline std::vector<vhdl_node_t *> nodes_of_kind(vhdl_node_t *tree, int kind)
{
    struct collect_t {
        int kind;
        std::vector<vhdl_node_t *> found;
    } c{kind, {}};
    node_walk_any(
        tree,
        [](vhdl_node_t *n, void *arg) {
            collect_t *c = static_cast<collect_t *>(arg);
            if (n->kind == c->kind)
                c->found.push_back(n);
            return false;
        },
        &c);
    return c.found;
}

// Values of bits: (symbol, bit index) -> 0 or 1.
using bit_env_t = std::map<std::pair<const vhdl_symbol_t *, int>, int>;

// Evaluates a one-bit node of a bit-level tree.
inline int bit_value(const vhdl_node_t *n, const bit_env_t &env)
{
    switch (n->kind) {
    case KIND_CONSTANT_NODE:
        return (int)(node_w(n, 2).v & 1);
    case KIND_STATE: {
        auto it = env.find({node_w(n, 1).s, (int)node_w(n, 3).v});
        if (it == env.end()) {
            ADD_FAILURE() << "no value for " << node_w(n, 1).s->name << "<" << node_w(n, 3).v << ">";
            return 0;
        }
        return it->second;
    }
    case KIND_NOT:
        return !bit_value(node_w(n, 1).n, env);
    case KIND_AND: return bit_value(node_w(n, 1).n, env) & bit_value(node_w(n, 2).n, env);
    case KIND_OR: return bit_value(node_w(n, 1).n, env) | bit_value(node_w(n, 2).n, env);
    case KIND_NAND: return !(bit_value(node_w(n, 1).n, env) & bit_value(node_w(n, 2).n, env));
    case KIND_NOR: return !(bit_value(node_w(n, 1).n, env) | bit_value(node_w(n, 2).n, env));
    case KIND_XOR: return bit_value(node_w(n, 1).n, env) ^ bit_value(node_w(n, 2).n, env);
    case KIND_XNOR: return !(bit_value(node_w(n, 1).n, env) ^ bit_value(node_w(n, 2).n, env));
    case KIND_ANDR: case KIND_ORR: {
        int v = n->kind == KIND_ANDR ? 1 : 0;
        for (const vhdl_node_t *e = node_w(n, 1).n; e; e = e->next)
            v = n->kind == KIND_ANDR ? (v & bit_value(e, env)) : (v | bit_value(e, env));
        return v;
    }
    default:
        ADD_FAILURE() << "unexpected bit node kind " << n->kind;
        return 0;
    }
}

// The value of a bit chain (least significant first, multi-bit constants
// counted bit by bit).
inline long chain_value(const vhdl_node_t *chain, const bit_env_t &env, int *bits = nullptr)
{
    long v = 0;
    int k = 0;
    for (const vhdl_node_t *e = chain; e; e = e->next) {
        if (e->kind == KIND_CONSTANT_NODE && node_w(e, 3).v > 0) {
            for (int i = 0; i <= node_w(e, 3).v; i++, k++)
                v |= (long)((node_w(e, 2).v >> i) & 1) << k;
            continue;
        }
        v |= (long)bit_value(e, env) << k;
        k++;
    }
    if (bits)
        *bits = k;
    return v;
}

} // namespace expand_test

#endif

namespace expand_test {
// A one-line-per-node outline of a tree (for failure messages).
inline void outline(const vhdl_node_t *n, std::string &out, int depth = 0)
{
    for (; n; n = n->link) {
        for (const vhdl_node_t *q = n; q; q = q->next) {
            out += std::string(depth * 2, ' ') + token_name(q->kind) + "(" + std::to_string(q->kind) + ")";
            if (q->kind == KIND_STATE && node_w(q, 1).s)
                out += std::string(" ") + node_w(q, 1).s->name;
            if (q->kind == KIND_FCALL && node_w(q, 2).s)
                out += std::string(" ") + node_w(q, 2).s->name;
            if (q->kind == KIND_CONSTANT_NODE)
                out += " " + std::to_string((long)node_w(q, 2).v) + "/" + std::to_string((long)node_w(q, 3).v);
            if (q->kind == KIND_OPERATOR_INSTANCE)
                out += std::string(" ") + node_w(q, 6).t;
            out += "\n";
            const char *layout = node_payload_layout(q->kind);
            for (int i = 1; layout && i <= 8; i++)
                if (layout[i - 1] == 'T' && node_w(q, i).n)
                    outline(node_w(q, i).n, out, depth + 1);
        }
    }
}
inline std::string outline(const vhdl_node_t *n)
{
    std::string out;
    outline(n, out);
    return out;
}
} // namespace expand_test
