// A face's page shows only the face's own glyphs: a face without the letters of the usual lines
// gets a line it draws itself in every block, and what it lacks shows as boxes, never in another
// face under its heading. The faces are the fixture maker's (fonts/make_own_glyph_fonts.py), whose
// letters are 0.7 em wide, punctuation 0.5 em and a space 0.3 em.
#include "OwnGlyphs.h"
#include "FontFilePage.h"
#include "MainWindowFixture.h"
#include "NamedFonts.h"
#include "PageProbe.h"
#include "gdi/Gdi.h"
#include "modBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWebEngineView>

#include <cmath>
#include <functional>

namespace {

QString Fixture(const char* file)
{
    return qEnvironmentVariable("GLYPHARY_TEST_FONTS") + QStringLiteral("/ownglyphs/") + QString::fromUtf8(file);
}

bool Punctuation(char32_t c)
{
    return c < 0x80 && c > 0x20 && !QChar::isLetterOrNumber(c);
}

// The width the fixture maker gives a character, in em.
double Advance(char32_t c)
{
    return c == U' ' ? 0.3 : Punctuation(c) ? 0.5 : 0.7;
}

struct Face {
    const char* file;
    const char* family;
    const char16_t* ownLine; // as it must be; nullptr: any run of the face's own characters
    std::function<bool(char32_t)> has;
};

const Face Faces[] = {
    { "GlypharyGreek.ttf", "Glyphary Greek", u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.",
        [](char32_t c) { return (c >= 0x370 && c < 0x400) || c == U'.' || c == U',' || c == U' '; } },
    { "GlypharyLisu.ttf", "Glyphary Lisu", nullptr,
        [](char32_t c) { return (c >= 0xA4D0 && c < 0xA500) || c == 0x2605 || c == 0x2606; } },
    { "GlypharyMarks.ttf", "Glyphary <i>Marks</i> & \"Co\"", nullptr, [](char32_t c) { return Punctuation(c); } },
    { "GlypharyWide.ttf", "Glyphary Wide", nullptr,
        [](char32_t c) { return (c >= 0x4E00 && c < 0xA000) || (c >= 0x20000 && c < 0x2A6E0); } },
};

// One sample block as the page lays it out: its face attribute, its font size, its first line
// and that line's width, the width of its first space, and the width of its capital letters.
struct Block {
    QString face;
    double size = 0;
    QString first;
    double firstWidth = 0, spaceWidth = -1, capitalsWidth = -1;
    int elements = 0; // inside the sample, but its line breaks
};

const QString BlocksScript = QStringLiteral(
    "document.querySelectorAll('font[size]').forEach(function(e){e.style.whiteSpace='nowrap';});"
    "JSON.stringify(Array.from(document.querySelectorAll('font[size]:not([face=Arial])')).map(function(e){"
    "function w(n,a,b){var r=document.createRange();r.setStart(n,a);r.setEnd(n,b);"
    "return r.getBoundingClientRect().width;}"
    "var t=Array.from(e.childNodes).filter(function(n){return n.nodeType===3;});"
    "var first=t[0],caps=t.find(function(n){return n.data==='ABCDEFGHIJKLMNOPQRSTUVWXYZ';});"
    "var sp=first.data.indexOf(' ');"
    "return {face:e.getAttribute('face'),size:parseFloat(getComputedStyle(e).fontSize),first:first.data,"
    "firstWidth:w(first,0,first.length),spaceWidth:sp<0?-1:w(first,sp,sp+1),capitalsWidth:caps?w(caps,0,26):-1,"
    "elements:e.querySelectorAll('*').length-e.querySelectorAll('br').length};}))");

// The blocks as a script of BlocksScript's kind measures them.
QList<Block> Measured(QWebEnginePage* page, const QString& script)
{
    QList<Block> blocks;
    const QJsonArray all = QJsonDocument::fromJson(testing_support::Eval(page, script).toString().toUtf8()).array();
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        blocks.push_back({ o[QStringLiteral("face")].toString(), o[QStringLiteral("size")].toDouble(),
            o[QStringLiteral("first")].toString(), o[QStringLiteral("firstWidth")].toDouble(),
            o[QStringLiteral("spaceWidth")].toDouble(), o[QStringLiteral("capitalsWidth")].toDouble(),
            o[QStringLiteral("elements")].toInt() });
    }
    return blocks;
}

