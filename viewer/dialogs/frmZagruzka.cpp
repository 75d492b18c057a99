#include "viewer/dialogs/frmZagruzka.h"

#include "viewer/catalog/import/AnalizBD.h"
#include "common/Product.h"
#include "desktop/Accessible.h"
#include "seams/Seams.h"
#include "viewer/core/ViewerUi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at, qreal points = 12) {
    auto* l = new dialogs::WrapLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    l->setFont(dialogs::DialogFont(points));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

frmZagruzka::frmZagruzka(ViewerState& state, ViewerUi& ui, QWidget* parent)
    : KatalogDialog(parent, QStringLiteral("Обновить каталог"), QSize(431, 252), 12, false), state_(state), ui_(ui) {
    setObjectName(QStringLiteral("frmZagruzka"));

    Label2 = label(this, "Label2", QStringLiteral("Шаг 1"), QRect(8, 0, 54, 24), 13.5);
    Label1 = label(this, "Label1",
                   QStringLiteral("Скачайте файл по адресу указанному ниже. Если этого сделать не удалось, то "
                                  "обратитесь к администратору сайта ") +
                       product::ShopHost + QStringLiteral("."),
                   QRect(8, 24, 385, 76));
    txtUrl = Place<QLineEdit>(QStringLiteral("txtUrl"), QRect(8, 104, 289, 28), product::PriceListUrl);
    kLoad = button(this, "kLoad", QStringLiteral("Скачать"), QRect(304, 104, 121, 37));
    Label4 = label(this, "Label4", QStringLiteral("Шаг 2"), QRect(8, 136, 54, 24), 13.5);
    Label3 = label(this, "Label3",
                   QStringLiteral("Нажмите кнопку \"Открыть\" и выберите скаченный файл."), QRect(8, 160, 377, 44));
    kOpen = button(this, "kOpen", QStringLiteral("Открыть"), QRect(8, 208, 121, 37));

    desktop::Name(txtUrl, QStringLiteral("Адрес прайс-листа"),
                  QStringLiteral("Шаг 1: адрес, по которому скачивается прайс-лист магазина"));
    desktop::Name(kLoad, kLoad->text(), QStringLiteral("Открывает адрес прайс-листа в веб-браузере"));
    desktop::Name(kOpen, kOpen->text(), QStringLiteral("Шаг 2: выбрать скачанный файл и загрузить из него каталог"));

    // The address is selected at once, ready to be copied.
    setTabOrder(txtUrl, kLoad);
    setTabOrder(kLoad, kOpen);
    txtUrl->setFocus();
    txtUrl->selectAll();

    connect(kLoad, &QPushButton::clicked, this, &frmZagruzka::kLoad_Click);
    connect(kOpen, &QPushButton::clicked, this, &frmZagruzka::kOpen_Click);
}

void frmZagruzka::kLoad_Click() {
    if (!txtUrl->text().isEmpty()) Q_EMIT OpURLRequested(txtUrl->text());
}

QString frmZagruzka::WithExtension(const QString& path) {
    // From the last character back to the fourth: a dot keeps the path, a
    // folder separator (or neither) asks for the extension.
    for (qsizetype i = path.size() - 1; i >= 3; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('.')) return path;
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) break;
    }
    return path + QStringLiteral(".xml");
}

void frmZagruzka::kOpen_Click() {
    const QString folder = state_.OpenFolder.isEmpty() ? state_.AppPath : state_.OpenFolder;
    const auto chosen = seams::getOpenFileName(parentWidget(), QString(), folder,
                                               {QStringLiteral("База данных (*.xml)"), QStringLiteral("All Files (*.*)")},
                                               /*mustExist=*/false);  // a typed "yml" becomes yml.xml below
    if (chosen && !chosen->isEmpty()) {
        hide();
        DoEvents();
        const QString path = WithExtension(*chosen);
        ui_.RunWork(ViewerUi::AlwaysLong, [this, &path](ViewerUi& ui) { AnalizBD(state_, ui, path); });
    }
    // Cancelling the file dialog closes this one as well.
    accept();
}
