<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>Published by the Lumaret magazine</source>
        <translation>من إصدارات مجلة لوماريت</translation>
    </message>
    <message>
        <source>The Lumaret cultural foundation</source>
        <translation>مؤسسة لوماريت للثقافة</translation>
    </message>
    <message>
        <source>One of the Lumaret tools for writing Amazigh</source>
        <translation>هذا البرنامج من سلسلة أدوات لوماريت للكتابة الأمازيغية</translation>
    </message>
    <message>
        <source>Idea: the Lumaret team</source>
        <translation>الفكرة: فريق لوماريت</translation>
    </message>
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
    <name>AccessibleNames</name>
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
    <message>
        <source>Save target (%1); the arrow or %2 offers the other saves</source>
        <translation>حفظ الهدف (%1)؛ ويعرض السهم أو %2 طرق الحفظ الأخرى</translation>
    </message>
    <message>
        <source>Shows the character palette of the source script; the arrow or %1 offers the others</source>
        <translation>يعرض لوحة حروف خط المصدر؛ ويعرض السهم أو %1 اللوحات الأخرى</translation>
    </message>
    <message>
        <source>Keep markup</source>
        <translation>الإبقاء على الترميز</translation>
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
    <name>LetterSetChoice</name>
    <message>
        <source>Letter set: %1</source>
        <translation>مجموعة الحروف: %1</translation>
    </message>
    <message>
        <source>Classic letters</source>
        <translation>الحروف الكلاسيكية</translation>
    </message>
    <message>
        <source>Extended letters</source>
        <translation>الحروف الموسّعة</translation>
    </message>
    <message>
        <source>Kabyle letters</source>
        <translation>الحروف القبائلية</translation>
    </message>
    <message>
        <source>Classic letters: the letter tables for texts made with them. Click for today&apos;s standard spelling; the arrow offers the Kabyle letters too.</source>
        <translation>الحروف الكلاسيكية: جداول الحروف للنصوص المكتوبة بها. انقر للإملاء المعياري الحالي؛ ويعرض السهم الحروف القبائلية أيضًا.</translation>
    </message>
    <message>
        <source>Extended letters: today&apos;s standard spelling, with %1; web and mail addresses stay as they are. Click for the classic letters.</source>
        <translation>الحروف الموسّعة: الإملاء المعياري الحالي، مع %1؛ وتبقى عناوين الويب والبريد كما هي. انقر للحروف الكلاسيكية.</translation>
    </message>
    <message>
        <source>Kabyle letters: the extended letters with the neutral vowel written, e as %1; %2 and %3 stay as they are. Click for the classic letters.</source>
        <translation>الحروف القبائلية: الحروف الموسّعة مع كتابة الصائت المحايد، e بـ %1؛ ويبقى %2 و%3 كما هما. انقر للحروف الكلاسيكية.</translation>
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
    <message>
        <source>Keep markup: on. Placeholders such as %s and {0}, tags, entities, escapes and addresses stay as they are; only the text around them converts. Click to convert everything.</source>
        <translation>الإبقاء على الترميز: مفعّل. تبقى العناصر النائبة مثل %s و{0} والوسوم والكيانات ورموز الهروب والعناوين كما هي؛ ولا يُحوَّل إلا النص المحيط بها. انقر لتحويل كل شيء.</translation>
    </message>
    <message>
        <source>Keep markup: off. Everything converts. Click to keep placeholders, tags, entities, escapes and addresses as they are.</source>
        <translation>الإبقاء على الترميز: معطّل. يُحوَّل كل شيء. انقر لإبقاء العناصر النائبة والوسوم والكيانات ورموز الهروب والعناوين كما هي.</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Open</source>
        <translation>افتح</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>احفظ</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>لا تحفظ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ألغِ</translation>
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
        <translation>الأسفل</translation>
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
<context>
    <name>TextFile</name>
    <message>
        <source>invalid UTF-8 byte %1</source>
        <translation>بايت UTF-8 غير صالح %1</translation>
    </message>
    <message>
        <source>unpaired UTF-16 surrogate %1</source>
        <translation>بديل UTF-16 غير مقترن %1</translation>
    </message>
    <message>
        <source>incomplete UTF-16 code unit at the end of the file</source>
        <translation>وحدة ترميز UTF-16 ناقصة في نهاية الملف</translation>
    </message>
