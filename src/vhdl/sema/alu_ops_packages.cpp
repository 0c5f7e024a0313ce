// The built-in operator packages: VHDL texts analysed into library std on
// first use. Every function takes its sizes first (integers), then its
// operands as bit vectors of those sizes, least significant bit at index 0.
// The empty procedures carrying the attributes macro and width become
// operator instances when they are inlined; the other bodies are plain
// logic.
#include "vhdl/sema/alu_ops_texts.inc"

// Shared by every package: the attributes of the macro procedures and an
// integer-indexed vector whose bounds carry a shift amount's range.
#define TV_ALU_ATTRIBUTES                                                                                        \
    "    attribute macro : string;\n"                                                                            \
    "    attribute width : integer;\n"                                                                           \
    "    attribute width1 : integer;\n"                                                                          \
    "    attribute width2 : integer;\n"                                                                          \
    "    attribute width3 : integer;\n"                                                                          \
    "    type int_vector is array (integer range <>) of bit;\n"

// All three procedures share one parameter list, so a comparison function can call whichever it
// needs with the same arguments and then read the one flag the procedure is named for. The width
// attribute holds the high index of the operand and not its bit count: an 8-bit operand declared
// (7 downto 0) gives 7. The operands therefore have to arrive with index 0 at the bottom, as the
// calling functions declare them. The attribute specifications refer to macro and width, so a
// package body that pastes this macro also needs TV_ALU_ATTRIBUTES in its package declaration.
#define TV_COMPARE_PROCEDURES                                                                                    \
    "    procedure u_eql (DataA, DataB : bit_vector; LT, EQ, GT : out boolean) is\n"                             \
    "        attribute macro of u_eql : procedure is \"_EQL_U\";\n"                                              \
    "        attribute width of u_eql : procedure is DataA'high;\n"                                              \
    "    begin\n"                                                                                                \
    "    end u_eql;\n"                                                                                           \
    "    procedure u_lss (DataA, DataB : bit_vector; LT, EQ, GT : out boolean) is\n"                             \
    "        attribute macro of u_lss : procedure is \"_LSS_U\";\n"                                              \
    "        attribute width of u_lss : procedure is DataA'high;\n"                                              \
    "    begin\n"                                                                                                \
    "    end u_lss;\n"                                                                                           \
    "    procedure u_gtr (DataA, DataB : bit_vector; LT, EQ, GT : out boolean) is\n"                             \
    "        attribute macro of u_gtr : procedure is \"_GTR_U\";\n"                                              \
    "        attribute width of u_gtr : procedure is DataA'high;\n"                                              \
    "    begin\n"                                                                                                \
    "    end u_gtr;\n"

// DummyC and DummyD are never read as data. The low bound of the first becomes width1 and the high
// bound of the second becomes width2, which is how the limits of the shift amount reach the
// operator instance without a port of their own. With an 8-bit value and vectors bounded (0 to 0)
// and (5 to 5), the attributes are width 7, width1 0 and width2 5. Since int_vector is indexed by
// integer, a negative limit can be carried as well. NAME is a string literal pasted between other
// literals, so a variable cannot be passed for it.
#define TV_SHIFT_PROCEDURE(NAME, MACRO)                                                                          \
    "    procedure " NAME " (DataA, DataB : bit_vector; DummyC, DummyD : int_vector; Sum : out bit_vector) is\n" \
    "        attribute macro of " NAME " : procedure is \"" MACRO "\";\n"                                        \
    "        attribute width of " NAME " : procedure is DataA'high;\n"                                           \
    "        attribute width1 of " NAME " : procedure is DummyC'low;\n"                                          \
    "        attribute width2 of " NAME " : procedure is DummyD'high;\n"                                         \
    "    begin\n"                                                                                                \
    "    end " NAME ";\n"

// Both the unsigned and the signed package body paste this set, ahead of the operator functions
// that call the procedures, because VHDL wants a subprogram declared before its use. The unsigned
// operators call one procedure each, while a signed operator calls its own procedure and the one
// for the reverse direction, so the signed package needs left and right forms together. The
// expansions need no separator, since adjacent string literals join and each piece ends with a
// semicolon and a line break. A further shift would need a line here and declarations and
// functions in both packages.
#define TV_SHIFT_PROCEDURES                                                                                      \
    TV_SHIFT_PROCEDURE("u_sll", "_SLL_U")                                                                        \
    TV_SHIFT_PROCEDURE("u_srl", "_SRL_U")                                                                        \
    TV_SHIFT_PROCEDURE("u_sla", "_SLA_U")                                                                        \
    TV_SHIFT_PROCEDURE("u_sra", "_SRA_U")                                                                        \
    TV_SHIFT_PROCEDURE("u_rol", "_ROL_U")                                                                        \
    TV_SHIFT_PROCEDURE("u_ror", "_ROR_U")

// The sizes are high indices and limits: s1 for the value and the result, s2 for the amount, and
// s3 and s4 for the range handed to the instance. C and D are one-element vectors that get no
// value, because the procedure looks at nothing but their bounds. With s1 = 7, s2 = 2, s3 = 0 and
// s4 = 7, they are C(0 to 0) and D(7 to 7), giving width1 0 and width2 7. The amount goes through
// unchanged as an unsigned number, so a negative amount has no meaning here; TV_SIGNED_SHIFT
// covers that case.
#define TV_UNSIGNED_SHIFT(OP, PROC)                                                                              \
    "    function \"" OP "\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0);\n"                          \
    "                       b : bit_vector(s2 downto 0)) return bit_vector is\n"                                 \
    "        variable C : int_vector(s3 to s3);\n"                                                               \
    "        variable D : int_vector(s4 to s4);\n"                                                               \
    "        variable Sum : bit_vector(s1 downto 0);\n"                                                          \
    "    begin\n"                                                                                                \
    "        " PROC "(a, b, C, D, Sum);\n"                                                                       \
    "        return Sum;\n"                                                                                      \
    "    end \"" OP "\";\n"

