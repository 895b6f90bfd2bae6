// The print command against the tests' private CUPS server: what the print dialog chose reaches the
// queue as the job's options and shows in what the queue printed, or is said and not printed.
#include "BrowserFixture.h"
#include "PrintedOutput.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"
#include "ui/WebBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

// Texts in test messages as text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using testing_support::CupsJob;

// The queue most tests print to. It must exist on the tests' CUPS server with two-sided and colour
// printing, A4 without Letter, and at most 9999 copies, because the rows below depend on each of
// these.
const QString TwoSided = QStringLiteral("Two_Sided_Colour");
// The text of each page of the body that SetUp writes, in order. The two must change together.
const QStringList FivePages = { QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3"),
    QStringLiteral("Page 4"), QStringLiteral("Page 5") };

// Keeps order and repeats, since both are results here: Pages({ 2, 2, 4, 4 }) is two uncollated
// copies of two pages.
QStringList Pages(std::initializer_list<int> numbers)
{
    QStringList pages;
    for (int n : numbers)
        pages << QStringLiteral("Page %1").arg(n);
    return pages;
}

// Answers the print dialog for the user by setting the printer up.
class ScriptedPrintDialog final : public ui::PrintDialogPresenter {
public:
    // Returning true stands for the user pressing Print. With no function set, the printer is
    // accepted as the command prepared it.
    bool Choose(QPrinter& printer) override
    {
        ++shown;
        if (choose)
            choose(printer);
        return true;
    }
    std::function<void(QPrinter&)> choose;
    int shown = 0;

private:
    // Declared last, so it is constructed after the members that Choose uses and destroyed before
    // them.
    ui::ScopedPrintDialogPresenter m_installed { this };
};

class PrintCommand : public testing_support::BrowserTest {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can count on a loaded
    // page and a usable folder.
    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(Blank());
        QString html;
        // The forced break after each block gives one printed page per block, so the text found on
        // a page tells which page it was.
        for (int i = 1; i <= 5; ++i)
            html += QStringLiteral("<div style=\"break-after: page\">Page %1</div>").arg(i);
        web->Document().Body().SetInnerHTML(html);
        ASSERT_TRUE(dir.isValid());
    }
    // The queue writes to this one path for job after job, so a test removes the file before it
    // prints and reads it only once the job is done.
    static QString QueueOutput()
    {
        return qEnvironmentVariable("GLYPHARY_TEST_CUPS") + QStringLiteral("/out/two-sided-colour.pdf");
    }
    // Prints through the dialog to the queue and gives the one job it made, once printed.
    CupsJob PrintToQueue(const QString& queue = TwoSided)
    {
        // The server keeps earlier jobs, so the new one is found by comparing with the list taken
        // before printing.
        const std::vector<CupsJob> before = testing_support::JobsOn(queue);
        Print();
        const std::vector<CupsJob> jobs = testing_support::NewJobs(queue, before);
        // None or several jobs is a failure, and the empty job given back then fails the attribute
        // checks that expect a value, instead of an index going out of range.
        if (jobs.size() != 1) {
            ADD_FAILURE() << jobs.size() << " jobs on " << queue.toStdString();
            return {};
        }
        EXPECT_TRUE(testing_support::WaitForJob(jobs[0].id));
        // The list is read again after the wait, because the entry in jobs was taken while the job
        // could still be waiting or printing. The new job is expected at the end of the list.
        return testing_support::JobsOn(queue).back();
    }
    // The command is told to prompt, which is what brings up the dialog, scripted or real. It
    // returns after the dialog has been answered and throws when the choices are refused under a
    // scripted dialog.
    void Print() { web->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER); }

    QTemporaryDir dir;
};

// One row checks the same choice twice: in the attributes the server holds for the job, and in the
// page texts of what the queue put out.
struct QueueCase {
    const char* what;
    std::function<void(QPrinter&)> choose;
    std::map<QString, QString> attributes; // "" for one the job must not have
    QStringList printed;
};

