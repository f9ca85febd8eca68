/*
 * Starts a report with a fresh buffer and the report syntax once the base class has accepted the
 * new document.
 */
#include "quorvance/shell/ZRReportDoc.h"

#include "platform/ui/SourceEditor.h"

ZRReportDoc::ZRReportDoc() = default;

ZRReportDoc::~ZRReportDoc() = default;

bool ZRReportDoc::OnNewDocument() {
    if (!ZRModelDoc::OnNewDocument())
        return false;
    m_Buffer = QsciDocument();
    m_Syntax = platform::ui::SourceEditor::kLanguageReport;
    return true;
}
