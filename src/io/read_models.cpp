// BLIF models: finishing each model read by the keyword loop, instantiating
// models into their callers bottom-up (flattening), designs kept as a model
// hierarchy or flat with black boxes, and the external don't-care check.
#include "io/read_internal.h"

#include "optim/STG/stg.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Passed through hash_table_foreach to blif_instantiate_model. Records leave models as they are
// dealt with, and those called but never defined move to done, so the passes end when models is
// empty.
struct instantiate_context {
    hash_table_t *models;
    hash_table_t *done;
    network_t *top;
    int status;              // 0 nothing dealt with, 1 error, 2 progress
    bool top_removed;        // the top model's record has left the table
    // When set, the top model's attributes move into the two fields below before its record is
    // freed, and the caller of run_passes then owns them. Otherwise both stay null.
    bool keep_top_attributes;
    array_t *top_attributes;
    hash_table_t *top_node_attributes;
};

hash_table_t *string_table()
{
    return hash_table_create(hash_table_compare_strings, hash_table_hash_string);
}

// Compares keys by identity. Bindings map nodes of the called network to nodes of the parent, and
// names could repeat between the two.
hash_table_t *pointer_table()
{
    return hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
}

void free_subckt_list(list_t *list)
{
    if (list)
        list_destroy(list, [](void *d) { blif_subckt_free(static_cast<blif_subckt_t *>(d)); });
}

// Frees the value alone: the key is a node, which belongs to its network. The stale entry does no
// harm because the table is freed right after the walk.
int free_node_attributes_entry(void *, void *value, void *)
{
    blif_attrib_array_free(static_cast<array_t *>(value));
    return HASH_CONTINUE;
}

void free_node_attributes(hash_table_t *t)
{
    if (!t)
        return;
    hash_table_foreach(t, free_node_attributes_entry, nullptr);
    hash_table_free(t);
}

// Copies each string and keeps null entries null. A null array gives null, and n of 0 still gives
// one slot.
char **copy_string_array(char **a, int n)
{
    if (!a)
        return nullptr;
    char **c = static_cast<char **>(zalloc(sizeof(char *) * (size_t)(n > 0 ? n : 1)));
    for (int i = 0; i < n; i++)
        c[i] = a[i] ? dup_string(a[i]) : nullptr;
    return c;
}

void free_string_array(char **a, int n)
{
    if (!a)
        return;
    for (int i = 0; i < n; i++)
        std::free(a[i]);
    std::free(a);
}

// A record stores no count, so it is taken from its arrays. instantiate_into drops the actuals,
// and after that the directions still give the right length for freeing the names.
int binding_count(const blif_subckt_t *s)
{
    return s->actuals ? array_n(s->actuals) : (s->directions ? array_n(s->directions) : 0);
}

node_t *po_driver(node_t *po) { return po->fanin[0]; }

// Frees every model left in a table (networks too, except keep) and the table.
void free_model_table(hash_table_t *models, network_t *keep)
{
    hash_gen_t *g = hash_table_gen_start(models);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(g, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        // Detaching the network keeps blif_model_free from freeing what the caller goes on using.
        if (m->network == keep)
            m->network = nullptr;
        blif_model_free(m);
        // The key is a separate copy from the record's own name, so each is freed once.
        std::free(key);
    }
    hash_table_gen_free(g);
    hash_table_free(models);
}

// Instance actuals refer to nodes of their parent networks; a sweep may
// delete such a node. The actuals are re-resolved by name and id afterwards,
// and those whose node is gone become empty.
struct saved_actual {
    // The array and the index in it say where the node has to be put back.
    array_t *actuals;
    int index;
    std::string name;
    // Name and id must both match afterwards, since a name alone could by then belong to a
    // different node.
    int id;
    // Copied while the node is alive; after a sweep the node can no longer be asked for its
    // network.
    network_t *network;
};

// Adds the non-null actuals of a list of instances to out, limited to nodes of one network when
// only is given. Unconnected actuals are not saved, so restoring leaves them null.
void save_actuals_of(list_t *callers, std::vector<saved_actual> &out,
                     network_t *only = nullptr)
{
    if (!callers)
        return;
    list_for_each(callers, [&](void *d) {
        blif_subckt_t *s = static_cast<blif_subckt_t *>(d);
        if (!s->actuals)
            return;
        for (int i = 0; i < array_n(s->actuals); i++) {
            node_t *n = array_fetch(node_t *, s->actuals, i);
            if (n && (!only || n->network == only))
                out.push_back({s->actuals, i, n->name ? n->name : "", n->id, n->network});
        }
    });
}

// Covers both places an instance can be recorded: the callers of the model it calls and the kept
// instances of the model it sits in. Must run before the sweep.
std::vector<saved_actual> save_design_actuals(hash_table_t *models)
{
    std::vector<saved_actual> out;
    hash_gen_t *g = hash_table_gen_start(models);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(g, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        save_actuals_of(m->callers, out);
        save_actuals_of(m->kept_instances, out);
    }
    hash_table_gen_free(g);
    return out;
}

// Must run after the sweep and before nodes are renamed, because the lookup goes by the saved
// name. It never follows the old node pointer, which may be dangling.
void restore_actuals(const std::vector<saved_actual> &saved)
{
    for (const saved_actual &s : saved) {
        node_t *n = s.network ? network_find_node(s.network, s.name.c_str()) : nullptr;
        if (!n || n->id != s.id)
            n = nullptr;
        // Written even when the node is gone, so that no slot keeps a pointer to a deleted node.
        array_insert(node_t *, s.actuals, s.index, n);
    }
}

