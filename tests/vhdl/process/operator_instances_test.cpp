// Operator instances of a process: constant folding, the instance lines
// and their model names, and sharing of instances on the same operands.
#include "lif_fixture.h"

#include "report/compile_exit.h"
#include "vhdl/elab/elab_settings.h"

namespace {

using namespace lif_test;

// Builds operator instances by hand, runs them through constant evaluation, line writing, sharing
// and counter inference, and checks the statement lists and model names that result. The fixture
// prepares two tables of model names for each test, one in the elaboration state and one handed to
// the line writer for the process. Outputs are numbered from 0 in the order given, so LT, EQ and
// GT are result bits 0, 1 and 2. Each test leaves its final list in body, and tests that loop over
// cases call TearDown and SetUp themselves to start each case afresh.
class OperatorInstances : public Lif {
protected:
    void SetUp() override
    {
        Lif::SetUp();
        elab().operator_model_table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
        process_models = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
        elab().settings.generator_style = 0;
    }
    void TearDown() override
    {
        // The keys are freed along with the tables, so a name stored in either must be a heap copy
        // that the table owns.
        for (hash_table_t *t : {elab().operator_model_table, process_models})
            hash_table_free_with_keys(t);
        // Cleared before the base TearDown so that the shared state holds no freed table; SetUp
        // assigns process_models again before its next use.
        elab().operator_model_table = nullptr;
        Lif::TearDown();
    }
    hash_table_t *process_models = nullptr;

