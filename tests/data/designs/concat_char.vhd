-- Character literals beside a bit_vector in "&" where only library STD is
-- visible: '0' and '1' could be bit or character, and the vector beside
-- them makes them bits; likewise a call overloaded by its result.
entity concat_char is
  port (a : in bit_vector(2 downto 0); b : in bit_vector(0 to 1);
        c : in bit_vector(5 downto 4);
        y : out bit_vector(3 downto 0); p : out bit_vector(3 downto 0);
        v : out bit_vector(3 downto 0); m : out bit_vector(3 downto 0);
        f : out bit_vector(3 downto 0); u : out bit_vector(0 to 2);
        r : out bit_vector(2 downto 0); q : out bit_vector(4 downto 0);
        gl : out bit_vector(3 downto 0); gr : out bit_vector(3 downto 0);
        e : out bit; s : out bit);
end concat_char;

architecture r of concat_char is
  constant word : string := "ab";
  constant text : string := word & '1';
  function flip(x : bit_vector) return bit_vector is
    variable t : bit_vector(x'length - 1 downto 0) := x;
  begin
    for i in t'range loop
      t(i) := not t(i);
    end loop;
    return t;
  end flip;
  -- Overloaded by its result alone: the vector beside it picks the bit.
  function pick(x : bit) return bit is
  begin
    return not x;
  end pick;
  function pick(x : bit) return character is
  begin
    return 'c';
  end pick;
begin
  y <= a & '1';
  process (a)
  begin
    p <= a & '0';
  end process;
  process (a)
    variable t : bit_vector(3 downto 0);
  begin
    t := a & '1';
    v <= t;
  end process;
  m <= a(1 downto 0) & '1' & '0';
  f <= flip(a & '1');
  u <= b & '1';
  r <= c & '1';
  q <= '0' & a & '1';
  gl <= pick(a(0)) & a;
  gr <= a & pick(a(0));
  e <= '1' when (a & '1') = "1011" else '0';
  s <= '1' when text = "ab1" and text'length = 3 else '0';
end r;
