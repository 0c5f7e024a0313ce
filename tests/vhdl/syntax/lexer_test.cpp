// The scanner: token streams of every literal form, the tick rule,
// delimiters, reserved words, misplaced underscores, fatal lexical errors,
// RTL_SYNTHESIS regions across files, translate_off regions, the token trace
// and long input.
#include "front_end_fixture.h"

#include <cstdlib>
#include <unistd.h>

using namespace vhdl_test;

namespace {

// Result of one scan. The exit code stays -1 unless a compile_exit_t ended it, so -1 means that
// the scanner reached the end of its input, and the tokens read before such an exit are kept.
struct scan_t {
    std::vector<std::string> tokens;
    std::string transcript;
    int exit_code = -1;
};

// Tokens that carry text are written as number and lexeme, such as "282:x" for an identifier, and
// the rest by name, such as "ENTITY" or ":=". The lexeme is that of the scanner's current token,
// so this has to be called before the next token is read.
std::string describe(int token)
{
    if (token >= TOK_IDENTIFIER && token <= TOK_OPERATOR_SYMBOL)
        return std::to_string(token) + ":" + lex_lexeme();
    return token_name(token);
}

// Scans every frame pushed so far to the end.
scan_t scan_pushed()
{
    scan_t s;
    try {
        // The bound ends the test if the scanner keeps returning tokens without reaching the end.
        // It leaves ample room for the longest input here, which has 500,000 tokens.
        for (int guard = 0; guard < 10000000; guard++) {
            int token = lex_next_token();
            // A negative token marks the end of the top frame only. While frames lie below it, the
            // top one is popped and scanning goes on in the file that was interrupted; at the last
            // frame the loop ends.
            if (token < 0) {
                if (lex_depth() > 1) {
                    lex_pop_file();
                    continue;
                }
                break;
            }
            s.tokens.push_back(describe(token));
        }
    } catch (const compile_exit_t &e) {
        s.exit_code = e.code;
    }
    // Also needed after a fatal error, which leaves its frames on the stack; the next scan would
    // otherwise continue in them.
    lex_pop_all();
    s.transcript = transcript_text();
    return s;
}

class Lexer : public FrontEnd {
protected:
    scan_t scan(const std::string &text)
    {
        // The length is passed separately, so the text needs no terminator. The name given here is
        // the one that the expected messages start with.
        lex_push_text("lex.vhd", text.data(), text.size());
        return scan_pushed();
    }
};

// Message numbers found in a transcript, in order.
std::vector<int> message_numbers(const std::string &transcript)
{
    std::vector<int> numbers;
    for (size_t p = transcript.find("# "); p != std::string::npos; p = transcript.find("# ", p + 1)) {
        // Requires three digits after the mark, so a "# " within other text is skipped, and the
        // size test keeps the lookups inside the string. The casts matter because a transcript may
        // hold Latin-1 bytes, which can be negative as char and are then not valid for isdigit.
        if (p + 5 <= transcript.size() && isdigit((unsigned char)transcript[p + 2]) &&
            isdigit((unsigned char)transcript[p + 3]) && isdigit((unsigned char)transcript[p + 4]))
            numbers.push_back(std::atoi(transcript.substr(p + 2, 3).c_str()));
    }
    return numbers;
}

// Both lists are compared in full and in order, so an empty messages list means that the text has
// to scan without any numbered message.
struct lex_case_t {
    const char *name;
    const char *text;
    std::vector<std::string> tokens;
    std::vector<int> messages;
};

// Based literals are expected as values: 16#F#E1 is 15 * 16 = 240, 2#1#E10 is 2 to the power 10 =
// 1024, as the exponent itself is decimal, and 16#A.8# is 10 + 8/16 = 10.5. Decimal literals keep
// their spelling apart from underscores, so 7e2 stays 7e2 and 1_000 becomes 1000. After a counted
// error scanning goes on with what is usable: 2#102# drops the digit 2 and yields binary 10, which
// is 2.
const lex_case_t lex_cases[] = {
    {"decimal", "12 1_000 3.25 1.0E-3 7e2", {"283:12", "283:1000", "284:3.25", "284:1.0E-3", "283:7e2"}, {}},
    {"based integers", "16#FF# 2#1010# 8#17# 16#f# 16:FF:", {"283:255", "283:10", "283:15", "283:15", "283:255"}, {}},
    {"based exponents", "16#1#E1 2#1#E10 16#F#E1", {"283:16", "283:1024", "283:240"}, {}},
    {"based reals", "2#1.1# 16#A.8# 2#1.0#E2", {"284:1.5", "284:10.5", "284:4"}, {}},
    {"based overflow clamps", "16#FFFFFFFFFFFFFFFFFFFF#", {"283:9223372036854775807"}, {}},
    {"base above 16", "17#1#", {"283:1"}, {20}},
    {"base below 2", "1#A#", {"283:10"}, {21}},
    {"digit outside base", "2#102#", {"283:2"}, {19}},
    {"missing E", "16#1#F2", {"283:256"}, {22}},
    {"number then unit", "10ns 10 ns", {"283:10", "282:ns", "283:10", "282:ns"}, {}},
    {"assignment after identifier", "x:=1", {"282:x", ":=", "283:1"}, {}},
    {"consecutive underscores in number", "1__2", {"283:12"}, {23}},
    {"trailing underscore in number", "1_ ", {"283:1"}, {24}},
    {"trailing point", "1. ", {"284:1."}, {24}},
    {"characters", "'a' ''' ' '", {"287:'a'", "287:'''", "287:' '"}, {}},
    {"tick before parenthesised character", "t'('0')", {"282:t", "'", "(", "287:'0'", ")"}, {}},
    {"tick before quote character", "t'(''')", {"282:t", "'", "(", "287:'''", ")"}, {}},
    {"attribute tick", "x'length", {"282:x", "'", "282:length"}, {}},
    {"character of a parenthesis", "('(')", {"(", "287:'('", ")"}, {}},
    {"non-graphic character literal", "'\x01'", {"287:'_'"}, {28}},
    {"strings", "\"abc\" \"a\"\"b\" %p%%q% \"\"", {"288:abc", "288:a\"b", "288:p%q", "288:"}, {}},
    {"operator symbols", "\"and\" (\"OR\";\"abc\" ( \"+\" [ \"xor\" is \"=\"x",
     {"292:and", "(", "292:OR", ";", "288:abc", "(", "292:+", "[", "292:xor", "IS", "288:=", "282:x"}, {}},
    {"bit strings", "B\"1010\" O\"17\" X\"0F\" X%0F% b\"1_0\" x\"aB\"",
     {"289:1010", "290:17", "291:0F", "291:0F", "289:10", "291:aB"}, {}},
    {"bit string first underscore", "B%_10%", {"289:10"}, {14}},
    {"bit string double underscore", "B%1__0%", {"289:10"}, {15}},
    {"bit string last underscore", "B%10_%", {"289:10"}, {16}},
    {"illegal binary digit", "B%12%", {"289:1"}, {13}},
    {"illegal octal digit", "O\"78\"", {"290:7"}, {17}},
    {"illegal hex digit", "X\"0G\"", {"291:0"}, {18}},
    {"bit string delimiters differ", "X\"0F% ", {"291:0F"}, {12}},
    {"delimiters", "=> <= := /= >= <> ** : = < > , ; & ( ) + - * / | ! . [ ]",
     {"=>", "<=", ":=", "/=", ">=", "<>", "**", ":", "=", "<", ">", ",", ";", "&", "(", ")", "+", "-", "*", "/",
      "|", "!", ".", "[", "]"},
     {}},
    {"delimiter run", "a <== b", {"282:a", "282:a", "282:b"}, {}},
    {"reserved words any case", "ENTITY entity EnTiTy Posponed postponed xnor ror",
     {"ENTITY", "ENTITY", "ENTITY", "POSPONED", "282:postponed", "XNOR", "ROR"}, {}},
    {"extended identifiers", "\\Bus\\ \\a\\\\b\\ \\entity\\", {"282:\\Bus\\", "282:\\a\\\\b\\", "282:\\entity\\"}, {}},
    {"empty extended identifier", "\\\\ x", {"282:\\\\", "282:x"}, {3}},
    {"consecutive underscores in identifier", "a__b", {"282:a__b"}, {25}},
    {"identifier ends with underscore", "a_ ", {"282:a_"}, {27}},
    {"identifier with a special character", "a!b", {"282:a!b"}, {26}},
    {"latin-1 letters", "\xe9t\xe9 \xc0", {"282:\xe9t\xe9", "282:\xc0"}, {}},
    {"comments", "a -- comment ; x\nb--\nc", {"282:a", "282:b", "282:c"}, {}},
    {"string across a line end", "\"ab\nc", {"288:ab", "282:c"}, {8}},
    {"string ends at end of file", "\"abc", {"288:abc"}, {}},
    // Simulation-only code between translate_off and translate_on comments
    // is dropped, whatever the spelling, case and spacing of the comment.
    {"synthesis translate region", "a -- synthesis translate_off\nb 'c' \"s\" 16#F# x\"0G\" a__b\n-- synthesis translate_on\nc",
     {"282:a", "282:c"}, {}},
    {"synopsys translate region", "a --synopsys   translate_off\nb\n--\tSYNOPSYS TRANSLATE_ON\nc", {"282:a", "282:c"}, {}},
    {"pragma translate region", "a -- Pragma Translate_Off -- why\nb\n-- pragma translate_on\nc", {"282:a", "282:c"}, {}},
    {"pragma synthesis region", "a --pragma synthesis_off\nb\n--pragma synthesis_on\nc", {"282:a", "282:c"}, {}},
    {"translate region closed by another spelling", "a -- synthesis translate_off\nb\n-- pragma synthesis_on\nc",
     {"282:a", "282:c"}, {}},
    {"translate_on outside a region", "a -- synthesis translate_on\nb", {"282:a", "282:b"}, {}},
    {"translate words that are no pragma",
     "a -- translate_off\nb -- see synthesis translate_off\nc -- synthesis translate_offx\nd -- synthesis\ne",
     {"282:a", "282:b", "282:c", "282:d", "282:e"}, {}},
    {"translate region open at end of file", "a -- synthesis translate_off\nb\n", {"282:a"}, {1}},
    {"translate region open on the last line", "a\n-- pragma translate_off\nb", {"282:a"}, {1}},
};

} // namespace

