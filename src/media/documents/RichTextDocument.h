#pragma once

#include <QByteArray>
#include <QString>

// Rich-text (".rtf") documents shown in the program's read-only text views: the text with its
// paragraphs, bold, italic and underlined runs, colours of the colour table and links
// (HYPERLINK fields) as HTML. Font tables, style sheets, pictures and every other destination are
// left out. Text bytes are Windows-1252, as the format writes them; "\uN" gives any character.
QString RichTextToHtml(const QByteArray &rtf);

// A document file's bytes as HTML: rich text is converted, anything else is taken as HTML.
QString DocumentBytesToHtml(const QByteArray &bytes);
