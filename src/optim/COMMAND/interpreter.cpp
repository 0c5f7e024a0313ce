// Command lines: splitting into commands and words, aliases, dispatch through
// the command table, autoexec, shell escapes, registration, the alias and
// variable commands and the redirection of the two command streams.
#include "optim/COMMAND/command.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#include "util/util.h"

// Turns a line of text into handler calls. command_execute_line first offers the text to the shell
// escape, then splits off one command, expands aliases on its first word, dispatches it through
// the command table and frees the words, going on after a ';' while the status stays 0. A
// successful command may trigger the autoexec variable, which re-enters the same path under a
// flag. The three tables own their names and values, and lookups treat a table that is still null
// as empty. Printing goes through two shared stream pointers that com_set can point at files.
avl_tree_t *command_table = nullptr;
avl_tree_t *alias_table = nullptr;
avl_tree_t *variable_table = nullptr;

FILE *command_output_stream = stdout;
FILE *command_error_stream = stderr;
// References, not copies: assigning to korout or korerr redirects the stream itself.
FILE *&korout = command_output_stream;
FILE *&korerr = command_error_stream;

// Set while the autoexec line runs, so the commands in it do not start autoexec again.
int autoexec_running = 0;

// An alias whose expansion keeps naming aliases is cut off here.
static const int ALIAS_LOOP_LIMIT = 20;

