#pragma once

#include <QStackedWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace reports {

// Loader, error, empty text or the report's content: the loader while
// loading (even when also empty), the failure with its Retry button after a
// load failed, the centred grey empty text when there are no rows, else the
// content as it is.
class ReportStateBuilder : public QStackedWidget {
    Q_OBJECT

public:
    ReportStateBuilder(bool loading, bool empty, const QString &emptyText, QWidget *content, QWidget *parent = nullptr);

    // The screen passes its report's busy flag and whether its rows are
    // empty on every change of the report.
    void setState(bool loading, bool empty, bool failed = false);
    void setEmptyText(const QString &text);
    // What Retry runs; without one the error shows no button.
    void setRetry(std::function<void()> retry);

    bool isLoaderShown() const { return currentWidget() == m_loader; }
    bool isEmptyShown() const { return currentWidget() == m_empty; }
    bool isContentShown() const { return currentWidget() == m_content; }
    bool isErrorShown() const { return currentWidget() == m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retryButton; }
    QWidget *content() const { return m_content; }

    // As big as the page shown, not the biggest page.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget *m_loader;
    QLabel *m_empty;
    QWidget *m_error;
    QLabel *m_errorText;
    QPushButton *m_retryButton;
    QWidget *m_content;
    std::function<void()> m_retry;
};

}   // namespace reports
