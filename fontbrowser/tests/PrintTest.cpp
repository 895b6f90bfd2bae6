// File, Print to the tests' private CUPS server.
#include "MainWindowFixture.h"
#include "PrintedOutput.h"
#include "ui/WebBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the print dialog from its public fields, so a test fills them in before it triggers the
// command. Left at their defaults, they act as a user who cancels.
class ScriptedPrintDialog final : public ui::PrintDialogPresenter {
public:
    ScriptedPrintDialog()
        : m_installed(this)
    {
    }
    bool Choose(QPrinter& printer) override
    {
        ++shown;
        // Neither a queue nor a file named means Cancel. The call has already been counted, so
        // shown also covers cancelled dialogs.
        if (printerName.isEmpty() && outputFile.isEmpty())
            return false;
        // A file wins over a printer name when both are set.
        if (!outputFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(outputFile);
        } else {
            printer.setPrinterName(printerName);
        }
        printer.setCopyCount(copies);
        return true;
    }
    QString printerName, outputFile;
    int copies = 1;
    int shown = 0;

private:
    // Declared last on purpose: the presenter is registered after the answers above exist and is
    // withdrawn before they are destroyed.
    ui::ScopedPrintDialogPresenter m_installed;
};

class Printing : public MainWindowTest {
protected:
    // One fixed path for every job on the queue, so a test that reads it or checks that it is
    // absent has to delete what an earlier test left.
    QString Output() const { return qEnvironmentVariable("GLYPHARY_TEST_CUPS") + QStringLiteral("/out/text-file.pdf"); }
    // The queue's output once the job is written out whole.
    QByteArray WaitForOutput()
    {
        // Waits until two looks in a row find the same size above zero: 0, 4096, 9000, 9000 stops
        // at the fourth. A missing file counts as size 0 and keeps the loop going, for 300 turns
        // at most.
        qint64 last = -1;
        for (int i = 0; i < 300; ++i) {
            testing_support::Pump(100);
            const qint64 size = QFileInfo(Output()).size();
            if (size > 0 && size == last)
                break;
            last = size;
        }
        // Also reached when the wait ran out. A file that never came gives an empty array, which
        // the caller's check for a PDF header turns into a failure.
        QFile out(Output());
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }
    // Every job the private server has had, printed or not: a cancelled print adds none.
    static int JobsEver()
    {
        QProcess lpstat;
        // Asks for completed jobs as well as waiting ones. Otherwise a job that finished between
        // two counts would drop out and the difference would be wrong.
        lpstat.start(QStringLiteral("lpstat"), { QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o") });
        // -1 marks a failed query, which a count of 0 could not be told from.
        if (!lpstat.waitForFinished(10000) || lpstat.exitCode() != 0)
            return -1;
        // One line per job. The output ends in a newline, so without skipping empty parts two jobs
        // would count as three.
        return static_cast<int>(
            QString::fromUtf8(lpstat.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }
    ScriptedPrintDialog dialog;
};

TEST_F(Printing, ThePageAsShownGoesToTheChosenQueue)
{
    // Without this, WaitForOutput could settle at once on the file of an earlier job.
    QFile::remove(Output());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    dialog.printerName = QStringLiteral("Text_File");
    // The server keeps its history across tests, so only the difference between two counts says
    // anything about this print.
    const int before = JobsEver();
    f->mnuFilePrint->Action()->trigger();
    EXPECT_EQ(dialog.shown, 1) << "the print dialog comes first";
    EXPECT_EQ(JobsEver(), before + 1) << "one job, which the server lists";
    EXPECT_TRUE(boxes->shown.empty());
    const QByteArray document = WaitForOutput();
    ASSERT_TRUE(document.startsWith("%PDF"));

    QProcess text;
    // The dash sends the text to standard output. Finding the headings there shows that the page
    // was printed as text and not as one picture.
    text.start(QStringLiteral("pdftotext"), { Output(), QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* face :
        { "DejaVu Sans - Point Size = 12", "DejaVu Serif - Point Size = 12", "DejaVu Sans Mono - Point Size = 12" })
        EXPECT_TRUE(words.contains(QString::fromUtf8(face))) << face << " in:\n" << words.toStdString();
}

// Faces side by side print as they show: each face's samples under its heading, in tree order.
TEST_F(Printing, AComparisonPrintsAsItShows)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    const QString screen = QStringLiteral("Screen Fonts");
    ui::Node& serif = f->tvFontTree->Nodes(screen + QStringLiteral("DejaVu Serif"));
    ui::Node& sans = f->tvFontTree->Nodes(screen + QStringLiteral("DejaVu Sans"));
    // Serif is both the selected node and the first in the list, so a page in order of selection
    // would start with it. The checks below expect Sans first, as in the tree.
    f->tvFontTree->SetSelectedItem(serif);
    f->tvFontTree->SelectNodes({ &serif, &sans });
    f->CreateDisplay(serif.Index());
    const QTemporaryDir folder;
    dialog.outputFile = folder.filePath(QStringLiteral("compared.pdf"));
    f->mnuFilePrint->Action()->trigger();
    EXPECT_TRUE(boxes->shown.empty());
    // The pages are joined into one string because the two faces' samples may fall on different
    // pages.
    const QString words = testing_support::PdfPageTexts(dialog.outputFile).join(QLatin1Char(' '));
    const qsizetype sansLast = words.indexOf(QStringLiteral("DejaVu Sans - Point Size = 36"));
    // The name appears twice because the face's own heading is followed directly by the heading of
    // its first sample.
    const qsizetype serifHeading = words.indexOf(QStringLiteral("DejaVu Serif DejaVu Serif - Point Size = 8"));
    EXPECT_TRUE(words.startsWith(QStringLiteral("DejaVu Sans DejaVu Sans - Point Size = 8"))) << words.toStdString();
    EXPECT_GT(sansLast, 0) << words.toStdString();
    // Sans must be finished, down to its 36-point sample, before Serif begins. A heading that is
    // not found gives -1 and fails here too.
    EXPECT_GT(serifHeading, sansLast) << words.toStdString();
}

TEST_F(Printing, APrinterThatFailsIsReportedAndTheWindowStays)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // Printing to a file where no file can be made.
    dialog.outputFile = QStringLiteral("/dev/null/no-folder/page.pdf");
    f->mnuFilePrint->Action()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // Only the two ends are compared, since the words between them describe the particular printer
    // failure.
    EXPECT_TRUE(boxes->shown[0].prompt.startsWith(
        QStringLiteral("Critical error while trying to print the font display.\r\n\r\nError=(482) ")));
    EXPECT_TRUE(boxes->shown[0].prompt.endsWith(QStringLiteral("\r\nSource=frmMain:mnuFilePrint_Click")));
    EXPECT_EQ(boxes->shown[0].style, 16);
    EXPECT_TRUE(f->IsLoaded());
}

TEST_F(Printing, CancellingTheRealPrintDialogPrintsNothing)
{
    // Takes the fixture's scripted dialog out for the length of this test, so the command opens
    // Qt's own.
    const ui::ScopedPrintDialogPresenter real(nullptr);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    bool seen = false;
    // The modal dialog blocks the trigger call below, so the cancelling has to run from timers
    // inside the dialog's event loop. It looks again every 20 ms, up to 500 more times, about ten
    // seconds.
    std::function<void(int)> cancel = [&](int triesLeft) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                // Checked at the end, because a dialog that never opened would also leave no job
                // behind.
                seen = true;
                d->reject();
                return;
            }
        // The counter is copied because this call's parameter is gone when the timer fires. The
        // function itself can be captured by reference, as it lives until the test ends.
        if (triesLeft > 0)
            QTimer::singleShot(20, [&, triesLeft] { cancel(triesLeft - 1); });
    };
    QTimer::singleShot(20, [&] { cancel(500); });
    QFile::remove(Output());
    const int before = JobsEver();
    ASSERT_GE(before, 0) << "lpstat cannot list the server's jobs";
    // The command returns only once a job would have been handed to the server.
    f->mnuFilePrint->Action()->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(JobsEver(), before) << "no job reached the server";
    EXPECT_FALSE(QFile::exists(Output()));
}

TEST_F(Printing, WhatTheUserChoosesInTheRealDialogIsWhatTheQueueIsAskedFor)
{
    const ui::ScopedPrintDialogPresenter real(nullptr);
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const QString queue = QStringLiteral("Two_Sided_Colour");
    bool seen = false;
    // Queued before the trigger, which does not return until the dialog is closed.
    QTimer::singleShot(0, [&] {
        testing_support::RunScripted([&] {
            QPrintDialog* d = nullptr;
            // A failed ASSERT in a lambda leaves only the lambda, not the test. That is why seen
            // is checked again after the command returns.
            ASSERT_TRUE(testing_support::WaitFor(
                [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* p = qobject_cast<QPrintDialog*>(w); p && p->isVisible())
                            d = p;
                    return d != nullptr;
                },
                10000));
            seen = true;
            // These are object names inside Qt's own dialog, not part of its public interface, so
            // another Qt release may need other names here.
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            // The queue comes first, because the two-sided choices belong to the printer that is
            // selected.
            printers->setCurrentIndex(printers->findText(queue));
            d->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
            d->findChild<QAbstractButton*>(QStringLiteral("duplexLong"))->click();
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    });
    // Taken before printing, so that jobs already on the queue are not mistaken for the new one.
    const std::vector<testing_support::CupsJob> before = testing_support::JobsOn(queue);
    f->mnuFilePrint->Action()->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes->shown.empty());
    const std::vector<testing_support::CupsJob> jobs = testing_support::NewJobs(queue, before);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Attribute(QStringLiteral("copies")), QStringLiteral("2"));
    // The script never touches collation, so this is the value sent when the user leaves it alone.
    EXPECT_EQ(jobs[0].Attribute(QStringLiteral("multiple-document-handling")),
        QStringLiteral("separate-documents-collated-copies"));
    EXPECT_EQ(jobs[0].Attribute(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
    EXPECT_TRUE(testing_support::WaitForJob(jobs[0].id));
}

TEST_F(Printing, WhatTheQueueCannotApplyIsReportedAndNothingIsPrinted)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    dialog.printerName = QStringLiteral("Text_File");
    // One more than the 9999 copies that the expected message gives as the queue's limit.
    dialog.copies = 10000;
    const int before = JobsEver();
    f->mnuFilePrint->Action()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt,
        QStringLiteral("Critical error while trying to print the font display.\r\n\r\nError=(482) Printer error: "
                       "The printer Text_File cannot apply these choices:\r\n- 10000 copies (it makes at most "
                       "9999)\r\nChange them, or choose another printer.\r\nSource=frmMain:mnuFilePrint_Click"));
    EXPECT_EQ(JobsEver(), before) << "no job reached the server";
    EXPECT_TRUE(f->IsLoaded());
}

} // namespace
