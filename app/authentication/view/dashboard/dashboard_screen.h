#pragma once

#include "authentication/view/shared/auth_form_screen.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

// A tappable card of the welcome dashboard: icon, title over subtitle, arrow.
// Its frame comes from the shared style ("dashboardOptionCard", the dark
// tone selected by its "tone" property).
class DashboardOptionCard : public QFrame {
    Q_OBJECT

public:
    enum class Tone { brand, dark };

    DashboardOptionCard(const QString &icon, const QString &title, const QString &subtitle, Tone tone,
                        QWidget *parent = nullptr);

    void setCompact(bool compact);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
};

// The column of the welcome dashboard: the pitch and the ways on.
class DashboardOptions : public QWidget {
    Q_OBJECT

public:
    explicit DashboardOptions(bool compact, QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    // Null when no sign-up screen is wired.
    QPushButton *getStartedButton() const { return m_getStarted; }
    DashboardOptionCard *loginCard() const { return m_login; }
    DashboardOptionCard *demoCard() const { return m_demo; }
    QWidget *logo() const { return m_logoRow; }
    QWidget *pills() const { return m_pills; }
    QWidget *picture() const { return m_picture; }

private:
    bool m_compact;
    QWidget *m_logoRow;
    QWidget *m_widePicker = nullptr;
    QLabel *m_heroTitle;
    QWidget *m_pills;
    QWidget *m_picture;
    QPushButton *m_getStarted = nullptr;
    QLabel *m_noCard = nullptr;
    DashboardOptionCard *m_login;
    DashboardOptionCard *m_demo;
    QWidget *m_footer;
};

// The welcome screen of a terminal on which nobody is signed in.
class DashboardScreen : public AuthFormScreen<DashboardOptions> {
    Q_OBJECT

public:
    explicit DashboardScreen(QWidget *parent = nullptr);

    DashboardOptions *options() const { return form(); }
};
