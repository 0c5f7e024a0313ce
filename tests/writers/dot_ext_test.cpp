// Registers rewritten as dot-extension signals: the outputs made per latch
// class, the declaration lists, and the signals' functions by evaluation.
#include "io/io.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "network_eval.h"
#include "report/compile_exit.h"

namespace {

// Copies the names out and leaves out null slots, since an entry taken off a list may leave an
// empty place behind. Comparisons therefore see only the names still listed, in their order.
std::vector<std::string> entries(array_t *list)
{
    std::vector<std::string> out;
    for (int i = 0; i < array_n(list); i++)
        if (const char *s = array_fetch(char *, list, i))
            out.push_back(s);
    return out;
}

// The list owns its strings, so they are freed before the array itself. Empty slots are allowed.
void free_list(array_t *list)
{
    for (int i = 0; i < array_n(list); i++)
        free_if_set(array_fetch(char *, list, i));
    array_release(list);
}

using values_t = std::map<std::string, int>;

// One source network and what the rewrite must make of it. The functions take values by input name
// and describe each signal on its own, so no clock has to be simulated.
struct Case {
    const char *name;
    const char *blif;
    int polarity;
    std::vector<std::string> outputs;      // declaration list after the rewrite
    std::vector<std::string> nodes;        // buried-node list
    // The keys are also the complete set of outputs expected after the rewrite, so a signal
    // missing here counts as an error.
    std::map<std::string, std::function<int(const values_t &)>> signals; // PO name -> function of the PIs
};

} // namespace

