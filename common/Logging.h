#pragma once
// The programs show the user what they must know in message boxes and
// otherwise fail quietly by design (a setting that cannot be saved, a page
// that did not load in time). Those quiet paths say what happened in this
// logging category. Its warnings show by default; its information lines
// (qCInfo) only when asked for:
//   QT_LOGGING_RULES="katalog.info=true" build/app/Katalog_orvex

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcKatalog)
