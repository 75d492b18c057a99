#include "viewer/catalog/clsBaza.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

char* clsBaza::room(qsizetype length) {
    if (length > freeSize_) {
        // Blocks grow with the store, so small categories stay small and big
        // ones need few blocks.
        const qsizetype size = std::max(nextBlock_, length);
        nextBlock_ = std::min<qsizetype>(nextBlock_ * 2, qsizetype(1) << 20);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
        free_ = blocks_.back().get();
        freeSize_ = size;
    }
    char* at = free_;
    free_ += length;
    freeSize_ -= length;
    return at;
}

bool clsBaza::Add(int n, QByteArrayView text) {
    if (KolTovarov == 0) {
        KodRnd = scrambler::drawKodRnd();
        tablicaKoda_ = scrambler::buildTables(KodRnd).code;
        for (int i = 0; i < 256; ++i) kod_[size_t(i)] = static_cast<unsigned char>(tablicaKoda_[size_t(i)]);
        kod_['\n'] = kod_[' '];
    }
    if (n < 2 || n > 5) return false;
    if (n == 2) {
        zapisi_.emplace_back();
        ++KolTovarov;
    } else if (KolTovarov == 0) {
        return false;
    }
    Field& field = zapisi_.back().Pole[n - 2];
    const qsizetype length = text.size();
    char* at = length > 0 ? room(length) : nullptr;
    if (n == 2) {
        if (length > 0) std::memcpy(at, text.data(), size_t(length));
    } else {
        const auto* src = reinterpret_cast<const unsigned char*>(text.data());
        auto* dst = reinterpret_cast<unsigned char*>(at);
        const unsigned char* kod = kod_.data();
        qsizetype i = 0;
        // Eight bytes at a time: one load and one store instead of eight each.
        for (; i + 8 <= length; i += 8) {
            std::uint64_t in;
            std::memcpy(&in, src + i, 8);
            std::uint64_t out = 0;
            for (int k = 0; k < 64; k += 8) out |= std::uint64_t(kod[(in >> k) & 0xFF]) << k;
            std::memcpy(dst + i, &out, 8);
        }
        for (; i < length; ++i) dst[i] = kod[src[i]];
    }
    field.data = at;
    field.length = static_cast<quint32>(length);
    return true;
}

std::optional<QByteArrayView> clsBaza::List(qint32 index, int n) const {
    if (index < 0 || index > KolTovarov || n < 2 || n > 5) return std::nullopt;
    const Field& field = zapisi_[static_cast<size_t>(index)].Pole[n - 2];
    return QByteArrayView(field.data, field.length);
}
