-- Combinational processes on bits: IF/ELSIF priority, a CASE with others,
-- a loop accumulating a parity in a variable, a selected assignment and a
-- concatenation.
entity bitcomb is
  port (a, b, c : in bit;
        sel : in bit_vector(1 downto 0);
        d : in bit_vector(3 downto 0);
        y_if, y_case, y_par, y_sel : out bit;
        v : out bit_vector(1 downto 0));
end bitcomb;

architecture rtl of bitcomb is
begin
  pif : process (a, b, c)
  begin
    if a = '1' then
      y_if <= b;
    elsif b = '1' then
      y_if <= c;
    else
      y_if <= '0';
    end if;
  end process;

  pcase : process (sel, d)
  begin
    case sel is
      when "00" => y_case <= d(0);
      when "01" => y_case <= d(1);
      when "10" => y_case <= d(2);
      when others => y_case <= d(3);
    end case;
  end process;

  ppar : process (d)
    variable p : bit;
  begin
    p := '0';
    for i in 0 to 3 loop
      p := p xor d(i);
    end loop;
    y_par <= p;
  end process;

  with sel select
    y_sel <= a when "00",
             b when "01",
             c when others;

  v <= a & b;
end rtl;
