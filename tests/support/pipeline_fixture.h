// The process pipeline's fixture on hand-built lowered bodies (the
// bit-level form the lowering hands it, before any version exists): reads
// and assignments without versions, IF statements, clock edges and high
// impedance built by hand, and the pipeline run on a list of statements as
// a process of a unit of its own.
#ifndef TARNVEL_TESTS_PIPELINE_FIXTURE_H
#define TARNVEL_TESTS_PIPELINE_FIXTURE_H

#include "lif_fixture.h"

#include <cstdlib>
#include <vector>

#include "vhdl/elab/elab_settings.h"
#include "vhdl/process/premult.h"
#include "vhdl/sema/typecheck.h"

namespace lif_test {

class Pipeline : public Lif {
public:
    // The case tables build their bodies through these.
    using Lif::k;
    using Lif::op;

protected:
    void SetUp() override
    {
        Lif::SetUp();
        // No standard types: a compile of another test leaves none behind.
        init_pseudo_types();
        optimize_level = 0;
    }
    void TearDown() override
    {
        condition_context_free(elab().process_context_root);
        elab().process_context_root = nullptr;
        front().eval_process_mode = 0;
        elab().settings = elab_settings_t{};
        Lif::TearDown();
    }

public:
    // A read of a bit as the lowering leaves it: no version yet.
    vhdl_node_t *in(vhdl_symbol_t *s, int bit = 0) { return ref(s, bit, nullptr); }
    // target := value before versioning.
    vhdl_node_t *set(vhdl_symbol_t *s, int bit, vhdl_node_t *value)
    {
        vhdl_node_t *n = node_create(TOK_ASSIGN, "dir/t.vhd", 9);
        set_assign_target(n, in(s, bit));
        set_assign_value(n, value);
        return n;
    }
    vhdl_node_t *when(vhdl_node_t *condition, std::vector<vhdl_node_t *> then_part,
                      std::vector<vhdl_node_t *> else_part = {})
    {
        vhdl_node_t *n = node_create(KIND_IF_STATEMENT, "dir/t.vhd", 8);
        set_if_condition(n, condition);
        set_if_then_part(n, statements(then_part));
        set_if_else_part(n, statements(else_part));
        return n;
    }
    // clk'event and clk = '1' at bit level.
    vhdl_node_t *rising(vhdl_symbol_t *clk)
    {
        vhdl_node_t *event = k(1);
        set_const_node_flags(event, word_set_half(0, 0, CONST_FLAG_EVENT));
        return op(KIND_AND, event, in(clk));
    }
    vhdl_node_t *high_z()
    {
        vhdl_node_t *z = node_create(KIND_TRISTATE, "dir/t.vhd", 9);
        return z;
    }

protected:
    // Each case of a table is a process of a unit of its own.
    void fresh_tables()
    {
        for (hash_table_t **t : {&driven, &used}) {
            hash_gen_t *gen = hash_table_gen_start(*t);
            void *key = nullptr, *value = nullptr;
            while (hash_table_gen_next(gen, &key, &value)) {
                std::free(key);
                std::free(value);
            }
            hash_table_gen_free(gen);
            hash_table_free(*t);
            *t = driver_table_new();
        }
    }

    result_t pipeline(std::vector<vhdl_node_t *> list)
    {
        fresh_tables();
        return outcome_of(
            [&](char **report) { return process_pipeline(statements(list), process, used, driven, report); });
    }
};

} // namespace lif_test

#endif
