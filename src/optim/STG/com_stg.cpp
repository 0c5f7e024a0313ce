// The state-machine commands: extraction, display, cover check, one-hot
// encoding, conversion to logic, and state minimisation and assignment by
// outside programs run through the shell on temporary files.
#include "platform/platform.h"
#include "io/io.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "optim/STG/stg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Each conversion command here takes the state graph kept with the current network, writes it as
// text to a temporary file, runs a program through the shell with its input and output redirected,
// and reads the result back as a network or a graph. Names are then carried over from the former
// graph, and the caller's network pointer is changed last, so a failure leaves the old network in
// place. Extraction, the cover check and the dump work on the network directly. Ownership of the
// graph needs care: it must be detached from the old network before that is freed whenever the new
// network holds the same graph.
#define STG_FAIL(msg) node_fatal_error("optim/STG/COM_STG", __LINE__, msg)

namespace {

// Sixteen latches already allow 65536 states, so above this -a is refused outright and a plain
// extraction needs -e.
const int latch_limit = 16;
// Counted in edges of the extracted graph: 500 are still checked, 501 are skipped unless -c is
// given.
const int cover_check_limit = 500;

// The input and output files of one outside-program run. Both are made by
// mkstemp (never a guessable name) and removed on every path.
struct temp_files_t {
    // The flag is set once both files exist and cleared when they are removed, so it tells whether
    // there is anything left to erase.
    std::string in, out;
    bool made = false;
};

// A new empty file of a name no one can guess; on failure *name holds the
// pattern that could not be made.
bool make_temp_name(std::string *name)
{
    // An empty TMPDIR counts as unset; otherwise the pattern would start at the root directory.
    const char *dir = getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = P_tmpdir;
    *name = std::string(dir) + "/tvstgXXXXXX";
    // mkstemp writes the chosen letters over the X's inside the string's own buffer, so the string
    // ends up holding the real name.
    int fd = mkstemp(&(*name)[0]);
    if (fd < 0) return false;
    // Only the descriptor is given up. The empty file stays on disk and keeps the name reserved
    // until it is opened again by name.
    close(fd);
    return true;
}

// The input name and then the output name.
bool make_temp_files(temp_files_t *files)
{
    if (!make_temp_name(&files->in)) {
        fprintf(korerr, "error: can not open temporary file - %s\n", files->in.c_str());
        return false;
    }
    if (!make_temp_name(&files->out)) {
        // The first file has to be erased by hand here: the flag is still false, so
        // remove_temp_files would do nothing.
        platform_erase_file(files->in.c_str());
        fprintf(korerr, "error: can not open temporary file - %s\n", files->out.c_str());
        return false;
    }
    files->made = true;
    return true;
}

void remove_temp_files(temp_files_t *files)
{
    // A second call, or a call on a pair that was not fully made, does nothing.
    if (!files->made) return;
    platform_erase_file(files->in.c_str());
    platform_erase_file(files->out.c_str());
    files->made = false;
}

std::string redirected(const std::string &program, const temp_files_t &files)
{
    return program + " < " + files.in + " > " + files.out;
}

// The format must hold exactly one %s, which takes the buffer's text; an empty buffer prints
// nothing, not even the format's newline.
void print_error_buffer(const char *format)
{
    const char *text = error_buffer_text();
    if (text != nullptr && *text != '\0') fprintf(korerr, format, text);
}

// A primary input that is not a latch output; an output that is not a
// latch input.
bool is_real_pi(node_t *node)
{
    // A node tied to no latch is real, and so is one whose latch has some other node as its
    // output.
    latch_t *l = latch_from_node(node);
    return l == nullptr || l->latch_output != node;
}

bool is_real_po(node_t *node)
{
    latch_t *l = latch_from_node(node);
    return l == nullptr || l->latch_input != node;
}

// Renames one node of the network and its namesake in the external
// don't-care network.
void rename_node(network_t *network, node_t *node, const std::string &name)
{
    // The old name is copied before the rename, because the don't-care twin is still filed under
    // it and node->name no longer gives it afterwards.
    std::string old = node->name != nullptr ? node->name : "";
    network_change_name(network, node, dup_string(name.c_str()));
    network_t *dc = network_dc_network(network);
    if (dc == nullptr) return;
    node_t *twin = network_find_node(dc, old.c_str());
    // The two networks get separate copies of the new name, so neither depends on the other's
    // string.
    if (twin != nullptr) network_change_name(dc, twin, dup_string(name.c_str()));
}

// Stores a copy of the name at the given place of the graph's input or output names, making the
// array if the graph has none. With one name present and index 3, places 1 and 2 are filled with
// empty strings before place 3 is written, so later readers find a string at every place.
void set_name_at(stg_t *stg, int inputs, int index, const char *name)
{
    array_t *names = stg_get_name_array(stg, inputs);
    if (names == nullptr) {
        names = array_new(sizeof(char *), index + 1);
        stg_set_name_array(stg, names, inputs);
    }
    // The name being replaced belongs to the array and is released here, so the incoming name must
    // not be that same string: it is copied only further down.
    if (index < array_n(names)) free_if_set(array_fetch(char *, names, index));
    while (array_n(names) < index) array_insert_last(char *, names, dup_string(""));
    array_insert(char *, names, index, dup_string(name));
}

// Works in two passes over the inputs or the outputs. The first puts a prefix on every node, which
// moves the present names out of the way so that a former name cannot meet one still in use. The
// second gives the real inputs or outputs the former graph's names, in order. Latch nodes keep the
// prefixed name, for example LatchOut_ followed by what the node was called before.
void copy_names_of(network_t *network, stg_t *former, stg_t *own, int inputs)
{
    list_t *list = inputs ? network->pi : network->po;
    const char *prefix = inputs ? "LatchOut_" : "LatchIn_";
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        rename_node(network, node, std::string(prefix) + (node->name != nullptr ? node->name : ""));
    }
    array_t *names = stg_get_name_array(former, inputs);
    // The former graph must carry a name array for this side; going on without one is treated as a
    // broken program state, not as a user error.
    if (names == nullptr) node_assert_failed("optim/STG/STG_UTIL", __LINE__, "ex");
    int k = 0;
    for (list_item_t *it = list->first; it != nullptr; it = it->next) {
        node_t *node = static_cast<node_t *>(it->data);
        // Latch nodes are passed over without advancing k, so k counts real nodes only and matches
        // the places in the former graph's array.
        if (inputs ? !is_real_pi(node) : !is_real_po(node)) continue;
        // When the former graph has fewer names than there are real nodes, the remaining ones keep
        // their prefixed names.
        if (k >= array_n(names)) break;
        const char *name = array_fetch(char *, names, k);
        rename_node(network, node, name);
        // The test for the same graph is essential: set_name_at would free the very string that
        // name points to before copying it. It applies after stg_to_network, where the new network
        // holds the former graph itself.
        if (own != nullptr && own != former) set_name_at(own, inputs, k, name);
        k++;
    }
}

