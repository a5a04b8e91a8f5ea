#pragma once

#include <QStackedWidget>

class QLabel;

namespace reports {

// Loader, empty text or the report's content: the loader while loading
// (even when also empty), the centred grey empty text when there are no
// rows, else the content as it is.
class ReportStateBuilder : public QStackedWidget {
    Q_OBJECT

public:
    ReportStateBuilder(bool loading, bool empty, const QString &emptyText, QWidget *content, QWidget *parent = nullptr);

    // The screen passes its report's busy flag and whether its rows are
    // empty on every change of the provider.
    void setState(bool loading, bool empty);
    void setEmptyText(const QString &text);

    bool isLoaderShown() const { return currentWidget() == m_loader; }
    bool isEmptyShown() const { return currentWidget() == m_empty; }
    bool isContentShown() const { return currentWidget() == m_content; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *content() const { return m_content; }

    // As big as the page shown, not the biggest page.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget *m_loader;
    QLabel *m_empty;
    QWidget *m_content;
};

}   // namespace reports
