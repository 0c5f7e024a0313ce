// Node names: generated long names "[%d]", short names a .. z, a0 .., the
// display name used in every message, and the rebuilding of a network's
// name tables.
#include "optim/NODE/node.h"
#include "optim/NETWORK/network.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Both counters hold the number the next generated name will take. They serve the whole process,
// not one network, and can be set to a lower value, so a generated name is not unique by that
// alone.
int default_name_counter = 0;
int short_name_counter = 0;
// Growable, so that a node with many output fanouts cannot overrun it.
std::string display_buffer;

} // namespace

void node_reset_counters_names()
{
    default_name_counter = 0;
    short_name_counter = 0;
}

void node_get_name_counters(int *default_name, int *short_name)
{
    *default_name = default_name_counter;
    *short_name = short_name_counter;
}

void node_set_name_counters(int default_name, int short_name)
{
    default_name_counter = default_name;
    short_name_counter = short_name;
}

// Replaces whatever long name the node had. No name table is updated here, so a node already
// entered in one has to be entered again by the caller.
void node_assign_default_name(node_t *node)
{
    free_if_set(node->name);
    // Formatted by hand: names are made for every node read or created, and
    // a printf call per name showed in whole-compile profiles.
    char buf[32];
    buf[0] = '[';
    // The bound keeps two bytes back for the bracket and the terminator. Counter 12 gives "[12]".
    char *end = std::to_chars(buf + 1, buf + sizeof buf - 2, default_name_counter).ptr;
    end[0] = ']';
    end[1] = 0;
    default_name_counter++;
    node->name = dup_string(buf);
}

namespace {

// The next short name into buf (at least 32 bytes); the counter moves on.
void next_short_name(char *buf)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    int c = short_name_counter;
    // The first round of letters has no digits and later rounds print q - 1: 0 gives a, 25 gives
    // z, 26 gives a0, 51 gives z0 and 52 gives a1.
    int q = c / 26;
    buf[0] = letters[c % 26];
    char *end = buf + 1;
    if (q != 0)
        end = std::to_chars(buf + 1, buf + 31, q - 1).ptr;
    *end = 0;
    short_name_counter++;
}

} // namespace

void node_assign_short_name(node_t *node)
{
    free_if_set(node->short_name);
    char buf[32];
    next_short_name(buf);
    node->short_name = dup_string(buf);
}

// At least one name is used up, and names already in the table are passed over too: with the
// counter at 2, c taken and d free, the counter ends at 4.
void node_skip_short_name(network_t *network)
{
    char buf[32];
    do
        next_short_name(buf);
    while (hash_table_lookup(network->short_name_table, buf));
}

// Accepts "[", an optional minus, digits and "]", and writes *n only on success; n may be null
// when just the form matters. Leading zeros pass, so "[7]" and "[007]" both give 7.
int node_parse_default_name(const char *name, int *n)
{
    if (name == nullptr || name[0] != '[') return 0;
    size_t len = strlen(name);
    if (len < 3 || name[len - 1] != ']') return 0;
    size_t i = 1;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        i++;
    }
    // Turns away "[-]", which is long enough but has no digit.
    if (i >= len - 1) return 0;
    long value = 0;
    for (; i < len - 1; i++) {
        if (name[i] < '0' || name[i] > '9') return 0;
        value = value * 10 + (name[i] - '0');
        // Tested at each digit, so the result and its negation both fit an int; the accepted range
        // is -2147483647 to 2147483647.
        if (value > 0x7fffffffL) return 0;
    }
    if (n != nullptr) *n = (int)(neg ? -value : value);
    return 1;
}

// Unlike node_display_name this assigns nothing: a node without a name in the current mode reads
// as empty text.
static const char *raw_name(node_t *node)
{
    const char *s = name_mode == LONG_NAME_MODE ? node->name : node->short_name;
    return s != nullptr ? s : "";
}

// An output found in the network's latch_table is not real; without a network or a table every
// output counts as real.
static bool is_real_po(node_t *po)
{
    network_t *net = po->network;
    return net == nullptr || net->latch_table == nullptr || !hash_table_lookup(net->latch_table, po);
}

// Returns either name itself or the shared display_buffer, which the next decorated name
// overwrites. A caller that needs two names at once must copy the first.
const char *node_decorated_name(node_t *node, const char *name)
{
    if (node->type == UNASSIGNED || node->network == nullptr || node->type == PRIMARY_INPUT) return name;
    if (node->type == PRIMARY_OUTPUT) {
        std::string used = name != nullptr ? name : "";
        if (!is_real_po(node) && node->nin > 0 && node->fanin[0] != nullptr) {
            node_t *driver = node->fanin[0];
            int po_fanouts = 0;
            for (list_item_t *it = driver->fanout->first; it != nullptr; it = it->next)
                if (static_cast<node_fanout_t *>(it->data)->fanout->type == PRIMARY_OUTPUT) po_fanouts++;
            // The driver's name stands in only when this is its sole primary output; otherwise
            // several outputs would be shown under the same name.
            if (po_fanouts == 1) used = raw_name(driver);
        }
        display_buffer = "{" + used + "}";
        return display_buffer.c_str();
    }
    std::string text;
    bool any = false;
    // An internal node is shown by the real outputs it drives, in fanout order: one driving x and
    // y reads "{x,y}".
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
        if (fo->type != PRIMARY_OUTPUT || !is_real_po(fo)) continue;
        text += any ? "," : "{";
        text += raw_name(fo);
        any = true;
    }
    if (!any) return name;
    text += "}";
    display_buffer = text;
    return display_buffer.c_str();
}

// Asking for a name can assign one and move a counter on, so printing an unnamed node changes the
// names generated later.
const char *node_display_name(node_t *node)
{
    const char *name;
    if (name_mode == LONG_NAME_MODE) {
        if (node->name == nullptr) node_assign_default_name(node);
        name = node->name;
    } else {
        if (node->short_name == nullptr) node_assign_short_name(node);
        name = node->short_name;
    }
    return node_decorated_name(node, name);
}

const char *node_name(node_t *node) { return node_display_name(node); }

void network_rehash_names(network_t *network, int long_names, int short_names)
{
    if (long_names) {
        if (network->name_table != nullptr) hash_table_free(network->name_table);
        network->name_table = network_name_table_new();
    }
    if (short_names) {
        if (network->short_name_table != nullptr) hash_table_free(network->short_name_table);
        network->short_name_table = network_name_table_new();
    }
    for (list_item_t *it = network->nodes->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        if (long_names) {
            // Names are not generated here: a node lacking one, or two nodes sharing one, stops
            // the process.
            if (node->name == nullptr || hash_table_insert(network->name_table, node->name, node) != 0)
                node_assert_failed("NAMES", __LINE__, "long name unique in name_table");
        }
        if (short_names) {
            if (node->short_name == nullptr ||
                hash_table_insert(network->short_name_table, node->short_name, node) != 0)
                node_assert_failed("NAMES", __LINE__, "short name unique in short_name_table");
        }
    }
}