static int is_blank(int c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Returns 0 and leaves status alone unless the first nonblank character is '!'. Otherwise the
// whole rest goes to the shell, semicolons included: in 'echo a; !ls; pwd' the shell gets 'ls;
// pwd'.
int command_shell_escape(const char *text, int *status)
{
    const char *p = text;
    while (*p != '\0' && is_blank(*p))
        p++;
    if (*p != '!')
        return 0;
    std::fflush(stdout);
    std::fflush(stderr);
    if (command_output_stream != stdout)
        std::fflush(command_output_stream);
    int rc = std::system(p + 1);
    // No child at all, or one ended by a signal, counts as 1; a normal exit passes its own code
    // on.
    if (rc == -1)
        *status = 1;
    else if (WIFEXITED(rc))
        *status = WEXITSTATUS(rc);
    else
        *status = 1;
    return 1;
}

// Splits off one command and returns where it stopped: at ';', at '#' or at the end of the text.
// For 'set x "a b"; quit' it yields set, x and a b and stops at the semicolon. The caller owns the
// words and the vector, which ends in a null pointer.
const char *command_split_words(const char *text, int *argc_out, char ***argv_out)
{
    int capacity = 5;
    int argc = 0;
    char **argv = static_cast<char **>(zalloc(capacity * sizeof(char *)));
    const char *p = text;
    for (;;) {
        while (*p != '\0' && is_blank(*p))
            p++;
        // Find the end of the word: a ';', '#' or blank outside quotes.
        int single_q = 0, double_q = 0;
        const char *start = p;
        const char *q = p;
        for (; *q != '\0'; q++) {
            char c = *q;
            if (c == '\'')
                single_q = !single_q;
            else if (c == '"')
                double_q = !double_q;
            else if (!single_q && !double_q && (c == ';' || c == '#' || is_blank(c)))
                break;
        }
        if (*q == '\0' && (single_q || double_q))
            std::fprintf(command_error_stream, "ignoring unbalanced quote ...\n");
        if (q == start)
            break;  // an empty word ends the command
        size_t n = static_cast<size_t>(q - start);
        char *word = static_cast<char *>(zalloc(n + 1));
        size_t k = 0;
        for (const char *r = start; r < q; r++) {
            if (*r == '\'' || *r == '"')
                continue;
            word[k++] = is_blank(*r) ? ' ' : *r;
        }
        // A word of quotes alone, such as '', ends up empty but is still counted, which allows
        // empty arguments.
        word[k] = '\0';
        // Leaves room for the word and the closing null: at capacity 5 the fifth word needs six
        // slots, so the vector grows to 10.
        if (argc + 1 >= capacity) {
            capacity *= 2;
            argv = static_cast<char **>(zrealloc(argv, capacity * sizeof(char *)));
        }
        argv[argc++] = word;
        argv[argc] = nullptr;
        p = q;
    }
    *argc_out = argc;
    *argv_out = argv;
    return p;
}

// Frees what the splitter or alias_expand built. Handlers only borrow the words, so one that keeps
// a text has to copy it, as com_alias and com_set do.
void command_free_words(int argc, char **argv)
{
    if (argv == nullptr)
        return;
    for (int i = 0; i < argc; i++)
        free_if_set(argv[i]);
    std::free(argv);
}

static alias_entry_t *alias_lookup(const char *name)
{
    void *value = nullptr;
    if (alias_table == nullptr || !avl_find(alias_table, (void *)name, &value))
        return nullptr;
    return static_cast<alias_entry_t *>(value);
}

// Replaces the first word until it names no alias, and returns 1 once the limit is reached. If ll
// stands for 'p -s', then 'll a' becomes p, -s, a. Both outcomes leave a valid vector for the
// caller to free.
int alias_expand(int *argc_io, char ***argv_io)
{
    int replacements = 0;
    for (;;) {
        int argc = *argc_io;
        char **argv = *argv_io;
        if (argc < 1)
            return 0;
        alias_entry_t *alias = alias_lookup(argv[0]);
        if (alias == nullptr)
            return 0;
        int new_argc = alias->count + argc - 1;
        char **new_argv = static_cast<char **>(zalloc((new_argc + 1) * sizeof(char *)));
        for (int i = 0; i < alias->count; i++)
            new_argv[i] = dup_string(alias->words[i]);
        // The arguments move over by pointer, so only the old first word and the old vector are
        // freed below.
        for (int i = 1; i < argc; i++)
            new_argv[alias->count + i - 1] = argv[i];
        free_if_set(argv[0]);
        std::free(argv);
        *argc_io = new_argc;
        *argv_io = new_argv;
        // An alias that names itself would otherwise expand for ever; the twentieth replacement is
        // already an error.
        if (++replacements >= ALIAS_LOOP_LIMIT) {
            std::fprintf(command_error_stream, "error -- alias loop\n");
            return 1;
        }
    }
}

char *command_get_variable(const char *name)
{
    void *value = nullptr;
    if (variable_table == nullptr || !avl_find(variable_table, (void *)name, &value))
        return nullptr;
    return static_cast<char *>(value);
}

int command_dispatch(network_t **network, int argc, char **argv)
{
    if (argc == 0)
        return 0;
    void *value = nullptr;
    if (command_table == nullptr || !avl_find(command_table, argv[0], &value)) {
        std::fprintf(command_error_stream, "unknown command '%s'\n", argv[0]);
        return 1;
    }
    command_entry_t *entry = static_cast<command_entry_t *>(value);
    int status = entry->handler(network, argc, argv);
    // Autoexec follows successful commands only, and its status then replaces theirs, so a failing
    // autoexec also stops the rest of the line.
    if (status == 0 && !autoexec_running) {
        char *autoexec = command_get_variable("autoexec");
        if (autoexec != nullptr) {
            // The value may be replaced while it runs; run a copy.
            char *line = dup_string(autoexec);
            autoexec_running = 1;
            status = command_execute_line(network, line);
            autoexec_running = 0;
            std::free(line);
        }
    }
    return status;
}

// Runs the commands of a line until one returns nonzero: in 'a; b; c' a failing b keeps c from
// running, and its status is returned.
int command_execute_line(network_t **network, const char *line)
{
    int status = 0;
    const char *p = line;
    for (;;) {
        if (command_shell_escape(p, &status))
            return status;
        int argc = 0;
        char **argv = nullptr;
        const char *end = command_split_words(p, &argc, &argv);
        if (alias_expand(&argc, &argv) == 0)
            status = command_dispatch(network, argc, argv);
        else
            status = 1;
        command_free_words(argc, argv);
        if (status != 0 || *end != ';')
            return status;
        p = end + 1;
    }
}

// A failed insertion means the table lost track of its own entries.
[[noreturn]] static void command_assert_failed(const char *file, int line, const char *condition)
{
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"%s\"\n", file, line, condition);
    std::abort();
}

