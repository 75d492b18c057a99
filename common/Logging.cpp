/*
 * Defines the katalog category; messages below warning stay off unless enabled.
 */
#include "common/Logging.h"

Q_LOGGING_CATEGORY(lcKatalog, "katalog", QtWarningMsg)
