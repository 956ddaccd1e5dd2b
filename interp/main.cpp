// The program's entry: everything happens in the command interpreter.
#include "interp/loop.h"

int main(int argc, char** argv) { return kova_main(argc, argv); }
