#pragma once

#include "authentication/data/partner_restaurant.h"
#include "authentication/view/shared/responsive_screen.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QStyledItemDelegate>

class PartnerRestaurantProvider;
class PartnerRestaurantRepository;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
template<typename Record>
class RecordTableModel;

// One restaurant as a card: name, address and menu state on the left, the
// login button on the right.
class PartnerRestaurantCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kCardHeight = 92;
    // Where a card's login button lies within the card's rectangle.
    static QRect loginButtonRect(const QRect &card);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void loginClicked(int row);
};

// The partner's restaurants: a search by name and a card per restaurant
// whose button enters it through the partner auto-login. The screen owns
// its list holder; leaving the screen disposes it.
class PartnerRestaurantListScreen : public ResponsiveScreen {
    Q_OBJECT

public:
    // The registry's repository and real timers unless given.
    explicit PartnerRestaurantListScreen(QWidget *parent = nullptr, PartnerRestaurantRepository *repository = nullptr,
                                         IntervalTimerFactory timers = makeIntervalTimer);
    ~PartnerRestaurantListScreen() override;

    PartnerRestaurantProvider &provider() const { return *m_provider; }
    QWidget *brandPanel() const { return m_panel; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *logoutButton() const { return m_logout; }
    QListView *list() const { return m_list; }
    QStackedWidget *results() const { return m_results; }
    QWidget *spinnerPage() const { return m_spinnerPage; }
    QLabel *message() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }

    QCoro::Task<> logout();
    QCoro::Task<> enter(int row);

protected:
    void applyLayout(bool phone) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildListView();
    void refresh();

    PartnerRestaurantProvider *m_provider;
    RecordTableModel<PartnerRestaurant> *m_model;
    QWidget *m_panel;
    QWidget *m_listView;
    QLabel *m_logo;
    QLineEdit *m_search;
    QPushButton *m_logout;
    QStackedWidget *m_results;
    QWidget *m_spinnerPage;
    QWidget *m_messagePage;
    QLabel *m_message;
    QPushButton *m_retry;
    QListView *m_list;
    bool m_started = false;
};
