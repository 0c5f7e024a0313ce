// BLIF writer: networks and designs back into text buffers, in the dialect
// the reader takes from buffers (single blanks, no comments, no
// continuations); the names under which nodes are written in any netlist;
// and the wrapped stream output of the netlist writers.
#include "io/io.h"

#include "report/diagnostics.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Turns a network, or a design with its instances, into BLIF lines appended to a text buffer, and
// separately puts text out to a FILE with wrapping by column. The whole-write functions point sink
// at the caller's buffer, and the line writers reach it through emit, so sink must be set before
// any of them runs. Node names come from one rule in node_output_name, and node_needs_names must
// agree with it about which nodes get a .names block. Sink, latch mode and wrap state are shared
// by the whole file, so two writes cannot overlap.
text_buffer_t *sink = nullptr;
// Keeps the buffer of the latest write after sink is cleared, for write_blif_output_buffer. The
// buffer belongs to the caller.
text_buffer_t *last_sink = nullptr;
network_t *writing_network = nullptr;
hash_table_t *writing_models = nullptr;
// Nonzero only while write_blif_body runs with latch output names asked for; write_blif relies on
// finding it 0.
int latch_output_mode = 0;

std::string io_continuation;
bool io_continuation_set = false;
int io_wrap_width = 32000;
// Characters put out since the last newline; raw_fputc and raw_write keep it, and io_fputs decides
// on breaks from it.
int io_column = 0;

// Indexed by a latch's synch_type. write_blif_latches lets only 0 to 9 through, so the size and
// that check go together.
const char *const latch_type_words[10] = {"ah", "al", "re", "fe", "co", "as", "", "th", "tl", "ke"};

void emit(const std::string &line) { text_buffer_append(sink, line.c_str(), 1); }

// A missing name becomes an empty string, since appending a null pointer to a std::string is
// undefined.
const char *written_name(node_t *node)
{
    const char *n = node_output_long_name(node);
    return n ? n : "";
}

void raw_fputc(FILE *fp, int c)
{
    if (std::fputc(c, fp) == EOF)
        disk_full_exit();
    io_column = c == '\n' ? 0 : io_column + 1;
}

// A run of characters at once: the netlist writers put out every name and
// line through here, and a locked fputc per character was most of their
// time. The column follows the last newline of the run.
void raw_write(FILE *fp, const char *text, size_t n)
{
    if (n == 0)
        return;
    if (std::fwrite(text, 1, n, fp) != n)
        disk_full_exit();
    // Walks back to just after the last newline. For "ab\ncd" n is 5 and i stops at 3, so the
    // column is 2; without a newline i reaches 0 and the run adds to the old column.
    size_t i = n;
    while (i > 0 && text[i - 1] != '\n')
        i--;
    io_column = i > 0 ? (int)(n - i) : io_column + (int)n;
}

bool is_real_po(node_t *n)
{
    return n->type == PRIMARY_OUTPUT && n->network && network_is_real_po(n->network, n);
}

// How many real outputs a node drives, counted up to two (the names only ask
// for none, one or more), and the first.
struct po_fanouts_t {
    int count;
    node_t *first;
};

// While a network is written (nothing changes it then) each node's count is
// kept: every reader of a node of many fanouts asks for its name.
std::unordered_map<node_t *, po_fanouts_t> *po_fanouts_memo = nullptr;

// Installs an empty memo for its lifetime and puts the outer one back at the end, so scopes may
// nest. A copy would leave the pointer aimed at another object's memo, hence no copying. Fanouts
// must not change while a scope lives, or names come from stale counts.
struct po_fanouts_scope {
    std::unordered_map<node_t *, po_fanouts_t> memo;
    std::unordered_map<node_t *, po_fanouts_t> *outer;
    po_fanouts_scope() : outer(po_fanouts_memo) { po_fanouts_memo = &memo; }
    ~po_fanouts_scope() { po_fanouts_memo = outer; }
    po_fanouts_scope(const po_fanouts_scope &) = delete;
    po_fanouts_scope &operator=(const po_fanouts_scope &) = delete;
};

