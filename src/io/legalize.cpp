// Name legalisation per output format: character maps, reserved words,
// generated names and the renaming of one model's ports, latches, instances
// and internal nodes; bus-bit names of macro instances, the macrocell bus
// renaming and the output-name choice of the XNF writer.
#include "io/io.h"
#include "io/writer_util.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "util/util.h"

namespace {

// Names given out in the model being written. For code 7 the keys are
// folded to lower case: XNF names are case-insensitive.
std::unordered_set<std::string> used_names;
// Code under which the keys in used_names were made; -1 while no model is being written. used_key
// reads it, so it may change only together with emptying the set, otherwise folded and unfolded
// keys would mix.
int used_code = -1;

// Name to node while a legalisation runs (the network's own tables are
// rebuilt only at its end).
std::unordered_map<std::string, node_t *> node_names;
// Non-null only from the start of legalize_names to the end of its latch step. legal_find_node and
// take_name compare against it to decide whether node_names applies.
network_t *node_names_network = nullptr;

// Number behind the next generated name. legalize_names resets it, and legal_generated_string goes
// on counting from wherever the last run stopped.
int generated_counter = 0;
// Nodes that took a generated name during this legalisation: their name is
// final (tested again it would clash with itself in the used-name table).
std::unordered_set<node_t *> settled_nodes;
// List whose formals take_name keeps in step with node names. legalize_names sets it back to null
// when it ends, so it has to be set again before each run that needs it.
list_t *model_instances = nullptr;
// Model name to model. Unlike the instance list it stays set after a run, until the setter is
// called again.
hash_table_t *model_table = nullptr;
// When nonzero, the latch step of legalize_names removes instance names instead of legalising
// them.
int drop_latch_instance_names = 0;

// is_used and use both go through this key, so they agree on case: under code 7 "Data" and "DATA"
// are one name, under the other codes they are two.
std::string used_key(const std::string &name)
{
    if (used_code != 7)
        return name;
    std::string folded = name;
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

bool is_used(const std::string &name)
{
    return used_names.count(used_key(name)) != 0;
}

void use(const std::string &name)
{
    used_names.insert(used_key(name));
}

// The XNF writer names the constant nets VCC and GND itself (its PWR
// records); a design node under either name, in any case, would be tied to
// the supply.
bool is_xnf_power_net(const std::string &word)
{
    std::string folded = word;
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded == "vcc" || folded == "gnd";
}

// The supply nets are reserved under code 7 even when no table is given; for the other codes a
// null table means that nothing is reserved.
bool is_reserved(hash_table_t *reserved, const std::string &word, int code)
{
    if (code == 7 && is_xnf_power_net(word))
        return true;
    return reserved != nullptr && hash_table_lookup(reserved, word.c_str());
}

// Written out instead of using isalpha, whose answer depends on the locale; a byte above 127 is
// not a letter here.
bool ascii_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool in_table(hash_table_t *table, node_t *node)
{
    return table != nullptr && hash_table_lookup(table, node);
}

// Hierarchy prefixes of flattened names: _u1/_u2/x becomes x.
std::string drop_hierarchy_prefixes(std::string s)
{
    // Each pass removes one level: "_u1/_u2/x" becomes "_u2/x", then "x". A name with a leading
    // underscore but no slash is kept, and so is "a/_b/c", because only the front is examined.
    while (!s.empty() && s[0] == '_' && s.find('/') != std::string::npos) {
        size_t i = s.find('/');
        while (i < s.size() && s[i] == '/')
            i++;
        while (i < s.size() && s[i] == '*')
            i++;
        s = s.substr(i);
    }
    return s;
}

// The per-character part of the map, for text without ">" handling.
void map_char(std::string &out, unsigned char c, int code)
{
    // Each input byte gives at most one output character, and a backslash gives none. With code 0
    // "A(3)" becomes "a_3_"; with code 7 "A:B<2" becomes "A/B<2". Characters such as "[" or "-"
    // pass through unchanged and are left for name_is_invalid to catch.
    if (ascii_letter(c))
        out += code == 0 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    else if (c >= 192 && c != 215 && c != 247)
        out += '_';
    else if (c == '(' || c == ')' || c == '/')
        out += '_';
    else if (c == ':')
        out += code == 7 ? '/' : '_';
    else if (c == '<')
        out += code == 7 ? '<' : '_';
    else if (c == '\\')
        return;
    else
        out += static_cast<char>(c);
}

// The base of a bus port as it is reserved: prefixes dropped, cut at "<",
// a leading "*" dropped, characters mapped.
std::string bus_base_for_reservation(const char *name, int code)
{
    // With code 0 "_u1/Data<3>" goes through "Data<3>" and "Data" to "data". A null name gives an
    // empty base, which the caller does not reserve.
    std::string s = drop_hierarchy_prefixes(name != nullptr ? name : "");
    size_t lt = s.find('<');
    if (lt != std::string::npos)
        s.resize(lt);
    if (!s.empty() && s[0] == '*')
        s = s.substr(1);
    std::string out;
    for (char c : s) {
        // A ">" can still be here when it stands before the "<" or when there is no "<"; the base
        // ends at it.
        if (c == '>')
            break;
        map_char(out, static_cast<unsigned char>(c), code);
    }
    return out;
}

// A node takes a name: the network's table, the legalisation's table and
// the formal names of the model's instances follow.
void take_name(node_t *node, const std::string &name)
{
    network_t *network = node->network;
    if (node->name != nullptr && name == node->name)
        return;
    // Copied because the string behind node->name is replaced below, while the formals still have
    // to be compared with the old text.
    std::string old = node->name != nullptr ? node->name : "";
    if (node_names_network == network) {
        // The entry is removed only if it still belongs to this node; after a clash the same key
        // may already point to another one.
        auto it = node_names.find(old);
        if (it != node_names.end() && it->second == node)
            node_names.erase(it);
        node_names[name] = node;
    }
    if (network != nullptr && node->name != nullptr)
        network_change_name(network, node, dup_string(name.c_str()));
    else {
        free_if_set(node->name);
        node->name = dup_string(name.c_str());
    }
    if (model_instances == nullptr || old.empty())
        return;
    // A formal is matched by its text, not by its node, so each equal formal in the list changes.
    // The formals have no length of their own: the actuals array gives the bound, and both must
    // run in parallel.
    for (list_item_t *it = model_instances->first; it != nullptr; it = it->next) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
        if (inst->removed || inst->formals == nullptr || inst->actuals == nullptr)
            continue;
        for (int i = 0; i < array_n(inst->actuals); i++) {
            if (inst->formals[i] != nullptr && old == inst->formals[i]) {
                std::free(inst->formals[i]);
                inst->formals[i] = dup_string(name.c_str());
            }
        }
    }
}

std::string next_generated(network_t *network)
{
    for (;;) {
        // "n%d%c", formatted by hand: thousands of names are made per model.
        char text[32];
        text[0] = 'n';
        // The counter gives a number and a letter: 0 is "n0a", 25 is "n0z", 26 is "n1a". The limit
        // passed to to_chars keeps two bytes free for the letter and the terminator.
        char *end = std::to_chars(text + 1, text + sizeof text - 2, generated_counter / 26).ptr;
        end[0] = static_cast<char>('a' + generated_counter % 26);
        end[1] = '\0';
        // Advanced before the test, so a rejected candidate is not tried again and the loop moves
        // on.
        generated_counter++;
        // A node already holding the candidate would make the rename clash.
        if (!is_used(text) && (network == nullptr || legal_find_node(network, text) == nullptr))
            return text;
    }
}

// Renames one port or latch output node (take: whether it may take a name
// from another node, which then gets a generated one).
void legal_rename_node(network_t *network, node_t *node, hash_table_t *reserved, int code, int take)
{
    if (settled_nodes.count(node) != 0)
        return;
    char *mapped = legalize_char_map(node->name, code, network);
    // rename_reserved takes over the mapped string and returns either it or a replacement, so one
    // free is enough. It also steers around used names, which is why a caller marks the node's
    // name as used only after this function returns.
    mapped = rename_reserved(mapped, reserved, code);
    std::string result = mapped;
    std::free(mapped);
    node_t *other = legal_find_node(network, result.c_str());
    // Without the right to take, a node whose wanted name is held elsewhere gets a generated name.
    // An illegal result ends the same way, whatever the value of take.
    if ((other != nullptr && other != node && !take) || name_is_invalid(result.c_str(), code)) {
        legal_generated_name(node, code);
        return;
    }
    if (node->name != nullptr && result == node->name)
        return;
    // The holder has to move away first so that the name is free when this node takes it. If port
    // "a(1" maps to "a_1" and an internal node has that name, the internal node becomes for
    // example "n0a" and the port "a_1". The holder is then settled and keeps its generated name if
    // its own turn comes later.
    if (other != nullptr && other != node)
        legal_generated_name(other, code);
    take_name(node, result);
}

// Searches by network pointer, so the table key is found even where it differs from the network's
// own name. The fallback is returned when there is no table or no model holds this network.
std::string model_name_of(network_t *network, hash_table_t *models, std::string fallback)
{
    if (models == nullptr)
        return fallback;
    hash_gen_t *gen = hash_table_gen_start_ordered(models);
    void *key = nullptr;
    void *value = nullptr;
    std::string found = fallback;
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        if (m != nullptr && m->network == network) {
            found = static_cast<const char *>(key);
            break;
        }
    }
    hash_table_gen_free(gen);
    return found;
}