TEST_F(Lexer, TokenStreams)
{
    for (const lex_case_t &c : lex_cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture object, for which gtest calls SetUp and TearDown just once.
        // Calling them here in this order gives each row a fresh state and keeps the pairs
        // balanced with gtest's own calls.
        TearDown();
        SetUp();
        scan_t s = scan(c.text);
        // The messages in this table are the ones that do not end the scan; the fatal ones have a
        // test of their own.
        EXPECT_EQ(s.exit_code, -1);
        EXPECT_EQ(s.tokens, c.tokens);
        EXPECT_EQ(message_numbers(s.transcript), c.messages) << s.transcript;
    }
}

TEST_F(Lexer, MessagesCarryFileAndLine)
{
    scan_t s = scan("x\n\ny\na__b\n");
    // The expected text includes the line break and the five spaces that wrapping puts into a long
    // message.
    EXPECT_NE(s.transcript.find("lex.vhd line 4 # 025: An identifier may not contain consecutive under bars\n     \"__\"."),
              std::string::npos)
        << s.transcript;
}

// A translate_off region never closed drops the rest of its file: an error
// at the comment's line, and the region ends with its file.
TEST_F(Lexer, TranslateRegionsEndWithTheirFile)
{
    const char outer[] = "a\nb";
    const char inner[] = "x\n\n-- synthesis translate_off\ny\n";
    // The size is reduced by one to leave out the terminating zero, which would otherwise be
    // scanned as a character.
    lex_push_text("outer.vhd", outer, sizeof outer - 1);
    EXPECT_EQ(describe(lex_next_token()), "282:a");
    // Pushed while "b" of the outer text is still unread. That "b" has to appear after the inner
    // text ends, which shows that the open region did not carry over into the outer file.
    lex_push_text("inner.vhd", inner, sizeof inner - 1);
    scan_t s = scan_pushed();
    EXPECT_EQ(s.tokens, (std::vector<std::string>{"282:x", "282:b"}));
    EXPECT_NE(s.transcript.find("inner.vhd line 3 # 001: Unexpected end of file."), std::string::npos) << s.transcript;
    EXPECT_EQ(message_numbers(s.transcript), std::vector<int>{1}) << s.transcript;
    EXPECT_EQ(lex_dropping(), 0);
}

