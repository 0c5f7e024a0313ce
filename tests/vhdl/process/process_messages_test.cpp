// Processes and concurrent statements through the built program: each
// message at its line, and the usual ways of writing clocked processes,
// state machines and concurrent assignments analysed without error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Runs the built program on small VHDL sources and checks its exit status and printed messages.
// For the error cases, design() wraps a fragment in a fixed entity and architecture, analyse()
// writes the text to a temporary directory and runs the program there, and the test searches the
// output for each message at its line. The expected line numbers therefore depend on the exact
// layout that design() produces. Complete sources, used for entity statements and for legal
// styles, go straight to analyse().
struct message_case_t {
    const char *name;
    const char *body; // architecture statements (declarations before "begin" when split by "|")
    // The text between the file name and the colon of each message, in the order of output. The
    // list must be complete, because the error total is checked too.
    std::vector<const char *> messages;
};

const char *const head = "entity e is\n  port (clk, a : in bit; o : out bit);\nend e;\narchitecture r of e is\n";

// Lines: 1-4 the head, then the declarations, "begin", the statements.
std::string design(const char *body)
{
    std::string b = body;
    // Only the first bar splits the body, so statements that use a bar in a choice need a leading
    // one. Without a bar the whole body is statements; with a bar in front the declarations are
    // empty.
    size_t bar = b.find('|');
    std::string declarations = bar == std::string::npos ? "" : b.substr(0, bar);
    std::string statements = bar == std::string::npos ? b : b.substr(bar + 1);
    return std::string(head) + declarations + "begin\n" + statements + "end r;\n";
}

const std::vector<message_case_t> cases = {
    {"sensitivity list and a wait",
     "  signal s : bit;\n|  process (clk)\n  begin\n    wait until clk = '1';\n    s <= a;\n  end process;\n",
     {"line 9 # 140"}},
    {"wait as the second statement",
     "  signal s : bit;\n|  process\n  begin\n    s <= a;\n    wait until clk = '1';\n  end process;\n",
     {"line 10 # 500"}},
    {"two waits", "  signal s : bit;\n|  process\n  begin\n    wait until clk = '1';\n    s <= a;\n"
                  "    wait until clk = '0';\n  end process;\n",
     {"line 11 # 501"}},
    {"misplaced wait inside an if, then another",
     "  signal s : bit;\n|  process\n  begin\n    if a = '1' then\n      wait on a;\n    end if;\n"
     "    wait on clk;\n  end process;\n",
     {"line 10 # 500", "line 12 # 501"}},
    {"end label of an unlabelled process", "|  process\n  begin\n    wait;\n  end process foo;\n",
     {"line 9 # 134"}},
    {"end label different from the label", "|  p : process\n  begin\n    wait;\n  end process q;\n",
     {"line 9 # 134"}},
    {"sensitivity list naming a constant", "  constant k : bit := '0';\n|  process (clk, k)\n  begin\n"
                                           "  end process;\n",
     {"line 7 # 101"}},
    {"sensitivity list naming an alias of a constant",
     "  constant k : bit_vector(1 downto 0) := \"01\";\n  alias ka : bit_vector(0 to 1) is k;\n"
     "|  process (ka)\n  begin\n  end process;\n",
     {"line 8 # 101"}},
    {"exit outside a loop", "|  process\n  begin\n    wait on clk;\n    exit;\n  end process;\n",
     {"line 9 # 135"}},
    {"return in a process", "|  process\n  begin\n    wait on clk;\n    return;\n  end process;\n",
     {"line 9 # 138"}},
    {"null waveform in a concurrent assignment",
     "  signal s : bit;\n|  s <= null when a = '1' else a;\n", {"line 7 # 141"}},
    {"guarded assignment without a guard", "  signal s : bit;\n|  s <= guarded a;\n", {"line 7 # 142"}},
    {"guard that is a constant", "  signal s : bit;\n  constant guard : boolean := true;\n|  s <= guarded a;\n",
     {"line 8 # 143"}},
    {"guard that is a bit", "  signal s : bit;\n  signal guard : bit;\n|  s <= guarded a;\n",
     {"line 8 # 144"}},
    {"unguarded assignment to a register", "  signal s : bit register;\n|  s <= a;\n", {"line 7 # 145"}},
    {"call of a signal", "  signal s : bit;\n|  s;\n", {"line 7 # 146"}},
    {"call of an undeclared procedure", "|  nothing(a);\n", {"line 6 # 203"}},
    {"concurrent assignment to an in port", "|  a <= '1';\n", {"line 6 # 180"}},
    {"selected assignment to a constant",
     "  constant k : bit := '0';\n|  with a select\n    k <= '1' when '0',\n         '0' when others;\n",
     {"line 8 # 185"}},
};

