/*
 * Writes the GLSL prelude into a fixed character array at compile time and hands out a view of it.
 * The array has static storage, so the view never dangles.
 */
#include "debris/PieceLayout.h"

#include <array>
#include <cstddef>

namespace debris {

namespace {

// A short text built by the compiler; running past its capacity is a compile error.
struct CompiledText {
    std::array<char, 160> chars{};
    std::size_t size = 0;

    constexpr CompiledText& operator<<(std::string_view text) {
        for (const char c : text) chars.at(size++) = c;
        return *this;
    }
    // Takes values of zero or more. Digits are collected lowest first and copied in reverse: 96 is
    // stored as '6', '9' and written as "96".
    constexpr CompiledText& operator<<(int value) {
        std::array<char, 12> digits{};
        std::size_t count = 0;
        do {
            digits.at(count++) = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) chars.at(size++) = digits.at(--count);
        return *this;
    }
};

constexpr CompiledText makePrelude() {
    CompiledText text;
    text << "const int kPieces = " << kPieces << ";\n"
         << "const ivec2 kAtlasGrid = ivec2(" << kAtlasColumns << ", " << kAtlasRows << ");\n";
    return text;
}

constexpr CompiledText kPrelude = makePrelude();

}  // namespace

std::string_view piecePrelude() {
    return {kPrelude.chars.data(), kPrelude.size};
}

}  // namespace debris
