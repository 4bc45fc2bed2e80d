<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zgh" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Published by the Lumaret magazine</source>
        <translation>ⵙⴳ ⵜⵥⵕⵉⴳⵉⵏ ⵏ ⵜⵙⵖⵓⵏⵜ ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>The Lumaret cultural foundation</source>
        <translation>ⵜⴰⵎⵙⵙⵓⴷⵙⵜ ⵏ ⵓⴷⵍⵙ ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>One of the Lumaret tools for writing Amazigh</source>
        <translation>ⵢⴰⵏ ⵙⴳ ⵉⵎⴰⵙⵙⵏ ⵏ ⵍⵓⵎⴰⵔⴻⵜ ⵉ ⵜⵉⵔⵔⴰ ⵏ ⵜⵎⴰⵣⵉⵖⵜ</translation>
    </message>
    <message>
        <source>Idea: the Lumaret team</source>
        <translation>ⵜⴰⵡⵏⴳⵉⵎⵜ: ⴰⵎⵢⴰⵡⴰⵙ ⵏ ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>Development:</source>
        <translation>ⴰⵙⴱⵓⴷⴷⵓ:</translation>
    </message>
    <message>
        <source>The Lumaret developers</source>
        <translation>ⵉⵙⴱⵓⴷⴷⴰⵢⵏ ⵏ ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;ⵡⴰⵅⵅⴰ</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>ⴰⵍⵇⵇⴰⵎ %1</translation>
    </message>
