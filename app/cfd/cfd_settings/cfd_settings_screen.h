#pragma once

#include <QWidget>

class ImagePickerService;

namespace cfd {

class CfdSettingsController;
class CfdTextField;

// The back-office page that configures the customer display: six sections
// in one scrolling column. Switches, choices and pictures are stored as soon
// as they are used; the texts by their section's Save. The fields start from
// the record as it was when the screen opened and do not follow it.
class CfdSettingsScreen : public QWidget {
    Q_OBJECT

public:
    CfdSettingsScreen(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent = nullptr);

    CfdTextField *nameField() const { return m_nameField; }
    CfdTextField *offerField() const { return m_offerField; }
    CfdTextField *orderOnlineField() const { return m_orderOnlineField; }
    CfdTextField *reviewUrlField() const { return m_reviewUrlField; }

private:
    CfdTextField *m_nameField = nullptr;
    CfdTextField *m_offerField = nullptr;
    CfdTextField *m_orderOnlineField = nullptr;
    CfdTextField *m_reviewUrlField = nullptr;
};

}   // namespace cfd
