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
    expect_truth_table(n, d.inputs, {"y"}, d.model);
}

std::string case_choices_name(const ::testing::TestParamInfo<case_choices_design_t> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Designs, CaseChoices, ::testing::ValuesIn(case_choices_designs), case_choices_name);

} // namespace