// A new parent PO for the node of the called model, named as
// blif_instance_node would name it.
void instance_name_for(network_t *parent, node_t *node, const char *instance, std::string *name)
{
    // An empty result tells the caller to let the node keep a generated name.
    name->clear();
    // Node a in instance u1 becomes "u1:a". Names that start with '$' or '[' are not carried over;
    // read_add_outputs, for one, makes such a name for a latch output.
    if (instance && *instance && node->name && node->name[0] != '$' && node->name[0] != '[') {
        *name = std::string(instance) + ":" + node->name;
        if (network_find_node(parent, name->c_str()))
            name->clear();
    }
}

// The named constants of a don't-care network that nothing reads and no
// output names (the writer leaves one for each part of a value that has no
// don't care) describe no function of the network: the sweep that follows
// every read of one would delete them, doing nothing else with a node of no
// fanin. They go at once, before the outputs are added, so that the largest
// reads do not hold them beside the main network. A name that reads as a
// default name stays: a node made later would skip it, and its deletion
// would change the names after it. Models whose nodes other records point
// at (attributes, latch orders, latches, a state graph) keep theirs.
void drop_idle_dc_constants(blif_model_t *model)
{
    network_t *net = model->network;
    if (!read_exdc_mode || model->node_attributes || model->latch_order || list_length(net->latches) > 0 ||
        net->stg || net->dc_network)
        return;
    // The PO nodes do not exist yet, so a constant named as an output also has no fanout. This set
    // is what saves it from deletion.
    std::unordered_set<node_t *> named;
    list_for_each(model->outputs, [&](void *d) { named.insert(static_cast<node_t *>(d)); });
    // Nodes are collected first and deleted afterwards, because deleting one would change the list
    // being walked.
    std::vector<node_t *> idle;
    list_for_each(net->nodes, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        int k = 0;
        if (n->type == INTERNAL && n->nin == 0 && node_num_fanout(n) == 0 && n->name && n->name[0] &&
            !node_parse_default_name(n->name, &k) && !named.count(n))
            idle.push_back(n);
    });
    for (node_t *n : idle)
        network_delete_node(net, n);
}

// The order matters. The undriven check comes first because it can add to the output list and it
// warns of constants that the next step deletes. The POs are then made from that list, and the
// latch order is resolved before cycles are broken. False means an error has been reported.
bool finish_model(blif_model_t *model)
{
    read_check_undriven(model);
    if (model->callers == nullptr || list_length(model->callers) == 0)
        drop_idle_dc_constants(model);
    read_add_outputs(model);
    if (read_check_latch_order(model) != 0)
        return false;
    network_break_cycles(model->network);
    return true;
}

// Copies a latch of the called model into the parent.
void copy_latch(latch_t *l, network_t *parent, hash_table_t *binding, const char *instance)
{
    // The signal behind the latch's input PO is mapped, not the PO itself, and the parent gets a
    // new PO for it.
    node_t *pin = blif_instance_node(parent, binding, po_driver(l->latch_input), instance);
    node_t *new_po = network_add_primary_output_fresh_name(parent, pin);
    node_t *pout = blif_instance_node(parent, binding, l->latch_output, instance);
    // The node may be fresh, or an instance output that instantiate_into has just made internal. A
    // latch output has to be a primary input either way.
    if (pout->type != PRIMARY_INPUT)
        network_change_node_type(parent, pout, PRIMARY_INPUT);
    latch_t *c = nullptr;
    network_create_latch(parent, &c, new_po, pout);
    c->initial_value = l->initial_value;
    c->current_value = l->current_value;
    c->clatch = l->clatch;
    latch_set_source_file(c, l->source_file);
    if (c->attributes)
        blif_attrib_array_free(c->attributes);
    c->attributes = blif_attrib_array_copy(l->attributes);
    c->source_line = l->source_line;
    c->synch_type = l->synch_type;
    c->writer_flag = l->writer_flag;
    if (l->instance_name) {
        // Latch instance names are joined with '/', so latch L in instance u1 becomes "u1/L",
        // while node names use ':'.
        std::string name = std::string(instance ? instance : "") + "/" + l->instance_name;
        latch_set_instance_name(c, name.c_str());
    }
    // Maps a control, init or enable PO through its driver. A control PO the parent already has on
    // that signal is reused, so latches with a common clock share one. A missing signal stays
    // missing.
    auto carried = [&](node_t *po) -> node_t * {
        if (!po)
            return nullptr;
        node_t *d = blif_instance_node(parent, binding, po_driver(po), instance);
        node_t *cpo = network_find_control_po(parent, d);
        return cpo ? cpo : network_add_primary_output_fresh_name(parent, d);
    };
    latch_set_control(c, carried(l->control));
    latch_set_init(c, carried(l->init));
    latch_set_init2(c, carried(l->init2));
    latch_set_clkena(c, carried(l->clkena));
}

