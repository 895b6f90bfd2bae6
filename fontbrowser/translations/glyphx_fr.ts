<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
        <translation>Utilisation&#xa0;: glyphx [OPTION] [FICHIER...]
Parcourt et prévisualise les polices de votre écran et de vos imprimantes&#x202f;; chaque
FICHIER de police indiqué est prévisualisé à son tour, comme avec «&#xa0;Fichier, Tester la police&#xa0;».

  -h, --help     afficher cette aide et quitter
  -v, --version  afficher le nom et la version du programme et quitter
  --             fin des options&#xa0;: chaque argument qui suit est un FICHIER

Les options standard de Qt sont également acceptées, entre autres -reverse, -style STYLE,
-platform NOM et -display AFFICHAGE.
</translation>
    </message>
    <message>
        <source>glyphx: option %1 needs a value
</source>
        <translation>glyphx&#xa0;: l’option %1 nécessite une valeur
</translation>
    </message>
    <message>
        <source>glyphx: unknown option %1
</source>
        <translation>glyphx&#xa0;: option inconnue %1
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
        <translation>glyphx : impossible d’ouvrir un affichage ; ce programme a besoin d’une session graphique (définissez DISPLAY ou WAYLAND_DISPLAY)
</translation>
    </message>
</context>
<context>
    <name>FaceFactsPage</name>
    <message>
        <source>%1 pixels</source>
        <translation>%1 pixels</translation>
    </message>
    <message>
        <source>face %1 of %2 in a collection</source>
        <translation>police %1 sur %2 d’une collection</translation>
    </message>
    <message>
        <source>No file of this face can be read.</source>
        <translation>Aucun fichier de cette police ne peut être lu.</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Famille</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Nom complet</translation>
    </message>
    <message>
        <source>PostScript name</source>
        <translation>Nom PostScript</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Concepteur</translation>
    </message>
    <message>
        <source>Designer&apos;s address</source>
        <translation>Adresse web du concepteur</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Vendor&apos;s address</source>
        <translation>Adresse web du fournisseur</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Droits d’auteur</translation>
    </message>
    <message>
        <source>Trademark</source>
        <translation>Marque déposée</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Licence address</source>
        <translation>Adresse web de la licence</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>%1 (%2): %3 to %4, default %5</source>
        <translation>%1 (%2)&#xa0;: %3 à %4, par défaut %5</translation>
    </message>
    <message>
        <source>Variable axes</source>
        <translation>Axes variables</translation>
    </message>
    <message>
        <source>Named instances</source>
        <translation>Instances nommées</translation>
    </message>
    <message>
        <source>Colour glyphs</source>
        <translation>Glyphes en couleur</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Yes (%1)</source>
        <translation>Oui (%1)</translation>
    </message>
    <message>
        <source>Glyphs</source>
        <translation>Glyphes</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>Languages (%1)</source>
        <translation>Langues (%1)</translation>
    </message>
    <message>
        <source>OpenType features</source>
        <translation>Fonctionnalités OpenType</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Illisible&#xa0;: %1</translation>
    </message>
    <message>
        <source>The printer %1 says nothing more of this font.</source>
        <translation>L’imprimante %1 n’indique rien de plus sur cette police.</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Codage</translation>
    </message>
    <message>
        <source>Character set</source>
        <translation>Jeu de caractères</translation>
    </message>
    <message>
        <source>Built into the printer (ROM)</source>
        <translation>Intégrée à l’imprimante (ROM)</translation>
    </message>
    <message>
        <source>On a disk in the printer</source>
        <translation>Sur un disque de l’imprimante</translation>
    </message>
    <message>
        <source>Where it is kept</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Styles (%1)</source>
        <translation>Styles (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Show all (%Ln characters)</source>
        <translation>
            <numerusform>Tout afficher (%Ln caractère)</numerusform>
            <numerusform>Tout afficher (%Ln caractères)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FontInstall</name>
    <message>
        <source>it is not a font file this program can read</source>
        <translation>ce n’est pas un fichier de police que ce programme sait lire</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c’est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a regular file (a FIFO, a device or a socket)</source>
        <translation>ce n’est pas un fichier ordinaire (c’est un FIFO, un périphérique ou un socket)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be installed: %2.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» ne peut pas être installé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The font file &quot;%1&quot; could not be installed in your font folder &quot;%2&quot;: %3.<byte value="xd"/>
<byte value="xd"/>
Nothing was changed.</source>
        <translation>Le fichier de police «&#xa0;%1&#xa0;» n’a pas pu être installé dans votre dossier de polices «&#xa0;%2&#xa0;»&#xa0;: %3.<byte value="xd"/>
<byte value="xd"/>
Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; is already installed in your font folder as &quot;%2&quot;.<byte value="xd"/>
<byte value="xd"/>
Replace it with &quot;%3&quot;?</source>
        <translation>La police «&#xa0;%1&#xa0;» est déjà installée dans votre dossier de polices sous le nom «&#xa0;%2&#xa0;».<byte value="xd"/>
<byte value="xd"/>
La remplacer par «&#xa0;%3&#xa0;»&#x202f;?</translation>
    </message>
    <message>
        <source>Remove the font &quot;%1&quot;?<byte value="xd"/>
<byte value="xd"/>
These files will be deleted from your font folder:<byte value="xd"/>
%2</source>
        <translation>Supprimer la police «&#xa0;%1&#xa0;»&#x202f;?<byte value="xd"/>
<byte value="xd"/>
Ces fichiers seront supprimés de votre dossier de polices&#xa0;:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be removed: %2.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n’a pas pu être supprimé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Remove this font from your own font folder.</source>
        <translation>Supprimer cette police de votre propre dossier de polices.</translation>
    </message>
    <message>
        <source>This font is installed for all users and cannot be removed here.</source>
        <translation>Cette police est installée pour tous les utilisateurs et ne peut pas être supprimée ici.</translation>
    </message>
    <message>
        <source>Select a screen font to remove it.</source>
        <translation>Sélectionnez une police d’écran pour la supprimer.</translation>
    </message>
</context>
<context>
    <name>OutsideFiles</name>
    <message numerus="yes">
        <source>Files that cannot be opened, as their names are not valid UTF-8 text: %n.</source>
        <translation>
            <numerusform>%n fichier ne peut pas être ouvert, car son nom n’est pas un texte UTF-8 valide.</numerusform>
            <numerusform>%n fichiers ne peuvent pas être ouverts, car leurs noms ne sont pas un texte UTF-8 valide.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only the first %1 dropped files are previewed; left out: %n.</source>
        <translation>
            <numerusform>Seuls les %1 premiers fichiers déposés sont prévisualisés&#x202f;; %n autre fichier a été laissé de côté.</numerusform>
            <numerusform>Seuls les %1 premiers fichiers déposés sont prévisualisés&#x202f;; %n autres fichiers ont été laissés de côté.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Dropped files that cannot be opened, as their names are not valid UTF-8 text: %n.</source>
        <translation>
            <numerusform>%n fichier déposé ne peut pas être ouvert, car son nom n’est pas un texte UTF-8 valide.</numerusform>
            <numerusform>%n fichiers déposés ne peuvent pas être ouverts, car leurs noms ne sont pas un texte UTF-8 valide.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>clsSettings</name>
    <message>
        <source>Your own custom text here, See option menu.</source>
        <translation>Votre propre texte ici, voir Outils, Options.</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Glyphary icon</source>
        <translation>Icône de Glyphary</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos d’%1</translation>
    </message>
    <message>
        <source>Version : %1.%2 (Build %3)</source>
        <translation>Version&#xa0;: %1.%2 (build %3)</translation>
    </message>
    <message>
        <source>Failed to request URL.</source>
        <translation>Impossible d’ouvrir l’adresse.</translation>
    </message>
</context>
<context>
    <name>frmCharacters</name>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Find characters</source>
        <translation>Rechercher des caractères</translation>
    </message>
    <message>
        <source>Name, code point (U+20AC) or character</source>
        <translation>Nom, point de code (U+20AC) ou caractère</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Caractère</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Characters - %1</source>
        <translation>Caractères - %1</translation>
    </message>
    <message>
        <source>This face has no characters that can be read.</source>
        <translation>Cette police ne contient aucun caractère lisible.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln characters</source>
        <translation>
            <numerusform>%Ln caractère</numerusform>
            <numerusform>%Ln caractères</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %Ln characters</source>
        <translation>
            <numerusform>%1 sur %Ln caractère</numerusform>
            <numerusform>%1 sur %Ln caractères</numerusform>
        </translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Erreur critique lors de la mise à jour de l’affichage.</translation>
    </message>
</context>
<context>
    <name>frmLog</name>
    <message>
        <source>SET AT RUN TIME</source>
        <translation>DÉFINI À L’EXÉCUTION</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Install</source>
        <translation>&amp;Installer</translation>
    </message>
    <message>
        <source>Install this font for your own use</source>
        <translation>Installer cette police pour votre usage personnel</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installée</translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Erreur critique lors de la mise à jour de l’affichage.</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Critical error while trying to print the font display.</source>
        <translation>Erreur critique lors de l’impression de l’affichage de la police.</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open %1 in a web browser.</source>
        <translation>Aucun navigateur web n’a pu être lancé pour afficher l’aide. Ouvrez %1 dans un navigateur web.</translation>
    </message>
    <message>
        <source>Failed to request Help System URL.</source>
        <translation>Impossible d’ouvrir l’adresse de l’aide.</translation>
    </message>
    <message>
        <source>Failed to display the about dialog.</source>
        <translation>Impossible d’afficher la boîte de dialogue «&#xa0;À propos&#xa0;».</translation>
    </message>
    <message>
        <source>Failed to check for update.</source>
        <translation>La recherche d’une nouvelle version a échoué.</translation>
    </message>
    <message>
        <source>Critical error while trying to check for upgrade.</source>
        <translation>Erreur critique lors de la recherche d’une nouvelle version.</translation>
    </message>
    <message>
        <source>%1: the update-check server has ended</source>
        <translation>%1&#xa0;: le serveur de recherche de nouvelles versions s’est arrêté</translation>
    </message>
    <message>
        <source>Version Upgrade Available</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>You have the latest version.</source>
        <translation>Vous disposez de la dernière version.</translation>
    </message>
    <message>
        <source>Critical error while attempting to update the display state.</source>
        <translation>Erreur critique lors de la mise à jour de l’affichage.</translation>
    </message>
    <message>
        <source>Critical error while trying to display a log window.</source>
        <translation>Erreur critique lors de l’affichage d’une fenêtre de journal.</translation>
    </message>
    <message>
        <source>Critical error showing the font&apos;s menu.</source>
        <translation>Erreur critique lors de l’affichage du menu de la police.</translation>
    </message>
    <message>
        <source>Critical error installing the font.</source>
        <translation>Erreur critique lors de l’installation de la police.</translation>
    </message>
    <message>
        <source>Critical error removing the font.</source>
        <translation>Erreur critique lors de la suppression de la police.</translation>
    </message>
    <message>
        <source>Critical error refreshing the font list.</source>
        <translation>Erreur critique lors de l’actualisation de la liste des polices.</translation>
    </message>
    <message>
        <source>Critical error showing the face&apos;s characters.</source>
        <translation>Erreur critique lors de l’affichage des caractères de la police.</translation>
    </message>
    <message>
        <source>Properties - %1</source>
        <translation>Propriétés - %1</translation>
    </message>
    <message>
        <source>Critical error showing the face&apos;s properties.</source>
        <translation>Erreur critique lors de l’affichage des propriétés de la police.</translation>
    </message>
    <message>
        <source>Critical error, unable to display the options.</source>
        <translation>Erreur critique, impossible d’afficher les options.</translation>
    </message>
    <message>
        <source>Critical error refreshing the display.</source>
        <translation>Erreur critique lors de l’actualisation de l’affichage.</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Barré</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 désactivé</translation>
    </message>
    <message>
        <source>%1 on</source>
        <translation>%1 activé</translation>
    </message>
    <message>
        <source>Critical error moving splitter bar.</source>
        <translation>Erreur critique lors du déplacement de la barre de séparation.</translation>
    </message>
    <message>
        <source>Failed to prepare the specified font resource for previewing.</source>
        <translation>Impossible de préparer la ressource de police indiquée pour l’aperçu.</translation>
    </message>
    <message>
        <source>Failed to load the specified font resource.</source>
        <translation>Impossible de charger la ressource de police indiquée.</translation>
    </message>
    <message>
        <source>View font resource</source>
        <translation>Afficher la ressource de police</translation>
    </message>
    <message>
        <source>Critical error preparing font preview.</source>
        <translation>Erreur critique lors de la préparation de l’aperçu de la police.</translation>
    </message>
    <message>
        <source>Select Font Resource</source>
        <translation>Sélectionner une ressource de police</translation>
    </message>
    <message>
        <source>Font Resource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)</source>
        <translation>Ressource de police (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)</translation>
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
        <translation>Polices bitmap (*.pcf;*.bdf)</translation>
    </message>
    <message>
        <source>Web fonts (*.woff;*.woff2)</source>
        <translation>Polices web (*.woff;*.woff2)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Critical error while trying to display system dialog.</source>
        <translation>Erreur critique lors de l’affichage de la boîte de dialogue système.</translation>
    </message>
    <message>
        <source> - Point Size = %1</source>
        <translation> - Taille en points = %1</translation>
    </message>
    <message>
        <source>, Bold</source>
        <translation>, gras</translation>
    </message>
    <message>
        <source>, Italic</source>
        <translation>, italique</translation>
    </message>
    <message>
        <source>, Underline</source>
        <translation>, souligné</translation>
    </message>
    <message>
        <source>, Strikethrough</source>
        <translation>, barré</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Test Font</source>
        <translation>&amp;Tester la police</translation>
    </message>
    <message>
        <source>&amp;Install Font...</source>
        <translation>&amp;Installer la police...</translation>
    </message>
    <message>
        <source>Re&amp;move Font...</source>
        <translation>&amp;Supprimer la police...</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>Im&amp;primer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Gras</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Italique</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Souligné</translation>
    </message>
    <message>
        <source>&amp;Strikethrough</source>
        <translation>&amp;Barré</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>Barre d’&amp;outils</translation>
    </message>
    <message>
        <source>St&amp;atus Bar</source>
        <translation>Barre d’é&amp;tat</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>Actualise&amp;r</translation>
    </message>
    <message>
        <source>&amp;Characters...</source>
        <translation>&amp;Caractères...</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Propriétés...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>Check For Upgrade</source>
        <translation>Rechercher une nouvelle version</translation>
    </message>
    <message>
        <source>&amp;About Glyphary...</source>
        <translation>À &amp;propos de Glyphary...</translation>
    </message>
    <message>
        <source>Select Font To View</source>
        <translation>Choisir la police à afficher</translation>
    </message>
    <message>
        <source>Display Selected Font In Bold Text</source>
        <translation>Afficher la police sélectionnée en gras</translation>
    </message>
    <message>
        <source>Display Selected Font In Italic Text</source>
        <translation>Afficher la police sélectionnée en italique</translation>
    </message>
    <message>
        <source>Display Selected Font In Underlined Text</source>
        <translation>Afficher la police sélectionnée soulignée</translation>
    </message>
    <message>
        <source>Display Selected Font In Strikethrough Text</source>
        <translation>Afficher la police sélectionnée barrée</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Styles</translation>
    </message>
    <message>
        <source>Displays the status of the bold setting.</source>
        <translation>Indique si le gras est activé.</translation>
    </message>
    <message>
        <source>Displays the status of the italic setting.</source>
        <translation>Indique si l’italique est activé.</translation>
    </message>
    <message>
        <source>Displays the status of the underline setting.</source>
        <translation>Indique si le soulignement est activé.</translation>
    </message>
    <message>
        <source>Displays the status of the strikethrough setting.</source>
        <translation>Indique si le barré est activé.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Polices</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>Left and Right arrows move it; Home and End to its limits.</source>
        <translation>Les flèches gauche et droite le déplacent ; Début et Fin jusqu’à ses limites.</translation>
    </message>
    <message>
        <source>The first %1 of the %2 faces selected; select fewer to see the others.</source>
        <translation>Les %1 premières des %2 polices sélectionnées ; sélectionnez-en moins pour voir les autres.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Fail to display the font report.</source>
        <translation>Impossible d’afficher la présentation des polices.</translation>
    </message>
    <message>
        <source>This is a device specific font which can&apos;t be displayed.</source>
        <translation>Cette police est propre à un périphérique et ne peut pas être affichée.</translation>
    </message>
    <message>
        <source>This device does not appear to have any fonts associated with it.</source>
        <translation>Aucune police ne semble associée à ce périphérique.</translation>
    </message>
    <message>
        <source>Search faces</source>
        <translation>Rechercher des polices</translation>
    </message>
    <message>
        <source>Shows only the faces whose names hold every word typed. Ctrl+F comes here, Esc clears it, Down or Enter goes to the first match.</source>
        <translation>N’affiche que les polices dont le nom contient chacun des mots saisis. Ctrl+F vient ici, Échap l’efface, Bas ou Entrée va à la première correspondance.</translation>
    </message>
    <message>
        <source>Search faces (Ctrl+F)</source>
        <translation>Rechercher des polices (Ctrl+F)</translation>
    </message>
    <message>
        <source>Search faces by name (Ctrl+F)</source>
        <translation>Rechercher des polices par nom (Ctrl+F)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>No matching faces</source>
        <translation>Aucune police correspondante</translation>
    </message>
    <message>
        <source>%1 of %2 faces</source>
        <translation>%1 sur %2 polices</translation>
    </message>
    <message>
        <source>No face of this device matches the search.</source>
        <translation>Aucune police de ce périphérique ne correspond à la recherche.</translation>
    </message>
    <message>
        <source>Screen Fonts</source>
        <translation>Polices de l’écran</translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>Program Options</source>
        <translation>Options du programme</translation>
    </message>
    <message>
        <source> Custom Display Text </source>
        <translation> Texte d’affichage personnalisé </translation>
    </message>
    <message>
        <source>Enter text that you want displayed in the font display area.</source>
        <translation>Saisissez le texte à afficher dans la zone d’affichage de la police.</translation>
    </message>
    <message>
        <source>Custom Display Text</source>
        <translation>Texte d’affichage personnalisé</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Critical error, unable to save the options.</source>
        <translation>Erreur critique, impossible d’enregistrer les options.</translation>
    </message>
</context>
<context>
    <name>modMain</name>
    <message>
        <source>Failed to start %1.</source>
        <translation>Impossible de démarrer %1.</translation>
    </message>
    <message>
        <source>If this problem keeps occuring, re-install or download the latest version.</source>
        <translation>Si ce problème persiste, réinstallez le programme ou téléchargez la dernière version.</translation>
    </message>
    <message>
        <source>Error=(%1) %2</source>
        <translation>Erreur=(%1) %2</translation>
    </message>
    <message>
        <source>Source=%1</source>
        <translation>Source=%1</translation>
    </message>
</context>
</TS>
