-- Library LPM: component declarations of the Library of Parameterized
-- Modules, for designs that instantiate them directly. Each generic
-- lpm_type, lpm_hint and the widths follow the module definitions.

library ieee;
use ieee.std_logic_1164.all;

package lpm_components is

    type std_logic_2d is array (natural range <>, natural range <>) of std_logic;

    component lpm_constant
        generic (
            lpm_width : positive;
            lpm_cvalue : natural;
            lpm_strength : string := "UNUSED";
            lpm_type : string := "LPM_CONSTANT";
            lpm_hint : string := "UNUSED"
        );
        port (
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_inv
        generic (
            lpm_width : positive;
            lpm_type : string := "LPM_INV";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0);
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_and
        generic (
            lpm_width : positive;
            lpm_size : positive;
            lpm_type : string := "LPM_AND";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_2d(lpm_size - 1 downto 0, lpm_width - 1 downto 0);
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_or
        generic (
            lpm_width : positive;
            lpm_size : positive;
            lpm_type : string := "LPM_OR";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_2d(lpm_size - 1 downto 0, lpm_width - 1 downto 0);
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_xor
        generic (
            lpm_width : positive;
            lpm_size : positive;
            lpm_type : string := "LPM_XOR";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_2d(lpm_size - 1 downto 0, lpm_width - 1 downto 0);
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_bustri
        generic (
            lpm_width : positive;
            lpm_type : string := "LPM_BUSTRI";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0) := (others => '0');
            enabledt : in std_logic := '0';
            enabletr : in std_logic := '0';
            result : out std_logic_vector(lpm_width - 1 downto 0);
            tridata : inout std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_mux
        generic (
            lpm_width : positive;
            lpm_size : positive;
            lpm_widths : positive;
            lpm_pipeline : natural := 0;
            lpm_type : string := "LPM_MUX";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_2d(lpm_size - 1 downto 0, lpm_width - 1 downto 0);
            sel : in std_logic_vector(lpm_widths - 1 downto 0);
            clock : in std_logic := '0';
            aclr : in std_logic := '0';
            result : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_decode
        generic (
            lpm_width : positive;
            lpm_decodes : positive;
            lpm_pipeline : natural := 0;
            lpm_type : string := "LPM_DECODE";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0);
            enable : in std_logic := '1';
            clock : in std_logic := '0';
            aclr : in std_logic := '0';
            eq : out std_logic_vector(lpm_decodes - 1 downto 0)
        );
    end component;

    component lpm_clshift
        generic (
            lpm_width : positive;
            lpm_widthdist : positive;
            lpm_shifttype : string := "LOGICAL";
            lpm_type : string := "LPM_CLSHIFT";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0);
            distance : in std_logic_vector(lpm_widthdist - 1 downto 0);
            direction : in std_logic := '0';
            result : out std_logic_vector(lpm_width - 1 downto 0);
            underflow : out std_logic;
            overflow : out std_logic
        );
    end component;

    component lpm_add_sub
        generic (
            lpm_width : positive;
            lpm_representation : string := "SIGNED";
            lpm_direction : string := "UNUSED";
            lpm_pipeline : natural := 0;
            lpm_type : string := "LPM_ADD_SUB";
            lpm_hint : string := "UNUSED"
        );
        port (
            dataa : in std_logic_vector(lpm_width - 1 downto 0);
            datab : in std_logic_vector(lpm_width - 1 downto 0);
            aclr : in std_logic := '0';
            clock : in std_logic := '0';
            cin : in std_logic := '0';
            add_sub : in std_logic := '1';
            result : out std_logic_vector(lpm_width - 1 downto 0);
            cout : out std_logic;
            overflow : out std_logic
        );
    end component;

    component lpm_compare
        generic (
            lpm_width : positive;
            lpm_representation : string := "UNSIGNED";
            lpm_pipeline : natural := 0;
            lpm_type : string := "LPM_COMPARE";
            lpm_hint : string := "UNUSED"
        );
        port (
            dataa : in std_logic_vector(lpm_width - 1 downto 0);
            datab : in std_logic_vector(lpm_width - 1 downto 0);
            aclr : in std_logic := '0';
            clock : in std_logic := '0';
            agb : out std_logic;
            ageb : out std_logic;
            aeb : out std_logic;
            aneb : out std_logic;
            alb : out std_logic;
            aleb : out std_logic
        );
    end component;

    component lpm_mult
        generic (
            lpm_widtha : positive;
            lpm_widthb : positive;
            lpm_widths : natural := 0;
            lpm_widthp : positive;
            lpm_representation : string := "UNSIGNED";
            lpm_pipeline : natural := 0;
            lpm_type : string := "LPM_MULT";
            lpm_hint : string := "UNUSED"
        );
        port (
            dataa : in std_logic_vector(lpm_widtha - 1 downto 0);
            datab : in std_logic_vector(lpm_widthb - 1 downto 0);
            aclr : in std_logic := '0';
            clock : in std_logic := '0';
            sum : in std_logic_vector(lpm_widths - 1 downto 0) := (others => '0');
            result : out std_logic_vector(lpm_widthp - 1 downto 0)
        );
    end component;

    component lpm_abs
        generic (
            lpm_width : positive;
            lpm_type : string := "LPM_ABS";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0);
            result : out std_logic_vector(lpm_width - 1 downto 0);
            overflow : out std_logic
        );
    end component;

    component lpm_counter
        generic (
            lpm_width : positive;
            lpm_modulus : natural := 0;
            lpm_direction : string := "UNUSED";
            lpm_avalue : string := "UNUSED";
            lpm_svalue : string := "UNUSED";
            lpm_pvalue : string := "UNUSED";
            lpm_type : string := "LPM_COUNTER";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0) := (others => '0');
            clock : in std_logic;
            clk_en : in std_logic := '1';
            cnt_en : in std_logic := '1';
            updown : in std_logic := '1';
            sload : in std_logic := '0';
            sset : in std_logic := '0';
            sclr : in std_logic := '0';
            aload : in std_logic := '0';
            aset : in std_logic := '0';
            aclr : in std_logic := '0';
            q : out std_logic_vector(lpm_width - 1 downto 0);
            eq : out std_logic_vector(15 downto 0)
        );
    end component;

    component lpm_latch
        generic (
            lpm_width : positive;
            lpm_avalue : string := "UNUSED";
            lpm_pvalue : string := "UNUSED";
            lpm_type : string := "LPM_LATCH";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0) := (others => '0');
            gate : in std_logic;
            aset : in std_logic := '0';
            aclr : in std_logic := '0';
            q : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_ff
        generic (
            lpm_width : positive;
            lpm_avalue : string := "UNUSED";
            lpm_svalue : string := "UNUSED";
            lpm_pvalue : string := "UNUSED";
            lpm_fftype : string := "DFF";
            lpm_type : string := "LPM_FF";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0) := (others => '1');
            clock : in std_logic;
            enable : in std_logic := '1';
            sload : in std_logic := '0';
            sclr : in std_logic := '0';
            sset : in std_logic := '0';
            aload : in std_logic := '0';
            aclr : in std_logic := '0';
            aset : in std_logic := '0';
            q : out std_logic_vector(lpm_width - 1 downto 0)
        );
    end component;

    component lpm_shiftreg
        generic (
            lpm_width : positive;
            lpm_avalue : string := "UNUSED";
            lpm_svalue : string := "UNUSED";
            lpm_pvalue : string := "UNUSED";
            lpm_direction : string := "LEFT";
            lpm_type : string := "LPM_SHIFTREG";
            lpm_hint : string := "UNUSED"
        );
        port (
            data : in std_logic_vector(lpm_width - 1 downto 0) := (others => '0');
            clock : in std_logic;
            enable : in std_logic := '1';
            shiftin : in std_logic := '1';
            load : in std_logic := '0';
            sclr : in std_logic := '0';
            sset : in std_logic := '0';
            aclr : in std_logic := '0';
            aset : in std_logic := '0';
            q : out std_logic_vector(lpm_width - 1 downto 0);
            shiftout : out std_logic
        );
    end component;

end lpm_components;
