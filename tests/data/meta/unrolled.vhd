-- Loops, exits, next statements, dynamic indexes and case choices in
-- combinational processes.
entity unrolled is
  port (a, b : in bit_vector(3 downto 0); i : in integer range 0 to 3;
        rev, low, dyn, skip, cs : out bit_vector(3 downto 0); sel : out bit);
end unrolled;

architecture r of unrolled is
begin
  reverse : process (a)
  begin
    for k in 0 to 3 loop
      rev(k) <= a(3 - k);
    end loop;
  end process;

  lowest : process (a)
    variable f : bit_vector(3 downto 0);
  begin
    f := "0000";
    for k in 0 to 3 loop
      if a(k) = '1' then
        f(k) := '1';
        exit;
      end if;
    end loop;
    low <= f;
  end process;

  replace : process (a, b, i)
    variable v : bit_vector(3 downto 0);
  begin
    v := a;
    v(i) := b(0);
    dyn <= v;
    sel <= a(i);
  end process;

  skipping : process (a, b)
    variable v : bit_vector(3 downto 0);
  begin
    v := "0000";
    for k in 0 to 3 loop
      next when a(k) = '0';
      v(k) := b(k);
    end loop;
    skip <= v;
  end process;

  choice : process (i)
  begin
    case i is
      when 0 | 1 => cs <= "0001";
      when 2 => cs <= "0010";
      when others => cs <= "0100";
    end case;
  end process;
end r;
