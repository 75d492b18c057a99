#pragma once
// JSON Lines output of the maintainer tool: one UTF-8 object per line.

#include "viewer/core/Records.h"

#include <QByteArray>
#include <QStringView>

namespace tool {

// A JSON string literal: quotes, backslashes and control characters escaped.
void appendJsonString(QByteArray& out, QStringView text);

// {"goods": number, "Cena": ..., "URL": ..., "NameTovar": ..., "Info": ...} and a line feed.
void appendGoodsLine(QByteArray& out, qint64 number, const Tovar& goods);

}  // namespace tool
