// VHDL's integer arithmetic and relations on the whole integer, for tests
// that check a compiled comparison against every value of its operands.
#pragma once

#include <functional>
#include <string>

namespace synlib_test {

// rem takes the dividend's sign, mod the divisor's.
inline long vhdl_rem(long x, long d) { return x % d; }

inline long vhdl_mod(long x, long d)
{
    long r = x % d;
    return r != 0 && ((r < 0) != (d < 0)) ? r + d : r;
}

// The relation named op ("=", "/=", "<" or ">=") of l and r, as 1 or 0.
inline long vhdl_compare(const std::string &op, long l, long r)
{
    if (op == "=")
        return l == r;
    if (op == "/=")
        return l != r;
    if (op == "<")
        return l < r;
    return l >= r;
}

// An integer expression over the ports a and b, with its value.
struct int_operand_t {
    const char *text;
    std::function<long(long a, long b)> value;
};

} // namespace synlib_test
