// XNF writer: the fixed record forms, every net driven once and every read
// net driven or a port, and a read-back of the symbols evaluated against the
// source network's truth table; latch symbols by family and pads; the
// netlist phase writing a .xnf file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "run_program.h"
#include "network_eval.h"
#include "report/compile_exit.h"
#include "driver/options.h"
#include "driver/netlist.h"
#include "driver/scripts.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"

namespace {

// Sets up the state shared by the tests that call the BLIF reader, the writer and the netlist
// phase directly: these use process-wide globals, so each test starts and ends with a reset. The
// XnfCompile tests run the whole program instead and need no fixture. Both kinds mostly check
// through the same path: parse turns the XNF text into a netlist_t, ports_of finds its inputs and
// outputs, expect_connected looks for undriven nets, and read_back_table evaluates the symbols for
// every input combination and gives a text to compare with the expected table.
struct Xnf : ::testing::Test {
    void SetUp() override
    {
        compile_globals_reset();
        optimizer_init();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the optimizer is shut down while the globals are still as the
        // test left them, and only then are they reset for the next test.
        optimizer_end();
        compile_globals_reset();
    }
};

text_buffer_t *text_of(const std::string &blif)
{
    // The caller owns the buffer and must free it with text_buffer_free. getline strips the
    // newline, so a final line gives the same entry with or without one.
    text_buffer_t *text = text_buffer_new();
    std::istringstream in(blif);
    for (std::string line; std::getline(in, line);)
        text_buffer_append(text, line.c_str(), 1);
    return text;
}

blif_design_t *read_design(const std::string &blif)
{
    // The reader takes its text from the global blif_input_buffer and not from an argument. The
    // buffer is therefore installed before the call, then freed and the global cleared, so that no
    // later read can pick up a dangling pointer.
    blif_input_buffer = text_of(blif);
    read_set_file_name("top");
    blif_design_t *design = nullptr;
    int result = read_blif_hierarchy(nullptr, &design, 1, 1);
    text_buffer_free(blif_input_buffer);
    blif_input_buffer = nullptr;
    // A failed read is recorded but does not stop the caller, since an ASSERT cannot be used in a
    // function that returns a value. Callers must be ready for a null design; otherwise they own
    // it and release it with blif_design_free.
    EXPECT_EQ(result, 1) << blif;
    return design;
}

constraint_t *constraint(const char *name, const char *value, int per_port, constraint_t *next)
{
    // calloc leaves the fields not set here at zero. The node goes in front of next, so a list
    // built by repeated calls is in reverse order of the calls. Name and value are separate heap
    // copies, which free_constraints releases; a null name stays null and marks text that belongs
    // to no named port or setting.
    constraint_t *c = static_cast<constraint_t *>(std::calloc(1, sizeof(constraint_t)));
    c->name = name != nullptr ? dup_string(name) : nullptr;
    c->value = dup_string(value);
    c->per_port = per_port;
    c->next = next;
    return c;
}

void free_constraints(constraint_t *c)
{
    while (c != nullptr) {
        // The link has to be read before the node is freed. A null name needs no test, because
        // free accepts null.
        constraint_t *next = c->next;
        std::free(c->name);
        std::free(c->value);
        std::free(c);
        c = next;
    }
}

std::string write(const std::string &blif, int pads, int family, int limit = 0, constraint_t *constraints = nullptr)
{
    blif_design_t *design = read_design(blif);
    // An empty string makes the caller's text checks fail in the ordinary way and avoids passing a
    // null design to the writer.
    if (design == nullptr)
        return "";
    char *text = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&text, &size);
    EXPECT_EQ(write_xnf(fp, design, constraints, pads, family, limit), 1);
    // The stream must be closed before text and size are used: open_memstream only guarantees both
    // after a flush or close. The buffer then belongs to this function, which copies it by length
    // into out and frees it.
    std::fclose(fp);
    std::string out(text, size);
    std::free(text);
    blif_design_free(design);
    return out;
}

std::vector<std::string> split_fields(const std::string &line)
{
    // Splits at each comma and trims blanks but keeps empty fields, so positions stay fixed: "PIN,
    // I1, I, b, ,INV" gives PIN, I1, I, b, an empty field and INV. Quotes and parentheses are not
    // treated specially, which is why parse takes an equation from the raw line.
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field is added even when it is empty. An empty line thus gives one empty field, and
    // parse can look at f[0] without testing the size.
    f.push_back(cur);
    for (std::string &s : f) {
        size_t a = s.find_first_not_of(' ');
        size_t b = s.find_last_not_of(' ');
        // A field of blanks alone has no first non-blank character, and substr with npos as its
        // start would throw, so it is turned into an empty string here.
        s = a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    return f;
}

// One PIN record. dir is "I" for a pin that reads the net and "O" for one that drives it; inverted
// belongs to this pin's connection and says nothing about the net itself.
struct pin_t {
    std::string name, dir, net;
    bool inverted;
};
struct symbol_t {
    // eqn holds the text between the outer parentheses of EQN=(...) and stays empty for symbols
    // without one.
    std::string name, type, eqn;
    std::vector<pin_t> pins;
};

// The records of a netlist; SYM ... END blocks become symbols.
struct netlist_t {
    std::vector<symbol_t> symbols;
    std::vector<std::vector<std::string>> ext, sig;
    std::set<std::string> power;
    // Holds indices and not pointers, so the map stays valid when the symbols vector grows or the
    // netlist is copied.
    std::map<std::string, int> driver; // net -> symbol index
    // Parse errors are collected here and not reported by parse itself. A test has to pass them
    // on, through expect_connected or its own loop, or they go unnoticed.
    std::vector<std::string> problems;
};

netlist_t parse(const std::string &text)
{
    netlist_t n;
    std::istringstream in(text);
    // Points at the symbol whose PIN records are being read, null between END and the next SYM.
    // Adding a symbol can move the whole vector, so the pointer is taken afresh right after each
    // push_back and never kept across one.
    symbol_t *open = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f = split_fields(line);
        if (f[0] == "SYM") {
            n.symbols.push_back({f.size() > 1 ? f[1] : "", f.size() > 2 ? f[2] : "", "", {}});
            open = &n.symbols.back();
            // "EQN=(" is five characters long, so the equation starts at e + 5 and runs to the
            // last closing parenthesis of the line. From EQN=(I0*~I1+I2) this keeps I0*~I1+I2, the
            // form net_value splits up.
            size_t e = line.find("EQN=(");
            if (e != std::string::npos)
                open->eqn = line.substr(e + 5, line.rfind(')') - e - 5);
        } else if (f[0] == "PIN") {
            // A PIN outside a SYM block, or one with too few fields, would lead to a null pointer
            // or a read past the vector. It becomes a problem entry and parsing goes on with the
            // next line.
            if (open == nullptr || f.size() < 4) {
                n.problems.push_back("stray PIN: " + line);
                continue;
            }
            // The inversion mark is matched in the raw line with the exact spacing the writer
            // uses, a blank fourth field followed directly by INV. A change to that spacing would
            // make inverted pins read as plain ones.
            bool inverted = line.find(", ,INV") != std::string::npos;
            open->pins.push_back({f[1], f[2], f[3], inverted});
        } else if (f[0] == "END") {
            open = nullptr;
        } else if (f[0] == "EXT") {
            n.ext.push_back(f);
        } else if (f[0] == "SIG") {
            n.sig.push_back(f);
        } else if (f[0] == "PWR") {
            n.power.insert(f.size() > 2 ? f[2] : "");
        }
    }
    // Drivers are gathered in a second pass, when the symbols have their final indices. If two
    // output pins name the same net, the conflict is recorded and the later symbol replaces the
    // earlier one in the map.
    for (size_t i = 0; i < n.symbols.size(); i++)
        for (const pin_t &p : n.symbols[i].pins)
            if (p.dir == "O") {
                if (n.driver.count(p.net) != 0)
                    n.problems.push_back("net driven twice: " + p.net);
                n.driver[p.net] = static_cast<int>(i);
            }
    return n;
}

