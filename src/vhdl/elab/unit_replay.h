// Design units of one shape: an entity instantiated under two parents with
// the same generics is elaborated into two units whose texts differ only in
// their names. The optimisation of a unit sees its names only as equal or
// different, so the second is written from the result of the first with its
// own names put in, and the node counters and the minimiser's settings are
// left as that run left them, so that every later node keeps its id and
// name and every later minimisation runs as it would have. The minimiser's
// reduction order alternates from call to call over the whole compile, so a
// later unit of the shape mostly starts on the other order than the first
// did; it is replayed all the same, with the order turned as often as the
// first run turned it. Where the order would have changed a choice of that
// unit's covers, the replayed unit keeps the first one's (an equivalent
// function either way); the corpus designs come out byte for byte as when
// every unit is optimised.
#ifndef TARNVEL_VHDL_UNIT_REPLAY_H
#define TARNVEL_VHDL_UNIT_REPLAY_H

#include <string>
#include <vector>

#include "optim/NODE/node.h"
#include "optim/TWOLEVEL/twolevel.h"

struct text_buffer_t;

// Off: every unit is optimised (tests compare the two).
extern bool unit_shape_replay;

// A unit's shape: its text with the names replaced by their places, and the
// names in order of first use.
struct unit_shape_probe_t {
    bool keyed = false;
    std::string key;
    std::vector<std::string> names;
    int toggle_before = 0;
};

// The result of a unit's run kept for the later units of its shape (in the
// elaboration record, by shape key).
struct unit_shape_t {
    bool replayable = false;
    std::vector<std::string> lines; // names as "\x01" + place, made nodes as "\x02" + number
    node_counters_t advance{0, 0, 0};
    // The minimiser's settings as the run left them. Its reduction order
    // alternates from one minimisation to the next over the whole compile:
    // a replay turns it as often as the run did, from where it stands.
    minimizer_options_t options_after{};
    int toggle_parity = 0;
};

// The optimised text of the body when an earlier unit of the same shape
// stands for it (the node counters are then moved), else null with the probe
// filled for unit_shape_record. `named`: the unit is optimised under a model
// name (the two kinds run different scripts).
text_buffer_t *unit_shape_lookup(const text_buffer_t *body, bool named, unit_shape_probe_t &probe);

// Keeps the result of a unit's run for the later units of its shape; a run
// that reported anything, or whose result names a node neither the unit
// nor the run made, is never replayed.
void unit_shape_record(const unit_shape_probe_t &probe, const node_counters_t &before, const node_counters_t &after,
                       bool reported, const text_buffer_t *result);

// Units written from an earlier one's result since the program started.
long unit_shape_replays();

#endif
