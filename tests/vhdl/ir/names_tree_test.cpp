// Identifiers, symbol tables, scopes, token names, tree nodes and the
// literal builders.
#include "front_end_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "vhdl/ir/front_state.h"

using namespace vhdl_test;

namespace {

class Names : public FrontEnd {};

// Runs fn and returns what it wrote if it ended the compile: the text from "Internal error" on, or
// the whole transcript when the exit had another cause. An empty string means that fn returned
// normally. The parameter is a plain function pointer, so lambdas passed here cannot capture, and
// nodes they need are static.
std::string internal_error_of(void (*fn)())
{
    // Without this, a message left by an earlier call in the same test could be taken for the one
    // expected now.
    clear_transcript();
    try {
        fn();
    } catch (const compile_exit_t &) {
        std::string t = transcript_text();
        size_t p = t.find("Internal error");
        return p == std::string::npos ? t : t.substr(p);
    }
    return "";
}

} // namespace

TEST_F(Names, IdentifierComparisonAndNormalForm)
{
    // Ordinary identifiers ignore case, whereas extended identifiers between backslashes and
    // character literals are compared exactly.
    EXPECT_EQ(ident_compare("Count", "COUNT"), 0);
    EXPECT_NE(ident_compare("\\Count\\", "\\COUNT\\"), 0);
    EXPECT_EQ(ident_compare("\\Count\\", "\\Count\\"), 0);
    EXPECT_NE(ident_compare("'a'", "'A'"), 0);
    EXPECT_NE(ident_compare("abc", "abcd"), 0);
    EXPECT_EQ(ident_compare("\xe9T\xc9", "\xc9t\xe9"), 0); // Latin-1 letters fold too
    EXPECT_EQ(ident_compare_nocase("abc", "ABC"), 0);
    EXPECT_LT(ident_compare_nocase("abc", "abd"), 0);

    // Only text outside backslashes and quotes is folded: in A\B\C the B between the backslashes
    // keeps its case while A and C become small. Byte 0xd7 is the multiplication sign, which lies
    // among the Latin-1 capitals but has no case, so it stays.
    struct norm_t {
        const char *in, *out;
    } norms[] = {{"MyName", "myname"}, {"\\MyName\\", "\\MyName\\"}, {"'X'", "'X'"}, {"", ""},
                 {"A\\B\\C", "a\\B\\c"}, {"\xc0\xd7\xde", "\xe0\xd7\xfe"}};
    for (const norm_t &n : norms) {
        // The caller owns the returned string and must free it, even when normalizing changed
        // nothing.
        char *got = ident_normalize(n.in);
        EXPECT_STREQ(got, n.out) << n.in;
        free(got);
    }
    // 215 is the multiplication sign. 255 and 223 are small letters whose capitals are not in
    // Latin-1, so they must come back unchanged instead of being shifted by 32 to an unrelated
    // character.
    EXPECT_EQ(latin1_lower(215), 215);
    EXPECT_EQ(latin1_upper(255), 255);
    EXPECT_EQ(latin1_upper(223), 223);
    EXPECT_TRUE(is_letter_char(0xc0));
    EXPECT_FALSE(is_letter_char(0xd7));
    EXPECT_FALSE(is_letter_char(0xf7));
    EXPECT_FALSE(is_ascii_letter(0xc0));
}

TEST_F(Names, HashMatchesTheSignedFormula)
{
    // Reference: h = h * 997 + upper(c) in wrapping 32-bit arithmetic, |h| mod size.
    const char *names[] = {"a", "Count", "a_very_long_identifier_that_overflows_the_hash_many_times", "\xe9t\xe9"};
    for (const char *name : names) {
        // The running value is kept in 64 bits although each step wraps to a signed 32-bit number,
        // so that even -2147483648 can be negated. For "a" the single step gives 0 * 997 + 65 =
        // 65, and 65 mod 101 is bin 65.
        int64_t h = 0;
        for (const unsigned char *p = (const unsigned char *)name; *p; p++)
            h = (int32_t)(uint32_t)((uint32_t)h * 997u + (uint32_t)latin1_upper(*p));
        int64_t mag = h < 0 ? -h : h;
        EXPECT_EQ(ident_hash(name, 101), (int)(mag % 101)) << name;
        // Spellings that compare equal must fall into the same bin, or a lookup under the other
        // spelling would miss the entry. Hashing the capitals makes the result independent of the
        // case as written.
        char *normal = ident_normalize(name);
        EXPECT_EQ(ident_hash(name, 101), ident_hash(normal, 101));
        free(normal);
    }
}

