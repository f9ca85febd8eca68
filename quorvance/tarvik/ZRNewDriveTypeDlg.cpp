/*
 * Offers a fixed catalogue of drive models and hands back the chosen one as product type, model
 * code and text in three public members. The catalogue is built once, from the rating table and
 * four sets of option flags. List rows follow catalogue order, so a selected row serves directly
 * as an index into it. The members hold a choice only after IDOK, since a cancel leaves them as
 * they were.
 */
#include "quorvance/tarvik/ZRNewDriveTypeDlg.h"

#include "kitbase/model/ZRTestEx.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "platform/ui/Guard.h"
#include "quorvance/shell/ZRGlobalDataMgr.h"
#include "quorvance/tarvik/TarvikIds.h"

#include <QListWidget>

#include <iterator>

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

namespace {
// The catalogue's model texts: series and kind ("S" standard, "I" indexing), the power rating of
// the size code, then the option codes.
constexpr const char* kNewDriveTypeDlgSeries = "QT2";
// The position in this table is the model code, so code 3 is "015". A rating inserted anywhere but
// at the end would renumber those after it.
constexpr const char* kRatings[] = {"003", "006", "010", "015", "020", "030",
                                    "045", "060", "080", "110", "150"};
constexpr int kIndexingFlag = tarvik::kProductIndexing;
constexpr int kDeviceNetFlag = tarvik::kProductDeviceNet;
constexpr int kSercosFlag = tarvik::kProductSercos;

std::vector<ZRNewDriveTypeDlg::Model> MakeModels() {
    // Four groups of the same eleven power ratings: standard, indexing, and both with DeviceNet.
    constexpr int kPresent = tarvik::kProductPresent | tarvik::kProductFirmwareValid;
    constexpr int kStandard = kPresent | tarvik::kProductStandard;
    constexpr int kIndexing = kPresent | kIndexingFlag;
    static const int kGroups[] = {kStandard, kIndexing, kStandard | kDeviceNetFlag,
                                  kIndexing | kDeviceNetFlag};
    std::vector<ZRNewDriveTypeDlg::Model> models;
    // Ratings run inside groups, so a row is group times 11 plus code: row 25 is group 2, code 3,
    // which reads "QT2S-015-DN".
    for (int productType : kGroups)
        for (int code = 0; code < static_cast<int>(std::size(kRatings)); ++code)
            models.push_back({ZRNewDriveTypeDlg::ModelText(code, productType), productType, code});
    return models;
}
} // namespace

std::string ZRNewDriveTypeDlg::ModelText(int modelCode, int productType) {
    // The indexing bit alone picks the letter, so a flag word with neither kind set still reads
    // "S-".
    std::string text = std::string(kNewDriveTypeDlgSeries) + ((productType & kIndexingFlag) ? "I-" : "S-");
    // A code beyond the catalogue names no rating.
    if (modelCode >= 0 && modelCode < static_cast<int>(std::size(kRatings)))
        text += kRatings[modelCode];
    if (productType & kDeviceNetFlag)
        text += "-DN";
    if (productType & kSercosFlag)
        text += "-SE";
    return text;
}

const std::vector<ZRNewDriveTypeDlg::Model>& ZRNewDriveTypeDlg::GetModels() {
    // Built on the first call and kept until exit, so the returned reference and its rows stay
    // valid.
    static const std::vector<Model> models = MakeModels();
    return models;
}

ZRNewDriveTypeDlg::ZRNewDriveTypeDlg(QWidget* parent)
    : platform::ui::Dialog(IDD, "Select New Drive",
                           {ControlSpec::Static(-1, "Drive Model"), ControlSpec::List(IDC_DRIVE_MODEL),
                            ControlSpec::DefaultButton(IDOK, "OK"), ControlSpec::Button(IDCANCEL, "Cancel")},
                           parent) {}

int ZRNewDriveTypeDlg::DoModal() {
    if (ZRTestEx::s_bRunningTests) {
        std::string wanted;
        ZRGlobalDataMgr* data = ZRGlobalDataMgr::Instance();
        if (data && data->OpenUserSection("Test", false, false))
            data->GetUserKey().GetStringValue("ModelTarvik", wanted);
        for (const Model& model : GetModels()) {
            if (model.text == wanted) {
                m_ProductType = model.productType;
                m_ModelCode = model.modelCode;
                m_ModelText = model.text;
                return IDOK;
            }
        }
        // A name that matches no model is reported, and control then falls through to the ordinary
        // dialog.
        platform::core::MessageBox("Test Error: Invalid Tarvik Model");
    }
    return platform::ui::Dialog::DoModal();
}

bool ZRNewDriveTypeDlg::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    std::vector<std::string> texts;
    for (const Model& model : GetModels())
        texts.push_back(model.text);
    SetItems(IDC_DRIVE_MODEL, texts);
    SetSelection(IDC_DRIVE_MODEL, 0);
    // Connected once per object, because this method runs again if the same dialog is reopened,
    // and a second connection would click OK twice for one double click.
    if (!m_bConnected) {
        m_bConnected = true;
        if (auto* list = qobject_cast<QListWidget*>(Item(IDC_DRIVE_MODEL)))
            QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                             [this] { platform::ui::Guard("model list", [this] { ClickButton(IDOK); }); });
    }
    return true;
}

void ZRNewDriveTypeDlg::OnOK() {
    int index = GetSelection(IDC_DRIVE_MODEL);
    const std::vector<Model>& models = GetModels();
    // OK without a valid row counts as a cancel, so the three members keep their old values.
    if (index < 0 || index >= static_cast<int>(models.size())) {
        OnCancel();
        return;
    }
    const Model& model = models[static_cast<size_t>(index)];
    m_ProductType = model.productType;
    m_ModelCode = model.modelCode;
    m_ModelText = model.text;
    EndDialog(IDOK);
}
