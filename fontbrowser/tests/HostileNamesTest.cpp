// Faces whose family names are markup, and pages whose markup asks for the network: the names show
// as written and add nothing to the page, and no page reaches a loopback server.
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "NamedFonts.h"
#include "PageProbe.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "frmLog.h"
#include "gdi/Gdi.h"
#include "modBrowser.h"
#include "runtime/Forms.h"
#include "ui/CommonDialog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <optional>

namespace {

// Runs a script in the page behind the browser control and hands back its value; the helpers below
// that read the page go through it.
QVariant Eval(ui::WebBrowser& web, const QString& js)
{
    return testing_support::Eval(web.View()->page(), js);
}

// Asked before ExpectNoRequest where a page holds pictures, since a picture still pending could
// reach the server after the record was read.
bool ImagesSettled(ui::WebBrowser& web)
{
    return testing_support::ImagesSettled(web.View()->page());
}

// The tags of the body's elements that are not ours (the blocks the page shows it in are, and the
// pictures of the samples the program draws: its own data, with a class, a style and a text and
// nothing else); a page of several faces has their headings and rules besides.
QString ForeignElements(ui::WebBrowser& web, const QString& ours = QStringLiteral("'P','FONT','U','BR'"))
{
    // A picture counts as ours only with exactly class, src, style and alt and inline PNG data.
    // One made by a name, such as <img src=...>, has a single attribute, stays in the list and
    // gives "IMG". An empty result means nothing foreign; callers wait for the page's text first,
    // because a page not yet filled gives an empty result too.
    return Eval(web,
        QStringLiteral("Array.from(document.body.querySelectorAll('*')).filter(function(e){"
                       "return !e.matches('body>glyphx-block')&&!(e.tagName==='IMG'&&e.attributes.length===4"
                       "&&e.getAttribute('class')==='glyphx-drawn'"
                       "&&e.getAttribute('src').indexOf('data:image/png;base64,')===0&&e.hasAttribute('style')"
                       "&&e.hasAttribute('alt'));}).map(function(e){return e.tagName;})"
                       ".filter(function(t){return [%1].indexOf(t) < 0;}).join(',')")
            .arg(ours))
        .toString();
}

// Each font element's face, and whether it has nothing but its face and size.
QStringList Faces(ui::WebBrowser& web)
{
    // The list travels as JSON, so quotes and commas in a face survive. A font with face, size and
    // color gives "(attributes: 3)" instead of its face, which makes a name that broke out of its
    // attribute fail the comparison with the expected faces.
    QStringList faces;
    const QJsonArray list = QJsonDocument::fromJson(
        Eval(web,
            QStringLiteral("JSON.stringify(Array.from(document.querySelectorAll('font')).map(function(f){"
                           "return f.attributes.length === 2 && f.hasAttribute('size') ? f.getAttribute('face') : "
                           "'(attributes: ' + f.attributes.length + ')';}))"))
            .toString()
            .toUtf8())
                                .array();
    for (const auto& v : list)
        faces << v.toString();
    return faces;
}

// textContent leaves comments and tags out, so a name parsed as markup would be missing its tag
// here, while an escaped one reads exactly as written.
QString BodyText(ui::WebBrowser& web)
{
    return Eval(web, QStringLiteral("document.body.textContent")).toString();
}

// Answers the open-file dialog with one file.
class ChosenFile final : public ui::FileDialogPresenter {
public:
    explicit ChosenFile(QString file)
        : m_file(std::move(file))
    {
    }
    std::optional<QString> ShowOpen(const ui::CommonDialog&) override { return m_file; }

private:
    QString m_file;
    // Declared after m_file, so it receives this object when the answer is already in place, and
    // is destroyed before the answer is.
    ui::ScopedFileDialogPresenter m_install { this };
};

// Fixture with eight hostile families on the screen, a ninth in a file that is only previewed, and
// a server whose record must stay empty. Tests call Start only after SetUp, so the fonts are there
// when the program starts.
class HostileNames : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The first four would each fetch a path of their own, so a recorded request tells which
        // name caused it. The others would damage the page without fetching: an unclosed comment,
        // an open style element, a quote that ends an attribute, and entities that would be
        // decoded.
        names = {
            QStringLiteral("Evil<img src=%1>").arg(server.Url(QStringLiteral("/img"))),
            QStringLiteral("Frame<iframe src=%1></iframe>").arg(server.Url(QStringLiteral("/frame"))),
            QStringLiteral("Sheet<link rel=stylesheet href=%1>").arg(server.Url(QStringLiteral("/css"))),
            QStringLiteral("Move<meta http-equiv=\"refresh\" content=\"0;url=%1\">")
                .arg(server.Url(QStringLiteral("/meta"))),
            QStringLiteral("Hide<!--"),
            QStringLiteral("Blank<style>"),
            QStringLiteral("Quote\" size=\"7\" color=\"red"),
            QStringLiteral("Amp &amp; 'single' & <b>"),
        };
        ASSERT_TRUE(fonts.isValid());
        // Files and names are matched by position: named0.ttf carries names[0].
        for (int i = 0; i < names.size(); ++i)
            files << fonts.filePath(QStringLiteral("named%1.ttf").arg(i));
        // The preview's file is made beside them, not added.
        const QString failed = MakeNamedFonts(files + QStringList { previewFile }, names + QStringList { previewName });
        // The result is the failure's text, empty on success.
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_FATAL_FAILURE(AddScreenFonts(files));
    }
    void TearDown() override
    {
        // GoogleTest calls this after a failed SetUp too, so files may list fonts that were never
        // added. The server stops last and still listens while the rest is taken down.
        MainWindowTest::TearDown();
        RemoveScreenFonts(files);
        server.Stop();
    }
    void ExpectNoRequest()
    {
        // One non-fatal failure per request, so every target is listed. It proves something only
        // once the page has been shown, hence its place after the other checks.
        for (const auto& r : server.Requests())
            ADD_FAILURE() << "fetched " << r.target.constData();
    }
    void Show(frmMain& f, const QString& key)
    {
        // A node's key is its device followed by its face, as in "Screen FontsGlyphary Sans"; the
        // device alone is the key of the parent node. The page may fill after CreateDisplay
        // returns, so callers wait for its content.
        ui::Node& node = f.tvFontTree->Nodes(key);
        f.tvFontTree->SetSelectedItem(node);
        f.CreateDisplay(f.tvFontTree->SelectedItem().Index());
        ASSERT_TRUE(boxes->shown.empty());
    }

    // The server and the folder must stay declared before previewName and previewFile, whose
    // initialisers use them; members are initialised in order of declaration.
    testing_http::TestHttpServer server;
    QTemporaryDir fonts;
    QStringList names, files; // installed for the whole test
    // Not installed; a collection is previewed without a temporary resource in the program's folder,
    // which the other tests of the program look at.
    const QString previewName = QStringLiteral("Preview<img src=%1><!--").arg(server.Url(QStringLiteral("/preview")));
    const QString previewFile = fonts.filePath(QStringLiteral("preview.ttc"));
};