// Every net read by a pin is driven by a symbol, is a port, or is a power net
// with its PWR record.
void expect_connected(const netlist_t &n, const std::set<std::string> &ports)
{
    for (const std::string &p : n.problems)
        ADD_FAILURE() << p;
    for (const symbol_t &s : n.symbols)
        for (const pin_t &p : s.pins) {
            if (p.dir != "I")
                continue;
            // The supply nets have no driving symbol. net_value gives them their constants without
            // looking for a PWR record, so this is where a missing record shows up.
            if (p.net == "GND" || p.net == "VCC") {
                EXPECT_EQ(n.power.count(p.net), 1u) << "no PWR record for " << p.net;
                continue;
            }
            EXPECT_TRUE(n.driver.count(p.net) != 0 || ports.count(p.net) != 0)
                << "undriven net " << p.net << " read by " << s.name;
        }
}

// Declared ahead because the two functions call each other: a net's value comes from its driver's
// input pins, and a pin's value comes from its net.
int pin_value(const netlist_t &n, const pin_t &p, std::map<std::string, int> &values);

// Evaluates a net by walking back through its drivers until it meets a supply net or a net already
// in values. The caller puts the input values in the map first, and the results are added to it,
// so one map serves one input vector only. The logic must be free of loops, or a net on each loop
// must have a value beforehand; otherwise the recursion does not end.
int net_value(const netlist_t &n, const std::string &net, std::map<std::string, int> &values)
{
    if (net == "GND")
        return 0;
    if (net == "VCC")
        return 1;
    auto it = values.find(net);
    if (it != values.end())
        return it->second;
    auto d = n.driver.find(net);
    // A net without value or driver fails the test, and 0 is returned so that the evaluation can
    // finish and the remaining nets are still checked.
    if (d == n.driver.end()) {
        ADD_FAILURE() << "no value for net " << net;
        return 0;
    }
    const symbol_t &s = n.symbols[d->second];
    std::vector<int> in;
    std::map<std::string, int> by_pin;
    // Inputs are kept in two forms: in record order for the plain gates, and by pin name for
    // equations, whose literals name pins. An inversion on the pin is already applied in both.
    for (const pin_t &p : s.pins)
        if (p.dir == "I") {
            int v = pin_value(n, p, values);
            in.push_back(v);
            by_pin[p.name] = v;
        }
    int v = 0;
    const std::string &t = s.type;
    if (t == "BUF" || t == "IBUF" || t == "OBUF" || t == "BUFG")
        v = in.at(0);
    else if (t == "INV")
        v = !in.at(0);
    else if (t == "AND") {
        // The product starts at 1 and the sum for OR starts at the 0 that v already holds, so both
        // work for any number of inputs. XOR and XNOR take exactly the first two.
        v = 1;
        for (int x : in)
            v &= x;
    } else if (t == "OR") {
        for (int x : in)
            v |= x;
    } else if (t == "XOR")
        v = in.at(0) ^ in.at(1);
    else if (t == "XNOR")
        v = !(in.at(0) ^ in.at(1));
    else if (t == "EQN") {
        // An equation is a sum of products: '+' separates the terms, '*' the literals, and '~'
        // complements one literal. With I0 = 1 and I1 = 0 the term I0*~I1 gives 1 & !0 = 1, and
        // the loop stops, since one true term settles the sum. A literal that names no input pin
        // makes at() throw.
        std::istringstream terms(s.eqn);
        for (std::string term; std::getline(terms, term, '+') && !v;) {
            int product = 1;
            std::istringstream lits(term);
            for (std::string lit; std::getline(lits, lit, '*');) {
                bool neg = lit[0] == '~';
                int x = by_pin.at(lit.substr(neg ? 1 : 0));
                product &= neg ? !x : x;
            }
            v = product;
        }
    } else {
        ADD_FAILURE() << "cannot evaluate symbol " << s.name << " of type " << t;
    }
    // Storing the result means a net with several readers is evaluated once per vector. An unknown
    // symbol type is stored as 0 too, so it is reported once and not for each reader.
    values[net] = v;
    return v;
}

int pin_value(const netlist_t &n, const pin_t &p, std::map<std::string, int> &values)
{
    // The inversion is applied to the value read and never stored, so other pins on the same net
    // still see the net's own value.
    int v = net_value(n, p.net, values);
    return p.inverted ? !v : v;
}

// The truth table of the netlist's outputs in the layout of tv_eval's.
std::string read_back_table(const netlist_t &n, const std::vector<std::string> &inputs,
                            const std::vector<std::string> &outputs)
{
    std::string text = "inputs:";
    for (const std::string &i : inputs)
        text += " " + i;
    text += "\noutputs:";
    for (const std::string &o : outputs)
        text += " " + o;
    text += "\n";
    // Runs through all input combinations, so the work doubles with each input, and the shift
    // needs fewer than 32 of them. The callers here have at most seven.
    for (uint32_t m = 0; m < (1u << inputs.size()); m++) {
        // A new map for each row is essential: values also keeps the results of internal nets,
        // which would be wrong for the next combination.
        std::map<std::string, int> values;
        std::string line;
        for (size_t i = 0; i < inputs.size(); i++) {
            // The first input is the highest bit of m, so the rows come in counting order. With
            // inputs a to e, m = 16 sets a to 1 and the other four to 0, and the row begins with
            // 10000.
            int bit = (m >> (inputs.size() - 1 - i)) & 1;
            values[inputs[i]] = bit;
            line += char('0' + bit);
        }
        line += ' ';
        for (const std::string &o : outputs)
            line += char('0' + net_value(n, o, values));
        text += line + "\n";
    }
    return text;
}

