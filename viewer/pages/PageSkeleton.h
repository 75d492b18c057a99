#pragma once
// The pieces every catalogue page is built from: the style heads and the
// progress pages. Style texts go in verbatim.

#include "viewer/core/ViewerState.h"

#include <QString>

namespace pages {

// The fixed end of every style head, up to and including the body tag.
extern const QString TAIL;

// Progress page bodies.
extern const QString LiteralZagruzka;   // "Загрузка..."
extern const QString LiteralPoisk;      // "Поиск..."
extern const QString LiteralObrabotka;  // "Обработка базы данных..."

// Head of the goods page and the found list.
QString GoodsHead(const ViewerState& state);
// Head of the section list.
QString SectionHead(const ViewerState& state);
// A progress page: the message head followed by one of the literals above.
QString MessagePage(const ViewerState& state, const QString& literal);

// " 12" for zero and positive numbers, "-5" for negative ones.
QString Spaced(qint64 number);
// "12", "-5".
QString Plain(qint64 number);

}  // namespace pages
