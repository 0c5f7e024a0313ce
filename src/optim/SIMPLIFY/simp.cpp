// The simplify and _simp commands, the package's start-up, the per-node
// records kept through node daemons, and the step that minimises one node
// against its local don't care and keeps the result when it is better.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report/progress.h"
#include "optim/COMMAND/command.h"
#include "optim/MINIMIZE/minimize.h"
#include "optim/SIMPLIFY/simplify.h"
#include "optim/FACTOR/factor.h"

static const char *const SIMP = "optim/SIMPLIFY/SIMP";

int simp_fanin_level = 1;
int simp_fanout_level = 0;
int simp_trace = 0;
int simp_debug = 0;
void (*simp_progress_advance)(int amount) = progress_advance;

void simp_reset_state()
{
    simp_sdc_cache_clear();
    simp_change_log_start();
    minimize_memo_clear();
    simp_fanin_level = 1;
    simp_fanout_level = 0;
    simp_trace = 0;
    simp_debug = 0;
}

// ---------------------------------------------------------------------------
// Per-node records
// ---------------------------------------------------------------------------

static void info_reset(simp_node_info_t *info)
{
    info->method = SIM_METHOD_UNKNOWN;
    info->accept = SIM_ACCEPT_UNKNOWN;
    info->dctype = SIM_DCTYPE_UNKNOWN;
}

simp_node_info_t *simp_node_info(node_t *node) { return static_cast<simp_node_info_t *>(node->simp_info); }

void simp_alloc_daemon(node_t *node, node_t *)
{
    simp_node_info_t *info = zalloc_n<simp_node_info_t>(1);
    info_reset(info);
    node->simp_info = info;
}

void simp_free_daemon(node_t *node, node_t *)
{
    simp_note_node_change(node, true);
    free_if_set(node->simp_info);
    node->simp_info = nullptr;
}

// A node's record is made when simplification first stores its settings:
// a node without one reads as unknown settings, so the many nodes that are
// never simplified (every node a reader makes, most of them swept) cost no
// allocation of their own.
void simp_dup_daemon(node_t *old_node, node_t *new_node)
{
    simp_node_info_t *from = simp_node_info(old_node);
    simp_node_info_t *to = simp_node_info(new_node);
    if (from == nullptr) {
        if (to != nullptr)
            info_reset(to);
        return;
    }
    if (to == nullptr) {
        simp_alloc_daemon(new_node, nullptr);
        to = simp_node_info(new_node);
    }
    *to = *from;
}

void simp_invalidate_daemon(node_t *node, node_t *)
{
    simp_note_node_change(node, false);
    if (simp_node_info_t *info = simp_node_info(node)) info_reset(info);
}

static void info_store(node_t *node, int method, int accept, int dctype)
{
    simp_node_info_t *info = simp_node_info(node);
    if (info == nullptr) {
        simp_alloc_daemon(node, nullptr);
        info = simp_node_info(node);
    }
    info->method = method;
    info->accept = accept;
    info->dctype = dctype;
}

void simplify_init()
{
    simp_trace = 0;
    simp_debug = 0;
    // Program-wide settings tests may have changed go back to their own.
    simp_progress_advance = progress_advance;
    full_simp_bdd_limit = FULL_SIMP_BDD_LIMIT;
    full_simp_care_limit = FULL_SIMP_BDD_LIMIT;
    full_simp_odc_limit = FULL_SIMP_ODC_BDD_LIMIT;
    node_register_daemon(DAEMON_FREE, simp_free_daemon);
    node_register_daemon(DAEMON_DUP, simp_dup_daemon);
    node_register_daemon(DAEMON_INVALID, simp_invalidate_daemon);
    command_add("simplify", com_simplify, 1);
    command_add("_simp", com_simp, 1);
    command_add("full_simplify", com_full_simplify, 0);
}

// ---------------------------------------------------------------------------
// Acceptance and the per-node step
// ---------------------------------------------------------------------------

static int measure(node_t *node, int accept)
{
    switch (accept) {
    case SIM_ACCEPT_FCT_LITS:
    case SIM_ACCEPT_ALWAYS: return factor_num_literal(node);
    case SIM_ACCEPT_CUBES: return node_num_cube(node);
    case SIM_ACCEPT_SOP_LITS: return node_num_literal(node);
    default:
        std::fflush(stdout);
        std::fprintf(stderr, "Fatal error: file %s, line %d\n%s\n", SIMP, 161, "Error: unknown acceptance criteria.");
        std::fflush(stderr);
        std::exit(-1);
    }
}