</context>
<context>
    <name>lumaret::keyboard::LayoutSwitcher</name>
    <message>
        <source>No Latin keyboard layout is installed</source>
        <translation>لا يوجد تخطيط لوحة مفاتيح لاتيني مثبّت</translation>
    </message>
    <message>
        <source>No Arabic keyboard layout is installed</source>
        <translation>لا يوجد تخطيط لوحة مفاتيح عربي مثبّت</translation>
    </message>
    <message>
        <source>No Tifinagh keyboard layout is installed</source>
        <translation>لا يوجد تخطيط لوحة مفاتيح تيفيناغ مثبّت</translation>
    </message>
    <message>
        <source>Switching the keyboard layout is not available on this desktop; choose it with the desktop&apos;s own layout switcher</source>
        <translation>تبديل تخطيط لوحة المفاتيح غير متاح على سطح المكتب هذا؛ اختره بمبدّل التخطيطات الخاص بسطح المكتب</translation>
    </message>
</context>
<context>
    <name>lumaret::window::DocumentFiles</name>
    <message>
        <source>Open into the source</source>
        <translation>فتح في المصدر</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>ملفات نصية (*.txt);;كل الملفات (*)</translation>
    </message>
    <message>
        <source>Unsaved text</source>
        <translation>نص غير محفوظ</translation>
    </message>
    <message>
        <source>Save the changes typed into the target pane?</source>
        <translation>هل تريد حفظ التعديلات المكتوبة في لوحة الهدف؟</translation>
    </message>
    <message>
        <source>untitled, from %1</source>
        <translation>بلا عنوان، من %1</translation>
    </message>
    <message>
        <source>Save the text typed into the source pane?</source>
        <translation>هل تريد حفظ النص المكتوب في لوحة المصدر؟</translation>
    </message>
    <message>
        <source>Save the changes to the source “%1”?</source>
        <translation>هل تريد حفظ التغييرات على المصدر «%1»؟</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don’t save them.</source>
        <translation>ستضيع تغييراتك إن لم تحفظها.</translation>
    </message>
    <message>
        <source>“%1” is %2 MiB large. Opening and converting it takes a while and much memory.</source>
        <translation>حجم «%1» هو %2 ميبيبايت. يستغرق فتحه وتحويله وقتًا ويتطلب ذاكرة كبيرة.</translation>
    </message>
    <message>
        <source>Large file</source>
        <translation>ملف كبير</translation>
    </message>
    <message>
        <source>Invalid text</source>
        <translation>نص غير صالح</translation>
    </message>
    <message>
        <source>“%1” is not valid text: %2 at line %3, column %4. Nothing was opened.</source>
        <translation>«%1» ليس نصًا صالحًا: %2 في السطر %3، العمود %4. لم يُفتح شيء.</translation>
    </message>
    <message>
        <source>It can be opened with � (U+FFFD) in place of each invalid sequence.</source>
        <translation>يمكن فتحه مع وضع � (U+FFFD) مكان كل تسلسل غير صالح.</translation>
    </message>
    <message>
        <source>Open anyway</source>
        <translation>افتح على أي حال</translation>
    </message>
    <message>
        <source>Lumaret</source>
        <translation>لوماريت</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;فتح…</translation>
    </message>
    <message>
        <source>&amp;Save target</source>
        <translation>&amp;حفظ الهدف</translation>
    </message>
    <message>
        <source>Save target &amp;as…</source>
        <translation>حفظ الهدف &amp;باسم…</translation>
    </message>
    <message>
        <source>Save s&amp;ource</source>
        <translation>حفظ ال&amp;مصدر</translation>
    </message>
    <message>
        <source>Save source as…</source>
        <translation>حفظ المصدر باسم…</translation>
    </message>
    <message>
        <source>&amp;Copy target</source>
        <translation>&amp;نسخ الهدف</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is not a file.</source>
        <translation>تعذّر فتح «%1»: ليس ملفًا.</translation>
    </message>
    <message>
        <source>Could not open “%1”: %2.</source>
        <translation>تعذّر فتح «%1»: %2.</translation>
    </message>
    <message>
        <source>Could not read “%1”: %2.</source>
        <translation>تعذّرت قراءة «%1»: %2.</translation>
    </message>
    <message>
        <source>Save target</source>
        <translation>حفظ الهدف</translation>
    </message>
    <message>
        <source>Save source</source>
        <translation>حفظ المصدر</translation>
    </message>
    <message>
        <source>Could not save “%1”: %2. The file was left as it was.</source>
        <translation>تعذّر حفظ «%1»: %2. بقي الملف كما كان.</translation>
    </message>
    <message>
        <source>untitled</source>
        <translation>بلا-عنوان</translation>
    </message>
    <message>
        <source>File changed</source>
        <translation>تغيّر الملف</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened or saved here.</source>
        <translation>غيّر برنامج آخر «%1» منذ فتحه أو حفظه هنا.</translation>
    </message>
    <message>
        <source>Saving over it loses that change.</source>
        <translation>الحفظ فوقه يُضيع ذلك التغيير.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>استبدال</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>حفظ باسم…</translation>
    </message>
    <message>
        <source>Could not open “%1”: it is larger than %2, more than the panes can hold. Nothing was read.</source>
        <translation>تعذّر فتح «%1»: حجمه أكبر من %2، وهو أكثر مما تتّسع له اللوحتان. لم يُقرأ شيء.</translation>
    </message>
    <message>
        <source>it was changed by another program meanwhile</source>
        <translation>غيّره برنامج آخر في الأثناء</translation>
    </message>
    <message>
        <source>it has other hard links, which would keep the old text; save it under another name</source>
        <translation>له روابط صلبة أخرى ستبقى على النص القديم؛ احفظه باسم آخر</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>إنه مجلد</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ليس ملفًا عاديًا</translation>
    </message>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>إنه رابط رمزي لا يشير إلى شيء</translation>
    </message>
    <message>
        <source>its owner, group, permissions or attributes cannot be kept (%1)</source>
        <translation>لا يمكن الإبقاء على مالكه أو مجموعته أو أذوناته أو سماته (%1)</translation>
    </message>
    <message>
        <source>Saved “%1”, but %2.</source>
        <translation>حُفظ «%1»، لكن %2.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;احفظ</translation>
    </message>
    <message>
        <source>&amp;Don’t Save</source>
        <translation>&amp;لا تحفظ</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>أ&amp;لغِ</translation>
    </message>
