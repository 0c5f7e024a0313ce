// Command line, argument file, options file, target defaults and the library
// directory.
#include "driver/options.h"

#include "platform/platform.h"
#include "driver/output_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "driver/compile.h"
#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "util/util.h"

// Turns the command line, an optional argument file and the local options file into one filled
// compile_options_t, then adds the defaults of the chosen target. init_compile_options drives it:
// parse_command_options runs first over the command line and again over tarnvel.arg, so the later
// file can override, and the apply functions run last because they depend on the final kind,
// vendor and part. The scanner keeps its position in file-level variables, which must be reset
// between the two passes. Errors in the options end the compile through finish_compile, so code
// after such a call relies on it not returning.
int driver_optind = 0;
const char *driver_optarg = nullptr;

namespace {

// A colon after a letter means that the option takes an argument, either in the same word or as
// the next word.
const char option_letters[] = "acd:e:f:g:hjl:mo:p:rs:u:v:x:z:";

// Scanner state beyond the two published words.
const char *pending_word = nullptr;
int optarg_separate = 0; // 1 when the argument came from the next word

// The stream last given to set_log_file. open_log_file compares it with the options' own stream
// before closing anything.
FILE *log_stream = nullptr;

// The command line's words, for the input files and the program name while
// the options file is parsed.
int command_argc = 0;
// Set only by the command line pass. While the options file is parsed, the file indices in the
// options still refer to these words and not to the file's words.
char **command_argv = nullptr;

// Options that take effect after the loop.
struct deferred_options_t {
    // Flags for -c, -j, -m and -r. Their effect depends on the output kind, and -f may come after
    // them on the line, so they are only noted during the loop.
    int c, j, m, r;
    const char *o;
    // The texts of -o, -p and -g point into the argument words and are not owned, so the words
    // must stay alive until parse_command_options has used them.
    const char *p;
    const char *g;
};

// Prints one message and ends the compile with code 1. A non-zero banner argument puts the program
// banner in front, for errors found before the banner was shown.
[[noreturn]] void command_line_error(const char *text, int banner)
{
    if (banner)
        show_banner();
    report_text(text);
    finish_compile(1);
}

// Gives the caller a string of its own to free; null becomes an empty string.
char *copy(const char *text) { return dup_string(text ? text : ""); }

int same_name_nocase(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// Start of the last path component's extension ('.'), or null.
const char *extension_start(const char *path)
{
    // Only the part after the last slash is searched, so a dot in a directory name is not taken
    // for an extension: "lib.d/top" has none, while "lib.d/top.vhd" gives ".vhd".
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    return std::strrchr(base, '.');
}

std::string without_extension(const char *path)
{
    const char *dot = extension_start(path);
    return dot ? std::string(path, static_cast<size_t>(dot - path)) : std::string(path);
}

// Opens the log file, replacing the one an earlier -g opened. It needs first_file_index and
// last_file_index to be set already, which is why parse_command_options calls it after the option
// loop.
void open_log_file(compile_options_t *options, const char *name)
{
    // A log file that is one of the input files would destroy it.
    for (int i = options->first_file_index; i > 0 && i <= options->last_file_index && i < command_argc; ++i) {
        if (command_argv[i] != nullptr && same_file(command_argv[i], name))
            report_fatal_error(0, 85, no_location);
    }
    // A log from the first pass is given up when the options file names another. A staged file is
    // dropped rather than closed, so that it is not put in place later.
    if (options->log_file != nullptr && options->log_file == log_stream) {
        if (output_is_staged(options->log_file))
            drop_staged_output(options->log_file);
        else
            std::fclose(options->log_file);
        // The diagnostics must let go of the old stream before the new one is opened, or a message
        // in between would go to a closed file.
        set_log_file(nullptr);
    }
    options->log_file = stage_output_file(name, OUTPUT_ROLE_LOG);
    set_log_file(options->log_file);
}

} // namespace

// Reads a decimal number after optional blanks and a sign, and stops at the first other character:
// "12ab" gives 12, and null or text without digits gives 0. Callers therefore cannot tell a bad
// number from a real 0. Results outside int are clamped to INT_MAX or INT_MIN.
int parse_decimal(const char *text)
{
    if (text == nullptr)
        return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Stops accumulating once the value has passed the int range, so long digit strings cannot
        // overflow the long long. The remaining digits are still skipped, and the clamp below sets
        // the result.
        if (value < 10000000000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Sets the state before any option is read; fields not named here start at zero. The output name
// is a heap copy because later code frees it before storing another.
void compile_options_defaults(compile_options_t *o)
{
    std::memset(o, 0, sizeof *o);
    o->verbose = 1;
    o->sterm_limit = 10000;
    o->clock_level_without_event = 1;
    o->wrap_width = 80;
    o->optimize_level = 5;
    o->io_buffers = 1;
    // Marks the limit as not given. Since -u refuses negative numbers, -1 can only mean that
    // clock_limit may still put in the target's value.
    o->clock_buffer_limit = -1;
    o->output_file = dup_string("tv.out");
}

// ---------------------------------------------------------------------------
// Argument files

char **split_words(FILE *stream, int *count)
{
    // The whole file, grown by doubling from 16 bytes.
    size_t capacity = 16, length = 0;
    char *text = static_cast<char *>(zalloc(capacity));
    int c;
    while ((c = std::fgetc(stream)) != EOF) {
        // The test runs once a further byte has been read, so a file of exactly the limit is still
        // accepted.
        if (length >= argument_file_limit) {
            // Such a file (a device that never ends) is no argument list.
            std::free(text);
            *count = 0;
            return nullptr;
        }
        // Keeps room for the next character and the closing null: with 16 bytes, the buffer grows
        // to 32 when length reaches 15.
        if (length + 1 >= capacity) {
            capacity *= 2;
            text = static_cast<char *>(zrealloc(text, capacity));
        }
        // Line ends and tabs become blanks, so the word loop has one separator to test. This also
        // happens inside quotes, so a quoted word cannot hold a tab or a line end.
        text[length++] = c == '\n' || c == '\r' || c == '\t' ? ' ' : static_cast<char>(c);
    }
    text[length] = '\0';
    std::vector<std::string> words;
    size_t i = 0;
    while (i < length) {
        while (i < length && text[i] == ' ')
            ++i;
        if (i >= length)
            break;
        std::string w;
        // A quote counts only at the start of a word. It keeps blanks in the word and allows an
        // empty one, and the closing quote ends the word even if no blank follows. Without a
        // closing quote the word runs to the end of the file.
        if (text[i] == '"') {
            ++i;
            while (i < length && text[i] != '"')
                w += text[i++];
            if (i < length)
                ++i;
        } else {
            while (i < length && text[i] != ' ')
                w += text[i++];
        }
        words.push_back(w);
    }
    std::free(text);
    // Slot 0 is left for the program name, so the result has the shape of argv. The text -f xnf
    // "my top.vhd" holds three words, which go to slots 1 to 3, and the count is 4. An empty file
    // gives count 1 and a non-null array, so null means only that the file was too large.
    char **argv = static_cast<char **>(zalloc((words.size() + 2) * sizeof(char *)));
    for (size_t k = 0; k < words.size(); ++k)
        argv[k + 1] = dup_string(words[k].c_str());
    *count = static_cast<int>(words.size()) + 1;
    return argv;
}

// Frees an array made by split_words together with its words. Slot 0 is freed too, so a program
// name stored there must be a heap copy.
void free_words(char **words, int count)
{
    if (words == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        std::free(words[i]);
    std::free(words);
}

// Replaces the command line by the words of an argument file. Two forms are accepted: "@name" as
// the only argument, or a word starting with "@" followed by the name as a second argument. In any
// other case argv itself comes back, so only a result that differs from argv is a new array for
// the caller to free.
char **expand_argument_file(int argc, char **argv, int *new_argc)
{
    *new_argc = argc;
    if ((argc != 2 && argc != 3) || argv[1] == nullptr || argv[1][0] != '@')
        return argv;
    const char *name = argc == 2 ? argv[1] + 1 : argv[2];
    // A pipe or a device may wait for a writer for ever: only a regular
    // file is an argument file.
    FILE *f = platform_open_regular(name, "r", nullptr);
    if (f == nullptr) {
        report_printf_s("ERROR unable to open input file '%s'.\n", name);
        finish_compile(1);
    }
    int count = 0;
    char **words = split_words(f, &count);
    std::fclose(f);
    if (words == nullptr) {
        report_printf_s("ERROR argument file '%s' is larger than 1048576 bytes.\n", name);
        finish_compile(1);
    }
    words[0] = dup_string(argv[0] ? argv[0] : "tvvhdl");
    *new_argc = count;
    return words;
}

// ---------------------------------------------------------------------------
// The driver's option scanner

void next_command_option_reset()
{
    driver_optind = 0;
    driver_optarg = nullptr;
    pending_word = nullptr;
    optarg_separate = 0;
}

// Returns the next option letter, '?' after reporting an error, or -1 at the end of the options.
// Letters may share a word: "-mz5" gives m first and leaves "z5" in pending_word, and the next
// call gives z with the argument "5". At -1, driver_optind is the index of the first word that is
// not an option.
int next_command_option(int argc, char **argv, const char *letters)
{
    driver_optarg = nullptr;
    optarg_separate = 0;
    if (pending_word == nullptr || *pending_word == '\0') {
        pending_word = nullptr;
        if (driver_optind == 0)
            driver_optind = 1;
        // A word without a leading dash, or a lone "-", ends the options and is not consumed. The
        // word "--" also ends them but is stepped over.
        if (driver_optind >= argc || argv[driver_optind] == nullptr || argv[driver_optind][0] != '-' ||
            argv[driver_optind][1] == '\0')
            return -1;
        const char *word = argv[driver_optind++];
        if (std::strcmp(word, "--") == 0)
            return -1;
        pending_word = word + 1;
    }
    char letter = *pending_word++;
    // The colon is ruled out first because strchr would find it among the markers in the letter
    // list.
    const char *spec = letter != ':' ? std::strchr(letters, letter) : nullptr;
    if (spec == nullptr) {
        char opt[2] = {letter, '\0'};
        report_numbered_error_ss(0, 29, argv[0] ? argv[0] : "", opt, no_location);
        return '?';
    }
    if (spec[1] == ':') {
        // The rest of the word is taken as the argument if there is any; otherwise the whole next
        // word is, even when it starts with a dash. optarg_separate records the second case so
        // that -v can hand the word back.
        if (*pending_word != '\0') {
            driver_optarg = pending_word;
            pending_word = nullptr;
        } else if (driver_optind < argc && argv[driver_optind] != nullptr) {
            driver_optarg = argv[driver_optind++];
            pending_word = nullptr;
            optarg_separate = 1;
        } else {
            // The last word names an option that needs an argument: nothing
            // is read past it and the usage text follows.
            std::string text = std::string(argv[0] ? argv[0] : "") + ": " + letter +
                               " requires an argument\n";
            report_text(text.c_str());
            pending_word = nullptr;
            return '?';
        }
    }
    return letter;
}

// ---------------------------------------------------------------------------
// Targets and part families

int lookup_vendor_code(const char *word)
{
    static const struct {
        const char *word;
        int code;
    } words[] = {
        {"lattice", VENDOR_LATTICE}, {"altera", VENDOR_ALTERA},     {"actel", VENDOR_ACTEL},
        {"xnf", OUTPUT_XNF},         {"amd", OUTPUT_MINC},          {"lucent", VENDOR_LUCENT},
        {"cupl", OUTPUT_CUPL},       {"quicklogic", VENDOR_QUICKLOGIC}, {"xilinx", VENDOR_XILINX},
        {"testa", OUTPUT_TESTA},     {"testb", OUTPUT_TESTB},       {"testc", OUTPUT_TESTC},
        {"motorola", VENDOR_MOTOROLA}, {"atmel", VENDOR_ATMEL},     {"vantis", VENDOR_VANTIS},
    };
    if (word == nullptr)
        return 0;
    for (const auto &w : words)
        if (std::strcmp(word, w.word) == 0)
            return w.code;
    return 0;
}

namespace {

struct family_t {
    const char *name;
    int code;
};

// Returns 1 and stores the code on a match, ignoring case. Success is a separate result because 0
// is a valid code: "mach" has it. On failure *code is left untouched.
int family_lookup(const family_t *table, size_t n, const char *name, int *code)
{
    if (name == nullptr)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        if (same_name_nocase(name, table[i].name)) {
            *code = table[i].code;
            return 1;
        }
    }
    return 0;
}

} // namespace

// The names 7k and 9k share code 70. The codes for 4kex and spartan are narrowed further when the
// target defaults are applied.
int xilinx_family_code(const char *name, int *code)
{
    static const family_t t[] = {{"2k", 20}, {"3k", 30}, {"4k", 40}, {"4ke", 41},
                                 {"4kex", 42}, {"5k", 50}, {"6k", 60}, {"7k", 70},
                                 {"9k", 70}, {"spartan", 80}};
    return family_lookup(t, sizeof t / sizeof t[0], name, code);
}

int actel_family_code(const char *name, int *code)
{
    static const family_t t[] = {{"act1", 100}, {"act2", 110}, {"act3", 120}, {"act32", 140}};
    return family_lookup(t, sizeof t / sizeof t[0], name, code);
}

int quicklogic_family_code(const char *name, int *code)
{
    static const family_t t[] = {{"pasic1", 200}, {"pasic2", 210}};
    return family_lookup(t, sizeof t / sizeof t[0], name, code);
}

int vantis_family_code(const char *name, int *code)
{
    static const family_t t[] = {{"matrix", 300}, {"vf1", 300}, {"mach", 0}};
    return family_lookup(t, sizeof t / sizeof t[0], name, code);
}

// Reads the -p text according to the output kind and vendor, so both must be final for this pass.
// For EDIF and XNF it is a family name; for CUPL it is a product term limit, where 0 and anything
// from 4 up are accepted. Other kinds, and EDIF vendors without a family table, ignore the text.
void parse_part_option(compile_options_t *o, const char *text)
{
    int code = 0;
    if (o->output_kind == OUTPUT_EDIF) {
        switch (o->vendor_code) {
        case VENDOR_ACTEL:
            if (!actel_family_code(text, &code))
                command_line_error("ERROR -p # must be Actel family\n", 1);
            o->part_family = code;
            break;
        case VENDOR_XILINX:
            if (!xilinx_family_code(text, &code))
                command_line_error("ERROR -p # must be Xilinx family\n", 1);
            o->part_family = code;
            break;
        case VENDOR_VANTIS:
            if (!vantis_family_code(text, &code))
                command_line_error("ERROR must be -p vf1 or mach\n", 1);
            o->part_family = code;
            break;
        case VENDOR_QUICKLOGIC:
            if (!quicklogic_family_code(text, &code))
                command_line_error("ERROR -p # must be Quicklogic family\n", 1);
            o->part_family = code;
            break;
        default:
            break;
        }
    } else if (o->output_kind == OUTPUT_CUPL) {
        o->pterm_limit = parse_decimal(text);
        // A negative limit is less than 4 as well (it would reach the PAL
        // factoring as a limit no cube meets).
        if (o->pterm_limit < 0 || (o->pterm_limit >= 1 && o->pterm_limit <= 3))
            command_line_error("ERROR -p # must 0 or not be less than 4\n", 0);
    } else if (o->output_kind == OUTPUT_XNF) {
        if (!xilinx_family_code(text, &code))
            command_line_error("ERROR -p # must be Xilinx family\n", 1);
        o->part_family = code;
    }
}

// Splits "top(rtl)" into entity "top" and architecture "rtl"; plain "top" leaves the architecture
// null. Text after the closing bracket is ignored. The old names are freed first, so the last -e
// wins.
void parse_entity_option(compile_options_t *o, const char *text)
{
    std::free(o->top_entity);
    std::free(o->top_architecture);
    o->top_entity = nullptr;
    o->top_architecture = nullptr;
    const char *open = std::strchr(text, '(');
    if (open == nullptr) {
        o->top_entity = copy(text);
        return;
    }
    const char *close = std::strchr(open + 1, ')');
    if (close == nullptr) {
        report_printf_s("ERROR missing ')' %s\n", text);
        finish_compile(1);
    }
    o->top_entity = copy(std::string(text, static_cast<size_t>(open - text)).c_str());
    o->top_architecture = copy(std::string(open + 1, static_cast<size_t>(close - open - 1)).c_str());
}

// Collects the words after "-l name" as files of that library, moving driver_optind itself because
// the scanner knows only one argument per option. In "-l lib a.vhd b.vhd - top.vhd" the lone dash
// ends the list, so top.vhd remains an input file; without it all three files would belong to lib.
void add_library_alias(compile_options_t *o, int argc, char **argv)
{
    library_alias_t *alias = static_cast<library_alias_t *>(zalloc(sizeof(library_alias_t)));
    alias->library = copy(driver_optarg);
    // The tail pointer appends each file at the end, so the files keep their command line order.
    library_file_t **tail = &alias->files;
    while (driver_optind < argc && argv[driver_optind] != nullptr) {
        const char *word = argv[driver_optind];
        if (word[0] == '-') {
            if (word[1] == '\0')
                ++driver_optind; // a lone "-" ends the list and is consumed
            break;
        }
        library_file_t *cell = static_cast<library_file_t *>(zalloc(sizeof(library_file_t)));
        cell->name = add_drive_prefix(word);
        *tail = cell;
        tail = &cell->next;
        ++driver_optind;
    }
    // An alias without files, or one for library std, is dropped. Kept aliases go to the front of
    // the list, so the newest comes first.
    if (alias->files != nullptr && !same_name_nocase(alias->library, "std")) {
        alias->next = o->library_aliases;
        o->library_aliases = alias;
    } else {
        free_library_aliases(alias);
    }
}

// Frees the whole list: names, file cells and aliases. Each next pointer is read before its cell
// is freed. The list may be null.
void free_library_aliases(library_alias_t *list)
{
    while (list != nullptr) {
        library_alias_t *next = list->next;
        library_file_t *f = list->files;
        while (f != nullptr) {
            library_file_t *fn = f->next;
            std::free(f->name);
            std::free(f);
            f = fn;
        }
        std::free(list->library);
        std::free(list);
        list = next;
    }
}

// Null stands for the test kinds, which have no display name; show_target_line returns before
// asking for one.
const char *target_display_name(int kind, int vendor)
{
    switch (kind) {
    case OUTPUT_EDIF:
        switch (vendor) {
        case VENDOR_LATTICE: return "Lattice EDIF";
        case VENDOR_ACTEL: return "Actel";
        case VENDOR_ALTERA: return "Altera";
        case VENDOR_XILINX: return "Xilinx EDIF";
        case VENDOR_VANTIS: return "Vantis EDIF";
        case VENDOR_LUCENT: return "Lucent";
        case VENDOR_MOTOROLA: return "Motorola";
        case VENDOR_QUICKLOGIC: return "Quicklogic";
        case VENDOR_ATMEL: return "Atmel";
        default: return "?";
        }
    case OUTPUT_MINC: return "Vantis";
    case OUTPUT_CUPL: return "CUPL";
    case OUTPUT_XNF: return "Xilinx XNF";
    default: return nullptr;
    }
}

// The extension used when no -o names the output. EDIF varies by vendor, and a vendor code that is
// 32 or lies outside 29 to 38 gets no extension.
const char *output_kind_extension(int kind, int vendor)
{
    switch (kind) {
    case OUTPUT_TESTA: return ".blif";
    case OUTPUT_TESTB: return ".v";
    case OUTPUT_MINC: return ".src";
    case OUTPUT_TESTC: return ".bl0";
    case OUTPUT_CUPL: return ".pld";
    case OUTPUT_XNF: return ".xnf";
    case OUTPUT_EDIF:
        if (vendor == VENDOR_ALTERA || vendor == VENDOR_VANTIS || vendor == VENDOR_ATMEL)
            return ".edf";
        if (vendor == VENDOR_QUICKLOGIC)
            return ".edi";
        if (vendor == 32 || vendor < 29 || vendor > 38)
            return "";
        return ".edn";
    default: return "";
    }
}

// ---------------------------------------------------------------------------
// The option loop

void parse_command_options(int argc, char **argv, compile_options_t *o, int from_options_file)
{
    deferred_options_t d = {0, 0, 0, 0, nullptr, nullptr, nullptr};
    if (!from_options_file) {
        o->output_kind = 0;
        command_argc = argc;
        command_argv = argv;
        note_command_words(argc, argv);
    }
    int c;
    while ((c = next_command_option(argc, argv, option_letters)) != -1) {
        switch (c) {
        case 'a': o->analyze_only = 1; break;
        case 'c': d.c = 1; break;
        case 'd':
            std::free(o->device_part);
            o->device_part = copy(driver_optarg);
            break;
        case 'e': parse_entity_option(o, driver_optarg); break;
        case 'f': {
            int code = lookup_vendor_code(driver_optarg);
            if (code == 0) {
                show_banner();
                report_printf_s("ERROR unknown vendor '%s'.\n", driver_optarg);
                finish_compile(1);
            }
            if (code == OUTPUT_TESTA) {
                o->output_kind = OUTPUT_TESTA;
                o->test_mode = 1;
            } else if (code >= 29 && code <= 38) {
                o->vendor_code = code;
                o->output_kind = OUTPUT_EDIF;
            } else {
                o->output_kind = code;
            }
            break;
        }
        case 'g': d.g = driver_optarg; break;
        case 'h': o->io_buffers = 0; break;
        case 'j': d.j = 1; break;
        case 'l': add_library_alias(o, argc, argv); break;
        case 'm': d.m = 1; break;
        case 'o': d.o = driver_optarg; break;
        case 'p': d.p = driver_optarg; break;
        case 'r': d.r = 1; break;
        case 's':
            o->edif_optimize = parse_decimal(driver_optarg);
            if (o->edif_optimize < 0 || o->edif_optimize > 4)
                command_line_error("ERROR -s # must be 0 thru 4\n", 0);
            break;
        case 'u':
            o->clock_buffer_limit = parse_decimal(driver_optarg);
            if (o->clock_buffer_limit < 0)
                command_line_error("ERROR -u # must not be less than 0\n", 1);
            break;
        case 'v':
            // A level given as a separate word that looks like an option is
            // the next option instead.
            if (optarg_separate && driver_optarg != nullptr && driver_optarg[0] == '-')
                --driver_optind;
            break;
        case 'x':
            o->window_exit_mode = parse_decimal(driver_optarg);
            if (o->window_exit_mode < 0 || o->window_exit_mode > 2)
                command_line_error("ERROR -x # must be 0 , 1, or 2\n", 1);
            break;
        case 'z':
            o->optimize_level = parse_decimal(driver_optarg);
            if (o->optimize_level < 0)
                command_line_error("ERROR -z # must be  >= 0\n", 1);
            break;
        // An unknown letter or a missing argument arrives here as '?', and the usage text ends the
        // compile.
        default:
            show_usage();
        }
    }

    if (!from_options_file) {
        // All words from the first non-option on are input files, and the last of them later gives
        // the output its name. If none is left, the usage text is shown.
        int first = driver_optind == 0 ? 1 : driver_optind;
        if (first >= argc)
            show_usage();
        o->first_file_index = first;
        o->last_file_index = argc - 1;
        std::free(o->last_input_file);
        o->last_input_file = copy(argv[argc - 1]);
    }
    // This also runs in the first pass, before the options file is read. So -f must be on the
    // command line, and the options file can only change it.
    if (o->output_kind == 0)
        command_line_error("ERROR -f <vendor> not specified\n", 1);
    if (d.p != nullptr)
        parse_part_option(o, d.p);
    // Picks the style code for -m. Vendors without a case keep the code they had, and the target
    // defaults may still clear it for certain families.
    if (d.m) {
        if (o->output_kind == OUTPUT_XNF) {
            o->generator_style_code = 778;
        } else {
            switch (o->vendor_code) {
            case VENDOR_LATTICE: o->generator_style_code = 779; break;
            case VENDOR_ACTEL: o->generator_style_code = 780; break;
            case VENDOR_ALTERA:
            case VENDOR_VANTIS:
            case VENDOR_MOTOROLA: o->generator_style_code = 777; break;
            case VENDOR_XILINX: o->generator_style_code = 776; break;
            case VENDOR_LUCENT: o->generator_style_code = 781; break;
            case VENDOR_ATMEL: o->generator_style_code = 782; break;
            default: break;
            }
        }
    }
    if (d.o != nullptr) {
        std::free(o->output_file);
        // Only the command line pass derives a name, so a name set there survives an options file
        // without -o. For example, "a.vhd b.vhd" with -f xnf gives "b.xnf".
        o->output_file = copy(d.o);
    } else if (!from_options_file) {
        std::string name = without_extension(o->last_input_file) +
                           output_kind_extension(o->output_kind, o->vendor_code);
        std::free(o->output_file);
        o->output_file = copy(name.c_str());
    }
    // The flags -c, -j and -r act only on these three kinds, and not each flag on each kind;
    // elsewhere they have no effect.
    if (o->output_kind == OUTPUT_TESTA) {
        if (d.c)
            o->ff_set_reset_rework = o->latch_set_reset_rework = 1;
        o->skip_tristate_check = 1;
    } else if (o->output_kind == OUTPUT_TESTC) {
        if (d.c)
            o->ff_set_reset_rework = o->latch_set_reset_rework = 1;
        if (d.r)
            o->invert_preset_latches = 1;
    } else if (o->output_kind == OUTPUT_CUPL) {
        // Here -c reworks flip-flops only, while for the two test kinds above it covers latches as
        // well.
        if (d.c) {
            o->ff_set_reset_rework = 1;
            o->latch_set_reset_rework = 0;
        }
        if (d.j)
            o->fold_sync_init = 1;
        if (d.r)
            o->invert_preset_latches = 1;
    }
    if (d.g != nullptr)
        open_log_file(o, d.g);
    // The netlist on standard output leaves the transcript standard error.
    transcript_to_stderr(std::strcmp(o->output_file, "-") == 0);
    // Messages are set up once, after the log file is open. With -f testa together with -a the
    // banner is left out.
    if (!from_options_file) {
        messages_init(o->verbose, o->wrap_width, o->log_file, !(o->test_mode && o->analyze_only));
        set_log_file(o->log_file);
        if (!(o->test_mode && o->analyze_only))
            show_banner();
    }
}

// ---------------------------------------------------------------------------
// Target defaults

namespace {

// Stores a target's limit only if -u gave none, so an explicit -u 0 is kept.
void clock_limit(compile_options_t *o, int n)
{
    if (o->clock_buffer_limit == -1)
        o->clock_buffer_limit = n;
}

// Sets the mapping switches by Xilinx family for the XNF writer. A family without its own case,
// such as 60, keeps the switches as they are and gets a clock limit of 0 unless -u was given.
void apply_xnf_defaults(compile_options_t *o)
{
    // Only the CUPL branch of parse_part_option sets this limit. It can be non-zero here when the
    // command line chose cupl with -p 8 and the options file then switched to xnf.
    if (o->pterm_limit != 0)
        command_line_error("ERROR -p #  must be xilinx part 2k,3k,4k,4ke,5k,7k,9k\n", 0);
    if (o->part_family == 0)
        o->part_family = 40;
    // 4kex and spartan are treated as 4ke, so the switch has no case for 42 or 80.
    if (o->part_family == 42 || o->part_family == 80)
        o->part_family = 41;
    switch (o->part_family) {
    case 20:
        o->ff_set_reset_rework = 0; o->latch_set_reset_rework = 0; o->lut_mode = LUT_MODE_4;
        // Clearing the style code cancels -m for this family; family 70 does the same.
        o->invert_preset_latches = 0; o->generator_style_code = 0; clock_limit(o, 2);
        break;
    case 30:
        o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = LUT_MODE_5;
        o->invert_preset_latches = 1; clock_limit(o, 2);
        break;
    case 40:
        o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = LUT_MODE_4;
        o->invert_preset_latches = 0; clock_limit(o, 4); o->skip_tristate_check = 1;
        break;
    case 41:
        o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 1; o->lut_mode = LUT_MODE_4;
        o->invert_preset_latches = 0; clock_limit(o, 4); o->skip_tristate_check = 1;
        break;
    case 50:
        o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 1; o->lut_mode = LUT_MODE_4;
        o->invert_preset_latches = 1; clock_limit(o, 4); o->skip_tristate_check = 1;
        break;
    case 70:
        o->ff_set_reset_rework = 0; o->latch_set_reset_rework = 0; o->lut_mode = 0;
        o->invert_preset_latches = 0; o->generator_style_code = 0; clock_limit(o, 0);
        break;
    default:
        clock_limit(o, 0);
        break;
    }
}

// Sets the switches for Xilinx through EDIF. A common base comes first and the family cases then
// change parts of it, so the base must stay ahead of the switch.
void apply_xilinx_edif_defaults(compile_options_t *o)
{
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->invert_ff_presets = 0; o->clock_level_without_event = 0;
    // 778 is the style of the XNF kind. It is still set when -m was given with -f xnf and the
    // options file then chose xilinx.
    if (o->generator_style_code == 778)
        o->generator_style_code = 776;
    // No family, 2k and 4k all continue as 42, so the switch needs no case for 20 or 40.
    if (o->part_family == 0 || o->part_family == 20 || o->part_family == 40)
        o->part_family = 42;
    switch (o->part_family) {
    case 30:
        clock_limit(o, 2); o->generator_style_code = 0; o->invert_ff_presets = 1;
        o->convert_tl_to_th = 1; o->lut_mode = LUT_MODE_5;
        break;
    case 41:
    case 80:
        o->latch_set_reset_rework = 1; clock_limit(o, 4); o->convert_tl_to_th = 1;
        o->lut_mode = LUT_MODE_4; o->skip_tristate_check = 1;
        break;
    case 42:
        clock_limit(o, 4); o->convert_ah_to_al = 1; o->latch_set_reset_rework = 1;
        o->convert_tl_to_th = 1; o->lut_mode = LUT_MODE_4; o->skip_tristate_check = 1;
        break;
    case 50:
        clock_limit(o, 4); o->invert_ff_presets = 1; o->invert_latch_presets = 1;
        o->latch_set_reset_rework = 1; o->convert_tl_to_th = 1; o->lut_mode = LUT_MODE_4;
        o->skip_tristate_check = 1;
        break;
    case 60:
        o->generator_style_code = 0; o->invert_ff_presets = 1;
        break;
    case 70:
        o->generator_style_code = 0;
        break;
    default:
        // Each family name that reaches this switch has a case, so this catches codes of another
        // vendor: "-f actel -p act1" leaves 100, which ends here if the options file then names
        // xilinx.
        command_line_error("ERROR -p #  must be xilinx part 3k,4k,4ke,5k,9k,spartan\n", 0);
    }
    // The name may have been derived while the kind was still XNF. "top.xnf" becomes "top.edn";
    // other extensions are kept.
    const char *dot = extension_start(o->output_file);
    if (dot != nullptr && same_name_nocase(dot, ".xnf")) {
        std::string name = std::string(o->output_file, static_cast<size_t>(dot - o->output_file)) + ".edn";
        std::free(o->output_file);
        o->output_file = copy(name.c_str());
    }
}

} // namespace

// The XNF test comes first because choosing xnf does not clear a vendor code set by an earlier -f.
void apply_target_defaults(compile_options_t *o)
{
    if (o->output_kind == OUTPUT_XNF)
        apply_xnf_defaults(o);
    else if (o->vendor_code == VENDOR_XILINX)
        apply_xilinx_edif_defaults(o);
}

// Like the vendor functions that follow, it returns at once for another vendor, so
// init_compile_options can call them all in a row without choosing.
void apply_lattice_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_LATTICE)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->invert_ff_sync_resets = 1; o->invert_ff_presets = 1;
    // This switch starts at 1 in compile_options_defaults, so the zero here changes the behaviour
    // and is not just a restatement.
    o->clock_level_without_event = 0;
}

void apply_altera_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_ALTERA)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->convert_th_to_tl = 1; o->clock_level_without_event = 0;
    o->reset_active_low = 1; o->preset_active_low = 1;
}

