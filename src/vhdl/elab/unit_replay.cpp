// Design units of one shape (see unit_replay.h).
#include "vhdl/elab/unit_replay.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "io/text_buffer.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "vhdl/elab/elaborate.h"

bool unit_shape_replay = true;

namespace {

// Units written from an earlier one's result since the program started: a
// statistic that spans compiles (tests compare two compiles by it).
long replays = 0;

// The words of a line that name nets, by the line's keyword: all of them
// on a .names, .inputs, .outputs or .model line; a register's data, output,
// clock and the nets after its initial value; a location's net. Every other
// word (the register's kind and initial value, a location's file and line)
// and every other line is taken as it stands.
enum class names_at { none, all, latch, loc };

names_at names_of_line(std::string_view keyword)
{
    if (keyword == ".names" || keyword == ".inputs" || keyword == ".outputs" || keyword == ".model")
        return names_at::all;
    if (keyword == ".latch" || keyword == ".clatch")
        return names_at::latch;
    if (keyword == ".loc")
        return names_at::loc;
    return names_at::none;
}

bool is_name_word(names_at kind, int word)
{
    switch (kind) {
    case names_at::all: return true;
    case names_at::latch: return word == 1 || word == 2 || word == 4 || word >= 6;
    case names_at::loc: return word >= 3;
    default: return false;
    }
}

// A name the places can stand for: not a generated node name, and nothing
// the shapes use as a mark.
bool plain_name(std::string_view w)
{
    if (w.empty() || w[0] == '[')
        return false;
    for (char ch : w)
        if (ch == '\x01' || ch == '\x02' || ch == '\t' || ch == '\r' || ch == '\n')
            return false;
    return true;
}

// Splits a line at single blanks into its words; false for a line with a
// leading, trailing or doubled blank (its words could be read otherwise).
bool split_words(std::string_view line, std::vector<std::string_view> &words)
{
    words.clear();
    size_t p = 0;
    while (true) {
        size_t q = line.find(' ', p);
        std::string_view w = line.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p);
        if (w.empty())
            return false;
        words.push_back(w);
        if (q == std::string_view::npos)
            return true;
        p = q + 1;
    }
}

void append_mark(std::string &out, char mark, long k)
{
    out += mark;
    out += std::to_string(k);
}

// The number of a generated node name "[n]", or -1.
long generated_number(std::string_view w)
{
    if (w.size() < 3 || w.front() != '[' || w.back() != ']' || w.size() > 12)
        return -1;
    long n = 0;
    for (size_t i = 1; i + 1 < w.size(); i++) {
        if (w[i] < '0' || w[i] > '9')
            return -1;
        n = n * 10 + (w[i] - '0');
    }
    return n;
}

bool shape_key(const text_buffer_t *body, bool named, unit_shape_probe_t &probe)
{
    std::unordered_map<std::string, int> places;
    std::vector<std::string_view> words;
    std::string &key = probe.key;
    key = named ? "named\n" : "top\n";
    // The minimiser's settings the run starts with, but for the reduction
    // order (see unit_replay.h).
    key += std::to_string(minimizer_options.unwrap_outputs) + " " + std::to_string(minimizer_options.omit_make_sparse) +
           "\n";
    bool ok = true;
    text_buffer_each_line(body, [&](std::string_view line) {
        if (!ok)
            return;
        if (line.find('\x01') != std::string_view::npos || line.find('\x02') != std::string_view::npos) {
            ok = false;
            return;
        }
        names_at kind = line.empty() || line[0] != '.' ? names_at::none
                                                       : names_of_line(line.substr(0, line.find(' ')));
        if (kind == names_at::none) {
            key += line;
            key += '\n';
            return;
        }
        if (!split_words(line, words)) {
            ok = false;
            return;
        }
        key += words[0];
        for (size_t i = 1; i < words.size(); i++) {
            if (!is_name_word(kind, (int)i)) {
                key += ' ';
                key += words[i];
                continue;
            }
            if (!plain_name(words[i])) {
                ok = false;
                return;
            }
            auto [it, fresh] = places.emplace(std::string(words[i]), (int)probe.names.size());
            if (fresh)
                probe.names.emplace_back(words[i]);
            key += ' ';
            append_mark(key, '\x01', it->second);
        }
        key += '\n';
    });
    return ok;
}