// Instantiates the model into one caller; false after an error.
bool instantiate_into(blif_model_t *model, blif_subckt_t *inst, instantiate_context *ctx)
{
    network_t *net = model->network;
    void *pv = nullptr;
    // The caller is found by name and should still be in the table: a model is removed only when
    // its pending count is 0, and this instance keeps the count above that.
    if (!hash_table_lookup(ctx->models, inst->parent, &pv) || !pv ||
        !static_cast<blif_model_t *>(pv)->network) {
        read_report_error("model `%s': calling model `%s' is missing", model->name, inst->parent);
        return false;
    }
    blif_model_t *pm = static_cast<blif_model_t *>(pv);
    network_t *parent = pm->network;
    // When the last instance in the parent is dealt with, the count reaches 0 and the parent
    // itself can be instantiated.
    pm->pending--;
    // Maps each node of the called network to its counterpart in the parent. It starts with the
    // actuals and grows whenever blif_instance_node has to make a node, so the steps below agree
    // on one counterpart per node.
    hash_table_t *binding = pointer_table();
    // Outputs that the instance line mentions, connected or not. The node loop below makes no new
    // PO for them.
    std::unordered_set<node_t *> bound_outputs;
    const char *iname = inst->instance_name;

    bool ok = true;
    int nb = binding_count(inst);
    for (int i = nb - 1; i >= 0; i--) {
        const char *formal = inst->formals[i] ? inst->formals[i] : "";
        node_t *actual = array_fetch(node_t *, inst->actuals, i);
        node_t *fnode = network_find_node(net, formal);
        // A formal has to be a real terminal; the POs and inputs that belong to latches do not
        // qualify.
        if (!fnode || (fnode->type != PRIMARY_INPUT && fnode->type != PRIMARY_OUTPUT) ||
            !network_is_real_pi_or_po(net, fnode)) {
            read_report_error("model `%s', \".subckt %s\": formal argument \"%s\" not part of `%s'",
                              network_name(parent), model->name, formal, model->name);
            ok = false;
            // The loop goes on after an error, so one run reports the other bad bindings of the
            // line too.
            continue;
        }
        // This is the PO that read_subckt added to hold an input signal. The instance is about to
        // read the signal directly, so the PO is removed and its driver becomes the actual.
        if (actual && actual->type == PRIMARY_OUTPUT) {
            node_t *d = po_driver(actual);
            // The PO took the signal's name when the instance line made it;
            // the signal gets it back rather than keep a generated one.
            int k = 0;
            if (d->name && node_parse_default_name(d->name, &k))
                network_swap_names(parent, actual, d);
            network_delete_node(parent, actual);
            actual = d;
            array_insert(node_t *, inst->actuals, i, actual);
        } else if (actual && actual->type == PRIMARY_INPUT) {
            // read_subckt made the instance output a primary input. It becomes internal again so
            // that it can take the called model's function.
            network_change_node_type(parent, actual, INTERNAL);
        }
        node_t *key = fnode;
        if (fnode->type == PRIMARY_OUTPUT) {
            if (actual && actual->F) {
                const char *an = actual->name ? actual->name : "";
                read_report_error("model `%s', \".subckt %s\": in \"%s=%s\", \"%s\" is output but "
                                  "\"%s\" already has function",
                                  network_name(parent), model->name, formal, an, formal, an);
                ok = false;
                continue;
            }
            bound_outputs.insert(fnode);
            // An output is bound through its driver: the parent's signal then receives the
            // driver's function without an extra buffer.
            key = po_driver(fnode);
        }
        if (hash_table_lookup(binding, key, nullptr)) {
            read_report_error("model `%s', \".subckt %s\": formal argument \"%s\" specified twice",
                              network_name(parent), model->name, formal);
            ok = false;
            continue;
        }
        // A null actual is not bound. An unconnected input therefore becomes a new parent input
        // below, while an unconnected output is already in bound_outputs and gets no PO.
        if (actual)
            hash_table_insert(binding, key, actual);
    }
    free_string_array(inst->formals, nb);
    // Set to null so that blif_subckt_free does not free the names again.
    inst->formals = nullptr;
    if (!ok) {
        hash_table_free(binding);
        return false;
    }

    // Unconnected inputs become new inputs of the parent.
    list_for_each(net->pi, [&](void *d) {
        node_t *pi = static_cast<node_t *>(d);
        // Latch outputs are not real inputs and are left to copy_latch; bound inputs already have
        // their parent signal.
        if (!network_is_real_pi(net, pi) || hash_table_lookup(binding, pi, nullptr))
            return;
        node_t *pn = blif_instance_node(parent, binding, pi, iname);
        if (pn->type != PRIMARY_INPUT)
            network_change_node_type(parent, pn, PRIMARY_INPUT);
    });

    std::vector<node_t *> nodes;
    nodes.reserve((size_t)list_length(net->nodes));
    list_for_each(net->nodes, [&](void *d) { nodes.push_back(static_cast<node_t *>(d)); });
    for (node_t *n : nodes) {
        if (n->type == INTERNAL) {
            // Finds or makes the counterpart. Fanins may come later in the list than the nodes
            // that read them: their counterparts are made on first use and filled when the loop
            // gets there.
            node_t *pn = blif_instance_node(parent, binding, n, iname);
            if (!n->F)
                continue;
            node_t *copy = node_duplicate(n);
            // The parent node takes over the duplicated function, which at first still reads nodes
            // of the called network. The loop below exchanges each fanin for its counterpart,
            // counting on n because the fanins of pn change on the way.
            node_replace(pn, copy);
            for (int k = 0; k < n->nin; k++) {
                node_t *pf = blif_instance_node(parent, binding, n->fanin[k], iname);
                node_swap_fanin(pn, n->fanin[k], pf);
            }
        } else if (n->type == PRIMARY_OUTPUT) {
            latch_t *l = latch_from_node(n);
            // A latch is copied once, at its data input PO. Its control POs match neither branch,
            // since copy_latch makes them when needed.
            if (l && l->latch_input == n) {
                copy_latch(l, parent, binding, iname);
            } else if (network_is_real_po(net, n) && !bound_outputs.count(n)) {
                node_t *pd = blif_instance_node(parent, binding, po_driver(n), iname);
                std::string name;
                // The name is worked out before the new PO exists, and an empty one leaves the PO
                // its generated name.
                instance_name_for(parent, n, iname, &name);
                node_t *po = network_add_primary_output_fresh_name(parent, pd);
                if (!name.empty())
                    network_change_name(parent, po, dup_string(name.c_str()));
                // Recorded so that a kept instance with this PO as an actual is mapped to the
                // copy.
                hash_table_insert(binding, n, po);
            }
        }
    }

    // Instances of undefined models move up one level with each instantiation, and every caller
    // gets its own copies. This needs the finished binding, so it comes after the nodes.
    list_for_each(model->kept_instances, [&](void *d) {
        blif_subckt_t *k = static_cast<blif_subckt_t *>(d);
        list_append(pm->kept_instances, blif_subckt_copy_for_instance(k, parent, binding, iname));
    });
    if (inst->actuals)
        array_release(inst->actuals);
    // The record stays in the callers list until the model is freed, so the released array must
    // not be seen again.
    inst->actuals = nullptr;
    hash_table_free(binding);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

blif_model_t *blif_model_find_or_create(const char *name, hash_table_t *models)
{
    void *v = nullptr;
    if (hash_table_lookup(models, name, &v))
        return static_cast<blif_model_t *>(v);
    // The new record has no network. That null is how later steps tell a model that was called
    // from one that was defined.
    blif_model_t *m = static_cast<blif_model_t *>(zalloc(sizeof(blif_model_t)));
    m->name = dup_string(name);
    m->outputs = list_create();
    m->callers = list_create();
    m->kept_instances = list_create();
    // The table gets its own copy of the name, because key and record are freed separately.
    hash_table_insert(models, dup_string(name), m);
    return m;
}

// Copies the array with its records and strings, so that source and copy can be freed
// independently. Null gives null.
array_t *blif_attrib_array_copy(const array_t *attributes)
{
    if (!attributes)
        return nullptr;
    array_t *c = array_new(sizeof(blif_attrib_t *), array_n(attributes));
    for (int i = 0; i < array_n(attributes); i++) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, attributes, i);
        blif_attrib_t *b = static_cast<blif_attrib_t *>(zalloc(sizeof(blif_attrib_t)));
        b->name = a->name ? dup_string(a->name) : nullptr;
        b->text = a->text ? dup_string(a->text) : nullptr;
        b->type = a->type;
        array_insert_last(blif_attrib_t *, c, b);
    }
    return c;
}