void apply_actel_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_ACTEL)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->preset_active_low = 0; o->convert_th_to_tl = 1;
    // Family 100 (act1) gets one clock buffer; the others, and a run without -p, get two.
    o->reset_active_low = 1; clock_limit(o, o->part_family == 100 ? 1 : 2);
    o->mux_inference = 1;
}

void apply_minc_defaults(compile_options_t *o)
{
    // Tests the output kind and not the vendor, because -f amd sets only the kind.
    if (o->output_kind != OUTPUT_MINC)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->invert_ff_sync_resets = 0; o->invert_ff_presets = 0;
    o->clock_level_without_event = 0;
}

void apply_vantis_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_VANTIS)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->clock_level_without_event = 0;
    // 300 is the code of both matrix and vf1. "mach" has code 0, so it takes the same branch as no
    // -p at all: no LUT mode, and the tristate check stays on.
    if (o->part_family == 300) {
        o->lut_mode = LUT_MODE_4; o->skip_tristate_check = 1;
    } else {
        o->lut_mode = 0; o->skip_tristate_check = 0;
    }
}

// Uses the five-input LUT mode whatever the part. No clock limit is set, so without -u it ends as
// 0.
void apply_lucent_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_LUCENT)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = LUT_MODE_5;
    o->invert_preset_latches = 0; o->convert_tl_to_th = 1; o->clock_level_without_event = 0;
    o->skip_tristate_check = 1;
}

