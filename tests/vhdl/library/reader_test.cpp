// The compiled library reader and writer in-process: a real image (library
// std as the built program writes it) read back and written again, small
// hand-made images whose damage is known, and every truncation and many
// byte changes of the real image, none of which may crash the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image_harness.h"
#include "library_copy.h"
#include "vhdl/ir/front_state.h"

namespace {

using tv0_test::drop_front_end;
using tv0_test::fresh_library;
using tv0_test::load_image;

// Builds the image on the first call and keeps it for the rest of the run, so the program is
// compiled with once however many tests ask. Callers share one string by reference: a test that
// damages it works on a copy. Nothing here checks that the compile succeeded, so tests check the
// size before relying on the contents.
const std::string &std_image()
{
    static std::string image = [] {
        library_copy_t lib;
        // The design has no library clause, yet compiling it still leaves a std.tv0 to read.
        write_file(lib.dir.file("d.vhd"), "entity e is\nend e;\n");
        lib.compile("d.vhd");
        return read_file(lib.at("std.tv0"));
    }();
    return image;
}

// Records of a hand-made image.
struct image_t {
    std::string bytes;
    // Appends the word low byte first, whatever the host's byte order: 0x20000001 becomes 01 00 00
    // 20. Returning the image lets records be chained in the order they are to stand in the file.
    image_t &word(uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            bytes.push_back((char)((v >> (8 * i)) & 0xff));
        return *this;
    }
    // The last word is the check word. 1234 is the value the reader accepts; the "check word" case
    // in HandMadeImages writes 4321 instead and is refused.
    image_t &header(uint32_t tag, uint32_t count, uint32_t id) { return word(tag).word(count).word(id).word(1234); }
    // A 16-byte header and a four-word body, 32 bytes in all. The version is the first body word,
    // at offset 16 of the image; 16 is read, while 15 makes the load return -2.
    image_t &file_header(uint32_t version = 16) { return header(8, 1, 0x20000001).word(version).word(0).word(0).word(0xffffffff); }
    // The body is 14 words (56 bytes): the kind first, and in word 5 the identity of the library's
    // scope, with 0 for no scope. The scope record itself is added separately by scope().
    image_t &library(uint32_t scope)
    {
        header(9, 1, 0x20000002).word(KIND_LIBRARY);
        for (int i = 1; i < 14; i++)
            word(i == 5 ? scope : 0);
        return *this;
    }
    // The count covers the name and its closing null, and the body is 56 bytes plus that count.
    // For "A" the count is 2 and the whole record 16 + 56 + 2 = 74 bytes. No padding follows, so
    // the next record may start at an offset that is not a multiple of four.
    image_t &symbol(uint32_t id, int kind, const char *name)
    {
        header(2, (uint32_t)std::strlen(name) + 1, id).word((uint32_t)kind);
        for (int i = 1; i < 14; i++)
            word(0);
        bytes.append(name);
        bytes.push_back('\0');
        return *this;
    }
    // The body is one identity per member, so an empty list leaves just the header. Identities are
    // written unchecked, which lets a case name a symbol that does not exist.
    image_t &scope(uint32_t id, std::vector<uint32_t> members)
    {
        header(3, (uint32_t)members.size(), id);
        for (uint32_t m : members)
            word(m);
        return *this;
    }
    // Appends one 13-word (52-byte) node without a header: the caller first writes header(6,
    // count, identity). A nonzero next says that another node follows, so it has to agree with the
    // count in that header.
    image_t &node(uint32_t kind, uint32_t next = 0)
    {
        word(0).word(1).word(kind).word(0).word(next);
        for (int i = 0; i < 8; i++)
            word(0);
        return *this;
    }
};

// TearDown also runs after a failed assertion, so a test that stops early still drops its front
// end before the next one starts.
class Reader : public ::testing::Test {
protected:
    void TearDown() override { drop_front_end(); }
};

TEST_F(Reader, StdImageReadsBackAndWritesTheSameRecords)
{
    const std::string &image = std_image();
    ASSERT_GT(image.size(), 1000u);
    vhdl_symbol_t *std_library = fresh_library("std");
    ASSERT_EQ(load_image(std_library, image), 0);
    vhdl_symbol_t *standard = symbol_lookup(library_scope(std_library), "standard", 0);
    ASSERT_NE(standard, nullptr);
    ASSERT_EQ(standard->kind, KIND_PACKAGE);
    vhdl_symbol_t *boolean = symbol_lookup(package_scope(standard), "BOOLEAN", 0);
    ASSERT_NE(boolean, nullptr);
    EXPECT_EQ(boolean->kind, KIND_TYPE);
    EXPECT_EQ(type_class_code(boolean), CLASS_ENUMERATED);
    EXPECT_EQ(type_list_length(type_literals(boolean)), 2);
    EXPECT_EQ(type_base(boolean), boolean); // its own base type

    // Written again from what was read: the same records, so the same size
    // (only identities may differ), and readable once more.
    temp_dir_t dir;
    std::string source = dir.file("std.vhd");
    // The path given is that of the source, and the .tv0 name is derived from it. No std.vhd is
    // created in this directory; the writer needs just the name here.
    write_compiled_library(std_library, source.c_str(), nullptr, 16);
    EXPECT_EQ(compiled_library_write_problem(), "");
    std::string again = read_file(dir.file("std.tv0"));
    EXPECT_EQ(again.size(), image.size());
    vhdl_symbol_t *second = fresh_library("std");
    EXPECT_EQ(load_image(second, again), 0);
}

// A subprogram read from an image keeps its trees there: reading its words
// builds nothing, subprogram_build_body makes them once.
TEST_F(Reader, SubprogramTreesAreMadeOnlyWhenAsked)
{
    vhdl_symbol_t *std_library = fresh_library("std");
    ASSERT_EQ(load_image(std_library, std_image()), 0);
    vhdl_symbol_t *standard = symbol_lookup(library_scope(std_library), "standard", 0);
    ASSERT_NE(standard, nullptr);
    vhdl_symbol_t *now = symbol_lookup(package_scope(standard), "now", 0);
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(now->kind, KIND_SUBPROGRAM);
    // Without a body still waiting in the image, the checks below would show nothing about late
    // building.
    ASSERT_NE(now->lazy_body, 0);
    EXPECT_EQ(subprogram_result(now), nullptr);
    EXPECT_EQ(subprogram_parameters(now), nullptr);
    EXPECT_NE(now->lazy_body, 0) << "a reader built the trees";
    subprogram_build_body(now);
    EXPECT_EQ(now->lazy_body, 0);
    vhdl_node_t *result = subprogram_result(now);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, KIND_DECLARATION);
    ASSERT_NE(decl_symbol(result), nullptr);
    vhdl_symbol_t *delay = symbol_lookup(package_scope(standard), "delay_length", 0);
    ASSERT_NE(delay, nullptr);
    // Compares pointers: the result's type must be the very symbol the package scope holds, not an
    // equal copy.
    EXPECT_EQ(object_type(decl_symbol(result)), delay);
    // Built once: a second call leaves the same trees.
    subprogram_build_body(now);
    EXPECT_EQ(subprogram_result(now), result);
}

