/*
 * Tells web addresses apart by scheme, and gives link addresses one canonical spelling.
 */
#include "webview/Addresses.h"

#include <QUrl>

namespace webaddress {

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    return url.isValid() && isWebScheme(url.scheme().toLower());
}

QString canonical(const QString& address) {
    if (address.isEmpty()) return address;
    QUrl url(address);
    // Invalid or scheme-less addresses come back unchanged.
    if (!url.isValid() || url.scheme().isEmpty()) return address;
    if (!url.host().isEmpty() && url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace webaddress