// A negative amount means a shift the other way, so both directions are computed and the sign bit
// b(s2) picks one. Here s3 is the lower limit of the amount, hence -s3 is the largest backward
// distance, and s5 and s6 are the high indices of the slices passed on. With s2 = 3 and b = 1101
// (-3), neg gives 0011 and Back is the opposite shift by 3. For b = 1000 (-8) neg returns 1000,
// which reads as 8 provided s5 is 3, so the slice must be wide enough. The function neg has to
// stand earlier in the body.
#define TV_SIGNED_SHIFT(OP, SAME, OPPOSITE)                                                                      \
    "    function \"" OP "\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0);\n"                  \
    "                       b : bit_vector(s2 downto 0)) return bit_vector is\n"                                 \
    "        variable C1 : int_vector(0 to 0);\n"                                                                \
    "        variable D1 : int_vector(-s3 to -s3);\n"                                                            \
    "        variable C2 : int_vector(0 to 0);\n"                                                                \
    "        variable D2 : int_vector(s4 to s4);\n"                                                              \
    "        variable nb : bit_vector(s2 downto 0);\n"                                                           \
    "        variable Back, Forth, Sum : bit_vector(s1 downto 0);\n"                                             \
    "    begin\n"                                                                                                \
    "        nb := neg(s2, b);\n"                                                                                \
    "        " OPPOSITE "(a, nb(s5 downto 0), C1, D1, Back);\n"                                                  \
    "        " SAME "(a, b(s6 downto 0), C2, D2, Forth);\n"                                                      \
    "        if b(s2) = '1' then\n"                                                                              \
    "            Sum := Back;\n"                                                                                 \
    "        else\n"                                                                                             \
    "            Sum := Forth;\n"                                                                                \
    "        end if;\n"                                                                                          \
    "        return Sum;\n"                                                                                      \
    "    end \"" OP "\";\n"

// The two's complement of a vector: inversion and a +1 carry chain.
#define TV_NEG_FUNCTION(NAME)                                                                                    \
    "    function " NAME " (size : integer; a : bit_vector(size downto 0)) return bit_vector is\n"               \
    "        variable r : bit_vector(size downto 0);\n"                                                          \
    "        variable c : bit;\n"                                                                                \
    "    begin\n"                                                                                                \
    "        c := '1';\n"                                                                                        \
    "        for i in 0 to size loop\n"                                                                          \
    "            r(i) := (not a(i)) xor c;\n"                                                                    \
    "            c := (not a(i)) and c;\n"                                                                       \
    "        end loop;\n"                                                                                        \
    "        return r;\n"                                                                                        \
    "    end " NAME ";\n"

// Ripple-carry addition of size + 1 bits giving size + 2 bits, the carry on
// top; with invert set b is inverted and the carry starts at 1, the top bit
// being the borrow.
#define TV_ADD_FUNCTION(NAME, INVERT)                                                                            \
    "    function " NAME " (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"            \
    "        variable r : bit_vector(size + 1 downto 0);\n"                                                      \
    "        variable c, y : bit;\n"                                                                             \
    "    begin\n"                                                                                                \
    "        c := '" INVERT "';\n"                                                                               \
    "        for i in 0 to size loop\n"                                                                          \
    "            y := b(i) xor '" INVERT "';\n"                                                                  \
    "            r(i) := a(i) xor y xor c;\n"                                                                    \
    "            c := (a(i) and y) or (c and (a(i) xor y));\n"                                                   \
    "        end loop;\n"                                                                                        \
    "        r(size + 1) := c xor '" INVERT "';\n"                                                               \
    "        return r;\n"                                                                                        \
    "    end " NAME ";\n"

// Shift-and-add multiplication: 2 size + 2 bits.
#define TV_MUL_FUNCTION(NAME)                                                                                    \
    "    function " NAME " (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"            \
    "        variable p : bit_vector(2 * size + 1 downto 0);\n"                                                  \
    "        variable c, s, x : bit;\n"                                                                          \
    "    begin\n"                                                                                                \
    "        for i in 0 to 2 * size + 1 loop\n"                                                                  \
    "            p(i) := '0';\n"                                                                                 \
    "        end loop;\n"                                                                                        \
    "        for j in 0 to size loop\n"                                                                          \
    "            c := '0';\n"                                                                                    \
    "            for i in 0 to size loop\n"                                                                      \
    "                s := a(i) and b(j);\n"                                                                      \
    "                x := p(i + j);\n"                                                                           \
    "                p(i + j) := x xor s xor c;\n"                                                               \
    "                c := (x and s) or (c and (x xor s));\n"                                                     \
    "            end loop;\n"                                                                                    \
    "            p(j + size + 1) := c;\n"                                                                        \
    "        end loop;\n"                                                                                        \
    "        return p;\n"                                                                                        \
    "    end " NAME ";\n"

// Restoring division of size + 1 bits: quotient and remainder (a zero
// divisor gives an all-ones quotient and the dividend as remainder).
#define TV_DIVIDE_PROCEDURE(NAME)                                                                                \
    "    procedure " NAME " (size : integer; a, b : bit_vector; q, m : out bit_vector) is\n"                     \
    "        variable r : bit_vector(size + 1 downto 0);\n"                                                      \
    "        variable d : bit_vector(size + 1 downto 0);\n"                                                      \
    "        variable qq : bit_vector(size downto 0);\n"                                                         \
    "        variable c, y : bit;\n"                                                                             \
    "    begin\n"                                                                                                \
    "        for k in 0 to size + 1 loop\n"                                                                      \
    "            r(k) := '0';\n"                                                                                 \
    "        end loop;\n"                                                                                        \
    "        for i in size downto 0 loop\n"                                                                      \
    "            for k in size + 1 downto 1 loop\n"                                                              \
    "                r(k) := r(k - 1);\n"                                                                        \
    "            end loop;\n"                                                                                    \
    "            r(0) := a(i);\n"                                                                                \
    "            c := '1';\n"                                                                                    \
    "            for k in 0 to size + 1 loop\n"                                                                  \
    "                if k <= size then\n"                                                                        \
    "                    y := not b(k);\n"                                                                       \
    "                else\n"                                                                                     \
    "                    y := '1';\n"                                                                            \
    "                end if;\n"                                                                                  \
    "                d(k) := r(k) xor y xor c;\n"                                                                \
    "                c := (r(k) and y) or (c and (r(k) xor y));\n"                                               \
    "            end loop;\n"                                                                                    \
    "            qq(i) := c;\n"                                                                                  \
    "            for k in 0 to size + 1 loop\n"                                                                  \
    "                r(k) := (c and d(k)) or ((not c) and r(k));\n"                                              \
    "            end loop;\n"                                                                                    \
    "        end loop;\n"                                                                                        \
    "        q := qq;\n"                                                                                         \
    "        m := r(size downto 0);\n"                                                                           \
    "    end " NAME ";\n"

