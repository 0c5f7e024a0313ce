// Cubes and covers: bit-vector sets, set families over the global cube
// layout, cube lists, containment, complement, tautology, irredundant cover
// and exact two-level minimisation.
#pragma once

#include <cstddef>
#include <cstdint>

struct sm_matrix_t;

// ---------------------------------------------------------------------------
// Sets
//
// A set is an array of 32-bit words: one header word, then n data words.
// Element j is bit (j & 31) of data word (j >> 5) + 1.
// Header: bits 0-9 word count, bits 10-15 flags, bits 16-31 sort key.
// ---------------------------------------------------------------------------

typedef uint32_t set_word_t;
typedef set_word_t *set_t;

enum : uint32_t {
    SET_WORD_COUNT_MASK = 0x3ffu,
    SET_RELESSENTIAL = 0x0400u,
    SET_COVERED = 0x0800u,
    SET_REDUNDANT = 0x1000u,
    SET_ACTIVE = 0x2000u,
    SET_NONESSENTIAL = 0x4000u,
    SET_PRIME = 0x8000u,
    SET_FLAG_MASK = 0xfc00u,
};

// Largest number of elements a set header can describe (1023 data words).
constexpr int SET_MAX_ELEMENTS = 1023 * 32;

// Data words needed for e elements (at least one).
inline int set_word_count(int e) { return e <= 32 ? 1 : ((e - 1) >> 5) + 1; }
// Data words of a set, from its header.
inline int set_words(const set_word_t *s) { return (int)(s[0] & SET_WORD_COUNT_MASK); }
inline bool set_has_flag(const set_word_t *s, uint32_t flag) { return (s[0] & flag) != 0; }
inline void set_flag_on(set_t s, uint32_t flag) { s[0] |= flag; }
inline void set_flag_off(set_t s, uint32_t flag) { s[0] &= ~flag; }
inline unsigned set_get_key(const set_word_t *s) { return s[0] >> 16; }
inline void set_put_key(set_t s, unsigned key) { s[0] = (s[0] & 0xffffu) | ((uint32_t)(key & 0xffffu) << 16); }
inline bool set_has_element(const set_word_t *s, int e) { return (s[(e >> 5) + 1] >> (e & 31)) & 1u; }
inline void set_insert_element(set_t s, int e) { s[(e >> 5) + 1] |= 1u << (e & 31); }
inline void set_remove_element(set_t s, int e) { s[(e >> 5) + 1] &= ~(1u << (e & 31)); }

// Index of the lowest element of a word, -1 for an empty word.
inline int bit_index(uint32_t word) { return word ? __builtin_ctz(word) : -1; }
int set_count(const set_word_t *s);
int set_count_common(const set_word_t *a, const set_word_t *b);
set_t set_zero(set_t s, int e);
set_t set_all(set_t s, int e);
set_t set_assign(set_t dest, const set_word_t *src);
set_t set_intersect(set_t result, const set_word_t *a, const set_word_t *b);
set_t set_unite(set_t result, const set_word_t *a, const set_word_t *b);
set_t set_minus(set_t result, const set_word_t *a, const set_word_t *b);
set_t set_sym_diff(set_t result, const set_word_t *a, const set_word_t *b);
set_t set_select(set_t result, const set_word_t *a, const set_word_t *b, const set_word_t *mask);
int set_intersect_nonempty(set_t result, const set_word_t *a, const set_word_t *b);
int set_is_empty(const set_word_t *s);
int set_is_equal(const set_word_t *a, const set_word_t *b);
int set_is_disjoint(const set_word_t *a, const set_word_t *b);
int set_is_subset(const set_word_t *a, const set_word_t *b);
void set_add_weight(const set_word_t *s, int *counts, int w);

// A new zero-filled set with room for e elements (header word count set),
// freed with set_free.
set_t set_new(int e);
// A new copy of a set (header included).
set_t set_save(const set_word_t *s);
void set_free(set_t s);

// ---------------------------------------------------------------------------
// Set families (a cover is a set family whose sets are cubes)
// ---------------------------------------------------------------------------

