// BLIF lines that build more than a cover: latches, instances of other
// models, clocks and clock events, and state codes.
#include "io/read_internal.h"

#include "optim/COMMAND/command.h"
#include "optim/STG/stg.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// One row pairs the word written on a .latch line with the type constant it selects. read_latch
// walks the whole table and compares with strcmp, so a word must match exactly, in lower case.
struct latch_type_word {
    const char *word;
    int type;
};
const latch_type_word latch_types[] = {
    {"ah", LATCH_ACTIVE_HIGH},   {"al", LATCH_ACTIVE_LOW},     {"re", LATCH_RISING_EDGE},
    {"fe", LATCH_FALLING_EDGE},  {"co", LATCH_COMBINATIONAL},  {"as", LATCH_ASYNCH},
    {"th", LATCH_TRISTATE_HIGH}, {"tl", LATCH_TRISTATE_LOW},   {"ke", LATCH_KEEP},
};

// Converts a word with strtod and leaves *value untouched on failure. A null word fails like an
// empty one, so callers pass the result of read_next_word straight in. Without end_out the number
// must fill the word; with it, the tail goes back to the caller: "2.5)" gives 2.5 and an end that
// points at ")".
bool parse_real(const char *word, double *value, const char **end_out = nullptr)
{
    if (!word || !*word)
        return false;
    char *end = nullptr;
    double v = std::strtod(word, &end);
    if (end == word)
        return false;
    if (end_out)
        *end_out = end;
    else if (*end)
        return false;
    *value = v;
    return true;
}

// A PO carrying the node's signal for a latch: an existing control PO of the
// node, else a new one with a hidden generated name.
node_t *control_po(network_t *network, node_t *node)
{
    node_t *po = network_find_control_po(network, node);
    if (!po) {
        po = network_add_primary_output_fresh_name(network, node);
        read_hide_default_name(network, po);
    }
    return po;
}

} // namespace

// Gathers what is left of the current line and returns the count. The caller frees the array,
// which exists even when the count is 0, but not the words in it, since they are stored as
// read_next_word returned them.
int read_rest_words(char ***words)
{
    int room = 10;
    int n = 0;
    *words = static_cast<char **>(zalloc(sizeof(char *) * (size_t)room));
    char *w;
    while ((w = read_next_word(nullptr, nullptr)) != nullptr) {
        // The array grows from 10 to 20 to 40 slots, so the eleventh word causes the first
        // reallocation.
        if (n == room) {
            room *= 2;
            *words = static_cast<char **>(zrealloc(*words, sizeof(char *) * (size_t)room));
        }
        (*words)[n++] = w;
    }
    return n;
}

// Turns a generated name with number k into a blank followed by k, so 12 becomes " 12", which
// frees the generated form for other nodes. A node without a name, or with one that does not parse
// as a default name, is left alone.
void read_hide_default_name(network_t *network, node_t *node)
{
    int k = 0;
    if (!node->name || !node_parse_default_name(node->name, &k))
        return;
    // " %d", formatted by hand: every latch read brings one.
    char text[32];
    // std::to_chars writes no terminator. Its range ends one byte short of the buffer so that the
    // byte at the returned pointer can take one.
    text[0] = ' ';
    *std::to_chars(text + 1, text + sizeof text - 1, k).ptr = '\0';
    // A text may itself name a node like that (blank runs in a buffer); the
    // generated name then stays visible rather than clash.
    if (network_find_node(network, text))
        return;
    network_change_name(network, node, dup_string(text));
}

