-- Legal neighbours of the usage checks: every index, slice, length, value,
-- case and attribute here sits right at the edge that the checks guard.
entity legal is
    port (a : in bit_vector(7 downto 0);
          o : out bit;
          y : out bit;
          q : out bit_vector(3 downto 0));
end legal;

architecture r of legal is
    type st is (s0, s1, s2);
    type t is range 0 to 7;
    type m is array (0 to 3) of bit_vector(7 downto 0);
    signal mm : m;
    signal s : st;
    signal tt : t;
    signal i : integer range 0 to 7;
    signal x : integer range 0 to 255;
    signal v : bit_vector(0 to 3);
    signal n1 : bit_vector(1 to 0);
    signal n2 : bit_vector(3 downto 4);
begin
    -- Indices and slices at both ends; a null slice selects nothing, so its
    -- bounds are not judged.
    y <= a(7) xor a(0) xor mm(3)(7) xor mm(0)(0);
    v <= a(7 downto 4);
    q <= a(3 downto 0);
    v <= a(3 downto 4) & a(3 downto 0);
    -- Two null arrays have the same length whatever their bounds.
    n1 <= n2;
    x <= 255;
    x <= 0;
    -- An out port is written, never read.
    o <= a(1);

    process (s, tt, i)
        variable w : bit_vector(0 to 3);
        variable r : real;
    begin
        w := a(5 downto 2);
        case s is
            when s0 => y <= '0';
            when s1 | s2 => y <= '1';
        end case;
        case s is
            when s0 => y <= '0';
            when others => y <= '1';
        end case;
        case i is
            when 0 to 3 => y <= '0';
            when 4 to 7 => y <= '1';
        end case;
        case tt is
            when 0 | 7 => y <= '0';
            when 1 to 6 => y <= '1';
        end case;
        case 5 is
            when 1 => y <= '0';
            when others => y <= '1';
        end case;
        r := 2.0 ** (-1);
    end process;
end r;

-- Aggregates filling their targets exactly, attributes one step inside the
-- ends of a type, a signal parameter given a static name.
entity legal2 is
    port (a : in bit_vector(7 downto 0); y : out bit);
end legal2;

architecture r of legal2 is
    type st is (s0, s1, s2);
    type t is range 9 downto 0;
    constant k1 : st := st'succ(s1);
    constant k2 : st := st'pred(s1);
    constant k3 : st := st'val(2);
    constant k4 : t := t'leftof(8);
    constant k5 : t := t'rightof(1);
    signal v : bit_vector(0 to 3);
    signal w : bit_vector(3 downto 0);
    procedure p (signal x : in bit) is
    begin
    end p;
begin
    v <= ('0', '1', '0', '1');
    v <= (0 to 3 => '0');
    v <= (3 => '1', others => '0');
    w <= (3 downto 1 => '1', 0 => '0');
    v <= (0 | 2 => '1', 1 | 3 => '0');
    process (a)
    begin
        p(a(3));
    end process;
end r;
