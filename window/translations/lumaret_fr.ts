<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Published by the Lumaret magazine</source>
        <translation>Publié par le magazine Lumaret</translation>
    </message>
    <message>
        <source>The Lumaret cultural foundation</source>
        <translation>La fondation culturelle Lumaret</translation>
    </message>
    <message>
        <source>One of the Lumaret tools for writing Amazigh</source>
        <translation>Un des outils Lumaret pour écrire l’amazighe</translation>
    </message>
    <message>
        <source>Idea: the Lumaret team</source>
        <translation>Idée : l’équipe Lumaret</translation>
    </message>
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
    <name>AccessibleNames</name>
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
    <message>
        <source>Save target (%1); the arrow or %2 offers the other saves</source>
        <translation>Enregistrer la cible (%1) ; la flèche ou %2 propose les autres enregistrements</translation>
    </message>
    <message>
        <source>Shows the character palette of the source script; the arrow or %1 offers the others</source>
        <translation>Affiche la palette de caractères de l’écriture source ; la flèche ou %1 propose les autres</translation>
    </message>
    <message>
        <source>Keep markup</source>
        <translation>Garder le balisage</translation>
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
    <name>LetterSetChoice</name>
    <message>
        <source>Letter set: %1</source>
        <translation>Jeu de lettres : %1</translation>
    </message>
    <message>
        <source>Classic letters</source>
        <translation>Lettres classiques</translation>
    </message>
    <message>
        <source>Extended letters</source>
        <translation>Lettres étendues</translation>
    </message>
    <message>
        <source>Kabyle letters</source>
        <translation>Lettres kabyles</translation>
    </message>
    <message>
        <source>Classic letters: the letter tables for texts made with them. Click for today&apos;s standard spelling; the arrow offers the Kabyle letters too.</source>
        <translation>Lettres classiques : les tables de lettres pour les textes faits avec elles. Cliquez pour l’orthographe standard d’aujourd’hui ; la flèche propose aussi les lettres kabyles.</translation>
    </message>
    <message>
        <source>Extended letters: today&apos;s standard spelling, with %1; web and mail addresses stay as they are. Click for the classic letters.</source>
        <translation>Lettres étendues : l’orthographe standard d’aujourd’hui, avec %1 ; les adresses web et de courriel restent telles quelles. Cliquez pour les lettres classiques.</translation>
    </message>
    <message>
        <source>Kabyle letters: the extended letters with the neutral vowel written, e as %1; %2 and %3 stay as they are. Click for the classic letters.</source>
        <translation>Lettres kabyles : les lettres étendues avec la voyelle neutre écrite, e en %1 ; %2 et %3 restent tels quels. Cliquez pour les lettres classiques.</translation>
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
    <message>
        <source>Keep markup: on. Placeholders such as %s and {0}, tags, entities, escapes and addresses stay as they are; only the text around them converts. Click to convert everything.</source>
        <translation>Garder le balisage : activé. Les espaces réservés comme %s et {0}, les balises, les entités, les échappements et les adresses restent tels quels ; seul le texte autour est converti. Cliquez pour tout convertir.</translation>
    </message>
    <message>
        <source>Keep markup: off. Everything converts. Click to keep placeholders, tags, entities, escapes and addresses as they are.</source>
        <translation>Garder le balisage : désactivé. Tout est converti. Cliquez pour garder tels quels les espaces réservés, les balises, les entités, les échappements et les adresses.</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Ne pas enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
    <message>
        <source>Down</source>
        <translation>Bas</translation>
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
<context>
    <name>TextFile</name>
    <message>
        <source>invalid UTF-8 byte %1</source>
        <translation>octet UTF-8 non valide %1</translation>
    </message>
    <message>
        <source>unpaired UTF-16 surrogate %1</source>
        <translation>demi-code d’indirection UTF-16 isolé %1</translation>
    </message>
    <message>
        <source>incomplete UTF-16 code unit at the end of the file</source>
        <translation>unité de code UTF-16 incomplète à la fin du fichier</translation>
    </message>