// The candidate has the node's fanins in the same order and the same cubes,
// literal for literal, in the same order (the cube flags and sort keys
// aside): both measure the same.
static bool same_cover_text(const node_t *node, const node_t *candidate)
{
    if (node->nin != candidate->nin || node->F == nullptr || candidate->F == nullptr) return false;
    for (int i = 0; i < node->nin; i++)
        if (node->fanin[i] != candidate->fanin[i]) return false;
    const cover_t *F = node->F, *G = candidate->F;
    if (F->count != G->count || F->sf_size != G->sf_size || F->words_per_set != G->words_per_set) return false;
    for (int k = 0; k < F->count; k++) {
        const set_word_t *p = sf_set(F, k), *q = sf_set(G, k);
        if ((p[0] & SET_WORD_COUNT_MASK) != (q[0] & SET_WORD_COUNT_MASK)) return false;
        for (int w = 1; w < F->words_per_set; w++)
            if (p[w] != q[w]) return false;
    }
    return true;
}

// Pins of a node in its minimum base that some cube holds a literal of.
static int used_pin_count(node_t *node)
{
    if (node->F == nullptr || node->nin == 0) return 0;
    int used = 0;
    for (int i = 0; i < node->nin; i++)
        for (int k = 0; k < node->F->count; k++)
            if (node_get_literal(sf_set(node->F, k), i) != NODE_LIT_ABSENT) {
                used++;
                break;
            }
    return used;
}

// The candidate's factored literal count, or a stand-in that decides the
// same against old_measure: a factored form has no more literals than the
// cover it comes from and at least one of each fanin it uses, so where
// either bound settles the comparison the candidate is not factored. It is
// brought to its minimum base as factoring would bring it.
static int candidate_fct_lits(node_t *candidate, int old_measure)
{
    if (candidate->type == PRIMARY_INPUT || candidate->type == PRIMARY_OUTPUT || candidate->F == nullptr)
        return measure(candidate, SIM_ACCEPT_FCT_LITS);
    node_force_minimum_base(candidate);
    int upper = node_num_literal(candidate);
    if (upper < old_measure) return upper;
    if (used_pin_count(candidate) >= old_measure) return old_measure;
    return measure(candidate, SIM_ACCEPT_FCT_LITS);
}

void simp_accept(node_t *node, node_t *candidate, int accept)
{
    int old_measure = measure(node, accept);
    // Most candidates are the node's own cover given back: factoring such a
    // copy again was a large share of simplify's time.
    int new_measure;
    if (accept != SIM_ACCEPT_ALWAYS && same_cover_text(node, candidate))
        new_measure = old_measure;
    else if (accept == SIM_ACCEPT_FCT_LITS && !simp_trace)
        new_measure = candidate_fct_lits(candidate, old_measure);
    else
        new_measure = measure(candidate, accept);
    if (accept == SIM_ACCEPT_ALWAYS || new_measure < old_measure) {
        if (simp_trace) {
            std::fprintf(command_output_stream, "simplified ");
            std::fprintf(command_output_stream, "(%d)\n", new_measure);
            std::fflush(command_output_stream);
        }
        node_replace(node, candidate);
    } else {
        if (simp_trace) {
            std::fprintf(command_output_stream, "not simplified\n");
            std::fflush(command_output_stream);
        }
        node_release(candidate);
    }
}

static void trace_counts(const char *label, node_t *dc)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s=(%d,%d,%d)", label, dc->nin, node_num_cube(dc), node_num_literal(dc));
    std::fprintf(command_output_stream, "%-24s", text);
    std::fflush(command_output_stream);
}

