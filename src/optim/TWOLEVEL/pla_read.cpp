// The PLA text reader: header keywords, product terms, and the
// post-processing of phases, pairs, symbolic inputs and symbolic outputs.
#include "optim/TWOLEVEL/minim_private.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Reader state
// ---------------------------------------------------------------------------

int pla_line_number = 1;
// Set once the warning about terms spanning lines has been printed, so it appears at most once per
// read; pla_read clears it again.
static int pla_multiline_quiet = 0;
// When set, pla_read_term looks up the word of the second-to-last variable among the labels of the
// third-to-last, and pla_read folds the second-to-last variable into the last one. Both do this
// only with at least three variables.
int pla_kiss_mode = 0;
// Part-size array of the layout the reader installed (the layout only
// borrows it); released at the start of the next read, when the caller has
// freed that layout.
static int32_t *pla_part_sizes = nullptr;
// Variables declared symbolic (negative size), by index.
static std::vector<char> pla_symbolic_vars;

// Words accepted by .type. In the low three bits 1 selects F, 2 selects D and 4 selects R, which
// are the bits pla_read_term tests before it stores an output character; "fdr" is 1 + 2 + 4 = 7.
static const struct {
    const char *word;
    int bits;
} pla_types[] = {
    {"f", 1},      {"r", 4},      {"d", 2},        {"fd", 3},       {"fr", 5},
    {"dr", 6},     {"fdr", 7},    {"fc", 257},     {"rc", 260},     {"dc", 258},
    {"fdc", 259},  {"frc", 261},  {"drc", 262},    {"fdrc", 263},   {"pleasure", 8},
    {"eqn", 16},   {"eqntott", 16}, {"kiss", 128}, {"cons", 256},   {"scons", 512},
};

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

pla_t *pla_new(void)
{
    // The rest of the code relies on zalloc returning zeroed memory: a null F means that no term
    // has been read yet, and pla_free tests the pointers one by one.
    pla_t *p = (pla_t *)zalloc(sizeof(pla_t));
    return p;
}

static void pla_free_labels(pla_t *pla)
{
    // Clears the pointer and the count after releasing, so a second call does nothing and
    // pla_alloc_labels can call it before making a new array.
    if (pla->labels == nullptr)
        return;
    for (int i = 0; i < pla->label_count; i++)
        free_if_set(pla->labels[i]);
    free(pla->labels);
    pla->labels = nullptr;
    pla->label_count = 0;
}

static void pla_free_symbolic(pla_symbolic_t *s)
{
    // Frees the whole list. The next pointer has to be taken before the node that holds it is
    // released.
    while (s != nullptr) {
        pla_symbolic_t *next = s->next;
        free_if_set(s->vars);
        free_if_set(s->parts);
        for (int i = 0; i < s->name_count; i++)
            free_if_set(s->names[i]);
        free_if_set(s->names);
        free(s);
        s = next;
    }
}

void pla_free(pla_t *pla)
{
    // Works on a partly filled record, as left by a read that returned -1: the covers, name, phase
    // and pair are each tested before they are released.
    if (pla == nullptr)
        return;
    if (pla->F)
        sf_release(pla->F);
    if (pla->D)
        sf_release(pla->D);
    if (pla->R)
        sf_release(pla->R);
    free_if_set(pla->name);
    free_if_set(pla->phase);
    if (pla->pair) {
        free_if_set(pla->pair->left);
        free_if_set(pla->pair->right);
        free(pla->pair);
    }
    pla_free_labels(pla);
    pla_free_symbolic(pla->symbolic);
    pla_free_symbolic(pla->symbolic_outputs);
    free(pla);
}

static void pla_alloc_labels(pla_t *pla)
{
    // One null slot per part of the current layout, so the layout must be set up first. A null
    // slot means "no label yet" to pla_label_defaults and pla_symbolic_part.
    pla_free_labels(pla);
    pla->label_count = cube.size;
    pla->labels = (char **)zalloc(sizeof(char *) * (size_t)(cube.size > 0 ? cube.size : 1));
}

static char *pla_format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static char *pla_format(const char *fmt, ...)
{
    // Prints twice: the first pass only measures, the second fills a buffer of exactly that length
    // plus the terminator. The argument list is copied because a va_list cannot be walked again
    // after vsnprintf has used it. The caller owns the result.
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    char *s = (char *)zalloc((size_t)n + 1);
    vsnprintf(s, (size_t)n + 1, fmt, ap2);
    va_end(ap2);
    return s;
}

void pla_label_defaults(pla_t *pla)
{
    // Fills only the empty slots, so names from .ilb, .ob or .label survive. Binary variable 0
    // gets "v0.bar" for its first part and "v0" for its second; the third part of a
    // multiple-valued variable 3 gets "v3.2".
    if (pla->labels == nullptr || pla->label_count != cube.size) {
        if (pla->labels == nullptr)
            pla_alloc_labels(pla);
    }
    for (int v = 0; v < cube.num_vars; v++) {
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            if (j >= pla->label_count || pla->labels[j] != nullptr)
                continue;
            if (v < cube.num_binary_vars)
                pla->labels[j] = (j == cube.first_part[v]) ? pla_format("v%d.bar", v) : pla_format("v%d", v);
            else
                pla->labels[j] = pla_format("v%d.%d", v, j - cube.first_part[v]);
        }
    }
}

// ---------------------------------------------------------------------------
// Characters, words and lines
// ---------------------------------------------------------------------------

static int pla_getc(FILE *fp)
{
    // Counts a line as its newline is consumed. Code that reads with plain getc has to keep
    // pla_line_number up to date itself, as pla_bad_term does.
    int c = getc(fp);
    if (c == '\n')
        pla_line_number++;
    return c;
}

static void pla_ungetc(int c, FILE *fp)
{
    // End of file is not a character and cannot be pushed back. A returned newline is subtracted
    // again, because the next pla_getc will count it a second time.
    if (c == EOF)
        return;
    if (c == '\n')
        pla_line_number--;
    ungetc(c, fp);
}

void pla_skip_line(FILE *fp)
{
    // Consumes the newline as well, so the next read starts at the first character of the
    // following line.
    int c;
    while ((c = pla_getc(fp)) != EOF && c != '\n') {
    }
}

static bool pla_is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The next word: white space skipped, the word ends at (and consumes) the
// next white space. Empty at the end of the stream.
static std::string pla_read_word(FILE *fp)
{
    // As the white space after the word is consumed, possibly a newline, callers cannot tell
    // whether the word ended its line. Lists read word by word, such as those of .ilb and .mv, may
    // therefore run over several lines.
    std::string w;
    int c;
    while ((c = pla_getc(fp)) != EOF && pla_is_space(c)) {
    }
    while (c != EOF && !pla_is_space(c)) {
        w.push_back((char)c);
        c = pla_getc(fp);
    }
    return w;
}

static bool pla_read_int(FILE *fp, int *value)
{
    // The whole word must be a number, so "12x" fails, as does the end of the stream. The limit of
    // 1000000000 keeps the value well inside int, so callers can add 1 to it without overflow. On
    // failure *value is untouched.
    std::string w = pla_read_word(fp);
    if (w.empty())
        return false;
    char *end = nullptr;
    long v = strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || v > 1000000000L || v < -1000000000L)
        return false;
    *value = (int)v;
    return true;
}

