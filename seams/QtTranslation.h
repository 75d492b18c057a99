#pragma once
// Qt's own Russian texts for its standard dialogs (file and colour dialogs,
// the buttons of questions), so that they speak the program's language.

class QCoreApplication;

namespace seams {

// Loads Qt's Russian translation from Qt's translations folder into `app`.
// False when it is not installed (the dialogs then stay in English).
bool installQtTranslation(QCoreApplication& app);

}  // namespace seams