void simp_node(node_t *node, int method, int dctype, int accept, int filter, hash_table_t *level_table)
{
    FILE *out = command_output_stream;
    if (simp_trace) {
        std::fprintf(out, "%-6s ", node_display_name(node));
        std::fprintf(out, "(%3d): ", factor_num_literal(node));
        std::fflush(out);
    }
    // A single cube no support don't care can shorten stays as it is; the
    // minimiser's run would only leave its settings behind. The support
    // candidates that tell are those of the don't care.
    node_t *dc = nullptr;
    if (!simp_trace && !simp_debug && dctype == SIM_DCTYPE_SUB_FANIN && accept != SIM_ACCEPT_ALWAYS &&
        (method == SIM_METHOD_NOCOMP || method == SIM_METHOD_SNOCOMP)) {
        dc = dc_support_unless_unshortenable(node, filter == SIM_FILTER_EXACT);
        if (dc == nullptr) {
            minimize_no_offset_single_cube_kept(method == SIM_METHOD_NOCOMP ? MINIMIZE_NOCOMP : MINIMIZE_SNOCOMP);
            info_store(node, method, accept, dctype);
            return;
        }
    }
    if (dc == nullptr) {
        switch (dctype) {
        case SIM_DCTYPE_NONE: dc = node_constant(0); break;
        case SIM_DCTYPE_FANIN: dc = dc_fanin(node, simp_fanin_level, simp_fanout_level); break;
        case SIM_DCTYPE_FANOUT: dc = dc_fanout(node); break;
        case SIM_DCTYPE_INOUT: dc = dc_inout(node, simp_fanin_level, simp_fanout_level); break;
        case SIM_DCTYPE_ALL: dc = dc_all(node); break;
        case SIM_DCTYPE_SUB_FANIN: dc = dc_support(node); break;
        case SIM_DCTYPE_LEVEL: dc = dc_level(node, level_table); break;
        default: node_fatal_error(SIMP, 56, "Error: unknown dctype");
        }
    }
    if (simp_trace) trace_counts("DCb", dc);
    if (simp_debug) {
        std::fprintf(out, "DC(%s) = ", node_display_name(node));
        node_print_sop(out, dc);
        std::fprintf(out, "\n");
        std::fflush(out);
    }
    dc = dc_filter(node, dc, filter);
    if (simp_trace) trace_counts("DCa", dc);
    if (simp_debug) {
        std::fprintf(out, "simp_dc_filtered(%s) = ", node_display_name(node));
        node_print_sop(out, dc);
        std::fprintf(out, "\n");
        std::fflush(out);
    }
    if (method < SIM_METHOD_SIMPCOMP || method > SIM_METHOD_SNOCOMP)
        node_fatal_error(SIMP, 115, "Error: unknown simplication method");
    node_t *candidate = node_simplify(node, dc, method + 1);
    node_release(dc);
    simp_accept(node, candidate, accept);
    info_store(node, method, accept, dctype);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int parse_fanin_depths(const char *text, int *fanin_depth, int *fanout_depth)
{
    if (text == nullptr || text[0] == '\0' || std::strchr(text, ' ') != nullptr) return 0;
    const char *colon = std::strchr(text, ':');
    if (colon != text) *fanin_depth = std::atoi(text);
    if (colon != nullptr && colon[1] != '\0') *fanout_depth = std::atoi(colon + 1);
    return 1;
}

int simp_method_from_name(const char *name)
{
    if (std::strcmp(name, "nocomp") == 0)
        return SIM_METHOD_NOCOMP;
    if (std::strcmp(name, "snocomp") == 0)
        return SIM_METHOD_SNOCOMP;
    if (std::strcmp(name, "dcsimp") == 0)
        return SIM_METHOD_DCSIMP;
    return -1;
}

static void simplify_usage(const char *name)
{
    FILE *fp = command_error_stream;
    std::fprintf(fp, "usage: %s [-d]", name);
    std::fprintf(fp, "[-i <num>[:<num>]] [-m method] [-f filter] ");
    std::fprintf(fp, "[node-list]\n");
    std::fprintf(fp, "    -d\tNo don't care set ");
    std::fprintf(fp, "  -l restricted don't care to preserve the level");
    std::fprintf(fp, "(default is a subset of the fanin don't cares)\n");
    std::fprintf(fp, "    -i <num>[:<num>]\tGenerate fanin don't-care");
    std::fprintf(fp, " for nodes specified in cone\n");
    std::fprintf(fp, "    -m snocomp\tSingle pass minimizer (default)\n");
    std::fprintf(fp, "    -m nocomp\tMultiple pass minimizer\n");
    std::fprintf(fp, "    -m dcsimp\tAnother single pass minimizer\n");
    std::fprintf(fp, "    -f exact\tExact filter (default)\n");
    std::fprintf(fp, "    -f disj_sup\tDisjoint support filter\n");
}

// A node with its factored literal count, counted once: the sort compares
// each node many times, and each count walked the node's whole tree.
struct counted_node_t {
    node_t *node;
    int lits;
};

static int compare_counted_desc(const void *a, const void *b)
{
    int la = static_cast<const counted_node_t *>(a)->lits;
    int lb = static_cast<const counted_node_t *>(b)->lits;
    return (la < lb) - (la > lb);
}

// The nodes by factored literal count, most first; nodes of equal count
// stay in the order the sort leaves them in when it compares the nodes
// themselves, since it decides by the comparisons alone.
static void sort_by_fct_lits_desc(array_t *nodes)
{
    int n = array_n(nodes);
    if (n < 2) return;
    std::vector<counted_node_t> counted((size_t)n);
    for (int j = 0; j < n; j++) {
        node_t *node = array_fetch(node_t *, nodes, j);
        counted[(size_t)j] = {node, factor_num_literal(node)};
    }
    sort_records(counted.data(), n, (int)sizeof(counted_node_t), compare_counted_desc);
    for (int j = 0; j < n; j++) array_insert(node_t *, nodes, j, counted[(size_t)j].node);
}

int com_simplify(network_t **network, int argc, char **argv)
{
    int dctype = SIM_DCTYPE_SUB_FANIN, method = SIM_METHOD_SNOCOMP, filter = SIM_FILTER_EXACT;
    command_getopt_reset();
    simp_reset_state();
    int c;
    while ((c = command_getopt(argc, argv, "m:i:f:tdl")) != -1) {
        switch (c) {
        case 'd': dctype = SIM_DCTYPE_NONE; break;
        case 'l': dctype = SIM_DCTYPE_LEVEL; break;
        case 'i':
            if (!parse_fanin_depths(command_optarg, &simp_fanin_level, &simp_fanout_level)) {
                simplify_usage(argv[0]);
                return 1;
            }
            dctype = SIM_DCTYPE_FANIN;
            break;
        case 'm':
            method = simp_method_from_name(command_optarg);
            if (method < 0) {
                simplify_usage(argv[0]);
                return 1;
            }
            break;
        case 'f':
            if (std::strcmp(command_optarg, "exact") == 0)
                filter = SIM_FILTER_EXACT;
            else if (std::strcmp(command_optarg, "disj_sup") == 0)
                filter = SIM_FILTER_DISJ_SUPPORT;
            else {
                simplify_usage(argv[0]);
                return 1;
            }
            break;
        case 't': simp_trace = 1; break;
        default: simplify_usage(argv[0]); return 1;
        }
    }
    hash_table_t *levels = dctype == SIM_DCTYPE_LEVEL ? simp_level_table(*network) : nullptr;
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    sort_by_fct_lits_desc(nodes);
    int count = 0;
    for (int j = 0; j < array_n(nodes); j++)
        if (array_fetch(node_t *, nodes, j)->type == INTERNAL) count++;
    int divisor = count / 10 + 1;
    int step = progress_share / 10;
    int drawn = 0;
    for (int j = 0; j < array_n(nodes); j++) {
        node_t *node = array_fetch(node_t *, nodes, j);
        if (node->type != INTERNAL) continue;
        simp_node(node, method, dctype, SIM_ACCEPT_FCT_LITS, filter, levels);
        if (j > 0 && j % divisor == 0 && drawn < 10) {
            simp_progress_advance(step);
            drawn++;
        }
    }
    for (; drawn < 10; drawn++) simp_progress_advance(step);
    array_release(nodes);
    if (levels != nullptr) hash_table_free(levels);
    simp_sdc_cache_clear();
    minimize_memo_clear();
    progress_share = 0;
    return 0;
}

struct word_code_t {
    const char *word;
    int code;
};

static bool lookup_word(const word_code_t *table, const char *word, int *code)
{
    for (; table->word != nullptr; table++)
        if (std::strcmp(table->word, word) == 0) {
            *code = table->code;
            return true;
        }
    return false;
}

static const word_code_t accept_words[] = {{"fct_lits", SIM_ACCEPT_FCT_LITS},
                                           {"sop_lits", SIM_ACCEPT_SOP_LITS},
                                           {"cubes", SIM_ACCEPT_CUBES},
                                           {"always", SIM_ACCEPT_ALWAYS},
                                           {nullptr, 0}};
static const word_code_t dctype_words[] = {{"none", SIM_DCTYPE_NONE},     {"fanin", SIM_DCTYPE_FANIN},
                                           {"fanout", SIM_DCTYPE_FANOUT}, {"inout", SIM_DCTYPE_INOUT},
                                           {"support", SIM_DCTYPE_SUB_FANIN}, {"all", SIM_DCTYPE_ALL},
                                           {nullptr, 0}};
static const word_code_t method_words[] = {{"simpcomp", SIM_METHOD_SIMPCOMP}, {"heuristic", SIM_METHOD_ESPRESSO},
                                           {"exact", SIM_METHOD_EXACT},       {"min_lit", SIM_METHOD_EXACT_LITS},
                                           {"dcsimp", SIM_METHOD_DCSIMP},     {"nocomp", SIM_METHOD_NOCOMP},
                                           {"snocomp", SIM_METHOD_SNOCOMP},   {nullptr, 0}};
static const word_code_t filter_words[] = {{"exact", SIM_FILTER_EXACT}, {"disj_sup", SIM_FILTER_DISJ_SUPPORT},
                                           {"size", SIM_FILTER_SIZE},   {"fdist", SIM_FILTER_FDIST},
                                           {"sdist", SIM_FILTER_SDIST}, {"none", SIM_FILTER_NONE},
                                           {"all", SIM_FILTER_ALL},     {nullptr, 0}};

// A decimal depth: digits only, so that a stray word is refused rather than
// read as 0.
static bool parse_depth(const char *text, int *depth)
{
    if (text == nullptr || *text == '\0') return false;
    long v = 0;
    for (const char *p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > SIM_INFINITY) v = SIM_INFINITY;
    }
    *depth = (int)v;
    return true;
}