struct cover_t {
    int32_t words_per_set;  // words of one set including its header
    int32_t sf_size;        // elements of every set
    int32_t capacity;       // sets for which data has room
    int32_t count;          // sets held
    int32_t active_count;   // sets marked SET_ACTIVE (kept by their users)
    set_word_t *data;       // capacity x words_per_set words
    cover_t *next_free;     // link of the free list while released
};

// Set i of a family.
inline set_t sf_set(const cover_t *F, int i) { return F->data + (size_t)i * (size_t)F->words_per_set; }

// Iterate the sets of a family:  for (set_t p = sf_begin(F), e = sf_end(F); p < e; p = sf_next(F, p))
inline set_t sf_begin(const cover_t *F) { return F->data; }
inline set_t sf_end(const cover_t *F) { return F->data + (size_t)F->count * (size_t)F->words_per_set; }
inline set_t sf_next(const cover_t *F, set_t p) { return p + F->words_per_set; }

// Released records waiting for reuse by sf_create.
extern cover_t *sf_free_list;

cover_t *sf_create(int capacity, int sf_size);
void sf_release(cover_t *F);
// Frees every record on the free list (optimiser shut-down, tests).
void sf_release_free_list(void);
cover_t *sf_duplicate(const cover_t *F);
cover_t *sf_add_set(cover_t *F, const set_word_t *s);
cover_t *sf_join(const cover_t *A, const cover_t *B);
cover_t *sf_append(cover_t *A, cover_t *B);
cover_t *sf_activate_all(cover_t *F);
cover_t *sf_compact_active(cover_t *F);
set_t sf_union_all(const cover_t *F);
set_t sf_intersect_all(const cover_t *F);
// Arrays returned by the two count routines are freed with free().
int *sf_element_counts(const cover_t *F);
int *sf_weighted_counts(const cover_t *F, const set_word_t *mask);
cover_t *sf_add_elements(cover_t *F, int position, int k);
cover_t *sf_shift_elements(cover_t *F, int position, int k);
void sf_copy_element(cover_t *dest, int dest_element, const cover_t *src, int src_element);
cover_t *sf_compress(cover_t *F, const set_word_t *mask);

// ---------------------------------------------------------------------------
// Cube layout
// ---------------------------------------------------------------------------

struct cube_struct_t {
    int32_t size;             // parts of every cube
    int32_t num_vars;
    int32_t num_binary_vars;  // the first variables, two parts each
    int32_t *first_part;
    int32_t *last_part;
    int32_t *part_size;       // supplied and owned by the caller
    int32_t *first_word;
    int32_t *last_word;
    set_t binary_mask;
    set_t mv_mask;
    set_t *var_mask;
    set_t temp_sets[10];
    set_t full_set;
    set_t empty_set;
    uint32_t last_binary_word_mask;
    int32_t last_binary_word;  // -1 without binary variables
    int32_t *sparse;
    int32_t num_mv_vars;
    int32_t output_var;        // -1 without multiple-valued variables
};

struct cube_counts_t {
    int32_t *part_zeros;    // [size]
    int32_t *var_zeros;     // [num_vars]
    int32_t *active_parts;  // [num_vars]
    int32_t *is_unate;      // [num_vars]
    int32_t active_vars;
    int32_t unate_vars;
    int32_t split_var;
};

// The one current layout, and the counts of the last cube_list_count.
extern cube_struct_t cube;
extern cube_counts_t cube_counts;

struct cover_cost_t {
    int32_t cubes;
    int32_t in;
    int32_t out;
    int32_t mv;
    int32_t total;
};

void cube_struct_setup(void);
void cube_struct_free(void);

// Prints "minimizer: <text>" on stderr and exits with code 1.
[[noreturn]] void minimizer_fatal(const char *text);

// The parts of the binary variables of word w (1 to cube.last_binary_word)
// whose variable has exactly one of its two parts in k: both parts of each
// such pair.
inline uint32_t binary_single_pairs(const set_word_t *k, int w)
{
    uint32_t even = w < cube.last_binary_word ? 0x55555555u : cube.last_binary_word_mask;
    uint32_t d = (k[w] ^ (k[w] >> 1)) & even;
    return d | (d << 1);
}

