-- The string generic of string_generics given by generic maps: each
-- instance chooses its branches by the text mapped to it.
entity string_generics_mapped is
    port (a, b : in bit; y1, z1, y2, z2, y3, z3 : out bit);
end string_generics_mapped;

architecture rtl of string_generics_mapped is
begin
    u1 : entity work.string_generics generic map (mode => "fast") port map (a => a, b => b, y => y1, z => z1);
    u2 : entity work.string_generics generic map (mode => "slow") port map (a => a, b => b, y => y2, z => z2);
    u3 : entity work.string_generics generic map (mode => "tsaf") port map (a => a, b => b, y => y3, z => z3);
end rtl;
