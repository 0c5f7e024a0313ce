/*
 * Writes a cover as text through a caller-supplied operator table: sop_write_cover passes its
 * cubes one by one to sop_write_cube, which prints the literals.
 */
#include "io/sop_text.h"

#include <utility>
#include <vector>

#include "io/io.h"

void sop_write_cube(FILE *file, node_t *node, const unsigned int *cube, bool parenthesise,
                    const sop_syntax_t &syntax)
{
    // Gathered before any output, since the constant and the parentheses depend on the number of
    // literals; pins with any other literal value are skipped.
    std::vector<std::pair<node_t *, bool>> literals;
    for (int pin = 0; pin < node->nin; pin++) {
        int lit = node_get_literal(cube, pin);
        if (lit == NODE_LIT_POS || lit == NODE_LIT_NEG)
            literals.emplace_back(node->fanin[pin], lit == NODE_LIT_NEG);
    }
    if (literals.empty()) {
        io_fputs(file, syntax.one);
        return;
    }
    bool parens = parenthesise && literals.size() > 1;
    if (parens)
        io_fputs(file, "(");
    for (size_t i = 0; i < literals.size(); i++) {
        if (i > 0)
            io_fputs(file, syntax.and_op);
        if (literals[i].second)
            io_fputs(file, syntax.not_op);
        syntax.name(file, literals[i].first);
    }
    if (parens)
        io_fputs(file, ")");
}

void sop_write_cover(FILE *file, node_t *node, const cover_t *cover, const sop_syntax_t &syntax)
{
    // With three cubes this writes 2, 1, 0, with or_op after 2 and 1; a count of 0 writes nothing.
    for (int k = cover->count - 1; k >= 0; k--) {
        sop_write_cube(file, node, sf_set(cover, k), cover->count > 1, syntax);
        if (k > 0)
            io_fputs(file, syntax.or_op);
    }
}
