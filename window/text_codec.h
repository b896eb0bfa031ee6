// The program's texts are 8-bit Windows-1250; Qt's are UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace plotnik {

// Characters without a Windows-1250 byte become the codec's replacement.
std::string ToCp1250(const QString& text);
QString FromCp1250(std::string_view bytes);
// For the history file: a visible "?" for each character without a byte
// (a character outside the 16-bit range is one "?"), so that nothing
// invisible comes back from the file.
std::string ToCp1250ForFile(const QString& text);

} // namespace plotnik
