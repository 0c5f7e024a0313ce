// The EDIF text: a well-formed expression with the fixed forms, every
// reference to an existing port, legal and unique names, and for
// combinational designs a netlist whose function, read back through the
// vendor's cell functions, is the source network's.
#include "edif_reader.h"
#include "edif_support.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <random>

#include "../tools/network_eval.h"

using namespace edif_test;

namespace {

class WriteEdif : public optimizer_test {};

struct vendor_case {
    int code;
    int family;
};

const vendor_case vendors[] = {{29, 0}, {30, 0}, {31, 0}, {33, 40}, {33, 30}, {33, 50}, {33, 60},
                               {33, 70}, {33, 80}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {38, 0}};

// The netlist text of a BLIF design.
std::string edif_of(const std::string &blif, int vendor, int family, int pads, constraint_t *constraints = nullptr,
                    int optimize = 0)
{
    blif_design_t *d = read_design(blif);
    if (d == nullptr)
        return "";
    char name[] = "/tmp/tvedifXXXXXX";
    int fd = mkstemp(name);
    FILE *fp = fdopen(fd, "w");
    write_edif(fp, d, constraints, family, vendor, pads, "-", 0, optimize);
    std::fclose(fp);
    blif_design_free(d);
    std::string text = read_text(name);
    unlink(name);
    return text;
}

const char *logic_design = ".model logic\n.inputs a b c d e f g\n.outputs y z w v u\n"
                           ".names a b c y\n11- 1\n--0 1\n"
                           ".names a b z\n10 1\n01 1\n"
                           ".names a b c d e f g w\n1111111 1\n0------ 1\n"
                           ".names c d e v\n0-1 1\n11- 1\n"
                           ".names a f g u\n000 1\n111 1\n.end\n";

} // namespace

TEST_F(WriteEdif, CombinationalNetlistsKeepTheirFunction)
{
    network_t *source = tv_eval::read_blif_string(logic_design, "logic");
    ASSERT_TRUE(source);
    std::vector<node_t *> inputs = tv_eval::list_nodes(source->pi);
    for (const vendor_case &v : vendors) {
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            std::string text = edif_of(logic_design, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            ASSERT_EQ(n.top, "logic");
            vendor_library_t lib = *vendor_library_default(v.code);
            if (v.code == 33)
                vendor_library_set_xilinx_family(&lib, v.family);
            EXPECT_EQ(n.library, lib.name);
            for (auto &[name, cell] : n.cells) {
                EXPECT_TRUE(legal_edif_name(name)) << name;
                for (auto &[inst, c] : cell.instances)
                    EXPECT_TRUE(legal_edif_name(inst)) << inst;
                for (auto &net : cell.nets)
                    EXPECT_TRUE(legal_edif_name(net.first)) << net.first;
            }
            for (int m = 0; m < (1 << inputs.size()); m++) {
                std::unordered_map<node_t *, int> in;
                std::map<std::string, int> by_name;
                for (size_t i = 0; i < inputs.size(); i++) {
                    in[inputs[i]] = (m >> i) & 1;
                    by_name[inputs[i]->name] = (m >> i) & 1;
                }
                auto expected = tv_eval::evaluate(source, in);
                auto got = evaluate_edif(n, &lib, by_name);
                for (node_t *po : tv_eval::list_nodes(source->po))
                    ASSERT_EQ(got[po->name], expected[po]) << po->name << " at " << m << "\n" << text;
            }
        }
    }
    network_free(source);
}

