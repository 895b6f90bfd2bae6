<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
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
        <translation>À propos de %1</translation>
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
        <translation>Barre d’état</translation>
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
        <translation>Barre d’état</translation>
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
</TS>