// Ports of a netlist: SIG records without pads, EXT records with them.
void ports_of(const netlist_t &n, int pads, std::vector<std::string> *inputs, std::vector<std::string> *outputs)
{
    if (pads) {
        // Field 1 of an EXT record is the port and field 2 its direction. Anything other than "I"
        // counts as an output here, including the "B" of a bidirectional port.
        for (auto &e : n.ext)
            (e[2] == "I" ? inputs : outputs)->push_back(e[1]);
    } else {
        // Without pads the inputs are the nets read but driven by nothing.
        std::set<std::string> in;
        for (const symbol_t &s : n.symbols)
            for (const pin_t &p : s.pins)
                if (p.dir == "I" && n.driver.count(p.net) == 0 && p.net != "GND" && p.net != "VCC")
                    in.insert(p.net);
        // A SIG record carries no direction, so a port counts as an input only if some pin reads
        // it and no symbol drives it. An input that nothing reads therefore ends up among the
        // outputs, which callers must allow for.
        for (auto &s : n.sig) {
            if (in.count(s[1]) != 0)
                inputs->push_back(s[1]);
            else
                outputs->push_back(s[1]);
        }
    }
    // Sorting makes the result independent of the record order, so it can be compared with the
    // expected tables. The order is by byte, so capitals come before small letters. The names are
    // appended, so the caller's vectors should be empty at the start.
    std::sort(inputs->begin(), inputs->end());
    std::sort(outputs->begin(), outputs->end());
}

// RecordFormsAndReadBack lists these ports by name, so a port added or renamed here must be
// changed there as well. The cover of u has no inputs and a single 1 row, which makes it constant
// 1; that is why the test can demand a PWR record for VCC in each netlist.
const char *combinational = ".model comb\n.inputs a b c d e\n.outputs w x y z v u\n"
                            ".names a b w\n10 1\n"                // AND with a complemented input
                            ".names a c x\n10 1\n01 1\n"          // XOR
                            ".names a b c d y\n11-- 1\n--11 1\n0-0- 1\n" // complex
                            ".names b e z\n1- 1\n-0 1\n"          // OR
                            ".names a v\n1 1\n"                   // an output straight from an input
                            ".names u\n1\n"                       // a constant output
                            ".end\n";

// Compiles the fixture tests/data/xnf/<fixture> as <stem>.vhd in dir for XNF
// with the options; the netlist is <stem>.xnf there.
run_result_t compile_xnf_fixture(const temp_dir_t &dir, const std::string &fixture, const std::string &stem,
                                 const std::vector<std::string> &options)
{
    // The fixture is copied into the temporary directory and compiled from there by its bare name,
    // so the netlist lands beside it and goes away with the directory. The stem may differ from
    // the fixture's name, which lets one directory hold several compiles.
    write_file(dir.file(stem + ".vhd"), read_file(std::string(TV_TEST_DATA) + "/xnf/" + fixture));
    std::vector<std::string> args = {"-f", "xnf"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(stem + ".vhd");
    return run_tvvhdl(args, dir.path);
}

// Record forms and the read-back, per family and with and without pads.
TEST_F(Xnf, RecordFormsAndReadBack)
{
    network_t *source = tv_eval::read_blif_string(combinational, "comb.blif");
    read_set_file_name(nullptr);
    ASSERT_NE(source, nullptr);
    // The expected table comes from the source network through a separate evaluator, before any
    // XNF is written. It is plain text, so the network can be freed at once and the same table
    // serves all ten combinations of family and pads.
    std::string expected = tv_eval::truth_table(source);
    network_free(source);
    for (int family : {20, 30, 40, 50, 70}) {
        for (int pads : {0, 1}) {
            SCOPED_TRACE("family " + std::to_string(family) + " pads " + std::to_string(pads));
            std::string text = write(combinational, pads, family);
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string l; std::getline(in, l);)
                lines.push_back(l);
            // The checks below index the first two lines and the last one, so a shorter text has
            // to end the test here.
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[0], "LCANET, 5");
            EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(PROG, Tarnvel, 3\.1\.0 , "comb at \d+:\d\d on \d+/\d+/\d{4}")")))
                << lines[1];
            EXPECT_EQ(lines.back(), "EOF");
            // Symbols other than equations must end with the library version. That suffix is 14
            // characters long, and the length test keeps the subtraction from wrapping round on a
            // shorter line.
            for (const std::string &l : lines)
                if (l.rfind("SYM, ", 0) == 0 && l.find(", EQN, EQN=(") == std::string::npos) {
                    EXPECT_TRUE(l.size() >= 14 && l.compare(l.size() - 14, 14, ", LIBVER=2.0.0") == 0) << l;
                }
            netlist_t n = parse(text);
            std::vector<std::string> inputs, outputs;
            ports_of(n, pads, &inputs, &outputs);
            EXPECT_EQ(inputs, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
            EXPECT_EQ(outputs, (std::vector<std::string>{"u", "v", "w", "x", "y", "z"}));
            // Only the inputs are passed as ports, so an output port that is read inside the
            // netlist still needs a symbol that drives it.
            std::set<std::string> ports(inputs.begin(), inputs.end());
            expect_connected(n, ports);
            if (pads) {
                for (const std::string &o : outputs) {
                    EXPECT_NE(n.driver.count(o), 0u) << "output port " << o << " has no buffer";
                }
            }
            EXPECT_EQ(read_back_table(n, inputs, outputs), expected) << text;
            // Constants are BUF symbols from GND/VCC in family 70 only.
            bool vcc_sym = text.find("PIN, I, I, VCC,") != std::string::npos;
            if (family == 70) {
                EXPECT_TRUE(vcc_sym) << text;
            }
            EXPECT_NE(text.find("PWR, 1, VCC\n"), std::string::npos) << text;
        }
    }
}

// The example of the format: an AND of a and not b into a flip-flop with an
// asynchronous clear in family 40.
TEST_F(Xnf, FlipFlopWithClear)
{
    std::string text = write(".model top\n.inputs a b clk rst\n.outputs q\n.names a b g1\n10 1\n"
                             ".latch g1 q re clk 4 rst\n.end\n",
                             0, 40);
    // The search covers the block from SYM to END, so the order of the pins and the trailing
    // commas are checked too. The row "10 1" asks for a = 1 and b = 0, which is why the pin for b
    // carries the INV.
    EXPECT_NE(text.find("SYM, g1, AND, LIBVER=2.0.0\nPIN, I0, I, a,\nPIN, I1, I, b, ,INV\nPIN, O, O, g1,\nEND\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("SYM, q, DFF, INIT=R, LIBVER=2.0.0\nPIN, C, I, clk,\nPIN, D, I, g1,\nPIN, CLR, I, rst,\n"
                        "PIN, Q, O, q,\nEND\n"),
              std::string::npos)
        << text;
}

