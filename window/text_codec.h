// The program's texts are 8-bit Windows-1250; Qt's are UTF-16.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace plotnik {

// Characters without a Windows-1250 byte become the codec's replacement.
std::string DoCp1250(const QString& text);
QString ZCp1250(std::string_view bytes);

} // namespace plotnik
