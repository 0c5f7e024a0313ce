-- A string generic chooses a generate branch; "fast" read backwards is
-- "tsaf", which must not match.
entity string_generics is
    generic (mode : string := "fast");
    port (a, b : in bit; y, z : out bit);
end string_generics;

architecture rtl of string_generics is
begin
    g1 : if mode = "fast" generate
        y <= a and b;
    end generate;
    g2 : if mode /= "fast" generate
        y <= a or b;
    end generate;
    g3 : if mode = "tsaf" generate
        z <= a;
    end generate;
    g4 : if mode /= "tsaf" generate
        z <= b;
    end generate;
end rtl;
