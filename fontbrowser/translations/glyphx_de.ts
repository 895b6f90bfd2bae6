<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: glyphx [OPTION] [FILE...]
Browse and preview the fonts of your screen and printers; each font FILE given is
previewed in turn, as File, Test Font does.

  -h, --help     show this help and exit
  -v, --version  show the program&apos;s name and version and exit
  --             end the options: every argument after it is a FILE

Qt&apos;s standard options are taken as well, among them -reverse, -style STYLE,
-platform NAME and -display DISPLAY.
</source>
        <translation>Aufruf: glyphx [OPTION] [DATEI...]
Zeigt die Schriftarten Ihres Bildschirms und Ihrer Drucker an; jede angegebene
Schriftdatei DATEI wird nacheinander in der Vorschau gezeigt, wie mit
„Datei, Schriftart testen“.

  -h, --help     diese Hilfe anzeigen und beenden
  -v, --version  Namen und Version des Programms anzeigen und beenden
  --             Ende der Optionen: jedes weitere Argument ist eine DATEI

Auch die Standardoptionen von Qt werden angenommen, darunter -reverse, -style STIL,
-platform NAME und -display ANZEIGE.
</translation>
    </message>
    <message>
        <source>glyphx: option %1 needs a value
</source>
        <translation>glyphx: Die Option %1 benötigt einen Wert
</translation>
    </message>
    <message>
        <source>glyphx: unknown option %1
</source>
        <translation>glyphx: Unbekannte Option %1
</translation>
    </message>
    <message>
        <source>glyphx (Orvane Glyphary) %1.%2.%3
</source>
        <translation>glyphx (Orvane Glyphary) %1.%2.%3
</translation>
    </message>
    <message>
        <source>glyphx: cannot open a display; this program needs a graphical session (set DISPLAY or WAYLAND_DISPLAY)
</source>
        <translation>glyphx: Es kann keine Anzeige geöffnet werden; dieses Programm benötigt eine grafische Sitzung (setzen Sie DISPLAY oder WAYLAND_DISPLAY)
</translation>
    </message>
</context>
<context>
    <name>FaceFactsPage</name>
    <message>
        <source>%1 pixels</source>
        <translation>%1 Pixel</translation>
    </message>
    <message>
        <source>face %1 of %2 in a collection</source>
        <translation>Schnitt %1 von %2 in einer Sammlung</translation>
    </message>
    <message>
        <source>No file of this face can be read.</source>
        <translation>Keine Datei dieser Schriftart ist lesbar.</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Vollständiger Name</translation>
    </message>
    <message>
        <source>PostScript name</source>
        <translation>PostScript-Name</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Gestalter</translation>
    </message>
    <message>
        <source>Designer&apos;s address</source>
        <translation>Webadresse des Gestalters</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Vendor&apos;s address</source>
        <translation>Webadresse des Herstellers</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Urheberrechtsvermerk</translation>
    </message>
    <message>
        <source>Trademark</source>
        <translation>Markenzeichen</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Licence address</source>
        <translation>Webadresse der Lizenz</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>%1 (%2): %3 to %4, default %5</source>
        <translation>%1 (%2): %3 bis %4, Standard %5</translation>
    </message>
    <message>
        <source>Variable axes</source>
        <translation>Variable Achsen</translation>
    </message>
    <message>
        <source>Named instances</source>
        <translation>Benannte Instanzen</translation>
    </message>
    <message>
        <source>Colour glyphs</source>
        <translation>Farbige Glyphen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Yes (%1)</source>
        <translation>Ja (%1)</translation>
    </message>
    <message>
        <source>Glyphs</source>
        <translation>Glyphen</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Languages (%1)</source>
        <translation>Sprachen (%1)</translation>
    </message>
    <message>
        <source>OpenType features</source>
        <translation>OpenType-Features</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>The printer %1 says nothing more of this font.</source>
        <translation>Der Drucker %1 gibt zu dieser Schriftart nichts weiter an.</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Character set</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>Built into the printer (ROM)</source>
        <translation>Im Drucker eingebaut (ROM)</translation>
    </message>
    <message>
        <source>On a disk in the printer</source>
        <translation>Auf einem Datenträger im Drucker</translation>
    </message>
    <message>
        <source>Where it is kept</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Styles (%1)</source>
        <translation>Schnitte (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%Ln characters)</source>
        <translation>
            <numerusform>Alles zeigen (%Ln Zeichen)</numerusform>
            <numerusform>Alles zeigen (%Ln Zeichen)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FontInstall</name>
    <message>
        <source>it is not a font file this program can read</source>
        <translation>es ist keine Schriftdatei, die dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket)</source>
        <translation>es ist keine reguläre Datei (sondern ein FIFO, ein Gerät oder ein Socket)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be installed: %2.</source>
        <translation>Die Datei „%1“ kann nicht installiert werden: %2.</translation>
    </message>
    <message>
        <source>The font file &quot;%1&quot; could not be installed in your font folder &quot;%2&quot;: %3.<byte value="xd"/>