TEST_F(HostileNames, EachFaceShowsAsWrittenInTheTreeAndOnItsPage)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts") + name).Text(), name);
        Show(*f, QStringLiteral("Screen Fonts") + name);
        // The digits belong to the sample text, so their arrival shows that the page has content
        // to check.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return BodyText(*f->webDisplay).contains(QStringLiteral("0123456789")); }, 20000));
        const QString text = BodyText(*f->webDisplay);
        for (int points : { 8, 10, 12, 14, 18, 24, 36 })
            EXPECT_TRUE(text.contains(name + QStringLiteral(" - Point Size = ") + QString::number(points))) << points;
        EXPECT_EQ(ForeignElements(*f->webDisplay), QString());
        // Seven sizes with two font elements each, a label in Arial and a sample in the face
        // itself, give 14 entries in page order.
        QStringList expected;
        for (int n = 0; n < 7; ++n)
            expected << QStringLiteral("Arial") << CssFamily(name); // each quoted, as none is a plain name
        EXPECT_EQ(Faces(*f->webDisplay), expected);
        // A refresh taken from the "Move" name would have left about:blank for the server's /meta.
        EXPECT_EQ(f->webDisplay->LocationURL(), QStringLiteral("about:blank"));
    }
    ExpectNoRequest();
}