TEST_F(PrintCommand, ChoicesReachTheQueueAsJobOptionsAndArePrinted)
{
    const auto copies = [](int n, bool collate) {
        return [=](QPrinter& p) {
            p.setCopyCount(n);
            p.setCollateCopies(collate);
        };
    };
    // Both calls are needed: the page ranges count only while the print range is set to PageRange.
    const auto range = [](const char* pages) {
        return [=](QPrinter& p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setPageRanges(QPageRanges::fromString(QString::fromLatin1(pages)));
        };
    };
    const QString copiesAttr = QStringLiteral("copies"), handling = QStringLiteral("multiple-document-handling"),
                  sides = QStringLiteral("sides"), colour = QStringLiteral("print-color-mode"),
                  delivery = QStringLiteral("page-delivery"), ranges = QStringLiteral("page-ranges");
    // Copies and reverse order are left to the queue, so their attributes must arrive. Page ranges
    // are applied before the job is sent, so page-ranges must be absent: for 2-3 the job holds two
    // pages, and choosing 2-3 from those again would leave only page 3. Two collated copies of
    // five pages give 1 to 5 twice; uncollated, each page comes twice in a row.
    const std::vector<QueueCase> cases = {
        { "defaults", [](QPrinter&) {},
            { { copiesAttr, QString() }, { handling, QString() }, { sides, QStringLiteral("one-sided") },
                { colour, QStringLiteral("color") }, { QStringLiteral("media"), QStringLiteral("iso_a4_210x297mm") },
                { QStringLiteral("job-name"), QStringLiteral("Orvane Glyphary") } },
            FivePages },
        { "collated copies", copies(2, true),
            { { copiesAttr, QStringLiteral("2") }, { handling, QStringLiteral("separate-documents-collated-copies") } },
            FivePages + FivePages },
        { "uncollated copies", copies(2, false),
            { { copiesAttr, QStringLiteral("2") },
                { handling, QStringLiteral("separate-documents-uncollated-copies") } },
            Pages({ 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 }) },
        { "long edge", [](QPrinter& p) { p.setDuplex(QPrinter::DuplexLongSide); },
            { { sides, QStringLiteral("two-sided-long-edge") } }, FivePages },
        { "short edge", [](QPrinter& p) { p.setDuplex(QPrinter::DuplexShortSide); },
            { { sides, QStringLiteral("two-sided-short-edge") } }, FivePages },
        { "greyscale", [](QPrinter& p) { p.setColorMode(QPrinter::GrayScale); },
            { { colour, QStringLiteral("monochrome") } }, FivePages },
        { "reverse order", [](QPrinter& p) { p.setPageOrder(QPrinter::LastPageFirst); },
            { { delivery, QStringLiteral("reverse-order") } }, Pages({ 5, 4, 3, 2, 1 }) },
        { "a page range, made here and not again by the server", range("2-3"), { { ranges, QString() } },
            Pages({ 2, 3 }) },
        { "a range past the end", range("4-9"), {}, Pages({ 4, 5 }) },
        { "pages, copies and order together",
            [&](QPrinter& p) {
                // Pages 2 and 4 are picked first, then reversed and repeated as a set, which gives
                // 4, 2, 4, 2. The document name set here must replace the default job name that
                // the first row expects.
                range("2,4")(p);
                copies(2, true)(p);
                p.setPageOrder(QPrinter::LastPageFirst);
                p.setDocName(QStringLiteral("Two pages twice"));
            },
            { { copiesAttr, QStringLiteral("2") }, { delivery, QStringLiteral("reverse-order") },
                { QStringLiteral("job-name"), QStringLiteral("Two pages twice") } },
            Pages({ 4, 2, 4, 2 }) },
    };
    ScriptedPrintDialog dialog;
    for (const QueueCase& t : cases) {
        // The queue is named before the row's own choices, because Qt checks sides and paper
        // against the current printer. Capturing t by reference is fine here: the function is
        // replaced in each round and runs only during that round's print.
        dialog.choose = [&](QPrinter& p) {
            p.setPrinterName(TwoSided);
            t.choose(p);
        };
        // Without this, output left by the row before could pass for this row's, as several rows
        // expect the same five pages.
        QFile::remove(QueueOutput());
        const CupsJob job = PrintToQueue();
        // Only the attributes a row lists are compared. A missing attribute reads as an empty
        // string, which is how a row asks that it was not sent.
        for (const auto& [name, value] : t.attributes)
            EXPECT_EQ(job.Attribute(name), value) << t.what << ": " << name.toStdString();
        EXPECT_EQ(testing_support::PdfPageTexts(QueueOutput()), t.printed) << t.what;
    }
}