// Accepts a whole decimal number from 0 to 2 and leaves *value alone otherwise, so the caller's
// default survives a bad text.
bool parse_option(const char *text, int *value)
{
    if (text == nullptr || *text == '\0') return false;
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long v = strtol(text, &end, 10);
    // The end test refuses trailing characters, as in 1x, and also a text without digits, where
    // strtol stops at the start.
    if (errno != 0 || *end != '\0' || v < 0 || v > 2) return false;
    *value = (int)v;
    return true;
}

// A shell command line of the program words, each followed by one blank.
std::string joined_words(int argc, char **argv, int from)
{
    std::string words;
    for (int i = from; i < argc; i++) {
        words += argv[i];
        words += ' ';
    }
    return words;
}

int stg_extract_usage(const char *name)
{
    fprintf(korerr, "Usage: %s [-a] [-e] [-c]\n", name);
    fprintf(korerr, "\t-a: find for all possible start states\n");
    fprintf(korerr, "\t    (only if there are no more than %d latches)\n", latch_limit);
    fprintf(korerr, "\t-e: extract even if the number of latches exceeds %d\n", latch_limit);
    fprintf(korerr, "\t-c: always check that the network covers the STG\n");
    return 1;
}

// The shared front of state assignment and minimisation: the option scan
// and the command line; 0 to go on.
int outside_command(int argc, char **argv, const char *usage, const char *default_program, bool assign,
                    std::string *program, std::string *words, bool *help)
{
    // The scan looks only for -x, which prints the usage and fails. Other options are meant for
    // the outside program and reach it through the joined words.
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "x")) != -1) {
        if (c == 'x') {
            fprintf(korerr, "%s", usage);
            return 1;
        }
    }
    *help = false;
    // Without arguments the default program runs alone; the empty words tell command_line_of to
    // use the program name.
    if (argc <= 1) {
        *program = default_program;
        words->clear();
        return 0;
    }
    *program = argv[1];
    *words = joined_words(argc, argv, 1);
    // A help flag is noticed but stays in the words, so the outside program sees it too. The
    // longer spelling -help counts for state assignment only.
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-h") == 0 || (assign && strcmp(argv[i], "-help") == 0)) *help = true;
    return 0;
}