// Latch symbols by family, global reset and pads.
TEST_F(Xnf, LatchSymbols)
{
    // One latch form: the BLIF text, the arguments for write, and the pieces of text that must or
    // must not occur. An entry in present that begins with "re:" is a regular expression, for
    // places where the writer makes up a net name; entries in absent are plain text.
    struct Case {
        const char *what;
        std::string blif;
        int pads, family, limit;
        std::vector<std::pair<const char *, const char *>> constraints;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"family 50 global reset writes no INIT",
         ".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 4 r\n.end\n", 0, 50, 0, {{"$gsr", "r"}},
         {"SYM, q, DFF, LIBVER=2.0.0\n"}, {"INIT=", "PIN, CLR"}},
        {"family 40 global reset: INIT and no clear pin",
         ".model top\n.inputs d clk r\n.outputs q\n.latch d q re clk 4 r\n.end\n", 0, 40, 0, {{"$gsr", "r"}},
         {"SYM, q, DFF, INIT=R, LIBVER=2.0.0\n"}, {"PIN, CLR"}},
        {"the STARTUP gsr pin names the global reset",
         ".model top\n.inputs d clk r\n.outputs q\n.macro startup s0 gsr=-r\n.latch d q re clk 4 r\n.end\n", 0, 40, 0,
         {}, {"SYM, q, DFF, INIT=R, LIBVER=2.0.0\n", "SYM, s0 ,startup, LIBVER=2.0.0\n"}, {"PIN, CLR"}},
        {"a LogiBlox async_ctrl on the global reset is left unconnected",
         ".model top\n.inputs d clk r\n.outputs q s\n.macro startup s0 gsr=-r\n"
         ".pmacro cnt u1 async_ctrl=-r clock=-clk Q<0>=+s\n.latch d q re clk 4 r\n.end\n",
         0, 40, 0, {}, {"SYM, u1 ,cnt, DEF=BLOX, LIBVER=2.0.0\n"}, {"PIN, async_ctrl"}},
        {"falling edge inverts the clock",
         ".model top\n.inputs d clk\n.outputs q\n.latch d q fe clk 2\n.end\n", 0, 40, 0, {},
         {"PIN, C, I, clk, ,INV\n"}, {}},
        {"input flip-flop takes the pad",
         ".model top\n.inputs d clk\n.outputs q\n.names q n\n0 1\n.latch d q re clk 2\n.end\n", 1, 40, 0, {},
         {", INFF", "PIN, D, I, d\n", "EXT, d, I, "}, {"PIN, I, I, d,\n"}},
        {"an input also feeding logic keeps its IBUF",
         ".model top\n.inputs d clk e\n.outputs q y\n.names d e y\n11 1\n.latch d q re clk 2\n.end\n", 1, 40, 0, {},
         {", INFF", "PIN, I, I, d,\n"}, {}},
        {"$bufg adds a BUFG beyond the limit",
         ".model top\n.inputs d clk k2\n.outputs q p\n.latch d q re clk 2\n.latch q p re k2 2\n.end\n", 1, 40, 1,
         {{"$bufg", "k2"}}, {"PIN, I, I, clk,\n", "PIN, I, I, k2,\n", ", BUFG"}, {}},
        {"one clock buffer goes to the clock of the most flip-flops, each counted",
         ".model top\n.inputs d clk k2\n.outputs q1 q2 q3 p1 p2\n.latch d p1 re k2 2\n.latch p1 p2 re k2 2\n"
         ".latch d q1 re clk 2\n.latch q1 q2 re clk 2\n.latch q2 q3 re clk 2\n.end\n",
         1, 40, 1, {}, {"re:, BUFG, LIBVER=2.0.0\nPIN, I, I, clk,\n"}, {"BUFG, LIBVER=2.0.0\nPIN, I, I, k2,"}},
        {"tl internal tristate gets an INV on T",
         ".model top\n.inputs d en e\n.outputs y\n.names t e y\n11 1\n.latch d t tl en 2\n.end\n", 0, 40, 0, {},
         {", TBUF", ", INV, LIBVER=2.0.0\nPIN, I, I, en\n"}, {}},
        {"tl output tristate inverts T",
         ".model top\n.inputs d en\n.outputs y\n.latch d y tl en 2\n.end\n", 1, 40, 0, {},
         {", OBUFT", "re:PIN, T, I, [^,\n]+, ,INV\n"}, {}},
        {"level latch in family 40 is a RAM", ".model top\n.inputs d g\n.outputs q\n.latch d q ah g 2\n.end\n", 0,
         40, 0, {}, {", RAM, LIBVER=2.0.0\n", "PIN, A3, I, GND\n", "PWR, 0, GND\n"}, {}},
        {"level latch in family 50 is a DLAT", ".model top\n.inputs d g\n.outputs q\n.latch d q al g 2\n.end\n", 0,
         50, 0, {}, {"SYM, q, DLAT, LIBVER=2.0.0\nPIN, G, I, g, ,INV\n"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        constraint_t *list = nullptr;
        for (auto &k : c.constraints)
            list = constraint(k.first, k.second, 1, list);
        std::string text = write(c.blif, c.pads, c.family, c.limit, list);
        // The list can go as soon as write returns, because the netlist is already a string of its
        // own.
        free_constraints(list);
        for (const std::string &p : c.present) {
            // rfind with position 0 tests the prefix only, and substr(3) then removes it.
            if (p.rfind("re:", 0) == 0)
                EXPECT_TRUE(std::regex_search(text, std::regex(p.substr(3)))) << p << "\n" << text;
            else
                EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
        }
        for (const std::string &a : c.absent)
            EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << text;
        // A latch cannot be evaluated by net_value, so these cases have no read-back. Parsing
        // still catches a net with two drivers or a PIN outside a block.
        netlist_t n = parse(text);
        for (const std::string &p : n.problems)
            ADD_FAILURE() << p;
    }
}

// Level latches from gates in family 30: the four gates hold the value and
// follow the data while the gate is open (simulated over a few steps).
TEST_F(Xnf, GateBuiltLatchHoldsAndFollows)
{
    std::string text = write(".model top\n.inputs d g\n.outputs q\n.latch d q ah g 2\n.end\n", 0, 30);
    netlist_t n = parse(text);
    // The count comes first because operator[] on a missing net would insert index 0, and the test
    // would go on with an unrelated symbol.
    int q_symbol = n.driver.count("q") ? n.driver["q"] : -1;
    ASSERT_GE(q_symbol, 0) << text;
    // Iterate the loop to a fixed point from q = 0 for each step's inputs.
    int q = 0;
    // The steps depend on their order, since q carries over from one to the next. The second
    // closes the gate with d = 0 and must keep the 1; the third opens it and takes the 0; the
    // fourth closes it with d = 1 and must keep the 0.
    struct Step {
        int d, g, q;
    } steps[] = {{1, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    for (const Step &s : steps) {
        for (int iter = 0; iter < 6; iter++) {
            // The loop is broken at q: its current value feeds the gates.
            std::map<std::string, int> values = {{"d", s.d}, {"g", s.g}, {"q", q}};
            const symbol_t &sym = n.symbols[q_symbol];
            int v = 0;
            for (const pin_t &p : sym.pins)
                if (p.dir == "I") {
                    // Each pin gets its own copy of the map, so nets worked out for one pin do not
                    // mix with the starting values. The symbol that drives q is evaluated by hand
                    // as an OR of its input pins.
                    std::map<std::string, int> inner = values;
                    v |= pin_value(n, p, inner);
                }
            q = v;
        }
        EXPECT_EQ(q, s.q) << "d " << s.d << " g " << s.g;
    }
}

// The netlist phase of a LUT family writes the file: LUT-mapped (every gate
// within four inputs) and complete.
TEST_F(Xnf, NetlistPhaseWritesTheFile)
{
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/tv_xnf_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string path = dir + "/design.xnf";
    // The phase runs in a child process, so the globals it changes, and an early end of the
    // compile, leave the test process untouched. Parent and child share only the path of the
    // output file.
    pid_t pid = fork();
    if (pid == 0) {
        int code = 0;
        try {
            // Static storage starts out as zeros, so a field that the defaults do not set still
            // has a definite value.
            static compile_options_t options;
            compile_options_defaults(&options);
            options.output_kind = OUTPUT_XNF;
            options.output_file = dup_string(path.c_str());
            options.part_family = 40;
            options.io_buffers = 1;
            // No command line is parsed here, so the globals are set by hand as well as the
            // options structure. The output kind is needed in both places.
            output_kind = OUTPUT_XNF;
            optimize_level = 2;
            lut_mode = 800;
            skip_tristate_check = 1;
            // The function has six inputs, more than a four-input table can take, so the mapper
            // has to split it and the limit checked below is a real test.
            blif_design_t *design = read_design(".model top\n.inputs a b c d e f\n.outputs y\n"
                                                ".names a b c d e f y\n111111 1\n000000 1\n.end\n");
            map_and_write_netlist(design, &options, nullptr);
        } catch (const compile_exit_t &exit) {
            // Adding 10 keeps the code of an ended compile apart from the 0 of a normal finish,
            // even if the exit code itself is 0.
            code = 10 + exit.code;
        }
        // _exit skips the clean-up of the test framework copied by the fork, but it also skips
        // flushing the C streams, so that is done first.
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED is tested first because a child killed by a signal has no exit code to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    EXPECT_EQ(text.rfind("LCANET, 5\n", 0), 0u) << text;
    EXPECT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), "EOF\n");
    netlist_t n = parse(text);
    for (const symbol_t &sym : n.symbols) {
        int inputs = 0;
        for (const pin_t &p : sym.pins)
            inputs += p.dir == "I";
        EXPECT_LE(inputs, 4) << sym.name;
    }
    std::vector<std::string> inputs, outputs;
    // io_buffers was set to 1 for the child, so the ports are found in the EXT records.
    ports_of(n, 1, &inputs, &outputs);
    std::string table = read_back_table(n, inputs, outputs);
    network_t *source = tv_eval::read_blif_string(".model top\n.inputs a b c d e f\n.outputs y\n"
                                                  ".names a b c d e f y\n111111 1\n000000 1\n.end\n",
                                                  "top");
    read_set_file_name(nullptr);
    EXPECT_EQ(table, tv_eval::truth_table(source)) << text;
    network_free(source);
    remove_tree(dir);
}

// Macro instances: LogiBlox buses become BUS_DEF and ELEMENT records and the
// instance pins name the buses; plain macros name their nets.
TEST_F(Xnf, MacroSymbols)
{
    const std::string blif = ".model top\n.inputs a0 a1 b0 b1\n.outputs s0 s1 c\n.names a0 x0\n1 1\n.names a1 x1\n1 1\n"
                             ".names b0 y0\n1 1\n.names b1 y1\n1 1\n"
                             ".pmacro add2 u1 A<0>=-x0 A<1>=-x1 B<1>=-y1 B<0>=-y0 S<0>=+s0 S<1>=+s1\n"
                             ".macro xx u2 I=-x0 O=+c\n.end\n";
    std::string text = write(blif, 0, 40);
    // A black box instantiated by a plain .subckt line is written like a macro.
    std::string with_subckt = write(".model top\n.inputs a1\n.outputs c2\n.names a1 x1\n1 1\n"
                                    ".subckt bb u3 I=-x1 O=+c2\n.end\n",
                                    0, 40);
    EXPECT_NE(with_subckt.find("SYM, u3 ,bb, LIBVER=2.0.0\nPIN, I, I, a1,\nPIN, O, O, c2,\nEND\n"), std::string::npos)
        << with_subckt;
    for (const char *p : {"SYM, A, BUS_DEF, DEF=BLOX, =BOUNDS=0:1, =ENCODING=UBIN, LIBVER=2.0.0\nPIN, XBLOX_BUS, I, A$$\nEND\n",
                          "SYM, A_0, ELEMENT, DEF=BLOX, =ELEM=0 , LIBVER=2.0.0\nPIN, XBLOX_BUS, I, A$$\nPIN, ELEM, I, a0,\n",
                          "SYM, A_1, ELEMENT, DEF=BLOX, =ELEM=1 , LIBVER=2.0.0\nPIN, XBLOX_BUS, I, A$$\nPIN, ELEM, I, a1,\n",
                          // A bus from its high bit down counts its elements down.
                          "SYM, B, BUS_DEF, DEF=BLOX, =BOUNDS=1:0,", "SYM, B_1, ELEMENT, DEF=BLOX, =ELEM=1 , LIBVER=2.0.0\n"
                                                                 "PIN, XBLOX_BUS, I, B$$\nPIN, ELEM, I, b1,\n",
                          "SYM, u1 ,add2, DEF=BLOX, LIBVER=2.0.0\nPIN, A, I, A$$,\nPIN, B, I, B$$,\nPIN, S, O, S$$,\nEND\n",
                          "SYM, u2 ,xx, LIBVER=2.0.0\nPIN, I, I, a0,\nPIN, O, O, c,\nEND\n"})
        EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
}

// Bidirectional ports, constraints and the family 70 forms.
TEST_F(Xnf, PortsConstraintsAndFamily70)
{
    // The bidirectional port appears twice in the BLIF: *io is the half that is read and io the
    // half that is driven. With pads the two must come out as one EXT record of direction B.
    const std::string bidir = ".model top\n.inputs a *io\n.outputs io y\n.names *io a io\n11 1\n.names *io y\n0 1\n.end\n";
    std::string with_pads = write(bidir, 1, 40);
    EXPECT_NE(with_pads.find("EXT, io, B, \n"), std::string::npos) << with_pads;
    EXPECT_NE(with_pads.find("PIN, I, I, io,\nEND\n"), std::string::npos) << with_pads; // the input half's IBUF
    EXPECT_NE(with_pads.find("PIN, O, O, io,\nEND\n"), std::string::npos) << with_pads; // the output half's OBUF
    EXPECT_EQ(with_pads.find("EXT, io, O"), std::string::npos) << with_pads;
    std::string without = write(bidir, 0, 40);
    EXPECT_NE(without.find("SIG, io,S\n"), std::string::npos) << without;

    // Three kinds of constraint in one list: $device becomes the PART record, a null name passes
    // its lines through with the blank one dropped, and a port name gives a LOC on that port with
    // the leading blanks of the value removed. The search further down also fixes their place,
    // straight after the PROG line and before the first symbol.
    constraint_t *list = constraint("$device", "4005epc84", 1, nullptr);
    list = constraint(nullptr, "FOO, 1\n\nBAR, 2", 1, list);
    list = constraint("a", "  P12", 0, list);
    std::string text = write(".model top\n.inputs a b\n.outputs y\n.names a b y\n11 1\n.end\n", 1, 40, 0, list);
    free_constraints(list);
    EXPECT_NE(text.find("\"\nPART, 4005epc84\nFOO, 1\nBAR, 2\nSYM, "), std::string::npos) << text;
    EXPECT_NE(text.find("EXT, a, I, , LOC=P12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("EXT, b, I, \n"), std::string::npos) << text;

    // Family 70 with pads: output buffers named by their ports, a level latch
    // as a flip-flop on a constant clock whose preset and clear do its work.
    std::string nine = write(".model top\n.inputs d g\n.outputs q\n.latch d q ah g 2\n.end\n", 1, 70);
    EXPECT_NE(nine.find("SYM, q, OBUF, LIBVER=2.0.0\n"), std::string::npos) << nine;
    EXPECT_NE(nine.find(", DFF, LIBVER=2.0.0\nPIN, C, I, GND,\nPIN, D, I, GND, \nPIN, PRE, I, "), std::string::npos)
        << nine;
    EXPECT_NE(nine.find("PWR, 0, GND\n"), std::string::npos) << nine;
}

// A flip-flop with preset and clear has no XNF symbol in the LUT families:
// message 480 ends the compile.
TEST_F(Xnf, PresetAndClearEndTheCompile)
{
    // EXPECT_EXIT runs the block in a child process, so the early end of the compile cannot
    // disturb later tests. The expected 11 is 10 plus exit code 1; if write returned normally, the
    // child would leave with 0 and the test would fail. The empty pattern accepts any error
    // output.
    EXPECT_EXIT(
        {
            int code = 0;
            try {
                write(".model top\n.inputs d clk s r\n.outputs q\n.latch d q re clk 6 s r\n.end\n", 0, 40);
            } catch (const compile_exit_t &exit) {
                code = 10 + exit.code;
            }
            std::fflush(nullptr);
            _exit(code);
        },
        ::testing::ExitedWithCode(11), "");
}

// Whole compiles to XNF: the program exits 0 and writes a netlist whose
// read-back computes what the VHDL says, per family, with and without pads.
TEST(XnfCompile, GatesReadBackAgainstTheSource)
{
    struct Case {
        std::vector<std::string> options;
        // Must agree with the options, because it tells ports_of which records to read: the set
        // with -h is the one without pads.
        int pads;
    } cases[] = {{{"-p", "4k"}, 1}, {{"-p", "3k"}, 1}, {{"-p", "5k", "-h"}, 0}, {{"-p", "4k", "-z", "3"}, 1},
                 {{"-p", "9k"}, 1}, {{"-p", "2k", "-z", "0"}, 1}};
    // These formulas restate what gates.vhd computes, so the two must change together. For m = 18
    // the inputs a to e are 1, 0, 0, 1, 0; a ^ e makes y 1, a and d cancel in z, and the row reads
    // "10010 10".
    std::string expected = "inputs: a b c d e\noutputs: y z\n";
    for (int m = 0; m < 32; m++) {
        int a = m >> 4 & 1, b = m >> 3 & 1, c = m >> 2 & 1, d = m >> 1 & 1, e = m & 1;
        int y = (a & b) | (c & !d) | (a ^ e);
        int z = a ^ b ^ c ^ d ^ e;
        expected += std::string{char('0' + a), char('0' + b), char('0' + c), char('0' + d), char('0' + e), ' ',
                                char('0' + y), char('0' + z), '\n'};
    }
    for (const Case &c : cases) {
        std::string trace;
        for (const std::string &o : c.options)
            trace += o + " ";
        SCOPED_TRACE(trace);
        // A new directory for each option set, so a netlist left by the previous compile cannot
        // pass for this one's.
        temp_dir_t dir;
        run_result_t r = compile_xnf_fixture(dir, "gates.vhd", "gates", c.options);
        EXPECT_EQ(r.status, 0) << r.all();
        ASSERT_TRUE(file_exists(dir.file("gates.xnf"))) << r.all();
        std::string text = read_file(dir.file("gates.xnf"));
        // The comparison stops before the time of day, which differs from run to run.
        EXPECT_EQ(text.rfind("LCANET, 5\nPROG, Tarnvel, 3.1.0 , \"gates at ", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 5), "\nEOF\n");
        netlist_t n = parse(text);
        std::vector<std::string> inputs, outputs;
        ports_of(n, c.pads, &inputs, &outputs);
        expect_connected(n, std::set<std::string>(inputs.begin(), inputs.end()));
        EXPECT_EQ(read_back_table(n, inputs, outputs), expected) << text;
    }
}

// A port or signal named like a supply net (XNF names ignore case) must not
// share the net of the PWR record: the port would read as a constant and the
// signal would short the supply.
TEST(XnfCompile, NamesOfTheSupplyNetsStayTheSupplys)
{
    struct Case {
        std::vector<std::string> options;
        int pads;
    } cases[] = {{{"-p", "4k"}, 1}, {{"-p", "4k", "-z", "0"}, 1}, {{"-p", "5k", "-h", "-z", "0"}, 0},
                 {{"-p", "9k"}, 1}};
    // The port named Vcc is expected under the name XX0Vcc, which sorts before a because capitals
    // come first. For m = 5, with Vcc = 1, a = 0 and b = 1, y is 0 and z is 0 ^ 1 = 1; with the
    // constants one and zero around them the row is "101 1010".
    std::string expected = "inputs: XX0Vcc a b\noutputs: one y z zero\n";
    for (int m = 0; m < 8; m++) {
        int vcc = m >> 2 & 1, a = m >> 1 & 1, b = m & 1;
        expected += std::string{char('0' + vcc), char('0' + a), char('0' + b), ' ', '1', char('0' + (vcc & a)),
                                char('0' + ((a & b) ^ vcc)), '0', '\n'};
    }
    // The names are compared without regard to case. The cast to unsigned char matters because
    // tolower is undefined for negative values other than EOF.
    auto folded = [](std::string s) {
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const Case &c : cases) {
        std::string trace;
        for (const std::string &o : c.options)
            trace += o + " ";
        SCOPED_TRACE(trace);
        temp_dir_t dir;
        run_result_t r = compile_xnf_fixture(dir, "supply_names.vhd", "sn", c.options);
        ASSERT_EQ(r.status, 0) << r.all();
        std::string text = read_file(dir.file("sn.xnf"));
        netlist_t n = parse(text);
        // Only the supply itself may go by its name.
        for (const symbol_t &s : n.symbols)
            for (const pin_t &p : s.pins)
                if (p.dir == "O") {
                    // Only driving pins are tested. Reading VCC or GND is the normal way to get a
                    // constant, while an output pin on such a net would short the supply.
                    EXPECT_TRUE(folded(p.net) != "vcc" && folded(p.net) != "gnd") << p.net << "\n" << text;
                }
        for (auto &e : n.ext)
            EXPECT_TRUE(folded(e[1]) != "vcc" && folded(e[1]) != "gnd") << e[1] << "\n" << text;
        for (auto &e : n.sig)
            EXPECT_TRUE(folded(e[1]) != "vcc" && folded(e[1]) != "gnd") << e[1] << "\n" << text;
        std::vector<std::string> inputs, outputs;
        ports_of(n, c.pads, &inputs, &outputs);
        expect_connected(n, std::set<std::string>(inputs.begin(), inputs.end()));
        EXPECT_EQ(read_back_table(n, inputs, outputs), expected) << text;

        // A register takes its signal's name unless that is a supply's.
        r = compile_xnf_fixture(dir, "supply_register.vhd", "sr", c.options);
        ASSERT_EQ(r.status, 0) << r.all();
        text = read_file(dir.file("sr.xnf"));
        n = parse(text);
        int flip_flops = 0;
        for (const symbol_t &s : n.symbols) {
            // Adds 1 for each DFF. The count must come to exactly one, so that the name check is
            // known to have covered a register and not an empty netlist.
            flip_flops += s.type == "DFF";
            for (const pin_t &p : s.pins)
                if (p.dir == "O") {
                    EXPECT_TRUE(folded(p.net) != "vcc" && folded(p.net) != "gnd") << p.net << "\n" << text;
                }
        }
        EXPECT_EQ(flip_flops, 1) << text;
        EXPECT_NE(n.power.count("VCC"), 0u) << text;
    }
}

// A string generic chooses generate branches by comparing its whole text:
// "fast" read backwards is "tsaf", which must not match it.
TEST(XnfCompile, StringGenericsChooseGenerateBranches)
{
    std::string source = read_file(std::string(TV_TEST_DATA) + "/static_values/string_generics.vhd");
    ASSERT_FALSE(source.empty());
    for (const char *mode : {"fast", "slow", "tsaf"}) {
        SCOPED_TRACE(mode);
        std::string text = source;
        // The generic's default is rewritten in the source text, and the pattern is nine
        // characters long, the count passed to replace. If the fixture were worded differently,
        // the ASSERT would stop the test before all three modes compiled the same text.
        size_t at = text.find(":= \"fast\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 9, std::string(":= \"") + mode + "\"");
        temp_dir_t dir;
        write_file(dir.file("sg.vhd"), text);
        run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", "sg.vhd"}, dir.path);
        ASSERT_EQ(r.status, 0) << r.all();
        netlist_t n = parse(read_file(dir.file("sg.xnf")));
        std::vector<std::string> inputs, outputs;
        ports_of(n, 1, &inputs, &outputs);
        std::string expected = "inputs: a b\noutputs: y z\n";
        // Each mode gives a different pair of outputs: "fast" has y = a & b and z = b, "slow" has
        // y = a | b and z = b, and "tsaf" has y = a | b and z = a. A comparison that took "tsaf"
        // for "fast" would show as an AND on y.
        bool fast = std::string(mode) == "fast", tsaf = std::string(mode) == "tsaf";
        for (int m = 0; m < 4; m++) {
            int a = m >> 1 & 1, b = m & 1;
            int y = fast ? (a & b) : (a | b), z = tsaf ? a : b;
            expected += std::string{char('0' + a), char('0' + b), ' ', char('0' + y), char('0' + z), '\n'};
        }
        EXPECT_EQ(read_back_table(n, inputs, outputs), expected);
    }
}

// Texts of 'image and 'value of enumeration literals, in constants and
// compared directly: each y(i) follows a when its text is the right one,
// and n is the length of "'1'" and "run_fast" together.
TEST(XnfCompile, ImagesOfLiterals)
{
    temp_dir_t dir;
    write_file(dir.file("ei.vhd"), read_file(std::string(TV_TEST_DATA) + "/static_values/enum_images.vhd"));
    run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", "ei.vhd"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.all();
    netlist_t n = parse(read_file(dir.file("ei.xnf")));
    for (int a = 0; a < 2; a++) {
        SCOPED_TRACE(a);
        // One map serves all the outputs for this value of a, since the input does not change
        // while they are read.
        std::map<std::string, int> values{{"a", a}};
        for (int i = 0; i < 8; i++)
            EXPECT_EQ(net_value(n, "y<" + std::to_string(i) + ">", values), a) << i;
        int length = 0;
        // Puts the number together from its bits, n<0> being the lowest. The texts have 3 and 8
        // characters, so the sum is 11, or 1011 in binary.
        for (int i = 0; i < 4; i++)
            length |= net_value(n, "n<" + std::to_string(i) + ">", values) << i;
        EXPECT_EQ(length, 11);
    }
}

// A flip-flop with an asynchronous reset and an enable compiled to XNF: a DFF
// record with its INIT, source line, enable and clear, the clock through a
// global buffer, every net connected.
TEST(XnfCompile, FlipFlopRecord)
{
    temp_dir_t dir;
    write_file(dir.file("ff.vhd"), read_file(std::string(TV_TEST_DATA) + "/xnf/ff.vhd"));
    run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", "ff.vhd"}, dir.path);
    EXPECT_EQ(r.status, 0) << r.all();
    std::string text = read_file(dir.file("ff.xnf"));
    // The net names are left open and the order of the pins is fixed. The record also holds the
    // line of the register in ff.vhd, so adding or removing lines above it in the fixture changes
    // the expected text.
    EXPECT_TRUE(std::regex_search(text, std::regex("SYM, q, DFF, INIT=R, =HDL_SOURCE=\"ff.vhd : 10\", LIBVER=2.0.0\n"
                                                   "PIN, C, I, [^,\n]+,\nPIN, CE, I, [^,\n]+,\n"
                                                   "PIN, D, I, [^,\n]+,\nPIN, CLR, I, [^,\n]+,\n"
                                                   "PIN, Q, O, [^,\n]+,\nEND\n")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(", BUFG, LIBVER=2.0.0\nPIN, I, I, clk,\n"))) << text;
    netlist_t n = parse(text);
    std::vector<std::string> inputs, outputs;
    ports_of(n, 1, &inputs, &outputs);
    EXPECT_EQ(inputs, (std::vector<std::string>{"clk", "d", "en", "rst"}));
    EXPECT_EQ(outputs, (std::vector<std::string>{"q"}));
    expect_connected(n, std::set<std::string>(inputs.begin(), inputs.end()));
}

// Random multi-level networks read back through their netlists.
std::string random_network(unsigned seed)
{
    // The output of mt19937 is fixed by the C++ standard, and the code takes remainders where a
    // library distribution could differ between platforms. A seed therefore gives the same network
    // everywhere, and a failure can be repeated from the seed in its trace.
    std::mt19937 rng(seed);
    std::vector<std::string> signals;
    std::string t = ".model r" + std::to_string(seed) + "\n.inputs";
    // Seven inputs keep the truth table at 128 rows. RandomNetworksReadBack relies on both the
    // count and the x prefix.
    for (int i = 0; i < 7; i++) {
        signals.push_back("x" + std::to_string(i));
        t += " " + signals.back();
    }
    std::string body, outputs;
    for (int k = 0; k < 12; k++) {
        int width = 1 + static_cast<int>(rng() % 6);
        std::vector<int> picks;
        // Draws again when a signal is already picked, so a node never reads the same signal
        // twice. The loop can always finish, because a node has at most six inputs and there are
        // at least seven signals.
        while (static_cast<int>(picks.size()) < width) {
            int p = static_cast<int>(rng() % signals.size());
            if (std::find(picks.begin(), picks.end(), p) == picks.end())
                picks.push_back(p);
        }
        std::string name = "n" + std::to_string(k);
        body += ".names";
        for (int p : picks)
            body += " " + signals[p];
        body += " " + name + "\n";
        // One to three rows, each position being 0, 1 or don't care. A row of dashes alone is
        // possible and makes the node constant 1, so constants get tested too.
        for (int c = 1 + static_cast<int>(rng() % 3); c > 0; c--) {
            std::string cube;
            for (int i = 0; i < width; i++)
                cube += "01-"[rng() % 3];
            body += cube + " 1\n";
        }
        // The node joins the list only after its own inputs are picked. It can thus be read by
        // later nodes but never by itself or an earlier one, which keeps the network free of
        // loops.
        signals.push_back(name);
        // Makes n2, n5, n8 and n11 outputs. The last node is always among them, so the deepest
        // logic is visible.
        if (k % 3 == 2 || k == 11)
            outputs += " " + name;
    }
    return t + "\n.outputs" + outputs + "\n" + body + ".end\n";
}

TEST_F(Xnf, RandomNetworksReadBack)
{
    for (unsigned seed = 1; seed <= 6; seed++) {
        std::string blif = random_network(seed);
        network_t *source = tv_eval::read_blif_string(blif, "r.blif");
        read_set_file_name(nullptr);
        ASSERT_NE(source, nullptr) << blif;
        std::string expected = tv_eval::truth_table(source);
        network_free(source);
        for (int family : {30, 40, 50, 70}) {
            for (int pads : {0, 1}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " family " + std::to_string(family) + " pads " +
                             std::to_string(pads));
                std::string text = write(blif, pads, family);
                netlist_t n = parse(text);
                std::vector<std::string> inputs, outputs;
                ports_of(n, pads, &inputs, &outputs);
                // Without pads an input that nothing reads looks like an
                // output; the source's inputs are x0 to x6.
                if (!pads) {
                    inputs.clear();
                    for (int i = 0; i < 7; i++)
                        inputs.push_back("x" + std::to_string(i));
                    outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                                 [](const std::string &o) { return o[0] == 'x'; }),
                                  outputs.end());
                }
                expect_connected(n, std::set<std::string>(inputs.begin(), inputs.end()));
                EXPECT_EQ(read_back_table(n, inputs, outputs), expected) << blif << text;
            }
        }
    }
}

} // namespace