void blif_attrib_array_free(array_t *attributes)
{
    if (!attributes)
        return;
    for (int i = 0; i < array_n(attributes); i++) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, attributes, i);
        if (!a)
            continue;
        std::free(a->name);
        std::free(a->text);
        std::free(a);
    }
    array_release(attributes);
}

// Duplicates strings and arrays, so the copy can be freed on its own. The actuals are still the
// same nodes as in the source; blif_subckt_copy_for_instance replaces them.
blif_subckt_t *blif_subckt_copy(const blif_subckt_t *s)
{
    blif_subckt_t *c = static_cast<blif_subckt_t *>(zalloc(sizeof(blif_subckt_t)));
    int n = binding_count(s);
    c->actuals = s->actuals ? array_copy(s->actuals) : nullptr;
    c->directions = s->directions ? array_copy(s->directions) : nullptr;
    c->formals = copy_string_array(s->formals, n);
    c->second_names = copy_string_array(s->second_names, n);
    c->index = s->index;
    c->parent = s->parent ? dup_string(s->parent) : nullptr;
    c->instance_name = s->instance_name ? dup_string(s->instance_name) : nullptr;
    c->model = s->model ? dup_string(s->model) : nullptr;
    c->kind = s->kind;
    c->attributes = blif_attrib_array_copy(s->attributes);
    c->removed = s->removed;
    c->source_file = s->source_file ? dup_string(s->source_file) : nullptr;
    c->source_line = s->source_line;
    return c;
}

// Copies a kept instance into a parent network: its actuals become the parent's counterparts, and
// its parent name follows. Null actuals stay null.
blif_subckt_t *blif_subckt_copy_for_instance(const blif_subckt_t *kept, network_t *parent,
                                             hash_table_t *binding, const char *instance_name)
{
    blif_subckt_t *c = blif_subckt_copy(kept);
    std::free(c->instance_name);
    // Kept instance m2 inside instance u1 becomes "u1:m2", and one level further up, inside t,
    // "t:u1:m2".
    std::string name = std::string(instance_name ? instance_name : "") + ":" +
                       (kept->instance_name ? kept->instance_name : "");
    c->instance_name = dup_string(name.c_str());
    std::free(c->parent);
    c->parent = dup_string(network_name(parent));
    if (c->actuals)
        for (int i = 0; i < array_n(c->actuals); i++) {
            node_t *a = array_fetch(node_t *, c->actuals, i);
            if (a)
                array_insert(node_t *, c->actuals, i,
                             blif_instance_node(parent, binding, a, instance_name));
        }
    return c;
}

void blif_subckt_free(blif_subckt_t *s)
{
    if (!s)
        return;
    // Taken before the arrays are released, since the count comes from them.
    int n = binding_count(s);
    if (s->actuals)
        array_release(s->actuals);
    if (s->directions)
        array_release(s->directions);
    free_string_array(s->formals, n);
    free_string_array(s->second_names, n);
    std::free(s->parent);
    std::free(s->instance_name);
    std::free(s->model);
    blif_attrib_array_free(s->attributes);
    bus_groups_free(s);
    std::free(s->source_file);
    std::free(s);
}

// Frees the record with its network and the instances in both lists. Code that wants to keep the
// network has to set that field to null first. The output and latch-order lists hold nodes of the
// network, so just the lists are destroyed.
void blif_model_free(blif_model_t *m)
{
    if (!m)
        return;
    if (m->network)
        network_free(m->network);
    if (m->outputs)
        list_destroy(m->outputs);
    if (m->latch_order)
        list_destroy(m->latch_order);
    free_subckt_list(m->callers);
    free_subckt_list(m->kept_instances);
    if (m->table)
        hash_table_free(m->table);
    blif_attrib_array_free(m->attributes);
    free_node_attributes(m->node_attributes);
    std::free(m->name);
    std::free(m);
}

