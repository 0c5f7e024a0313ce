// Module generators reached from a process: the process text written under
// each generator style holds the module, and read back through the flow's
// process script it still computes the operation (a trimmed subtractor, an
// inferred counter with its register's attribute).
#include "lif_fixture.h"
#include "module_eval.h"

#include <functional>

#include "vhdl/modgen/modgen.h"
#include "vhdl/elab/elab_settings.h"

namespace {

using namespace lif_test;
using namespace modgen_test;

std::string traced_text;
void keep_traced_text(const text_buffer_t *t) { traced_text = text_of(t); }

class ProcessModules : public Lif {
protected:
    void SetUp() override
    {
        Lif::SetUp();
        elab().settings = elab_settings_t{};
        modgen_reset();
        traced_text.clear();
        lif_text_trace = keep_traced_text;
    }
    void TearDown() override
    {
        lif_text_trace = nullptr;
        elab().settings = elab_settings_t{};
        Lif::TearDown();
    }
};

// A process writing y := a + b: under each generator style the written
// process text holds the module, and the process reads back and optimises.
TEST_F(ProcessModules, EveryStyleReachesItsGenerator)
{
    struct style_case {
        int style;
        const char *line; // the start of the module line
    };
    const style_case cases[] = {
        {0, ".subckt _ADD_U_1 pP/1 "},          {776, ".pmacro ADD_SUB pP/1 "}, {777, ".pmacro LPM_ADD_SUB pP/1 "},
        {778, ".pmacro ADD_SUB pP/1 "},          {779, ".macro ADDH2 pP/1 "},    {780, ".pmacro LPM_ADD_SUB pP/1 "},
        {781, ".macro ADD pP/1/0 "},             {782, ".pmacro LPM_ADD pP/1 "},
    };
    for (const style_case &sc : cases) {
        SCOPED_TRACE(sc.style);
        TearDown();
        SetUp();
        set_generator_options(sc.style, 0, 0, 0, 0);
        vhdl_symbol_t *a = signal("a", 1), *b = signal("b", 1), *y = signal("y", 2);
        process = make_process("_P", 1, {});
        instance_t i = instance("_ADD_U", ";WIDTH=1", bits(a), bits(b), {"Sum*", "Sum*", "Sum*"}, "r");
        std::vector<vhdl_node_t *> list{i.node};
        for (int j = 0; j < 3; j++)
            list.push_back(assign(y, j, ref(i.result, j, lif_version_entry(i.result, j)->versions)));
        result_t r = run(statements(list));
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        bool found = false;
        for (const std::string &l : lines_of(traced_text, "."))
            found = found || l.rfind(sc.line, 0) == 0;
        EXPECT_TRUE(found) << traced_text;
    }
}

} // namespace

