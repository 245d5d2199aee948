/* msvc_consumer.c: a C program built the way an MSVC-style toolchain builds one (clang for the
   MSVC target, linked by lld-link against kolvex.lib) and run beside kolvex.dll. It builds a
   stack in fStack, reads fStack through __declspec(dllimport), and lists a stack of its own.

   There is no MSVC C run-time library on the machines that build it, so it cannot have a
   main: it has an entry point of its own, calls only kolvex and KERNEL32, and ends with
   ExitProcess, whose exit code says whether every check held. */
#include <kolvex/kolvex.h>

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* buffer, unsigned long size,
                                              unsigned long* written, void* overlapped);

#define STANDARD_OUTPUT ((unsigned long)-11)

/* Static, so that no stack probe of the C run-time is needed. */
static int32_t readout[KOLVEX_STACK_SIZE];
static char text[KOLVEX_LISTING_SIZE];

static int same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

static void write_text(const char* message) {
  unsigned long length = 0;
  unsigned long written = 0;
  while (message[length] != '\0') {
    ++length;
  }
  WriteFile(GetStdHandle(STANDARD_OUTPUT), message, length, &written, 0);
}

void start(void) {
  static const int32_t expected[] = {11, 0, 0x39, 0, 0x1032, 0x34, 4, 0, 0x2000, 0, 0xFAFB, 0};
  static const char listing[] =
      "0x0009\n0x0000\n0x0139\n0x0000\n0x1080\n0x0034\n0x0139\n0x0000\n0x1082\n0x0034\n"
      "size of stack 10 __________________________________\n";
  int ok = 1;
  int i;

  KolvexInit();
  KolvexAppendData(0x39, 0x341032, 4);
  KolvexAppend(0x2000, 0xFAFB);
  for (i = 0; i < 12; ++i) {
    ok = ok && fStack[i] == expected[i];
  }

  KolvexStackInit(readout);
  ok = ok && KolvexStackMultiRead(readout, 0x39, 0, 0x341080, 2, 2) == 1;
  ok = ok && KolvexStackMultiRead(readout, 0x39, 0, 0, 300, 2) == 0; /* 1200 words: refused */
  ok = ok && KolvexStackListing(readout, text, (int32_t)sizeof text) == (int32_t)sizeof listing - 1;
  ok = ok && same_text(text, listing) && same_text(KolvexVersion(), KOLVEX_VERSION_STRING);

  write_text(text);
  write_text(ok ? "kolvex.dll from an MSVC-style program: ok\n"
                : "kolvex.dll from an MSVC-style program: FAILED\n");
  ExitProcess(ok ? 0 : 1);
}
