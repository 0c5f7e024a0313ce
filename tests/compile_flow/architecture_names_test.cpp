// Architectures named like a port of their entity: the name is no
// declaration in the entity's region, so the port keeps it inside, and the
// architecture is still found by name from outside.
#include "design_fixture.h"

using namespace road_test;

namespace {

std::string sema_path(const std::string &name) { return std::string(TV_TEST_DATA) + "/sema/" + name; }

class ArchitectureNames : public Road {};

// pair(a) is the and-gate, pair(b) the or-gate and also the default (the
// last analysed).
TEST_F(ArchitectureNames, EachFoundByItsNameAndThePortKeepsIts)
{
    network_t *n = network_of_path(sema_path("architecture_names.vhd"), "architecture_names");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y1", "y2", "y3"}, [](values_t &in) {
        return values_t{{"y1", in["a"] & in["b"]}, {"y2", in["a"] | in["b"]}, {"y3", in["a"] | in["b"]}};
    });
}

TEST_F(ArchitectureNames, ConfigurationChoosesOneNamedLikeAPort)
{
    network_t *n = network_of_path(sema_path("architecture_names.vhd"), "pair_a");
    ASSERT_NE(n, nullptr) << why;
    expect_truth_table(n, {"a", "b"}, {"y"}, [](values_t &in) { return values_t{{"y", in["a"] & in["b"]}}; });
}

} // namespace
