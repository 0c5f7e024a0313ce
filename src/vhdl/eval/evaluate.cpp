// Bit-level evaluation: every vector becomes a chain of single bits, least
// significant first; operators over constants are folded exactly; logic is
// simplified bit by bit; comparisons, shifts, rotations, extensions,
// concatenations and selections become bit lists; runs of constant bits are
// packed back into 32-bit constants.
#include "vhdl/eval/evaluate.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vhdl/sema/predicates.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/sema/semantics.h"
#include "vhdl/sema/typecheck.h"
#include "vhdl/eval/widths.h"

// The hook that maps a STATE's version cell to the node defining it. While it is null,
// version_value answers null for every STATE, so no reference is looked through, even in process
// mode.
vhdl_node_t *(*eval_version_definition)(void *version);

namespace {

// The largest integer; its negation serves as the smallest. clip_result therefore turns
// -2147483648 into -2147483647 with message 421.
const long long max_int = 2147483647LL;

// ---------------------------------------------------------------------------
// Small accessors
// ---------------------------------------------------------------------------

int const_flag(const vhdl_node_t *n) { return const_node_mark(n); }
void set_const_flag(vhdl_node_t *n, int flag) { set_const_node_mark(n, flag); }
// The value is the low 32 bits of the word. const_bits reads them unsigned for masks and shifts,
// const_int reads the same bits signed for arithmetic, so 0xffffffff is also -1.
uint32_t const_bits(const vhdl_node_t *n) { return (uint32_t)(uintptr_t)const_node_bits(n); }
int32_t const_int(const vhdl_node_t *n) { return (int32_t)const_bits(n); }
// The value is sign-extended into the wider word, so a stored 0xffffffff becomes the word -1.
void set_const_value(vhdl_node_t *n, uint32_t v) { set_const_node_bits(n, (intptr_t)(int32_t)v); }
// The index of the highest bit, so the width is one more. The clamp to 0..31 keeps the shifts in
// mask_of and bits_value in range; a negative high reads as one bit.
int const_high(const vhdl_node_t *n)
{
    long h = (long)const_node_high(n);
    return h < 0 ? 0 : h > 31 ? 31 : (int)h;
}

bool is_const(const vhdl_node_t *n) { return n && n->kind == KIND_CONSTANT_NODE; }
// A plain constant: no flag and no next node.
bool is_plain_const(const vhdl_node_t *n) { return is_const(n) && const_flag(n) == 0 && !n->next; }
// Like is_plain_const but without the test of next, for constants that stand inside a chain. A
// metalogic or don't care constant carries a flag and fails both tests.
bool is_plain_element(const vhdl_node_t *n) { return is_const(n) && const_flag(n) == 0; }
bool is_plain_bit(const vhdl_node_t *n, uint32_t v)
{
    return is_plain_element(n) && const_high(n) == 0 && (const_bits(n) & 1) == v;
}
bool is_plain_bit(const vhdl_node_t *n) { return is_plain_element(n) && const_high(n) == 0; }

// Ones from bit 0 up to high: high 3 gives 0xf. High 31 is handled apart because shifting a 32-bit
// one by 32 places is undefined.
uint32_t mask_of(int high) { return high >= 31 ? 0xffffffffu : ((1u << (high + 1)) - 1); }

// A tree taken out of a node's word, which is left empty.
vhdl_node_t *take(vhdl_node_t *&slot)
{
    vhdl_node_t *t = slot;
    slot = nullptr;
    return t;
}

// Disposes a node whose trees have been taken, without its chains.
void free_shell(vhdl_node_t *n)
{
    if (!n)
        return;
    // Both chains are cut first, so that disposing the node leaves its neighbours alone. Operands
    // must have been taken out of their words before this call, and a caller that needs next or
    // link has to save it.
    n->next = nullptr;
    n->link = nullptr;
    node_dispose(n);
}

// A one-bit constant of type bit, placed at the source position of the node given. Bits of v above
// the lowest are dropped.
vhdl_node_t *new_bit(uint32_t v, const vhdl_node_t *at)
{
    vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, at);
    set_const_node_type(c, std_type_bit());
    set_const_node_bits(c, v & 1);
    set_const_node_high(c, 0);
    return c;
}

vhdl_node_t *new_binary(int kind, vhdl_node_t *w1, vhdl_node_t *w2, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(kind, at);
    set_binary_left(n, w1);
    set_binary_right(n, w2);
    return n;
}

vhdl_node_t *new_unary(int kind, vhdl_node_t *operand, const vhdl_node_t *at)
{
    vhdl_node_t *n = node_new_at(kind, at);
    set_unary_operand(n, operand);
    return n;
}

// Relinks detached nodes through next, index 0 first, which is the least significant bit. Null
// entries are skipped, so a caller may null a slot it has given away; an empty vector gives null.
vhdl_node_t *chain_bits(const std::vector<vhdl_node_t *> &bits)
{
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *b : bits)
        if (b)
            node_chain_append(head, tail, b);
    return head;
}

// Disposes the entries from index from upward and nulls them, so that a vector still in scope
// holds no dangling pointer. Entries below from are left to the caller.
void dispose_all(std::vector<vhdl_node_t *> &bits, size_t from = 0)
{
    for (size_t i = from; i < bits.size(); i++) {
        node_dispose(bits[i]);
        bits[i] = nullptr;
    }
}

vhdl_node_t *chain_end(vhdl_node_t *n)
{
    while (n && n->next)
        n = n->next;
    return n;
}

// Joins two chains without copying. It walks the first to its end, so the cost is the length of
// list; when list is null, more is the result.
vhdl_node_t *append_next(vhdl_node_t *list, vhdl_node_t *more)
{
    if (!list)
        return more;
    chain_end(list)->next = more;
    return list;
}

bool is_static_value(const vhdl_node_t *n) { return n && n->kind == KIND_STATIC_VALUE; }

// The defining value of a versioned STATE in process mode, or null.
vhdl_node_t *version_value(const vhdl_node_t *n)
{
    // Versions are looked up only in process mode, only once the hook is set, and only for a STATE
    // that has a version cell. In other cases the caller has to treat the bit as unknown.
    if (!front().eval_process_mode || !eval_version_definition || !n || n->kind != KIND_STATE || !state_version_cell(n))
        return nullptr;
    vhdl_node_t *def = eval_version_definition(state_version_cell(n));
    // A register assignment is not looked through: its value is not taken as the present value of
    // the reference.
    if (!def || def->kind == KIND_REGISTER_ASSIGNMENT)
        return nullptr;
    // For an assignment the value is its right side, otherwise the definition itself. The node
    // returned still belongs to the definition, so callers read or copy it and must not dispose
    // it.
    return def->kind == TOK_ASSIGN ? assign_value(def) : def;
}

bool is_state_bit(const vhdl_node_t *n) { return n && n->kind == KIND_STATE; }

// True when b is s, or a node of kind k with s as an operand.
bool contains_bit(const vhdl_node_t *b, const vhdl_node_t *s, int k)
{
    if (node_same_bit(b, s))
        return true;
    // k 0 switches the operand test off, which leaves plain bit identity. XOR and XNOR need that,
    // since s XOR (s AND t) is not a constant.
    if (k && b && b->kind == k)
        return node_same_bit(binary_left(b), s) || node_same_bit(binary_right(b), s);
    return false;
}

// Looks for a bit and its complement in one direction. First a is NOT s, and b is s, has s as an
// operand of kind k, or is defined by such a node; then a is a bare bit whose complement appears
// in the definition of b. With k AND, NOT s against s AND t is a hit, and the AND of the two is 0.
bool complementary_one(const vhdl_node_t *a, const vhdl_node_t *b, int k)
{
    if (a && a->kind == KIND_NOT && is_state_bit(unary_operand(a))) {
        const vhdl_node_t *s = unary_operand(a);
        if (contains_bit(b, s, k))
            return true;
        if (const vhdl_node_t *d = version_value(b))
            if (k && d->kind == k && (node_same_bit(binary_left(d), s) || node_same_bit(binary_right(d), s)))
                return true;
    }
    if (is_state_bit(a)) {
        if (const vhdl_node_t *d = version_value(b)) {
            if (d->kind == KIND_NOT && node_same_bit(unary_operand(d), a))
                return true;
            if (k && d->kind == k)
                for (const vhdl_node_t *o : {binary_left(d), binary_right(d)}) {
                    if (o && o->kind == KIND_NOT && node_same_bit(unary_operand(o), a))
                        return true;
                }
        }
    }
    return false;
}

// complementary_one treats its arguments differently, so both orders are tried. The operands are
// only read; logic_pair disposes them when it puts a constant in their place.
bool complementary(const vhdl_node_t *a, const vhdl_node_t *b, int k)
{
    return complementary_one(a, b, k) || complementary_one(b, a, k);
}

// (u inner v) against NOT u, or (NOT u inner v) against u: the inner node
// is replaced by a copy of v.
void absorb_one(vhdl_node_t *&a, const vhdl_node_t *b, int inner)
{
    if (!a || a->kind != inner)
        return;
    for (int left_first = 1; left_first >= 0; left_first--) {
        const vhdl_node_t *u = left_first ? binary_left(a) : binary_right(a);
        const vhdl_node_t *v = left_first ? binary_right(a) : binary_left(a);
        bool hit = false;
        if (b && b->kind == KIND_NOT && node_same_bit(u, unary_operand(b)))
            hit = true;
        else if (is_state_bit(b) && u && u->kind == KIND_NOT && node_same_bit(unary_operand(u), b))
            hit = true;
        if (hit && v) {
            // v is part of a, so it has to be copied before a is disposed. Both operands of a are
            // tried as u, left first, and the first match ends the search.
            vhdl_node_t *copy = node_dup(v);
            node_dispose(a);
            a = copy;
            return;
        }
    }
}

// inner is the opposite operator of the pair. In (u OR v) AND NOT u, u must be 0 for the result to
// be 1, so x shrinks to v and y stays, leaving v AND NOT u. The second call already sees the x
// that the first one may have replaced.
void absorb(vhdl_node_t *&x, vhdl_node_t *&y, int inner)
{
    absorb_one(x, y, inner);
    absorb_one(y, x, inner);
}

// x and y are the same bit, or the complements of the same bit: an AND or
// an OR of the two is either one. (A std_logic test of '0' or 'L' is the
// complement of the bit twice.)
bool same_literal(const vhdl_node_t *x, const vhdl_node_t *y)
{
    if (node_same_bit(x, y))
        return true;
    return x && y && x->kind == KIND_NOT && y->kind == KIND_NOT && node_same_bit(unary_operand(x), unary_operand(y));
}

// AND (y, x) or OR (y, x), flattened into a reduction where the shapes allow.
vhdl_node_t *combine(int kind, vhdl_node_t *y, vhdl_node_t *x, const vhdl_node_t *at)
{
    int reduction = kind == KIND_AND ? KIND_ANDR : KIND_ORR;
    // Flattening needs y to be a single STATE bit, or for OR also an ANDR, so that sums of
    // products become one flat ORR. Other shapes of y give an ordinary binary node with y on the
    // left.
    bool y_fits = is_state_bit(y) || (kind == KIND_OR && y && y->kind == KIND_ANDR);
    if (y_fits && x && x->kind == kind) {
        vhdl_node_t *a = take(binary_left_slot(x)), *b = take(binary_right_slot(x));
        free_shell(x);
        // The two operands of x move behind y in one next chain: s with a AND b becomes an ANDR
        // over s, a, b. Only the emptied shell of x has been freed, not a and b.
        y->next = a;
        a->next = b;
        return new_unary(reduction, y, at);
    }
    if (y_fits && x && x->kind == reduction) {
        // x is already the matching reduction, so y goes to the front of its operand chain and x
        // is reused. A chain of ANDs thus grows one flat ANDR instead of a deep tree.
        y->next = take(unary_operand_slot(x));
        set_unary_operand(x, y);
        return x;
    }
    return new_binary(kind, y, x, at);
}

