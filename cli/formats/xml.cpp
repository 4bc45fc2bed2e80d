// SPDX-License-Identifier: GPL-3.0-or-later
// XLIFF (1.2 and 2.x) and Qt Linguist files, through libxml2: the texts of each <target>
// (<translation> in Qt's files) convert, with those of the inline elements that hold text
// (<g>, <mrk>, <pc>, <sub>, <numerusform>, <lengthvariant>); the inline codes (<x/>, <ph>,
// <bpt>, <ept>, <it>, <cp>), the sources and every attribute stay.
#include "cli/formats/formats.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <memory>

namespace lumaret::formats::detail {
namespace {

bool Named(const xmlNode *node, const char *name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// Elements whose content is the original document's code, not text.
bool HoldsCode(const xmlNode *node) {
    for (const char *name : {"ph", "bpt", "ept", "it", "cp", "sc", "ec"})
        if (Named(node, name))
            return true;
    return false;
}

void ConvertTexts(xmlNode *node, const DocumentOptions &options) {
    for (xmlNode *child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content == nullptr)
                continue;
            const std::string converted =
                ConvertUtf8(reinterpret_cast<const char *>(child->content), options);
            xmlNodeSetContent(child, reinterpret_cast<const xmlChar *>(converted.c_str()));
        } else if (child->type == XML_ELEMENT_NODE && !HoldsCode(child)) {
            ConvertTexts(child, options);
        }
    }
}

void ConvertTargets(xmlNode *node, const char *target, const DocumentOptions &options) {
    for (xmlNode *child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (Named(child, target))
            ConvertTexts(child, options);
        else if (!Named(child, "alt-trans")) // suggestions, not the translation
            ConvertTargets(child, target, options);
    }
}

struct FirstError {
    bool seen = false;
    std::size_t line = 1, column = 1;
    std::string message;
};
void KeepFirstError(void *context, xmlError *error) {
    auto *first = static_cast<FirstError *>(context);
    if (first->seen || error == nullptr || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->line = error->line > 0 ? static_cast<std::size_t>(error->line) : 1;
    first->column = error->int2 > 0 ? static_cast<std::size_t>(error->int2) : 1;
    first->message = error->message != nullptr ? error->message : "not XML";
    while (!first->message.empty() && first->message.back() == '\n')
        first->message.pop_back();
}

struct DocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct BufferFree {
    void operator()(xmlBuffer *buffer) const { xmlBufferFree(buffer); }
};

} // namespace

std::string ConvertXliffOrTs(std::string_view bytes, const DocumentOptions &options, bool ts) {
    // The first error names the place; those after it follow from it.
    FirstError first;
    xmlSetStructuredErrorFunc(&first, KeepFirstError);
    // No network, no entity substitution: what is written is what was read.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
                                                       nullptr, nullptr, XML_PARSE_NONET));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (doc == nullptr || first.seen)
        throw DocumentError(first.line, first.column, first.seen ? first.message : "not XML");
    xmlNode *root = xmlDocGetRootElement(doc.get());
    const char *rootName = ts ? "TS" : "xliff";
    if (root == nullptr || !Named(root, rootName))
        throw DocumentError(root != nullptr ? static_cast<std::size_t>(xmlGetLineNo(root)) : 1, 1,
                            std::string("the root element is not <") + rootName + ">");
    ConvertTargets(root, ts ? "translation" : "target", options);

    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    const bool declared = bytes.substr(0, 5) == "<?xml" || bytes.substr(3, 5) == "<?xml";
    xmlSaveCtxt *save = xmlSaveToBuffer(buffer.get(), "UTF-8", declared ? 0 : XML_SAVE_NO_DECL);
    if (save == nullptr || xmlSaveDoc(save, doc.get()) < 0) {
        if (save != nullptr)
            xmlSaveClose(save);
        throw std::runtime_error("the converted document cannot be written");
    }
    xmlSaveClose(save);
    std::string out(reinterpret_cast<const char *>(xmlBufferContent(buffer.get())),
                    static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        out.insert(0, "\xEF\xBB\xBF");
    return out;
}

} // namespace lumaret::formats::detail
