// The two sequential commands: verify_fsm (two machines with the same
// behaviour from their initial states) and extract_seq_dc (the states a
// machine never reaches as its external don't cares). Both parse one set of
// options and run one breadth-first traversal of the reachable states with
// the chosen range method.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/FACTOR/factor.h"
#include "optim/SEQBDD/seqbdd.h"

// Option parsing fills one seq_verify_options_t, including the function pointers of the chosen
// range method, and that record is handed through the later steps. seq_verify_networks or
// seq_unreachable_states then attaches a network_info, lets it be filled from the machine or
// machines, and calls seq_reachability, which loops over init, check, merge and image until no new
// state appears. Verification gets back a status, while extraction gets its working network
// swapped for one that describes the unreached states. The extraction command reshapes that
// network and hangs it on the current one as dc_network. The info must exist before the traversal
// and is freed right after it.
static const char *const VRF_UTIL = "optim/SEQBDD/VRF_UTIL";

[[noreturn]] static void vrf_assert_failed(int line)
{
    // Flushing stdout first keeps earlier output ahead of the message when both streams go to the
    // same place.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", VRF_UTIL, line);
    std::fflush(stderr);
    std::abort();
}
// Unlike the standard assert, this stays active when NDEBUG is defined. The do/while wrapper makes
// it one statement, so it can stand in an unbraced if/else, and __LINE__ gives the line of the
// use.
#define VRF_ASSERT(cond) \
    do { \
        if (!(cond)) vrf_assert_failed(__LINE__); \
    } while (0)

