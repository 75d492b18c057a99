#include "JsonLines.h"

namespace tool {

void appendJsonString(QByteArray& out, QStringView text) {
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 15]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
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