// Records one instance line as a blif_subckt_t in the callers list of the model it calls; the
// logic itself is merged later by instantiate_into. Returns 1, or 0 after a reported error.
int read_subckt(network_t *network, hash_table_t *models, int kind)
{
    char *model_name = read_next_word(nullptr, nullptr);
    if (!model_name) {
        read_report_error("missing name in subckt");
        return 0;
    }
    if (std::strchr(model_name, '='))
        std::fprintf(command_error_stream, "\"%s\", line %d: calling subckt %s  (contains `=')\n",
                     read_file_name_for_messages(), read_get_line_number(), model_name);
    // The called model may be defined later in the input or not at all: its record is then created
    // here without a network. It stays in the table even if a binding below is rejected.
    blif_model_t *called = blif_model_find_or_create(model_name, models);

    char **words = nullptr;
    int n = read_rest_words(&words);
    int start = 0;
    const char *instance = "";
    // The instance name is optional and is recognised by having no '='. With "u1 a=x" the bindings
    // start at word 1; with "a=x" they start at word 0 and the instance name is empty.
    if (n > 0 && !std::strchr(words[0], '=')) {
        instance = words[0];
        start = 1;
    }
    // Check every binding before anything changes in the network.
    for (int i = start; i < n; i++) {
        // The split is at the first '=', and something must follow it: "a=" is rejected, while
        // "a=-" passes and means unconnected.
        char *eq = std::strchr(words[i], '=');
        if (!eq || !eq[1]) {
            if (eq)
                *eq = '\0';
            read_report_error("bad format for formal=actual in .subckt: %s", words[i]);
            std::free(words);
            return 0;
        }
        // A '+' says that the instance drives the actual, so a signal that already has a function
        // would get a second driver. An output node is followed to its driver, where the function
        // is held. The lookup creates nothing, which keeps this pass free of side effects.
        if (eq[1] == '+' && eq[2]) {
            node_t *x = network_find_node(network, eq + 2);
            if (x && x->type == PRIMARY_OUTPUT)
                x = x->fanin[0];
            if (x && x->type != PRIMARY_INPUT && x->F) {
                *eq = '\0';
                read_report_error("model `%s', \".subckt %s\": in \"%s=%s\", \"%s\" is output but "
                                  "\"%s\" already has function",
                                  network_name(network), model_name, words[i], eq + 2, words[i],
                                  eq + 2);
                std::free(words);
                return 0;
            }
        }
    }

    blif_subckt_t *s = static_cast<blif_subckt_t *>(zalloc(sizeof(blif_subckt_t)));
    int nb = n - start;
    s->actuals = array_new(sizeof(node_t *), nb);
    s->directions = array_new(sizeof(int), nb);
    // At least one slot is requested, so an instance without bindings still gets a valid array.
    s->formals = static_cast<char **>(zalloc(sizeof(char *) * (size_t)(nb > 0 ? nb : 1)));
    s->index = -1;
    s->kind = kind;
    for (int i = start; i < n; i++) {
        char *eq = std::strchr(words[i], '=');
        *eq = '\0';
        const char *actual = eq + 1;
        node_t *node = nullptr;
        int direction = 0;
        // For an input of the instance, a PO is added on the signal and becomes the actual, so the
        // signal counts as read while the instance is outside the network. instantiate_into
        // removes that PO again. A lone "-" leaves the node null.
        if (actual[0] == '-') {
            if (actual[1]) {
                node_t *x = read_find_node(network, actual + 1);
                node = network_add_primary_output(network, x);
            }
        } else if (actual[0] == '+') {
            direction = 1;
            // Nothing in this network computes an instance output yet, so it stands as a primary
            // input until instantiate_into makes it internal and gives it a function.
            if (actual[1]) {
                node = read_find_node(network, actual + 1);
                if (node->type != PRIMARY_INPUT)
                    network_change_node_type(network, node, PRIMARY_INPUT);
            }
        } else {
            node = read_find_node(network, actual);
        }
        // An unconnected binding takes a slot too. Actuals, directions and formals share one
        // index, and binding_count relies on their equal length.
        array_insert_last(node_t *, s->actuals, node);
        array_insert_last(int, s->directions, direction);
        s->formals[i - start] = dup_string(words[i]);
    }
    std::free(words);
    // instantiate_into finds the calling model in the table by this name, so it has to be the name
    // of the network being read.
    s->parent = dup_string(network_name(network));
    s->instance_name = dup_string(instance);
    s->model = dup_string(model_name);
    s->attributes = read_take_pending_attributes();
    if (read_pending_loc_file) {
        s->source_file = dup_string(read_pending_loc_file);
        s->source_line = read_pending_loc_line;
    }
    // Cleared whether used or not, so that a location applies to one line and does not stick to
    // the next.
    read_clear_pending_loc();
    list_append(called->callers, s);
    // Counts the instances in the calling model that are still unresolved: three .subckt lines
    // give 3. blif_instantiate_model leaves that model waiting until the count is back to 0.
    if (read_current_model)
        read_current_model->pending++;
    return 1;
}

