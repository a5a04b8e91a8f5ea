#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class AppImageProvider;
class QLabel;
class QStackedLayout;

namespace biolink {

// Picks, scales and crops an icon or a photo into the shared picked-image
// path, and shows what that path holds (a local file or a web address).
class BioLinkImagePicker : public QWidget {
public:
    BioLinkImagePicker(bool photoMode, const QString &title, QWidget *parent);
    QCoro::Task<> pick();
    void remove();

private:
    void refresh();
    QString titleText() const;

    bool m_photoMode;
    QString m_title;
    AppImageProvider &m_images;
    QStackedLayout *m_stack;
    QLabel *m_preview;
};

}   // namespace biolink
