#pragma once
// The log window: a modal, resizable window that shows an HTML fragment above an OK button, and
// remembers where it was.
#include "clsMinMax.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/StatusBar.h"
#include "ui/WebBrowser.h"

#include <functional>

class frmLog : public ui::Form {
public:
    frmLog();

    ui::WebBrowser* webResults;
    ui::CommandButton* cmdOK;
    ui::StatusBar* sbStatus;
    // Beside OK while a font file is previewed; hidden otherwise.
    ui::CommandButton* cmdInstall = nullptr;

    // Replaces the page's body with the fragment.
    void DisplayHTML(const QString& strHTML);
    void cmdOK_Click();
    // Shows the Install button, which runs install; once that has installed the file, the button
    // says so and is disabled.
    void OfferInstall(std::function<bool()> install);
    void cmdInstall_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void ClearLog();

    com::ComPtr<Oskadel::_Subclass> m_cSubClassForm;
    com::ComPtr<clsMinMax> m_cMinMax;
    std::function<bool()> m_install;
};