TEST_F(Reader, HandMadeImages)
{
    struct case_t {
        const char *what;
        image_t image;
        int result; // -1: read as missing (the source is analysed instead)
        // Null means that the transcript is not examined, not that it must be empty.
        const char *message;
    };
    // A damaged file is read as missing, with a warning naming it.
    const char *const damaged = "Unable to read (compiled) library file";
    // Identities must differ from 0x20000001 and 0x20000002, which file_header() and library()
    // use.
    const uint32_t scope = 0x20000010, a = 0x20000011, b = 0x20000012, other = 0x20000013;
    // Truncated images give -1 with no message checked, while contradictory contents give -1 with
    // the warning. With a count of 1, a nonzero next runs past the record; with a count of 2, a
    // first node whose next is 0 ends the chain early. A count of 3 promises 3 * 52 = 156 bytes
    // where 52 are present, so that case counts as a truncation.
    std::vector<case_t> cases = {
        {"empty", image_t(), -1, nullptr},
        {"cut in a header", image_t().file_header().word(1), -1, nullptr},
        {"cut in a body", image_t().file_header().header(2, 5, a).word(1), -1, nullptr},
        {"another version", image_t().file_header(15).library(0), -2, nullptr},
        {"no file header", image_t().library(0), -2, nullptr},
        {"empty library", image_t().file_header().library(scope).scope(scope, {}), 0, nullptr},
        {"two symbols", image_t().file_header().symbol(a, KIND_USER_ATTRIBUTE, "A").symbol(b, KIND_LABEL, "b")
                            .library(scope).scope(scope, {a, b}), 0, nullptr},
        {"check word", image_t().word(8).word(1).word(1).word(4321), -1, damaged},
        {"tag", image_t().file_header().header(15, 0, 0), -1, damaged},
        {"member of two scopes", image_t().file_header().symbol(a, KIND_LABEL, "a").scope(other, {a})
                                     .library(scope).scope(scope, {a}), -1, damaged},
        {"member not a symbol", image_t().file_header().library(scope).scope(other, {}).scope(scope, {other}), -1,
         damaged},
        {"unknown member", image_t().file_header().library(scope).scope(scope, {a}), -1, damaged},
        {"node count too small", image_t().file_header().header(6, 1, a).node(KIND_CONSTANT_NODE, b), -1,
         damaged},
        {"node count too large", image_t().file_header().header(6, 2, a).node(KIND_CONSTANT_NODE).node(KIND_CONSTANT_NODE),
         -1, damaged},
        {"node count beyond the file", image_t().file_header().header(6, 3, a).node(KIND_CONSTANT_NODE), -1, nullptr},
        {"unknown node kind", image_t().file_header().header(6, 1, a).node(4711), -1, damaged},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        vhdl_symbol_t *library = fresh_library("probe");
        EXPECT_EQ(load_image(library, c.image.bytes), c.result);
        if (c.message) {
            std::string transcript;
            for (const vhdl_test::shown_line_t &l : vhdl_test::transcript_lines())
                transcript += l.text;
            EXPECT_NE(transcript.find(c.message), std::string::npos) << transcript;
        }
        // The case is picked by its text, so renaming the entry in the table would silently skip
        // these checks.
        if (c.result == 0 && std::string(c.what) == "two symbols") {
            vhdl_scope_t *s = library_scope(library);
            ASSERT_NE(s, nullptr);
            // Lookup ignores case, but the symbol keeps the spelling stored in the image.
            ASSERT_NE(symbol_lookup(s, "a", 0), nullptr);
            EXPECT_STREQ(symbol_lookup(s, "a", 0)->name, "A");
            EXPECT_EQ(symbol_lookup(s, "b", 0)->kind, KIND_LABEL);
        }
    }
}

