// Choice of the top design unit after analysis: the last entity or
// configuration, or the one named, with the last or the named architecture,
// and the messages when there is none.
#include "front_end_fixture.h"

#include <cstdlib>
#include <cstring>

#include "driver/library_load.h"
#include "driver/options.h"

namespace {

// Result of one choice, copied out so that tests can check it after the front end's nodes are
// gone. An exit_code of -1 means no compile_exit_t was thrown; after one, the names stay empty and
// the transcript holds the message.
struct chosen_t {
    int exit_code = -1;
    std::string name, architecture, entity, transcript;
    bool has_configuration = false;
    int packages = 0;
};

class TopUnit : public vhdl_test::FrontEnd {
protected:
    // Parses the text, runs select_top_unit with the given names and copies the result into a
    // chosen_t. A null entity or architecture leaves that option null, which asks for the default
    // choice.
    chosen_t choose(const std::string &text, const char *entity = nullptr, const char *architecture = nullptr)
    {
        chosen_t c;
        // Each choice starts from a fresh front end.
        TearDown();
        // The fixture has already been set up when a test body runs, so the pair is called in the
        // order TearDown, SetUp. This lets one test call choose several times without units from
        // an earlier text becoming candidates.
        SetUp();
        vhdl_test::parse_outcome_t r = parse_text(text);
        // -1 means the parse ended without an exit, so a later exit code comes from the choice
        // alone.
        EXPECT_EQ(r.exit_code, -1) << r.transcript;
        // The choice disposes of the units' references, whether it finds a
        // top unit or ends the compile; nothing else it makes stays in use.
        long before = node_pool_counts().live -
                      (front().design_unit_list ? list_length(front().design_unit_list) : 0);
        compile_options_t o;
        compile_options_defaults(&o);
        o.top_entity = entity ? dup_string(entity) : nullptr;
        o.top_architecture = architecture ? dup_string(architecture) : nullptr;
        try {
            top_unit_t top = select_top_unit(&o);
            // The strings are copied before the configuration node and the name are released
            // below.
            c.name = top.name;
            c.architecture = top.architecture ? top.architecture->name : "";
            c.entity = top.entity ? top.entity->name : "";
            c.has_configuration = top.configuration != nullptr;
            list_t *packages = static_cast<list_t *>(top.packages);
            // The length has to be read before the list is destroyed.
            c.packages = list_length(packages);
            list_destroy(packages);
            node_dispose(top.configuration);
            std::free(top.name);
        } catch (const compile_exit_t &e) {
            c.exit_code = e.code;
        }
        // Placed after the catch so that the node count is checked on both the normal and the exit
        // path.
        EXPECT_EQ(node_pool_counts().live, before);
        std::free(o.top_entity);
        std::free(o.top_architecture);
        c.transcript = vhdl_test::transcript_text();
        return c;
    }
};

const char *const two_entities = "package p is\nend p;\n"
                                 "entity first is\nend first;\n"
                                 "architecture a of first is\nbegin\nend a;\n"
                                 "architecture b of first is\nbegin\nend b;\n"
                                 "entity second is\nend second;\n"
                                 "architecture only of second is\nbegin\nend only;\n";

} // namespace

TEST_F(TopUnit, LastUnitAndLastArchitectureByDefault)
{
    chosen_t c = choose(two_entities);
    EXPECT_EQ(c.exit_code, -1) << c.transcript;
    EXPECT_EQ(c.name, "second");
    EXPECT_EQ(c.architecture, "only");
    EXPECT_EQ(c.packages, 1);
    EXPECT_FALSE(c.has_configuration);
}

TEST_F(TopUnit, NamedEntityAndArchitecture)
{
    chosen_t c = choose(two_entities, "FIRST");
    // The upper-case option finds the entity declared in lower case.
    EXPECT_EQ(c.name, "first");
    EXPECT_EQ(c.architecture, "b") << "the architecture analysed last";
    c = choose(two_entities, "first", "a");
    EXPECT_EQ(c.architecture, "a");
    EXPECT_EQ(c.entity, "first");
}

TEST_F(TopUnit, ConfigurationNamesItsArchitecture)
{
    std::string text = std::string(two_entities) + "configuration cfg of first is\n  for a\n  end for;\nend cfg;\n";
    // Architecture b exists for this entity, so getting a shows that the configuration wins, not
    // that b was missing.
    chosen_t c = choose(text, "cfg", "b");
    EXPECT_EQ(c.exit_code, -1) << c.transcript;
    EXPECT_EQ(c.name, "cfg");
    EXPECT_EQ(c.entity, "first");
    EXPECT_EQ(c.architecture, "a") << "the configuration's architecture overrides the one asked for";
    chosen_t last = choose(text);
    EXPECT_EQ(last.name, "cfg") << "a configuration analysed last is the default top unit";
}

TEST_F(TopUnit, MessagesWhenNothingFits)
{
    struct {
        const char *text, *entity, *architecture, *message;
    } cases[] = {
        {"package p is\nend p;\n", nullptr, nullptr, "# 408:"},
        {two_entities, "third", nullptr, "# 083: Entity 'third' does not exist"},
        {two_entities, "first", "c", "# 084: Architecture 'c' does not exist"},
        {"entity lonely is\nend lonely;\n", nullptr, nullptr, "# 084: Architecture '<default architecture>'"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.message);
        chosen_t c = choose(k.text, k.entity, k.architecture);
        EXPECT_EQ(c.exit_code, 1) << c.transcript;
        EXPECT_NE(c.transcript.find(k.message), std::string::npos) << c.transcript;
    }
}
