// The commands print_latch, print_clock and chng_clock.
#include "net_test_util.h"
#include "optim/COMMAND/command.h"

#include <string>

using namespace nt;

namespace {

// Runs command lines against a small network and compares the printed text exactly. SetUp starts
// the optimizer, latch and clock packages before it allocates the network, and TearDown frees the
// network before it ends the optimizer. In between, run swaps the global output and error streams
// for memory streams, so each call returns just the text of its own command. Some tests change
// latch or clock fields directly between two runs to see the printout follow.
struct Commands : ::testing::Test {
    network_t *net = nullptr;
    char *out_buf = nullptr, *err_buf = nullptr;
    size_t out_len = 0, err_len = 0;
    FILE *saved_out = nullptr, *saved_err = nullptr;
    void SetUp() override
    {
        name_mode = LONG_NAME_MODE;
        optimizer_init();
        latch_init();
        clock_init();
        net = network_alloc();
    }
    void TearDown() override
    {
        network_free(net);
        optimizer_end();
    }
    // Runs one command line; returns its status, output in out and err.
    int run(const char *line, std::string &out, std::string &err)
    {
        saved_out = command_output_stream;
        saved_err = command_error_stream;
        FILE *o = open_memstream(&out_buf, &out_len);
        FILE *e = open_memstream(&err_buf, &err_len);
        command_output_stream = o;
        command_error_stream = e;
        int status = command_execute_line(&net, line);
        // The real streams go back before the memory streams are closed, so the globals never
        // point to a closed file.
        command_output_stream = saved_out;
        command_error_stream = saved_err;
        // The buffer pointers and lengths are only reliable after a flush or close, so both
        // streams are closed before the text is copied. The buffers then belong to the caller and
        // are freed here.
        fclose(o);
        fclose(e);
        out.assign(out_buf, out_len);
        err.assign(err_buf, err_len);
        free(out_buf);
        free(err_buf);
        return status;
    }
};

} // namespace

TEST_F(Commands, PrintLatch)
{
    node_t *d = add_pi(net, "d");
    node_t *in = network_add_primary_output_fresh_name(net, d);
    node_t *q = add_pi(net, "q");
    network_add_primary_output(net, q);
    latch_t *l = nullptr;
    network_create_latch(net, &l, in, q);
    l->initial_value = 0;
    l->synch_type = LATCH_KEEP;
    node_t *clk = add_pi(net, "clk");
    std::string out, err;
    std::string in_name = node_display_name(in), q_name = node_display_name(q);
    EXPECT_EQ(run("print_latch", out, err), 0);
    EXPECT_EQ(out, "input: " + in_name + " output: " + q_name + " init val: 0 cur val: 3 type: ke control: none\n");
    // The control has to be an output node of the network, so clk gets one of its own; the
    // printout shows that node's name, not clk.
    latch_set_control(l, network_add_primary_output_fresh_name(net, clk));
    std::string ctl = node_display_name(l->control);
    EXPECT_EQ(run("print_latch", out, err), 0);
    EXPECT_EQ(out, "input: " + in_name + " output: " + q_name + " init val: 0 cur val: 3 type: ke control: " + ctl + "\n");
    EXPECT_EQ(run("print_latch -s", out, err), 0);
    EXPECT_EQ(out, "input: " + in_name + " output: " + q_name + " init val: 0 cur val: 3\n");
    // A name that is no latch end gives a message on the output stream, and the command goes on to
    // q and still returns 0.
    EXPECT_EQ(run("print_latch -s d q", out, err), 0);
    EXPECT_EQ(out, "\tNode d is not a latch input or output\ninput: " + in_name + " output: " + q_name +
                       " init val: 0 cur val: 3\n");
    EXPECT_EQ(run("print_latch -x", out, err), 1);
    EXPECT_NE(err.find("usage: print_latch [-s] n1 n2 ... \n"), std::string::npos);
    l->synch_type = LATCH_UNKNOWN;
    EXPECT_EQ(run("print_latch", out, err), 0);
    EXPECT_NE(out.find(" type: un control: "), std::string::npos);
}

TEST_F(Commands, PrintAndChangeClock)
{
    std::string out, err;
    EXPECT_EQ(run("print_clock", out, err), 0);
    EXPECT_EQ(out, "");
    clock_desc_t *clk = clock_new("clk");
    network_add_clock(net, clk);
    clock_desc_t *c2 = clock_new("c2");
    network_add_clock(net, c2);
    network_set_cycle_time(net, 100.0);
    // Both edges get the same nominal position before they are linked, as edges with different
    // nominals do not link.
    clock_set_parameter(clk, CLOCK_RISE_TRANSITION, CLOCK_NOMINAL_POSITION, 50.0);
    clock_set_parameter(clk, CLOCK_FALL_TRANSITION, CLOCK_NOMINAL_POSITION, 50.0);
    clock_link_edges(clk, CLOCK_RISE_TRANSITION, clk, CLOCK_FALL_TRANSITION);
    EXPECT_EQ(run("print_clock", out, err), 0);
    // The link shows from both sides, while c2, which was never set, prints -1.00 throughout.
    EXPECT_EQ(out, "\t(A value of -1.00 means unspecified)\n"
                   "SPECIFIED cycle_time = 100.00\n"
                   "r'clk, Nominal=50.00, Range=(-1.00,-1.00)\n"
                   "\tDependent edges --   f'clk\n"
                   "f'clk, Nominal=50.00, Range=(-1.00,-1.00)\n"
                   "\tDependent edges --   r'clk\n"
                   "r'c2, Nominal=-1.00, Range=(-1.00,-1.00)\n"
                   "f'c2, Nominal=-1.00, Range=(-1.00,-1.00)\n");
    EXPECT_EQ(run("chng_clock", out, err), 0);
    EXPECT_EQ(out, "Switching to setting WORKING\n");
    EXPECT_EQ(run("print_clock", out, err), 0);
    // The working setting has no cycle time of its own yet, so 100.00 gives way to -1.00. The
    // comparison stops before the first edge line.
    EXPECT_EQ(out.substr(0, out.find("r'")), "\t(A value of -1.00 means unspecified)\nWORKING cycle_time =  -1.00\n");
    EXPECT_EQ(run("chng_clock", out, err), 0);
    EXPECT_EQ(out, "Switching to setting SPECIFICATION\n");
    // 7 is neither of the two settings; the command reports this on the error stream but still
    // returns 0.
    network_set_clock_setting(net, 7);
    EXPECT_EQ(run("chng_clock", out, err), 0);
    EXPECT_EQ(err, "Unknown value for clock setting\n");
}
