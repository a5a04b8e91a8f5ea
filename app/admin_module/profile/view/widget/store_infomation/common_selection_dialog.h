#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedLayout;
class QToolButton;

namespace profile {

// One row of the selection dialog: its id (a number or a text, compared by
// value and kind), its title, which the search looks in, and a smaller line.
struct SelectionItem {
    std::optional<int> numericId;
    std::optional<QString> textId;
    QString title;
    std::optional<QString> subtitle;

    QVariant id() const { return numericId ? QVariant(*numericId) : QVariant(textId.value_or(QString())); }
};

// A searchable list of items with those chosen before ticked: one allowed
// closes on the row tapped; several allowed end with "Done". The choice is
// `chosen()` after the dialog was accepted.
class CommonSelectionDialog : public QDialog {
    Q_OBJECT

public:
    CommonSelectionDialog(const QString &title, QList<SelectionItem> items, QList<QVariant> selectedIds,
                          bool isMultiSelect, QWidget *parent = nullptr);

    const QList<QVariant> &chosen() const { return m_tempSelected; }
    QLineEdit *search() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QLabel *count() const { return m_count; }
    // The items shown now, in order.
    const QList<SelectionItem> &filtered() const { return m_filtered; }
    void tapRow(int row);

    // Whether `ids` holds `id` by value and kind (the number 3 is not the text "3").
    static bool holds(const QList<QVariant> &ids, const QVariant &id);

private:
    void onSearch();
    void toggle(const QVariant &id);
    void rebuild();

    QList<SelectionItem> m_items;
    QList<QVariant> m_tempSelected;
    QList<SelectionItem> m_filtered;
    bool m_isMultiSelect;
    QLineEdit *m_search;
    QToolButton *m_clear;
    QListWidget *m_list;
    QLabel *m_empty;
    QStackedLayout *m_listPages;
    QLabel *m_count = nullptr;
};

}   // namespace profile