void blif_design_free(blif_design_t *design)
{
    if (!design)
        return;
    if (design->models) {
        // The top network belongs to its model entry when it has one.
        bool owned = false;
        hash_gen_t *g = hash_table_gen_start(design->models);
        void *key = nullptr, *value = nullptr;
        // Ownership must be found out before the table goes, as the records are freed with it.
        // Freeing the top network a second time would be a double free.
        while (hash_table_gen_next(g, &key, &value))
            if (static_cast<blif_model_t *>(value)->network == design->network)
                owned = true;
        hash_table_gen_free(g);
        free_model_table(design->models, nullptr);
        if (!owned && design->network)
            network_free(design->network);
    } else if (design->network) {
        network_free(design->network);
    }
    std::free(design);
}

node_t *blif_instance_node(network_t *parent, hash_table_t *binding, node_t *node,
                           const char *instance_name)
{
    // The first request for a node creates its counterpart and later ones return the same node.
    // Callers may thus refer to it before it has a function or its final type.
    void *v = nullptr;
    if (hash_table_lookup(binding, node, &v))
        return static_cast<node_t *>(v);
    node_t *n = node_allocate();
    std::string name;
    instance_name_for(parent, node, instance_name, &name);
    if (!name.empty())
        n->name = dup_string(name.c_str());
    network_add_node(parent, n);
    hash_table_insert(binding, node, n);
    return n;
}

// ---------------------------------------------------------------------------
// Finishing a model

void read_check_undriven(blif_model_t *model)
{
    network_t *net = model->network;
    // Stays true for a model without real inputs too, such as one that lists none. Undriven
    // signals are then taken to be its inputs.
    bool all_clocks = true;
    list_for_each(net->pi, [&](void *d) {
        node_t *pi = static_cast<node_t *>(d);
        if (network_is_real_pi(net, pi) && !network_find_clock(net, pi->name))
            all_clocks = false;
    });
    // Noted before the walk, because the walk itself appends to the output list.
    bool no_outputs = list_length(model->outputs) == 0;
    std::unordered_set<node_t *> on_list;
    list_for_each(model->outputs, [&](void *d) { on_list.insert(static_cast<node_t *>(d)); });

    // Constants left out by the read are warned of where their nodes would
    // have been in the list.
    const std::vector<read_idle_constant_t> *idle = read_idle_constants(net);
    size_t next_idle = 0;
    auto warn_idle_after = [&](node_t *after) {
        // The index moves on while the recorded position matches. With c1 and c2 after node a and
        // c3 after b, visiting a warns of c1 and c2 and stops at c3.
        for (; idle && next_idle < idle->size() && (*idle)[next_idle].after == after; next_idle++)
            read_report_error("Warning: network `%s', node \"%s\" does not fanout", network_name(net),
                              (*idle)[next_idle].name.c_str());
    };
    // Constants read before the network had a node come first.
    warn_idle_after(nullptr);
    // The walk adds no node and removes none (a type change moves a node
    // between the terminal lists only), so it follows the list itself
    // instead of a copy as long as the network.
    for (list_item_t *it = net->nodes->first; it != nullptr; it = it->next) {
        node_t *n = static_cast<node_t *>(it->data);
        if (read_node_is_undefined(n)) {
            if (all_clocks) {
                // A signal nothing drives becomes an input here; in a model that declares inputs
                // other than clocks it is set to constant 0 with a warning instead.
                network_change_node_type(net, n, PRIMARY_INPUT);
            } else {
                read_report_error("Warning: network `%s', node \"%s\" is not driven (zero assumed)",
                                  network_name(net), node_output_long_name(n));
                node_replace(n, node_constant(0));
            }
        }
        // No PO has been made for the listed outputs yet, so they would look unread; the set
        // excludes them from the warning.
        if (n->type != PRIMARY_OUTPUT && node_num_fanout(n) == 0 && !on_list.count(n)) {
            // In a model without outputs, the unread internal signals become its outputs.
            // read_add_outputs turns them into POs.
            if (no_outputs && n->type != PRIMARY_INPUT) {
                list_append(model->outputs, n);
                on_list.insert(n);
            } else {
                read_report_error("Warning: network `%s', node \"%s\" does not fanout",
                                  network_name(net), node_output_long_name(n));
            }
        }
        warn_idle_after(n);
    }
}

void read_add_outputs(blif_model_t *model)
{
    network_t *net = model->network;
    std::vector<node_t *> outs;
    list_for_each(model->outputs, [&](void *d) { outs.push_back(static_cast<node_t *>(d)); });
    for (node_t *n : outs) {
        node_t *po = network_add_primary_output(net, n);
        if (model->node_attributes) {
            void *key = n, *value = nullptr;
            // Attributes were collected under the signal's node. The entry is taken out and stored
            // again under the PO; an array already there is freed first.
            if (hash_table_delete(model->node_attributes, &key, &value)) {
                void *old = nullptr;
                if (hash_table_lookup(model->node_attributes, po, &old) && old)
                    blif_attrib_array_free(static_cast<array_t *>(old));
                hash_table_insert(model->node_attributes, po, value);
            }
        }
        // A latch output that is also a model output would compete with its PO for the name. The
        // PO keeps q and the latch's node becomes "[q]", unless that name is taken.
        if (n->type == PRIMARY_INPUT && latch_from_node(n)) {
            std::string name = std::string("[") + (po->name ? po->name : "") + "]";
            if (!network_find_node(net, name.c_str()))
                network_change_name(net, n, dup_string(name.c_str()));
        }
    }
    list_destroy(model->outputs);
    // The empty list means that another call would add no second set of POs.
    model->outputs = list_create();
}

