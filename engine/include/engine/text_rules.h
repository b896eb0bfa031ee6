// Small rules on 8-bit texts that the engine, the window and the console
// tool all follow, written once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plotnik {

// The longest text the engine evaluates, counted after normalisation; a
// longer one gives 0.
inline constexpr std::size_t kMaxText = 1000;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the ASCII capitals change; letters above 127 stay as typed.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

// An error message gains a period when its last character sorts above "."
// (a letter or a digit does; ".", "!", ")" and a space do not).
constexpr bool NeedsPeriod(char32_t last) {
    return last > U'.';
}

inline std::string WithPeriod(std::string message) {
    if (!message.empty() && NeedsPeriod(static_cast<unsigned char>(message.back()))) message.push_back('.');
    return message;
}

} // namespace plotnik
