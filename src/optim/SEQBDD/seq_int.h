// Parts of the range methods' set-up shared between the methods.
#ifndef TARNVEL_OPTIM_SEQBDD_SEQ_INT_H
#define TARNVEL_OPTIM_SEQBDD_SEQ_INT_H

#include "optim/SEQBDD/seqbdd.h"

bdd_t *seq_keep_node_bdd(node_t *node, range_data_t *data, hash_table_t *order);
array_t *seq_keep_node_bdds(array_t *nodes, range_data_t *data, hash_table_t *order);
void seq_release_bdds(array_t *bdds);
void seq_release_bdd(bdd_t *b);
range_data_t *seq_range_data_start(network_t *network, seq_verify_options_t *options);
void seq_range_data_variables(network_t *network, range_data_t *data, seq_verify_options_t *options);
// Releases every handle of the record, ends the manager, frees the record.
void seq_range_data_end(range_data_t *data);
void bull_cache_free(bull_cache_t *cache);

#endif
