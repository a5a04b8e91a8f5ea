/*
 * Declares the standee designer page, a view over a controller it borrows. The list screen
 * prepares that controller for one campaign, then pushes this page with a reference to it. User
 * input flows to the controller, and refresh brings its state back to the widgets; the getters
 * expose those widgets to callers.
 */
#pragma once

#include <QWidget>

class BusyButton;
class QBoxLayout;
class QLabel;
class QSlider;

namespace referearn {

class QrStandeeColourPicker;
class QrStandeeController;
class QrStandeePreviewCard;
class ReferAndEarnTextField;

// The standee designer of one campaign: its texts, logo size and background
// beside a live preview, with the buttons that save and download it.
class QrStandeeScreen : public QWidget {
    Q_OBJECT

public:
    explicit QrStandeeScreen(QrStandeeController &controller, QWidget *parent = nullptr);

    ReferAndEarnTextField *nameField() const { return m_name; }
    ReferAndEarnTextField *subTitleField() const { return m_subTitle; }
    ReferAndEarnTextField *offerField() const { return m_offer; }
    ReferAndEarnTextField *buttonField() const { return m_button; }
    ReferAndEarnTextField *footerField() const { return m_footer; }
    QSlider *logoSlider() const { return m_slider; }
    QLabel *logoSizeText() const { return m_sizeText; }
    QrStandeeColourPicker *colourPicker() const { return m_colours; }
    QrStandeePreviewCard *preview() const { return m_preview; }
    BusyButton *saveButton() const { return m_save; }
    BusyButton *downloadButton() const { return m_download; }

private:
    void refresh();
    void applyWidth();

    // Kept as a reference, not owned: the controller must outlive the screen, whose button and
    // slider handlers call it directly.
    QrStandeeController &m_controller;
    QBoxLayout *m_panels;
    // The two panels exist once and are moved between the row and the column by applyWidth, not
    // rebuilt.
    QWidget *m_formPanel;
    QWidget *m_previewPanel;
    ReferAndEarnTextField *m_name;
    ReferAndEarnTextField *m_subTitle;
    ReferAndEarnTextField *m_offer;
    ReferAndEarnTextField *m_button;
    ReferAndEarnTextField *m_footer;
    QSlider *m_slider;
    QLabel *m_sizeText;
    QrStandeeColourPicker *m_colours;
    QrStandeePreviewCard *m_preview;
    BusyButton *m_save;
    BusyButton *m_download;
};

}   // namespace referearn
