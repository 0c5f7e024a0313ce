// Sum-of-products equations in the text of a netlist format: the products
// of a node's cover, last cube first, in the format's own operators.
#ifndef TARNVEL_IO_SOP_TEXT_H
#define TARNVEL_IO_SOP_TEXT_H

#include <cstdio>

struct node_t;
struct cover_t;

struct sop_syntax_t {
    const char *one;                         // a product without literals
    const char *and_op;                      // between the literals of a product
    const char *not_op;                      // before a complemented literal
    const char *or_op;                       // between products
    void (*name)(FILE *file, node_t *fanin); // a literal's signal
};

// One product; with parenthesise, a product of several literals is put in
// parentheses.
void sop_write_cube(FILE *file, node_t *node, const unsigned int *cube, bool parenthesise,
                    const sop_syntax_t &syntax);
// Every product of the cover, each parenthesised when there are several.
void sop_write_cover(FILE *file, node_t *node, const cover_t *cover, const sop_syntax_t &syntax);

#endif
