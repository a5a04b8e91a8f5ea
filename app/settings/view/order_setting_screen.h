#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <array>
#include <memory>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ToggleSwitch;

namespace settings {

class SettingsAppBars;
class SettingProvider;

// The counter's order types: which of take away, dine in and home delivery
// this terminal offers (and whether placing one opens the place-order
// dialog), stored on the terminal at once; and each type's service charge,
// kept on the server and edited in a form that is empty (add), read-only
// (edit, delete) or being edited (update).
class OrderSettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit OrderSettingScreen(SettingProvider &provider, QWidget *parent = nullptr);
    // Leaves edit mode in every type; the downloaded charges stay.
    ~OrderSettingScreen() override;

    // 0 take away, 1 dine in, 2 home delivery.
    int selectedOrderType() const { return m_selected; }
    // Shows another type and leaves edit mode in all three.
    void selectOrderType(int type);
    // The fields start telling the provider whether add is allowed once the
    // first download of the charges has ended.
    bool isListeningToFields() const { return m_listening; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The widgets of one order type: its switches and its charge form.
    struct TypeWidgets {
        QPushButton *segment = nullptr;
        QBoxLayout *switchRow = nullptr;
        std::array<ToggleSwitch *, 2> switches{};
        QLineEdit *name = nullptr;
        QLineEdit *percentage = nullptr;
        QPushButton *add = nullptr;
        QPushButton *edit = nullptr;
        QPushButton *remove = nullptr;
        QPushButton *update = nullptr;
    };

    QWidget *buildSelector(QWidget *parent);
    QWidget *buildSwitches(int type, QWidget *parent);
    QWidget *buildForm(int type, QWidget *parent);
    QPushButton *chargeButton(const char *labelKey, const char *objectSuffix, int type, bool danger, QWidget *parent);

    void refresh();
    void refreshOnce();
    void fillFromCharges(int type);
    void relayout();
    void attachFieldListeners();
    void allowAddFromFields(int type);
    void enterEditMode(int type);

    QCoro::Task<> addCharge(int type);
    QCoro::Task<> updateCharge(int type);
    QCoro::Task<> deleteCharge(int type);

    SettingProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QButtonGroup *m_segments = nullptr;
    QStackedWidget *m_switchPages = nullptr;
    QStackedWidget *m_formPages = nullptr;
    std::array<TypeWidgets, 3> m_types;
    int m_selected = 0;
    bool m_opened = false;
    bool m_listening = false;
    bool m_inRefresh = false;
    bool m_refreshAgain = false;
};

}   // namespace settings
