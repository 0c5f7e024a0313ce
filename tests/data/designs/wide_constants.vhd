-- Constants of ascending and descending arrays on both sides of the 32-bit
-- word boundary, compared whole, sliced, ordered and joined against
-- literals; every output is '1' when the values are read right.
entity wide_stage is
  generic (G33 : bit_vector(0 to 32) := '1' & x"0000000F";
           GS : string := "generic_text");
  port (y : out bit_vector(3 downto 0));
end wide_stage;

architecture rtl of wide_stage is
begin
  y(0) <= '1' when G33 = '1' & x"0000000F" else '0';
  y(1) <= '1' when G33(0 to 3) = "1000" and G33(29 to 32) = "1111" else '0';
  y(2) <= '1' when GS = "generic_text" else '0';
  y(3) <= '1' when GS(1 to 7) = "generic" and GS < "generic_tey" else '0';
end rtl;

entity wide_constants is
  port (y : out bit_vector(43 downto 0));
end wide_constants;

architecture rtl of wide_constants is
  constant A31 : bit_vector(0 to 30) := "100" & x"0000001";
  constant A32 : bit_vector(0 to 31) := x"80000001";
  constant A33 : bit_vector(0 to 32) := '1' & x"00000003";
  constant A64 : bit_vector(0 to 63) := x"0123456789ABCDEF";
  constant A65 : bit_vector(0 to 64) := '1' & x"0123456789ABCDEF";
  constant D33 : bit_vector(32 downto 0) := '1' & x"00000003";
  constant D65 : bit_vector(64 downto 0) := '1' & x"0123456789ABCDEF";
  constant S5 : string(1 to 5) := "12345";
  constant S9 : string(1 to 9) := "abcdefghi";
  constant GEN : string(1 to 9) := "generic_x";
  constant B40 : bit_vector(0 to 39) := x"0123456789";
begin
  y(0) <= '1' when A31 = "100" & x"0000001" else '0';
  y(1) <= '1' when A32 = x"80000001" else '0';
  y(2) <= '1' when A33 = '1' & x"00000003" else '0';
  y(3) <= '1' when A64 = x"0123456789ABCDEF" else '0';
  y(4) <= '1' when A65 = '1' & x"0123456789ABCDEF" else '0';
  y(5) <= '1' when D33 = '1' & x"00000003" else '0';
  y(6) <= '1' when D65 = '1' & x"0123456789ABCDEF" else '0';
  y(7) <= '1' when S5 = "12345" else '0';
  y(8) <= '1' when B40 = x"0123456789" else '0';
  y(9) <= '0' when S5 /= "12345" else '1';
  y(10) <= '1' when S5 /= "12346" else '0';
  y(11) <= '1' when S5 < "12346" else '0';
  y(12) <= '0' when S5 < "12344" else '1';
  y(13) <= '1' when S5 & "6" = "123456" else '0';
  y(14) <= '1' when "0" & S5 = "012345" else '0';
  y(15) <= '1' when S5(2 to 3) = "23" else '0';
  y(16) <= '1' when S9(4 to 9) = "defghi" else '0';
  y(17) <= '1' when S9(1) = 'a' and S9(9) = 'i' else '0';
  y(18) <= '1' when A64(0 to 7) = x"01" and A64(56 to 63) = x"EF" else '0';
  y(19) <= '1' when D65(64 downto 60) = "10000" and D65(3 downto 0) = x"F" else '0';
  y(20) <= '1' when A33(0 to 15) & A33(16 to 32) = A33 else '0';
  y(21) <= '1' when A65 > '1' & x"0123456789ABCDEE" else '0';
  y(22) <= '1' when B40(8 to 39) = x"23456789" else '0';
  y(23) <= '1' when S9 = "abc" & "def" & "ghi" else '0';
  y(24) <= '1' when A32(0) = '1' and A32(31) = '1' and A32(1 to 30) = "000000000000000000000000000000" else '0';
  y(25) <= '1' when A31(0 to 2) = "100" and A31(30) = '1' else '0';
  y(26) <= '1' when D33(32) = '1' and D33(1 downto 0) = "11" else '0';
  y(27) <= '1' when S9 > "abcdefgh" and S9 < "abcdefgj" else '0';
  u0 : entity work.wide_stage port map (y(31 downto 28));
  u1 : entity work.wide_stage generic map (G33 => '1' & x"0000000F", GS => "generic_text")
    port map (y(35 downto 32));
  u2 : entity work.wide_stage generic map (G33 => A33 or '0' & x"0000000C", GS => "generic" & "_text")
    port map (y(39 downto 36));
  u3 : entity work.wide_stage generic map (G33 => A33(0 to 28) & (A33(29 to 32) or "1100"),
                                           GS => GEN(1 to 7) & "_text")
    port map (y(43 downto 40));
end rtl;