void apply_motorola_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_MOTOROLA)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->clock_level_without_event = 0; o->convert_tl_to_th = 1;
    // The limit of 8 gives way to a value from -u, as with the other calls of clock_limit.
    o->reset_active_low = 1; o->preset_active_low = 1; clock_limit(o, 8);
}

void apply_quicklogic_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_QUICKLOGIC)
        return;
    o->ff_set_reset_rework = 1; o->convert_th_to_tl = 1; o->mux_inference = 1;
    o->latch_set_reset_rework = 0; o->lut_mode = 0; o->invert_preset_latches = 0;
    o->invert_ff_sync_resets = 0; o->invert_ff_presets = 0; o->clock_level_without_event = 0;
    // The family must be filled in before the limit is chosen: a missing -p counts as pasic1 and
    // gets 2, whereas a family still at 0 would get 4.
    if (o->part_family == 0)
        o->part_family = 200;
    clock_limit(o, o->part_family == 200 ? 2 : 4);
}

// Changes no clock limit, so without -u init_compile_options turns the unset mark into 0.
void apply_atmel_defaults(compile_options_t *o)
{
    if (o->vendor_code != VENDOR_ATMEL)
        return;
    o->ff_set_reset_rework = 1; o->latch_set_reset_rework = 0; o->lut_mode = 0;
    o->invert_preset_latches = 0; o->convert_tl_to_th = 1; o->clock_level_without_event = 0;
    o->reset_active_low = 1; o->preset_active_low = 1; o->invert_ff_presets = 1;
}

