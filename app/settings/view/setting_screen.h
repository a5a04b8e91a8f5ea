#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class ProgressSpinner;

namespace settings {

class SettingProvider;
class SettingsAppBars;

// The back office's settings hub: cards in rows whose count follows the
// window's width, each opening one settings screen, and three settings held
// in place: decimal places, date format and shop mode. A card is listed only
// when its screen is offered, and only under its own condition; the cards
// follow the shop mode as it changes.
class SettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingScreen(SettingProvider &settings, QWidget *parent = nullptr);
    ~SettingScreen() override;

    // When a card shows: counter is shop mode 0 or 2, online 1 or 2; a wide
    // window is 600 or more; the rupee card needs the stored shop currency
    // to be exactly "Rs.".
    enum class Condition { Always, Counter, Online, WideWindow, RupeeCurrency };
    static bool isShown(Condition condition, qint64 mods, double windowWidth);

    // 1 below 600, 2 below 900, else 3.
    static int cardsPerRow(double windowWidth);
    // (W - margin - gaps) / cards per row; the margin is 16 on phones, else 100.
    static double cardWidth(double windowWidth);

    // The cards shown now, by title key, in their order.
    QStringList shownCards() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Card {
        QString titleKey;
        QWidget *widget = nullptr;
        Condition condition = Condition::Always;
    };
    struct ModeChoice {
        qint64 value = 0;
        QRadioButton *radio = nullptr;
        ProgressSpinner *spinner = nullptr;
    };

    QWidget *buildDecimalCard(QWidget *parent);
    QWidget *buildDateFormatCard(QWidget *parent);
    QWidget *buildModeCard(const QString &label, qint64 value, QWidget *parent);
    void relayout();
    void follow();
    void showDecimalType();
    void showDateFormat();
    void showMode();
    QCoro::Task<> chooseDecimalType(QString value);
    QCoro::Task<> chooseDateFormat(QString pattern);
    void chooseMode(qint64 value);

    SettingProvider &m_settings;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QScrollArea *m_scroller = nullptr;
    QVBoxLayout *m_sections = nullptr;
    QList<Card> m_cards;
    QList<QWidget *> m_inlineCards;
    QList<QPushButton *> m_decimalChoices;
    bool m_decimalUpdating = false;
    QComboBox *m_dateFormats = nullptr;
    QLabel *m_dateArrow = nullptr;
    ProgressSpinner *m_dateSpinner = nullptr;
    QList<ModeChoice> m_modes;
    qint64 m_shownMods = -1;
};

}   // namespace settings
