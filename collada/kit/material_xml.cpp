/*
 * Puts an entity's id and name on its XML element, for WriteEntityLibrary to use on each child.
 */
#include "collada/kit/material_xml.h"

#include "collada/kit/entity.h"
#include "collada/kit/xml_read.h"
#include "collada/kit/xml_write.h"

namespace kit {

void WriteIdAndName(const FCDEntity& entity, xmlNode* element) {
    xml::SetAttribute(element, "id", entity.GetDaeId());
    xml::SetName(element, entity.GetName());
}

}  // namespace kit
