/* readout.h: the parent project's library. */
#ifndef ACQUISITION_READOUT_H
#define ACQUISITION_READOUT_H

#include <stdint.h>

/* Builds the readout stack in fStack and returns N. */
int32_t build_readout(void);

#endif