void seqbdd_init()
{
    static const struct {
        const char *name;
        command_handler_t handler;
        int changes_network;
    } commands[] = {
        {"verify_fsm", com_verify_fsm, 1},
        {"extract_seq_dc", com_extract_seq_dc, 1},
    };
    for (const auto &c : commands) command_add(c.name, c.handler, c.changes_network);
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

int seq_set_range_method(seq_verify_options_t *options, const char *name)
{
    // A row binds a method's code to its four operations, so they cannot be mixed between methods.
    // A new method needs a row here, its name in the list of seq_verify_usage, and a wider bound
    // in the method test of seq_verify_networks.
    static const struct {
        const char *name;
        int code;
        range_init_fn init;
        range_image_fn image;
        range_free_fn free_data;
        range_check_fn check;
    } methods[] = {
        {"consistency", SEQ_METHOD_CONSISTENCY, range_consistency_init, range_consistency_image,
         range_consistency_free, range_consistency_check},
        {"bull", SEQ_METHOD_BULL, range_bull_init, range_bull_image, range_bull_free, range_check_outputs},
        {"product", SEQ_METHOD_PRODUCT, range_product_init, range_product_image, range_product_free,
         range_check_outputs},
    };
    for (const auto &m : methods) {
        // The match is exact, so "prod" is refused. Without a match the options keep the method
        // they had.
        if (std::strcmp(m.name, name) != 0) continue;
        options->method = m.code;
        options->init = m.init;
        options->image = m.image;
        options->free_data = m.free_data;
        options->check_outputs = m.check;
        return 1;
    }
    return 0;
}

void seq_verify_usage(const char *name, const char *text)
{
    std::fprintf(korerr, "usage: %s [-o d] [-t s] [-v n] -m method %s\n", name, text);
    std::fprintf(korerr, "    [-o d]: depth of search for good variable ordering; d == 0 greedy\n");
    std::fprintf(korerr, "    [-t s]: time out after s seconds of cpu time\n");
    std::fprintf(korerr, "    [-v n]: verbosity level\n");
    std::fprintf(korerr, "    method is one of: ");
    for (const char *m : {"consistency", "bull", "product"}) std::fprintf(korerr, "%s ", m);
    std::fprintf(korerr, "\n");
}

// A whole decimal number within [low, high].
static int parse_number(const char *text, long low, long high, int *out)
{
    // The empty string needs its own test: strtol would consume nothing and leave end on the
    // terminating zero, so "" would pass as 0.
    if (text == nullptr || *text == 0) return 0;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // "10" leaves end on the terminator and is accepted, while "10s" leaves it on the 's' and is
    // refused. errno catches values that overflow long, which the range test alone would miss
    // where long is no wider than int. On refusal *out keeps its old value.
    if (errno != 0 || *end != 0 || v < low || v > high) return 0;
    *out = (int)v;
    return 1;
}

network_t *run_read_command(const char *word, const char *file)
{
    // The command run here may scan its own options and move the shared scanner state. Callers
    // still need the index: com_verify_fsm counts and reads its file argument through
    // command_optind after an order file may have been read.
    int saved_index = command_optind;
    const char *saved_arg = command_optarg;
    network_t *network = network_alloc();
    // The words go to the interpreter as they are: a file name is never
    // split into further words or commands.
    int argc = 2;
    // The array and both strings are made on the heap because alias_expand gets their addresses
    // and may change them. What is freed below is therefore argc and argv as they stand after the
    // expansion.
    char **argv = static_cast<char **>(zalloc(sizeof(char *) * 2));
    argv[0] = dup_string(word);
    argv[1] = dup_string(file);
    int status = 1;
    if (alias_expand(&argc, &argv) == 0) status = command_dispatch(&network, argc, argv);
    command_free_words(argc, argv);
    command_optind = saved_index;
    command_optarg = saved_arg;
    if (status != 0) {
        // The handler works through the address of network, so a failed command may have left a
        // partly filled one. It is dropped here and the caller gets null.
        network_free(network);
        return nullptr;
    }
    return network;
}

int seq_verify_parse_options(seq_verify_options_t *options, int argc, char **argv)
{
    options->timeout = 0;
    // These two defaults do not suit extraction. com_extract_seq_dc overwrites both after parsing,
    // and has to do so after it, since parsing would set them back.
    options->keep_network = 1;
    options->iteration_limit = 1;
    seq_set_range_method(options, "product");
    options->verbosity = 0;
    options->ordering_depth = 2;
    options->order_file_given = 0;
    options->order_file = nullptr;
    options->order_network = nullptr;
    options->last_time = clock_msec();
    options->total_time = 0;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "i:m:o:O:t:v:")) != -1) {
        switch (c) {
        case 'i':
            if (!parse_number(command_optarg, 0, SEQ_MAX_ITERATIONS, &options->iteration_limit)) return 1;
            break;
        case 'm':
            if (!seq_set_range_method(options, command_optarg)) return 1;
            break;
        case 'o':
            if (!parse_number(command_optarg, INT_MIN, INT_MAX, &options->ordering_depth)) return 1;
            break;
        case 'O':
            options->order_file_given = 1;
            // A repeated -O replaces the earlier file name, so the last one counts and the earlier
            // string is freed.
            std::free(options->order_file);
            options->order_file = dup_string(command_optarg);
            break;
        case 't':
            if (!parse_number(command_optarg, 0, SEQ_MAX_TIMEOUT, &options->timeout)) return 1;
            break;
        case 'v':
            if (!parse_number(command_optarg, INT_MIN, INT_MAX, &options->verbosity)) return 1;
            break;
        default: return 1;
        }
    }
    // The order file is read once the scan is over, so a bad option later in the line is refused
    // before any file is opened. The name is not needed after the read, and the network it gave
    // stays in the options until options_free.
    if (options->order_file_given) {
        options->order_network = run_read_command("read_eqn", options->order_file);
        std::free(options->order_file);
        options->order_file = nullptr;
        if (options->order_network == nullptr) return 1;
    }
    return 0;
}

