#pragma once

#include <QAbstractButton>
#include <QString>

namespace onlineorder {

// One tab of the desk: "<title> (<count>)", teal with white text when it
// is the current tab, light grey otherwise. Without a count it shows the
// title alone (the search button).
class OrderTabWidget : public QAbstractButton {
    Q_OBJECT

public:
    OrderTabWidget(const QString &title, bool isMobile, QWidget *parent = nullptr);

    void setState(bool isSelected, int count);
    bool isSelectedTab() const { return m_selected; }
    int count() const { return m_count; }
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    bool m_selected = false;
    int m_count = -1;
};

}   // namespace onlineorder
