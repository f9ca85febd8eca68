#pragma once

#include "kitbase/ui/ZRModelDoc.h"

#include <Qsci/qscidocument.h>

#include <string>

// The document of a report window: its text buffer, made and destroyed with the document, and the
// syntax the buffer is shown in.
class ZRReportDoc : public ZRModelDoc {
public:
    ZRReportDoc();
    ~ZRReportDoc() override;

    // Starts an empty report in the "REPORT" syntax.
    bool OnNewDocument() override;

    const QsciDocument& GetBuffer() const { return m_Buffer; }
    const std::string& GetSyntax() const { return m_Syntax; }

private:
    QsciDocument m_Buffer;
    std::string m_Syntax;
};