</context>
<context>
    <name>lumaret::keyboard::LayoutSwitcher</name>
    <message>
        <source>No Latin keyboard layout is installed</source>
        <translation>Aucune disposition de clavier latine n’est installée</translation>
    </message>
    <message>
        <source>No Arabic keyboard layout is installed</source>
        <translation>Aucune disposition de clavier arabe n’est installée</translation>
    </message>
    <message>
        <source>No Tifinagh keyboard layout is installed</source>
        <translation>Aucune disposition de clavier tifinagh n’est installée</translation>
    </message>
    <message>
        <source>Switching the keyboard layout is not available on this desktop; choose it with the desktop&apos;s own layout switcher</source>
        <translation>Le changement de disposition du clavier n’est pas disponible sur ce bureau ; choisissez-la avec le sélecteur de dispositions du bureau</translation>
    </message>
</context>
<context>
    <name>lumaret::window::DocumentFiles</name>
    <message>
        <source>Open into the source</source>
        <translation>Ouvrir dans la source</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Unsaved text</source>
        <translation>Texte non enregistré</translation>
    </message>
    <message>
        <source>Save the changes typed into the target pane?</source>
        <translation>Enregistrer les modifications saisies dans le volet cible ?</translation>
    </message>
    <message>
        <source>untitled, from %1</source>
        <translation>sans titre, depuis %1</translation>
    </message>
    <message>
        <source>Save the text typed into the source pane?</source>
        <translation>Enregistrer le texte saisi dans le volet source ?</translation>
    </message>
    <message>
        <source>Save the changes to the source “%1”?</source>
        <translation>Enregistrer les modifications de la source «&#xa0;%1&#xa0;» ?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don’t save them.</source>
        <translation>Vos modifications seront perdues si vous ne les enregistrez pas.</translation>
    </message>
    <message>
        <source>“%1” is %2 MiB large. Opening and converting it takes a while and much memory.</source>
        <translation>«&#xa0;%1&#xa0;» fait %2 Mio. L’ouvrir et le convertir prend du temps et beaucoup de mémoire.</translation>
    </message>
    <message>
        <source>Large file</source>
        <translation>Fichier volumineux</translation>
    </message>
    <message>
        <source>Invalid text</source>
        <translation>Texte non valide</translation>
    </message>
    <message>
        <source>“%1” is not valid text: %2 at line %3, column %4. Nothing was opened.</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un texte valide : %2 à la ligne %3, colonne %4. Rien n’a été ouvert.</translation>
    </message>
    <message>
        <source>It can be opened with � (U+FFFD) in place of each invalid sequence.</source>
        <translation>Il peut être ouvert avec � (U+FFFD) à la place de chaque séquence non valide.</translation>
    </message>
    <message>
        <source>Open anyway</source>
        <translation>Ouvrir quand même</translation>
    </message>
    <message>
        <source>Lumaret</source>
        <translation>Lumaret</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Ouvrir…</translation>
    </message>
    <message>
        <source>&amp;Save target</source>
        <translation>&amp;Enregistrer la cible</translation>
    </message>
    <message>
        <source>Save target &amp;as…</source>
        <translation>Enregistrer la cible &amp;sous…</translation>
    </message>
    <message>
        <source>Save s&amp;ource</source>
        <translation>Enregistrer la s&amp;ource</translation>
    </message>
    <message>
        <source>Save source as…</source>
        <translation>Enregistrer la source sous…</translation>
    </message>
    <message>
        <source>&amp;Copy target</source>
        <translation>&amp;Copier la cible</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is not a file.</source>
        <translation>Impossible d’ouvrir «&#xa0;%1&#xa0;» : ce n’est pas un fichier.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>Impossible d’ouvrir «&#xa0;%1&#xa0;» : %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>Impossible de lire «&#xa0;%1&#xa0;» : %2.</translation>
    </message>
    <message>
        <source>Save target</source>
        <translation>Enregistrer la cible</translation>
    </message>
    <message>
        <source>Save source</source>
        <translation>Enregistrer la source</translation>
    </message>
    <message>
        <source>Could not save “%1”: %2. The file was left as it was.</source>
        <translation>Impossible d’enregistrer «&#xa0;%1&#xa0;» : %2. Le fichier est resté tel quel.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>sans-titre</translation>
    </message>
    <message>
        <source>File changed</source>
        <translation>Fichier modifié</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened or saved here.</source>
        <translation>« %1 » a été modifié par un autre programme depuis son ouverture ou son enregistrement ici.</translation>
    </message>
    <message>
        <source>Saving over it loses that change.</source>
        <translation>L’enregistrer par-dessus fait perdre cette modification.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Écraser</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is larger than %2, more than the panes can hold. Nothing was read.</source>
        <translation>Impossible d’ouvrir « %1 » : il dépasse %2, plus que les volets ne peuvent contenir. Rien n’a été lu.</translation>
    </message>
    <message>
        <source>it was changed by another program meanwhile</source>
        <translation>un autre programme l’a modifié entre-temps</translation>
    </message>
    <message>
        <source>it has other hard links, which would keep the old text; save it under another name</source>
        <translation>il a d’autres liens physiques, qui garderaient l’ancien texte ; enregistrez-le sous un autre nom</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>c’est un lien symbolique qui ne mène nulle part</translation>
    </message>
    <message>
        <source>its owner, group, permissions or attributes cannot be kept (%1)</source>
        <translation>son propriétaire, son groupe, ses droits ou ses attributs ne peuvent être conservés (%1)</translation>
    </message>
    <message>
        <source>Saved “%1”, but %2.</source>
        <translation>« %1 » enregistré, mais %2.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Don’t Save</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>lumaret::window::LossReport</name>
    <message>
        <source>All converted</source>
        <translation>Tout est converti</translation>
    </message>
    <message>
        <source>1 character not converted: </source>
        <translation>1 caractère non converti : </translation>
    </message>
    <message>
        <source>%1 characters not converted: </source>
        <translation>%1 caractères non convertis : </translation>
    </message>
    <message>
        <source>Converts back exactly</source>
        <translation>Se reconvertit à l’identique</translation>
    </message>
    <message>
        <source>Does not convert back: line %1</source>
        <translation>Ne se reconvertit pas : ligne %1</translation>
    </message>
    <message>
        <source>Does not convert back: line %1 and %2 more</source>
        <translation>Ne se reconvertit pas : ligne %1 et %2 autres</translation>
    </message>
