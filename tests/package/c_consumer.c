/* c_consumer.c: a C99 program built against an installed kolvex through pkg-config. */
#include <kolvex/kolvex.h>
#include <stdio.h>

/* Builds one data entry and one raw entry in fStack, copies the stack out and compares both with
   words written by hand, returning 1 on the first mismatch. */
int main(void) {
  static const int32_t expected[] = {11, 0, 0x39, 0, 0x1032, 0x34, 4, 0, 0x2000, 0, 0xFAFB, 0};
  int32_t copy[KOLVEX_STACK_SIZE];
  int32_t n;
  int i;

  KolvexInit();
  KolvexAppendData(0x39, 0x341032, 4);
  KolvexAppend(0x2000, 0xFAFB);
  n = KolvexGet(KOLVEX_STACK_SIZE, copy);
  if (n != 11) {
    printf("KolvexGet returned %d\n", (int)n);
    return 1;
  }
  /* The bound is inclusive because N leaves out element 0: N = 11 means 12 elements. */
  for (i = 0; i <= n; ++i) {
    if (copy[i] != expected[i] || fStack[i] != expected[i]) {
      printf("element %d is 0x%04x\n", i, (unsigned)copy[i]);
      return 1;
    }
  }
  printf("kolvex %s from C: %d words\n", KOLVEX_VERSION_STRING, (int)n);
  return 0;
}