// ---------------------------------------------------------------------------
// Labels
// ---------------------------------------------------------------------------

static bool pla_has_labels(const pla_t *pla)
{
    // An allocated array whose slots are all null counts as having no labels; this is its state
    // right after pla_setup_layout, and it makes pla_find_label accept plain numbers.
    if (pla->labels == nullptr)
        return false;
    for (int i = 0; i < pla->label_count; i++)
        if (pla->labels[i] != nullptr)
            return true;
    return false;
}

int pla_find_label(pla_t *pla, const char *word, int *var, int *part)
{
    // With at least one label present, the word must equal a label, even if it looks like a
    // number. Without labels a number is stored as both variable and part, because the caller
    // knows which it needs: .pair and .symbolic use the variable, .symbolic-output the part. So
    // "3" yields var 3 and part 3, not yet checked against the layout.
    if (pla_has_labels(pla)) {
        for (int v = 0; v < cube.num_vars; v++) {
            // Multiple-valued variables whose size is still negative, that is symbolic ones, are
            // not searched.
            if (cube.part_size[v] <= 0 && v >= cube.num_binary_vars)
                continue;
            for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
                if (j < pla->label_count && pla->labels[j] != nullptr && strcmp(pla->labels[j], word) == 0) {
                    *var = v;
                    *part = j - cube.first_part[v];
                    return 1;
                }
            }
        }
        return 0;
    }
    char *end = nullptr;
    long n = strtol(word, &end, 10);
    if (*word != '\0' && *end == '\0' && n >= 0 && n < 1000000000L) {
        *var = (int)n;
        *part = (int)n;
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Header keywords
// ---------------------------------------------------------------------------

static bool pla_size_declared = false;
// Set by .i: it lets .o fill in the last part size, which .i allocates, and makes a later .mv an
// error.
static bool pla_saw_i = false;

static void pla_check_layout_size(long size)
{
    // Takes a long, so that sums of part sizes can be tested before they are narrowed to int.
    if (size > SET_MAX_ELEMENTS)
        minimizer_fatal("cube size is silly, error in .i/.o or .mv");
}

static void pla_setup_layout(pla_t *pla)
{
    // Binary variables count as 2 because their entries in the new part-size array are still zero
    // here. Symbolic sizes are negative and count by magnitude. The total is checked before
    // cube_struct_setup builds anything from it.
    long size = 0;
    for (int v = 0; v < cube.num_vars; v++)
        size += v < cube.num_binary_vars ? 2 : labs((long)cube.part_size[v]);
    pla_check_layout_size(size);
    cube_struct_setup();
    for (int v = 0; v < cube.num_vars && v < (int)pla_symbolic_vars.size(); v++)
        if (pla_symbolic_vars[(size_t)v])
            cube.sparse[v] = 0;
    // From here on labels can be stored and terms read; a further .i, .o or .mv is ignored with a
    // message.
    pla_alloc_labels(pla);
    pla_size_declared = true;
}

static void pla_new_part_sizes(int n)
{
    // Releases the array that the current layout may still be using, so sizes needed from the old
    // layout must be copied out beforehand. pla_install_layout meets this by taking them from its
    // pla_layout_t.
    free_if_set(pla_part_sizes);
    pla_part_sizes = (int32_t *)zalloc(sizeof(int32_t) * (size_t)(n > 0 ? n : 1));
    cube.part_size = pla_part_sizes;
}

static void pla_read_symbolic(FILE *fp, pla_t *pla, pla_symbolic_t **list, const char *error)
{
    // Reads two lists, each ended by a ";" standing as a word of its own: first the items, then
    // the value names. An unknown item does not stop the first list at once; it is read through to
    // its ";" and then reported. The second list may also end with the stream.
    pla_symbolic_t *s = (pla_symbolic_t *)zalloc(sizeof(pla_symbolic_t));
    std::vector<int> vars, parts;
    std::vector<char *> names;
    bool valid = true;
    for (;;) {
        std::string w = pla_read_word(fp);
        if (w.empty()) {
            valid = false;
            break;
        }
        if (w == ";")
            break;
        int v = 0, p = 0;
        if (!pla_find_label(pla, w.c_str(), &v, &p)) {
            valid = false;
            continue;
        }
        vars.push_back(v);
        parts.push_back(p);
    }
    if (!valid) {
        // The record is freed before the report, so the code below depends on minimizer_fatal not
        // returning.
        free(s);
        minimizer_fatal(error);
    }
    for (;;) {
        std::string w = pla_read_word(fp);
        if (w.empty() || w == ";")
            break;
        names.push_back(dup_string(w.c_str()));
    }
    // The extra element in each allocation keeps the sizes above zero for empty lists. The name
    // strings pass to the record and are released by pla_free_symbolic.
    s->count = (int)vars.size();
    s->vars = (int *)zalloc(sizeof(int) * (vars.size() + 1));
    s->parts = (int *)zalloc(sizeof(int) * (vars.size() + 1));
    for (size_t i = 0; i < vars.size(); i++) {
        s->vars[i] = vars[i];
        s->parts[i] = parts[i];
    }
    s->name_count = (int)names.size();
    s->names = (char **)zalloc(sizeof(char *) * (names.size() + 1));
    for (size_t i = 0; i < names.size(); i++)
        s->names[i] = names[i];
    // Appended at the tail to keep file order, which decides the order of the new variables or
    // output parts made from the records later.
    pla_symbolic_t **tail = list;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = s;
}

static void pla_keyword(FILE *fp, pla_t *pla, const std::string &key, bool *done)
{
    // Only records the number of binary variables and reserves one more variable for the outputs;
    // the layout is completed by .o. With ".i 4" and ".o 3" there are 5 variables and 4 * 2 + 3 =
    // 11 parts.
    if (key == "i") {
        if (pla_size_declared) {
            fprintf(stderr, "extra .i ignored\n");
            pla_skip_line(fp);
            return;
        }
        int n = 0;
        if (!pla_read_int(fp, &n))
            minimizer_fatal("error reading .i");
        // Each binary variable takes two parts, hence half the element limit.
        if (n < 0 || n > SET_MAX_ELEMENTS / 2)
            minimizer_fatal("cube size is silly, error in .i/.o or .mv");
        cube.num_binary_vars = n;
        cube.num_vars = n + 1;
        pla_new_part_sizes(n + 1);
        pla_symbolic_vars.assign((size_t)n + 1, 0);
        pla_saw_i = true;
    } else if (key == "o") {
        if (pla_size_declared) {
            fprintf(stderr, "extra .o ignored\n");
            pla_skip_line(fp);
            return;
        }
        // The size goes into the array that .i allocated, at an index that .i determined.
        if (!pla_saw_i)
            minimizer_fatal(".o cannot appear before .i");
        int m = 0;
        if (!pla_read_int(fp, &m))
            minimizer_fatal("error reading .o");
        if (m < 0 || m > SET_MAX_ELEMENTS)
            minimizer_fatal("cube size is silly, error in .i/.o or .mv");
        cube.part_size[cube.num_vars - 1] = m;
        pla_setup_layout(pla);
    } else if (key == "mv") {
        if (pla_size_declared) {
            fprintf(stderr, "extra .mv ignored\n");
            pla_skip_line(fp);
            return;
        }
        if (pla_saw_i)
            minimizer_fatal("cannot mix .i and .mv");
        // The two counts are followed by one size for each variable after the binary ones. For "5
        // 2 3 -4 6" the sizes 3, -4 and 6 belong to variables 2, 3 and 4, variable 3 is symbolic,
        // and the total is 4 + 3 + 4 + 6 = 17 parts.
        int nv = 0, nb = 0;
        if (!pla_read_int(fp, &nv) || !pla_read_int(fp, &nb))
            minimizer_fatal("error reading .mv");
        if (nb < 0)
            minimizer_fatal("num_binary_vars (second field of .mv) cannot be negative");
        // Without a variable after the binary ones there is no place for the
        // outputs: such a header is refused as well.
        if (nv <= nb)
            minimizer_fatal("num_vars (1st field of .mv) must exceed num_binary_vars (2nd field of .mv)");
        if (nv > SET_MAX_ELEMENTS)
            minimizer_fatal("cube size is silly, error in .i/.o or .mv");
        cube.num_vars = nv;
        cube.num_binary_vars = nb;
        pla_new_part_sizes(nv);
        pla_symbolic_vars.assign((size_t)nv, 0);
        long total = 2L * nb;
        for (int v = nb; v < nv; v++) {
            int s = 0;
            if (!pla_read_int(fp, &s))
                minimizer_fatal("error reading .mv");
            // Checked after each size, so the running total stays small however many sizes follow.
            total += labs((long)s);
            pla_check_layout_size(total);
            cube.part_size[v] = s;
            // Remembered separately because pla_read makes the sizes positive after parsing and
            // the sign is lost there.
            if (s < 0)
                pla_symbolic_vars[(size_t)v] = 1;
        }
        pla_setup_layout(pla);
    } else if (key == "p") {
        // The count is read only to move past it; terms are taken until .e, .end or the end of the
        // stream.
        int n = 0;
        (void)pla_read_int(fp, &n);
    } else if (key == "e" || key == "end") {
        *done = true;
    } else if (key == "kiss") {
        pla_kiss_mode = 1;
    } else if (key == "type") {
        std::string w = pla_read_word(fp);
        for (const auto &t : pla_types)
            if (w == t.word) {
                pla->pla_type = t.bits;
                return;
            }
        minimizer_fatal("unknown type in .type command");
    } else if (key == "ilb") {
        // The label slots exist only once the layout is set up, so the size has to come first.
        if (!pla_size_declared)
            minimizer_fatal("PLA size must be declared before .ilb or .ob");
        for (int v = 0; v < cube.num_binary_vars; v++) {
            std::string w = pla_read_word(fp);
            if (w.empty())
                break;
            // The first part of a binary variable stands for 0 and the second for 1: a name "x"
            // labels the second part "x" and the first "x.bar".
            int j = cube.first_part[v];
            free_if_set(pla->labels[j + 1]);
            free_if_set(pla->labels[j]);
            pla->labels[j + 1] = dup_string(w.c_str());
            pla->labels[j] = pla_format("%s.bar", w.c_str());
        }
    } else if (key == "ob") {
        if (!pla_size_declared)
            minimizer_fatal("PLA size must be declared before .ilb or .ob");
        // The outputs are the parts of the last variable, so the names given here go to that
        // variable in order.
        int v = cube.num_vars - 1;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            std::string w = pla_read_word(fp);
            if (w.empty())
                break;
            free_if_set(pla->labels[j]);
            pla->labels[j] = dup_string(w.c_str());
        }
    } else if (key == "label") {
        if (!pla_size_declared)
            minimizer_fatal("PLA size must be declared before .label");
        std::string w = pla_read_word(fp);
        int v = -1;
        // The %c catches trailing text: "var=2" converts one field and passes, "var=2x" converts
        // two and is refused.
        char extra = 0;
        if (sscanf(w.c_str(), "var=%d%c", &v, &extra) != 1 || v < 0 || v >= cube.num_vars)
            minimizer_fatal("Error reading labels");
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            std::string l = pla_read_word(fp);
            if (l.empty())
                break;
            free_if_set(pla->labels[j]);
            pla->labels[j] = dup_string(l.c_str());
        }
    } else if (key == "symbolic") {
        pla_read_symbolic(fp, pla, &pla->symbolic, "error reading .symbolic");
    } else if (key == "symbolic-output") {
        pla_read_symbolic(fp, pla, &pla->symbolic_outputs, "error reading .symbolic-output");
    } else if (key == "phase") {
        if (!pla_size_declared)
            minimizer_fatal("PLA size must be declared before .phase");
        if (pla->phase != nullptr) {
            fprintf(stderr, "extra .phase ignored\n");
            pla_skip_line(fp);
            return;
        }
        int c;
        while ((c = pla_getc(fp)) == ' ' || c == '\t') {
        }
        pla_ungetc(c, fp);
        // Starts with all parts present and removes the outputs marked 0, leaving the input parts
        // set, as pla_apply_phase needs. One character is read per output with nothing between
        // them, so "101" removes the second of three outputs; a line that is too short is a fatal
        // error.
        pla->phase = mn_full_cube();
        int v = cube.num_vars - 1;
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            c = pla_getc(fp);
            if (c == '0')
                set_remove_element(pla->phase, j);
            else if (c != '1')
                minimizer_fatal("only 0 or 1 allowed in phase description");
        }
    } else if (key == "pair") {
        if (pla->pair != nullptr) {
            fprintf(stderr, "extra .pair ignored\n");
            return;
        }
        int n = 0;
        if (!pla_read_int(fp, &n) || n < 0)
            minimizer_fatal("syntax error in .pair");
        std::vector<int> left, right;
        for (int i = 0; i < n; i++) {
            std::string a = pla_read_word(fp);
            std::string b = pla_read_word(fp);
            // Accepts pairs written as "(a b)": the parentheses touch the names and are cut off
            // before the lookup.
            if (!a.empty() && a[0] == '(')
                a.erase(0, 1);
            if (!b.empty() && b.back() == ')')
                b.pop_back();
            int va = 0, pa = 0, vb = 0, pb = 0;
            if (!pla_find_label(pla, a.c_str(), &va, &pa) || !pla_find_label(pla, b.c_str(), &vb, &pb))
                minimizer_fatal("syntax error in .pair");
            // Variables are stored counting from 1; pla_apply_pair checks their range and
            // subtracts 1 again.
            left.push_back(va + 1);
            right.push_back(vb + 1);
        }
        pla_pair_t *pr = (pla_pair_t *)zalloc(sizeof(pla_pair_t));
        pr->count = n;
        pr->left = (int *)zalloc(sizeof(int) * (size_t)(n + 1));
        pr->right = (int *)zalloc(sizeof(int) * (size_t)(n + 1));
        for (int i = 0; i < n; i++) {
            pr->left[i] = left[(size_t)i];
            pr->right[i] = right[(size_t)i];
        }
        pla->pair = pr;
    } else {
        pla_skip_line(fp);
    }
}