<byte value="xd"/>
Nothing was changed.</source>
        <translation>Die Schriftdatei „%1“ konnte nicht in Ihrem Schriftartenordner „%2“ installiert werden: %3.<byte value="xd"/>
<byte value="xd"/>
Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; is already installed in your font folder as &quot;%2&quot;.<byte value="xd"/>
<byte value="xd"/>
Replace it with &quot;%3&quot;?</source>
        <translation>Die Schriftart „%1“ ist in Ihrem Schriftartenordner bereits als „%2“ installiert.<byte value="xd"/>
<byte value="xd"/>
Soll sie durch „%3“ ersetzt werden?</translation>
    </message>
    <message>
        <source>Remove the font &quot;%1&quot;?<byte value="xd"/>
<byte value="xd"/>
These files will be deleted from your font folder:<byte value="xd"/>
%2</source>
        <translation>Soll die Schriftart „%1“ entfernt werden?<byte value="xd"/>
<byte value="xd"/>
Diese Dateien werden aus Ihrem Schriftartenordner gelöscht:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be removed: %2.</source>
        <translation>Die Datei „%1“ konnte nicht entfernt werden: %2.</translation>
    </message>
    <message>
        <source>Remove this font from your own font folder.</source>
        <translation>Diese Schriftart aus Ihrem eigenen Schriftartenordner entfernen.</translation>
    </message>
    <message>
        <source>This font is installed for all users and cannot be removed here.</source>
        <translation>Diese Schriftart ist für alle Benutzer installiert und kann hier nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Select a screen font to remove it.</source>
        <translation>Wählen Sie eine Bildschirmschriftart aus, um sie zu entfernen.</translation>
    </message>
</context>
<context>
    <name>OutsideFiles</name>
    <message numerus="yes">
        <source>Files that cannot be opened, as their names are not valid UTF-8 text: %n.</source>
        <translation>
            <numerusform>%n Datei kann nicht geöffnet werden, da ihr Name kein gültiger UTF-8-Text ist.</numerusform>
            <numerusform>%n Dateien können nicht geöffnet werden, da ihre Namen kein gültiger UTF-8-Text sind.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only the first %1 dropped files are previewed; left out: %n.</source>
        <translation>
            <numerusform>Nur die ersten %1 abgelegten Dateien werden in der Vorschau gezeigt; %n weitere Datei wurde ausgelassen.</numerusform>
            <numerusform>Nur die ersten %1 abgelegten Dateien werden in der Vorschau gezeigt; %n weitere Dateien wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Dropped files that cannot be opened, as their names are not valid UTF-8 text: %n.</source>
        <translation>
            <numerusform>%n abgelegte Datei kann nicht geöffnet werden, da ihr Name kein gültiger UTF-8-Text ist.</numerusform>
            <numerusform>%n abgelegte Dateien können nicht geöffnet werden, da ihre Namen kein gültiger UTF-8-Text sind.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>clsSettings</name>
    <message>
        <source>Your own custom text here, See option menu.</source>
        <translation>Ihr eigener Text hier, siehe Extras, Optionen.</translation>
    </message>