// A new cube of the layout's size, empty.
inline set_t cube_new(void) { return set_new(cube.size); }

int cube_intersects(const set_word_t *a, const set_word_t *b);
int cube_distance_01(const set_word_t *a, const set_word_t *b);
int cube_distance(const set_word_t *a, const set_word_t *b);
set_t cube_conflict_parts(set_t result, const set_word_t *a, const set_word_t *b);
set_t cube_consensus(set_t result, const set_word_t *a, const set_word_t *b);
int cube_single_active_var(const set_word_t *a);
int cubes_share_active_var(const set_word_t *a, const set_word_t *b, const set_word_t *c);
int cube_or_full(const set_word_t *a, const set_word_t *b);

// Sort comparisons: the first four receive pointers to two set pointers.
int cube_compare_desc(const void *a, const void *b);
int cube_compare_asc(const void *a, const void *b);
int set_compare_desc(const void *a, const void *b);
int cube_compare_masked(const void *a, const void *b);
int cube_compare_desc_nulls(const set_word_t *a, const set_word_t *b);
typedef int (*set_compare_fn)(const void *, const void *);

void cover_cost(const cover_t *F, cover_cost_t *cost);
void cover_cost_copy(const cover_cost_t *from, cover_cost_t *to);
void minimiser_step_done(const cover_t *F, cover_cost_t *cost);

// ---------------------------------------------------------------------------
// Cube lists: [0] cofactor (owned), [1] end (one past the null cell),
// [2 ...] cube pointers, null.  The cube a cell stands for is the named
// cube united with the cofactor.
// ---------------------------------------------------------------------------

typedef set_t *cube_list_t;

inline set_t &cube_list_cof(cube_list_t T) { return T[0]; }
inline set_t *cube_list_begin(cube_list_t T) { return T + 2; }
inline set_t *cube_list_end(cube_list_t T) { return reinterpret_cast<set_t *>(T[1]); }
inline void cube_list_set_end(cube_list_t T, set_t *end) { T[1] = reinterpret_cast<set_t>(end); }
inline int cube_list_size(cube_list_t T) { return (int)(cube_list_end(T) - T) - 3; }
// Iterate:  for (set_t *pp = cube_list_begin(T); *pp; ++pp)

cube_list_t cube_list_from_cover(const cover_t *A);
cube_list_t cube_list_from_two_covers(const cover_t *A, const cover_t *B);
cube_list_t cube_list_from_three_covers(const cover_t *A, const cover_t *B, const cover_t *C);
cover_t *cube_list_to_cover(cube_list_t T);
void cube_list_free(cube_list_t T);
cube_list_t cube_list_cofactor(cube_list_t T, const set_word_t *c);
cube_list_t cube_list_cofactor_var(cube_list_t T, const set_word_t *c, int v);
void cube_list_count(cube_list_t T);
// ceil := the list's cofactor united with all its cubes (its header that of
// the cofactor), in one pass that also looks for a cube that together with
// the cofactor is the full set: true when there is one (ceil is then not
// finished).
bool cube_list_ceiling_unless_full(cube_list_t T, set_t ceil);
// ceil := the list's cofactor united with all its cubes (its header that of
// the cofactor).
void cube_list_ceiling(cube_list_t T, set_t ceil);
// k := k and every cube of the list (the cofactor left out).
void cube_list_meet_all(cube_list_t T, set_t k);
// Keeps, in order, the cubes of the list at distance 0 or 1 from m (the
// cofactor left out).
void cube_list_keep_near(cube_list_t T, const set_word_t *m);
// Keeps, in order, the cubes of the list that together with the cofactor
// hold every part of t.
void cube_list_keep_holding(cube_list_t T, const set_word_t *t);
// Splits on cube_counts.split_var; *left and *right are new cubes.
int cube_list_split_select(cube_list_t T, set_t *left, set_t *right);

// ---------------------------------------------------------------------------
// Containment on set families; set pointer lists are null-terminated.
// ---------------------------------------------------------------------------

