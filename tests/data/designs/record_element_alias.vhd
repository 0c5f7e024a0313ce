-- Aliases, with a subtype, of elements of a record signal and of a record
-- constant, read and written.
entity record_element_alias is
  port (d : in bit_vector(3 downto 0);
        y : out bit_vector(2 downto 0);
        k : out bit_vector(1 downto 0));
end record_element_alias;

architecture rtl of record_element_alias is
  type pair_t is record
    hi : bit_vector(1 downto 0);
    lo : bit;
  end record;
  type outer_t is record
    p : pair_t;
    n : bit;
  end record;
  signal pr : pair_t;
  constant ck : outer_t := (p => (hi => "10", lo => '1'), n => '0');
  alias prhi : bit_vector(1 downto 0) is pr.hi;
  alias ckhi : bit_vector(1 downto 0) is ck.p.hi;
begin
  prhi <= d(3 downto 2);
  pr.lo <= d(0) xor d(1);
  y <= prhi & pr.lo;
  k <= ckhi xor d(1 downto 0);
end rtl;
