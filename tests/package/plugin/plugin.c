/* plugin.c: the plug-in, which builds its readout stack with the kolvex linked into it. */
#include "plugin.h"

#include <kolvex/kolvex.h>

int32_t plugin_build_readout(int32_t* stack) {
  KolvexStackInit(stack);
  if (!KolvexStackMultiRead(stack, 0x39, 0, 0x341080, 2, 2) ||
      !KolvexStackConditionalRead(stack, 0x39, 0, 0x34100E, 1)) {
    return -1;
  }
  return stack[0];
}
