#pragma once

#include "core/select_item/select_item_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QFrame>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class SelectItemProvider;

namespace selectitem {

// A checkbox drawn as an 18 x 18 rounded square: filled with the accent and
// a white tick when chosen.
class SelectItemCheckbox : public QWidget {
    Q_OBJECT

public:
    explicit SelectItemCheckbox(QWidget *parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_checked = false;
};

// A row that can be chosen: an item without sizes or one size of an item.
// It follows only its own chosen state.
class SelectableRow : public QWidget {
    Q_OBJECT

public:
    SelectableRow(SelectItemProvider &provider, SelectedItem row, const QString &label, QWidget *parent = nullptr);
    const SelectedItem &row() const { return m_row; }
    SelectItemCheckbox *checkbox() const { return m_checkbox; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();

    SelectItemProvider &m_provider;
    SelectedItem m_row;
    QString m_key;
    SelectItemCheckbox *m_checkbox;
};

// The header of an item with sizes; a tap shows or hides its sizes.
class CategoryHeaderRow : public QWidget {
    Q_OBJECT

public:
    CategoryHeaderRow(SelectItemProvider &provider, const MenuItem &item, QWidget *parent = nullptr);
    QLabel *arrow() const { return m_arrow; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SelectItemProvider &m_provider;
    QString m_itemName;
    QLabel *m_arrow;
};

// One item of the list: a flat row, or a size header with its sizes below.
class CategoryTile : public QFrame {
    Q_OBJECT

public:
    CategoryTile(SelectItemProvider &provider, const MenuItem &item, QWidget *parent = nullptr);

private:
    void refreshExpansion();

    SelectItemProvider &m_provider;
    MenuItem m_item;
    QWidget *m_variants = nullptr;
    CategoryHeaderRow *m_header = nullptr;
};

}   // namespace selectitem

// Carries the result of a SelectItemScreen to whoever awaits it.
class SelectItemResultSink : public QObject {
    Q_OBJECT

public:
    std::optional<QList<selectitem::SelectedItem>> result;

signals:
    void delivered();
};

// The item-selection page: a category drop-down, a search field, the items
// of the shop's web menu and an add button that returns the chosen rows.
class SelectItemScreen : public QWidget {
    Q_OBJECT

public:
    SelectItemScreen(SelectItemProvider &provider, QString title,
                     std::optional<QList<selectitem::SelectedItem>> initialSelection, bool singleSelection,
                     QWidget *parent = nullptr);
    ~SelectItemScreen() override;

    // Pushes the screen on the root navigator and completes when it is gone:
    // the chosen rows after the add button, nothing after going back.
    static QCoro::Task<std::optional<QList<selectitem::SelectedItem>>>
    open(SelectItemProvider &provider, QString title, std::optional<QList<selectitem::SelectedItem>> initialSelection,
         bool singleSelection);

    const std::optional<QList<selectitem::SelectedItem>> &result() const { return m_result; }

    QComboBox *categoryDropdown() const { return m_dropdown; }
    QLineEdit *searchBar() const { return m_search; }
    QPushButton *addButton() const { return m_add; }
    QToolButton *backButton() const { return m_back; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *listContent() const { return m_listContent; }
    bool isShowingLoader() const;

    // Where open() learns the result when the screen goes.
    void setResultSink(SelectItemResultSink *sink) { m_sink = sink; }

signals:
    // The add button or the back button ended the screen.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildDropdown();
    void rebuildList();
    void applyLayout();
    void finish(std::optional<QList<selectitem::SelectedItem>> result);

    SelectItemProvider &m_provider;
    std::optional<QList<selectitem::SelectedItem>> m_initialSelection;
    bool m_singleSelection;
    bool m_initialised = false;
    std::optional<QList<selectitem::SelectedItem>> m_result;
    QPointer<SelectItemResultSink> m_sink;

    QToolButton *m_back;
    QComboBox *m_dropdown;
    QLineEdit *m_search;
    QPushButton *m_add;
    QLabel *m_empty;
    QWidget *m_loader;
    QWidget *m_listContent;
    QVBoxLayout *m_listLayout;
    QStackedLayout *m_listStack;
    QBoxLayout *m_filterRow;
    QHBoxLayout *m_bottomBar;
    bool m_mobile = false;
};