// Failing paths need this too: a bad option after -O leaves order_file allocated, and a wrong
// number of words after a good -O leaves order_network loaded. Setting both pointers to null makes
// the record hold nothing stale.
static void options_free(seq_verify_options_t *options)
{
    std::free(options->order_file);
    options->order_file = nullptr;
    network_free(options->order_network);
    options->order_network = nullptr;
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

void seq_report_time(seq_verify_options_t *options, const char *text)
{
    if (options->verbosity <= 0) return;
    long now = clock_msec();
    // Elapsed time runs from the previous report, or from option parsing for the first one. The
    // figure therefore covers the work before this call, not the step named by text. An interval
    // of 1500 ms prints as 1.5.
    long elapsed = now - options->last_time;
    options->last_time = now;
    options->total_time += elapsed;
    std::fprintf(korout, "*** [elapsed(%2.1f),total(%2.1f)] ***\n", elapsed * 0.001, options->total_time * 0.001);
    if (text != nullptr) std::fprintf(korout, "%s...\n", text);
}

// The variables of the order table by index.
static std::vector<node_t *> order_by_index(hash_table_t *order)
{
    // Position in the result is the BDD variable index: a table of a -> 1 and b -> 0 gives b, a.
    // Indices outside the table's size are skipped, and an index no node has leaves a null that
    // callers must test for.
    std::vector<node_t *> nodes(hash_table_count(order), nullptr);
    hash_gen_t *gen = hash_table_gen_start_ordered(order);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(gen, &key, &value)) {
        int index = (int)reinterpret_cast<intptr_t>(value);
        if (index >= 0 && index < (int)nodes.size()) nodes[index] = static_cast<node_t *>(key);
    }
    hash_table_gen_free(gen);
    return nodes;
}

// Prints a row of names in variable order and below it one character per variable. A cube of 1, 0,
// 2 gives "10-", where '-' means the variable may take either value. Variables past the end of the
// cube also print as '-'.
static void seq_print_minterm(array_t *cube, hash_table_t *order)
{
    std::vector<node_t *> nodes = order_by_index(order);
    for (node_t *n : nodes) std::fprintf(korout, "%s ", n != nullptr ? n->name : "");
    std::fprintf(korout, "\n");
    for (size_t i = 0; i < nodes.size(); i++) {
        int v = (int)i < array_n(cube) ? array_fetch(int, cube, (int)i) : 2;
        std::fprintf(korout, "%c", "01-"[v >= 0 && v <= 2 ? v : 2]);
    }
    std::fprintf(korout, "\n");
}

void seq_report_failing_minterm(bdd_t *states, bdd_t *equivalence, hash_table_t *order)
{
    // The phases 1 and 0 take states as it is and equivalence complemented, leaving the states in
    // which the machines disagree. The caller must know that such a state exists, because an empty
    // set has no cube to show and stops the program at the assertion.
    bdd_t *s = bdd_and(states, equivalence, 1, 0);
    VRF_ASSERT(!bdd_is_tautology(s, 0));
    array_t *cube = nullptr;
    bdd_gen_t *gen = bdd_first_cube(s, &cube);
    std::fprintf(korout, "\nWARNING: verification failed\nfailing minterm ->\n");
    seq_print_minterm(cube, order);
    bdd_gen_free(gen);
    bdd_release(s);
}

// ---------------------------------------------------------------------------
// The traversal
// ---------------------------------------------------------------------------

// from := the part of from outside reached (any small function equal to it
// there), reached := reached OR from.
static void seq_frontier_step(bdd_t **from, bdd_t **reached)
{
    // The complement serves as the care set of the cofactor and must not be empty. The traversal
    // ensures this by leaving its loop when from lies within reached.
    bdd_t *outside = bdd_not(*reached);
    bdd_t *fresh = bdd_cofactor(*from, outside);
    bdd_release(outside);
    // The union takes the exact from, not the cofactor, which may also contain states already in
    // reached. Such extras do no harm in the next image, since successors of reached states are
    // reachable anyway, but both old handles must live until this line is done.
    bdd_t *grown = bdd_or(*reached, *from, 1, 1);
    bdd_release(*reached);
    bdd_release(*from);
    *reached = grown;
    *from = fresh;
}

// A network about to be freed must leave the manager's list of networks
// holding its BDDs, or ending the manager would walk a freed network.
static void forget_network(bdd_manager_t *m, network_t *network)
{
    ntbdd_free_network_bdds(m, network);
    ntbdd_manager_data_t *d = static_cast<ntbdd_manager_data_t *>(m->user_data);
    if (d == nullptr) return;
    void *key = network;
    hash_table_delete(d->networks, &key);
    // The last pointer is a second reference to a network beside the table, and would dangle after
    // the network is freed.
    if (d->last == network) d->last = nullptr;
}

