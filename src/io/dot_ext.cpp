// Registers as signals with dot extensions for PAL equation languages: each
// latch of a flattened network gives way to primary outputs named after its
// pin or node with the extension of the signal (q.d the data, q.ck the
// clock, q.ar the asynchronous reset, ...), and the declaration lists of
// inputs, outputs and buried nodes are filled on the way.
#include "io/io.h"
#include "io/writer_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "report/compile_exit.h"
#include "util/util.h"

namespace {

// Rewires a network so that its latches disappear and their behaviour survives only in the names
// of primary outputs. oabel_expand_latches drives the work: it copies names into the caller's
// lists, sorts latches into classes by what their output feeds, and hands them to
// oabel_replace_latches, which rewires and frees them. Registers go before tri-states, because a
// register may absorb the tri-state behind it, and the old control and init outputs go last,
// because several latches may share one. oabel_set_state has to supply the model table beforehand
// if instance ports are to be told from real pins. A rewiring step that fails aborts the process.
network_t *state_network = nullptr;
hash_table_t *state_models = nullptr;

[[noreturn]] void oabel_assert_failed(int line)
{
    // Buffered output is pushed out first, since abort need not flush it and the message would
    // otherwise appear ahead of earlier text.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", "io/wr_oabel", line, "ex");
    std::abort();
}

// Actual nodes of the instances standing in the network's model.
std::unordered_set<node_t *> hierarchy_ports(network_t *network)
{
    // Works in two passes over the model table: the first finds the name under which this network
    // is registered, the second gathers the actuals of instances whose parent has that name. An
    // empty actual enters the set as null, which does no harm because only real nodes are looked
    // up.
    std::unordered_set<node_t *> ports;
    if (state_models == nullptr || network == nullptr)
        return ports;
    // The network's own name is only the fallback; the table key wins when a model record points
    // at this very network.
    std::string model = network->name != nullptr ? network->name : "";
    hash_gen_t *gen = hash_table_gen_start_ordered(state_models);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        if (m != nullptr && m->network == network)
            model = static_cast<const char *>(key);
    }
    hash_table_gen_free(gen);
    gen = hash_table_gen_start_ordered(state_models);
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        if (m == nullptr || m->callers == nullptr)
            continue;
        // Instances are filed under the model they call, not the one they stand in, so the caller
        // lists of all models have to be searched and filtered by parent.
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed || inst->parent == nullptr || inst->actuals == nullptr)
                continue;
            if (model != inst->parent && (network->name == nullptr || std::strcmp(network->name, inst->parent) != 0))
                continue;
            for (int i = 0; i < array_n(inst->actuals); i++)
                ports.insert(array_fetch(node_t *, inst->actuals, i));
        }
    }
    hash_table_gen_free(gen);
    return ports;
}

void list_add(array_t *list, const char *name)
{
    // The list gets its own heap copy, because oabel_mark_name later releases entries with free.
    array_insert_last(char *, list, dup_string(name));
}

// Names a node; a name another node holds is taken with a leading "*",
// which the equation writers drop (the two meet by name in the text).
void name_node(network_t *network, node_t *node, const std::string &name)
{
    if (node->name != nullptr && name == node->name)
        return;
    std::string target = name;
    node_t *holder = network_find_node(network, target.c_str());
    if (holder != nullptr && holder != node)
        target = "*" + name;
    // Stars are added until the name is free or already belongs to this node. With "q" and "*q"
    // both held by other nodes, the node becomes "**q".
    while ((holder = network_find_node(network, target.c_str())) != nullptr && holder != node)
        target = "*" + target;
    if (node->name != nullptr && target == node->name)
        return;
    network_change_name(network, node, dup_string(target.c_str()));
}

// A new primary output of the driver under a name, through an inverter
// when asked.
node_t *add_named_output(network_t *network, node_t *driver, const std::string &name, bool invert)
{
    node_t *source = driver;
    if (invert) {
        // The inverter is a new node and must join the network before an output can be hung on it.
        source = node_literal(driver, 0);
        network_add_node(network, source);
    }
    // The output first gets a fresh name and is then renamed, so a clash over the wanted name is
    // settled by name_node with a star.
    node_t *po = network_add_primary_output_fresh_name(network, source);
    name_node(network, po, name);
    return po;
}

