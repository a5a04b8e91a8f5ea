/*
 * Hands the application one static table of the backend's functions, led by the ABI version, under
 * an unmangled C name.
 */
#include "print_module/service/plugin/print_backend.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const print::PrintPlugin *tablorix_print_plugin()
{
    static const print::PrintPlugin plugin{
        print::kPrintPluginAbiVersion, &print_backend::pdfPageCount, &print_backend::renderPdfPage,
        &print_backend::code128,       &print_backend::qr,           &print_backend::makeBleAdapter};
    return &plugin;
}