</context>
<context>
    <name>lumaret::window::MainWindows</name>
    <message>
        <source>New window</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>lumaret::window::RecentFilesMenu</name>
    <message>
        <source>No recent files</source>
        <translation>Aucun fichier récent</translation>
    </message>
</context>
<context>
    <name>lumaret::window::StatusLine</name>
    <message>
        <source>Arabic</source>
        <translation>arabe</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>latine</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>tifinagh</translation>
    </message>
    <message>
        <source>Kavro</source>
        <translation>kavro</translation>
    </message>
    <message>
        <source>Click to select the next character that did not convert</source>
        <translation>Cliquez pour sélectionner le prochain caractère non converti</translation>
    </message>
    <message>
        <source>Click to select the next line that does not convert back</source>
        <translation>Cliquez pour sélectionner la prochaine ligne qui ne se reconvertit pas</translation>
    </message>
    <message>
        <source>Put the source script back</source>
        <translation>Remettre l’écriture source d’avant</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Your changes in the target were replaced</source>
        <translation>Vos modifications de la cible ont été remplacées</translation>
    </message>
    <message>
        <source>Bring your changes in the target back</source>
        <translation>Rétablir vos modifications de la cible</translation>
    </message>
    <message>
        <source>The file is %1: the source switched from %2</source>
        <translation>Fichier en écriture %1 : la source n’est plus en écriture %2</translation>
    </message>
    <message>
        <source>The pasted text is %1: the source switched from %2</source>
        <translation>Texte collé en écriture %1 : la source n’est plus en écriture %2</translation>
    </message>
    <message>
        <source>Use extended letters</source>
        <translation>Utiliser les lettres étendues</translation>
    </message>
    <message>
        <source>The text holds letters that only the extended letters convert. Click to use them.</source>
        <translation>Le texte contient des lettres que seules les lettres étendues convertissent. Cliquez pour les utiliser.</translation>
    </message>
    <message>
        <source>A sentence begins with a capital T, which the classic letters read as %1. Click to use the extended letters, which read capitals as small letters.</source>
        <translation>Une phrase commence par un T majuscule, que les lettres classiques lisent comme %1. Cliquez pour utiliser les lettres étendues, qui lisent les majuscules comme des minuscules.</translation>
    </message>
</context>
</TS>
