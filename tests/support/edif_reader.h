// A small EDIF reader for the tests: S-expressions, the cells of the
// netlist with their ports, and the top cell's instances and nets; gate
// functions come from the vendor's library rows, so a netlist read back can
// be evaluated and compared with the network it was written from.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/io.h"

namespace edif_test {

struct sexp_t {
    std::string atom; // empty for a list
    bool quoted = false;
    std::vector<sexp_t> items;
    bool is_list() const { return atom.empty() && !quoted; }
    const sexp_t *child(const std::string &head) const
    {
        for (const sexp_t &s : items)
            if (s.is_list() && !s.items.empty() && s.items[0].atom == head)
                return &s;
        return nullptr;
    }
    std::vector<const sexp_t *> children(const std::string &head) const
    {
        std::vector<const sexp_t *> out;
        for (const sexp_t &s : items)
            if (s.is_list() && !s.items.empty() && s.items[0].atom == head)
                out.push_back(&s);
        return out;
    }
};

// Parses one expression; false on unbalanced or stray text.
bool parse_sexp(const std::string &text, sexp_t *out, std::string *why);

// The name of a named item: a plain atom or (rename legal "original").
std::string item_name(const sexp_t &s);

bool legal_edif_name(const std::string &name);

struct edif_ref_t {
    std::string pin;
    std::string instance; // empty: a port of the cell
};

struct edif_cell_t {
    std::map<std::string, std::string> ports; // name -> direction
    std::vector<std::string> port_order;
    std::map<std::string, std::string> instances; // name -> cell
    std::vector<std::string> instance_order;
    std::vector<std::pair<std::string, std::vector<edif_ref_t>>> nets;
};

struct edif_netlist_t {
    std::string top;
    std::string library;
    std::map<std::string, edif_cell_t> cells;
    std::vector<std::string> errors; // structural faults found while reading
};

edif_netlist_t read_edif(const std::string &text);

// Combinational evaluation of a cell read back: port values in, port
// values out. Gate cells take their functions from the library rows; pads
// and buffers pass their input. Unknown cells leave their outputs at 0.
std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth = 0);

inline std::map<std::string, int> evaluate_edif(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::map<std::string, int> &inputs);

// Model cells below are evaluated through their own contents.
std::map<std::string, int> evaluate_cell(const edif_netlist_t &n, const vendor_library_t *lib,
                                                const std::string &cell_name,
                                                const std::map<std::string, int> &inputs, int depth);

} // namespace edif_test

namespace edif_test {

// Cycle simulation of a netlist read back: gate cells as above, register
// cells by their library rows (level latches, edge flip-flops, clock
// enables, asynchronous preset and clear active at 1, or at 0 with
// active_low; a RAM latch writes while its write enable is high), model
// cells not descended into. Steps as the network simulator takes them.
class edif_simulator {
public:
    edif_simulator(const edif_netlist_t &n, const vendor_library_t *lib, bool active_low)
        : lib_(lib), low_(active_low), top_(n.cells.at(n.top))
    {
        for (size_t i = 0; i < top_.nets.size(); i++)
            for (const edif_ref_t &r : top_.nets[i].second)
                net_of_[r.instance + "." + r.pin] = i;
        value_.assign(top_.nets.size(), 0);
        for (size_t i = 0; i < top_.nets.size(); i++)
            if (lib->const1_net != nullptr && top_.nets[i].first == lib->const1_net)
                value_[i] = 1;
    }

    std::map<std::string, int> step(const std::map<std::string, int> &inputs)
    {
        inputs_ = inputs;
        settle();
        bool clocked = false;
        for (const std::string &inst : top_.instance_order) {
            const register_cell_row_t *row = register_row(inst);
            if (row == nullptr || (row->synch_type != LATCH_RISING_EDGE && row->synch_type != LATCH_FALLING_EDGE))
                continue;
            int now = pin(inst, row->clock_pin);
            int before = clock_.count(inst) ? clock_[inst] : now;
            bool edge = row->synch_type == LATCH_RISING_EDGE ? (before == 0 && now == 1) : (before == 1 && now == 0);
            if (edge && enabled(inst, row)) {
                state_[inst] = pin(inst, row->d_pin);
                clocked = true;
            }
        }
        if (clocked)
            settle();
        for (const std::string &inst : top_.instance_order) {
            const register_cell_row_t *row = register_row(inst);
            if (row != nullptr && row->clock_pin != nullptr)
                clock_[inst] = pin(inst, row->clock_pin);
        }
        std::map<std::string, int> out;
        for (auto &[port, dir] : top_.ports)
            if (dir == "OUTPUT")
                out[port] = pin("", port.c_str());
        for (const std::string &inst : top_.instance_order)
            if (top_.instances.at(inst) == "OPAD")
                out[inst.substr(0, inst.size() - 4)] = pin(inst, "OPAD");
        return out;
    }

private:
    const register_cell_row_t *register_row(const std::string &inst)
    {
        return vendor_find_register_cell(lib_, top_.instances.at(inst).c_str());
    }
    bool connected(const std::string &inst, const char *p)
    {
        return p != nullptr && net_of_.count(inst + "." + p) != 0;
    }
    int pin(const std::string &inst, const char *p)
    {
        if (p == nullptr)
            return 0;
        auto f = net_of_.find(inst + "." + p);
        return f == net_of_.end() ? 0 : value_[f->second];
    }
    void drive(const std::string &inst, const char *p, int v, bool &changed)
    {
        auto f = net_of_.find(inst + "." + p);
        if (f != net_of_.end() && value_[f->second] != v) {
            value_[f->second] = v;
            changed = true;
        }
    }
    bool active(int x) const { return low_ ? x == 0 : x == 1; }
    bool enabled(const std::string &inst, const register_cell_row_t *row)
    {
        if (row->init == 7 || row->enable_pin == nullptr || !connected(inst, row->enable_pin))
            return true;
        return pin(inst, row->enable_pin) == 1;
    }

