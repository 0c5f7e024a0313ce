// The codes of the output kinds, the EDIF vendors and the LUT modes: the
// options choose them, and the front end, the scripts and the writers read
// them.
#ifndef TARNVEL_REPORT_OUTPUT_KINDS_H
#define TARNVEL_REPORT_OUTPUT_KINDS_H

// Output kinds.
enum {
    OUTPUT_TESTA = 3,
    OUTPUT_EDIF = 6,
    OUTPUT_TESTB = 7,
    OUTPUT_MINC = 16,
    OUTPUT_TESTC = 22,
    OUTPUT_CUPL = 27,
    OUTPUT_XNF = 28,
};

// EDIF vendor codes.
enum {
    VENDOR_LATTICE = 29,
    VENDOR_ACTEL = 30,
    VENDOR_ALTERA = 31,
    VENDOR_XILINX = 33,
    VENDOR_VANTIS = 34,
    VENDOR_LUCENT = 35,
    VENDOR_MOTOROLA = 36,
    VENDOR_QUICKLOGIC = 37,
    VENDOR_ATMEL = 38,
};

// LUT modes.
enum { LUT_MODE_4 = 800, LUT_MODE_5 = 801 };

#endif