    // The constant values of the assignments to the result's bits.
    static std::map<int, int> result_bits(vhdl_node_t *list, vhdl_symbol_t *result)
    {
        // Keyed by bit number, so a second assignment to a bit replaces the first. Other targets
        // are passed over, but a statement of another kind fails the check.
        std::map<int, int> out;
        for (vhdl_node_t *s = list; s; s = s->link) {
            EXPECT_EQ(s->kind, TOK_ASSIGN);
            vhdl_node_t *t = assign_target(s);
            if (ref_symbol(t) == result)
                out[ref_bit(t)] = const_bit_value(assign_value(s));
        }
        return out;
    }
    // Sets the flag on outputs and both operands. An instance whose connections were not flagged
    // gets no line from write_operator_instance.
    static void use_all(vhdl_node_t *instance)
    {
        for (vhdl_node_t *c = opi_outputs(instance); c; c = c->link)
            opi_set_connection_flag(c, 1);
        for (vhdl_node_t *c = opi_first_inputs(instance); c; c = c->link)
            opi_set_connection_flag(c, 1);
        for (vhdl_node_t *c = opi_second_inputs(instance); c; c = c->link)
            opi_set_connection_flag(c, 1);
    }
    static int count_instances(vhdl_node_t *list)
    {
        int n = 0;
        for (vhdl_node_t *s = list; s; s = s->link)
            n += s->kind == KIND_OPERATOR_INSTANCE;
        return n;
    }
};

TEST_F(OperatorInstances, ConstantOperandsAreComputed)
{
    struct fold_case {
        const char *model;
        unsigned a, b;
        std::vector<std::string> outputs;
        std::map<int, int> expected; // result bit -> value
    };
    const std::vector<std::string> sum4{"Sum*", "Sum*", "Sum*", "Sum*"};
    const std::vector<std::string> compare{"LT", "EQ", "GT"};
    // WIDTH=2 goes with three-bit operands, and a sum has a fourth output: 3 + 5 = 8 is 1000, so
    // only bit 3 is set, and 2 - 3 wraps to 1111. The maps are compared whole, so the single entry
    // of a comparison also says that its other two outputs get no assignment.
    const fold_case cases[] = {
        {"_ADD_U", 3, 5, sum4, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"_SUB_U", 2, 3, sum4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}}, // borrow in the top bit
        {"_SUB_U", 6, 3, sum4, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
        {"_EQL_U", 5, 5, compare, {{1, 1}}},
        {"_EQL_U", 5, 4, compare, {{1, 0}}},
        {"_LSS_U", 2, 6, compare, {{0, 1}}},
        {"_GTR_U", 2, 6, compare, {{2, 0}}},
        {"_GTR_S", 2, 6, compare, {{2, 1}}}, // 6 is -2 on three bits
    };
    for (const fold_case &fc : cases) {
        SCOPED_TRACE(std::string(fc.model) + " " + std::to_string(fc.a) + " " + std::to_string(fc.b));
        // Each case reuses the name r and needs a fresh fixture; the last SetUp is matched by the
        // TearDown that the test framework runs.
        TearDown();
        SetUp();
        instance_t i = instance(fc.model, ";WIDTH=2", constant_bits(fc.a, 3), constant_bits(fc.b, 3), fc.outputs, "r");
        vhdl_node_t *list = clean_eval(i.node);
        body = list;
        EXPECT_EQ(count_instances(list), 0);
        EXPECT_EQ(result_bits(list, i.result), fc.expected);
    }
}

TEST_F(OperatorInstances, CopiesOfOneBecomeTheConstantAndDeclarationsGo)
{
    vhdl_symbol_t *a = signal("a", 1), *one = variable("one");
    vhdl_node_t *def = assign(one, 0, k(1));
    // Bit 0 reads the variable through the version that def creates, which ties it to the value 1.
    // The signal operand keeps the whole sum from folding.
    instance_t i = instance("_ADD_U", ";WIDTH=1", bits(a), {ref(one, 0, ref_version(assign_target(def))), k(0)},
                            {"Sum*", "Sum*", "Sum*"}, "r");
    // The declaration goes ahead of the two bit assignments, so evaluation has to unlink the head
    // of the operand list.
    vhdl_node_t *declaration = node_create(KIND_DECLARATION, "t.vhd", 1);
    declaration->link = opi_second_inputs(i.node);
    opi_second_inputs(i.node) = declaration;
    vhdl_node_t *list = clean_eval(statements({def, i.node}));
    body = list;
    ASSERT_EQ(count_instances(list), 1);
    vhdl_node_t *b0 = opi_second_inputs(i.node);
    ASSERT_EQ(b0->kind, TOK_ASSIGN);
    EXPECT_EQ(const_bit_value(assign_value(b0)), 1);
}

TEST_F(OperatorInstances, InstanceLines)
{
    vhdl_symbol_t *a = signal("top/a", 1), *b = signal("top/b", 1);
    process = make_process("_P4", 1, {});
    instance_t add = instance("_ADD_U", ";WIDTH=1", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r");
    use_all(add.node);
    text_buffer_t *t = text_buffer_new();
    // The current text is the same buffer as the writer's argument, and is set back to null below
    // because the buffer is freed there.
    elab().lif.current_text = t;
    // The line comes back as a heap string that the caller frees, while the source position goes
    // into the buffer. WIDTH=1 gives the suffix of _ADD_U_1, and 3 ends the instance name.
    char *line = write_operator_instance(add.node, 3, process, process_models, t);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, ".subckt _ADD_U_1 pP4/3 DataA<0>=-i1/DataA<0>0.1 DataA<1>=-i1/DataA<1>0.1 "
                       "DataB<0>=-i1/DataB<0>0.1 DataB<1>=-i1/DataB<1>0.1 Sum<0>=+r<0>0.1 Sum<1>=+r<1>0.1 "
                       "Sum<2>=+r<2>0.1");
    std::free(line);
    EXPECT_EQ(text_of(t), ".loc t.vhd 9\n");
    EXPECT_TRUE(hash_table_lookup(elab().operator_model_table, "_ADD_U_1"));
    EXPECT_EQ(hash_table_count(process_models), 0);

    // A comparison with a two-bit constant is a model of the process.
    instance_t eq = instance("_EQL_U", ";WIDTH=1", bits(a), constant_bits(2, 2), {"LT", "EQ", "GT"}, "e");
    // The constant 2 is 10 in two bits. The starred model name goes into the table of the process,
    // as _EQL_U_1 alone would not tell that an operand is constant.
    use_all(eq.node);
    EXPECT_TRUE(has_constant_operands(eq.node));
    line = write_operator_instance(eq.node, 4, process, process_models, t);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(std::string(line).find(".subckt _EQL_U_1* pP4/4 "), std::string::npos) << line;
    EXPECT_NE(std::string(line).find(" EQ=+e<1>0.1"), std::string::npos) << line;
    std::free(line);
    EXPECT_TRUE(hash_table_lookup(process_models, "_EQL_U_1*"));

    // Nothing used, nothing written.
    instance_t idle = instance("_SUB_U", ";WIDTH=1", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "s");
    // idle never went through use_all, so the writer returns null rather than an empty line, and a
    // caller has to test for that.
    EXPECT_EQ(write_operator_instance(idle.node, 5, process, process_models, t), nullptr);
    body = statements({add.node, eq.node, idle.node});
    text_buffer_free(t);
    elab().lif.current_text = nullptr;
}

TEST_F(OperatorInstances, ParameterSuffixAndConstantOperandTest)
{
    instance_t i = instance("_SLL_U", ";WIDTH=7;WIDTH1=\"0\";WIDTH2=3", constant_bits(0, 2), constant_bits(0, 2),
                            {"Sum*", "Sum*"}, "r");
    // The suffix joins the parameter values in order, each after an underscore, and drops the
    // quotes around the 0.
    char *suffix = instance_parameter_suffix(i.node);
    EXPECT_STREQ(suffix, "_7_0_3");
    std::free(suffix);
    vhdl_symbol_t *a = signal("a", 3), *b = signal("b", 3);
    // Constant operands alone do not decide the answer: this counter has two of them and the test
    // still expects false.
    instance_t counter = instance("_INC_A_0000", "", constant_bits(0, 4), constant_bits(1, 4), {"Sum*"}, "c");
    instance_t wide = instance("_EQL_U", "", bits(a), bits(b), {"LT", "EQ", "GT"}, "w");
    // Cuts b from four bits to three. The dropped node belongs to no instance, so it is disposed
    // of here. Comparing four bits with three counts as having a constant operand, though neither
    // list holds a constant.
    std::vector<vhdl_node_t *> three = bits(b);
    node_dispose(three.back());
    three.pop_back();
    vhdl_symbol_t *c = signal("c", 3);
    instance_t narrow = instance("_LSS_U", "", bits(c), three, {"LT", "EQ", "GT"}, "n");
    EXPECT_FALSE(has_constant_operands(counter.node));
    EXPECT_FALSE(has_constant_operands(wide.node));
    EXPECT_TRUE(has_constant_operands(narrow.node));
    body = statements({i.node, counter.node, wide.node, narrow.node});
}

TEST_F(OperatorInstances, SharingOnTheSameOperands)
{
    vhdl_symbol_t *a = signal("a", 1), *b = signal("b", 1);
    // a + b twice, b + a, a < b and a = b
    instance_t s1 = instance("_ADD_U", "", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r1");
    instance_t s2 = instance("_ADD_U", "", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r2");
    instance_t s3 = instance("_ADD_U", "", bits(b), bits(a), {"Sum*", "Sum*", "Sum*"}, "r3");
    instance_t lt = instance("_LSS_U", "", bits(a), bits(b), {"LT", "EQ", "GT"}, "l");
    instance_t eq = instance("_EQL_U", "", bits(a), bits(b), {"LT", "EQ", "GT"}, "e");
    // With all outputs flagged, each instance that is merged away has to leave three copies, one
    // for each output.
    for (instance_t *i : {&s1, &s2, &s3, &lt, &eq})
        use_all(i->node);
    vhdl_node_t *list = share_operators(statements({s1.node, s2.node, s3.node, lt.node, eq.node}));
    body = list;
    std::vector<vhdl_node_t *> left;
    std::map<vhdl_symbol_t *, std::vector<vhdl_symbol_t *>> copies; // copy target -> source symbol
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind == KIND_OPERATOR_INSTANCE) {
            left.push_back(s);
        } else {
            ASSERT_EQ(s->kind, TOK_ASSIGN);
            copies[ref_symbol(assign_target(s))].push_back(ref_symbol(assign_value(s)));
        }
    }
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], s1.node);
    EXPECT_EQ(left[1], lt.node);
    // The first comparator survives, but a < b and a = b ask for different outputs, so its model
    // changes from _LSS_U to one that serves both.
    EXPECT_STREQ(opi_model_name(lt.node), "_MAG_U");
    EXPECT_EQ(copies[s2.result], (std::vector<vhdl_symbol_t *>(3, s1.result)));
    EXPECT_EQ(copies[s3.result], (std::vector<vhdl_symbol_t *>(3, s1.result)));
    EXPECT_EQ(copies[eq.result], (std::vector<vhdl_symbol_t *>(3, lt.result)));
}