</context>
<context>
    <name>lumaret::window::LossReport</name>
    <message>
        <source>All converted</source>
        <translation>حُوِّل كل شيء</translation>
    </message>
    <message>
        <source>1 character not converted: </source>
        <translation>لم يُحوَّل حرف واحد: </translation>
    </message>
    <message>
        <source>%1 characters not converted: </source>
        <translation>لم يُحوَّل %1 من الأحرف: </translation>
    </message>
    <message>
        <source>Converts back exactly</source>
        <translation>يعود بالتحويل العكسي كما هو</translation>
    </message>
    <message>
        <source>Does not convert back: line %1</source>
        <translation>لا يعود بالتحويل العكسي: السطر %1</translation>
    </message>
    <message>
        <source>Does not convert back: line %1 and %2 more</source>
        <translation>لا يعود بالتحويل العكسي: السطر %1 و%2 غيره</translation>
    </message>
</context>
<context>
    <name>lumaret::window::MainWindows</name>
    <message>
        <source>New window</source>
        <translation>نافذة جديدة</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>أغلِق النافذة</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>اخرج</translation>
    </message>
</context>
<context>
    <name>lumaret::window::RecentFilesMenu</name>
    <message>
        <source>No recent files</source>
        <translation>لا ملفات حديثة</translation>
    </message>
</context>
<context>
    <name>lumaret::window::StatusLine</name>
    <message>
        <source>Arabic</source>
        <translation>العربي</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>اللاتيني</translation>
    </message>
    <message>
        <source>Tifinagh</source>
        <translation>تيفيناغ</translation>
    </message>
    <message>
        <source>Kavro</source>
        <translation>كافرو</translation>
    </message>
    <message>
        <source>Click to select the next character that did not convert</source>
        <translation>انقر لتحديد الحرف التالي الذي لم يُحوَّل</translation>
    </message>
    <message>
        <source>Click to select the next line that does not convert back</source>
        <translation>انقر لتحديد السطر التالي الذي لا يعود بالتحويل العكسي</translation>
    </message>
    <message>
        <source>Put the source script back</source>
        <translation>إرجاع خط المصدر السابق</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>Your changes in the target were replaced</source>
        <translation>استُبدلت تعديلاتك في الهدف</translation>
    </message>
    <message>
        <source>Bring your changes in the target back</source>
        <translation>استرجاع تعديلاتك في الهدف</translation>
    </message>
    <message>
        <source>The file is %1: the source switched from %2</source>
        <translation>الملف بالخط %1: تحوّل المصدر عن الخط %2</translation>
    </message>
    <message>
        <source>The pasted text is %1: the source switched from %2</source>
        <translation>النص الملصق بالخط %1: تحوّل المصدر عن الخط %2</translation>
    </message>
    <message>
        <source>Use extended letters</source>
        <translation>استعمل الحروف الموسّعة</translation>
    </message>
    <message>
        <source>The text holds letters that only the extended letters convert. Click to use them.</source>
        <translation>يحتوي النص على حروف لا تحوّلها إلا الحروف الموسّعة. انقر لاستعمالها.</translation>
    </message>
    <message>
        <source>A sentence begins with a capital T, which the classic letters read as %1. Click to use the extended letters, which read capitals as small letters.</source>
        <translation>تبدأ جملة بحرف T كبير، تقرؤه الحروف الكلاسيكية %1. انقر لاستعمال الحروف الموسّعة، التي تقرأ الحروف الكبيرة صغيرة.</translation>
    </message>
</context>
</TS>