std::string command_line_of(const std::string &program, const std::string &words, const temp_files_t &files)
{
    // The words already begin with the program name, so they replace it rather than follow it. For
    // nova -e ih the words are those three with a trailing blank, and the redirections are
    // appended to that.
    if (words.empty()) return redirected(program, files);
    return redirected(words, files);
}

void credit_line(const std::string &program, const char *kind)
{
    fprintf(korout, "Running %s, ", program.c_str());
    fprintf(korout, "an outside %s program\n", kind);
}

// Writes the KISS table (outside help mode) and runs the command line.
// Returns 0 to read the output, 1 on failure, 2 when help mode is done.
int run_outside(stg_t *stg, temp_files_t *files, const std::string &line, bool help, const char *what)
{
    // On return 0 the files are still there and the caller must remove them after reading; on 1 or
    // 2 they are already gone.
    FILE *fp = fopen(files->in.c_str(), "w");
    if (fp == nullptr) {
        fprintf(korerr, "error: can not open temporary file - %s\n", files->in.c_str());
        remove_temp_files(files);
        return 1;
    }
    // In help mode no table is written, so the program gets an empty input.
    if (!help && !write_kiss(fp, stg)) {
        fprintf(korerr, "error in write_kiss\n");
        fclose(fp);
        remove_temp_files(files);
        return 1;
    }
    fclose(fp);
    // The child process writes to the same terminal or file, so text still buffered here would
    // otherwise appear after the child's own.
    fflush(korout);
    fflush(korerr);
    int status = system(line.c_str());
    // This comes before the status test, so a program that exits non-zero after printing its help
    // is not reported as failed.
    if (help) {
        remove_temp_files(files);
        return 2;
    }
    if (status != 0) {
        fprintf(korerr, "%s program returned non-zero exit status\n%s\n", what, line.c_str());
        remove_temp_files(files);
        return 1;
    }
    return 0;
}

} // namespace

// Writes the graph as a PLA table, one row per edge: inputs, present code, next code, outputs. The
// state bits are therefore the last inputs and the first outputs, and stg_to_network relies on
// that to pair latches. With 2 code bits, 3 inputs and 1 output the header says .i 5 and .o 3.
// Returns 0 on success and 1 when the start state has no code.
int stg_write_encoded_table(FILE *fp, stg_t *stg)
{
    vertex_t *start = stg_get_start(stg);
    const char *code = start != nullptr ? stg_get_state_code(start) : nullptr;
    if (code == nullptr) {
        fprintf(korerr, "FSM has no encoding\n");
        return 1;
    }
    // The width is taken from the start state alone, so all the states' codes must have this
    // length for the rows to fit the header.
    int n = (int)strlen(code);
    // Type fr gives the on-set and the off-set, which leaves combinations not covered by a row as
    // don't cares for the minimiser.
    fprintf(fp, ".type fr\n");
    fprintf(fp, ".i %d\n", n + stg_get_num_inputs(stg));
    fprintf(fp, ".o %d\n", n + stg_get_num_outputs(stg));
    for (list_item_t *it = g_get_edges(stg)->first; it != nullptr; it = it->next) {
        edge_t *e = static_cast<edge_t *>(it->data);
        const char *from = stg_get_state_code(g_e_source(e));
        const char *to = stg_get_state_code(g_e_dest(e));
        fprintf(fp, "%s %s %s %s\n", stg_edge_input_string(e), from != nullptr ? from : "", to != nullptr ? to : "",
                stg_edge_output_string(e));
    }
    fprintf(fp, ".e\n");
    return 0;
}