// Instances standing in the model (the instance lists of every model).
std::vector<blif_subckt_t *> instances_placed_in(const std::string &model, const std::string &network_name)
{
    std::vector<blif_subckt_t *> placed;
    if (model_table == nullptr)
        return placed;
    hash_gen_t *gen = hash_table_gen_start_ordered(model_table);
    void *key = nullptr;
    void *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        if (m == nullptr || m->callers == nullptr)
            continue;
        // The callers list belongs to the model being instantiated, not to the one containing the
        // instance, so finding what stands in one model takes a pass over all lists, filtered by
        // parent.
        for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
            blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
            if (inst->removed || inst->parent == nullptr)
                continue;
            // The parent is recorded as text and may be either the table key or the network's
            // name, so both are accepted.
            if (model == inst->parent || network_name == inst->parent)
                placed.push_back(inst);
        }
    }
    hash_table_gen_free(gen);
    return placed;
}

} // namespace

// ---------------------------------------------------------------------------
// Module state

void legal_set_model_instances(list_t *instances)
{
    model_instances = instances;
}

void legal_set_model_table(hash_table_t *models)
{
    model_table = models;
}

void legal_set_drop_latch_instance_names(int drop)
{
    drop_latch_instance_names = drop;
}

int legal_name_is_used(const char *name)
{
    return name != nullptr && is_used(name);
}

