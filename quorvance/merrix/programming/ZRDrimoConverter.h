#pragma once

#include "quorvance/merrix/programming/ZRExprToken.h"
#include "quorvance/merrix/programming/ZRScanEventDef.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class ZRObject;
class ZRFile;
class ZRProject;

// Translates a program script of the older programmable family (".qps") into C for the Merrix
// motion library: each statement line is read, echoed as a comment and translated; errors and
// warnings go to the log. When nothing failed, the main program, the X-key program and the
// scan-event program become projects with one "Source.c" each under the parent object.
class ZRDrimoConverter {
public:
    // Value types of keywords and expressions.
    static constexpr int kNone = -1;
    static constexpr int kNumeric = 0;
    static constexpr int kBoolean = 1;

    // Longest line the reader takes, its line end left out.
    static constexpr size_t kMaxLineLength = 179;
    // Aliases that name aliases are followed this deep.
    static constexpr int kMaxAliasDepth = 16;

    using TokenList = std::vector<std::unique_ptr<ZRExprToken>>;

    explicit ZRDrimoConverter(ZRObject* parent);
    virtual ~ZRDrimoConverter();

    // Translates the script; afterwards the log holds every error and warning and the failed flag
    // tells whether projects were made. Exceptions other than ZRError leave it; projects already
    // added are taken out again first.
    void Convert(const std::string& path);

    std::string& GetLog() { return m_Log; }
    bool HasFailed() const { return m_Failed; }

    // The projects the last conversion added, in order.
    const std::vector<ZRProject*>& GetProjects() const { return m_Projects; }

    // Reading and tokens.
    std::string ReadLine(std::string& echo);
    void EchoLine(const std::string& line, std::string& echo);
    int GetToken(const std::string& line, std::string& text);
    bool Expect(int kind, const std::string& line, std::string& text);
    [[noreturn]] void ReportUnexpected(const std::string& text);
    static std::string TrailingDigits(const std::string& text);

    // Statements.
    std::string TranslateStatement(std::string& line, bool topLevel);
    std::string TranslateBlock(std::string& line, int closing);
    std::string TranslateBody(std::string& line);
    std::string NumArgument(std::string& line);
    std::string BoolArgument(std::string& line);

    // Expressions and conditions.
    std::string ParseExpression(const std::string& line, int& type);
    std::string ParseBoolExpression(const std::string& line);
    std::string ParseNumExpression(const std::string& line);
    std::unique_ptr<ZRExprToken> MakeToken(int kind, const std::string& text, int previous,
                                           const std::string& line, int expected);
    std::string ValueText(int kind, const std::string& text, const std::string& line, int& type);
    void ReduceParentheses(TokenList& tokens);
    void ReduceOperators(TokenList& tokens);
    void ExpandAlias(std::string& text, int& kind);
    std::string TranslateCondition(const std::string& line);

    // Generated programs.
    void EmitMainProject();
    void EmitXKeysProject();
    void EmitScanEventsProject();
    ZRProject* NewProject(const std::string& name);
    ZRFile* NewSourceFile(ZRProject& project);
    void SetFileText(ZRFile& file, const std::string& text);

    // A project name that fits a folder of the parent: no character a path cannot hold, at most
    // eight characters, and numbered until no child project of the parent has it.
    std::string ProjectName(const std::string& wanted) const;

private:
    void LoadKeywords();
    void PushBack(const std::string& text);
    void SkipRest(const std::string& line);
    // Appends the line and throws the empty error that ends the statement line.
    [[noreturn]] void Fail(const std::string& message);
    std::string LineFormat(const char* format) const;
    void Warn(const std::string& text);
    bool IsValueKeyword(int kind) const;
    std::string TemplateOf(const std::unordered_map<int, std::string>& templates, int kind) const;

    std::string TranslateAssign(std::string& line);
    std::string TranslatePrint(std::string& line);
    std::string TranslateRead(std::string& line);
    std::string TranslateClear(std::string& line);
    std::string TranslateBinBcd(std::string& line, bool bcd);
    std::string TranslateDV(std::string& line);
    std::string TranslateDif(std::string& line);
    std::string TranslateIf(std::string& line);
    std::string TranslateScanEvent(std::string& line, const std::string& number);
    std::string TranslateOutput(std::string& line, const std::string& number);
    std::string TranslateMove(std::string& line, const char* macro);
    std::string TranslateOnGoto(std::string& line);
    std::string TranslateDo(std::string& line);
    std::string TranslateLoop(std::string& line);
    std::string TranslateXKey(std::string& line, const std::string& number);
    std::string TranslateAlias(std::string& line, const std::string& name);
    // PRINT and READ: the optional "#", row and column, text and ",".
    void PrintPlace(std::string& line, int& kind, std::string& text, std::string& place, std::string& label);
    // The variable of PRINT and READ; false when the token names none (and is no word).
    bool PrintVariable(int& kind, std::string& text, std::string& variable);
    std::string PrintWidth(std::string& line, int& kind, std::string& text);
    std::string ParseText(const std::string& text, int& type);
    std::unique_ptr<ZRExprToken> ReduceList(TokenList tokens);
    std::string SourceName(const std::string& wanted) const;

    std::string m_Log;
    std::ifstream m_Input;
    std::string m_Body;
    std::string m_Subs;
    size_t m_Pos = 0;
    int m_LineNo = 0;
    std::string m_Header;
    std::string m_Title;
    int m_Part = 0;
    int m_ProgramType = 0;
    bool m_EndSeen = false;
    bool m_TypeSeen = false;
    std::string m_EventNo = "0";
    bool m_Failed = false;
    bool m_ReadNew = true;
    std::string m_Indent;
    std::map<int, std::unique_ptr<ZRScanEventDef>> m_ScanEvents;
    std::map<int, std::string> m_XKeys;
    std::unordered_map<int, std::string> m_GetTemplates;
    std::unordered_map<int, std::string> m_SetTemplates;
    std::unordered_map<std::string, int> m_KeywordIds;
    std::unordered_map<int, int> m_ValueTypes;
    std::unordered_map<std::string, std::string> m_Aliases;
    ZRObject* m_Parent;

    // The statement line the reader delivers again when asked to; empty at the end of the file.
    std::string m_LastLine;
    // Alias expansions in progress, nested.
    int m_AliasDepth = 0;
    // Alias expansions left to the current statement line, so that aliases cannot multiply without end.
    int m_AliasBudget = 0;
    // Statements being translated inside one another.
    int m_Nesting = 0;
    // The first word of the statement being translated and its line: what an error names when the
    // statement ends before it has what it needs.
    std::string m_Statement;
    int m_StatementLine = 0;
    // Read-only and settable keywords whose value is their expression template as it stands.
    std::unordered_map<int, bool> m_PlainValues;
    std::vector<ZRProject*> m_Projects;
};
