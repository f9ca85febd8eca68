/*
 * Lets the operator choose drive families and node ranges for a scan while working on a private
 * copy of the on-line root's settings. Opening fills the copy and withdraws the families that the
 * current baud rate rules out, and DoDataExchange carries values between the copy and the
 * controls. OK writes the copy back and saves it; until then the root's settings are untouched, so
 * Cancel has nothing to undo.
 */
#include "quorvance/online/ZRRescanDlg.h"

#include "platform/core/Modal.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/online/ZROnLine.h"

using platform::ui::ControlSpec;

namespace {

// One family's row: its check box and its two node edits.
void RescanDlgAddRow(std::vector<ControlSpec>& controls, int check, const char* name, int from, int to,
                     int note = -1, const char* noteText = "") {
    controls.push_back(ControlSpec::Check(check, name));
    controls.push_back(ControlSpec::Static(-1, "From Node:"));
    controls.push_back(ControlSpec::Edit(from));
    controls.push_back(ControlSpec::Static(-1, "To Node:"));
    controls.push_back(ControlSpec::Edit(to));
    // The default of -1 means no note, as for Zelna and Merrix; Fenwa and Tarvik pass an id and
    // get a sixth control.
    if (note >= 0)
        controls.push_back(ControlSpec::Static(note, noteText));
}

std::vector<ControlSpec> RescanDlgControls() {
    std::vector<ControlSpec> controls{ControlSpec::Static(-1, "Scan for drive types:")};
    using D = ZRRescanDlg;
    RescanDlgAddRow(controls, D::IDC_ZELNA, "Zelna", D::IDC_ZELNA_FROM, D::IDC_ZELNA_TO);
    RescanDlgAddRow(controls, D::IDC_FENWA, "Fenwa", D::IDC_FENWA_FROM, D::IDC_FENWA_TO, D::IDC_FENWA_NOTE,
           "(only available at 38400 baud rate)");
    RescanDlgAddRow(controls, D::IDC_TARVIK, "Tarvik", D::IDC_TARVIK_FROM, D::IDC_TARVIK_TO,
                    D::IDC_TARVIK_NOTE, "(not available at 57600 baud rate)");
    RescanDlgAddRow(controls, D::IDC_MERRIX, "Merrix", D::IDC_MERRIX_FROM, D::IDC_MERRIX_TO);
    controls.push_back(ControlSpec::Static(D::IDC_NOTE, ""));
    controls.push_back(ControlSpec::DefaultButton(platform::core::IDOK, "OK"));
    controls.push_back(ControlSpec::Button(platform::core::IDCANCEL, "Cancel"));
    return controls;
}

} // namespace

ZRRescanDlg::ZRRescanDlg(ZROnLine* onLine, QWidget* parent)
    : platform::ui::Dialog(IDD, "Rescan Options", RescanDlgControls(), parent), m_pOnLine(onLine) {
    SetHelpTopic(online::kHelpTopicRescanOptions);
}

bool ZRRescanDlg::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    m_Scan = m_pOnLine->GetScanSettings();
    // A stored flag may be any non-zero number; a 5 becomes 1 here, in the copy alone.
    for (int32_t* on : {&m_Scan.scanFenwa, &m_Scan.scanZelna, &m_Scan.scanTarvik, &m_Scan.scanMerrix})
        *on = *on ? 1 : 0;
    // Tarvik drives do not talk at 57600 baud, Fenwa drives only at 38400.
    const int baud = m_pOnLine->GetLinkSettings().baudRate;
    // The two tests are independent: 57600 baud withdraws both Tarvik and Fenwa, 9600 withdraws
    // Fenwa alone, and 38400 leaves both available.
    if (baud == 57600) {
        m_Scan.scanTarvik = 0;
        EnableItem(IDC_TARVIK, false);
    }
    if (baud != 38400) {
        // Disabling the box does not change the flag, so it is cleared too; OK then saves the
        // family as not scanned.
        m_Scan.scanFenwa = 0;
        EnableItem(IDC_FENWA, false);
    }
    // Comes last, so that the controls show the adjusted flags.
    UpdateData(false);
    return true;
}

void ZRRescanDlg::DoDataExchange(platform::ui::DataExchange& dx) {
    dx.Check(IDC_ZELNA, m_Scan.scanZelna);
    dx.Check(IDC_FENWA, m_Scan.scanFenwa);
    dx.Check(IDC_TARVIK, m_Scan.scanTarvik);
    dx.Check(IDC_MERRIX, m_Scan.scanMerrix);
    // A node outside 0..254 cannot be probed: the protocols refuse 255 and a drive keeps one byte.
    for (auto [id, value] : {std::pair{IDC_ZELNA_FROM, &m_Scan.zelnaFrom}, {IDC_ZELNA_TO, &m_Scan.zelnaTo},
                             {IDC_FENWA_FROM, &m_Scan.fenwaFrom}, {IDC_FENWA_TO, &m_Scan.fenwaTo},
                             {IDC_TARVIK_FROM, &m_Scan.tarvikFrom}, {IDC_TARVIK_TO, &m_Scan.tarvikTo},
                             {IDC_MERRIX_FROM, &m_Scan.merrixFrom}, {IDC_MERRIX_TO, &m_Scan.merrixTo}})
        dx.Number(id, *value, 0, online::kMaxNode);
}

void ZRRescanDlg::OnControlChanged(int id) {
    // Zelna and Fenwa drives cannot share a scan: the newer tick wins.
    if (id != IDC_ZELNA && id != IDC_FENWA)
        return;
    // With Fenwa ticked, ticking Zelna arrives here with IDC_ZELNA and clears Fenwa.
    if (GetCheck(IDC_ZELNA) && GetCheck(IDC_FENWA))
        SetCheck(id == IDC_ZELNA ? IDC_FENWA : IDC_ZELNA, 0);
}

void ZRRescanDlg::OnOK() {
    // When the entries cannot be taken over, the dialog stays open and nothing is copied or saved.
    if (!UpdateData(true))
        return;
    // The copy goes in first, because SaveScanSettings takes no argument and works from the root's
    // own settings.
    m_pOnLine->GetScanSettings() = m_Scan;
    m_pOnLine->SaveScanSettings();
    EndDialog(platform::core::IDOK);
}
