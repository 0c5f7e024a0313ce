-- Inlined functions with a local of an ascending range: written whole,
-- written element by element, and read by element. Element 1 of the
-- local is the leftmost element of what it was given.
entity ascending_local is
  port (a : in bit_vector(3 downto 0);
        whole, elements, marked : out bit_vector(3 downto 0);
        first : out bit);
end ascending_local;

architecture r of ascending_local is
  function copy_whole (l : bit_vector) return bit_vector is
    variable r : bit_vector(1 to 4);
  begin
    r := l;
    return r;
  end copy_whole;

  function copy_elements (l : bit_vector) return bit_vector is
    variable r : bit_vector(1 to 4);
  begin
    r(1) := l(3);
    r(2) := l(2);
    r(3) := l(1);
    r(4) := l(0);
    return r;
  end copy_elements;

  function mark_last (l : bit_vector) return bit_vector is
    variable r : bit_vector(1 to 4);
  begin
    r := l;
    r(4) := '1';
    return r;
  end mark_last;

  function leftmost (l : bit_vector) return bit is
    variable r : bit_vector(1 to 4);
  begin
    r := l;
    return r(1);
  end leftmost;
begin
  whole <= copy_whole(a);
  elements <= copy_elements(a);
  marked <= mark_last(a);
  first <= leftmost(a);
end r;
