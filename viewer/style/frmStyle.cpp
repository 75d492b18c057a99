#include "viewer/style/frmStyle.h"

#include "common/Product.h"
#include "desktop/Accessible.h"
#include "seams/Seams.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

frmStyle::frmStyle(ViewerState& state, QWidget* parent)
    : KatalogDialog(parent, QStringLiteral("Выбор стиля"), QSize(249, 142), 12, false), state_(state) {
    setObjectName(QStringLiteral("frmStyle"));

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(4, 4, 241, 102);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    kOpen = new QPushButton(QStringLiteral("Открыть"), this);
    kOpen->setObjectName(QStringLiteral("kOpen"));
    kOpen->setGeometry(88, 112, 73, 25);
    kOpen->setEnabled(false);
    kOpen->setDefault(true);
    NO = new QPushButton(QStringLiteral("Отмена"), this);
    NO->setObjectName(QStringLiteral("NO"));
    NO->setGeometry(168, 112, 73, 25);
    // Enter on a focused "Отмена" cancels, as on any button that has the focus.
    SetCancelButton(NO);
    desktop::Name(File1, QStringLiteral("Стили"),
                  QStringLiteral("Файлы стилей из папки «Стиль»; двойной щелчок или Enter открывает стиль"));
    setTabOrder(File1, kOpen);
    setTabOrder(kOpen, NO);

    connect(File1, &QListWidget::itemClicked, this, [this] { kOpen->setEnabled(true); });
    // Choosing an entry with the arrow keys counts as a click on it.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!File1->selectedItems().isEmpty()) kOpen->setEnabled(true);
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, &frmStyle::kOpen_Click);
    connect(kOpen, &QPushButton::clicked, this, &frmStyle::kOpen_Click);
    connect(NO, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList frmStyle::StyleFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.stl")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void frmStyle::Refresh() {
    // The selection survives the re-reading when its file is still there.
    const QListWidgetItem* current = File1->currentItem();
    const QString selected = current && current->isSelected() ? current->text() : QString();
    File1->clear();
    File1->addItems(StyleFiles(state_.AppPath + product::StyleFolder + QLatin1Char('/')));
    if (selected.isEmpty()) return;
    const auto found = File1->findItems(selected, Qt::MatchExactly);
    if (!found.isEmpty()) File1->setCurrentItem(found.first());
}

bool frmStyle::Form_Load() {
    Refresh();
    // A single style is chosen already, so that Enter opens it: the arrow keys
    // could not select the only row a keyboard user has.
    if (File1->count() == 1) File1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (File1->count() > 0) return true;
    // A missing style folder is as empty as one without style files.
    seams::message(parentWidget(), product::ViewerTitle,
                   QStringLiteral("Папка ''Стиль'' пуста.\r\nОткройте файл ''Veltra.exe'' и сохраните свой стиль."),
                   QMessageBox::Critical);
    return false;
}

void frmStyle::kOpen_Click() {
    Refresh();
    const QListWidgetItem* current = File1->currentItem();
    if (!current || !current->isSelected()) return;
    const QString name = current->text();
    hide();
    DoEvents();
    Q_EMIT OpenStyleRequested(name);
    accept();
}