TEST_F(Names, InternedNumbers)
{
    // Numbers start at 1 and are handed out once per name, whatever its case. "xyz" gets 2 because
    // "ABC" found the number of "abc" and used up none.
    EXPECT_EQ(intern_name("abc"), 1);
    EXPECT_EQ(intern_name("ABC"), 1);
    EXPECT_EQ(intern_name("xyz"), 2);
    EXPECT_EQ(intern_name("Abc"), 1);
}

TEST_F(Names, SymbolTables)
{
    vhdl_scope_t *scope = symbol_table_create();
    // A failed lookup with 0 must leave no trace, which the entry count confirms.
    EXPECT_EQ(symbol_lookup(scope, "clk", 0), nullptr);
    EXPECT_EQ(hash_table_count(scope->table), 0);
    vhdl_symbol_t *s = symbol_lookup(scope, "Clk", 1);
    // A created symbol starts out as undeclared; the caller gives it a kind, as the alias and the
    // constant below show. Its name keeps the spelling of the first lookup, and later spellings
    // find the same symbol.
    EXPECT_EQ(s->kind, KIND_UNDECLARED_SYMBOL);
    EXPECT_STREQ(s->name, "Clk");
    EXPECT_EQ(symbol_lookup(scope, "CLK", 0), s);
    EXPECT_EQ(symbol_lookup(scope, "clk", 1), s);
    EXPECT_EQ(symbol_lookup(scope, "\\Clk\\", 0), nullptr);

    // Discarding a table with an alias and an object frees what they own.
    vhdl_symbol_t *alias = symbol_lookup(scope, "al", 1);
    alias->kind = KIND_ALIAS;
    set_alias_tree(alias, node_new_undefined("x"));
    vhdl_symbol_t *obj = symbol_lookup(scope, "obj", 1);
    obj->kind = KIND_CONSTANT;
    set_object_value(obj, node_int_const(3, nullptr));
    // The cell comes from the program's own allocator because the table takes it over and releases
    // it on discard.
    attribute_cell_t *cell = zalloc_n<attribute_cell_t>(1);
    cell->value = node_int_const(1, nullptr);
    obj->attributes = cell;
    // This table is discarded by hand, whereas the one above is left to the registry.
    vhdl_scope_t *alone = symbol_table_new();
    symbol_lookup(alone, "x", 1);
    symbol_table_discard(alone);
    // The reserved-word table ("!" entries with empty payloads) goes with the registry.
    EXPECT_NE(symbol_lookup(front().reserved_word_scope, "!Constant", 0), nullptr);
    // The table holds two families of entries: a plain word maps to its token code, 317 being
    // ENTITY in the token names too, and a word with "!" in front maps to a symbol kind.
    EXPECT_EQ(symbol_lookup(front().reserved_word_scope, "entity", 0)->kind, 317);
    EXPECT_EQ(symbol_lookup(front().reserved_word_scope, "!Constant", 0)->kind, KIND_CONSTANT);
    symbol_table_registry_discard_all();
    EXPECT_EQ(symbol_table_registry(), nullptr);
    // The stack still points at tables that have just been freed. It is emptied and the depth set
    // to 0 so that TearDown does not reach them.
    scope_stack_clear();
    scope_depth() = 0;
}

