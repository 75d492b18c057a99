#include "viewer/catalog/CatalogIndex.h"

#include "viewer/catalog/CatalogueCommit.h"
#include "textfile/Cp1251.h"
#include "viewer/core/StartupFiles.h"
#include "textfile/TextFile.h"

#include <QFile>
#include <algorithm>
#include <limits>


QString IndexPath(const QString& pathKatalog) { return pathKatalog + IndexFileName; }

QString SectionPath(const ViewerState& state, qint32 razdel) {
    return state.PathKatalog + state.Razdely.value(razdel).Id + QStringLiteral(".dat");
}

namespace {
qint32 clampToInt32(qint64 v) {
    return static_cast<qint32>(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max()));
}
}  // namespace

bool ReadIndex(ViewerState& state) {
    // A new list of sections: the search dialog's marks belonged to the old one,
    // so its next opening is a first one again (every section marked).
    state.PoiskPokazan = false;
    state.KolRazdelov = -1;
    state.KolDiskov = 0;
    state.Razdely.clear();
    QFile file(IndexPath(state.PathKatalog));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    file.close();
    textfile::TextReader reader(bytes);
    // An empty file holds no upper index at all: no sections, not one empty one.
    const std::optional<qint64> field = reader.numberField();
    if (!field) return true;
    const qint64 upper = *field;
    if (upper < 0) return true;
    // A damaged count far beyond what the file could hold must not make us
    // allocate for it: then only the sections actually present are taken.
    const bool implausible = upper >= bytes.size() + 65536;
    if (!implausible) state.Razdely.resize(upper + 1);

    qint64 total = 0;
    for (qint64 s = 0; implausible || s <= upper; ++s) {
        if (implausible) {
            if (reader.atEnd()) break;
            state.Razdely.append(Razdel{});
        }
        Razdel& r = state.Razdely[s];
        if (auto name = reader.line()) r.Name = *name;
        if (auto id = reader.line()) r.Id = *id;
        if (auto kol = reader.numberField()) r.Kol = clampToInt32(*kol);
        total += r.Kol;
    }
    state.KolRazdelov = static_cast<qint32>(state.Razdely.size()) - 1;
    state.KolDiskov = clampToInt32(total);
    return true;
}

bool LoadCatalogueFolder(ViewerState& state, const QString& folder) {
    state.PathKatalog = WithTrailingSeparator(folder);
    catalogue::Recover(state.PathKatalog);
    return ReadIndex(state);
}

void AppendIndexHeader(QByteArray& out, qint32 kolRazdelov) { textfile::appendNumberLine(out, kolRazdelov); }

void AppendIndexEntry(QByteArray& out, QByteArrayView name, QByteArrayView id, qint32 kol) {
    textfile::appendTextLine(out, name);
    textfile::appendTextLine(out, id);
    textfile::appendNumberLine(out, kol);
}

QByteArray IndexBytes(const QVector<Razdel>& razdely) {
    QByteArray out;
    AppendIndexHeader(out, static_cast<qint32>(razdely.size()) - 1);
    for (const Razdel& r : razdely) AppendIndexEntry(out, cp1251::encode(r.Name), cp1251::encode(r.Id), r.Kol);
    return out;
}

QString ReadStartupFiles(ViewerState& state) {
    state.AppPath = WithTrailingSeparator(state.AppPath);
    state.RefID = MakeRefID(ReadPartnerID(state.AppPath));
    state.PathKatalog = KatalogFolder(state.AppPath);
    // An import interrupted while it put the new catalogue in place is
    // completed before anything reads the catalogue.
    catalogue::Recover(state.PathKatalog);
    ReadIndex(state);
    return ReadStyleName(state.PathKatalog);
}
