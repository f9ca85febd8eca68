#pragma once

#include "platform/core/Observer.h"
#include "platform/ui/View.h"

#include <QWidget>

#include <map>
#include <string>

class QLineEdit;
class QRadioButton;
class QPushButton;
class ZRCamFile;
class ZRStringAttribute;

// The cam editor's form: the cam file's name, length, position scale and mode, and the buttons
// Save, Close and Help. Each edit is taken when its control loses the focus.
class ZRCamPropsView : public QWidget, public platform::ui::View, public platform::core::Observer {
public:
    explicit ZRCamPropsView(QWidget* parent = nullptr);
    ~ZRCamPropsView() override;

    // Observes the file and its name (not owned) and shows them; null lets go.
    void SetCamFile(ZRCamFile* file);
    ZRCamFile* GetCamFile() const { return m_pCamFile; }
    void OnUpdate(platform::core::Subject* subject, platform::core::Message* message) override;
    void OnCloseFrame() override;

    // The controls by their ids, null for others.
    QWidget* Item(int id) const;

    // What the controls do: an edit that lost the focus, a mode clicked, a button pressed.
    void OnKillFocusName();
    void OnKillFocusLength();
    void OnKillFocusPositionScale();
    void OnMode(bool linear);
    void OnSave();
    void OnClose();
    void OnHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowValues();
    void ShowName();
    void StopObserving();
    // Shows the range message and gives the edit the focus again.
    void Refuse(QLineEdit* edit, const std::string& message);

    ZRCamFile* m_pCamFile = nullptr;
    ZRStringAttribute* m_pName = nullptr;
    QLineEdit* m_pNameEdit;
    QLineEdit* m_pLengthEdit;
    QLineEdit* m_pScaleEdit;
    QRadioButton* m_pLinear;
    QRadioButton* m_pPolynomial;
    QPushButton* m_pSave;
    QPushButton* m_pClose;
    QPushButton* m_pHelp;
    std::map<int, QWidget*> m_Items;
    // Set while a refusal is shown, so that the focus leaving for the message is no second edit.
    bool m_bTaking = false;
};