// What is said may be just part of the message, so a row can give the whole text or only the line
// that matters to it.
struct RefusedCase {
    const char* what;
    QString printer; // empty: a PDF file
    std::function<void(QPrinter&)> choose;
    QString said;
};

TEST_F(PrintCommand, ChoicesTheDestinationCannotApplyAreNamedAndNothingIsPrinted)
{
    const auto range = [](const char* pages) {
        return [=](QPrinter& p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setPageRanges(QPageRanges::fromString(QString::fromLatin1(pages)));
        };
    };
    const std::vector<RefusedCase> cases = {
        // (A printer takes no sides its queue lacks: Qt keeps it one-sided.)
        { "more copies than the queue makes", TwoSided, [](QPrinter& p) { p.setCopyCount(10000); },
            QStringLiteral("The printer Two_Sided_Colour cannot apply these choices:\r\n"
                           "- 10000 copies (it makes at most 9999)\r\n"
                           "Change them, or choose another printer.") },
        { "paper the queue lacks", TwoSided, [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::Letter)); },
            QStringLiteral("- paper size ") + QPageSize(QPageSize::Letter).name() },
        { "pages the page lacks, on a queue", TwoSided, range("7-9"),
            QStringLiteral("The page to print has 5 pages; none of the pages chosen (7-9) is among them.") },
        { "copies and order in a file", QString(),
            [](QPrinter& p) {
                // Two refused choices must come in one message, each on a line of its own, so that
                // the user can change both at once.
                p.setCopyCount(2);
                p.setPageOrder(QPrinter::LastPageFirst);
            },
            QStringLiteral("A PDF file cannot apply these choices:\r\n- more than one copy\r\n"
                           "- the pages in reverse order\r\n") },
        { "greyscale in a file", QString(), [](QPrinter& p) { p.setColorMode(QPrinter::GrayScale); },
            QStringLiteral("- greyscale") },
        { "pages the page lacks, in a file", QString(), range("6"),
            QStringLiteral("none of the pages chosen (6) is among them") },
    };
    ScriptedPrintDialog dialog;
    // All the file rows share this name. That works because none of them may create the file,
    // which is checked after each.
    const QString file = dir.filePath(QStringLiteral("refused.pdf"));
    for (const RefusedCase& t : cases) {
        dialog.choose = [&](QPrinter& p) {
            if (t.printer.isEmpty()) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(file);
            } else {
                p.setPrinterName(t.printer);
            }
            t.choose(p);
        };
        // A row for a file has no queue of its own, so the two-sided queue is watched instead, to
        // show that a refused file does not turn into a print job.
        const std::vector<CupsJob> before = testing_support::JobsOn(t.printer.isEmpty() ? TwoSided : t.printer);
        try {
            Print();
            // Reached only when Print did not throw, that is, when choices that cannot be applied
            // were accepted.
            ADD_FAILURE() << t.what << ": printed";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 482) << t.what;
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Printer error: "))) << t.what;
            // Looks for the text inside the description, because the error puts its own words in
            // front and some rows give just a part.
            EXPECT_TRUE(e.Description().contains(t.said)) << t.what << ": " << e.Description().toStdString();
        }
        // Checked after the error: a job sent before the refusal would still have printed
        // something.
        EXPECT_TRUE(testing_support::NewJobs(t.printer.isEmpty() ? TwoSided : t.printer, before).empty()) << t.what;
        EXPECT_FALSE(QFile::exists(file)) << t.what;
    }
}

TEST_F(PrintCommand, AFileHoldsThePagesChosen)
{
    ScriptedPrintDialog dialog;
    const QString file = dir.filePath(QStringLiteral("chosen.pdf"));
    dialog.choose = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        p.setPrintRange(QPrinter::PageRange);
        p.setPageRanges(QPageRanges::fromString(QStringLiteral("1,3-4")));
    };
    // There is no job to wait for here: the file has to be complete when the command returns,
    // since it is read on the next line.
    Print();
    EXPECT_EQ(testing_support::PdfPageTexts(file), Pages({ 1, 3, 4 }));
}

