// The interpreter's own commands that need no network: echo, help, quit,
// save, source, time, usage, _iloop, _which.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "optim/COMMAND/command.h"
#include "util/util.h"

// Carries out the shell's own commands: printing text and times, finding and running script files,
// listing commands and showing help pages. Each handler returns the status that
// command_execute_line acts on, where a nonzero value ends the line. Running a script feeds its
// lines back to that interpreter, so a script may run another, and an error or a quit inside
// travels out through the same return values. File names go through command_open_file, which hands
// back a path the caller frees and may hand back stdin, which must stay open.
int com_echo(network_t **network, int argc, char **argv)
{
    (void)network;
    for (int i = 1; i < argc; i++)
        std::fprintf(command_output_stream, "%s ", argv[i]);
    std::fprintf(command_output_stream, "\n");
    return 0;
}

// The -1 is nonzero, so it stops the current line, then the script reading it, and so on outwards.
int com_quit(network_t **network, int argc, char **argv)
{
    (void)network;
    (void)argc;
    (void)argv;
    return -1;
}

// Reading of clock_msec at the last time command; 0 at first, so the first report shows elapsed
// equal to total.
static long time_last_clock = 0;

int com_time(network_t **network, int argc, char **argv)
{
    (void)network;
    (void)argv;
    if (argc != 1) {
        std::fprintf(command_error_stream, "usage: time");
        return 1;
    }
    // Taken once so that both figures agree: 1000 stored and 2500 now print as elapse 1.5 and
    // total 2.5.
    long now = clock_msec();
    std::fprintf(command_output_stream, "elapse: %2.1f seconds, total: %2.1f seconds\n",
                 static_cast<double>(now - time_last_clock) / 1000.0, static_cast<double>(now) / 1000.0);
    time_last_clock = now;
    return 0;
}

int com_usage(network_t **network, int argc, char **argv)
{
    (void)network;
    (void)argv;
    if (argc != 1) {
        std::fprintf(command_error_stream, "usage: usage -- give CPU usage statistics");
        return 1;
    }
    print_usage_statistics(command_output_stream);
    return 0;
}

int com_which(network_t **network, int argc, char **argv)
{
    (void)network;
    if (argc != 2)
        return 1;
    char *path = nullptr;
    FILE *fp = command_open_file(argv[1], "r", &path, 0);
    // A name of - gives stdin, which is why the close below is skipped for it.
    if (fp != nullptr) {
        std::fprintf(command_output_stream, "%s\n", path);
        if (fp != stdin)
            std::fclose(fp);
    }
    std::free(path);
    return 0;
}

// The optimiser's shell of old looped here for ever; a command that never
// returns would hang the compile, so it is refused.
int com_iloop(network_t **network, int argc, char **argv)
{
    (void)network;
    (void)argc;
    (void)argv;
    std::fprintf(command_error_stream, "_iloop: refused, the loop would never return\n");
    return 1;
}

int com_save(network_t **network, int argc, char **argv)
{
    (void)network;
    (void)argv;
    if (argc != 2) {
        std::fprintf(stderr, "usage: save filename\n");
        return 1;
    }
    // The optimiser keeps no program name, so its executable is never found.
    char *exe = locate_executable("");
    free_if_set(exe);
    std::fprintf(command_error_stream, "cannot locate current executable\n");
    return 1;
}

static void source_usage()
{
    std::fprintf(command_error_stream, "source [-psx] filename\n");
    std::fprintf(command_error_stream, "\t-p supply prompt before reading each line\n");
    std::fprintf(command_error_stream, "\t-s silently ignore nonexistant file\n");
    std::fprintf(command_error_stream, "\t-x echo each line as it is executed\n");
    std::fprintf(command_error_stream, "\t-l loop while literal count decreases\n");
    std::fprintf(command_error_stream, "\t-t loop for amount of time\n");
}

struct source_flags_t {
    int interactive, prompt, silent, echo, literal_loop, time_loop;
};

// The lines of one open file; whole lines of any length.
static int source_read_lines(network_t **network, FILE *fp, const source_flags_t &flags)
{
    int status = 0;
    int quit_hints = 0;
    char *line = nullptr;
    size_t capacity = 0;
    for (;;) {
        if (flags.prompt) {
            const char *prompt = command_get_variable("prompt");
            std::fputs(prompt != nullptr ? prompt : "qev> ", stdout);
            std::fflush(stdout);
        }
        // End of file is sticky on the stream; clearing it lets a terminal be read again after the
        // user has typed an end-of-file.
        std::clearerr(fp);
        ssize_t n = getline(&line, &capacity, fp);
        if (n < 0) {
            if (!flags.interactive) {
                status = 0;
                break;
            }
            // Five ends of file in a row each print the hint and the sixth leaves with -1; a line
            // read in between sets the count back to 0.
            if (quit_hints >= 5) {
                status = -1;
                break;
            }
            std::fprintf(command_error_stream, "\nUse \"quit\" to leave qev.\n");
            quit_hints++;
            continue;
        }
        quit_hints = 0;
        if (flags.echo)
            std::fprintf(command_output_stream, "%s", line);
        status = command_execute_line(network, line);
        if (status != 0)
            break;
    }
    std::free(line);
    return status;
}

