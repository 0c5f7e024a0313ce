-- Out ports converted on the formal side to the actual's type: of a
-- generic width, of an ascending port into a descending actual, next to
-- positional, named and open associations.
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity inc is
  generic (W : positive := 4);
  port (i : in unsigned(W-1 downto 0); o : out unsigned(W-1 downto 0); c : out unsigned(0 to 1));
end;
architecture a of inc is begin o <= i + 1; c <= i(1 downto 0); end;
library ieee; use ieee.std_logic_1164.all; use ieee.numeric_std.all;
entity formal_conversions is port (a : in std_logic_vector(3 downto 0); b : in std_logic_vector(5 downto 0);
  y : out std_logic_vector(3 downto 0); z : out std_logic_vector(5 downto 0); p, q : out std_logic_vector(1 downto 0)); end;
architecture a of formal_conversions is
begin
  u : entity work.inc port map (i => unsigned(a), std_logic_vector(o) => y, std_logic_vector(c) => p);
  v : entity work.inc generic map (W => 6) port map (unsigned(b), std_logic_vector(o) => z, c => open);
  w : entity work.inc port map (unsigned(b(5 downto 2)), open, std_logic_vector(c) => q);
end;
