#pragma once

#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace endday {

class EndDayFormWidget;

// Where the cash session closes: the opening balance, the day's figures by
// order method and payment method, taxes, category sales and discount, and
// the closing form. Its figures load once, after its first frame; a failed
// load shows why, with Retry, and nothing that acts on figures.
class EndDayScreen : public QWidget {
    Q_OBJECT

public:
    explicit EndDayScreen(QWidget *parent = nullptr);
    EndDayScreen(const EndDayViewServices &services, QWidget *parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    // The scrolling column of panels; null while the figures load or when
    // they failed to.
    QScrollArea *panels() const;
    EndDayFormWidget *form() const;
    // Shown in place of the panels after a failed load; null otherwise.
    QLabel *loadErrorText() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Body { loading, failed, figures };
    Body bodyKind() const;
    void rebuild();
    void rebuildBody(const QString &counted);
    QWidget *buildAppBar(QWidget *parent);
    QWidget *buildPanels(QWidget *parent);
    QWidget *buildLoadError(QWidget *parent, const QString &reason);
    void startLoads();
    void loadFigures();

    EndDayViewServices m_services;
    QVBoxLayout *m_root;
    QPointer<QWidget> m_content;
    QVBoxLayout *m_contentColumn = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_panels;
    QPointer<EndDayFormWidget> m_form;
    QPointer<QLabel> m_errorText;
    QPointer<QPushButton> m_retry;
    bool m_narrow = false;
    Body m_shown = Body::loading;
    bool m_started = false;
};

}   // namespace endday
