// BLIF reader: logical lines and words, the keyword loop, cover rows,
// attributes, locations, included files, and the three entry points.
//
// Text comes from an open file or from blif_input_buffer. Lines from files
// are normalised (continuations joined, comments dropped, white space runs
// folded into one blank); lines from buffers are taken verbatim.
#include "io/read_internal.h"

#include "optim/COMMAND/command.h"
#include "report/diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Text source for a read whose FILE is null. Like the variables below, it is plain global state
// shared by the whole reader, so one read runs at a time, and a nested read must save what it
// changes and put it back before the enclosing read goes on.
text_buffer_t *blif_input_buffer = nullptr;

// Attributes collected from .attrib lines until a model line, or the first name of an .inputs or
// .outputs line, takes them. Whoever takes the array owns it; it is null when nothing waits.
array_t *read_pending_attributes = nullptr;
char *read_pending_loc_file = nullptr;
int read_pending_loc_line = 0;
char *read_pending_loc_instance = nullptr;
// Nonzero while a don't-care section is read. The keyword loop then stops at .end, or at a second
// .model line, instead of going on to further models.
int read_exdc_mode = 0;
// Name from a .model line that closed a don't-care section. That line is already consumed, so the
// enclosing keyword loop opens the model from this name; empty means there is none.
std::string read_pending_model_name;
blif_model_t *read_current_model = nullptr;

namespace {

// An owned copy, or null when the text has no file name.
char *current_file_name = nullptr;
int line_counter = 1;
// Next unread byte of the line being split. It points into the line's own buffer, so it goes stale
// as soon as that line is read again or freed.
char *word_cursor = nullptr;

// Included files and don't-care sections nest reads; a text must not be able
// to nest them without bound.
int read_depth = 0;
constexpr int MAX_READ_DEPTH = 64;

// A don't-care network read from a buffer: the constants that its text
// defines by a line of one name and no rows and names nowhere else are read
// by nothing, and the sweep after the read deletes them. They are left out
// as they are read (a wide value's don't-care text has several per bit, read
// while the whole care network is held), taking the id and the short name
// their nodes would have taken, so that every later node is numbered and
// named as before, and the reader's warning for each stays where it was.
struct idle_dc_scan {
    // The value -1 matches no read depth and so turns the skipping off.
    int depth = -1;              // read_depth of the don't-care read
    std::vector<uint32_t> words; // sorted hashes of every word of its directive lines
    // Set by the first constant left out. From then on only constants of this network are left
    // out, so the list below speaks of one network.
    network_t *network = nullptr;
    // Each entry holds the node that was last in the network when the constant was left out, null
    // if there was none, together with the constant's name.
    std::vector<read_idle_constant_t> skipped;
};
idle_dc_scan idle_dc;

// 32-bit FNV-1a; the multiplication wraps as unsigned arithmetic. Two words with one hash do no
// harm here: a collision only raises the count of a name, and a name counted more than once is
// kept.
uint32_t word_hash(const char *p, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++)
        h = (h ^ (unsigned char)p[i]) * 16777619u;
    return h;
}

// The words of every line of the rest of the text that begins with '.', as
// read_next_word splits them (a word runs from its first byte, even a blank,
// to the next blank), and what follows each '=' in them. A text that reads other files may name a constant in
// them: then nothing is left out.
void scan_dc_words(idle_dc_scan &scan)
{
    bool includes = false;
    text_buffer_each_unread_line(blif_input_buffer, [&](std::string_view l) {
        if (l.empty() || l[0] != '.')
            return;
        // substr stops at the end of the view, so lines shorter than seven bytes need no test of
        // their own.
        if (l.substr(0, 7) == ".search")
            includes = true;
        size_t i = 0;
        while (i < l.size()) {
            size_t j = l.find(' ', i + 1);
            if (j == std::string_view::npos)
                j = l.size();
            // The word is recorded whole, and each part after an '=' is recorded as well: "a=b"
            // gives the hashes of "a=b" and of "b", so a constant b that is bound to an instance
            // is counted there too.
            scan.words.push_back(word_hash(l.data() + i, j - i));
            // An instance binds a name as formal=actual.
            for (size_t e = i; e < j; e++)
                if (l[e] == '=')
                    scan.words.push_back(word_hash(l.data() + e + 1, j - e - 1));
            i = j + 1;
        }
    });
    // skip_idle_dc_constant counts equal hashes by binary search, which needs sorted order.
    std::sort(scan.words.begin(), scan.words.end());
    if (includes) {
        scan.depth = -1;
        scan.words.clear();
    }
}

// A set header holds at most 1023 data words: 16368 two-part fanins.
constexpr int MAX_COVER_INPUTS = SET_MAX_ELEMENTS / 2;

// The keyword loop tests every line against its keywords in turn; the first
// letter rules most of them out without a call.
inline bool keyword_is(const char *kw, const char *word)
{
    return kw[0] == word[0] && std::strcmp(kw, word) == 0;
}

