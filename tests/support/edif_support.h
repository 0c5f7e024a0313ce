// Test support of the EDIF group: designs read from BLIF text, and a cycle
// simulator that knows every latch kind the vendor passes make (level
// latches, edge flip-flops, asynchronous set and clear, clock enables, RAM
// latches, flip-flops on a constant clock, gates closed into loops).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"

namespace edif_test {

text_buffer_t *text_of(const std::string &blif);

// A design read as the EDIF writer gets it: models kept, not flattened.
blif_design_t *read_design(const std::string &blif);

std::string read_text(const std::string &path);

std::vector<latch_t *> latches_of(network_t *network);

std::vector<node_t *> nodes_of(list_t *list);

// Value of a node's cover under the values of its fanins.
int cover_value(node_t *node, const std::unordered_map<node_t *, int> &v);

// Cycle simulation: every step applies one input vector, settles the logic
// (transparent latches, asynchronous controls and gate loops included) and
// then clocks the flip-flops whose control rose (fell for "fe") since the
// previous step. Node values persist from step to step, so loops of gates
// keep their state. Asynchronous controls are active at 1, or at 0 with
// active_low.
class simulator {
public:
    simulator(network_t *network, bool active_low) : network_(network), low_(active_low)
    {
        for (latch_t *l : latches_of(network))
            state_[l] = 0;
    }

    std::map<std::string, int> step(const std::map<std::string, int> &inputs)
    {
        for (node_t *pi : nodes_of(network_->pi)) {
            if (latch_from_node(pi) != nullptr)
                continue;
            auto f = inputs.find(pi->name);
            value_[pi] = f == inputs.end() ? 0 : f->second;
        }
        settle();
        bool clocked = false;
        for (latch_t *l : latches_of(network_)) {
            int type = l->synch_type;
            if (type != LATCH_RISING_EDGE && type != LATCH_FALLING_EDGE)
                continue;
            int now = l->control ? value_[l->control] : 0;
            int before = previous_clock_.count(l) ? previous_clock_[l] : now;
            bool edge = type == LATCH_RISING_EDGE ? (before == 0 && now == 1) : (before == 1 && now == 0);
            if (edge && enabled(l)) {
                state_[l] = next_value(l);
                clocked = true;
            }
        }
        if (clocked)
            settle();
        for (latch_t *l : latches_of(network_))
            previous_clock_[l] = l->control ? value_[l->control] : 0;
        std::map<std::string, int> out;
        for (node_t *po : nodes_of(network_->po))
            if (network_is_real_po(network_, po))
                out[po->name] = value_[po];
        return out;
    }

private:
    bool active(int x) const { return low_ ? x == 0 : x == 1; }
    // A RAM latch's enable word is an address pin.
    bool enabled(latch_t *l) { return l->initial_value == 7 || l->clkena == nullptr || value_[l->clkena] == 1; }

    int next_value(latch_t *l)
    {
        int d = value_[l->latch_input];
        if (l->initial_value == 0 && l->init != nullptr && active(value_[l->init]))
            d = 0;
        if (l->initial_value == 1 && l->init != nullptr && active(value_[l->init]))
            d = 1;
        return d;
    }

    void settle()
    {
        for (int round = 0; round < 200; round++) {
            bool changed = false;
            // The logic settles before any latch looks at it, so that no
            // stale value opens a gate.
            for (int inner = 0; inner < 200; inner++) {
                bool moved = false;
                for (node_t *n : nodes_of(network_->nodes)) {
                    if (n->type == PRIMARY_INPUT)
                        continue;
                    int x = cover_value(n, value_);
                    if (!value_.count(n) || value_[n] != x) {
                        value_[n] = x;
                        moved = true;
                    }
                }
                if (!moved)
                    break;
            }
            for (latch_t *l : latches_of(network_)) {
                int q = state_[l];
                int type = l->synch_type;
                int g = l->control ? value_[l->control] : 0;
                bool open = (type == LATCH_ACTIVE_HIGH && g == 1) || (type == LATCH_ACTIVE_LOW && g == 0);
                if (open && enabled(l))
                    q = next_value(l);
                int code = l->initial_value;
                if (code == 4 && l->init && active(value_[l->init]))
                    q = 0;
                if ((code == 5 || code == 6) && l->init && active(value_[l->init]))
                    q = 1;
                if (code == 6 && l->init2 && active(value_[l->init2]))
                    q = 0;
                state_[l] = q;
                if (value_[l->latch_output] != q) {
                    value_[l->latch_output] = q;
                    changed = true;
                }
            }
            if (!changed)
                return;
        }
        ADD_FAILURE() << "the network does not settle";
    }

    network_t *network_;
    bool low_;
    std::unordered_map<node_t *, int> value_;
    std::unordered_map<latch_t *, int> state_;
    std::unordered_map<latch_t *, int> previous_clock_;
};

// Optimiser start-up and shut-down around each test.
class optimizer_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        compile_globals_reset();
        diagnostics_reset();
        optimizer_init();
    }
    void TearDown() override
    {
        instance_shared_nets_free();
        optimizer_end();
        diagnostics_reset();
        compile_globals_reset();
    }
};

} // namespace edif_test