TEST_F(Reader, DamagedImagesNeverCrash)
{
    const std::string &image = std_image();
    ASSERT_FALSE(image.empty());
    // Starts with the empty image and cuts every 389 bytes, so the cuts fall at varied places
    // within records.
    for (size_t cut = 0; cut < image.size(); cut += 389) {
        vhdl_symbol_t *library = fresh_library("std");
        int r = load_image(library, image.substr(0, cut));
        EXPECT_TRUE(r == -1 || r == 0 || r == 101) << cut << ": " << r;
    }
    // One byte in every 211 is set to 0x00, set to 0xff, or raised by one: 0x41 becomes 0x00, 0xff
    // and 0x42. The first two can leave a byte as it was, so a result of 0 is legitimate.
    for (size_t at = 0; at < image.size(); at += 211) {
        for (int change : {0x00, 0xff, 0x01}) {
            std::string bad = image;
            bad[at] = (char)(change == 0x01 ? bad[at] + 1 : change);
            vhdl_symbol_t *library = fresh_library("std");
            int r = load_image(library, bad);
            // Wider than the bound for truncations: -2 passes too, the result HandMadeImages
            // expects when the first record is not a file header.
            EXPECT_TRUE(r <= 0 || r == 101) << at << ": " << r;
            // Bodies left in the image are checked when they are built.
            if (r == 0) {
                int b = tv0_test::build_every_body(library);
                EXPECT_TRUE(b == 0 || b == 101) << at << ": " << b;
            }
        }
    }
}

