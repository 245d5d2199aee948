// listing.hpp: the listing of a stack buffer, behind KolvexPrint, KolvexStackPrint and
// KolvexStackListing (inside the library only).
#ifndef KOLVEX_SRC_LISTING_HPP
#define KOLVEX_SRC_LISTING_HPP

#include <cstdint>

namespace kolvex {

// Writes the listing of the buffer `words` to standard output, holding stdout's lock for the
// whole of it, so that no other thread's output gets in between its lines.
void PrintListing(const std::int32_t* words) noexcept;

// Writes the listing of `words` into text as snprintf does; returns its whole length.
std::int32_t WriteListing(const std::int32_t* words, char* text, std::int32_t size) noexcept;

}  // namespace kolvex

#endif  // KOLVEX_SRC_LISTING_HPP
