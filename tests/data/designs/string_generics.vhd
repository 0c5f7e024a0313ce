-- String generics compared in generate conditions: names longer than a
-- word, of other lengths than the literal, given by a generic map, passed
-- down from a generic, and left at their default.
entity str_stage is
  generic (MODE : string := "passthrough");
  port (a, b : in bit; y : out bit);
end str_stage;

architecture rtl of str_stage is
begin
  g_and : if MODE = "and_gate" generate
    y <= a and b;
  end generate;
  g_or : if MODE = "or" generate
    y <= a or b;
  end generate;
  g_xor : if MODE = "exclusive_or" generate
    y <= a xor b;
  end generate;
  g_pass : if MODE /= "and_gate" and MODE /= "or" and MODE /= "exclusive_or" generate
    y <= a;
  end generate;
end rtl;

entity string_generics is
  generic (KIND : string := "exclusive_or");
  port (a, b : in bit; y : out bit_vector(4 downto 0));
end string_generics;

architecture rtl of string_generics is
begin
  u0 : entity work.str_stage generic map (MODE => "and_gate") port map (a, b, y(0));
  u1 : entity work.str_stage generic map (MODE => "or") port map (a, b, y(1));
  u2 : entity work.str_stage generic map (MODE => KIND) port map (a, b, y(2));
  u3 : entity work.str_stage port map (a, b, y(3));
  u4 : entity work.str_stage generic map (MODE => "and_gat") port map (a, b, y(4));
end rtl;
