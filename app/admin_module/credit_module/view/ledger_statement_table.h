#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QColor>
#include <QFrame>
#include <QPushButton>

#include <functional>

class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
template<typename Record>
class RecordTableModel;

namespace credit {

class CreditLedgerProvider;
enum class LedgerFilterEnum;

// What a statement line's type pill, and a card's amount box, are drawn
// in: green for a payment received, red for every other type.
struct LedgerTypeColours {
    QColor fill;
    QColor text;
};
LedgerTypeColours ledgerTypeColours(bool isPayment);

// One filter of a row of filters: 45 high, filled brand teal with white
// semi-bold text while selected, white with a grey outline otherwise.
class CustomerFilterButton : public QPushButton {
public:
    CustomerFilterButton(const QString &title, std::function<void()> onTap, bool selected, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

private:
    bool m_selected = false;
};

// The statement section of the ledger: its header with the filter control,
// then the lines as a table (wide) or as cards (narrow), each with its
// running balance. The lines are one model; a new list updates its rows.
class LedgerStatementTable : public QFrame {
    Q_OBJECT

public:
    // Rows of the table are 64 high; cards are as high as their content.
    static constexpr int kRowHeight = 64;
    static constexpr int kCardHeight = 150;

    LedgerStatementTable(CreditLedgerProvider &provider, bool narrow, QWidget *parent = nullptr);
    ~LedgerStatementTable() override;

    void setEntries(const QList<LedgerItemModel> &entries);
    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    // The model the lines are shown from (columns as the table's).
    RecordTableModel<LedgerItemModel> *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QLabel *emptyLabel() const { return m_empty; }
    QList<CustomerFilterButton *> filterButtons() const { return m_filterButtons; }
    QToolButton *filterMenuButton() const { return m_filterMenu; }

private:
    void buildFilterControl();
    void showFilter();
    void fitView();

    CreditLedgerProvider &m_provider;
    bool m_narrow;
    RecordTableModel<LedgerItemModel> *m_model;
    QHBoxLayout *m_headerRow = nullptr;
    QWidget *m_filterHost = nullptr;
    QList<CustomerFilterButton *> m_filterButtons;
    QToolButton *m_filterMenu = nullptr;
    QWidget *m_band = nullptr;
    QTableView *m_view = nullptr;
    QLabel *m_empty = nullptr;
    LedgerFilterEnum m_shownFilter;
};

}   // namespace credit