// The same division with the trial subtraction made by the subtractor
// instance of the package.
#define TV_DIVIDE_ALU_PROCEDURE(NAME)                                                                            \
    "    procedure " NAME " (size : integer; a, b : bit_vector; q, m : out bit_vector) is\n"                     \
    "        variable r : bit_vector(size + 1 downto 0);\n"                                                      \
    "        variable d : bit_vector(size + 2 downto 0);\n"                                                      \
    "        variable bb : bit_vector(size + 1 downto 0);\n"                                                     \
    "        variable qq : bit_vector(size downto 0);\n"                                                         \
    "        variable c : bit;\n"                                                                                \
    "    begin\n"                                                                                                \
    "        for k in 0 to size + 1 loop\n"                                                                      \
    "            r(k) := '0';\n"                                                                                 \
    "            if k <= size then\n"                                                                            \
    "                bb(k) := b(k);\n"                                                                           \
    "            else\n"                                                                                         \
    "                bb(k) := '0';\n"                                                                            \
    "            end if;\n"                                                                                      \
    "        end loop;\n"                                                                                        \
    "        for i in size downto 0 loop\n"                                                                      \
    "            for k in size + 1 downto 1 loop\n"                                                              \
    "                r(k) := r(k - 1);\n"                                                                        \
    "            end loop;\n"                                                                                    \
    "            r(0) := a(i);\n"                                                                                \
    "            d := sub_alu(size + 1, r, bb);\n"                                                               \
    "            c := not d(size + 2);\n"                                                                        \
    "            qq(i) := c;\n"                                                                                  \
    "            for k in 0 to size + 1 loop\n"                                                                  \
    "                r(k) := (c and d(k)) or ((not c) and r(k));\n"                                              \
    "            end loop;\n"                                                                                    \
    "        end loop;\n"                                                                                        \
    "        q := qq;\n"                                                                                         \
    "        m := r(size downto 0);\n"                                                                           \
    "    end " NAME ";\n"

// The attribute width describes the operands alone. The size of the result follows from the vector
// passed as Sum, which TV_ALU_CALL_FUNCTION declares: for 8-bit operands width is 7, while Sum has
// 9 bits for a sum and 16 for a product. The body assigns nothing, so Sum gets its value from the
// operator instance that replaces the call. MACRO is the complete name of that operator, including
// its _U or _S ending, and the signed package pairs some procedures with _U names because it
// multiplies and divides magnitudes.
#define TV_ALU_PROCEDURE(NAME, MACRO)                                                                            \
    "    procedure " NAME " (DataA, DataB : bit_vector; Sum : out bit_vector) is\n"                              \
    "        attribute macro of " NAME " : procedure is \"" MACRO "\";\n"                                        \
    "        attribute width of " NAME " : procedure is DataA'high;\n"                                           \
    "    begin\n"                                                                                                \
    "    end " NAME ";\n"

// HIGH is VHDL text for the high index of the result, evaluated with the function's own size. For
// size 7, "size + 1" gives 9 bits, the top one being the carry or borrow, and "2 * size + 1" gives
// the full 16-bit product. These are the layouts of TV_ADD_FUNCTION and TV_MUL_FUNCTION, so
// callers see the same widths from the plain and the instance packages. NAME brings its own quotes
// when it is an operator symbol, which lets the same macro make ordinary helpers such as sub_alu.
// PROC must already be declared in the body.
#define TV_ALU_CALL_FUNCTION(NAME, PROC, HIGH)                                                                   \
    "    function " NAME " (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"            \
    "        variable Sum : bit_vector(" HIGH " downto 0);\n"                                                    \
    "    begin\n"                                                                                                \
    "        " PROC "(a, b, Sum);\n"                                                                             \
    "        return Sum;\n"                                                                                      \
    "    end " NAME ";\n"

// DIVIDE yields quotient and remainder together, and each function returns the one it wants. For
// unsigned operands rem and mod agree, so both return m: with 13 and 5 the quotient is 2 and
// either remainder is 3. By the rule of the division, 13 by 0 at size 3 returns 15 as quotient and
// 13 as remainder, without an error. The function abs returns its operand because an unsigned
// value is its own magnitude. The signed packages take these operators from TV_SIGNED_MUL_DIV, so
// this macro must not be pasted beside that one.
#define TV_DIVISION_FUNCTIONS(DIVIDE)                                                                            \
    "    function \"/\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"               \
    "        variable q, m : bit_vector(size downto 0);\n"                                                       \
    "    begin\n"                                                                                                \
    "        " DIVIDE "(size, a, b, q, m);\n"                                                                    \
    "        return q;\n"                                                                                        \
    "    end \"/\";\n"                                                                                           \
    "    function \"rem\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"             \
    "        variable q, m : bit_vector(size downto 0);\n"                                                       \
    "    begin\n"                                                                                                \
    "        " DIVIDE "(size, a, b, q, m);\n"                                                                    \
    "        return m;\n"                                                                                        \
    "    end \"rem\";\n"                                                                                         \
    "    function \"mod\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"             \
    "        variable q, m : bit_vector(size downto 0);\n"                                                       \
    "    begin\n"                                                                                                \
    "        " DIVIDE "(size, a, b, q, m);\n"                                                                    \
    "        return m;\n"                                                                                        \
    "    end \"mod\";\n"                                                                                         \
    "    function \"abs\" (size : integer; a : bit_vector(size downto 0)) return bit_vector is\n"                \
    "    begin\n"                                                                                                \
    "        return a;\n"                                                                                        \
    "    end \"abs\";\n"