// A claim made here lasts until the next legalize_names run on a network, which empties the set,
// or until legalize_names_free.
void legal_name_use(const char *name)
{
    if (name != nullptr)
        use(name);
}

void legalize_names_free()
{
    used_names.clear();
    used_code = -1;
}

// During a legalisation only node_names is asked, even when it has no entry, because the network's
// tables may lag behind the renames. At other times, or for another network, the network's own
// lookup answers.
node_t *legal_find_node(network_t *network, const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (network != nullptr && network == node_names_network) {
        auto it = node_names.find(name);
        return it != node_names.end() ? it->second : nullptr;
    }
    return network != nullptr ? network_find_node(network, name) : nullptr;
}

hash_table_t *legal_reserved_table(const char *const *words, int count, const char *file)
{
    hash_table_t *table = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    for (int i = 0; i < count; i++) {
        // The words must be distinct: a repeated one ends the program. The stored value is null,
        // since the table only has to tell whether a word is present.
        if (hash_table_lookup(table, words[i])) {
            std::fflush(stdout);
            std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", file, __LINE__,
                         "!st_insert(reserved, word)");
            std::abort();
        }
        hash_table_insert(table, words[i], nullptr);
    }
    return table;
}

void legal_reserved_table_free(hash_table_t *table)
{
    if (table != nullptr)
        hash_table_free(table);
}

// ---------------------------------------------------------------------------
// Names

void legal_generated_name(node_t *node, int code)
{
    (void)code;
    std::string name = next_generated(node->network);
    take_name(node, name);
    use(name);
    // Keeps legal_rename_node away from this node. Otherwise rename_reserved would find the node's
    // own "n0a" in the used names and, with code 7, turn it into "XX0n0a".
    settled_nodes.insert(node);
}

// Makes a name that belongs to no node. With no network to search, only the used names are
// avoided, not the names of nodes. The caller owns the returned copy.
char *legal_generated_string(int code)
{
    (void)code;
    std::string name = next_generated(nullptr);
    use(name);
    return dup_string(name.c_str());
}

// Returns a new string that the caller frees; the argument is left as it was. For "d<3>" code 7
// gives "d<3>", while codes 0 and 8 give "d_3", since "<" is mapped to "_" and the text ends at
// ">".
char *legalize_char_map(const char *name, int code, network_t *network)
{
    std::string s = drop_hierarchy_prefixes(name != nullptr ? name : "");
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c != '>') {
            map_char(out, c, code);
            continue;
        }
        if (code != 7 && code != 8)
            break;
        if (code == 7)
            out += '>';
        if (i + 1 == s.size())
            break;
        // Text follows the index: it is kept (code 7) only where the bare
        // bus-bit name would collide with a node.
        if (code == 8)
            break;
        // For "d<3>_x" under code 7 the text so far is "d<3>". If no node has that name the tail
        // is dropped; if one does, the loop goes on and yields "d<3>_x". With a null network there
        // is nothing to ask, and the tail is kept.
        if (network != nullptr && legal_find_node(network, out.c_str()) == nullptr)
            break;
    }
    return dup_string(out.c_str());
}

// Accepts a letter followed by letters, digits and underscores, so "n0a" passes while "3x" and
// "d[2]" fail. A null or empty name is invalid.
int name_is_invalid(const char *name, int code)
{
    if (name == nullptr || name[0] == '\0')
        return 1;
    // A leading star is accepted at once, without looking at the rest of the name.
    if (name[0] == '*')
        return 0;
    if (!ascii_letter(static_cast<unsigned char>(name[0])))
        return 1;
    for (const char *p = name + 1; *p != '\0'; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (ascii_letter(c) || (c >= '0' && c <= '9') || c == '_')
            continue;
        if (code == 7 && (c == '/' || c == '<' || c == '>'))
            continue;
        return 1;
    }
    return 0;
}