TEST_F(WriteEdif, RegistersKeepTheirBehaviourInEveryLibrary)
{
    const char *design = ".model seq\n.inputs d e clk r g\n.outputs q1 q2 q3\n"
                         ".latch d q1 re clk 4 r\n.latch d q2 re clk 2 e\n.latch d q3 ah g 2\n.end\n";
    const char *flip_flops_only = ".model seq\n.inputs d e clk r g\n.outputs q1 q2\n"
                                  ".latch d q1 re clk 4 r\n.latch d q2 re clk 2 e\n.end\n";
    for (const vendor_case &v : vendors) {
        // The 6k library has no level latch with a clear.
        const char *text_in = v.code == 33 && v.family == 60 ? flip_flops_only : design;
        // Altera's and Atmel's asynchronous pins are active low: the
        // constants the passes tie to them say so.
        bool low = v.code == 31 || v.code == 38;
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            std::string text = edif_of(text_in, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            vendor_library_t lib = *vendor_library_default(v.code);
            if (v.code == 33)
                vendor_library_set_xilinx_family(&lib, v.family);
            blif_design_t *source = read_design(text_in);
            simulator before(source->network, low);
            edif_simulator after(n, &lib, low);
            std::mt19937 rng(11);
            int off = low ? 1 : 0;
            for (int step = 0; step < 400; step++) {
                std::map<std::string, int> in{{"d", (int)(rng() & 1)}, {"e", (int)(rng() & 1)},
                                              {"clk", (int)(rng() & 1)}, {"g", (int)(rng() & 1)},
                                              {"r", (rng() % 5 == 0) ? 1 - off : off}};
                if (step < 4)
                    in = {{"d", 0}, {"e", 1}, {"clk", step & 1}, {"g", 1}, {"r", off}};
                auto x = before.step(in);
                auto y = after.step(in);
                if (step >= 4) {
                    ASSERT_EQ(x, y) << "step " << step << "\n" << text;
                }
            }
            blif_design_free(source);
        }
    }
}

TEST_F(WriteEdif, HierarchyCellsInDependencyOrder)
{
    const char *design = ".model top\n.inputs a b c\n.outputs y z\n"
                         ".subckt half u1 x=-a w=-b s=+t1\n.subckt half u2 x=-t1 w=-c s=+y\n"
                         ".names a c z\n11 1\n.end\n"
                         ".model half\n.inputs x w\n.outputs s\n.names x w s\n10 1\n01 1\n.end\n";
    network_t *flat = tv_eval::read_blif_string(design, "flat");
    ASSERT_TRUE(flat);
    for (const vendor_case &v : vendors) {
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            std::string text = edif_of(design, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            ASSERT_TRUE(n.cells.count("half")) << text;
            EXPECT_LT(text.find("(cell half "), text.find("(cell top ")) << text;
            EXPECT_EQ(text.find("(cell half ", text.find("(cell half ") + 1), std::string::npos);
            const edif_cell_t &half = n.cells.at("half");
            EXPECT_EQ(half.ports.at("x"), "INPUT");
            EXPECT_EQ(half.ports.at("w"), "INPUT");
            EXPECT_EQ(half.ports.at("s"), "OUTPUT");
            const edif_cell_t &top = n.cells.at("top");
            EXPECT_EQ(top.instances.at("u1"), "half");
            EXPECT_EQ(top.instances.at("u2"), "half");
            vendor_library_t lib = *vendor_library_default(v.code);
            if (v.code == 33)
                vendor_library_set_xilinx_family(&lib, v.family);
            std::vector<node_t *> inputs = tv_eval::list_nodes(flat->pi);
            for (int m = 0; m < 8; m++) {
                std::unordered_map<node_t *, int> in;
                std::map<std::string, int> by_name;
                for (size_t i = 0; i < inputs.size(); i++) {
                    in[inputs[i]] = (m >> i) & 1;
                    by_name[inputs[i]->name] = (m >> i) & 1;
                }
                auto expected = tv_eval::evaluate(flat, in);
                auto got = evaluate_edif(n, &lib, by_name);
                for (node_t *po : tv_eval::list_nodes(flat->po))
                    ASSERT_EQ(got[po->name], expected[po]) << po->name << " at " << m << "\n" << text;
            }
        }
    }
    network_free(flat);
}
