-- Texts of 'image in constants: compared, and their length as a bound.
entity image_texts is
    port (a : in bit_vector(1 downto 0);
          y : out bit;
          n : out bit;
          z : out bit_vector(1 downto 0));
end image_texts;

architecture rtl of image_texts is
    constant number : string := integer'image(37);
    constant three : string := natural'image(3);
    signal t : bit_vector(number'length - 1 downto 0);
begin
    t <= a;
    z <= t;
    y <= a(0) when number = "37" else not a(0);
    n <= a(1) when three = "3" and three'length = 1 else not a(1);
end rtl;
