/* reference_stack.h: the self-test's second reference stack, as the buffer holds it after the
   run's last append (elements 0 to 37), written out by hand; shared by the tests. */
#ifndef KOLVEX_TESTS_REFERENCE_STACK_H
#define KOLVEX_TESTS_REFERENCE_STACK_H

#include <stdint.h>

#define SECOND_REFERENCE_STACK_LENGTH 38

/* The count and the leading word, two writes, two conditional reads and a raw entry, one per
   line. */
/* clang-format off */
static const int32_t second_reference_stack[SECOND_REFERENCE_STACK_LENGTH] = {
    37, 0,
    0x39, 0, 0x1032, 0x34, 4, 0,
    0x39, 0, 0x1034, 0x34, 4, 0,
    0x139, 0x2, 0x100E, 0x34, 0x139, 0xA, 0x100E, 0x34, 1, 0,
    0x139, 0x2, 0, 0x34, 0x139, 0xA, 0, 0x34, 0, 0x400,
    0x2000, 0, 0xFAFB, 0};
/* clang-format on */

#endif /* KOLVEX_TESTS_REFERENCE_STACK_H */
