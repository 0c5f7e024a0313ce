// Case statements and selected assignments on a std_logic selector, whose
// literals share codes ('H' has the code of '1', 'L' that of '0'): an
// alternative for '1' before an others must keep the code of '1' for
// itself, in every form a user writes it. The flattened network is checked
// by truth table.
#include "design_fixture.h"

using namespace road_test;

namespace {

const char *const scalar_case_design = R"(
library ieee; use ieee.std_logic_1164.all;
entity sc_top is
  port(a, b : in std_logic; y1, y2, y3, y4, y5, y6, y7 : out std_logic);
end;
architecture rtl of sc_top is
  function pick(x, v : std_logic) return std_logic is
  begin
    case x is
      when '1' => return v;
      when others => return not v;
    end case;
  end;
begin
  process(a, b) begin
    case a is
      when '1' => y1 <= b;
      when others => y1 <= '1';
    end case;
  end process;
  with a select y2 <= '0' when '1', b when others;
  process(a, b) begin
    y3 <= '0';
    case a is
      when '1' => y3 <= not b;
      when others => null;
    end case;
  end process;
  process(a, b) begin
    case a is
      when '0' => y4 <= b;
      when '1' => y4 <= '1';
      when others => y4 <= '0';
    end case;
  end process;
  process(a, b) begin
    case a is
      when '1' =>
        case b is
          when '1' => y5 <= '0';
          when others => y5 <= '1';
        end case;
      when others => y5 <= b;
    end case;
  end process;
  y6 <= pick(a, b);
  process(a, b) begin
    case a is
      when '0' | 'L' => y7 <= '0';
      when others => y7 <= b;
    end case;
  end process;
end;
)";

class ScalarCase : public Road {
protected:
    network_t *network_of_design(const std::string &text)
    {
        temp_dir_t dir;
        std::string path = dir.file("scalar_case.vhd");
        write_file(path, text);
        return network_of_path(path, "sc_top");
    }
};

TEST_F(ScalarCase, OneBeforeOthersKeepsItsCode)
{
    network_t *n = network_of_design(scalar_case_design);
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y1", "y2", "y3", "y4", "y5", "y6", "y7"}, [](values_t &in) {
        int a = in["a"], b = in["b"];
        values_t out;
        out["y1"] = a ? b : 1;
        out["y2"] = a ? 0 : b;
        out["y3"] = a & !b;
        out["y4"] = a ? 1 : b;
        out["y5"] = a ^ b;
        out["y6"] = a ? b : !b;
        out["y7"] = a & b;
        return out;
    });
}

} // namespace
