#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace aimenu {

class AIMenuProvider;
class MenuDropZone;

// The sign-up wizard's last page: menu files handed to the menu import for
// a scan (its review then ends the sign-up), or the demo menu to start from.
class MenuUploadStep : public QWidget {
    Q_OBJECT

public:
    MenuUploadStep(AIMenuProvider &menu, std::function<void()> onFinish, std::function<void()> onBack,
                   QWidget *parent = nullptr);
    // The wizard goes with its last page: the picked files go with it.
    ~MenuUploadStep() override;

    MenuDropZone *dropZone() const { return m_dropZone; }
    QPushButton *scanButton() const { return m_scan; }
    QPushButton *templateButton() const { return m_template; }
    QList<QWidget *> fileRows() const { return m_rows; }
    // Dropped files: the menu files among them join the list, the rest go unsaid.
    void handleDrop(const QList<QUrl> &urls);

private:
    void refresh();
    void handleScanMenu();

    AIMenuProvider &m_menu;
    std::function<void()> m_onFinish;
    MenuDropZone *m_dropZone;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QWidget *> m_rows;
    QPushButton *m_scan;
    QPushButton *m_template;
};

}   // namespace aimenu