// Takes ownership of name: it is returned unchanged or freed and replaced, so the caller must go
// on with the result only. The result is not marked as used here; that is left to the caller.
char *rename_reserved(char *name, hash_table_t *reserved, int code)
{
    std::string n = name != nullptr ? name : "";
    // A trailing index does not hide a reserved word: "signal[3]" is tested as "signal". The
    // used-name test takes the full text, so two bits of one bus do not clash.
    size_t bracket = n.rfind('[');
    std::string test = bracket == std::string::npos ? n : n.substr(0, bracket);
    if (name != nullptr && !is_reserved(reserved, test, code) && !is_used(n) && !(code == 3 && n.size() >= 32))
        return name;
    // Without a reserved table a name of 32 or more characters keeps its last 28. With a prefix
    // such as "XX0" that makes 31, just below the limit tested for code 3.
    std::string body = reserved == nullptr && n.size() >= 32 ? n.substr(n.size() - 28) : n;
    const char *prefix = code == 0 ? "xx" : "XX";
    std::string candidate;
    // Counts up until the candidate is neither reserved nor used: a taken "clk" becomes "XX0clk",
    // then "XX1clk" if that is taken too. The prefix is lower case for code 0, in keeping with its
    // lower-case names.
    for (int k = 0;; k++) {
        candidate = prefix + std::to_string(k) + body;
        if (!is_reserved(reserved, candidate, code) && !is_used(candidate))
            break;
    }
    free_if_set(name);
    return dup_string(candidate.c_str());
}

// "d<3>" cut at "<" gives "d"; a name without the delimiter is copied whole. The name must not be
// null, and the caller frees the result.
char *bus_name_base(const char *name, int delimiter)
{
    const char *end = std::strchr(name, delimiter);
    size_t n = end != nullptr ? static_cast<size_t>(end - name) : std::strlen(name);
    return dup_string(std::string(name, n).c_str());
}

// "d<12>" gives 12. A name without the opening character gives 0, the same as a real index 0, so a
// caller that needs the difference must test for the bracket itself. Without the closing character
// the number is read from the rest of the text.
int bus_name_index(const char *name, int open, int close)
{
    const char *p = std::strchr(name, open);
    if (p == nullptr)
        return 0;
    p++;
    const char *end = std::strchr(p, close);
    std::string digits = end != nullptr ? std::string(p, static_cast<size_t>(end - p)) : std::string(p);
    return std::atoi(digits.c_str());
}

// ---------------------------------------------------------------------------
// One model

