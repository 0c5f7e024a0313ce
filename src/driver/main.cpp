// Program entry: runs one compile and exits with its code.
#include "driver/window.h"

int main(int argc, char **argv) { return window_main(argc, argv); }
