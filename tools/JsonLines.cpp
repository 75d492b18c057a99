#include "tools/JsonLines.h"

#include <QChar>
#include <array>

namespace tool {

namespace {

// UTF-8 of every character below U+0800 (all of windows-1251 but a few
// punctuation marks), looked up instead of branched on: the tool may print
// hundreds of thousands of goods. Length 0 marks a character JSON escapes.
struct Utf8Short {
    char bytes[2];
    unsigned char length;
};

const std::array<Utf8Short, 0x800>& utf8Table() {
    static const auto table = [] {
        std::array<Utf8Short, 0x800> t{};
        for (char32_t c = 0; c < 0x800; ++c) {
            if (c < 0x80) {
                const bool escaped = c < 0x20 || c == '"' || c == '\\';
                t[c] = {{static_cast<char>(c), 0}, static_cast<unsigned char>(escaped ? 0 : 1)};
            } else {
                t[c] = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
            }
        }
        return t;
    }();
    return table;
}

char* appendEscaped(char* d, char16_t c) {
    static const char hex[] = "0123456789abcdef";
    *d++ = '\\';
    switch (c) {
    case '"': *d++ = '"'; break;
    case '\\': *d++ = '\\'; break;
    case '\n': *d++ = 'n'; break;
    case '\r': *d++ = 'r'; break;
    case '\t': *d++ = 't'; break;
    default:
        *d++ = 'u';
        *d++ = '0';
        *d++ = '0';
        *d++ = hex[c >> 4];
        *d++ = hex[c & 15];
    }
    return d;
}

}  // namespace

void appendJsonString(QByteArray& out, QStringView text) {
    // Written straight into the output: at most six bytes per UTF-16 unit
    // ("\u0000"), plus the quotes.
    const qsizetype start = out.size();
    out.resize(start + 2 + text.size() * 6);
    char* d = out.data() + start;
    *d++ = '"';
    const auto& table = utf8Table();
    const char16_t* s = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x800) {
            const Utf8Short& e = table[c];
            if (e.length == 0) {
                d = appendEscaped(d, static_cast<char16_t>(c));
            } else {
                d[0] = e.bytes[0];
                d[1] = e.bytes[1];
                d += e.length;
            }
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                c = QChar::surrogateToUcs4(static_cast<char16_t>(c), s[++i]);
            else
                c = 0xFFFD;  // a lone half of a pair has no UTF-8 form
        }
        if (c < 0x10000) {
            *d++ = static_cast<char>(0xE0 | (c >> 12));
        } else {
            *d++ = static_cast<char>(0xF0 | (c >> 18));
            *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        }
        *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *d++ = '"';
    out.resize(d - out.constData());
}

void appendGoodsLine(QByteArray& out, qint64 number, const Tovar& goods) {
    out.append("{\"goods\": ");
    out.append(QByteArray::number(number));
    out.append(", \"Cena\": ");
    appendJsonString(out, goods.Cena);
    out.append(", \"URL\": ");
    appendJsonString(out, goods.URL);
    out.append(", \"NameTovar\": ");
    appendJsonString(out, goods.NameTovar);
    out.append(", \"Info\": ");
    appendJsonString(out, goods.Info);
    out.append("}\n");
}

}  // namespace tool