// The four arithmetic packages paste the same declarations, so a caller can move between the plain
// and the instance versions without changing its arguments. The return type is an unconstrained
// bit_vector because the widths differ: for operands of size + 1 bits, a sum or difference has
// size + 2 bits, a product 2 * size + 2, and the remaining functions size + 1. Both operands share
// one size, so the caller has to bring them to equal width first. Helpers such as divide, neg and
// sub_alu are absent from this list and stay private to the bodies.
#define TV_ARITH_DECLARATIONS                                                                                    \
    "    function \"+\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"                 \
    "    function \"-\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"                 \
    "    function \"*\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"                 \
    "    function \"/\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"                 \
    "    function \"rem\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"               \
    "    function \"mod\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector;\n"               \
    "    function \"abs\" (size : integer; a : bit_vector(size downto 0)) return bit_vector;\n"

// FIRST is pasted in front of the first declaration and must be a string literal so that it joins
// with the text after it; the three packages that use the macro pass an empty one. Equality is
// left out: the unsigned and one_hot packages declare their own "=" and "/=", and the signed
// package declares none, as two's complement values of one size are equal exactly when their bits
// are. The order of the declarations is free, but each one needs a function of the same profile in
// the package body.
#define TV_RELATION_DECLARATIONS(FIRST)                                                                          \
    FIRST "    function \"<=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"                   \
    "    function \">=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"                   \
    "    function \">\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"                    \
    "    function \"<\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"

// A and B are the operand texts and RESULT is an expression over the three flags, all pasted into
// the function. The uses pair each procedure with its own flag: u_eql with EQ, u_lss with LT and
// u_gtr with GT. That is why "<=" is written as not GT from u_gtr and not as LT or EQ, which would
// read two flags. For 5 <= 5, GT is false and the result true; for 6 <= 5, GT is true and the
// result false. Keep that pairing when adding a relation.
#define TV_COMPARE_FUNCTION(OP, PROC, A, B, RESULT)                                                              \
    "    function \"" OP "\" (size : integer; a, b : bit_vector(size downto 0)) return boolean is\n"             \
    "        variable LT, EQ, GT : boolean;\n"                                                                   \
    "    begin\n"                                                                                                \
    "        " PROC "(" A ", " B ", LT, EQ, GT);\n"                                                              \
    "        return " RESULT ";\n"                                                                               \
    "    end \"" OP "\";\n"

// Signed ordering: the sign bits inverted turn two's complement order into
// unsigned order.
#define TV_SIGNED_COMPARE_FUNCTION(OP, PROC, RESULT)                                                             \
    "    function \"" OP "\" (size : integer; a, b : bit_vector(size downto 0)) return boolean is\n"             \
    "        variable LT, EQ, GT : boolean;\n"                                                                   \
    "        variable x, y : bit_vector(size downto 0);\n"                                                       \
    "    begin\n"                                                                                                \
    "        x := a;\n"                                                                                          \
    "        y := b;\n"                                                                                          \
    "        x(size) := not a(size);\n"                                                                          \
    "        y(size) := not b(size);\n"                                                                          \
    "        " PROC "(x, y, LT, EQ, GT);\n"                                                                      \
    "        return " RESULT ";\n"                                                                               \
    "    end \"" OP "\";\n"

// The signed remainder, with the sign of the dividend.
#define TV_SIGNED_REM(NAME, DIVIDE) \
    "    function " NAME " (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"             \
    "        variable x, y, q, m : bit_vector(size downto 0);\n"                                                 \
    "    begin\n"                                                                                                \
    "        x := a;\n"                                                                                          \
    "        y := b;\n"                                                                                          \
    "        if a(size) = '1' then\n"                                                                            \
    "            x := neg(size, a);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        if b(size) = '1' then\n"                                                                            \
    "            y := neg(size, b);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        " DIVIDE "(size, x, y, q, m);\n"                                                                    \
    "        if a(size) = '1' then\n"                                                                            \
    "            m := neg(size, m);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        return m;\n"                                                                                        \
    "    end " NAME ";\n"

