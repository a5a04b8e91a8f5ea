#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include <QWidget>

class QAbstractButton;

namespace aiglintfold {

class GlintfoldPicture;

// The photo view: the picked photo and the button that sends it to the
// enhancer, which closes this view and opens the processing view.
class AiGlintfoldDialogWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogWidth = 450;

    AiGlintfoldDialogWidget(GlintfoldServices services, GlintfoldPhoto photo, bool narrow, QWidget *parent = nullptr);

    // A page on phone widths, else a dialog that a tap outside leaves open.
    static AiGlintfoldDialogWidget *open(QWidget *context, GlintfoldServices services, GlintfoldPhoto photo);

    GlintfoldPicture *showImageWidget() const { return m_photoBox; }
    QAbstractButton *aiProcessWidget() const { return m_enhance; }
    const GlintfoldPhoto &photo() const { return m_photo; }

private:
    void enhance();

    GlintfoldServices m_services;
    GlintfoldPhoto m_photo;
    GlintfoldPicture *m_photoBox = nullptr;
    QAbstractButton *m_enhance = nullptr;
};

}   // namespace aiglintfold