// Computes one result bit and consumes both x and y: each is returned, disposed or built into the
// result. Constants are tried before complements and equal bits, and a new node is made only when
// none of these applies. The new node has y on the left and x on the right.
vhdl_node_t *logic_pair(int kind, vhdl_node_t *x, vhdl_node_t *y, const vhdl_node_t *at)
{
    // A constant is always x.
    if (is_plain_bit(y) && !is_plain_bit(x))
        std::swap(x, y);
    // Returns one operand as the result and disposes the other. The lambda works on the values
    // after the swap, so a lone constant is in x.
    auto give = [&](vhdl_node_t *keep, vhdl_node_t *drop) {
        node_dispose(drop);
        return keep;
    };
    auto constant = [&](uint32_t v) {
        node_dispose(x);
        node_dispose(y);
        return new_bit(v, at);
    };
    switch (kind) {
    case KIND_AND:
        // Absorption runs first because it may turn x or y into a constant or a bare bit, which
        // the tests below then catch.
        absorb(x, y, KIND_OR);
        if (is_plain_bit(x, 1))
            return give(y, x);
        if (is_plain_bit(x, 0))
            return give(x, y);
        if (complementary(x, y, KIND_AND))
            return constant(0);
        if (same_literal(x, y))
            return give(x, y);
        return combine(KIND_AND, y, x, at);
    case KIND_OR:
        absorb(x, y, KIND_AND);
        if (is_plain_bit(x, 1))
            return give(x, y);
        if (is_plain_bit(x, 0))
            return give(y, x);
        if (complementary(x, y, KIND_OR))
            return constant(1);
        if (same_literal(x, y))
            return give(x, y);
        return combine(KIND_OR, y, x, at);
    case KIND_NAND:
        if (is_plain_bit(x, 1))
            return node_logic_not(give(y, x));
        // A 0 decides a NAND whatever y is. Unlike AND and OR, NAND and NOR are not searched for
        // complements or equal bits; they keep a node unless x is a constant.
        if (is_plain_bit(x, 0))
            return constant(1);
        return new_binary(KIND_NAND, y, x, at);
    case KIND_NOR:
        if (is_plain_bit(x, 1))
            return constant(0);
        if (is_plain_bit(x, 0))
            return node_logic_not(give(y, x));
        return new_binary(KIND_NOR, y, x, at);
    case KIND_XOR:
        // A metalogic or don't care place gives 0, "no difference". equality ORs these XOR bits
        // together, so such a place in a pattern matches either value. XNOR gives the
        // corresponding 1.
        if (is_metalogic_const(x) || is_metalogic_const(y))
            return constant(0);
        if (is_plain_bit(x, 1))
            return node_logic_not(give(y, x));
        if (is_plain_bit(x, 0))
            return give(y, x);
        // With k 0 the two must be exact complements: s XOR NOT s is 1, while sharing an operand
        // is not enough.
        if (complementary(x, y, 0))
            return constant(1);
        if (node_same_bit(x, y))
            return constant(0);
        return new_binary(KIND_XOR, y, x, at);
    case KIND_XNOR:
        if (is_metalogic_const(x) || is_metalogic_const(y))
            return constant(1);
        if (is_plain_bit(x, 1))
            return give(y, x);
        if (is_plain_bit(x, 0))
            return node_logic_not(give(y, x));
        if (complementary(x, y, 0))
            return constant(0);
        if (node_same_bit(x, y))
            return constant(1);
        return new_binary(KIND_XNOR, y, x, at);
    default:
        vhdl_internal("Complex operation on SIGNAL", at);
    }
}

} // namespace

// Cuts a next chain into separate nodes without copying, so the vector takes over ownership and
// the old list pointer must not be used as a chain afterwards. Null gives an empty vector.
std::vector<vhdl_node_t *> split_bits(vhdl_node_t *list)
{
    std::vector<vhdl_node_t *> bits;
    for (vhdl_node_t *b = list; b;) {
        vhdl_node_t *next = b->next;
        b->next = nullptr;
        bits.push_back(b);
        b = next;
    }
    return bits;
}

// ---------------------------------------------------------------------------
// Predicates
// ---------------------------------------------------------------------------

bool is_foldable_operator(int kind)
{
    // The kinds Constant_prop can compute in one 32-bit word. Shifts, rotations, extensions and
    // concatenations are absent, so eval_node carries them out on bit lists even when both
    // operands are constants.
    switch (kind) {
    case TOK_POWER: case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_LE: case TOK_LT: case TOK_EQ:
    case TOK_GE: case TOK_GT: case TOK_NE: case TOK_SLASH: case KIND_ANDR: case KIND_ORR: case KIND_NOT:
    case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS: case KIND_ARRAY_INDEX: case KIND_AND: case KIND_OR:
    case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_MOD: case KIND_REM: case KIND_XNOR:
        return true;
    default:
        return false;
    }
}

// The one-hot don't care mark does not count here; one_hot_pattern deals with that flag itself.
bool is_metalogic_const(const vhdl_node_t *node)
{
    return is_const(node) && (const_flag(node) == CONST_FLAG_METALOGIC || const_flag(node) == CONST_FLAG_DONT_CARE);
}

// The version cell is part of the identity. Two references to the same signal bit under different
// versions may hold different values, so they must not cancel or merge in logic_pair.
bool node_same_bit(const vhdl_node_t *a, const vhdl_node_t *b)
{
    return a && b && a->kind == KIND_STATE && b->kind == KIND_STATE && state_symbol(a) == state_symbol(b) &&
           state_high(a) == state_high(b) && state_low(a) == state_low(b) && state_version_cell(a) == state_version_cell(b);
}

// ---------------------------------------------------------------------------
// Bit lists
// ---------------------------------------------------------------------------

vhdl_node_t *bitblast(vhdl_node_t *node)
{
    // Splits the elements of a next chain into single bits, low bit first, and consumes the chain.
    // The original node becomes the lowest bit of its element and new nodes are made for the bits
    // above, so whatever else the element carries stays with the lowest bit. Null is an internal
    // error, so callers test for it beforehand.
    if (!node)
        vhdl_internal("bitblast of NULL", nullptr);
    vhdl_node_t *head = nullptr, *tail = nullptr;
    auto put = [&](vhdl_node_t *n) {
        if (tail)
            tail->next = n;
        else
            head = n;
        tail = n;
    };
    for (vhdl_node_t *e = node; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        // The bits of an array whose index range goes below zero are
        // numbered below zero too: a range is split wherever it lies within
        // its object's bits, not only from bit 0 up.
        if (e->kind == KIND_STATE && state_high(e) > state_low(e) &&
            (state_low(e) >= 0 || (state_symbol(e) && (long)state_low(e) >= (long)object_low(state_symbol(e))))) {
            // The bounds are read before the node is narrowed. A reference to bits 7 down to 4
            // becomes bit 4 in the old node, followed by new nodes for 5, 6 and 7.
            long high = (long)state_high(e), low = (long)state_low(e);
            set_state_high(e, low);
            put(e);
            for (long b = low + 1; b <= high; b++) {
                vhdl_node_t *bit = node_new_at(KIND_STATE, e);
                set_state_symbol(bit, state_symbol(e));
                set_state_high(bit, b);
                set_state_low(bit, b);
                // The new bit needs the same version cell, or node_same_bit would take it for a
                // bit of another version.
                set_state_version_cell(bit, state_version_cell(e));
                set_state_alias_type(bit, state_alias_type(e));
                put(bit);
            }
        } else if (e->kind == KIND_CONSTANT_NODE && const_high(e) > 0) {
            int high = const_high(e);
            uint32_t v = const_bits(e);
            // The flag is copied to each bit, so a metalogic constant of several bits stays
            // metalogic in each place instead of turning into plain zeros and ones.
            int flag = const_flag(e);
            set_const_value(e, v & 1);
            set_const_node_high(e, 0);
            put(e);
            for (int b = 1; b <= high; b++) {
                vhdl_node_t *bit = new_bit((v >> b) & 1, e);
                set_const_flag(bit, flag);
                put(bit);
            }
        } else {
            put(e);
        }
        e = next;
    }
    return head;
}

// Assembles up to 32 bits from the low end: a two-bit constant 2 followed by a one-bit constant 1
// gives 2 + 4 = 6. Elements that are not constants take one place and contribute 0, so callers
// should know the list is constant, as eval does through bits_count.
int bits_value(const vhdl_node_t *list)
{
    uint32_t v = 0;
    int at = 0;
    for (const vhdl_node_t *e = list; e && at < 32; e = e->next) {
        int width = is_const(e) ? const_high(e) + 1 : 1;
        if (is_const(e))
            v |= (const_bits(e) & mask_of(width - 1)) << at;
        at += width;
    }
    return (int32_t)v;
}

// Counts bits, taking a constant at its full width and other elements as one bit. at_index
// receives an element only when the index falls on its first bit: after an 8-bit constant, index 8
// finds the next element while index 3 finds nothing. eval passes -1, which matches no element.
int bits_count(const vhdl_node_t *list, int index, int *all_constant, vhdl_node_t **at_index, vhdl_node_t **last)
{
    int count = 0;
    int all = 1;
    vhdl_node_t *found = nullptr, *end = nullptr;
    for (const vhdl_node_t *e = list; e; e = e->next) {
        if (count == index && !found)
            found = const_cast<vhdl_node_t *>(e);
        if (!is_plain_element(e))
            all = 0;
        count += is_const(e) ? const_high(e) + 1 : 1;
        end = const_cast<vhdl_node_t *>(e);
    }
    // A side effect beyond the result: the shared flag is overwritten on each call, even when the
    // caller passes no all_constant pointer. An empty list counts as constant.
    front().eval_all_constant = all;
    if (all_constant)
        *all_constant = all;
    if (at_index)
        *at_index = found;
    if (last)
        *last = end;
    return count;
}

// The number of single bits bitblast makes of one element.
static long element_bits(const vhdl_node_t *e)
{
    if (e->kind == KIND_STATE && state_high(e) > state_low(e) && state_low(e) >= 0)
        return (long)state_high(e) - (long)state_low(e) + 1;
    if (e->kind == KIND_CONSTANT_NODE && const_high(e) > 0)
        return const_high(e) + 1;
    return 1;
}