cover_t *sf_drop_contained(cover_t *A);
// sf_drop_contained(A) where the sets before `split` hold none of each other
// and neither do those from `split` on (two families already free of
// contained sets, joined): the same family in the same order, found by
// comparing each set with the other part only.
cover_t *sf_drop_contained_across(cover_t *A, int split);
cover_t *sf_drop_containing(cover_t *A);
cover_t *sf_drop_duplicates(cover_t *A);
cover_t *sf_union_contained(cover_t *A, cover_t *B);
cover_t *cover_merge_under_mask(cover_t *A, const set_word_t *mask);
cover_t *cover_merge_on_variable(cover_t *A, int v);
// Merges on variables 0 to n-1 of a binary layout in turn, and again while a
// round lowers the literal count: the cover repeated cover_merge_on_variable
// calls leave, in their order (consumes A; the layout must be n variables).
cover_t *cover_merge_adjacent(cover_t *A, int n);
cover_t *cover_intersect(const cover_t *A, const cover_t *B);

// Sorts n records of `size` bytes with the program's record sort.
void cube_sort(void *base, size_t n, size_t size, set_compare_fn compare);

set_t *sf_sorted_list(cover_t *A, set_compare_fn compare);
set_t *sf_pointer_list(const cover_t *A);
cover_t *sf_from_list(set_t *list, int n, int sf_size);
int setlist_drop_equal(set_t *list, set_compare_fn compare);
int setlist_merge_equal_masked(set_t *list, set_compare_fn compare);
int setlist_drop_contained(set_t *list);
int setlist_drop_containing(set_t *list);
int setlist_split_equal(set_t *A1, set_t *B1, set_t *E1, set_compare_fn compare);
int setlist_drop_contained_in(set_t *A1, set_t *B1);
cover_t *sf_merge_lists(set_t *A1, set_t *B1, set_t *E1, int n, int sf_size);

// ---------------------------------------------------------------------------
// Complement and simplification (both consume the list)
// ---------------------------------------------------------------------------

cover_t *cover_complement(cube_list_t T);
// The same complement, or null (T freed all the same) once its partial
// results would hold more than limit cubes at a time: for callers with a
// way round an off-set too large to be worth building.
cover_t *cover_complement_capped(cube_list_t T, int64_t limit);
cover_t *cover_simplify(cube_list_t T);
cover_t *cube_complement(const set_word_t *c);
cover_t *compl_merge(cube_list_t T, cover_t *L, cover_t *R, const set_word_t *cl,
                     const set_word_t *cr, int v, int raising);

// ---------------------------------------------------------------------------
// Tautology and irredundant cover
// ---------------------------------------------------------------------------

int cover_tautology(cube_list_t T);
int cover_contains_cube(cube_list_t T, const set_word_t *c);
cover_t *cover_irredundant(cover_t *F, const cover_t *D);
void irred_mark(cover_t *F, const cover_t *D);
void irred_split(cover_t *F, const cover_t *D, cover_t **E, cover_t **Rt, cover_t **Rp);
sm_matrix_t *irred_table(const cover_t *D, cover_t *E, cover_t *Rp);
// Number of the partially redundant cube whose rows are being built.
extern int irred_current;

// Splits T into two lists with no common active variable; returns the
// number of cubes in *B (0, with nothing made, when T has no such split).
int cube_list_partition(cube_list_t T, cube_list_t *A, cube_list_t *B);
// Every prime implicant of the function of T (T freed).
cover_t *prime_generate(cube_list_t T);

// ---------------------------------------------------------------------------
// Unate covering and exact minimisation
// ---------------------------------------------------------------------------

cover_t *cover_to_unate_matrix(cube_list_t T);
cover_t *unate_matrix_to_cover(const cover_t *A);
cover_t *unate_complement(cover_t *A);
cover_t *unate_all_minimal_covers(const cover_t *T);
cover_t *unate_intersect(const cover_t *A, const cover_t *B);
cover_t *sf_without_element(const cover_t *A, int e);
cover_t *sf_disjoint_from(const cover_t *A, const set_word_t *s);
int abs_select_restricted(const cover_t *A, const set_word_t *s);
cover_t *exact_minimize_cubes(const cover_t *F, const cover_t *D, const cover_t *R, int exact);
cover_t *exact_minimize_literals(const cover_t *F, const cover_t *D, const cover_t *R, int exact);

