-- Constants computed from generics of ascending array types compared
-- whole: a string and a bit_vector (1 to 3), at their defaults and given
-- by a generic map; names that read the same backwards would hide a
-- reversed comparison, so none does.
entity gen_const_stage is
  generic (MODE : string := "normal"; PAT : bit_vector(1 to 3) := "110");
  port (a : in bit; inv, pat_ok, tail : out bit);
end gen_const_stage;

architecture rtl of gen_const_stage is
  constant IS_INV : boolean := MODE = "inverted";
  constant IS_PAT : boolean := PAT = "110";
  constant JOINED : bit_vector(1 to 6) := PAT & "001";
begin
  inv <= not a when IS_INV else a;
  pat_ok <= a when IS_PAT else '0';
  tail <= JOINED(2) and not JOINED(3) and JOINED(6);
end rtl;

entity generic_constants is
  port (a : in bit; y : out bit_vector(5 downto 0));
end generic_constants;

architecture rtl of generic_constants is
begin
  u0 : entity work.gen_const_stage port map (a, y(0), y(1), y(2));
  u1 : entity work.gen_const_stage generic map (MODE => "inverted", PAT => "011") port map (a, y(3), y(4), y(5));
end rtl;
