// Small helpers of the LUT decomposition: integer logarithms and the digit
// strings that encode equivalence classes.
#include <cstdio>
#include <cstdlib>

#include "optim/XL_QUICK/xl_quick.h"

int xln_log2(int a)
{
    if (a <= 0) {
        std::fprintf(stderr, "Error: can't take the log of %d\n", a);
        node_fatal_error("optim/XL_QUICK/XLN_AUX", __LINE__, "");
    }
    int bits = 0;
    // Compare in 64 bits so the largest int does not overflow the shift.
    while ((1LL << bits) < static_cast<long long>(a))
        bits++;
    return bits;
}

void xln_binary_string(int value, int length, char *text)
{
    if (value < 0 || (length < 31 && value >= (1 << length))) {
        std::printf(" The length of string of value '%d' greater than %d\n", value, length);
        std::fflush(stdout);
        std::exit(1);
    }
    for (int i = length - 1; i >= 0; i--) {
        text[i] = static_cast<char>('0' + (value & 1));
        value >>= 1;
    }
    text[length] = '\0';
}
