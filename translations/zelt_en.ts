<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>zelt::TFileMessages</name>
    <message numerus="yes">
        <source>%Ln malformed UTF-8 sequence(s) kept as they are (each byte shown as a braille pattern ⢀-⣿); the first at line %1, byte offset %2</source>
        <translation>
            <numerusform>%Ln malformed UTF-8 sequence kept as it is (each byte shown as a braille pattern ⢀-⣿), at line %1, byte offset %2</numerusform>
            <numerusform>%Ln malformed UTF-8 sequences kept as they are (each byte shown as a braille pattern ⢀-⣿); the first at line %1, byte offset %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zelt::TfrmMain</name>
    <message numerus="yes">
        <source>Converted %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Converted %Ln line in %1 s</numerusform>
            <numerusform>Converted %Ln lines in %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Loaded %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Loaded %Ln line in %1 s</numerusform>
            <numerusform>Loaded %Ln lines in %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replaced in %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Replaced in %Ln line in %1 s</numerusform>
            <numerusform>Replaced in %Ln lines in %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Restored %Ln line(s) in %1 s</source>
        <translation>
            <numerusform>Restored %Ln line in %1 s</numerusform>
            <numerusform>Restored %Ln lines in %1 s</numerusform>
        </translation>
    </message>
</context>
</TS>