</context>
<context>
    <name>AccessibleNames</name>
    <message>
        <source>%1, horizontal scroll bar</source>
        <translation>%1, ⵜⴰⴼⵍⵡⵉⵜ ⵏ ⵓⵙⵎⵓⵙⵙⵓ ⵜⴰⵙⴳⵏⴰⵙⵜ</translation>
    </message>
    <message>
        <source>%1, vertical scroll bar</source>
        <translation>%1, ⵜⴰⴼⵍⵡⵉⵜ ⵏ ⵓⵙⵎⵓⵙⵙⵓ ⵜⴰⵙⴷⵉⴷⵜ</translation>
    </message>
    <message>
        <source>Source script: Arabic</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ: ⵜⴰⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Convert from the Arabic script</source>
        <translation>ⵙⵏⴼⵍ ⵙⴳ ⵜⵉⵔⵔⴰ ⵜⴰⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Source script: Latin</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ: ⵜⴰⵍⴰⵜⵉⵏⵉⵜ</translation>
    </message>
    <message>
        <source>Convert from the Latin alphabet</source>
        <translation>ⵙⵏⴼⵍ ⵙⴳ ⵓⴳⵎⵎⴰⵢ ⴰⵍⴰⵜⵉⵏⵉ</translation>
    </message>
    <message>
        <source>Source script: Tifinagh</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ: ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Convert from Tifinagh</source>
        <translation>ⵙⵏⴼⵍ ⵙⴳ ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Source script: Latin Kavro</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ: ⵜⴰⵍⴰⵜⵉⵏⵉⵜ ⴽⴰⴼⵔⵓ</translation>
    </message>
    <message>
        <source>Convert from Latin Kavro</source>
        <translation>ⵙⵏⴼⵍ ⵙⴳ ⵜⴰⵍⴰⵜⵉⵏⵉⵜ ⴽⴰⴼⵔⵓ</translation>
    </message>
    <message>
        <source>Target script: Arabic</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⵏⴼⵍ: ⵜⴰⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Convert into the Arabic script</source>
        <translation>ⵙⵏⴼⵍ ⵖⵔ ⵜⵉⵔⵔⴰ ⵜⴰⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Target script: Latin</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⵏⴼⵍ: ⵜⴰⵍⴰⵜⵉⵏⵉⵜ</translation>
    </message>
    <message>
        <source>Convert into the Latin alphabet</source>
        <translation>ⵙⵏⴼⵍ ⵖⵔ ⵓⴳⵎⵎⴰⵢ ⴰⵍⴰⵜⵉⵏⵉ</translation>
    </message>
    <message>
        <source>Target script: Tifinagh</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⵏⴼⵍ: ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Convert into Tifinagh</source>
        <translation>ⵙⵏⴼⵍ ⵖⵔ ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Target script: Latin Kavro</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⵏⴼⵍ: ⵜⴰⵍⴰⵜⵉⵏⵉⵜ ⴽⴰⴼⵔⵓ</translation>
    </message>
    <message>
        <source>Convert into Latin Kavro</source>
        <translation>ⵙⵏⴼⵍ ⵖⵔ ⵜⴰⵍⴰⵜⵉⵏⵉⵜ ⴽⴰⴼⵔⵓ</translation>
    </message>
    <message>
        <source>Source text</source>
        <translation>ⴰⴹⵕⵉⵚ ⵏ ⵓⵙⴰⴳⵎ</translation>
    </message>
    <message>
        <source>Type or paste the text to convert here; Ctrl+Tab leaves the pane</source>
        <translation>ⴰⵔⴰ ⵏⵖ ⵙⵔⵙ ⴷⴰ ⴰⴹⵕⵉⵚ ⵍⵍⵉ ⵔⴰ ⵜⵙⵏⴼⵍⴷ; Ctrl+Tab ⴰⴷ ⵜⴼⴼⵖⴷ ⵙⴳ ⵓⴳⵔⴰⴷ</translation>
    </message>
    <message>
        <source>Converted text</source>
        <translation>ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>The converted text; Ctrl+Tab leaves the pane</source>
        <translation>ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ; Ctrl+Tab ⴰⴷ ⵜⴼⴼⵖⴷ ⵙⴳ ⵓⴳⵔⴰⴷ</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>ⵙⵙⵎⵖⵓⵔ</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>ⵙⵎⵥⵉ</translation>
    </message>
    <message>
        <source>About Lumaret</source>
        <translation>ⵅⴼ ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>Character palettes</source>
        <translation>ⵜⵉⴼⵍⵡⵉⵏ ⵏ ⵉⵙⴽⴽⵉⵍⵏ</translation>
    </message>
    <message>
        <source>Source and converted text</source>
        <translation>ⴰⴹⵕⵉⵚ ⵏ ⵓⵙⴰⴳⵎ ⴷ ⵓⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Divider between the panes</source>
        <translation>ⴰⴱⵟⵟⵓ ⴳⵔ ⵉⴳⵔⴰⴷⵏ</translation>
    </message>
    <message>
        <source>Drag to share the width between the panes</source>
        <translation>ⵣⵓⵖⵔ ⴰⴷ ⵜⴱⴹⴷ ⵜⵉⵔⴰⵜ ⴳⵔ ⵉⴳⵔⴰⴷⵏ</translation>
    </message>
    <message>
        <source>Save target (%1); the arrow or %2 offers the other saves</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ (%1); ⴰⵎⵎⴰⵍ ⵏⵖ %2 ⴰⵔ ⵉⵙⵙⴽⴰⵏ ⵜⵉⵖⴰⵔⴰⵙⵉⵏ ⵢⴰⴹⵏⵉⵏ ⵏ ⵓⵃⴹⴰ</translation>
    </message>
    <message>
        <source>Shows the character palette of the source script; the arrow or %1 offers the others</source>
        <translation>ⴰⵔ ⵜⵙⵙⴽⴰⵏ ⵜⴰⴼⵍⵡⵉⵜ ⵏ ⵉⵙⴽⴽⵉⵍⵏ ⵏ ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ; ⴰⵎⵎⴰⵍ ⵏⵖ %1 ⴰⵔ ⵉⵙⵙⴽⴰⵏ ⵜⵉⵢⵢⴰⴹ</translation>
    </message>
    <message>
        <source>Keep markup</source>
        <translation>ⵜⵉⵎⴰⵜⴰⵔⵉⵏ ⵇⵇⵉⵎⵏⵜ</translation>
    </message>
</context>
<context>
    <name>KeyboardAccess</name>
    <message>
        <source>Source script</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ</translation>
    </message>
    <message>
        <source>Target script</source>
        <translation>ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⵏⴼⵍ</translation>
    </message>