static network_t *unreachable_states_network(bdd_t *reached, range_data_t *data, seq_network_info_t *info)
{
    // The names come from nodes of the traversed network, so this must run before that network is
    // freed.
    std::vector<node_t *> nodes = order_by_index(info->order);
    // The name list must cover the larger of the two counts, so that a BDD variable without a node
    // in the order table still has an entry, which is null.
    int count = data->manager->var_count > (int)nodes.size() ? data->manager->var_count : (int)nodes.size();
    array_t *names = array_new(sizeof(char *), count > 0 ? count : 1);
    for (int i = 0; i < count; i++)
        array_insert_last(char *, names, i < (int)nodes.size() && nodes[i] != nullptr ? nodes[i]->name : nullptr);
    bdd_t *unreached = bdd_not(reached);
    network_t *dc = bdd_to_network(unreached, names);
    bdd_release(unreached);
    array_release(names);
    std::vector<node_t *> internal;
    list_gen_t *gen;
    node_t *node;
    foreach_node(dc, gen, node)
    {
        // The new network outlives the manager of this traversal, so its nodes must not keep a BDD
        // handle.
        node->bdd = nullptr;
        if (node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT) internal.push_back(node);
    }
    // Internal nodes are gathered first so that renaming does not happen during the walk over the
    // node list. A node n3 becomes dcn3, unless that name is taken, in which case it keeps its own
    // and names stay unique.
    for (node_t *n : internal) {
        std::string name = std::string("dc") + n->name;
        if (network_find_node(dc, name.c_str()) == nullptr) network_change_name(dc, n, dup_string(name.c_str()));
    }
    eliminate_by_value(dc, 0, 10000);
    return dc;
}

// Take a machine starting in 00 that goes to 01 and back. Pass one puts 00 in reached and images
// to 01, pass two adds 01 and images back to 00, and pass three finds nothing new and stops. That
// reports depth 2 and 2 states, so depth counts the images computed, including the last one that
// brought nothing new.
int seq_reachability(network_t **holder, seq_verify_options_t *options)
{
    seq_network_info_t *info = options->network_info;
    range_data_t *data = options->init(*holder, options);
    bdd_manager_t *m = data->manager;
    bdd_t *from = bdd_dup(data->init_states);
    bdd_t *reached = bdd_zero(m);
    int depth = 0;
    int result = 0;
    for (;;) {
        // Checking comes before merging, so on a product machine reached holds just states whose
        // outputs have been found to agree. A return of 0 from the check means a disagreement.
        if (options->product_machine && !options->check_outputs(from, data, options)) {
            result = 1;
            break;
        }
        if (bdd_leq(from, reached, 1, 1)) break;
        // The limit applies to a single machine. A product machine runs until it fails, reaches a
        // fixed point or has reached all states.
        if (!options->product_machine && depth >= options->iteration_limit) break;
        seq_frontier_step(&from, &reached);
        // With every state reached, and checked before it was merged, another image could add
        // nothing.
        if (options->product_machine && bdd_is_tautology(reached, 1)) break;
        // The merge released the previous handle, so the borrowed copy in the record has to be
        // renewed on each pass before the image is taken.
        data->reached = reached;
        bdd_t *next = options->image(from, data, options);
        bdd_release(from);
        from = next;
        if (options->verbosity > 0) {
            std::fprintf(korout, ".");
            std::fflush(korout);
        }
        depth++;
    }
    network_t *replacement = nullptr;
    if (!options->product_machine) {
        std::fprintf(korout, "\n");
        std::fprintf(korout, "number of latches = %d     depth = %d     states visited = %2.0f\n",
                     list_length((*holder)->latches), depth,
                     bdd_count_minterms(reached, data->present_state_vars));
        // This needs reached, the manager and the old network all still alive, so it comes before
        // the releases below.
        if (!options->keep_network) replacement = unreachable_states_network(reached, data, info);
    }
    bdd_release(from);
    bdd_release(reached);
    data->reached = nullptr;
    // The order matters here: detaching the network uses the manager, so it precedes free_data,
    // and the network itself is freed last. Without a replacement the holder's network stays with
    // the caller untouched by this step.
    if (replacement != nullptr) forget_network(m, *holder);
    options->free_data(data, options);
    if (replacement != nullptr) {
        network_free(*holder);
        *holder = replacement;
    }
    return result;
}

