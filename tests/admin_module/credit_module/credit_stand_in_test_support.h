// What the credit tests against the back end's stand-in share: the stand-in
// started on its seed, the exported-file dialog shown, a PDF's text.
#pragma once

#include "support/pdf_text.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "support/stand_in.h"
#include "core/network/api_client.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QApplication>
#include <QPdfDocument>
#include <QString>
#include <QTest>

#include <memory>

namespace creditformtest {

// The stand-in on its seed, listening on a free port of 127.0.0.1 and taken
// as every endpoint of the shared client; `baseUrl` is its address. A failed step fails the
// test, and the caller ends there when QTest::currentTestFailed().
inline void startStandIn(std::unique_ptr<BackendStub> &stub, QString &baseUrl)
{
    quint16 port = 0;
    standin::start(stub, port);
    if (QTest::currentTestFailed())
        return;
    baseUrl = standin::urlOf(port);
    testsupport::serverClient().setSettings(standin::settingsFor(port));
}

// The exported-file dialog on screen; null when none shows.
inline reports::ExportedFileDialog *openExportDialog()
{
    return testsupport::openDialog<reports::ExportedFileDialog>();
}

// Every page's text as a person reads it; empty when the file does not load.
inline QString pdfText(const QString &path)
{
    return testpdf::documentText(path);
}

}   // namespace creditformtest