// Waits for the page and its fonts (the fallback font is a data URL, loaded once a block uses it).
QList<Block> Blocks(QWebEnginePage* page)
{
    const bool ready = QTest::qWaitFor(
        [&] {
            return testing_support::Eval(page,
                QStringLiteral("document.body.textContent.indexOf('0123456789')>=0&&document.fonts.status==='loaded'"
                               "&&Array.from(document.fonts).every(function(f){return f.status==='loaded';})"))
                .toBool();
        },
        20000);
    EXPECT_TRUE(ready) << "no page";
    return Measured(page, BlocksScript);
}

// Hinting rounds each advance to a whole pixel, up or down.
void ExpectWidth(double width, const QList<double>& ems, double size, const char* what)
{
    double low = 0, high = 0;
    for (const double em : ems) {
        low += std::floor(em * size);
        high += std::ceil(em * size);
    }
    EXPECT_GE(width, low - 0.5) << what;
    EXPECT_LE(width, high + 0.5) << what;
}

// Every block of a lacking face (its lines unwrapped, so that a line's width is its text's): its
// own line first, drawn in the face (spaces too), and the capitals in boxes (the fallback font's
// 0.62 em), not in another face.
void ExpectOwnBlocks(const QList<Block>& blocks, const Face& face, int count)
{
    ASSERT_EQ(blocks.size(), count);
    const QString fallback
        = CssFamily(QString::fromUtf8(face.family)) + QStringLiteral(", ") + OwnGlyphs::FallbackFamily();
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.size);
        EXPECT_EQ(b.face, fallback);
        EXPECT_EQ(b.elements, 0) << "nothing from the font is markup";
        if (face.ownLine) {
            EXPECT_EQ(b.first, QString::fromUtf16(face.ownLine));
        } else {
            EXPECT_FALSE(b.first.isEmpty());
            for (const char32_t c : b.first.toUcs4())
                EXPECT_TRUE(face.has(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " is not the face's";
        }
        QList<double> ems;
        for (const char32_t c : b.first.toUcs4())
            ems << Advance(c);
        ExpectWidth(b.firstWidth, ems, b.size, "the own line is another face's");
        if (b.first.contains(u' '))
            ExpectWidth(b.spaceWidth, { 0.3 }, b.size, "the space is not the face's");
        ExpectWidth(b.capitalsWidth, QList<double>(26, 0.62), b.size, "the capitals are drawn in another face");
    }
}

class OwnGlyphsPage : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const Face& face : Faces)
            files << Fixture(face.file);
        ASSERT_NO_FATAL_FAILURE(AddScreenFonts(files));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        RemoveScreenFonts(files);
    }
    frmMain* Show(const QString& key)
    {
        frmMain* f = Start();
        if (!f || !f->tvFontTree->HasKey(key))
            return nullptr;
        f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(key));
        f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
        return f;
    }
    QStringList files;
};

TEST_F(OwnGlyphsPage, EachSizeOfALackingFaceShowsItsOwnLineAndBoxesForTheRest)
{
    for (const Face& face : Faces) {
        SCOPED_TRACE(face.family);
        frmMain* f = Show(QStringLiteral("Screen Fonts") + QString::fromUtf8(face.family));
        ASSERT_NE(f, nullptr) << "the tree lists the face";
        EXPECT_FALSE(PageOf(*f).contains(QStringLiteral("<style"))) << "the page is only its blocks";
        ExpectOwnBlocks(Blocks(f->webDisplay->View()->page()), face, 7);
        EXPECT_TRUE(boxes->shown.empty());
        f->Unload();
        modMain::ReleaseMainForm();
    }
}