void legalize_names(network_t *network, hash_table_t *reserved, int code, hash_table_t *exclusion)
{
    // The order of the steps below is the order of priority. Whoever comes first enters its name
    // in the used set, and later ports, instances and latches have to step aside with a prefix or
    // a generated name.
    if (network == nullptr)
        return;

    // 1. Counter and node-name table.
    generated_counter = 0;
    settled_nodes.clear();
    node_names.clear();
    node_names_network = network;
    for (node_t *node : io_nodes_of(network->nodes))
        if (node->name != nullptr)
            node_names[node->name] = node;

    // 2. The network's own name; a fresh used-name table.
    std::string original_name = network->name != nullptr ? network->name : "";
    // Instances refer to their parent by text, so the table key and the name from before the
    // renaming are both held for the search in step 4.
    std::string model = model_name_of(network, model_table, original_name);
    if (network->name != nullptr) {
        std::string n = network->name;
        for (char &c : n) {
            if (c == '/')
                c = '_';
            else if (code == 0)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Emptied before rename_reserved runs, so that names left from the previous model do not
        // force a prefix on this one. The code has to be set before the first key is made.
        used_names.clear();
        used_code = code;
        char *renamed = rename_reserved(dup_string(n.c_str()), reserved, code);
        network_set_name(network, renamed);
        std::free(renamed);
    } else {
        used_names.clear();
        used_code = code;
    }
    network_rehash_names(network, 1, 0);

    std::vector<node_t *> pis = io_nodes_of(network->pi);
    std::vector<node_t *> pos = io_nodes_of(network->po);

    // 3. Bus bases of the ports are taken before any port is renamed.
    auto bus_bit = [](node_t *node) {
        // Only a name ending in ">" counts as a bus bit; "d<3>_x" does not reserve a base.
        size_t n = node->name != nullptr ? std::strlen(node->name) : 0;
        return n > 0 && node->name[n - 1] == '>';
    };
    auto reserve_bus_base = [&](node_t *node) {
        if (!bus_bit(node))
            return;
        // With code 0, ports "Data<0>" and "Data<1>" put "data" into the used set. A scalar port
        // "Data" then maps to a name already in use and becomes "xx0data", so bus and scalar stay
        // apart whichever is listed first.
        std::string base = bus_base_for_reservation(node->name, code);
        if (!base.empty())
            use(base);
    };
    for (node_t *pi : pis)
        if (network_is_real_pi(network, pi))
            reserve_bus_base(pi);
    for (node_t *po : pos)
        if (network_is_real_po(network, po))
            reserve_bus_base(po);

    // 4. Ports: this model's own first (they may take names), then the
    // hierarchy nets.
    std::vector<blif_subckt_t *> placed = instances_placed_in(model, original_name);
    std::unordered_set<node_t *> instance_nets;
    // With an exclusion table that table alone says which ports are hierarchy nets. Without one,
    // they are the nodes connected to the instances placed in this model.
    if (exclusion == nullptr)
        for (blif_subckt_t *inst : placed)
            if (inst->actuals != nullptr)
                for (int i = 0; i < array_n(inst->actuals); i++)
                    instance_nets.insert(array_fetch(node_t *, inst->actuals, i));
    auto hierarchy_port = [&](node_t *node) {
        return exclusion != nullptr ? in_table(exclusion, node) : instance_nets.count(node) != 0;
    };
    // The first pass handles the model's own ports, which may push another node off a name. In the
    // second pass a hierarchy net has no such right and gets a generated name when its wanted one
    // is held by another node.
    for (int pass = 0; pass < 2; pass++) {
        bool hierarchy = pass == 1;
        for (node_t *pi : pis)
            if (network_is_real_pi(network, pi) && hierarchy_port(pi) == hierarchy) {
                legal_rename_node(network, pi, reserved, code, hierarchy ? 0 : 1);
                // Must follow the rename: marked earlier, the port's unchanged name would look
                // taken and receive a prefix.
                use(pi->name);
            }
        for (node_t *po : pos)
            if (network_is_real_po(network, po) && hierarchy_port(po) == hierarchy) {
                legal_rename_node(network, po, reserved, code, hierarchy ? 0 : 1);
                use(po->name);
            }
    }

    // 5. Instance names.
    for (blif_subckt_t *inst : placed) {
        // No network is passed, so under code 7 text behind a ">" stays in an instance name.
        char *name = legalize_char_map(inst->instance_name, code, nullptr);
        // Instances share the used set with the ports: under code 7 an instance "clk" beside a
        // port "clk" becomes "XX0clk".
        name = rename_reserved(name, reserved, code);
        use(name);
        free_if_set(inst->instance_name);
        inst->instance_name = name;
    }

    // 6. Latch outputs.
    for (node_t *pi : pis) {
        // A primary input that is not a real one is the output of a latch; the real ones were
        // handled as ports.
        if (network_is_real_pi(network, pi))
            continue;
        // Names beginning with "$" or "[" are not mapped at all but replaced, which also settles
        // the node.
        if (pi->name == nullptr || pi->name[0] == '$' || pi->name[0] == '[') {
            legal_generated_name(pi, code);
            continue;
        }
        reserve_bus_base(pi);
        legal_rename_node(network, pi, reserved, code, 0);
        use(pi->name);
    }

    // 7. Latch instance names, in primary-input order.
    // Each input's latches in list order, found at once: a scan of every
    // latch for every input was quadratic in the design's flip-flops.
    std::unordered_map<node_t *, std::vector<latch_t *>> latches_of;
    if (network->latches != nullptr)
        for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
            latch_t *l = static_cast<latch_t *>(it->data);
            latches_of[l->latch_output].push_back(l);
        }
    for (node_t *pi : pis) {
        // Starts afresh for each input, so a name is shared only among latches with the same
        // output node.
        const char *shared_name = nullptr;
        std::string shared;
        auto found = latches_of.find(pi);
        if (found == latches_of.end())
            continue;
        for (latch_t *l : found->second) {
            if (drop_latch_instance_names) {
                free_if_set(l->instance_name);
                l->instance_name = nullptr;
                continue;
            }
            bool tristate = l->synch_type == LATCH_TRISTATE_HIGH || l->synch_type == LATCH_TRISTATE_LOW;
            // Under code 8 the tristate latches of one output all carry the instance name settled
            // for the first of them.
            if (code == 8 && tristate && shared_name != nullptr) {
                free_if_set(l->instance_name);
                l->instance_name = dup_string(shared.c_str());
                continue;
            }
            if (l->instance_name != nullptr) {
                char *m = legalize_char_map(l->instance_name, code, network);
                std::string mapped = m;
                std::free(m);
                // Finds the node under whose name the output appears: the port if the latch output
                // feeds exactly one real port, otherwise the latch output itself. Under code 8
                // ports in the exclusion table do not count.
                node_t *shown = pi;
                node_t *only = nullptr;
                int real = 0;
                if (pi->fanout != nullptr)
                    for (list_item_t *it = pi->fanout->first; it != nullptr; it = it->next) {
                        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
                        if (!network_is_real_po(network, fo) || (code == 8 && in_table(exclusion, fo)))
                            continue;
                        real++;
                        only = fo;
                    }
                if (real == 1)
                    shown = only;
                node_t *holder = legal_find_node(network, mapped.c_str());
                std::string name;
                // Four outcomes follow. A name held by an unrelated node is given up for the
                // display name. A free and legal name is given to the latch output too, so node
                // and instance agree. A free but unusable name also falls back to the display
                // name. A name held by the shown node is kept, as when latch "Q" feeds only port
                // "Q".
                if (holder != nullptr && holder != shown) {
                    name = node_display_name(pi);
                } else if (holder == nullptr && !name_is_invalid(mapped.c_str(), code) && !is_used(mapped) &&
                           !is_reserved(reserved, mapped, code)) {
                    take_name(pi, mapped);
                    use(mapped);
                    name = mapped;
                } else if (holder == nullptr) {
                    // An instance name that is no legal, free node name is
                    // shown under the node's own.
                    name = node_display_name(pi);
                } else {
                    name = mapped;
                }
                free_if_set(l->instance_name);
                l->instance_name = dup_string(name.c_str());
            } else {
                // A latch without an instance name is called after its output; an empty string
                // replaces a null, so the field is set in either case.
                const char *written = node_output_long_name(pi);
                l->instance_name = dup_string(written != nullptr ? written : "");
            }
            if (tristate) {
                // Recorded only after the name is final. The pointer is refreshed with the string,
                // whose buffer may move on assignment.
                shared = l->instance_name;
                shared_name = shared.c_str();
            }
        }
    }

    // 8. The node-name table ends here.
    node_names.clear();
    // From here on legal_find_node asks the network itself, and take_name no longer maintains
    // node_names.
    node_names_network = nullptr;

    // 9. Latch inputs and control outputs.
    for (node_t *po : io_nodes_of(network->po))
        if (!network_is_real_po(network, po))
            legal_generated_name(po, code);

    // 10. Internal nodes written on their own.
    for (node_t *node : io_nodes_of(network->nodes)) {
        if (node->type != INTERNAL || !node_needs_names(node))
            continue;
        // Internal names are not mapped character by character: one illegal character replaces the
        // whole name. "a<1>" is replaced under code 0 but stays under code 7.
        if (node->name == nullptr || name_is_invalid(node->name, code) || is_reserved(reserved, node->name, code))
            legal_generated_name(node, code);
    }

    // 11.
    network_rehash_names(network, 1, 0);
    // The instance list and the settled nodes serve one run only. The used names stay, so names
    // generated afterwards still avoid those of this model.
    model_instances = nullptr;
    settled_nodes.clear();
}

