-- A sequencer walks a constant table through an index register. Each
-- element holds two masks and a code; where the masks agree with the
-- loaded word, by and/or/not of whole bit_vectors compared with all ones,
-- the code is ORed into the result, which shows when the walk is over.
entity rom_match is
  port (clk, rst, start : in bit;
        w : in bit_vector(3 downto 0);
        o : out bit_vector(2 downto 0));
end rom_match;

architecture a of rom_match is
  type table_t is array (0 to 3) of bit_vector(10 downto 0);
  constant table : table_t := ("11010111001", "00111111010", "10100101100", "11101011011");
  signal k : integer range 0 to 3;
  signal word : bit_vector(3 downto 0);
  signal acc : bit_vector(2 downto 0);
begin
  process (clk, rst)
    variable st : integer range 0 to 3;
    variable m1, m2 : bit_vector(3 downto 0);
  begin
    if rst = '1' then
      st := 0;
      k <= 0;
      word <= "0000";
      acc <= "000";
      o <= "000";
    elsif clk'event and clk = '1' then
      case st is
        when 0 =>
          if start = '1' then
            st := 1;
          end if;
        when 1 =>
          word <= w;
          acc <= "000";
          k <= 0;
          st := 2;
        when 2 =>
          m1 := table(k)(10 downto 7);
          m2 := table(k)(6 downto 3);
          if ((m2 and not word) or (m1 and word) or (m1 and m2)) = "1111" then
            acc <= acc or table(k)(2 downto 0);
          end if;
          st := 3;
        when 3 =>
          if k /= 3 then
            k <= k + 1;
            st := 2;
          elsif start = '0' then
            o <= acc;
            st := 0;
          end if;
      end case;
    end if;
  end process;
end a;
