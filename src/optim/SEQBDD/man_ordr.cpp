// A variable order read from a file (option -O): the primary inputs of the
// order network, in their order, give the indices of the machine's
// variables, matched by name.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/SEQBDD/seqbdd.h"

static const char *const MAN_ORDR = "optim/SEQBDD/MAN_ORDR";

[[noreturn]] static void man_order_assert_failed(int line)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", MAN_ORDR, line);
    std::fflush(stderr);
    std::abort();
}
#define MAN_ORDER_ASSERT(cond) \
    do { \
        if (!(cond)) man_order_assert_failed(__LINE__); \
    } while (0)

char *manual_order_lookup(const char *name)
{
    std::string s = name;
    size_t colon = s.rfind(':');
    // A next-state variable is named after its latch input ("s:y3").
    if (colon != std::string::npos && colon + 1 < s.size() && s[colon + 1] == 'y') s.erase(colon);
    for (char &c : s)
        if (c == ':') c = '_';
    return dup_string(s.c_str());
}

// Positions missing from the file would give two variables one index (or an
// index the manager lacks), so a name not found stops the run, and the
// positions found are ranked so that the indices stay 0 .. n-1 in the
// file's order. 0 on success, 1 when a name was not found.
int manual_order_read(hash_table_t *order, seq_verify_options_t *options)
{
    MAN_ORDER_ASSERT(options->order_file_given && options->order_network != nullptr);
    hash_table_t *positions = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    int k = 0;
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(options->order_network, gen, pi)
        if (!hash_table_lookup(positions, pi->name)) hash_table_insert(positions, pi->name, reinterpret_cast<void *>((intptr_t)k++));
    int size = hash_table_count(order);
    std::vector<std::pair<int, node_t *>> found;
    hash_gen_t *hg = hash_table_gen_start_ordered(order);
    void *key = nullptr;
    int missing = 0;
    while (hash_table_gen_next(hg, &key)) {
        node_t *node = static_cast<node_t *>(key);
        char *name = manual_order_lookup(node->name);
        void *value = nullptr;
        if (hash_table_lookup(positions, name, &value)) {
            found.push_back({(int)reinterpret_cast<intptr_t>(value), node});
        } else {
            std::fprintf(korerr, "can't find ordering information in file\n");
            missing = 1;
        }
        std::free(name);
    }
    hash_table_gen_free(hg);
    hash_table_free(positions);
    if (missing) return 1;
    // Stable: a present-state input and its next-state variable share a
    // name in the file and stay in table order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    for (size_t r = 0; r < found.size(); r++) order_leaf_set(order, found[r].second, (int)r);
    MAN_ORDER_ASSERT(hash_table_count(order) == size);
    return 0;
}