namespace {

// LUT mapping of designs whose table count a good cover bounds: a 16-word
// ROM (every data bit a function of the four address bits: one table a bit),
// a 256-to-1 multiplexer (no more than 244 tables, what GHDL with Yosys
// needs) and a 32-bit barrel rotator (seven tables a bit at most; splitting
// alone took eleven). The transcript's table count stays within the bound
// and the netlist read back computes the design: every address of the ROM,
// fixed pseudo-random vectors for the others.
TEST(XnfCompile, LutMappingStaysWithinTableBounds)
{
    // Must match the contents of rom16.vhd, since the expected data bits are taken from here.
    static const int rom[16] = {0x3A, 0xC5, 0x7E, 0x01, 0x99, 0xF0, 0x2B, 0x64,
                                0xD7, 0x18, 0xAF, 0x53, 0xE2, 0x4C, 0xB6, 0x8D};
    // Spreads a number over the bit nets of a bus, bit 0 at index 0. A bus "a" of width 4 with
    // value 5 sets a<0> and a<2> to 1 and a<1> and a<3> to 0.
    auto bus = [](std::map<std::string, int> &v, const std::string &name, int width, uint64_t value) {
        for (int i = 0; i < width; i++)
            v[name + "<" + std::to_string(i) + ">"] = static_cast<int>((value >> i) & 1);
    };
    struct Case {
        const char *design;
        int max_tables;
        int vectors;
        // Fills the inputs of vector i and returns the expected outputs.
        std::function<std::map<std::string, int>(int, std::mt19937 &, std::map<std::string, int> &)> vector;
    } cases[] = {
        {"rom16", 8, 16,
         [&](int i, std::mt19937 &, std::map<std::string, int> &in) {
             bus(in, "a", 4, i);
             std::map<std::string, int> out;
             bus(out, "d", 8, rom[i]);
             return out;
         }},
        {"mux256", 244, 300,
         [&](int i, std::mt19937 &rng, std::map<std::string, int> &in) {
             std::vector<int> d(256);
             for (int &x : d)
                 x = static_cast<int>(rng() & 1);
             // The first 256 vectors go through each select value once, so every data input is
             // chosen at least once; the other 44 pick at random. The data bits are drawn anew
             // each time.
             int s = i < 256 ? i : static_cast<int>(rng() & 255);
             for (int j = 0; j < 256; j++)
                 in["d<" + std::to_string(j) + ">"] = d[j];
             bus(in, "s", 8, s);
             return std::map<std::string, int>{{"y", d[s]}};
         }},
        {"rotate32", 224, 200,
         [&](int i, std::mt19937 &rng, std::map<std::string, int> &in) {
             uint32_t a = static_cast<uint32_t>(rng());
             // With 200 vectors each of the 32 shift amounts comes up at least six times.
             int sh = i % 32;
             bus(in, "a", 32, a);
             bus(in, "sh", 5, sh);
             // A shift by 32 is undefined for a 32-bit value, so a rotation by 0 is handled
             // separately. Rotating 0x80000001 by 1 gives 2 from the left shift and 1 from the
             // right shift, together 3.
             uint32_t y = sh == 0 ? a : (a << sh) | (a >> (32 - sh));
             std::map<std::string, int> out;
             bus(out, "y", 32, y);
             return out;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.design);
        temp_dir_t dir;
        std::string file = std::string(c.design) + ".vhd";
        write_file(dir.file(file), read_file(std::string(TV_TEST_DATA) + "/xnf/" + file));
        run_result_t r = run_tvvhdl({"-f", "xnf", "-p", "4k", file}, dir.path);
        ASSERT_EQ(r.status, 0) << r.all();
        std::smatch count;
        // The transcript needs a variable of its own, because the match results point into the
        // string they were found in and are read after the search.
        std::string transcript = r.all();
        ASSERT_TRUE(std::regex_search(transcript, count, std::regex("area estimate = ([0-9]+) LUTs"))) << transcript;
        EXPECT_LE(std::stoi(count[1]), c.max_tables) << transcript;
        netlist_t n = parse(read_file(dir.file(std::string(c.design) + ".xnf")));
        // Seeded anew for each design, so its vectors do not depend on which cases run before it.
        std::mt19937 rng(7);
        for (int i = 0; i < c.vectors; i++) {
            std::map<std::string, int> in;
            // This call fills in as well as returning the expected outputs, so it has to come
            // before in is copied into values. The copy then collects the internal nets during the
            // evaluation, and the outputs of one vector share them.
            std::map<std::string, int> expected = c.vector(i, rng, in);
            std::map<std::string, int> values = in;
            for (auto &[name, bit] : expected)
                ASSERT_EQ(net_value(n, name, values), bit) << name << " of vector " << i;
        }
    }
}

} // namespace