TEST_F(Reader, UncreatableCompiledFileIsAWarning)
{
    vhdl_symbol_t *library = fresh_library("std");
    ASSERT_EQ(load_image(library, std_image()), 0);
    // Taken after the load, so that the later comparison counts just the warning from the write.
    int warnings = warning_count;
    try {
        // Directories cannot be created under /proc, even by the superuser, so the write fails
        // whoever runs the test.
        write_compiled_library(library, "/proc/no_such_directory/std.vhd", nullptr, 16);
    } catch (const compile_exit_t &) {
        FAIL() << "the compile must go on";
    }
    EXPECT_EQ(warning_count, warnings + 1);
    std::string transcript;
    for (const vhdl_test::shown_line_t &l : vhdl_test::transcript_lines())
        transcript += l.text;
    EXPECT_NE(transcript.find("Unable to write (compiled) library file"), std::string::npos) << transcript;
}

TEST(CompiledLibraryNames, NamesAndPlaces)
{
    // The caller owns the returned name and releases it with free.
    char *n = compiled_library_name("/lib/dir/std.vhd");
    EXPECT_STREQ(n, "/lib/dir/std.tv0");
    std::free(n);
    n = compiled_library_name("/lib/dir.d/std");
    EXPECT_STREQ(n, "/lib/dir.tv0"); // the last dot of the whole path
    std::free(n);
    n = compiled_library_name("std");
    EXPECT_STREQ(n, "std.tv0");
    std::free(n);
    // Case is ignored, and the next check shows that backslash and slash count as the same
    // separator. The directory itself is not inside itself.
    EXPECT_TRUE(in_library_directory("/Opt/Lib", "/opt/lib/std.vhd"));
    EXPECT_TRUE(in_library_directory("C:\\lib", "c:/lib/std.vhd"));
    EXPECT_FALSE(in_library_directory("/opt/lib", "/opt/lib"));
    EXPECT_FALSE(in_library_directory("/opt/lib", "/opt/other/std.vhd"));
    // 0 means a library name the program knows, inside the directory or below it. An unknown name
    // there, or a known name elsewhere or without a directory, gives 1.
    EXPECT_EQ(is_user_library_file("/opt/lib", "/opt/lib/IEEE.VHD"), 0);
    EXPECT_EQ(is_user_library_file("/opt/lib", "/opt/lib/sub\\dataio.vhd"), 0);
    EXPECT_EQ(is_user_library_file("/opt/lib", "/opt/lib/mine.vhd"), 1);
    EXPECT_EQ(is_user_library_file("/opt/lib", "/home/ieee.vhd"), 1);
    EXPECT_EQ(is_user_library_file("/opt/lib", "ieee.vhd"), 1);
    EXPECT_TRUE(is_compiled_only_library_file("/opt/lib", "/opt/lib/Num_Bit.vhd"));
    EXPECT_FALSE(is_compiled_only_library_file("/opt/lib", "/opt/lib/std.vhd"));
    EXPECT_FALSE(is_compiled_only_library_file("/opt/lib", "/home/num_std.vhd"));
    front_state_begin();
    compiled_library_reset();
}

} // namespace

// An image damaged past the point where subprograms were made with their
// bodies left in it: the reader is dropped with the image, and the symbols
// made before the damage must not reach it when they are discarded (the
// sanitizer build sees the use after free this was).
TEST(ReaderDamage, SymbolsMadeBeforeTheDamageAreDiscardedWithoutTheirReader)
{
    std::string image = read_file(std::string(TV_TEST_DATA) + "/compiled_lib/std_damaged_with_bodies.tv0");
    ASSERT_GT(image.size(), 1000u);
    vhdl_symbol_t *library = fresh_library("std");
    vhdl_scope_t *before = library_scope(library);
    EXPECT_LT(load_image(library, image), 0);
    // A failed load must leave the library with the scope it had, not one half filled from the
    // image.
    EXPECT_EQ(library_scope(library), before);
    // Discards the symbols, which is the step under test. It is called by hand because this test
    // does not use the Reader fixture.
    drop_front_end();
}
