// Compiled library files seen from outside: the built program run on a
// private copy of the library directory. The oracle of every case is the
// same compile with the libraries analysed from their sources.
#include <gtest/gtest.h>

#include <ostream>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "library_copy.h"

namespace {

long long mtime_ns(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

long long size_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

void set_mtime(const std::string &path, time_t seconds)
{
    struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), t, 0);
}

time_t mtime_s(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : 0;
}

// Phase times may differ between two runs.
std::string without_times(const std::string &text)
{
    static const std::regex times("[0-9]+ (min [0-9]+ )?sec");
    // Reading a compiled library takes less memory than analysing its
    // source: the peak of a compile that runs to its end differs.
    static const std::regex memory("allocation = [0-9.]+ Mbyte");
    return std::regex_replace(std::regex_replace(text, times, "T"), memory, "allocation = M");
}

const char *const ieee_design = "library ieee;\nuse ieee.std_logic_1164.all;\n"
                                "entity e is\n  port (a, b, clk : in std_logic; y : out std_logic);\nend e;\n"
                                "architecture r of e is\nbegin\n"
                                "  process (clk)\n  begin\n    if rising_edge(clk) then\n      y <= a and b;\n"
                                "    end if;\n  end process;\nend r;\n";

struct design_t {
    const char *name;
    const char *text; // null: the file of that name in tests/data
};

// Shown by name: printed as bytes, the texts' addresses would be part of
// every test's listed name and change from build to build.
void PrintTo(const design_t &c, std::ostream *os) { *os << c.name; }

const std::vector<design_t> designs = {
    {"ieee_logic", ieee_design},
    {"ieee_vectors",
     "library ieee;\nuse ieee.std_logic_1164.all;\nentity v is\n"
     "  port (a, b : in std_logic_vector(3 downto 0); s : in std_logic; y : out std_logic_vector(3 downto 0));\n"
     "end v;\narchitecture r of v is\nbegin\n  y <= a xor b when s = '1' else not a;\nend r;\n"},
    {"synopsys_arith",
     "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.std_logic_arith.all;\nentity ar is\n"
     "  port (a, b : in unsigned(3 downto 0); y : out unsigned(3 downto 0); lt : out boolean);\nend ar;\n"
     "architecture r of ar is\nbegin\n  y <= a + b;\n  lt <= a < b;\nend r;\n"},
    {"numeric_std",
     "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.numeric_std.all;\nentity ns is\n"
     "  port (a, b : in unsigned(3 downto 0); y : out unsigned(3 downto 0));\nend ns;\n"
     "architecture r of ns is\nbegin\n  y <= a + b;\nend r;\n"},
    {"num_std_library",
     "library ieee;\nuse ieee.std_logic_1164.all;\nlibrary num_std;\nuse num_std.numeric_std.all;\n"
     "entity nl is\n  port (a : in signed(3 downto 0); y : out signed(3 downto 0));\nend nl;\n"
     "architecture r of nl is\nbegin\n  y <= - a;\nend r;\n"},
    {"type_error",
     "library ieee;\nuse ieee.std_logic_1164.all;\nentity te is\n  port (a : in std_logic; y : out integer);\n"
     "end te;\narchitecture r of te is\nbegin\n  y <= a;\nend r;\n"},
    {"undeclared_in_package",
     "library ieee;\nuse ieee.std_logic_1164.nothing_here;\nentity u is\nend u;\n"},
    {"tarnvel_library", "library tarnvel;\nentity t is\n  port (a : in bit; y : out bit);\nend t;\n"
                        "architecture r of t is\nbegin\n  y <= not a;\nend r;\n"},
    {"vlbit_and_dataio", "library vlbit;\nlibrary dataio;\nentity vd is\nend vd;\n"},
    {"text_packages",
     "library ieee;\nuse ieee.std_logic_1164.all;\nuse ieee.std_logic_textio.all;\nuse std.textio.all;\n"
     "entity tp is\n  port (a : in std_logic; s : out side; y : out std_logic);\nend tp;\n"
     "architecture r of tp is\nbegin\n  y <= not a;\n  s <= left when a = '1' else right;\nend r;\n"},
    {"math_real_width",
     "library ieee;\nuse ieee.math_real.all;\nentity mr is\n  generic (n : positive := 12);\n"
     "  port (a : in bit_vector(integer(ceil(log2(real(n)))) - 1 downto 0); y : out bit);\nend mr;\n"
     "architecture r of mr is\nbegin\n  y <= a(3);\nend r;\n"},
    {"text_line_undeclared",
     "use std.textio.all;\nentity tl is\nend tl;\narchitecture r of tl is\n  shared variable l : line;\nbegin\nend r;\n"},
    {"counter.vhd", nullptr},
    {"numeric.vhd", nullptr},
    {"signed_ops.vhd", nullptr},
    {"ieee_arith.vhd", nullptr},
};

