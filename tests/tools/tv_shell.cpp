// Test-only optimiser shell: reads a BLIF or PLA file, runs command lines
// through the optimiser's interpreter and writes the network as BLIF.
//
//   tv_shell [-c LINE]... [-f FILE] [-o OUT] [-n] [-p|-P] INPUT
//
// INPUT is a BLIF file ("-" for standard input), or a PLA file when its
// name ends in ".pla" or with -p (one node per output) or -P (product terms
// feeding ORs); a PLA's don't cares become the external don't-care network.
// "-c" lines run in
// order, then the lines of the "-f" file. With -o the network is written as
// BLIF to OUT ("-" for standard output) at the end. The exit code is 0 when
// every line succeeded (or quit ended the run), else 1.
//
// It registers commands that the product does not have (unless -n):
//   read_blif FILE    the network becomes the file's network
//   write_blif [FILE] the network as BLIF (standard output without FILE)
//   print             each node's equation
//   tt                the truth table of the combinational part
//   set_original      the network keeps a copy of itself for verify
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/io.h"
#include "network_eval.h"
#include "optim/COMMAND/command.h"
#include "optim/NETWORK/network.h"
#include "util/util.h"

static int pla_shape = -1;  // -1: by the file name; 1 node per output; 0 AND-OR

static int ends_with(const char *text, const char *suffix)
{
    size_t n = std::strlen(text), m = std::strlen(suffix);
    return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

// Reads a file into a new network; null after printing the reason.
static network_t *shell_read(const char *path, int pla = -1)
{
    FILE *fp = std::strcmp(path, "-") == 0 ? stdin : std::fopen(path, "r");
    if (fp == nullptr) {
        std::fprintf(command_error_stream, "%s: %s\n", path, std::strerror(errno));
        return nullptr;
    }
    read_set_file_name(path);
    error_buffer_reset();
    network_t *network = nullptr;
    if (pla < 0 && ends_with(path, ".pla"))
        pla = 1;
    if (pla >= 0) {
        network = read_pla_network(fp, pla);
        if (network == nullptr)
            std::fprintf(command_error_stream, "read_blif: error reading PLA\n");
    } else {
        int result = read_blif(fp, &network);
        if (result != 1) {
            const char *text = error_buffer_text();
            std::fprintf(command_error_stream, "read_blif: %s", text != nullptr ? text : "");
            if (result == -1)
                std::fprintf(command_error_stream, "read_blif: no model in the file\n");
            network_free(network);
            network = nullptr;
        }
    }
    if (fp != stdin)
        std::fclose(fp);
    return network;
}

static void shell_write(network_t *network, FILE *fp)
{
    std::fprintf(fp, ".model %s\n.inputs", network_name(network));
    for (node_t *pi : tv_eval::list_nodes(network->pi))
        std::fprintf(fp, " %s", pi->name);
    std::fprintf(fp, "\n.outputs");
    for (node_t *po : tv_eval::list_nodes(network->po))
        std::fprintf(fp, " %s", po->name);
    std::fprintf(fp, "\n");
    text_buffer_t *text = text_buffer_new();
    write_blif_nodes(text, network);
    char *line = nullptr;
    int size = 0;
    while (text_buffer_read_line(text, &line, &size) == 0)
        std::fprintf(fp, "%s\n", line);
    std::free(line);
    text_buffer_free(text);
    std::fprintf(fp, ".end\n");
}

static int com_read_blif(network_t **network, int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(command_error_stream, "usage: read_blif file\n");
        return 1;
    }
    network_t *read = shell_read(argv[1]);
    if (read == nullptr)
        return 1;
    network_free(*network);
    *network = read;
    return 0;
}

static int com_write_blif(network_t **network, int argc, char **argv)
{
    if (argc > 2) {
        std::fprintf(command_error_stream, "usage: write_blif [file]\n");
        return 1;
    }
    FILE *fp = command_output_stream;
    if (argc == 2) {
        fp = command_open_file(argv[1], "w", nullptr, 0);
        if (fp == nullptr)
            return 1;
    }
    shell_write(*network, fp);
    if (fp != command_output_stream && fp != stdout)
        std::fclose(fp);
    else
        std::fflush(fp);
    return 0;
}

static int com_print(network_t **network, int argc, char **argv)
{
    array_t *nodes = get_node_list(*network, argc, argv);
    for (int i = 0; i < array_n(nodes); i++)
        node_print_equation(command_output_stream, array_fetch(node_t *, nodes, i));
    array_release(nodes);
    return 0;
}

static int com_tt(network_t **network, int, char **)
{
    std::fputs(tv_eval::truth_table(*network).c_str(), command_output_stream);
    return 0;
}

static int com_set_original(network_t **network, int, char **)
{
    network_free((*network)->original);
    (*network)->original = nullptr;
    (*network)->original = network_dup(*network);
    return 0;
}

static void usage()
{
    std::fprintf(stderr, "usage: tv_shell [-c line]... [-f file] [-o out.blif] [-n] [-p|-P] input\n");
    std::exit(2);
}

int main(int argc, char **argv)
{
    std::vector<std::string> lines;
    const char *script = nullptr;
    const char *output = nullptr;
    const char *input = nullptr;
    int test_commands = 1;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "-c" && i + 1 < argc)
            lines.push_back(argv[++i]);
        else if (a == "-f" && i + 1 < argc)
            script = argv[++i];
        else if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (a == "-n")
            test_commands = 0;
        else if (a == "-p")
            pla_shape = 1;
        else if (a == "-P")
            pla_shape = 0;
        else if (input == nullptr && (a == "-" || a[0] != '-'))
            input = argv[i];
        else
            usage();
    }
    if (input == nullptr)
        usage();

    optimizer_init();
    if (test_commands) {
        command_add("read_blif", com_read_blif, 1);
        command_add("write_blif", com_write_blif, 0);
        command_add("print", com_print, 0);
        command_add("tt", com_tt, 0);
        command_add("set_original", com_set_original, 0);
    }
    network_t *network = shell_read(input, pla_shape);
    if (network == nullptr) {
        optimizer_end();
        return 1;
    }

    int status = 0;
    for (const std::string &line : lines) {
        status = command_execute_line(&network, line.c_str());
        if (status != 0)
            break;
    }
    if (status == 0 && script != nullptr) {
        FILE *fp = std::fopen(script, "r");
        if (fp == nullptr) {
            std::fprintf(stderr, "%s: %s\n", script, std::strerror(errno));
            status = 1;
        } else {
            char *line = nullptr;
            size_t capacity = 0;
            while (status == 0 && getline(&line, &capacity, fp) >= 0)
                status = command_execute_line(&network, line);
            std::free(line);
            std::fclose(fp);
        }
    }
    if (status == 0 && output != nullptr) {
        FILE *fp = std::strcmp(output, "-") == 0 ? stdout : std::fopen(output, "w");
        if (fp == nullptr) {
            std::fprintf(stderr, "%s: %s\n", output, std::strerror(errno));
            status = 1;
        } else {
            shell_write(network, fp);
            if (fp != stdout)
                std::fclose(fp);
        }
    }
    std::fflush(command_output_stream);
    network_free(network);
    optimizer_end();
    return status == 0 || status == -1 ? 0 : 1;
}
