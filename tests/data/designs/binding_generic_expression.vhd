-- Configuration specifications whose generic maps compute the entity's
-- generic from the component's (K => STEP + 2), and whose port maps rename
-- the ports; the instances associate their ports in parts.
entity addk is
  generic (K : natural := 1; W : natural := 4);
  port (d : in bit_vector(W - 1 downto 0); y : out bit_vector(W - 1 downto 0); msb : out bit);
end addk;

architecture rtl of addk is
begin
  -- y = d + K, by a ripple of the bits of K
  process (d)
    variable c : bit;
    variable r : bit_vector(W - 1 downto 0);
    variable kk : natural;
  begin
    kk := K;
    c := '0';
    for i in 0 to W - 1 loop
      if kk mod 2 = 1 then
        r(i) := not (d(i) xor c);
        c := d(i) or c;
      else
        r(i) := d(i) xor c;
        c := d(i) and c;
      end if;
      kk := kk / 2;
    end loop;
    y <= r;
    msb <= r(W - 1);
  end process;
end rtl;

entity binding_generic_expression is
  port (a : in bit_vector(3 downto 0);
        q1, q2, q3 : out bit_vector(3 downto 0);
        m1, m2, m3 : out bit);
end binding_generic_expression;

architecture rtl of binding_generic_expression is
  component inc
    generic (STEP : natural);
    port (x : in bit_vector(3 downto 0); z : out bit_vector(3 downto 0); top : out bit);
  end component;
  for u1 : inc use entity work.addk(rtl) generic map (K => STEP, W => 4) port map (d => x, y => z, msb => top);
  for others : inc use entity work.addk(rtl) generic map (K => 2 * STEP + 1) port map (d => x, y => z, msb => top);
begin
  u1 : inc generic map (STEP => 3)
    port map (x(3 downto 2) => a(1 downto 0), x(1 downto 0) => a(3 downto 2), z => q1, top => m1);
  u2 : inc generic map (STEP => 2)
    port map (x => a, z(3) => q2(0), z(2 downto 0) => q2(3 downto 1), top => m2);
  u3 : inc generic map (STEP => 6) port map (x => a, z => q3, top => m3);
end rtl;
