// BLIF models: flattening of instances, hierarchies and black boxes, and
// round trips of what the writer writes.
#include "blif_test_util.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using namespace blif_test;

namespace {

// Reads BLIF texts in which models instantiate one another and checks the resulting networks,
// error messages and rewritten text. Reading as a network inlines the instances, with inner nodes
// named after the instance, as in "u:t"; reading as a design keeps a table of models, each with a
// list of the places that call it. The round-trip helpers write a result, read it again and
// compare text, truth tables and latches. Whatever a read returns belongs to the test, which frees
// the network or the whole design.
std::string fixture(const char *name)
{
    // A file that cannot be opened gives an empty string, which then shows up as a failed read
    // status in the caller.
    std::ifstream in(std::string(TV_TEST_DATA) + "/io/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Outputs are keyed by "po:" plus the name. Indexing adds an empty entry for an unknown name, so a
// misspelt or lost output appears as a mismatch with an empty table.
std::string po_table(network_t *net, const char *po)
{
    return tables_of(net).outputs[std::string("po:") + po];
}

// Null means the design has no such model. That differs from a black box, which has an entry whose
// network is null.
blif_model_t *model_of(blif_design_t *d, const char *name)
{
    void *v = nullptr;
    if (!hash_table_lookup(d->models, name, &v))
        return nullptr;
    return static_cast<blif_model_t *>(v);
}

// Model b copies x to t and inverts t into y, so q is the complement of p. The caller stands
// before the model it uses, so the instance must be resolved after reading. In the instance line
// "-" marks an input of the instance and "+" an output.
const char *const caller_b = ".model a\n.inputs p\n.outputs q\n.subckt b u x=-p y=+q\n.end\n"
                             ".model b\n.inputs x\n.outputs y\n.names x t\n1 1\n.names t y\n0 1\n"
                             ".end\n";

} // namespace

TEST(BlifModels, FlattenInstance)
{
    read_result r = read_text(caller_b);
    ASSERT_EQ(r.status, 1) << r.errors;
    network_t *a = r.network;
    EXPECT_STREQ(network_name(a), "a");
    ASSERT_EQ(network_num_po(a), 1); // the PO made for "-p" is gone
    EXPECT_STREQ(network_get_po(a, 0)->name, "q");
    // The first character is for p = 0 and the second for p = 1, so "10" is an inverter.
    EXPECT_EQ(po_table(a, "q"), "10");
    node_t *t = network_find_node(a, "u:t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, INTERNAL);
    // q's node computes the complement of p's driver through u:t.
    node_t *q = network_get_po(a, 0)->fanin[0];
    EXPECT_EQ(node_function(q), NODE_INV);
    EXPECT_EQ(q->fanin[0], t);
    network_free(a);
}

TEST(BlifModels, HierarchyKeepsModels)
{
    // The zero asks for the instances to be kept instead of inlined.
    design_result r = read_design(caller_b, 0);
    ASSERT_EQ(r.status, 1) << r.errors;
    network_t *a = r.design->network;
    EXPECT_STREQ(network_name(a), "a");
    node_t *p = network_find_node(a, "p");
    node_t *q = network_find_node(a, "q");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    // The output made for "-p" takes over the name, so looking up "p" finds that output and not
    // the input declared on .inputs.
    EXPECT_EQ(p->type, PRIMARY_OUTPUT);
    blif_model_t *b = model_of(r.design, "b");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->network, nullptr);
    ASSERT_EQ(list_length(b->callers), 1);
    // The record of an instance hangs on the model being called; parent names the model that
    // contains the line.
    blif_subckt_t *s = static_cast<blif_subckt_t *>(b->callers->first->data);
    // Actuals, formals and directions run in parallel: entry i of each describes the same
    // connection, in the order of the line. Direction 0 is an input of the instance, 1 an output.
    ASSERT_EQ(array_n(s->actuals), 2);
    EXPECT_STREQ(s->formals[0], "x");
    EXPECT_STREQ(s->formals[1], "y");
    EXPECT_EQ(array_fetch(int, s->directions, 0), 0);
    EXPECT_EQ(array_fetch(int, s->directions, 1), 1);
    EXPECT_STREQ(s->instance_name, "u");
    EXPECT_STREQ(s->parent, "a");
    EXPECT_EQ(array_fetch(node_t *, s->actuals, 0), p);
    // q is on .outputs: its PO took the name, the "+" input drives it.
    node_t *qi = array_fetch(node_t *, s->actuals, 1);
    ASSERT_NE(qi, nullptr);
    EXPECT_EQ(qi->type, PRIMARY_INPUT);
    EXPECT_EQ(q->type, PRIMARY_OUTPUT);
    EXPECT_EQ(q->fanin[0], qi);
    blif_design_free(r.design);
}

TEST(BlifModels, BlackBoxes)
{
    // No model named box is defined, so the signs on the actuals are the only source of their
    // directions.
    const char *text = ".model top\n.inputs a\n.outputs z\n.subckt box k i=-a o=+w\n"
                       ".names w z\n0 1\n.end\n";
    design_result r = read_design(text, 1);
    ASSERT_EQ(r.status, 1) << r.errors;
    blif_model_t *box = model_of(r.design, "box");
    ASSERT_NE(box, nullptr);
    // A model that is used but never defined still gets an entry, with callers but no network.
    EXPECT_EQ(box->network, nullptr);
    ASSERT_EQ(list_length(box->callers), 1);
    blif_subckt_t *k = static_cast<blif_subckt_t *>(box->callers->first->data);
    EXPECT_STREQ(k->instance_name, "k");
    EXPECT_STREQ(k->parent, "top");
    node_t *w = array_fetch(node_t *, k->actuals, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type, PRIMARY_INPUT);
    ASSERT_NE(model_of(r.design, "top"), nullptr);
    // The table and the design point at the same network, so it is released through the design
    // alone.
    EXPECT_EQ(model_of(r.design, "top")->network, r.design->network);
    blif_design_free(r.design);

    // A flat network drops the instance; its "-" PO and "+" PI remain.
    read_result f = read_text(text);
    ASSERT_EQ(f.status, 1) << f.errors;
    node_t *pa = network_find_node(f.network, "a");
    node_t *pw = network_find_node(f.network, "w");
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pa->type, PRIMARY_OUTPUT);
    EXPECT_EQ(pw->type, PRIMARY_INPUT);
    network_free(f.network);
}

TEST(BlifModels, UnconnectedFormalsAndNames)
{
    // Only m of b's formals is connected. The names [9] and $k look like generated ones, and the
    // latch has its own name from .loc; each kind is treated differently when the instance is
    // inlined.
    const char *text = ".model a\n.inputs i\n.outputs o\n.subckt b u m=-i\n.names i o\n1 1\n.end\n"
                       ".model b\n.inputs m x\n.outputs y n\n.names m x [9]\n11 1\n"
                       ".names [9] $k\n0 1\n.names $k y\n1 1\n.names m n\n1 1\n"
                       ".loc f.vhd 3 r\n.latch m st re x 0\n.names st w\n1 1\n.end\n";
    read_result r = read_text(text);
    ASSERT_EQ(r.status, 1) << r.errors;
    network_t *a = r.network;
    // An input formal left unconnected becomes a primary input of the caller under the instance's
    // prefix, and an unconnected output formal becomes a primary output.
    node_t *ux = network_find_node(a, "u:x");
    ASSERT_NE(ux, nullptr);
    EXPECT_EQ(ux->type, PRIMARY_INPUT);
    node_t *uy = network_find_node(a, "u:y");
    ASSERT_NE(uy, nullptr);
    EXPECT_EQ(uy->type, PRIMARY_OUTPUT);
    // Names that look generated are not carried over with a prefix, unlike the ordinary name w
    // below.
    EXPECT_EQ(network_find_node(a, "u:[9]"), nullptr);
    EXPECT_EQ(network_find_node(a, "u:$k"), nullptr);
    EXPECT_NE(network_find_node(a, "u:w"), nullptr);
    ASSERT_EQ(list_length(a->latches), 1);
    latch_t *l = static_cast<latch_t *>(a->latches->first->data);
    // Latch names are joined to the instance with a slash, node names with a colon.
    EXPECT_STREQ(l->instance_name, "u/r");
    EXPECT_STREQ(l->source_file, "f.vhd");
    EXPECT_EQ(l->source_line, 3);
    EXPECT_EQ(l->synch_type, LATCH_RISING_EDGE);
    ASSERT_NE(l->control, nullptr);
    // The latch control is an output node of its own, so the clock signal itself is its fanin.
    EXPECT_EQ(l->control->fanin[0], ux);
    // u:y = not (i and u:x) through the generated nodes.
    truth_tables t = tables_of(a);
    // Eight rows mean three inputs: i, u:x and the output of the latch, which counts as an input
    // of the tables.
    EXPECT_EQ(t.outputs["po:u:y"].size(), 8u);
    network_free(a);
}

TEST(BlifModels, InstanceErrors)
{
    // In the first three cases b is defined later, so the mistake is found only when the instance
    // is resolved and the message has no line number. In the last one b is never defined, the "+"
    // alone gives the direction, and the error is reported at the line itself.
    struct Case {
        const char *text;
        const char *errors;
    } cases[] = {
        {".model a\n.subckt b u a=x b=y\n.end\n.model b\n.inputs b\n.end\n",
         "model `a', \".subckt b\": formal argument \"a\" not part of `b'\n"},
        {".model a\n.subckt b u i=x i=y\n.end\n.model b\n.inputs i\n.outputs o\n.names i o\n1 1\n"
         ".end\n",
         "model `a', \".subckt b\": formal argument \"i\" specified twice\n"},
        {".model a\n.names x q\n1 1\n.subckt b u o=q\n.end\n.model b\n.inputs i\n.outputs o\n"
         ".names i o\n1 1\n.end\n",
         "model `a', \".subckt b\": in \"o=q\", \"o\" is output but \"q\" already has function\n"},
        {".model a\n.names x q\n1 1\n.subckt b u o=+q\n.end\n",
         "\"t.blif\", line 5: model `a', \".subckt b\": in \"o=q\", \"o\" is output but \"q\" "
         "already has function\n"},
    };
    for (const Case &c : cases) {
        read_result r = read_text(c.text);
        EXPECT_EQ(r.status, 0) << c.text;
        // Finishing warnings come first; the error is the end of the text.
        ASSERT_GE(r.errors.size(), std::strlen(c.errors)) << r.errors;
        // The length check above protects this subtraction: with a shorter text the unsigned
        // result would wrap and substr would throw.
        EXPECT_EQ(r.errors.substr(r.errors.size() - std::strlen(c.errors)), c.errors) << c.text;
    }
}

TEST(BlifModels, CyclicDependency)
{
    read_result r = read_text(".model a\n.subckt b u1\n.end\n.model b\n.subckt a u2\n.end\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.network, nullptr);
    const std::string head = "Cyclic model dependency detected, probably involving:\n";
    ASSERT_EQ(r.errors.substr(0, head.size()), head);
    // A set, because the message promises neither an order nor a single mention of each model.
    std::set<std::string> names;
    std::istringstream rest(r.errors.substr(head.size()));
    for (std::string l; std::getline(rest, l);)
        names.insert(l);
    EXPECT_EQ(names, (std::set<std::string>{"a", "b"}));

    // A model calling itself.
    read_result s = read_text(".model a\n.inputs i\n.subckt a u i=i\n.end\n");
    EXPECT_EQ(s.errors, head + "a\n");
}

namespace {

// read -> write -> read -> write: the same truth tables and equal writes.
std::vector<std::string> sorted_lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    // Sorting ignores where a line stands but keeps repeats, so a moved block compares equal while
    // a lost or doubled line does not.
    std::sort(out.begin(), out.end());
    return out;
}

// Flattening orders the nodes by instantiation, while reading the written
// text orders them by first mention; for flattened text the first write may
// therefore list the same blocks in another order, and every later write is
// the same text.
void check_flat_round_trip(const std::string &text, bool flattened)
{
    read_result r1 = read_text(text);
    ASSERT_EQ(r1.status, 1) << r1.errors;
    std::string w1 = write_network(r1.network);
    read_result r2 = read_text(w1, "again.blif");
    ASSERT_EQ(r2.status, 1) << r2.errors << w1;
    std::string w2 = write_network(r2.network);
    if (flattened) {
        EXPECT_EQ(sorted_lines(w1), sorted_lines(w2));
        // The second write comes from text already ordered by first mention, so a third pass must
        // reproduce it exactly.
        read_result r3 = read_text(w2, "again.blif");
        ASSERT_EQ(r3.status, 1) << r3.errors << w2;
        EXPECT_EQ(w2, write_network(r3.network));
        network_free(r3.network);
    } else {
        EXPECT_EQ(w1, w2);
    }
    EXPECT_EQ(describe(tables_of(r1.network)), describe(tables_of(r2.network))) << w1;
    // The loop below tests only the first list for its end, so unequal lengths must stop the test
    // here before b becomes null.
    ASSERT_EQ(list_length(r1.network->latches), list_length(r2.network->latches));
    for (list_item_t *a = r1.network->latches->first, *b = r2.network->latches->first; a;
         a = a->next, b = b->next)
        EXPECT_EQ(latch_summary(static_cast<latch_t *>(a->data)),
                  latch_summary(static_cast<latch_t *>(b->data)));
    network_free(r1.network);
    network_free(r2.network);
}

// Both reads use the same flatten setting, and the two writes must match exactly, with no
// allowance for reordered blocks.
void check_design_round_trip(const std::string &text, int flatten)
{
    design_result r1 = read_design(text, flatten);
    ASSERT_EQ(r1.status, 1) << r1.errors;
    std::string w1 = write_design(r1.design);
    design_result r2 = read_design(w1, flatten, 0, "again.blif");
    ASSERT_EQ(r2.status, 1) << r2.errors << w1;
    std::string w2 = write_design(r2.design);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(describe(tables_of(r1.design->network)), describe(tables_of(r2.design->network)))
        << w1;
    hash_gen_t *g = hash_table_gen_start(r1.design->models);
    void *key = nullptr, *value = nullptr;
    // Models are paired by name, not by position in the table.
    while (hash_table_gen_next(g, &key, &value)) {
        blif_model_t *m1 = static_cast<blif_model_t *>(value);
        blif_model_t *m2 = model_of(r2.design, static_cast<char *>(key));
        ASSERT_NE(m2, nullptr) << static_cast<char *>(key);
        // A black box must still be one after the round trip, and a defined model must not turn
        // into one.
        EXPECT_EQ(m1->network == nullptr, m2->network == nullptr);
        EXPECT_EQ(list_length(m1->callers), list_length(m2->callers));
        if (m1->network && m2->network) {
            EXPECT_EQ(describe(tables_of(m1->network)), describe(tables_of(m2->network)));
        }
    }
    // The generator walks the first design's table, so it is released before that design is freed.
    hash_table_gen_free(g);
    blif_design_free(r1.design);
    blif_design_free(r2.design);
}

} // namespace

TEST(BlifModels, RoundTripFlat)
{
    for (const char *f : {"latches.blif", "covers.blif", "clocks.blif"}) {
        SCOPED_TRACE(f);
        check_flat_round_trip(fixture(f), false);
    }
    // These two contain instances, so their first write may order the blocks differently; the
    // files above must already match at the first rewrite.
    check_flat_round_trip(fixture("hier.blif"), true);
    check_flat_round_trip(caller_b, true);
}

TEST(BlifModels, RoundTripHierarchy)
{
    // Every fixture is read both with its instances kept and with them flattened.
    for (const char *f : {"hier.blif", "latches.blif", "covers.blif"}) {
        SCOPED_TRACE(f);
        check_design_round_trip(fixture(f), 0);
        check_design_round_trip(fixture(f), 1);
    }
    check_design_round_trip(caller_b, 0);
}

TEST(BlifModels, HierarchyFixtureFlattensCorrectly)
{
    // hier.blif: o1 = x1 ^ x2 ^ x3 through two half adders; o2 = carry of
    // the first or the black box's output.
    read_result r = read_text(fixture("hier.blif"));
    ASSERT_EQ(r.status, 1) << r.errors;
    truth_tables t = tables_of(r.network);
    // The half adders' latches are cut points, the black box output an input.
    ASSERT_EQ(list_length(r.network->latches), 2);
    std::vector<std::string> expect_inputs = {"pi:bbout", "pi:x1", "pi:x2", "pi:x3"};
    // Only the first four inputs are compared by name; the latch outputs come after them.
    std::vector<std::string> real_inputs(t.inputs.begin(), t.inputs.begin() + 4);
    EXPECT_EQ(real_inputs, expect_inputs);
    std::string o1 = t.outputs["po:o1"];
    for (size_t m = 0; m < o1.size(); m++) {
        // Bit 0 of the row number is bbout, so x1, x2 and x3 are bits 1 to 3. Row 14, binary 1110,
        // sets all three and expects 1; row 6 sets x1 and x2 and expects 0. Bits above these
        // belong to the latches and must not affect o1.
        int x1 = (m >> 1) & 1, x2 = (m >> 2) & 1, x3 = (m >> 3) & 1;
        EXPECT_EQ(o1[m] - '0', x1 ^ x2 ^ x3) << m;
    }
    network_free(r.network);
}