int read_check_latch_order(blif_model_t *model)
{
    network_t *net = model->network;
    int status = 0;
    stg_t *stg = network_stg(net);
    if (stg)
        network_set_stg(net, stg);
    if (stg && list_length(net->nodes) > 0) {
        if (!model->latch_order) {
            // A state graph with logic beside it needs .latch_order to relate the two. If no input
            // drives anything, the missing order is accepted.
            bool pi_with_fanout = false;
            list_for_each(net->pi, [&](void *d) {
                if (node_num_fanout(static_cast<node_t *>(d)) > 0)
                    pi_with_fanout = true;
            });
            if (pi_with_fanout) {
                read_report_error("model `%s': .latch_order & .code must be given w/ stg",
                                  model->name);
                status = 1;
            }
        } else {
            list_t *order = list_create();
            list_for_each(model->latch_order, [&](void *d) {
                // The list walk cannot be stopped from inside, so after the first error the
                // remaining entries are skipped.
                if (status)
                    return;
                node_t *n = static_cast<node_t *>(d);
                // The lookup is limited to terminals; an internal node gives null and is reported
                // as not being a latch output.
                latch_t *l = (n->type == PRIMARY_INPUT || n->type == PRIMARY_OUTPUT)
                                 ? latch_from_node(n)
                                 : nullptr;
                if (!l) {
                    read_report_error("model `%s': %s is not the output of a latch", model->name,
                                      node_display_name(n));
                    status = 1;
                    return;
                }
                list_append(order, l);
            });
            if (status) {
                list_destroy(order);
            } else {
                // Latches left out of the order stay in the table only; they
                // are kept here so that the network still frees them.
                std::unordered_set<latch_t *> named;
                list_for_each(order, [&](void *d) { named.insert(static_cast<latch_t *>(d)); });
                std::vector<latch_t *> rest;
                list_for_each(net->latches, [&](void *d) {
                    if (!named.count(static_cast<latch_t *>(d)))
                        rest.push_back(static_cast<latch_t *>(d));
                });
                // The network's latch list is replaced by one in the given order. This happens
                // once every name has been resolved, so a failure leaves the old list in place.
                list_destroy(net->latches);
                net->latches = order;
                (void)rest;
            }
        }
    } else if (model->latch_order) {
        // Reported, but the status stays 0 and the model is still accepted.
        read_report_error("model `%s': .latch_order unnecessary", model->name);
    }
    if (model->latch_order)
        list_destroy(model->latch_order);
    model->latch_order = nullptr;
    return status;
}

// Table callback that finishes a model without instantiating it. Records without a network are
// skipped, and the first failure ends the walk.
int blif_model_finish(void *, void *value, void *status)
{
    blif_model_t *m = static_cast<blif_model_t *>(value);
    if (!m->network)
        return HASH_CONTINUE;
    if (!finish_model(m)) {
        *static_cast<int *>(status) = 1;
        return HASH_STOP;
    }
    return HASH_CONTINUE;
}

// ---------------------------------------------------------------------------
// Instantiation

int blif_instantiate_model(void *name, void *value, void *context)
{
    instantiate_context *ctx = static_cast<instantiate_context *>(context);
    blif_model_t *model = static_cast<blif_model_t *>(value);

    // Such a model has no logic to merge. Its callers get copies of their instance records, and
    // its own record moves to done.
    if (!model->network) {
        // Called but never defined: the instances stay instances.
        list_for_each(model->callers, [&](void *d) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(d);
            void *pv = nullptr;
            if (!hash_table_lookup(ctx->models, inst->parent, &pv) || !pv)
                return;
            blif_model_t *pm = static_cast<blif_model_t *>(pv);
            // A kept instance no longer holds its parent back.
            pm->pending--;
            std::free(inst->model);
            inst->model = dup_string(static_cast<char *>(name));
            list_append(pm->kept_instances, blif_subckt_copy(inst));
        });
        free_subckt_list(model->callers);
        model->callers = list_create();
        void *old = nullptr;
        // The table key passes to done along with the record. If done already has the name, its
        // old record is freed and this key is not needed.
        if (hash_table_lookup(ctx->done, name, &old)) {
            blif_model_free(static_cast<blif_model_t *>(old));
            hash_table_insert(ctx->done, name, model);
            std::free(name);
        } else {
            hash_table_insert(ctx->done, name, model);
        }
        ctx->status = 2;
        return HASH_DELETE;
    }

    // Some instances inside this model are still unresolved, so its logic is incomplete; a later
    // pass, or a later step of this one, returns to it.
    if (model->pending > 0)
        return HASH_CONTINUE;
    // Finishing waits until here so that the undriven check sees the signals that instances have
    // filled in.
    if (!finish_model(model)) {
        ctx->status = 1;
        return HASH_STOP;
    }
    bool ok = true;
    list_for_each(model->callers, [&](void *d) {
        if (ok && !instantiate_into(model, static_cast<blif_subckt_t *>(d), ctx))
            ok = false;
    });
    if (!ok) {
        ctx->status = 1;
        return HASH_STOP;
    }
    // The top model goes into no one else. Its kept instances are handed to the records of the
    // models they call, in done, and its network is detached so that freeing the record leaves it
    // alive.
    if (model->network == ctx->top) {
        list_for_each(model->kept_instances, [&](void *d) {
            blif_subckt_t *k = static_cast<blif_subckt_t *>(d);
            blif_model_t *bm = blif_model_find_or_create(k->model, ctx->done);
            list_append(bm->callers, k);
        });
        // The records now belong to the lists in done, so the list goes without them.
        list_destroy(model->kept_instances);
        model->kept_instances = list_create();
        ctx->top_removed = true;
        model->network = nullptr;
        if (ctx->keep_top_attributes) {
            ctx->top_attributes = model->attributes;
            ctx->top_node_attributes = model->node_attributes;
            model->attributes = nullptr;
            model->node_attributes = nullptr;
        }
    }
    blif_model_free(model);
    // HASH_DELETE drops the entry without freeing its key, so the key is released here.
    std::free(name);
    ctx->status = 2;
    return HASH_DELETE;
}