vhdl_node_t *pack_const_bits(vhdl_node_t *list)
{
    // A single element is already as packed as it can be, and a list with a flagged or
    // non-constant element comes back untouched. Otherwise the old nodes are consumed.
    if (!list || !list->next)
        return list;
    for (const vhdl_node_t *e = list; e; e = e->next)
        if (!is_plain_element(e))
            return list;
    // Words of 32 bits from the low end, each placed where its first bit
    // stands. An element that is a whole word already gives it without being
    // cut into bits: a long constant assigned element by element is packed
    // once per assignment.
    vhdl_node_t *head = nullptr, *tail = nullptr;
    auto put = [&](vhdl_node_t *c) {
        if (tail)
            tail->next = c;
        else
            head = c;
        tail = c;
    };
    // Bits waiting for a full word; pending[k] will become bit k. The lambda flush needs at least
    // one entry, because the new constant takes its position from pending[0].
    std::vector<vhdl_node_t *> pending;
    auto flush = [&]() {
        uint32_t v = 0;
        for (size_t k = 0; k < pending.size(); k++)
            v |= (const_bits(pending[k]) & 1) << k;
        vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, pending[0]);
        set_const_value(c, v);
        set_const_node_high(c, (long)pending.size() - 1);
        put(c);
        dispose_all(pending);
        pending.clear();
    };
    for (vhdl_node_t *e = list; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        long w = element_bits(e);
        // With nothing pending, a whole word or the last element can be taken over as it is. While
        // bits are pending, the element has to be cut so that its bits fill the rest of the word:
        // an 8-bit and a 32-bit element give one full word and one of 8 bits.
        if (pending.empty() && (w == 32 || !next)) {
            vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, e);
            set_const_value(c, const_bits(e) & mask_of((int)w - 1));
            set_const_node_high(c, w - 1);
            put(c);
            node_dispose(e);
        } else {
            for (vhdl_node_t *b : split_bits(bitblast(e))) {
                pending.push_back(b);
                if (pending.size() == 32)
                    flush();
            }
        }
        e = next;
    }
    if (!pending.empty())
        flush();
    return head;
}

long bitblast_length(const vhdl_node_t *list)
{
    long total = 0;
    for (const vhdl_node_t *e = list; e; e = e->next)
        total += element_bits(e);
    return total;
}

vhdl_node_t *splice_bits(vhdl_node_t *list, long low, long width, vhdl_node_t *value, const vhdl_node_t *at)
{
    bool plain = true;
    for (const vhdl_node_t *e = list; e && plain; e = e->next)
        plain = is_plain_element(e);
    // The replacement is held as separate bits. If it is longer than width the rest is disposed at
    // the end, and if it is shorter the remaining places become 0.
    std::vector<vhdl_node_t *> fresh = split_bits(bitblast(value));
    // Plain constant elements outside the replaced bits stay whole; the
    // others are cut into bits as the replacement needs them.
    std::vector<vhdl_node_t *> out;
    long position = 0;
    for (vhdl_node_t *e = list; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        long w = element_bits(e);
        // The element covers the bits from position up to position + w - 1 and may stay whole when
        // that misses the range. With low 4 and width 4, a list of 4-bit constants has only its
        // second element cut. If one element is not a plain constant, none stays whole.
        if (plain && (position + w <= low || position >= low + width)) {
            out.push_back(e);
        } else {
            long at_bit = position;
            for (vhdl_node_t *b : split_bits(bitblast(e))) {
                long i = at_bit++ - low;
                if (i < 0 || i >= width) {
                    out.push_back(b);
                    continue;
                }
                node_dispose(b);
                if (i < (long)fresh.size()) {
                    out.push_back(fresh[(size_t)i]);
                    // The slot is emptied once its bit is in the result, so the dispose_all after
                    // the loop frees just the bits that were not used.
                    fresh[(size_t)i] = nullptr;
                } else {
                    out.push_back(node_bit_const(0, at));
                }
            }
        }
        position += w;
        e = next;
    }
    dispose_all(fresh);
    vhdl_node_t *result = chain_bits(out);
    // A list that does not pack stays in single bits.
    for (const vhdl_node_t *e = result; e; e = e->next)
        if (!is_plain_element(e))
            return bitblast(result);
    return result;
}

char *bits_to_string(const vhdl_node_t *tree)
{
    const vhdl_node_t *c = tree;
    // Follows the link chain to the first constant, the input itself included. Without one the
    // result is an empty string that the caller gets as a fresh copy.
    while (c && c->kind != KIND_CONSTANT_NODE)
        c = c->link;
    if (!c)
        return dup_string("");
    // The whole constant: a string is a chain of 32-bit words.
    vhdl_node_t *copy = node_dup(c);
    // The copy brings its link chain along; that is cut off so that only the words chained through
    // next make up the text. The tree passed in stays as it was.
    node_dispose(copy->link);
    copy->link = nullptr;
    std::vector<vhdl_node_t *> bits = split_bits(bitblast(copy));
    std::string text;
    for (size_t i = 0; i < bits.size(); i += 8) {
        int ch = 0;
        // Eight bits make a character, lowest bit first. When the count is not a multiple of 8,
        // the missing high bits of the last character read as 0.
        for (size_t k = 0; k < 8 && i + k < bits.size(); k++)
            ch |= (int)(const_bits(bits[i + k]) & 1) << k;
        text += (char)(ch == 13 ? 10 : ch);
    }
    dispose_all(bits);
    // The last character of a string lies in its lowest bits, so the loop collects the text
    // backwards. For "AB" it reads B from bits 0 to 7, then A from bits 8 to 15.
    std::string reversed(text.rbegin(), text.rend());
    return dup_string(reversed.c_str());
}

// Returns the complement of one bit and consumes it. The inversion is folded into the node where
// possible: a constant flips, a double NOT disappears, and an AND or OR of complements changes
// into its dual. Otherwise the bit is wrapped in a NOT. The bit should be detached, as in
// bits_not, because the double NOT case does not carry its next node over.
vhdl_node_t *node_logic_not(vhdl_node_t *bit)
{
    if (!bit)
        return nullptr;
    switch (bit->kind) {
    case KIND_CONSTANT_NODE:
        set_const_value(bit, const_bits(bit) == 0 ? 1 : 0);
        set_const_node_high(bit, 0);
        return bit;
    case KIND_NOT: {
        vhdl_node_t *u = take(unary_operand_slot(bit));
        free_shell(bit);
        return u;
    }
    case KIND_AND: case KIND_OR: {
        vhdl_node_t *a = binary_left(bit), *b = binary_right(bit);
        // NOT (NOT a AND NOT b) is a OR b, so the node is reused with its kind swapped. This needs
        // both operands to be NOTs; with just one, the node gets wrapped instead.
        if (a && b && a->kind == KIND_NOT && b->kind == KIND_NOT) {
            vhdl_node_t *na = take(unary_operand_slot(a)), *nb = take(unary_operand_slot(b));
            free_shell(a);
            free_shell(b);
            set_binary_left(bit, na);
            set_binary_right(bit, nb);
            bit->kind = bit->kind == KIND_AND ? KIND_OR : KIND_AND;
            return bit;
        }
        break;
    }
    case KIND_ANDR: case KIND_ORR: {
        // The same rule for reductions: NOT ANDR (NOT a, NOT b, NOT c) becomes ORR (a, b, c). An
        // empty operand list does not qualify.
        bool all = unary_operand(bit) != nullptr;
        for (vhdl_node_t *o = unary_operand(bit); o && all; o = o->next)
            all = o->kind == KIND_NOT;
        if (all) {
            std::vector<vhdl_node_t *> ops = split_bits(take(unary_operand_slot(bit)));
            for (vhdl_node_t *&o : ops) {
                vhdl_node_t *u = take(unary_operand_slot(o));
                free_shell(o);
                o = u;
            }
            set_unary_operand(bit, chain_bits(ops));
            bit->kind = bit->kind == KIND_ANDR ? KIND_ORR : KIND_ANDR;
            return bit;
        }
        break;
    }
    default:
        break;
    }
    // The remaining chain moves from the operand to the new NOT. Left on the operand, the
    // following bits would become part of what is negated.
    vhdl_node_t *rest = bit->next;
    bit->next = nullptr;
    vhdl_node_t *n = new_unary(KIND_NOT, bit, bit);
    n->next = rest;
    return n;
}

vhdl_node_t *bits_not(vhdl_node_t *list)
{
    if (!list)
        return nullptr;
    std::vector<vhdl_node_t *> bits = split_bits(bitblast(list));
    for (vhdl_node_t *&b : bits)
        b = node_logic_not(b);
    return chain_bits(bits);
}

// Applies one logical operator bit by bit. The operands come as arguments and must already be out
// of the operator's words, since op serves just for its kind and position and is freed as a shell.
// Both operands are consumed.
vhdl_node_t *bits_logic_op(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right)
{
    int kind = op->kind;
    // A null array on either side makes the result that null array; there are no bits to combine,
    // so the other operand is dropped.
    if (is_static_value(left) || is_static_value(right)) {
        vhdl_node_t *keep = is_static_value(left) ? left : right;
        node_dispose(keep == left ? right : left);
        free_shell(op);
        return keep;
    }
    // Bit by bit off the two chains (most operands are a bit or two: no
    // array of them is made), the shorter one extended with zeros.
    vhdl_node_t *l = left ? bitblast(left) : nullptr;
    vhdl_node_t *r = right ? bitblast(right) : nullptr;
    auto first_off = [](vhdl_node_t *&chain) {
        vhdl_node_t *b = chain;
        chain = b->next;
        b->next = nullptr;
        return b;
    };
    vhdl_node_t *head = nullptr, *tail = nullptr;
    while (l || r) {
        vhdl_node_t *x = l ? first_off(l) : new_bit(0, op);
        vhdl_node_t *y = r ? first_off(r) : new_bit(0, op);
        if (vhdl_node_t *b = logic_pair(kind, x, y, op))
            node_chain_append(head, tail, b);
    }
    // op is freed only after the loop, because the bits made on the way take their source position
    // from it.
    free_shell(op);
    return head;
}

// Reduces a bit list to one bit with OR or AND. The operand comes as an argument, its word in the
// reduction being already empty. Deciding constants end the work early, neutral ones drop out, and
// the reduction node survives only when two or more operands remain.
vhdl_node_t *bits_reduce(vhdl_node_t *reduction, vhdl_node_t *operand)
{
    bool orr = reduction->kind == KIND_ORR;
    std::vector<vhdl_node_t *> ops = split_bits(operand ? bitblast(operand) : nullptr);
    if (orr && !ops.empty()) {
        bool same = true;
        for (vhdl_node_t *o : ops)
            same = same && node_same_bit(o, ops[0]);
        // ORing a bit with itself gives that bit, so a list of identical references shrinks to its
        // first. A single NOT or STATE needs no reduction either.
        if (same || (ops.size() == 1 && (ops[0]->kind == KIND_NOT || ops[0]->kind == KIND_STATE))) {
            vhdl_node_t *first = ops[0];
            dispose_all(ops, 1);
            free_shell(reduction);
            return first;
        }
    }
    std::vector<vhdl_node_t *> kept;
    for (size_t i = 0; i < ops.size(); i++) {
        vhdl_node_t *o = ops[i];
        // A plain 1 decides an OR and a plain 0 decides an AND; other constants are neutral and
        // drop out, and so does a flagged constant whatever its value.
        if (is_const(o)) {
            bool plain = is_plain_element(o);
            if (plain && orr && (const_bits(o) & 1)) {
                // The deciding constant is taken out of the vector before the rest is disposed,
                // because it is reused as the result. Earlier operands are now in kept and are
                // freed from there.
                ops[i] = nullptr;
                dispose_all(ops, i + 1);
                for (vhdl_node_t *k : kept)
                    node_dispose(k);
                free_shell(reduction);
                set_const_value(o, 1);
                return o;
            }
            if (plain && !orr && !(const_bits(o) & 1)) {
                ops[i] = nullptr;
                dispose_all(ops, i + 1);
                for (vhdl_node_t *k : kept)
                    node_dispose(k);
                free_shell(reduction);
                return o;
            }
            node_dispose(o);
            continue;
        }
        kept.push_back(o);
    }
    // When nothing but neutral constants was found, or the list was empty, the result is the
    // neutral value: 0 for OR, 1 for AND.
    if (kept.empty()) {
        vhdl_node_t *c = new_bit(orr ? 0 : 1, reduction);
        free_shell(reduction);
        return c;
    }
    if (kept.size() == 1) {
        free_shell(reduction);
        return kept[0];
    }
    set_unary_operand(reduction, chain_bits(kept));
    reduction->next = nullptr;
    return reduction;
}