// Turns an encoded graph into logic with latches: write the table, minimise it, read it as a
// network, then tie the state bits together. On success the returned network holds the graph, so
// the caller must detach it from any other network. On a null return the graph is still the
// caller's.
network_t *stg_to_network(stg_t *stg, int option)
{
    if (stg == nullptr) {
        fprintf(korerr, "stg_to_network: no stg specified\n");
        return nullptr;
    }
    vertex_t *start = stg_get_start(stg);
    const char *code = start != nullptr ? stg_get_state_code(start) : nullptr;
    if (code == nullptr) {
        fprintf(korerr, "error: FSM has no encoding\n");
        return nullptr;
    }
    if (option < 0 || option > 2) return nullptr;
    temp_files_t files;
    if (!make_temp_files(&files)) return nullptr;
    // The option acts twice: 2 changes the minimiser's command line, and 0 is read back
    // differently from 1 and 2 further down.
    std::string line = redirected(option == 2 ? "plamin -Dso" : "plamin", files);

    FILE *fp = fopen(files.in.c_str(), "w");
    if (fp == nullptr) {
        fprintf(korerr, "error: can not open temporary file - %s\n", files.in.c_str());
        remove_temp_files(&files);
        return nullptr;
    }
    if (stg_write_encoded_table(fp, stg) != 0) {
        fprintf(korerr, "error in writing encoded state table\n");
        fclose(fp);
        remove_temp_files(&files);
        return nullptr;
    }
    fclose(fp);
    // Flushed for the same reason as in run_outside: the child's output should follow what was
    // printed so far.
    fflush(korout);
    fflush(korerr);
    if (system(line.c_str()) != 0) {
        fprintf(korerr, "stg to network program returned non-zero exit status\n%s\n", line.c_str());
        remove_temp_files(&files);
        return nullptr;
    }
    // The reader's file name is set just for this file and cleared on both ways out, the failed
    // open and the finished read.
    read_set_file_name(files.out.c_str());
    fp = fopen(files.out.c_str(), "r");
    if (fp == nullptr) {
        fprintf(korerr, "error: can not open output file - %s\n", files.out.c_str());
        read_set_file_name(nullptr);
        remove_temp_files(&files);
        return nullptr;
    }
    // Emptied first so that whatever is printed after the read comes from this read.
    error_buffer_reset();
    network_t *network = read_pla_network(fp, option == 0 ? 0 : 1);
    read_set_file_name(nullptr);
    fclose(fp);
    remove_temp_files(&files);
    if (network == nullptr) {
        fprintf(korerr, "read_blif: error reading PLA\n");
        return nullptr;
    }
    print_error_buffer("%s");
    error_buffer_reset();
    if (!network_check(network)) {
        print_error_buffer("%s\n");
        network_free(network);
        return nullptr;
    }

    int n = (int)strlen(code);
    int pis = network_num_pi(network);
    // Checked before any latch is made, since the loop below takes n outputs from the front and n
    // inputs from the back.
    if (network_num_po(network) < n || pis < n) {
        // The minimiser's table lacks the state bits; nothing to pair.
        fprintf(korerr, "stg_to_network: the minimised table has fewer than %d inputs or outputs\n", n);
        network_free(network);
        return nullptr;
    }
    // With 5 inputs and 2 code bits first is 3: output 0 and input 3 form latch 0, output 1 and
    // input 4 form latch 1.
    int first = pis > n ? pis - n : 0;
    for (int k = 0; k < n; k++) {
        // Bit k of the start state's code becomes the reset value of latch k, so code 01 starts
        // the latches at 0 and 1. A character other than 0 or 1 is a fatal error, because a latch
        // here needs a definite start.
        int value = code[k] == '0' ? 0 : code[k] == '1' ? 1 : -1;
        if (value < 0) STG_FAIL("An encoding bit for the start state has an invalid value");
        latch_t *latch = nullptr;
        network_create_latch(network, &latch, network_get_po(network, k), network_get_pi(network, first + k));
        latch_set_initial_value(latch, value);
        latch_set_current_value(latch, value);
    }
    // Any graph the network already has is released before the caller's takes its place.
    stg_free(network_stg(network));
    network_set_stg(network, stg);
    return network;
}

