// stdout_capture.h: redirects standard output (the file descriptor, so printf too) into a file.
// The benchmark uses it too, to send listings to the null device.
#ifndef KOLVEX_TESTS_STDOUT_CAPTURE_H
#define KOLVEX_TESTS_STDOUT_CAPTURE_H

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#define KOLVEX_DUP _dup
#define KOLVEX_DUP2 _dup2
#define KOLVEX_CLOSE _close
#define KOLVEX_FILENO _fileno
#else
#include <unistd.h>
#define KOLVEX_DUP dup
#define KOLVEX_DUP2 dup2
#define KOLVEX_CLOSE close
#define KOLVEX_FILENO fileno
#endif

namespace kolvex::testing {

// While it lives, the standard output descriptor (so printf too) writes into `target`, which
// must outlive it. stdout's own buffer is flushed on the way in and out.
class StdoutRedirect {
 public:
  explicit StdoutRedirect(std::FILE* target) {
    std::fflush(stdout);
    saved_ = KOLVEX_DUP(KOLVEX_FILENO(stdout));
    KOLVEX_DUP2(KOLVEX_FILENO(target), KOLVEX_FILENO(stdout));
  }
  StdoutRedirect(const StdoutRedirect&) = delete;
  StdoutRedirect& operator=(const StdoutRedirect&) = delete;
  ~StdoutRedirect() {
    std::fflush(stdout);
    KOLVEX_DUP2(saved_, KOLVEX_FILENO(stdout));
    KOLVEX_CLOSE(saved_);
  }

 private:
  int saved_;
};

// While it lives, whatever reaches the standard output descriptor lands in a temporary file.
// Written() reads what has reached it so far without flushing stdout, so it also shows whether
// the code under test flushed.
class StdoutCapture {
 public:
  StdoutCapture() : file_(std::tmpfile()), redirect_(file_) {}
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  ~StdoutCapture() {
    std::fflush(stdout);
    std::fclose(file_);  // the redirect, destroyed next, only needs the descriptor it dup'ed
  }

  // Everything written so far, after flushing stdout.
  std::string Text() {
    std::fflush(stdout);
    return Written();
  }

  // What has reached the descriptor, leaving stdout's buffer alone.
  std::string Written() {
    std::string text;
    std::rewind(file_);
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
      text.append(chunk, got);
    }
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  std::FILE* file_;
  StdoutRedirect redirect_;
};

}  // namespace kolvex::testing

#endif  // KOLVEX_TESTS_STDOUT_CAPTURE_H
