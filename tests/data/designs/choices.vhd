-- Case choices: integer ranges and alternatives, a selected assignment
-- with alternatives, a null alternative under a default.
entity choices is
  port (k : in integer range 0 to 7;
        sel : in bit_vector(1 downto 0);
        y, z : out bit;
        w : out bit_vector(1 downto 0));
end choices;
architecture r of choices is
begin
  process (k)
  begin
    case k is
      when 0 to 2 => y <= '1';
      when 5 | 7 => y <= '1';
      when others => y <= '0';
    end case;
  end process;
  with sel select
    z <= '1' when "00" | "11",
         '0' when others;
  process (sel)
  begin
    w <= "00";
    case sel is
      when "01" => w <= "10";
      when "10" => null;
      when others => w <= sel;
    end case;
  end process;
end r;
