#include "viewer/dialogs/frmOprog.h"

#include "Version.h"
#include "desktop/Accessible.h"

#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

const QString frmOprog::Author = QStringLiteral("Команда Orvex");
const QString frmOprog::EMail = QStringLiteral("team@orvex.example");
const QString frmOprog::SiteCaption = QStringLiteral("www.orvex.example");
const QString frmOprog::SiteAddress = QStringLiteral("http://www.orvex.example");

namespace {
QLabel* label(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label2"));
    l->move(x, y);
    l->adjustSize();  // as wide as its text
    return l;
}

QWidget* line(QWidget* parent, const char* name, int y, const QColor& colour) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(8, y, 344 - 8 + 1, 1);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}
}  // namespace

frmOprog::frmOprog(QWidget* parent)
    : KatalogDialog(parent, QStringLiteral("О программе"), QSize(356, 209), 12, true) {
    setObjectName(QStringLiteral("frmOprog"));

    label(this, QStringLiteral("Автор: ") + Author, 104, 8);
    label(this, QStringLiteral("E-mail: ") + EMail, 104, 32);
    label(this, QStringLiteral("Сайт:"), 104, 56);
    Label1 = Place<QLabel>(QStringLiteral("Label1"), QRect(152, 56, 183, 20), SiteCaption);
    Label1->setProperty("tag", SiteAddress);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label1->setPalette(p);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);
    label(this, QStringLiteral("Версия: v" KATALOG_VERSION), 104, 80);
    label(this, QStringLiteral("Дата: апрель 2007 год -"), 104, 104);
    label(this, QStringLiteral("15 августа 2010 год"), 156, 128);

    // An etched separator: a dark line with a light one under it.
    Line1 = line(this, "Line1", 152, palette().color(QPalette::WindowText));
    Line2 = line(this, "Line2", 153, palette().color(QPalette::Base));

    Picture1 = Place<QLabel>(QStringLiteral("Picture1"), QRect(8, 160, 80, 45));

    OK = Place<QPushButton>(QStringLiteral("OK"), QRect(256, 164, 89, 33), QStringLiteral("OK"));
    OK->setDefault(true);
    dialogs::MakeGrey(OK);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    // The site link is reached with Tab too and opened with Enter or the space
    // bar; Enter anywhere else still means OK.
    Label1->setFocusPolicy(Qt::StrongFocus);
    desktop::Name(Label1, SiteCaption, QStringLiteral("Открывает сайт автора в новой вкладке"));
    desktop::MakePressable(Label1, QAccessible::Link, [this] { Label1_Click(); });
    OK->setFocus();
    setTabOrder(OK, Label1);

    Form_Load();
}

void frmOprog::Form_Load() {
    // White, blue and red bands.
    QPixmap flag(80, 45);
    flag.fill(Qt::white);
    QPainter painter(&flag);
    painter.fillRect(QRect(QPoint(0, 15), QPoint(79, 30)), QColor(0, 0, 255));
    painter.fillRect(QRect(QPoint(0, 31), QPoint(79, 45)), QColor(255, 0, 0));
    painter.end();
    Picture1->setPixmap(flag);
}

bool frmOprog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label1->rect().contains(mouse->position().toPoint())) {
            Label1_Click();
            return true;
        }
    }
    if (watched == Label1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Label1_Click();
            return true;
        }
    }
    if (watched == Label1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A focused link is underlined, so that the keyboard user sees where the focus is.
        QFont font = Label1->font();
        font.setUnderline(event->type() == QEvent::FocusIn);
        Label1->setFont(font);
    }
    return KatalogDialog::eventFilter(watched, event);
}

void frmOprog::Label1_Click() {
    hide();
    DoEvents();
    Q_EMIT NewPanelRequested(Label1->text(), Label1->property("tag").toString());
    accept();
}
