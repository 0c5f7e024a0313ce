-- Library IEEE, package NUMERIC_STD: unsigned and signed arithmetic on
-- vectors of std_logic (IEEE Std 1076.3), the source form from which designs
-- reach it as ieee.numeric_std.
library ieee;
use ieee.std_logic_1164.all;

package numeric_std is

    type unsigned is array (natural range <>) of std_logic;
    type signed is array (natural range <>) of std_logic;

    function "abs" (arg : signed) return signed;
    function "-"   (arg : signed) return signed;
    function "+"     (l : unsigned; r : unsigned) return unsigned;
    function "+"     (l : signed; r : signed) return signed;
    function "+"     (l : unsigned; r : natural) return unsigned;
    function "+"     (l : natural; r : unsigned) return unsigned;
    function "+"     (l : integer; r : signed) return signed;
    function "+"     (l : signed; r : integer) return signed;

    function "-"     (l : unsigned; r : unsigned) return unsigned;
    function "-"     (l : signed; r : signed) return signed;
    function "-"     (l : unsigned; r : natural) return unsigned;
    function "-"     (l : natural; r : unsigned) return unsigned;
    function "-"     (l : integer; r : signed) return signed;
    function "-"     (l : signed; r : integer) return signed;

    function "*"     (l : unsigned; r : unsigned) return unsigned;
    function "*"     (l : signed; r : signed) return signed;
    function "*"     (l : unsigned; r : natural) return unsigned;
    function "*"     (l : natural; r : unsigned) return unsigned;
    function "*"     (l : integer; r : signed) return signed;
    function "*"     (l : signed; r : integer) return signed;

    function "/"     (l : unsigned; r : unsigned) return unsigned;
    function "/"     (l : signed; r : signed) return signed;
    function "/"     (l : unsigned; r : natural) return unsigned;
    function "/"     (l : natural; r : unsigned) return unsigned;
    function "/"     (l : integer; r : signed) return signed;
    function "/"     (l : signed; r : integer) return signed;

    function "rem"   (l : unsigned; r : unsigned) return unsigned;
    function "rem"   (l : signed; r : signed) return signed;
    function "rem"   (l : unsigned; r : natural) return unsigned;
    function "rem"   (l : natural; r : unsigned) return unsigned;
    function "rem"   (l : integer; r : signed) return signed;
    function "rem"   (l : signed; r : integer) return signed;

    function "mod"   (l : unsigned; r : unsigned) return unsigned;
    function "mod"   (l : signed; r : signed) return signed;
    function "mod"   (l : unsigned; r : natural) return unsigned;
    function "mod"   (l : natural; r : unsigned) return unsigned;
    function "mod"   (l : integer; r : signed) return signed;
    function "mod"   (l : signed; r : integer) return signed;

    function ">"   (l : unsigned; r : unsigned) return boolean;
    function ">"   (l : signed; r : signed) return boolean;
    function ">"   (l : unsigned; r : natural) return boolean;
    function ">"   (l : natural; r : unsigned) return boolean;
    function ">"   (l : integer; r : signed) return boolean;
    function ">"   (l : signed; r : integer) return boolean;

    function "<"   (l : unsigned; r : unsigned) return boolean;
    function "<"   (l : signed; r : signed) return boolean;
    function "<"   (l : unsigned; r : natural) return boolean;
    function "<"   (l : natural; r : unsigned) return boolean;
    function "<"   (l : integer; r : signed) return boolean;
    function "<"   (l : signed; r : integer) return boolean;

    function "<="  (l : unsigned; r : unsigned) return boolean;
    function "<="  (l : signed; r : signed) return boolean;
    function "<="  (l : unsigned; r : natural) return boolean;
    function "<="  (l : natural; r : unsigned) return boolean;
    function "<="  (l : integer; r : signed) return boolean;
    function "<="  (l : signed; r : integer) return boolean;

    function ">="  (l : unsigned; r : unsigned) return boolean;
    function ">="  (l : signed; r : signed) return boolean;
    function ">="  (l : unsigned; r : natural) return boolean;
    function ">="  (l : natural; r : unsigned) return boolean;
    function ">="  (l : integer; r : signed) return boolean;
    function ">="  (l : signed; r : integer) return boolean;

    function "="   (l : unsigned; r : unsigned) return boolean;
    function "="   (l : signed; r : signed) return boolean;
    function "="   (l : unsigned; r : natural) return boolean;
    function "="   (l : natural; r : unsigned) return boolean;
    function "="   (l : integer; r : signed) return boolean;
    function "="   (l : signed; r : integer) return boolean;

    function "/="  (l : unsigned; r : unsigned) return boolean;
    function "/="  (l : signed; r : signed) return boolean;
    function "/="  (l : unsigned; r : natural) return boolean;
    function "/="  (l : natural; r : unsigned) return boolean;
    function "/="  (l : integer; r : signed) return boolean;
    function "/="  (l : signed; r : integer) return boolean;

    function shift_left (arg : unsigned; count : natural) return unsigned;
    function shift_left (arg : signed; count : natural) return signed;
    function shift_right (arg : unsigned; count : natural) return unsigned;
    function shift_right (arg : signed; count : natural) return signed;
    function rotate_left (arg : unsigned; count : natural) return unsigned;
    function rotate_left (arg : signed; count : natural) return signed;
    function rotate_right (arg : unsigned; count : natural) return unsigned;
    function rotate_right (arg : signed; count : natural) return signed;
    function "sll" (arg : unsigned; count : integer) return unsigned;
    function "sll" (arg : signed; count : integer) return signed;
    function "srl" (arg : unsigned; count : integer) return unsigned;
    function "srl" (arg : signed; count : integer) return signed;
    function "rol" (arg : unsigned; count : integer) return unsigned;
    function "rol" (arg : signed; count : integer) return signed;
    function "ror" (arg : unsigned; count : integer) return unsigned;
    function "ror" (arg : signed; count : integer) return signed;

    function resize (arg : signed; new_size : natural) return signed;
    function resize (arg : unsigned; new_size : natural) return unsigned;

    function to_integer (arg : unsigned) return natural;
    function to_integer (arg : signed) return integer;
    function to_unsigned (arg, size : natural) return unsigned;
    function to_signed (arg : integer; size : natural) return signed;

    function "not" (l : unsigned) return unsigned;
    function "not" (l : signed) return signed;
    function "and"  (l, r : unsigned) return unsigned;
    function "and"  (l, r : signed) return signed;
    function "or"   (l, r : unsigned) return unsigned;
    function "or"   (l, r : signed) return signed;
    function "nand" (l, r : unsigned) return unsigned;
    function "nand" (l, r : signed) return signed;
    function "nor"  (l, r : unsigned) return unsigned;
    function "nor"  (l, r : signed) return signed;
    function "xor"  (l, r : unsigned) return unsigned;
    function "xor"  (l, r : signed) return signed;
    function "xnor" (l, r : unsigned) return unsigned;
    function "xnor" (l, r : signed) return signed;

    function std_match (l, r : std_ulogic) return boolean;
    function std_match (l, r : unsigned) return boolean;
    function std_match (l, r : signed) return boolean;
    function std_match (l, r : std_logic_vector) return boolean;
    function std_match (l, r : std_ulogic_vector) return boolean;

    function to_01 (s : unsigned; xmap : std_logic := '0') return unsigned;
    function to_01 (s : signed; xmap : std_logic := '0') return signed;

end numeric_std;
