-- A for-generate of component instances with a generic, an if-generate,
-- and an integer and an enumeration port.
entity bit_and is
  generic (invert : boolean := false);
  port (x, y : in bit; z : out bit);
end bit_and;

architecture r of bit_and is
begin
  g1 : if invert generate
    z <= not (x and y);
  end generate;
  g0 : if not invert generate
    z <= x and y;
  end generate;
end r;

package kinds is
  type mode_t is (m_and, m_or, m_xor);
end kinds;

use work.kinds.all;

entity gen_inst is
  port (a, b : in bit_vector(3 downto 0);
        mode : in mode_t;
        n : in integer range 0 to 3;
        y, ny : out bit_vector(3 downto 0);
        m : out bit_vector(3 downto 0);
        sel : out bit);
end gen_inst;

architecture r of gen_inst is
  component bit_and
    generic (invert : boolean := false);
    port (x, y : in bit; z : out bit);
  end component;
begin
  cells : for i in 0 to 3 generate
    plain : bit_and port map (x => a(i), y => b(i), z => y(i));
    inverted : bit_and generic map (invert => true) port map (a(i), b(i), ny(i));
  end generate;
  with mode select
    m <= a and b when m_and,
         a or b when m_or,
         a xor b when m_xor;
  sel <= a(n);
end r;