TEST_F(HostileNames, TheDevicePageShowsEveryFaceAfterThem)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    Show(*f, QStringLiteral("Screen Fonts"));
    ui::Node& device = f->tvFontTree->Nodes(QStringLiteral("Screen Fonts"));
    QStringList all;
    // The loop ends by comparing addresses with the last sibling, after adding that node. It needs
    // at least one child, which the installed fonts provide.
    for (ui::Node* child = &device.Child();; child = &child->Next()) {
        all << child->Text();
        if (child == &child->LastSibling())
            break;
    }
    // Ours among the screen's faces, whichever fonts the screen has besides.
    for (const QString& name : names)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Glyphary Sans")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return BodyText(*f->webDisplay).contains(QStringLiteral("0123456789")); }, 20000));
    const QString text = BodyText(*f->webDisplay);
    // A face has either its samples or the device-specific notice directly after its name.
    for (const QString& face : all)
        EXPECT_TRUE(text.contains(face + QStringLiteral(" - Point Size = 12"))
            || text.contains(face + QStringLiteral("This is a device specific font")))
            << face.toStdString();
    // One paragraph for each face: an unclosed comment or style in one name would swallow the
    // faces after it and lower the count.
    EXPECT_EQ(Eval(*f->webDisplay, QStringLiteral("document.body.querySelectorAll('p').length")).toInt(), all.size());
    EXPECT_EQ(ForeignElements(*f->webDisplay), QString());
    ExpectNoRequest();
}

TEST_F(HostileNames, FacesSideBySideAreHeadedByTheirNamesAndDevicesAsWritten)
{
    // The device's name is markup as well, since it appears in the headings.
    const QString printer = QStringLiteral("Lp<img src=%1>").arg(server.Url(QStringLiteral("/printer")));
    gdi::DeviceSeam seam;
    seam.printers = [&] { return std::optional(std::vector<QString> { printer }); };
    // Only this printer has families, and its one face is also on the screen, so the same name
    // must appear under two devices.
    seam.families = [&](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
        if (d != printer)
            return std::nullopt;
        return std::vector<gdi::FamilyReport> { { names[0], gdi::TRUETYPE_FONTTYPE } };
    };
    // Set before Start, so the tree is built with the printer in it.
    gdi::SetDeviceSeam(&seam);
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    std::vector<ui::Node*> faces;
    QStringList headings;
    for (const QString& name : names) {
        faces.push_back(&f->tvFontTree->Nodes(QStringLiteral("Screen Fonts") + name));
        headings << name + QStringLiteral(" (Screen Fonts)");
    }
    // In tree order: the screen's faces by name, then the printer's.
    std::sort(faces.begin(), faces.end(), [](const ui::Node* a, const ui::Node* b) { return a->Text() < b->Text(); });
    // Sorting names and headings separately gives the same order because no name is the beginning
    // of another. The printer's face is appended after both sorts to keep it last.
    std::sort(headings.begin(), headings.end());
    faces.push_back(&f->tvFontTree->Nodes(printer + names[0]));
    headings << names[0] + QStringLiteral(" (") + printer + QLatin1Char(')');
    f->tvFontTree->SetSelectedItem(*faces.front());
    f->tvFontTree->SelectNodes(faces);
    f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
    ASSERT_TRUE(boxes->shown.empty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return BodyText(*f->webDisplay).contains(names.last() + QStringLiteral(" - Point Size = 36")); }, 20000));
    // No name holds a line break, so joining and splitting on one returns the headings intact.
    // Nine are expected: eight for the screen and one for the printer.
    const QStringList shown = Eval(*f->webDisplay,
        QStringLiteral("Array.from(document.querySelectorAll('h2')).map(function(h){return h.textContent;})"
                       ".join('\\n')"))
                                  .toString()
                                  .split(QLatin1Char('\n'));
    EXPECT_EQ(shown, headings);
    EXPECT_EQ(ForeignElements(*f->webDisplay, QStringLiteral("'P','FONT','U','BR','H2','HR'")), QString());
    EXPECT_EQ(f->webDisplay->LocationURL(), QStringLiteral("about:blank"));
    ExpectNoRequest();
    // The seam and its lambdas refer to locals of this test, so the form is unloaded first and the
    // pointer cleared before they go out of scope.
    f->Unload();
    gdi::SetDeviceSeam(nullptr);
}

