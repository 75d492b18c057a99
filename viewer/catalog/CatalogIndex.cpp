#include "viewer/catalog/CatalogIndex.h"

#include "common/Logging.h"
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
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists()) qCWarning(lcKatalog) << "index not read:" << file.fileName() << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Part of an index is no catalogue: a read error leaves no sections.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcKatalog) << "index not read:" << file.fileName() << file.errorString();
        return false;
    }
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

// Completes an interrupted switch; false (and the reason in `problem`) when
// the folder may hold a mix of two catalogues and must not be read.
static bool recoverFolder(const QString& pathKatalog, filemsg::Quote quote, QString* problem) {
    const catalogue::Recovery recovery = catalogue::Recover(pathKatalog);
    if (recovery.whole) return true;
    if (problem) *problem = catalogue::FaultMessage(*recovery.fault, quote);
    return false;
}

bool LoadCatalogueFolder(ViewerState& state, const QString& folder, QString* problem) {
    state.PathKatalog = WithTrailingSeparator(folder);
    if (!recoverFolder(state.PathKatalog, filemsg::Quote::DoubleQuote, problem)) return false;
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

QString ReadStartupFiles(ViewerState& state, QString* catalogueProblem) {
    state.AppPath = WithTrailingSeparator(state.AppPath);
    state.RefID = MakeRefID(ReadPartnerID(state.AppPath));
    state.PathKatalog = KatalogFolder(state.AppPath);
    // An import interrupted while it put the new catalogue in place is
    // completed before anything reads the catalogue; one that cannot be
    // completed now leaves the catalogue empty until it can.
    if (recoverFolder(state.PathKatalog, filemsg::Quote::Apostrophes, catalogueProblem)) {
        ReadIndex(state);
    } else {
        state.Razdely.clear();
        state.KolRazdelov = -1;
        state.KolDiskov = 0;
    }
    return ReadStyleName(state.PathKatalog);
}
