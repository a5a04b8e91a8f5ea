#pragma once

#include "admin_module/dashboard/model/dashboard_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace dashboard {

class DashboardProvider;

// One summary card: translated title, value, icon asset and subtitle.
struct DashboardCardModel {
    QString title;
    QString value;
    QString icon;
    std::optional<QString> subtitle;
};

// The eight cards of the order summary held (zeros when none), four to a
// row; a progress indicator while the first summary loads.
class DashboardCardsWidget : public QWidget {
public:
    explicit DashboardCardsWidget(DashboardProvider &provider, QWidget *parent = nullptr);

    // The cards of a summary, in their order.
    static QList<DashboardCardModel> cardsOf(const OrderSummaryModel &summary);

    bool showsProgress() const;
    // The value and subtitle texts shown, by card.
    QStringList values() const;
    QStringList subtitles() const;

private:
    void refresh();

    DashboardProvider &m_provider;
    QStackedLayout *m_stack = nullptr;
    QList<QLabel *> m_values;
    QList<QLabel *> m_subtitles;
};

}   // namespace dashboard
