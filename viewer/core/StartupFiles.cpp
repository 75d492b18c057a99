#include "viewer/core/StartupFiles.h"

#include "common/Product.h"
#include "textfile/TextFile.h"

#include <QDir>


QString WithTrailingSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())) return folder;
    return folder + QDir::separator();
}

QString KatalogFolder(const QString& appPath) {
    return WithTrailingSeparator(appPath) + product::CatalogueFolder + QDir::separator();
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
    const QString field = firstField(WithTrailingSeparator(appPath) + product::PartnerIdFile);
    if (field.isEmpty()) return product::DefaultPartnerID;
    return textfile::leadingInt32(field).value_or(product::DefaultPartnerID);
}

QString MakeRefID(qint32 partnerID) { return product::RefIdPrefix + QString::number(partnerID); }

QString ReadStyleName(const QString& pathKatalog) {
    const QString field = firstField(pathKatalog + product::OptionsFile);
    return field.isEmpty() ? product::DefaultStyleName : field;
}
