// Small text rules the window applies to its 8-bit texts.
#pragma once

#include <string>
#include <string_view>

namespace plotnik {

// Only the ASCII letters A to Z are lowered; Polish letters stay as typed.
inline std::string MaleLitery(std::string_view tekst) {
    std::string wynik(tekst);
    for (char& c : wynik)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return wynik;
}

// Every space (code 32) removed; other white space stays.
inline std::string BezSpacji(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    for (char c : tekst)
        if (c != ' ') wynik.push_back(c);
    return wynik;
}

} // namespace plotnik
