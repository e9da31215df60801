#include "collada/converter_helpers.h"

void MaterialImporter::ImportAllMaterials() {}