TEST_F(Lexer, CrLfEndsLines)
{
    scan_t s = scan("a\r\n\r\nb__c\r\n");
    EXPECT_NE(s.transcript.find("lex.vhd line 3 # 025"), std::string::npos) << s.transcript;
    EXPECT_EQ(s.tokens, (std::vector<std::string>{"282:a", "282:b__c"}));
}

TEST_F(Lexer, FatalErrorsEndTheCompile)
{
    struct fatal_t {
        const char *text;
        int number;
        std::vector<std::string> before;
    };
    // The byte a0 is refused here, whereas the table above accepts e9 and c0 as letters, so the
    // upper half of Latin-1 is not accepted as a whole.
    const fatal_t cases[] = {
        {"a 16#F b", 4, {"282:a"}},
        {"a @b", 6, {"282:a"}},
        {"a \x01", 5, {"282:a"}},
        {"a \xa0", 5, {"282:a"}},
    };
    for (const fatal_t &c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        scan_t s = scan(c.text);
        EXPECT_EQ(s.exit_code, 1);
        // The token ahead of the error has to survive, and nothing may be added for the faulty
        // text or for what follows it.
        EXPECT_EQ(s.tokens, c.before);
        EXPECT_EQ(message_numbers(s.transcript), std::vector<int>{c.number}) << s.transcript;
        EXPECT_NE(s.transcript.find("1 Error, exiting...."), std::string::npos);
    }
}

