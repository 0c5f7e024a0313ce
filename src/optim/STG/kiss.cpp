// KISS state tables: the exchange format with the outside state-assignment
// and state-minimisation programs.
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/STG/stg.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What one line and one word of a table may hold; longer ones are refused
// rather than cut, so nothing of a table is silently lost.
const size_t kiss_line_limit = 511;
const size_t kiss_word_limit = 99;

// Words are runs of non-blank characters, so no empty word is stored: "0-  s1 s2 1" gives four
// words and an empty line gives none.
std::vector<std::string> split_words(const std::string &line)
{
    std::vector<std::string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && isspace((unsigned char)line[i])) i++;
        if (i >= n) break;
        size_t j = i;
        while (j < n && !isspace((unsigned char)line[j])) j++;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// A decimal number greater than 0 after the header word, as "%*s %d" reads.
bool header_value(const std::string &line, int *value)
{
    int v = 0;
    // The skipped word is not counted, so a good line converts exactly one item; ".i x" yields 0
    // and a bare ".i" EOF, both refused with *value untouched.
    if (sscanf(line.c_str(), "%*s %d", &v) != 1 || v <= 0) return false;
    *value = v;
    return true;
}

// Past the end this gives NUL, which is neither '.' nor white space, so the header tests need no
// length checks.
char char_at(const std::string &line, size_t i) { return i < line.size() ? line[i] : '\0'; }

} // namespace

int write_kiss(FILE *fp, stg_t *stg)
{
    if (stg == nullptr) {
        fprintf(korerr, "write_kiss: no stg specified\n");
        return 0;
    }
    // These are the counts stored in the graph, not a tally of what the loops below print, so code
    // that adds states or transitions must update them before writing.
    fprintf(fp, ".i %d\n.o %d\n.p %d\n.s %d\n", stg_get_num_inputs(stg), stg_get_num_outputs(stg),
            stg_get_num_products(stg), stg_get_num_states(stg));
    // Without a start state the reader takes the first transition's state.
    vertex_t *start = stg_get_start(stg);
    if (start != nullptr) fprintf(fp, ".r %s\n", stg_get_state_name(start));
    for (list_item_t *v = g_get_vertices(stg)->first; v != nullptr; v = v->next) {
        vertex_t *state = static_cast<vertex_t *>(v->data);
        for (list_item_t *e = g_get_out_edges(state)->first; e != nullptr; e = e->next) {
            edge_t *edge = static_cast<edge_t *>(e->data);
            // The fields stand in the order read_kiss expects. No end line follows; the reader
            // accepts input that stops after a transition.
            fprintf(fp, "%s %s %s %s\n", stg_edge_input_string(edge), stg_get_state_name(state),
                    stg_get_state_name(g_e_dest(edge)), stg_edge_output_string(edge));
        }
    }
    return 1;
}

int read_kiss_line(std::string *line, FILE *fp)
{
    int c;
    for (;;) {
        // Blank lines and leading white space.
        while ((c = getc(fp)) != EOF && isspace(c))
            if (c == '\n') read_advance_line_number();
        // Returning before the clear below leaves the previous line in place; read_kiss looks at
        // that text to tell how the table ended.
        if (c == EOF) return -1;
        if (c != '#') break;
        while ((c = getc(fp)) != EOF && c != '\n') {
        }
        if (c == EOF) return -1;
        read_advance_line_number();
    }
    line->clear();
    while (c != EOF && c != '\n') {
        line->push_back((char)c);
        c = getc(fp);
    }
    if (c == '\n') read_advance_line_number();
    while (!line->empty() && isspace((unsigned char)line->back())) line->pop_back();
    return 0;
}

