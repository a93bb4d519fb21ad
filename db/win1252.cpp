/*
 * Converts between Qt's UTF-16 text and WIN1252 bytes, one byte per UTF-16 unit. byteFor serves
 * encode, and decode reads the same kHigh table the other way, so both directions agree on
 * 0x80..0x9F and pass every other byte through as the same code point.
 */
#include "db/win1252.h"

#include "db/dberror.h"

namespace db::win1252 {
namespace {

// Code points of the bytes 0x80..0x9F; zero marks the five bytes WIN1252 leaves undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The range 0x80..0x9F is left out of the first test on purpose: a code unit such as U+0085 goes
// to the table, is not found there, and gets -1.
int byteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c && c != 0)
            return 0x80 + i;
    return -1;
}

}  // namespace

QByteArray encode(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int b = byteFor(c);
        if (b < 0) {
            QString shown = text.at(i);
            // A character outside the basic plane is two UTF-16 units, and byteFor refuses its
            // high unit; the message shows both units so the user sees one whole character.
            if (text.at(i).isHighSurrogate() && i + 1 < text.size())
                shown += text.at(i + 1);
            throw DbError(
                QStringLiteral("O texto \"%1\" contém o caractere \"%2\", que o banco de "
                               "dados não consegue gravar (conjunto de caracteres WIN1252).")
                    .arg(text, shown));
        }
        dst[i] = static_cast<char>(b);
    }
    return out;
}

QString decode(const char* bytes, int length) {
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
        dst[i] = QChar(c);
    }
    return out;
}

}  // namespace db::win1252
