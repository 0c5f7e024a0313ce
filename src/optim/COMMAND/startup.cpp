// Start-up and shut-down of the optimiser: the command tables, the built-in
// commands, and every optimiser package's registration, in a fixed order.
#include <cstdlib>
#include <cstring>

#include "optim/COMMAND/command.h"
#include "optim/COMMAND/command_int.h"
#include "optim/FACTOR/factor.h"
#include "optim/DECOMP/decomp.h"
#include "optim/EXTRACT/extract.h"
#include "optim/GRAPH/graph.h"
#include "optim/NETWORK/network.h"
#include "optim/NTBDD/ntbdd.h"
#include "optim/SEQBDD/seqbdd.h"
#include "optim/SIMPLIFY/simplify.h"
#include "optim/STG/stg.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "optim/XL_QUICK/xl_quick.h"
#include "util/util.h"

// Creates the shared command, variable and alias tables, fills them with the built-in commands and
// the "open_path" variable, and starts and stops the packages around them. optimizer_init has to
// run command_init ahead of the package calls, because it installs new, empty tables and would
// lose whatever had been registered before. optimizer_end ends two packages, then frees the tables
// through command_end.
char *optimizer_library_dir()
{
    return dup_string("no_default_lib");
}

void command_init()
{
    // The old pointers are overwritten without being freed, so a repeated start must follow
    // command_end.
    command_table = avl_tree_new(avl_string_compare);
    variable_table = avl_tree_new(avl_string_compare);
    alias_table = avl_tree_new(avl_string_compare);

    command_add("alias", com_alias, 0);
    command_add("echo", com_echo, 0);
    command_add("help", com_help, 0);
    command_add("quit", com_quit, 0);
    command_add("save", com_save, 0);
    command_add("source", com_source, 1);
    command_add("_iloop", com_iloop, 1);
    command_add("undo", com_undo, 0);
    command_add("set", com_set, 0);
    command_add("unalias", com_unalias, 0);
    command_add("unset", com_unset, 0);
    command_add("time", com_time, 0);
    command_add("usage", com_usage, 0);
    command_add("_which", com_which, 0);
    command_add("_best", com_best, 1);

    char *lib = optimizer_library_dir();
    // Room for '.', ':' and the terminator: "no_default_lib" has 14 characters, so n is 17 and
    // holds ".:no_default_lib".
    size_t n = std::strlen(lib) + 3;
    char *open_path = static_cast<char *>(zalloc(n));
    std::snprintf(open_path, n, ".:%s", lib);
    std::free(lib);
    // Key and value are both heap strings now owned by the table, since command_end passes
    // free_text for each; a literal key would break that.
    avl_add(variable_table, dup_string("open_path"), open_path);
}

static void free_text(void *text)
{
    std::free(text);
}

static void free_command_entry(void *value)
{
    command_entry_t *entry = static_cast<command_entry_t *>(value);
    std::free(entry->name);
    std::free(entry);
}

static void free_alias_entry(void *value)
{
    alias_entry_free(static_cast<alias_entry_t *>(value));
}

void command_end()
{
    // Command and alias keys are the entries' own names, freed with them.
    if (variable_table != nullptr)
        avl_tree_free(variable_table, free_text, free_text);
    if (command_table != nullptr)
        avl_tree_free(command_table, nullptr, free_command_entry);
    if (alias_table != nullptr)
        avl_tree_free(alias_table, nullptr, free_alias_entry);
    // With the pointers cleared, a second command_end skips the tree frees above.
    variable_table = nullptr;
    command_table = nullptr;
    alias_table = nullptr;
    command_undo_end();
    error_buffer_free();
}

void optimizer_init()
{
    command_reset_streams();
    autoexec_running = 0;
    command_init();
    node_init();
    network_init();
    fx_init();
    factor_init();
    decomp_init();
    resub_init();
    simplify_init();
    ntbdd_init();
    latch_init();
    g_init();
    seqbdd_init();
    stg_init();
    clock_init();
    xl_init();
}

void optimizer_end()
{
    fx_end();
    xl_end();
    command_end();
    node_end();
    command_reset_streams();
    sf_release_free_list();
}
