#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;
namespace screenparts {
struct Bars;
}

// One line of the registration table: a registration and its place (a
// registration has no id of its own).
struct RegistrationRow {
    int position = 0;
    TaxRegistrationModel registration;

    friend bool operator==(const RegistrationRow &, const RegistrationRow &) = default;
};

// The shop's tax registrations in a table, each with a button that edits it,
// and the buttons that add one. Loads the list once shown; when no
// registration carries a number yet, the form for adding one opens by itself.
class TaxRegistration : public QWidget {
    Q_OBJECT

public:
    explicit TaxRegistration(TaxProvider &provider, QWidget *parent = nullptr);
    ~TaxRegistration() override;

    bool isLoaderShown() const;
    bool isPhoneLayout() const { return m_phone; }
    QWidget *headingRow() const { return m_heading; }
    QWidget *emptyState() const { return m_empty; }
    QWidget *tableCard() const { return m_card; }
    QTableView *table() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *emptyAddButton() const { return m_emptyAdd; }
    QPushButton *floatingAddButton() const { return m_floatingAdd; }
    // A line's edit control in the table's viewport; empty for one not listed.
    QRect editRect(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void openAdd();
    void openEdit(int row);

    TaxProvider &m_provider;
    std::unique_ptr<screenparts::Bars> m_bars;
    QStackedLayout *m_body = nullptr;
    QWidget *m_heading = nullptr;
    QPushButton *m_add = nullptr;
    QStackedLayout *m_lists = nullptr;
    QWidget *m_empty = nullptr;
    QPushButton *m_emptyAdd = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_captions = nullptr;
    QTableView *m_table = nullptr;
    RecordTableModel<RegistrationRow> *m_model = nullptr;
    QPushButton *m_floatingAdd = nullptr;
    bool m_phone = false;
    bool m_opened = false;
};

}   // namespace tax