std::string design_text(const design_t &d)
{
    if (d.text)
        return d.text;
    for (const char *sub : {"/sema/", "/vhdl/"}) {
        std::string path = std::string(TV_TEST_DATA) + sub + d.name;
        if (file_exists(path))
            return read_file(path);
    }
    return "";
}

// One test per design, so that the designs' compiles (each made four times)
// run side by side.
class CompiledLibraryDesign : public ::testing::TestWithParam<design_t> {};

TEST_P(CompiledLibraryDesign, CompiledFilesAnalyseDesignsAsTheSources)
{
    const design_t &d = GetParam();
    for (bool analyse_only : {true, false}) {
        SCOPED_TRACE(std::string(d.name) + (analyse_only ? " -a" : ""));
        library_copy_t lib;
        std::string text = design_text(d);
        ASSERT_FALSE(text.empty());
        write_file(lib.dir.file("d.vhd"), text);
        run_result_t from_source = lib.compile("d.vhd", analyse_only);
        ASSERT_TRUE(file_exists(lib.at("std.tv0"))) << from_source.all();
        std::vector<std::string> compiled;
        for (const char *name : {"std.tv0", "ieee.tv0", "synopsys.tv0", "numeric_std.tv0", "tarnvel.tv0",
                                 "vlbit.tv0", "dataio.tv0"})
            if (file_exists(lib.at(name)))
                compiled.push_back(lib.at(name));
        if (text.find("library ieee") != std::string::npos && from_source.status == 0) {
            EXPECT_TRUE(file_exists(lib.at("ieee.tv0")));
        }
        std::vector<long long> times;
        for (const std::string &c : compiled)
            times.push_back(mtime_ns(c));
        run_result_t from_compiled = lib.compile("d.vhd", analyse_only);
        EXPECT_EQ(from_compiled.status, from_source.status);
        EXPECT_EQ(without_times(from_compiled.out), without_times(from_source.out));
        EXPECT_EQ(without_times(from_compiled.err), without_times(from_source.err));
        for (size_t i = 0; i < compiled.size(); i++)
            EXPECT_EQ(mtime_ns(compiled[i]), times[i]) << compiled[i] << " was written again";
        EXPECT_TRUE(lib.leftovers().empty());
    }
}

std::string design_case_name(const ::testing::TestParamInfo<design_t> &info)
{
    std::string name;
    for (const char *c = info.param.name; *c; c++)
        name += std::isalnum((unsigned char)*c) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(CompiledLibrary, CompiledLibraryDesign, ::testing::ValuesIn(designs), design_case_name);

TEST(CompiledLibrary, OutOfDateFilesAreWrittenAgain)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), std::string(ieee_design) + "library dataio;\nentity x is\nend x;\n");
    run_result_t first = lib.compile("d.vhd");
    ASSERT_EQ(first.status, 0) << first.all();
    time_t now = time(nullptr);
    // Every compiled file an hour old, its sources two hours: all current.
    for (const char *name : {"std", "ieee", "synopsys", "numeric_std", "dataio"}) {
        set_mtime(lib.at(std::string(name) + ".vhd"), now - 7200);
        set_mtime(lib.at(std::string(name) + ".tv0"), now - 3600);
    }
    EXPECT_EQ(without_times(lib.compile("d.vhd").out), without_times(first.out));
    EXPECT_EQ(mtime_s(lib.at("std.tv0")), now - 3600);

    // A source edited after its compiled file (same size, so the installation
    // check passes) makes it be written again, and with it every library
    // that depends on it.
    std::string std_text = read_file(lib.at("std.vhd"));
    size_t dash = std_text.find("-- ");
    ASSERT_NE(dash, std::string::npos);
    std_text[dash + 3] = std_text[dash + 3] == 'x' ? 'y' : 'x';
    write_file(lib.at("std.vhd"), std_text);
    EXPECT_EQ(without_times(lib.compile("d.vhd").out), without_times(first.out));
    EXPECT_GT(mtime_s(lib.at("std.tv0")), now - 3600);
    EXPECT_GT(mtime_s(lib.at("ieee.tv0")), now - 3600);

    // Equal times are current; a compiled file one second older is not.
    // (dataio depends on tarnvel for its attribute enum_encoding.)
    for (const char *name : {"std", "ieee", "synopsys", "numeric_std", "tarnvel"}) {
        set_mtime(lib.at(std::string(name) + ".vhd"), now - 7200);
        set_mtime(lib.at(std::string(name) + ".tv0"), now - 3600);
    }
    set_mtime(lib.at("dataio.vhd"), now - 100);
    set_mtime(lib.at("dataio.tv0"), now - 100);
    lib.compile("d.vhd");
    EXPECT_EQ(mtime_s(lib.at("dataio.tv0")), now - 100);
    set_mtime(lib.at("dataio.tv0"), now - 101);
    lib.compile("d.vhd");
    EXPECT_GT(mtime_s(lib.at("dataio.tv0")), now - 100);

    // A source whose size differs from the recorded one is analysed again,
    // however old it is.
    write_file(lib.at("dataio.vhd"), read_file(lib.at("dataio.vhd")) + "\n-- one more line\n");
    set_mtime(lib.at("dataio.vhd"), now - 7200);
    set_mtime(lib.at("dataio.tv0"), now - 3600);
    lib.compile("d.vhd");
    EXPECT_GT(mtime_s(lib.at("dataio.tv0")), now - 3600);
}

