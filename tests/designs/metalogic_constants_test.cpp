// Constant tables with metalogic elements ('X', '-') that the analysis
// cannot fold, used as the initial value of a signal: the known elements
// reach the logic in their places.
#include "design_fixture.h"

using namespace road_test;

namespace {

struct metalogic_table_t {
    const char *name;
    const char *table; // the constant's aggregate: ("01", ??, "10", "11")
};

const metalogic_table_t metalogic_tables[] = {
    {"unknown_element", "(\"01\", \"1X\", \"10\", \"11\")"},
    {"dont_care_element", "(\"01\", \"1-\", \"10\", \"11\")"},
    {"named_elements", "(0 => \"01\", 1 => \"1X\", 2 => \"10\", 3 => \"11\")"},
};

void PrintTo(const metalogic_table_t &t, std::ostream *os) { *os << t.name; }

class MetalogicConstants : public Road, public ::testing::WithParamInterface<metalogic_table_t> {};

// The signal is never assigned, so it keeps its initial value: element i
// of the table is read by an index input, element 1's high bit directly.
TEST_P(MetalogicConstants, TableAsSignalInitialValue)
{
    temp_dir_t dir;
    std::string path = dir.file("metalogic_table.vhd");
    write_file(path, std::string("library ieee; use ieee.std_logic_1164.all;\n"
                                 "entity t is\n"
                                 "  port (i : in integer range 0 to 3; e : in std_logic;\n"
                                 "        y : out std_logic_vector(1 downto 0); h : out std_logic);\n"
                                 "end t;\n"
                                 "architecture a of t is\n"
                                 "  type table_t is array (0 to 3) of std_logic_vector(1 downto 0);\n"
                                 "  constant c : table_t := ") +
                         GetParam().table +
                         ";\n"
                         "  signal s : table_t := c;\n"
                         "begin\n"
                         "  y <= s(i) when i /= 1 else \"00\";\n"
                         "  h <= s(1)(1) and e;\n"
                         "end a;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, join(bus("i", 2), {"e"}), join(bus("y", 2), {"h"}), [](values_t &in) {
        static const int table[] = {1, 0, 2, 3};
        values_t out;
        set_bus(out, "y", 2, table[bus_value(in, "i", 2)]);
        out["h"] = in["e"];
        return out;
    });
}

std::string metalogic_table_name(const ::testing::TestParamInfo<metalogic_table_t> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Tables, MetalogicConstants, ::testing::ValuesIn(metalogic_tables), metalogic_table_name);

} // namespace
