/* c_program_test.c: a C99 program on the C header alone, checking every word of the table. */
#include <stdio.h>
#include <string.h>

#include "encoding_cases.h"
#include "kolvex/kolvex.h"

/* Counts failed checks across the whole run. A failed check does not stop the program, so one run
   reports every mismatch, and main turns a count above zero into exit code 1. */
static int failures = 0;

static void expect(int ok, const char* name, const char* what) {
  if (!ok) {
    printf("FAILED %s: %s\n", name, what);
    ++failures;
  }
}

/* A setup stack and a readout stack at once, through the KolvexStack functions: the results
   say which appends were refused, and a listing goes into a char buffer. */
static void check_two_stacks_side_by_side(void) {
  static int32_t setup[KOLVEX_STACK_SIZE];
  static int32_t readout[KOLVEX_STACK_SIZE];
  static const char readout_listing[] =
      "0x0009\n0x0000\n0x0139\n0x0000\n0x1080\n0x0034\n0x0139\n0x0000\n0x1082\n0x0034\n"
      "size of stack 10 __________________________________\n";
  char text[KOLVEX_LISTING_SIZE];
  int32_t length;

  /* Element 0 of each buffer must hold a count before the first append. Each stack then starts at
     N = 1. */
  KolvexStackInit(setup);
  KolvexStackInit(readout);
  expect(KolvexStackMultiWrite(setup, 0x39, 0, 0x341080, 32, 2, 0) == 1, "SideBySide",
         "32 writes fit");
  expect(KolvexStackMultiRead(readout, 0x39, 0, 0x341080, 2, 2) == 1, "SideBySide", "2 reads fit");
  /* The 32 writes of 6 words brought N from 1 to 193. Another 135 would need 810 words and end at
     1003, past the last index 999, so none is stored; 134 need 804 and end at 997. The 4 words of
     the append after that would reach 1001. */
  expect(KolvexStackMultiWrite(setup, 0x39, 0, 0x341080, 135, 2, 0) == 0, "SideBySide",
         "135 more writes are refused");
  expect(KolvexStackMultiWrite(setup, 0x39, 0, 0x341080, 134, 2, 0) == 1, "SideBySide",
         "134 more writes fit");
  expect(KolvexStackAppend(setup, 0x2000, 0xFAFB) == 0, "SideBySide", "a full stack refuses");
  expect(setup[0] == 997 && readout[0] == 9, "SideBySide", "counts");

  length = KolvexStackListing(readout, text, (int32_t)sizeof text);
  expect(length == (int32_t)strlen(readout_listing) && strcmp(text, readout_listing) == 0,
         "SideBySide", "listing of the readout stack");
  /* A null text only measures. Elements 0 to 997 give 998 lines of 7 characters, and the size line
     has 53 because its number, 998, has three digits. */
  expect(KolvexStackListing(setup, NULL, 0) == 998 * 7 + 53, "SideBySide",
         "length of the setup listing");
}

int main(void) {
  int32_t copy[KOLVEX_STACK_SIZE];
  int i;
  int k;

  /* Must stay ahead of every other call on fStack, since it checks the zeros of static storage. */
  expect(KolvexGet(KOLVEX_STACK_SIZE, copy) == 0 && copy[0] == 0, "BeforeInit", "N is 0");

  for (i = 0; i < encoding_case_count; ++i) {
    const struct encoding_case* c = &encoding_cases[i];
    /* KolvexInit sets only elements 0 and 1, so words left by a longer earlier case would fail the
       check past the entry. */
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

  check_two_stacks_side_by_side();
  return failures == 0 ? 0 : 1;
}
