// Test-only tool: reads a PLA file, runs one two-level minimiser on it and
// prints the result as PLA rows.
//
//   tv_minimize [-m heuristic|exact|nocomp|snocomp|dcsimp] file.pla
//
// The output is a PLA of type f over the same layout: ".i"/".o" (or ".mv")
// header, ".p" with the cube count, one row per cube, ".e". Exit status 0,
// 1 on bad arguments or an unreadable file, 2 when the PLA has no terms.
#include "optim/MINIMIZE/minimize.h"
#include "optim/NETWORK/network.h"
#include "optim/TWOLEVEL/twolevel.h"

#include <cstdio>
#include <cstring>
#include <string>

static int usage()
{
    fprintf(stderr, "usage: tv_minimize [-m heuristic|exact|nocomp|snocomp|dcsimp] file.pla\n");
    return 1;
}

static void print_cube(const set_word_t *c)
{
    std::string row;
    for (int v = 0; v < cube.num_binary_vars; v++) {
        int j = cube.first_part[v];
        bool z = set_has_element(c, j), o = set_has_element(c, j + 1);
        row += z && o ? '-' : z ? '0' : o ? '1' : '?';
    }
    for (int v = cube.num_binary_vars; v < cube.num_vars; v++) {
        row += ' ';
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++)
            row += set_has_element(c, j) ? '1' : '0';
    }
    printf("%s\n", row.c_str());
}

int main(int argc, char **argv)
{
    const char *method = "heuristic";
    const char *file = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-m") == 0 && i + 1 < argc)
            method = argv[++i];
        else if (argv[i][0] == '-')
            return usage();
        else if (file == nullptr)
            file = argv[i];
        else
            return usage();
    }
    if (file == nullptr)
        return usage();
    int kind;
    if (strcmp(method, "heuristic") == 0)
        kind = -1;
    else if (strcmp(method, "exact") == 0)
        kind = -2;
    else if (strcmp(method, "nocomp") == 0)
        kind = MINIMIZE_NOCOMP;
    else if (strcmp(method, "snocomp") == 0)
        kind = MINIMIZE_SNOCOMP;
    else if (strcmp(method, "dcsimp") == 0)
        kind = MINIMIZE_DCSIMP;
    else
        return usage();
    FILE *fp = fopen(file, "r");
    if (fp == nullptr) {
        fprintf(stderr, "tv_minimize: cannot open %s\n", file);
        return 1;
    }
    // The minimiser's switches as the optimiser's start-up leaves them.
    node_minimizer_defaults();
    pla_t *pla = nullptr;
    int rc = pla_read(fp, 1, kind == -1 ? 1 : 0, 3, &pla);
    fclose(fp);
    if (rc < 1) {
        fprintf(stderr, "tv_minimize: no product terms in %s\n", file);
        pla_free(pla);
        return 2;
    }
    cover_t *G;
    if (kind == -1)
        G = heuristic_minimize(sf_duplicate(pla->F), pla->D, pla->R);
    else if (kind == -2)
        G = exact_minimize_cubes(pla->F, pla->D, nullptr, 1);
    else
        G = minimize_no_offset(sf_duplicate(pla->F), pla->D, kind);
    if (cube.num_vars == cube.num_binary_vars + 1) {
        printf(".i %d\n.o %d\n", cube.num_binary_vars, cube.part_size[cube.num_vars - 1]);
    } else {
        printf(".mv %d %d", cube.num_vars, cube.num_binary_vars);
        for (int v = cube.num_binary_vars; v < cube.num_vars; v++)
            printf(" %d", cube.part_size[v]);
        printf("\n");
    }
    printf(".p %d\n", G->count);
    for (int i = 0; i < G->count; i++)
        print_cube(sf_set(G, i));
    printf(".e\n");
    sf_release(G);
    pla_free(pla);
    cube_struct_free();
    return 0;
}