TEST_F(Lexer, MissingFileIsMessage7)
{
    auto r = parse_file("/nonexistent/dir/missing.vhd");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.transcript.find("# 007: Unable to open file '/nonexistent/dir/missing.vhd'."), std::string::npos)
        << r.transcript;
}

TEST_F(Lexer, IncludeStackNestsTwelveFiles)
{
    // Fills the stack exactly to its limit; these pushes have to succeed, and only the one after
    // them may throw.
    for (int i = 0; i < LEX_MAX_FILES; i++)
        lex_push_text("f.vhd", "x", 1);
    try {
        lex_push_text("g.vhd", "y", 1);
        // Reached only when the push does not throw; without it a missing limit would go
        // unnoticed.
        ADD_FAILURE() << "thirteenth file accepted";
    } catch (const compile_exit_t &e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_NE(transcript_text().find("LIBRARY file Nesting too deep"), std::string::npos);
    lex_pop_all();
    EXPECT_EQ(lex_depth(), 0);
}

TEST_F(Lexer, InnerFileResumesOuterFile)
{
    const char outer[] = "a b\nc";
    const char inner[] = "x\ny";
    lex_push_text("outer.vhd", outer, sizeof outer - 1);
    EXPECT_EQ(describe(lex_next_token()), "282:a");
    lex_push_text("inner.vhd", inner, sizeof inner - 1);
    EXPECT_EQ(describe(lex_next_token()), "282:x");
    EXPECT_EQ(describe(lex_next_token()), "282:y");
    EXPECT_EQ(lex_line(), 2);
    EXPECT_STREQ(lex_file_name(), "inner.vhd");
    // The scanner reports the end of the inner file but does not leave it by itself. The caller
    // has to pop the frame before the outer file resumes.
    EXPECT_EQ(lex_next_token(), -1);
    lex_pop_file();
    EXPECT_STREQ(lex_file_name(), "outer.vhd");
    EXPECT_EQ(describe(lex_next_token()), "282:b");
    EXPECT_EQ(describe(lex_next_token()), "282:c");
    EXPECT_EQ(lex_line(), 2);
    lex_pop_all();
}

// Unlike a translate_off region, this one stays open when its file ends, without a message, and
// drops tokens of the next file until the matching comment turns it off.
TEST_F(Lexer, RtlSynthesisRegionsSpanFiles)
{
    const char first[] = "a -- ieee rtl_synthesis off\nb \"str\" 'c' 16#F# c\n";
    const char second[] = "d --  IEEE  RTL_SYNTHESIS  ON\r\ne -- ieee rtl_synthesis maybe\nf";
    set_token_trace(1);
    lex_push_text("one.vhd", first, sizeof first - 1);
    scan_t one = scan_pushed();
    // Dropped tokens are not traced either.
    EXPECT_NE(one.transcript.find("YYLEX returns 'a'\n"), std::string::npos) << one.transcript;
    EXPECT_EQ(one.transcript.find("YYLEX returns 'b'"), std::string::npos) << one.transcript;
    EXPECT_EQ(one.tokens, std::vector<std::string>{"282:a"});
    // Still set although scan_pushed has popped every frame, so the state belongs to the scanner
    // and not to a file.
    EXPECT_EQ(lex_dropping(), 1);
    lex_push_text("two.vhd", second, sizeof second - 1);
    scan_t two = scan_pushed();
    // "d" comes before the closing comment and is dropped. The comment with "maybe" is neither on
    // nor off and changes nothing, so "f" is still delivered.
    EXPECT_EQ(two.tokens, (std::vector<std::string>{"282:e", "282:f"}));
    EXPECT_NE(two.transcript.find("YYLEX returns 'e'\nYYLEX returns 'f'\n"), std::string::npos) << two.transcript;
    EXPECT_EQ(two.transcript.find("YYLEX returns 'd'"), std::string::npos) << two.transcript;
    EXPECT_EQ(lex_dropping(), 0);
    EXPECT_TRUE(message_numbers(two.transcript).empty()) << two.transcript;
}

TEST_F(Lexer, TokenTrace)
{
    set_token_trace(1);
    scan_t s = scan("entity x is ( 'q' \"s\"");
    // Tokens with text are traced between single quotes. A character literal already contains its
    // own, hence the doubled quotes around q, while a string is shown without its double quotes.
    EXPECT_NE(s.transcript.find("YYLEX returns ENTITY\n"
                                "YYLEX returns 'x'\n"
                                "YYLEX returns IS\n"
                                "YYLEX returns (\n"
                                "YYLEX returns ''q''\n"
                                "YYLEX returns 's'\n"),
              std::string::npos)
        << s.transcript;
}

TEST_F(Lexer, LongIdentifierAndLongFile)
{
    std::string name(3000, 'q');
    // A single underscore inside the name is legal, so the identifier has to come back whole as
    // one token.
    name[1500] = '_';
    scan_t s = scan("x " + name + " y");
    // Stops the test on a wrong count, since the next line indexes the second token.
    ASSERT_EQ(s.tokens.size(), 3u);
    EXPECT_EQ(s.tokens[1], "282:" + name);

    std::string text;
    const int lines = 100000;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; i++)
        text += "signal s" + std::to_string(i) + " : bit; -- c\n";
    // Has to be a writable array, because mkstemp replaces the six X characters with the name it
    // picks.
    char path[] = "/tmp/tv_lex_long_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    // Goes through a real file, whereas the other scans here take their text from memory.
    lex_push_file(path);
    scan_t big = scan_pushed();
    unlink(path);
    EXPECT_EQ(big.exit_code, -1);
    // Five tokens for each line: the reserved word, the name, the colon, the type and the
    // semicolon. The comment adds none.
    EXPECT_EQ(big.tokens.size(), (size_t)lines * 5);
    EXPECT_EQ(big.tokens.back(), ";");
}