// ---------------------------------------------------------------------------
// Banner, target line, usage, About text

void show_banner()
{
    report_printf_s("TARNVEL VHDL Logic Compiler %s", compile_version);
    report_printf_s(" (%s)\n", build_date);
    report_text("Synthesis of VHDL designs for programmable logic devices.\n");
}

void show_target_line(const compile_options_t *o)
{
    int kind = o->output_kind;
    // The test kinds print no line. The check also keeps the null name that target_display_name
    // returns for them out of the string.
    if (kind != OUTPUT_EDIF && kind != OUTPUT_MINC && kind != OUTPUT_CUPL && kind != OUTPUT_XNF)
        return;
    std::string line = "Compiling for: ";
    line += target_display_name(kind, o->vendor_code);
    line += " ";
    if (o->generator_style_code >= 776 && o->generator_style_code <= 782)
        line += ", Macrocell inference";
    // The text is left out when -h turned the buffers off, and for EDIF also with Altera or vendor
    // code 32.
    if (o->io_buffers &&
        (kind == OUTPUT_XNF ||
         (kind == OUTPUT_EDIF && o->vendor_code != VENDOR_ALTERA && o->vendor_code != 32)))
        line += ", IO buffer insertion";
    line += "\n";
    report_text(line.c_str());
}

