#pragma once
// Start-up and the one error report of the program.
#include <QString>
#include <cstdint>

class frmMain;

namespace modMain {

// The caption of every message box of the program.
inline const QString ProductTitle = QStringLiteral("Orvane Glyphary");

// Loads the main window hidden, builds what it shows, and shows it. Any failure shows the
// start-up failure box instead and leaves no window loaded.
void Main();

// Tells the user of an unexpected failure in a modal box. bCritical is an automation boolean:
// any non-zero value gives the stop icon, zero the information icon.
void ReportError(const QString& strSource, const QString& strMessage, std::int32_t lErrNum, const QString& strErrDesc,
    std::int32_t bCritical);

// ReportError for the error being handled: its number and description. Call only in a catch block.
void ReportCurrentError(const QString& strSource, const QString& strMessage, std::int32_t bCritical);

// The main window that Main created, or nullptr.
frmMain* MainForm();
// Destroys the main window object (after it has been unloaded, or at process end).
void ReleaseMainForm();

} // namespace modMain
