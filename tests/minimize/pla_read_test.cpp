// The PLA text reader: terms, keywords, warnings and fatal texts, and the
// pair, phase, symbolic and kiss forms.
#include "minim_util.h"

#include "optim/TWOLEVEL/twolevel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Result of one captured read. The caller owns pla and hands it to pla_free, also in the tests
// where rc is -1.
struct read_t {
    int rc = 0;
    pla_t *pla = nullptr;
    std::string err, out;
};

// The defaults read a type 3 PLA with a don't-care set and no off-set. The type comes first here,
// whereas pla_read takes it after the two switches, so positional arguments must not be copied
// from one call to the other.
read_t read_text(const std::string &text, int type = 3, int need_dc = 1, int need_off = 0)
{
    // The cube layout is global and outlives the read that set it up, so the one left by an
    // earlier read must go before a new header declares other sizes.
    if (cube.full_set != nullptr)
        cube_struct_free();
    // Mode "r" never writes, which is why dropping the const is acceptable. The stream reads the
    // string's own storage, so text has to live until fclose.
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    read_t r;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    r.rc = pla_read(fp, need_dc, need_off, type, &r.pla);
    // Both captures end before the caller checks anything, so the test's own failure messages are
    // not swallowed.
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    fclose(fp);
    return r;
}

// Reads without capturing (for death tests).
void read_plain(const char *text)
{
    // The layout of an earlier test may still be set up here, just as in read_text.
    if (cube.full_set != nullptr)
        cube_struct_free();
    std::string s(text);
    FILE *fp = fmemopen(const_cast<char *>(s.data()), s.size(), "r");
    pla_t *pla = nullptr;
    // Same arguments as the defaults of read_text, so a text behaves alike in both. For a fatal
    // text the process ends inside this call; the lines below run only when the read returns, and
    // then the death test fails.
    pla_read(fp, 1, 0, 3, &pla);
    fclose(fp);
    pla_free(pla);
}

TEST(PlaRead, OnSetAndDontCareRows)
{
    // The row after .e would be a third on-set cube; its absence from F shows that reading stops
    // at .e.
    read_t r = read_text(".i 2\n.o 1\n0- 1\n11 1\n01 -\n.e\n10 1\n");
    ASSERT_EQ(r.rc, 1);
    EXPECT_EQ(mt::rows_of(r.pla->F), (std::vector<std::string>{"0- 1", "11 1"}));
    // The dash in the output column is stored as a 1 in a cube of D: the cover it lies in, not its
    // output part, tells that it is a don't care.
    EXPECT_EQ(mt::rows_of(r.pla->D), (std::vector<std::string>{"01 1"}));
    EXPECT_EQ(r.pla->R->count, 0);
    EXPECT_EQ(r.err, "");
    // Two binary inputs plus the outputs, which together form one last variable: 2 + 1 = 3.
    EXPECT_EQ(cube.num_vars, 3);
    EXPECT_EQ(cube.num_binary_vars, 2);
    pla_free(r.pla);
}

TEST(PlaRead, OffSetIsComplementedWhenAsked)
{
    read_t r = read_text(".i 2\n.o 1\n11 1\n", 3, 1, 1);
    ASSERT_EQ(r.rc, 1);
    mt::table_t f = mt::table_of(r.pla->F), off = mt::table_of(r.pla->R);
    // No row is a don't care, so each of the four points must lie in exactly one of F and R.
    for (uint32_t x = 0; x < 4; x++)
        EXPECT_NE(f.at(x, 0), off.at(x, 0)) << x;
    pla_free(r.pla);
}

// Both streams are compared whole, so a repeated or additional message fails a case as much as a
// missing one.
struct warning_case_t {
    const char *text;
    const char *err;  // expected standard error
    const char *out;  // expected standard output
    int on_cubes;     // cubes read into F
};

