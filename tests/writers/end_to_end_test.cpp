// Compiles of small structural designs through the CUPL and MINC writers:
// the compile succeeds and the netlist file carries the writer's fixed
// sections.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

TEST(WriterCompile, StructuralDesignsWriteTheirNetlists)
{
    struct Case {
        const char *format;
        const char *extension;
        const char *marker;
    } cases[] = {
        {"cupl", ".pld", "/*** Logic Equations ****/"},
        {"amd", ".src", "** Design Name :  top"},
    };
    for (const Case &c : cases)
        for (const char *fixture : {"reuse.vhd", "generate.vhd"}) {
            SCOPED_TRACE(std::string(c.format) + " " + fixture);
            temp_dir_t dir;
            write_file(dir.file(fixture), read_file(std::string(TV_TEST_DATA) + "/elab/" + fixture));
            run_result_t r = run_tvvhdl({"-f", c.format, fixture}, dir.path);
            EXPECT_EQ(r.status, 0) << r.all();
            EXPECT_EQ(r.all().find("Internal error"), std::string::npos) << r.all();
            std::string stem = std::string(fixture).substr(0, std::string(fixture).find('.'));
            std::string text = read_file(dir.file(stem + c.extension));
            EXPECT_NE(text.find(c.marker), std::string::npos) << text;
        }
}

} // namespace