TEST_F(OperatorInstances, SwappedOrderingBecomesOneComparator)
{
    vhdl_symbol_t *a = signal("a", 1), *b = signal("b", 1);
    // b > a, then a < b: the same comparison.
    instance_t gt = instance("_GTR_U", "", bits(b), bits(a), {"LT", "EQ", "GT"}, "g");
    instance_t lt = instance("_LSS_U", "", bits(a), bits(b), {"LT", "EQ", "GT"}, "l");
    use_all(gt.node);
    use_all(lt.node);
    vhdl_node_t *list = share_operators(statements({gt.node, lt.node}));
    body = list;
    EXPECT_EQ(count_instances(list), 1);
    EXPECT_STREQ(opi_model_name(gt.node), "_GTR_U");
    // l's LT output now copies g's GT output.
    for (vhdl_node_t *s = list; s; s = s->link) {
        if (s->kind != TOK_ASSIGN)
            continue;
        vhdl_node_t *t = assign_target(s), *v = assign_value(s);
        EXPECT_EQ(ref_symbol(v), gt.result);
        // Swapping the operands exchanges LT and GT, so the copies run mirrored: bit 0 reads bit
        // 2, bit 1 reads bit 1 and bit 2 reads bit 0.
        EXPECT_EQ(ref_bit(v), 2 - ref_bit(t));
    }
}

