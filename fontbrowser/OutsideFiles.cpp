/*
 * Holds files and notices in one queue and shows them in order from a zero-delay timer. Preview
 * appends to the queue and schedules RunRound, which takes entries from the front until none are
 * left. Two flags see to it that one round at most is waiting or running. The queue and flags have
 * no lock, so calls belong on the GUI thread.
 */
#include "OutsideFiles.h"

#include "frmMain.h"
#include "modMain.h"
#include "runtime/MsgBox.h"
#include "ui/FileDrop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace OutsideFiles {

namespace {

// Each entry is a file, or a notice (marked as such) that the user reads before the files after it.
struct Entry {
    QString text;
    bool notice = false;
};
QList<Entry> g_queue;
bool g_scheduled = false;
bool g_running = false;

void RunRound()
{
    g_scheduled = false;
    if (g_running)
        return;
    g_running = true;
    while (!g_queue.isEmpty()) {
        // Looked up again for each entry, as the main window may have closed while the last one
        // was shown.
        frmMain* f = modMain::MainForm();
        if (!f || !f->IsLoaded()) {
            g_queue.clear();
            break;
        }
        // The preview is modal: files queued meanwhile wait their turn here.
        const Entry next = g_queue.takeFirst();
        if (next.notice)
            rt::MsgBox(next.text, rt::vbInformation + rt::vbOKOnly, modMain::ProductTitle);
        else
            f->PreviewFontFile(QFileInfo(next.text).absoluteFilePath());
    }
    g_running = false;
}

} // namespace

void Preview(const QStringList& files, const QString& notice)
{
    if (!notice.isEmpty())
        g_queue.append({ notice, true });
    for (const QString& file : files)
        g_queue.append({ file, false });
    // A waiting or running round will reach the new entries by itself.
    if (g_running || g_scheduled || g_queue.isEmpty())
        return;
    g_scheduled = true;
    // With the application object as context, the call is dropped if that object is destroyed
    // first.
    QTimer::singleShot(0, QCoreApplication::instance(), &RunRound);
}

QString NameNotice(int unreadableNames)
{
    if (unreadableNames <= 0)
        return {};
    return QCoreApplication::translate("OutsideFiles",
        "Files that cannot be opened, as their names are not valid UTF-8 text: %n.", nullptr, unreadableNames);
}

QString DropNotice(const ui::FileDrop& drop)
{
    QStringList lines;
    // translate fills in %n from the count, then arg fills in %1.
    if (drop.leftOver > 0)
        lines << QCoreApplication::translate(
            "OutsideFiles", "Only the first %1 dropped files are previewed; left out: %n.", nullptr, drop.leftOver)
                     .arg(ui::MaxDroppedFiles);
    if (drop.unreadableNames > 0)
        lines << QCoreApplication::translate("OutsideFiles",
            "Dropped files that cannot be opened, as their names are not valid UTF-8 text: %n.", nullptr,
            drop.unreadableNames);
    return lines.join(QLatin1Char('\n'));
}

} // namespace OutsideFiles

void frmMain::Form_FilesDropped(const ui::FileDrop& drop)
{
    OutsideFiles::Preview(drop.files, OutsideFiles::DropNotice(drop));
}