// Signed multiplication and division through magnitudes.
#define TV_SIGNED_MUL_DIV(MUL, DIVIDE, PLUS)                                                                     \
    "    function \"*\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"               \
    "        variable x, y : bit_vector(size downto 0);\n"                                                       \
    "        variable p : bit_vector(2 * size + 1 downto 0);\n"                                                  \
    "    begin\n"                                                                                                \
    "        x := a;\n"                                                                                          \
    "        y := b;\n"                                                                                          \
    "        if a(size) = '1' then\n"                                                                            \
    "            x := neg(size, a);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        if b(size) = '1' then\n"                                                                            \
    "            y := neg(size, b);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        p := " MUL "(size, x, y);\n"                                                                        \
    "        if (a(size) xor b(size)) = '1' then\n"                                                              \
    "            p := neg(2 * size + 1, p);\n"                                                                   \
    "        end if;\n"                                                                                          \
    "        return p;\n"                                                                                        \
    "    end \"*\";\n"                                                                                           \
    "    function \"/\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"               \
    "        variable x, y, q, m : bit_vector(size downto 0);\n"                                                 \
    "    begin\n"                                                                                                \
    "        x := a;\n"                                                                                          \
    "        y := b;\n"                                                                                          \
    "        if a(size) = '1' then\n"                                                                            \
    "            x := neg(size, a);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        if b(size) = '1' then\n"                                                                            \
    "            y := neg(size, b);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        " DIVIDE "(size, x, y, q, m);\n"                                                                    \
    "        if (a(size) xor b(size)) = '1' then\n"                                                              \
    "            q := neg(size, q);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        return q;\n"                                                                                        \
    "    end \"/\";\n"                                                                                           \
    TV_SIGNED_REM("\"rem\"", DIVIDE)                                                                         \
    TV_SIGNED_REM("remainder", DIVIDE)                                                                         \
    "    function \"mod\" (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"             \
    "        variable r : bit_vector(size downto 0);\n"                                                          \
    "        variable s : bit_vector(size + 1 downto 0);\n"                                                      \
    "        variable nonzero : bit;\n"                                                                          \
    "    begin\n"                                                                                                \
    "        r := remainder(size, a, b);\n"                                                                        \
    "        nonzero := '0';\n"                                                                                  \
    "        for i in 0 to size loop\n"                                                                          \
    "            nonzero := nonzero or r(i);\n"                                                                  \
    "        end loop;\n"                                                                                        \
    "        if (nonzero and (r(size) xor b(size))) = '1' then\n"                                                \
    "            s := " PLUS "(size, r, b);\n"                                                                   \
    "            r := s(size downto 0);\n"                                                                       \
    "        end if;\n"                                                                                          \
    "        return r;\n"                                                                                        \
    "    end \"mod\";\n"                                                                                         \
    "    function \"abs\" (size : integer; a : bit_vector(size downto 0)) return bit_vector is\n"                \
    "        variable r : bit_vector(size downto 0);\n"                                                          \
    "    begin\n"                                                                                                \
    "        r := a;\n"                                                                                          \
    "        if a(size) = '1' then\n"                                                                            \
    "            r := neg(size, a);\n"                                                                           \
    "        end if;\n"                                                                                          \
    "        return r;\n"                                                                                        \
    "    end \"abs\";\n"

// The keyword extern gives the constant external linkage, which a const pointer would otherwise
// lack. In array_index, a_index counts index bits, a_ele is an element's high index and t is
// halved once per index bit, highest first. With a_ele = 3, a_index = 2 and index 10, stage 1
// copies bits 8 to 15 down to 0 to 7 and stage 0 keeps bits 0 to 3, so element 2 is returned. The
// table must hold (a_ele + 1) * 2 ** a_index bits, because the first stage reads that far.
// Positions that a does not cover read as '0'.
extern const char *const alu_package_unsigned =
    "package unsigned is\n" TV_ALU_ATTRIBUTES
    "    function \"=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"
    "    function \"/=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"
    TV_RELATION_DECLARATIONS("")
    "    function array_index (a_index, a_size, a_ele, lo, hi : integer; a : bit_vector(hi downto lo);\n"
    "                          b : bit_vector(a_index - 1 downto 0)) return bit_vector;\n"
    "    function mux (size : integer; DataA, DataB : bit_vector(size downto 0); Sel : bit) return bit_vector;\n"
    "    function \"sll\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"srl\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"sla\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"sra\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"rol\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"ror\" (s1, s2, s3, s4 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "end unsigned;\n"
    "package body unsigned is\n" TV_COMPARE_PROCEDURES
    TV_COMPARE_FUNCTION("=", "u_eql", "a", "b", "EQ")
    TV_COMPARE_FUNCTION("/=", "u_eql", "a", "b", "not EQ")
    TV_COMPARE_FUNCTION("<=", "u_gtr", "a", "b", "not GT")
    TV_COMPARE_FUNCTION(">=", "u_lss", "a", "b", "not LT")
    TV_COMPARE_FUNCTION("<", "u_lss", "a", "b", "LT")
    TV_COMPARE_FUNCTION(">", "u_gtr", "a", "b", "GT")
    "    function array_index (a_index, a_size, a_ele, lo, hi : integer; a : bit_vector(hi downto lo);\n"
    "                          b : bit_vector(a_index - 1 downto 0)) return bit_vector is\n"
    "        variable t : bit_vector(a_size - 1 downto 0) := (others => '0');\n"
    "        variable r : bit_vector(a_ele downto 0);\n"
    "    begin\n"
    /* The elements in one slice: a constant array copied an element at a
       time would cost its whole length per element. */
    "        if lo >= 0 and lo <= hi then\n"
    "            t(hi downto lo) := a;\n"
    "        elsif lo < 0 and hi >= 0 then\n"
    "            t(hi downto 0) := a(hi downto 0);\n"
    "        end if;\n"
    /* Elements below index 0 where a two's complement index's bits read
       as unsigned reach them: at the top of the table. */
    "        if lo < 0 and a_size + lo > hi and a_size + lo >= 0 then\n"
    "            if hi >= -1 then\n"
    "                t(a_size - 1 downto a_size + lo) := a(-1 downto lo);\n"
    "            else\n"
    "                t(a_size + hi downto a_size + lo) := a;\n"
    "            end if;\n"
    "        end if;\n"
    "        for k in a_index - 1 downto 0 loop\n"
    "            for j in 0 to (a_ele + 1) * 2 ** k - 1 loop\n"
    "                t(j) := (b(k) and t(j + (a_ele + 1) * 2 ** k)) or ((not b(k)) and t(j));\n"
    "            end loop;\n"
    "        end loop;\n"
    "        for j in 0 to a_ele loop\n"
    "            r(j) := t(j);\n"
    "        end loop;\n"
    "        return r;\n"
    "    end array_index;\n"
    "    procedure u_mux (DataA, DataB : bit_vector; Sel : bit; Res : out bit_vector) is\n"
    "        attribute macro of u_mux : procedure is \"_MUX_U\";\n"
    "        attribute width of u_mux : procedure is Res'high;\n"
    "    begin\n"
    "    end u_mux;\n"
    "    function mux (size : integer; DataA, DataB : bit_vector(size downto 0); Sel : bit) return bit_vector is\n"
    "        variable Res : bit_vector(size downto 0);\n"
    "    begin\n"
    "        u_mux(DataA, DataB, Sel, Res);\n"
    "        return Res;\n"
    "    end mux;\n"
    TV_SHIFT_PROCEDURES
    TV_UNSIGNED_SHIFT("sll", "u_sll")
    TV_UNSIGNED_SHIFT("srl", "u_srl")
    TV_UNSIGNED_SHIFT("sla", "u_sla")
    TV_UNSIGNED_SHIFT("sra", "u_sra")
    TV_UNSIGNED_SHIFT("rol", "u_rol")
    TV_UNSIGNED_SHIFT("ror", "u_ror")
    "end unsigned;\n";

