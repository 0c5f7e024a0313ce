// Process elaboration and the single-assignment form of a process body:
// versions of every assigned bit, merges of IF and CASE branches, and the
// storage elements (flip-flops, latches, tri-state drivers) recognised from
// those merges.
//
// Node layouts shared with the passes that follow versioning (the words by
// their names in the field table):
// - STATE: state_symbol, state_high and state_low (one bit after eval:
//   high == low), state_version_cell (version_cell_t *, not owned): for a
//   target the version it makes, for a read the version it is bound to; null
//   for a signal read (the value at the process's input) and for a variable
//   read that found no version.
// - Assignment: assign_target, assign_value; assign_merge_mark (1 for an IF
//   merge OR(AND(va, c), AND(vb, NOT c))). The words after the merge mark
//   are left to the text writer's marks.
// - IF after versioning: if_condition (one bit), if_then_part, if_else_part,
//   if_merges (the merges of the IF, a statement list, newest first), until
//   register inference flattens the IF.
// - register_assignment: assign_target (a versioned STATE bit), assign_value
//   (the data), assign_register (the register_descriptor); assign_merge_mark
//   is 0.
// - register_descriptor: register_clock to register_attributes.
#ifndef TARNVEL_VHDL_VERSIONING_H
#define TARNVEL_VHDL_VERSIONING_H

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vhdl/process/premult.h"

struct hash_table_t;
struct text_buffer_t;

struct version_cell_t;
// Per-bit record of a signal or variable: the table is the object's ninth
// payload word.
struct version_entry_t {
    version_cell_t *versions; // newest first
    int flags;
    vhdl_node_t *last_reference;
};
// The per-bit entries of one object (version_table_new(count) for bits 0 ..
// count - 1; null for no bits).
struct version_table_t;
version_table_t *version_table_new(int count);
// The entry of a bit index of the table, zero until first written; null
// outside the table.
version_entry_t *version_table_entry(version_table_t *table, long index);
// Frees the object's per-bit version table with the version cells of every
// bit.
void version_table_free(vhdl_symbol_t *object);

// One version of one bit of a signal or variable.
struct version_cell_t {
    condition_context_t *context; // the region that made it
    int number;                   // 1 for the first version made in its context
    version_cell_t *next;         // the next older version of the bit
    vhdl_node_t *definition;      // the assignment (or register assignment) that made it
    // While versioning: an older version such that every version between
    // this one and it lies in a finished branch (the next one at first).
    version_cell_t *skip;
};

// Flags of version_entry_t (the low three bits of its flags word).
enum {
    VERSION_WRITTEN = 1,          // the text writer has written the bit out
    VERSION_ASSIGNED = 2,         // the process assigns the bit
    VERSION_READ_UNASSIGNED = 4,  // a read found no visible version
};

// A bit assigned inside one region (process body, IF branch, CASE
// alternative), with the newest version made there.
struct assigned_bit_t {
    assigned_bit_t *next;
    vhdl_symbol_t *symbol;
    int bit;
    version_cell_t *cell;
    intptr_t word1; // 0
    intptr_t word2; // 0
};

// The version table of a symbol (its ninth word) and the entry of a bit.
inline version_table_t *symbol_version_table(vhdl_symbol_t *s) { return static_cast<version_table_t *>(object_versions(s)); }
version_entry_t *symbol_version_entry(vhdl_symbol_t *s, int bit);
inline version_cell_t *state_version(const vhdl_node_t *n) { return static_cast<version_cell_t *>(state_version_cell(n)); }
inline void state_set_version(vhdl_node_t *n, version_cell_t *c) { set_state_version_cell(n, c); }
// The bit index of a one-bit STATE.
inline int state_bit(const vhdl_node_t *n) { return (int)state_low(n); }
// Merge marks: 1 on the merge of an IF's branches, CASE_MERGE_MARK on the
// merges of a CASE's alternatives (their choices exclude each other and
// cover every path), 0 on any other assignment.
enum { CASE_MERGE_MARK = 2 };
inline int assignment_merge_mark(const vhdl_node_t *n) { return assign_merge_mark(n); }
inline void assignment_set_merge_mark(vhdl_node_t *n, int mark) { set_assign_merge_mark(n, mark); }

