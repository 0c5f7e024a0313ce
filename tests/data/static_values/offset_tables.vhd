-- Constant tables whose index range starts above zero and whose length is
-- no power of two, read by a signal index guarded to the range.
entity offset_tables is
    port (k : in integer range 0 to 15;
          yu, yd : out bit;
          yw : out bit_vector(2 downto 0));
end offset_tables;

architecture rtl of offset_tables is
    constant up : bit_vector(5 to 10) := "101100";
    constant dn : bit_vector(10 downto 5) := "110101";
    type words_t is array (5 to 10) of bit_vector(2 downto 0);
    constant words : words_t := ("001", "010", "011", "100", "101", "110");
begin
    yu <= up(k) when k >= 5 and k <= 10 else '0';
    yd <= dn(k) when k >= 5 and k <= 10 else '0';
    yw <= words(k) when k >= 5 and k <= 10 else "000";
end rtl;
