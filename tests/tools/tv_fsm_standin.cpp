// Test-only stand-ins for the outside state-machine programs that the STG
// commands run through the shell. They speak the file interfaces the
// commands expect (standard input to standard output) and nothing more:
//
//   tv_fsm_standin plamin [-Dso]  encoded table (PLA, type fr) -> PLA (type f)
//                                 of the on-set rows, unminimised
//   tv_fsm_standin nova [args]    KISS -> BLIF with latches, the states coded
//                                 in binary in order of appearance; "-h"
//                                 prints a usage line and exits with 2
//   tv_fsm_standin stamina        KISS -> KISS of the machine with equivalent
//                                 states merged (fully specified machines)
//
// Each run appends its arguments as one line to $TV_STANDIN_LOG when set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "optim/COMMAND/command.h"
#include "optim/STG/stg.h"
#include "util/util.h"

namespace {

// Walks i to the start of a word and j to its end, so "01 1-" gives "01" and "1-".
std::vector<std::string> words_of(const std::string &line)
{
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isspace((unsigned char)line[i])) i++;
        size_t j = i;
        while (j < line.size() && !isspace((unsigned char)line[j])) j++;
        // Trailing whitespace, including the newline fgets keeps, leaves i and j both at the end
        // of the line. The test drops that empty word, so a blank line gives an empty vector.
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

// The rows are buffered because the .p line states their count before the first one is printed.
// The .i and .o lines must come before the rows, which are checked and cut by those widths.
int plamin()
{
    char buf[4096];
    int ni = 0, no = 0;
    std::vector<std::string> rows;
    while (fgets(buf, sizeof buf, stdin) != nullptr) {
        std::string line(buf);
        std::vector<std::string> w = words_of(line);
        if (w.empty()) continue;
        if (w[0] == ".i" && w.size() > 1) ni = atoi(w[1].c_str());
        if (w[0] == ".o" && w.size() > 1) no = atoi(w[1].c_str());
        if (w[0][0] == '.') continue;
        std::string all;
        // Joining the words makes the column spacing irrelevant. With .i 2 and .o 2, "01 1-"
        // becomes "011-", its output part "1-" turns into "10", and "01 10" is kept; a row with
        // outputs "0-" is dropped.
        for (const std::string &x : w) all += x;
        if ((int)all.size() != ni + no) return 3;
        std::string out = all.substr((size_t)ni);
        bool any = false;
        for (char &c : out) {
            if (c == '1') any = true;
            else c = '0';
        }
        if (any) rows.push_back(all.substr(0, (size_t)ni) + " " + out);
    }
    printf(".i %d\n.o %d\n.p %d\n", ni, no, (int)rows.size());
    for (const std::string &r : rows) printf("%s\n", r.c_str());
    printf(".e\n");
    return 0;
}

// The position in this vector matters to both callers: nova writes it in binary as the state's
// code, and stamina uses it as the state's row in its tables.
std::vector<vertex_t *> states_of(stg_t *stg)
{
    std::vector<vertex_t *> v;
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next)
        v.push_back(static_cast<vertex_t *>(it->data));
    return v;
}

std::vector<edge_t *> out_edges(vertex_t *v)
{
    std::vector<edge_t *> e;
    for (list_item_t *it = g_get_out_edges(v)->first; it != nullptr; it = it->next)
        e.push_back(static_cast<edge_t *>(it->data));
    return e;
}

// The caller must release the machine with stg_free. Null means the reason has gone to stderr, and
// both callers turn that into exit status 1.
stg_t *read_stdin_kiss()
{
    error_buffer_reset();
    stg_t *stg = nullptr;
    if (!read_kiss(stdin, &stg)) {
        fprintf(stderr, "%s", error_buffer_text());
        return nullptr;
    }
    return stg;
}

int nova(int argc, char **argv)
{
    // Checked before standard input is touched, so "-h" works without a machine.
    for (int i = 2; i < argc; i++)
        if (strcmp(argv[i], "-h") == 0) {
            printf("usage: nova [options]\n");
            return 2;
        }
    stg_t *stg = read_stdin_kiss();
    if (stg == nullptr) return 1;
    std::vector<vertex_t *> states = states_of(stg);
    // Smallest width that gives each state its own code, but at least one bit: 1 or 2 states take
    // 1 bit, 5 states take 3.
    int n = 1;
    while ((1u << n) < states.size()) n++;
    std::map<vertex_t *, std::string> code;
    for (size_t k = 0; k < states.size(); k++) {
        std::string c;
        // The highest bit is written first, so with three bits state 1 is "001" and latch 0 holds
        // the top bit.
        for (int b = n - 1; b >= 0; b--) c.push_back(((k >> b) & 1) ? '1' : '0');
        code[states[k]] = c;
    }
    int ni = stg_get_num_inputs(stg), no = stg_get_num_outputs(stg);
    printf(".model assigned\n.inputs");
    for (int i = 0; i < ni; i++) printf(" x%d", i);
    printf("\n.outputs");
    for (int j = 0; j < no; j++) printf(" z%d", j);
    printf("\n");
    const std::string &start = code[stg_get_start(stg)];
    for (int b = 0; b < n; b++) printf(".latch ns%d ps%d %c\n", b, b, start[(size_t)b]);
    // The column order, inputs and then present-state bits, must match the rows below, which join
    // an edge's input pattern and its source state's code.
    auto header = [&](const std::string &out) {
        printf(".names");
        for (int i = 0; i < ni; i++) printf(" x%d", i);
        for (int b = 0; b < n; b++) printf(" ps%d", b);
        printf(" %s\n", out.c_str());
    };
    // An edge gives a row to each next-state bit that is 1 in its destination's code. An edge with
    // input "1-" from state 01 to state 10 prints "1-01 1" under ns0 and nothing under ns1.
    for (int b = 0; b < n; b++) {
        header("ns" + std::to_string(b));
        for (vertex_t *v : states)
            for (edge_t *e : out_edges(v))
                if (code[g_e_dest(e)][(size_t)b] == '1')
                    printf("%s 1\n", (std::string(stg_edge_input_string(e)) + code[v]).c_str());
    }
    for (int j = 0; j < no; j++) {
        header("z" + std::to_string(j));
        for (vertex_t *v : states)
            for (edge_t *e : out_edges(v))
                if (stg_edge_output_string(e)[j] == '1')
                    printf("%s 1\n", (std::string(stg_edge_input_string(e)) + code[v]).c_str());
    }
    printf(".end\n");
    stg_free(stg);
    return 0;
}

