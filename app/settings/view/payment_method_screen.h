#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;
namespace shop {
struct OfflinePaymentMethodDataModel;
}

namespace settings {

class SettingProvider;
class SettingsAppBars;

// The shop's counter payment methods: one entry per method, numbered, with
// its on/off switch and a pencil that renames it (a table on wide windows, a
// card each on narrow ones), a button that downloads them again and one that
// adds a method. "Cash" can be neither switched off nor renamed.
class PaymentMethodScreen : public QWidget {
    Q_OBJECT

public:
    explicit PaymentMethodScreen(SettingProvider &provider, QWidget *parent = nullptr);
    ~PaymentMethodScreen() override;

    QTableView *methodView() const { return m_view; }
    QPushButton *syncButton() const { return m_sync; }
    QPushButton *addButton() const { return m_add; }
    // The column captions of wide windows.
    QWidget *headerRow() const { return m_header; }
    bool isNarrow() const { return m_narrow; }
    // Whether the loader stands in for the list.
    bool isLoaderShown() const;

    // An entry's controls in the view's viewport; empty for "Cash" and for a
    // row that is not listed.
    QRect switchRect(int row) const;
    QRect editRect(int row) const;
    // What the entry's switch shows: the stored status, or while its request
    // runs the status asked for.
    bool isSwitchShownOn(int row) const;
    // True while the entry's switch request runs; the switch takes no taps.
    bool isSwitchBusy(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void toggle(int row);
    void edit(int row);

    SettingProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QLabel *m_heading = nullptr;
    QPushButton *m_sync = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_header = nullptr;
    QStackedLayout *m_body = nullptr;
    QTableView *m_view = nullptr;
    RecordTableModel<shop::OfflinePaymentMethodDataModel> *m_model = nullptr;
    // Method id to the status asked for, while that switch's request runs.
    QHash<int, int> m_switching;
    bool m_narrow = false;
    bool m_opened = false;
};

}   // namespace settings
