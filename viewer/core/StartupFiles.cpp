/*
 * Reads the startup settings files and builds the values derived from them. Each reader falls back
 * to a product default when its file or field is missing, so none of them reports an error.
 */
#include "viewer/core/StartupFiles.h"

#include "common/Product.h"
#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"

#include <QDir>


QString WithTrailingSeparator(const QString& folder) {
    // A '/' counts as a separator too, and an empty folder stays empty rather than becoming a bare
    // separator.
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
    // A file that opens but has no first field also gives an empty string.
    return reader->textField().value_or(QString());
}
}  // namespace

qint32 PartnerIDFrom(const QString& firstField) {
    if (firstField.isEmpty()) return product::DefaultPartnerID;
    // Text from which leadingInt32 gives no number also falls back to the default ID.
    return textfile::leadingInt32(firstField).value_or(product::DefaultPartnerID);
}

qint32 ReadPartnerID(const QString& appPath) {
    return PartnerIDFrom(firstField(WithTrailingSeparator(appPath) + product::PartnerIdFile));
}

QByteArray PartnerIDFileBytes(const QString& id) { return cp1251::encode(id) + "\r\n"; }

bool PartnerIDReadsBack(const QString& id) {
    if (id.isEmpty()) return true;
    // The bytes are read back through the same TextReader and rule that a start uses, so the check
    // sees what the next start would. For example, "0042" reads back as 42, and "&ref_id=42"
    // differs from "&ref_id=0042", so the check fails.
    const QString field = textfile::TextReader(PartnerIDFileBytes(id)).textField().value_or(QString());
    return MakeRefID(PartnerIDFrom(field)) == product::RefIdPrefix + id;
}

QString MakeRefID(qint32 partnerID) { return product::RefIdPrefix + QString::number(partnerID); }

QString ReadStyleName(const QString& pathKatalog) {
    const QString field = firstField(pathKatalog + product::OptionsFile);
    return field.isEmpty() ? product::DefaultStyleName : field;
}
