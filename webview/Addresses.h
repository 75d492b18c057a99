#pragma once
// Addresses as the browser view reports them.

#include <QString>

namespace webaddress {

// True for "http" and "https".
bool isWebScheme(const QString& scheme);

// The canonical form of a link address as reported in status texts: a URL
// made of a host only ends in "/".
QString canonical(const QString& address);

}  // namespace webaddress
