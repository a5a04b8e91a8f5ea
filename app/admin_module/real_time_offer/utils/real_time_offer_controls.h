#pragma once

#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace realtimeoffer {

struct RealTimeOfferModel;

inline constexpr QRgb kBrandTeal = 0xFF0AA89E;
inline constexpr QRgb kOfferRed = 0xFFF44336;
inline constexpr QRgb kOfferGreen = 0xFF4CAF50;
inline constexpr QRgb kOfferGrey = 0xFF9E9E9E;
inline constexpr QRgb kOfferDarkGrey = 0xFF555A64;
// Narrower windows get the phone layouts.
inline constexpr int kOfferNarrowBelow = 600;

// An outlined button 40 high: an optional icon before a one-line label.
// Without an action it is disabled.
class RealTimeOfferOutlinedButton : public QPushButton {
public:
    RealTimeOfferOutlinedButton(const QString &iconPath, const QString &label, std::function<void()> action,
                                QColor background = Qt::white, QColor foreground = Qt::black,
                                std::optional<QColor> border = std::nullopt, QWidget *parent = nullptr);
};

// A flat button 40 high: teal with white text when selected, white with a
// teal outline when not; the flag changes the look only. Without an action
// it is disabled.
class RealTimeOfferFilledButton : public QPushButton {
public:
    RealTimeOfferFilledButton(const QString &label, std::function<void()> action, bool selected = true,
                              const QString &iconPath = QString(), QWidget *parent = nullptr);
    void setSelectedLook(bool selected);
    bool selectedLook() const { return m_selected; }
    void setAction(std::function<void()> action);

private:
    void restyle();
    std::function<void()> m_action;
    QString m_iconPath;
    bool m_selected;
};

// A full-width teal-tinted strip holding `content`.
class RealTimeOfferHeaderBg : public QFrame {
public:
    explicit RealTimeOfferHeaderBg(QWidget *content, QWidget *parent = nullptr);
};

// A figure: its title over its value.
class RealTimeOfferStatCard : public QFrame {
public:
    RealTimeOfferStatCard(const QString &title, const QString &value, QWidget *parent = nullptr);
    void setValue(const QString &value);
    QString value() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value;
};

// A label over a value in a bordered cell.
class RealTimeOfferReportStatCell : public QFrame {
public:
    RealTimeOfferReportStatCell(const QString &label, const QString &value, QWidget *parent = nullptr);
};

// A label at the left, the amount as currency text at the right, in green.
class RealTimeOfferContainer : public QFrame {
public:
    RealTimeOfferContainer(const QString &label, double amount, QWidget *parent = nullptr);
};

// One column of a RealTimeOfferDataTable: its title, its share of the width,
// and what a row shows in it.
struct RealTimeOfferTableColumn {
    QString title;
    int flex = 1;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::function<QString(int row)> text;
    // Optional: the text's colour and the cell's fill, bold type, a click.
    std::function<std::optional<QColor>(int row)> colour;
    std::function<std::optional<QColor>(int row)> fill;
    bool bold = false;
    std::function<void(int row)> clicked;
};

// The rows of a table; it reads them through the columns.
class OfferTableModel : public QAbstractTableModel {
public:
    explicit OfferTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setColumns(std::vector<RealTimeOfferTableColumn> columns);
    void setRowCount(int rows);
    const std::vector<RealTimeOfferTableColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RealTimeOfferTableColumn> m_columns;
    int m_rows = 0;
};

// A table with a tinted header, column widths in proportion to their flex,
// rows of a fixed height; the view builds only the rows it shows. No
// paging, sorting or empty message: callers show their own empty state.
class RealTimeOfferDataTable : public QTableView {
public:
    RealTimeOfferDataTable(std::vector<RealTimeOfferTableColumn> columns, int rowHeight, QWidget *parent = nullptr);
    void setRows(int count);
    OfferTableModel &tableModel() { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    OfferTableModel m_model;
};

// The time until an offer starts or ends ("Start in: ", "End in: ", "Offer
// ended"), refreshed every second; the text changes only when it differs.
class RealTimeOfferCountdownText : public QLabel {
public:
    // For an offer card.
    explicit RealTimeOfferCountdownText(const RealTimeOfferModel &offer, QWidget *parent = nullptr);
    // For the launch form's preview.
    RealTimeOfferCountdownText(DateArg startDate, TimeArg startTime, DateArg endDate, TimeArg endTime,
                               QWidget *parent = nullptr);
    void setValues(DateArg startDate, TimeArg startTime, DateArg endDate, TimeArg endTime);
    // Computes the text now (the timer calls it every second).
    void refresh();

private:
    void start();
    DateArg m_startDate;
    TimeArg m_startTime;
    DateArg m_endDate;
    TimeArg m_endTime;
    QTimer *m_timer = nullptr;
};

// The calendar and clock pickers of the offer forms: the confirmed value,
// none when cancelled.
std::optional<QDate> pickOfferDate(QWidget *parent, const QDate &initial, const QDate &first, const QDate &last);
std::optional<TimeOfDay> pickOfferTime(QWidget *parent, const TimeOfDay &initial);

// Opens a link in an outside application; false when it cannot be opened.
bool openOfferLink(const QUrl &url);

// A label with a style of its own.
QLabel *offerLabel(const QString &text, const QString &style, QWidget *parent);

}   // namespace realtimeoffer