// Everything here is plain bit logic, so the package needs no macro attributes. The literals "0"
// and "1" choose between adding and subtracting in the same ripple function. At size 3, 9 + 8
// gives 0001 with carry 1, thus 10001 or 17. For 3 - 5 the chain adds 0011, 1010 and 1, giving
// 1110 with carry 0; the top bit is inverted to 1 for the borrow, and 11110 reads as -2 in two's
// complement. MINUS returns size + 1 bits with no extra sign bit. The procedure divide must come
// before the functions that call it.
extern const char *const alu_package_unsigned_arith =
    "package unsigned_arith is\n"
    "    function MINUS (size : integer; a : bit_vector(size downto 0)) return bit_vector;\n"
    TV_ARITH_DECLARATIONS
    "end unsigned_arith;\n"
    "package body unsigned_arith is\n"
    TV_NEG_FUNCTION("MINUS")
    TV_ADD_FUNCTION("\"+\"", "0")
    TV_ADD_FUNCTION("\"-\"", "1")
    TV_MUL_FUNCTION("\"*\"")
    TV_DIVIDE_PROCEDURE("divide")
    TV_DIVISION_FUNCTIONS("divide")
    "end unsigned_arith;\n";

// Sums, differences and products become operator instances, while the division is still a loop
// around the subtractor, one subtraction per quotient bit. For 8-bit operands (size 7) sub_alu is
// called 8 times with size 8, on 9-bit operands, and d(9) of its 10-bit result is the borrow. The
// extra operand bit is needed because the partial remainder is doubled before each trial. With 13
// by 5 at size 3, the partial remainders 1, 3, 6 and 3 give the quotient bits 0, 0, 1, 0 and the
// remainder 3. The subtractor must keep its borrow in the top bit.
extern const char *const alu_package_unsigned_arith_alu =
    "package unsigned_arith_alu is\n" TV_ALU_ATTRIBUTES
    TV_ARITH_DECLARATIONS
    "end unsigned_arith_alu;\n"
    "package body unsigned_arith_alu is\n"
    TV_ALU_PROCEDURE("u_add", "_ADD_U")
    TV_ALU_PROCEDURE("u_sub", "_SUB_U")
    TV_ALU_PROCEDURE("u_mul", "_MUL_U")
    TV_ALU_CALL_FUNCTION("\"+\"", "u_add", "size + 1")
    TV_ALU_CALL_FUNCTION("\"-\"", "u_sub", "size + 1")
    TV_ALU_CALL_FUNCTION("\"*\"", "u_mul", "2 * size + 1")
    TV_ALU_CALL_FUNCTION("sub_alu", "u_sub", "size + 1")
    TV_DIVIDE_ALU_PROCEDURE("divide")
    TV_DIVISION_FUNCTIONS("divide")
    "end unsigned_arith_alu;\n";

// The relations reuse the unsigned comparators after flipping the sign bits. At size 3, -3 is 1101
// and becomes 0101 (5), 2 is 0010 and becomes 1010 (10), and 5 < 10 gives the right answer for -3
// < 2. In the shift lines the second argument is the procedure for amounts of zero and above and
// the third its mirror image, so sll by -3 is srl by 3; exchanging the two would reverse every
// shift. The shifts take two more sizes than the unsigned ones, and neg is placed first because
// they call it.
extern const char *const alu_package_signed =
    "package signed is\n" TV_ALU_ATTRIBUTES
    TV_RELATION_DECLARATIONS("")
    "    function \"sll\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"srl\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"sla\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"sra\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"rol\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "    function \"ror\" (s1, s2, s3, s4, s5, s6 : integer; a : bit_vector(s1 downto 0); b : bit_vector(s2 downto 0)) return bit_vector;\n"
    "end signed;\n"
    "package body signed is\n" TV_COMPARE_PROCEDURES TV_SHIFT_PROCEDURES
    TV_NEG_FUNCTION("neg")
    TV_SIGNED_COMPARE_FUNCTION("<=", "u_gtr", "not GT")
    TV_SIGNED_COMPARE_FUNCTION(">=", "u_lss", "not LT")
    TV_SIGNED_COMPARE_FUNCTION("<", "u_lss", "LT")
    TV_SIGNED_COMPARE_FUNCTION(">", "u_gtr", "GT")
    TV_SIGNED_SHIFT("sll", "u_sll", "u_srl")
    TV_SIGNED_SHIFT("srl", "u_srl", "u_sll")
    TV_SIGNED_SHIFT("sla", "u_sla", "u_sra")
    TV_SIGNED_SHIFT("sra", "u_sra", "u_sla")
    TV_SIGNED_SHIFT("rol", "u_rol", "u_ror")
    TV_SIGNED_SHIFT("ror", "u_ror", "u_rol")
    "end signed;\n";

