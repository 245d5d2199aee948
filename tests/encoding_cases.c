/* encoding_cases.c: the table of calls and their expected words, written out by hand. */
#include "encoding_cases.h"

#include "kolvex/kolvex.h"

/* Pairs calls with the words they should append, and carries such a call out either on fStack or
   on a caller's stack. Each 32-bit value appended becomes two words, low half first: 0xA0139 gives
   0x139, 0xA. A multi read sets bit 0x100 in am; a conditional read appends am with 0x20100 and
   then with 0xA0100 set, each followed by the address, and ends with the data. Multi operations
   step the address as base + addr + i * increment, wrapping at 32 bits: in MultiReadProductWraps,
   0x10 + 2 * INT32_MAX gives 0xE. */
const struct encoding_case encoding_cases[] = {
    {"AppendRawEntry", OP_APPEND, {0x2000, 0xFAFB}, 4, {0x2000, 0, 0xFAFB, 0}},
    {"AppendExtremes", OP_APPEND, {INT32_MIN, INT32_MAX}, 4, {0, 0x8000, 0xFFFF, 0x7FFF}},
    {"AppendDataWrite", OP_APPEND_DATA, {0x39, 0x34103C, 0}, 6, {0x39, 0, 0x103C, 0x34, 0, 0}},
    {"AppendDataHighHalves",
     OP_APPEND_DATA,
     {0xA0139, 0x340000, 0x4000000},
     6,
     {0x139, 0xA, 0, 0x34, 0, 0x400}},
    {"AppendDataMinusOne",
     OP_APPEND_DATA,
     {-1, -1, -1},
     6,
     {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    {"ConditionalRead",
     OP_CONDITIONAL_READ,
     {0x39, 0, 0x34100E, 1},
     10,
     {0x139, 0x2, 0x100E, 0x34, 0x139, 0xA, 0x100E, 0x34, 1, 0}},
    {"ConditionalReadHighData",
     OP_CONDITIONAL_READ,
     {0x39, 0, 0x340000, 0x4000000},
     10,
     {0x139, 0x2, 0, 0x34, 0x139, 0xA, 0, 0x34, 0, 0x400}},
    {"ConditionalReadOrsBase",
     OP_CONDITIONAL_READ,
     {0x39, 0x340000, 0x100E, 0x4000000},
     10,
     {0x139, 0x2, 0x100E, 0x34, 0x139, 0xA, 0x100E, 0x34, 0, 0x400}},
    {"ConditionalReadKeepsCallerBits",
     OP_CONDITIONAL_READ,
     {-1, 0, 0, 0},
     10,
     {0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0}},
    {"ConditionalReadExtremes",
     OP_CONDITIONAL_READ,
     {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN},
     10,
     {0x100, 0x8002, 0xFFFF, 0xFFFF, 0x100, 0x800A, 0xFFFF, 0xFFFF, 0, 0x8000}},
    {"MultiReadRun",
     OP_MULTI_READ,
     {0x39, 0, 0x341080, 3, 2},
     12,
     {0x139, 0, 0x1080, 0x34, 0x139, 0, 0x1082, 0x34, 0x139, 0, 0x1084, 0x34}},
    {"MultiReadOneEntryAddsBase",
     OP_MULTI_READ,
     {0x39, 0x10000, 0x341080, 1, 2},
     4,
     {0x139, 0, 0x1080, 0x35}},
    {"MultiReadZeroIncrement",
     OP_MULTI_READ,
     {0x39, 0, 0x341080, 2, 0},
     8,
     {0x139, 0, 0x1080, 0x34, 0x139, 0, 0x1080, 0x34}},
    {"MultiReadFallingAddressWraps",
     OP_MULTI_READ,
     {0x39, 0, 0, 2, -2},
     8,
     {0x139, 0, 0, 0, 0x139, 0, 0xFFFE, 0xFFFF}},
    {"MultiReadProductWraps",
     OP_MULTI_READ,
     {0x39, 0, 0x10, 3, INT32_MAX},
     12,
     {0x139, 0, 0x10, 0, 0x139, 0, 0xF, 0x8000, 0x139, 0, 0xE, 0}},
    {"MultiReadExtremes",
     OP_MULTI_READ,
     {INT32_MAX, INT32_MAX, INT32_MAX, 2, INT32_MIN},
     8,
     {0xFFFF, 0x7FFF, 0xFFFE, 0xFFFF, 0xFFFF, 0x7FFF, 0xFFFE, 0x7FFF}},
    {"MultiReadReadBitAlreadySet",
     OP_MULTI_READ,
     {0x139, 0, 0x341080, 1, 2},
     4,
     {0x139, 0, 0x1080, 0x34}},
    {"MultiReadZeroCount", OP_MULTI_READ, {0x39, 0, 0x341080, 0, 2}, 0, {0}},
    {"MultiReadNegativeCount", OP_MULTI_READ, {0x39, 0, 0x341080, -5, 2}, 0, {0}},
    {"MultiReadMostNegativeCount", OP_MULTI_READ, {0x39, 0, 0, INT32_MIN, 1}, 0, {0}},
    {"MultiWriteRun",
     OP_MULTI_WRITE,
     {0x39, 0, 0x341060, 2, 4, 0x4000000},
     12,
     {0x39, 0, 0x1060, 0x34, 0, 0x400, 0x39, 0, 0x1064, 0x34, 0, 0x400}},
    {"MultiWriteNegativeData",
     OP_MULTI_WRITE,
     {0x39, 0, 0x341080, 1, 2, -1},
     6,
     {0x39, 0, 0x1080, 0x34, 0xFFFF, 0xFFFF}},
    {"MultiWriteKeepsReadBit",
     OP_MULTI_WRITE,
     {0x139, 0, 0x341080, 1, 2, 0},
     6,
     {0x139, 0, 0x1080, 0x34, 0, 0}},
    {"MultiWriteExtremes",
     OP_MULTI_WRITE,
     {INT32_MIN, INT32_MIN, INT32_MIN, 3, INT32_MAX, INT32_MIN},
     18,
     {0, 0x8000, 0, 0, 0, 0x8000, 0, 0x8000, 0xFFFF, 0x7FFF, 0, 0x8000, 0, 0x8000, 0xFFFE, 0xFFFF,
      0, 0x8000}},
    {"MultiWriteZeroCount", OP_MULTI_WRITE, {0x39, 0, 0x341080, 0, 2, 0}, 0, {0}},
    {"MultiWriteNegativeCount", OP_MULTI_WRITE, {0x39, 0, 0x341080, -1, 2, 0}, 0, {0}},
};

/* Computed here because the initialiser completes the array type; the header declares
   encoding_cases without a size, so sizeof would not compile in the files that include it. */
const int encoding_case_count = (int)(sizeof encoding_cases / sizeof encoding_cases[0]);

/* Adds to whatever fStack already holds, so a caller that wants the entry to start at element 2
   initialises the stack first. No outcome comes back, which is why ApplyToGlobal in faces.h
   returns an empty optional. */
void apply_encoding_case_to_fstack(const struct encoding_case* c) {
  /* Slots past the operation's last parameter are not read: OP_APPEND uses a[0] and a[1] and
     leaves the other four alone. */
  const int32_t* a = c->args;
  switch (c->operation) {
    case OP_APPEND:
      KolvexAppend(a[0], a[1]);
      break;
    case OP_APPEND_DATA:
      KolvexAppendData(a[0], a[1], a[2]);
      break;
    case OP_MULTI_READ:
      KolvexMultiRead(a[0], a[1], a[2], a[3], a[4]);
      break;
    /* a[5] is the data, repeated after each address: both entries of MultiWriteRun end in 0,
       0x400. */
    case OP_MULTI_WRITE:
      KolvexMultiWrite(a[0], a[1], a[2], a[3], a[4], a[5]);
      break;
    case OP_CONDITIONAL_READ:
      KolvexConditionalRead(a[0], a[1], a[2], a[3]);
      break;
  }
}

/* Hands back the KolvexStack function's own result: 1 when the call was carried out, 0 when it was
   not, as with a null stack. The tests expect 1 for a zero or negative count too, although nothing
   is appended. */
int32_t apply_encoding_case_to_stack(const struct encoding_case* c, int32_t* stack) {
  const int32_t* a = c->args;
  switch (c->operation) {
    case OP_APPEND:
      return KolvexStackAppend(stack, a[0], a[1]);
    case OP_APPEND_DATA:
      return KolvexStackAppendData(stack, a[0], a[1], a[2]);
    case OP_MULTI_READ:
      return KolvexStackMultiRead(stack, a[0], a[1], a[2], a[3], a[4]);
    case OP_MULTI_WRITE:
      return KolvexStackMultiWrite(stack, a[0], a[1], a[2], a[3], a[4], a[5]);
    case OP_CONDITIONAL_READ:
      return KolvexStackConditionalRead(stack, a[0], a[1], a[2], a[3]);
  }
  /* Reached only when operation holds none of the enumerators. The value differs from both 0 and
     1, and ApplyToOwn, which compares with 1, reports it as not carried out. */
  return -1;
}
