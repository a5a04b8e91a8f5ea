#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ToggleSwitch;

namespace settings {

class LeaveGuard;
class ManualDeliveryChargeProvider;
class SettingsAppBars;

// The owner's predefined delivery charges: the switch that lets cashiers and
// waiters add one while settling a delivery order, the new-amount field and
// the list of amounts with inline edit and delete, and a save bar while
// changes are unsaved. Going back with unsaved changes of a switched-on list
// asks first.
class ManualDeliveryChargeScreen : public QWidget {
    Q_OBJECT

public:
    explicit ManualDeliveryChargeScreen(ManualDeliveryChargeProvider &provider, QWidget *parent = nullptr);
    ~ManualDeliveryChargeScreen() override;

    // The back arrows and the system back action: leaves, or asks first.
    void requestBack();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSwitchCard(QWidget *parent);
    QWidget *buildAmountField(QWidget *parent);
    void sync();
    void rebuildRows();
    void addTyped();
    void toggleRowEdit(int index);
    void askDelete(int index);
    void flipSwitch(bool on);
    void save();
    void fitWidth();

    ManualDeliveryChargeProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QStackedWidget *m_pages = nullptr;
    ToggleSwitch *m_switch = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_switchNote = nullptr;
    QLineEdit *m_newAmount = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_saveBar = nullptr;
    QPushButton *m_save = nullptr;
    // The edit field's text, shared by the row in edit mode.
    QString m_editText;
    QString m_shownRows;
    LeaveGuard *m_leaving = nullptr;
    bool m_started = false;
};

}   // namespace settings
