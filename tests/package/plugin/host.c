/* host.c: the host program, which knows kolvex only through the plug-in. */
#include <stdint.h>
#include <stdio.h>

#include "plugin.h"

int main(void) {
  static int32_t stack[1000];
  const int32_t n = plugin_build_readout(stack);
  if (n != 19 || stack[2] != 0x139 || stack[8] != 0x1082 || stack[11] != 0x2 || stack[18] != 1) {
    printf("unexpected readout stack (N = %d)\n", (int)n);
    return 1;
  }
  printf("plug-in readout stack of %d words\n", (int)n);
  return 0;
}