int read_kiss(FILE *fp, stg_t **result)
{
    *result = nullptr;
    stg_t *stg = stg_alloc();
    // The keys are the name strings held by the states themselves, so a key is good only as long
    // as the graph lives.
    hash_table_t *states = hash_table_create(hash_table_compare_strings, hash_table_hash_string);
    int num_i = 0, num_o = 0, num_p = 0, num_s = 0;
    std::string start_name;
    bool have_start = false;
    std::string line;
    // Shared way out for bad tables: the message goes out with a text, a character or no argument,
    // then the table and the half-built graph are released. *result is still null here, so the
    // caller has nothing to free.
    auto fail = [&](const char *format, const char *arg, int ch) {
        if (arg != nullptr)
            read_report_error(format, arg);
        else if (ch != 0)
            read_report_error(format, ch);
        else
            read_report_error("%s", format);
        hash_table_free(states);
        stg_free(stg);
        return 0;
    };

    // Header.
    int status;
    while ((status = read_kiss_line(&line, fp)) != -1 && char_at(line, 0) == '.') {
        if (line.size() > kiss_line_limit) return fail("Invalid line: %s", line.c_str(), 0);
        char key = char_at(line, 1);
        if (key == 'r') {
            std::vector<std::string> words = split_words(line);
            if (words.size() < 2) return fail("Missing argument to header option .r", nullptr, 0);
            if (words[1].size() > kiss_word_limit || words[1].find('\0') != std::string::npos)
                return fail("Invalid line: %s", line.c_str(), 0);
            // A repeated .r replaces the earlier name. The lookup has to wait until after the
            // body, because no state exists yet.
            start_name = words[1];
            have_start = true;
            continue;
        }
        // A bare ".i" comes this way too, as its third character reads as NUL; it is refused after
        // the loop because num_i is still 0.
        if (!isspace((unsigned char)char_at(line, 2))) {
            // Dot words of more than one letter (".type fr", ".e", ...).
            fprintf(korerr, "%s\n", line.c_str());
            continue;
        }
        int *slot = key == 'i' ? &num_i : key == 'o' ? &num_o : key == 'p' ? &num_p : key == 's' ? &num_s : nullptr;
        if (slot == nullptr) return fail("Invalid header option .%c", nullptr, key);
        // header_value stores only numbers above 0, so 0 can stand for "not given yet".
        if (*slot != 0) return fail("Header option .%c specified twice", nullptr, key);
        if (!header_value(line, slot)) return fail("Missing/bad argument to header option .%c", nullptr, key);
    }
    // Only .i and .o are required. The .p and .s numbers are checked for form, but the graph gets
    // the counts found in the body.
    if (num_i == 0) return fail("%s not specified in header", "inputs", 0);
    if (num_o == 0) return fail("%s not specified in header", "outputs", 0);

    // Body: transition lines up to the end of the input or an end line.
    int products = 0, count = 0;
    bool first = true;
    while (status != -1 && char_at(line, 0) != '.') {
        std::vector<std::string> words = split_words(line);
        bool too_long = line.size() > kiss_line_limit;
        for (const std::string &w : words)
            if (w.size() > kiss_word_limit) too_long = true;
        // A NUL byte would cut the word short where it is kept as text.
        bool nul = line.find('\0') != std::string::npos;
        if (words.size() != 4 || too_long || nul) return fail("Invalid line: %s", line.c_str(), 0);
        vertex_t *ends[2];
        for (int k = 0; k < 2; k++) {
            void *v = nullptr;
            // The source is handled before the destination, so states are created in order of
            // first appearance: "0 a b 1" then "1 b c 0" creates a, b, c and leaves count at 3.
            if (!hash_table_lookup(states, words[1 + k].c_str(), &v)) {
                vertex_t *state = stg_create_state(stg, words[1 + k].c_str(), nullptr);
                hash_table_insert(states, stg_get_state_name(state), state);
                count++;
                v = state;
            }
            ends[k] = static_cast<vertex_t *>(v);
        }
        // A provisional choice: the name goes through the same lookup as a .r name after the body,
        // where "ANY" or "*" gives way to the first ordinary state.
        if (first && !have_start) {
            stg_set_start(stg, ends[0]);
            stg_set_current(stg, ends[0]);
            start_name = words[1];
            have_start = true;
        }
        first = false;
        stg_create_transition(ends[0], ends[1], words[0].c_str(), words[3].c_str());
        products++;
        status = read_kiss_line(&line, fp);
    }
    // When the input ends after a transition, the kept line does not begin with a dot and this
    // test is passed over. Otherwise only the second character counts, so ".e" and ".end_kiss"
    // both end a table.
    if (status != -1 || char_at(line, 0) == '.') {
        // An end line, or the header's last line when the header ran to the
        // end of the input.
        if (char_at(line, 1) != 'e')
            return fail("kiss input must end with .end_kiss\n  reading aborted", nullptr, 0);
    }

    stg_set_num_inputs(stg, num_i);
    stg_set_num_outputs(stg, num_o);
    stg_set_num_states(stg, count);
    stg_set_num_products(stg, products);
    if (have_start) {
        vertex_t *start = nullptr;
        if (start_name != "ANY" && start_name != "*") {
            start = stg_find_state(stg, start_name.c_str());
            if (start == nullptr) return fail("Start state given is not a valid state", nullptr, 0);
        } else {
            for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr && start == nullptr; it = it->next) {
                vertex_t *v = static_cast<vertex_t *>(it->data);
                const char *name = stg_get_state_name(v);
                if (strcmp(name, "ANY") != 0 && strcmp(name, "*") != 0) start = v;
            }
        }
        if (start != nullptr) {
            stg_set_start(stg, start);
            stg_set_current(stg, start);
        } else {
            // Only "ANY" and "*" states: no start state at all.
            g_set_g_slot_static(stg, STG_START, nullptr);
            // The slots are cleared directly because stg_set_start treats null as fatal. A start
            // taken from the first transition would otherwise remain; with none, stg_check below
            // refuses the graph.
            g_set_g_slot_static(stg, STG_CURRENT, nullptr);
        }
    }
    if (!stg_check(stg)) return fail("STG failed stg_check\n", nullptr, 0);
    hash_table_free(states);
    *result = stg;
    return 1;
}