std::string analyse(const temp_dir_t &dir, const std::string &text, run_result_t &r)
{
    // The program runs inside the directory and gets the bare file name, so messages start with
    // t.vhd and not with a path that differs from run to run.
    write_file(dir.file("t.vhd"), text);
    r = run_tvvhdl({"-f", "testa", "-a", "t.vhd"}, dir.path);
    return r.all();
}

} // namespace

TEST(ProcessMessages, EachAtItsLineAndCounted)
{
    for (const message_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir_t dir;
        // A counted error after the case shows that analysis went on.
        std::string text = design(c.body) + "entity trailer is\nend trailer_mismatch;\n";
        // The text ends in a newline, so the number of newlines is the number of the last line,
        // where the mismatched end name stands. For the first case that is 14.
        int trailer_line = 0;
        for (char ch : text)
            trailer_line += ch == '\n';
        run_result_t r;
        std::string out = analyse(dir, text, r);
        EXPECT_EQ(r.status, 1) << out;
        // Each search starts where the previous message was found, which checks the order as well.
        // After a miss the position stays, so the remaining messages are still looked for.
        size_t at = 0;
        for (const char *m : c.messages) {
            // The colon closes the number, so that # 14 could not pass for # 140.
            size_t p = out.find(std::string("t.vhd ") + m + ":", at);
            EXPECT_NE(p, std::string::npos) << m << "\n" << out;
            if (p != std::string::npos)
                at = p;
        }
        EXPECT_NE(out.find("t.vhd line " + std::to_string(trailer_line) + " # 116:"), std::string::npos)
            << "analysis stopped\n" << out;
        // One more than the listed messages, for the trailer. An unexpected extra error changes
        // the total and fails here, even when all the expected ones were found.
        EXPECT_NE(out.find(std::to_string(c.messages.size() + 1) + " Error"), std::string::npos)
            << "other messages than the expected ones\n" << out;
    }
}

TEST(ProcessMessages, PassiveEntityStatements)
{
    temp_dir_t dir;
    run_result_t r;
    std::string out = analyse(dir,
                              "entity e is\n  port (a : in bit; o : out bit);\nbegin\n"
                              "  check : process (a)\n  begin\n    assert a = '1' report \"low\";\n  end process;\n"
                              "  process (a)\n  begin\n    o <= a;\n  end process;\nend e;\n",
                              r);
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_NE(out.find("t.vhd line 10 # 139:"), std::string::npos) << out;
    EXPECT_NE(out.find("1 Error"), std::string::npos) << out;
}

