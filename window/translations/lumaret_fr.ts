<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Development:</source>
        <translation>Développement :</translation>
    </message>
    <message>
        <source>The Lumaret developers</source>
        <translation>Les développeurs de Lumaret</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>ControlNames</name>
    <message>
        <source>%1, horizontal scroll bar</source>
        <translation>%1, barre de défilement horizontale</translation>
    </message>
    <message>
        <source>%1, vertical scroll bar</source>
        <translation>%1, barre de défilement verticale</translation>
    </message>
    <message>
        <source>Source script: Arabic</source>
        <translation>Écriture source : arabe</translation>
    </message>
    <message>
        <source>Convert from the Arabic script</source>
        <translation>Convertir depuis l’écriture arabe</translation>
    </message>
    <message>
        <source>Source script: Latin</source>
        <translation>Écriture source : latin</translation>
    </message>
    <message>
        <source>Convert from the Latin alphabet</source>
        <translation>Convertir depuis l’alphabet latin</translation>
    </message>
    <message>
        <source>Source script: Tifinagh</source>
        <translation>Écriture source : tifinagh</translation>
    </message>
    <message>
        <source>Convert from Tifinagh</source>
        <translation>Convertir depuis le tifinagh</translation>
    </message>
    <message>
        <source>Source script: Latin Kavro</source>
        <translation>Écriture source : latin kavro</translation>
    </message>
    <message>
        <source>Convert from Latin Kavro</source>
        <translation>Convertir depuis le latin kavro</translation>
    </message>
    <message>
        <source>Target script: Arabic</source>
        <translation>Écriture cible : arabe</translation>
    </message>
    <message>
        <source>Convert into the Arabic script</source>
        <translation>Convertir en écriture arabe</translation>
    </message>
    <message>
        <source>Target script: Latin</source>
        <translation>Écriture cible : latin</translation>
    </message>
    <message>
        <source>Convert into the Latin alphabet</source>
        <translation>Convertir en alphabet latin</translation>
    </message>
    <message>
        <source>Target script: Tifinagh</source>
        <translation>Écriture cible : tifinagh</translation>
    </message>
    <message>
        <source>Convert into Tifinagh</source>
        <translation>Convertir en tifinagh</translation>
    </message>
    <message>
        <source>Target script: Latin Kavro</source>
        <translation>Écriture cible : latin kavro</translation>
    </message>
    <message>
        <source>Convert into Latin Kavro</source>
        <translation>Convertir en latin kavro</translation>
    </message>
    <message>
        <source>Source text</source>
        <translation>Texte source</translation>
    </message>
    <message>
        <source>Type or paste the text to convert here; Ctrl+Tab leaves the pane</source>
        <translation>Tapez ou collez ici le texte à convertir ; Ctrl+Tab quitte le volet</translation>
    </message>
    <message>
        <source>Converted text</source>
        <translation>Texte converti</translation>
    </message>
    <message>
        <source>The converted text; Ctrl+Tab leaves the pane</source>
        <translation>Le texte converti ; Ctrl+Tab quitte le volet</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>About Lumaret</source>
        <translation>À propos de Lumaret</translation>
    </message>
    <message>
        <source>Character palettes</source>
        <translation>Palettes de caractères</translation>
    </message>
    <message>
        <source>Shows the character palette of the source script; the arrow offers the others</source>
        <translation>Affiche la palette de caractères de l’écriture source ; la flèche propose les autres</translation>
    </message>
    <message>
        <source>Source and converted text</source>
        <translation>Texte source et texte converti</translation>
    </message>
    <message>
        <source>Divider between the panes</source>
        <translation>Séparateur des volets</translation>
    </message>
    <message>
        <source>Drag to share the width between the panes</source>
        <translation>Faites glisser pour partager la largeur entre les volets</translation>
    </message>
</context>
<context>
    <name>KeyboardAccess</name>
    <message>
        <source>Source script</source>
        <translation>Écriture source</translation>
    </message>
    <message>
        <source>Target script</source>
        <translation>Écriture cible</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Case Tools</source>
        <translation>Casse</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>MAJUSCULES</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>minuscules</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Text Wrap</source>
        <translation>Retour à la ligne</translation>
    </message>
    <message>
        <source>Swap text</source>
        <translation>Échanger les textes</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>À propos…</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>ScriptNames</name>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latin</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>Tifinagh</translation>
    </message>
    <message>
        <source>%1 Kavro</source>
        <extracomment>%1 is the name of the Latin alphabet; Kavro is the orthography&apos;s own name</extracomment>
        <translation>%1 kavro</translation>
    </message>
</context>
</TS>