po_fanouts_t real_po_fanouts(node_t *node)
{
    if (po_fanouts_memo != nullptr) {
        auto it = po_fanouts_memo->find(node);
        if (it != po_fanouts_memo->end())
            return it->second;
    }
    po_fanouts_t r{0, nullptr};
    // Stops at the second real output, as no caller tells two from more. The order of the fanout
    // list decides which output is first.
    if (node->fanout != nullptr)
        for (list_item_t *it = node->fanout->first; it != nullptr && r.count < 2; it = it->next) {
            node_t *fo = static_cast<node_fanout_t *>(it->data)->fanout;
            if (is_real_po(fo)) {
                if (r.count == 0)
                    r.first = fo;
                r.count++;
            }
        }
    // Zero counts are stored too, so a node of many fanouts and no real output is walked only
    // once.
    if (po_fanouts_memo != nullptr)
        po_fanouts_memo->emplace(node, r);
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Names

char *node_output_name(node_t *node, int short_name)
{
    if (node->type == PRIMARY_OUTPUT) {
        if (network_is_real_po(node->network, node))
            return short_name ? node->short_name : node->name;
        node = node->fanin[0];
    }
    // A real input keeps its name even when it drives one output, because the .inputs line
    // declares it under that name.
    if (!(node->type == PRIMARY_INPUT && network_is_real_pi(node->network, node))) {
        po_fanouts_t po = node->network ? real_po_fanouts(node) : po_fanouts_t{0, nullptr};
        if (po.count == 1)
            return short_name ? po.first->short_name : po.first->name;
    }
    return short_name ? node->short_name : node->name;
}

char *node_output_long_name(node_t *node) { return node_output_name(node, 0); }

// Tells whether a node gets its own .names block. It mirrors the borrowing in node_output_name:
// where the driver already carries the output's name, a copy block would define that name from
// itself. Change the two together.
int node_needs_names(node_t *node)
{
    if (node->type == PRIMARY_INPUT)
        return 0;
    if (node->type != PRIMARY_OUTPUT)
        return 1;
    if (!network_is_real_po(node->network, node))
        return 0;
    node_t *d = node->fanin[0];
    int real = real_po_fanouts(d).count;
    if (d->type != PRIMARY_INPUT && real == 1)
        return 0;
    // An input that is not real borrows the name of a single real output as a gate does, so that
    // output needs no copy.
    if (d->type == PRIMARY_INPUT && !network_is_real_pi(d->network, d) && real <= 1)
        return 0;
    // Left are outputs driven by a real input or by a node with several real outputs; each is
    // written as a one-input copy.
    return 1;
}

// Counts outputs of both kinds, real or not, without a cap and without the memo. The first one is
// null when there are none.
int node_count_po_fanouts(node_t *node, node_t **first)
{
    int n = 0;
    if (first)
        *first = nullptr;
    if (!node->fanout)
        return 0;
    list_for_each(node->fanout, [&](void *d) {
        node_t *fo = static_cast<node_fanout_t *>(d)->fanout;
        if (fo->type == PRIMARY_OUTPUT) {
            if (n == 0 && first)
                *first = fo;
            n++;
        }
    });
    return n;
}

// The result stops at 2, so 2 means two or more.
int node_count_real_po_fanouts(node_t *node, node_t **first)
{
    po_fanouts_t r = real_po_fanouts(node);
    if (first)
        *first = r.first;
    return r.count;
}

// ---------------------------------------------------------------------------
// Line writers

void write_blif_attributes(const array_t *attributes)
{
    if (!attributes)
        return;
    // Attributes go out from the last entry to the first.
    for (int i = array_n(attributes) - 1; i >= 0; i--) {
        blif_attrib_t *a = array_fetch(blif_attrib_t *, attributes, i);
        std::string line = ".attrib ";
        line += a->name ? a->name : "";
        int t = a->type;
        // Types outside 1 to 4 are written as 0.
        line += (t >= 1 && t <= 4) ? " " + std::to_string(t) + " " : std::string(" 0 ");
        line += a->text ? a->text : "";
        emit(line);
    }
}

void write_names_rows(node_t *node)
{
    // An output only copies its driver, so its cover is this single row.
    if (node->type == PRIMARY_OUTPUT) {
        emit("1 1");
        return;
    }
    if (!node->F)
        return;
    static const char literal_chars[] = "?01-";
    std::string row;
    for (set_t p = sf_begin(node->F), e = sf_end(node->F); p < e; p = sf_next(node->F, p)) {
        row.clear();
        // The literal code indexes the characters: 1 gives 0, 2 gives 1, 3 gives a dash. Codes 1,
        // 3, 2 over three inputs make the row "0-1 1".
        for (int i = 0; i < node->nin; i++)
            row += literal_chars[node_get_literal(p, i)];
        // A row of no inputs is " 1", which the buffer keeps as "1".
        row += node->nin > 0 ? " 1" : "1";
        emit(row);
    }
}

void write_blif_names(network_t *network)
{
    std::string line;
    list_for_each(network->nodes, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (!node_needs_names(n))
            return;
        line = ".names";
        for (int i = 0; i < n->nin; i++) {
            line += ' ';
            line += written_name(n->fanin[i]);
        }
        line += ' ';
        line += written_name(n);
        emit(line);
        write_names_rows(n);
    });
}

