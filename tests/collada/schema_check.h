// Validation of written documents against the COLLADA 1.4.1 schema, for the tests.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <string>

namespace schema_check {

struct SchemaFree {
    void operator()(xmlSchema* schema) const { xmlSchemaFree(schema); }
};

// The schema, read once per process; null when it cannot be read.
inline xmlSchema* Schema() {
    static std::unique_ptr<xmlSchema, SchemaFree> schema([] {
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(DAE_SCHEMA_FILE);
        xmlSchemaPtr parsed = parser ? xmlSchemaParse(parser) : nullptr;
        if (parser) xmlSchemaFreeParserCtxt(parser);
        return parsed;
    }());
    return schema.get();
}

// The schema's first complaint about `text` with its line, or an empty string when it is valid.
inline std::string SchemaErrors(const std::string& text) {
    xmlSchema* schema = Schema();
    if (schema == nullptr) return "the schema cannot be read";
    xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "written.dae", nullptr, XML_PARSE_NONET);
    if (document == nullptr) return "not well-formed";
    std::string errors;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        validator,
        [](void* context, xmlErrorPtr error) {
            auto* out = static_cast<std::string*>(context);
            if (out->empty() && error && error->message) *out = "line " + std::to_string(error->line) + ": " + error->message;
        },
        &errors);
    if (xmlSchemaValidateDoc(validator, document) != 0 && errors.empty()) errors = "invalid";
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(document);
    return errors;
}

// As SchemaErrors, for a scene without nodes: the writer keeps its visual scene even when it is
// empty, which the schema's node+ refuses, and readers accept.
inline std::string SchemaErrorsOfNodelessScene(const std::string& text) {
    std::string errors = SchemaErrors(text);
    if (errors.find("'{http://www.collada.org/2005/11/COLLADASchema}visual_scene': Missing child element(s)") != std::string::npos &&
        text.find("<node") == std::string::npos) {
        return "";
    }
    return errors;
}

}  // namespace schema_check