// A symbol keeps its name as written and is filed under the normal form,
// whether the name is already in that form (its own key then) or not; a
// discard frees each once.
TEST_F(Names, SymbolsKeepTheirNameAndAreFiledUnderItsNormalForm)
{
    struct case_t {
        const char *name, *other_spelling;
    } cases[] = {
        {"clk", "CLK"}, {"Rst", "rST"}, {"\\Clk\\", "\\Clk\\"}, {"top/_7/xor_1/$xor", "TOP/_7/XOR_1/$Xor"},
        {"'A'", "'A'"}, {"\\a\\B", "\\a\\b"},
    };
    vhdl_scope_t *scope = symbol_table_new();
    std::vector<vhdl_symbol_t *> made;
    for (const case_t &c : cases) {
        vhdl_symbol_t *s = symbol_lookup(scope, c.name, 1);
        ASSERT_NE(s, nullptr) << c.name;
        made.push_back(s);
    }
    for (size_t i = 0; i < made.size(); i++) {
        const case_t &c = cases[i];
        EXPECT_STREQ(made[i]->name, c.name);
        EXPECT_EQ(symbol_lookup(scope, c.name, 0), made[i]) << c.name;
        EXPECT_EQ(symbol_lookup(scope, c.other_spelling, 0), made[i]) << c.other_spelling;
    }
    struct seen_t {
        int entries = 0, misfiled = 0;
    } seen;
    // The callback is a plain function pointer, so the counters travel through the untyped
    // argument. Each key is compared with the normal form of the symbol's written name, which is
    // computed anew and freed for every entry.
    symbol_table_foreach(
        scope,
        [](char *key, vhdl_symbol_t *s, void *arg) {
            seen_t *k = static_cast<seen_t *>(arg);
            k->entries++;
            char *normal = ident_normalize(s->name);
            k->misfiled += std::strcmp(normal, key) != 0;
            free(normal);
            return 0;
        },
        &seen);
    // Six names went in, and the lookups under other spellings must have added none.
    EXPECT_EQ(seen.entries, (int)made.size());
    EXPECT_EQ(seen.misfiled, 0);
    symbol_table_discard(scope);
}

// The table of elaboration's objects grows to hundreds of thousands of
// names, nearly all looked up before they are there: it finds each under
// either spelling after many growths, tells the missing ones, stays at
// about one entry a bin, and goes with the other registered tables.
TEST_F(Names, ElaborationTablesFindEveryNameAndStayShortBinned)
{
    vhdl_scope_t *scope = symbol_table_create_for_elaboration();
    const int count = 5000;
    std::vector<vhdl_symbol_t *> made;
    for (int i = 0; i < count; i++) {
        std::string name = std::to_string(i) + "/Add_Carry_5/xor_6/$xor_of";
        // Each name is looked up before it is added, so misses are tested at every size of the
        // table and not only at the end.
        ASSERT_EQ(symbol_lookup(scope, name.c_str(), 0), nullptr) << name;
        made.push_back(symbol_lookup(scope, name.c_str(), 1));
        ASSERT_NE(made.back(), nullptr);
    }
    // By now the table has grown to its full size. Finding the same pointers under capitals shows
    // that growing kept the symbols in place, and their names still have the mixed case.
    for (int i = 0; i < count; i++) {
        std::string upper = std::to_string(i) + "/ADD_CARRY_5/XOR_6/$XOR_OF";
        EXPECT_EQ(symbol_lookup(scope, upper.c_str(), 0), made[(size_t)i]) << upper;
        EXPECT_STREQ(made[(size_t)i]->name, (std::to_string(i) + "/Add_Carry_5/xor_6/$xor_of").c_str());
    }
    // The numbers run from 0 to 4999, so this name differs from those present only in its prefix.
    EXPECT_EQ(symbol_lookup(scope, "5000/add_carry_5/xor_6/$xor_of", 0), nullptr);
    EXPECT_EQ(scope->table->num_entries, count);
    // With 5000 entries this asks for at least 2500 bins; a table that stopped growing would fail
    // here although each lookup still succeeded.
    EXPECT_LE(scope->table->num_entries, 2 * scope->table->num_bins);
    symbol_table_registry_discard_all();
    EXPECT_EQ(symbol_table_registry(), nullptr);
}

