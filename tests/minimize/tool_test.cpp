// tv_minimize end to end: every PLA fixture through every minimiser, the
// printed cover read back and compared point by point with the input.
#include "optim/TWOLEVEL/twolevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the tv_minimize program on the PLA fixtures with five method names and checks that the
// printed cover still describes the same function, apart from points the input leaves free. The
// input is turned into truth tables over every point of its cube layout, and the result is
// evaluated on those same points. The layout sits in the global cube, which read_file replaces on
// each call, so whatever is needed from the input has to be taken before the result is read. A
// second test checks the exit statuses for bad arguments and files.
std::vector<std::string> fixtures()
{
    std::vector<std::string> names;
    std::string dir = std::string(TV_TEST_DATA) + "/pla";
    DIR *d = opendir(dir.c_str());
    // An unreadable directory gives an empty list, which the file count check in the test turns
    // into a failure.
    if (d == nullptr)
        return names;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.substr(n.size() - 4) == ".pla")
            names.push_back(dir + "/" + n);
    }
    closedir(d);
    // readdir promises no order, so sorting keeps runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Every point of the layout: one part per variable (the last one the output).
struct points_t {
    std::vector<std::vector<int>> pts;
};

// Counts like an odometer with variable 0 turning fastest: sizes 2, 2 and 3 give 12 points.
points_t all_points()
{
    points_t p;
    std::vector<int> cur((size_t)cube.num_vars, 0);
    for (;;) {
        std::vector<int> parts;
        for (int v = 0; v < cube.num_vars; v++)
            parts.push_back(cube.first_part[v] + cur[(size_t)v]);
        p.pts.push_back(parts);
        int v = 0;
        while (v < cube.num_vars) {
            int size = cube.last_part[v] - cube.first_part[v] + 1;
            if (++cur[(size_t)v] < size)
                break;
            cur[(size_t)v] = 0;
            v++;
        }
        // A carry out of the last variable means the counter is back at zero and every point has
        // been stored.
        if (v == cube.num_vars)
            break;
    }
    return p;
}

// A point is covered when one cube holds all of its parts; the scan stops at the first such cube.
std::vector<char> table(const cover_t *F, const points_t &p)
{
    std::vector<char> t(p.pts.size(), 0);
    for (size_t k = 0; k < p.pts.size(); k++)
        for (int i = 0; i < F->count && !t[k]; i++) {
            bool in = true;
            for (int part : p.pts[k])
                if (!set_has_element(sf_set(F, i), part)) {
                    in = false;
                    break;
                }
            t[k] = in;
        }
    return t;
}

// Returns null when the file can't be opened or pla_read gives less than 1; otherwise the caller
// frees the result.
pla_t *read_file(const std::string &path)
{
    if (cube.full_set != nullptr)
        cube_struct_free();
    FILE *fp = fopen(path.c_str(), "r");
    if (fp == nullptr)
        return nullptr;
    pla_t *pla = nullptr;
    int rc = pla_read(fp, 1, 0, 3, &pla);
    fclose(fp);
    if (rc < 1) {
        pla_free(pla);
        return nullptr;
    }
    return pla;
}

TEST(MinimizeTool, EveryFixtureThroughEveryMinimiser)
{
    std::vector<std::string> files = fixtures();
    ASSERT_GE(files.size(), 5u);
    const char *methods[] = {"heuristic", "exact", "nocomp", "snocomp", "dcsimp"};
    for (const auto &file : files) {
        for (const char *m : methods) {
            SCOPED_TRACE(file + " " + m);
            // mkstemp overwrites the X characters in place, so each pass needs a fresh writable
            // array.
            char out[] = "/tmp/tv_minimize_XXXXXX";
            int fd = mkstemp(out);
            ASSERT_GE(fd, 0);
            close(fd);
            std::string cmd = std::string(TV_TOOLS_DIR) + "/tv_minimize -m " + m + " '" + file + "' > " + out;
            ASSERT_EQ(system(cmd.c_str()), 0);
            pla_t *in = read_file(file);
            ASSERT_NE(in, nullptr);
            points_t p = all_points();
            std::vector<char> on = table(in->F, p), dc = table(in->D, p);
            int in_vars = cube.num_vars, in_size = cube.size;
            int in_cubes = in->F->count;
            pla_free(in);
            pla_t *res = read_file(out);
            unlink(out);
            ASSERT_NE(res, nullptr);
            ASSERT_EQ(cube.num_vars, in_vars);
            ASSERT_EQ(cube.size, in_size);
            std::vector<char> g = table(res->F, p);
            for (size_t k = 0; k < p.pts.size(); k++) {
                // A point in both the on-set and the don't-care set may go either way, so it can't
                // count as lost.
                EXPECT_FALSE(on[k] && !dc[k] && !g[k]) << "point " << k << " lost";
                EXPECT_FALSE(g[k] && !on[k] && !dc[k]) << "point " << k << " added";
            }
            if (std::string(m) == "heuristic") {
                EXPECT_LE(res->F->count, in_cubes);
            }
            pla_free(res);
        }
    }
}

TEST(MinimizeTool, BadArgumentsAndFiles)
{
    std::string tool = std::string(TV_TOOLS_DIR) + "/tv_minimize";
    EXPECT_EQ(WEXITSTATUS(system((tool + " 2>/dev/null").c_str())), 1);
    EXPECT_EQ(WEXITSTATUS(system((tool + " -m fast x.pla 2>/dev/null").c_str())), 1);
    EXPECT_EQ(WEXITSTATUS(system((tool + " /nonexistent/x.pla 2>/dev/null").c_str())), 1);
    char empty[] = "/tmp/tv_minimize_empty_XXXXXX";
    int fd = mkstemp(empty);
    ASSERT_GE(fd, 0);
    // The text is 5 + 5 + 3 = 13 bytes: sizes but no product terms, which gives status 2 instead
    // of 1.
    ASSERT_EQ(write(fd, ".i 2\n.o 1\n.e\n", 13), 13);
    close(fd);
    EXPECT_EQ(WEXITSTATUS(system((tool + " " + empty + " 2>/dev/null").c_str())), 2);
    unlink(empty);
}

} // namespace
