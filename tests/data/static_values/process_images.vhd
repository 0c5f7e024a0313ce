-- Constants of a process initialised with 'image: each takes the length of
-- its text ("-17" and "false"), and compares equal to it.
entity process_images is
    port (a : in bit; n : out integer range 0 to 15; y : out bit);
end process_images;

architecture rtl of process_images is
begin
    process (a)
        constant t : string := integer'image(-17);
        constant u : string := boolean'image(false);
    begin
        n <= t'length + u'length;
        if t = "-17" and u = "false" then
            y <= a;
        else
            y <= '0';
        end if;
    end process;
end rtl;
