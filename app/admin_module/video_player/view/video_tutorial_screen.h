#pragma once

#include <QFrame>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace video {

class VideoProvider;

struct TutorialItem {
    QString title;       // translated
    QString screenKey;   // translated, or fixed
};

// The built-in tutorials, translated now, in their order.
QList<TutorialItem> builtInTutorials();
// Those whose title holds the query (trimmed, any letter case).
QList<TutorialItem> matchingTutorials(const QList<TutorialItem> &items, const QString &query);

// One tutorial: its thumbnail (16:9, a play button in the middle) and title.
class TutorialCard : public QFrame {
    Q_OBJECT

public:
    TutorialCard(TutorialItem item, QString link, QWidget *parent = nullptr);

    const TutorialItem &item() const { return m_item; }
    const QString &link() const { return m_link; }
    void setThumbnail(const QImage &picture);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TutorialItem m_item;
    QString m_link;
    QWidget *m_picture = nullptr;
};

// The video tutorials: a searchable grid of the built-in tutorials; a tap
// plays the tutorial's video, or says that it is coming soon.
class VideoTutorialScreen : public QWidget {
    Q_OBJECT

public:
    explicit VideoTutorialScreen(VideoProvider &provider, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QList<TutorialCard *> cards() const { return m_cards; }
    int columns() const { return m_columns; }
    bool isLoaderShown() const;

    void open(const TutorialCard *card);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void fit();

    VideoProvider &m_provider;
    QList<TutorialItem> m_items;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_search = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<TutorialCard *> m_cards;
    int m_columns = 0;
    bool m_narrow = false;
    bool m_started = false;
};

}   // namespace video
