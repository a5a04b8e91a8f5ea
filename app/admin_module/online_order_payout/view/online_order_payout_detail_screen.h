#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;
class QVBoxLayout;
class BusyButton;

namespace settings {
class SettingsAppBars;
}

namespace payout {

class OnlineOrderPayoutProvider;

// The shop's payout accounts, the last registered first, and the choice of
// the connected one. Account numbers and tax ids show their last four
// characters only. Loads the list each time it opens.
class OnlineOrderPayoutDetailScreen : public QWidget {
    Q_OBJECT

public:
    explicit OnlineOrderPayoutDetailScreen(OnlineOrderPayoutProvider &payouts, QWidget *parent = nullptr);
    ~OnlineOrderPayoutDetailScreen() override;

    bool isLoaderShown() const;
    QLabel *emptyText() const { return m_empty; }
    // The status buttons, one per card in the order shown.
    QList<BusyButton *> statusButtons() const;
    // The values shown on the card at `position`, in item order.
    QStringList shownValues(int position) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuild();
    void refreshButtons();

    OnlineOrderPayoutProvider &m_payouts;
    std::unique_ptr<settings::SettingsAppBars> m_bars;
    QStackedLayout *m_pages;
    QLabel *m_empty;
    QVBoxLayout *m_cards;
    QWidget *m_cardsHost;
    bool m_narrow = false;
    bool m_opened = false;
    QString m_shownKey;
};

}   // namespace payout
