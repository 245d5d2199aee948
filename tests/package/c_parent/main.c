/* main.c: the parent project's program. */
#include <kolvex/kolvex.h>
#include <stdio.h>

#include "readout.h"

/* Exits with 1 unless build_readout left N = 9 and both reads' expected words in fStack. */
int main(void) {
  if (build_readout() != 9 || fStack[2] != 0x139 || fStack[8] != 0x1082) {
    printf("unexpected readout stack\n");
    return 1;
  }
  printf("readout stack of %d words\n", (int)fStack[0]);
  return 0;
}
