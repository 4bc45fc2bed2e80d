<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Development:</source>
        <translation>التطوير:</translation>
    </message>
    <message>
        <source>The Lumaret developers</source>
        <translation>مطوّرو لوماريت</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;موافق</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
</context>
<context>
    <name>ControlNames</name>
    <message>
        <source>%1, horizontal scroll bar</source>
        <translation>%1، شريط التمرير الأفقي</translation>
    </message>
    <message>
        <source>%1, vertical scroll bar</source>
        <translation>%1، شريط التمرير العمودي</translation>
    </message>
    <message>
        <source>Source script: Arabic</source>
        <translation>خط المصدر: العربية</translation>
    </message>
    <message>
        <source>Convert from the Arabic script</source>
        <translation>التحويل من الحرف العربي</translation>
    </message>
    <message>
        <source>Source script: Latin</source>
        <translation>خط المصدر: اللاتينية</translation>
    </message>
    <message>
        <source>Convert from the Latin alphabet</source>
        <translation>التحويل من الحرف اللاتيني</translation>
    </message>
    <message>
        <source>Source script: Tifinagh</source>
        <translation>خط المصدر: تيفيناغ</translation>
    </message>
    <message>
        <source>Convert from Tifinagh</source>
        <translation>التحويل من تيفيناغ</translation>
    </message>
    <message>
        <source>Source script: Latin Kavro</source>
        <translation>خط المصدر: اللاتينية كافرو</translation>
    </message>
    <message>
        <source>Convert from Latin Kavro</source>
        <translation>التحويل من اللاتينية كافرو</translation>
    </message>
    <message>
        <source>Target script: Arabic</source>
        <translation>خط الهدف: العربية</translation>
    </message>
    <message>
        <source>Convert into the Arabic script</source>
        <translation>التحويل إلى الحرف العربي</translation>
    </message>
    <message>
        <source>Target script: Latin</source>
        <translation>خط الهدف: اللاتينية</translation>
    </message>
    <message>
        <source>Convert into the Latin alphabet</source>
        <translation>التحويل إلى الحرف اللاتيني</translation>
    </message>
    <message>
        <source>Target script: Tifinagh</source>
        <translation>خط الهدف: تيفيناغ</translation>
    </message>
    <message>
        <source>Convert into Tifinagh</source>
        <translation>التحويل إلى تيفيناغ</translation>
    </message>
    <message>
        <source>Target script: Latin Kavro</source>
        <translation>خط الهدف: اللاتينية كافرو</translation>
    </message>
    <message>
        <source>Convert into Latin Kavro</source>
        <translation>التحويل إلى اللاتينية كافرو</translation>
    </message>
    <message>
        <source>Source text</source>
        <translation>النص الأصلي</translation>
    </message>
    <message>
        <source>Type or paste the text to convert here; Ctrl+Tab leaves the pane</source>
        <translation>اكتب هنا النص المراد تحويله أو الصقه؛ Ctrl+Tab للخروج من اللوحة</translation>
    </message>
    <message>
        <source>Converted text</source>
        <translation>النص المحوَّل</translation>
    </message>
    <message>
        <source>The converted text; Ctrl+Tab leaves the pane</source>
        <translation>النص المحوَّل؛ Ctrl+Tab للخروج من اللوحة</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>About Lumaret</source>
        <translation>حول لوماريت</translation>
    </message>
    <message>
        <source>Character palettes</source>
        <translation>لوحات الحروف</translation>
    </message>
    <message>
        <source>Shows the character palette of the source script; the arrow offers the others</source>
        <translation>يعرض لوحة حروف خط المصدر؛ ويعرض السهم اللوحات الأخرى</translation>
    </message>
    <message>
        <source>Source and converted text</source>
        <translation>النص الأصلي والنص المحوَّل</translation>
    </message>
    <message>
        <source>Divider between the panes</source>
        <translation>الفاصل بين اللوحتين</translation>
    </message>
    <message>
        <source>Drag to share the width between the panes</source>
        <translation>اسحب لتوزيع العرض بين اللوحتين</translation>
    </message>
</context>
<context>
    <name>KeyboardAccess</name>
    <message>
        <source>Source script</source>
        <translation>خط المصدر</translation>
    </message>
    <message>
        <source>Target script</source>
        <translation>خط الهدف</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Edit</source>
        <translation>تحرير</translation>
    </message>
    <message>
        <source>Case Tools</source>
        <translation>حالة الأحرف</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>أحرف كبيرة</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>أحرف صغيرة</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Text Wrap</source>
        <translation>التفاف النص</translation>
    </message>
    <message>
        <source>Swap text</source>
        <translation>تبديل النصين</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>تحويل</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>حول ...</translation>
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
        <translation>&amp;تراجع</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>إ&amp;عادة</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;قص</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;نسخ</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>ل&amp;صق</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
</context>
<context>
    <name>ScriptNames</name>
    <message>
        <source>Arabic</source>
        <translation>العربية</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>اللاتينية</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>تيفيناغ</translation>
    </message>
    <message>
        <source>%1 Kavro</source>
        <extracomment>%1 is the name of the Latin alphabet; Kavro is the orthography&apos;s own name</extracomment>
        <translation>%1 كافرو</translation>
    </message>
</context>
</TS>
