// The command interpreter: splitting, quotes, comments, aliases, variables,
// stream redirection, shell escapes, source and the built-in commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "remove_tree.h"
#include "optim/COMMAND/command.h"
#include "optim/TWOLEVEL/twolevel.h"
#include "util/util.h"

namespace {

// The words of each recorded call in order, the command name first. It is shared by com_record and
// the tests, so a test that checks several lines clears it in between.
std::vector<std::vector<std::string>> calls;

// Copies the words, so the record does not depend on how long argv lives. It succeeds, so the rest
// of a line goes on.
int com_record(network_t **, int argc, char **argv)
{
    std::vector<std::string> words(argv, argv + argc);
    calls.push_back(words);
    return 0;
}

// Fails without leaving a record, to show what a failing command does to the rest of its line.
int com_fail(network_t **, int, char **)
{
    return 1;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads from the start of the file, so the result is everything written so far and not only what
// is new. Reading up to the end leaves the position there, and later output is appended.
std::string read_stream(FILE *fp)
{
    std::fflush(fp);
    std::rewind(fp);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        text.append(buf, n);
    return text;
}

// Standard error of the process, for the messages that go there directly.
struct StderrCapture {
    int saved;
    FILE *file;
    // Swaps descriptor 2 itself, so text written past the interpreter's own streams is caught too.
    // The flush first sends older buffered text to its proper place.
    StderrCapture()
    {
        std::fflush(stderr);
        file = std::tmpfile();
        saved = dup(2);
        dup2(fileno(file), 2);
    }
    // Call exactly once per object, as nothing else puts standard error back. The flush must come
    // before the descriptor is restored, or buffered text would miss the capture file.
    std::string finish()
    {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::string text = read_stream(file);
        std::fclose(file);
        return text;
    }
};

// Gives each test a newly started interpreter with the two stub commands, both interpreter streams
// caught in temporary files, and a directory of its own. The commands are added after
// optimizer_init because a start-up begins with fresh tables.
class Interpreter : public ::testing::Test {
protected:
    // Handed over to the interpreter in SetUp, which closes them at shutdown, so a test must not
    // close them itself.
    FILE *out = nullptr;
    FILE *err = nullptr;
    network_t *network = nullptr;
    std::string dir;

    void SetUp() override
    {
        calls.clear();
        optimizer_init();
        command_add("rec", com_record, 0);
        command_add("fail", com_fail, 0);
        out = std::tmpfile();
        err = std::tmpfile();
        command_output_stream = out;
        command_error_stream = err;
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char tmpl[] = "/tmp/tv_cmd_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        optimizer_end();  // closes the two capture files
        ASSERT_TRUE(remove_tree(dir));
    }
    int run(const std::string &line) { return command_execute_line(&network, line.c_str()); }
    std::string out_text() { return read_stream(out); }
    std::string err_text() { return read_stream(err); }
    // The stream is closed on return, so the text is on disk before a script is run.
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = dir + "/" + name;
        std::ofstream f(path);
        f << text;
        return path;
    }
};

using Words = std::vector<std::string>;

// Quoted and bare pieces that touch form one word, and a tab inside quotes becomes a space. Either
// mark ends either quote: in the last case the apostrophe closes the first quote, and the next
// double quote opens one that runs to the end. This gives the single word its x and the warning
// checked after the loop.
TEST_F(Interpreter, SplitsCommandsWordsQuotesAndComments)
{
    struct Case {
        const char *line;
        std::vector<Words> expected;
    } cases[] = {
        {"rec 'a b'c", {{"rec", "a bc"}}},
        {"rec \"x;y\" z", {{"rec", "x;y", "z"}}},
        {"rec a; rec b", {{"rec", "a"}, {"rec", "b"}}},
        {"rec a # comment; rec b", {{"rec", "a"}}},
        {"rec;#x;rec", {{"rec"}}},
        {"  rec\ta\t\tb  ", {{"rec", "a", "b"}}},
        {"rec 'a\tb'", {{"rec", "a b"}}},
        {"rec ''", {{"rec", ""}}},
        {";;rec a;;", {{"rec", "a"}}},
        {"rec \"it's\" x", {{"rec", "its x"}}},
    };
    for (const Case &c : cases) {
        calls.clear();
        EXPECT_EQ(run(c.line), 0) << c.line;
        EXPECT_EQ(calls, c.expected) << c.line;
    }
    EXPECT_NE(err_text().find("ignoring unbalanced quote ...\n"), std::string::npos);
}

// An empty piece after a semicolon is no error and does not repeat the command before it, hence
// the single record.
TEST_F(Interpreter, EmptyCommandsSucceed)
{
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(run("   "), 0);
    EXPECT_EQ(run("rec -1; "), 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(run("# only a comment"), 0);
}

// A line stops at the first command that is unknown or fails, and its status is returned. In the
// second line rec a is recorded and rec b is not.
TEST_F(Interpreter, UnknownCommandStopsTheLine)
{
    EXPECT_EQ(run("nosuch x; rec a"), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(err_text(), "unknown command 'nosuch'\n");
    EXPECT_EQ(run("rec a; fail; rec b"), 1);
    EXPECT_EQ(calls.size(), 1u);
}

// The -1 sets quit apart from a failure, which gives 1.
TEST_F(Interpreter, QuitEndsTheLineWithMinusOne)
{
    EXPECT_EQ(run("quit; rec a"), -1);
    EXPECT_TRUE(calls.empty());
}

// The caller's words follow those of the alias, so ll foo becomes rec -l foo. Defining a name
// again replaces it, and unalias accepts a name that does not exist.
TEST_F(Interpreter, AliasesExpandWithArguments)
{
    EXPECT_EQ(run("alias ll rec -l"), 0);
    EXPECT_EQ(run("ll foo"), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Words{"rec", "-l", "foo"}));
    EXPECT_EQ(run("alias ll"), 0);
    EXPECT_EQ(out_text(), "ll\t rec -l\n");
    EXPECT_EQ(run("alias ll rec -x"), 0);  // replaces the old alias
    EXPECT_EQ(run("ll"), 0);
    EXPECT_EQ(calls.back(), (Words{"rec", "-x"}));
    EXPECT_EQ(run("unalias ll nosuch"), 0);
    EXPECT_EQ(run("ll"), 1);
    EXPECT_NE(err_text().find("unknown command 'll'"), std::string::npos);
}

// Defined out of order on purpose, so that sorted output cannot come from the order of definition.
TEST_F(Interpreter, AliasListingIsInNameOrder)
{
    run("alias zz rec z");
    run("alias aa rec a");
    run("alias mm rec m n");
    EXPECT_EQ(run("alias"), 0);
    EXPECT_EQ(out_text(), "aa\t rec a\nmm\t rec m n\nzz\t rec z\n");
}

TEST_F(Interpreter, AliasLoopAndDepthLimit)
{
    // The two aliases name each other, so only the limit on replacements ends the expansion. The
    // error also stops rec x.
    run("alias a b");
    run("alias b a");
    EXPECT_EQ(run("a; rec x"), 1);
    EXPECT_EQ(err_text(), "error -- alias loop\n");
    EXPECT_TRUE(calls.empty());

    // x1 -> x2 -> ... -> x19 -> rec takes 19 replacements and works; one
    // more level makes 20 and fails.
    for (int i = 1; i < 19; i++)
        run("alias x" + std::to_string(i) + " x" + std::to_string(i + 1));
    run("alias x19 rec deep");
    EXPECT_EQ(run("x1"), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Words{"rec", "deep"}));
    run("alias x0 x1");
    EXPECT_EQ(run("x0"), 1);
    // The message appears twice because err_text returns all the text since the start of the test.
    EXPECT_EQ(err_text(), "error -- alias loop\nerror -- alias loop\n");
}

// A variable set without a value holds an empty string, while an unknown one gives a null pointer.
// The listing is sorted and includes open_path, which is there from the start.
TEST_F(Interpreter, VariablesSetListUnset)
{
    EXPECT_EQ(run("set v1 hello"), 0);
    EXPECT_EQ(run("set v0"), 0);
    EXPECT_STREQ(command_get_variable("v1"), "hello");
    EXPECT_STREQ(command_get_variable("v0"), "");
    EXPECT_EQ(command_get_variable("nosuch"), nullptr);
    EXPECT_EQ(run("set v1 again"), 0);
    EXPECT_STREQ(command_get_variable("v1"), "again");
    EXPECT_EQ(run("set"), 0);
    EXPECT_EQ(out_text(), "open_path\t.:no_default_lib\nv0\t\nv1\tagain\n");
    EXPECT_EQ(run("unset v1 v0 nosuch"), 0);
    EXPECT_EQ(command_get_variable("v1"), nullptr);
}

TEST_F(Interpreter, AutoexecRunsAfterEverySuccessfulCommand)
{
    run("set autoexec \"rec auto\"");
    // The set command has itself succeeded and so can trigger autoexec; that record is dropped
    // before the check.
    calls.clear();
    EXPECT_EQ(run("rec x"), 0);
    EXPECT_EQ(calls, (std::vector<Words>{{"rec", "x"}, {"rec", "auto"}}));
    calls.clear();
    EXPECT_EQ(run("fail"), 1);
    EXPECT_TRUE(calls.empty());
    run("set autoexec fail");
    EXPECT_EQ(run("rec y"), 1);  // the status of autoexec's line is returned
}

TEST_F(Interpreter, KoroutAndKorerrRedirectTheStreams)
{
    // Start from the standard streams, as the optimiser does.
    command_reset_streams();  // closes the capture files
    // The reset has closed both files, so the pointers are cleared and must not be read for the
    // rest of this test.
    out = err = nullptr;
    std::string file = dir + "/out.txt";
    EXPECT_EQ(run("set korout " + file), 0);
    EXPECT_EQ(run("echo hello world"), 0);
    // Without a value the output goes back to stdout; for korerr below, a dash does the same. The
    // file is read only after this switch.
    EXPECT_EQ(run("set korout"), 0);
    EXPECT_EQ(command_output_stream, stdout);
    EXPECT_EQ(read_file(file), "hello world \n");

    std::string errfile = dir + "/err.txt";
    EXPECT_EQ(run("set korerr " + errfile), 0);
    EXPECT_EQ(run("nosuch"), 1);
    EXPECT_EQ(run("set korerr -"), 0);
    EXPECT_EQ(command_error_stream, stderr);
    EXPECT_EQ(read_file(errfile), "unknown command 'nosuch'\n");

    // A file that cannot be opened leaves the standard stream.
    StderrCapture capture;
    // The command still succeeds; the reason goes to the process's standard error, hence the
    // capture.
    EXPECT_EQ(run("set korout " + dir + "/no/such/dir/x"), 0);
    std::string text = capture.finish();
    EXPECT_EQ(command_output_stream, stdout);
    EXPECT_NE(text.find("No such file or directory"), std::string::npos);
}

// Everything after the exclamation mark goes to the shell, semicolons included. The file holds
// only two because the shell applies the redirection to the second echo. The shell's exit status
// becomes the status of the line.
TEST_F(Interpreter, ShellEscapeRunsTheRestOfTheLine)
{
    std::string file = dir + "/shell.txt";
    EXPECT_EQ(run("  !echo one; echo two > '" + file + "'"), 0);
    EXPECT_EQ(read_file(file), "two\n");
    EXPECT_EQ(run("!exit 3"), 3);
    EXPECT_EQ(run("rec a; !exit 4"), 4);
    EXPECT_EQ(calls.size(), 1u);
}

// The warning does not block the change: rec now runs com_fail and returns 1.
TEST_F(Interpreter, RedefiningACommandWarns)
{
    command_add("rec", com_fail, 0);
    EXPECT_EQ(err_text(), "warning: redefining 'rec'\n");
    EXPECT_EQ(run("rec"), 1);
}

// The 5,000-character word would show a line buffer of fixed size. The comment and the empty line
// run nothing, so four calls remain, two of them from the last line.
TEST_F(Interpreter, SourceRunsEveryLineOfAnyLength)
{
    std::string word(5000, 'w');
    std::string path = write("script", "rec one\n# comment\n\nrec " + word + "\nrec two; rec three\n");
    EXPECT_EQ(run("source " + path), 0);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], (Words{"rec", word}));
    EXPECT_EQ(calls[3], (Words{"rec", "three"}));
}

