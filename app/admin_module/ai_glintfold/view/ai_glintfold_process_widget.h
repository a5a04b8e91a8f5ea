#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace aiglintfold {

// The processing view, always a dialog: a loader while the enhancer works
// on the photo. After its first frame it starts the enhancement; on success
// it gives way to the result view, on failure to a failure toast. Closed
// before the answer, it opens nothing: the enhancement runs on in the state
// holder.
class AiGlintfoldProcessWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogWidth = 500;

    AiGlintfoldProcessWidget(GlintfoldServices services, GlintfoldPhoto photo, QWidget *parent = nullptr);

    // A dialog that a tap outside leaves open.
    static AiGlintfoldProcessWidget *open(QWidget *context, GlintfoldServices services, GlintfoldPhoto photo);

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<> _startProcessing(QPointer<AiGlintfoldProcessWidget> view, GlintfoldServices services,
                                          GlintfoldPhoto photo);

    GlintfoldServices m_services;
    GlintfoldPhoto m_photo;
    bool m_started = false;
};

}   // namespace aiglintfold
