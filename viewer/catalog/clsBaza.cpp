#include "clsBaza.h"

bool clsBaza::Add(int n, QByteArrayView text) {
    if (KolTovarov == 0) {
        KodRnd = scrambler::drawKodRnd();
        tablicaKoda_ = scrambler::buildTables(KodRnd).code;
    }
    if (n < 2 || n > 5) return false;
    if (n == 2) {
        zapisi_.emplace_back();
        ++KolTovarov;
    } else if (KolTovarov == 0) {
        return false;
    }
    Field& field = zapisi_.back().Pole[n - 2];
    field.offset = static_cast<quint64>(arena_.size());
    field.length = static_cast<quint32>(text.size());
    const qsizetype start = arena_.size();
    arena_.append(text);
    if (n >= 3) scrambler::encodeInPlace(arena_.data() + start, text.size(), tablicaKoda_);
    return true;
}

std::optional<QByteArrayView> clsBaza::List(qint32 index, int n) const {
    if (index < 0 || index > KolTovarov || n < 2 || n > 5) return std::nullopt;
    const Field& field = zapisi_[static_cast<size_t>(index)].Pole[n - 2];
    return QByteArrayView(arena_.constData() + field.offset, field.length);
}
