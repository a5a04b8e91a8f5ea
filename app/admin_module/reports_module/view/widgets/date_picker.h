#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace reports {

class ReportDateField;
class ReportFilter;

enum class CustomDatePickerMode { single, range };

// The report date fields: "select_date" over the single date (Day Wise),
// or "from_date" and "to_date" over the start and end dates (Custom) laid
// along `axis`, 16 pixels apart.
class DatePicker : public QWidget {
    Q_OBJECT

public:
    DatePicker(ReportFilter &filter, CustomDatePickerMode mode, Qt::Orientation axis = Qt::Horizontal,
               QWidget *parent = nullptr);

    CustomDatePickerMode mode() const { return m_mode; }
    // One field in `single` mode; from-date then to-date in `range` mode.
    const QList<ReportDateField *> &fields() const { return m_fields; }
    // Each field (with its caption) this wide; 0 leaves the width free.
    void setFieldWidth(int width);

private:
    CustomDatePickerMode m_mode;
    QList<ReportDateField *> m_fields;
    QList<QWidget *> m_captioned;
};

}   // namespace reports
