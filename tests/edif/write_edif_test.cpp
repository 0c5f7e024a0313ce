// The EDIF text: a well-formed expression with the fixed forms, every
// reference to an existing port, legal and unique names, and for
// combinational designs a netlist whose function, read back through the
// vendor's cell functions, is the source network's.
#include "driver/output_files.h"
#include "edif_reader.h"
#include "edif_support.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "network_eval.h"

using namespace edif_test;

namespace {

class WriteEdif : public optimizer_test {};

// For code 33 the family also has to be applied to the library copy a test evaluates with, or the
// netlist would be judged by other widths than the writer used.
struct vendor_case {
    int code;
    int family;
};

// Code 33 appears once per family because the family changes the cell limits: 60 has two-input
// gates, 50 four-input ones, 30, 40 and 80 five, and 70 up to nine with at most five inverted.
const vendor_case vendors[] = {{29, 0}, {30, 0}, {31, 0}, {33, 40}, {33, 30}, {33, 50}, {33, 60},
                               {33, 70}, {33, 80}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {38, 0}};

// The netlist text of a BLIF design.
std::string edif_of(const std::string &blif, int vendor, int family, int pads, constraint_t *constraints = nullptr,
                    int optimize = 0, int clock_buffers = 0, const char *output = "-")
{
    // The design is read afresh on each call and freed below, so a test that needs a reference
    // network has to read the text again itself.
    blif_design_t *d = read_design(blif);
    if (d == nullptr)
        return "";
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array.
    char name[] = "/tmp/tvedifXXXXXX";
    int fd = mkstemp(name);
    FILE *fp = fdopen(fd, "w");
    // The netlist goes to fp. The output argument serves as a name here: side files are placed in
    // its directory, which is why the tests of request files pass a path of their own.
    write_edif(fp, d, constraints, family, vendor, pads, output, clock_buffers, optimize);
    // Closing flushes the text, which must happen before read_text opens the file by name.
    std::fclose(fp);
    // Side files (request files) arrive with the netlist.
    commit_staged_outputs();
    blif_design_free(d);
    std::string text = read_text(name);
    unlink(name);
    return text;
}

// The outputs cover different shapes of logic: k and m are the constants 1 and 0, x is the parity
// of three inputs, z an exclusive or, v a multiplexer (c ? d : e), s another with one inverted
// data input (a ? !e : d), and u is 1 when a, f and g agree. The first row of w needs all seven
// inputs, more than a family with two-, four- or five-input cells can take at once, so it has to
// be split.
const char *logic_design = ".model logic\n.inputs a b c d e f g\n.outputs y z w v u k m x s\n"
                           ".names k\n1\n.names m\n"
                           ".names a b c x\n100 1\n010 1\n001 1\n111 1\n"
                           ".names a d e s\n01- 1\n1-0 1\n"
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
            // The message with errors[0] is built only when the assertion fails, so the element is
            // not touched on an empty list.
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
            // Bit i of m is the value of input i, so seven inputs give 128 rounds; m = 5 sets the
            // first and third input. The network wants its values by node and the netlist by name,
            // hence the two maps.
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

// Runs the source registers and the netlist in lockstep on the same random inputs. The design has
// an edge-triggered register with init 4 and the control r, one with init 2 and the control e, and
// a level latch on g.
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
            // The first simulator is built on this network, so the design is freed after the last
            // step.
            blif_design_t *source = read_design(text_in);
            simulator before(source->network, low);
            edif_simulator after(n, &lib, low);
            // The fixed seed gives each combination the same input sequence, so a failing step can
            // be reproduced. The values in the braces below are drawn from left to right.
            std::mt19937 rng(11);
            // off is the level at which r does nothing: 1 for the active-low libraries, 0
            // otherwise. The active level is then 1 - off, applied in about one step of five.
            int off = low ? 1 : 0;
            for (int step = 0; step < 400; step++) {
                std::map<std::string, int> in{{"d", (int)(rng() & 1)}, {"e", (int)(rng() & 1)},
                                              {"clk", (int)(rng() & 1)}, {"g", (int)(rng() & 1)},
                                              {"r", (rng() % 5 == 0) ? 1 - off : off}};
                // The comparison must not depend on power-up values. The first four steps
                // therefore hold d at 0, e and g at 1 and r idle, and drive clk with 0, 1, 0, 1,
                // so that rising edges load 0 into the registers on both sides. Results are
                // compared from step 4 on.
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

// Two instances of half, an exclusive or, are chained: t1 = a ^ b and y = t1 ^ c, with z = a & c
// beside them. For a = 1, b = 0, c = 1 that is t1 = 1, y = 0, z = 1. The reference is the network
// that read_blif_string makes of the same text.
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
            // A cell has to be defined before the cell that uses it. The blank after the name in
            // the search keeps a longer name from matching.
            EXPECT_LT(text.find("(cell half "), text.find("(cell top ")) << text;
            // Searching again from one character past the first hit must fail: the two instances
            // share one definition.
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

namespace {

// The net of a reference (pin on an instance, or a port of the top cell).
const std::vector<edif_ref_t> *net_with(const edif_cell_t &cell, const std::string &pin, const std::string &instance)
{
    // The first net with a matching reference wins. The result points into the given cell, so it
    // is valid only as long as the netlist lives, and two results can be compared by address to
    // ask whether two pins share a net.
    for (auto &net : cell.nets)
        for (const edif_ref_t &r : net.second)
            if (r.pin == pin && r.instance == instance)
                return &net.second;
    return nullptr;
}

} // namespace

// The port p is driven by a tristate under the control of e and read back by an AND with b. The
// test starts from the pad's net and follows it to both.
TEST_F(WriteEdif, BidirectionalPortJoinsItsTristateAndItsReaders)
{
    for (const vendor_case &v : vendors) {
        // Each library's tristate pads come in one polarity or both.
        bool high = v.code == 35 || v.code == 36 || v.code == 38;
        std::string design = std::string(".model bidi\n.inputs *p a e b\n.outputs p y\n.latch a p ") +
                             (high ? "th" : "tl") + " e 2\n.names *p b y\n11 1\n.end\n";
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            std::string text = edif_of(design, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            vendor_library_t lib = *vendor_library_default(v.code);
            const edif_cell_t &top = n.cells.at("bidi");
            // With pads, code 33 shows the outside connection as an IOPAD instance named p_pad
            // instead of a port on the top cell, so the port check is skipped and the search
            // starts from the pad's pin.
            bool xilinx_pads = v.code == 33 && pads;
            if (!xilinx_pads) {
                ASSERT_TRUE(top.ports.count("p")) << text;
                EXPECT_EQ(top.ports.at("p"), "INOUT");
            }
            const std::vector<edif_ref_t> *pad = xilinx_pads ? net_with(top, "IOPAD", "p_pad") : net_with(top, "p", "");
            ASSERT_TRUE(pad) << text;
            // The tristate cell drives the pad.
            bool driven = false;
            for (const edif_ref_t &r : *pad) {
                // A reference without an instance is the cell's own port, for which instances.at
                // would throw.
                if (r.instance.empty())
                    continue;
                // Synch types 7 and 8 are the tristate rows. The pin is compared too, because the
                // pad must sit on the cell's output, not on its data or control input.
                const register_cell_row_t *row = vendor_find_register_cell(&lib, top.instances.at(r.instance).c_str());
                if (row != nullptr && (row->synch_type == 7 || row->synch_type == 8) && r.pin == row->q_pin)
                    driven = true;
            }
            EXPECT_TRUE(driven) << text;
            // The AND reads the pad: on its net, or through the pad's input
            // side (an input buffer or the pad cell's second output).
            std::string and_instance;
            for (auto &[inst, cell] : top.instances) {
                // The AND is found through its row's kind, 6, because cell names differ between
                // the libraries. The design has a single AND, so keeping the last match is enough.
                const gate_cell_row_t *row = vendor_find_gate_cell(&lib, cell.c_str());
                if (row != nullptr && row->kind == 6)
                    and_instance = inst;
            }
            ASSERT_FALSE(and_instance.empty()) << text;
            bool reads = false;
            for (const edif_ref_t &r : *pad) {
                if (r.instance == and_instance)
                    reads = true;
                if (r.instance.empty())
                    continue;
                const std::string &cell = top.instances.at(r.instance);
                const gate_cell_row_t *g = vendor_find_gate_cell(&lib, cell.c_str());
                const register_cell_row_t *t = vendor_find_register_cell(&lib, cell.c_str());
                // A cell on the pad can pass its value inward in two ways: a gate row of kind 0
                // through its output pin, or a register row through its second output. Cells with
                // neither are skipped. The net on that inner pin is then searched for the AND.
                const char *inner = g != nullptr && g->kind == 0 ? g->output_pin
                                    : t != nullptr && t->second_output_pin != nullptr ? t->second_output_pin
                                                                                    : nullptr;
                if (inner == nullptr)
                    continue;
                const std::vector<edif_ref_t> *side = net_with(top, inner, r.instance);
                if (side != nullptr)
                    for (const edif_ref_t &s : *side)
                        if (s.instance == and_instance)
                            reads = true;
            }
            EXPECT_TRUE(reads) << text;
        }
    }
}

// Input a feeds 25 two-input ANDs, so its net would hold 25 loads without the split.
TEST_F(WriteEdif, FanoutSplitIntoBalancedBuffers)
{
    // Actel's limit is 10: 25 loads become three groups of 9, 8 and 8.
    std::string design = ".model fan\n.inputs a";
    for (int i = 0; i < 25; i++)
        design += " b" + std::to_string(i);
    design += "\n.outputs";
    for (int i = 0; i < 25; i++)
        design += " y" + std::to_string(i);
    design += "\n";
    for (int i = 0; i < 25; i++)
        design += ".names a b" + std::to_string(i) + " y" + std::to_string(i) + "\n11 1\n";
    design += ".end\n";
    std::string text = edif_of(design, 30, 0, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    const edif_cell_t &top = n.cells.at("fan");
    const std::vector<edif_ref_t> *a = net_with(top, "a", "");
    ASSERT_TRUE(a);
    std::vector<size_t> groups;
    for (const edif_ref_t &r : *a) {
        if (r.instance.empty())
            continue;
        ASSERT_EQ(top.instances.at(r.instance), "BUFF") << text;
        const std::vector<edif_ref_t> *load = net_with(top, "Y", r.instance);
        ASSERT_TRUE(load);
        // The net on Y also lists the buffer's own output pin; taking one off leaves the loads.
        groups.push_back(load->size() - 1);
    }
    // The order of the buffers on the net carries no meaning, so the sizes are sorted before
    // comparing.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<size_t>{8, 8, 9})) << text;
    // Ten loads and their driver make eleven references, the most that a net may hold anywhere in
    // the cell.
    for (auto &net : top.nets)
        EXPECT_LE(net.second.size(), 11u) << net.first;
}

TEST_F(WriteEdif, PortBusesPinsAndDevice)
{
    const char *design = ".model bus\n.inputs a<0> a<1>\n.outputs y<1> y<0>\n"
                         ".names a<0> a<1> y<0>\n11 1\n.names a<0> y<1>\n0 1\n.end\n";
    // Constraints form a linked list through the last field: pin is the head and leads to device.
    // Both live on the stack and must stay in scope during the calls that use them. The casts are
    // needed because string literals are const and the fields are not.
    constraint_t device{const_cast<char *>("$device"), const_cast<char *>("4005pc84"), 0, nullptr};
    // The value begins with a blank and a tab, which must not reach the netlist: the checks below
    // look for a bare 12.
    constraint_t pin{const_cast<char *>("a<0>"), const_cast<char *>(" \t12"), 0, &device};
    std::string lattice = edif_of(design, 29, 0, 0, &pin);
    // The designator follows on the line the port's properties ended.
    size_t port_at = lattice.find("(port (rename a_0 \"a<0>\") (direction INPUT)");
    ASSERT_NE(port_at, std::string::npos) << lattice;
    // The first parenthesis after a[0:1] closes the string form and the next one the property, so
    // the designator has to begin two characters past the first.
    EXPECT_EQ(lattice.find(" (designator \"12\")", port_at), lattice.find(")", lattice.find("a[0:1]")) + 2) << lattice;
    EXPECT_NE(lattice.find("(property LOCK (string \"12\"))"), std::string::npos) << lattice;
    // Bus ranges follow the order of declaration: a<0> a<1> gives a[0:1], while y<1> y<0> gives
    // y[1:0].
    EXPECT_NE(lattice.find("(property PortFromArray (string \"a[0:1]\"))"), std::string::npos) << lattice;
    EXPECT_NE(lattice.find("(property PortFromArray (string \"y[1:0]\"))"), std::string::npos) << lattice;
    EXPECT_EQ(lattice.find("PART"), std::string::npos);

    std::string xilinx = edif_of(design, 33, 40, 1, &pin, 2);
    edif_netlist_t n = read_edif(xilinx);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    EXPECT_TRUE(n.cells.at("bus").ports.empty());
    EXPECT_NE(xilinx.find("(instance a_0_pad (viewref view_1 (cellRef IPAD))\n     (property LOC (string \"12\")))"),
              std::string::npos)
        << xilinx;
    EXPECT_NE(xilinx.find("(property optimize (string \"speed\"))"), std::string::npos);
    // The search for the part starts at the design form, so a PART property in an earlier cell
    // would not satisfy it.
    size_t design_at = xilinx.find("(design ROOT");
    ASSERT_NE(design_at, std::string::npos);
    EXPECT_NE(xilinx.find("(property PART (string \"4005pc84\"))", design_at), std::string::npos) << xilinx;

    // Family 60 writes no rename forms at all.
    std::string plain = edif_of(design, 33, 60, 0, &pin);
    EXPECT_EQ(plain.find("rename"), std::string::npos) << plain;
}

// Neither ram8 nor counter has a model in this design, so the port directions come from the
// connections alone: a minus sign marks an input of the cell and a plus sign an output.
TEST_F(WriteEdif, BlackBoxCells)
{
    const char *design = ".model top\n.inputs a clk\n.outputs y q<0> q<1>\n"
                         ".subckt ram8 m1 d=-a q=+y\n"
                         ".pmacro counter u7 clock=-clk q0=+q<0> q1=+q<1>\n.end\n";
    for (const vendor_case &v : vendors) {
        SCOPED_TRACE("vendor " + std::to_string(v.code));
        std::string text = edif_of(design, v.code, v.family, 0);
        edif_netlist_t n = read_edif(text);
        ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
        ASSERT_TRUE(n.cells.count("ram8")) << text;
        EXPECT_EQ(n.cells.at("ram8").ports.at("d"), "INPUT");
        EXPECT_EQ(n.cells.at("ram8").ports.at("q"), "OUTPUT");
        // A .pmacro instance has a cell of its own, named by its model and
        // the signature of its connected pins (Actel: by the instance).
        std::string cell = v.code == 30 ? "u7" : "counter_clockq0";
        // The signature leaves q1 out: the pins clock, q0 and q1 give clockq0.
        ASSERT_TRUE(n.cells.count(cell)) << text;
        EXPECT_EQ(n.cells.at(cell).ports.at("clock"), "INPUT");
        EXPECT_EQ(n.cells.at(cell).ports.at("q1"), "OUTPUT");
        const edif_cell_t &top = n.cells.at("top");
        EXPECT_EQ(top.instances.at("m1"), "ram8");
        EXPECT_EQ(top.instances.at("u7"), cell);
        EXPECT_LT(text.find("(cell " + cell + " "), text.find("(cell top "));
    }
}

namespace {

// The cell of the instance that drives a pin's net (its Q or O pin).
std::string instance_on(const edif_cell_t &cell, const std::vector<edif_ref_t> *net, const std::string &pin)
{
    // A null net is accepted, so the result of net_with can be passed on unchecked; it gives the
    // same empty answer as a net without that pin.
    if (net != nullptr)
        for (const edif_ref_t &r : *net)
            if (!r.instance.empty() && r.pin == pin)
                return cell.instances.at(r.instance);
    return "";
}

} // namespace

// Each design controls its register with r and also names r as the global reset, by a cell or by a
// constraint. The writer is then expected to use the global reset in place of the register's own
// control.
TEST_F(WriteEdif, GlobalResetTakesOverTheInit)
{
    const char *xilinx = ".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 4 r\n"
                         ".subckt startup s1 gsr=-r\n.end\n";
    std::string text = edif_of(xilinx, 33, 40, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    // The flip-flop keeps its reset value as a property; its clear is tied
    // off and the reset net goes to the STARTUP cell alone.
    EXPECT_NE(text.find("(property INIT (string \"R\"))"), std::string::npos) << text;
    const edif_cell_t &top = n.cells.at("top");
    const std::vector<edif_ref_t> *r = net_with(top, "r", "");
    ASSERT_TRUE(r);
    // On the net of r, the port itself and the startup instance are the two kinds of reference
    // allowed.
    for (const edif_ref_t &ref : *r)
        EXPECT_TRUE(ref.instance.empty() || ref.instance == "s1") << text;
    // The clear pin is still connected, but to the ground cell, so it stays inactive.
    EXPECT_EQ(instance_on(top, net_with(top, "CLR", "q"), "GROUND"), "GND") << text;

    // Family 50 has the pin gr and no property.
    std::string gr = edif_of(".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 5 r\n"
                             ".subckt startup s1 gr=-r\n.end\n",
                             33, 50, 0);
    EXPECT_EQ(gr.find("INIT"), std::string::npos) << gr;
    EXPECT_EQ(gr.find("(portRef PRE"), std::string::npos) << gr;

    // Lucent: the cell gsr; the flip-flop takes its global-reset form.
    std::string lucent = edif_of(".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 4 r\n"
                                 ".subckt gsr g1 gsr=-r\n.end\n",
                                 35, 0, 0);
    edif_netlist_t l = read_edif(lucent);
    ASSERT_TRUE(l.errors.empty()) << l.errors[0];
    EXPECT_EQ(l.cells.at("top").instances.at("q"), "FD1S3AX") << lucent;
    // A "$gsr" constraint names the net when no cell does.
    constraint_t gsr{const_cast<char *>("$gsr"), const_cast<char *>("r"), 1, nullptr};
    std::string named = edif_of(".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 4 r\n.end\n", 33, 40, 0,
                                &gsr);
    EXPECT_NE(named.find("(property INIT (string \"R\"))"), std::string::npos) << named;
}

TEST_F(WriteEdif, KeepLatches)
{
    // Fed by a port: kept as the keep buffer. Fed by logic: gone, the
    // logic drives its loads directly.
    const char *design = ".model top\n.inputs a b\n.outputs y z\n.latch a y ke NIL 2\n"
                         ".names a b t\n11 1\n.latch t z ke NIL 2\n.end\n";
    for (int code : {33, 35, 29}) {
        SCOPED_TRACE(code);
        std::string text = edif_of(design, code, 40, 0);
        edif_netlist_t n = read_edif(text);
        ASSERT_TRUE(n.errors.empty()) << n.errors[0];
        vendor_library_t lib = *vendor_library_default(code);
        if (code == 33)
            vendor_library_set_xilinx_family(&lib, 40);
        // The latch of y is fed by port a and that of z by the AND t, so one keep buffer is
        // expected to survive where the library has one.
        int keeps = 0;
        for (auto &[inst, cell] : n.cells.at("top").instances) {
            const register_cell_row_t *row = vendor_find_register_cell(&lib, cell.c_str());
            if (row != nullptr && row->synch_type == LATCH_KEEP)
                keeps++;
        }
        // Lucent's library has no keep buffer.
        EXPECT_EQ(keeps, code == 35 ? 0 : 1) << text;
        for (int m = 0; m < 4; m++) {
            std::map<std::string, int> in{{"a", m & 1}, {"b", (m >> 1) & 1}};
            auto got = evaluate_edif(n, &lib, in);
            EXPECT_EQ(got["y"], m & 1) << text;
            EXPECT_EQ(got["z"], m == 3 ? 1 : 0) << text;
        }
    }
}

// The clock_buffers argument is the limit: 1 in the first two calls and, by default, 0 in the
// third.
TEST_F(WriteEdif, ClockBuffers)
{
    const char *design = ".model top\n.inputs d clk x\n.outputs q y\n.latch d q re clk 2\n"
                         ".names x d y\n11 1\n.end\n";
    // Automatic choice: the clock, not the input that feeds logic.
    std::string text = edif_of(design, 33, 40, 1, nullptr, 0, 1);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    EXPECT_EQ(n.cells.at("top").instances.at("clk_ibuf"), "BUFG") << text;
    EXPECT_EQ(n.cells.at("top").instances.at("x_ibuf"), "IBUF") << text;
    // A "$bufg" constraint at the limit: no automatic ranking at all.
    constraint_t bufg{const_cast<char *>("$bufg"), const_cast<char *>("x"), 1, nullptr};
    // x uses up the single buffer, so clk falls back to an ordinary IBUF.
    std::string forced = edif_of(design, 33, 40, 1, &bufg, 0, 1);
    edif_netlist_t f = read_edif(forced);
    ASSERT_TRUE(f.errors.empty()) << f.errors[0];
    EXPECT_EQ(f.cells.at("top").instances.at("x_ibuf"), "BUFG") << forced;
    EXPECT_EQ(f.cells.at("top").instances.at("clk_ibuf"), "IBUF") << forced;
    // No limit: no clock buffers.
    std::string none = edif_of(design, 33, 40, 1);
    EXPECT_EQ(none.find("BUFG"), std::string::npos);
}

TEST_F(WriteEdif, ActgenRequestFiles)
{
    // The directory is private to this run, because the request file gets a fixed name, u7.gen,
    // beside the output path. The netlist itself still goes through the temporary file in edif_of.
    char dir_template[] = "/tmp/tvactgenXXXXXX";
    ASSERT_TRUE(mkdtemp(dir_template));
    std::string dir = dir_template;
    std::string output = dir + "/top.edn";
    const char *design = ".model top\n.inputs clk en\n.outputs q<0> q<1>\n"
                         ".attrib LPMTYPE 1 LPM_COUNTER\n.attrib WIDTH 1 2\n.attrib DIRECTION 1 UP\n"
                         ".pmacro cnt u7 Clock=-clk Enable=-en Q0=+q<0> Q1=+q<1>\n.end\n";
    std::string text = edif_of(design, 30, 120, 0, nullptr, 0, 0, output.c_str());
    // Type, width and direction are taken from the attributes. The polarities go with the pins: 1
    // for the connected Enable, 2 on the CLR, LD and TCNT lines, for which the instance connects
    // no pin.
    EXPECT_EQ(read_text(dir + "/u7.gen"), "FAM:ACT3\nOUTFORMAT:EDIF\nLPMTYPE:LPM_COUNTER\nLPM_HINT:BCNT\nWIDTH:2\n"
                                          "DIRECTION:UP\nCLK_EDGE:RISE\nEN_POLARITY:1\nCLR_POLARITY:2\n"
                                          "LD_POLARITY:2\nTCNT_POLARITY:2\n")
        << text;
    std::remove((dir + "/u7.gen").c_str());
    rmdir(dir.c_str());
}

TEST_F(WriteEdif, ActgenFilesStayBesideTheNetlist)
{
    // A cell name taken from the design text names no other directory.
    char dir_template[] = "/tmp/tvactgenXXXXXX";
    ASSERT_TRUE(mkdtemp(dir_template));
    std::string parent = dir_template;
    // The output path lies one level below the temporary directory, so a file written under the
    // unchanged name ../evil would land in the parent, where the test can look for it.
    std::string dir = parent + "/out";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const char *design = ".model top\n.inputs a b\n.outputs s\n.attrib LPMTYPE 1 LPM_ADD_SUB\n"
                         ".pmacro ../evil dataa=-a datab=-b result=+s\n.end\n";
    edif_of(design, 30, 0, 0, nullptr, 0, 0, (dir + "/top.edn").c_str());
    // The macro has no instance name, so the file is named by the model and its pins dataa, datab
    // and result.
    EXPECT_TRUE(read_text(parent + "/evil_dataadatabresult.gen").empty());
    std::string listing;
    if (DIR *d = opendir(dir.c_str())) {
        // Listing and removing happen in one pass, which leaves the directory empty, as rmdir
        // requires. The two dot entries have to be skipped.
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            listing += name + "\n";
            std::remove((dir + "/" + name).c_str());
        }
        closedir(d);
    }
    EXPECT_NE(listing.find("evil_dataadatabresult.gen"), std::string::npos) << listing;
    rmdir(dir.c_str());
    rmdir(parent.c_str());
}

TEST_F(WriteEdif, XilinxLatchCells)
{
    const char *design = ".model top\n.inputs d g\n.outputs q\n.latch d q ah g 2\n.end\n";
    // Family 80 with pads: the input latch turns active-low on an inverted
    // gate, sits in the input block and reads the pad itself.
    std::string spartan = edif_of(design, 33, 80, 1);
    edif_netlist_t s = read_edif(spartan);
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    const edif_cell_t &top = s.cells.at("top");
    EXPECT_EQ(top.instances.at("q"), "ILDXI_1") << spartan;
    const std::vector<edif_ref_t> *d = net_with(top, "D", "q");
    ASSERT_TRUE(d);
    // Equal addresses mean the same net: the latch's D pin sits directly on the pad, with no IBUF
    // between.
    EXPECT_TRUE(net_with(top, "IPAD", "d_pad") == d) << spartan;
    EXPECT_EQ(instance_on(top, net_with(top, "G", "q"), "O"), "INV") << spartan;
    // Family 40 without pads: a RAM cell whose four address pins read 0.
    std::string ram = edif_of(design, 33, 40, 0);
    edif_netlist_t r = read_edif(ram);
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    const edif_cell_t &cell = r.cells.at("top");
    EXPECT_EQ(cell.instances.at("q"), "RAM16X1") << ram;
    // With the address held at 0 the RAM cell uses one and the same bit throughout, which lets it
    // act as a latch.
    for (const char *pin : {"A0", "A1", "A2", "A3"})
        EXPECT_EQ(instance_on(cell, net_with(cell, pin, "q"), "GROUND"), "GND") << pin << "\n" << ram;
    // The declaration of the RAM cell must list the address pins too, or the references from the
    // nets would name ports that do not exist.
    EXPECT_NE(ram.find("(port A3 (direction INPUT))"), std::string::npos);
}

TEST_F(WriteEdif, TristatePadBelowTheTop)
{
    // A submodel's tristate drives a top-level output: the pad is the
    // submodel's tristate, and the top output has no buffer of its own.
    const char *design = ".model top\n.inputs a e\n.outputs y\n.subckt drv u1 i=-a oe=-e o=+y\n.end\n"
                         ".model drv\n.inputs i oe\n.outputs o\n.latch i o th oe 2\n.end\n";
    for (const vendor_case &v : vendors) {
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            if (v.code == 31 || v.code == 30 || v.code == 37)
                continue; // no active-low tristate cells
            std::string text = edif_of(design, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            const edif_cell_t &top = n.cells.at("top");
            // The output is looked up at the pad instance for code 33 with pads and at the port
            // otherwise. Finding u1 on that same net means that no buffer was inserted between.
            const std::vector<edif_ref_t> *out = v.code == 33 && pads ? net_with(top, "OPAD", "y_pad")
                                                                    : net_with(top, "y", "");
            ASSERT_TRUE(out) << text;
            bool from_instance = false;
            for (const edif_ref_t &r : *out)
                if (r.instance == "u1")
                    from_instance = true;
            EXPECT_TRUE(from_instance) << text;
        }
    }
}

TEST_F(WriteEdif, PropertiesAndLineWrap)
{
    // At 790 characters the value is longer than the line limit by itself, so the property moves
    // to a line of its own and must still come out unbroken.
    std::string long_text(790, 'x');
    // The number after an attribute's name is its type: 1 for a string, 2 for an integer, 4 for a
    // boolean.
    std::string design = ".model top\n.inputs d clk\n.outputs q\n.attrib keep 4 0\n.attrib mark 4 1\n"
                         ".attrib note 1 " +
                         long_text + "\n.attrib size 2 12\n.latch d q re clk 2\n.end\n";
    std::string xilinx = edif_of(design, 33, 40, 0);
    ASSERT_TRUE(read_edif(xilinx).errors.empty());
    // Booleans: true as an empty string, false as an empty line; integers
    // as strings.
    EXPECT_NE(xilinx.find("(property mark (string \"\"))"), std::string::npos) << xilinx;
    EXPECT_EQ(xilinx.find("keep"), std::string::npos);
    // The false keep leaves its indentation of five blanks and nothing else.
    EXPECT_NE(xilinx.find("\n     \n"), std::string::npos) << xilinx;
    EXPECT_NE(xilinx.find("(property size (string \"12\"))"), std::string::npos);
    // A piece that would pass column 777 starts a line of its own.
    EXPECT_NE(xilinx.find("\n(property note (string \"" + long_text + "\"))"), std::string::npos);
    // Code 29 gets typed values where code 33 writes strings, so the false keep is visible here.
    std::string lattice = edif_of(design, 29, 0, 0);
    EXPECT_NE(lattice.find("(property keep (boolean false))"), std::string::npos) << lattice;
    EXPECT_NE(lattice.find("(property mark (boolean true))"), std::string::npos);
    EXPECT_NE(lattice.find("(property size (integer 12))"), std::string::npos);
}

// leaf is used by top directly and again inside mid, and top names mid first. Following the order
// of first use in top would put leaf after mid; it has to come out once, ahead of both parents.
TEST_F(WriteEdif, SharedSubmodelWrittenOnceBeforeItsParents)
{
    const char *design = ".model top\n.inputs a b\n.outputs y z\n"
                         ".subckt mid m1 i=-a o=+y\n.subckt leaf l1 i=-b o=+z\n.end\n"
                         ".model mid\n.inputs i\n.outputs o\n.subckt leaf l2 i=-i o=+o\n.end\n"
                         ".model leaf\n.inputs i\n.outputs o\n.names i o\n0 1\n.end\n";
    std::string text = edif_of(design, 29, 0, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    size_t leaf = text.find("(cell leaf ");
    ASSERT_NE(leaf, std::string::npos);
    EXPECT_EQ(text.find("(cell leaf ", leaf + 1), std::string::npos);
    EXPECT_LT(leaf, text.find("(cell mid "));
    EXPECT_LT(text.find("(cell mid "), text.find("(cell top "));
    vendor_library_t lib = *vendor_library_default(29);
    for (int m = 0; m < 4; m++) {
        // Both paths invert once: y is !a through mid and leaf, z is !b through leaf.
        auto got = evaluate_edif(n, &lib, {{"a", m & 1}, {"b", m >> 1}});
        EXPECT_EQ(got["y"], 1 - (m & 1));
        EXPECT_EQ(got["z"], 1 - (m >> 1));
    }
}

TEST_F(WriteEdif, NamesBeforeLegalisationAndDeterminism)
{
    const char *design = ".model top\n.inputs d clk\n.outputs q<0> y\n.loc top.vhd 7 q<0>\n.latch d q<0> re clk 2\n"
                         ".subckt ram8 m1 d<0>=-d q=+y\n.end\n";
    std::string first = edif_of(design, 29, 0, 0);
    ASSERT_TRUE(read_edif(first).errors.empty()) << read_edif(first).errors[0];
    // The latch and the black box's bus pin keep their VHDL names as renames.
    EXPECT_NE(first.find("(instance (rename q_0 \"q<0>\") (viewref view_1 (cellRef FD11))\n"
                         "     (property HDL_SOURCE (string \"top.vhd : 7\")))"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("(port (rename d_0 \"d<0>\") (direction INPUT))"), std::string::npos) << first;
    // The same design gives the same text, time stamp aside.
    std::string second = edif_of(design, 29, 0, 0);
    auto without_stamp = [](std::string s) {
        // Cuts from the stamp up to its closing parenthesis, which stays. The string is passed by
        // value, so the originals are untouched; a text without a stamp makes erase throw, which
        // fails the test.
        size_t at = s.find("(TimeStamp");
        return s.erase(at, s.find(')', at) - at);
    };
    EXPECT_EQ(without_stamp(first), without_stamp(second));
}

TEST_F(WriteEdif, InhibitedBuffers)
{
    const char *design = ".model top\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n";
    constraint_t inhibit{const_cast<char *>("$inhibit_buf"), const_cast<char *>("a"), 1, nullptr};
    std::string text = edif_of(design, 33, 40, 1, &inhibit);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    const edif_cell_t &top = n.cells.at("top");
    EXPECT_EQ(top.instances.count("a_ibuf"), 0u) << text;
    EXPECT_EQ(top.instances.at("b_ibuf"), "IBUF");
    // The pad feeds the gate itself.
    const std::vector<edif_ref_t> *pad = net_with(top, "IPAD", "a_pad");
    ASSERT_TRUE(pad);
    // The two references are the pad's own pin and the gate input.
    EXPECT_EQ(pad->size(), 2u) << text;
    vendor_library_t lib = *vendor_library_default(33);
    vendor_library_set_xilinx_family(&lib, 40);
    for (int m = 0; m < 4; m++)
        EXPECT_EQ(evaluate_edif(n, &lib, {{"a", m & 1}, {"b", m >> 1}})["y"], m == 3 ? 1 : 0) << text;
    // Altera keeps its buffers whatever the constraint says.
    std::string altera = edif_of(design, 31, 0, 1, &inhibit);
    EXPECT_TRUE(read_edif(altera).errors.empty());
}

TEST_F(WriteEdif, InvertedInputCells)
{
    // Lucent's cells invert their last inputs; beyond five inputs there are
    // none that invert, so a wide AND reads explicit inverters.
    const char *design = ".model top\n.inputs a b c d e f\n.outputs y w\n.names a b c y\n110 1\n"
                         ".names a b c d e f w\n111110 1\n.end\n";
    std::string text = edif_of(design, 35, 0, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    const edif_cell_t &top = n.cells.at("top");
    EXPECT_EQ(top.instances.at("y"), "AND3B1") << text;
    const std::vector<edif_ref_t> *c = net_with(top, "c", "");
    ASSERT_TRUE(c);
    bool last_pin = false;
    // c is the complemented input of y, and C is the last pin of the three-input cell.
    for (const edif_ref_t &r : *c)
        if (r.instance == "y" && r.pin == "C")
            last_pin = true;
    EXPECT_TRUE(last_pin) << text;
    EXPECT_EQ(top.instances.at("w"), "AND6") << text;
    const std::vector<edif_ref_t> *f = net_with(top, "f", "");
    ASSERT_TRUE(f);
    // Here instance_on is asked for an input pin: A on the net of f identifies the inverter that f
    // feeds, ahead of the AND6.
    EXPECT_EQ(instance_on(top, f, "A"), "INV") << text;
}

// p is driven by a & b and also read back through *p, which y inverts. The design has no tristate
// itself, so the writer is expected to add a TRI whose enable is fixed at 1.
TEST_F(WriteEdif, AlteraDrivesBidirectionalPortsThroughTristates)
{
    const char *design = ".model top\n.inputs *p a b\n.outputs p y\n.names a b p\n11 1\n.names *p y\n0 1\n.end\n";
    std::string text = edif_of(design, 31, 0, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    const edif_cell_t &top = n.cells.at("top");
    EXPECT_EQ(top.ports.at("p"), "INOUT");
    EXPECT_EQ(instance_on(top, net_with(top, "p", ""), "A_OUT"), "TRI") << text;
    // The enable is the constant-1 net.
    bool enabled = false;
    for (auto &net : top.nets)
        if (net.first == "VDD")
            for (const edif_ref_t &r : net.second)
                if (r.pin == "OE")
                    enabled = true;
    EXPECT_TRUE(enabled) << text;
}

TEST_F(WriteEdif, BidirectionalPortsOfSubmodels)
{
    // The submodel's port has two halves, the output p and the input *p, and the instance connects
    // both to the same top-level port x.
    const char *design = ".model top\n.inputs *x a e\n.outputs x y\n.subckt io u1 a=-a e=-e p=+x *p=-*x o=+y\n.end\n"
                         ".model io\n.inputs a e *p\n.outputs p o\n.latch a p tl e 2\n.names *p o\n1 1\n.end\n";
    for (const vendor_case &v : vendors) {
        if (v.code == 35 || v.code == 36 || v.code == 38)
            continue; // no active-high tristate pads
        for (int pads = 0; pads < 2; pads++) {
            SCOPED_TRACE("vendor " + std::to_string(v.code) + " family " + std::to_string(v.family) + " pads " +
                         std::to_string(pads));
            std::string text = edif_of(design, v.code, v.family, pads);
            edif_netlist_t n = read_edif(text);
            ASSERT_TRUE(n.errors.empty()) << n.errors[0] << "\n" << text;
            const edif_cell_t &io = n.cells.at("io");
            // Where the pad lies below and the library pads both halves of a
            // port together, the submodel keeps one bidirectional port;
            // otherwise its halves are two ports.
            if (io.ports.count("p__IN")) {
                // p__IN is the input half as a port of its own; p then keeps the output direction
                // alone.
                EXPECT_EQ(io.ports.at("p"), "OUTPUT");
                EXPECT_EQ(io.ports.at("p__IN"), "INPUT");
            } else {
                EXPECT_EQ(io.ports.at("p"), "INOUT") << text;
            }
            // For code 33 the split form is required, with and without pads.
            if (v.code == 33) {
                EXPECT_TRUE(io.ports.count("p__IN")) << text;
            }
        }
    }
}

// The reset is called r in top and rr in reg, so the writer has to follow the connection of u1 to
// see that the global reset covers the register inside.
TEST_F(WriteEdif, GlobalResetReachesIntoSubmodels)
{
    const char *design = ".model top\n.inputs d clk r\n.outputs q\n.subckt startup s1 gsr=-r\n"
                         ".subckt reg u1 dd=-d cc=-clk rr=-r qq=+q\n.end\n"
                         ".model reg\n.inputs dd cc rr\n.outputs qq\n.latch dd qq re cc 4 rr\n.end\n";
    std::string text = edif_of(design, 33, 42, 0);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    EXPECT_NE(text.find("(property INIT (string \"R\"))"), std::string::npos) << text;
    // The submodel's reset pin is no longer wired from the top.
    const edif_cell_t &top = n.cells.at("top");
    // All nets are searched, not just that of r, so tying the pin to a constant would fail as
    // well.
    for (auto &net : top.nets)
        for (const edif_ref_t &r : net.second)
            EXPECT_FALSE(r.instance == "u1" && r.pin == "rr") << text;
}

TEST_F(WriteEdif, QuicklogicFillsClockPadsWithResets)
{
    // One clock below a limit of two: the asynchronous reset takes the
    // second clock pad.
    const char *design = ".model top\n.inputs d clk rst\n.outputs q\n.latch d q re clk 4 rst\n.end\n";
    // The limit of two is used up by clk and rst, so d stays on an ordinary INPAD.
    std::string text = edif_of(design, 37, 0, 1, nullptr, 0, 2);
    edif_netlist_t n = read_edif(text);
    ASSERT_TRUE(n.errors.empty()) << n.errors[0];
    EXPECT_EQ(n.cells.at("top").instances.at("clk_ibuf"), "CKPAD") << text;
    EXPECT_EQ(n.cells.at("top").instances.at("rst_ibuf"), "CKPAD") << text;
    EXPECT_EQ(n.cells.at("top").instances.at("d_ibuf"), "INPAD") << text;
}