</context>
<context>
    <name>LetterSetChoice</name>
    <message>
        <source>Letter set: %1</source>
        <translation>ⵜⴰⴳⵔⵓⵎⵎⴰ ⵏ ⵉⵙⴽⴽⵉⵍⵏ: %1</translation>
    </message>
    <message>
        <source>Classic letters</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ</translation>
    </message>
    <message>
        <source>Extended letters</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ</translation>
    </message>
    <message>
        <source>Kabyle letters</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵏ ⵜⵇⴱⴰⵢⵍⵉⵜ</translation>
    </message>
    <message>
        <source>Classic letters: the letter tables for texts made with them. Click for today&apos;s standard spelling; the arrow offers the Kabyle letters too.</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ: ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ, ⵉ ⵉⴹⵕⵉⵚⵏ ⵍⵍⵉ ⵙ ⵜⵏ ⵉⵜⵜⵓⵢⴰⵔⴰⵏ. ⵙⵉⵜ ⵉ ⵓⵙⴽⵜⴱ ⴰⵏⴰⵡⴰⵢ ⵏ ⵖⵉⵍⴰ; ⴰⵎⵎⴰⵍ ⴰⵔ ⵉⵙⵙⴽⴰⵏ ⵓⵍⴰ ⵉⵙⴽⴽⵉⵍⵏ ⵏ ⵜⵇⴱⴰⵢⵍⵉⵜ.</translation>
    </message>
    <message>
        <source>Extended letters: today&apos;s standard spelling, with %1; web and mail addresses stay as they are. Click for the classic letters.</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ: ⴰⵙⴽⵜⴱ ⴰⵏⴰⵡⴰⵢ ⵏ ⵖⵉⵍⴰ, ⵙ %1; ⵜⵉⵏⵙⵉⵡⵉⵏ ⵏ ⵡⵉⴱ ⴷ ⵓⵎⴰⵢⵍ ⵇⵇⵉⵎⵏⵜ ⴰⵎⵎ ⵍⵍⴰⵏⵜ. ⵙⵉⵜ ⵉ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ.</translation>
    </message>
    <message>
        <source>Kabyle letters: the extended letters with the neutral vowel written, e as %1; %2 and %3 stay as they are. Click for the classic letters.</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵏ ⵜⵇⴱⴰⵢⵍⵉⵜ: ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ ⵙ ⵜⵉⵖⵔⵉ ⵜⴰⵏⵎⵎⴰⵙⵜ ⵉⵜⵜⵓⵢⴰⵔⴰⵏ, e ⴰⵎⵎ %1; %2 ⴷ %3 ⵇⵇⵉⵎⵏ ⴰⵎⵎ ⵍⵍⴰⵏ. ⵙⵉⵜ ⵉ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Edit</source>
        <translation>ⴰⵙⵖⵉⴷ</translation>
    </message>
    <message>
        <source>Case Tools</source>
        <translation>ⵉⵎⴰⵙⵙⵏ ⵏ ⵉⵙⴽⴽⵉⵍⵏ</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵅⴰⵜⴰⵔⵏ</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>ⵉⵙⴽⴽⵉⵍⵏ ⵉⵎⵥⵥⵢⴰⵏⵏ</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>ⵙⵙⵎⵖⵓⵔ</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>ⵙⵎⵥⵉ</translation>
    </message>
    <message>
        <source>Text Wrap</source>
        <translation>ⴰⵙⵏⵟⵟⵓ ⵏ ⵓⴹⵕⵉⵚ</translation>
    </message>
    <message>
        <source>Swap text</source>
        <translation>ⵙⵏⴼⵍ ⵉⴷⵖⴰⵔⵏ ⵏ ⵉⴹⵕⵉⵚⵏ</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>ⵙⵏⴼⵍ</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>ⵅⴼ ...</translation>
    </message>
    <message>
        <source>Keep markup: on. Placeholders such as %s and {0}, tags, entities, escapes and addresses stay as they are; only the text around them converts. Click to convert everything.</source>
        <translation>ⵜⵉⵎⴰⵜⴰⵔⵉⵏ ⵇⵇⵉⵎⵏⵜ: ⵙ ⵓⵙⵎⵔⵙ. %s, {0}, ⵜⵉⴱⵔⴰⵜⵉⵏ ⴷ ⵜⵉⵏⵙⵉⵡⵉⵏ ⵇⵇⵉⵎⵏⵜ ⴰⵎⵎ ⵍⵍⴰⵏⵜ; ⵖⴰⵙ ⴰⴹⵕⵉⵚ ⴰⴷ ⵉⵜⵜⵓⵙⵏⴼⵍ. ⵙⵉⵜ ⵉ ⵓⵙⵏⴼⵍ ⵏ ⴽⵓⵍⵍⵓ.</translation>
    </message>
    <message>
        <source>Keep markup: off. Everything converts. Click to keep placeholders, tags, entities, escapes and addresses as they are.</source>
        <translation>ⵜⵉⵎⴰⵜⴰⵔⵉⵏ ⵇⵇⵉⵎⵏⵜ: ⴱⵍⴰ ⴰⵙⵎⵔⵙ. ⴽⵓⵍⵍⵓ ⵉⵜⵜⵓⵙⵏⴼⵍ. ⵙⵉⵜ ⵃⵎⴰ ⴰⴷ ⵇⵇⵉⵎⵏⵜ %s, {0}, ⵜⵉⴱⵔⴰⵜⵉⵏ ⴷ ⵜⵉⵏⵙⵉⵡⵉⵏ ⴰⵎⵎ ⵍⵍⴰⵏⵜ.</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Open</source>
        <translation>ⵕⵥⵎ</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>ⵃⴹⵓ</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>ⵓⵔ ⵜⵃⴹⵓⴷ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ⵙⴼⵙⵅ</translation>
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
        <translation>Shift</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>ⴰⴷⴷⴰⵢ</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;ⵙⵙⵓⵔⵔⵉ</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;ⴰⵍⵙ</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;ⴱⴱⵉ</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;ⵏⵖⵍ</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;ⵙⵔⵙ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>ⴽⴽⵙ</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>ⵙⵜⵉ ⴰⴽⴽⵯ</translation>
    </message>