TEST_F(HostileNames, AFontFilePreviewShowsItsNameAsWritten)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ChosenFile chosen(previewFile);
    // Set inside the callback and checked at the end; otherwise a preview that never opened would
    // pass with none of its checks run.
    bool looked = false;
    auto watch = std::make_shared<bool>(true);
    WhenLogShown(
        watch,
        [&](frmLog& log) {
            looked = true;
            ui::WebBrowser& web = *log.webResults;
            ASSERT_TRUE(QTest::qWaitFor([&] { return BodyText(web).contains(QStringLiteral("0123456789")); }, 20000));
            // Headed by its family and style, as the file names them.
            EXPECT_TRUE(BodyText(web).contains(previewName + QStringLiteral(" Regular - Point Size = 36")));
            // The name ends in an opened comment, which as markup would hide the text after it;
            // all seven paragraphs must still be there.
            EXPECT_EQ(Eval(web, QStringLiteral("document.body.querySelectorAll('p').length")).toInt(), 7);
            EXPECT_EQ(ForeignElements(web), QString());
        },
        true);
    f->mnuFileTest->Action()->trigger();
    *watch = false;
    EXPECT_TRUE(looked);
    EXPECT_TRUE(boxes->shown.empty());
    ExpectNoRequest();
}

// The user's own sentence stays markup, and still fetches nothing and moves nothing.
TEST_F(HostileNames, CustomTextMarkupReachesNoServer)
{
    Store("Settings", "CustomText",
        QStringLiteral("Mine <img src=%1><link rel=stylesheet href=%2>"
                       "<meta http-equiv=\"refresh\" content=\"0;url=%3\"> end")
            .arg(server.Url(QStringLiteral("/y")), server.Url(QStringLiteral("/sheet")),
                server.Url(QStringLiteral("/z"))));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    // A face with a plain name, so the only markup under test is the stored sentence.
    Show(*f, QStringLiteral("Screen FontsGlyphary Sans"));
    ASSERT_TRUE(ImagesSettled(*f->webDisplay));
    // The sentence is repeated in the seven samples, with one picture in each.
    EXPECT_EQ(Eval(*f->webDisplay, QStringLiteral("document.body.querySelectorAll('img').length")).toInt(), 7)
        << "the markup took effect";
    // Two spaces: one stood before the first tag and one after the last, and the tags between them
    // leave no text.
    EXPECT_TRUE(BodyText(*f->webDisplay).contains(QStringLiteral("Mine  end")));
    // Asked both of the page's own script and of the control, so a move seen by just one of them
    // fails too.
    EXPECT_EQ(Eval(*f->webDisplay, QStringLiteral("location.href")).toString(), QStringLiteral("about:blank"));
    EXPECT_EQ(f->webDisplay->LocationURL(), QStringLiteral("about:blank"));
    ExpectNoRequest();
}

TEST_F(HostileNames, TheLogWindowReachesNoServer)
{
    const QString html
        = QStringLiteral("<p>log <img src=%1><link rel=stylesheet href=%2>"
                         "<iframe src=%3></iframe><meta http-equiv=\"refresh\" content=\"0;url=%4\"></p>")
              .arg(server.Url(QStringLiteral("/y")), server.Url(QStringLiteral("/sheet")),
                  server.Url(QStringLiteral("/frame")), server.Url(QStringLiteral("/z")));
    auto log = std::make_unique<frmLog>();
    log->Load();
    log->DisplayHTML(html);
    bool looked = false;
    // The modal Show below blocks, so the checks are queued first and run from its event loop.
    // Unload at their end closes the window and lets Show return; without it the test would hang.
    QTimer::singleShot(0, [&] {
        looked = true;
        EXPECT_TRUE(ImagesSettled(*log->webResults));
        EXPECT_TRUE(BodyText(*log->webResults).startsWith(QStringLiteral("log")));
        EXPECT_EQ(log->webResults->LocationURL(), QStringLiteral("about:blank"));
        log->Unload();
    });
    log->Show(ui::vbModal);
    EXPECT_TRUE(looked);
    ExpectNoRequest();
}

} // namespace