// Signed sums and differences: the unsigned ripple result with its top bit
// corrected by the two sign bits (the top bit of a sum or difference of
// sign-extended operands). The unsigned top bit is the carry of a sum and
// the borrow of a difference, and either way the sign-extended top bit is
// that bit XOR both signs.
#define TV_SIGNED_SUM(NAME, BASE)                                                                                \
    "    function " NAME " (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"            \
    "        variable r : bit_vector(size + 1 downto 0);\n"                                                      \
    "    begin\n"                                                                                                \
    "        r := " BASE "(size, a, b);\n"                                                                       \
    "        r(size + 1) := r(size + 1) xor a(size) xor b(size);\n"                                               \
    "        return r;\n"                                                                                        \
    "    end " NAME ";\n"

// Division, remainder and modulus of a two's complement value by 2 ** k
// (k below size): a shift and the low bits, with VHDL's rounding toward
// zero (a negative dividend with low bits set goes one up) and the signs
// of the dividend (rem) or of the positive divisor (mod), in place of a
// restoring division.
#define TV_POWER_OF_TWO_DECLARATIONS                                                                             \
    "    function shift_quotient (size, k : integer; a : bit_vector(size downto 0)) return bit_vector;\n"       \
    "    function shift_remainder (size, k : integer; a : bit_vector(size downto 0)) return bit_vector;\n"      \
    "    function shift_modulus (size, k : integer; a : bit_vector(size downto 0)) return bit_vector;\n"
// At size 3 and k = 1, -5 is 1011. Its low bit is set, so c starts at 1; the sign-filled shift
// gives 1101 (-3) and the increment 1110 (-2). The remainder keeps the low bit and fills the rest
// with ones, 1111 (-1), and the modulus fills with zeros, 0001. For -4 the low bit is clear, so no
// increment happens and the remainder is 0; without that test an exact quotient would come out one
// too high. With k = 0 the loop in low_bits_set runs zero times, the quotient is a itself and both
// remainders are 0.
#define TV_POWER_OF_TWO_FUNCTIONS                                                                                \
    "    function low_bits_set (size, k : integer; a : bit_vector(size downto 0)) return bit is\n"              \
    "        variable low : bit;\n"                                                                             \
    "    begin\n"                                                                                               \
    "        low := '0';\n"                                                                                     \
    "        for i in 0 to k - 1 loop\n"                                                                        \
    "            low := low or a(i);\n"                                                                         \
    "        end loop;\n"                                                                                       \
    "        return low;\n"                                                                                     \
    "    end low_bits_set;\n"                                                                                   \
    "    function shift_quotient (size, k : integer; a : bit_vector(size downto 0)) return bit_vector is\n"     \
    "        variable r : bit_vector(size downto 0);\n"                                                         \
    "        variable c, y : bit;\n"                                                                            \
    "    begin\n"                                                                                               \
    "        c := a(size) and low_bits_set(size, k, a);\n"                                                      \
    "        for i in 0 to size loop\n"                                                                         \
    "            if i + k <= size then\n"                                                                       \
    "                y := a(i + k);\n"                                                                          \
    "            else\n"                                                                                        \
    "                y := a(size);\n"                                                                           \
    "            end if;\n"                                                                                     \
    "            r(i) := y xor c;\n"                                                                            \
    "            c := y and c;\n"                                                                               \
    "        end loop;\n"                                                                                       \
    "        return r;\n"                                                                                       \
    "    end shift_quotient;\n"                                                                                 \
    "    function shift_remainder (size, k : integer; a : bit_vector(size downto 0)) return bit_vector is\n"    \
    "        variable r : bit_vector(size downto 0);\n"                                                         \
    "        variable negative : bit;\n"                                                                        \
    "    begin\n"                                                                                               \
    "        negative := a(size) and low_bits_set(size, k, a);\n"                                               \
    "        for i in 0 to size loop\n"                                                                         \
    "            if i < k then\n"                                                                               \
    "                r(i) := a(i);\n"                                                                           \
    "            else\n"                                                                                        \
    "                r(i) := negative;\n"                                                                       \
    "            end if;\n"                                                                                     \
    "        end loop;\n"                                                                                       \
    "        return r;\n"                                                                                       \
    "    end shift_remainder;\n"                                                                                \
    "    function shift_modulus (size, k : integer; a : bit_vector(size downto 0)) return bit_vector is\n"      \
    "        variable r : bit_vector(size downto 0);\n"                                                         \
    "    begin\n"                                                                                               \
    "        for i in 0 to size loop\n"                                                                         \
    "            if i < k then\n"                                                                               \
    "                r(i) := a(i);\n"                                                                           \
    "            else\n"                                                                                        \
    "                r(i) := '0';\n"                                                                            \
    "            end if;\n"                                                                                     \
    "        end loop;\n"                                                                                       \
    "        return r;\n"                                                                                       \
    "    end shift_modulus;\n"

// The operators "+" and "-" take the raw ripple result and repair its top bit: at size 3, -3 + 2
// gives 1111 with carry 0, and 0 xor 1 xor 0 makes it 11111, or -1. The mod function may use the
// raw u_plus because it drops the top bit: -7 mod 3 starts from remainder -1, whose sign differs
// from the divisor's, and adds 3 to get 2. It calls the remainder under the plain name remainder,
// a twin of "rem". Quotients have no spare bit, so -8 / -1 at size 3 wraps to 1000, which is -8.
extern const char *const alu_package_signed_arith =
    "package signed_arith is\n"
    TV_ARITH_DECLARATIONS
    TV_POWER_OF_TWO_DECLARATIONS
    "end signed_arith;\n"
    "package body signed_arith is\n"
    TV_NEG_FUNCTION("neg")
    TV_ADD_FUNCTION("u_plus", "0")
    TV_ADD_FUNCTION("u_minus", "1")
    TV_MUL_FUNCTION("u_times")
    TV_DIVIDE_PROCEDURE("divide")
    TV_SIGNED_SUM("\"+\"", "u_plus")
    TV_SIGNED_SUM("\"-\"", "u_minus")
    TV_SIGNED_MUL_DIV("u_times", "divide", "u_plus")
    TV_POWER_OF_TWO_FUNCTIONS
    "end signed_arith;\n";