#include <cstdio>

// ===========================================================================
// The heuristic minimiser: expand, cube orders, primes, the minimisation
// loop, reduce, essential primes, last gasp, make-sparse, reduced off-sets
// and PLA text.
// ===========================================================================

// Program-wide switches of the minimiser. They keep their state from one
// minimisation to the next: unwrap_outputs is set by the optimiser start-up
// and cleared by a restart of the loop or by nocomp on a single-output
// layout; omit_make_sparse is set by nocomp on such a layout and never
// cleared; reduce_order_toggle flips with every reduction.
struct minimizer_options_t {
    int unwrap_outputs;      // 1: unravel the on-set over its last variable first
    int omit_make_sparse;    // 1: skip make-sparse after the loop
    int reduce_order_toggle; // 1: the next reduction uses the reduction order
};
extern minimizer_options_t minimizer_options;
// Back to the state at program start (unwrap_outputs 1, omit_make_sparse 0,
// reduce_order_toggle 1); for tests.
void minimizer_options_reset(void);

// Expand
// The off-set size from which expansion measures the off-set by columns
// (256); the results are the same either way, and tests move it to compare.
extern int expand_columns_min_cubes;
// Begins holding BB by columns when it is large enough and no cover is held
// yet; true when it did (the caller then ends the holding, before BB's cubes
// change or BB is released: the end writes the SET_ACTIVE flags back).
bool expand_columns_hold(cover_t *BB);
// Whether BB is the cover held by columns.
bool expand_columns_held(const cover_t *BB);
void expand_columns_end();
cover_t *cover_expand(cover_t *F, cover_t *R, int nonsparse);
void expand_cube(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                 set_t INIT_LOWER, int *covered, set_t c);
// expand_cube; with raise_frequent 0 the parts held by most remaining
// covering cubes are not raised one by one before the final lowering.
void expand_cube_core(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED,
                      set_t INIT_LOWER, int *covered, set_t c, int raise_frequent);
void expand_essential_parts(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET);
void expand_eliminate_lowering(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET);
void expand_essential_raising(cover_t *BB, set_t RAISE, set_t FREESET);
int expand_most_frequent(cover_t *CC, set_t FREESET);
int expand_feasibly_covered(cover_t *BB, set_t c, set_t RAISE, set_t lower);
void expand_select_feasible(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, int *covered);
void expand_mincov(cover_t *BB, set_t RAISE, set_t FREESET);
set_t minimum_cover_of_family(cover_t *A);
cover_t *unravel(cover_t *B, int first, int last);
cover_t *unravel_to_end(cover_t *B, int first);

// Cube orders, components, primes, output cofactor, the loop
cover_t *heuristic_minimize(cover_t *F, const cover_t *D, cover_t *R);
cover_t *cover_mini_sort(cover_t *F, set_compare_fn compare);
cover_t *cover_sort_reduce(cover_t *F);
cover_t *cover_output_cofactor(const cover_t *F, int i);

// Reduce, essentials, last gasp, make-sparse
cover_t *cover_reduce(cover_t *F, const cover_t *D);
set_t reduce_cube(cube_list_t T, const set_word_t *c);
set_t cube_list_sccc(cube_list_t T);
// cube_list_sccc with a hook that may thin the list at each level (before
// its counts); depth is 1 at the top and grows by one per split.
typedef void (*sccc_prune_fn)(cube_list_t T, int depth);
set_t cube_list_sccc_core(cube_list_t T, int depth, sccc_prune_fn prune);
void sccc_cube(set_t result, const set_word_t *p);
set_t sccc_merge(set_t left, set_t right, set_t cl, set_t cr);
cover_t *cover_essential(cover_t **F, cover_t **D);
int essential_test(const cover_t *F, const cover_t *D, const set_word_t *c);
cover_t *consensus_with_cube(const cover_t *T, const set_word_t *c);
void consensus_dist0(cover_t *R, const set_word_t *p, const set_word_t *c);
cover_t *cover_last_gasp(cover_t *F, const cover_t *D, cover_t *R, cover_cost_t *cost);
cover_t *reduce_gasp(cover_t *F, const cover_t *D);
cover_t *expand_gasp(cover_t *G, const cover_t *D, cover_t *R, cover_t *F);
void expand_cube_gasp(cover_t *G, const cover_t *D, cover_t *R, cover_t *F, int i, cover_t *N);
cover_t *irred_gasp(cover_t *F, const cover_t *D, cover_t *G);
cover_t *cover_make_sparse(cover_t *F, const cover_t *D, cover_t *R);
cover_t *cover_mv_reduce(cover_t *F, const cover_t *D);

