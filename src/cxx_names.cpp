// cxx_names.cpp: CommandStack::Print and CommandStack::Listing under their C++ names, as
// kolvex 1.0.0 exported them. The header has both inline over the C functions, so nothing new
// links against these; programs linked against 1.0.0 still find them.
#include <cstdint>

#include "kolvex/command_stack.hpp"
#include "listing.hpp"

// Only GCC and compatible compilers mangle these names in the form the library has exported;
// an MSVC build never had them.
#if defined(__GNUC__)

// A member function takes the object's address as its first argument; on 32-bit Windows it
// comes in a register (thiscall), as the compiler passes it to members.
#if defined(_WIN32) && defined(__i386__)
#define KOLVEX_MEMBER_CALL __attribute__((thiscall))
// GCC warns that thiscall is meant for members, and applies it all the same.
#pragma GCC diagnostic ignored "-Wattributes"
#else
#define KOLVEX_MEMBER_CALL
#endif

// Declared as C functions whose names are the members' mangled ones, so that every platform
// gives them the object-file name and the export that the members have (an underscore before
// them on 32-bit Windows, where an export names them without it). They never call the inline
// members: no copy of those, made local by the library's hidden inline visibility, meets these
// names at the link.
extern "C" {

// Declared before they are defined, as every function with external linkage is, so that a
// parent project's -Wmissing-declarations or -Wmissing-prototypes finds nothing to say.
KOLVEX_API void KOLVEX_MEMBER_CALL
_ZNK6kolvex12CommandStack5PrintEv(const kolvex::CommandStack* stack) noexcept;
KOLVEX_API std::int32_t KOLVEX_MEMBER_CALL _ZNK6kolvex12CommandStack7ListingEPci(
    const kolvex::CommandStack* stack, char* text, std::int32_t size) noexcept;

KOLVEX_API void KOLVEX_MEMBER_CALL
_ZNK6kolvex12CommandStack5PrintEv(const kolvex::CommandStack* stack) noexcept {
  kolvex::PrintListing(stack->Buffer());
}

KOLVEX_API std::int32_t KOLVEX_MEMBER_CALL _ZNK6kolvex12CommandStack7ListingEPci(
    const kolvex::CommandStack* stack, char* text, std::int32_t size) noexcept {
  return kolvex::WriteListing(stack->Buffer(), text, size);
}

}  // extern "C"

#endif