TEST(CompiledLibrary, EmptyOrTruncatedFilesAreWrittenAgain)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    run_result_t first = lib.compile("d.vhd");
    ASSERT_EQ(first.status, 0) << first.all();
    long long std_size = size_of(lib.at("std.tv0")), ieee_size = size_of(lib.at("ieee.tv0"));
    std::string ieee_image = read_file(lib.at("ieee.tv0"));
    for (size_t cut : {(size_t)0, (size_t)7, (size_t)16, ieee_image.size() / 2, ieee_image.size() - 1}) {
        SCOPED_TRACE(cut);
        write_file(lib.at("std.tv0"), "");
        write_file(lib.at("ieee.tv0"), ieee_image.substr(0, cut));
        run_result_t again = lib.compile("d.vhd");
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(without_times(again.out), without_times(first.out));
        EXPECT_EQ(size_of(lib.at("std.tv0")), std_size);
        EXPECT_EQ(size_of(lib.at("ieee.tv0")), ieee_size);
    }
}

// A compiled file damaged in its contents is only a stale cache: it is read
// as missing, with a warning naming it, and rebuilt from its source; the
// compile's result is the one from the sources. A compiled-only file has no
// source to fall back on: message 89 names the damaged file.
TEST(CompiledLibrary, DamagedFileIsRebuiltFromItsSource)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    run_result_t from_source = lib.compile("d.vhd");
    ASSERT_EQ(from_source.status, 0);
    std::string image = read_file(lib.at("ieee.tv0"));
    struct damage_t {
        size_t at;
        char value;
        const char *what;
    } damages[] = {
        {12, 1, "check word of the first record"},
        {32, 99, "tag of the second record"},
        {image.size() / 2, 0x7f, "a byte in the middle"},
    };
    for (const damage_t &d : damages) {
        std::string bad = image;
        bad[d.at] = d.value;
        if (bad == image)
            bad[d.at] = (char)(d.value + 1);
        write_file(lib.at("ieee.tv0"), bad);
        run_result_t r = lib.compile("d.vhd");
        EXPECT_EQ(r.status, 0) << d.what << "\n" << r.all();
        EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << d.what << "\n" << r.all();
        if (r.all().find("# 162:") != std::string::npos) {
            EXPECT_NE(r.all().find("'" + lib.at("ieee.tv0") + "'."), std::string::npos) << d.what << "\n" << r.all();
            // Rebuilt: the next compile reads it without a word.
            run_result_t again = lib.compile("d.vhd");
            EXPECT_EQ(again.status, 0);
            EXPECT_EQ(again.all().find("# 162:"), std::string::npos) << d.what << "\n" << again.all();
            EXPECT_EQ(without_times(again.out), without_times(from_source.out)) << d.what;
        }
        EXPECT_TRUE(lib.leftovers().empty()) << d.what;
    }
    // The first damage is always found at once.
    std::string bad = image;
    bad[12] = 1;
    write_file(lib.at("ieee.tv0"), bad);
    EXPECT_NE(lib.compile("d.vhd").all().find("# 162:"), std::string::npos);
    ASSERT_TRUE(file_exists(lib.at("num_bit.tv0"))) << "the build makes num_bit.tv0 from the full sources";
    std::string num_bit = read_file(lib.at("num_bit.tv0"));
    num_bit[12] = 1;
    write_file(lib.at("num_bit.tv0"), num_bit);
    write_file(lib.dir.file("b.vhd"), "library num_bit;\nentity b is\nend b;\n");
    run_result_t r = lib.compile("b.vhd");
    EXPECT_EQ(r.status, 1) << r.all();
    // (a long path wraps the line)
    EXPECT_NE(r.all().find("# 089: Install error, file"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(lib.at("num_bit.tv0")), std::string::npos) << r.all();
}