// For each latch the attributes and .loc line come first, then the latch line, then a copy block
// if the latch kept its own output name.
void write_blif_latches(network_t *network)
{
    std::string line;
    list_for_each(network->latches, [&](void *d) {
        latch_t *l = static_cast<latch_t *>(d);
        write_blif_attributes(l->attributes);
        if (l->source_file) {
            line = ".loc ";
            line += l->source_file;
            line += " " + std::to_string(l->source_line);
            if (l->instance_name) {
                line += ' ';
                line += l->instance_name;
            }
            emit(line);
        }
        line = l->clatch ? ".clatch " : ".latch ";
        line += written_name(l->latch_input);
        line += ' ';
        node_t *out = l->latch_output;
        node_t *po = real_po_fanouts(out).first;
        // Normally a latch output q driving only the real output y is written as y. In latch
        // output mode it stays q, unless tristate_output_shared says otherwise, and the copy below
        // must then define y, since node_needs_names gives y no block.
        bool own_name = latch_output_mode && real_po_fanouts(out).count == 1 &&
                        !tristate_output_shared(network, l);
        line += own_name ? (out->name ? out->name : "") : written_name(out);
        int type = l->synch_type;
        bool extras = l->init || l->init2 || l->clkena;
        // With no type, control or extra nodes the line is just input, output and initial value,
        // such as ".latch d y 3".
        if (type == LATCH_UNKNOWN && !l->control && !extras) {
            // The reader takes no blank runs from a buffer: the short form.
            line += ' ';
        } else {
            line += ' ';
            line += (type >= 0 && type <= 9) ? latch_type_words[type] : "";
            line += ' ';
            // NIL holds the control's place when a typed latch has none, so the initial value is
            // not read as the control.
            if (l->control)
                line += written_name(l->control);
            else if (type != LATCH_UNKNOWN)
                line += "NIL";
            line += ' ';
        }
        // The initial value must stay one digit; anything outside 0 to 9 is written as 3.
        int init = l->initial_value;
        line += (char)('0' + ((init >= 0 && init <= 9) ? init : 3));
        for (node_t *x : {l->init, l->init2, l->clkena})
            if (x) {
                line += ' ';
                line += written_name(x);
            }
        emit(line);
        // Ties the real output to the latch's own name: ".names q y" followed by the row "1 1".
        if (own_name) {
            line = ".names ";
            line += out->name ? out->name : "";
            line += ' ';
            line += written_name(po);
            emit(line);
            emit("1 1");
        }
    });
}

// ---------------------------------------------------------------------------
// Whole writes

int write_blif_instances(void *, void *value, void *)
{
    blif_model_t *m = static_cast<blif_model_t *>(value);
    if (!m->callers || !writing_network)
        return HASH_CONTINUE;
    const char *parent_name = network_name(writing_network);
    std::string line;
    list_for_each(m->callers, [&](void *d) {
        blif_subckt_t *s = static_cast<blif_subckt_t *>(d);
        if (s->removed || !s->parent || std::strcmp(s->parent, parent_name) != 0)
            return;
        write_blif_attributes(s->attributes);
        if (s->source_file) {
            line = ".loc ";
            line += s->source_file;
            line += " " + std::to_string(s->source_line);
            emit(line);
        }
        line = s->kind == 1 ? ".macro " : s->kind == 2 ? ".pmacro " : ".subckt ";
        line += s->model ? s->model : "";
        if (s->instance_name && *s->instance_name) {
            line += ' ';
            line += s->instance_name;
        }
        if (s->formals) {
            // The actuals set the number of pins, so formals must have at least as many entries.
            int n = s->actuals ? array_n(s->actuals) : 0;
            for (int i = 0; i < n; i++) {
                line += ' ';
                line += s->formals[i] ? s->formals[i] : "";
                // A pin without a recorded direction counts as 0 and is written "=-". Formal a
                // with direction 1 bound to n1 gives "a=+n1"; an unbound pin ends after the sign.
                int dir = (s->directions && i < array_n(s->directions))
                              ? array_fetch(int, s->directions, i)
                              : 0;
                line += dir == 1 ? "=+" : "=-";
                node_t *a = array_fetch(node_t *, s->actuals, i);
                if (a)
                    line += written_name(a);
            }
        }
        emit(line);
    });
    return HASH_CONTINUE;
}

// Leaves sink set on return; write_blif and write_blif_body clear it themselves. It also resets
// the wrap state of the stream output, which stays changed afterwards.
void write_blif_nodes(text_buffer_t *buffer, network_t *network)
{
    io_set_line_wrap("\\\n", 32000);
    sink = buffer;
    last_sink = buffer;
    write_blif_latches(network);
    write_blif_names(network);
}

namespace {

void write_instances_of(blif_design_t *design)
{
    if (!design->models)
        return;
    writing_network = design->network;
    writing_models = design->models;
    hash_table_foreach(design->models, write_blif_instances, nullptr);
    writing_network = nullptr;
    writing_models = nullptr;
}

} // namespace

