// The layout of the main window: the tree, the splitter and the preview between the bars, and
// the dragging of the splitter. All in twips.
#include "frmMain.h"

#include "modMain.h"
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Splits the window between tree and preview; the split is stored nowhere but in the left edge of
// imgSplitter. Resizing, the keys and MoveSplitterTo go straight to SizeControls, which limits the
// position and places the controls. A drag runs in three steps: pressing shows picSplitter over
// the splitter, moving shifts only that marker, and releasing hands its position to SizeControls.
constexpr std::int32_t MinSplit = frmMain::MinSplitPosition;
constexpr double SplitterWidth = 45;

} // namespace

// Each step ignores its own errors, so one failing control does not keep the others from being
// placed.
void frmMain::SizeControls(std::int32_t lSplitPos)
{
    std::int32_t position = lSplitPos;
    std::int32_t top = 0;
    std::int32_t height = 0;
    rt::IgnoringErrors([&] {
        // The right limit is applied last and wins in a narrow window: at a width of 1.5 times
        // MinSplit, the position ends at half of MinSplit.
        if (position < MinSplit)
            position = MinSplit;
        if (Width() - MinSplit < position)
            position = rt::RoundToLong(Width() - MinSplit);
    });
    rt::IgnoringErrors([&] { top = cbTools->Visible() ? rt::RoundToLong(cbTools->Height()) : 0; });
    rt::IgnoringErrors([&] {
        // A hidden bar takes no space: top is then 0, or the status bar's height is left out.
        height = sbStatus->Visible() ? rt::RoundToLong(ScaleHeight() - (sbStatus->Height() + top))
                                     : rt::RoundToLong(ScaleHeight() - top);
    });
    rt::IgnoringErrors([&] { tvFontTree->Move(0, top, position, height); });
    rt::IgnoringErrors([&] { imgSplitter->Move(position, top, SplitterWidth, height); });
    std::int32_t browserLeft = 0;
    // Read back from the splitter after its move, so the preview begins where it ends: at 3000
    // with a width of 45, the preview starts at 3045.
    rt::IgnoringErrors([&] { browserLeft = rt::RoundToLong(imgSplitter->Left() + imgSplitter->Width()); });
    rt::IgnoringErrors([&] { webDisplay->Move(browserLeft, top, ScaleWidth() - browserLeft, height); });
}

// Applies the present split again, so that its limits follow the new width. Errors are dropped
// here, whereas the splitter's handlers report them and unload the window.
void frmMain::Form_Resize()
{
    try {
        SizeControls(rt::RoundToLong(imgSplitter->Left()));
    } catch (...) {
    }
}

namespace {
void ReportSplitterError(const char* procedure)
{
    modMain::ReportCurrentError(QStringLiteral("frmMain:") + QString::fromLatin1(procedure),
        QCoreApplication::translate("frmMain", "Critical error moving splitter bar."), true);
}
} // namespace

void frmMain::imgSplitter_MouseDown(int, int, float, float)
{
    try {
        m_bMoving = true;
        picSplitter->Move(imgSplitter->Left(), imgSplitter->Top(), imgSplitter->Width(), imgSplitter->Height());
        picSplitter->SetVisible(true);
    } catch (...) {
        ReportSplitterError("imgSplitter_MouseDown");
        Unload();
    }
}

void frmMain::imgSplitter_MouseMove(int, int, float X, float)
{
    try {
        if (!m_bMoving)
            return;
        // X counts from the splitter's left edge, and imgSplitter stays put during the drag: at
        // 3000, an X of -200 means 2800.
        const std::int32_t position = rt::RoundToLong(imgSplitter->Left() + X);
        if (position < MinSplit)
            picSplitter->SetLeft(MinSplit);
        else if (Width() - MinSplit >= position)
            picSplitter->SetLeft(position);
        else
            picSplitter->SetLeft(Width() - MinSplit);
    } catch (...) {
        ReportSplitterError("imgSplitter_MouseMove");
        Unload();
    }
}

// The arrow steps need no check of their own, since SizeControls limits the result.
void frmMain::imgSplitter_KeyDown(int KeyCode, int)
{
    try {
        const std::int32_t position = rt::RoundToLong(imgSplitter->Left());
        switch (KeyCode) {
        case ui::vbKeyLeft:
            SizeControls(position - SplitterKeyStep);
            break;
        case ui::vbKeyRight:
            SizeControls(position + SplitterKeyStep);
            break;
        case ui::vbKeyHome:
            SizeControls(MinSplit);
            break;
        case ui::vbKeyEnd:
            SizeControls(rt::RoundToLong(Width() - MinSplit));
            break;
        default:
            break;
        }
    } catch (...) {
        ReportSplitterError("imgSplitter_KeyDown");
        Unload();
    }
}

void frmMain::MoveSplitterTo(double position)
{
    try {
        // Any number may come from outside: within the limits it is a whole number of twips.
        if (!std::isfinite(position))
            return;
        // Limited before rounding, so that a huge number still fits the integer. The inner qMax
        // keeps the upper limit from falling below the lower one, which qBound requires.
        SizeControls(rt::RoundToLong(qBound<double>(MinSplit, position, qMax<double>(MinSplit, Width() - MinSplit))));
    } catch (...) {
        ReportSplitterError("MoveSplitterTo");
        Unload();
    }
}

// A click without movement leaves the split where it was, because pressing placed picSplitter
// exactly over the splitter.
void frmMain::imgSplitter_MouseUp(int, int, float, float)
{
    try {
        m_bMoving = false;
        picSplitter->SetVisible(false);
        SizeControls(rt::RoundToLong(picSplitter->Left()));
    } catch (...) {
        ReportSplitterError("imgSplitter_MouseUp");
        Unload();
    }
}