namespace {

// Passes over the table until it is empty; 1 on success.
int run_passes(instantiate_context *ctx)
{
    // Models are merged from the bottom up. If top calls a and a calls b, then b goes first, a
    // next and top last, which takes up to three passes depending on table order.
    while (hash_table_count(ctx->models) > 0) {
        ctx->status = 0;
        hash_table_foreach(ctx->models, blif_instantiate_model, ctx);
        // A pass that deals with nothing means that each remaining model waits for another, as
        // when a calls b and b calls a and both counts stay at 1.
        if (ctx->status == 0) {
            read_report_error("Cyclic model dependency detected, probably involving:");
            hash_gen_t *g = hash_table_gen_start(ctx->models);
            void *key = nullptr;
            while (hash_table_gen_next(g, &key, nullptr))
                read_report_error("%s", static_cast<char *>(key));
            hash_table_gen_free(g);
            return 0;
        }
        if (ctx->status == 1)
            return 0;
    }
    return 1;
}

void set_dont_care_codes(network_t *net)
{
    stg_t *stg = net->stg;
    if (!stg)
        return;
    vertex_t *start = stg_get_start(stg);
    const char *code = start ? stg_get_state_code(start) : nullptr;
    // One '2' for each character of the start state's code: "010" gives "222".
    std::string dc(code ? std::strlen(code) : 0, '2');
    for (const char *s : {"ANY", "*"}) {
        vertex_t *v = stg_find_state(stg, s);
        // A code given in the input is kept.
        if (v && !stg_get_state_code(v))
            stg_set_code(v, dc.c_str());
    }
}

} // namespace

int read_blif_flatten(FILE *fp, network_t **network, blif_model_loop_t loop)
{
    *network = nullptr;
    hash_table_t *models = string_table();
    network_t *top = nullptr;
    int r = loop(fp, models, &top);
    // The loop's own result is passed on. With 1 and no top network, the caller gets 1 and a null
    // network, so it has to check both.
    if (r != 1 || !top) {
        free_model_table(models, nullptr);
        return r;
    }
    read_set_file_name(nullptr);
    instantiate_context ctx{};
    ctx.models = models;
    ctx.done = string_table();
    ctx.top = top;
    int result = run_passes(&ctx);
    // A flat network has no place for instances of undefined models, so their records are dropped
    // on success and on failure.
    free_model_table(ctx.done, nullptr);
    if (result != 1) {
        free_model_table(models, nullptr);
        // Once its record is gone, the top network has no other owner; before that, freeing the
        // table has already freed it.
        if (ctx.top_removed)
            network_free(top);
        return 0;
    }
    // Replaces the blank names that read_hide_default_name gave to latch POs.
    network_rename_blank_names(top);
    free_model_table(models, top);
    set_dont_care_codes(top);
    if (top->dc_network) {
        read_check_exdc(top, &result);
        if (result != 1)
            return 0; // the check freed the network
    }
    *network = top;
    return 1;
}

int read_blif_flat_design(FILE *fp, blif_design_t **design, blif_model_loop_t loop, int fix_up)
{
    *design = nullptr;
    hash_table_t *models = string_table();
    network_t *top = nullptr;
    int r = loop(fp, models, &top);
    if (r != 1 || !top) {
        free_model_table(models, nullptr);
        return r;
    }
    read_set_file_name(nullptr);
    instantiate_context ctx{};
    ctx.models = models;
    ctx.done = string_table();
    ctx.top = top;
    // The finished design needs a record for the top model, so its attributes must outlive the
    // record freed by the passes.
    ctx.keep_top_attributes = true;
    int result = run_passes(&ctx);
    if (result != 1) {
        free_model_table(ctx.done, nullptr);
        free_model_table(models, nullptr);
        if (ctx.top_removed)
            network_free(top);
        // Ownership moved here when the top record was freed. Both are null if that never
        // happened.
        blif_attrib_array_free(ctx.top_attributes);
        free_node_attributes(ctx.top_node_attributes);
        return 0;
    }
    blif_design_t *d = static_cast<blif_design_t *>(zalloc(sizeof(blif_design_t)));
    d->models = ctx.done;
    d->network = top;
    // The top's first record went during the passes. This one in the design's table takes the
    // network and the attributes that were set aside.
    blif_model_t *tm = blif_model_find_or_create(network_name(top), d->models);
    tm->network = top;
    tm->attributes = ctx.top_attributes;
    tm->node_attributes = ctx.top_node_attributes;
    // The sweep can delete nodes that black-box instances still point at, so their actuals are
    // saved before it and resolved again after it.
    std::vector<saved_actual> saved = save_design_actuals(d->models);
    network_sweep(top);
    restore_actuals(saved);
    // Comes after the restore because it follows the actuals to their nodes.
    if (fix_up)
        hash_table_foreach(d->models, blif_model_swap_output_names, d);
    network_rename_blank_names(top);
    free_model_table(models, nullptr);
    *design = d;
    return 1;
}