// Both sides are renamed in turn, inputs first. The former graph must still be alive, so callers
// do this before freeing the network that owns it.
void stg_copy_latch_names(network_t *network, stg_t *former)
{
    if (former == nullptr) return;
    stg_t *own = network_stg(network);
    copy_names_of(network, former, own, 1);
    copy_names_of(network, former, own, 0);
}

// Prints the edges grouped by their source state, so a state without outgoing edges shows up only
// as a destination, if at all. The network may be null, which drops the two name lists; latch
// nodes are left out of them.
void stg_dump(stg_t *stg, network_t *network)
{
    if (stg == nullptr) {
        fprintf(korout, "NIL stg\n");
        return;
    }
    vertex_t *start = stg_get_start(stg);
    fprintf(korout, "\nInitial state %s\n", start != nullptr ? stg_get_state_name(start) : "");
    if (network != nullptr) {
        fprintf(korout, "PI list: ");
        for (list_item_t *it = network->pi->first; it != nullptr; it = it->next) {
            node_t *node = static_cast<node_t *>(it->data);
            if (is_real_pi(node)) fprintf(korout, "%s  ", node_display_name(node));
        }
        fprintf(korout, "\nPO list: ");
        for (list_item_t *it = network->po->first; it != nullptr; it = it->next) {
            node_t *node = static_cast<node_t *>(it->data);
            if (is_real_po(node)) fprintf(korout, "%s  ", node_display_name(node));
        }
        fprintf(korout, "\n");
    }
    fprintf(korout, "PresentState input  output NextState\n");
    for (list_item_t *v = g_get_vertices(stg)->first; v != nullptr; v = v->next) {
        vertex_t *state = static_cast<vertex_t *>(v->data);
        for (list_item_t *e = g_get_out_edges(state)->first; e != nullptr; e = e->next) {
            edge_t *edge = static_cast<edge_t *>(e->data);
            fprintf(korout, "%s %s %s %s\n", stg_get_state_name(state), stg_edge_input_string(edge),
                    stg_edge_output_string(edge), stg_get_state_name(g_e_dest(edge)));
        }
    }
    fprintf(korout, "\n");
}

int com_stg_extract(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    int all = 0, exceed = 0, check = 0, c;
    while ((c = command_getopt(argc, argv, "aec")) != -1) {
        if (c == 'a')
            all = 1;
        else if (c == 'e')
            exceed = 1;
        else if (c == 'c')
            check = 1;
        else
            return stg_extract_usage(argv[0]);
    }
    int latches = list_length((*network)->latches);
    if (latches == 0) {
        fprintf(korerr, "Network has no latches\n");
        return 1;
    }
    // Tested before the -e rule, so -a with 17 latches is refused even when -e is given too.
    if (all && latches > latch_limit) {
        fprintf(korerr, "Network has too many latches,");
        fprintf(korerr, "Cannot use all states as initial states\n");
        return 1;
    }
    if (latches > latch_limit && !exceed) {
        fprintf(korerr, "Network has too many latches,");
        fprintf(korerr, " STG may take a long time to extract.\n");
        fprintf(korerr, "Use stg_extract -e to override.\n");
        return 1;
    }
    long begin = clock_msec();
    stg_t *stg = stg_extract_states(*network, all);
    long end = clock_msec();
    // A failed extraction has reported why; the command fails with it
    // rather than checking whatever graph the network kept.
    if (stg == nullptr) return 1;
    fprintf(korout, "Total number of states = %d\n", stg_extract_num_states());
    fprintf(korout, "Total number of edges = %d\n", stg_extract_num_edges());
    fprintf(korout, "Total time = %g\n", (double)(end - begin) * 0.001);
    // Skipping the check still counts as success; with -c, or at 500 edges or fewer, the command's
    // result is that of the check.
    if (!check && stg_extract_num_edges() > cover_check_limit) {
        fprintf(korout, "NOTE: There are more than %d transitions\n", cover_check_limit);
        fprintf(korout, "\tSkipping the check that network covers the STG\n");
        fprintf(korout, "\tUse the -c option to force this check\n");
        return 0;
    }
    return network_stg_check(*network) ? 0 : 1;
}