// The result lines with the unit's names replaced by their places and the
// nodes the run named by their order; false when a line is not one the
// replay can write again as it was.
bool shape_of_result(const text_buffer_t *result, const unit_shape_probe_t &probe, const node_counters_t &before,
                     const node_counters_t &after, std::vector<std::string> &lines)
{
    std::unordered_map<std::string_view, int> places;
    for (size_t i = 0; i < probe.names.size(); i++)
        places.emplace(probe.names[i], (int)i);
    std::vector<std::string_view> words;
    bool ok = true;
    text_buffer_each_line(result, [&](std::string_view line) {
        if (!ok)
            return;
        if (line.empty() || line[0] == ' ' || line.find('\x01') != std::string_view::npos ||
            line.find('\x02') != std::string_view::npos) {
            ok = false;
            return;
        }
        if (line[0] != '.') {
            lines.emplace_back(line);
            return;
        }
        names_at kind = names_of_line(line.substr(0, line.find(' ')));
        if (kind == names_at::none || !split_words(line, words)) {
            ok = false;
            return;
        }
        std::string shaped(words[0]);
        for (size_t i = 1; i < words.size() && ok; i++) {
            shaped += ' ';
            if (!is_name_word(kind, (int)i)) {
                shaped += words[i];
                continue;
            }
            auto it = places.find(words[i]);
            if (it != places.end()) {
                append_mark(shaped, '\x01', it->second);
                continue;
            }
            long n = generated_number(words[i]);
            if (n < before.default_name || n >= after.default_name) {
                ok = false;
                break;
            }
            append_mark(shaped, '\x02', n - before.default_name);
        }
        lines.push_back(std::move(shaped));
    });
    return ok;
}

text_buffer_t *write_shape(const unit_shape_t &shape, const std::vector<std::string> &names, long first_generated)
{
    text_buffer_t *out = text_buffer_new();
    std::string text;
    for (const std::string &l : shape.lines) {
        text.clear();
        for (size_t i = 0; i < l.size(); i++) {
            char mark = l[i];
            if (mark != '\x01' && mark != '\x02') {
                text += mark;
                continue;
            }
            long k = 0;
            while (i + 1 < l.size() && l[i + 1] >= '0' && l[i + 1] <= '9')
                k = k * 10 + (l[++i] - '0');
            if (mark == '\x01') {
                text += names[(size_t)k];
            } else {
                text += '[';
                text += std::to_string(first_generated + k);
                text += ']';
            }
        }
        text_buffer_append(out, text.c_str(), 1);
    }
    return out;
}

} // namespace

text_buffer_t *unit_shape_lookup(const text_buffer_t *body, bool named, unit_shape_probe_t &probe)
{
    probe = unit_shape_probe_t{};
    if (!unit_shape_replay)
        return nullptr;
    probe.toggle_before = minimizer_options.reduce_order_toggle;
    probe.keyed = shape_key(body, named, probe);
    if (!probe.keyed)
        return nullptr;
    auto it = elab().unit_shapes.find(probe.key);
    if (it == elab().unit_shapes.end() || !it->second.replayable)
        return nullptr;
    const unit_shape_t &shape = it->second;
    node_counters_t now = node_get_counters();
    text_buffer_t *out = write_shape(shape, probe.names, now.default_name);
    int toggle = minimizer_options.reduce_order_toggle ^ shape.toggle_parity;
    minimizer_options = shape.options_after;
    minimizer_options.reduce_order_toggle = toggle;
    node_set_counters(node_counters_t{now.id + shape.advance.id, now.default_name + shape.advance.default_name,
                                      now.short_name + shape.advance.short_name});
    replays++;
    return out;
}

void unit_shape_record(const unit_shape_probe_t &probe, const node_counters_t &before, const node_counters_t &after,
                       bool reported, const text_buffer_t *result)
{
    if (!probe.keyed || result == nullptr)
        return;
    auto [it, fresh] = elab().unit_shapes.try_emplace(probe.key);
    if (!fresh)
        return;
    unit_shape_t &shape = it->second;
    shape.advance = node_counters_t{after.id - before.id, after.default_name - before.default_name,
                                    after.short_name - before.short_name};
    shape.options_after = minimizer_options;
    shape.toggle_parity = minimizer_options.reduce_order_toggle ^ probe.toggle_before;
    shape.replayable = !reported && shape_of_result(result, probe, before, after, shape.lines);
    if (!shape.replayable)
        shape.lines.clear();
}

long unit_shape_replays() { return replays; }

