#pragma once

#include "core/operation/request_sequence.h"
#include "settings/kds_terminal/kds_terminal.h"
#include "settings/kds_terminal/kds_terminal_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

class ApiClient;

namespace settings {

// The shop's kitchen-display terminals and the terminal form. One instance
// for the process: the form keeps what it holds between visits, and only a
// save the server accepted, the form's close or loading a terminal for
// editing resets it.
class KdsTerminalProvider : public QObject {
    Q_OBJECT

public:
    explicit KdsTerminalProvider(ApiClient &client, QObject *parent = nullptr);

    QList<KdsTerminal> terminals() const { return m_terminals; }
    bool isTerminalsLoading() const { return m_isTerminalsLoading; }
    const QList<KdsCategory> &categories() const { return m_categories; }
    bool isCategoriesLoading() const { return m_isCategoriesLoading; }

    // The form: ticked categories in ticking order, the name as typed, and
    // the terminal being edited (0: the form adds one).
    const QList<int> &selectedCategoryIds() const { return m_selectedCategoryIds; }
    const QString &terminalName() const { return m_terminalName; }
    int editingTerminalId() const { return m_editingTerminalId; }
    bool isEditing() const { return m_editingTerminalId != 0; }
    bool isSaving() const { return m_isSaving; }
    bool isDeleting() const { return m_isDeleting; }
    // No save runs, the name is not blank and a category is ticked.
    bool canSave() const;
    // The server's own words for the last refused save or deletion; empty
    // when it gave none.
    const QString &refusal() const { return m_refusal; }

    // GET .../GetAllTerminalListKDSForShop (30 s). Whatever answers, the
    // list is emptied first; a failure leaves it empty. Never throws.
    QCoro::Task<> fetchKdsTerminals();
    // GET .../GetCategoryListForKDS: the menu's categories. A failure leaves
    // the list empty. Never throws.
    QCoro::Task<> fetchKdsCategories();
    // POST .../InsertNewKDSTerminalForShop or .../UpdateKdsTerminalsSetting
    // with the form. 1 when the server accepted it: the form is cleared and
    // the list loaded again before the result; 0 otherwise, the form as it
    // was. Never throws.
    QCoro::Task<int> insertKdsTerminal();
    QCoro::Task<int> updateKdsTerminal();
    // POST .../DeleteKDSTerminalForShop; 1 when accepted, else 0. Neither
    // the list nor the form changes; the caller reloads the list.
    QCoro::Task<int> deleteKdsTerminal(int terminalId);

    void clearKdsForm();
    void toggleKdsCategory(int categoryId);
    void setKdsTerminalName(const QString &name);
    // The terminal into the form, its ids copied.
    void setKdsEditData(const KdsTerminal &terminal);

signals:
    void changed();

private:
    QCoro::Task<int> save(bool update);

    KdsTerminalRepository m_repository;
    RequestSequence m_terminalLoads;
    RequestSequence m_categoryLoads;
    QList<KdsTerminal> m_terminals;
    bool m_isTerminalsLoading = false;
    QList<KdsCategory> m_categories;
    bool m_isCategoriesLoading = false;
    QList<int> m_selectedCategoryIds;
    QString m_terminalName;
    int m_editingTerminalId = 0;
    bool m_isSaving = false;
    bool m_isDeleting = false;
    QString m_refusal;
};

}   // namespace settings
