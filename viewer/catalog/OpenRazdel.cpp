#include "OpenRazdel.h"

#include "CatalogIndex.h"
#include "Cp1251.h"
#include "PageSkeleton.h"
#include "Scrambler.h"
#include "TextFile.h"

#include <QFile>
#include <algorithm>

QString DekodStroki(const DecodingTable& tablica, QByteArrayView stored) {
    const auto& unicode = cp1251::toUnicodeTable();
    QString out(stored.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(stored.data());
    for (qsizetype i = 0; i < stored.size(); ++i) dst[i] = QChar(unicode[static_cast<unsigned char>(tablica[src[i]])]);
    return out;
}

bool LoadSection(const QString& path, QVector<Tovar>& tovary, DecodingTable& tablica) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();
    textfile::TextReader reader(bytes);

    const qint64 kodRnd = reader.numberField().value_or(0);
    const qint64 count = reader.numberField().value_or(0);
    tablica = scrambler::buildTables(static_cast<qint32>(kodRnd)).decode;

    tovary.clear();
    // Every record takes at least four line ends; a damaged count cannot make
    // us reserve more than the file could hold.
    tovary.reserve(1 + std::clamp<qint64>(count, 0, bytes.size() / 4));
    tovary.append(Tovar{});
    for (qint64 r = 1; r <= count; ++r) {
        auto cena = reader.lineBytes();
        auto url = reader.lineBytes();
        auto name = reader.lineBytes();
        auto info = reader.lineBytes();
        if (!info) break;  // the file ends inside this record
        Tovar t;
        t.Cena = cp1251::decode(*cena);
        t.URL = DekodStroki(tablica, *url);
        t.NameTovar = DekodStroki(tablica, *name);
        t.Info = DekodStroki(tablica, *info);
        tovary.append(std::move(t));
    }
    return true;
}

void OpenRazdel(ViewerState& state, ViewerUi& ui) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralZagruzka));
    const bool known = state.TekRazdel >= 0 && state.TekRazdel < state.Razdely.size();
    state.SectionFileMissing =
        !known || !LoadSection(SectionPath(state, state.TekRazdel), state.Tovary, state.TablicaRazdela);
    if (state.SectionFileMissing) state.Tovary.clear();
    state.TekStranica = 1;
    ui.ShowTovary();
}
