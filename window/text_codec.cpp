#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace plotnik {
namespace {

constexpr const char* kCp1250 = "windows-1250";

// Qt converts through ICU where it has it; a Qt built without ICU knows no
// Windows-1250, and then the C library's iconv does the work.
bool QtKnowsCp1250() {
    static const bool knows = QStringEncoder(kCp1250).isValid();
    return knows;
}

std::string Iconv(const char* from, const char* to, std::string_view in, std::string_view replacement) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[256];
    while (left > 0) {
        char* dst = buf;
        std::size_t room = sizeof buf;
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the target lacks: one replacement, then the next
            // whole source character (UTF-16LE units on the way out).
            out.append(replacement);
            const std::size_t skip = std::string_view(from) == "UTF-16LE" ? 2 : 1;
            src += std::min(skip, left);
            left -= std::min(skip, left);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string ToCp1250(const QString& text) {
    if (QtKnowsCp1250()) {
        QStringEncoder enc(kCp1250);
        const QByteArray b = enc.encode(text);
        return {b.constData(), static_cast<std::size_t>(b.size())};
    }
    const auto* u = reinterpret_cast<const char*>(text.utf16());
    return Iconv("UTF-16LE", "WINDOWS-1250", {u, static_cast<std::size_t>(text.size()) * 2}, "?");
}

namespace {

// One byte decoded by the codec itself.
QString CodecCharacter(char byte) {
    if (QtKnowsCp1250()) {
        QStringDecoder dec(kCp1250);
        return dec.decode(QByteArrayView(&byte, 1));
    }
    const std::string u = Iconv("WINDOWS-1250", "UTF-16LE", {&byte, 1}, std::string_view("\xFD\xFF", 2));
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size() / 2));
}

// The code page as the codec decodes it, byte by byte (it is a single-byte
// code page), and its upper half sorted by character for the way back. A
// table read is far cheaper than a codec opened for every text.
struct Table {
    std::array<char16_t, 256> unicode{};
    std::array<std::pair<char16_t, unsigned char>, 128> top{};
};

const Table& Cp1250Table() {
    static const Table table = [] {
        Table t;
        for (int b = 0; b < 256; ++b) {
            const QString from = CodecCharacter(static_cast<char>(b));
            // A byte the codec does not decode to one character stands for
            // the replacement character.
            t.unicode[static_cast<std::size_t>(b)] = from.size() == 1 ? from[0].unicode() : char16_t(0xFFFD);
        }
        for (int i = 0; i < 128; ++i)
            t.top[static_cast<std::size_t>(i)] = {t.unicode[static_cast<std::size_t>(0x80 + i)],
                                                  static_cast<unsigned char>(0x80 + i)};
        std::sort(t.top.begin(), t.top.end());
        return t;
    }();
    return table;
}

} // namespace

QString FromCp1250(std::string_view bytes) {
    const Table& t = Cp1250Table();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* from = text.data();
    for (const char b : bytes)
        *from++ = QChar(t.unicode[static_cast<unsigned char>(b)]);
    return text;
}

std::string ToCp1250ForFile(const QString& text) {
    const auto& top = Cp1250Table().top;
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // A character outside the 16-bit range is one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const auto it = std::lower_bound(top.begin(), top.end(), std::pair<char16_t, unsigned char>{c, 0});
        const bool known = c != 0xFFFD && it != top.end() && it->first == c;
        out += known ? static_cast<char>(it->second) : '?';
    }
    return out;
}

} // namespace plotnik