int com_stg_to_network(network_t **network, int argc, char **argv)
{
    command_getopt_reset();
    // Option 1 is the default when -e is not given.
    int option = 1, c;
    while ((c = command_getopt(argc, argv, "e:")) != -1) {
        if (c != 'e' || !parse_option(command_optarg, &option)) {
            fprintf(korerr, "usage: stg_to_network [-e option]\n");
            return 1;
        }
    }
    stg_t *stg = network_stg(*network);
    network_t *result = stg_to_network(stg, option);
    if (result == nullptr) return 1;
    stg_copy_latch_names(result, stg);
    // The new network now holds this graph, so it is taken off the old one first; freeing the old
    // network would otherwise take the graph with it.
    network_set_stg(*network, nullptr);
    network_free(*network);
    *network = result;
    return 0;
}

int com_state_assign(network_t **network, int argc, char **argv)
{
    std::string program, words;
    bool help = false;
    if (outside_command(argc, argv, "usage: state_assign program_name options\n", "nova", true, &program, &words,
                        &help) != 0)
        return 1;
    // Cleared before the run so that the messages shown after read_blif belong to that read.
    error_buffer_reset();
    stg_t *stg = network_stg(*network);
    if (stg == nullptr) {
        fprintf(korerr, "There is no stg\n");
        return 1;
    }
    temp_files_t files;
    if (!make_temp_files(&files)) return 1;
    std::string line = command_line_of(program, words, files);
    if (program == "nova" || program == "jedi") credit_line(program, "state-assignment");
    int ran = run_outside(stg, &files, line, help, "state assignment");
    // Finished help mode is success for the user, and the network stays as it was.
    if (ran != 0) return ran == 2 ? 0 : 1;

    FILE *fp = fopen(files.out.c_str(), "r");
    if (fp == nullptr) {
        fprintf(korerr, "error: can not open output file - %s\n", files.out.c_str());
        remove_temp_files(&files);
        return 1;
    }
    read_set_file_name(files.out.c_str());
    network_t *result = nullptr;
    int status = read_blif(fp, &result);
    read_set_file_name(nullptr);
    fclose(fp);
    remove_temp_files(&files);
    if (status != 1) {
        fprintf(korerr, "Error in state assignment program output:\n");
        fprintf(korerr, "read_blif: %s\n", error_buffer_text() != nullptr ? error_buffer_text() : "");
        // A failed read may still have left a partly built network, which is released here.
        if (result != nullptr) network_free(result);
        return 1;
    }
    print_error_buffer("%s");
    // The program may answer with a coded state graph and no logic. The graph is then detached,
    // the empty network dropped, and the logic built from the graph with option 1.
    if (network_num_pi(result) == 0 || network_num_po(result) == 0) {
        stg_t *encoded = network_stg(result);
        network_set_stg(result, nullptr);
        network_free(result);
        result = stg_to_network(encoded, 1);
        if (result == nullptr) {
            // The failed conversion did not take the graph over and its former network is gone, so
            // it is released here.
            stg_free(encoded);
            return 1;
        }
    }
    stg_copy_latch_names(result, stg);
    network_set_name(result, network_name(*network));
    // Freed last: stg still belongs to the old network and was needed for the names, as was the
    // network's own name.
    network_free(*network);
    *network = result;
    return 0;
}

