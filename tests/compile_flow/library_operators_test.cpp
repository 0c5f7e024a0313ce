// Expansion of process bodies that use the operators and attributes of
// library tarnvel, loaded through the compile flow's library loader (which
// marks the array operators built in): the operators stay operators or
// become operator instances, and the unit attributes a target keeps.
#include "complex_fixture.h"

#include <algorithm>

#include "vhdl/elab/elab_settings.h"

namespace expand_test {
namespace {

// Expands process p and looks for operator nodes instead of calls: with the package's array
// operators marked built in, no KIND_FCALL may remain, and one plus and one star node must each
// carry the operator symbol they resolved to.
TEST_F(Expansion, BuiltInArrayArithmeticStaysAnOperator)
{
    ASSERT_TRUE(analyse(R"(
library tarnvel;
use tarnvel.array_arith.all;
entity e is port (a, b : in bit_vector(7 downto 0); y : out bit_vector(8 downto 0); z : out bit_vector(17 downto 0)); end e;
architecture rtl of e is
begin
    p : process (a, b)
    begin
        y <= a + b;
        z <= a * b;
    end process;
end rtl;
)")) << transcript();
    vhdl_node_t *body = expanded("p");
    ASSERT_NE(body, nullptr) << transcript();
    EXPECT_TRUE(nodes_of_kind(body, KIND_FCALL).empty());
    // The counts are asserted before element 0 is read, since indexing an empty vector would be
    // undefined.
    std::vector<vhdl_node_t *> plus = nodes_of_kind(body, TOK_PLUS), star = nodes_of_kind(body, TOK_STAR);
    ASSERT_EQ(plus.size(), 1u);
    ASSERT_EQ(star.size(), 1u);
    // n + 1 downto 0 and 2n + 1 downto 0 for a left bound n of 7.
    vhdl_symbol_t *sum = binary_resolved(plus[0]), *product = binary_resolved(star[0]);
    ASSERT_NE(sum, nullptr);
    ASSERT_NE(product, nullptr);
    // With n = 7 the sum runs from 8 down to 0, nine elements, and the product from 15 down to 0,
    // sixteen.
    EXPECT_EQ(width_type(sum), 9);
    EXPECT_EQ(width_type(product), 16);
    node_dispose(body);
}

// Sorts the names so that a comparison doesn't depend on the order of the list; expected lists
// must therefore be alphabetical. A null list gives an empty vector.
std::vector<std::string> attribute_names(attribute_cell_t *cells)
{
    std::vector<std::string> names;
    for (attribute_cell_t *c = cells; c; c = c->next)
        names.push_back(c->attribute->name);
    std::sort(names.begin(), names.end());
    return names;
}

// Analyses one design once per target and owner kind, and compares the attributes that
// unit_attributes keeps from the entity's list.
TEST_F(Expansion, UnitAttributesSkipPlacementAndVendorOnes)
{
    // Only weight is declared in the design itself; the other attributes come from the library
    // package. pinnum is attached to port a, not to the entity, and no row below expects it, nor
    // inhibit_buf.
    const char *design = R"(
library tarnvel;
use tarnvel.attributes.all;
entity e is
    port (a : in bit; y : out bit);
    attribute pinnum of a : signal is "3";
    attribute weight : integer;
    attribute weight of e : entity is 5;
    attribute macrocell of e : entity is true;
    attribute property of e : entity is "fast";
    attribute inhibit_buf of e : entity is true;
end e;
architecture rtl of e is begin y <= a; end rtl;
)";
    // The same target gives different lists by owner: macrocell is kept for KIND_ENTITY but not
    // for owner 0. property appears only in the OUTPUT_XNF row.
    struct case_t {
        int kind, owner;
        std::vector<std::string> names;
    } cases[] = {
        {OUTPUT_TESTA, KIND_ENTITY, {"macrocell", "weight"}},
        {OUTPUT_TESTA, 0, {"weight"}},
        {OUTPUT_XNF, KIND_ENTITY, {"macrocell", "property", "weight"}},
    };
    for (const case_t &c : cases) {
        ASSERT_TRUE(analyse(design, c.kind)) << transcript();
        ASSERT_NE(entity, nullptr);
        attribute_cell_t *cells = nullptr;
        ASSERT_TRUE(run([&] { cells = unit_attributes(entity->attributes, c.owner); })) << transcript();
        EXPECT_EQ(attribute_names(cells), c.names) << c.kind << " " << c.owner;
        for (attribute_cell_t *cell = cells; cell; cell = cell->next)
            if (std::string(cell->attribute->name) == "weight") {
                // The value must arrive as a constant node, not just the name: weight is 5 in the
                // design, so its bits read 5.
                ASSERT_NE(cell->value, nullptr);
                EXPECT_EQ(cell->value->kind, KIND_CONSTANT_NODE);
                EXPECT_EQ(const_node_bits(cell->value), 5);
            }
        attribute_cells_free(cells);
        // The statements are disposed of here and the list is then cleared, so that no pointer to
        // a freed body stays in it.
        for (process_t &p : processes)
            node_dispose(p.statements);
        processes.clear();
        // The framework runs SetUp once per test, so each pass rebuilds the fixture itself before
        // analysing again. The SetUp after the last pass pairs with the framework's own final
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Complex, ArithmeticOnSignalsBecomesInstancesOrGates)
{
    ASSERT_TRUE(analyse(R"(
library tarnvel;
use tarnvel.array_arith.all;
entity e is
    port (a, b : in bit_vector(7 downto 0);
          s, p3, p1, m1, n1 : out bit_vector(8 downto 0));
end e;
architecture rtl of e is
begin
    sum : process (a, b) begin s <= a + b; end process;
    plus3 : process (a) begin p3 <= a + "00000011"; end process;
    plus1 : process (a) begin p1 <= a + "00000001"; end process;
    minus1 : process (a) begin m1 <= a - "00000001"; end process;
    oneminus : process (a) begin n1 <= "00000001" - a; end process;
end rtl;
)")) << transcript();
    // An empty list means that no operator instance may remain. Operand order matters: a - 1
    // becomes a _SUB_U instance, while 1 - a leaves none.
    struct case_t {
        const char *process;
        std::vector<std::string> models;
    } cases[] = {
        {"sum", {"_ADD_U"}}, {"plus3", {}}, {"plus1", {"_ADD_U"}}, {"minus1", {"_SUB_U"}}, {"oneminus", {}},
    };
    for (const case_t &c : cases) {
        // Starts at zero for each process, so the 1 expected below comes from this call of lower.
        int package_call = 0;
        vhdl_node_t *body = lower(c.process, false, &package_call);
        ASSERT_NE(body, nullptr) << c.process << transcript();
        EXPECT_EQ(package_call, 1) << c.process;
        EXPECT_EQ(instance_models(body), c.models) << c.process << "\n" << outline(body);
        EXPECT_TRUE(nodes_of_kind(body, KIND_FCALL).empty()) << c.process;
        // Runs no pass for plus3 and oneminus, whose bodies hold no instances.
        for (vhdl_node_t *i : nodes_of_kind(body, KIND_OPERATOR_INSTANCE)) {
            EXPECT_EQ(opi_form(i), OPI_FORM_MACRO);
            // Static elaboration of the inlined package call turns the
            // width attribute into the parameter string; the first operand
            // list binds DataA.
            EXPECT_EQ(opi_control(i), nullptr);
            EXPECT_EQ(std::string(opi_parameters(i)), ";WIDTH=7") << c.process;
            EXPECT_NE(opi_first_inputs(i), nullptr);
            EXPECT_NE(opi_outputs(i), nullptr);
            EXPECT_NE(opi_dependencies(i), nullptr);
        }
        node_dispose(body);
    }
}

} // namespace
} // namespace expand_test
