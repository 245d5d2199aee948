/* encoding_cases.h: calls of the stack functions and the exact words each must append
   (C99, shared by the C program and the C++ tests). */
#ifndef KOLVEX_TESTS_ENCODING_CASES_H
#define KOLVEX_TESTS_ENCODING_CASES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum encoding_operation {
  OP_APPEND,          /* cmd, addr */
  OP_APPEND_DATA,     /* cmd, addr, data */
  OP_MULTI_READ,      /* am, base, addr, count, increment */
  OP_MULTI_WRITE,     /* am, base, addr, count, increment, data */
  OP_CONDITIONAL_READ /* am, base, addr, data */
};

#define ENCODING_MAX_WORDS 18

struct encoding_case {
  const char* name;
  enum encoding_operation operation;
  int32_t args[6]; /* in parameter order */
  int word_count;  /* words appended after a fresh KolvexInit */
  int32_t words[ENCODING_MAX_WORDS];
};

extern const struct encoding_case encoding_cases[];
extern const int encoding_case_count;

/* Performs the case's call on fStack through the C functions. */
void apply_encoding_case_to_fstack(const struct encoding_case* c);

/* Performs the case's call on stack through the KolvexStack functions; returns their result. */
int32_t apply_encoding_case_to_stack(const struct encoding_case* c, int32_t* stack);

#ifdef __cplusplus
}
#endif

#endif /* KOLVEX_TESTS_ENCODING_CASES_H */
