#pragma once

#include "admin_module/bio_link/model/career_job_model.h"
#include "admin_module/bio_link/shared/widget/bio_link_page.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace biolink {

class BioLinkCustomTextfield;
class CareerProvider;

// One row of the position dialog.
struct SelectionItem {
    int id = 0;
    QString label;
    bool deletable = false;
};

// A searchable list of positions in which the owner also adds and deletes
// them; a tap on a row closes it with that row's id.
class CommonSelectionDialog : public BioLinkDialog {
public:
    using Add = std::function<QCoro::Task<std::optional<SelectionItem>>(QString)>;
    CommonSelectionDialog(const QString &title, QList<SelectionItem> items, QList<int> selectedIds,
                          std::function<void(SelectionItem)> onDelete, Add onAdd, QWidget *parent);
    std::optional<int> chosen() const { return m_chosen; }
    QLineEdit *search() const { return m_search; }
    QPushButton *addButton() const { return m_add; }
    bool isAdding() const { return m_isAdding; }
    QList<SelectionItem> shown() const { return m_filtered; }
    // "Add" or Enter: ignored while an add is under way.
    QCoro::Task<> handleAdd();

private:
    void onSearch();
    void fill();

    QList<int> m_tempSelected;
    QList<SelectionItem> m_allItems;
    QList<SelectionItem> m_filtered;
    std::function<void(SelectionItem)> m_onDelete;
    Add m_onAdd;
    QLineEdit *m_search;
    QPushButton *m_add;
    QListWidget *m_rows;
    bool m_isAdding = false;
    std::optional<int> m_chosen;
};

// The posting form, for a new posting or an edited one.
class BiolinkAddCareerDialog : public QWidget {
public:
    BiolinkAddCareerDialog(CareerProvider &provider, std::optional<CareerJobModel> job, QWidget *parent);
    // The first message of a form that is not complete, or none.
    static std::optional<QString> validate(std::optional<int> positionId, const QString &position,
                                           const QString &openings, const QString &minSalary, const QString &maxSalary,
                                           const QString &skills, const QString &description);
    QCoro::Task<> submit();
    void pickPosition();
    void onClosed(std::function<void()> closed) { m_closed = std::move(closed); }
    BioLinkCustomTextfield *field(int index) const { return m_fields.value(index); }

private:
    CareerProvider &m_provider;
    std::optional<CareerJobModel> m_job;
    // position, openings, minimum and maximum salary, skills, description
    QList<BioLinkCustomTextfield *> m_fields;
    std::function<void()> m_closed;
};

// The careers page: the postings as cards with add, edit and delete.
class BiolinkCareerWidget : public BioLinkPage {
public:
    BiolinkCareerWidget(CareerProvider &provider, QWidget *parent);

protected:
    void load() override;
    void refresh() override;

private:
    void openForm(std::optional<CareerJobModel> job);

    CareerProvider &m_provider;
};

}   // namespace biolink