// The real dialog, offscreen, with the scripted user acting in it.
class RealPrintDialog : public PrintCommand {
protected:
    // Finds the dialog among the application's windows, as the command that opens it hands out no
    // pointer. It must be visible, so a dialog already closed but not yet deleted does not count;
    // with none open the result is null.
    static QPrintDialog* Shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // Looks a widget up by the object name it has inside Qt's own dialog. These names are not
    // public API, so a change of Qt can make the lookup fail, and the message then says which name
    // is missing.
    template <class T> static T* Child(QWidget* dialog, const char* name)
    {
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // An empty name stands for printing to a PDF file, which is the last entry of the list. Other
    // names are looked up by text, and one that is not there gives -1 and fails. Selecting the
    // entry makes the dialog load what that printer offers.
    static void ChoosePrinter(QWidget* dialog, const QString& name)
    {
        auto* printers = Child<QComboBox>(dialog, "printers");
        const int i = name.isEmpty() ? printers->count() - 1 : printers->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        printers->setCurrentIndex(i);
    }
    static void PressPrint(QWidget* dialog)
    {
        // A box of Qt's own would wait for an answer: it is a failure, and is closed.
        QTimer guard;
        // The click below does not return while a modal box is open, but that box runs an event
        // loop of its own, in which this timer still fires. It looks every 50 ms and stops when
        // the function returns.
        guard.setInterval(50);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "Qt asked: " << box->text().toStdString();
                box->reject();
            }
        });
        guard.start();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // Runs the user's part once the dialog is shown, then File, Print's command returns.
    void WithDialog(const std::function<void(QPrintDialog&)>& user)
    {
        // Print blocks for as long as the dialog is open, so the user's part is queued first and
        // runs from the dialog's own event loop. The locals it refers to stay alive meanwhile, as
        // this function is still waiting in Print. The flag shows afterwards that the user's part
        // was reached; without it, a dialog that never opened would pass unnoticed.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            testing_support::RunScripted([&] {
                QPrintDialog* d = nullptr;
                // The queued call can run before the dialog is on screen, so it waits up to 10
                // seconds. The user's part therefore gets a visible dialog, never a null one.
                ASSERT_TRUE(testing_support::WaitFor([&] { return (d = Shown()) != nullptr; }, 10000));
                ran = true;
                user(*d);
            });
        });
        Print();
        EXPECT_TRUE(ran);
        EXPECT_EQ(Shown(), nullptr) << "the dialog is closed";
    }
    // A null presenter leaves the prompt to the real dialog, which Shown then finds among the
    // windows.
    const ui::ScopedPrintDialogPresenter real { nullptr };
    // Records the message boxes the program shows, so that a test can read their text and see that
    // none came unasked.
    testing_support::ScriptedMsgBox boxes;
};

TEST_F(RealPrintDialog, OffersBothSidesAndColourOnlyWhereTheDestinationHasThem)
{
    struct Offer {
        QString printer; // empty: a PDF file
        bool sides, colourChoice;
    };
    // The order matters: the two-sided queue comes after three without sides and before the file,
    // so the buttons have to be switched on and then off again. The colour choice is expected for
    // the file alone.
    const std::vector<Offer> offers
        = { { QStringLiteral("Glyphary_PDF"), false, false }, { QStringLiteral("Raw_Queue"), false, false },
              { QStringLiteral("Text_File"), false, false }, { TwoSided, true, false }, { QString(), false, true } };
    // The same dialog stays open for all destinations, as it does for a user who tries one printer
    // after another.
    WithDialog([&](QPrintDialog& d) {
        for (const Offer& o : offers) {
            ChoosePrinter(&d, o.printer);
            const std::string row = o.printer.isEmpty() ? "a PDF file" : o.printer.toStdString();
            EXPECT_TRUE(Child<QAbstractButton>(&d, "noDuplex")->isEnabled()) << row;
            EXPECT_EQ(Child<QAbstractButton>(&d, "duplexLong")->isEnabled(), o.sides) << row;
            EXPECT_EQ(Child<QAbstractButton>(&d, "duplexShort")->isEnabled(), o.sides) << row;
            // A queue's colour choice is its own option, under Properties.
            EXPECT_EQ(!Child<QWidget>(&d, "colorMode")->isHidden(), o.colourChoice) << row;
        }
        // Closes the dialog without printing. WithDialog is waiting in Print and could not return
        // otherwise.
        d.reject();
    });
}

