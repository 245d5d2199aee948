/* plugin.h: what the plug-in offers its host. */
#ifndef PLUGIN_PLUGIN_H
#define PLUGIN_PLUGIN_H

#include <stdint.h>

/* Builds the readout stack in `stack` (1000 elements) and returns N, or -1 if it did not fit. */
int32_t plugin_build_readout(int32_t* stack);

#endif