// Prints the banner and the option list, then ends the compile with code 1. Callers rely on it not
// returning.
void show_usage()
{
    static const char *const lines[] = {
        "usage   :   tvvhdl <options> <files>\n",
        "options :\n",
        "  -a         Analyze only.\n",
        "  -e name    Elaborate design root <entity> or <entity(<architecture>)>\n",
        "  -d name    Overrides part_name attribute\n",
        "  -f vendor  Vendor output :\n",
        "             actel | altera | amd | lattice | lucent | xnf] :\n",
        "  -m         Enable module generation.\n",
        "  -g file    Log file.\n",
        "  -o file    Output file name.\n",
        "  -h         Hierarchy, no IO buffer insertion\n",
        "  -p #       Part legal values depend upon -f vendor\n",
        "  -u #       Automatic clock buffer insertion limit\n",
        "  -l libname file_list       Library alias\n",
        "  -x #       Window exit strategy 0 , 1, 2. [ default : 0 ] \n",
        "  -z #       OptimiZe level 0,3,5 \n",
        "files   :    VHDL files, in the order that they are to be analyzed.\n",
    };
    show_banner();
    for (const char *line : lines)
        report_text(line);
    finish_compile(1);
}

char *banner_text()
{
    // snprintf cuts the text at 199 characters, so a long version string cannot run past the
    // buffer. The caller releases the text with banner_text_free.
    char *text = static_cast<char *>(zalloc(200));
    std::snprintf(text, 200,
                  "TARNVEL VHDL Logic Compiler %s  (%s)\n"
                  "VHDL synthesis for programmable logic.\n"
                  "The Tarnvel project.\n",
                  compile_version, build_date);
    return text;
}

