#pragma once
// The files the viewer reads when it starts: the partner ID, the catalogue
// index and the name of the style in use. Each may be missing; a missing or
// unreadable file silently leaves its default.

#include "viewer/core/ViewerState.h"

#include <QByteArray>
#include <QString>


// The folder with the platform's separator at its end, added only when it has
// none yet (a drive root already ends with one).
QString WithTrailingSeparator(const QString& folder);

// AppPath + "Каталог" + separator.
QString KatalogFolder(const QString& appPath);

// The partner ID from appPath + "ID.txt": the leading number of its first
// field, rounded half to even; 2632 when the file is missing, its first field
// empty, or the number outside the 32-bit range; 0 for text without a number.
qint32 ReadPartnerID(const QString& appPath);
// The same rule for the first field of "ID.txt".
qint32 PartnerIDFrom(const QString& firstField);

// What the partner ID dialog stores in "ID.txt" for the ID it was given.
QByteArray PartnerIDFileBytes(const QString& id);
// Whether the next start reads that file back as the same reference:
// "&ref_id=" + id again. An empty ID (no partner reference) always does, as
// its empty file gives the default ID by intent. A number outside the 32-bit
// range, leading zeros, blanks or anything after the number do not.
bool PartnerIDReadsBack(const QString& id);

// "&ref_id=" + the ID in decimal.
QString MakeRefID(qint32 partnerID);

// The style file name from pathKatalog + "Options.ini" (its first field), or
// "Стандарт.stl" when the file is missing or that field is empty.
QString ReadStyleName(const QString& pathKatalog);