// ---------------------------------------------------------------------------
// Bus groups of macro instances

void bus_groups_free(blif_subckt_t *instance)
{
    if (instance == nullptr || instance->bus_groups == nullptr)
        return;
    // Frees the groups, their strings and their arrays, but not the nodes in them. Clearing the
    // pointer at the end makes a second call harmless.
    for (int i = 0; i < array_n(instance->bus_groups); i++) {
        bus_group_t *g = array_fetch(bus_group_t *, instance->bus_groups, i);
        free_if_set(g->base);
        free_if_set(g->actual_base);
        if (g->actuals != nullptr)
            array_release(g->actuals);
        std::free(g);
    }
    array_release(instance->bus_groups);
    instance->bus_groups = nullptr;
}

// Joins neighbouring formals of equal base into one group. "D<0>", "D<1>", "CLK", "D<2>" gives
// three groups: D from 0 to 1, CLK, and D from 2 to 2, because only the latest group can grow. Old
// groups are released first, so the call can be repeated.
void group_bus_bits(blif_subckt_t *instance)
{
    bus_groups_free(instance);
    instance->bus_groups = array_new(sizeof(bus_group_t *), 4);
    int n = instance->actuals != nullptr ? array_n(instance->actuals) : 0;
    bus_group_t *last = nullptr;
    for (int i = 0; i < n; i++) {
        const char *formal = instance->formals != nullptr ? instance->formals[i] : nullptr;
        // A skipped formal does not end the current group; the next bit of the same bus still
        // joins it.
        if (formal == nullptr || formal[0] == '*')
            continue;
        node_t *actual = array_fetch(node_t *, instance->actuals, i);
        int direction = instance->directions != nullptr && i < array_n(instance->directions)
                            ? array_fetch(int, instance->directions, i)
                            : 0;
        bool bus = std::strchr(formal, '<') != nullptr;
        char *base = bus ? bus_name_base(formal, '<') : dup_string(formal);
        if (bus && last != nullptr && last->is_bus && std::strcmp(last->base, base) == 0) {
            array_insert_last(node_t *, last->actuals, actual);
            // Holds the index of the latest bit, not the highest: a bus listed from "D<3>" down to
            // "D<0>" ends with first 3 and last 0.
            last->last = bus_name_index(formal, '<', '>');
            std::free(base);
            continue;
        }
        bus_group_t *g = static_cast<bus_group_t *>(zalloc(sizeof(bus_group_t)));
        // The group takes over the base string; in the branch above, where a group already has
        // one, the string is freed instead.
        g->base = base;
        // Taken from the first bit's node only; nodes that join later do not affect it. It is null
        // when that node is missing or has no name.
        g->actual_base = actual != nullptr && actual->name != nullptr ? bus_name_base(actual->name, '<') : nullptr;
        g->actuals = array_new(sizeof(node_t *), 4);
        array_insert_last(node_t *, g->actuals, actual);
        g->direction = direction;
        g->first = g->last = bus ? bus_name_index(formal, '<', '>') : 0;
        g->is_bus = bus ? 1 : 0;
        array_insert_last(bus_group_t *, instance->bus_groups, g);
        last = g;
    }
}