namespace {

// The POs that instance lines placed in the network bind with "-": the
// instance line makes them again when the text is read.
std::unordered_set<node_t *> instance_outputs(blif_design_t *design)
{
    std::unordered_set<node_t *> out;
    if (!design->models)
        return out;
    const char *name = network_name(design->network);
    hash_gen_t *g = hash_table_gen_start(design->models);
    void *key = nullptr, *value = nullptr;
    while (hash_table_gen_next(g, &key, &value)) {
        blif_model_t *m = static_cast<blif_model_t *>(value);
        if (!m->callers)
            continue;
        list_for_each(m->callers, [&](void *d) {
            blif_subckt_t *s = static_cast<blif_subckt_t *>(d);
            if (s->removed || !s->parent || std::strcmp(s->parent, name) != 0 || !s->actuals)
                return;
            for (int i = 0; i < array_n(s->actuals); i++) {
                node_t *a = array_fetch(node_t *, s->actuals, i);
                if (a && a->type == PRIMARY_OUTPUT)
                    out.insert(a);
            }
        });
    }
    hash_table_gen_free(g);
    return out;
}

} // namespace

void write_blif(text_buffer_t *buffer, blif_design_t *design)
{
    // Lives to the end of the write, so ports, latches, covers and instances share one set of
    // counts.
    po_fanouts_scope names;
    network_t *net = design->network;
    sink = buffer;
    last_sink = buffer;
    emit(std::string(".model ") + network_name(net));
    // Latch ends and control outputs are written by their latch lines, and
    // the outputs that instances read by their instance lines: the reader
    // refuses the first on the port lines and would make the second twice.
    std::unordered_set<node_t *> bound = instance_outputs(design);
    std::string line = ".inputs";
    list_for_each(net->pi, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (network_is_real_pi(net, n)) {
            line += ' ';
            line += n->name ? n->name : "";
        }
    });
    emit(line);
    line = ".outputs";
    list_for_each(net->po, [&](void *d) {
        node_t *n = static_cast<node_t *>(d);
        if (network_is_real_po(net, n) && !bound.count(n)) {
            line += ' ';
            line += n->name ? n->name : "";
        }
    });
    emit(line);
    write_blif_nodes(buffer, net);
    sink = buffer;
    write_instances_of(design);
    emit(".end");
    sink = nullptr;
}

// Writes latches, covers and instances without the .model, port and .end lines. The mode is set
// back to 0 at the end so that a later write_blif is not affected.
void write_blif_body(text_buffer_t *buffer, blif_design_t *design, int latch_output_names)
{
    po_fanouts_scope names;
    latch_output_mode = latch_output_names;
    write_blif_nodes(buffer, design->network);
    sink = buffer;
    write_instances_of(design);
    latch_output_mode = 0;
    sink = nullptr;
}

text_buffer_t *write_blif_output_buffer() { return last_sink; }

// ---------------------------------------------------------------------------
// Stream output

void io_set_line_wrap(const char *text, int width)
{
    io_continuation_set = text != nullptr;
    io_continuation = text ? text : "";
    io_wrap_width = width;
    io_column = 0;
}

void io_fputs(FILE *fp, const char *text)
{
    size_t n = std::strlen(text);
    // The break goes before the text, which is never split, so a piece longer than the width still
    // runs over. With width 80 and column 75, five characters fit and six bring the continuation
    // first.
    if (io_continuation_set && !io_continuation.empty() && (long)io_column + (long)n > (long)io_wrap_width)
        raw_write(fp, io_continuation.data(), io_continuation.size());
    raw_write(fp, text, n);
}

void io_fputc(FILE *fp, int c)
{
    char text[2] = {(char)c, '\0'};
    // strlen would see a zero byte as empty text and write nothing, so it goes out directly,
    // without a wrap check.
    if (c == '\0') {
        raw_fputc(fp, 0);
        return;
    }
    io_fputs(fp, text);
}

// Formats the whole text first and hands it over in one piece, so a break cannot fall inside it.
void io_printf(FILE *fp, const char *format, ...)
{
    va_list ap, ap2;
    va_start(ap, format);
    // The measuring pass uses up ap, so the second pass needs its own copy.
    va_copy(ap2, ap);
    int k = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    // One extra byte takes the terminator, and the resize below drops it: k of 2 allocates 3 and
    // keeps 2. A failed or empty format leaves an empty string.
    std::string text(k > 0 ? (size_t)k + 1 : 1, '\0');
    if (k > 0)
        std::vsnprintf(&text[0], text.size(), format, ap2);
    va_end(ap2);
    text.resize(k > 0 ? (size_t)k : 0);
    io_fputs(fp, text.c_str());
}
