// Out-of-line bodies of the helpers declared in synlib_fixture.h.
#include "synlib_fixture.h"

namespace synlib_test {

// Builds the VHDL source of an entity with inputs a and b and outputs y0, y1 and so on, and turns
// input bit patterns into the numbers the models take.
std::string vhdl_of(const std::string &uses, const inputs_t &in, const std::vector<output_case_t> &outs)
{
    std::string t = "library ieee;\nuse ieee.std_logic_1164.all;\n" + uses + "\nentity t is\n  port (a : in " +
                    in.a_type + ";\n        b : in " + in.b_type;
    for (size_t i = 0; i < outs.size(); i++)
        t += ";\n        y" + std::to_string(i) + " : out " + outs[i].type;
    t += ");\nend t;\narchitecture rtl of t is\n" + in.declarations + "begin\n";
    if (in.one_process)
        t += "  process (a, b)\n  begin\n";
    for (size_t i = 0; i < outs.size(); i++)
        t += std::string(in.one_process ? "    " : "  ") + "y" + std::to_string(i) + " <= " + outs[i].value + ";\n";
    if (in.one_process)
        t += "  end process;\n";
    t += "end rtl;\n";
    return t;
}

long read_number(unsigned bits, int width, bool is_signed)
{
    // Bits above width are masked off first. A signed value with its top bit set then loses
    // 2^width: 5 on 3 bits reads as 5 - 8 = -3.
    long v = (long)(bits & ((1u << width) - 1));
    if (is_signed && width > 0 && (v >> (width - 1)) & 1)
        v -= 1L << width;
    return v;
}

} // namespace synlib_test
