#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QToolButton;

// The values of a back-office screen's phone header.
struct MobileAppBarOptions {
    QString title;
    // The screen's own buttons at the end of the bar; the bar takes them over.
    QList<QWidget *> actions;
    // Given: a back arrow that calls it. None: a back arrow that closes the
    // screen, shown only while a screen lies below it.
    std::function<void()> onBack;
    bool showHelpVideo = false;
    // The help video's key; empty: the title.
    QString helpVideoKey;
    QColor background = Qt::white;
    QColor foreground = Qt::black;
};

// The header of the back-office screens on phone widths: the title centred,
// an optional back arrow, the screen's actions and the help-video button.
class CustomMobileAppBar : public QFrame {
    Q_OBJECT

public:
    // `videoHelp` plays a help video by key; without it there is no help button.
    CustomMobileAppBar(MobileAppBarOptions options, std::function<void(const QString &)> videoHelp,
                       QWidget *parent = nullptr);

    // A header with the help-video button, which plays through the registry
    // once video help is offered.
    static CustomMobileAppBar *withHelpVideo(const QString &title, QWidget *parent);
    // The registry's video help; none while that screen is not offered.
    static std::function<void(const QString &)> registryVideoHelp();

    QToolButton *backArrow() const { return m_backArrow; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBackArrow();

    MobileAppBarOptions m_options;
    QToolButton *m_backArrow = nullptr;
};