// ---------------------------------------------------------------------------
// The two machines, the unreachable states
// ---------------------------------------------------------------------------

static int count_real_inputs(network_t *network)
{
    int n = 0;
    list_gen_t *gen;
    node_t *pi;
    foreach_primary_input(network, gen, pi) n += network_is_real_pi(network, pi);
    return n;
}

static int count_real_outputs(network_t *network)
{
    int n = 0;
    list_gen_t *gen;
    node_t *po;
    foreach_primary_output(network, gen, po) n += network_is_real_po(network, po);
    return n;
}

// The first argument is used as a printf format, so pass literals. The count messages have no %s,
// and their extra "" is ignored by fprintf. The returned 1 serves directly as the "not equal"
// result.
static int machines_differ(const char *why, const char *name)
{
    std::fprintf(korerr, why, name);
    std::fprintf(korerr, "Finite state machines are not equal.\n");
    return 1;
}

int seq_verify_networks(network_t *network1, network_t *network2, seq_verify_options_t *options)
{
    options->product_machine = 1;
    list_gen_t *gen;
    node_t *node;
    // A name that the second machine gives to some other kind of node could
    // not be joined in the product: it counts as missing.
    foreach_primary_input(network1, gen, node)
    {
        if (!network_is_real_pi(network1, node)) continue;
        node_t *other = network_find_node(network2, node->name);
        if (other != nullptr && network_is_real_pi(network2, other)) continue;
        // The walk is left early, so its generator must be ended by hand before returning.
        list_gen_finish(gen);
        return machines_differ("input %s appears in network1 but not network2.\n", node->name);
    }
    // The loop above shows that the inputs of the first machine are among those of the second.
    // Equal counts then make the two sets the same: {a, b} against {a, b, c} passes the loop but
    // fails here with 2 against 3. The outputs below are compared in the same way.
    if (count_real_inputs(network1) != count_real_inputs(network2))
        return machines_differ("The number of inputs in the networks are not equal.\n", "");
    foreach_primary_output(network1, gen, node)
    {
        if (!network_is_real_po(network1, node)) continue;
        node_t *other = network_find_node(network2, node->name);
        if (other != nullptr && network_is_real_po(network2, other)) continue;
        list_gen_finish(gen);
        return machines_differ("output %s appears in network1 but not network2.\n", node->name);
    }
    if (count_real_outputs(network1) != count_real_outputs(network2))
        return machines_differ("The number of outputs in the networks are not equal.\n", "");
    if (options->method < 0 || options->method > 2)
        node_fatal_error(VRF_UTIL, __LINE__, "unregistered range computation method");

    seq_network_info_t *info = seq_network_info_new();
    options->network_info = info;
    // Both flags must be set before seq_product_network, which receives them through the options.
    // Consistency checks agreement on one combined output, and the other methods on an XNOR per
    // output.
    info->product_machine = 1;
    info->single_equiv_output = options->method == SEQ_METHOD_CONSISTENCY;
    seq_product_network(network1, network2, options);
    // Without an initial state node, or with an order file lacking a variable, no traversal is run
    // and the result stays 1.
    int result = 1;
    if (info->initial_state_output != nullptr && !info->order_failed) {
        // The product was built from both machines and is traversed in network2, so the second
        // network is altered by this call. The holder is not replaced, because the product path of
        // the traversal makes no replacement, and the caller still owns both networks.
        network_t *holder = network2;
        result = seq_reachability(&holder, options);
        if (result == 0) std::fprintf(korerr, "The finite state machines have the same sequential behavior.\n");
    }
    seq_network_info_free(info);
    options->network_info = nullptr;
    return result;
}