// A primary output loses its driver (a constant 0 for the moment) and goes.
void delete_output(network_t *network, node_t *po)
{
    // Swapping in the constant detaches the real driver, which stays in the network with one
    // fanout less; callers that want to drop an unused driver must do so themselves. The constant
    // can go only after the output, its one user.
    node_t *zero = node_constant(0);
    network_add_node(network, zero);
    if (!node_swap_fanin(po, po->fanin[0], zero))
        oabel_assert_failed(__LINE__);
    network_delete_node(network, po);
    network_delete_node(network, zero);
}

// How a latch is to be rewritten. Code 1: its output drives one pin directly. Code 3: a register
// reaches its pin through a tri-state. Code 5: no pin, so the latch keeps its own node name. Code
// 6: a tri-state absorbed by a class 3 register. The pin is set for 1 and 3, the tri-state for 3
// only.
struct latch_class_t {
    int code = 0;
    node_t *pin = nullptr;
    latch_t *tristate = nullptr;
};

// The single real primary output that a node drives, or null.
node_t *single_pin(network_t *network, node_t *node, const std::unordered_set<node_t *> &hierarchy)
{
    node_t *pin = nullptr;
    int n = 0;
    if (node->fanout != nullptr)
        for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
            node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
            if (network_is_real_po(network, fo)) {
                n++;
                pin = fo;
            }
        }
    // Two or more pins give no unique name to take over, and a port of an instance does not count
    // as a pin, so both cases yield null.
    if (n != 1 || hierarchy.count(pin) != 0)
        return nullptr;
    return pin;
}

// True when the clock is a primary input or one buffer or inverter away from one; deeper logic
// gives false. The answer selects ".ckmux" over ".ck".
bool clock_from_input(node_t *clock)
{
    if (clock == nullptr)
        return false;
    if (clock->type == PRIMARY_INPUT)
        return true;
    int kind = clock->type == INTERNAL && clock->F != nullptr ? node_function(clock) : -1;
    return (kind == NODE_BUF || kind == NODE_INV) && clock->fanin[0]->type == PRIMARY_INPUT;
}

const char *init_extension(int code)
{
    switch (code) {
    case 0: return ".sr";
    case 1: return ".sp";
    case 4:
    case 7: return ".ar";
    case 5:
    case 6: return ".ap";
    default: return ".re";
    }
}

// Complements init_extension for latches with two init signals: value 6 gives ".ap" for the first
// and ".ar" for the second, value 7 the reverse.
const char *init2_extension(int code)
{
    switch (code) {
    case 6: return ".ar";
    case 7: return ".ap";
    default: return ".re";
    }
}

// Polarity 0 or 2 marks the pin "+"; 1 marks it "-" and swaps the latch's init polarity. Other
// values, such as the 3 passed for remaining tri-states, change nothing. Must run before the
// initial value is used to choose an extension, and while the pin still exists, as its name is
// read here.
void mark_pin(array_t *outputs, latch_t *latch, node_t *pin, int polarity)
{
    if (polarity == 0 || polarity == 2)
        oabel_mark_name(outputs, pin->name, 2);
    else if (polarity == 1) {
        oabel_mark_name(outputs, pin->name, 1);
        latch_init_swap_polarity(latch);
    }
}