TEST(ProcessMessages, CommonStylesAnalyseWithoutError)
{
    // Whole sources with entities of their own, so design() and its line numbering play no part.
    const char *const legal[] = {
        // Clocked processes: rising_edge with a sensitivity list, 'event,
        // wait until, asynchronous reset, a loop that starts with a wait.
        "library ieee;\nuse ieee.std_logic_1164.all;\n"
        "entity regs is\n  port (clk, rst, d : in std_logic; q1, q2, q3, q4 : out std_logic);\nend regs;\n"
        "architecture rtl of regs is\nbegin\n"
        "  p1 : process (clk)\n  begin\n    if rising_edge(clk) then\n      q1 <= d;\n    end if;\n"
        "  end process p1;\n"
        "  p2 : process (clk, rst)\n  begin\n    if rst = '1' then\n      q2 <= '0';\n"
        "    elsif clk'event and clk = '1' then\n      q2 <= d;\n    end if;\n  end process p2;\n"
        "  process\n  begin\n    wait until clk'event and clk = '1';\n    q3 <= d;\n  end process;\n"
        "  process\n  begin\n    loop\n      wait until rising_edge(clk);\n      q4 <= not d;\n    end loop;\n"
        "  end process;\nend rtl;\n",
        // State machines on enumerations with and without an encoding.
        "entity fsm is\n  port (clk, go : in bit; busy, done : out bit);\nend fsm;\n"
        "architecture rtl of fsm is\n  type state_t is (idle, run, finish);\n"
        "  type coded_t is (c0, c1, c2, c3);\n  attribute enum_encoding : string;\n"
        "  attribute enum_encoding of coded_t : type is \"00 01 11 10\";\n"
        "  type hot_t is (h0, h1, h2);\n  attribute enum_encoding of hot_t : type is \"one hot\";\n"
        "  signal state, next_state : state_t;\n  signal coded : coded_t;\n  signal hot : hot_t;\nbegin\n"
        "  reg : process (clk)\n  begin\n    if clk'event and clk = '1' then\n      state <= next_state;\n"
        "    end if;\n  end process;\n"
        "  comb : process (state, go)\n  begin\n    next_state <= state;\n    busy <= '0';\n"
        "    case state is\n      when idle =>\n        if go = '1' then\n          next_state <= run;\n"
        "        end if;\n      when run =>\n        busy <= '1';\n        next_state <= finish;\n"
        "      when finish =>\n        next_state <= idle;\n    end case;\n  end process;\n"
        "  coder : process\n  begin\n    wait until clk = '1';\n    case coded is\n"
        "      when c0 => coded <= c1;\n      when c1 => coded <= c2;\n      when c2 => coded <= c3;\n"
        "      when c3 => coded <= c0;\n    end case;\n    if hot = h2 then\n      hot <= h0;\n"
        "    else\n      hot <= hot_t'succ(hot);\n    end if;\n  end process;\n"
        "  done <= '1' when state = finish else '0';\nend rtl;\n",
        // Concurrent, conditional, selected, guarded and labelled
        // assignments, a concurrent call and a concurrent assertion.
        "entity conc is\n  port (a, b : in bit; sel : in bit_vector(1 downto 0); y, z, w, v : out bit);\n"
        "end conc;\narchitecture rtl of conc is\n  signal t : bit;\n"
        "  procedure drive (signal x : out bit; i : in bit) is\n  begin\n    x <= i;\n  end drive;\nbegin\n"
        "  y <= a and b;\n  lbl : z <= a when sel = \"00\" else\n       b when sel = \"01\" else\n       '0';\n"
        "  with sel select\n    w <= a when \"00\",\n         b when \"01\" | \"10\",\n         '1' when others;\n"
        "  blk : block (a = '1')\n  begin\n    t <= guarded b;\n  end block;\n"
        "  drive(v, t);\n  assert a = b or sel /= \"11\" report \"mismatch\" severity warning;\nend rtl;\n",
    };
    for (const char *text : legal) {
        SCOPED_TRACE(text);
        temp_dir_t dir;
        run_result_t r;
        std::string out = analyse(dir, text, r);
        // Both the status and the closing summary are checked, so a run that ends quietly without
        // finishing the analysis does not pass.
        EXPECT_EQ(r.status, 0) << out;
        EXPECT_NE(out.find("t.vhd analyze : no errors."), std::string::npos) << out;
    }
}