static void command_entry_free(command_entry_t *entry)
{
    if (entry == nullptr)
        return;
    std::free(entry->name);
    std::free(entry);
}

// The name is copied, so the caller's text need not outlive the call. A second registration under
// one name replaces the first with a warning.
void command_add(const char *name, command_handler_t handler, int changes_network)
{
    if (command_table == nullptr)
        command_table = avl_tree_new(avl_string_compare);
    void *key = (void *)name;
    void *value = nullptr;
    if (avl_find(command_table, key, nullptr)) {
        avl_remove(command_table, &key, &value);
        std::fprintf(command_error_stream, "warning: redefining '%s'\n", name);
        command_entry_free(static_cast<command_entry_t *>(value));
    }
    command_entry_t *entry = static_cast<command_entry_t *>(zalloc(sizeof(command_entry_t)));
    entry->name = dup_string(name);
    entry->handler = handler;
    entry->changes_network = changes_network;
    if (avl_add(command_table, entry->name, entry) != 0)
        command_assert_failed("ADDCOM", __LINE__, "! avl_insert(command_table, name, (char *) entry)");
}

void alias_print(alias_entry_t *entry)
{
    std::fprintf(command_output_stream, "%s\t", entry->name);
    for (int i = 0; i < entry->count; i++)
        std::fprintf(command_output_stream, " %s", entry->words[i]);
    std::fprintf(command_output_stream, "\n");
}

void alias_entry_free(alias_entry_t *entry)
{
    if (entry == nullptr)
        return;
    for (int i = 0; i < entry->count; i++)
        std::free(entry->words[i]);
    std::free(entry->words);
    std::free(entry->name);
    std::free(entry);
}

static void alias_remove(const char *name)
{
    void *key = (void *)name;
    void *value = nullptr;
    if (alias_table != nullptr && avl_remove(alias_table, &key, &value))
        alias_entry_free(static_cast<alias_entry_t *>(value));
}

// The word count picks the action: alone it lists the aliases, with one name it prints that alias
// or nothing, and with more it defines one.
int com_alias(network_t **network, int argc, char **argv)
{
    (void)network;
    if (argc == 1) {
        avl_iter_t *it = avl_iter_new(alias_table, 0);
        void *key, *value;
        while (avl_iter_next(it, &key, &value))
            alias_print(static_cast<alias_entry_t *>(value));
        avl_iter_free(it);
        return 0;
    }
    if (argc == 2) {
        alias_entry_t *alias = alias_lookup(argv[1]);
        if (alias != nullptr)
            alias_print(alias);
        return 0;
    }
    alias_remove(argv[1]);
    alias_entry_t *entry = static_cast<alias_entry_t *>(zalloc(sizeof(alias_entry_t)));
    entry->name = dup_string(argv[1]);
    entry->count = argc - 2;
    entry->words = static_cast<char **>(zalloc(entry->count * sizeof(char *)));
    for (int i = 0; i < entry->count; i++)
        entry->words[i] = dup_string(argv[i + 2]);
    if (avl_add(alias_table, entry->name, entry) != 0)
        command_assert_failed("ALIAS", __LINE__, "! avl_insert(alias_table, key, (char *) alias)");
    return 0;
}

int com_unalias(network_t **network, int argc, char **argv)
{
    (void)network;
    if (argc < 2) {
        std::fprintf(command_error_stream, "usage: unalias name1 name2 ...\n");
        return 1;
    }
    for (int i = 1; i < argc; i++)
        alias_remove(argv[i]);
    return 0;
}

static int is_standard_stream(FILE *stream)
{
    return stream == stdout || stream == stderr || stream == stdin;
}

void command_reset_streams()
{
    if (command_output_stream != nullptr && !is_standard_stream(command_output_stream))
        std::fclose(command_output_stream);
    if (command_error_stream != nullptr && !is_standard_stream(command_error_stream))
        std::fclose(command_error_stream);
    command_output_stream = stdout;
    command_error_stream = stderr;
}