namespace {

using namespace lif_test;
using namespace modgen_test;

// y := a - b on 8 bits whose top nibbles are constant 0: the written
// process (a 4-bit subtractor, the bits above its borrow copies of it)
// still computes the 9-bit difference.
TEST_F(ProcessModules, TrimmedSubtractorInItsProcess)
{
    vhdl_symbol_t *a = signal("a", 3), *b = signal("b", 3), *y = signal("y", 8);
    process = make_process("_P", 1, {});
    std::vector<vhdl_node_t *> xa = bits(a), xb = bits(b);
    for (int j = 0; j < 4; j++) {
        xa.push_back(k(0));
        xb.push_back(k(0));
    }
    instance_t i = instance("_SUB_U", ";WIDTH=7", xa, xb, std::vector<std::string>(9, "Sum*"), "r");
    std::vector<vhdl_node_t *> list{i.node};
    for (int j = 0; j < 9; j++)
        list.push_back(assign(y, j, ref(i.result, j, lif_version_entry(i.result, j)->versions)));
    result_t r = run(statements(list));
    ASSERT_EQ(r.exit_code, -1) << r.transcript;
    // The instance is trimmed to 3 bits: the text names the 3-bit model (the
    // tree itself is gone once the text is made).
    EXPECT_NE(r.text.find("_SUB_U_3"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("_SUB_U_7"), std::string::npos) << r.text;

    evaluator_t eval;
    text_buffer_t *t = text_buffer_new();
    write_operator_model("_SUB_U_3", t, 0, 0);
    parse_body(text_of(t), &eval.models);
    text_buffer_free(t);
    model_t top = parse_body(traced_text);
    for (int x = 0; x < 16; x++)
        for (int z = 0; z < 16; z++) {
            values_t in;
            for (int j = 0; j < 4; j++) {
                in["a<" + std::to_string(j) + ">"] = (x >> j) & 1;
                in["b<" + std::to_string(j) + ">"] = (z >> j) & 1;
            }
            values_t v = eval.run(top, in);
            int got = 0;
            for (int j = 0; j < 9; j++) {
                std::string n = "y<" + std::to_string(j) + ">";
                ASSERT_TRUE(v.count(n) && v[n] >= 0) << n << "\n" << traced_text;
                got |= v[n] << j;
            }
            ASSERT_EQ(got, (x - z) & 0x1ff) << x << " " << z << "\n" << traced_text;
        }
}

} // namespace

namespace {

using namespace lif_test;
using namespace modgen_test;

// cnt <= cnt + 1 with an asynchronous clear: inferred as a counter, it is
// written as the style's counter module carrying the register's attribute.
TEST_F(ProcessModules, InferredCounterBecomesAModule)
{
    struct counter_case {
        int style;
        const char *line;
    };
    const counter_case cases[] = {
        {776, ".pmacro COUNTER pP/1 "},
        {777, ".pmacro LPM_COUNTER pP/1 "},
        {779, ".macro CBU24 pP/1 "},
        {781, ".macro CU4P3DX pP/1/0 "},
    };
    for (const counter_case &cc : cases) {
        SCOPED_TRACE(cc.style);
        TearDown();
        SetUp();
        set_generator_options(cc.style, 0, 0, 0, 0);
        vhdl_symbol_t *cnt = signal("cnt", 3), *clk = signal("clk"), *rst = signal("rst"), *y = signal("y", 3);
        vhdl_symbol_t *type = object("int_t", KIND_TYPE, 0);
        set_type_class_code(type, CLASS_INTEGER);
        vhdl_symbol_t *keep = object("keep", KIND_USER_ATTRIBUTE, 0);
        set_attribute_type(keep, type);
        cnt->attributes = static_cast<attribute_cell_t *>(std::calloc(1, sizeof(attribute_cell_t)));
        cnt->attributes->attribute = keep;
        cnt->attributes->value = k(3);
        process = make_process("_P", 1, {ref(clk), ref(rst)});
        instance_t adder = instance("_ADD_U", "", bits(cnt), constant_bits(1, 4), std::vector<std::string>(5, "Sum*"), "r");
        std::vector<vhdl_node_t *> list{adder.node};
        for (int i = 0; i < 4; i++) {
            vhdl_node_t *data = ref(adder.result, i, lif_version_entry(adder.result, i)->versions);
            list.push_back(reg(cnt, i, data, descriptor(STORE_RE, SR_ASYNC_0, ref(clk), ref(rst))));
        }
        for (int i = 0; i < 4; i++)
            list.push_back(assign(y, i, ref(cnt, i, lif_version_entry(cnt, i)->versions)));
        vhdl_node_t *statements_list = statements(list);
        infer_sync_operators(statements_list);
        ASSERT_STREQ(opi_model_name(adder.node), "_INC_A_0000");
        EXPECT_EQ(descriptor_attributes(opi_control(adder.node)), cnt->attributes);
        result_t r = run(statements_list);
        ASSERT_EQ(r.exit_code, -1) << r.transcript;
        EXPECT_NE(traced_text.find(std::string(".attrib keep 2 3\n") + cc.line), std::string::npos) << traced_text;
    }
}

} // namespace
