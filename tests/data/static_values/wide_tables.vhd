-- Constant tables of more than 32 bits read by a signal index: whole
-- elements, elements of more than 16 bits, and a slice of an element.
entity wide_tables is
    port (k : in integer range 0 to 7;
          j : in integer range 0 to 3;
          y : out bit_vector(4 downto 0);
          w : out bit_vector(23 downto 0);
          s : out bit_vector(7 downto 0);
          d : out bit_vector(2 downto 0));
end wide_tables;

architecture rtl of wide_tables is
    type narrow_t is array (0 to 7) of bit_vector(4 downto 0);
    constant narrow : narrow_t := ("00001", "00010", "00100", "01000", "10000", "10101", "01010", "11111");
    type wide_t is array (0 to 3) of bit_vector(23 downto 0);
    constant wide : wide_t := (X"123456", X"789ABC", X"DEF012", X"A5C3E1");
    type words_t is array (3 downto 0) of bit_vector(19 downto 0);
    constant words : words_t := (X"12345", X"6789A", X"BCDEF", X"F0E1D");
begin
    y <= narrow(k);
    w <= wide(j);
    s <= words(j)(19 downto 12);
    d <= words(j)(6 downto 4);
end rtl;
