#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class WrapLayout;

namespace onboarding {

class OnboardingSignupProvider;
struct CuisineOption;

// The cuisines the restaurant serves: a drop-down field over a searchable
// list of ticks, and the chosen ones as removable chips.
class CuisineSelectStep : public QWidget {
    Q_OBJECT

public:
    CuisineSelectStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QPushButton *pickerField() const { return m_field; }
    QLabel *pickerText() const { return m_fieldText; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *continueButton() const { return m_continue; }
    QWidget *pickerPanel() const { return m_panel; }
    // The rows of the open list, in the server's order, filtered.
    QList<QCheckBox *> optionRows() const { return m_rows; }
    QList<QWidget *> chips() const { return m_chips; }
    // The options the search text lets through.
    QList<CuisineOption> filteredOptions() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildRows();
    void rebuildChips();

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QPushButton *m_field;
    QLabel *m_fieldText;
    QLabel *m_fieldArrow;
    QWidget *m_chipBox;
    WrapLayout *m_chipLayout;
    QWidget *m_panel;
    QLineEdit *m_search;
    QWidget *m_spinner;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QPushButton *m_continue;
    QList<QCheckBox *> m_rows;
    QList<QWidget *> m_chips;
};

}   // namespace onboarding
