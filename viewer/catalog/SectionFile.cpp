#include "SectionFile.h"

#include "Cp1251.h"
#include "TextFile.h"

#include <cstdint>
#include <cstring>

namespace sectionfile {

Reader::Reader(QByteArrayView bytes) : bytes_(bytes) {
    // The header is read with the same number fields as every other file.
    textfile::TextReader header(QByteArray::fromRawData(bytes.data(), bytes.size()));
    kodRnd_ = static_cast<qint32>(header.numberField().value_or(0));
    count_ = header.numberField().value_or(0);
    pos_ = header.position();
}

// A whole line: up to the next CR LF or lone CR, which is consumed. Scrambled
// lines never hold a CR, so one memchr finds the end.
bool Reader::line(QByteArrayView& out) {
    if (atEnd()) return false;
    const char* begin = bytes_.data() + pos_;
    const qsizetype left = bytes_.size() - pos_;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(left)));
    const qsizetype length = cr ? cr - begin : left;
    pos_ += length;
    if (pos_ < bytes_.size()) {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    out = QByteArrayView(begin, length);
    return true;
}

int Reader::next(StoredRecord& record) {
    int got = 0;
    for (QByteArrayView& l : record) {
        l = QByteArrayView();
        if (line(l)) ++got;
    }
    return got;
}

Decoder::Decoder(const scrambler::Table& decode) {
    const auto& unicode = cp1251::toUnicodeTable();
    for (int b = 0; b < 256; ++b) unicode_[size_t(b)] = unicode[static_cast<unsigned char>(decode[size_t(b)])];
}

void Decoder::into(char16_t* dst, QByteArrayView stored) const {
    const auto* src = reinterpret_cast<const unsigned char*>(stored.data());
    const char16_t* t = unicode_.data();
    const qsizetype n = stored.size();
    qsizetype i = 0;
    // Eight bytes per load; the table lookups are what it costs.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t in;
        std::memcpy(&in, src + i, 8);
        for (int k = 0; k < 8; ++k) dst[i + k] = t[(in >> (8 * k)) & 0xFF];
    }
    for (; i < n; ++i) dst[i] = t[src[i]];
}

QString Decoder::line(QByteArrayView stored) const {
    QString out(stored.size(), Qt::Uninitialized);
    into(reinterpret_cast<char16_t*>(out.data()), stored);
    return out;
}

void unscrambleInto(char* dst, QByteArrayView stored, const scrambler::Table& decode) {
    const auto* src = reinterpret_cast<const unsigned char*>(stored.data());
    for (qsizetype i = 0; i < stored.size(); ++i) dst[i] = static_cast<char>(decode[src[i]]);
}

Writer::Writer(qint32 kodRnd, qint32 count, qsizetype recordBytes) {
    textfile::appendNumberLine(out_, kodRnd);
    textfile::appendNumberLine(out_, count);
    at_ = out_.size();
    // Four line ends per record: the file is allocated once and filled with
    // plain copies.
    out_.resize(at_ + recordBytes + 8 * qsizetype(count > 0 ? count : 0));
}

void Writer::appendLine(QByteArrayView line) {
    const qsizetype need = line.size() + 2;
    if (out_.size() - at_ < need) out_.resize(std::max(out_.size() * 2, at_ + need));
    char* dst = out_.data() + at_;
    if (!line.isEmpty()) std::memcpy(dst, line.data(), size_t(line.size()));
    dst[line.size()] = '\r';
    dst[line.size() + 1] = '\n';
    at_ += need;
}

void Writer::append(QByteArrayView cena, QByteArrayView url, QByteArrayView name, QByteArrayView info) {
    appendLine(cena);
    appendLine(url);
    appendLine(name);
    appendLine(info);
}

QByteArray Writer::take() {
    out_.truncate(at_);
    at_ = 0;
    return std::move(out_);
}

}  // namespace sectionfile
