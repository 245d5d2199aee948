/* embedding.c: a C program that builds a stack in fStack, then runs Python code that appends to
   it through the kolvex package. Both must see one fStack.

   With NAMES_FSTACK the program reads fStack itself. Built as a position-dependent program it
   then holds a copy of the array (a copy relocation), and the library's functions work on that
   copy instead of the library's own. */
#include <Python.h>

#include <kolvex/kolvex.h>
#include <stdio.h>

static const char python_code[] =
    "import kolvex\n"
    "stack = kolvex.global_stack()\n"
    "assert stack.count == 7, f'Python sees N = {stack.count} where C built N = 7'\n"
    "stack.append(0x2000, 0xFAFB)\n";

static int fail(const char* what) {
  fprintf(stderr, "embedding: %s\n", what);
  return 1;
}

int main(void) {
  static int32_t image[KOLVEX_STACK_SIZE];
  int32_t n;

  KolvexInit();
  KolvexAppendData(0x39, 0x341032, 4);
#ifdef NAMES_FSTACK
  if (fStack[0] != 7 || KolvexGlobalStack() != fStack) {
    return fail("fStack of the program is not the one the library's functions use");
  }
#endif

  Py_Initialize();
  if (PyRun_SimpleString(python_code) != 0) {
    Py_FinalizeEx();
    return fail("the Python code failed");
  }
  if (Py_FinalizeEx() < 0) {
    return fail("Python did not shut down cleanly");
  }

  n = KolvexGet(KOLVEX_STACK_SIZE, image);
  if (n != 11 || image[8] != 0x2000 || image[10] != 0xFAFB) {
    return fail("C does not see the entry Python appended");
  }
#ifdef NAMES_FSTACK
  if (fStack[0] != 11 || fStack[10] != 0xFAFB) {
    return fail("the program's fStack does not hold the entry Python appended");
  }
#endif
  printf("embedding: one fStack, N = %d after Python's append\n", (int)n);
  return 0;
}
