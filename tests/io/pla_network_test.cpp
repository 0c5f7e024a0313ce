// PLA records to networks: one node per output, or AND terms feeding ORs.
#include "blif_test_util.h"

using namespace blif_test;

namespace {

// Leaves the network with the caller, who must free it. The text is rewound before reading, since
// writing left the file position at its end, and the name set here carries a directory that the
// network's name is expected to drop.
network_t *read_pla_text(const char *text, int flag)
{
    FILE *fp = tmpfile();
    std::fputs(text, fp);
    std::rewind(fp);
    read_set_file_name("dir/two.pla");
    network_t *net = read_pla_network(fp, flag);
    std::fclose(fp);
    return net;
}

// Both rows have 1 in f's column and 0 in g's, so f is a OR b while g has no row at all and must
// come out as constant 0.
const char *const two_outputs = ".i 2\n.o 2\n.ilb a b\n.ob f g\n1- 10\n-1 10\n.e\n";

} // namespace

TEST(PlaNetwork, NodePerOutput)
{
    network_t *net = read_pla_text(two_outputs, 1);
    ASSERT_NE(net, nullptr);
    EXPECT_STREQ(network_name(net), "two.pla");
    ASSERT_EQ(network_num_pi(net), 2);
    EXPECT_STREQ(network_get_pi(net, 0)->name, "a");
    EXPECT_STREQ(network_get_pi(net, 1)->name, "b");
    ASSERT_EQ(network_num_po(net), 2);
    node_t *f = network_get_po(net, 0);
    EXPECT_STREQ(f->name, "f");
    // The output node's first fanin is the node that computes f, so the cover is examined there:
    // rows 1- and -1 give two cubes.
    EXPECT_EQ(node_num_cube(f->fanin[0]), 2);
    EXPECT_EQ(node_function(f->fanin[0]), NODE_OR);
    truth_tables t = tables_of(net);
    EXPECT_EQ(t.outputs["po:f"], "0111");
    EXPECT_EQ(t.outputs["po:g"], "0000");
    EXPECT_EQ(network_dc_network(net), nullptr);
    network_free(net);
}

TEST(PlaNetwork, AndOrShape)
{
    network_t *net = read_pla_text(two_outputs, 0);
    ASSERT_NE(net, nullptr);
    truth_tables t = tables_of(net);
    EXPECT_EQ(t.outputs["po:f"], "0111");
    EXPECT_EQ(t.outputs["po:g"], "0000");
    // Two single-literal product terms, and per output a NAND of their
    // complements followed by an inverter.
    int literals = 0, ands = 0;
    list_for_each(net->nodes, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (n->type == INTERNAL && n->nin == 1 && node_function(n) == NODE_BUF &&
            n->fanin[0]->type == PRIMARY_INPUT)
            literals++;
        if (n->type == INTERNAL && n->nin == 2)
            ands++;
    });
    EXPECT_EQ(literals, 2);
    // Only f has two terms to combine, so one two-input node is expected; g adds none.
    EXPECT_EQ(ands, 1);
    EXPECT_EQ(network_dc_network(net), nullptr);
    network_free(net);
}

TEST(PlaNetwork, DontCares)
{
    // With type fd the "-" in row 00 marks a don't care, not an on-set row. It must appear only in
    // the separate don't-care network, as the first table entry (1000), while row 11 stays in the
    // main one as the last (0001).
    network_t *net = read_pla_text(".i 2\n.o 1\n.ilb a b\n.ob f\n.type fd\n11 1\n00 -\n.e\n", 1);
    ASSERT_NE(net, nullptr);
    network_t *dc = network_dc_network(net);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(tables_of(dc).outputs["po:f"], "1000");
    EXPECT_EQ(tables_of(net).outputs["po:f"], "0001");
    network_free(net);
}
