// SPDX-License-Identifier: GPL-3.0-or-later
// Web pages: libxml2's HTML parser finds the text nodes and the start tags; only the bytes of
// those texts and of the alt, title, placeholder and aria-label values are rewritten, so the
// rest of the page stays byte for byte. Nothing inside <script>, <style>, <code> or <pre>
// converts, and comments stay as they are.
#include "cli/formats/formats.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace lumaret::formats::detail {
namespace {

struct Range {
    std::size_t begin, end;
};

struct Edit {
    std::size_t begin, end;
    std::string text;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct Attribute {
    std::string_view name;
    Range value;     // empty for an attribute without one
    std::size_t end; // after the whole attribute
};

// The attributes of the start tag [begin, end), which the parser has already found well formed
// enough to report.
std::vector<Attribute> AttributesOf(std::string_view page, std::size_t begin, std::size_t end) {
    std::vector<Attribute> attributes;
    std::size_t i = begin + 1;
    while (i < end && !IsSpace(page[i]) && page[i] != '>' && page[i] != '/')
        ++i;
    while (i < end) {
        while (i < end && (IsSpace(page[i]) || page[i] == '/'))
            ++i;
        const std::size_t name = i;
        while (i < end && !IsSpace(page[i]) && page[i] != '=' && page[i] != '>' && page[i] != '/')
            ++i;
        if (i == name)
            break;
        Attribute attribute{page.substr(name, i - name), {i, i}, i};
        std::size_t j = i;
        while (j < end && IsSpace(page[j]))
            ++j;
        if (j < end && page[j] == '=') {
            ++j;
            while (j < end && IsSpace(page[j]))
                ++j;
            if (j < end && (page[j] == '"' || page[j] == '\'')) {
                const std::size_t close = page.find(page[j], j + 1);
                if (close == std::string_view::npos || close >= end)
                    break;
                attribute.value = {j + 1, close};
                i = close + 1;
            } else {
                const std::size_t value = j;
                while (j < end && !IsSpace(page[j]) && page[j] != '>')
                    ++j;
                attribute.value = {value, j};
                i = j;
            }
            attribute.end = i;
        }
        attributes.push_back(attribute);
    }
    return attributes;
}

struct Reader {
    std::string_view page;
    htmlParserCtxtPtr context = nullptr;
    std::size_t lastEnd = 0; // where the last reported thing ended
    int skipDepth = 0;       // inside script, style, code or pre
    std::vector<std::string> open;
    std::vector<Range> texts, values;
    bool sawRoot = false;
    std::size_t rootBegin = 0, rootEnd = 0;

    std::size_t Consumed() const {
        const long consumed = xmlByteConsumed(context);
        return consumed < 0 ? lastEnd : std::min(static_cast<std::size_t>(consumed), page.size());
    }

    static bool Skips(std::string_view name) {
        for (const char *skipped : {"script", "style", "code", "pre"})
            if (EqualsIgnoringCase(name, skipped))
                return true;
        return false;
    }

    void Start(std::string_view name) {
        const std::size_t tagEnd = Consumed();
        // The tag is the first "<name" since the last thing reported.
        std::size_t tagBegin = std::string_view::npos;
        for (std::size_t at = page.find('<', lastEnd); at != std::string_view::npos && at < tagEnd;
             at = page.find('<', at + 1)) {
            const std::size_t after = at + 1 + name.size();
            if (after <= page.size() &&
                EqualsIgnoringCase(page.substr(at + 1, name.size()), name) &&
                (after == page.size() || IsSpace(page[after]) || page[after] == '>' ||
                 page[after] == '/')) {
                tagBegin = at;
                break;
            }
        }
        lastEnd = tagEnd;
        if (!sawRoot) {
            sawRoot = true;
            if (EqualsIgnoringCase(name, "html") && tagBegin != std::string_view::npos)
                rootBegin = tagBegin, rootEnd = tagEnd;
        }
        open.emplace_back(name);
        if (Skips(name))
            ++skipDepth;
        if (skipDepth > 0 || tagBegin == std::string_view::npos)
            return;
        for (const Attribute &attribute : AttributesOf(page, tagBegin, tagEnd))
            for (const char *converted : {"alt", "title", "placeholder", "aria-label"})
                if (EqualsIgnoringCase(attribute.name, converted) &&
                    attribute.value.end > attribute.value.begin)
                    values.push_back(attribute.value);
    }

    void End(std::string_view name) {
        lastEnd = Consumed();
        // The parser closes what the page left open; it reports every element it closes.
        if (!open.empty()) {
            if (Skips(open.back()))
                --skipDepth;
            open.pop_back();
        }
        (void)name;
    }