</context>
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
        <translation>Status</translation>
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
        <translation>Status</translation>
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
    <name>frmMain</name>
    <message>
        <source>Critical error while trying to print the font display.</source>
        <translation>Kritischer Fehler beim Drucken der Schriftartanzeige.</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open %1 in a web browser.</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Hilfe anzuzeigen. Öffnen Sie %1 in einem Webbrowser.</translation>
    </message>
    <message>
        <source>Failed to request Help System URL.</source>
        <translation>Die Adresse der Hilfe konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failed to display the about dialog.</source>
        <translation>Das Fenster „Über“ konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>Failed to check for update.</source>
        <translation>Die Suche nach einer neuen Version ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Critical error while trying to check for upgrade.</source>
        <translation>Kritischer Fehler bei der Suche nach einer neuen Version.</translation>
    </message>
    <message>
        <source>%1: the update-check server has ended</source>
        <translation>%1: Der Server für die Suche nach neuen Versionen wurde beendet</translation>
    </message>
    <message>
        <source>Version Upgrade Available</source>
        <translation>Neue Version verfügbar</translation>
    </message>
    <message>
        <source>You have the latest version.</source>
        <translation>Sie verwenden bereits die neueste Version.</translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Kritischer Fehler beim Aktualisieren der Anzeige.</translation>
    </message>
    <message>
        <source>Critical error while trying to display a log window.</source>
        <translation>Kritischer Fehler beim Anzeigen eines Protokollfensters.</translation>
    </message>
    <message>
        <source>Critical error showing the font&apos;s menu.</source>
        <translation>Kritischer Fehler beim Anzeigen des Menüs der Schriftart.</translation>
    </message>
    <message>
        <source>Critical error installing the font.</source>
        <translation>Kritischer Fehler beim Installieren der Schriftart.</translation>
    </message>
    <message>
        <source>Critical error removing the font.</source>
        <translation>Kritischer Fehler beim Entfernen der Schriftart.</translation>
    </message>
    <message>
        <source>Critical error refreshing the font list.</source>
        <translation>Kritischer Fehler beim Aktualisieren der Schriftartenliste.</translation>
    </message>
    <message>
        <source>Critical error showing the face&apos;s characters.</source>
        <translation>Kritischer Fehler beim Anzeigen der Zeichen der Schriftart.</translation>
    </message>
    <message>
        <source>Properties - %1</source>
        <translation>Eigenschaften - %1</translation>
    </message>
    <message>
        <source>Critical error showing the face&apos;s properties.</source>
        <translation>Kritischer Fehler beim Anzeigen der Eigenschaften der Schriftart.</translation>
    </message>
    <message>
        <source>Critical error, unable to display the options.</source>
        <translation>Kritischer Fehler, die Optionen können nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>Critical error refreshing the display.</source>
        <translation>Kritischer Fehler beim Aktualisieren der Anzeige.</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 aus</translation>
    </message>
    <message>
        <source>%1 on</source>
        <translation>%1 ein</translation>
    </message>
    <message>
        <source>Critical error moving splitter bar.</source>
        <translation>Kritischer Fehler beim Verschieben der Trennleiste.</translation>
    </message>
    <message>
        <source>Failed to prepare the specified font resource for previewing.</source>
        <translation>Die angegebene Schriftartressource konnte nicht für die Vorschau vorbereitet werden.</translation>
    </message>
    <message>
        <source>Failed to load the specified font resource.</source>
        <translation>Die angegebene Schriftartressource konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>View font resource</source>
        <translation>Schriftartressource ansehen</translation>
    </message>
    <message>
        <source>Critical error preparing font preview.</source>
        <translation>Kritischer Fehler beim Vorbereiten der Schriftartvorschau.</translation>
    </message>
    <message>
        <source>Select Font Resource</source>
        <translation>Schriftartressource auswählen</translation>
    </message>
    <message>
        <source>Font Resource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)</source>
        <translation>Schriftartressource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)</translation>
    </message>
    <message>
        <source>OpenType (*.otf;*.otc)</source>
        <translation>OpenType (*.otf;*.otc)</translation>
    </message>
    <message>
        <source>Type 1 (*.pfb;*.pfa)</source>
        <translation>Type 1 (*.pfb;*.pfa)</translation>
    </message>
    <message>
        <source>Bitmap fonts (*.pcf;*.bdf)</source>
        <translation>Bitmap-Schriftarten (*.pcf;*.bdf)</translation>
    </message>
    <message>
        <source>Web fonts (*.woff;*.woff2)</source>
        <translation>Webschriftarten (*.woff;*.woff2)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Critical error while trying to display system dialog.</source>
        <translation>Kritischer Fehler beim Anzeigen des Systemdialogs.</translation>
    </message>
    <message>
        <source> - Point Size = %1</source>
        <translation> - Punktgröße = %1</translation>
    </message>
    <message>
        <source>, Bold</source>
        <translation>, fett</translation>
    </message>
    <message>
        <source>, Italic</source>
        <translation>, kursiv</translation>
    </message>
    <message>
        <source>, Underline</source>
        <translation>, unterstrichen</translation>
    </message>
    <message>
        <source>, Strikethrough</source>
        <translation>, durchgestrichen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Test Font</source>
        <translation>Schriftart &amp;testen</translation>
    </message>
    <message>
        <source>&amp;Install Font...</source>
        <translation>Schriftart &amp;installieren...</translation>
    </message>
    <message>
        <source>Re&amp;move Font...</source>
        <translation>Schriftart &amp;entfernen...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>&amp;Strikethrough</source>
        <translation>&amp;Durchgestrichen</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>St&amp;atus Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>Aktualisie&amp;ren</translation>
    </message>
    <message>
        <source>&amp;Characters...</source>
        <translation>&amp;Zeichen...</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Eigenschaften...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Check For Upgrade</source>
        <translation>Nach neuer Version suchen</translation>
    </message>
    <message>
        <source>&amp;About Glyphary...</source>
        <translation>Ü&amp;ber Glyphary...</translation>
    </message>
    <message>
        <source>Select Font To View</source>
        <translation>Anzuzeigende Schriftart auswählen</translation>
    </message>
    <message>
        <source>Display Selected Font In Bold Text</source>
        <translation>Ausgewählte Schriftart fett anzeigen</translation>
    </message>
    <message>
        <source>Display Selected Font In Italic Text</source>
        <translation>Ausgewählte Schriftart kursiv anzeigen</translation>
    </message>
    <message>
        <source>Display Selected Font In Underlined Text</source>
        <translation>Ausgewählte Schriftart unterstrichen anzeigen</translation>
    </message>
    <message>
        <source>Display Selected Font In Strikethrough Text</source>
        <translation>Ausgewählte Schriftart durchgestrichen anzeigen</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Stile</translation>
    </message>
    <message>
        <source>Displays the status of the bold setting.</source>
        <translation>Zeigt an, ob Fett eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Displays the status of the italic setting.</source>
        <translation>Zeigt an, ob Kursiv eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Displays the status of the underline setting.</source>
        <translation>Zeigt an, ob Unterstrichen eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Displays the status of the strikethrough setting.</source>
        <translation>Zeigt an, ob Durchgestrichen eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Schriftarten</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Trennleiste</translation>
    </message>
    <message>
        <source>Left and Right arrows move it; Home and End to its limits.</source>
        <translation>Die Pfeiltasten links und rechts verschieben sie, Pos1 und Ende bis an ihre Grenzen.</translation>
    </message>
    <message>
        <source>The first %1 of the %2 faces selected; select fewer to see the others.</source>
        <translation>Die ersten %1 der %2 ausgewählten Schriftarten; wählen Sie weniger aus, um die übrigen zu sehen.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Fail to display the font report.</source>
        <translation>Die Schriftartenübersicht konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>This is a device specific font which can&apos;t be displayed.</source>
        <translation>Dies ist eine gerätespezifische Schriftart, die nicht angezeigt werden kann.</translation>
    </message>
    <message>
        <source>This device does not appear to have any fonts associated with it.</source>
        <translation>Diesem Gerät scheinen keine Schriftarten zugeordnet zu sein.</translation>
    </message>
    <message>
        <source>Search faces</source>
        <translation>Schriftarten suchen</translation>
    </message>
    <message>
        <source>Shows only the faces whose names hold every word typed. Ctrl+F comes here, Esc clears it, Down or Enter goes to the first match.</source>
        <translation>Zeigt nur die Schriftarten, deren Namen jedes eingegebene Wort enthalten. Strg+F springt hierher, Esc leert das Feld, Pfeil nach unten oder Eingabe springt zum ersten Treffer.</translation>
    </message>
    <message>
        <source>Search faces (Ctrl+F)</source>
        <translation>Schriftarten suchen (Strg+F)</translation>
    </message>
    <message>
        <source>Search faces by name (Ctrl+F)</source>
        <translation>Schriftarten nach Namen suchen (Strg+F)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>No matching faces</source>
        <translation>Keine passenden Schriftarten</translation>
    </message>
    <message>
        <source>%1 of %2 faces</source>
        <translation>%1 von %2 Schriftarten</translation>
    </message>
    <message>
        <source>No face of this device matches the search.</source>
        <translation>Keine Schriftart dieses Geräts passt zur Suche.</translation>
    </message>
    <message>
        <source>Screen Fonts</source>
        <translation>Bildschirmschriften</translation>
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
<context>
    <name>modMain</name>
    <message>
        <source>Failed to start %1.</source>
        <translation>%1 konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>If this problem keeps occuring, re-install or download the latest version.</source>
        <translation>Wenn dieses Problem weiterhin auftritt, installieren Sie das Programm neu oder laden Sie die neueste Version herunter.</translation>
    </message>
    <message>
        <source>Error=(%1) %2</source>
        <translation>Fehler=(%1) %2</translation>
    </message>
    <message>
        <source>Source=%1</source>
        <translation>Quelle=%1</translation>
    </message>
</context>
</TS>
