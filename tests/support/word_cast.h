// The containers keep untyped words: small integers stored in them and read
// back for the container tests.
#ifndef TARNVEL_TESTS_WORD_CAST_H
#define TARNVEL_TESTS_WORD_CAST_H

#include <cstdint>

inline void *W(intptr_t v) { return reinterpret_cast<void *>(v); }
inline intptr_t V(void *p) { return reinterpret_cast<intptr_t>(p); }

#endif
