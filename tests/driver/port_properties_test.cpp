// Port and design properties of the top entity, as the netlist writers
// receive them: pins spread over the bits of a port from its left index,
// buffer and reset marks, the device, newest item first.
#include "front_end_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.h"
#include "driver/compile.h"
#include "report/compile_exit.h"
#include "driver/options.h"
#include "vhdl/sema/typecheck.h"
#include "driver/library_load.h"
#include "vhdl/sema/lookup.h"

namespace {

// Runs the front end in process on one VHDL text and turns the property list of its top entity
// into strings that tests can compare. A collect call starts from a fresh fixture, so one test may
// call it repeatedly with different output kinds or devices.
class PortProperties : public vhdl_test::FrontEnd {
protected:
    // Analyses the text with the installed libraries and returns the items
    // in list order, each "name=value/per_port".
    std::vector<std::string> collect(const std::string &text, int output_kind, const char *device)
    {
        // The framework has already run SetUp once before the test body; this extra cycle drops
        // the state of that run or of an earlier collect.
        TearDown();
        SetUp();
        temp_dir_t dir;
        write_file(dir.file("t.vhd"), text);
        std::string path = dir.file("t.vhd");
        std::string program = TVVHDL_PATH;
        // The libraries sit beside the program: a path of /b/tvvhdl gives /b/vhdl_lib.
        std::string libraries = program.substr(0, program.rfind('/')) + "/vhdl_lib";
        // The record owns this string on the heap, so the old one is freed and the new one must be
        // a heap copy, not a pointer into the local string.
        std::free(front().library_directory);
        front().library_directory = dup_string(libraries.c_str());
        char *argv[] = {const_cast<char *>("tvvhdl"), const_cast<char *>(path.c_str()), nullptr};
        compile_options_t o;
        compile_options_defaults(&o);
        // First and last index are both 1, so just argv[1], the written file, is analysed; argv[0]
        // is the program name.
        o.first_file_index = 1;
        o.last_file_index = 1;
        o.analyze_only = 0;
        std::vector<std::string> items;
        try {
            init_pseudo_types();
            mark_phase_start();
            analyze_sources(argv, front().library_directory, &o);
        } catch (const compile_exit_t &e) {
            // A compile that gives up throws; here that becomes a test failure with the
            // transcript, and the caller gets an empty vector.
            ADD_FAILURE() << "analysis ended the compile\n" << vhdl_test::transcript_text();
            return items;
        }
        vhdl_symbol_t *entity = nullptr;
        if (front().design_unit_list)
            list_for_each(front().design_unit_list, [&](void *item) {
                vhdl_symbol_t *s = state_symbol(static_cast<vhdl_node_t *>(item));
                if (s && s->kind == KIND_ENTITY && ident_compare(s->name, "top") == 0)
                    entity = s;
            });
        // An ASSERT would not build in a function that returns a value, hence EXPECT followed by
        // an explicit return.
        EXPECT_TRUE(entity != nullptr) << vhdl_test::transcript_text();
        if (!entity)
            return items;
        // The caller owns the returned list: each cell, its name and its value are freed
        // separately below.
        constraint_t *list = collect_port_properties(entity, output_kind, device);
        while (list) {
            // A null name marks a property of the whole design, so "fast" on the entity reads
            // "(design)=fast/0".
            items.push_back(std::string(list->name ? list->name : "(design)") + "=" + list->value + "/" +
                            std::to_string(list->per_port));
            // Read before the cell is freed, as the link lives inside it.
            constraint_t *next = list->next;
            std::free(list->name);
            std::free(list->value);
            std::free(list);
            list = next;
        }
        return items;
    }
};

// Both vectors have four bits but fewer pins, and run in opposite directions, so an index counted
// from the wrong end shows up in the names.
const char *const design =
    "entity top is\n"
    "  port (d : in bit_vector(3 downto 0); u : in bit_vector(0 to 3); clk : in bit; q : out bit);\n"
    "  attribute pinnum : string;\n"
    "  attribute property : string;\n"
    "  attribute part_name : string;\n"
    "  attribute clock_buffer : boolean;\n"
    "  attribute inhibit_buf : boolean;\n"
    "  attribute pinnum of d : signal is \"5,6\";\n"
    "  attribute pinnum of u : signal is \"7, ,8\";\n"
    "  attribute clock_buffer of clk : signal is true;\n"
    "  attribute inhibit_buf of q : signal is true;\n"
    "  attribute property of top : entity is \"fast\";\n"
    "  attribute part_name of top : entity is \"p22v10\";\n"
    "end top;\n";

bool has(const std::vector<std::string> &items, const std::string &item)
{
    for (const std::string &i : items)
        if (i == item)
            return true;
    return false;
}

} // namespace

TEST_F(PortProperties, PinsFromTheLeftIndexInDeclaredOrder)
{
    // With no device passed in, the part_name attribute supplies the $device item.
    std::vector<std::string> items = collect(design, 0, nullptr);
    std::string all;
    for (const std::string &i : items)
        all += i + "\n";
    // (3 downto 0): bits 3 and 2; (0 to 3): bits 0 and 2, a blank pin makes
    // no item.
    EXPECT_TRUE(has(items, "d_3=5/0")) << all;
    EXPECT_TRUE(has(items, "d_2=6/0")) << all;
    // Pin 6 would land on d_1 if bits were counted upwards from 0.
    EXPECT_FALSE(has(items, "d_1=6/0")) << all;
    EXPECT_TRUE(has(items, "u_0=7/0")) << all;
    EXPECT_TRUE(has(items, "u_2=8/0")) << all;
    // Searches the joined text by prefix, so bit 1 fails whatever pin value it was given.
    EXPECT_EQ(all.find("u_1="), std::string::npos) << all;
    // For buffer marks the name is the mark, the value is the port, and per_port is 1; pin items
    // carry the bit as name and 0.
    EXPECT_TRUE(has(items, "$bufg=clk/1")) << all;
    EXPECT_TRUE(has(items, "$inhibit_buf=q/1")) << all;
    EXPECT_TRUE(has(items, "(design)=fast/0")) << all;
    EXPECT_TRUE(has(items, "$device=p22v10/0")) << all;
    // Newest first: the design property was made first, so it is last.
    ASSERT_FALSE(items.empty());
    // Calling back() on an empty vector is undefined, so the ASSERT above must leave the test
    // first.
    EXPECT_EQ(items.back(), "(design)=fast/0") << all;
}

TEST_F(PortProperties, DeviceOptionAndBitNamesOfTheOutputKind)
{
    std::vector<std::string> items = collect(design, 28, "xc4005");
    std::string all;
    for (const std::string &i : items)
        all += i + "\n";
    EXPECT_TRUE(has(items, "$device=xc4005/0")) << all;
    // The device argument replaces the part_name value rather than adding a second item.
    EXPECT_EQ(all.find("p22v10"), std::string::npos) << all;
    EXPECT_TRUE(has(items, "d<3>=5/0")) << all;
    items = collect(design, 22, nullptr);
    all.clear();
    for (const std::string &i : items)
        all += i + "\n";
    // The same bit is d_3 for kind 0, d<3> for kind 28 and d_3_ for kind 22.
    EXPECT_TRUE(has(items, "d_3_=5/0")) << all;
}
