#include "OpenRazdel.h"

#include "CatalogIndex.h"
#include "Cp1251.h"
#include "PageSkeleton.h"
#include "SectionFile.h"

#include <QFile>
#include <algorithm>

QString DekodStroki(const DecodingTable& tablica, QByteArrayView stored) {
    return sectionfile::Decoder(tablica).line(stored);
}

bool LoadSection(const QString& path, QVector<Tovar>& tovary, DecodingTable& tablica) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();
    sectionfile::Reader reader(bytes);
    tablica = scrambler::buildTables(reader.kodRnd()).decode;
    const sectionfile::Decoder decoder(tablica);

    const qint64 count = reader.count();
    tovary.clear();
    // Every record takes at least four line ends; a damaged count cannot make
    // us reserve more than the file could hold.
    tovary.reserve(1 + std::clamp<qint64>(count, 0, bytes.size() / 4));
    tovary.append(Tovar{});
    sectionfile::StoredRecord lines;
    for (qint64 r = 1; r <= count; ++r) {
        if (reader.next(lines) < 4) break;  // the file ends inside this record
        Tovar t;
        t.Cena = cp1251::decode(lines[sectionfile::Cena]);
        t.URL = decoder.line(lines[sectionfile::Url]);
        t.NameTovar = decoder.line(lines[sectionfile::Name]);
        t.Info = decoder.line(lines[sectionfile::Info]);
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
