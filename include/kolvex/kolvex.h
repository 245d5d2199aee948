/* kolvex.h: C interface of the kolvex VME command stack builder (C99 and C++).

   The manual page kolvex(3) describes the layout of a stack buffer and every function in full.

   Threads: no function takes a lock around a stack. Calls on different buffers may run on
   different threads at the same time. Calls on one buffer must not overlap when one of them
   changes it; reads alone (KolvexGet, KolvexPrint and the KolvexStack functions of the same
   kind) may. The functions without "Stack" in their names all work on fStack. KolvexPrint and
   KolvexStackPrint write a listing as one unit: other threads' stdio output on stdout never
   comes between its lines. */
#ifndef KOLVEX_KOLVEX_H
#define KOLVEX_KOLVEX_H

#include <stdint.h>

#include "kolvex/config.h"

/* Number of elements in a stack buffer. A stack is elements 0 to N, so N is at most 999. */
#define KOLVEX_STACK_SIZE 1000

/* Characters, the terminating NUL included, that the longest listing of any buffer content
   takes: element 0 ("0x03e7\n", 7), 999 elements of up to 32 bits ("0xffffffff\n", 11
   each) and the size line of a full buffer (54). */
#define KOLVEX_LISTING_SIZE 11051

#ifdef __cplusplus
extern "C" {
#endif

/* The one global stack buffer, all zero when the program starts. Element 0 holds N, the index
   of the last element in use; the stack is elements 0 to N. An append that would take N past
   999 is refused as a whole and changes no element. A count outside 0..999, which only a direct
   write can put into element 0, makes every append refuse, KolvexGet return -1 and KolvexPrint
   list element 0 alone. */
extern KOLVEX_API int32_t fStack[KOLVEX_STACK_SIZE];

/* Starts a new, empty stack: element 0 becomes 1 and element 1 becomes 0. Elements 2 to
   999 keep what they held. */
KOLVEX_API void KolvexInit(void);

/* Exactly KolvexInit. */
KOLVEX_API void KolvexClear(void);

/* Appends four words: cmd low, cmd high, addr low, addr high. N grows by 4.
   Refused, changing nothing, unless N + 4 <= 999. */
KOLVEX_API void KolvexAppend(int32_t cmd, int32_t addr);

/* Appends six words: cmd low, cmd high, addr low, addr high, data low, data high.
   N grows by 6. Refused, changing nothing, unless N + 6 <= 999. */
KOLVEX_API void KolvexAppendData(int32_t cmd, int32_t addr, int32_t data);

/* Copies elements 0 to N of fStack to the same indices of stack, unchanged, and returns N.
   capacity is the number of elements stack can take. When N + 1 > capacity it copies the
   first capacity elements (none when capacity <= 0) and returns -1. Writes nothing at an
   index of capacity or above. Returns -1 and writes nothing when stack is NULL or the
   count in element 0 is outside 0..999. */
KOLVEX_API int32_t KolvexGet(int32_t capacity, int32_t* stack);

/* Lists the stack on standard output (stdio's stdout): one line per element from 0 to N as
   printf's "0x%04x\n" writes it, then "size of stack N+1 ____...". Changes nothing. Holds
   stdout's lock while it writes, so the listing comes out whole among other threads' output. */
KOLVEX_API void KolvexPrint(void);

/* Appends count reads, entry i at address base + addr + i * increment (wrapping at 32
   bits), each four words with command value am | 0x100. Nothing when count <= 0.
   The whole run is refused, changing nothing, unless N + 4 * count <= 999. */
KOLVEX_API void KolvexMultiRead(int32_t am, int32_t base, int32_t addr, int32_t count,
                                int32_t increment);

/* Appends count writes of data, entry i at address base + addr + i * increment (wrapping
   at 32 bits), each six words with command value am unchanged. Nothing when count <= 0.
   The whole run is refused, changing nothing, unless N + 6 * count <= 999. */
KOLVEX_API void KolvexMultiWrite(int32_t am, int32_t base, int32_t addr, int32_t count,
                                 int32_t increment, int32_t data);

/* Appends a conditional read of address base | addr: a four-word entry with command value
   am | 0x20100, then a six-word entry with am | 0xA0100 and data. Ten words in all,
   refused together, changing nothing, unless N + 10 <= 999. */
KOLVEX_API void KolvexConditionalRead(int32_t am, int32_t base, int32_t addr, int32_t data);

/* Stacks in buffers of your own, so that several can be built side by side. stack is an
   array of KOLVEX_STACK_SIZE elements in the layout of fStack; the rules and words are those
   of the functions above. Appends return 1 when carried out and 0 when refused, in which case
   no element changed: the words would take N past 999, or element 0 holds a count outside
   0..999. A NULL stack changes nothing: appends return 0, KolvexStackGet and
   KolvexStackListing -1. */

/* As KolvexInit and KolvexClear. */
KOLVEX_API void KolvexStackInit(int32_t* stack);
KOLVEX_API void KolvexStackClear(int32_t* stack);

/* As KolvexAppend and KolvexAppendData. */
KOLVEX_API int32_t KolvexStackAppend(int32_t* stack, int32_t cmd, int32_t addr);
KOLVEX_API int32_t KolvexStackAppendData(int32_t* stack, int32_t cmd, int32_t addr, int32_t data);

/* As KolvexMultiRead and KolvexMultiWrite. With count <= 0 nothing is appended and the result
   is 1 when the count in element 0 is sound. */
KOLVEX_API int32_t KolvexStackMultiRead(int32_t* stack, int32_t am, int32_t base, int32_t addr,
                                        int32_t count, int32_t increment);
KOLVEX_API int32_t KolvexStackMultiWrite(int32_t* stack, int32_t am, int32_t base, int32_t addr,
                                         int32_t count, int32_t increment, int32_t data);

/* As KolvexConditionalRead. */
KOLVEX_API int32_t KolvexStackConditionalRead(int32_t* stack, int32_t am, int32_t base,
                                              int32_t addr, int32_t data);

/* As KolvexGet, from stack into copy (note the order: stack, capacity, copy). */
KOLVEX_API int32_t KolvexStackGet(const int32_t* stack, int32_t capacity, int32_t* copy);

/* As KolvexPrint. */
KOLVEX_API void KolvexStackPrint(const int32_t* stack);

/* Writes the listing KolvexStackPrint writes into text, as snprintf does: at most size - 1
   characters and a terminating NUL when size > 0; nothing when size <= 0 or text is NULL.
   Returns the length of the whole listing (without the NUL), so a call with size 0 asks for
   it; a result of size or more means the text was cut short. KOLVEX_LISTING_SIZE is enough
   for any buffer content. */
KOLVEX_API int32_t KolvexStackListing(const int32_t* stack, char* text, int32_t size);

/* The version of the library that is linked or loaded, "1.1.0" in form; the same as
   KOLVEX_VERSION_STRING of the headers it was built with. */
KOLVEX_API const char* KolvexVersion(void);

/* The address of fStack as the functions above use it. A program that names fStack itself
   may hold its own copy of the array, to which the library's functions are then bound; this
   returns that copy, so code that reaches the library only through its functions (a Python
   interpreter loading it, say) works on the very stack the program builds. Since 1.1.0. */
KOLVEX_API int32_t* KolvexGlobalStack(void);

#ifdef __cplusplus
}
#endif

#endif /* KOLVEX_KOLVEX_H */
