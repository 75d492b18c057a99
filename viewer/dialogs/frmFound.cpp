#include "viewer/dialogs/frmFound.h"

#include "viewer/search/CodeText.h"
#include "viewer/core/ViewerUi.h"
#include "desktop/Accessible.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

frmFound::frmFound(ViewerState& state, ViewerUi& ui, QWidget* parent)
    : KatalogDialog(parent, QStringLiteral("Поиск"), QSize(553, 429), 12, true), state_(state), ui_(ui) {
    setObjectName(QStringLiteral("frmFound"));

    Label2 = Place<QLabel>(QStringLiteral("Label2"), QRect(8, 8, 102, 20), QStringLiteral("Что искать:"));
    Text1 = Place<QLineEdit>(QStringLiteral("Text1"), QRect(112, 4, 433, 28));
    Label3 = Place<QLabel>(QStringLiteral("Label3"), QRect(8, 44, 101, 20), QStringLiteral("Где искать:"));
    selTypFound = Place<QComboBox>(QStringLiteral("selTypFound"), QRect(112, 40, 241, 28));
    selTypFound->addItems({QStringLiteral("В названии и в описании"), QStringLiteral("Только в названии"),
                           QStringLiteral("Только в описании")});
    kFound = Place<QPushButton>(QStringLiteral("kFound"), QRect(360, 40, 89, 29), QStringLiteral("Найти"));
    kFound->setDefault(true);
    dialogs::MakeGrey(kFound);
    kNO = Place<QPushButton>(QStringLiteral("kNO"), QRect(456, 40, 89, 29), QStringLiteral("Отмена"));
    // Enter on a focused "Отмена" cancels, as on any button that has the focus.
    dialogs::MakeGrey(kNO);
    List1 = Place<QListWidget>(QStringLiteral("List1"), QRect(8, 80, 537, 346));
    List1->setFont(dialogs::DialogFont(9.75));
    // Each click on a row toggles its mark, independently of the other rows.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);

    desktop::Name(Text1, QStringLiteral("Что искать"), QStringLiteral("Текст, который ищется в товарах"));
    desktop::Name(selTypFound, QStringLiteral("Где искать"));
    desktop::Name(List1, QStringLiteral("Разделы для поиска"),
                  QStringLiteral("Поиск идёт в отмеченных разделах; «Все разделы» отмечает или снимает все"));
    setTabOrder(Text1, selTypFound);
    setTabOrder(selTypFound, kFound);
    setTabOrder(kFound, kNO);
    setTabOrder(kNO, List1);

    connect(Text1, &QLineEdit::textChanged, this, &frmFound::Text1_Change);
    connect(selTypFound, &QComboBox::activated, this, [this](int index) { state_.GdeIskat = index; });
    connect(List1, &QListWidget::itemSelectionChanged, this, &frmFound::List1_Click);
    connect(kFound, &QPushButton::clicked, this, &frmFound::kFound_Click);
    connect(kNO, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void frmFound::Form_Load() {
    Text1->setText(state_.TekstPoiska);
    Text1_Change();
    if (!state_.TekstPoiska.isEmpty()) Text1->selectAll();
    Text1->setFocus();

    selTypFound->setCurrentIndex(state_.GdeIskat);

    filling_ = true;
    // The rows go in at once and their marks in one selection, ranges of
    // marked rows each: a catalogue has up to thousands of sections.
    QStringList rows{QStringLiteral("Все разделы")};
    for (qint32 i = 0; i <= state_.KolRazdelov && i < state_.Razdely.size(); ++i) rows << state_.Razdely[i].Name;
    List1->addItems(rows);
    QItemSelection marked;
    for (qint32 i = 0; i + 1 < rows.size();) {
        if (state_.Razdely[i].Iskat == 0) {
            ++i;
            continue;
        }
        qint32 last = i;
        while (last + 2 < rows.size() && state_.Razdely[last + 1].Iskat != 0) ++last;
        marked.select(List1->model()->index(i + 1, 0), List1->model()->index(last + 1, 0));
        i = last + 1;
    }
    if (!marked.isEmpty()) List1->selectionModel()->select(marked, QItemSelectionModel::Select);
    marks_.clear();
    for (int row = 0; row < List1->count(); ++row) marks_.append(List1->item(row)->isSelected());
    filling_ = false;

    if (!state_.PoiskPokazan) {
        // The first opening in a run searches every section.
        List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        List1->item(0)->setSelected(true);
        state_.PoiskPokazan = true;
    }
}

void frmFound::Text1_Change() { kFound->setEnabled(!Text1->text().isEmpty()); }

void frmFound::List1_Click() {
    if (filling_) return;
    filling_ = true;
    const bool allChanged = List1->count() > 0 && List1->item(0)->isSelected() != marks_.value(0);
    if (allChanged) {
        // "Все разделы" hands its mark to every section row.
        const bool all = List1->item(0)->isSelected();
        if (List1->count() > 1)
            List1->selectionModel()->select(
                QItemSelection(List1->model()->index(1, 0), List1->model()->index(List1->count() - 1, 0)),
                all ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    for (int row = 1; row < List1->count(); ++row) {
        const qint32 i = row - 1;
        if (i < state_.Razdely.size()) state_.Razdely[i].Iskat = List1->item(row)->isSelected() ? -1 : 0;
    }
    marks_.clear();
    for (int row = 0; row < List1->count(); ++row) marks_.append(List1->item(row)->isSelected());
    filling_ = false;
}

void frmFound::kFound_Click() {
    // The text is taken as typed, blanks included.
    state_.TekstPoiska = Text1->text();
    hide();
    DoEvents();
    ui_.RunWork(SearchBytes(state_), [this](ViewerUi& ui) { CodeText(state_, ui); });
    accept();
}