struct DialogCase {
    const char* what;
    std::function<void(QPrintDialog&)> choose;
    std::map<QString, QString> attributes;
    QStringList printed;
};

// Each row opens the dialog anew, works its widgets as a user would, and checks the job's
// attributes and the printed pages as the scripted test above does.
TEST_F(RealPrintDialog, WhatTheUserChoseIsWhatThePrinterDoes)
{
    const auto set = [](QPrintDialog& d, const char* name, int value) { Child<QSpinBox>(&d, name)->setValue(value); };
    const auto click = [](QPrintDialog& d, const char* name) { Child<QAbstractButton>(&d, name)->click(); };
    const std::vector<DialogCase> cases = {
        { "uncollated copies of the pages typed in",
            [&](QPrintDialog& d) {
                set(d, "copies", 2);
                // A click toggles the box, so it is clicked only when it is on; its state on
                // opening is not taken for granted.
                if (Child<QAbstractButton>(&d, "collate")->isChecked())
                    click(d, "collate");
                click(d, "pagesRadioButton");
                Child<QLineEdit>(&d, "pagesLineEdit")->setText(QStringLiteral("2,4"));
            },
            { { QStringLiteral("copies"), QStringLiteral("2") },
                { QStringLiteral("multiple-document-handling"),
                    QStringLiteral("separate-documents-uncollated-copies") },
                { QStringLiteral("page-ranges"), QString() } },
            Pages({ 2, 2, 4, 4 }) },
        { "the odd pages of a range that starts on an even page",
            [&](QPrintDialog& d) {
                // Of pages 2 to 5 the odd ones are 3 and 5. A filter that counted from the start
                // of the range would print 2 and 4 instead, which is why the range starts on an
                // even page. No page-set may reach the server, since the pages have already been
                // picked.
                click(d, "printRange");
                set(d, "to", 5);
                set(d, "from", 2);
                // From this line on the name hides the spin box helper, so the helper's calls have
                // to come before it.
                auto* set = Child<QComboBox>(&d, "pageSetCombo");
                set->setCurrentIndex(set->findText(QStringLiteral("Odd Pages")));
            },
            { { QStringLiteral("page-set"), QString() } }, Pages({ 3, 5 }) },
        { "short edge, in reverse order",
            [&](QPrintDialog& d) {
                // Five pages on both sides need three sheets, that is six sides, so one side stays
                // empty; in reverse order it comes first.
                click(d, "duplexShort");
                click(d, "reverse");
            },
            { { QStringLiteral("sides"), QStringLiteral("two-sided-short-edge") },
                { QStringLiteral("page-delivery"), QStringLiteral("reverse-order") } },
            // Five pages, last first on both sides of three sheets: the first back is blank.
            QStringList { QString() } + Pages({ 5, 4, 3, 2, 1 }) },
        { "greyscale, the queue's own option",
            [&](QPrintDialog& d) {
                // The click on Properties opens a second modal dialog and returns only when that
                // closes, so the part that answers it has to be queued before the click.
                QTimer::singleShot(0, [&] {
                    testing_support::RunScripted([&] {
                        QDialog* properties = nullptr;
                        ASSERT_TRUE(testing_support::WaitFor(
                            [&] {
                                // Until the properties open, the active modal window is the print
                                // dialog itself, so that one has to be ruled out.
                                return (properties = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                    && properties != &d;
                            },
                            10000));
                        bool found = false;
                        // The colour option is known by one of its choices, not by a widget name,
                        // so every combo box is searched for that text.
                        for (QComboBox* c : properties->findChildren<QComboBox*>())
                            if (const int i = c->findText(QStringLiteral("Greyscale")); i >= 0) {
                                c->setCurrentIndex(i);
                                found = true;
                            }
                        EXPECT_TRUE(found) << "the queue's colour option";
                        // Accepting the properties closes them, which lets the click that opened
                        // them return and the row go on to press Print.
                        properties->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                    });
                });
                click(d, "properties");
            },
            { { QStringLiteral("print-color-mode"), QStringLiteral("monochrome") },
                { QStringLiteral("ColorModel"), QStringLiteral("Gray") } },
            FivePages },
    };
    for (const DialogCase& t : cases) {
        QFile::remove(QueueOutput());
        const std::vector<CupsJob> before = testing_support::JobsOn(TwoSided);
        WithDialog([&](QPrintDialog& d) {
            // The printer is chosen before the row's own part, as the dialog offers sides and
            // properties according to the printer selected.
            ChoosePrinter(&d, TwoSided);
            t.choose(d);
            PressPrint(&d);
        });
        // No refusal may have been shown: these are choices the queue can apply.
        EXPECT_TRUE(boxes.shown.empty()) << t.what;
        const std::vector<CupsJob> jobs = testing_support::NewJobs(TwoSided, before);
        // Goes on to the next row rather than read a job that is not there, so one failing row
        // does not hide the others.
        if (jobs.size() != 1) {
            ADD_FAILURE() << t.what << ": " << jobs.size() << " jobs";
            continue;
        }
        EXPECT_TRUE(testing_support::WaitForJob(jobs[0].id)) << t.what;
        const CupsJob job = testing_support::JobsOn(TwoSided).back();
        for (const auto& [name, value] : t.attributes)
            EXPECT_EQ(job.Attribute(name), value) << t.what << ": " << name.toStdString();
        EXPECT_EQ(testing_support::PdfPageTexts(QueueOutput()), t.printed) << t.what;
    }
}

// Takes one dialog through three presses of Print: refused for the copies, refused for the pages,
// then accepted. With the real dialog a refusal is a message box over it, not an error thrown by
// the command.
TEST_F(RealPrintDialog, WhatCannotBeAppliedIsSaidAndTheDialogStaysOpenToChangeIt)
{
    const QString file = dir.filePath(QStringLiteral("changed.pdf"));
    WithDialog([&](QPrintDialog& d) {
        ChoosePrinter(&d, QString());
        Child<QLineEdit>(&d, "filename")->setText(file);
        Child<QSpinBox>(&d, "copies")->setValue(2);
        PressPrint(&d);
        // Fatal on a wrong count, because the lines below read the first box.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].prompt,
            QStringLiteral("A PDF file cannot apply these choices:\r\n- more than one copy\r\n"
                           "Change them, or choose another printer."));
        EXPECT_EQ(boxes.shown[0].style, 48);
        EXPECT_EQ(boxes.shown[0].title, d.windowTitle());
        EXPECT_TRUE(d.isVisible()) << "the dialog waits for the user to change the choice";
        EXPECT_TRUE(d.isEnabled());
        // The refusal has to come before anything is written, so no file may exist yet.
        EXPECT_FALSE(QFile::exists(file));

        // One copy removes the first obstacle, so the next press gets as far as the pages. The
        // range 7 to 9 lies wholly past the five pages and is refused.
        Child<QSpinBox>(&d, "copies")->setValue(1);
        Child<QAbstractButton>(&d, "printRange")->click();
        Child<QSpinBox>(&d, "to")->setValue(9);
        Child<QSpinBox>(&d, "from")->setValue(7);
        PressPrint(&d);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].prompt,
            QStringLiteral("The page to print has 5 pages; none of the pages chosen (7-9) is among them."));
        EXPECT_TRUE(d.isVisible());

        // The range is now 5 to 9. Part of it exists, so it is cut to page 5 and printed instead
        // of refused.
        Child<QSpinBox>(&d, "from")->setValue(5);
        PressPrint(&d);
    });
    // Still two: the third press raised no box, and WithDialog has already checked that the dialog
    // closed.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(testing_support::PdfPageTexts(file), Pages({ 5 }));
}

} // namespace