// ---------------------------------------------------------------------------
// Product terms
// ---------------------------------------------------------------------------

// Next character of a term: blanks, tabs and bars skipped; a newline warns
// (once per read) and is passed over.
static int pla_term_char(FILE *fp)
{
    for (;;) {
        int c = pla_getc(fp);
        if (c == ' ' || c == '\t' || c == '|')
            continue;
        if (c == '\n') {
            if (!pla_multiline_quiet) {
                fprintf(stderr, "product term(s) %s\n", "span more than one line (warning only)");
                pla_multiline_quiet = 1;
            }
            continue;
        }
        return c;
    }
}

static void pla_bad_term(FILE *fp)
{
    // Echoes the rest of the line to standard output. Callers push the offending character back
    // first, so it is echoed too. Reading is by plain getc, hence the separate line count below.
    fprintf(stderr, "(warning): input line #%d ignored\n", pla_line_number);
    int c;
    while ((c = getc(fp)) != EOF && c != '\n')
        putchar(c);
    putchar('\n');
    if (c == '\n')
        pla_line_number++;
}

// The part of a symbolic variable named by word, labelling a free part
// with it when no part carries it yet.
static int pla_symbolic_part(pla_t *pla, int v, const std::string &word)
{
    // Parts are handed out in order of first appearance: with three free parts the words "red",
    // "blue", "red" give offsets 0, 1 and 0. The search can stop at the first empty slot because
    // labels are filled from the front. A new word with no slot left ends the program.
    for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
        if (pla->labels[j] == nullptr) {
            pla->labels[j] = dup_string(word.c_str());
            return j;
        }
        if (word == pla->labels[j])
            return j;
    }
    fprintf(stderr, "declared size of variable %d (counting from variable 0) is too small\n", v);
    exit(-1);
}

