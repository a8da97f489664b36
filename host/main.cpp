#include <stdio.h>
int main() { fprintf(stderr, "corvantis: the stand-in host is being built\n"); return 1; }