// One run over the file: 0 or the status that ended it; *opened tells
// whether the file could be opened at all.
static int source_run(network_t **network, const char *name, const source_flags_t &flags, int *opened)
{
    char *path = nullptr;
    FILE *fp = command_open_file(name, "r", &path, flags.silent);
    if (fp == nullptr) {
        std::free(path);
        *opened = 0;
        // With -s a missing file counts as success, and opened at 0 tells com_source not to repeat
        // it.
        return flags.silent ? 0 : 1;
    }
    *opened = 1;
    int status = source_read_lines(network, fp, flags);
    if (fp != stdin) {
        // A quit is a normal way out, so -1 gets no abort message.
        if (status != 0 && status != -1)
            std::fprintf(command_error_stream, "aborting 'source %s'\n", path);
        std::fclose(fp);
    }
    std::free(path);
    return status;
}

int com_source(network_t **network, int argc, char **argv)
{
    source_flags_t flags = {0, 0, 0, 0, 0, 0};
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "ipsxlt")) != -1) {
        switch (c) {
        case 'i': flags.interactive = 1; break;
        case 'p': flags.prompt = 1; break;
        case 's': flags.silent = 1; break;
        case 'x': flags.echo = 1; break;
        case 'l': flags.literal_loop = 1; break;
        case 't': flags.time_loop = 1; break;
        default: source_usage(); return 1;
        }
    }
    if (argc - command_optind != 1) {
        source_usage();
        return 1;
    }
    // Fetched before the file runs, because a source or help inside it resets the option parser
    // and moves command_optind.
    const char *name = argv[command_optind];
    int opened = 0;
    int status = source_run(network, name, flags, &opened);
    if (status != 0 || !opened)
        return status;
    if (!flags.literal_loop && !flags.time_loop)
        return 0;
    // Results are compared from the second run on. With -l and no network saved yet, runs giving
    // 40, 38 and 38 literals end after the third, with a copy of the second in place.
    for (;;) {
        status = source_run(network, name, flags, &opened);
        if (status != 0 || !opened)
            return status;
        if (command_source_keep_best(network, flags.literal_loop))
            return 0;
    }
}

// Follows one alias step and gives its first word, so help on an alias shows the command behind
// it. The result belongs to the alias table or to the caller's text and is not to be freed.
const char *help_alias_target(const char *name)
{
    void *value = nullptr;
    if (alias_table != nullptr && avl_find(alias_table, (void *)name, &value)) {
        alias_entry_t *alias = static_cast<alias_entry_t *>(value);
        if (alias->count > 0)
            return alias->words[0];
    }
    return name;
}

// The text as one shell word.
static std::string shell_quote(const std::string &text)
{
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and reopens it: a'b becomes 'a'\''b'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}

int com_help(network_t **network, int argc, char **argv)
{
    (void)network;
    int all = 0;
    command_getopt_reset();
    int c;
    while ((c = command_getopt(argc, argv, "a")) != -1) {
        if (c == 'a') {
            all = 1;
        } else {
            std::fprintf(command_error_stream, "usage: help [-a] [command]\n");
            return 1;
        }
    }
    int rest = argc - command_optind;
    if (rest == 0) {
        int printed = 0;
        avl_iter_t *it = avl_iter_new(command_table, 0);
        void *key, *value;
        while (avl_iter_next(it, &key, &value)) {
            const char *name = static_cast<const char *>(key);
            // Names starting with an underscore are listed only with -a, and then alone.
            if ((name[0] == '_') != (all != 0))
                continue;
            std::fprintf(command_output_stream, "%-15s", name);
            if (++printed % 5 == 0)
                std::fprintf(command_output_stream, "\n");
        }
        avl_iter_free(it);
        // Ends a row left part full: 10 names already ended on a newline, 12 leave two on an open
        // row.
        if (printed % 5 != 0)
            std::fprintf(command_output_stream, "\n");
        return 0;
    }
    if (rest == 1) {
        const char *name = help_alias_target(argv[command_optind]);
        // The word names a help page; it may not lead anywhere else.
        if (std::strchr(name, '/') != nullptr) {
            std::fprintf(command_error_stream, "help: no help for '%s'\n", name);
            return 1;
        }
        char *lib = optimizer_library_dir();
        std::string page = std::string(lib) + "/help/" + name + ".fmt";
        std::free(lib);
        std::string command = "more " + shell_quote(page);
        // The pager writes straight to the descriptor, so text still buffered here would otherwise
        // appear after the page.
        std::fflush(stdout);
        std::fflush(command_output_stream);
        int rc = std::system(command.c_str());
        (void)rc;
        return 0;
    }
    std::fprintf(command_error_stream, "usage: help [-a] [command]\n");
    return 1;
}
