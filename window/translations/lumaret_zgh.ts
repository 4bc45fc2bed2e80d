<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zgh" sourcelanguage="en">
<context>
    <name>AboutBox</name>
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
    <name>ControlNames</name>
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
        <source>Shows the character palette of the source script; the arrow offers the others</source>
        <translation>ⴰⵔ ⵜⵙⵙⴽⴰⵏ ⵜⴰⴼⵍⵡⵉⵜ ⵏ ⵉⵙⴽⴽⵉⵍⵏ ⵏ ⵜⵉⵔⵔⴰ ⵏ ⵓⵙⴰⴳⵎ; ⴰⵎⵎⴰⵍ ⴰⵔ ⵉⵙⵙⴽⴰⵏ ⵜⵉⵢⵢⴰⴹ</translation>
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
</TS>
