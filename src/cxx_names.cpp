// cxx_names.cpp: CommandStack::Print and CommandStack::Listing under their C++ names, as
// kolvex 1.0.0 exported them. The header now has both inline over the C functions, so nothing
// new links against these; programs linked against 1.0.0 still find them.
#include <cstdint>

#include "kolvex/command_stack.hpp"
#include "listing.hpp"

// Only GCC and compatible compilers mangle these names in the form the library has exported;
// an MSVC build never had them.
#if defined(__GNUC__)

// The names in the object file, with the platform's prefix for C names (an underscore on
// 32-bit Windows and macOS).
#define KOLVEX_STRINGIFY(text) #text
#define KOLVEX_PREFIX_STRING(prefix) KOLVEX_STRINGIFY(prefix)
#define KOLVEX_SYMBOL(name) KOLVEX_PREFIX_STRING(__USER_LABEL_PREFIX__) name

// A member function takes the object's address as its first argument; on 32-bit Windows it
// comes in a register (thiscall), as the compiler passes it to members.
#if defined(_WIN32) && defined(__i386__)
#define KOLVEX_MEMBER_CALL __attribute__((thiscall))
#else
#define KOLVEX_MEMBER_CALL
#endif

namespace kolvex::exported_members {

// Defined here without ever calling the inline members, so that no copy of those, made local
// by the library's hidden inline visibility, meets these names at the link.
KOLVEX_API void KOLVEX_MEMBER_CALL Print(const CommandStack* stack) noexcept
    __asm__(KOLVEX_SYMBOL("_ZNK6kolvex12CommandStack5PrintEv"));
KOLVEX_API std::int32_t KOLVEX_MEMBER_CALL Listing(const CommandStack* stack, char* text,
                                                   std::int32_t size) noexcept
    __asm__(KOLVEX_SYMBOL("_ZNK6kolvex12CommandStack7ListingEPci"));

void KOLVEX_MEMBER_CALL Print(const CommandStack* stack) noexcept { PrintListing(stack->Buffer()); }

std::int32_t KOLVEX_MEMBER_CALL Listing(const CommandStack* stack, char* text,
                                        std::int32_t size) noexcept {
  return WriteListing(stack->Buffer(), text, size);
}

}  // namespace kolvex::exported_members

#endif
