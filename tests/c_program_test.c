/* c_program_test.c: a C99 program on the C header alone, checking every word of the table. */
#include <stdio.h>
#include <string.h>

#include "encoding_cases.h"
#include "kolvex/kolvex.h"

static int failures = 0;

static void expect(int ok, const char* name, const char* what) {
  if (!ok) {
    printf("FAILED %s: %s\n", name, what);
    ++failures;
  }
}

int main(void) {
  int32_t copy[KOLVEX_STACK_SIZE];
  int i;
  int k;

  expect(KolvexGet(KOLVEX_STACK_SIZE, copy) == 0 && copy[0] == 0, "BeforeInit", "N is 0");

  for (i = 0; i < encoding_case_count; ++i) {
    const struct encoding_case* c = &encoding_cases[i];
    memset(fStack, 0, sizeof fStack);
    KolvexInit();
    apply_encoding_case_to_fstack(c);
    expect(fStack[0] == 1 + c->word_count, c->name, "count");
    expect(fStack[1] == 0, c->name, "leading word");
    for (k = 0; k < c->word_count; ++k) {
      expect(fStack[2 + k] == c->words[k], c->name, "word");
    }
    expect(fStack[2 + c->word_count] == 0, c->name, "nothing past the entry");
    expect(KolvexGet(KOLVEX_STACK_SIZE, copy) == fStack[0], c->name, "KolvexGet result");
    expect(memcmp(copy, fStack, (size_t)(fStack[0] + 1) * sizeof copy[0]) == 0, c->name,
           "KolvexGet copy");
  }

  return failures == 0 ? 0 : 1;
}
