#pragma once

// The program's looks for as long as the object lives, for checks of what
// the user really sees; the application's own palette, font and style sheet
// come back afterwards. The including test defines TABLORIX_SOURCE_DIR.
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace testsupport {

class ProgramLooks {
public:
    ProgramLooks() : m_palette(qApp->palette()), m_font(qApp->font()), m_sheet(qApp->styleSheet())
    {
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        AppStyle::apply(*qApp);
    }
    ~ProgramLooks()
    {
        qApp->setStyleSheet(m_sheet);
        qApp->setPalette(m_palette);
        qApp->setFont(m_font);
    }
    ProgramLooks(const ProgramLooks &) = delete;
    ProgramLooks &operator=(const ProgramLooks &) = delete;

private:
    QPalette m_palette;
    QFont m_font;
    QString m_sheet;
};

}   // namespace testsupport
