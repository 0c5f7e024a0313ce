-- 'value of texts from every source (a literal, a constant, a generic,
-- 'image, a function's parameter) and 'image of a generic in a process:
-- each output holds the number or position that the text names.
package text_values_pkg is
  type col_t is (RED, GREEN, BLUE);
  function number_of(s : string) return integer;
end text_values_pkg;

package body text_values_pkg is
  function number_of(s : string) return integer is
  begin
    return integer'value(s);
  end number_of;
end text_values_pkg;

use work.text_values_pkg.all;

entity text_values is
  generic (DIGITS : string := "34"; COLOUR : string := "GREEN"; W : integer := 42);
  port (n1, n2, n3, n4, n5, n6, n7 : out integer range 0 to 255;
        c1, c2, c3 : out integer range 0 to 3; dummy : in bit; y : out bit_vector(2 downto 0));
end text_values;

architecture rtl of text_values is
  constant N_LIT : integer := integer'value("12");
  constant TEXT : string := "56";
  constant IMAGE : string := integer'image(78);
  constant C_LIT : col_t := col_t'value("BLUE");
  constant LONG : string(1 to 6) := "000123";
begin
  n1 <= N_LIT;
  n2 <= integer'value(TEXT);
  n3 <= integer'value(DIGITS);
  n4 <= integer'value(IMAGE);
  n5 <= integer'value(integer'image(91));
  n6 <= number_of("17");
  n7 <= integer'value(LONG);
  c1 <= col_t'pos(C_LIT);
  c2 <= col_t'pos(col_t'value(COLOUR));
  c3 <= col_t'pos(col_t'value(col_t'image(BLUE)));
  y(0) <= '1' when integer'image(W) = "42" else '0';
  y(1) <= '1' when integer'image(W + 1) = "43" else '0';
  process (dummy)
  begin
    if integer'image(W) = "42" then
      y(2) <= '1';
    else
      y(2) <= '0';
    end if;
  end process;
end rtl;