// Orders two constant vectors as unsigned numbers. The scan runs from the most significant bit
// down, and the first difference decides. 5 (101) < 6 (110) differs at bit 1, where the right side
// has the 1, so the answer is 1. The shorter operand reads as zeros above its top bit.
vhdl_node_t *bits_compare(vhdl_node_t *relation, vhdl_node_t *left, vhdl_node_t *right)
{
    int kind = relation->kind;
    std::vector<vhdl_node_t *> l = split_bits(left ? bitblast(left) : nullptr);
    std::vector<vhdl_node_t *> r = split_bits(right ? bitblast(right) : nullptr);
    size_t n = std::max(l.size(), r.size());
    // The answer when no bit differs: equal values satisfy <= and >= but not < and >.
    int result = (kind == TOK_LE || kind == TOK_GE) ? 1 : 0;
    for (size_t i = n; i-- > 0;) {
        const vhdl_node_t *x = i < l.size() ? l[i] : nullptr;
        const vhdl_node_t *y = i < r.size() ? r[i] : nullptr;
        // A bit that is not constant is an internal error here, but only if the scan reaches it; a
        // difference higher up ends the loop before.
        if ((x && !is_const(x)) || (y && !is_const(y)))
            vhdl_internal("Complex operation on SIGNAL", relation);
        uint32_t xv = x ? const_bits(x) & 1 : 0, yv = y ? const_bits(y) & 1 : 0;
        if (xv != yv) {
            result = (kind == TOK_LE || kind == TOK_LT) ? (int)yv : (int)xv;
            break;
        }
    }
    dispose_all(l);
    dispose_all(r);
    vhdl_node_t *c = new_bit((uint32_t)result, relation);
    free_shell(relation);
    return c;
}

// Reverses the order of the elements but keeps the bits inside each one in order. With
// element_high 1, the bits b0 to b5 become b4 b5 b2 b3 b0 b1. An open or null array value is
// returned as it is.
vhdl_node_t *reverse_elements(vhdl_node_t *list, int element_high)
{
    if (!list || list->kind == KIND_OPEN || list->kind == KIND_STATIC_VALUE)
        return list;
    std::vector<vhdl_node_t *> bits = split_bits(bitblast(list));
    size_t w = element_high < 0 ? 1 : (size_t)element_high + 1;
    std::vector<vhdl_node_t *> out;
    out.reserve(bits.size());
    // Rounded up, so bits that do not fill a whole element still form a last, shorter one, which
    // then comes out first.
    size_t count = (bits.size() + w - 1) / w;
    for (size_t e = count; e-- > 0;)
        for (size_t k = 0; k < w && e * w + k < bits.size(); k++)
            out.push_back(bits[e * w + k]);
    return chain_bits(out);
}

// ---------------------------------------------------------------------------
// Constant folding
// ---------------------------------------------------------------------------

namespace {

bool is_type_word(const vhdl_symbol_t *t) { return t && t->kind == KIND_TYPE; }

bool integer_arithmetic(int kind)
{
    switch (kind) {
    case TOK_PLUS: case TOK_MINUS: case TOK_STAR: case TOK_SLASH: case TOK_POWER: case KIND_MOD: case KIND_REM:
    case KIND_ABS: case KIND_UMINUS:
        return true;
    default:
        return false;
    }
}

// An exact result clipped to the 32-bit limits with messages 420 and 421.
long long clip_result(long long r, int kind, const vhdl_node_t *at, int *high)
{
    // r is exact: it was computed in 64 bits from 32-bit operands, where even a product fits. The
    // check therefore sees the true value and not a wrapped one. A clipped result is given the
    // full width of 32 bits.
    if (r > max_int) {
        vhdl_error_s(420, token_name(kind), at);
        *high = 31;
        return max_int;
    }
    if (r < -max_int) {
        vhdl_error_s(421, token_name(kind), at);
        *high = 31;
        return -max_int;
    }
    return r;
}

[[noreturn]] void divide_by_zero(const vhdl_node_t *at) { vhdl_fatal(422, at); }

} // namespace

namespace {

// Word 8 of a constant with an exact real value: this mark in the low half,
// the value word it was computed with in the high half.
const uint64_t REAL_EXACT_MARK = 0x7ea1;

bool is_real_operator(int kind)
{
    switch (kind) {
    case TOK_PLUS: case TOK_MINUS: case TOK_STAR: case TOK_SLASH: case TOK_POWER:
    case TOK_LE: case TOK_LT: case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE:
    case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS:
        return true;
    default:
        return false;
    }
}

// Operators over real constants, computed in double precision.
vhdl_node_t *real_prop(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right, vhdl_node_t *third)
{
    int kind = op->kind;
    // One operand may be an integer; it is converted to double. A unary operator has no right
    // operand, and b then stays at 0.0 unused.
    double a = const_is_real(left) ? const_real_value(left) : (double)const_int(left);
    double b = right ? (const_is_real(right) ? const_real_value(right) : (double)const_int(right)) : 0.0;
    double r = a;
    // Stays -1 for arithmetic; a comparison sets 0 or 1, which below selects a boolean constant
    // instead of a real one.
    int truth = -1;
    switch (kind) {
    case TOK_PLUS: r = a + b; break;
    case TOK_MINUS: r = a - b; break;
    case TOK_STAR: r = a * b; break;
    case TOK_SLASH:
        if (b == 0.0)
            divide_by_zero(op);
        r = a / b;
        break;
    case TOK_POWER: r = std::pow(a, b); break;
    case KIND_ABS: r = std::fabs(a); break;
    case KIND_UPLUS: break;
    case KIND_UMINUS: r = -a; break;
    case TOK_LE: truth = a <= b; break;
    case TOK_LT: truth = a < b; break;
    case TOK_EQ: truth = a == b; break;
    case TOK_GE: truth = a >= b; break;
    case TOK_GT: truth = a > b; break;
    default: truth = a != b; break;
    }
    if (truth >= 0) {
        // The type is read before the payload is cleared, since without a known boolean type the
        // left operand's own type is used. Clearing also removes the exact real value that belongs
        // to the operand.
        vhdl_symbol_t *type = std_type_boolean() ? std_type_boolean() : const_node_type(left);
        node_clear_payload(left);
        left->kind = KIND_CONSTANT_NODE;
        set_const_node_type(left, type);
        set_const_value(left, (uint32_t)truth);
        set_const_node_high(left, 0);
    } else {
        // If the left constant is the integer one, it takes the real type of the right operand, so
        // that later const_is_real still holds for the result.
        if (!const_is_real(left))
            set_const_node_type(left, const_node_type(right));
        set_const_real(left, r, token_name(kind), op);
    }
    node_dispose(right);
    node_dispose(third);
    free_shell(op);
    return left;
}

} // namespace

bool const_is_real(const vhdl_node_t *n)
{
    return n && n->kind == KIND_CONSTANT_NODE && const_node_type(n) &&
           (const_node_type(n) == type_universal_real() || type_class_code(const_node_type(n)) == CLASS_FLOATING);
}