bool is_white(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Grows in steps of 1024 bytes: with no line yet, a need of 2 gives 1024; from 1024, a need of
// 1025 gives 2048. When the line is null the old capacity is ignored. The line may move, so
// pointers into it must not be kept across a call.
void ensure_room(char **line, int *capacity, int needed)
{
    if (*line && needed <= *capacity)
        return;
    int cap = *line ? *capacity : 0;
    while (cap < needed)
        cap += 1024;
    *line = static_cast<char *>(zrealloc(*line, (size_t)cap));
    *capacity = cap;
}

// Parses a whole word as a decimal integer (no overflow: clamped).
bool parse_int(const char *word, int *value)
{
    if (!word || !*word)
        return false;
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(word, &end, 10);
    // Trailing text fails, as in "12x". A word without digits fails here too, because strtol then
    // leaves end at the word's first byte.
    if (*end)
        return false;
    if (v > 2147483647L)
        v = 2147483647L;
    // The range is symmetric, so a result can be negated without overflow: -2147483648 becomes
    // -2147483647.
    if (v < -2147483647L)
        v = -2147483647L;
    *value = (int)v;
    return true;
}

// Leading decimal integer of a word, 0 when none (as atoi, without UB).
int leading_int(const char *word)
{
    if (!word)
        return 0;
    long v = std::strtol(word, nullptr, 10);
    if (v > 2147483647L)
        v = 2147483647L;
    if (v < -2147483647L)
        v = -2147483647L;
    return (int)v;
}

// The whole word must be a number as strtod sees it, such as "2.5" or "1e3". The value is left
// untouched on failure.
bool parse_real(const char *word, double *value)
{
    if (!word || !*word)
        return false;
    char *end = nullptr;
    double v = std::strtod(word, &end);
    if (*end)
        return false;
    *value = v;
    return true;
}

// Null names and texts are stored as empty strings, and the record holds its own copies because
// the words it is made from lie in the line buffer.
blif_attrib_t *attrib_new(const char *name, int type, const char *text)
{
    blif_attrib_t *a = static_cast<blif_attrib_t *>(zalloc(sizeof(blif_attrib_t)));
    a->name = dup_string(name ? name : "");
    a->text = dup_string(text ? text : "");
    a->type = type;
    return a;
}

// Attaches the pending attributes to the node in the model's node table.
void attach_pending_to_node(node_t *node)
{
    // Taken before the model is checked, so the attributes stop waiting in either case; without a
    // model they are freed.
    array_t *attrs = read_take_pending_attributes();
    if (!attrs)
        return;
    blif_model_t *m = read_current_model;
    if (!m) {
        blif_attrib_array_free(attrs);
        return;
    }
    if (!m->node_attributes)
        m->node_attributes = hash_table_create(hash_table_compare_pointers, hash_table_hash_pointer);
    void *old = nullptr;
    // A node can be first on two lines, say one .inputs and one .outputs line, each preceded by
    // attributes. Its earlier array is freed before the new one goes in under the same key.
    if (hash_table_lookup(m->node_attributes, node, &old) && old)
        blif_attrib_array_free(static_cast<array_t *>(old));
    hash_table_insert(m->node_attributes, node, attrs);
}

// Opens a model under a name: the table entry must not have a network yet.
bool open_model(const char *name, hash_table_t *models, network_t **first,
                network_t **current, bool *created)
{
    blif_model_t *m = blif_model_find_or_create(name, models);
    // An entry without a network is filled in below; one that already has a network is a second
    // definition and fails the read.
    if (m->network) {
        read_report_error("model %s already defined", name);
        return false;
    }
    m->network = network_alloc();
    network_set_name(m->network, name);
    if (m->attributes)
        blif_attrib_array_free(m->attributes);
    m->attributes = read_take_pending_attributes();
    // Only the first model opened sets this. Included files are read with a null first, so none of
    // their models can take the place.
    if (first && !*first)
        *first = m->network;
    *created = true;
    *current = m->network;
    read_current_model = m;
    return true;
}

// Leaves out the constant of the .names line being read when nothing can
// read it (see idle_dc_scan): its line and the next one are consumed.
bool skip_idle_dc_constant(FILE *fp, network_t *network, char **line, int *capacity, int *line_pending)
{
    // The word scan belongs to one nesting level of one buffer read, so the depth must match
    // exactly. Waiting attributes or a waiting location also keep the constant, as does a model
    // that has no outputs listed yet.
    if (fp || idle_dc.depth != read_depth || !read_exdc_mode || read_pending_attributes || read_pending_loc_file ||
        !read_current_model || read_current_model->network != network || list_length(read_current_model->outputs) == 0 ||
        (idle_dc.network && idle_dc.network != network))
        return false;
    const char *name = word_cursor;
    int k = 0;
    // The cursor is only looked at, not moved, so a refusal leaves the line intact for
    // read_names_list. A blank after the first byte means more names, hence inputs. The next line
    // must start with '.', which shows that the table has no rows; at the end of the text the
    // usual path is taken.
    if (!name || !*name || std::strchr(name + 1, ' ') || node_parse_default_name(name, &k) ||
        network_find_node(network, name) || text_buffer_peek(blif_input_buffer) != '.')
        return false;
    uint32_t h = word_hash(name, std::strlen(name));
    auto range = std::equal_range(idle_dc.words.begin(), idle_dc.words.end(), h);
    // The one occurrence allowed is the .names line itself. A constant c that also stands in
    // ".outputs c" is counted twice and is kept.
    if (range.second - range.first != 1)
        return false;
    idle_dc.network = network;
    node_t *after = network->nodes->last ? static_cast<node_t *>(network->nodes->last->data) : nullptr;
    // Recorded before the next line is read, because name points into the buffer which that read
    // overwrites.
    idle_dc.skipped.push_back({after, name});
    word_cursor = nullptr;
    node_skip_ids(1);
    node_skip_short_name(network);
    // Fetches the directive that the peek saw and leaves it to the keyword loop as the pending
    // line, just as read_pla_rows does with the line that ends a table.
    if (read_logical_line(fp, line, capacity) != 0)
        node_fatal_error("io/rd_util", __LINE__, "don't-care constant: the text ended after a line that was there");
    *line_pending = 1;
    return true;
}

// Reads a .names or .cover line and the rows after it; the last name is the output and those
// before it are the inputs. Returns 1 when done, 0 after a reported error, and -1 when the input
// ended after the rows, in which case the function is still installed.
int read_names_line(FILE *fp, network_t *network, char *rest_for_cover, bool cover,
                    char **line, int *capacity, int *line_pending)
{
    (void)rest_for_cover;
    if (cover) {
        int nin = 0, nout = 0, nterm = 0;
        // The three counts are taken off the line first, so that only names are left for
        // read_names_list.
        char *a = read_next_word(nullptr, nullptr);
        char *b = read_next_word(nullptr, nullptr);
        char *c = read_next_word(nullptr, nullptr);
        if (!parse_int(a, &nin) || !parse_int(b, &nout) || !parse_int(c, &nterm)) {
            read_report_error(".cover requires nin, nout, nterm");
            return 0;
        }
        if (nout != 1) {
            read_report_error("only single-output .cover allowed");
            return 0;
        }
    }
    if (!cover && skip_idle_dc_constant(fp, network, line, capacity, line_pending))
        return 1;
    node_t **nodes = nullptr;
    int n = read_names_list(network, &nodes);
    if (n == 0) {
        std::free(nodes);
        read_report_error("Too few names following .names");
        return 0;
    }
    // Each input takes two elements of a cube, so a wider table would not fit in a set. The test
    // must come before read_pla_rows creates sets of that size.
    if (n - 1 > MAX_COVER_INPUTS) {
        std::free(nodes);
        read_report_error("too many inputs (%d) on one .names line", n - 1);
        return 0;
    }
    node_t *out = nodes[n - 1];
    // read_find_node makes a bare node for a new name, so an output that other lines have already
    // read is still undefined here. One that has a function, or is a primary input, is refused.
    if (!read_node_is_undefined(out)) {
        read_report_error("fatal: output '%s' is multiply defined", node_display_name(out));
        std::free(nodes);
        return 0;
    }
    int r = read_pla_rows(fp, network, nodes, n - 1, line, capacity, line_pending);
    std::free(nodes);
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared helpers

array_t *read_take_pending_attributes()
{
    array_t *a = read_pending_attributes;
    read_pending_attributes = nullptr;
    // An empty array is released and given back as null, so callers need only test for null.
    // Otherwise ownership passes to the caller.
    if (a && array_n(a) == 0) {
        array_release(a);
        return nullptr;
    }
    return a;
}

void read_clear_pending_loc()
{
    std::free(read_pending_loc_file);
    std::free(read_pending_loc_instance);
    read_pending_loc_file = nullptr;
    read_pending_loc_instance = nullptr;
    read_pending_loc_line = 0;
}

// A name that has only been mentioned has a node without a function. Primary inputs have no
// function either but count as defined, so ".inputs a" followed by ".names b a" is reported as a
// double definition of a.
bool read_node_is_undefined(const node_t *node)
{
    return node->type != PRIMARY_INPUT && node->type != PRIMARY_OUTPUT && node->F == nullptr;
}

const char *read_file_name_for_messages()
{
    return current_file_name ? current_file_name : "";
}

// ---------------------------------------------------------------------------
// File name, line counter, messages

void read_set_file_name(const char *name)
{
    // The old name is freed before the new one is copied, so the argument must not be the current
    // name itself. Callers that restore a name later keep a copy of their own.
    std::free(current_file_name);
    current_file_name = name ? dup_string(name) : nullptr;
    // Every change of name restarts the count. Whoever restores a name must therefore set the line
    // number after this call, not before it.
    line_counter = 1;
}

int read_get_line_number() { return line_counter; }
void read_advance_line_number() { line_counter++; }

void read_report_error(const char *format, ...)
{
    std::string text;
    if (current_file_name)
        text = std::string("\"") + current_file_name + "\", line " + std::to_string(line_counter) +
               ": ";
    va_list ap, ap2;
    va_start(ap, format);
    // The arguments are walked twice, once to measure the text and once to write it, and a va_list
    // cannot be reused after vsnprintf has consumed it.
    va_copy(ap2, ap);
    int k = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    if (k > 0) {
        // One byte more than the text, for the terminator that vsnprintf writes; the resize below
        // drops it again.
        std::string body((size_t)k + 1, '\0');
        std::vsnprintf(&body[0], body.size(), format, ap2);
        body.resize((size_t)k);
        text += body;
    }
    va_end(ap2);
    text += "\n";
    error_buffer_append(text.c_str());
}

void read_set_network_name(network_t *network)
{
    const char *name = current_file_name;
    if (!name) {
        network_set_name(network, nullptr);
        return;
    }
    // Only the last path component is used: "dir/add.blif" names the network "add.blif".
    const char *slash = std::strrchr(name, '/');
    network_set_name(network, slash ? slash + 1 : name);
}

// ---------------------------------------------------------------------------
// Lines and words

int read_logical_line(FILE *fp, char **line, int *capacity)
{
    if (!fp) {
        int size = 0;
        if (text_buffer_read_line(blif_input_buffer, line, &size) != 0)
            return -1;
        *capacity = text_buffer_line_capacity(*line);
        line_counter++;
        return 0;
    }
    int n = 0;
    ensure_room(line, capacity, 2);
    // Asks for room for this character and for the terminator that finish writes after it.
    auto store = [&](char ch) {
        ensure_room(line, capacity, n + 2);
        (*line)[n++] = ch;
    };
    // A blank is stored only after a character that is not blank, so leading white space vanishes
    // and "a \t b" becomes "a b".
    auto white = [&]() {
        if (n > 0 && (*line)[n - 1] != ' ')
            store(' ');
    };
    // Dropping one blank is enough, since white never stores two in a row.
    auto finish = [&]() {
        if (n > 0 && (*line)[n - 1] == ' ')
            n--;
        (*line)[n] = '\0';
    };
    for (;;) {
        int c = std::getc(fp);
        if (c == EOF) {
            // A last line without a newline is still returned as a line; the next call then finds
            // nothing stored and reports the end.
            if (n > 0) {
                finish();
                if (n > 0)
                    return 0;
            }
            (*line)[0] = '\0';
            return -1;
        }
        if (c == '\\') {
            int d = std::getc(fp);
            if (d == EOF)
                continue; // a lone backslash at the end is dropped
            // A backslash before a newline joins the lines with a blank between them, so words on
            // either side stay apart. The counter moves on so that messages still give the
            // physical line.
            if (d == '\n') {
                line_counter++;
                white();
                continue;
            }
            // Before anything else the backslash is dropped and the character is taken as it
            // stands: "\#" stores '#' and starts no comment.
            c = d;
            if (is_white(c)) {
                white();
                continue;
            }
            store((char)c);
            continue;
        }
        // A comment swallows everything up to the newline, a backslash included, so it cannot
        // continue a line. The newline stays in c and falls through to the test below, which
        // counts it and ends the logical line.
        if (c == '#') {
            do
                c = std::getc(fp);
            while (c != '\n' && c != EOF);
            if (c == EOF)
                continue; // the end-of-file handling above
        }
        if (c == '\n') {
            line_counter++;
            // Empty lines and lines holding only a comment leave n at 0, and the loop goes on to
            // the next line instead of returning an empty one.
            if (n > 0) {
                finish();
                if (n > 0)
                    return 0;
            }
            continue;
        }
        if (is_white(c)) {
            white();
            continue;
        }
        store((char)c);
    }
}

// A line starts a new split; null goes on with the last one. Blanks are overwritten with
// terminators, so the words and the rest lie in the line itself: "a b c" returns "a" with the rest
// "b c". Only ' ' separates words, and the rest is null once nothing follows.
char *read_next_word(char *line, char **rest)
{
    if (line)
        word_cursor = line;
    // The cursor is cleared at the end, so further calls keep returning null until a new line is
    // given.
    if (!word_cursor || !*word_cursor) {
        word_cursor = nullptr;
        if (rest)
            *rest = nullptr;
        return nullptr;
    }
    char *word = word_cursor;
    // In "a  b", with two blanks, the second word is therefore " b". scan_dc_words must split in
    // the same way for its counts to match.
    char *p = word_cursor + 1; // the first character is taken even if blank
    p += std::strcspn(p, " ");
    if (*p == ' ') {
        *p = '\0';
        word_cursor = p + 1;
    } else {
        word_cursor = p;
    }
    if (rest)
        *rest = *word_cursor ? word_cursor : nullptr;
    return word;
}

// ---------------------------------------------------------------------------
// Names to nodes

node_t *read_find_node(network_t *network, const char *name)
{
    node_t *node = network_find_node(network, name);
    // The first mention of a name creates its node, so lines may use names that are defined
    // further on.
    if (!node) {
        node = node_allocate();
        node->name = dup_string(name);
        network_add_node(network, node);
    }
    // A primary output stands for the node that drives it, so the caller gets the driver and never
    // connects to the output node itself.
    if (node->type == PRIMARY_OUTPUT)
        node = node->fanin[0];
    return node;
}

// Takes the words left on the current line. The array is allocated even when there are none, so
// the caller frees it in every case. A name given twice yields the same node twice.
int read_names_list(network_t *network, node_t ***nodes)
{
    int room = 10;
    int n = 0;
    *nodes = static_cast<node_t **>(zalloc(sizeof(node_t *) * (size_t)room));
    char *word;
    while ((word = read_next_word(nullptr, nullptr)) != nullptr) {
        if (n == room) {
            room *= 2;
            *nodes = static_cast<node_t **>(zrealloc(*nodes, sizeof(node_t *) * (size_t)room));
        }
        (*nodes)[n++] = read_find_node(network, word);
    }
    return n;
}

// ---------------------------------------------------------------------------
// Cover rows

int read_pla_rows(FILE *fp, network_t *network, node_t **nodes, int n, char **line,
                  int *capacity, int *line_pending)
{
    (void)network;
    // Input i owns elements 2i and 2i+1 of a cube: it may be 0, and it may be 1. The row "1-0"
    // over three inputs sets elements 1, 2, 3 and 4.
    cover_t *F = sf_create(8, 2 * n);
    set_t cube = set_new(2 * n);
    int kind = -1; // 1 on-set rows, 0 off-set rows
    bool ended = false;
    for (;;) {
        if (read_logical_line(fp, line, capacity) != 0) {
            ended = true;
            break;
        }
        // This line belongs to the keyword loop. It is left unsplit in the buffer, and the flag
        // keeps the loop from reading over it.
        if ((*line)[0] == '.') {
            *line_pending = 1;
            break;
        }
        char *w1 = read_next_word(*line, nullptr);
        bool bad = false;
        if (n > 0) {
            char *w2 = read_next_word(nullptr, nullptr);
            if (!w1 || !w2 || (int)std::strlen(w1) != n)
                bad = true;
            int out = -1;
            if (!bad) {
                if (std::strcmp(w2, "1") == 0)
                    out = 1;
                else if (std::strcmp(w2, "0") == 0)
                    out = 0;
                else
                    bad = true;
            }
            if (!bad) {
                set_zero(cube, 2 * n);
                for (int i = 0; i < n && !bad; i++) {
                    switch (w1[i]) {
                    case '0': set_insert_element(cube, 2 * i); break;
                    case '1': set_insert_element(cube, 2 * i + 1); break;
                    case '-':
                    case '2':
                        set_insert_element(cube, 2 * i);
                        set_insert_element(cube, 2 * i + 1);
                        break;
                    default: bad = true;
                    }
                }
            }
            if (!bad) {
                // The output column says which half of the function the rows list, so all rows
                // must agree on it.
                if (kind != -1 && kind != out) {
                    read_report_error("must give F or R, but not both");
                    sf_release(F);
                    set_free(cube);
                    return 0;
                }
                kind = out;
                F = sf_add_set(F, cube);
            }
        } else {
            // Without inputs a row is just the constant. "1" gives one cube without variables,
            // added once however often it is repeated; "0", or no row at all, leaves the cover
            // empty, which is constant 0. kind stays -1, so nothing is complemented below.
            if (!w1)
                bad = true;
            else if (std::strcmp(w1, "1") == 0) {
                if (F->count == 0) { // the universal cube of no variables
                    set_zero(cube, 0);
                    F = sf_add_set(F, cube);
                }
            } else if (std::strcmp(w1, "0") != 0)
                bad = true;
        }
        // Reached for a row of the wrong width, a missing column or a wrong output value as well
        // as for a wrong character.
        if (bad) {
            read_report_error("bad character in PLA table");
            sf_release(F);
            set_free(cube);
            return 0;
        }
    }
    set_free(cube);
    // Most tables have one or two rows: the room for more is given back
    // before the cover joins the network (a wide read keeps tens of
    // thousands of them at once).
    int rows = F->count > 0 ? F->count : 1;
    // At least one row of room is kept, so an empty cover does not ask for a block of size zero.
    if (F->capacity > rows) {
        F->capacity = rows;
        F->data = static_cast<set_word_t *>(
            zrealloc(F->data, sizeof(set_word_t) * (size_t)rows * (size_t)F->words_per_set));
    }
    node_t *out = nodes[n];
    // The node gets its own copy of the input pointers, because the caller frees nodes after this
    // returns. One slot is allocated even when there are no inputs.
    node_t **fanins = static_cast<node_t **>(zalloc(sizeof(node_t *) * (size_t)(n > 0 ? n : 1)));
    for (int i = 0; i < n; i++)
        fanins[i] = nodes[i];
    node_install_function(out, fanins, n, F);
    // Rows with output 0 list where the function is 0, so the cover read is the complement of what
    // is wanted. The single row "11 0" becomes the NAND of its two inputs.
    if (kind == 0)
        node_replace(out, node_not(out));
    // A table may list an input that its function does not depend on, such as the second one in
    // the single row "1- 1".
    node_force_minimum_base(out);
    return ended ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Attributes, locations, included files, unsupported lines

int read_attrib(char *rest)
{
    char *name = read_next_word(rest, nullptr);
    char *type_word = name ? read_next_word(nullptr, nullptr) : nullptr;
    char *text = nullptr;
    if (type_word) {
        // All that follows the type is the text, blanks included: "src 1 a b" gives name "src",
        // type 1 and text "a b". The cursor is cleared because that text has been used up.
        text = word_cursor && *word_cursor ? word_cursor : nullptr;
        word_cursor = nullptr;
    }
    if (!read_pending_attributes)
        read_pending_attributes = array_new(sizeof(blif_attrib_t *), 1);
    // Pending attributes are kept newest first: the writer writes an array
    // from its last entry to its first, so text read and written again keeps
    // its order.
    array_t *a = read_pending_attributes;
    blif_attrib_t *attr = attrib_new(name, leading_int(type_word), text);
    array_insert_last(blif_attrib_t *, a, attr);
    // Appending first only makes the array one longer; then everything moves up and the new entry
    // goes in front. With [B, A] waiting, C gives [B, A, C], then [B, B, A], then [C, B, A].
    for (int i = array_n(a) - 1; i > 0; i--)
        array_insert(blif_attrib_t *, a, i, array_fetch(blif_attrib_t *, a, i - 1));
    array_insert(blif_attrib_t *, a, 0, attr);
    return 1;
}

// Each .loc line replaces the one before it. Missing words leave a null file or instance, or line
// number 0.
int read_loc(char *rest)
{
    char *file = read_next_word(rest, nullptr);
    char *line = file ? read_next_word(nullptr, nullptr) : nullptr;
    char *instance = line ? read_next_word(nullptr, nullptr) : nullptr;
    read_clear_pending_loc();
    read_pending_loc_file = file ? dup_string(file) : nullptr;
    read_pending_loc_line = leading_int(line);
    read_pending_loc_instance = instance ? dup_string(instance) : nullptr;
    return 1;
}

// Reads the file's models into the same table as the enclosing read. A file that opens no model
// returns -1, which the keyword loop treats as a failure like any other result but 1.
int read_search_file(const char *name, hash_table_t *models)
{
    if (!name) {
        read_report_error("missing file name for search");
        return 0;
    }
    // The depth is shared with don't-care sections, so a mix of both is bounded too, and a file
    // that searches for itself ends here.
    if (read_depth >= MAX_READ_DEPTH) {
        read_report_error("search file %s nested too deeply", name);
        return 0;
    }
    char *path = nullptr;
    FILE *fp = command_open_file(name, "r", &path, 1);
    if (!fp) {
        std::free(path);
        read_report_error("search file %s not found", name);
        return 0;
    }
    // A copy is needed, since read_set_file_name frees the current name.
    char *saved_name = current_file_name ? dup_string(current_file_name) : nullptr;
    int saved_line = line_counter;
    blif_model_t *saved_model = read_current_model;
    read_set_file_name(path ? path : name);
    std::free(path);
    read_depth++;
    int r = read_blif_model_loop(fp, models, nullptr);
    read_depth--;
    if (fp != stdin)
        std::fclose(fp);
    read_set_file_name(saved_name);
    std::free(saved_name);
    line_counter = saved_line;
    read_current_model = saved_model;
    return r;
}

int read_gate_unsupported(const char *keyword)
{
    read_report_error("cannot process %s without a library", keyword);
    return 0;
}

// ---------------------------------------------------------------------------
// The keyword loop

int read_blif_model_loop(FILE *fp, hash_table_t *models, network_t **first)
{
    // Latches carry attribute arrays of this package; networks copy and
    // free them through these.
    latch_set_attrib_functions([](array_t *a) { return blif_attrib_array_copy(a); },
                               blif_attrib_array_free);
    // Stays null until this loop opens a model; in a don't-care section that tells the section's
    // own .model line from the one that ends it.
    network_t *network = nullptr;
    bool in_model = false;
    std::string last_model_name;
    bool have_last_name = false;
    bool unnamed_made = false;
    int result = 1;
    bool created = false;
    char *line = nullptr;
    int capacity = 0;
    // Set when a table's rows ran up to a directive: that line is already in the buffer, and the
    // next turn uses it instead of reading.
    int line_pending = 0;
    // Each loop starts without a current model and restores the enclosing one at its end, since
    // included files and don't-care sections run this loop inside another.
    blif_model_t *saved_model = read_current_model;
    read_current_model = nullptr;

    for (;;) {
        if (!line_pending) {
            if (read_logical_line(fp, &line, &capacity) != 0)
                break;
        }
        line_pending = 0;
        char *rest = nullptr;
        char *word = read_next_word(line, &rest);
        if (!word)
            continue;
        // A stray line that is no directive is printed and passed over; it does not fail the read.
        if (word[0] != '.') {
            std::fprintf(command_error_stream, "\"%s\", line %d: %s %s\n",
                         read_file_name_for_messages(), line_counter, word, rest ? rest : "");
            continue;
        }
        // Points into the line buffer, which .names and .cover overwrite while reading rows, so it
        // must not be used after those branches have run.
        const char *kw = word + 1;

        if (keyword_is(kw, "model") || keyword_is(kw, "circuit")) {
            char *name = read_next_word(nullptr, nullptr);
            if (!name) {
                read_report_error(".%s requires a model name", kw);
                result = 0;
                break;
            }
            // A second .model inside a don't-care section means that the section had no .end. The
            // name is handed to the enclosing loop, which opens it as an ordinary model.
            if (read_exdc_mode && network) {
                read_pending_model_name = name;
                break;
            }
            in_model = true;
            last_model_name = name;
            have_last_name = true;
            if (!open_model(name, models, first, &network, &created)) {
                result = 0;
                break;
            }
            continue;
        }
        if (keyword_is(kw, "search")) {
            int r = read_search_file(read_next_word(nullptr, nullptr), models);
            if (r != 1) {
                result = r;
                break;
            }
            continue;
        }
        // Handled before the test for an open model, so attributes ahead of a .model line wait for
        // that model instead of opening an unnamed one.
        if (keyword_is(kw, "attrib")) {
            read_attrib(rest);
            continue;
        }
        if (keyword_is(kw, "exdc")) {
            if (!in_model) {
                read_report_error("external don't care w/o associated network");
                result = 0;
                break;
            }
            network_t *dc = nullptr;
            // The section is read from the same input, so the loop goes on with whatever follows
            // it.
            int r = read_exdc_network(fp, &dc);
            if (r != 1) {
                if (dc)
                    network_free(dc);
                read_report_error("bad/missing external don't care network");
                result = 0;
                break;
            }
            // A later .exdc section of the same model replaces the earlier one.
            if (network->dc_network)
                network_free(network->dc_network);
            network->dc_network = dc;
            // With a name waiting, the section was closed by the next .model line, so that model
            // is opened here. Otherwise the lines that follow still belong to the model that had
            // the section.
            if (!read_pending_model_name.empty()) {
                std::string name = read_pending_model_name;
                read_pending_model_name.clear();
                in_model = true;
                last_model_name = name;
                have_last_name = true;
                if (!open_model(name.c_str(), models, first, &network, &created)) {
                    result = 0;
                    break;
                }
            }
            continue;
        }

        // From here on a directive needs an open model. With none named so far, one is named after
        // the file, once per loop. After the .end of a named model the last name is tried again,
        // and open_model reports it as already defined.
        if (!in_model) {
            std::string name;
            if (have_last_name) {
                name = last_model_name;
            } else {
                if (unnamed_made) {
                    read_report_error("too many unnamed models");
                    result = 0;
                    break;
                }
                if (!current_file_name) {
                    read_report_error("model without a name and no file name to name it");
                    result = 0;
                    break;
                }
                const char *slash = std::strrchr(current_file_name, '/');
                name = slash ? slash + 1 : current_file_name;
                if (name.empty()) {
                    read_report_error("model without a name and no file name to name it");
                    result = 0;
                    break;
                }
                unnamed_made = true;
            }
            in_model = true;
            if (!open_model(name.c_str(), models, first, &network, &created)) {
                result = 0;
                break;
            }
        }

        int r = 1;
        if (keyword_is(kw, "names")) {
            r = read_names_line(fp, network, rest, false, &line, &capacity, &line_pending);
            // Rows up to the end of the input are a complete table, so result stays 1.
            if (r == -1)
                break; // the input ended inside the rows
        } else if (keyword_is(kw, "cover")) {
            r = read_names_line(fp, network, rest, true, &line, &capacity, &line_pending);
            if (r == -1)
                break;
        } else if (keyword_is(kw, "inputs")) {
            char *name;
            bool first_name = true;
            while ((name = read_next_word(nullptr, nullptr)) != nullptr) {
                node_t *node = read_find_node(network, name);
                if (!read_node_is_undefined(node)) {
                    read_report_error("input '%s' is multiply defined", name);
                    // Only the inner loop ends here. Reading goes on with the next line, so later
                    // errors are reported as well, and result is never set back to 1.
                    result = 0;
                    break;
                }
                network_change_node_type(network, node, PRIMARY_INPUT);
                // Waiting attributes go to the first name on the line; the other names get none.
                if (first_name)
                    attach_pending_to_node(node);
                first_name = false;
            }
            continue;
        } else if (keyword_is(kw, "outputs")) {
            char *name;
            bool first_name = true;
            while ((name = read_next_word(nullptr, nullptr)) != nullptr) {
                node_t *node = read_find_node(network, name);
                // The name only goes on the model's output list and the node keeps its type, so a
                // later .names line can still define it.
                list_append(read_current_model->outputs, node);
                if (first_name)
                    attach_pending_to_node(node);
                first_name = false;
            }
            continue;
        } else if (keyword_is(kw, "latch")) {
            r = read_latch(network, 0);
        } else if (keyword_is(kw, "clatch")) {
            r = read_latch(network, 1);
        } else if (keyword_is(kw, "subckt")) {
            r = read_subckt(network, models, 0);
        } else if (keyword_is(kw, "macro")) {
            r = read_subckt(network, models, 1);
        } else if (keyword_is(kw, "pmacro")) {
            r = read_subckt(network, models, 2);
        } else if (keyword_is(kw, "loc")) {
            r = read_loc(rest);
        } else if (keyword_is(kw, "latch_order")) {
            blif_model_t *m = read_current_model;
            if (!m->latch_order)
                m->latch_order = list_create();
            char *name;
            while ((name = read_next_word(nullptr, nullptr)) != nullptr)
                list_append(m->latch_order, read_find_node(network, name));
        } else if (keyword_is(kw, "code")) {
            r = read_code(network);
        } else if (keyword_is(kw, "cycle")) {
            double t = 0;
            char *w = read_next_word(nullptr, nullptr);
            if (!parse_real(w, &t) || read_next_word(nullptr, nullptr)) {
                read_report_error(".cycle requires single real argument");
                r = 0;
            } else {
                network_set_cycle_time(network, t);
            }
        } else if (keyword_is(kw, "clock")) {
            r = read_clock(network);
        } else if (keyword_is(kw, "clock_event")) {
            r = read_clock_event(network);
        } else if (keyword_is(kw, "gate")) {
            r = read_gate_unsupported(".gate");
        } else if (keyword_is(kw, "mlatch")) {
            r = read_gate_unsupported(".mlatch");
        } else if (keyword_is(kw, "end")) {
            // Closes the model but not the read, as more models may follow; in a don't-care
            // section it ends the section.
            in_model = false;
            if (read_exdc_mode)
                break;
        } else if (keyword_is(kw, "end_local")) {
            break;
        }
        if (r == 0) {
            result = 0;
            break;
        }
    }
    std::free(line);
    read_current_model = saved_model;
    // When no model was opened the result is -1, even if an error has been reported.
    if (!created)
        return -1;
    return result;
}

// ---------------------------------------------------------------------------
// Entry points

int read_blif(FILE *fp, network_t **network)
{
    *network = nullptr;
    int r = read_blif_flatten(fp, network, read_blif_model_loop);
    // Buffers are removed only after a complete read that gave a network; after a failure the
    // network is left as it is.
    if (r == 1 && *network)
        read_remove_po_buffers(*network);
    return r;
}

int read_blif_hierarchy(FILE *fp, blif_design_t **design, int flatten, int fix_up)
{
    *design = nullptr;
    if (flatten)
        return read_blif_flat_design(fp, design, read_blif_model_loop, fix_up);
    int r = read_blif_models(fp, design, read_blif_model_loop);
    // Without flattening, each model in the table is worked on separately, and only after a
    // successful read.
    if (r == 1 && *design) {
        if (fix_up)
            hash_table_foreach((*design)->models, blif_model_swap_output_names, *design);
        hash_table_foreach((*design)->models, blif_model_sweep, *design);
    }
    return r;
}

int read_exdc_network(FILE *fp, network_t **network)
{
    *network = nullptr;
    if (read_depth >= MAX_READ_DEPTH) {
        read_report_error("external don't care networks nested too deeply");
        return 0;
    }
    // The nested read frees the file name when its text is consumed; the
    // enclosing read goes on with its own name and the line counter as the
    // nested read left it.
    char *saved_name = current_file_name ? dup_string(current_file_name) : nullptr;
    blif_model_t *saved_model = read_current_model;
    // The enclosing read's attributes are put aside so that the don't-care model, which takes
    // waiting attributes when it opens, does not get them.
    array_t *saved_attrs = read_pending_attributes;
    read_pending_attributes = nullptr;
    int saved_exdc = read_exdc_mode;
    read_exdc_mode = 1;
    read_depth++;
    idle_dc_scan saved_scan = std::move(idle_dc);
    idle_dc = idle_dc_scan{};
    // The scan needs the unread text in memory, so it is done only for buffers. The depth has
    // already been raised, so it names the read about to start.
    if (!fp && blif_input_buffer) {
        idle_dc.depth = read_depth;
        scan_dc_words(idle_dc);
    }
    int r = read_blif_flatten(fp, network, read_blif_model_loop);
    idle_dc = std::move(saved_scan);
    read_depth--;
    read_exdc_mode = saved_exdc;
    // Saved first, because read_set_file_name puts the counter back to 1.
    int line = line_counter;
    read_set_file_name(saved_name);
    std::free(saved_name);
    line_counter = line;
    read_current_model = saved_model;
    // Attributes at the end of the section that no line took have nothing to belong to any more,
    // and are freed before the enclosing ones return.
    if (read_pending_attributes)
        blif_attrib_array_free(read_pending_attributes);
    read_pending_attributes = saved_attrs;
    return r;
}

// Answers only while the don't-care read is still running, because read_exdc_network puts the
// previous scan back when it returns. The pointer must not be kept beyond that.
const std::vector<read_idle_constant_t> *read_idle_constants(network_t *network)
{
    return network && network == idle_dc.network ? &idle_dc.skipped : nullptr;
}

void read_remove_po_buffers(network_t *network)
{
    // The outputs are gathered first, so the walk does not run over the network's own list while
    // nodes are rewired and deleted.
    array_t *pos = array_new(sizeof(node_t *), list_length(network->po));
    list_for_each(network->po, [&](void *d) { array_insert_last(node_t *, pos, d); });
    for (int i = 0; i < array_n(pos); i++) {
        node_t *po = array_fetch(node_t *, pos, i);
        node_t *buffer = po->fanin[0];
        if (buffer->type != INTERNAL || node_function(buffer) != NODE_BUF)
            continue;
        node_t *input = buffer->fanin[0];
        // A buffer fed by a primary node that has a latch end is kept, so the output does not come
        // to read that node directly.
        if ((input->type == PRIMARY_INPUT || input->type == PRIMARY_OUTPUT) && latch_end(input))
            continue;
        // Goes from the last fanout down, since each swap takes an entry off the buffer's fanout
        // list. All readers move, not just this output, so nothing reads the buffer when it is
        // deleted.
        for (int k = node_num_fanout(buffer) - 1; k >= 0; k--) {
            node_t *fo = node_get_fanout(buffer, k);
            if (!node_swap_fanin(fo, buffer, input))
                node_assert_failed("io/rd_util", __LINE__, "node_swap_fanin(fanout, node, fanin)");
            // A fanout that read both the buffer and its input now reads one
            // signal twice: merge the pins so the node stays at minimum base.
            if (fo->type == INTERNAL && node_has_duplicate_fanins(fo))
                node_minimum_base(fo);
        }
        network_delete_node(network, buffer);
    }
    array_release(pos);
}

// Reports nothing for result 1 with a network. Result -1 gives the label and an end-of-file
// message whatever the error buffer holds; otherwise the collected text is used, or a fallback
// when it is empty.
void report_network_read_error(int result, const char *label, network_t *network, const char *file, int line)
{
    const char *why = error_buffer_text();
    bool empty = why == nullptr || *why == '\0';
    if (result == -1) {
        std::string text = std::string(label ? label : "") + " : unexpected EOF\n";
        report_internal_error_at(text.c_str(), file, line);
    }
    if (result != 1)
        report_internal_error_at(empty ? (label ? label : "") : why, file, line);
    if (!network)
        report_internal_error_at(empty ? "Unknown, and fatal network error" : why, file, line);
}