TEST_F(Names, ScopeStackAndUseLists)
{
    ASSERT_EQ(scope_depth(), 1);
    vhdl_scope_t *visible = symbol_table_create();
    use_list_push(visible);
    EXPECT_EQ(context_use_list()->scope, visible); // depth 1: the context use list
    scope_push();
    EXPECT_EQ(scope_depth(), 2);
    // A pushed scope starts with an empty use list of its own; what was pushed at depth 1 stays in
    // the context list.
    EXPECT_EQ(current_scope()->use_list, nullptr);
    vhdl_scope_t *first = symbol_table_create(), *last = symbol_table_create();
    // use_list_push puts a scope at the front and use_list_append at the back, so the order is
    // first, last.
    use_list_push(first);
    use_list_append(last);
    EXPECT_EQ(current_scope()->use_list->scope, first);
    EXPECT_EQ(current_scope()->use_list->next->scope, last);
    // The pointer is kept because the scope can no longer be reached through the stack after the
    // pop.
    vhdl_scope_t *region = current_scope();
    scope_pop();
    EXPECT_EQ(scope_depth(), 1);
    EXPECT_EQ(region->check, SCOPE_ALIVE); // popping never frees

    // Past the fixed stack the compile ends with a numbered message, never
    // an overrun.
    std::string text = internal_error_of([] {
        // The stack already holds the scopes made by SetUp, so this many further pushes are sure
        // to pass its end. The exit is a numbered message, hence internal_error_of returns the
        // whole transcript.
        for (int i = 0; i < SCOPE_STACK_SIZE; i++)
            scope_push();
    });
    EXPECT_NE(text.find("# 420: Result of \"nesting depth\" exceeds maximum possible value."), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Internal error"), std::string::npos) << text;
    // The refused push must not leave the depth beyond the array, since later code indexes the
    // stack with it.
    EXPECT_LT(scope_depth(), SCOPE_STACK_SIZE);
}

TEST_F(Names, TokenNames)
{
    // Codes without a name, whether in a gap, too large or negative, all give "Undefined", while 0
    // has a text of its own. Different codes may share a name: 1022 and 298 are both "AND".
    struct name_t {
        int code;
        const char *name;
    } names[] = {{0, "??ZERO??"},   {1026, "Undefined"}, {99999, "Undefined"}, {-1, "Undefined"},
                 {2081, "Constant"}, {1016, "+"},        {262, "**"},         {2024, "low"},
                 {1022, "AND"},      {298, "AND"},       {317, "ENTITY"},     {374, "POSPONED"},
                 {265, ","},         {278, "!"},         {384, "["},          {282, "Identifier"},
                 {1047, "Declaration"}, {2095, "Subtype"}};
    for (const name_t &n : names)
        EXPECT_STREQ(token_name(n.code), n.name) << n.code;
    // The sizes are fixed here on purpose: adding or removing a table entry means changing the
    // number as well.
    EXPECT_EQ(kind_name_table_size, 192);
    EXPECT_EQ(delimiter_table_size, 26);
    EXPECT_EQ(attribute_name_table_size, 32);
    EXPECT_EQ(operator_function_table_size, 28);
    // Every code occurs once in the kind-name table.
    for (int i = 0; i < kind_name_table_size; i++)
        for (int j = i + 1; j < kind_name_table_size; j++)
            EXPECT_NE(kind_name_table[i].code, kind_name_table[j].code) << kind_name_table[i].name;
}

TEST_F(Names, NodeCopyAndDisposal)
{
    // Copy keeps every tree, list and text of its own; disposal frees it.
    vhdl_node_t *sum = node_new_binary(node_new_undefined("a"), TOK_PLUS, node_int_const(2, nullptr));
    set_binary_candidates(sum, type_list_new(type_universal_integer(), nullptr));
    // Appending returns the head, so list and sum are the same node and b hangs on its link. The
    // next field is a second chain, and a copy has to follow both.
    vhdl_node_t *list = node_append(sum, node_new_undefined("b"));
    list->next = node_new_undefined("n");
    vhdl_node_t *copy = node_dup(list);
    ASSERT_NE(copy, list);
    EXPECT_EQ(copy->kind, TOK_PLUS);
    EXPECT_NE(binary_left(copy), binary_left(list));
    EXPECT_STREQ(name_text(binary_left(copy)), "a");
    // The pointers are compared, not the letters: a text shared with the original would be freed
    // twice when both trees are disposed of.
    EXPECT_NE(name_text(binary_left(copy)), name_text(binary_left(list)));
    EXPECT_NE(binary_candidates(copy), binary_candidates(list));
    // The cells of the candidate list are copied but the type they refer to is not; types are
    // shared symbols.
    EXPECT_EQ(binary_candidates(copy)->item, type_universal_integer());
    ASSERT_NE(copy->link, nullptr);
    EXPECT_STREQ(node_name(copy->link), "b");
    ASSERT_NE(copy->next, nullptr);
    EXPECT_STREQ(node_name(copy->next), "n");
    // Each candidate list is freed by the test and its slot cleared before the node goes, so no
    // node is disposed of with a pointer to a freed list.
    type_list_free(binary_candidates(copy));
    set_binary_candidates(copy, nullptr);
    node_dispose(copy);
    type_list_free(binary_candidates(list));
    set_binary_candidates(list, nullptr);
    node_dispose(list);

    // A disposed node is recognised: twice disposed, or copied after.
    static vhdl_node_t *dead;
    // No other node is created between the disposal and the two checks. Disposed nodes return to a
    // pool, and a new node could take this one's place and no longer look dead.
    dead = node_new_undefined("x");
    node_dispose(dead);
    EXPECT_NE(internal_error_of([] { node_dispose(dead); }).find("Dispose of Free'd node"), std::string::npos);
    EXPECT_NE(internal_error_of([] { node_dup(dead); }).find("Dup of Free'd node"), std::string::npos);
    // Neither 1073 nor the comma token is a kind that node_create can build, and it must say so
    // instead of returning a node without a layout.
    EXPECT_NE(internal_error_of([] { node_create(1073, "f", 1); }).find("Unknown type in node_create"),
              std::string::npos);
    EXPECT_NE(internal_error_of([] { node_create(TOK_COMMA, "f", 1); }).find("Unknown type in node_create"),
              std::string::npos);
    // The message gives the expected kind as its number and the found one by name and number, here
    // 1001 against Range (1027).
    EXPECT_NE(internal_error_of([] {
                  vhdl_node_t *r = node_create(KIND_RANGE, "f.vhd", 3);
                  node_expect_kind(r, KIND_STATE);
              }).find("Illegal node expected 1001 found Range (1027)"),
              std::string::npos);
    // A constant does not count as a leaf that may be replaced; the state node of a condition
    // variable does, as a later test shows.
    EXPECT_NE(internal_error_of([] {
                  vhdl_node_t *c = node_int_const(1, nullptr);
                  node_replace_leaf(c, c);
              }).find("attempt to replace non-leaf"),
              std::string::npos);
}

TEST_F(Names, MessagesPointAtTheNodesFileAndLine)
{
    // The location a message gets is the node's own file and line, read
    // through the node's record; a node without a file still names its line,
    // and no node is a message without a location.
    static vhdl_node_t *at;
    at = node_create(KIND_RANGE, "dir/unit.vhd", 4711);
    source_location_t l = vhdl_location(at);
    EXPECT_STREQ(l.file, "dir/unit.vhd");
    EXPECT_EQ(l.line, 4711);
    // A missing file name reads as an empty string, while a missing node gives a null file. The
    // messages below depend on the difference: the first still prints its line number, the second
    // prints no location.
    vhdl_node_t *nameless = node_create(KIND_RANGE, nullptr, 12);
    l = vhdl_location(nameless);
    EXPECT_STREQ(l.file, "");
    EXPECT_EQ(l.line, 12);
    EXPECT_EQ(vhdl_location(nullptr).file, nullptr);

    clear_transcript();
    vhdl_error_s(13, "2", at);
    // This call goes through the general reporting function and must produce the same wording and
    // location format as the front end's own vhdl_error_s.
    report_numbered_error_s(0, 13, "3", nameless);
    vhdl_error_s(13, "4", nullptr);
    EXPECT_EQ(transcript_text(), "\ndir/unit.vhd line 4711 # 013: Illegal binary value '2' in bit string.\n"
                                 " line 12 # 013: Illegal binary value '3' in bit string.\n"
                                 "# 013: Illegal binary value '4' in bit string.\n");
    clear_transcript();
    // An internal error ends the compile by an exception, which is swallowed here because only the
    // text matters. It writes the place as file(line), unlike the numbered messages.
    try {
        vhdl_internal("lost", at);
    } catch (const compile_exit_t &) {
    }
    EXPECT_NE(transcript_text().find("dir/unit.vhd(4711) Internal error : lost\n"), std::string::npos);
    node_dispose(nameless);
    node_dispose(at);
}

TEST_F(Names, AliasCopiesAndFixedPositions)
{
    vhdl_scope_t *scope = symbol_table_create();
    vhdl_symbol_t *target = symbol_lookup(scope, "t", 1);
    target->kind = KIND_SIGNAL;
    vhdl_symbol_t *alias = symbol_lookup(scope, "al", 1);
    alias->kind = KIND_ALIAS;
    // The aliased tree and the node that uses the alias get different positions, so that the copy
    // reveals which of the two it came from.
    vhdl_node_t *aliased = node_create(KIND_STATE, "decl.vhd", 4);
    set_state_symbol(aliased, target);
    set_alias_tree(alias, aliased);
    set_alias_type(alias, std_type_bit());
    vhdl_node_t *use = node_create(KIND_ALIAS, "use.vhd", 9);
    set_alias_node_symbol(use, alias);
    // Copying a use of an alias yields a copy of the tree behind it: the kind is that of the
    // target's node, the position is decl.vhd, and the alias's own type is recorded in the new
    // node.
    vhdl_node_t *copy = node_dup(use);
    ASSERT_EQ(copy->kind, KIND_STATE);
    EXPECT_EQ(state_symbol(copy), target);
    EXPECT_EQ(state_alias_type(copy), std_type_bit());
    EXPECT_STREQ(node_file(copy), "decl.vhd");
    // Only the copy is disposed of; the original tree still belongs to the alias symbol.
    node_dispose(copy);

    // While this switch is on, node_dup gives each node it copies the fixed file and line instead
    // of its own. The file is stored as a number, so the name has to be registered first.
    front().node_fixed_position = 1;
    front().node_fixed_file_id = node_file_number("fixed.vhd");
    front().node_fixed_line = 77;
    vhdl_node_t *tree = node_new_binary(node_create(KIND_UNDEFINED, "a.vhd", 1), TOK_PLUS,
                                        node_create(KIND_UNDEFINED, "b.vhd", 2));
    vhdl_node_t *fixed = node_dup(tree);
    front().node_fixed_position = 0;
    EXPECT_STREQ(node_file(fixed), "fixed.vhd");
    EXPECT_EQ(binary_right(fixed)->line, 77);
    // A copy made with the switch off shows that the original tree kept its positions.
    vhdl_node_t *plain = node_dup(tree);
    EXPECT_STREQ(node_file(binary_left(plain)), "a.vhd");
    EXPECT_EQ(binary_right(plain)->line, 2);
    node_dispose(fixed);
    node_dispose(plain);
    node_dispose(tree);
    node_dispose(use);
}

TEST_F(Names, ConditionVariablesAndLeaves)
{
    // The counter starts at 0 with each fresh front end, so the names are predictable, and each
    // variable has type boolean.
    vhdl_node_t *c0 = new_cond_variable(nullptr);
    vhdl_node_t *c1 = new_cond_variable(nullptr);
    EXPECT_STREQ(state_symbol(c0)->name, "$$COND0");
    EXPECT_STREQ(state_symbol(c1)->name, "$$COND1");
    EXPECT_EQ(state_symbol(c0)->kind, KIND_VARIABLE);
    EXPECT_EQ(object_type(state_symbol(c0)), std_type_boolean());

    // The leaf is overwritten in place, so pointers to c1 stay valid. Its old successor 9 goes
    // behind the whole inserted chain, giving 5, 6, 9.
    vhdl_node_t *value = node_int_const(5, nullptr);
    value->next = node_int_const(6, nullptr);
    c1->next = node_int_const(9, nullptr);
    node_replace_leaf(c1, value);
    EXPECT_EQ(c1->kind, KIND_CONSTANT_NODE);
    EXPECT_EQ(const_node_bits(c1), 5);
    ASSERT_NE(c1->next, nullptr);
    EXPECT_EQ(const_node_bits(c1->next), 6);
    ASSERT_NE(c1->next->next, nullptr);
    EXPECT_EQ(const_node_bits(c1->next->next), 9);
    node_dispose(c0);
    node_dispose(c1);
    // The value was copied into the leaf, not moved, so it is still owned here and needs its own
    // disposal.
    node_dispose(value);

    vhdl_node_t *rev = node_int_const(1, nullptr);
    rev->next = node_int_const(2, nullptr);
    rev->next->next = node_int_const(3, nullptr);
    // The reversal works along next, not link: 1, 2, 3 becomes 3, 2, 1, and the result is the new
    // head.
    rev = node_list_reverse(rev);
    EXPECT_EQ(const_node_bits(rev), 3);
    EXPECT_EQ(const_node_bits(rev->next->next), 1);
    node_dispose(rev);
}

TEST_F(Names, LiteralNodes)
{
    // Status 0 means an exact value, 1 one clipped to 2147483647, 2 one clipped to -2147483647,
    // and 3 a real with a fraction, so 2.5 gives 2. The lower limit mirrors the upper one, which
    // is why even -2147483648 is clipped. 1e400 is beyond the range of a double and must still end
    // as 1.
    struct number_t {
        const char *text, *kind;
        long value;
        int status;
    } numbers[] = {{"2147483648", "int", 2147483647, 1}, {"2147483647", "int", 2147483647, 0},
                   {"-2147483648", "int", -2147483647, 2}, {"12", "int", 12, 0},
                   {"2.5", "real", 2, 3},                {"3.0", "real", 3, 0},
                   {"1.0E10", "real", 2147483647, 1},    {"9223372036854775807", "int", 2147483647, 1},
                   {"1e400", "real", 2147483647, 1}};
    for (const number_t &n : numbers) {
        vhdl_node_t *c = literal_node(n.text, "10", n.kind);
        EXPECT_EQ(c->kind, KIND_CONSTANT_NODE);
        EXPECT_EQ(const_node_bits(c), n.value) << n.text;
        EXPECT_EQ(const_node_status(c), n.status) << n.text;
        EXPECT_EQ(const_node_high(c), 31);
        EXPECT_EQ(const_node_type(c), strcmp(n.kind, "int") == 0 ? type_universal_integer() : type_universal_real());
        node_dispose(c);
    }

    // Joins the names of the elements in list order, so one comparison checks their number, order
    // and values.
    auto elements = [](vhdl_node_t *agg) {
        std::string bits;
        for (vhdl_node_t *e = aggregate_associations(agg); e; e = e->link)
            bits += node_name(assoc_actual(e));
        return bits;
    };
    // One hexadecimal digit expands to four elements, A being 1010, and one octal digit to three.
    // The source mark is 2 for a bit string and 1 for a character string.
    vhdl_node_t *x = literal_node("A", "16", "bit_vector");
    EXPECT_EQ(x->kind, KIND_AGGREGATE);
    EXPECT_EQ(aggregate_source(x), 2);
    EXPECT_EQ(elements(x), "'1''0''1''0'");
    // The bit-string candidates skip character: only bit has a '0' left.
    ASSERT_EQ(type_list_length(unary_types(x)), 1);
    vhdl_symbol_t *array = unary_types(x)->item;
    EXPECT_EQ(type_class_code(array), CLASS_ARRAY);
    EXPECT_EQ(type_element(array), std_type_bit());
    EXPECT_EQ(type_base(array), type_array_agg());
    EXPECT_EQ(type_right(type_index_subtype(array)), 3); // 0 to 3
    node_dispose(x);
    vhdl_node_t *o = literal_node("7", "8", "bit_vector");
    EXPECT_EQ(elements(o), "'1''1''1'");
    node_dispose(o);
    // The candidates do not depend on the letters: bit has neither 'a' nor 'b', yet it is still
    // offered as an element type.
    vhdl_node_t *s = literal_node("ab", "string", "string");
    EXPECT_EQ(aggregate_source(s), 1);
    EXPECT_EQ(type_list_length(unary_types(s)), 2); // bit and character have '0'
    node_dispose(s);
    vhdl_node_t *empty = literal_node("", "string", "string");
    ASSERT_NE(aggregate_associations(empty), nullptr);
    EXPECT_EQ(aggregate_associations(empty)->link, nullptr);
    EXPECT_STREQ(node_name(assoc_actual(aggregate_associations(empty))), "NUL");
    vhdl_symbol_t *empty_type = unary_types(empty)->item;
    EXPECT_EQ(type_right(type_index_subtype(empty_type)), -1); // high index -1
    node_dispose(empty);

    // The signed form counts a negative value as a full 32-bit word, and 0 still needs one bit.
    // The step from 255 to 256 is the one from 8 bits to 9.
    EXPECT_EQ(bits_needed(0), 1);
    EXPECT_EQ(bits_needed(1), 1);
    EXPECT_EQ(bits_needed(2), 2);
    EXPECT_EQ(bits_needed(255), 8);
    EXPECT_EQ(bits_needed(256), 9);
    EXPECT_EQ(bits_needed(-1), 32);
    EXPECT_EQ(bits_needed(2147483647L), 31);
    EXPECT_EQ(bits_needed(2147483648L), 32);
    EXPECT_EQ(bits_needed_u(1UL << 30), 31);
    // The fewest bits (at least one) that hold an unsigned value, capped at 32.
    const struct {
        unsigned long value;
        int bits;
    } unsigned_widths[] = {{0, 1},           {1, 1},           {2, 2},           {3, 2},
                           {4, 3},           {7, 3},           {8, 4},           {65535, 16},
                           {65536, 17},      {(1UL << 31) - 1, 31}, {1UL << 31, 32}, {(1UL << 32) - 1, 32},
                           {1UL << 40, 32}};
    // The cases lie on both sides of powers of two, where an error by one would show: 7 fits 3
    // bits and 8 needs 4. The last one needs more than 32 bits and must come back as 32.
    for (const auto &w : unsigned_widths)
        EXPECT_EQ(bits_needed_u(w.value), w.bits) << w.value;

    // "**" without an exponent is its base.
    vhdl_node_t *base = node_int_const(2, nullptr);
    EXPECT_EQ(node_new_binary(base, TOK_POWER, nullptr), base);
    node_dispose(base);
}

TEST_F(Names, PhysicalLiterals)
{
    vhdl_node_t *five = literal_node("5", "10", "int");
    // A physical literal becomes a product of number and unit, with the number's type changed from
    // universal integer to time. The number belongs to the product from here on, so disposing of t
    // is enough.
    vhdl_node_t *t = physical_literal(five, node_from_name("ns"));
    ASSERT_EQ(t->kind, TOK_STAR);
    EXPECT_EQ(const_node_type(binary_left(t)), lookup_name("time"));
    node_dispose(t);
    // With a name that is not a unit, the number comes back alone after one error, so the caller
    // still has a node to go on with.
    vhdl_node_t *n = physical_literal(literal_node("5", "10", "int"), node_from_name("x"));
    EXPECT_EQ(n->kind, KIND_CONSTANT_NODE);
    EXPECT_EQ(error_count, 1);
    EXPECT_NE(transcript_text().find("'x' is not a Physical Unit."), std::string::npos);
    node_dispose(n);
}
