<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>frmAbout</name>
    <message>
        <source>Glyphary icon</source>
        <translation>Glyphary-Symbol</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version : %1.%2 (Build %3)</source>
        <translation>Version: %1.%2 (Build %3)</translation>
    </message>
    <message>
        <source>Failed to request URL.</source>
        <translation>Die Adresse konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>frmCharacters</name>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Find characters</source>
        <translation>Zeichen suchen</translation>
    </message>
    <message>
        <source>Name, code point (U+20AC) or character</source>
        <translation>Name, Codepunkt (U+20AC) oder Zeichen</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Einzelheiten</translation>
    </message>
    <message>
        <source>Characters - %1</source>
        <translation>Zeichen - %1</translation>
    </message>
    <message>
        <source>This face has no characters that can be read.</source>
        <translation>Diese Schriftart enthält keine lesbaren Zeichen.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln characters</source>
        <translation>
            <numerusform>%Ln Zeichen</numerusform>
            <numerusform>%Ln Zeichen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln characters</source>
        <translation>
            <numerusform>%1 von %Ln Zeichen</numerusform>
            <numerusform>%1 von %Ln Zeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Kritischer Fehler beim Aktualisieren der Anzeige.</translation>
    </message>
</context>
<context>
    <name>frmLog</name>
    <message>
        <source>SET AT RUN TIME</source>
        <translation>WIRD ZUR LAUFZEIT GESETZT</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installieren</translation>
    </message>
    <message>
        <source>Install this font for your own use</source>
        <translation>Diese Schriftart für Ihre eigene Verwendung installieren</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Kritischer Fehler beim Aktualisieren der Anzeige.</translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>Program Options</source>
        <translation>Programmoptionen</translation>
    </message>
    <message>
        <source> Custom Display Text </source>
        <translation> Eigener Anzeigetext </translation>
    </message>
    <message>
        <source>Enter text that you want displayed in the font display area.</source>
        <translation>Geben Sie den Text ein, der im Anzeigebereich der Schriftart erscheinen soll.</translation>
    </message>
    <message>
        <source>Custom Display Text</source>
        <translation>Eigener Anzeigetext</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Critical error, unable to save the options.</source>
        <translation>Kritischer Fehler, die Optionen können nicht gespeichert werden.</translation>
    </message>
</context>
</TS>