</context>
<context>
    <name>ScriptNames</name>
    <message>
        <source>Arabic</source>
        <translation>ⵜⴰⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>ⵜⴰⵍⴰⵜⵉⵏⵉⵜ</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>%1 Kavro</source>
        <extracomment>%1 is the name of the Latin alphabet; Kavro is the orthography&apos;s own name</extracomment>
        <translation>%1 ⴽⴰⴼⵔⵓ</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>invalid UTF-8 byte %1</source>
        <translation>ⴰⴱⴰⵢⵜ UTF-8 ⵓⵔ ⵉⵖⵓⴷⴰⵏ %1</translation>
    </message>
    <message>
        <source>unpaired UTF-16 surrogate %1</source>
        <translation>ⴰⵣⴳⵏ ⵏ ⵓⵙⴽⴽⵉⵍ UTF-16 ⵡⴰⵃⴷⵓⵜ %1</translation>
    </message>
    <message>
        <source>incomplete UTF-16 code unit at the end of the file</source>
        <translation>ⵜⴰⵢⵓⵏⵉⵜ UTF-16 ⵓⵔ ⵉⴽⵎⵎⵍⵏ ⴳ ⵜⴳⴰⵔⴰ ⵏ ⵓⴼⴰⵢⵍⵓ</translation>
    </message>
