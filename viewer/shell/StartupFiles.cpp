#include "StartupFiles.h"

#include "CatalogIndex.h"
#include "CatalogueCommit.h"
#include "TextFile.h"

#include <QDir>

const QString DefaultStyleName = QStringLiteral("Стандарт.stl");

QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())) return folder;
    return folder + QDir::separator();
}

QString KatalogFolder(const QString& appPath) {
    return WithTrailingSeparator(appPath) + QStringLiteral("Каталог") + QDir::separator();
}

namespace {
// The first field of a text file; empty when it is missing or unreadable.
QString firstField(const QString& path) {
    auto reader = textfile::TextReader::open(path);
    if (!reader) return {};
    return reader->textField().value_or(QString());
}
}  // namespace

qint32 ReadPartnerID(const QString& appPath) {
    const QString field = firstField(WithTrailingSeparator(appPath) + QStringLiteral("ID.txt"));
    if (field.isEmpty()) return DefaultPartnerID;
    return textfile::leadingInt32(field).value_or(DefaultPartnerID);
}

QString MakeRefID(qint32 partnerID) { return QStringLiteral("&ref_id=") + QString::number(partnerID); }

QString ReadStyleName(const QString& pathKatalog) {
    const QString field = firstField(pathKatalog + QStringLiteral("Options.ini"));
    return field.isEmpty() ? DefaultStyleName : field;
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
