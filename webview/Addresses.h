#pragma once
// Addresses as the browser view reports them.

#include <QString>

namespace webaddress {

// True for "http" and "https".
bool isWebScheme(const QString& scheme);

// True when the address's scheme is "http" or "https", in any case ("HTTP:x"
// and "http:x" included); "httpx://", "http-foo:" and addresses without a
// scheme are not web addresses.
bool isWebAddress(const QString& address);

// The canonical form of a link address as reported in status texts: a URL
// made of a host only ends in "/".
QString canonical(const QString& address);

}  // namespace webaddress
