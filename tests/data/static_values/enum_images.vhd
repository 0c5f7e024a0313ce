-- Images of enumeration literals: a character literal keeps its quotes (the
-- '1' of bit is also a literal of character), an identifier is in lower
-- case; 'value reads them back.
entity enum_images is
    port (a : in bit; y : out bit_vector(7 downto 0); n : out integer range 0 to 15);
end enum_images;

architecture rtl of enum_images is
    type state is (Idle, Run_Fast);
    constant one : string := bit'image('1');
    constant fast : string := state'image(Run_Fast);
    constant yes : string := boolean'image(true);
    constant letter : string := character'image('a');
    constant back : bit := bit'value("'1'");
    constant idle_back : state := state'value("idle");
begin
    y(0) <= a when one = "'1'" else '0';
    y(1) <= a when fast = "run_fast" else '0';
    y(2) <= a when yes = "true" else '0';
    y(3) <= a when letter = "'a'" else '0';
    y(4) <= a and back;
    y(5) <= a when idle_back = Idle else '0';
    y(6) <= a when integer'image(37) = "37" else '0';
    y(7) <= a when state'image(Idle) = "idle" else '0';
    n <= one'length + fast'length;
end rtl;