// Builds a latch from a line with input, output and up to six optional words. The latch ends up
// between a new PO on the input signal and the output node, which becomes a primary input. Returns
// 1, or 0 after an error.
int read_latch(network_t *network, int clatch)
{
    char **w = nullptr;
    int n = read_rest_words(&w);
    // Frees the word array and passes r through; the successful return uses it as well.
    auto fail = [&](int r) {
        std::free(w);
        return r;
    };
    if (n < 2) {
        read_report_error("latch input and output must be specified");
        return fail(0);
    }
    if (n > 8) {
        read_report_error("too many parameters for .latch");
        return fail(0);
    }
    const char *init_word = nullptr;
    const char *type_word = nullptr;
    const char *control_word = nullptr;
    const char *x = nullptr, *y = nullptr, *z = nullptr;
    // The number of words alone decides their meaning. "a b 0" has an initial value, "a b re clk"
    // a type and a control, and "a b re clk 2" all three; words six to eight are signal names
    // sorted out below.
    switch (n) {
    case 3: init_word = w[2]; break;
    case 4: type_word = w[2]; control_word = w[3]; break;
    case 2: break;
    default:
        type_word = w[2];
        control_word = w[3];
        init_word = w[4];
        if (n >= 6) x = w[5];
        if (n >= 7) y = w[6];
        if (n >= 8) z = w[7];
    }
    int init = LATCH_INIT_UNDEFINED;
    if (init_word) {
        // The value is the distance of the first character from '0', so '4' gives 4, and a letter
        // falls outside 0 to 6.
        init = init_word[0] - '0';
        if (init < 0 || init > 6) {
            read_report_error("latch value can only be 0, 1, 2, 3, 4, 5 or 6");
            return fail(0);
        }
    } else {
        read_report_error("warning: no latch value specified (undefined assumed)");
    }
    int type = LATCH_UNKNOWN;
    if (type_word) {
        // The value -1 marks a word not found in the table, as distinct from LATCH_UNKNOWN, which
        // stands for a line without a type.
        type = -1;
        for (const latch_type_word &t : latch_types)
            if (!std::strcmp(type_word, t.word))
                type = t.type;
        if (type < 0) {
            read_report_error("latch type can only be re/fe/ah/al/as");
            return fail(0);
        }
    }
    const char *init_name = nullptr, *init2_name = nullptr, *clkena_name = nullptr;
    // The initial value settles what the extra signals are. A single one is the clock enable for
    // LATCH_INIT_DC and the init signal otherwise. With two, the second is the second init signal
    // for LATCH_INIT_BOTH and the clock enable otherwise.
    if (n == 6) {
        if (init == LATCH_INIT_DC)
            clkena_name = x;
        else
            init_name = x;
    } else if (n == 7) {
        init_name = x;
        if (init == LATCH_INIT_BOTH)
            init2_name = y;
        else
            clkena_name = y;
    } else if (n == 8) {
        if (init != LATCH_INIT_BOTH)
            read_report_error("latch value must be 6");
        init_name = x;
        init2_name = y;
        clkena_name = z;
    }

    node_t *out = read_find_node(network, w[1]);
    bool tristate = type == LATCH_TRISTATE_HIGH || type == LATCH_TRISTATE_LOW;
    // Tri-state latches may share an output with one another, never with a
    // latch of another type.
    if (tristate && out->type == PRIMARY_INPUT) {
        latch_t *other = latch_from_node(out);
        if (other && other->synch_type != LATCH_TRISTATE_HIGH &&
            other->synch_type != LATCH_TRISTATE_LOW) {
            read_report_error("latch output %s is already defined", node_display_name(out));
            return fail(0);
        }
    } else {
        // The output must still be undefined, which rejects a signal that has a function or is
        // already the output of another latch.
        if (!read_node_is_undefined(out)) {
            read_report_error("latch output %s is already defined", node_display_name(out));
            return fail(0);
        }
        network_change_node_type(network, out, PRIMARY_INPUT);
    }
    node_t *in = read_find_node(network, w[0]);
    // The latch gets a PO of its own even if the signal has others, because this node is what ties
    // the latch to its data input.
    node_t *po = network_add_primary_output_fresh_name(network, in);
    read_hide_default_name(network, po);
    latch_t *latch = nullptr;
    network_create_latch(network, &latch, po, out);
    latch_set_initial_value(latch, init);
    latch_set_current_value(latch, init);
    latch_set_type(latch, type);
    // Whatever array the new latch came with is freed first, or replacing the pointer would leak
    // it.
    if (latch->attributes)
        blif_attrib_array_free(latch->attributes);
    latch->attributes = read_take_pending_attributes();
    latch->clatch = clatch;

    // The word NIL fills the control position when a later word is needed but the latch has no
    // control.
    if (control_word && std::strcmp(control_word, "NIL") != 0)
        latch_set_control(latch, control_po(network, read_find_node(network, control_word)));
    else
        latch_set_control(latch, nullptr);
    latch_set_init(latch, init_name ? control_po(network, read_find_node(network, init_name)) : nullptr);
    latch_set_init2(latch,
                    init2_name ? control_po(network, read_find_node(network, init2_name)) : nullptr);
    latch_set_clkena(latch,
                     clkena_name ? control_po(network, read_find_node(network, clkena_name)) : nullptr);

    if (read_pending_loc_file || read_pending_loc_instance) {
        latch_set_source_file(latch, read_pending_loc_file);
        latch_set_instance_name(latch, read_pending_loc_instance);
        latch->source_line = read_pending_loc_line;
    }
    read_clear_pending_loc();
    return fail(1);
}

