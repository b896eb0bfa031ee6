// The Windows-1250 conversion between the boxes' text and the engine's bytes.
#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include <ios>
#include <string>

#include "text_codec.h"

namespace {

TEST(FunctionText, EightBitTextComesBackWhole) {
    // The compute action hands its 8-bit function text to the plot as it is,
    // while the window shows that text decoded. The two agree only if every
    // byte the conversion makes comes back through its reverse.
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string bytes = plotnik::ToCp1250(QString(QChar(static_cast<char16_t>(c))));
        ASSERT_EQ(plotnik::ToCp1250(plotnik::FromCp1250(bytes)), bytes) << "U+" << std::hex << unsigned(c);
    }
}

} // namespace
