#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;

namespace onboarding {

// The introduction shown once on phones before anything else: the phone
// slides, then a page of why restaurants trust the service. Its last button
// records that the onboarding is done and opens the welcome dashboard.
class MobileOnboardingScreen : public QWidget {
    Q_OBJECT

public:
    explicit MobileOnboardingScreen(QWidget *parent = nullptr);

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_current; }
    bool isLastPage() const { return m_current == m_pageCount - 1; }
    QPushButton *primaryButton() const { return m_primary; }
    QPushButton *skipButton() const { return m_skip; }
    QList<QLabel *> dots() const { return m_dots; }
    // Shows `index` at once, as a swipe that ends there does.
    void showPage(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onNextPressed();
    void onSkipPressed();
    void completeOnboarding();
    void refresh();

    QStackedWidget *m_pages = nullptr;
    int m_pageCount = 0;
    int m_current = 0;
    QList<QLabel *> m_dots;
    QPushButton *m_primary = nullptr;
    QPushButton *m_skip = nullptr;
    int m_pressX = 0;
};

}   // namespace onboarding
