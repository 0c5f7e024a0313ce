-- Generics of unconstrained array types given elements of constant tables
-- indexed by a generate parameter: strings and ascending and descending
-- bit vectors.
entity table_leaf is
  generic (MODE : string := "xxx"; PAT : bit_vector := "0000"; DPAT : bit_vector := "0000");
  port (is_add, is_sub, first_a, p_left, p_right, d_left, d_right : out bit);
end table_leaf;
architecture a of table_leaf is
begin
  is_add <= '1' when MODE = "add" else '0';
  is_sub <= '1' when MODE = "sub" else '0';
  first_a <= '1' when MODE(MODE'left) = 'a' else '0';
  p_left <= PAT(PAT'left);
  p_right <= PAT(PAT'right);
  d_left <= DPAT(DPAT'left);
  d_right <= DPAT(DPAT'right);
end a;
entity table_generics is
  port (y0, y1 : out bit_vector(6 downto 0);
        p0, p1 : out bit_vector(0 to 3));
end table_generics;
architecture a of table_generics is
  type modes_t is array (0 to 1) of string(1 to 3);
  type pats_t is array (0 to 1) of bit_vector(0 to 3);
  type dpats_t is array (1 downto 0) of bit_vector(3 downto 0);
  constant MODES : modes_t := ("add", "sub");
  constant PATS : pats_t := ("1000", "0011");
  constant DPATS : dpats_t := ("0001", "1110");
begin
  g : for i in 0 to 1 generate
    u0 : if i = 0 generate
      l : entity work.table_leaf generic map (MODE => MODES(i), PAT => PATS(i), DPAT => DPATS(i))
        port map (y0(0), y0(1), y0(2), y0(3), y0(4), y0(5), y0(6));
    end generate;
    u1 : if i = 1 generate
      l : entity work.table_leaf generic map (MODE => MODES(i), PAT => PATS(i), DPAT => DPATS(i))
        port map (y1(0), y1(1), y1(2), y1(3), y1(4), y1(5), y1(6));
    end generate;
  end generate;
end a;