namespace {

// A 32-bit little-endian word of an image.
uint32_t image_word(const std::string &image, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--)
        v = v << 8 | (unsigned char)image[at + (size_t)i];
    return v;
}

void set_image_word(std::string &image, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        image[at + (size_t)i] = (char)(v >> (8 * i) & 0xff);
}

// The offset of the first record with the tag: records are a 16-byte header
// (tag, count, identity, check word) and a body whose size the tag and the
// count give.
size_t first_record(const std::string &image, uint32_t tag)
{
    size_t at = 0;
    while (at + 16 <= image.size()) {
        uint32_t t = image_word(image, at), count = image_word(image, at + 4);
        if (t == tag)
            return at;
        size_t body = 0;
        switch (t) {
        case 1: case 12: case 14: body = count; break;
        case 2: body = 56 + (size_t)count; break;
        case 3: body = 4 * (size_t)count; break;
        case 4: case 10: body = 8; break;
        case 5: case 7: case 13: body = 12; break;
        case 6: body = 52 * (size_t)count; break;
        case 8: body = 16; break;
        case 9: body = 56; break;
        case 11: body = 28; break;
        default: return std::string::npos;
        }
        at += 16 + body;
    }
    return std::string::npos;
}

} // namespace

// The header words the reader need not use still have fixed values (a count
// of 1, a text's exact length, no identity on a dependency and one on every
// other record): a damaged one is found like a damaged check word, and the
// file is rebuilt from its source.
TEST(CompiledLibrary, DamagedHeaderWordsAreFound)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    run_result_t from_source = lib.compile("d.vhd");
    ASSERT_EQ(from_source.status, 0);
    const std::string image = read_file(lib.at("ieee.tv0"));
    const size_t dependency = first_record(image, 12), file_name = first_record(image, 14);
    ASSERT_NE(dependency, std::string::npos);
    ASSERT_NE(file_name, std::string::npos);
    struct damage_t {
        const char *what;
        size_t at;
        uint32_t value;
    } damages[] = {
        {"count of the file header", 4, 2},
        {"identity of the file header", 8, 0},
        {"identity of a dependency", dependency + 8, 1},
        {"length of a dependency's name", dependency + 4, image_word(image, dependency + 4) - 1},
        {"length of the file name", file_name + 4, image_word(image, file_name + 4) + 1},
        {"identity of the file name", file_name + 8, 0},
    };
    for (const damage_t &d : damages) {
        SCOPED_TRACE(d.what);
        std::string bad = image;
        ASSERT_NE(image_word(bad, d.at), d.value);
        set_image_word(bad, d.at, d.value);
        write_file(lib.at("ieee.tv0"), bad);
        run_result_t r = lib.compile("d.vhd");
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_NE(r.all().find("# 162:"), std::string::npos) << r.all();
        EXPECT_NE(r.all().find("'" + lib.at("ieee.tv0") + "'."), std::string::npos) << r.all();
        run_result_t again = lib.compile("d.vhd");
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.all().find("# 162:"), std::string::npos) << again.all();
        EXPECT_EQ(without_times(again.out), without_times(from_source.out));
        EXPECT_EQ(read_file(lib.at("ieee.tv0")).size(), image.size());
    }
}