TEST(PlaRead, WarningsAndSkippedLines)
{
    // In the cases with a repeated size, the term rows fit the first declaration. With .i 2 and
    // then .i 3, the row 10 1 is still a full term, so the cube count also shows that the second
    // size was ignored and did not replace the first.
    const warning_case_t cases[] = {
        // a term broken after its inputs warns once and is still read
        {".i 2\n.o 1\n01\n 1\n10\n1\n", "product term(s) span more than one line (warning only)\n", "", 2},
        // a bad character drops its term; the line from it on goes to stdout
        {".i 2\n.o 1\n0x 1\n11 1\n", "(warning): input line #3 ignored\n", "x 1\n", 1},
        {".i 2\n.o 1\n11 1\n.i 3\n10 1\n", "extra .i ignored\n", "", 2},
        {".i 2\n.o 1\n.o 4\n11 1\n", "extra .o ignored\n", "", 1},
        {".mv 2 1 2\n.mv 3 1 2 2\n1 11\n", "extra .mv ignored\n", "", 1},
        {".i 1\n.o 1\n.phase 1\n.phase 0\n1 1\n", "extra .phase ignored\n", "", 1},
        // a term line before the size is declared is skipped
        {"11 1\n.i 2\n.o 1\n00 1\n", "", "", 1},
        {"# comment\n.i 2\n.o 1\n.unknown words\n.p 4\n-1 1 # tail\n", "", "", 1},
    };
    for (const auto &c : cases) {
        read_t r = read_text(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
        ASSERT_EQ(r.rc, 1);
        EXPECT_EQ(r.pla->F->count, c.on_cubes);
        pla_free(r.pla);
    }
}

TEST(PlaRead, MultiLineWarningOncePerRead)
{
    read_t r = read_text(".i 2\n.o 1\n01\n1\n10\n1\n");
    EXPECT_EQ(r.err, "product term(s) span more than one line (warning only)\n");
    pla_free(r.pla);
    // One broken term in a second read warns again, so the memory of having warned must be reset
    // for each read and not kept for the whole process.
    r = read_text(".i 2\n.o 1\n01\n1\n");
    EXPECT_EQ(r.err, "product term(s) span more than one line (warning only)\n");
    pla_free(r.pla);
}

TEST(PlaRead, NoProductTermIsMinusOne)
{
    // A valid header without any term is not fatal: the read returns -1, and what it leaves in pla
    // is still given to pla_free.
    read_t r = read_text(".i 2\n.o 1\n.e\n");
    EXPECT_EQ(r.rc, -1);
    pla_free(r.pla);
    r = read_text("");
    EXPECT_EQ(r.rc, -1);
    pla_free(r.pla);
}

// The message is a regular expression searched for in standard error, hence the escaped
// parentheses. The common prefix is added where the cases are run.
struct fatal_case_t {
    const char *text;
    const char *message;
};

TEST(PlaReadDeathTest, FatalHeaderTexts)
{
    // Cases about a later command declare the sizes first, since otherwise the missing size would
    // be reported instead. The .mv limits are tried on both sides of equality: 2 variables with 3
    // binary ones, and 2 with 2, are both refused. In .mv 3 1 2 one size is missing, because 3 - 1
    // = 2 are needed.
    const fatal_case_t cases[] = {
        {".i x\n", "error reading .i"},
        {".o 1\n", ".o cannot appear before .i"},
        {".i 2\n.o x\n", "error reading .o"},
        {".i 2\n.mv 3 1 2\n", "cannot mix .i and .mv"},
        {".mv x\n", "error reading .mv"},
        {".mv 3 1 2\n", "error reading .mv"},
        {".mv 3 -1\n", "num_binary_vars \\(second field of .mv\\) cannot be negative"},
        {".mv 2 3\n", "num_vars \\(1st field of .mv\\) must exceed num_binary_vars \\(2nd field of .mv\\)"},
        {".mv 2 2\n", "num_vars \\(1st field of .mv\\) must exceed num_binary_vars"},
        {".type fx\n", "unknown type in .type command"},
        {".ilb a b\n", "PLA size must be declared before .ilb or .ob"},
        {".ob f\n", "PLA size must be declared before .ilb or .ob"},
        {".label var=0 a\n", "PLA size must be declared before .label"},
        {".i 2\n.o 1\n.label x a b\n", "Error reading labels"},
        {".i 2\n.o 1\n.label var=7 a b\n", "Error reading labels"},
        {".i 2\n.o 1\n.symbolic zz ; ;\n", "error reading .symbolic"},
        {".i 2\n.o 1\n.symbolic-output zz ; ;\n", "error reading .symbolic-output"},
        {".phase 1\n", "PLA size must be declared before .phase"},
        {".i 2\n.o 1\n.phase 2\n", "only 0 or 1 allowed in phase description"},
        {".pair x\n", "syntax error in .pair"},
        {".i 2\n.o 1\n.ilb a b\n.pair 1 (a zz)\n", "syntax error in .pair"},
        {".i 1\n.o 1\n.pair 1 (0 5)\n1 1\n", "can only pair binary-valued variables"},
        {".mv 3 1 2 1\n.symbolic 1 ; ;\n1 11 1\n", ".symbolic requires binary variables"},
        {".i 2\n.o 1\n.symbolic-output 4 ; ;\n00 1\n", "symbolic-output index out of range"},
        {".i 2\n.o 1\n.symbolic 0 ; ;\n?0 1\n", "bad cube in form_bitvector"},
        {".i 100000\n.o 1\n", "cube size is silly, error in .i/.o or .mv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A fatal text calls for the end of the process, so each read runs in a child process and
        // must leave with status 1; the loop goes on in the parent.
        EXPECT_EXIT(read_plain(c.text), ::testing::ExitedWithCode(1), std::string("minimizer: ") + c.message);
    }
}

TEST(PlaReadDeathTest, SymbolicValueBeyondItsSize)
{
    // the first two words become the labels of the two parts; a third ends
    // the process
    read_t r = read_text(".mv 3 1 -2 1\n1 red 1\n0 blue 1\n1 red 1\n");
    ASSERT_EQ(r.rc, 1);
    ASSERT_NE(r.pla->labels, nullptr);
    // Variable 0 is binary and owns parts 0 and 1, so the words of variable 1 start at index 2, in
    // order of first appearance.
    EXPECT_STREQ(r.pla->labels[2], "red");
    EXPECT_STREQ(r.pla->labels[3], "blue");
    // The second red reuses its label, so three rows need only two parts.
    EXPECT_EQ(r.pla->F->count, 3);
    EXPECT_EQ(cube.sparse[1], 0);
    pla_free(r.pla);
    // The word green would need a third part where -2 declares two. This error ends with status
    // 255, unlike the header errors, which end with 1.
    EXPECT_EXIT(read_plain(".mv 3 1 -2 1\n1 red 1\n0 blue 1\n1 green 1\n"), ::testing::ExitedWithCode(255),
                "declared size of variable 1 \\(counting from variable 0\\) is too small");
}

TEST(PlaRead, FindLabelWithoutLabelsReadsNumbers)
{
    read_t r = read_text(".i 4\n.o 1\n1111 1\n");
    // Starting from -1 makes the checks below fail if a successful search leaves them unset.
    int v = -1, p = -1;
    EXPECT_EQ(pla_find_label(r.pla, "3", &v, &p), 1);
    EXPECT_EQ(v, 3);
    // Without labels the number serves as both the variable and the part.
    EXPECT_EQ(p, 3);
    EXPECT_EQ(pla_find_label(r.pla, "x", &v, &p), 0);
    pla_free(r.pla);
    r = read_text(".i 2\n.o 1\n.ilb a b\n.ob f\n11 1\n");
    EXPECT_EQ(pla_find_label(r.pla, "b.bar", &v, &p), 1);
    EXPECT_EQ(v, 1);
    // In a binary variable part 0 is the complemented value, so b.bar is part 0 of variable 1.
    EXPECT_EQ(p, 0);
    EXPECT_EQ(pla_find_label(r.pla, "f", &v, &p), 1);
    // The inputs a and b are variables 0 and 1, so the output f is part 0 of variable 2.
    EXPECT_EQ(v, 2);
    EXPECT_EQ(p, 0);
    pla_free(r.pla);
}

TEST(PlaRead, DefaultLabels)
{
    read_t r = read_text(".mv 3 1 2 1\n.label var=1 x y\n1 10 1\n");
    // Only parts without a name are filled in: x and y from .label must survive. The parts run
    // 0-1, 2-3 and 4 for the three variables.
    pla_label_defaults(r.pla);
    EXPECT_STREQ(r.pla->labels[0], "v0.bar");
    EXPECT_STREQ(r.pla->labels[1], "v0");
    EXPECT_STREQ(r.pla->labels[2], "x");
    EXPECT_STREQ(r.pla->labels[3], "y");
    EXPECT_STREQ(r.pla->labels[4], "v2.0");
    pla_free(r.pla);
}

TEST(PlaRead, PhaseZeroExchangesOnAndOffSet)
{
    read_t r = read_text(".i 2\n.o 1\n.phase 0\n11 1\n");
    ASSERT_EQ(r.rc, 1);
    // The off-set is there although it was not asked for, as phase 0 needs it for the exchange.
    // The row 11 is point 3, so R keeps that point and F gets the other three.
    mt::table_t f = mt::table_of(r.pla->F), off = mt::table_of(r.pla->R);
    for (uint32_t x = 0; x < 4; x++) {
        EXPECT_EQ(f.at(x, 0), x != 3) << x;
        EXPECT_EQ(off.at(x, 0), x == 3) << x;
    }
    pla_free(r.pla);
}

TEST(PlaRead, PairMakesOneFourValuedVariable)
{
    read_t r = read_text(".i 3\n.o 1\n.ilb a b c\n.pair 1 (a c)\n011 1\n1-0 1\n");
    ASSERT_EQ(r.rc, 1);
    // b stays binary; (a, c) becomes a variable of four parts; the output last
    EXPECT_EQ(cube.num_binary_vars, 1);
    EXPECT_EQ(cube.num_vars, 3);
    EXPECT_EQ(cube.part_size[1], 4);
    EXPECT_EQ(cube.sparse[1], 0);
    // a=0 c=1 is part 3 - 1 = 2; a=1 c=0 is part 3 - 2 = 1
    set_t c0 = sf_set(r.pla->F, 0), c1 = sf_set(r.pla->F, 1);
    int base = cube.first_part[1];
    EXPECT_TRUE(set_has_element(c0, base + 2));
    // Together with the check above, a count of 1 proves that no other part of the pair is set.
    EXPECT_EQ(set_count_common(c0, cube.var_mask[1]), 1);
    EXPECT_TRUE(set_has_element(c1, base + 1));
    EXPECT_EQ(set_count_common(c1, cube.var_mask[1]), 1);
    EXPECT_STREQ(r.pla->labels[base + 2], "a.bar+c");
    EXPECT_STREQ(r.pla->labels[base + 1], "a+c.bar");
    EXPECT_STREQ(r.pla->labels[base + 0], "a+c");
    // Input b was the second column but is now variable 0, the only binary one left, so its plain
    // label moves to index 1.
    EXPECT_STREQ(r.pla->labels[1], "b");
    pla_free(r.pla);
}

TEST(PlaRead, SymbolicInputsBecomeOneVariable)
{
    read_t r = read_text(".i 3\n.o 1\n.ilb a b c\n.symbolic a b ; zero one ;\n01- 1\n1-1 1\n");
    ASSERT_EQ(r.rc, 1);
    EXPECT_EQ(cube.num_binary_vars, 1); // c
    // What remains is c, the joined variable and the output.
    EXPECT_EQ(cube.num_vars, 3);
    EXPECT_EQ(cube.part_size[1], 4);
    int base = cube.first_part[1];
    set_t c0 = sf_set(r.pla->F, 0), c1 = sf_set(r.pla->F, 1);
    // a=0 b=1: value 1 only; a=1 b=-: values 2 and 3
    EXPECT_EQ(set_count_common(c0, cube.var_mask[1]), 1);
    EXPECT_TRUE(set_has_element(c0, base + 1));
    EXPECT_EQ(set_count_common(c1, cube.var_mask[1]), 2);
    EXPECT_TRUE(set_has_element(c1, base + 2) && set_has_element(c1, base + 3));
    EXPECT_STREQ(r.pla->labels[base + 0], "zero");
    EXPECT_STREQ(r.pla->labels[base + 1], "one");
    // Two words are given for four values; a value without a word is named X and its number.
    EXPECT_STREQ(r.pla->labels[base + 2], "X2");
    EXPECT_STREQ(r.pla->labels[0], "c.bar");
    pla_free(r.pla);
}

TEST(PlaRead, SymbolicOutputsAreEncodedValues)
{
    read_t r = read_text(".i 1\n.o 2\n.symbolic-output 0 1 ; ;\n0 10\n1 01\n");
    ASSERT_EQ(r.rc, 1);
    // both outputs are named: the last variable holds only the four values
    EXPECT_EQ(cube.part_size[cube.num_vars - 1], 4);
    // The second index of the table now picks an encoded value, not an output column.
    mt::table_t f = mt::table_of(r.pla->F);
    // input 0 gives outputs (1, 0): value 2; input 1 gives (0, 1): value 1
    EXPECT_TRUE(f.at(0, 2));
    EXPECT_FALSE(f.at(0, 1));
    EXPECT_TRUE(f.at(1, 1));
    EXPECT_FALSE(f.at(1, 2));
    EXPECT_STREQ(r.pla->labels[cube.first_part[cube.num_vars - 1]], "X0");
    pla_free(r.pla);
}

TEST(PlaRead, KissJoinsNextStateAndOutputs)
{
    read_t r = read_text(".mv 4 1 -2 -2 1\n.kiss\n0 s0 s1 1\n1 s1 s0 0\n");
    ASSERT_EQ(r.rc, 1);
    EXPECT_EQ(cube.num_vars, 3);
    // The two next-state parts and the single output share the last variable: 2 + 1 = 3, which
    // also takes the variables from four to three.
    EXPECT_EQ(cube.part_size[2], 3);
    int ns = cube.first_part[2];
    EXPECT_STREQ(r.pla->labels[ns], "s0");
    EXPECT_STREQ(r.pla->labels[ns + 1], "s1");
    // both terms count as on-set and off-set cubes
    EXPECT_EQ(r.pla->F->count, 2);
    // The second row has output 0 but still counts in F through its next state s0, and the first
    // counts in R through the state it does not enter.
    EXPECT_EQ(r.pla->R->count, 2);
    EXPECT_TRUE(set_has_element(sf_set(r.pla->F, 0), ns + 1)); // next state s1
    EXPECT_FALSE(set_has_element(sf_set(r.pla->F, 0), ns));
    EXPECT_TRUE(set_has_element(sf_set(r.pla->R, 0), ns));     // inverted in R
    pla_free(r.pla);
    r = read_text(".mv 4 1 -2 -3 1\n.kiss\n0 s0 s1 1\n");
    // Present and next state of sizes 2 and 3 cannot be matched; this returns -1 with a message
    // and does not end the process.
    EXPECT_EQ(r.rc, -1);
    EXPECT_EQ(r.err, " with .kiss option, third to last and second\nto last variables must be the same size.\n");
    pla_free(r.pla);
}

// The kiss switch belongs to one read: a later PLA is read as written.
TEST(PlaRead, KissSwitchIsClearedForTheNextRead)
{
    read_t r = read_text(".mv 4 1 -2 -2 1\n.kiss\n0 s0 s1 1\n");
    // The switch is global and stays on after the read, so the next read has to clear it.
    EXPECT_EQ(pla_kiss_mode, 1);
    pla_free(r.pla);
    r = read_text(".mv 4 1 -2 -2 1\n0 s0 s1 1\n");
    EXPECT_EQ(pla_kiss_mode, 0);
    ASSERT_EQ(r.rc, 1);
    EXPECT_EQ(cube.num_vars, 4); // not joined
    EXPECT_EQ(r.pla->R->count, 0);
    pla_free(r.pla);
}

TEST(PlaRead, TypesDecideTheSetsOfATerm)
{
    // type fr: 0 goes to the off-set; the don't-care set is the rest
    read_t r = read_text(".i 2\n.o 1\n.type fr\n11 1\n00 0\n");
    ASSERT_EQ(r.rc, 1);
    // The .type line in the text overrides the type 3 that read_text passes.
    EXPECT_EQ(r.pla->pla_type, 5);
    EXPECT_EQ(r.pla->R->count, 1);
    // Rows 11 and 00 are points 3 and 0, so D must hold exactly points 1 and 2.
    mt::table_t d = mt::table_of(r.pla->D);
    EXPECT_FALSE(d.at(0, 0));
    EXPECT_TRUE(d.at(1, 0));
    EXPECT_TRUE(d.at(2, 0));
    EXPECT_FALSE(d.at(3, 0));
    pla_free(r.pla);
    // type r: the on-set is the complement of the off-set
    r = read_text(".i 2\n.o 1\n.type r\n11 0\n");
    // No row has a 1 here; F is built wholly from the off-set row 11, so it lacks point 3 and
    // holds point 0.
    mt::table_t f = mt::table_of(r.pla->F);
    EXPECT_FALSE(f.at(3, 0));
    EXPECT_TRUE(f.at(0, 0));
    pla_free(r.pla);
}

} // namespace
