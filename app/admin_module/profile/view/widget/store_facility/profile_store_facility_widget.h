#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

#include <QDialog>
#include <QList>

class QBoxLayout;
class QPushButton;

namespace profile {

class ProfileCustomButton;
class ProfileCustomInputField;

// Asks the service for a facility its list lacks; closes once it was received.
class ProfileAddFacilityDialog : public QDialog {
    Q_OBJECT

public:
    ProfileAddFacilityDialog(ProfileProvider &provider, QWidget *parent = nullptr);
    ProfileCustomInputField *name() const { return m_name; }
    void submit();

private:
    ProfileProvider &m_provider;
    ProfileCustomInputField *m_name;
};

// The facilities the service offers, each a tile ticked when the restaurant
// has it; a tap adds or removes it on the server at once.
class ProfileStoreFacilityWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileStoreFacilityWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    const QList<QPushButton *> &tiles() const { return m_tiles; }

protected:
    void narrowChanged(bool narrow) override;

private:
    void rebuildList();

    QBoxLayout *m_header;
    ProfileCustomButton *m_request;
    QBoxLayout *m_list;
    QList<QPushButton *> m_tiles;
    QList<int> m_shownIds;
    QList<int> m_shownSelection;
};

}   // namespace profile