// Table callback that groups the instances of models without a network, for kinds 1 and 2 only. It
// returns HASH_CONTINUE on each path, so the walk goes on to the next model.
int blif_model_group_bus_bits(void *, void *value, void *)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    if (model == nullptr || model->network != nullptr || model->callers == nullptr)
        return HASH_CONTINUE;
    for (list_item_t *it = model->callers->first; it != nullptr; it = it->next) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
        if (!inst->removed && (inst->kind == 1 || inst->kind == 2))
            group_bus_bits(inst);
    }
    return HASH_CONTINUE;
}

// Needs the groups made by group_bus_bits; an instance without them is passed over. The table
// comes from arg, or from legal_set_model_table when arg is null.
int macro_bus_group_names_cb(void *, void *value, void *arg)
{
    blif_model_t *model = static_cast<blif_model_t *>(value);
    hash_table_t *models = arg != nullptr ? static_cast<hash_table_t *>(arg) : model_table;
    if (model == nullptr || model->network != nullptr || model->callers == nullptr)
        return HASH_CONTINUE;
    // Every .pmacro instance of a model without a network, in table order.
    std::vector<blif_subckt_t *> all;
    if (models != nullptr) {
        hash_gen_t *gen = hash_table_gen_start_ordered(models);
        void *key = nullptr;
        void *v = nullptr;
        while (hash_table_gen_next(gen, &key, &v)) {
            blif_model_t *m = static_cast<blif_model_t *>(v);
            if (m == nullptr || m->network != nullptr || m->callers == nullptr)
                continue;
            for (list_item_t *it = m->callers->first; it != nullptr; it = it->next) {
                blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
                if (!inst->removed && inst->kind == 2)
                    all.push_back(inst);
            }
        }
        hash_table_gen_free(gen);
    }
    for (list_item_t *it = model->callers->first; it != nullptr; it = it->next) {
        blif_subckt_t *inst = static_cast<blif_subckt_t *>(it->data);
        if (inst->removed || inst->kind != 2 || inst->bus_groups == nullptr)
            continue;
        for (int i = 0; i < array_n(inst->bus_groups); i++) {
            bus_group_t *g = array_fetch(bus_group_t *, inst->bus_groups, i);
            // A base is replaced if it is illegal under code 0 or if a different instance has a
            // group of the same base. The change takes effect at once: when two instances both
            // have "A", the first gets a generated name, and the second then finds no rival and
            // keeps "A".
            bool clash = name_is_invalid(g->base, 0) != 0;
            for (blif_subckt_t *other : all) {
                if (clash)
                    break;
                if (other == inst || other->bus_groups == nullptr)
                    continue;
                for (int j = 0; j < array_n(other->bus_groups) && !clash; j++)
                    if (std::strcmp(array_fetch(bus_group_t *, other->bus_groups, j)->base, g->base) == 0)
                        clash = true;
            }
            if (clash) {
                std::free(g->base);
                g->base = legal_generated_string(0);
            }
        }
    }
    return HASH_CONTINUE;
}

// ---------------------------------------------------------------------------
// Macrocell bus ports

int macrocell_attribute_set(blif_model_t *model)
{
    if (model == nullptr || model->attributes == nullptr)
        return 0;
    for (int i = 0; i < array_n(model->attributes); i++) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, model->attributes, i);
        // Only attributes of type 4 with a text count. The name is compared without regard to
        // case, while the text must be exactly "1".
        if (a == nullptr || a->name == nullptr || a->type != 4 || a->text == nullptr)
            continue;
        std::string name = a->name;
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "macrocell" && std::strcmp(a->text, "1") == 0)
            return 1;
    }
    return 0;
}