</context>
<context>
    <name>lumaret::keyboard::LayoutSwitcher</name>
    <message>
        <source>No Latin keyboard layout is installed</source>
        <translation>ⵓⵔ ⵜⵍⵍⵉ ⵜⵍⵖⴰ ⵏ ⵓⵏⴰⵙⵉⵡ ⵏ ⵜⵍⴰⵜⵉⵏⵉⵜ</translation>
    </message>
    <message>
        <source>No Arabic keyboard layout is installed</source>
        <translation>ⵓⵔ ⵜⵍⵍⵉ ⵜⵍⵖⴰ ⵏ ⵓⵏⴰⵙⵉⵡ ⵏ ⵜⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>No Tifinagh keyboard layout is installed</source>
        <translation>ⵓⵔ ⵜⵍⵍⵉ ⵜⵍⵖⴰ ⵏ ⵓⵏⴰⵙⵉⵡ ⵏ ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Switching the keyboard layout is not available on this desktop; choose it with the desktop&apos;s own layout switcher</source>
        <translation>ⴰⵙⵏⴼⵍ ⵏ ⵜⵍⵖⴰ ⵏ ⵓⵏⴰⵙⵉⵡ ⵓⵔ ⵉⵍⵍⵉ ⴳ ⵜⵏⴰⵔⵉⵜ ⴰ; ⵙⵜⵉ ⵜⵜ ⵙ ⵓⵎⵙⵏⴼⵍ ⵏ ⵜⵍⵖⵉⵡⵉⵏ ⵏ ⵜⵏⴰⵔⵉⵜ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::DocumentFiles</name>
    <message>
        <source>Open into the source</source>
        <translation>ⵕⵥⵎ ⴳ ⵓⵙⴰⴳⵎ</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>ⵉⴼⵓⵢⵍⴰ ⵏ ⵓⴹⵕⵉⵚ (*.txt);;ⵉⴼⵓⵢⵍⴰ ⴰⴽⴽⵯ (*)</translation>
    </message>
    <message>
        <source>Unsaved text</source>
        <translation>ⴰⴹⵕⵉⵚ ⵓⵔ ⵉⵜⵜⵓⵃⴹⴰⵏ</translation>
    </message>
    <message>
        <source>Save the changes typed into the target pane?</source>
        <translation>ⴰⴷ ⵜⵃⴹⵓⴷ ⵜⵉⵎⵙⵏⴼⴰⵍⵉⵏ ⵍⵍⵉ ⵜⴰⵔⴰⴷ ⴳ ⵓⴳⵔⴰⴷ ⵏ ⵓⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ?</translation>
    </message>
    <message>
        <source>untitled, from %1</source>
        <translation>ⵡⴰⵔ-ⴰⵣⵡⵍ, ⵙⴳ %1</translation>
    </message>
    <message>
        <source>Save the text typed into the source pane?</source>
        <translation>ⴰⴷ ⵜⵃⴹⵓⴷ ⴰⴹⵕⵉⵚ ⵍⵍⵉ ⵜⴰⵔⴰⴷ ⴳ ⵓⴳⵔⴰⴷ ⵏ ⵓⵙⴰⴳⵎ?</translation>
    </message>
    <message>
        <source>Save the changes to the source “%1”?</source>
        <translation>ⴰⴷ ⵜⵃⴹⵓⴷ ⵉⵙⵏⴼⴰⵍⵏ ⵏ ⵓⵙⴰⴳⵎ “%1”?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don’t save them.</source>
        <translation>ⵎⴽ ⵓⵔ ⵜⵃⴹⵉⴷ, ⴰⴷ ⵉⵖⴰⴱ.</translation>
    </message>
    <message>
        <source>“%1” is %2 MiB large. Opening and converting it takes a while and much memory.</source>
        <translation>“%1” ⴷ %2 MiB. ⴰⵕⵥⴰⵎ ⴷ ⵓⵙⵏⴼⵍ ⵏⵏⵙ ⵔⴰⴷ ⴰⵡⵉⵏ ⴰⴽⵓⴷ ⴷ ⵡⴰⵟⵟⴰⵙ ⵏ ⵜⴽⴰⵜⵓⵜ.</translation>
    </message>
    <message>
        <source>Large file</source>
        <translation>ⴰⴼⴰⵢⵍⵓ ⴰⵎⵇⵇⵔⴰⵏ</translation>
    </message>
    <message>
        <source>Invalid text</source>
        <translation>ⴰⴹⵕⵉⵚ ⵓⵔ ⵉⵖⵓⴷⴰⵏ</translation>
    </message>
    <message>
        <source>“%1” is not valid text: %2 at line %3, column %4. Nothing was opened.</source>
        <translation>“%1” ⵓⵔ ⵉⴳⵉ ⴰⴹⵕⵉⵚ ⵉⵖⵓⴷⴰⵏ: %2 ⴳ ⵓⵣⵔⵉⵔⵉⴳ %3, ⵜⴰⴳⵊⴷⴰ %4. ⵓⵔ ⵉⵜⵜⵓⵕⵥⵎ ⵓⵍⴰ ⵢⴰⵜ.</translation>
    </message>
    <message>
        <source>It can be opened with � (U+FFFD) in place of each invalid sequence.</source>
        <translation>ⵉⵣⵎⵔ ⴰⴷ ⵉⵜⵜⵓⵕⵥⵎ ⵙ � (U+FFFD) ⴳ ⵓⴷⵖⴰⵔ ⵏ ⴽⵓ ⴰⴳⵣⵣⵓⵎ ⵓⵔ ⵉⵖⵓⴷⴰⵏ.</translation>
    </message>
    <message>
        <source>Open anyway</source>
        <translation>ⵕⵥⵎ ⵎⴰⵛⴰ</translation>
    </message>
    <message>
        <source>Lumaret</source>
        <translation>ⵍⵓⵎⴰⵔⴻⵜ</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;ⵕⵥⵎ…</translation>
    </message>
    <message>
        <source>&amp;Save target</source>
        <translation>&amp;ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Save target &amp;as…</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ ⵙ ⵢⵉⵙⵎ ⵢⴰⴹⵏ…</translation>
    </message>
    <message>
        <source>Save s&amp;ource</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵏ ⵓⵙⴰⴳⵎ</translation>
    </message>
    <message>
        <source>Save source as…</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵏ ⵓⵙⴰⴳⵎ ⵙ ⵢⵉⵙⵎ ⵢⴰⴹⵏ…</translation>
    </message>
    <message>
        <source>&amp;Copy target</source>
        <translation>&amp;ⵏⵖⵍ ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is not a file.</source>
        <translation>ⵓⵔ ⵉⵣⵎⵉⵔ ⵓⵕⵥⴰⵎ ⵏ “%1”: ⵓⵔ ⵉⴳⵉ ⴰⴼⴰⵢⵍⵓ.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>ⵓⵔ ⵉⵣⵎⵉⵔ ⵓⵕⵥⴰⵎ ⵏ “%1”: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>ⵓⵔ ⵜⵣⵎⵉⵔ ⵜⵖⵓⵔⵉ ⵏ “%1”: %2.</translation>
    </message>
    <message>
        <source>Save target</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Save source</source>
        <translation>ⵃⴹⵓ ⴰⴹⵕⵉⵚ ⵏ ⵓⵙⴰⴳⵎ</translation>
    </message>
    <message>
        <source>Could not save “%1”: %2. The file was left as it was.</source>
        <translation>ⵓⵔ ⵉⵣⵎⵉⵔ ⵓⵃⴹⴰ ⵏ “%1”: %2. ⴰⴼⴰⵢⵍⵓ ⵉⵇⵇⵉⵎ ⴰⵎⵎ ⵉⵍⵍⴰ.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>ⵡⴰⵔ-ⴰⵣⵡⵍ</translation>
    </message>
    <message>
        <source>File changed</source>
        <translation>ⵉⵏⴼⵍ ⵓⴼⴰⵢⵍⵓ</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened or saved here.</source>
        <translation>“%1” ⵉⵙⵏⴼⵍ ⵜ ⵢⴰⵏ ⵓⵖⴰⵡⴰⵙ ⵢⴰⴹⵏ ⵙⴳ ⵎⴰⵏⵣⴰ ⵉⵜⵜⵓⵕⵥⵎ ⵏⵖ ⵉⵜⵜⵓⵃⴹⴰ ⴷⴰ.</translation>
    </message>
    <message>
        <source>Saving over it loses that change.</source>
        <translation>ⴰⵃⴹⴰ ⵅⴼ ⵙ ⵉⵙⵙⵉⵔⵔⵓⵔ ⴰⵙⵏⴼⵍ ⴰⵏⵏ.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>ⵙⵏⴼⵍ ⵜ</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>ⵃⴹⵓ ⵙ ⵢⵉⵙⵎ ⵢⴰⴹⵏ…</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is larger than %2, more than the panes can hold. Nothing was read.</source>
        <translation>ⵓⵔ ⵉⵣⵎⵉⵔ ⵓⵕⵥⴰⵎ ⵏ “%1”: ⵢⵓⴳⵔ %2, ⵓⴳⴳⴰⵔ ⵏ ⵎⴰ ⵣⵎⵔⵏ ⵉⴼⵍⵍⵓⵙⵏ ⴰⴷ ⵟⵟⴼⵏ. ⵓⵔ ⵜⵜⵓⵖⵔⴰ ⵓⵍⴰ ⵢⴰⵜ.</translation>
    </message>
    <message>
        <source>it was changed by another program meanwhile</source>
        <translation>ⵉⵙⵏⴼⵍ ⵜ ⵢⴰⵏ ⵓⵖⴰⵡⴰⵙ ⵢⴰⴹⵏ ⴳ ⵡⴰⴽⵓⴷ ⴰⴷ</translation>
    </message>
    <message>
        <source>it has other hard links, which would keep the old text; save it under another name</source>
        <translation>ⵖⵓⵔⵙ ⵉⵣⴷⴰⵢⵏ ⵢⴰⴹⵏ ⵉⵊⵀⴷⵏ ⵔⴰⴷ ⵟⵟⴼⵏ ⴰⴹⵕⵉⵚ ⴰⵇⴱⵓⵔ; ⵃⴹⵓ ⵜ ⵙ ⵢⵉⵙⵎ ⵢⴰⴹⵏ</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>ⵉⴳⴰ ⴰⵎⵙⵎⵓⵏ</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ⵓⵔ ⵉⴳⵉ ⴰⴼⴰⵢⵍⵓ ⴰⵎⴰⴳⵏⵓ</translation>
    </message>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>ⵉⴳⴰ ⴰⵣⴷⴰⵢ ⴰⵎⴰⵜⴰⵔ ⵓⵔ ⵉⵜⵜⴰⵡⵉ ⵙ ⵓⵍⴰ ⵢⴰⵜ</translation>
    </message>
    <message>
        <source>its owner, group, permissions or attributes cannot be kept (%1)</source>
        <translation>ⵓⵔ ⵣⵎⵉⵔⵏ ⴰⴷ ⵇⵇⵉⵎⵏ ⵓⴱⵓ ⵏⵏⵙ, ⵜⴰⵔⴰⴱⴱⵓⵜ ⵏⵏⵙ, ⵜⵓⵔⴰⴳⵉⵏ ⵏⵏⵙ ⵏⵖ ⵜⵉⵎⵥⵍⵉⵜⵉⵏ ⵏⵏⵙ (%1)</translation>
    </message>
    <message>
        <source>Saved “%1”, but %2.</source>
        <translation>ⵉⵜⵜⵓⵃⴹⴰ “%1”, ⵎⴰⵛⴰ %2.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;ⵃⴹⵓ</translation>
    </message>
    <message>
        <source>&amp;Don’t Save</source>
        <translation>ⵓ&amp;ⵔ ⵜⵃⴹⵓⴷ</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>ⵙ&amp;ⴼⵙⵅ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::LossReport</name>
    <message>
        <source>All converted</source>
        <translation>ⵉⵜⵜⵓⵙⵏⴼⵍ ⴽⵓⵍⵍⵓ</translation>
    </message>
    <message>
        <source>1 character not converted: </source>
        <translation>ⵢⴰⵏ ⵓⵙⴽⴽⵉⵍ ⵓⵔ ⵉⵜⵜⵓⵙⵏⴼⵍ: </translation>
    </message>
    <message>
        <source>%1 characters not converted: </source>
        <translation>%1 ⵏ ⵉⵙⴽⴽⵉⵍⵏ ⵓⵔ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ: </translation>
    </message>
    <message>
        <source>Converts back exactly</source>
        <translation>ⵉⵜⵜⵓⵖⴰⵍ ⵙ ⵓⵙⵏⴼⵍ ⴰⵎⵎ ⵉⵍⵍⴰ</translation>
    </message>
    <message>
        <source>Does not convert back: line %1</source>
        <translation>ⵓⵔ ⵉⵜⵜⵓⵖⴰⵍ: ⴰⵣⵔⵉⵔⵉⴳ %1</translation>
    </message>
    <message>
        <source>Does not convert back: line %1 and %2 more</source>
        <translation>ⵓⵔ ⵉⵜⵜⵓⵖⴰⵍ: ⴰⵣⵔⵉⵔⵉⴳ %1 ⴷ %2 ⵢⴰⴹⵏⵉⵏ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::MainWindows</name>
    <message>
        <source>New window</source>
        <translation>ⵜⴰⵙⵏⵙⵍⵜ ⵜⴰⵎⴰⵢⵏⵓⵜ</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>ⵔⴳⵍ ⵜⴰⵙⵏⵙⵍⵜ</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>ⴼⴼⵖ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::RecentFilesMenu</name>
    <message>
        <source>No recent files</source>
        <translation>ⵓⵍⴰ ⵢⴰⵏ ⵓⴼⴰⵢⵍⵓ ⴰⵎⴳⴳⴰⵔⵓ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::StatusLine</name>
    <message>
        <source>Arabic</source>
        <translation>ⵜⵄⵔⴰⴱⵜ</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>ⵜⵍⴰⵜⵉⵏⵉⵜ</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>ⵜⵉⴼⵉⵏⴰⵖ</translation>
    </message>
    <message>
        <source>Kavro</source>
        <translation>ⴽⴰⴼⵔⵓ</translation>
    </message>
    <message>
        <source>Click to select the next character that did not convert</source>
        <translation>ⵙⵉⵜ ⴰⴷ ⵜⵙⵜⵉⴷ ⴰⵙⴽⴽⵉⵍ ⴷ ⵉⴷⴷⴰⵏ ⵓⵔ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Click to select the next line that does not convert back</source>
        <translation>ⵙⵉⵜ ⴰⴷ ⵜⵙⵜⵉⴷ ⴰⵣⵔⵉⵔⵉⴳ ⴷ ⵉⴷⴷⴰⵏ ⵓⵔ ⵉⵜⵜⵓⵖⴰⵍⵏ</translation>
    </message>
    <message>
        <source>Put the source script back</source>
        <translation>ⵔⴰⵔ ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ ⵜⴰⵇⴱⵓⵔⵜ</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>ⵙⵙⵓⵔⵔⵉ</translation>
    </message>
    <message>
        <source>Your changes in the target were replaced</source>
        <translation>ⵜⵜⵓⵙⵏⴼⵍⵏⵜ ⵜⵉⵎⵙⵏⴼⴰⵍⵉⵏ ⵏⵏⴽ ⴳ ⵓⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>Bring your changes in the target back</source>
        <translation>ⵔⴰⵔ ⵜⵉⵎⵙⵏⴼⴰⵍⵉⵏ ⵏⵏⴽ ⴳ ⵓⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵏⴼⵍⵏ</translation>
    </message>
    <message>
        <source>The file is %1: the source switched from %2</source>
        <translation>ⴰⴼⴰⵢⵍⵓ ⵙ %1: ⴰⵙⴰⴳⵎ ⵓⵔ ⵙⵓⵍ ⵉⵍⵍⵉ ⵙ %2</translation>
    </message>
    <message>
        <source>The pasted text is %1: the source switched from %2</source>
        <translation>ⴰⴹⵕⵉⵚ ⵉⵜⵜⵓⵙⵔⵙⵏ ⵙ %1: ⴰⵙⴰⴳⵎ ⵓⵔ ⵙⵓⵍ ⵉⵍⵍⵉ ⵙ %2</translation>
    </message>
    <message>
        <source>Use extended letters</source>
        <translation>ⵙⵙⵎⵔⵙ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ</translation>
    </message>
    <message>
        <source>The text holds letters that only the extended letters convert. Click to use them.</source>
        <translation>ⴰⴹⵕⵉⵚ ⵖⵓⵔⵙ ⵉⵙⴽⴽⵉⵍⵏ ⵍⵍⵉ ⵓⵔ ⵉⵙⵏⴼⵍⵏ ⵖⴰⵙ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ. ⵙⵉⵜ ⵃⵎⴰ ⴰⴷ ⵜⵏ ⵜⵙⵙⵎⵔⵙⴷ.</translation>
    </message>
    <message>
        <source>A sentence begins with a capital T, which the classic letters read as %1. Click to use the extended letters, which read capitals as small letters.</source>
        <translation>ⵜⴰⵡⵏⵏⵉⵜ ⵜⴱⴷⴰ ⵙ T ⴰⵎⵇⵔⴰⵏ, ⵍⵍⵉ ⵖⵔⵏ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵇⴱⵓⵔⵏ ⴰⵎⵎ %1. ⵙⵉⵜ ⵃⵎⴰ ⴰⴷ ⵜⵙⵙⵎⵔⵙⴷ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵜⵜⵓⵙⵖⵣⴼⵏ, ⵍⵍⵉ ⵖⵔⵏ ⵉⵙⴽⴽⵉⵍⵏ ⵉⵎⵇⵔⴰⵏⵏ ⴰⵎⵎ ⵉⵎⵥⵥⵢⴰⵏⵏ.</translation>
    </message>
</context>
</TS>