// Rewrites one latch into named signals (see the class table of
// oabel_expand_latches).
void oabel_replace_latches(network_t *network, latch_t *latch, const latch_class_t &cls, array_t *outputs,
                           array_t *nodes, int polarity)
{
    // Other classes return with the latch untouched and not freed. For these three the latch is
    // freed on return, along with the absorbed tri-state in class 3, so the caller must not use
    // either pointer again.
    if (cls.code != 1 && cls.code != 3 && cls.code != 5)
        return;
    node_t *output = latch->latch_output;
    // The latch's input and control nodes are primary outputs, so the logic that matters is their
    // first fanin. These drivers are collected now because the latch is taken apart below.
    node_t *input = latch->latch_input;
    node_t *data = input->fanin[0];
    node_t *control = latch->control != nullptr ? latch->control->fanin[0] : nullptr;
    node_t *init = latch->init != nullptr ? latch->init->fanin[0] : nullptr;
    node_t *init2 = latch->init2 != nullptr ? latch->init2->fanin[0] : nullptr;
    node_t *enable = latch->clkena != nullptr ? latch->clkena->fanin[0] : nullptr;
    int type = latch->synch_type;
    std::string str;

    if (cls.code == 1) {
        // The name is copied because the pin is deleted a few lines on. Example for a rising-edge
        // latch: pin "q" driven by "n5" goes away, "n5" takes the name "q" if something else still
        // reads it, and the data output becomes "q.d".
        str = cls.pin->name;
        mark_pin(outputs, latch, cls.pin, polarity);
        oabel_mark_name(nodes, output->name, 0);
        network_delete_latch(network, latch);
        // Counted before the pin goes: a fanout of 1 means the pin was the only reader, so the
        // latch output can be deleted with it.
        bool only_pin = node_num_fanout(output) == 1;
        delete_output(network, cls.pin);
        if (only_pin) {
            network_delete_node(network, output);
            output = nullptr;
        }
    } else if (cls.code == 3) {
        latch_t *tri = cls.tristate;
        node_t *pin = cls.pin;
        str = pin->name;
        mark_pin(outputs, latch, pin, polarity);
        oabel_mark_name(nodes, output->name, 0);
        oabel_mark_name(nodes, tri->latch_output->name, 0);
        node_t *tri_in = tri->latch_input;
        node_t *tri_out = tri->latch_output;
        node_t *tri_enable = tri->control != nullptr ? tri->control->fanin[0] : nullptr;
        int tri_type = tri->synch_type;
        network_delete_latch(network, latch);
        network_delete_latch(network, tri);
        latch_free(tri);
        delete_output(network, pin);
        // With the pin gone, any fanout left is logic reading the pin back. That feedback gets the
        // name of the pin with ".io".
        if (node_num_fanout(tri_out) == 0) {
            network_delete_node(network, tri_out);
        } else {
            std::string io = str + ".io";
            node_t *io_node = network_find_node(network, io.c_str());
            // An ".io" node may already exist, since oabel_expand_latches renames a starred input
            // such as "*q" to "q.io". The feedback is then moved onto it instead of creating a
            // second node for the same pin.
            if (io_node != nullptr && io_node != tri_out) {
                // The fanouts are copied to a vector first, because each swap alters the list
                // being walked.
                for (node_t *fo : [&] {
                         std::vector<node_t *> v;
                         for (list_item_t *it = tri_out->fanout->first; it != nullptr; it = it->next)
                             v.push_back(static_cast<node_fanout_t *>(it->data)->fanout);
                         return v;
                     }())
                    if (!node_swap_fanin(fo, tri_out, io_node))
                        oabel_assert_failed(__LINE__);
                network_delete_node(network, tri_out);
            } else {
                name_node(network, tri_out, io);
            }
        }
        if (tri_enable != nullptr)
            add_named_output(network, tri_enable, str + ".oe", tri_type == LATCH_TRISTATE_HIGH);
        // The register's output fed the tri-state's input.
        bool only_tristate = node_num_fanout(output) == 1;
        delete_output(network, tri_in);
        if (only_tristate) {
            network_delete_node(network, output);
            output = nullptr;
        }
    } else {
        str = output->name;
        network_delete_latch(network, latch);
    }

    // The pin that held this name has been deleted by now, so the surviving output can take it
    // without a star. In class 5 the name is already its own and nothing changes.
    if (output != nullptr)
        name_node(network, output, str);
    // Level latches get ".l" and edge registers ".d"; a tri-state keeps the bare name. If its
    // output node survives under that name, name_node gives the data output a leading star.
    std::string data_name = str;
    if (type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW)
        data_name += ".l";
    else if (type == LATCH_RISING_EDGE || type == LATCH_FALLING_EDGE)
        data_name += ".d";
    add_named_output(network, data, data_name, false);
    delete_output(network, input);
    if (control != nullptr) {
        std::string ext;
        if (type == LATCH_ACTIVE_HIGH || type == LATCH_ACTIVE_LOW)
            ext = ".le";
        else if (type == LATCH_RISING_EDGE || type == LATCH_FALLING_EDGE)
            ext = clock_from_input(control) ? ".ckmux" : ".ck";
        else if (io_latch_is_tristate(type))
            ext = ".oe";
        // Active-high, falling-edge and high-enabled tri-state controls pass through an inverter;
        // the other kinds are connected directly.
        if (!ext.empty())
            add_named_output(network, control, str + ext, type == LATCH_ACTIVE_HIGH || type == LATCH_FALLING_EDGE ||
                                                              type == LATCH_TRISTATE_HIGH);
    }
    // The initial value is read here, after mark_pin may have swapped the polarity, so the
    // extension matches the mark on the pin.
    if (init != nullptr)
        add_named_output(network, init, str + init_extension(latch->initial_value), false);
    if (init2 != nullptr)
        add_named_output(network, init2, str + init2_extension(latch->initial_value), false);
    if (enable != nullptr)
        add_named_output(network, enable, str + ".ce", false);
    // Freed last, as the initial value is still needed above. The old control, init and enable
    // outputs remain, since other latches may use them.
    latch_free(latch);
}

} // namespace

