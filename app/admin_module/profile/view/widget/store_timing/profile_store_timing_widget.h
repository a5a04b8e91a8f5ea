#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

#include <QHash>
#include <QList>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace profile {

class ProfileCustomButton;

// The week in seven day cards: closed, open all day or open in up to three
// slots; Save sends the whole week and reads it back.
class ProfileStoreTimingWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileStoreTimingWidget(ProfileProvider &provider, QWidget *parent = nullptr);

    ProfileCustomButton *saveButton() const { return m_save; }
    QCheckBox *expandAll() const { return m_expandAll; }
    // Sets the time at `position` (0 to 5) of `day` as a picker would; a
    // closing time not after its opening time is refused with a toast.
    void chooseTime(const QString &day, int position, QTime time);

protected:
    void narrowChanged(bool narrow) override;

private:
    void rebuild();
    QWidget *dayCard(const QString &day);
    void showTimePicker(const QString &day, int position);

    QCheckBox *m_expandAll;
    QWidget *m_title;
    QVBoxLayout *m_cards;
    ProfileCustomButton *m_save;
    QList<QWidget *> m_cardWidgets;
    QString m_shownState;
};

}   // namespace profile