void banner_text_free(char *text) { std::free(text); }

// ---------------------------------------------------------------------------
// Library directory and the options file

char *default_library_dir(const char *program_name)
{
    char *dir = program_directory();
    std::string d = dir;
    std::free(dir);
    // Without a known program directory, the path in the program name is used: "bin/tvvhdl" gives
    // "bin/vhdl_lib", and a bare "tvvhdl" gives "./vhdl_lib".
    if (d.empty() && program_name != nullptr) {
        const char *slash = std::strrchr(program_name, '/');
        d = slash ? std::string(program_name, static_cast<size_t>(slash - program_name)) : ".";
    }
    d += "/vhdl_lib";
    return copy(d.c_str());
}

// TARNVEL_LIB replaces the default directory as a whole; "vhdl_lib" is not added to it. One
// trailing slash or backslash is removed, so "/opt/lib/" gives "/opt/lib". The caller owns the
// result in both cases.
char *library_dir_from_environment(const char *default_dir)
{
    const char *env = std::getenv("TARNVEL_LIB");
    if (env == nullptr)
        return copy(default_dir);
    std::string d = env;
    if (!d.empty() && (d.back() == '/' || d.back() == '\\'))
        d.pop_back();
    return copy(d.c_str());
}

// Returns the path unchanged as a new string that the caller owns; no prefix is added.
char *add_drive_prefix(const char *path) { return copy(path); }

