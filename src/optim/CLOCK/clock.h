// Clocks of a network: each clock has a rising and a falling edge with a
// nominal time and an allowed range, the block has a cycle time, and edges
// whose nominal times are equal may be tied by dependencies. Everything is
// held twice, for the specification and a working setting, one of which is
// current.
#ifndef TARNVEL_OPTIM_CLOCK_CLOCK_H
#define TARNVEL_OPTIM_CLOCK_CLOCK_H

#include "util/util.h"

struct network_t;
struct clock_desc_t;

// Settings.
enum { SPECIFICATION = 0, WORKING = 1 };
// Transitions.
enum { CLOCK_RISE_TRANSITION = 0, CLOCK_FALL_TRANSITION = 1 };
// Edge parameters.
enum {
    CLOCK_NOMINAL_POSITION = 0,
    CLOCK_NOMINAL_PERCENT = 1, // read only: nominal x cycle time x 0.01
    CLOCK_LOWER_RANGE = 2,
    CLOCK_UPPER_RANGE = 3
};
#define CLOCK_NOT_SET (-1.0)

struct clock_edge_t {
    clock_desc_t *clock;
    int transition; // 0 rise, 1 fall
};

struct clock_param_t {
    double nominal;
    double min;
    double max;
};

struct clock_desc_t {
    char *name;
    list_item_t *handle;     // our item in the network's clock list
    network_t *network;      // null until added to a network
    list_t *dependency[4];   // edges (clock_edge_t *) dependent on edge e in setting s, at 2e+s
    clock_edge_t edges[2];   // rise, fall
    clock_param_t param[4];  // at 2e+s
};

struct clock_block_t {
    int setting;            // SPECIFICATION or WORKING
    double cycle_time[2];   // per setting; -1 unspecified
    list_t *clocks;         // clock_desc_t *, in order of addition
};

clock_desc_t *clock_new(const char *name);
void clock_free(clock_desc_t *clock);
inline const char *clock_name(const clock_desc_t *clock) { return clock->name; }

void network_clock_init(network_t *network);
int network_add_clock(network_t *network, clock_desc_t *clock);
clock_desc_t *network_find_clock(network_t *network, const char *name);
int network_remove_clock(network_t *network, clock_desc_t *clock);
void network_free_clocks(network_t *network);
void network_copy_clocks(network_t *from, network_t *to);
void network_set_clock_setting(network_t *network, int setting);
int network_get_clock_setting(network_t *network);
int network_clock_setting_index(network_t *network);
void network_set_cycle_time(network_t *network, double time);
double network_get_cycle_time(network_t *network);
int network_num_clock(network_t *network);
int clock_num_dependency(clock_desc_t *clock, int transition);

int clock_set_parameter(clock_desc_t *clock, int transition, int parameter, double value);
double clock_get_parameter(clock_desc_t *clock, int transition, int parameter);
int clock_link_edges(clock_desc_t *a, int ta, clock_desc_t *b, int tb);
int clock_edges_dependent(clock_desc_t *a, int ta, clock_desc_t *b, int tb);
void clock_add_dependency(int setting_index, clock_desc_t *a, int ta, clock_desc_t *b, int tb);
void clock_unlink_edges(clock_desc_t *a, int ta, clock_desc_t *b, int tb);
// Generator over the edges (clock_edge_t *) dependent on an edge in the
// current setting; walk it with list_gen_next and finish it.
list_gen_t *clock_dependency_gen(clock_desc_t *clock, int transition);

// Registers the commands print_clock and chng_clock.
void clock_init();
int com_print_clock(network_t **network, int argc, char **argv);
int com_chng_clock(network_t **network, int argc, char **argv);

#endif