// Character i of the pattern is matched with bit i of m, so the leftmost input is the lowest bit:
// "1-" covers m = 1 and 3 but not 2. Any character other than 0 or 1 matches both values.
bool covers(const char *pattern, unsigned m, int ni)
{
    for (int i = 0; i < ni; i++) {
        char c = pattern[i];
        int bit = (m >> i) & 1;
        if ((c == '0' && bit) || (c == '1' && !bit)) return false;
    }
    return true;
}

// Merges states by partition refinement: all states start in one class, and each pass splits those
// whose outputs or successor classes differ for some input valuation.
int stamina()
{
    stg_t *stg = read_stdin_kiss();
    if (stg == nullptr) return 1;
    std::vector<vertex_t *> states = states_of(stg);
    int ni = stg_get_num_inputs(stg);
    std::map<vertex_t *, size_t> index;
    for (size_t k = 0; k < states.size(); k++) index[states[k]] = k;
    // Per state and input valuation: output and successor.
    size_t n = states.size(), m = 1u << ni;
    std::vector<std::vector<std::string>> out(n, std::vector<std::string>(m));
    std::vector<std::vector<size_t>> succ(n, std::vector<size_t>(m));
    for (size_t k = 0; k < n; k++)
        for (edge_t *e : out_edges(states[k]))
            for (unsigned v = 0; v < m; v++)
                if (covers(stg_edge_input_string(e), v, ni)) {
                    out[k][v] = stg_edge_output_string(e);
                    succ[k][v] = index[g_e_dest(e)];
                }
    std::vector<size_t> cls(n, 0);
    for (;;) {
        std::map<std::vector<std::string>, size_t> ids;
        std::vector<size_t> next(n);
        for (size_t k = 0; k < n; k++) {
            // Leading with the old class number means a pass can split a class but not join two,
            // which the stopping test relies on.
            std::vector<std::string> sig{std::to_string(cls[k])};
            for (unsigned v = 0; v < m; v++) sig.push_back(out[k][v] + "/" + std::to_string(cls[succ[k][v]]));
            // A signature seen before returns its existing number; a new one gets the next free
            // number. Classes are therefore numbered from 0 without gaps, in state order.
            next[k] = ids.emplace(sig, ids.size()).first->second;
        }
        // With gapless numbers, the highest one plus 1 is the class count. As passes only split
        // classes, an unchanged count means an unchanged partition.
        size_t before = 0, after = ids.size();
        for (size_t k = 0; k < n; k++) before = std::max(before, cls[k] + 1);
        cls = next;
        if (after == before) break;
    }
    std::map<size_t, size_t> rep; // class -> first state
    for (size_t k = 0; k < n; k++) rep.emplace(cls[k], k);
    std::vector<std::string> lines;
    for (size_t k = 0; k < n; k++) {
        // One state speaks for each class: its edges are written, with each destination replaced
        // by the representative of the destination's class.
        if (rep[cls[k]] != k) continue;
        for (edge_t *e : out_edges(states[k]))
            lines.push_back(std::string(stg_edge_input_string(e)) + " " + stg_get_state_name(states[k]) + " " +
                            stg_get_state_name(states[rep[cls[index[g_e_dest(e)]]]]) + " " +
                            stg_edge_output_string(e));
    }
    // The start state may itself have been merged away, so its representative is named as the
    // reset state.
    printf(".i %d\n.o %d\n.p %d\n.s %d\n.r %s\n", ni, stg_get_num_outputs(stg), (int)lines.size(),
           (int)rep.size(), stg_get_state_name(states[rep[cls[index[stg_get_start(stg)]]]]));
    for (const std::string &l : lines) printf("%s\n", l.c_str());
    printf(".end_kiss\n");
    stg_free(stg);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    command_reset_streams();
    if (argc < 2) return 64;
    // Logged before the mode is run, so runs that fail or name an unknown mode leave a line too.
    if (const char *log = getenv("TV_STANDIN_LOG")) {
        if (FILE *fp = fopen(log, "a")) {
            for (int i = 1; i < argc; i++) fprintf(fp, i > 1 ? " %s" : "%s", argv[i]);
            fprintf(fp, "\n");
            fclose(fp);
        }
    }
    std::string mode = argv[1];
    if (mode == "plamin") return plamin();
    if (mode == "nova") return nova(argc, argv);
    if (mode == "stamina") return stamina();
    return 64;
}
