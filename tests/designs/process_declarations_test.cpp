// Types declared inside a process whose bounds come from generics: the
// bounds are known once the process is elaborated, and the process works as
// it would with the type declared in the architecture.
#include "design_fixture.h"

using namespace road_test;

namespace {

class ProcessDeclarations : public Road {
protected:
    network_t *process_network(const std::string &text)
    {
        temp_dir_t dir;
        std::string path = dir.file("process_declarations.vhd");
        write_file(path, text);
        return network_of_path(path);
    }
};

TEST_F(ProcessDeclarations, ArrayTypeBoundedByAGeneric)
{
    // q(i) = a(i) xor a(N-1-i), through a variable of the process's own
    // type, with N = 4 given by the instance.
    network_t *n = process_network("entity inner is\n"
                                   "  generic (N : positive := 2);\n"
                                   "  port (a : in bit_vector(N-1 downto 0); q : out bit_vector(N-1 downto 0));\n"
                                   "end inner;\n"
                                   "architecture a of inner is\n"
                                   "begin\n"
                                   "  process (a)\n"
                                   "    type mirror_t is array (0 to N-1) of bit;\n"
                                   "    subtype wide_t is bit_vector(N downto 0);\n"
                                   "    variable v : mirror_t;\n"
                                   "    variable w : wide_t;\n"
                                   "  begin\n"
                                   "    for i in 0 to N-1 loop\n"
                                   "      v(i) := a(i) xor a(N-1-i);\n"
                                   "    end loop;\n"
                                   "    w := '0' & a;\n"
                                   "    for i in 0 to N-1 loop\n"
                                   "      q(i) <= v(i) and not w(N);\n"
                                   "    end loop;\n"
                                   "  end process;\n"
                                   "end a;\n"
                                   "entity top is port (a : in bit_vector(3 downto 0); q : out bit_vector(3 downto 0));\n"
                                   "end top;\n"
                                   "architecture a of top is\n"
                                   "begin\n"
                                   "  u : entity work.inner generic map (N => 4) port map (a => a, q => q);\n"
                                   "end a;\n");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, bus("a", 4), bus("q", 4), [](values_t &in) {
        int a = bus_value(in, "a", 4);
        values_t out;
        for (int i = 0; i < 4; i++)
            out["q<" + std::to_string(i) + ">"] = ((a >> i) ^ (a >> (3 - i))) & 1;
        return out;
    });
}

} // namespace
