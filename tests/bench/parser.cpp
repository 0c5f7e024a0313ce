// Scanner and parser speed: a generated 50,000-line design parsed whole, a
// 100,000-line file scanned, and a 3,000-character identifier. Reports
// the heap peak of the parse (bytes above the level before it) as a counter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "report/compile_exit.h"
#include "report/diagnostics.h"
#include "driver/window.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/vhdl.h"
#include "standard_stub.h"

namespace {

// One unit of about 50 lines; repeated to the size asked for.
std::string generated_design(int lines_wanted)
{
    std::string text = "package gen_pkg is\n"
                       "  type state_t is (s0, s1, s2, s3);\n"
                       "  function inc (v : integer) return integer;\n"
                       "end gen_pkg;\n"
                       "package body gen_pkg is\n"
                       "  function inc (v : integer) return integer is\n"
                       "  begin\n"
                       "    return v + 1;\n"
                       "  end inc;\n"
                       "end gen_pkg;\n";
    // Lines in the package text above; it must be kept in step with that text, as the loop counts
    // from it.
    int lines = 10;
    for (int u = 0; lines < lines_wanted; u++) {
        // The unit number goes into the entity and architecture lines, so the repeated units do
        // not redeclare one another.
        std::string n = std::to_string(u);
        text += "entity unit" + n + " is\n"
                "  generic (w : integer := 8);\n"
                "  port (clk, rst : in bit;\n"
                "        a, b : in bit_vector(7 downto 0);\n"
                "        sel : in bit_vector(1 downto 0);\n"
                "        y : out bit_vector(7 downto 0);\n"
                "        z : out bit);\n"
                "end unit" + n + ";\n"
                "architecture rtl of unit" + n + " is\n"
                "  signal r, t : bit_vector(7 downto 0);\n"
                "  signal count : integer range 0 to 255;\n"
                "  constant mask : bit_vector(7 downto 0) := X\"0F\";\n"
                "begin\n"
                "  regs : process (clk, rst)\n"
                "    variable v : integer;\n"
                "  begin\n"
                "    if rst = '1' then\n"
                "      r <= (others => '0');\n"
                "      count <= 0;\n"
                "    elsif clk'event and clk = '1' then\n"
                "      case sel is\n"
                "        when \"00\" => r <= a and b;\n"
                "        when \"01\" => r <= a or (b xor mask);\n"
                "        when \"10\" => r <= not a;\n"
                "        when others => r <= r(6 downto 0) & r(7);\n"
                "      end case;\n"
                "      v := count;\n"
                "      for i in 0 to 7 loop\n"
                "        if a(i) = '1' then\n"
                "          v := v + 1;\n"
                "        end if;\n"
                "      end loop;\n"
                "      count <= v mod 256;\n"
                "    end if;\n"
                "  end process regs;\n"
                "  t <= r when sel(0) = '1' else a;\n"
                "  with sel select\n"
                "    z <= a(0) when \"00\",\n"
                "         b(0) when \"01\",\n"
                "         r(0) when others;\n"
                "  gen : for i in 0 to 7 generate\n"
                "    y(i) <= t(i) xor r(i);\n"
                "  end generate gen;\n"
                "  assert count < 256 report \"count out of range\" severity error;\n"
                "end rtl;\n";
        // Must equal the number of lines in one unit. Whole units are added until the target is
        // reached: for 50,000 lines that is 1,111 units, and 10 + 1,111 * 45 = 50,005 lines.
        lines += 45;
    }
    return text;
}

// Drops what the last pass left in the diagnostics, the compile globals and the front end, then
// lays the scope stack out again: depth 0, the stub standard package in slot 0, and one pushed
// scope for the text to come. Both the parse and the scan benchmarks call it once a pass.
void fresh_front_end()
{
    diagnostics_reset();
    compile_globals_reset();
    free_transcript();
    vhdl_front_end_reset();
    lex_init();
    scope_depth() = 0;
    scope_stack()[0] = vhdl_test::make_standard();
    scope_push();
}

// Counts newline characters, so a last line without one would not be counted; the generated text
// ends each line with one.
int count_lines(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

void BM_ParseGeneratedDesign(benchmark::State &state)
{
    std::string text = generated_design((int)state.range(0));
    long peak = 0;
    for (auto _ : state) {
        fresh_front_end();
        // Must come after the front end is set up and right before the parse, so that the peak
        // covers the parse and not the set-up.
        util_peak_memory_reset();
        // Keeps a value other than 0 if the parse is left by an exception, which the check after
        // the peak reading then reports.
        int result = -1;
        try {
            lex_push_text("gen.vhd", text.data(), text.size());
            result = vhdl_parse();
            lex_pop_file();
        } catch (const compile_exit_t &) {
            // An exception passes over lex_pop_file, so the open inputs are removed here.
            lex_pop_all();
        }
        // Read before anything else can allocate. Each pass overwrites it, so the counter shows
        // the last pass.
        peak = util_peak_memory();
        if (result != 0 || error_count != 0)
            state.SkipWithError("the generated design did not parse");
        benchmark::DoNotOptimize(result);
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = count_lines(text);
    // Bytes divided by 1024 * 1024. The resident size below is divided by 1024 only, as Linux
    // gives it in kilobytes, and it covers the whole process and not just the parse.
    state.counters["heap_peak_MB"] = peak / 1048576.0;
    state.counters["max_rss_MB"] = usage.ru_maxrss / 1024.0;
    // The total over all passes, from which the library works out bytes per second.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ParseGeneratedDesign)->Arg(50000)->Unit(benchmark::kMillisecond);

// Calls the scanner directly with no parser behind it, until a negative token marks the end. Each
// generated line holds a numbered name, a range, a bit string and a trailing comment.
void BM_ScanLongFile(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 100000; i++)
        text += "signal s" + std::to_string(i) + " : bit_vector(7 downto 0) := X\"A5\"; -- c\n";
    long tokens = 0;
    for (auto _ : state) {
        fresh_front_end();
        lex_push_text("long.vhd", text.data(), text.size());
        // Starts again in each pass, so the counter gives the tokens of one scan and not the sum
        // over all passes.
        tokens = 0;
        while (lex_next_token() >= 0)
            tokens++;
        lex_pop_all();
    }
    state.counters["tokens"] = (double)tokens;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ScanLongFile)->Unit(benchmark::kMillisecond);

// Puts the 3,000-character name between two short ones, so the scanner must also find its end and
// go on. The reset of the front end is timed along with the scan.
void BM_ScanLongIdentifier(benchmark::State &state)
{
    std::string text = "x " + std::string(3000, 'q') + " y";
    for (auto _ : state) {
        fresh_front_end();
        lex_push_text("id.vhd", text.data(), text.size());
        while (lex_next_token() >= 0) {
        }
        lex_pop_all();
    }
}
BENCHMARK(BM_ScanLongIdentifier)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
