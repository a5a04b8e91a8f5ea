#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLineEdit;

namespace aiglintfold {

class AiGlintfoldProvider;

// The head of the photo tool's list: the category filter and the search
// field, one above the other on phone widths, side by side otherwise. Both
// act on the state holder at once; neither filters anything itself.
class AiGlintfoldHeaderWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFieldHeight = 50;
    static constexpr int kWideFieldWidth = 400;

    explicit AiGlintfoldHeaderWidget(AiGlintfoldProvider &tool, QWidget *parent = nullptr);

    void setNarrow(bool narrow);
    // Side by side: both fields at their width.
    QSize sizeHint() const override;

    QComboBox *categoryDropdown() const { return m_categories; }
    QLineEdit *searchItemWidget() const { return m_search; }

private:
    // Label and value of each entry of the filter.
    using Entries = QList<QPair<QString, QString>>;
    Entries entries() const;
    void refreshCategories();

    AiGlintfoldProvider &m_tool;
    QBoxLayout *m_row = nullptr;
    QComboBox *m_categories = nullptr;
    QLineEdit *m_search = nullptr;
    Entries m_shown;
    bool m_narrow = false;
};

}   // namespace aiglintfold
