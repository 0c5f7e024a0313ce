// Type coercion seen in the trees analysis keeps: literals and aggregates
// take the array type their context gives them, with the index range and
// direction of the target.
#include "front_end_fixture.h"

#include <string>

#include "vhdl/sema/typecheck.h"

namespace {

class Coercion : public vhdl_test::FrontEnd {};

vhdl_node_t *first_initial_value;
const char *wanted_name;

// The value of the first signal declaration of the wanted name.
void find_initial_value(const char *, int, vhdl_node_t *a, vhdl_node_t *b, vhdl_node_t *c)
{
    for (vhdl_node_t *list : {a, b, c})
        for (vhdl_node_t *n = list; n; n = n->link) {
            if (n->kind != KIND_DECLARATION || !decl_symbol(n) || first_initial_value)
                continue;
            if (ident_compare(decl_symbol(n)->name, wanted_name) != 0 || !decl_init(n))
                continue;
            first_initial_value = node_dup(assign_value(decl_init(n)));
        }
}

struct range_t {
    long left = -1, right = -1;
    int direction = 0;
};

range_t index_range(vhdl_symbol_t *array)
{
    range_t r;
    vhdl_symbol_t *index = array ? type_index_subtype(array) : nullptr;
    if (!index)
        return r;
    r.left = (long)type_left(index);
    r.right = (long)type_right(index);
    r.direction = type_range_direction(index);
    return r;
}

} // namespace

TEST_F(Coercion, LiteralsAndAggregatesTakeTheTargetsIndex)
{
    struct {
        const char *declaration;
        long left, right;
        int direction;
    } const cases[] = {
        // A string for a descending target turns round to its bounds.
        {"signal s : bit_vector(7 downto 5) := \"101\";", 7, 5, TOK_DOWNTO},
        {"signal s : bit_vector(2 to 5) := \"1010\";", 2, 5, TOK_TO},
        // A constant of the unconstrained type takes its value's type.
        {"constant k : bit_vector := ('1', '0', '1');\n  signal s : bit_vector(0 to 2) := k;", -1, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declaration);
        TearDown();
        SetUp();
        first_initial_value = nullptr;
        wanted_name = "s";
        design_unit_observer = find_initial_value;
        std::string text = std::string("entity e is\nend e;\narchitecture a of e is\n  ") + c.declaration +
                           "\nbegin\nend a;\n";
        vhdl_test::parse_outcome_t r = parse_text(text);
        design_unit_observer = nullptr;
        EXPECT_EQ(r.exit_code, -1) << r.transcript;
        EXPECT_EQ(error_count, 0) << r.transcript;
        if (c.direction == 0) {
            node_dispose(first_initial_value);
            continue;
        }
        ASSERT_NE(first_initial_value, nullptr);
        ASSERT_EQ(first_initial_value->kind, KIND_AGGREGATE);
        vhdl_symbol_t *type = unary_type(first_initial_value);
        ASSERT_NE(type, nullptr);
        range_t got = index_range(type);
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.right, c.right);
        EXPECT_EQ(got.direction, c.direction);
        EXPECT_EQ(root_base_type(type), root_base_type(lookup_name("bit_vector")));
        node_dispose(first_initial_value);
    }
}