// Parses tarnvel.arg from the current directory as a second pass over the same options. Its
// settings come after those of the command line and so replace them. An absent file is normal and
// changes nothing.
void read_local_options_file(compile_options_t *o)
{
    int kind = PATH_ABSENT;
    FILE *f = platform_open_regular("tarnvel.arg", "r", &kind);
    if (kind == PATH_ABSENT)
        return;
    // As for an argument file named on the command line: anything but a
    // regular file (a pipe would wait for a writer for ever) is refused.
    if (kind != PATH_REGULAR) {
        report_printf_s("ERROR unable to open input file '%s'.\n", "tarnvel.arg");
        finish_compile(1);
    }
    if (f == nullptr)
        return;
    int count = 0;
    char **words = split_words(f, &count);
    std::fclose(f);
    if (words == nullptr) {
        report_printf_s("ERROR argument file '%s' is larger than 1048576 bytes.\n", "tarnvel.arg");
        finish_compile(1);
    }
    words[0] = dup_string(command_argc > 0 && command_argv[0] ? command_argv[0] : "tvvhdl");
    // The command line pass left the scanner at the end of its own words, so it must start again,
    // just behind the program name in slot 0.
    next_command_option_reset();
    driver_optind = 1;
    parse_command_options(count, words, o, 1);
    // The options' texts were copied; the words are no longer needed.
    free_words(words, count);
}