void oabel_set_state(network_t *network, hash_table_t *models)
{
    // Only the pointers are kept, so the table must outlive the later calls. With a null table no
    // node counts as an instance port.
    state_network = network;
    state_models = models;
}

void oabel_invert_fanin(network_t *network, node_t *node)
{
    // Adds only the abort on failure; the inversion itself is done by the shared writer helper.
    if (!io_invert_first_fanin(network, node))
        oabel_assert_failed(__LINE__);
}

void oabel_invert_fanouts(network_t *network, node_t *node)
{
    if (!io_invert_fanouts(network, node))
        oabel_assert_failed(__LINE__);
}

// The result points into the constraint record and is not a copy. The first usable record with the
// name decides: if its value is blank the answer is null, and later records are not tried.
const char *oabel_pin_constraint(constraint_t *constraints, const char *name)
{
    if (name == nullptr)
        return nullptr;
    std::string key = name;
    // A quoted suffix is cut before the polarity mark, because the mark stands in front of it:
    // "q-'x'" becomes "q-" and then "q".
    if (key.size() >= 2 && key.back() == '\'') {
        size_t open = key.rfind('\'', key.size() - 2);
        if (open != std::string::npos)
            key.resize(open);
    }
    if (!key.empty() && (key.back() == '+' || key.back() == '-'))
        key.pop_back();
    for (constraint_t *c = constraints; c != nullptr; c = c->next) {
        if (c->name == nullptr || c->per_port || key != c->name || c->value == nullptr)
            continue;
        const char *v = c->value;
        while (*v == ' ' || *v == '\t' || *v == '\n')
            v++;
        return *v != '\0' ? v : nullptr;
    }
    return nullptr;
}

// Replaces the first entry equal to the name: mark 1 gives "q-", mark 2 gives "q+", and any other
// mark leaves null. The slot stays in place, so readers of the list must accept null entries. A
// marked entry no longer equals the plain name, so a second call does not mark it again.
void oabel_mark_name(array_t *list, const char *name, int mark)
{
    if (list == nullptr || name == nullptr)
        return;
    for (int i = 0; i < array_n(list); i++) {
        char *entry = array_fetch(char *, list, i);
        if (entry == nullptr || std::strcmp(entry, name) != 0)
            continue;
        std::string replaced = name;
        char *next = nullptr;
        if (mark == 1)
            next = dup_string((replaced + "-").c_str());
        else if (mark == 2)
            next = dup_string((replaced + "+").c_str());
        std::free(entry);
        array_insert(char *, list, i, next);
        return;
    }
}

