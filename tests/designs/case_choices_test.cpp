// Combinational CASE statements whose choices cover every code the
// selector's bits can take: no storage is meant, and each code selects the
// one alternative the VHDL gives it, whatever the others alternative says.
#include "design_fixture.h"

using namespace road_test;

namespace {

struct case_choices_design_t {
    const char *name;
    const char *text;
    std::vector<std::string> inputs;
    std::function<values_t(values_t &)> model;
    std::vector<std::string> outputs = {"y"};
};

const char *const case_choices_header = "library ieee; use ieee.std_logic_1164.all;\n";

const case_choices_design_t case_choices_designs[] = {
    // std_ulogic literals that share a code with '0' and '1' ('L', 'H')
    // select nothing the binary literals already select: an others made of
    // them is never taken, and a later alternative naming one of them does
    // not also hold where the earlier one does.
    {"others_of_shared_codes_leaves_y_alone",
     "entity t is port (c, d : in std_logic; y : out std_logic); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, d) begin\n"
     "    case c is\n"
     "      when '0' => y <= d;\n"
     "      when '1' => y <= '0';\n"
     "      when others => null;\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c", "d"},
     [](values_t &in) { return values_t{{"y", in["c"] ? 0 : in["d"]}}; }},
    {"later_alternative_naming_h",
     "entity t is port (c, a, b, d : in std_logic; y : out std_logic); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, a, b, d) begin\n"
     "    case c is\n"
     "      when '0' => y <= a;\n"
     "      when '1' => y <= b;\n"
     "      when 'H' => y <= d;\n"
     "      when others => y <= '0';\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c", "a", "b", "d"},
     [](values_t &in) { return values_t{{"y", in["c"] ? in["b"] : in["a"]}}; }},
    {"weak_literals_first",
     "entity t is port (c, a, b : in std_logic; y : out std_logic); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, a, b) begin\n"
     "    case c is\n"
     "      when 'L' => y <= a;\n"
     "      when 'H' => y <= b;\n"
     "      when '0' | '1' => y <= '1';\n"
     "      when others => null;\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c", "a", "b"},
     [](values_t &in) { return values_t{{"y", in["c"] ? in["b"] : in["a"]}}; }},
    // A vector selector whose binary choices name every code: the others
    // alternative is never taken, whatever it holds.
    {"vector_choices_name_every_code",
     "entity t is port (c : in std_logic_vector(1 downto 0); d : in std_logic; y, z : out std_logic); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, d) begin\n"
     "    case c is\n"
     "      when \"00\" => y <= d; z <= '1';\n"
     "      when \"01\" => y <= '1'; z <= d;\n"
     "      when \"10\" => y <= not d; z <= '0';\n"
     "      when \"11\" => y <= '0'; z <= '1';\n"
     "      when others => null;\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c<0>", "c<1>", "d"},
     [](values_t &in) {
         int c = in["c<0>"] | in["c<1>"] << 1, d = in["d"];
         int y[] = {d, 1, !d, 0}, z[] = {1, d, 0, 1};
         return values_t{{"y", y[c]}, {"z", z[c]}};
     },
     {"y", "z"}},
    {"bit_vector_others_with_statements",
     "entity t is port (c : in bit_vector(0 to 1); d : in bit; y : out bit); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, d) begin\n"
     "    case c is\n"
     "      when \"00\" | \"11\" => y <= d;\n"
     "      when \"01\" => y <= '0';\n"
     "      when \"10\" => y <= '1';\n"
     "      when others => y <= not d;\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c<0>", "c<1>", "d"},
     [](values_t &in) {
         // The rightmost element is the lowest bit: c(1) is net c<0>.
         int c0 = in["c<1>"], c1 = in["c<0>"], d = in["d"];
         return values_t{{"y", c0 == c1 ? d : c0}};
     }},
    {"integer_choices_fill_the_range",
     "entity t is port (c : in integer range 0 to 3; d : in std_logic; y : out std_logic); end t;\n"
     "architecture a of t is begin\n"
     "  process (c, d) begin\n"
     "    case c is\n"
     "      when 0 => y <= d;\n"
     "      when 1 to 2 => y <= not d;\n"
     "      when 3 => y <= '1';\n"
     "      when others => null;\n"
     "    end case;\n"
     "  end process;\n"
     "end a;\n",
     {"c<0>", "c<1>", "d"},
     [](values_t &in) {
         int c = in["c<0>"] | in["c<1>"] << 1, d = in["d"];
         return values_t{{"y", c == 0 ? d : c == 3 ? 1 : !d}};
     }},
};

void PrintTo(const case_choices_design_t &d, std::ostream *os) { *os << d.name; }

class CaseChoices : public Road, public ::testing::WithParamInterface<case_choices_design_t> {};

TEST_P(CaseChoices, NoLatchAndEveryCodeItsAlternative)
{
    const case_choices_design_t &d = GetParam();
    temp_dir_t dir;
    std::string path = dir.file("case_choices.vhd");
    write_file(path, std::string(case_choices_header) + d.text);
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    EXPECT_EQ(list_length(n->latches), 0);
    expect_truth_table(n, d.inputs, d.outputs, d.model);
}

std::string case_choices_name(const ::testing::TestParamInfo<case_choices_design_t> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Designs, CaseChoices, ::testing::ValuesIn(case_choices_designs), case_choices_name);

// An others that selects a code no choice names still leaves y alone
// there: that code keeps y's value (one latch, open on the other codes).
class CaseChoicesStorage : public Road {};

TEST_F(CaseChoicesStorage, OthersSelectingACodeKeepsTheValue)
{
    temp_dir_t dir;
    std::string path = dir.file("case_choices_storage.vhd");
    write_file(path, std::string(case_choices_header) +
                         "entity t is port (c : in std_logic_vector(1 downto 0); d : in std_logic; y : out std_logic);\n"
                         "end t;\n"
                         "architecture a of t is begin\n"
                         "  process (c, d) begin\n"
                         "    case c is\n"
                         "      when \"00\" | \"01\" => y <= d;\n"
                         "      when \"10\" => y <= '0';\n"
                         "      when others => null;\n"
                         "    end case;\n"
                         "  end process;\n"
                         "end a;\n");
    network_t *n = network_of_path(path);
    ASSERT_NE(n, nullptr) << why;
    EXPECT_EQ(list_length(n->latches), 1);
}

} // namespace
