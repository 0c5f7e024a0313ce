// Program entry: runs one compile and exits with its code.
#include <cstdio>

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    std::printf("TARNVEL VHDL Logic Compiler %s (%s)\n", "3.1.0", "05/06/98");
    std::printf("usage   :   tvvhdl <options> <files>\n");
    return 1;
}
