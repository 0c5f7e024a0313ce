// End to end: tvvhdl compiles one design for each of the nine EDIF vendors,
// exits 0 and writes a well-formed netlist bound to that vendor's library.
#include "edif_reader.h"

#include <dirent.h>

#include "run_program.h"

using namespace edif_test;

namespace {

// The file of the directory whose text is an EDIF netlist.
std::string netlist_in(const std::string &dir)
{
    DIR *d = opendir(dir.c_str());
    std::string found;
    // A directory that cannot be opened gives the same empty string as one without a netlist; the
    // caller tells success by a non-empty result.
    if (d == nullptr)
        return found;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string text = read_file(dir + "/" + name);
        // A file shorter than six characters simply compares unequal. Should several files match,
        // the last one in readdir order is returned.
        if (text.compare(0, 6, "(EDIF ") == 0)
            found = text;
    }
    closedir(d);
    return found;
}

} // namespace

TEST(CompileVendors, EveryVendorWritesItsNetlist)
{
    const struct {
        // The option is the value given to -f, library is the name expected inside the netlist,
        // and code selects the same vendor in vendor_library_default. Option and library name can
        // differ in more than case, as for altera and Altera_altsyn.
        const char *option;
        const char *library;
        int code;
    } vendors[] = {{"xilinx", "Xilinx", 33},         {"lattice", "Lattice", 29}, {"actel", "Actel", 30},
                   {"altera", "Altera_altsyn", 31},  {"lucent", "Lucent", 35},   {"motorola", "Motorola", 36},
                   {"quicklogic", "Quicklogic", 37}, {"vantis", "Vantis", 34},   {"atmel", "Atmel", 38}};
    std::string source = read_file(std::string(TV_TEST_DATA) + "/edif/mixed.vhd");
    // Stops early, since an empty source would otherwise show up as a puzzling failure for each
    // vendor.
    ASSERT_FALSE(source.empty());
    for (auto &v : vendors) {
        // Each vendor is compiled twice, with -h in the first round and without it in the second,
        // which makes 18 runs.
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE(std::string(v.option) + (pads ? "" : " -h"));
            // A fresh directory for each run keeps netlist_in from picking up the netlist of an
            // earlier run.
            temp_dir_t dir;
            write_file(dir.file("mixed.vhd"), source);
            // The first round for xilinx, for instance, runs with -f xilinx -h mixed.vhd.
            std::vector<std::string> args{"-f", v.option};
            if (!pads)
                args.push_back("-h");
            args.push_back("mixed.vhd");
            run_result_t r = run_tvvhdl(args, dir.path);
            ASSERT_EQ(r.status, 0) << r.all();
            std::string text = netlist_in(dir.path);
            ASSERT_FALSE(text.empty()) << r.all();
            edif_netlist_t n = read_edif(text);
            // The message reads errors[0] only when the assertion fails, and then the list has at
            // least one entry.
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            EXPECT_EQ(n.library, v.library);
            EXPECT_EQ(n.top, "mixed");
            // Checked first because at() below throws when the cell is missing.
            ASSERT_TRUE(n.cells.count("mixed"));
            // The flip-flop is an instance of one of the library's register
            // cells.
            const vendor_library_t *lib = vendor_library_default(v.code);
            int registers = 0;
            // Each instance maps to the name of its cell, and the library itself decides whether
            // that name is a register cell. No cell names are therefore written into the test.
            for (auto &[inst, cell] : n.cells.at("mixed").instances)
                if (vendor_find_register_cell(lib, cell.c_str()) != nullptr)
                    registers++;
            EXPECT_GE(registers, 1) << text;
        }
    }
}

// The -p option picks a family within a vendor. The listed families must compile and give a
// netlist that reads without errors; the cells in it are not examined here.
TEST(CompileVendors, XilinxAndActelFamilies)
{
    std::string source = read_file(std::string(TV_TEST_DATA) + "/edif/mixed.vhd");
    const struct {
        const char *vendor;
        const char *family;
    } families[] = {{"xilinx", "3k"},  {"xilinx", "4ke"}, {"xilinx", "4kex"}, {"xilinx", "5k"},
                    {"xilinx", "9k"},  {"xilinx", "spartan"}, {"actel", "act1"}, {"actel", "act3"}};
    for (auto &f : families) {
        SCOPED_TRACE(std::string(f.vendor) + " " + f.family);
        temp_dir_t dir;
        write_file(dir.file("mixed.vhd"), source);
        run_result_t r = run_tvvhdl({"-f", f.vendor, "-p", f.family, "mixed.vhd"}, dir.path);
        ASSERT_EQ(r.status, 0) << r.all();
        edif_netlist_t n = read_edif(netlist_in(dir.path));
        EXPECT_TRUE(n.errors.empty()) << (n.errors.empty() ? "" : n.errors[0]);
    }
    // The 6k library has no latch: message 480 ends the compile and no
    // netlist is left behind.
    temp_dir_t dir;
    write_file(dir.file("mixed.vhd"), source);
    run_result_t r = run_tvvhdl({"-f", "xilinx", "-p", "6k", "mixed.vhd"}, dir.path);
    EXPECT_EQ(r.status, 1);
    // Only the start of the message is searched for, anywhere in the collected output, so other
    // text around it does not matter.
    EXPECT_NE(r.all().find("# 480: Constraint: The Xilinx 6k library does not contain a"), std::string::npos)
        << r.all();
    EXPECT_TRUE(netlist_in(dir.path).empty());
}