// Each line is echoed before it runs, so echo b appears ahead of its own output.
TEST_F(Interpreter, SourceEchoesWithX)
{
    std::string path = write("script", "rec a\necho b\n");
    EXPECT_EQ(run("source -x " + path), 0);
    EXPECT_EQ(out_text(), "rec a\necho b\nb \n");
}

// With -s a missing file counts as success and the rest of the line runs. Without it the status is
// 1, and the message goes to the process's standard error.
TEST_F(Interpreter, SourceOfAMissingFile)
{
    std::string missing = dir + "/missing";
    StderrCapture quiet;
    EXPECT_EQ(run("source -s " + missing + "; rec after"), 0);
    EXPECT_EQ(quiet.finish(), "");
    EXPECT_EQ(calls.size(), 1u);

    StderrCapture loud;
    EXPECT_EQ(run("source " + missing), 1);
    EXPECT_EQ(loud.finish(), missing + ": No such file or directory\n");
}

// The -1 passes out through source, so neither rec b in the script nor rec c after it runs.
TEST_F(Interpreter, QuitInsideSourceEndsTheCallersLine)
{
    std::string path = write("script", "rec a\nquit\nrec b\n");
    EXPECT_EQ(run("source " + path + "; rec c"), -1);
    EXPECT_EQ(calls, (std::vector<Words>{{"rec", "a"}}));
    EXPECT_EQ(err_text(), "");  // quit is no abort
}

