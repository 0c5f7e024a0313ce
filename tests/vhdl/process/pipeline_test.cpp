// The process pipeline on hand-built lowered bodies, where no text is read
// back: the versions an operator instance's connections get, and an exit
// outside every loop; the lowering of an empty tree.
#include "pipeline_fixture.h"

#include "vhdl/eval/lower_expression.h"

namespace {

using namespace lif_test;

// An operator instance as the lowering leaves it: the formal's declaration
// in its operand list and a two-bit binding. Every bit of the formal gets
// a version there, and the instance's dependency reads find them.
TEST_F(Pipeline, InstanceConnectionsGetAVersionPerBit)
{
    vhdl_symbol_t *a = signal("a", 1), *data = variable("u/DataA", 1), *out = variable("u/out"),
                  *y = signal("y");
    vhdl_node_t *opi = node_create(KIND_OPERATOR_INSTANCE, "dir/t.vhd", 13);
    vhdl_node_t *declaration = node_create(KIND_DECLARATION, "dir/t.vhd", 13);
    vhdl_node_t *bits = in(data, 0);
    bits->next = in(data, 1);
    vhdl_node_t *actual = in(a, 0);
    actual->next = in(a, 1);
    vhdl_node_t *binding = node_create(TOK_ASSIGN, "dir/t.vhd", 13);
    set_assign_target(binding, bits);
    set_assign_value(binding, actual);
    declaration->link = binding;
    opi_first_inputs(opi) = declaration;
    opi_dependencies(opi) = set(out, 0, reduce(KIND_COMBINATIONAL, {in(data, 0), in(data, 1)}));
    opi_outputs(opi) = set(y, 0, in(out));
    vhdl_node_t *versioned = version_process(opi);
    ASSERT_EQ(versioned, opi);
    int reads = 0;
    for (vhdl_node_t *r = unary_operand(assign_value(opi_dependencies(opi))); r; r = r->next, reads++) {
        ASSERT_NE(state_version(r), nullptr) << "bit " << state_bit(r);
        vhdl_node_t *d = state_version(r)->definition;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(state_bit(assign_target(d)), state_bit(r));
        EXPECT_EQ(state_bit(assign_value(d)), state_bit(r));
    }
    EXPECT_EQ(reads, 2);
    body = versioned;
}

// An exit that names no enclosing loop cannot be lowered.
TEST_F(Pipeline, LeftoverExitIsFatal)
{
    vhdl_symbol_t *y = signal("y");
    vhdl_node_t *exit = node_create(KIND_LEAVE, "dir/t.vhd", 4);
    result_t r = pipeline({set(y, 0, k(1)), exit});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.transcript.find("# 405: Next or Exit is not inside loop with matching label."), std::string::npos)
        << r.transcript;
}

TEST(Lowering, NullTreeIsNull) { EXPECT_EQ(lower_expression(nullptr, 3), nullptr); }

} // namespace