// A depth given on the command line widens the don't care to the fanin
// cone; the fanout kinds become their in-and-out forms.
static int adjust_for_depth(int dctype)
{
    if (dctype == SIM_DCTYPE_FANOUT) return SIM_DCTYPE_INOUT;
    if (dctype == SIM_DCTYPE_INOUT || dctype == SIM_DCTYPE_ALL) return dctype;
    return SIM_DCTYPE_FANIN;
}

int com_simp(network_t **network, int argc, char **argv)
{
    int dctype = SIM_DCTYPE_FANIN, method = SIM_METHOD_SNOCOMP, accept = SIM_ACCEPT_FCT_LITS,
        filter = SIM_FILTER_EXACT;
    command_getopt_reset();
    simp_reset_state();
    int c;
    while ((c = command_getopt(argc, argv, "a:d:m:i:o:f:Dt")) != -1) {
        bool ok = true;
        switch (c) {
        case 'a': ok = lookup_word(accept_words, command_optarg, &accept); break;
        case 'd': ok = lookup_word(dctype_words, command_optarg, &dctype); break;
        case 'm': ok = lookup_word(method_words, command_optarg, &method); break;
        case 'f': ok = lookup_word(filter_words, command_optarg, &filter); break;
        case 'i':
            ok = parse_depth(command_optarg, &simp_fanin_level);
            dctype = adjust_for_depth(dctype);
            break;
        case 'o':
            ok = parse_depth(command_optarg, &simp_fanout_level);
            dctype = adjust_for_depth(dctype);
            break;
        case 'D': simp_debug = 1; break;
        case 't': simp_trace = 1; break;
        default: ok = false; break;
        }
        if (!ok) {
            simplify_usage(argv[0]);
            return 1;
        }
    }
    array_t *nodes = get_node_list(*network, argc - command_optind + 1, argv + command_optind - 1);
    for (int j = 0; j < array_n(nodes); j++) {
        node_t *node = array_fetch(node_t *, nodes, j);
        if (node->type == INTERNAL) simp_node(node, method, dctype, accept, filter, nullptr);
    }
    array_release(nodes);
    simp_sdc_cache_clear();
    minimize_memo_clear();
    return 0;
}