static void pla_read_term(FILE *fp, pla_t *pla)
{
    // Builds three versions of one term, for F, R and D. They share the input parts and differ in
    // the outputs collected for each. Nothing is stored until the whole term has been read, so a
    // malformed term leaves the covers unchanged.
    set_t cf = cube_new(), cr = cube_new(), cd = cube_new();
    int nv = cube.num_vars;
    bool kiss = pla_kiss_mode && nv >= 3;
    int ns_var = nv - 2, ps_var = nv - 3;
    bool bad = false;
    for (int v = 0; v < cube.num_binary_vars && !bad; v++) {
        int c = pla_term_char(fp);
        int j = cube.first_part[v];
        // '0' sets the first part, '1' the second, '-' or '2' both, and '?' neither.
        switch (c) {
        case '0': set_insert_element(cf, j); break;
        case '1': set_insert_element(cf, j + 1); break;
        case '-':
        case '2':
            set_insert_element(cf, j);
            set_insert_element(cf, j + 1);
            break;
        case '?': break;
        default: pla_ungetc(c, fp); bad = true; break;
        }
    }
    for (int v = cube.num_binary_vars; v < nv - 1 && !bad; v++) {
        // The sign of the size selects the format: a variable of positive size is written as one 0
        // or 1 per part, a symbolic one as a single word. This is why the sizes must stay negative
        // until parsing is over.
        if (cube.part_size[v] >= 0) {
            for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
                int c = pla_term_char(fp);
                if (c == '1')
                    set_insert_element(cf, j);
                else if (c != '0') {
                    pla_ungetc(c, fp);
                    bad = true;
                    break;
                }
            }
            continue;
        }
        std::string w = pla_read_word(fp);
        if (w.empty()) {
            bad = true;
            break;
        }
        if (w == "-" || w == "ANY") {
            // "-" and "ANY" allow all values, except for the second-to-last variable in kiss mode,
            // where no part is set, just as for "~".
            if (!(kiss && v == ns_var))
                set_unite(cf, cf, cube.var_mask[v]);
        } else if (w == "~") {
        } else if (kiss && v == ns_var) {
            // The word is resolved in the third-to-last variable and the part at the same offset
            // is set in the second-to-last, so both number their values alike. If a word is new
            // here, it takes the next free label of the third-to-last variable.
            int j = pla_symbolic_part(pla, ps_var, w);
            int k = cube.first_part[ns_var] + (j - cube.first_part[ps_var]);
            if (k <= cube.last_part[ns_var])
                set_insert_element(cf, k);
        } else {
            set_insert_element(cf, pla_symbolic_part(pla, v, w));
        }
    }
    if (!bad) {
        // Copied before any output part is added, so each cube receives only its own outputs. In
        // kiss mode the symmetric difference inverts the second-to-last variable for R: with four
        // values and value 1 set in cf, cr holds values 0, 2 and 3.
        set_assign(cr, cf);
        if (kiss)
            set_sym_diff(cr, cr, cube.var_mask[ns_var]);
        set_assign(cd, cf);
        int v = nv - 1;
        bool setf = false, setd = false, setr = false;
        int type = pla->pla_type;
        // An output character counts only if the type includes its set: with type 1 (f) a '0' or
        // '-' is read and dropped. '~' is accepted and stores nothing.
        for (int j = cube.first_part[v]; j <= cube.last_part[v]; j++) {
            int c = pla_term_char(fp);
            if (c == '1' || c == '4') {
                if (type & 1) {
                    set_insert_element(cf, j);
                    setf = true;
                }
            } else if (c == '0' || c == '3') {
                if (type & 4) {
                    set_insert_element(cr, j);
                    setr = true;
                }
            } else if (c == '-' || c == '2') {
                if (type & 2) {
                    set_insert_element(cd, j);
                    setd = true;
                }
            } else if (c != '~') {
                pla_ungetc(c, fp);
                bad = true;
                break;
            }
        }
        if (!bad) {
            // A cube without outputs is not stored, except in kiss mode, where the second-to-last
            // variable is about to become part of the outputs and the cube matters even if no
            // output was set.
            if (setf || kiss)
                sf_add_set(pla->F, cf);
            if (setd)
                sf_add_set(pla->D, cd);
            if (setr || kiss)
                sf_add_set(pla->R, cr);
        }
    }
    if (bad)
        pla_bad_term(fp);
    set_free(cf);
    set_free(cr);
    set_free(cd);
}

