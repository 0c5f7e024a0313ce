// Generic gate-level models of the operator instances: one BLIF model per
// model name that a process or the design instantiated.
#include "vhdl/modgen/modgen.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "vhdl/ir/flow_hooks.h"
#include "io/blif.h"
#include "optim/LATCH/latch.h"
#include "optim/NETWORK/network.h"
#include "vhdl/elab/elaborate.h"
#include "vhdl/ir/builders.h"
#include "util/util.h"

namespace {

// The text of one model, line by line.
struct model_text_t {
    // The buffer belongs to the caller: lines are appended to it here, and whoever created it
    // frees it.
    text_buffer_t *text;
    // The line being built: put adds pieces to it, and end_line hands it to the buffer and empties
    // it. A piece left without end_line would run into the next line.
    std::string line;
};

void put(model_text_t &m, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Appends formatted text of any length to the current line without ending it. The text is
// formatted twice: the first pass only measures it, the second writes into a string of exactly
// that size. An empty or failed result adds nothing.
void put(model_text_t &m, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the argument list it is given, so it works on a copy and the
    // writing pass still finds the original unread.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string piece(size > 0 ? (size_t)size : 0, '\0');
    if (size > 0)
        std::vsnprintf(piece.data(), (size_t)size + 1, format, args);
    va_end(args);
    m.line += piece;
}

void end_line(model_text_t &m)
{
    text_buffer_append(m.text, m.line.c_str(), 1);
    m.line.clear();
}

void line(model_text_t &m, const char *text)
{
    m.line += text;
    end_line(m);
}

// The numbers of a model name: the fields after the operation, from the
// last one back, the trailing "*" ignored.
std::vector<long> name_numbers(const char *name)
{
    std::string s(name);
    if (!s.empty() && s.back() == '*')
        s.pop_back();
    // The numbers come back in name order. "_SLL_7_0_3" gives 7, 0, 3, and a field that does not
    // start with a number, such as a letter, gives 0 but still holds its place.
    std::vector<long> numbers;
    // Fields start after every '_' past the five-character prefix; a minus
    // sign belongs to the number it precedes.
    size_t start = s.size() >= 5 ? 5 : s.size();
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = start; i < s.size(); i++) {
        if (s[i] == '_') {
            fields.push_back(field);
            field.clear();
        } else {
            field += s[i];
        }
    }
    // The last field has no '_' after it, so it is added here. The result therefore has at least
    // one entry, even for a name with nothing after the prefix.
    fields.push_back(field);
    for (const std::string &f : fields)
        numbers.push_back(std::strtol(f.c_str(), nullptr, 10));
    return numbers;
}

// Counts fields from the end of the name, 0 being the last, so that extra fields in front do not
// matter. A name with too few fields gives 0, which callers cannot tell from a written 0.
long last_number(const char *name, int from_end)
{
    std::vector<long> numbers = name_numbers(name);
    if ((int)numbers.size() <= from_end)
        return 0;
    return numbers[numbers.size() - 1 - (size_t)from_end];
}

void port_words(model_text_t &m, const char *port, int from, int to)
{
    for (int i = from; i <= to; i++)
        put(m, " %s<%d>", port, i);
}

void write_header(model_text_t &m, const char *keyword, const char *name)
{
    put(m, "%s %s", keyword, name);
    end_line(m);
}

// Carry cuts of an adder chain: after which bits a latch of type "as"
// separates the groups that are collapsed to two levels.
bool cut_after(int bit, int pterm_limit, bool multiplier_adder)
{
    // Limits of 12 to 15 cut after bits 1, 3, 5, giving groups of two bits. From 16 up the cuts
    // follow bits 2, 4, 6, so the first group has three bits and the later ones two.
    if (multiplier_adder || pterm_limit <= 11)
        return false;
    if (pterm_limit <= 15)
        return bit % 2 == 1;
    return bit >= 2 && bit % 2 == 0;
}

// The cut latches joined back: each cut's data drives its fanouts again.
void drop_cut_latches(network_t *network)
{
    // The latches are gathered first because deleting one changes the list being walked.
    std::vector<latch_t *> cuts;
    for (list_item_t *it = network->latches->first; it != nullptr; it = it->next) {
        latch_t *l = static_cast<latch_t *>(it->data);
        if (latch_get_type(l) == LATCH_ASYNCH)
            cuts.push_back(l);
    }
    for (latch_t *l : cuts) {
        // Both end nodes are fetched while the latch still exists; they are needed to join the
        // nets after it has been deleted.
        node_t *in = latch_get_input(l);
        node_t *out = latch_get_output(l);
        network_delete_latch(network, l);
        network_connect(in, out);
        latch_free(l);
    }
}

// Adder, subtractor or adder/subtractor (kind 0, 1, 2) of n + 1 bits.
void write_adder(text_buffer_t *text, const char *name, int kind, int pterm_limit)
{
    const char *A = "DataA", *B = "DataB", *S = "Sum";
    // The name carries the highest bit index, not the width: 7 means eight bits, and Sum has one
    // bit more for the carry or borrow.
    int n = (int)last_number(name, 0);
    // An 'X' as the sixth character, put there by multiplier_adder_name, marks an adder used
    // inside a multiplier; its carry chain is left uncut.
    bool multiplier_adder = std::strlen(name) > 5 && name[5] == 'X';

    text_buffer_t *body = text_buffer_new();
    model_text_t m{body, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    if (kind == 2)
        put(m, " add_sub");
    for (int i = 0; i <= n; i++)
        put(m, " %s<%d> %s<%d>", A, i, B, i);
    end_line(m);
    put(m, ".outputs");
    port_words(m, S, 0, n + 1);
    end_line(m);
    // The header lines as they stand go straight into the text of a model
    // that is collapsed between its cuts.
    std::vector<std::string> header;
    {
        // The lines are read from a duplicate so that body keeps its header, which read_blif needs
        // later to parse the model.
        text_buffer_t *copy = text_buffer_dup(body);
        char *l = nullptr;
        int size = 0;
        while (text_buffer_read_line(copy, &l, &size) == 0)
            header.push_back(l);
        std::free(l);
        text_buffer_free(copy);
    }

    // A ".names" without rows is the constant 0, and one with the single row "1" the constant 1.
    // Addition starts with carry 0; subtraction is A plus the inverted B plus 1, so it starts with
    // carry 1.
    if (kind == 0) {
        line(m, ".names ci0");
    } else if (kind == 1) {
        line(m, ".names ci0");
        line(m, "1");
    } else {
        // add_sub at 1 adds and at 0 subtracts. Its inverse is both the first carry and the
        // control that inverts each bit of B, so the chain below can use the plain adder rows on
        // DataBB.
        line(m, ".names add_sub ci0");
        line(m, "0 1");
        for (int i = 0; i <= n; i++) {
            put(m, ".names %s<%d> ci0 %s<%d>", B, i, "DataBB", i);
            end_line(m);
            line(m, "10 1");
            line(m, "01 1");
        }
        B = "DataBB";
    }
    bool any_cut = false;
    for (int i = 0; i <= n; i++) {
        // g is 1 when the bit passes its incoming carry on: A differs from B for an adder, A
        // equals B for a subtractor, whose B counts as inverted. The sum bit is then g
        // exclusive-or carry for all kinds.
        put(m, ".names %s<%d> %s<%d> g%d", A, i, B, i, i);
        end_line(m);
        line(m, kind == 1 ? "11 1" : "10 1");
        line(m, kind == 1 ? "00 1" : "01 1");
        put(m, ".names ci%d g%d %s<%d>", i, i, S, i);
        end_line(m);
        line(m, "10 1");
        line(m, "01 1");
        if (i < n) {
            if (cut_after(i, pterm_limit, multiplier_adder)) {
                // The latch has no clock (NIL) and an unknown initial value (3). It only keeps the
                // collapse from merging the logic on its two sides, and drop_cut_latches removes
                // it again.
                put(m, ".latch co%d ci%d as NIL 3", i, i + 1);
                end_line(m);
                any_cut = true;
            } else {
                put(m, ".names co%d ci%d", i, i + 1);
                end_line(m);
                line(m, "1 1");
            }
            // The carry out is 1 when the bit makes one itself (both inputs 1, or A without B when
            // subtracting) or when g passes the incoming one on.
            put(m, ".names %s<%d> %s<%d> ci%d g%d co%d", A, i, B, i, i, i, i);
            end_line(m);
            line(m, kind == 1 ? "10-- 1" : "11-- 1");
            line(m, "--11 1");
        } else if (kind == 0) {
            put(m, ".names %s<%d> %s<%d> ci%d g%d %s<%d>", A, i, B, i, i, i, S, i + 1);
            end_line(m);
            line(m, "11-- 1");
            line(m, "--11 1");
        } else if (kind == 1) {
            // The borrow: the carry's off-set.
            put(m, ".names %s<%d> %s<%d> ci%d g%d %s<%d>", A, i, B, i, i, i, S, i + 1);
            end_line(m);
            line(m, "10-- 0");
            line(m, "--11 0");
        } else {
            // The last carry goes through an extra net, because it is the top sum bit when adding
            // but must be inverted to be the borrow when subtracting. The two rows below are 1
            // when carry and add_sub are equal.
            put(m, ".names %s<%d> %s<%d> ci%d g%d xxx%s<%d>", A, i, B, i, i, i, S, i + 1);
            end_line(m);
            line(m, "11-- 1");
            line(m, "--11 1");
            put(m, ".names xxx%s<%d> add_sub %s<%d>", S, i + 1, S, i + 1);
            end_line(m);
            line(m, "00 1");
            line(m, "11 1");
        }
    }
    line(m, ".end");

    // Without a cut the gates go out exactly as written. A cut needs a limit of at least 12 and
    // enough bits: with limit 16 and n = 3 there is one after bit 2, with n = 2 none.
    if (!any_cut) {
        text_buffer_t *copy = text_buffer_dup(body);
        char *l = nullptr;
        int size = 0;
        while (text_buffer_read_line(copy, &l, &size) == 0)
            text_buffer_append(text, l, 1);
        std::free(l);
        text_buffer_free(copy);
        text_buffer_free(body);
        return;
    }

    for (const std::string &h : header)
        text_buffer_append(text, h.c_str(), 1);
    // read_blif takes its text from this global buffer, so the previous one is set aside and put
    // back right after the read, before a failure is reported.
    text_buffer_t *saved_input = blif_input_buffer;
    blif_input_buffer = body;
    network_t *network = nullptr;
    error_buffer_reset(); // this model's warnings only
    int result = read_blif(nullptr, &network);
    blif_input_buffer = saved_input;
    text_buffer_free(body);
    if (result != 1 || network == nullptr)
        report_network_read_error(result, "alu ops", network, nullptr, 0);
    vhdl_flow_hooks.run_script_command(&network, "sweep");
    // The order matters: the collapse has to run while the cut latches are still in place. With
    // the latches joined first, the whole carry chain would be flattened into the high sum bits.
    network_collapse(network);
    drop_cut_latches(network);
    write_blif_nodes(text, network);
    network_free(network);
    text_buffer_append(text, ".end", 1);
}

// The multiplier's adder: "_ADD" over the first four characters and "X" as
// the sixth.
std::string multiplier_adder_name(const char *name)
{
    std::string s(name);
    if (s.size() >= 4)
        s.replace(0, 4, "_ADD");
    // A name such as "_MUL_U_7" becomes "_ADD_X_7": the last field, which holds the width, is
    // untouched, so the adder is as wide as the multiplier's operands.
    if (s.size() >= 6)
        s[5] = 'X';
    return s;
}

// Array multiplier of two n + 1 bit operands from n adders of n + 1 bits.
void write_multiplier(text_buffer_t *text, const char *name)
{
    const char *A = "DataA", *B = "DataB", *S = "Sum";
    int n = (int)last_number(name, 0);
    std::string adder = multiplier_adder_name(name);
    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    for (int i = 0; i <= n; i++)
        put(m, " %s<%d> %s<%d>", A, i, B, i);
    end_line(m);
    put(m, ".outputs");
    port_words(m, S, 0, 2 * n + 1);
    end_line(m);
    for (int i = 0; i <= n; i++) {
        put(m, ".names %s<%d> a<%d>", A, i, i);
        end_line(m);
        line(m, "1 1");
    }
    for (int i = 0; i <= n; i++) {
        put(m, ".names %s<%d> b<%d>", B, i, i);
        end_line(m);
        line(m, "1 1");
    }
    // Row 0 is A and-ed with bit 0 of B. It gets a constant 0 as its top bit t(n+1)_0, so it has
    // the same n + 2 bits as the adder results that follow.
    for (int j = 0; j <= n; j++) {
        put(m, ".names %s<%d> %s<0> t%d_0", "a", j, "b", j);
        end_line(m);
        line(m, "11 1");
    }
    put(m, ".names t%d_0", n + 1);
    end_line(m);
    // Each adder adds the next partial product to the previous result shifted down by one bit; the
    // bit shifted out, t0, is already final. For 3 * 3 with n = 1, row 0 is 3, its bit 0 gives
    // Sum<0> = 1, and the adder computes 3 + 1 = 4.
    for (int k = 1; k <= n; k++) {
        for (int l = 0; l <= n; l++) {
            put(m, ".names %s<%d> %s<%d> g%d_%d", "a", l, "b", k, l, k);
            end_line(m);
            line(m, "11 1");
        }
        put(m, ".subckt %s i_%d", adder.c_str(), k);
        for (int l = 0; l <= n; l++)
            put(m, " DataA<%d>=-g%d_%d DataB<%d>=-t%d_%d", l, l, k, l, l + 1, k - 1);
        for (int l = 0; l <= n + 1; l++)
            put(m, " Sum<%d>=+t%d_%d", l, l, k);
        end_line(m);
    }
    // The lowest bit of each row is product bit k; the rest of the last row, carry included, gives
    // bits n + 1 to 2n + 1. In the 3 * 3 example the last row is 4 (100), so the product reads
    // 1001, which is 9.
    for (int k = 0; k <= n; k++) {
        put(m, ".names t0_%d %s<%d>", k, S, k);
        end_line(m);
        line(m, "1 1");
    }
    for (int l = 1; l <= n + 1; l++) {
        put(m, ".names t%d_%d %s<%d>", l, n, S, n + l);
        end_line(m);
        line(m, "1 1");
    }
    line(m, ".end");
}

// Equality groups of `group` bits from bit 0 (the last takes what is left)
// and their join into EQ; inequal gives the inequality instead.
void write_equality_groups(model_text_t &m, int n, int group, bool inequal)
{
    const char *A = "DataA", *B = "DataB";
    // A group size of 0, which a limit of 1 halves to, would keep the loop below from advancing.
    if (group < 1)
        group = 1;
    int groups = 0;
    for (int first = 0; first <= n; first += group, groups++) {
        // With n = 4 and groups of two bits, the groups are bits 0-1, 2-3 and 4 alone.
        int last = first + group - 1;
        if (last > n)
            last = n;
        put(m, ".names");
        for (int i = first; i <= last; i++)
            put(m, " %s<%d> %s<%d>", A, i, B, i);
        put(m, " EQ<%d>", groups);
        end_line(m);
        int columns = 2 * (last - first + 1);
        // Two rows per bit name the ways its operands can differ. For equality they list where the
        // group output is 0, for inequality where it is 1. Bit 3 in the group starting at bit 2
        // gives "--01" and "--10".
        for (int i = first; i <= last; i++) {
            for (const char *pair : {"01", "10"}) {
                std::string row(columns, '-');
                row[2 * (i - first)] = pair[0];
                row[2 * (i - first) + 1] = pair[1];
                row += inequal ? " 1" : " 0";
                line(m, row.c_str());
            }
        }
    }
    put(m, ".names");
    for (int k = 0; k < groups; k++)
        put(m, " EQ<%d>", k);
    put(m, " EQ");
    end_line(m);
    // Equality needs all the groups to agree, so it is one row of ones; inequality needs just one
    // group to differ, so it has one row per group.
    if (!inequal) {
        std::string row(groups, '1');
        row += " 1";
        line(m, row.c_str());
    } else {
        for (int k = 0; k < groups; k++) {
            std::string row(groups, '-');
            row[k] = '1';
            row += " 1";
            line(m, row.c_str());
        }
    }
}

void write_equality(text_buffer_t *text, const char *name, bool inequal, int pterm_limit)
{
    int n = (int)last_number(name, 0);
    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    for (int i = 0; i <= n; i++)
        put(m, " %s<%d> %s<%d>", "DataA", i, "DataB", i);
    end_line(m);
    line(m, ".outputs EQ");
    // A group of g bits takes 2g rows, so half the limit keeps a group within it: a limit of 8
    // gives groups of four bits. A limit of 0 compares bit by bit.
    write_equality_groups(m, n, pterm_limit != 0 ? pterm_limit / 2 : 1, inequal);
    line(m, ".end");
}

// The ripple comparison X < Y on the chain net (c or clt ...).
void write_less_chain(model_text_t &m, int n, const char *X, const char *Y, const char *chain, const char *output)
{
    // The chain starts at constant 0, which makes equal operands give 0 and the comparison strict.
    put(m, ".names %s<0>", chain);
    end_line(m);
    // Going from bit 0 up, each bit that differs overrides the verdict of the lower ones, and
    // equal bits pass it on. For X = 01 and Y = 10, bit 0 gives 0, then bit 1 gives 1, so X is
    // less.
    for (int i = 0; i <= n; i++) {
        put(m, ".names %s<%d> %s<%d> %s<%d> %s<%d>", X, i, Y, i, chain, i, chain, i + 1);
        end_line(m);
        line(m, "01- 1");
        line(m, "111 1");
        line(m, "001 1");
    }
    put(m, ".names %s<%d> %s", chain, n + 1, output);
    end_line(m);
    line(m, "1 1");
}

void write_ordering(text_buffer_t *text, const char *name, bool greater)
{
    int n = (int)last_number(name, 0);
    // A > B is written as B < A, so one chain writer serves both; only the operands and the output
    // name change.
    const char *X = greater ? "DataB" : "DataA";
    const char *Y = greater ? "DataA" : "DataB";
    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    for (int i = 0; i <= n; i++)
        put(m, " %s<%d> %s<%d>", X, i, Y, i);
    end_line(m);
    put(m, ".outputs %s", greater ? "GT" : "LT");
    end_line(m);
    write_less_chain(m, n, X, Y, "c", greater ? "GT" : "LT");
    line(m, ".end");
}

void write_magnitude(text_buffer_t *text, const char *name, int pterm_limit)
{
    int n = (int)last_number(name, 0);
    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    for (int i = 0; i <= n; i++)
        put(m, " %s<%d> %s<%d>", "DataA", i, "DataB", i);
    end_line(m);
    put(m, ".outputs %s %s %s", "LT", "EQ", "GT");
    end_line(m);
    // The two chains stand in the same model, so they need different net names.
    write_less_chain(m, n, "DataA", "DataB", "clt", "LT");
    write_less_chain(m, n, "DataB", "DataA", "cgt", "GT");
    write_equality_groups(m, n, pterm_limit != 0 ? pterm_limit / 2 : 4, false);
    line(m, ".end");
}

void write_multiplexer(text_buffer_t *text, const char *name)
{
    int n = (int)last_number(name, 0);
    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs Sel");
    port_words(m, "DataA", 0, n);
    port_words(m, "DataB", 0, n);
    end_line(m);
    put(m, ".outputs");
    port_words(m, "Res", 0, n);
    end_line(m);
    for (int j = 0; j <= n; j++) {
        // Sel at 1 passes DataA, at 0 DataB.
        put(m, ".names %s %s<%d> %s<%d> %s<%d>", "Sel", "DataA", j, "DataB", j, "Res", j);
        end_line(m);
        line(m, "11- 1");
        line(m, "0-1 1");
    }
    line(m, ".end");
}

long power_of_two(int k) { return k >= 62 ? (1L << 62) : (1L << k); }

// A rotation whose amount can pass a whole turn, as one stage per amount
// bit: each stage rotates by its bit's weight modulo the width, a fixed
// distance. A table of every amount grows with the amount's largest value
// (a natural amount gave 2^31 decoder rows, and each output bit an OR of
// as many terms); the stages grow with the amount's bits only.
void write_staged_rotation(model_text_t &m, const char *A, const char *B, const char *S, int n, int m_bits, bool left)
{
    long w = n + 1;
    std::string from = A;
    // The weight is kept modulo the width, so j - weight + w below never goes negative. For width
    // 5 the stages rotate by 1, 2, 4, 3, 1 and so on: amount 6 sets bits 1 and 2, and 2 + 4 is one
    // place beyond a whole turn.
    long weight = 1 % w;
    for (int b = 0; b < m_bits; b++, weight = 2 * weight % w) {
        // Once the weight is 0 it stays 0: width 8 gets stages for the first three amount bits
        // only. No net is made for a skipped bit, and from still names the last stage written.
        if (weight == 0)
            continue; // the bit's weight is a number of whole turns
        std::string to = "rot" + std::to_string(b);
        for (long j = 0; j < w; j++) {
            long moved = left ? (j - weight + w) % w : (j + weight) % w;
            put(m, ".names %s<%d> %s<%ld> %s<%ld> %s<%ld>", B, b, from.c_str(), j, from.c_str(), moved, to.c_str(),
                j);
            end_line(m);
            line(m, "01- 1");
            line(m, "1-1 1");
        }
        from = to;
    }
    for (long j = 0; j < w; j++) {
        put(m, ".names %s<%ld> %s<%ld>", from.c_str(), j, S, j);
        end_line(m);
        line(m, "1 1");
    }
}

// Shifters and rotators: kind 0 logical, 1 arithmetic, 2 rotate.
void write_shifter(text_buffer_t *text, const char *name, bool left, int kind)
{
    const char *A = "DataA", *B = "DataB", *S = "Sum";
    // The last three fields are the highest operand bit and the lowest and highest shift amount:
    // "_SLL_7_0_3" shifts eight bits by 0 to 3. Negative values are raised to 0.
    int n = (int)last_number(name, 2);
    long lo = last_number(name, 1);
    long hi = last_number(name, 0);
    if (n < 0)
        n = 0;
    if (hi < 0)
        hi = 0;
    if (lo < 0)
        lo = 0;
    int m_bits = bits_needed(hi);

    // Amounts up to g get a decoder line d<l> of their own, and the output gates read the lines
    // d<0> to d<f>, so each line up to f must be defined even when it is constant 0.
    long g, f;
    bool wide_arith = false;
    if (kind == 0) {
        // A logical shift needs no decoder line beyond the width. For eight bits and amounts up to
        // 31, g is 8; amount 20 then raises no line, and every output falls to 0 as it should.
        g = hi < n + 1 ? hi : n + 1;
        f = g > n ? g : n;
    } else if (kind == 2) {
        g = hi;
        f = hi > n ? hi : n;
    } else if (n + 1 < hi) {
        // An arithmetic shift past the width must still give the fill bit, so some line has to be
        // 1 for each large amount. One line d<f> stands for all amounts from f up. For eight bits
        // and amounts up to 31, g is 7 and f is 8.
        wide_arith = true;
        f = power_of_two(bits_needed(n));
        g = f - 1;
        // The lines up to g already cover every amount, so no collecting line is needed and f
        // steps back to g.
        if (g >= hi)
            f = g;
    } else {
        g = hi;
        f = n + 1;
    }

    model_text_t m{text, ""};
    write_header(m, ".model", name);
    put(m, ".inputs");
    port_words(m, A, 0, n);
    port_words(m, B, 0, m_bits - 1);
    end_line(m);
    put(m, ".outputs");
    port_words(m, S, 0, n);
    end_line(m);
    // From here on a rotation's amount is at most n, so the table below never has to decode a
    // whole turn.
    if (kind == 2 && hi > n) {
        write_staged_rotation(m, A, B, S, n, m_bits, left);
        line(m, ".end");
        return;
    }
    // Constant 0, the value a logical shift moves in.
    line(m, ".names fill");
    for (long l = 0; l < lo; l++) {
        put(m, ".names d<%ld>", l);
        end_line(m);
    }
    for (long l = lo; l <= g; l++) {
        put(m, ".names");
        port_words(m, B, 0, m_bits - 1);
        put(m, " d<%ld>", l);
        end_line(m);
        std::string row;
        // The row is written from the lowest amount bit up, to match the order of the DataB
        // inputs: amount 6 of three bits reads "011".
        for (int b = 0; b < m_bits; b++)
            row += ((l >> b) & 1) ? '1' : '0';
        row += " 1";
        line(m, row.c_str());
    }
    if (wide_arith && g < hi && f > g) {
        // Any amount bit from f's up means "shifted out entirely".
        int first = bits_needed(g);
        put(m, ".names");
        port_words(m, B, first, m_bits - 1);
        put(m, " d<%ld>", f);
        end_line(m);
        int columns = m_bits - first;
        for (int c = 0; c < columns; c++) {
            std::string row(columns, '-');
            row[c] = '1';
            row += " 1";
            line(m, row.c_str());
        }
    } else {
        // Amounts the operand cannot reach give nothing of their own.
        for (long l = g + 1; l <= f; l++) {
            put(m, ".names d<%ld>", l);
            end_line(m);
        }
    }
    for (int j = 0; j <= n; j++) {
        // A left shift by l gives output bit out the operand bit out - l, a right shift the bit
        // out + l. With n = 3, left output 3 at l = 1 reads DataA<2>, and output 0 at l = 1 asks
        // for bit -1, outside the operand.
        int out = left ? n - j : j;
        int pairs = 0;
        put(m, ".names");
        for (long l = 0; l <= f; l++) {
            long inside = left ? n - j - l : j + l;
            bool in_operand = left ? inside >= 0 : inside <= n;
            if (in_operand) {
                put(m, " %s<%ld> d<%ld>", A, inside, l);
            } else if (kind == 0) {
                put(m, " fill d<%ld>", l);
            } else if (kind == 1) {
                // An arithmetic shift repeats the end bit it moves away from: bit 0 to the left,
                // the top bit to the right.
                put(m, " %s<%d> d<%ld>", A, left ? 0 : n, l);
            } else {
                long w = inside % (n + 1);
                // The remainder of a negative number is negative or 0 in C++, so a left rotation
                // is brought back into range: bit -1 of four becomes bit 3.
                if (w < 0)
                    w += n + 1;
                put(m, " %s<%ld> d<%ld>", A, w, l);
            }
            pairs++;
        }
        put(m, " %s<%d>", S, out);
        end_line(m);
        // Each row joins one data bit with its decoder line. At most one decoder line is 1 at a
        // time, so the output is the one bit selected.
        for (int p = 0; p < pairs; p++) {
            std::string row(2 * (size_t)pairs, '-');
            row[2 * (size_t)p] = '1';
            row[2 * (size_t)p + 1] = '1';
            row += " 1";
            line(m, row.c_str());
        }
    }
    line(m, ".end");
}

void write_model_gates(const char *name, text_buffer_t *text, int pterm_limit)
{
    // The array is one longer than the five characters copied and starts zeroed, so the prefix is
    // terminated whatever the length of the name.
    char prefix[6] = {0};
    std::strncpy(prefix, name, 5);
    struct entry_t {
        const char *prefix;
        int what;
    };
    // The numbers matter beyond the switch: 0 to 2 are passed on as the adder kind, and 10 to 12
    // and 13 to 15, less their first value, as the shifter kind. A new shift must keep the order
    // logical, arithmetic, rotate.
    static const entry_t table[] = {
        {"_ADD_", 0},  {"_SUB_", 1},  {"_ADS_", 2},  {"_MUL_", 3},  {"_EQL_", 4},  {"_NEQ_", 5},
        {"_LSS_", 6},  {"_GTR_", 7},  {"_MAG_", 8},  {"_MUX_", 9},  {"_SLL_", 10}, {"_SLA_", 11},
        {"_ROL_", 12}, {"_SRL_", 13}, {"_SRA_", 14}, {"_ROR_", 15},
    };
    int what = -1;
    for (const entry_t &e : table)
        if (std::strcmp(prefix, e.prefix) == 0)
            what = e.what;
    switch (what) {
    case 0:
    case 1:
    case 2:
        write_adder(text, name, what, pterm_limit);
        break;
    case 3:
        write_multiplier(text, name);
        break;
    case 4:
    case 5:
        write_equality(text, name, what == 5, pterm_limit);
        break;
    case 6:
    case 7:
        write_ordering(text, name, what == 7);
        break;
    case 8:
        write_magnitude(text, name, pterm_limit);
        break;
    case 9:
        write_multiplexer(text, name);
        break;
    case 10:
    case 11:
    case 12:
        write_shifter(text, name, true, what - 10);
        break;
    case 13:
    case 14:
    case 15:
        write_shifter(text, name, false, what - 13);
        break;
    default:
        report_internal_error("unknown alu operation", no_location);
    }
}

bool is_gate_only(const char *name)
{
    // "_R" takes in both rotations, "_SL" and "_SR" the four shifts. "_SUB_" matches none of them
    // and can still be mapped.
    return std::strncmp(name, "_MUL_", 5) == 0 || std::strncmp(name, "_R", 2) == 0 ||
           std::strncmp(name, "_SL", 3) == 0 || std::strncmp(name, "_SR", 3) == 0;
}

} // namespace

void write_operator_model(const char *name, text_buffer_t *text, int pterm_limit, int lut_mode)
{
    if (lut_mode == 0 || is_gate_only(name)) {
        write_model_gates(name, text, pterm_limit);
        return;
    }
    // The gates go into a buffer of their own so that the mapping sees this one model and not the
    // text collected so far. The mapped text is then fetched with write_blif_output_buffer and
    // copied over line by line.
    text_buffer_t *own = text_buffer_new();
    write_model_gates(name, own, pterm_limit);
    vhdl_flow_hooks.alu_lut_map_script(own);
    text_buffer_t *mapped = write_blif_output_buffer();
    char *l = nullptr;
    int size = 0;
    while (text_buffer_read_line(mapped, &l, &size) == 0)
        text_buffer_append(text, l, 1);
    std::free(l);
    text_buffer_free(mapped);
}

void write_operator_models(hash_table_t *operator_models, text_buffer_t *text, int pterm_limit, int lut_mode)
{
    if (operator_models == nullptr || hash_table_count(operator_models) == 0)
        return;
    // A multiplier's adder joins the table before anything is written, so
    // that it is written once even when no process used that adder.
    std::vector<std::string> adders;
    // The adder names are only collected during this walk and inserted after it, so the table does
    // not change under the generator.
    hash_gen_t *gen = hash_table_gen_start(operator_models);
    void *key = nullptr;
    while (hash_table_gen_next(gen, &key)) {
        const char *name = static_cast<const char *>(key);
        if (std::strncmp(name, "_MUL_", 5) == 0)
            adders.push_back(multiplier_adder_name(name));
    }
    hash_table_gen_free(gen);
    for (const std::string &adder : adders) {
        // Different multipliers can need the same adder: "_MUL_U_7" and "_MUL_S_7" both give
        // "_ADD_X_7". The second one finds it in the table and is skipped.
        if (hash_table_lookup(operator_models, adder.c_str()))
            continue;
        // The key is a separate copy, because the string in adders is gone when this function
        // returns.
        if (hash_table_insert(operator_models, dup_string(adder.c_str()), nullptr)) {
            std::fprintf(stderr, "Assertion failed: file %s, line %d\n\"ex\"\n", "vhdl/alu_ops", 62);
            std::abort();
        }
    }
    // A new walk is needed to reach the adders just inserted along with the models that were there
    // before.
    gen = hash_table_gen_start(operator_models);
    while (hash_table_gen_next(gen, &key))
        write_operator_model(static_cast<const char *>(key), text, pterm_limit, lut_mode);
    hash_table_gen_free(gen);
}