// Keeps log_stream and the stream of the diagnostics the same; setting only one would break the
// test in open_log_file.
void set_log_file(FILE *stream)
{
    log_stream = stream;
    diagnostics_set_log_file(stream);
}

FILE *current_log_file() { return log_stream; }

// Fills the options from start to end and returns the library directory as a string that the
// caller frees. The order matters: command line, options file, target line, then the defaults,
// which need the final kind, vendor and part.
char *init_compile_options(int argc, char **argv, compile_options_t *o, const char *version,
                           const char *date)
{
    compile_options_defaults(o);
    // Set before parsing, because an option error or the normal start shows the banner with these
    // texts.
    compile_version = version;
    version_text = version;
    build_date = date;
    next_command_option_reset();
    parse_command_options(argc, argv, o, 0);
    read_local_options_file(o);
    show_target_line(o);
    apply_target_defaults(o);
    apply_lattice_defaults(o);
    apply_altera_defaults(o);
    apply_actel_defaults(o);
    apply_minc_defaults(o);
    apply_vantis_defaults(o);
    apply_lucent_defaults(o);
    apply_motorola_defaults(o);
    apply_quicklogic_defaults(o);
    apply_atmel_defaults(o);
    // No target gave a limit and neither did -u, so the unset mark must not reach the later phases
    // as a number.
    if (o->clock_buffer_limit == -1)
        o->clock_buffer_limit = 0;
    o->verbose = 1;
    // Named only once the options are read: an option error ends the compile
    // by a thrown exit, which must leave no block behind.
    char *default_dir = default_library_dir(argc > 0 ? argv[0] : nullptr);
    char *dir = library_dir_from_environment(default_dir);
    std::free(default_dir);
    return dir;
}