// Products and quotients work on magnitudes, hence the unsigned u_mul and u_sub beside the signed
// adder and subtractor. At size 3, -3 * 2 multiplies 3 by 2 and negates 00000110 over all 8 bits,
// giving 11111010 (-6). The sign correction of TV_SIGNED_SUM is applied to s_plus and s_minus too,
// so it depends on their top bit being the raw carry or borrow. The function plus passes on s_plus
// uncorrected for mod, which keeps the low size + 1 bits. The shift functions for powers of two
// belong to signed_arith and are not declared here.
extern const char *const alu_package_signed_arith_alu =
    "package signed_arith_alu is\n" TV_ALU_ATTRIBUTES
    TV_ARITH_DECLARATIONS
    "end signed_arith_alu;\n"
    "package body signed_arith_alu is\n"
    TV_ALU_PROCEDURE("s_add", "_ADD_S")
    TV_ALU_PROCEDURE("s_sub", "_SUB_S")
    TV_ALU_PROCEDURE("u_sub", "_SUB_U")
    TV_ALU_PROCEDURE("u_mul", "_MUL_U")
    TV_NEG_FUNCTION("neg")
    TV_ALU_CALL_FUNCTION("s_plus", "s_add", "size + 1")
    TV_ALU_CALL_FUNCTION("s_minus", "s_sub", "size + 1")
    TV_ALU_CALL_FUNCTION("u_times", "u_mul", "2 * size + 1")
    TV_ALU_CALL_FUNCTION("sub_alu", "u_sub", "size + 1")
    TV_DIVIDE_ALU_PROCEDURE("divide")
    TV_SIGNED_SUM("\"+\"", "s_plus")
    TV_SIGNED_SUM("\"-\"", "s_minus")
    "    function plus (size : integer; a, b : bit_vector(size downto 0)) return bit_vector is\n"
    "        variable r : bit_vector(size + 1 downto 0);\n"
    "    begin\n"
    "        r := s_plus(size, a, b);\n"
    "        return r;\n"
    "    end plus;\n"
    TV_SIGNED_MUL_DIV("u_times", "divide", "plus")
    "end signed_arith_alu;\n";

// The scan runs from the top bit down, and the first position where either operand has a bit
// decides the answer. TERM is tested there before seen is set; updating seen first would mask the
// deciding position and make the result false in every case. With a = 0010 and b = 1000, bit 3
// belongs to b alone, so "<" is true, and the later bit of a is ignored. For equal operands TERM
// b(i) makes "<=" true while the exclusive form makes "<" false. If both operands are all zeros,
// each of the four relations returns false.
#define TV_ONE_HOT_ORDER(OP, TERM)                                                                               \
    "    function \"" OP "\" (size : integer; a, b : bit_vector(size downto 0)) return boolean is\n"             \
    "        variable seen, r : bit;\n"                                                                          \
    "    begin\n"                                                                                                \
    "        seen := '0';\n"                                                                                     \
    "        r := '0';\n"                                                                                        \
    "        for i in size downto 0 loop\n"                                                                      \
    "            r := r or (" TERM " and not seen);\n"                                                           \
    "            seen := seen or a(i) or b(i);\n"                                                                \
    "        end loop;\n"                                                                                        \
    "        return r = '1';\n"                                                                                  \
    "    end \"" OP "\";\n"

// Equality asks for a shared set bit and does not compare every position, so it is right for
// operands that have exactly one bit set: 0100 and 0100 meet at bit 2, 0100 and 0010 nowhere. Two
// all-zero operands count as different. In array_index, a_index is the number of elements, one per
// index bit, unlike the binary index of the unsigned package. With a_ele = 3 and b = 0100 the bits
// 8 to 11 of a are returned. No set bit gives zeros, and several set bits give the OR of their
// elements. The vector a must hold a_index * (a_ele + 1) bits.
extern const char *const alu_package_one_hot =
    "package one_hot is\n"
    "    function \"=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"
    "    function \"/=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean;\n"
    TV_RELATION_DECLARATIONS("")
    "    function array_index (a_index, a_ele, wid : integer; a : bit_vector(wid downto 0);\n"
    "                          b : bit_vector(a_index - 1 downto 0)) return bit_vector;\n"
    "end one_hot;\n"
    "package body one_hot is\n"
    "    function \"=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean is\n"
    "        variable r : bit;\n"
    "    begin\n"
    "        r := '0';\n"
    "        for i in 0 to size loop\n"
    "            r := r or (a(i) and b(i));\n"
    "        end loop;\n"
    "        return r = '1';\n"
    "    end \"=\";\n"
    "    function \"/=\" (size : integer; a, b : bit_vector(size downto 0)) return boolean is\n"
    "        variable r : bit;\n"
    "    begin\n"
    "        r := '0';\n"
    "        for i in 0 to size loop\n"
    "            r := r or (a(i) and b(i));\n"
    "        end loop;\n"
    "        return r = '0';\n"
    "    end \"/=\";\n"
    TV_ONE_HOT_ORDER("<=", "b(i)")
    TV_ONE_HOT_ORDER(">=", "a(i)")
    TV_ONE_HOT_ORDER("<", "(b(i) and not a(i))")
    TV_ONE_HOT_ORDER(">", "(a(i) and not b(i))")
    "    function array_index (a_index, a_ele, wid : integer; a : bit_vector(wid downto 0);\n"
    "                          b : bit_vector(a_index - 1 downto 0)) return bit_vector is\n"
    "        variable r : bit_vector(a_ele downto 0);\n"
    "    begin\n"
    "        for j in 0 to a_ele loop\n"
    "            r(j) := '0';\n"
    "        end loop;\n"
    "        for c in 0 to a_index - 1 loop\n"
    "            for j in 0 to a_ele loop\n"
    "                r(j) := r(j) or (b(c) and a(c * (a_ele + 1) + j));\n"
    "            end loop;\n"
    "        end loop;\n"
    "        return r;\n"
    "    end array_index;\n"
    "end one_hot;\n";