// The failing command reports first, then source adds its own line naming the script.
TEST_F(Interpreter, SourceAbortsAtAFailingLine)
{
    std::string path = write("script", "rec a\nnosuch\nrec b\n");
    EXPECT_EQ(run("source " + path), 1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(err_text(), "unknown command 'nosuch'\naborting 'source " + path + "'\n");
}

TEST_F(Interpreter, SourceTimeLoopRunsTheFileTwice)
{
    std::string path = write("script", "rec a\n");
    EXPECT_EQ(run("source -t " + path), 0);
    EXPECT_EQ(calls.size(), 2u);
}

// The bare name is found only through open_path, which now holds just the test's directory; _which
// shows the path that was chosen.
TEST_F(Interpreter, SourceFindsFilesAlongOpenPath)
{
    write("found", "rec found\n");
    EXPECT_EQ(run("set open_path " + dir), 0);
    EXPECT_EQ(run("source found"), 0);
    EXPECT_EQ(calls, (std::vector<Words>{{"rec", "found"}}));
    EXPECT_EQ(run("_which found"), 0);
    EXPECT_EQ(out_text(), dir + "/found\n");
}

// The expected text is built from the command table, so a new command does not break the test.
// Names that begin with an underscore are left out here and shown by help -a.
TEST_F(Interpreter, HelpListsCommandsFivePerLine)
{
    EXPECT_EQ(run("help"), 0);
    std::string listing = out_text();
    // alias echo fail help quit rec save set source time unalias unset usage
    // (undo once the node lists are in): ordinary names, 15 columns each.
    std::string expected;
    std::vector<std::string> names;
    avl_iter_t *it = avl_iter_new(command_table, 0);
    void *key, *value;
    while (avl_iter_next(it, &key, &value))
        if (static_cast<char *>(key)[0] != '_')
            names.push_back(static_cast<char *>(key));
    avl_iter_free(it);
    // Guards against a nearly empty table, and makes sure there is more than one row to compare.
    ASSERT_GE(names.size(), 10u);
    for (size_t i = 0; i < names.size(); i++) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%-15s", names[i].c_str());
        expected += cell;
        // A row ends after five names or at the last one: twelve names would give breaks after 5,
        // 10 and 12.
        if ((i + 1) % 5 == 0 || i + 1 == names.size())
            expected += "\n";
    }
    EXPECT_EQ(listing, expected);
    EXPECT_EQ(listing.substr(0, 15), "alias          ");

    EXPECT_EQ(run("help -a"), 0);
    // The stream still holds the first listing, so that many characters are cut off the front.
    std::string hidden = out_text().substr(listing.size());
    EXPECT_NE(hidden.find("_iloop"), std::string::npos);
    EXPECT_NE(hidden.find("_which"), std::string::npos);
    EXPECT_EQ(hidden.find("alias"), std::string::npos);
}