void oabel_expand_latches(FILE *file, network_t *network, array_t *inputs, array_t *outputs, array_t *nodes,
                          int polarity)
{
    (void)file;
    // A snapshot, since latches are removed from the network while the loops run. Its pointers go
    // stale as latches are freed, which is why the later loops consult the set of finished ones
    // before touching an entry.
    std::vector<latch_t *> latches = io_latches_of(network);
    std::unordered_set<node_t *> hierarchy = hierarchy_ports(network);

    // 1-3. Declaration lists; the input side of a bidirectional pin.
    for (latch_t *l : latches)
        list_add(nodes, l->latch_output->name);
    for (node_t *pi : io_nodes_of(network->pi))
        if (network_is_real_pi(network, pi) && pi->name[0] != '*' && hierarchy.count(pi) == 0)
            list_add(inputs, pi->name);
    for (node_t *po : io_nodes_of(network->po))
        if (network_is_real_po(network, po) && hierarchy.count(po) == 0)
            list_add(outputs, po->name);
    // A starred input is the reading side of a bidirectional pin: "*q" becomes "q.io" and was left
    // out of the input list above.
    for (node_t *pi : io_nodes_of(network->pi))
        if (network_is_real_pi(network, pi) && pi->name[0] == '*')
            name_node(network, pi, std::string(pi->name + 1) + ".io");

    // 4. The control and init outputs, each once.
    network_rehash_names(network, 1, 0);
    // Gathered while the latches still exist, because step 8 runs after they are freed. The set
    // keeps a node shared by several latches from being deleted twice.
    std::vector<node_t *> controls;
    std::unordered_set<node_t *> seen;
    for (latch_t *l : latches)
        for (node_t *c : {l->control, l->init, l->init2, l->clkena})
            if (c != nullptr && seen.insert(c).second)
                controls.push_back(c);

    // 5. Classes.
    std::unordered_map<latch_t *, latch_class_t> classes;
    // Tri-states already claimed by a register, so that two registers cannot absorb the same one.
    // The second classification loop reads it, so registers must be classified first.
    std::unordered_set<latch_t *> taken;
    for (latch_t *l : latches) {
        int type = l->synch_type;
        if (type < LATCH_ACTIVE_HIGH || type > LATCH_FALLING_EDGE)
            continue;
        latch_class_t c;
        c.code = 5;
        // A latch with clatch set stays in class 5 even if it drives a pin.
        if (!l->clatch) {
            if (node_t *pin = single_pin(network, l->latch_output, hierarchy)) {
                c.code = 1;
                c.pin = pin;
            } else {
                // With no direct pin, the search looks for a tri-state whose data input this
                // register feeds and whose output drives one pin. The loop ends at the first
                // match, as the code is then no longer 5.
                for (list_item_t *it = l->latch_output->fanout->first; it != nullptr && c.code == 5; it = it->next) {
                    node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
                    if (fo->type != PRIMARY_OUTPUT)
                        continue;
                    latch_t *t = latch_from_node(fo);
                    if (t == nullptr || t->latch_input != fo || !io_latch_is_tristate(t->synch_type) || taken.count(t) != 0)
                        continue;
                    if (node_t *pin = single_pin(network, t->latch_output, hierarchy)) {
                        c.code = 3;
                        c.pin = pin;
                        c.tristate = t;
                        taken.insert(t);
                    }
                }
            }
        }
        classes[l] = c;
    }
    for (latch_t *l : latches) {
        if (!io_latch_is_tristate(l->synch_type))
            continue;
        latch_class_t c;
        if (taken.count(l) != 0) {
            c.code = 6;
        } else if (node_t *pin = l->clatch ? nullptr : single_pin(network, l->latch_output, hierarchy)) {
            c.code = 1;
            c.pin = pin;
        } else {
            c.code = 5;
        }
        classes[l] = c;
    }

    // 6-7. Registers first, then the tri-states left and the other kinds.
    std::unordered_set<latch_t *> gone;
    for (latch_t *l : latches) {
        // A tri-state taken over by its register is gone already.
        if (gone.count(l) != 0 || l->synch_type < LATCH_ACTIVE_HIGH || l->synch_type > LATCH_FALLING_EDGE)
            continue;
        // Noted before the call, because the tri-state is freed inside it and this loop will still
        // come across its pointer.
        if (classes[l].code == 3)
            gone.insert(classes[l].tristate);
        oabel_replace_latches(network, l, classes[l], outputs, nodes, polarity);
        gone.insert(l);
    }
    for (latch_t *l : latches) {
        if (gone.count(l) != 0)
            continue;
        int type = l->synch_type;
        if (io_latch_is_tristate(type)) {
            if (classes[l].code == 6)
                continue;
            // Polarity 3 leaves the pin's entry in the output list unmarked.
            oabel_replace_latches(network, l, classes[l], outputs, nodes, 3);
            gone.insert(l);
        } else if (type == LATCH_COMBINATIONAL || type == LATCH_ASYNCH || type == LATCH_KEEP) {
            node_t *in = l->latch_input;
            // The latch becomes a plain connection by name: with output "n7" its data output is
            // called "*n7", and the two coincide once the star is dropped. The name is built
            // before the latch is deleted.
            std::string name = std::string("*") + l->latch_output->name;
            network_delete_latch(network, l);
            latch_free(l);
            gone.insert(l);
            name_node(network, in, name);
        }
    }

    // 8. The old control and init outputs.
    for (node_t *c : controls) {
        if (c->network != network)
            continue;
        // Deleting these any earlier would take away the fanin that oabel_replace_latches reads
        // for the next latch sharing the same clock or reset.
        delete_output(network, c);
    }

    // 9. No latch is left in the network's books.
    for (latch_t *l : io_latches_of(network)) {
        network_delete_latch(network, l);
        latch_free(l);
    }
    network_rehash_names(network, 1, 0);
    // The table is rebuilt empty, keyed by node pointer, so later lookups cannot reach a freed
    // latch.
    hash_table_free(network->latch_table);
    network->latch_table = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
}