TEST_F(OperatorInstances, AdderAndSubtractorChosenByOneConditionShareOneAdderSubtractor)
{
    vhdl_symbol_t *a = signal("a", 1), *b = signal("b", 1), *s = signal("s"), *y = signal("y", 2);
    instance_t add = instance("_ADD_U", "", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r1");
    instance_t sub = instance("_SUB_U", "", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r2");
    use_all(add.node);
    use_all(sub.node);
    std::vector<vhdl_node_t *> list{add.node, sub.node};
    std::vector<vhdl_node_t *> merges;
    for (int j = 0; j < 3; j++) {
        // The reference names the version made for the instance's output, so the instances must
        // exist before the merges are built.
        vhdl_node_t *sum = ref(add.result, j, lif_version_entry(add.result, j)->versions);
        vhdl_node_t *diff = ref(sub.result, j, lif_version_entry(sub.result, j)->versions);
        // For each bit s picks either the sum or the difference, so the two are never needed
        // together and one unit can compute both.
        merges.push_back(assign(y, j, merge(sum, ref(s), diff)));
        lif_set_mark(merges.back(), LIF_MARK_WRITTEN);
        list.push_back(merges.back());
    }
    body = share_operators(statements(list));
    EXPECT_EQ(count_instances(body), 1);
    EXPECT_STREQ(opi_model_name(add.node), "_ADS_U");
    ASSERT_NE(opi_control(add.node), nullptr);
    EXPECT_EQ(ref_symbol(opi_control(add.node)), s);
    // With the choice moved into the instance, each merge shrinks to a plain read of the shared
    // result.
    for (vhdl_node_t *m : merges) {
        vhdl_node_t *v = assign_value(m);
        ASSERT_EQ(v->kind, KIND_STATE);
        EXPECT_EQ(ref_symbol(v), add.result);
    }
}

} // namespace

namespace {

class Counters : public OperatorInstances {
protected:
    // cnt <= cnt + 1 on n bits, registered on clk with an asynchronous reset
    // to 0; extra statements may read the adder's result.
    vhdl_node_t *counter(int n, instance_t *adder, std::vector<vhdl_node_t *> *ffs, bool read_elsewhere = false)
    {
        // The high bit n - 1 gives n bits. The adder has n + 1 outputs, and no register reads the
        // last one.
        vhdl_symbol_t *cnt = signal("cnt", n - 1), *clk = signal("clk"), *rst = signal("rst");
        *adder = instance("_ADD_U", "", bits(cnt), constant_bits(1, n), std::vector<std::string>(n + 1, "Sum*"), "r");
        std::vector<vhdl_node_t *> list{adder->node};
        for (int i = 0; i < n; i++) {
            vhdl_node_t *data = ref(adder->result, i, lif_version_entry(adder->result, i)->versions);
            // Each bit has a descriptor of its own, but all name the same clock and reset, so one
            // counter can take them over.
            ffs->push_back(reg(cnt, i, data, descriptor(STORE_RE, SR_ASYNC_0, ref(clk), ref(rst))));
            list.push_back(ffs->back());
        }
        // A single extra read of sum bit 0 is enough to keep the adder, since the next value is
        // then needed outside the registers.
        if (read_elsewhere) {
            vhdl_symbol_t *y = signal("y");
            list.push_back(assign(y, 0, ref(adder->result, 0, lif_version_entry(adder->result, 0)->versions)));
        }
        return statements(list);
    }
};

TEST_F(Counters, IncrementOfARegisterBecomesACounter)
{
    struct counter_case {
        const char *name;
        int style, bits;
        bool read_elsewhere;
        const char *model;
    };
    // Style and width decide together: under 779 three bits stay an adder and four become a
    // counter. Under 776 the extra read alone makes the difference.
    const counter_case cases[] = {
        {"LogiBlox", 776, 4, false, "_INC_A_0000"},
        {"no generator", 0, 4, false, "_ADD_U"},
        {"fixed macros on three bits", 779, 3, false, "_ADD_U"},
        {"fixed macros on four bits", 779, 4, false, "_INC_A_0000"},
        {"next value read elsewhere", 776, 4, true, "_ADD_U"},
    };
    for (const counter_case &cc : cases) {
        SCOPED_TRACE(cc.name);
        TearDown();
        SetUp();
        // Must follow SetUp, which puts the style back to 0.
        elab().settings.generator_style = cc.style;
        instance_t adder;
        std::vector<vhdl_node_t *> ffs;
        body = counter(cc.bits, &adder, &ffs, cc.read_elsewhere);
        // Changes the nodes in place, so adder and ffs, taken before the call, can be examined
        // after it.
        infer_sync_operators(body);
        EXPECT_STREQ(opi_model_name(adder.node), cc.model);
        bool inferred = std::strncmp(cc.model, "_INC_", 5) == 0;
        vhdl_node_t *control = opi_control(adder.node);
        EXPECT_EQ(control != nullptr, inferred);
        if (inferred) {
            ASSERT_EQ(control->kind, KIND_REGISTER_DESCRIPTOR);
            EXPECT_EQ(reg_set_reset_kind(control), SR_ASYNC_0);
            EXPECT_EQ(register_fifth(control), nullptr);
        }
        // Storage moves from the bits into the counter: once it is inferred no assignment keeps a
        // descriptor, otherwise each keeps its own.
        for (vhdl_node_t *ff : ffs)
            EXPECT_EQ(assign_register(ff) == nullptr, inferred);
    }
    elab().settings.generator_style = 0;
}

} // namespace