TEST_F(OwnGlyphsPage, TheDevicePageGivesEachLackingFaceItsOwnLine)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Show(QStringLiteral("Screen Fonts"));
    ASSERT_NE(f, nullptr);
    const QString html = PageOf(*f); // before the measuring changes it
    QWebEnginePage* page = f->webDisplay->View()->page();
    Blocks(page);
    for (const Face& face : Faces) {
        SCOPED_TRACE(face.family);
        // The face's block, scrolled to so that it is laid out.
        const QString name = QString::fromUtf8(
            QJsonDocument(QJsonArray { QString::fromUtf8(face.family) }).toJson(QJsonDocument::Compact));
        const QVariant found = testing_support::Eval(page,
            QStringLiteral("(function(name){var p=Array.from(document.querySelectorAll('body>glyphx-block>p'))"
                           ".find(function(b){var u=b.querySelector('u');"
                           "return u&&u.textContent===name+' - Point Size = 12';});"
                           "if(!p)return false;p.scrollIntoView();"
                           "document.querySelectorAll('font[size]').forEach(function(e){e.removeAttribute('data-m');});"
                           "p.querySelector('font[size=\"3\"]').setAttribute('data-m','1');return true;})(")
                + name.mid(1).chopped(1) + QStringLiteral(")"));
        ASSERT_TRUE(found.toBool()) << "the face has no block";
        QString one = BlocksScript;
        one.replace(QStringLiteral("font[size]:not([face=Arial])"), QStringLiteral("font[data-m]"));
        ExpectOwnBlocks(Measured(page, one), face, 1);
    }
    // A face that draws its lines keeps its entry as it always was.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<font face=\"Glyphary Sans\" size=\"3\">ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz<br>"
        "0123456789</font>")))
        << html.mid(html.indexOf(QStringLiteral("Glyphary Sans - ")), 400).toStdString();
}

// The user's own text counts too: letters or symbols the face lacks show as boxes, without an own
// line, since the face has the usual ones; punctuation another face may still lend.
TEST_F(OwnGlyphsPage, TheUsersTextDecidesForAFaceWithTheUsualLetters)
{
    struct Case {
        const char* custom;
        bool lacking;
    };
    const Case cases[] = {
        { "Your own custom text here, See option menu.", false },
        { "Quick <b>brown</b> fox &amp; &lt;i&gt;", false },
        { "<i>\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1</i> &amp; fox", true }, // Greek in markup
        { "fox &#x2605;", true }, // a symbol written as a reference
        { "<span title=\"\xce\xa9\">fox</span>", false }, // an attribute shows nothing
        { nullptr, true },
    };
    const QString megabyte = QStringLiteral("<b>fox</b> \u03a9").repeated(80000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom ? c.custom : "a megabyte of markup");
        const QString custom = c.custom ? QString::fromUtf8(c.custom) : megabyte;
        Store("Settings", "CustomText", custom);
        const QString face = frmMain::FontSampleHTML(QStringLiteral("Glyphary Sans"), 3, true, false, false, false);
        const QString expected
            = QStringLiteral(
                "<p><font face=\"Arial\" size=\"2\"><u>Glyphary Sans - Point Size = 12, Bold</u></font><br><b><font "
                "face=\"Glyphary Sans%1\" size=\"3\">%2<br>ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz<br>"
                "0123456789</font></b></p>")
                  .arg(c.lacking ? QStringLiteral(", ") + OwnGlyphs::FallbackFamily() : QString(), custom);
        EXPECT_EQ(face, expected);
    }
}

// File, Test Font: the file's faces get the same blocks.
TEST_F(OwnGlyphsPage, TheFontFilePreviewShowsTheFacesOwnGlyphs)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const Face& greek = Faces[0];
    const std::vector<gdi::ResourceFace> faces = gdi::ResourceFaces(QFile::encodeName(Fixture(greek.file)).constData());
    ASSERT_EQ(faces.size(), 1u);
    f->webDisplay->Document().Body().SetInnerHTML(FontFilePage::HTML(faces));
    const QList<Block> blocks = Blocks(f->webDisplay->View()->page());
    ASSERT_EQ(blocks.size(), 7);
    // Drawn in the resource's own name, which the attribute names.
    const QString own = CssFamily(faces[0].drawnAs) + QStringLiteral(", ") + OwnGlyphs::FallbackFamily();
    for (const Block& b : blocks)
        EXPECT_EQ(b.face, own);
    QList<Block> renamed = blocks;
    for (Block& b : renamed)
        b.face = CssFamily(QString::fromUtf8(greek.family)) + QStringLiteral(", ") + OwnGlyphs::FallbackFamily();
    ExpectOwnBlocks(renamed, greek, 7);
}

} // namespace
