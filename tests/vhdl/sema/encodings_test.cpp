// Enumeration encodings and the Critical attribute through the built
// program: each refused specification gives its message at its line.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

// One source holding both refused and accepted attribute specifications is analysed in a single
// run, so the test also shows that a refusal does not stop the ones after it from being checked.
// The output is then searched for the refusals in source order, and the final error total rules
// out extra ones.
TEST(Encodings, RefusedSpecificationsAtTheirLines)
{
    const char *text =
        "package p is\n"
        "  type st is (a, b, c, d);\n"
        "  attribute enum_encoding : string;\n"
        "  attribute enum_encoding of st : type is \"00 01 11 10\";\n"
        "  type s5 is (s0, s1, s2, s3, s4);\n"
        "  attribute enum_encoding of s5 : type is \"ONE HOT\";\n"
        "  type t3 is (x0, x1, x2);\n"
        "  attribute enum_encoding of t3 : type is \"0 1 x\";\n"
        "  type t4 is (y0, y1, y2, y3);\n"
        "  attribute enum_encoding of t4 : type is \"000 001 010\";\n"
        "  subtype sub is st range a to b;\n"
        "  attribute enum_encoding of sub : subtype is \"0 1\";\n"
        "  attribute enum_encoding of integer : type is \"0 1\";\n"
        "  type q is (q0, q1);\n"
        "  attribute enum_encoding of q : type is \"00 1\";\n"
        "  signal v : bit;\n"
        "  attribute critical : boolean;\n"
        "  attribute critical of v : signal is true;\n"
        "  constant k : integer := 3;\n"
        "  attribute critical of k : constant is true;\n"
        "  type t2 is (z0, z1);\n"
        "  attribute enum_encoding of t2 : type is \"00 01 10\";\n"
        "  type g is (g0, g1, g2, g3, g4);\n"
        "  attribute enum_encoding of g : type is \"gray\";\n"
        "end p;\n"
        "use work.p.all;\n"
        "entity e is\nend e;\n"
        "architecture r of e is\n"
        "  attribute enum_encoding of st : type is \"0 1 0 1\";\n"
        "begin\nend r;\n";
    temp_dir_t dir;
    write_file(dir.file("t.vhd"), text);
    run_result_t r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    std::string out = r.all();
    EXPECT_EQ(r.status, 1) << out;
    size_t at = 0;
    for (const char *m : {"line 8 # 600", "line 10 # 604", "line 12 # 606", "line 13 # 602", "line 15 # 601",
                          "line 20 # 607", "line 22 # 605", "line 30 # 603"}) {
        // Each search starts at the previous hit, which enforces the order. A missing message
        // leaves the position alone, so the remaining ones are still looked for.
        size_t p = out.find(std::string("t.vhd ") + m + ":", at);
        EXPECT_NE(p, std::string::npos) << m << "\n" << out;
        if (p != std::string::npos)
            at = p;
    }
    // The accepted ones (explicit, one hot, gray) give nothing else.
    EXPECT_NE(out.find("8 Errors"), std::string::npos) << out;
}
