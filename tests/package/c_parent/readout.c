/* readout.c: the parent project's own library, which builds its readout stack with kolvex. */
#include "readout.h"

#include <kolvex/kolvex.h>

int32_t build_readout(void) {
  KolvexInit();
  KolvexMultiRead(0x39, 0, 0x341080, 2, 2);
  return fStack[0];
}
