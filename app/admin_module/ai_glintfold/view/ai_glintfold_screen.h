#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace aiglintfold {

class AiGlintfoldHeaderWidget;
class AiGlintfoldItemList;

// The item photo tool: the shop's items under the category filter and the
// search, each with its "Upload". Each time it opens it clears the filters
// and loads the items and categories of the signed-in shop again.
class AiGlintfoldScreen : public QWidget {
    Q_OBJECT

public:
    explicit AiGlintfoldScreen(GlintfoldServices services, QWidget *parent = nullptr);

    AiGlintfoldHeaderWidget *header() const { return m_header; }
    AiGlintfoldItemList *list() const { return m_list; }
    // The page shown under the header: the loader, "No items found" or the list.
    QWidget *shownPage() const;
    QWidget *loader() const { return m_loader; }
    QLabel *emptyText() const { return m_empty; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> load(AiGlintfoldProvider *tool);
    void relayout();
    void follow();

    GlintfoldServices m_services;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    AiGlintfoldHeaderWidget *m_header = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loader = nullptr;
    QLabel *m_empty = nullptr;
    AiGlintfoldItemList *m_list = nullptr;
    QList<nlohmann::ordered_json> m_shownItems;
    bool m_shownLoading = false;
    bool m_opened = false;
};

}   // namespace aiglintfold