// A name with a path in it is refused whether typed directly or reached through an alias.
TEST_F(Interpreter, HelpRefusesPathsInTheName)
{
    EXPECT_EQ(run("help ../x"), 1);
    EXPECT_NE(err_text().find("help: no help for '../x'"), std::string::npos);
    EXPECT_EQ(run("alias evil ../../etc/passwd"), 0);
    EXPECT_EQ(run("help evil"), 1);
}

TEST_F(Interpreter, UsageTextsOnBadArguments)
{
    struct Case {
        const char *line;
        const char *usage;
    } cases[] = {
        {"unalias", "usage: unalias name1 name2 ...\n"},
        {"set a b c", "usage: set [name] [value]\n"},
        {"unset", "usage: unset val1 val2 ...\n"},
        {"time now", "usage: time"},
        {"usage x", "usage: usage -- give CPU usage statistics"},
        {"help a b", "usage: help [-a] [command]\n"},
        {"help -q", "usage: help [-a] [command]\n"},
        {"source", "source [-psx] filename\n\t-p supply prompt before reading each line\n"
                   "\t-s silently ignore nonexistant file\n\t-x echo each line as it is executed\n"
                   "\t-l loop while literal count decreases\n\t-t loop for amount of time\n"},
        {"source -q x", "source [-psx] filename\n"},
        {"source a b", "source [-psx] filename\n"},
        {"save a b", "cannot locate current executable\n"},
        {"save x", "cannot locate current executable\n"},
        {"_iloop", "_iloop: refused, the loop would never return\n"},
    };
    for (const Case &c : cases) {
        // Called for its side effect: it leaves the position at the end of the file, so ftell
        // gives the length so far and only text from this case is compared.
        err_text();
        long before = std::ftell(err);
        StderrCapture capture;
        EXPECT_EQ(run(c.line), 1) << c.line;
        std::string direct = capture.finish();
        std::string text = err_text().substr(static_cast<size_t>(before));
        // This message goes to the process's standard error, so the interpreter's own stream must
        // stay empty.
        if (std::string(c.line) == "save a b") {
            EXPECT_EQ(direct, "usage: save filename\n");
            EXPECT_EQ(text, "");
        } else {
            // Compares only as many characters as the table entry has, so an entry may give just
            // the start of a longer message.
            EXPECT_EQ(text.substr(0, std::string(c.usage).size()), c.usage) << c.line;
        }
    }
}

