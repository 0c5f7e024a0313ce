// The optimiser's command interpreter: command lines, the command, alias and
// variable tables, the two command streams, the built-in commands, node-list
// arguments and the start-up and shut-down of every optimiser package.
#pragma once

#include <cstdio>

struct network_t;
struct node_t;
struct array_t;
struct avl_tree_t;

// A command handler gets the current network by reference (it may replace
// it), the word count and the words (the first is the command's name).
// Status: 0 success, 1 error, -1 leave (quit).
typedef int (*command_handler_t)(network_t **network, int argc, char **argv);

struct command_entry_t {
    char *name;              // owned; the same text is the table key
    command_handler_t handler;
    int changes_network;     // recorded, never read
};

struct alias_entry_t {
    char *name;              // owned; also the table key
    int count;               // at least 1
    char **words;            // count owned texts
};

// Tables, ordered by string comparison of the names.
extern avl_tree_t *command_table;   // name -> command_entry_t *
extern avl_tree_t *alias_table;     // name -> alias_entry_t *
extern avl_tree_t *variable_table;  // name -> value text

// The streams every command prints on; the variables korout and korerr
// redirect them.
extern FILE *command_output_stream;
extern FILE *command_error_stream;
extern FILE *&korout;
extern FILE *&korerr;

extern int autoexec_running;

// Interpreter.
int command_execute_line(network_t **network, const char *line);
int command_dispatch(network_t **network, int argc, char **argv);
int alias_expand(int *argc, char ***argv);
const char *command_split_words(const char *text, int *argc, char ***argv);
int command_shell_escape(const char *text, int *status);
void command_free_words(int argc, char **argv);
void command_add(const char *name, command_handler_t handler, int changes_network);
char *command_get_variable(const char *name);
FILE *command_open_file(const char *name, const char *mode, char **path, int silent);
void alias_print(alias_entry_t *entry);
void alias_entry_free(alias_entry_t *entry);

// Puts the two streams back on standard output and standard error, closing
// redirected ones.
void command_reset_streams();

int com_alias(network_t **network, int argc, char **argv);
int com_unalias(network_t **network, int argc, char **argv);
int com_set(network_t **network, int argc, char **argv);
int com_unset(network_t **network, int argc, char **argv);

// Start-up and shut-down.
void optimizer_init();
void optimizer_end();
char *optimizer_library_dir();
void command_init();
void command_end();

// Node-list arguments: node names, "*", "i(name)", "o(name)", "i()", "o()".
array_t *get_node_list(network_t *network, int argc, char **argv);
node_t *command_find_node(network_t *network, const char *name);
char *get_nodes_inner_text(const char *word);

// Built-in commands.
int com_time(network_t **network, int argc, char **argv);
int com_usage(network_t **network, int argc, char **argv);
int com_echo(network_t **network, int argc, char **argv);
int com_quit(network_t **network, int argc, char **argv);
int com_which(network_t **network, int argc, char **argv);
int com_best(network_t **network, int argc, char **argv);
int com_iloop(network_t **network, int argc, char **argv);
int com_save(network_t **network, int argc, char **argv);
int com_undo(network_t **network, int argc, char **argv);
int com_source(network_t **network, int argc, char **argv);
int com_help(network_t **network, int argc, char **argv);
// After a repeated run of source -l or -t: 1 when the loop is to stop.
int command_source_keep_best(network_t **network, int literal_loop);
const char *help_alias_target(const char *name);

// Forgets the networks kept by _best and source -l (tests start afresh).
void command_best_reset();