void pla_parse(FILE *fp, pla_t *pla)
{
    bool done = false;
    while (!done) {
        // Decides by the first character that is not blank: '#' starts a comment, '.' a keyword,
        // and anything else a term.
        int c = pla_getc(fp);
        if (c == EOF)
            break;
        if (c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n')
            continue;
        if (c == '#') {
            pla_skip_line(fp);
            continue;
        }
        if (c == '.') {
            std::string key = pla_read_word(fp);
            pla_keyword(fp, pla, key, &done);
            continue;
        }
        // Without a layout there are no variables to read a term into, so the line is passed over.
        if (!pla_size_declared) {
            pla_skip_line(fp);
            continue;
        }
        // The covers are created with the first term, when cube.size is known. A file without
        // terms leaves F null, which pla_read turns into a return value of -1.
        if (pla->F == nullptr) {
            pla->F = sf_create(10, cube.size);
            pla->D = sf_create(10, cube.size);
            pla->R = sf_create(10, cube.size);
        }
        // The character already belongs to the term and is its first value, so it goes back before
        // the term is read.
        pla_ungetc(c, fp);
        pla_read_term(fp, pla);
    }
}

// ---------------------------------------------------------------------------
// Post-processing
// ---------------------------------------------------------------------------

void pla_apply_phase(pla_t *pla)
{
    // Exchanges F and R for the outputs whose phase is 0. p holds the input parts and the outputs
    // to keep, n the input parts and the outputs to swap. With phase "10", an F cube for both
    // outputs gives an F cube for output 0 and an R cube for output 1, while an R cube for output
    // 1 moves to F.
    int v = cube.num_vars - 1;
    set_t s = cube.var_mask[v];
    set_t p = pla->phase;
    set_t n = cube_new();
    set_minus(n, cube.full_set, s);
    set_t t = cube_new();
    set_minus(t, s, p);
    set_unite(n, n, t);
    // A source cube adds at most one cube to each result, so the two counts together are enough
    // room for either.
    cover_t *F = sf_create(pla->F->count + pla->R->count, cube.size);
    cover_t *R = sf_create(pla->F->count + pla->R->count, cube.size);
    // Drops a cube left without outputs by the intersection, since it would describe nothing.
    auto keeps = [&](set_t c) { return !set_is_disjoint(c, s); };
    for (int k = 0; k < pla->F->count; k++) {
        set_t c = sf_set(pla->F, k);
        set_intersect(t, c, p);
        if (keeps(t))
            sf_add_set(F, t);
        set_intersect(t, c, n);
        if (keeps(t))
            sf_add_set(R, t);
    }
    for (int k = 0; k < pla->R->count; k++) {
        set_t c = sf_set(pla->R, k);
        set_intersect(t, c, p);
        if (keeps(t))
            sf_add_set(R, t);
        set_intersect(t, c, n);
        if (keeps(t))
            sf_add_set(F, t);
    }
    sf_release(pla->F);
    sf_release(pla->R);
    pla->F = F;
    pla->R = R;
    set_free(t);
    set_free(n);
}

// A layout change: the new layout is described by the part sizes of its
// variables; every cube of every cover is rebuilt by `build` from the old
// cube into a cube of the new layout.
struct pla_layout_t {
    // Sizes here are magnitudes; being symbolic is carried in its own flags. Either flag vector
    // may be shorter than num_vars, and pla_install_layout treats the absent entries as unset.
    int num_vars = 0;
    int num_binary_vars = 0;
    std::vector<int> sizes; // per variable (binary ones 2)
    std::vector<char> symbolic;
    std::vector<char> not_sparse;
};

static void pla_install_layout(pla_t *pla, const pla_layout_t &L)
{
    // Replaces the global layout. What depends on the old one, such as first_part, the remap plan
    // and the rebuilding of the covers, has to be finished before this call, because the old
    // positions are gone afterwards.
    cube_struct_free();
    cube.num_vars = L.num_vars;
    cube.num_binary_vars = L.num_binary_vars;
    pla_new_part_sizes(L.num_vars);
    for (int v = 0; v < L.num_vars; v++)
        cube.part_size[v] = L.sizes[(size_t)v];
    pla_symbolic_vars.assign(L.symbolic.begin(), L.symbolic.end());
    long size = 0;
    for (int v = 0; v < L.num_vars; v++)
        size += L.sizes[(size_t)v];
    pla_check_layout_size(size);
    char **labels = pla->labels;
    int count = pla->label_count;
    pla->labels = nullptr;
    pla->label_count = 0;
    cube_struct_setup();
    for (int v = 0; v < cube.num_vars; v++)
        if ((v < (int)L.symbolic.size() && L.symbolic[(size_t)v]) ||
            (v < (int)L.not_sparse.size() && L.not_sparse[(size_t)v]))
            cube.sparse[v] = 0;
    // the caller rebuilds the labels; the old array is handed back
    pla->labels = labels;
    pla->label_count = count;
}

// Where the parts of a rebuilt layout come from.
struct pla_remap_t {
    std::vector<int> first_new;  // first new part of every new variable
    std::vector<int> old_of_new; // the old part copied into every new part, or -1
    int new_size = 0;
};

// Marks the symbolic variables of the new layout L and maps its parts to
// the old layout's; old_var_of_new[v] is -1 for a new variable that has no
// old counterpart (its parts are formed by the caller).
static pla_remap_t pla_remap_plan(pla_layout_t &L, const std::vector<int> &old_var_of_new)
{
    // Reads the old layout, so it runs before pla_install_layout. Example: three binary variables,
    // a 3-part output, and variables 0 and 1 paired. The new sizes are 2, 4, 3 with old variables
    // 2, -1, 3; first_new is 0, 2, 6, and old_of_new is 4, 5, then four times -1, then 6, 7, 8.
    int nb = cube.num_binary_vars;
    L.symbolic.assign((size_t)L.num_vars, 0);
    for (int v = 0; v < L.num_vars; v++) {
        int ov = old_var_of_new[(size_t)v];
        if (ov >= nb && ov < (int)pla_symbolic_vars.size() && pla_symbolic_vars[(size_t)ov])
            L.symbolic[(size_t)v] = 1;
    }
    pla_remap_t m;
    m.first_new.resize((size_t)L.num_vars);
    for (int v = 0; v < L.num_vars; v++) {
        m.first_new[(size_t)v] = m.new_size;
        m.new_size += L.sizes[(size_t)v];
    }
    m.old_of_new.assign((size_t)m.new_size, -1);
    for (int v = 0; v < L.num_vars; v++) {
        int ov = old_var_of_new[(size_t)v];
        if (ov < 0)
            continue;
        for (int k = 0; k < L.sizes[(size_t)v]; k++)
            m.old_of_new[(size_t)(m.first_new[(size_t)v] + k)] = cube.first_part[ov] + k;
    }
    return m;
}

// Rebuilds every cube of A (which is released) over the new layout: the
// mapped parts are copied, then form(t, c) adds the parts that have no old
// counterpart.
template <class Form>
static cover_t *pla_rebuild(cover_t *A, int new_size, const std::vector<int> &old_of_new, Form form)
{
    // Since A is released, callers must overwrite their pointer with the result. The old layout
    // must still be installed when form looks up positions in c through cube, as form_bitvector
    // does.
    cover_t *B = sf_create(A->count, new_size);
    set_t t = set_new(new_size);
    for (int k = 0; k < A->count; k++) {
        set_t c = sf_set(A, k);
        set_zero(t, new_size);
        for (int j = 0; j < new_size; j++)
            if (old_of_new[(size_t)j] >= 0 && set_has_element(c, old_of_new[(size_t)j]))
                set_insert_element(t, j);
        form(t, c);
        sf_add_set(B, t);
    }
    set_free(t);
    sf_release(A);
    return B;
}

static cover_t *pla_rebuild(cover_t *A, int new_size, const std::vector<int> &old_of_new)
{
    // Leaves the unmapped parts clear; pla_map_symbolic_outputs uses this and sets its new parts
    // in a later step.
    return pla_rebuild(A, new_size, old_of_new, [](set_t, const set_word_t *) {});
}

// The labels of the mapped parts, copied; the others are left null.
static char **pla_remap_labels(const pla_t *pla, const pla_remap_t &m)
{
    // Copies instead of moving the strings, so the old array can be freed as a whole once the new
    // layout is installed.
    char **labels = (char **)zalloc(sizeof(char *) * (size_t)(m.new_size > 0 ? m.new_size : 1));
    for (int j = 0; j < m.new_size; j++) {
        int o = m.old_of_new[(size_t)j];
        if (o >= 0 && pla->labels != nullptr && o < pla->label_count && pla->labels[o] != nullptr)
            labels[j] = dup_string(pla->labels[o]);
    }
    return labels;
}

void pla_apply_pair(pla_t *pla)
{
    pla_pair_t *pr = pla->pair;
    // Names are needed for both parts of each paired variable, because the new labels are built
    // from them.
    pla_label_defaults(pla);
    int nb = cube.num_binary_vars;
    // The numbers count from 1 and come from pla_find_label, which may return a multiple-valued
    // variable or, without labels, a number beyond the layout. They are checked here before they
    // index anything.
    for (int i = 0; i < pr->count; i++)
        if (pr->left[i] < 1 || pr->left[i] > nb || pr->right[i] < 1 || pr->right[i] > nb)
            minimizer_fatal("can only pair binary-valued variables");
    // A variable named in several pairs is removed once but contributes to each of those pairs.
    std::vector<char> paired((size_t)nb, 0);
    for (int i = 0; i < pr->count; i++) {
        paired[(size_t)(pr->left[i] - 1)] = 1;
        paired[(size_t)(pr->right[i] - 1)] = 1;
    }
    // New order: unpaired binary variables, one 4-part variable per pair,
    // then the former multiple-valued variables (the last one last).
    pla_layout_t L;
    std::vector<int> old_var_of_new; // -1 for a pair variable
    for (int v = 0; v < nb; v++)
        if (!paired[(size_t)v]) {
            L.sizes.push_back(2);
            old_var_of_new.push_back(v);
        }
    L.num_binary_vars = (int)L.sizes.size();
    int first_pair_var = L.num_binary_vars;
    for (int i = 0; i < pr->count; i++) {
        L.sizes.push_back(4);
        old_var_of_new.push_back(-1);
    }
    for (int v = nb; v < cube.num_vars; v++) {
        L.sizes.push_back(cube.part_size[v] < 0 ? -cube.part_size[v] : cube.part_size[v]);
        old_var_of_new.push_back(v);
    }
    L.num_vars = (int)L.sizes.size();
    L.not_sparse.assign((size_t)L.num_vars, 0);
    for (int i = 0; i < pr->count; i++)
        L.not_sparse[(size_t)(first_pair_var + i)] = 1;
    pla_remap_t m = pla_remap_plan(L, old_var_of_new);
    // The old positions are saved here, while the cube still describes the old layout.
    std::vector<int> lpart, rpart;
    for (int i = 0; i < pr->count; i++) {
        lpart.push_back(cube.first_part[pr->left[i] - 1]);
        rpart.push_back(cube.first_part[pr->right[i] - 1]);
    }
    // Each part of a pair variable stands for one combination of the two
    // values, the combination (1, 1) first.
    auto form_pairs = [&](set_t t, const set_word_t *c) {
        // A part is set when the old cube allows both values of its combination. For left = 1 and
        // right = '-', the combinations (1, 0) and (1, 1) are allowed, giving base + 3 - 2 = base
        // + 1 and base + 3 - 3 = base.
        for (int i = 0; i < pr->count; i++) {
            int base = m.first_new[(size_t)(first_pair_var + i)];
            for (int a = 0; a < 2; a++)
                for (int b = 0; b < 2; b++)
                    if (set_has_element(c, lpart[(size_t)i] + a) && set_has_element(c, rpart[(size_t)i] + b))
                        set_insert_element(t, base + 3 - (2 * a + b));
        }
    };
    pla->F = pla_rebuild(pla->F, m.new_size, m.old_of_new, form_pairs);
    pla->D = pla_rebuild(pla->D, m.new_size, m.old_of_new, form_pairs);
    pla->R = pla_rebuild(pla->R, m.new_size, m.old_of_new, form_pairs);
    // Labels: each part of a pair variable names the combination it stands for.
    char **labels = pla_remap_labels(pla, m);
    // Uses the same index formula as form_pairs, so names and parts agree: for v0 and v1 the first
    // part is "v0+v1" and the last "v0.bar+v1.bar".
    for (int i = 0; i < pr->count; i++) {
        int base = m.first_new[(size_t)(first_pair_var + i)];
        for (int a = 0; a < 2; a++)
            for (int b = 0; b < 2; b++)
                labels[base + 3 - (2 * a + b)] =
                    pla_format("%s+%s", pla->labels[lpart[(size_t)i] + a], pla->labels[rpart[(size_t)i] + b]);
    }
    // Installs the layout before the labels are exchanged; pla_install_layout leaves the old array
    // in place, so it can be released here and replaced by the new one.
    pla_install_layout(pla, L);
    pla_free_labels(pla);
    pla->labels = labels;
    pla->label_count = m.new_size;
}

// Sets in t the parts of the symbolic variable (at `base`) for every
// combination the items allow in the old cube c.
static void form_bitvector(set_t t, const set_word_t *c, const pla_symbolic_t *s, int base)
{
    // Builds the values bit by bit with the first item as the highest bit, and an item that allows
    // both values doubles the list. For three items 1, -, 0 the list goes from {0} to {1}, {2, 3}
    // and {4, 6}, so parts base + 4 and base + 6 are set.
    std::vector<int> combos(1, 0);
    for (int i = 0; i < s->count; i++) {
        int j = cube.first_part[s->vars[i]];
        bool zero = set_has_element(c, j), one = set_has_element(c, j + 1);
        // An item that allows neither value, as written by '?', has no code and is fatal.
        if (!zero && !one)
            minimizer_fatal("bad cube in form_bitvector");
        std::vector<int> next;
        for (int x : combos) {
            if (zero)
                next.push_back(x * 2);
            if (one)
                next.push_back(x * 2 + 1);
        }
        combos.swap(next);
    }
    for (int x : combos)
        set_insert_element(t, base + x);
}

static char *pla_value_label(const pla_symbolic_t *s, int k)
{
    // Values beyond the given names get a numbered label: with two names for four values the last
    // two become "X2" and "X3".
    if (k < s->name_count)
        return dup_string(s->names[k]);
    return pla_format("X%d", k);
}

void pla_map_symbolic_inputs(pla_t *pla)
{
    // Replaces the binary variables named by the records with one multiple-valued variable per
    // record, holding 2 to the power of the item count parts. A record of three binary variables
    // becomes one variable of 8 parts.
    int nb = cube.num_binary_vars, nv = cube.num_vars;
    std::vector<char> used((size_t)nb, 0);
    std::vector<int> widths;
    long total_new = 0;
    for (pla_symbolic_t *s = pla->symbolic; s != nullptr; s = s->next) {
        for (int i = 0; i < s->count; i++) {
            if (s->vars[i] < 0 || s->vars[i] >= nb)
                minimizer_fatal(".symbolic requires binary variables");
            used[(size_t)s->vars[i]] = 1;
        }
        // Bounds the shift below: 14 items already make 16384 parts.
        if (s->count > 14)
            minimizer_fatal("cube size is silly, error in .i/.o or .mv");
        widths.push_back(1 << s->count);
        total_new += 1L << s->count;
    }
    // The old size still includes the binary variables that are about to go, so the test is
    // slightly stricter than the final layout requires.
    pla_check_layout_size(cube.size + total_new);
    pla_layout_t L;
    std::vector<int> old_var_of_new;
    for (int v = 0; v < nb; v++)
        if (!used[(size_t)v]) {
            L.sizes.push_back(2);
            old_var_of_new.push_back(v);
        }
    L.num_binary_vars = (int)L.sizes.size();
    for (int v = nb; v < nv - 1; v++) {
        L.sizes.push_back(cube.part_size[v] < 0 ? -cube.part_size[v] : cube.part_size[v]);
        old_var_of_new.push_back(v);
    }
    // The new variables go after the former multiple-valued ones and before the outputs, which
    // must stay last because the code takes the last variable as the outputs.
    int first_sym = (int)L.sizes.size();
    for (int w : widths) {
        L.sizes.push_back(w);
        old_var_of_new.push_back(-1);
    }
    L.sizes.push_back(cube.part_size[nv - 1] < 0 ? -cube.part_size[nv - 1] : cube.part_size[nv - 1]);
    old_var_of_new.push_back(nv - 1);
    L.num_vars = (int)L.sizes.size();
    pla_remap_t m = pla_remap_plan(L, old_var_of_new);
    // Runs while the old layout is installed, since form_bitvector finds the items through
    // cube.first_part. The records are walked in the same order as widths, so r matches each to
    // its variable.
    auto form_symbolic = [&](set_t t, const set_word_t *c) {
        int r = 0;
        for (pla_symbolic_t *s = pla->symbolic; s != nullptr; s = s->next, r++)
            form_bitvector(t, c, s, m.first_new[(size_t)(first_sym + r)]);
    };
    pla->F = pla_rebuild(pla->F, m.new_size, m.old_of_new, form_symbolic);
    pla->D = pla_rebuild(pla->D, m.new_size, m.old_of_new, form_symbolic);
    pla->R = pla_rebuild(pla->R, m.new_size, m.old_of_new, form_symbolic);
    char **labels = pla_remap_labels(pla, m);
    int r = 0;
    for (pla_symbolic_t *s = pla->symbolic; s != nullptr; s = s->next, r++) {
        int base = m.first_new[(size_t)(first_sym + r)];
        for (int k = 0; k < widths[(size_t)r]; k++)
            labels[base + k] = pla_value_label(s, k);
    }
    pla_install_layout(pla, L);
    pla_free_labels(pla);
    pla->labels = labels;
    pla->label_count = m.new_size;
}

static cover_t *pla_encode_output_values(pla_t *pla, const pla_symbolic_t *s, int base, int shift)
{
    // For each combination, X is narrowed to the inputs for which the named outputs show that
    // code: F is used for a digit 1, R for a digit 0. With two items, combination 2 is binary 10,
    // so the first item uses F and the second R. X is then intersected with F, and the part for
    // the combination is added to each resulting cube.
    int k = s->count;
    cover_t *result = sf_create(10, cube.size);
    set_t full = mn_full_cube();
    for (int combo = 0; combo < (1 << k); combo++) {
        cover_t *X = sf_create(1, cube.size);
        sf_add_set(X, full);
        for (int i = 0; i < k; i++) {
            int digit = (combo >> (k - 1 - i)) & 1;
            // The old outputs have been moved up by shift to make room for the new parts, so the
            // index of the item is moved too.
            cover_t *C = cover_output_cofactor(digit ? pla->F : pla->R, s->parts[i] + shift);
            cover_t *Y = cover_intersect(X, C);
            sf_release(X);
            sf_release(C);
            X = Y;
        }
        cover_t *Y = cover_intersect(X, pla->F);
        sf_release(X);
        for (int j = 0; j < Y->count; j++)
            set_insert_element(sf_set(Y, j), cube.first_part[cube.num_vars - 1] + base + combo);
        result = sf_append(result, Y);
    }
    set_free(full);
    return result;
}

void pla_map_symbolic_outputs(pla_t *pla)
{
    // Works in two layouts. The first has the new value parts in front of all old outputs, so that
    // codes can be computed from the outputs; the second drops the outputs that the records name.
    // With two binary inputs, three outputs and one record naming outputs 0 and 2, the size goes
    // from 7 to 11 and then to 9.
    int last = cube.num_vars - 1;
    // F becomes what neither D nor R covers, so F and D no longer overlap before the codes are
    // taken from F and R.
    if (pla->D->count > 0) {
        cover_t *F = cover_complement(cube_list_from_two_covers(pla->D, pla->R));
        sf_release(pla->F);
        pla->F = F;
    }
    int nout = cube.part_size[last] < 0 ? -cube.part_size[last] : cube.part_size[last];
    std::vector<int> widths;
    long total_new = 0;
    for (pla_symbolic_t *s = pla->symbolic_outputs; s != nullptr; s = s->next) {
        // Without labels pla_find_label accepts numbers beyond the output count, so the range is
        // checked before they index the outputs.
        for (int i = 0; i < s->count; i++)
            if (s->parts[i] < 0 || s->parts[i] >= nout)
                minimizer_fatal("symbolic-output index out of range");
        if (s->count > 14)
            minimizer_fatal("cube size is silly, error in .i/.o or .mv");
        widths.push_back(1 << s->count);
        total_new += 1L << s->count;
    }
    pla_check_layout_size(cube.size + total_new);
    int shift = (int)total_new;
    // Insert the new parts at the start of the last variable.
    int at = cube.first_part[last];
    int old_size = cube.size;
    int new_size = old_size + shift;
    std::vector<int> old_of_new((size_t)new_size, -1);
    // Parts before the outputs keep their place, the old outputs move up by shift, and the gap
    // between them maps to -1 and starts out clear.
    for (int j = 0; j < new_size; j++) {
        if (j < at)
            old_of_new[(size_t)j] = j;
        else if (j >= at + shift)
            old_of_new[(size_t)j] = j - shift;
    }
    pla->F = pla_rebuild(pla->F, new_size, old_of_new);
    pla->D = pla_rebuild(pla->D, new_size, old_of_new);
    pla->R = pla_rebuild(pla->R, new_size, old_of_new);
    pla_layout_t L;
    L.num_vars = cube.num_vars;
    L.num_binary_vars = cube.num_binary_vars;
    for (int v = 0; v < cube.num_vars; v++)
        L.sizes.push_back(v < cube.num_binary_vars ? 2 : (cube.part_size[v] < 0 ? -cube.part_size[v] : cube.part_size[v]));
    L.sizes[(size_t)last] += shift;
    L.symbolic.assign(pla_symbolic_vars.begin(), pla_symbolic_vars.end());
    // Borrows the strings without copying them. They stay valid because pla_install_layout keeps
    // the label array, which is released only after the new labels have been copied.
    std::vector<char *> old_labels((size_t)old_size, nullptr);
    for (int j = 0; j < old_size && pla->labels != nullptr && j < pla->label_count; j++)
        old_labels[(size_t)j] = pla->labels[j];
    // The encoding below works with cube.size and cube.first_part, so the intermediate layout has
    // to be in force, and the covers already have its size.
    pla_install_layout(pla, L);
    // Encode every record into the new parts.
    int base = 0, r = 0;
    for (pla_symbolic_t *s = pla->symbolic_outputs; s != nullptr; s = s->next, r++) {
        cover_t *F = pla_encode_output_values(pla, s, base, shift);
        sf_release(pla->F);
        pla->F = F;
        base += widths[(size_t)r];
    }
    // Drop the output parts that the records name.
    std::vector<char> named((size_t)nout, 0);
    for (pla_symbolic_t *s = pla->symbolic_outputs; s != nullptr; s = s->next)
        for (int i = 0; i < s->count; i++)
            named[(size_t)s->parts[i]] = 1;
    set_t keep = set_new(new_size);
    set_all(keep, new_size);
    int kept_outputs = 0;
    for (int i = 0; i < nout; i++) {
        if (named[(size_t)i])
            set_remove_element(keep, at + shift + i);
        else
            kept_outputs++;
    }
    int final_size = set_count(keep);
    // R is not compressed: it is no longer read and is replaced by an empty cover at the end.
    pla->F = sf_compress(pla->F, keep);
    pla->D = sf_compress(pla->D, keep);
    L.sizes[(size_t)last] = shift + kept_outputs;
    // Labels of the new layout.
    char **labels = (char **)zalloc(sizeof(char *) * (size_t)(final_size > 0 ? final_size : 1));
    for (int j = 0; j < at; j++)
        if (old_labels[(size_t)j] != nullptr)
            labels[j] = dup_string(old_labels[(size_t)j]);
    // Follows the part order of the last variable: the values of each record in list order, then
    // the outputs that were kept.
    int pos = at;
    for (pla_symbolic_t *s = pla->symbolic_outputs; s != nullptr; s = s->next)
        for (int k = 0; k < (1 << s->count); k++)
            labels[pos++] = pla_value_label(s, k);
    for (int i = 0; i < nout; i++)
        if (!named[(size_t)i]) {
            char *l = old_labels[(size_t)(at + i)];
            labels[pos++] = l != nullptr ? dup_string(l) : nullptr;
        }
    pla_install_layout(pla, L);
    // The compressed covers and the newly installed layout get their sizes in separate ways, so
    // they are compared before any cover operation uses both.
    if (pla->F->sf_size != cube.size || pla->D->sf_size != cube.size)
        minimizer_fatal("error");
    set_free(keep);
    pla_free_labels(pla);
    pla->labels = labels;
    pla->label_count = final_size;
    // Removing output parts can make cubes equal or contained in one another. These are dropped
    // first, then cubes are merged on each variable in turn, and a last pass drops what the
    // merging made redundant.
    pla->F = sf_drop_contained(pla->F);
    pla->D = sf_drop_contained(pla->D);
    for (int v = 0; v < cube.num_vars; v++) {
        pla->F = cover_merge_on_variable(pla->F, v);
        pla->D = cover_merge_on_variable(pla->D, v);
    }
    pla->F = sf_drop_contained(pla->F);
    pla->D = sf_drop_contained(pla->D);
    // R is left empty in the new layout; pla_read computes it again from F and D when the off-set
    // is needed.
    sf_release(pla->R);
    pla->R = sf_create(10, cube.size);
}

// ---------------------------------------------------------------------------
// The reader
// ---------------------------------------------------------------------------

int pla_read(FILE *fp, int need_dc, int need_off, int type, pla_t **result)
{
    // The record is handed out before parsing, so when the function returns -1 the caller still
    // holds it and has to free it.
    pla_t *pla = pla_new();
    *result = pla;
    pla->pla_type = type;
    pla_line_number = 1;
    pla_multiline_quiet = 0;
    // Each file says for itself whether it is a state table.
    pla_kiss_mode = 0;
    pla_size_declared = false;
    pla_saw_i = false;
    pla_symbolic_vars.clear();
    // If the cube still uses this array it is left alone here, and pla_new_part_sizes releases it
    // when it installs the next one.
    if (pla_part_sizes != nullptr && cube.part_size != pla_part_sizes) {
        free(pla_part_sizes);
        pla_part_sizes = nullptr;
    }
    pla_parse(fp, pla);
    if (pla->F == nullptr)
        return -1;
    // The sign was needed only to choose the term format. Later steps use the sizes as counts and
    // take the symbolic variables from pla_symbolic_vars.
    for (int v = 0; v < cube.num_vars; v++)
        if (cube.part_size[v] < 0)
            cube.part_size[v] = -cube.part_size[v];
    if (pla_kiss_mode && cube.num_vars >= 3) {
        int nv = cube.num_vars;
        if (cube.part_size[nv - 3] != cube.part_size[nv - 2]) {
            fprintf(stderr, " with .kiss option, third to last and second\n");
            fprintf(stderr, "to last variables must be the same size.\n");
            return -1;
        }
        // Terms label only the third-to-last variable, so its names are copied to the matching
        // parts of the second-to-last, which become outputs next.
        for (int k = 0; k < cube.part_size[nv - 2]; k++) {
            int ps = cube.first_part[nv - 3] + k, ns = cube.first_part[nv - 2] + k;
            free_if_set(pla->labels[ns]);
            pla->labels[ns] = pla->labels[ps] != nullptr ? dup_string(pla->labels[ps]) : nullptr;
        }
        // Merges the last two variables into one. They are adjacent, so no part changes its
        // position: sizes 2, 3, 3, 2 become 2, 3, 5 with 10 parts in both cases. Covers, labels
        // and phase therefore remain valid without being rebuilt.
        pla_layout_t L;
        L.num_vars = nv - 1;
        L.num_binary_vars = cube.num_binary_vars;
        for (int v = 0; v < nv - 1; v++)
            L.sizes.push_back(v < cube.num_binary_vars ? 2 : cube.part_size[v]);
        L.sizes[(size_t)(nv - 2)] += cube.part_size[nv - 1];
        L.symbolic.assign((size_t)(nv - 1), 0);
        for (int v = 0; v < nv - 2 && v < (int)pla_symbolic_vars.size(); v++)
            L.symbolic[(size_t)v] = pla_symbolic_vars[(size_t)v];
        pla_install_layout(pla, L);
    }
    // Changing phases swaps F with R, and encoding symbolic outputs reads R for the digit 0, so
    // both need the off-set even if the caller did not ask for it.
    if (pla->phase != nullptr || pla->symbolic_outputs != nullptr)
        need_off = 1;
    // Computes the set that the type left out as the complement of the other two: R for types f
    // and fd, D for fr, and F for r and dr. R and D are computed only on request, F in any case
    // when its type gets that far.
    int t = pla->pla_type;
    if (need_off && (t == 1 || t == 3)) {
        cover_t *R = cover_complement(cube_list_from_two_covers(pla->F, pla->D));
        sf_release(pla->R);
        pla->R = R;
    } else if (need_dc && t == 5) {
        cover_t *FR = cover_merge_on_variable(sf_join(pla->F, pla->R), cube.num_vars - 1);
        cube_list_t L = cube_list_from_cover(FR);
        cover_t *D = cover_complement(L);
        sf_release(FR);
        sf_release(pla->D);
        pla->D = D;
    } else if (t == 4 || t == 6) {
        cover_t *F = cover_complement(cube_list_from_two_covers(pla->R, pla->D));
        sf_release(pla->F);
        pla->F = F;
    }
    // The phase set is laid out for the current layout, so it has to be applied before the steps
    // below change the layout.
    if (pla->phase != nullptr)
        pla_apply_phase(pla);
    if (pla->pair != nullptr)
        pla_apply_pair(pla);
    if (pla->symbolic != nullptr)
        pla_map_symbolic_inputs(pla);
    if (pla->symbolic_outputs != nullptr) {
        pla_map_symbolic_outputs(pla);
        // Mapping the outputs leaves R empty, so it is computed again in the final layout.
        if (need_off) {
            cover_t *R = cover_complement(cube_list_from_two_covers(pla->F, pla->D));
            sf_release(pla->R);
            pla->R = R;
        }
    }
    return 1;
}
