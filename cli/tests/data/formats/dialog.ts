<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="kab">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="mainwindow.cpp" line="42"/>
        <source>&amp;Open…</source>
        <translation>&amp;Ldi…</translation>
    </message>
    <message>
        <location filename="mainwindow.cpp" line="57"/>
        <source>Saved %1 to %2</source>
        <comment>status bar</comment>
        <translation>Yettwasekles %1 ɣer %2</translation>
    </message>
    <message numerus="yes">
        <location filename="mainwindow.cpp" line="80"/>
        <source>%n file(s) selected</source>
        <translation>
            <numerusform>%n ufaylu yettwafren</numerusform>
            <numerusform>%n yifuyla ttwafernen</numerusform>
        </translation>
    </message>
    <message>
        <location filename="mainwindow.cpp" line="93"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