double const_real_value(const vhdl_node_t *n)
{
    static_assert(sizeof(intptr_t) >= sizeof(double), "a word holds a double");
    uint64_t mark = (uint64_t)node_w(n, 8).v;
    // The exact value counts only when the mark is present and the integer beside it still equals
    // the value word. If that word was changed later by an integer operation, the stored double is
    // stale and the integer is used.
    if ((mark & 0xffff) == REAL_EXACT_MARK && (int32_t)(uint32_t)(mark >> 32) == const_int(n)) {
        double x;
        intptr_t bits = node_w(n, 7).v;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    return (double)const_int(n);
}

// Stores a real in two forms: the value word gets the part before the decimal point, and word 7
// keeps the double itself. 2.75 is stored as 2 beside the exact 2.75, and -2.75 as -2.
void set_const_real(vhdl_node_t *n, double x, const char *what, const vhdl_node_t *at)
{
    // A NaN would fail both range comparisons, so it is tested for explicitly and treated like a
    // value below the range, with message 421.
    if (std::isnan(x) || x < (double)-max_int) {
        vhdl_error_s(421, what, at);
        x = (double)-max_int;
    } else if (x > (double)max_int) {
        vhdl_error_s(420, what, at);
        x = (double)max_int;
    }
    int32_t whole = (int32_t)std::trunc(x);
    set_const_value(n, (uint32_t)whole);
    set_const_node_high(n, 31);
    intptr_t bits = 0;
    std::memcpy(&bits, &x, sizeof x);
    node_w(n, 7).v = bits;
    // The integer goes into the high half beside the mark, so const_real_value can tell whether
    // the two forms still belong together.
    node_w(n, 8).v = (intptr_t)((uint64_t)(uint32_t)whole << 32 | REAL_EXACT_MARK);
}

// Computes a real function by name, ignoring case. It returns false and leaves result alone for an
// unknown name or a wrong number of arguments. Arguments outside a function's domain, such as the
// logarithm of 0, give true with a NaN.
bool real_function_value(const char *name, const double *args, int count, double *result)
{
    static const struct {
        const char *name;
        double (*f)(double);
    } unary[] = {
        {"ceil", [](double x) { return std::ceil(x); }},
        {"floor", [](double x) { return std::floor(x); }},
        // Halfway values go away from zero.
        {"round", [](double x) { return std::round(x); }},
        {"trunc", [](double x) { return std::trunc(x); }},
        {"sign", [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }},
        {"sqrt", [](double x) { return x < 0 ? std::nan("") : std::sqrt(x); }},
        {"cbrt", [](double x) { return std::cbrt(x); }},
        {"exp", [](double x) { return std::exp(x); }},
        {"log", [](double x) { return x > 0 ? std::log(x) : std::nan(""); }},
        {"log2", [](double x) { return x > 0 ? std::log2(x) : std::nan(""); }},
        {"log10", [](double x) { return x > 0 ? std::log10(x) : std::nan(""); }},
    };
    for (const auto &u : unary)
        if (ident_compare_nocase(name, u.name) == 0) {
            if (count != 1)
                return false;
            *result = u.f(args[0]);
            return true;
        }
    bool max = ident_compare_nocase(name, "realmax") == 0;
    if ((max || ident_compare_nocase(name, "realmin") == 0) && count == 2) {
        *result = max ? std::max(args[0], args[1]) : std::min(args[0], args[1]);
        return true;
    }
    return false;
}

// Folds one operator over constants. The result is written into the left node, which is returned;
// right, third and the operator node are consumed. left must be a constant, while right and third
// may be null where the operator does not need them. r holds the exact result and h its highest
// bit index, both settled before the node is written.
vhdl_node_t *Constant_prop(vhdl_node_t *op, vhdl_node_t *left, vhdl_node_t *right, vhdl_node_t *third)
{
    int kind = op->kind;
    // A real operand makes the operation real: a conversion of a static
    // integer may already be gone from the other operand.
    if (is_real_operator(kind) && (const_is_real(left) || (right && kind != TOK_POWER && const_is_real(right))))
        return real_prop(op, left, right, third);
    long long a = const_int(left);
    int ha = const_high(left);
    long long b = right ? const_int(right) : 0;
    int hb = right ? const_high(right) : 0;
    long long r = a;
    int h = ha;
    switch (kind) {
    case TOK_POWER: {
        // pow may come out a hair below a whole number; adding 0.01 before the floor brings
        // 124.9999999 back to 125. A fraction still drops out: 2 ** -1 is 0.5, and the floor of
        // 0.51 is 0.
        double p = std::floor(std::pow((double)a, (double)b) + 0.01);
        h = ha * hb;
        if (p > (double)max_int) {
            vhdl_error_s(420, token_name(kind), op);
            r = max_int;
            h = 31;
        } else if (p < (double)-max_int) {
            vhdl_error_s(421, token_name(kind), op);
            r = -max_int;
            h = 31;
        } else {
            r = (long long)p;
        }
        break;
    }
    case TOK_STAR:
        // A product needs as many bits as its operands have together: two 4-bit operands give 3 +
        // 3 + 1 = 7 as the highest index, that is 8 bits.
        h = ha + hb + 1;
        r = clip_result(a * b, kind, op, &h);
        break;
    case TOK_PLUS:
        // One bit more than the wider operand, to hold the carry.
        h = std::max(ha, hb) + 1;
        r = clip_result(a + b, kind, op, &h);
        break;
    case TOK_MINUS:
        h = std::max(ha, hb) + 1;
        r = clip_result(a - b, kind, op, &h);
        break;
    case TOK_LE: r = a <= b; h = 0; break;
    case TOK_LT: r = a < b; h = 0; break;
    case TOK_EQ: r = a == b; h = 0; break;
    case TOK_GE: r = a >= b; h = 0; break;
    case TOK_GT: r = a > b; h = 0; break;
    case TOK_NE: r = a != b; h = 0; break;
    case TOK_SLASH:
        if (b == 0)
            divide_by_zero(op);
        // C++ division drops the fraction, so -7 / 2 is -3. The clip matters for -2147483648 / -1,
        // whose result lies one above the largest integer.
        r = clip_result(a / b, kind, op, &h);
        break;
    case KIND_MOD:
        if (b == 0)
            divide_by_zero(op);
        r = a % b;
        // The C++ remainder has the sign of the dividend, but mod takes that of the divisor. For
        // -7 mod 3 the remainder is -1, the signs differ, and adding 3 gives 2. rem below keeps
        // the remainder as it is.
        if (r != 0 && ((r < 0) != (b < 0)))
            r += b;
        break;
    case KIND_REM:
        if (b == 0)
            divide_by_zero(op);
        r = a % b;
        break;
    case KIND_ANDR: {
        // Only bits within the operand's width count: a 4-bit constant reduces to 1 when its low
        // four bits are 0xf, whatever the word holds above them.
        uint32_t m = mask_of(ha);
        r = ((uint32_t)a & m) == m;
        h = 0;
        break;
    }
    case KIND_ORR:
        r = ((uint32_t)a & mask_of(ha)) != 0;
        h = 0;
        break;
    case KIND_NOT:
        // The complement is cut to the operand's width, so NOT of the 4-bit 0101 is 1010 and not a
        // word full of ones.
        r = (int32_t)(~(uint32_t)a & mask_of(ha));
        break;
    case KIND_ABS:
        r = clip_result(a < 0 ? -a : a, kind, op, &h);
        break;
    case KIND_UPLUS:
        break;
    case KIND_UMINUS:
        r = clip_result(-a, kind, op, &h);
        break;
    case KIND_AND: r = (int32_t)((uint32_t)a & (uint32_t)b); h = std::max(ha, hb); break;
    case KIND_OR: r = (int32_t)((uint32_t)a | (uint32_t)b); h = std::max(ha, hb); break;
    case KIND_XOR: r = (int32_t)((uint32_t)a ^ (uint32_t)b); h = std::max(ha, hb); break;
    case KIND_NAND: case KIND_NOR: case KIND_XNOR: {
        h = std::max(ha, hb);
        uint32_t x = kind == KIND_NAND ? ((uint32_t)a & (uint32_t)b)
                     : kind == KIND_NOR ? ((uint32_t)a | (uint32_t)b)
                                        : ((uint32_t)a ^ (uint32_t)b);
        // The inversion would set the bits above the wider operand, so they are masked away. Of
        // two one-bit ones, NAND gives 0.
        r = (int32_t)(~x & mask_of(h));
        break;
    }
    case KIND_ARRAY_INDEX: {
        // b and c are the offsets of the highest and lowest bit selected.
        long long c = third ? const_int(third) : b;
        vhdl_symbol_t *type = indexed_symbol(op);
        if (type && type->kind != KIND_TYPE)
            type = nullptr;
        // The highest offset below the lowest means an empty selection. The left node becomes the
        // marker of a null array with the selection's type; the type was read from op above,
        // before op is freed.
        if (b < c) {
            node_dispose(right);
            node_dispose(third);
            free_shell(op);
            node_clear_payload(left);
            left->kind = KIND_STATIC_VALUE;
            set_static_value_type(left, type);
            return left;
        }
        // Bits outside the prefix do not exist.
        if (c < 0 || b > ha)
            vhdl_fatal(407, op);
        // With offsets 7 and 4 on the 8-bit value 0xA5, the shift by 4 and the mask of four bits
        // give 0xA, and the new highest bit index is 3.
        r = (int32_t)(((uint32_t)a >> c) & mask_of((int)(b - c)));
        h = (int)(b - c);
        set_const_node_type(left, type);
        break;
    }
    default:
        vhdl_internal("Constant_prop", op);
    }
    // A value is one 32-bit word, so computed widths beyond it are cut back: operands with highest
    // bits 20 and 20 would ask for 41 in a product.
    if (h >= 32)
        h = 31;
    // An integer result holds its value whatever its operands' widths and
    // subtypes: the negation of a narrow natural (a loop index plus one)
    // or a difference below zero is signed, and -3 needs three bits where
    // 3 had two. Read as the operand's unsigned bits, the value would
    // lose its sign when widened.
    if (integer_arithmetic(kind)) {
        vhdl_symbol_t *type = const_node_type(left);
        if (is_type_word(type) && type_class_code(type) == CLASS_INTEGER) {
            // A negative result cannot keep a type whose representation is unsigned. It moves to
            // the root base type if that is signed, otherwise to universal_integer.
            if (r < 0 && !width_twos_comp(type)) {
                vhdl_symbol_t *base = root_base_type(type);
                set_const_node_type(left, is_type_word(base) && width_twos_comp(base) ? base : type_universal_integer());
            }
            // Below zero it fills the whole integer: the bits above the
            // operands' are its sign, and whatever takes the value in
            // (an element, a record field, an aggregate) pads with zeros.
            if (r < 0)
                h = 31;
            bool is_signed = width_twos_comp(const_node_type(left));
            // Counts the bits the value needs: 8 takes four, and in a signed type a fifth for the
            // sign. The loop below widens h to that when the operand widths gave less; it does not
            // narrow it.
            unsigned long magnitude = (unsigned long)(r < 0 ? ~r : r);
            int needed = 0;
            while (needed < 32 && (magnitude >> needed) != 0)
                needed++;
            if (is_signed)
                needed++;
            if (needed - 1 > h)
                h = needed - 1 < 31 ? needed - 1 : 31;
        }
    }
    // A comparison is a boolean whatever its operands were.
    switch (kind) {
    case TOK_LE: case TOK_LT: case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE:
        if (std_type_boolean())
            set_const_node_type(left, std_type_boolean());
        break;
    default:
        break;
    }
    set_const_value(left, (uint32_t)(int32_t)r);
    set_const_node_high(left, h);
    node_dispose(right);
    node_dispose(third);
    free_shell(op);
    return left;
}

// ---------------------------------------------------------------------------
// eval
// ---------------------------------------------------------------------------

namespace {

vhdl_node_t *eval_node(vhdl_node_t *p);

// The kinds whose two operands sit in the left and right words. eval_node evaluates them all in
// one way, left first; kinds with another layout have their own case there.
bool binary_kind(int kind)
{
    switch (kind) {
    case TOK_AMPERSAND: case TOK_POWER: case TOK_STAR: case TOK_PLUS: case TOK_MINUS: case TOK_LE: case TOK_LT:
    case TOK_EQ: case TOK_GE: case TOK_GT: case TOK_NE: case TOK_SLASH: case TOK_SLL: case TOK_SRL: case TOK_SLA:
    case TOK_SRA: case TOK_ROL: case TOK_ROR: case KIND_ZXT: case KIND_SXT: case KIND_MAP: case KIND_AND:
    case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
    case KIND_XOR: case KIND_MOD: case KIND_REM: case KIND_XNOR: case KIND_REVERSE: case KIND_SL0:
    case KIND_SL0S: case KIND_SR0: case KIND_SRS:
        return true;
    default:
        return false;
    }
}

// Evaluates the tree in a word and leaves the word empty. The result may be a different node or a
// list, so the caller has to store it back if the node is to keep it. An empty word gives null.
vhdl_node_t *eval_word(vhdl_node_t *&slot)
{
    vhdl_node_t *t = take(slot);
    return t ? eval(t) : nullptr;
}

std::vector<vhdl_node_t *> expand(vhdl_node_t *list) { return split_bits(list ? bitblast(list) : nullptr); }

// Duplicating a node brings its next chain along; the chain is dropped so that the copy is one
// detached bit.
vhdl_node_t *copy_bit(const vhdl_node_t *b)
{
    vhdl_node_t *c = node_dup(b);
    node_dispose(c->next);
    c->next = nullptr;
    return c;
}

// A shift or rotation by an amount unknown now cannot be turned into a bit list, and is an
// internal error at this stage.
long constant_amount(vhdl_node_t *right, const vhdl_node_t *at)
{
    if (!is_const(right))
        vhdl_internal("Complex operation on SIGNAL", at);
    return const_int(right);
}

// sll, srl, sla, sra and the lowered shifts SL0, SL0S, SR0, SRS.
vhdl_node_t *shift_bits(int kind, vhdl_node_t *left, vhdl_node_t *right, const vhdl_node_t *at)
{
    long long a = constant_amount(right, at);
    node_dispose(right);
    if (a == 0)
        return left;
    // A negative amount shifts the other way by its absolute value: sll by -2 is srl by 2. SL0S
    // and SRS have no counterpart here and keep their direction.
    if (a < 0) {
        a = -a;
        switch (kind) {
        case TOK_SLL: kind = TOK_SRL; break;
        case TOK_SRL: kind = TOK_SLL; break;
        case TOK_SLA: kind = TOK_SRA; break;
        case TOK_SRA: kind = TOK_SLA; break;
        case KIND_SL0: kind = KIND_SR0; break;
        case KIND_SR0: kind = KIND_SL0; break;
        default: break;
        }
    }
    std::vector<vhdl_node_t *> x = expand(left);
    size_t n = x.size();
    if (n == 0)
        return nullptr;
    if (kind == KIND_SRS) {
        // x plus its sign bit, rippled from the least significant bit.
        vhdl_node_t *carry = copy_bit(x[n - 1]);
        for (size_t i = 0; i < n; i++) {
            vhdl_node_t *xi = x[i];
            vhdl_node_t *ci = carry;
            vhdl_node_t *xor_op = new_binary(KIND_XOR, nullptr, nullptr, at);
            vhdl_node_t *sum = bits_logic_op(xor_op, copy_bit(xi), copy_bit(ci));
            vhdl_node_t *and_op = new_binary(KIND_AND, nullptr, nullptr, at);
            // This step consumes xi and the old carry, so the sum before it worked on copies. The
            // last carry falls off the top and is disposed after the loop.
            carry = bits_logic_op(and_op, xi, ci);
            x[i] = sum;
        }
        node_dispose(carry);
    }
    // Shifting by more than the length has the same effect as shifting by the length; the limit
    // keeps the index arithmetic below within the vector.
    size_t amount = (size_t)std::min<long long>(a, (long long)n);
    bool left_shift = kind == TOK_SLL || kind == TOK_SLA || kind == KIND_SL0 || kind == KIND_SL0S;
    // Makes one new bit for a vacated place: the top bit for sra and SRS, the lowest for sla, 0
    // for the rest. For SRS the top bit is that of the sum computed above.
    auto fill = [&]() -> vhdl_node_t * {
        switch (kind) {
        case TOK_SRA: case KIND_SRS: return copy_bit(x[n - 1]);
        case TOK_SLA: return copy_bit(x[0]);
        default: return new_bit(0, at);
        }
    };
    std::vector<vhdl_node_t *> out;
    out.reserve(n);
    if (left_shift) {
        size_t keep = n - amount;
        // SL0S gives up one more bit at the top and puts a 0 there. Four bits x0 to x3 shifted by
        // 1 become 0, x0, x1, 0 from the low end, so the length stays the same.
        if (kind == KIND_SL0S && keep > 0)
            keep--;
        for (size_t i = 0; i < amount; i++)
            out.push_back(fill());
        for (size_t i = 0; i < keep; i++)
            out.push_back(x[i]);
        if (kind == KIND_SL0S && amount < n)
            out.push_back(fill());
        std::vector<vhdl_node_t *> rest(x.begin() + (long)keep, x.end());
        for (size_t i = 0; i < rest.size(); i++)
            node_dispose(rest[i]);
    } else {
        // The fills are made before the shifted-out bits are disposed. When the amount equals the
        // length, the sign bit they are copied from is among those bits.
        std::vector<vhdl_node_t *> fills;
        for (size_t i = 0; i < amount; i++)
            fills.push_back(fill());
        for (size_t i = 0; i < amount; i++)
            node_dispose(x[i]);
        for (size_t i = amount; i < n; i++)
            out.push_back(x[i]);
        out.insert(out.end(), fills.begin(), fills.end());
    }
    return chain_bits(out);
}

vhdl_node_t *rotate_bits(int kind, vhdl_node_t *left, vhdl_node_t *right, const vhdl_node_t *at)
{
    long long a = constant_amount(right, at);
    node_dispose(right);
    if (a < 0) {
        a = -a;
        kind = kind == TOK_ROL ? TOK_ROR : TOK_ROL;
    }
    std::vector<vhdl_node_t *> x = expand(left);
    size_t n = x.size();
    if (n == 0)
        return nullptr;
    // Whole turns change nothing, so just the rest of the division by the length counts.
    a %= (long long)n;
    if (a == 0)
        return chain_bits(x);
    // k is the last bit that moves to the top end. For four bits, rol by 1 gives k 2 and the new
    // order x3, x0, x1, x2 from the low end; ror by 1 gives k 0 and x1, x2, x3, x0.
    size_t k = kind == TOK_ROL ? n - (size_t)a - 1 : (size_t)a - 1;
    std::vector<vhdl_node_t *> out(x.begin() + (long)k + 1, x.end());
    out.insert(out.end(), x.begin(), x.begin() + (long)k + 1);
    return chain_bits(out);
}

vhdl_node_t *extend_bits(int kind, vhdl_node_t *left, vhdl_node_t *right, const vhdl_node_t *at)
{
    if (!is_plain_const(right))
        vhdl_internal("Can't extend by non-constant", at);
    // The right operand is the final width, not the number of bits to add. A value that is already
    // wider loses its top bits.
    long width = const_int(right);
    node_dispose(right);
    if (width <= 0)
        vhdl_internal("cant extent to width of zero", at);
    std::vector<vhdl_node_t *> x = expand(left);
    if (x.empty())
        vhdl_internal("eval result is NULL", at);
    if ((long)x.size() > width) {
        for (size_t i = (size_t)width; i < x.size(); i++)
            node_dispose(x[i]);
        x.resize((size_t)width);
    } else {
        // Points to the node and not to its slot in the vector, so it stays valid while push_back
        // moves the storage. Sign extension of 1010 to six bits gives 111010.
        const vhdl_node_t *msb = x.back();
        while ((long)x.size() < width)
            x.push_back(kind == KIND_SXT ? copy_bit(msb) : new_bit(0, at));
    }
    return chain_bits(x);
}

// A pattern of at least two constants with exactly one 1 and all other
// places marked as don't cares (the marks are cleared).
bool one_hot_pattern(vhdl_node_t *right)
{
    // The marks are cleared only on success, so a list that fails the test keeps its flags for the
    // XOR comparison. On success the pattern holds plain bits that can be ANDed with the other
    // operand.
    int count = 0, ones = 0, marked = 0;
    for (vhdl_node_t *e = right; e; e = e->next) {
        if (!is_const(e))
            return false;
        count++;
        ones += const_bits(e) == 1;
        marked += const_flag(e) == CONST_FLAG_ONE_HOT_DC;
    }
    if (count < 2 || ones != 1 || marked != count - 1)
        return false;
    for (vhdl_node_t *e = right; e; e = e->next)
        set_const_flag(e, 0);
    return true;
}

// A null array compares below anything else.
void static_value_operands(vhdl_node_t *&left, vhdl_node_t *&right, const vhdl_node_t *at)
{
    bool l = is_static_value(left), r = is_static_value(right);
    if (!l && !r)
        return;
    node_dispose(left);
    node_dispose(right);
    // A null array becomes 0 and other values become 1. Two null arrays then compare equal, and a
    // null array is less than one with elements.
    left = new_bit(l ? 0 : 1, at);
    right = new_bit(r ? 0 : 1, at);
}

vhdl_node_t *equality(vhdl_node_t *p, vhdl_node_t *left, vhdl_node_t *right)
{
    int kind = p->kind;
    static_value_operands(left, right, p);
    // For a one-hot comparison just the place holding the 1 matters: ANDing with 0010 and ORing
    // the result leaves bit 1 of the other operand. The mark on the node covers = and /=; the
    // search for a pattern is done for = alone.
    bool one_hot = equality_one_hot(p) == ONE_HOT_MARK;
    if (!one_hot && kind == TOK_EQ)
        one_hot = one_hot_pattern(right);
    vhdl_node_t *value;
    if (one_hot) {
        vhdl_node_t *bits = bits_logic_op(new_binary(KIND_AND, nullptr, nullptr, p), left, right);
        value = bits_reduce(new_unary(KIND_ORR, nullptr, p), bits);
        if (kind == TOK_NE)
            value = node_logic_not(value);
    } else {
        // XOR gives 1 where the operands differ and the OR tells whether there is such a place.
        // That is /= directly, and = needs the inversion, the opposite of the one-hot branch
        // above.
        vhdl_node_t *bits = bits_logic_op(new_binary(KIND_XOR, nullptr, nullptr, p), left, right);
        value = bits_reduce(new_unary(KIND_ORR, nullptr, p), bits);
        if (kind == TOK_EQ)
            value = node_logic_not(value);
    }
    free_shell(p);
    return value;
}

vhdl_node_t *assignment(vhdl_node_t *p, vhdl_node_t *target, vhdl_node_t *value)
{
    // With a null array on either side there is nothing to assign. The node is returned with both
    // words empty.
    if (is_static_value(target) || is_static_value(value)) {
        node_dispose(target);
        node_dispose(value);
        return p;
    }
    std::vector<vhdl_node_t *> t = expand(target);
    std::vector<vhdl_node_t *> v = expand(value);
    // A single tristate or combinational value stands for all target bits and is copied to them.
    // Other short values are padded with zeros at the top, and values longer than the target lose
    // their top bits.
    bool replicate = v.size() == 1 && (v[0]->kind == KIND_TRISTATE || v[0]->kind == KIND_COMBINATIONAL);
    if (v.size() > t.size()) {
        for (size_t i = t.size(); i < v.size(); i++)
            node_dispose(v[i]);
        v.resize(t.size());
    }
    while (v.size() < t.size())
        v.push_back(replicate ? copy_bit(v[0]) : new_bit(0, p));
    // state_value replaces a reference by its constant only when that is 0. Here the first bit of
    // an assigned value is also replaced when its version is known to be 1.
    if (!v.empty() && front().eval_process_mode)
        if (vhdl_node_t *d = version_value(v[0]))
            if (is_plain_const(d) && const_bits(d) == 1) {
                node_dispose(v[0]);
                v[0] = copy_bit(d);
            }
    set_assign_target(p, chain_bits(t));
    set_assign_value(p, chain_bits(v));
    return p;
}

// Picks the bits low to high out of prefix, both counted from its low end. It consumes its
// arguments and the node p, which still supplies the type and the position for messages until it
// is freed. A missing low means one bit, the one at high.
vhdl_node_t *select_bits(vhdl_node_t *p, vhdl_node_t *prefix, vhdl_node_t *high, vhdl_node_t *low)
{
    if (is_static_value(high)) {
        node_dispose(prefix);
        node_dispose(low);
        free_shell(p);
        return high;
    }
    if (is_static_value(prefix))
        vhdl_fatal(406, p);
    if (!low && high)
        low = copy_bit(high);
    if (!is_const(high) || !is_const(low))
        vhdl_internal("Complex operation on SIGNAL", p);
    long long hi = const_int(high), lo = const_int(low);
    node_dispose(low);
    // An empty range yields the marker of a null array, with a type only if p names one. Both the
    // marker's position and its type are taken before high and p are released.
    if (hi < lo) {
        vhdl_node_t *marker = node_new_at(KIND_STATIC_VALUE, high);
        set_static_value_type(marker, indexed_symbol(p) && indexed_symbol(p)->kind == KIND_TYPE ? indexed_symbol(p) : nullptr);
        node_dispose(high);
        node_dispose(prefix);
        free_shell(p);
        return marker;
    }
    node_dispose(high);
    // A single reference is narrowed in place instead of being cut. The offsets count from its own
    // low bit: selecting 3 down to 0 of bits 15 down to 8 leaves 11 down to 8.
    if (prefix && prefix->kind == KIND_STATE && !prefix->next) {
        long long base = (long long)state_low(prefix);
        long long top = (long long)state_high(prefix);
        if (lo < 0 || base + hi > top)
            vhdl_fatal(407, p);
        set_state_low(prefix, (intptr_t)(base + lo));
        set_state_high(prefix, (intptr_t)(base + hi));
        free_shell(p);
        return prefix;
    }
    long long total = 0;
    for (const vhdl_node_t *e = prefix; e; e = e->next)
        total += element_bits(e);
    // Selecting outside the prefix is fatal, so the loop below finds a bit for each selected
    // offset.
    if (hi < 0 || total < hi + 1 || lo < 0)
        vhdl_fatal(407, p);
    // Only the elements that hold selected bits are cut into bits: an
    // element of a long constant read by index costs its word, not the
    // whole constant.
    std::vector<vhdl_node_t *> kept;
    long long position = 0;
    for (vhdl_node_t *e = prefix; e;) {
        vhdl_node_t *next = e->next;
        e->next = nullptr;
        long long w = element_bits(e);
        if (position + w <= lo || position > hi) {
            node_dispose(e);
        } else {
            long long i = position;
            for (vhdl_node_t *b : split_bits(bitblast(e))) {
                if (i >= lo && i <= hi)
                    kept.push_back(b);
                else
                    node_dispose(b);
                i++;
            }
        }
        position += w;
        e = next;
    }
    if (kept.empty())
        vhdl_internal("bit select error", p);
    free_shell(p);
    return chain_bits(kept);
}

vhdl_node_t *map_value(vhdl_node_t *p, vhdl_node_t *left, vhdl_node_t *right)
{
    std::vector<vhdl_node_t *> l = expand(left);
    // The right side is brought to the width of the left, cut or padded with zeros at the top. An
    // open or null array value has no bits to adjust and passes through.
    if (right && right->kind != KIND_OPEN && right->kind != KIND_STATIC_VALUE) {
        std::vector<vhdl_node_t *> r = expand(right);
        if (r.size() > l.size()) {
            for (size_t i = l.size(); i < r.size(); i++)
                node_dispose(r[i]);
            r.resize(l.size());
        }
        while (r.size() < l.size())
            r.push_back(new_bit(0, p));
        right = chain_bits(r);
    }
    // With element_high 0 the reversal goes bit by bit, so both lists in the finished MAP run from
    // the most significant bit down.
    set_binary_left(p, reverse_elements(chain_bits(l), 0));
    set_binary_right(p, reverse_elements(right, 0));
    return p;
}

vhdl_node_t *state_value(vhdl_node_t *p)
{
    vhdl_node_t *d = version_value(p);
    if (!d)
        return p;
    // The node is rewritten in place with the payload of the definition, which stays untouched for
    // other readers. Only the value 0 is taken over here.
    if (is_plain_const(d) && const_bits(d) == 0) {
        vhdl_symbol_t *type = const_node_type(d);
        node_clear_payload(p);
        p->kind = KIND_CONSTANT_NODE;
        set_const_node_type(p, type);
        set_const_node_bits(p, const_node_bits(d));
        set_const_node_high(p, const_node_high(d));
        set_const_node_flags(p, const_node_flags(d));
        return p;
    }
    if (d->kind == KIND_STATE) {
        // The reference is redirected by one step, and not when the node reached is itself defined
        // by a COMBINATIONAL; then p keeps its own symbol and version.
        vhdl_node_t *dd = version_value(d);
        if (!dd || dd->kind != KIND_COMBINATIONAL) {
            // A reference whose version holds another reference reads that
            // one: its symbol, bits and version.
            set_state_symbol(p, state_symbol(d));
            set_state_high(p, state_high(d));
            set_state_low(p, state_low(d));
            set_state_version_cell(p, state_version_cell(d));
        }
    }
    return p;
}

// True for the Reverse of one object reference, outside process bodies:
// evaluating it changes nothing but the order of its bits.
bool reversed_object(const vhdl_node_t *r)
{
    // In process mode evaluating the reference may replace it by a constant or another reference,
    // so the shortcut is refused there and the operand goes through eval.
    if (front().eval_process_mode || !r || r->kind != KIND_REVERSE || r->next || r->link)
        return false;
    const vhdl_node_t *x = binary_left(r), *h = binary_right(r);
    return x && x->kind == KIND_STATE && !x->next && !x->link && h && is_plain_const(h) && !h->link;
}

// The bits high .. low (plain constants, counted from the low end of the
// reversed value) of the object reference x reversed in elements of
// element_high + 1 bits, as bitblast, reverse_elements and select_bits make
// them; x is consumed. Null (x untouched) where those would not cut x into
// whole elements or the bits lie outside it.
vhdl_node_t *turned_element(vhdl_node_t *x, int element_high, const vhdl_node_t *high, const vhdl_node_t *low)
{
    if (!high || !low || !is_plain_const(high) || !is_plain_const(low))
        return nullptr;
    long long hi = const_int(high), lo = const_int(low);
    long top = (long)state_high(x), base = (long)state_low(x);
    if (!(top > base && (base >= 0 || (state_symbol(x) && base >= (long)object_low(state_symbol(x))))))
        return nullptr;
    long long total = (long long)top - base + 1, w = element_high < 0 ? 1 : (long long)element_high + 1;
    // Both tests keep the shortcut equal to the long way: a partial element would move
    // differently, and an offset outside the object must reach the error in select_bits. On null
    // the caller cuts the whole object.
    if (total % w != 0 || lo < 0 || hi < lo || hi >= total)
        return nullptr;
    long long count = total / w;
    std::vector<vhdl_node_t *> kept;
    bool first_kept = false;
    for (long long i = lo; i <= hi; i++) {
        // Maps an offset in the reversed value back to the object. In 32 bits with elements of 8,
        // offsets 0 to 7 lie in element 0 and come from element 3, bits 24 to 31; the position
        // inside the element is unchanged.
        long long j = (count - 1 - i / w) * w + i % w;
        if (j == 0) {
            // The first bit is the reference itself, as bitblast leaves it.
            set_state_high(x, base);
            kept.push_back(x);
            first_kept = true;
            // x now covers just its lowest bit, but its symbol, version and alias are still there
            // for the bits made after it, and base was read beforehand.
            continue;
        }
        vhdl_node_t *bit = node_new_at(KIND_STATE, x);
        set_state_symbol(bit, state_symbol(x));
        set_state_high(bit, base + (long)j);
        set_state_low(bit, base + (long)j);
        set_state_version_cell(bit, state_version_cell(x));
        set_state_alias_type(bit, state_alias_type(x));
        kept.push_back(bit);
    }
    if (!first_kept)
        node_dispose(x);
    return chain_bits(kept);
}

// Steps 2 and 3 of eval for one node without chains.
vhdl_node_t *eval_node(vhdl_node_t *p)
{
    // Works in two stages. The first evaluates the operands of the node according to its kind and
    // records whether they are all plain constants. The second folds those through Constant_prop
    // or builds the bit list for the kind. The node is consumed; the result may be the node
    // itself, another one, or a chain of bits.
    int kind = p->kind;
    vhdl_node_t *left = nullptr, *right = nullptr, *third = nullptr;
    int all = 1;
    if (binary_kind(kind)) {
        left = eval_word(binary_left_slot(p));
        right = eval_word(binary_right_slot(p));
        all = is_plain_const(left) && is_plain_const(right);
    } else {
        switch (kind) {
        case TOK_ASSIGN:
            // An assignment to a static object leaves nothing to generate: it turns into a
            // declaration node and neither side is evaluated.
            if (static_object_symbol(assign_target(p))) {
                node_make_declaration(p);
                front().eval_all_constant = 0;
                return p;
            }
            left = eval_word(assign_target_slot(p));
            third = eval_word(assign_value_slot(p));
            all = 0;
            break;
        case KIND_ANDR: case KIND_ORR: case KIND_NOT: case KIND_ABS: case KIND_UPLUS: case KIND_UMINUS:
        case KIND_AGGREGATE:
            left = eval_word(unary_operand_slot(p));
            all = is_plain_const(left);
            break;
        case KIND_COMBINATIONAL:
            // In process mode the operand is not evaluated, only split into bits in the second
            // stage.
            if (!front().eval_process_mode)
                set_unary_operand(p, eval_word(unary_operand_slot(p)));
            all = 0;
            break;
        case KIND_ARRAY_INDEX: case KIND_SLICE_NAME: {
            // An element of an ascending array object is read or written
            // through a Reverse of the whole object; the Reverse waits for
            // the index, so that a static one selects the element's bits
            // without cutting the whole object into bits.
            vhdl_node_t *turned = nullptr;
            int turned_high = 0;
            if (kind == KIND_ARRAY_INDEX && reversed_object(indexed_prefix(p))) {
                vhdl_node_t *r = take(indexed_prefix_slot(p));
                turned = take(binary_left_slot(r));
                vhdl_node_t *h = take(binary_right_slot(r));
                turned_high = const_int(h);
                node_dispose(h);
                free_shell(r);
            } else {
                left = eval_word(indexed_prefix_slot(p));
            }
            bool to = indexed_direction(p) == TOK_TO;
            if (kind == KIND_SLICE_NAME) {
                // In a slice the left word holds the low offset and the right word the high one.
                // They are used as they are, without the scaling by element width that an index
                // gets below.
                third = eval_word(indexed_left_slot(p));
                right = eval_word(indexed_right_slot(p));
                node_dispose(take(indexed_layout_slot(p)));
                // From here on it is selected like any bit range.
                p->kind = kind = KIND_ARRAY_INDEX;
            } else {
                // right is to hold the high end and third the low end. An ascending range has its
                // high end on the right, a descending one on the left. A single index has one
                // value, and the other stays null.
                right = eval_word(to ? indexed_right_slot(p) : indexed_left_slot(p));
                third = eval_word(to ? indexed_left_slot(p) : indexed_right_slot(p));
                vhdl_node_t *layout = take(indexed_layout_slot(p));
                if (!layout)
                    vhdl_internal("array missing siz", p);
                long width = (long)layout_width(layout);
                long low_bound = (long)layout_low(layout);
                if (width <= 0)
                    width = 1;
                if (layout_one_hot(layout) == ONE_HOT_MARK) {
                    right = one_hot_position(right);
                    third = one_hot_position(third);
                }
                node_dispose(layout);
                if (is_plain_const(right) && (!third || is_plain_const(third))) {
                    long long hi = const_int(right);
                    long long lo = third ? const_int(third) : hi;
                    // Turns element numbers into bit offsets. With elements of 8 bits and low
                    // bound 1, index 3 covers the bits from (3 - 1) * 8 = 16 to 16 + 7 = 23.
                    long long new_lo = (lo - low_bound) * width;
                    long long new_hi = (hi - low_bound) * width + width - 1;
                    // Must come before right is overwritten with the high offset, as the copy
                    // supplies the node for the low one.
                    if (!third)
                        third = copy_bit(right);
                    set_const_value(third, (uint32_t)(int32_t)new_lo);
                    set_const_node_high(third, bits_needed((long)(int32_t)new_lo) - 1);
                    set_const_value(right, (uint32_t)(int32_t)new_hi);
                    set_const_node_high(right, bits_needed((long)(int32_t)new_hi) - 1);
                }
                if (turned) {
                    if (vhdl_node_t *bits = turned_element(turned, turned_high, right, third)) {
                        node_dispose(right);
                        node_dispose(third);
                        free_shell(p);
                        front().eval_all_constant = 0;
                        return bits;
                    }
                    // turned_element returned null and left the object untouched, so it is cut and
                    // reversed as a whole, and select_bits picks from that.
                    left = reverse_elements(bitblast(turned), turned_high);
                }
            }
            all = is_plain_const(left) && is_plain_const(right) && (!third || is_plain_const(third));
            break;
        }
        case KIND_WHEN: case KIND_DC_CASE:
            set_when_choices(p, eval_word(when_choices_slot(p)));
            set_when_body(p, eval_word(when_body_slot(p)));
            all = 0;
            break;
        case KIND_CASE_STATEMENT:
            set_case_selector(p, eval_word(case_selector_slot(p)));
            set_case_alternatives(p, eval_word(case_alternatives_slot(p)));
            all = 0;
            break;
        case KIND_RANGE:
            set_range_left(p, eval_word(range_left_slot(p)));
            set_range_right(p, eval_word(range_right_slot(p)));
            // A range returns here with its bounds evaluated. eval also exempts it from packing,
            // so it stays a Range node.
            front().eval_all_constant = 0;
            return p;
        case KIND_LEAVE:
            set_leave_condition(p, eval_word(leave_condition_slot(p)));
            all = 0;
            break;
        case KIND_WAIT:
            set_wait_condition(p, eval_word(wait_condition_slot(p)));
            all = 0;
            break;
        case KIND_LABEL:
            set_label_node_statement(p, eval_word(label_node_statement_slot(p)));
            all = 0;
            break;
        case KIND_ASSERTION:
            // The operands are evaluated and dropped: messages raised on the way still appear, but
            // the assertion itself stays behind with empty words.
            node_dispose(eval_word(assert_condition_slot(p)));
            node_dispose(eval_word(assert_report_slot(p)));
            node_dispose(eval_word(assert_severity_slot(p)));
            all = 0;
            break;
        case KIND_IF_STATEMENT: {
            vhdl_node_t *cond = eval_word(if_condition_slot(p));
            if (cond) {
                std::vector<vhdl_node_t *> bits = expand(cond);
                // A condition is one bit, so the lowest is kept and the others are disposed. A
                // condition that is present has at least one bit, so bits[0] exists.
                dispose_all(bits, 1);
                cond = bits[0];
            }
            set_if_condition(p, cond);
            set_if_then_part(p, eval_word(if_then_part_slot(p)));
            set_if_else_part(p, eval_word(if_else_part_slot(p)));
            all = 0;
            break;
        }
        case KIND_FOR_LOOP: case KIND_PLAIN_LOOP:
            set_loop_body(p, eval_word(loop_body_slot(p)));
            all = 0;
            break;
        case KIND_ATTRIBUTE:
            left = eval_word(attr_parameter_slot(p));
            all = is_plain_const(left);
            break;
        case KIND_OPERATOR_INSTANCE:
            for (vhdl_node_t **slot : {&operator_first_inputs_slot(p), &operator_second_inputs_slot(p),
                                       &operator_dependencies_slot(p), &operator_outputs_slot(p),
                                       &operator_control_slot(p)})
                *slot = eval_word(*slot);
            all = 0;
            break;
        case KIND_STATE: case KIND_CONSTANT_NODE: case KIND_OTHERS_CHOICE: case KIND_DECLARATION:
        case KIND_STATIC_VALUE: case KIND_OPEN: case KIND_TRISTATE: case KIND_TYPE: case KIND_UNAFFECTED:
            all = 0;
            break;
        default:
            vhdl_internal("unknown type in eval", p);
        }
    }
    // Set after the operands, because their own evaluation overwrites this shared flag.
    front().eval_all_constant = all;

    if (all && is_foldable_operator(kind))
        return Constant_prop(p, left, right, third);

    switch (kind) {
    case TOK_AMPERSAND:
        free_shell(p);
        if (is_static_value(left)) {
            node_dispose(left);
            return right;
        }
        if (is_static_value(right)) {
            node_dispose(right);
            return left;
        }
        // Lists start at the low end and the right operand of & supplies the low bits, so the left
        // is appended behind it. A null array adds nothing, and the other operand is the result.
        return append_next(bitblast(right), bitblast(left));
    case TOK_PLUS: case TOK_MINUS:
        vhdl_internal("Bad plus or minus in eval", p);
    case TOK_ASSIGN:
        return assignment(p, left, third);
    case TOK_LE: case TOK_LT: case TOK_GE: case TOK_GT:
        // Constants that fit in one word were folded above. What arrives here includes constants
        // of several words and null arrays; bits that are not constant end in the internal error
        // of bits_compare.
        static_value_operands(left, right, p);
        return bits_compare(p, left, right);
    case TOK_EQ: case TOK_NE:
        return equality(p, left, right);
    case TOK_SLL: case TOK_SRL: case TOK_SLA: case TOK_SRA:
    case KIND_SL0: case KIND_SL0S: case KIND_SR0: case KIND_SRS: {
        vhdl_node_t *v = shift_bits(kind, left, right, p);
        free_shell(p);
        return v;
    }
    case TOK_ROL: case TOK_ROR: {
        vhdl_node_t *v = rotate_bits(kind, left, right, p);
        free_shell(p);
        return v;
    }
    case KIND_STATE:
        return front().eval_process_mode ? state_value(p) : p;
    case KIND_CONSTANT_NODE: case KIND_WHEN: case KIND_DC_CASE: case KIND_LEAVE: case KIND_OTHERS_CHOICE:
    case KIND_WAIT: case KIND_STATIC_VALUE: case KIND_OPEN: case KIND_TRISTATE: case KIND_OPERATOR_INSTANCE:
    case KIND_LABEL: case KIND_TYPE: case KIND_UNAFFECTED: case KIND_ASSERTION: case KIND_DECLARATION:
        return p;
    case KIND_ZXT: case KIND_SXT: {
        vhdl_node_t *v = extend_bits(kind, left, right, p);
        free_shell(p);
        return v;
    }
    case KIND_ANDR: case KIND_ORR:
        return bits_reduce(p, left);
    case KIND_NOT:
        free_shell(p);
        return bits_not(left);
    case KIND_UPLUS: case KIND_AGGREGATE:
        free_shell(p);
        return left;
    case KIND_QUALIFIED_EXPRESSION: case KIND_TYPE_CONVERSION:
        // The left operand was evaluated but has no part in the value; the result is the right
        // operand unchanged.
        node_dispose(left);
        free_shell(p);
        return right;
    case KIND_ATTRIBUTE:
        free_shell(p);
        return left;
    case KIND_MAP:
        return map_value(p, left, right);
    case KIND_ARRAY_INDEX:
        return select_bits(p, left, right, third);
    case KIND_AND: case KIND_OR: case KIND_NAND: case KIND_NOR: case KIND_XOR: case KIND_XNOR:
        return bits_logic_op(p, left, right);
    case KIND_CASE_STATEMENT:
        if (!case_alternatives(p))
            node_make_declaration(p);
        return p;
    case KIND_IF_STATEMENT:
        if (!if_condition(p))
            node_make_declaration(p);
        return p;
    // An unrolled loop (a while loop is one without iteration scheme) is
    // the list of its iterations.
    case KIND_FOR_LOOP: case KIND_PLAIN_LOOP: {
        vhdl_node_t *body = take(loop_body_slot(p));
        // eval treats a null result as an internal error, so an empty loop is replaced by a
        // declaration node.
        if (!body)
            body = node_new_at(KIND_DECLARATION, p);
        free_shell(p);
        return body;
    }
    case KIND_REVERSE: {
        if (!right)
            vhdl_internal("missing rev info", p);
        // The right operand is the highest bit index within one element, not the element's width:
        // 7 reverses in groups of eight bits.
        int h = const_int(right);
        node_dispose(right);
        free_shell(p);
        return reverse_elements(left ? bitblast(left) : nullptr, h);
    }
    case KIND_COMBINATIONAL: {
        vhdl_node_t *operand = take(unary_operand_slot(p));
        set_unary_operand(p, operand ? bitblast(operand) : nullptr);
        return p;
    }
    default:
        vhdl_internal("Complex operation on SIGNAL", p);
    }
}

// A reduction of more than 26 operands becomes a reduction over groups of
// 27, the groups chained last first.
void regroup_wide_orr(vhdl_node_t *orr)
{
    std::vector<vhdl_node_t *> ops = split_bits(take(unary_operand_slot(orr)));
    if (ops.size() <= 26) {
        set_unary_operand(orr, chain_bits(ops));
        return;
    }
    std::vector<vhdl_node_t *> groups;
    // The order inside a group is kept. 60 operands become groups of 27, 27 and 6, and the chain
    // under the outer ORR then starts with the group of 6.
    for (size_t i = 0; i < ops.size(); i += 27) {
        std::vector<vhdl_node_t *> part(ops.begin() + (long)i, ops.begin() + (long)std::min(i + 27, ops.size()));
        groups.push_back(new_unary(KIND_ORR, chain_bits(part), orr));
    }
    std::vector<vhdl_node_t *> reversed(groups.rbegin(), groups.rend());
    set_unary_operand(orr, chain_bits(reversed));
}

} // namespace

// Evaluates a list of trees and consumes it. Two chains are involved: link joins separate trees
// such as statements, next joins the elements of one value. For each tree the elements after the
// first are evaluated on their own, then the first by eval_node, and the results are joined again
// in the same order.
vhdl_node_t *eval(vhdl_node_t *tree)
{
    vhdl_node_t *head = nullptr, *tail = nullptr;
    for (vhdl_node_t *p = tree; p;) {
        vhdl_node_t *link = p->link;
        p->link = nullptr;
        // The rest of the chain is built at its end, so that a long chain
        // costs its length.
        vhdl_node_t *rest = nullptr, *rest_end = nullptr;
        for (vhdl_node_t *e = p->next; e;) {
            vhdl_node_t *next = e->next;
            e->next = nullptr;
            vhdl_node_t *v = eval(e);
            if (rest_end)
                rest_end->next = v;
            else
                rest = v;
            // The search for the end starts at the previous end, so it passes over the newly added
            // elements only.
            if (rest)
                rest_end = chain_end(rest_end ? rest_end : rest);
            e = next;
        }
        p->next = nullptr;
        // The position is saved because eval_node consumes p; the internal error below needs it
        // when no value comes back.
        uint16_t file = p->file_id;
        int line = p->line;
        bool is_range = p->kind == KIND_RANGE;
        vhdl_node_t *value = eval_node(p);
        if (!value) {
            vhdl_node_t at{};
            at.file_id = file;
            at.line = line;
            vhdl_internal("eval result is NULL", &at);
        }
        // A for loop's body brings its own statement list.
        vhdl_node_t *value_end = value;
        while (value_end->link)
            value_end = value_end->link;
        // The evaluated elements go behind those the value already has, so a first element that
        // grew into several bits keeps them below the rest.
        if (rest)
            value_end->next = append_next(value_end->next, rest);
        // A value made of plain constants is packed into one node when it has at most 32 bits:
        // eight one-bit constants become one constant with highest bit 7. Longer ones stay a chain
        // here. A result with its own link list, as from an unrolled loop, is left alone.
        if (!is_range && !is_plain_const(value) && value_end == value) {
            int all = 0;
            int count = bits_count(value, -1, &all, nullptr, nullptr);
            if (all && count <= 32) {
                vhdl_node_t *c = node_new_at(KIND_CONSTANT_NODE, value);
                set_const_value(c, (uint32_t)bits_value(value));
                set_const_node_high(c, count - 1);
                node_dispose(value);
                value = value_end = c;
            }
        }
        if (tail)
            tail->link = value;
        else
            head = value;
        tail = value_end;
        p = link;
    }
    // Only the first result is examined, and only when its top node is an ORR; wide reductions
    // deeper in the tree keep their form.
    if (head && head->kind == KIND_ORR)
        regroup_wide_orr(head);
    return head;
}