TEST(CompiledLibrary, CompiledOnlyLibraries)
{
    const char *const use_num_bit = "library num_bit;\nentity b is\nend b;\n";
    const char *const use_num_std = "library num_std;\nentity s is\nend s;\n";
    {
        library_copy_t lib(false);
        write_file(lib.dir.file("b.vhd"), use_num_bit);
        run_result_t r = lib.compile("b.vhd");
        EXPECT_EQ(r.status, 1);
        // (the long line is wrapped after "file")
        EXPECT_NE(r.all().find("# 162: Unable to read (compiled) library file"), std::string::npos) << r.all();
        EXPECT_NE(r.all().find("'" + lib.at("num_bit.tv0") + "'."), std::string::npos) << r.all();
        EXPECT_FALSE(file_exists(lib.at("num_bit.tv0")));
    }
    library_copy_t lib;
    ASSERT_TRUE(file_exists(lib.at("num_std.tv0"))) << "the build makes num_std.tv0 from the full sources";
    write_file(lib.dir.file("s.vhd"), use_num_std);
    run_result_t good = lib.compile("s.vhd");
    EXPECT_EQ(good.status, 0) << good.all();
    // Wrong version, empty: message 89 (the installation check sees a
    // wrong version first, the reader an empty file).
    std::string image = read_file(lib.at("num_std.tv0"));
    std::string old = image;
    old[16] = 15;
    for (const std::string &bad : {old, std::string()}) {
        write_file(lib.at("num_std.tv0"), bad);
        run_result_t r = lib.compile("s.vhd");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.all().find("# 089: Install error, file"), std::string::npos) << r.all();
        EXPECT_NE(r.all().find("num_std.tv0 is incorrect"), std::string::npos) << r.all();
    }
}

// A library directory whose disk fills while a compiled file is written is
// treated as a read-only one: a warning, no partial file, the compile goes
// on with the analysed sources.
TEST(CompiledLibrary, WriteThatFailsHalfWayIsAWarning)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    // The file-size limit stops the write of std.tv0 in its middle.
    std::string cmd = "bash -c \"trap '' XFSZ; ulimit -f 16; cd '" + lib.dir.path + "' && TARNVEL_LIB='" + lib.lib +
                      "' exec '" + TVVHDL_PATH + "' -f testa -a d.vhd > out.txt 2>&1\"";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::string out = read_file(lib.dir.file("out.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("Unable to write (compiled) library file"), std::string::npos) << out;
    EXPECT_EQ(out.find("# 034:"), std::string::npos) << out;
    EXPECT_NE(out.find("no errors."), std::string::npos) << out;
    EXPECT_FALSE(file_exists(lib.at("std.tv0")));
    EXPECT_TRUE(lib.leftovers().empty());
}

TEST(CompiledLibrary, ReadOnlyLibraryDirectoryIsAWarning)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    chmod(lib.lib.c_str(), 0555);
    run_result_t r;
    if (geteuid() != 0) {
        r = lib.compile("d.vhd");
    } else {
        // Permission bits do not stop the superuser: the compile runs as an
        // unprivileged user instead, from a copy of the program beside the
        // library so that nothing depends on where the build tree lies.
        // The compile's own directory stays writable for it.
        chmod(lib.dir.path.c_str(), 0777);
        for (const char *name : {"tvvhdl", "vhdl_tug.txt"})
            write_file(lib.dir.file(name), read_file(program_dir() + "/" + name));
        chmod(lib.dir.file("tvvhdl").c_str(), 0755);
        r = run_tvvhdl({"--reuid=65534", "--regid=65534", "--clear-groups", lib.dir.file("tvvhdl"), "-f", "testa",
                        "-a", "d.vhd"},
                       lib.dir.path, {"TARNVEL_LIB=" + lib.lib}, 0, nullptr, "/usr/bin/setpriv");
    }
    chmod(lib.lib.c_str(), 0755);
    EXPECT_EQ(r.status, 0) << r.all();
    EXPECT_NE(r.all().find("Unable to write (compiled) library file"), std::string::npos) << r.all();
    EXPECT_FALSE(file_exists(lib.at("std.tv0")));
}

TEST(CompiledLibrary, CompilesAtOnceInOneDirectory)
{
    library_copy_t lib;
    write_file(lib.dir.file("d.vhd"), ieee_design);
    const int n = 6;
    std::string cmd = "cd '" + lib.dir.path + "' && for i in $(seq " + std::to_string(n) + "); do TARNVEL_LIB='" +
                      lib.lib + "' '" + TVVHDL_PATH + "' -f testa -a d.vhd > out$i.txt 2>&1 & done; wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    run_result_t alone = lib.compile("d.vhd");
    EXPECT_EQ(alone.status, 0);
    for (int i = 1; i <= n; i++)
        EXPECT_EQ(without_times(read_file(lib.dir.file("out" + std::to_string(i) + ".txt"))),
                  without_times(alone.out));
    EXPECT_TRUE(lib.leftovers().empty());
    long long t = mtime_ns(lib.at("ieee.tv0"));
    lib.compile("d.vhd");
    EXPECT_EQ(mtime_ns(lib.at("ieee.tv0")), t);
}

} // namespace
