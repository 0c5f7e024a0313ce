// Out-of-line bodies of the helpers declared in module_eval.h.
#include "module_eval.h"

namespace modgen_test {

std::vector<std::string> words_of(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Works line by line, tracking the current model, the open cover and the pending attributes. A
// line starting with a dot is a directive; other nonblank lines are rows of the open cover and are
// dropped when none is open. Without a models map, .model is ignored and its contents land in the
// returned model.
model_t parse_body(const std::string &text, std::map<std::string, model_t> *models)
{
    model_t top;
    model_t *current = &top;
    std::map<std::string, std::string> attributes;
    cover_t *cover = nullptr;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> w = words_of(l);
        if (w.empty())
            continue;
        if (w[0][0] != '.') {
            if (cover)
                cover->rows.push_back(l);
            continue;
        }
        // A directive closes the open cover before the covers vector can grow and leave this
        // pointer dangling.
        cover = nullptr;
        if (w[0] == ".model" && models && w.size() > 1) {
            // Map elements do not move when others are added, so this pointer stays valid. A
            // repeated name appends to the model already there.
            current = &(*models)[w[1]];
        } else if (w[0] == ".end") {
            current = &top;
        } else if (w[0] == ".inputs") {
            current->inputs.insert(current->inputs.end(), w.begin() + 1, w.end());
        } else if (w[0] == ".outputs") {
            current->outputs.insert(current->outputs.end(), w.begin() + 1, w.end());
        } else if (w[0] == ".names") {
            current->covers.push_back({});
            cover = &current->covers.back();
            cover->inputs.assign(w.begin() + 1, w.end() - 1);
            cover->output = w.back();
        } else if (w[0] == ".attrib" && w.size() >= 4) {
            attributes[w[1]] = w[3];
        } else if ((w[0] == ".subckt" || w[0] == ".pmacro" || w[0] == ".macro") && w.size() >= 3) {
            module_t m;
            m.keyword = w[0].substr(1);
            m.module = w[1];
            m.attributes = attributes;
            attributes.clear();
            for (size_t i = 3; i < w.size(); i++) {
                size_t eq = w[i].find('=');
                // A pin reads name, equals sign, one direction character, net: A<0>=+n1 is output
                // A<0> on net n1. Any character but + means input, and an empty net marks an open
                // pin.
                if (eq == std::string::npos || eq + 1 >= w[i].size())
                    continue;
                pin_t p{w[i].substr(0, eq), w[i].substr(eq + 2)};
                (w[i][eq + 1] == '+' ? m.outputs : m.inputs).push_back(p);
            }
            current->modules.push_back(m);
        }
    }
    return top;
}

int cover_value(const cover_t &c, const values_t &v)
{
    if (c.inputs.empty())
        return !c.rows.empty() && words_of(c.rows[0])[0] == "1" ? 1 : 0;
    bool on_set = true, match = false;
    for (const std::string &row : c.rows) {
        std::vector<std::string> w = words_of(row);
        if (w.size() != 2 || w[0].size() != c.inputs.size())
            continue;
        // The last well-formed row decides the polarity of the whole cover, so rows must agree on
        // it. With the single row "11 0", inputs 1 and 1 match and yield 0, and other inputs yield
        // 1.
        on_set = w[1] == "1";
        bool ok = true;
        for (size_t i = 0; i < c.inputs.size() && ok; i++)
            ok = w[0][i] == '-' || (w[0][i] - '0') == v.at(c.inputs[i]);
        match = match || ok;
    }
    return on_set ? match : !match;
}

// "A<3>" gives A and 3, since std::stoi stops at the closing bracket; text after < that is not a
// number throws.
std::pair<std::string, int> split_pin(const std::string &pin)
{
    size_t lt = pin.find('<');
    if (lt == std::string::npos)
        return {pin, 0};
    return {pin.substr(0, lt), std::stoi(pin.substr(lt + 1))};
}

// An unrecognised module name returns an empty map, and the evaluator then leaves its output nets
// unknown. Alternative port names are filled side by side, as the evaluator picks out just the
// pins the module line lists.
std::map<std::string, int> module_function(const module_t &m, std::map<std::string, bus_t> &in, int out_width)
{
    std::map<std::string, int> out;
    auto pin = [&](const char *name, int open_value) {
        auto it = in.find(name);
        return it == in.end() || !it->second.present ? open_value : (int)it->second.value();
    };
    uint64_t a = 0, b = 0;
    int width = 0;
    for (const char *n : {"A", "DataA"})
        if (in.count(n))
            a = in[n].value(), width = std::max(width, in[n].width());
    for (const char *n : {"B", "DataB"})
        if (in.count(n))
            b = in[n].value(), width = std::max(width, in[n].width());
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; width 4 gives 15.
    uint64_t mask = width >= 64 ? ~0ull : (1ull << width) - 1;
    auto put_bus = [&](const std::string &port, uint64_t value, int bits) {
        for (int i = 0; i < bits; i++)
            out[port + "<" + std::to_string(i) + ">"] = (int)((value >> i) & 1);
        // The bare name repeats bit 0, so a one-bit port written without an index is found too.
        out[port] = (int)(value & 1);
    };
    // Sum of A, B or its complement and a carry in; the carry out on top.
    auto adder = [&](bool subtract, int carry_in, const std::string &sum, const std::string &carry) {
        // Subtraction adds the complement and a carry in of 1. At width 4, 5 - 3 is 5 + 12 + 1 =
        // 18: sum 2, carry 1, meaning no borrow. Without the mask, the complement's high bits
        // would corrupt the carry.
        uint64_t y = subtract ? (~b & mask) : b;
        uint64_t s = a + y + (uint64_t)carry_in;
        put_bus(sum, s, width);
        out[carry] = (int)((s >> width) & 1);
    };
    auto compare = [&](const char *lt, const char *eq, const char *gt) {
        out[lt] = a < b;
        out[eq] = a == b;
        out[gt] = a > b;
    };
    const std::string &mod = m.module;
    auto attr = [&](const char *name) {
        auto it = m.attributes.find(name);
        return it == m.attributes.end() ? std::string() : it->second;
    };
    if (mod == "ADD_SUB") {
        std::string optype = attr("OPTYPE");
        bool subtract = optype == "SUB" || ((optype.empty() || optype == "ADD_SUB") && pin("ADD_SUB", 1) == 0);
        for (const char *port : {"SUM", "FUNC"})
            adder(subtract, pin("C_IN", subtract ? 1 : 0), port, "C_OUT");
    } else if (mod == "COMPARE") {
        compare("A_LT_B", "A_EQ_B", "A_GT_B");
    } else if (mod == "LPM_ADD_SUB" || mod == "LPM_ADD" || mod == "LPM_SUB") {
        // A connected Add_Sub decides (1 adds); else the module's kind.
        int add_sub = pin("Add_Sub", -1);
        bool subtract = add_sub >= 0 ? add_sub == 0 : mod == "LPM_SUB" || attr("LPM_HINT") == "FSUB";
        for (const char *port : {"Result", "Sum"})
            adder(subtract, pin("Cin", subtract ? 1 : 0), port, "Cout");
    } else if (mod == "LPM_MULT" || mod == "MULT44") {
        // A product outgrows its operands (15 * 15 = 225 needs eight bits at operand width 4), so
        // the highest output pin sets the width.
        put_bus("Result", a * b, out_width);
        put_bus("Product", a * b, out_width);
        put_bus("Z", a * b, out_width);
    } else if (mod == "LPM_COMPARE") {
        compare("ALB", "AEB", "AGB");
    } else if (mod.rfind("ADDH", 0) == 0) {
        adder(false, 0, "Z", "CO");
    } else if (mod.rfind("SUBH", 0) == 0) {
        adder(true, 1, "Z", "BO");
        out["BO"] = !out["BO"]; // an active-high borrow
    } else if (mod.rfind("ADDF", 0) == 0) {
        adder(false, pin("CI", 0), "Z", "CO");
    } else if (mod.rfind("CMP", 0) == 0 || mod.rfind("MAG", 0) == 0) {
        compare("LT", "EQ", "GT");
    } else if (mod == "FADD4" || mod == "ADD") {
        adder(false, pin("CI", 0), "S", "CO");
    } else if (mod == "FSUB4" || mod == "SUB") {
        // BI and BO stay raw carries here, active low as borrows: BI at 0 takes one more off, and
        // BO is 0 when a borrow occurs.
        adder(true, pin("BI", 1), "S", "BO");
    } else if (mod == "FADSU4" || mod == "ADSU") {
        adder(pin("CON", 1) == 0, pin("BCI", 0), "S", "BCO");
    }
    return out;
}

} // namespace modgen_test
