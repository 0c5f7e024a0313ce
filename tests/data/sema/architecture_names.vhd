-- Architectures named like ports of their entities: inside, the name is the
-- port's; outside, an entity aspect, a configuration or the choice of the
-- last architecture finds each by its own name.
entity pair is
    port (a, b : in bit; y : out bit);
end pair;

architecture a of pair is
    signal t : bit;
begin
    t <= a and b;
    y <= t;
end a;

architecture b of pair is
begin
    y <= a or b;
end b;

configuration pair_a of pair is
    for a
    end for;
end pair_a;

entity architecture_names is
    port (a, b : in bit; y1, y2, y3 : out bit);
end architecture_names;

architecture a of architecture_names is
begin
    u1 : entity work.pair(a) port map (a => a, b => b, y => y1);
    u2 : entity work.pair(b) port map (a, b, y2);
    u3 : entity work.pair port map (a => a, b => b, y => y3);
end a;