// echo puts a space after each word, the last one included, and the quotes are gone by the time it
// prints.
TEST_F(Interpreter, EchoTimeAndUsage)
{
    EXPECT_EQ(run("echo a 'b c'"), 0);
    EXPECT_EQ(out_text(), "a b c \n");
    EXPECT_EQ(run("time"), 0);
    std::string text = out_text();
    EXPECT_NE(text.find("elapse: "), std::string::npos);
    EXPECT_NE(text.find(" seconds, total: "), std::string::npos);
    EXPECT_EQ(run("usage"), 0);
    EXPECT_NE(out_text().find("Usage statistics not available\n"), std::string::npos);
    EXPECT_EQ(run("_which"), 1);
}

TEST_F(Interpreter, GraphSelfTestsAreRegistered)
{
    EXPECT_EQ(run("_graph_dfs_test"), 0);
    EXPECT_EQ(out_text().substr(0, 17), "Depth first sort\n");
    EXPECT_EQ(run("_graph_test; _graph_static_test"), 0);
}

// Does without the fixture because it starts and ends the interpreter twice itself. A variable, an
// alias and a command from the first run must all be gone in the second. With no capture streams
// set, the message goes to standard error.
TEST(InterpreterStartup, RestartsWithFreshTables)
{
    optimizer_init();
    command_add("rec", com_record, 0);
    network_t *network = nullptr;
    EXPECT_EQ(command_execute_line(&network, "set x 1; alias a rec"), 0);
    optimizer_end();
    optimizer_init();
    EXPECT_EQ(command_get_variable("x"), nullptr);
    StderrCapture capture;
    EXPECT_EQ(command_execute_line(&network, "a"), 1);
    EXPECT_EQ(capture.finish(), "unknown command 'a'\n");
    optimizer_end();
}

// Every start-up turns the minimiser's unravelling of outputs on again; the
// make-sparse omission and the reduce order keep their state for the whole
// process.
TEST(InterpreterStartup, MinimiserSwitchesAtStartUp)
{
    // Set to 0 first, so that a 1 afterwards can only come from the start-up.
    minimizer_options.unwrap_outputs = 0;
    minimizer_options.omit_make_sparse = 1;
    minimizer_options.reduce_order_toggle = 0;
    optimizer_init();
    EXPECT_EQ(minimizer_options.unwrap_outputs, 1);
    EXPECT_EQ(minimizer_options.omit_make_sparse, 1);
    EXPECT_EQ(minimizer_options.reduce_order_toggle, 0);
    optimizer_end();
    // These options are global to the process, so they are reset for whatever test runs next.
    minimizer_options_reset();
}

}  // namespace
