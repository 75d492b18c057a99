#include "viewer/dialogs/frmLogin.h"

#include "common/FileMessages.h"
#include "common/Product.h"
#include "desktop/Accessible.h"
#include "seams/Seams.h"
#include "viewer/core/StartupFiles.h"
#include "textfile/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {
const QString& kPrefix = product::RefIdPrefix;
const QString IdRefused = QStringLiteral("ID партнёра должен быть числом от 0 до 2147483647 без нулей в начале.");
}  // namespace

frmLogin::frmLogin(ViewerState& state, QWidget* parent)
    : KatalogDialog(parent, QStringLiteral("Изменить ID партнёра"), QSize(304, 77), 12, true), state_(state) {
    setObjectName(QStringLiteral("frmLogin"));

    Label2 = Place<QLabel>(QStringLiteral("Label2"), QRect(8, 8, 143, 20), QStringLiteral("Введите ваш ID:"));
    Text1 = Place<QLineEdit>(QStringLiteral("Text1"), QRect(152, 4, 145, 28));
    Text1->setMaxLength(std::numeric_limits<int>::max());  // an ID of any length
    Text1->installEventFilter(this);
    OK = Place<QPushButton>(QStringLiteral("OK"), QRect(112, 40, 89, 33), QStringLiteral("OK"));
    OK->setDefault(true);
    dialogs::MakeGrey(OK);
    kNO = Place<QPushButton>(QStringLiteral("kNO"), QRect(208, 40, 89, 33), QStringLiteral("Отмена"));
    // Enter on a focused "Отмена" cancels instead of storing the ID.
    dialogs::MakeGrey(kNO);

    desktop::Name(Text1, QStringLiteral("Ваш ID партнёра"), QStringLiteral("Только цифры"));
    desktop::Name(OK, OK->text(), QStringLiteral("Сохранить ID партнёра"));
    setTabOrder(Text1, OK);
    setTabOrder(OK, kNO);

    // The ID after "&ref_id=".
    if (state_.RefID.size() > kPrefix.size()) Text1->setText(state_.RefID.mid(kPrefix.size()));
    Text1->setFocus();

    connect(OK, &QPushButton::clicked, this, &frmLogin::OK_Click);
    connect(kNO, &QPushButton::clicked, this, &QDialog::reject);
}

int frmLogin::TypedCode(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Delete) return 0;  // edits, types nothing
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Focus keys and Enter belong to the dialog (Enter clicks OK).
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        default:
            break;
        }
        const int code = TypedCode(*key);
        const bool digit = code >= '0' && code <= '9';
        if (code > 8 && !digit) return true;  // discarded before it reaches the field
    }
    return KatalogDialog::eventFilter(watched, event);
}

void frmLogin::OK_Click() {
    const QString t = Text1->text();
    // An ID the next start would read back as another one (or not at all)
    // would silently credit someone else after a restart: it is refused here,
    // by the very reader the start uses.
    if (!PartnerIDReadsBack(t)) {
        seams::message(this, product::ViewerTitle, IdRefused, QMessageBox::Critical);
        Text1->setFocus();
        return;
    }
    // In effect at once for every link opened from now on, even if the file
    // cannot be written.
    state_.RefID = t.isEmpty() ? QString() : kPrefix + t;

    QString folder = state_.AppPath;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator())) folder += QDir::separator();
    const QString name = folder + product::PartnerIdFile;

    const QByteArray line = PartnerIDFileBytes(t);
    switch (textfile::saveFile(name, line)) {
    case textfile::SaveResult::Saved:
        accept();
        return;
    case textfile::SaveResult::WriteFailed:
        // A file that opened but took not all of the line is not saved either;
        // the previous file stays as it was.
        seams::message(this, product::ViewerTitle,
                       filemsg::FileMessage(name, filemsg::CannotSave, filemsg::Quote::DoubleQuote),
                       QMessageBox::Critical);
        return;
    case textfile::SaveResult::OpenFailed:
        break;
    }

    // A write-protected file, a folder of that name or a folder that refuses
    // new files is an access error; anything else (a missing folder) is not.
    const QFileInfo info(name);
    const QFileInfo dir(folder);
    const bool accessError = info.exists() ? textfile::isWriteProtected(name)
                                           : (dir.isDir() && !dir.isWritable());
    seams::message(this, product::ViewerTitle,
                   filemsg::FileMessage(name, accessError ? filemsg::WriteProtected : filemsg::CannotSave,
                                        filemsg::Quote::DoubleQuote),
                   QMessageBox::Critical);
}