TEST(DotExtensions, SignalsPerLatchClass)
{
    // Shortens the lookups in the table. It throws for a name that is not among the inputs, so a
    // misspelt name cannot pass as 0.
    auto v = [](const values_t &x, const char *n) { return x.at(n); };
    // The rows show how controls map to signals. An "ah" or "th" latch has its enable inverted, so
    // q.le is 1 when g is 0, while "tl" passes e unchanged. A register followed by a tri-state
    // latch becomes one pin: q disappears and y carries .d, .ckmux and .oe. A register that does
    // not reach a pin directly is listed as a node and keeps its own name.
    Case cases[] = {
        {"level latch on a pin",
         ".model m\n.inputs a b g\n.outputs q\n.names a b d\n11 1\n.latch d q ah g 2\n.end\n",
         0,
         {"q+"},
         {},
         {{"q.l", [&](const values_t &x) { return v(x, "a") & v(x, "b"); }},
          {"q.le", [&](const values_t &x) { return !v(x, "g"); }}}},
        {"flip-flop with synchronous reset and clock enable, polarity 1",
         ".model m\n.inputs a clk r en\n.outputs q\n.latch a q re clk 0 r en\n.end\n",
         1,
         {"q-"},
         {},
         {{"q.d", [&](const values_t &x) { return v(x, "a"); }},
          {"q.ckmux", [&](const values_t &x) { return v(x, "clk"); }},
          {"q.sp", [&](const values_t &x) { return v(x, "r"); }}, // set and reset swapped
          {"q.ce", [&](const values_t &x) { return v(x, "en"); }}}},
        {"tri-state pin",
         ".model m\n.inputs a b e\n.outputs y\n.names a b d\n10 1\n01 1\n.latch d y th e 2\n.end\n",
         0,
         {"y"},
         {},
         {{"y", [&](const values_t &x) { return v(x, "a") ^ v(x, "b"); }},
          {"y.oe", [&](const values_t &x) { return !v(x, "e"); }}}},
        {"registered tri-state pin",
         ".model m\n.inputs a clk e\n.outputs y\n.latch a q re clk 2\n.latch q y tl e 2\n.end\n",
         0,
         {"y+"},
         {},
         {{"y.d", [&](const values_t &x) { return v(x, "a"); }},
          {"y.ckmux", [&](const values_t &x) { return v(x, "clk"); }},
          {"y.oe", [&](const values_t &x) { return v(x, "e"); }}}},
        {"buried register with asynchronous preset and reset",
         ".model m\n.inputs a b clk s r\n.outputs y\n.latch a q re clk 6 s r\n.names q b y\n11 1\n.end\n",
         0,
         {"y"},
         {"q"},
         {{"q.d", [&](const values_t &x) { return v(x, "a"); }},
          {"q.ckmux", [&](const values_t &x) { return v(x, "clk"); }},
          {"q.ap", [&](const values_t &x) { return v(x, "s"); }},
          {"q.ar", [&](const values_t &x) { return v(x, "r"); }},
          {"y", [&](const values_t &x) { return v(x, "q") & v(x, "b"); }}}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        network_t *net = tv_eval::read_blif_string(c.blif, "t", &why);
        ASSERT_NE(net, nullptr) << why;
        array_t *inputs = array_new(sizeof(char *), 4);
        array_t *outputs = array_new(sizeof(char *), 4);
        array_t *nodes = array_new(sizeof(char *), 4);
        oabel_set_state(net, nullptr);
        oabel_expand_latches(nullptr, net, inputs, outputs, nodes, c.polarity);
        // All latches must be gone from both the list and the table, and the network must still
        // pass its own check, because the rewrite has to keep these three in step.
        EXPECT_EQ(list_length(net->latches), 0);
        EXPECT_EQ(hash_table_count(net->latch_table), 0);
        EXPECT_EQ(network_check(net), 1);
        EXPECT_EQ(entries(outputs), c.outputs);
        EXPECT_EQ(entries(nodes), c.nodes);
        std::set<std::string> written;
        for (node_t *po : tv_eval::list_nodes(net->po))
            written.insert(po->name);
        std::set<std::string> expected;
        for (auto &s : c.signals)
            expected.insert(s.first);
        // Comparing whole sets finds extra outputs as well as missing ones. The value loop below
        // can then skip names it has no function for.
        EXPECT_EQ(written, expected);
        // The inputs are listed after the rewrite on purpose. The output of a buried register is
        // an input by then, which is why the last case can look up "q" as a free value.
        std::vector<node_t *> pis = tv_eval::list_nodes(net->pi);
        // Bit i of m is the value of input i, so all combinations are tried. With three inputs, m
        // = 5 sets the first and the third. The number printed on a failure gives the input row.
        for (unsigned m = 0; m < (1u << pis.size()); m++) {
            std::unordered_map<node_t *, int> in;
            values_t x;
            for (size_t i = 0; i < pis.size(); i++) {
                in[pis[i]] = (m >> i) & 1;
                x[pis[i]->name] = (m >> i) & 1;
            }
            auto val = tv_eval::evaluate(net, in);
            for (node_t *po : tv_eval::list_nodes(net->po)) {
                auto f = c.signals.find(po->name);
                if (f != c.signals.end()) {
                    EXPECT_EQ(val[po], f->second(x)) << po->name << " at " << m;
                }
            }
        }
        free_list(inputs);
        free_list(outputs);
        free_list(nodes);
        network_free(net);
    }
}

TEST(DotExtensions, PinConstraintsAndMarks)
{
    // The items live on the stack and are linked from first to third, so they are declared in
    // reverse order and are not freed. The casts are needed because the fields are plain char
    // pointers. The value of q starts with a blank, a tab and a newline, which the lookup must
    // skip to return "7".
    constraint_t third{const_cast<char *>("q"), const_cast<char *>(" \t\n7"), 0, nullptr};
    constraint_t second{const_cast<char *>("e"), const_cast<char *>("   "), 0, &third};
    constraint_t first{const_cast<char *>("p"), const_cast<char *>("2"), 1, &second}; // a flagged item
    // The suffixes in "q+" and "q-'abc'" must not hinder the match with "q". The three ways to get
    // null are a value of blanks only, a flagged item and a name that is not in the list.
    struct Q {
        const char *name;
        const char *pin;
    } queries[] = {{"q", "7"}, {"q+", "7"}, {"q-'abc'", "7"}, {"e", nullptr}, {"p", nullptr}, {"x", nullptr}};
    for (const Q &q : queries) {
        const char *pin = oabel_pin_constraint(&first, q.name);
        // A null result is replaced by "(none)" on both sides, so that null and text can be
        // compared as strings.
        EXPECT_EQ(pin != nullptr ? std::string(pin) : "(none)", q.pin != nullptr ? q.pin : "(none)") << q.name;
    }

    array_t *list = array_new(sizeof(char *), 4);
    // The names are heap copies because the list owns its entries and free_list releases them at
    // the end.
    for (const char *s : {"a", "b", "c"})
        array_insert_last(char *, list, dup_string(s));
    // Mark 1 appends "-", mark 2 appends "+" and mark 0 takes the name off the list. The name "zz"
    // is not there, and the call must leave the list as it is.
    oabel_mark_name(list, "a", 1);
    oabel_mark_name(list, "b", 2);
    oabel_mark_name(list, "c", 0);
    oabel_mark_name(list, "zz", 1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a-", "b+"}));
    free_list(list);
}