// The condition trees of a register_descriptor in word order (clock, set
// or reset, second reset, enable, load), for walks over all of them.
inline constexpr vhdl_node_t *(*register_trees[])(const vhdl_node_t *) = {
    register_clock, register_set, register_reset, register_enable, register_fifth};

// Storage kinds.
enum {
    STORE_RE = 1100, // rising edge
    STORE_FE = 1101, // falling edge
    STORE_AH = 1102, // latch transparent while the clock is high
    STORE_AL = 1103, // latch transparent while low
    STORE_TH = 1104, // high impedance while the control is high
    STORE_TL = 1105, // high impedance while the control is low
    STORE_AS = 1115,
    STORE_CO = 1116,
    STORE_KE = 1117, // the element of a signal with the critical mark
};
// Set/reset kinds (the writer's init codes in brackets).
enum {
    SR_SYNC_0 = 1106,      // [0]
    SR_SYNC_1 = 1107,      // [1]
    SR_ASYNC_0 = 1108,     // [4]
    SR_ASYNC_1 = 1109,     // [5]
    SR_NONE = 1110,        // [2]
    SR_NONE_OLD = 1111,    // [2], never made
    SR_ASYNC_BOTH = 1118,  // [6] control 1 sets, control 2 resets
};
// find_event answers.
enum { EVENT_STABLE = 1112, EVENT_EVENT = 1113, EVENT_NONE = 1114 };

inline int reg_storage_kind(const vhdl_node_t *d) { return (int)register_storage(d); }
inline int reg_set_reset_kind(const vhdl_node_t *d) { return (int)register_set_reset(d); }

// --- Process elaboration
// A process, procedure call or concurrent assignment of a unit into its text.
void elaborate_process(vhdl_node_t *process, hash_table_t *driven, hash_table_t *used, text_buffer_t *text);
// The lowered body of a process (or of the assignments split off a port
// map, process null) through the pipeline into optimised text.
text_buffer_t *process_pipeline(vhdl_node_t *body, vhdl_node_t *process, hash_table_t *used, hash_table_t *driven,
                                char **report);

// --- Versioning
// Versions one process's statements; returns the flattened list.
vhdl_node_t *version_process(vhdl_node_t *statements);
assigned_bit_t *version_assign(vhdl_node_t *assignment, condition_context_t *context, int record,
                               assigned_bit_t *list);
version_cell_t *find_reference(vhdl_symbol_t *symbol, int bit, condition_context_t *context);
void assigned_bits_free(assigned_bit_t *list);
// Frees a bit's chain of versions.
void version_cells_free(version_cell_t *cells);
// The defining statement of a version (eval's view of versions).
vhdl_node_t *version_definition(void *cell);

// Where each region's list holds the record of a bit. While a region's
// statements are versioned its list only grows (records leave it after the
// region is done), and the assignments that record a bit there are made in
// that region's context. The index spares a walk of the whole list per
// assignment; it serves only the innermost region being versioned, and a
// region's entries go when it is done.
struct version_record_key_t {
    const vhdl_symbol_t *symbol;
    int bit;
    bool operator==(const version_record_key_t &o) const { return symbol == o.symbol && bit == o.bit; }
};
struct version_record_key_hash_t {
    size_t operator()(const version_record_key_t &k) const
    {
        uint64_t h = (uint64_t)(uintptr_t)k.symbol * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t)(uint32_t)k.bit * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        return (size_t)h;
    }
};
// The index itself: open addressing over a power of two of slots, at most
// half of them used. It is only looked into and dropped whole, never walked
// or thinned, and every bit of a wide process goes through the outermost
// region's: a table node and a division per bit were a share of the
// versioning.
struct version_record_index_t {
    struct slot_t {
        const vhdl_symbol_t *symbol; // null: a free slot
        int bit;
        assigned_bit_t *record;
    };
    std::vector<slot_t> slots;
    size_t used = 0;
    // The record slot of a bit, null when it has none yet.
    assigned_bit_t *&operator[](const version_record_key_t &k)
    {
        if (2 * (used + 1) > slots.size())
            grow();
        slot_t &s = slots[find(k)];
        if (!s.symbol) {
            s.symbol = k.symbol;
            s.bit = k.bit;
            used++;
        }
        return s.record;
    }