    void settle()
    {
        for (int round = 0; round < 200; round++) {
            bool changed = false;
            for (int inner = 0; inner < 200; inner++) {
                bool moved = false;
                for (auto &[port, dir] : top_.ports)
                    if (dir == "INPUT") {
                        auto f = inputs_.find(port);
                        drive("", port.c_str(), f == inputs_.end() ? 0 : f->second, moved);
                    }
                for (const std::string &inst : top_.instance_order) {
                    const std::string &cell = top_.instances.at(inst);
                    if (cell == "IPAD") {
                        auto f = inputs_.find(inst.substr(0, inst.size() - 4));
                        drive(inst, "IPAD", f == inputs_.end() ? 0 : f->second, moved);
                        continue;
                    }
                    const gate_cell_row_t *row = vendor_find_gate_cell(lib_, cell.c_str());
                    if (row == nullptr || register_row(inst) != nullptr)
                        continue;
                    drive(inst, row->output_pin, gate_value(inst, row), moved);
                }
                for (const std::string &inst : top_.instance_order) {
                    const register_cell_row_t *row = register_row(inst);
                    if (row != nullptr)
                        drive(inst, row->q_pin, state_[inst], moved);
                }
                if (!moved)
                    break;
            }
            for (const std::string &inst : top_.instance_order) {
                const register_cell_row_t *row = register_row(inst);
                if (row == nullptr)
                    continue;
                int q = state_[inst];
                int type = row->synch_type;
                if (type == LATCH_KEEP) {
                    q = pin(inst, row->d_pin);
                } else {
                    int g = pin(inst, row->clock_pin);
                    bool open = (type == LATCH_ACTIVE_HIGH && g == 1) || (type == LATCH_ACTIVE_LOW && g == 0);
                    if (open && enabled(inst, row))
                        q = pin(inst, row->d_pin);
                    if (row->init != 7) {
                        if (connected(inst, row->preset_pin) && active(pin(inst, row->preset_pin)))
                            q = 1;
                        if (connected(inst, row->clear_pin) && active(pin(inst, row->clear_pin)))
                            q = 0;
                    }
                }
                if (state_[inst] != q) {
                    state_[inst] = q;
                    changed = true;
                }
            }
            if (!changed)
                return;
        }
        ADD_FAILURE() << "the netlist does not settle";
    }

    int gate_value(const std::string &inst, const gate_cell_row_t *row)
    {
        std::vector<int> in;
        for (int i = 0; i < row->inputs; i++)
            in.push_back(pin(inst, row->input_pins[i]));
        auto lit = [&](int i) {
            bool inv = lib_->inverted_order == 0 ? i < row->inverted : i >= row->inputs - row->inverted;
            return inv ? !in[(size_t)i] : in[(size_t)i];
        };
        int out = 0;
        switch (row->kind) {
        case 0:
        case 1:
        case 4:
            return in[0];
        case 5:
            return !in[0];
        case 3:
            return 1;
        case 6:
            out = 1;
            for (int i = 0; i < row->inputs; i++)
                out = out && lit(i);
            return out;
        case 7:
            for (int i = 0; i < row->inputs; i++)
                out = out || lit(i);
            return out;
        case 8:
            return row->sub_kind == 11 ? in[0] ^ in[1] : row->sub_kind == 13 ? !(in[0] ^ in[1]) : (in[2] ? in[1] : in[0]);
        default:
            return 0;
        }
    }

    const vendor_library_t *lib_;
    bool low_;
    const edif_cell_t &top_;
    std::map<std::string, size_t> net_of_;
    std::vector<int> value_;
    std::map<std::string, int> state_;
    std::map<std::string, int> clock_;
    std::map<std::string, int> inputs_;
};

} // namespace edif_test
