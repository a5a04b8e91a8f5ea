#pragma once

#include <QString>
#include <QWidget>

class CustomMobileAppBar;
class QStackedLayout;
class QVBoxLayout;

namespace biolink {

// One page of the editor: a loader, and the page's content with, on narrow
// windows, its own phone header. It loads each time it is shown and
// rebuilds its content whenever refresh() is called.
class BioLinkPage : public QWidget {
public:
    // `narrowTitle` empty: no phone header of its own.
    BioLinkPage(const QString &narrowTitle, QWidget *parent);

    bool isNarrow() const { return m_narrow; }
    // Whether the loader covers the page (and its header).
    void showLoader(bool loading);

protected:
    // The page's data is read here, each time it is shown.
    virtual void load() = 0;
    // Rebuilds what the content shows (also after a narrow/wide change).
    virtual void refresh() = 0;
    // The content area: the page lays itself out in it.
    QVBoxLayout *content() const { return m_content; }
    // Removes every widget of the content area (before a rebuild).
    void clearContent();
    // Whether the header is shown with the content (narrow) or not.
    void setHeaderShown(bool shown);

    void showEvent(QShowEvent *event) override;

private:
    void fit();

    QString m_narrowTitle;
    QStackedLayout *m_stack;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QWidget *m_body;
    QVBoxLayout *m_content;
    bool m_narrow = false;
    bool m_headerWanted = true;
};

}   // namespace biolink
