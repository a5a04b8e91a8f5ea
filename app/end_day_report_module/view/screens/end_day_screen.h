#pragma once

#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace endday {

class EndDayFormWidget;

// Where the cash session closes: the opening balance, the day's figures by
// order method and payment method, taxes, category sales and discount, and
// the closing form. Its figures load once, after its first frame.
class EndDayScreen : public QWidget {
    Q_OBJECT

public:
    explicit EndDayScreen(QWidget *parent = nullptr);
    EndDayScreen(const EndDayViewServices &services, QWidget *parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    // The scrolling column of panels; null while the figures load.
    QScrollArea *panels() const;
    EndDayFormWidget *form() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isLoading() const;
    void rebuild();
    void rebuildBody(const QString &counted);
    QWidget *buildAppBar(QWidget *parent);
    QWidget *buildPanels(QWidget *parent);
    void startLoads();

    EndDayViewServices m_services;
    QVBoxLayout *m_root;
    QPointer<QWidget> m_content;
    QVBoxLayout *m_contentColumn = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_panels;
    QPointer<EndDayFormWidget> m_form;
    bool m_narrow = false;
    bool m_loadingShown = false;
    bool m_started = false;
};

}   // namespace endday