// Reads a design as a hierarchy: each defined model is finished in place, and instances stay in
// the callers lists.
int read_blif_models(FILE *fp, blif_design_t **design, blif_model_loop_t loop)
{
    *design = nullptr;
    hash_table_t *models = string_table();
    network_t *top = nullptr;
    int r = loop(fp, models, &top);
    if (r != 1 || !top) {
        free_model_table(models, nullptr);
        return r;
    }
    read_set_file_name(nullptr);
    int status = 0;
    hash_table_foreach(models, blif_model_finish, &status);
    if (status != 0) {
        // The top network still belongs to its record in the table, so this frees it as well.
        free_model_table(models, nullptr);
        return 0;
    }
    network_rename_blank_names(top);
    blif_design_t *d = static_cast<blif_design_t *>(zalloc(sizeof(blif_design_t)));
    d->models = models;
    d->network = top;
    *design = d;
    return 1;
}

int blif_model_swap_output_names(void *, void *value, void *)
{
    blif_model_t *m = static_cast<blif_model_t *>(value);
    list_for_each(m->callers, [&](void *d) {
        blif_subckt_t *s = static_cast<blif_subckt_t *>(d);
        if (s->removed || !s->actuals)
            return;
        for (int i = array_n(s->actuals) - 1; i >= 0; i--) {
            node_t *a = array_fetch(node_t *, s->actuals, i);
            if (!a || a->type != PRIMARY_OUTPUT || !a->network)
                continue;
            node_t *drv = a->fanin[0];
            // The PO took the signal's name when the instance line was read. It is given back when
            // this is the only real PO on an internal signal; with several, the names stay as they
            // are.
            if (drv->type == INTERNAL && node_count_real_po_fanouts(drv, nullptr) == 1)
                network_swap_names(a->network, a, drv);
        }
    });
    return HASH_CONTINUE;
}

// Sweeps one model's network. With a design as arg, actuals that point into this network are saved
// and restored around the sweep; with null they are not looked at.
int blif_model_sweep(void *, void *value, void *arg)
{
    blif_model_t *m = static_cast<blif_model_t *>(value);
    if (!m->network)
        return HASH_CONTINUE;
    std::vector<saved_actual> saved;
    if (arg) {
        // Instances placed in this network lose nothing to its sweep.
        hash_gen_t *g = hash_table_gen_start(static_cast<blif_design_t *>(arg)->models);
        void *key = nullptr, *v = nullptr;
        // The whole table is searched, because an instance placed in this network is recorded
        // under the model it calls.
        while (hash_table_gen_next(g, &key, &v)) {
            blif_model_t *o = static_cast<blif_model_t *>(v);
            save_actuals_of(o->callers, saved, m->network);
            save_actuals_of(o->kept_instances, saved, m->network);
        }
        hash_table_gen_free(g);
    }
    network_sweep(m->network);
    restore_actuals(saved);
    return HASH_CONTINUE;
}

// ---------------------------------------------------------------------------
// External don't cares

void read_check_exdc(network_t *network, int *result)
{
    network_t *dc = network->dc_network;
    if (!dc)
        return;
    bool failed = false;
    // The outputs are copied to a plain array before the checks begin.
    std::vector<node_t *> pos;
    list_for_each(network->po, [&](void *d) { pos.push_back(static_cast<node_t *>(d)); });
    for (node_t *po : pos) {
        // Real outputs have the same name in both networks. The POs that belong to latches have
        // names of their own, and their don't cares have to be matched through the signal behind
        // them.
        if (network_is_real_po(network, po))
            continue;
        node_t *drv = po->fanin[0];
        if (drv->type == PRIMARY_INPUT)
            continue;
        node_t *real = nullptr;
        node_count_real_po_fanouts(drv, &real);
        // The signal is also a real output, so the don't-care network knows it by that name. The
        // latch's PO gets an output of its own there.
        if (real) {
            node_t *dn = network_find_node(dc, real->name);
            if (dn && !network_find_node(dc, po->name)) {
                node_t *src = dn->type == PRIMARY_OUTPUT ? dn->fanin[0] : dn;
                // A positive literal acts as a buffer under the PO's name, which leaves the
                // existing output in place.
                node_t *c = node_literal(src, 1);
                c->name = dup_string(po->name);
                network_add_node(dc, c);
                network_add_primary_output(dc, c);
            }
        } else {
            // The signal feeds latches but no real output. Its don't-care output is then renamed
            // to the latch PO's name, so that the check below finds it in the main network.
            node_t *dn = drv->name ? network_find_node(dc, drv->name) : nullptr;
            if (dn) {
                if (dn->type != PRIMARY_OUTPUT) {
                    read_report_error(
                        "fatal: %s is not a primary output in the external don't care network",
                        dn->name);
                    failed = true;
                } else if (!network_find_node(dc, po->name)) {
                    network_change_name(dc, dn, dup_string(po->name));
                }
            }
        }
    }
    // Runs after the matching above, because outputs named after latch signals would otherwise be
    // reported as unknown.
    list_for_each(dc->po, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (!network_find_node(network, n->name)) {
            read_report_error("fatal: output %s appears only in the external don't care network.\n",
                              n->name);
            failed = true;
        }
    });
    list_for_each(dc->pi, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (!network_find_node(network, n->name)) {
            read_report_error("fatal: input %s appears only in the external don't care  network.\n",
                              n->name);
            failed = true;
        }
    });
    // The decision waits until all mismatches have been reported. On success the result is left as
    // the caller set it; on failure it becomes 0 and the network is freed, so the caller must not
    // touch it again.
    if (failed) {
        *result = 0;
        network_free(network);
    }
}