// A null result leaves the given network with the caller. Otherwise, with keep_network 0, the
// traversal has already freed it and the result is a new network the caller owns.
network_t *seq_unreachable_states(network_t *network, seq_verify_options_t *options)
{
    options->product_machine = 0;
    seq_network_info_t *info = seq_network_info_new();
    options->network_info = info;
    seq_network_info(network, options);
    network_t *result = nullptr;
    if (info->initial_state_output != nullptr && !info->order_failed) {
        network_t *holder = network;
        seq_reachability(&holder, options);
        result = holder;
    }
    seq_network_info_free(info);
    options->network_info = nullptr;
    return result;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int com_verify_fsm(network_t **network, int argc, char **argv)
{
    if (*network == nullptr) return 1;
    seq_verify_options_t options{};
    options.product_machine = 1;
    if (seq_verify_parse_options(&options, argc, argv) != 0 || argc - command_optind != 1) {
        seq_verify_usage("_verify_fsm", "network2.blif");
        options_free(&options);
        return 1;
    }
    network_t *second = run_read_command("read_blif", argv[command_optind]);
    if (second == nullptr) {
        options_free(&options);
        return 1;
    }
    if (options.timeout > 0) {
        // A positive -t ends the command with status 1 instead of running it without the limit. A
        // value of 0, also the default, means no timeout was asked for.
        std::fprintf(korout, "timeout not supported under DOS\n");
        network_free(second);
        options_free(&options);
        return 1;
    }
    int result = seq_verify_networks(*network, second, &options);
    network_free(second);
    options_free(&options);
    return result;
}

int com_extract_seq_dc(network_t **network, int argc, char **argv)
{
    seq_verify_options_t options{};
    if (seq_verify_parse_options(&options, argc, argv) != 0 || argc - command_optind != 0) {
        seq_verify_usage("_extract_seq_dc", "");
        options_free(&options);
        return 1;
    }
    options.keep_network = 0;
    // Extraction has to reach the fixed point, since stopping early would report states not yet
    // visited as unreachable. This overrides any -i given.
    options.iteration_limit = SEQ_MAX_ITERATIONS;
    network_t *current = *network;
    // A network with no logic or no latches has no states to explore, so the command succeeds and
    // leaves its don't cares as they were.
    if (current == nullptr || network_num_internal(current) == 0 || list_length(current->latches) == 0) {
        options_free(&options);
        return 0;
    }
    if (options.timeout >= 1) {
        std::fprintf(korout, "timeout not supported under DOS\n");
        options_free(&options);
        return 1;
    }
    // The buffer is emptied so that the text printed after a failure comes from this run.
    error_buffer_reset();
    // The analysis adds nodes to the network it works on and the traversal frees it on success, so
    // it gets a duplicate. The user's network changes only at the end, when dc_network is
    // replaced.
    network_t *copy = network_dup(current);
    network_t *dc = seq_unreachable_states(copy, &options);
    options_free(&options);
    if (dc == nullptr) {
        const char *text = error_buffer_text();
        std::fprintf(korerr, "%s", text != nullptr ? text : "");
        // On failure the copy was not consumed and has to be freed here. On the success path it is
        // already gone and must not be touched.
        network_free(copy);
        return 1;
    }

    // One output per output of the network, each the unreachable states.
    node_t *old_output = network_get_po(dc, 0);
    // The function is fetched through the fanin of the one output before new outputs are added,
    // and the old output is deleted after the loop, once the new nodes refer to the function
    // directly.
    node_t *unreachable = node_get_fanin(old_output, 0);
    list_gen_t *gen;
    node_t *po;
    foreach_primary_output(current, gen, po)
    {
        node_t *copy_node = node_literal(unreachable, 1);
        // Inputs of dc carry the names of the machine's variables, so an output name may already
        // be in use there. In that case the new node keeps the name it was made with.
        if (network_find_node(dc, po->name) == nullptr) copy_node->name = dup_string(po->name);
        network_add_node(dc, copy_node);
        network_add_primary_output(dc, copy_node);
    }
    network_delete_node(dc, old_output);
    network_sweep(dc);
    // A network named fsm gives "fsm.dc", and one without a name gives ".dc".
    std::string name = std::string(network_name(current) != nullptr ? network_name(current) : "") + ".dc";
    network_set_name(dc, name.c_str());
    // The network owns its don't-care network, so the previous one is freed before the pointer is
    // overwritten. Running the command again thus replaces earlier don't cares and does not merge
    // with them.
    network_free(current->dc_network);
    current->dc_network = dc;
    return 0;
}
