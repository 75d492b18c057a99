#include "viewer/catalog/clsBaza.h"

#include <algorithm>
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

void clsBaza::Add(QByteArrayView cena, QByteArrayView url, QByteArrayView name, QByteArrayView info) {
    if (KolTovarov == 0) {
        KodRnd = scrambler::drawKodRnd();
        encoder_ = scrambler::Encoder(KodRnd);
    }
    Zapis& z = zapisi_.emplace_back();
    ++KolTovarov;
    z.size = {quint32(cena.size()), quint32(url.size()), quint32(name.size()), quint32(info.size())};
    const qsizetype length = cena.size() + url.size() + name.size() + info.size();
    char* at = length > 0 ? room(length) : nullptr;
    z.data = at;
    if (!cena.isEmpty()) std::memcpy(at, cena.data(), size_t(cena.size()));
    at += cena.size();
    for (const QByteArrayView text : {url, name, info}) {
        encoder_.into(at, text);
        at += text.size();
    }
    // This store's next record goes right after this one, while the records
    // in between usually go to other stores: asking for those cache lines now
    // spares waiting for memory then (a prefetch never faults).
#if defined(__GNUC__) || defined(__clang__)
    for (qsizetype ahead = 0; ahead < std::min<qsizetype>(freeSize_, 256); ahead += 64)
        __builtin_prefetch(free_ + ahead, 1, 3);
#endif
}

std::optional<QByteArrayView> clsBaza::List(qint32 index, int n) const {
    if (index < 0 || index > KolTovarov || n < 2 || n > 5) return std::nullopt;
    const Zapis& z = zapisi_[static_cast<size_t>(index)];
    qsizetype at = 0;
    for (int f = 0; f < n - 2; ++f) at += z.size[size_t(f)];
    return QByteArrayView(z.data ? z.data + at : nullptr, z.size[size_t(n - 2)]);
}
