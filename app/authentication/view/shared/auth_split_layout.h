#pragma once

#include "authentication/view/shared/onboarding_slides.h"
#include "authentication/view/shared/responsive_screen.h"

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

class QScrollArea;

// A picture asset scaled to fit its box. A picture that cannot be read shows
// a light grey area with a broken-image mark, or nothing when `emptyIfMissing`.
class FittedPicture : public QWidget {
    Q_OBJECT

public:
    FittedPicture(const QString &assetPath, bool emptyIfMissing, QWidget *parent = nullptr);

    bool isMissing() const { return m_pixmap.isNull(); }
    bool showsPlaceholder() const { return isMissing() && !m_emptyIfMissing; }
    const QString &assetPath() const { return m_assetPath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    QPixmap m_pixmap;
    bool m_emptyIfMissing;
};

// The slides of the brand panel, one at a time, advancing by themselves and
// running on from the last to the first.
class SlideCarousel : public QWidget {
    Q_OBJECT

public:
    explicit SlideCarousel(const QList<OnboardingSlide> &slides, QWidget *parent = nullptr);

    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_current; }
    QWidget *page(int index) const { return m_pages.value(index); }
    // How long each slide stays (3 s) and how long the move takes (800 ms).
    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }
    void setTransition(std::chrono::milliseconds duration) { m_move.setDuration(int(duration.count())); }
    bool isRunning() const { return m_timer.isActive(); }

    // Moves on to the next slide (the first after the last).
    void advance();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void place(double offset);

    QList<QWidget *> m_pages;
    int m_current = 0;
    int m_next = 0;
    QTimer m_timer;
    QVariantAnimation m_move;
};

// The card of client logos under the slides.
class BrandLogosCard : public QFrame {
    Q_OBJECT

public:
    explicit BrandLogosCard(bool grid, QWidget *parent = nullptr);

    QList<FittedPicture *> logos() const { return m_logos; }

private:
    QList<FittedPicture *> m_logos;
};

// The brand panel: the slides above the logo strip on a dark gradient.
class CustomCarouselWidget : public QWidget {
    Q_OBJECT

public:
    explicit CustomCarouselWidget(QWidget *parent = nullptr);

    SlideCarousel *carousel() const { return m_carousel; }
    BrandLogosCard *logos() const { return m_logos; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SlideCarousel *m_carousel;
    BrandLogosCard *m_logos;
};

// The frame of the sign-in screens: on wider windows the brand panel on the
// left and the form on the right (5 : 4), the form centred in a scrolling
// area at least as tall as the window; on phones the form alone.
class AuthSplitLayout : public ResponsiveScreen {
    Q_OBJECT

public:
    // Takes ownership of `child`.
    explicit AuthSplitLayout(QWidget *child, QWidget *parent = nullptr);

    // The brand panel on the brand colour, for screens that split alike.
    static QWidget *makeBrandPanel(QWidget *parent);

    QWidget *child() const { return m_child; }
    // The brand panel; hidden on phones.
    QWidget *brandPanel() const { return m_panel; }
    QScrollArea *formArea() const { return m_area; }

signals:
    // The window crossed the phone breakpoint (also once at the first show).
    void layoutChanged(bool phone);

protected:
    void applyLayout(bool phone) override;

private:
    QWidget *m_panel;
    QScrollArea *m_area;
    QPointer<QWidget> m_child;
};
