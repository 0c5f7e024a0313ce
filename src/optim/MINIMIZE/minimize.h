// Two-level minimisation without the off-set: nocomp (several passes),
// snocomp (one pass) and dcsimp (one pass, checked against its input).
// Each expands against reduced off-sets computed from F + D around the
// cube being expanded.
#ifndef TARNVEL_MINIMIZE_MINIMIZE_H
#define TARNVEL_MINIMIZE_MINIMIZE_H

#include "optim/TWOLEVEL/twolevel.h"

enum { MINIMIZE_NOCOMP = 0, MINIMIZE_SNOCOMP = 1, MINIMIZE_DCSIMP = 2 };

// Runs the minimiser of the type (0 nocomp, 1 snocomp, 2 dcsimp); F is
// consumed, D is only read. Any other type is a fatal error.
cover_t *minimize_no_offset(cover_t *F, const cover_t *D, int type);
// Forgets the nocomp and snocomp results kept for problems met again (each
// command of the simplify family starts afresh).
void minimize_memo_clear();
// The settings a run of nocomp or snocomp (type 0 or 1) leaves behind on a
// single-cube cover of node functions that it cannot make better: one
// reduction (the reduce order flips once) and, for nocomp, the choices it
// makes for single-output layouts. For callers that know the outcome
// without running the minimiser.
void minimize_no_offset_single_cube_kept(int type);
// The heuristic loop (heuristic_minimize) against the complement of F + D;
// when that complement would hold more than minimize_heuristic_offset_limit
// cubes it is not built and snocomp minimises instead. F is consumed, D only
// read.
cover_t *minimize_heuristic(cover_t *F, const cover_t *D);
extern int64_t minimize_heuristic_offset_limit;
cover_t *minimize_nocomp(cover_t *F, const cover_t *D);
cover_t *minimize_snocomp(cover_t *F, const cover_t *D);
cover_t *minimize_dcsimp(cover_t *F, const cover_t *D);
// 1 when F and Fold differ modulo Dold (after printing which way), else 0.
int minimize_verify(const cover_t *F, const cover_t *Fold, const cover_t *Dold);

// Steps.
cover_t *nc_expand(cover_t *F, cover_t *companion, int nonsparse);
cover_t *nc_expand_small(cover_t *F);
void nc_expand1(cover_t *BB, cover_t *CC, set_t RAISE, set_t FREESET, set_t OVEREXPANDED, set_t INIT_LOWER,
                int *covered, set_t c);
cover_t *nc_reduce(cover_t *F, cover_t **companion, const cover_t *D);
set_t nc_reduce_cube(cube_list_t T, const set_word_t *c);
set_t nc_sccc(cube_list_t T, int depth);
void nc_sccc_prune(cube_list_t T);
cover_t *nc_reduce_gasp(cover_t *F, const cover_t *D);
cover_t *nc_last_gasp(cover_t *F, const cover_t *D);
cover_t *nc_expand_gasp(cover_t *G, const cover_t *D, cover_t *F);
void nc_expand1_gasp(cover_t *G, const cover_t *D, cover_t *F, int i, cover_t *N);
cover_t *nc_make_sparse(cover_t *F, const cover_t *D);
void nc_sort_pair(cover_t **F, cover_t **companion, set_compare_fn compare);
cover_t *dcsimp_split(cube_list_t LF, cube_list_t LD);
cover_t *dcsimp_merge(cover_t *G, int limit, cover_t *R);
cover_t *dcsimp_expand(cover_t *G, cover_t *R);
int cube_literal_mismatch(const set_word_t *p, const set_word_t *q);
int cube_free_binary_vars(const set_word_t *c);
int cube_disjoint_from_cover(const set_word_t *c, const cover_t *R);

#endif