// PLA text
struct pla_pair_t {
    int count;  // number of pairs
    int *left;  // variable index + 1 of the left member of each pair
    int *right; // variable index + 1 of the right member
};
struct pla_symbolic_t {
    int *vars;  // items: variable index ...
    int *parts; // ... and part index within the variable, in the order given
    int count;  // number of items
    char **names; // value names, in order
    int name_count;
    pla_symbolic_t *next;
};
struct pla_t {
    cover_t *F; // on-set
    cover_t *D; // don't-care set
    cover_t *R; // off-set
    char *name;
    int pla_type;  // 1 on-set given, 2 don't-care set given, 4 off-set given, ...
    set_t phase;   // from .phase, or null
    pla_pair_t *pair;
    char **labels; // one per part of the layout, entries may be null; null until needed
    pla_symbolic_t *symbolic;
    pla_symbolic_t *symbolic_outputs;
    int label_count; // entries of labels
};

// Reader state: line number (1 at the start of each read) and the kiss
// switch (set by .kiss; cleared at the start of each read).
extern int pla_line_number;
extern int pla_kiss_mode;

// Reads one PLA into a new record (stored in *pla whatever the outcome);
// 1, or -1 when no product term was read or a .kiss PLA has state
// variables of different sizes. The caller must have freed the current
// layout; on return the PLA's layout is current.
int pla_read(FILE *fp, int need_dc, int need_off, int type, pla_t **pla);
pla_t *pla_new(void);
void pla_free(pla_t *pla);
void pla_label_defaults(pla_t *pla);
void pla_parse(FILE *fp, pla_t *pla);
void pla_skip_line(FILE *fp);
int pla_find_label(pla_t *pla, const char *word, int *var, int *part);
void pla_apply_phase(pla_t *pla);
void pla_apply_pair(pla_t *pla);
void pla_map_symbolic_inputs(pla_t *pla);
void pla_map_symbolic_outputs(pla_t *pla);

// Reduced off-sets: the context of one run of a minimiser without the
// off-set, the reduced off-set of a cube and of a region, the overexpanded
// cube, and the cube-list helpers of the pruned complement.
struct offset_cache_entry_t {
    cover_t *offset; // owned by the entry
    set_t region;    // owned by the entry
    int uses;
};
void reduced_offset_setup(const cover_t *F, const cover_t *D);
void reduced_offset_teardown(void);
// Both results belong to the context; the caller never releases them.
cover_t *reduced_offset_for_cube(int i, const cover_t *F, const cover_t *companion);
cover_t *reduced_offset_of_region(const set_word_t *p, const set_word_t *x);
void overexpanded_cube(const set_word_t *p, set_t x, const set_word_t *include);
void cube_list_split_binary(cube_list_t L, int v, const set_word_t *cl, const set_word_t *cr, cube_list_t *Ll,
                            cube_list_t *Lr);
void cube_list_drop_contained(cube_list_t L);
void cube_list_prune_for(const set_word_t *p, cube_list_t L);
set_t cube_list_union_containing(const set_word_t *p, cube_list_t L);
int cube_list_any_containing(const set_word_t *p, cube_list_t L);
void cube_list_keep_containing(const set_word_t *p, cube_list_t L);
int cube_list_components(cube_list_t L, cube_list_t *A, cube_list_t *B);
cover_t *cube_list_unate_complement(cube_list_t L);
cover_t *cover_product(cover_t *A, cover_t *B);
void cover_restrict_var(cover_t *R, const set_word_t *c, int v);