  private:
    size_t find(const version_record_key_t &k) const
    {
        size_t mask = slots.size() - 1;
        // The low bits decide the slot: mixed down from the whole hash, as
        // a symbol's address has none of its own.
        uint64_t h = version_record_key_hash_t{}(k);
        h ^= h >> 31;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        size_t i = (size_t)h & mask;
        while (slots[i].symbol && !(slots[i].symbol == k.symbol && slots[i].bit == k.bit))
            i = (i + 1) & mask;
        return i;
    }
    void grow()
    {
        std::vector<slot_t> old = std::move(slots);
        slots.assign(old.empty() ? 16 : 2 * old.size(), slot_t{nullptr, 0, nullptr});
        for (const slot_t &s : old)
            if (s.symbol)
                slots[find(version_record_key_t{s.symbol, s.bit})] = s;
    }
};
struct version_region_t {
    const condition_context_t *context;
    version_record_index_t records;
};

// The versioning's state of one compile, in the elaboration record
// (elab().versioning).
struct versioning_state_t {
    // The regions being versioned, innermost last.
    std::vector<version_region_t> active_regions;
    // Set when a branch is versioned a second time: the scans of the newest
    // open version rely on a finished branch staying finished.
    bool region_reentered = false;
};

// --- Register inference

// The conditions of one search of holds read the same definitions over and
// over (the decoded state of every alternative, every IF around), and the
// searches of the registers of a memory read the same address decoding:
// whether a definition reaches an event is found once for the whole search,
// and a definition that reaches none is known as such for the rest of the
// inference of the process. Nothing changes during a search, and inference
// only takes events away (a merge on an edge becomes a register), so both
// answers stay true while they are kept.
struct infer_event_memo_t {
    std::unordered_map<const vhdl_node_t *, int> at; // by definition; -1 while walked
    long cuts = 0;                                   // definitions met while walked
};

// The two halves of a bit whose tri-state is held across a clock edge.
struct infer_split_bits_t {
    vhdl_symbol_t *enable = nullptr, *data = nullptr;
    bool warned = false; // the missing set or reset of either half, said once
};

// The register inference's state of one compile, in the elaboration record
// (elab().inference): all of it belongs to the process being inferred.
struct inference_state_t {
    // The final merges of bits whose tri-state is held across a clock edge,
    // to be split into an enable and a data bit once the process is flat,
    // and the halves made for each bit.
    std::vector<vhdl_node_t *> pending_splits;
    std::vector<std::pair<vhdl_symbol_t *, infer_split_bits_t>> split_symbols;
    // Whether the process holds any 'event or 'stable mark at all (-1: not
    // known, outside that pass).
    int process_event_marks = -1;
    // The memo of the search of holds under way (a value of that search's
    // frame), and the definitions known to reach no event (the process's).
    infer_event_memo_t *hold_events = nullptr;
    std::unordered_set<const vhdl_node_t *> *eventless_definitions = nullptr;
};

vhdl_node_t *node_new_register_descriptor(const vhdl_node_t *at, int storage_kind);
vhdl_node_t *infer_registers(vhdl_node_t *statements);
bool make_register(vhdl_node_t *assignment, vhdl_node_t *clock, vhdl_node_t *data, int edge_check,
                   version_cell_t *data_version, vhdl_node_t *outer_merge, vhdl_node_t *second_outer_merge,
                   int load);
int find_event(const vhdl_node_t *expression);
bool find_event_state(const vhdl_node_t *expression);
void purge_event(vhdl_node_t *expression);
void merge_tristates(vhdl_node_t *inner, vhdl_node_t *outer, int inner_kind);
vhdl_node_t *regs_feedback(vhdl_node_t *statements, assigned_bit_t *process_list);

// Node builders shared by versioning and inference: a gate of two operands
// (the second null for a NOT), a NOT, and a reference to one bit of an
// object in a given version.
vhdl_node_t *version_gate(int kind, vhdl_node_t *a, vhdl_node_t *b, const vhdl_node_t *at);
vhdl_node_t *version_invert(vhdl_node_t *a, const vhdl_node_t *at);
vhdl_node_t *version_bit_reference(vhdl_symbol_t *s, int bit, version_cell_t *cell, const vhdl_node_t *at);

#endif