// Makes each name on the line a primary input with a clock of the same name. It stops at the first
// bad name, and clocks added before that stay in the network.
int read_clock(network_t *network)
{
    char *name;
    while ((name = read_next_word(nullptr, nullptr)) != nullptr) {
        node_t *node = read_find_node(network, name);
        if (!read_node_is_undefined(node)) {
            read_report_error("clock %s is multiply defined", node_display_name(node));
            return 0;
        }
        network_change_node_type(network, node, PRIMARY_INPUT);
        clock_desc_t *clock = clock_new(name);
        if (!network_add_clock(network, clock)) {
            read_report_error("clock %s is already part of the network", name);
            // The network did not take the clock, so it is still owned here.
            clock_free(clock);
            return 0;
        }
    }
    return 1;
}

// Reads a time and then the clock edges that happen at it. In "10 r'a (f'b 1 2)", the rise of a is
// at 10 with range 0 and 0, the fall of b is at 10 with range 1 and 2, and the two edges are
// linked.
int read_clock_event(network_t *network)
{
    double time = 0;
    if (!parse_real(read_next_word(nullptr, nullptr), &time)) {
        read_report_error(".clock_event must have event time as first argument");
        return 0;
    }
    clock_desc_t *first_clock = nullptr;
    int first_transition = 0;
    char *word;
    while ((word = read_next_word(nullptr, nullptr)) != nullptr) {
        double min = 0, max = 0;
        char *edge = word;
        if (word[0] == '(') {
            edge = word + 1;
            char *a = read_next_word(nullptr, nullptr);
            // A missing first number skips the second read; parse_real then fails on the null.
            char *b = a ? read_next_word(nullptr, nullptr) : nullptr;
            const char *end = nullptr;
            if (!parse_real(a, &min) || !parse_real(b, &max, &end)) {
                read_report_error("min and max values incorrectly specified for clock edge %s", edge);
                return 0;
            }
            // The closing parenthesis may be attached, as in "2)", or stand as the next word. Text
            // after an attached one, as in "2)x", is an error.
            if (*end != ')') {
                bool closed = false;
                if (!*end) {
                    char *c = read_next_word(nullptr, nullptr);
                    closed = c && !std::strcmp(c, ")");
                }
                if (!closed) {
                    read_report_error("warning: missing parentheses in event specifcation for "
                                      "clock edge %s",
                                      edge);
                    return 0;
                }
            } else if (end[1]) {
                read_report_error("min and max values incorrectly specified for clock edge %s", edge);
                return 0;
            }
        }
        int transition;
        if (edge[0] == 'r')
            transition = CLOCK_RISE_TRANSITION;
        else if (edge[0] == 'f')
            transition = CLOCK_FALL_TRANSITION;
        else {
            read_report_error("transition must be r or f in .clock_event %s", edge);
            return 0;
        }
        // The character after r or f is skipped whatever it is, so "r'clk" names clk. For a
        // one-letter word the pointer stays on the terminator instead of running past it.
        const char *clock_name = edge[1] ? edge + 2 : edge + 1;
        clock_desc_t *clock = network_find_clock(network, clock_name);
        if (!clock) {
            read_report_error("clock %s not found in clock_list", clock_name);
            return 0;
        }
        clock_set_parameter(clock, transition, CLOCK_NOMINAL_POSITION, time);
        clock_set_parameter(clock, transition, CLOCK_LOWER_RANGE, min);
        clock_set_parameter(clock, transition, CLOCK_UPPER_RANGE, max);
        if (!first_clock) {
            first_clock = clock;
            first_transition = transition;
        } else {
            // Edges are linked to the first one, not in a chain: for A, B and C the links are A-B
            // and A-C.
            clock_link_edges(first_clock, first_transition, clock, transition);
        }
    }
    return 1;
}

// Gives a state its code. The state graph and the state must already exist, so the line has to
// come after them. The failing branches leave r at 0 and share the single free at the end.
int read_code(network_t *network)
{
    char **w = nullptr;
    int n = read_rest_words(&w);
    int r = 0;
    if (n != 2) {
        read_report_error(".code should have exactly 2 arguments");
    } else if (!network->stg) {
        read_report_error("stg not present, cannot set code");
    } else {
        vertex_t *state = stg_find_state(network->stg, w[0]);
        if (!state)
            read_report_error("state %s not present, code cannot be set", w[0]);
        else {
            stg_set_code(state, w[1]);
            r = 1;
        }
    }
    std::free(w);
    return r;
}