    void Text(const char *text, std::size_t length) {
        const std::size_t end = Consumed();
        lastEnd = end;
        if (skipDepth > 0 || length > end)
            return;
        const std::size_t begin = end - length;
        // An entity's text is not the page's own bytes: it stays as it is written.
        if (page.compare(begin, length, text, length) != 0)
            return;
        texts.push_back({begin, end});
    }
};

Reader *ReaderOf(void *context) {
    return static_cast<Reader *>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void OnStart(void *context, const xmlChar *name, const xmlChar **) {
    ReaderOf(context)->Start(reinterpret_cast<const char *>(name));
}
void OnEnd(void *context, const xmlChar *name) {
    ReaderOf(context)->End(reinterpret_cast<const char *>(name));
}
void OnText(void *context, const xmlChar *text, int length) {
    ReaderOf(context)->Text(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length));
}
void OnOther(void *context, const xmlChar *) {
    Reader *reader = ReaderOf(context);
    reader->lastEnd = reader->Consumed();
}
void OnRaw(void *context, const xmlChar *, int) {
    Reader *reader = ReaderOf(context);
    reader->lastEnd = reader->Consumed();
}

// Texts that follow each other, or that only an entity reference parts, are one text.
std::vector<Range> Joined(std::string_view page, const std::vector<Range> &texts) {
    std::vector<Range> joined;
    for (const Range &text : texts) {
        if (!joined.empty()) {
            const std::string_view gap =
                page.substr(joined.back().end, text.begin - joined.back().end);
            const bool entity = gap.size() >= 3 && gap.front() == '&' && gap.back() == ';' &&
                                gap.find_first_of("<> \t\r\n", 0) == std::string_view::npos;
            if (gap.empty() || entity) {
                joined.back().end = text.end;
                continue;
            }
        }
        joined.push_back(text);
    }
    return joined;
}

// lang="CODE" and dir on the root element, replaced or added after its name.
void SetLanguage(const Reader &reader, const DocumentOptions &options, std::vector<Edit> &edits) {
    if (options.setLang.empty() || reader.rootEnd == 0)
        return;
    const std::string dir = options.rightToLeft ? "rtl" : "ltr";
    bool lang = false, direction = false;
    for (const Attribute &attribute : AttributesOf(reader.page, reader.rootBegin, reader.rootEnd)) {
        const bool isLang = EqualsIgnoringCase(attribute.name, "lang");
        const bool isDir = EqualsIgnoringCase(attribute.name, "dir");
        if (!isLang && !isDir)
            continue;
        const std::string value = isLang ? options.setLang : dir;
        (isLang ? lang : direction) = true;
        if (attribute.value.end > attribute.value.begin || attribute.end > attribute.value.end)
            edits.push_back({attribute.value.begin, attribute.value.end, value});
        else // a bare attribute: lang alone
            edits.push_back({attribute.end, attribute.end, "=\"" + value + "\""});
    }
    std::string added;
    if (!lang)
        added += " lang=\"" + options.setLang + "\"";
    if (!direction)
        added += " dir=\"" + dir + "\"";
    if (!added.empty()) {
        const std::size_t afterName = reader.rootBegin + 5; // "<html"
        edits.push_back({afterName, afterName, added});
    }
}

} // namespace

std::string ConvertHtml(std::string_view bytes, const DocumentOptions &options) {
    Reader reader;
    reader.page = bytes;
    htmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = OnStart;
    handler.endElement = OnEnd;
    handler.characters = OnText;
    handler.ignorableWhitespace = OnText;
    handler.cdataBlock = OnRaw; // the contents of script and style
    handler.comment = OnOther;
    htmlParserCtxtPtr context =
        htmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (context == nullptr)
        throw std::runtime_error("cannot start the HTML parser");
    // The page is read as UTF-8, whatever it declares, so that the parser's texts are its bytes.
    xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    htmlSAXHandler *const own = context->sax;
    context->sax = &handler;
    context->userData = context;
    context->_private = &reader;
    reader.context = context;
    htmlCtxtUseOptions(context, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                    HTML_PARSE_NOIMPLIED);
    htmlParseDocument(context);
    const std::string encoding =
        context->encoding != nullptr ? reinterpret_cast<const char *>(context->encoding) : "";
    context->sax = own;
    htmlFreeParserCtxt(context);
    if (!encoding.empty() && !EqualsIgnoringCase(encoding, "utf-8") &&
        !EqualsIgnoringCase(encoding, "utf8"))
        throw DocumentError(1, 1,
                            "the page declares " + encoding + "; only UTF-8 pages are converted");

    std::vector<Edit> edits;
    for (const Range &text : Joined(bytes, reader.texts))
        edits.push_back({text.begin, text.end,
                         ConvertUtf8(bytes.substr(text.begin, text.end - text.begin), options)});
    for (const Range &value : reader.values)
        edits.push_back({value.begin, value.end,
                         ConvertUtf8(bytes.substr(value.begin, value.end - value.begin), options)});
    SetLanguage(reader, options, edits);
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.begin < b.begin; });

    std::string out;
    out.reserve(bytes.size() * 2);
    std::size_t pos = 0;
    for (const Edit &edit : edits) {
        if (edit.begin < pos)
            continue; // never overlaps; a guard against a page the parser read oddly
        out.append(bytes.substr(pos, edit.begin - pos));
        out += edit.text;
        pos = edit.end;
    }
    out.append(bytes.substr(pos));
    return out;
}

} // namespace lumaret::formats::detail
