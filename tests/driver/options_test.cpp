// Compile options in process: target words, defaults, output names, -p, -l,
// the argument file's words, the driver's option scanner.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/options.h"
#include "driver/window.h"

namespace {

// What one parse call leaves behind: the filled options, the exit code if the compile stopped, and
// the returned directory as an owned string.
struct parsed_t {
    compile_options_t o;
    // Tests check for -1 to show that option handling ran to its end; a thrown compile_exit_t
    // replaces it with its own code.
    int exit = -1; // compile exit code, -1 when none
    std::string library_dir;
};

// Joins the captured message lines into one string for substring searches. Line text is taken by
// its stored length, and a newline is added only to completed lines, so a search string ending in
// a newline also proves that the line was finished there.
std::string options_transcript()
{
    std::string out;
    for (const transcript_line_t *l = transcript_state()->first; l; l = l->next) {
        out.append(l->text, l->text_length);
        if (l->complete)
            out += '\n';
    }
    return out;
}

// Runs the option handling as a command line would, with args as the words after the program name.
// The vector is taken by value because the call needs writable characters and a name in front. The
// vector is gone once the caller has the result, so strings read from p.o must not point into
// argv.
parsed_t parse(std::vector<std::string> args)
{
    // Diagnostics, compile globals and transcript outlive a call, so they are cleared first. A
    // transcript check therefore sees the messages of the latest parse only.
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    args.insert(args.begin(), "tvvhdl");
    // The pointers are collected after the program name is inserted, since the insertion can move
    // the strings and leave earlier pointers dangling.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // The closing null follows the convention of main's argv and is not counted in the argument
    // count, which comes from args.
    argv.push_back(nullptr);
    parsed_t p;
    // A compile exit arrives here as an exception. In that case library_dir stays empty and p.o
    // holds whatever was set before the throw.
    try {
        char *dir = init_compile_options(static_cast<int>(args.size()), argv.data(), &p.o, "3.1.0", "05/06/98");
        // The directory is copied before its malloc storage is released.
        p.library_dir = dir;
        std::free(dir);
    } catch (const compile_exit_t &e) {
        p.exit = e.code;
    }
    // Reached after a normal return and after a caught exit alike, so neither path skips it.
    set_log_file(nullptr);
    return p;
}

// One row of expected defaults. Rows are initialized by position, so the field order here must
// match the column heading above the table.
struct target_case_t {
    const char *word;
    int kind, vendor, test_mode;
    const char *display; // null: no target line
    const char *output;  // default output name of top.vhd
    int ff, latch, clock_level, lut, clock_limit, skip_tristate, family;
    int th_to_tl, tl_to_th, ah_to_al, reset_low, preset_low, mux, ff_sync, ff_presets;
};

TEST(Targets, EveryWordItsKindNameAndDefaults)
{
    const target_case_t cases[] = {
        // word kind vendor test display output ff latch clev lut clk skip fam thtl tlth ahal rlow plow mux fsr fpre
        {"lattice", 6, 29, 0, "Lattice EDIF", "top.edn", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
        {"altera", 6, 31, 0, "Altera", "top.edf", 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0},
        {"actel", 6, 30, 0, "Actel", "top.edn", 1, 0, 1, 0, 2, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0},
        {"xnf", 28, 0, 0, "Xilinx XNF", "top.xnf", 1, 0, 1, 800, 4, 1, 40, 0, 0, 0, 0, 0, 0, 0, 0},
        {"amd", 16, 0, 0, "Vantis", "top.src", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"lucent", 6, 35, 0, "Lucent", "top.edn", 1, 0, 0, 801, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {"cupl", 27, 0, 0, "CUPL", "top.pld", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"quicklogic", 6, 37, 0, "Quicklogic", "top.edi", 1, 0, 0, 0, 2, 0, 200, 1, 0, 0, 0, 0, 1, 0, 0},
        {"xilinx", 6, 33, 0, "Xilinx EDIF", "top.edn", 1, 1, 0, 800, 4, 1, 42, 0, 1, 1, 0, 0, 0, 0, 0},
        {"testa", 3, 0, 1, nullptr, "top.blif", 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"testb", 7, 0, 0, nullptr, "top.v", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"testc", 22, 0, 0, nullptr, "top.bl0", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"motorola", 6, 36, 0, "Motorola", "top.edn", 1, 0, 0, 0, 8, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0},
        {"atmel", 6, 38, 0, "Atmel", "top.edf", 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1},
        {"vantis", 6, 34, 0, "Vantis EDIF", "top.edf", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const target_case_t &c : cases) {
        // No switch besides the target word is given, so the values checked below are the target's
        // own defaults.
        parsed_t p = parse({"-f", c.word, "top.vhd"});
        // A failed parse ends the test here, because the remaining checks would read options that
        // were not fully set.
        ASSERT_EQ(p.exit, -1) << c.word;
        const compile_options_t &o = p.o;
        EXPECT_EQ(o.output_kind, c.kind) << c.word;
        EXPECT_EQ(o.vendor_code, c.vendor) << c.word;
        EXPECT_EQ(o.test_mode, c.test_mode) << c.word;
        const char *name = target_display_name(o.output_kind, o.vendor_code);
        if (c.display == nullptr) {
            EXPECT_EQ(name, nullptr) << c.word;
            EXPECT_EQ(options_transcript().find("Compiling for:"), std::string::npos) << c.word;
        } else {
            ASSERT_NE(name, nullptr) << c.word;
            EXPECT_STREQ(name, c.display) << c.word;
            // The space after the name belongs to the line even when no suffix follows it.
            EXPECT_NE(options_transcript().find(std::string("Compiling for: ") + c.display + " "), std::string::npos)
                << c.word;
        }
        EXPECT_STREQ(o.output_file, c.output) << c.word;
        EXPECT_EQ(o.ff_set_reset_rework, c.ff) << c.word;
        EXPECT_EQ(o.latch_set_reset_rework, c.latch) << c.word;
        EXPECT_EQ(o.clock_level_without_event, c.clock_level) << c.word;
        EXPECT_EQ(o.lut_mode, c.lut) << c.word;
        EXPECT_EQ(o.clock_buffer_limit, c.clock_limit) << c.word;
        EXPECT_EQ(o.skip_tristate_check, c.skip_tristate) << c.word;
        EXPECT_EQ(o.part_family, c.family) << c.word;
        EXPECT_EQ(o.convert_th_to_tl, c.th_to_tl) << c.word;
        EXPECT_EQ(o.convert_tl_to_th, c.tl_to_th) << c.word;
        EXPECT_EQ(o.convert_ah_to_al, c.ah_to_al) << c.word;
        EXPECT_EQ(o.reset_active_low, c.reset_low) << c.word;
        EXPECT_EQ(o.preset_active_low, c.preset_low) << c.word;
        EXPECT_EQ(o.mux_inference, c.mux) << c.word;
        EXPECT_EQ(o.invert_ff_sync_resets, c.ff_sync) << c.word;
        EXPECT_EQ(o.invert_ff_presets, c.ff_presets) << c.word;
        // These four defaults do not depend on the target, so they have no column in the table.
        EXPECT_EQ(o.verbose, 1);
        EXPECT_EQ(o.optimize_level, 5);
        EXPECT_EQ(o.wrap_width, 80);
        EXPECT_EQ(o.sterm_limit, 10000);
    }
    // Target words are compared exactly.
    EXPECT_EQ(lookup_vendor_code("XNF"), 0);
    // The lookup yields 28, the value in the kind column for xnf, not the 0 in its vendor column.
    // An unmatched word yields 0.
    EXPECT_EQ(lookup_vendor_code("xnf"), 28);
}

// The expected strings run to the newline, so an extra or missing suffix fails the test as well as
// a wrong name.
TEST(Targets, TargetLineSuffixes)
{
    parse({"-f", "xnf", "a.vhd"});
    EXPECT_NE(options_transcript().find("Compiling for: Xilinx XNF , IO buffer insertion\n"), std::string::npos);
    parse({"-f", "altera", "a.vhd"});
    EXPECT_NE(options_transcript().find("Compiling for: Altera \n"), std::string::npos);
    parse({"-f", "lattice", "-m", "-h", "a.vhd"});
    EXPECT_NE(options_transcript().find("Compiling for: Lattice EDIF , Macrocell inference\n"), std::string::npos);
    parse({"-f", "cupl", "-m", "a.vhd"}); // CUPL has no generator style
    EXPECT_NE(options_transcript().find("Compiling for: CUPL \n"), std::string::npos);
}

TEST(Targets, PartFamiliesAndLimits)
{
    // The part overrides the target's defaults: family 42 becomes 30, lut_mode 800 becomes 801 and
    // the clock limit drops from 4 to 2.
    parsed_t p = parse({"-f", "xilinx", "-p", "3K", "-o", "out.xnf", "a.vhd"});
    EXPECT_EQ(p.o.part_family, 30);
    EXPECT_EQ(p.o.lut_mode, 801);
    EXPECT_EQ(p.o.clock_buffer_limit, 2);
    // An explicit output name still gets the target's extension, so out.xnf turns into out.edn.
    EXPECT_STREQ(p.o.output_file, "out.edn");
    // This part moves the family from 40 to 41 and turns on the latch rework, which is 0 for the
    // plain target.
    p = parse({"-f", "xnf", "-p", "spartan", "a.vhd"});
    EXPECT_EQ(p.o.part_family, 41);
    EXPECT_EQ(p.o.latch_set_reset_rework, 1);
    p = parse({"-f", "xnf", "-p", "9k", "-u", "3", "a.vhd"});
    EXPECT_EQ(p.o.part_family, 70);
    EXPECT_EQ(p.o.lut_mode, 0);
    EXPECT_EQ(p.o.clock_buffer_limit, 3); // -u wins over the target's limit
    p = parse({"-f", "actel", "-p", "act1", "a.vhd"});
    EXPECT_EQ(p.o.part_family, 100);
    EXPECT_EQ(p.o.clock_buffer_limit, 1);
    p = parse({"-f", "vantis", "-p", "vf1", "a.vhd"});
    EXPECT_EQ(p.o.lut_mode, 800);
    EXPECT_EQ(p.o.skip_tristate_check, 1);
    p = parse({"-f", "quicklogic", "-p", "pasic2", "a.vhd"});
    EXPECT_EQ(p.o.clock_buffer_limit, 4);
    p = parse({"-f", "lattice", "-p", "whatever", "a.vhd"}); // ignored
    EXPECT_EQ(p.exit, -1);
    EXPECT_EQ(p.o.part_family, 0);
    // For cupl, -p takes a number that is stored in pterm_limit. Here 0, 4 and 16 are accepted,
    // while 1, 2 and 3 end the compile with code 1.
    for (const char *ok : {"0", "4", "16"}) {
        p = parse({"-f", "cupl", "-p", ok, "a.vhd"});
        EXPECT_EQ(p.exit, -1) << ok;
        EXPECT_EQ(p.o.pterm_limit, std::atoi(ok));
    }
    for (const char *bad : {"1", "2", "3"})
        EXPECT_EQ(parse({"-f", "cupl", "-p", bad, "a.vhd"}).exit, 1) << bad;
}

// The effect of -c, -j, -r and -m depends on the target, whichever order the words come in.
TEST(Targets, RememberedSwitchesByKind)
{
    // With cupl, -c switches on the flip-flop rework, whose default is 0, and leaves the latch
    // rework off.
    parsed_t p = parse({"-f", "cupl", "-c", "-j", "-r", "a.vhd"});
    EXPECT_EQ(p.o.ff_set_reset_rework, 1);
    EXPECT_EQ(p.o.latch_set_reset_rework, 0);
    EXPECT_EQ(p.o.fold_sync_init, 1);
    EXPECT_EQ(p.o.invert_preset_latches, 1);
    // The same -c switches on the latch rework for this target, where the default is also 0.
    p = parse({"-f", "testc", "-c", "-r", "a.vhd"});
    EXPECT_EQ(p.o.latch_set_reset_rework, 1);
    EXPECT_EQ(p.o.invert_preset_latches, 1);
    p = parse({"-f", "lattice", "-j", "-r", "a.vhd"}); // ignored for EDIF
    EXPECT_EQ(p.o.fold_sync_init, 0);
    EXPECT_EQ(p.o.invert_preset_latches, 0);
    // One switch gives different codes by target: 778 here and 776 for the EDIF form below.
    p = parse({"-f", "xnf", "-m", "a.vhd"});
    EXPECT_EQ(p.o.generator_style_code, 778);
    p = parse({"-f", "xilinx", "-m", "a.vhd"});
    EXPECT_EQ(p.o.generator_style_code, 776);
}

TEST(Options, DefaultOutputNames)
{
    // The directory is kept, and the dots of the leading parent path are not mistaken for an
    // extension.
    EXPECT_STREQ(parse({"-f", "lattice", "../src/top.vhd"}).o.output_file, "../src/top.edn");
    EXPECT_STREQ(parse({"-f", "altera", "../src/top.vhd"}).o.output_file, "../src/top.edf");
    // Only the last path component's extension is replaced.
    EXPECT_STREQ(parse({"-f", "xnf", "dir.v1/top"}).o.output_file, "dir.v1/top.xnf");
    // With several inputs the last one names the output, and only its final extension goes:
    // b.x.vhd gives b.x.xnf.
    EXPECT_STREQ(parse({"-f", "xnf", "a.vhd", "b.x.vhd"}).o.output_file, "b.x.xnf");
    // A lone dash passes through unchanged, without an extension.
    EXPECT_STREQ(parse({"-f", "xnf", "-o", "-", "a.vhd"}).o.output_file, "-");
}

TEST(Options, EntityOption)
{
    // The value is split at the parenthesis into entity and architecture.
    parsed_t p = parse({"-f", "xnf", "-e", "top(rtl)", "a.vhd"});
    EXPECT_STREQ(p.o.top_entity, "top");
    EXPECT_STREQ(p.o.top_architecture, "rtl");
    // The value may also be attached to the letter. Without parentheses the architecture stays
    // null.
    p = parse({"-f", "xnf", "-etop", "a.vhd"});
    EXPECT_STREQ(p.o.top_entity, "top");
    EXPECT_EQ(p.o.top_architecture, nullptr);
    p = parse({"-f", "xnf", "-e", "top(rtl", "a.vhd"});
    EXPECT_EQ(p.exit, 1);
    EXPECT_NE(options_transcript().find("ERROR missing ')' top(rtl\n"), std::string::npos);
}

TEST(Options, LibraryAliases)
{
    // The word after -l is the library, and the following words are its files until the lone dash.
    // That leaves top.vhd as the sole input, so the first and last file indexes are equal.
    parsed_t p = parse({"-f", "xnf", "-l", "mylib", "a.vhd", "b.vhd", "-", "top.vhd"});
    ASSERT_EQ(p.exit, -1);
    ASSERT_NE(p.o.library_aliases, nullptr);
    EXPECT_STREQ(p.o.library_aliases->library, "mylib");
    ASSERT_NE(p.o.library_aliases->files, nullptr);
    EXPECT_STREQ(p.o.library_aliases->files->name, "a.vhd");
    ASSERT_NE(p.o.library_aliases->files->next, nullptr);
    EXPECT_STREQ(p.o.library_aliases->files->next->name, "b.vhd");
    EXPECT_EQ(p.o.library_aliases->files->next->next, nullptr);
    EXPECT_STREQ(p.o.last_input_file, "top.vhd");
    EXPECT_EQ(p.o.first_file_index, p.o.last_file_index);
    // A following option ends the list; the newest alias comes first; an
    // alias of std or one without files is dropped.
    p = parse({"-f", "xnf", "-l", "one", "x.vhd", "-l", "two", "y.vhd", "-l", "STD", "s.vhd", "-l", "none",
               "-a", "top.vhd"});
    // Of the four -l groups two survive, in reverse order of appearance. STD is dropped although
    // written in capitals, so that name is matched without regard to case.
    ASSERT_NE(p.o.library_aliases, nullptr);
    EXPECT_STREQ(p.o.library_aliases->library, "two");
    ASSERT_NE(p.o.library_aliases->next, nullptr);
    EXPECT_STREQ(p.o.library_aliases->next->library, "one");
    EXPECT_EQ(p.o.library_aliases->next->next, nullptr);
    // The -a that ended the empty file list is still handled as an option of its own.
    EXPECT_EQ(p.o.analyze_only, 1);
    free_library_aliases(p.o.library_aliases);
}

TEST(Options, NumbersAndVerboseLevel)
{
    // Parsing stops at the first character that is not a digit, so 7x gives 7, and text without
    // leading digits gives 0.
    EXPECT_EQ(parse_decimal("12"), 12);
    EXPECT_EQ(parse_decimal("abc"), 0);
    EXPECT_EQ(parse_decimal("7x"), 7);
    EXPECT_EQ(parse_decimal("-3"), -3);
    // Values beyond the int range are clamped to its nearest end instead of wrapping.
    EXPECT_EQ(parse_decimal("99999999999999999999"), 2147483647);
    // The minimum is written as a subtraction because 2147483648 does not fit in an int literal.
    EXPECT_EQ(parse_decimal("-99999999999999999999"), -2147483647 - 1);
    parsed_t p = parse({"-f", "xnf", "-z", "99999999999", "a.vhd"});
    // Numeric options are clamped in the same way.
    EXPECT_EQ(p.o.optimize_level, 2147483647);
    // -v takes a level; one that looks like an option is the next option.
    p = parse({"-v", "-a", "-f", "xnf", "a.vhd"});
    EXPECT_EQ(p.exit, -1);
    EXPECT_EQ(p.o.analyze_only, 1);
    // An attached level uses up just its own word, as the kind 28 shows that the -f after it was
    // still read.
    p = parse({"-v3", "-f", "xnf", "a.vhd"});
    EXPECT_EQ(p.exit, -1);
    EXPECT_EQ(p.o.output_kind, 28);
}

TEST(Options, ScannerNeverReadsPastTheLastWord)
{
    parsed_t p = parse({"-f", "xnf", "a.vhd", "-o"});
    EXPECT_EQ(p.exit, -1); // "-o" after the files is an input file name
    // Here the option is the last word, with only the closing null behind it, so the scanner must
    // report the missing value and exit with 1.
    p = parse({"-f"});
    EXPECT_EQ(p.exit, 1);
    EXPECT_NE(options_transcript().find("f requires an argument\n"), std::string::npos);
    EXPECT_NE(options_transcript().find("usage   :"), std::string::npos);
}

TEST(Options, SplitWords)
{
    FILE *f = std::tmpfile();
    // The input covers a newline as separator, a quoted word containing a space, a quote inside a
    // word, which is kept literally, and an opening quote that is never closed, which runs to the
    // end of the file.
    std::fputs("-f xnf\n\"my file.vhd\"  plain\"quote  \"open end", f);
    std::rewind(f);
    int count = 0;
    char **words = split_words(f, &count);
    std::fclose(f);
    // The count includes the empty slot 0, so five words give 6. The test stops on a mismatch
    // because the indexes below depend on it.
    ASSERT_EQ(count, 6);
    // Slot 0 is left null where an argv would hold the program name, so the real words start at 1.
    EXPECT_EQ(words[0], nullptr);
    EXPECT_STREQ(words[1], "-f");
    EXPECT_STREQ(words[2], "xnf");
    EXPECT_STREQ(words[3], "my file.vhd");
    EXPECT_STREQ(words[4], "plain\"quote");
    EXPECT_STREQ(words[5], "open end");
    free_words(words, count);
}

TEST(Options, AboutText)
{
    char *t = banner_text();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(t).rfind("TARNVEL VHDL Logic Compiler 3.1.0  (05/06/98)\n", 0), 0u);
    EXPECT_LT(std::string(t).size(), 200u);
    banner_text_free(t);
}

} // namespace
