// runtime.cpp: the wait of the run-time layer, a plain sleep of the calling thread.
#include "runtime.h"

#include <chrono>
#include <thread>

void Delay(double seconds) {
  if (!(seconds > 0.0)) {
    return;
  }
  // sleep_for never returns early; rounding up keeps the wait from falling a tick short.
  const auto wait =
      std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
  std::this_thread::sleep_for(wait);
}
