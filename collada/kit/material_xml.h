// Writing helpers of the material, effect and image libraries. A name is written only when it
// is an NCName, as the schema asks; the id always is.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "collada/kit/library.h"
#include "collada/kit/xml_write.h"

namespace kit {

class FCDEntity;

void WriteIdAndName(const FCDEntity& entity, xmlNode* element);

// Adds the library element `name` with one `element` per entity, each filled by `write`;
// nothing for an empty library, which the schema does not allow.
template <typename Entity, typename Write>
void WriteEntityLibrary(const FCDLibrary<Entity>& entities, xmlNode* collada, const char* name, const char* element,
                        Write write) {
    if (entities.IsEmpty()) return;
    xmlNode* library = xml::AddChild(collada, name);
    for (size_t i = 0; i < entities.GetEntityCount(); ++i) {
        const Entity& entity = *entities.GetEntity(i);
        xmlNode* child = xml::AddChild(library, element);
        WriteIdAndName(entity, child);
        write(entity, child);
    }
}

}  // namespace kit