void macrocell_rename_buses(blif_model_t *model, hash_table_t *exclusion)
{
    if (model == nullptr || model->network == nullptr || !macrocell_attribute_set(model))
        return;
    network_t *network = model->network;
    std::vector<node_t *> ports;
    for (node_t *pi : io_nodes_of(network->pi))
        if (network_is_real_pi(network, pi))
            ports.push_back(pi);
    for (node_t *po : io_nodes_of(network->po))
        if (network_is_real_po(network, po))
            ports.push_back(po);
    for (node_t *node : ports) {
        if (in_table(exclusion, node) || node->name == nullptr)
            continue;
        // Only names with both brackets are changed; scalar ports and ports in the exclusion table
        // keep theirs.
        if (std::strchr(node->name, '<') == nullptr || std::strchr(node->name, '>') == nullptr)
            continue;
        std::string name;
        for (const char *p = node->name; *p != '\0'; p++)
            if (*p != '<' && *p != '>')
                name += *p;
        // "D<3>" becomes "D3", or "XX0D3" and then "XX1D3" if the shorter forms exist. The node
        // cannot collide with itself, since its present name has brackets and the candidate has
        // none.
        std::string candidate = name;
        for (int k = 0; network_find_node(network, candidate.c_str()) != nullptr; k++)
            candidate = "XX" + std::to_string(k) + name;
        network_change_name(network, node, dup_string(candidate.c_str()));
    }
    network_rehash_names(network, 1, 0);
}

// ---------------------------------------------------------------------------
// Output names with hierarchy nets

int po_driven_by_node(hash_table_t *exclusion, node_t *node, node_t **out, po_driven_memo_t *memo)
{
    // Results are stored by node alone, so a memo is valid for one exclusion table and only while
    // fanouts and port status stay unchanged.
    if (memo != nullptr) {
        auto found = memo->found.find(node);
        if (found == memo->found.end()) {
            node_t *po = nullptr;
            // The scan is run without the memo, which ends the recursion after one level. It asks
            // for the port even if this caller does not, so that a later caller can get it from
            // the stored pair.
            int n = po_driven_by_node(exclusion, node, &po, nullptr);
            found = memo->found.emplace(node, std::make_pair(n, po)).first;
        }
        if (out != nullptr && found->second.first > 0)
            *out = found->second.second;
        return found->second.first;
    }
    int n = 0;
    if (node->fanout == nullptr)
        return 0;
    for (list_item_t *it = node->fanout->first; it != nullptr; it = it->next) {
        node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
        // With several matching ports, out holds the last one found, so it identifies the port
        // only when the count is 1. When the count is 0, out is not written.
        if (fo->type == PRIMARY_OUTPUT && network_is_real_po(fo->network, fo) && !in_table(exclusion, fo)) {
            n++;
            if (out != nullptr)
                *out = fo;
        }
    }
    return n;
}

// Returns the node's own string, not a copy, so the caller must not free it. A real port outside
// the exclusion table answers with its own name; any other primary output is replaced by its
// driver first.
char *node_output_name_excluding(node_t *node, hash_table_t *exclusion, po_driven_memo_t *memo)
{
    if (node->type == PRIMARY_OUTPUT) {
        if (network_is_real_po(node->network, node) && !in_table(exclusion, node))
            return node->name;
        node = node->fanin[0];
    }
    bool unlisted_real_pi =
        node->type == PRIMARY_INPUT && network_is_real_pi(node->network, node) && !in_table(exclusion, node);
    // A driver feeding exactly one visible port goes by that port's name: "n5" feeding only "Y"
    // gives "Y", but feeding "Y" and "Z" it stays "n5". A real input outside the table keeps its
    // own name even with a single port.
    if (!unlisted_real_pi) {
        node_t *po = nullptr;
        if (po_driven_by_node(exclusion, node, &po, memo) == 1)
            return po->name;
    }
    return node->name;
}

// Tells whether the port's driver is known by a name other than the port's, following the choice
// in node_output_name_excluding. A real port in the exclusion table gives 0.
int po_driver_is_shared(node_t *node, hash_table_t *exclusion, po_driven_memo_t *memo)
{
    if (node->type != PRIMARY_OUTPUT)
        return 0;
    bool real = network_is_real_po(node->network, node) != 0;
    if (real && in_table(exclusion, node))
        return 0;
    node_t *driver = node->fanin[0];
    int n = po_driven_by_node(exclusion, driver, nullptr, memo);
    if (n > 1)
        return 1;
    // A visible real input keeps its own name, so even a single port fed by it counts as shared.
    if (driver->type == PRIMARY_INPUT && network_is_real_pi(driver->network, driver) &&
        !in_table(exclusion, driver) && n == 1)
        return 1;
    return 0;
}