int com_state_minimize(network_t **network, int argc, char **argv)
{
    std::string program, words;
    bool help = false;
    if (outside_command(argc, argv, "usage: state_mininimize program_name options\n", "stamina", false, &program,
                        &words, &help) != 0)
        return 1;
    error_buffer_reset();
    stg_t *stg = network_stg(*network);
    if (stg == nullptr) {
        fprintf(korerr, "There is no stg\n");
        return 1;
    }
    // Counted now because the old graph is gone by the time the two totals are printed.
    int before = stg_get_num_states(stg);
    temp_files_t files;
    if (!make_temp_files(&files)) return 1;
    std::string line = command_line_of(program, words, files);
    if (program == "stamina") credit_line(program, "state-minimisation");
    int ran = run_outside(stg, &files, line, help, "state minimization");
    if (ran != 0) return ran == 2 ? 0 : 1;

    FILE *fp = fopen(files.out.c_str(), "r");
    if (fp == nullptr) {
        fprintf(korerr, "error: can not open output file - %s\n", files.out.c_str());
        remove_temp_files(&files);
        return 1;
    }
    stg_t *minimized = nullptr;
    int status = read_kiss(fp, &minimized);
    fclose(fp);
    remove_temp_files(&files);
    // Here zero means failure, unlike the read_blif call in com_state_assign, which is compared
    // with 1.
    if (!status) {
        fprintf(korerr, "Error in state minimization program output:\n");
        fprintf(korerr, "read_kiss: %s\n", error_buffer_text() != nullptr ? error_buffer_text() : "");
        return 1;
    }
    print_error_buffer("%s");
    // Must come before the old network is freed, since stg belongs to it.
    stg_copy_names(stg, minimized);
    // The result is a fresh network with just a name and the smaller graph. The old logic is
    // dropped, as it implements the former states; logic for the new ones has to be made by a
    // later command.
    network_t *result = network_alloc();
    network_set_name(result, network_name(*network));
    network_free(*network);
    network_set_stg(result, minimized);
    *network = result;
    fprintf(korout, "Number of states in original machine : %d\n", before);
    fprintf(korout, "Number of states in minimized machine : %d\n", stg_get_num_states(minimized));
    return 0;
}

int com_stg_cover(network_t **network, int, char **)
{
    command_getopt_reset();
    if (!network_stg_check(*network)) return 1;
    fprintf(korout, "STG covers the network\n");
    return 0;
}

int com_one_hot(network_t **network, int, char **)
{
    command_getopt_reset();
    stg_t *stg = network_stg(*network);
    if (stg == nullptr) {
        fprintf(korout, "No stg present\n");
        return 0;
    }
    int s = stg_get_num_states(stg);
    // One code bit per state, starting from all zeros, so a machine of s states gets s latches.
    std::string code((size_t)(s > 0 ? s : 0), '0');
    int k = 0;
    for (list_item_t *it = g_get_vertices(stg)->first; it != nullptr; it = it->next, k++) {
        // States past the counted ones keep the last code.
        if (k < s) {
            // One string is reused and its single 1 moves right: three states get 100, 010 and 001
            // in the graph's vertex order.
            if (k > 0) code[(size_t)k - 1] = '0';
            code[(size_t)k] = '1';
        }
        stg_set_code(static_cast<vertex_t *>(it->data), code.c_str());
    }
    network_t *result = stg_to_network(stg, 0);
    // The network is kept on failure, but its states already carry the one-hot codes set above.
    if (result == nullptr) return 1;
    network_set_name(result, network_name(*network));
    stg_copy_latch_names(result, stg);
    // As in com_stg_to_network, the graph has passed to the result and must not go down with the
    // old network.
    network_set_stg(*network, nullptr);
    network_free(*network);
    *network = result;
    return 0;
}

int com_stg_dump_graph(network_t **network, int, char **)
{
    command_getopt_reset();
    stg_dump(network_stg(*network), *network);
    return 0;
}

void stg_init()
{
    // The state and edge totals that stg_extract prints start from a known value.
    stg_extract_reset_totals();
    // The last argument is 1 for the commands that can put a new network or graph in place, and 0
    // for the cover check and the dump.
    command_add("stg_extract", com_stg_extract, 1);
    command_add("stg_to_network", com_stg_to_network, 1);
    command_add("state_assign", com_state_assign, 1);
    command_add("state_minimize", com_state_minimize, 1);
    command_add("stg_cover", com_stg_cover, 0);
    command_add("one_hot", com_one_hot, 1);
    command_add("_stg_dump_graph", com_stg_dump_graph, 0);
}
