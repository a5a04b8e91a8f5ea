#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace dashboard {

class DashboardProvider;

// The sales overview: a bar for each point of the chosen period with its
// amount above it, and the choice of the period (this week, this month,
// this year). Follows the period, the busy flag and the points of the state
// holder; a tap on another period starts its load.
class SalesOverviewChart : public QWidget {
public:
    explicit SalesOverviewChart(DashboardProvider &provider, QWidget *parent = nullptr);
    ~SalesOverviewChart() override;

    enum class Shown { Progress, Empty, Chart };
    Shown shown() const;
    // The period choices (label, code), in order, and the highlighted code.
    const QList<QPair<QString, QString>> &choices() const { return m_choices; }
    QString highlighted() const;
    QPushButton *choiceButton(const QString &code) const;

    // What the chart draws, for checks.
    double axisTop() const { return m_axisTop; }
    QStringList dayLabels() const;
    QStringList valueAxisLabels() const;
    // The labels above the bars, by bar (empty for a bar of 0).
    QStringList barLabels() const { return m_barTexts; }
    int barWidthPixels() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutBars();
    void setValueAxis();

    DashboardProvider &m_provider;
    QList<QPair<QString, QString>> m_choices;
    QList<QPushButton *> m_buttons;
    QWidget *m_area = nullptr;
    QStackedLayout *m_stack = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QBarSeries *m_series = nullptr;
    QBarSet *m_set = nullptr;
    QBarCategoryAxis *m_days = nullptr;
    QCategoryAxis *m_values = nullptr;
    double m_axisTop = 100;
    QStringList m_barTexts;
    QList<double> m_barValues;
    QList<QGraphicsSimpleTextItem *> m_barLabels;
};

}   // namespace dashboard
