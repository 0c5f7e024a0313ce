// Networks read from BLIF text with latches, controls and clocks stay
// consistent through copies, edits and frees.
#include "net_test_util.h"
#include "io/io.h"

#include <cstdio>
#include <string>

using namespace nt;

namespace {

network_t *read_text(const char *text)
{
    char *buf = const_cast<char *>(text);
    FILE *fp = fmemopen(buf, strlen(text), "r");
    read_set_file_name("test.blif");
    network_t *net = nullptr;
    error_buffer_reset();
    int status = read_blif(fp, &net);
    fclose(fp);
    EXPECT_EQ(status, 1) << (error_buffer_text() ? error_buffer_text() : "");
    return net;
}

} // namespace

TEST(BlifNetworks, LatchesAndClocksSurviveCopyAndEdits)
{
    const char *text = ".model m\n"
                       ".inputs a b\n"
                       ".outputs o\n"
                       ".clock clk\n"
                       ".latch n q re clk 0\n"
                       ".names a q n\n11 1\n"
                       ".names q b o\n1- 1\n-1 1\n"
                       ".end\n";
    network_t *net = read_text(text);
    ASSERT_NE(net, nullptr);
    EXPECT_TRUE(consistent(net));
    ASSERT_EQ(list_length(net->latches), 1);
    latch_t *l = static_cast<latch_t *>(net->latches->first->data);
    EXPECT_EQ(l->synch_type, LATCH_RISING_EDGE);
    ASSERT_NE(l->control, nullptr);
    EXPECT_TRUE(network_is_latch_control(net, l->control));
    network_t *copy = network_dup(net);
    EXPECT_TRUE(consistent(copy));
    EXPECT_EQ(network_num_clock(copy), network_num_clock(net));
    network_free(copy);
    // break it up: remove the latch, then its ends and controls
    node_t *in = l->latch_input, *out = l->latch_output, *ctl = l->control;
    EXPECT_EQ(network_delete_latch(net, l), 1);
    latch_free(l);
    node_t *driver = in->fanin[0];
    network_delete_node(net, in);
    EXPECT_TRUE(consistent(net));
    network_delete_node(net, ctl);
    EXPECT_TRUE(consistent(net));
    // the old latch output becomes a real input
    EXPECT_TRUE(network_is_real_pi(net, out));
    (void)driver;
    network_free(net);
}
