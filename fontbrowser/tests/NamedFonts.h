#pragma once
// Font files made at run time with the names a test gives their families (fonts/make_named_fonts.py),
// and put on the tests' screen for as long as the test wants them. The including test target defines
// GLYPHARY_PYTHON and NAMED_FONTS_SCRIPT.
#include "gdi/Gdi.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// Writes each file with its family name; the maker's complaint, empty when every file was made.
inline QString MakeNamedFonts(const QStringList& files, const QStringList& families)
{
    QStringList args { QStringLiteral(NAMED_FONTS_SCRIPT) };
    for (qsizetype i = 0; i < files.size() && i < families.size(); ++i)
        args << files[i] << families[i];
    QProcess make;
    make.start(QStringLiteral(GLYPHARY_PYTHON), args);
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        return QString::fromLocal8Bit(make.readAllStandardError()) + QStringLiteral(" (the font maker failed)");
    return {};
}

// Adds the files to the screen, each as one face.
inline void AddScreenFonts(const QStringList& files)
{
    for (const QString& file : files)
        ASSERT_EQ(gdi::AddFontResourceA(QFile::encodeName(file).constData()), 1) << file.toStdString();
    gdi::ScreenFontsChanged();
}

inline void RemoveScreenFonts(const QStringList& files)
{
    for (const QString& file : files)
        gdi::RemoveFontResourceA(QFile::encodeName(file).constData());
    gdi::ScreenFontsChanged();
}