// Key and value are separate copies owned by the table. avl_remove puts the stored key in place of
// the caller's name, so it is the table's copy that is freed.
static void variable_remove(const char *name)
{
    void *key = (void *)name;
    void *value = nullptr;
    if (variable_table != nullptr && avl_remove(variable_table, &key, &value)) {
        std::free(key);
        std::free(value);
    }
}

int com_set(network_t **network, int argc, char **argv)
{
    (void)network;
    if (argc == 0 || argc > 3) {
        std::fprintf(command_error_stream, "usage: set [name] [value]\n");
        return 1;
    }
    if (argc == 1) {
        avl_iter_t *it = avl_iter_new(variable_table, 0);
        void *key, *value;
        while (avl_iter_next(it, &key, &value))
            std::fprintf(command_output_stream, "%s\t%s\n", static_cast<char *>(key),
                         static_cast<char *>(value));
        avl_iter_free(it);
        return 0;
    }
    const char *name = argv[1];
    const char *value = argc == 3 ? argv[2] : "";
    // The old pair goes first, so the insertion meets no duplicate and the old texts are not lost.
    variable_remove(name);
    char *key_copy = dup_string(name);
    char *value_copy = dup_string(value);
    avl_add(variable_table, key_copy, value_copy);

    if (std::strcmp(name, "korout") == 0) {
        if (command_output_stream != stdout && !is_standard_stream(command_output_stream))
            std::fclose(command_output_stream);
        // command_open_file gives stdout for '-', so an empty value undoes the redirection; a
        // failed open also falls back to stdout.
        const char *file = value[0] == '\0' ? "-" : value;
        FILE *stream = command_open_file(file, "w", nullptr, 0);
        command_output_stream = stream != nullptr ? stream : stdout;
    } else if (std::strcmp(name, "korerr") == 0) {
        if (!is_standard_stream(command_error_stream))
            std::fclose(command_error_stream);
        // Set before the open, so a failed one leaves stderr in use. '-' is tested here because
        // command_open_file would give stdout for it.
        command_error_stream = stderr;
        if (value[0] != '\0' && std::strcmp(value, "-") != 0) {
            FILE *stream = command_open_file(value, "w", nullptr, 0);
            if (stream != nullptr)
                command_error_stream = stream;
        }
    }
    return 0;
}

int com_unset(network_t **network, int argc, char **argv)
{
    (void)network;
    if (argc < 2) {
        std::fprintf(command_error_stream, "usage: unset val1 val2 ...\n");
        return 1;
    }
    for (int i = 1; i < argc; i++)
        variable_remove(argv[i]);
    return 0;
}

// The path is handed over even when the result is null, so a caller passing path_out has to free
// it either way. The result may be stdin or stdout, which the caller should not close.
FILE *command_open_file(const char *name, const char *mode, char **path_out, int silent)
{
    char *path = nullptr;
    FILE *stream = nullptr;
    if (std::strcmp(name, "-") == 0) {
        if (std::strcmp(mode, "w") == 0) {
            stream = stdout;
            path = dup_string("stdout");
        } else {
            stream = stdin;
            path = dup_string("stdin");
        }
    } else {
        // Only reading searches: the directories of open_path come first and the library directory
        // last. Writing uses the name as given.
        if (std::strcmp(mode, "r") == 0) {
            char *open_path = command_get_variable("open_path");
            if (open_path != nullptr) {
                char *lib = optimizer_library_dir();
                // The extra 2 covers the colon and the final zero: 'a:b' and '/l' take 3 + 2 + 2 =
                // 7 bytes.
                size_t n = std::strlen(open_path) + std::strlen(lib) + 2;
                char *list = static_cast<char *>(zalloc(n));
                std::snprintf(list, n, "%s:%s", open_path, lib);
                path = search_file_path(name, list, "r");
                std::free(list);
                std::free(lib);
            }
        }
        if (path == nullptr)
            path = dup_string(name);
        stream = std::fopen(path, mode);
        if (stream == nullptr && !silent)
            std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
    }
    if (path_out != nullptr)
        *path_out = path;
    else
        std::free(path);
    return stream;
}
